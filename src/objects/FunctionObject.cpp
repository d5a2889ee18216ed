// Function values: construction, bodies and parameters, prototypes and the printed form.
#include "objects/FunctionObject.h"

#include "api/Engine.h"
#include "frontend/CompiledScript.h"
#include "frontend/Parser.h"
#include "frontend/SyntaxNode.h"
#include "frontend/TokenCode.h"
#include "objects/ClassObject.h"
#include "objects/ObjectValue.h"
#include "values/SharedValues.h"
#include "values/WorkCharge.h"

#include <cstdio>
#include <cstring>

namespace zeljs::objects {

using frontend::CompiledScript;
using frontend::SyntaxNode;

namespace {

// The longest name a function's printed form keeps: "function ", the name and
// "() {...}" then fill the 1024-byte buffer exactly, terminator included.
constexpr int kPrintedNameLimit = 1006;
static_assert(sizeof("function ") - 1 + kPrintedNameLimit + sizeof("() {...}") == kFunctionTextSize,
              "the printed form of a function with the longest kept name fills the function-text buffer");

// A node for the tree of script: from its arena when it has one. A declaration
// without a script is a heap tree.
SyntaxNode* makeTreeNode(CompiledScript* script, int kind, const char* text)
{
    const std::size_t length = text ? std::strlen(text) : 0;
    return script ? frontend::makeNode(script, kind, text, length) : SyntaxNode::create(kind, text, length);
}

// Gives back a node that makeTreeNode made and that never entered the tree.
void discardTreeNode(CompiledScript* script, SyntaxNode* node)
{
    if (script)
        frontend::discardNode(script, node);
    else
        delete node;
}

} // namespace

FunctionObject::FunctionObject(int32_t nativeId, CompiledScript* script, ObjectValue* homeObject)
    : m_nativeId(nativeId)
{
    setScript(script);
    setHomeObject(homeObject);
}

FunctionObject* FunctionObject::createScriptFunction(SyntaxNode* declaration, CompiledScript* script,
                                                     ObjectValue* homeObject)
{
    // Counts are taken only once nothing can fail any more, so a failure gives
    // nothing back to the caller's fresh values.
    auto* function = new (std::nothrow) FunctionObject(0, nullptr, nullptr);
    if (!function)
        return nullptr;
    if (!function->makeScriptObjects()) {
        delete function;
        return nullptr;
    }
    function->setDeclaration(declaration);
    function->setScript(script);
    function->setHomeObject(homeObject);
    return function;
}

FunctionObject* FunctionObject::createNativeFunction(int32_t nativeId, ObjectValue* homeObject)
{
    return new (std::nothrow) FunctionObject(nativeId, nullptr, homeObject);
}

FunctionObject::~FunctionObject() { FunctionObject::releaseReferences(); }

void FunctionObject::releaseReferences()
{
    ObjectValue* prototype = m_prototypeObject;
    ObjectValue* ownProperties = m_ownProperties;
    ObjectValue* homeObject = m_homeObject;
    frontend::CompiledScript* script = m_script;
    m_prototypeObject = nullptr;
    m_ownProperties = nullptr;
    m_homeObject = nullptr;
    m_script = nullptr;
    m_declaration = nullptr;
    values::dropRef(prototype);
    values::dropRef(ownProperties);
    values::dropRef(homeObject);
    if (script)
        script->release();
}

void FunctionObject::forEachCountedReference(values::ReferenceVisitor& visitor)
{
    if (m_prototypeObject)
        visitor.visit(m_prototypeObject);
    if (m_ownProperties)
        visitor.visit(m_ownProperties);
    if (m_homeObject)
        visitor.visit(m_homeObject);
}

const char* FunctionObject::toText()
{
    if (m_nativeId == 0 && m_declaration && treeAvailable()) {
        const SyntaxNode* name = m_declaration->firstChildNode();
        if (name && name->kind() == frontend::Identifier && name->text()) {
            char* buffer = engine().functionText;
            std::snprintf(buffer, kFunctionTextSize, "function %.*s() {...}", kPrintedNameLimit, name->text());
            return buffer;
        }
    }
    return values::typeNameText(TypeName::Function);
}

values::StringValue* FunctionObject::typeName() { return values::sharedTypeName(TypeName::Function); }

SyntaxNode* FunctionObject::nativeOrHandlerBody()
{
    if (!m_handler)
        return m_nativeId < kFirstConstructorId ? engine().nativeBody : nullptr;
    if (!treeAvailable())
        return nullptr;
    if (m_declaration)
        return m_declaration->lastChildNode();
    SyntaxNode* root = m_script ? m_script->root : nullptr;
    if (!root)
        return nullptr;
    return root->kind() == frontend::Function ? root->lastChildNode() : root;
}

const char* FunctionObject::parameterName(int32_t position)
{
    const SyntaxNode* parameter = position < 1 ? nullptr : firstParameter();
    for (int32_t index = 1; parameter && index < position; ++index)
        parameter = nextParameter(parameter);
    return parameter ? parameter->text() : nullptr;
}

const SyntaxNode* FunctionObject::nextParameter(const SyntaxNode* parameter) const
{
    return parameter->parentNode() == m_declaration ? nullptr : parameter->nextSiblingNode();
}

void FunctionObject::setPrototypeObject(ObjectValue* prototype) { values::assignRef(m_prototypeObject, prototype); }

// Parameters live in the declaration's second child. A declaration without
// parameters has Empty there, or nothing (a function compiled from text has only
// its name and body), and one with a single parameter a lone Identifier; each
// becomes a List first, so that the tree keeps the shape the evaluator reads.
bool FunctionObject::addParameter(const char* name)
{
    if (!m_declaration || !treeAvailable())
        return false;
    SyntaxNode* functionName = m_declaration->firstChildNode();
    if (!functionName)
        return false;
    // The slot holds an Identifier, a List or Empty; anything else there is the
    // body, and the new List goes in front of it.
    SyntaxNode* second = functionName->nextSiblingNode();
    const bool hasParameterSlot = second && second != m_declaration->lastChildNode() &&
                                  (second->kind() == frontend::Identifier || second->kind() == frontend::List ||
                                   second->kind() == frontend::Empty);
    const bool needsList = !hasParameterSlot || second->kind() == frontend::Identifier;

    // Everything is made before the tree changes, so a failure leaves it as it was.
    SyntaxNode* parameter = makeTreeNode(m_script, frontend::Identifier, name ? name : "");
    if (!parameter)
        return false;
    SyntaxNode* list = second;
    if (needsList) {
        list = makeTreeNode(m_script, frontend::List, nullptr);
        if (!list) {
            discardTreeNode(m_script, parameter);
            return false;
        }
        list->insertAfterSibling(functionName);
        if (hasParameterSlot) {
            // The lone parameter becomes the list's first entry.
            second->detach();
            second->appendTo(list);
        }
    } else if (second->kind() == frontend::Empty) {
        second->setKind(frontend::List);
    }
    parameter->appendTo(list);
    return true;
}

void FunctionObject::setScript(CompiledScript* script)
{
    if (script == m_script)
        return;
    if (script)
        script->retain();
    CompiledScript* old = m_script;
    m_script = script;
    if (old)
        old->release();
}

void FunctionObject::setHomeObject(ObjectValue* homeObject) { values::assignRef(m_homeObject, homeObject); }

void FunctionObject::setOwnProperties(ObjectValue* ownProperties) { values::assignRef(m_ownProperties, ownProperties); }

bool FunctionObject::makeScriptObjects()
{
    auto* prototype = new (std::nothrow) ObjectValue;
    auto* ownProperties = new (std::nothrow) ObjectValue;
    if (!prototype || !ownProperties) {
        delete prototype;
        delete ownProperties;
        return false;
    }
    setPrototypeObject(prototype);
    setOwnProperties(ownProperties);
    return true;
}

// The script's root is relabelled Function and a Block opened under it, so the
// body text is parsed into the Block; once the text loaded completely, an
// Identifier with the empty name goes in front as the function's name and the
// root becomes the declaration. Text that closes the Block and goes on after it
// ("return 1; } g()") is not a function body: the function gets none, as for a
// syntax error, instead of running whatever ended up last under the root.
SourceFunction* compileSourceFunction(const char* bodyText, ObjectValue* homeObject)
{
    auto* function = new (std::nothrow) SourceFunction;
    if (!function)
        return nullptr;
    CompiledScript* script = function->makeScriptObjects() ? CompiledScript::create(0, true) : nullptr;
    if (!script) {
        delete function;
        return nullptr;
    }
    function->setScript(script);
    SyntaxNode* root = script->root;
    root->setKind(frontend::Function);
    if (!frontend::appendStatementNode(script, frontend::Block)) {
        delete function;
        return nullptr;
    }
    const char* text = bodyText ? bodyText : "";
    const char* cursor = text;
    const std::size_t length = std::strlen(text);
    values::chargeCompilation(length);
    if (frontend::loadSource(script, &cursor, text + length, false) == frontend::Complete &&
        root->childCount() == 1) {
        SyntaxNode* name = frontend::makeNode(script, frontend::Identifier, "", 0);
        if (!name) {
            delete function;
            return nullptr;
        }
        name->insertBeforeSibling(root->firstChildNode());
        function->setDeclaration(root);
    }
    function->setHomeObject(homeObject);
    return function;
}

HandlerFunction* copyFunction(FunctionObject* source)
{
    if (!source)
        return nullptr;
    auto* copy = new (std::nothrow) HandlerFunction(source->nativeId(), source->script(), source->homeObject());
    if (!copy)
        return nullptr;
    copy->setDeclaration(source->declaration());
    copy->setPrototypeObject(source->functionPrototype());
    copy->setOwnProperties(source->ownProperties());
    return copy;
}

} // namespace zeljs::objects

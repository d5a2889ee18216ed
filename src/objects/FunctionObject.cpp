// Function values: construction, bodies and parameters, prototypes and the printed form.
#include "objects/FunctionObject.h"

#include "api/Engine.h"
#include "frontend/SyntaxNode.h"
#include "frontend/TokenCode.h"
#include "objects/ClassObject.h"
#include "objects/ObjectValue.h"
#include "values/SharedValues.h"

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

void retainScript(CompiledScript*) {}
void releaseScript(CompiledScript*) {}
bool scriptTreeReleased(const CompiledScript*) { return false; }

// A node for the tree of script (null: a heap node of no script's tree).
SyntaxNode* makeTreeNode(CompiledScript*, int kind, const char* text)
{
    return SyntaxNode::create(kind, text, text ? std::strlen(text) : 0);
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

FunctionObject::~FunctionObject()
{
    values::dropRef(m_prototypeObject);
    values::dropRef(m_ownProperties);
    values::dropRef(m_homeObject);
    releaseScript(m_script);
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

SyntaxNode* FunctionObject::body()
{
    if (m_nativeId != 0)
        return m_nativeId < kFirstConstructorId ? engine().nativeBody : nullptr;
    if (!m_declaration || !treeAvailable())
        return nullptr;
    return m_declaration->lastChildNode();
}

const char* FunctionObject::parameterName(int32_t position)
{
    if (m_nativeId != 0 || !m_declaration || !treeAvailable())
        return nullptr;
    const SyntaxNode* name = m_declaration->firstChildNode();
    const SyntaxNode* parameters = name ? name->nextSiblingNode() : nullptr;
    if (!parameters || position < 1)
        return nullptr;
    if (parameters->kind() != frontend::List)
        return position == 1 ? parameters->text() : nullptr;
    const SyntaxNode* parameter = parameters->firstChildNode();
    for (int32_t index = 1; parameter && index < position; ++index)
        parameter = parameter->nextSiblingNode();
    return parameter ? parameter->text() : nullptr;
}

ObjectValue* FunctionObject::functionPrototype() const
{
    if (m_prototypeObject)
        return m_prototypeObject;
    if (m_nativeId >= kFirstConstructorId && m_nativeId < kFirstConstructorId + kConstructorCount)
        return engine().classObjects[m_nativeId - kFirstConstructorId];
    return nullptr;
}

void FunctionObject::setPrototypeObject(ObjectValue* prototype) { values::assignRef(m_prototypeObject, prototype); }

// Parameters live in the declaration's second child. A declaration without
// parameters has none there (Empty, or the body itself for a function compiled
// from text), and one with a single parameter has a lone Identifier; both are
// turned into a List first, so that the tree keeps the shape the evaluator reads.
bool FunctionObject::addParameter(const char* name)
{
    if (!m_declaration || !treeAvailable())
        return false;
    SyntaxNode* functionName = m_declaration->firstChildNode();
    if (!functionName)
        return false;
    SyntaxNode* parameter = makeTreeNode(m_script, frontend::Identifier, name ? name : "");
    if (!parameter)
        return false;

    SyntaxNode* second = functionName->nextSiblingNode();
    SyntaxNode* list = nullptr;
    const bool hasParameterSlot = m_declaration->childCount() == 3;
    if (hasParameterSlot && second->kind() == frontend::List) {
        list = second;
    } else if (hasParameterSlot && second->kind() == frontend::Empty) {
        second->setKind(frontend::List);
        list = second;
    } else {
        list = makeTreeNode(m_script, frontend::List, nullptr);
        if (!list) {
            delete parameter;
            return false;
        }
        list->insertAfterSibling(functionName);
        if (hasParameterSlot) {
            // The lone parameter becomes the list's first entry.
            second->detach();
            second->appendTo(list);
        }
    }
    parameter->appendTo(list);
    return true;
}

bool FunctionObject::treeAvailable() const { return !m_script || !scriptTreeReleased(m_script); }

void FunctionObject::setScript(CompiledScript* script)
{
    if (script == m_script)
        return;
    retainScript(script);
    CompiledScript* old = m_script;
    m_script = script;
    releaseScript(old);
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

SyntaxNode* HandlerFunction::body()
{
    if (!treeAvailable())
        return nullptr;
    if (SyntaxNode* declared = declaration())
        return declared->lastChildNode();
    return nullptr;
}

SourceFunction* compileSourceFunction(const char*, ObjectValue* homeObject)
{
    auto* function = new (std::nothrow) SourceFunction;
    if (!function)
        return nullptr;
    if (!function->makeScriptObjects()) {
        delete function;
        return nullptr;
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

// Execution contexts: building one over a script or a function, hoisting, and deleting it.
#include "interp/ExecutionContext.h"

#include "frontend/CompiledScript.h"
#include "frontend/SyntaxNode.h"
#include "objects/FunctionObject.h"
#include "objects/ObjectValue.h"
#include "values/ScriptValue.h"

namespace zeljs::interp {

namespace {

using frontend::SyntaxNode;

// Defines the function declarations among start's children on the global
// object, in order. A declaration without a name ends the visit: the ones after
// it are not defined. False when memory runs out.
bool hoistDeclarations(const SyntaxNode* start, frontend::CompiledScript* script, objects::ObjectValue* global)
{
    for (SyntaxNode* child = start->firstChildNode(); child; child = child->nextSiblingNode()) {
        if (child->kind() != frontend::Function)
            continue;
        const SyntaxNode* name = child->firstChildNode();
        if (!name || name->kind() != frontend::Identifier || !name->text())
            return true;
        objects::FunctionObject* function = objects::FunctionObject::createScriptFunction(child, script, global);
        if (!function)
            return false;
        // The global object's answer is its property's value; a host class
        // may answer with a fresh value of its own, which nobody takes.
        values::ScriptValue* stored = global->putProperty(name->text(), function, frontend::Assign, 1);
        if (stored != function)
            values::discardIfUnowned(stored);
        values::discardIfUnowned(function);
        if (!stored)
            return false;
    }
    return true;
}

} // namespace

ExecutionContext* ExecutionContext::create(objects::ObjectValue* globalObject, frontend::CompiledScript* script,
                                           objects::FunctionObject* function, values::ScriptValue* thisObject)
{
    if (!globalObject || (!script && !function))
        return nullptr;
    if (function && function->homeObject())
        globalObject = function->homeObject();

    const SyntaxNode* start = nullptr;
    frontend::CompiledScript* held = script;
    if (script) {
        start = script->root;
    } else {
        start = function->body();
        held = function->script();
    }

    ExecutionContext* context = new (std::nothrow) ExecutionContext;
    if (!context)
        return nullptr;
    if (held) {
        held->retain();
        context->m_script = held;
    }
    EvalFrame* bottom = takeFrame();
    if (!bottom) {
        destroy(context);
        return nullptr;
    }
    bottom->setNode(start);
    context->append(bottom);
    bottom->setThisObject(thisObject);
    context->setGlobalObject(globalObject);
    bottom->setHomeObject(globalObject);

    if (start && !hoistDeclarations(start, context->m_script, globalObject)) {
        destroy(context);
        return nullptr;
    }
    return context;
}

void ExecutionContext::destroy(ExecutionContext* context)
{
    if (!context)
        return;
    delete context;
}

ExecutionContext::~ExecutionContext()
{
    // Top first: a frame goes before the frames it borrows from.
    while (EvalFrame* frame = topFrame()) {
        frame->unlink();
        returnFrame(frame);
    }
    if (m_script)
        m_script->release();
    m_script = nullptr;
    setGlobalObject(nullptr);
    setFinalValue(nullptr);
}

void ExecutionContext::replaceGlobalObject(objects::ObjectValue* object) { values::assignRef(m_globalObject, object); }

void ExecutionContext::setFinalValue(values::ScriptValue* value) { values::assignRef(m_finalValue, value); }

} // namespace zeljs::interp

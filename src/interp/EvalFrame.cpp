// Frames: their counted fields, the two operand operations and the frame pool.
#include "interp/EvalFrame.h"

#include "api/Engine.h"
#include "frontend/CompiledScript.h"
#include "objects/ObjectValue.h"
#include "util/Memory.h"
#include "values/ScriptValue.h"

namespace zeljs::interp {

using values::assignRef;

EvalFrame::~EvalFrame() { clear(); }

void EvalFrame::setThisObject(values::ScriptValue* value) { assignRef(m_thisObject, value); }

void EvalFrame::setLocals(objects::ObjectValue* locals) { assignRef(m_locals, locals); }

void EvalFrame::setArguments(objects::ObjectValue* arguments) { assignRef(m_arguments, arguments); }

void EvalFrame::setPendingArguments(objects::ObjectValue* arguments) { assignRef(m_pendingArguments, arguments); }

void EvalFrame::setWithObject(objects::ObjectValue* object) { assignRef(m_withObject, object); }

void EvalFrame::setOwnedScript(frontend::CompiledScript* script)
{
    if (script == m_ownedScript)
        return;
    if (script)
        script->retain();
    frontend::CompiledScript* old = m_ownedScript;
    m_ownedScript = script;
    if (old)
        old->release();
}

void EvalFrame::begin(objects::FunctionObject* callee, const frontend::SyntaxNode* node, int32_t wantReference,
                      objects::ObjectValue* homeObject, objects::ObjectValue* arguments,
                      values::ScriptValue* thisObject, objects::ObjectValue* locals,
                      objects::ObjectValue* withObject)
{
    m_callee = callee;
    m_node = node;
    m_wantReference = wantReference != 0;
    m_homeObject = homeObject;
    values::retainValue(arguments);
    m_arguments = arguments;
    values::retainValue(thisObject);
    m_thisObject = thisObject;
    values::retainValue(locals);
    m_locals = locals;
    values::retainValue(withObject);
    m_withObject = withObject;
}

void EvalFrame::clear()
{
    m_callee = nullptr;
    setThisObject(nullptr);
    setLocals(nullptr);
    setArguments(nullptr);
    setPendingArguments(nullptr);
    setWithObject(nullptr);
    m_homeObject = nullptr;
    m_node = nullptr;
    m_savedArgument = nullptr;
    setOperandA(nullptr);
    setOperandB(nullptr);
    setOperandC(nullptr);
    m_referenceName = nullptr;
    setOwnedScript(nullptr);
    m_wantReference = 0;
    m_convertObjectArguments = 0;
}

EvalFrame* takeFrame()
{
    Engine& state = engine();
    if (util::ListHead* pool = state.framePool) {
        if (util::ListLink* spare = pool->first()) {
            spare->unlink();
            --state.framePoolCount;
            return static_cast<EvalFrame*>(spare);
        }
    }
    return new (std::nothrow) EvalFrame;
}

void returnFrame(EvalFrame* frame)
{
    frame->clear();
    Engine& state = engine();
    // The pool keeps enough spare frames for any ordinary run; the frames of a
    // runaway recursion beyond that go back to the heap instead of staying
    // with the pool until JS_Destroy.
    if (state.framePool && state.framePoolCount < kFramePoolLimit &&
        (state.framePoolCount < kFramePoolAlwaysKept || util::heapBelowHalfLimit())) {
        state.framePool->append(frame);
        ++state.framePoolCount;
    } else {
        delete frame;
    }
}

} // namespace zeljs::interp

// Frames: their counted fields, the two operand operations and the frame pool.
#include "interp/EvalFrame.h"

#include "api/Engine.h"
#include "frontend/CompiledScript.h"
#include "objects/ObjectValue.h"
#include "values/ScriptValue.h"

namespace zeljs::interp {

using values::assignRef;

EvalFrame::~EvalFrame() { clear(); }

void EvalFrame::setThisObject(values::ScriptValue* value) { assignRef(m_thisObject, value); }

void EvalFrame::setLocals(objects::ObjectValue* locals) { assignRef(m_locals, locals); }

void EvalFrame::setArguments(objects::ObjectValue* arguments) { assignRef(m_arguments, arguments); }

void EvalFrame::setPendingArguments(objects::ObjectValue* arguments) { assignRef(m_pendingArguments, arguments); }

void EvalFrame::setWithObject(objects::ObjectValue* object) { assignRef(m_withObject, object); }

void EvalFrame::setOperandA(values::ScriptValue* value) { assignRef(m_operandA, value); }

void EvalFrame::setOperandB(values::ScriptValue* value) { assignRef(m_operandB, value); }

void EvalFrame::setOperandC(values::ScriptValue* value) { assignRef(m_operandC, value); }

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

void EvalFrame::clearOperands()
{
    setOperandA(nullptr);
    setOperandB(nullptr);
    m_referenceName = nullptr;
}

void EvalFrame::pushOperand(values::ScriptValue* value)
{
    if (!m_operandA)
        setOperandA(value);
    else if (!m_operandB)
        setOperandB(value);
    else
        values::discardIfUnowned(value);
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
    if (state.framePool && state.framePoolCount < kFramePoolLimit) {
        state.framePool->append(frame);
        ++state.framePoolCount;
    } else {
        delete frame;
    }
}

} // namespace zeljs::interp

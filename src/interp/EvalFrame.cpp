// Frames: their counted fields, borrowing the scope fields of the frame below, and the frame pool.
#include "interp/EvalFrame.h"

#include "frontend/CompiledScript.h"
#include "objects/ArrayObject.h"
#include "objects/ObjectValue.h"
#include "values/ScriptValue.h"

namespace zeljs::interp {

// Each of the four scope fields holds either a counted reference, marked by its bit in
// m_countedFields, or a value borrowed uncounted from the frame below. begin sets up a frame by
// this rule, the setters keep it when a field changes under a borrowing frame, and
// releaseScopesAndScript gives back just what the bits mark.
EvalFrame::~EvalFrame() { clear(); }

template <typename T>
void EvalFrame::setScope(T* EvalFrame::*field, uint8_t ownedBit, T* value)
{
    T* old = this->*field;
    if (old == value)
        return;
    values::retainValue(value);
    bool handedOn = false;
    if (old) {
        // A frame above that borrows the old value must not be left with a dead pointer, so it
        // becomes an owner: it takes over this frame's reference, leaving the count unchanged, or
        // gets a new one if this frame was borrowing too.
        EvalFrame* up = above();
        if (up && up->*field == old && !(up->m_countedFields & ownedBit)) {
            // The frame above was borrowing the old value from this one.
            if (!(m_countedFields & ownedBit))
                values::retainValue(old);
            up->m_countedFields |= ownedBit;
            handedOn = true;
        }
    }
    const bool owned = (m_countedFields & ownedBit) != 0;
    this->*field = value;
    if (value)
        m_countedFields |= ownedBit;
    else
        m_countedFields &= static_cast<uint8_t>(~ownedBit);
    if (owned && !handedOn)
        values::dropRef(old);
}

// Expects the field's owned bit to be clear on entry: a borrowed value leaves the bit as it is,
// and a stale one would later drop a reference never taken.
template <typename T>
void EvalFrame::beginScope(T* EvalFrame::*field, uint8_t ownedBit, const EvalFrame& below, T* value)
{
    this->*field = value;
    if (value && value != below.*field) {
        values::retainValue(value);
        m_countedFields |= ownedBit;
    }
}

void EvalFrame::setThisObject(values::ScriptValue* value) { setScope(&EvalFrame::m_thisObject, kOwnsThis, value); }

void EvalFrame::setLocals(objects::ObjectValue* locals) { setScope(&EvalFrame::m_locals, kOwnsLocals, locals); }

void EvalFrame::setArguments(objects::ObjectValue* arguments)
{
    setScope(&EvalFrame::m_arguments, kOwnsArguments, arguments);
}

void EvalFrame::setWithObject(objects::ObjectValue* object) { setScope(&EvalFrame::m_withObject, kOwnsWith, object); }

void EvalFrame::setPendingArguments(objects::ObjectValue* arguments)
{
    values::assignRef(m_pendingArguments, arguments);
    // The bit is shared with the owned script and stays set when either becomes null, so it means
    // only that release has to look at both.
    if (arguments)
        m_countedFields |= kSetPendingOrScript;
}

void EvalFrame::dropArgumentList(objects::ObjectValue* list) { objects::ArrayObject::dropArgumentList(list); }

void EvalFrame::setOwnedScript(frontend::CompiledScript* script)
{
    if (script == m_ownedScript)
        return;
    if (script) {
        script->retain();
        m_countedFields |= kSetPendingOrScript;
    }
    frontend::CompiledScript* old = m_ownedScript;
    m_ownedScript = script;
    if (old)
        old->release();
}

void EvalFrame::begin(const EvalFrame& below, const frontend::SyntaxNode* node, const FrameFields& fields)
{
    m_callee = fields.callee;
    m_homeObject = below.m_homeObject;
    m_node = node;
    m_wantReference = fields.wantReference != 0;
    beginScope(&EvalFrame::m_thisObject, kOwnsThis, below, fields.thisObject);
    beginScope(&EvalFrame::m_locals, kOwnsLocals, below, fields.locals);
    beginScope(&EvalFrame::m_arguments, kOwnsArguments, below, fields.arguments);
    beginScope(&EvalFrame::m_withObject, kOwnsWith, below, fields.withObject);
}

void EvalFrame::releaseScopesAndScript()
{
    // The bits are cleared first; the null setters below do not set them again, so the frame ends
    // with none.
    const uint8_t owned = m_countedFields;
    m_countedFields = 0;
    if (owned & kOwnsThis)
        values::dropRef(m_thisObject);
    if (owned & kOwnsLocals)
        values::dropRef(m_locals);
    if (owned & kOwnsArguments)
        objects::ArrayObject::dropArgumentList(m_arguments);
    if (owned & kOwnsWith)
        values::dropRef(m_withObject);
    if (owned & kSetPendingOrScript) {
        setPendingArguments(nullptr);
        setOwnedScript(nullptr);
    }
}

void deletePooledFrames()
{
    Engine& state = engine();
    while (EvalFrame* frame = state.framePool) {
        // The next link is read before the frame holding it is deleted.
        state.framePool = frame->m_nextSpare;
        delete frame;
    }
    state.framePoolCount = 0;
}

} // namespace zeljs::interp

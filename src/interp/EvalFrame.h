// One pending node evaluation of a run, and the engine-wide pool of spare frames.
#pragma once

#include "api/Engine.h"
#include "util/ListLink.h"
#include "util/Memory.h"
#include "values/ScriptValue.h"

#include <cstdint>
#include <new>

namespace zeljs::frontend {
class CompiledScript;
class SyntaxNode;
} // namespace zeljs::frontend

namespace zeljs::objects {
class FunctionObject;
class ObjectValue;
} // namespace zeljs::objects

namespace zeljs::interp {

// The inherited fields of a frame being pushed: normally the current frame's,
// which a handler changes where it must (a with statement's object, a call's
// callee, receiver and locals).
struct FrameFields {
    objects::FunctionObject* callee = nullptr;
    values::ScriptValue* thisObject = nullptr;
    objects::ObjectValue* locals = nullptr;
    objects::ObjectValue* withObject = nullptr;
    objects::ObjectValue* arguments = nullptr;
    int32_t wantReference = 0;
};

// A frame: everything the evaluator knows about one node whose evaluation is
// under way. A frame is always in one place: a context's frame stack, or the
// frame pool. Handlers keep per-node state only in these fields, which is
// what lets a run stop after any push and continue later.
//
// The arguments and pending arguments are always argument lists
// (objects::ArrayObject::takeArgumentList); a frame gives back its count of
// one through ArrayObject::dropArgumentList.
//
// Counted fields (pendingArguments, the three operands, ownedScript) hold one
// count each and are stored only through their setters, which use the
// reference protocol. callee, homeObject and the node fields are borrowed:
// the tree belongs to a script the context or a function holds, and the
// callee and home object are kept alive by whoever started the call.
//
// The scope fields (thisObject, locals, arguments, withObject) are counted
// only where the frame set them itself. A frame pushed with the value the
// frame below it has in the same field borrows it: the frame below holds it
// for the pushed frame's whole life, since frames go strictly last in, first
// out and a frame's scope fields change only through the setters, which hand
// the frame above a count of its own before they let go of a value it
// borrowed. Most frames borrow all four, so pushing and popping them changes
// no count.
class EvalFrame final : public util::ListLink {
public:
    EvalFrame() = default;
    // Frames are deleted only by JS_Destroy, from the pool, where they hold
    // nothing; giving back whatever is still held keeps that safe regardless.
    ~EvalFrame() override;

    // The frame below this one on its context's stack, or null for the bottom frame.
    EvalFrame* below() const { return static_cast<EvalFrame*>(previousElement()); }
    // The frame above this one, or null for the top frame.
    EvalFrame* above() const { return static_cast<EvalFrame*>(nextElement()); }

    objects::FunctionObject* callee() const { return m_callee; }
    void setCallee(objects::FunctionObject* callee) { m_callee = callee; }
    values::ScriptValue* thisObject() const { return m_thisObject; }
    void setThisObject(values::ScriptValue* value);
    objects::ObjectValue* locals() const { return m_locals; }
    void setLocals(objects::ObjectValue* locals);
    objects::ObjectValue* arguments() const { return m_arguments; }
    void setArguments(objects::ObjectValue* arguments);
    objects::ObjectValue* pendingArguments() const { return m_pendingArguments; }
    void setPendingArguments(objects::ObjectValue* arguments);
    // The pending argument list becomes the frame's arguments, its count
    // handed over, and the pending list is empty (a call entering its
    // function). The frame is the top frame.
    void takePendingAsArguments()
    {
        objects::ObjectValue* list = m_pendingArguments;
        objects::ObjectValue* old = m_arguments;
        const bool ownedOld = (m_countedFields & kOwnsArguments) != 0;
        m_pendingArguments = nullptr;
        if (!m_ownedScript)
            m_countedFields &= static_cast<uint8_t>(~kSetPendingOrScript);
        m_arguments = list;
        if (list)
            m_countedFields |= kOwnsArguments;
        else
            m_countedFields &= static_cast<uint8_t>(~kOwnsArguments);
        if (ownedOld && old != list)
            dropArgumentList(old);
    }
    objects::ObjectValue* withObject() const { return m_withObject; }
    void setWithObject(objects::ObjectValue* object);
    objects::ObjectValue* homeObject() const { return m_homeObject; }
    void setHomeObject(objects::ObjectValue* object) { m_homeObject = object; }
    const frontend::SyntaxNode* node() const { return m_node; }
    void setNode(const frontend::SyntaxNode* node) { m_node = node; }
    const frontend::SyntaxNode* savedArgument() const { return m_savedArgument; }
    void setSavedArgument(const frontend::SyntaxNode* node) { m_savedArgument = node; }
    // The operand slots are used at every step of a run, so their operations are inline.
    values::ScriptValue* operandA() const { return m_operandA; }
    void setOperandA(values::ScriptValue* value) { values::assignRef(m_operandA, value); }
    values::ScriptValue* operandB() const { return m_operandB; }
    void setOperandB(values::ScriptValue* value) { values::assignRef(m_operandB, value); }
    values::ScriptValue* operandC() const { return m_operandC; }
    void setOperandC(values::ScriptValue* value) { values::assignRef(m_operandC, value); }
    const frontend::SyntaxNode* referenceName() const { return m_referenceName; }
    void setReferenceName(const frontend::SyntaxNode* node) { m_referenceName = node; }
    frontend::CompiledScript* ownedScript() const { return m_ownedScript; }
    // Holds one count of script (null allowed), giving back the previous one's.
    void setOwnedScript(frontend::CompiledScript* script);
    int32_t wantReference() const { return m_wantReference; }
    void setWantReference(int32_t flag) { m_wantReference = flag != 0; }
    int32_t convertObjectArguments() const { return m_convertObjectArguments; }
    void setConvertObjectArguments(int32_t flag) { m_convertObjectArguments = flag != 0; }

    // Releases operandA and operandB and forgets referenceName, so that the
    // slots hold the values of the current step only.
    void clearOperands()
    {
        setOperandA(nullptr);
        setOperandB(nullptr);
        m_referenceName = nullptr;
    }
    // Stores value, counted, into operandA if empty, else operandB if empty;
    // with both occupied the value is dropped (a fresh value is released).
    void pushOperand(values::ScriptValue* value)
    {
        if (!m_operandA)
            setOperandA(value);
        else if (!m_operandB)
            setOperandB(value);
        else
            values::discardIfUnowned(value);
    }
    // Releases every count the frame holds and clears every field.
    void clear()
    {
        if (m_countedFields)
            releaseScopesAndScript();
        values::dropRef(m_operandA);
        values::dropRef(m_operandB);
        values::dropRef(m_operandC);
        m_callee = nullptr;
        m_thisObject = nullptr;
        m_locals = nullptr;
        m_arguments = nullptr;
        m_withObject = nullptr;
        m_homeObject = nullptr;
        m_node = nullptr;
        m_savedArgument = nullptr;
        m_operandA = nullptr;
        m_operandB = nullptr;
        m_operandC = nullptr;
        m_referenceName = nullptr;
        m_wantReference = 0;
        m_convertObjectArguments = 0;
    }
    // Fills a clear frame (as takeFrame hands out), to be pushed on below, for
    // node with below's callee, home object and scope fields, all borrowed.
    void beginInherited(const EvalFrame& below, const frontend::SyntaxNode* node, int32_t wantReference)
    {
        m_callee = below.m_callee;
        m_thisObject = below.m_thisObject;
        m_locals = below.m_locals;
        m_arguments = below.m_arguments;
        m_withObject = below.m_withObject;
        m_homeObject = below.m_homeObject;
        m_node = node;
        m_wantReference = wantReference != 0;
    }
    // Fills a clear frame, to be pushed on below, for node with the fields
    // given and below's home object: each scope field that differs from
    // below's is counted, the others are borrowed.
    void begin(const EvalFrame& below, const frontend::SyntaxNode* node, const FrameFields& fields);

private:
    // Bits of m_countedFields: the scope fields that hold a count of their own
    // (the others are null or borrowed), and whether the pending arguments or
    // the owned script were set since the frame was taken.
    enum : uint8_t { kOwnsThis = 1, kOwnsLocals = 2, kOwnsArguments = 4, kOwnsWith = 8, kSetPendingOrScript = 16 };

    // Stores value into the scope field, counted, as the frame's own. A frame
    // above that borrowed the old value is given the count this frame held
    // on it, or a new one when this frame was borrowing it as well.
    template <typename T>
    void setScope(T* EvalFrame::*field, uint8_t ownedBit, T* value);
    // A scope field of a frame being pushed on below: borrowed when below has
    // the same value, else counted.
    template <typename T>
    void beginScope(T* EvalFrame::*field, uint8_t ownedBit, const EvalFrame& below, T* value);
    // clear's rare part, for the fields m_countedFields names.
    void releaseScopesAndScript();
    // ArrayObject::dropArgumentList, for the inline steps above.
    static void dropArgumentList(objects::ObjectValue* list);

    objects::FunctionObject* m_callee = nullptr;
    values::ScriptValue* m_thisObject = nullptr;
    objects::ObjectValue* m_locals = nullptr;
    objects::ObjectValue* m_arguments = nullptr;
    objects::ObjectValue* m_withObject = nullptr;
    objects::ObjectValue* m_homeObject = nullptr;
    objects::ObjectValue* m_pendingArguments = nullptr;
    const frontend::SyntaxNode* m_node = nullptr;
    const frontend::SyntaxNode* m_savedArgument = nullptr;
    values::ScriptValue* m_operandA = nullptr;
    values::ScriptValue* m_operandB = nullptr;
    values::ScriptValue* m_operandC = nullptr;
    const frontend::SyntaxNode* m_referenceName = nullptr;
    frontend::CompiledScript* m_ownedScript = nullptr;
    int32_t m_wantReference = 0;
    int32_t m_convertObjectArguments = 0;
    uint8_t m_countedFields = 0;
    // The next spare frame while this one is in the pool.
    EvalFrame* m_nextSpare = nullptr;

    friend EvalFrame* takeFrame();
    friend void returnFrame(EvalFrame* frame);
    friend void deletePooledFrames();
};

// A frame with every field clear: the pool's most recently returned frame, or
// a new one when the pool is empty. Null when memory runs out.
[[nodiscard]] inline EvalFrame* takeFrame()
{
    Engine& state = engine();
    if (EvalFrame* spare = state.framePool) {
        state.framePool = spare->m_nextSpare;
        spare->m_nextSpare = nullptr;
        --state.framePoolCount;
        return spare;
    }
    return new (std::nothrow) EvalFrame;
}

// Gives back every count the frame holds, clears it and puts it first in the
// pool (the next frame taken), so that a run keeps reusing the same few
// frames. The frame must already be unlinked from its stack.
inline void returnFrame(EvalFrame* frame)
{
    frame->clear();
    Engine& state = engine();
    // The pool keeps enough spare frames for any ordinary run; the frames of a
    // runaway recursion beyond that go back to the heap instead of staying
    // with the pool until JS_Destroy.
    if (state.framePoolOpen && state.framePoolCount < kFramePoolLimit &&
        (state.framePoolCount < kFramePoolAlwaysKept || util::heapBelowHalfLimit())) {
        frame->m_nextSpare = state.framePool;
        state.framePool = frame;
        ++state.framePoolCount;
    } else {
        delete frame;
    }
}

// Deletes every frame in the pool (JS_Destroy).
void deletePooledFrames();

} // namespace zeljs::interp

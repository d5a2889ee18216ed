// One pending node evaluation of a run, and the engine-wide pool of spare frames.
#pragma once

#include "util/ListLink.h"
#include "values/ScriptValue.h"

#include <cstdint>

namespace zeljs::frontend {
class CompiledScript;
class SyntaxNode;
} // namespace zeljs::frontend

namespace zeljs::objects {
class FunctionObject;
class ObjectValue;
} // namespace zeljs::objects

namespace zeljs::interp {

// A frame: everything the evaluator knows about one node whose evaluation is
// under way. A frame is always in exactly one list: a context's frame stack, or
// the frame pool. Handlers keep per-node state only in these fields, which is
// what lets a run stop after any push and continue later.
//
// Counted fields (thisObject, locals, arguments, pendingArguments, withObject,
// the three operands, ownedScript) hold one count each and are stored only
// through their setters, which use the reference protocol. callee, homeObject
// and the node fields are borrowed: the tree belongs to a script the context or
// a function holds, and the callee and home object are kept alive by whoever
// started the call.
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
    // Releases every counted field and clears every field.
    void clear();
    // Fills the fields a push sets on a clear frame (as takeFrame hands out),
    // counting each counted one. Fast path: a clear frame has nothing to give
    // back, so this stores directly what the setters would store.
    void begin(objects::FunctionObject* callee, const frontend::SyntaxNode* node, int32_t wantReference,
               objects::ObjectValue* homeObject, objects::ObjectValue* arguments, values::ScriptValue* thisObject,
               objects::ObjectValue* locals, objects::ObjectValue* withObject);

private:
    objects::FunctionObject* m_callee = nullptr;
    values::ScriptValue* m_thisObject = nullptr;
    objects::ObjectValue* m_locals = nullptr;
    objects::ObjectValue* m_arguments = nullptr;
    objects::ObjectValue* m_pendingArguments = nullptr;
    objects::ObjectValue* m_withObject = nullptr;
    objects::ObjectValue* m_homeObject = nullptr;
    const frontend::SyntaxNode* m_node = nullptr;
    const frontend::SyntaxNode* m_savedArgument = nullptr;
    values::ScriptValue* m_operandA = nullptr;
    values::ScriptValue* m_operandB = nullptr;
    values::ScriptValue* m_operandC = nullptr;
    const frontend::SyntaxNode* m_referenceName = nullptr;
    frontend::CompiledScript* m_ownedScript = nullptr;
    int32_t m_wantReference = 0;
    int32_t m_convertObjectArguments = 0;
};

// A frame with every field clear: the pool's first frame, or a new one when the
// pool is empty. Null when memory runs out.
[[nodiscard]] EvalFrame* takeFrame();

// Gives back every count the frame holds, clears it and appends it at the
// pool's tail. The frame must already be unlinked from its stack.
void returnFrame(EvalFrame* frame);

} // namespace zeljs::interp

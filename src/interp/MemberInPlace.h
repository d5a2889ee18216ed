// The fast paths for members of names and of `this`: their shape, their base and their value read in place.
#pragma once

#include "api/Engine.h"
#include "frontend/SyntaxNode.h"
#include "frontend/TokenCode.h"
#include "interp/Handlers.h"
#include "interp/Scope.h"
#include "objects/ObjectValue.h"
#include "values/NullValue.h"

namespace zeljs::interp {

// Whether node is base.name, base[name] or base[literal], whatever its base.
inline bool hasDirectMember(const frontend::SyntaxNode* node)
{
    const int kind = node->kind();
    if (kind != frontend::Member && kind != frontend::Index)
        return false;
    const frontend::SyntaxNode* base = node->firstChildNode();
    const frontend::SyntaxNode* member = base ? base->nextSiblingNode() : nullptr;
    if (!member || !member->text())
        return false;
    const int memberKind = member->kind();
    return memberKind == frontend::Identifier ||
           (kind == frontend::Index && (memberKind == frontend::String || frontend::isNumberKind(memberKind)));
}

// A member of a name or of `this` read in value mode (o.count, this.x, a[i],
// a[0], o["k"]) or assigned to is taken without frames when its base is an
// object. Whether node is such a member: one with a direct member whose base
// is a name or `this`. Inline: the operator and store fast paths ask it of
// every member they meet.
inline bool isMemberInPlace(const frontend::SyntaxNode* node)
{
    if (!hasDirectMember(node))
        return false;
    const frontend::SyntaxNode* base = node->firstChildNode();
    return base->kind() == frontend::Identifier ? base->text() != nullptr : base->kind() == frontend::This;
}

// How many members a chain read in place may hold (document.forms[0].name is three).
constexpr int kMaxMemberChain = 8;
// The most frames a member path in place may owe the frame machine: an
// assignment, its target and a whole chain as the target's base. They are kept in the pool before
// anything is done (reserveSpareFrames), so that taking them cannot fail.
constexpr int32_t kMemberFramesOwed = kMaxMemberChain + 2;

// Whether node is such a member, or one with a direct member whose base is
// such a chain (document.forms[0].name), at most kMaxMemberChain long: each
// member's value is the base of the one outside it.
[[nodiscard]] bool isMemberChainInPlace(const frontend::SyntaxNode* node);

// A member read in place: the base (counted), the member's value (null until
// read, and when the base is not an object) and, for a radio group's button,
// the group (counted), held until the reader has handed the value on.
struct MemberRead {
    values::ScriptValue* base = nullptr;
    values::ScriptValue* value = nullptr;
    values::ScriptValue* group = nullptr;

    MemberRead() = default;
    MemberRead(const MemberRead&) = delete;
    MemberRead& operator=(const MemberRead&) = delete;
    ~MemberRead()
    {
        values::dropRef(base);
        values::dropRef(group);
    }
};

// The base of such a node evaluated as the leaf fast path would: read.base.
inline void lookUpMemberBase(MemberRead& read, const frontend::SyntaxNode* node, EvalFrame& frame,
                             ExecutionContext& context)
{
    const frontend::SyntaxNode* base = node->firstChildNode();
    if (base->kind() == frontend::Identifier)
        read.base = lookupIdentifier(base, frame, context);
    else
        static_cast<void>(literalValue(base, frame, context, read.base)); // `this` always has its answer
    values::retainValue(read.base);
}

// readObjectMember for a bracketed member (MemberAccess.cpp).
void readIndexedMember(MemberRead& read, const frontend::SyntaxNode* node, EvalFrame& frame,
                       ExecutionContext& context);

// The member read on read.base through the object's class as its frame would
// read it (a bracketed name is looked up first): read.value. Nothing is done
// when the base is not an object.
inline void readObjectMember(MemberRead& read, const frontend::SyntaxNode* node, EvalFrame& frame,
                             ExecutionContext& context)
{
    if (!read.base || !read.base->isObject())
        return;
    if (node->kind() == frontend::Index) {
        readIndexedMember(read, node, frame, context);
        return;
    }
    const frontend::SyntaxNode* member = node->firstChildNode()->nextSiblingNode();
    read.value =
        static_cast<objects::ObjectValue*>(read.base)->getNamedProperty(member->text(), identifierNameId(member));
    if (!read.value)
        read.value = engine().theNull;
}

// Such a node whose base is not an object, both pushes charged: its frame is
// taken holding base (may be null) as after the base's ascent, in value mode
// or (wantReference 1, for a store) reference mode, and its next step is
// taken at once.
[[nodiscard]] int resumeMemberAfterBase(Evaluator& evaluator, const frontend::SyntaxNode* node,
                                        values::ScriptValue* base, int32_t wantReference = 0);

// Such a chain read in value mode with below the frames owed under it (null:
// none; the current frame is the chain's parent): the pushes of its members
// and of the innermost base are charged, the base looked up and each member
// read on the value inside it, into read; the caller has checked that the
// outermost member's push does not suspend the run and reserved
// kMemberFramesOwed spare frames. Wherever the frame machine would do
// anything else (a push that suspends the run, a base that is not an object),
// the frames below and the members outside that point take their frames and
// it goes on there: the answer is then kKeepRunning with read.value null, or
// a result code.
[[nodiscard]] int memberValueInPlace(Evaluator& evaluator, PendingFrames* below, const frontend::SyntaxNode* node,
                                     MemberRead& read);

// A node whose push was charged but whose frame was not taken, in value mode:
// the frame it owes.
class ChargedFrame final : public PendingFrames {
public:
    ChargedFrame(Evaluator& evaluator, const frontend::SyntaxNode* node) : m_evaluator(evaluator), m_node(node) {}
    int take() override { return m_evaluator.takeChargedFrame(m_node); }

private:
    Evaluator& m_evaluator;
    const frontend::SyntaxNode* m_node;
};

// memberValueInPlace under parent, such a node (null: none).
[[nodiscard]] inline int memberValueInPlace(Evaluator& evaluator, const frontend::SyntaxNode* parent,
                                            const frontend::SyntaxNode* node, MemberRead& read)
{
    ChargedFrame parentFrame(evaluator, parent);
    return memberValueInPlace(evaluator, parent ? &parentFrame : nullptr, node, read);
}

// Fast path for such a chain read in value mode: memberValueInPlace, and the
// value handed over as the outermost member's frame would. Answers
// kNotInPlace, having done nothing, when the node is not such a chain, its
// push would suspend the run or the frames it may owe cannot be kept ready.
[[nodiscard]] int evaluateMemberReadInPlace(Evaluator& evaluator, const frontend::SyntaxNode* node);

} // namespace zeljs::interp

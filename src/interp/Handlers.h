// The node handlers the evaluator dispatches to, grouped by the file that holds them.
#pragma once

#include "api/Engine.h"
#include "frontend/SyntaxNode.h"
#include "frontend/TokenCode.h"
#include "interp/Evaluator.h"
#include "objects/ObjectValue.h"
#include "values/NumberValue.h"

namespace zeljs::frontend {
class SyntaxNode;
}

namespace zeljs::values {
class ScriptValue;
}

namespace zeljs::interp {

// Every handler runs with the node's frame on top and answers what its last
// operation (descend, ascend, reenter, fail, endRun) answered. The handler
// column of frontend/TokenCodeList.h names each kind's handler (Literal for
// evaluateLiteral); the evaluator's dispatch is built from it.

// Literals.cpp: Null, False, True, This, the four number kinds, String.
[[nodiscard]] int evaluateLiteral(Evaluator& evaluator);
// The value evaluateLiteral hands up for node, read with frame's receiver
// (null for `this` with neither a receiver nor a global object); false when a
// number or string cannot be made. Inline for the commonest literal in loops,
// a small integer whose shared value an earlier evaluation made.
[[nodiscard]] bool madeLiteralValue(const frontend::SyntaxNode* node, EvalFrame& frame, ExecutionContext& context,
                                    values::ScriptValue*& value);
[[nodiscard]] inline bool literalValue(const frontend::SyntaxNode* node, EvalFrame& frame, ExecutionContext& context,
                                       values::ScriptValue*& value)
{
    // A number literal's hint is 1 plus its value once read (Literals.cpp).
    const uint32_t shareIndex = node->evaluationHint() - 1u;
    if (shareIndex < static_cast<uint32_t>(kSharedLiteralNumbers) && frontend::isNumberKind(node->kind())) {
        if (values::ScriptValue* shared = engine().literalNumbers[shareIndex]) {
            value = shared;
            return true;
        }
    }
    return madeLiteralValue(node, frame, context, value);
}

// Scope.cpp: an Identifier in value or reference mode.
[[nodiscard]] int evaluateIdentifier(Evaluator& evaluator);

// MemberAccess.cpp: Member (a "." access) and Index (a bracketed access).
[[nodiscard]] int evaluateMemberAccess(Evaluator& evaluator);
// Fast path for a member of a name read in value mode (o.count) whose base is
// a plain script object: the member's push and its base's are charged, the
// base looked up as the leaf fast path would, and the member read and handed
// over as the member's frame would. Any other base goes on in the member's
// frame, taken holding the base as after its ascent. Answers kNotInPlace,
// having done nothing, when the node is not such a member, the fast paths are
// off, the member's push would suspend the run or no spare frame is ready.
[[nodiscard]] int evaluateMemberReadInPlace(Evaluator& evaluator, const frontend::SyntaxNode* node);
// Parts of that path for the operator fast path. Whether node is a member of
// a name read with ".", both written as names.
[[nodiscard]] bool isMemberOfName(const frontend::SyntaxNode* node);
// The member of such a node read on base as its frame would read it, or null
// (having done nothing) when base is not a plain script object.
[[nodiscard]] values::ScriptValue* plainMemberValue(values::ScriptValue* base, const frontend::SyntaxNode* node);
// Such a node, both pushes charged, whose base is not a plain script object:
// its frame is taken holding base (may be null) as after the base's ascent,
// in value mode or (wantReference 1, for a store) reference mode, and its
// next step is taken at once. Also for the targets below.
[[nodiscard]] int resumeMemberAfterBase(Evaluator& evaluator, const frontend::SyntaxNode* node,
                                        values::ScriptValue* base, int32_t wantReference = 0);
// Whether an assignment's target is stored into without frames when its base
// is an object: base.name, base[name] or base[literal], where base is a name
// or `this` (Assignment.cpp, evaluateMemberStoreInPlace).
[[nodiscard]] bool isMemberTargetInPlace(const frontend::SyntaxNode* target);

// Operators.cpp: the unary, arithmetic, bitwise and logical operators.
[[nodiscard]] int evaluateUnary(Evaluator& evaluator);
[[nodiscard]] int evaluateArithmetic(Evaluator& evaluator);
[[nodiscard]] int evaluateBitwiseOrLogical(Evaluator& evaluator);

// Comparisons.cpp: ==, !=, <, <=, >, >=.
[[nodiscard]] int evaluateComparison(Evaluator& evaluator);

// Assignment.cpp: =, the compound assignments and the four increments.
[[nodiscard]] int evaluateAssignment(Evaluator& evaluator);
// Fast path for a plain assignment of a name, a literal or an operator over
// them, or an increment, in value mode, whose target is a member of a name or
// of `this` (isMemberTargetInPlace): the pushes of the assignment, its value,
// the target and the target's base are charged as their frames would make
// them, the base and a bracketed name looked up, and the store made with the
// same class call as the assignment's frame would make. Wherever the frame
// machine would do anything else (a push that suspends the run, a base that
// is not an object, a value that needs frames or cannot be made, a refused
// store) the frames it would hold at that point are taken, holding what they
// would hold, and it goes on from there. Answers kNotInPlace, having done
// nothing, for any other node or when no spare frame is ready; the caller has
// checked that the assignment's push does not suspend.
[[nodiscard]] int evaluateMemberStoreInPlace(Evaluator& evaluator, const frontend::SyntaxNode* node);

// Statements.cpp: Root and Block, Var, Empty and Function declarations, and
// the List node in its comma and declaration roles.
[[nodiscard]] int evaluateSequence(Evaluator& evaluator);
[[nodiscard]] int evaluateNothing(Evaluator& evaluator);
[[nodiscard]] int evaluateVar(Evaluator& evaluator);
[[nodiscard]] int evaluateList(Evaluator& evaluator);

// ControlFlow.cpp: If and the conditional expression, While, For, ForIn, With.
[[nodiscard]] int evaluateChoice(Evaluator& evaluator);
[[nodiscard]] int evaluateWhile(Evaluator& evaluator);
[[nodiscard]] int evaluateFor(Evaluator& evaluator);
[[nodiscard]] int evaluateForIn(Evaluator& evaluator);
[[nodiscard]] int evaluateWith(Evaluator& evaluator);

// Jumps.cpp: Break, Continue and Return, which discard frames from the top.
[[nodiscard]] int evaluateBreakOrContinue(Evaluator& evaluator);
[[nodiscard]] int evaluateReturn(Evaluator& evaluator);
// A return whose own frame is gone or was never taken, holding value (may be
// null): frames are discarded from the top until the one that catches it.
// standIn is the return frame's node when that frame held a script.
[[nodiscard]] int unwindReturn(Evaluator& evaluator, const frontend::SyntaxNode* node, values::ScriptValue* value,
                               const frontend::SyntaxNode* standIn);

// Calls.cpp: Call, New, the native-body marker and the argument list.
[[nodiscard]] int evaluateCall(Evaluator& evaluator);
[[nodiscard]] int evaluateNew(Evaluator& evaluator);
[[nodiscard]] int evaluateNativeBody(Evaluator& evaluator);
[[nodiscard]] int evaluateArgumentList(Evaluator& evaluator);
// The current frame is a call whose body's return (holding value, may be
// null) stopped at it: the call completes as its handler completes it then.
[[nodiscard]] int finishReturnedCall(Evaluator& evaluator, values::ScriptValue* value);

// MemberAccess.cpp, shared with calls: the object a string, number or boolean
// stands for while one of its members is read. A String-constructed object
// (when the global object's "String" is a function) wrapping the string, or a
// new string of the value's text, with a "length" property holding that
// text's byte length. Count 0; null when memory runs out.
[[nodiscard]] objects::ObjectValue* makePrimitiveWrapper(Evaluator& evaluator, values::ScriptValue* primitive);
// The object a reference to member (a predefined name written in the source)
// of function belongs to, as the member's own steps choose it, for a callee
// taken in place: the holder, or the function when no holder has the member.
// Null when the member's steps must run instead (another name, or the
// function's arguments inside its own body).
[[nodiscard]] values::ScriptValue* functionMemberTarget(const EvalFrame& frame, objects::FunctionObject* function,
                                                        const frontend::SyntaxNode* member);

// A new number, or null when memory runs out (the caller fails on its node).
inline values::ScriptValue* makeNumber(double number) { return values::NumberValue::create(number); }

// The operators' results, shared by their handlers and by the evaluation of
// operator subtrees in one step (OperatorSubtrees.cpp). Both operands are
// present. Null when memory runs out (the caller fails on the operator's node).
// Operators.cpp: Plus to UnsignedShiftRight and Negate (as 0 - operand); the
// three bitwise operators; Not, BitNot and Typeof.
// arithmeticResult and comparisonHolds take two numbers inline, the common
// case; numberArithmetic and valueArithmetic, valueComparisonHolds are the
// rest of their work.
[[nodiscard]] values::ScriptValue* numberArithmetic(int kind, double left, double right);
[[nodiscard]] values::ScriptValue* valueArithmetic(int kind, values::ScriptValue* left, values::ScriptValue* right);
[[nodiscard]] inline values::ScriptValue* arithmeticResult(int kind, values::ScriptValue* left,
                                                           values::ScriptValue* right)
{
    if (!left->isNumberValue() || !right->isNumberValue())
        return valueArithmetic(kind, left, right);
    const auto* a = static_cast<values::NumberValue*>(left);
    const auto* b = static_cast<values::NumberValue*>(right);
    if (a->nanFlag())
        return left;
    if (b->nanFlag())
        return right;
    switch (kind) {
    case frontend::Plus:
        return makeNumber(a->number() + b->number());
    case frontend::Subtract:
        return makeNumber(a->number() - b->number());
    case frontend::Multiply:
        return makeNumber(a->number() * b->number());
    default:
        return numberArithmetic(kind, a->number(), b->number());
    }
}
[[nodiscard]] values::ScriptValue* bitwiseResult(int kind, values::ScriptValue* left, values::ScriptValue* right);
[[nodiscard]] values::ScriptValue* unaryResult(int kind, values::ScriptValue* operand);
// Comparisons.cpp: whether the comparison of that kind holds.
[[nodiscard]] bool valueComparisonHolds(int kind, values::ScriptValue* left, values::ScriptValue* right);
// Whether the comparison of that kind holds for an order: negative, 0
// (equal) or positive.
inline bool orderHolds(int kind, int order)
{
    switch (kind) {
    case frontend::Equal:
        return order == 0;
    case frontend::NotEqual:
        return order != 0;
    case frontend::Less:
        return order < 0;
    case frontend::LessEqual:
        return order <= 0;
    case frontend::Greater:
        return order > 0;
    default:
        return order >= 0;
    }
}
[[nodiscard]] inline bool comparisonHolds(int kind, values::ScriptValue* left, values::ScriptValue* right)
{
    // Two numbers are ordered as NumberValue::compare orders them (unordered
    // counts as greater).
    if (!left->isNumberValue() || !right->isNumberValue())
        return valueComparisonHolds(kind, left, right);
    const auto* a = static_cast<values::NumberValue*>(left);
    const auto* b = static_cast<values::NumberValue*>(right);
    if (a->nanFlag() || b->nanFlag())
        return kind == frontend::NotEqual;
    const double x = a->number();
    const double y = b->number();
    return orderHolds(kind, x < y ? -1 : x == y ? 0 : 1);
}

// OperatorSubtrees.cpp: whether an operator of this kind is evaluated by the
// fast path that takes whole subtrees of operators, names and literals at once.
[[nodiscard]] bool isOperatorInPlace(int kind);

// Helpers shared by the handlers (Evaluator.cpp).

// The object a value is, or null for a value that is not an object. Inline:
// every scope lookup and store inside a call asks it of the receiver.
inline objects::ObjectValue* asObject(values::ScriptValue* value)
{
    return value && value->isObject() ? static_cast<objects::ObjectValue*>(value) : nullptr;
}
// Whether a store (an assignment or declaration whose result is not used)
// gave a result. A host class may answer a store with a fresh value; one that
// nobody takes is released here.
bool storeAccepted(values::ScriptValue* result);

} // namespace zeljs::interp

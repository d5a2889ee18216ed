// The node handlers the evaluator dispatches to, grouped by the file that holds them.
#pragma once

#include "api/Engine.h"
#include "frontend/OperatorLevel.h"
#include "frontend/SyntaxNode.h"
#include "frontend/TokenCode.h"
#include "interp/Evaluator.h"
#include "objects/ObjectValue.h"
#include "values/BooleanValue.h"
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
// The in-place paths for members of names and of `this`: MemberInPlace.h.

// Operators.cpp: the unary, arithmetic, bitwise and logical operators.
[[nodiscard]] int evaluateUnary(Evaluator& evaluator);
[[nodiscard]] int evaluateArithmetic(Evaluator& evaluator);
[[nodiscard]] int evaluateBitwiseOrLogical(Evaluator& evaluator);

// Comparisons.cpp: ==, !=, <, <=, >, >=.
[[nodiscard]] int evaluateComparison(Evaluator& evaluator);

// Assignment.cpp: =, the compound assignments and the four increments.
[[nodiscard]] int evaluateAssignment(Evaluator& evaluator);
// Whether an assignment kind is one of the four increments, which have no value operand.
constexpr bool isIncrement(int kind)
{
    return kind == frontend::PreIncrement || kind == frontend::PostIncrement || kind == frontend::PreDecrement ||
           kind == frontend::PostDecrement;
}
// Fast path for an assignment ("=" or compound) of a name, a literal, a
// member of a name or of `this` or an operator over names and literals, or an
// increment, in value mode, whose target is a member of a name or
// of `this` (isMemberInPlace): the pushes of the assignment, its value,
// the target and the target's base are charged as their frames would make
// them, the base and a bracketed name looked up, and the store made with the
// same class call as the assignment's frame would make. Wherever the frame
// machine would do anything else (a push that suspends the run, a base that
// is not an object, a value that needs frames or cannot be made, a refused
// store) the frames it would hold at that point are taken, holding what they
// would hold, and it goes on from there. Answers kNotInPlace, having done
// nothing, for any other node or when the frames it may owe cannot be kept
// ready (kMemberFramesOwed); the caller has checked that the assignment's
// push does not suspend.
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
// Fast path for a handler whose frame ascends with result (null for no
// value): when the frame below is a return's, waiting for this value (the
// return of an operator over calls), both frames go and the return jumps with
// the value as its handler would on that ascent; otherwise ascend(result).
[[nodiscard]] int ascendIntoReturn(Evaluator& evaluator, values::ScriptValue* result);

// Calls.cpp: Call, New, the native-body marker and the argument list.
[[nodiscard]] int evaluateCall(Evaluator& evaluator);
[[nodiscard]] int evaluateNew(Evaluator& evaluator);
[[nodiscard]] int evaluateNativeBody(Evaluator& evaluator);
[[nodiscard]] int evaluateArgumentList(Evaluator& evaluator);
// The current frame is a call whose body's return (holding value, may be
// null) stopped at it: the call completes as its handler completes it then.
[[nodiscard]] int finishReturnedCall(Evaluator& evaluator, values::ScriptValue* value);
// The current frame is a call of a bare name whose callee is in operandC:
// its argument list's turn, taken as the call's handler takes it.
[[nodiscard]] int collectCallArguments(Evaluator& evaluator, const frontend::SyntaxNode* list);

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

// A leaf whose value needs nothing but a lookup or a literal: a name, or a
// constant other than `this` (which has no value without a receiver or
// global). The operands the operator fast paths take.
[[nodiscard]] inline bool isValueLeaf(const frontend::SyntaxNode* node)
{
    switch (node->kind()) {
    case frontend::Identifier:
        return node->text() != nullptr;
#include "frontend/LiteralCases.h"
        return true;
    default:
        return false;
    }
}

// Whether an operator of this kind is evaluated by the fast path that takes
// whole subtrees of operators, names and literals at once (OperatorSubtrees.cpp).
// Inline: every descent into an operator asks it.
[[nodiscard]] inline bool isOperatorInPlace(int kind)
{
    return frontend::operatorResult(kind) != frontend::OperatorResult::None;
}
// How many operators that path keeps under way at once; deeper nesting goes on in frames.
constexpr int32_t kMaxPendingOperators = 16;
// Keeps at least count spare frames in the pool, so that work done in place
// can always be given the frames it owes. False when memory runs out.
[[nodiscard]] bool addSpareFrames(int32_t count);
[[nodiscard]] inline bool reserveSpareFrames(int32_t count)
{
    const Engine& state = engine();
    return (state.framePoolOpen && state.framePoolCount >= count) || addSpareFrames(count);
}

// Frames a fast path owes the frame machine and has not taken yet (the
// operators under way, a call evaluated in place), taken when the work goes
// on in frames after all.
class PendingFrames {
public:
    // Takes them, bottom first, the top one becoming the current frame, and
    // answers kKeepRunning, or a result code when that ends the run.
    [[nodiscard]] virtual int take() = 0;

protected:
    ~PendingFrames() = default;
};

// Calls.cpp: fast path for a call that is an operand of operators evaluated
// in place, with below the frames they owe: a call of a native that reads its
// arguments by position, on a member of a name (Math.floor(x), d.getDate(),
// s.charAt(i) with s a string wrapped as the member's steps wrap it),
// with names, literals and such calls as arguments, runs without frames,
// every push charged as its frames would make it. Answers kNotInPlace having
// done nothing; kKeepRunning with the call's value in value (counted) when it
// ran in place; kKeepRunning with value null when the frame machine goes on,
// below's frames and the call's taken; or a result code.
[[nodiscard]] int evaluateNativeCallInPlace(Evaluator& evaluator, const frontend::SyntaxNode* call,
                                            PendingFrames& below, values::ScriptValue*& value);

// Helpers shared by the handlers (Evaluator.cpp).

// The object a value is, or null for a value that is not an object. Inline:
// every scope lookup and store inside a call asks it of the receiver.
inline objects::ObjectValue* asObject(values::ScriptValue* value)
{
    return value && value->isObject() ? static_cast<objects::ObjectValue*>(value) : nullptr;
}
// The function a value is, or null for a value that is not a function.
inline objects::FunctionObject* functionOf(values::ScriptValue* value)
{
    return value ? value->asFunction() : nullptr;
}
// The shared true or false value, the answer of every comparison and logical operator.
inline values::ScriptValue* sharedTruth(bool truth)
{
    return truth ? static_cast<values::ScriptValue*>(engine().theTrue) : engine().theFalse;
}
// Whether a store (an assignment or declaration whose result is not used)
// gave a result. A host class may answer a store with a fresh value; one that
// nobody takes is released here.
bool storeAccepted(values::ScriptValue* result);

} // namespace zeljs::interp

// Literals and `this`: the leaves of every expression.
#include "interp/Handlers.h"

#include "api/Engine.h"
#include "frontend/SyntaxNode.h"
#include "frontend/TokenCode.h"
#include "objects/ObjectValue.h"
#include "values/BooleanValue.h"
#include "values/NullValue.h"
#include "values/NumberConversion.h"
#include "values/SharedValues.h"
#include "values/StringValue.h"
#include "values/WorkCharge.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace zeljs::interp {

namespace {

// A number literal's hint: 1 plus its value when that is an integer up to
// kLargestHintedNumber, which most literals in loops are, so that it is read
// from its text once; kFilledNumberRoom when its room holds any other value.
// A literal without room (made in a host arena, or given its kind later) is
// hinted only when it is decimal, and kNoNumberHint for any other value.
constexpr uint16_t kNoNumberHint = 0xFFFF;
constexpr double kLargestHintedNumber = frontend::SyntaxNode::kFilledNumberRoom - 2;
static_assert(frontend::SyntaxNode::kEmptyNumberRoom < kNoNumberHint, "the hints differ");

// The longest literal whose reading is free of charge: a longer text charges
// the run for reading it, at every evaluation.
constexpr std::size_t kLongestFreeLiteral = values::kFreeWork / values::kReadByteWork;

double literalNumber(const frontend::SyntaxNode* node)
{
    const uint16_t hint = node->evaluationHint();
    if (hint == frontend::SyntaxNode::kFilledNumberRoom)
        return node->keptNumber();
    if (hint != 0 && hint < frontend::SyntaxNode::kFilledNumberRoom)
        return static_cast<double>(hint - 1);
    const double number = values::numberFromLiteral(node->text(), node->kind());
    const bool small = number >= 0.0 && number <= kLargestHintedNumber &&
                       number == static_cast<double>(static_cast<int32_t>(number)) && !std::signbit(number);
    if (hint == frontend::SyntaxNode::kEmptyNumberRoom) {
        if (small)
            node->setEvaluationHint(static_cast<uint16_t>(number + 1.0));
        else if (std::strlen(node->text()) <= kLongestFreeLiteral)
            node->keepNumber(number);
    } else if (hint == 0 && node->kind() == frontend::DecimalNumber) {
        node->setEvaluationHint(small ? static_cast<uint16_t>(number + 1.0) : kNoNumberHint);
    }
    return number;
}

// A number literal's value: shared for a small integer, else a new value.
values::ScriptValue* literalNumberValue(const frontend::SyntaxNode* node)
{
    uint16_t hint = node->evaluationHint();
    if (hint == 0 || hint > kSharedLiteralNumbers) {
        const double number = literalNumber(node);
        hint = node->evaluationHint(); // learned at the first evaluation
        if (hint == 0 || hint > kSharedLiteralNumbers)
            return makeNumber(number);
    }
    return values::sharedLiteralNumber(hint - 1);
}

} // namespace

bool madeLiteralValue(const frontend::SyntaxNode* node, EvalFrame& frame, ExecutionContext& context,
                      values::ScriptValue*& value)
{
    Engine& state = engine();
    switch (node->kind()) {
    case frontend::Null:
        value = state.theNull;
        return true;
    case frontend::False:
        value = state.theFalse;
        return true;
    case frontend::True:
        value = state.theTrue;
        return true;
    case frontend::This: {
        values::ScriptValue* receiver = frame.thisObject();
        value = receiver ? receiver : context.globalObject();
        return true;
    }
    case frontend::String:
        value = values::StringValue::create(node->text());
        return value != nullptr;
    default:
        value = literalNumberValue(node);
        return value != nullptr;
    }
}

// null | false | true | this | number | string
// The constants are the engine's shared values, and so are the values of
// number literals of the integers below kSharedLiteralNumbers; any other
// number or string literal makes a new value each time it is evaluated. A
// literal whose value cannot be made is a run-time error on the literal.
int evaluateLiteral(Evaluator& evaluator)
{
    values::ScriptValue* value = nullptr;
    if (!literalValue(evaluator.node(), evaluator.frame(), evaluator.context(), value))
        return evaluator.failHere();
    return evaluator.ascend(value);
}

} // namespace zeljs::interp

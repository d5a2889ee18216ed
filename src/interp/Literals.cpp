// Literals and `this`: the leaves of every expression.
#include "interp/Handlers.h"

#include "api/Engine.h"
#include "frontend/SyntaxNode.h"
#include "frontend/TokenCode.h"
#include "objects/ObjectValue.h"
#include "values/BooleanValue.h"
#include "values/NullValue.h"
#include "values/NumberConversion.h"
#include "values/StringValue.h"

namespace zeljs::interp {

bool literalValue(const frontend::SyntaxNode* node, EvalFrame& frame, ExecutionContext& context,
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
        value = makeNumber(values::numberFromLiteral(node->text(), node->kind()));
        return value != nullptr;
    }
}

// null | false | true | this | number | string
// The constants are the engine's shared values; a number or string literal
// makes a new value each time it is evaluated. A literal whose value cannot be
// made is a run-time error on the literal.
int evaluateLiteral(Evaluator& evaluator)
{
    values::ScriptValue* value = nullptr;
    if (!literalValue(evaluator.node(), evaluator.frame(), evaluator.context(), value))
        return evaluator.failHere();
    return evaluator.ascend(value);
}

} // namespace zeljs::interp

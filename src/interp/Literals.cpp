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

// null | false | true | this | number | string
// The constants are the engine's shared values; a number or string literal
// makes a new value each time it is evaluated. A literal whose value cannot be
// made is a run-time error on the literal.
int evaluateLiteral(Evaluator& evaluator)
{
    const frontend::SyntaxNode* node = evaluator.node();
    Engine& state = engine();
    switch (node->kind()) {
    case frontend::Null:
        return evaluator.ascend(state.theNull);
    case frontend::False:
        return evaluator.ascend(state.theFalse);
    case frontend::True:
        return evaluator.ascend(state.theTrue);
    case frontend::This: {
        values::ScriptValue* receiver = evaluator.frame().thisObject();
        return evaluator.ascend(receiver ? receiver : evaluator.context().globalObject());
    }
    case frontend::String: {
        values::ScriptValue* text = values::StringValue::create(node->text());
        return text ? evaluator.ascend(text) : evaluator.failHere();
    }
    default: {
        values::ScriptValue* number = makeNumber(values::numberFromLiteral(node->text(), node->kind()));
        return number ? evaluator.ascend(number) : evaluator.failHere();
    }
    }
}

} // namespace zeljs::interp

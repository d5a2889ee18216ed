// The compact runner: whole calls of simple script functions carried out on light records, frames made only when the frame machine must go on.
#include "interp/CompactCalls.h"

#include "api/Engine.h"
#include "frontend/OperatorLevel.h"
#include "frontend/SyntaxNode.h"
#include "frontend/TokenCode.h"
#include "interp/Handlers.h"
#include "interp/Scope.h"
#include "objects/ArrayObject.h"
#include "objects/ObjectValue.h"
#include "values/BooleanValue.h"
#include "values/NullValue.h"
#include "values/PropertyRecord.h"
#include "values/UndefinedValue.h"

namespace zeljs::interp {

namespace {

using frontend::OperatorResult;
using frontend::SyntaxNode;
using objects::ArrayObject;
using objects::FunctionObject;
using objects::ObjectValue;
using values::ScriptValue;

// The handler a record's frame would run.
enum class Step : uint8_t {
    Sequence,  // a block inside the body
    Body,      // the block a call's function runs
    Choice,    // an if
    Return,    // a return
    Binary,    // an operator with two operands that computes a value
    Unary,     // ! or unary minus
    Call,      // a call of a bare name
    Arguments, // a call's argument list
};

// Records one run may hold (they live on the machine stack): four to six per
// call level of a function like fib, so a dozen levels before the frame
// machine takes the deeper ones, each deeper call starting a run of its own.
constexpr int32_t kMaxRecords = 64;

// A binary operator the runner computes, and the two one-operand ones.
bool isTwoOperandOperator(int kind)
{
    if (frontend::operandCount(kind) != 2)
        return false;
    switch (frontend::operatorResult(kind)) {
    case OperatorResult::Arithmetic:
    case OperatorResult::Comparison:
    case OperatorResult::Bitwise:
    case OperatorResult::Logical:
        return true;
    default:
        return false;
    }
}

bool isOneOperandOperator(int kind) { return kind == frontend::Not || kind == frontend::Negate; }

// A call the runner takes: a bare name called with an argument list.
bool isNamedCall(const SyntaxNode* call)
{
    const SyntaxNode* callee = call->firstChildNode();
    const SyntaxNode* list = callee ? callee->nextSiblingNode() : nullptr;
    return callee && callee->kind() == frontend::Identifier && callee->text() && list &&
           list->kind() == frontend::List;
}

// The record a node gets when the runner descends into it, or false for a
// node the frame machine must run (leaves are done without records).
bool stepOf(const SyntaxNode* node, Step& step)
{
    const int kind = node->kind();
    switch (kind) {
    case frontend::Block:
        step = Step::Sequence;
        return true;
    case frontend::If:
        step = Step::Choice;
        return true;
    case frontend::Return:
        step = Step::Return;
        return true;
    default:
        if (isTwoOperandOperator(kind)) {
            step = Step::Binary;
            return true;
        }
        if (isOneOperandOperator(kind)) {
            step = Step::Unary;
            return true;
        }
        return false;
    }
}

// Whether decideCompactRun accepts node inside a body.
bool acceptedInBody(const SyntaxNode* node)
{
    const int kind = node->kind();
    switch (kind) {
    case frontend::Block:
    case frontend::If:
    case frontend::Else:
    case frontend::Return:
    case frontend::Empty:
        return true;
    case frontend::Identifier:
        return node->text() != nullptr;
#include "frontend/LiteralCases.h"
        return true;
    case frontend::Call:
        return isNamedCall(node);
    case frontend::List: {
        const SyntaxNode* parent = node->parentNode();
        return parent && parent->kind() == frontend::Call;
    }
    default:
        return isTwoOperandOperator(kind) || isOneOperandOperator(kind);
    }
}

// One frame the frame machine would hold, with what it would hold so far.
// Counted: the operands, a call's callee and its argument list.
struct Record {
    const SyntaxNode* node;
    ScriptValue* a;
    ScriptValue* b;
    Step step;
    // A call whose function's body runs: its list is the call's arguments,
    // no longer pending, and its function's home object is in force.
    bool entered;
    // Calls only: operandC, the pending list (then the arguments), the callee
    // as a function, and what was in force around the call before it entered.
    ScriptValue* callee;
    ArrayObject* list;
    FunctionObject* function;
    // The parameter the next argument binds to, and the list's first
    // waiting record as the last binding left it (ArrayObject::appendNextArgument).
    const SyntaxNode* parameter;
    values::PropertyRecord* waiting;
    ObjectValue* outerArguments;
    ObjectValue* outerHome;

    // As EvalFrame::pushOperand.
    [[gnu::always_inline]] void pushOperand(ScriptValue* value)
    {
        if (!a) {
            values::retainValue(value);
            a = value;
        } else if (!b) {
            values::retainValue(value);
            b = value;
        } else {
            values::discardIfUnowned(value);
        }
    }
    // As EvalFrame::clearOperands.
    void clearOperands()
    {
        values::dropRef(a);
        values::dropRef(b);
        a = nullptr;
        b = nullptr;
    }
    // What returnFrame gives back, in its order: a call's argument list,
    // then the operands.
    [[gnu::always_inline]] void release()
    {
        if (step == Step::Call && list)
            ArrayObject::dropArgumentList(list);
        values::dropRef(a);
        values::dropRef(b);
        if (step == Step::Call)
            values::dropRef(callee);
    }
};

class CompactRun {
public:
    CompactRun(Evaluator& evaluator, FunctionObject* function)
        : m_evaluator(evaluator), m_context(evaluator.context()), m_base(evaluator.frame()), m_function(function),
          m_arguments(m_base.arguments()), m_home(m_base.homeObject())
    {
    }
    CompactRun(const CompactRun&) = delete;
    CompactRun& operator=(const CompactRun&) = delete;

    [[nodiscard]] int run(const SyntaxNode* body);

private:
    // Whether the next push suspends the run (Evaluator::nextPushSuspends).
    bool nextPushSuspends() const { return m_context.stepBudget() - 1 <= engine().workCharge; }
    void charge() { m_context.setStepBudget(m_context.stepBudget() - 1); }

    Record& push(const SyntaxNode* node, Step step)
    {
        Record& record = m_records[++m_top];
        record.node = node;
        record.a = nullptr;
        record.b = nullptr;
        record.step = step;
        if (step == Step::Call) {
            record.entered = false;
            record.callee = nullptr;
            record.list = nullptr;
            record.function = nullptr;
            record.waiting = nullptr;
        }
        return record;
    }

    // A bare name as lookupIdentifier reads it from a frame of the current
    // call: no with object, locals or receiver, so the call's arguments and
    // then the global object.
    [[gnu::always_inline]] ScriptValue* lookup(const SyntaxNode* identifier)
    {
        const char* name = identifier->text();
        int nameId = identifierNameId(identifier);
        if (m_arguments) {
            if (ScriptValue* found = m_arguments->lookupProperty(name, nameId))
                return found;
        }
        return lookupGlobalName(m_context.globalObject(), name, nameId);
    }

    // Makes every record the frame it stands for, bottom first, above the
    // call frame the run started from; the top one becomes the current frame,
    // as if just pushed. Answers kKeepRunning, or a result code when a frame
    // could not be had (the records left are then given back).
    [[nodiscard]] int materialize();
    // materialize, then descend into node from the top record's frame.
    [[nodiscard]] int handOver(const SyntaxNode* node)
    {
        const int code = materialize();
        return code == kKeepRunning ? m_evaluator.descend(node, 0) : code;
    }
    // materialize, then a run-time error on the top record's node.
    [[nodiscard]] int failHere()
    {
        const int code = materialize();
        return code == kKeepRunning ? m_evaluator.failHere() : code;
    }

    // The value of a name or a literal (isValueLeaf): false for a literal
    // that cannot be made.
    bool leafValue(const SyntaxNode* leaf, ScriptValue*& value)
    {
        if (leaf->kind() == frontend::Identifier) {
            value = lookup(leaf);
            return true;
        }
        return literalValue(leaf, m_base, m_context, value);
    }
    // A literal whose push is charged, and whose parent is the top record,
    // could not be made: it fails on its own frame, as evaluateLeafInPlace
    // leaves it.
    [[nodiscard]] int failOnLiteral(const SyntaxNode* literal)
    {
        int code = materialize();
        if (code == kKeepRunning)
            code = m_evaluator.takeChargedFrame(literal);
        return code == kKeepRunning ? m_evaluator.failHere() : code;
    }

    enum class InPlace : uint8_t { Done, NotInPlace, Ended };
    // Fast path: an operator over two names or literals (or ! and unary minus
    // over one), whose pushes all leave budget, evaluated without a record of
    // its own, its value handed to parent as its ascent would hand it. Done,
    // or NotInPlace having done nothing, or Ended with code the run's answer
    // (a literal or a result that cannot be made fails where its frames would).
    [[nodiscard, gnu::always_inline]] InPlace operatorOfLeaves(Record& parent, const SyntaxNode* node, int& code);

    // Appends value to call's pending list (made on first use) under the
    // name of the parameter it binds to, as the argument list's handler
    // appends it; false when memory runs out. The callee's tree is checked
    // before a parameter is read, since the argument may have run the host.
    [[nodiscard]] bool bindArgument(Record& call, ScriptValue* value)
    {
        const char* name = nullptr;
        if (const SyntaxNode* parameter = call.parameter) {
            if (call.function->treeAvailable()) {
                call.parameter = call.function->nextParameter(parameter);
                name = parameter->text();
            } else {
                call.parameter = nullptr;
            }
        }
        if (!call.list) {
            ArrayObject* list = ArrayObject::takeArgumentList();
            if (!list)
                return false;
            values::retainValue(list);
            call.list = list;
            call.waiting = list->firstProperty();
        }
        return call.list->appendNextArgument(call.waiting, name, value) != nullptr;
    }

    // The top record ascends with result (may be null): true when the run
    // goes on with its parent record, false with code the run's answer.
    [[nodiscard, gnu::always_inline]] bool ascend(ScriptValue* result, int& code);
    // A return with value (may be null) reached the top record: the records
    // of its call are discarded, and the call ascends with the value.
    [[nodiscard]] bool returnFrom(ScriptValue* value, int& code);
    // The call record on top has its arguments: the function is entered as
    // enterFunctionOf enters it. False when the run's answer is in code.
    [[nodiscard]] bool enterCall(Record& call, int& code);

    Evaluator& m_evaluator;
    ExecutionContext& m_context;
    EvalFrame& m_base;
    FunctionObject* m_function;
    // The arguments and the home object of the call whose body runs.
    ObjectValue* m_arguments;
    ObjectValue* m_home;
    int32_t m_top = -1;
    Record m_records[kMaxRecords];
};

int CompactRun::materialize()
{
    int code = kKeepRunning;
    for (int32_t index = 0; index <= m_top; ++index) {
        Record& record = m_records[index];
        if (code == kKeepRunning)
            code = m_evaluator.takeChargedFrame(record.node);
        if (code != kKeepRunning) {
            record.release();
            continue;
        }
        EvalFrame& frame = m_evaluator.frame();
        if (record.step == Step::Body)
            frame.setCallee(index == 0 ? m_function : m_records[index - 1].function);
        if (record.step == Step::Call) {
            frame.setOperandC(record.callee);
            if (record.entered) {
                frame.setArguments(record.list);
                if (ObjectValue* home = record.function->homeObject())
                    frame.setHomeObject(home);
            } else if (record.list) {
                frame.setPendingArguments(record.list);
            }
            values::dropRef(record.callee);
            values::dropRef(record.list);
        }
        frame.setOperandA(record.a);
        frame.setOperandB(record.b);
        values::dropRef(record.a);
        values::dropRef(record.b);
    }
    m_top = -1;
    return code;
}

inline bool CompactRun::ascend(ScriptValue* result, int& code)
{
    Record& record = m_records[m_top];
    if (m_top == 0) {
        // The body of the call the run started from: that call completes as
        // its handler completes it after its body.
        if (result)
            m_base.pushOperand(result);
        record.release();
        m_top = -1;
        code = m_evaluator.ascend(engine().theUndefined);
        return false;
    }
    Record& parent = m_records[m_top - 1];
    if (record.step == Step::Call && record.entered) {
        m_arguments = record.outerArguments;
        m_home = record.outerHome;
        m_context.setGlobalObject(m_home);
    }
    if (result)
        parent.pushOperand(result);
    record.release();
    --m_top;
    return true;
}

bool CompactRun::returnFrom(ScriptValue* value, int& code)
{
    HeldValue held(value);
    while (m_records[m_top].step != Step::Body) {
        m_records[m_top].release();
        --m_top;
    }
    m_records[m_top].release();
    --m_top;
    ScriptValue* result = value ? value : engine().theUndefined;
    if (m_top < 0) {
        m_base.clearOperands();
        code = m_evaluator.ascend(result);
        return false;
    }
    m_records[m_top].clearOperands();
    return ascend(result, code);
}

bool CompactRun::enterCall(Record& call, int& code)
{
    FunctionObject* function = call.function;
    if (call.list)
        call.list->completeArgumentList();
    call.entered = true;
    call.clearOperands();
    call.outerArguments = m_arguments;
    call.outerHome = m_home;
    m_arguments = call.list;
    if (ObjectValue* home = function->homeObject()) {
        m_home = home;
        m_context.setGlobalObject(home);
    }
    const SyntaxNode* body = function->body();
    if (!body)
        return ascend(nullptr, code);
    if (nextPushSuspends() || m_top + 1 >= kMaxRecords || body->kind() != frontend::Block) {
        code = materialize();
        if (code == kKeepRunning)
            code = m_evaluator.descendIntoBody(body, function);
        return false;
    }
    charge();
    push(body, Step::Body);
    return true;
}

inline CompactRun::InPlace CompactRun::operatorOfLeaves(Record& parent, const SyntaxNode* node, int& code)
{
    const int kind = node->kind();
    const bool unary = isOneOperandOperator(kind);
    const SyntaxNode* left = node->firstChildNode();
    const SyntaxNode* right = left && !unary ? left->nextSiblingNode() : nullptr;
    if (!left || !isValueLeaf(left) || (!unary && (!right || !isValueLeaf(right))))
        return InPlace::NotInPlace;
    const int32_t pushes = unary ? 2 : 3;
    if (m_context.stepBudget() - pushes <= engine().workCharge)
        return InPlace::NotInPlace;
    ScriptValue* value = nullptr;
    bool leftDone = false;
    // The commonest case first: a name that holds a number compared with or
    // combined with a small integer (n < 2, n - 1), whose values need no
    // count while nothing but the number operations run.
    if (!unary && left->kind() == frontend::Identifier && frontend::isNumberKind(right->kind())) {
        const uint32_t shareIndex = right->evaluationHint() - 1u;
        ScriptValue* number =
            shareIndex < static_cast<uint32_t>(kSharedLiteralNumbers) ? engine().literalNumbers[shareIndex] : nullptr;
        const OperatorResult computed = frontend::operatorResult(kind);
        if (number && (computed == OperatorResult::Comparison || computed == OperatorResult::Arithmetic)) {
            value = lookup(left);
            leftDone = true;
            if (value->isNumberValue()) {
                ScriptValue* result = computed == OperatorResult::Comparison
                                          ? sharedTruth(comparisonHolds(kind, value, number))
                                          : arithmeticResult(kind, value, number);
                if (result) {
                    m_context.setStepBudget(m_context.stepBudget() - 3);
                    parent.pushOperand(result);
                    // A value a host made for the lookup goes as the operator's frame would let it go.
                    values::discardIfUnowned(value);
                    return InPlace::Done;
                }
            }
        }
    }
    // The operands as the operator's frame would hold them.
    ScriptValue* a = nullptr;
    ScriptValue* b = nullptr;
    if (kind == frontend::Negate)
        a = engine().theZero;
    if (!leftDone && !leafValue(left, value)) {
        charge();
        Record& record = push(node, unary ? Step::Unary : Step::Binary);
        record.a = a;
        values::retainValue(a);
        charge();
        code = failOnLiteral(left);
        return InPlace::Ended;
    }
    (a ? b : a) = value;
    values::retainValue(a);
    values::retainValue(b);
    ScriptValue* result = nullptr;
    int32_t charged = pushes;
    if (kind == frontend::LogicalAnd && !a->toBoolean()) {
        result = engine().theFalse;
        charged = 2;
    } else if (kind == frontend::LogicalOr && a->toBoolean()) {
        result = engine().theTrue;
        charged = 2;
    } else if (!unary) {
        if (!leafValue(right, value)) {
            m_context.setStepBudget(m_context.stepBudget() - 3);
            push(node, Step::Binary).a = a;
            code = failOnLiteral(right);
            return InPlace::Ended;
        }
        values::retainValue(value);
        b = value;
    }
    if (!result) {
        switch (frontend::operatorResult(kind)) {
        case OperatorResult::Comparison:
            result = sharedTruth(comparisonHolds(kind, a, b));
            break;
        case OperatorResult::Logical:
            result = sharedTruth(b->toBoolean());
            break;
        case OperatorResult::Bitwise:
            result = bitwiseResult(kind, a, b);
            break;
        case OperatorResult::Arithmetic:
            result = arithmeticResult(kind, a, b);
            break;
        default:
            result = unaryResult(kind, a);
            break;
        }
    }
    m_context.setStepBudget(m_context.stepBudget() - charged);
    if (!result) {
        Record& record = push(node, unary ? Step::Unary : Step::Binary);
        record.a = a;
        record.b = b;
        code = failHere();
        return InPlace::Ended;
    }
    parent.pushOperand(result);
    values::dropRef(a);
    values::dropRef(b);
    return InPlace::Done;
}

int CompactRun::run(const SyntaxNode* body)
{
    charge();
    push(body, Step::Body);
    // Null while the top record starts; then the child whose work just completed.
    const SyntaxNode* finished = nullptr;
    int code = kKeepRunning;
    for (;;) {
        Record& record = m_records[m_top];
        const SyntaxNode* node = record.node;
        // The child to descend into next, or null to ascend with result.
        const SyntaxNode* next = nullptr;
        ScriptValue* result = nullptr;
        switch (record.step) {
        case Step::Sequence:
        case Step::Body:
            if (!finished) {
                next = node->firstChildNode();
            } else if ((next = finished->nextSiblingNode())) {
                record.clearOperands();
            } else {
                result = record.a;
            }
            break;
        case Step::Choice: {
            const SyntaxNode* condition = node->firstChildNode();
            if (!finished) {
                if (!condition)
                    return failHere();
                next = condition;
                break;
            }
            if (finished != condition) {
                result = record.b;
                break;
            }
            const SyntaxNode* consequent = condition->nextSiblingNode();
            if (!record.a || !consequent)
                return failHere();
            if (record.a->toBoolean()) {
                next = consequent;
            } else {
                next = consequent->nextSiblingNode();
                if (next && next->kind() == frontend::Else)
                    next = next->firstChildNode();
            }
            break;
        }
        case Step::Return:
            if (!finished && (next = node->firstChildNode()))
                break;
            if (!returnFrom(finished ? record.a : nullptr, code))
                return code;
            finished = m_records[m_top + 1].node;
            continue;
        case Step::Binary: {
            const SyntaxNode* left = node->firstChildNode();
            if (!finished) {
                if (!left)
                    return failHere();
                next = left;
                break;
            }
            const int kind = node->kind();
            if (finished == left) {
                next = left->nextSiblingNode();
                if (!next)
                    return failHere();
                // The bitwise and logical operators need their left value before the right.
                const OperatorResult computed = frontend::operatorResult(kind);
                if (computed == OperatorResult::Logical || computed == OperatorResult::Bitwise) {
                    if (!record.a)
                        return failHere();
                    if (kind == frontend::LogicalAnd && !record.a->toBoolean()) {
                        next = nullptr;
                        result = engine().theFalse;
                    } else if (kind == frontend::LogicalOr && record.a->toBoolean()) {
                        next = nullptr;
                        result = engine().theTrue;
                    }
                }
                break;
            }
            if (!record.a || !record.b)
                return failHere();
            switch (frontend::operatorResult(kind)) {
            case OperatorResult::Comparison:
                result = sharedTruth(comparisonHolds(kind, record.a, record.b));
                break;
            case OperatorResult::Logical:
                result = sharedTruth(record.b->toBoolean());
                break;
            case OperatorResult::Bitwise:
                result = bitwiseResult(kind, record.a, record.b);
                break;
            default:
                result = arithmeticResult(kind, record.a, record.b);
                break;
            }
            if (!result)
                return failHere();
            break;
        }
        case Step::Unary: {
            const int kind = node->kind();
            if (!finished) {
                next = node->firstChildNode();
                if (!next)
                    return failHere();
                if (kind == frontend::Negate)
                    record.pushOperand(engine().theZero);
                break;
            }
            if (kind == frontend::Negate) {
                if (!record.a || !record.b)
                    return failHere();
                result = arithmeticResult(kind, record.a, record.b);
            } else {
                if (!record.a)
                    return failHere();
                result = unaryResult(kind, record.a);
            }
            if (!result)
                return failHere();
            break;
        }
        case Step::Call: {
            const SyntaxNode* callee = node->firstChildNode();
            const SyntaxNode* list = callee ? callee->nextSiblingNode() : nullptr;
            if (!finished) {
                if (!list || list->kind() != frontend::List || callee->kind() != frontend::Identifier ||
                    !callee->text()) {
                    // Any other call starts in its frame.
                    return materialize();
                }
                // An undeclared name reads as null, which cannot be called.
                ScriptValue* value = lookup(callee);
                values::retainValue(value);
                record.callee = value;
                FunctionObject* function = functionOf(value);
                if (!function || function->nativeId() != 0 || !runsCompactly(function)) {
                    // Any other callee has its arguments collected by the frame machine.
                    const int frameCode = materialize();
                    return frameCode == kKeepRunning ? collectCallArguments(m_evaluator, list) : frameCode;
                }
                record.function = function;
                record.parameter = function->firstParameter();
                if (nextPushSuspends() || m_top + 1 >= kMaxRecords)
                    return handOver(list);
                charge();
                push(list, Step::Arguments);
                continue;
            }
            // The body ran to its end, its value handed to this record.
            result = engine().theUndefined;
            break;
        }
        case Step::Arguments: {
            // Each argument's value is bound as the list's handler binds it,
            // and the next one descended into; names, literals and operators
            // over them are evaluated here one after another, the others
            // take records. After the last one the list's ascent and the
            // call's entry follow at once.
            Record& call = m_records[m_top - 1];
            const SyntaxNode* argument = node->firstChildNode();
            if (finished) {
                if (!record.a || !bindArgument(call, record.a))
                    return failHere();
                record.clearOperands();
                argument = finished->nextSiblingNode();
            }
            for (; argument; argument = argument->nextSiblingNode()) {
                if (nextPushSuspends())
                    return handOver(argument);
                if (isValueLeaf(argument)) {
                    ScriptValue* value = nullptr;
                    charge();
                    if (!leafValue(argument, value))
                        return failOnLiteral(argument);
                    record.pushOperand(value);
                } else if (isTwoOperandOperator(argument->kind()) || isOneOperandOperator(argument->kind())) {
                    const InPlace done = operatorOfLeaves(record, argument, code);
                    if (done == InPlace::Ended)
                        return code;
                    if (done == InPlace::NotInPlace)
                        break;
                } else {
                    break;
                }
                if (!bindArgument(call, record.a))
                    return failHere();
                record.clearOperands();
            }
            if (argument) {
                next = argument;
                break;
            }
            --m_top;
            if (!enterCall(call, code))
                return code;
            finished = nullptr;
            continue;
        }
        }

        if (!next) {
            // Descending into nothing ascends with no value; a handler that
            // has its result ascends with it. The value of a return goes on
            // at once as the return's next step would take it.
            if (m_top > 0 && m_records[m_top - 1].step == Step::Return) {
                if (!returnFrom(result, code))
                    return code;
                finished = m_records[m_top + 1].node;
                continue;
            }
            if (!ascend(result, code))
                return code;
            finished = m_records[m_top + 1].node;
            continue;
        }
        // The push of next from the top record, parent.
        Record* parent = &record;
    descend:
        if (nextPushSuspends())
            return handOver(next);
        switch (next->kind()) {
        case frontend::Identifier: {
            if (!next->text())
                return handOver(next);
            charge();
            parent->pushOperand(lookup(next));
            finished = next;
            continue;
        }
#include "frontend/LiteralCases.h"
            {
                ScriptValue* value = nullptr;
                charge();
                if (!literalValue(next, m_base, m_context, value))
                    return failOnLiteral(next);
                parent->pushOperand(value);
                finished = next;
                continue;
            }
        case frontend::Empty:
            charge();
            finished = next;
            continue;
        case frontend::Return: {
            // Fast path: a return of nothing, a name or a literal needs no
            // record: the value goes straight to its call.
            const SyntaxNode* child = next->firstChildNode();
            if (child && (!isValueLeaf(child) || m_context.stepBudget() - 2 <= engine().workCharge))
                break;
            ScriptValue* value = nullptr;
            charge();
            if (child) {
                charge();
                if (!leafValue(child, value)) {
                    push(next, Step::Return);
                    return failOnLiteral(child);
                }
            }
            if (!returnFrom(value, code))
                return code;
            finished = m_records[m_top + 1].node;
            continue;
        }
        case frontend::If: {
            // Fast path: an if over an operator of names and literals takes
            // its branch in the same step, as its handler would once the
            // condition's frame ascended; a branch that is missing ends it.
            const SyntaxNode* condition = next->firstChildNode();
            const SyntaxNode* consequent = condition ? condition->nextSiblingNode() : nullptr;
            if (!consequent || m_top + 1 >= kMaxRecords ||
                !(isTwoOperandOperator(condition->kind()) || isOneOperandOperator(condition->kind())))
                break;
            charge();
            Record& choice = push(next, Step::Choice);
            const InPlace done = operatorOfLeaves(choice, condition, code);
            if (done == InPlace::Ended)
                return code;
            if (done == InPlace::NotInPlace) {
                finished = nullptr;
                continue;
            }
            const SyntaxNode* branch = consequent;
            if (!choice.a->toBoolean()) {
                branch = consequent->nextSiblingNode();
                if (branch && branch->kind() == frontend::Else)
                    branch = branch->firstChildNode();
            }
            if (!branch) {
                choice.release();
                --m_top;
                finished = next;
                continue;
            }
            parent = &choice;
            next = branch;
            goto descend;
        }
        case frontend::Call:
            // A call of a bare name takes a record; its first step checks its shape.
            if (m_top + 1 >= kMaxRecords)
                return handOver(next);
            charge();
            push(next, Step::Call);
            finished = nullptr;
            continue;
        default:
            if (isTwoOperandOperator(next->kind()) || isOneOperandOperator(next->kind())) {
                const InPlace done = operatorOfLeaves(*parent, next, code);
                if (done == InPlace::Done) {
                    finished = next;
                    continue;
                }
                if (done == InPlace::Ended)
                    return code;
            }
            break;
        }
        Step step;
        if (!stepOf(next, step) || m_top + 1 >= kMaxRecords)
            return handOver(next);
        charge();
        push(next, step);
        finished = nullptr;
    }
}

} // namespace

bool decideCompactRun(FunctionObject* function)
{
    const SyntaxNode* body = function->body();
    bool accepted = body && body->kind() == frontend::Block;
    const SyntaxNode* node = body;
    while (accepted) {
        if (!acceptedInBody(node)) {
            accepted = false;
            break;
        }
        if (const SyntaxNode* first = node->firstChildNode()) {
            node = first;
            continue;
        }
        while (node != body && !node->nextSiblingNode())
            node = node->parentNode();
        if (node == body)
            break;
        node = node->nextSiblingNode();
    }
    function->setCompactRunHint(accepted ? FunctionObject::kCompactRunYes : FunctionObject::kCompactRunNo);
    return accepted;
}

int runCompactCall(Evaluator& evaluator, FunctionObject* function, const SyntaxNode* body)
{
    // Every record may have to become a frame, and the push after them take one.
    if (body->kind() != frontend::Block || !reserveSpareFrames(kMaxRecords + 2))
        return evaluator.descendIntoBody(body, function);
    CompactRun run(evaluator, function);
    return run.run(body);
}

} // namespace zeljs::interp

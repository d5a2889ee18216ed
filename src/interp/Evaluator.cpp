// The main loop behind JS_Evaluate: dispatch on the top frame's node, frame pushes and pops, and run endings.
#include "interp/Evaluator.h"

#include "api/Engine.h"
#include "frontend/Diagnostics.h"
#include "frontend/SyntaxNode.h"
#include "frontend/TokenCode.h"
#include "interp/Handlers.h"
#include "interp/MemberInPlace.h"
#include "interp/Scope.h"
#include "objects/ArrayObject.h"
#include "objects/HostObject.h"
#include "objects/ObjectValue.h"
#include "values/NullValue.h"
#include "values/NumberValue.h"
#include "values/UndefinedValue.h"

namespace zeljs::interp {

namespace {

using namespace frontend;

// A kind no handler accepts (Else reached directly, In, a grouping
// parenthesis) is a run-time error on its node.
int evaluateUnhandled(Evaluator& evaluator) { return evaluator.failHere(); }

using Handler = int (*)(Evaluator&);

// Node kinds run up to the last syntax-node code; the codes above it are parser statuses.
constexpr int kDispatchedKinds = EscapedString + 1;

struct HandlerTable {
    Handler byKind[kDispatchedKinds];
};

constexpr void setHandler(HandlerTable& table, int code, Handler handler)
{
    if (code < kDispatchedKinds)
        table.byKind[code] = handler;
}

// The handler column of TokenCodeList.h indexed by code, so that a dispatch
// is one load and a call instead of a search through the sparse codes.
constexpr HandlerTable makeHandlerTable()
{
    HandlerTable table{};
    for (Handler& handler : table.byKind)
        handler = evaluateUnhandled;
#define ZELJS_CODE(enumerator, code, level, operands, handler, result, parse, print, text) \
    setHandler(table, code, evaluate##handler);
#include "frontend/TokenCodeList.h"
#undef ZELJS_CODE
    return table;
}

constexpr HandlerTable kHandlers = makeHandlerTable();

// Selects the handler of the current frame's node. A missing node is a run-time error.
int dispatch(Evaluator& evaluator)
{
    const SyntaxNode* node = evaluator.node();
    if (!node)
        return evaluator.fail(nullptr);
    const int kind = node->kind();
    if (kind < 0 || kind >= kDispatchedKinds)
        return evaluateUnhandled(evaluator);
    return kHandlers.byKind[kind](evaluator);
}

// The handle callback 6 receives with a run-time error: the host's handle of
// the global object when it is a host object (a window), else 0.
JS_Handle globalHandle(const ExecutionContext& context)
{
    objects::ObjectValue* global = context.globalObject();
    if (global && global->isHostObject())
        return static_cast<objects::HostObject*>(global)->hostHandle();
    return 0;
}

// Forgets what a frame's handler computed so far (its operands, the name a
// child handed up, a call's collected arguments), so that starting it again is
// a fresh start. Fields the frame inherited stay as they are.
void restartFrame(EvalFrame& frame)
{
    frame.clearOperands();
    frame.setOperandC(nullptr);
    frame.setPendingArguments(nullptr);
    frame.setSavedArgument(nullptr);
    frame.setConvertObjectArguments(0);
}

ContextState stateAfter(const ExecutionContext& context, int code)
{
    switch (code) {
    case JS_RESULT_BUSY:
        return ContextState::Suspended;
    case JS_RESULT_RUNTIME_ERROR:
        return context.topFrame() ? ContextState::Failed : ContextState::Emptied;
    default:
        return context.topFrame() ? ContextState::Ended : ContextState::Emptied;
    }
}

int runContext(ExecutionContext* context, const char** resultText)
{
    if (!context)
        return JS_RESULT_NO_OBJECT;
    Engine& state = engine();
    if (state.modalCallActive || context->busy())
        return JS_RESULT_BUSY;

    context->setBusy(1);
    const ContextState before = context->state();
    context->setState(ContextState::Running);
    context->setFinalValue(nullptr);

    int code;
    if (!context->topFrame()) {
        code = reportRuntimeError(globalHandle(*context), nullptr);
    } else {
        // An ended run starts its bottom frame again and reports its own final
        // value; a failed run enters its top frame again as if just pushed.
        if (before == ContextState::Ended)
            restartFrame(*context->bottomFrame());
        else if (before == ContextState::Failed)
            restartFrame(*context->topFrame());
        Evaluator evaluator(*context);
        code = evaluator.run();
    }
    context->setBusy(0);
    context->setState(stateAfter(*context, code));

    // The shared null and undefined have no text. A null some host callback
    // made is another value and prints as "null", as it always has.
    values::ScriptValue* result = context->finalValue();
    const bool shared = result == static_cast<values::ScriptValue*>(state.theNull)
                        || result == static_cast<values::ScriptValue*>(state.theUndefined);
    if (result && resultText && !shared)
        *resultText = result->toText();
    return code;
}

} // namespace

int evaluate(ExecutionContext* context, const char** resultText)
{
    if (resultText)
        *resultText = nullptr;
    Engine& state = engine();
    ExecutionContext* previous = state.runningContext;
    const int32_t previousCharge = state.workCharge;
    state.runningContext = context;
    state.workCharge = 0;
    const int code = runContext(context, resultText);
    state.runningContext = previous;
    state.workCharge = previousCharge;
    // Spare argument lists serve the calls of one run; between runs nothing is kept.
    if (!previous)
        static_cast<void>(objects::ArrayObject::releaseSpareArguments());
    if (context && context->deletionRequested()) {
        // Deleted by the host during its own run: its final value goes with it.
        if (resultText)
            *resultText = nullptr;
        ExecutionContext::destroy(context);
    }
    return code;
}

int Evaluator::run()
{
    // A budget left below zero is work of built-ins that the last calls did
    // not pay for: each call pays one budget, running nothing, until what is
    // owed is less than a budget.
    const int32_t budgetOverride = engine().stepBudgetOverride;
    const int32_t budget = budgetOverride > 0 ? budgetOverride : kStepBudget;
    const int32_t owed = m_context.stepBudget() < 0 ? -m_context.stepBudget() : 0;
    if (owed >= budget) {
        m_context.setStepBudget(budget - owed);
        return JS_RESULT_BUSY;
    }
    m_context.setStepBudget(budget - owed);
    m_frame = m_context.topFrame();
    m_finishedChild = nullptr;
    for (;;) {
        const int code = dispatch(*this);
        if (code != kKeepRunning)
            return code;
    }
}

FrameFields Evaluator::inheritedFields() const
{
    FrameFields fields;
    fields.callee = m_frame->callee();
    fields.thisObject = m_frame->thisObject();
    fields.locals = m_frame->locals();
    fields.withObject = m_frame->withObject();
    fields.arguments = m_frame->arguments();
    fields.wantReference = m_frame->wantReference();
    return fields;
}

int Evaluator::pushInherited(const SyntaxNode* node, int32_t wantReference)
{
    if (!node)
        return ascend(nullptr);
    EvalFrame* child = takeFrame();
    if (!child)
        return failHere();
    child->beginInherited(*m_frame, node, wantReference);
    return pushFrame(child);
}

// Fast path: a literal or an identifier needs nothing from its own frame that
// the current frame does not hold (it would inherit every field, and a name
// looked up from either frame finds the same with objects and scopes), so it
// is evaluated here and the current frame goes on exactly as after that
// frame's ascent: the push is counted against the budget, the global object
// set from the home object, the reference name and the value handed over.
// A leaf that fails takes its frame, and the failure is reported with that
// frame on top, as without this path.
int Evaluator::evaluateLeafInPlace(const SyntaxNode* node, int32_t wantReference)
{
    values::ScriptValue* result = nullptr;
    const SyntaxNode* referenceName = nullptr;
    int code = kNotInPlace;
    switch (node->kind()) {
    case Identifier:
        if (!node->text())
            return pushInherited(node, wantReference);
        if (wantReference)
            referenceName = node;
        else
            result = lookupIdentifier(node, *m_frame, m_context);
        break;
    case This:
#include "frontend/LiteralCases.h"
        if (!literalValue(node, *m_frame, m_context, result)) {
            code = pushInherited(node, wantReference);
            return code == kKeepRunning ? failHere() : code;
        }
        break;
    case PreIncrement:
    case PreDecrement:
    case PostIncrement:
    case PostDecrement:
    case Assign:
    case PlusAssign:
    case MinusAssign:
    case MultiplyAssign:
    case DivideAssign:
    case ModuloAssign:
    case BitAndAssign:
    case BitOrAssign:
    case BitXorAssign:
    case ShiftLeftAssign:
    case ShiftRightAssign:
    case UnsignedShiftRightAssign:
        if (!wantReference)
            code = evaluateNameStoreInPlace(node);
        return code != kNotInPlace ? code : pushInherited(node, wantReference);
    case Member:
    case Index:
        if (!wantReference)
            code = evaluateMemberReadInPlace(*this, node);
        return code != kNotInPlace ? code : pushInherited(node, wantReference);
    case Return:
    case Break:
    case Continue:
        if (!wantReference)
            code = evaluateJumpInPlace(node);
        return code != kNotInPlace ? code : pushInherited(node, wantReference);
    case If:
        if (!wantReference)
            code = evaluateIfInPlace(node);
        return code != kNotInPlace ? code : pushInherited(node, wantReference);
    case Var:
        if (!wantReference)
            code = evaluateVarInPlace(node);
        return code != kNotInPlace ? code : pushInherited(node, wantReference);
    case Block:
        if (!wantReference)
            code = evaluateBlockInPlace(node);
        return code != kNotInPlace ? code : pushInherited(node, wantReference);
    default:
        if (!wantReference && isOperatorInPlace(node->kind())) {
            code = evaluateComparisonInPlace(nullptr, node, nullptr);
            if (code == kNotInPlace)
                code = evaluateOperatorsInPlace(node);
        }
        return code != kNotInPlace ? code : pushInherited(node, wantReference);
    }
    m_context.setStepBudget(m_context.stepBudget() - 1);
    m_context.setGlobalObject(m_frame->homeObject());
    if (wantReference)
        m_frame->setReferenceName(referenceName);
    if (result)
        m_frame->pushOperand(result);
    m_finishedChild = node;
    return kKeepRunning;
}

// Fast path: an increment of a name, or an assignment ("=" or compound) of a
// name or a literal to a name, does its whole work in its handler without a
// child frame (the increment) or with only a leaf as its child, so it is done
// here: the pushes are charged (the assignment's and its value's), the store
// made with the current frame's scopes, which are the ones the node's frame
// would inherit, and the stored value handed over as the node's ascent would.
// When the store is refused, the node takes the frame it would have had,
// holding the value in operandC as its handler leaves it, and fails there. A
// value that is a member of a name or of `this` is read as its frame would
// read it, and one that is an operator over names and literals goes to the
// operator fast path with the assignment (which stores a plain assignment's
// value itself, and hands a compound one's back); a member target goes to
// evaluateMemberStoreInPlace. Anything else (a value that needs a frame, a
// budget that cannot cover both pushes, a value that cannot be made) takes
// the node's frame before anything is done.
int Evaluator::evaluateNameStoreInPlace(const SyntaxNode* node)
{
    const SyntaxNode* target = node->firstChildNode();
    if (!target || target->kind() != Identifier || !target->text())
        return target ? evaluateMemberStoreInPlace(*this, node) : kNotInPlace;
    const int kind = node->kind();
    Engine& state = engine();
    values::ScriptValue* value = nullptr;
    int32_t pushes = 1;
    bool counted = false; // value holds a count of its own
    if (kind == Assign || !isIncrement(kind)) {
        const SyntaxNode* source = target->nextSiblingNode();
        if (!source || source->nextSiblingNode() || m_context.stepBudget() - 2 <= state.workCharge)
            return kNotInPlace;
        pushes = 2;
        switch (source->kind()) {
        case Identifier:
            if (!source->text())
                return kNotInPlace;
            value = lookupIdentifier(source, *m_frame, m_context);
            break;
#include "frontend/LiteralCases.h"
            if (!literalValue(source, *m_frame, m_context, value)) {
                // The literal fails on its own frame above the assignment's.
                int code = pushInherited(node, 0);
                if (code == kKeepRunning)
                    code = pushInherited(source, 0);
                return code == kKeepRunning ? failHere() : code;
            }
            break;
        case Member:
        case Index: {
            if (!isMemberChainInPlace(source) || !reserveSpareFrames(kMemberFramesOwed))
                return kNotInPlace;
            // The assignment's push; the member's and its base's are charged as it is read.
            chargePushInPlace();
            MemberRead read;
            const int code = memberValueInPlace(*this, node, source, read);
            if (code != kKeepRunning || !read.value)
                return code;
            // Counted, as the base that may be the value's last holder goes.
            value = read.value;
            values::retainValue(value);
            counted = true;
            pushes = 0;
            break;
        }
        default: {
            if (!isOperatorInPlace(source->kind()))
                return kNotInPlace;
            if (kind == Assign)
                return evaluateOperatorsInPlace(source, node);
            // A compound assignment is handed the operators' value and stores it here.
            chargePushInPlace(); // the assignment's push
            const int code = evaluateOperatorsInPlace(source, node, &value);
            if (code == kNotInPlace)
                return takeChargedFrame(node);
            if (code != kKeepRunning || !value)
                return code;
            counted = true;
            pushes = 0;
            break;
        }
        }
    } else {
        value = kind == PreIncrement || kind == PostIncrement ? static_cast<values::ScriptValue*>(state.theMinusOne)
                                                              : state.theOne;
    }
    HeldValue held(value);
    if (counted)
        values::dropRef(value);
    m_context.setStepBudget(m_context.stepBudget() - pushes);
    values::ScriptValue* stored = assignIdentifier(target, value, kind, *m_frame, m_context);
    if (!stored) {
        // The node's frame, as its handler leaves it when the store is refused.
        EvalFrame* frame = takeFrame();
        if (!frame)
            return failHere();
        frame->beginInherited(*m_frame, node, 0);
        frame->setOperandC(value);
        frame->insertAfter(m_frame);
        m_frame = frame;
        m_finishedChild = nullptr;
        return failHere();
    }
    m_context.setGlobalObject(m_frame->homeObject());
    m_frame->pushOperand(stored);
    m_finishedChild = node;
    return kKeepRunning;
}

int Evaluator::descendWith(const SyntaxNode* node, const FrameFields& fields)
{
    if (!node)
        return ascend(nullptr);
    EvalFrame* child = takeFrame();
    if (!child)
        return failHere();
    child->begin(*m_frame, node, fields);
    return pushFrame(child);
}

int Evaluator::descendIntoBody(const SyntaxNode* body, objects::FunctionObject* callee)
{
    EvalFrame* child = takeFrame();
    if (!child)
        return failHere();
    child->beginInherited(*m_frame, body, 0);
    child->setCallee(callee);
    return pushFrame(child);
}

int Evaluator::pushFrame(EvalFrame* child)
{
    child->insertAfter(m_frame);
    m_frame = child;
    m_finishedChild = nullptr;
    m_context.setStepBudget(m_context.stepBudget() - 1);
    // Keep in step with nextPushSuspends.
    if (m_context.stepBudget() <= engine().workCharge) {
        // Work of built-ins beyond this budget is owed by the calls that follow.
        m_context.setStepBudget(m_context.stepBudget() - engine().workCharge);
        return JS_RESULT_BUSY;
    }
    return kKeepRunning;
}

int Evaluator::ascend(values::ScriptValue* result)
{
    EvalFrame* finished = m_frame;
    // The bottom frame's link below is the context itself.
    util::ListLink* belowLink = finished->previousLink();
    if (belowLink == &m_context) {
        // The bottom frame itself goes: the run ends with nothing left to run.
        HeldValue lost(result);
        finished->unlink();
        returnFrame(finished);
        m_frame = nullptr;
        return JS_RESULT_OTHER;
    }
    EvalFrame* below = static_cast<EvalFrame*>(belowLink);
    m_context.setGlobalObject(below->homeObject());
    if (finished->wantReference())
        below->setReferenceName(finished->referenceName());
    if (result)
        below->pushOperand(result);
    m_finishedChild = finished->node();
    finished->unlink();
    returnFrame(finished);
    m_frame = below;
    return kKeepRunning;
}

int Evaluator::ascendInPlace(const SyntaxNode* child, values::ScriptValue* result)
{
    m_context.setGlobalObject(m_frame->homeObject());
    if (result)
        m_frame->pushOperand(result);
    m_finishedChild = child;
    return kKeepRunning;
}

int Evaluator::takeChargedFrame(const SyntaxNode* node)
{
    EvalFrame* frame = takeFrame();
    if (!frame)
        return failHere();
    frame->beginInherited(*m_frame, node, 0);
    frame->insertAfter(m_frame);
    m_frame = frame;
    m_finishedChild = nullptr;
    return kKeepRunning;
}

EvalFrame* Evaluator::chargeUntakenFrame()
{
    if (engine().framePoolCount < 2)
        return nullptr;
    EvalFrame* frame = takeFrame();
    chargePushInPlace();
    return frame;
}

void Evaluator::linkUntakenFrame(EvalFrame* frame, EvalFrame* below, const SyntaxNode* node)
{
    frame->beginInherited(*below, node, 0);
    frame->insertAfter(below);
    if (m_frame == below) {
        m_frame = frame;
        m_finishedChild = nullptr;
    }
}

EvalFrame* Evaluator::linkIfFrame(UntakenIf& untaken, EvalFrame* below)
{
    EvalFrame* frame = untaken.frame;
    untaken.frame = nullptr;
    linkUntakenFrame(frame, below, untaken.node);
    frame->setOperandA(untaken.condition);
    return frame;
}

int Evaluator::takeIfFrame(const UntakenIf& untaken)
{
    const int code = takeChargedFrame(untaken.node);
    if (code == kKeepRunning)
        m_frame->setOperandA(untaken.condition);
    return code;
}

int Evaluator::reenter(const SyntaxNode* finishedChild)
{
    m_finishedChild = finishedChild;
    return kKeepRunning;
}

int Evaluator::fail(const SyntaxNode* node) { return reportRuntimeError(globalHandle(m_context), node); }

int Evaluator::endRun(values::ScriptValue* finalValue)
{
    m_context.setFinalValue(finalValue);
    if (finalValue && finalValue->isBoolean())
        return finalValue->toBoolean() ? JS_RESULT_TRUE : JS_RESULT_FALSE;
    return JS_RESULT_OTHER;
}

void Evaluator::discardTopFrame()
{
    EvalFrame* discarded = m_frame;
    m_frame = static_cast<EvalFrame*>(discarded->previousLink());
    discarded->unlink();
    returnFrame(discarded);
    m_context.setGlobalObject(m_frame->homeObject());
}

bool storeAccepted(values::ScriptValue* result)
{
    values::discardIfUnowned(result);
    return result != nullptr;
}

} // namespace zeljs::interp

// Calls are evaluated here: Call, New, the native-body marker and argument lists.
#include "interp/Handlers.h"

#include "api/Engine.h"
#include "frontend/CompiledScript.h"
#include "frontend/SyntaxNode.h"
#include "frontend/TokenCode.h"
#include "interp/CompactCalls.h"
#include "interp/Scope.h"
#include "objects/ArrayObject.h"
#include "objects/ClassObject.h"
#include "objects/FunctionObject.h"
#include "objects/HostFunctions.h"
#include "objects/NativeFunctions.h"
#include "objects/ObjectValue.h"
#include "values/NativeDispatcher.h"
#include "values/NativeIds.h"
#include "values/NumberConversion.h"
#include "values/UndefinedValue.h"

#include <cstdint>

namespace zeljs::interp {

namespace {

using frontend::SyntaxNode;
using objects::FunctionObject;
using objects::ObjectValue;
using values::NativeId;
using values::nativeIdValue;
using values::ScriptValue;

constexpr int32_t kEvalId = nativeIdValue(NativeId::Eval);
constexpr int32_t kWriteId = nativeIdValue(NativeId::DocumentWrite);
constexpr int32_t kWritelnId = nativeIdValue(NativeId::DocumentWriteln);
constexpr int32_t kArrayId = nativeIdValue(NativeId::ArrayConstructor);
constexpr int32_t kImageId = nativeIdValue(NativeId::ImageConstructor);
constexpr int32_t kFirstConstructor = nativeIdValue(NativeId::FirstConstructor);

// A window receiver (class code 0) becomes the global object of the call.
constexpr int kWindowClassCode = 0;

// The id that gives a function native behaviour (constructing, eval's scope,
// write's argument conversion, Image, Array): the id of one of the engine's
// shared native functions. Script functions answer 0, and so do event handlers
// and their copies, whose nativeId is a number the host chose.
int32_t nativeIdOf(FunctionObject* function)
{
    const int32_t id = function->nativeId();
    return id != 0 && objects::nativeFunction(id) == function ? id : 0;
}

bool underNew(const SyntaxNode* call)
{
    const SyntaxNode* parent = call->parentNode();
    return parent && parent->kind() == frontend::New;
}

ScriptValue* undefinedValue() { return engine().theUndefined; }

inline bool isWindow(ScriptValue* value)
{
    return value && value->isClassObject() &&
           static_cast<objects::ClassObject*>(value)->classCode() == kWindowClassCode;
}

// Image objects are the host's: its answer is the new image (or null).
ScriptValue* constructImage(ExecutionContext& context, ObjectValue* arguments)
{
    return objects::constructImage(context.globalObject(), arguments);
}

// The function's home object becomes the global object of everything pushed
// from frame, so that its global names resolve in the window that defined it.
void enterHome(Evaluator& evaluator, EvalFrame& frame, ObjectValue* home)
{
    frame.setHomeObject(home);
    evaluator.context().setGlobalObject(home);
}

FrameFields bodyFields(FunctionObject* function, ScriptValue* thisObject, ObjectValue* locals,
                       ObjectValue* arguments)
{
    FrameFields fields;
    fields.callee = function;
    fields.thisObject = thisObject;
    fields.locals = locals;
    fields.withObject = nullptr;
    fields.arguments = arguments;
    fields.wantReference = 0;
    return fields;
}

// The formal parameter an argument binds to: the callee's parameter at the
// argument's 1-based position in the list, or none. The position is counted
// only as far as the parameters go (checked at every doubling), so a call with
// far more arguments than parameters costs no more per argument than the
// parameter list does.
const char* parameterFor(FunctionObject* target, const SyntaxNode* argument)
{
    if (!target)
        return nullptr;
    int32_t position = 1;
    int32_t nextCheck = 2;
    int32_t checkedPosition = 0;
    const char* checked = nullptr; // the parameter at checkedPosition
    for (const SyntaxNode* earlier = argument->previousSiblingNode(); earlier;
         earlier = earlier->previousSiblingNode()) {
        ++position;
        if (position == nextCheck) {
            checked = target->parameterName(position);
            if (!checked)
                return nullptr;
            checkedPosition = position;
            nextCheck = nextCheck <= INT32_MAX / 2 ? nextCheck * 2 : INT32_MAX;
        }
    }
    return position == checkedPosition ? checked : target->parameterName(position);
}

// The call's pending argument list, taken (a spare, or a new one) and set on
// the call at its first argument. Null when memory runs out.
[[gnu::always_inline]] inline objects::ArrayObject* startPendingList(EvalFrame& call)
{
    objects::ArrayObject* list = objects::ArrayObject::takeArgumentList();
    if (list)
        call.setPendingArguments(list);
    return list;
}

// Appends an argument's value under its parameter's name (the empty name past
// the parameters) to the call's pending argument list, made on first use.
// The value is shared, numbers and booleans too: an update of the parameter
// gives it a value of its own, as it would any variable's shared number.
// False when memory runs out.
// target is the call's callee as a function (null for any other callee).
bool appendArgument(EvalFrame& call, FunctionObject* target, const SyntaxNode* argument, ScriptValue* value)
{
    auto* list = static_cast<objects::ArrayObject*>(call.pendingArguments());
    if (!list && !(list = startPendingList(call)))
        return false;
    return list->appendArgument(parameterFor(target, argument), value) != nullptr;
}

bool appendArgument(EvalFrame& call, const SyntaxNode* argument, ScriptValue* value)
{
    return appendArgument(call, functionOf(call.operandC()), argument, value);
}

// The appends of an argument loop that runs in place: the parameters are
// walked along with the arguments (parameterFor searches from the first one
// for each argument), and the list's waiting records too (appendArgument
// searches them from the first record). The same names and records as
// appendArgument's, argument by argument. The callee's tree is checked before
// each parameter is read, as parameterName checks it, since the argument
// before may have run the host.
class ArgumentAppender {
public:
    explicit ArgumentAppender(FunctionObject* target)
        : m_target(target), m_parameter(target ? target->firstParameter() : nullptr)
    {
    }

    // appendArgument for the loop's next argument; false when memory runs out.
    [[nodiscard, gnu::always_inline]] bool append(EvalFrame& call, ScriptValue* value)
    {
        const char* name = nextParameterName();
        auto* list = static_cast<objects::ArrayObject*>(call.pendingArguments());
        if (!list) {
            if (!(list = startPendingList(call)))
                return false;
            m_waiting = list->firstProperty();
        }
        return list->appendNextArgument(m_waiting, name, value) != nullptr;
    }

private:
    const char* nextParameterName()
    {
        const SyntaxNode* parameter = m_parameter;
        if (!parameter)
            return nullptr;
        if (!m_target->treeAvailable()) {
            m_parameter = nullptr;
            return nullptr;
        }
        m_parameter = m_target->nextParameter(parameter);
        return parameter->text();
    }

    FunctionObject* m_target;
    const SyntaxNode* m_parameter;
    // The list's first waiting record while the loop knows it (see appendNextArgument).
    values::PropertyRecord* m_waiting = nullptr;
};

// Fast path: the arguments of a native that reads them only by position
// (NativeDispatcher::readsArgumentsByPosition), evaluated in place, are held
// here instead of in records of the call's pending list, and handed to the
// native as they are, so that the call builds no list. Before the frame machine
// takes over anywhere (the list's frame, an argument the list does not hold
// in place, the native's body in a frame), they are appended to the pending
// list in order, as the list's handler would have appended them.
class ArgumentValues {
public:
    static constexpr int32_t kCapacity = 4;
    static constexpr bool kHoldsValues = true;

    ArgumentValues() = default;
    ~ArgumentValues()
    {
        for (int32_t index = 0; index < m_count; ++index)
            values::dropRef(m_values[index]);
    }
    ArgumentValues(const ArgumentValues&) = delete;
    ArgumentValues& operator=(const ArgumentValues&) = delete;

    // Whether the next argument may be held here.
    bool hasRoom() const { return m_enabled && m_count < kCapacity; }
    void add(const SyntaxNode* argument, ScriptValue* value)
    {
        values::retainValue(value);
        m_arguments[m_count] = argument;
        m_values[m_count] = value;
        ++m_count;
    }
    ScriptValue* const* values() const { return m_values; }
    int32_t count() const { return m_count; }
    const ArgumentValues* given() const { return this; }

    // Appends what is held to call's pending list and holds nothing more.
    // When memory runs out the list takes its frame holding the value that
    // could not be appended and fails there, as its handler would.
    [[nodiscard]] int moveToList(Evaluator& evaluator, EvalFrame& call, const SyntaxNode* list)
    {
        m_enabled = false;
        return m_count == 0 ? kKeepRunning : appendHeld(evaluator, call, list);
    }

private:
    [[nodiscard]] int appendHeld(Evaluator& evaluator, EvalFrame& call, const SyntaxNode* list);

    bool m_enabled = true;
    int32_t m_count = 0;
    // Only the first m_count entries are set.
    const SyntaxNode* m_arguments[kCapacity];
    ScriptValue* m_values[kCapacity];
};

// The call's value: an object under construction, what a Return handed back or
// a native answered (undefined when nothing), or undefined after a script body
// ran to its end.
int finishCall(Evaluator& evaluator)
{
    EvalFrame& frame = evaluator.frame();
    if (underNew(evaluator.node()))
        return evaluator.ascend(frame.thisObject());
    const int finished = evaluator.finishedChild()->kind();
    if (finished == frontend::Return || finished == frontend::NativeBody) {
        ScriptValue* value = frame.operandA();
        return evaluator.ascend(value ? value : undefinedValue());
    }
    return evaluator.ascend(undefinedValue());
}

// The work of the native body's handler for a native call: the dispatcher's
// answer to the call's callee, receiver and arguments (a list, or values held
// in place) in the current global object.
ScriptValue* dispatchNative(FunctionObject* callee, ScriptValue* thisObject, ObjectValue* arguments,
                            ExecutionContext& context, frontend::CompiledScript*& script,
                            const ArgumentValues* values = nullptr)
{
    values::NativeCall call;
    call.callee = callee;
    call.thisObject = thisObject;
    call.arguments = arguments;
    call.globalObject = context.globalObject();
    if (values && values->count() > 0) {
        call.argumentValues = values->values();
        call.argumentValueCount = values->count();
    }
    ScriptValue* result = values::NativeDispatcher::dispatch(call);
    script = call.script;
    return result;
}

// Fast path: a native other than eval (the only one that hands back code to
// run) needs nothing from its body's frame that the call's frame does not
// hold, so the body is carried out here, its push charged, and the call
// finishes as after that frame's ascent.
int runNativeInPlace(Evaluator& evaluator, FunctionObject* function, const ArgumentValues* values)
{
    evaluator.chargePushInPlace();
    // Only eval hands back code, so script stays null here.
    frontend::CompiledScript* script = nullptr;
    HeldValue result(dispatchNative(function, evaluator.frame().thisObject(), evaluator.frame().arguments(),
                                   evaluator.context(), script, values));
    const int code = evaluator.ascendInPlace(engine().nativeBody, result.get());
    return code == kKeepRunning ? finishCall(evaluator) : code;
}

// What enterFunctionOf does once everything that can fail is made: the
// receiver chosen, the pending list made the arguments, the locals and
// operands cleared, the function's home entered and its body run (or the
// call finished when it has none). constructed is the object under
// construction, or null; keepsLocals is eval's. Inline in both paths of
// enterFunctionOf, the script call's with its constants.
[[gnu::always_inline]] inline int enterBody(Evaluator& evaluator, FunctionObject* function, ObjectValue* constructed,
                                            bool keepsLocals, const ArgumentValues* values)
{
    EvalFrame& frame = evaluator.frame();
    // A bare name inside a with statement is called on the with object.
    const bool namedCallee = evaluator.node()->firstChildNode()->kind() == frontend::Identifier;
    ScriptValue* receiver = namedCallee ? frame.withObject() : frame.operandA();
    ObjectValue* home = nullptr;
    if (constructed) {
        frame.setThisObject(constructed);
    } else if (isWindow(receiver)) {
        // A window receiver is the global object of the call; `this` then
        // reaches it through the global object.
        home = static_cast<ObjectValue*>(receiver);
        frame.setThisObject(nullptr);
    } else if (receiver != frame.thisObject()) {
        frame.setThisObject(receiver);
    }
    frame.takePendingAsArguments();
    if (!keepsLocals && frame.locals())
        frame.setLocals(nullptr);
    frame.clearOperands();
    if (function->homeObject())
        home = function->homeObject();
    if (home)
        enterHome(evaluator, frame, home);

    SyntaxNode* body = function->body();
    if (!body)
        return evaluator.ascend(constructed ? frame.thisObject() : nullptr);
    if (body == engine().nativeBody && function->nativeId() != kEvalId && evaluator.nextPushInPlace())
        return runNativeInPlace(evaluator, function, values);
    if (!constructed && startsCompactCall(evaluator, frame, function))
        return runCompactCall(evaluator, function, body);
    if (!frame.withObject())
        return evaluator.descendIntoBody(body, function);
    return evaluator.descendWith(body, bodyFields(function, frame.thisObject(), frame.locals(), frame.arguments()));
}

// The argument list completed: choose the receiver, build the object under
// construction, switch to the function's home and run its body. Everything
// that can fail is made before the frame changes. values, when it holds
// arguments, goes to a native whose body the caller saw would run in place
// (collectInPlace moves them to the list otherwise).
// function is the call's callee as a function (null for any other callee).
int enterFunctionOf(Evaluator& evaluator, FunctionObject* function, const ArgumentValues* values)
{
    EvalFrame& frame = evaluator.frame();
    const SyntaxNode* node = evaluator.node();
    if (!function)
        return evaluator.failHere();
    const int32_t id = nativeIdOf(function);
    const bool constructing = id >= kFirstConstructor || underNew(node);
    ObjectValue* arguments = frame.pendingArguments();
    if (arguments)
        static_cast<objects::ArrayObject*>(arguments)->completeArgumentList();
    // Fast path: the commonest call, a script function's (or a handler's)
    // without new, has nothing to make.
    if (!constructing && id == 0)
        return enterBody(evaluator, function, nullptr, false, nullptr);

    if (constructing && id == kImageId)
        return evaluator.ascend(constructImage(evaluator.context(), arguments));
    if (constructing && id == kArrayId) {
        ScriptValue* array = objects::ArrayObject::createFromArguments(arguments);
        return array ? evaluator.ascend(array) : evaluator.failHere();
    }

    ObjectValue* constructed = nullptr;
    if (constructing) {
        constructed = new (std::nothrow) ObjectValue(function, arguments);
        if (!constructed)
            return evaluator.failHere();
    }
    // eval runs in its caller's locals, which this frame inherited; inside a
    // call they are made now if the call has none yet, so that what the code
    // declares stays the caller's. Any other call starts without locals: its
    // first declaration makes them (declareLocal).
    const bool keepsLocals = id == kEvalId;
    if (keepsLocals && !frame.locals() && declaresLocals(frame) && !makeCallLocals(frame)) {
        values::discardIfUnowned(constructed);
        return evaluator.failHere();
    }
    return enterBody(evaluator, function, constructed, keepsLocals, values);
}

int enterFunction(Evaluator& evaluator, const ArgumentValues* values = nullptr)
{
    return enterFunctionOf(evaluator, functionOf(evaluator.frame().operandC()), values);
}

// Whether the argument list evaluates an argument in place: a name, a
// number or a string, which the leaf fast path would evaluate without a frame.
bool isLeafArgument(const SyntaxNode* argument)
{
    const int kind = argument->kind();
    return (kind == frontend::Identifier && argument->text()) || frontend::isNumberKind(kind) ||
           kind == frontend::String;
}

// An argument evaluated in place could not be appended to the call's pending
// list: the list takes its frame and fails holding the value, as its handler does.
int failAppend(Evaluator& evaluator, const SyntaxNode* list, ScriptValue* value)
{
    const int code = evaluator.takeChargedFrame(list);
    if (code != kKeepRunning)
        return code;
    evaluator.frame().setOperandA(value);
    return evaluator.failHere();
}

int ArgumentValues::appendHeld(Evaluator& evaluator, EvalFrame& call, const SyntaxNode* list)
{
    int code = kKeepRunning;
    for (int32_t index = 0; index < m_count; ++index) {
        if (code == kKeepRunning && !appendArgument(call, m_arguments[index], m_values[index]))
            code = failAppend(evaluator, list, m_values[index]);
        values::dropRef(m_values[index]);
    }
    m_count = 0;
    return code;
}

// collectArguments for a callee whose arguments are appended as they come:
// ArgumentValues' steps with nothing held.
struct NoArgumentValues {
    static constexpr bool kHoldsValues = false;
    static constexpr bool hasRoom() { return false; }
    static void add(const SyntaxNode*, ScriptValue*) {}
    static constexpr int32_t count() { return 0; }
    static constexpr const ArgumentValues* given() { return nullptr; }
    static int moveToList(Evaluator&, EvalFrame&, const SyntaxNode*) { return kKeepRunning; }
};

// The argument list's frame, taken once its arguments cannot all be
// evaluated in place: its push was already charged, and the arguments before
// the current one are already in the call's pending list, or held, and then
// go there first.
template <typename Held>
int takeListFrame(Evaluator& evaluator, const SyntaxNode* list, Held& held)
{
    const int code = held.moveToList(evaluator, evaluator.frame(), list);
    return code == kKeepRunning ? evaluator.takeChargedFrame(list) : code;
}

// The loop of collectArguments, the list's push charged, from its first
// argument on. Held is ArgumentValues for a native that reads its arguments
// by position, NoArgumentValues for any other callee. target is the callee as
// a function, which the call's frame holds while the loop runs in place.
template <typename Held>
int collectInPlace(Evaluator& evaluator, FunctionObject* target, const SyntaxNode* list, const SyntaxNode* first)
{
    EvalFrame& call = evaluator.frame();
    ExecutionContext& context = evaluator.context();
    Held held;
    // A native's arguments bind to no parameter (and those held are not
    // appended as they come), so only a script callee's parameters are walked.
    ArgumentAppender appender(Held::kHoldsValues ? nullptr : target);
    for (const SyntaxNode* argument = first; argument; argument = argument->nextSiblingNode()) {
        const bool leaf = isLeafArgument(argument);
        if ((!leaf && !isOperatorInPlace(argument->kind())) || !evaluator.nextPushInPlace()) {
            const int code = takeListFrame(evaluator, list, held);
            return code == kKeepRunning ? evaluator.descend(argument, 0) : code;
        }
        ScriptValue* value = nullptr;
        if (!leaf) {
            // The operators may take the list's frame, so the list holds every earlier argument first.
            int code = held.moveToList(evaluator, call, list);
            if (code != kKeepRunning)
                return code;
            // The operators charge their own pushes and hand over a counted value.
            code = evaluator.evaluateArgumentInPlace(list, argument, value);
            if (code == kNotInPlace) {
                code = takeListFrame(evaluator, list, held);
                return code == kKeepRunning ? evaluator.descend(argument, 0) : code;
            }
            if (code != kKeepRunning || !value)
                return code;
            code = appender.append(call, value) ? kKeepRunning : failAppend(evaluator, list, value);
            values::dropRef(value);
            if (code != kKeepRunning)
                return code;
            continue;
        }
        if (argument->kind() == frontend::Identifier) {
            value = lookupIdentifier(argument, call, context);
        } else if (!literalValue(argument, call, context, value)) {
            // The literal fails on its own frame above the list's.
            int code = takeListFrame(evaluator, list, held);
            if (code == kKeepRunning) {
                FrameFields fields = evaluator.inheritedFields();
                code = evaluator.descendWith(argument, fields);
            }
            return code == kKeepRunning ? evaluator.failHere() : code;
        }
        HeldValue result(value);
        evaluator.chargePushInPlace();
        context.setGlobalObject(call.homeObject());
        if (held.hasRoom()) {
            held.add(argument, value);
            continue;
        }
        const int code = held.moveToList(evaluator, call, list);
        if (code != kKeepRunning)
            return code;
        if (!appender.append(call, value))
            return failAppend(evaluator, list, value);
    }
    // The native's body takes its frame when its push would suspend the run.
    if (held.count() > 0 && !evaluator.nextPushInPlace()) {
        const int code = held.moveToList(evaluator, call, list);
        if (code != kKeepRunning)
            return code;
    }
    const int code = evaluator.ascendInPlace(list, nullptr);
    return code == kKeepRunning ? enterFunctionOf(evaluator, target, held.given()) : code;
}

// The callee is known: the argument list's turn. Fast path: arguments that are
// names and literals are evaluated here, each push charged as the list's frame
// and each leaf's would be, and appended to the call's pending list as that
// frame's handler would (or held for a native, ArgumentValues); operators over
// names and literals are evaluated in place too, the list taking its frame
// below theirs if they need frames after all; the function is then entered as
// after the list's ascent. At the first argument that needs more (a frame of
// its own, a push that would suspend the run, a value that cannot be made or
// stored) the list takes its frame, holding what its handler would hold, and
// the frame machine goes on from there. write and writeln convert their
// arguments, which needs the list's frame.
int collectArguments(Evaluator& evaluator, const SyntaxNode* list)
{
    EvalFrame& call = evaluator.frame();
    FunctionObject* target = functionOf(call.operandC());
    const int32_t id = target ? nativeIdOf(target) : 0;
    if (id == kWriteId || id == kWritelnId || !evaluator.nextPushInPlace() || engine().framePoolCount < 1)
        return evaluator.descend(list, 0);
    evaluator.chargePushInPlace();
    const SyntaxNode* first = list->firstChildNode();
    if (id != 0 && first && values::NativeDispatcher::readsArgumentsByPosition(id))
        return collectInPlace<ArgumentValues>(evaluator, target, list, first);
    return collectInPlace<NoArgumentValues>(evaluator, target, list, first);
}

// A member callee completed in reference mode: operandA holds its object, and
// referenceName its name or operandB its key. The member's value is the callee.
int calleeCompleted(Evaluator& evaluator)
{
    EvalFrame& frame = evaluator.frame();
    const SyntaxNode* node = evaluator.node();
    const SyntaxNode* callee = node->firstChildNode();
    const SyntaxNode* argumentList = callee->nextSiblingNode();
    ScriptValue* base = frame.operandA();
    if (!base)
        return evaluator.fail(callee);

    // Member access wraps a primitive before the call sees it; a computed key
    // leaves it bare, and it is wrapped here the same way.
    if (base->isString() || base->isNumber() || base->isBoolean()) {
        ObjectValue* wrapper = makePrimitiveWrapper(evaluator, base);
        if (!wrapper)
            return evaluator.failHere();
        frame.setOperandA(wrapper);
        base = wrapper;
    }

    const SyntaxNode* name = frame.referenceName();
    ScriptValue* key = frame.operandB();
    ScriptValue* member = nullptr;
    if (ObjectValue* object = asObject(base)) {
        if (name)
            member = object->getNamedProperty(name->text(), identifierNameId(name));
        else if (key)
            member = object->getPropertyByKey(key);
        else
            return evaluator.failHere();
    } else if (base->isFunction() && !name && key && key->isNumber() && frame.arguments()) {
        // As when it is read: a function indexed by a number inside a call is
        // the call's argument at that position.
        const int64_t position = static_cast<int64_t>(values::truncateToInt32(key->toNumber())) + 1;
        member = frame.arguments()->propertyValueAt(position > INT32_MAX ? INT32_MAX : static_cast<int32_t>(position));
    } else {
        return evaluator.failHere();
    }
    frame.setOperandC(member);
    if (!argumentList)
        return evaluator.failHere();
    return collectArguments(evaluator, argumentList);
}

// An object argument of write or writeln whose toString is a script function:
// that function runs on it, and what it returns is passed instead. The
// function is held in operandC while it runs. Answers kKeepRunning with
// handled false when there is nothing to convert.
int startConversion(Evaluator& evaluator, const SyntaxNode* argument, bool& handled)
{
    EvalFrame& frame = evaluator.frame();
    ScriptValue* value = frame.operandA();
    handled = false;
    HeldValue method(static_cast<ObjectValue*>(value)->getProperty("toString"));
    if (!method || !method->isFunction())
        return kKeepRunning;
    FunctionObject* function = method->asFunction();
    SyntaxNode* body = function->nativeId() == 0 ? function->body() : nullptr;
    if (!body)
        return kKeepRunning;
    handled = true;
    frame.setOperandC(method.get());
    frame.setSavedArgument(argument);
    const int code = evaluator.descendWith(body, bodyFields(function, value, nullptr, nullptr));
    // The method runs against its own window; this frame keeps the caller's,
    // which comes back when the method's body is popped.
    EvalFrame& top = evaluator.frame();
    if (&top != &frame && function->homeObject())
        enterHome(evaluator, top, function->homeObject());
    return code;
}

// Whether callee is a member of a name written with ".", both written as
// names (Math.floor, d.getDate): the callees taken in place.
bool isMemberOfName(const SyntaxNode* callee)
{
    const SyntaxNode* base = callee->firstChildNode();
    const SyntaxNode* member = base ? base->nextSiblingNode() : nullptr;
    return callee->kind() == frontend::Member && base && base->kind() == frontend::Identifier && base->text() &&
           member && member->kind() == frontend::Identifier && member->text();
}

// The object a member callee's base hands the call: an object base itself, a
// function's member (Math.floor) the holder its steps would choose (or the
// function when none has it); null when the member's frame must go on (a
// missing value, a primitive to wrap, a function's member its steps answer).
ScriptValue* calleeTarget(const EvalFrame& frame, ScriptValue* value, const SyntaxNode* member)
{
    if (value && !value->isObject())
        return value->isFunction() ? functionMemberTarget(frame, value->asFunction(), member) : nullptr;
    return value;
}

// A member callee of a name whose base was looked up to value, both pushes
// charged, and that has no target: the member's frame is taken over the call's
// holding the value, as after the base's ascent, and the member's next step
// is taken at once, and the call's once the member has ascended.
int resumeCalleeAfterBase(Evaluator& evaluator, const SyntaxNode* callee, ScriptValue* value)
{
    EvalFrame& call = evaluator.frame();
    const int code = evaluator.takeChargedFrame(callee);
    if (code != kKeepRunning)
        return code;
    EvalFrame& frame = evaluator.frame();
    frame.setWantReference(1);
    if (value)
        frame.pushOperand(value);
    static_cast<void>(evaluator.reenter(callee->firstChildNode()));
    const int memberCode = evaluateMemberAccess(evaluator);
    if (memberCode == kKeepRunning && &evaluator.frame() == &call && evaluator.finishedChild() == callee)
        return calleeCompleted(evaluator);
    return memberCode;
}

// The member callee ascends to the call's frame, the current one, with its
// target and name as its frame would in reference mode.
void calleeAscends(Evaluator& evaluator, const SyntaxNode* callee, ScriptValue* target)
{
    EvalFrame& call = evaluator.frame();
    call.pushOperand(target);
    call.setReferenceName(callee->firstChildNode()->nextSiblingNode());
    static_cast<void>(evaluator.ascendInPlace(callee, nullptr));
}

// Fast path for a callee that is a member of a name (Math.floor, o.m): the
// member's frame in reference mode and its base's push are charged, the base
// is looked up as the leaf fast path would, and an object base is handed to
// the call with the member's name as that frame's ascent would (the member
// itself is read once, by calleeCompleted, as without this path). Any other
// base (a missing value, a primitive to wrap, a function) goes on in the
// member's frame, taken holding the base as after its ascent, and the steps
// that follow are taken at once, as the dispatcher would take them. Answers
// kNotInPlace, having done nothing, when the callee is not such a member, the
// fast paths are off, the two pushes would reach the end of the budget or no
// spare frame is ready.
int evaluateCalleeInPlace(Evaluator& evaluator, const SyntaxNode* callee)
{
    const SyntaxNode* base = callee->firstChildNode();
    const SyntaxNode* member = base ? base->nextSiblingNode() : nullptr;
    if (callee->kind() != frontend::Member || !base || base->kind() != frontend::Identifier || !base->text() || !member ||
        member->kind() != frontend::Identifier || !member->text() || engine().framePoolCount < 1 ||
        !evaluator.nextPushInPlace())
        return kNotInPlace;
    evaluator.chargePushInPlace();
    if (!evaluator.nextPushInPlace()) {
        // The base's push takes its frame over the member's.
        const int code = evaluator.takeChargedFrame(callee);
        if (code != kKeepRunning)
            return code;
        evaluator.frame().setWantReference(1);
        return kKeepRunning;
    }
    EvalFrame& call = evaluator.frame();
    HeldValue value(lookupIdentifier(base, call, evaluator.context()));
    evaluator.chargePushInPlace();
    evaluator.context().setGlobalObject(call.homeObject());
    ScriptValue* target = calleeTarget(call, value.get(), member);
    if (!target)
        return resumeCalleeAfterBase(evaluator, callee, value.get());
    calleeAscends(evaluator, callee, target);
    return calleeCompleted(evaluator);
}

// How deep calls evaluated in place may sit in each other's arguments
// (Math.floor(Math.sqrt(x)) is two); deeper ones take their frames.
constexpr int32_t kMaxNativeCallNesting = 3;
// The frames a call evaluated in place may owe at most besides those of the
// operators under way: per nesting level its own and its list's, then one
// for the member, argument or body it stopped at.
constexpr int32_t kNativeCallFrames = 2 * kMaxNativeCallNesting + 1;

// One call of a native evaluated in place (evaluateNativeCallInPlace): what
// its frames would hold so far, and the frames it owes, which it takes when
// the frame machine must go on from inside it.
class InPlaceCall final : public PendingFrames {
public:
    InPlaceCall(Evaluator& evaluator, const SyntaxNode* node, PendingFrames& below)
        : m_evaluator(evaluator), m_node(node), m_callee(node->firstChildNode()),
          m_list(m_callee ? m_callee->nextSiblingNode() : nullptr), m_below(below)
    {
    }
    ~InPlaceCall() { values::dropRef(m_wrapper); }
    InPlaceCall(const InPlaceCall&) = delete;
    InPlaceCall& operator=(const InPlaceCall&) = delete;

    // Work that goes on in frames from the call's first step after its callee
    // completed: the frames below, then the call's, holding the callee's target
    // and name as after the callee's ascent.
    [[nodiscard]] int takeCallFrame(ScriptValue* target)
    {
        int code = m_below.take();
        if (code == kKeepRunning)
            code = m_evaluator.takeChargedFrame(m_node);
        if (code == kKeepRunning)
            calleeAscends(m_evaluator, m_callee, target);
        return code;
    }
    // As takeCallFrame, the callee's value (the native) in operandC and the
    // arguments held so far appended to the pending list.
    [[nodiscard]] int takeCallFrameWithArguments()
    {
        const int code = takeCallFrame(m_target);
        if (code != kKeepRunning)
            return code;
        EvalFrame& call = m_evaluator.frame();
        call.setOperandC(m_function);
        return m_arguments.moveToList(m_evaluator, call, m_list);
    }
    // The frames owed while an argument is under way: the call's, as
    // takeCallFrameWithArguments leaves it, and the list's over it, its push charged.
    [[nodiscard]] int take() override
    {
        const int code = takeCallFrameWithArguments();
        return code == kKeepRunning ? m_evaluator.takeChargedFrame(m_list) : code;
    }

    [[nodiscard]] int evaluate(int32_t nesting, ScriptValue*& value);

private:
    [[nodiscard]] int takeTargetOf(ScriptValue* base);
    [[nodiscard]] int evaluateArgument(const SyntaxNode* argument, int32_t nesting, bool& held);
    [[nodiscard]] int runNative(ScriptValue*& value);

    Evaluator& m_evaluator;
    const SyntaxNode* m_node;
    const SyntaxNode* m_callee;
    const SyntaxNode* m_list;
    PendingFrames& m_below;
    // Borrowed from the values evaluate holds while the call is under way,
    // or the wrapper of a primitive base, counted.
    ScriptValue* m_target = nullptr;
    ScriptValue* m_wrapper = nullptr;
    FunctionObject* m_function = nullptr;
    ArgumentValues m_arguments;
};

// Whether every argument of list is a name, a number, a string or a call, and
// there are no more of them than ArgumentValues holds.
bool takesArgumentsInPlace(const SyntaxNode* list)
{
    int32_t count = 0;
    for (const SyntaxNode* argument = list->firstChildNode(); argument; argument = argument->nextSiblingNode()) {
        if (++count > ArgumentValues::kCapacity ||
            !(isLeafArgument(argument) || argument->kind() == frontend::Call))
            return false;
    }
    return true;
}

// One argument, its push not yet charged: a leaf as collectInPlace evaluates
// it, or a call evaluated in place in turn, its value held (held true). At
// anything else the frame machine goes on with the argument in its own frame
// above the list's, as collectInPlace leaves it.
int InPlaceCall::evaluateArgument(const SyntaxNode* argument, int32_t nesting, bool& held)
{
    held = false;
    if (!m_evaluator.nextPushInPlace()) {
        const int code = take();
        return code == kKeepRunning ? m_evaluator.descend(argument, 0) : code;
    }
    ScriptValue* value = nullptr;
    if (argument->kind() == frontend::Call) {
        int code = kNotInPlace;
        if (nesting < kMaxNativeCallNesting)
            code = InPlaceCall(m_evaluator, argument, *this).evaluate(nesting + 1, value);
        if (code == kNotInPlace) {
            code = take();
            return code == kKeepRunning ? m_evaluator.descend(argument, 0) : code;
        }
        if (code == kKeepRunning && value) {
            m_arguments.add(argument, value);
            values::dropRef(value);
            held = true;
        }
        return code;
    }
    EvalFrame& frame = m_evaluator.frame();
    ExecutionContext& context = m_evaluator.context();
    if (argument->kind() == frontend::Identifier) {
        value = lookupIdentifier(argument, frame, context);
    } else if (!literalValue(argument, frame, context, value)) {
        // The literal fails on its own frame above the list's.
        int code = take();
        if (code == kKeepRunning)
            code = m_evaluator.descendWith(argument, m_evaluator.inheritedFields());
        return code == kKeepRunning ? m_evaluator.failHere() : code;
    }
    HeldValue lookedUp(value);
    m_evaluator.chargePushInPlace();
    context.setGlobalObject(frame.homeObject());
    m_arguments.add(argument, value);
    held = true;
    return kKeepRunning;
}

// A base that gives no target as it is: a string, number or boolean is
// wrapped as the member's steps wrap it, and the wrapper is the target. Any
// other base (a missing value, a function's member its steps answer) goes on
// in the member's frame, taken over the call's holding the base, as does a
// wrapper that cannot be made, failing there.
int InPlaceCall::takeTargetOf(ScriptValue* base)
{
    const bool primitive = base->isString() || base->isNumber() || base->isBoolean();
    if (primitive) {
        m_wrapper = makePrimitiveWrapper(m_evaluator, base);
        values::retainValue(m_wrapper);
        m_target = m_wrapper;
        if (m_target)
            return kKeepRunning;
    }
    int code = m_below.take();
    if (code == kKeepRunning)
        code = m_evaluator.takeChargedFrame(m_node);
    if (code != kKeepRunning || !primitive)
        return code == kKeepRunning ? resumeCalleeAfterBase(m_evaluator, m_callee, base) : code;
    code = m_evaluator.takeChargedFrame(m_callee);
    if (code != kKeepRunning)
        return code;
    m_evaluator.frame().setWantReference(1);
    m_evaluator.frame().pushOperand(base);
    return m_evaluator.failHere();
}

// The native's body, its push charged, run as enterFunction and
// runNativeInPlace would run it from the call's frame: the receiver is the
// target (a window target is the global object instead), the values are the
// held arguments, and the call's value is handed over as its frame's ascent
// would hand it (counted).
int InPlaceCall::runNative(ScriptValue*& value)
{
    ExecutionContext& context = m_evaluator.context();
    FunctionObject* function = m_function;
    ScriptValue* receiver = m_target;
    ObjectValue* home = nullptr;
    if (isWindow(receiver)) {
        home = static_cast<ObjectValue*>(receiver);
        receiver = nullptr;
    }
    if (function->homeObject())
        home = function->homeObject();
    if (home)
        context.setGlobalObject(home);
    m_evaluator.chargePushInPlace();
    // Only eval hands back code, and it reads its arguments from a list.
    frontend::CompiledScript* script = nullptr;
    HeldValue result(dispatchNative(function, receiver, nullptr, context, script, &m_arguments));
    value = result ? result.get() : undefinedValue();
    values::retainValue(value);
    context.setGlobalObject(m_evaluator.frame().homeObject());
    return kKeepRunning;
}

// The call's steps as the frame machine with its fast paths takes them,
// every push charged as it would be made: the callee (a member of a name) and
// its base, the lookup of the base and the read of the member, the argument
// list and each argument, the native's body. Answers kNotInPlace, having done
// nothing, unless the callee is a member of a name, the arguments are names,
// literals and calls, no more than ArgumentValues holds, and the first three
// pushes leave budget. Once the base is looked up (and a primitive wrapped),
// whatever the frame machine would do but go on (a base without a target, a
// member that is not such a native, a push that would suspend the run, an
// argument that needs more, a value that cannot be made) takes the frames
// owed, holding what they would hold, and the frame machine goes on from there.
int InPlaceCall::evaluate(int32_t nesting, ScriptValue*& value)
{
    value = nullptr;
    Engine& state = engine();
    ExecutionContext& context = m_evaluator.context();
    if (!m_list || !isMemberOfName(m_callee) || context.stepBudget() - 3 <= state.workCharge ||
        !takesArgumentsInPlace(m_list) || !reserveSpareFrames(kMaxPendingOperators + 2 + kNativeCallFrames))
        return kNotInPlace;
    // The call's push, its callee's and the base's.
    context.setStepBudget(context.stepBudget() - 3);
    EvalFrame& frame = m_evaluator.frame();
    const SyntaxNode* baseNode = m_callee->firstChildNode();
    const SyntaxNode* memberNode = baseNode->nextSiblingNode();
    HeldValue base(lookupIdentifier(baseNode, frame, context));
    context.setGlobalObject(frame.homeObject());
    m_target = calleeTarget(frame, base.get(), memberNode);
    if (!m_target) {
        const int code = takeTargetOf(base.get());
        if (code != kKeepRunning || !m_target)
            return code;
    }
    ObjectValue* object = asObject(m_target);
    HeldValue member(object ? object->getNamedProperty(memberNode->text(), identifierNameId(memberNode)) : nullptr);
    FunctionObject* function = functionOf(member.get());
    const int32_t id = function ? nativeIdOf(function) : 0;
    if (!object || id == 0 || !values::NativeDispatcher::readsArgumentsByPosition(id) ||
        !m_evaluator.nextPushInPlace()) {
        // A callee that is no such native, or a list whose push would suspend
        // the run: the call's frame goes on from its callee's completion
        // (calleeCompleted reads the member of anything but an object).
        const int code = takeCallFrame(m_target);
        if (code != kKeepRunning)
            return code;
        if (!object)
            return calleeCompleted(m_evaluator);
        m_evaluator.frame().setOperandC(member.get());
        return collectArguments(m_evaluator, m_list);
    }
    m_function = function;
    m_evaluator.chargePushInPlace(); // the argument list's
    for (const SyntaxNode* argument = m_list->firstChildNode(); argument; argument = argument->nextSiblingNode()) {
        bool held = false;
        const int code = evaluateArgument(argument, nesting, held);
        if (!held)
            return code;
    }
    context.setGlobalObject(frame.homeObject()); // the list's ascent
    if (!m_evaluator.nextPushInPlace()) {
        // The body's push would suspend the run: the list has completed.
        const int code = takeCallFrameWithArguments();
        if (code != kKeepRunning)
            return code;
        static_cast<void>(m_evaluator.ascendInPlace(m_list, nullptr));
        return enterFunction(m_evaluator);
    }
    return runNative(value);
}

} // namespace

int evaluateNativeCallInPlace(Evaluator& evaluator, const SyntaxNode* call, PendingFrames& below, ScriptValue*& value)
{
    return InPlaceCall(evaluator, call, below).evaluate(1, value);
}

// call -> expr "(" list ")"
// The callee is found first (a bare name is looked up, a member is evaluated
// as a reference so that its object becomes the receiver), then the arguments
// are collected, then the function's body runs in a frame of its own. A Return
// in the body stops at this frame.
int evaluateCall(Evaluator& evaluator)
{
    EvalFrame& frame = evaluator.frame();
    const SyntaxNode* node = evaluator.node();
    const SyntaxNode* callee = node->firstChildNode();
    const SyntaxNode* argumentList = callee ? callee->nextSiblingNode() : nullptr;
    if (evaluator.isFresh()) {
        if (!callee)
            return evaluator.failHere();
        if (callee->kind() != frontend::Identifier) {
            const int code = evaluateCalleeInPlace(evaluator, callee);
            return code != kNotInPlace ? code : evaluator.descend(callee, 1);
        }
        if (!callee->text())
            return evaluator.failHere();
        // An undeclared name reads as null, which cannot be called.
        frame.setOperandC(lookupIdentifier(callee, frame, evaluator.context()));
        if (!argumentList)
            return evaluator.failHere();
        return collectArguments(evaluator, argumentList);
    }
    const SyntaxNode* finished = evaluator.finishedChild();
    if (finished == callee)
        return calleeCompleted(evaluator);
    if (finished == argumentList)
        return enterFunction(evaluator);
    // The body completed, or a Return in it stopped here.
    return finishCall(evaluator);
}

int collectCallArguments(Evaluator& evaluator, const SyntaxNode* list) { return collectArguments(evaluator, list); }

int finishReturnedCall(Evaluator& evaluator, ScriptValue* value)
{
    if (underNew(evaluator.node()))
        return evaluator.ascend(evaluator.frame().thisObject());
    return evaluator.ascend(value ? value : undefinedValue());
}

// new -> "new" name | "new" call
// A bare name is the global object's function of that name, constructed
// without arguments; a call constructs through the call. Anything else (a
// dotted name without parentheses) is a run-time error.
int evaluateNew(Evaluator& evaluator)
{
    EvalFrame& frame = evaluator.frame();
    const SyntaxNode* child = evaluator.node()->firstChildNode();
    if (!child)
        return evaluator.failHere();
    if (!evaluator.isFresh()) {
        if (child->kind() == frontend::Identifier)
            return evaluator.ascend(frame.thisObject());
        // The object the call constructed. A host that made no image gives no
        // value: the `this` this frame inherited is not a constructed object.
        return evaluator.ascend(frame.operandA());
    }
    if (child->kind() == frontend::Call)
        return evaluator.descend(child, 0);
    if (child->kind() != frontend::Identifier || !child->text())
        return evaluator.failHere();

    // Only the global object is asked: a local of the same name is not used.
    ExecutionContext& context = evaluator.context();
    ObjectValue* global = context.globalObject();
    HeldValue found(global ? global->getProperty(child->text()) : nullptr);
    if (!found || !found->isFunction())
        return evaluator.failHere();
    FunctionObject* function = found->asFunction();
    const int32_t id = nativeIdOf(function);
    if (id == kImageId)
        return evaluator.ascend(constructImage(context, nullptr));
    if (id == kArrayId) {
        ScriptValue* array = objects::ArrayObject::createFromArguments(nullptr);
        return array ? evaluator.ascend(array) : evaluator.failHere();
    }

    ObjectValue* constructed = new (std::nothrow) ObjectValue(function, nullptr);
    if (!constructed)
        return evaluator.failHere();
    SyntaxNode* body = function->body();
    if (!body)
        return evaluator.ascend(constructed);
    frame.setOperandC(function);
    frame.setThisObject(constructed);
    frame.setLocals(nullptr);
    if (function->homeObject())
        enterHome(evaluator, frame, function->homeObject());
    return evaluator.descendWith(body, bodyFields(function, constructed, nullptr, nullptr));
}

// The body of a native function: the dispatcher carries the call out. Code it
// compiled (eval's) then runs in the caller's scope, and its last statement's
// value is the call's; a Return in it goes on to the eval call itself.
int evaluateNativeBody(Evaluator& evaluator)
{
    EvalFrame& frame = evaluator.frame();
    if (!evaluator.isFresh())
        return evaluator.ascend(frame.operandA());

    frontend::CompiledScript* script = nullptr;
    HeldValue result(dispatchNative(frame.callee(), frame.thisObject(), frame.arguments(), evaluator.context(), script));
    if (!script)
        return evaluator.ascend(result.get());

    frame.setOwnedScript(script);
    if (!script->root)
        return evaluator.ascend(result.get());
    // The code sees the arguments of the function that called eval, when it has any.
    EvalFrame* callFrame = frame.below();
    EvalFrame* caller = callFrame ? callFrame->below() : nullptr;
    if (caller && caller->arguments())
        frame.setArguments(caller->arguments());
    return evaluator.descendWith(script->root,
                                 bodyFields(frame.callee(), frame.thisObject(), frame.locals(), frame.arguments()));
}

// The argument list of a call: each argument's value is appended, named by the
// callee's parameter at its position, to the call's pending arguments. The
// list itself ascends with no value.
int evaluateArgumentList(Evaluator& evaluator)
{
    EvalFrame& frame = evaluator.frame();
    EvalFrame* call = frame.below();
    const SyntaxNode* node = evaluator.node();
    if (!call)
        return evaluator.failHere();
    if (evaluator.isFresh()) {
        FunctionObject* target = functionOf(call->operandC());
        const int32_t id = target ? nativeIdOf(target) : 0;
        frame.setConvertObjectArguments(id == kWriteId || id == kWritelnId);
        const SyntaxNode* first = node->firstChildNode();
        return first ? evaluator.descend(first, 0) : evaluator.ascend(nullptr);
    }

    const SyntaxNode* argument = frame.savedArgument();
    if (argument) {
        // The object's toString completed: its returned value (undefined after
        // a bare return) replaces the object, which stays when it did not return.
        frame.setSavedArgument(nullptr);
        frame.setOperandC(nullptr);
        if (!frame.operandA())
            frame.setOperandA(undefinedValue());
    } else {
        argument = evaluator.finishedChild();
        ScriptValue* value = frame.operandA();
        if (!value)
            return evaluator.failHere();
        if (frame.convertObjectArguments() && value->isObject()) {
            bool converting = false;
            const int code = startConversion(evaluator, argument, converting);
            if (converting || code != kKeepRunning)
                return code;
        }
    }
    if (!appendArgument(*call, argument, frame.operandA()))
        return evaluator.failHere();
    const SyntaxNode* next = argument->nextSiblingNode();
    if (!next)
        return evaluator.ascend(nullptr);
    frame.clearOperands();
    return evaluator.descend(next, 0);
}

} // namespace zeljs::interp

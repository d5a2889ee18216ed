// Member access: "." and bracketed reads, their reference mode, and the primitive wrappers.
#include "interp/Handlers.h"

#include "api/Engine.h"
#include "frontend/SyntaxNode.h"
#include "frontend/TokenCode.h"
#include "interp/ExecutionContext.h"
#include "interp/MemberInPlace.h"
#include "interp/Scope.h"
#include "objects/ClassObject.h"
#include "objects/FunctionObject.h"
#include "objects/ObjectValue.h"
#include "objects/RadioGroup.h"
#include "values/NameIds.h"
#include "values/PredefinedNameTable.h"
#include "values/NullValue.h"
#include "values/NumberConversion.h"
#include "values/StringValue.h"

#include <cstdint>
#include <cstring>

namespace zeljs::interp {

namespace {

using frontend::SyntaxNode;
using objects::FunctionObject;
using objects::ObjectValue;
using values::ScriptValue;

constexpr bool isPredefinedText(const char* text)
{
    for (const char* name : values::kPredefinedNames) {
        if (objects::sameName(name, text))
            return true;
    }
    return false;
}

// A function's members "prototype" and "arguments" are looked for only among
// names that are not predefined.
static_assert(!isPredefinedText("prototype") && !isPredefinedText("arguments"));

// A key written in the source (a name, a string or a number literal) is used
// as written, without evaluating anything.
bool isDirectKey(const SyntaxNode* member)
{
    const int kind = member->kind();
    return kind == frontend::Identifier || kind == frontend::String || frontend::isNumberKind(kind);
}

// The number of argument records of the running call (0 outside calls).
int32_t argumentCount(const EvalFrame& frame)
{
    ObjectValue* arguments = frame.arguments();
    if (!arguments)
        return 0;
    int32_t count = 0;
    for (values::PropertyRecord* record = arguments->firstProperty(); record;
         record = ObjectValue::nextProperty(record))
        ++count;
    return count;
}

// A member read on a function (outside its own body): its own properties
// first, then its prototype. The holder is where the member was found, or the
// own-properties object (possibly null) when it was found nowhere.
struct FunctionSearch {
    ObjectValue* holder = nullptr;
    ScriptValue* found = nullptr;
};

template <typename Lookup>
FunctionSearch searchFunction(FunctionObject* function, ObjectValue* prototype, Lookup lookup)
{
    ObjectValue* own = function->ownProperties();
    FunctionSearch search;
    search.holder = own ? own : prototype;
    while (search.holder) {
        search.found = lookup(search.holder);
        if (search.found)
            break;
        if (search.holder == prototype) {
            search.holder = own;
            break;
        }
        search.holder = prototype;
    }
    return search;
}

// Whether holder has the named member, for a search that only chooses the
// holder. A holder that can tell without making the value (own records,
// Math.floor) is asked only that; any other is looked up as a read would, so
// a host class sees the same lookups, and a value made for the purpose
// (Math.PI is a new number on every read) goes.
bool holdsMember(ObjectValue* holder, const char* text, int nameId)
{
    const ObjectValue::Presence presence = holder->namedPropertyPresence(text, nameId);
    if (presence != ObjectValue::Presence::Unknown)
        return presence == ObjectValue::Presence::Present;
    ScriptValue* value = holder->getNamedProperty(text, nameId);
    values::discardIfUnowned(value);
    return value != nullptr;
}

// The holder a reference to a named member of function (outside its own
// body) belongs to, as searchFunction chooses it.
ObjectValue* functionMemberHolder(FunctionObject* function, ObjectValue* prototype, const char* text, int nameId)
{
    auto locate = [&](ObjectValue* candidate) -> ScriptValue* {
        return holdsMember(candidate, text, nameId) ? candidate : nullptr;
    };
    return searchFunction(function, prototype, locate).holder;
}

// The member of a radio group a numeric index selects: the group's button at
// the position of the holder's matching record among the records holding the
// same group, so that the k-th entry naming the group is its k-th button.
ScriptValue* resolveRadioGroup(ObjectValue* holder, ScriptValue* key, ScriptValue* found)
{
    if (!key->isNumber())
        return found;
    objects::RadioGroup* group = objects::RadioGroup::fromValue(found);
    if (!group)
        return found;
    return group->buttonAt(holder->countEarlierSameValue());
}

ScriptValue* orNull(ScriptValue* value) { return value ? value : engine().theNull; }

// Step after the base: the member written directly in the source.
int readDirectMember(Evaluator& evaluator, const SyntaxNode* member, ScriptValue* base, FunctionObject* function,
                     ObjectValue* prototype, ObjectValue* object)
{
    EvalFrame& frame = evaluator.frame();
    const bool keyed = evaluator.node()->kind() == frontend::Index && member->kind() == frontend::Identifier;
    const char* text = member->text();
    if (!text)
        return evaluator.failHere();

    // A bracketed name is evaluated: its value is the key.
    HeldValue key(keyed ? lookupIdentifier(member, frame, evaluator.context()) : nullptr);
    const int nameId = keyed ? ObjectValue::kNameIdUnknown : identifierNameId(member);
    auto lookup = [&](ObjectValue* holder) {
        return keyed ? holder->getPropertyByKey(key.get()) : holder->getNamedProperty(text, nameId);
    };

    ObjectValue* holder = object;
    ScriptValue* found = nullptr;
    if (frame.wantReference()) {
        if (!object) {
            // The search only chooses the holder: whoever takes the
            // reference looks the member up there again.
            if (!keyed) {
                holder = functionMemberHolder(function, prototype, text, nameId);
            } else {
                auto locate = [&](ObjectValue* candidate) -> ScriptValue* {
                    ScriptValue* value = lookup(candidate);
                    values::discardIfUnowned(value);
                    return value ? candidate : nullptr;
                };
                holder = searchFunction(function, prototype, locate).holder;
            }
        }
        EvalFrame* parent = frame.below();
        if (!parent)
            return evaluator.failHere();
        ScriptValue* target = holder ? static_cast<ScriptValue*>(holder) : base;
        if (keyed) {
            parent->pushOperand(target);
            return evaluator.ascend(key.get());
        }
        frame.setReferenceName(member);
        parent->pushOperand(target);
        return evaluator.ascend(nullptr);
    }

    if (!object) {
        FunctionSearch search = searchFunction(function, prototype, lookup);
        holder = search.holder;
        found = search.found;
    }
    if (!holder)
        return evaluator.failHere();
    if (!found)
        found = lookup(holder);
    if (!keyed)
        return evaluator.ascend(orNull(found));
    HeldValue group(found);
    return evaluator.ascend(orNull(resolveRadioGroup(holder, key.get(), found)));
}

// The base completed: find the object the member belongs to.
int baseCompleted(Evaluator& evaluator)
{
    EvalFrame& frame = evaluator.frame();
    const SyntaxNode* node = evaluator.node();
    const SyntaxNode* member = node->firstChildNode()->nextSiblingNode();
    const bool isIndex = node->kind() == frontend::Index;
    ScriptValue* base = frame.operandA();
    if (!base)
        return evaluator.failHere();

    ObjectValue* object = nullptr;
    FunctionObject* function = nullptr;
    ObjectValue* prototype = nullptr;
    if (base->isObject()) {
        object = static_cast<ObjectValue*>(base);
    } else if (base->isString() || base->isNumber() || base->isBoolean()) {
        ObjectValue* wrapper = makePrimitiveWrapper(evaluator, base);
        if (!wrapper)
            return evaluator.failHere();
        frame.setOperandA(wrapper);
        base = wrapper;
        object = wrapper;
    } else if (base->isFunction()) {
        function = base->asFunction();
        prototype = function->functionPrototype();
        // Inside its own body a function's members are the call's arguments.
        if (frame.callee() == function && frame.arguments())
            object = frame.arguments();
        if (!isIndex && member && member->kind() == frontend::Identifier && member->text()) {
            const char* name = member->text();
            // "prototype" and "arguments" are not predefined names; a member
            // name that is (Math.floor) is neither of them.
            const int nameId = identifierNameId(member);
            const bool predefined = nameId != static_cast<int>(values::NameId::NotPredefined);
            if (!predefined && prototype && std::strcmp(name, "prototype") == 0)
                return evaluator.ascend(prototype);
            if (!predefined && std::strcmp(name, "arguments") == 0)
                return evaluator.ascend(base);
            if (nameId == static_cast<int>(values::NameId::Length)) {
                ScriptValue* count = makeNumber(argumentCount(frame));
                return count ? evaluator.ascend(count) : evaluator.failHere();
            }
        }
        if (!prototype)
            return evaluator.failHere();
    } else {
        return evaluator.failHere();
    }

    if (!member)
        return evaluator.failHere();
    if (!isIndex && member->kind() != frontend::Identifier)
        return evaluator.failHere();
    if (isIndex && !isDirectKey(member))
        return evaluator.descend(member, 0);
    return readDirectMember(evaluator, member, base, function, prototype, object);
}

// The computed key completed: the base is operandA, the key operandB.
int keyCompleted(Evaluator& evaluator)
{
    EvalFrame& frame = evaluator.frame();
    ScriptValue* base = frame.operandA();
    ScriptValue* key = frame.operandB();
    if (frame.wantReference()) {
        EvalFrame* parent = frame.below();
        if (!parent)
            return evaluator.failHere();
        parent->pushOperand(base);
        return evaluator.ascend(key);
    }
    if (!base || !key)
        return evaluator.failHere();
    if (ObjectValue* object = asObject(base))
        return evaluator.ascend(orNull(object->getPropertyByKey(key)));
    // Inside a call, a function indexed by a number reads the call's arguments
    // by position (index 0 is the first argument).
    if (base->isFunction() && key->isNumber() && frame.arguments()) {
        const int64_t position = static_cast<int64_t>(values::truncateToInt32(key->toNumber())) + 1;
        const int32_t clamped = position > INT32_MAX ? INT32_MAX : static_cast<int32_t>(position);
        return evaluator.ascend(orNull(frame.arguments()->propertyValueAt(clamped)));
    }
    return evaluator.failHere();
}

} // namespace

ScriptValue* functionMemberTarget(const EvalFrame& frame, FunctionObject* function, const SyntaxNode* member)
{
    if (!member->text())
        return nullptr;
    const int nameId = identifierNameId(member);
    // Names that are not predefined may be "prototype" or "arguments", and
    // "length" counts the arguments: the member's steps answer those.
    if (nameId < 0 || nameId == static_cast<int>(values::NameId::Length))
        return nullptr;
    if (frame.callee() == function && frame.arguments())
        return nullptr;
    ObjectValue* prototype = function->functionPrototype();
    if (!prototype)
        return nullptr;
    ObjectValue* holder = functionMemberHolder(function, prototype, member->text(), nameId);
    return holder ? static_cast<ScriptValue*>(holder) : function;
}

ObjectValue* makePrimitiveWrapper(Evaluator& evaluator, ScriptValue* primitive)
{
    ObjectValue* global = evaluator.context().globalObject();
    HeldValue constructorValue(global ? global->getProperty("String") : nullptr);
    FunctionObject* constructor =
        constructorValue && constructorValue->isFunction() ? constructorValue->asFunction() : nullptr;
    ObjectValue* wrapper = new (std::nothrow) ObjectValue(constructor, nullptr);
    if (!wrapper)
        return nullptr;

    ScriptValue* internal = primitive;
    if (!primitive->isString())
        internal = values::StringValue::create(primitive->toText());
    if (!internal) {
        values::discardIfUnowned(wrapper);
        return nullptr;
    }
    wrapper->setInternalValue(internal);
    const double length = static_cast<double>(static_cast<values::StringValue*>(internal)->length());
    ScriptValue* lengthValue = makeNumber(length);
    if (!lengthValue || !wrapper->putProperty("length", lengthValue, frontend::Assign, 1)) {
        values::discardIfUnowned(lengthValue);
        values::discardIfUnowned(wrapper);
        return nullptr;
    }
    values::discardIfUnowned(lengthValue);
    return wrapper;
}

// member -> expr "." Identifier
// index  -> expr "[" expr "]"
// In value mode the member's value (null when it is missing). In reference
// mode (an assignment target) the object that holds or will hold the member is
// handed to the parent as an operand, with either the member's name node (as
// referenceName) or the key's value (as the result).
int evaluateMemberAccess(Evaluator& evaluator)
{
    const SyntaxNode* base = evaluator.node()->firstChildNode();
    if (evaluator.isFresh()) {
        if (!base)
            return evaluator.failHere();
        const EvalFrame* own = &evaluator.frame();
        const int code = evaluator.descend(base, 0);
        // Fast path: a base evaluated in place (a name or a literal) leaves
        // this frame on top with the base's value, and the next step would
        // come straight back here for it: it is taken at once.
        if (code == kKeepRunning && &evaluator.frame() == own && evaluator.finishedChild() == base)
            return baseCompleted(evaluator);
        return code;
    }
    if (evaluator.finishedChild() == base)
        return baseCompleted(evaluator);
    return keyCompleted(evaluator);
}

void readIndexedMember(MemberRead& read, const SyntaxNode* node, EvalFrame& frame, ExecutionContext& context)
{
    auto* object = static_cast<ObjectValue*>(read.base);
    const SyntaxNode* member = node->firstChildNode()->nextSiblingNode();
    if (member->kind() != frontend::Identifier) {
        read.value = orNull(object->getNamedProperty(member->text(), identifierNameId(member)));
        return;
    }
    // A bracketed name is looked up after the base; its value is the key.
    HeldValue key(lookupIdentifier(member, frame, context));
    ScriptValue* found = object->getPropertyByKey(key.get());
    read.value = resolveRadioGroup(object, key.get(), found);
    if (read.value != found) {
        // A radio group's button, which the group keeps alive.
        values::retainValue(found);
        read.group = found;
    }
    read.value = orNull(read.value);
}

int resumeMemberAfterBase(Evaluator& evaluator, const SyntaxNode* node, ScriptValue* base, int32_t wantReference)
{
    const int code = evaluator.takeChargedFrame(node);
    if (code != kKeepRunning)
        return code;
    EvalFrame& frame = evaluator.frame();
    frame.setWantReference(wantReference);
    if (base)
        frame.pushOperand(base);
    static_cast<void>(evaluator.reenter(node->firstChildNode()));
    return evaluateMemberAccess(evaluator);
}

bool isMemberChainInPlace(const SyntaxNode* node)
{
    for (int length = 1; length <= kMaxMemberChain; ++length) {
        if (isMemberInPlace(node))
            return true;
        if (!hasDirectMember(node))
            return false;
        node = node->firstChildNode();
    }
    return false;
}

int memberValueInPlace(Evaluator& evaluator, PendingFrames* below, const SyntaxNode* node, MemberRead& read)
{
    // The members from node inward; the last one's base is a name or `this`.
    const SyntaxNode* chain[kMaxMemberChain];
    int length = 0;
    for (const SyntaxNode* member = node;; member = member->firstChildNode()) {
        chain[length++] = member;
        if (length == kMaxMemberChain || isMemberInPlace(member))
            break;
    }
    // The frames below and the first count members take their frames,
    // outermost first, each as it is once it has pushed the next one.
    auto takeFrames = [&](int count) {
        int code = below ? below->take() : kKeepRunning;
        for (int at = 0; at < count && code == kKeepRunning; ++at)
            code = evaluator.takeChargedFrame(chain[at]);
        return code;
    };
    evaluator.chargePushInPlace();
    // A member's or the base's push would suspend the run: the member that
    // makes it has its frame, and its handler makes the push.
    for (int at = 1; at < length; ++at) {
        if (!evaluator.nextPushInPlace())
            return takeFrames(at);
        evaluator.chargePushInPlace();
    }
    if (!evaluator.nextPushInPlace())
        return takeFrames(length);
    EvalFrame& frame = evaluator.frame();
    ExecutionContext& context = evaluator.context();
    lookUpMemberBase(read, chain[length - 1], frame, context);
    evaluator.chargePushInPlace();
    context.setGlobalObject(frame.homeObject());
    for (int at = length - 1;; --at) {
        readObjectMember(read, chain[at], frame, context);
        if (!read.value) {
            // The member's base is not an object: it goes on in its frame.
            const int code = takeFrames(at);
            return code == kKeepRunning ? resumeMemberAfterBase(evaluator, chain[at], read.base) : code;
        }
        if (at == 0)
            return kKeepRunning;
        // The member's ascent: its value becomes the next one's base, and
        // then the member lets go of its own base.
        values::retainValue(read.value);
        values::dropRef(read.base);
        values::dropRef(read.group);
        read.base = read.value;
        read.value = nullptr;
        read.group = nullptr;
        context.setGlobalObject(frame.homeObject());
    }
}

int evaluateMemberReadInPlace(Evaluator& evaluator, const SyntaxNode* node)
{
    if (!isMemberChainInPlace(node) || !evaluator.nextPushInPlace() || !reserveSpareFrames(kMemberFramesOwed))
        return kNotInPlace;
    MemberRead read;
    const int code = memberValueInPlace(evaluator, static_cast<PendingFrames*>(nullptr), node, read);
    return code == kKeepRunning && read.value ? evaluator.ascendInPlace(node, read.value) : code;
}

} // namespace zeljs::interp

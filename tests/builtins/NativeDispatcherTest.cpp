// The native dispatcher on hand-made calls: the argument accessor, the out-slot, the array functions and the fixed answers.
#include "values/NativeDispatcher.h"

#include "frontend/CompiledScript.h"
#include "objects/ArrayObject.h"
#include "objects/NativeFunctions.h"
#include "objects/ObjectValue.h"
#include "support/ValueTestSupport.h"
#include "values/BooleanValue.h"
#include "values/NullValue.h"
#include "values/StringValue.h"

#include <string>

namespace zeljs::values::testing {
namespace {

// Sends hand-made calls through NativeDispatcher::dispatch and checks what comes of them: a value,
// null, or a change in the receiver. The helper dispatch() finds the shared function for a number
// and passes it on in a fresh NativeCall, while array() and argumentsOf() build receivers and
// argument lists that the fixture holds. Since the functions that reorder an array return nothing,
// joined() reads the elements directly, without the dispatcher.
class NativeDispatcherTest : public ValuesTest {
protected:
    // A call of the shared native function id on receiver with arguments
    // (each may be null).
    ScriptValue* dispatch(int32_t id, ScriptValue* receiver = nullptr, objects::ObjectValue* arguments = nullptr)
    {
        NativeCall call;
        call.callee = objects::nativeFunction(id);
        // Makes sure a function exists for the number, so that a null result comes from the
        // dispatcher and not from a call without a callee.
        EXPECT_NE(call.callee, nullptr) << id;
        call.thisObject = receiver;
        call.arguments = arguments;
        return NativeDispatcher::dispatch(call);
    }

    objects::ArrayObject* array(std::initializer_list<const char*> texts)
    {
        objects::ArrayObject* made = hold(new (std::nothrow) objects::ArrayObject);
        for (const char* text : texts)
            EXPECT_NE(made->appendElement(StringValue::create(text)), nullptr);
        return made;
    }

    // An argument list as the evaluator builds it: positional, names unused.
    objects::ObjectValue* argumentsOf(std::initializer_list<ScriptValue*> values)
    {
        objects::ArrayObject* list = hold(new (std::nothrow) objects::ArrayObject(1));
        for (ScriptValue* value : values)
            EXPECT_NE(list->defineProperty("", value), nullptr);
        return list;
    }

    // With a null separator nothing stands between the elements, so b, c, a reads as "bca".
    std::string joined(objects::ArrayObject* elements)
    {
        StringValue* text = elements->join(nullptr);
        // The text is copied before the string is discarded, since discarding may free it.
        std::string result = text ? text->toText() : "<none>";
        discardIfUnowned(text);
        return result;
    }
};

TEST_F(NativeDispatcherTest, ArgumentsAreReadByPositionFromOne)
{
    NativeCall call;
    // A call without any list must answer null as well, like a position past the end of one.
    EXPECT_EQ(call.argument(1), nullptr);
    ScriptValue* first = hold(StringValue::create("first"));
    ScriptValue* second = hold(StringValue::create("second"));
    call.arguments = argumentsOf({first, second});
    EXPECT_EQ(call.argument(1), first);
    EXPECT_EQ(call.argument(2), second);
    EXPECT_EQ(call.argument(3), nullptr);
    EXPECT_EQ(call.argument(0), nullptr);
    EXPECT_EQ(call.argument(-1), nullptr);
}

TEST_F(NativeDispatcherTest, TheScriptOutSlotIsClearedOnEntry)
{
    frontend::CompiledScript* stale = frontend::CompiledScript::create(0, false);
    ASSERT_NE(stale, nullptr);
    NativeCall call;
    call.callee = objects::nativeFunction(1096);
    call.script = stale;
    EXPECT_EQ(NativeDispatcher::dispatch(call), nullptr);
    // The slot is emptied without releasing what it held: the stale script still belongs to the
    // test, which releases it below.
    EXPECT_EQ(call.script, nullptr);
    stale->release();
}

TEST_F(NativeDispatcherTest, UnboundAndConstructorIdsHaveNoResult)
{
    for (int32_t id : {1010, 1014, 1086, 1088, 1092, 1095, 1099, 1101, 1104, 1106, 2000, 2002, 2006, 2008, 2027, 2033}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(dispatch(id), nullptr);
    }
    NativeCall withoutCallee;
    EXPECT_EQ(NativeDispatcher::dispatch(withoutCallee), nullptr);
}

TEST_F(NativeDispatcherTest, JavaAndTaintingAreNeverEnabled)
{
    EXPECT_EQ(dispatch(1110), engine().theFalse);
    EXPECT_EQ(dispatch(1111), engine().theFalse);
}

TEST_F(NativeDispatcherTest, ArrayFunctionsWorkOnArraysOnly)
{
    objects::ArrayObject* elements = array({"b", "c", "a"});
    objects::ObjectValue* plain = hold(new (std::nothrow) objects::ObjectValue);
    // A property named "0" makes the object look like an array with one element; it must be
    // refused all the same.
    ASSERT_NE(plain->putProperty("0", StringValue::create("z"), 322, 1), nullptr);
    for (int32_t id : {1096, 1097, 1098}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(dispatch(id, plain), nullptr);
        EXPECT_EQ(dispatch(id, engine().theTrue), nullptr);
        EXPECT_EQ(dispatch(id), nullptr);
    }
    EXPECT_EQ(joined(elements), "bca");

    // Null is the normal answer here, as the elements are sorted in place. Reversing "bca" would
    // have given "acb", so "abc" shows a sort.
    EXPECT_EQ(dispatch(1098, elements), nullptr);
    EXPECT_EQ(joined(elements), "abc");
    // Turns the order round, again in place, and the argument passed along makes no difference to
    // that.
    EXPECT_EQ(dispatch(1097, elements, argumentsOf({engine().theTrue})), nullptr);
    EXPECT_EQ(joined(elements), "cba");

    // Without a separator argument the elements are joined with nothing between them.
    ScriptValue* plainJoin = dispatch(1096, elements);
    ASSERT_NE(plainJoin, nullptr);
    EXPECT_STREQ(plainJoin->toText(), "cba");
    discardIfUnowned(plainJoin);
    // A null value is not the same as a missing argument: its text "null" becomes the separator.
    // It follows each element, the last one included, so c, b, a gives "cnullbnullanull".
    ScriptValue* nullSeparated = dispatch(1096, elements, argumentsOf({engine().theNull}));
    ASSERT_NE(nullSeparated, nullptr);
    EXPECT_STREQ(nullSeparated->toText(), "cnullbnullanull");
    discardIfUnowned(nullSeparated);
}

} // namespace
} // namespace zeljs::values::testing

// Shared support for the native-library tests: an initialised engine and hand-made calls.
#pragma once

#include "api/Engine.h"
#include "objects/ArrayObject.h"
#include "values/NativeDispatcher.h"
#include "values/NullValue.h"
#include "values/NumberValue.h"
#include "values/ScriptValue.h"
#include "values/StringValue.h"
#include "zeljs32.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace zeljs::values::testing {

// Each test runs on a freshly initialised engine. Values taken with hold(),
// argument lists included, are given back before the engine goes; so is every
// result handed to keep().
class NativeCallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        JS_Init(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(engine().ready);
    }

    void TearDown() override
    {
        for (ScriptValue* value : m_held)
            dropRef(value);
        m_held.clear();
        JS_Destroy();
    }

    template <typename T>
    T* hold(T* value)
    {
        EXPECT_NE(value, nullptr);
        retainValue(value);
        m_held.push_back(value);
        return value;
    }

    NumberValue* number(double value) { return hold(NumberValue::create(value)); }
    NumberValue* nan() { return hold(NumberValue::makeNaN()); }
    StringValue* string(const char* text) { return hold(StringValue::create(text)); }
    StringValue* string(const std::string& bytes) { return hold(StringValue::create(bytes.data(), bytes.size())); }

    // A call whose argument list holds the values in order, as the evaluator
    // collects them (a positional array of records named by no parameter).
    NativeCall call(std::initializer_list<ScriptValue*> arguments, ScriptValue* thisObject = nullptr)
    {
        NativeCall made;
        made.thisObject = thisObject;
        if (arguments.size() > 0) {
            objects::ArrayObject* list = hold(new (std::nothrow) objects::ArrayObject(1));
            for (ScriptValue* argument : arguments)
                EXPECT_NE(list->defineProperty("", argument), nullptr);
            made.arguments = list;
        }
        return made;
    }

    // A result counted until the end of the test (shared values pass through counting unharmed).
    ScriptValue* keep(ScriptValue* result)
    {
        if (result)
            hold(result);
        return result;
    }

    static std::string textOf(ScriptValue* value)
    {
        EXPECT_NE(value, nullptr);
        const char* text = value ? value->toText() : nullptr;
        return text ? text : "(null)";
    }

private:
    std::vector<ScriptValue*> m_held;
};

} // namespace zeljs::values::testing

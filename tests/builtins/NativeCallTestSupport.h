// Shared support for the native-library tests: an initialised engine and hand-made calls.
#pragma once

#include "objects/ArrayObject.h"
#include "support/ValueTestSupport.h"
#include "values/NativeDispatcher.h"
#include "values/NullValue.h"
#include "values/NumberValue.h"
#include "values/ScriptValue.h"
#include "values/StringValue.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace zeljs::values::testing {

// The value tests' engine, with argument lists and results handed to keep()
// held like any other value until the engine goes.
class NativeCallTest : public ValuesTest {
protected:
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

};

} // namespace zeljs::values::testing

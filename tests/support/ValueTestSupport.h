// Shared support for the value tests: an initialised engine, and values that tests hold and give back.
#pragma once

#include "api/Engine.h"
#include "values/ScriptValue.h"
#include "values/SharedValues.h"
#include "zeljs32.h"

#include <gtest/gtest.h>

#include <vector>

namespace zeljs::values::testing {

// Each test runs on a freshly initialised engine, so the shared values and the
// number cache exist and start empty. Values taken with hold() are given back
// before the engine goes.
class ValuesTest : public ::testing::Test {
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

    // Counts value for the rest of the test and answers it.
    template <typename T>
    T* hold(T* value)
    {
        EXPECT_NE(value, nullptr);
        retainValue(value);
        m_held.push_back(value);
        return value;
    }

private:
    std::vector<ScriptValue*> m_held;
};

// A value that holds one counted reference to another, standing in for the
// objects that own properties. It counts its destructions.
class HolderValue final : public ScriptValue {
public:
    static HolderValue* create(ScriptValue* held)
    {
        HolderValue* holder = new (std::nothrow) HolderValue;
        if (holder)
            assignRef(holder->m_held, held);
        return holder;
    }
    ~HolderValue() override
    {
        dropRef(m_held);
        ++destroyed;
    }

    const char* toText() override { return "holder"; }
    StringValue* typeName() override { return sharedTypeName(TypeName::Object); }

    ScriptValue* held() const { return m_held; }

    static inline int destroyed = 0;

private:
    HolderValue() = default;

    ScriptValue* m_held = nullptr;
};

} // namespace zeljs::values::testing

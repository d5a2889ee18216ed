// Shared support for the host-class behaviour tests: objects made through the C interface and scripts run on them.
#pragma once

#include "support/InterpreterTestSupport.h"

#include <string>
#include <vector>

namespace zeljs::hostclasses::testing {

using zeljs::interp::testing::Outcome;

// A window (the fixture's, handle 42) as the global object of every script,
// and objects made by class code that are given back after the test.
class HostClassTest : public zeljs::interp::testing::InterpreterTest {
protected:
    void TearDown() override
    {
        for (JS_Value* object : m_objects)
            JS_DeleteObject(object);
        InterpreterTest::TearDown();
    }

    // JS_CreateObject, deleted after the test.
    JS_Value* make(int classCode, JS_Handle handle, JS_Value* parent = nullptr)
    {
        JS_Value* object = JS_CreateObject(classCode, handle, parent);
        EXPECT_NE(object, nullptr) << classCode;
        m_objects.push_back(object);
        return object;
    }

    // JS_AddObjectIdx of a new item (or of item), expected to succeed.
    JS_Value* add(JS_Value* container, int nameId, int classCode, JS_Handle handle, JS_Value* item = nullptr)
    {
        JS_Value* added = JS_AddObjectIdx(container, nameId, classCode, 0, handle, item);
        EXPECT_NE(added, nullptr) << nameId << " " << classCode;
        return added;
    }

    // A script run to its end with thisObject as `this`.
    Outcome runOn(JS_Value* thisObject, const std::string& source) { return finish(makeContext(source, thisObject)); }

    // A built-in member's text by NameId, "<none>" for no member.
    static std::string member(JS_Value* object, int nameId)
    {
        const char* text = JS_GetObjectStringValue(object, nameId, 0);
        return text ? text : "<none>";
    }

    // The text of a property read by name, "<none>" for no property.
    static std::string named(JS_Value* object, const char* name)
    {
        const char* text = JS_GetStringValue(JS_GetObjectByName(object, name));
        return text ? text : "<none>";
    }

    void clearRecords()
    {
        host.reads.clear();
        host.objectReads.clear();
        host.writes.clear();
        host.hostCalls.clear();
    }

private:
    std::vector<JS_Value*> m_objects;
};

} // namespace zeljs::hostclasses::testing

// Host classes: which native function each method name of each class answers, and the MIME type's handle split.
#include "objects/HostClassFactory.h"
#include "objects/MimeTypeObject.h"
#include "objects/NativeFunctions.h"
#include "objects/PluginObject.h"

#include "ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace zeljs::objects::testing {

using values::NameId;

using HostClassesTest = ObjectsTest;

TEST_F(HostClassesTest, MethodNamesAnswerTheirNativeFunctions)
{
    struct Row {
        int32_t classCode;
        NameId name;
        int32_t nativeId;
    };
    const std::vector<Row> rows = {
        {JS_CLASS_DOCUMENT, NameId::Clear, 1017}, {JS_CLASS_DOCUMENT, NameId::Close, 1018},
        {JS_CLASS_DOCUMENT, NameId::Open, 1019}, {JS_CLASS_DOCUMENT, NameId::Write, 1020},
        {JS_CLASS_DOCUMENT, NameId::Writeln, 1021},
        {JS_CLASS_FORM, NameId::Reset, 1084}, {JS_CLASS_FORM, NameId::Submit, 1085},
        {JS_CLASS_PASSWORD, NameId::Blur, 1089}, {JS_CLASS_PASSWORD, NameId::Focus, 1090},
        {JS_CLASS_PASSWORD, NameId::Select, 1091},
        {JS_CLASS_TEXT, NameId::Blur, 1089}, {JS_CLASS_TEXTAREA, NameId::Focus, 1090},
        {JS_CLASS_TEXTAREA, NameId::Select, 1091},
        {JS_CLASS_HISTORY, NameId::Back, 1107}, {JS_CLASS_HISTORY, NameId::Forward, 1108},
        {JS_CLASS_HISTORY, NameId::Go, 1109},
        {JS_CLASS_LOCATION, NameId::Reload, 1102}, {JS_CLASS_LOCATION, NameId::Assign, 1022},
        {JS_CLASS_LOCATION, NameId::Replace, 1103},
        {JS_CLASS_NAVIGATOR, NameId::JavaEnabled, 1110}, {JS_CLASS_NAVIGATOR, NameId::TaintEnabled, 1111},
        {JS_CLASS_WINDOW, NameId::Close, 1003}, {JS_CLASS_WINDOW, NameId::Image, 2027},
        // Names a class does not have answer as on every object.
        {JS_CLASS_BUTTON, NameId::ToString, 1024}, {JS_CLASS_OPTION, NameId::ValueOf, 1025},
        {JS_CLASS_IMAGE, NameId::Eval, 1023},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.classCode) + " " + std::to_string(row.nativeId));
        HostObject* object = hold(createHostObject(row.classCode, 1, nullptr));
        ASSERT_NE(nativeFunction(row.nativeId), nullptr);
        EXPECT_EQ(object->getBuiltinProperty(static_cast<int>(row.name)), nativeFunction(row.nativeId));
    }
}

TEST_F(HostClassesTest, MimeTypeSplitsTheLow32BitsOfItsHandle)
{
    struct Row {
        uint64_t handle;
        JS_Handle own;
        bool hasPlugin;
        JS_Handle plugin;
    };
    std::vector<Row> rows = {
        {3 * 65536 + 5, 5, true, 3},
        {0x7FFF1234u, 0x1234, true, 0x7FFF},
        {0x80001234u, 0x1234, false, 0},
        {0xFFFFFFFFu, 0xFFFF, false, 0},
        {7, 7, true, 0},
    };
    if (sizeof(JS_Handle) == 8)
        rows.push_back({0xABCD000000020009u, 9, true, 2});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.handle);
        auto* mimeType = static_cast<MimeTypeObject*>(
            hold(createHostObject(JS_CLASS_MIME_TYPE, static_cast<JS_Handle>(row.handle), nullptr)));
        EXPECT_EQ(mimeType->hostHandle(), row.own);
        ASSERT_EQ(mimeType->enabledPlugin() != nullptr, row.hasPlugin);
        if (row.hasPlugin) {
            EXPECT_EQ(mimeType->enabledPlugin()->hostHandle(), row.plugin);
            EXPECT_EQ(mimeType->getBuiltinProperty(static_cast<int>(NameId::EnabledPlugin)), mimeType->enabledPlugin());
        }
    }
}

TEST_F(HostClassesTest, ClassCodeSixMakesACollectionThatIsNoHostObject)
{
    EXPECT_EQ(createHostObject(JS_CLASS_ARRAY, 1, nullptr), nullptr);
    ClassObject* collection = hold(createBrowserObject(JS_CLASS_ARRAY, 1, nullptr));
    EXPECT_EQ(collection->classCode(), 6);
    EXPECT_EQ(collection->isHostObject(), 0);
    ClassObject* window = hold(createBrowserObject(JS_CLASS_WINDOW, 1, nullptr));
    EXPECT_EQ(window->isHostObject(), 1);
}

// Every class is made with each of its allocations failing in turn: the
// object comes out whole, without the part that failed, or not at all, and
// reads that reach the missing part answer null. Nothing leaks (the sanitizer
// build checks) and live blocks return to their count.
TEST_F(HostClassesTest, EveryClassSurvivesEachFailedAllocationOfItsMaking)
{
    const int32_t codes[] = {0, 1, 6, 10, 11, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22, 26, 27, 28, 29, 30, 31, 32, 33};
    const char* names[] = {"forms", "images", "elements", "options", "plugins", "mimeTypes", "enabledPlugin",
                           "length", "0", "", "name", "unknown"};
    // Released numbers stay in the engine's cache: one is put there first, so
    // that the numbers the reads make come from it and the count of live
    // blocks measures the objects alone.
    values::discardIfUnowned(values::NumberValue::create(1));
    for (int32_t code : codes) {
        bool everyAllocationFailedOnce = false;
        for (uint64_t failAt = 1; !everyAllocationFailedOnce && failAt < 100; ++failAt) {
            SCOPED_TRACE(std::to_string(code) + " failing allocation " + std::to_string(failAt));
            const uint64_t liveBefore = util::allocationStats().live;
            util::resetAllocationCount();
            util::setAllocationFailure(failAt, false);
            ClassObject* object = createBrowserObject(code, 0x00010002, nullptr);
            util::setAllocationFailure(0, false);
            everyAllocationFailedOnce = util::allocationStats().allocations < failAt;
            if (!object)
                continue;
            values::retainValue(object);
            for (const char* name : names) {
                values::ScriptValue* value = object->getProperty(name);
                values::discardIfUnowned(value);
            }
            values::ScriptValue* key = nullptr;
            for (int step = 0; step < 12; ++step) {
                values::ScriptValue* next = object->nextPropertyName(key);
                values::discardIfUnowned(key);
                key = next;
                if (!key || key->isNull())
                    break;
            }
            values::discardIfUnowned(key);
            values::dropRef(object);
            EXPECT_EQ(util::allocationStats().live, liveBefore);
        }
        EXPECT_TRUE(everyAllocationFailedOnce) << code;
    }
}

// The scopes read and store a name that is not predefined straight in the
// own record of an object that says its class takes its own records first:
// every class that says so answers and stores exactly that record.
TEST_F(HostClassesTest, ClassesThatTakeOwnRecordsFirstAnswerAndStoreThem)
{
    const int32_t codes[] = {0, 1, 6, 10, 11, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22, 26, 27, 28, 29, 30, 31, 32, 33};
    std::vector<ObjectValue*> objects;
    for (int32_t code : codes) {
        objects.push_back(hold(createBrowserObject(code, 0x00010002, nullptr)));
        ASSERT_NE(objects.back(), nullptr) << code;
    }
    for (ClassObject* builtin : engine().classObjects) {
        if (builtin)
            objects.push_back(builtin);
    }
    objects.push_back(hold(new (std::nothrow) ObjectValue));
    int32_t takingOwnRecords = 0;
    for (ObjectValue* object : objects) {
        if (!object->ownRecordsFirst())
            continue;
        ++takingOwnRecords;
        const int notPredefined = ObjectValue::kNameIdNotPredefined;
        values::ScriptValue* first = object->putNamedProperty("scriptGlobal", notPredefined, number(1), 322, 1);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(object->getNamedProperty("scriptGlobal", notPredefined), first);
        values::ScriptValue* stored = nullptr;
        ASSERT_TRUE(object->assignExistingProperty("scriptGlobal", number(2), 322, stored));
        EXPECT_EQ(object->getNamedProperty("scriptGlobal", notPredefined), stored);
        EXPECT_EQ(stored->toNumber(), 2);
    }
    // The window and the plain classes take them; arrays and collections do not.
    EXPECT_GT(takingOwnRecords, 10);
}

} // namespace zeljs::objects::testing

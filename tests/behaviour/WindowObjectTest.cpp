// The window host object and the object-access exports, driven as a host drives them.
#include "support/FakeHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zeljs::testing::FakeHost;
using zeljs::testing::PropertyAnswer;

namespace {

// Drives a window object through the exported JS_ functions, with a FakeHost supplying the answers
// and recording what the engine asked for. The fixture creates one window under kWindowHandle
// before each test and deletes it afterwards. A test plants answers in the host's maps or
// callback, reads names from the window, then checks both the values and the recorded requests.
// The ObjectAccess tests at the end work without the fixture and declare a FakeHost of their own.
constexpr JS_Handle kWindowHandle = 0x5000;

class WindowObject : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = JS_CreateObject(JS_CLASS_WINDOW, kWindowHandle, nullptr);
        ASSERT_NE(window, nullptr);
    }
    // Runs before the members are destroyed, so the host still exists while the window goes. It
    // also runs after a failed SetUp, when window is null, which JS_DeleteObject accepts.
    void TearDown() override { JS_DeleteObject(window); }

    std::string read(int nameId)
    {
        const char* text = JS_GetObjectStringValue(window, nameId, 0);
        return text ? text : "<none>";
    }

    FakeHost host;
    JS_Value* window = nullptr;
};

} // namespace

TEST_F(WindowObject, UnlistedClassCodesCreateNothing)
{
    for (int code : {2, 5, 7, 13, 23, 34, -1})
        EXPECT_EQ(JS_CreateObject(code, 1, nullptr), nullptr) << code;
}

TEST_F(WindowObject, HostPropertiesAreAskedOnEveryRead)
{
    PropertyAnswer status;
    status.kind = 0;
    status.text = "Loading";
    host.properties[{kWindowHandle, JS_NAME_STATUS}] = status;
    PropertyAnswer length;
    length.kind = 1;
    length.integer = 3;
    host.properties[{kWindowHandle, JS_NAME_LENGTH}] = length;

    EXPECT_EQ(read(JS_NAME_STATUS), "Loading");
    EXPECT_EQ(read(JS_NAME_STATUS), "Loading");
    EXPECT_EQ(read(JS_NAME_LENGTH), "3");
    EXPECT_EQ(read(JS_NAME_NAME), "null"); // the host did not answer: a null value
    // Two reads of the status count twice and the unanswered name counts as well, which shows that
    // nothing was served from a cache.
    ASSERT_EQ(host.reads.size(), 4u);
    EXPECT_EQ(host.reads[0].handle, kWindowHandle);
    EXPECT_EQ(host.reads[0].nameId, JS_NAME_STATUS);
    EXPECT_EQ(host.reads[0].classCode, JS_CLASS_WINDOW);
}

TEST_F(WindowObject, ReadyValuesAndMethodsNeedNoHostRead)
{
    EXPECT_EQ(JS_GetObjectHandleValue(window, JS_NAME_SELF, 0), window);
    EXPECT_EQ(read(JS_NAME_NETSCAPE), "null");
    EXPECT_EQ(read(JS_NAME_ALERT), "function");
    EXPECT_TRUE(host.reads.empty());
}

TEST_F(WindowObject, ClosedAsksTheHostWithQuery500)
{
    // The answer is inverted: 0 from the host reads as closed, 1 as still open.
    host.onCallHost = [](const zeljs::testing::HostCall&, JS_Word*, JS_Word*) -> JS_Word { return 0; };
    EXPECT_EQ(read(JS_NAME_CLOSED), "true");
    host.onCallHost = [](const zeljs::testing::HostCall&, JS_Word*, JS_Word*) -> JS_Word { return 1; };
    EXPECT_EQ(read(JS_NAME_CLOSED), "false");
    ASSERT_EQ(host.hostCalls.size(), 2u);
    EXPECT_EQ(host.hostCalls[0].handle, kWindowHandle);
    EXPECT_EQ(host.hostCalls[0].second, 0u);
    EXPECT_EQ(host.hostCalls[0].nativeId, 500);
    EXPECT_EQ(host.hostCalls[0].arguments, nullptr);
}

TEST_F(WindowObject, UnknownNamesLookInTheDocumentAndFrames)
{
    EXPECT_EQ(JS_GetObjectByName(window, "myForm"), nullptr);
    // The document is asked once: a name the window serves never reaches its
    // own properties, so the missing document goes on to the window's last
    // resort, the frames, before the outer lookup tries the frames too.
    std::vector<int> ids;
    for (const auto& read : host.objectReads)
        ids.push_back(read.nameId);
    EXPECT_EQ(ids, (std::vector<int>{JS_NAME_DOCUMENT, JS_NAME_FRAMES, JS_NAME_FRAMES}));
}

TEST_F(WindowObject, FramesThatLeadBackToTheWindowEndAsAMiss)
{
    // The window becomes its own frames object, so a lookup that followed frames without a stop
    // would not return.
    host.objectProperties[{kWindowHandle, JS_NAME_FRAMES}] = window;
    EXPECT_EQ(JS_GetObjectByName(window, "nowhere"), nullptr);
}

TEST_F(WindowObject, BuiltinsOfEveryObjectAreFoundByName)
{
    EXPECT_NE(JS_GetObjectByName(window, "toString"), nullptr);
    EXPECT_EQ(JS_GetStringValue(JS_GetObjectByName(window, "toString")), std::string("function"));
}

TEST(ObjectAccess, NullArgumentsGiveNull)
{
    FakeHost host;
    EXPECT_EQ(JS_GetObjectStringValue(nullptr, 1, 1), nullptr);
    EXPECT_EQ(JS_GetObjectHandleValue(nullptr, 1, 0), nullptr);
    EXPECT_EQ(JS_GetStringValue(nullptr), nullptr);
    EXPECT_EQ(JS_GetObjectByName(nullptr, "x"), nullptr);
    EXPECT_EQ(JS_NewInstance(nullptr), nullptr);
    JS_DeleteObject(nullptr);
}

TEST(ObjectAccess, NewInstanceKeepsAnObjectAfterTheFirstReferenceGoes)
{
    FakeHost host;
    JS_Value* window = JS_CreateObject(JS_CLASS_WINDOW, 7, nullptr);
    // The same pointer comes back with one more reference, so two deletes are needed: the first
    // leaves the window alive, the second ends it.
    ASSERT_EQ(JS_NewInstance(window), window);
    JS_DeleteObject(window);
    EXPECT_EQ(JS_GetObjectHandleValue(window, JS_NAME_SELF, 0), window); // still alive
    JS_DeleteObject(window);
}

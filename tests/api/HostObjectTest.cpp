// The browser's host classes through the C interface: class codes, property tables, writes, handlers and radio groups.
#include "api/HostClassTestSupport.h"

#include <string>
#include <vector>

namespace zeljs::hostclasses::testing {
namespace {

using HostObjects = HostClassTest;

// How a class serves one name, as the host sees it.
enum class Served {
    HostWritable,   // read through callback 1, assigned through callback 3 as text
    HostReadOnly,   // read through callback 1, assignments never reach the host
    Object,         // read through callback 2, assignments never reach the host
    ObjectWritable, // read through callback 2, assigned through callback 3 as the value itself
    Handler,        // read through callback 2, assigned through callback 3 as a handler (none for a number)
    Ready,          // the engine's own value: no callback
    Method,         // a native function: no callback
    Absent,         // not a property of the class: null, no callback
};

struct TableRow {
    int classCode;
    const char* name;
    int nameId;
    Served served;
};

// A sample of every class's table: each kind of row, read-only against
// writable, and names a class must not have.
const std::vector<TableRow> kTableRows = {
    {0, "status", 101, Served::HostWritable},
    {0, "defaultStatus", 203, Served::HostReadOnly},
    {0, "onload", 104, Served::HostWritable}, // a window's handlers reach the host as text
    {0, "top", 16, Served::Object},
    {0, "self", 26, Served::Ready},
    {0, "alert", 67, Served::Method},
    {0, "title", 58, Served::Absent},
    {1, "title", 58, Served::HostWritable},
    {1, "alinkColor", 179, Served::HostWritable},
    {1, "location", 151, Served::ObjectWritable},
    {1, "forms", 63, Served::Ready},
    {1, "plugins", 125, Served::Ready},
    {1, "write", 71, Served::Method},
    {1, "name", 24, Served::Absent},
    {10, "name", 24, Served::HostReadOnly},
    {10, "action", 96, Served::HostWritable},
    {10, "onsubmit", 143, Served::ObjectWritable}, // forms take any value as their handler
    {10, "elements", 163, Served::Ready},
    {10, "length", 97, Served::Ready},
    {10, "submit", 111, Served::Method},
    {10, "value", 65, Served::Absent},
    {11, "onclick", 132, Served::Handler},
    {11, "value", 65, Served::HostWritable},
    {11, "form", 35, Served::Object},
    {11, "type", 33, Served::HostReadOnly},
    {11, "checked", 126, Served::Absent},
    {17, "onclick", 132, Served::Handler},
    {19, "name", 24, Served::HostReadOnly},
    {12, "checked", 126, Served::HostWritable},
    {12, "defaultChecked", 204, Served::HostReadOnly},
    {12, "onclick", 132, Served::Handler},
    {16, "checked", 126, Served::HostWritable},
    {16, "value", 65, Served::HostWritable},
    {14, "value", 65, Served::HostWritable},
    {14, "form", 35, Served::Object},
    {14, "onclick", 132, Served::Absent},
    {15, "select", 81, Served::Method},
    {15, "onchange", 149, Served::Handler},
    {15, "defaultValue", 196, Served::Absent},
    {20, "defaultValue", 196, Served::HostReadOnly},
    {20, "focus", 70, Served::Method},
    {21, "onblur", 110, Served::Handler},
    {21, "value", 65, Served::HostWritable},
    {18, "options", 140, Served::Ready},
    {18, "selectedIndex", 202, Served::HostWritable},
    {18, "length", 97, Served::HostReadOnly},
    {18, "onchange", 149, Served::Handler},
    {18, "form", 35, Served::Object},
    {18, "value", 65, Served::Absent},
    {22, "text", 39, Served::HostReadOnly},
    {22, "index", 54, Served::HostReadOnly},
    {22, "selected", 146, Served::HostWritable},
    {22, "value", 65, Served::HostWritable},
    {26, "length", 97, Served::HostReadOnly},
    {26, "go", 2, Served::Method},
    {27, "src", 17, Served::HostWritable},
    {27, "lowsrc", 74, Served::HostWritable},
    {27, "complete", 157, Served::HostReadOnly},
    {27, "onload", 104, Served::Handler},
    {27, "onerror", 133, Served::ObjectWritable}, // not one of the handler names
    {27, "onclick", 132, Served::Absent},
    {28, "href", 31, Served::HostWritable},
    {28, "target", 83, Served::HostWritable},
    {28, "onmouseover", 190, Served::Handler},
    {29, "protocol", 164, Served::HostWritable},
    {29, "reload", 99, Served::Method},
    {29, "target", 83, Served::Absent},
    {30, "suffixes", 161, Served::HostReadOnly},
    {30, "enabledPlugin", 201, Served::Ready},
    {30, "name", 24, Served::Absent},
    {31, "userAgent", 177, Served::HostReadOnly},
    {31, "mimeTypes", 172, Served::Ready},
    {31, "taintEnabled", 198, Served::Method},
    {32, "description", 191, Served::HostReadOnly},
    {32, "mimeTypes", 172, Served::Ready},
    {33, "elements", 163, Served::Ready},
    {33, "length", 97, Served::Ready},
    {33, "checked", 126, Served::Absent}, // a group without buttons has nothing to ask
};

bool readsThroughHost(Served served) { return served == Served::HostWritable || served == Served::HostReadOnly; }

bool readsThroughObjects(Served served)
{
    return served == Served::Object || served == Served::ObjectWritable || served == Served::Handler;
}

TEST_F(HostObjects, EveryClassServesItsTableRows)
{
    constexpr JS_Handle kHandle = 0x77;
    for (const TableRow& row : kTableRows) {
        SCOPED_TRACE(std::to_string(row.classCode) + "." + row.name);
        JS_Value* object = make(row.classCode, kHandle);
        host.answerText(kHandle, row.nameId, "answer");

        // Twice: an assignment in between changes nothing the read sees.
        for (int pass = 0; pass < 2; ++pass) {
            clearRecords();
            const std::string text = member(object, row.nameId);
            const size_t hostReads = host.reads.size();
            if (readsThroughHost(row.served)) {
                ASSERT_EQ(hostReads, 1u);
                EXPECT_EQ(host.reads[0].handle, kHandle);
                EXPECT_EQ(host.reads[0].nameId, row.nameId);
                EXPECT_EQ(host.reads[0].classCode, row.classCode);
                EXPECT_EQ(text, "answer");
            } else {
                EXPECT_EQ(hostReads, 0u);
            }
            if (readsThroughObjects(row.served)) {
                ASSERT_EQ(host.objectReads.size(), 1u);
                EXPECT_EQ(host.objectReads[0].nameId, row.nameId);
                EXPECT_EQ(host.objectReads[0].classCode, row.classCode);
            } else {
                EXPECT_TRUE(host.objectReads.empty());
            }
            if (row.served == Served::Method) {
                EXPECT_EQ(text, "function");
            } else if (row.served == Served::Ready) {
                EXPECT_NE(text, "<none>");
            } else if (row.served == Served::Absent) {
                EXPECT_EQ(text, "<none>");
            }
            if (pass == 1)
                break;

            clearRecords();
            const Outcome outcome = runOn(object, std::string("this.") + row.name + " = 7");
            EXPECT_EQ(outcome.code, JS_RESULT_OTHER);
            switch (row.served) {
            case Served::HostWritable:
                ASSERT_EQ(host.writes.size(), 1u);
                EXPECT_EQ(host.writes[0].handle, kHandle);
                EXPECT_EQ(host.writes[0].nameId, row.nameId);
                EXPECT_EQ(host.writes[0].classCode, row.classCode);
                EXPECT_TRUE(host.writes[0].hasText);
                EXPECT_EQ(host.writes[0].text, "7");
                EXPECT_EQ(host.writes[0].object, nullptr);
                EXPECT_EQ(host.writes[0].operatorCode, JS_OPERATOR_ASSIGN);
                break;
            case Served::ObjectWritable:
            case Served::Handler:
                ASSERT_EQ(host.writes.size(), 1u);
                EXPECT_FALSE(host.writes[0].hasText);
                // A number is no handler: the host is passed none.
                EXPECT_EQ(host.writes[0].object != nullptr, row.served == Served::ObjectWritable);
                break;
            default:
                EXPECT_TRUE(host.writes.empty());
                break;
            }
        }
    }
}

TEST_F(HostObjects, EveryListedClassCodeMakesAnObjectOfThatCode)
{
    // A property of each class that the host serves, to see the code it reports.
    const std::vector<std::pair<int, int>> codes = {
        {0, 101}, {1, 58}, {10, 24}, {11, 24}, {12, 24}, {14, 24}, {15, 24}, {16, 24}, {17, 24}, {18, 24},
        {19, 24}, {20, 24}, {21, 24}, {22, 39}, {26, 97}, {27, 24}, {28, 31}, {29, 31}, {30, 33}, {31, 123},
        {32, 24},
    };
    for (const auto& [code, nameId] : codes) {
        SCOPED_TRACE(code);
        JS_Value* object = make(code, 9);
        clearRecords();
        (void)member(object, nameId);
        ASSERT_EQ(host.reads.size(), 1u);
        EXPECT_EQ(host.reads[0].classCode, code);
    }
    // A radio group and a collection serve nothing through the host; both are arrays of a kind.
    EXPECT_EQ(named(make(33, 9), "length"), "0");
    JS_Value* collection = make(6, 9);
    EXPECT_EQ(named(collection, "length"), "0");
    EXPECT_EQ(named(collection, "join"), "function");
    for (int code : {2, 3, 4, 5, 7, 8, 9, 13, 23, 24, 25, 34, 100, -6})
        EXPECT_EQ(JS_CreateObject(code, 9, nullptr), nullptr) << code;
}

TEST_F(HostObjects, HostReadsMakeAFreshValueEveryTime)
{
    JS_Value* document = make(1, 0x10);
    host.answerText(0x10, kTitle, "Home");
    const Outcome outcome = runOn(document, "a = this.title; b = this.title; a + '/' + b");
    EXPECT_EQ(outcome.text, "Home/Home");
    EXPECT_EQ(host.reads.size(), 2u);

    // Numbers and truths keep their kind; anything else is null.
    host.answerNumber(0x10, kTitle, 12);
    EXPECT_EQ(runOn(document, "this.title + 1").text, "13");
    host.answerTruth(0x10, kTitle, true);
    EXPECT_EQ(runOn(document, "typeof this.title").text, "boolean");
    host.properties.clear();
    EXPECT_EQ(runOn(document, "typeof this.title").text, "null");
}

TEST_F(HostObjects, WindowLocationPassesBothTextAndValue)
{
    runOn(window, "location = 'next.html'");
    ASSERT_EQ(host.writes.size(), 1u);
    EXPECT_EQ(host.writes[0].nameId, kLocation);
    EXPECT_TRUE(host.writes[0].hasText);
    EXPECT_EQ(host.writes[0].text, "next.html");
    EXPECT_NE(host.writes[0].object, nullptr);

    // A document's location passes the value alone.
    host.writes.clear();
    runOn(make(1, 0x10), "this.location = 'next.html'");
    ASSERT_EQ(host.writes.size(), 1u);
    EXPECT_FALSE(host.writes[0].hasText);
    EXPECT_NE(host.writes[0].object, nullptr);
}

TEST_F(HostObjects, AssignedHandlersReachTheHostAsFreshHandlerFunctions)
{
    JS_Value* link = make(28, 0x28);
    JS_Context* context = makeContext("function f() { return 1 } this.onclick = f", link);
    const Outcome outcome = finish(context);
    ASSERT_EQ(host.writes.size(), 1u);
    JS_Value* handler = host.writes[0].object;
    ASSERT_NE(handler, nullptr);
    EXPECT_NE(handler, JS_GetObjectByName(window, "f")); // a copy, not the script's function
    // Function texts share one buffer: each is copied before the next is made.
    const std::string handlerText = JS_GetStringValue(handler);
    EXPECT_EQ(handlerText, JS_GetStringValue(JS_GetObjectByName(window, "f")));
    EXPECT_EQ(outcome.text, handlerText); // the assignment's value is the handler

    // The function an object wraps is copied too; anything else is no handler.
    host.objectProperties[{42, kDocument}] = make(1, 0x10);
    const std::vector<std::pair<const char*, bool>> values = {
        {"new Function('return 2')", true}, {"'f()'", false}, {"3", false}, {"null", false},
        {"new Object()", false}, {"document", false},
    };
    for (const auto& [source, passesHandler] : values) {
        SCOPED_TRACE(source);
        host.writes.clear();
        JS_Context* assignment = makeContext(std::string("this.onclick = ") + source, link);
        (void)finish(assignment);
        ASSERT_EQ(host.writes.size(), 1u);
        EXPECT_EQ(host.writes[0].object != nullptr, passesHandler);
        EXPECT_FALSE(host.writes[0].hasText);
    }

    // An image's onerror is not one of the handler names: the function itself goes to the host.
    host.writes.clear();
    (void)finish(makeContext("function g() {} this.onerror = g", make(27, 0x27)));
    ASSERT_EQ(host.writes.size(), 1u);
    EXPECT_EQ(host.writes[0].object, JS_GetObjectByName(window, "g"));
}

TEST_F(HostObjects, AssignmentsToReadOnlyAndMethodNamesNeverReplaceThem)
{
    host.answerText(42, 203, "Ready");
    const Outcome status = run("defaultStatus = 'mine'; defaultStatus");
    EXPECT_EQ(status.text, "Ready");
    EXPECT_TRUE(host.writes.empty());
    EXPECT_EQ(run("alert = 5; typeof alert").text, "function");
    EXPECT_EQ(run("self = 5; self == window").text, "true");
}

TEST_F(HostObjects, LocationPrintsItsHrefAskedAnewEachTime)
{
    JS_Value* location = make(29, 0x29);
    host.answerText(0x29, kHref, "http://a.example/");
    EXPECT_STREQ(JS_GetStringValue(location), "http://a.example/");
    host.answerText(0x29, kHref, "http://b.example/");
    EXPECT_EQ(runOn(location, "'at ' + this").text, "at http://b.example/");
    ASSERT_GE(host.reads.size(), 2u);
    EXPECT_EQ(host.reads[0].nameId, kHref);
    EXPECT_EQ(host.reads[0].classCode, 29);

    // Other objects print "object".
    EXPECT_STREQ(JS_GetStringValue(make(28, 0x28)), "object");
}

// Without the fake host: an engine whose host registered no callbacks at all.
TEST(HostObjectsWithoutCallbacks, ReadsAnswerNullAndLocationPrintsObject)
{
    JS_Init(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    JS_Value* location = JS_CreateObject(29, 1, nullptr);
    EXPECT_STREQ(JS_GetStringValue(location), "object");
    EXPECT_EQ(JS_GetObjectStringValue(location, kHref, 0), nullptr);
    JS_Value* document = JS_CreateObject(1, 2, nullptr);
    EXPECT_EQ(JS_GetObjectHandleValue(document, kLocation, 0), nullptr);
    EXPECT_NE(JS_GetObjectHandleValue(document, kForms, 0), nullptr);
    JS_Destroy();
}

TEST_F(HostObjects, RadioGroupOfOneButtonIsThatButton)
{
    JS_Value* group = make(33, 0x33);
    JS_Value* button = add(group, kElements, 16, 0x161);
    host.answerTruth(0x161, kChecked, true);
    host.answerText(0x161, kName, "size");

    EXPECT_EQ(member(group, kChecked), "true");
    EXPECT_EQ(member(group, kName), "size");
    EXPECT_EQ(member(group, kLength), "1");
    EXPECT_EQ(JS_GetObjectByName(group, "0"), button);
    for (const auto& read : host.reads) {
        EXPECT_EQ(read.handle, 0x161u);
        EXPECT_EQ(read.classCode, 16);
    }

    (void)runOn(group, "this.checked = false");
    ASSERT_EQ(host.writes.size(), 1u);
    EXPECT_EQ(host.writes[0].handle, 0x161u);
    EXPECT_EQ(host.writes[0].nameId, kChecked);
    EXPECT_EQ(host.writes[0].classCode, 16);
}

TEST_F(HostObjects, RadioGroupOfSeveralButtonsAnswersOnlyNameLengthAndIndexes)
{
    JS_Value* group = make(33, 0x33);
    JS_Value* first = add(group, kElements, 16, 0x161);
    JS_Value* second = add(group, kElements, 16, 0x162);
    host.answerText(0x161, kName, "size");
    host.answerText(0x162, kName, "other");
    host.answerTruth(0x161, kChecked, true);

    EXPECT_EQ(member(group, kChecked), "<none>");
    EXPECT_EQ(member(group, kName), "size"); // the first button's
    EXPECT_EQ(member(group, kLength), "2");
    EXPECT_EQ(JS_GetObjectByName(group, "0"), first);
    EXPECT_EQ(JS_GetObjectByName(group, "1"), second);
    EXPECT_EQ(JS_GetObjectByName(group, "2"), nullptr);
    EXPECT_EQ(named(JS_GetObjectHandleValue(group, kElements, 0), "length"), "2");

    // A button by the name the host gives it.
    host.answerText(0x162, kOwnName, "large");
    EXPECT_EQ(JS_GetObjectByName(group, "large"), second);

    clearRecords();
    EXPECT_EQ(runOn(group, "this.checked = true; this.checked").text, "true"); // an own property
    EXPECT_TRUE(host.writes.empty());
    EXPECT_EQ(member(group, kChecked), "<none>");
}

TEST_F(HostObjects, DocumentKeepsItsWindowAlive)
{
    JS_Value* parent = JS_CreateObject(0, 0x50, nullptr);
    JS_Value* document = JS_CreateObject(1, 0x51, parent);
    ASSERT_NE(document, nullptr);
    JS_DeleteObject(parent);
    EXPECT_EQ(JS_GetObjectHandleValue(parent, 26, 0), parent); // self: still alive
    JS_DeleteObject(document); // and now both go; the sanitizer build sees any leak
}

// Hosts that wire their objects into each other end such lookups as misses
// instead of exhausting the stack or looping.
TEST_F(HostObjects, LookupsThroughObjectsListedInThemselvesEndAsMisses)
{
    JS_Value* document = make(1, 0x10);
    for (int i = 0; i < 4; ++i)
        add(document, kForms, 0, 0, document);
    EXPECT_EQ(JS_GetObjectByName(document, "nothing"), nullptr);

    JS_Value* group = make(33, 0x33);
    add(group, kElements, 0, 0, group);
    EXPECT_EQ(member(group, kChecked), "<none>");
    EXPECT_EQ(member(group, kName), "<none>");
    EXPECT_EQ(runOn(group, "this.checked = 1").code, JS_RESULT_OTHER);

    host.objectProperties[{42, kDocument}] = document;
    host.objectProperties[{42, 107}] = window; // frames
    EXPECT_EQ(JS_GetObjectByName(window, "nowhere"), nullptr);
}

// Every class with its collections filled, objects held only by each other
// and by cycles; the fixture's JS_Destroy must free all of it (the sanitizer
// build fails on any leak).
TEST_F(HostObjects, DestroyFreesEveryClassWithItsSubObjects)
{
    JS_Value* document = JS_CreateObject(1, 1, window);
    for (int nameId : {kForms, kImages, kLinks, kAnchors, kApplets, kEmbeds})
        add(document, nameId, nameId == kForms ? 10 : 27, 2);
    JS_Value* form = JS_GetObjectByName(JS_GetObjectHandleValue(document, kForms, 0), "0");
    for (int code : {11, 12, 14, 15, 16, 17, 19, 20, 21, 26, 28, 29, 30, 31, 32, 1, 0, 6})
        add(form, kElements, code, 0x00030004);
    JS_Value* select = add(form, kElements, 18, 3);
    add(select, kOptions, 22, 4);
    JS_Value* group = add(form, kElements, 33, 5);
    add(group, kElements, 16, 6);
    add(group, kElements, 0, 0, group);
    add(document, kForms, 0, 0, document);
    JS_Value* navigator = JS_CreateObject(31, 7, nullptr);
    JS_Value* plugin = add(navigator, kPlugins, 32, 8);
    add(plugin, kMimeTypes, 30, 0x00090001);
    add(navigator, kMimeTypes, 30, 0x80000002);
    JS_Value* collection = JS_CreateObject(6, 0, nullptr);
    ASSERT_NE(JS_AddObjectIdx(navigator, kPlugins, 0, 0, 0, collection), nullptr);
    EXPECT_EQ(runOn(form, "this.me = this; this.list = this.elements; 1").code, JS_RESULT_OTHER);
    host.answerText(10, kHref, "http://a.example/");
    EXPECT_STREQ(JS_GetStringValue(JS_CreateObject(29, 10, nullptr)), "http://a.example/");
}

} // namespace
} // namespace zeljs::hostclasses::testing

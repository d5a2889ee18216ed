// The browser's host classes through the C interface: class codes, property tables, writes, handlers and radio groups.
#include "behaviour/HostClassTestSupport.h"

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

// The same property in two spellings: the test reads it by nameId through the C interface and
// assigns it by name in a script, so the two must belong together.
struct TableRow {
    int classCode;
    const char* name;
    int nameId;
    Served served;
};

// A sample of every class's table: each kind of row, read-only against
// writable, and names a class must not have.
const std::vector<TableRow> kTableRows = {
    {JS_CLASS_WINDOW, "status", JS_NAME_STATUS, Served::HostWritable},
    {JS_CLASS_WINDOW, "defaultStatus", JS_NAME_DEFAULT_STATUS, Served::HostReadOnly},
    {JS_CLASS_WINDOW, "onload", JS_NAME_ONLOAD, Served::HostWritable}, // a window's handlers reach the host as text
    {JS_CLASS_WINDOW, "top", JS_NAME_TOP, Served::Object},
    {JS_CLASS_WINDOW, "self", JS_NAME_SELF, Served::Ready},
    {JS_CLASS_WINDOW, "alert", JS_NAME_ALERT, Served::Method},
    {JS_CLASS_WINDOW, "title", JS_NAME_TITLE, Served::Absent},
    {JS_CLASS_DOCUMENT, "title", JS_NAME_TITLE, Served::HostWritable},
    {JS_CLASS_DOCUMENT, "alinkColor", JS_NAME_ALINK_COLOR, Served::HostWritable},
    {JS_CLASS_DOCUMENT, "location", JS_NAME_LOCATION, Served::ObjectWritable},
    {JS_CLASS_DOCUMENT, "forms", JS_NAME_FORMS, Served::Ready},
    {JS_CLASS_DOCUMENT, "plugins", JS_NAME_PLUGINS, Served::Ready},
    {JS_CLASS_DOCUMENT, "write", JS_NAME_WRITE, Served::Method},
    {JS_CLASS_DOCUMENT, "name", JS_NAME_NAME, Served::Absent},
    {JS_CLASS_FORM, "name", JS_NAME_NAME, Served::HostReadOnly},
    {JS_CLASS_FORM, "action", JS_NAME_ACTION, Served::HostWritable},
    {JS_CLASS_FORM, "onsubmit", JS_NAME_ONSUBMIT, Served::ObjectWritable}, // forms take any value as their handler
    {JS_CLASS_FORM, "elements", JS_NAME_ELEMENTS, Served::Ready},
    {JS_CLASS_FORM, "length", JS_NAME_LENGTH, Served::Ready},
    {JS_CLASS_FORM, "submit", JS_NAME_SUBMIT, Served::Method},
    {JS_CLASS_FORM, "value", JS_NAME_VALUE, Served::Absent},
    {JS_CLASS_BUTTON, "onclick", JS_NAME_ONCLICK, Served::Handler},
    {JS_CLASS_BUTTON, "value", JS_NAME_VALUE, Served::HostWritable},
    {JS_CLASS_BUTTON, "form", JS_NAME_FORM, Served::Object},
    {JS_CLASS_BUTTON, "type", JS_NAME_TYPE, Served::HostReadOnly},
    {JS_CLASS_BUTTON, "checked", JS_NAME_CHECKED, Served::Absent},
    {JS_CLASS_RESET, "onclick", JS_NAME_ONCLICK, Served::Handler},
    {JS_CLASS_SUBMIT, "name", JS_NAME_NAME, Served::HostReadOnly},
    {JS_CLASS_CHECKBOX, "checked", JS_NAME_CHECKED, Served::HostWritable},
    {JS_CLASS_CHECKBOX, "defaultChecked", JS_NAME_DEFAULT_CHECKED, Served::HostReadOnly},
    {JS_CLASS_CHECKBOX, "onclick", JS_NAME_ONCLICK, Served::Handler},
    {JS_CLASS_RADIO, "checked", JS_NAME_CHECKED, Served::HostWritable},
    {JS_CLASS_RADIO, "value", JS_NAME_VALUE, Served::HostWritable},
    {JS_CLASS_HIDDEN, "value", JS_NAME_VALUE, Served::HostWritable},
    {JS_CLASS_HIDDEN, "form", JS_NAME_FORM, Served::Object},
    {JS_CLASS_HIDDEN, "onclick", JS_NAME_ONCLICK, Served::Absent},
    {JS_CLASS_PASSWORD, "select", JS_NAME_SELECT, Served::Method},
    {JS_CLASS_PASSWORD, "onchange", JS_NAME_ONCHANGE, Served::Handler},
    {JS_CLASS_PASSWORD, "defaultValue", JS_NAME_DEFAULT_VALUE, Served::Absent},
    {JS_CLASS_TEXT, "defaultValue", JS_NAME_DEFAULT_VALUE, Served::HostReadOnly},
    {JS_CLASS_TEXT, "focus", JS_NAME_FOCUS, Served::Method},
    {JS_CLASS_TEXTAREA, "onblur", JS_NAME_ONBLUR, Served::Handler},
    {JS_CLASS_TEXTAREA, "value", JS_NAME_VALUE, Served::HostWritable},
    {JS_CLASS_SELECT, "options", JS_NAME_OPTIONS, Served::Ready},
    {JS_CLASS_SELECT, "selectedIndex", JS_NAME_SELECTED_INDEX, Served::HostWritable},
    {JS_CLASS_SELECT, "length", JS_NAME_LENGTH, Served::HostReadOnly},
    {JS_CLASS_SELECT, "onchange", JS_NAME_ONCHANGE, Served::Handler},
    {JS_CLASS_SELECT, "form", JS_NAME_FORM, Served::Object},
    {JS_CLASS_SELECT, "value", JS_NAME_VALUE, Served::Absent},
    {JS_CLASS_OPTION, "text", JS_NAME_TEXT, Served::HostReadOnly},
    {JS_CLASS_OPTION, "index", JS_NAME_INDEX, Served::HostReadOnly},
    {JS_CLASS_OPTION, "selected", JS_NAME_SELECTED, Served::HostWritable},
    {JS_CLASS_OPTION, "value", JS_NAME_VALUE, Served::HostWritable},
    {JS_CLASS_HISTORY, "length", JS_NAME_LENGTH, Served::HostReadOnly},
    {JS_CLASS_HISTORY, "go", JS_NAME_GO, Served::Method},
    {JS_CLASS_IMAGE, "src", JS_NAME_SRC, Served::HostWritable},
    {JS_CLASS_IMAGE, "lowsrc", JS_NAME_LOWSRC, Served::HostWritable},
    {JS_CLASS_IMAGE, "complete", JS_NAME_COMPLETE, Served::HostReadOnly},
    {JS_CLASS_IMAGE, "onload", JS_NAME_ONLOAD, Served::Handler},
    {JS_CLASS_IMAGE, "onerror", JS_NAME_ONERROR, Served::ObjectWritable}, // not one of the handler names
    {JS_CLASS_IMAGE, "onclick", JS_NAME_ONCLICK, Served::Absent},
    {JS_CLASS_LINK, "href", JS_NAME_HREF, Served::HostWritable},
    {JS_CLASS_LINK, "target", JS_NAME_TARGET, Served::HostWritable},
    {JS_CLASS_LINK, "onmouseover", JS_NAME_ONMOUSEOVER, Served::Handler},
    {JS_CLASS_LOCATION, "protocol", JS_NAME_PROTOCOL, Served::HostWritable},
    {JS_CLASS_LOCATION, "reload", JS_NAME_RELOAD, Served::Method},
    {JS_CLASS_LOCATION, "target", JS_NAME_TARGET, Served::Absent},
    {JS_CLASS_MIME_TYPE, "suffixes", JS_NAME_SUFFIXES, Served::HostReadOnly},
    {JS_CLASS_MIME_TYPE, "enabledPlugin", JS_NAME_ENABLED_PLUGIN, Served::Ready},
    {JS_CLASS_MIME_TYPE, "name", JS_NAME_NAME, Served::Absent},
    {JS_CLASS_NAVIGATOR, "userAgent", JS_NAME_USER_AGENT, Served::HostReadOnly},
    {JS_CLASS_NAVIGATOR, "mimeTypes", JS_NAME_MIME_TYPES, Served::Ready},
    {JS_CLASS_NAVIGATOR, "taintEnabled", JS_NAME_TAINT_ENABLED, Served::Method},
    {JS_CLASS_PLUGIN, "description", JS_NAME_DESCRIPTION, Served::HostReadOnly},
    {JS_CLASS_PLUGIN, "mimeTypes", JS_NAME_MIME_TYPES, Served::Ready},
    {JS_CLASS_RADIO_GROUP, "elements", JS_NAME_ELEMENTS, Served::Ready},
    {JS_CLASS_RADIO_GROUP, "length", JS_NAME_LENGTH, Served::Ready},
    {JS_CLASS_RADIO_GROUP, "checked", JS_NAME_CHECKED, Served::Absent}, // a group without buttons has nothing to ask
};

// Together with the next helper this splits the kinds in three: asked through callback 1, asked
// through callback 2, and, where both are false, served without any callback.
bool readsThroughHost(Served served) { return served == Served::HostWritable || served == Served::HostReadOnly; }

bool readsThroughObjects(Served served)
{
    return served == Served::Object || served == Served::ObjectWritable || served == Served::Handler;
}

// For each row the test reads the property, assigns 7 to it in a script and reads it again,
// checking after each step which callbacks were used and with what class code, handle and id.
TEST_F(HostObjects, EveryClassServesItsTableRows)
{
    constexpr JS_Handle kHandle = 0x77;
    for (const TableRow& row : kTableRows) {
        SCOPED_TRACE(std::to_string(row.classCode) + "." + row.name);
        JS_Value* object = make(row.classCode, kHandle);
        // Set for all rows, even for names the host must not be asked for; a wrong question would
        // then show up as "answer" in the text as well as in the count.
        host.answerText(kHandle, row.nameId, "answer");

        // Twice: an assignment in between changes nothing the read sees.
        for (int pass = 0; pass < 2; ++pass) {
            // The counts below are for a single access, so records left by creating the object or
            // by the previous pass are dropped.
            clearRecords();
            const std::string text = member(object, row.nameId);
            const size_t hostReads = host.reads.size();
            if (readsThroughHost(row.served)) {
                // Fatal, because the lines after it index the first record.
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
                // A method prints as the bare word "function" here, and the second pass shows that
                // the assigned 7 did not take its place.
                EXPECT_EQ(text, "function");
            } else if (row.served == Served::Ready) {
                // The engine's own values differ from class to class, such as a collection, a
                // length or the window itself, so the check is just that there is one.
                EXPECT_NE(text, "<none>");
            } else if (row.served == Served::Absent) {
                // Also holds in the second pass: the script's 7 may have been stored as a property
                // of the object, but a lookup by id does not see it.
                EXPECT_EQ(text, "<none>");
            }
            // The second pass is there for the read alone, so it stops before the assignment.
            if (pass == 1)
                break;

            clearRecords();
            // Runs for instance "this.status = 7". The object is `this`, so the name is resolved
            // on it and not on the global window.
            const Outcome outcome = runOn(object, std::string("this.") + row.name + " = 7");
            EXPECT_EQ(outcome.code, JS_RESULT_OTHER);
            switch (row.served) {
            case Served::HostWritable:
                // The number arrives already turned into the text "7", and no value object comes
                // with it.
                ASSERT_EQ(host.writes.size(), 1u);
                EXPECT_EQ(host.writes[0].handle, kHandle);
                EXPECT_EQ(host.writes[0].nameId, row.nameId);
                EXPECT_EQ(host.writes[0].classCode, row.classCode);
                EXPECT_TRUE(host.writes[0].hasText);
                EXPECT_EQ(host.writes[0].text, "7");
                EXPECT_EQ(host.writes[0].object, nullptr);
                EXPECT_EQ(host.writes[0].operatorCode, JS_OPERATOR_ASSIGN);
                break;
            // Both kinds get a write without text. They differ in the object: an ObjectWritable
            // property passes the 7 itself, while a Handler property refuses a number and passes
            // null.
            case Served::ObjectWritable:
            case Served::Handler:
                ASSERT_EQ(host.writes.size(), 1u);
                EXPECT_FALSE(host.writes[0].hasText);
                // A number is no handler: the host is passed none.
                EXPECT_EQ(host.writes[0].object != nullptr, row.served == Served::ObjectWritable);
                break;
            // Read-only names, the engine's own values, methods and absent names all accept the
            // statement without an error, and the host hears nothing of it.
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
    // Each pair is a class code and the id of a property that this class reads from the host.
    // Class 22, for example, is asked for id 39, and the host must be told 22.
    for (const auto& [code, nameId] : codes) {
        SCOPED_TRACE(code);
        JS_Value* object = make(code, 9);
        clearRecords();
        (void)member(object, nameId);
        ASSERT_EQ(host.reads.size(), 1u);
        EXPECT_EQ(host.reads[0].classCode, code);
    }
    // A radio group and a collection serve nothing through the host; both are arrays of a kind.
    EXPECT_EQ(named(make(JS_CLASS_RADIO_GROUP, 9), "length"), "0");
    // An array made through the C interface has the script methods too, so join is found on it.
    JS_Value* collection = make(JS_CLASS_ARRAY, 9);
    EXPECT_EQ(named(collection, "length"), "0");
    EXPECT_EQ(named(collection, "join"), "function");
    // Codes that make no object. JS_CreateObject is called directly because make expects a result
    // and would keep the null for deletion.
    for (int code : {2, 3, 4, 5, 7, 8, 9, 13, 23, 24, 25, 34, 100, -6})
        EXPECT_EQ(JS_CreateObject(code, 9, nullptr), nullptr) << code;
}

TEST_F(HostObjects, HostReadsMakeAFreshValueEveryTime)
{
    JS_Value* document = make(JS_CLASS_DOCUMENT, 0x10);
    host.answerText(0x10, JS_NAME_TITLE, "Home");
    // Both reads have the same answer, so the text alone could not show whether the first value
    // was kept; the count of two reads below does.
    const Outcome outcome = runOn(document, "a = this.title; b = this.title; a + '/' + b");
    EXPECT_EQ(outcome.text, "Home/Home");
    EXPECT_EQ(host.reads.size(), 2u);

    // Numbers and truths keep their kind; anything else is null.
    host.answerNumber(0x10, JS_NAME_TITLE, 12);
    // 12 + 1 gives 13 and not "121", so the answer arrived as a number.
    EXPECT_EQ(runOn(document, "this.title + 1").text, "13");
    host.answerTruth(0x10, JS_NAME_TITLE, true);
    EXPECT_EQ(runOn(document, "typeof this.title").text, "boolean");
    // With its answers removed the host has nothing to say for the title, and the script sees
    // null.
    host.properties.clear();
    EXPECT_EQ(runOn(document, "typeof this.title").text, "null");
}

// A name written once in the source is read and written on host objects and
// plain objects alike: every host access reaches the callbacks, in order,
// whichever object the same member or bare name met before.
TEST_F(HostObjects, OneNameInTheSourceReachesTheHostOnEveryAccess)
{
    host.objectProperties[{42, JS_NAME_DOCUMENT}] = make(JS_CLASS_DOCUMENT, 0x10);
    host.answerText(0x10, JS_NAME_TITLE, "Home");
    host.answerText(42, JS_NAME_STATUS, "Shown");
    // get(plain) finds nothing and gives null, then get(document) asks the host. put(document,
    // 'd') gives "Home" again, because the value is read back and the fake host's answer does not
    // follow writes. Both status reads give "Shown" for the same reason. The local title in
    // shadowed hides nothing from the host, while in inWith the document's title comes before the
    // local one.
    const Outcome outcome = run("function get(o) { return o.title }\n"
                                "function put(o, v) { o.title = v; return o.title }\n"
                                "function inWith() { var title = 'local'; with (document) { return title } }\n"
                                "function shadowed() { var title = 'local'; return title }\n"
                                "function setStatus() { status = 'in'; return status }\n"
                                "var plain = new Object();\n"
                                "var r = get(plain) + ',' + get(document) + ',' + put(plain, 'p') + ',' +\n"
                                "    put(document, 'd') + ',' + get(plain) + ',' + inWith() + ',' + shadowed();\n"
                                "status = 'top';\n"
                                "r + ',' + setStatus() + ',' + status");
    EXPECT_EQ(outcome.text, "null,Home,p,Home,p,Home,local,Shown,Shown");
    // Just handle and id are kept, which is enough to compare the order of the accesses.
    std::vector<std::pair<JS_Handle, int>> reads;
    for (const auto& read : host.reads)
        reads.emplace_back(read.handle, read.nameId);
    // The title is read by get(document), by put(document, 'd') and inside the with block; the two
    // status reads come last. The plain object's title adds no entry.
    const std::vector<std::pair<JS_Handle, int>> expectedReads = {
        {0x10, JS_NAME_TITLE}, {0x10, JS_NAME_TITLE}, {0x10, JS_NAME_TITLE}, {42, JS_NAME_STATUS}, {42, JS_NAME_STATUS}};
    EXPECT_EQ(reads, expectedReads);
    // Three and not four: the 'p' that put stores on the plain object stays inside the engine.
    ASSERT_EQ(host.writes.size(), 3u);
    EXPECT_EQ(host.writes[0].handle, 0x10u);
    EXPECT_EQ(host.writes[0].nameId, JS_NAME_TITLE);
    EXPECT_EQ(host.writes[0].text, "d");
    EXPECT_EQ(host.writes[1].nameId, JS_NAME_STATUS);
    EXPECT_EQ(host.writes[1].text, "top");
    EXPECT_EQ(host.writes[2].nameId, JS_NAME_STATUS);
    EXPECT_EQ(host.writes[2].text, "in");
}

// Members of a host object read alone and as operands, stored and
// incremented in a loop: each access reaches the host once, in source order.
TEST_F(HostObjects, MemberReadsAndStoresInLoopsReachTheHostInOrder)
{
    host.objectProperties[{42, JS_NAME_DOCUMENT}] = make(JS_CLASS_DOCUMENT, 0x10);
    host.answerText(0x10, JS_NAME_TITLE, "Home");
    // Each round reads the title three times: as an operand, for x and for the status. Three
    // rounds make the nine reads expected below, and t holds three "Home" to which x adds the
    // fourth.
    const Outcome outcome = run("d = document; t = ''; for (i = 0; i < 3; i++) { t = t + d.title; x = d.title; "
                                "d.title = 'w' + i; this.status = d.title } t + x");
    EXPECT_EQ(outcome.text, "HomeHomeHomeHome");
    std::vector<std::pair<JS_Handle, int>> reads;
    for (const auto& read : host.reads)
        reads.emplace_back(read.handle, read.nameId);
    const std::vector<std::pair<JS_Handle, int>> titleReads(9, {0x10, JS_NAME_TITLE});
    EXPECT_EQ(reads, titleReads);
    // Each write becomes one text of the form handle:id=value, so order, target and value are
    // compared in a single step.
    std::vector<std::string> writes;
    for (const auto& write : host.writes)
        writes.push_back(std::to_string(write.handle) + ":" + std::to_string(write.nameId) + "=" + write.text);
    // The document's handle 0x10 is 16 when printed in decimal.
    const std::string title = "16:" + std::to_string(JS_NAME_TITLE) + "=";
    const std::string status = "42:" + std::to_string(JS_NAME_STATUS) + "=";
    // Each round first stores "w" and the counter in the title and then the status. The status
    // gets "Home" because the title is asked again and the host's answer has not changed.
    EXPECT_EQ(writes, (std::vector<std::string>{title + "w0", status + "Home", title + "w1", status + "Home",
                                                title + "w2", status + "Home"}));
}

TEST_F(HostObjects, WindowLocationPassesBothTextAndValue)
{
    runOn(window, "location = 'next.html'");
    ASSERT_EQ(host.writes.size(), 1u);
    EXPECT_EQ(host.writes[0].nameId, JS_NAME_LOCATION);
    EXPECT_TRUE(host.writes[0].hasText);
    EXPECT_EQ(host.writes[0].text, "next.html");
    // The value object accompanies the text, so the host can use whichever it needs.
    EXPECT_NE(host.writes[0].object, nullptr);

    // A document's location passes the value alone.
    host.writes.clear();
    runOn(make(JS_CLASS_DOCUMENT, 0x10), "this.location = 'next.html'");
    ASSERT_EQ(host.writes.size(), 1u);
    EXPECT_FALSE(host.writes[0].hasText);
    EXPECT_NE(host.writes[0].object, nullptr);
}

TEST_F(HostObjects, AssignedHandlersReachTheHostAsFreshHandlerFunctions)
{
    JS_Value* link = make(JS_CLASS_LINK, 0x28);
    // The script also leaves f in the window, where the test finds it afterwards to compare it
    // with what the host received.
    JS_Context* context = makeContext("function f() { return 1 } this.onclick = f", link);
    const Outcome outcome = finish(context);
    ASSERT_EQ(host.writes.size(), 1u);
    JS_Value* handler = host.writes[0].object;
    // Everything below uses this object, so a write without one ends the test here.
    ASSERT_NE(handler, nullptr);
    EXPECT_NE(handler, JS_GetObjectByName(window, "f")); // a copy, not the script's function
    // Function texts share one buffer: each is copied before the next is made.
    const std::string handlerText = JS_GetStringValue(handler);
    // The copy prints the same source text as the function it was made from, although the two are
    // different objects.
    EXPECT_EQ(handlerText, JS_GetStringValue(JS_GetObjectByName(window, "f")));
    EXPECT_EQ(outcome.text, handlerText); // the assignment's value is the handler

    // The function an object wraps is copied too; anything else is no handler.
    host.objectProperties[{42, JS_NAME_DOCUMENT}] = make(JS_CLASS_DOCUMENT, 0x10);
    // The flag says whether the host gets a function. The string 'f()' shows that source text is
    // not turned into a handler, and document shows that an object of the host is none either.
    const std::vector<std::pair<const char*, bool>> values = {
        {"new Function('return 2')", true}, {"'f()'", false}, {"3", false}, {"null", false},
        {"new Object()", false}, {"document", false},
    };
    for (const auto& [source, passesHandler] : values) {
        SCOPED_TRACE(source);
        host.writes.clear();
        JS_Context* assignment = makeContext(std::string("this.onclick = ") + source, link);
        (void)finish(assignment);
        // A value that is no function still causes one write, with no object in it; the assignment
        // is not dropped.
        ASSERT_EQ(host.writes.size(), 1u);
        EXPECT_EQ(host.writes[0].object != nullptr, passesHandler);
        EXPECT_FALSE(host.writes[0].hasText);
    }

    // An image's onerror is not one of the handler names: the function itself goes to the host.
    host.writes.clear();
    (void)finish(makeContext("function g() {} this.onerror = g", make(JS_CLASS_IMAGE, 0x27)));
    ASSERT_EQ(host.writes.size(), 1u);
    // The very same pointer, in contrast to the copy that onclick passes.
    EXPECT_EQ(host.writes[0].object, JS_GetObjectByName(window, "g"));
}

TEST_F(HostObjects, AssignmentsToReadOnlyAndMethodNamesNeverReplaceThem)
{
    // The answer belongs to defaultStatus, which the script reads back after trying to assign it.
    host.answerText(42, 203, "Ready");
    const Outcome status = run("defaultStatus = 'mine'; defaultStatus");
    EXPECT_EQ(status.text, "Ready");
    EXPECT_TRUE(host.writes.empty());
    // The assignment runs without an error, and the name still gives the method afterwards.
    EXPECT_EQ(run("alert = 5; typeof alert").text, "function");
    // self goes on naming the window that the script runs in.
    EXPECT_EQ(run("self = 5; self == window").text, "true");
}

TEST_F(HostObjects, LocationPrintsItsHrefAskedAnewEachTime)
{
    JS_Value* location = make(JS_CLASS_LOCATION, 0x29);
    host.answerText(0x29, JS_NAME_HREF, "http://a.example/");
    // The C interface and the script's concatenation below both turn a location into text, and
    // both must go to the host for its href.
    EXPECT_STREQ(JS_GetStringValue(location), "http://a.example/");
    host.answerText(0x29, JS_NAME_HREF, "http://b.example/");
    EXPECT_EQ(runOn(location, "'at ' + this").text, "at http://b.example/");
    // Two printings need at least two reads. The lower bound leaves open how many times one
    // printing asks.
    ASSERT_GE(host.reads.size(), 2u);
    EXPECT_EQ(host.reads[0].nameId, JS_NAME_HREF);
    EXPECT_EQ(host.reads[0].classCode, JS_CLASS_LOCATION);

    // Other objects print "object".
    EXPECT_STREQ(JS_GetStringValue(make(JS_CLASS_LINK, 0x28)), "object");
}

// Without the fake host: an engine whose host registered no callbacks at all.
TEST(HostObjectsWithoutCallbacks, ReadsAnswerNullAndLocationPrintsObject)
{
    JS_Init(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    JS_Value* location = JS_CreateObject(JS_CLASS_LOCATION, 1, nullptr);
    // With nobody to ask for the href, a location falls back to the text of ordinary objects.
    EXPECT_STREQ(JS_GetStringValue(location), "object");
    EXPECT_EQ(JS_GetObjectStringValue(location, JS_NAME_HREF, 0), nullptr);
    JS_Value* document = JS_CreateObject(JS_CLASS_DOCUMENT, 2, nullptr);
    // The document's location would come from callback 2, which is missing here; its forms
    // collection is the engine's own, so it exists without any host.
    EXPECT_EQ(JS_GetObjectHandleValue(document, JS_NAME_LOCATION, 0), nullptr);
    EXPECT_NE(JS_GetObjectHandleValue(document, JS_NAME_FORMS, 0), nullptr);
    // Neither object was deleted beforehand, so freeing them is left to this call.
    JS_Destroy();
}

TEST_F(HostObjects, RadioGroupOfOneButtonIsThatButton)
{
    // The group and the button have different handles, which lets the checks tell which of the two
    // the host was asked about.
    JS_Value* group = make(JS_CLASS_RADIO_GROUP, 0x33);
    JS_Value* button = add(group, JS_NAME_ELEMENTS, JS_CLASS_RADIO, 0x161);
    host.answerTruth(0x161, JS_NAME_CHECKED, true);
    host.answerText(0x161, JS_NAME_NAME, "size");

    // A group with one button passes property reads on to it. The host is then asked with handle
    // 0x161 and the radio class, as the loop below verifies, and not with the group's 0x33.
    EXPECT_EQ(member(group, JS_NAME_CHECKED), "true");
    EXPECT_EQ(member(group, JS_NAME_NAME), "size");
    // Comes from the group itself, which counts its buttons.
    EXPECT_EQ(member(group, JS_NAME_LENGTH), "1");
    EXPECT_EQ(JS_GetObjectByName(group, "0"), button);
    for (const auto& read : host.reads) {
        EXPECT_EQ(read.handle, 0x161u);
        EXPECT_EQ(read.classCode, JS_CLASS_RADIO);
    }

    (void)runOn(group, "this.checked = false");
    // Assignments take the same way as reads: one write, addressed to the button.
    ASSERT_EQ(host.writes.size(), 1u);
    EXPECT_EQ(host.writes[0].handle, 0x161u);
    EXPECT_EQ(host.writes[0].nameId, JS_NAME_CHECKED);
    EXPECT_EQ(host.writes[0].classCode, JS_CLASS_RADIO);
}

TEST_F(HostObjects, RadioGroupOfSeveralButtonsAnswersOnlyNameLengthAndIndexes)
{
    JS_Value* group = make(JS_CLASS_RADIO_GROUP, 0x33);
    JS_Value* first = add(group, JS_NAME_ELEMENTS, JS_CLASS_RADIO, 0x161);
    JS_Value* second = add(group, JS_NAME_ELEMENTS, JS_CLASS_RADIO, 0x162);
    host.answerText(0x161, JS_NAME_NAME, "size");
    host.answerText(0x162, JS_NAME_NAME, "other");
    host.answerTruth(0x161, JS_NAME_CHECKED, true);

    // The first button would answer true, but with two buttons there is no single one to pass the
    // question to, so the group has no such property.
    EXPECT_EQ(member(group, JS_NAME_CHECKED), "<none>");
    EXPECT_EQ(member(group, JS_NAME_NAME), "size"); // the first button's
    EXPECT_EQ(member(group, JS_NAME_LENGTH), "2");
    EXPECT_EQ(JS_GetObjectByName(group, "0"), first);
    EXPECT_EQ(JS_GetObjectByName(group, "1"), second);
    // An index past the last button is a miss and gives null.
    EXPECT_EQ(JS_GetObjectByName(group, "2"), nullptr);
    EXPECT_EQ(named(JS_GetObjectHandleValue(group, JS_NAME_ELEMENTS, 0), "length"), "2");

    // A button by the name the host gives it.
    host.answerText(0x162, JS_NAME_OWN_NAME, "large");
    // The host answers JS_NAME_OWN_NAME for the second button, and that is the name the lookup
    // matches.
    EXPECT_EQ(JS_GetObjectByName(group, "large"), second);

    // Drops the reads and writes made so far, so the empty list checked below belongs to the
    // assignment alone.
    clearRecords();
    EXPECT_EQ(runOn(group, "this.checked = true; this.checked").text, "true"); // an own property
    EXPECT_TRUE(host.writes.empty());
    // The stored value is visible to scripts by name but not to a lookup by id, which still finds
    // no checked on the group.
    EXPECT_EQ(member(group, JS_NAME_CHECKED), "<none>");
}

TEST_F(HostObjects, DocumentKeepsItsWindowAlive)
{
    // Made directly and not through make, since the test deletes both objects itself and the
    // fixture must not delete them a second time.
    JS_Value* parent = JS_CreateObject(JS_CLASS_WINDOW, 0x50, nullptr);
    JS_Value* document = JS_CreateObject(JS_CLASS_DOCUMENT, 0x51, parent);
    ASSERT_NE(document, nullptr);
    // Gives up the host's hold on the window; from here on the document is what keeps it.
    JS_DeleteObject(parent);
    EXPECT_EQ(JS_GetObjectHandleValue(parent, 26, 0), parent); // self: still alive
    JS_DeleteObject(document); // and now both go; the sanitizer build sees any leak
}

// Hosts that wire their objects into each other end such lookups as misses
// instead of exhausting the stack or looping.
TEST_F(HostObjects, LookupsThroughObjectsListedInThemselvesEndAsMisses)
{
    JS_Value* document = make(JS_CLASS_DOCUMENT, 0x10);
    // Four entries and not one, so that a search following each of them without a limit would
    // branch: 4 ways at the first level, 16 at the second, 64 at the third.
    for (int i = 0; i < 4; ++i)
        add(document, JS_NAME_FORMS, 0, 0, document);
    EXPECT_EQ(JS_GetObjectByName(document, "nothing"), nullptr);

    JS_Value* group = make(JS_CLASS_RADIO_GROUP, 0x33);
    // The group is its own single button, so passing a read or an assignment on to that button
    // leads straight back to the group.
    add(group, JS_NAME_ELEMENTS, 0, 0, group);
    EXPECT_EQ(member(group, JS_NAME_CHECKED), "<none>");
    EXPECT_EQ(member(group, JS_NAME_NAME), "<none>");
    // The assignment has to end too, and the script finishes without an error.
    EXPECT_EQ(runOn(group, "this.checked = 1").code, JS_RESULT_OTHER);

    host.objectProperties[{42, JS_NAME_DOCUMENT}] = document;
    // The window now lists itself among its frames and holds a document that lists itself among
    // its forms, so the search for an unknown name meets both circles.
    host.objectProperties[{42, 107}] = window; // frames
    EXPECT_EQ(JS_GetObjectByName(window, "nowhere"), nullptr);
}

// Every class with its collections filled, objects held only by each other
// and by cycles; the fixture's JS_Destroy must free all of it (the sanitizer
// build fails on any leak).
TEST_F(HostObjects, DestroyFreesEveryClassWithItsSubObjects)
{
    // The objects are deliberately not registered with make: nothing deletes them one by one, and
    // the engine must find them all when it is destroyed.
    JS_Value* document = JS_CreateObject(JS_CLASS_DOCUMENT, 1, window);
    for (int nameId : {JS_NAME_FORMS, JS_NAME_IMAGES, JS_NAME_LINKS, JS_NAME_ANCHORS, JS_NAME_APPLETS, JS_NAME_EMBEDS})
        add(document, nameId, nameId == JS_NAME_FORMS ? 10 : 27, 2);
    // Fetches the form that the loop added, by its index in the forms collection, to fill it in
    // turn.
    JS_Value* form = JS_GetObjectByName(JS_GetObjectHandleValue(document, JS_NAME_FORMS, 0), "0");
    // Puts objects of many classes into one elements collection, so that each of them is freed as
    // an item held by its container.
    for (int code : {11, 12, 14, 15, 16, 17, 19, 20, 21, 26, 28, 29, 30, 31, 32, 1, 0, 6})
        add(form, JS_NAME_ELEMENTS, code, 0x00030004);
    JS_Value* select = add(form, JS_NAME_ELEMENTS, JS_CLASS_SELECT, 3);
    add(select, JS_NAME_OPTIONS, JS_CLASS_OPTION, 4);
    JS_Value* group = add(form, JS_NAME_ELEMENTS, JS_CLASS_RADIO_GROUP, 5);
    add(group, JS_NAME_ELEMENTS, JS_CLASS_RADIO, 6);
    // A group that holds itself; the next line does the same for the document. Neither could be
    // freed by waiting for its last holder to let go.
    add(group, JS_NAME_ELEMENTS, 0, 0, group);
    add(document, JS_NAME_FORMS, 0, 0, document);
    JS_Value* navigator = JS_CreateObject(JS_CLASS_NAVIGATOR, 7, nullptr);
    JS_Value* plugin = add(navigator, JS_NAME_PLUGINS, JS_CLASS_PLUGIN, 8);
    add(plugin, JS_NAME_MIME_TYPES, JS_CLASS_MIME_TYPE, 0x00090001);
    add(navigator, JS_NAME_MIME_TYPES, JS_CLASS_MIME_TYPE, 0x80000002);
    JS_Value* collection = JS_CreateObject(JS_CLASS_ARRAY, 0, nullptr);
    // Adds an existing array as an item instead of having a new object made, so the collection is
    // both created by the host and held by the navigator.
    ASSERT_NE(JS_AddObjectIdx(navigator, JS_NAME_PLUGINS, 0, 0, 0, collection), nullptr);
    // Adds cycles made by a script: the form holds itself and its own elements collection through
    // ordinary properties.
    EXPECT_EQ(runOn(form, "this.me = this; this.list = this.elements; 1").code, JS_RESULT_OTHER);
    host.answerText(10, JS_NAME_HREF, "http://a.example/");
    // Printing the location makes it ask for its href, so an object that has already produced a
    // text is among those to be freed.
    EXPECT_STREQ(JS_GetStringValue(JS_CreateObject(JS_CLASS_LOCATION, 10, nullptr)), "http://a.example/");
}

} // namespace
} // namespace zeljs::hostclasses::testing

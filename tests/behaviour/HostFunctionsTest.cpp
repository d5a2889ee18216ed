// Browser methods through the C interface: their targets and handles, how the host's answers are read, dialogs, and unusual hosts.
#include "behaviour/HostClassTestSupport.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace zeljs::hostclasses::testing {
namespace {

using zeljs::interp::testing::kWindowHandle;

// What callback 4 saw of one call, read while the call ran: the argument
// texts and the out-words on entry.
struct SeenCall {
    JS_Handle handle;
    JS_Handle second;
    // The placeholder record in onlyCall uses -1 here, an id that no expected row carries.
    int nativeId;
    // Copies rather than pointers, because the tests compare them after the script has ended, long
    // after the callback that could read the argument object has returned.
    std::vector<std::string> arguments;
    // Both out-words are captured before the test's own answer may store into them, so they show
    // what the engine passed in and not what the host replied.
    JS_Word firstOnEntry;
    JS_Word secondOnEntry;
};

// Installs a recorder as the host's callback 4 and puts a replaceable answer behind it. A test
// sets answer if the reply matters, runs a script, then inspects seen_ directly or through
// onlyCall.
class HostFunctions : public HostClassTest {
protected:
    void SetUp() override
    {
        HostClassTest::SetUp();
        // The hook looks up answer anew on each call, so a test may set or swap it after SetUp,
        // even between two runs on the same fixture.
        host.onCallHost = [this](const zeljs::testing::HostCall& call, JS_Word* out1, JS_Word* out2) -> JS_Word {
            SeenCall seen{call.handle, call.second, call.nativeId, {}, *out1, *out2};
            // Arguments are read by index from 1 until a read gives null. For alert(1, true, null)
            // positions 1 to 3 give "1", "true" and "null", and position 4 ends the loop; a null
            // script value has a text, so it does not cut the list short. Without an argument
            // object the list stays empty.
            for (int position = 1; call.arguments; ++position) {
                const char* text = JS_GetObjectStringValue(call.arguments, position, 1);
                if (!text)
                    break;
                seen.arguments.push_back(text);
            }
            // Recorded before answer runs, so when an answer itself runs scripts that call the
            // host, the outer call still stands ahead of the nested ones in seen_.
            seen_.push_back(seen);
            // An unset std::function tests as false; the call then gets 0 and both out-words keep
            // their entry values.
            return answer ? answer(call, out1, out2) : 0;
        };
    }

    // The only call the host saw, or a failure.
    const SeenCall& onlyCall()
    {
        // A non-fatal check, since ASSERT macros need a function returning void. The caller goes
        // on with a record in either case: the latest one if there were several calls, the
        // placeholder if there was none.
        EXPECT_EQ(seen_.size(), 1u);
        static const SeenCall none{0, 0, -1, {}, 0, 0};
        return seen_.empty() ? none : seen_.back();
    }

    // What the host answers; 0 with the out-words untouched when unset.
    std::function<JS_Word(const zeljs::testing::HostCall&, JS_Word*, JS_Word*)> answer;
    std::vector<SeenCall> seen_;
};

// Runs one script per row and compares the single call it causes. Handle 77 tells the second
// window from the fixture's, so a method that ran on the wrong window shows up in the handles.
TEST_F(HostFunctions, WindowFunctionsRunOnTheirWindow)
{
    JS_Value* other = make(JS_CLASS_WINDOW, 77);
    // Reading top on the fixture's window makes the engine ask the host, and this entry is the
    // object it gets back.
    host.objectProperties[{kWindowHandle, JS_NAME_TOP}] = other;
    struct Case {
        const char* script;
        int nativeId;
        JS_Handle handle;
        std::vector<std::string> arguments;
    };
    const std::vector<Case> cases = {
        {"alert('Welcome!')", 1000, kWindowHandle, {"Welcome!"}},
        {"blur()", 1001, kWindowHandle, {}},
        {"clearTimeout(7)", 1002, kWindowHandle, {"7"}},
        {"close()", 1003, kWindowHandle, {}},
        {"confirm('Sure?')", 1004, kWindowHandle, {"Sure?"}},
        {"focus()", 1005, kWindowHandle, {}},
        {"open('help.html', 'help', 'width=300')", 1006, kWindowHandle, {"help.html", "help", "width=300"}},
        {"prompt('Name?', 'guest')", 1007, kWindowHandle, {"Name?", "guest"}},
        {"scroll(0, 100)", 1008, kWindowHandle, {"0", "100"}},
        {"setTimeout('tick()', 1000)", 1009, kWindowHandle, {"tick()", "1000"}},
        {"window.alert(1, true, null)", 1000, kWindowHandle, {"1", "true", "null"}},
        {"self.close()", 1003, kWindowHandle, {}},
        // Called on another window, the method runs on that one.
        {"top.alert('there')", 1000, 77, {"there"}},
        {"with (top) { focus() }", 1005, 77, {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.script);
        // onlyCall demands exactly one record, so what the previous row left must go first.
        seen_.clear();
        // The rows end with different codes: with no answer set, confirm gets 0 and ends as
        // JS_RESULT_FALSE, while alert has no value and ends as JS_RESULT_OTHER. Only a run-time
        // error is ruled out for all of them.
        EXPECT_NE(run(row.script).code, JS_RESULT_RUNTIME_ERROR);
        const SeenCall& call = onlyCall();
        EXPECT_EQ(call.nativeId, row.nativeId);
        EXPECT_EQ(call.handle, row.handle);
        // A window method passes its window as both handles; document, element and history methods
        // fill the second one differently, as later tests show.
        EXPECT_EQ(call.second, row.handle);
        EXPECT_EQ(call.arguments, row.arguments);
        // On entry the first out-word holds the method's own id and the second holds 0. The engine
        // relies on this for prompt, where an id still in place means that the host stored no
        // text.
        EXPECT_EQ(call.firstOnEntry, row.nativeId);
        EXPECT_EQ(call.secondOnEntry, 0);
    }
    EXPECT_TRUE(host.reports.empty());
}

// Methods of windows called among operators: the host's run on their window,
// the engine's functions with the window as the global object.
TEST_F(HostFunctions, WindowMethodsAmongOperatorsRunOnTheirWindow)
{
    JS_Value* other = make(JS_CLASS_WINDOW, 77);
    host.objectProperties[{kWindowHandle, JS_NAME_TOP}] = other;
    // The leading string makes each + a concatenation: "x", then "undefined" from alert, "12" from
    // parseInt, "a%20b" from escape and "false" from isNaN.
    const auto outcome = run("'x' + top.alert('there') + window.parseInt('12') + top.escape('a b') + self.isNaN(1)");
    EXPECT_EQ(outcome.text, "xundefined12a%20bfalse");
    // Of the four methods in the expression just alert belongs to the host, so one record is
    // expected although top and window are the receivers of others.
    const SeenCall& call = onlyCall();
    EXPECT_EQ(call.nativeId, 1000);
    EXPECT_EQ(call.handle, 77);
    EXPECT_EQ(call.arguments, std::vector<std::string>{"there"});
    EXPECT_TRUE(host.reports.empty());
}

// confirm's truth, setTimeout's second out-word, prompt's text, and every
// other method's result taken as a value the host hands back.
TEST_F(HostFunctions, AnswersAreReadPerMethod)
{
    JS_Value* popup = make(JS_CLASS_WINDOW, 0x99);
    // Static, so the address handed to the engine as a word stays valid however long the engine
    // reads from it.
    static const char kTyped[] = "Ann";
    struct Case {
        const char* name;
        const char* script;
        JS_Word result;
        bool storeFirst; // the host stores firstWord into the first out-word
        JS_Word firstWord;
        JS_Word secondWord;
        int code;
        const char* text;
    };
    // Objects and texts travel through callback 4 as plain words, so a pointer is cast to JS_Word
    // here and the engine turns it back into a value.
    const JS_Word popupWord = reinterpret_cast<JS_Word>(popup);
    const JS_Word typedWord = reinterpret_cast<JS_Word>(kTyped);
    // Going through uintptr_t keeps the upper half of a 64-bit word zero. The word is then
    // 4294967294, and just its low 32 bits read as a signed number give the expected -2.
    const JS_Word allBits = static_cast<JS_Word>(static_cast<uintptr_t>(0xFFFFFFFEu));
    // The prompt rows cover three states of the first out-word: a text pointer, which wins over
    // the result; a stored 0, after which the result word decides; and the untouched id 1007,
    // which must not be taken for a pointer. The vector is not const because a row for 64-bit
    // words may follow.
    std::vector<Case> cases = {
        {"confirm answered yes", "confirm('?')", 1, false, 0, 0, JS_RESULT_TRUE, "true"},
        {"confirm answered no", "confirm('?')", 0, false, 0, 0, JS_RESULT_FALSE, "false"},
        {"confirm with any non-zero word", "confirm('?')", -5, false, 0, 0, JS_RESULT_TRUE, "true"},
        {"a timer number", "setTimeout('x', 5)", 0, false, 0, 41, JS_RESULT_OTHER, "41"},
        {"a negative timer number", "setTimeout('x', 5)", 0, false, 0, -3, JS_RESULT_OTHER, "-3"},
        {"the top bit of the low half is the sign", "setTimeout('x', 5)", 0, false, 0, allBits, JS_RESULT_OTHER,
         "-2"},
        {"the largest timer number", "setTimeout('x', 5)", 0, false, 0, 0x7FFFFFFF, JS_RESULT_OTHER, "2147483647"},
        {"the result word is not the timer", "setTimeout('x', 5)", 12, false, 0, 0, JS_RESULT_OTHER, "0"},
        {"prompt's typed text", "prompt('Name?') + '!'", 0, true, typedWord, 0, JS_RESULT_OTHER, "Ann!"},
        {"prompt's text wins over the result", "prompt('Name?')", popupWord, true, typedWord, 0, JS_RESULT_OTHER,
         "Ann"},
        {"prompt cancelled", "typeof prompt('Name?')", 0, true, 0, 0, JS_RESULT_OTHER, "undefined"},
        {"prompt without text answers the result", "prompt('Name?') == top", popupWord, true, 0, 0,
         JS_RESULT_TRUE, "true"},
        {"prompt whose host left the id in place", "typeof prompt('Name?')", 0, false, 0, 0, JS_RESULT_OTHER,
         "undefined"},
        {"open hands back the new window", "w = open('a.html'); w == top", popupWord, false, 0, 0, JS_RESULT_TRUE,
         "true"},
        {"open that made nothing", "typeof open('a.html')", 0, false, 0, 0, JS_RESULT_OTHER, "undefined"},
        {"alert's value", "typeof alert('x')", 0, false, 0, 0, JS_RESULT_OTHER, "undefined"},
    };
    if (sizeof(JS_Word) == 8) {
        // Only the low 32 bits of a 64-bit word are the timer's number.
        const JS_Word wide = static_cast<JS_Word>(static_cast<int64_t>(0x123456789LL));
        // 0x123456789 loses its leading 1 when cut to 32 bits, and the remaining 0x23456789 is
        // 591751049 in decimal.
        cases.push_back({"the high half is ignored", "setTimeout('x', 5)", 0, false, 0, wide, JS_RESULT_OTHER,
                         "591751049"});
    }
    // The object returned by open or prompt is also what top gives, so a script can prove its
    // identity with == and end in "true".
    host.objectProperties[{kWindowHandle, JS_NAME_TOP}] = popup;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The lambda refers to the current row, so it has to be replaced before another row runs,
        // and no script may call the host after the loop.
        answer = [&row](const zeljs::testing::HostCall&, JS_Word* out1, JS_Word* out2) {
            if (row.storeFirst)
                *out1 = row.firstWord;
            *out2 = row.secondWord;
            return row.result;
        };
        const Outcome outcome = run(row.script);
        EXPECT_EQ(outcome.code, row.code);
        EXPECT_EQ(outcome.text, row.text);
    }
    EXPECT_TRUE(host.reports.empty());
}

// While the host shows a dialog nothing runs; during any other host call
// another context runs to its end, and the running one is refused.
TEST_F(HostFunctions, DialogsRefuseEveryRunOtherCallsOnlyTheRunningOne)
{
    JS_Context* other = makeContext("'other ran'");
    // Declared ahead of the lambda, which captures it by reference; the context itself is made
    // further down, once answer is in place, and is set by the time the first callback runs.
    JS_Context* outer = nullptr;
    struct Nested {
        int nativeId;
        int otherCode;
        std::string otherText;
        int outerCode;
    };
    std::vector<Nested> nested;
    // Each host call tries two evaluations from inside the callback: first an unrelated context,
    // then the one whose script is waiting for this very call.
    answer = [&](const zeljs::testing::HostCall& call, JS_Word*, JS_Word*) -> JS_Word {
        const char* text = nullptr;
        // The same context is evaluated in all six callbacks. Where it is let through, it is
        // expected to reach its end in this one call and to give its text again each time.
        Nested entry{call.nativeId, JS_Evaluate(other, &text), "", 0};
        entry.otherText = text ? text : "<none>";
        const char* outerText = nullptr;
        entry.outerCode = JS_Evaluate(outer, &outerText);
        // A refused run must leave the caller's text pointer alone, so the null from the line
        // above is still there.
        EXPECT_EQ(outerText, nullptr);
        nested.push_back(entry);
        return 0;
    };
    // One statement for each host method under test, six calls in all, then a plain string whose
    // text shows that the refusals inside the callbacks did not disturb the outer run.
    outer = makeContext("alert('a'); confirm('b'); prompt('c'); document.write('d'); setTimeout('e', 1);"
                        "focus(); 'done'");
    // The document is registered after the context is made, which is early enough: the name is
    // looked up when finish runs the script.
    JS_Value* document = make(JS_CLASS_DOCUMENT, 0x10, window);
    host.objectProperties[{kWindowHandle, JS_NAME_DOCUMENT}] = document;
    const Outcome outcome = finish(outer);
    EXPECT_EQ(outcome.code, JS_RESULT_OTHER);
    EXPECT_EQ(outcome.text, "done");
    ASSERT_EQ(nested.size(), 6u);
    for (const Nested& entry : nested) {
        SCOPED_TRACE(entry.nativeId);
        // The ids are those of alert, confirm and prompt. The other three calls, write, setTimeout
        // and focus, let the second context run.
        const bool dialog = entry.nativeId == 1000 || entry.nativeId == 1004 || entry.nativeId == 1007;
        EXPECT_EQ(entry.otherCode, dialog ? JS_RESULT_BUSY : JS_RESULT_OTHER);
        EXPECT_EQ(entry.otherText, dialog ? "<none>" : "other ran");
        EXPECT_EQ(entry.outerCode, JS_RESULT_BUSY);
    }
    // Once the dialog is gone, runs go on as usual.
    EXPECT_EQ(finish(other).text, "other ran");
    EXPECT_TRUE(host.reports.empty());
}

// A script's document.write hands the host a script that itself writes: the
// host runs it from inside the callback, and its output comes in order.
TEST_F(HostFunctions, WrittenScriptsRunFromInsideWrite)
{
    // The document is created with the window as parent, and scripts reach it through the window's
    // document property.
    JS_Value* document = make(JS_CLASS_DOCUMENT, 0x10, window);
    host.objectProperties[{kWindowHandle, JS_NAME_DOCUMENT}] = document;
    std::string page;
    int depth = 0;
    answer = [&](const zeljs::testing::HostCall& call, JS_Word*, JS_Word*) -> JS_Word {
        const char* text = JS_GetObjectStringValue(call.arguments, 1, 1);
        const std::string written = text ? text : "";
        const std::string open = "<script>";
        // Text without the opening tag at its start, including text shorter than the tag, goes
        // straight to the page.
        if (written.compare(0, open.size(), open) != 0) {
            page += written;
            return 0;
        }
        ++depth;
        // Cuts the source out from between the tags: 8 characters for the opening tag, and 9 for
        // the closing one, which has to end the text.
        const std::string source = written.substr(open.size(), written.size() - open.size() - 9);
        // Evaluates a new context while the outer script still waits in write. This works because
        // write is no dialog, and it may nest again through this same lambda.
        const Outcome inner = finish(makeContext(source));
        EXPECT_EQ(inner.code, JS_RESULT_OTHER) << source;
        --depth;
        return 0;
    };
    // The first nested script writes "<b>42", then a script of its own that writes "deep", then
    // "</b>". Each nested run ends before the write that caused it returns, so the pieces land
    // between the outer "<p>" and "</p>" in source order.
    const Outcome outcome = run(R"(document.write('<p>');
document.write('<script>document.write("<b>" + 6 * 7);'
    + 'document.write("<script>document.write(\'deep\')</" + "script>");'
    + 'document.write("</b>")</' + 'script>');
document.write('</p>'); 'ok')");
    EXPECT_EQ(outcome.text, "ok");
    EXPECT_EQ(page, "<p><b>42deep</b></p>");
    EXPECT_EQ(depth, 0);
    EXPECT_TRUE(host.reports.empty());
}

TEST_F(HostFunctions, DocumentFunctionsNeedADocumentAndPassItsWindow)
{
    JS_Value* document = make(JS_CLASS_DOCUMENT, 0x10, window);
    JS_Value* orphan = make(JS_CLASS_DOCUMENT, 0x11);
    // Leaves a plain script object in the window's property plain, which the next statement
    // fetches to use as a parent. Were this to fail, that parent would be missing, hence the fatal
    // check.
    ASSERT_EQ(run("plain = new Object(); 1").code, JS_RESULT_OTHER);
    JS_Value* plainWindowDocument =
        make(JS_CLASS_DOCUMENT, 0x12, JS_GetObjectByName(window, "plain")); // no host handle
    // The parent here is a form, not a window. Its handle 0x13 still arrives as the second handle,
    // because the engine asks for a host object and not for a window.
    JS_Value* formWindowDocument = make(JS_CLASS_DOCUMENT, 0x14, make(JS_CLASS_FORM, 0x13));
    // The names parent, opener and top serve as plain routes from a script to the other documents;
    // none of them holds a window in this test.
    host.objectProperties[{kWindowHandle, JS_NAME_PARENT}] = formWindowDocument;
    host.objectProperties[{kWindowHandle, JS_NAME_DOCUMENT}] = document;
    host.objectProperties[{kWindowHandle, JS_NAME_OPENER}] = orphan;
    host.objectProperties[{kWindowHandle, JS_NAME_TOP}] = plainWindowDocument;
    struct Case {
        const char* script;
        int nativeId;
        JS_Handle handle;
        JS_Handle second;
    };
    const std::vector<Case> cases = {
        {"document.clear()", 1017, 0x10, kWindowHandle},
        {"document.close()", 1018, 0x10, kWindowHandle},
        {"document.open()", 1019, 0x10, kWindowHandle},
        {"document.write('x')", 1020, 0x10, kWindowHandle},
        {"document.writeln('x')", 1021, 0x10, kWindowHandle},
        {"with (document) { write('x') }", 1020, 0x10, kWindowHandle},
        // Without a window the document's own handle comes twice.
        {"opener.write('x')", 1020, 0x11, 0x11},
        {"top.write('x')", 1020, 0x12, 0x12},
        // Any host object the document was made for is its window.
        {"parent.write('x')", 1020, 0x14, 0x13},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.script);
        seen_.clear();
        // The outcome is not looked at, since the rows are about the handles the host receives.
        run(row.script);
        const SeenCall& call = onlyCall();
        EXPECT_EQ(call.nativeId, row.nativeId);
        EXPECT_EQ(call.handle, row.handle);
        EXPECT_EQ(call.second, row.second);
    }

    // Anything but a document as `this`: no value, and the host is not asked.
    seen_.clear();
    // Taking write off its document leaves a function that depends on its receiver. Called on o
    // and then bare, it gives no value both times, so two "undefined" texts are joined.
    EXPECT_EQ(run("w = document.write; o = new Object(); o.w = w; typeof o.w('x') + typeof w('y')").text,
              "undefinedundefined");
    EXPECT_TRUE(seen_.empty());
    EXPECT_TRUE(host.reports.empty());
}

TEST_F(HostFunctions, ElementLocationAndHistoryFunctionsRunOnTheirObject)
{
    JS_Value* document = make(JS_CLASS_DOCUMENT, 0x10, window);
    host.objectProperties[{kWindowHandle, JS_NAME_DOCUMENT}] = document;
    JS_Value* form = add(document, JS_NAME_FORMS, JS_CLASS_FORM, 0x20);
    // The text field is the form's first element, so both forms[0][0] and forms[0].elements[0]
    // lead to handle 0x21.
    add(form, JS_NAME_ELEMENTS, JS_CLASS_TEXT, 0x21);
    add(form, JS_NAME_ELEMENTS, JS_CLASS_SELECT, 0x22);
    host.objectProperties[{kWindowHandle, JS_NAME_LOCATION}] = make(JS_CLASS_LOCATION, 0x30);
    // Made without a parent, so the window handle that go passes cannot come from the history
    // object.
    host.objectProperties[{kWindowHandle, JS_NAME_HISTORY}] = make(JS_CLASS_HISTORY, 0x40);
    struct Case {
        const char* script;
        int nativeId;
        JS_Handle handle;
        JS_Handle second;
        std::vector<std::string> arguments;
    };
    const std::vector<Case> cases = {
        {"document.forms[0].reset()", 1084, 0x20, 0, {}},
        {"document.forms[0].submit()", 1085, 0x20, 0, {}},
        {"document.forms[0][0].blur()", 1089, 0x21, 0, {}},
        {"document.forms[0].elements[0].focus()", 1090, 0x21, 0, {}},
        {"document.forms[0][0].select()", 1091, 0x21, 0, {}},
        {"location.reload(true)", 1102, 0x30, 0, {"true"}},
        {"location.replace('b.html')", 1103, 0x30, 0, {"b.html"}},
        {"history.back()", 1107, 0x40, 0, {}},
        {"history.forward()", 1108, 0x40, 0, {}},
        // go also names the window whose history it walks.
        {"history.go(-2)", 1109, 0x40, kWindowHandle, {"-2"}},
        {"with (history) { go('home.html') }", 1109, 0x40, kWindowHandle, {"home.html"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.script);
        seen_.clear();
        EXPECT_EQ(run(row.script).code, JS_RESULT_OTHER);
        const SeenCall& call = onlyCall();
        EXPECT_EQ(call.nativeId, row.nativeId);
        EXPECT_EQ(call.handle, row.handle);
        // 0 for methods that need no window; go is the exception, with the window's handle.
        EXPECT_EQ(call.second, row.second);
        EXPECT_EQ(call.arguments, row.arguments);
    }

    // On an object that is not the host's, nothing is asked.
    seen_.clear();
    // The three methods are copied to a plain object and an array, which have no host handle. Each
    // call gives "undefined" instead of an error, and the texts are joined.
    EXPECT_EQ(run("o = new Object(); o.s = document.forms[0].submit; o.b = history.back;"
                  "a = new Array(); a.go = history.go; typeof o.s() + typeof o.b() + typeof a.go(1)")
                  .text,
              "undefinedundefinedundefined");
    EXPECT_TRUE(seen_.empty());

    // The host may hand back a value.
    JS_Value* image = make(JS_CLASS_IMAGE, 0x50);
    answer = [&](const zeljs::testing::HostCall&, JS_Word*, JS_Word*) { return reinterpret_cast<JS_Word>(image); };
    EXPECT_EQ(run("typeof document.forms[0].submit()").text, "object");
}

// assign asks the host to put the window's location, with the location's
// handle; its answer becomes a new string.
TEST_F(HostFunctions, AssignPutsTheLocationThroughTheHost)
{
    host.objectProperties[{kWindowHandle, JS_NAME_LOCATION}] = make(JS_CLASS_LOCATION, 0x30);
    // This setting and the next make the host answer the put with a text unlike the address, so
    // the check that follows shows that the call's value is the answer and not the argument.
    host.answerWithText = false;
    host.putAnswer = "loading next.html";
    EXPECT_EQ(run("location.assign('next.html')").text, "loading next.html");
    ASSERT_EQ(host.writes.size(), 1u);
    const zeljs::testing::PropertyWrite& write = host.writes[0];
    // The put is addressed as the window's location property, yet it carries the location object's
    // handle and not the window's 42.
    EXPECT_EQ(write.handle, 0x30u);
    EXPECT_EQ(write.nameId, JS_NAME_LOCATION);
    EXPECT_EQ(write.classCode, JS_CLASS_WINDOW);
    EXPECT_TRUE(write.hasText);
    EXPECT_EQ(write.text, "next.html");
    // The address goes as text alone, whereas a script's plain assignment to location passes the
    // value object along with the text.
    EXPECT_EQ(write.object, nullptr);
    EXPECT_EQ(write.operatorCode, JS_OPERATOR_ASSIGN);
    EXPECT_TRUE(seen_.empty());

    // No address, a null one, or a receiver that is no location: nothing is put.
    host.writes.clear();
    EXPECT_EQ(run("o = new Object(); typeof location.assign() + typeof location.assign(null) + typeof o.assign('x')"
                  "+ typeof assign('x')")
                  .text,
              "undefinedundefinedundefinedundefined");
    EXPECT_TRUE(host.writes.empty());
}

// A handle is the host's own business: whatever its value, 0 included, it
// comes back exactly as given.
TEST_F(HostFunctions, HandlesOfAnyValueComeBackUnchanged)
{
    // The values sit around the sign bit of 32 bits, where a signed conversion on the way would
    // change them, and include 0, which must not be mistaken for a missing handle.
    std::vector<JS_Handle> handles = {0, 1, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu};
    if (sizeof(JS_Handle) == 8)
        handles.push_back(static_cast<JS_Handle>(0xFEDCBA9876543210ull));
    for (JS_Handle handle : handles) {
        SCOPED_TRACE(handle);
        // Window, document and history share one handle, so the loop below can demand the same
        // value in both places for each call.
        JS_Value* frame = make(JS_CLASS_WINDOW, handle);
        JS_Value* document = make(JS_CLASS_DOCUMENT, handle, frame);
        JS_Value* history = make(JS_CLASS_HISTORY, handle);
        host.objectProperties[{handle, JS_NAME_DOCUMENT}] = document;
        host.objectProperties[{handle, JS_NAME_HISTORY}] = history;
        seen_.clear();
        // The third argument makes frame the global object in place of the fixture's window. Four
        // host calls follow, the last one from new Image(), which also goes through callback 4.
        ASSERT_EQ(finish(makeContext("alert(1); document.write(2); history.go(3); new Image()", nullptr, frame)).code,
                  JS_RESULT_OTHER);
        ASSERT_EQ(seen_.size(), 4u);
        for (const SeenCall& call : seen_) {
            EXPECT_EQ(call.handle, handle) << call.nativeId;
            EXPECT_EQ(call.second, handle) << call.nativeId;
        }
    }
}

// An engine whose host registered callback 4 and nothing else.
JS_Word JS_CALL onlyCallHost(JS_Handle, JS_Handle, int nativeId, JS_Value*, JS_Word* out1, JS_Word*)
{
    // Storing 0 tells the engine that prompt has no text; with the result 0 as well, the script
    // sees undefined.
    if (nativeId == 1007)
        *out1 = 0;
    return nativeId == 1004 ? 1 : 0;
}

TEST(HostFunctionsWithFewCallbacks, AbsentCallbacksGiveNullsAndInvisibleProperties)
{
    // These tests do not use the fixture, so they start and end the engine themselves, and each
    // must reach JS_Destroy before another can call JS_Init.
    JS_Init(nullptr, nullptr, nullptr, onlyCallHost, nullptr, nullptr);
    JS_Value* window = JS_CreateObject(JS_CLASS_WINDOW, 1, nullptr);
    JS_Value* location = JS_CreateObject(JS_CLASS_LOCATION, 2, nullptr);
    struct Case {
        const char* script;
        int code;
        const char* text;
    };
    // typeof gives "null" for a null value in this engine, so three properties that the host
    // cannot answer read as "nullnullnull".
    const std::vector<Case> cases = {
        {"typeof status + typeof document + typeof name", JS_RESULT_OTHER, "nullnullnull"},
        {"status == null && document == null", JS_RESULT_TRUE, "true"},
        // Writes without callback 3 leave own properties that no read reaches.
        {"status = 'Ready'; defaultStatus = 'x'; document = 5; location = 'a.html';"
         "'' + status + defaultStatus + document + location",
         JS_RESULT_OTHER, "nullnullnullnull"},
        {"confirm('?')", JS_RESULT_TRUE, "true"},
        {"typeof prompt('?') + typeof alert('!')", JS_RESULT_OTHER, "undefinedundefined"},
        {"closed", JS_RESULT_TRUE, "true"},
        // A run-time error goes unreported, and the result code tells it.
        {"status.length()", JS_RESULT_RUNTIME_ERROR, nullptr},
        // Names the window does not have are stored and read as usual.
        {"total = 3; total + 1", JS_RESULT_OTHER, "4"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.script);
        JS_Script* script = JS_CreateScript(0);
        const char* cursor = row.script;
        ASSERT_EQ(JS_LoadScript(script, &cursor, row.script + std::strlen(row.script), 0), JS_RESULT_COMPLETE);
        JS_Context* context = JS_CreateEvalContext(window, script, nullptr, nullptr);
        const char* text = nullptr;
        // Starting at JS_RESULT_BUSY makes the loop evaluate at least once and repeat until the
        // script has really ended.
        int code = JS_RESULT_BUSY;
        while (code == JS_RESULT_BUSY)
            code = JS_Evaluate(context, &text);
        EXPECT_EQ(code, row.code);
        EXPECT_EQ(text ? std::string(text) : std::string("<none>"), row.text ? row.text : "<none>");
        // The context goes before the script it was created from; the window is shared by all rows
        // and stays.
        JS_DeleteEvalContext(context);
        JS_DeleteScript(script);
    }
    // The access exports answer null for what only the host knows.
    EXPECT_EQ(JS_GetObjectStringValue(window, JS_NAME_NAME, 0), nullptr);
    // An earlier row assigned status, and the lookup still finds nothing: the stored own property
    // stays hidden behind the host's name.
    EXPECT_EQ(JS_GetObjectByName(window, "status"), nullptr);
    EXPECT_EQ(JS_GetObjectHandleValue(window, JS_NAME_DOCUMENT, 0), nullptr);
    EXPECT_STREQ(JS_GetStringValue(location), "object");
    JS_DeleteObject(location);
    JS_DeleteObject(window);
    JS_Destroy();
}

// Without callback 4 (which hosts must give, but may not) the browser
// methods have no value and Image makes nothing.
TEST(HostFunctionsWithFewCallbacks, NoCallHostCallbackGivesNoValues)
{
    JS_Init(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    JS_Value* window = JS_CreateObject(JS_CLASS_WINDOW, 1, nullptr);
    // Both Image calls stand alone as statements, so this script also shows that they end without
    // an error. The last expression joins four "undefined" with closed, which is true here.
    const char source[] = "r = typeof alert('x') + typeof confirm('?') + typeof prompt('?') + typeof setTimeout('x', 1);"
                          "Image(); new Image(); r + closed";
    JS_Script* script = JS_CreateScript(0);
    const char* cursor = source;
    // The end pointer excludes the terminating zero that sizeof counts.
    ASSERT_EQ(JS_LoadScript(script, &cursor, source + sizeof source - 1, 0), JS_RESULT_COMPLETE);
    JS_Context* context = JS_CreateEvalContext(window, script, nullptr, nullptr);
    const char* text = nullptr;
    int code = JS_RESULT_BUSY;
    while (code == JS_RESULT_BUSY)
        code = JS_Evaluate(context, &text);
    EXPECT_EQ(code, JS_RESULT_OTHER);
    EXPECT_STREQ(text, "undefinedundefinedundefinedundefinedtrue");
    JS_DeleteEvalContext(context);
    JS_DeleteScript(script);
    JS_DeleteObject(window);
    JS_Destroy();
}

// Hosts that answer what they should not: callback 1 a null text as a
// string, callback 2 and callback 3 nothing, and prompt's callback 4 leaving
// the first out-word as it found it.
int JS_CALL nullTextProperty(JS_Handle, int, int, const char** text, int*, int*)
{
    *text = nullptr;
    // The engine takes an answer of 0 as a string, which is why typeof status gives "string"
    // although the text is null.
    return 0;
}
JS_Value* JS_CALL nullObjectProperty(JS_Handle, int, int) { return nullptr; }
const char* JS_CALL nullPutAnswer(JS_Handle, int, int, const char*, JS_Value*, int) { return nullptr; }
// Leaves the method's id in the first out-word, so prompt must recognise it and give undefined.
JS_Word JS_CALL untouchedOutWords(JS_Handle, JS_Handle, int, JS_Value*, JS_Word*, JS_Word*) { return 0; }

TEST(HostFunctionsWithOddHosts, NullAnswersGiveEmptyOrNullValues)
{
    JS_Init(nullTextProperty, nullObjectProperty, nullPutAnswer, untouchedOutWords, nullptr, nullptr);
    JS_Value* window = JS_CreateObject(JS_CLASS_WINDOW, 1, nullptr);
    JS_Value* document = JS_CreateObject(JS_CLASS_DOCUMENT, 2, window);
    JS_Value* location = JS_CreateObject(JS_CLASS_LOCATION, 3, nullptr);
    ASSERT_NE(JS_AddObjectIdx(document, JS_NAME_FORMS, JS_CLASS_FORM, 0, 4, nullptr), nullptr);
    ASSERT_NE(JS_AddObjectIdx(document, JS_NAME_IMAGES, JS_CLASS_IMAGE, 0, 5, nullptr), nullptr);
    struct Case {
        const char* script;
        JS_Value* thisObject;
        const char* text;
    };
    // A null text counts as an empty string for reads, assignments and a location's own text,
    // while a null object reads as null. In the fourth row the lookup by name finds nothing, yet
    // length still counts the one form.
    const std::vector<Case> cases = {
        {"typeof status + ':' + status + ':' + status.length", nullptr, "string::0"},
        {"'[' + (status = 'Ready') + ']'", nullptr, "[]"},
        {"typeof prompt('Name?') + typeof document + (top == null)", nullptr, "undefinednulltrue"},
        {"typeof this.forms.order + typeof this.images.logo + this.forms.length", document, "nullnull1"},
        {"this.forms.order == null && this.logo == null", document, "true"},
        {"'[' + this.assign('next.html') + '][' + this + ']'", location, "[][]"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.script);
        JS_Script* script = JS_CreateScript(0);
        const char* cursor = row.script;
        ASSERT_EQ(JS_LoadScript(script, &cursor, row.script + std::strlen(row.script), 0), JS_RESULT_COMPLETE);
        JS_Context* context = JS_CreateEvalContext(window, script, nullptr, row.thisObject);
        const char* text = nullptr;
        int code = JS_RESULT_BUSY;
        while (code == JS_RESULT_BUSY)
            code = JS_Evaluate(context, &text);
        EXPECT_NE(code, JS_RESULT_RUNTIME_ERROR);
        EXPECT_EQ(text ? std::string(text) : std::string("<none>"), row.text);
        JS_DeleteEvalContext(context);
        JS_DeleteScript(script);
    }
    // An empty text and not a null pointer: callback 1 exists and answered, unlike in the tests
    // above where it was absent.
    EXPECT_STREQ(JS_GetObjectStringValue(window, JS_NAME_NAME, 0), "");
    EXPECT_EQ(JS_GetObjectHandleValue(window, JS_NAME_DOCUMENT, 0), nullptr);
    JS_DeleteObject(location);
    JS_DeleteObject(document);
    JS_DeleteObject(window);
    JS_Destroy();
}

} // namespace
} // namespace zeljs::hostclasses::testing

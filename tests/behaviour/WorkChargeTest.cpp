// The work of built-ins counts against the push budget: calls that move megabytes suspend the run, ordinary ones never.
#include "support/FakeHost.h"

#include <gtest/gtest.h>

#include <string>

namespace zeljs::testing {
namespace {

constexpr JS_Handle kWindowHandle = 7;

class WorkCharge : public ::testing::Test {
protected:
    WorkCharge() { window = JS_CreateObject(JS_CLASS_WINDOW, kWindowHandle, nullptr); }
    ~WorkCharge() override { JS_DeleteObject(window); }

    // Runs source on the window to its end; answers how many JS_Evaluate calls it took.
    int evaluations(const std::string& source, int* lastCode = nullptr)
    {
        int code = 0;
        JS_Script* script = host.load(source, &code);
        EXPECT_EQ(code, JS_RESULT_COMPLETE) << source;
        JS_Context* context = JS_CreateEvalContext(window, script, nullptr, nullptr);
        JS_DeleteScript(script);
        const char* text = nullptr;
        int calls = 0;
        do {
            code = JS_Evaluate(context, &text);
            ++calls;
        } while (code == JS_RESULT_BUSY && calls < 1000);
        if (lastCode)
            *lastCode = code;
        JS_DeleteEvalContext(context);
        return calls;
    }

    FakeHost host;
    JS_Value* window = nullptr;
};

TEST_F(WorkCharge, EachCallThatMovesMegabytesSuspendsTheRun)
{
    // s: 4 MB of x; u: 64 KB of x; b: u's bytes as an array; w: 4 MB of
    // spaces, then a digit; e: a 64 KB comment; d: 4 MB of digits; o, p, q:
    // objects with two and twenty properties and an array.
    int code = 0;
    evaluations("s = 'x'; for (i = 0; i < 22; i++) s = s + s; t = s + ''; u = s.substring(0, 65536);"
                "b = u.split(''); w = ' '; for (i = 0; i < 22; i++) w = w + w; w = w + '1';"
                "e = '/*' + u + '*/'; d = '1'; for (i = 0; i < 22; i++) d = d + d;"
                "o = new Object(); o[s] = 1; o.x = 2; p = new Object(); for (i = 0; i < 20; i++) p['p' + i] = i;"
                "q = new Array(); 0",
                &code);
    ASSERT_EQ(code, JS_RESULT_OTHER);
    ASSERT_TRUE(host.reports.empty());
    struct Row {
        const char* name;
        const char* call;
    };
    const Row rows[] = {
        {"indexOf", "s.indexOf('y')"},
        {"lastIndexOf", "s.lastIndexOf('y')"},
        {"split at a separator", "s.split('y')"},
        {"split into bytes", "u.split('')"},
        {"substring", "s.substring(1)"},
        {"case conversion", "s.toUpperCase()"},
        {"an HTML tag", "s.bold()"},
        {"escape", "escape(s)"},
        {"unescape", "unescape(s)"},
        {"join", "b.join('')"},
        {"sort", "b.sort()"},
        {"reverse", "b.reverse()"},
        {"concatenation", "s + 'y'"},
        {"comparison", "s == t"},
        {"parseInt", "parseInt(w)"},
        {"parseFloat", "parseFloat(w)"},
        {"eval", "eval(e)"},
        {"the Function constructor", "new Function(e)"},
        {"a long property name written", "o[s] = 2"},
        {"a long property name read", "o[s]"},
        {"a long property name looked up in the name index", "p[s]"},
        {"a long digit name on an array", "q[d] = 1"},
        {"a long numeric text converted", "d - 0"},
        {"Date.parse", "Date.parse(s)"},
        {"the Date constructor", "new Date(d)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Three calls, each charged more than a whole budget: at least one
        // suspension after each, then the end.
        EXPECT_GE(evaluations(std::string("for (n = 0; n < 3; n++) r = ") + row.call + "; n", &code), 4);
        EXPECT_EQ(code, JS_RESULT_OTHER);
    }
    EXPECT_TRUE(host.reports.empty());
}

TEST_F(WorkCharge, AChargeBeyondOneBudgetIsPaidByTheCallsThatFollow)
{
    // One search of 16 MB in a script without a loop: the host sees it as
    // many suspensions, as if the script had looped for that long, and the
    // run then goes on to its end.
    int code = 0;
    evaluations("s = 'x'; for (i = 0; i < 24; i++) s = s + s; 0", &code);
    ASSERT_EQ(code, JS_RESULT_OTHER);
    EXPECT_GT(evaluations("r = s.indexOf('y'); r == -1", &code), 4);
    EXPECT_EQ(code, JS_RESULT_TRUE);
}

TEST_F(WorkCharge, OrdinaryCallsKeepTheirSuspensionPoints)
{
    // Each loop suspends exactly as often over texts and arrays of ordinary
    // size (a text of 360 bytes, an array of 73 words, a
    // comment to compile, 200 new elements, a property named by the text, a
    // date, a number) as over empty ones, on which the calls do nothing.
    const std::string ordinary = "t = 'the quick brown fox jumps over the lazy dog, '; t = t + t + t + t + t + t + t + t;"
                                 "a = t.split(' '); c = '/*' + t + '*/'; k = 200; o = new Object(); o[t] = 1;"
                                 "m = 'Mon, 25 Dec 1995 13:30:00 GMT'; f = '12345.6789e2'; ";
    const std::string empty = "t = ''; a = new Array(); c = ''; k = 0; o = new Object(); m = ''; f = ''; ";
    const char* calls[] = {"t.split(' ')", "t.split('')", "t.indexOf('cat')", "t.lastIndexOf('cat')", "escape(t)",
                           "unescape(t)", "a.join('-')", "a.sort()", "a.reverse()", "t.toUpperCase()", "t + t",
                           "t < t", "parseFloat(t)", "eval(c)", "new Array(k)", "o[t]", "o[t] = 2",
                           "Date.parse(m)", "new Date(m)", "f - 0"};
    for (const char* call : calls) {
        SCOPED_TRACE(call);
        const std::string loop = std::string("for (n = 0; n < 3000; n++) r = ") + call + "; n";
        const int reference = evaluations(empty + loop);
        EXPECT_GT(reference, 2);
        EXPECT_EQ(evaluations(ordinary + loop), reference);
    }
}

TEST_F(WorkCharge, ALargeSortOfLocationsAsksTheHostOnceForEach)
{
    // Up to 2048 values the walk asks for a location's href at each of its
    // comparisons; above, each href is asked once, in the same final order.
    constexpr int kLocationHref = 31;
    constexpr int kWindowLocation = 151;
    JS_Value* location = JS_CreateObject(29, 0x29, window);
    host.objectProperties[{kWindowHandle, kWindowLocation}] = location;
    host.answerText(0x29, kLocationHref, "m");
    struct Row {
        int count;
        bool onceEach;
    };
    for (const Row& row : {Row{30, false}, Row{3000, true}}) {
        SCOPED_TRACE(row.count);
        int code = 0;
        evaluations("a = new Array(); for (i = 0; i < " + std::to_string(row.count) +
                        "; i++) a[i] = i % 3 ? (i % 2 ? 'z' : 'a') : location; 0",
                    &code);
        ASSERT_EQ(code, JS_RESULT_OTHER);
        host.reads.clear();
        // Each location is printed once more by join.
        evaluations("a.sort(); s = a.join(''); s.length == " + std::to_string(row.count) +
                        " && s.indexOf('ma') < 0 && s.indexOf('za') < 0 && s.indexOf('zm') < 0",
                    &code);
        EXPECT_EQ(code, JS_RESULT_TRUE);
        const std::size_t locations = static_cast<std::size_t>(row.count + 2) / 3;
        std::size_t hrefReads = 0;
        for (const PropertyRead& read : host.reads)
            hrefReads += read.nameId == kLocationHref ? 1 : 0;
        if (row.onceEach)
            EXPECT_EQ(hrefReads, 2 * locations);
        else
            EXPECT_GT(hrefReads, 5 * locations);
    }
    EXPECT_TRUE(host.reports.empty());
    JS_DeleteObject(location);
}

} // namespace
} // namespace zeljs::testing

// The allocation-failure sweep: a page and its scripts run with the k-th engine
// allocation failing, once and from there on, for every k the clean run reaches.
//
//   zeljs_allocation_sweep SET [--sites FILE | --show]
//
// SET names one group of scripts (language, library, page). Each run must end
// without a crash, answer only documented result codes, report each run-time
// error exactly once, and, after the host has given everything back and called
// JS_Destroy, leave no engine block allocated. With --sites, the return
// addresses of every allocation of the clean run are written to FILE (one
// module offset per line) so that the allocation sites reached can be counted;
// with --show, what each script of the clean run gives is printed.
#include "support/FakePage.h"
#include "util/Memory.h"
#include "zeljs32.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <dlfcn.h>
#include <execinfo.h>
#endif

namespace {

using zeljs::testing::FakeHost;
using zeljs::testing::FakePage;

struct Script {
    const char* name;
    const char* source;
};

// The language: statements, operators, functions, names, suspensions and both kinds of error.
const std::vector<Script> kLanguage = {
    {"statements", R"(
        var total = 0, i, names = "";
        for (i = 0; i < 5; i++) { if (i == 3) continue; total += i; }
        while (total > 0) { total -= 4; if (total < 2) break; }
        o = new Object(); o.a = 1; o["b"] = "two"; o[3] = 3.5;
        for (n in o) names += n + ",";
        with (o) { a = a + 1; }
        x = total ? "yes" : 'no';
        y = 3; do_nothing = ""; if (!y) y = 0; else { y = y * 2; }
        z = typeof o + typeof 1 + typeof "s" + typeof null + typeof f; void (v = 1);
        names + x + y + z)"},
    {"operators", R"(
        a = 7; b = 0x1F; c = 017; d = 1.5e3; s = "t\"\n\x41\101";
        r = a + b - c * d / 2 % 5;
        r = (a & b) | (a ^ c) << 2 >> 1 >>> 1;
        r += 1; r -= 2; r *= 3; r /= 4; r %= 5; r &= 6; r |= 1; r ^= 2; r <<= 1; r >>= 1; r >>>= 1;
        q = !a || a && b; q = a == b; q = a != b; q = a < b; q = a <= b; q = a > b; q = a >= b;
        q = -a + ~b + ++a + a++ + --b + b--;
        t = "ab" < "b"; u = "3" * "4"; v = "x" + 1 + true + null;
        r + q + s + t + u + v)"},
    {"functions", R"(
        function fact(n) { if (n <= 1) return 1; return n * fact(n - 1); }
        function Point(x, y) { this.x = x; this.y = y; }
        function sum() { var t = 0; for (var i = 0; i < sum.arguments.length; i++) t += sum.arguments[i]; return t; }
        Point.prototype.norm = 3;
        p = new Point(1, 2); q = new Point;
        add = new Function("a", "b", "return a + b");
        e = eval("fact(5) + 1");
        "" + fact(6) + p.x + p.y + p.norm + sum(1, 2, 3) + add(2, 3) + e + fact)"},
    {"long loop", R"(
        var count = 0;
        for (var i = 0; i < 3000; i++) count += i;
        count)"},
    {"run-time error", "a = 1; b = nothing.field + 2; c = 3"},
    {"syntax error", "a = (1 + ; b = 2"},
    {"deep nesting", "x = ((((((((((((((((((((1)))))))))))))))))))) + -(-(-(!(!(~1)))));"
                     "{{{{{{{{ if (x) if (x) if (x) while (x) { x = 0; } }}}}}}}} x"},
    {"returns in loops", R"(
        function find(a, v) { for (var i = 0; i < a.length; i++) { if (a[i] == v) return i; } return -1; }
        function scan(o) { var r = ""; for (var k in o) { if (k == "stop") break; r += k; } return r; }
        b = new Array("x", "y", "z"); w = new Object(); w.first = 1; w.stop = 2; w.last = 3;
        "" + find(b, "y") + find(b, "q") + scan(w) + scan(b))"},
};

// The library: strings, numbers, Math, Date, the global functions and arrays.
const std::vector<Script> kLibrary = {
    {"strings", R"(
        s = "Hello, world";
        t = s.length + s.charAt(4) + s.indexOf("o") + s.lastIndexOf("o") + s.indexOf("o", 5);
        t += s.substring(2, 7) + s.toUpperCase() + s.toLowerCase();
        parts = s.split(", "); t += parts.length + parts[1];
        t += s.anchor("a") + s.big() + s.blink() + s.bold() + s.fixed() + s.fontcolor("red") + s.fontsize(3);
        t += s.italics() + s.link("u") + s.small() + s.strike() + s.sub() + s.sup();
        w = new String("wrapped"); t += w + w.length;
        t)"},
    {"numbers and Math", R"(
        n = Math.abs(-2) + Math.ceil(1.2) + Math.floor(1.8) + Math.round(2.5) + Math.max(1, 9) + Math.min(1, 9);
        n += Math.sqrt(16) + Math.pow(2, 8) + Math.exp(0) + Math.log(1) + Math.sin(0) + Math.cos(0) + Math.tan(0);
        n += Math.asin(0) + Math.acos(1) + Math.atan(0) + Math.random() * 0 + Math.PI + Math.E + Math.LN2;
        n += Math.LN10 + Math.LOG2E + Math.LOG10E + Math.SQRT2 + Math.SQRT1_2;
        m = new Number(5); n += m + Number.MAX_VALUE + Number.MIN_VALUE;
        x = 1 / 3; y = "" + x + (0 / 0) + (1 / 0) + (-1 / 0) + 1e21 + 1e-7;
        n + y + m.toString())"},
    {"globals", R"(
        g = parseInt("42px") + parseInt("ff", 16) + parseFloat("3.25e1x") + isNaN("abc") + isNaN(1);
        e = escape("a b&c/\xe9"); u = unescape(e) + unescape("%41%2");
        v = eval("1 + 2") + eval("var q = 5; q * 2");
        g + e + u + v)"},
    {"eval of bad text", "k = eval(\"(\") + \"\""},
    {"dates", R"(
        d = new Date(96, 1, 29, 12, 30, 15);
        t = d.getYear() + d.getMonth() + d.getDate() + d.getDay() + d.getHours() + d.getMinutes() + d.getSeconds();
        d.setYear(97); d.setMonth(3); d.setDate(4); d.setHours(5); d.setMinutes(6); d.setSeconds(7);
        t += d.getTime() + d.toGMTString() + d.toLocaleString() + Date.UTC(96, 0, 1) + Date.parse("Jan 1, 1996");
        e = new Date("Feb 2, 1996 10:00:00"); f = new Date(0);
        t + e + f + d.getTimezoneOffset())"},
    {"arrays", R"(
        a = new Array(); a[0] = "pear"; a[1] = "apple"; a[2] = 10; a[3] = 9; a[4] = "fig";
        a.sort(); j = a.join("-"); a.reverse(); k = a.join();
        b = new Array(3); c = new Array(1, 2, "three");
        o = new Object(); o.toString = 5; o.valueOf = 6;
        l = "abcdefghijklmnopqrstuvwxyz0123456789"; l = l + l + l + l + l;
        long = new Array(l + "c", l + "a", l + "b"); long.sort();
        mixed = new Array(l + "b", new Object(), l + "a", 7); mixed.sort();
        j + k + b.length + c.length + c + o.assign + o + long[0].length)"},
    {"long texts", R"(
        function describe(n) { var text = "the long text of a function with a body that goes on"; return n + text; }
        p = "0123456789abcdefghijklmnopqrstuvwxyz"; p = p + p + p + p + p + p + p + p;
        h = "prefix " + p + " suffix " + describe;
        "" + h.indexOf(p) + h.lastIndexOf(p) + h.indexOf(describe) + h.split(p).length + h.indexOf(describe, 3))"},
};

// The page: host objects, their collections and methods, handlers, and the object-access exports.
const std::vector<Script> kPage = {
    {"window and document", R"(
        status = "Loading"; defaultStatus = "x";
        t = window.name + self.status + top.name + parent.name + window.closed + (window == self);
        function Shown() { this.toString = showIt; } function showIt() { return "shown"; }
        d = document; d.write("<p>", t, "</p>", new Shown()); d.writeln("done");
        t += d.title + d.cookie + d.location.href + location + history.length + t.indexOf(location);
        d.title = "New"; d.bgColor = "white";
        t)"},
    {"forms", R"(
        f = document.forms[0];
        t = f.name + f.length + f.elements[0].value + f.who.value + f[1].type + f.size.length;
        t += f.size[1].checked + f.pick.options[1].text + f.pick.selectedIndex + document.order.name;
        function clicked() { return 1; }
        f.who.value = "Bob"; f.go.onclick = clicked; f.go.onclick = 5; f.go.onclick = new Object();
        f.submit(); f.reset(); f.who.focus(); f.who.select();
        t)"},
    {"images and links", R"(
        t = document.images.length + document.images[1].width + document.images.logo.name + document.logo;
        img = new Image(); img2 = Image(); t += img + img2;
        t += document.links[0].href + document.anchors.length + document.links.length;
        document.images[0].src = "b.gif"; document.links[0].href = "x.html";
        t)"},
    {"navigator", R"(
        n = navigator;
        t = n.userAgent + n.appName + n.plugins.length + n.plugins[0].name + n.plugins.Player.description;
        t += n.mimeTypes[0].type + n.mimeTypes[0].enabledPlugin.name + n.plugins[0][0].type + n.javaEnabled();
        for (p in n) t += p;
        t)"},
    {"window methods", R"(
        alert("hi"); c = confirm("sure?"); p = prompt("name", "x");
        id = setTimeout("a = 1", 100); clearTimeout(id);
        w = open("a.html", "w"); focus(); blur(); scroll(0, 10);
        location.assign("b.html"); location.reload(); location.replace("c.html");
        history.back(); history.forward(); history.go(-1);
        "" + c + p + id + taint(1) + untaint(2))"},
};

constexpr int kMaxEvaluations = 400;

bool g_show = false; // --show: print what each script of the clean run gives

struct Sweep {
    std::uint64_t failAt = 0; // 0: the clean run
    bool fromThereOn = false;
    int failures = 0;

    void fail(const char* what, const char* script, int code)
    {
        ++failures;
        std::fprintf(stderr, "k=%" PRIu64 "%s %s: %s (code %d)\n", failAt, fromThereOn ? "+" : "", script, what,
                     code);
    }
};

bool isEndCode(int code)
{
    return code == JS_RESULT_TRUE || code == JS_RESULT_FALSE || code == JS_RESULT_OTHER;
}

// The reports made since `from`: `expected` reports of `code` (at most that
// many when `atMost` is set), each within its buffer and with the handle that
// goes with its code. During a run (`code` 1001), syntax reports from eval and
// the Function constructor may come too.
void checkReports(Sweep& sweep, FakeHost& host, std::size_t from, int code, std::size_t expected, bool atMost,
                  const char* name)
{
    std::size_t count = 0;
    for (std::size_t at = from; at < host.reports.size(); ++at) {
        const auto& report = host.reports[at];
        if (report.message.size() >= 1024)
            sweep.fail("a report longer than its buffer", name, static_cast<int>(report.message.size()));
        if (report.code == code)
            ++count;
        else if (code != JS_RESULT_RUNTIME_ERROR || report.code != JS_RESULT_SYNTAX_ERROR)
            sweep.fail("a report with an unexpected code", name, report.code);
        const JS_Handle handle = report.code == JS_RESULT_RUNTIME_ERROR ? FakePage::kWindowHandle : 0;
        if (report.handle != handle)
            sweep.fail("a report with the wrong handle", name, static_cast<int>(report.handle));
    }
    if (atMost ? count > expected : count != expected)
        sweep.fail("wrong number of error reports", name, static_cast<int>(count));
}

// Runs a context until it ends, fails or has been evaluated kMaxEvaluations times.
void runContext(Sweep& sweep, FakeHost& host, JS_Context* context, const char* name)
{
    for (int evaluation = 0; evaluation < kMaxEvaluations; ++evaluation) {
        const std::size_t before = host.reports.size();
        const char* text = nullptr;
        const int code = JS_Evaluate(context, &text);
        if (code == JS_RESULT_RUNTIME_ERROR) {
            if (g_show)
                std::printf("%s: 1001 %s\n", name, host.reports.empty() ? "" : host.reports.back().message.c_str());
            checkReports(sweep, host, before, JS_RESULT_RUNTIME_ERROR, 1, false, name);
            return;
        }
        checkReports(sweep, host, before, JS_RESULT_RUNTIME_ERROR, 0, false, name);
        if (isEndCode(code)) {
            if (text)
                (void)std::strlen(text); // the text must be readable
            if (g_show)
                std::printf("%s: %d after %d suspensions: %s\n", name, code, evaluation, text ? text : "<none>");
            return;
        }
        if (code != JS_RESULT_BUSY) {
            sweep.fail("an undocumented result of JS_Evaluate", name, code);
            return;
        }
    }
    sweep.fail("a run that never ends", name, JS_RESULT_BUSY);
}

// Loads the script in three pieces, as text arrives from the network.
JS_Script* loadInPieces(Sweep& sweep, FakeHost& host, const char* source, const char* name)
{
    JS_Script* script = JS_CreateScript(0);
    if (!script)
        return nullptr;
    const std::string text = source;
    const std::size_t cuts[] = {text.size() / 3, 2 * text.size() / 3, text.size()};
    const std::size_t before = host.reports.size();
    std::string pending;
    std::size_t taken = 0;
    int code = JS_RESULT_COMPLETE;
    for (std::size_t piece = 0; piece < 3; ++piece) {
        pending.append(text, taken, cuts[piece] - taken);
        taken = cuts[piece];
        const bool moreInput = piece < 2;
        const char* cursor = pending.data();
        const char* end = cursor + pending.size();
        code = JS_LoadScript(script, &cursor, end, moreInput);
        if (cursor < pending.data() || cursor > end)
            sweep.fail("the cursor left the text", name, code);
        if (code == JS_RESULT_NEED_MORE_INPUT && moreInput) {
            pending.assign(cursor, end);
            continue;
        }
        if (code == JS_RESULT_COMPLETE && cursor != end)
            sweep.fail("complete without consuming the text", name, code);
        if (code != JS_RESULT_COMPLETE && code != JS_RESULT_SYNTAX_ERROR)
            sweep.fail("an undocumented result of JS_LoadScript", name, code);
        break;
    }
    // A failed allocation makes 1000 without a report; a syntax error reports once.
    checkReports(sweep, host, before, JS_RESULT_SYNTAX_ERROR, code == JS_RESULT_SYNTAX_ERROR ? 1 : 0,
                 code == JS_RESULT_SYNTAX_ERROR, name);
    if (code != JS_RESULT_COMPLETE) {
        if (g_show)
            std::printf("%s: load %d %s\n", name, code, host.reports.empty() ? "" : host.reports.back().message.c_str());
        JS_DeleteScript(script);
        return nullptr;
    }
    return script;
}

// Reads a few results back the way a host does, through the object-access exports.
void readBack(JS_Value* window)
{
    if (!window)
        return;
    const char* names[] = {"t", "x", "n", "g", "a", "document", "nothing"};
    for (const char* name : names) {
        JS_Value* value = JS_GetObjectByName(window, name);
        if (const char* text = JS_GetStringValue(value))
            (void)std::strlen(text);
    }
    if (const char* text = JS_GetObjectStringValue(window, 24, 0))
        (void)std::strlen(text);
    (void)JS_GetObjectHandleValue(window, 145, 0);
    (void)JS_GetObjectHandleValue(window, 0, 1);
}

// One whole life of the engine: start, the page, every script of the set, a
// handler, and the tear-down.
void runOnce(Sweep& sweep, const std::vector<Script>& scripts)
{
    FakeHost host;
    {
        FakePage page(host);
        for (const Script& script : scripts) {
            JS_Script* loaded = loadInPieces(sweep, host, script.source, script.name);
            if (!loaded)
                continue;
            JS_Context* context = page.window() ? JS_CreateEvalContext(page.window(), loaded, nullptr, nullptr)
                                                : nullptr;
            JS_DeleteScript(loaded); // the context keeps it
            if (!context)
                continue;
            runContext(sweep, host, context, script.name);
            readBack(page.window());
            JS_DeleteEvalContext(context);
        }

        // An event handler of the page's button, run twice.
        const char handler[] = "t = this.name + this.form.name; function helper() { return 2; } helper()";
        const std::size_t before = host.reports.size();
        JS_Value* function = JS_LoadEventHandler(7, handler, static_cast<int>(sizeof handler - 1), page.window());
        checkReports(sweep, host, before, JS_RESULT_SYNTAX_ERROR, 0, false, "handler");
        JS_Value* again = JS_NewInstance(function);
        if (function && page.window()) {
            JS_Context* context = JS_CreateEvalContext(page.window(), nullptr, function, page.button());
            if (context) {
                runContext(sweep, host, context, "handler");
                runContext(sweep, host, context, "handler again");
                JS_DeleteEvalContext(context);
            }
        }
        JS_DeleteObject(again);
        JS_DeleteObject(function);
    }
}

#if defined(__GLIBC__)
std::set<std::uintptr_t>* g_sites = nullptr;

// The allocation's caller chain, as offsets into their modules: every frame
// but this observer, the allocator's own and the C runtime's.
void recordSite()
{
    void* frames[8];
    const int depth = backtrace(frames, 8);
    for (int at = 1; at < depth; ++at) {
        Dl_info info;
        if (dladdr(frames[at], &info) && info.dli_fbase)
            g_sites->insert(reinterpret_cast<std::uintptr_t>(frames[at]) -
                            reinterpret_cast<std::uintptr_t>(info.dli_fbase));
    }
}
#endif

} // namespace

int main(int argc, char** argv)
{
    using zeljs::util::allocationStats;
    using zeljs::util::resetAllocationCount;
    using zeljs::util::setAllocationFailure;

    const std::vector<Script>* scripts = nullptr;
    const std::string set = argc > 1 ? argv[1] : "";
    if (set == "language")
        scripts = &kLanguage;
    else if (set == "library")
        scripts = &kLibrary;
    else if (set == "page")
        scripts = &kPage;
    if (!scripts) {
        std::fprintf(stderr, "usage: %s language|library|page [--sites FILE]\n", argv[0]);
        return 2;
    }
    const char* sitesFile = argc > 3 && std::strcmp(argv[2], "--sites") == 0 ? argv[3] : nullptr;
    g_show = argc > 2 && std::strcmp(argv[2], "--show") == 0;

    Sweep sweep;
    const std::uint64_t liveAtStart = allocationStats().live;
#if defined(__GLIBC__)
    std::set<std::uintptr_t> sites;
    if (sitesFile) {
        g_sites = &sites;
        zeljs::util::setAllocationObserver(recordSite);
    }
#endif
    resetAllocationCount();
    runOnce(sweep, *scripts);
    zeljs::util::setAllocationObserver(nullptr);
    g_show = false;
    const std::uint64_t total = allocationStats().allocations;
    if (allocationStats().live != liveAtStart)
        sweep.fail("blocks left after the clean run", "", static_cast<int>(allocationStats().live - liveAtStart));
#if defined(__GLIBC__)
    if (sitesFile) {
        if (std::FILE* out = std::fopen(sitesFile, "w")) {
            for (std::uintptr_t site : sites)
                std::fprintf(out, "0x%" PRIxPTR "\n", site);
            std::fclose(out);
        }
    }
#endif

    for (int mode = 0; mode < 2; ++mode) {
        sweep.fromThereOn = mode == 1;
        for (std::uint64_t k = 1; k <= total; ++k) {
            sweep.failAt = k;
            resetAllocationCount();
            setAllocationFailure(k, sweep.fromThereOn);
            runOnce(sweep, *scripts);
            setAllocationFailure(0, false);
            const std::uint64_t live = allocationStats().live;
            if (live != liveAtStart) {
                sweep.fail("blocks left after JS_Destroy", "", static_cast<int>(live - liveAtStart));
                return 1; // the counts are off for every later run
            }
            if (sweep.failures > 20)
                return 1;
        }
    }
    std::printf("%s: %" PRIu64 " allocations in the clean run, each failed once and from there on; %d failures\n",
                set.c_str(), total, sweep.failures);
    return sweep.failures == 0 ? 0 : 1;
}

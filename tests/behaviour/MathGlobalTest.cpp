// Math, the global functions and every object's toString and valueOf, through scripts run by the C interface.
#include "support/InterpreterTestSupport.h"

#include <string>

namespace zeljs::interp::testing {
namespace {

using MathGlobal = InterpreterTest;

// The expected texts come from an engine that differs from current JavaScript in places. A missing
// or null argument gives no value instead of NaN, and max and min need both of their arguments.
// The rows for these cases go through typeof, so they see the kind of the result and not just its
// printed form.
TEST_F(MathGlobal, MathFunctionsComputeWithTheCRuntime)
{
    // Halves round towards positive infinity, as floor(x + 0.5) would: -2.5 gives floor(-2.0) =
    // -2, while -2.6 gives floor(-2.1) = -3. Text that is no number turns into a sentinel of
    // magnitude 2^31, which is why abs('abc') is 2147483648. The engine's own NaN value is
    // distinct from the NaN that sqrt(-1) computes, and isNaN answers true for the first alone.
    checkRows({
        {"round takes a half up", "Math.round(2.5)", kOther, "3", nullptr},
        {"round takes a negative half up too", "Math.round(-2.5)", kOther, "-2", nullptr},
        {"round below a half goes down", "Math.round(2.4)", kOther, "2", nullptr},
        {"round of a negative number past the half", "Math.round(-2.6)", kOther, "-3", nullptr},
        {"round of an integer is the integer", "Math.round(-7)", kOther, "-7", nullptr},
        {"abs", "Math.abs(-3)", kOther, "3", nullptr},
        {"abs of a non-numeric string is the sentinel's magnitude", "Math.abs('abc')", kOther, "2147483648",
         nullptr},
        {"abs of a numeric string", "Math.abs('-4.5')", kOther, "4.5", nullptr},
        {"floor", "Math.floor(-1.5)", kOther, "-2", nullptr},
        {"ceil", "Math.ceil(1.2)", kOther, "2", nullptr},
        {"sqrt", "Math.sqrt(16)", kOther, "4", nullptr},
        {"exp, log and cos at their fixed points", "Math.exp(0) + Math.log(1) + Math.cos(0)", kOther, "2",
         nullptr},
        {"sin, tan, atan and asin of zero", "Math.sin(0) + Math.tan(0) + Math.atan(0) + Math.asin(0)", kOther, "0",
         nullptr},
        {"acos of one", "Math.acos(1)", kOther, "0", nullptr},
        {"pow", "Math.pow(2, 10)", kOther, "1024", nullptr},
        {"max", "Math.max(1, 2)", kOther, "2", nullptr},
        {"min", "Math.min(1, 2)", kOther, "1", nullptr},
        {"max of a string and a number", "Math.max('7', 3)", kOther, "7", nullptr},
        {"max with one argument has no value", "typeof Math.max(1)", kOther, "undefined", nullptr},
        {"a null argument gives no value", "typeof Math.abs(null)", kOther, "undefined", nullptr},
        {"no argument gives no value", "typeof Math.floor()", kOther, "undefined", nullptr},
        {"NaN passes through a one-argument function", "isNaN(Math.abs(Number.NaN))", kTrue, "true", nullptr},
        {"NaN first passes through max", "isNaN(Math.max(Number.NaN, 1))", kTrue, "true", nullptr},
        {"NaN second passes through min", "isNaN(Math.min(1, Number.NaN))", kTrue, "true", nullptr},
        {"NaN passes through round", "Math.round(Number.NaN)", kOther, "NaN", nullptr},
        {"the C runtime's NaN is not a NaN value", "isNaN(Math.sqrt(-1))", kFalse, "false", nullptr},
        {"an overflow prints as Infinity", "Math.exp(1000)", kOther, "Infinity", nullptr},
        {"a negative overflow prints as -Infinity", "'' + -Math.exp(1000)", kOther, "-Infinity", nullptr},
        {"Infinity joins texts by its name", "Math.pow(10, 400) + '!'", kOther, "Infinity!", nullptr},
    });
}

// New dates draw their milliseconds without touching Math.random's generator,
// so a page that makes a date before every draw still gets new numbers.
TEST_F(MathGlobal, RandomDoesNotRepeatAfterNewDate)
{
    // If a new date reseeded the generator, both calls of r() could draw the same number and a ==
    // b would be true. In the second row each slot is one digit from 0 to 7, so s.length counts
    // the distinct slots found. The limit of 10000 draws turns a stuck generator into a short s
    // and a failed row, where the loop would otherwise never end.
    checkRows({
        {"two draws around new dates differ",
         "function r() { var d = new Date(); return Math.random(); } a = r(); b = r(); a == b", kFalse, "false",
         nullptr},
        {"a loop drawing until it finds a free slot ends",
         "s = ''; n = 0; while (s.length < 8 && n < 10000) { d = new Date(); c = Math.floor(Math.random() * 8);"
         " if (s.indexOf('' + c) < 0) s = s + c; n++ } s.length", kOther, "8", nullptr},
    });
}

// The interval is half open: 0 may be drawn but 1 may not. Scripts rely on this when they scale a
// draw to an index, since Math.floor(1 * 8) would be 8, one past the last of eight slots.
TEST_F(MathGlobal, RandomStaysInTheUnitInterval)
{
    // The script's last expression is its result, so a single draw out of range leaves ok false
    // and changes the result code from kTrue.
    const Outcome outcome = run("ok = true; for (i = 0; i < 2000; i++) { r = Math.random();"
                                " if (r < 0 || r >= 1) ok = false } ok");
    EXPECT_EQ(outcome.code, kTrue);
    EXPECT_TRUE(host.reports.empty());
}

// The prefix picks the radix when none is given, or when the given one is 0 or negative. A radix
// of 1 or above 36 gives NaN, and text without a usable digit reads as 0, not as NaN.
TEST_F(MathGlobal, ParseIntReadsSignRadixAndDigits)
{
    // Digits accumulate by radix: 'zz' in base 36 is 35 * 36 + 35 = 1295. A number subject is
    // first turned into its decimal text, so 255 with radix 16 is 2 * 256 + 5 * 16 + 5 = 597.
    // Overflow stops at 2^32 - 1 and a leading minus is applied after that, which gives
    // -4294967295. A minus behind white space takes another path and wraps, so ' -1' becomes 2^32
    // - 1. Seventeen doublings of '9' make the 131072 digits.
    checkRows({
        {"trailing text is ignored", "parseInt('42px')", kOther, "42", nullptr},
        {"digits then letters", "parseInt('12abc')", kOther, "12", nullptr},
        {"0x chooses hexadecimal", "parseInt('0x1A')", kOther, "26", nullptr},
        {"0x with lower-case digits", "parseInt('0x1f')", kOther, "31", nullptr},
        {"0X is not a hexadecimal prefix: octal stops at the X", "parseInt('0X1F')", kOther, "0", nullptr},
        {"a leading zero chooses octal", "parseInt('017')", kOther, "15", nullptr},
        {"octal stops at 8", "parseInt('08')", kOther, "0", nullptr},
        {"a minus sign", "parseInt('-12')", kOther, "-12", nullptr},
        {"a minus sign before hexadecimal", "parseInt('-0x10')", kOther, "-16", nullptr},
        {"a number argument", "parseInt(-12)", kOther, "-12", nullptr},
        {"a fraction is cut", "parseInt(3.99)", kOther, "3", nullptr},
        {"no digits read zero", "parseInt('abc')", kOther, "0", nullptr},
        {"the empty text reads zero", "parseInt('')", kOther, "0", nullptr},
        {"leading white space", "parseInt('  12')", kOther, "12", nullptr},
        {"radix 2", "parseInt('101', 2)", kOther, "5", nullptr},
        {"radix 16 skips the prefix", "parseInt('0x1f', 16)", kOther, "31", nullptr},
        {"radix 16 without a prefix", "parseInt('ff', 16)", kOther, "255", nullptr},
        {"radix 36", "parseInt('zz', 36)", kOther, "1295", nullptr},
        {"radix 0 chooses as if absent", "parseInt('017', 0)", kOther, "15", nullptr},
        {"a negative radix chooses as if absent", "parseInt('0x10', -4)", kOther, "16", nullptr},
        {"radix 1 is NaN", "parseInt('1', 1)", kOther, "NaN", nullptr},
        {"radix 37 is NaN", "parseInt('1', 37)", kOther, "NaN", nullptr},
        {"a huge radix is NaN", "parseInt('1', 99999999999)", kOther, "NaN", nullptr},
        {"a huge negative radix chooses", "parseInt('12', -99999999999)", kOther, "12", nullptr},
        {"a radix given as text", "parseInt('12', '16')", kOther, "18", nullptr},
        {"a fractional radix is cut", "parseInt('10', 16.9)", kOther, "16", nullptr},
        {"a number subject with a number radix reads its own digits", "parseInt(255, 16)", kOther, "597",
         nullptr},
        {"a negative number subject with a number radix", "parseInt(-255, 16)", kOther, "-597", nullptr},
        {"an over-long number saturates at 32 bits", "parseInt('99999999999')", kOther, "4294967295", nullptr},
        {"an over-long negative number", "parseInt('-99999999999')", kOther, "-4294967295", nullptr},
        {"an over-long hexadecimal number", "parseInt('0x123456789abcdef')", kOther, "4294967295", nullptr},
        {"a sign after white space wraps modulo 2^32", "parseInt(' -1')", kOther, "4294967295", nullptr},
        {"a text of 131072 digits saturates", "s = '9'; for (i = 0; i < 17; i++) s = s + s; parseInt(s, 36)",
         kOther, "4294967295", nullptr},
        {"no argument gives no value", "typeof parseInt()", kOther, "undefined", nullptr},
        {"null gives no value", "typeof parseInt(null)", kOther, "undefined", nullptr},
    });
}

// isNaN tests for the NaN value itself and does not convert its argument first, so 'abc' and an
// object both answer false. Without an argument it still answers false, whereas parseFloat then
// has no value.
TEST_F(MathGlobal, ParseFloatAndIsNaN)
{
    // Reading stops at the first character that cannot continue the number: '3.5e2x' gives 3.5 *
    // 100 = 350, and '0x1A' gives the 0 before the x.
    checkRows({
        {"parseFloat reads a number with an exponent", "parseFloat('3.5e2x')", kOther, "350", nullptr},
        {"parseFloat of no number is zero", "parseFloat('abc')", kOther, "0", nullptr},
        {"parseFloat keeps the sign", "parseFloat('-1.5')", kOther, "-1.5", nullptr},
        {"parseFloat skips white space", "parseFloat('  .5')", kOther, "0.5", nullptr},
        {"parseFloat reads no hexadecimal", "parseFloat('0x1A')", kOther, "0", nullptr},
        {"parseFloat of a number", "parseFloat(2.25)", kOther, "2.25", nullptr},
        {"parseFloat without an argument", "typeof parseFloat()", kOther, "undefined", nullptr},
        {"isNaN of the NaN constant", "isNaN(Number.NaN)", kTrue, "true", nullptr},
        {"isNaN of a bad radix's result", "isNaN(parseInt('1', 37))", kTrue, "true", nullptr},
        {"isNaN of a non-numeric string", "isNaN('abc')", kFalse, "false", nullptr},
        {"isNaN of a number", "isNaN(1)", kFalse, "false", nullptr},
        {"isNaN of an object", "isNaN(new Object())", kFalse, "false", nullptr},
        {"isNaN without an argument", "isNaN()", kFalse, "false", nullptr},
    });
}

// escape leaves only ASCII letters and digits as they are, so the dot in 1.5 becomes %2E too.
// unescape decodes a % only when two hexadecimal digits follow it, and copies any other %
// unchanged.
TEST_F(MathGlobal, EscapeAndUnescape)
{
    // Decoding is a single pass from left to right. In '%%41' the first % is copied and reading
    // goes on at the next character, where %41 gives A. In '%2541' the %25 gives a %, and the 41
    // after it is plain text by then. %00 is kept because a text cannot hold a zero byte.
    checkRows({
        {"escape of punctuation and a space", "escape('a b+c/d')", kOther, "a%20b%2Bc%2Fd", nullptr},
        {"escape keeps letters and digits", "escape('abc123XYZ')", kOther, "abc123XYZ", nullptr},
        {"escape of a byte above 127", "escape('\xE9')", kOther, "%E9", nullptr},
        {"escape of a number", "escape(1.5)", kOther, "1%2E5", nullptr},
        {"escape of the empty text", "escape('')", kOther, "", nullptr},
        {"escape without an argument", "typeof escape()", kOther, "undefined", nullptr},
        {"unescape of a space", "unescape('a%20b')", kOther, "a b", nullptr},
        {"unescape of either case", "unescape('%41%4a')", kOther, "AJ", nullptr},
        {"%00 stays as it is", "unescape('%00')", kOther, "%00", nullptr},
        {"two non-digits stay", "unescape('%zz')", kOther, "%zz", nullptr},
        {"one digit then a non-digit stays", "unescape('%4g')", kOther, "%4g", nullptr},
        {"a lone % at the end stays", "unescape('abc%')", kOther, "abc%", nullptr},
        {"one digit at the end stays", "unescape('abc%4')", kOther, "abc%4", nullptr},
        {"a % before an escape", "unescape('%%41')", kOther, "%A", nullptr},
        {"an escaped % is not read again", "unescape('%2541')", kOther, "%41", nullptr},
        {"unescape without an argument", "typeof unescape()", kOther, "undefined", nullptr},
    });
}

// Every byte from 1 to 255 (0 cannot be in a text), escaped by hand.
std::string allBytesEscaped()
{
    // The digits are upper case because escape writes them so; the round-trip test cuts its
    // expected escapes out of this string.
    static const char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never reach 256.
    for (int byte = 1; byte < 256; ++byte) {
        escaped += '%';
        // The high four bits come first: for 233, 233 >> 4 is 14 (E) and 233 & 15 is 9, which
        // gives %E9. Each byte takes exactly three characters, so the escape of byte b starts at
        // offset (b - 1) * 3.
        escaped += kHex[byte >> 4];
        escaped += kHex[byte & 15];
    }
    return escaped;
}

// Decoding, encoding and the round trip are checked apart, so that two errors that cancel each
// other out, one in each direction, cannot pass unnoticed.
TEST_F(MathGlobal, EscapeAndUnescapeRoundTripEveryByte)
{
    std::string bytes;
    std::string expectedEscape;
    for (int byte = 1; byte < 256; ++byte) {
        bytes += static_cast<char>(byte);
        // The plain characters are spelled out as ASCII ranges, so bytes above 127 count as
        // escaped whatever the locale says about letters.
        const bool plain = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
        // For '/', byte 47, the offset is 46 * 3 = 138 and the three characters there are %2F.
        if (plain)
            expectedEscape += static_cast<char>(byte);
        else
            expectedEscape += allBytesEscaped().substr(static_cast<std::size_t>(byte - 1) * 3, 3);
    }
    // The script carries the bytes only in escaped form. Written raw, the quote, the backslash and
    // the line breaks among them would end or alter the string literal. Each run starts with this
    // statement and so builds the text for itself.
    const std::string all = "all = unescape('" + allBytesEscaped() + "'); ";

    const Outcome decoded = run(all + "all");
    EXPECT_EQ(decoded.code, kOther);
    EXPECT_EQ(decoded.text, bytes);

    // The result differs from the text that was decoded, because letters and digits come back
    // plain: %41 went in and A comes out.
    const Outcome encoded = run(all + "escape(all)");
    EXPECT_EQ(encoded.text, expectedEscape);

    // This comparison happens inside the script, so it also shows that the engine's own == holds
    // over all 255 bytes.
    const Outcome roundTrip = run(all + "unescape(escape(all)) == all");
    EXPECT_EQ(roundTrip.code, kTrue);
    EXPECT_TRUE(host.reports.empty());
}

// The script compares the round trip in both directions, so the engine has to hold several texts
// of one and two megabytes at once.
TEST_F(MathGlobal, EscapeAndUnescapeOfAMegabyte)
{
    // 2^18 copies of four bytes, two of which escape: 1 MB in, 2 MB out.
    const Outcome outcome = run("s = 'a b/'; for (i = 0; i < 18; i++) s = s + s; e = escape(s);"
                                " unescape(e) == s && e == escape(unescape(e))");
    EXPECT_EQ(outcome.code, kTrue);
    const Outcome escaped = run("s = 'a b/'; for (i = 0; i < 18; i++) s = s + s; escape(s)");
    // Each group 'a b/' becomes 'a%20b%2F', four bytes growing to eight, and there are 2^18
    // groups: 8 * 262144 = 2097152 bytes.
    ASSERT_EQ(escaped.text.size(), 8u << 18);
    EXPECT_EQ(escaped.text.substr(0, 16), "a%20b%2Fa%20b%2F");
}

// Compiled text shares the frame of the function that calls eval: it reads and assigns that
// function's locals, and a var in it becomes one of them. At the top level the same var becomes a
// global.
TEST_F(MathGlobal, EvalRunsTextInTheCallersScope)
{
    // The expected '3null' joins two answers: 3 is the local q that the function returns, and null
    // is what typeof gives in this engine for a name that was never defined. Had q leaked out as a
    // global, the text would end in number. In the last row the return hands 4 to r and f carries
    // on, which gives 5.
    checkRows({
        {"an expression", "eval('1 + 2')", kOther, "3", nullptr},
        {"statements give the last statement's value", "eval('var x = 5; x * 2')", kOther, "10", nullptr},
        {"a global made by eval stays", "eval('g = 4'); g + 1", kOther, "5", nullptr},
        {"assigning a caller's local", "function f() { var a = 1; eval('a = 7'); return a } f()", kOther, "7",
         nullptr},
        {"reading a caller's parameter", "function f(p) { return eval('p + 1') } f(2)", kOther, "3", nullptr},
        {"a var declared by eval is the caller's local",
         "function f() { eval('var q = 3'); return q } f() + typeof q", kOther, "3null", nullptr},
        {"a var declared by eval before any other local is local too",
         "function f() { eval('var q = 3'); var z; return q } f() + typeof q", kOther, "3null", nullptr},
        {"a var declared by eval at the top level is a global", "eval('var a = 5;'); a", kOther, "5",
         nullptr},
        {"a for-in variable declared by eval at the top level is a global",
         "o = new Object(); o.p = 1; eval('for (var k in o) x = 1'); k", kOther, "p", nullptr},
        {"a number is compiled as its text", "eval(6 * 7)", kOther, "42", nullptr},
        {"null is compiled as its text", "typeof eval(null)", kOther, "null", nullptr},
        {"a built-in function gives the word function", "eval(parseInt)", kOther, "function", nullptr},
        {"a Math function is built in too", "typeof eval(Math.abs)", kOther, "string", nullptr},
        {"eval without an argument has no value", "typeof eval()", kOther, "undefined", nullptr},
        {"nested eval", "eval('eval(\"2 + 2\")')", kOther, "4", nullptr},
        {"a return in eval ends only the eval", "function f() { r = eval('return 4'); return r + 1 } f()", kOther,
         "5", nullptr},
    });
}

// A syntax error inside eval does not end the script around it: the assignment still takes place
// and typeof r runs afterwards, so the run's own code is kOther and the error shows only in the
// host's report.
TEST_F(MathGlobal, EvalOfTextThatDoesNotParseReportsOnceAndHasNoValue)
{
    const Outcome outcome = run("r = eval('var 5'); typeof r");
    EXPECT_EQ(outcome.code, kOther);
    EXPECT_EQ(outcome.text, "undefined");
    // The count is asserted, not just expected, because the next line indexes the first report.
    ASSERT_EQ(host.reports.size(), 1u);
    EXPECT_EQ(host.reports[0].code, JS_RESULT_SYNTAX_ERROR);
}

// A suspended run has to resume in the middle of compiled text with the caller's frame still
// attached. A lost or repeated iteration would change the totals.
TEST_F(MathGlobal, EvalInsideLoopsResumesAcrossSuspensions)
{
    // The expected totals are exact. The first is 0 + 1 + ... + 2999 = 3000 * 2999 / 2 = 4498500,
    // the second is two calls of 5000 * 2 each, and the third is 40 outer rounds of 100 steps.
    struct Case {
        const char* name;
        const char* source;
        const char* text;
    } cases[] = {
        // Thousands of evals in a function's loop, each reading and writing the
        // caller's locals: the run is suspended many times, some of them inside
        // the compiled code, and every eval still lands in the right frame.
        {"an eval per iteration",
         "function f(n) { var s = 0; for (var i = 0; i < n; i++) { s = eval('s + i') } return s } f(3000)",
         "4498500"},
        // A loop inside the compiled text is long enough to be suspended itself.
        {"a loop inside eval", "function g() { var t = 0; eval('for (var k = 0; k < 5000; k++) t = t + 2'); return t }"
                               " g() + g()",
         "20000"},
        // Nested: each outer eval compiles a loop that evals again.
        {"eval nested in eval in loops",
         "function h() { var c = 0; for (var j = 0; j < 40; j++)"
         " eval('for (var m = 0; m < 100; m++) c = eval(\"c + 1\")'); return c } h()",
         "4000"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The rows share one host, so reports left by an earlier row would otherwise be charged to
        // this one.
        host.reports.clear();
        const Outcome outcome = run(row.source);
        EXPECT_EQ(outcome.code, kOther);
        EXPECT_EQ(outcome.text, row.text);
        // Without this check a row could pass by finishing in one go, having tested no resumption
        // at all.
        EXPECT_GT(outcome.suspensions, 3);
        EXPECT_TRUE(host.reports.empty());
    }
}

// Each failing eval is compiled and reported anew, so three rounds make three reports and not one.
TEST_F(MathGlobal, EvalSyntaxErrorsInALoopAreEachReportedAndTheRunGoesOn)
{
    // n grows only when eval has no value, so a result of 3 shows that the loop went on after each
    // of the errors.
    const Outcome outcome = run("n = 0; for (i = 0; i < 3; i++) { if (typeof eval('x = )') == 'undefined') n = n + 1 }"
                                " n");
    EXPECT_EQ(outcome.code, kOther);
    EXPECT_EQ(outcome.text, "3");
    ASSERT_EQ(host.reports.size(), 3u);
    for (const zeljs::testing::ErrorReport& report : host.reports) {
        EXPECT_EQ(report.code, JS_RESULT_SYNTAX_ERROR);
        EXPECT_EQ(report.handle, 0u); // syntax errors belong to no window
        // The message has to quote the text given to eval, which tells the page's author which of
        // several evals failed.
        EXPECT_NE(report.message.find("x = )"), std::string::npos) << report.message;
    }
}

// An object's toString is the bare word object, not the bracketed form of later JavaScript.
// valueOf, taint and untaint can be called but have no value, even when given an argument.
TEST_F(MathGlobal, ToStringAndValueOf)
{
    // Numbers and booleans have no members of their own, so the call wraps them first. The '!'
    // added to the boolean's text shows that the result joins as a string.
    checkRows({
        {"toString of an object", "o = new Object(); o.toString()", kOther, "object", nullptr},
        {"toString of a string", "'abc'.toString()", kOther, "abc", nullptr},
        {"toString of a String object", "s = new String(5); s.toString()", kOther, "5", nullptr},
        {"toString of a number, wrapped for the call", "n = 5; n.toString()", kOther, "5", nullptr},
        {"toString of a boolean, wrapped for the call", "b = true; b.toString() + '!'", kOther, "true!", nullptr},
        {"toString gives a string", "typeof (new Object()).toString()", kOther, "string", nullptr},
        {"valueOf has no value", "o = new Object(); typeof o.valueOf(3)", kOther, "undefined", nullptr},
        {"taint has no value", "typeof taint(1)", kOther, "undefined", nullptr},
        {"untaint has no value", "typeof untaint('a')", kOther, "undefined", nullptr},
    });
}

} // namespace
} // namespace zeljs::interp::testing

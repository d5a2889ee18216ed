// Statements through the C interface: sequences, declarations, branches, loops, jumps and with.
#include "support/InterpreterTestSupport.h"

namespace zeljs::interp::testing {
namespace {

using Statements = InterpreterTest;

// A run's result is the value of the statement that finishes last, which each row checks as a
// result code and a printed text. The columns are a label, the script, the expected code, the
// expected text, and the source text an error report should quote. A null pointer as the text
// means the run gives no text, which differs from the text "null".
TEST_F(Statements, TheLastStatementGivesTheRunsValue)
{
    // Order matters for the rows without a value: in "1; if (1) ;" the empty statement runs last,
    // so the earlier 1 must not survive as the result. The literal null and a null answered by the
    // host look alike to a script but end differently, the first with no text and the second with
    // "null".
    checkRows({
        {"true ends with 7777", "true", kTrue, "true", nullptr},
        {"false ends with 9000", "false", kFalse, "false", nullptr},
        {"null has no text", "null", kOther, nullptr, nullptr},
        {"a null the host answers is its own value and prints", "status", kOther, "null", nullptr},
        {"a string", "'abc'", kOther, "abc", nullptr},
        {"a number", "1; 2", kOther, "2", nullptr},
        {"a global object prints as object", "this", kOther, "object", nullptr},
        {"a comparison ending the script", "x = 3; x > 2", kTrue, "true", nullptr},
        {"a block's value is its last statement's", "{ 1; 2 }", kOther, "2", nullptr},
        {"an empty statement has no value", "1; if (1) ;", kOther, nullptr, nullptr},
        {"a function declaration has no value", "function f() {}", kOther, nullptr, nullptr},
    });
}

// A for loop hands on the last value its condition had, while a while loop hands on nothing.
// Scripts that want a loop's effect therefore end with a separate expression such as n or i, and
// scripts that test the loop's own value stop right after it.
TEST_F(Statements, BranchesAndLoopsYieldTheirValues)
{
    // The countdown from 3 stops when i is 0, so the loop answers the number 0 with kOther, not
    // the boolean false with kFalse. The summing loop adds 0, 1, 2 and 3 to reach 6. A condition
    // of void 0 has no value at all, which is an error and not a false condition; the report then
    // quotes the whole statement, for while and if alike.
    checkRows({
        {"if takes the then branch", "if (1) 'a'; else 'b'", kOther, "a", nullptr},
        {"if takes the else branch", "if (0) 'a'; else 'b'", kOther, "b", nullptr},
        {"if with no branch taken has no value", "if (0) 'a'", kOther, nullptr, nullptr},
        {"blocks as branches", "if (0) { 'a' } else { 'b' }", kOther, "b", nullptr},
        {"a for loop ends with its condition's value", "for (i = 0; i < 3; i++) ;", kFalse, "false", nullptr},
        {"the condition's value itself, not a boolean", "for (i = 3; i; i--) ;", kOther, "0", nullptr},
        {"a for loop's body runs each time", "n = 0; for (i = 0; i < 4; i++) n += i; n", kOther, "6", nullptr},
        {"an omitted condition is true", "for (i = 0; ; i++) { if (i == 3) break } i", kOther, "3", nullptr},
        {"a while loop has no value", "i = 0; while (i < 3) i++", kOther, nullptr, nullptr},
        {"a while loop runs until its condition fails", "i = 0; while (i < 3) i++; i", kOther, "3", nullptr},
        {"a condition without a value", "while (void 0) 1", kError, nullptr, "while (void 0) 1"},
        {"an if condition without a value", "if (void 0) 1", kError, nullptr, "if (void 0) 1"},
    });
}

// A jump has to unwind to the nearest enclosing loop and resume at the right place: after the loop
// for break, at the update for continue in a for loop, at the test for continue in a while loop.
// Resuming a for loop at its test would leave i unchanged and repeat the same pass for ever.
TEST_F(Statements, BreakAndContinue)
{
    // The sums show which passes were skipped. Break at 5 leaves 0+1+2+3+4 = 10; continue at 2
    // leaves 0+1+3+4 = 8; the while loop adds 1+3+4+5 = 13. With "i++ < 3" the failing test still
    // increments, so i ends at 4. In the nested loop i ends at 2 and j at 3, giving 23. A for loop
    // left by break has no value, although its condition had been true just before.
    checkRows({
        {"break leaves the loop",
         "n = 0; for (i = 0; i < 10; i++) { if (i == 5) break; n += i } n", kOther, "10", nullptr},
        {"break leaves only the inner loop",
         "n = 0; for (i = 0; i < 3; i++) for (j = 0; j < 3; j++) { if (j == 1) break; n++ } n", kOther, "3",
         nullptr},
        {"a broken for loop has no value", "for (i = 0; i < 3; i++) { break }", kOther, nullptr, nullptr},
        {"continue skips to the update",
         "n = 0; for (i = 0; i < 5; i++) { if (i == 2) continue; n += i } n", kOther, "8", nullptr},
        {"continue in a while loop goes to the test",
         "i = 0; n = 0; while (i < 5) { i++; if (i == 2) continue; n += i } n", kOther, "13", nullptr},
        {"continue as a for loop's own statement continues it",
         "i = 0; for (; i < 3; i++) continue; n = 5; n + i", kOther, "8", nullptr},
        {"continue as a while loop's own statement continues it", "i = 0; while (i++ < 3) continue; i", kOther,
         "4", nullptr},
        {"continue in a nested loop continues the inner loop",
         "n = 0; for (i = 0; i < 2; i++) for (j = 0; j < 3; j++) continue; n = i * 10 + j", kOther, "23",
         nullptr},
    });
}

// An if whose condition is an operator over names and literals: each way its
// chosen branch can go (none, a jump, a branch of its own), in and outside
// calls and loops, with conditions that need frames or fail.
TEST_F(Statements, IfWithAnOperatorCondition)
{
    // In the row with block branches, s is 12 and t is 4 after i = 9; at i = 10 s drops to 11,
    // half(11) lifts t to 9.5 and break leaves, so the result is 11 * 100 + 9.5 = 1109.5. In the
    // row with a name as the condition, x holds the parity of the previous i, so the passes add 1,
    // 1, 10, 1 and 10 to make 23. A missing name simply counts as false, but reading a member of
    // one is an error, and the report quotes just that member expression.
    checkRows({
        {"a recursive call returns a name from the if",
         "function fib(n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2) } fib(12)", kOther, "144", nullptr},
        {"returns of a literal, of nothing and of an operator",
         "function f(n) { if (n == 1) return 'one'; if (n == 2) return; if (n > 2) return n * 10; 'none' }"
         " s = ''; for (i = 0; i < 4; i++) s += f(i) + ','; s",
         kOther, "undefined,one,undefined,30,", nullptr},
        {"an else branch and a chain of else ifs",
         "s = ''; for (i = 0; i < 4; i++) { if (i < 1) s += 'a'; else if (i < 2) s += 'b'; else if (i == 2) "
         "{ s += 'c' } else s += 'd' } s",
         kOther, "abcd", nullptr},
        {"break and continue as branches inside a block",
         "n = 0; for (i = 0; i < 9; i++) { if (i % 2 == 1) continue; if (i > 6) break; n += i } n", kOther, "12",
         nullptr},
        {"continue as the branch of a loop's own if",
         "n = 0; i = 0; while (i < 5) if (i++ > 1) continue; else n++; n", kOther, "2", nullptr},
        {"an if as a for loop's own statement", "n = 0; for (i = 0; i < 6; i++) if (i & 1) n += i; n", kOther,
         "9", nullptr},
        {"a condition calling a function", "function two() { return 2 } if (two() * 2 == 4) 'yes'", kOther, "yes",
         nullptr},
        {"a condition with a member and a logical operator",
         "o = new Object(); o.n = 3; if (o.n > 2 && !(o.n > 5)) 'in'; else 'out'", kOther, "in", nullptr},
        {"an if inside with reads the with object",
         "function o() {} o.v = 4; v = 0; with (o) if (v > 3) r = 'o'; r", kOther, "o", nullptr},
        {"a false condition without else gives no value", "x = 1; if (x > 2) 'big'", kOther, nullptr, nullptr},
        {"a name as the condition", "x = 0; n = 0; for (i = 0; i < 5; i++) { if (x) n += 10; else n++; x = i & 1 } n",
         kOther, "23", nullptr},
        {"a host property and a missing name as conditions", "if (status) 1; else if (missingName) 2; else 3", kOther,
         "3", nullptr},
        {"block branches in a loop, one with a call and a jump after in-place statements",
         "function half(v) { return v / 2 } s = 0; t = 0; for (i = 0; i < 12; i++) { if (i % 3 == 0) { s += i; t++ }"
         " else { s = s - 1; if (s > 5) { t += half(s); break } } } s * 100 + t",
         kOther, "1109.5", nullptr},
        {"a block branch's value is the if's", "x = 3; if (x > 2) { y = 1; x * 2 } else { 0 }", kOther, "6",
         nullptr},
        {"a block branch that ends with a statement without value", "x = 3; if (x > 2) { y = 1; var z }", kOther,
         nullptr, nullptr},
        {"a condition that fails", "if (1 < missing.x) 1", kError, nullptr, "missing.x"},
    });
}

// Blocks and var statements whose statements run without frames, up to one
// that needs a frame (a call, a jump, a nested statement) or the block's end.
TEST_F(Statements, BlocksAndDeclarationsRunUntilAStatementNeedsAFrame)
{
    // These scripts place the statement that needs a frame between plain ones, so a wrong resume
    // point would skip or repeat work. With s = 1, f(s) + 1 is 3 and the last store makes 13. In
    // the sq row n grows 0, 1, 5, 14, 30; the break at i = 4 comes before k = i, so k stays 3 and
    // the result is 303. In the row with locals, f returns its own g as 3 while the global g is
    // still 5, giving 35.
    checkRows({
        {"a loop's block of stores", "o = new Object(); o.n = 0; s = 0; for (i = 0; i < 5; i++) { o.n = o.n + i; s += 2 }"
         " o.n * 100 + s",
         kOther, "1010", nullptr},
        {"a block's value is its last statement's, in a loop and an if",
         "for (i = 0; i < 2; i++) { x = i; y = i * 3 } if (y > 2) { z = 1; y + 1 } else { 0 }", kOther, "4",
         nullptr},
        {"a top-level block with a statement without value last", "{ a = 1; b = 2; var c }", kOther, nullptr,
         nullptr},
        {"a call in the middle of a block", "function f(v) { return v * 2 } s = 0; { s = 1; s = f(s) + 1; s += 10 } s",
         kOther, "13", nullptr},
        {"a call as a var's value and jumps after in-place statements",
         "function sq(v) { return v * v } n = 0; for (i = 0; i < 9; i++) { var q = sq(i); n = n + q; if (n > 20)"
         " break; k = i } n * 10 + k",
         kOther, "303", nullptr},
        {"continue after in-place statements", "n = 0; for (i = 0; i < 5; i++) { n++; continue; n = 100 } n", kOther,
         "5", nullptr},
        {"nested blocks and a nested loop", "n = 0; for (i = 0; i < 3; i++) { { n += i } for (j = 0; j < 2; j++) n++ } n",
         kOther, "9", nullptr},
        {"vars in a function make its locals", "g = 5; function f() { { var g = 1; var h; g += 2 } return g } f() * 10 + g",
         kOther, "35", nullptr},
        {"a var list and a bare var", "function f() { var a = 1, b = 2; var c; return a + b } f()", kOther, "3",
         nullptr},
        {"a member of nothing fails inside a block", "o = new Object(); { o.x = 1; y = o.x.q.r }", kError, nullptr,
         "o.x.q.r"},
    });
}

// Keys are assigned to the loop variable one by one, and the loop's value is the last key. The
// variable can be a name, a var, a member, an index expression or a host property. With no keys
// the variable is left untouched and the loop has no value.
TEST_F(Statements, ForInVisitsOwnPropertiesInCreationOrder)
{
    // In "bask" the final k is the loop variable itself: its first assignment creates a global
    // while the enumeration is under way, and the walk still reaches it after b, a and s.
    // Functions serve as small objects here, and only the names added by the script show up in
    // their enumeration. For a non-object the report quotes just the word "for", not the whole
    // statement as a failing while condition does.
    checkRows({
        {"creation order, names added during the loop included",
         "b = 1; a = 2; s = ''; for (k in this) s += k; s", kOther, "bask", nullptr},
        {"the loop's value is the last key", "function f() {} f.b = 1; f.a = 2; for (k in f) {}", kOther, "a",
         nullptr},
        {"a function enumerates its own properties",
         "function f() {} f.b = 1; f.a = 2; s = ''; for (k in f) s += k; s", kOther, "ba", nullptr},
        {"no properties: the statement never runs and the value is null",
         "function g() {} n = 0; for (k in g) n++; n", kOther, "0", nullptr},
        {"no properties: null as the loop's value", "function g() {} for (k in g) { 1 }", kOther, nullptr,
         nullptr},
        {"no properties: the variable is not assigned", "function g() {} k = 'x'; for (k in g) {} k", kOther, "x",
         nullptr},
        {"break leaves the loop", "b = 1; a = 2; s = ''; for (k in this) { s += k; break } s", kOther, "b",
         nullptr},
        {"continue moves to the next key",
         "function f() {} f.b = 1; f.a = 2; f.c = 3; s = ''; for (k in f) { if (k == 'a') continue; s += k } s",
         kOther, "bc", nullptr},
        {"continue as the loop's own statement", "function f() {} f.b = 1; f.a = 2; for (k in f) continue; k",
         kOther, "a", nullptr},
        {"a var variable", "function f() {} f.b = 1; s = ''; for (var k in f) { s += k } s", kOther, "b", nullptr},
        {"a member variable", "function f() {} f.a = 1; f.b = 2; function g() {} for (g.key in f) {} g.key",
         kOther, "b", nullptr},
        {"an index variable", "function f() {} f.a = 1; function g() {} for (g['key'] in f) {} g.key", kOther,
         "a", nullptr},
        {"a host property as the variable", "function f() {} f.a = 1; for (status in f) {}", kOther, "a", nullptr},
        {"a non-object", "for (k in 5) {}", kError, nullptr, "for"},
    });
}

// Outside a call, var works on globals. A bare name is created holding null if it is new and left
// alone if it exists, so "x = 3; var x" must keep 3. Only an item with an initialiser gives the
// statement a value.
TEST_F(Statements, DeclarationsOutsideCalls)
{
    // A list is handled item by item: "var a = 1, b" assigns a but leaves an existing b at 5, and
    // "var a = 1, b = 2" answers 2, the value of its last item. The host property row ends in 1,
    // so what it checks is that redeclaring status, alone or in a list, raises no error.
    checkRows({
        {"a declared variable holds null", "var x; x", kOther, nullptr, nullptr},
        {"typeof a declared variable", "var x; typeof x", kOther, "null", nullptr},
        {"a declaration keeps an existing global", "x = 3; var x; x", kOther, "3", nullptr},
        {"an initialised declaration answers its value", "var z = 4", kOther, "4", nullptr},
        {"a bare declaration has no value", "var z", kOther, nullptr, nullptr},
        {"a declaration list", "var a = 1, b = 2; a + b", kOther, "3", nullptr},
        {"a list's bare names hold null", "var a, b; typeof b", kOther, "null", nullptr},
        {"a list answers its last item's value", "var a = 1, b = 2", kOther, "2", nullptr},
        {"a list keeps existing globals", "b = 5; var a = 1, b; b", kOther, "5", nullptr},
        {"a declaration inside a block", "{ var q = 2 } q", kOther, "2", nullptr},
        {"declaring a host property keeps it", "var status; var name, status; 1", kOther, "1", nullptr},
    });
}

// Top-level function declarations take effect before the first statement, so a script can call a
// function above its declaration. One inside a block takes effect when the block runs.
TEST_F(Statements, FunctionDeclarationsAreHoisted)
{
    // Reading typeof before the declaration tells the two cases apart: "function" for a top-level
    // one, "null" for one still waiting in its block. The printed form leaves out parameters and
    // body, so f(a, b) reads "function f() {...}".
    checkRows({
        {"a function is defined before the first statement runs", "t = typeof f; function f() {} t", kOther,
         "function", nullptr},
        {"a function prints as its declaration", "function f(a, b) {} f", kOther, "function f() {...}", nullptr},
        {"declarations inside blocks are not hoisted", "t = typeof g; { function g() {} } t", kOther, "null",
         nullptr},
        {"a declaration named like a host property", "function status() {} 1", kOther, "1", nullptr},
        {"a function declared later can be called first", "r = f(); function f() { return 'early' } r", kOther,
         "early", nullptr},
    });
}

// Names read inside with go through the with objects from the innermost outwards and then to the
// globals, whereas an assignment to a bare name goes straight to the global. The same name can
// thus be read from one place and written to another.
TEST_F(Statements, WithObjectsAreSearchedFirstForReadsOnly)
{
    // The two rows that assign x = 2 belong together: one finds the global x changed to 2, the
    // other finds o.x still 1. In the nested rows v exists on both p and q, so q wins, while w
    // exists only on p and is found there after q has failed. An error on a non-object quotes just
    // the word "with".
    checkRows({
        {"a with object's member reads by bare name", "function o() {} o.x = 1; x = 5; with (o) y = x; y", kOther,
         "1", nullptr},
        {"an assignment inside with goes to the global", "function o() {} o.x = 1; x = 5; with (o) { x = 2 } x",
         kOther, "2", nullptr},
        {"the with object keeps its member", "function o() {} o.x = 1; with (o) { x = 2 } o.x", kOther, "1",
         nullptr},
        {"nested with statements are searched innermost first",
         "function p() {} function q() {} p.v = 'p'; q.v = 'q'; with (p) with (q) r = v; r", kOther, "q", nullptr},
        {"an outer with object is still searched",
         "function p() {} function q() {} p.w = 'p'; q.v = 'q'; with (p) with (q) r = w; r", kOther, "p", nullptr},
        {"names outside the with object fall through to the global",
         "function o() {} y = 'g'; with (o) r = y; r", kOther, "g", nullptr},
        {"a with statement has no value", "function o() {} with (o) 1", kOther, nullptr, nullptr},
        {"with on a non-object", "with (1) x", kError, nullptr, "with"},
    });
}

} // namespace
} // namespace zeljs::interp::testing

// Calls through the C interface: arguments, returns, receivers, new, windows, deep recursion and the array functions.
#include "support/InterpreterTestSupport.h"

#include <string>

namespace zeljs::interp::testing {
namespace {

// NameIds of the window properties these tests have the host answer.

using Calls = InterpreterTest;

TEST_F(Calls, ArgumentsAreNamedByTheParametersInOrder)
{
    checkRows({
        {"parameters read the arguments", "function f(a, b) { return a + b } f(2, 3)", kOther, "5", nullptr},
        {"a parameter without an argument reads through the other scopes",
         "function f(a, b) { return typeof b } f(1)", kOther, "null", nullptr},
        {"a parameter without an argument finds a global of its name",
         "b = 'global'; function f(a, b) { return b } f(1)", kOther, "global", nullptr},
        {"a surplus argument is reachable by position", "function f(a) { return f[1] } f(1, 'extra')", kOther,
         "extra", nullptr},
        {"a surplus argument has no name", "function f(a) { return typeof extra } f(1, 'extra')", kOther, "null",
         nullptr},
        {"length counts the arguments passed", "function f(a, b) { return f.length } f(1, 2, 3)", kOther, "3",
         nullptr},
        {"arguments of a function is the function", "function f() { return f.arguments == f } f()", kTrue, "true",
         nullptr},
        {"the first argument by a literal index", "function f(a) { return f.arguments[0] } f('x')", kOther, "x",
         nullptr},
        {"arguments by a computed index", "function f(a, b) { i = 1; return f[i - 1] + f[i] } f('p', 'q')", kOther,
         "pq", nullptr},
        {"a parameter read as a member of its function", "function f(a) { return f.a } f(7)", kOther, "7", nullptr},
        {"outside the call the literal index reads own properties", "function f(a) {} f(1); f.arguments[0]",
         kOther, nullptr, nullptr},
        {"outside the call length is zero", "function f(a) {} f(1, 2); f.length", kOther, "0", nullptr},
        {"a number argument is a copy", "function f(a) { a = a + 1; return a } n = 1; f(n) + ',' + n", kOther,
         "2,1", nullptr},
        {"an incremented parameter leaves its variable alone",
         "function f(a) { a++; a += 2; return a } n = 1; f(n) + ',' + n", kOther, "4,1", nullptr},
        {"one variable passed twice: updating one parameter leaves the other",
         "function f(a, b) { a++; return a + ',' + b } n = 1; f(n, n) + ',' + n", kOther, "2,1,1", nullptr},
        {"updating the variable leaves the parameter",
         "function f(a) { n++; n *= 10; return a } n = 1; f(n) + ',' + n", kOther, "1,20", nullptr},
        {"a parameter updated as a member of its function leaves its variable alone",
         "function f(a) { f.a += 1; return f.a + ',' + a } n = 1; f(n) + ',' + n", kOther, "2,2,1", nullptr},
        {"a parameter updated by eval leaves its variable alone",
         "function f(a) { eval('a++'); return a } n = 1; f(n) + ',' + n", kOther, "2,1", nullptr},
        {"a boolean argument is a copy",
         "function f(a) { a += 1; return a } t = true; f(t) + ',' + t", kOther, "2,true", nullptr},
        {"an object argument is shared", "function f(o) { o.x = 5 } p = new Object(); f(p); p.x", kOther, "5",
         nullptr},
        {"a declared local stays in its call", "function f() { var v = 3; return v } f() + typeof v", kOther,
         "3null", nullptr},
        {"every call has fresh locals",
         "function f(k) { if (k) { var m = 'set' } return typeof m } f(1); f(0)", kOther, "null", nullptr},
        {"calls as arguments", "function add(a, b) { return a + b } add(add(1, 2), add(3, 4))", kOther, "10",
         nullptr},
        {"a function called before its declaration", "r = later(4); function later(x) { return x * 2 } r",
         kOther, "8", nullptr},
    });
}

TEST_F(Calls, ArgumentListsOfFinishedCallsServeTheNextCalls)
{
    // A finished call's list and records are reused by the calls after it:
    // other parameter names, more or fewer arguments, surplus arguments read
    // by position, lists finishing many at a time, and a list still in use
    // while a call in its arguments finishes.
    checkRows({
        {"other names in another order",
         "function f(a, b) { return a + '' + b } function g(b, a) { return a - b } s = '';"
         " for (i = 0; i < 3; i++) s = s + f(i, 1) + g(i, 10) + ','; s",
         kOther, "0110,119,218,", nullptr},
        {"more arguments than records kept",
         "function t(a, b, c, d, e, f, g, h, i, j) { return a + b * 2 + c + d + e + f + g + h + i + j * 3 }"
         " t(1, 2, 3, 4, 5, 6, 7, 8, 9, 10) + ',' + t(10, 9, 8, 7, 6, 5, 4, 3, 2, 1) + ',' + t(1)",
         kOther, "77,66,1", nullptr},
        {"surplus arguments after fewer and more",
         "function f(a) { return f.length + ':' + f[1] + f[2] } function g(x, y, z) { return x }"
         " g(1, 2, 3); f(0, 'x', 'y') + g(4) + f(0, 'p', 'q')",
         kOther, "3:xy43:pq", nullptr},
        {"many calls finishing in a row",
         "function d(n) { return n ? d(n - 1) + 1 : 0 } function e(a, b) { return a * b } e(d(20), e(d(3), 2))",
         kOther, "120", nullptr},
        {"a list filling while calls in it finish",
         "function k(a, b, c) { return a + '-' + b + '-' + c } function one(v) { return v }"
         " k(one('a'), k(one('b'), one('c'), 'd'), one('e'))",
         kOther, "a-b-c-d-e", nullptr},
    });
}

TEST_F(Calls, OperatorArgumentsAndMemberCalleesGiveTheirValues)
{
    // Arguments that are operators and callees that are members of names,
    // each also where it needs more than names and literals.
    checkRows({
        {"operator arguments", "function f(a, b) { return a * 10 + b } f(1 + 2, 7 - 3)", kOther, "34", nullptr},
        {"names, operators and literals mixed", "function f(a, b, c) { return a + b + c } x = 2; f(x, x * x, -x)",
         kOther, "4", nullptr},
        {"an operator argument over a call", "function g() { return 5 } function f(a) { return a } f(g() + 1, 2)",
         kOther, "6", nullptr},
        {"an operator argument nested past the operators kept under way",
         "function f(a) { return a } f(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+1))))))))))))))))))",
         kOther, "19", nullptr},
        {"a member callee on an object", "function m() { return this.k } o = new Object(); o.k = 3; o.m = m; o.m()",
         kOther, "3", nullptr},
        {"a member callee on a text", "s = 'abc'; s.charAt(1)", kOther, "b", nullptr},
        {"a member callee on a function", "Math.floor(Math.sqrt(17))", kOther, "4", nullptr},
        {"a member callee found through with",
         "function m() { return this.k } o = new Object(); o.p = new Object(); o.p.k = 4; o.p.m = m; "
         "with (o) { r = p.m() } r",
         kOther, "4", nullptr},
        {"a member callee on an undeclared name", "nothing.m(1 + 1)", kError, nullptr, "nothing.m"},
    });
}

TEST_F(Calls, NativeArgumentsArriveInOrderWhereverTheirEvaluationChanges)
{
    // A native's arguments evaluated in place are held apart from the argument
    // list until one needs the list: an operator, a call, more than a few of
    // them, or the end of the budget (the differential test runs these rows
    // with budgets that end inside each call).
    checkRows({
        {"names and literals", "a = 3; b = 'x'; Math.max(a, 7) + b.indexOf('x', 0)", kOther, "7", nullptr},
        {"a name, then an operator", "a = 2; Math.pow(a, a + 1)", kOther, "8", nullptr},
        {"an operator, then a name", "a = 2; Math.pow(a + 1, a)", kOther, "9", nullptr},
        {"a name, then a call", "a = 9; b = 4; Math.max(a - 8, Math.min(a, b))", kOther, "4", nullptr},
        {"a literal, then a call over names", "a = 9; Math.pow(2, Math.sqrt(a))", kOther, "8", nullptr},
        {"six components, read as written or computed",
         "y = 1990; (Date.UTC(y, 0, 2, 3, 4, 5) == Date.UTC(y, 0, 1 + 1, 3, 4, 5)) + ',' + "
         "(Date.UTC(y, 0, 2, 3, 4, 5) - Date.UTC(y, 0, 1, 3, 4, 5))",
         kOther, "true,86400000", nullptr},
        {"seven components are refused as none are", "Date.UTC(1, 2, 3, 4, 5, 6, 7) == Date.UTC()", kTrue, "true",
         nullptr},
        {"surplus arguments are ignored", "s = 'abcabc'; s.indexOf('c', 3, 9, 9, 9, 9)", kOther, "5", nullptr},
        {"a radix", "t = '17'; r = 8; parseInt(t, r)", kOther, "15", nullptr},
        {"a text argument", "s = 'abcdef'; i = 1; s.substring(i, 4).toUpperCase()", kOther, "BCD", nullptr},
        {"a native constructed with new", "typeof new Math.max(1, 2)", kOther, "object", nullptr},
        {"inside with", "o = new Object(); o.n = 5; with (o) { r = Math.max(n, 2) } r", kOther, "5", nullptr},
    });
}

TEST_F(Calls, CallsAmongOperatorsGiveTheirValues)
{
    // Calls that are operands of operators, natives and others, nested, and
    // failing (the differential test runs these rows with budgets that end
    // inside each call).
    checkRows({
        {"native methods of functions and objects",
         "x = 2.5; d = new Date(1990, 5, 17); 1 + Math.floor(x) + Math.max(x, 3) * 2 + d.getDate()", kOther, "26",
         nullptr},
        {"nested natives", "x = 17; y = 0.5; Math.floor(Math.sqrt(x)) + Math.abs(Math.sin(y) - 1) * 0 + Math.pow(x, y) * 0",
         kOther, "4", nullptr},
        {"natives nested past the calls kept under way",
         "x = -2; 1 + Math.abs(Math.abs(Math.abs(Math.abs(Math.abs(x)))))", kOther, "3", nullptr},
        {"a native over a script call", "function f() { return 9 } 1 + Math.sqrt(f())", kOther, "4", nullptr},
        {"a native over a script method",
         "o = new Object(); function m() { return this.k } o.k = 16; o.m = m; 1 + Math.sqrt(o.m())", kOther, "5",
         nullptr},
        {"a native over an operator argument", "x = 3; 1 + Math.max(x + 1, 2)", kOther, "5", nullptr},
        {"a native over many arguments", "1 + Math.max(1, 2, 3, 4, 5)", kOther, "3", nullptr},
        {"a script method", "o = new Object(); function m() { return this.k } o.k = 2; o.m = m; 1 + o.m()", kOther,
         "3", nullptr},
        {"methods of a text, a number and a boolean",
         "s = 'abc'; n = 12; b = true; 'x' + s.charAt(1) + s.indexOf('c') + n.toString() + b.toString()", kOther,
         "xb212true", nullptr},
        {"a method of a String object", "t = new String('abc'); 1 + t.indexOf('c') + t.charAt(0)", kOther, "3a",
         nullptr},
        {"toString reads its receiver", "o = new Object(); 'o ' + o.toString()", kOther, "o object", nullptr},
        {"eval among operators", "x = 4; o = new Object(); 1 + o.eval('x * 2')", kOther, "9", nullptr},
        {"an undeclared argument", "'' + Math.max(nothing, 1)", kOther, "undefined", nullptr},
        {"a missing method", "x = 1; 1 + Math.nothing(x)", kError, nullptr, "Math.nothing(x)"},
        {"a method of an undeclared name", "1 + nothing.m(2)", kError, nullptr, "nothing.m"},
        {"a method of a function its steps answer", "function f() {} 1 + f.length(2)", kError, nullptr,
         "f.length(2)"},
    });
}

TEST_F(Calls, ADeclarationAnywhereInACallIsLocalToThatCallOnly)
{
    // A call's locals are made by its first declaration, wherever that runs:
    // every frame of the call must see them, and no frame of its caller.
    checkRows({
        {"declared deep inside loops and blocks",
         "function f() { if (1) { while (1) { var d = 4; break } } return d } f() + typeof d", kOther, "4null",
         nullptr},
        {"declared inside with: a local, not a member",
         "o = new Object(); function f() { with (o) { var w = 2 } return typeof o.w + w } f() + typeof w", kOther,
         "null2null", nullptr},
        {"declared by eval", "function f() { eval('var e = 5'); return e } f() + typeof e", kOther, "5null", nullptr},
        {"declared by eval inside eval", "function f() { eval(\"eval('var n = 6')\"); return n } f() + typeof n",
         kOther, "6null", nullptr},
        {"declared by eval, then by the call",
         "function f() { eval('var a = 1'); var b = 2; return a + b } f() + typeof a + typeof b", kOther,
         "3nullnull", nullptr},
        {"declared by eval inside an argument list",
         "function g() { return 1 } function f() { x = g(eval('var w = 7')); return w } f() + typeof w", kOther,
         "7null", nullptr},
        {"eval's value in a call that declares through it",
         "function f() { return eval('var t = 3; t') } f() + typeof t", kOther, "3null", nullptr},
        {"eval at the top level declares a global", "eval('var g = 1'); g", kOther, "1", nullptr},
        {"the variable of for-in",
         "o = new Object(); o.a = 1; function f() { for (var k in o) {} return k } f() + typeof k", kOther, "anull",
         nullptr},
        {"in a constructor", "function P() { var q = 1; this.q = q + 1 } p = new P(); p.q + typeof q", kOther,
         "2null", nullptr},
        {"an inner call's declaration stays out of its caller",
         "function r(n) { if (n > 0) r(n - 1); else var z = 'inner'; return typeof z } r(1) + typeof z", kOther,
         "nullnull", nullptr},
        {"a caller's declaration stays out of the inner call",
         "function r(n) { if (n < 1) return typeof v; var v = n; return r(n - 1) + v } r(1)", kOther, "null1",
         nullptr},
        {"each level of a recursion its own", "function r(n) { var v = n; if (n > 0) r(n - 1); return v } r(3)",
         kOther, "3", nullptr},
    });
}

TEST_F(Calls, BareNamesInACallAreFoundInLocalsThenArgumentsThenGlobals)
{
    // The scope walk decides most names from the first records of each scope
    // and leaves the rest (long lists, long names, predefined names, names a
    // class serves) to the whole lookup: both must agree.
    checkRows({
        {"a local shadows its parameter", "function f(a) { var a = 2; return a } f(1)", kOther, "2", nullptr},
        {"a parameter read past the locals", "function f(a) { var b = 1; return a + b } f(5)", kOther, "6",
         nullptr},
        {"a global read past locals and arguments", "g = 3; function f(a) { var v = 1; return g + v + a } f(10)",
         kOther, "14", nullptr},
        {"parameters past the eighth, read again and again",
         "function f(a, b, c, d, e, k, g, h, i, j) { s = 0; for (n = 0; n < 20; n++) s += i + j + a; return s } "
         "f(1, 2, 3, 4, 5, 6, 7, 8, 9, 10)",
         kOther, "400", nullptr},
        {"a global read inside a call with ten parameters",
         "w = 'far'; function f(a, b, c, d, e, k, g, h, i, j) { return w + j } f(1, 2, 3, 4, 5, 6, 7, 8, 9, 10)",
         kOther, "far10", nullptr},
        {"long parameter names that agree in their first sixteen bytes",
         "function f(abcdefghijklmnopq1, abcdefghijklmnopq2) { return abcdefghijklmnopq2 + abcdefghijklmnopq1 } "
         "f('x', 'y')",
         kOther, "yx", nullptr},
        {"predefined names as parameters", "function f(name, length) { return name + length } f('a', 'b')",
         kOther, "ab", nullptr},
        {"a window function and Math read inside a call", "function f(x) { return escape(' ') + Math.floor(x) } f(2.5)",
         kOther, "%202", nullptr},
        {"a predefined name the argument list serves comes before the window",
         "function f(a) { return typeof join } typeof join + ',' + f(1)", kOther, "null,function", nullptr},
        {"an empty parameter name list reads globals", "q = 'g'; function f() { return q } f()", kOther, "g",
         nullptr},
        {"a name nobody holds reads null inside a call", "function f(a) { var v = 1; return typeof nowhere } f(1)",
         kOther, "null", nullptr},
        {"with comes before the parameters",
         "function f(a) { o = new Object(); o.a = 'member'; with (o) { return a } } f('arg')", kOther, "member",
         nullptr},
        {"a method's parameter comes before its receiver's member",
         "o = new Object(); o.a = 'own'; function m(a) { return a + k } o.k = 'K'; o.m = m; o.m('arg')", kOther,
         "argK", nullptr},
        {"a constructor's parameter and a global", "t = '!'; function P(a) { this.v = a + t } p = new P('x'); p.v",
         kOther, "x!", nullptr},
    });
}

TEST_F(Calls, ReturnsEndTheirCallAndBodiesWithoutOneGiveUndefined)
{
    checkRows({
        {"a body without return gives undefined", "function f() { x = 1 } typeof f()", kOther, "undefined",
         nullptr},
        {"a bare return gives undefined", "function f() { return; x = 1 } typeof f() + typeof x", kOther,
         "undefinednull", nullptr},
        {"an undefined final value has no text", "function f() {} f()", kOther, nullptr, nullptr},
        {"a return inside a loop ends the call",
         "function f() { for (i = 0; i < 10; i++) { if (i == 3) return i } return -1 } f()", kOther, "3", nullptr},
        {"a return inside a with ends the call",
         "o = new Object(); o.v = 4; function f() { with (o) { return v } } f()", kOther, "4", nullptr},
        {"a return leaves only its own call", "function g() { return 1 } function f() { g(); return 2 } f()",
         kOther, "2", nullptr},
        {"a return value of false ends the run with false", "function f() { return false } f()",
         JS_RESULT_FALSE, "false", nullptr},
        {"recursion", "function fact(n) { if (n < 2) return 1; return n * fact(n - 1) } fact(10)", kOther,
         "3628800", nullptr},
    });
}

TEST_F(Calls, CallsOfSimpleFunctionsInsideEachOtherGiveTheirValues)
{
    // Functions whose bodies hold only statements, operators, names, literals
    // and calls of names, calling each other: recursion deep and shallow,
    // arguments missing and surplus, operands that are not numbers, callees
    // that are natives, undefined or no functions, failures inside, and calls
    // around them made with a receiver or a with object (the differential
    // test runs these rows with budgets that end inside every call).
    checkRows({
        {"fib", "function fib(n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2) } fib(12)", kOther, "144",
         nullptr},
        {"mutual recursion",
         "function even(n) { if (n == 0) return true; return odd(n - 1) }"
         " function odd(n) { if (n == 0) return false; else return even(n - 1) } even(10) + ',' + odd(7)",
         kOther, "true,true", nullptr},
        {"a missing argument reads the global of its name",
         "b = 5; function f(a, b) { if (a) return b; return f(1) + b } f(0)", kOther, "10", nullptr},
        {"surplus arguments and none",
         "function one() { return 1 } function f(a) { return a + one() + one(a, a) } function g(x) { return f(x, x + 1, 'z') } g(2)",
         kOther, "4", nullptr},
        {"text and boolean operands",
         "function cat(s, n) { if (n < 1) return s + (n == 0) + !n; return cat(s + n + '-', n - 1) } cat('x', 3)",
         kOther, "x3-2-1-truetrue", nullptr},
        {"logical operators, negation and bits",
         "function f(a, b) { return !a || -b < 0 && a != b } function g(a) { return (a & 6) + (a | 1) * (a ^ 3) % 7 }"
         " f(0, 2) + ',' + f(1, -3) + ',' + g(5)",
         kOther, "true,false,6", nullptr},
        {"bodies without return, empty and nested blocks",
         "function e() {} function h(n) { n + 1 } function g(n) { ; e(); { if (n) { } else { h(n) } } return typeof h(n) + typeof e() } g(1) + g(0)",
         kOther, "undefinedundefinedundefinedundefined", nullptr},
        {"a native called inside", "function f(n) { if (n < 1) return parseInt('7', 10); return f(n - 1) + 1 } f(3)",
         kOther, "10", nullptr},
        {"a function that is not simple called inside",
         "function v(n) { var k = n * 2; return k } function f(n) { if (n < 1) return v(4); return f(n - 1) + 1 } f(2)",
         kOther, "10", nullptr},
        {"deep recursion past the records one run keeps",
         "function down(n) { if (n > 0) return down(n - 1) + 1; return 0 } down(300) + down(45)", kOther, "345",
         nullptr},
        {"a simple function called with a receiver and inside with",
         "function f(n) { if (n < 1) return k; return f(n - 1) } k = 'g'; o = new Object(); o.k = 'o'; o.f = f;"
         " with (o) { r = f(2) } r + o.f(1) + f(0)",
         kOther, "ggg", nullptr},
        {"an undeclared callee inside", "function f(n) { if (n < 1) return nothing(n); return f(n - 1) } f(2)",
         kError, nullptr, "nothing(n)"},
        {"a callee that is a number inside", "g = 3; function f(n) { return 1 + g(n) } f(1)", kError, nullptr,
         "g(n)"},
        {"a callee that is a number deep inside",
         "g = 3; function f(n) { if (n) return f(n - 1) + 1; return g(n) } f(20)", kError, nullptr, "g(n)"},
    });
}

TEST_F(Calls, TheReceiverIsThisAndWithObjectsReceiveBareNameCalls)
{
    checkRows({
        {"a method's this is its object", "o = new Object(); o.v = 'mine'; function m() { return this.v } o.m = m; o.m()",
         kOther, "mine", nullptr},
        {"a plain call's this is the global object", "v = 'global'; function m() { return this.v } m()", kOther,
         "global", nullptr},
        {"bare names inside a method reach the receiver",
         "o = new Object(); o.w = 'own'; function m() { return w } o.m = m; o.m()", kOther, "own", nullptr},
        {"reading prefers the parameter, assigning prefers the receiver",
         "o = new Object(); o.p = 'prop'; function m(p) { r = p; p = 'set'; return r } o.m = m; o.m('arg') + o.p",
         kOther, "argset", nullptr},
        {"a bare-name call inside with is called on the with object",
         "o = new Object(); o.v = 'inner'; v = 'outer'; function get() { return this.v } with (o) r = get(); r",
         kOther, "inner", nullptr},
        {"the with object's members reach the function by bare name",
         "o = new Object(); o.v = 'inner'; v = 'outer'; function get() { return v } with (o) r = get(); r",
         kOther, "inner", nullptr},
        {"with objects that only their with statements hold last while the statements run",
         "function mk() { o = new Object(); o.v = 'w'; return o } "
         "function f() { with (mk()) { o = 0; with (mk()) { o = 0; r = v } return v + r } } f()",
         kOther, "ww", nullptr},
        {"a method found by a literal key", "o = new Object(); function m() { return 'k' } o.m = m; o['m']()",
         kOther, "k", nullptr},
        {"a method found by a computed key",
         "o = new Object(); function m() { return this == o } o.m = m; k = 'm'; o[k]()", kTrue, "true", nullptr},
        {"a method found by an expression key",
         "o = new Object(); function m() { return this == o } o.m = m; o['' + 'm']()", kTrue, "true", nullptr},
        {"a method of a string works on it", "function len() { return this.length } String.prototype.len = len; 'abc'.len()",
         kOther, "3", nullptr},
        {"a method of a number works on its text",
         "function len() { return this.length } String.prototype.len = len; n = 12.5; n.len()", kOther, "4",
         nullptr},
        {"a method of a boolean works on its text",
         "function len() { return this.length } String.prototype.len = len; t = true; t.len()", kOther, "4",
         nullptr},
        {"a method of a number found by an expression key",
         "function len() { return this.length } String.prototype.len = len; n = 100; n['l' + 'en']()", kOther, "3",
         nullptr},
        {"a built-in method of a number can be called", "x = 5; x.toString(); 'called'", kOther, "called", nullptr},
        {"a function's own member is called on its own properties",
         "function f() {} f.tag = 'own'; function g() { return this.tag } f.g = g; f.g()", kOther, "own", nullptr},
        {"a member of Math can be called", "Math.abs(-1); 'called'", kOther, "called", nullptr},
        {"members of Math called in a row give their values",
         "Math.floor(Math.sqrt(10)) + Math.abs(-2) + Math.max(1, 3) + Math.round(2.5)", kOther, "11", nullptr},
        {"an assignment to a method of Math leaves the method",
         "function own() { return 'own' } Math.floor = own; Math.floor(2.5)", kOther, "2", nullptr},
        {"a method on a function's prototype is called on the prototype",
         "function f() {} function g() { return this == f.prototype } f.prototype.g = g; f.g()", kTrue, "true",
         nullptr},
        {"a function's own method comes before its prototype's",
         "function f() {} function p() { return 'proto' } function o() { return 'own' } f.prototype.g = p; "
         "r = f.g(); f.g = o; r + ',' + f.g()", kOther, "proto,own", nullptr},
        {"a predefined method name a function has nowhere is not callable", "function f() {} f.floor()", kError,
         nullptr, "f.floor()"},
        {"inside its own body a function's member is the call's argument",
         "function id() { return 'arg' } function f(floor) { return f.floor() } f(id)", kOther, "arg", nullptr},
        {"a native method on a script function's prototype",
         "function f() {} f.prototype.x = 1; f.toString() == f.prototype.toString()", kTrue, "true", nullptr},
    });
}

TEST_F(Calls, NewConstructsThroughTheFunction)
{
    checkRows({
        {"the body runs with this the new object", "function P(x) { this.x = x } p = new P(3); p.x", kOther, "3",
         nullptr},
        {"lookups fall back to the prototype",
         "function P() {} P.prototype.kind = 'proto'; p = new P(); p.kind", kOther, "proto", nullptr},
        {"own properties come before the prototype's",
         "function P() { this.kind = 'own' } P.prototype.kind = 'proto'; p = new P(); p.kind", kOther, "own",
         nullptr},
        {"a returned value is ignored", "function P() { this.a = 1; return 5 } p = new P(); typeof p + p.a", kOther,
         "object1", nullptr},
        {"a return inside a bare new ends the body",
         "function P() { this.a = 1; return; this.a = 2 } p = new P; p.a", kOther, "1", nullptr},
        {"new without parentheses", "function P() { this.a = 'bare' } p = new P; p.a", kOther, "bare", nullptr},
        {"new with a bare name looks only at the global object",
         "function P() { this.a = 'global' } function f() { var P = 5; return new P } f().a", kOther, "global",
         nullptr},
        {"new with parentheses uses the scopes", "function P() {} function f() { var P = 5; return new P() } f()",
         kError, nullptr, "P()"},
        {"a native constructor called without new constructs", "typeof Date()", kOther, "object", nullptr},
        {"Array called without new builds an array", "a = Array(1, 2); a.length", kOther, "2", nullptr},
        {"Array with one argument takes it as the length", "a = new Array(3); a.length", kOther, "3", nullptr},
        {"Array without arguments", "a = new Array; a.length", kOther, "0", nullptr},
        {"String builds a wrapper", "s = new String('abc'); s.length", kOther, "3", nullptr},
        {"Function compiles a callable body", "f = new Function('a', 'b', 'return a * b'); f(6, 7)", kOther, "42",
         nullptr},
        {"Object builds a plain object", "typeof new Object()", kOther, "object", nullptr},
        {"new of a member with parentheses",
         "function P() { this.a = 'member' } o = new Object(); o.P = P; p = new o.P(); p.a", kOther, "member",
         nullptr},
    });
}

TEST_F(Calls, MisusedCallsAndNewAreRuntimeErrors)
{
    checkRows({
        {"calling a number", "x = 1; x()", kError, nullptr, "x()"},
        {"calling an undeclared name", "nothing(1)", kError, nullptr, "nothing(1)"},
        {"calling a missing method", "o = new Object(); o.nothing()", kError, nullptr, "o.nothing()"},
        {"calling a member of null", "n = null; n.m()", kError, nullptr, "n.m"},
        {"an argument without a value", "function f(a) {} f(1, void 0)", kError, nullptr, "1,void 0"},
        {"new on a number", "x = 1; new x", kError, nullptr, "new x"},
        {"new on an undeclared name", "new Nothing", kError, nullptr, "new Nothing"},
        {"new before a dotted name without parentheses", "function P() {} o = new Object(); o.P = P; new o.P",
         kError, nullptr, "new o.P"},
        {"new of a call of a number", "x = 1; new x()", kError, nullptr, "x()"},
        {"a call is not an assignment target", "function f() {} f() = 1", kError, nullptr, "f()=1"},
    });
}

TEST_F(Calls, FunctionsPrintAsTheirDeclarations)
{
    checkRows({
        {"a script function without its parameters", "function f(a, b) { return a } '' + f", kOther,
         "function f() {...}", nullptr},
        {"a native method", "'' + alert", kOther, "function", nullptr},
        {"a member of Math", "'' + Math.abs", kOther, "function", nullptr},
        {"a native constructor", "'' + Date", kOther, "function", nullptr},
    });

    // The longest name kept is 1006 bytes, so the whole text fits 1024 bytes.
    const std::string name(5000, 'n');
    const Outcome outcome = run("function " + name + "() {} " + name);
    EXPECT_EQ(outcome.code, kOther);
    EXPECT_EQ(outcome.text, "function " + std::string(1006, 'n') + "() {...}");
    EXPECT_EQ(outcome.text.size(), 1023u);
}

TEST_F(Calls, ArrayFunctionsWorkOnTheRecordOrder)
{
    checkRows({
        {"sort orders by text", "a = new Array(); a[0] = 'b'; a[1] = 'c'; a[2] = 'a'; a.sort(); a.join()", kOther,
         "abc", nullptr},
        {"sort keeps the names", "a = new Array('b', 'c', 'a'); a.sort(); a[0]", kOther, "b", nullptr},
        {"numbers sort as text", "a = new Array(10, 9, 1); a.sort(); a.join(',')", kOther, "1,10,9,", nullptr},
        {"a comparison function is not used", "function c(x, y) { return y - x } a = new Array(2, 3, 1); a.sort(c); a.join()",
         kOther, "123", nullptr},
        {"the separator follows every element", "a = new Array('x', 'y'); a.join('-')", kOther, "x-y-", nullptr},
        {"a null separator is the text null", "a = new Array('x', 'y'); a.join(null)", kOther, "xnullynull",
         nullptr},
        {"reverse reverses the order and keeps the names",
         "a = new Array('a', 'b', 'c'); a.reverse(); a.join() + a[0]", kOther, "cbaa", nullptr},
        {"an element assigned far away", "a = new Array(); a[9] = 'z'; a.length + a.join('-')", kOther, "10z-",
         nullptr},
        {"sort and reverse give no value", "a = new Array(1, 2); typeof a.sort() + typeof a.reverse()", kOther,
         "undefinedundefined", nullptr},
        {"join on a plain object gives no value", "a = new Array(); o = new Object(); o.j = a.join; typeof o.j()",
         kOther, "undefined", nullptr},
        {"reverse on a plain object changes nothing",
         "a = new Array(); o = new Object(); o.x = 1; o.y = 2; o.r = a.reverse; o.r(); for (k in o) last = k; last",
         kOther, "r", nullptr},
    });
}

// A function keeps the window whose script defined it: its global names
// resolve there wherever it is called from, and the caller's window is the
// global object again once the call is over.
TEST_F(Calls, FunctionsResolveGlobalsInTheWindowThatDefinedThem)
{
    constexpr JS_Handle kOtherHandle = 43;
    JS_Value* other = JS_CreateObject(JS_CLASS_WINDOW, kOtherHandle, nullptr);
    ASSERT_NE(other, nullptr);
    host.objectProperties[{kWindowHandle, JS_NAME_OPENER}] = other;

    // The first window defines the functions and hands them to the other one.
    const Outcome defined = run("where = 'first';"
                                "function whereAmI() { return where }"
                                "opener.whereAmI = whereAmI;"
                                "opener.homeless = new Function('return where'); 'ok'");
    ASSERT_EQ(defined.text, "ok");

    const Outcome called = finish(makeContext("where = 'second';"
                                              "r = whereAmI() + ',' + where;"
                                              "for (i = 0; i < 3; i++) { r = r + whereAmI() }"
                                              "r + ',' + where + ',' + homeless()",
                                              nullptr, other));
    EXPECT_EQ(called.code, kOther);
    EXPECT_EQ(called.text, "first,secondfirstfirstfirst,second,second");
    EXPECT_TRUE(host.reports.empty());

    // Called from inside a function of the second window, and back.
    const Outcome nested = finish(makeContext("function via(n) { if (n) return via(n - 1); return whereAmI() + where }"
                                              " via(3) + where",
                                              nullptr, other));
    EXPECT_EQ(nested.text, "firstsecondsecond");

    // A function without a home of its own called on a window runs in it.
    const Outcome onWindow = run("where = 'first'; opener.where = 'second'; opener.homeless() + ',' + where");
    EXPECT_EQ(onWindow.text, "second,first");
    JS_DeleteObject(other);
}

// Image objects are the host's: callback 4 with the global window's handle
// twice, id 2027 and the arguments, whether or not the call has new.
TEST_F(Calls, ImageIsBuiltByTheHost)
{
    JS_Value* image = JS_CreateObject(JS_CLASS_WINDOW, 77, nullptr);
    ASSERT_NE(image, nullptr);
    std::vector<std::string> firstArguments;
    host.onCallHost = [&](const zeljs::testing::HostCall& call, JS_Word* out1, JS_Word*) -> JS_Word {
        EXPECT_EQ(*out1, 2027);
        const char* first = call.arguments ? JS_GetObjectStringValue(call.arguments, 1, 1) : nullptr;
        firstArguments.push_back(first ? first : "<none>");
        return call.nativeId == 2027 ? reinterpret_cast<JS_Word>(image) : 0;
    };
    EXPECT_EQ(run("i = new Image(10, 20); j = new Image; k = Image(5); typeof i + typeof j + typeof k").text,
              "objectobjectobject");
    ASSERT_EQ(host.hostCalls.size(), 3u);
    for (const zeljs::testing::HostCall& call : host.hostCalls) {
        EXPECT_EQ(call.handle, kWindowHandle);
        EXPECT_EQ(call.second, kWindowHandle);
        EXPECT_EQ(call.nativeId, 2027);
    }
    EXPECT_EQ(firstArguments, (std::vector<std::string>{"10", "<none>", "5"}));

    // A host that makes no image gives the expression no value.
    host.onCallHost = nullptr;
    host.reports.clear();
    EXPECT_EQ(run("function f() { i = new Image() } o = new Object(); o.f = f; o.f()").code, kError);
    EXPECT_EQ(host.reports.size(), 1u);
    JS_DeleteObject(image);
}

// Calls grow the frame list, never the machine stack: a million nested calls
// run within the step budget, suspending every 8000 pushes, and a context
// deleted in the middle of them gives everything back.
TEST_F(Calls, MillionDeepRecursionIsSuspendedAndFinishesOrIsDeleted)
{
    const std::string recursion = "function down(n) { if (n > 0) down(n - 1); return n } ";
    const Outcome finished = run(recursion + "down(1000000)");
    EXPECT_EQ(finished.code, kOther);
    EXPECT_EQ(finished.text, "1000000");
    EXPECT_GT(finished.suspensions, 375);

    JS_Context* deep = makeContext(recursion + "down(1000000)");
    const Outcome stopped = finish(deep, 200);
    EXPECT_EQ(stopped.code, JS_RESULT_BUSY);
    deleteContext(deep);
    EXPECT_EQ(run("down(3)").text, "3");
    EXPECT_TRUE(host.reports.empty());
}

} // namespace
} // namespace zeljs::interp::testing

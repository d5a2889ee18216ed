// Expressions through the C interface: operators, comparisons, members and assignments.
#include "support/InterpreterTestSupport.h"

namespace zeljs::interp::testing {
namespace {

using Expressions = InterpreterTest;

// Numbers here depart from later ECMAScript: dividing by zero gives NaN instead of an infinity,
// and % works on integers. Both of its operands lose their fraction first, so 7.9 % -2.5 is 7 %
// -2, which is 1, and 7 % 0.5 becomes 7 % 0, which is NaN.
TEST_F(Expressions, ArithmeticFollowsThePeriodRules)
{
    // Each row holds a label, the script, the expected result code, the expected text of the
    // value, and the expression an error report must name; a null text stands for a run that gives
    // no text. A text without leading digits converts to -2147483648, so 'a' - 1 is -2147483649
    // and -'a' is 2147483648, while '12abc' counts as 12. The lowest integer % -1 has its own row
    // because that division overflows in 32-bit C++ arithmetic, yet the script must get 0.
    checkRows({
        {"division by zero is NaN", "7 / 0", kOther, "NaN", nullptr},
        {"zero by zero is NaN", "0 / 0", kOther, "NaN", nullptr},
        {"division by negative zero is NaN", "7 / -0", kOther, "NaN", nullptr},
        {"remainder by zero is NaN", "7 % 0", kOther, "NaN", nullptr},
        {"remainder by a fraction below one is NaN", "7 % 0.5", kOther, "NaN", nullptr},
        {"remainder takes the sign of the dividend", "-7 % 2", kOther, "-1", nullptr},
        {"remainder of integers only", "7.9 % -2.5", kOther, "1", nullptr},
        {"remainder of the lowest integer by minus one", "-2147483648 % -1", kOther, "0", nullptr},
        {"string then number concatenates", "'1' + 2", kOther, "12", nullptr},
        {"number then string concatenates", "1 + '2'", kOther, "12", nullptr},
        {"numbers add", "1 + 2", kOther, "3", nullptr},
        {"string and NaN concatenate", "'a' + 0 / 0", kOther, "aNaN", nullptr},
        {"non-numeric string is the sentinel", "'a' - 1", kOther, "-2147483649", nullptr},
        {"numeric string subtracts", "'12abc' - 2", kOther, "10", nullptr},
        {"NaN on the left of +", "0 / 0 + 1", kOther, "NaN", nullptr},
        {"NaN on the right of *", "2 * (0 / 0)", kOther, "NaN", nullptr},
        {"true counts as one", "true + 1", kOther, "2", nullptr},
        {"null counts as zero", "null + 1", kOther, "1", nullptr},
        {"unary minus", "-(3 - 5)", kOther, "2", nullptr},
        {"unary minus of a non-numeric string", "-'a'", kOther, "2147483648", nullptr},
        {"precedence", "1 + 2 * 3 - 4 / 2", kOther, "5", nullptr},
        {"fractions print in full", "1 / 3", kOther, "0.3333333333333333", nullptr},
    });
}

// Operands are cut to 32 bits before the operation, but NaN is passed through instead of turning
// into 0 as ECMAScript has it. An implementation must therefore test for NaN before it converts to
// an integer.
TEST_F(Expressions, ShiftsAndBitwiseOperatorsUse32BitIntegers)
{
    // The shift count is masked to five bits: 33 & 31 is 1, so 1 << 33 is 2. For >>> the left side
    // is read as unsigned and the result stays unsigned: -64 is 4294967232, and divided by 32 that
    // gives 134217726; -1 >>> 0 must print as 4294967295, not -1. 4294967297 is 2^32 + 1, so its
    // low 32 bits leave 1.
    checkRows({
        {"shift count uses its low five bits", "1 << 33", kOther, "2", nullptr},
        {"left shift into the sign bit", "1 << 31", kOther, "-2147483648", nullptr},
        {"right shift fills with the sign", "-8 >> 1", kOther, "-4", nullptr},
        {"unsigned shift by five keeps 27 bits", "-64 >>> 5", kOther, "134217726", nullptr},
        {"unsigned shift by zero", "-1 >>> 0", kOther, "4294967295", nullptr},
        {"unsigned shift by 28", "-1 >>> 28", kOther, "15", nullptr},
        {"unsigned shift of NaN", "(0 / 0) >>> 1", kOther, "NaN", nullptr},
        {"and", "5 & 3", kOther, "1", nullptr},
        {"or", "5 | 3", kOther, "7", nullptr},
        {"exclusive or", "5 ^ 3", kOther, "6", nullptr},
        {"integer conversion keeps the low 32 bits", "4294967297 | 0", kOther, "1", nullptr},
        {"bitwise NaN stays NaN", "(0 / 0) & 1", kOther, "NaN", nullptr},
        {"complement", "~5", kOther, "-6", nullptr},
        {"complement of NaN", "~(0 / 0)", kOther, "NaN", nullptr},
        {"hexadecimal literal", "0x1F + 0", kOther, "31", nullptr},
        {"octal literal", "017 + 0", kOther, "15", nullptr},
    });
}

// A literal's value is read from its text once and kept; every later pass of
// a loop must see the same value, in a script's own nodes and in a host's arena.
TEST_F(Expressions, NumberLiteralsGiveTheSameValueOnEveryEvaluation)
{
    // The literals mix fraction, hexadecimal, octal and exponent forms with values around the
    // 16-bit and 32-bit limits. A literal that read differently on the second or third pass would
    // shift the sum, since s carries over from pass to pass.
    const std::string source = "s = 0; for (i = 0; i < 3; i++) s = s + 0.25 + 0x10 + 017 + 1e2 + 70000 + "
                               "4294967296 + 65531 + 65532 + 0xFFFFFFFFF - 4294967295; s";
    // The long hexadecimal literal counts as 4294967295 and is cancelled by the final subtraction.
    // What remains per pass is 0.25 + 16 + 15 + 100 + 70000 + 4294967296 + 65531 + 65532 =
    // 4295168490.25, and three passes give 12885505470.75. Recompute this when a literal or the
    // loop count changes.
    const char* expected = "12885505470.75";
    checkRows({{"heap script", source.c_str(), kOther, expected, nullptr}});

    // The same source runs a second time through a script made by the host call, so that its
    // literals are kept in the arena; both runs must agree on the one expected text.
    JS_Script* script = JS_CreateScript(7);
    ASSERT_NE(script, nullptr);
    const char* cursor = source.data();
    // Loading takes the address of a cursor into source and a pointer to its end, so source must
    // stay unchanged while it is read. The context is created once the load has reported
    // completion.
    ASSERT_EQ(JS_LoadScript(script, &cursor, source.data() + source.size(), 0), JS_RESULT_COMPLETE);
    JS_Context* context = JS_CreateEvalContext(window, script, nullptr, nullptr);
    ASSERT_NE(context, nullptr);
    const Outcome outcome = finish(context);
    EXPECT_EQ(outcome.text, expected);
    // The context was created on the script, so it goes first and the script after it.
    JS_DeleteEvalContext(context);
    JS_DeleteScript(script);
}

// Small integer literals share one value each: no assignment may change it in
// place under another holder or a later evaluation of the same literal.
TEST_F(Expressions, AssignmentsNeverChangeALiteralsValue)
{
    // The first row calls f twice: each call must go 5, 6, 12. Had += or *= written into the
    // shared literal, the second call would start at 12 and return 26, and the trailing 5 would
    // print wrongly too. The nested loops check the same for a counter's start: i = 0 is evaluated
    // again for the second j, so the digits must read 012 twice before the final 0 is appended. In
    // the argument row g(3) gives 4 each time and the last 3 stays 3, hence 11.
    checkRows({
        {"compound assignments onto a local", "function f() { var x = 5; x += 1; x *= 2; return x } f() + ',' + f() + ',' + 5",
         kOther, "12,12,5", nullptr},
        {"postfix on a global", "x = 1; y = x++; x-- ; x++; x + ',' + y + ',' + 1", kOther, "2,1,1", nullptr},
        {"an argument updated in the callee", "function g(n) { n += 1; return n } g(3) + g(3) + 3", kOther, "11",
         nullptr},
        {"a loop's counter and its start", "s = ''; for (j = 0; j < 2; j++) for (i = 0; i < 3; i++) s = s + i; s + 0",
         kOther, "0120120", nullptr},
        {"an object's property", "o = new Object(); o.n = 7; o.n += 1; o.n + ',' + 7", kOther, "8,7", nullptr},
    });
}

// Unlike later ECMAScript, && and || do not hand back an operand: 2 && 3 is true, not 3, and 0 ||
// 'x' is true, not 'x'.
TEST_F(Expressions, LogicalOperatorsYieldBooleansAndShortCircuit)
{
    // missing is undeclared and reads as null, so evaluating missing.member is an error. That
    // makes it a probe for short-circuiting: the rows that skip the right side finish with a
    // boolean, and the last row shows that the probe does fail once it is reached.
    checkRows({
        {"false left skips the right", "0 && missing.member", kFalse, "false", nullptr},
        {"and of two truths is true, not the operand", "2 && 3", kTrue, "true", nullptr},
        {"and with a false right", "1 && ''", kFalse, "false", nullptr},
        {"or of a false left and a truthy string", "0 || 'x'", kTrue, "true", nullptr},
        {"true left skips the right", "1 || missing.member", kTrue, "true", nullptr},
        {"or of two falsehoods", "0 || null", kFalse, "false", nullptr},
        {"not of zero", "!0", kTrue, "true", nullptr},
        {"not of a string", "!'a'", kFalse, "false", nullptr},
        {"an evaluated right side can fail", "1 && missing.member", kError, nullptr, "missing.member"},
    });
}

// One number among the operands is enough to make the comparison numeric; two strings are ordered
// as text. '10' < 9 compares 10 with 9 and is false, whereas '10' < '9' compares the characters
// '1' and '9' and is true.
TEST_F(Expressions, ComparisonsAreNumericWithANumberOnEitherSide)
{
    // The NaN rows guard against deriving one operator from another by negation or by identity: x
    // == x is false although both sides are the same variable. null == 0 is true here, which
    // ECMAScript denies. Objects can be tested for equality, but ordering an object even against
    // itself gives false.
    checkRows({
        {"string left, number right", "'10' < 9", kFalse, "false", nullptr},
        {"number left, string right", "9 < '10'", kTrue, "true", nullptr},
        {"two strings compare as text", "'10' < '9'", kTrue, "true", nullptr},
        {"greater or equal mirrors", "'10' >= 9", kTrue, "true", nullptr},
        {"equal strings", "'abc' == 'abc'", kTrue, "true", nullptr},
        {"string order", "'b' > 'a'", kTrue, "true", nullptr},
        {"NaN is not equal to itself", "x = 0 / 0; x == x", kFalse, "false", nullptr},
        {"NaN differs from itself", "x = 0 / 0; x != x", kTrue, "true", nullptr},
        {"NaN has no order", "0 / 0 < 1", kFalse, "false", nullptr},
        {"null equals zero", "null == 0", kTrue, "true", nullptr},
        {"boolean and number", "true == 1", kTrue, "true", nullptr},
        {"the same object is equal to itself", "this == this", kTrue, "true", nullptr},
        {"an object has no order", "this < this", kFalse, "false", nullptr},
        {"less or equal", "2 <= 2", kTrue, "true", nullptr},
    });
}

// There is no separate undefined type: an undeclared name reads as null, and typeof answers "null"
// for it, where ECMAScript would say "undefined" and "object".
TEST_F(Expressions, UnaryTypeofAndVoid)
{
    // Null and no value both show up as a null text, so the rows tell them apart by use. null + 1
    // is allowed and gives 1, but 1 + void 1 and x = void 1 are errors. The reported expression is
    // rebuilt rather than copied: the spaces around = and + are gone.
    checkRows({
        {"typeof a number", "typeof 1", kOther, "number", nullptr},
        {"typeof a string", "typeof 'a'", kOther, "string", nullptr},
        {"typeof a boolean", "typeof true", kOther, "boolean", nullptr},
        {"typeof null", "typeof null", kOther, "null", nullptr},
        {"an undeclared name is null", "typeof undeclared", kOther, "null", nullptr},
        {"typeof the global object", "typeof this", kOther, "object", nullptr},
        {"void has no value", "void 1", kOther, nullptr, nullptr},
        {"a void value cannot be assigned", "x = void 1", kError, nullptr, "x=void 1"},
        {"a void operand has no value to add", "1 + void 1", kError, nullptr, "1+void 1"},
        {"an undeclared name reads as null", "undeclared", kOther, nullptr, nullptr},
    });
}

// Postfix operators answer the value from before the update, prefix and compound forms the one
// stored. The old value handed out must survive later updates, even where the implementation
// changes a number in place.
TEST_F(Expressions, AssignmentsStoreAndAnswerTheStoredValue)
{
    // In the row with y and z, x goes 5, 6, then y takes 6 while x becomes 7, then z takes 7 while
    // x returns to 6, giving 6,6,7. Updating an undeclared name is an error although null + 1 is
    // allowed as a plain expression. In the same way y -= 'abc' is refused while 'a' - 1 yields a
    // number, so the compound forms cannot simply be rewritten as the plain operator followed by a
    // store.
    checkRows({
        {"plain assignment answers the value", "x = 5", kOther, "5", nullptr},
        {"postfix increment answers the old value", "x = 5; x++", kOther, "5", nullptr},
        {"postfix increment stores the new value", "x = 5; x++; x", kOther, "6", nullptr},
        {"prefix increment answers the new value", "x = 5; ++x", kOther, "6", nullptr},
        {"postfix decrement", "x = 5; x--; x", kOther, "4", nullptr},
        {"postfix updates of a number the record holds alone", "x = 5; x++; y = x++; z = x--; x + ',' + y + ',' + z",
         kOther, "6,6,7", nullptr},
        {"the old value stays as it was", "x = 1; x++; a = x++; x++; a + ',' + x", kOther, "2,4", nullptr},
        {"postfix update of NaN", "x = 0 / 0; x++; y = x++; x + ',' + y", kOther, "NaN,NaN", nullptr},
        {"postfix update of a fraction", "x = 0.5; x++; y = x--; x + ',' + y", kOther, "0.5,1.5", nullptr},
        {"prefix decrement", "x = 5; --x", kOther, "4", nullptr},
        {"compound addition", "x = 1; x += 2", kOther, "3", nullptr},
        {"compound concatenation", "x = 'a'; x += 1", kOther, "a1", nullptr},
        {"compound multiplication", "x = 3; x *= 4; x", kOther, "12", nullptr},
        {"compound remainder", "x = 7; x %= 3", kOther, "1", nullptr},
        {"compound remainder by zero is NaN", "x = 7; x %= 0", kOther, "NaN", nullptr},
        {"compound unsigned shift", "x = -1; x >>>= 28", kOther, "15", nullptr},
        {"assignment is right-associative", "a = b = 3; a + b", kOther, "6", nullptr},
        {"a copy of a number is not shared", "a = 1; b = a; a++; b", kOther, "1", nullptr},
        {"compound assignment to an undeclared name", "undeclared += 1", kError, nullptr, "undeclared+=1"},
        {"increment of an undeclared name", "undeclared++", kError, nullptr, "undeclared++"},
        {"subtracting a non-numeric string is refused", "y = 1; y -= 'abc'", kError, nullptr, "y-=\"abc\""},
    });
}

// Properties of the global object and global variables are the same thing, so a member stored
// through this is read back as a bare name.
TEST_F(Expressions, MembersOfTheGlobalObject)
{
    // The kind of key decides the name used. A number held in a variable loses its fraction: 2.9
    // names '2'. A float literal is stored under its number's text: 2.90 names '2.9'. A
    // hexadecimal literal is asymmetric: a store to this[0x10] goes to '16', but a read of
    // this[0x10] looks for the name '0x10' and finds null. For nothing.x = 1 the report names the
    // member, while a compound assignment to a missing member is reported whole.
    checkRows({
        {"a member written is read by name", "this.a = 3; a", kOther, "3", nullptr},
        {"a bracketed string key", "this['b'] = 4; b", kOther, "4", nullptr},
        {"a bracketed name is evaluated", "k = 'p'; this[k] = 9; p", kOther, "9", nullptr},
        {"a computed key", "this['a' + 'b'] = 2; ab", kOther, "2", nullptr},
        {"a number key names its integer part", "n = 2.9; this[n] = 'x'; this['2']", kOther, "x", nullptr},
        {"a negative number key", "n = -2; this[n] = 'y'; this['-2']", kOther, "y", nullptr},
        {"a float literal key writes the number's text", "this[2.90] = 'x'; this['2.9']", kOther, "x", nullptr},
        {"hexadecimal key writes the number's name", "this[0x10] = 'v'; this['16']", kOther, "v", nullptr},
        {"hexadecimal key reads the name as written", "this[0x10] = 'v'; this[0x10]", kOther, nullptr, nullptr},
        {"float key writes the number's name", "this[1.50] = 'w'; this['1.5']", kOther, "w", nullptr},
        {"compound assignment to a member", "this.q = 1; this.q += 1; q", kOther, "2", nullptr},
        {"postfix increment of a member", "this.q = 1; this.q++", kOther, "1", nullptr},
        {"compound assignment to a missing member", "this.missing += 1", kError, nullptr, "this.missing+=1"},
        {"a missing member reads as null", "this.missing", kOther, nullptr, nullptr},
        {"typeof a missing member", "typeof this.missing", kOther, "null", nullptr},
        {"a member of null", "nothing.x", kError, nullptr, "nothing.x"},
        {"an index of null", "nothing[1]", kError, nullptr, "nothing[1]"},
        {"assigning a member of null", "nothing.x = 1", kError, nullptr, "nothing.x"},
        {"assigning a member of a number", "n = 1; n.x = 1", kOther, "1", nullptr},
    });
}

// Stores into members of names and of `this`, run in loops so that a small
// budget suspends them at each of their pushes in turn.
TEST_F(Expressions, MemberStoresOfNamesAndThis)
{
    // Expected texts rely on join walking all properties in the order they were created, named
    // ones included. With a[0] = 2, a['k'] = 'x2', a[1] = 1 and a[2] = 4 it gives 2x214. Storing
    // under 0x10 creates index 16 and so makes the length 17. Reads differ from stores: a[0x10]
    // finds the 'w' kept under '0x10', a[16] the 'x' under '16'. Members set on a primitive are
    // lost, so s.x reads as null afterwards. Inside its own body f[0] = 3 joins the two arguments,
    // and f.length becomes 3.
    checkRows({
        {"a name, a literal and operators stored into members",
         "o = new Object(); for (i = 0; i < 3; i++) { o.a = i; o.b = 'b'; o.c = o.a + o.b + (o.c ? 1 : 0); "
         "o.d = o.a * 2 - i } o.a + o.b + o.c + o.d",
         kOther, "2b2b12", nullptr},
        {"increments of members",
         "o = new Object(); o.n = 0; for (i = 0; i < 3; i++) { o.n++; ++o.n; o.n--; --o.n; o.n++ } o.n", kOther,
         "3", nullptr},
        {"an increment of a member answers the old or new value", "o = new Object(); o.n = 4; o.n++", kOther, "4",
         nullptr},
        {"bracketed names and literals as keys",
         "a = new Array(); for (i = 0; i < 3; i++) { a[i] = 'v' + i; a['k'] = i; a[0x10] = i; a[1.50] = 'w' } "
         "a.length + a.join('') + a.k + a['16'] + a['1.5']",
         kOther, "17v022wv1v222w", nullptr},
        {"this in a constructor",
         "function P(x) { this.x = x; this.y = x * 2; this.x++ } for (i = 0; i < 3; i++) p = new P(i); p.x + p.y",
         kOther, "7", nullptr},
        {"a member of this at the top level is the window's", "for (i = 0; i < 3; i++) this.w = i; w", kOther, "2",
         nullptr},
        {"a member stored on a function outside and inside its body",
         "function f(a) { f.a = 5; return a } for (i = 0; i < 3; i++) { f.b = i; r = f(1) } f.b + ',' + r", kOther,
         "2,5", nullptr},
        {"a member stored on a primitive's wrapper", "s = 'text'; for (i = 0; i < 3; i++) { s.x = i; s[i] = i } s.x",
         kOther, nullptr, nullptr},
        {"members of class objects read alone and as operands",
         "a = new Array(); a[4] = 1; n = 0; for (i = 0; i < a.length; i++) { n = n + a.length; p = Math.PI } "
         "n + ',' + (p > 3.14)",
         kOther, "25,true", nullptr},
        {"bracketed reads by a name and by literals, alone and as operands",
         "a = new Array(); a[0] = 'z'; a['k'] = 'y'; a['16'] = 'x'; a['0x10'] = 'w'; r = ''; "
         "for (i = 0; i < 3; i++) { v = a[i]; r = r + v + a['k'] + a[0] + (a[0x10] + a[16]) } r",
         kOther, "zyzwxnullyzwxnullyzwx", nullptr},
        {"members stored from members of names and of this",
         "function P(q) { this.x = q.a; this.y = q['b'] + this.x; this[0] = this.y } o = new Object(); "
         "o.a = 1; o.b = 2; for (i = 0; i < 3; i++) { p = new P(o); o.a = p[0]; x = this.o.a; y = p.x } "
         "o.a + ',' + x + ',' + y",
         kOther, "7,7,5", nullptr},
        {"members read on texts and functions",
         "s = 'abc'; function f(a) { n = f[0]; return f.length } for (i = 0; i < 3; i++) { l = s.length; "
         "m = f(i, 2) + s.length; g = f.prototype } l + ',' + m + ',' + n + ',' + typeof g",
         kOther, "3,5,2,object", nullptr},
        {"chains of members read alone and stored",
         "o = new Object(); o.p = new Object(); o.p.q = new Array(); o.p.q[0] = 'v'; o.p.t = 'text'; "
         "for (i = 0; i < 3; i++) { x = o.p.q[0]; y = o.p.q.length; o.p.q[i] = o.p.q[0] + i; z = this.o.p.q[i]; "
         "o.w = o.p.t.length; o.u = o.p.t.nothing } x + y + z + o.w + o.u + o.p.q.join('')",
         kOther, "v02v024nullv0v01v02", nullptr},
        {"stores into members of chains",
         "o = new Object(); o.p = new Object(); o.p.q = new Array(); o.p.t = 'text'; for (i = 0; i < 3; i++) { "
         "o.p.q[i] = i; o.p.x = i; o.p.x++; o.p.x += o.p.q[i]; this.o.p.y = o.p.x; o.p.t.z = i } "
         "o.p.q.join('') + o.p.x + o.p.y + o.p.t.z",
         kOther, "01255null", nullptr},
        {"a store through null", "o = new Object(); o.missing.x = 1", kError, nullptr, "o.missing.x"},
        {"a chain longer than the in-place reads take",
         "a = new Object(); b = a; for (i = 0; i < 9; i++) { b.n = new Object(); b = b.n } b.v = 5; "
         "a.n.n.n.n.n.n.n.n.n.v + a.n.n.v",
         kOther, "5", nullptr},
        {"a chain through null", "o = new Object(); x = o.missing.b", kError, nullptr, "o.missing.b"},
        {"compound assignments to names",
         "t = ''; n = 1; for (i = 0; i < 3; i++) { t += 'ab'; t += i; n *= 2; n -= 1; n += i * 2 + 1; "
         "s = 'x'; s += t.length } t + ',' + n + ',' + s",
         kOther, "ab0ab1ab2,16,x9", nullptr},
        {"compound assignments to members",
         "o = new Object(); o.t = ''; o.n = 10; a = new Array(); a[0] = 5; for (i = 0; i < 3; i++) { "
         "o.t += 'a'; o.n -= i; o.n *= a[0]; a[i] = 1; a[i] += o.n % 7; a['k'] = 'x'; a['k'] += i; "
         "this.w = i; this.w += a[0] } o.t + ',' + o.n + ',' + a.join('') + ',' + w",
         kOther, "aaa,192,2x214,4", nullptr},
        {"a compound assignment of a text that is no number", "o = new Object(); o.n = 1; o.n -= 'abc'", kError,
         nullptr, "o.n-=\"abc\""},
        {"a compound assignment of an operator without a value", "x = 1; x += 1 + void 1", kError, nullptr,
         "1+void 1"},
        {"a member read of null", "o = new Object(); o.a = 1; x = nothing.y", kError, nullptr, "nothing.y"},
        {"a member read of null as an operand", "o = new Object(); x = 1 + nothing[o]", kError, nullptr,
         "nothing[o]"},
        {"a member of null", "o = new Object(); o.a = 1; nothing.x = o.a", kError, nullptr, "nothing.x"},
        {"an increment of a missing member", "o = new Object(); o.a = 1; o.missing++", kError, nullptr,
         "o.missing++"},
        {"a bracketed increment of a missing member", "o = new Object(); k = 'm'; o[k]--", kError, nullptr,
         "o[k]--"},
        {"a value without a value", "o = new Object(); o.a = 1 + void 1", kError, nullptr, "1+void 1"},
        {"a literal index stored inside the body adds to the arguments",
         "function f() { f[0] = 3; return f.length } f(1, 2)", kOther, "3", nullptr},
    });
}

// A number or boolean has the length of its printed text: 12.5 gives 4, and so does true.
TEST_F(Expressions, PrimitivesHaveALengthThroughAWrapper)
{
    checkRows({
        {"the length of a string", "'abc'.length", kOther, "3", nullptr},
        {"the length of a number is its text's", "n = 12.5; n.length", kOther, "4", nullptr},
        {"the length of a boolean", "t = true; t.length", kOther, "4", nullptr},
        {"the length of a string in a variable", "s = 'hello'; s.length", kOther, "5", nullptr},
        {"a wrapper is an object", "typeof 'abc'.length", kOther, "number", nullptr},
        {"a missing member of a string", "'abc'.nothing", kOther, nullptr, nullptr},
    });
}

// Outside a call a function has no arguments, so its length is 0 and cannot be assigned.
// Properties put on f.prototype are visible through f itself, unless f has its own property of
// that name.
TEST_F(Expressions, FunctionMembers)
{
    // A literal index and a computed one part ways outside a call: f[0] looks among the function's
    // own properties and reads null, while f[0 + 0] is an error. Merging the two paths would break
    // one of these rows.
    checkRows({
        {"a member assigned to a function is its own", "function f() {} f.x = 1; f.x", kOther, "1", nullptr},
        {"arguments of a function is the function", "function f() {} f.arguments == f", kTrue, "true", nullptr},
        {"length outside a call is zero", "function f() {} f.length", kOther, "0", nullptr},
        {"the prototype is an object", "function f() {} typeof f.prototype", kOther, "object", nullptr},
        {"the prototype answers what is put on it", "function f() {} f.prototype.z = 7; f.z", kOther, "7",
         nullptr},
        {"an own property hides the prototype's", "function f() {} f.prototype.z = 7; f.z = 8; f.z", kOther, "8",
         nullptr},
        {"assigning to a function's length", "function f() {} f.length = 1", kError, nullptr, "f.length=1"},
        {"an index of a function outside its body", "function f() {} f.y = 2; f['y']", kOther, "2", nullptr},
        {"a computed index of a function outside a call", "function f() {} f[0 + 0]", kError, nullptr, "f[0+0]"},
        {"the literal index 0 outside the body reads own properties", "function f() {} f[0]", kOther, nullptr,
         nullptr},
    });
}

TEST_F(Expressions, CommaAndConditional)
{
    // A test without a value is an error, not a false condition. The report for a conditional
    // keeps the spaces around ? and :, unlike those for assignments and binary operators.
    checkRows({
        {"the conditional's true branch", "1 ? 'y' : 'n'", kOther, "y", nullptr},
        {"the conditional's false branch", "0 ? 'y' : 'n'", kOther, "n", nullptr},
        {"a conditional without a value in its test", "(void 0) ? 1 : 2", kError, nullptr, "(void 0) ? 1 : 2"},
        {"a statement-level list", "a = 1, b = 2; a + b", kOther, "3", nullptr},
    });
}

} // namespace
} // namespace zeljs::interp::testing

// Tree shapes, syntax errors, resumable loading and node memory of the parser.
#include "frontend/Parser.h"

#include "frontend/Diagnostics.h"
#include "frontend/ParserTestSupport.h"
#include "support/CallbackRecorder.h"
#include "support/TreeDump.h"

#include <gtest/gtest.h>

#include <random>

namespace zeljs::testing {
namespace {

using namespace frontend;

struct ShapeRow {
    const char* name;
    const char* source;
    const char* expected; // dump of the Root
};

// Each row loads in one call and must complete without a report.
const ShapeRow kShapes[] = {
    // Operator precedence and grouping.
    {"multiplication binds tighter", "a + b * c", "Root(Plus(a,Multiply(b,c)))"},
    {"multiplication first", "a * b + c", "Root(Plus(Multiply(a,b),c))"},
    {"subtraction groups left", "a - b - c", "Root(Subtract(Subtract(a,b),c))"},
    {"multiplicative operators group left", "a % b / c * d", "Root(Multiply(Divide(Modulo(a,b),c),d))"},
    {"assignment groups right", "a = b = c", "Root(Assign(a,Assign(b,c)))"},
    {"compound assignments group right", "a += b -= c", "Root(PlusAssign(a,MinusAssign(b,c)))"},
    {"conditional groups left", "a ? b : c ? d : e", "Root(Conditional(Conditional(a,b,c),d,e))"},
    {"conditional under assignment", "x = y ? 1 : 2", "Root(Assign(x,Conditional(y,1,2)))"},
    {"conditional arms take operators", "a ? b + c : d || e", "Root(Conditional(a,Plus(b,c),LogicalOr(d,e)))"},
    {"bit not covers the whole sum", "~a + b", "Root(BitNot(Plus(a,b)))"},
    {"unary minus binds tighter", "-a + b", "Root(Plus(Negate(a),b))"},
    {"unary minus after an operator", "a - -b", "Root(Subtract(a,Negate(b)))"},
    {"unary minus under multiplication", "x = -y * 2", "Root(Assign(x,Multiply(Negate(y),2)))"},
    {"logical operators", "!a && b || c", "Root(LogicalOr(LogicalAnd(Not(a),b),c))"},
    {"comparison below equality", "a < b == c > d", "Root(Equal(Less(a,b),Greater(c,d)))"},
    {"bitwise levels", "a & b ^ c | d", "Root(BitOr(BitXor(BitAnd(a,b),c),d))"},
    {"shift below addition", "a << 1 + 2", "Root(ShiftLeft(a,Plus(1,2)))"},
    {"shifts group left", "a >>> b >> c", "Root(ShiftRight(UnsignedShiftRight(a,b),c))"},
    {"typeof binds tighter than plus", "typeof a + b", "Root(Plus(Typeof(a),b))"},
    {"void of a call", "void f(x)", "Root(Void(Call(f,List(x))))"},
    {"parenthesised void is an operand", "(void 0) + 1", "Root(Plus(Void(0),1))"},
    {"parenthesised new is an operand", "(new Date()) - start", "Root(Subtract(New(Call(Date,List())),start))"},
    {"parentheses group", "(a + b) * c", "Root(Multiply(Plus(a,b),c))"},
    {"parentheses on the right", "a * (b + c)", "Root(Multiply(a,Plus(b,c)))"},
    {"nested parentheses dissolve", "((a))", "Root(a)"},
    {"literals", "x = 0x1F + 017 + 1.5", "Root(Assign(x,Plus(Plus(0x1F,017),1.5)))"},
    {"constants", "x = null; y = true; z = false; w = this",
     "Root(Assign(x,Null),Assign(y,True),Assign(z,False),Assign(w,This))"},
    {"escaped string", "s = 'a\\tb\\'c'", "Root(Assign(s,String(\"a\\x09b'c\")))"},
    {"empty string", "x = \"\"", "Root(Assign(x,String(\"\")))"},

    // Statement ends without semicolons.
    {"line end between assignments", "a = 1 \n b = 2", "Root(Assign(a,1),Assign(b,2))"},
    {"increment after a name continues it", "a = b \n ++c", "Root(Assign(a,PostIncrement(b)),c)"},
    {"increment after a number starts a statement", "a = 1 \n ++c", "Root(Assign(a,1),PreIncrement(c))"},
    {"not after a finished statement", "a = b \n !c", "Root(Assign(a,b),Not(c))"},
    {"typeof after a finished statement", "a = b \n typeof c", "Root(Assign(a,b),Typeof(c))"},
    {"new after a call", "f() \n new Image()", "Root(Call(f,List()),New(Call(Image,List())))"},
    {"minus after a block", "while (c) {} -x", "Root(While(c,Block()),Negate(x))"},
    {"minus after a top-level block", "{} -x", "Root(Block(),Negate(x))"},
    {"statement after a finished if", "if (a) b; c;", "Root(If(a,b),c)"},
    {"comma at statement level", "a, b;", "Root(a,List(b))"},
    {"comma after an assignment", "x = a, b", "Root(Assign(x,a),List(b))"},

    // Increments.
    {"postfix on a member", "a.b++", "Root(PostIncrement(Member(a,b)))"},
    {"postfix on an index", "x = a[i]++", "Root(Assign(x,PostIncrement(Index(a,i))))"},
    {"postfix on an index in a var", "var x = a[i]++", "Root(Var(Assign(x,PostIncrement(Index(a,i)))))"},
    {"postfix in arguments", "f(i++)", "Root(Call(f,List(PostIncrement(i))))"},
    {"postfix then plus", "x = y++ + 1", "Root(Assign(x,Plus(PostIncrement(y),1)))"},
    {"prefix on a member", "++a.b", "Root(PreIncrement(Member(a,b)))"},
    {"prefix decrement", "--i", "Root(PreDecrement(i))"},

    // if, while, with.
    {"if else", "if (a) b; else c;", "Root(If(a,b,Else(c)))"},
    {"if else without semicolons", "if (a) b else c", "Root(If(a,b,Else(c)))"},
    {"empty then", "if (x);", "Root(If(x,Empty))"},
    {"empty then with else", "if (a) ; else b;", "Root(If(a,Empty,Else(b)))"},
    {"empty else ends the if", "if (a) b; else ; c;", "Root(If(a,b,Else()),c)"},
    {"dangling else binds inner", "if (a) if (b) x; else y;", "Root(If(a,If(b,x,Else(y))))"},
    {"blocks", "if (a) { x; } else { y; }", "Root(If(a,Block(x),Else(Block(y))))"},
    {"else if chain", "if (a) {} else if (b) {} else {}", "Root(If(a,Block(),Else(If(b,Block(),Else(Block())))))"},
    {"unary minus as then", "if (a) -b;", "Root(If(a,Negate(b)))"},
    {"while body", "while (i < 10) i++;", "Root(While(Less(i,10),PostIncrement(i)))"},
    {"while minus joins the condition", "while (a) -b;", "Root(While(Subtract(a,b),Empty))"},
    {"empty while", "while (a) ;", "Root(While(a,Empty))"},
    {"break and continue", "while (x) { break; continue; }", "Root(While(x,Block(Break,Continue)))"},
    {"break in a function inside a loop", "while (x) { function f() { break; } }",
     "Root(While(x,Block(Function(f,Empty,Block(Break)))))"},
    {"with minus", "with (a) -b;", "Root(With(a,Negate(b)))"},
    {"with assignment", "with (o) x = 1;", "Root(With(o,Assign(x,1)))"},

    // for and for-in.
    {"for with everything omitted", "for (;;) break;", "Root(For(Empty,Empty,Empty,Break))"},
    {"for without body", "for (i = 0; i < 3; i++) ;", "Root(For(Assign(i,0),Less(i,3),PostIncrement(i)))"},
    {"for without update", "for (i = 0; i < 3;) x;", "Root(For(Assign(i,0),Less(i,3),Empty,x))"},
    {"for with a comment for update", "for (i = 0; i < 3; /* none */) x;",
     "Root(For(Assign(i,0),Less(i,3),Empty,x))"},
    {"for with only a test", "for (;i;) x;", "Root(For(Empty,i,Empty,x))"},
    {"for with only init", "for (a;;) {}", "Root(For(a,Empty,Empty,Block()))"},
    {"for with var list", "for (var i = 0, j = 1; i < j; i++) {}",
     "Root(For(Var(List(Assign(i,0),Assign(j,1))),Less(i,j),PostIncrement(i),Block()))"},
    {"for with comma init", "for (i = 0, j = 1;;) {}", "Root(For(List(Assign(i,0),Assign(j,1)),Empty,Empty,Block()))"},
    {"for in", "for (x in o) f(x);", "Root(ForIn(x,o,Call(f,List(x))))"},
    {"for var in", "for (var x in o) f(x);", "Root(ForIn(Var(x),o,Call(f,List(x))))"},
    {"for member in", "for (a.b in o) {}", "Root(ForIn(Member(a,b),o,Block()))"},
    {"for index in", "for (a[0] in o) {}", "Root(ForIn(Index(a,0),o,Block()))"},

    // Calls, members, new.
    {"call", "f(a, b)", "Root(Call(f,List(a,b)))"},
    {"call without arguments", "f()", "Root(Call(f,List()))"},
    {"method call", "a.b.c(1)", "Root(Call(Member(Member(a,b),c),List(1)))"},
    {"call then parenthesis", "f(1)(2)", "Root(Call(f,List(1)),2)"},
    {"nested calls", "f(g(x), y)", "Root(Call(f,List(Call(g,List(x)),y)))"},
    {"member of a call", "a.b(c).d", "Root(Member(Call(Member(a,b),List(c)),d))"},
    {"call of an index", "a[i](x)", "Root(Call(Index(a,i),List(x)))"},
    {"parenthesised argument", "f((a))", "Root(Call(f,List(a)))"},
    {"nested index", "a[b[i]]", "Root(Index(a,Index(b,i)))"},
    {"member in an index", "x[a.b]", "Root(Index(x,Member(a,b)))"},
    {"index of an index", "x[1][2]", "Root(Index(Index(x,1),2))"},
    {"member of a parenthesised sum", "(a + b).c", "Root(Member(Plus(a,b),c))"},
    {"member of a string", "\"abc\".length", "Root(Member(String(\"abc\"),length))"},
    {"member of this", "this.x = 1", "Root(Assign(Member(This,x),1))"},
    {"member named by a number", "a. 5", "Root(Member(a,5))"},
    {"new without arguments", "new Foo", "Root(New(Foo))"},
    {"new with arguments", "new Foo(1, 2)", "Root(New(Call(Foo,List(1,2))))"},
    {"new of a member chain", "new a.b.C()", "Root(New(Call(Member(Member(a,b),C),List())))"},
    {"new under assignment", "x = new Array(3)", "Root(Assign(x,New(Call(Array,List(3)))))"},
    {"a member after new's arguments is the new object's",
     "new Date(0).getTime()", "Root(Call(Member(New(Call(Date,List(0))),getTime),List()))"},
    {"an index after new's arguments", "new Array(5)[0]", "Root(Index(New(Call(Array,List(5))),0))"},
    {"a member chain after new's arguments", "typeof new X(1).a.b",
     "Root(Typeof(Member(Member(New(Call(X,List(1))),a),b)))"},
    {"new's arguments may hold members and calls", "new X(a.b, f(1).c)",
     "Root(New(Call(X,List(Member(a,b),Member(Call(f,List(1)),c)))))"},
    {"parenthesised new then a call", "(new X()).m()", "Root(Call(Member(New(Call(X,List())),m),List()))"},

    // var.
    {"var list", "var a, b = 2", "Root(Var(List(a,Assign(b,2))))"},
    {"var list after an initialiser", "var a = 1, b", "Root(Var(List(Assign(a,1),b)))"},
    {"var of three", "var a, b, c;", "Root(Var(List(a,b,c)))"},
    {"var of a call", "var x = f(1)", "Root(Var(Assign(x,Call(f,List(1)))))"},

    // Functions.
    {"function", "function f(a, b) { return a + b; }", "Root(Function(f,List(a,b),Block(Return(Plus(a,b)))))"},
    {"function without parameters", "function g() {}", "Root(Function(g,Empty,Block()))"},
    {"function with one parameter", "function h(a) { return; }", "Root(Function(h,a,Block(Return())))"},
    {"nested functions", "function outer() { function inner(x) { return x; } return inner; }",
     "Root(Function(outer,Empty,Block(Function(inner,x,Block(Return(x))),Return(inner))))"},
    {"return inside a loop of a function", "function f() { while (1) { return 2; } }",
     "Root(Function(f,Empty,Block(While(1,Block(Return(2))))))"},
    {"statement after a function", "function f() {} f()", "Root(Function(f,Empty,Block()),Call(f,List()))"},

    // Unfinished input still completes.
    {"unclosed brace", "if (a) { b", "Root(If(a,Block(b)))"},
    {"missing operand", "a +", "Root(Plus(a))"},
    {"comments and html comment opener", "a /* x */ = // y\n <!-- z\n 1", "Root(Assign(a,1))"},
};

class ParserTest : public ::testing::Test {
protected:
    struct Parsed {
        int code;
        std::string dump;
    };

    Parsed parse(const std::string& source, bool isFunctionBody = false)
    {
        ScriptPointer script = makeScript(0, isFunctionBody);
        const int code = loadWhole(script.get(), source);
        return {code, dumpTree(script->root)};
    }

    CallbackRecorder recorder;
};

TEST_F(ParserTest, BuildsTheDocumentedShapes)
{
    for (const ShapeRow& row : kShapes) {
        SCOPED_TRACE(row.name);
        recorder.reports.clear();
        const Parsed parsed = parse(row.source);
        EXPECT_EQ(parsed.code, Complete) << row.source;
        EXPECT_EQ(parsed.dump, row.expected) << row.source;
        EXPECT_TRUE(recorder.reports.empty()) << row.source;
    }
}

TEST_F(ParserTest, ReturnAtTopLevelNeedsAFunctionBody)
{
    EXPECT_EQ(parse("return x", true).dump, "Root(Return(x))");
    EXPECT_EQ(parse("return x + 1;", true).code, Complete);
    EXPECT_EQ(parse("return x", false).code, kSyntaxErrorCode);
}

struct ErrorRow {
    const char* name;
    const char* source;
    const char* excerpt;
};

// The excerpt runs from up to 20 bytes before the point where parsing stopped
// (just past the offending token) to the end.
const ErrorRow kErrors[] = {
    {"comma in parentheses", "(a, b)", "(a, b)"},
    {"object literal", "x = {}", "x = {}"},
    {"function expression", "x = function f() {}", "x = function f() {}"},
    {"anonymous function", "function () {}", "function () {}"},
    {"return outside a function", "return 1", "return 1"},
    {"break outside a loop", "break;", "break;"},
    {"for in without body", "for (x in o);", "for (x in o);"},
    {"with without body", "with (o);", "with (o);"},
    {"assignment in for in", "for (x = 1 in o) {}", "for (x = 1 in o) {}"},
    {"two assignment operators", "a = = b", "a = = b"},
    {"double comma", "f(a,,b)", "f(a,,b)"},
    {"trailing comma in parameters", "function f(a,) {}", "function f(a,) {}"},
    {"leading comma in parameters", "function f(,a) {}", "function f(,a) {}"},
    {"bad character", "x = 1 @ 2", "x = 1 @ 2"},
    {"stray quote at the end", "x = \"", "x = \""},
    {"var at the end", "var", "var"},
    {"comment after var", "var /* c */ x", "var /* c */ x"},
    {"colon without question", "a : b", "a : b"},
    {"unopened bracket", "a ]", "a ]"},
    {"unopened brace", "}", "}"},
    {"unopened paren", "a)", "a)"},
    {"empty parentheses", "()", "()"},
    {"else without if", "else x", "else x"},
    {"for with four parts", "for (a; b; c; d) {}", "for (a; b; c; d) {}"},
    {"for with two parts", "for (a; b) {}", "for (a; b) {}"},
    {"nested conditional in the middle", "a ? b ? c : d : e", "a ? b ? c : d : e"},
    {"member of a number", "1 .x", "1 .x"},
    {"binary operator at the start", "* a", "* a"},
    {"error after a line end", "a = 1;\n) b", "\n) b"},
    {"error far into a line", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa = = 1", "aaaaaaaaaaaaaaaa = = 1"},
};

TEST_F(ParserTest, ReportsEachSyntaxErrorOnceWithAnExcerpt)
{
    for (const ErrorRow& row : kErrors) {
        SCOPED_TRACE(row.name);
        recorder.reports.clear();
        const Parsed parsed = parse(row.source);
        EXPECT_EQ(parsed.code, kSyntaxErrorCode) << row.source << " gave " << parsed.dump;
        ASSERT_EQ(recorder.reports.size(), 1u) << row.source;
        EXPECT_EQ(recorder.reports[0].handle, 0u);
        EXPECT_EQ(recorder.reports[0].code, kSyntaxErrorCode);
        EXPECT_EQ(recorder.reports[0].message, row.excerpt);
    }
}

TEST_F(ParserTest, AFailedScriptStaysFailed)
{
    ScriptPointer script = makeScript();
    EXPECT_EQ(loadWhole(script.get(), "a )"), kSyntaxErrorCode);
    EXPECT_EQ(loadWhole(script.get(), "b = 1;"), kSyntaxErrorCode);
    EXPECT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(dumpTree(script->root), "Root(a)");
}

TEST_F(ParserTest, LoadsSeveralTextsIntoOneTree)
{
    ScriptPointer script = makeScript();
    EXPECT_EQ(loadWhole(script.get(), "a = 1;"), Complete);
    EXPECT_EQ(loadWhole(script.get(), "function f() {"), Complete);
    EXPECT_EQ(loadWhole(script.get(), "return a; }"), Complete);
    EXPECT_EQ(dumpTree(script->root), "Root(Assign(a,1),Function(f,Empty,Block(Return(a))))");
}

TEST_F(ParserTest, AppendStatementNodeOpensABodyForLaterText)
{
    ScriptPointer script = makeScript(0, true);
    ASSERT_NE(appendStatementNode(script.get(), Block), nullptr);
    EXPECT_EQ(loadWhole(script.get(), "return a + 1"), Complete);
    EXPECT_EQ(dumpTree(script->root), "Root(Block(Return(Plus(a,1))))");
}

const char* const kPrograms[] = {
    "a = 1;",
    "var total = 0, i;\nfor (i = 0; i < 10; i++) {\n  if (i % 2 == 0) total += i; else continue;\n}\n",
    "function area(w, h) { return w * h; }\nvar x = area(3, 4) + -2;\nwhile (x > 0) x -= 3\n",
    "for (var name in document.forms[0]) { s = s + name + '\\n'; }\n// done\n",
    "if (navigator.appName == \"Netscape\") { document.write('<b>' + (a ? b : c) + '</b>'); }",
    "x = new Date(); y = x.getTime() >>> 3; z = ~y & 0x1F | 017 ^ 1.5e3;",
    "with (Math) { r = floor(random() * 10); } /* block\ncomment */ t = typeof r != 'number';",
    "a = b\n++c\nd = void e, f; g = a[1][2].h(i, j)(k);",
};

TEST_F(ParserTest, EveryTwoPieceSplitBuildsTheSameTree)
{
    for (const ShapeRow& row : kShapes) {
        SCOPED_TRACE(row.name);
        const std::string text = row.source;
        for (std::size_t cut = 1; cut < text.size(); ++cut) {
            ScriptPointer script = makeScript();
            EXPECT_EQ(loadInPieces(script.get(), text, {cut}), Complete) << "cut at " << cut;
            EXPECT_EQ(dumpTree(script->root), row.expected) << "cut at " << cut;
        }
    }
    EXPECT_TRUE(recorder.reports.empty());
}

TEST_F(ParserTest, RandomSplitsBuildTheSameTree)
{
    std::mt19937 random(20240611);
    for (const char* program : kPrograms) {
        SCOPED_TRACE(program);
        const std::string text = program;
        const Parsed whole = parse(text);
        ASSERT_EQ(whole.code, Complete);
        for (int round = 0; round < 200; ++round) {
            std::vector<std::size_t> cuts;
            for (std::size_t cut = 1; cut < text.size(); ++cut) {
                if (random() % 4 == 0)
                    cuts.push_back(cut);
            }
            ScriptPointer script = makeScript();
            std::size_t calls = 0;
            EXPECT_EQ(loadInPieces(script.get(), text, cuts, &calls), Complete);
            EXPECT_EQ(calls, cuts.size() + 1);
            EXPECT_EQ(dumpTree(script->root), whole.dump);
        }
    }
    EXPECT_TRUE(recorder.reports.empty());
}

TEST_F(ParserTest, AOneByteAtATimeFeedBuildsTheSameTree)
{
    for (const char* program : kPrograms) {
        SCOPED_TRACE(program);
        const std::string text = program;
        std::vector<std::size_t> cuts;
        for (std::size_t cut = 1; cut < text.size(); ++cut)
            cuts.push_back(cut);
        ScriptPointer script = makeScript();
        EXPECT_EQ(loadInPieces(script.get(), text, cuts), Complete);
        EXPECT_EQ(dumpTree(script->root), parse(text).dump);
    }
}

TEST_F(ParserTest, APieceEndingAfterVarOrAFunctionNameCarriesTheExpectationOver)
{
    struct Row {
        const char* text;
        std::vector<std::size_t> cuts;
        int code;
    };
    const Row rows[] = {
        {"var x = 1;", {4}, Complete},
        {"var x = 1;", {4, 5}, Complete},
        {"x = new Foo;", {8}, Complete},
        {"function f (a) {}", {9, 11}, Complete},
        {"var ;", {4}, kSyntaxErrorCode},
        {"function f x", {11}, kSyntaxErrorCode},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        recorder.reports.clear();
        ScriptPointer script = makeScript();
        EXPECT_EQ(loadInPieces(script.get(), row.text, row.cuts), row.code);
        EXPECT_EQ(recorder.reports.size(), row.code == Complete ? 0u : 1u);
    }
    // Only the end of a piece is let through: a comment there stays an error.
    ScriptPointer script = makeScript();
    EXPECT_EQ(loadInPieces(script.get(), "var /* c */ x", {4}), kSyntaxErrorCode);
}

TEST_F(ParserTest, NeedMoreInputLeavesTheCursorOnTheUnfinishedToken)
{
    ScriptPointer script = makeScript();
    const std::string text = "a = 1; bc";
    const char* cursor = text.data();
    EXPECT_EQ(loadSource(script.get(), &cursor, text.data() + text.size(), true), NeedMoreInput);
    EXPECT_EQ(cursor, text.data() + 7);
    cursor = text.data() + 7;
    EXPECT_EQ(loadSource(script.get(), &cursor, text.data() + text.size(), false), Complete);
    EXPECT_EQ(cursor, text.data() + text.size());
    EXPECT_EQ(dumpTree(script->root), "Root(Assign(a,1),bc)");
}

TEST_F(ParserTest, ArenaNodesUseExactlyTheRecordSizePlusText)
{
    constexpr uint32_t record = sizeof(SyntaxNode);
    ScriptPointer script = makeScript(77);
    ASSERT_TRUE(script);
    EXPECT_EQ(loadWhole(script.get(), "x = \"ab\" + (''); y"), Complete);
    EXPECT_EQ(dumpTree(script->root), "Root(Assign(x,Plus(String(\"ab\"),String(\"\"))),y)");
    const std::vector<std::pair<JS_Word, uint32_t>> expected = {
        {77, record},     // Root
        {77, record + 2}, // x
        {77, record},     // Assign
        {77, record + 3}, // "ab"
        {77, record},     // Plus
        {77, record},     // the grouping paren, dissolved but never freed
        {77, record},     // '' (an empty text takes no room)
        {77, record + 2}, // y
    };
    EXPECT_EQ(recorder.arenaRequests, expected);
    for (void* block : recorder.arenaBlocks)
        EXPECT_NE(block, nullptr);
}

TEST_F(ParserTest, ArenaTextIsStoredRightBehindTheNode)
{
    ScriptPointer script = makeScript(1);
    EXPECT_EQ(loadWhole(script.get(), "name"), Complete);
    ASSERT_EQ(recorder.arenaBlocks.size(), 2u);
    const SyntaxNode* node = script->root->firstChildNode();
    ASSERT_EQ(static_cast<const void*>(node), recorder.arenaBlocks[1]);
    EXPECT_EQ(node->text(), reinterpret_cast<const char*>(node) + sizeof(SyntaxNode));
    EXPECT_STREQ(node->text(), "name");
}

TEST_F(ParserTest, ArenaAnsweringNullEndsLoadingQuietly)
{
    for (std::size_t failAt = 2; failAt <= 6; ++failAt) {
        SCOPED_TRACE(failAt);
        CallbackRecorder local;
        local.failArenaFrom = failAt;
        ScriptPointer script = makeScript(5);
        ASSERT_TRUE(script);
        EXPECT_EQ(loadWhole(script.get(), "f(a)(b);"), kSyntaxErrorCode);
        EXPECT_TRUE(local.reports.empty());
        EXPECT_EQ(script->current, nullptr);
    }
}

TEST_F(ParserTest, ArenaWithoutRootGivesNoScript)
{
    recorder.failArenaFrom = 1;
    EXPECT_EQ(CompiledScript::create(3, false), nullptr);
}

TEST_F(ParserTest, ReleasingTheHostCountOfAHeldArenaScriptForgetsTheTree)
{
    CompiledScript* script = CompiledScript::create(9, false);
    ASSERT_NE(script, nullptr);
    script->retain(); // the host
    script->retain(); // a function object
    EXPECT_EQ(loadWhole(script, "a = 1"), Complete);
    script->releaseFromHost();
    EXPECT_EQ(script->refCount(), 1);
    EXPECT_TRUE(script->treeReleased);
    EXPECT_EQ(script->root, nullptr);
    EXPECT_EQ(loadWhole(script, "b"), kSyntaxErrorCode);
    script->release();
}

TEST_F(ParserTest, AHeldHeapScriptKeepsItsTreeUntilTheLastRelease)
{
    const uint64_t before = util::allocationStats().live;
    CompiledScript* script = CompiledScript::create(0, false);
    ASSERT_NE(script, nullptr);
    script->retain();
    script->retain();
    EXPECT_EQ(loadWhole(script, "a = 'text'"), Complete);
    script->releaseFromHost();
    EXPECT_FALSE(script->treeReleased);
    EXPECT_EQ(dumpTree(script->root), "Root(Assign(a,String(\"text\")))");
    script->release();
    EXPECT_EQ(util::allocationStats().live, before);
}

// Heap nodes and their texts share large blocks: texts of every size, and
// parens dissolved by the thousand whose records serve later nodes, keep their
// contents, whole or split, and the blocks all go with the script.
TEST_F(ParserTest, HeapNodesKeepTextsOfAnySizeAndGoWithTheScript)
{
    const uint64_t before = util::allocationStats().live;
    std::string text;
    std::string expected = "Root(";
    for (const std::size_t length : {0, 1, 7, 300, 16383, 16384, 70000, 3, 200000, 5}) {
        const std::string content(length, static_cast<char>('a' + length % 26));
        text += "s = ('" + content + "');\n";
        expected += "Assign(s,String(\"" + content + "\")),";
    }
    for (int index = 0; index < 3000; ++index) {
        text += "v = (w);";
        expected += "Assign(v,w),";
    }
    expected.back() = ')';
    {
        ScriptPointer script = makeScript();
        ASSERT_EQ(loadWhole(script.get(), text), Complete);
        EXPECT_EQ(dumpTree(script->root), expected);
    }
    {
        ScriptPointer script = makeScript();
        ASSERT_EQ(loadInPieces(script.get(), text, {1, 100, 20000, text.size() / 2}), Complete);
        EXPECT_EQ(dumpTree(script->root), expected);
    }
    EXPECT_EQ(util::allocationStats().live, before);
}

} // namespace
} // namespace zeljs::testing

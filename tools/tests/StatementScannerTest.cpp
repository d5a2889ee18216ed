// StatementScannerTest.cpp: when the prompt stops asking for more lines.
#include "StatementScanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zeljs::tool {
namespace {

struct Row {
    const char* name;
    std::vector<std::string> lines;
    bool complete; // after the last line
};

TEST(StatementScannerTest, KnowsWhenTheTypedLinesMayEndAStatement)
{
    const Row rows[] = {
        {"an expression", {"1 + 2"}, true},
        {"an empty line", {""}, true},
        {"open parenthesis", {"add(1,"}, false},
        {"parenthesis closed on the next line", {"add(1,", "2)"}, true},
        {"open brace of a function", {"function f(a) {"}, false},
        {"function closed", {"function f(a) {", "return a", "}"}, true},
        {"function head without its body", {"function f(a)"}, false},
        {"function name alone", {"function f"}, false},
        {"open bracket", {"var list = [1,"}, false},
        {"if head waiting for its body", {"if (x > 1)"}, false},
        {"if with its body", {"if (x > 1)", "  y = 2"}, true},
        {"while head", {"while (i < 3)"}, false},
        {"for head with semicolons", {"for (i = 0; i < 3; i++)"}, false},
        {"for with its body on the line", {"for (i = 0; i < 3; i++) total += i"}, true},
        {"with head", {"with (Math)"}, false},
        {"else waits for its statement", {"if (a) b = 1; else"}, false},
        {"a call in an if condition closes only the head", {"if (f(1))"}, false},
        {"a function expression in a condition", {"if (g(function (a) { return a }))"}, false},
        {"a condition ends its head, a call after it is the body", {"if (a) f(2)"}, true},
        {"trailing binary operator", {"total = total +"}, false},
        {"trailing comma", {"var a = 1,"}, false},
        {"trailing member dot", {"document."}, false},
        {"trailing assignment", {"x ="}, false},
        {"postfix increment ends", {"x++"}, true},
        {"postfix decrement ends", {"count--"}, true},
        {"var alone", {"var"}, false},
        {"new alone", {"x = new"}, false},
        {"typeof alone", {"typeof"}, false},
        {"a word that contains a keyword", {"iffy"}, true},
        {"return alone ends", {"return"}, true},
        {"string left open", {"'abc"}, false},
        {"string closed on the next line", {"'abc", "def'"}, true},
        {"escaped quote keeps the string open", {"'it\\'s"}, false},
        {"backslash at the line end continues the string", {"'abc\\"}, false},
        {"brackets inside strings do not count", {"x = '(['"}, true},
        {"quotes of the other kind inside a string", {"x = \"it's\""}, true},
        {"block comment left open", {"/* note"}, false},
        {"block comment closed", {"/* note", "  more */"}, true},
        {"brackets inside comments do not count", {"x = 1 /* ( */"}, true},
        {"line comment hides its brackets", {"x = 1 // (call"}, true},
        {"line comment after an operator", {"x = 1 + // more below"}, false},
        {"HTML comment opener hides the rest", {"<!-- (hide"}, true},
        {"unbalanced closer is left to the engine", {"x = )"}, true},
        {"division is an operator", {"x = a /"}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StatementScanner scanner;
        for (const std::string& line : row.lines)
            scanner.feedLine(line);
        EXPECT_EQ(scanner.complete(), row.complete);
    }
}

TEST(StatementScannerTest, ResetForgetsTheUnfinishedStatement)
{
    StatementScanner scanner;
    scanner.feedLine("function f(a) { /* 'open");
    ASSERT_FALSE(scanner.complete());
    scanner.reset();
    scanner.feedLine("1");
    EXPECT_TRUE(scanner.complete());
}

} // namespace
} // namespace zeljs::tool

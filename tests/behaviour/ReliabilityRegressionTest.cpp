// Regression tests for what the fuzzers, the limit probes and the built-in cost work found or changed.
#include "support/InterpreterTestSupport.h"

#include <cstring>
#include <string>
#include <vector>

namespace zeljs::interp::testing {
namespace {

using ReliabilityRegression = InterpreterTest;

TEST_F(ReliabilityRegression, ANaNMadeByArithmeticPrintsAsNaN)
{
    // An infinity times zero, or minus itself, is an IEEE NaN without the NaN
    // flag; it used to print as the C runtime's "-nan".
    checkRows({
        {"an infinity times zero", "x = 1e308 * 10; x * 0", kOther, "NaN", nullptr},
        {"an infinity minus itself", "x = 1e308 * 10; x - x", kOther, "NaN", nullptr},
        {"inside a concatenation", "x = 1e308 * 10; '' + x / x", kOther, "NaN", nullptr},
        {"an overflowing product times zero", "a = 2; b = a * a * a; c = b * 1e308 * 1e308 * 0; c", kOther,
         "NaN", nullptr},
    });
}

TEST_F(ReliabilityRegression, AssigningToAClassMemberLeaksNoValue)
{
    // An assignment target such as Math.PI found its holder by reading the
    // member, which makes a new number each time; the number was never freed
    // (the leak checker of the sanitizer build shows it). The stored own
    // property stays invisible to reads.
    checkRows({
        {"a plain assignment", "Math.PI = 3; Math.PI", kOther, "3.141592653589793", nullptr},
        {"a sum as the target", "n = 0; n += Math.PI + Man += 1", kError, nullptr, "Math.PI+Man"},
    });
}

TEST_F(ReliabilityRegression, AppendingInPlaceLeavesEveryOtherHolderUnchanged)
{
    // "+=" grows a string in place only while the variable is its one holder.
    checkRows({
        {"a copy taken before", "s = 'a'; t = s; s += 'b'; t + '|' + s", kOther, "a|ab", nullptr},
        {"a string appended to itself", "s = 'ab'; s += s; s += s; s", kOther, "abababab", nullptr},
        {"numbers, booleans and null", "s = 'n'; s += 12; s += 0.5; s += true; s += null; s", kOther,
         "n120.5truenull", nullptr},
        {"the value of the assignment", "s = 'a'; u = (s += 'b'); s += 'c'; u + '|' + s", kOther, "ab|abc",
         nullptr},
        {"an array element holding it", "a = new Array(); s = 'q'; a[0] = s; s += 'r'; a[0] + s", kOther, "qqr",
         nullptr},
        {"an argument", "function f(x) { x += '!'; return x; } s = 'hi'; t = f(s); s + t", kOther, "hihi!",
         nullptr},
        {"a member", "o = new Object(); o.p = 'a'; o.p += 'b'; q = o.p; o.p += 'c'; q + o.p", kOther, "ababc",
         nullptr},
        {"a loop", "s = ''; for (i = 0; i < 1000; i++) s += 'xy'; s.length + s.substring(0, 3)", kOther, "2000xyx",
         nullptr},
    });
}

TEST_F(ReliabilityRegression, SortKeepsTheExchangeOrderOfEqualTexts)
{
    // Names stay with their values, so enumeration shows which equal text went where.
    checkRows({
        {"two equal texts after a smaller one", "a = new Array('b', 'b', 'a'); a.sort(); r = ''; for (k in a) r += k; r",
         kOther, "210", nullptr},
        {"numbers compare as text", "a = new Array(10, 9, 1, 'b', 'b'); a.sort(); a.join(',')", kOther,
         "1,10,9,b,b,", nullptr},
        {"an object among the texts", "o = new Object(); a = new Array('z', o, 'a'); a.sort(); a.join(',')", kOther,
         "a,object,z,", nullptr},
    });
}

TEST_F(ReliabilityRegression, ALargeSortGivesTheExchangeSortsOrder)
{
    // 3000 texts with many ties, sorted by the engine, against the exchange
    // sort done here on the same texts: the enumeration order must agree.
    const int count = 3000;
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back("t" + std::to_string(i * 7919 % 97));
    std::vector<int> order;
    for (int i = 0; i < count; ++i)
        order.push_back(i);
    for (int outer = 0; outer < count; ++outer) {
        for (int inner = outer + 1; inner < count; ++inner) {
            if (std::strcmp(texts[order[outer]].c_str(), texts[order[inner]].c_str()) > 0)
                std::swap(order[outer], order[inner]);
        }
    }
    std::string expected;
    for (int entry : order)
        expected += std::to_string(entry) + ",";
    const Outcome outcome = run("a = new Array(); for (i = 0; i < 3000; i++) a[i] = 't' + (i * 7919) % 97;"
                                "a.sort(); r = ''; for (k in a) r += k + ','; r");
    EXPECT_EQ(outcome.code, kOther);
    EXPECT_EQ(outcome.text, expected);
}

} // namespace
} // namespace zeljs::interp::testing

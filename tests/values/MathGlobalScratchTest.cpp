#include "interp/InterpreterTestSupport.h"
namespace zeljs::interp::testing {
namespace {
using Scratch = InterpreterTest;
TEST_F(Scratch, Show)
{
    const char* scripts[] = {"0 * -1", "x = 0; -x", "Math.ceil(-0.5)", "-0", "parseInt('-0')", "x = 5; x.toString()", "(5).toString()", "true.toString()",
        "function g() { return 1 } eval(g)", "eval('return 4')", "function h() { eval('return 4'); return 5 } h()",
        "d = new Date(0); d.toString()", "Math.sqrt(-1)", "Math.log(0)", "eval('')", "eval('function k() { return 3 } k()')",
        "Math.random()", "s = new String('abc'); s.toString()", "toString()", "eval(new Object())", "escape(null)", "parseFloat('1e400')"};
    for (const char* s : scripts) {
        host.reports.clear();
        Outcome o = finish(makeContext(s, nullptr, makeWindow()));
        printf("%-50s -> %d [%s] hasText=%d reports=%zu %s\n", s, o.code, o.text.c_str(), o.hasText, host.reports.size(),
               host.reports.empty() ? "" : host.reports[0].message.c_str()); if (!host.reports.empty()) printf("   code %d\n", host.reports[0].code);
    }
}
}
}

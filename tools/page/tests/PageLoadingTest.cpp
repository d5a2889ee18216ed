// Loading pages: scripts in document order, document.write in place, languages.
#include "PageTestSupport.h"

#include <gtest/gtest.h>

using namespace zeljs::tool;
using namespace zeljs::tool::testing;

TEST(PageLoading, WrittenTextReplacesNothingAndLandsAfterItsScript)
{
    const PageRun run = runMarkup("<html><body><p>a</p><script>document.write('<b>' + (6 * 7) + '</b>')</script>"
                                  "<p>z</p></body></html>");
    EXPECT_EQ(run.status, 0) << run.diagnostics;
    EXPECT_EQ(run.out, "<html><body><p>a</p><script>document.write('<b>' + (6 * 7) + '</b>')</script><b>42</b>"
                       "<p>z</p></body></html>");
}

// Bad pages: the host reports what went wrong and finishes within its budgets.
#include "PageTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace zeljs::tool;
using namespace zeljs::tool::testing;

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

} // namespace

TEST(PageRobustness, TagSoupStillGivesFormsTheirControls)
{
    // The form's element is closed early by the table around it, as old pages
    // did; its controls still belong to it. Unclosed tags, stray end tags and
    // attributes without quotes are read as browsers read them.
    const PageRun run = runMarkup("<html><body><table><form name=f><tr><td><input name=a value=1></td>"
                                  "<td><input name=b value=2></form></td></tr></table></b></i><p><p>"
                                  "<font color=red><select name=s><option>x</select>"
                                  "<script>document.write(document.forms.length + ' ' + document.f.length + ' ' + "
                                  "document.f.b.value)</script>");
    EXPECT_EQ(run.status, 0) << run.diagnostics;
    EXPECT_TRUE(contains(run.out, "</script>1 2 2")) << run.out;
}

TEST(PageRobustness, ScriptsThatNeverEndAreStoppedAndTheNextOneRuns)
{
    PageOptions options;
    options.maxSteps = 30;
    const PageRun run = runMarkup("<script>while (true) {}</script><script>document.write('next')</script>"
                                  "<body onload=\"for (;;) {}\">",
                                  options);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(contains(run.out, "</script>next"));
    EXPECT_TRUE(contains(run.diagnostics, "page.html:1: <script>: stopped after 30 steps (--max-steps)"))
        << run.diagnostics;
    EXPECT_TRUE(contains(run.diagnostics, "onload of <body>: stopped after 30 steps")) << run.diagnostics;
}

TEST(PageRobustness, AThousandEndlessScriptsUseUpThePageBudgetOnce)
{
    PageOptions options;
    options.maxSteps = 10;
    std::string page;
    for (int i = 0; i < 1000; ++i)
        page += "<script>while (1) {}</script>\n";
    const PageRun run = runMarkup(page, options);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(count(run.diagnostics, "stopped after 10 steps"), 3u) << run.diagnostics;
    EXPECT_EQ(count(run.diagnostics, "the page has used up its budget"), 1u) << run.diagnostics;
}

TEST(PageRobustness, ThousandsOfScriptsAllRun)
{
    std::string page;
    for (int i = 0; i < 5000; ++i)
        page += "<script>n = " + std::to_string(i) + "</script>";
    page += "<script>document.write('last ' + n)</script>";
    const PageRun run = runMarkup(page);
    EXPECT_EQ(run.status, 0) << run.diagnostics;
    EXPECT_TRUE(contains(run.out, "</script>last 4999"));
}

TEST(PageRobustness, BinaryGarbageIsReadAsAPage)
{
    std::mt19937 random(1996);
    std::string garbage(300000, '\0');
    for (char& byte : garbage)
        byte = static_cast<char>(random());
    // Some of it looks like markup and scripts, with bytes of every value inside.
    for (std::size_t at = 0; at + 40 < garbage.size(); at += 9973)
        garbage.replace(at, 9, at % 2 ? "<script>" : "<form><i>");
    const PageRun run = runMarkup(garbage);
    EXPECT_NE(run.status, 2);
    EXPECT_EQ(run.out.size() >= garbage.size(), true);
}

TEST(PageRobustness, DeeplyNestedMarkupIsBounded)
{
    std::string page;
    for (int i = 0; i < 100000; ++i)
        page += "<div><font>";
    page += "<script>document.write('deep')</script>";
    const PageRun run = runMarkup(page);
    EXPECT_EQ(run.status, 0) << run.diagnostics;
    EXPECT_TRUE(contains(run.log, "markup-limited"));
    EXPECT_TRUE(contains(run.out, "</script>deep"));
}

TEST(PageRobustness, AFiftyMegabytePageFinishes)
{
    std::string paragraph = "<p>";
    paragraph.append(1000, 'x');
    std::string page;
    page.reserve(50u * 1024u * 1024u + 100u);
    while (page.size() < 50u * 1024u * 1024u)
        page += paragraph;
    page += "<script>document.write('end')</script>";
    const PageRun run = runMarkup(page);
    EXPECT_EQ(run.status, 0) << run.diagnostics;
    EXPECT_EQ(run.out.size(), page.size() + 3);
    EXPECT_EQ(run.out.compare(run.out.size() - 12, 12, "</script>end"), 0);
}

TEST(PageRobustness, PagesBeyondTheSizeLimitAreRefused)
{
    PageFolder folder;
    const std::string path = folder.write("big.html", std::string(65u * 1024u * 1024u, ' '));
    const PageRun run = runPageFile(path);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(contains(run.diagnostics, "larger than 64 MB")) << run.diagnostics;
}

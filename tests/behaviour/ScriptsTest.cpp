// The script exports through the C interface: loading contract, reports, arenas, deletion.
#include "support/FakeHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace zeljs::testing {
namespace {

// Each test gets a new fixture and so a new host, which is why counts of reports and arena
// requests start from zero. The tests drive the C interface directly and then read what the host
// recorded. Scripts have no owner here: a test that creates one must also delete it.
class Scripts : public ::testing::Test {
protected:
    // Loads text into the script, in pieces ending at the given offsets, each
    // call getting an exact-size heap copy of the unconsumed rest plus the piece.
    int loadInPieces(JS_Script* script, const std::string& text, const std::vector<std::size_t>& cuts)
    {
        // Holds the bytes the loader left unconsumed, followed by the next piece.
        std::string pending;
        std::size_t taken = 0;
        int code = JS_RESULT_COMPLETE;
        // Runs once more than there are cuts, so the rest of the text goes last with the
        // more-input flag at 0. "a = 1;" cut at 4 loads as "a = " with flag 1, then "1;" with flag
        // 0; without cuts there is a single final call.
        for (std::size_t piece = 0; piece <= cuts.size(); ++piece) {
            const std::size_t to = piece < cuts.size() ? cuts[piece] : text.size();
            // Cuts must ascend and stay within the text, because to - taken is unsigned and would
            // wrap.
            pending.append(text, taken, to - taken);
            taken = to;
            // With no spare byte or terminator after the text, a read past end leaves the
            // allocation, where a memory checker can notice it.
            std::unique_ptr<char[]> copy(new char[pending.size()]);
            std::memcpy(copy.get(), pending.data(), pending.size());
            const char* cursor = copy.get();
            const char* end = cursor + pending.size();
            code = JS_LoadScript(script, &cursor, end, piece < cuts.size());
            if (code != JS_RESULT_NEED_MORE_INPUT)
                break;
            // The cursor points into copy, so the tail has to be saved before copy is freed at the
            // end of this pass.
            pending.assign(cursor, end);
        }
        return code;
    }

    FakeHost host;
};

TEST_F(Scripts, TheCursorRestsOnTheFirstUnconsumedByte)
{
    JS_Script* script = JS_CreateScript(0);
    ASSERT_NE(script, nullptr);
    const std::string first = "a = 1; bc";
    const char* cursor = first.data();
    EXPECT_EQ(JS_LoadScript(script, &cursor, first.data() + first.size(), 1), JS_RESULT_NEED_MORE_INPUT);
    // Offset 7 is the b of "bc": the statement and the space after it are consumed, the unfinished
    // name is not.
    EXPECT_EQ(cursor, first.data() + 7); // the name might go on

    // The unconsumed "bc" is sent again at the front of a different buffer, so the loader cannot
    // rely on the old one.
    const std::string second = "bc = 2;";
    cursor = second.data();
    EXPECT_EQ(JS_LoadScript(script, &cursor, second.data() + second.size(), 0), JS_RESULT_COMPLETE);
    EXPECT_EQ(cursor, second.data() + second.size());
    EXPECT_TRUE(host.reports.empty());
    JS_DeleteScript(script);
}

TEST_F(Scripts, ANullScriptAnswers5555)
{
    const char text[] = "a";
    const char* cursor = text;
    EXPECT_EQ(JS_LoadScript(nullptr, &cursor, text + 1, 0), JS_RESULT_NO_OBJECT);
    EXPECT_EQ(cursor, text);
}

TEST_F(Scripts, AMissingOrInvertedRangeLoadsAsEmptyInput)
{
    JS_Script* script = JS_CreateScript(0);
    const char text[] = "abc";
    const char* cursor = nullptr;
    // The last argument alone decides the answer for empty input: 0 gives complete, 1 asks for
    // more. The same script takes all four calls, so completing one load does not close it.
    EXPECT_EQ(JS_LoadScript(script, nullptr, text + 3, 0), JS_RESULT_COMPLETE);
    EXPECT_EQ(JS_LoadScript(script, &cursor, text + 3, 1), JS_RESULT_NEED_MORE_INPUT);
    EXPECT_EQ(cursor, nullptr);
    cursor = text + 3;
    EXPECT_EQ(JS_LoadScript(script, &cursor, text, 0), JS_RESULT_COMPLETE);
    EXPECT_EQ(cursor, text + 3);
    cursor = text;
    EXPECT_EQ(JS_LoadScript(script, &cursor, nullptr, 0), JS_RESULT_COMPLETE);
    EXPECT_EQ(cursor, text);
    EXPECT_TRUE(host.reports.empty());
    JS_DeleteScript(script);
}

TEST_F(Scripts, ASyntaxErrorIsReportedOnceWithHandleZero)
{
    int code = 0;
    JS_Script* script = host.load("x = 1;\ny = ) + 2", &code);
    EXPECT_EQ(code, JS_RESULT_SYNTAX_ERROR);
    ASSERT_EQ(host.reports.size(), 1u);
    EXPECT_EQ(host.reports[0].handle, 0u);
    EXPECT_EQ(host.reports[0].code, JS_RESULT_SYNTAX_ERROR);
    // The message begins right after the first statement's semicolon, line break included, not at
    // the offending parenthesis.
    EXPECT_EQ(host.reports[0].message, "\ny = ) + 2");

    // The failed script answers 1000 again without a second report.
    const char more[] = "z = 3;";
    const char* cursor = more;
    EXPECT_EQ(JS_LoadScript(script, &cursor, more + 6, 0), JS_RESULT_SYNTAX_ERROR);
    EXPECT_EQ(host.reports.size(), 1u);
    JS_DeleteScript(script);
}

TEST_F(Scripts, ArenaNodesComeFromCallbackFiveWithTheirTextSizes)
{
    JS_Script* script = JS_CreateScript(42);
    ASSERT_NE(script, nullptr);
    ASSERT_EQ(host.arenaRequests.size(), 1u); // the Root
    // The node size is taken from the Root's request because it varies by platform; only 32-bit
    // Windows pins the number.
    const uint32_t record = host.arenaRequests[0].second;
#if defined(_WIN32) && !defined(_WIN64)
    EXPECT_EQ(record, 36u);
#endif
    int code = loadInPieces(script, "abc = 'xy'", {});
    EXPECT_EQ(code, JS_RESULT_COMPLETE);
    // A node with text asks for the text's length plus one byte: "abc" adds 4 and "xy" adds 3.
    // With a record of 36 the sizes are 36, 40, 36 and 39.
    const std::vector<std::pair<JS_Word, uint32_t>> expected = {
        {42, record}, {42, record + 4}, {42, record}, {42, record + 3}};
    EXPECT_EQ(host.arenaRequests, expected);
    JS_DeleteScript(script);
    EXPECT_EQ(host.arenaRequests.size(), 4u);
}

TEST_F(Scripts, TextInPiecesBuildsTheSameNodesAsInOneCall)
{
    JS_Script* whole = JS_CreateScript(1);
    EXPECT_EQ(loadInPieces(whole, "a = 1;", {}), JS_RESULT_COMPLETE);
    const std::vector<std::pair<JS_Word, uint32_t>> wholeRequests = host.arenaRequests;
    // Both lists must start at their own Root to be comparable, and both scripts use handle 1
    // because the handle is part of each entry.
    host.arenaRequests.clear();
    JS_Script* pieces = JS_CreateScript(1);
    EXPECT_EQ(loadInPieces(pieces, "a = 1;", {4}), JS_RESULT_COMPLETE);
    EXPECT_EQ(host.arenaRequests, wholeRequests);
    EXPECT_TRUE(host.reports.empty());
    JS_DeleteScript(whole);
    JS_DeleteScript(pieces);
}

TEST_F(Scripts, DeletingAnArenaScriptNeverTouchesTheArena)
{
    JS_Script* script = JS_CreateScript(7);
    EXPECT_EQ(loadInPieces(script, "function f(a) { return (a + 1) * 2; } f(3);", {}), JS_RESULT_COMPLETE);
    // The host reuses its arena before it deletes the script: reading any of
    // those nodes now would follow garbage.
    host.poisonArena();
    JS_DeleteScript(script);

    // A new script on the same handle must load normally after the old nodes were overwritten.
    JS_Script* other = JS_CreateScript(7);
    EXPECT_EQ(loadInPieces(other, "x = 1", {}), JS_RESULT_COMPLETE);
    JS_DeleteScript(other);
    host.poisonArena();
}

TEST_F(Scripts, AnArenaAnsweringNullFailsQuietly)
{
    JS_Script* script = JS_CreateScript(7);
    ASSERT_NE(script, nullptr);
    // Requests count from 1 and the Root was the first, so the load gets one node before the third
    // request fails.
    host.failArenaFrom = 3;
    EXPECT_EQ(loadInPieces(script, "a = b + c;", {}), JS_RESULT_SYNTAX_ERROR);
    EXPECT_TRUE(host.reports.empty());
    JS_DeleteScript(script);

    // One past the requests recorded so far is the very next one, here the new script's Root.
    host.failArenaFrom = host.arenaRequests.size() + 1;
    EXPECT_EQ(JS_CreateScript(7), nullptr); // no memory for the Root
}

TEST_F(Scripts, DeletingANullScriptDoesNothing)
{
    // A null delete between the load and the delete of a live script touches
    // neither it nor the host.
    JS_Script* script = JS_CreateScript(0);
    ASSERT_NE(script, nullptr);
    JS_DeleteScript(nullptr);
    EXPECT_EQ(loadInPieces(script, "x = 1", {}), JS_RESULT_COMPLETE);
    EXPECT_TRUE(host.reports.empty());
    // Handle 0 keeps the arena callback out of it: neither the Root nor the loaded nodes were
    // requested from the host.
    EXPECT_TRUE(host.arenaRequests.empty());
    JS_DeleteScript(script);
}

} // namespace
} // namespace zeljs::testing

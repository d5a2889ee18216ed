// String values: construction from pieces, chunks, appending and length.
#include "values/StringValue.h"

#include "support/ValueTestSupport.h"
#include "util/Memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace zeljs::values::testing {

using StringValueTest = ValuesTest;

TEST_F(StringValueTest, ConstructionFormsMakeOneChunk)
{
    StringValue* ab = hold(StringValue::create("ab"));
    // The count limits what is read: two of the four bytes, giving "cd".
    StringValue* cd = hold(StringValue::create("cdef", 2));
    // Null text makes an empty string object. A null result is kept for running out of memory.
    StringValue* empty = hold(StringValue::create(nullptr));
    struct Row {
        const char* name;
        StringValue* string;
        const char* text;
    };
    // ab and cd are reused in many rows and checked as rows themselves, so joining must leave its
    // inputs unchanged. The casts on null choose between the overloads for strings and for texts.
    const Row rows[] = {
        {"text", ab, "ab"},
        {"bytes and count", cd, "cd"},
        {"null text", empty, ""},
        {"null bytes", hold(StringValue::create(nullptr, 5)), ""},
        {"string and string", hold(StringValue::concatenate(ab, cd)), "abcd"},
        {"string and no string", hold(StringValue::concatenate(ab, static_cast<StringValue*>(nullptr))), "ab"},
        {"string and text", hold(StringValue::concatenate(ab, "!")), "ab!"},
        {"text and string", hold(StringValue::concatenate("<", cd)), "<cd"},
        {"null text and string", hold(StringValue::concatenate(static_cast<const char*>(nullptr), cd)), "cd"},
        {"five pieces", hold(StringValue::joinTexts("<a href=\"", "x", "\">", "y", "</a>")), "<a href=\"x\">y</a>"},
        {"five pieces with nulls", hold(StringValue::joinTexts(nullptr, "a", nullptr, nullptr, "b")), "ab"},
        {"two pieces", hold(StringValue::joinTexts("a", "b")), "ab"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.string, nullptr);
        // However many pieces went in, the result is one chunk.
        EXPECT_EQ(row.string->chunkCount(), 1u);
        EXPECT_STREQ(row.string->toText(), row.text);
        EXPECT_EQ(row.string->length(), std::strlen(row.text));
    }
}

TEST_F(StringValueTest, BytesMayHoldAnyByteButNul)
{
    // The literal is split before the b because b is a hex digit and would otherwise be read as
    // part of the \xff escape.
    StringValue* string = hold(StringValue::create("a\x80\xff" "b", 4));
    EXPECT_EQ(string->length(), 4u);
    // Plain char may be signed, and 0xff would then read as -1, so the byte is compared as
    // unsigned.
    EXPECT_EQ(static_cast<unsigned char>(string->toText()[2]), 0xffu);
}

TEST_F(StringValueTest, AppendTextGrowsTheLastChunk)
{
    StringValue* string = hold(StringValue::create("ab"));
    ASSERT_TRUE(string->appendText("cd"));
    // Empty and null text both count as success, so false is left to mean that memory ran out.
    ASSERT_TRUE(string->appendText(""));
    ASSERT_TRUE(string->appendText(nullptr)); // nothing to add
    EXPECT_EQ(string->chunkCount(), 1u);
    EXPECT_STREQ(string->toText(), "abcd");
    EXPECT_EQ(string->length(), 4u);
}

TEST_F(StringValueTest, AppendingAStringToItselfDoublesIt)
{
    StringValue* string = hold(StringValue::create("abc"));
    // The source points into the string that is growing. The append must still copy the right
    // bytes if its storage moves, and must fix the length before it writes over the old
    // terminator.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(string->appendText(string->toText()));
    // Three bytes doubled ten times: 3 * 1024 = 3072.
    EXPECT_EQ(string->length(), 3u << 10);
    EXPECT_EQ(std::string(string->toText()).substr(0, 9), "abcabcabc");
}

TEST_F(StringValueTest, FailedAppendLeavesTheStringUnchanged)
{
    StringValue* string = hold(StringValue::create("ab"));
    util::resetAllocationCount();
    // Fails the first allocation after the reset, which is the one the append needs to grow.
    util::setAllocationFailure(1, false);
    bool appended = string->appendText("cd");
    util::setAllocationFailure(0, false);
    EXPECT_FALSE(appended);
    // The old text must survive, so the new storage has to be obtained before the old is given up.
    EXPECT_STREQ(string->toText(), "ab");
}

TEST_F(StringValueTest, ConstructionReturnsNullWhenMemoryRunsOut)
{
    // Made before any failure is armed, so it is part of the live count below and not of the
    // allocations being failed.
    StringValue* ab = hold(StringValue::create("ab"));
    std::uint64_t live = util::allocationStats().live;
    // Each allocation the string needs fails once, until one run needs no more.
    for (std::uint64_t failAt = 1;; ++failAt) {
        SCOPED_TRACE(failAt);
        util::resetAllocationCount();
        util::setAllocationFailure(failAt, false);
        StringValue* joined = StringValue::concatenate(ab, "cd");
        util::setAllocationFailure(0, false);
        // Fewer allocations than failAt means the armed failure was not reached and the string was
        // built in full. If it needs two, the runs with 1 and 2 fail and the run with 3 ends the
        // loop.
        if (util::allocationStats().allocations < failAt) {
            ASSERT_NE(joined, nullptr);
            EXPECT_STREQ(joined->toText(), "abcd");
            discardIfUnowned(joined);
            break;
        }
        EXPECT_EQ(joined, nullptr);
        EXPECT_EQ(util::allocationStats().live, live); // nothing half-made is left behind
    }
}

} // namespace zeljs::values::testing

// The predefined-name table: hashes, order, length index and lookup.
#include "values/PredefinedNames.h"

#include "values/PredefinedNameTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace zeljs::values;

namespace {

// The id of a NUL-terminated name, which both lookups must agree on.
int idOf(const char* text)
{
    // Each use of this helper runs the counted and the NUL-terminated lookup and compares them, so
    // the tests below cover both. A text that is no predefined name comes back as -1.
    const NameId counted = findPredefinedName(text, std::strlen(text));
    EXPECT_EQ(findPredefinedName(text), counted) << text;
    return static_cast<int>(counted);
}

uint16_t hashOf(const char* text) { return nameHash(text, std::strlen(text)); }

} // namespace

// Works out order and length index from the names alone, so a name added or moved without updating
// the stored hashes or the index fails here.
TEST(PredefinedNamesTest, StoredHashesOrderAndLengthIndexFollowFromTheNames)
{
    // Entry n is the first id whose name has at least n bytes, or the name count when there is
    // none that long.
    int expectedStart[kNameLengthIndexSize];
    for (std::size_t length = 0; length < kNameLengthIndexSize; ++length)
        expectedStart[length] = kPredefinedNameCount;
    // Runs from the last id down so that lower ids overwrite higher ones, leaving the first match
    // in each entry.
    for (int id = kPredefinedNameCount - 1; id >= 0; --id) {
        SCOPED_TRACE(kPredefinedNames[id]);
        const std::size_t length = std::strlen(kPredefinedNames[id]);
        // Asserted, not just expected, because length bounds the writes into expectedStart below.
        ASSERT_LE(length, kLongestPredefinedName);
        EXPECT_EQ(nameHash(kPredefinedNames[id], length), kPredefinedNameHashes[id]);
        // With three names of lengths 1, 2 and 2, id 2 sets entries 0 to 2 to 2, id 1 sets them to
        // 1, and id 0 sets entries 0 and 1 to 0. The result is 0, 0, 1, and 3 for every greater
        // length.
        for (std::size_t shorter = 0; shorter <= length; ++shorter)
            expectedStart[shorter] = id;
        if (id > 0) {
            const std::size_t previousLength = std::strlen(kPredefinedNames[id - 1]);
            EXPECT_LE(previousLength, length);
            // Names are sorted by length and then by hash. The strict order means that two names
            // of one length do not share a hash, so length and hash together leave at most one
            // candidate to compare.
            if (previousLength == length) {
                EXPECT_LT(kPredefinedNameHashes[id - 1], kPredefinedNameHashes[id]);
            }
        }
    }
    for (std::size_t length = 0; length < kNameLengthIndexSize; ++length) {
        SCOPED_TRACE(length);
        EXPECT_EQ(kNameLengthIndex[length], expectedStart[length]);
    }
}

TEST(PredefinedNamesTest, EveryNameLooksUpToItsOwnId)
{
    for (int id = 0; id < kPredefinedNameCount; ++id) {
        SCOPED_TRACE(kPredefinedNames[id]);
        // Goes from id to text and back, which holds only while enum values and table positions
        // are the same numbers.
        EXPECT_EQ(idOf(kPredefinedNames[id]), id);
        EXPECT_STREQ(predefinedNameText(static_cast<NameId>(id)), kPredefinedNames[id]);
    }
}

TEST(PredefinedNamesTest, IdsTheHostAndTheLibrariesRelyOn)
{
    struct Row {
        const char* text;
        NameId id;
    };
    const Row rows[] = {
        {"E", NameId::E},
        {"length", NameId::Length},
        {"toString", NameId::ToString},
        {"SQRT1_2", NameId::Sqrt1_2},
        {"element_name", NameId::ElementName},
        {"onmouseover", NameId::Onmouseover},
        {"POSITIVE_INFINITY", NameId::PositiveInfinity},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(idOf(row.text), static_cast<int>(row.id));
    }
    // The rows above would still pass if a new name shifted the enum and the table together. These
    // literal numbers catch such a shift.
    EXPECT_EQ(static_cast<int>(NameId::Length), 97);
    EXPECT_EQ(static_cast<int>(NameId::ToString), 154);
    EXPECT_EQ(static_cast<int>(NameId::Onmouseover), 190);
}

TEST(PredefinedNamesTest, HashFollowsTheByteRules)
{
    struct Row {
        const char* name;
        const char* bytes;
        // Given explicitly because some rows contain NUL bytes, where strlen would stop too early.
        std::size_t count;
        uint16_t expected;
    };
    // Four bytes form a word with the first byte lowest, as the 0x7FFFFFFF row shows. Fewer bytes
    // are shifted in one after another, so "PI" is 80 * 256 + 73 = 20553. The magnitude of the
    // signed word is then taken modulo 65534: 2^31 leaves 2.
    const Row rows[] = {
        {"E", "E", 1, 69},
        {"PI", "PI", 2, 20553},
        {"length", "length", 6, 57312},
        {"empty", "", 0, 0},
        {"high byte is sign-extended", "\x80", 1, 128},          // -128
        {"0xFF is minus one", "\xff", 1, 1},
        {"sign extension under later bytes", "\x80\x01", 2, 32767}, // 0xFFFF8001 = -32767
        {"largest positive word", "\xff\xff\xff\x7f", 4, 1},     // 2147483647 mod 65534
        {"most negative word has magnitude 2^31", "\0\0\0\x80", 4, 2},
        {"modulus is 65534", "\xfe\xff\0\0", 4, 0},
        {"bytes past count are not read", "lengthy", 6, 57312},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(nameHash(row.bytes, row.count), row.expected);
    }
}

TEST(PredefinedNamesTest, LookupIsExact)
{
    EXPECT_EQ(findPredefinedName("", 0), NameId::NotPredefined);
    // Near misses of real names: one byte more, another case, one byte less. Each must fail
    // although most of its bytes match.
    EXPECT_EQ(idOf("lengthy"), -1);
    EXPECT_EQ(idOf("Length"), -1);
    EXPECT_EQ(idOf("lengt"), -1);
    EXPECT_EQ(idOf("ToString"), -1);
    EXPECT_EQ(idOf("abcdefghijklmnopqr"), -1);                                 // 18 bytes
    EXPECT_EQ(idOf("POSITIVE_INFINITYX"), -1);                                 // 18 bytes
    // Two 17-byte names joined to 34 bytes, to show that a length far beyond the index is turned
    // down and not cut to a name that exists.
    EXPECT_EQ(idOf("getTimezoneOffsetgetTimezoneOffset"), -1);
    EXPECT_EQ(findPredefinedName("lengthy", 6), NameId::Length); // no terminator needed
    EXPECT_EQ(findPredefinedName("E", 1), NameId::E);
}

TEST(PredefinedNamesTest, PrefixesAndExtensionsOfNamesAreOnlyFoundWhenTheyAreNames)
{
    for (int id = 0; id < kPredefinedNameCount; ++id) {
        const std::string name = kPredefinedNames[id];
        SCOPED_TRACE(name);
        // Cuts the last byte, adds one, doubles the name and puts a byte in front.
        for (const std::string& other : {name.substr(0, name.size() - 1), name + "x", name + name, "_" + name}) {
            // A shortened name can be a name itself, so the expected id comes from a plain scan of
            // the whole table, which uses neither hashes nor the length index.
            int expected = -1;
            for (int candidate = 0; candidate < kPredefinedNameCount; ++candidate)
                if (other == kPredefinedNames[candidate])
                    expected = candidate;
            EXPECT_EQ(idOf(other.c_str()), expected) << other;
        }
    }
}

TEST(PredefinedNamesTest, SameHashWithDifferentTextIsNotFound)
{
    // "hawa" reads as the word of "java" plus 65534, so both hash alike.
    ASSERT_EQ(hashOf("hawa"), hashOf("java"));
    // Length and hash both match "java", so only the comparison of the text itself can reject it.
    // Adding 65534 is adding 65536 and taking away 2, which turns v into w and j into h.
    EXPECT_EQ(idOf("hawa"), -1);
    EXPECT_EQ(idOf("java"), static_cast<int>(NameId::Java));
}

TEST(PredefinedNamesTest, TextOfAnIdOutOfRangeIsNull)
{
    EXPECT_EQ(predefinedNameText(NameId::NotPredefined), nullptr);
    // The count is one past the last id, the first value that must not reach the table.
    EXPECT_EQ(predefinedNameText(static_cast<NameId>(kPredefinedNameCount)), nullptr);
    EXPECT_STREQ(predefinedNameText(NameId::PositiveInfinity), "POSITIVE_INFINITY");
}

// The exchange sort's order computed from ranks and a minimum tree, against the plain exchange sort.
#include "objects/ExchangeSort.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace zeljs::objects {
namespace {

struct Entries {
    std::vector<std::string> storage;
    std::vector<const char*> texts;
};

// count entries drawn from `distinct` texts of one to three letters; with
// nullShare > 0 about one entry in nullShare has no text.
Entries randomEntries(std::mt19937& random, uint32_t count, uint32_t distinct, uint32_t nullShare)
{
    Entries entries;
    entries.storage.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t pick = random() % distinct;
        entries.storage.push_back(std::string(1 + pick % 3, static_cast<char>('a' + pick / 3 % 26)));
    }
    for (uint32_t i = 0; i < count; ++i)
        entries.texts.push_back(nullShare && random() % nullShare == 0 ? nullptr : entries.storage[i].c_str());
    return entries;
}

std::vector<uint32_t> identity(uint32_t count)
{
    std::vector<uint32_t> order(count);
    for (uint32_t i = 0; i < count; ++i)
        order[i] = i;
    return order;
}

void expectSameOrder(const Entries& entries)
{
    const uint32_t count = static_cast<uint32_t>(entries.texts.size());
    std::vector<uint32_t> fast = identity(count);
    std::vector<uint32_t> plain = identity(count);
    ASSERT_TRUE(exchangeSortOrder(entries.texts.data(), fast.data(), count));
    plainExchangeSort(entries.texts.data(), plain.data(), count);
    ASSERT_EQ(fast, plain);
}

TEST(ExchangeSortTest, EqualTextsEndAsTheExchangesLeaveThem)
{
    // b1 b2 a: b1 changes places with a, so b2 ends before b1.
    const std::vector<const char*> texts = {"b", "b", "a"};
    std::vector<uint32_t> order = identity(3);
    ASSERT_TRUE(exchangeSortOrder(texts.data(), order.data(), 3));
    EXPECT_EQ(order, (std::vector<uint32_t>{2, 1, 0}));
}

TEST(ExchangeSortTest, EntriesWithoutTextsNeverMoveAsTheOuterEntry)
{
    // Position 0 has no text: no exchange in its pass; later passes pass over it.
    const std::vector<const char*> texts = {nullptr, "c", "a", nullptr, "b"};
    std::vector<uint32_t> order = identity(5);
    ASSERT_TRUE(exchangeSortOrder(texts.data(), order.data(), 5));
    EXPECT_EQ(order, (std::vector<uint32_t>{0, 2, 4, 3, 1}));
    std::vector<uint32_t> plain = identity(5);
    plainExchangeSort(texts.data(), plain.data(), 5);
    EXPECT_EQ(order, plain);
}

TEST(ExchangeSortTest, RandomInputsGiveThePlainSortsOrder)
{
    std::mt19937 random(1995);
    struct Shape {
        uint32_t maxCount;
        uint32_t distinct;
        uint32_t nullShare;
        int rounds;
    };
    // Few texts (long runs of ties), many texts, texts missing, and large
    // groups of equal texts with many smaller ones among them.
    const Shape shapes[] = {{12, 2, 0, 20000}, {40, 5, 0, 10000}, {40, 30, 4, 10000}, {300, 8, 10, 400},
                            {2000, 60, 0, 20}, {3000, 3, 50, 10}};
    for (const Shape& shape : shapes) {
        for (int round = 0; round < shape.rounds; ++round) {
            const uint32_t count = random() % (shape.maxCount + 1);
            expectSameOrder(randomEntries(random, count, shape.distinct, shape.nullShare));
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
}

TEST(ExchangeSortTest, OrderedReversedAndSawtoothInputsGiveThePlainSortsOrder)
{
    for (uint32_t count : {2u, 3u, 17u, 1000u, 4099u}) {
        SCOPED_TRACE(count);
        Entries ascending, descending, sawtooth;
        for (uint32_t i = 0; i < count; ++i) {
            char text[16];
            std::snprintf(text, sizeof text, "%05u", i);
            ascending.storage.push_back(text);
            std::snprintf(text, sizeof text, "%05u", count - i);
            descending.storage.push_back(text);
            std::snprintf(text, sizeof text, "%05u", i % 7 * 3 + i % 2);
            sawtooth.storage.push_back(text);
        }
        for (Entries* entries : {&ascending, &descending, &sawtooth}) {
            for (const std::string& text : entries->storage)
                entries->texts.push_back(text.c_str());
            expectSameOrder(*entries);
        }
    }
}

} // namespace
} // namespace zeljs::objects

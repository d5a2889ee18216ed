// Intrusive list behaviour: rings, traversal ending at the head, insertion order.
#include "util/ListLink.h"

#include <gtest/gtest.h>

using zeljs::util::ListHead;
using zeljs::util::ListLink;

namespace {

struct Item : ListLink {
    explicit Item(int v) : value(v) {}
    int value;
};

int valueOf(ListLink* link) { return static_cast<Item*>(link)->value; }

} // namespace

TEST(ListLinkTest, NewHeadIsEmpty)
{
    ListHead head;
    EXPECT_EQ(head.first(), nullptr);
    EXPECT_EQ(head.last(), nullptr);
    EXPECT_EQ(head.count(), 0u);
}

TEST(ListLinkTest, SingleElementHasNoNeighbours)
{
    ListHead head;
    Item a(1);
    EXPECT_EQ(a.nextElement(), nullptr); // in no list yet
    a.insertBefore(&head);
    EXPECT_EQ(head.first(), &a);
    EXPECT_EQ(head.last(), &a);
    EXPECT_EQ(a.nextElement(), nullptr);
    EXPECT_EQ(a.previousElement(), nullptr);
    a.unlink();
}

TEST(ListLinkTest, InsertBeforeHeadAppendsAndInsertAfterHeadPrepends)
{
    ListHead appended, prepended;
    Item a(1), b(2), c(3), x(1), y(2), z(3);
    for (Item* item : {&a, &b, &c})
        item->insertBefore(&appended);
    for (Item* item : {&x, &y, &z})
        item->insertAfter(&prepended);

    int expectedForward[] = {1, 2, 3};
    int i = 0;
    for (ListLink* link = appended.first(); link; link = link->nextElement())
        EXPECT_EQ(valueOf(link), expectedForward[i++]);
    EXPECT_EQ(i, 3);

    int expectedReverse[] = {3, 2, 1};
    i = 0;
    for (ListLink* link = prepended.first(); link; link = link->nextElement())
        EXPECT_EQ(valueOf(link), expectedReverse[i++]);
    EXPECT_EQ(prepended.count(), 3u);

    // Backward walk mirrors the forward one.
    i = 0;
    for (ListLink* link = appended.last(); link; link = link->previousElement())
        EXPECT_EQ(valueOf(link), expectedReverse[i++]);

    for (Item* item : {&a, &b, &c, &x, &y, &z})
        item->unlink();
}

TEST(ListLinkTest, UnlinkJoinsNeighboursAndClearsLinks)
{
    ListHead head, other;
    Item a(1), b(2), c(3);
    for (Item* item : {&a, &b, &c})
        head.append(item);
    b.unlink();
    EXPECT_FALSE(b.isLinked());
    EXPECT_EQ(a.nextElement(), &c);
    EXPECT_EQ(c.previousElement(), &a);
    EXPECT_EQ(head.count(), 2u);
    other.append(&b); // at once insertable elsewhere
    EXPECT_EQ(other.first(), &b);
    for (Item* item : {&a, &b, &c})
        item->unlink();
}

TEST(ListLinkTest, DeleteAllDestroysEveryElement)
{
    static int destroyed = 0;
    struct Counted : ListLink {
        ~Counted() override { ++destroyed; }
    };
    ListHead head;
    for (int i = 0; i < 5; ++i)
        head.append(new (std::nothrow) Counted);
    head.deleteAll();
    EXPECT_EQ(destroyed, 5);
    EXPECT_TRUE(head.isEmpty());
}

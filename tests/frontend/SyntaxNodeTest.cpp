// Syntax nodes: text copies and escapes, tree links, and deletion of whole subtrees.
#include "frontend/SyntaxNode.h"

#include "util/Memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace zeljs::frontend;
using zeljs::util::allocationStats;

namespace {

// Runs unescapeText on a private, writable copy, since it rewrites the text in place and the rows
// hold string literals.
std::string unescaped(const char* text)
{
    std::string buffer(text, std::strlen(text) + 1); // the terminator included
    unescapeText(&buffer[0]);
    // The buffer keeps its old length after the text shrinks, so the result is read up to the new
    // terminator. For a\tb typed as four characters, the buffer holds five bytes but the result is
    // three characters long; returning the buffer itself would add leftover bytes and fail the
    // comparison.
    return std::string(buffer.c_str());
}

} // namespace

TEST(SyntaxNodeTest, UnescapeTextRewritesBackslashPairs)
{
    struct Row {
        const char* name;
        const char* text;
        const char* expected;
    };
    // Both columns are C++ literals, so a doubled backslash is one character of input. In the
    // octal row the input is \101\0: each backslash goes and the character after it stays, which
    // gives 1010 and no zero byte.
    const Row rows[] = {
        {"tab", "a\\tb", "a\tb"},
        {"control escapes", "\\n\\r\\t\\b\\f", "\n\r\t\b\f"},
        {"unknown escape gives the byte", "\\q\\x41", "qx41"},
        {"backslash and quotes", "\\\\ \\' \\\"", "\\ ' \""},
        {"no octal escapes", "\\101\\0", "1010"},
        {"trailing lone backslash is dropped", "ab\\", "ab"},
        {"escaped backslash at the end stays", "ab\\\\", "ab\\"},
        {"plain text is unchanged", "plain", "plain"},
        {"empty", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(unescaped(row.text), row.expected);
    }
}

TEST(SyntaxNodeTest, CreateCopiesTextAndUnescapesEscapedStrings)
{
    // The characters are a, \, t, b, X, Y, Z. A length of 4 ends after b, so XYZ would show up in
    // the text if create read on to the terminator instead of obeying the length.
    const char source[] = "a\\tbXYZ";
    SyntaxNode* escaped = SyntaxNode::create(EscapedString, source, 4);
    ASSERT_NE(escaped, nullptr);
    // EscapedString only tells create to unescape; the finished node reports String, just like the
    // plain one below.
    EXPECT_EQ(escaped->kind(), String);
    EXPECT_STREQ(escaped->text(), "a\tb");
    EXPECT_NE(escaped->text(), source);

    SyntaxNode* plain = SyntaxNode::create(String, source, 4);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->kind(), String);
    EXPECT_STREQ(plain->text(), "a\\tb"); // a String keeps its bytes as they are

    // Length 0 with a source pointer gives an empty text, while a null source, as for the Plus
    // node below, gives a null one. Callers can tell the two apart.
    SyntaxNode* empty = SyntaxNode::create(String, source, 0);
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(empty->text(), nullptr);
    EXPECT_STREQ(empty->text(), "");

    SyntaxNode* textless = SyntaxNode::create(Plus, nullptr, 0);
    ASSERT_NE(textless, nullptr);
    EXPECT_EQ(textless->text(), nullptr);

    delete escaped;
    delete plain;
    delete empty;
    delete textless;
}

TEST(SyntaxNodeTest, CreateInPlaceUsesTheStoredText)
{
    // The node is built in this local storage, so it must be suitably aligned and must be ended by
    // an explicit destructor call, never by delete.
    alignas(SyntaxNode) unsigned char place[sizeof(SyntaxNode)];
    char stored[] = "x\\ny";
    SyntaxNode* node = SyntaxNode::createInPlace(place, EscapedString, stored);
    EXPECT_EQ(node->kind(), String);
    // The same pointer comes back: no copy is made, and the unescaping shortens the caller's own
    // array from four characters to three.
    EXPECT_EQ(node->text(), stored);
    EXPECT_STREQ(stored, "x\ny");
    node->~SyntaxNode(); // the text belongs to the caller's block and is not freed
}

TEST(SyntaxNodeTest, FreshNodeHasNoLinks)
{
    SyntaxNode* node = SyntaxNode::create(Identifier, "a", 1);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->childCount(), 0u);
    EXPECT_EQ(node->firstChild(), nullptr);
    EXPECT_EQ(node->lastChild(), nullptr);
    EXPECT_EQ(node->parent(), nullptr);
    EXPECT_EQ(node->nextSibling(), nullptr);
    EXPECT_EQ(node->previousSibling(), nullptr);
    delete node;
}

TEST(SyntaxNodeTest, AppendInsertAndDetachKeepOrderAndParents)
{
    SyntaxNode* root = SyntaxNode::create(Root, nullptr, 0);
    SyntaxNode* b = SyntaxNode::create(Identifier, "b", 1);
    SyntaxNode* a = SyntaxNode::create(Identifier, "a", 1);
    SyntaxNode* c = SyntaxNode::create(Identifier, "c", 1);
    SyntaxNode* d = SyntaxNode::create(Identifier, "d", 1);
    ASSERT_TRUE(root && a && b && c && d);

    // The children grow as b, ab, abd, abcd, so the calls cover an empty parent, a new first
    // child, a new last child and a place between two siblings.
    b->appendTo(root);
    a->insertBeforeSibling(b);
    d->appendTo(root);
    c->insertAfterSibling(b);

    // Walks the live links on each call, so it can be used again after every change to the tree.
    auto order = [root] {
        std::string out;
        for (SyntaxNode* child = root->firstChildNode(); child; child = child->nextSiblingNode())
            out += child->text();
        return out;
    };
    EXPECT_EQ(order(), "abcd");
    EXPECT_EQ(root->childCount(), 4u);
    EXPECT_EQ(root->firstChild(), a);
    EXPECT_EQ(root->lastChild(), d);
    EXPECT_EQ(a->previousSibling(), nullptr);
    EXPECT_EQ(d->nextSibling(), nullptr);
    EXPECT_EQ(c->previousSibling(), b);
    for (SyntaxNode* node : {a, b, c, d})
        EXPECT_EQ(node->parent(), root);

    c->detach();
    EXPECT_EQ(c->parent(), nullptr);
    EXPECT_EQ(c->nextSibling(), nullptr);
    EXPECT_EQ(order(), "abd");
    EXPECT_EQ(b->nextSibling(), d);

    // A detached node can be placed again, here under another parent.
    c->appendTo(d);
    EXPECT_EQ(c->parent(), d);
    EXPECT_EQ(d->childCount(), 1u);

    // Taking out the first child must move the root's first link on to b. Once detached, a is no
    // longer reached from root and needs its own delete; c now hangs below d and goes with root.
    a->detach();
    delete a;
    EXPECT_EQ(order(), "bd");
    delete root;
}

TEST(SyntaxNodeTest, DeletingARootFreesEveryNodeAndTextOnce)
{
    // Taken before the first node exists, so that an equal count at the end means that the whole
    // tree was given back.
    const std::uint64_t liveBefore = allocationStats().live;
    SyntaxNode* root = SyntaxNode::create(Root, nullptr, 0);
    ASSERT_NE(root, nullptr);
    // A bushy tree: every node gets three children until there are 121 nodes,
    // most of them with texts.
    SyntaxNode* parents[64] = {root};
    // Nodes enter the array in creation order and become parents in that order. Three are added
    // for each one used, so parents[index] is always filled; only the first 40 entries get
    // children, so the cap of 64 loses nothing needed.
    int parentCount = 1;
    for (int index = 0; index < 40; ++index) {
        for (int child = 0; child < 3; ++child) {
            const std::string text = "n" + std::to_string(index) + "_" + std::to_string(child);
            SyntaxNode* node = child == 2 ? SyntaxNode::create(Plus, nullptr, 0)
                                          : SyntaxNode::create(Identifier, text.c_str(), text.size());
            ASSERT_NE(node, nullptr);
            node->appendTo(parents[index]);
            if (parentCount < 64)
                parents[parentCount++] = node;
        }
    }
    EXPECT_EQ(root->childCount(), 3u);
    // 1 root and 40 * 3 children make 121 nodes, each with at least one allocation, so the count
    // must have risen by more than 120.
    EXPECT_GT(allocationStats().live, liveBefore + 120);
    delete root;
    EXPECT_EQ(allocationStats().live, liveBefore);
}

TEST(SyntaxNodeTest, DeepChainDeletesWithoutStackOverflow)
{
    // One level per node: a destructor that called itself for each child would need a million
    // nested calls, far more than a usual stack holds.
    constexpr int kDepth = 1000000;
    const std::uint64_t liveBefore = allocationStats().live;
    SyntaxNode* root = SyntaxNode::create(Root, nullptr, 0);
    ASSERT_NE(root, nullptr);
    SyntaxNode* tip = root;
    for (int depth = 0; depth < kDepth; ++depth) {
        SyntaxNode* node = SyntaxNode::create(Negate, nullptr, 0);
        ASSERT_NE(node, nullptr);
        // Each node is appended to the newest one, so every parent has a single child and the
        // depth grows by one each time.
        node->appendTo(tip);
        tip = node;
    }
    delete root;
    EXPECT_EQ(allocationStats().live, liveBefore);
}

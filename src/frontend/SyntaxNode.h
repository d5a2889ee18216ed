// Syntax-tree nodes: TreeNode holds the shape, SyntaxNode the kind and text.
#pragma once

#include "frontend/TokenCode.h"
#include "util/ListLink.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zeljs::frontend {

// Rewrites a NUL-terminated text in place: backslash pairs become the byte they
// stand for (n r t b f give their control bytes, any other byte itself); a
// trailing lone backslash is dropped.
void unescapeText(char* text);

// A node of a tree. It sits in its parent's children list through its own link.
// Deleting a heap node deletes its whole subtree, without recursion.
class TreeNode : public util::ListLink {
public:
    TreeNode() = default;
    ~TreeNode() override;

    TreeNode* parent() const { return m_parent; }
    TreeNode* firstChild() const { return static_cast<TreeNode*>(m_children.first()); }
    TreeNode* lastChild() const { return static_cast<TreeNode*>(m_children.last()); }
    // A linked node always has its parent, whose children's head ends the
    // list: comparing with it spares the virtual call of nextElement.
    TreeNode* nextSibling() const
    {
        util::ListLink* next = nextLink();
        return next && next != &m_parent->m_children ? static_cast<TreeNode*>(next) : nullptr;
    }
    TreeNode* previousSibling() const
    {
        util::ListLink* previous = previousLink();
        return previous && previous != &m_parent->m_children ? static_cast<TreeNode*>(previous) : nullptr;
    }
    std::size_t childCount() const { return m_children.count(); }
    // The number of children, counting no further than limit.
    std::size_t childCountUpTo(std::size_t limit) const
    {
        std::size_t n = 0;
        for (const util::ListLink* link = m_children.first(); link && link != &m_children && n < limit;
             link = link->nextLink())
            ++n;
        return n;
    }
    bool hasChildren() const { return !m_children.isEmpty(); }

    // Precondition for the three insertions: this node is detached.
    void appendTo(TreeNode* parent);
    void insertAfterSibling(TreeNode* sibling);
    void insertBeforeSibling(TreeNode* sibling);
    void detach();

private:
    util::ListHead m_children;
    TreeNode* m_parent = nullptr;
};

// A node labelled with its TokenCode. The text is the name of an identifier, a
// number literal as written, or a string's content after escape processing; other
// nodes have none. The text lives behind the node in the node's own block:
// a heap block the node frees with itself, a block in a script's node storage
// that goes with the storage, or a host arena block that belongs, with its
// node, to the host. In a heap or storage block a number literal has room for
// its value between the record and the text (see numberRoom); in a host arena
// block the text follows the record directly.
class SyntaxNode : public TreeNode {
public:
    // The hint of a number literal made with room for its value: the room
    // holds nothing yet, or the value read from the text.
    static constexpr uint16_t kEmptyNumberRoom = 0xFFFE;
    static constexpr uint16_t kFilledNumberRoom = 0xFFFD;

    // A heap node; with a text, it keeps a copy of exactly length bytes. Null when
    // memory runs out. EscapedString becomes String with the text unescaped.
    [[nodiscard]] static SyntaxNode* create(int kind, const char* text, std::size_t length);

    // A node in memory the caller provides (the host arena), using text as stored
    // there (may be null) without copying it; the same EscapedString rule applies.
    static SyntaxNode* createInPlace(void* place, int kind, char* storedText);
    // The block holds the text too: it is freed by the size it has, not by the class's.
    static void operator delete(void* block) noexcept { util::freeBytes(block); }

    // The bytes a node block keeps between the record and the text of a node
    // of that kind: a number literal's room for its value.
    static constexpr std::size_t numberRoom(int kind) { return isNumberKind(kind) ? sizeof(double) : 0; }
    // The bytes a node block takes with a copy of that text behind the record
    // (none for a null text); 0 when the size does not fit.
    static std::size_t blockSize(int kind, const char* text, std::size_t length)
    {
        if (!text)
            return sizeof(SyntaxNode);
        const std::size_t head = sizeof(SyntaxNode) + numberRoom(kind);
        return length < SIZE_MAX - head ? head + length + 1 : 0;
    }
    // A node in a block of blockSize(kind, text, length) bytes, the text
    // copied behind the record (and a number literal's room); the same
    // EscapedString rule applies.
    static SyntaxNode* createInBlock(void* block, int kind, const char* text, std::size_t length)
    {
        char* storedText = nullptr;
        const std::size_t room = text ? numberRoom(kind) : 0;
        if (text) {
            storedText = static_cast<char*>(block) + sizeof(SyntaxNode) + room;
            if (length)
                std::memcpy(storedText, text, length);
            storedText[length] = '\0';
        }
        SyntaxNode* node = new (block) SyntaxNode(kind, storedText);
        if (room)
            node->m_evaluationHint = kEmptyNumberRoom;
        return node;
    }

    TokenCode kind() const { return static_cast<TokenCode>(m_kind); }
    void setKind(int kind)
    {
        m_kind = static_cast<int16_t>(kind);
        m_evaluationHint = 0;
    }
    const char* text() const { return m_text; }

    // What the evaluator has worked out about this node once, so that it need
    // not work it out at every evaluation: 0 until then; the evaluator says
    // what other values mean for each kind (an identifier's NameId, a small
    // number literal's value). It fills what would otherwise be padding after
    // the kind, so the node record keeps its size.
    uint16_t evaluationHint() const { return m_evaluationHint; }
    void setEvaluationHint(uint16_t hint) const { m_evaluationHint = hint; }

    // A number literal's value kept in its room. Only for a node whose hint
    // is kEmptyNumberRoom (to store) or kFilledNumberRoom (to read); setKind
    // clears the hint, so a node that changes kind never uses its room.
    double keptNumber() const
    {
        double number;
        std::memcpy(&number, m_text - sizeof(double), sizeof(double));
        return number;
    }
    void keepNumber(double number) const
    {
        std::memcpy(m_text - sizeof(double), &number, sizeof(double));
        m_evaluationHint = kFilledNumberRoom;
    }

    SyntaxNode* parentNode() const { return static_cast<SyntaxNode*>(parent()); }
    SyntaxNode* firstChildNode() const { return static_cast<SyntaxNode*>(firstChild()); }
    SyntaxNode* lastChildNode() const { return static_cast<SyntaxNode*>(lastChild()); }
    SyntaxNode* nextSiblingNode() const { return static_cast<SyntaxNode*>(nextSibling()); }
    SyntaxNode* previousSiblingNode() const { return static_cast<SyntaxNode*>(previousSibling()); }

private:
    SyntaxNode(int kind, char* text)
        : m_kind(static_cast<int16_t>(kind == EscapedString ? String : kind))
        , m_text(text)
    {
        if (kind == EscapedString && m_text)
            unescapeText(m_text);
    }

    int16_t m_kind;
    mutable uint16_t m_evaluationHint = 0;
    char* m_text;
};

#if defined(_WIN32) && !defined(_WIN64)
// Callback 5 receives this size for every arena node; hosts rely on it.
static_assert(sizeof(SyntaxNode) == 36, "the 32-bit node record is 36 bytes");
#endif

} // namespace zeljs::frontend

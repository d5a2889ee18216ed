// Syntax-tree nodes, their texts and iterative subtree deletion.
#include "frontend/SyntaxNode.h"

#include "util/Memory.h"

#include <cstdint>
#include <cstring>

namespace zeljs::frontend {

TreeNode::~TreeNode()
{
    // Delete the subtree leaf first, walking by parent links instead of recursing,
    // so a tree of any depth is freed with constant machine stack.
    TreeNode* node = this;
    while (true) {
        if (TreeNode* child = node->firstChild()) {
            node = child;
            continue;
        }
        if (node == this)
            break;
        TreeNode* parent = node->m_parent;
        node->unlink();
        node->m_parent = nullptr;
        delete node; // childless now, so its own destructor does no walking
        node = parent;
    }
}

void TreeNode::appendTo(TreeNode* parent)
{
    parent->m_children.append(this);
    m_parent = parent;
}

void TreeNode::insertAfterSibling(TreeNode* sibling)
{
    insertAfter(sibling);
    m_parent = sibling->m_parent;
}

void TreeNode::insertBeforeSibling(TreeNode* sibling)
{
    insertBefore(sibling);
    m_parent = sibling->m_parent;
}

void TreeNode::detach()
{
    unlink();
    m_parent = nullptr;
}

SyntaxNode* SyntaxNode::create(int kind, const char* text, std::size_t length)
{
    // The node and its text share one block (the text behind the node, as in
    // the host arena), so deleting the node frees both.
    const std::size_t size = blockSize(kind, text, length);
    void* block = size ? util::allocateBytes(size) : nullptr;
    return block ? createInBlock(block, kind, text, length) : nullptr;
}

SyntaxNode* SyntaxNode::createInPlace(void* place, int kind, char* storedText)
{
    return new (place) SyntaxNode(kind, storedText);
}

void unescapeText(char* text)
{
    char* out = text;
    for (const char* in = text; *in; ++in) {
        if (*in != '\\') {
            *out++ = *in;
            continue;
        }
        ++in;
        switch (*in) {
        case '\0':
            *out = '\0';
            return;
        case 'n': *out++ = '\n'; break;
        case 'r': *out++ = '\r'; break;
        case 't': *out++ = '\t'; break;
        case 'b': *out++ = '\b'; break;
        case 'f': *out++ = '\f'; break;
        default: *out++ = *in; break;
        }
    }
    *out = '\0';
}

} // namespace zeljs::frontend

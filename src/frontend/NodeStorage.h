// The heap storage of one script's syntax nodes: records and texts carved out
// of a few large chunks instead of one heap block each.
#pragma once

#include "frontend/SyntaxNode.h"

#include <cstddef>
#include <new>

namespace zeljs::frontend {

// Hands out node blocks (a node record with its text right behind it) from
// chunks it owns, and frees every chunk at once when it goes: the nodes are
// never freed one by one and their destructors never run, so a tree of any
// size or depth goes with a handful of frees and no walk. Everything made here
// therefore lives exactly as long as the storage; a record that left the tree
// early (a dissolved paren, a node that was made and never placed) waits as a
// spare for the next node without a text.
class NodeStorage {
public:
    NodeStorage() : m_spares(new (m_firstRecord) Spare{nullptr}) {}
    NodeStorage(const NodeStorage&) = delete;
    NodeStorage& operator=(const NodeStorage&) = delete;
    ~NodeStorage();

    // A node made here: a copy of exactly length bytes of text behind the
    // record when text is not null (a null text gives a node without text).
    // Null when memory runs out.
    [[nodiscard]] SyntaxNode* makeNode(int kind, const char* text, std::size_t length)
    {
        // The common case: a node with a short text, or one without text when
        // no record waits to be reused, in the room left in the newest chunk.
        if (text ? length < kShortText : !m_spares) {
            const std::size_t size = roundUp(SyntaxNode::blockSize(kind, text, length));
            if (size <= static_cast<std::size_t>(m_limit - m_free)) {
                void* block = m_free;
                m_free += size;
                return SyntaxNode::createInBlock(block, kind, text, length);
            }
        }
        return makeNodeElsewhere(kind, text, length);
    }

    // Sizes the next chunk for loading about that many bytes of source, so
    // that a short script gets a chunk of about its size and a long one goes
    // straight to full-size chunks.
    void expectSource(std::size_t bytes);

    // Sizes the next chunk to hold that many bytes of nodes, as counted ahead
    // for a short text loaded whole; a chunk already in use is kept.
    void expectNodeBytes(std::size_t bytes);
    bool hasChunks() const { return m_chunks != nullptr; }

    // Takes back a text-free node made here that is in no tree and has no
    // children; its record serves the next text-free node. A node with a text
    // just stays in its chunk until the storage goes.
    void giveBack(SyntaxNode* node);

private:
    static constexpr std::size_t kAlignment = alignof(SyntaxNode);
    static_assert((kAlignment & (kAlignment - 1)) == 0, "the node alignment is a power of two");
    static constexpr std::size_t kShortText = 1024;

    static std::size_t roundUp(std::size_t size) { return (size + kAlignment - 1) & ~(kAlignment - 1); }

    // makeNode from a spare or a new chunk; any text length.
    [[nodiscard]] SyntaxNode* makeNodeElsewhere(int kind, const char* text, std::size_t length);

    struct Chunk {
        Chunk* next;
    };
    struct Spare {
        Spare* next;
    };
    static constexpr std::size_t kChunkHeader = (sizeof(Chunk) + kAlignment - 1) & ~(kAlignment - 1);

    [[nodiscard]] void* allocate(std::size_t size);
    [[nodiscard]] void* allocateInNewChunk(std::size_t size);

    // The first node made without text (the Root) lives in the storage
    // itself, the first spare, so a script takes no chunk before its text
    // arrives.
    alignas(SyntaxNode) unsigned char m_firstRecord[sizeof(SyntaxNode)];
    Chunk* m_chunks = nullptr; // the newest first
    char* m_free = nullptr;    // the unused rest of the newest chunk
    char* m_limit = nullptr;
    std::size_t m_nextChunkSize = 0;
    std::size_t m_chunkBytes = 0; // of the chunks made for many blocks
    Spare* m_spares;
};

} // namespace zeljs::frontend

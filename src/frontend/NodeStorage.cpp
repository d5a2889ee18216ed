// Chunked node storage: bump allocation of node blocks, spare records, freeing by chunk.
#include "frontend/NodeStorage.h"

#include "frontend/SyntaxNode.h"
#include "util/Memory.h"

#include <cstdint>

namespace zeljs::frontend {

namespace {

// The first chunk is about the size the source text asks for; each later one
// is half of all the chunks before it, up to a size that makes the chunk's own
// allocation negligible beside the thousand or so nodes it holds. So the room
// left unused at the end of the newest chunk stays below a third of the
// whole, as the per-block overhead of the heap was when nodes had a block each.
constexpr std::size_t kSmallestChunkSize = 128;
constexpr std::size_t kLargestChunkSize = 64 * 1024;
// About how many node bytes a byte of source makes, on the low side: the
// scripts of period pages (indented, with comments) make 11 on 64-bit
// machines, their event handlers 20, a page of x = x + 1; 37.
constexpr std::size_t kNodeBytesPerSourceByte = sizeof(SyntaxNode) / 6;
// A block larger than this (a long string literal) gets a chunk of its own,
// so that the rest of the current chunk is not thrown away for it.
constexpr std::size_t kOwnChunkThreshold = kLargestChunkSize / 4;

} // namespace

NodeStorage::~NodeStorage()
{
    Chunk* chunk = m_chunks;
    while (chunk) {
        Chunk* next = chunk->next;
        util::freeBytes(chunk);
        chunk = next;
    }
}

SyntaxNode* NodeStorage::makeNodeElsewhere(int kind, const char* text, std::size_t length)
{
    if (!text && m_spares) {
        Spare* spare = m_spares;
        m_spares = spare->next;
        return SyntaxNode::createInBlock(spare, kind, nullptr, 0);
    }
    const std::size_t size = SyntaxNode::blockSize(kind, text, length);
    if (size == 0 || size > SIZE_MAX - kAlignment)
        return nullptr;
    void* block = allocate(roundUp(size));
    return block ? SyntaxNode::createInBlock(block, kind, text, length) : nullptr;
}

void NodeStorage::expectSource(std::size_t bytes)
{
    const std::size_t wanted =
        bytes < kLargestChunkSize / kNodeBytesPerSourceByte ? bytes * kNodeBytesPerSourceByte : kLargestChunkSize;
    if (wanted > m_nextChunkSize)
        m_nextChunkSize = wanted;
}

void NodeStorage::expectNodeBytes(std::size_t bytes)
{
    const std::size_t wanted = bytes < kLargestChunkSize - kChunkHeader ? kChunkHeader + bytes : kLargestChunkSize;
    if (wanted > m_nextChunkSize)
        m_nextChunkSize = wanted;
}

void NodeStorage::giveBack(SyntaxNode* node)
{
    if (!node || node->text())
        return;
    // The record's destructor has nothing to do for a childless node in no
    // tree, so the memory is simply reused.
    m_spares = new (node) Spare{m_spares};
}

void* NodeStorage::allocate(std::size_t size)
{
    if (size <= static_cast<std::size_t>(m_limit - m_free)) {
        void* block = m_free;
        m_free += size;
        return block;
    }
    return allocateInNewChunk(size);
}

void* NodeStorage::allocateInNewChunk(std::size_t size)
{
    constexpr std::size_t header = kChunkHeader;
    if (size > SIZE_MAX - header)
        return nullptr;
    if (size > kOwnChunkThreshold) {
        auto* chunk = static_cast<Chunk*>(util::allocateBytes(header + size));
        if (!chunk)
            return nullptr;
        // Behind the newest chunk, whose free rest stays in use.
        Chunk** link = m_chunks ? &m_chunks->next : &m_chunks;
        chunk->next = *link;
        *link = chunk;
        return reinterpret_cast<char*>(chunk) + header;
    }
    std::size_t chunkSize = m_nextChunkSize > kSmallestChunkSize ? m_nextChunkSize : kSmallestChunkSize;
    if (header + size > chunkSize)
        chunkSize = header + size;
    auto* chunk = static_cast<Chunk*>(util::allocateBytes(chunkSize));
    if (!chunk)
        return nullptr;
    chunk->next = m_chunks;
    m_chunks = chunk;
    m_chunkBytes += chunkSize;
    const std::size_t half = m_chunkBytes / 2;
    m_nextChunkSize = half < kLargestChunkSize ? half : kLargestChunkSize;
    char* start = reinterpret_cast<char*>(chunk) + header;
    m_free = start + size;
    m_limit = reinterpret_cast<char*>(chunk) + chunkSize;
    return start;
}

} // namespace zeljs::frontend

// Chunked node storage: bump allocation of node blocks, spare records, freeing by chunk.
#include "frontend/NodeStorage.h"

#include "frontend/SyntaxNode.h"
#include "util/Memory.h"

#include <cstdint>

namespace zeljs::frontend {

namespace {

// Chunks start at about the size the source text asks for, so that an event
// handler of a few nodes costs about what its nodes would cost one by one, and
// double up to a size that makes the chunk's own allocation negligible beside
// the thousand or so nodes it holds.
constexpr std::size_t kSmallestChunkSize = 256;
constexpr std::size_t kLargestChunkSize = 64 * 1024;
// About how many node bytes a byte of ordinary script makes: x = x + 1; makes
// 37 on 64-bit machines, a call with a member argument about 23, comments none.
constexpr std::size_t kNodeBytesPerSourceByte = sizeof(SyntaxNode) / 3;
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
    if (!text && !m_firstRecordUsed) {
        m_firstRecordUsed = true;
        return SyntaxNode::createInBlock(m_firstRecord, kind, nullptr, 0);
    }
    if (!text && m_spares) {
        Spare* spare = m_spares;
        m_spares = spare->next;
        return SyntaxNode::createInBlock(spare, kind, nullptr, 0);
    }
    const std::size_t size = SyntaxNode::blockSize(text, length);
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

void NodeStorage::giveBack(SyntaxNode* node)
{
    if (!node || node->text())
        return;
    // The record's destructor has nothing to do for a childless node in no
    // tree, so the memory is simply reused.
    auto* spare = reinterpret_cast<Spare*>(node);
    spare->next = m_spares;
    m_spares = spare;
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
    constexpr std::size_t header = (sizeof(Chunk) + kAlignment - 1) & ~(kAlignment - 1);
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
    m_nextChunkSize = chunkSize < kLargestChunkSize ? chunkSize * 2 : kLargestChunkSize;
    char* start = reinterpret_cast<char*>(chunk) + header;
    m_free = start + size;
    m_limit = reinterpret_cast<char*>(chunk) + chunkSize;
    return start;
}

} // namespace zeljs::frontend

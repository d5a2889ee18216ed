// String values: a list of text chunks, normally exactly one.
#pragma once

#include "util/ListLink.h"
#include "values/ScriptValue.h"

#include <cstddef>
#include <cstdint>

namespace zeljs::values {

// One piece of a string's text: an owned, NUL-terminated copy and its byte
// count (terminator not included). A short text lives in the chunk's own block,
// right after the record, until appending outgrows it; a longer one, or a
// grown one, has a heap block of its own.
class TextChunk final : public util::ListLink {
public:
    // A chunk holding a copy of exactly length bytes (null bytes give an empty
    // chunk); null when memory runs out.
    [[nodiscard]] static TextChunk* create(const char* bytes, uint32_t length);
    ~TextChunk() override;
    // The block may hold the text too: it is freed by the size it has, not by the class's.
    static void operator delete(void* block) noexcept { util::freeBytes(block); }
    // Deletes an unlinked chunk, telling the allocator its block's size when
    // the chunk still holds its text in it.
    static void destroy(TextChunk* chunk);

    const char* text() const { return m_text; }
    uint32_t length() const { return m_length; }

    // Grows the chunk by length bytes copied from bytes, which may lie inside
    // this chunk's own text. The block grows by at least half its size each
    // time it must move, so appending n bytes one at a time copies O(n) bytes
    // in all. False, and the chunk unchanged, when memory runs out or the
    // length would not fit.
    [[nodiscard]] bool append(const char* bytes, uint32_t length);

private:
    // Texts up to this many bytes, terminator included, share the chunk's block.
    static constexpr uint32_t kSharedTextLimit = 200;

    TextChunk(char* text, uint32_t length) : m_text(text), m_length(length), m_capacity(length + 1) {}
    // A chunk with room for length bytes and a terminator, neither written yet; null when memory runs out.
    static TextChunk* createEmpty(uint32_t length);
    char* sharedText() { return reinterpret_cast<char*>(this) + sizeof(TextChunk); }

    friend class StringValue; // builds joined chunks in a block it fills

    char* m_text;
    uint32_t m_length;
    uint32_t m_capacity; // bytes in the block behind m_text, terminator included
};

// A string. Its text is its first chunk's text; its length is the sum of all
// chunks. Strings are never changed after they are built, except by appendText
// while their builder still owns them alone.
class StringValue final : public ScriptValue {
public:
    // The longest chunk a string keeps: appending beyond it starts a new chunk.
    static constexpr uint32_t kChunkLimit = 0xFFFFFFF5u;

    // Each factory answers a string with count 0 and one chunk, or null when
    // memory runs out. A null text gives an empty string.
    [[nodiscard]] static StringValue* create(const char* text);
    // Exactly length bytes copied (they may contain no NUL the caller cares about).
    [[nodiscard]] static StringValue* create(const char* bytes, std::size_t length);
    // The first chunks of both strings joined; a null string or chunk adds nothing.
    [[nodiscard]] static StringValue* concatenate(StringValue* first, StringValue* second);
    [[nodiscard]] static StringValue* concatenate(StringValue* first, const char* second);
    [[nodiscard]] static StringValue* concatenate(const char* first, StringValue* second);
    // Up to five plain texts joined in order; a null piece counts as empty.
    [[nodiscard]] static StringValue* joinTexts(const char* first, const char* second, const char* third = nullptr,
                                                const char* fourth = nullptr, const char* fifth = nullptr);

    ~StringValue() override;

    // The sum of the chunks' lengths.
    uint64_t length() const;
    TextChunk* firstChunk() const { return static_cast<TextChunk*>(m_chunks.first()); }
    TextChunk* lastChunk() const { return static_cast<TextChunk*>(m_chunks.last()); }
    std::size_t chunkCount() const { return m_chunks.count(); }

    // Appends text to the last chunk. A new chunk is started instead when the
    // string has none, or when the last chunk would reach kChunkLimit bytes. A
    // null text appended to a string with a chunk changes nothing. False, and the
    // string unchanged, when memory runs out.
    [[nodiscard]] bool appendText(const char* text);

    // Appends length bytes to the string's only chunk, for a "+=" onto a string
    // that nothing else holds. False, and the string unchanged, when the string
    // has more or fewer than one chunk, when the result would reach
    // kChunkLimit, or when memory runs out.
    [[nodiscard]] bool appendInPlace(const char* bytes, std::size_t length);

    int toBoolean() override;
    double toNumber() override;
    const char* toText() override;
    int isString() override { return 1; }
    int isNumeric() override;
    StringValue* typeName() override;
    int compare(ScriptValue* other) override;

private:
    struct Piece {
        const char* bytes;
        std::size_t length;
    };

    StringValue() = default;
    static Piece pieceOf(const char* text);
    static Piece pieceOf(StringValue* string);
    static StringValue* joinPieces(const Piece* pieces, int count);

    util::ListHead m_chunks;
};

} // namespace zeljs::values

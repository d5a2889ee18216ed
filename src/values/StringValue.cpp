// String values: construction from pieces, appending, and the string conversions.
#include "values/StringValue.h"

#include "frontend/Lexer.h"
#include "values/NumberConversion.h"
#include "values/SharedValues.h"
#include "values/WorkCharge.h"

#include <cstdint>
#include <cstring>

namespace zeljs::values {

TextChunk* TextChunk::createEmpty(uint32_t length)
{
    // With the limit at 200, a text of 199 bytes plus its terminator still shares the block, while
    // 200 bytes get a block of their own.
    if (length < kSharedTextLimit) {
        void* block = util::allocateBytes(sizeof(TextChunk) + length + 1);
        if (!block)
            return nullptr;
        // The text's address follows from the chunk's own, so it can be set only once the chunk
        // exists.
        TextChunk* chunk = new (block) TextChunk(nullptr, length);
        chunk->m_text = chunk->sharedText();
        return chunk;
    }
    char* text = static_cast<char*>(util::allocateBytes(static_cast<std::size_t>(length) + 1));
    if (!text)
        return nullptr;
    TextChunk* chunk = new (std::nothrow) TextChunk(text, length);
    if (!chunk)
        util::freeBytes(text);
    return chunk;
}

TextChunk* TextChunk::create(const char* bytes, uint32_t length)
{
    // Without this, a null pointer with a nonzero length would reach memcpy.
    if (!bytes)
        length = 0;
    TextChunk* chunk = createEmpty(length);
    if (!chunk)
        return nullptr;
    if (length)
        std::memcpy(chunk->m_text, bytes, length);
    chunk->m_text[length] = '\0';
    return chunk;
}

TextChunk::~TextChunk()
{
    // A shared text is the tail of the chunk's block, not an allocation, and goes when that block
    // is freed.
    if (m_text != sharedText())
        util::freeBytes(m_text);
}

void TextChunk::destroy(TextChunk* chunk)
{
    if (chunk->m_text != chunk->sharedText()) {
        delete chunk;
        return;
    }
    // A shared text has kept the capacity it was made with.
    const std::size_t blockSize = sizeof(TextChunk) + chunk->m_capacity;
    // The block size was computed first because the members may not be read after the destructor.
    // A delete expression would free the block without passing on its size.
    chunk->~TextChunk();
    util::freeBytes(chunk, blockSize);
}

bool TextChunk::append(const char* bytes, uint32_t length)
{
    // The sum is taken in 64 bits so it cannot wrap, and refusing UINT32_MAX keeps combined + 1,
    // the terminator's byte, within the 32-bit capacity.
    uint64_t combined = static_cast<uint64_t>(m_length) + length;
    if (combined >= UINT32_MAX)
        return false;
    // The capacity includes the terminator. A 5-byte text with capacity 6 that gains 1 byte needs
    // 7 and grows to 6 + 3 = 9, so the next two single bytes fit without a move.
    if (combined + 1 > m_capacity) {
        // The bytes may be this chunk's own text (a string appended to itself):
        // keep their offset, since growing the block may move it.
        uintptr_t start = reinterpret_cast<uintptr_t>(m_text);
        // The addresses are compared as integers because ordering pointers into unrelated blocks
        // has no guaranteed result.
        uintptr_t source = reinterpret_cast<uintptr_t>(bytes);
        bool inside = source >= start && source <= start + m_length;
        std::size_t offset = inside ? source - start : 0;
        uint64_t capacity = static_cast<uint64_t>(m_capacity) + m_capacity / 2;
        if (capacity < combined + 1)
            capacity = combined + 1;
        // The clamp cannot make the block too small, since combined + 1 is at most UINT32_MAX.
        if (capacity > UINT32_MAX)
            capacity = UINT32_MAX;
        // A text in the chunk's own block moves to a block of its own.
        char* grown;
        // A shared text does not start an allocation, so it cannot be reallocated. Its old bytes
        // stay unused in the chunk's block until the chunk goes.
        if (m_text == sharedText()) {
            grown = static_cast<char*>(util::allocateBytes(static_cast<std::size_t>(capacity)));
            if (grown)
                std::memcpy(grown, m_text, m_length);
        } else {
            grown = static_cast<char*>(util::reallocateBytes(m_text, static_cast<std::size_t>(capacity)));
        }
        if (!grown)
            return false;
        // No member is changed before this point, so a failed allocation leaves the chunk's length
        // and capacity as they were.
        m_text = grown;
        m_capacity = static_cast<uint32_t>(capacity);
        if (inside)
            bytes = m_text + offset;
    }
    // The source may lie in the same block as the destination, and memmove allows them to overlap.
    // A zero length skips the copy, so bytes may then be null.
    if (length)
        std::memmove(m_text + m_length, bytes, length);
    chargeWork(length);
    m_length = static_cast<uint32_t>(combined);
    m_text[m_length] = '\0';
    return true;
}

StringValue* StringValue::joinPieces(const Piece* pieces, int count)
{
    std::size_t total = 0;
    for (int i = 0; i < count; ++i) {
        // The total stays below kChunkLimit after each piece, so the subtraction cannot wrap and
        // the sum cannot overflow. A join that would reach the limit answers null, just as
        // exhausted memory does.
        if (pieces[i].length >= kChunkLimit - total)
            return nullptr;
        total += pieces[i].length;
    }
    // The chunk arrives with its text unwritten; the loop below fills exactly total bytes and the
    // terminator follows.
    TextChunk* chunk = TextChunk::createEmpty(static_cast<uint32_t>(total));
    if (!chunk)
        return nullptr;
    char* text = chunk->m_text;
    chargeWork(total);
    std::size_t at = 0;
    for (int i = 0; i < count; ++i) {
        if (pieces[i].bytes && pieces[i].length)
            std::memcpy(text + at, pieces[i].bytes, pieces[i].length);
        at += pieces[i].length;
    }
    text[total] = '\0';
    StringValue* string = new (std::nothrow) StringValue;
    if (!string) {
        // The chunk is not in any list yet, so no string would delete it.
        delete chunk;
        return nullptr;
    }
    string->m_chunks.append(chunk);
    return string;
}

StringValue::Piece StringValue::pieceOf(const char* text) { return {text, text ? std::strlen(text) : 0}; }

// A string contributes its first chunk; a null string, or one without a chunk, nothing.
StringValue::Piece StringValue::pieceOf(StringValue* string)
{
    // Only the first chunk counts, in line with toText: later chunks do not reach a concatenation.
    TextChunk* chunk = string ? string->firstChunk() : nullptr;
    return chunk ? Piece{chunk->text(), chunk->length()} : Piece{nullptr, 0};
}

StringValue* StringValue::create(const char* text)
{
    Piece piece = pieceOf(text);
    return joinPieces(&piece, 1);
}

StringValue* StringValue::create(const char* bytes, std::size_t length)
{
    Piece piece{bytes, bytes ? length : 0};
    return joinPieces(&piece, 1);
}

StringValue* StringValue::concatenate(StringValue* first, StringValue* second)
{
    // The pieces point into the operands and are only read while the new chunk is filled, so both
    // operands may be the same string.
    Piece pieces[] = {pieceOf(first), pieceOf(second)};
    return joinPieces(pieces, 2);
}

StringValue* StringValue::concatenate(StringValue* first, const char* second)
{
    Piece pieces[] = {pieceOf(first), pieceOf(second)};
    return joinPieces(pieces, 2);
}

StringValue* StringValue::concatenate(const char* first, StringValue* second)
{
    Piece pieces[] = {pieceOf(first), pieceOf(second)};
    return joinPieces(pieces, 2);
}

StringValue* StringValue::joinTexts(const char* first, const char* second, const char* third, const char* fourth,
                                    const char* fifth)
{
    Piece pieces[] = {pieceOf(first), pieceOf(second), pieceOf(third), pieceOf(fourth), pieceOf(fifth)};
    return joinPieces(pieces, 5);
}

StringValue::~StringValue()
{
    while (TextChunk* chunk = firstChunk()) {
        // Unlinking makes the next chunk the first, which is what moves the loop on, and destroy
        // expects an unlinked chunk.
        chunk->unlink();
        TextChunk::destroy(chunk);
    }
}

uint64_t StringValue::length() const
{
    // The sum needs 64 bits because two chunks near kChunkLimit already exceed 32.
    uint64_t total = 0;
    for (util::ListLink* link = m_chunks.first(); link; link = link->nextElement())
        total += static_cast<TextChunk*>(link)->length();
    return total;
}

bool StringValue::appendText(const char* text)
{
    TextChunk* last = lastChunk();
    // A null text still gives a string without chunks an empty one, so that toText then answers a
    // text instead of null.
    if (!text) {
        if (last)
            return true;
        text = "";
    }
    std::size_t length = std::strlen(text);
    // A chunk's length stays below kChunkLimit, so the subtraction cannot wrap. A text that does
    // not fit goes whole into a new chunk; it is never split.
    if (last && length < kChunkLimit - last->length())
        return last->append(text, static_cast<uint32_t>(length));
    // A text this long fits no chunk, and the cast to 32 bits below relies on its being refused.
    if (length >= kChunkLimit)
        return false;
    TextChunk* chunk = TextChunk::create(text, static_cast<uint32_t>(length));
    if (!chunk)
        return false;
    m_chunks.append(chunk);
    return true;
}

bool StringValue::appendInPlace(const char* bytes, std::size_t length)
{
    TextChunk* chunk = firstChunk();
    // First and last are the same only for a single chunk. With more, the bytes would land in a
    // later chunk, where toText does not show them.
    if (!chunk || chunk != lastChunk() || length >= kChunkLimit - chunk->length())
        return false;
    return chunk->append(bytes, static_cast<uint32_t>(length));
}

int StringValue::toBoolean()
{
    // Only emptiness decides, so "0" and "false" are both true.
    const char* text = toText();
    return text && *text;
}

// A string that starts like a number literal (after one optional sign) is
// numeric, whatever follows: "12abc" is, " 5" and "" are not. Only the
// literal is read, however long the text.
int StringValue::isNumeric()
{
    TextChunk* chunk = firstChunk();
    if (!chunk)
        return 0;
    const char* start = chunk->text();
    const char* text = start;
    const char* end = start + chunk->length();
    if (text != end && (*text == '-' || *text == '+'))
        ++text;
    if (text == end)
        return 0;
    // scanNumber moves text forward, and the distance from start, sign included, is the amount
    // charged as read.
    const bool numeric = frontend::scanNumber(&text, end, false) != frontend::BadCharacter;
    chargeReading(static_cast<uint64_t>(text - start));
    return numeric;
}

// Reads the whole text, sign included, as the runtime's atof does, so "12abc"
// gives 12 and "0x1A" gives 0.
double StringValue::toNumber() { return isNumeric() ? atof32(toText()) : noNumberSentinel; }

const char* StringValue::toText()
{
    TextChunk* chunk = firstChunk();
    return chunk ? chunk->text() : nullptr;
}

StringValue* StringValue::typeName() { return sharedTypeName(TypeName::String); }

int StringValue::compare(ScriptValue* other)
{
    if (!other)
        return 1;
    // Against a number, the comparison is handed over with the sides exchanged, so its answer is
    // negated: 1 from the number becomes -1 here. Otherwise own points into this string's chunk,
    // so a conversion by other->toText() into a shared buffer does not overwrite it.
    const char* own = toText();
    // An all-digit string against a number compares numerically.
    if (own && other->isNumber() && isDigitString(own))
        return -other->compare(this);
    const char* theirs = other->toText();
    // A missing text and an empty one are equal; either sorts before any text with characters.
    bool ownEmpty = !own || !*own;
    if (theirs && *theirs) {
        if (ownEmpty)
            return -1;
        // strcmp reads no further than the shorter text.
        const uint64_t ownLength = firstChunk()->length();
        // Up to kFreeWork bytes nothing is charged, which also spares measuring the other text.
        // Both texts are known to be non-empty here, so the first chunks exist.
        if (ownLength > kFreeWork) {
            const uint64_t theirLength = other->isString() ? static_cast<StringValue*>(other)->firstChunk()->length()
                                                           : std::strlen(theirs);
            chargeWork(ownLength < theirLength ? ownLength : theirLength);
        }
        return std::strcmp(own, theirs);
    }
    return ownEmpty ? 0 : 1;
}

} // namespace zeljs::values

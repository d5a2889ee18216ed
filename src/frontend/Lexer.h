// The lexer: script bytes to one TokenCode at a time, resumable at token starts.
#pragma once

#include "frontend/TokenCode.h"

#include <cstddef>

namespace zeljs::frontend {

// The text of an Identifier, a number or a string token: a pointer into the
// source and a byte count (raw, escapes not yet processed). Other tokens leave
// it empty.
struct TokenText {
    const char* start = nullptr;
    std::size_t length = 0;
};

// Scans one token from *cursor (never reading at or past end). On success the
// cursor moves past the token (past the comment for Skipped). NeedMoreInput
// means the input ended, or, with moreInput set, that a token might continue
// past the end: white space and comments skipped before it count as consumed
// and the cursor rests at the first byte of the unfinished token. On
// BadCharacter the cursor stays at the offending byte.
TokenCode scanToken(const char** cursor, const char* end, bool moreInput, TokenText* text);

// Scans a number literal starting at *cursor. Answers DecimalNumber,
// OctalNumber, HexNumber or FloatNumber and moves the cursor past it;
// NeedMoreInput (cursor unmoved) when moreInput is set and the number may go
// on past end; BadCharacter (cursor unmoved) when the text is empty, or its
// first byte is neither a digit nor a period, or is a period not followed by a
// digit. Values use this to decide whether a string is numeric.
TokenCode scanNumber(const char** cursor, const char* end, bool moreInput);

} // namespace zeljs::frontend

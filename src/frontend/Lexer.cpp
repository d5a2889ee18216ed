// The lexer: white space, comments, operators, numbers, strings, names and keywords.
#include "frontend/Lexer.h"

#include <cstring>

namespace zeljs::frontend {

namespace {

// Character classes of the C locale, written out so that bytes from 128 up
// belong to none of them whatever the signedness of char. The scanner's loops
// read them from one table.
enum ByteClass : unsigned char {
    kSpaceByte = 1,
    kDigitByte = 2,
    kLetterByte = 4,
    kHexLetterByte = 8,
    kNameSymbolByte = 16, // $ and _
};

struct ByteClasses {
    unsigned char of[256];
};

constexpr ByteClasses makeByteClasses()
{
    ByteClasses classes{};
    for (const char* space = " \t\n\v\f\r"; *space; ++space)
        classes.of[static_cast<unsigned char>(*space)] = kSpaceByte;
    for (int c = '0'; c <= '9'; ++c)
        classes.of[c] = kDigitByte;
    for (int c = 'A'; c <= 'Z'; ++c)
        classes.of[c] = kLetterByte | (c <= 'F' ? kHexLetterByte : 0);
    for (int c = 'a'; c <= 'z'; ++c)
        classes.of[c] = kLetterByte | (c <= 'f' ? kHexLetterByte : 0);
    classes.of[static_cast<unsigned char>('$')] = kNameSymbolByte;
    classes.of[static_cast<unsigned char>('_')] = kNameSymbolByte;
    return classes;
}

constexpr ByteClasses kByteClasses = makeByteClasses();

bool hasClass(unsigned char c, unsigned classes) { return (kByteClasses.of[c] & classes) != 0; }

bool isSpaceByte(unsigned char c) { return hasClass(c, kSpaceByte); }

bool isDigitByte(unsigned char c) { return hasClass(c, kDigitByte); }

bool isHexDigitByte(unsigned char c) { return hasClass(c, kDigitByte | kHexLetterByte); }

bool isNameByte(unsigned char c) { return hasClass(c, kDigitByte | kLetterByte | kNameSymbolByte); }

unsigned char byteAt(const char* p) { return static_cast<unsigned char>(*p); }

struct Keyword {
    const char* text;
    std::size_t length;
    TokenCode code;
};

// Grouped by first letter, which is how keywordCode finds its candidates.
constexpr Keyword kKeywords[] = {
    {"break", 5, Break},
    {"continue", 8, Continue},
    {"else", 4, Else},
    {"for", 3, For},
    {"false", 5, False},
    {"function", 8, Function},
    {"if", 2, If},
    {"in", 2, In},
    {"new", 3, New},
    {"null", 4, Null},
    {"return", 6, Return},
    {"true", 4, True},
    {"this", 4, This},
    {"typeof", 6, Typeof},
    {"var", 3, Var},
    {"void", 4, Void},
    {"with", 4, With},
    {"while", 5, While},
};
constexpr std::size_t kKeywordCount = sizeof kKeywords / sizeof kKeywords[0];

// For each lowercase letter, where its keywords start in kKeywords and how many
// there are.
struct KeywordRange {
    unsigned char first;
    unsigned char count;
};
struct KeywordIndex {
    KeywordRange byLetter[26];
};

constexpr KeywordIndex makeKeywordIndex()
{
    KeywordIndex index{};
    for (std::size_t position = kKeywordCount; position-- > 0;) {
        KeywordRange& range = index.byLetter[kKeywords[position].text[0] - 'a'];
        range.first = static_cast<unsigned char>(position);
        ++range.count;
    }
    return index;
}

constexpr KeywordIndex kKeywordIndex = makeKeywordIndex();

// The keyword spelled by exactly these bytes (case-sensitive), or Identifier.
TokenCode keywordCode(const char* start, std::size_t length)
{
    if (length < 2 || length > 8 || start[0] < 'a' || start[0] > 'z')
        return Identifier;
    const KeywordRange range = kKeywordIndex.byLetter[start[0] - 'a'];
    for (std::size_t position = range.first; position < range.first + range.count; ++position) {
        const Keyword& keyword = kKeywords[position];
        if (keyword.length == length && std::memcmp(keyword.text + 1, start + 1, length - 1) == 0)
            return keyword.code;
    }
    return Identifier;
}

// A comment at *cursor: a line comment (after "//" or "<!--") runs up to the next
// line end, which stays for the white-space skip; a block comment runs through
// the first "*/" after its opener, so "/*/" does not close itself. A comment cut
// off by the end waits for more text when more will follow.
TokenCode skipComment(const char** cursor, const char* end, bool moreInput, bool lineComment)
{
    const char* p = *cursor + 2; // both openers are at least two bytes long
    if (lineComment) {
        while (p < end && *p != '\n' && *p != '\r')
            ++p;
        if (p == end && moreInput)
            return NeedMoreInput;
        *cursor = p;
        return Skipped;
    }
    while (p < end) {
        p = static_cast<const char*>(std::memchr(p, '*', static_cast<std::size_t>(end - p)));
        if (!p)
            break;
        if (p + 1 < end && p[1] == '/') {
            *cursor = p + 2;
            return Skipped;
        }
        ++p;
    }
    if (moreInput)
        return NeedMoreInput;
    *cursor = end;
    return Skipped;
}

// A quoted literal whose opening quote is at *cursor and is not the last byte.
// The text is the raw content between the quotes; a backslash carries the next
// byte with it, so an escaped quote does not close the literal.
TokenCode scanString(const char** cursor, const char* end, bool moreInput, TokenText* text)
{
    const char quote = **cursor;
    const char* start = *cursor + 1;
    bool sawBackslash = false;
    for (const char* p = start; p < end; ++p) {
        if (*p == quote) {
            text->start = start;
            text->length = static_cast<std::size_t>(p - start);
            *cursor = p + 1;
            return sawBackslash ? EscapedString : String;
        }
        if (*p == '\\') {
            if (p + 1 == end) {
                // Period behaviour: a literal cut off right after a backslash is
                // an unprocessed String; its escapes stay as written.
                if (moreInput)
                    return NeedMoreInput;
                text->start = start;
                text->length = static_cast<std::size_t>(end - start);
                *cursor = end;
                return String;
            }
            sawBackslash = true;
            ++p;
        }
    }
    if (moreInput)
        return NeedMoreInput;
    text->start = start;
    text->length = static_cast<std::size_t>(end - start);
    *cursor = end;
    return sawBackslash ? EscapedString : String;
}

// The code of a single-byte operator.
TokenCode singleOperator(char c)
{
    switch (c) {
    case '+': return Plus;
    case '-': return Negate;
    case '*': return Multiply;
    case '/': return Divide;
    case '%': return Modulo;
    case '&': return BitAnd;
    case '|': return BitOr;
    case '^': return BitXor;
    case '!': return Not;
    case '=': return Assign;
    case '<': return Less;
    default: return Greater;
    }
}

// The code of an operator byte followed by "=".
TokenCode assignOperator(char c)
{
    switch (c) {
    case '/': return DivideAssign;
    case '!': return NotEqual;
    case '%': return ModuloAssign;
    case '&': return BitAndAssign;
    case '*': return MultiplyAssign;
    case '+': return PlusAssign;
    case '-': return MinusAssign;
    case '<': return LessEqual;
    case '=': return Equal;
    case '>': return GreaterEqual;
    case '^': return BitXorAssign;
    default: return BitOrAssign;
    }
}

// An operator starting at *cursor, the longest of its forms, except that "==="
// is Equal then Assign (there is no strict equality) and doubled ! % * ^ are two
// operators. Where the byte that decides lies past the end and more text will
// follow, the operator waits for it.
TokenCode scanOperator(const char** cursor, const char* end, bool moreInput)
{
    const char* p = *cursor;
    const char c = *p;
    std::size_t length = 1;
    TokenCode code = singleOperator(c);
    if (p + 1 == end) {
        if (moreInput)
            return NeedMoreInput;
    } else if (p[1] == c && c != '!' && c != '%' && c != '*' && c != '^') {
        length = 2;
        switch (c) {
        case '&': code = LogicalAnd; break;
        case '+': code = PreIncrement; break;
        case '-': code = PreDecrement; break;
        case '=': code = Equal; break;
        case '|': code = LogicalOr; break;
        case '<':
            code = ShiftLeft;
            if (p + 2 == end) {
                if (moreInput)
                    return NeedMoreInput;
            } else if (p[2] == '=') {
                code = ShiftLeftAssign;
                length = 3;
            }
            break;
        default: // '>'
            code = ShiftRight;
            if (p + 2 == end) {
                if (moreInput)
                    return NeedMoreInput;
            } else if (p[2] == '=') {
                code = ShiftRightAssign;
                length = 3;
            } else if (p[2] == '>') {
                code = UnsignedShiftRight;
                length = 3;
                if (p + 3 == end) {
                    if (moreInput)
                        return NeedMoreInput;
                } else if (p[3] == '=') {
                    code = UnsignedShiftRightAssign;
                    length = 4;
                }
            }
            break;
        }
    } else if (p[1] == '=') {
        code = assignOperator(c);
        length = 2;
    }
    *cursor = p + length;
    return code;
}

// A name or keyword starting at *cursor with a letter, $ or _.
TokenCode scanName(const char** cursor, const char* end, bool moreInput, TokenText* text)
{
    const char* const start = *cursor;
    const char* p = start + 1;
    while (p < end && isNameByte(byteAt(p)))
        ++p;
    if (p == end && moreInput)
        return NeedMoreInput;
    const std::size_t length = static_cast<std::size_t>(p - start);
    *cursor = p;
    const TokenCode code = keywordCode(start, length);
    if (code == Identifier) {
        text->start = start;
        text->length = length;
    }
    return code;
}

constexpr char kHtmlCommentOpener[] = "<!--";
constexpr std::size_t kHtmlCommentOpenerLength = 4;

} // namespace

TokenCode scanNumber(const char** cursor, const char* end, bool moreInput)
{
    const char* p = *cursor;
    if (p >= end)
        return BadCharacter; // an empty text is no number
    const unsigned char first = byteAt(p);

    if (first == '.') {
        if (p + 1 == end)
            return moreInput ? NeedMoreInput : BadCharacter;
        if (!isDigitByte(byteAt(p + 1)))
            return BadCharacter;
    } else if (!isDigitByte(first)) {
        return BadCharacter;
    } else if (p + 1 == end) {
        if (moreInput)
            return NeedMoreInput;
        *cursor = end;
        return DecimalNumber;
    }

    if (first == '0') {
        ++p;
        if (*p == 'x') {
            ++p;
            while (p < end && isHexDigitByte(byteAt(p)))
                ++p;
            if (p == end && moreInput)
                return NeedMoreInput;
            *cursor = p;
            return HexNumber;
        }
        bool sawEightOrNine = false;
        while (p < end && isDigitByte(byteAt(p))) {
            sawEightOrNine = sawEightOrNine || *p == '8' || *p == '9';
            ++p;
        }
        if (p == end) {
            if (moreInput)
                return NeedMoreInput;
            *cursor = p;
            return sawEightOrNine ? DecimalNumber : OctalNumber;
        }
        if (*p != '.' && *p != 'e' && *p != 'E') {
            *cursor = p;
            return sawEightOrNine ? DecimalNumber : OctalNumber;
        }
        // A fraction or an exponent makes it a decimal float: 09.5, 0.5, 0e3.
    }

    // Digits, the first period and the first exponent letter (with one sign
    // right after it), in any order: 1e5.5 is one number, 1.2.3 is 1.2 and .3.
    bool sawPeriod = false;
    bool sawExponent = false;
    while (p < end) {
        const unsigned char c = byteAt(p);
        if (isDigitByte(c)) {
            ++p;
        } else if (c == '.' && !sawPeriod) {
            sawPeriod = true;
            ++p;
        } else if ((c == 'e' || c == 'E') && !sawExponent) {
            sawExponent = true;
            ++p;
            if (p < end && (*p == '+' || *p == '-'))
                ++p;
        } else {
            break;
        }
    }
    if (p == end && moreInput)
        return NeedMoreInput;
    *cursor = p;
    return (sawPeriod || sawExponent) ? FloatNumber : DecimalNumber;
}

TokenCode scanToken(const char** cursor, const char* end, bool moreInput, TokenText* text)
{
    TokenText unused;
    if (text == nullptr)
        text = &unused;
    *text = TokenText{};
    const char* p = *cursor;
    while (p < end && isSpaceByte(byteAt(p)))
        ++p;
    // Skipped white space counts as consumed even when the answer is
    // NeedMoreInput: the cursor rests where the unfinished token begins.
    *cursor = p;
    if (p == end)
        return NeedMoreInput;

    // Names and keywords first: they are about half of all tokens.
    if (hasClass(byteAt(p), kLetterByte | kNameSymbolByte))
        return scanName(cursor, end, moreInput, text);

    const char c = *p;
    const bool last = p + 1 == end;
    switch (c) {
    case '(': case ')': case ',': case ':': case ';': case '?':
    case '[': case ']': case '{': case '}': case '~':
        *cursor = p + 1;
        return static_cast<TokenCode>(c);

    case '"': case '\'':
        if (last) {
            if (moreInput)
                return NeedMoreInput;
            // A quote that ends the input opens nothing; the parser rejects it.
            *cursor = end;
            return static_cast<TokenCode>(c);
        }
        return scanString(cursor, end, moreInput, text);

    case '.':
        if (last || !isDigitByte(byteAt(p + 1))) {
            if (last && moreInput)
                return NeedMoreInput;
            *cursor = p + 1;
            return Member;
        }
        break; // a number such as .5

    case '/':
        if (!last && (p[1] == '/' || p[1] == '*'))
            return skipComment(cursor, end, moreInput, p[1] == '/');
        return scanOperator(cursor, end, moreInput);

    case '<': {
        const std::size_t available = static_cast<std::size_t>(end - p);
        if (available >= kHtmlCommentOpenerLength) {
            if (std::memcmp(p, kHtmlCommentOpener, kHtmlCommentOpenerLength) == 0)
                return skipComment(cursor, end, moreInput, true);
        } else if (moreInput && std::memcmp(p, kHtmlCommentOpener, available) == 0) {
            // "<", "<!" or "<!-" at the end may still become a comment. Without
            // more text they are read as the operators they spell.
            return NeedMoreInput;
        }
        return scanOperator(cursor, end, moreInput);
    }

    case '!': case '%': case '&': case '*': case '+': case '-':
    case '=': case '>': case '^': case '|':
        return scanOperator(cursor, end, moreInput);

    default:
        break;
    }

    if (c == '.' || isDigitByte(byteAt(p))) {
        const TokenCode code = scanNumber(cursor, end, moreInput);
        if (code != NeedMoreInput) {
            text->start = p;
            text->length = static_cast<std::size_t>(*cursor - p);
        }
        return code;
    }

    return BadCharacter;
}

} // namespace zeljs::frontend

// Lexer behaviour: token sequences, texts, cursor positions and resumption across pieces.
#include "frontend/Lexer.h"
#include "support/TreeDump.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace zeljs::frontend;

namespace {

// One scanned token, printed as Code or Code(text); a token with a text of
// length 0 prints Code(), so an empty text is told apart from none.
std::string describeToken(TokenCode code, const TokenText& text)
{
    std::string out = zeljs::testing::tokenName(code);
    if (text.start != nullptr)
        out += "(" + std::string(text.start, text.length) + ")";
    return out;
}

// What a run of scanToken calls produced: the tokens (the final NeedMoreInput or
// BadCharacter included) and where the cursor came to rest.
struct ScanResult {
    std::string tokens;
    std::size_t cursorOffset = 0;
};

// Scans bytes, copied into a heap block of exactly their size so that the
// sanitizer build catches any read at or past the end, until the lexer answers
// NeedMoreInput or BadCharacter (which leaves the cursor in place).
ScanResult scanAll(const std::string& source, bool moreInput)
{
    const std::size_t size = source.size();
    std::unique_ptr<char[]> buffer(new char[size]);
    std::memcpy(buffer.get(), source.data(), size);
    const char* const begin = buffer.get();
    const char* const end = begin + size;
    const char* cursor = begin;
    ScanResult result;
    while (true) {
        TokenText text;
        const char* before = cursor;
        const TokenCode code = scanToken(&cursor, end, moreInput, &text);
        if (!result.tokens.empty())
            result.tokens += ' ';
        result.tokens += describeToken(code, text);
        if (code == NeedMoreInput || code == BadCharacter)
            break;
        if (cursor == before) {
            ADD_FAILURE() << "the cursor did not move after " << zeljs::testing::tokenName(code);
            break;
        }
    }
    result.cursorOffset = static_cast<std::size_t>(cursor - begin);
    return result;
}

struct TokenRow {
    const char* name;
    const char* source;
    bool moreInput;
    const char* expected;
    std::size_t cursorOffset;
};

void checkRows(const std::vector<TokenRow>& rows)
{
    for (const TokenRow& row : rows) {
        SCOPED_TRACE(row.name);
        const ScanResult result = scanAll(row.source, row.moreInput);
        EXPECT_EQ(result.tokens, row.expected) << "source: " << row.source;
        EXPECT_EQ(result.cursorOffset, row.cursorOffset) << "source: " << row.source;
    }
}

constexpr bool kMore = true;
constexpr bool kFinal = false;

} // namespace

TEST(LexerTest, PunctuationAndEveryOperator)
{
    checkRows({
        {"punctuation", "( ) , : ; ? [ ] { } ~", kFinal,
         "LeftParen RightParen Comma Colon Semicolon Question LeftBracket RightBracket LeftBrace "
         "RightBrace BitNot NeedMoreInput",
         21},
        {"additive", "+ ++ += - -- -=", kFinal,
         "Plus PreIncrement PlusAssign Negate PreDecrement MinusAssign NeedMoreInput", 15},
        {"multiplicative", "* *= / /= % %=", kFinal,
         "Multiply MultiplyAssign Divide DivideAssign Modulo ModuloAssign NeedMoreInput", 14},
        {"bitwise and logical", "& && &= | || |= ^ ^= ! != ~", kFinal,
         "BitAnd LogicalAnd BitAndAssign BitOr LogicalOr BitOrAssign BitXor BitXorAssign Not "
         "NotEqual BitNot NeedMoreInput",
         27},
        {"equality and relations", "= == < <= << <<= > >= >> >>= >>> >>>=", kFinal,
         "Assign Equal Less LessEqual ShiftLeft ShiftLeftAssign Greater GreaterEqual ShiftRight "
         "ShiftRightAssign UnsignedShiftRight UnsignedShiftRightAssign NeedMoreInput",
         37},
        {"no strict equality", "a===b", kFinal, "Identifier(a) Equal Assign Identifier(b) NeedMoreInput", 5},
        {"no strict inequality", "!==", kFinal, "NotEqual Assign NeedMoreInput", 3},
        {"doubled bytes that pair with nothing", "!!**%%^^", kFinal,
         "Not Not Multiply Multiply Modulo Modulo BitXor BitXor NeedMoreInput", 8},
        {"longest operator first", "a+++b", kFinal,
         "Identifier(a) PreIncrement Plus Identifier(b) NeedMoreInput", 5},
        {"four greater-than signs", ">>>>=", kFinal, "UnsignedShiftRight GreaterEqual NeedMoreInput", 5},
        {"three less-than signs", "<<<", kFinal, "ShiftLeft Less NeedMoreInput", 3},
        {"html comment closer has no meaning", "-->", kFinal, "PreDecrement Greater NeedMoreInput", 3},
        {"less-than, bang, hyphen, other", "<!-x", kFinal,
         "Less Not Negate Identifier(x) NeedMoreInput", 4},
    });
}

TEST(LexerTest, TokenThatMayContinueWaitsForMoreInput)
{
    checkRows({
        {"lone less-than", "a <", kMore, "Identifier(a) NeedMoreInput", 2},
        {"lone less-than, final", "a <", kFinal, "Identifier(a) Less NeedMoreInput", 3},
        {"less-than bang", "<!", kMore, "NeedMoreInput", 0},
        {"less-than bang, final", "<!", kFinal, "Less Not NeedMoreInput", 2},
        {"less-than bang hyphen", "<!-", kMore, "NeedMoreInput", 0},
        {"less-than bang hyphen, final", "<!-", kFinal, "Less Not Negate NeedMoreInput", 3},
        {"shift left", "<<", kMore, "NeedMoreInput", 0},
        {"shift left, final", "<<", kFinal, "ShiftLeft NeedMoreInput", 2},
        {"shift right", ">>", kMore, "NeedMoreInput", 0},
        {"shift right, final", ">>", kFinal, "ShiftRight NeedMoreInput", 2},
        {"unsigned shift", ">>>", kMore, "NeedMoreInput", 0},
        {"unsigned shift, final", ">>>", kFinal, "UnsignedShiftRight NeedMoreInput", 3},
        {"complete at two bytes", "== && <= ++", kMore, "Equal LogicalAnd LessEqual PreIncrement NeedMoreInput", 11},
        {"complete at three and four bytes", ">>= >>>= <<=", kMore,
         "ShiftRightAssign UnsignedShiftRightAssign ShiftLeftAssign NeedMoreInput", 12},
        {"single operator byte", "x=", kMore, "Identifier(x) NeedMoreInput", 1},
        {"single operator byte, final", "x=", kFinal, "Identifier(x) Assign NeedMoreInput", 2},
        {"slash", "/", kMore, "NeedMoreInput", 0},
        {"slash, final", "/", kFinal, "Divide NeedMoreInput", 1},
        {"period", "a.", kMore, "Identifier(a) NeedMoreInput", 1},
        {"period, final", "a.", kFinal, "Identifier(a) Member NeedMoreInput", 2},
        {"quote", "x = '", kMore, "Identifier(x) Assign NeedMoreInput", 4},
        {"quote, final", "x = '", kFinal, "Identifier(x) Assign SingleQuote NeedMoreInput", 5},
        {"double quote, final", "\"", kFinal, "DoubleQuote NeedMoreInput", 1},
        {"identifier", "abc", kMore, "NeedMoreInput", 0},
        {"identifier, final", "abc", kFinal, "Identifier(abc) NeedMoreInput", 3},
        {"keyword", "while", kMore, "NeedMoreInput", 0},
        {"keyword, final", "while", kFinal, "While NeedMoreInput", 5},
        {"white space before the unfinished token is consumed", "  \n x", kMore, "NeedMoreInput", 4},
        {"token followed by white space is complete", "abc ", kMore, "Identifier(abc) NeedMoreInput", 4},
    });
}

TEST(LexerTest, NumberKindsAndExtents)
{
    checkRows({
        {"digit 8 or 9 makes a leading-zero number decimal", "09;", kFinal,
         "DecimalNumber(09) Semicolon NeedMoreInput", 3},
        {"leading zero is octal", "07;", kFinal, "OctalNumber(07) Semicolon NeedMoreInput", 3},
        {"lone zero is octal", "0;", kFinal, "OctalNumber(0) Semicolon NeedMoreInput", 2},
        // A one-digit number that ends the input is taken as decimal before
        // the leading-zero rules apply; 0 means the same either way.
        {"lone zero ending the input", "0", kFinal, "DecimalNumber(0) NeedMoreInput", 1},
        {"8 after other digits", "0128 ", kFinal, "DecimalNumber(0128) NeedMoreInput", 5},
        {"hex prefix alone", "0x;", kFinal, "HexNumber(0x) Semicolon NeedMoreInput", 3},
        {"hex digits", "0x1aF;", kFinal, "HexNumber(0x1aF) Semicolon NeedMoreInput", 6},
        {"hex stops at a non-hex letter", "0xfg", kFinal, "HexNumber(0xf) Identifier(g) NeedMoreInput", 4},
        {"uppercase X is no hex prefix", "0X1", kFinal, "OctalNumber(0) Identifier(X1) NeedMoreInput", 3},
        {"leading period", ".5;", kFinal, "FloatNumber(.5) Semicolon NeedMoreInput", 3},
        {"period then space is a member access", ". 5", kFinal, "Member DecimalNumber(5) NeedMoreInput", 3},
        {"second period starts a new number", "1.2.3", kFinal, "FloatNumber(1.2) FloatNumber(.3) NeedMoreInput", 5},
        {"period after exponent belongs to the number", "1e5.5", kFinal, "FloatNumber(1e5.5) NeedMoreInput", 5},
        {"second exponent letter ends the number", "1e5e5", kFinal,
         "FloatNumber(1e5) Identifier(e5) NeedMoreInput", 5},
        {"letters end a number", "12abc", kFinal, "DecimalNumber(12) Identifier(abc) NeedMoreInput", 5},
        {"signed exponent", "1e+5 2E-3", kFinal, "FloatNumber(1e+5) FloatNumber(2E-3) NeedMoreInput", 9},
        {"one sign only after the exponent", "1e+-5", kFinal,
         "FloatNumber(1e+) Negate DecimalNumber(5) NeedMoreInput", 5},
        {"no sign inside a number", "1+2", kFinal, "DecimalNumber(1) Plus DecimalNumber(2) NeedMoreInput", 3},
        {"leading zero with fraction", "09.5 0.5 0e3", kFinal,
         "FloatNumber(09.5) FloatNumber(0.5) FloatNumber(0e3) NeedMoreInput", 12},
        {"bare exponent, final", "1e", kFinal, "FloatNumber(1e) NeedMoreInput", 2},
        {"member then number", "a.5", kFinal, "Identifier(a) FloatNumber(.5) NeedMoreInput", 3},
    });
}

TEST(LexerTest, NumberCutOffByTheEndWaitsForMoreInput)
{
    for (const char* source : {"7", "0", "12", "01", "09", "0x", "0x1F", "1.", ".5", "1e", "1e+", "1e5"}) {
        SCOPED_TRACE(source);
        const ScanResult more = scanAll(source, kMore);
        EXPECT_EQ(more.tokens, "NeedMoreInput");
        EXPECT_EQ(more.cursorOffset, 0u);
        const ScanResult final = scanAll(source, kFinal);
        EXPECT_EQ(final.cursorOffset, std::strlen(source));
    }
}

TEST(LexerTest, ScanNumberAloneMeasuresNumericText)
{
    struct Row {
        const char* text;
        TokenCode expected;
        std::size_t length;
    };
    const Row rows[] = {
        {"42", DecimalNumber, 2},   {"3.25", FloatNumber, 4}, {".5", FloatNumber, 2},
        {"017", OctalNumber, 3},    {"0x10", HexNumber, 4},   {"12px", DecimalNumber, 2},
        {"1e3 ", FloatNumber, 3},   {"abc", BadCharacter, 0}, {".", BadCharacter, 0},
        {".x", BadCharacter, 0},    {"-1", BadCharacter, 0},  {" 1", BadCharacter, 0},
        {"", BadCharacter, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const std::size_t size = std::strlen(row.text);
        std::unique_ptr<char[]> buffer(new char[size]);
        std::memcpy(buffer.get(), row.text, size);
        const char* cursor = buffer.get();
        EXPECT_EQ(scanNumber(&cursor, buffer.get() + size, false), row.expected);
        EXPECT_EQ(static_cast<std::size_t>(cursor - buffer.get()), row.length);
    }
}

TEST(LexerTest, StringLiterals)
{
    checkRows({
        {"single quoted", "'abc'", kFinal, "String(abc) NeedMoreInput", 5},
        {"empty literal has an empty text", "''", kFinal, "String() NeedMoreInput", 2},
        {"other quote inside", "'a\"b' \"a'b\"", kFinal, "String(a\"b) String(a'b) NeedMoreInput", 11},
        {"escapes stay raw", "\"a\\tb\"", kFinal, "EscapedString(a\\tb) NeedMoreInput", 6},
        {"escaped quote does not close", "'it\\'s' x", kFinal, "EscapedString(it\\'s) Identifier(x) NeedMoreInput", 9},
        {"escaped backslash before the quote", "'a\\\\'", kFinal, "EscapedString(a\\\\) NeedMoreInput", 5},
        {"line end inside a literal", "'a\nb'", kFinal, "String(a\nb) NeedMoreInput", 5},
        {"unterminated", "'abc", kMore, "NeedMoreInput", 0},
        {"unterminated, final", "'abc", kFinal, "String(abc) NeedMoreInput", 4},
        {"unterminated with escape, final", "x='a\\nb", kFinal,
         "Identifier(x) Assign EscapedString(a\\nb) NeedMoreInput", 7},
        {"backslash last", "'ab\\", kMore, "NeedMoreInput", 0},
        // Period behaviour: cut off right after a backslash, the literal is a
        // plain String whose escapes stay unprocessed.
        {"backslash last, final", "'a\\tb\\", kFinal, "String(a\\tb\\) NeedMoreInput", 6},
    });
}

TEST(LexerTest, Comments)
{
    checkRows({
        {"block comment", "/**/y", kFinal, "Skipped Identifier(y) NeedMoreInput", 5},
        {"slash star slash does not close itself", "/*/ x */y", kFinal, "Skipped Identifier(y) NeedMoreInput", 9},
        {"block comment spans lines", "a/* 1\n2 */b", kFinal,
         "Identifier(a) Skipped Identifier(b) NeedMoreInput", 11},
        {"unterminated block", "/* abc *", kMore, "NeedMoreInput", 0},
        {"unterminated block, final", "/* abc *", kFinal, "Skipped NeedMoreInput", 8},
        {"line comment stops before the line end", "// c\nx", kFinal, "Skipped Identifier(x) NeedMoreInput", 6},
        {"line comment ends at carriage return", "a // c\r\nb", kFinal,
         "Identifier(a) Skipped Identifier(b) NeedMoreInput", 9},
        {"line comment at the very end", "x // trailing", kMore, "Identifier(x) NeedMoreInput", 2},
        {"line comment at the very end, final", "x // trailing", kFinal, "Identifier(x) Skipped NeedMoreInput", 13},
        {"html comment opener", "<!-- hide\nx", kFinal, "Skipped Identifier(x) NeedMoreInput", 11},
        {"html comment opener at the end", "<!--", kMore, "NeedMoreInput", 0},
        {"html comment opener at the end, final", "<!--", kFinal, "Skipped NeedMoreInput", 4},
        {"html comment of the usual hiding form", "<!--\nf()\n// -->\n", kFinal,
         "Skipped Identifier(f) LeftParen RightParen Skipped NeedMoreInput", 16},
        {"comment then division", "a /**/ / b", kFinal,
         "Identifier(a) Skipped Divide Identifier(b) NeedMoreInput", 10},
    });
}

TEST(LexerTest, KeywordsAreExactAndCaseSensitive)
{
    checkRows({
        {"every keyword",
         "if in var for new else with null true void this break while false return typeof continue function",
         kFinal,
         "If In Var For New Else With Null True Void This Break While False Return Typeof Continue Function "
         "NeedMoreInput",
         97},
        {"near keywords are identifiers", "If For THIS iff functions thiss", kFinal,
         "Identifier(If) Identifier(For) Identifier(THIS) Identifier(iff) Identifier(functions) "
         "Identifier(thiss) NeedMoreInput",
         31},
        {"later keywords are identifiers", "do delete switch undefined", kFinal,
         "Identifier(do) Identifier(delete) Identifier(switch) Identifier(undefined) NeedMoreInput", 26},
        {"dollar, underscore and digits", "$x_1 _ $ a9", kFinal,
         "Identifier($x_1) Identifier(_) Identifier($) Identifier(a9) NeedMoreInput", 11},
    });
}

TEST(LexerTest, EmptyAndWhiteSpaceOnlyInputNeedMore)
{
    for (bool moreInput : {true, false}) {
        SCOPED_TRACE(moreInput ? "more input" : "final");
        EXPECT_EQ(scanAll("", moreInput).tokens, "NeedMoreInput");
        const ScanResult blank = scanAll(" \t\n\v\f\r ", moreInput);
        EXPECT_EQ(blank.tokens, "NeedMoreInput");
        EXPECT_EQ(blank.cursorOffset, 7u);
    }
}

TEST(LexerTest, BytesThatStartNoTokenAreBadCharacters)
{
    std::vector<int> bad = {'#', '@', '`', '\\', 0, 127};
    for (int c = 1; c < 32; ++c) {
        if (c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r')
            bad.push_back(c);
    }
    for (int c = 128; c < 256; ++c)
        bad.push_back(c);
    for (int c : bad) {
        SCOPED_TRACE(c);
        const std::string source = std::string("a ") + static_cast<char>(c) + "b";
        for (bool moreInput : {true, false}) {
            const ScanResult result = scanAll(source, moreInput);
            EXPECT_EQ(result.tokens, "Identifier(a) BadCharacter");
            EXPECT_EQ(result.cursorOffset, 2u); // at the offending byte
        }
    }
    // A high byte also ends an identifier rather than joining it.
    const ScanResult accented = scanAll("caf\xe9", kFinal);
    EXPECT_EQ(accented.tokens, "Identifier(caf) BadCharacter");
    EXPECT_EQ(accented.cursorOffset, 3u);
}

TEST(LexerTest, NullTextPointerIsAccepted)
{
    const char source[] = "name";
    const char* cursor = source;
    EXPECT_EQ(scanToken(&cursor, source + 4, false, nullptr), Identifier);
    EXPECT_EQ(cursor, source + 4);
}

namespace {

// A host feeding the lexer pieces: at each piece's end, whatever the lexer left
// unconsumed is kept and the next piece appended; every piece but the last is
// scanned with moreInput. Tokens are collected until the final NeedMoreInput
// or a BadCharacter.
std::string scanInPieces(const std::string& source, const std::vector<std::size_t>& splits)
{
    std::string tokens;
    std::string pending;
    std::size_t from = 0;
    for (std::size_t index = 0; index <= splits.size(); ++index) {
        const std::size_t to = index < splits.size() ? splits[index] : source.size();
        pending += source.substr(from, to - from);
        from = to;
        const bool moreInput = index < splits.size();
        const std::size_t size = pending.size();
        std::unique_ptr<char[]> buffer(new char[size]);
        std::memcpy(buffer.get(), pending.data(), size);
        const char* const end = buffer.get() + size;
        const char* cursor = buffer.get();
        while (true) {
            TokenText text;
            const TokenCode code = scanToken(&cursor, end, moreInput, &text);
            if (code == NeedMoreInput && moreInput)
                break;
            if (!tokens.empty())
                tokens += ' ';
            tokens += describeToken(code, text);
            if (code == NeedMoreInput || code == BadCharacter)
                return tokens;
        }
        pending.erase(0, static_cast<std::size_t>(cursor - buffer.get()));
    }
    return tokens;
}

const char* const kResumptionScripts[] = {
    "var x = 0x1F + 017 - 09 * .5 / 1.2e+3 % 1e5.5 - 0X1 + 1.2.3;",
    "if (a >>>= b >>= c >> d >>> e <<= f << g <= h < i >= j > k) { s = 'it\\'s' + \"q\\\"\"; }",
    "<!-- hide\nfunction f(a, b) { return a === b != c == d !== e; } // end\n-->",
    "/* block /*/ x */ while (i++ && j-- || !k) { x += y -= z *= w /= v %= u &= t |= s ^= r; }",
    "a ? b : c[~d]; typeof this.x; void new Date(); THIS.If = $x_1 + 12abc; x = y.5",
    "for (n in o) with (o) { if (!n) break; else continue } null true false 1e5e5 1e+-5",
    "x = 'unterminated \\n string",
    "x = 'backslash last\\",
    "x = 'quote last' + '",
    "y = 1 // trailing line comment",
    "z = 2 /* unterminated block *",
    "a <! b <!- c <",
    " \t\r\n ",
    "ab # cd",
    "0",
    "x >>>",
};

} // namespace

TEST(LexerTest, ScanningInPiecesEqualsScanningAtOnce)
{
    for (const char* script : kResumptionScripts) {
        SCOPED_TRACE(script);
        const std::string source = script;
        const std::string atOnce = scanInPieces(source, {});
        for (std::size_t split = 0; split <= source.size(); ++split) {
            SCOPED_TRACE(split);
            EXPECT_EQ(scanInPieces(source, {split}), atOnce);
        }
        std::vector<std::size_t> everyByte;
        for (std::size_t split = 1; split < source.size(); ++split)
            everyByte.push_back(split);
        EXPECT_EQ(scanInPieces(source, everyByte), atOnce) << "fed one byte at a time";
    }
}

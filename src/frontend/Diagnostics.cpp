// Syntax and run-time error reports, and printNode, the iterative expression printer.
#include "frontend/Diagnostics.h"

#include "api/Engine.h"
#include "frontend/TokenCode.h"

#include <cstring>

namespace zeljs::frontend {

namespace {

// How far a syntax excerpt reaches back from the cursor.
constexpr std::size_t kExcerptLookBack = 20;

// A node reached with this much budget or less prints nothing.
constexpr std::size_t kMinimumNodeBudget = 20;

// Room an infix operator needs before it is written (the longest, >>>=, has 4 bytes).
constexpr std::size_t kOperatorRoom = 4;

// The print column of TokenCodeList.h.
enum class PrintForm { Text, Quoted, Infix, Prefix, Keyword, Postfix, Word, Own, Silent };

constexpr PrintForm printForm(int kind)
{
    switch (kind) {
#define ZELJS_CODE(enumerator, code, level, operands, handler, result, parse, print, text) \
    case enumerator:                                                                     \
        return PrintForm::print;
#include "frontend/TokenCodeList.h"
#undef ZELJS_CODE
    default:
        return PrintForm::Silent;
    }
}

// The text column: an operator as the lexer reads it, a keyword, or the
// keyword prefix of the kinds printed as "keyword operand".
constexpr const char* printText(int kind)
{
    switch (kind) {
#define ZELJS_CODE(enumerator, code, level, operands, handler, result, parse, print, text) \
    case enumerator:                                                                     \
        return text;
#include "frontend/TokenCodeList.h"
#undef ZELJS_CODE
    default:
        return "";
    }
}

constexpr std::size_t textLength(const char* text)
{
    std::size_t n = 0;
    while (text[n])
        ++n;
    return n;
}

// Every infix operator fits in the room kept for it, and every prefix is one
// of the short fragments open writes without a check.
constexpr bool printTextsFit()
{
    for (const int16_t kind : detail::kCodes) {
        const PrintForm form = printForm(kind);
        if (form == PrintForm::Infix && textLength(printText(kind)) > kOperatorRoom)
            return false;
        if (form == PrintForm::Prefix && textLength(printText(kind)) > 8)
            return false;
    }
    return true;
}
static_assert(printTextsFit(), "an operator text outgrows the room printNode keeps for it");

// printNode as a walk over parent and sibling links. Each node is printed by a
// fixed template of fragments and children; open writes what comes before the
// node's first printed child, resume what follows a finished child. Every budget
// decision depends only on the bytes written so far, because a child's budget is
// always what remains of the whole buffer, so the walk needs no stack of its own.
class Printer {
public:
    Printer(char* buffer, std::size_t budget)
        : m_buffer(buffer)
        , m_budget(budget)
    {
    }

    std::size_t written() const { return m_written; }
    std::size_t remaining() const { return m_budget - m_written; }

    // Writes the node's opening; answers the first child to print, or null when
    // the node is finished.
    const SyntaxNode* open(const SyntaxNode* node);
    // The child of node just finished; answers the next child to print, or null
    // when the node is finished.
    const SyntaxNode* resume(const SyntaxNode* node, const SyntaxNode* child);

private:
    // open and resume for the kinds printed by a template of their own.
    const SyntaxNode* openOwn(const SyntaxNode* node, const SyntaxNode* first);
    const SyntaxNode* resumeOwn(const SyntaxNode* node, const SyntaxNode* child, const SyntaxNode* following,
                                bool afterFirst);

    // n bytes fit when they leave room for the terminating NUL.
    bool fits(std::size_t n) const { return n < remaining(); }

    void write(const char* text, std::size_t n)
    {
        std::memcpy(m_buffer + m_written, text, n);
        m_written += n;
    }

    void writeIfFits(const char* text)
    {
        const std::size_t n = std::strlen(text);
        if (fits(n))
            write(text, n);
    }

    char* m_buffer;
    std::size_t m_budget;
    std::size_t m_written = 0;
};

const SyntaxNode* Printer::open(const SyntaxNode* node)
{
    if (remaining() <= kMinimumNodeBudget)
        return nullptr;
    const int kind = node->kind();
    const SyntaxNode* first = node->firstChildNode();
    // The fragments written without a check (write) are at most 8 bytes, and
    // more than 20 remain.
    switch (printForm(kind)) {
    case PrintForm::Text:
        if (node->text()) {
            const std::size_t length = std::strlen(node->text());
            if (fits(length))
                write(node->text(), length);
        }
        return nullptr;
    case PrintForm::Quoted:
        if (node->text()) {
            const std::size_t length = std::strlen(node->text());
            if (fits(length + 2)) {
                write("\"", 1);
                write(node->text(), length);
                write("\"", 1);
            }
        }
        return nullptr;
    case PrintForm::Infix:
    case PrintForm::Postfix:
        // Without operands, the operator alone.
        return first ? first : resume(node, nullptr);
    case PrintForm::Word:
        writeIfFits(printText(kind));
        return nullptr;
    case PrintForm::Prefix:
        write(printText(kind), std::strlen(printText(kind)));
        return first;
    case PrintForm::Keyword:
        if (first)
            writeIfFits(printText(kind));
        else if (kind == Void)
            write("void", 4);
        return first;
    case PrintForm::Own:
        return openOwn(node, first);
    case PrintForm::Silent:
        return nullptr;
    }
    return nullptr;
}

const SyntaxNode* Printer::openOwn(const SyntaxNode* node, const SyntaxNode* first)
{
    const int kind = node->kind();
    switch (kind) {
    case List:
        return first;
    case LeftParen:
        // A group the text left open: the parenthesis and what it holds.
        write("(", 1);
        return first;
    case Function:
        // A declaration is named by its name; its body is not printed.
        write("function", 8);
        if (first && first->kind() == Identifier && first->text() && *first->text()) {
            writeIfFits(" ");
            return first;
        }
        return nullptr;
    case Block:
        if (first)
            write("{", 1);
        return first;
    case Conditional: {
        const SyntaxNode* second = first ? first->nextSiblingNode() : nullptr;
        const SyntaxNode* third = second ? second->nextSiblingNode() : nullptr;
        if (!third || third->nextSiblingNode())
            return nullptr;
        write("(", 1);
        return first;
    }
    case If:
    case While:
        if (!first || !first->nextSiblingNode())
            return nullptr;
        writeIfFits(kind == If ? "if (" : "while (");
        return first;
    case Call:
        return first;
    default:
        return nullptr;
    }
}

const SyntaxNode* Printer::resume(const SyntaxNode* node, const SyntaxNode* child)
{
    const int kind = node->kind();
    const SyntaxNode* following = child ? child->nextSiblingNode() : nullptr;
    const bool afterFirst = !child || !child->previousSiblingNode();

    switch (printForm(kind)) {
    case PrintForm::Infix:
        // child null: a childless operator, printed as its operator alone.
        if (afterFirst) {
            if (fits(kOperatorRoom))
                writeIfFits(printText(kind));
            if (following)
                return following;
        }
        if (kind == Index)
            writeIfFits("]");
        return nullptr;
    case PrintForm::Postfix:
        writeIfFits(printText(kind));
        return nullptr;
    case PrintForm::Keyword:
        if (kind == Typeof)
            writeIfFits(")");
        return nullptr;
    case PrintForm::Own:
        return resumeOwn(node, child, following, afterFirst);
    default:
        return nullptr;
    }
}

const SyntaxNode* Printer::resumeOwn(const SyntaxNode* node, const SyntaxNode* child, const SyntaxNode* following,
                                     bool afterFirst)
{
    const int kind = node->kind();
    switch (kind) {
    case List:
    case LeftParen:
        if (!following)
            return nullptr;
        writeIfFits(",");
        return following;
    case Function:
        return nullptr;
    case Block:
        if (!following) {
            writeIfFits("}");
            return nullptr;
        }
        writeIfFits(";");
        return following;
    case Conditional:
        if (!following)
            return nullptr;
        writeIfFits(afterFirst ? ") ? " : " : ");
        return following;
    case If:
    case While:
        // The condition, then the body, then a third child (an If's Else, which
        // prints nothing) if there is one.
        if (afterFirst) {
            writeIfFits(") ");
            return following;
        }
        return child->previousSiblingNode() == node->firstChildNode() ? following : nullptr;
    case Call:
        if (afterFirst) {
            writeIfFits("(");
            if (following)
                return following;
        }
        writeIfFits(")");
        return nullptr;
    default:
        return nullptr;
    }
}

} // namespace

std::size_t printNode(const SyntaxNode* node, char* buffer, std::size_t budget)
{
    if (budget == 0)
        return 0;
    Printer printer(buffer, budget);
    if (node) {
        const SyntaxNode* at = node;
        const SyntaxNode* next = printer.open(at);
        while (true) {
            if (next) {
                at = next;
                next = printer.open(at);
                continue;
            }
            // With one byte left only the terminator fits: nothing more can be written.
            if (at == node || printer.remaining() <= 1)
                break;
            const SyntaxNode* parent = at->parentNode();
            next = printer.resume(parent, at);
            at = parent;
        }
    }
    buffer[printer.written()] = '\0';
    return printer.written();
}

int reportSyntaxError(const char* start, const char* cursor, const char* end)
{
    // Step back from the cursor to the start of the excerpt. The byte at the
    // cursor is examined first; the end position holds no byte and never is.
    const char* from = cursor;
    for (std::size_t steps = 0;; ++steps) {
        if (from != end && *from == '\n')
            break;
        if (steps == kExcerptLookBack || from == start)
            break;
        --from;
    }

    char message[kReportBufferSize];
    std::size_t length = static_cast<std::size_t>(end - from);
    if (length > sizeof message - 1)
        length = sizeof message - 1;
    if (length)
        std::memcpy(message, from, length);
    message[length] = '\0';

    if (JS_ReportErrorCallback report = engine().callbacks.reportError)
        report(0, kSyntaxErrorCode, message);
    return kSyntaxErrorCode;
}

int reportRuntimeError(JS_Handle globalHandle, const SyntaxNode* node)
{
    // A node that prints nothing (an empty list or block, an else-part) is
    // reported by the nearest enclosing construct that does, so that the host
    // never receives an empty expression when there is anything to show.
    char message[kReportBufferSize];
    for (const SyntaxNode* at = node; at; at = at->parentNode()) {
        if (printNode(at, message, sizeof message) != 0)
            break;
    }
    if (!node)
        message[0] = '\0';
    if (JS_ReportErrorCallback report = engine().callbacks.reportError)
        report(globalHandle, kRuntimeErrorCode, message);
    return kRuntimeErrorCode;
}

} // namespace zeljs::frontend

// The S-expression tree printer of the parser and diagnostics tests.
#include "support/TreeDump.h"

#include "frontend/OperatorLevel.h"

#include <cstdio>

namespace zeljs::testing {

using namespace frontend;

namespace {

// Kinds printed without parentheses when they have no children: the operands
// (names and literals) and the statement leaves.
bool isLeafKind(int kind)
{
    if (operatorLevel(kind) == kLeafLevel)
        return true;
    switch (kind) {
    case Empty:
    case Break:
    case Continue:
    case NativeBody:
        return true;
    default:
        return false;
    }
}

void appendQuoted(std::string& out, const char* text)
{
    out += '"';
    for (const char* p = text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c >= 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

void appendHead(std::string& out, const SyntaxNode* node)
{
    const int kind = node->kind();
    if ((kind == Identifier || isNumberKind(kind)) && node->text()) {
        out += node->text();
    } else if (kind == String && node->text()) {
        out += "String(";
        appendQuoted(out, node->text());
        out += ')';
    } else {
        out += kindName(kind);
    }
}

} // namespace

// The enumerator of the code's row in TokenCodeList.h, or the number.
std::string kindName(int kind)
{
    switch (kind) {
#define ZELJS_CODE(enumerator, code, level, operands, handler, result, parse, print, text) \
    case enumerator:                                                                     \
        return #enumerator;
#include "frontend/TokenCodeList.h"
#undef ZELJS_CODE
    default:
        return std::to_string(kind);
    }
}

std::string tokenName(int code) { return code == Comma ? "Comma" : kindName(code); }

std::string dumpTree(const SyntaxNode* top)
{
    if (!top)
        return "null";
    std::string out;
    const SyntaxNode* node = top;
    while (true) {
        appendHead(out, node);
        if (const SyntaxNode* child = node->firstChildNode()) {
            out += '(';
            node = child;
            continue;
        }
        if (!isLeafKind(node->kind()))
            out += "()";
        // The node is finished: close every parent it is the last child of.
        while (node != top && !node->nextSiblingNode()) {
            node = node->parentNode();
            out += ')';
        }
        if (node == top)
            return out;
        out += ',';
        node = node->nextSiblingNode();
    }
}

} // namespace zeljs::testing

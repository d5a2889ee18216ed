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

std::string kindName(int kind)
{
    switch (kind) {
    case DoubleQuote: return "DoubleQuote";
    case SingleQuote: return "SingleQuote";
    case LeftParen: return "LeftParen";
    case RightParen: return "RightParen";
    case List: return "List";
    case Member: return "Member";
    case Colon: return "Colon";
    case Semicolon: return "Semicolon";
    case Question: return "Question";
    case LeftBracket: return "LeftBracket";
    case RightBracket: return "RightBracket";
    case LeftBrace: return "LeftBrace";
    case RightBrace: return "RightBrace";
    case BitNot: return "BitNot";
    case PostIncrement: return "PostIncrement";
    case Subtract: return "Subtract";
    case PostDecrement: return "PostDecrement";
    case Index: return "Index";
    case Plus: return "Plus";
    case PreIncrement: return "PreIncrement";
    case PlusAssign: return "PlusAssign";
    case Negate: return "Negate";
    case PreDecrement: return "PreDecrement";
    case MinusAssign: return "MinusAssign";
    case Divide: return "Divide";
    case DivideAssign: return "DivideAssign";
    case Multiply: return "Multiply";
    case MultiplyAssign: return "MultiplyAssign";
    case Modulo: return "Modulo";
    case ModuloAssign: return "ModuloAssign";
    case BitAnd: return "BitAnd";
    case LogicalAnd: return "LogicalAnd";
    case BitAndAssign: return "BitAndAssign";
    case BitOr: return "BitOr";
    case LogicalOr: return "LogicalOr";
    case BitOrAssign: return "BitOrAssign";
    case BitXor: return "BitXor";
    case BitXorAssign: return "BitXorAssign";
    case Not: return "Not";
    case NotEqual: return "NotEqual";
    case Assign: return "Assign";
    case Equal: return "Equal";
    case Less: return "Less";
    case LessEqual: return "LessEqual";
    case ShiftLeft: return "ShiftLeft";
    case ShiftLeftAssign: return "ShiftLeftAssign";
    case Greater: return "Greater";
    case GreaterEqual: return "GreaterEqual";
    case ShiftRight: return "ShiftRight";
    case ShiftRightAssign: return "ShiftRightAssign";
    case UnsignedShiftRight: return "UnsignedShiftRight";
    case UnsignedShiftRightAssign: return "UnsignedShiftRightAssign";
    case Conditional: return "Conditional";
    case Typeof: return "Typeof";
    case New: return "New";
    case Void: return "Void";
    case Break: return "Break";
    case Continue: return "Continue";
    case For: return "For";
    case In: return "In";
    case Function: return "Function";
    case If: return "If";
    case Else: return "Else";
    case Return: return "Return";
    case Var: return "Var";
    case While: return "While";
    case With: return "With";
    case ForIn: return "ForIn";
    case Skipped: return "Skipped";
    case Call: return "Call";
    case Block: return "Block";
    case Empty: return "Empty";
    case NativeBody: return "NativeBody";
    case NeedMoreInput: return "NeedMoreInput";
    case Identifier: return "Identifier";
    case Root: return "Root";
    case Null: return "Null";
    case False: return "False";
    case True: return "True";
    case This: return "This";
    case DecimalNumber: return "DecimalNumber";
    case OctalNumber: return "OctalNumber";
    case HexNumber: return "HexNumber";
    case FloatNumber: return "FloatNumber";
    case String: return "String";
    case EscapedString: return "EscapedString";
    case BadCharacter: return "BadCharacter";
    default: return std::to_string(kind);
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

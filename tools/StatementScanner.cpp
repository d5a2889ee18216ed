// StatementScanner.cpp: bracket, string, comment and statement-head tracking over typed lines.
#include "StatementScanner.h"

#include <cstddef>
#include <cstring>

namespace zeljs::tool {

namespace {

bool isWordByte(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

bool isOperatorByte(char c)
{
    return c != 0 && std::strchr("+-*/%=&|^!~<>?:,.", c) != nullptr;
}

bool isSpaceByte(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

} // namespace

void StatementScanner::noteWord(const std::string& word)
{
    m_trailingOperator = false;
    m_awaitingBody = false;
    if (word == "if" || word == "while" || word == "for" || word == "with") {
        if (m_headDepth < 0)
            m_headPending = true;
        return;
    }
    if (word == "function") {
        if (m_headDepth < 0)
            m_afterFunction = true;
        return;
    }
    m_headPending = false;
    if (word == "else") {
        m_awaitingBody = true;
    } else if (word == "var" || word == "new" || word == "typeof" || word == "delete" || word == "void" ||
               word == "in") {
        m_trailingOperator = true; // each needs something after it
    }
    // Any other word after "function" is the function's name: the parameter
    // list is still to come, so m_afterFunction stays.
}

void StatementScanner::noteSymbol(char symbol, bool closesHead)
{
    m_trailingOperator = false;
    m_awaitingBody = closesHead;
    if (symbol != '(') {
        m_headPending = false;
        m_afterFunction = false;
    }
}

void StatementScanner::feedLine(const std::string& line)
{
    const std::size_t size = line.size();
    std::size_t i = 0;
    while (i < size) {
        const char c = line[i];
        if (m_state == State::BlockComment) {
            if (c == '*' && i + 1 < size && line[i + 1] == '/') {
                m_state = State::Code;
                i += 2;
            } else {
                ++i;
            }
            continue;
        }
        if (m_state == State::String) {
            if (c == '\\')
                i += 2; // the escaped byte, or the line end the literal runs on past
            else {
                if (c == m_quote)
                    m_state = State::Code;
                ++i;
            }
            continue;
        }

        if (isSpaceByte(c)) {
            ++i;
            continue;
        }
        if (c == '/' && i + 1 < size && line[i + 1] == '/')
            return; // a line comment runs to the line end
        if (line.compare(i, 4, "<!--") == 0)
            return; // so does the HTML comment opener
        if (c == '/' && i + 1 < size && line[i + 1] == '*') {
            m_state = State::BlockComment;
            i += 2;
            continue;
        }
        if (c == '"' || c == '\'') {
            noteSymbol(c, false);
            m_state = State::String;
            m_quote = c;
            ++i;
            continue;
        }
        if (isWordByte(static_cast<unsigned char>(c))) {
            std::size_t wordEnd = i;
            while (wordEnd < size && isWordByte(static_cast<unsigned char>(line[wordEnd])))
                ++wordEnd;
            noteWord(line.substr(i, wordEnd - i));
            i = wordEnd;
            continue;
        }
        if (isOperatorByte(c)) {
            std::size_t runEnd = i;
            while (runEnd < size && isOperatorByte(line[runEnd]) &&
                   !(line[runEnd] == '/' && runEnd + 1 < size && (line[runEnd + 1] == '/' || line[runEnd + 1] == '*')))
                ++runEnd;
            const std::string run = line.substr(i, runEnd - i);
            noteSymbol(c, false);
            // A postfix increment or decrement ends an expression; every
            // other operator, the comma and the member dot need more.
            m_trailingOperator = !(run == "++" || run == "--");
            i = runEnd;
            continue;
        }

        switch (c) {
        case '(':
            if ((m_headPending || m_afterFunction) && m_headDepth < 0)
                m_headDepth = m_depth;
            m_headPending = false;
            m_afterFunction = false;
            ++m_depth;
            noteSymbol(c, false);
            break;
        case '[':
        case '{':
            ++m_depth;
            noteSymbol(c, false);
            break;
        case ')':
        case ']':
        case '}': {
            --m_depth;
            const bool closesHead = c == ')' && m_depth == m_headDepth;
            if (closesHead || m_depth < m_headDepth)
                m_headDepth = -1;
            noteSymbol(c, closesHead);
            break;
        }
        default:
            noteSymbol(c, false); // ';' and any byte the language has no use for
            break;
        }
        ++i;
    }
}

bool StatementScanner::complete() const
{
    if (m_state != State::Code)
        return false;
    if (m_depth < 0)
        return true; // unbalanced: let the engine report it
    return m_depth == 0 && !m_trailingOperator && !m_awaitingBody && !m_headPending && !m_afterFunction;
}

} // namespace zeljs::tool

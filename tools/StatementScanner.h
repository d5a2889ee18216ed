// StatementScanner.h: tells the prompt whether the lines typed so far end a statement.
//
// The engine's loader accepts unfinished text (an open brace at the end of the
// input still loads), so the prompt decides on its own when to stop asking for
// more lines. The scanner follows the text line by line, with just enough of
// the language's lexical rules to know that a statement cannot end yet: an open
// bracket, string or block comment, an operator or comma at the end, or a
// statement head (`if (...)`, `while (...)`, `for (...)`, `with (...)`,
// `function f(...)`, `else`) still waiting for its body. Anything else is
// complete, and the engine has the last word on whether it is valid.
#pragma once

#include <string>

namespace zeljs::tool {

class StatementScanner {
public:
    // Follows one more line of text (without its line end).
    void feedLine(const std::string& line);

    // True when the text fed since the last reset may end here.
    [[nodiscard]] bool complete() const;

    void reset() { *this = StatementScanner{}; }

private:
    enum class State { Code, BlockComment, String };

    void noteWord(const std::string& word);
    void noteSymbol(char symbol, bool closesHead);

    State m_state = State::Code;
    char m_quote = 0;
    int m_depth = 0;        // open ( [ { not yet closed; below 0 means unbalanced
    int m_headDepth = -1;   // depth of the parenthesis that holds a statement head's condition
    bool m_headPending = false; // a head keyword was seen; its "(" comes next
    bool m_awaitingBody = false; // the last thing seen was a head, or else
    bool m_afterFunction = false; // "function" seen, its "(" not yet
    bool m_trailingOperator = false; // the last token was an operator that needs an operand
};

} // namespace zeljs::tool

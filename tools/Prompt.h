// Prompt.h: the interactive prompt of `zeljs`: read a statement, run it, print its value.
#pragma once

#include <cstdint>
#include <iosfwd>

namespace zeljs::tool {

enum class LineEditing {
    Terminal, // prompts, line editing and history on the terminal (where built with editline)
    Plain,    // lines read from standard input as they come, no prompts: for pipes and tests
};

// Reads lines until the end of input and feeds them to the engine with
// moreInput set until they end a statement; then runs the statement against a
// window kept for the whole session (so variables and functions persist) and
// prints its value on `out`, errors on `diagnostics`. Answers 0.
int runPrompt(LineEditing editing, std::int64_t maxSteps, std::ostream& out, std::ostream& diagnostics);

// True when this build has line editing.
bool promptHasLineEditing();

} // namespace zeljs::tool

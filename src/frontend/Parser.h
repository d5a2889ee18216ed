// The parser: grows a compiled script's syntax tree one token at a time.
#pragma once

#include "frontend/CompiledScript.h"
#include "frontend/SyntaxNode.h"

#include <cstddef>

namespace zeljs::frontend {

// Consumes tokens from *cursor up to end into the script's tree, advancing
// *cursor, with no recursion and no lookahead. All parse state lives in the
// script, so a text may arrive in pieces: each call continues the tree where the
// previous one stopped.
// Answers:
// - Complete (1111): the input ended and moreInput is clear. An unfinished tree
//   (an unclosed brace, a missing operand) is not an error here.
// - NeedMoreInput (700): the input ended and moreInput is set; *cursor rests on
//   the first byte not consumed (the start of a token that may continue), and the
//   next call must start there with the same text continued.
// - 1000: a syntax error, reported once through callback 6 (handle 0, an excerpt
//   of the text), or a failed allocation (a node, its text, or callback 5
//   answering null), which ends loading quietly with no report and no leak.
//   The tree keeps what was built; a script whose load failed stays failed, and
//   later calls answer 1000 at once, consuming and reporting nothing.
// After var, function and new the next token must be a name, and after a
// function's name "(": a comment there, or the end of the whole text, is a syntax
// error, while the end of a piece carries the expectation over to the next call.
[[nodiscard]] int loadSource(CompiledScript* script, const char** cursor, const char* end, bool moreInput);

// A node for the script: in the script's node storage (with a copy of the
// text) when the script has no arena, otherwise (makeArenaNode) in one block
// from callback 5 of exactly the node record's size, plus length + 1 for a
// non-empty text stored right behind the node. A null text gives a node
// without text; a non-null one of length 0 an empty text. Null when memory
// runs out or callback 5 is absent or answers null.
[[nodiscard]] SyntaxNode* makeArenaNode(CompiledScript* script, int kind, const char* text, std::size_t length);
[[nodiscard]] inline SyntaxNode* makeNode(CompiledScript* script, int kind, const char* text, std::size_t length)
{
    if (script->arena == 0)
        return script->nodes.makeNode(kind, text, length);
    return makeArenaNode(script, kind, text, length);
}

// Gives back a node makeNode made for the script that is in no tree and has
// no children (its record may serve the next node); the node must not be used
// afterwards.
void discardNode(CompiledScript* script, SyntaxNode* node);

// Makes a text-free node of that kind, appends it to the script's current node
// (the Root when there is none) and makes it current. Used to open the body Block
// of a function built from text. Null (and nothing changed) when memory runs out
// or the arena tree was released.
[[nodiscard]] SyntaxNode* appendStatementNode(CompiledScript* script, int kind);

} // namespace zeljs::frontend

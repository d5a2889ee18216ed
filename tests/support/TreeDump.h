// A test printer of syntax trees: kinds and texts as one S-expression.
#pragma once

#include "frontend/SyntaxNode.h"

#include <string>

namespace zeljs::testing {

// The name of a node kind as the tree dumps write it ("Plus", "List", "Root");
// a code without a name is written as its number.
std::string kindName(int kind);

// The name of a code the lexer answers: as kindName, but 44 is "Comma" (the
// tree's "List").
std::string tokenName(int code);

// The subtree as Kind(child,child,...): identifiers and numbers as their text,
// strings as String("text") with quotes, backslashes and control bytes escaped,
// and the other leaf kinds (Empty, Null, This, Break ...) by name alone, so
// Function(f,Empty,Block()) is a function without parameters and body. Walks
// parent and sibling links, so any depth dumps with constant stack.
std::string dumpTree(const frontend::SyntaxNode* node);

} // namespace zeljs::testing

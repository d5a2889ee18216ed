// Error reports to the host (callback 6) and the expression printer behind them.
#pragma once

#include "frontend/SyntaxNode.h"
#include "zeljs32.h"

#include <cstddef>

namespace zeljs::frontend {

constexpr int kSyntaxErrorCode = 1000;
constexpr int kRuntimeErrorCode = 1001;

// Every report message fits in this many bytes, its terminator included.
constexpr std::size_t kReportBufferSize = 1024;

// Reports a syntax error with an excerpt of the text: from up to 20 bytes before
// the cursor (from the nearest line feed within them, never before start; the
// byte at the cursor itself counts unless the cursor is at end) to the end of the
// text, cut to 1023 bytes. Calls callback 6 with handle 0 and code 1000 when the
// host registered one. Returns 1000. Reads only bytes in [start, end).
int reportSyntaxError(const char* start, const char* cursor, const char* end);

// Reports a run-time error: the failing node printed by printNode into 1024
// bytes (empty for a null node), through callback 6 with the global object's
// handle and code 1001 when the host registered one. Returns 1001.
int reportRuntimeError(JS_Handle globalHandle, const SyntaxNode* node);

// Regenerates the source of an expression or simple statement from the tree,
// without spaces except in the fixed fragments ("typeof(", ") ? ", "if (" ...).
// Writes at most budget - 1 bytes and a terminating NUL (nothing at all with a
// budget of 0) and returns the bytes written without the NUL. A node reached
// with 20 bytes of budget or less prints nothing, so with such a budget the
// result is the empty text; output that does not fit is left out at a node or
// fragment boundary. Works with constant machine stack on trees of any depth.
std::size_t printNode(const SyntaxNode* node, char* buffer, std::size_t budget);

} // namespace zeljs::frontend

// Calls are evaluated here: Call, New, the native-body marker and argument lists.
#include "interp/Handlers.h"

namespace zeljs::interp {

// call -> expr "(" list ")"
// Calls arrive with function calls proper; until then a call is a run-time
// error on its node.
int evaluateCall(Evaluator& evaluator) { return evaluator.failHere(); }

// new -> "new" (name | call)
int evaluateNew(Evaluator& evaluator) { return evaluator.failHere(); }

// The body of a native function.
int evaluateNativeBody(Evaluator& evaluator) { return evaluator.failHere(); }

// The argument list of a call.
int evaluateArgumentList(Evaluator& evaluator) { return evaluator.failHere(); }

} // namespace zeljs::interp

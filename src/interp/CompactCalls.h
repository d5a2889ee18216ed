// The compact runner: whole calls of simple script functions carried out without frames.
#pragma once

#include "interp/EvalFrame.h"
#include "interp/Evaluator.h"
#include "objects/FunctionObject.h"

namespace zeljs::frontend {
class SyntaxNode;
}

namespace zeljs::interp {

// Whether the body of function holds only what the compact runner carries out
// itself: blocks, if and else, return, empty statements, names, literals
// other than `this`, the binary operators that compute a value, ! and unary
// minus, and calls of bare names with their argument lists. Decided at the
// first call and kept in the function (the runner still checks every node it
// meets, so the answer only says whether starting it is worth while).
[[nodiscard]] bool decideCompactRun(objects::FunctionObject* function);
[[nodiscard]] inline bool runsCompactly(objects::FunctionObject* function)
{
    const uint8_t hint = function->compactRunHint();
    return hint == objects::FunctionObject::kCompactRunYes || (hint == 0 && decideCompactRun(function));
}

// Whether the call whose frame is current, entering script function
// (not constructing, its arguments taken, its receiver and home set as the
// call's entry sets them), may run in the compact runner: fast paths on, the
// body's push does not suspend the run, and the body would start with no
// receiver, no locals and no with object.
[[nodiscard]] inline bool startsCompactCall(Evaluator& evaluator, const EvalFrame& call,
                                            objects::FunctionObject* function)
{
    return function->compactRunHint() != objects::FunctionObject::kCompactRunNo && !call.thisObject() &&
           !call.locals() && !call.withObject() && function->nativeId() == 0 && evaluator.nextPushInPlace() &&
           runsCompactly(function);
}

// Fast path: the body of function, called from the current frame (a call
// frame as startsCompactCall describes it), run on an array of light records,
// one for each frame the frame machine would push, every push charged as it
// would be made; calls of such functions inside it run the same way. Wherever
// the frame machine must go on (a push that suspends the run, a failure, a
// callee or a node the runner does not take, the end of its records) every
// record becomes the frame the frame machine would hold at that point, and
// the frame machine goes on from there. Answers as the call's handler does.
[[nodiscard]] int runCompactCall(Evaluator& evaluator, objects::FunctionObject* function,
                                 const frontend::SyntaxNode* body);

} // namespace zeljs::interp

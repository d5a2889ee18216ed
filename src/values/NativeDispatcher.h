// The native dispatcher: what one call of a built-in function is given, and the switch that carries it out.
#pragma once

#include "values/NativeIds.h"

#include <cstdint>

namespace zeljs::frontend {
class CompiledScript;
}

namespace zeljs::objects {
class FunctionObject;
class ObjectValue;
} // namespace zeljs::objects

namespace zeljs::values {

class ScriptValue;

// One call of a native function, as the evaluator fills it from the frame of
// the native body. The dispatcher reads nothing else of the run: no frame, no
// context. Every pointer is borrowed for the length of the call.
struct NativeCall {
    // The shared native function called; its nativeId selects the function.
    objects::FunctionObject* callee = nullptr;
    // The receiver: the object the function was called on (a string, number or
    // boolean arrives wrapped in a String object), the object under
    // construction, or null.
    ScriptValue* thisObject = nullptr;
    // The call's argument list: its records hold the argument values in order.
    // Null for a call without arguments, and when argumentValues holds them.
    objects::ObjectValue* arguments = nullptr;
    // The argument values themselves, in order, when the evaluator hands them
    // over without a list: only to a native that reads them by position
    // (NativeDispatcher::readsArgumentsByPosition), never to one that keeps or
    // passes on the list.
    ScriptValue* const* argumentValues = nullptr;
    int32_t argumentValueCount = 0;
    // The context's global object (a window in the browser), or null.
    objects::ObjectValue* globalObject = nullptr;
    // Out: code compiled during the call that the evaluator must run next, in
    // the caller's scope (only eval fills it). The dispatcher clears it on
    // entry; a script left here has count 0 and the evaluator takes it.
    frontend::CompiledScript* script = nullptr;

    // Argument position (1-based): the value of the position-th record (or
    // argument value), or null when there are fewer or none.
    [[nodiscard]] ScriptValue* argument(int32_t position) const;
};

// Carries out one native call. A result is a new value (count 0), one of the
// engine's shared values, or a value passed through from the host or from the
// arguments; null means the call has no value. Native functions never report
// errors: misuse (a wrong receiver, a missing argument, memory running out)
// gives null.
class NativeDispatcher {
public:
    [[nodiscard]] static ScriptValue* dispatch(NativeCall& call);
    // Whether the native of this id reads its arguments only through
    // NativeCall::argument, so that it may be given argumentValues instead of
    // a list: the functions of the string, Math, date and global libraries
    // other than eval (whose call goes on in frames). The host's functions and
    // the constructors get the list.
    [[nodiscard]] static bool readsArgumentsByPosition(int32_t id);
};

} // namespace zeljs::values

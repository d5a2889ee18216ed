// The browser's methods: window, document, form, element, location and history functions, and Image.
#pragma once

#include "values/NativeDispatcher.h"

#include <cstdint>

namespace zeljs::values {
class ScriptValue;
}

namespace zeljs::objects {

class ObjectValue;

// Carries out the browser method nativeId (1000 to 1009, 1017 to 1022, 1084,
// 1085, 1089 to 1091, 1102, 1103, 1107 to 1109) for one call. The engine never
// looks at the arguments: the whole list goes to the host through callback 4
// (callback 3 for assign), and the host's answer is read as each method's row
// of the table says. Null for a receiver of the wrong class, a missing
// callback, an id that is not a browser method, or when memory runs out.
[[nodiscard]] values::ScriptValue* callHostFunction(int32_t nativeId, values::NativeCall& call);

// Image, called or constructed: callback 4 with the global window's handle as
// both handles, id 2027 and the call's arguments (null for none). The host's
// answer is the new image object, or null.
[[nodiscard]] values::ScriptValue* constructImage(ObjectValue* globalObject, ObjectValue* arguments);

} // namespace zeljs::objects

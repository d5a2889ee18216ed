// The shared read and write roads of every host class.
#include "objects/HostObject.h"

#include "api/Engine.h"
#include "objects/FunctionObject.h"
#include "objects/NativeFunctions.h"
#include "objects/WindowObject.h"
#include "values/BooleanValue.h"
#include "values/NullValue.h"
#include "values/NumberValue.h"
#include "values/PredefinedNames.h"
#include "values/StringValue.h"

namespace zeljs::objects {

using values::NameId;
using values::ScriptValue;

namespace {

constexpr int kAssign = 322;

// Classes whose objectValued handler properties receive a fresh event-handler
// function made from the assigned function.
bool receivesHandlerFunctions(int32_t classCode)
{
    switch (classCode) {
    case 11: case 12: case 15: case 16: case 17: case 18: case 19: case 20: case 21: case 27: case 28:
        return true;
    default:
        return false;
    }
}

bool isHandlerName(int nameId)
{
    switch (static_cast<NameId>(nameId)) {
    case NameId::Onblur: case NameId::Onchange: case NameId::Onclick: case NameId::Onfocus:
    case NameId::Onreset: case NameId::Onsubmit: case NameId::Onabort: case NameId::Onload:
    case NameId::Onunload: case NameId::Onmouseover: case NameId::Onmouseout:
        return true;
    default:
        return false;
    }
}

// The object handed to the host for an assigned handler: a fresh handler made
// from a function, or from the function an object wraps; nothing for anything else.
ScriptValue* handlerFor(ScriptValue* value)
{
    if (value->isFunction())
        return copyFunction(value->asFunction());
    if (value->isObject()) {
        ScriptValue* inner = static_cast<ObjectValue*>(value)->internalValue();
        if (inner && inner->isFunction())
            return copyFunction(inner->asFunction());
    }
    return nullptr;
}

} // namespace

bool HostObject::describeProperty(int nameId, PropertyDescription& description)
{
    description = PropertyDescription{};
    int32_t count = 0;
    const HostProperty* table = propertyTable(count);
    for (int32_t i = 0; i < count; ++i) {
        const HostProperty& row = table[i];
        if (static_cast<int>(row.id) != nameId)
            continue;
        description.writable = row.writable;
        switch (row.kind) {
        case HostPropertyKind::Host: break;
        case HostPropertyKind::Object: description.objectValued = true; break;
        case HostPropertyKind::Method: description.functionId = row.functionId; break;
        case HostPropertyKind::Ready: description.hasReadyValue = true; break;
        }
        return true;
    }
    return false;
}

ScriptValue* HostObject::readyValue(int) { return nullptr; }

ScriptValue* HostObject::getBuiltinProperty(int nameId)
{
    if (nameId < 0)
        return nullptr;
    PropertyDescription description;
    if (!describeProperty(nameId, description))
        return ObjectValue::getBuiltinProperty(nameId);
    if (description.hasReadyValue)
        return readyValue(nameId);
    if (description.functionId >= 0)
        return nativeFunction(description.functionId);
    const HostCallbacks& callbacks = engine().callbacks;
    if (description.objectValued) {
        if (!callbacks.getObjectProperty)
            return nullptr;
        return reinterpret_cast<ScriptValue*>(callbacks.getObjectProperty(m_hostHandle, nameId, classCode()));
    }
    if (!callbacks.getProperty)
        return nullptr;
    const char* text = nullptr;
    int integer = 0;
    int truth = 0;
    switch (callbacks.getProperty(m_hostHandle, nameId, classCode(), &text, &integer, &truth)) {
    case 0: return values::StringValue::create(text);
    case 1: return values::NumberValue::create(integer);
    case 2: return values::BooleanValue::create(truth != 0);
    default: return values::NullValue::create();
    }
}

ScriptValue* HostObject::putBuiltinProperty(int nameId, ScriptValue* value, int operatorCode)
{
    if (nameId < 0 || !value)
        return nullptr;
    PropertyDescription description;
    if (!describeProperty(nameId, description) || !description.writable)
        return nullptr;
    if (description.functionId >= 0) {
        // Methods cannot be replaced: the value becomes an own property that
        // reads never reach, since the built-in answers first.
        return ObjectValue::putProperty(values::predefinedNameText(static_cast<NameId>(nameId)), value, operatorCode,
                                        operatorCode == kAssign);
    }
    return hostPut(nameId, value, operatorCode, description.objectValued);
}

ScriptValue* HostObject::hostPut(int nameId, ScriptValue* value, int operatorCode, bool objectValued)
{
    JS_PutPropertyCallback put = engine().callbacks.putProperty;
    if (!put)
        return nullptr;
    const int32_t code = classCode();
    // A window's location takes both forms: the text names the page to load.
    const bool passText = !objectValued || (code == 0 && nameId == static_cast<int>(NameId::Location));
    const char* text = passText ? value->toText() : nullptr;
    ScriptValue* object = objectValued ? value : nullptr;
    if (objectValued && receivesHandlerFunctions(code) && isHandlerName(nameId))
        object = handlerFor(value);
    const char* answer = put(m_hostHandle, nameId, code, text, reinterpret_cast<JS_Value*>(object), operatorCode);
    if (objectValued)
        return object;
    return values::StringValue::create(answer);
}

const char* HostObject::hostName()
{
    JS_GetPropertyCallback get = engine().callbacks.getProperty;
    if (!get)
        return nullptr;
    const char* text = nullptr;
    int integer = 0;
    int truth = 0;
    if (get(m_hostHandle, JS_NAME_OWN_NAME, classCode(), &text, &integer, &truth) != 0)
        return nullptr;
    return text;
}

HostObject* createHostObject(int32_t classCode, JS_Handle hostHandle, ObjectValue*)
{
    switch (classCode) {
    case 0: return new (std::nothrow) WindowObject(hostHandle);
    default: return nullptr; // FIXME: the other browser classes are not built yet.
    }
}

} // namespace zeljs::objects

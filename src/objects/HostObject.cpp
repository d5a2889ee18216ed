// The shared read and write roads of every host class.
#include "objects/HostObject.h"

#include "api/Engine.h"
#include "objects/FunctionObject.h"
#include "objects/NativeFunctions.h"
#include "values/BooleanValue.h"
#include "values/NullValue.h"
#include "values/NumberValue.h"
#include "values/PredefinedNames.h"
#include "values/StringValue.h"

namespace zeljs::objects {

using values::NameId;
using values::ScriptValue;

namespace {

// How deep lookups handed on between host objects may nest (see NestedLookup);
// a page's window, document, form and element chain is far shallower.
constexpr int kLookupDepthLimit = 16;
int g_lookupDepth = 0;

// Classes whose objectValued handler properties receive a fresh event-handler
// function made from the assigned function.
bool receivesHandlerFunctions(int32_t classCode)
{
    switch (classCode) {
    case classcode::Button: case classcode::Checkbox: case classcode::Password: case classcode::Radio:
    case classcode::Reset: case classcode::Select: case classcode::Submit: case classcode::Text:
    case classcode::Textarea: case classcode::Image: case classcode::Link:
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

// The first row of a table that names nameId, or null.
const HostProperty* scanTable(const HostProperty* table, int32_t count, int nameId)
{
    for (int32_t i = 0; i < count; ++i) {
        if (static_cast<int>(table[i].id) == nameId)
            return &table[i];
    }
    return nullptr;
}

} // namespace

namespace {

using TableIndex = HostTableIndex;

constexpr int32_t kIndexSlots = 64; // far more than there are class tables
TableIndex g_tableIndexes[kIndexSlots];

// The index of table, built on first use; null when the table is too long for
// the index or every slot is taken, and the caller scans instead.
const TableIndex* indexOf(const HostProperty* table, int32_t count)
{
    if (!table || count <= 0 || count >= 255)
        return nullptr;
    const uintptr_t key = reinterpret_cast<uintptr_t>(table);
    int32_t slot = static_cast<int32_t>((key / alignof(HostProperty)) % kIndexSlots);
    for (int32_t probe = 0; probe < kIndexSlots; ++probe, slot = (slot + 1) % kIndexSlots) {
        TableIndex& index = g_tableIndexes[slot];
        if (index.table == table && index.count == count)
            return &index;
        if (index.table)
            continue;
        index.table = table;
        index.count = count;
        for (int32_t row = count - 1; row >= 0; --row) { // the first row of a name wins
            const int id = static_cast<int>(table[row].id);
            if (id >= 0 && id < values::kPredefinedNameCount)
                index.rowPlusOne[id] = static_cast<uint8_t>(row + 1);
        }
        return &index;
    }
    return nullptr;
}

} // namespace

const HostProperty* HostObject::propertyRow(int nameId)
{
    if (m_tableIndex)
        return m_tableIndex->rowOf(nameId);
    int32_t count = 0;
    const HostProperty* table = propertyTable(count);
    m_tableIndex = indexOf(table, count);
    return rowInTable(table, count, nameId);
}

const HostProperty* HostObject::rowInTable(const HostProperty* table, int32_t count, int nameId)
{
    const TableIndex* index = indexOf(table, count);
    return index ? index->rowOf(nameId) : scanTable(table, count, nameId);
}

bool HostObject::describeProperty(int nameId, PropertyDescription& description)
{
    description = PropertyDescription{};
    const HostProperty* row = propertyRow(nameId);
    if (!row)
        return false;
    description.writable = row->writable;
    switch (row->kind) {
    case HostPropertyKind::Host: break;
    case HostPropertyKind::Object: description.objectValued = true; break;
    case HostPropertyKind::Method: description.functionId = row->functionId; break;
    case HostPropertyKind::Ready: description.hasReadyValue = true; break;
    }
    return true;
}

ScriptValue* HostObject::readyValue(int) { return nullptr; }

bool HostObject::ownsName(int nameId) { return nameId >= 0 && propertyRow(nameId); }

ScriptValue* HostObject::getBuiltinProperty(int nameId)
{
    // The row itself, not its description: the window's Math, Date and
    // global functions are read here at nearly every step of some scripts.
    const HostProperty* row = nameId >= 0 ? propertyRow(nameId) : nullptr;
    if (!row)
        return nameId >= 0 ? ObjectValue::getBuiltinProperty(nameId) : nullptr;
    switch (row->kind) {
    case HostPropertyKind::Ready:
        return readyValue(nameId);
    case HostPropertyKind::Method:
        if (row->functionId >= 0)
            return nativeFunction(row->functionId);
        break;
    case HostPropertyKind::Object: {
        JS_GetObjectPropertyCallback getObject = engine().callbacks.getObjectProperty;
        if (!getObject)
            return nullptr;
        return reinterpret_cast<ScriptValue*>(getObject(m_hostHandle, nameId, classCode()));
    }
    case HostPropertyKind::Host:
        break;
    }
    return readHostProperty(m_hostHandle, nameId, classCode());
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
        return ObjectValue::putNamedProperty(values::predefinedNameText(static_cast<NameId>(nameId)), nameId, value,
                                             operatorCode, operatorCode == JS_OPERATOR_ASSIGN);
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

HostObject::NestedLookup::NestedLookup(HostObject& object, Reentry reentry)
    : m_object(object)
    , m_wasBusy(object.m_lookupBusy)
    , m_entered(g_lookupDepth < kLookupDepthLimit && !(reentry == Reentry::Refused && object.m_lookupBusy))
{
    if (!m_entered)
        return;
    m_object.m_lookupBusy = true;
    ++g_lookupDepth;
}

HostObject::NestedLookup::~NestedLookup()
{
    if (!m_entered)
        return;
    m_object.m_lookupBusy = m_wasBusy;
    --g_lookupDepth;
}

ScriptValue* readHostProperty(JS_Handle hostHandle, int nameId, int32_t classCode)
{
    JS_GetPropertyCallback get = engine().callbacks.getProperty;
    if (!get)
        return nullptr;
    const char* text = nullptr;
    int integer = 0;
    int truth = 0;
    switch (get(hostHandle, nameId, classCode, &text, &integer, &truth)) {
    case 0: return values::StringValue::create(text);
    case 1: return values::NumberValue::create(integer);
    case 2: return values::BooleanValue::create(truth != 0);
    default: return values::NullValue::create();
    }
}

} // namespace zeljs::objects

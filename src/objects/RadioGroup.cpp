// Radio groups: their few own properties, and the single button that speaks for a group of one.
#include "objects/RadioGroup.h"

#include "objects/HostCollection.h"
#include "values/NameIds.h"
#include "values/NumberConversion.h"
#include "values/NumberValue.h"
#include "values/PropertyRecord.h"

namespace zeljs::objects {

using values::NameId;
using values::ScriptValue;

namespace {

using namespace hostTable;

constexpr HostProperty kRadioGroupProperties[] = {
    ready(NameId::Elements),
};

ObjectValue* asObject(ScriptValue* value)
{
    return value && value->isObject() ? static_cast<ObjectValue*>(value) : nullptr;
}

} // namespace

// Digit names read the buttons.
RadioGroup::RadioGroup(JS_Handle hostHandle) : CollectionOwner(hostHandle) { clearOwnRecordsFirst(); }

RadioGroup* RadioGroup::fromValue(ScriptValue* value)
{
    if (!value || !value->isHostObject())
        return nullptr;
    auto* object = static_cast<HostObject*>(value);
    // No other class answers this code.
    return object->classCode() == classcode::RadioGroup ? static_cast<RadioGroup*>(object) : nullptr;
}

const HostProperty* RadioGroup::propertyTable(int32_t& count) const { return rowsOf(kRadioGroupProperties, count); }

ScriptValue* RadioGroup::readyValue(int nameId)
{
    return nameId == static_cast<int>(NameId::Elements) ? buttons() : nullptr;
}

int32_t RadioGroup::buttonCount() const { return buttons() ? buttons()->elementCount() : 0; }

ScriptValue* RadioGroup::buttonAt(int32_t position) const
{
    values::PropertyRecord* record = buttons() ? buttons()->propertyAt(position) : nullptr;
    return record ? record->value() : nullptr;
}

ObjectValue* RadioGroup::firstButton() const { return buttons() ? asObject(buttons()->getProperty("0")) : nullptr; }

ObjectValue* RadioGroup::soleButton() const { return buttonCount() == 1 ? firstButton() : nullptr; }

// The buttons are the host's and may be anything, a group among them: the
// reads handed on to a button are guarded against coming back to this group.
ScriptValue* RadioGroup::getBuiltinProperty(int nameId)
{
    if (nameId < 0)
        return nullptr;
    switch (static_cast<NameId>(nameId)) {
    case NameId::Elements:
        return buttons();
    case NameId::Length:
        return values::NumberValue::create(buttonCount());
    default:
        break;
    }
    ObjectValue* button = nameId == static_cast<int>(NameId::Name) ? firstButton() : soleButton();
    if (!button)
        return nullptr;
    NestedLookup nested(*this, Reentry::Refused);
    return nested.allowed() ? button->getBuiltinProperty(nameId) : nullptr;
}

ScriptValue* RadioGroup::putBuiltinProperty(int nameId, ScriptValue* value, int operatorCode)
{
    if (nameId < 0)
        return nullptr;
    ObjectValue* button = soleButton();
    if (!button || !button->isClassObject())
        return HostObject::putBuiltinProperty(nameId, value, operatorCode);
    NestedLookup nested(*this, Reentry::Refused);
    if (!nested.allowed())
        return nullptr;
    return static_cast<ClassObject*>(button)->putBuiltinProperty(nameId, value, operatorCode);
}

ScriptValue* RadioGroup::getNamedProperty(const char* name, int nameId)
{
    if (name && buttons() && values::isDigitString(name)) {
        if (ScriptValue* button = buttons()->getNamedProperty(name, nameId))
            return button;
    }
    return ClassObject::getNamedProperty(name, nameId);
}

ScriptValue* RadioGroup::getFallbackProperty(const char* name, int nameId)
{
    return buttons() ? buttons()->getFallbackProperty(name, nameId) : nullptr;
}

} // namespace zeljs::objects

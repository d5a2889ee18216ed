// Host collections: finding items by the names the host gives them.
#include "objects/HostCollection.h"

#include "frontend/TokenCode.h"
#include "objects/HostObject.h"
#include "values/NameIds.h"
#include "values/NumberConversion.h"
#include "values/PropertyRecord.h"

#include <cstdlib>
#include <cstring>

namespace zeljs::objects {

using values::PropertyRecord;
using values::ScriptValue;

namespace {

// Whether the host's "name" of item has exactly the text name. The value the
// host's answer makes is compared by its text and not kept.
bool hasItemName(HostObject* item, const char* name)
{
    ScriptValue* itemName = readHostProperty(item->hostHandle(), static_cast<int>(values::NameId::Name),
                                             item->classCode());
    if (!itemName)
        return false;
    values::retainValue(itemName);
    const char* text = itemName->toText();
    const bool equal = text && std::strcmp(text, name) == 0;
    values::dropRef(itemName);
    return equal;
}

} // namespace

ScriptValue* HostCollection::getFallbackProperty(const char* name, int)
{
    if (!name)
        return nullptr;
    for (PropertyRecord* record = firstProperty(); record; record = nextProperty(record)) {
        ScriptValue* item = record->value();
        if (!item || !item->isObject())
            continue;
        const char* itemName = static_cast<ObjectValue*>(item)->hostName();
        if (itemName && std::strcmp(itemName, name) == 0)
            return item;
    }
    return nullptr;
}

// Records are never taken out of a collection, and the collection counts each
// item, so the walk stays valid while the host, asked for names, adds items.
ScriptValue* NamedItemCollection::getNamedProperty(const char* name, int nameId)
{
    if (!name)
        return nullptr;
    for (PropertyRecord* record = lastProperty(); record;
         record = static_cast<PropertyRecord*>(record->previousElement())) {
        ScriptValue* item = record->value();
        if (item && item->isHostObject() && hasItemName(static_cast<HostObject*>(item), name))
            return item;
    }
    return ArrayObject::getNamedProperty(name, nameId);
}

ScriptValue* OptionsCollection::putNamedProperty(const char* name, int nameId, ScriptValue* value, int operatorCode,
                                                 int create)
{
    if (name && value && value->isNull() && operatorCode == static_cast<int>(frontend::TokenCode::Assign) &&
        values::isDigitString(name) && *name && std::strlen(name) < 10 &&
        removeElement(static_cast<int32_t>(std::atol(name))))
        return value;
    return HostCollection::putNamedProperty(name, nameId, value, operatorCode, create);
}

} // namespace zeljs::objects

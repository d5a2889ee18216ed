// The plug-in's property table, placeholders and MIME-type collection.
#include "objects/PluginObject.h"

#include "objects/HostCollection.h"
#include "objects/NavigatorObject.h"
#include "values/NumberConversion.h"

#include <cstring>

namespace zeljs::objects {

using values::NameId;
using values::ScriptValue;

namespace {

using namespace hostTable;

constexpr HostProperty kPluginProperties[] = {
    host(NameId::Name, false), host(NameId::Filename, false), host(NameId::Description, false),
    ready(NameId::MimeTypes),
};

constexpr NameId kPluginPlaceholders[] = {NameId::Name, NameId::Filename, NameId::Description};

} // namespace

PluginObject::PluginObject(JS_Handle hostHandle) : CollectionOwner(hostHandle)
{
    // Digit names read the plugin's MIME types.
    clearOwnRecordsFirst();
    addEnumerationPlaceholders(*this, kPluginPlaceholders,
                               static_cast<int32_t>(sizeof kPluginPlaceholders / sizeof kPluginPlaceholders[0]));
}

const HostProperty* PluginObject::propertyTable(int32_t& count) const { return rowsOf(kPluginProperties, count); }

ScriptValue* PluginObject::readyValue(int nameId)
{
    return nameId == static_cast<int>(NameId::MimeTypes) ? mimeTypes() : nullptr;
}

ScriptValue* PluginObject::getNamedProperty(const char* name, int nameId)
{
    if (name && (std::strcmp(name, "length") == 0 || values::isDigitString(name)))
        return mimeTypes() ? mimeTypes()->getNamedProperty(name, nameId) : nullptr;
    return ClassObject::getNamedProperty(name, nameId);
}

} // namespace zeljs::objects

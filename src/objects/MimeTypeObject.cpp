// The MIME type's property tables and the split of its handle.
#include "objects/MimeTypeObject.h"

#include "objects/PluginObject.h"

#include <cstdint>

namespace zeljs::objects {

using values::NameId;
using values::ScriptValue;

namespace {

using namespace hostTable;

constexpr HostProperty kMimeTypeProperties[] = {
    host(NameId::Type, false), host(NameId::Suffixes, false), host(NameId::Description, false),
    ready(NameId::EnabledPlugin),
};

// Without an enabled plug-in of its own, the host answers enabledPlugin.
constexpr HostProperty kUnpluggedMimeTypeProperties[] = {
    host(NameId::Type, false), host(NameId::Suffixes, false), host(NameId::Description, false),
    host(NameId::EnabledPlugin, false),
};

constexpr uint32_t kNoPluginBit = 0x80000000u;

JS_Handle ownHandle(JS_Handle handle) { return static_cast<uint32_t>(handle) & 0xFFFFu; }

} // namespace

MimeTypeObject::MimeTypeObject(JS_Handle handle) : HostObject(ownHandle(handle))
{
    const uint32_t word = static_cast<uint32_t>(handle);
    if ((word & kNoPluginBit) == 0)
        values::assignRef(m_enabledPlugin, new (std::nothrow) PluginObject(word >> 16));
}

MimeTypeObject::~MimeTypeObject() { MimeTypeObject::releaseReferences(); }

void MimeTypeObject::releaseReferences()
{
    values::assignRef(m_enabledPlugin, static_cast<PluginObject*>(nullptr));
    HostObject::releaseReferences();
}

void MimeTypeObject::forEachCountedReference(values::ReferenceVisitor& visitor)
{
    if (m_enabledPlugin)
        visitor.visit(m_enabledPlugin);
    HostObject::forEachCountedReference(visitor);
}

const HostProperty* MimeTypeObject::propertyTable(int32_t& count) const
{
    return m_enabledPlugin ? rowsOf(kMimeTypeProperties, count) : rowsOf(kUnpluggedMimeTypeProperties, count);
}

ScriptValue* MimeTypeObject::readyValue(int nameId)
{
    return nameId == static_cast<int>(NameId::EnabledPlugin) ? m_enabledPlugin : nullptr;
}

} // namespace zeljs::objects

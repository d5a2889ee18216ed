// Plug-ins: a browser extension and the MIME types it handles.
#pragma once

#include "objects/CollectionOwner.h"

namespace zeljs::objects {

// A plug-in (class code 32). The engine makes its MIME-type collection and the
// host fills it. The plug-in itself reads as that collection for its length
// and every index, so plugin.length and plugin[0] are about its MIME types.
// Its name, filename and description are listed by enumeration through
// placeholder records, as the navigator's are.
//
// The plug-in counts its collection.
class PluginObject final : public CollectionOwner<HostCollection> {
public:
    // A plug-in with its three placeholders and an empty collection; a record or
    // collection that cannot be made is missing.
    explicit PluginObject(JS_Handle hostHandle);

    int classCode() override { return classcode::Plugin; }
    // length and every all-digit name (the empty name too) read the MIME types.
    values::ScriptValue* getNamedProperty(const char* name, int nameId) override;

protected:
    const HostProperty* propertyTable(int32_t& count) const override;
    values::ScriptValue* readyValue(int nameId) override;

private:
    HostCollection* mimeTypes() const { return collection<0>(); }
};

} // namespace zeljs::objects

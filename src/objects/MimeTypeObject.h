// MIME types: a kind of content the browser can show, and the plug-in that shows it.
#pragma once

#include "objects/HostObject.h"

namespace zeljs::objects {

class PluginObject;

// A MIME type (class code 30). The host's handle carries two numbers: its low
// 16 bits are the MIME type's own handle, and its high 16 bits, unless bit 31
// is set, the handle of the plug-in that is enabled for it. That plug-in is a
// PluginObject of its own, made with the MIME type and distinct from every
// plug-in in the navigator's collection, even one with the same handle. Without
// an enabled plug-in, enabledPlugin is asked of the host like any property.
//
// The MIME type counts its enabled plug-in.
class MimeTypeObject final : public HostObject {
public:
    // handle is the host's whole handle; only its low 32 bits are read.
    explicit MimeTypeObject(JS_Handle handle);
    ~MimeTypeObject() override;

    int classCode() override { return 30; }
    // Gives back the enabled plug-in.
    void releaseReferences() override;
    void forEachCountedReference(values::ReferenceVisitor& visitor) override;

    PluginObject* enabledPlugin() const { return m_enabledPlugin; }

protected:
    const HostProperty* propertyTable(int32_t& count) const override;
    values::ScriptValue* readyValue(int nameId) override;

private:
    PluginObject* m_enabledPlugin = nullptr;
};

} // namespace zeljs::objects

// The browser window: the global object of the scripts that run in it.
#pragma once

#include "objects/HostObject.h"

namespace zeljs::objects {

// A window (class code 0). Besides its host properties it names the global
// functions and constructors, and a name it does not know is looked for among
// the named items of its document and its frames, so a form, an image or a
// frame can be named directly.
class WindowObject final : public HostObject {
public:
    explicit WindowObject(JS_Handle hostHandle) : HostObject(hostHandle) {}

    int classCode() override { return classcode::Window; }
    // ClassObject's lookup, with a method or constructor of the window's
    // table (Math, Date, parseInt, alert) read from its row without the calls
    // through the class: the global names of nearly every script.
    values::ScriptValue* getNamedProperty(const char* name, int nameId) override;
    values::ScriptValue* getFallbackProperty(const char* name, int nameId) override;

    // Whether the host answered the last closed query with "closed".
    int32_t closedState() const { return m_closedState; }

protected:
    const HostProperty* propertyTable(int32_t& count) const override;
    values::ScriptValue* readyValue(int nameId) override;

private:
    int32_t m_closedState = 0;
};

} // namespace zeljs::objects

// The window's property table, its closed query and its fallback lookup.
#include "objects/WindowObject.h"

#include "api/Engine.h"
#include "objects/FunctionObject.h"
#include "objects/NativeFunctions.h"
#include "values/BooleanValue.h"
#include "values/NullValue.h"

namespace zeljs::objects {

using values::NameId;
using values::NativeId;
using values::ScriptValue;

namespace {

using namespace hostTable;

// The window's event handlers are plain host properties: the host receives the
// handler's text.
constexpr HostProperty kWindowProperties[] = {
    host(NameId::Status, true), host(NameId::Name, true),
    host(NameId::Onload, true), host(NameId::Onunload, true), host(NameId::Onblur, true),
    host(NameId::Onerror, true), host(NameId::Onfocus, true),
    host(NameId::Length, false), host(NameId::DefaultStatus, false),
    object(NameId::Location, true),
    object(NameId::Top, false), object(NameId::Parent, false), object(NameId::Frames, false),
    object(NameId::Opener, false), object(NameId::History, false), object(NameId::Document, false),
    object(NameId::Navigator, false),
    ready(NameId::Self), ready(NameId::Window), ready(NameId::Closed),
    ready(NameId::Netscape), ready(NameId::Packages), ready(NameId::Sun), ready(NameId::Java),
    method(NameId::Alert, NativeId::Alert), method(NameId::Blur, NativeId::WindowBlur), method(NameId::ClearTimeout, NativeId::ClearTimeout),
    method(NameId::Close, NativeId::WindowClose), method(NameId::Confirm, NativeId::Confirm), method(NameId::Focus, NativeId::WindowFocus),
    method(NameId::Open, NativeId::WindowOpen), method(NameId::Prompt, NativeId::Prompt), method(NameId::Scroll, NativeId::Scroll),
    method(NameId::SetTimeout, NativeId::SetTimeout), method(NameId::ParseInt, NativeId::ParseInt), method(NameId::ParseFloat, NativeId::ParseFloat),
    method(NameId::Eval, NativeId::Eval), method(NameId::Escape, NativeId::Escape), method(NameId::Unescape, NativeId::Unescape),
    method(NameId::Taint, NativeId::Taint), method(NameId::Untaint, NativeId::Untaint), method(NameId::IsNaN, NativeId::IsNaN),
    method(NameId::Object, NativeId::ObjectConstructor), method(NameId::String, NativeId::StringConstructor), method(NameId::Number, NativeId::NumberConstructor),
    method(NameId::Array, NativeId::ArrayConstructor), method(NameId::Math, NativeId::MathConstructor), method(NameId::Date, NativeId::DateConstructor),
    method(NameId::Function, NativeId::FunctionConstructor), method(NameId::Image, NativeId::ImageConstructor),
};

// The id the host's window-closed query is made with through callback 4.
constexpr int kClosedQuery = values::nativeIdValue(values::NativeId::ClosedQuery);

} // namespace

// Fast path: a Method row is answered by its native function alone (as
// HostObject::getBuiltinProperty answers it), which asks nobody; anything
// else, and a row whose function is missing, takes ClassObject's steps.
ScriptValue* WindowObject::getNamedProperty(const char* name, int nameId)
{
    if (name && nameId >= 0) {
        const HostProperty* row = ownPropertyRow(nameId);
        if (row && row->kind == HostPropertyKind::Method && row->functionId >= 0) {
            if (FunctionObject* function = nativeFunction(row->functionId))
                return function;
        }
    }
    return ClassObject::getNamedProperty(name, nameId);
}

const HostProperty* WindowObject::propertyTable(int32_t& count) const
{
    count = static_cast<int32_t>(sizeof kWindowProperties / sizeof kWindowProperties[0]);
    return kWindowProperties;
}

ScriptValue* WindowObject::readyValue(int nameId)
{
    switch (static_cast<NameId>(nameId)) {
    case NameId::Self:
    case NameId::Window:
        return this;
    case NameId::Closed: {
        JS_CallHostCallback call = engine().callbacks.callHost;
        JS_Word first = kClosedQuery;
        JS_Word second = 0;
        const JS_Word answer = call ? call(hostHandle(), 0, kClosedQuery, nullptr, &first, &second) : 0;
        m_closedState = answer == 0;
        return values::BooleanValue::create(m_closedState);
    }
    default: // netscape, Packages, sun and java: no Java here
        return engine().theNull;
    }
}

ScriptValue* WindowObject::getFallbackProperty(const char* name, int nameId)
{
    // The document and the frames are the host's, which may wire them back to
    // the window itself (a frames property answering the window): the nesting
    // is bounded. Re-entry stays allowed, because the read of "document" below
    // may itself fall back to the frames when the host has no document.
    NestedLookup nested(*this, Reentry::Allowed);
    if (!nested.allowed())
        return nullptr;
    if (nameId != static_cast<int>(NameId::Document)) {
        ScriptValue* document = getProperty("document");
        if (document && document->isClassObject()) {
            if (ScriptValue* found = static_cast<ClassObject*>(document)->getFallbackProperty(name, -1))
                return found;
        }
    }
    if (nameId != static_cast<int>(NameId::Frames)) {
        ScriptValue* frames = getBuiltinProperty(static_cast<int>(NameId::Frames));
        if (frames && frames->isClassObject())
            return static_cast<ClassObject*>(frames)->getProperty(name);
    }
    return nullptr;
}

} // namespace zeljs::objects

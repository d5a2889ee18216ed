// The form elements without collections of their own: buttons, check boxes, edit and text fields.
#pragma once

#include "objects/HostObject.h"

namespace zeljs::objects {

// The base of the form elements whose one class serves several class codes
// (the host tells a submit button from a reset button by the code). Every
// element has the shared element properties: name, type, form and a writable
// value.
class FormElement : public HostObject {
public:
    int classCode() override { return m_classCode; }
    // The class's own table, then the shared element properties.
    const HostProperty* propertyRow(int nameId) override;

protected:
    FormElement(JS_Handle hostHandle, int32_t classCode) : HostObject(hostHandle), m_classCode(classCode) {}

private:
    int32_t m_classCode;
};

// Buttons (class codes 11, 17, 19): the element properties and onclick.
class ButtonElement final : public FormElement {
public:
    ButtonElement(JS_Handle hostHandle, int32_t classCode) : FormElement(hostHandle, classCode) {}

protected:
    const HostProperty* propertyTable(int32_t& count) const override;
};

// Check boxes and radio buttons (class codes 12, 16): checked, defaultChecked,
// onclick and the element properties.
class CheckableElement final : public FormElement {
public:
    CheckableElement(JS_Handle hostHandle, int32_t classCode) : FormElement(hostHandle, classCode) {}

protected:
    const HostProperty* propertyTable(int32_t& count) const override;
};

// An element with nothing but the element properties (class code 14).
class PlainElement final : public FormElement {
public:
    explicit PlainElement(JS_Handle hostHandle) : FormElement(hostHandle, 14) {}

protected:
    const HostProperty* propertyTable(int32_t& count) const override;
};

// An edit field (class code 15): blur, focus and select, its focus and change
// handlers, and the element properties.
class EditElement final : public FormElement {
public:
    explicit EditElement(JS_Handle hostHandle) : FormElement(hostHandle, 15) {}

protected:
    const HostProperty* propertyTable(int32_t& count) const override;
};

// Text fields and text areas (class codes 20, 21): an edit field with a defaultValue.
class TextElement final : public FormElement {
public:
    TextElement(JS_Handle hostHandle, int32_t classCode) : FormElement(hostHandle, classCode) {}

protected:
    const HostProperty* propertyTable(int32_t& count) const override;
};

} // namespace zeljs::objects

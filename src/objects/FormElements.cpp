// The property tables of buttons, check boxes, plain elements, edit and text fields.
#include "objects/FormElements.h"

namespace zeljs::objects {

using values::NameId;
using values::NativeId;

namespace {

using namespace hostTable;

// The properties every element of this family shares; each class's own table
// holds the rest.
constexpr HostProperty kElementProperties[] = {
    host(NameId::Name, false), host(NameId::Type, false), object(NameId::Form, false), host(NameId::Value, true),
};

constexpr HostProperty kButtonProperties[] = {
    handler(NameId::Onclick),
};

constexpr HostProperty kCheckableProperties[] = {
    host(NameId::Checked, true), host(NameId::DefaultChecked, false), handler(NameId::Onclick),
};

constexpr HostProperty kEditProperties[] = {
    method(NameId::Blur, NativeId::ElementBlur), method(NameId::Focus, NativeId::ElementFocus), method(NameId::Select, NativeId::ElementSelect),
    handler(NameId::Onblur), handler(NameId::Onfocus), handler(NameId::Onchange),
};

// An edit field's rows and a text field's defaultValue.
constexpr HostProperty kTextProperties[] = {
    method(NameId::Blur, NativeId::ElementBlur), method(NameId::Focus, NativeId::ElementFocus), method(NameId::Select, NativeId::ElementSelect),
    handler(NameId::Onblur), handler(NameId::Onfocus), handler(NameId::Onchange),
    host(NameId::DefaultValue, false),
};

} // namespace

const HostProperty* FormElement::propertyRow(int nameId)
{
    if (const HostProperty* row = HostObject::propertyRow(nameId))
        return row;
    int32_t count = 0;
    const HostProperty* rows = rowsOf(kElementProperties, count);
    return rowInTable(rows, count, nameId);
}

const HostProperty* PlainElement::propertyTable(int32_t& count) const
{
    count = 0;
    return nullptr;
}

const HostProperty* ButtonElement::propertyTable(int32_t& count) const { return rowsOf(kButtonProperties, count); }

const HostProperty* CheckableElement::propertyTable(int32_t& count) const
{
    return rowsOf(kCheckableProperties, count);
}

const HostProperty* EditElement::propertyTable(int32_t& count) const { return rowsOf(kEditProperties, count); }

const HostProperty* TextElement::propertyTable(int32_t& count) const { return rowsOf(kTextProperties, count); }

} // namespace zeljs::objects

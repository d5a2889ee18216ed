// Radio groups: the buttons that share one name, standing in a form as one element.
#pragma once

#include "objects/CollectionOwner.h"

namespace zeljs::objects {

// The class code of radio groups, which forms count as their buttons.

// A radio group (class code 33). The host adds the buttons of one name to its
// buttons collection and the group once to the form's elements. The group
// answers its name with its first button's name, elements with the buttons,
// length with their count, and an index with a button; while it holds a single
// button it is that button for every other property, read or written. With
// several buttons nothing else is answered: a group's own checked or value is
// null, since no one button speaks for the rest.
class RadioGroup final : public CollectionOwner<HostCollection> {
public:
    // An empty group; a collection that cannot be made is missing and reads as null.
    explicit RadioGroup(JS_Handle hostHandle);

    // The group that value is, or null.
    static RadioGroup* fromValue(values::ScriptValue* value);

    int classCode() override { return classcode::RadioGroup; }
    values::ScriptValue* getBuiltinProperty(int nameId) override;
    values::ScriptValue* putBuiltinProperty(int nameId, values::ScriptValue* value, int operatorCode) override;
    // An index reads the buttons first.
    values::ScriptValue* getNamedProperty(const char* name, int nameId) override;
    // A button by its host-given name.
    values::ScriptValue* getFallbackProperty(const char* name, int nameId) override;

    // How many buttons the group counts as; 0 without a collection.
    int32_t buttonCount() const;
    // The button at a 0-based position of the buttons collection, or null.
    values::ScriptValue* buttonAt(int32_t position) const;

protected:
    const HostProperty* propertyTable(int32_t& count) const override;
    values::ScriptValue* readyValue(int nameId) override;

private:
    // The single button when the group holds exactly one and it is an object, else null.
    ObjectValue* soleButton() const;
    // The button named "0", when it is an object, else null.
    ObjectValue* firstButton() const;

    HostCollection* buttons() const { return collection<0>(); }
};

} // namespace zeljs::objects

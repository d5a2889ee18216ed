// Host collections: the arrays of forms, links, images, elements, options, plug-ins and MIME types.
#pragma once

#include "objects/ArrayObject.h"

namespace zeljs::objects {

// A collection the engine makes for a host object and the host fills with
// JS_AddObjectIdx. It is an array (class code 6, not positional): its items are
// found by index, and the array members length, join, sort and reverse work on
// it. A name nothing else answers is, last of all, the name the host gives one
// of its items: the first item in list order whose hostName it is.
class HostCollection : public ArrayObject {
public:
    HostCollection() = default;

    values::ScriptValue* getFallbackProperty(const char* name, int nameId) override;
};

// A collection whose items are also found by their host-given "name" property
// (images, plug-ins, MIME types), before anything else: every read walks the
// items from the last to the first and answers the first host object whose
// name, as host callback 1 gives it, has that text, so the last of several
// items of one name wins. Only then come the array lookup and the host names.
class NamedItemCollection final : public HostCollection {
public:
    NamedItemCollection() = default;

    values::ScriptValue* getNamedProperty(const char* name, int nameId) override;
};

// The options of a selection list. Assigning null to an option's index takes
// the option out, the later ones moving down one index, as browsers of the
// time let scripts empty a list and fill it anew; the host sees the change in
// the collection itself (its length and items).
class OptionsCollection final : public HostCollection {
public:
    OptionsCollection() = default;

    values::ScriptValue* putNamedProperty(const char* name, int nameId, values::ScriptValue* value, int operatorCode,
                                          int create) override;
};

// Makes a new empty collection into an owner's slot, counted, and answers
// whether it was made; the slot stays null when memory runs out.
template <typename Collection>
bool makeCollection(Collection*& slot)
{
    values::assignRef(slot, new (std::nothrow) Collection);
    return slot != nullptr;
}

} // namespace zeljs::objects

// Class objects: objects of a numbered class that answer predefined names before their own properties.
#pragma once

#include "objects/ClassCode.h"
#include "objects/ObjectValue.h"

namespace zeljs::objects {

// An object that belongs to a class identified by its class code: the built-in
// class objects (Object, String, Number, Math, Date), arrays and every browser
// object. The class serves predefined names itself, and those answers come
// before the object's stored properties of the same name; a name nobody
// answers gets one last chance through getFallbackProperty.
class ClassObject : public ObjectValue {
public:
    int isClassObject() override { return 1; }

    // Built-ins first, then the plain object's lookup, then the fallback.
    values::ScriptValue* getNamedProperty(const char* name, int nameId) override;
    // A property the class serves takes the assignment; anything else is stored
    // as on a plain object.
    values::ScriptValue* putNamedProperty(const char* name, int nameId, values::ScriptValue* value, int operatorCode,
                                          int create) override;
    values::ScriptValue* getBuiltinProperty(int nameId) override = 0;
    // Unknown: a class's lookup may run the host, and subclasses answer names
    // their own way before the records.
    Presence namedPropertyPresence(const char*, int) override { return Presence::Unknown; }

    // Class operations, after the object operations.

    // One of the codes of ClassCode.h.
    virtual int classCode() = 0;
    // The last resort of getProperty, with the name's NameId (-1 when it is
    // not predefined). Host classes find named items this way.
    virtual values::ScriptValue* getFallbackProperty(const char* name, int nameId);
    // Assignment to a property the class serves itself: the resulting value, or
    // null when the class does not serve nameId.
    virtual values::ScriptValue* putBuiltinProperty(int nameId, values::ScriptValue* value, int operatorCode) = 0;

protected:
    // getNamedProperty after getBuiltinProperty had no value for nameId (the
    // name's NameId, never kNameIdUnknown): the class's own last resort for
    // a name it owns, otherwise the plain object's lookup, then the fallback.
    // Inline in the lookups that end in it.
    values::ScriptValue* getPropertyPastBuiltins(const char* name, int nameId)
    {
        // A name the class serves never reads a stored property left by an
        // assignment the class refused; the class's own last resort still runs.
        if (nameId >= 0 && ownsName(nameId))
            return getFallbackProperty(name, nameId);
        int knownId = nameId;
        if (values::ScriptValue* found = lookupProperty(name, knownId))
            return found;
        return getFallbackProperty(name, nameId);
    }
    // Whether nameId is the class's own even when getBuiltinProperty has no
    // value for it: a read then goes straight to getFallbackProperty, so a
    // stored property of that name (left by an assignment the class did not
    // take) stays invisible.
    virtual bool ownsName(int) { return false; }
};

} // namespace zeljs::objects

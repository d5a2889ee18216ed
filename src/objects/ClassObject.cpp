// Class objects: the lookup and assignment order of classes that serve predefined names.
#include "objects/ClassObject.h"

#include "values/PredefinedNames.h"

namespace zeljs::objects {

using values::ScriptValue;

namespace {

int predefinedId(const char* name) { return static_cast<int>(values::findPredefinedName(name)); }

} // namespace

ScriptValue* ClassObject::getNamedProperty(const char* name, int nameId)
{
    if (!name)
        return nullptr;
    if (nameId == kNameIdUnknown)
        nameId = predefinedId(name);
    if (nameId >= 0) {
        if (ScriptValue* builtin = getBuiltinProperty(nameId))
            return builtin;
        // A name the class serves never reads a stored property left by an
        // assignment the class refused; the class's own last resort still runs.
        if (ownsName(nameId))
            return getFallbackProperty(name, nameId);
    }
    int knownId = nameId;
    if (ScriptValue* found = lookupProperty(name, knownId))
        return found;
    return getFallbackProperty(name, nameId);
}

ScriptValue* ClassObject::putNamedProperty(const char* name, int nameId, ScriptValue* value, int operatorCode,
                                           int create)
{
    if (!name)
        return nullptr;
    if (nameId == kNameIdUnknown)
        nameId = predefinedId(name);
    if (nameId >= 0) {
        if (ScriptValue* served = putBuiltinProperty(nameId, value, operatorCode))
            return served;
    }
    return ObjectValue::putNamedProperty(name, nameId, value, operatorCode, create);
}

ScriptValue* ClassObject::getFallbackProperty(const char*, int) { return nullptr; }

} // namespace zeljs::objects

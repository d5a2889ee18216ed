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
    }
    return getPropertyPastBuiltins(name, nameId);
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
    return putPlainProperty(name, value, operatorCode, create);
}

ScriptValue* ClassObject::getFallbackProperty(const char*, int) { return nullptr; }

} // namespace zeljs::objects

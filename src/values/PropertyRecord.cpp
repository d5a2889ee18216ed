// Named properties.
#include "values/PropertyRecord.h"

#include "api/Engine.h"
#include "values/NullValue.h"

#include <cstring>

namespace zeljs::values {

PropertyRecord::PropertyRecord(char* name) : m_name(name) { setValue(engine().theNull); }

PropertyRecord* PropertyRecord::create(const char* name)
{
    if (!name)
        name = "";
    char* copy = util::copyText(name, std::strlen(name));
    if (!copy)
        return nullptr;
    PropertyRecord* record = new (std::nothrow) PropertyRecord(copy);
    if (!record)
        util::freeBytes(copy);
    return record;
}

PropertyRecord::~PropertyRecord()
{
    dropRef(m_value);
    util::freeBytes(m_name);
}

} // namespace zeljs::values

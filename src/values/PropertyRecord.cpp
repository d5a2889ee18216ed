// Named properties.
#include "values/PropertyRecord.h"

#include "api/Engine.h"
#include "values/NullValue.h"

#include <cstdint>
#include <cstring>

namespace zeljs::values {

PropertyRecord::PropertyRecord(const char* name) : m_name(name) { setValue(engine().theNull); }

// The record and its name share one block, so the record's own delete
// (Allocated's operator delete, given the block's start) frees both.
PropertyRecord* PropertyRecord::create(const char* name)
{
    if (!name)
        name = "";
    const std::size_t length = std::strlen(name);
    if (length > SIZE_MAX - sizeof(PropertyRecord) - 1)
        return nullptr;
    void* block = util::allocateBytes(sizeof(PropertyRecord) + length + 1);
    if (!block)
        return nullptr;
    char* copy = static_cast<char*>(block) + sizeof(PropertyRecord);
    std::memcpy(copy, name, length);
    copy[length] = '\0';
    return new (block) PropertyRecord(copy);
}

PropertyRecord::~PropertyRecord() { dropRef(m_value); }

} // namespace zeljs::values

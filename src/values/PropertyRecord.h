// A named property: a list element with an owned name and a counted value.
#pragma once

#include "util/ListLink.h"
#include "values/ScriptValue.h"

namespace zeljs::values {

// One property of an object, kept in the object's property list. The record
// owns a copy of its name, kept in the same heap block right after the record
// (one allocation per property), and one count of its value. A new record
// holds theNull until its first assignment.
class PropertyRecord final : public util::ListLink {
public:
    // A record named by a copy of name (null reads as the empty name), holding
    // theNull; null when memory runs out.
    [[nodiscard]] static PropertyRecord* create(const char* name);
    // Gives back the value; the name goes with the record's block. The owner unlinks first.
    ~PropertyRecord() override;
    // The block holds the text too: it is freed by the size it has, not by the class's.
    static void operator delete(void* block) noexcept { util::freeBytes(block); }

    const char* name() const { return m_name; }
    ScriptValue* value() const { return m_value; }
    // Stores value through the reference protocol (null allowed).
    void setValue(ScriptValue* value) { assignRef(m_value, value); }

private:
    explicit PropertyRecord(const char* name);

    const char* m_name;
    ScriptValue* m_value = nullptr;
};

} // namespace zeljs::values

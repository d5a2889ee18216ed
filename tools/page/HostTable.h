// HostTable.h: the host's side of every browser object, found by its handle.
//
// The engine keeps only an opaque handle per host object and asks the host for
// every property through the callbacks. This table is where those answers
// live: each object's plain properties (texts, numbers, truths), its event
// handlers, and the objects it leads to. A handle is the object's index plus
// one, so 0 is never a handle; handles are small numbers, which the MIME-type
// objects need (their handle's upper half names their plug-in).
#pragma once

#include "zeljs32.h"

#include <cstddef>
#include <map>
#include <string>
#include <deque>
#include <unordered_map>
#include <vector>

namespace zeljs::tool {

// A plain property as callback 1 answers it.
struct PropertyValue {
    enum Kind { Text = 0, Number = 1, Truth = 2, Null = 3 };
    Kind kind = Null;
    std::string text;
    int number = 0; // the integer, or the truth (0 or 1)

    static PropertyValue ofText(std::string text);
    static PropertyValue ofNumber(int number);
    static PropertyValue ofTruth(bool truth);
};

struct HostNode {
    int classCode = -1;
    JS_Value* object = nullptr; // one count held by the host
    int window = -1;            // the window (index in the browser) the object belongs to
    std::map<int, PropertyValue> properties;
    std::map<int, JS_Value*> handlers;        // counted handler functions by name id
    std::map<int, JS_Value*> objectProperties; // borrowed: objects this one leads to
    // Relations the host keeps for itself.
    JS_Handle form = 0;              // a control's form; an option's select
    std::vector<JS_Handle> members;  // a form's controls, a select's options, a group's buttons
    std::string kind;                // a control's kind ("text", "checkbox", ...)
    std::string defaultText;         // what reset restores to a text control
    unsigned line = 0;
    std::string label;               // how messages name it: <input name="total">
    std::string lastAnswer;          // keeps the text callback 3 answers alive
};

class HostTable {
public:
    HostTable() = default;
    HostTable(const HostTable&) = delete;
    HostTable& operator=(const HostTable&) = delete;
    ~HostTable();

    // A new entry of classCode; its handle.
    JS_Handle add(int classCode, int window);
    HostNode* find(JS_Handle handle);
    HostNode& at(JS_Handle handle) { return m_nodes[handle - 1]; }
    std::size_t size() const { return m_nodes.size(); }

    // Records the engine object made for handle; the table keeps the count
    // the caller passes on (from JS_CreateObject or JS_NewInstance).
    void attach(JS_Handle handle, JS_Value* object);
    // The handle of an engine object the table knows, or 0.
    JS_Handle handleOf(JS_Value* object) const;

    // Stores a handler function (taking a count of it), giving back the old one.
    void setHandler(JS_Handle handle, int nameId, JS_Value* function);
    JS_Value* handler(JS_Handle handle, int nameId);

    // Gives back every count the host holds. Must run before JS_Destroy.
    void releaseAll();

private:
    std::deque<HostNode> m_nodes; // a deque: adding never moves the entries
    std::unordered_map<JS_Value*, JS_Handle> m_byObject;
};

} // namespace zeljs::tool

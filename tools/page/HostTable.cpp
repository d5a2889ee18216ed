// HostTable.cpp: handles and the host-side state of browser objects.
#include "HostTable.h"

#include <utility>

namespace zeljs::tool {

PropertyValue PropertyValue::ofText(std::string text)
{
    PropertyValue value;
    value.kind = Text;
    value.text = std::move(text);
    return value;
}

PropertyValue PropertyValue::ofNumber(int number)
{
    PropertyValue value;
    value.kind = Number;
    value.number = number;
    return value;
}

PropertyValue PropertyValue::ofTruth(bool truth)
{
    PropertyValue value;
    value.kind = Truth;
    value.number = truth ? 1 : 0;
    return value;
}

HostTable::~HostTable() { releaseAll(); }

JS_Handle HostTable::add(int classCode, int window)
{
    HostNode node;
    node.classCode = classCode;
    node.window = window;
    m_nodes.push_back(std::move(node));
    return static_cast<JS_Handle>(m_nodes.size());
}

HostNode* HostTable::find(JS_Handle handle)
{
    if (handle == 0 || handle > m_nodes.size())
        return nullptr;
    return &m_nodes[handle - 1];
}

void HostTable::attach(JS_Handle handle, JS_Value* object)
{
    HostNode* node = find(handle);
    if (!node || !object)
        return;
    node->object = object;
    m_byObject[object] = handle;
}

JS_Handle HostTable::handleOf(JS_Value* object) const
{
    auto found = m_byObject.find(object);
    return found == m_byObject.end() ? 0 : found->second;
}

void HostTable::setHandler(JS_Handle handle, int nameId, JS_Value* function)
{
    HostNode* node = find(handle);
    if (!node)
        return;
    JS_Value*& slot = node->handlers[nameId];
    if (slot == function)
        return;
    JS_Value* old = slot;
    slot = function ? JS_NewInstance(function) : nullptr;
    if (old)
        JS_DeleteObject(old);
}

JS_Value* HostTable::handler(JS_Handle handle, int nameId)
{
    HostNode* node = find(handle);
    if (!node)
        return nullptr;
    auto found = node->handlers.find(nameId);
    return found == node->handlers.end() ? nullptr : found->second;
}

void HostTable::releaseAll()
{
    // Handlers first: they hold their home windows, which the objects below
    // also hold; the order of the gives-back does not matter to the engine.
    for (HostNode& node : m_nodes) {
        for (auto& entry : node.handlers)
            if (entry.second)
                JS_DeleteObject(entry.second);
        node.handlers.clear();
    }
    for (HostNode& node : m_nodes) {
        if (node.object)
            JS_DeleteObject(node.object);
        node.object = nullptr;
    }
    m_nodes.clear();
    m_byObject.clear();
}

} // namespace zeljs::tool

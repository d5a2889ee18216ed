// The compiled-script record: creation, counts, and the arena rule of releasing a tree.
#include "frontend/CompiledScript.h"

#include "frontend/Parser.h"

namespace zeljs::frontend {

CompiledScript::CompiledScript(JS_Word arenaValue, bool functionBody)
    : isFunctionBody(functionBody)
    , arena(arenaValue)
{
}

// Heap nodes go with the node storage; arena nodes belong to the host, which
// may already have discarded them, so they are never touched here.
CompiledScript::~CompiledScript() = default;

CompiledScript* CompiledScript::create(JS_Word arena, bool isFunctionBody)
{
    CompiledScript* script = new (std::nothrow) CompiledScript(arena, isFunctionBody);
    if (!script)
        return nullptr;
    script->root = makeNode(script, Root, nullptr, 0);
    if (!script->root) {
        delete script;
        return nullptr;
    }
    script->current = script->root;
    return script;
}

void CompiledScript::release()
{
    if (--m_refCount <= 0)
        delete this;
}

void CompiledScript::releaseFromHost()
{
    if (arena != 0) {
        root = nullptr;
        current = nullptr;
        treeReleased = true;
    }
    release();
}

} // namespace zeljs::frontend

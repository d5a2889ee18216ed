// The compiled-script record: a counted syntax tree and the parser's state.
#pragma once

#include "frontend/NodeStorage.h"
#include "frontend/SyntaxNode.h"
#include "frontend/TokenCode.h"
#include "util/Memory.h"
#include "zeljs32.h"

#include <cstdint>

namespace zeljs::frontend {

// One unit of source: an inline script, an event handler's text, a Function
// constructor body or an eval text. Its holders (the host, execution contexts,
// function objects defined in it) each keep one count; when the last count goes
// the tree is released and the record freed. A tree built in a host arena
// belongs to the host: releasing it only forgets it.
class CompiledScript : public util::Allocated {
public:
    // A script with an empty Root and a count of 0 (the creator takes the first
    // count with retain). A non-zero arena makes every node, the Root included,
    // in host memory from callback 5. Null when memory runs out or the arena
    // cannot supply the Root.
    [[nodiscard]] static CompiledScript* create(JS_Word arena, bool isFunctionBody);

    CompiledScript(const CompiledScript&) = delete;
    CompiledScript& operator=(const CompiledScript&) = delete;

    void retain() { ++m_refCount; }
    // Gives back one count; at 0 or below the tree is released and the record
    // freed, so the caller must not touch the script afterwards.
    void release();

    // The host gives back its count (JS_DeleteScript). The host may discard its
    // arena right away, so an arena tree is forgotten first and treeReleased set;
    // function objects still holding the script then behave as if bodiless.
    void releaseFromHost();

    int32_t refCount() const { return m_refCount; }

private:
    int32_t m_refCount = 0;

public:
    SyntaxNode* root = nullptr;    // the Root node; null once an arena tree is forgotten
    SyntaxNode* current = nullptr; // the parser's insertion point; null after a failed load
    TokenCode lastToken = Complete; // the previous token as the parser finally used it
    // The token the next piece must start with, when a piece ended right after
    // var, function, new or a function's name; 0 otherwise.
    int16_t expectedToken = 0;
    bool isFunctionBody = false;   // return is allowed at top level
    JS_Word arena = 0;             // 0: heap nodes; otherwise the host's arena value
    bool treeReleased = false;     // the host deleted an arena script; its nodes are gone
    // Where a heap script's nodes live; they all go with the record, so every
    // node put into a heap script's tree must come from makeNode.
    NodeStorage nodes;

private:
    CompiledScript(JS_Word arenaValue, bool functionBody);
    ~CompiledScript();
};

} // namespace zeljs::frontend

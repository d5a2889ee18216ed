// Helpers of the parser tests: loading a text into a script whole or in pieces.
#pragma once

#include "frontend/CompiledScript.h"
#include "frontend/Parser.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace zeljs::testing {

// Deletes a test's script: gives back the one count the test took.
struct ScriptReleaser {
    void operator()(frontend::CompiledScript* script) const
    {
        if (script)
            script->release();
    }
};
using ScriptPointer = std::unique_ptr<frontend::CompiledScript, ScriptReleaser>;

inline ScriptPointer makeScript(JS_Word arena = 0, bool isFunctionBody = false)
{
    frontend::CompiledScript* script = frontend::CompiledScript::create(arena, isFunctionBody);
    if (script)
        script->retain();
    return ScriptPointer(script);
}

// Loads text into the script as a host receiving it in pieces does: the pieces
// end at the given offsets (ascending, inside the text); each call gets an
// exact-size heap copy of the bytes not yet consumed followed by the next
// piece, so that a read outside [cursor, end) is a heap overflow the sanitizer
// sees; moreInput is set on every call but the last. Stops at the first result
// that is not NeedMoreInput. *calls, when given, receives the number of calls.
inline int loadInPieces(frontend::CompiledScript* script, const std::string& text, const std::vector<std::size_t>& cuts,
                        std::size_t* calls = nullptr)
{
    std::string pending;
    std::size_t taken = 0;
    int code = frontend::Complete;
    std::size_t made = 0;
    for (std::size_t piece = 0; piece <= cuts.size(); ++piece) {
        const std::size_t to = piece < cuts.size() ? cuts[piece] : text.size();
        pending.append(text, taken, to - taken);
        taken = to;
        const bool moreInput = piece < cuts.size();
        std::unique_ptr<char[]> copy(new char[pending.size()]);
        if (!pending.empty())
            std::memcpy(copy.get(), pending.data(), pending.size());
        const char* cursor = copy.get();
        const char* end = cursor + pending.size();
        code = frontend::loadSource(script, &cursor, end, moreInput);
        ++made;
        if (code != frontend::NeedMoreInput)
            break;
        pending.assign(cursor, end);
    }
    if (calls)
        *calls = made;
    return code;
}

inline int loadWhole(frontend::CompiledScript* script, const std::string& text) { return loadInPieces(script, text, {}); }

} // namespace zeljs::testing

// A recording fake host: installs the six callbacks and keeps what the engine asked.
#pragma once

#include "zeljs32.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zeljs::testing {

struct ErrorReport {
    JS_Handle handle;
    int code;
    std::string message;
};

// One live fake host at a time (the engine's callbacks are process-wide). The
// constructor calls JS_Init with its callbacks, the destructor JS_Destroy.
class FakeHost {
public:
    FakeHost();
    ~FakeHost();
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    static FakeHost& current();

    std::vector<ErrorReport> reports;

    // Arena memory handed out through callback 5, freed when the host goes.
    std::vector<std::pair<JS_Word, uint32_t>> arenaRequests;
    std::vector<void*> arenaBlocks;

    // Loads the whole text into a new heap script; the result code goes to *code.
    JS_Script* load(const std::string& source, int* code);
};

} // namespace zeljs::testing

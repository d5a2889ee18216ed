// A recorder of the host callbacks the front end uses, for internal unit tests.
#pragma once

#include "zeljs32.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zeljs::testing {

// Installs callbacks 5 (arena node memory) and 6 (error reports) straight into
// the engine's callback slots, without JS_Init, and puts the previous ones back
// when it goes. One recorder at a time.
class CallbackRecorder {
public:
    struct Report {
        JS_Handle handle;
        int code;
        std::string message;
    };

    CallbackRecorder();
    ~CallbackRecorder();
    CallbackRecorder(const CallbackRecorder&) = delete;
    CallbackRecorder& operator=(const CallbackRecorder&) = delete;

    static CallbackRecorder& current();

    std::vector<Report> reports;

    // Every callback 5 request in order; the blocks are freed with the recorder.
    std::vector<std::pair<JS_Word, uint32_t>> arenaRequests;
    std::vector<void*> arenaBlocks;
    // From this request on (1-based), callback 5 answers null; 0 never.
    std::size_t failArenaFrom = 0;

private:
    JS_AllocNodeCallback m_previousAllocNode;
    JS_ReportErrorCallback m_previousReportError;
};

} // namespace zeljs::testing

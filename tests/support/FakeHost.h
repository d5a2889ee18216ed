// A recording fake host: installs the six callbacks and keeps what the engine asked.
#pragma once

#include "zeljs32.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zeljs::testing {

struct ErrorReport {
    JS_Handle handle;
    int code;
    std::string message;
};

// What callback 1 answers for one (handle, nameId): kind 0 text, 1 integer,
// 2 truth, anything else null.
struct PropertyAnswer {
    int kind = 3;
    std::string text;
    int integer = 0;
    int truth = 0;
};

struct PropertyRead {
    JS_Handle handle;
    int nameId;
    int classCode;
};

struct PropertyWrite {
    JS_Handle handle;
    int nameId;
    int classCode;
    bool hasText;
    std::string text;
    JS_Value* object;
    int operatorCode;
};

struct HostCall {
    JS_Handle handle;
    JS_Handle second;
    int nativeId;
    JS_Value* arguments;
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
    // Callback 6 also calls this (when set) with the report just recorded: a
    // test can call back into the engine from inside a run.
    std::function<void(const ErrorReport&)> onReport;

    // Callback 1: answers by (handle, nameId); unknown pairs answer null (kind 3).
    std::map<std::pair<JS_Handle, int>, PropertyAnswer> properties;
    std::vector<PropertyRead> reads;
    // Shorthands that program one answer of callback 1.
    void answerText(JS_Handle handle, int nameId, const std::string& text);
    void answerNumber(JS_Handle handle, int nameId, int number);
    void answerTruth(JS_Handle handle, int nameId, bool truth);
    // Callback 2: answers by (handle, nameId); unknown pairs answer null.
    std::map<std::pair<JS_Handle, int>, JS_Value*> objectProperties;
    std::vector<PropertyRead> objectReads;
    // Callback 3: records the write and answers putAnswer (or the text written
    // when answerWithText is set).
    std::vector<PropertyWrite> writes;
    bool answerWithText = true;
    std::string putAnswer;
    // Callback 4: records the call; onCallHost (when set) gives the result and may
    // fill the out-words, otherwise the result is 0.
    std::vector<HostCall> hostCalls;
    std::function<JS_Word(const HostCall&, JS_Word* out1, JS_Word* out2)> onCallHost;

    // Arena memory handed out through callback 5, freed when the host goes.
    std::vector<std::pair<JS_Word, uint32_t>> arenaRequests;
    std::vector<void*> arenaBlocks;
    // From this request on (1-based), callback 5 answers null; 0 never.
    std::size_t failArenaFrom = 0;
    // Overwrites every arena block handed out so far with garbage, as a host that
    // reuses its arena memory does; the engine must not read it afterwards.
    void poisonArena();

    // When set, every callback appends one line to it (the callback's number
    // and arguments), so that the order of all callbacks is kept in one place.
    std::string* journal = nullptr;

    // Loads the whole text into a new heap script; the result code goes to *code.
    // With the environment variable ZELJS_COLLECT_SCRIPTS naming a file, the
    // text is also appended to that file (a "#script LENGTH" line, then the
    // text), which collects the scripts of a whole test program.
    JS_Script* load(const std::string& source, int* code);
};

// With ZELJS_COLLECT_SCRIPTS set, appends source to the file it names as
// FakeHost::load does; tests that load handler bodies themselves call it, so
// that those bodies are collected too.
void collectScript(const std::string& source);

} // namespace zeljs::testing

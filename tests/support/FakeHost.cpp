// The recording fake host behind the behaviour tests.
#include "support/FakeHost.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

namespace zeljs::testing {

namespace {

FakeHost* g_current = nullptr;

// One line of the journal, when the host keeps one.
void note(FakeHost& host, const std::string& line)
{
    if (host.journal)
        *host.journal += line + "\n";
}

std::string words(std::initializer_list<long long> numbers)
{
    std::string line;
    for (long long number : numbers)
        line += " " + std::to_string(number);
    return line;
}

int JS_CALL getProperty(JS_Handle handle, int nameId, int classCode, const char** text, int* integer, int* truth)
{
    FakeHost& host = FakeHost::current();
    host.reads.push_back({handle, nameId, classCode});
    note(host, "callback 1" + words({static_cast<long long>(handle), nameId, classCode}));
    auto found = host.properties.find({handle, nameId});
    if (found == host.properties.end())
        return 3;
    const PropertyAnswer& answer = found->second;
    *text = answer.text.c_str();
    *integer = answer.integer;
    *truth = answer.truth;
    return answer.kind;
}

JS_Value* JS_CALL getObjectProperty(JS_Handle handle, int nameId, int classCode)
{
    FakeHost& host = FakeHost::current();
    host.objectReads.push_back({handle, nameId, classCode});
    note(host, "callback 2" + words({static_cast<long long>(handle), nameId, classCode}));
    auto found = host.objectProperties.find({handle, nameId});
    return found == host.objectProperties.end() ? nullptr : found->second;
}

const char* JS_CALL putProperty(JS_Handle handle, int nameId, int classCode, const char* text, JS_Value* object,
                                int operatorCode)
{
    FakeHost& host = FakeHost::current();
    host.writes.push_back({handle, nameId, classCode, text != nullptr, text ? text : "", object, operatorCode});
    note(host, "callback 3" + words({static_cast<long long>(handle), nameId, classCode, operatorCode}) +
                   (object ? " object" : "") + (text ? std::string(" text ") + text : std::string()));
    if (host.answerWithText)
        return text;
    return host.putAnswer.c_str();
}

JS_Word JS_CALL callHost(JS_Handle handle, JS_Handle second, int nativeId, JS_Value* arguments, JS_Word* out1,
                         JS_Word* out2)
{
    FakeHost& host = FakeHost::current();
    host.hostCalls.push_back({handle, second, nativeId, arguments});
    note(host, "callback 4" + words({static_cast<long long>(handle), static_cast<long long>(second), nativeId}) +
                   (arguments ? " arguments" : ""));
    return host.onCallHost ? host.onCallHost(host.hostCalls.back(), out1, out2) : 0;
}

void* JS_CALL allocNode(JS_Word arena, uint32_t size)
{
    FakeHost& host = FakeHost::current();
    host.arenaRequests.emplace_back(arena, size);
    if (host.failArenaFrom != 0 && host.arenaRequests.size() >= host.failArenaFrom)
        return nullptr;
    void* block = std::calloc(1, size);
    host.arenaBlocks.push_back(block);
    return block;
}

void JS_CALL reportError(JS_Handle handle, int code, const char* message)
{
    FakeHost& host = FakeHost::current();
    host.reports.push_back({handle, code, message ? message : ""});
    note(host, "callback 6" + words({static_cast<long long>(handle), code}) + " " + (message ? message : ""));
    if (host.onReport) {
        // A copy: the hook may cause further reports, which move the vector.
        const ErrorReport report = host.reports.back();
        host.onReport(report);
    }
}

} // namespace

FakeHost::FakeHost()
{
    g_current = this;
    JS_Init(getProperty, getObjectProperty, putProperty, callHost, allocNode, reportError);
}

FakeHost::~FakeHost()
{
    JS_Destroy();
    for (void* block : arenaBlocks)
        std::free(block);
    g_current = nullptr;
}

FakeHost& FakeHost::current() { return *g_current; }

void FakeHost::answerText(JS_Handle handle, int nameId, const std::string& text)
{
    PropertyAnswer& answer = properties[{handle, nameId}];
    answer.kind = 0;
    answer.text = text;
}

void FakeHost::answerNumber(JS_Handle handle, int nameId, int number)
{
    PropertyAnswer& answer = properties[{handle, nameId}];
    answer.kind = 1;
    answer.integer = number;
}

void FakeHost::answerTruth(JS_Handle handle, int nameId, bool truth)
{
    PropertyAnswer& answer = properties[{handle, nameId}];
    answer.kind = 2;
    answer.truth = truth ? 1 : 0;
}

void FakeHost::poisonArena()
{
    for (std::size_t i = 0; i < arenaBlocks.size(); ++i)
        std::memset(arenaBlocks[i], 0xA5, arenaRequests[i].second);
}

void collectScript(const std::string& source)
{
    if (const char* collected = std::getenv("ZELJS_COLLECT_SCRIPTS")) {
        if (std::FILE* file = std::fopen(collected, "ab")) {
            std::fprintf(file, "#script %zu\n", source.size());
            std::fwrite(source.data(), 1, source.size(), file);
            std::fputc('\n', file);
            std::fclose(file);
        }
    }
}

JS_Script* FakeHost::load(const std::string& source, int* code)
{
    collectScript(source);
    JS_Script* script = JS_CreateScript(0);
    const char* cursor = source.data();
    *code = JS_LoadScript(script, &cursor, source.data() + source.size(), 0);
    return script;
}

} // namespace zeljs::testing

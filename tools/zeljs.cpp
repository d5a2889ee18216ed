// zeljs: a command-line host of the ZELJS32 engine, and an example of embedding it.
//
//   zeljs check FILE    compile FILE (or standard input, for "-") and report
//                       "FILE: parsed" or the engine's syntax-error excerpt
//
// It uses only the public interface, include/zeljs32.h, as a browser would:
// start the engine with the host's callbacks, create a script, feed it the text
// in pieces as they arrive, and give everything back at the end.
#include "zeljs32.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <istream>
#include <string>

namespace {

// Exit statuses.
constexpr int kExitParsed = 0;
constexpr int kExitSyntaxError = 1;
constexpr int kExitUsage = 2; // also for files that cannot be read

// Text reaches the engine in pieces of this size, as from a network or a file
// read in blocks. Small enough that ordinary scripts span several pieces.
constexpr std::size_t kPieceSize = 4096;

// What the engine reported through callback 6 during the current load. The
// engine's message is valid only during the call, so it is copied.
struct ErrorLog {
    int code = 0;
    std::string message;
};
ErrorLog g_errors;

// The host's callbacks. The engine calls them on this thread only. This host
// has no browser objects yet, so the object callbacks answer "nothing there";
// a browser would look the handle up in its own object tables here.

// Callback 1: a plain property of a host object. Any answer but 0, 1 or 2 means null.
int JS_CALL getProperty(JS_Handle, int, int, const char**, int*, int*)
{
    return -1;
}

// Callback 2: an object-valued property of a host object; null means none.
JS_Value* JS_CALL getObjectProperty(JS_Handle, int, int)
{
    return nullptr;
}

// Callback 3: an assignment to a host property; the answer is the host's text
// for the new value, null when it keeps none.
const char* JS_CALL putProperty(JS_Handle, int, int, const char*, JS_Value*, int)
{
    return nullptr;
}

// Callback 4: a browser method (document.write, alert, ...). Only scripts that
// run call it; checking never runs a script.
JS_Word JS_CALL callHost(JS_Handle, JS_Handle, int, JS_Value*, JS_Word*, JS_Word*)
{
    return 0;
}

// Callback 5: node memory for scripts created with a non-zero arena. This host
// creates its scripts with arena 0, so the engine keeps the tree on its own heap.
void* JS_CALL allocNode(JS_Word, uint32_t)
{
    return nullptr;
}

// Callback 6: an error report. For a syntax error (code 1000) the message is an
// excerpt of the source from shortly before the point where parsing stopped.
void JS_CALL reportError(JS_Handle, int code, const char* message)
{
    if (g_errors.code != 0)
        return; // keep the first report of this load
    g_errors.code = code;
    g_errors.message = message ? message : "";
}

enum class CheckResult { Parsed, SyntaxError, Failed };

// Loads everything the stream holds into one script, piece by piece. After
// JS_RESULT_NEED_MORE_INPUT the engine's cursor rests on the first byte it has
// not consumed (the start of a token that may continue in the next piece); the
// next call passes those bytes again, followed by the new piece. The last call
// passes moreInput 0.
CheckResult loadInPieces(JS_Script* script, std::istream& in, const std::string& name)
{
    std::string pending; // bytes handed to the engine but not consumed yet
    char piece[kPieceSize];
    for (;;) {
        in.read(piece, sizeof piece);
        if (in.bad()) {
            std::fprintf(stderr, "zeljs: %s: read error\n", name.c_str());
            return CheckResult::Failed;
        }
        pending.append(piece, static_cast<std::size_t>(in.gcount()));
        const bool moreInput = !in.eof();

        const char* const begin = pending.data();
        const char* const end = begin + pending.size();
        const char* cursor = begin;
        const int result = JS_LoadScript(script, &cursor, end, moreInput ? 1 : 0);
        if (cursor < begin || cursor > end) {
            std::fprintf(stderr, "zeljs: %s: the engine moved the cursor outside the text\n", name.c_str());
            return CheckResult::Failed;
        }

        if (result == JS_RESULT_SYNTAX_ERROR)
            return CheckResult::SyntaxError;
        if (moreInput && (result == JS_RESULT_NEED_MORE_INPUT || result == JS_RESULT_COMPLETE)) {
            pending.erase(0, static_cast<std::size_t>(cursor - begin));
            continue;
        }
        if (!moreInput && result == JS_RESULT_COMPLETE)
            return CheckResult::Parsed;

        std::fprintf(stderr, "zeljs: %s: unexpected answer %d from JS_LoadScript\n", name.c_str(), result);
        return CheckResult::Failed;
    }
}

// zeljs check FILE: compiles the file and says whether it parses.
int checkCommand(const char* path)
{
    const bool fromStandardInput = std::strcmp(path, "-") == 0;
    std::ifstream file;
    if (!fromStandardInput) {
        file.open(path, std::ios::in | std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "zeljs: %s: cannot open: %s\n", path, std::strerror(errno));
            return kExitUsage;
        }
    }
    std::istream& in = fromStandardInput ? std::cin : file;

    JS_Init(getProperty, getObjectProperty, putProperty, callHost, allocNode, reportError);
    g_errors = ErrorLog{};

    int status = kExitUsage;
    JS_Script* script = JS_CreateScript(0);
    if (!script) {
        std::fprintf(stderr, "zeljs: %s: the engine could not create a script (out of memory)\n", path);
    } else {
        switch (loadInPieces(script, in, path)) {
        case CheckResult::Parsed:
            std::printf("%s: parsed\n", path);
            status = kExitParsed;
            break;
        case CheckResult::SyntaxError: {
            // The excerpt starts up to 20 bytes before the point where parsing
            // stopped, or at the line feed that begins its line, and runs to the
            // end of the text (at most 1024 bytes). It is printed as it is, on
            // the lines after the file's name.
            const std::string& excerpt = g_errors.message;
            const char* lineStart = !excerpt.empty() && excerpt.front() == '\n' ? "" : "\n";
            const char* lineEnd = !excerpt.empty() && excerpt.back() == '\n' ? "" : "\n";
            std::fprintf(stderr, "%s: syntax error:%s%s%s", path, lineStart, excerpt.c_str(), lineEnd);
            status = kExitSyntaxError;
            break;
        }
        case CheckResult::Failed:
            status = kExitUsage;
            break;
        }
        JS_DeleteScript(script);
    }

    JS_Destroy();
    return status;
}

void printUsage()
{
    std::fprintf(stderr,
                 "usage: zeljs check FILE\n"
                 "  Compiles the script in FILE (\"-\" for standard input) and prints\n"
                 "  \"FILE: parsed\", or the syntax error the engine reported.\n"
                 "  Exit status: 0 parsed, 1 syntax error, 2 usage or read error.\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "check") == 0)
        return checkCommand(argv[2]);
    printUsage();
    return kExitUsage;
}

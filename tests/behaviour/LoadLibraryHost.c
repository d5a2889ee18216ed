/* LoadLibraryHost.c: a Windows host that loads ZELJS32.DLL at run time, as a
 * browser of the period does: LoadLibrary, then GetProcAddress for each of the
 * seventeen exports by its plain name, then a page-like script run through all
 * six callbacks. Exits with 0 when every check holds, and prints each failure.
 * Only the types and constants of zeljs32.h are used; nothing links against
 * the DLL. */
#include "zeljs32.h"

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The exports' types, as a host declares them for GetProcAddress. */
typedef void(JS_CALL *InitFunction)(JS_GetPropertyCallback, JS_GetObjectPropertyCallback, JS_PutPropertyCallback,
                                    JS_CallHostCallback, JS_AllocNodeCallback, JS_ReportErrorCallback);
typedef void(JS_CALL *DestroyFunction)(void);
typedef JS_Script *(JS_CALL *CreateScriptFunction)(JS_Word);
typedef int(JS_CALL *LoadScriptFunction)(JS_Script *, const char **, const char *, int);
typedef void(JS_CALL *DeleteScriptFunction)(JS_Script *);
/* The third argument is the length of the text in characters: main passes 12 for "return false". */
typedef JS_Value *(JS_CALL *LoadEventHandlerFunction)(int, const char *, int, JS_Value *);
typedef JS_Value *(JS_CALL *NewInstanceFunction)(JS_Value *);
typedef JS_Context *(JS_CALL *CreateEvalContextFunction)(JS_Value *, JS_Script *, JS_Value *, JS_Value *);
typedef void(JS_CALL *DeleteEvalContextFunction)(JS_Context *);
typedef int(JS_CALL *EvaluateFunction)(JS_Context *, const char **);
typedef JS_Value *(JS_CALL *CreateObjectFunction)(int, JS_Handle, JS_Value *);
typedef void(JS_CALL *DeleteObjectFunction)(JS_Value *);
typedef JS_Value *(JS_CALL *AddObjectIdxFunction)(JS_Value *, int, int, JS_Word, JS_Handle, JS_Value *);
typedef const char *(JS_CALL *GetObjectStringValueFunction)(JS_Value *, int, int);
typedef const char *(JS_CALL *GetStringValueFunction)(JS_Value *);
typedef JS_Value *(JS_CALL *GetObjectHandleValueFunction)(JS_Value *, int, int);
typedef JS_Value *(JS_CALL *GetObjectByNameFunction)(JS_Value *, const char *);

/* main fills every member by name before the first engine call, so the callbacks can use the table
   too: callHost reads its arguments through getObjectStringValue. */
static struct {
    InitFunction init;
    DestroyFunction destroy;
    CreateScriptFunction createScript;
    LoadScriptFunction loadScript;
    DeleteScriptFunction deleteScript;
    LoadEventHandlerFunction loadEventHandler;
    NewInstanceFunction newInstance;
    CreateEvalContextFunction createEvalContext;
    DeleteEvalContextFunction deleteEvalContext;
    EvaluateFunction evaluate;
    CreateObjectFunction createObject;
    DeleteObjectFunction deleteObject;
    AddObjectIdxFunction addObjectIdx;
    GetObjectStringValueFunction getObjectStringValue;
    GetStringValueFunction getStringValue;
    GetObjectHandleValueFunction getObjectHandleValue;
    GetObjectByNameFunction getObjectByName;
} js;

/* The host's objects and the numbers it shares with the engine. */
enum {
    /* The callbacks compare the handle they receive with these values, so the two must stay
       different. kArena must differ from 0, because main passes 0 for the scripts that should not
       use allocNode. */
    kWindowHandle = 0x100,
    kDocumentHandle = 0x200,
    kArena = 7
};

/* Counts failed checks and missing exports alike; main's exit code depends on it. */
static int failures = 0;

/* A failed check is only counted and printed, and the run goes on. Code after a check therefore
   can't assume that its condition held. */
static void check(int condition, const char *what)
{
    if (!condition) {
        printf("FAILED: %s\n", what);
        ++failures;
    }
}

/* What the callbacks saw. */
static JS_Value *documentObject = NULL;
/* These counters are never reset between runs, so main tests them for being above zero and not for
   exact values. nodeAllocations is also the next free index in nodeBlocks. */
static int propertyReads = 0, objectReads = 0, propertyWrites = 0, hostCalls = 0, nodeAllocations = 0;
/* Text from successive writes piles up here. The comparison in main holds only if the page's
   script wrote exactly once and no earlier script wrote anything. */
static char written[256] = "";
static char statusText[64] = "";
/* The last report stays until the next one replaces it. The syntax error leaves code 1000 and
   handle 0, so the later check for 1001 and the window's handle can't pass on old values. */
static int lastErrorCode = 0;
static JS_Handle lastErrorHandle = 0;
static char lastErrorMessage[1024] = "";

/* Callback 1: the document's plain properties (its title, whatever the id). */
static int JS_CALL getProperty(JS_Handle host, int nameId, int classCode, const char **text, int *integer,
                               int *truth)
{
    (void)nameId; (void)integer; (void)truth;
    /* Counted before the handle is tested, so refused reads count as well. */
    ++propertyReads;
    if (host == kDocumentHandle && classCode == JS_CLASS_DOCUMENT) {
        *text = "A Page of 1996";
        /* The text is a string literal, so the pointer stays valid after the callback returns. */
        return 0;
    }
    /* For other objects the three output parameters are left untouched, and only the result tells
       the engine that there is no answer. */
    return -1;
}

/* Callback 2: the window's document. */
static JS_Value *JS_CALL getObjectProperty(JS_Handle host, int nameId, int classCode)
{
    ++objectReads;
    if (host == kWindowHandle && classCode == JS_CLASS_WINDOW && nameId == JS_NAME_DOCUMENT)
        return documentObject;
    /* Any other handle, class or name gets no object. */
    return NULL;
}

/* Callback 3: window.status and the like; the host keeps the text. */
static const char *JS_CALL putProperty(JS_Handle host, int nameId, int classCode, const char *text,
                                       JS_Value *object, int operatorCode)
{
    (void)nameId; (void)object;
    ++propertyWrites;
    if (host == kWindowHandle && classCode == JS_CLASS_WINDOW && text && operatorCode == JS_OPERATOR_ASSIGN)
        snprintf(statusText, sizeof statusText, "%s", text);
    /* The answer is the stored text even when the write was not accepted. The buffer is static, so
       the pointer outlives the call, but the next accepted write changes what it points to. */
    return statusText;
}

/* Callback 4: document.write keeps its first argument; the window is open. */
static JS_Word JS_CALL callHost(JS_Handle host, JS_Handle second, int nativeId, JS_Value *arguments,
                                JS_Word *out1, JS_Word *out2)
{
    (void)second; (void)out1; (void)out2;
    ++hostCalls;
    /* Tested before the handle, so this id gets 1 for any object. */
    if (nativeId == 500)
        return 1;
    if (host == kDocumentHandle && nativeId == JS_NATIVE_DOCUMENT_WRITE && arguments) {
        /* The text is appended at strlen(written), and the room left shrinks by the same amount.
           The 34 characters of the page's heading leave 222 bytes, terminator included, for a
           further write; longer text is cut off. */
        const char *text = js.getObjectStringValue(arguments, 1, 1);
        if (text)
            snprintf(written + strlen(written), sizeof written - strlen(written), "%s", text);
    }
    return 0;
}

/* Callback 5: node memory for the arena script, freed by the host at the end. */
static void *nodeBlocks[4096];
static void *JS_CALL allocNode(JS_Word arena, uint32_t size)
{
    void *block;
    /* A full table refuses the request before malloc is called, so no block is handed out that
       main could not free later. */
    if (arena != kArena || nodeAllocations >= (int)(sizeof nodeBlocks / sizeof nodeBlocks[0]))
        return NULL;
    block = malloc(size);
    /* Only successful allocations are recorded, so the entries below nodeAllocations are never
       NULL. */
    if (block)
        nodeBlocks[nodeAllocations++] = block;
    return block;
}

/* Callback 6: error reports. */
static void JS_CALL reportError(JS_Handle handle, int code, const char *message)
{
    lastErrorCode = code;
    lastErrorHandle = handle;
    /* The message is copied, so main's later comparison doesn't depend on how long the engine
       keeps its text. A null message becomes an empty string. */
    snprintf(lastErrorMessage, sizeof lastErrorMessage, "%s", message ? message : "");
}

/* A missing export doesn't stop the lookups. main tests the failure count after the last one, so a
   single run names every missing export. */
static FARPROC lookUp(HMODULE library, const char *name)
{
    FARPROC function = GetProcAddress(library, name);
    if (!function) {
        printf("FAILED: GetProcAddress(\"%s\")\n", name);
        ++failures;
    }
    return function;
}

/* Loads the text into a new script of the arena and runs it against the
 * window to its end, continuing after every suspension. */
static int run(JS_Value *window, JS_Word arena, const char *source, char *result, size_t resultSize,
               int *suspensions)
{
    const char *cursor = source;
    const char *text = NULL;
    JS_Script *script = js.createScript(arena);
    JS_Context *context;
    int code;
    int calls = 0;
    /* main reuses one buffer for all runs. Emptying it first means that an early return can't
       leave the previous script's value to be compared. */
    result[0] = '\0';
    *suspensions = 0;
    if (!script)
        return -1;
    /* The end pointer is one past the last character and excludes the terminator. It is computed
       from source, which stays fixed, while the engine receives the address of cursor. */
    code = js.loadScript(script, &cursor, source + strlen(source), 0);
    if (code != JS_RESULT_COMPLETE) {
        /* No context exists yet at this point, so the script is all there is to release. The
           load's own code goes back to the caller, which compares it with the expected one. */
        js.deleteScript(script);
        return code;
    }
    context = js.createEvalContext(window, script, NULL, NULL);
    /* Each further call continues the same context. The limit keeps a script that never ends from
       hanging the test: after 1000 busy results the loop stops and returns JS_RESULT_BUSY, which
       fails the caller's check. */
    do {
        code = js.evaluate(context, &text);
        if (code == JS_RESULT_BUSY)
            ++*suspensions;
    } while (code == JS_RESULT_BUSY && ++calls < 1000);
    /* The text is copied out before the context and script are deleted, because the engine
       supplied the pointer. It is still NULL if no call set it, and result then stays empty. */
    if (text)
        snprintf(result, resultSize, "%s", text);
    js.deleteEvalContext(context);
    js.deleteScript(script);
    return code;
}

int main(void)
{
    /* The last line is a bare expression, so its value, 20000 after the loop, becomes the script's
       result. The variable greeting is read back by name near the end of main. */
    static const char page[] = "var greeting = 'Welcome to ' + document.title;\n"
                               "document.write('<H1>' + greeting + '</H1>');\n"
                               "window.status = 'Page loaded';\n"
                               "var count = 0;\n"
                               "while (count < 20000) count++;\n"
                               "count\n";
    char result[256];
    int suspensions = 0;
    int code;
    JS_Value *window;
    JS_Value *handler;
    JS_Value *extra;
    JS_Context *context;
    JS_Script *broken;
    const char *cursor;
    const char *text = NULL;
    int i;

    HMODULE library = LoadLibraryA("ZELJS32.DLL");
    if (!library) {
        printf("FAILED: LoadLibrary(\"ZELJS32.DLL\"): error %lu\n", (unsigned long)GetLastError());
        return 1;
    }
    /* FARPROC is first cast to the plain type void (*)(void) and then to the real one, the usual
       way to convert between unlike function types without a compiler warning. The same holds for
       the lookups below. */
    js.init = (InitFunction)(void (*)(void))lookUp(library, "JS_Init");
    js.destroy = (DestroyFunction)(void (*)(void))lookUp(library, "JS_Destroy");
    js.createScript = (CreateScriptFunction)(void (*)(void))lookUp(library, "JS_CreateScript");
    js.loadScript = (LoadScriptFunction)(void (*)(void))lookUp(library, "JS_LoadScript");
    js.deleteScript = (DeleteScriptFunction)(void (*)(void))lookUp(library, "JS_DeleteScript");
    js.loadEventHandler = (LoadEventHandlerFunction)(void (*)(void))lookUp(library, "JS_LoadEventHandler");
    js.newInstance = (NewInstanceFunction)(void (*)(void))lookUp(library, "JS_NewInstance");
    js.createEvalContext = (CreateEvalContextFunction)(void (*)(void))lookUp(library, "JS_CreateEvalContext");
    js.deleteEvalContext = (DeleteEvalContextFunction)(void (*)(void))lookUp(library, "JS_DeleteEvalContext");
    js.evaluate = (EvaluateFunction)(void (*)(void))lookUp(library, "JS_Evaluate");
    js.createObject = (CreateObjectFunction)(void (*)(void))lookUp(library, "JS_CreateObject");
    js.deleteObject = (DeleteObjectFunction)(void (*)(void))lookUp(library, "JS_DeleteObject");
    js.addObjectIdx = (AddObjectIdxFunction)(void (*)(void))lookUp(library, "JS_AddObjectIdx");
    js.getObjectStringValue =
        (GetObjectStringValueFunction)(void (*)(void))lookUp(library, "JS_GetObjectStringValue");
    js.getStringValue = (GetStringValueFunction)(void (*)(void))lookUp(library, "JS_GetStringValue");
    js.getObjectHandleValue =
        (GetObjectHandleValueFunction)(void (*)(void))lookUp(library, "JS_GetObjectHandleValue");
    js.getObjectByName = (GetObjectByNameFunction)(void (*)(void))lookUp(library, "JS_GetObjectByName");
    /* A missing export leaves a null pointer in the table, so main leaves before anything is
       called through it. */
    if (failures) {
        FreeLibrary(library);
        return 1;
    }

    /* The callbacks are registered before any object or script is made, in the order of their
       numbers, 1 to 6. */
    js.init(getProperty, getObjectProperty, putProperty, callHost, allocNode, reportError);
    window = js.createObject(JS_CLASS_WINDOW, kWindowHandle, NULL);
    /* The window comes first because the document is created with it as third argument. The result
       goes into the file's variable, since getObjectProperty must return it once the page's script
       asks for document. */
    documentObject = js.createObject(JS_CLASS_DOCUMENT, kDocumentHandle, window);
    check(window && documentObject, "JS_CreateObject makes the window and its document");

    /* The page: callbacks 2 (document), 1 (title), 4 (write), 3 (status), and
     * a loop long enough to be suspended and continued. */
    code = run(window, 0, page, result, sizeof result, &suspensions);
    check(code == JS_RESULT_OTHER, "the page's script ends with 1789");
    check(strcmp(result, "20000") == 0, "the page's final value is 20000");
    check(suspensions > 0, "the loop was suspended (1234) and continued");
    check(objectReads > 0 && propertyReads > 0, "callbacks 1 and 2 answered document.title");
    check(hostCalls > 0 && strcmp(written, "<H1>Welcome to A Page of 1996</H1>") == 0,
          "callback 4 received document.write's text");
    check(propertyWrites > 0 && strcmp(statusText, "Page loaded") == 0, "callback 3 received window.status");

    /* Callback 5: a script whose nodes live in the host's arena. */
    code = run(window, kArena, "var doubled = 21 * 2; doubled", result, sizeof result, &suspensions);
    check(code == JS_RESULT_OTHER && strcmp(result, "42") == 0, "the arena script runs to 42");
    /* The page ran with arena 0, for which allocNode counts nothing, so a count above zero must
       come from this script. */
    check(nodeAllocations > 0, "callback 5 gave the arena script its nodes");

    /* Callback 6: a syntax error (handle 0) and a run-time error (the window's handle). */
    broken = js.createScript(0);
    cursor = "x = = 1";
    code = js.loadScript(broken, &cursor, cursor + strlen(cursor), 0);
    check(code == JS_RESULT_SYNTAX_ERROR && lastErrorCode == 1000 && lastErrorHandle == 0,
          "a syntax error is reported through callback 6 with code 1000");
    js.deleteScript(broken);
    /* This text loads without error and fails only when evaluated, so the code comes from the loop
       in run and not from its load step. */
    code = run(window, 0, "missing.value", result, sizeof result, &suspensions);
    check(code == JS_RESULT_RUNTIME_ERROR && lastErrorCode == 1001 && lastErrorHandle == kWindowHandle &&
              strcmp(lastErrorMessage, "missing.value") == 0,
          "a run-time error is reported through callback 6 with code 1001 and the expression");

    /* An event handler that returns false, as an onclick cancelling a link. */
    handler = js.loadEventHandler(1, "return false", 12, window);
    check(handler != NULL, "JS_LoadEventHandler compiles the handler");
    /* A handler takes the third argument and leaves the script NULL, the reverse of the call in
       run. */
    context = handler ? js.createEvalContext(window, NULL, handler, documentObject) : NULL;
    /* A single call is made without the loop of run, so a suspended handler would fail the check.
       The fallback 0 differs from 9000, so a missing context fails it as well. */
    code = context ? js.evaluate(context, &text) : 0;
    check(code == JS_RESULT_FALSE, "the handler ends with 9000");
    js.deleteEvalContext(context);
    js.deleteObject(handler);

    /* Reading values back, and taking and giving back a reference. */
    check(js.getObjectByName(window, "greeting") != NULL, "JS_GetObjectByName finds the page's variable");
    /* The script and context that set greeting are long deleted; the value is reached through the
       window, which still exists. */
    text = js.getStringValue(js.getObjectByName(window, "greeting"));
    check(text && strcmp(text, "Welcome to A Page of 1996") == 0, "JS_GetStringValue reads it");
    extra = js.newInstance(window);
    check(extra == window, "JS_NewInstance answers the same object");
    /* Gives back only the reference taken by newInstance. The window itself must survive until its
       own deleteObject below. */
    js.deleteObject(extra);
    (void)js.addObjectIdx;
    (void)js.getObjectHandleValue;

    js.deleteObject(documentObject);
    js.deleteObject(window);
    js.destroy();
    /* The blocks are freed only after the engine is shut down, since until then it may still refer
       to nodes placed in them. */
    for (i = 0; i < nodeAllocations; ++i)
        free(nodeBlocks[i]);
    /* Unloading comes after the last call through the table, because its pointers lead into the
       library. */
    FreeLibrary(library);

    if (failures == 0)
        printf("all checks passed\n");
    return failures == 0 ? 0 : 1;
}

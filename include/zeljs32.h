/* zeljs32.h: the public C interface of the ZELJS32 script engine. */
#ifndef ZELJS32_H
#define ZELJS32_H

#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
#define JS_CALL __stdcall
#else
#define JS_CALL
#endif

#if defined(ZELJS32_BUILDING)
#if defined(_WIN32)
#define JS_EXPORT __declspec(dllexport)
#else
#define JS_EXPORT __attribute__((visibility("default")))
#endif
#else
#define JS_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct JS_Value JS_Value;     /* any engine value: primitive, object or function (opaque) */
typedef struct JS_Script JS_Script;   /* a compiled script (opaque) */
typedef struct JS_Context JS_Context; /* an execution context (opaque) */
typedef uintptr_t JS_Handle;          /* the host's handle of one of its objects */
typedef intptr_t JS_Word;             /* a machine word: a number or a pointer */

/* Callback 1: read a plain property of a host object. Answer 0 with *text set
 * (a string), 1 with *integer set (a number), 2 with *truth set (a boolean), or
 * anything else (null). nameId 65535 asks for the object's own name. */
typedef int (JS_CALL *JS_GetPropertyCallback)(JS_Handle host, int nameId, int classCode,
                                              const char **text, int *integer, int *truth);
/* Callback 2: read an object-valued property of a host object (or null). */
typedef JS_Value *(JS_CALL *JS_GetObjectPropertyCallback)(JS_Handle host, int nameId, int classCode);
/* Callback 3: assign to a host property; text for plain properties, object for
 * object-valued ones, operatorCode the assignment's token code (322 for "="). */
typedef const char *(JS_CALL *JS_PutPropertyCallback)(JS_Handle host, int nameId, int classCode,
                                                      const char *text, JS_Value *object, int operatorCode);
/* Callback 4: run a browser method (nativeId), the Image constructor (2027) or
 * the window-closed query (500). Must not be null. */
typedef JS_Word (JS_CALL *JS_CallHostCallback)(JS_Handle host, JS_Handle second, int nativeId,
                                               JS_Value *arguments, JS_Word *out1, JS_Word *out2);
/* Callback 5: node memory for scripts created with a non-zero arena. The engine
 * never frees it. Must not be null when such scripts are loaded. */
typedef void *(JS_CALL *JS_AllocNodeCallback)(JS_Word arena, uint32_t size);
/* Callback 6: an error report. code 1000 (syntax error, handle 0, a source
 * excerpt) or 1001 (run-time error, the global object's handle, the failing
 * expression). The message holds at most 1024 bytes with its terminator and is
 * valid only during the call. */
typedef void (JS_CALL *JS_ReportErrorCallback)(JS_Handle handle, int code, const char *message);

/* Result codes. */
enum {
    JS_RESULT_COMPLETE = 1111,        /* JS_LoadScript: all text consumed */
    JS_RESULT_NEED_MORE_INPUT = 700,  /* JS_LoadScript: call again with more text */
    JS_RESULT_SYNTAX_ERROR = 1000,    /* reported through callback 6 */
    JS_RESULT_RUNTIME_ERROR = 1001,   /* reported through callback 6 */
    JS_RESULT_NO_OBJECT = 5555,       /* the script or context argument was null */
    JS_RESULT_BUSY = 1234,            /* not run (busy or modal), or suspended */
    JS_RESULT_TRUE = 7777,            /* the run ended with the value true */
    JS_RESULT_FALSE = 9000,           /* the run ended with the value false */
    JS_RESULT_OTHER = 1789            /* the run ended with any other value, or none */
};

/* The assignment operator code a plain "=" passes to callback 3. */
enum { JS_OPERATOR_ASSIGN = 322 };

/* The predefined-name id under which callback 1 is asked for an object's own name. */
enum { JS_NAME_OWN_NAME = 65535 };

/* Starts the engine with the host's six callbacks (callbacks 1 to 6 above). */
JS_EXPORT void JS_CALL JS_Init(JS_GetPropertyCallback, JS_GetObjectPropertyCallback, JS_PutPropertyCallback,
                               JS_CallHostCallback, JS_AllocNodeCallback, JS_ReportErrorCallback);
/* Destroys all engine state; every engine pointer the host still holds is invalid afterwards. */
JS_EXPORT void JS_CALL JS_Destroy(void);

/* A new, empty script owned by the host (arena 0: nodes on the engine's heap;
 * otherwise nodes come from callback 5 with this arena value, the first one, for
 * the script's root, at once). Null when memory runs out, when callback 5 is
 * absent or answers null for the root, or before JS_Init. */
JS_EXPORT JS_Script *JS_CALL JS_CreateScript(JS_Word arena);
/* Loads source text from *cursor up to end into the script, advancing *cursor.
 * Answers 1111 (all text consumed; *cursor is end), 700 (moreInput set; *cursor
 * rests on the first unconsumed byte: call again with the unconsumed rest
 * followed by the new text), 1000 or 5555 (null script). 1000 is a syntax error,
 * reported once through callback 6, or a failed allocation (engine memory, or
 * callback 5 answering null), which is not reported; either way the script stays
 * failed and later loads answer 1000 at once. A null cursor, a null *cursor, a
 * null end or an end before *cursor is loaded as empty input. Text may be split
 * into pieces anywhere. */
JS_EXPORT int JS_CALL JS_LoadScript(JS_Script *script, const char **cursor, const char *end, int moreInput);
/* Gives back the host's reference; contexts and functions may keep the script
 * alive. The nodes of an arena script are never touched again, so the host may
 * reuse its arena at once. A null script does nothing. */
JS_EXPORT void JS_CALL JS_DeleteScript(JS_Script *script);
/* Compiles an event handler's text (length bytes from source) into a function
 * object owned by the host (give it back with JS_DeleteObject); null after a
 * syntax error, which is reported once through callback 6 with code 1000.
 * functionId is the host's number for the handler. instance becomes the
 * handler's home object: pass the window the handler's page belongs to, and
 * every run of the handler uses it as the global object in place of the one
 * given to JS_CreateEvalContext; pass null to run in that context's global
 * object. The element the handler belongs to is the thisObject of
 * JS_CreateEvalContext, whose properties the handler's bare names reach. The
 * handler's top-level function declarations become properties of the global
 * object when its context is created. */
JS_EXPORT JS_Value *JS_CALL JS_LoadEventHandler(int functionId, const char *source, int length, JS_Value *instance);
/* Takes another counted reference to an engine value; give it back with JS_DeleteObject. */
JS_EXPORT JS_Value *JS_CALL JS_NewInstance(JS_Value *value);

/* A context that runs script (from its first statement) or, without a script,
 * function's body (an event handler; a function with a home object runs against
 * that object instead of globalObject), with thisObject as `this` (may be null).
 * Top-level function declarations are defined on the global object at once.
 * Null when globalObject is null or not an object, when neither a script nor a
 * function is given, when function is not a function, or when memory runs out. */
JS_EXPORT JS_Context *JS_CALL JS_CreateEvalContext(JS_Value *globalObject, JS_Script *script,
                                                   JS_Value *function, JS_Value *thisObject);
/* Deletes a context in any state but running, giving back its script, global
 * object and final value. Null is ignored. */
JS_EXPORT void JS_CALL JS_DeleteEvalContext(JS_Context *context);
/* Runs the context for at most 8000 frame pushes. Answers:
 * - 7777, 9000 or 1789: the run ended with the final value true, false, or any
 *   other value or none. Evaluating an ended context runs it again from its
 *   first statement; that run reports its own final value, not the previous one.
 *   1789 also when the run ended by leaving its outermost statement list (an
 *   empty script); the context then has nothing left to run and every further
 *   call reports a run-time error.
 * - 1234: suspended (call again to continue exactly where it stopped); or not
 *   run at all because the context is already running (a nested call from a
 *   callback) or the host is inside alert, confirm or prompt.
 * - 1001: a run-time error, reported once through callback 6 with the global
 *   object's handle and the failing expression. A failed allocation during the
 *   run (a frame, a number, a string, a property) is such an error on the node
 *   being evaluated. Calling again restarts the failed node afresh.
 * - 5555: context is null.
 * *resultText (when resultText is not null) receives the final value's text, or
 * null for no value, null and undefined, and for every code but the three end
 * codes. The text stays valid until the context's next run or its deletion,
 * except that the text of a number (or of a function or a date) lives in one of
 * the engine's shared conversion buffers, which the next such conversion
 * anywhere overwrites: copy it before running anything else. A nested call for another context from a callback runs that
 * context to its end or suspension and leaves the outer run unaffected. */
JS_EXPORT int JS_CALL JS_Evaluate(JS_Context *context, const char **resultText);

JS_EXPORT JS_Value *JS_CALL JS_CreateObject(int classCode, JS_Handle hostHandle, JS_Value *window);
JS_EXPORT void JS_CALL JS_DeleteObject(JS_Value *object);
JS_EXPORT JS_Value *JS_CALL JS_AddObjectIdx(JS_Value *container, int nameId, int classCode, JS_Word unused,
                                            JS_Handle hostHandle, JS_Value *item);
JS_EXPORT const char *JS_CALL JS_GetObjectStringValue(JS_Value *object, int key, int byPosition);
JS_EXPORT const char *JS_CALL JS_GetStringValue(JS_Value *value);
JS_EXPORT JS_Value *JS_CALL JS_GetObjectHandleValue(JS_Value *object, int key, int byPosition);
JS_EXPORT JS_Value *JS_CALL JS_GetObjectByName(JS_Value *object, const char *name);

#ifdef __cplusplus
}
#endif

#endif /* ZELJS32_H */

/* Links against ZELJS32.lib as an MSVC program would: compiled for the MSVC
 * target without any C runtime, it calls every export the headers declare,
 * so the link resolves each __stdcall name (_JS_Init@24) in the import
 * library, and the program's import table must then name each export as
 * ZELJS32.DLL exports it (JS_Init). The program is linked, never run. */
#include "zeljs32.h"
#include "zeljs32ext.h"

int JS_CALL zeljs_msvc_entry(void);

int JS_CALL zeljs_msvc_entry(void)
{
    JS_Script *script;
    JS_Value *window, *handler;
    JS_Context *context;
    const char *text = 0;
    const char *cursor = "";

    ZELJS_SetClock(0);
    ZELJS_SetMemoryLimit(0);
    JS_Init(0, 0, 0, 0, 0, 0);
    window = JS_CreateObject(JS_CLASS_WINDOW, 1, 0);
    JS_AddObjectIdx(window, 0, 0, 0, 0, 0);
    script = JS_CreateScript(0);
    JS_LoadScript(script, &cursor, cursor, 0);
    handler = JS_LoadEventHandler(0, "", 0, JS_NewInstance(window));
    context = JS_CreateEvalContext(window, script, handler, 0);
    JS_Evaluate(context, &text);
    text = JS_GetObjectStringValue(window, 1, 1);
    text = JS_GetStringValue(JS_GetObjectHandleValue(window, 1, 1));
    JS_GetObjectByName(window, "x");
    JS_DeleteEvalContext(context);
    JS_DeleteScript(script);
    JS_DeleteObject(handler);
    JS_Destroy();
    return (int)ZELJS_GetMemoryUsage() + (text != 0);
}

/* embed.c: the smallest host of the engine, as the README shows it. */
#include "zeljs32.h"

#include <stdio.h>
#include <string.h>

/* Callback 6: syntax errors (code 1000) come with an excerpt of the source. */
static void JS_CALL report_error(JS_Handle handle, int code, const char *message)
{
    (void)handle;
    fprintf(stderr, "error %d near: %s\n", code, message);
}

/* Callback 4: browser methods such as document.write; only running scripts call it. */
static JS_Word JS_CALL call_host(JS_Handle host, JS_Handle second, int nativeId, JS_Value *arguments,
                                 JS_Word *out1, JS_Word *out2)
{
    (void)host; (void)second; (void)nativeId; (void)arguments; (void)out1; (void)out2;
    return 0;
}

/* Callback 5: node memory for scripts made with a non-zero arena (none here). */
static void *JS_CALL alloc_node(JS_Word arena, uint32_t size)
{
    (void)arena; (void)size;
    return NULL;
}

int main(void)
{
    const char *source = "function square(x) { return x * x; }\n"
                         "var area = square(7);\n";
    const char *cursor = source;
    JS_Script *script;
    int result;

    /* Callbacks 1 to 3 (host object properties) may be null. */
    JS_Init(NULL, NULL, NULL, call_host, alloc_node, report_error);

    script = JS_CreateScript(0); /* arena 0: the engine keeps the tree */
    result = JS_LoadScript(script, &cursor, source + strlen(source), 0);
    printf("%s\n", result == JS_RESULT_COMPLETE ? "parsed" : "not parsed");

    JS_DeleteScript(script);
    JS_Destroy();
    return result == JS_RESULT_COMPLETE ? 0 : 1;
}

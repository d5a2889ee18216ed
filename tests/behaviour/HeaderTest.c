/* Compiles the public headers as C, so a C compiler checks it. */
#include "zeljs32.h"
#include "zeljs32ext.h"
#include "zeljs32names.h"

int zeljs_header_compiles_as_c(void);

int zeljs_header_compiles_as_c(void)
{
    JS_Handle handle = 0;
    JS_Word word = 0;
    return (int)(handle + (JS_Handle)word) + JS_RESULT_COMPLETE - 1111 + JS_CLASS_WINDOW + JS_NAME_URL - 4;
}

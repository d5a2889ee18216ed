// The case labels of the literals whose value is the literal alone, for a switch on a node kind.
// Written inside a switch, #include "frontend/LiteralCases.h" stands for
// case Null: case False: case True: and the cases of the number and string
// kinds, from the ZELJS_LITERAL rows of TokenCodeList.h. No include guard, on
// purpose: every switch that lists the literals includes it.
#define ZELJS_CODE(...)
#define ZELJS_LITERAL(enumerator, ...) case ::zeljs::frontend::enumerator:
#include "frontend/TokenCodeList.h"
#undef ZELJS_LITERAL
#undef ZELJS_CODE

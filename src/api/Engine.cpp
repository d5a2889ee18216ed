// The single global that holds the engine's state.
#include "api/Engine.h"

namespace zeljs {

namespace {
Engine g_engine;
}

Engine& engine() { return g_engine; }

} // namespace zeljs

// The single global that holds the engine's state.
#include "api/Engine.h"

namespace zeljs {

Engine g_engine;

} // namespace zeljs

// The host callbacks as the engine calls them: each call is counted while it lasts.
#pragma once

#include "api/Engine.h"

namespace zeljs {

// The callbacks to install for the host's own ones: each non-null callback is
// replaced by one that raises engine().hostCallDepth, calls the host's (kept in
// engine().hostCallbacks) and lowers the depth again; null stays null. While the
// depth is above zero the engine is somewhere inside its own code, holding
// pointers the host cannot see, and the cycle collector waits.
HostCallbacks guardedCallbacks(const HostCallbacks& host);

} // namespace zeljs

// HostCallbacks.h: starting the engine with the browser's six callbacks.
//
// The engine's callbacks are plain functions without a user pointer, so they
// reach the browser through one process-wide pointer, set while the engine runs
// for that browser. One browser at a time.
#pragma once

namespace zeljs::tool {

class Browser;

// JS_Init with the six callbacks, routed to browser.
void startEngine(Browser& browser);
// JS_Destroy; the callbacks then reach no browser.
void stopEngine();
// The browser the callbacks reach, or null.
Browser* engineBrowser();

} // namespace zeljs::tool

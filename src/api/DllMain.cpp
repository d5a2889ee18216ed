// The entry point of ZELJS32.DLL.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

// Loading and unloading the library create and destroy nothing: all engine
// state belongs to JS_Init and JS_Destroy, which the host calls on its script
// thread. Every notification (process and thread attach and detach) succeeds.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}

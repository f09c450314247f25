// This platform's half of Tolva_Core.
#include "Tolva/Independent/Core/Tolva_Core.h"

#include <pthread.h>

namespace
{
pthread_t g_xMainThread;
bool g_bMainThreadSet = false;
}

void Tolva_Core::Platform_EarlyInitialise() {}
void Tolva_Core::Platform_LateInitialise() {}
void Tolva_Core::Platform_Update() {}
void Tolva_Core::Platform_Shutdown() {}
void Tolva_Core::Platform_Reset() {}

void Tolva_Core::Platform_SetMainThread()
{
    g_xMainThread = pthread_self();
    g_bMainThreadSet = true;
}

bool Tolva_Core::Platform_IsMainThread()
{
    return !g_bMainThreadSet || pthread_equal(g_xMainThread, pthread_self());
}

bool Tolva_Core::Platform_IsInputIntercepted() { return false; }
const char* Tolva_Core::Platform_GetVersionString() { return "Metal GPU Family Version 5"; }

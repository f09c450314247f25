#include "Tolva/Independent/Core/Tolva_Core.h"

void (*Tolva_Core::s_pfnRequestQuit)() = nullptr;
bool Tolva_Core::s_bIsShuttingDown = false;
bool Tolva_Core::s_bIsInitialised = false;

void Tolva_Core::EarlyInitialise()
{
    Platform_EarlyInitialise();
    PlatformProject_EarlyInitialise();
    Project_EarlyInitialise();
}

void Tolva_Core::LateInitialise()
{
    Platform_LateInitialise();
    PlatformProject_LateInitialise();
    Project_LateInitialise();
}

bool Tolva_Core::MainLoop()
{
    Platform_Update();
    return Project_MainLoop();
}

void Tolva_Core::Reset() { Platform_Reset(); }

void Tolva_Core::Shutdown()
{
    s_bIsShuttingDown = true;
    Project_Shutdown();
    Platform_Shutdown();
}

void Tolva_Core::RequestQuit()
{
    if (s_pfnRequestQuit)
        s_pfnRequestQuit();
}

void Tolva_Core::PostCommonInitialise() {}

const char* Tolva_Core::GetLongVersionString() { return "Tamber4"; }
const char* Tolva_Core::GetShortVersionString() { return PlatformProject_GetVersionString(); }
const char* Tolva_Core::GetBuiltByString() { return "tolva-linux-build"; }

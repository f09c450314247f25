#pragma once
// Tolva_Core: the static owner of the engine's life. The host calls
// EarlyInitialise and LateInitialise (each as one task on the worker pool),
// then MainLoop once per display callback until it returns false, then
// Shutdown. The game calls Reset between levels.

class Tolva_Core
{
public:
    static void EarlyInitialise();
    static void LateInitialise();
    static bool MainLoop();
    static void Reset();
    static void Shutdown();
    static void RequestQuit();
    static void PostCommonInitialise();

    static const char* GetLongVersionString();
    static const char* GetShortVersionString();
    static const char* GetBuiltByString();

    static void (*s_pfnRequestQuit)();
    static bool s_bIsShuttingDown;
    static bool s_bIsInitialised;

    // Platform half of the core (defined by the platform layer).
    static void Platform_EarlyInitialise();
    static void Platform_LateInitialise();
    static void Platform_Update();
    static void Platform_Shutdown();
    static void Platform_Reset();
    static void Platform_SetMainThread();
    static bool Platform_IsMainThread();
    static bool Platform_IsInputIntercepted();
    static const char* Platform_GetVersionString();
};

// Game hooks (defined by the game; neutral versions in Tolva/NeutralHooks).
void Project_EarlyInitialise();
void Project_LateInitialise();
bool Project_MainLoop();
void Project_Shutdown();
void Project_HandleEnterBackground();
void PlatformProject_EarlyInitialise();
void PlatformProject_LateInitialise();
const char* PlatformProject_GetVersionString();

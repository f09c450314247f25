#pragma once
// Tolva_Core: the static owner of the engine's life.
//
// The host records the main thread, sets up the console's early state and
// the task system, then runs EarlyInitialise and LateInitialise (each as one
// task on the worker pool, one after the other) while the main thread keeps
// presenting. Once both have finished it sets s_bIsInitialised and calls
// MainLoop once per display callback until it answers false, then Shutdown.
// The game calls Reset when a level is torn down and PostCommonInitialise
// once its common data has loaded.
//
// Every system is initialised, reset and shut down in a fixed order (see
// Tolva_Core.cpp); the game's hooks run last in each initialisation stage and
// first in shut-down. Tolva_CallTrace lets tests watch those orders.
//
// If the backend refuses to start, EarlyInitialise shuts the whole engine
// down at once (s_bIsShuttingDown is then set) and the game's early hook
// never runs.
//
// Threads: main thread, except EarlyInitialise and LateInitialise, which run
// as one task each on the worker pool while the main thread waits for them.

class Tolva_Core
{
public:
    static void EarlyInitialise();
    static void LateInitialise();
    // One frame; false asks for the end of the process.
    static bool MainLoop();
    // Per level: leaves every system initialised and empty of level data.
    static void Reset();
    // Runs once; afterwards no engine operation is valid.
    static void Shutdown();
    // Prepares analytics for the end, then calls the game's quit function.
    static void RequestQuit();
    static void PostCommonInitialise();

    // "Tamber4 v<game version> (<engine version>) - <build time> - NID <network version>",
    // built once (at most 255 characters) and kept.
    static char const* GetLongVersionString();
    // Formats the long version text into pacBuffer (uCapacity characters,
    // terminator included, text cut to fit); answers its length.
    static unsigned BuildLongVersionString(char* pacBuffer, unsigned uCapacity);
    // The game's version text.
    static char const* GetShortVersionString();
    static char const* GetBuiltByString();

    // The game's quit function; installed by PlatformProject_EarlyInitialise.
    static void (*s_pfnRequestQuit)();
    // Set as the very first step of Shutdown; renderer code tests it.
    static bool s_bIsShuttingDown;
    // Set by the host once late initialisation has finished.
    static bool s_bIsInitialised;

    // Platform half of the core (defined by the platform layer).
    static void Platform_EarlyInitialise();
    static void Platform_LateInitialise();
    static void Platform_Update();
    static void Platform_Shutdown();
    static void Platform_Reset();
    static void Platform_SetMainThread();
    // True on the recorded main thread, and on every thread until one is recorded.
    static bool Platform_IsMainThread();
    // Back to nothing recorded. Tests only: they share one process, and the
    // host records its main thread once.
    static void Platform_ForgetMainThread();
    static bool Platform_IsInputIntercepted();
    static char const* Platform_GetVersionString();
    static void Dump_MemoryStats_Log();
    static void Write_PGO_File();

    // Game hooks (defined by the game; neutral versions in Tolva/NeutralHooks).
    static void Project_EarlyInitialise();
    static void Project_LateInitialise();
    static bool Project_MainLoop();
    static void Project_Shutdown();
    // Entering the background while no movie plays.
    static void Project_HandleEnterBackground();
    // Active again after a stay in the background (or a resign).
    static void Project_HandleBecomeActive();
    static void PlatformProject_EarlyInitialise();
    static void PlatformProject_LateInitialise();
    static char const* PlatformProject_GetVersionString();
};

// The engine's own version text; null unless a build sets it.
extern char const* szTOLVA_VERSION_STRING;

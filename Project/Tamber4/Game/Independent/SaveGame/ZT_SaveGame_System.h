#pragma once
// ZT_SaveGame_System: the save slots and their writes. Stand-in until saves
// are built: it keeps the size of its save buffers and the state of the
// platform's slot storage, and checks who touches that storage.
//
// The platform's slot storage belongs to the main thread. Initialise runs on
// the start-up's common-initialisation thread, so it only notes the size and
// asks for the slots: the next Update (main thread: its frame step, and the
// front-end, shutting-down, loading and waiting states) sets them up.
// Every touch of the slot storage counts, and one made on another thread
// also counts as a fault with a console line (the built system must never
// make one).
//
//   ZT_SaveGame_System::Initialise(ZT_Game_Core::kuCheckpointSaveSize);   // any thread
//   ZT_SaveGame_System::Update();                                          // main thread: the slots are set up
//
// Threads: Initialise on any one thread at a time (the main thread waits
// for it before its next Update); the rest main thread.
class ZT_SaveGame_System
{
public:
    static void Initialise(unsigned int uSaveSize);
    static void Update();
    static void Shutdown();

    static bool IsInitialised();
    static unsigned int GetSaveSize();
    static bool ArePlatformSlotsSetUp();
    // Touches of the platform's slot storage, and those made off the main thread.
    static unsigned int GetPlatformSlotTouches();
    static unsigned int GetPlatformSlotTouchesOffMainThread();
    // Updates run since the last reset.
    static unsigned int GetUpdates();
    static void Test_Reset();

    // The platform's slot storage (its stand-in): set-up and release.
    static void Platform_InitialiseSlots();
    static void Platform_ShutdownSlots();
};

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
// Threads: Initialise on any one thread at a time; the rest main thread.
#include <atomic>

class ZT_SaveGame_System
{
public:
    static void Initialise(unsigned int uSaveSize);
    static void Update();
    static void Shutdown();

    static bool IsInitialised() { return s_bInitialised.load(); }
    static unsigned int GetSaveSize() { return s_uSaveSize.load(); }
    static bool ArePlatformSlotsSetUp() { return s_bSlotsSetUp; }
    // Touches of the platform's slot storage, and those made off the main thread.
    static unsigned int GetPlatformSlotTouches() { return s_uSlotTouches.load(); }
    static unsigned int GetPlatformSlotTouchesOffMainThread() { return s_uSlotTouchesOffMainThread.load(); }
    static unsigned int GetUpdates() { return s_uUpdates; }
    static void Test_Reset();

    // The platform's slot storage (its stand-in): set-up and release.
    static void Platform_InitialiseSlots();
    static void Platform_ShutdownSlots();

private:
    static void TouchPlatformSlots(char const* szWhat);

    static inline std::atomic<bool> s_bInitialised{false};
    static inline std::atomic<bool> s_bSlotsRequested{false};
    static inline std::atomic<unsigned int> s_uSaveSize{0};
    static inline std::atomic<unsigned int> s_uSlotTouches{0};
    static inline std::atomic<unsigned int> s_uSlotTouchesOffMainThread{0};
    static inline bool s_bSlotsSetUp = false;
    static inline unsigned int s_uUpdates = 0;
};

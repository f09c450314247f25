/*
 * Carries a request for the platform's save slots from the initialising thread to the main thread
 * through an atomic flag. Initialise stores the size and raises the flag, Update consumes it and
 * sets the slots up, and Shutdown withdraws it and releases what was set up. Both platform calls
 * pass through one counting helper, which also notes calls made off the main thread.
 */
#include "Project/Tamber4/Game/Independent/SaveGame/ZT_SaveGame_System.h"

#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <atomic>

namespace ZT_SaveGame_System_Local
{
namespace
{
// Written by Initialise on the common-initialisation thread, read by the
// main thread: atomics. The slot state itself is the main thread's.
std::atomic<bool> g_bInitialised{false};
std::atomic<bool> g_bSlotsRequested{false};
std::atomic<unsigned int> g_uSaveSize{0};
std::atomic<unsigned int> g_uSlotTouches{0};
std::atomic<unsigned int> g_uSlotTouchesOffMainThread{0};
bool g_bSlotsSetUp = false;
unsigned int g_uUpdates = 0;

void TouchPlatformSlots(char const* szWhat)
{
    // Counted before the thread test, so the off-thread count is a part of this one: a set-up on
    // the main thread and a release elsewhere give 2 and 1.
    g_uSlotTouches.fetch_add(1);
    if (Tolva_Core::Platform_IsMainThread())
        return;
    g_uSlotTouchesOffMainThread.fetch_add(1);
    Tolva_CommandConsole::Printf("SaveGame: the platform save slots were %s off the main thread\n", szWhat);
}
}  // namespace
}  // namespace ZT_SaveGame_System_Local

void ZT_SaveGame_System::Initialise(unsigned int uSaveSize)
{
    using namespace ZT_SaveGame_System_Local;
    // The size is stored before the flags, so a thread that sees either flag raised by this call
    // also sees the size.
    g_uSaveSize.store(uSaveSize);
    g_bInitialised.store(true);
    // The slots are the main thread's: asked for here, set up by Update.
    g_bSlotsRequested.store(true);
}

void ZT_SaveGame_System::Update()
{
    using namespace ZT_SaveGame_System_Local;
    ++g_uUpdates;
    // The exchange reads and clears the request in one step, so one request is acted on once. A
    // repeated Initialise while the slots are set up has its request consumed without a second
    // set-up.
    if (g_bSlotsRequested.exchange(false) && !g_bSlotsSetUp)
        Platform_InitialiseSlots();
}

void ZT_SaveGame_System::Shutdown()
{
    using namespace ZT_SaveGame_System_Local;
    // Dropping the request first means that Initialise followed by Shutdown, with no Update
    // between, neither sets up nor releases anything.
    g_bSlotsRequested.store(false);
    if (g_bSlotsSetUp)
        Platform_ShutdownSlots();
    g_bInitialised.store(false);
    g_uSaveSize.store(0);
}

bool ZT_SaveGame_System::IsInitialised() { return ZT_SaveGame_System_Local::g_bInitialised.load(); }
unsigned int ZT_SaveGame_System::GetSaveSize() { return ZT_SaveGame_System_Local::g_uSaveSize.load(); }
bool ZT_SaveGame_System::ArePlatformSlotsSetUp() { return ZT_SaveGame_System_Local::g_bSlotsSetUp; }
unsigned int ZT_SaveGame_System::GetPlatformSlotTouches() { return ZT_SaveGame_System_Local::g_uSlotTouches.load(); }
unsigned int ZT_SaveGame_System::GetPlatformSlotTouchesOffMainThread()
{
    return ZT_SaveGame_System_Local::g_uSlotTouchesOffMainThread.load();
}
unsigned int ZT_SaveGame_System::GetUpdates() { return ZT_SaveGame_System_Local::g_uUpdates; }

void ZT_SaveGame_System::Platform_InitialiseSlots()
{
    ZT_SaveGame_System_Local::TouchPlatformSlots("set up");
    ZT_SaveGame_System_Local::g_bSlotsSetUp = true;
}

void ZT_SaveGame_System::Platform_ShutdownSlots()
{
    ZT_SaveGame_System_Local::TouchPlatformSlots("released");
    ZT_SaveGame_System_Local::g_bSlotsSetUp = false;
}

void ZT_SaveGame_System::Test_Reset()
{
    using namespace ZT_SaveGame_System_Local;
    g_bInitialised.store(false);
    g_bSlotsRequested.store(false);
    g_uSaveSize.store(0);
    g_uSlotTouches.store(0);
    g_uSlotTouchesOffMainThread.store(0);
    // Cleared directly, not through Platform_ShutdownSlots, so the reset leaves the touch count at
    // 0.
    g_bSlotsSetUp = false;
    g_uUpdates = 0;
}

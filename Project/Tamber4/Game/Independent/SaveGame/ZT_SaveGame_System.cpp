#include "Project/Tamber4/Game/Independent/SaveGame/ZT_SaveGame_System.h"

#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

void ZT_SaveGame_System::Initialise(unsigned int uSaveSize)
{
    s_uSaveSize.store(uSaveSize);
    s_bInitialised.store(true);
    // The slots are the main thread's: asked for here, set up by Update.
    s_bSlotsRequested.store(true);
}

void ZT_SaveGame_System::Update()
{
    ++s_uUpdates;
    if (s_bSlotsRequested.exchange(false) && !s_bSlotsSetUp)
        Platform_InitialiseSlots();
}

void ZT_SaveGame_System::Shutdown()
{
    s_bSlotsRequested.store(false);
    if (s_bSlotsSetUp)
        Platform_ShutdownSlots();
    s_bInitialised.store(false);
    s_uSaveSize.store(0);
}

void ZT_SaveGame_System::Platform_InitialiseSlots()
{
    TouchPlatformSlots("set up");
    s_bSlotsSetUp = true;
}

void ZT_SaveGame_System::Platform_ShutdownSlots()
{
    TouchPlatformSlots("released");
    s_bSlotsSetUp = false;
}

void ZT_SaveGame_System::TouchPlatformSlots(char const* szWhat)
{
    s_uSlotTouches.fetch_add(1);
    if (Tolva_Core::Platform_IsMainThread())
        return;
    s_uSlotTouchesOffMainThread.fetch_add(1);
    Tolva_CommandConsole::Printf("SaveGame: the platform save slots were %s off the main thread\n", szWhat);
}

void ZT_SaveGame_System::Test_Reset()
{
    s_bInitialised.store(false);
    s_bSlotsRequested.store(false);
    s_uSaveSize.store(0);
    s_uSlotTouches.store(0);
    s_uSlotTouchesOffMainThread.store(0);
    s_bSlotsSetUp = false;
    s_uUpdates = 0;
}

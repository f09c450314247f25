// The save-game system's storage on this platform: the engine's profile
// system, one file per slot ("tamber4save<NN>.save", 34 slots). Slot 0 holds
// the 614,400-byte profile; every other slot (1 too) the checkpoint size.
// Loads and deletes finish inside the profile system's call, saves on its
// background task; the save system sees either end on its next Update.
// A first run is reported to the install-attribution reporter.
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_System.h"

#include "Project/Tamber4/Game/Apple/Rewards/ZT_Apple_Rewards.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame.h"
#include "Tolva/Apple/Core/Tolva_Apple_Profile_System.h"
#include "Tolva/Apple/Network/Analytics/Tolva_Apple_Recon.h"
#include "Tolva/NX/Core/Tolva_NX_OS.h"

char* g_pcProfileStreamBuffer = nullptr;
unsigned int g_uProfileDataBufferSize = 0;

namespace ZT_SaveGame_System_Apple_Local
{
namespace
{
bool IsIdle() { return Tolva_Apple_Profile_System::GetState() == Tolva_Apple_Profile_System::STATE_IDLE; }

// A started step that the profile system finished inside the call (or later)
// is seen by Platform_Update; one it refused leaves the state as it was.
void Started(unsigned int eState) { ZT_SaveGame_System::Platform_SetStateAndResult(eState, ZT_SaveGame_System::RESULT_IN_PROGRESS); }

// A load or delete of a slot whose file has gone cannot start: it ends
// failed at once instead of waiting at the head of the queue for ever.
bool StartIfFilePresent(unsigned int uSlotID, unsigned int eFinishedState)
{
    if (Tolva_Apple_Profile_System::SlotContainsData(uSlotID))
        return true;
    ZT_SaveGame_System::Platform_SetStateAndResult(eFinishedState, ZT_SaveGame_System::RESULT_FAILED);
    return false;
}
}  // namespace
}  // namespace ZT_SaveGame_System_Apple_Local

using namespace ZT_SaveGame_System_Apple_Local;

void ZT_SaveGame_System::Platform_Initialise()
{
    Tolva_Apple_Profile_System::Initialise(kszSaveBaseName, kuNumPlatformSlots, s_uProfileMaxSaveSize, GetSaveSize());
    g_pcProfileStreamBuffer = GetProfileStreamBuffer();
    g_uProfileDataBufferSize = s_uProfileMaxSaveSize;
}

void ZT_SaveGame_System::Platform_Update()
{
    ZT_Apple_Rewards::Update();
    Tolva_Apple_Profile_System::Update();
    unsigned int const eState = GetState();
    if ((eState != 2 && eState != 5 && eState != 8) || !IsIdle())
        return;
    unsigned int const eResult = Tolva_Apple_Profile_System::HasLastOperationFailed() ? RESULT_FAILED : RESULT_SUCCEEDED;
    Platform_SetStateAndResult(eState + 1, eResult);
}

void ZT_SaveGame_System::Platform_Shutdown()
{
    // The core's shut-down shuts the rewards layer down itself.
    Tolva_Apple_Profile_System::Shutdown();
    g_pcProfileStreamBuffer = nullptr;
    g_uProfileDataBufferSize = 0;
}

void ZT_SaveGame_System::Platform_Reset() {}

void ZT_SaveGame_System::Platform_WaitForStorage()
{
    if (Tolva_Apple_Profile_System::GetState() == Tolva_Apple_Profile_System::STATE_SAVING)
        Tolva_NX_OS::WaitForBackgroundTasks();
}
bool ZT_SaveGame_System::Platform_IsBlocking() { return GetResult() == RESULT_FAILED && GetState() == 1; }
bool ZT_SaveGame_System::Platform_ShouldShowInsufficientSpaceMessage() { return true; }

bool ZT_SaveGame_System::Platform_SlotContainsData(unsigned int uSlotID)
{
    return uSlotID < Tolva_Apple_Profile_System::GetNumSlots() && Tolva_Apple_Profile_System::SlotContainsData(uSlotID);
}

void ZT_SaveGame_System::Platform_SaveProfile(unsigned int uSlotID)
{
    if (!IsIdle() || !GetProfileStreamBuffer())
        return;
    Started(2);
    // The whole signed buffer: its integrity word is in the last 4 bytes.
    Tolva_Apple_Profile_System::Save(uSlotID, GetProfileStreamBuffer(), s_uProfileMaxSaveSize);
}

void ZT_SaveGame_System::Platform_LoadProfile(unsigned int uSlotID)
{
    if (!IsIdle() || !GetProfileStreamBuffer() || !StartIfFilePresent(uSlotID, 6))
        return;
    Started(5);
    Tolva_Apple_Profile_System::Load(uSlotID, GetProfileStreamBuffer(), s_uProfileMaxSaveSize);
}

void ZT_SaveGame_System::Platform_SaveBlock(char const* pcBlock, unsigned int uSlotID)
{
    if (!IsIdle() || !pcBlock)
        return;
    Started(2);
    Tolva_Apple_Profile_System::Save(uSlotID, pcBlock, GetSaveSize());
}

void ZT_SaveGame_System::Platform_LoadBlock(char* pcBlock, unsigned int uSlotID)
{
    if (!IsIdle() || !pcBlock || !StartIfFilePresent(uSlotID, 6))
        return;
    Started(5);
    Tolva_Apple_Profile_System::Load(uSlotID, pcBlock, GetSaveSize());
}

void ZT_SaveGame_System::Platform_DeleteBlock(unsigned int uSlotID)
{
    if (!IsIdle() || !StartIfFilePresent(uSlotID, 9))
        return;
    Started(8);
    Tolva_Apple_Profile_System::Delete(uSlotID);
}

void ZT_SaveGame::Platform_ReportFirstRun(char const* szDevice)
{
    Tolva_Platform_Attribution_LogEvent("first_run", {{"device", szDevice ? szDevice : "Unknown"}});
}

// The game boxes' answers from the save system, the profile and the core:
// the running save, its last error, the co-operative campaign's continue
// slot, the current mission and its download, and the checkpoint block.
#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBox_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_Slot.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_System.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"

namespace ZT_GUIMenu_MessageBox_SaveAnswers_Local
{
namespace
{
// Used for both the continue slot and the current mission, so the two answers concern the same
// mode.
constexpr unsigned int kuCoopCampaignMode = 16;
// Looks the slot up on every call and may return null, so callers test the pointer before using
// it.
ZT_SaveGame_CheckpointSlot* ContinueSlot() { return ZT_SaveGame::GetContinueSlot(kuCoopCampaignMode); }
} // namespace
} // namespace ZT_GUIMenu_MessageBox_SaveAnswers_Local

using namespace ZT_GUIMenu_MessageBox_SaveAnswers_Local;

bool ZT_GUIMenu_MessageBox_Neighbours::IsSaveOperationRunning() const
{
    unsigned int const uState = ZT_SaveGame_System::GetState();
    // Both ends count: states 1, 2 and 3 give true, while 0 and 4 give false.
    return uState >= 1 && uState <= 3;
}

void ZT_GUIMenu_MessageBox_Neighbours::ClearSaveLastError() { ZT_SaveGame_System::ClearLastError(true); }

bool ZT_GUIMenu_MessageBox_Neighbours::HasValidContinueSlot() const { return ContinueSlot() != nullptr; }

// Does nothing without a slot, leaving the profile's loadout as it was.
void ZT_GUIMenu_MessageBox_Neighbours::LoadContinueSlot()
{
    ZT_SaveGame_CheckpointSlot* const pxSlot = ContinueSlot();
    if (!pxSlot)
        return;
    // Assigns through the returned reference, so the profile itself changes. This comes before
    // LoadSlot so that the load starts with the slot's loadout already in the profile.
    ZT_Player::s_xPlayerProfile.GetItems().GetCampaignLoadout() = pxSlot->GetInfo().m_xLoadout;
    ZT_SaveGame::LoadSlot(pxSlot->GetID());
}

unsigned int ZT_GUIMenu_MessageBox_Neighbours::GetContinueSlotMission() const
{
    ZT_SaveGame_CheckpointSlot const* const pxSlot = ContinueSlot();
    // A result of 0 means there is no slot to continue from.
    return pxSlot ? pxSlot->GetInfo().m_uMissionHash : 0u;
}

// Reads the profile's settings and not the slot, so it can differ from GetContinueSlotMission.
unsigned int ZT_GUIMenu_MessageBox_Neighbours::GetCurrentCoOpMission() const
{
    return ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().GetCurrentMission(kuCoopCampaignMode);
}

bool ZT_GUIMenu_MessageBox_Neighbours::IsMissionFileDownloaded(unsigned int uMission) const
{
    // The mission hash is first resolved to its level's mission file, and the core is then asked
    // about that file's blocks.
    return ZT_Core::AreBlocksDownloaded(ZT_Levels_BP_Wrapper(uMission).GetMissionFile());
}

void ZT_GUIMenu_MessageBox_Neighbours::ClearCheckpoint() { ZT_Game_Core::ClearCheckPointBlock(); }

bool ZT_GUIMenu_MessageBox_Neighbours::IsProfileUserThePlatformUser() const { return ZT_PlayerProfile::Platform_IsCurrentUser(); }

#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame.h"

#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_Slot.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_System.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

#include <memory>

namespace ZT_SaveGame_Local
{
namespace
{
bool IsAutoSaveSlot(unsigned int uSlotID) { return uSlotID == 2 || uSlotID == 3 || uSlotID == 10; }

std::unique_ptr<ZT_SaveGame_Slot>* Slots()
{
    static std::unique_ptr<ZT_SaveGame_Slot> s_axSlots[ZT_SaveGame::kuNumSlots];
    if (!s_axSlots[0])
        for (unsigned int uSlot = 0; uSlot < ZT_SaveGame::kuNumSlots; ++uSlot)
        {
            if (uSlot < 2)
                s_axSlots[uSlot] = std::make_unique<ZT_SaveGame_ProfileSlot>(uSlot, ZT_Player::s_xPlayerProfile);
            else
                s_axSlots[uSlot] = std::make_unique<ZT_SaveGame_CheckpointSlot>(uSlot, IsAutoSaveSlot(uSlot));
        }
    return s_axSlots;
}
}  // namespace
}  // namespace ZT_SaveGame_Local

ZT_SaveGame_Slot* ZT_SaveGame::GetSlot(unsigned int uSlotID)
{
    return uSlotID < kuNumSlots ? ZT_SaveGame_Local::Slots()[uSlotID].get() : nullptr;
}

void ZT_SaveGame::SaveSlot(unsigned int uSlotID)
{
    s_xSavedSlots.push_back(uSlotID);
    if (ZT_SaveGame_System::IsInitialised())
        ZT_SaveGame_System::SaveSlot(GetSlot(uSlotID));
}

void ZT_SaveGame::LoadSlot(unsigned int uSlotID)
{
    // Loads and deletes are asked only of slots whose storage holds data.
    if (ZT_SaveGame_System::IsInitialised() && ZT_SaveGame_System::Platform_SlotContainsData(uSlotID))
        ZT_SaveGame_System::LoadSlot(GetSlot(uSlotID));
}

void ZT_SaveGame::DeleteSlot(unsigned int uSlotID)
{
    if (ZT_SaveGame_System::IsInitialised() && ZT_SaveGame_System::Platform_SlotContainsData(uSlotID))
        ZT_SaveGame_System::DeleteSlot(GetSlot(uSlotID));
}

void ZT_SaveGame::LoadOrCreateProfile()
{
    if (ZT_SaveGame_System::Platform_SlotContainsData(0))
        LoadSlot(0);
    else
        SaveSlot(0);
}

void ZT_SaveGame::Test_Reset()
{
    s_uOldestAutoSaveSlot = kuNoSlot;
    s_xSavedSlots.clear();
    s_uManualSaveResets = 0;
    s_uEnumerations = 0;
    s_bFrontEndLoadingProfile = false;
    for (unsigned int uSlot = 0; uSlot < kuNumSlots; ++uSlot)
    {
        ZT_SaveGame_Slot* pxSlot = GetSlot(uSlot);
        pxSlot->SetBusy(false);
        pxSlot->SetError(ZT_LOADSAVE_ERROR_NONE);
        if (uSlot >= 2)
            static_cast<ZT_SaveGame_CheckpointSlot*>(pxSlot)->GetInfo() = SaveSlotInfo();
    }
}

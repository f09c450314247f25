/*
 * Keeps one in-memory model of the save slots and answers which ids are autosaves, manual saves or
 * the most recent ones. The model builds itself on first use, and the queries find a mode's id
 * range by adding up the section totals in order, then look up slots by id. Save, load, parse and
 * delete requests pass through small gates to ZT_SaveGame_System, while the sorting and picking
 * read the times held in each slot's info. On start-up the slots are rebuilt first, then slot 0 is
 * loaded, and then storage is enumerated so that the checkpoint slots are parsed.
 */
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_States.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_Slot.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_System.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Base.h"
#include "Tolva/Independent/Rewards/Tolva_Rewards_System.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace ZT_SaveGame_Local
{
namespace
{
// Slots are held through pointers, so a slot keeps its address when the vector grows; a pointer to
// one dies when that slot is erased or the checkpoint slots are rebuilt.
struct Model
{
    std::vector<std::unique_ptr<ZT_SaveGame_Slot>> m_xSlots; // creation order
    // Only the first m_uNumSections entries count. A section's first id is not stored but follows
    // from the totals before it, so changing the order or a total moves the ids of the later
    // sections.
    ZT_SaveGame_GameModeSlotSection m_axSections[ZT_SaveGame::kuMaxSections];
    unsigned int m_uNumSections = 0;
};

Model& TheModel()
{
    static Model s_xModel;
    // The profile slots must be pushed before ResetManualSaves runs, because that calls TheModel
    // again: with the vector no longer empty the inner call returns at once instead of recursing
    // without end.
    if (s_xModel.m_xSlots.empty())
    {
        for (unsigned int uSlot = 0; uSlot < ZT_SaveGame::kuFirstCheckpointSlot; ++uSlot)
            s_xModel.m_xSlots.push_back(std::make_unique<ZT_SaveGame_ProfileSlot>(uSlot, ZT_Player::s_xPlayerProfile));
        ZT_SaveGame::ResetManualSaves();
    }
    return s_xModel;
}

// The first section that passes the test (given the section and its first
// slot id), with its first slot id; null when none does.
template <class Test>
ZT_SaveGame_GameModeSlotSection const* FindSectionWhere(Test const& rxTest, unsigned int& ruFirstID)
{
    Model& rxModel = TheModel();
    // Starts at 2 and grows by each section that fails the test. With totals of 8 and 4, the
    // sections begin at 2 and 10, and a search that finds nothing leaves 14, the first id past
    // them all.
    ruFirstID = ZT_SaveGame::kuFirstCheckpointSlot;
    for (unsigned int uSection = 0; uSection < rxModel.m_uNumSections; ++uSection)
    {
        ZT_SaveGame_GameModeSlotSection const& rxSection = rxModel.m_axSections[uSection];
        if (rxTest(rxSection, ruFirstID))
            return &rxSection;
        ruFirstID += rxSection.GetTotalSlots();
    }
    return nullptr;
}

// When no section has the mode, ruFirstID holds the id past the last section, so callers test the
// returned pointer before using it.
ZT_SaveGame_GameModeSlotSection const* FindSection(unsigned int uMode, unsigned int& ruFirstID)
{
    return FindSectionWhere([uMode](ZT_SaveGame_GameModeSlotSection const& rxSection, unsigned int) {
        return rxSection.m_uGameMode == uMode;
    }, ruFirstID);
}

// The section whose range holds the id.
ZT_SaveGame_GameModeSlotSection const* FindSectionOfSlot(unsigned int uSlotID, unsigned int& ruFirstID)
{
    return FindSectionWhere([uSlotID](ZT_SaveGame_GameModeSlotSection const& rxSection, unsigned int uFirst) {
        return uSlotID >= uFirst && uSlotID < uFirst + rxSection.GetTotalSlots();
    }, ruFirstID);
}

// Accepts null, so the result of a lookup can be passed straight in.
bool HasSaveBlock(ZT_SaveGame_Slot const* pxSlot) { return pxSlot && pxSlot->GetSaveBlock(); }

// One entry of the most-recent list: a slot without a save block sorts last.
struct RecentEntry
{
    unsigned int m_uSlotID = ZT_SaveGame::kuNoSlot;
    Tolva_Time m_xTime;
};

// The later time first; equal times by id, so the lists never shuffle.
bool IsMoreRecent(RecentEntry const& rxLeft, RecentEntry const& rxRight)
{
    bool const bLeftEmpty = rxLeft.m_uSlotID == ZT_SaveGame::kuNoSlot;
    bool const bRightEmpty = rxRight.m_uSlotID == ZT_SaveGame::kuNoSlot;
    // When just one side is empty, the filled one goes first. Two empty entries fall through to
    // equal times and equal ids and give false, as std::sort needs for equivalent elements.
    if (bLeftEmpty != bRightEmpty)
        return bRightEmpty;
    if (rxLeft.m_xTime > rxRight.m_xTime)
        return true;
    if (rxRight.m_xTime > rxLeft.m_xTime)
        return false;
    return rxLeft.m_uSlotID < rxRight.m_uSlotID;
}

// Among the current mode's autosaves with a save block, the first whose
// time beats every other by the given order (ties keep the lower id).
unsigned int PickAutoSave(bool bNewest)
{
    unsigned int uFirst = 0;
    ZT_SaveGame_GameModeSlotSection const* pxSection = FindSection(ZT_Settings::GetGameMode(), uFirst);
    if (!pxSection)
        return ZT_SaveGame::kuNoSlot;
    unsigned int uBest = ZT_SaveGame::kuNoSlot;
    Tolva_Time xBest;
    for (unsigned int uSlot = uFirst; uSlot < uFirst + pxSection->m_uAutoSaves; ++uSlot)
    {
        ZT_SaveGame_CheckpointSlot const* pxSlot = ZT_SaveGame::FindCheckpointSlot(uSlot);
        if (!HasSaveBlock(pxSlot))
            continue;
        Tolva_Time const& rxTime = pxSlot->GetInfo().m_xTime;
        // The first candidate is taken without a comparison, since xBest holds no slot's time yet.
        // With slot 2 at time 100 and slot 3 at 50, the newest stays 2 and the oldest becomes 3.
        if (uBest == ZT_SaveGame::kuNoSlot || (bNewest ? rxTime > xBest : xBest > rxTime))
        {
            uBest = uSlot;
            xBest = rxTime;
        }
    }
    return uBest;
}

// The analytics platform's device family, as the first-run report names it.
char const* DeviceType()
{
    unsigned int const uPlatform = Tolva_Recon_Base::Platform_GetPlatformIdentifier().uValue;
    if (uPlatform == Tolva_Recon_Value::xPLATFORM_IPADOS.uValue)
        return "iPad";
    if (uPlatform == Tolva_Recon_Value::xPLATFORM_IOS.uValue)
        return "iPhone";
    return "Unknown";
}
}  // namespace
}  // namespace ZT_SaveGame_Local

using namespace ZT_SaveGame_Local;

// ---- the slots ----

void ZT_SaveGame::ResetManualSaves()
{
    // Counts rebuilds, including the one TheModel makes on first use. If this method is itself the
    // first use, the count goes up by two: once here and once from inside TheModel.
    ++s_uManualSaveResets;
    Model& rxModel = TheModel();
    // Destroys the checkpoint slots and keeps the two profile slots, so any checkpoint slot
    // pointer taken earlier is dangling from here on.
    rxModel.m_xSlots.resize(kuFirstCheckpointSlot);
    rxModel.m_uNumSections = 0;
    // The order of these two calls fixes the ids: 2 + 6 slots take 2 to 9, so the next mode starts
    // at 10.
    AddSaveSlotsForGameMode(16, 2, 6);
    AddSaveSlotsForGameMode(3, 1, 3);
}

void ZT_SaveGame::AddSaveSlotsForGameMode(unsigned int uMode, unsigned int uAutoSaves, unsigned int uManuals)
{
    Model& rxModel = TheModel();
    unsigned int uFirst = 0;
    // A test that always fails walks past every section and leaves the next free id in uFirst.
    // This has to come before the new section is appended, or its own slots would be counted too.
    FindSectionWhere([](ZT_SaveGame_GameModeSlotSection const&, unsigned int) { return false; }, uFirst);
    // The autosaves take the lowest ids of the range. For mode 3 with 1 and 3, uFirst is 10: slot
    // 10 is an autosave and 11 to 13 are manual.
    for (unsigned int uSlot = 0; uSlot < uAutoSaves + uManuals; ++uSlot)
        rxModel.m_xSlots.push_back(std::make_unique<ZT_SaveGame_CheckpointSlot>(uFirst + uSlot, uSlot < uAutoSaves));
    if (rxModel.m_uNumSections < kuMaxSections)
        rxModel.m_axSections[rxModel.m_uNumSections++] = ZT_SaveGame_GameModeSlotSection{uMode, uAutoSaves, uManuals};
}

void ZT_SaveGame::CreateManualSaveSlot(unsigned int uSlotID)
{
    // Does nothing when the id is taken or the game core has no checkpoint block. The slot joins
    // no section, so the section totals and the ids derived from them stay as they were.
    if (!FindSlotByID(uSlotID) && ZT_Game_Core::GetCheckpointBlock())
        TheModel().m_xSlots.push_back(std::make_unique<ZT_SaveGame_CheckpointSlot>(uSlotID, false));
}

void ZT_SaveGame::DestroyManualSaveSlot(unsigned int uSlotID)
{
    std::erase_if(TheModel().m_xSlots, [uSlotID](std::unique_ptr<ZT_SaveGame_Slot> const& rxSlot) {
        return rxSlot->GetID() == uSlotID;
    });
}

// Searches by id rather than indexing, because the vector is in creation order. The model keeps
// ownership of the slot returned.
ZT_SaveGame_Slot* ZT_SaveGame::FindSlotByID(unsigned int uSlotID)
{
    for (std::unique_ptr<ZT_SaveGame_Slot> const& rxSlot : TheModel().m_xSlots)
        if (rxSlot->GetID() == uSlotID)
            return rxSlot.get();
    return nullptr;
}

ZT_SaveGame_CheckpointSlot* ZT_SaveGame::FindCheckpointSlot(unsigned int uSlotID)
{
    ZT_SaveGame_Slot* pxSlot = IsSlotProfile(uSlotID) ? nullptr : FindSlotByID(uSlotID);
    // A slot that exists but has no save block also gives null. The cast relies on ids from 2 up
    // being created as ZT_SaveGame_CheckpointSlot, as AddSaveSlotsForGameMode and
    // CreateManualSaveSlot do.
    return pxSlot && pxSlot->GetSaveBlock() ? static_cast<ZT_SaveGame_CheckpointSlot*>(pxSlot) : nullptr;
}

unsigned int ZT_SaveGame::GetNumSlots() { return static_cast<unsigned int>(TheModel().m_xSlots.size()); }
unsigned int ZT_SaveGame::GetNumSections() { return TheModel().m_uNumSections; }

ZT_SaveGame_GameModeSlotSection const* ZT_SaveGame::GetSection(unsigned int uIndex)
{
    // Points into the model's fixed array, so the address stays valid after a rebuild but its
    // contents are rewritten.
    return uIndex < GetNumSections() ? &TheModel().m_axSections[uIndex] : nullptr;
}

// ---- save-system operations ----

void ZT_SaveGame::SaveSlot(unsigned int uSlotID)
{
    // Recorded before the gate, so GetSavedSlots also lists requests made while saving is
    // disabled. Unlike the three operations below, a save doesn't ask for existing data, since the
    // first write goes to an empty slot.
    s_xSavedSlots.push_back(uSlotID);
    if (ZT_SaveGame_System::IsInitialised() && ZT_SaveGame_System::IsSavingEnabled())
        ZT_SaveGame_System::SaveSlot(FindSlotByID(uSlotID));
}

void ZT_SaveGame::LoadSlot(unsigned int uSlotID)
{
    if (ZT_SaveGame_System::IsInitialised() && ZT_SaveGame_System::Platform_SlotContainsData(uSlotID))
        ZT_SaveGame_System::LoadSlot(FindSlotByID(uSlotID));
}

void ZT_SaveGame::ParseSlot(unsigned int uSlotID)
{
    if (ZT_SaveGame_System::IsInitialised() && ZT_SaveGame_System::Platform_SlotContainsData(uSlotID))
        ZT_SaveGame_System::ParseSlot(FindSlotByID(uSlotID));
}

void ZT_SaveGame::DeleteSlot(unsigned int uSlotID)
{
    if (ZT_SaveGame_System::IsInitialised() && ZT_SaveGame_System::Platform_SlotContainsData(uSlotID))
        ZT_SaveGame_System::DeleteSlot(FindSlotByID(uSlotID));
}

void ZT_SaveGame::InvalidateCheckpointSaves()
{
    // The loop walks the live vector, so nothing that DeleteSlot reaches may add or remove slots
    // meanwhile.
    for (std::unique_ptr<ZT_SaveGame_Slot> const& rxSlot : TheModel().m_xSlots)
        if (rxSlot->GetSaveBlock())
            DeleteSlot(rxSlot->GetID());
}

// ---- queries ----

unsigned int ZT_SaveGame::GetGameModeForSlot(unsigned int uSlotID)
{
    // Ids below the first section's (the profile slots) count as its.
    unsigned int uFirst = 0;
    // Slot 1 is raised to 2 and gives 16, slot 11 lies in 10 to 13 and gives 3, and 999 lies in no
    // section and falls back to 16.
    ZT_SaveGame_GameModeSlotSection const* pxSection = FindSectionOfSlot(std::max(uSlotID, kuFirstCheckpointSlot), uFirst);
    return pxSection ? pxSection->m_uGameMode : 16;
}

bool ZT_SaveGame::GetSlotsExistForGameMode(unsigned int uMode)
{
    for (std::unique_ptr<ZT_SaveGame_Slot> const& rxSlot : TheModel().m_xSlots)
    {
        ZT_SaveGame_CheckpointSlot const* pxSlot = FindCheckpointSlot(rxSlot->GetID());
        // A slot with an error counts as existing even with no mission hash, so a save that could
        // not be read still shows up for its mode.
        if (pxSlot && GetGameModeForSlot(pxSlot->GetID()) == uMode &&
            (pxSlot->GetInfo().m_uMissionHash != 0 || pxSlot->GetError() != ZT_LOADSAVE_ERROR_NONE))
            return true;
    }
    return false;
}

bool ZT_SaveGame::DoAutosavesExistForGameMode(unsigned int uMode)
{
    unsigned int uFirst = 0;
    ZT_SaveGame_GameModeSlotSection const* pxSection = FindSection(uMode, uFirst);
    // The pointer is tested first in the condition, so a mode without a section ends the loop
    // before its count is read. Storage is asked directly, so the answer doesn't depend on the
    // slots having been parsed.
    for (unsigned int uSlot = uFirst; pxSection && uSlot < uFirst + pxSection->m_uAutoSaves; ++uSlot)
        if (ZT_SaveGame_System::Platform_SlotContainsData(uSlot))
            return true;
    return false;
}

unsigned int ZT_SaveGame::GetNewestAutoSaveSlot() { return PickAutoSave(true); }
unsigned int ZT_SaveGame::GetOldestAutoSaveSlot() { return PickAutoSave(false); }

ZT_SaveGame_GameModeSlotSection const* ZT_SaveGame::FindCurrentSection(unsigned int& ruFirstID)
{
    return FindSection(ZT_Settings::GetGameMode(), ruFirstID);
}

unsigned int ZT_SaveGame::GetActiveQuickSaveSlot()
{
    unsigned int uFirst = 0;
    ZT_SaveGame_GameModeSlotSection const* pxSection = FindCurrentSection(uFirst);
    return pxSection ? uFirst + pxSection->GetTotalSlots() : kuNoSlot;
}

unsigned int ZT_SaveGame::GetActiveManualSlotOffset(int iIndex)
{
    unsigned int uFirst = 0;
    ZT_SaveGame_GameModeSlotSection const* pxSection = FindCurrentSection(uFirst);
    if (!pxSection || iIndex < 0)
        return kuNoSlot;
    // iIndex counts from 0 among the manual slots: in the campaign section, 0 gives 2 + 2 + 0 = 4
    // and 5 gives 9.
    return uFirst + pxSection->m_uAutoSaves + static_cast<unsigned int>(iIndex);
}

unsigned int ZT_SaveGame::GetAutoloadSlotByIndex(unsigned int uIndex)
{
    unsigned int uFirst = 0;
    ZT_SaveGame_GameModeSlotSection const* pxSection = FindCurrentSection(uFirst);
    if (!pxSection || uIndex >= pxSection->GetTotalSlots())
        return kuNoSlot;
    // Every slot of the section gets an entry, and those without a save block keep the default
    // 999. This keeps the index within bounds, and asking past the last filled entry returns 999.
    std::vector<RecentEntry> xEntries(pxSection->GetTotalSlots());
    for (unsigned int uEntry = 0; uEntry < xEntries.size(); ++uEntry)
        if (ZT_SaveGame_CheckpointSlot const* pxSlot = FindCheckpointSlot(uFirst + uEntry); HasSaveBlock(pxSlot))
            xEntries[uEntry] = RecentEntry{uFirst + uEntry, pxSlot->GetInfo().m_xTime};
    // If slots 10, 11 and 13 have times 5, 9 and 9 and slot 12 has no save block, the order is 11,
    // 13, 10, 999.
    std::sort(xEntries.begin(), xEntries.end(), IsMoreRecent);
    return xEntries[uIndex].m_uSlotID;
}

ZT_SaveGame_CheckpointSlot* ZT_SaveGame::GetContinueSlot(unsigned int uMode)
{
    ZT_SaveGame_CheckpointSlot* pxBest = nullptr;
    for (std::unique_ptr<ZT_SaveGame_Slot> const& rxSlot : TheModel().m_xSlots)
    {
        ZT_SaveGame_CheckpointSlot* pxSlot = FindCheckpointSlot(rxSlot->GetID());
        // Autosaves and manual saves compete alike. A slot outside the sections counts as mode 16
        // here, because GetGameModeForSlot falls back to it.
        if (!pxSlot || pxSlot->GetError() != ZT_LOADSAVE_ERROR_NONE || GetGameModeForSlot(pxSlot->GetID()) != uMode)
            continue;
        SaveSlotInfo const& rxInfo = pxSlot->GetInfo();
        if (!LevelHasVisibleName(rxInfo.m_uMissionHash))
            continue;
        // The strict comparison keeps the slot created earlier when two times are equal.
        if (!pxBest || rxInfo.m_xTime > pxBest->GetInfo().m_xTime)
            pxBest = pxSlot;
    }
    return pxBest;
}

bool ZT_SaveGame::IsAutoSaveSlot(unsigned int uSlotID)
{
    unsigned int uFirst = 0;
    ZT_SaveGame_GameModeSlotSection const* pxSection = FindSectionOfSlot(uSlotID, uFirst);
    // FindSectionOfSlot has already checked the lower bound, so only the end of the autosaves is
    // left to test.
    return pxSection && uSlotID < uFirst + pxSection->m_uAutoSaves;
}

bool ZT_SaveGame::IsSlotManual(unsigned int uSlotID)
{
    unsigned int uFirst = 0;
    ZT_SaveGame_GameModeSlotSection const* pxSection = FindSectionOfSlot(uSlotID, uFirst);
    // Not the opposite of IsAutoSaveSlot: profile ids and ids past the last section are in no
    // section, so both return false for them.
    return pxSection && uSlotID >= uFirst + pxSection->m_uAutoSaves;
}

bool ZT_SaveGame::StorageHoldsData(unsigned int uSlotID) { return ZT_SaveGame_System::Platform_SlotContainsData(uSlotID); }

bool ZT_SaveGame::LevelHasVisibleName(unsigned int uMission)
{
    // A mission of 0 is rejected before a blueprint wrapper is built for it.
    return uMission && ZT_Levels_BP_Wrapper(uMission).GetVisibleName() != 0;
}

// ---- storage ----

void ZT_SaveGame::EnumerateContentOnStorage()
{
    ++s_uEnumerations;
    // Cleared before the early return, so without a checkpoint block the profile is left marked as
    // not loaded.
    ZT_SaveGame_System::SetPlayerProfileLoadComplete(false);
    if (!ZT_Game_Core::GetCheckpointBlock())
        return;
    // Slot 0 is the profile. The new profile has to be set up before SaveSlot(0), so that the
    // first stored file already holds its starting values.
    if (!ZT_SaveGame_System::Platform_SlotContainsData(0))
    {
        // A first run: the new profile starts at rank 1 and is stored at once.
        ZT_StatTracker::OnNewPlayerProfileCreated();
        ZT_SaveGame_System::SetPlayerProfileLoadComplete(true);
        Tolva_Rewards_System::SynchroniseOfflineAchievements();
        SaveSlot(0);
        Platform_ReportFirstRun(DeviceType());
    }
    // Uses the slot count as the end of the ids, which holds while they run from 0 without gaps:
    // 14 slots give ids 2 to 13. ParseSlot itself skips slots without stored data.
    for (unsigned int uSlot = kuFirstCheckpointSlot; uSlot < GetNumSlots(); ++uSlot)
        ParseSlot(uSlot);
}

bool ZT_SaveGame::IsFrontEndLoadingProfile()
{
    // States are compared by address, so the front end must be in that very state object.
    return s_bFrontEndLoadingProfile || ZT_FrontEnd::GetState() == &ZT_FrontEnd_States::LoadingProfile();
}

void ZT_SaveGame::LoadOrCreateProfile()
{
    // Comes first so that the parses below fill new checkpoint slots and nothing stays from an
    // earlier profile. The profile slots survive it, so slot 0 is there for the load.
    ResetManualSaves();
    LoadSlot(0);
    EnumerateContentOnStorage();
}

void ZT_SaveGame::Test_Reset()
{
    TheModel().m_xSlots.resize(kuFirstCheckpointSlot);
    ResetManualSaves();
    // The profile slots outlive a rebuild, so their busy flag and error are cleared by hand; the
    // checkpoint slots have just been created anew.
    for (unsigned int uSlot = 0; uSlot < kuFirstCheckpointSlot; ++uSlot)
    {
        FindSlotByID(uSlot)->SetBusy(false);
        FindSlotByID(uSlot)->SetError(ZT_LOADSAVE_ERROR_NONE);
    }
    s_xSavedSlots.clear();
    // Zeroed after ResetManualSaves, which raises it; the other way round a test would start with
    // a count of 1.
    s_uManualSaveResets = 0;
    s_uEnumerations = 0;
    s_bFrontEndLoadingProfile = false;
    s_iSelectedSavedGameIndex = 0;
    s_iPreviousSelectedSaveGameIndex = 0;
    s_fSaveDisplayTimerValue = 0.0f;
    s_bIsGameOverSaveMenu = false;
    s_bIsSavingGame = false;
    s_bCanContinueCampaign = false;
    s_bRequiresExternalUpdate = false;
    s_uManualLoadSlot = kuNoSlot;
    ZT_SaveGame_Neighbours::Set(nullptr);
}

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout.h"

#include "Project/Tamber4/Game/Independent/Equipment/ZT_Loadout.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_PlayerProgress.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_Items.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_PlayerProgress.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"

#include <algorithm>

namespace ZT_FrontEnd_Loadout_Local
{
namespace
{
using Loadout = ZT_FrontEnd_Loadout;
ZT_FrontEnd_Loadout_Neighbours& LoadoutWorld() { return ZT_FrontEnd_Loadout_Neighbours::Get(); }
constexpr unsigned int kuNewUnlockFlag = 0x10000u;
constexpr unsigned int kauLoadoutListCapacity[Loadout::NUM_LISTS] = {20, 20, 20, 50};

bool IsWeaponPageSlot(unsigned int uSlot) { return uSlot < Loadout::kuFirstItemSlot; }
} // namespace
} // namespace ZT_FrontEnd_Loadout_Local

bool ZT_FrontEnd_Loadout::LoadoutItemsListComparator(ListEntry const& rxA, ListEntry const& rxB)
{
    if (rxA.second != rxB.second)
        return rxA.second < rxB.second;
    return rxA.first < rxB.first;
}

ZT_PlayerLoadout& ZT_FrontEnd_Loadout::GetEditedLoadout()
{
    return ZT_FrontEnd_Loadout_Local::LoadoutWorld().GetProfileItems().GetLoadout(s_uLoadoutToEdit);
}

unsigned int ZT_FrontEnd_Loadout::GetItemIDFromInventorySlotIndex(unsigned int uSlot)
{
    ZT_PlayerLoadout const& rxLoadout = GetEditedLoadout();
    if (uSlot < kuFirstItemSlot)
        return rxLoadout.GetUniqueSlotItemHash(static_cast<ZT_EINVENTORYSLOT>(uSlot));
    if (uSlot <= kuLastPageSlot)
        return rxLoadout.GetGeneralEntry(uSlot - kuFirstItemSlot).m_uType;
    return 0;
}

unsigned int ZT_FrontEnd_Loadout::FindHighlightedItemIDFromIndex()
{
    return s_uCurrentlySelectedItem < s_xCurrentInventoryList.size() ? s_xCurrentInventoryList[s_uCurrentlySelectedItem].first : 0u;
}

int ZT_FrontEnd_Loadout::FindInCurrentList(unsigned int uItem)
{
    if (!uItem)
        return -1;
    for (unsigned int u = 0; u < s_xCurrentInventoryList.size(); ++u)
        if (s_xCurrentInventoryList[u].first == uItem)
            return static_cast<int>(u);
    return -1;
}

void ZT_FrontEnd_Loadout::ResetLoadoutLists()
{
    for (List& rxList : s_axLoadoutLists)
        rxList.clear();
}

void ZT_FrontEnd_Loadout::AddBlueprintDataToLists(List& rxList, unsigned int uCategory)
{
    if (!Tolva_Blueprint_System::GetBlueprintByHashID(kuItemType, uCategory))
        return;
    unsigned int const uCount = Tolva_Blueprint_System::GetNumChildBlueprints(kuItemType, uCategory, true);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_Blueprint const* const pxChild = Tolva_Blueprint_System::GetChildBlueprint(kuItemType, uCategory, true, u);
        if (!pxChild || pxChild->GetHashID() == kuSkippedItem)
            continue;
        ListEntry const xEntry(pxChild->GetHashID(), pxChild->GetParameterAsInt(kuSortKeyParam, 0));
        auto const itPlace = std::lower_bound(rxList.begin(), rxList.end(), xEntry, &LoadoutItemsListComparator);
        if (itPlace != rxList.end() && *itPlace == xEntry)
            continue;
        if (ZT_FrontEnd_Loadout_Local::LoadoutWorld().IsItemAvailable(xEntry.first))
            rxList.insert(itPlace, xEntry);
    }
}

void ZT_FrontEnd_Loadout::InitialiseLoadoutLists()
{
    using namespace ZT_FrontEnd_Loadout_Local;
    for (unsigned int u = 0; u < NUM_LISTS; ++u)
    {
        s_axLoadoutLists[u].clear();
        s_axLoadoutLists[u].reserve(kauLoadoutListCapacity[u]);
    }
    AddBlueprintDataToLists(s_axLoadoutLists[LIST_RIFLES], kuRifleCategory);
    AddBlueprintDataToLists(s_axLoadoutLists[LIST_PISTOLS], kuPistolCategory);
    AddBlueprintDataToLists(s_axLoadoutLists[LIST_SECONDARIES], kuSecondaryCategory);
    for (unsigned int const uCategory : kauItemCategories)
        AddBlueprintDataToLists(s_axLoadoutLists[LIST_ITEMS], uCategory);
}

void ZT_FrontEnd_Loadout::InitialiseLoadout()
{
    using namespace ZT_FrontEnd_Loadout_Local;
    ReadStatsBarConfiguration();
    s_uLoadoutToEdit = LoadoutWorld().GetProfileItems().GetSelectedLoadoutSlot();
    if (s_uLoadoutToEdit >= ZT_PlayerProfile_Items::GetMaxAvaliableLoadouts())
        s_uLoadoutToEdit = 0;
    InitialiseLoadoutLists();
    s_bInitialised = true;
}

void ZT_FrontEnd_Loadout::ReadMaxItemOfEachType()
{
    // Starts from the default each time, so that a character-skill bonus
    // added on one initialisation is not added again on the next.
    s_ucMaxItemOfEachType = kucDefaultMaxPerItem;
    Tolva_Blueprint const* const pxSettings = Tolva_Blueprint_System::GetBlueprintByHashID(kuSettingsType, kuSettingsName);
    if (!pxSettings)
        return;
    // The maximum is kept in 8 bits: data outside them is held at their ends.
    int const iMax = pxSettings->GetParameterAsInt(kuMaxPerItemParam, kucDefaultMaxPerItem);
    s_ucMaxItemOfEachType = static_cast<unsigned char>(std::clamp(iMax, 0, 255));
}

void ZT_FrontEnd_Loadout::SetMaxItemSkill()
{
    using namespace ZT_FrontEnd_Loadout_Local;
    s_bIsExtraItemSkillActive = false;
    ZT_PlayerLoadout const& rxLoadout = GetEditedLoadout();
    for (unsigned int uSlot = 0; uSlot < kuNumSkillChoices; ++uSlot)
    {
        unsigned int const uChoice = rxLoadout.GetExtraByte(uSlot);
        if (!uChoice)
            continue;
        Tolva_Blueprint const* const pxPerk = LoadoutWorld().GetCharacterPerkBP(uSlot, uChoice);
        if (!pxPerk || pxPerk->GetParameterAsInt(kuPerkKindParam, 0) != kiExtraItemPerkKind)
            continue;
        // Saturates: a large perk amount must not wrap the maximum round to a small one.
        unsigned int const uSum = s_ucMaxItemOfEachType + std::min(pxPerk->GetParameterAsUInt(kuPerkAmountParam, 0), 255u);
        s_ucMaxItemOfEachType = static_cast<unsigned char>(std::min(uSum, 255u));
        s_bIsExtraItemSkillActive = true;
    }
}

void ZT_FrontEnd_Loadout::ApplySkillBonusUnlessRestricted()
{
    using namespace ZT_FrontEnd_Loadout_Local;
    s_bIsExtraItemSkillActive = false;
    unsigned int const uDifficulty = LoadoutWorld().GetDifficultyHash();
    bool const bAuthenticOrCustom = uDifficulty == kuAuthenticDifficulty || uDifficulty == kuCustomDifficulty;
    if (!(bAuthenticOrCustom && LoadoutWorld().GetBackToMenu() != 0))
        SetMaxItemSkill();
}

void ZT_FrontEnd_Loadout::TrimSurplusItems()
{
    ZT_PlayerLoadout& rxLoadout = GetEditedLoadout();
    for (unsigned int uEntry = kuNumItemEntries; uEntry-- > 0;)
    {
        unsigned int const uItem = rxLoadout.GetGeneralEntry(uEntry).m_uType;
        if (uItem && rxLoadout.GetItemQuantityInLoadout(uItem) > s_ucMaxItemOfEachType)
            rxLoadout.SetGeneralEntry(uEntry, 0, 1);
    }
}

void ZT_FrontEnd_Loadout::OnInit()
{
    using namespace ZT_FrontEnd_Loadout_Local;
    ZT_FrontEnd_Loadout_Neighbours& rxWorld = LoadoutWorld();
    s_uLoadoutToEdit = s_uPreviousLoadoutToEdit = rxWorld.GetProfileItems().GetSelectedLoadoutSlot();
    ReadMaxItemOfEachType();
    if (!s_bInitialised)
        InitialiseLoadout();
    SetWeaponSlotAndInventoryList();
    PopulateSkinAndUpgradeListForItem();
    ApplySkillBonusUnlessRestricted();
    TrimSurplusItems();
    s_iCurrentSelectedReticle = s_iPreviouslySelectedReticle = GetEditedLoadout().GetReticleIndex();
    if (rxWorld.IsLevelBeingPlayed())
        return;
    InitialiseFrontendActorLoadout();
    if (IsWeaponPageSlot(s_uCurrentlySelectedInventorySlot))
    {
        unsigned int uSkinHash = 0;
        ZT_EINVENTORYSLOT const eSlot = static_cast<ZT_EINVENTORYSLOT>(s_uCurrentlySelectedInventorySlot);
        GetEditedLoadout().GetWeaponSkin(eSlot, uSkinHash);
        unsigned int const uItem = GetUpgradedVariant(GetEditedLoadout().GetUniqueSlotItemHash(eSlot), uSkinHash);
        SetWeaponPreviewRequest(s_uCurrentlySelectedInventorySlot, uItem);
    }
}

void ZT_FrontEnd_Loadout::OnDeInit()
{
    using namespace ZT_FrontEnd_Loadout_Local;
    ReleaseSkinAndUpgradeLists();
    s_bActorLoadoutInitialised = false;
}

void ZT_FrontEnd_Loadout::SetWeaponSlotAndInventoryList()
{
    using namespace ZT_FrontEnd_Loadout_Local;
    static constexpr EList kaeSlotList[kuFirstItemSlot] = {LIST_RIFLES, LIST_SECONDARIES, LIST_PISTOLS};
    unsigned int const uSlot = s_uCurrentlySelectedInventorySlot;
    s_eWeaponSlotToEdit = IsWeaponPageSlot(uSlot) ? uSlot : kuItemSlotsEdit;
    s_xCurrentInventoryList = s_axLoadoutLists[IsWeaponPageSlot(uSlot) ? kaeSlotList[uSlot] : LIST_ITEMS];
    unsigned int const uItem = GetItemIDFromInventorySlotIndex(uSlot);
    int const iIndex = FindInCurrentList(uItem);
    if (iIndex >= 0)
    {
        s_uCurrentItemID = s_uHighlightedItemID = uItem;
        s_uCurrentlySelectedItem = static_cast<unsigned int>(iIndex);
    }
    else
    {
        s_uCurrentItemID = 0;
        s_uHighlightedItemID = FindHighlightedItemIDFromIndex();
    }
    s_uActualCurrentItemID = GetUpgradedVariant(s_uCurrentItemID, 0);
    s_uActualHighlightedItemID = GetUpgradedVariant(s_uHighlightedItemID, 0);
    s_uPreviouslySelectedItem = s_uCurrentlySelectedItem;
}

void ZT_FrontEnd_Loadout::FollowEditedPresetChange()
{
    using namespace ZT_FrontEnd_Loadout_Local;
    ZT_FrontEnd_Loadout_Neighbours& rxWorld = LoadoutWorld();
    SetWeaponSlotAndInventoryList();
    if (!rxWorld.IsLevelBeingPlayed())
        for (unsigned int uSlot = 0; uSlot < kuFirstItemSlot; ++uSlot)
        {
            unsigned int uSkinHash = 0;
            GetEditedLoadout().GetWeaponSkin(static_cast<ZT_EINVENTORYSLOT>(uSlot), uSkinHash);
            unsigned int const uVariant = GetUpgradedVariant(GetEditedLoadout().GetUniqueSlotItemHash(static_cast<ZT_EINVENTORYSLOT>(uSlot)), uSkinHash);
            if (uVariant && uSlot == s_uCurrentlySelectedInventorySlot)
                SetWeaponPreviewRequest(uSlot, uVariant);
        }
    ReadMaxItemOfEachType();
    s_bIsExtraItemSkillActive = false;
    unsigned int const uDifficulty = rxWorld.GetDifficultyHash();
    if (uDifficulty != kuAuthenticDifficulty && uDifficulty != kuCustomDifficulty)
        SetMaxItemSkill();
    s_iCurrentSelectedReticle = s_iPreviouslySelectedReticle = GetEditedLoadout().GetReticleIndex();
}

void ZT_FrontEnd_Loadout::UpdateHighlightedItem()
{
    using namespace ZT_FrontEnd_Loadout_Local;
    ZT_FrontEnd_Loadout_Neighbours& rxWorld = LoadoutWorld();
    bool const bIndexChanged = s_uCurrentlySelectedItem != s_uPreviouslySelectedItem;
    if (bIndexChanged)
    {
        s_uPreviouslySelectedItem = s_uCurrentlySelectedItem;
        s_uHighlightedItemID = FindHighlightedItemIDFromIndex();
        s_uActualHighlightedItemID = GetUpgradedVariant(s_uHighlightedItemID, 0);
    }
    bool const bSlotChanged = s_uCurrentlySelectedInventorySlot != s_uPreviouslySelectedInventorySlot;
    if (bSlotChanged)
    {
        s_uPreviouslySelectedInventorySlot = s_uCurrentlySelectedInventorySlot;
        SetWeaponSlotAndInventoryList();
        if (IsWeaponPageSlot(s_uCurrentlySelectedInventorySlot))
            SetWeaponPreviewRequest(s_uCurrentlySelectedInventorySlot, 0);
    }
    bool const bPresetChanged = s_uLoadoutToEdit != s_uPreviousLoadoutToEdit;
    if (bPresetChanged)
    {
        s_uPreviousLoadoutToEdit = s_uLoadoutToEdit;
        FollowEditedPresetChange();
    }
    if (!bIndexChanged && !bSlotChanged && !bPresetChanged)
        return;
    ArmPresentationTimers();
    PopulateSkinAndUpgradeListForItem();
    if (GetItemStatus(s_uHighlightedItemID) & kuNewUnlockFlag)
    {
        rxWorld.GetProgress().ClearNewUnlockStatus(s_uHighlightedItemID);
        s_uCurrentItemStatus = GetItemStatus(s_uHighlightedItemID);
    }
    RefreshStatsBars();
    if (!bPresetChanged && IsWeaponPageSlot(s_uCurrentlySelectedInventorySlot))
        SetWeaponPreviewRequest(s_uCurrentlySelectedInventorySlot, s_uActualHighlightedItemID);
}

void ZT_FrontEnd_Loadout::OnUpdate()
{
    using namespace ZT_FrontEnd_Loadout_Local;
    UpdatePresentationTimers(LoadoutWorld().GetFrameTime());
    UpdateHighlightedItem();
    UpdateHighlightedItemSkin();
    UpdatePreviewActor();
    if (s_iCurrentSelectedReticle == s_iPreviouslySelectedReticle)
        return;
    s_iPreviouslySelectedReticle = s_iCurrentSelectedReticle;
    GetEditedLoadout().SetReticleIndex(static_cast<unsigned char>(std::clamp(s_iCurrentSelectedReticle, 0, static_cast<int>(kuMaxReticle))));
    if (LoadoutWorld().IsLevelBeingPlayed())
        LoadoutWorld().SetHUDCustomReticleIndex(s_iCurrentSelectedReticle);
}

bool ZT_FrontEnd_Loadout::EquipHighlightedItem()
{
    using namespace ZT_FrontEnd_Loadout_Local;
    ZT_FrontEnd_Loadout_Neighbours& rxWorld = LoadoutWorld();
    if (s_uCurrentlySelectedItem != s_uPreviouslySelectedItem)
        OnUpdate();
    unsigned int const uItem = FindHighlightedItemIDFromIndex();
    if (!uItem)
        return false;
    if (rxWorld.IsShootingRangeLoadoutOpen())
    {
        s_uCurrentItemID = uItem;
        s_uActualCurrentItemID = s_uActualHighlightedItemID;
        return true;
    }
    if (IsLocked(uItem))
        return true;
    unsigned int const uPreviousItem = s_uCurrentItemID;
    unsigned int const uPreviousActual = s_uActualCurrentItemID;
    s_uCurrentItemID = uItem;
    s_uActualCurrentItemID = GetUpgradedVariant(uItem, 0);
    if (GetItemStatus(uItem) & kuNewUnlockFlag)
    {
        rxWorld.GetProgress().ClearNewUnlockStatus(uItem);
        s_uCurrentItemStatus = GetItemStatus(uItem);
    }
    ZT_PlayerLoadout& rxLoadout = GetEditedLoadout();
    unsigned int const uSlot = s_uCurrentlySelectedInventorySlot;
    if (IsItemSlot(uSlot))
    {
        if (rxLoadout.GetItemQuantityInLoadout(uItem) >= s_ucMaxItemOfEachType)
        {
            s_uCurrentItemID = uPreviousItem;
            s_uActualCurrentItemID = uPreviousActual;
            return false;
        }
        rxLoadout.SetGeneralEntry(uSlot - kuFirstItemSlot, uItem, 1);
    }
    else if (IsWeaponPageSlot(uSlot))
    {
        unsigned int const uSkin = s_uCurrentSelectedSkin < kuNumSkins ? s_uCurrentSelectedSkin : 0u;
        rxLoadout.SetUniqueSlotItemHash(static_cast<ZT_EINVENTORYSLOT>(uSlot), uItem);
        rxLoadout.SetWeaponSkin(static_cast<ZT_EINVENTORYSLOT>(uSlot), static_cast<unsigned char>(uSkin), uSkin ? GetSkinFromList(uSkin) : 0u);
    }
    RefreshStatsBars();
    return true;
}

void ZT_FrontEnd_Loadout::UnequipItemInCurrentInventorySlot()
{
    ZT_PlayerLoadout& rxLoadout = GetEditedLoadout();
    unsigned int const uSlot = s_uCurrentlySelectedInventorySlot;
    if (IsItemSlot(uSlot))
        rxLoadout.SetGeneralEntry(uSlot - kuFirstItemSlot, 0, 0);
    else if (uSlot < kuFirstItemSlot)
        rxLoadout.SetUniqueSlotItemHash(static_cast<ZT_EINVENTORYSLOT>(uSlot), 0);
}

void ZT_FrontEnd_Loadout::SelectInventorySlot(unsigned int uSlot)
{
    if (uSlot <= kuLastPageSlot)
        s_uCurrentlySelectedInventorySlot = uSlot;
}

void ZT_FrontEnd_Loadout::SelectNextItemInventorySlot()
{
    unsigned int const uSlot = s_uCurrentlySelectedInventorySlot;
    s_uCurrentlySelectedInventorySlot = uSlot >= kuLastPageSlot ? kuFirstItemSlot : uSlot + 1;
}

void ZT_FrontEnd_Loadout::SelectPreviousItemInventorySlot()
{
    unsigned int const uSlot = s_uCurrentlySelectedInventorySlot;
    s_uCurrentlySelectedInventorySlot = uSlot <= kuFirstItemSlot || uSlot > kuLastPageSlot ? kuLastPageSlot : uSlot - 1;
}

bool ZT_FrontEnd_Loadout::StepLoadoutPreset(int iStep)
{
    using namespace ZT_FrontEnd_Loadout_Local;
    int const iPreset = std::clamp(static_cast<int>(s_uLoadoutToEdit) + iStep, 0, static_cast<int>(kuNumPresets) - 1);
    if (!LoadoutWorld().SelectPresetInListBox(static_cast<unsigned int>(iPreset)))
        return false;
    s_uLoadoutToEdit = static_cast<unsigned int>(iPreset);
    return true;
}

bool ZT_FrontEnd_Loadout::FocusPresetButton()
{
    unsigned int const uPreset = s_uLoadoutToEdit < kuNumPresets ? s_uLoadoutToEdit : 0;
    return ZT_FrontEnd_Loadout_Local::LoadoutWorld().SelectPageButton(kuPresetMultiOptionPage, kuPresetButtonBase + uPreset);
}

void ZT_FrontEnd_Loadout::SetPresetToEquipped()
{
    s_uLoadoutEquipped = s_uLoadoutToEdit;
    ZT_FrontEnd_Loadout_Local::LoadoutWorld().GetProfileItems().SetSelectedLoadoutSlot(s_uLoadoutToEdit);
}

bool ZT_FrontEnd_Loadout::SetLoadoutToEditByIndex(unsigned int uIndex)
{
    // There are four presets; a larger index would edit one the profile does not have.
    if (uIndex >= kuNumPresets)
        return false;
    s_uLoadoutToEdit = uIndex;
    return true;
}

bool ZT_FrontEnd_Loadout::OverwatchInventorySlotSupported(unsigned int uSlot)
{
    unsigned char ucRole = 0;
    if (!ZT_FrontEnd_Loadout_Local::LoadoutWorld().GetOverwatchRole(ucRole))
        return true;
    return ucRole ? uSlot != 0 : uSlot != 1;
}

bool ZT_FrontEnd_Loadout::IsInventorySlotRestricted(unsigned int uSlot)
{
    using Switch = ZT_FrontEnd_Loadout_Neighbours;
    ZT_FrontEnd_Loadout_Neighbours const& rxWorld = ZT_FrontEnd_Loadout_Local::LoadoutWorld();
    if (uSlot == 0)
        return !(rxWorld.IsServerSwitchOn(Switch::SWITCH_RIFLES) && OverwatchInventorySlotSupported(0));
    if (uSlot == 1)
        return !(rxWorld.IsServerSwitchOn(Switch::SWITCH_SMGS) && OverwatchInventorySlotSupported(1));
    if (uSlot == 2)
        return !rxWorld.IsServerSwitchOn(Switch::SWITCH_PISTOLS);
    switch (rxWorld.GetItemCategory(GetItemIDFromInventorySlotIndex(uSlot)))
    {
    case 15: return !rxWorld.IsServerSwitchOn(Switch::SWITCH_GRENADES);
    case 11: return !rxWorld.IsServerSwitchOn(Switch::SWITCH_TRIP_MINES);
    case 10: return !rxWorld.IsServerSwitchOn(Switch::SWITCH_LAND_MINES);
    case 14: return !rxWorld.IsServerSwitchOn(Switch::SWITCH_TNT);
    case 13: return !rxWorld.IsServerSwitchOn(Switch::SWITCH_S_MINES);
    case 17:
    case 18: return !rxWorld.IsServerSwitchOn(Switch::SWITCH_HEALTH);
    default: return false;
    }
}

void ZT_FrontEnd_Loadout::ConfirmLoadout()
{
    if (s_bConfirmedLoadout)
        return;
    ZT_FrontEnd_Loadout_Local::LoadoutWorld().GetProfileItems().SetSelectedLoadoutSlot(s_uLoadoutToEdit);
    s_bConfirmedLoadout = true;
}

void ZT_FrontEnd_Loadout::ClearLoadoutConfirmed()
{
    s_bConfirmedLoadout = false;
    s_uLoadoutToEdit = ZT_FrontEnd_Loadout_Local::LoadoutWorld().GetProfileItems().GetSelectedLoadoutSlot();
}

void ZT_FrontEnd_Loadout::Test_Reset()
{
    s_bInitialised = false;
    s_uLoadoutToEdit = s_uPreviousLoadoutToEdit = s_uLoadoutEquipped = 0;
    s_uCurrentlySelectedInventorySlot = s_uPreviouslySelectedInventorySlot = 0;
    s_eWeaponSlotToEdit = kuItemSlotsEdit;
    s_uCurrentlySelectedItem = s_uPreviouslySelectedItem = 0;
    s_uCurrentItemID = s_uActualCurrentItemID = s_uHighlightedItemID = s_uActualHighlightedItemID = 0;
    s_ucMaxItemOfEachType = kucDefaultMaxPerItem;
    s_bIsExtraItemSkillActive = s_bConfirmedLoadout = s_bShowSelectionInfo = s_bAutoCloseScopeReticlePage = false;
    s_iCurrentSelectedReticle = s_iPreviouslySelectedReticle = 0;
    ResetLoadoutLists();
    s_xCurrentInventoryList.clear();
    ReleaseSkinAndUpgradeLists();
    s_uCurrentItemStatus = s_uCurrentSelectedUpgrade = s_uCurrentSelectedSkin = 0;
    s_uCurrentHighlightedSkin = s_uPreviouslyHighlightedSkin = 0;
    for (StatsBarValues& rxBar : s_axStatsBarValues)
        rxBar = StatsBarValues{};
    for (StatsBarConfiguration& rxConfig : s_axStatsBarConfigs)
        rxConfig = StatsBarConfiguration{};
    s_uCurrentStatsBarCount = 0;
    s_xWeaponPreviewRequest = WeaponPreviewRequest{};
    s_bActorLoadoutInitialised = s_bActorShouldPresentWeapon = s_bCachedActorPropValue = s_bCustomisePageUI = false;
    s_fPreWeaponSwapTimer = s_fPostPresentWeaponSwapTimer = s_fPrePresentWeaponTimer = s_fPostWeaponSwapPresentTimer = 0.0f;
}

// The in-game front end's calls from the core's and the level-play states'
// life cycles reach the loadout page here.
void ZT_FrontEnd_InGame::ConfirmLoadout() { ZT_FrontEnd_Loadout::ConfirmLoadout(); }
void ZT_FrontEnd_InGame::ClearLoadoutConfirmed() { ZT_FrontEnd_Loadout::ClearLoadoutConfirmed(); }

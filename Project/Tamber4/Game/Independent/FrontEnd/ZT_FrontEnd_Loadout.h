#pragma once
// ZT_FrontEnd_Loadout: the loadout page, where the player builds the four
// loadout presets of his profile (three weapon slots and six item entries
// each). A static screen class driven through "Frontend.Loadout." console
// commands and variables; it edits the profile's presets in place, so what
// the page shows is what the game uses, and hands the chosen preset to the
// game through the profile's selected-loadout slot.
//
// Page slots: 0 to 2 are the weapon slots (rifle, secondary, pistol), 3 to
// 8 the item entries 0 to 5; anything above 8 holds nothing.
// Lists: rifles, pistols, secondaries and items, each sorted by (sort key,
// item hash) and holding only the items the player's progress knows.
//
// What the page asks of other systems goes through ZT_FrontEnd_Loadout_Neighbours.
//
// Threads: main thread only.
#include <utility>
#include <vector>

class Tolva_Blueprint;
class ZT_PlayerLoadout;
class ZT_ActiveType;

// One statistics bar as the menu reads it.
struct ZT_FrontEnd_Loadout_StatsBarValues
{
    unsigned int uType = 9;
    float fCurrent = 0.0f;
    float fHighlighted = 0.0f;
    float fHighest = 0.0f;
    float fLowest = 0.0f;
    int iDifference = 2;
};
// A statistic's limits on the three weapon pages, and its title.
struct ZT_FrontEnd_Loadout_StatsBarConfiguration
{
    float afMin[3] = {0.0f, 0.0f, 0.0f};
    float afMax[3] = {1.0f, 1.0f, 1.0f};
    unsigned int uTitle = 0;
};

// The weapon the preview character should hold.
struct ZT_FrontEnd_Loadout_WeaponPreviewRequest
{
    bool bComplete = true;
    unsigned int uSlot = 3;
    unsigned int uItem = 0;
};
// What the page reads of a preview character.
struct ZT_FrontEnd_Loadout_PreviewActorState
{
    int iSequenceState = 0;
    unsigned int uItemInHand = 0;
    unsigned int uHandState = 0;
    unsigned int uRequestedHandState = 0;
    float fTimeInHandState = 0.0f;
    unsigned int uInventorySlot = 7;
};

class ZT_FrontEnd_Loadout
{
public:
    static constexpr unsigned int kuNumPresets = 4;
    static constexpr unsigned int kuNumPageSlots = 9;
    static constexpr unsigned int kuFirstItemSlot = 3;
    static constexpr unsigned int kuLastPageSlot = 8;
    static constexpr unsigned int kuNumItemEntries = 6;
    static constexpr unsigned int kuNumSkillChoices = 6;
    static constexpr unsigned int kuMaxReticle = 9;
    static constexpr unsigned int kuItemSlotsEdit = 3;

    // Blueprints.
    static constexpr unsigned int kuSettingsType = 0x6E0E1CCBu;
    static constexpr unsigned int kuSettingsName = 0x4EF98EA7u;
    static constexpr unsigned int kuMaxPerItemParam = 0x408229E1u;
    static constexpr unsigned char kucDefaultMaxPerItem = 2;
    static constexpr unsigned int kuItemType = 0x818AD146u;
    static constexpr unsigned int kuRifleCategory = 0x0677BEC8u;
    static constexpr unsigned int kuPistolCategory = 0xC51C7177u;
    static constexpr unsigned int kuSecondaryCategory = 0x0001BD4Du;
    static constexpr unsigned int kauItemCategories[5] = {0x6AD892E1u, 0xB5275940u, 0x38131A91u, 0x668F1E67u, 0x67F105B8u};
    static constexpr unsigned int kuSkippedItem = 0x067A6DAEu;
    static constexpr unsigned int kuSortKeyParam = 0x32B115AEu;
    static constexpr unsigned int kuPerkKindParam = 0x245579EBu;
    static constexpr unsigned int kuPerkAmountParam = 0x2C8EA9E2u;
    static constexpr int kiExtraItemPerkKind = 11;
    static constexpr unsigned int kuAuthenticDifficulty = 0x5765729Du;
    static constexpr unsigned int kuCustomDifficulty = 0x1989EDFCu;
    static constexpr unsigned int kuReticleBase = 0xE1764E94u;
    static constexpr unsigned int kuReticleNameParam = 0xAC45FCBFu;
    static constexpr unsigned int kuReticleSheetParam = 0xC2260A61u;
    static constexpr unsigned int kuReticleIconParam = 0xAC43BEADu;
    static constexpr unsigned int kuItemNameParam = 0x90BC6B2Bu;
    static constexpr unsigned int kuItemLongTextParam = 0x573CCDEDu;
    static constexpr unsigned int kuItemSheetParam = 0x5966E98Eu;

    // Texts ("Menu" sheet).
    static constexpr unsigned int kauPresetNameText[kuNumPresets] = {0xDF449119u, 0x3372116Du, 0xE18685C5u, 0x8987EEFFu};
    static constexpr unsigned int kauSlotCategoryText[4] = {0xFF6171F8u, 0xB61AA4D9u, 0xB07C14A9u, 0x8058AC8Du};
    static constexpr unsigned int kauPageTitleText[4] = {0x0EB60BF5u, 0x2F233534u, 0x80EFBF64u, 0xACA62400u};
    static constexpr unsigned int kuWeaponQuantityFormat = 0x9AF7FAA3u;
    static constexpr unsigned int kuItemQuantityFormat = 0x35A32E9Fu;

    // Menu pages and widgets.
    static constexpr unsigned int kuWeaponChangePage = 0xE0061CDCu;
    static constexpr unsigned int kuItemChangePage = 0x9AF32B32u;
    static constexpr unsigned int kuSlotsPage = 0x71CA9D62u;
    static constexpr unsigned int kuPresetListBox = 0x0B8C9BBFu;
    // The presets' multi-option page and its buttons (preset 0's, then
    // the next name hashes for presets 1 to 3).
    static constexpr unsigned int kuPresetMultiOptionPage = 0x1AB2D05Cu;
    static constexpr unsigned int kuPresetButtonBase = 0x51E3F0CAu;

    // (item hash, sort key), ordered by sort key then item hash.
    using ListEntry = std::pair<unsigned int, int>;
    using List = std::vector<ListEntry>;
    enum EList : unsigned int
    {
        LIST_RIFLES = 0,
        LIST_PISTOLS = 1,
        LIST_SECONDARIES = 2,
        LIST_ITEMS = 3,
        NUM_LISTS = 4,
    };
    static bool LoadoutItemsListComparator(ListEntry const& rxA, ListEntry const& rxB);

    static void AddConsoleCmds();
    static void AddConsoleVars();
    static void RemoveConsoleCmdsAndVars();
    // The upgrade, skin and purchase commands and variables (AddConsoleCmds
    // and AddConsoleVars call these).
    static void AddUpgradeConsoleCmds();
    static void AddUpgradeConsoleVars();
    static void RemoveUpgradeConsoleCmdsAndVars();

    // The game core: entering the in-game state writes the edited preset
    // into the profile's selected slot once per level; a level's loading
    // takes the selected slot back as the edited preset.
    static void ConfirmLoadout();
    static void ClearLoadoutConfirmed();
    static bool IsLoadoutConfirmed() { return s_bConfirmedLoadout; }

    // The page's steps (the commands call these).
    static void InitialiseLoadout();
    static void InitialiseLoadoutLists();
    static void ResetLoadoutLists();
    static void OnInit();
    static void OnUpdate();
    static void OnDeInit();
    static void SetWeaponSlotAndInventoryList();
    static void UpdateHighlightedItem();
    static bool EquipHighlightedItem();
    static void UnequipItemInCurrentInventorySlot();
    static void SetMaxItemSkill();
    static void TrimSurplusItems();
    static void SelectInventorySlot(unsigned int uSlot);
    static void SelectNextItemInventorySlot();
    static void SelectPreviousItemInventorySlot();
    static bool StepLoadoutPreset(int iStep);
    // The multi-option page's button of the preset being edited selected
    // and made the page's start-up widget; false without it.
    static bool FocusPresetButton();
    static void SetPresetToEquipped();
    // Presets above 3 are refused (false).
    static bool SetLoadoutToEditByIndex(unsigned int uIndex);
    // "1" restricted, "0" allowed.
    static bool IsInventorySlotRestricted(unsigned int uSlot);
    static bool OverwatchInventorySlotSupported(unsigned int uSlot);

    static unsigned int GetItemIDFromInventorySlotIndex(unsigned int uSlot);
    static unsigned int FindHighlightedItemIDFromIndex();
    static ZT_PlayerLoadout& GetEditedLoadout();
    static List const& GetList(EList eList) { return s_axLoadoutLists[eList < NUM_LISTS ? static_cast<unsigned int>(eList) : 0u]; }
    static List const& GetCurrentList() { return s_xCurrentInventoryList; }
    // Rows of the current list naming the item; -1 when it has none.
    static int FindInCurrentList(unsigned int uItem);
    static bool IsItemSlot(unsigned int uSlot) { return uSlot >= kuFirstItemSlot && uSlot <= kuLastPageSlot; }

    // -- Upgrades, skins and purchases ------------------------------------------------
    static constexpr unsigned int kuNumUpgrades = 4;
    static constexpr unsigned int kuNumSkins = 8;
    static constexpr unsigned int kuUpgradeType = 0x1FB572F4u;
    static constexpr unsigned int kuUpgradeIndexParam = 0x921C161Au;
    static constexpr unsigned int kuIsUpgradeParam = 0x6C7149B2u;
    static constexpr unsigned int kuIsSkinParam = 0x6279FDFFu;
    static constexpr unsigned int kuSkinIndexParam = 0x7972D07Du;
    static constexpr unsigned int kuPartBlueprintParam = 0xF2389A1Cu;
    static constexpr unsigned int kuUnlockParam = 0x287E8A08u;
    static constexpr unsigned int kuUnlockType = 0x068AC49Fu;
    static constexpr unsigned int kuTokenCostParam = 0x94360112u;
    static constexpr unsigned int kuUnlockConditionParam = 0x997453C8u;
    static constexpr unsigned int kuPrerequisitePrefix = 0x8DADF438u;
    static constexpr unsigned int kuPurchasePromptText = 0x1F960F47u;
    static constexpr unsigned int kuNewFlags = 0x10000u;

    // A progress figure: an integer or a float.
    struct StatValue
    {
        bool bFloat = false;
        int iValue = 0;
        float fValue = 0.0f;
        float AsFloat() const { return bFloat ? fValue : static_cast<float>(iValue); }
        int AsInt() const { return bFloat ? static_cast<int>(fValue) : iValue; }
    };

    static void PopulateSkinAndUpgradeListForItem();
    static void ReleaseSkinAndUpgradeLists();
    static unsigned int GetUpgradeFromList(unsigned int uIndex) { return uIndex < kuNumUpgrades ? s_auCurrentItemUpgradeList[uIndex] : 0u; }
    static unsigned int GetSkinFromList(unsigned int uIndex) { return uIndex < kuNumSkins ? s_auCurrentItemSkinList[uIndex] : 0u; }
    // 0 locked, 1 unlocked and new, 2 unlocked (upgrades 0 to 2); the mastery
    // upgrade 3: 0 until upgrades 0 to 2 are unlocked, 1 until it is, 2 new, 3.
    static unsigned int GetUpgradeStatusCode(unsigned int uStatus, unsigned int uUpgrade);
    static unsigned int GetItemStatus(unsigned int uItem);
    static Tolva_Blueprint const* GetUnlockBlueprint(unsigned int uItem);
    static bool IsLocked(unsigned int uItem);
    static bool IsAffordable(unsigned int uItem);
    static bool SetItemSkin(unsigned int uSkin);
    static void UpdateHighlightedItemSkin();
    static unsigned int GetUpgradedVariant(unsigned int uItem, unsigned int uSkinHash);
    static bool PurchaseHighlightedItem();
    // The purchase prompt's confirmation.
    static void PurchaseItem();
    static void CalculateWeaponUpgradeStatAndRequirement(Tolva_Blueprint const* pxUpgrade, StatValue& rxCurrent, StatValue& rxRequired);
    // The same figures from an unlock blueprint's first prerequisite (its
    // statistic kind in ruKind); nothing changes without the blueprint.
    static void CalculateUnlockStatAndRequirement(Tolva_Blueprint const* pxUnlock, StatValue& rxCurrent, StatValue& rxRequired, unsigned int& ruKind);


    // -- Statistics bars --------------------------------------------------------------
    static constexpr unsigned int kuNumStatsTypes = 9;
    static constexpr unsigned int kuStatsTypeNone = 9;
    static constexpr unsigned int kuStatsTypeMagazine = 8;
    static constexpr unsigned int kuNumStatsBars = 10;
    static constexpr unsigned int kuStatsConfigName = 0x47AE38CBu;
    static constexpr unsigned int kauStatsConfigNames[kuNumStatsTypes] = {0xB02E8B6Fu, 0xC8466B42u, 0xAAB7656Du, 0x003923D3u, 0xC7831BE5u,
                                                                          0xDA28923Eu, 0x0674393Du, 0x80F0B8F9u, 0x1DFDA195u};
    using StatsBarValues = ZT_FrontEnd_Loadout_StatsBarValues;
    using StatsBarConfiguration = ZT_FrontEnd_Loadout_StatsBarConfiguration;

    static void ReadStatsBarConfiguration();
    static void RefreshStatsBars();
    // Normalises the two values against the limits into the bar.
    static void RefreshStatsElement(unsigned int uType, float fCurrent, float fHighlighted, float fMin, float fMax, StatsBarValues& rxBar);
    // The recoil statistic from its firearm parameters (the four kick
    // values, the two recovery values and, for rifles, the two aimed
    // values); 0 when the recovery values sum to 0.
    static float CalculateRecoil(float const (&afKick)[4], float const (&afRecovery)[2], float const (&afAimed)[2], bool bRifle);
    // A statistic of an item type's firearm (0 without a type, a firearm,
    // or for the empty bar); ZT_FrontEnd_Loadout_FirearmStats.cpp.
    static float CalculateStatValue(unsigned int uType, ZT_ActiveType const* pxType);
    // The HUD's comparison of the weapon in hand with a pickup: both become
    // the bars' items, a weapon pickup's slot their page (nothing without
    // the pickup's item type); ZT_FrontEnd_Loadout_WeaponTexts.cpp.
    static void InitialiseDataForInGameWeaponComparison(unsigned int uCurrent, unsigned int uPickup);
    static unsigned int GetActualCurrentItemID() { return s_uActualCurrentItemID; }
    static unsigned int GetActualHighlightedItemID() { return s_uActualHighlightedItemID; }
    // The list's and the in-level comparison's weapon facts (AddConsoleCmds calls these).
    static void AddWeaponTextConsoleCmds();
    static void RemoveWeaponTextConsoleCmds();
    // The highlighted item's use texts, use icons and kind of item
    // (ZT_FrontEnd_Loadout_UseTexts.cpp).
    static void AddUseTextConsoleCmds();
    static void RemoveUseTextConsoleCmds();
    // The upgrade and skin icons, the upgrade page's base and overlay images
    // and the reticle icons (ZT_FrontEnd_Loadout_Icons.cpp).
    static void AddIconConsoleCmds();
    static void RemoveIconConsoleCmds();
    // "Frontend.Loadout.AMPConfirmation" (ZT_FrontEnd_Loadout_AMPConfirmation.cpp).
    static void AddConfirmationConsoleCmd();
    static void RemoveConfirmationConsoleCmd();
    // The shooting range's loadout page (ZT_FrontEnd_Loadout_ShootingRange.cpp):
    // the slot's weapons (slots 0 to 2, with the range's player actor), the
    // weapon held there current and highlighted, given to the range's
    // preview character; and the skin of the held weapon.
    static void ShootingRangeInitLoadoutList(unsigned int uSlot);
    static void SetCurrentSkinIndexFromPlayerItem();
    // The range HUD's loadout page closes (its list released, the page
    // de-initialised) and its customise page opens (the customise view, the
    // held weapon's skin, the weapon presented) and closes.
    static void CloseShootingRangeLoadout();
    static void EnterShootingRangeCustomisePage();
    static void LeaveShootingRangeCustomisePage();
    // "+%d", "-%d" or an empty text: bar 6's magazine sizes.
    static void FormatMagSizeDifference(wchar_t* wszBuffer, unsigned int uCapacity);
    static StatsBarValues const& GetStatsBar(unsigned int uBar) { return s_axStatsBarValues[uBar < kuNumStatsBars ? uBar : 0]; }
    static StatsBarConfiguration const& GetStatsConfiguration(unsigned int uType)
    {
        return s_axStatsBarConfigs[uType < kuNumStatsTypes ? uType : 0];
    }

    // -- Preview actor -----------------------------------------------------------------
    static constexpr unsigned int kuFrontEndActorGuid = 122486u;
    static constexpr unsigned int kuRangeActorGuid = 101970u;
    static constexpr unsigned int kuEmptyHandType = 0xC15510B7u;
    static constexpr unsigned int kuPresentProperty = 0x5EFD9904u;
    static constexpr unsigned short kusGiveItemMessage = 0x802B;
    static constexpr unsigned int kuGiveItemPayloadSize = 20;
    static constexpr float kfSteadyTime = 0.1f;
    static constexpr float kfStartPresentBlock = 1.0f;
    static constexpr float kfStopPresentBlock = 1.25f;
    using WeaponPreviewRequest = ZT_FrontEnd_Loadout_WeaponPreviewRequest;
    using PreviewActorState = ZT_FrontEnd_Loadout_PreviewActorState;

    static void SetWeaponPreviewRequest(unsigned int uSlot, unsigned int uItem);
    static WeaponPreviewRequest const& GetWeaponPreviewRequest() { return s_xWeaponPreviewRequest; }
    // The timers' step at the start of each page update, and their re-arming
    // when the highlighted item, the page slot or the preset changes.
    static void UpdatePresentationTimers(float fFrameTime);
    static void ArmPresentationTimers();
    static bool IsActorInPresentionTransition(PreviewActorState const& rxActor);
    static bool IsActorInPresentionLoop(PreviewActorState const& rxActor);
    static bool ActorCanStartOrStopPresentingGun(PreviewActorState const& rxActor);
    static bool ActorCanSwitchWeaponsInSlot(PreviewActorState const& rxActor);
    static bool ActorCanSwapToDifferentSlot(PreviewActorState const& rxActor);
    // The preview character of the moment (the range's at the range, else
    // the front end's outside a level): its guid, 0 when there is none.
    static unsigned int GetPreviewActorGuid();
    // Presentation and the pending request, each page update.
    static void UpdatePreviewActor();
    // The give-item message's payload; every byte not named is 0.
    static void BuildGiveItemPayload(unsigned int uItem, unsigned int uQuantity, bool bSameBase, unsigned int uAmmunition,
                                     unsigned char (&aucPayload)[kuGiveItemPayloadSize]);
    static void GiveWeaponToActor(unsigned int uItem, unsigned int uGuid, bool bSameBase);
    static void InitialiseFrontendActorLoadout();
    // The customisation sub-page's entry and way back.
    static void OnCustomiseInit();
    static void OnCustomiseBack();


    // The screen's state, for its console names and the tests.
    static unsigned int GetLoadoutToEdit() { return s_uLoadoutToEdit; }
    static unsigned int GetLoadoutEquipped() { return s_uLoadoutEquipped; }
    static unsigned int GetSelectedInventorySlot() { return s_uCurrentlySelectedInventorySlot; }
    static unsigned int GetWeaponSlotToEdit() { return s_eWeaponSlotToEdit; }
    static unsigned int GetSelectedItem() { return s_uCurrentlySelectedItem; }
    static unsigned int GetCurrentItemID() { return s_uCurrentItemID; }
    static unsigned int GetHighlightedItemID() { return s_uHighlightedItemID; }
    static unsigned char GetMaxItemOfEachType() { return s_ucMaxItemOfEachType; }
    static bool IsExtraItemSkillActive() { return s_bIsExtraItemSkillActive; }
    static bool IsSelectionInfoShown() { return s_bShowSelectionInfo; }
    static bool IsCustomisePageUIShown() { return s_bCustomisePageUI; }
    static int GetSelectedReticle() { return s_iCurrentSelectedReticle; }
    static bool ShouldAutoCloseScopeReticlePage() { return s_bAutoCloseScopeReticlePage; }
    static unsigned int GetCurrentItemStatus() { return s_uCurrentItemStatus; }
    static unsigned int GetSelectedUpgrade() { return s_uCurrentSelectedUpgrade; }
    static unsigned int GetSelectedSkin() { return s_uCurrentSelectedSkin; }
    static unsigned int GetHighlightedSkin() { return s_uCurrentHighlightedSkin; }
    static unsigned int GetStatsBarCount() { return s_uCurrentStatsBarCount; }
    static bool ShouldActorPresentWeapon() { return s_bActorShouldPresentWeapon; }
    static bool GetCachedActorPropValue() { return s_bCachedActorPropValue; }

    // What the console names change.
    static void ToggleSelectionInfo() { s_bShowSelectionInfo = !s_bShowSelectionInfo; }
    static void HideSelectionInfo() { s_bShowSelectionInfo = false; }
    static void ToggleCustomisePageUI() { s_bCustomisePageUI = !s_bCustomisePageUI; }
    // A reticle chosen on the scope page closes that page by itself.
    static void ChooseReticle(int iReticle)
    {
        s_iCurrentSelectedReticle = iReticle;
        s_bAutoCloseScopeReticlePage = true;
    }
    static void KeepScopeReticlePageOpen() { s_bAutoCloseScopeReticlePage = false; }
    // The highlighted item's status read again (after a "new" mark is cleared).
    static void RefreshHighlightedItemStatus() { s_uCurrentItemStatus = GetItemStatus(s_uHighlightedItemID); }

    static void Test_Reset();
    static void Test_SetLoadoutToEdit(unsigned int uLoadout) { s_uLoadoutToEdit = uLoadout; }
    static void Test_SetSelectedInventorySlot(unsigned int uSlot) { s_uCurrentlySelectedInventorySlot = uSlot; }
    static void Test_SetSelectedItem(unsigned int uItem) { s_uCurrentlySelectedItem = uItem; }
    static void Test_SetActorPresenting(bool bPresent, bool bCachedProp)
    {
        s_bActorShouldPresentWeapon = bPresent;
        s_bCachedActorPropValue = bCachedProp;
    }


private:
    // The preview request is complete: the character holds its item.
    static void CompletePreviewRequest(unsigned int uGuid, unsigned int uInHand);
    // The screen's state.
    static inline unsigned int s_uCurrentItemStatus = 0;
    static inline unsigned int s_uCurrentSelectedUpgrade = 0;
    static inline unsigned int s_uCurrentSelectedSkin = 0;
    static inline unsigned int s_uCurrentHighlightedSkin = 0;
    static inline unsigned int s_uPreviouslyHighlightedSkin = 0;
    static inline unsigned int s_uCurrentStatsBarCount = 0;
    static inline bool s_bActorLoadoutInitialised = false;
    static inline bool s_bActorShouldPresentWeapon = false;
    static inline bool s_bCachedActorPropValue = false;
    static inline float s_fPreWeaponSwapTimer = 0.0f;
    static inline float s_fPostPresentWeaponSwapTimer = 0.0f;
    static inline float s_fPrePresentWeaponTimer = 0.0f;
    static inline float s_fPostWeaponSwapPresentTimer = 0.0f;
    static inline bool s_bCustomisePageUI = false;
    static inline bool s_bInitialised = false;
    static inline unsigned int s_uLoadoutToEdit = 0;
    static inline unsigned int s_uPreviousLoadoutToEdit = 0;
    static inline unsigned int s_uLoadoutEquipped = 0;
    static inline unsigned int s_uCurrentlySelectedInventorySlot = 0;
    static inline unsigned int s_uPreviouslySelectedInventorySlot = 0;
    static inline unsigned int s_eWeaponSlotToEdit = kuItemSlotsEdit;
    static inline unsigned int s_uCurrentlySelectedItem = 0;
    static inline unsigned int s_uPreviouslySelectedItem = 0;
    static inline unsigned int s_uCurrentItemID = 0;
    static inline unsigned int s_uActualCurrentItemID = 0;
    static inline unsigned int s_uHighlightedItemID = 0;
    static inline unsigned int s_uActualHighlightedItemID = 0;
    static inline unsigned char s_ucMaxItemOfEachType = kucDefaultMaxPerItem;
    static inline bool s_bIsExtraItemSkillActive = false;
    static inline bool s_bConfirmedLoadout = false;
    static inline bool s_bShowSelectionInfo = false;
    static inline int s_iCurrentSelectedReticle = 0;
    static inline int s_iPreviouslySelectedReticle = 0;
    static inline bool s_bAutoCloseScopeReticlePage = false;

    static void AddBlueprintDataToLists(List& rxList, unsigned int uCategory);
    static void ReadMaxItemOfEachType();
    static void ApplySkillBonusUnlessRestricted();
    static void FollowEditedPresetChange();

    static inline WeaponPreviewRequest s_xWeaponPreviewRequest;
    static inline StatsBarValues s_axStatsBarValues[kuNumStatsBars];
    static inline StatsBarConfiguration s_axStatsBarConfigs[kuNumStatsTypes];
    static inline unsigned int s_auCurrentItemUpgradeList[kuNumUpgrades] = {};
    static inline unsigned int s_auCurrentItemSkinList[kuNumSkins] = {};
    static inline List s_axLoadoutLists[NUM_LISTS];
    static inline List s_xCurrentInventoryList;
};

// The loadout page's upgrades, skins and token purchases: the highlighted
// item's upgrade and skin lists, status codes, locks, skin choice, buying a
// locked item with rank tokens, and an upgrade's progress figures.
#include "Project/Shared/Independent/Blueprint/Shared_Blueprint_ParameterIterator.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Loadout.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_WeaponUpgradeInfo_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_PlayerProgress.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

namespace ZT_FrontEnd_Loadout_Upgrades_Local
{
namespace
{
using Loadout = ZT_FrontEnd_Loadout;
ZT_FrontEnd_Loadout_Neighbours& UpgradesWorld() { return ZT_FrontEnd_Loadout_Neighbours::Get(); }

// The list entry's child parts of one upgrade level.
void UpgradesReadLevelParts(unsigned int uLevel, unsigned int uIndex, unsigned int* puUpgrades, unsigned int* puSkins)
{
    // uIndex is used as it stands to write puUpgrades, so the caller has to range-check it first.
    // The skin index comes from the part's own data and is checked here.
    unsigned int const uParts = Tolva_Blueprint_System::GetNumChildBlueprints(Loadout::kuUpgradeType, uLevel, true);
    for (unsigned int u = 0; u < uParts; ++u)
    {
        Tolva_Blueprint const* const pxPart = Tolva_Blueprint_System::GetChildBlueprint(Loadout::kuUpgradeType, uLevel, true, u);
        if (!pxPart)
            continue;
        unsigned int const uHash = pxPart->GetParameterAsHash(Loadout::kuPartBlueprintParam, 0);
        if (!uHash)
            continue;
        // The two flags are tested separately, so one part can fill both an upgrade and a skin
        // entry. When several parts of a level name the same entry, the last one read stays.
        if (pxPart->GetParameterAsBool(Loadout::kuIsUpgradeParam, false))
            puUpgrades[uIndex] = uHash;
        if (pxPart->GetParameterAsBool(Loadout::kuIsSkinParam, false))
        {
            // The default is kuNumSkins, one past the last valid index, so a part without a skin
            // index fails the range test instead of overwriting skin 0.
            unsigned int const uSkin = pxPart->GetParameterAsUInt(Loadout::kuSkinIndexParam, Loadout::kuNumSkins);
            if (uSkin < Loadout::kuNumSkins)
                puSkins[uSkin] = uHash;
        }
    }
}

// The Value parameter as a figure; false when it is missing.
bool UpgradesReadFigure(Tolva_Blueprint const& rxBlueprint, unsigned int uName, Loadout::StatValue& rxOut)
{
    // When the parameter is missing, rxOut keeps whatever the caller had in it.
    Tolva_Value const* const pxValue = rxBlueprint.GetParameterValueByHashID(uName);
    if (!pxValue)
        return false;
    // Only the member that matches bFloat carries the figure and the other is zeroed. Any type
    // other than float is read as an integer.
    rxOut.bFloat = pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT;
    rxOut.iValue = rxOut.bFloat ? 0 : pxValue->GetInt();
    rxOut.fValue = rxOut.bFloat ? pxValue->GetFloat() : 0.0f;
    return true;
}

// Finds the player's figure for an unlock's statistic. Without an Attribute parameter the lookup
// runs with attribute 0 and no value. With one, the AttributeValue parameter must exist as well,
// otherwise the result is null and the caller shows no progress.
Tolva_Value const* UpgradesFindStatistic(Tolva_Blueprint const& rxUnlock, unsigned int uStatName, unsigned int uScope, unsigned int uLevel)
{
    unsigned int const uAttribute = Tolva_ConcatenateHashID(Loadout::kuPrerequisitePrefix, "Attribute");
    unsigned int const uAttributeValue = Tolva_ConcatenateHashID(Loadout::kuPrerequisitePrefix, "AttributeValue");
    if (!rxUnlock.GetParameterValueByHashID(uAttribute))
        return UpgradesWorld().FindStatistic(uScope, uStatName, uLevel, 0, nullptr);
    Tolva_Value const* const pxAttributeValue = rxUnlock.GetParameterValueByHashID(uAttributeValue);
    if (!pxAttributeValue)
        return nullptr;
    return UpgradesWorld().FindStatistic(uScope, uStatName, uLevel, rxUnlock.GetParameterAsUInt(uAttribute, 0), pxAttributeValue);
}
} // namespace
} // namespace ZT_FrontEnd_Loadout_Upgrades_Local

unsigned int ZT_FrontEnd_Loadout::GetItemStatus(unsigned int uItem)
{
    // As this code reads the bits, bit 0 clears the lock, bits 1 to 4 and the same bits shifted up
    // by 16 drive the upgrade codes, and the bits from 8 up stand for the skins.
    unsigned int uStatus = 0;
    ZT_FrontEnd_Loadout_Upgrades_Local::UpgradesWorld().GetProgress().GetItemStatus(uItem, uStatus);
    return uStatus;
}

unsigned int ZT_FrontEnd_Loadout::GetUpgradedVariant(unsigned int uItem, unsigned int uSkinHash)
{
    if (!uItem)
        return 0;
    // uItem is this function's own copy and doubles as the result: the call may replace it with
    // the variant's hash, and if it leaves it alone the plain item comes back. Callers pass skin
    // hash 0 for the default skin.
    ZT_FrontEnd_Loadout_Upgrades_Local::UpgradesWorld().GetProgress().GetUpgradeHash(uItem, uSkinHash, false);
    return uItem;
}

// Clears both lists to 0, which stands for an empty entry. Filling writes only the parts it finds,
// so without this the previous item's upgrades and skins would show through.
void ZT_FrontEnd_Loadout::ReleaseSkinAndUpgradeLists()
{
    for (unsigned int& ruUpgrade : s_auCurrentItemUpgradeList)
        ruUpgrade = 0;
    for (unsigned int& ruSkin : s_auCurrentItemSkinList)
        ruSkin = 0;
}

void ZT_FrontEnd_Loadout::PopulateSkinAndUpgradeListForItem()
{
    using namespace ZT_FrontEnd_Loadout_Upgrades_Local;
    s_uCurrentSelectedUpgrade = 0;
    ReleaseSkinAndUpgradeLists();
    unsigned int const uItem = s_uHighlightedItemID;
    // The status is kept for later: SetItemSkin tests this stored copy, so it is only as fresh as
    // the last run of this function.
    UpgradesWorld().GetProgress().GetItemStatus(uItem, s_uCurrentItemStatus);
    // The blueprints are walked in two steps: the item's children are its upgrade levels, and each
    // level's children are its parts. With no highlighted item there are no levels and the lists
    // stay empty.
    unsigned int const uLevels = uItem ? Tolva_Blueprint_System::GetNumChildBlueprints(kuUpgradeType, uItem, false) : 0u;
    for (unsigned int u = 0; u < uLevels; ++u)
    {
        Tolva_Blueprint const* const pxLevel = Tolva_Blueprint_System::GetChildBlueprint(kuUpgradeType, uItem, false, u);
        // A missing level or a missing index both become -1, and the range test below then skips
        // the level. This is the check that UpgradesReadLevelParts relies on.
        int const iIndex = pxLevel ? pxLevel->GetParameterAsInt(kuUpgradeIndexParam, -1) : -1;
        if (iIndex >= 0 && iIndex < static_cast<int>(kuNumUpgrades))
            UpgradesReadLevelParts(pxLevel->GetHashID(), static_cast<unsigned int>(iIndex), s_auCurrentItemUpgradeList, s_auCurrentItemSkinList);
    }
    unsigned int uSkin = 0;
    // If the weapon slot being edited holds the highlighted item, the skin comes from that loadout
    // slot. Otherwise it is the skin the profile remembers for the item.
    if (s_eWeaponSlotToEdit < kuFirstItemSlot && GetItemIDFromInventorySlotIndex(s_eWeaponSlotToEdit) == uItem)
    {
        unsigned int uSkinHash = 0;
        uSkin = GetEditedLoadout().GetWeaponSkin(static_cast<ZT_EINVENTORYSLOT>(s_eWeaponSlotToEdit), uSkinHash);
    }
    else
        uSkin = UpgradesWorld().GetProgress().GetSelectedItemSkin(uItem);
    // An index out of range falls back to skin 0. All three values are set alike so that
    // UpdateHighlightedItemSkin sees no change, and asks for no new preview, until the highlight
    // really moves.
    s_uCurrentSelectedSkin = s_uCurrentHighlightedSkin = s_uPreviouslyHighlightedSkin = uSkin < kuNumSkins ? uSkin : 0u;
}

// Turns the status bits into a display code for one upgrade. Those before the last use their own
// bit and its partner 16 places higher; the last one also depends on the others. An index past the
// last gives 0.
unsigned int ZT_FrontEnd_Loadout::GetUpgradeStatusCode(unsigned int uStatus, unsigned int uUpgrade)
{
    if (uUpgrade < kuNumUpgrades - 1)
    {
        // Upgrade 0 uses bit 1 and bit 17: status 0x2 gives code 2, 0x20002 gives 1, and 0 gives
        // 0.
        unsigned int const uBit = 1u << (uUpgrade + 1);
        if (!(uStatus & uBit))
            return 0;
        return (uStatus & (uBit << 16)) ? 1u : 2u;
    }
    // The last upgrade stays at 0 until bits 1 to 3 are all set. From there 0xE gives 1, 0x1E
    // gives 3 and 0x10001E gives 2, so its codes do not mean the same as those above.
    if (uUpgrade != kuNumUpgrades - 1 || (uStatus & 0xEu) != 0xEu)
        return 0;
    if (!(uStatus & 0x10u))
        return 1;
    return (uStatus & 0x100000u) ? 2u : 3u;
}

// Follows the item's unlock parameter to the unlock blueprint. The result is null for item 0, for
// an unknown item, for an item without the parameter and for an unlock that cannot be found.
Tolva_Blueprint const* ZT_FrontEnd_Loadout::GetUnlockBlueprint(unsigned int uItem)
{
    Tolva_Blueprint const* const pxItem = uItem ? Tolva_Blueprint_System::GetBlueprintByHashID(kuItemType, uItem) : nullptr;
    unsigned int const uUnlock = pxItem ? pxItem->GetParameterAsHash(kuUnlockParam, 0) : 0u;
    return uUnlock ? Tolva_Blueprint_System::GetBlueprintByHashID(kuUnlockType, uUnlock) : nullptr;
}

bool ZT_FrontEnd_Loadout::IsLocked(unsigned int uItem)
{
    Tolva_Blueprint const* const pxItem = uItem ? Tolva_Blueprint_System::GetBlueprintByHashID(kuItemType, uItem) : nullptr;
    // An item without an unlock parameter is never locked, whatever its status bits say. Only the
    // parameter is looked at, so an item whose unlock blueprint cannot be found can be locked and
    // yet not affordable.
    if (!pxItem || !pxItem->GetParameterAsHash(kuUnlockParam, 0))
        return false;
    return (GetItemStatus(uItem) & 1u) == 0;
}

bool ZT_FrontEnd_Loadout::IsAffordable(unsigned int uItem)
{
    Tolva_Blueprint const* const pxUnlock = GetUnlockBlueprint(uItem);
    if (!pxUnlock)
        return false;
    unsigned int const uCost = static_cast<unsigned int>(pxUnlock->GetParameterAsInt(kuTokenCostParam, 0));
    // The subtraction is unsigned on purpose of the comparison: cost 3 tests 2 < tokens, so 3
    // tokens are enough, while cost 0 wraps to the largest value and fails for every balance. An
    // item without a token cost therefore cannot be bought.
    return uCost - 1u < ZT_FrontEnd_Loadout_Upgrades_Local::UpgradesWorld().GetProgress().GetRankTokens();
}

bool ZT_FrontEnd_Loadout::SetItemSkin(unsigned int uSkin)
{
    using namespace ZT_FrontEnd_Loadout_Upgrades_Local;
    // False is returned only here, for a skin that has no hash in the list. A skin the player does
    // not have yet still returns true below, with nothing changed.
    if (!GetSkinFromList(uSkin))
        return false;
    ZT_FrontEnd_Loadout_Neighbours& rxWorld = UpgradesWorld();
    // On the shooting range the skin goes straight onto the player's weapon. The status bits are
    // not tested, and neither the profile nor the loadout is written.
    if (rxWorld.IsShootingRangeLoadoutOpen())
    {
        s_uCurrentSelectedSkin = uSkin;
        rxWorld.UpdatePlayerWeaponUpgradeInfo(GetUpgradedVariant(s_uHighlightedItemID, uSkin ? GetSkinFromList(uSkin) : 0u));
        return true;
    }
    // Skin 2, for example, needs bit 10 (0x400) of the stored status.
    if (!(s_uCurrentItemStatus & (1u << (8 + uSkin))))
        return true;
    s_uCurrentSelectedSkin = uSkin;
    rxWorld.GetProgress().SetSelectedItemSkin(s_uHighlightedItemID, static_cast<unsigned char>(uSkin));
    // The profile always gets the choice, but the loadout gets it only when the edited weapon slot
    // holds this very item, so another weapon's skin is not overwritten.
    if (s_eWeaponSlotToEdit < kuFirstItemSlot && GetItemIDFromInventorySlotIndex(s_eWeaponSlotToEdit) == s_uHighlightedItemID)
        GetEditedLoadout().SetWeaponSkin(static_cast<ZT_EINVENTORYSLOT>(s_eWeaponSlotToEdit), static_cast<unsigned char>(uSkin),
                                         uSkin ? GetSkinFromList(uSkin) : 0u);
    // The preview is requested only while no level is being played.
    if (!rxWorld.IsLevelBeingPlayed())
        SetWeaponPreviewRequest(s_uCurrentlySelectedInventorySlot, GetUpgradedVariant(s_uHighlightedItemID, uSkin ? GetSkinFromList(uSkin) : 0u));
    return true;
}

void ZT_FrontEnd_Loadout::UpdateHighlightedItemSkin()
{
    if (s_uCurrentHighlightedSkin == s_uPreviouslyHighlightedSkin)
        return;
    // Recorded before the request, so that repeated calls ask for one preview per change of
    // highlight. The selected skin itself is not touched.
    s_uPreviouslyHighlightedSkin = s_uCurrentHighlightedSkin;
    unsigned int const uSkinHash = s_uCurrentHighlightedSkin ? GetSkinFromList(s_uCurrentHighlightedSkin) : 0u;
    SetWeaponPreviewRequest(s_uCurrentlySelectedInventorySlot,
                                                                                GetUpgradedVariant(s_uHighlightedItemID, uSkinHash));
}

// Opens the purchase prompt when the highlighted item is locked and affordable. Nothing is spent
// here: PurchaseItem is handed to the prompt as its callback. The result is true in every case.
bool ZT_FrontEnd_Loadout::PurchaseHighlightedItem()
{
    unsigned int const uItem = FindHighlightedItemIDFromIndex();
    if (!uItem || !IsLocked(uItem) || !IsAffordable(uItem))
        return true;
    ZT_FrontEnd_Loadout_Upgrades_Local::UpgradesWorld().OpenPurchasePrompt(&PurchaseItem, kuPurchasePromptText);
    return true;
}

void ZT_FrontEnd_Loadout::PurchaseItem()
{
    // The prompt stays open while the balance, the highlight or the data may
    // change: everything is checked again, so the balance never wraps below 0.
    ZT_PlayerProfile_PlayerProgress& rxProgress = ZT_FrontEnd_Loadout_Upgrades_Local::UpgradesWorld().GetProgress();
    unsigned int const uItem = FindHighlightedItemIDFromIndex();
    if (!uItem || !IsLocked(uItem) || !IsAffordable(uItem))
        return;
    // The unlock blueprint cannot be null here, because IsAffordable is false without one. It also
    // guarantees a cost from 1 up to the balance: 5 tokens less a cost of 3 leaves 2.
    unsigned int const uCost = static_cast<unsigned int>(GetUnlockBlueprint(uItem)->GetParameterAsInt(kuTokenCostParam, 0));
    rxProgress.SetRankTokens(rxProgress.GetRankTokens() - uCost);
    // Mask 1 is the bit that IsLocked reads, so this is what turns the paid item into an unlocked
    // one.
    rxProgress.UpdateItemStatus(uItem, 1u, true);
    EquipHighlightedItem();
}

void ZT_FrontEnd_Loadout::CalculateWeaponUpgradeStatAndRequirement(Tolva_Blueprint const* pxUpgrade, StatValue& rxCurrent, StatValue& rxRequired)
{
    using namespace ZT_FrontEnd_Loadout_Upgrades_Local;
    unsigned int const uUnlock = pxUpgrade ? pxUpgrade->GetParameterAsHash(kuUnlockParam, 0) : 0u;
    Tolva_Blueprint const* const pxUnlock = uUnlock ? Tolva_Blueprint_System::GetBlueprintByHashID(kuUnlockType, uUnlock) : nullptr;
    unsigned int uKind = 0;
    // A missing upgrade or unlock arrives as null, and both figures then keep the values the
    // caller put in. The kind is not needed here and is dropped.
    CalculateUnlockStatAndRequirement(pxUnlock, rxCurrent, rxRequired, uKind);
}

void ZT_FrontEnd_Loadout::CalculateUnlockStatAndRequirement(Tolva_Blueprint const* pxUnlock, StatValue& rxCurrent, StatValue& rxRequired,
                                                            unsigned int& ruKind)
{
    using namespace ZT_FrontEnd_Loadout_Upgrades_Local;
    if (!pxUnlock)
        return;
    unsigned int const uScope = pxUnlock->GetParameterAsUInt(Tolva_ConcatenateHashID(kuPrerequisitePrefix, "Type"), 0);
    // Set before the early return below, so the caller learns the kind even when the unlock has no
    // figure.
    ruKind = uScope;
    Shared_Blueprint_ParameterIterator xIt(1, pxUnlock, Tolva_ConcatenateHashID(kuPrerequisitePrefix, "Statistic"), false, false);
    StatValue xRequired;
    if (!UpgradesReadFigure(*pxUnlock, Tolva_ConcatenateHashID(kuPrerequisitePrefix, "Value"), xRequired))
    {
        // An unlock without a Value parameter counts as a single step still to be done, with a
        // requirement of 1.
        rxRequired = StatValue{false, 1, 0.0f};
        rxCurrent = StatValue{};
        return;
    }
    unsigned int const uLevel = pxUnlock->GetParameterAsHash(Tolva_ConcatenateHashID(kuPrerequisitePrefix, "Type.Level"), 0);
    // Only the first Statistic parameter is used. Without one the name is 0, the lookup is skipped
    // and the current figure stays 0 in the requirement's type.
    unsigned int const uStatName = xIt.IsDone(0) ? 0u : pxUnlock->GetParameterAsHash(xIt.GetCurrentHash(0u, 0), 0);
    StatValue xCurrent{xRequired.bFloat, 0, 0.0f};
    if (Tolva_Value const* const pxStat = uStatName ? UpgradesFindStatistic(*pxUnlock, uStatName, uScope, uLevel) : nullptr)
    {
        xCurrent.bFloat = pxStat->GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT;
        xCurrent.iValue = xCurrent.bFloat ? 0 : pxStat->GetInt();
        xCurrent.fValue = xCurrent.bFloat ? pxStat->GetFloat() : 0.0f;
    }
    // A requirement of 0 becomes 1, so callers never receive a zero requirement. Both members are
    // set to 1, which suits either type.
    if (xRequired.AsFloat() == 0.0f)
        xRequired = StatValue{xCurrent.bFloat, 1, 1.0f};
    // Both figures must leave with the same type, and the statistic's type decides: a required
    // integer 50 against a float statistic becomes 50.0.
    if (xRequired.bFloat != xCurrent.bFloat)
        xRequired = xCurrent.bFloat ? StatValue{true, 0, xRequired.AsFloat()} : StatValue{false, xRequired.AsInt(), 0.0f};
    rxCurrent = xCurrent;
    rxRequired = xRequired;
}

// The HUD's in-level upgrade information asks the loadout page for its figures.
void ZT_WeaponUpgradeInfo_Neighbours::CalculateWeaponUpgradeStatAndRequirement(Tolva_Blueprint const& rxUpgrade, StatValue& rxStat,
                                                                               StatValue& rxRequirement)
{
    // The two classes each have their own StatValue, so the figures are copied member by member in
    // both directions. The caller's values go in first, because the calculation leaves them alone
    // when the unlock cannot be found.
    ZT_FrontEnd_Loadout::StatValue xCurrent{rxStat.bFloat, rxStat.iValue, rxStat.fValue};
    ZT_FrontEnd_Loadout::StatValue xRequired{rxRequirement.bFloat, rxRequirement.iValue, rxRequirement.fValue};
    ZT_FrontEnd_Loadout::CalculateWeaponUpgradeStatAndRequirement(&rxUpgrade, xCurrent, xRequired);
    rxStat = StatValue{xCurrent.bFloat, xCurrent.iValue, xCurrent.fValue};
    rxRequirement = StatValue{xRequired.bFloat, xRequired.iValue, xRequired.fValue};
}

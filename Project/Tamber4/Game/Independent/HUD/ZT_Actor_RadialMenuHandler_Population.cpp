// The radial menu's console variables, its menu population and the default
// answers of its neighbours.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_RadialMenuHandler.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_RadialMenu_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_WeaponUpgradeInfoHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ItemTypePopulationHelper.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ActionTrigger.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Restrictions.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"

namespace ZT_Actor_RadialMenuHandler_Population_Local
{
namespace
{
// Turns the menu's slots and published statics into text and images for the menu page, and
// supplies the default answers the menu gets from the rest of the game. A Populate call reads a
// slot, by argument or through s_uCurrentlySelectedSlot, prints or draws it, and returns a bool.
// Questions about the player, inventory, profile and input device go through
// ZT_Actor_RadialMenu_Neighbours::Get(), which hands out the object this pointer names, or a
// built-in default while it is null. Nothing here deletes the installed object, so its owner must
// keep it alive until Set() replaces it.
ZT_Actor_RadialMenu_Neighbours* g_pxNeighbours = nullptr;

// The printed digit is the answer itself. The bool a Populate call returns is separate and does
// not carry the flag's value.
void PrintFlag(bool bValue) { Tolva_CommandConsole::PrintRaw(bValue ? L"1" : L"0"); }

// Returns true only if a string was printed, so a caller can pass the failure on, as
// PopulateItemName does, or print something in its place, as PopulateItemDescription does.
bool PrintText(unsigned int uPage, unsigned int uString)
{
    // Slot text ids start at 0, which counts as no text. Testing for 0 first keeps an unfilled
    // slot from reaching the string lookup.
    if (!uPage || !uString || !Tolva_HashedLocalisedText::IsValidString(uPage, uString))
        return false;
    Tolva_CommandConsole::PrintRaw(Tolva_HashedLocalisedText::GetString(uPage, uString));
    return true;
}

// Null when there is no local player or its actor is not found. The inventory queries below fetch
// it anew on each call rather than keeping it, because the actor can change, and they also test
// Exists() before reading from it.
ZT_Inventory_Interface const* PlayerInventory()
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_Actor_RadialMenu_Neighbours::Get().GetPlayerActor();
    return pxActor ? &pxActor->GetInventory() : nullptr;
}

// A bare cast without a range check. The number is an inventory slot, not a position in the ring:
// the pistol sits at ring slot 9, which must not be passed here.
ZT_EINVENTORYSLOT InventorySlot(unsigned int uSlot) { return static_cast<ZT_EINVENTORYSLOT>(uSlot); }
} // namespace
} // namespace ZT_Actor_RadialMenuHandler_Population_Local

namespace RadialMenuPopulation = ZT_Actor_RadialMenuHandler_Population_Local;

// ---- console ------------------------------------------------------------------------

void ZT_Actor_RadialMenuHandler::AddCmdsAndVars()
{
    // Named so that it lives until the function returns and spans the registrations below. An
    // unnamed temporary would be destroyed before the first AddVar.
    Tolva_CommandConsole_Restrictions const xRestrictions(4);
    // The console receives the addresses of class statics, which exist for the whole run, so the
    // variables stay valid whether or not a handler object exists.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.RadialMenu.IsOpen", &s_bRadialMenuIsOpen);
    // The limits suit a parametric angle, a fraction of a full turn: slot 3 lies at 3 / 12 = 0.25
    // and slot 9 at 0.75.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.RadialMenu.Arrow.Position", &s_fSelectionArrowPosition, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.RadialMenu.Arrow.Visible", &s_bSelectionArrowVisible);
    // Only down, left and right have a variable. Up has none, in line with WasAssigned, which
    // covers directions 1 to 3.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.RadialMenu.DPad.Down", &s_bAssignedFavouriteDPadDown);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.RadialMenu.DPad.Left", &s_bAssignedFavouriteDPadLeft);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.RadialMenu.DPad.Right", &s_bAssignedFavouriteDPadRight);
    // In each depletion pair, element 0 is published under the plain name and element 1 under the
    // SubSonic name. Keep this order in step with the index that IsAmmoDepleted takes.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.RadialMenu.RifleDepleted", &s_abRifleAmmoDepleted[0]);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.RadialMenu.RifleSubSonicDepleted", &s_abRifleAmmoDepleted[1]);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.RadialMenu.SecondaryDepleted", &s_abSecondaryAmmoDepleted[0]);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.RadialMenu.SecondarySubSonicDepleted", &s_abSecondaryAmmoDepleted[1]);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.RadialMenu.PistolDepleted", &s_abPistolAmmoDepleted[0]);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.RadialMenu.PistolSubSonicDepleted", &s_abPistolAmmoDepleted[1]);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.RadialMenu.IsRifleSelected", &s_bIsRifleSelected);
    // The upper limit is 12 and not 11, because kuNoSlot is a legal value of the selection.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.RadialMenu.SelectedSlotIndex", &s_uCurrentlySelectedSlot, 0u, 12u);
}

// ---- population -----------------------------------------------------------------------

bool ZT_Actor_RadialMenuHandler::PopulateItemSelectable(unsigned int uSlot) const
{
    // An index of 12 or more prints nothing and returns false, which differs from a valid slot
    // that prints 0 because it cannot be selected.
    if (uSlot >= kuNumSlots)
        return false;
    RadialMenuPopulation::PrintFlag(IsItemSelectable(uSlot));
    return true;
}

bool ZT_Actor_RadialMenuHandler::PopulateItemQuantity(unsigned int uSlot, bool bPrimary) const
{
    // The index is passed on unchecked, so the number printed for kuNoSlot is whatever
    // GetItemQuantity answers for it.
    Tolva_CommandConsole::Printf("%d", static_cast<int>(GetItemQuantity(uSlot, bPrimary)));
    return true;
}

bool ZT_Actor_RadialMenuHandler::PopulateLargestItemIcon(unsigned int uSlot) const
{
    // Uses the primary item even while the slot is in secondary use, unlike the medium icon below.
    if (uSlot < kuNumSlots)
        ZT_HUD_ItemTypePopulationHelper::PopulateLargestImage(m_axSlots[uSlot].uItemID);
    return false;
}

bool ZT_Actor_RadialMenuHandler::PopulateMediumItemIcon(unsigned int uSlot) const
{
    if (uSlot >= kuNumSlots)
        return false;
    Slot const& rxSlot = m_axSlots[uSlot];
    // The secondary item is shown only if the slot is in secondary use and has one. A weapon whose
    // second use is just other ammunition has uSecondaryItemID 0 and so keeps its own icon.
    unsigned int const uItem = IsInSecondaryUse(uSlot) && rxSlot.uSecondaryItemID ? rxSlot.uSecondaryItemID : rxSlot.uItemID;
    return ZT_HUD_ItemTypePopulationHelper::PopulateMediumImage(uItem);
}

// Only the tile hash matters; the first three arguments are accepted and ignored.
bool ZT_Actor_RadialMenuHandler::PopulateIcon(unsigned int, unsigned int, unsigned int, unsigned int uTileHash) const
{
    return ZT_Actor_RadialMenu_Neighbours::Get().PopulateTile(uTileHash);
}

bool ZT_Actor_RadialMenuHandler::PopulateItemName() const
{
    // Takes the slot from the published selection, not from an argument, so the name follows the
    // highlight. With nothing selected the value is 12 and the call returns false.
    unsigned int const uSlot = s_uCurrentlySelectedSlot;
    if (uSlot >= kuNumSlots)
        return false;
    return RadialMenuPopulation::PrintText(m_axSlots[uSlot].uTextPage, m_axSlots[uSlot].uNameText);
}

bool ZT_Actor_RadialMenuHandler::PopulateItemDescription(unsigned int uSlot) const
{
    if (uSlot >= kuNumSlots)
        return false;
    // A slot without a description prints a single space and still succeeds, whereas a missing
    // name makes PopulateItemName fail.
    if (!RadialMenuPopulation::PrintText(m_axSlots[uSlot].uTextPage, m_axSlots[uSlot].uDescriptionText))
        Tolva_CommandConsole::PrintRaw(L" ");
    return true;
}

bool ZT_Actor_RadialMenuHandler::PopulateAmmoIconByHashID(unsigned int uHash) const
{
    // A hash of 0 means no icon and ends the test before the neighbours are asked.
    return uHash != 0 && ZT_Actor_RadialMenu_Neighbours::Get().PopulateTexture(uHash);
}

bool ZT_Actor_RadialMenuHandler::PopulateUsageName(bool bPrimary) const
{
    unsigned int const uSlot = s_uCurrentlySelectedSlot;
    if (uSlot >= kuNumSlots)
        return false;
    Slot const& rxSlot = m_axSlots[uSlot];
    bool const bOffHand = rxSlot.uKind == KIND_OFFHAND;
    // The two usages are stored differently by kind. An off-hand slot switches between two items,
    // while a weapon keeps its item and switches between two ammunition types, so the name comes
    // from the item in one case and from the ammunition in the other.
    unsigned int const uType = bOffHand ? (bPrimary ? rxSlot.uItemID : rxSlot.uSecondaryItemID)
                                        : (bPrimary ? rxSlot.uPrimaryAmmoID : rxSlot.uSecondaryAmmoID);
    // A slot without a second usage arrives here with id 0. When the store returns no type,
    // nothing is printed and the call fails.
    ZT_ItemType const* const pxType = ZT_ItemTypeStore::GetItemType(uType);
    if (!pxType)
        return false;
    ZT_ItemType::Presentation const& rxP = pxType->GetPresentation();
    // Weapons of these two item kinds show the long name of their ammunition instead of its usage
    // name. An off-hand slot never takes this branch, whatever its item kind.
    bool const bDrilling = !bOffHand && (rxSlot.uItemKind == 0x5534E643u || rxSlot.uItemKind == 0xEF8A1EC6u);
    return RadialMenuPopulation::PrintText(rxP.m_uTextPage, bDrilling ? rxP.m_uLongName : rxP.m_uUsageName);
}

bool ZT_Actor_RadialMenuHandler::PopulateSelectedIcon(bool bPrimary) const
{
    unsigned int const uSlot = s_uCurrentlySelectedSlot;
    if (uSlot >= kuNumSlots)
        return false;
    Slot const& rxSlot = m_axSlots[uSlot];
    // The same choice as in PopulateUsageName. Change both together, or the icon and the name
    // beside it will describe different things.
    unsigned int const uType = rxSlot.uKind == KIND_OFFHAND ? (bPrimary ? rxSlot.uItemID : rxSlot.uSecondaryItemID)
                                                             : (bPrimary ? rxSlot.uPrimaryAmmoID : rxSlot.uSecondaryAmmoID);
    return ZT_HUD_ItemTypePopulationHelper::PopulateLargeImage(uType);
}

bool ZT_Actor_RadialMenuHandler::PopulateIsInPrimaryUse(unsigned int uSlot) const
{
    // The exact opposite of PopulateIsInSecondaryUse: for the same state one prints 1 and the
    // other 0. An index that IsInSecondaryUse answers with false therefore prints 1 here.
    Tolva_CommandConsole::Printf("%d", IsInSecondaryUse(uSlot) ? 0 : 1);
    return true;
}

bool ZT_Actor_RadialMenuHandler::PopulateIsInSecondaryUse(unsigned int uSlot) const
{
    Tolva_CommandConsole::Printf("%d", IsInSecondaryUse(uSlot) ? 1 : 0);
    return true;
}

bool ZT_Actor_RadialMenuHandler::PopulateIsItemHighlightedForTouch(unsigned int uSlot) const
{
    // Slots 0, 3 and 9 are the rifle, secondary weapon and pistol positions, which never get the
    // touch highlight.
    bool const bHighlighted = ZT_Actor_RadialMenu_Neighbours::Get().IsTouchDevice() && uSlot != 0 && uSlot != 3 && uSlot != 9;
    Tolva_CommandConsole::Printf("%d", bHighlighted ? 1 : 0);
    return true;
}

bool ZT_Actor_RadialMenuHandler::PopulateHasSecondaryUse(unsigned int uSlot) const
{
    if (uSlot >= kuNumSlots)
        return false;
    // A weapon has its second use in the ammunition id and an off-hand slot in the item id, so
    // either one counts. Quantities are not looked at: a second use that has run out still prints
    // 1.
    RadialMenuPopulation::PrintFlag(m_axSlots[uSlot].uSecondaryAmmoID != 0 || m_axSlots[uSlot].uSecondaryItemID != 0);
    return true;
}

// ---- the default neighbours --------------------------------------------------------------

ZT_Actor_RadialMenu_Neighbours& ZT_Actor_RadialMenu_Neighbours::Get()
{
    // Built on the first call and kept for the rest of the run, even if an installed object is the
    // one returned.
    static ZT_Actor_RadialMenu_Neighbours s_xDefault;
    return RadialMenuPopulation::g_pxNeighbours ? *RadialMenuPopulation::g_pxNeighbours : s_xDefault;
}

void ZT_Actor_RadialMenu_Neighbours::FireActionTrigger(unsigned int uTrigger) { Tolva_ServerEntity_ActionTrigger::TriggerAction(uTrigger); }

// Takes effect from the next Get(). References obtained earlier still name the previous object,
// and passing null brings the default back.
void ZT_Actor_RadialMenu_Neighbours::Set(ZT_Actor_RadialMenu_Neighbours* pxNeighbours) { RadialMenuPopulation::g_pxNeighbours = pxNeighbours; }

float ZT_Actor_RadialMenu_Neighbours::GetFrameTime() { return Tolva_Timers::GetFrameTime(); }
float ZT_Actor_RadialMenu_Neighbours::GetServerAbsoluteTime() { return Tolva_Timers::GetServerAbsoluteTime(); }
unsigned int ZT_Actor_RadialMenu_Neighbours::GetGameMode() { return ZT_Settings::GetGameMode(); }
unsigned int ZT_Actor_RadialMenu_Neighbours::GetLocalPlayerSlot()
{
    // Returns 0 when the player info is not found, which a caller cannot tell from a player who
    // really is in slot 0.
    ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(ZT_Game_Core::GetPlayerGuid(), true);
    return pxInfo ? pxInfo->GetPlayerSlot() : 0;
}

// Reads the current game settings on each call, so a changed setting counts from the next
// question. Bandages and medkits share one switch and are allowed or refused together.
bool ZT_Actor_RadialMenu_Neighbours::IsItemCategoryAllowed(unsigned int uCategory)
{
    ZT_Game_Settings const& rxGame = ZT_Settings::s_xGame;
    switch (uCategory)
    {
    case ZT_ITEMCATEGORY_LANDMINE: return rxGame.m_bLandMines;
    case ZT_ITEMCATEGORY_TRIPWIRE_MINE: return rxGame.m_bTripMines;
    case ZT_ITEMCATEGORY_SMINE: return rxGame.m_bSMines;
    case ZT_ITEMCATEGORY_DYNAMITE: return rxGame.m_bTNT;
    case ZT_ITEMCATEGORY_GRENADE: return rxGame.m_bGrenades;
    case ZT_ITEMCATEGORY_BANDAGE:
    case ZT_ITEMCATEGORY_MEDKIT: return rxGame.m_bHealthItems;
    // A category without a case is refused, so a new kind of off-hand item needs its own line
    // above before this can allow it.
    default: return false;
    }
}

unsigned int ZT_Actor_RadialMenu_Neighbours::GetProfileRadialSlot(unsigned int uDirection)
{
    // The direction follows the Direction enum, from 0 for up to 3 for left, and is not checked
    // here or in the setter below.
    return ZT_Player::s_xPlayerProfile.GetItems().GetRadialSlot(uDirection);
}

void ZT_Actor_RadialMenu_Neighbours::SetProfileRadialSlot(unsigned int uDirection, unsigned int uSlot)
{
    ZT_Player::s_xPlayerProfile.GetItems().SetRadialSlot(uDirection, uSlot);
}

ZT_ActiveType const* ZT_Actor_RadialMenu_Neighbours::GetActiveType(unsigned int uTypeID)
{
    ZT_ItemTypeStore const* const pxStore = ZT_ItemTypeStore::Instance();
    // Null while no item type store exists, so callers must test the result before using it.
    return pxStore ? pxStore->GetActiveType(uTypeID) : nullptr;
}

Tolva_Blueprint const* ZT_Actor_RadialMenu_Neighbours::FindItemBlueprint(unsigned int uBlueprintHash)
{
    return Tolva_Blueprint_System::GetBlueprintByHashID(ZT_ItemTypeStore::kuItemBlueprintType, uBlueprintHash);
}

ZT_ClientEntity_Actor* ZT_Actor_RadialMenu_Neighbours::GetPlayerActor()
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    // Goes from player to guid to actor each time, so the answer follows the player when the actor
    // changes. Null without a local player.
    return pxPlayer ? ZT_ClientEntity_Actor::FindActor(pxPlayer->GetActorGuid()) : nullptr;
}

float ZT_Actor_RadialMenu_Neighbours::GetHealth(ZT_ClientEntity_Actor const& rxActor) { return rxActor.GetHealth(); }

unsigned int ZT_Actor_RadialMenu_Neighbours::GetUniqueItemHash(unsigned int uInventorySlot)
{
    ZT_Inventory_Interface const* const pxInventory = RadialMenuPopulation::PlayerInventory();
    // The whole && chain is the condition of the ?:, so a missing player or an inventory that does
    // not exist gives 0, as in the queries below.
    return pxInventory && pxInventory->Exists() ? pxInventory->GetUniqueItemHash(RadialMenuPopulation::InventorySlot(uInventorySlot)) : 0;
}

unsigned int ZT_Actor_RadialMenu_Neighbours::GetInventoryCount(unsigned int uTypeID)
{
    ZT_Inventory_Interface const* const pxInventory = RadialMenuPopulation::PlayerInventory();
    // A type id of 0 means an empty slot and counts as none, without asking the inventory.
    return uTypeID && pxInventory && pxInventory->Exists() ? pxInventory->GetItemQuantity(uTypeID) : 0;
}

unsigned int ZT_Actor_RadialMenu_Neighbours::GetAmmoQuantityForItem(unsigned int uTypeID)
{
    ZT_Inventory_Interface const* const pxInventory = RadialMenuPopulation::PlayerInventory();
    return uTypeID && pxInventory && pxInventory->Exists() ? pxInventory->GetAmmoQuantityForItem(uTypeID) : 0;
}

unsigned int ZT_Actor_RadialMenu_Neighbours::GetItemMagazineQuantity(unsigned int uInventorySlot, int iUsage)
{
    ZT_Inventory_Interface const* const pxInventory = RadialMenuPopulation::PlayerInventory();
    // The usage is converted to unsigned, so a negative value such as -1 reaches the inventory as
    // a very large number.
    return pxInventory && pxInventory->Exists()
               ? pxInventory->GetItemMagazineQuantity(RadialMenuPopulation::InventorySlot(uInventorySlot), static_cast<unsigned int>(iUsage))
               : 0;
}

unsigned int ZT_Actor_RadialMenu_Neighbours::GetSlotAmmoHash(unsigned int uInventorySlot)
{
    ZT_Inventory_Interface const* const pxInventory = RadialMenuPopulation::PlayerInventory();
    // There is no test for 0 here as there is for type ids, because 0 is a real inventory slot.
    return pxInventory && pxInventory->Exists() ? pxInventory->GetAmmoItemHash(RadialMenuPopulation::InventorySlot(uInventorySlot)) : 0;
}

unsigned int ZT_Actor_RadialMenu_Neighbours::GetEffectiveType(unsigned int uTypeID)
{
    ZT_Inventory_Interface const* const pxInventory = RadialMenuPopulation::PlayerInventory();
    return uTypeID && pxInventory && pxInventory->Exists() ? pxInventory->EffectiveTypeID(uTypeID) : 0;
}

unsigned int ZT_Actor_RadialMenu_Neighbours::NumUsageModes(unsigned int uTypeID)
{
    ZT_Inventory_Interface const* const pxInventory = RadialMenuPopulation::PlayerInventory();
    // A result of 0 can also mean that there is no inventory to ask, not only that the type has no
    // modes.
    return uTypeID && pxInventory && pxInventory->Exists() ? pxInventory->NumUsageModes(uTypeID) : 0;
}

// Only gathers facts about the actor and the game; weighing them is left to the caller. Each fact
// is computed on its own, so several can be true at once.
ZT_Actor_RadialMenu_Neighbours::CanOpenFacts ZT_Actor_RadialMenu_Neighbours::GetCanOpenFacts(ZT_ClientEntity_Actor const& rxActor)
{
    using Actor = ZT_ClientEntity_Actor;
    // Names for plain state numbers that are compared with GetInteractState and CurrentAimingState
    // below. They must change if those numberings do.
    constexpr unsigned int kuInteractCorpseSearch = 2, kuAimingThroughOptic = 3;
    CanOpenFacts xFacts;
    // Without an existing item in equipment 0, both facts set inside keep the defaults of
    // CanOpenFacts.
    if (ZT_Equipment_Interface const& rxHands = rxActor.GetEquipment(0); rxHands.Exists())
    {
        // Both conditions must hold. An item in the hold state is never busy, and an action under
        // way counts only if it cannot be interrupted.
        xFacts.bBusyUninterruptible = rxHands.CurrentState() != ZT_ITEMSTATE_HOLD && !rxHands.CanInterruptCurrent();
        xFacts.bAimingThroughOptic = rxHands.CurrentAimingState() == kuAimingThroughOptic;
    }
    unsigned int const uStateFlags = rxActor.GetStateFlags();
    // Any one of these is enough. Health of exactly 0 already counts as down, and helping up an
    // ally raises the same fact as falling.
    xFacts.bDownOrMoving = rxActor.GetHealth() <= 0.0f || rxActor.IsIncapacitated() || (uStateFlags & Actor::kuStateResuscitatingAlly) != 0 ||
                           rxActor.IsFalling() || rxActor.IsPlayingFallMove();
    // The two activities are recorded in different places: a corpse search in the interact state,
    // a carried body in the state flags.
    xFacts.bInteracting = rxActor.GetInteractState() == kuInteractCorpseSearch || (uStateFlags & Actor::kuStateCarryingBody) != 0;
    // A corpse search is thus tested twice, by its interact state above and by its sequence here,
    // so either one raises a fact.
    xFacts.bPlayingBlockingSequence = rxActor.IsSequenceActive(Actor::kuSequenceCorpseSearch);
    xFacts.bMelee = rxActor.IsMeleeUnderWay();
    // The sequence flag: the defusing byte, raised as the object-interaction
    // sequence starts for a defuse.
    xFacts.bSequenceFlags = rxActor.IsDefusing();
    // This and the warm-up are states of the whole game and do not depend on the actor passed in.
    xFacts.bBulletCam = ZT_Game_Core::IsBulletCamActive();
    xFacts.bWarmUp = ZT_Game_Core::IsWarmup();
    return xFacts;
}

float ZT_Actor_RadialMenu_Neighbours::GetControl(ZT_Actor_InputHandler const& rxInput, unsigned int uControl)
{
    return rxInput.GetControlMapValue(uControl);
}

// Judged by the device that gave the last input, so this answer and the next can change during
// play when the player picks up another device.
bool ZT_Actor_RadialMenu_Neighbours::IsTouchDevice() { return Tolva_Input::Platform_IsTouch(Tolva_Input::GetLastInputDeviceType()); }
bool ZT_Actor_RadialMenu_Neighbours::IsGamePad() { return Tolva_Input::Platform_IsGamepad(Tolva_Input::GetLastInputDeviceType()); }
bool ZT_Actor_RadialMenu_Neighbours::IsRadialMenuPageOpen() { return ZT_FrontEnd_InGame::IsRadialMenuOpen(false, false); }
void ZT_Actor_RadialMenu_Neighbours::SelectMenuWidget(unsigned int uWidget)
{
    Tolva_GUIMenu_Menu_Page* const pxPage = Tolva_GUIMenu_System::GetMenuPageByID(ZT_FrontEnd_InGame::GetMenuPageHash(GUIMENU_RADIAL));
    // The number is an index into the stored widgets, as GetWidgetIDForMenuSlot gives it: slot 3
    // becomes 264 + 3 = 267, and no slot becomes 278. The page itself knows widgets by hash, hence
    // this step.
    unsigned int const uHash = ZT_FrontEnd_InGame::GetStoredWidgetHash(static_cast<STORED_WIDGETS>(uWidget));
    // Does nothing without a page or a stored hash. The last test leaves a widget that is already
    // active alone, so repeated calls for one slot do not select it again.
    if (pxPage && uHash && pxPage->GetActiveWidgetID() != uHash)
        pxPage->SelectWidget(uHash);
}
void ZT_Actor_RadialMenu_Neighbours::OpenOverlay() { ZT_Actor_HUDHandler::OpenOverlay(ZT_Actor_HUDHandler::OVERLAY_RADIAL_MENU); }
void ZT_Actor_RadialMenu_Neighbours::CloseOverlay() { ZT_Actor_HUDHandler::CloseOverlay(ZT_Actor_HUDHandler::OVERLAY_RADIAL_MENU); }
void ZT_Actor_RadialMenu_Neighbours::DisplayInventoryInfo() { ZT_Actor_HUDHandler::DisplayInventoryInfo(); }

void ZT_Actor_RadialMenu_Neighbours::SetWeaponUpgradeSlot(unsigned int uSlot)
{
    // With no live info handler the slot number is dropped, not kept for later.
    if (ZT_Actor_WeaponUpgradeInfoHandler* const pxInfo = ZT_Actor_WeaponUpgradeInfoHandler::GetLive())
        pxInfo->SetCurrentWeaponSlot(uSlot);
}

bool ZT_Actor_RadialMenu_Neighbours::PopulateTile(unsigned int uTileHash)
{
    Tolva_TiledTextureInfo xTile;
    // An unknown tile returns false before the callback, so no image is set from an unfilled
    // xTile.
    if (!Tolva_TiledTextureManagement::GetTileInfoByHash(uTileHash, xTile))
        return false;
    // The image description is a temporary that lasts only until this call returns.
    Tolva_GUIMenu_Element_Image::ImagePopulationCallback(Tolva_GUIMenu_ImageDesc(xTile));
    return true;
}

bool ZT_Actor_RadialMenu_Neighbours::PopulateTexture(unsigned int uTextureHash)
{
    int const iTexture = Tolva_Texture_Management::GetIndexFromHashID(uTextureHash);
    // Only a negative index means not found; 0 is a valid texture index, so this must not become a
    // test for zero.
    if (iTexture < 0)
        return false;
    Tolva_GUIMenu_Element_Image::ImagePopulationCallback(Tolva_GUIMenu_ImageDesc(iTexture));
    return true;
}

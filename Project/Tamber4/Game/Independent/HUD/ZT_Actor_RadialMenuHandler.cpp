/*
 * Drives a ring menu laid out like a clock face, from filling its slots to putting the chosen item
 * in the player's hands. HandleInput turns controls into opening, selection, d-pad assignment,
 * closing or a quick select, while Update ramps the time scale and closes the menu when the player
 * is gone or dead. Game state is reached through the shared ZT_Actor_RadialMenu_Neighbours object;
 * the selection, arrow and ammo flags are static and outlive a handler. Initialise has to run
 * before the ring can offer off-hand items. A usage swap chosen in the menu is first recorded as a
 * request and reaches the equipment in Close.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_RadialMenuHandler.h"

#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_RadialMenu_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ItemTypePopulationHelper.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Restrictions.h"

#include <cmath>

namespace ZT_Actor_RadialMenuHandler_Local
{
namespace
{
using RadialN = ZT_Actor_RadialMenu_Neighbours;

constexpr unsigned int kuOverwatch = 3;
constexpr float kfReopenDelay = 0.5f;
constexpr float kfBlockAfterClose = 0.15f;
constexpr float kfMinimumTimescale = 0.05f;
constexpr float kfTimescaleRate = 2.0f;
// The mouse moves a virtual stick that is held within this radius; the arrow follows it only from
// kfMouseArrowRadius outwards, so movement near the centre doesn't make the arrow jump.
constexpr float kfMouseRadius = 20.0f;
constexpr float kfMouseArrowRadius = 10.0f;
// About a sixth of a slot, as a fraction of a turn.
constexpr float kfNeighbourReach = 0.013916667f;
constexpr float kfTwoPi = 6.28318530718f;
constexpr unsigned int kuDrillingKindA = 0x5534E643u, kuDrillingKindB = 0xEF8A1EC6u;
constexpr unsigned int kuUsageSwapSound = 0x858F96BDu;
constexpr unsigned int kuProjectileLauncher = 9;
// Blueprint flag that makes a launcher's quantity the number of items carried instead of its
// ammunition.
constexpr unsigned int kuLauncherCountsItemsHash = 0xA3B01E5Eu;

// Controls.
constexpr unsigned int kuHold = 0x4F, kuToggle = 0x87, kuStickX = 0x50, kuStickY = 0x51, kuTouchSlot0 = 0x88;
constexpr unsigned int kuDPadUp = 0x52, kuDPadDown = 0x53, kuDPadLeft = 0x54, kuDPadRight = 0x55;
constexpr unsigned int kuCycleUp = 0x74, kuCycleLeft = 0x75, kuCycleDown = 0x76, kuCycleRight = 0x77;
constexpr unsigned int kuSwapUsage = 0x59, kuPrimaryUsage = 0x94, kuSecondaryUsage = 0x95;

// The weapons sit at the top (0), right (3) and left (9) of the ring. The constructor gives the
// same three positions their weapon kinds, so the two must change together.
bool IsWeaponSlot(unsigned int uSlot) { return uSlot == 0 || uSlot == 3 || uSlot == 9; }
// Maps whatever isn't 0 or 3 to inventory slot 2, so callers must first make sure that they hold a
// weapon slot.
unsigned int InventorySlotOfRing(unsigned int uSlot) { return uSlot == 0 ? 0u : uSlot == 3 ? 1u : 2u; }
bool IsDrillingKind(unsigned int uKind) { return uKind == kuDrillingKindA || uKind == kuDrillingKindB; }

// Round half away from zero; 12 is the top again.
unsigned int SlotOfParametric(float fParametric)
{
    // A position of 0.95 gives 11.4 and so slot 11, while 0.97 gives 11.64, which rounds to 12 and
    // becomes slot 0.
    long const lSlot = std::lround(12.0f * fParametric);
    return lSlot >= 12 || lSlot < 0 ? 0u : static_cast<unsigned int>(lSlot);
}

} // namespace
} // namespace ZT_Actor_RadialMenuHandler_Local

using namespace ZT_Actor_RadialMenuHandler_Local;

// The kinds set here stay as they are: Initialise fills just the slots marked KIND_OFFHAND and
// UpdateWeapon just the others, so neither can overwrite the other's slots.
ZT_Actor_RadialMenuHandler::ZT_Actor_RadialMenuHandler()
{
    for (unsigned int u = 0; u < kuNumSlots; ++u)
        m_axSlots[u].uKind = u == 0 ? KIND_RIFLE : u == 3 ? KIND_SECONDARY : u == 9 ? KIND_PISTOL : KIND_OFFHAND;
    for (unsigned int& ruDirection : m_auDPad)
        ruDirection = kuNoSlot;
}

// These flags are static, so without this a handler destroyed with its menu open would leave the
// next one believing that the menu is still up.
ZT_Actor_RadialMenuHandler::~ZT_Actor_RadialMenuHandler()
{
    s_bRadialMenuIsOpen = false;
    s_bRadialMenuWasToggled = false;
}

// Resets the static state alone; slots, d-pad table and timers belong to a handler and need a new
// one.
void ZT_Actor_RadialMenuHandler::Test_Reset()
{
    s_bRadialMenuIsOpen = false;
    s_fSelectionArrowPosition = 0.0f;
    s_bSelectionArrowVisible = false;
    s_bAssignedFavouriteDPadDown = s_bAssignedFavouriteDPadLeft = s_bAssignedFavouriteDPadRight = false;
    for (unsigned int u = 0; u < 2; ++u)
        s_abRifleAmmoDepleted[u] = s_abSecondaryAmmoDepleted[u] = s_abPistolAmmoDepleted[u] = false;
    s_bIsRifleSelected = false;
    s_bRadialMenuWasToggled = false;
    s_uNumOpenings = 0;
    s_uLastSlotTaken = kuNoSlot;
    s_fTimescaleMultiplier = 1.0f;
    s_uCurrentlySelectedSlot = kuNoSlot;
}

// Up reports false because HandleAssignment never assigns to it; its slot comes from
// SetDPadDefaults.
bool ZT_Actor_RadialMenuHandler::WasAssigned(unsigned int uDirection)
{
    switch (uDirection)
    {
    case DPAD_RIGHT: return s_bAssignedFavouriteDPadRight;
    case DPAD_DOWN: return s_bAssignedFavouriteDPadDown;
    case DPAD_LEFT: return s_bAssignedFavouriteDPadLeft;
    default: return false;
    }
}

// Hands out the static pair itself, so writes through the pointer change the shared flags. Index 0
// is the primary ammunition and index 1 the secondary. Callers have to check for null, the answer
// for an inventory slot past 2.
bool* ZT_Actor_RadialMenuHandler::DepletionPair(unsigned int uInventorySlot)
{
    switch (uInventorySlot)
    {
    case 0: return s_abRifleAmmoDepleted;
    case 1: return s_abSecondaryAmmoDepleted;
    case 2: return s_abPistolAmmoDepleted;
    default: return nullptr;
    }
}

// An unknown slot or index reads as not depleted.
bool ZT_Actor_RadialMenuHandler::IsAmmoDepleted(unsigned int uInventorySlot, unsigned int uIndex)
{
    bool const* const pbPair = DepletionPair(uInventorySlot);
    return pbPair && uIndex < 2 && pbPair[uIndex];
}

// ---- filling the ring -----------------------------------------------------------

void ZT_Actor_RadialMenuHandler::Initialise()
{
    // Fills the off-hand slots from the blueprint list. Each blueprint names its own ring
    // position, and if two name the same one, the later in the list wins.
    RadialN& rxN = RadialN::Get();
    for (unsigned int uHash : kauItemBlueprints)
    {
        Tolva_Blueprint const* const pxBP = rxN.FindItemBlueprint(uHash);
        ZT_ActiveType const* const pxType = rxN.GetActiveType(uHash);
        if (!pxBP || !pxType)
            continue;
        // The default of -1 drops a blueprint that has no slot parameter. A position off the ring
        // or on a weapon slot is dropped too, which keeps the array index in range.
        int const iSlot = pxBP->GetParameterAsInt(kuSlotParameter, -1);
        if (iSlot < 0 || iSlot >= static_cast<int>(kuNumSlots) || m_axSlots[iSlot].uKind != KIND_OFFHAND)
            continue;
        Slot& rxSlot = m_axSlots[iSlot];
        ZT_ItemTypeGroup const* const pxUsages = pxType->GetUsageModeGroup();
        // With usage modes, the first entry is the slot's main item and the second its
        // alternative. Without them the type stands for itself and the secondary ID is 0.
        rxSlot.uItemID = pxUsages && pxUsages->GetCount() > 0 ? pxUsages->GetEntry(0).m_uTypeID : pxType->GetTypeID();
        rxSlot.uSecondaryItemID = pxUsages && pxUsages->GetCount() >= 2 ? pxUsages->GetEntry(1).m_uTypeID : 0;
        ZT_ItemType::Presentation const& rxP = pxType->GetPresentation();
        rxSlot.uTextPage = rxP.m_uTextPage;
        rxSlot.uNameText = rxP.m_uLongName;
        rxSlot.uDescriptionText = rxP.m_uDescription;
        rxSlot.uCategory = pxType->GetCategory();
    }
}

// Copies the weapon in an inventory slot to its ring slot and works out its depletion flags. The
// early returns leave the ring slot as it was, so an off-hand slot can't be turned into a weapon
// by a wrong index.
void ZT_Actor_RadialMenuHandler::UpdateWeapon(unsigned int uSlot, unsigned int uInventorySlot)
{
    RadialN& rxN = RadialN::Get();
    if (uSlot >= kuNumSlots || m_axSlots[uSlot].uKind == KIND_OFFHAND || !rxN.GetPlayerActor())
        return;
    ZT_ActiveType const* const pxType = rxN.GetActiveType(rxN.GetUniqueItemHash(uInventorySlot));
    ZT_ActiveType_Firearm const* const pxFirearm = pxType ? pxType->GetFirearm() : nullptr;
    if (!pxFirearm)
        return;
    Slot& rxSlot = m_axSlots[uSlot];
    rxSlot.uItemID = pxType->GetTypeID();
    rxSlot.uItemKind = pxType->GetBaseTypeID();
    rxSlot.uPrimaryAmmoID = pxFirearm->AmmoTypeID(0);
    bool* const pbDepleted = DepletionPair(uInventorySlot);
    unsigned int const uOnHandAmmo = rxN.GetOnHandAmmoType();
    // Rounds in the weapon in hand aren't part of the inventory count and are added when they are
    // of this type. With 0 in the inventory and 5 in hand the primary ammunition is not depleted.
    unsigned int uPrimary = rxN.GetInventoryCount(rxSlot.uPrimaryAmmoID);
    if (uOnHandAmmo == rxSlot.uPrimaryAmmoID)
        uPrimary += rxN.GetOnHandAmmoQuantity();
    if (pbDepleted)
        pbDepleted[0] = uPrimary == 0;
    // A firearm without an ammo group counts as having one type, which leaves its secondary ammo
    // ID at 0.
    unsigned int const uAmmoTypes = pxFirearm->GetAmmoGroup() ? pxFirearm->GetAmmoGroup()->GetCount() : 1u;
    if (uAmmoTypes >= 2)
    {
        rxSlot.uSecondaryAmmoID = pxFirearm->AmmoTypeID(1);
        unsigned int uSecondary = rxN.GetInventoryCount(rxSlot.uSecondaryAmmoID);
        if (uOnHandAmmo != rxSlot.uPrimaryAmmoID)
            uSecondary += rxN.GetOnHandAmmoQuantity();
        if (pbDepleted)
            pbDepleted[1] = uSecondary == 0;
    }
    else
        rxSlot.uSecondaryAmmoID = 0;
    ZT_ItemType::Presentation const& rxP = pxType->GetPresentation();
    rxSlot.uTextPage = rxP.m_uTextPage;
    rxSlot.uNameText = rxP.m_uLongName;
    rxSlot.uDescriptionText = rxP.m_uDescription;
    rxSlot.uCategory = pxType->GetCategory();
}

// Refreshes the weapons first and then the off-hand quantities. HandleAssignment relies on the
// quantities stored here, while GetItemQuantity asks the inventory afresh.
void ZT_Actor_RadialMenuHandler::UpdateItems()
{
    RadialN& rxN = RadialN::Get();
    UpdateWeapon(0, 0);
    UpdateWeapon(3, 1);
    UpdateWeapon(9, 2);
    if (!rxN.GetPlayerActor())
        return;
    // Without a player there is no inventory to ask, so the ammo type and quantities keep their
    // last values.
    m_uCurrentAmmoType = rxN.GetCurrentAmmoTypeID();
    for (Slot& rxSlot : m_axSlots)
        if (rxSlot.uKind == KIND_OFFHAND)
            rxSlot.uQuantity = rxN.GetInventoryCount(rxSlot.uItemID);
}

// Writes the fixed directions to the profile first, because the loop at the end reads the whole
// d-pad back from there. Down and left therefore keep what the profile holds.
void ZT_Actor_RadialMenuHandler::SetDPadDefaults()
{
    RadialN& rxN = RadialN::Get();
    rxN.SetProfileRadialSlot(DPAD_UP, 0);
    if (rxN.GetGameMode() == kuOverwatch)
    {
        // In this mode the player in local slot 1 gets ring slot 3 on up in place of 0, and both
        // players get slot 11 on right.
        if (rxN.GetLocalPlayerSlot() == 1)
            rxN.SetProfileRadialSlot(DPAD_UP, 3);
        rxN.SetProfileRadialSlot(DPAD_RIGHT, 11);
    }
    // The profile's bytes come from a save: anything past the ring is no slot.
    for (unsigned int u = 0; u < kuNumDirections; ++u)
    {
        unsigned int const uSlot = rxN.GetProfileRadialSlot(u);
        m_auDPad[u] = uSlot < kuNoSlot ? uSlot : kuNoSlot;
    }
}

// Starts from "all depleted". UpdateItems has to follow, since it replaces the flags with real
// counts; run the other way round, this would wipe them.
void ZT_Actor_RadialMenuHandler::SetAmmoDefaults()
{
    for (unsigned int u = 0; u < 2; ++u)
        s_abRifleAmmoDepleted[u] = s_abSecondaryAmmoDepleted[u] = s_abPistolAmmoDepleted[u] = true;
}

void ZT_Actor_RadialMenuHandler::UpdateAmmoDepletion(bool bDepleted, unsigned int uInventorySlot, unsigned int uIndex)
{
    bool* const pbPair = DepletionPair(uInventorySlot);
    if (pbPair && uIndex < 2)
        pbPair[uIndex] = bDepleted;
}

// Changes the table and the profile together, so a later SetDPadDefaults reads back the same
// choice.
void ZT_Actor_RadialMenuHandler::Assign(unsigned int uDirection, unsigned int uSlot)
{
    if (uDirection >= kuNumDirections)
        return;
    m_auDPad[uDirection] = uSlot;
    RadialN::Get().SetProfileRadialSlot(uDirection, uSlot);
}

// Keeps a slot from sitting on two of the assignable directions by handing the other one the slot
// that was just displaced. If left holds 5 and right holds 7, putting 5 on right gives 7 to left.
// Up isn't in the list, so it never loses its slot here.
void ZT_Actor_RadialMenuHandler::UnassignDuplicates(unsigned int uDirection, unsigned int uReplacement)
{
    unsigned int const uSelected = s_uCurrentlySelectedSlot;
    static constexpr unsigned int kauOrder[] = {DPAD_LEFT, DPAD_RIGHT, DPAD_DOWN};
    for (unsigned int uOther : kauOrder)
        if (uOther != uDirection && m_auDPad[uOther] == uSelected)
            Assign(uOther, uReplacement);
}

void ZT_Actor_RadialMenuHandler::ResetUsageSwapRequests()
{
    for (bool& rbRequest : m_abUsageSwap)
        rbRequest = false;
}

// CycleUsageType may still refuse a request, for instance while something is held for a throw.
void ZT_Actor_RadialMenuHandler::ApplyUsageSwapRequests()
{
    for (unsigned int u = 0; u < kuNumSlots; ++u)
        if (m_abUsageSwap[u])
            CycleUsageType(u);
}

// ---- opening and closing ----------------------------------------------------------

void ZT_Actor_RadialMenuHandler::InitialiseSelectedSlot(unsigned int uInventorySlot)
{
    // Puts the virtual mouse stick at the rim in the direction of the chosen slot, (0, 20) for the
    // top, (20, 0) for the right and (-20, 0) for the left, so that the first mouse movement
    // starts from the current weapon. Any other inventory slot selects the top.
    unsigned int uSlot = 0;
    m_fMouseX = 0.0f;
    m_fMouseY = kfMouseRadius;
    if (uInventorySlot == 1)
    {
        uSlot = 3;
        m_fMouseX = kfMouseRadius;
        m_fMouseY = 0.0f;
    }
    else if (uInventorySlot == 2)
    {
        uSlot = 9;
        m_fMouseX = -kfMouseRadius;
        m_fMouseY = 0.0f;
    }
    s_uCurrentlySelectedSlot = uSlot;
    s_bSelectionArrowVisible = true;
    s_fSelectionArrowPosition = FindParametricAngleFromSlot(uSlot);
    // The menu page may not be open yet, so the widget is not selected here; Update does it once
    // the page is there.
    m_bSlotShown = false;
}

// The order matters: the ammo defaults must come before UpdateItems, which overwrites them with
// real counts. The d-pad is set up at the first opening, and in the kuOverwatch mode at each one.
void ZT_Actor_RadialMenuHandler::Open(bool bToggled)
{
    RadialN& rxN = RadialN::Get();
    // 7 is no weapon's inventory slot, so without a player the selection falls to the top of the
    // ring.
    InitialiseSelectedSlot(rxN.GetPlayerActor() ? rxN.GetOnHandInventorySlot() : 7u);
    s_bRadialMenuIsOpen = true;
    s_bRadialMenuWasToggled = bToggled;
    ++s_uNumOpenings;
    if (!m_bInitialised)
        SetAmmoDefaults();
    UpdateItems();
    if (!m_bInitialised || rxN.GetGameMode() == kuOverwatch)
    {
        SetDPadDefaults();
        m_bInitialised = true;
    }
    // Requests left from the last opening have already been applied by Close; kept, they would be
    // applied a second time at the next one.
    ResetUsageSwapRequests();
    rxN.OpenOverlay();
    m_fTimeOfLastOpening = rxN.GetServerAbsoluteTime();
    if (rxN.GetPlayerActor())
        rxN.CancelEquipmentUse();
}

// Callers that want the selection equipped must call EquipItemInSlot before this, because that
// method looks at the open flag cleared here.
void ZT_Actor_RadialMenuHandler::Close()
{
    s_bRadialMenuIsOpen = false;
    s_bRadialMenuWasToggled = false;
    // The swaps chosen in the menu take effect now; the requests stay until the next opening.
    ApplyUsageSwapRequests();
    RadialN::Get().CloseOverlay();
}

// The widget is selected only if the page is open, but the upgrade slot is set in either case.
void ZT_Actor_RadialMenuHandler::SelectSlot(unsigned int uSlot) const
{
    RadialN& rxN = RadialN::Get();
    if (rxN.IsRadialMenuPageOpen())
        rxN.SelectMenuWidget(GetWidgetIDForMenuSlot(uSlot));
    rxN.SetWeaponUpgradeSlot(uSlot);
}

// Update holds the timer at 0 while the menu is open and lets it grow afterwards, so input stays
// blocked for another 0.15 s and the press that ended the menu doesn't leak into the game.
bool ZT_Actor_RadialMenuHandler::IsBlockingInput() const
{
    return s_bRadialMenuIsOpen || m_fTimeSinceClosed < kfBlockAfterClose;
}

// One fact is enough to refuse. HandleInput asks this each time, also with the menu open, so a
// fact that turns true closes the menu.
bool ZT_Actor_RadialMenuHandler::CanOpen(ZT_ClientEntity_Actor const& rxActor)
{
    RadialN::CanOpenFacts const xFacts = RadialN::Get().GetCanOpenFacts(rxActor);
    return !(xFacts.bBusyUninterruptible || xFacts.bAimingThroughOptic || xFacts.bDownOrMoving || xFacts.bInteracting ||
             xFacts.bPlayingBlockingSequence || xFacts.bMelee || xFacts.bSequenceFlags || xFacts.bBulletCam || xFacts.bWarmUp);
}

// ---- the frame ----------------------------------------------------------------------

void ZT_Actor_RadialMenuHandler::Update()
{
    // An open menu slows the time scale and is checked for a missing or dead player; a closed one
    // lets the time scale recover and, if need be, does the first set-up.
    RadialN& rxN = RadialN::Get();
    float const fDt = rxN.GetFrameTime();
    if (s_bRadialMenuIsOpen)
    {
        if (!m_bSlotShown && rxN.IsRadialMenuPageOpen())
        {
            SelectSlot(s_uCurrentlySelectedSlot);
            m_bSlotShown = true;
        }
        // A frame of 0.016 s lowers the multiplier by 0.032, and the floor keeps game time from
        // stopping or running backwards.
        float const fScale = s_fTimescaleMultiplier - kfTimescaleRate * fDt;
        s_fTimescaleMultiplier = fScale > kfMinimumTimescale ? fScale : kfMinimumTimescale;
        m_fTimeSinceClosed = 0.0f;
        ZT_ClientEntity_Actor* const pxActor = rxN.GetPlayerActor();
        // With no player there is nobody to equip, so the menu just closes.
        if (!pxActor)
        {
            Close();
            rxN.DisplayInventoryInfo();
            return;
        }
        // The rest of this branch is for a player whose health has run out: the current selection
        // is equipped and the menu shuts without waiting for the control to be released.
        if (rxN.GetHealth(*pxActor) > 0.0f)
            return;
        if (s_uCurrentlySelectedSlot < kuNumSlots)
            EquipItemInSlot(s_uCurrentlySelectedSlot, *pxActor, false);
        Close();
        rxN.DisplayInventoryInfo();
        return;
    }
    float const fScale = s_fTimescaleMultiplier + kfTimescaleRate * fDt;
    s_fTimescaleMultiplier = fScale < 1.0f ? fScale : 1.0f;
    m_fTimeSinceClosed += fDt;
    // Does the same set-up as the first opening, in the same order, so that the d-pad has its
    // slots for a quick select even if the menu was never opened.
    if (!m_bInitialised)
    {
        ZT_ClientEntity_Actor const* const pxActor = rxN.GetPlayerActor();
        if (pxActor && CanOpen(*pxActor))
        {
            SetAmmoDefaults();
            UpdateItems();
            SetDPadDefaults();
            m_bInitialised = true;
        }
    }
}

// Passing x before y makes the angle start at the top and grow clockwise. (1, 0) gives a quarter
// turn, 0.25 and slot 3; (-1, 0) gives minus a quarter, which wraps to 0.75 and slot 9.
void ZT_Actor_RadialMenuHandler::SetArrowFromStick(float fX, float fY)
{
    s_bSelectionArrowVisible = true;
    float fAngle = std::fmod(std::atan2(fX, fY), kfTwoPi);
    if (fAngle < 0.0f)
        fAngle += kfTwoPi;
    else if (fAngle > kfTwoPi)
        fAngle -= kfTwoPi;
    float const fParametric = fAngle / kfTwoPi;
    s_fSelectionArrowPosition = fParametric < 1.0f ? fParametric : 1.0f;
}

// Adds the movement to the virtual stick and pulls it back to the rim if it went past. From (0,
// 20), a movement of (20, 0) leads to (20, 20), length about 28.3, which becomes about (14.1,
// 14.1), halfway between top and right.
void ZT_Actor_RadialMenuHandler::HandleInputFromMouse(Tolva_Vector_2 const& rxDelta)
{
    m_fMouseX += rxDelta.x;
    m_fMouseY += rxDelta.y;
    float const fLength = std::sqrt(m_fMouseX * m_fMouseX + m_fMouseY * m_fMouseY);
    float const fRadius = fLength < kfMouseRadius ? fLength : kfMouseRadius;
    // A stick exactly at the centre has length 0 and must not be divided by it.
    if (fLength > 0.0f)
    {
        m_fMouseX = m_fMouseX / fLength * fRadius;
        m_fMouseY = m_fMouseY / fLength * fRadius;
    }
    if (fRadius >= kfMouseArrowRadius)
        SetArrowFromStick(m_fMouseX, m_fMouseY);
}

// Holding one control or toggling another keeps the menu open. Once neither applies, or CanOpen
// refuses, an open menu is closed with its selection.
void ZT_Actor_RadialMenuHandler::HandleInput(ZT_ClientEntity_Actor& rxActor, ZT_Actor_InputHandler const& rxInput)
{
    RadialN& rxN = RadialN::Get();
    auto const Pressed = [&](unsigned int uControl) { return rxN.GetControl(rxInput, uControl) > 0.0f; };
    bool const bWasOpen = s_bRadialMenuIsOpen;
    bool const bCanOpen = CanOpen(rxActor);
    bool const bTouch = rxN.IsTouchDevice();
    bool bToggled = s_bRadialMenuWasToggled;
    // The flip is local and reaches the static flag only through Open. Pressing toggle in a
    // toggled menu makes this false, and with the hold control up the menu then closes.
    if (Pressed(kuToggle))
        bToggled = !bToggled;
    // Touching the slot that is already selected confirms it: the toggle drops and the menu closes
    // with that item. Touching another slot only moves the selection, further down.
    if (bTouch && s_uCurrentlySelectedSlot < kuNumSlots && rxN.GetControl(rxInput, kuTouchSlot0 + s_uCurrentlySelectedSlot) != 0.0f)
        bToggled = false;
    bool const bHeld = Pressed(kuHold);

    if (bCanOpen && (bHeld || bToggled))
    {
        if (!bWasOpen && rxN.GetServerAbsoluteTime() - m_fTimeOfLastOpening > kfReopenDelay)
            Open(bToggled);
        else
        {
            // Selection.
            unsigned int const uPrevious = s_uCurrentlySelectedSlot;
            float fX = rxN.GetControl(rxInput, kuStickX), fY = rxN.GetControl(rxInput, kuStickY);
            bool bTouchSelected = false;
            if (bTouch)
            {
                for (unsigned int n = 0; n < kuNumSlots; ++n)
                    if (rxN.GetControl(rxInput, kuTouchSlot0 + n) != 0.0f)
                        s_uCurrentlySelectedSlot = n;
                SelectSlot(s_uCurrentlySelectedSlot);
                bTouchSelected = true;
            }
            else if (rxN.IsGamePad())
            {
                float const fLengthSq = fX * fX + fY * fY;
                // 0.81 is 0.9 squared, which saves the root for a resting stick. (0.6, 0.6) gives
                // 0.72 and is ignored, (0.7, 0.6) gives 0.85 and counts. Below the limit the
                // selection stays, so letting go of the stick doesn't lose it.
                if (fLengthSq >= 0.81f)
                {
                    float const fLength = std::sqrt(fLengthSq);
                    fX /= fLength;
                    fY /= fLength;
                    SetArrowFromStick(fX, fY);
                    s_uCurrentlySelectedSlot = FindSlotFromParametricAngle(s_fSelectionArrowPosition);
                }
            }
            else
            {
                // With a mouse the two stick controls are taken as movement since the last call,
                // not as a position.
                HandleInputFromMouse(Tolva_Vector_2(fX, fY));
                s_uCurrentlySelectedSlot = FindSlotFromParametricAngle(s_fSelectionArrowPosition);
            }
            // The touch branch has already called SelectSlot; the others need it only after a
            // change.
            if (!bTouchSelected && s_uCurrentlySelectedSlot != uPrevious)
                SelectSlot(s_uCurrentlySelectedSlot);
            // Both act on the selection just made, so they have to come after it.
            HandleAssignment(rxActor, rxInput);
            HandleUsageSwap(rxInput);
        }
    }
    else if (bCanOpen)
    {
        if (bWasOpen)
            HandleClose(rxActor);
        else
            HandleQuickSelect(rxActor, rxInput);
    }
    else if (bWasOpen)
        HandleClose(rxActor);
    s_bIsRifleSelected = s_uCurrentlySelectedSlot == 0;
}

// Puts the selected slot on the pressed d-pad direction. The top slot can't be assigned, nor can
// an off-hand slot whose stored quantity is 0.
void ZT_Actor_RadialMenuHandler::HandleAssignment(ZT_ClientEntity_Actor&, ZT_Actor_InputHandler const& rxInput)
{
    RadialN& rxN = RadialN::Get();
    unsigned int const uSelected = s_uCurrentlySelectedSlot;
    if (uSelected == 0 || uSelected >= kuNumSlots)
        return;
    if (m_axSlots[uSelected].uKind == KIND_OFFHAND && m_axSlots[uSelected].uQuantity == 0)
        return;
    // For this player slot 3 is already fixed on up by SetDPadDefaults.
    if (rxN.GetGameMode() == kuOverwatch && rxN.GetLocalPlayerSlot() == 1 && uSelected == 3)
        return;
    // kuNumDirections stands for "nothing pressed". If several are pressed, down goes before left
    // and left before right.
    unsigned int uTarget = kuNumDirections;
    if (rxN.GetControl(rxInput, kuDPadDown) > 0.0f)
        uTarget = DPAD_DOWN;
    else if (rxN.GetControl(rxInput, kuDPadLeft) > 0.0f)
        uTarget = DPAD_LEFT;
    else if (rxN.GetControl(rxInput, kuDPadRight) > 0.0f)
        uTarget = DPAD_RIGHT;
    // The flags stay set until a call finds none of the three pressed.
    if (uTarget == kuNumDirections)
    {
        s_bAssignedFavouriteDPadDown = s_bAssignedFavouriteDPadLeft = s_bAssignedFavouriteDPadRight = false;
        return;
    }
    // Has to be read before Assign overwrites it, since UnassignDuplicates passes it on to the
    // other direction.
    unsigned int const uOld = m_auDPad[uTarget];
    Assign(uTarget, uSelected);
    (uTarget == DPAD_DOWN ? s_bAssignedFavouriteDPadDown : uTarget == DPAD_LEFT ? s_bAssignedFavouriteDPadLeft : s_bAssignedFavouriteDPadRight) = true;
    UnassignDuplicates(uTarget, uOld);
}

// Two controls ask for a certain usage and do nothing if it is already active; the third swaps
// either way. Returns true only if a swap was recorded.
bool ZT_Actor_RadialMenuHandler::HandleUsageSwap(ZT_Actor_InputHandler const& rxInput)
{
    RadialN& rxN = RadialN::Get();
    unsigned int const uSelected = s_uCurrentlySelectedSlot;
    bool const bSecondary = IsInSecondaryUse(uSelected);
    bool const bPrimaryPressed = rxN.GetControl(rxInput, kuPrimaryUsage) > 0.0f;
    bool bSwap = false;
    if (bPrimaryPressed)
        bSwap = bSecondary;
    else if (rxN.GetControl(rxInput, kuSecondaryUsage) > 0.0f)
        bSwap = !bSecondary;
    if (!bSwap)
        bSwap = rxN.GetControl(rxInput, kuSwapUsage) > 0.0f;
    if (!bSwap || !rxN.GetPlayerActor() || uSelected >= kuNumSlots)
        return false;
    Slot& rxSlot = m_axSlots[uSelected];
    // The second argument asks for the primary quantity, so passing bSecondary checks the usage
    // being switched to: from secondary use the primary stock must not be empty, and the reverse.
    if (GetItemQuantity(uSelected, bSecondary) == 0 || rxN.NumUsageModes(rxSlot.uItemID) < 2)
        return false;
    // Flipping means that a second swap in the same menu cancels the first.
    m_abUsageSwap[uSelected] = !m_abUsageSwap[uSelected];
    // IsInSecondaryUse already takes the flipped request into account, so the texts are those of
    // the new usage.
    if (ZT_ActiveType const* const pxType = rxN.GetActiveType(IsInSecondaryUse(uSelected) ? rxSlot.uSecondaryItemID : rxSlot.uItemID))
    {
        ZT_ItemType::Presentation const& rxP = pxType->GetPresentation();
        rxSlot.uTextPage = rxP.m_uTextPage;
        rxSlot.uNameText = rxP.m_uLongName;
        rxSlot.uDescriptionText = rxP.m_uDescription;
    }
    rxN.PlaySound(kuUsageSwapSound);
    return true;
}

// The action trigger fires only if the chosen weapon isn't the one in hand, and so has to be
// decided before the equip call.
void ZT_Actor_RadialMenuHandler::HandleClose(ZT_ClientEntity_Actor& rxActor)
{
    RadialN& rxN = RadialN::Get();
    unsigned int const uSelected = s_uCurrentlySelectedSlot;
    unsigned int const uOnHand = rxN.GetOnHandInventorySlot();
    if (uSelected == 9 && uOnHand != 2)
        rxN.FireActionTrigger(0x42D8E261u);
    else if (uSelected == 3 && uOnHand != 1)
        rxN.FireActionTrigger(0x3F55E716u);
    else if (uSelected == 0 && uOnHand != 0)
        rxN.FireActionTrigger(0xFCD0506Au);
    s_uLastSlotTaken = uSelected < kuNumSlots ? uSelected : kuNoSlot;
    // Must come before Close. The open flag tells EquipItemInSlot not to cycle the usage of an
    // item that is already in hand, and the recorded swaps are applied after the item has been
    // chosen.
    if (uSelected < kuNumSlots)
        EquipItemInSlot(uSelected, rxActor, false);
    Close();
    rxN.DisplayInventoryInfo();
}

void ZT_Actor_RadialMenuHandler::HandleQuickSelect(ZT_ClientEntity_Actor& rxActor, ZT_Actor_InputHandler const& rxInput)
{
    RadialN& rxN = RadialN::Get();
    if (rxN.IsScoreboardOpen())
        return;
    RadialN::EquipmentFacts const xFacts = rxN.GetEquipmentFacts();
    // The cycling controls are ignored during a throw or a placement. The plain equip controls
    // below are not, and leave the refusal to EquipItemInSlot.
    if (!xFacts.bThrowing && !xFacts.bPlacing)
    {
        static constexpr unsigned int kauCycle[][2] = {
            {kuCycleUp, DPAD_UP}, {kuCycleDown, DPAD_DOWN}, {kuCycleLeft, DPAD_LEFT}, {kuCycleRight, DPAD_RIGHT}};
        for (auto const& rxEntry : kauCycle)
            if (rxN.GetControl(rxInput, rxEntry[0]) > 0.0f)
            {
                EquipItemInSlot(m_auDPad[rxEntry[1]], rxActor, true);
                break;
            }
    }
    // In both tables the first pressed entry wins, in the order up, down, left, right.
    static constexpr unsigned int kauEquip[][2] = {
        {kuDPadUp, DPAD_UP}, {kuDPadDown, DPAD_DOWN}, {kuDPadLeft, DPAD_LEFT}, {kuDPadRight, DPAD_RIGHT}};
    for (auto const& rxEntry : kauEquip)
        if (rxN.GetControl(rxInput, rxEntry[0]) > 0.0f)
        {
            EquipItemInSlot(m_auDPad[rxEntry[1]], rxActor, false);
            break;
        }
}

// Brings a slot's item to hand, or moves an item already there to its next usage when
// bCycleIfEquipped is set and the menu is closed. Refusals are silent.
void ZT_Actor_RadialMenuHandler::EquipItemInSlot(unsigned int uSlot, ZT_ClientEntity_Actor&, bool bCycleIfEquipped)
{
    RadialN& rxN = RadialN::Get();
    bool const bWasOpen = s_bRadialMenuIsOpen;
    RadialN::EquipmentFacts const xFacts = rxN.GetEquipmentFacts();
    bool const bBusy = xFacts.bHeldForThrow || xFacts.bPlacing;
    // Cycling a weapon needs the request, visible state 2 held for more than 0.25 s, and no throw
    // or placement; otherwise this is true and the cycle is skipped.
    bool const bNoCycle = bCycleIfEquipped && xFacts.uOnHandVisibleState == 2 && xFacts.fTimeInState > 0.25f ? bBusy : true;
    if (xFacts.uOffHandState != 0)
        return;
    // Unless the hands are empty, the current state must have lasted more than 0.1 s, which keeps
    // quick presses from starting one change on top of another.
    if (uSlot >= kuNumSlots || bBusy || (!xFacts.bEmptyHands && xFacts.fTimeInState <= 0.1f))
        return;
    Slot const& rxSlot = m_axSlots[uSlot];
    if (!rxSlot.uItemID)
        return;
    if (rxSlot.uKind != KIND_OFFHAND)
    {
        unsigned int const uInventorySlot = InventorySlotOfRing(uSlot);
        if (uInventorySlot != rxN.GetOnHandInventorySlot())
        {
            rxN.SwapOnHandToSlot(uInventorySlot);
            rxN.TriggerItemSwap(rxSlot.uItemID);
        }
        else if (!bWasOpen && !bNoCycle)
            rxN.NextOnHandSlotUsageMode();
        return;
    }
    // For an off-hand slot the second argument makes no difference. An item that has run out isn't
    // brought to hand.
    if (GetItemQuantity(uSlot, true) == 0)
        return;
    unsigned int uType = rxSlot.uItemID;
    if (xFacts.uOffHandItem != rxSlot.uItemID)
        rxN.SwapOffHandToTypeID(rxSlot.uItemID);
    else if (!bWasOpen && bCycleIfEquipped)
    {
        rxN.NextOffHandUsageMode();
        // After cycling, the type in effect may differ from the slot's item, and the statistic
        // goes to the category of that type.
        uType = rxN.GetOffHandEffectiveType();
    }
    if (ZT_ActiveType const* const pxType = rxN.GetActiveType(uType))
        rxN.ReportItemStatistic(pxType->GetCategory());
}

// The handler itself doesn't change here, so a refused cycle leaves the request flag set.
void ZT_Actor_RadialMenuHandler::CycleUsageType(unsigned int uSlot) const
{
    RadialN& rxN = RadialN::Get();
    if (uSlot >= kuNumSlots || !rxN.GetPlayerActor())
        return;
    RadialN::EquipmentFacts const xFacts = rxN.GetEquipmentFacts();
    if (xFacts.bHeldForThrow || xFacts.bTripMineHeld || xFacts.bPlacing)
        return;
    rxN.NextUsageMode(m_axSlots[uSlot].uItemID);
}

// ---- queries -------------------------------------------------------------------------

bool ZT_Actor_RadialMenuHandler::SlotHasItems(unsigned int uSlot) const
{
    // Stock in either usage is enough, so a weapon with only secondary ammunition can still be
    // selected.
    return GetItemQuantity(uSlot, true) != 0 || GetItemQuantity(uSlot, false) != 0;
}

// Takes the nearest slot, and if that is empty, the neighbour towards which the arrow leans. At
// 0.2 the arrow stands at 2.4, nearest to slot 2; the reach moves it to about 2.57, so slot 3 is
// taken if it has items. Near the middle of a slot the reach changes nothing and the empty slot
// itself is returned.
unsigned int ZT_Actor_RadialMenuHandler::FindSlotFromParametricAngle(float fParametric) const
{
    // The arrow's range; anything else (a bad variable write) reads as the top.
    if (!(fParametric >= 0.0f && fParametric <= 1.0f))
        fParametric = 0.0f;
    unsigned int const uSlot = SlotOfParametric(fParametric);
    if (SlotHasItems(uSlot))
        return uSlot;
    float fQ = fParametric + kfNeighbourReach;
    if (fQ > 1.0f)
        fQ -= 1.0f;
    unsigned int uNeighbour = static_cast<unsigned int>(std::lround(12.0f * fQ));
    if (uNeighbour == uSlot)
    {
        fQ = fParametric - kfNeighbourReach;
        if (fQ < 0.0f)
            fQ += 1.0f;
        uNeighbour = static_cast<unsigned int>(std::lround(12.0f * fQ));
        if (uNeighbour == uSlot)
            return uSlot;
    }
    return SlotHasItems(uNeighbour) ? uNeighbour : uSlot;
}

// Combines the usage in effect with a recorded swap: primary use with a request reads as
// secondary, and secondary use with a request as primary.
bool ZT_Actor_RadialMenuHandler::IsInSecondaryUse(unsigned int uSlot) const
{
    RadialN& rxN = RadialN::Get();
    if (uSlot >= kuNumSlots || !rxN.GetPlayerActor())
        return false;
    Slot const& rxSlot = m_axSlots[uSlot];
    bool bPrimary;
    if (rxSlot.uKind == KIND_OFFHAND)
    {
        // An effective type of 0 counts as primary use, the same as the slot's own item.
        unsigned int const uEffective = rxN.GetEffectiveType(rxSlot.uItemID);
        bPrimary = uEffective == 0 || uEffective == rxSlot.uItemID;
    }
    else
        bPrimary = rxN.GetSlotAmmoHash(InventorySlotOfRing(uSlot)) == rxSlot.uPrimaryAmmoID;
    // The ring shows the usage the player gets when the menu closes.
    return !bPrimary != m_abUsageSwap[uSlot];
}

// Counts what the player can still use from a slot: the carried stock and, for weapons, what is
// loaded. Without a player or with a slot off the ring the answer is 0.
unsigned int ZT_Actor_RadialMenuHandler::GetItemQuantity(unsigned int uSlot, bool bPrimary) const
{
    RadialN& rxN = RadialN::Get();
    if (uSlot >= kuNumSlots || !rxN.GetPlayerActor())
        return 0;
    Slot const& rxSlot = m_axSlots[uSlot];
    if (rxSlot.uKind == KIND_OFFHAND)
    {
        ZT_ActiveType const* const pxType = rxN.GetActiveType(rxSlot.uItemID);
        if (!pxType)
            return 0;
        // Items without a firearm component are counted themselves and firearms by their
        // ammunition; a projectile launcher is counted as items if its blueprint says so.
        bool bCountsItems = !pxType->HasComponent(ZT_ITEMCOMPONENT_FIREARM);
        if (!bCountsItems && pxType->GetCategory() == kuProjectileLauncher)
        {
            Tolva_Blueprint const* const pxBP = pxType->GetBlueprint();
            bCountsItems = pxBP && pxBP->GetParameterAsBool(kuLauncherCountsItemsHash, false);
        }
        return bCountsItems ? rxN.GetInventoryCount(rxSlot.uItemID) : rxN.GetAmmoQuantityForItem(rxSlot.uItemID);
    }
    unsigned int const uInventorySlot = InventorySlotOfRing(uSlot);
    unsigned int const uAmmo = bPrimary ? rxSlot.uPrimaryAmmoID : rxSlot.uSecondaryAmmoID;
    unsigned int const uCount = rxN.GetInventoryCount(uAmmo);
    // These kinds are asked for a separate magazine per usage, 0 for primary and 1 for secondary,
    // so what is loaded is added for both.
    if (IsDrillingKind(rxSlot.uItemKind))
        return uCount + rxN.GetItemMagazineQuantity(uInventorySlot, bPrimary ? 0 : 1);
    // Other weapons have one ammunition loaded at a time, and only that usage gets the magazine.
    // With 60 primary rounds in reserve and 30 loaded, primary is 90 and secondary is its reserve
    // alone. The test for 0 keeps a weapon with no second ammunition from matching.
    if (uAmmo != 0 && uAmmo == rxN.GetSlotAmmoHash(uInventorySlot))
        return uCount + rxN.GetItemMagazineQuantity(uInventorySlot, -1);
    return uCount;
}

// Depends on the slot's category and not on stock, so an item that has run out can still be
// selectable.
bool ZT_Actor_RadialMenuHandler::IsItemSelectable(unsigned int uSlot) const
{
    if (uSlot >= kuNumSlots)
        return false;
    Slot const& rxSlot = m_axSlots[uSlot];
    switch (rxSlot.uCategory)
    {
    // These categories need just an item in the slot; the next group leaves the decision to the
    // game's rules, and a category in neither list is refused.
    case 2: case 3: case 4: case 5: case 9: case 16: return rxSlot.uItemID != 0;
    case 10: case 11: case 13: case 14: case 15: case 17: case 18: return RadialN::Get().IsItemCategoryAllowed(rxSlot.uCategory);
    default: return false;
    }
}

// The answer goes to the console output, "0" for a slot that can't be selected and the slot's kind
// otherwise. The return value tells only whether the direction was valid.
bool ZT_Actor_RadialMenuHandler::FindDPadIconType(unsigned int uDirection) const
{
    // A direction past the four is refused rather than read past the table.
    if (uDirection >= kuNumDirections)
        return false;
    unsigned int const uSlot = m_auDPad[uDirection];
    if (!IsItemSelectable(uSlot))
        Tolva_CommandConsole::PrintRaw(L"0");
    else
        Tolva_CommandConsole::Printf("%u", m_axSlots[uSlot].uKind);
    return true;
}

// Searches in ring order and returns the first match. Weapon slots are passed over even if their
// category fits, and 0 means that nothing was found.
unsigned int ZT_Actor_RadialMenuHandler::FindOffHandItemIDFromCategory(unsigned int uCategory) const
{
    for (unsigned int u = 0; u < kuNumSlots; ++u)
        if (!IsWeaponSlot(u) && m_axSlots[u].uCategory == uCategory)
            return m_axSlots[u].uItemID;
    return 0;
}

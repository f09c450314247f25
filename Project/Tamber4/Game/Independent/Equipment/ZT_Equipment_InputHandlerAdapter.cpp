/*
 * Turns the owner's control values into requests to the equipment, one pass per ProcessInput call.
 * Aim runs first, because the weapon swap, zoom and item steps read the two switches it updates,
 * m_xAim and m_xScope. Weapon use comes before item use, so a cooldown set by the item step holds
 * back reloading from the next call on. What the adapter needs to know of the actor, camera, HUD
 * and input device it asks of ZT_Equipment_InputNeighbours, which looks the actor up by guid and
 * can be replaced through Set. With no actor found, controls read as 0 and input counts as
 * blocked.
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_Melee_Kill_Camera.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_InputHandlerAdapter.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_EventAttributeData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ActionTrigger.h"
#include "Tolva/Independent/Input/Tolva_Input.h"

namespace ZT_Equipment_InputLocal
{
using A = ZT_Equipment_InputHandlerAdapter;

ZT_Equipment_InputNeighbours s_xDefaultNeighbours;
ZT_Equipment_InputNeighbours* s_pxNeighbours = nullptr;

// Direct choice by category: the action, its category, and the action that
// advances that category's usage mode.
struct DirectChoice
{
    unsigned int m_uAction;
    unsigned int m_uCategory;
    unsigned int m_uModeAction;
};
// Row order is the priority when several choices are pressed at once, as ProcessDirectItemSelect
// takes the first match. Example: action 70 picks category 10, and action 123 advances the usage
// mode while the off-hand item is of category 10.
constexpr DirectChoice kaxDirectChoices[] = {
    {69, 16, 122}, {131, 9, 129}, {70, 10, 123}, {71, 11, 124}, {93, 13, 125},
    {61, 15, 130}, {91, 18, 127}, {92, 17, 128}, {72, 14, 126},
};

constexpr unsigned int kuHandUseWhileReloading = 0x080;
constexpr unsigned int kuHandOffHand = 0x020;

// Null both when no actor has the guid and when the actor has no handler; callers turn either into
// 0 or false.
static ZT_Actor_InputHandler const* Handler(unsigned int uOwner)
{
    ZT_ClientEntity_Actor const* pxActor = ZT_ClientEntity_Actor::FindActor(uOwner);
    return pxActor ? pxActor->GetInputHandler() : nullptr;
}
} // namespace ZT_Equipment_InputLocal

// ---- neighbours ------------------------------------------------------------------

bool ZT_Equipment_InputNeighbours::HasActor(ZT_ClientEntity_PhysicalObject const* pxOwner) const
{
    // The handler is tested as well as the class, so an actor whose input handler cannot be found
    // counts as no actor.
    return pxOwner && pxOwner->GetClassID() == ZT_Equipment_InputHandlerAdapter::kuActorClass &&
           ZT_Equipment_InputLocal::Handler(pxOwner->GetGuid()) != nullptr;
}

float ZT_Equipment_InputNeighbours::ControlValue(unsigned int uOwner, unsigned int uAction) const
{
    ZT_Actor_InputHandler const* pxHandler = ZT_Equipment_InputLocal::Handler(uOwner);
    return pxHandler ? pxHandler->GetControlMapValue(uAction) : 0.0f;
}

float ZT_Equipment_InputNeighbours::ActionValue(unsigned int uOwner, unsigned int uAction) const
{
    ZT_Actor_InputHandler const* pxHandler = ZT_Equipment_InputLocal::Handler(uOwner);
    return pxHandler ? pxHandler->GetActionControlMapValue(uAction) : 0.0f;
}

bool ZT_Equipment_InputNeighbours::IsInputBlocked(unsigned int uOwner) const
{
    ZT_ClientEntity_Actor const* pxActor = ZT_ClientEntity_Actor::FindActor(uOwner);
    // A melee kill being filmed holds the hands (one played as script only
    // does not).
    bool const bMeleeKill = ZT_Melee_Kill_Camera::GetInitialMeleeType() != ZT_Melee_Kill_Camera::kiTypeNone && !ZT_Melee_Kill_Camera::IsRunScriptOnly();
    // A missing actor blocks input, and so does a health of exactly 0.
    return !pxActor || pxActor->GetHealth() <= 0.0f || bMeleeKill || IsMeleeRequested(uOwner) || ZT_Game_Core::IsWarmup();
}

bool ZT_Equipment_InputNeighbours::IsMeleeRequested(unsigned int uOwner) const
{
    ZT_ClientEntity_Actor const* pxActor = ZT_ClientEntity_Actor::FindActor(uOwner);
    return pxActor && pxActor->IsMeleeUnderWay();
}

bool ZT_Equipment_InputNeighbours::IsPlayingSequence(unsigned int uOwner) const
{
    ZT_ClientEntity_Actor const* pxActor = ZT_ClientEntity_Actor::FindActor(uOwner);
    return pxActor && pxActor->IsSequenceActive();
}

bool ZT_Equipment_InputNeighbours::LayersLockProperties(unsigned int uOwner) const
{
    ZT_ClientEntity_Actor const* pxActor = ZT_ClientEntity_Actor::FindActor(uOwner);
    Tolva_Animation_Layer_Handler const* const pxLayers = pxActor ? pxActor->GetLayerHandler() : nullptr;
    return pxLayers && pxLayers->IsLockingProperties();
}

bool ZT_Equipment_InputNeighbours::IsFireBlocked(unsigned int uOwner) const
{
    ZT_Actor_InputHandler const* pxHandler = ZT_Equipment_InputLocal::Handler(uOwner);
    return pxHandler && (pxHandler->GetInputFlags() & ZT_Actor_InputHandler::kucFlagFireBlocked) != 0;
}

unsigned int ZT_Equipment_InputNeighbours::TraversalState(unsigned int uOwner) const
{
    ZT_ClientEntity_Actor const* pxActor = ZT_ClientEntity_Actor::FindActor(uOwner);
    return pxActor ? pxActor->GetTraversalState() : 0u;
}

bool ZT_Equipment_InputNeighbours::IsIncapacitated(unsigned int uOwner) const
{
    ZT_ClientEntity_Actor const* pxActor = ZT_ClientEntity_Actor::FindActor(uOwner);
    return pxActor && pxActor->IsIncapacitated();
}

bool ZT_Equipment_InputNeighbours::IsInCover(unsigned int uOwner) const
{
    ZT_ClientEntity_Actor const* pxActor = ZT_ClientEntity_Actor::FindActor(uOwner);
    return pxActor && pxActor->IsInCover(false);
}

bool ZT_Equipment_InputNeighbours::IsProne(unsigned int uOwner) const
{
    ZT_ClientEntity_Actor const* pxActor = ZT_ClientEntity_Actor::FindActor(uOwner);
    return pxActor && pxActor->GetStance() == static_cast<unsigned int>(ZT_ACTORSTANCE_PRONE);
}

bool ZT_Equipment_InputNeighbours::CanGetUpFromProne(unsigned int uOwner) const
{
    ZT_ClientEntity_Actor const* pxActor = ZT_ClientEntity_Actor::FindActor(uOwner);
    // True without an actor: only one that was found and failed the test is refused.
    return !pxActor || ZT_ClientActor_MessageNeighbours::Get().CanDoProneToCrouchOrStand(*pxActor, false);
}

bool ZT_Equipment_InputNeighbours::GetScopeSwitchFlag(unsigned int uOwner) const
{
    ZT_Actor_InputHandler const* pxHandler = ZT_Equipment_InputLocal::Handler(uOwner);
    return pxHandler && pxHandler->GetScopeToggleState();
}

void ZT_Equipment_InputNeighbours::SetScopeSwitchFlag(unsigned int uOwner, bool bOn) const
{
    ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(uOwner);
    if (ZT_Actor_InputHandler* const pxHandler = pxActor ? pxActor->GetInputHandler() : nullptr)
        pxHandler->SetScopeToggleState(bOn);
}

bool ZT_Equipment_InputNeighbours::IsTouchDevice() const { return Tolva_Input::Platform_IsTouch(Tolva_Input::GetLastInputDeviceType()); }

bool ZT_Equipment_InputNeighbours::IsKeyboardAndMouse() const
{
    return Tolva_Input::Platform_IsKeyboardAndMouse(Tolva_Input::GetLastInputDeviceType());
}

bool ZT_Equipment_InputNeighbours::IsBulletCamActive() const { return ZT_Game_Core::IsBulletCamActive(); }

bool ZT_Equipment_InputNeighbours::ReloadPromptShown() const
{
    return ZT_HUD_NotificationPolicy_ActionPrompt::IsControlMapButtonDisplayed(ZT_Equipment_InputHandlerAdapter::kReload);
}

void ZT_Equipment_InputNeighbours::ShowCannotChangeStance(unsigned int) const { ZT_Actor_HUDEventDisplays::SetCanNotChangeStance(0); }

void ZT_Equipment_InputNeighbours::TriggerAction(unsigned int uHash) const
{
    Tolva_ServerEntity_ActionTrigger::TriggerAction(uHash);
}

void ZT_Equipment_InputNeighbours::ReportItemChoice(unsigned int uCategory) const
{
    Shared_StatTracker_EventAttributeData const xBag(ZT_Equipment_InputHandlerAdapter::kuItemChoiceCategory, uCategory);
    Shared_StatTracker::HandleEvent(ZT_Equipment_InputHandlerAdapter::kuItemChoiceEvent, 1, xBag);
}

ZT_Equipment_InputNeighbours& ZT_Equipment_InputNeighbours::Get()
{
    using namespace ZT_Equipment_InputLocal;
    return s_pxNeighbours ? *s_pxNeighbours : s_xDefaultNeighbours;
}

void ZT_Equipment_InputNeighbours::Set(ZT_Equipment_InputNeighbours* pxNeighbours)
{
    // The pointer is borrowed, so the caller keeps the object alive until the next Set. Null
    // brings the default neighbours back.
    ZT_Equipment_InputLocal::s_pxNeighbours = pxNeighbours;
}

// ---- the adapter -------------------------------------------------------------------

ZT_Equipment_InputHandlerAdapter::ZT_Equipment_InputHandlerAdapter(ZT_ClientEntity_PhysicalObject* pxOwner,
                                                                   ZT_Equipment_Interface& rxEquipment,
                                                                   ZT_Inventory_Interface& rxInventory)
    : m_pxOwner(pxOwner), m_rxEquipment(rxEquipment), m_rxInventory(rxInventory)
{
    m_uOwner = pxOwner ? pxOwner->GetGuid() : 999u;
    // Asked once, of the neighbours in force at this moment, and ProcessInput does nothing while
    // it is false. The actor's input handler must therefore exist, and a replacement be set,
    // before the adapter is built.
    m_bActor = ZT_Equipment_InputNeighbours::Get().HasActor(pxOwner);
}

bool ZT_Equipment_InputHandlerAdapter::Pressed(unsigned int uAction) const
{
    // True in every call in which the value stays above 0. A step that wants one request per press
    // keeps its own latch, as m_bFireLatch and m_bUseHeld do.
    return ZT_Equipment_InputNeighbours::Get().ControlValue(m_uOwner, uAction) > 0.0f;
}

bool ZT_Equipment_InputHandlerAdapter::ActionPressed(unsigned int uAction) const
{
    return ZT_Equipment_InputNeighbours::Get().ActionValue(m_uOwner, uAction) > 0.0f;
}

bool ZT_Equipment_InputHandlerAdapter::IsOptical() const
{
    return m_rxEquipment.HasCurrentItem() && m_rxEquipment.CurrentHasComponent(ZT_ITEMCOMPONENT_OPTICAL);
}

bool ZT_Equipment_InputHandlerAdapter::BinocularsInHand() const
{
    return m_rxEquipment.HasCurrentItem() && m_rxEquipment.CurrentCategory() == ZT_ITEMCATEGORY_BINOCULARS;
}

bool ZT_Equipment_InputHandlerAdapter::MayChangeOffHandMode() const
{
    return !m_rxEquipment.IsCurrentHeldForThrow() && !m_rxEquipment.IsHoldingTripmine() &&
           !m_rxEquipment.IsCurrentBeingPlaced();
}

// The last used weapon slot, binoculars' slot 4 counting as 0.
unsigned int ZT_Equipment_InputHandlerAdapter::LastWeaponSlot() const
{
    unsigned int const uSlot = m_rxEquipment.LastUsedOnHandSlot();
    return uSlot == 4 ? 0u : uSlot;
}

bool ZT_Equipment_InputHandlerAdapter::CanProcessInput() const
{
    return m_bActor && !ZT_Equipment_InputNeighbours::Get().IsInputBlocked(m_uOwner);
}

void ZT_Equipment_InputHandlerAdapter::ProcessInput()
{
    ZT_Equipment_InputNeighbours const& rxN = ZT_Equipment_InputNeighbours::Get();
    // Leaving here also skips the countdown at the end, so the cooldown stands still while input
    // is blocked.
    if (!CanProcessInput())
        return;
    unsigned int const uTraversal = rxN.TraversalState(m_uOwner);
    // Traversal state 0 gets every step. States 7 and 10 lower the aim and still allow weapon use;
    // in other states the aim is left as it is and just the swap and item steps run.
    bool const bClimbing = uTraversal == 7 || uTraversal == 10;
    bool const bIncapacitated = rxN.IsIncapacitated(m_uOwner);
    if (bClimbing)
        m_rxEquipment.TakeAim(0);
    else if (uTraversal == 0)
        ProcessAim();
    if (!bIncapacitated)
        ProcessWeaponSwap(uTraversal == 0);
    if (uTraversal == 0)
    {
        // Binoculars count without the scope switch, because for them that switch means putting
        // them away (ProcessAim).
        if (m_xScope.m_bState || BinocularsInHand())
        {
            ProcessZoom();
            ProcessScopeAdjustment();
        }
        ProcessWeaponUse();
    }
    else if (bClimbing)
        ProcessWeaponUse();
    if (!bIncapacitated)
    {
        ProcessItemSelect();
        ProcessItemSwapAndUse(uTraversal != 0);
    }
    // Run down last: a cooldown set by ProcessItemSwapAndUse loses its first step in the same call
    // and is first tested by the reload check of the next one.
    if (m_fCooldown > 0.0f)
    {
        m_fCooldown -= Tolva_Timers::GetGameTime();
        if (m_fCooldown < 0.0f)
            m_fCooldown = 0.0f;
    }
}

// Picks the state for TakeAim: 0 not aimed, 1 firing from cover, 2 sights, 3 through the optic.
// The first matching branch wins, so a throwable being equipped or held for a throw beats both
// switches, and the scope switch beats the aim switch. Example: with both switches on, an item
// with an optic gives 3 and one without gives 2.
unsigned int ZT_Equipment_InputHandlerAdapter::ChooseAimingState()
{
    ZT_Equipment_InputNeighbours const& rxN = ZT_Equipment_InputNeighbours::Get();
    unsigned int uState = 0;
    int const iState = m_rxEquipment.CurrentState();
    bool const bThrowable = m_rxEquipment.HasCurrentItem() && m_rxEquipment.CurrentHasComponent(ZT_ITEMCOMPONENT_THROWABLE);
    // An incapacitated actor ignores both switches and aims at 2, unless aiming while down is
    // blocked or the item is still being equipped.
    if (rxN.IsIncapacitated(m_uOwner))
        uState = (rxN.IsDownedAimBlocked(m_uOwner) || iState == ZT_ITEMSTATE_EQUIP) ? 0u : 2u;
    else if (bThrowable && (iState == ZT_ITEMSTATE_EQUIP || m_rxEquipment.IsCurrentHeldForThrow()))
        uState = 0;
    else if (m_xScope.m_bState)
        uState = IsOptical() ? 3u : 2u;
    else if (m_xAim.m_bState)
        uState = 2;
    else if (rxN.IsInCover(m_uOwner))
        uState = (iState == ZT_ITEMSTATE_FIRE_ENTER || iState == ZT_ITEMSTATE_FIRE ||
                  m_rxEquipment.RequestedState() == ZT_ITEMSTATE_FIRE)
                     ? 1u
                     : 0u;
    // Tested last so that it overrides whatever was chosen above, the incapacitated case included.
    if (rxN.IsMeleeRequested(m_uOwner))
        uState = 0;
    return uState;
}

void ZT_Equipment_InputHandlerAdapter::TakeTogglesFromHeldAim()
{
    // Done once per adapter, so an aim already held when it starts is not dropped by its first
    // TakeAim; after that the switches belong to the controls. A held state of 0 or 1 leaves both
    // as they are.
    if (m_bTogglesTaken)
        return;
    m_bTogglesTaken = true;
    // The switch that gives the held state back (ChooseAimingState): the
    // scope's for an optic looked through and for the sights of a weapon
    // without one, the aim's for an optic's sights.
    unsigned int const uHeld = m_rxEquipment.CurrentAimingState();
    bool const bOptical = IsOptical();
    if ((uHeld == 3 && bOptical) || (uHeld == 2 && !bOptical))
        m_xScope.m_bState = true;
    else if (uHeld == 2)
        m_xAim.m_bState = true;
}

void ZT_Equipment_InputHandlerAdapter::ProcessAim()
{
    ZT_Equipment_InputNeighbours const& rxN = ZT_Equipment_InputNeighbours::Get();
    // Has to come before the updates, which then start from the held aim.
    TakeTogglesFromHeldAim();
    m_xAim.Update(Pressed(kAimHold), Pressed(kAimToggle));
    m_xScope.Update(Pressed(kScopeHold), Pressed(kScopeToggle));
    // Leaves before TakeAim and the cancellation at the end, which could otherwise stop the
    // medical use. The switches are already up to date by now.
    if (m_rxEquipment.IsUsingMedicalItem())
        return;
    // With binoculars in hand the scope switch swaps back to the last weapon slot (slot 0 if that
    // was slot 4); until then they are kept at state 3, whatever the aim switch says.
    if (BinocularsInHand())
    {
        if (m_xScope.m_bState)
            m_rxEquipment.SwapOnHandToTypeID(
                m_rxInventory.GetUniqueItemHash(static_cast<ZT_EINVENTORYSLOT>(LastWeaponSlot())));
        else
            m_rxEquipment.TakeAim(3);
        return;
    }
    unsigned int uState = ChooseAimingState();
    bool const bOptical = IsOptical();
    // On touch the shared buttons are fed to the switches after the state was chosen, so a change
    // made here shows in the state of the next call. In state 3 one kScopeOrSights press goes to
    // the scope switch and, while the aim switch is off, to that one as well, which lets the scope
    // give way to the sights.
    if (rxN.IsTouchDevice())
    {
        if (uState == 2 && bOptical)
            m_xAim.Update(Pressed(kAimHold), Pressed(kScopeToggle));
        else if (uState == 2)
            m_xScope.Update(Pressed(kScopeHold), Pressed(kScopeToggle));
        else if (uState == 3 && bOptical)
        {
            m_xScope.Update(Pressed(kScopeHold), Pressed(kScopeOrSights));
            if (!m_xAim.m_bState)
                m_xAim.Update(Pressed(kAimHold), Pressed(kScopeOrSights));
        }
    }
    else
    {
        // With keyboard and mouse the flag is cleared before the press is read, so an optic drops
        // from 3 to 2 just in the calls where kScopeOrSights is pressed. Other devices keep the
        // flag between calls, and a press flips it.
        if (rxN.IsKeyboardAndMouse())
            rxN.SetScopeSwitchFlag(m_uOwner, false);
        if (uState == 2)
            m_xAim.m_bState = false;
        else if (uState == 3 && bOptical)
        {
            if (Pressed(kScopeOrSights))
                rxN.SetScopeSwitchFlag(m_uOwner, !rxN.GetScopeSwitchFlag(m_uOwner));
            if (rxN.GetScopeSwitchFlag(m_uOwner))
                uState = 2;
        }
    }
    m_rxEquipment.TakeAim(uState);
    // Aiming and an off-hand item in use exclude each other, so the item gives way. The flag set
    // here already stops a reload in this call's ProcessWeaponUse.
    if ((m_xAim.m_bState || m_xScope.m_bState) && m_rxEquipment.OffHandTypeID() &&
        m_rxEquipment.OffHandState() != ZT_ITEMSTATE_STOWED)
    {
        m_rxEquipment.RequestEquipmentUseCancellation();
        m_bUseCancelled = true;
    }
}

unsigned int ZT_Equipment_InputHandlerAdapter::NextOrPreviousSlot(bool bNext) const
{
    unsigned int uBase = m_rxEquipment.LastUsedOnHandSlot();
    // When the last used slot is 7, counting starts from the slot of the on-hand item instead.
    if (uBase == 7)
        uBase = m_rxEquipment.OnHandInventorySlot();
    // There is no wrap-round: next from 2 stays at 2, and previous from 0 stays at 0.
    unsigned int uSlot = bNext ? (uBase >= 2 ? 2u : uBase + 1) : (uBase > 0 ? uBase - 1 : 0u);
    // A skipped slot 1 is stepped over in the direction of travel: next from 0 gives 2, previous
    // from 2 gives 0.
    if (uSlot == 1 && ZT_Equipment_InputNeighbours::Get().SkipsSlotOne())
        uSlot = bNext ? 2u : 0u;
    return uSlot;
}

void ZT_Equipment_InputHandlerAdapter::ProcessWeaponSwap(bool bNormalMode)
{
    // Scoped in with an optical weapon, the slot controls do nothing.
    bool const bLocked = m_xScope.m_bState && IsOptical();
    auto const Slot = [this, bLocked](unsigned int uAction) { return !bLocked && Pressed(uAction); };
    bool const bBinoculars = BinocularsInHand();
    unsigned int const uCurrent = m_rxEquipment.CurrentTypeID();
    // Starts as the item in hand, so that no press, or a press for the item already held, falls
    // through to the usage-mode buttons below.
    unsigned int uTarget = uCurrent;
    auto const Unique = [this](unsigned int uSlot) {
        return m_rxInventory.GetUniqueItemHash(static_cast<ZT_EINVENTORYSLOT>(uSlot));
    };
    // The slot buttons come before the binoculars button, which the scope lock does not cover.
    // That button works both ways: to slot 4, or from the binoculars back to the last weapon slot.
    if (Slot(kSlot0))
        uTarget = Unique(0);
    else if (Slot(kSlot1))
        uTarget = Unique(1);
    else if (Slot(kSlot2))
        uTarget = Unique(2);
    else if (bNormalMode && Pressed(kBinoculars) && !m_rxEquipment.IsCurrentHeldForThrow() &&
             !m_rxEquipment.IsHoldingTripmine())
        uTarget = bBinoculars ? Unique(LastWeaponSlot()) : Unique(4);
    // Replaces a target chosen above. If both are pressed next wins, since NextOrPreviousSlot is
    // told only whether next was.
    if (!bBinoculars && (Slot(kWeaponNext) || Slot(kWeaponPrev)))
        uTarget = Unique(NextOrPreviousSlot(Slot(kWeaponNext)));
    // A hash of 0 never swaps. Empty hands are accepted only when coming from the binoculars;
    // without that exception they could not be put away into a slot that gives kuEmptyHands.
    if (uTarget != uCurrent && uTarget != 0 && (uTarget != kuEmptyHands || bBinoculars))
    {
        m_rxEquipment.SwapOnHandToTypeID(uTarget);
        ZT_Equipment_InputNeighbours::Get().NotifyShootingRangeSwap(uTarget);
        return;
    }
    if (bBinoculars || m_rxEquipment.OnHandStateVisible() != ZT_ITEMVISIBLE_HOLD)
        return;
    unsigned int const uSlot = m_rxEquipment.OnHandInventorySlot();
    // A mode button works only for the slot in hand: with slot 1 in hand, kSlot0Mode does nothing.
    if ((uSlot == 0 && Pressed(kSlot0Mode)) || (uSlot == 1 && Pressed(kSlot1Mode)) || (uSlot == 2 && Pressed(kSlot2Mode)))
        m_rxEquipment.NextOnHandUsageMode();
}

void ZT_Equipment_InputHandlerAdapter::ProcessZoom()
{
    if (!IsOptical())
        return;
    ZT_Equipment_InputNeighbours const& rxN = ZT_Equipment_InputNeighbours::Get();
    // Zoom in wins when both directions are pressed. The trigger follows the request without
    // looking at whether the zoom changed.
    if (ActionPressed(kZoomIn) || Pressed(kZoomInTap))
    {
        m_rxEquipment.ZoomIn();
        rxN.TriggerAction(kuTriggerZoomIn);
    }
    else if (ActionPressed(kZoomOut) || Pressed(kZoomOutTap))
    {
        m_rxEquipment.ZoomOut();
        rxN.TriggerAction(kuTriggerZoomOut);
    }
}

void ZT_Equipment_InputHandlerAdapter::ProcessScopeAdjustment()
{
    // Binoculars can get here through ProcessInput without the scope switch, so they are ruled out
    // by category.
    if (!IsOptical() || BinocularsInHand() || !ZT_Equipment_InputNeighbours::Get().BulletDropOn())
        return;
    if (Pressed(kRangeUp))
        m_rxEquipment.ScopeRangeAdjustmentIncrease();
    else if (Pressed(kRangeDown))
        m_rxEquipment.ScopeRangeAdjustmentDecrease();
}

void ZT_Equipment_InputHandlerAdapter::ProcessWeaponUse()
{
    ZT_Equipment_InputNeighbours const& rxN = ZT_Equipment_InputNeighbours::Get();
    // The latch is left alone here, so a button held since the shot does not fire a non-automatic
    // weapon again when the camera ends.
    if (rxN.IsBulletCamActive())
    {
        if (m_rxEquipment.IsCurrentFiring(true))
            m_rxEquipment.RequestWeaponIdle();
        return;
    }
    bool const bOnHandCurrent = m_rxEquipment.HasCurrentItem() && m_rxEquipment.CurrentTypeID() == m_rxEquipment.OnHandTypeID();
    if (!bOnHandCurrent || !m_rxEquipment.OnHandHasComponent(ZT_ITEMCOMPONENT_FIREARM))
        return;
    int const iState = m_rxEquipment.CurrentState();
    bool const bAutomatic = m_rxEquipment.IsCurrentAutomatic();
    bool const bSequence = rxN.IsPlayingSequence(m_uOwner);
    // A running sequence or a fire block counts as the button being up: an automatic weapon is
    // sent to idle and the latch clears, so a button held throughout fires again once the block
    // ends.
    bool const bFire = !bSequence && (Pressed(kFireA) || Pressed(kFireB)) && !rxN.IsFireBlocked(m_uOwner);
    bool const bStowed = iState == ZT_ITEMSTATE_STOWED;
    // Tested before fire, so with both pressed no shot is requested in this call. While the HUD
    // shows a prompt on the reload control, the press asks for no reload either.
    if (!bSequence && Pressed(kReload) && !m_bUseCancelled && m_fCooldown <= 0.0f && m_rxEquipment.CanReload())
    {
        if (!rxN.ReloadPromptShown())
        {
            m_rxEquipment.RequestWeaponReload();
            if (m_rxEquipment.OnHandAmmoQuantity() > 0)
                rxN.TriggerAction(kuTriggerReload);
        }
    }
    else if (bFire)
    {
        // A non-automatic weapon gets one request per press, an automatic one a request in each
        // call. The latch is set only in a state that takes the request, so a button pressed
        // during ZT_ITEMSTATE_EQUIP and kept down fires once the weapon reaches ZT_ITEMSTATE_HOLD.
        bool const bMayFire = bAutomatic || !m_bFireLatch;
        if (bMayFire && (iState == ZT_ITEMSTATE_HOLD || iState == ZT_ITEMSTATE_FIRE || iState == ZT_ITEMSTATE_RELOAD ||
                         iState == ZT_ITEMSTATE_RELOAD_EXIT))
        {
            // The triggers go off once per press, also for an automatic weapon: from its second
            // request on, the latch is set.
            if (!m_bFireLatch)
            {
                rxN.TriggerAction(kuTriggerFire);
                if (m_rxEquipment.OnHandInventorySlot() == 2)
                    rxN.TriggerAction(kuTriggerFireSlot2);
            }
            m_bFireLatch = true;
            m_rxEquipment.RequestWeaponFire();
        }
        else if (bMayFire && !bStowed && bAutomatic && m_rxEquipment.HasCurrentFired())
            m_rxEquipment.RequestWeaponIdle();
    }
    else if (bAutomatic && !bStowed && m_rxEquipment.HasCurrentFired())
        m_rxEquipment.RequestWeaponIdle();
    // Depends on the button and not on the branch taken above, so fire held across a reload press
    // keeps the latch set.
    if (!bFire)
    {
        m_rxEquipment.ResetDryFire();
        m_bFireLatch = false;
    }
}

void ZT_Equipment_InputHandlerAdapter::ProcessItemSelect()
{
    bool const bPrev = Pressed(kItemPrev);
    if (bPrev || Pressed(kItemNext))
    {
        unsigned int uType = m_rxEquipment.OffHandTypeID();
        // With nothing in the off hand there is no item to step from, so either direction takes
        // the first one found: general item 0, then unique slots 3 to 6.
        if (!uType)
        {
            uType = m_rxInventory.GetGeneralItemHash(0);
            for (unsigned int uSlot = 3; !uType && uSlot <= 6; ++uSlot)
                uType = m_rxInventory.GetUniqueItemHash(static_cast<ZT_EINVENTORYSLOT>(uSlot));
        }
        else
            uType = bPrev ? m_rxInventory.GetPrevEquipmentItemHash(uType) : m_rxInventory.GetNextEquipmentItemHash(uType);
        // Only a hash with a known item type is swapped to and reported. The press ends the step
        // either way, so no mode change or direct choice follows in this call.
        if (ZT_ItemType const* pxType = m_rxInventory.GetItemType(uType))
        {
            m_rxEquipment.SwapOffHandToTypeID(uType);
            ZT_Equipment_InputNeighbours::Get().ReportItemChoice(pxType->GetCategory());
        }
        return;
    }
    if (Pressed(kOffHandMode) && MayChangeOffHandMode())
        m_rxEquipment.NextOffHandUsageMode();
    else
        ProcessDirectItemSelect();
}

void ZT_Equipment_InputHandlerAdapter::ProcessDirectItemSelect()
{
    using namespace ZT_Equipment_InputLocal;
    ZT_Equipment_InputNeighbours const& rxN = ZT_Equipment_InputNeighbours::Get();
    unsigned int const uOffHand = m_rxEquipment.OffHandTypeID();
    // Starts with the category already in the off hand, so the menu is asked even without a press:
    // if it shows another item for that category, the off hand follows it.
    unsigned int uCategory = uOffHand ? m_rxEquipment.OffHandCategory() : 0u;
    for (DirectChoice const& rxChoice : kaxDirectChoices)
        if (Pressed(rxChoice.m_uAction))
        {
            uCategory = rxChoice.m_uCategory;
            break;
        }
    unsigned int const uShown = rxN.RadialMenuItem(m_uOwner, uCategory);
    // Returns even when none of the shown item is left, so such a press neither swaps nor changes
    // a mode.
    if (uShown && uShown != uOffHand)
    {
        if (m_rxInventory.GetItemQuantity(uShown) > 0)
            m_rxEquipment.SwapOffHandToTypeID(uShown);
        return;
    }
    if (!uOffHand || !MayChangeOffHandMode())
        return;
    // Reached when the menu shows the item already held, or nothing. Just the mode action of that
    // item's own category counts.
    for (DirectChoice const& rxChoice : kaxDirectChoices)
        if (rxChoice.m_uCategory == m_rxEquipment.OffHandCategory() && Pressed(rxChoice.m_uModeAction))
        {
            m_rxEquipment.NextOffHandUsageMode();
            return;
        }
}

// Whether the off-hand item may be used while the hands are busy: with the
// use-while-reloading flag only when not reloading, without it only while
// reloading.
bool ZT_Equipment_InputHandlerAdapter::OffHandUsable(bool bInTraversal) const
{
    ZT_ActiveType const* pxOffHand = m_rxEquipment.OffHandType();
    if (!pxOffHand)
        return false;
    bool const bReloading = m_rxEquipment.IsCurrentReloading(true);
    bool const bBusy = bInTraversal || m_rxEquipment.OnHandState() == ZT_ITEMSTATE_EQUIP ||
                       m_rxEquipment.IsCurrentBeingThrown(false, false, true, false) || bReloading;
    if (!bBusy)
        return true;
    bool const bFlag = (pxOffHand->GetHandFlags() & ZT_Equipment_InputLocal::kuHandUseWhileReloading) != 0;
    return bFlag ? !bReloading : bReloading;
}

void ZT_Equipment_InputHandlerAdapter::Cancel()
{
    // m_bUseHeld is left as it is on purpose of the next calls: while the off-hand type stays the
    // same, a button still down after the cancellation starts no new use until it has been
    // released.
    m_fCooldown = kfCancelCooldown;
    m_bUseCancelled = true;
    m_rxEquipment.RequestEquipmentUseCancellation();
    m_rxEquipment.RequestWeaponIdle();
}

void ZT_Equipment_InputHandlerAdapter::ProcessItemSwapAndUse(bool bInTraversal)
{
    ZT_Equipment_InputNeighbours const& rxN = ZT_Equipment_InputNeighbours::Get();
    // OffHandUsable is false without an off-hand type, which is why pxOffHand is used below with
    // no null test.
    if (rxN.LayersLockProperties(m_uOwner) || !OffHandUsable(bInTraversal))
        return;
    ZT_ActiveType const* pxOffHand = m_rxEquipment.OffHandType();
    unsigned int const uCategory = m_rxEquipment.OffHandCategory();
    bool const bLauncher = uCategory == ZT_ITEMCATEGORY_PROJECTILE_LAUNCHER &&
                           (pxOffHand->GetHandFlags() & ZT_Equipment_InputLocal::kuHandOffHand) != 0;
    // Placeable items, and launchers with the kuHandOffHand flag, need the actor to rise from
    // prone; if it cannot, the use is refused before any button is read.
    if (rxN.IsProne(m_uOwner) && (pxOffHand->HasComponent(ZT_ITEMCOMPONENT_PLACEABLE) || bLauncher) &&
        !rxN.CanGetUpFromProne(m_uOwner))
    {
        rxN.ShowCannotChangeStance(m_uOwner);
        return;
    }
    bool const bRock = m_rxEquipment.CurrentCategory() == ZT_ITEMCATEGORY_ROCK && m_rxEquipment.IsOffHandUsageMode(1);
    // While a switch is on, the step ends before m_bUseCancelled is cleared. A use cancelled by
    // ProcessAim therefore keeps reloading held back until both switches are off.
    if (m_xAim.m_bState || m_xScope.m_bState || rxN.RadialMenuBlocksInput(m_uOwner) || BinocularsInHand() ||
        (rxN.IsTouchDevice() && bRock))
        return;
    bool const bTapped = Pressed(kUseTap) || Pressed(kUseTapAlt);
    // On touch a throw, a tripmine or a flare gun stays ready with no finger down, and the fire
    // button ends the hold.
    bool const bTouchHold = rxN.IsTouchDevice() &&
                            (m_rxEquipment.IsCurrentHeldForThrow() || m_rxEquipment.IsPlantingTripmine() ||
                             m_rxEquipment.IsHoldingFlareGun());
    // True while the fire button is up, and it feeds bHeld. Traced: fire up gives bHeld true and
    // the use goes on; fire pressed, with no hold button down, gives bHeld false, and the
    // m_bUseHeld branch below requests the release.
    bool const bTouchRelease = bTouchHold && !Pressed(kFireA) && uCategory != ZT_ITEMCATEGORY_LANDMINE &&
                               uCategory != ZT_ITEMCATEGORY_SMINE;
    bool const bHeld = Pressed(kUseHold) || Pressed(kUseHoldAlt) || bTouchRelease;
    // Kept unchanged during a touch hold, when the buttons it is read from may be up, so the
    // release passes on the flag as last read before it.
    if (!bTouchHold)
        m_bUseFlag = Pressed(kUseTapAlt) || Pressed(kUseHoldAlt);
    bool const bCancellable = m_rxEquipment.IsHoldingTripmine() || m_rxEquipment.IsCurrentHeldForThrow() ||
                              m_rxEquipment.IsCurrentBeingThrown(true, false, false, true);
    // During a touch hold a tap has no use to start, so it serves as the cancel button.
    bool bCancel = (Pressed(kCancelUse) || (bTouchRelease && bTapped)) && bCancellable;
    unsigned int const uType = m_rxEquipment.OffHandEffectiveTypeID();
    if (uType != m_uLastOffHandType)
    {
        // After a change of item, a button still down must wait until the new item reaches
        // ZT_ITEMSTATE_HOLD. m_uLastOffHandType is not updated yet, so this test repeats in the
        // next call and the old press cannot act on the new item early.
        if ((bHeld || bTapped || bCancel) && m_rxEquipment.OffHandState() != ZT_ITEMSTATE_HOLD)
            return;
        m_bUseHeld = false;
        m_bUseCancelled = false;
        m_uLastOffHandType = uType;
    }
    else
        m_bUseCancelled = false;
    if (bHeld)
    {
        // Relies on the mine categories being consecutive values from ZT_ITEMCATEGORY_LANDMINE to
        // ZT_ITEMCATEGORY_SMINE.
        bool const bMine = uCategory >= ZT_ITEMCATEGORY_LANDMINE && uCategory <= ZT_ITEMCATEGORY_SMINE;
        // One request per hold. In a protected zone a mine leaves m_bUseHeld false, so a button
        // kept down starts the use once the actor is outside.
        if (!m_bUseHeld && !(rxN.IsInProtectedZone(m_uOwner) && bMine))
        {
            m_bUseHeld = true;
            m_rxEquipment.RequestEquipmentUseHeld(m_bUseFlag);
        }
    }
    else if (m_bUseHeld)
    {
        // Cleared even if the item has been stowed meanwhile; in that case no release is
        // requested, and the next press starts afresh.
        m_bUseHeld = false;
        if (m_rxEquipment.OffHandState() != ZT_ITEMSTATE_STOWED)
            m_rxEquipment.RequestEquipmentUseReleased(m_bUseFlag);
    }
    else if (bTapped)
        m_rxEquipment.RequestEquipmentUseTapped(m_bUseFlag);
    else if (m_rxEquipment.IsCurrentHeldForThrow() || m_rxEquipment.IsHoldingTripmine())
        bCancel = true;
    // bCancel is also set when an item is still held for a throw, or a tripmine is held, although
    // no button is down and no hold is recorded: nothing would ever release it. Without a
    // cancellation, a shown reload prompt renews the cooldown in each call that gets this far, so
    // reloading stays held back for kfPromptCooldown after the prompt goes.
    if (bCancel)
        Cancel();
    else if (rxN.ReloadPromptShown())
        m_fCooldown = kfPromptCooldown;
}

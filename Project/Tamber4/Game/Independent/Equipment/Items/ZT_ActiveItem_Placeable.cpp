/*
 * Puts an item in hand down in the world, either in one step or, for a wired trap, in successive
 * steps joined by a wire. The item's state dispatch drives it: leaving equip refreshes the ghost
 * and the wire's validity, and place fixes the anchor, after which a master builds and queues a
 * placement while other copies drain the incoming ones. The wired steps share the anchor,
 * m_bPlaceExited (a place state has been left) and m_bPlaced (the current place state has acted).
 * Entering stowed resets the anchor and the wire for the next run.
 */
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Placeable.h"

#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstanceFactory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_PartNeighbours.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"

namespace ZT_ActiveItem_Placeable_Local
{
// Counts placements a master has processed, over all items; those taken in by ExecutePlaceSlave
// are not added.
unsigned int s_uPlaced = 0;

// The engine's y axis points down.
Tolva_Vector_3 const kxDown(0.0f, 1.0f, 0.0f);

// Up is negative y, so raising a point at y 2.0 by 0.5 gives y 1.5.
static Tolva_Vector_3 Raised(Tolva_Vector_3 const& xPoint, float fBy) { return Tolva_Vector_3(xPoint.x, xPoint.y - fBy, xPoint.z); }
} // namespace ZT_ActiveItem_Placeable_Local

unsigned int ZT_ActiveItem_Placeable::GetNumPlaced() { return ZT_ActiveItem_Placeable_Local::s_uPlaced; }

bool ZT_ActiveItem_Placeable::Initialise(ZT_ActiveType const& rxRoot) { return Initialise(rxRoot.GetPlaceable()); }

// The percept is cached for the part's life, but the type is only checked: GetPlaceableType looks
// it up again on each call, so it follows the item's current active type.
bool ZT_ActiveItem_Placeable::Initialise(ZT_ActiveType_Placeable const* pxType)
{
    m_pxPercept = m_rxItem.GetPercept();
    return pxType && m_pxPercept;
}

ZT_ActiveType const* ZT_ActiveItem_Placeable::GetRootType() const { return m_rxItem.CurrentActiveType(); }

ZT_ActiveType_Placeable const* ZT_ActiveItem_Placeable::GetPlaceableType() const
{
    ZT_ActiveType const* pxRoot = GetRootType();
    return pxRoot ? pxRoot->GetPlaceable() : nullptr;
}

bool ZT_ActiveItem_Placeable::IsWiredTrap() const
{
    ZT_ActiveType_Placeable const* pxType = GetPlaceableType();
    return pxType && pxType->m_bWiredTrap;
}

bool ZT_ActiveItem_Placeable::HasAnchor() const
{
    // The exact zero vector stands for "no anchor"; ResetTripminePlacement writes it to end a run.
    return !(m_xAnchorPosition == Tolva_Vector_3(0.0f, 0.0f, 0.0f));
}

// Every input but a tap counts as placing mode, a released one included.
bool ZT_ActiveItem_Placeable::IsPlacingMode() const { return m_rxItem.GetUsageInput() != ZT_USAGEINPUT_TAPPED; }

bool ZT_ActiveItem_Placeable::HasQuantity() const
{
    ZT_ItemType const* pxType = m_rxItem.GetItemType();
    return (pxType && pxType->IsInfiniteQuantity()) || m_rxItem.GetQuantity() > 0;
}

bool ZT_ActiveItem_Placeable::IsPlacingChainedTripmine() const
{
    ZT_ItemType const* pxType = m_rxItem.GetItemType();
    // One more than HasQuantity asks for: with a finite quantity of 1 there is no further mine to
    // chain to, with 2 there is.
    bool const bMore = (pxType && pxType->IsInfiniteQuantity()) || m_rxItem.GetQuantity() > 1;
    return IsWiredTrap() && IsPlacingMode() && !m_bCancelled && bMore;
}

int ZT_ActiveItem_Placeable::ForcedStance() const
{
    int const iState = m_rxItem.GetState();
    bool const bPlacing = iState == ZT_ITEMSTATE_EQUIP || iState == ZT_ITEMSTATE_HOLD || iState == ZT_ITEMSTATE_PLACE;
    return IsWiredTrap() && bPlacing ? kiStanceCrouch : kiStanceNone;
}

bool ZT_ActiveItem_Placeable::ShouldHandleInput(unsigned int uInput) const
{
    // A tap is turned away only for a wired trap with no anchor: it can finish a wire but not
    // begin one.
    return uInput != ZT_USAGEINPUT_TAPPED || !IsWiredTrap() || HasAnchor();
}

void ZT_ActiveItem_Placeable::GetPlacementPosAndOri(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const
{
    rxPosition = m_xAnchorPosition;
    rxOrientation = m_xAnchorOrientation;
}

void ZT_ActiveItem_Placeable::GetWireEndPosAndOri(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const
{
    rxPosition = m_xWireEndPosition;
    rxOrientation = m_xWireEndOrientation;
}

Tolva_Vector_3 ZT_ActiveItem_Placeable::TurnedOffset(Tolva_Matrix_3x3 const& rxOwner) const
{
    ZT_ActiveType_Placeable const* pxType = GetPlaceableType();
    if (!pxType)
        return Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    // The type's offset is given in the owner's axes, so it has to be turned before it is added to
    // a world position.
    return rxOwner.Transform(Tolva_Vector_3(pxType->m_afOffset[0], pxType->m_afOffset[1], pxType->m_afOffset[2]));
}

// ---------------------------------------------------------------------------
// The item's state dispatch

void ZT_ActiveItem_Placeable::EnterState(int iState)
{
    switch (iState)
    {
    case ZT_ITEMSTATE_STOWED: EnterStateStowed(); break;
    case ZT_ITEMSTATE_EQUIP: EnterStateEquip(); break;
    case ZT_ITEMSTATE_HOLD: EnterStateHold(); break;
    case ZT_ITEMSTATE_PLACE: EnterStatePlace(); break;
    default: break;
    }
}

void ZT_ActiveItem_Placeable::ExitState(int iState)
{
    if (iState == ZT_ITEMSTATE_EQUIP)
        ExitStateEquip();
    else if (iState == ZT_ITEMSTATE_PLACE)
        ExitStatePlace();
}

void ZT_ActiveItem_Placeable::ExecuteState(int iState)
{
    switch (iState)
    {
    case ZT_ITEMSTATE_EQUIP: ExecuteStateEquip(); break;
    case ZT_ITEMSTATE_HOLD: ExecuteStateHold(); break;
    case ZT_ITEMSTATE_PLACE: ExecuteStatePlace(); break;
    default: break;
    }
}

int ZT_ActiveItem_Placeable::GetNextState(int iState, int iRequested, int& riExit) const
{
    switch (iState)
    {
    case ZT_ITEMSTATE_EQUIP: return NextStateFromEquip(riExit);
    case ZT_ITEMSTATE_HOLD: return NextStateFromHold(riExit);
    case ZT_ITEMSTATE_PLACE: return NextStateFromPlace(riExit);
    default: return ZT_ActiveItem_Part::GetNextState(iState, iRequested, riExit);
    }
}

// ---------------------------------------------------------------------------
// Next-state rules (master)

int ZT_ActiveItem_Placeable::NextStateFromEquip(int& riExit) const
{
    riExit = ZT_ActiveItem::ZT_ITEMEXIT_IMMEDIATE;
    int const iRequested = m_rxItem.GetRequestedState();
    // A wired trap is refused when its wire is invalid, or when stowing is requested while an
    // anchor is down. Everything else gets its request as it stands, and that also clears an
    // earlier cancel.
    if (!IsWiredTrap() || (m_bWireValid && (iRequested != ZT_ITEMSTATE_STOWED || !HasAnchor())))
    {
        m_bCancelled = false;
        return iRequested;
    }
    if (m_pxPercept)
        m_pxPercept->StowAttachment(false);
    m_rxItem.ForceRequestState(ZT_ITEMSTATE_HOLD);
    // The cancel lets NextStateFromHold stow even on a released input, and keeps the place code
    // from setting up another part.
    m_bCancelled = true;
    return ZT_ITEMSTATE_HOLD;
}

int ZT_ActiveItem_Placeable::NextStateFromHold(int& riExit) const
{
    riExit = ZT_ActiveItem::ZT_ITEMEXIT_IMMEDIATE;
    int const iRequested = m_rxItem.GetRequestedState();
    if (iRequested == ZT_ITEMSTATE_STOWED)
        return m_rxItem.GetUsageInput() == ZT_USAGEINPUT_RELEASED && !m_bCancelled ? int(ZT_ITEMSTATE_HOLD) : int(ZT_ITEMSTATE_STOWED);
    if (IsWiredTrap() && !m_bWireValid)
    {
        m_rxItem.ForceRequestState(ZT_ITEMSTATE_HOLD);
        return ZT_ITEMSTATE_HOLD;
    }
    // A tap on a wired trap skips equip, and with it the indication, and goes straight to place
    // with the spike attached.
    if (IsWiredTrap() && iRequested == ZT_ITEMSTATE_EQUIP && !IsPlacingMode())
    {
        if (m_pxPercept)
            m_pxPercept->RequestTripmineSpikeAttachment();
        m_rxItem.ForceRequestState(ZT_ITEMSTATE_PLACE);
        return ZT_ITEMSTATE_PLACE;
    }
    return iRequested;
}

int ZT_ActiveItem_Placeable::NextStateFromPlace(int& riExit) const
{
    int iNext;
    // A wired step counts as done only with an anchor as well. Once done, the state waits for the
    // animation, then goes to hold if the input is not a tap and quantity remains, otherwise to
    // stowed. Until then only a stow request leads out of place.
    bool const bStepDone = m_bPlaced && (!IsWiredTrap() || HasAnchor());
    if (bStepDone)
    {
        riExit = ZT_ActiveItem::ZT_ITEMEXIT_ANIMATION;
        iNext = IsPlacingMode() && HasQuantity() ? ZT_ITEMSTATE_HOLD : ZT_ITEMSTATE_STOWED;
    }
    else
    {
        riExit = ZT_ActiveItem::ZT_ITEMEXIT_IMMEDIATE;
        iNext = m_rxItem.GetRequestedState() != ZT_ITEMSTATE_STOWED ? ZT_ITEMSTATE_PLACE : ZT_ITEMSTATE_STOWED;
    }
    m_rxItem.ForceRequestState(iNext);
    return iNext;
}

// ---------------------------------------------------------------------------
// States

void ZT_ActiveItem_Placeable::EnterStateEquip()
{
    bool const bWired = IsWiredTrap();
    if (IsPlacingMode())
    {
        if (bWired && m_pxPercept)
        {
            ZT_ItemType const* pxType = m_rxItem.GetItemType();
            bool const bTwoLeft = (pxType && pxType->IsInfiniteQuantity()) || m_rxItem.GetQuantity() >= 2;
            // The spike is attached only when an anchor is down and a single item is left:
            // quantity 1 with an anchor gives the spike, quantity 2 or no anchor gives the mine.
            if (bTwoLeft || !HasAnchor())
                m_pxPercept->RequestTripmineAttachment();
            else
                m_pxPercept->RequestTripmineSpikeAttachment();
        }
    }
    else if (!bWired || !HasAnchor())
        m_rxItem.RequestState(ZT_ITEMSTATE_STOWED, 0.0f);
    // The item data names no indicator values: the indication runs with none.
    ZT_ItemType const* pxType = m_rxItem.GetItemType();
    if (m_pxPercept && pxType)
        m_pxPercept->StartIndicatingAction(static_cast<unsigned int>(pxType->GetCategory()), 0.0f, 0.0f);
}

void ZT_ActiveItem_Placeable::ExecuteStateEquip()
{
    // The indication started on entry acts as the timer of this state: when it finishes, place is
    // forced.
    if (m_pxPercept && m_pxPercept->HasActionIndicationFinished())
        m_rxItem.ForceRequestState(ZT_ITEMSTATE_PLACE);
}

void ZT_ActiveItem_Placeable::ExitStateEquip()
{
    if (!m_rxItem.IsServer())
        UpdateTripmine();
}

void ZT_ActiveItem_Placeable::EnterStateHold()
{
    if (m_pxPercept)
        m_pxPercept->EndIndicatingCurrentAction();
    if (!IsWiredTrap())
        return;
    // For a wired trap, hold is a pause between steps. Reached after a place state it stays;
    // reached before one in this run it cancels and stows.
    if (m_bPlaceExited)
        m_rxItem.ForceRequestState(ZT_ITEMSTATE_HOLD);
    else
    {
        m_bCancelled = true;
        m_rxItem.ForceRequestState(ZT_ITEMSTATE_STOWED);
    }
}

void ZT_ActiveItem_Placeable::EnterStatePlace()
{
    m_rxItem.RequestArcState(ZT_ActiveItem::ZT_ARCSTATE_NONE);
    ZT_ActiveType_Placeable const* pxType = GetPlaceableType();
    if (!IsWiredTrap() && m_pxPercept)
        m_pxPercept->DestroyGhostTrap(pxType && pxType->m_bSwitch);
    m_bPlaceEvent = false;
    m_bPlaced = false; // each place state is one step
    ZT_ActiveItem_Holder const* pxHolder = m_rxItem.GetHolder();
    // The baseline for HandleAnimFlags, which looks for a rise to 1 from here. Without a holder it
    // is 1, so no rise is ever seen.
    m_fLayerProgress = pxHolder ? pxHolder->GetMinLayerProgress() : 1.0f;
}

void ZT_ActiveItem_Placeable::HandleAnimFlags(uint64_t uFlags)
{
    if (m_rxItem.GetState() != ZT_ITEMSTATE_PLACE)
        return;
    // The hands' layer progress is the placement moment on the frame it
    // reaches 1 within this place state, not on every frame it stays there:
    // hands whose progress never moves off 1 (an owner without item layers)
    // place at the flag or as the state is left.
    ZT_ActiveItem_Holder const* pxHolder = m_rxItem.GetHolder();
    float const fProgress = pxHolder ? pxHolder->GetMinLayerProgress() : 1.0f;
    // Progress going from 0.8 to 1.0 counts as reached; 1.0 followed by 1.0 does not.
    bool const bReached = pxHolder && fProgress >= 1.0f && m_fLayerProgress < 1.0f;
    // Stored ahead of the early return so that the next call compares with this one and not with
    // the state's entry.
    m_fLayerProgress = fProgress;
    // Each place state is one step: once it has placed, a later moment in
    // the same state (the flag after the progress, or the other way round)
    // would place the item a second time.
    if (m_bPlaced || (!(uFlags & kuPlaceFlag) && !bReached))
        return;
    // Overwrites a pending stow request, which NextStateFromPlace would otherwise grant before the
    // step has been carried out.
    m_rxItem.ForceRequestState(ZT_ITEMSTATE_PLACE);
    m_bPlaceEvent = true;
    CalculatePlacementPosAndOri();
    if (IsWiredTrap() && m_pxPercept)
    {
        // The marker's location is kept as the ghost's because SetupNextTripminePart lays the
        // first mine's ghost there.
        m_pxPercept->GetCurrentMarkerLocation(m_xGhostPosition, m_xGhostOrientation);
        m_pxPercept->StopPlacementValidityPFX();
    }
}

void ZT_ActiveItem_Placeable::ExecuteStatePlace()
{
    if (!HasQuantity())
        return;
    if (!m_rxItem.IsMaster())
    {
        ExecutePlaceSlave();
        return;
    }
    if (!IsWiredTrap())
    {
        if (m_bPlaceEvent)
            ExecutePlaceMaster();
        return;
    }
    // Set once a place state has been left, this separates the first wired step from later ones.
    // The first only marks itself placed; each later one sends an instance, so three completed
    // steps send two.
    if (m_bPlaceExited)
    {
        if (!m_bWireValid)
            return;
        if (m_pxPercept)
            m_pxPercept->GetCurrentWireStartPosition(m_xWireEndPosition, m_xWireEndOrientation);
        if (m_bPlaceEvent)
            ExecutePlaceMaster();
        return;
    }
    if (!m_bPlaceEvent || !m_bWireValid)
        return;
    // The mine of the first step: nothing is sent until its spike is placed.
    m_bPlaced = true;
    if (!m_bCancelled)
    {
        if (m_pxPercept)
            m_pxPercept->RequestTripmineSpikeAttachment();
        SetupNextTripminePart();
    }
}

void ZT_ActiveItem_Placeable::ExitStatePlace()
{
    // The state is being left before the placement moment came, so one last attempt is made here
    // with the event raised by hand. It can still come to nothing, for instance with no quantity
    // left or an invalid wire.
    if (!m_bPlaced)
    {
        m_bPlaceEvent = true;
        CalculatePlacementPosAndOri();
        ExecuteStatePlace();
    }
    m_bPlaceEvent = false;
    if (IsWiredTrap())
    {
        // Another step follows while there is no anchor, or while the input is not a tap and
        // quantity remains. Otherwise the forced stow ends the run.
        if (!HasAnchor() || (IsPlacingMode() && HasQuantity()))
            m_rxItem.RequestState(ZT_ITEMSTATE_HOLD, 0.0f);
        else
            m_rxItem.ForceRequestState(ZT_ITEMSTATE_STOWED);
    }
    // Must come after the last attempt above: set any earlier, a first wired step would run as a
    // later one and send an instance.
    m_bPlaceExited = true;
}

void ZT_ActiveItem_Placeable::EnterStateStowed()
{
    if (m_rxItem.IsServer())
        FinishTripminePlacement();
    ResetTripminePlacement();
    if (m_pxPercept)
        m_pxPercept->EndIndicatingCurrentAction();
}

void ZT_ActiveItem_Placeable::ResetTripminePlacement()
{
    // m_bCancelled is not part of this reset; NextStateFromEquip clears it when it grants a
    // request.
    m_bPlaceExited = false;
    m_bWireValid = true;
    m_bChainPending = false;
    m_xAnchorPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    m_xWireEndPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    if (m_pxPercept)
        m_pxPercept->DestroyGhostTripmine();
}

void ZT_ActiveItem_Placeable::FinishTripminePlacement()
{
    ZT_ActiveItem_Holder const* pxHolder = m_rxItem.GetHolder();
    if (!m_rxItem.IsServer() || !pxHolder || !IsWiredTrap() || !m_bChainPending)
        return;
    // The last entity created for the holder is taken as the end of the chain. kuNoOwner here
    // means that there is none.
    unsigned int const uTrap = pxHolder->GetLastCreatedEntityGuid();
    if (uTrap != ZT_ItemInstance::kuNoOwner)
        ZT_ActiveItem_PartNeighbours::Get().SetTrapNotChained(uTrap);
}

// ---------------------------------------------------------------------------
// Positions and the wire

void ZT_ActiveItem_Placeable::CalculatePlacementPosAndOri()
{
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    // The percept's marker comes first, then the owner's location with the type's offset. With
    // neither, the previous anchor stays and is still passed on to the current trap.
    if (m_pxPercept && m_pxPercept->GetCurrentMarkerLocation(xPosition, xOrientation))
    {
        // The shift runs along the marker's own y axis, not the world's, so it follows a tilted
        // surface.
        m_xAnchorPosition = xPosition - xOrientation.GetColumn(1) * kfMarkerDrop;
        m_xAnchorOrientation = xOrientation;
    }
    else if (ZT_ActiveItem_Holder const* pxHolder = m_rxItem.GetHolder(); pxHolder && pxHolder->GetOwnerLocation(xPosition, xOrientation))
    {
        m_xAnchorPosition = xPosition + TurnedOffset(xOrientation);
        m_xAnchorOrientation = xOrientation;
    }
    if (m_pxPercept)
        m_pxPercept->UpdateCurrentTrap(m_xAnchorPosition, m_xAnchorOrientation);
}

void ZT_ActiveItem_Placeable::CalculateGhostPosAndOri()
{
    using namespace ZT_ActiveItem_Placeable_Local;
    Tolva_Vector_3 xOwner;
    Tolva_Matrix_3x3 xOwnerOrientation;
    ZT_ActiveItem_Holder const* pxHolder = m_rxItem.GetHolder();
    if (!pxHolder || !pxHolder->GetOwnerLocation(xOwner, xOwnerOrientation))
        return;
    // The probe starts above the owner so that ground level with the owner's position still lies
    // ahead of the ray. With a rise of 1, for example, an owner at y 10 starts it at y 9, and a
    // hit 1.2 further down puts the ghost at y 10.2. Without a hit the ghost stays at the raised
    // point.
    m_xGhostPosition = Raised(xOwner, kfGhostRise);
    m_xGhostOrientation = xOwnerOrientation;
    float fDistance = 0.0f;
    Tolva_Vector_3 xNormal;
    if (ZT_ActiveItem_PartNeighbours::Get().ProbeEnvAndContainers(m_xGhostPosition, kxDown, kfGhostProbe,
                                                                  m_rxItem.GetInventory().GetOwnerGuid(), fDistance, xNormal))
    {
        m_xGhostPosition = m_xGhostPosition + kxDown * fDistance;
        Tolva_Maths::OrientationFromNormal(m_xGhostOrientation, xNormal, m_xGhostOrientation.GetColumn(2));
    }
    // The offset is turned by the owner's orientation, not by the ghost's, which may have been
    // tilted to the surface.
    m_xGhostPosition = m_xGhostPosition + TurnedOffset(xOwnerOrientation);
}

bool ZT_ActiveItem_Placeable::ValidWireLength()
{
    // The stored length is also the ray length in WireIntersectingObjects and the cancel distance
    // in UpdateTripmine, so this must run before both. A wire of exactly the type's maximum is
    // valid.
    m_fWireLength = (m_xGhostPosition - m_xAnchorPosition).Magnitude();
    ZT_ActiveType_Placeable const* pxType = GetPlaceableType();
    return pxType && m_fWireLength <= pxType->m_fMaxWireLength;
}

bool ZT_ActiveItem_Placeable::WireIntersectingObjects() const
{
    using namespace ZT_ActiveItem_Placeable_Local;
    // Both ends rise by the same amount, so the length measured between the unraised points still
    // fits the ray.
    Tolva_Vector_3 const xFrom = Raised(m_xAnchorPosition, kfWireRise);
    Tolva_Vector_3 const xTo = Raised(m_xGhostPosition, kfWireRise);
    Tolva_Vector_3 const xDirection = (xTo - xFrom).GetNormalised();
    if (!(m_fWireLength > 0.0f))
        return false; // no length: nothing lies between the ends
    return ZT_ActiveItem_PartNeighbours::Get().RayHitsAnything(xFrom, xDirection, m_fWireLength, m_rxItem.GetInventory().GetOwnerGuid());
}

void ZT_ActiveItem_Placeable::UpdateTripmine()
{
    if (!IsWiredTrap() || !m_pxPercept)
        return;
    CalculateGhostPosAndOri();
    if (!HasAnchor())
        m_bWireValid = true;
    else if (ValidWireLength())
        m_bWireValid = !WireIntersectingObjects();
    else
        m_bWireValid = false;
    // Without an anchor the wire is valid, so this test never acts on a length left from an
    // earlier run. An invalid wire up to kfCancelLength is only shown as such; beyond it the run
    // is given up.
    if (!m_bWireValid && m_fWireLength > kfCancelLength)
    {
        m_rxItem.ForceRequestState(ZT_ITEMSTATE_STOWED);
        m_bCancelled = true;
    }
    m_pxPercept->SetPlacementValid(m_bWireValid);
    m_pxPercept->UpdateCurrentTrap(m_xGhostPosition, m_xGhostOrientation);
}

void ZT_ActiveItem_Placeable::SetupNextTripminePart()
{
    ZT_ActiveType_Placeable const* pxType = GetPlaceableType();
    // A type with m_uUnsignedA at 0 gets no ghost for a next part.
    if (!pxType || pxType->m_uUnsignedA == 0 || !m_pxPercept)
        return;
    if (IsWiredTrap() && !m_bPlaceExited)
    {
        // The first step's mine went down without a ghost of its own: it gets
        // one where it was laid, so that the next part's wire starts there.
        m_pxPercept->CreateGhostTripmine();
        m_pxPercept->UpdateCurrentTrap(m_xGhostPosition, m_xGhostOrientation);
    }
    // From here the ghost fields describe the next part; the first mine's location in them has
    // been used above and is overwritten.
    CalculateGhostPosAndOri();
    if (IsWiredTrap())
    {
        // Taken before the next ghost is created, while the current trap is still the one just
        // laid.
        m_pxPercept->GetCurrentWireStartPosition(m_xWireEndPosition, m_xWireEndOrientation);
        m_pxPercept->CreatePlacementValidityPFX();
        m_pxPercept->CreateGhostTripmine();
    }
    else
        m_pxPercept->CreateGhostTrap();
    m_pxPercept->UpdateCurrentTrap(m_xGhostPosition, m_xGhostOrientation);
}

// ---------------------------------------------------------------------------
// Instances

void ZT_ActiveItem_Placeable::ExecutePlaceMaster()
{
    ZT_ItemInstance_Placement* pxPlacement = ZT_ItemInstance_Placement::Create();
    if (!pxPlacement)
        return; // the placement stays pending: the next frame tries again
    pxPlacement->ReadFromActiveItem(m_rxItem, true);
    ZT_ItemInstance_Placement::Data& rxData = pxPlacement->m_xData;
    rxData.m_xPosition = m_xAnchorPosition;
    rxData.m_xOrientation = Tolva_Quat(m_xAnchorOrientation);
    rxData.m_xWireEndPosition = m_xWireEndPosition;
    rxData.m_xWireEndOrientation = Tolva_Quat(m_xWireEndOrientation);
    rxData.m_ucChainedTripwire = IsPlacingChainedTripmine() ? 1 : 0;
    // On failure m_bPlaceEvent stays set, as it does when Create fails, so ExecuteStatePlace tries
    // again on its next run in this state.
    if (!pxPlacement->Process())
    {
        ZT_ItemInstanceFactory::DestroyInstance(pxPlacement);
        return;
    }
    ++ZT_ActiveItem_Placeable_Local::s_uPlaced;
    ZT_ActiveItem_Holder* pxHolder = m_rxItem.GetHolder();
    if (pxHolder)
        pxHolder->CallActionCompletionCallbacks(pxPlacement);
    if (!pxHolder || !pxHolder->QueueOutgoingInstance(pxPlacement))
        ZT_ItemInstanceFactory::DestroyInstance(pxPlacement);
    if (!m_bCancelled && IsPlacingMode() && HasQuantity())
    {
        if (IsWiredTrap() && m_pxPercept)
            m_pxPercept->RequestTripmineSpikeAttachment();
        SetupNextTripminePart();
    }
    m_bPlaceEvent = false;
    m_bPlaced = true;
}

void ZT_ActiveItem_Placeable::ExecutePlaceSlave()
{
    ZT_ActiveItem_Holder* pxHolder = m_rxItem.GetHolder();
    auto const Ours = [&]() -> bool
    {
        // Only peeks, so an instance of another item type stays at the front of the queue and ends
        // the loop.
        ZT_ItemInstance const* pxFront = pxHolder ? pxHolder->PeekIncomingInstance() : nullptr;
        return pxFront && pxFront->GetMessage().m_uItemHash == m_rxItem.GetTypeID();
    };
    while (Ours())
    {
        ZT_ItemInstance* pxInstance = pxHolder->TakeIncomingInstance();
        if (!pxInstance)
            break;
        bool bKeep = false;
        if (pxInstance->Process())
        {
            pxHolder->CallActionCompletionCallbacks(pxInstance);
            // Only a server passes a processed instance on; elsewhere each one taken is destroyed
            // after its callbacks.
            bKeep = m_rxItem.IsServer() && pxHolder->QueueOutgoingInstance(pxInstance);
        }
        if (!bKeep)
            ZT_ItemInstanceFactory::DestroyInstance(pxInstance);
    }
    m_bPlaceEvent = false;
    // Set even if the queue was empty, so ExitStatePlace makes no further attempt for this state.
    m_bPlaced = true;
    // Tells FinishTripminePlacement, when the item is stowed on the server, that there is a chain
    // to end.
    m_bChainPending = true;
}

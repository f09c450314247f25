// The placement instance's processing: on the server the trap is placed, on
// a master client the use is reported.
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_LOS.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ServerEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_Trap_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance_Placement_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance_Use_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>

namespace ZT_ItemInstance_Placement_Local
{
namespace
{
// The server checks a placement's data, settles its ends on the ground, creates the trap and uses
// up the item; a master client only reports the use. DoProcess runs these steps in that order, so
// refused data changes nothing. Ground, owner position and traps are reached through
// s_pxNeighbours. The item's holder carries the last created guid from one placement to the next,
// which is how chained tripwires find their partner.
ZT_ItemInstance_Placement_Neighbours const s_xDefault;
ZT_ItemInstance_Placement_Neighbours const* s_pxNeighbours = &s_xDefault;

// Stands for "no entity" in the holder's last guid and in the message's partner guid. CreateTrap
// reports failure with 0 instead.
constexpr unsigned int kuNoGuid = 999;
constexpr unsigned int kuProbeFlags = 0x8000;
// Counted from the raised start in AdjustPlacement: with a start 1 above the point, ground down to
// 9 below it is found.
constexpr float kfProbeLength = 10.0f;
// Closer than 0.001 (squared) is one point.
constexpr float kfSamePointSqd = 1e-6f;
// How far from its owner's server place a trap may be set: the placing
// reaches about a metre ahead, the rest is the owner's walk while the
// instance travels; a wire end may lie a wire's length further.
constexpr float kfPlacementReach = 5.0f;

bool IsFinite(Tolva_Vector_3 const& rx) { return std::isfinite(rx.x) && std::isfinite(rx.y) && std::isfinite(rx.z); }
bool IsFinite(Tolva_Quat const& rx)
{
    return std::isfinite(rx.x) && std::isfinite(rx.y) && std::isfinite(rx.z) && std::isfinite(rx.w);
}

// A client's placement names both ends' places and turns: a value that is
// not finite would put the trap nowhere and the clients' copies with it.
bool IsDataSound(ZT_ItemInstance_Placement::Data const& rxData)
{
    // The wire end is checked even for a trap without a wire, since it is copied into the message
    // all the same.
    return IsFinite(rxData.m_xPosition) && IsFinite(rxData.m_xOrientation) && IsFinite(rxData.m_xWireEndPosition) &&
           IsFinite(rxData.m_xWireEndOrientation);
}

// Both ends within reach of the owner (a wire end only when there is one);
// without an owner on this machine there is nothing to measure from.
bool IsWithinReach(unsigned int uOwnerGuid, ZT_ItemInstance_Placement::Data const& rxData, float fWireLength)
{
    Tolva_Vector_3 xOwner;
    if (!s_pxNeighbours->OwnerPosition(uOwnerGuid, xOwner))
        return true;
    // A wire of 3 gives a reach of 8, compared as 64 with the squared distances. A negative length
    // counts as 0 and cannot shrink the reach.
    float const fReach = kfPlacementReach + std::max(fWireLength, 0.0f);
    if ((rxData.m_xPosition - xOwner).MagnitudeSqd() > fReach * fReach)
        return false;
    // A wire end at exactly the origin means there is none.
    return rxData.m_xWireEndPosition.MagnitudeSqd() == 0.0f || (rxData.m_xWireEndPosition - xOwner).MagnitudeSqd() <= fReach * fReach;
}

// Compared exactly, without a tolerance: a turn that is merely close to identity counts as a real
// one.
bool IsIdentity(Tolva_Quat const& rxQuat)
{
    return rxQuat.x == 0.0f && rxQuat.y == 0.0f && rxQuat.z == 0.0f && rxQuat.w == 1.0f;
}
} // namespace
} // namespace ZT_ItemInstance_Placement_Local

// Keeps only the address; null goes back to the default.
void ZT_ItemInstance_Placement::SetNeighbours(ZT_ItemInstance_Placement_Neighbours const* pxNeighbours)
{
    using namespace ZT_ItemInstance_Placement_Local;
    s_pxNeighbours = pxNeighbours ? pxNeighbours : &s_xDefault;
}

// Both arguments change only when ground is hit. DoProcess ignores the result, so without ground
// an end stays where the client put it.
bool ZT_ItemInstance_Placement::AdjustPlacement(Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation) const
{
    using namespace ZT_ItemInstance_Placement_Local;
    // Starting above the point lets the downward probe meet ground that the point touches or has
    // sunk slightly into.
    Tolva_Vector_3 const xFrom = rxPosition + Tolva_Maths::UpVector3;
    float fDistance = 0.0f;
    Tolva_Vector_3 xNormal;
    if (!s_pxNeighbours->ProbeGround(GetOwnerGuid(), xFrom, Tolva_Maths::DownVector3, kfProbeLength, fDistance, xNormal))
        return false;
    // A point at height 2 is probed from 3; a hit after 1.5 puts it at 1.5.
    rxPosition = xFrom + Tolva_Maths::DownVector3 * fDistance;
    Tolva_Matrix_3x3 xOld;
    // Normalised because the turn comes from the instance's data, which is checked for finite
    // values but not for unit length.
    rxOrientation.GetNormalised().ToMatrix(xOld);
    Tolva_Matrix_3x3 xStanding;
    // The surface normal sets the tilt, and the old forward axis, column 2, is passed along to
    // keep the heading.
    Tolva_Maths::OrientationFromNormal(xStanding, xNormal, xOld.GetColumn(2));
    rxOrientation = Tolva_Quat(xStanding);
    return true;
}

// False means the placement was refused. A missing item, a client or a category outside the range
// returns true with nothing placed.
bool ZT_ItemInstance_Placement::DoProcess()
{
    using namespace ZT_ItemInstance_Placement_Local;
    ZT_ActiveItem* const pxItem = GetItem();
    ZT_ActiveType const* const pxType = GetActiveType();
    if (!pxItem || !pxType)
        return true;
    if (!pxItem->IsServer())
    {
        if (pxItem->IsMaster())
            s_pxNeighbours->ReportItemUsed(pxType->GetTypeID());
        return true;
    }
    unsigned int const uCategory = GetCategory();
    // Relies on the order of the category enum: both bounds and whatever lies between them are
    // placeable here.
    if (uCategory < ZT_ITEMCATEGORY_LANDMINE || uCategory > ZT_ITEMCATEGORY_DYNAMITE)
        return true;
    Data& rxData = m_xData;
    // Has to come before the distance tests: a NaN compares false with everything and would not be
    // caught by their "greater than".
    if (!IsDataSound(rxData))
    {
        Tolva_CommandConsole::Printf("Placement instance of %u refused: a place or turn that is not finite\n", GetOwnerGuid());
        return false;
    }
    ZT_ActiveType_Placeable const* const pxPlaceable = pxType->GetPlaceable();
    if (!IsWithinReach(GetOwnerGuid(), rxData, pxPlaceable ? pxPlaceable->m_fMaxWireLength : 0.0f))
    {
        Tolva_CommandConsole::Printf("Placement instance of %u refused: farther from its owner than a trap can be set\n", GetOwnerGuid());
        return false;
    }
    // A tripwire needs two separate ends and a position away from the origin. Ends 0.0005 apart
    // give 2.5e-7, below 1e-6, and are refused; 0.01 apart gives 1e-4 and passes.
    if (uCategory == ZT_ITEMCATEGORY_TRIPWIRE_MINE &&
        ((rxData.m_xPosition - rxData.m_xWireEndPosition).MagnitudeSqd() < kfSamePointSqd ||
         rxData.m_xPosition.MagnitudeSqd() < kfSamePointSqd))
        return false;
    // A wire end with an identity turn is kept as sent; only one with a turn of its own is settled
    // on a surface.
    if (!IsIdentity(rxData.m_xWireEndOrientation) && rxData.m_xWireEndPosition.MagnitudeSqd() > 0.0f)
        AdjustPlacement(rxData.m_xWireEndPosition, rxData.m_xWireEndOrientation);
    // Writes into m_xData through rxData, so the message below takes the settled place.
    AdjustPlacement(rxData.m_xPosition, rxData.m_xOrientation);
    ZT_Message_CreateTrap xTrap;
    xTrap.xPosition = rxData.m_xPosition;
    xTrap.xOrientation = rxData.m_xOrientation;
    // The message's item hash serves when the type has no ID.
    xTrap.uBlueprintHash = pxType->GetTypeID() ? pxType->GetTypeID() : GetMessage().m_uItemHash;
    xTrap.xWireEndPosition = rxData.m_xWireEndPosition;
    xTrap.xWireEndOrientation = rxData.m_xWireEndOrientation;
    xTrap.bChained = rxData.m_ucChainedTripwire != 0;
    ZT_ActiveItem_Holder* const pxHolder = pxItem->GetHolder();
    // Read before the new guid overwrites it below. If trap 40 was set last and still waits for
    // its next part, this trap names 40 as its partner.
    unsigned int const uLast = pxHolder ? pxHolder->GetLastCreatedEntityGuid() : kuNoGuid;
    xTrap.uChainedPartnerGuid = uLast != kuNoGuid && s_pxNeighbours->IsWaitingChainedTrap(uLast) ? uLast : kuNoGuid;
    unsigned int const uMade = s_pxNeighbours->CreateTrap(xTrap, GetOwnerGuid());
    // A failed creation leaves the previous guid, so a waiting trap can still be continued.
    if (uMade && pxHolder)
        pxHolder->SetLastCreatedEntityGuid(uMade);
    // Reached even when no trap was made; the refusals above return before it and keep the item.
    pxItem->UseUpItem();
    return true;
}

// ---------------------------------------------------------------------------
// The default neighbours

bool ZT_ItemInstance_Placement_Neighbours::ProbeGround(unsigned int uOwnerGuid, Tolva_Vector_3 const& rxFrom,
                                                       Tolva_Vector_3 const& rxDirection, float fLength, float& rfDistance,
                                                       Tolva_Vector_3& rxNormal) const
{
    Tolva_LOS_InputData xRay;
    xRay.Initialise(rxFrom, rxDirection, uOwnerGuid, fLength);
    // Assigned after Initialise, so these are the only flags the ray carries.
    xRay.uFlags = ZT_ItemInstance_Placement_Local::kuProbeFlags;
    Tolva_LOS_OutputData xHit;
    // Starts the hit distance at the full length, so only something nearer counts as a hit below.
    xHit.Reset(fLength);
    ZT_LOS::TestAgainstEnvAndContainers(&xRay, &xHit);
    if (!(xHit.fHitDistance < fLength))
        return false;
    rfDistance = xHit.fHitDistance;
    rxNormal = xHit.normal;
    return true;
}

bool ZT_ItemInstance_Placement_Neighbours::OwnerPosition(unsigned int uOwnerGuid, Tolva_Vector_3& rxAt) const
{
    ZT_ServerEntity_PhysicalObject const* const pxOwner = ZT_ServerEntity_PhysicalObject::Find(uOwnerGuid);
    if (!pxOwner)
        return false;
    rxAt = pxOwner->GetPosition();
    return true;
}

// A guid whose trap is gone gives false, and the new trap then starts without a partner.
bool ZT_ItemInstance_Placement_Neighbours::IsWaitingChainedTrap(unsigned int uGuid) const
{
    ZT_ServerEntity_Trap const* const pxTrap = ZT_ServerEntity_Trap::Find(uGuid);
    return pxTrap && pxTrap->HasWire() && pxTrap->IsChained();
}

unsigned int ZT_ItemInstance_Placement_Neighbours::CreateTrap(ZT_Message_CreateTrap const& rxMessage, unsigned int uOwnerGuid) const
{
    ZT_ServerEntity_Trap const* const pxTrap = ZT_ServerEntity_Trap::Create(&rxMessage, uOwnerGuid, false);
    return pxTrap ? pxTrap->GetGuid() : 0u;
}

void ZT_ItemInstance_Placement_Neighbours::ReportItemUsed(unsigned int uItemType) const { ZT_ReportItemUsed(uItemType); }

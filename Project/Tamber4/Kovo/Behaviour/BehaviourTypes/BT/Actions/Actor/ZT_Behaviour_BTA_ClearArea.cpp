/*
 * Runs a small state machine that takes a soldier out of the danger zone whose guid the brain
 * holds and has him watch that zone until it stops clearing. PerFrameUpdate polls the current
 * state, and SwitchToStateBehaviour performs the entry action of the next one. FindSafeDirection
 * turns the zone's box into m_xSafePosition, which the route search then uses. Movement, zones and
 * looks go through the ZT_Strafe_Neighbours singleton, and the state, the guid and the two vectors
 * are carried in the saved record.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ClearArea.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Strafe_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <limits>

using ClearAreaWorld = ZT_Strafe_Neighbours;

namespace ZT_Behaviour_BTA_ClearArea_Local
{
namespace
{
Tolva_Vector_3 BoxCentre(Tolva_Bounding_Box const& rxBox)
{
    return Tolva_Vector_3((rxBox.minX + rxBox.maxX) * 0.5f, (rxBox.minY + rxBox.maxY) * 0.5f, (rxBox.minZ + rxBox.maxZ) * 0.5f);
}

// A zero vector comes back as zero instead of being divided by its length, so callers can add a
// scaled result and simply stay where they are.
Tolva_Vector_3 UnitOrZero(Tolva_Vector_3 const& rxVector)
{
    float const fLength = rxVector.Magnitude();
    return fLength > 0.0f ? rxVector * (1.0f / fLength) : Tolva_Vector_3();
}

// Where the ray from rxFrom along rxDirection leaves the zone's box, taken
// when nearer than rfBest and the point 2 m further out from the centre
// lies in waypoint space, or else one of up to three metres to either side.
bool IsOffsetPointValid(ClearAreaWorld::Zone const& rxZone, Tolva_Vector_3 const& rxCentre, Tolva_Vector_3 const& rxFrom,
                        Tolva_Vector_3 const& rxDirection, Tolva_Vector_3& rxOut, float& rfBest)
{
    // rfBest is both input and output: a candidate must beat it, and an accepted one lowers it for
    // the next axis. On failure rxOut and rfBest stay untouched. The ray parameter is compared
    // with distances in metres, which holds for axes of unit length.
    ClearAreaWorld const& rxWorld = ClearAreaWorld::Get();
    float fT = 0.0f;
    Tolva_Vector_3 xExit;
    if (!Tolva_Maths::RayIntersectsBoundingBox_AllowInside(rxFrom, rxDirection, rxZone.xBox, &fT, &xExit, nullptr, nullptr) ||
        !(fT < rfBest))
        return false;
    Tolva_Vector_3 const xOut = xExit + UnitOrZero(xExit - rxCentre) * ZT_Behaviour_BTA_ClearArea::kfBeyond;
    if (rxWorld.IsInWaypointSpace(xOut))
    {
        rxOut = xExit;
        rfBest = fT;
        return true;
    }
    // The side vector is the ray direction turned by a quarter in the horizontal plane: (0, 0, 1)
    // gives (-1, 0, 0). The tries run +1, -1, +2, -2, +3, -3 m and the first that fits wins. With
    // the exit 4 m away and a best of 4.5, one metre aside (4.12 m) can pass, while three metres
    // aside (5 m) cannot.
    Tolva_Vector_3 const xSide = UnitOrZero(Tolva_Vector_3(-rxDirection.z, 0.0f, rxDirection.x));
    for (int k = 1; k <= 3; ++k)
        for (float const fSign : {1.0f, -1.0f})
        {
            Tolva_Vector_3 const xStep = xSide * (fSign * static_cast<float>(k));
            Tolva_Vector_3 const xAt = xExit + xStep;
            float const fDistance = (xAt - rxFrom).Magnitude();
            if (fDistance < rfBest && rxWorld.IsInWaypointSpace(xOut + xStep))
            {
                rxOut = xAt;
                rfBest = fDistance;
                return true;
            }
        }
    return false;
}

// The nearest way out of the zone's box from rxFrom along its four local
// axes (rxFrom itself when outside); false when none is found.
bool GetNearestSafePoint(unsigned int uZone, ClearAreaWorld::Zone const& rxZone, Tolva_Vector_3 const& rxCentre,
                         Tolva_Vector_3 const& rxFrom, Tolva_Vector_3& rxOut)
{
    if (!ClearAreaWorld::Get().ZoneContains(uZone, rxFrom))
    {
        rxOut = rxFrom;
        return true;
    }
    float fBest = std::numeric_limits<float>::max();
    bool bFound = false;
    // The call stands before bFound in the or, so that all four axes are tried. The other way
    // round, the first hit would short-circuit the rest and the nearest exit could be missed.
    for (Tolva_Vector_3 const& rxAxis : {rxZone.xAxisZ, rxZone.xAxisZ * -1.0f, rxZone.xAxisX, rxZone.xAxisX * -1.0f})
        bFound = IsOffsetPointValid(rxZone, rxCentre, rxFrom, rxAxis, rxOut, fBest) || bFound;
    return bFound;
}
} // namespace
} // namespace ZT_Behaviour_BTA_ClearArea_Local

ZT_Behaviour_BTA_ClearArea::~ZT_Behaviour_BTA_ClearArea() { Cleanup(); }

Kovo_Project_Brain* ZT_Behaviour_BTA_ClearArea::ProjectBrain() const { return dynamic_cast<Kovo_Project_Brain*>(&GetBrain()); }

bool ZT_Behaviour_BTA_ClearArea::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    ReadStart const eStart = StartActionRecord(rxStream, kuRecordVersion, uVersion);
    // A record of another version counts as read and leaves this class's fields as they were. Just
    // a record that is cut short makes the load fail.
    if (eStart != READ_ON || uVersion != kuRecordVersion)
    {
        if (eStart != READ_CUT)
            Tolva_CommandConsole::Printf("Clear-area state of version %u: not read\n", uVersion);
        return eStart != READ_CUT;
    }
    Tolva_RecordReader xIn(rxStream);
    if (!xIn.Read(m_iState) || !xIn.Read(m_xSafePosition) || !xIn.Read(m_uDangerZoneGuid) || !xIn.Read(m_fReserved) ||
        !xIn.Read(m_xZoneCentre))
        return false;
    // The state is checked after the whole record has been read, and is set to finished before the
    // refusal, so the switches never meet an unknown value.
    if (m_iState < CA_START || m_iState > CA_FINISHED)
    {
        Tolva_CommandConsole::Printf("Clear-area state %d: unknown, not read\n", m_iState);
        m_iState = CA_FINISHED;
        return false;
    }
    return true;
}

void ZT_Behaviour_BTA_ClearArea::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuRecordVersion);
    rxStream << m_iState << m_xSafePosition.x << m_xSafePosition.y << m_xSafePosition.z << m_uDangerZoneGuid << m_fReserved
             << m_xZoneCentre.x << m_xZoneCentre.y << m_xZoneCentre.z;
}

bool ZT_Behaviour_BTA_ClearArea::Activate()
{
    bool const bActivated = Kovo_Behaviour_BTA_Base::Activate();
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!bActivated || !pxBrain)
    {
        Finish(true);
        return bActivated;
    }
    ClearAreaWorld& rxWorld = ClearAreaWorld::Get();
    rxWorld.StopFiring(*pxBrain);
    rxWorld.ResetCover(*pxBrain);
    m_iState = CA_START;
    // The guid is copied once, so the later updates stay with this zone even if the brain's own
    // value changes.
    m_uDangerZoneGuid = pxBrain->GetDangerZoneGuid();
    return bActivated;
}

void ZT_Behaviour_BTA_ClearArea::Cleanup()
{
    if (Kovo_Project_Brain* const pxBrain = ProjectBrain())
        ClearAreaWorld::Get().StopRoute(*pxBrain);
    m_xSafePosition = Tolva_Vector_3();
}

void ZT_Behaviour_BTA_ClearArea::Deactivate()
{
    Kovo_Behaviour_BTA_Base::Deactivate();
    Cleanup();
    if (Kovo_Project_Brain* const pxBrain = ProjectBrain())
        ClearAreaWorld::Get().UnstowWeapon(*pxBrain);
}

void ZT_Behaviour_BTA_ClearArea::PerFrameUpdate(float /*fTimeStep*/)
{
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!IsFinished() && pxBrain)
        UpdateBehaviour(*pxBrain);
}

void ZT_Behaviour_BTA_ClearArea::UpdateBehaviour(Kovo_Project_Brain& rxBrain)
{
    ClearAreaWorld& rxWorld = ClearAreaWorld::Get();
    ClearAreaWorld::Zone xZone;
    switch (m_iState)
    {
    case CA_START:
        if (m_uDangerZoneGuid != ClearAreaWorld::kuNoGuid)
            SwitchToStateBehaviour(rxBrain, CA_FIND_PATH);
        break;
    case CA_FIND_PATH:
    {
        // Without a movement the search counts as failed. A found route waits until any walk under
        // way has ended, and any other status leaves the state alone, to be asked again in the
        // next update.
        int const iStatus = rxWorld.HasMovement(rxBrain) ? rxWorld.GetSearchStatus(rxBrain) : 0;
        if (iStatus == 1 && !rxWorld.IsTraversingOrStarting(rxBrain))
            SwitchToStateBehaviour(rxBrain, CA_MOVE);
        else if (iStatus == 0)
            SwitchToStateBehaviour(rxBrain, CA_FINISHED);
        break;
    }
    case CA_MOVE:
        if (rxWorld.HasMovement(rxBrain) && !rxWorld.IsMovementFinished(rxBrain))
            break;
        rxWorld.GetZone(m_uDangerZoneGuid, xZone);
        SwitchToStateBehaviour(rxBrain, xZone.bExists && xZone.bClearing ? CA_WATCH_ZONE : CA_FINISHED);
        break;
    case CA_WATCH_ZONE:
        if (!rxWorld.GetZone(m_uDangerZoneGuid, xZone) || !xZone.bClearing)
            SwitchToStateBehaviour(rxBrain, CA_FINISHED);
        break;
    default:
        break;
    }
}

void ZT_Behaviour_BTA_ClearArea::SwitchToStateBehaviour(Kovo_Project_Brain& rxBrain, int iState)
{
    using namespace ZT_Behaviour_BTA_ClearArea_Local;
    ClearAreaWorld& rxWorld = ClearAreaWorld::Get();
    // The state is stored before the entry action because StartFindPath may switch again from
    // inside this call. Entering 1 with no way out ends in 3; storing afterwards would put 1 back.
    m_iState = iState;
    switch (iState)
    {
    case CA_FIND_PATH:
        StartFindPath(rxBrain);
        break;
    case CA_MOVE:
        if (rxWorld.HasMovement(rxBrain) && rxWorld.CanTerminateMovement(rxBrain))
        {
            rxWorld.SetSpeed(rxBrain, 0.5f);
            rxWorld.StartTraversal(rxBrain);
        }
        break;
    case CA_WATCH_ZONE:
    {
        ClearAreaWorld::Zone xZone;
        if (!rxWorld.GetZone(m_uDangerZoneGuid, xZone) || !xZone.bVolume)
            break;
        m_xZoneCentre = BoxCentre(xZone.xBox);
        Tolva_Vector_3 const xEyes = rxWorld.GetEyes(rxBrain);
        // Look takes a direction from the eyes, not a point. With the centre at (10, 6, 0) and the
        // eyes at (0, 1.7, 0) it is (10, -0.7, 0).
        rxWorld.Look(rxBrain, Tolva_Vector_3(m_xZoneCentre.x - xEyes.x, m_xZoneCentre.y - kfLookBelow - xEyes.y, m_xZoneCentre.z - xEyes.z));
        break;
    }
    case CA_FINISHED:
        SetFinished(true);
        break;
    default:
        break;
    }
}

void ZT_Behaviour_BTA_ClearArea::StartFindPath(Kovo_Project_Brain& rxBrain)
{
    ClearAreaWorld& rxWorld = ClearAreaWorld::Get();
    // Nothing is switched here: the next update finds no movement either, reads that as status 0
    // and finishes.
    if (!rxWorld.HasMovement(rxBrain))
        return;
    rxWorld.StopRoute(rxBrain);
    if (FindSafeDirection(rxBrain) && rxWorld.StartRoute(rxBrain, m_xSafePosition))
        return;
    ClearAreaWorld::Zone xZone;
    SwitchToStateBehaviour(rxBrain, rxWorld.GetZone(m_uDangerZoneGuid, xZone) ? CA_WATCH_ZONE : CA_FINISHED);
}

bool ZT_Behaviour_BTA_ClearArea::FindSafeDirection(Kovo_Project_Brain& rxBrain)
{
    using namespace ZT_Behaviour_BTA_ClearArea_Local;
    ClearAreaWorld const& rxWorld = ClearAreaWorld::Get();
    ClearAreaWorld::Zone xZone;
    if (!rxWorld.GetZone(m_uDangerZoneGuid, xZone))
        return false;
    m_xZoneCentre = Tolva_Vector_3();
    m_fReserved = 0.0f;
    Tolva_Vector_3 const xOwn = rxWorld.GetPosition(rxBrain);
    // The soldier must be inside the zone or less than 2 m from it. The negated less-than also
    // turns away a distance that is not a number.
    if (!xZone.bVolume || (!rxWorld.ZoneContains(m_uDangerZoneGuid, xOwn) && !(rxWorld.ZoneDistanceTo(m_uDangerZoneGuid, xOwn) < kfNearZone)))
        return false;
    m_xZoneCentre = BoxCentre(xZone.xBox);
    Tolva_Vector_3 xSquad;
    // The exit is looked for from the squad's position when there is one. If that point already
    // lies outside the zone, it becomes the target itself.
    Tolva_Vector_3 const xFrom = rxWorld.GetSquadPosition(rxBrain, xSquad) ? xSquad : xOwn;
    Tolva_Vector_3 xSafe;
    // No way out found: the caller watches the zone rather than walk anywhere.
    if (!GetNearestSafePoint(m_uDangerZoneGuid, xZone, m_xZoneCentre, xFrom, xSafe))
        return false;
    // The extra 2 m run along the line from the soldier to the exit: from (0, 0, 0) with the exit
    // at (6, 0, 0) the target is (8, 0, 0). A soldier already at the exit gets a zero direction,
    // and the point stays put.
    Tolva_Vector_3 const xBeyond = xSafe + UnitOrZero(xSafe - xOwn) * kfBeyond;
    m_xSafePosition = rxWorld.IsInWaypointSpace(xBeyond) ? xBeyond : xSafe;
    return true;
}
static_assert(sizeof(ZT_Behaviour_BTA_ClearArea) <= 1024, "a node fits one pool block");

/*
 * Moves a soldier through the stages of a marker-called strike: cover, route, walk, call, fire and
 * wait. SwitchToState does the entry work of a state and may end the node there; Update then polls
 * the state's condition and picks the next one, with a time limit that restarts on each switch.
 * Callers are kept apart by one timer in Kovo_Project_System, which is tested and claimed on
 * entering the firing state and raised again on waiting and in Deactivate. Finish(true) means
 * failure throughout, and HasFailed later decides how long that timer is held.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_CallArtilleryStrike.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_SupportCall_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>

using ArtilleryWorld = ZT_SupportCall_Neighbours;

namespace ZT_Behaviour_BTA_CallArtilleryStrike_Local
{
namespace
{
// The numbers have gaps, so a plain range test would let 3, 5 and 6 through, which no switch here
// handles.
bool IsKnownState(int iState)
{
    using Node = ZT_Behaviour_BTA_CallArtilleryStrike;
    return iState == Node::kiChoosingCover || iState == Node::kiRouteToCover || iState == Node::kiMovingToCover ||
           iState == Node::kiCalling || iState == Node::kiFiring || iState == Node::kiWaiting;
}
} // namespace
} // namespace ZT_Behaviour_BTA_CallArtilleryStrike_Local

Kovo_Project_Brain* ZT_Behaviour_BTA_CallArtilleryStrike::ProjectBrain() const
{
    return dynamic_cast<Kovo_Project_Brain*>(&GetBrain());
}

bool ZT_Behaviour_BTA_CallArtilleryStrike::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using ZT_Behaviour_BTA_CallArtilleryStrike_Local::IsKnownState;
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
            return false;
        // Returns true without reading further, not even the base record, so the node keeps the
        // values it has.
        if (uVersion < 1 || uVersion > kuRecordVersion)
        {
            Tolva_CommandConsole::Printf("Artillery call state of version %u: not read\n", uVersion);
            return true;
        }
        if (uVersion >= 2)
        {
            float fDropped = 0.0f;
            // The short-circuit tests keep the field order per version: version 2 has its extra
            // float between fire wait and settle time, version 3 has none but ends with the fired
            // flag. For version 2 m_bFired keeps its present value.
            if (!xIn.Read(m_iState) || !xIn.Read(m_fCoverChoiceTime) || !xIn.Read(m_fCallTime) || !xIn.Read(m_fFireWaitTime) ||
                (uVersion == 2 && !xIn.Read(fDropped)) || !xIn.Read(m_fSettleTime) || !xIn.Read(m_fStateTimeLimit) ||
                !xIn.ReadBool(m_bReserved) || (uVersion == 3 && !xIn.ReadBool(m_bFired)))
                return false;
            if (!IsKnownState(m_iState))
            {
                Tolva_CommandConsole::Printf("Artillery call state %d: unknown, not read\n", m_iState);
                return false;
            }
        }
    }
    return Kovo_Behaviour_BTA_Base::ReadFromChunkStream(rxStream);
}

void ZT_Behaviour_BTA_CallArtilleryStrike::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion << m_iState << m_fCoverChoiceTime << m_fCallTime << m_fFireWaitTime << m_fSettleTime
             << m_fStateTimeLimit << m_bReserved << m_bFired;
    // The base record goes last because the reader hands the stream to the base class only after
    // its own fields.
    Kovo_Behaviour_BTA_Base::WriteToChunkStream(rxStream);
}

bool ZT_Behaviour_BTA_CallArtilleryStrike::Activate()
{
    bool const bActivated = Kovo_Behaviour_BTA_Base::Activate();
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!pxBrain)
        return bActivated;
    ArtilleryWorld& rxWorld = ArtilleryWorld::Get();
    ArtilleryWorld::Cover xCover;
    rxWorld.GetCover(*pxBrain, xCover);
    // Already in his registered cover, he skips search, route and walk and starts calling.
    if (xCover.bRegistered && xCover.bAtCover)
    {
        SwitchToState(kiCalling);
        return bActivated;
    }
    rxWorld.StopMovement(*pxBrain);
    rxWorld.SetStance(*pxBrain, 0);
    SwitchToState(kiChoosingCover);
    return bActivated;
}

void ZT_Behaviour_BTA_CallArtilleryStrike::Deactivate()
{
    float& rfTimer = Kovo_Project_System::ArtilleryTimer();
    // Taking the larger value means an ending never shortens a cooldown already running: after a
    // failure 22 s stays 22 and 2 s becomes 5, after a success 12 s becomes 30.
    rfTimer = std::max(rfTimer, HasFailed() ? kfFailedCooldown : kfCooldown);
    if (Kovo_Project_Brain* const pxBrain = ProjectBrain())
    {
        ArtilleryWorld& rxWorld = ArtilleryWorld::Get();
        rxWorld.ReleaseSearches(*pxBrain);
        ArtilleryWorld::Soldier xOwn;
        // Only a soldier who ended the node by dying drops what he holds.
        if (rxWorld.GetSoldier(*pxBrain, xOwn) && xOwn.fHealth <= 0.0f)
            rxWorld.DropCurrent(*pxBrain);
        rxWorld.ClearProjectileTarget(*pxBrain);
    }
    Kovo_Behaviour_BTA_Base::Deactivate();
}

// The state and a fresh 30 s limit are set before the entry work, which may call Finish. A caller
// that goes on afterwards has to check IsFinished.
void ZT_Behaviour_BTA_CallArtilleryStrike::SwitchToState(int iState)
{
    m_iState = iState;
    m_fStateTimeLimit = kfStateTimeLimit;
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!pxBrain)
        return;
    ArtilleryWorld& rxWorld = ArtilleryWorld::Get();
    switch (iState)
    {
    case kiChoosingCover:
        StartCoverSearch(*pxBrain);
        break;
    case kiRouteToCover:
        StartRoute(*pxBrain);
        break;
    case kiMovingToCover:
    {
        ArtilleryWorld::Soldier xOwn;
        rxWorld.GetSoldier(*pxBrain, xOwn);
        // Walks in the stance he has at this moment, read from the soldier rather than assumed.
        rxWorld.StartWalk(*pxBrain, xOwn.iStance);
        rxWorld.CancelDressing(*pxBrain);
        break;
    }
    case kiCalling:
    {
        unsigned int const uItem = rxWorld.GetGeneralItem(*pxBrain);
        // Without a general item there is nothing to fire the marker from.
        if (uItem == 0)
            Finish(true);
        else if (rxWorld.GetOffHandItem(*pxBrain) != uItem)
            rxWorld.SwapOffHandTo(*pxBrain, uItem);
        break;
    }
    case kiFiring:
        // The launch test runs first even while the timer is still held, so its cover reset can
        // happen in either case.
        if (!IsLaunchSafe(*pxBrain) || Kovo_Project_System::ArtilleryTimer() > 0.0f)
            Finish(true);
        else
            Kovo_Project_System::ArtilleryTimer() = kfCooldown;
        break;
    case kiWaiting:
        Kovo_Project_System::ArtilleryTimer() = std::max(Kovo_Project_System::ArtilleryTimer(), kfCooldown);
        break;
    default:
        break;
    }
}

void ZT_Behaviour_BTA_CallArtilleryStrike::StartCoverSearch(Kovo_Project_Brain& rxBrain)
{
    ArtilleryWorld& rxWorld = ArtilleryWorld::Get();
    rxWorld.ReleaseSearches(rxBrain);
    ArtilleryWorld::Soldier xOwn;
    rxWorld.GetSoldier(rxBrain, xOwn);
    ZT_SoldierSearches::CoverStart xStart;
    xStart.xCentre = xOwn.xPosition;
    xStart.xThreat = rxWorld.GetBestThreatPosition(rxBrain);
    xStart.fRadius = kfCoverRange;
    // The limit is squared: 1225 is 35 m from the threat, more than the 30 m search radius.
    xStart.fMinThreatDistanceSq = kfMinThreatDistanceSq;
    rxWorld.StartCoverSearch(rxBrain, xStart);
}

void ZT_Behaviour_BTA_CallArtilleryStrike::StartRoute(Kovo_Project_Brain& rxBrain)
{
    ArtilleryWorld& rxWorld = ArtilleryWorld::Get();
    ArtilleryWorld::Cover xCover;
    rxWorld.GetCover(rxBrain, xCover);
    // The cover must have been registered before the switch to this state, as UpdateChoosingCover
    // does.
    if (!rxWorld.HasMovement(rxBrain) || !xCover.bRegistered)
    {
        Finish(true);
        return;
    }
    rxWorld.ReleaseSearches(rxBrain);
    rxWorld.StartRouteToCover(rxBrain, xCover.uGuid);
}

void ZT_Behaviour_BTA_CallArtilleryStrike::Update(float fTimeStep)
{
    Kovo_Behaviour_BTA_Base::Update(fTimeStep);
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!pxBrain || IsFinished())
        return;
    m_fStateTimeLimit -= fTimeStep;
    ArtilleryWorld& rxWorld = ArtilleryWorld::Get();
    switch (m_iState)
    {
    case kiChoosingCover:
        UpdateChoosingCover(*pxBrain, fTimeStep);
        break;
    case kiRouteToCover:
        if (int const iRoute = rxWorld.GetRouteStatus(*pxBrain); iRoute == 0)
            Finish(true);
        else if (iRoute == 1)
            SwitchToState(kiMovingToCover);
        break;
    case kiMovingToCover:
        if (rxWorld.IsWalkFinished(*pxBrain))
            SwitchToState(kiCalling);
        break;
    case kiCalling:
        UpdateCalling(*pxBrain, fTimeStep);
        break;
    case kiFiring:
        UpdateFiring(*pxBrain, fTimeStep);
        break;
    case kiWaiting:
        UpdateWaiting(*pxBrain, fTimeStep);
        break;
    default:
        break;
    }
    // Checked after the state's step: a state entered in this step has its full 30 s again, and a
    // node that has just succeeded is not turned into a failure.
    if (!IsFinished() && m_fStateTimeLimit <= 0.0f)
        Finish(true);
}

void ZT_Behaviour_BTA_CallArtilleryStrike::UpdateChoosingCover(Kovo_Project_Brain& rxBrain, float fTimeStep)
{
    ArtilleryWorld& rxWorld = ArtilleryWorld::Get();
    // One budget for all searches together; starting another search does not refill it.
    if (m_fCoverChoiceTime > 0.0f)
        m_fCoverChoiceTime -= fTimeStep;
    if (m_fCoverChoiceTime <= 0.0f)
    {
        // Given up on cover: the call is made from here.
        SwitchToState(kiCalling);
        if (IsFinished())
            return;
    }
    // Still polled in the step that gave up, so a usable cover found just then sends him to the
    // route after all.
    unsigned int uCover = ArtilleryWorld::kuNoGuid;
    int const iSearch = rxWorld.GetCoverSearch(rxBrain, uCover);
    if (iSearch == 2)
        return;
    if (iSearch == 1 && rxWorld.IsCoverUsable(uCover, rxWorld.GetBestThreatPosition(rxBrain)))
    {
        rxWorld.RegisterCover(rxBrain, uCover);
        SwitchToState(kiRouteToCover);
        return;
    }
    // The search failed or its cover is unusable, so a new one starts from his present position.
    StartCoverSearch(rxBrain);
}

void ZT_Behaviour_BTA_CallArtilleryStrike::UpdateCalling(Kovo_Project_Brain& rxBrain, float fTimeStep)
{
    ArtilleryWorld& rxWorld = ArtilleryWorld::Get();
    unsigned int const uThreat = rxWorld.GetBestThreat(rxBrain);
    rxWorld.Look(rxBrain, uThreat);
    ArtilleryWorld::Cover xCover;
    rxWorld.GetCover(rxBrain, xCover);
    if (xCover.bAtCover)
        rxWorld.PeekOut(rxBrain);
    if (m_fCallTime > 0.0f)
    {
        // The exact float comparison works because the member starts as this same constant and is
        // untouched before the first step, so the bark comes once. A call restored halfway does
        // not bark again.
        if (m_fCallTime == kfCallTime)
            rxWorld.Bark(rxBrain, kuCallBark);
        m_fCallTime -= fTimeStep;
        return;
    }
    // Holds the state until he is back in; the target checks below therefore use the situation at
    // the end of the call, not at its start.
    if (!rxWorld.PeekIn(rxBrain))
        return;
    Tolva_Vector_3 const xTarget = rxWorld.GetBestThreatPosition(rxBrain);
    if (uThreat == ArtilleryWorld::kuNoGuid || rxWorld.IsIndoors(xTarget) || rxWorld.AreFriendliesNear(xTarget))
    {
        rxWorld.Bark(rxBrain, kuAbortBark);
        Finish(true);
        return;
    }
    SwitchToState(kiFiring);
}

// Approximates the marker's arc by two straight rays, up to an apex above the midpoint and down to
// one unit above the target. From (0, 0, 0) to (40, 0, 0) with height 10 the apex is (20, -10, 0)
// and the second ray ends at (40, -1, 0). No threat record counts as unsafe.
bool ZT_Behaviour_BTA_CallArtilleryStrike::IsLaunchSafe(Kovo_Project_Brain& rxBrain)
{
    ArtilleryWorld& rxWorld = ArtilleryWorld::Get();
    float const fArc = rxWorld.GetGeneralItem(rxBrain) != 0 ? rxWorld.GetLaunchHeight(rxBrain) : kfDefaultArcHeight;
    Tolva_Vector_3 xLastKnown;
    float fLevel = 0.0f;
    if (!rxWorld.GetThreatRecord(rxWorld.GetBestThreat(rxBrain), xLastKnown, fLevel))
        return false;
    ArtilleryWorld::Soldier xOwn;
    rxWorld.GetSoldier(rxBrain, xOwn);
    // Up is -y.
    Tolva_Vector_3 xApex = (xOwn.xPosition + xLastKnown) * 0.5f;
    xApex.y -= fArc;
    if (!rxWorld.IsRayClear(xOwn.xPosition, xApex))
    {
        // Only a blocked first leg, the one that starts from his own position, resets the cover.
        rxWorld.ResetCover(rxBrain);
        return false;
    }
    return rxWorld.IsRayClear(xApex, xLastKnown - Tolva_Vector_3(0.0f, 1.0f, 0.0f));
}

void ZT_Behaviour_BTA_CallArtilleryStrike::UpdateFiring(Kovo_Project_Brain& rxBrain, float fTimeStep)
{
    ArtilleryWorld& rxWorld = ArtilleryWorld::Get();
    // Crouches, waits for the layers to settle and only then fires. The early return keeps the
    // fire wait from running until the marker is out.
    if (!m_bFired)
    {
        ArtilleryWorld::Soldier xOwn;
        rxWorld.GetSoldier(rxBrain, xOwn);
        if (!xOwn.bClientCrouched)
            rxWorld.CrouchClient(rxBrain);
        else if (xOwn.bLayersSettled)
            Fire(rxBrain);
        return;
    }
    // The wait starts at 5.5 s, so the camera starts about 1 s after the shot; the flag keeps
    // later steps from starting it again.
    if (!m_bKillCameraStarted && m_fFireWaitTime < kfKillCameraTime)
    {
        rxWorld.StartKillCamera(rxBrain.GetOwnerGuid(), kuKillCameraMelee);
        m_bKillCameraStarted = true;
    }
    if (m_fFireWaitTime > 0.0f)
        m_fFireWaitTime -= fTimeStep;
    else
        SwitchToState(kiWaiting);
}

void ZT_Behaviour_BTA_CallArtilleryStrike::Fire(Kovo_Project_Brain& rxBrain)
{
    ArtilleryWorld& rxWorld = ArtilleryWorld::Get();
    unsigned int const uThreat = rxWorld.GetBestThreat(rxBrain);
    rxWorld.Look(rxBrain, uThreat);
    Tolva_Vector_3 xLastKnown;
    float fLevel = 0.0f;
    ArtilleryWorld::Soldier xOwn;
    rxWorld.GetSoldier(rxBrain, xOwn);
    // The negated comparisons also reject a NaN level or distance. The distance is squared: a
    // target 9 m along x and 12 m along z gives 81 + 144 = 225 and just passes, one 14 m away
    // gives 196 and fails.
    if (!rxWorld.GetThreatRecord(uThreat, xLastKnown, fLevel) || !(fLevel > 0.0f) ||
        !((xLastKnown - xOwn.xPosition).MagnitudeSqd() >= kfMinTargetDistanceSq))
    {
        Finish(true);
        return;
    }
    rxWorld.FireMarker(rxBrain, xLastKnown);
    Kovo_Project_System::LastShelledPosition() = xLastKnown;
    m_bFired = true;
}

void ZT_Behaviour_BTA_CallArtilleryStrike::UpdateWaiting(Kovo_Project_Brain& rxBrain, float fTimeStep)
{
    ArtilleryWorld& rxWorld = ArtilleryWorld::Get();
    ArtilleryWorld::Soldier xOwn;
    rxWorld.GetSoldier(rxBrain, xOwn);
    // The settle time runs only while he is crouched with settled layers; a change of stance
    // pauses it.
    if (xOwn.iStance != 0)
    {
        rxWorld.SetStance(rxBrain, 0);
        return;
    }
    if (!xOwn.bLayersSettled)
        return;
    m_fSettleTime -= fTimeStep;
    // Both conditions are needed: the settle time may go below zero while strikes remain. The 30 s
    // state limit still applies, so strikes that outlast it end the node as a failure.
    if (m_fSettleTime <= 0.0f && rxWorld.GetNumArtilleryStrikes() == 0)
        Finish(false);
}
// Inherited members count towards this size too, so growth in the base class can also trip it.
static_assert(sizeof(ZT_Behaviour_BTA_CallArtilleryStrike) <= 1024, "a node fits one pool block");

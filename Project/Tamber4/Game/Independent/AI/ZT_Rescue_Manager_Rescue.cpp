// The rescue manager's state steps: the rescuer search, the pickup side,
// the reaction, the recovery and the abandoned rescue.
#include "Project/Tamber4/Game/Independent/AI/ZT_Rescue_Manager.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Rescue_Manager_Neighbours.h"

namespace ZT_Rescue_Manager_Rescue_Local
{
namespace
{
// The size of the fixed array the query fills and the limit passed to it, so at most 64 actors are
// weighed in one search.
constexpr unsigned int kuRescueMaxCandidates = 64;

// No square root is taken because callers only compare the results: distances 3 and 4 give 9 and
// 16, which order the same way.
float RescueSquaredDistance(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB)
{
    Tolva_Vector_3 const xD = rxA - rxB;
    return xD.x * xD.x + xD.y * xD.y + xD.z * xD.z;
}

// FindPickupPosition reports that neither side resolved by returning the zero vector, so the test
// is exact and has no tolerance.
bool IsRescueZero(Tolva_Vector_3 const& rxV) { return rxV.x == 0.0f && rxV.y == 0.0f && rxV.z == 0.0f; }

// The wounded's box scaled about its centre: wider across the ground than up.
void ScaleRescueSearchBox(Tolva_Vector_3& rxMin, Tolva_Vector_3& rxMax)
{
    // Centre and half size are both taken before either corner is overwritten. On one axis, a box
    // from 0 to 2 scaled by 3 has centre 1 and half size 3, giving -2 to 4.
    Tolva_Vector_3 const xCentre = (rxMin + rxMax) * 0.5f;
    Tolva_Vector_3 xHalf = (rxMax - rxMin) * 0.5f;
    xHalf.x *= ZT_Rescue_Manager::kfSearchScaleHorizontal;
    xHalf.z *= ZT_Rescue_Manager::kfSearchScaleHorizontal;
    xHalf.y *= ZT_Rescue_Manager::kfSearchScaleVertical;
    rxMin = xCentre - xHalf;
    rxMax = xCentre + xHalf;
}
} // namespace
} // namespace ZT_Rescue_Manager_Rescue_Local

// Runs the step of one state per call: a state switched to here gets its own step on a later call.
// States without a case do nothing here and wait to be moved on from elsewhere.
void ZT_Rescue_Manager::UpdateRescue(ZT_Rescue_Event& rxEvent, float fTimeStep)
{
    ZT_Rescue_Manager_Neighbours& rxWorld = ZT_Rescue_Manager_Neighbours::Get();
    ZT_Rescue_Manager_Neighbours::Actor xWounded;
    switch (rxEvent.eState)
    {
    case ZT_RESCUE_STATE_INCAPACITATED:
        // The order matters: GetActor fills xWounded before the settled flag is read. Until the
        // client half exists and its fall has settled, the event stays in this state.
        if (rxEvent.bWoundedClient && rxWorld.GetActor(rxEvent.uWoundedGuid, xWounded) && xWounded.bFallSettled)
        {
            rxWorld.PlayBark(rxEvent.uWoundedGuid, kuBarkCategory);
            SwitchRescueState(rxEvent, ZT_RESCUE_STATE_WAITING_FOR_RESCUER);
        }
        break;
    case ZT_RESCUE_STATE_WAITING_FOR_RESCUER:
        if (rxWorld.GetTime() < rxEvent.fNextRescuerSearchTime)
            break;
        // Without the wounded's server half there is no search, yet the identifier already in the
        // event is still tested below, so a rescuer set there moves the event on as well.
        if (rxEvent.bWoundedServer)
            rxEvent.uRescuerGuid = FindRescuerGuid(rxEvent.uWoundedGuid);
        if (rxEvent.uRescuerGuid != kuNoGuid)
            SwitchRescueState(rxEvent, ZT_RESCUE_STATE_CHOOSING_SIDE);
        break;
    case ZT_RESCUE_STATE_CHOOSING_SIDE:
    {
        int iSide = 2;
        Tolva_Vector_3 const xAt = FindPickupPosition(rxEvent, iSide);
        // With no place on either side the event keeps its state, position and side, and the
        // choice is tried again on the next update.
        if (ZT_Rescue_Manager_Rescue_Local::IsRescueZero(xAt))
            break;
        rxEvent.xRescuePosition = xAt;
        rxEvent.iPickupSide = iSide;
        SwitchRescueState(rxEvent, ZT_RESCUE_STATE_STARTING_REACTION);
        break;
    }
    case ZT_RESCUE_STATE_STARTING_REACTION:
        // The reaction is asked again every update until the rescue action
        // moves the event on.
        if (!rxEvent.bRescuerServer)
            break;
        // This counts accepted requests, not rescues: an event that stays here for three updates
        // can add three. A single refusal abandons the attempt.
        if (rxWorld.TriggerReaction(rxEvent.uRescuerGuid, kuRescueReaction))
            ++s_uReactionsAccepted;
        else
            SwitchRescueState(rxEvent, ZT_RESCUE_STATE_ABANDONED);
        break;
    case ZT_RESCUE_STATE_RECOVERING:
        // With 0.5 seconds left and steps of 0.2, the remainder goes 0.3, 0.1, -0.1, so the third
        // update finishes the recovery.
        rxEvent.fRecoveryTimeLeft -= fTimeStep;
        if (rxEvent.fRecoveryTimeLeft <= 0.0f)
            FinishRecovery(rxEvent);
        break;
    case ZT_RESCUE_STATE_ABANDONED:
        Abandon(rxEvent);
        break;
    default:
        break;
    }
}

// Each actor is touched only through the half the event says is present, but the state moves on in
// every case, so a missing half does not hold the event in recovery.
void ZT_Rescue_Manager::FinishRecovery(ZT_Rescue_Event& rxEvent)
{
    ZT_Rescue_Manager_Neighbours& rxWorld = ZT_Rescue_Manager_Neighbours::Get();
    ZT_Rescue_Manager_Neighbours::Actor xRescuer;
    if (rxEvent.bRescuerClient && rxWorld.GetActor(rxEvent.uRescuerGuid, xRescuer) && xRescuer.bPlayingDrop)
        rxWorld.CancelDrop(rxEvent.uRescuerGuid);
    if (rxEvent.bWoundedServer)
        rxWorld.StandUp(rxEvent.uWoundedGuid);
    SwitchRescueState(rxEvent, ZT_RESCUE_STATE_STANDING_AGAIN);
}

void ZT_Rescue_Manager::Abandon(ZT_Rescue_Event& rxEvent)
{
    ZT_Rescue_Manager_Neighbours& rxWorld = ZT_Rescue_Manager_Neighbours::Get();
    DeregisterRescuer(rxEvent);
    // Taken before any switch below, because the choice of ending rests on the state the event was
    // in when it was abandoned.
    ZT_RESCUE_STATE const ePrevious = rxEvent.ePreviousState;
    if (ePrevious == ZT_RESCUE_STATE_CARRYING || ePrevious == ZT_RESCUE_STATE_PUTTING_DOWN)
    {
        // Dropped while being carried: the wounded does not survive it.
        SwitchRescueState(rxEvent, ZT_RESCUE_STATE_FINISHED);
        ZT_Rescue_Manager_Neighbours::Actor xWounded;
        // The result can be ignored: when neither half exists the actor comes back cleared,
        // bClient is false and neither branch below acts. A wounded still alive is killed; one
        // already dead is only made a ragdoll, and only if he is not one yet.
        rxWorld.GetActor(rxEvent.uWoundedGuid, xWounded);
        if (xWounded.bClient && xWounded.fClientHealth > 0.0f)
            KillWounded(rxEvent);
        else if (xWounded.bClient && !xWounded.bRagdoll)
            rxWorld.MakeRagdoll(rxEvent.uWoundedGuid, 1.0f);
        return;
    }
    // A soldier already on his feet needs no further rescuer.
    if (ePrevious == ZT_RESCUE_STATE_STANDING_AGAIN)
    {
        SwitchRescueState(rxEvent, ZT_RESCUE_STATE_FINISHED);
        return;
    }
    // Sets the time that the waiting state checks before it searches. With a delay of 2, a rescue
    // abandoned at time 100 starts no new search before 102.
    rxEvent.fNextRescuerSearchTime = rxWorld.GetTime() + kfRetryDelay;
    SwitchRescueState(rxEvent, ZT_RESCUE_STATE_WAITING_FOR_RESCUER);
}

// Picks the nearest acceptable actor around the wounded, or kuNoGuid when the wounded has no actor
// or box or when no candidate passes.
unsigned int ZT_Rescue_Manager::FindRescuerGuid(unsigned int uWoundedGuid)
{
    using namespace ZT_Rescue_Manager_Rescue_Local;
    ZT_Rescue_Manager_Neighbours const& rxWorld = ZT_Rescue_Manager_Neighbours::Get();
    ZT_Rescue_Manager_Neighbours::Actor xWounded;
    Tolva_Vector_3 xMin;
    Tolva_Vector_3 xMax;
    if (!rxWorld.GetActor(uWoundedGuid, xWounded) || !rxWorld.GetBox(uWoundedGuid, xMin, xMax))
        return kuNoGuid;
    ScaleRescueSearchBox(xMin, xMax);
    unsigned int auFound[kuRescueMaxCandidates];
    unsigned int const uFound = rxWorld.QueryActors(xMin, xMax, auFound, kuRescueMaxCandidates);
    unsigned int uBest = kuNoGuid;
    float fBest = 0.0f;
    for (unsigned int u = 0; u < uFound && u < kuRescueMaxCandidates; ++u)
    {
        unsigned int const uGuid = auFound[u];
        ZT_Rescue_Manager_Neighbours::Actor xCandidate;
        // Skips the wounded himself, anyone already rescuing in another event, anyone failing the
        // rescuer's tests and anyone with a reaction running. GetActor must come before the
        // reaction count, which it fills in.
        if (uGuid == uWoundedGuid || uGuid == kuNoGuid || FindEventByRescuerID(uGuid) || !IsRescuerValid(uGuid) ||
            !rxWorld.GetActor(uGuid, xCandidate) || xCandidate.iRunningReactions > 0)
            continue;
        float const fDistance = RescueSquaredDistance(xCandidate.xPosition, xWounded.xPosition);
        // The first accepted candidate is taken whatever fBest holds. The strict comparison keeps
        // the earlier of two equals: squared distances 25, 9, 9 choose the second.
        if (uBest == kuNoGuid || fDistance < fBest)
        {
            uBest = uGuid;
            fBest = fDistance;
        }
    }
    return uBest;
}

// Returns the standing place and sets riSide to 0 for left or 1 for right. On failure riSide is 2
// and the vector is zero, which the caller tests for. Both server halves must be present.
Tolva_Vector_3 ZT_Rescue_Manager::FindPickupPosition(ZT_Rescue_Event const& rxEvent, int& riSide)
{
    using ZT_Rescue_Manager_Rescue_Local::RescueSquaredDistance;
    riSide = 2;
    ZT_Rescue_Manager_Neighbours const& rxWorld = ZT_Rescue_Manager_Neighbours::Get();
    ZT_Rescue_Manager_Neighbours::Actor xRescuer;
    if (!rxEvent.bRescuerServer || !rxEvent.bWoundedServer || !rxWorld.GetActor(rxEvent.uRescuerGuid, xRescuer))
        return Tolva_Vector_3();
    Tolva_Vector_3 xLeft;
    Tolva_Vector_3 xRight;
    bool const bLeft = rxWorld.ResolvePickupPosition(rxEvent.uWoundedGuid, 0, xLeft);
    bool const bRight = rxWorld.ResolvePickupPosition(rxEvent.uWoundedGuid, 1, xRight);
    // Left only when strictly nearer the rescuer.
    if (bLeft && (!bRight || RescueSquaredDistance(xLeft, xRescuer.xPosition) < RescueSquaredDistance(xRight, xRescuer.xPosition)))
    {
        riSide = 0;
        return xLeft;
    }
    // Reached when left did not resolve or was not strictly nearer, so right also wins a tie.
    if (bRight)
    {
        riSide = 1;
        return xRight;
    }
    return Tolva_Vector_3();
}

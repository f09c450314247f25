/*
 * Looks up squads, actors, brains and movement behaviours for a follow action and passes its
 * orders on to them. Questions about other actors start from a guid and go from actor to brain to
 * movement behaviour, while orders start from the owner's brain. A missing link on the way ends in
 * false, null, a default value or no action, so callers can ask about an actor that has gone. The
 * calls go through one current object that Install swaps and Get returns. A path order runs in
 * steps over several calls: FindPath, then GetFoundPath once the search is done, then
 * StartTraversal.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_FollowVIP_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SquadMember.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/Core/Tolva_Random.h"

namespace ZT_FollowVIP_Neighbours_Local
{
namespace
{
ZT_FollowVIP_Neighbours s_xDefault;
// Never null: it starts at the default and Install puts the default back for null, which is why
// Get dereferences it without a test.
ZT_FollowVIP_Neighbours* s_pxCurrent = &s_xDefault;

Kovo_Project_Brain* BrainOf(unsigned int uGuid)
{
    // The guid is looked up again on each call and no pointer is kept, so an actor that has gone
    // gives null here instead of a stale brain.
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    return pxActor ? pxActor->GetProjectBrain() : nullptr;
}
} // namespace
} // namespace ZT_FollowVIP_Neighbours_Local

// Only the pointer is stored, so the caller keeps ownership and must install null or another
// object before destroying this one.
void ZT_FollowVIP_Neighbours::Install(ZT_FollowVIP_Neighbours* pxNeighbours)
{
    using namespace ZT_FollowVIP_Neighbours_Local;
    s_pxCurrent = pxNeighbours ? pxNeighbours : &s_xDefault;
}

ZT_FollowVIP_Neighbours& ZT_FollowVIP_Neighbours::Get() { return *ZT_FollowVIP_Neighbours_Local::s_pxCurrent; }

// Null covers three cases alike: no actor, an actor without a project brain, and a brain without a
// movement behaviour.
ZT_Behaviour_Movement* ZT_FollowVIP_Neighbours::MovementOf(unsigned int uGuid)
{
    Kovo_Project_Brain* const pxBrain = ZT_FollowVIP_Neighbours_Local::BrainOf(uGuid);
    return pxBrain ? pxBrain->GetMovementBehaviour() : nullptr;
}

bool ZT_FollowVIP_Neighbours::GetSquadMates(Kovo_Project_Brain const& rxBrain, std::vector<Member>& raxOut) const
{
    // Cleared before the squad is looked up, so a false return also leaves the list empty and no
    // mates from an earlier call remain.
    raxOut.clear();
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid());
    ZT_ServerEntity_Squad const* const pxSquad = pxActor ? ZT_ServerEntity_Squad::FindSquad(pxActor->GetSquadGuid()) : nullptr;
    // False means no actor or no squad. An owner alone in its squad still gets true with an empty
    // list, so callers must not take true to mean that there is somebody to follow.
    if (!pxSquad)
        return false;
    for (unsigned int u = 0; u < pxSquad->GetNumMembers(); ++u)
    {
        unsigned int const uGuid = pxSquad->GetMember(u)->GetActorGuid();
        Kovo_Project_Brain const* const pxMate = ZT_FollowVIP_Neighbours_Local::BrainOf(uGuid);
        // bVIP is filled from the mate's follow switch and bFollower from its VIP follower flag,
        // the one SetFollowerFlag writes. The values are copied, so the list shows the moment of
        // the call.
        if (uGuid != rxBrain.GetOwnerGuid() && pxMate)
            raxOut.push_back(Member{uGuid, pxMate->GetFollowSwitch(), pxMate->IsVIPFollower()});
    }
    return true;
}

bool ZT_FollowVIP_Neighbours::GetPosition(unsigned int uGuid, Tolva_Vector_3& rxOut) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    if (!pxActor)
        return false;
    rxOut = pxActor->GetPosition();
    return true;
}

bool ZT_FollowVIP_Neighbours::HasBrain(unsigned int uGuid) const { return ZT_FollowVIP_Neighbours_Local::BrainOf(uGuid) != nullptr; }

ZT_FollowVIP_Neighbours::Mover ZT_FollowVIP_Neighbours::GetMover(unsigned int uGuid) const
{
    // Without a movement behaviour the defaults go back unchanged: bHas false, speed and length 0
    // and the search status done. Callers must read bHas first, as that status alone looks like a
    // finished search.
    Mover xMover;
    ZT_Behaviour_Movement const* const pxMove = MovementOf(uGuid);
    if (!pxMove)
        return xMover;
    xMover.bHas = true;
    xMover.bTraversing = pxMove->IsTraversing();
    xMover.bStartPending = pxMove->IsStartRequested();
    xMover.bAtFinalDestination = pxMove->IsAtFinalDestination();
    xMover.fWantedSpeed = pxMove->GetWantedSpeed();
    xMover.fRemainingLength = pxMove->GetPathRemainingLength();
    xMover.iSearchStatus = pxMove->GetSearchStatus();
    return xMover;
}

bool ZT_FollowVIP_Neighbours::GetDestination(unsigned int uGuid, Tolva_Vector_3& rxOut) const
{
    ZT_Behaviour_Movement* const pxMove = MovementOf(uGuid);
    if (!pxMove)
        return false;
    // True tells only that a movement behaviour exists and was asked, not that the actor is on its
    // way; GetMover tells that.
    pxMove->GetDestinationPosition(rxOut, false);
    return true;
}

// Works in two passes: the first finds the route point nearest to where the actor is on its path,
// the second copies from there to the end. An empty route leaves pxFrom null, so the second pass
// copies nothing.
void ZT_FollowVIP_Neighbours::GetRemainingRoute(unsigned int uGuid, Tolva_Navigation::Path& rxOut) const
{
    rxOut.Clear();
    ZT_Behaviour_Movement const* const pxMove = MovementOf(uGuid);
    if (!pxMove)
        return;
    Tolva_Vector_3 const xNearest = pxMove->GetNearestPointOnPath();
    Tolva_Navigation::PathElt const* pxFrom = nullptr;
    float fBest = 1e30f;
    for (Tolva_Navigation::PathElt const* pxElt = pxMove->GetRoute().GetHead(); pxElt; pxElt = pxElt->m_pNext)
    {
        float const fDistSq = (pxElt->m_xData.m_xPosition - xNearest).MagnitudeSqd();
        // Strictly less, so the earliest of equally near points wins. With squared distances 9, 1,
        // 1 and 16 the copy starts at the second point and takes in the last three.
        if (fDistSq < fBest)
        {
            fBest = fDistSq;
            pxFrom = pxElt;
        }
    }
    // Points without a waypoint take part in the search for the nearest one and are dropped only
    // here, so the first point copied can lie beyond pxFrom.
    for (Tolva_Navigation::PathElt const* pxElt = pxFrom; pxElt; pxElt = pxElt->m_pNext)
        if (pxElt->m_xData.m_usWaypoint != Tolva_Navigation::kusNoWaypoint)
            rxOut.PushBack(pxElt->m_xData);
}

void ZT_FollowVIP_Neighbours::SetFollowerFlag(Kovo_Project_Brain& rxBrain, bool bFollowing) { rxBrain.SetVIPFollower(bFollowing); }

void ZT_FollowVIP_Neighbours::StopAsynchWork(Kovo_Project_Brain& rxBrain)
{
    // Work is stopped only on an active movement behaviour; the other orders below test just that
    // there is one.
    if (ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour(); pxMove && pxMove->IsActive())
        pxMove->AsynchStopWork();
}

void ZT_FollowVIP_Neighbours::SetArrivalRange(Kovo_Project_Brain& rxBrain, float fRange)
{
    if (ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour())
        pxMove->SetArrivalRange(fRange);
}

void ZT_FollowVIP_Neighbours::FindPath(Kovo_Project_Brain& rxBrain, Tolva_Navigation::SearchFunctor* pxSearch,
                                       Tolva_Navigation::PathRefineFunctor* pxRefine)
{
    if (ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour())
        pxMove->AsynchFindPath(pxSearch, pxRefine);
}

Tolva_Navigation::Path* ZT_FollowVIP_Neighbours::GetFoundPath(Kovo_Project_Brain& rxBrain)
{
    ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour();
    // Points into the movement behaviour's own refined path, so edits change the path it holds,
    // and the caller must not delete it.
    return pxMove ? &pxMove->GetRefinedPathToEdit() : nullptr;
}

void ZT_FollowVIP_Neighbours::StartTraversal(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour())
        pxMove->StartPathTraversal();
}

void ZT_FollowVIP_Neighbours::StopTraversal(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour())
        pxMove->StopPathTraversal();
}

void ZT_FollowVIP_Neighbours::SetSpeed(Kovo_Project_Brain& rxBrain, float fFraction)
{
    if (ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour())
        pxMove->SetSpeed(fFraction);
}

void ZT_FollowVIP_Neighbours::Stand(Kovo_Project_Brain& rxBrain)
{
    // The stance belongs to the server actor and not to the movement behaviour, so this works for
    // a brain that has no movement behaviour.
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid()))
        pxActor->SetStance(2, false, false);
}

Tolva_Navigation::NavigationFunctor* ZT_FollowVIP_Neighbours::CreateFunctor(Kovo_Brain& rxBrain, int iKind)
{
    return rxBrain.CreateNavigationFunctor(iKind);
}

void ZT_FollowVIP_Neighbours::DestroyFunctor(Kovo_Brain& rxBrain, Tolva_Navigation::NavigationFunctor* pxFunctor)
{
    // Null is accepted, so the result of a CreateFunctor that made nothing can be handed back
    // without a test. Use the brain that made the functor.
    if (pxFunctor)
        rxBrain.DestroyNavigationFunctor(pxFunctor);
}

// The generator is shared, so each draw also moves on the sequence that its other users see.
float ZT_FollowVIP_Neighbours::DrawUnit() { return Tolva_Random::s_xSharedGenerator.GetUnitFloat(); }

/*
 * Answers what a soldier's location-defend behaviour asks of the world and carries out its orders,
 * by passing them to the brain, the squad, the vision records, the cover peek helper, the movement
 * behaviour and the fire-weapon node. Queries reset their output struct and fill in what they can
 * find, so missing parts show as defaults or a false flag, and most orders quietly do nothing when
 * the part they need is absent. Two pieces of state are shared by all soldiers: the cover searches
 * with their routes, and a map of routes to the threat keyed by owner guid. Searches run
 * asynchronously: a start call launches one, a get call polls it later, and ResetSearches must
 * release what is held. Some answers are given on the main thread alone, and workers then read
 * defaults.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_LocationDefend_Neighbours.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Investigation_Manager.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_Functors.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_AIGoal.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_Coverpoint.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_GoalVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_FireWeapon.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_SoldierCommands.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadLocationDefend.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReaction.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <unordered_map>

namespace ZT_LocationDefend_Neighbours_Local
{
namespace
{
// The world used while nothing else is installed. It keeps no data of its own; the search state
// sits beside it in this file.
ZT_LocationDefend_Neighbours s_xDefault;

// The soldiers' cover searches and routes to cover.
ZT_SoldierSearches s_xSearches;

// One soldier's route toward the threat, held by the default world for its node.
struct HeldSearches
{
    // Owned by this entry: made through the brain and given back through the brain by Release.
    // Null while no route has been asked for.
    Tolva_Navigation::SearchFunctor* pxThreatRoute = nullptr;
    // The running search writes here through a pointer, so the entry must not be erased or the
    // path cleared before the functor has been released.
    Tolva_Navigation::Path xThreatRoute;
};

// Per soldier; main thread only. Searches held under an AI session that has
// ended went with that session's navigation work: forgotten, never
// destroyed again.
std::unordered_map<unsigned int, HeldSearches>& Held()
{
    static std::unordered_map<unsigned int, HeldSearches> s_xHeld;
    static unsigned int s_uSession = 0;
    // Checked on each access, so the first use in a new session drops the old entries without any
    // shutdown call. References taken from the map must therefore not be kept across sessions.
    if (s_uSession != Kovo_Project_System::GetSession())
    {
        // Clears without Release on purpose: destroying these functors through a brain of the new
        // session would free them a second time.
        s_xHeld.clear();
        s_uSession = Kovo_Project_System::GetSession();
    }
    return s_xHeld;
}

HeldSearches const* FindHeld(Kovo_Project_Brain const& rxBrain)
{
    // Uses find rather than the index operator, so that asking about a soldier does not create an
    // empty entry for it.
    auto const it = Held().find(rxBrain.GetOwnerGuid());
    return it == Held().end() ? nullptr : &it->second;
}

// Takes the pointer by reference and nulls it, so a second call on the same holder has nothing
// left to destroy. Destruction goes through the brain, which also made the functor.
template <class T>
void Release(Kovo_Project_Brain& rxBrain, T*& rpxFunctor)
{
    if (rpxFunctor)
        rxBrain.DestroyNavigationFunctor(rpxFunctor);
    rpxFunctor = nullptr;
}

// A functor of the kind (or a derivative) made through the brain with
// clones of its test and cost parameters; null when it makes none.
template <class T>
T* MakeFunctor(Kovo_Project_Brain& rxBrain, int iKind)
{
    // The cast is not checked at run time: iKind must name T itself or a class derived from it.
    // The second argument is T's own kind, so a derived functor is still created against the base
    // kind.
    return static_cast<T*>(rxBrain.CreateNavigationFunctorWithParams(iKind, T::kiKind));
}

// Turns a missing functor into -1, which lets callers handle "no search" and a search's own status
// through one number.
int StatusOf(Tolva_Navigation::NavigationFunctor const* pxFunctor) { return pxFunctor ? pxFunctor->GetStatus() : -1; }

// Null when the actor is gone or its squad cannot be found. Looked up on each call, because a
// soldier may die or change squads between two questions.
ZT_ServerEntity_Squad* DefenderSquadOf(Kovo_Project_Brain const& rxBrain)
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid());
    return pxActor ? ZT_ServerEntity_Squad::FindSquad(pxActor->GetSquadGuid()) : nullptr;
}

// The squad's location defend while it is the squad's tracked behaviour.
ZT_Behaviour_BTA_SquadLocationDefend* SquadDefendNodeOf(Kovo_Project_Brain const& rxBrain)
{
    // The cast relies on the lookup by the type's own ID. The result is null while the squad
    // tracks some other behaviour, so callers must test it even when they know there is a squad.
    ZT_ServerEntity_Squad const* const pxSquad = DefenderSquadOf(rxBrain);
    return pxSquad ? static_cast<ZT_Behaviour_BTA_SquadLocationDefend*>(
                         pxSquad->GetTrackedBehaviourOfType(ZT_Behaviour_BTA_SquadLocationDefend::kuTypeID))
                   : nullptr;
}

ZT_Behaviour_BTA_FireWeapon* FireOf(Kovo_Project_Brain const& rxBrain)
{
    return rxBrain.GetFireWeaponBehaviour();
}
} // namespace
} // namespace ZT_LocationDefend_Neighbours_Local

using namespace ZT_LocationDefend_Neighbours_Local;

// Initialised with the address of a static object, which is a constant, so the pointer is already
// set before any run-time initialisation begins.
ZT_LocationDefend_Neighbours* ZT_LocationDefend_Neighbours::s_pxInstalled = &s_xDefault;

void ZT_LocationDefend_Neighbours::Install(ZT_LocationDefend_Neighbours* pxNeighbours)
{
    // Never null afterwards, so users need no test. The object is not owned: whoever installs one
    // must keep it alive and install null, or another one, before destroying it.
    s_pxInstalled = pxNeighbours ? pxNeighbours : &s_xDefault;
}

unsigned int ZT_LocationDefend_Neighbours::GetBestThreat(Kovo_Project_Brain const& rxBrain) const { return rxBrain.GetBestThreatGuid(false); }

Tolva_Vector_3 ZT_LocationDefend_Neighbours::GetBestThreatPosition(Kovo_Project_Brain& rxBrain) const
{
    return rxBrain.GetBestThreatPosition(false);
}

unsigned int ZT_LocationDefend_Neighbours::GetKnownLKPState(Kovo_Project_Brain const& rxBrain, unsigned int uGuid) const
{
    return rxBrain.GetKnownLKPState(uGuid);
}

bool ZT_LocationDefend_Neighbours::HasVisionTimer(Kovo_Project_Brain const& rxBrain, VisionTimer eTimer) const
{
    // Each timer is a separate question to the brain, asked with kuNoGuid because the caller names
    // no threat. A value outside the three cases drops out of the switch and gives false.
    switch (eTimer)
    {
    case kuAcquiring: return rxBrain.IsAcquiring(kuNoGuid);
    case kuReAcquiring: return rxBrain.IsReAcquiring(kuNoGuid);
    case kuPropagating: return rxBrain.IsPropagating(kuNoGuid);
    }
    return false;
}

bool ZT_LocationDefend_Neighbours::IsInCombat(Kovo_Project_Brain const& rxBrain) const { return rxBrain.IsInCombat(kuNoGuid); }

bool ZT_LocationDefend_Neighbours::IsAwareOf(Kovo_Project_Brain const& rxBrain, unsigned int uGuid, float fLevel) const
{
    return rxBrain.IsAwareOf(uGuid, fLevel);
}

float ZT_LocationDefend_Neighbours::GetTime() const { return Tolva_Timers::GetLocalScaledTime(); }

// The guid decides which actor is read, and it may be the soldier, its threat or anyone else, so
// the brain is not used.
bool ZT_LocationDefend_Neighbours::GetActor(Kovo_Project_Brain const& /*rxBrain*/, unsigned int uGuid, Actor& rxOut) const
{
    rxOut = Actor();
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    // Only bExists tells a missing actor from one whose values happen to equal the defaults, for
    // callers that keep the struct and not the result.
    if (!pxActor)
        return false;
    rxOut.bExists = true;
    rxOut.bPlayer = pxActor->IsPlayer();
    rxOut.xPosition = pxActor->GetPosition();
    rxOut.xVelocity = pxActor->GetVelocity();
    // The third column of the orientation matrix is the forward axis: an unrotated actor, with the
    // identity matrix, faces (0, 0, 1).
    rxOut.xForward = pxActor->GetOrientation().GetColumn(2);
    rxOut.fHealth = pxActor->GetHealth();
    rxOut.iEnemyType = pxActor->GetEnemyType();
    rxOut.uAllegiance = pxActor->GetAllegianceID();
    // The dressing the actor was last asked for (0 once cancelled), and
    // whether its client half plays the dressing sequence or waits for it.
    rxOut.iDressing = pxActor->GetBehaviourDressingAnimation();
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uGuid);
    // The client half may be missing while the server actor exists, so the pointer is tested
    // first; without it no dressing counts as playing.
    rxOut.bDressingPlaying = pxClient && pxClient->IsSequenceActiveForAI(ZT_ServerEntity_Actor::kuDressingSequence, true);
    if (pxClient)
    {
        rxOut.bClient = true;
        rxOut.bClientSequence = pxClient->IsSequenceActiveForAI(false);
        rxOut.uAnimationFlags = static_cast<unsigned int>(pxClient->GetAnimationFlags());
    }
    // Its brain's running reaction and the investigation manager's answers,
    // both kept by the main thread: a worker's read answers none.
    if (!Tolva_Thread_System::IsMainThread())
        return true;
    // An actor without a project brain keeps the default reaction values, and the investigation
    // answers below are still filled in.
    if (Kovo_Project_Brain const* const pxBrain = pxActor->GetProjectBrain())
    {
        ZT_AIReactionMap const& rxMap = pxBrain->GetReactionMap();
        rxOut.bReacting = rxMap.GetNumRunningReactions() != 0;
        unsigned int const uCurrent = rxMap.GetCurrentReactionID();
        // The map is asked for an event only if a reaction is current. Otherwise the event is 0,
        // which readers can take as none.
        rxOut.uReactionEvent = uCurrent ? rxMap.FindReactionEventID(uCurrent) : 0u;
    }
    ZT_Investigation_Manager const& rxInvestigations = Kovo_Project_System::GetInvestigationManager();
    // About the actor asked for, while bAnyInvestigation below is true as soon as anybody's
    // investigation is registered.
    rxOut.bInvestigating = rxInvestigations.IsInvestigating(uGuid);
    rxOut.bAnyInvestigation = !rxInvestigations.GetInvestigations().empty();
    return true;
}

void ZT_LocationDefend_Neighbours::StopReaction(Kovo_Project_Brain& rxBrain)
{
    // Goes through the brain's own replaceable neighbours and names the soldier by guid, so a
    // substitute installed there also sees this request.
    Kovo_Project_BrainNeighbours::Get().StopCurrentReaction(rxBrain.GetOwnerGuid(), false);
}

bool ZT_LocationDefend_Neighbours::GetThreatRecord(Kovo_Project_Brain const& /*rxBrain*/, unsigned int uThreat, ThreatRecord& rxOut) const
{
    rxOut = ThreatRecord();
    // Held to the end of the function: rxRecord below is a reference into the guarded collection,
    // so the values have to be copied out before the scope closes.
    Tolva_ReaderGate::ReadScope xRead(ZT_Knowledge_Vision::GetCollectionGate(), false);
    ZT_Knowledge_Vision* const pxVision = ZT_Knowledge_Vision::Find(uThreat);
    if (!pxVision)
        return false;
    // The vision record's last-known-position part: its state, detection
    // and triangulation (the confirmed level), validator and whistler.
    ZT_Knowledge_RelocationData const& rxRecord = pxVision->GetRelocationData();
    rxOut.iValidation = static_cast<int>(rxRecord.m_eState);
    rxOut.fDetection = rxRecord.m_fDetectionRatio;
    rxOut.fConfirmed = rxRecord.m_fTriangulationRatio;
    rxOut.uValidator = rxRecord.m_uAssociatedGuid;
    rxOut.uWhistler = rxRecord.m_uOfficerWhistleGuid;
    return true;
}

void ZT_LocationDefend_Neighbours::RegisterWhistle(Kovo_Project_Brain& rxBrain, unsigned int uThreat)
{
    Tolva_ReaderGate::ReadScope xRead(ZT_Knowledge_Vision::GetCollectionGate(), false);
    // The whistler is the soldier itself. A threat without a vision record leaves nothing to
    // register on, and the call has no effect.
    if (ZT_Knowledge_Vision* const pxVision = ZT_Knowledge_Vision::Find(uThreat))
        pxVision->GetRelocationData().RegisterOfficerWhistle(rxBrain.GetOwnerGuid());
}

bool ZT_LocationDefend_Neighbours::GetSquad(Kovo_Project_Brain const& rxBrain, Squad& rxOut) const
{
    rxOut = Squad();
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid());
    // The actor is looked up here instead of through DefenderSquadOf because its position is
    // needed again for the volume test at the end.
    ZT_ServerEntity_Squad const* const pxSquad = pxActor ? ZT_ServerEntity_Squad::FindSquad(pxActor->GetSquadGuid()) : nullptr;
    if (!pxSquad)
        return false;
    // The squad names its VIP by guid, with kuNoGuid standing for none.
    rxOut.bHasVIP = pxSquad->GetVIPGuid() != kuNoGuid;
    rxOut.uFlags = pxSquad->GetFlags();
    rxOut.xPosition = pxSquad->GetPosition();
    rxOut.uBestThreat = pxSquad->GetBestThreatGuid();
    {
        // Its last known position is the vision record's (read from workers too).
        Tolva_ReaderGate::ReadScope xRead(ZT_Knowledge_Vision::GetCollectionGate(), false);
        // The inner block keeps the gate open for this one read, so it is closed again before the
        // members' brains are asked below.
        rxOut.xBestThreatPosition = pxSquad->GetSquadBestThreatPosition();
    }
    rxOut.uShadowTarget = pxSquad->GetShadowTargetGuid();
    // Asking each member's brain is for the main thread: a worker (the threat
    // update, which reads only the VIP and the shadow target) is told none.
    rxOut.bAnyMemberInCombat = Tolva_Thread_System::IsMainThread() && pxSquad->IsAnyMemberInCombat();
    rxOut.bHasDefendNode = SquadDefendNodeOf(rxBrain) != nullptr;
    // The current goal's volume (the squad holds no assigned volume of its own).
    ZT_GoalState const* const pxGoal = pxSquad->GetCurrentGoalState();
    rxOut.bGoal = pxGoal != nullptr;
    // Kind 0 is also what a squad without a goal shows, so read bGoal before giving the number a
    // meaning.
    rxOut.iGoalKind = pxGoal ? static_cast<int>(pxGoal->uGoalType) : 0;
    // The volume may be null although there is a goal, when the goal's guid finds no volume in the
    // list. bGoal can thus be true while bVolume is false.
    ZT_ServerEntity_GoalVolume const* const pxVolume =
        pxGoal ? ZT_ServerEntity_GoalVolume::GetList().FindEntity(pxGoal->uGoalVolumeGuid, true) : nullptr;
    if (pxVolume)
    {
        rxOut.bVolume = true;
        rxOut.uVolumeGuid = pxVolume->GetGuid();
        rxOut.xVolumeCentre = pxVolume->GetVolumeCentre();
        rxOut.fVolumeRadius = pxVolume->GetVolumeRadius();
        bool bInside = false;
        // Both the call's result and its output flag must be true, so a test that could not be
        // made counts as outside. pxActor cannot be null here, since the squad was found through
        // it.
        rxOut.bInsideVolume = ZT_AIGoal_Neighbours::Get().GoalVolumeContains(rxOut.uVolumeGuid, pxActor->GetPosition(), bInside) && bInside;
    }
    return true;
}

void ZT_LocationDefend_Neighbours::SetMemberFinished(Kovo_Project_Brain& rxBrain, bool bFinished)
{
    // Looked up once for both branches. A soldier whose squad does not track a location defend
    // changes nothing, whichever way bFinished points.
    ZT_Behaviour_BTA_SquadLocationDefend* const pxDefend = SquadDefendNodeOf(rxBrain);
    if (pxDefend && bFinished)
        pxDefend->SetMemberFinished(rxBrain.GetOwnerGuid());
    else if (pxDefend)
        pxDefend->SetMemberNotFinished(rxBrain.GetOwnerGuid());
}

bool ZT_LocationDefend_Neighbours::AreAllMembersFinished(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Behaviour_BTA_SquadLocationDefend const* const pxDefend = SquadDefendNodeOf(rxBrain);
    // False without a tracked defend node, so a soldier waiting on this alone would wait on;
    // GetSquad's bHasDefendNode tells the two cases apart.
    return pxDefend && pxDefend->AreAllMembersFinished();
}

bool ZT_LocationDefend_Neighbours::CanThrowGrenadeAt(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxAt) const
{
    // The brain's general permission comes first, and the check at the target is skipped when that
    // already says no.
    return rxBrain.CanThrowGrenade() && rxBrain.IsThrowSafe(rxAt);
}

void ZT_LocationDefend_Neighbours::GetCover(Kovo_Project_Brain const& rxBrain, Cover& rxOut) const
{
    rxOut = Cover();
    ZT_Behaviour_Helper_CoverPeek const& rxPeek = rxBrain.GetCoverPeekHelper();
    // The helper's own fields are copied even if the guid no longer leads to a cover point.
    // Position, orientation and bAtCover have a meaning only when bRegistered is true.
    rxOut.uGuid = rxPeek.coverpointGuid;
    rxOut.iPeekState = rxPeek.peekState;
    rxOut.bPeekInPlace = rxPeek.peekInPlace;
    rxOut.fPeekInStartTime = rxPeek.peekInStartTime;
    rxOut.bThreatenedWhilePeeking = rxPeek.threatenedWhilePeeking;
    if (ZT_ServerNode_Coverpoint const* const pxCover = rxPeek.GetCoverpoint())
    {
        rxOut.bRegistered = true;
        rxOut.xPosition = pxCover->GetPosition();
        pxCover->GetOrientation(rxOut.xOrientation);
        rxOut.bAtCover = rxPeek.IsAtCoverpoint();
    }
}

bool ZT_LocationDefend_Neighbours::CoverProtectsFrom(Kovo_Project_Brain const& rxBrain, unsigned int uCover, Tolva_Vector_3 const& rxFrom) const
{
    ZT_ServerNode_Coverpoint const* const pxCover = rxBrain.GetCoverPeekHelper().GetCoverpoint();
    // Answers for the cover point the helper currently uses, and for no other. If uCover names a
    // different one the result is false, which then means "not asked" rather than "exposed".
    return pxCover && rxBrain.GetCoverPeekHelper().coverpointGuid == uCover && pxCover->ProvidesCoverFrom(rxFrom, false);
}

void ZT_LocationDefend_Neighbours::GetMovement(Kovo_Project_Brain const& rxBrain, Movement& rxOut) const
{
    rxOut = Movement();
    ZT_Behaviour_Movement const* const pxMove = rxBrain.GetMovementBehaviour();
    if (!pxMove)
        return;
    rxOut.bExists = true;
    rxOut.bMovingOnPath = pxMove->IsTraversing();
    rxOut.bStartPending = pxMove->IsStartRequested();
    rxOut.bFullyIdle = pxMove->IsFullyIdle();
    // A requested start counts as not finished, so the moment between the order and the first step
    // is not mistaken for arrival. A running path search does not count: with no walk and no
    // pending start this is true, and iPathStatus has to be read as well.
    rxOut.bFinished = !pxMove->IsTraversing() && !rxOut.bStartPending;
    rxOut.iPathStatus = pxMove->GetSearchStatus();
    rxOut.fPathLength = pxMove->GetPathLength(true);
}

void ZT_LocationDefend_Neighbours::GetWeapon(Kovo_Project_Brain const& rxBrain, unsigned int /*uThreat*/, Weapon& rxOut) const
{
    rxOut = Weapon();
    // Without a fire-weapon node, bAiming and bIdle keep their defaults and bFireNode stays false.
    // The reload question goes to the brain and is answered either way.
    if (ZT_Behaviour_BTA_FireWeapon const* const pxFire = FireOf(rxBrain))
    {
        rxOut.bFireNode = true;
        rxOut.bAiming = pxFire->IsAimingRequested();
        rxOut.bIdle = pxFire->IsWeaponIdle();
    }
    rxOut.bReloadSoon = rxBrain.RequiresReloadSoon();
}

bool ZT_LocationDefend_Neighbours::ResumeCover(Kovo_Project_Brain& rxBrain) { return rxBrain.GetCoverPeekHelper().Resume(); }

void ZT_LocationDefend_Neighbours::RegisterCover(Kovo_Project_Brain& rxBrain, unsigned int uCover)
{
    ZT_Behaviour_Helper_CoverPeek& rxPeek = rxBrain.GetCoverPeekHelper();
    // Must come first: the allowed states are generated for the helper's current cover point, and
    // before this call that would still be the previous one.
    rxPeek.RegisterUsingCoverpoint(uCover);
    rxPeek.GenerateAllowedCoverStatesForCurrentCoverpoint();
}

void ZT_LocationDefend_Neighbours::ResetCover(Kovo_Project_Brain& rxBrain) { rxBrain.GetCoverPeekHelper().Reset(); }

bool ZT_LocationDefend_Neighbours::PeekOut(Kovo_Project_Brain& rxBrain, bool bInPlace, int iPeekState)
{
    // The number is turned into the helper's enumeration without a range check, so the caller has
    // to pass a value of ZT_PEEK_STATE.
    return rxBrain.GetCoverPeekHelper().PeekOut(bInPlace, static_cast<ZT_PEEK_STATE>(iPeekState));
}

bool ZT_LocationDefend_Neighbours::PeekIn(Kovo_Project_Brain& rxBrain) { return rxBrain.GetCoverPeekHelper().PeekIn(); }

bool ZT_LocationDefend_Neighbours::UpdatePeekTime(Kovo_Project_Brain& rxBrain, float fTimeStep)
{
    return rxBrain.GetCoverPeekHelper().UpdatePeekTime(fTimeStep);
}

int ZT_LocationDefend_Neighbours::SelectRandomPeekState(Kovo_Project_Brain& rxBrain)
{
    return rxBrain.GetCoverPeekHelper().SelectRandomPeekState();
}

bool ZT_LocationDefend_Neighbours::CheckPeekLock(Kovo_Project_Brain const& rxBrain, bool bLeft) const
{
    return rxBrain.GetCoverPeekHelper().CheckPeekLock(bLeft);
}

void ZT_LocationDefend_Neighbours::ExitCover(Kovo_Project_Brain& rxBrain) { rxBrain.GetCoverPeekHelper().OnExitBehaviour(); }

// Lets go of everything that still searches for this soldier: the movement's own work, the shared
// cover searches and the route to the threat. May be called repeatedly, as a soldier without a
// held entry simply returns early.
void ZT_LocationDefend_Neighbours::ResetSearches(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour())
        pxMove->AsynchStopWork();
    s_xSearches.StopAll(rxBrain);
    auto const it = Held().find(rxBrain.GetOwnerGuid());
    if (it == Held().end())
        return;
    // Before the erase, because the functor was given a pointer to the path stored inside this
    // entry; erasing first would leave it pointing at freed memory.
    Release(rxBrain, it->second.pxThreatRoute);
    Held().erase(it);
}

bool ZT_LocationDefend_Neighbours::StartCoverSearch(Kovo_Project_Brain& rxBrain, CoverSearch const& rxSearch)
{
    // The search is kept per soldier in the shared searches object. Its outcome is polled with
    // GetCoverResult, and ResetSearches stops it.
    return s_xSearches.StartCoverSearch(rxBrain, rxSearch);
}

void ZT_LocationDefend_Neighbours::GetCoverResult(Kovo_Project_Brain const& rxBrain, CoverResult& rxOut) const
{
    s_xSearches.GetCoverFound(rxBrain, rxOut);
}

void ZT_LocationDefend_Neighbours::StartRouteToCover(Kovo_Project_Brain& rxBrain, unsigned int uCover)
{
    using Tolva_Navigation::ZT_TestParams;
    ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour();
    Tolva_ServerNode_Coverpoint const* const pxCover = Tolva_ServerNode_Coverpoint::FindCoverpoint(uCover);
    // Both are checked before anything is touched, so a vanished cover point leaves the running
    // route and the movement settings as they were.
    if (!pxMove || !pxCover)
        return;
    // The earlier route ends before the movement gets its new settings, so it does not carry on
    // under values meant for this one.
    s_xSearches.StopRoute(rxBrain);
    pxMove->SetArrivalRange(0.5f);
    pxMove->SetSpeed(0.5f);
    pxMove->SetFollowMode(false);
    Tolva_Matrix_3x3 xFacing;
    pxCover->GetOrientation(xFacing);
    // The soldier is to end up turned the way the cover point faces, so the orientation is passed
    // on before the route is started.
    pxMove->SetStopOrientation(xFacing);
    // The ends are placed with weights as cost and the cover point kept
    // where it is; the search then runs with the swapped pair.
    Tolva_Navigation::TestParams const& rxBrainParams = rxBrain.GetTestParams();
    s_xSearches.StartRoute(rxBrain, pxCover->GetPosition(), ZT_TestParams::CopyForRoute(rxBrainParams),
                           ZT_TestParams::CopyForRoute(rxBrainParams, true), rxBrainParams);
}

void ZT_LocationDefend_Neighbours::StartRouteToThreat(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxTo)
{
    using namespace Tolva_Navigation;
    // Creates the entry on first use. References to elements of an unordered_map survive a rehash,
    // so the path's address stays valid for the search even when other soldiers are added.
    HeldSearches& rxHeld = Held()[rxBrain.GetOwnerGuid()];
    // The order matters: the old functor may still be writing into xThreatRoute, so it is released
    // before the path is cleared and handed to the next one.
    Release(rxBrain, rxHeld.pxThreatRoute);
    rxHeld.xThreatRoute.Clear();
    auto* const pxRoute = MakeFunctor<FromToPathFindFunctor>(rxBrain, FromToPathFindFunctor::kiKind);
    // The entry stays behind with a null functor and an empty path, and GetThreatRoute then
    // reports -1 with length 0.
    if (!pxRoute)
        return;
    Tolva_Vector_3 xFrom;
    rxBrain.GetPosition(xFrom);
    pxRoute->SetFromToPos(xFrom, rxTo);
    pxRoute->SetOutputPath(&rxHeld.xThreatRoute);
    // Stored before the search is launched, so that from its first moment it can be polled and
    // released through the entry.
    rxHeld.pxThreatRoute = pxRoute;
    Tolva_AI_Navigation_System::AsynchSearchWaypoints(pxRoute);
}

int ZT_LocationDefend_Neighbours::GetThreatRoute(Kovo_Project_Brain const& rxBrain, float& rfLength) const
{
    // Set in all cases, so a caller that ignores the status reads 0 rather than an old length. A 0
    // can therefore mean "not ready" as well as "no distance".
    rfLength = 0.0f;
    HeldSearches const* const pxHeld = FindHeld(rxBrain);
    int const iStatus = pxHeld ? StatusOf(pxHeld->pxThreatRoute) : -1;
    // The path is read only once the search is done, since until then the search may still be
    // filling it.
    if (iStatus == Tolva_Navigation::kiStatusDone)
        rfLength = Tolva_Navigation::GetPathLength(pxHeld->xThreatRoute);
    // The status is -1 when no route was started or the functor could not be made; otherwise it is
    // the functor's own, so callers can go on polling while it works.
    return iStatus;
}

void ZT_LocationDefend_Neighbours::StopMovement(Kovo_Project_Brain& rxBrain) { rxBrain.StopMovementBehaviour(true); }

void ZT_LocationDefend_Neighbours::StopWithAnimation(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxFacing)
{
    if (ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour())
    {
        // Stops the traversal first and then names the direction to face while stopping. Without a
        // movement behaviour neither happens.
        pxMove->StopPathTraversalWithAnim();
        pxMove->SetStopDirection(rxFacing);
    }
}

void ZT_LocationDefend_Neighbours::SetWalk(Kovo_Project_Brain& rxBrain, int iEndStance, float fArrival, float fSpeed, bool bFollow, bool bStart)
{
    ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour();
    if (!pxMove)
        return;
    // A negative stance means "leave it": passing -1 changes range, speed and follow mode but
    // keeps the end stance set earlier.
    if (iEndStance >= 0)
        pxMove->SetEndStance(iEndStance);
    pxMove->SetArrivalRange(fArrival);
    pxMove->SetSpeed(fSpeed);
    pxMove->SetFollowMode(bFollow);
    // With bStart false the settings are merely prepared, for instance while a path is still being
    // searched, and the walk needs a later call to begin.
    if (bStart)
        pxMove->StartPathTraversal();
}

void ZT_LocationDefend_Neighbours::SetStance(Kovo_Project_Brain& rxBrain, int iStance)
{
    ZT_SoldierCommands::SetStance(rxBrain.GetOwnerGuid(), iStance);
}

void ZT_LocationDefend_Neighbours::PlayDressing(Kovo_Project_Brain& rxBrain, int iAnimation, float fAngle)
{
    ZT_SoldierCommands::PlayDressing(rxBrain.GetOwnerGuid(), iAnimation, fAngle);
}

void ZT_LocationDefend_Neighbours::CancelDressing(Kovo_Project_Brain& rxBrain) { ZT_SoldierCommands::CancelDressing(rxBrain.GetOwnerGuid()); }

void ZT_LocationDefend_Neighbours::SetDressingAngle(Kovo_Project_Brain& rxBrain, float fAngle)
{
    // Sent by the brain itself, unlike the dressing orders above, which name the soldier by guid
    // to the shared soldier commands.
    rxBrain.SetAndSendAIBehaviourDressingAngleToClient(fAngle);
}

void ZT_LocationDefend_Neighbours::SetLockFollowSuspended(Kovo_Project_Brain& rxBrain)
{
    // This call only switches the suspension on; it takes no flag to switch it off again.
    if (ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour())
        pxMove->SetLockFollowSuspended(true);
}

bool ZT_LocationDefend_Neighbours::StepTo(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxAt)
{
    ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour();
    if (!pxMove)
        return false;
    // A fifth of the 0.5 used for the route to cover, so this short step ends much closer to the
    // requested point.
    pxMove->SetArrivalRange(0.1f);
    pxMove->SetSpeed(0.0f);
    pxMove->SetFollowMode(true);
    // Any result other than 1 counts as no path and the walk is not started. The range, speed and
    // follow mode set above stay in force even then, so a caller that falls back to another move
    // has to set its own.
    if (pxMove->AsynchFindPathTo(rxAt, true) != 1)
        return false;
    pxMove->StartPathTraversal();
    return true;
}

void ZT_LocationDefend_Neighbours::StartFiring(Kovo_Project_Brain& rxBrain)
{
    // A soldier without a fire-weapon node ignores the request, as it does the stop and aim
    // requests below; GetWeapon's bFireNode shows beforehand whether they can work.
    if (ZT_Behaviour_BTA_FireWeapon* const pxFire = FireOf(rxBrain))
        pxFire->RequestStartFiring(false, false, kuNoGuid);
}

void ZT_LocationDefend_Neighbours::StopFiring(Kovo_Project_Brain& rxBrain, bool bStopAiming)
{
    // With bStopAiming false the weapon stops firing without a request to lower the aim, which
    // lets firing resume from the same pose.
    if (ZT_Behaviour_BTA_FireWeapon* const pxFire = FireOf(rxBrain))
        pxFire->RequestStopFiring(bStopAiming);
}

void ZT_LocationDefend_Neighbours::StartAiming(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Behaviour_BTA_FireWeapon* const pxFire = FireOf(rxBrain))
        pxFire->RequestStartAiming(false);
}

bool ZT_LocationDefend_Neighbours::GetAimDirection(Kovo_Project_Brain& rxBrain, unsigned int uThreat, Tolva_Vector_3& rxOut) const
{
    // False means that the brain found no direction, so rxOut should not be used without checking
    // the result.
    return rxBrain.GetAppropriateLookDirectionForTarget(uThreat, rxOut);
}

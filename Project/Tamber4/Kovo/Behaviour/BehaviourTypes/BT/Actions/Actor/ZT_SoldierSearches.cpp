/*
 * Keeps, under each soldier's owner guid, the navigation functors made through his brain and gives
 * them back through that brain. A start call releases the earlier functor of its kind, creates and
 * sets up a new one, then hands it to the navigation system or the movement behaviour to work on
 * asynchronously, after which callers poll and finally stop it. The map is reached through
 * Current(), which empties it when the AI session has changed, before a pointer from the old
 * session can be read.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_SoldierSearches.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_Functors.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_Coverpoint.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"

#include <unordered_map>

namespace ZT_SoldierSearches_Local
{
namespace
{
// Takes the pointer by reference so that the slot is nulled along with the destroy; releasing the
// same slot twice then does nothing the second time.
template <class T>
void ReleaseHeldFunctor(Kovo_Project_Brain& rxBrain, T*& rpxFunctor)
{
    if (rpxFunctor)
        rxBrain.DestroyNavigationFunctor(rpxFunctor);
    rpxFunctor = nullptr;
}
} // namespace
} // namespace ZT_SoldierSearches_Local

using ZT_SoldierSearches_Local::ReleaseHeldFunctor;

// One soldier's functors as raw pointers: erasing an entry destroys none of them, so within a
// session they are released through the brain before the entry goes.
struct ZT_SoldierSearches::Held
{
    Tolva_Navigation::ZT_BreadthFirst_Cover_Functor* pxCover = nullptr;
    Tolva_Navigation::FromToPathFindFunctor* pxPath = nullptr;
    Tolva_Navigation::PathRefineFunctor* pxRefine = nullptr;
};

struct ZT_SoldierSearches::HeldBySoldier : std::unordered_map<unsigned int, Held>
{
    unsigned int uSession = 0;
};

ZT_SoldierSearches::ZT_SoldierSearches() : m_pxHeld(std::make_unique<HeldBySoldier>()) {}
// Defined here, where HeldBySoldier is a complete type, because the unique_ptr needs it complete
// to delete it.
ZT_SoldierSearches::~ZT_SoldierSearches() = default;

// Const for the sake of the getters, yet it can empty the map, since the unique_ptr's constness
// does not reach what it points to. With 3 stored and a session of 4, the entries are dropped
// without DestroyNavigationFunctor and 4 is stored, so later calls in that session leave the map
// alone.
ZT_SoldierSearches::HeldBySoldier& ZT_SoldierSearches::Current() const
{
    HeldBySoldier& rxHeld = *m_pxHeld;
    if (rxHeld.uSession != Kovo_Project_System::GetSession())
    {
        rxHeld.clear();
        rxHeld.uSession = Kovo_Project_System::GetSession();
    }
    return rxHeld;
}

// Does not insert, unlike the operator[] in the start calls, so polling a soldier without searches
// leaves no empty entry behind.
ZT_SoldierSearches::Held const* ZT_SoldierSearches::Find(Kovo_Project_Brain const& rxBrain) const
{
    auto const it = Current().find(rxBrain.GetOwnerGuid());
    return it == Current().end() ? nullptr : &it->second;
}

bool ZT_SoldierSearches::StartCoverSearch(Kovo_Project_Brain& rxBrain, CoverStart const& rxStart)
{
    using Tolva_Navigation::ZT_BreadthFirst_Cover_Functor;
    Held& rxHeld = Current()[rxBrain.GetOwnerGuid()];
    // The old search goes before the new one is made, so a failed creation leaves the soldier with
    // no cover search rather than the previous one.
    ReleaseHeldFunctor(rxBrain, rxHeld.pxCover);
    auto* const pxCover = static_cast<ZT_BreadthFirst_Cover_Functor*>(
        rxBrain.CreateNavigationFunctorWithParams(ZT_BreadthFirst_Cover_Functor::kiKind, ZT_BreadthFirst_Cover_Functor::kiKind));
    if (!pxCover)
        return false;
    // The threat is the search's one destination; cover too near it, or too
    // near the start (the cover being left), is refused, and so is cover
    // scoring below the current cover; the restricting volume bounds the
    // cover points.
    pxCover->Initialise(rxStart.xCentre, &rxStart.xThreat, 1, rxBrain.GetOwnerGuid(), rxStart.fRadius);
    // Both limits are squared: for a minimum distance of 5 the caller passes 25.
    pxCover->m_fMinDistanceFromDestinationSqd = rxStart.fMinThreatDistanceSq;
    pxCover->m_fMinDistanceFromStartSqd = rxStart.fMinCoverDistanceSq;
    pxCover->SetCurrentCoverGuid(rxStart.uCurrentCover);
    pxCover->m_uGoalVolumeGuid = rxStart.uRestrictingVolume;
    rxHeld.pxCover = pxCover;
    // Comes last, once the limits are set and the functor is stored where GetCoverFound and
    // StopCoverSearch will find it.
    Tolva_AI_Navigation_System::AsynchSearchWaypoints(pxCover);
    return true;
}

void ZT_SoldierSearches::GetCoverFound(Kovo_Project_Brain const& rxBrain, CoverFound& rxOut, unsigned char ucLockKinds) const
{
    // Reset first so that each early return leaves defaults behind: status -1 when no search is
    // held, and uCover 999 until a cover point is resolved.
    rxOut = CoverFound();
    Held const* const pxHeld = Find(rxBrain);
    if (!pxHeld || !pxHeld->pxCover)
        return;
    rxOut.iStatus = pxHeld->pxCover->GetStatus();
    if (rxOut.iStatus != Tolva_Navigation::kiStatusDone)
        return;
    // The functor keeps a guid, so the cover point is looked up again on each poll. If it is not
    // found, the status still says done while uCover stays 999; callers need to test both.
    Tolva_ServerNode_Coverpoint const* const pxFound = Tolva_ServerNode_Coverpoint::FindCoverpoint(pxHeld->pxCover->m_uBestCoverGuid);
    if (!pxFound)
        return;
    rxOut.uCover = pxFound->GetGuid();
    rxOut.bOccupied = pxFound->IsOccupied();
    rxOut.bLocked = ZT_LockSpace::IsLocked(pxFound->GetPosition(), rxBrain.GetOwnerGuid(), ucLockKinds, ZT_LockSpace::GetLockSizeCover());
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid());
    // Without an actor, or with a cover point of another class, the side cannot be judged and
    // bUsable keeps its default of true.
    if (pxActor && pxFound->IsBaseOrDerivativeOf(ZT_ServerNode_Coverpoint::kusClassID))
        rxOut.bUsable = static_cast<ZT_ServerNode_Coverpoint const*>(pxFound)->CanUse(pxActor->GetAllegianceID());
}

void ZT_SoldierSearches::StopCoverSearch(Kovo_Project_Brain& rxBrain)
{
    auto const it = Current().find(rxBrain.GetOwnerGuid());
    if (it == Current().end())
        return;
    ReleaseHeldFunctor(rxBrain, it->second.pxCover);
    // The route's pointers live in the same entry and would be lost with it, so it is erased only
    // when both are null.
    if (!it->second.pxPath && !it->second.pxRefine)
        Current().erase(it);
}

void ZT_SoldierSearches::ReleaseRoute(Kovo_Project_Brain& rxBrain, Held& rxHeld)
{
    ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour();
    // The movement may still be working on these functors, so it is stopped before they are
    // destroyed, but only if it holds one of them; a path it was given since by someone else keeps
    // running. The null tests stop an empty slot from matching a movement that has no functor.
    if (pxMove && ((rxHeld.pxPath && pxMove->GetSearchFunctor() == rxHeld.pxPath) ||
                   (rxHeld.pxRefine && pxMove->GetRefineFunctor() == rxHeld.pxRefine)))
        pxMove->AsynchStopWork();
    ReleaseHeldFunctor(rxBrain, rxHeld.pxPath);
    ReleaseHeldFunctor(rxBrain, rxHeld.pxRefine);
}

bool ZT_SoldierSearches::StartRoute(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxTo, Tolva_Navigation::TestParams const& rxEnds,
                                    Tolva_Navigation::TestParams const& rxSearch, Tolva_Navigation::TestParams const& rxRefine)
{
    using namespace Tolva_Navigation;
    ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour();
    // Tested before anything is released, so this failure leaves a route already held as it was.
    if (!pxMove)
        return false;
    Held& rxHeld = Current()[rxBrain.GetOwnerGuid()];
    ReleaseRoute(rxBrain, rxHeld);
    auto* const pxPath =
        static_cast<FromToPathFindFunctor*>(rxBrain.CreateNavigationFunctorWithParams(FromToPathFindFunctor::kiKind, FromToPathFindFunctor::kiKind, &rxEnds));
    if (!pxPath)
        return false;
    auto* const pxRefine = static_cast<PathRefineFunctor*>(
        rxBrain.CreateNavigationFunctorWithParams(PathStripAndSmoothFunctor::kiKind, PathRefineFunctor::kiKind, &rxRefine));
    rxHeld.pxPath = pxPath;
    rxHeld.pxRefine = pxRefine;
    Tolva_Vector_3 xFrom;
    rxBrain.GetPosition(xFrom);
    // The ends find their waypoints (and the destination its resolved
    // position) under the first parameters; the search runs under the second.
    pxPath->SetFromToPos(xFrom, rxTo);
    // Compared by address, not by value: a caller that passes one object for both keeps the
    // parameters given at creation. Otherwise the functor gets a clone, so rxSearch need not
    // outlive the call.
    if (&rxSearch != &rxEnds)
        pxPath->SetTestParams(rxSearch.Clone());
    pxMove->AsynchFindPath(pxPath, pxRefine);
    return true;
}

// The entry stays in the map with its route slots null, and a cover search in it is not touched.
void ZT_SoldierSearches::StopRoute(Kovo_Project_Brain& rxBrain)
{
    auto const it = Current().find(rxBrain.GetOwnerGuid());
    if (it != Current().end())
        ReleaseRoute(rxBrain, it->second);
}

// The pointer is only borrowed: a new StartRoute, StopRoute or StopAll destroys the functor behind
// it.
Tolva_Navigation::FromToPathFindFunctor const* ZT_SoldierSearches::GetRoute(Kovo_Project_Brain const& rxBrain) const
{
    Held const* const pxHeld = Find(rxBrain);
    return pxHeld ? pxHeld->pxPath : nullptr;
}

void ZT_SoldierSearches::StopAll(Kovo_Project_Brain& rxBrain)
{
    auto const it = Current().find(rxBrain.GetOwnerGuid());
    if (it == Current().end())
        return;
    ReleaseRoute(rxBrain, it->second);
    ReleaseHeldFunctor(rxBrain, it->second.pxCover);
    // Erased last, since both releases work on the entry and the functors could no longer be
    // reached without it.
    Current().erase(it);
}

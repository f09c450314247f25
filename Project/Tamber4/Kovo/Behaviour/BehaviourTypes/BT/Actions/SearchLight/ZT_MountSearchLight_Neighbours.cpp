/*
 * Answers the questions and carries out the requests of the mount action through one replaceable
 * object. Get returns the installed object, or the default whose methods are defined here and
 * forward to the search light, actor, squad, movement and investigation systems. Entities are
 * looked up by guid on each call and no pointer to them is kept between calls, so one that has
 * gone turns a request into nothing and a query into a neutral answer. For movement, StartPath
 * comes first, PollPath follows its search, StartTraversal sets the soldier walking and
 * HasStoppedMoving tells when he is done.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SearchLight/ZT_MountSearchLight_Neighbours.h"

#include "Project/Kovo/Behaviour/BehaviourTypes/Gamescene/Kovo_Behaviour_GS2Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SearchLight/ZT_ClientEntity_SearchLight.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SearchLight/ZT_ServerEntity_SearchLight.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Investigation_Manager.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_SearchLight.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"

namespace ZT_MountSearchLight_Neighbours_Local
{
namespace
{
ZT_MountSearchLight_Neighbours s_xDefaultMount;
// Starts at the default object and is replaced only by Install, which puts the default back for
// null, so Get can dereference it unchecked.
ZT_MountSearchLight_Neighbours* s_pxMount = &s_xDefaultMount;

constexpr float kfMountArrival = 0.15f;
constexpr int kiEndStanceStand = 2;
constexpr int kiEndSpeedWalk = 1;
} // namespace
} // namespace ZT_MountSearchLight_Neighbours_Local

using namespace ZT_MountSearchLight_Neighbours_Local;

// The pointer is stored and not owned: the caller keeps the object alive until another one, or
// null, is installed.
void ZT_MountSearchLight_Neighbours::Install(ZT_MountSearchLight_Neighbours* pxNeighbours)
{
    s_pxMount = pxNeighbours ? pxNeighbours : &s_xDefaultMount;
}

ZT_MountSearchLight_Neighbours& ZT_MountSearchLight_Neighbours::Get() { return *s_pxMount; }

unsigned int ZT_MountSearchLight_Neighbours::FindLightOperatedBy(unsigned int uActor) const
{
    ZT_ServerEntity_SearchLight const* const pxLight = ZT_ServerEntity_SearchLight::FindOperatedBy(uActor);
    return pxLight ? pxLight->GetGuid() : kuNoGuid;
}

bool ZT_MountSearchLight_Neighbours::IsPlayerOutOfRange(unsigned int uLight) const
{
    ZT_ServerEntity_SearchLight const* const pxLight = ZT_ServerEntity_SearchLight::Find(uLight);
    // The cast gives null for a missing brain as well as for one of another type, so both cases,
    // like a missing light, answer false.
    auto const* const pxBrain = pxLight ? dynamic_cast<ZT_Brain_SearchLight const*>(pxLight->GetBrain()) : nullptr;
    return pxBrain && pxBrain->IsPlayerOutOfRange();
}

// On false rxOut is left as it was, so a caller that reuses a Light must check the result before
// reading it.
bool ZT_MountSearchLight_Neighbours::GetLight(unsigned int uLight, Light& rxOut) const
{
    ZT_ServerEntity_SearchLight const* const pxLight = ZT_ServerEntity_SearchLight::Find(uLight);
    if (!pxLight)
        return false;
    rxOut.xMount = pxLight->GetMountMarkerPosition();
    rxOut.xOrientation = pxLight->GetMountMarkerOrientation();
    pxLight->GetPointAtDirection(rxOut.xPointAt);
    // The existence of the client entity is the whole test here; no animation state is read.
    rxOut.bClientReady = ZT_ClientEntity_SearchLight::Find(uLight) != nullptr;
    Kovo_Brain const* const pxBrain = pxLight->GetBrain();
    rxOut.bSearchRunning = pxBrain && pxBrain->IsActive() && !pxBrain->IsPaused();
    return true;
}

void ZT_MountSearchLight_Neighbours::PauseLightSearch(unsigned int uLight, bool bPause)
{
    if (ZT_ServerEntity_SearchLight* const pxLight = ZT_ServerEntity_SearchLight::Find(uLight))
        pxLight->SendSearchlightPauseMsg(bPause);
}

// The step is the axis times the distance found, so an axis of (0, -1, 0) and a distance of 2
// lower the point by 2. When the test finds nothing the point stays where it is. The normal is
// asked for because the test returns it, and is then dropped.
void ZT_MountSearchLight_Neighbours::FollowSurface(Tolva_Vector_3& rxPoint, Tolva_Vector_3 const& rxAxis) const
{
    float fDistance = 0.0f;
    Tolva_Vector_3 xNormal;
    if (Kovo_Behaviour_GS2Actor::FollowSurfaceTest(rxPoint, rxAxis, fDistance, xNormal))
        rxPoint = rxPoint + rxAxis * fDistance;
}

bool ZT_MountSearchLight_Neighbours::IsDisturbed(Kovo_Project_Brain const& rxBrain) const
{
    return Kovo_Project_System::GetInvestigationManager().IsInvestigating(rxBrain.GetOwnerGuid()) || rxBrain.IsAwareOf(kuNoGuid, 0.0f);
}

void ZT_MountSearchLight_Neighbours::SetLookDirection(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxDirection)
{
    rxBrain.SetLookDirection(rxDirection, Kovo_Brain::s_xStandardSetParams);
}

void ZT_MountSearchLight_Neighbours::PlayAimMove(unsigned int uActor, unsigned int uMove)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uActor))
        pxActor->PlayAimMove(uMove, false);
}

void ZT_MountSearchLight_Neighbours::SetSquadSearchLightManned(unsigned int uActor, bool bManned)
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uActor);
    // An actor that is gone yields a null squad without a squad lookup, and an actor without a
    // squad ends in the same no-op.
    if (ZT_ServerEntity_Squad* const pxSquad = pxActor ? ZT_ServerEntity_Squad::FindSquad(pxActor->GetSquadGuid()) : nullptr)
        pxSquad->SetSearchLightManned(bManned);
}

void ZT_MountSearchLight_Neighbours::CancelAimMove(unsigned int uActor)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uActor))
        pxActor->CancelAimMove();
}

// A brain without a movement behaviour answers 0, the same value as a failed search, so the caller
// needs one failure path for both.
int ZT_MountSearchLight_Neighbours::StartPath(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxTo)
{
    ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour();
    if (!pxMove)
        return 0;
    pxMove->SetArrivalRange(kfMountArrival);
    // Work left from an earlier request is stopped before the new search is asked for; the other
    // way round, the stop would hit the new search.
    pxMove->AsynchStopWork();
    // The status is taken here, before the end stance and speed are set, so the caller gets the
    // answer to the request itself. It can already be final, in which case no polling is needed.
    int const iStatus = pxMove->AsynchFindPathTo(rxTo, true);
    pxMove->SetEndStance(kiEndStanceStand);
    pxMove->SetEndSpeed(kiEndSpeedWalk);
    return iStatus;
}

int ZT_MountSearchLight_Neighbours::PollPath(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Behaviour_Movement const* const pxMove = rxBrain.GetMovementBehaviour();
    // Without a movement behaviour this reports failure rather than pending, so a caller that
    // polls until the search ends does not wait for good.
    return pxMove ? pxMove->GetSearchStatus() : 0;
}

void ZT_MountSearchLight_Neighbours::StartTraversal(Kovo_Project_Brain& rxBrain, Tolva_Matrix_3x3 const& rxStopOrientation)
{
    if (ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour())
    {
        // The orientation to stop in is handed over before the walk begins, so the traversal has
        // it from its first step.
        pxMove->SetStopOrientation(rxStopOrientation);
        pxMove->StartPathTraversal();
    }
}

bool ZT_MountSearchLight_Neighbours::HasStoppedMoving(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Behaviour_Movement const* const pxMove = rxBrain.GetMovementBehaviour();
    // No movement behaviour counts as stopped; otherwise a caller waiting for the soldier to stand
    // still would never go on.
    return !pxMove || pxMove->IsFullyIdle();
}

void ZT_MountSearchLight_Neighbours::StopPathWork(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour())
        pxMove->AsynchStopWork();
}

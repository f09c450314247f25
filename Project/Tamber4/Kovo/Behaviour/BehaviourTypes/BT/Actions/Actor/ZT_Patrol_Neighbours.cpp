/*
 * Answers the patrol behaviour's questions about the world and carries out its requests, taking
 * the facts from the live game systems at the moment of each call. Callers reach it through Get,
 * which hands back the installed object or the default one. Entities are looked up by guid, and a
 * failed lookup generally becomes false, an empty list or a call that does nothing, so results
 * need checking before use. A patrol leg runs in order: FindNode, StartRoute, GetMovement until
 * the search has ended, StartWalk, then StopWithAnimation or StopRoute. The state kept here is the
 * installed pointer and the store of soldiers' routes.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Patrol_Neighbours.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Dialogue_Manager.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_Functors.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_AIGoal.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Node.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Spline.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_GoalVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_FireWeapon.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_LocationPatrol.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_SoldierSearches.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Behaviour_GS2Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/ZT_BehaviourTypes.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"

#include <cmath>

namespace ZT_Patrol_Neighbours_Local
{
namespace
{

// Plain nodes and attractors come out of this same list; code that needs an attractor casts the
// result and must expect null for a plain node.
ZT_ServerNode_GS2Node* FindGameNode(unsigned int uGuid) { return ZT_ServerNode_GS2Node::GetList().FindEntity(uGuid, true); }
ZT_ServerNode_GS2Spline* FindGameSpline(unsigned int uGuid) { return ZT_ServerNode_GS2Spline::GetList().FindEntity(uGuid, true); }

// Null covers both an unknown actor and an actor whose squad guid finds no squad; callers can't
// tell the two apart.
ZT_ServerEntity_Squad const* SquadOf(unsigned int uActor)
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uActor);
    return pxActor ? ZT_ServerEntity_Squad::FindSquad(pxActor->GetSquadGuid()) : nullptr;
}

// Walks from actor to squad, to assigned goal, to the goal's current state, to that state's
// volume, and gives null at the first missing link.
ZT_ServerEntity_GoalVolume const* GoalVolumeOf(unsigned int uActor, ZT_AIGoal const** ppxGoal = nullptr)
{
    ZT_ServerEntity_Squad const* const pxSquad = SquadOf(uActor);
    ZT_AIGoal const* const pxGoal = pxSquad ? pxSquad->GetAssignedGoal() : nullptr;
    // Written before the state is looked at, so the caller receives the goal even when there is no
    // volume to return. GoalContains depends on this. Without a goal it receives null.
    if (ppxGoal)
        *ppxGoal = pxGoal;
    // The volume belongs to the goal's current state, not to the goal itself, so it can differ
    // after a state change. Ask again rather than keeping the pointer.
    ZT_GoalState const* const pxState = pxGoal ? pxGoal->GetCurrentState() : nullptr;
    return pxState ? ZT_ServerEntity_GoalVolume::GetList().FindEntity(pxState->uGoalVolumeGuid, true) : nullptr;
}

// Can be null, so each user tests it. A const brain still yields a movement behaviour that can be
// changed.
ZT_Behaviour_Movement* MovementOf(Kovo_Project_Brain const& rxBrain) { return rxBrain.GetMovementBehaviour(); }

ZT_Patrol_Neighbours s_xDefault;

// The soldiers' routes to their patrol nodes.
ZT_SoldierSearches s_xRoutes;
// Never null: it starts at the default object and Install replaces a null argument with that same
// object, which is why Get can dereference it without a test.
ZT_Patrol_Neighbours* s_pxCurrent = &s_xDefault;
} // namespace
} // namespace ZT_Patrol_Neighbours_Local

namespace PatrolWorldLocal = ZT_Patrol_Neighbours_Local;

// Only the pointer is stored and nothing here deletes it. The installer keeps ownership and must
// install another object, or null, before destroying this one.
void ZT_Patrol_Neighbours::Install(ZT_Patrol_Neighbours* pxNeighbours) { PatrolWorldLocal::s_pxCurrent = pxNeighbours ? pxNeighbours : &PatrolWorldLocal::s_xDefault; }
// A reference kept from before an Install call still names the earlier object, so fetch it afresh
// at each use.
ZT_Patrol_Neighbours& ZT_Patrol_Neighbours::Get() { return *PatrolWorldLocal::s_pxCurrent; }

// ---- Gamescene markup --------------------------------------------------------------------------

bool ZT_Patrol_Neighbours::FindNode(unsigned int uGuid, Node& rxOut) const
{
    // On false rxOut is left as it was. True means only that the node exists: a disabled or
    // inactive node is still reported, with bActive false.
    ZT_ServerNode_GS2Node const* const pxNode = PatrolWorldLocal::FindGameNode(uGuid);
    if (!pxNode)
        return false;
    Tolva_Matrix_3x3 xOrientation;
    pxNode->GetOrientation(xOrientation);
    rxOut.xPosition = pxNode->GetPosition();
    // The third column of the orientation is the forward axis. StartWalk later uses this facing as
    // the stop direction.
    rxOut.xFacing = xOrientation.GetColumn(2);
    rxOut.bActive = pxNode->IsEnabled() && pxNode->IsEntityActive();
    rxOut.bAttractor = dynamic_cast<ZT_ServerNode_GS2Attractor const*>(pxNode) != nullptr;
    rxOut.uEndStance = pxNode->GetEndStance();
    rxOut.uEndSpeed = pxNode->GetEndSpeed();
    return true;
}

bool ZT_Patrol_Neighbours::FindSpline(unsigned int uGuid, Spline& rxOut) const
{
    ZT_ServerNode_GS2Spline const* const pxSpline = PatrolWorldLocal::FindGameSpline(uGuid);
    if (!pxSpline)
        return false;
    // Both tests must pass, as for nodes: an enabled spline whose entity is inactive counts as
    // inactive.
    rxOut.bActive = pxSpline->IsEnabled() && pxSpline->IsEntityActive();
    rxOut.uEndNode = pxSpline->GetEndNodeGuid();
    return true;
}

std::vector<unsigned int> ZT_Patrol_Neighbours::GetOutgoingSplines(unsigned int uNode) const
{
    // The guids come in link order and are not checked, so a spline listed here may still be
    // inactive or fail FindSpline. An empty list means either an unknown node or one without
    // links.
    std::vector<unsigned int> auLinks;
    if (ZT_ServerNode_GS2Node const* const pxNode = PatrolWorldLocal::FindGameNode(uNode))
        for (unsigned int u = 0; u < pxNode->GetNumLinks(); ++u)
            auLinks.push_back(pxNode->GetLinkGuid(u));
    return auLinks;
}

bool ZT_Patrol_Neighbours::IsNodeAvailableFor(unsigned int uNode, unsigned int uActor) const
{
    ZT_ServerNode_GS2Node const* const pxNode = PatrolWorldLocal::FindGameNode(uNode);
    // An unknown node counts as unavailable.
    return pxNode && pxNode->IsAvailableForGuid(uActor);
}

bool ZT_Patrol_Neighbours::CanUseNode(Kovo_Project_Brain const& rxBrain, unsigned int uNode, bool bGuidOnly) const
{
    // Unlike IsNodeAvailableFor, there is no early answer for an unknown guid: the null goes on to
    // the brain, whose own test decides.
    return rxBrain.CanUseGS2Node(PatrolWorldLocal::FindGameNode(uNode), bGuidOnly);
}

void ZT_Patrol_Neighbours::SetNodeOccupied(unsigned int uNode, bool bOccupied)
{
    if (ZT_ServerNode_GS2Node* const pxNode = PatrolWorldLocal::FindGameNode(uNode))
        pxNode->SetIsOccupied(bOccupied);
}

// The actor comes first and the node second, the reverse of IsNodeAvailableFor. Both are plain
// unsigned values, so the compiler won't catch a swap.
void ZT_Patrol_Neighbours::SetNetworkOccupied(unsigned int uActor, unsigned int uNode) { ZT_Behaviour_GS2Actor::SetNetworkOccupied(uActor, uNode); }
void ZT_Patrol_Neighbours::SetNetworkUnoccupied(unsigned int uNode) { ZT_Behaviour_GS2Actor::SetNetworkUnoccupied(uNode); }

void ZT_Patrol_Neighbours::SetAttractorOccupant(unsigned int uNode, unsigned int uOccupant, bool bResetTimer)
{
    // The cast gives null for a plain node as well as for an unknown guid, and both are left
    // untouched.
    ZT_ServerNode_GS2Attractor* const pxAttractor = dynamic_cast<ZT_ServerNode_GS2Attractor*>(PatrolWorldLocal::FindGameNode(uNode));
    if (!pxAttractor)
        return;
    pxAttractor->SetOccupierGuid(uOccupant);
    // Restarts the cooldown at the attractor's own full length. Without bResetTimer only the
    // occupier changes and a cooldown already running is left alone.
    if (bResetTimer)
        pxAttractor->SetCoolDown(pxAttractor->GetCoolDownTime());
}

// ---- The squad and its goal --------------------------------------------------------------------

bool ZT_Patrol_Neighbours::GetSquad(unsigned int uActor, Squad& rxOut) const
{
    ZT_ServerEntity_Squad const* const pxSquad = PatrolWorldLocal::SquadOf(uActor);
    if (!pxSquad)
        return false;
    rxOut.bAlerted = pxSquad->IsAlerted();
    rxOut.bThreatConfirmed = (pxSquad->GetFlags() & ZT_ServerEntity_Squad::kuFlagTargetFullySeen) != 0;
    // Two values stand for no VIP, kuNoGuid and 0, so both have to be ruled out.
    rxOut.bHasVIP = pxSquad->GetVIPGuid() != kuNoGuid && pxSquad->GetVIPGuid() != 0;
    rxOut.uMembers = pxSquad->GetStrength();
    return true;
}

bool ZT_Patrol_Neighbours::GetGoalPatrol(Kovo_Project_Brain const& rxBrain, GoalPatrol& rxOut) const
{
    // Pass in a fresh GoalPatrol: the lists are appended to and never cleared, and bNodeNamesActor
    // is only ever raised, so a reused one would keep earlier results.
    ZT_ServerEntity_GoalVolume const* const pxVolume = PatrolWorldLocal::GoalVolumeOf(rxBrain.GetOwnerGuid());
    if (!pxVolume)
        return false;
    unsigned int const uOwner = rxBrain.GetOwnerGuid();
    using Kind = ZT_ServerEntity_GoalVolume::NodeKind;
    pxVolume->GetTrackedNodes(Kind::GamesceneNode).ForEach([&](Tolva_Entity_Server* pxEntity) {
        ZT_ServerNode_GS2Node const* const pxNode = dynamic_cast<ZT_ServerNode_GS2Node const*>(pxEntity);
        // Only the entity's active state is asked here, not whether the node is enabled, so an
        // entry from this list can still come back from FindNode with bActive false.
        if (!pxNode || !pxEntity->IsEntityActive())
            return;
        rxOut.auEntryNodes.push_back(pxNode->GetGuid());
        // One matching condition on one active node is enough. With owner 42 and two nodes
        // carrying type 6 conditions of value 17 and 42, the second raises the flag, yet both
        // nodes stay in the entry list.
        for (ZT_Condition const& rxCondition : pxNode->GetConditions())
            if (rxCondition.uType == 6 && rxCondition.uValue == uOwner)
                rxOut.bNodeNamesActor = true;
    });
    // Attractors need no cast, since only the guid is taken from them.
    pxVolume->GetTrackedNodes(Kind::GamesceneAttractor).ForEach([&](Tolva_Entity_Server* pxEntity) {
        if (pxEntity->IsEntityActive())
            rxOut.auAttractors.push_back(pxEntity->GetGuid());
    });
    // This is the volume's own count, not the size of auEntryNodes, which leaves out inactive
    // nodes. Don't use one to index or bound the other.
    rxOut.uNumEntryPatrolNodes = pxVolume->GetNumEntryPatrolNodes();
    return true;
}

bool ZT_Patrol_Neighbours::GoalContains(unsigned int uActor, Tolva_Vector_3 const& rxPosition) const
{
    ZT_AIGoal const* pxGoal = nullptr;
    // Called only for the goal it writes out; the returned volume is ignored. A goal whose state
    // or volume is missing can therefore still answer the containment test.
    PatrolWorldLocal::GoalVolumeOf(uActor, &pxGoal);
    return pxGoal && pxGoal->Contains(rxPosition);
}

// ---- Actors ------------------------------------------------------------------------------------

bool ZT_Patrol_Neighbours::GetActor(unsigned int uGuid, Actor& rxOut) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    if (!pxActor)
        return false;
    Kovo_Project_Brain const* const pxBrain = pxActor->GetProjectBrain();
    rxOut.xPosition = pxActor->GetPosition();
    rxOut.xForward = pxActor->GetOrientation().GetColumn(2);
    // Without a brain the look falls back to the body's forward axis, so xForward has to be filled
    // in first.
    rxOut.xLook = pxBrain ? pxBrain->GetBrainLookDirection() : rxOut.xForward;
    rxOut.uAnimAlertState = pxBrain ? pxBrain->GetAnimAlertState() : 0;
    rxOut.fHealth = pxActor->GetHealth();
    rxOut.bPlayer = pxActor->IsPlayer();
    // Inactive actors are reported too, with true as the return value, so callers must read this
    // flag themselves.
    rxOut.bActive = pxActor->IsEntityActive();
    rxOut.bHasBrain = pxBrain != nullptr;
    rxOut.bOfficer = pxActor->GetEnemyType() == 2;
    // A dressing animation of 0 means that none is playing.
    rxOut.bDressingPlaying = pxActor->GetBehaviourDressingAnimation() != 0;
    return true;
}

bool ZT_Patrol_Neighbours::GetTree(unsigned int uGuid, Tree& rxOut) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    Kovo_Project_Brain const* const pxBrain = pxActor ? pxActor->GetProjectBrain() : nullptr;
    Kovo_Behaviour const* const pxRoot = pxBrain ? pxBrain->GetTopBehaviour() : nullptr;
    // False covers three cases: no such actor, an actor without a brain, and a brain without a top
    // behaviour. bHasRoot is therefore true whenever the call succeeds.
    if (!pxRoot)
        return false;
    rxOut.bHasRoot = true;
    rxOut.bOnGamesceneNode = Kovo_Behaviour::GetChildWithType(pxRoot, ZT_BehaviourTypes::kuGS2Node, true) != nullptr;
    return true;
}

void ZT_Patrol_Neighbours::GetSaluteSettings(unsigned int uActor, float& rfDistance, bool& rbSalutes) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uActor);
    Tolva_Blueprint const* const pxBlueprint = pxActor ? pxActor->GetBlueprint() : nullptr;
    // With no actor or blueprint both outputs keep the caller's values, and nothing is returned to
    // show it, so initialise them before calling.
    if (!pxBlueprint)
        return;
    rfDistance = pxBlueprint->GetParameterAsFloat(ZT_Behaviour_BTA_LocationPatrol::kuSaluteDistanceParam, 10.0f);
    rbSalutes = pxBlueprint->GetParameterAsBool(ZT_Behaviour_BTA_LocationPatrol::kuSalutesOfficersParam, false);
}

void ZT_Patrol_Neighbours::SetStance(Kovo_Project_Brain& rxBrain, int iStance)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid()))
        pxActor->SetStance(iStance, false, false);
}

void ZT_Patrol_Neighbours::StopFiring(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Behaviour_BTA_FireWeapon* const pxFire = rxBrain.GetFireWeaponBehaviour())
        pxFire->RequestStopFiring(true);
}

bool ZT_Patrol_Neighbours::PlayDressing(Kovo_Project_Brain& rxBrain, int iAnimation, float fAngle, bool bForce)
{
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid());
    // False can mean that there is no actor or that the actor turned the animation down.
    return pxActor && pxActor->PlayAIBehaviourDressingAnimation(iAnimation, fAngle, bForce);
}

void ZT_Patrol_Neighbours::CancelDressing(Kovo_Project_Brain& rxBrain)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid()))
        pxActor->CancelAIBehaviourDressingAnimation(false);
}

void ZT_Patrol_Neighbours::TurnToNode(Kovo_Project_Brain& rxBrain, unsigned int uNode)
{
    ZT_ServerNode_GS2Node const* const pxNode = PatrolWorldLocal::FindGameNode(uNode);
    if (!pxNode)
        return;
    Tolva_Matrix_3x3 xOrientation;
    pxNode->GetOrientation(xOrientation);
    // This is more than a turn: the soldier is also put at the node's position, so call it only
    // when he is close enough for the jump not to matter.
    rxBrain.TeleportTo(pxNode->GetPosition(), xOrientation, true);
}

unsigned int ZT_Patrol_Neighbours::FindIcyVolume(Tolva_Vector_3 const& /*rxPosition*/) const
{
    // The markup volumes carry no ice flag yet.
    return kuNoGuid;
}

// ---- The witnessing player and the actor searches ----------------------------------------------

namespace ZT_Patrol_Neighbours_Local
{
namespace
{
// The local player's actor: the one its player holds, or the client actor
// of its actor guid while the player holds none.
ZT_ClientEntity_Actor const* PlayerActor()
{
    if (ZT_ClientEntity_Actor const* const pxActor = ZT_Game_Core::GetPlayerActor())
        return pxActor;
    unsigned int const uGuid = ZT_Game_Core::GetPlayerActorGuid();
    // The guid may name an actor with no client entity, so the result can be null even here. Both
    // users of this function handle that.
    return uGuid == ZT_Patrol_Neighbours::kuNoGuid ? nullptr : ZT_ClientEntity_Actor::FindActor(uGuid);
}
} // namespace
} // namespace ZT_Patrol_Neighbours_Local

bool ZT_Patrol_Neighbours::GetPlayerPosition(Tolva_Vector_3& rxOut) const
{
    ZT_ClientEntity_Actor const* const pxPlayer = PatrolWorldLocal::PlayerActor();
    if (!pxPlayer)
        return false;
    rxOut = pxPlayer->GetCurrentPosition();
    return true;
}

bool ZT_Patrol_Neighbours::IsSeenByCamera(Tolva_Vector_3 const& rxPosition) const
{
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    Tolva_Vector_3 const xLine = rxPosition - rxCamera.m_xPosition;
    // The transpose of a rotation is its inverse, so this turns the world offset into camera
    // space, with z as the depth along the view.
    Tolva_Vector_3 const xLocal = rxCamera.m_xOrientation.TransformByTranspose(xLine);
    // The half width of the view at depth z is z times the tangent of half the field of view. At
    // depth 10 with a tangent of 0.8, an x of 8 is inside and 9 is outside. Points level with or
    // behind the camera fail on z. The negated comparisons also reject NaN, and this cheap test
    // spares the ray cast for points out of view.
    if (!(xLocal.z > 0.0f) || !(std::fabs(xLocal.x) <= xLocal.z * rxCamera.m_fTanHalfHorizontalFOV) ||
        !(std::fabs(xLocal.y) <= xLocal.z * rxCamera.m_fTanHalfVerticalFOV))
        return false;
    float const fLength = xLine.Magnitude();
    // Guards the division below; a point practically at the camera counts as seen.
    if (!(fLength > 0.000001f))
        return true;
    ZT_ClientEntity_Actor const* const pxPlayer = PatrolWorldLocal::PlayerActor();
    Tolva_LOS_InputData xQuery;
    // The direction must be of unit length because the distance is passed separately. Without a
    // player actor the guid passed is 0.
    xQuery.Initialise(rxCamera.m_xPosition, xLine * (1.0f / fLength), pxPlayer ? pxPlayer->GetGuid() : 0u, fLength, true);
    Tolva_LOS_OutputData xAnswer;
    xAnswer.Reset(fLength);
    Tolva_LOS::TestAgainstEnvironment(&xQuery, &xAnswer);
    // Only a hit nearer than the point hides it: with the point 20 away, a hit at 12 gives false
    // and one at exactly 20 gives true.
    return !(xAnswer.fHitDistance < fLength);
}

bool ZT_Patrol_Neighbours::HasLineOfSight(unsigned int uFrom, unsigned int uTo) const
{
    // Works from the proxy records rather than the entities, so an actor without a record neither
    // sees nor is seen.
    ZT_Collection_ProxyEntityTable const& rxTable = ZT_Collection_ProxyEntityTable::Get();
    ZT_ProxyEntityData const* const pxFrom = rxTable.Find(uFrom);
    ZT_ProxyEntityData const* const pxTo = rxTable.Find(uTo);
    if (!pxFrom || !pxTo)
        return false;
    ZT_ProxyEntityData::Viewpoint const* pxEye = nullptr;
    // Only the first active viewpoint is used. If its line is blocked, later ones are not tried.
    for (ZT_ProxyEntityData::Viewpoint const& rxViewpoint : pxFrom->m_axViewpoints)
        if (rxViewpoint.m_bActive)
        {
            pxEye = &rxViewpoint;
            break;
        }
    if (!pxEye)
        return false;
    // The line runs from one actor's eye to the other's chest, so swapping the two guids can
    // change the answer. Facing and field of view play no part; callers who care must test the
    // angle themselves.
    Tolva_Vector_3 const xLine = pxTo->m_xChestPosition - pxEye->m_xPosition;
    float const fLength = xLine.Magnitude();
    // Avoids dividing by a length near zero and treats coinciding points as in sight.
    if (!(fLength > 0.000001f))
        return true;
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(pxEye->m_xPosition, xLine * (1.0f / fLength), uFrom, fLength, true);
    Tolva_LOS_OutputData xAnswer;
    xAnswer.Reset(fLength);
    Tolva_LOS::TestAgainstEnvironment(&xQuery, &xAnswer);
    // The same rule as for the camera: a hit at the full distance or beyond does not block the
    // line.
    return !(xAnswer.fHitDistance < fLength);
}

std::vector<unsigned int> ZT_Patrol_Neighbours::FindActorsNear(Tolva_Vector_3 const& rxCentre, Tolva_Vector_3 const& rxHalfExtents) const
{
    std::vector<unsigned int> auFound;
    // The extents are half sizes and must not be negative, or the box turns inside out. A centre x
    // of 10 with a half extent of 3 spans 7 to 13.
    Tolva_Bounding_Box const xBox(rxCentre - rxHalfExtents, rxCentre + rxHalfExtents);
    // Nothing is filtered: the result can include the actor who is asking, players and inactive
    // actors. Callers sort them out through GetActor.
    ZT_ServerEntity_Actor::GetBVH().QueryBox(xBox, [&auFound](ZT_ServerEntity_Actor& rxActor) { auFound.push_back(rxActor.GetGuid()); });
    return auFound;
}

// ---- The movement behaviour --------------------------------------------------------------------

bool ZT_Patrol_Neighbours::GetMovement(Kovo_Project_Brain const& rxBrain, Movement& rxOut) const
{
    ZT_Behaviour_Movement const* const pxMovement = PatrolWorldLocal::MovementOf(rxBrain);
    if (!pxMovement)
        return false;
    rxOut.iSearchStatus = pxMovement->GetSearchStatus();
    // Traversal state 1 alone counts as moving. A start that has been requested is reported
    // separately in bStartPending, so check both before treating the soldier as standing still.
    rxOut.bMoving = pxMovement->GetTraversalState() == 1;
    rxOut.bStartPending = pxMovement->IsStartRequested();
    rxOut.bFullyIdle = pxMovement->IsFullyIdle();
    return true;
}

void ZT_Patrol_Neighbours::StartRoute(Kovo_Project_Brain& rxBrain, Node const& rxNode)
{
    // Only asks for the route; the soldier sets off when StartWalk is called. Without a movement
    // behaviour nothing is requested and the caller isn't told, though GetMovement returns false
    // in that case.
    ZT_Behaviour_Movement* const pxMovement = PatrolWorldLocal::MovementOf(rxBrain);
    if (!pxMovement)
        return;
    pxMovement->SetArrivalRange(0.15f);
    // Link weights count as cost and the node is kept where it is.
    Tolva_Navigation::ZT_TestParams const xParams = Tolva_Navigation::ZT_TestParams::CopyForRoute(rxBrain.GetTestParams());
    // The same parameters fill all three slots, so none of them searches on different terms from
    // the others.
    PatrolWorldLocal::s_xRoutes.StartRoute(rxBrain, rxNode.xPosition, xParams, xParams, xParams);
    pxMovement->SetEndStance(static_cast<int>(rxNode.uEndStance));
    pxMovement->SetEndSpeed(static_cast<int>(rxNode.uEndSpeed));
    // The movement behaviour belongs to the brain and serves its other actions as well, so the
    // settings are written anew for each route rather than assumed.
    pxMovement->SetFollowMode(false);
}

void ZT_Patrol_Neighbours::StopRoute(Kovo_Project_Brain& rxBrain)
{
    // The movement is told to stop before its route is let go. The route is released even when
    // there is no movement behaviour, so no entry stays behind for this brain.
    if (ZT_Behaviour_Movement* const pxMovement = PatrolWorldLocal::MovementOf(rxBrain))
        pxMovement->AsynchStopWork();
    PatrolWorldLocal::s_xRoutes.StopRoute(rxBrain);
}

void ZT_Patrol_Neighbours::StartWalk(Kovo_Project_Brain& rxBrain, Node const& rxNode)
{
    // The search is not checked here. Read iSearchStatus through GetMovement first and call this
    // only once a route has been found.
    ZT_Behaviour_Movement* const pxMovement = PatrolWorldLocal::MovementOf(rxBrain);
    if (!pxMovement)
        return;
    pxMovement->SetSpeed(0.0f);
    // Set before the traversal starts, so that the soldier comes to rest facing the way the node
    // does.
    pxMovement->SetStopDirection(rxNode.xFacing);
    pxMovement->StartPathTraversal();
}

void ZT_Patrol_Neighbours::StopWithAnimation(Kovo_Project_Brain& rxBrain)
{
    // Ends the walk but leaves the entry in the route store; StopRoute is what releases it.
    if (ZT_Behaviour_Movement* const pxMovement = PatrolWorldLocal::MovementOf(rxBrain))
        pxMovement->StopPathTraversalWithAnim();
}

// -- dialogue ----------------------------------------------------------------------------

void ZT_Patrol_Neighbours::Bark(Kovo_Project_Brain& rxBrain, unsigned int uCategory)
{
    ZT_Dialogue_Manager::PlayDialogue(uCategory, rxBrain.GetOwnerGuid());
}

bool ZT_Patrol_Neighbours::IsDialogueFree() const
{
    // All three must be clear: the cooldown after a conversation counts as busy even though nobody
    // is speaking.
    return !ZT_Dialogue_Manager::HasActiveConversation() && !ZT_Dialogue_Manager::IsConversationOnCooldown() &&
           !ZT_Dialogue_Manager::AreAnyDialogueGraphsExecuting();
}

bool ZT_Patrol_Neighbours::SetupConversation(unsigned int uFirst, unsigned int uSecond)
{
    // Does not ask IsDialogueFree itself, so the caller does that first. False means that the
    // manager did not set the conversation up.
    return ZT_Dialogue_Manager::SetupConversation(uFirst, uSecond);
}

void ZT_Patrol_Neighbours::TriggerReaction(unsigned int uActor, unsigned int uReaction)
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uActor);
    // Actors without a brain, and unknown guids, ignore the reaction silently.
    if (Kovo_Project_Brain* const pxBrain = pxActor ? pxActor->GetProjectBrain() : nullptr)
        pxBrain->TriggerAIReaction(uReaction, true);
}

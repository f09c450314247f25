/*
 * Connects the link traversers to the actor, its animation, the collision probes, the tuning
 * blueprint and the navigation data. The first half is a replaceable object: its methods take a
 * brain, find the server or client actor by the brain's owner guid, and answer with plain values
 * or pass a request on. An actor that cannot be found makes a query fail and a request do nothing.
 * The second half holds stateless helpers that read special links by waypoint index and prepare a
 * context move, which the first half then hands to the move tests.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_LinkTraverser_Neighbours.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_System.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Probes.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_BrainInterface.h"

namespace ZT_LinkTraverser_Neighbours_Local
{
namespace
{
constexpr uint16_t kusIgnoredFaces = 0x0904;
constexpr uint32_t kuQueryGroup = 0x4;
constexpr uint32_t kuQueryCollidesWith = 0xFFFFF643u;
constexpr unsigned short kusUnnamedSequence = 0xFFFF;

ZT_LinkTraverser_Neighbours s_xDefault;

Tolva_Blueprint const* Tuning()
{
    // Looked up anew on each call, so no blueprint pointer is kept between calls.
    return Tolva_Blueprint_System::GetBlueprintByHashID(ZT_LinkTraverser_Neighbours::kuTuningType, ZT_LinkTraverser_Neighbours::kuTuningName);
}
} // namespace
} // namespace ZT_LinkTraverser_Neighbours_Local

// Starts at the default object by address alone, so the pointer is already set before constructors
// of other static objects run.
ZT_LinkTraverser_Neighbours* ZT_LinkTraverser_Neighbours::s_pxInstalled = &ZT_LinkTraverser_Neighbours_Local::s_xDefault;

// Null puts the default back, so the installed pointer is never null. Ownership is not taken: an
// installed object must outlive its use here, until another call replaces it.
void ZT_LinkTraverser_Neighbours::Install(ZT_LinkTraverser_Neighbours* pxNeighbours)
{
    s_pxInstalled = pxNeighbours ? pxNeighbours : &ZT_LinkTraverser_Neighbours_Local::s_xDefault;
}

// Fills the answer in stages, server actor, then client actor, then layer handler, and stops at
// the first one that is absent. Only a missing server actor returns false. True therefore does not
// promise animation data: a caller must look at bClient and bLayerHandler before trusting the
// fields that depend on them.
bool ZT_LinkTraverser_Neighbours::GetActor(Kovo_Project_Brain const& rxBrain, Actor& rxOut) const
{
    // Clears what an earlier call left, because the early returns below skip the later fields.
    rxOut = Actor();
    unsigned int const uGuid = rxBrain.GetOwnerGuid();
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    if (!pxActor)
        return false;
    rxOut.bServer = true;
    rxOut.iSpeed = pxActor->GetMovementSpeed();
    rxOut.fHealth = pxActor->GetHealth();
    rxOut.iDressing = pxActor->GetBehaviourDressingAnimation();
    rxOut.xPosition = pxActor->GetPosition();
    rxOut.xOrientation = pxActor->GetOrientation();
    Kovo_PhysicsObjectData xBody;
    // Without an owner interface or a physics body, the collision handle keeps the value a fresh
    // Actor has.
    if (rxBrain.GetOwnerInterface() && rxBrain.GetOwnerInterface()->GetPhysicsObjectData(xBody))
        rxOut.uCollisionHandle = static_cast<unsigned int>(xBody.iBodyHandle);
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uGuid);
    if (!pxClient)
        return true;
    rxOut.bClient = true;
    Tolva_Animation_Layer_Handler const* const pxHandler = pxClient->GetLayerHandler();
    if (!pxHandler)
        return true;
    rxOut.bLayerHandler = true;
    rxOut.bPlaysSequence = (pxHandler->GetFlags() & Tolva_Animation_Layer_Handler::FLAG_IN_SEQUENCE) != 0;
    // The sequence state counts only while the in-sequence flag is set: a state of 0xFFFF with the
    // flag clear gives false.
    rxOut.bUnnamedSequence =
        rxOut.bPlaysSequence && pxHandler->GetSequenceState() == ZT_LinkTraverser_Neighbours_Local::kusUnnamedSequence;
    rxOut.bDesiredState = pxHandler->IsInDesiredState(false);
    return true;
}

bool ZT_LinkTraverser_Neighbours::IsPlayingStartTransition(Kovo_Project_Brain const& rxBrain) const
{
    // The brain reports whether the sequence is finished, so the answer is turned round.
    return !rxBrain.AnimSequenceIsFinished(Kovo_Project_Brain::kuStartSequence);
}

bool ZT_LinkTraverser_Neighbours::IsPlayingDressing(Kovo_Project_Brain const& rxBrain) const
{
    return !rxBrain.AnimSequenceIsFinished(ZT_ServerEntity_Actor::kuDressingSequence);
}

bool ZT_LinkTraverser_Neighbours::IsClientFlinching(Kovo_Project_Brain const& rxBrain) const
{
    return Kovo_Project_BrainNeighbours::Get().IsFlinching(rxBrain.GetOwnerGuid());
}

bool ZT_LinkTraverser_Neighbours::GetAnimVelocity(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3& rxOut) const
{
    return rxBrain.GetAnimVelocity(rxOut);
}

unsigned int ZT_LinkTraverser_Neighbours::GetAnimAlertState(Kovo_Project_Brain const& rxBrain) const { return rxBrain.GetAnimAlertState(); }

bool ZT_LinkTraverser_Neighbours::GetBoundingBox(Kovo_Project_Brain const& rxBrain, Box& rxOut) const
{
    Tolva_Bounding_Box xBox;
    // The order matters, as the box is read only once the call has filled it. A box whose minimum
    // x exceeds its maximum, such as 1 and -1, counts as no box, and rxOut is then left as it was.
    if (!rxBrain.GetOwnerInterface() || !rxBrain.GetOwnerInterface()->GetBoundingBox(xBox) || xBox.minX > xBox.maxX)
        return false;
    rxOut.xMin = Tolva_Vector_3(xBox.minX, xBox.minY, xBox.minZ);
    rxOut.xMax = Tolva_Vector_3(xBox.maxX, xBox.maxY, xBox.maxZ);
    return true;
}

bool ZT_LinkTraverser_Neighbours::IsBoxFree(Box const& rxBox, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxAt,
                                           unsigned int uIgnoreHandle) const
{
    using namespace ZT_LinkTraverser_Neighbours_Local;
    ZT_Actor_MoveTestsHandler_Probes::Filter xFilter;
    xFilter.usFlagsToIgnore = kusIgnoredFaces;
    // GetActor stores the body handle as unsigned and this turns it back: -1 is kept as 0xFFFFFFFF
    // and becomes -1 again.
    xFilter.iIgnoreHandle = static_cast<int32_t>(uIgnoreHandle);
    xFilter.bStatic = true;
    xFilter.bDynamic = true;
    xFilter.bExternal = true;
    xFilter.bEnvironment = true;
    // Other actors do not make the box count as blocked, while static, dynamic, external and
    // environment collision is asked for.
    xFilter.bActors = false;
    xFilter.uGroups = kuQueryGroup;
    xFilter.uGroupsToCollideWith = kuQueryCollidesWith;
    ZT_Actor_MoveTestsHandler_Probes::Box const xBox{rxBox.xMin, rxBox.xMax};
    return ZT_Actor_MoveTestsHandler_Probes::Get().IsBoxFree(xBox, rxOrientation, rxAt, xFilter);
}

bool ZT_LinkTraverser_Neighbours::HasTuning() const { return ZT_LinkTraverser_Neighbours_Local::Tuning() != nullptr; }

float ZT_LinkTraverser_Neighbours::GetTuning(unsigned int uParameter, float fDefault) const
{
    Tolva_Blueprint const* const pxTuning = ZT_LinkTraverser_Neighbours_Local::Tuning();
    // The default serves twice, for a missing blueprint and as the fallback given to the
    // blueprint's own lookup. HasTuning tells whether the blueprint exists.
    return pxTuning ? pxTuning->GetParameterAsFloat(uParameter, fDefault) : fDefault;
}

bool ZT_LinkTraverser_Neighbours::RequestContextMove(Kovo_Project_Brain& rxBrain, ContextMove const& rxMove)
{
    // BeginContextMove supplies the move, position and attractor; facing, extra vector and height
    // are the caller's to set before this request.
    return ZT_Actor_MoveTestsHandler::AIContextMoveRequest(rxMove.iMove, rxBrain.GetOwnerGuid(), rxMove.xPosition, rxMove.xFacing,
                                                           rxMove.xExtra, rxMove.uAttractor, rxMove.fHeight);
}

void ZT_LinkTraverser_Neighbours::UpdateObstacleTraversal(Kovo_Project_Brain& rxBrain)
{
    unsigned int const uGuid = rxBrain.GetOwnerGuid();
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    ZT_ClientEntity_Actor* const pxClient = ZT_ClientEntity_Actor::FindActor(uGuid);
    if (!pxActor || !pxClient)
        return;
    // The client works out the traversal first and the server then copies the resulting state. In
    // the other order the server would receive the state from before this update. Both actors are
    // required, so neither side is advanced alone.
    pxClient->UpdateAIObstacleTraversal();
    pxActor->SetTraversalState(static_cast<int>(pxClient->GetTraversalState()));
}

void ZT_LinkTraverser_Neighbours::SetMovementSpeed(Kovo_Project_Brain& rxBrain, int iSpeed)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid()))
        pxActor->SetMovementSpeed(iSpeed);
}

void ZT_LinkTraverser_Neighbours::SetStance(Kovo_Project_Brain& rxBrain, int iStance)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid()))
        pxActor->SetStance(iStance, true, false);
}

void ZT_LinkTraverser_Neighbours::Teleport(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxTo)
{
    // The request needs an orientation as well as a position, so the actor's present one is passed
    // and a teleport does not ask for a turn.
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid()))
        pxActor->TeleportByStaticMessage(rxTo, Tolva_Quat(pxActor->GetOrientation()));
}

void ZT_LinkTraverser_Neighbours::StowCurrent(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Equipment_Interface* const pxEquipment = rxBrain.GetMasterEquipment())
        pxEquipment->StowCurrent(true);
}

void ZT_LinkTraverser_Neighbours::UnstowWeapon(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Equipment_Interface* const pxEquipment = rxBrain.GetMasterEquipment())
        pxEquipment->UnstowWeapon();
}

// ---------------------------------------------------------------------------
// Special links.

ZT_Behaviour_Movement* ZT_LinkTraverser_Links::GameOwner::Resolve(Kovo_Behaviour_Movement* pxOwner)
{
    // The owner is remembered even when the cast fails, together with a null movement and brain,
    // so all three members describe the same owner.
    pxSeen = pxOwner;
    pxGame = dynamic_cast<ZT_Behaviour_Movement*>(pxOwner);
    pxBrain = pxGame ? &pxGame->GetActorBrain() : nullptr;
    return pxGame;
}

// Zero is the answer that BeginContextMove treats as no move on this link.
int ZT_LinkTraverser_Links::GetMoveType(unsigned int uFrom, unsigned int uTo)
{
    return ZT_Navigation_System::GetAttractorWaypointData().GetMoveTypeFromWPLookUpID(ZT_AttractorWaypointData::GetUniqueLookUpID(uFrom, uTo));
}

// On an unknown waypoint rxOut is not written, so a caller must check the result before using the
// position.
bool ZT_LinkTraverser_Links::GetWaypointPosition(unsigned int uWaypoint, Tolva_Vector_3& rxOut)
{
    Tolva_AI_NavVertex const* const pxWaypoint = Tolva_AI_Navigation_System::GetWaypoint(uWaypoint);
    if (!pxWaypoint)
        return false;
    rxOut = Tolva_Vector_3(pxWaypoint->m_afPosition[0], pxWaypoint->m_afPosition[1], pxWaypoint->m_afPosition[2]);
    return true;
}

bool ZT_LinkTraverser_Links::IsSpecialPoint(Tolva_Navigation::PathElt const* pxElement)
{
    Tolva_AI_NavVertex const* const pxWaypoint = pxElement ? Tolva_AI_Navigation_System::GetWaypoint(pxElement->m_xData.m_usWaypoint) : nullptr;
    return pxWaypoint && (pxWaypoint->m_usFlags & kusSpecialPointFlag) != 0;
}

bool ZT_LinkTraverser_Links::HasSpecialLinkToNext(Tolva_Navigation::PathElt const* pxElement, unsigned short usFlags)
{
    // The last point of a path has no next waypoint and so no link to test.
    if (!pxElement || !pxElement->m_pNext)
        return false;
    Tolva_AI_NavConnection const* const pxLink =
        Tolva_AI_Navigation_System::GetWaypointLink(pxElement->m_xData.m_usWaypoint, pxElement->m_pNext->m_xData.m_usWaypoint);
    // One shared bit is enough: with a mask of 0x600, a link flagged 0x400 passes and one flagged
    // 0x100 does not.
    return pxLink && (pxLink->m_usFlags & usFlags) != 0;
}

Tolva_Navigation::PathElt* ZT_LinkTraverser_Links::FindLookAheadElement(Tolva_Navigation::PathElt* pxFrom, Tolva_Vector_3 const& rxPosition,
                                                                       float fLookAhead, Tolva_Vector_3& rxReached)
{
    bool bEnd = false;
    Tolva_Navigation::PathElt const* pxReached = nullptr;
    // A null start, a failed query and a query that names no point all give null. Whether bEnd was
    // set makes no difference to the result.
    if (!pxFrom || !Tolva_Navigation::GetNearestPositionOnPath(pxFrom, rxPosition, fLookAhead, rxReached, bEnd, &pxReached))
        return nullptr;
    // The answer is a point of the same path, reached from pxFrom.
    return const_cast<Tolva_Navigation::PathElt*>(pxReached);
}

bool ZT_LinkTraverser_Links::BeginContextMove(unsigned int uFrom, unsigned int uTo, ZT_LinkTraverser_Neighbours::ContextMove& rxMove,
                                              Tolva_Vector_3& rxNormal, Tolva_Vector_3& rxFrom, Tolva_Vector_3& rxTo)
{
    int const iMove = GetMoveType(uFrom, uTo);
    // Every check comes before rxMove and rxNormal are written, so a refusal leaves those two
    // alone. The positions are less strict: if uFrom is known and uTo is not, rxFrom has already
    // been filled when false is returned.
    if (iMove == 0 || !GetWaypointPosition(uFrom, rxFrom) || !GetWaypointPosition(uTo, rxTo))
        return false;
    ZT_AttractorWaypointData const& rxData = ZT_Navigation_System::GetAttractorWaypointData();
    uint32_t const uLookUp = ZT_AttractorWaypointData::GetUniqueLookUpID(uFrom, uTo);
    // Starts from a fresh move so that the facing, extra vector and height of a reused one do not
    // carry over.
    rxMove = ZT_LinkTraverser_Neighbours::ContextMove();
    rxMove.iMove = iMove;
    rxMove.xPosition = rxData.GetMovePosFromWPLookUpID(uLookUp);
    rxMove.uAttractor = rxData.GetAttractorIDFromWPLookUpID(uLookUp);
    rxNormal = rxData.GetMoveNormalFromWPLookUpID(uLookUp);
    return true;
}

bool ZT_LinkTraverser_Links::ReadActorForDetection(Kovo_Project_Brain const& rxBrain, ZT_LinkTraverser_Neighbours::Actor& rxOut)
{
    ZT_LinkTraverser_Neighbours const& rxWorld = ZT_LinkTraverser_Neighbours::Get();
    // While the start transition plays, the actor is not looked up at all and rxOut keeps its old
    // contents. Once it is over, the result is that of GetActor, so a server actor alone is enough
    // for true.
    return !rxWorld.IsPlayingStartTransition(rxBrain) && rxWorld.GetActor(rxBrain, rxOut);
}

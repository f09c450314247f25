/*
 * Turns a guid into a client or server actor on each call and forwards the request to that actor
 * or to one of its handlers. No actor pointer is kept between calls, so a missing actor shows up
 * as a false, null or zero answer or as a skipped write; IsBrainUnused is the exception and
 * answers true. Functions that fill reference parameters write them only when they return true.
 * The one piece of shared state is the pointer that Install swaps and Get dereferences, and
 * callers reach the virtual functions through it, so an installed subclass can replace single
 * answers and inherit the rest.
 */
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceNeighbours.h"

#include "Project/Tamber4/Game/Independent/Actor/Vertebrates/ZT_Vertebrate_AnimationHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_FlinchHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_PhysicsObjectHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_FireWeapon.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <algorithm>

namespace ZT_AnimLayer_SequenceNeighbours_Local
{
namespace
{
ZT_AnimLayer_SequenceNeighbours g_xDefault;
// Starts at the default's address, a constant, so Get has a valid object even while other statics
// are still being constructed. Install keeps it from ever becoming null.
ZT_AnimLayer_SequenceNeighbours* g_pxNeighbours = &g_xDefault;

// Either lookup can give null, so callers test the result before using it.
ZT_ClientEntity_Actor* Actor(unsigned int uGuid) { return ZT_ClientEntity_Actor::FindActor(uGuid); }
ZT_ServerEntity_Actor* ServerActor(unsigned int uGuid) { return ZT_ServerEntity_Actor::FindActor(uGuid); }
} // namespace
} // namespace ZT_AnimLayer_SequenceNeighbours_Local

using namespace ZT_AnimLayer_SequenceNeighbours_Local;

// Only the pointer is stored and nothing is deleted, so the caller keeps ownership and the object
// must stay alive until another Install replaces it. The swap has no lock.
void ZT_AnimLayer_SequenceNeighbours::Install(ZT_AnimLayer_SequenceNeighbours* pxNeighbours)
{
    g_pxNeighbours = pxNeighbours ? pxNeighbours : &g_xDefault;
}

// Needs no null test because Install puts the default in place of null. A reference held across a
// later Install still refers to the earlier object, so fetch it afresh for each use.
ZT_AnimLayer_SequenceNeighbours& ZT_AnimLayer_SequenceNeighbours::Get() { return *g_pxNeighbours; }

bool ZT_AnimLayer_SequenceNeighbours::IsServer() const { return Tolva_Network::IsServer(); }

void ZT_AnimLayer_SequenceNeighbours::RequestIK(ZT_Vertebrate_AnimationHandler& rxHandler, bool bIn, bool bInstant)
{
    if (bIn)
        rxHandler.RequestIKBlendIn(bInstant);
    else
        rxHandler.RequestIKBlendOut(bInstant);
}

// True means a handler was found and told to stop the layer; it does not say that a flinch was
// playing there.
bool ZT_AnimLayer_SequenceNeighbours::StopFlinches(unsigned int uGuid, unsigned int uLayerHash)
{
    ZT_ClientEntity_Actor* const pxActor = Actor(uGuid);
    ZT_Actor_FlinchHandler* const pxFlinch = pxActor ? ZT_Actor_FlinchHandler::Find(*pxActor) : nullptr;
    if (!pxFlinch)
        return false;
    pxFlinch->StopPlayingSpecificLayer(uLayerHash);
    return true;
}

bool ZT_AnimLayer_SequenceNeighbours::HasClientActor(unsigned int uGuid) const { return Actor(uGuid) != nullptr; }

void ZT_AnimLayer_SequenceNeighbours::SetInteraction(unsigned int uGuid, int iKind, unsigned int /*uObjectGuid*/)
{
    // A negative kind leaves the interact state as it was. Without the test the cast would turn -1
    // into 4294967295.
    if (ZT_ClientEntity_Actor* const pxActor = Actor(uGuid); pxActor && iKind >= 0)
        pxActor->SetInteractState(static_cast<unsigned int>(iKind));
}

bool ZT_AnimLayer_SequenceNeighbours::GetActorPose(unsigned int uGuid, Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation) const
{
    ZT_ClientEntity_Actor const* const pxActor = Actor(uGuid);
    if (!pxActor)
        return false;
    rxPosition = pxActor->GetCurrentPosition();
    rxOrientation = Tolva_Quat(pxActor->GetCurrentOrientation());
    return true;
}

bool ZT_AnimLayer_SequenceNeighbours::IsLocalPlayerActor(unsigned int uGuid) const
{
    ZT_ClientEntity_Actor const* const pxActor = Actor(uGuid);
    return pxActor && pxActor->IsLocalPlayer();
}

bool ZT_AnimLayer_SequenceNeighbours::GetPhysicsObjectMotion(unsigned int uGuid, float fTimeStep, Tolva_Vector_3& rxPosition,
                                                            Tolva_Quat& rxOrientation, Tolva_Vector_3& rxVelocity) const
{
    // Steps at or below this are not divided by, which keeps a paused or zero-length frame from
    // giving an infinite or huge velocity.
    constexpr float kfMinTimeStep = 0.0001f;
    ZT_ClientEntity_Actor const* const pxActor = Actor(uGuid);
    Tolva_Physics_Object const* const pxBody = pxActor ? pxActor->GetControllingPhysicsObject() : nullptr;
    if (!pxBody)
        return false;
    rxPosition = pxBody->GetPosition();
    rxOrientation = Tolva_Quat(pxBody->GetOrientation());
    Tolva_Physics_RigidBodyInstance const* const pxInstance = pxBody->GetInstance();
    // An externally controlled body without a rigid body instance also takes this branch, as there
    // are no two centres of mass to compare. Position and orientation are already filled in by
    // now, so both branches return a complete answer.
    if (pxBody->GetType() != Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED || !pxInstance)
    {
        rxVelocity = pxBody->GetLinImpulse();
        return true;
    }
    // The velocity follows the centre of mass, while rxPosition is the body's own position, so a
    // body turning about a point away from its centre of mass can show velocity with its position
    // unchanged. For example, a change of 0.1 over a step of 0.02 gives 5, but with a step of 0 it
    // stays 0.1.
    rxVelocity = Tolva_Vector_3(pxInstance->GetCentreOfMass() - pxInstance->GetPreviousCentreOfMass());
    if (fTimeStep > kfMinTimeStep)
        rxVelocity /= fTimeStep;
    return true;
}

// Zero is also the answer for a missing actor, so a caller that must tell the two apart asks
// HasClientActor first.
unsigned int ZT_AnimLayer_SequenceNeighbours::GetMovementSpeed(unsigned int uGuid) const
{
    ZT_ClientEntity_Actor const* const pxActor = Actor(uGuid);
    return pxActor ? pxActor->GetMovementSpeed() : 0u;
}

void ZT_AnimLayer_SequenceNeighbours::SetMovementSpeed(unsigned int uGuid, unsigned int uSpeed)
{
    if (ZT_ClientEntity_Actor* const pxActor = Actor(uGuid))
        pxActor->SetMovementSpeed(uSpeed);
}

// The timer argument is unnamed and has no effect here. A negative stance is dropped before the
// cast to unsigned, as in SetInteraction.
void ZT_AnimLayer_SequenceNeighbours::SetStance(unsigned int uGuid, int iStance, float)
{
    // The actor's own stance change restarts its timer.
    if (ZT_ClientEntity_Actor* const pxActor = Actor(uGuid); pxActor && iStance >= 0)
        pxActor->SetStance(static_cast<unsigned int>(iStance), false);
}

// As with the speed, 0 stands for a missing actor as well as for a state of 0.
unsigned int ZT_AnimLayer_SequenceNeighbours::GetTraversalState(unsigned int uGuid) const
{
    ZT_ClientEntity_Actor const* const pxActor = Actor(uGuid);
    return pxActor ? pxActor->GetTraversalState() : 0u;
}

void ZT_AnimLayer_SequenceNeighbours::SetObstacleTraversalState(unsigned int uGuid, unsigned int uState)
{
    if (ZT_ClientEntity_Actor* const pxActor = Actor(uGuid))
        pxActor->SetObstacleTraversalState(uState);
}

void ZT_AnimLayer_SequenceNeighbours::SetTraversalAttractor(unsigned int uGuid, int iIndex)
{
    if (ZT_ClientEntity_Actor* const pxActor = Actor(uGuid))
        pxActor->SetTraversalAttractor(iIndex);
}

void ZT_AnimLayer_SequenceNeighbours::UpdateTraversalAdjacencies(unsigned int uGuid)
{
    if (ZT_ClientEntity_Actor* const pxActor = Actor(uGuid))
        pxActor->UpdateObstacleTraversalAttractorAdjacencies();
}

void ZT_AnimLayer_SequenceNeighbours::SetLadderType(unsigned int uGuid, int iType)
{
    if (ZT_ClientEntity_Actor* const pxActor = Actor(uGuid))
        pxActor->SetLadderType(iType);
}

void ZT_AnimLayer_SequenceNeighbours::SetLadderFlag(unsigned int uGuid, bool bOn)
{
    if (ZT_ClientEntity_Actor* const pxActor = Actor(uGuid))
        pxActor->SetLadderDirectionUp(bOn);
}

void ZT_AnimLayer_SequenceNeighbours::SetLadderValue(unsigned int uGuid, int iValue)
{
    if (ZT_ClientEntity_Actor* const pxActor = Actor(uGuid))
        pxActor->SetLadderContextValue(iValue);
}

void ZT_AnimLayer_SequenceNeighbours::SetLadderWords(unsigned int uGuid, unsigned int uFirst, unsigned int uSecond)
{
    // Words from a stream: a count past any ladder is kept to a whole
    // number of rungs the actor can hold (SetLadderRungs clamps the rung).
    constexpr unsigned int kuMostRungs = 0xFFFFu;
    // The limit is applied while the values are still unsigned, before the cast. A word of
    // 0xFFFFFFFF therefore arrives as 65535 and not as -1, while ordinary values such as 12 and 3
    // pass unchanged.
    if (ZT_ClientEntity_Actor* const pxActor = Actor(uGuid))
        pxActor->SetLadderRungs(static_cast<int>(std::min(uFirst, kuMostRungs)), static_cast<int>(std::min(uSecond, kuMostRungs)));
}

void ZT_AnimLayer_SequenceNeighbours::SetPassenger(unsigned int uGuid, unsigned int uVehicleGuid, unsigned int uPassengerWord)
{
    // The actor keeps the vehicle and the two six-bit fields (the vehicle
    // kind and seat).
    if (ZT_ClientEntity_Actor* const pxActor = Actor(uGuid))
    {
        pxActor->SetVehicleGuid(uVehicleGuid);
        // The low six bits are the first field and the next six the second; bits from 12 upwards
        // are ignored. A word of 133 (2 * 64 + 5) gives 5 and 2, and each field runs from 0 to 63.
        pxActor->SetVehicle(uPassengerWord & 63u, (uPassengerWord >> 6) & 63u);
    }
}

void ZT_AnimLayer_SequenceNeighbours::SetCarriedBodyPair(unsigned int uGuid, int iValue, unsigned int uBodyGuid)
{
    if (ZT_ClientEntity_Actor* const pxActor = Actor(uGuid))
    {
        // The carry value goes straight into the actor's sequence fields, while the guid goes
        // through a setter. Both are written under the same actor test, so the pair changes
        // together or not at all.
        pxActor->GetSequenceFields().iCarryValue = iValue;
        pxActor->SetCarryingBodyGuid(uBodyGuid);
    }
}

ZT_Actor_PhysicsObjectHandler* ZT_AnimLayer_SequenceNeighbours::GetPhysicsHandler(unsigned int uGuid) const
{
    return ZT_Actor_PhysicsObjectHandler::FindControllingHandler(uGuid);
}

bool ZT_AnimLayer_SequenceNeighbours::SetExternalControl(unsigned int uGuid, unsigned int uRequester, bool bOn, bool bKeepPosition)
{
    // Goes through the virtual GetPhysicsHandler, so a subclass that overrides only that function
    // also redirects this one.
    ZT_Actor_PhysicsObjectHandler* const pxHandler = GetPhysicsHandler(uGuid);
    if (!pxHandler)
        return false;
    // bKeepPosition matters only when control is given back. The requester passed on release has
    // to be the one that took control, since each call acts for that requester alone.
    if (bOn)
        pxHandler->EnableExternalControlPhysics(uRequester);
    else
        pxHandler->DisableExternalControlPhysics(uRequester, bKeepPosition);
    return true;
}

bool ZT_AnimLayer_SequenceNeighbours::GetTraversalOffset(TRAVERSAL_OFFSET eKind, int iIndex, Tolva_Vector_3& rxOffset) const
{
    typedef ZT_Actor_MoveTestsHandler Handler;
    Handler::Tuning const& rxTuning = Handler::GetTuning();
    // For vault and mantle the index is a movement speed, and a negative one counts as speed 0: -1
    // becomes 0, 2 stays 2. The ledge case ignores the index.
    unsigned int const uSpeed = iIndex < 0 ? 0u : static_cast<unsigned int>(iIndex);
    switch (eKind)
    {
    case TRAVERSAL_OFFSET_LEDGE: rxOffset = rxTuning.xLedgePositionOffset; return true;
    case TRAVERSAL_OFFSET_VAULT: rxOffset = Handler::GetVaultTargetOffset(uSpeed); return true;
    case TRAVERSAL_OFFSET_MANTLE: rxOffset = Handler::GetMantleStartOffset(uSpeed); return true;
    case TRAVERSAL_OFFSET_LADDER:
        // The index goes directly into a fixed table, so the test has to come before the read.
        // Valid values are 0 to kiNumLadderTypes - 1, and outside them rxOffset is left untouched.
        if (iIndex < 0 || iIndex >= Handler::kiNumLadderTypes)
            return false;
        rxOffset = rxTuning.axLadderTargetOffsets[iIndex];
        return true;
    default: return false;
    }
}

bool ZT_AnimLayer_SequenceNeighbours::GetMovementInput(unsigned int uGuid, float& rfX, float& rfY) const
{
    ZT_ClientEntity_Actor const* const pxActor = Actor(uGuid);
    ZT_Actor_InputHandler const* const pxInput = pxActor ? pxActor->GetInputHandler() : nullptr;
    if (!pxInput)
        return false;
    Tolva_Vector_3 const& rxRaw = pxInput->GetRawMovementInput();
    rfX = rxRaw.x;
    // The raw input is a vector whose forward part is in z, so z, not y, becomes the second stick
    // axis.
    rfY = rxRaw.z;
    return true;
}

// ---------------------------------------------------------------------------
// The server actor.

bool ZT_AnimLayer_SequenceNeighbours::GetGuidProperty(unsigned int uGuid, unsigned int uPropertyHash, unsigned int& ruValue) const
{
    // Searches the server entity list rather than the actors, so the guid may belong to a server
    // entity that is not an actor.
    Tolva_Entity_Server const* const pxOwner = Tolva_Entity_Server::s_xList.FindEntity(uGuid, true);
    Tolva_Any_Type xValue;
    if (!pxOwner || !pxOwner->GetProperty(uPropertyHash, xValue, Tolva_Any_Type()))
        return false;
    // The pointer is null when the property holds another type. It refers to the value held by the
    // local xValue, so the guid is copied out before the function returns.
    Tolva_GuidAndUserData const* const pxGuid = xValue.GetValuePointer<Tolva_GuidAndUserData>();
    if (!pxGuid)
        return false;
    ruValue = pxGuid->m_uGuid;
    return true;
}

bool ZT_AnimLayer_SequenceNeighbours::HasServerActor(unsigned int uGuid) const { return ServerActor(uGuid) != nullptr; }

bool ZT_AnimLayer_SequenceNeighbours::IsBrainUnused(unsigned int uGuid) const
{
    ZT_ServerEntity_Actor const* const pxActor = ServerActor(uGuid);
    // A missing actor counts as an unused brain, so a true answer does not prove that the actor
    // exists.
    if (!pxActor || !pxActor->GetBrain())
        return true;
    // An actor that is not a player's and has a brain gives false. A player's actor gives true
    // until kuFlagPlayerUnderAI is set, and then false.
    return pxActor->IsPlayer() && !(pxActor->GetFlags() & ZT_ServerEntity_Actor::kuFlagPlayerUnderAI);
}

bool ZT_AnimLayer_SequenceNeighbours::IgnoresUnstow(unsigned int uGuid) const
{
    ZT_ServerEntity_Actor const* const pxActor = ServerActor(uGuid);
    return pxActor && pxActor->GetShouldIgnoreUnstowFlag();
}

void ZT_AnimLayer_SequenceNeighbours::SetServerStance(unsigned int uGuid, int iStance)
{
    // The stance stays signed here and is passed on as given, negative values included, unlike in
    // the client's SetStance.
    if (ZT_ServerEntity_Actor* const pxActor = ServerActor(uGuid))
        pxActor->SetStance(iStance, true, false);
}

void ZT_AnimLayer_SequenceNeighbours::SetServerSpeed(unsigned int uGuid, unsigned int uSpeed)
{
    if (ZT_ServerEntity_Actor* const pxActor = ServerActor(uGuid))
        pxActor->SetMovementSpeed(static_cast<int>(uSpeed));
}

bool ZT_AnimLayer_SequenceNeighbours::RequestStopFiring(unsigned int uGuid)
{
    ZT_ServerEntity_Actor* const pxActor = ServerActor(uGuid);
    Kovo_Project_Brain* const pxBrain = pxActor ? pxActor->GetProjectBrain() : nullptr;
    // Each link is looked up only if the one before it exists, so a missing actor, brain or
    // behaviour all end in the same false. True means that the request was handed over, not that
    // firing has already ended.
    auto* const pxFire = pxBrain ? pxBrain->GetFireWeaponBehaviour() : nullptr;
    if (!pxFire)
        return false;
    pxFire->RequestStopFiring(true);
    return true;
}

void ZT_AnimLayer_SequenceNeighbours::ClearStartTransitionMark(unsigned int uGuid)
{
    ZT_ServerEntity_Actor* const pxActor = ServerActor(uGuid);
    // The actor may be null here; the conditional then yields a null brain and the call does
    // nothing.
    if (Kovo_Project_Brain* const pxBrain = pxActor ? pxActor->GetProjectBrain() : nullptr)
        pxBrain->ClearMovementTransitionStarted();
}

void ZT_AnimLayer_SequenceNeighbours::SetServerAimingState(unsigned int uGuid, int iState)
{
    if (ZT_ServerEntity_Actor* const pxActor = ServerActor(uGuid))
        pxActor->SetAimingState(iState);
}

void ZT_AnimLayer_SequenceNeighbours::ClearServerAimMove(unsigned int uGuid)
{
    if (ZT_ServerEntity_Actor* const pxActor = ServerActor(uGuid))
        pxActor->CancelAimMove();
}

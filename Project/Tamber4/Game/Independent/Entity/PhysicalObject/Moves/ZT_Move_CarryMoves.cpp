// The behaviours of the members that grab, lift, drop and let fall a
// carried body (ZT_Move_Members.h).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Members.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Msg_MoveStart.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Actor_Movement_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Neighbours.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cmath>

namespace ZT_Move_CarryMoves_Local
{
namespace
{
// Stands for "nobody" in the carried-body, carrier and searcher guids. Releasing a body writes it
// back, so code that tests for a free body must compare with this value and not with 0.
constexpr unsigned int kuNoGuid = 999;

// Blends that end where the movement system is, so the actor stays put.
void Hold(ZT_Move& rxMove, float fDuration)
{
    Tolva_Movement_System const& rxSystem = rxMove.GetSystem();
    // Callers pass the length of their animation, so both blends last as long as the clip that
    // plays over them.
    rxMove.SetPositionBlend(rxSystem.GetCurrentMovePosition(), 0, fDuration);
    rxMove.SetOrientationBlend(rxSystem.GetCurrentMoveOrientationQuat(), 0, fDuration);
}
} // namespace
} // namespace ZT_Move_CarryMoves_Local

// ---------------------------------------------------------------- lifted

bool ZT_Move_Pickedup::Start(Tolva_Message const* pxMessage)
{
    // The blueprint does not come with the message: ZT_Move_Grabbed::Start stored it here earlier,
    // so this move relies on a grab having run first.
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(kuParametersBlueprintType, GetPassedBlueprint());
    // A missing blueprint and a missing parameter both give 0, and either one refuses the start.
    unsigned int const uAnimation = pxBlueprint ? pxBlueprint->GetParameterAsHash(kuAnimationParam, 0) : 0u;
    if (!uAnimation)
        return false;
    SetAnimHash(uAnimation);
    ZT_Move_CarryMoves_Local::Hold(*this, GetLoadedAnimationDuration());
    if (!ZT_Move::Start(pxMessage))
        return false;
    // Set only once the base start has accepted, so a refused lift leaves the carry state as it
    // was.
    if (ZT_ClientEntity_Actor* const pxActor = GetActor())
        pxActor->SetCarryState(ZT_CARRYSTATE_LIFTING);
    return true;
}

void ZT_Move_Pickedup::Finish()
{
    // The body's carry state runs GRABBED, LIFTING, CARRIED, DROPPED, NONE; this is the step from
    // the lift to the carry.
    if (ZT_ClientEntity_Actor* const pxActor = GetActor())
        pxActor->SetCarryState(ZT_CARRYSTATE_CARRIED);
    ZT_Move::Finish();
}

// ---------------------------------------------------------------- drop

bool ZT_Move_DropBody::Start(Tolva_Message const* pxMessage)
{
    ZT_Msg_MoveStart xStart;
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    if (!pxActor || !GetTamberMoveStartData(pxMessage, xStart) || !SetAnimHashIDFromBlueprint(xStart.m_uAnimationParameterHash))
        return false;
    // From the actor's pose as it is.
    SetOrientationControl(kuOrientationControlled);
    SetPositionControl(kuPositionControlled);
    if (!ZT_Move::Start(pxMessage))
        return false;
    // Cleared on each start so that Update lets go once per run.
    m_bReleased = false;
    // The body's fall starts only after the carrier's own move has been accepted, and with the
    // same animation parameter. The guid must be read now, since ClearBody overwrites it when the
    // move ends.
    ZT_Move_Dropped::StartMoveOnCarriedBody(xStart, *pxActor, pxActor->GetCarriedBodyGuid(), xStart.m_uAnimationParameterHash);
    return true;
}

Tolva_Move* ZT_Move_DropBody::Update()
{
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    // The hands let go past the middle of the animation: with a 2 second clip at normal speed,
    // just after 1 second. The carrying flag and the physics control go here, but the body's guid
    // stays until ClearBody runs.
    if (pxActor && !m_bReleased && GetAnimationParametricTimer() > 0.5f)
    {
        m_bReleased = true;
        pxActor->SetIsPlayerCarryingBody(false);
        SetPositionControl(0);
        DeactivateExternalControlPhysics();
    }
    return ZT_Move::Update();
}

// Shared by Finish and Abort, so the carrier forgets the body's guid whichever way the drop ends.
void ZT_Move_DropBody::ClearBody()
{
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    if (!pxActor)
        return;
    pxActor->SetCarryingBodyGuid(ZT_Move_CarryMoves_Local::kuNoGuid);
    ZT_Move_Neighbours::Get().ClearAccessibleBody(*pxActor);
}

void ZT_Move_DropBody::Finish()
{
    ClearBody();
    ZT_Move::Finish();
}

void ZT_Move_DropBody::Abort()
{
    ClearBody();
    ZT_Move::Abort();
}

bool ZT_Move_TeleportDropBody::Start(Tolva_Message const* pxMessage)
{
    ZT_Msg_MoveStart xStart;
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    // The base start stands last in the condition, so it is not run without an actor or a readable
    // record.
    if (!pxActor || !GetTamberMoveStartData(pxMessage, xStart) || !ZT_Move::Start(pxMessage))
        return false;
    // The body is told to fall while the carrier still names it; the carrying flag and the forced
    // drop follow. This move sets no animation from its record, so the body gets the fixed drop
    // parameter.
    ZT_Move_Dropped::StartMoveOnCarriedBody(xStart, *pxActor, pxActor->GetCarriedBodyGuid(), kuDroppedAnimationParam);
    pxActor->SetIsPlayerCarryingBody(false);
    pxActor->ForceDropBody(false);
    return true;
}

// ---------------------------------------------------------------- fall from the carrier

void ZT_Move_Dropped::StartMoveOnCarriedBody(ZT_Msg_MoveStart const& rxStart, ZT_ClientEntity_Actor& rxCarrier, unsigned int uBodyGuid,
                                             unsigned int uAnimationParameter)
{
    // When the body cannot be found nothing is sent, and the caller's own move carries on
    // regardless.
    ZT_ClientEntity_Actor* const pxBody = ZT_ClientEntity_Actor::FindActor(uBodyGuid);
    if (!pxBody)
        return;
    ZT_Msg_MoveStart xStart;
    xStart.Clear();
    xStart.m_xHeader.m_uMoveID = kuMoveID;
    xStart.m_xPosition = rxStart.m_xPosition;
    // The carrier's second direction becomes the body's main one; the position is taken over
    // unchanged.
    xStart.m_xDirection = rxStart.m_xSecondDirection;
    // Start looks the carrier up by this guid to find the marker the body falls from.
    xStart.m_uOtherGuid = rxCarrier.GetGuid();
    xStart.m_uAnimationParameterHash = uAnimationParameter;
    // The message is handled inside this call, so the body's Start has been attempted by the time
    // it returns.
    ZT_Move_Neighbours::Get().StartMoveOnActor(*pxBody, xStart);
}

bool ZT_Move_Dropped::Start(Tolva_Message const* pxMessage)
{
    ZT_Msg_MoveStart xStart;
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    if (!pxActor || !GetTamberMoveStartData(pxMessage, xStart) || !SetAnimHashIDFromBlueprint(xStart.m_uAnimationParameterHash))
        return false;
    ZT_Move_Neighbours& rxNeighbours = ZT_Move_Neighbours::Get();
    // The body's own pose is the fallback, used when the carrier is not found or its marker cannot
    // be read.
    Tolva_Vector_3 xPosition = pxActor->GetCurrentPosition();
    Tolva_Quat xOrientation(pxActor->GetCurrentOrientation());
    if (ZT_ClientEntity_Actor* const pxCarrier = ZT_ClientEntity_Actor::FindActor(xStart.m_uOtherGuid))
    {
        Tolva_Vector_3 xMarker;
        Tolva_Quat xMarkerOrientation;
        if (rxNeighbours.GetMarker(*pxCarrier, kuCarrierMarker, xMarker, xMarkerOrientation))
        {
            xPosition = xMarker;
            xOrientation = xMarkerOrientation;
        }
    }
    SetPositionBlend(xPosition, 0, 0.1f);
    SetOrientationBlend(xOrientation, 0, 0.1f);
    // Read before the ragdoll is sent back to animation, because HasFinished needs to know how the
    // fall began.
    m_bWasRagdoll = pxActor->IsRagdoll();
    if (m_bWasRagdoll)
        rxNeighbours.ReturnRagdollToAnimation(*pxActor, 0.2f, 0.0f);
    if (!ZT_Move::Start(pxMessage))
        return false;
    pxActor->SetCarryState(ZT_CARRYSTATE_DROPPED);
    // A throw differs from a plain drop only by its animation parameter. The flag is added to the
    // existing ones so that other interactions are kept.
    if (xStart.m_uAnimationParameterHash == kuThrownAnimationParam)
        pxActor->SetInteractionFlags(pxActor->GetInteractionFlags() | ZT_ClientEntity_Actor::kuInteractThrown);
    return true;
}

bool ZT_Move_Dropped::HasFinished() const
{
    // A body that was a ragdoll at the start reports finished from the first query, without
    // waiting for the animation.
    return m_bWasRagdoll || ZT_Move::HasFinished();
}

// Undoes what the grab did to the body: its layer handler, shut down by ZT_Move_GrabBody::Start,
// is initialised again, and carrier and carry state are cleared. Both endings call it, otherwise
// an aborted fall would leave the body marked as carried.
void ZT_Move_Dropped::Release()
{
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    if (!pxActor)
        return;
    ZT_Move_Neighbours::Get().ReinitialiseLayerHandler(*pxActor);
    pxActor->SetBeingCarriedByGuid(ZT_Move_CarryMoves_Local::kuNoGuid);
    pxActor->SetCarryState(ZT_CARRYSTATE_NONE);
}

void ZT_Move_Dropped::Finish()
{
    Release();
    ZT_Move::Finish();
}

void ZT_Move_Dropped::Abort()
{
    Release();
    ZT_Move::Abort();
}

// ---------------------------------------------------------------- grab

bool ZT_Move_GrabBody::Start(Tolva_Message const* pxMessage)
{
    using namespace ZT_Move_CarryMoves_Local;
    ZT_Msg_MoveStart xStart;
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    if (!pxActor || !GetTamberMoveStartData(pxMessage, xStart))
        return false;
    Tolva_Blueprint const* const pxBlueprint =
        Tolva_Blueprint_System::GetBlueprintByHashID(kuParametersBlueprintType, xStart.m_uParametersBlueprintHash);
    unsigned int const uAnimation = pxBlueprint ? pxBlueprint->GetParameterAsHash(kuAnimationParam, 0) : 0u;
    // Refused before the actor's stance or guids have been changed.
    if (!uAnimation)
        return false;
    SetAnimHash(uAnimation);
    pxActor->SetStance(ZT_ACTORSTANCE_STANDING, true);
    // The blueprint's offset is relative to the start direction, so it is rotated into that frame
    // before being added to the start position.
    Tolva_Quat const xFrame = FacingQuat(xStart.m_xDirection);
    Tolva_Vector_3 const xOffset(pxBlueprint->GetParameterAsFloat(kuOffsetParams[0], 0.0f), pxBlueprint->GetParameterAsFloat(kuOffsetParams[1], 0.0f),
                                 pxBlueprint->GetParameterAsFloat(kuOffsetParams[2], 0.0f));
    // The blueprint gives the turn in degrees; 90 becomes about 1.5708 radians.
    float const fTurn = pxBlueprint->GetParameterAsFloat(kuTurnParam, 0.0f) * 0.017453292f;
    // The carrier reaches its place in the first 30 percent of the clip, 0.6 seconds of a 2 second
    // one.
    float const fDuration = 0.3f * GetLoadedAnimationDuration();
    SetPositionBlend(xStart.m_xPosition + xFrame.Rotate(xOffset), 0, fDuration);
    // The yaw is measured from +z towards +x: direction (0, 0, 1) gives 0 and (1, 0, 0) gives 90
    // degrees. With a turn of 90 the latter ends at 180.
    SetOrientationBlend(Tolva_Quat(Tolva_Euler_3(0.0f, std::atan2(xStart.m_xDirection.x, xStart.m_xDirection.z) + fTurn, 0.0f)), 0, fDuration);
    if (!ZT_Move::Start(pxMessage))
        return false;
    GetRecord().SetU32(1, xStart.m_uOtherGuid);
    pxActor->SetCarryingBodyGuid(xStart.m_uOtherGuid);
    ZT_Move_Neighbours& rxNeighbours = ZT_Move_Neighbours::Get();
    if (ZT_ClientEntity_Actor* const pxBody = ZT_ClientEntity_Actor::FindActor(xStart.m_uOtherGuid))
    {
        // Comes before the grabbed move is sent. ZT_Move_Carried::Start later builds a handler of
        // the body's own only if this one is inactive.
        rxNeighbours.ShutdownLayerHandler(*pxBody);
        ZT_Msg_MoveStart xGrabbed;
        xGrabbed.Clear();
        xGrabbed.m_xHeader.m_uMoveID = ZT_Move_Grabbed::kuMoveID;
        xGrabbed.m_xPosition = xStart.m_xPosition;
        xGrabbed.m_xDirection = xStart.m_xDirection;
        // Both halves of the grab read the same blueprint, so carrier and body must be started
        // from one hash.
        xGrabbed.m_uParametersBlueprintHash = xStart.m_uParametersBlueprintHash;
        xGrabbed.m_uOtherGuid = pxActor->GetGuid();
        rxNeighbours.StartMoveOnActor(*pxBody, xGrabbed);
    }
    rxNeighbours.StopFlinchLayer(*pxActor, kuFlinchLayerA);
    rxNeighbours.StopFlinchLayer(*pxActor, kuFlinchLayerB);
    // The lift reads its blueprint from here and not from its start message, so it has to be
    // handed over before the lift begins.
    if (auto* const pxPickup = static_cast<ZT_Move_PickupBody*>(GetSystem().GetMove(ZT_Move_PickupBody::kuMoveID)))
        pxPickup->SetPassedBlueprint(xStart.m_uParametersBlueprintHash);
    return true;
}

Tolva_Move* ZT_Move_GrabBody::Update()
{
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    if (pxActor && GetAnimationParametricTimer() > 0.5f && !(pxActor->GetStateFlags() & ZT_ClientEntity_Actor::kuStateCarryingBody))
        pxActor->SetIsPlayerCarryingBody(true);
    if (pxActor && (pxActor->GetStateFlags() & ZT_ClientEntity_Actor::kuStateCarryingBody))
    {
        // The body is checked only once the carrying flag is set. Until then a body that is
        // missing, or whose carry state is still NONE, does not stop the grab.
        ZT_ClientEntity_Actor const* const pxBody = ZT_ClientEntity_Actor::FindActor(GetBodyGuid());
        if (!pxBody || pxBody->GetCarryState() == ZT_CARRYSTATE_NONE)
        {
            // Returns at once after the abort, so the base update does not run on a move that has
            // ended.
            Abort();
            return nullptr;
        }
    }
    return ZT_Move::Update();
}

void ZT_Move_GrabBody::Abort()
{
    if (ZT_ClientEntity_Actor* const pxActor = GetActor())
        pxActor->ForceDropBody(false);
    ZT_Move::Abort();
}

bool ZT_Move_Grabbed::Start(Tolva_Message const* pxMessage)
{
    ZT_Msg_MoveStart xStart;
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    if (!pxActor || !GetTamberMoveStartData(pxMessage, xStart))
        return false;
    Tolva_Blueprint const* const pxBlueprint =
        Tolva_Blueprint_System::GetBlueprintByHashID(kuParametersBlueprintType, xStart.m_uParametersBlueprintHash);
    unsigned int const uAnimation = pxBlueprint ? pxBlueprint->GetParameterAsHash(kuAnimationParam, 0) : 0u;
    if (!uAnimation)
        return false;
    SetAnimHash(uAnimation);
    ZT_Move_Neighbours& rxNeighbours = ZT_Move_Neighbours::Get();
    // Taken from whoever held it before.
    ZT_ClientEntity_Actor* const pxPrevious = ZT_ClientEntity_Actor::FindActor(pxActor->GetCarrierGuid());
    // Example: carrier 12 holds the body and 15 grabs it. 12 has its move aborted, its body guid
    // set to 999 and the lost-body sequence started, and then 15 is recorded as the carrier. A
    // repeated grab by the same carrier skips all this.
    if (pxPrevious && pxPrevious->GetGuid() != xStart.m_uOtherGuid)
    {
        ZT_ClientActor_DamageNeighbours::Get().AbortMove(*pxPrevious);
        pxPrevious->SetCarryingBodyGuid(ZT_Move_CarryMoves_Local::kuNoGuid);
        ZT_ClientActor_MessageNeighbours::Get().StartContextSequence(*pxPrevious, kuCarrierLostSequence, ZT_Move_CarryMoves_Local::kuNoGuid);
    }
    pxActor->SetCarryState(ZT_CARRYSTATE_GRABBED);
    pxActor->SetBeingCarriedByGuid(xStart.m_uOtherGuid);
    rxNeighbours.AddToUpdateList(*pxActor);
    // On the server the actor's server-side counterpart is marked for updating as well, not just
    // the client actor.
    if (Tolva_Network::IsServer())
        if (ZT_ServerEntity_Actor* const pxServer = ZT_ServerEntity_Actor::FindActor(pxActor->GetGuid()))
            pxServer->SetNeedsUpdate(true);
    // The position is taken at once, by moving the system there and blending over 0 seconds, while
    // the facing turns over 0.1 seconds.
    GetSystem().SetCurrentMovePosition(xStart.m_xPosition);
    SetPositionBlend(xStart.m_xPosition, 0, 0.0f);
    SetOrientationBlend(FacingQuat(xStart.m_xDirection), 0, 0.1f);
    if (pxActor->IsRagdoll())
    {
        // Three quarters of the clip, at most 0.5 seconds: a 0.4 second clip gives 0.3, a 1 second
        // clip would give 0.75 and is held to 0.5. Animation and ragdoll get the same time so that
        // they blend together.
        float const fTweenIn = std::fmin(0.5f, 0.75f * GetLoadedAnimationDuration());
        SetTweenData(fTweenIn, 0.0f, true);
        rxNeighbours.ReturnRagdollToAnimation(*pxActor, fTweenIn, 0.0f);
    }
    else
        SetTweenData(0.2f, 0.0f, true);
    if (!ZT_Move::Start(pxMessage))
        return false;
    // Passes the blueprint on to the body's lift, as ZT_Move_GrabBody::Start does for the
    // carrier's.
    if (auto* const pxLift = static_cast<ZT_Move_Pickedup*>(GetSystem().GetMove(ZT_Move_Pickedup::kuMoveID)))
        pxLift->SetPassedBlueprint(xStart.m_uParametersBlueprintHash);
    return true;
}

// ---------------------------------------------------------------- lift

bool ZT_Move_PickupBody::Start(Tolva_Message const* pxMessage)
{
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(kuParametersBlueprintType, GetPassedBlueprint());
    unsigned int const uAnimation = pxBlueprint ? pxBlueprint->GetParameterAsHash(kuAnimationParam, 0) : 0u;
    if (!pxActor || !uAnimation)
        return false;
    SetAnimHash(uAnimation);
    pxActor->SetStance(ZT_ACTORSTANCE_STANDING, true);
    ZT_Move_CarryMoves_Local::Hold(*this, GetLoadedAnimationDuration());
    if (!ZT_Move::Start(pxMessage))
        return false;
    m_bAskedBodyToFinish = false;
    ZT_ClientEntity_Actor const* const pxBody = ZT_ClientEntity_Actor::FindActor(pxActor->GetCarriedBodyGuid());
    // Lifting counts as searching the body, unless someone is searching it already or it has been
    // searched before.
    if (pxBody && pxBody->GetSearcherGuid() == ZT_Move_CarryMoves_Local::kuNoGuid &&
        !(pxBody->GetRoleFlags() & ZT_ClientEntity_Actor::kuRoleCorpseSearched))
        ZT_Move_Neighbours::Get().OnCorpseSearched(*pxActor);
    return true;
}

Tolva_Move* ZT_Move_PickupBody::Update()
{
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    ZT_ClientEntity_Actor* const pxBody = pxActor ? ZT_ClientEntity_Actor::FindActor(pxActor->GetCarriedBodyGuid()) : nullptr;
    // The body is looked up afresh on each update, since it can disappear during the lift. Losing
    // it, or losing the carrying flag set halfway through the grab, ends the lift with a forced
    // drop.
    if (pxActor && (!pxBody || !(pxActor->GetStateFlags() & ZT_ClientEntity_Actor::kuStateCarryingBody)))
    {
        pxActor->ForceDropBody(false);
        Abort();
        return nullptr;
    }
    // When the carrier's lift begins to end, the body's current move is asked to finish too, which
    // takes the body from lifting to carried. The flag keeps the request to one per lift.
    if (pxBody && !m_bAskedBodyToFinish && HasMoveFlag(kuFlagEnding))
    {
        m_bAskedBodyToFinish = true;
        ZT_Move_Neighbours::Get().RequestMoveFinish(*pxBody);
    }
    return ZT_Move::Update();
}

void ZT_Move_PickupBody::Finish()
{
    ZT_Move::Finish();
    DeactivateExternalControlPhysics();
}

// ---------------------------------------------------------------- carried

bool ZT_Move_Carried::Start(Tolva_Message const* pxMessage)
{
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    if (!pxActor)
        return false;
    ZT_Move_Neighbours& rxNeighbours = ZT_Move_Neighbours::Get();
    // Removes a handler left from an earlier start before m_bOwnHandler is overwritten below.
    DestroyOwnHandler();
    ZT_ClientEntity_Actor* const pxCarrier = ZT_ClientEntity_Actor::FindActor(pxActor->GetCarrierGuid());
    // The carrier test comes first because the carrier is dereferenced in the last part. Creation
    // can also fail, and the move then plays through its ordinary animation.
    m_bOwnHandler = pxCarrier && !rxNeighbours.IsLayerHandlerActive(*pxActor) &&
                    rxNeighbours.CreateCarriedLayerHandler(*pxActor, *pxCarrier, kuFullBodyLayer);
    if (!m_bOwnHandler)
    {
        ZT_MoveData_Animation const* const pxAnimation = GetMoveAnimation();
        if (!pxAnimation || !SetAnimHashIDFromBlueprint(pxAnimation->GetClipHash()))
            return false;
    }
    // A start by message cuts straight to the pose; one without a message blends in over 0.1
    // seconds.
    SetTweenData(pxMessage ? 0.0f : 0.1f, 0.0f, true);
    if (ZT_Move::Start(pxMessage))
        return true;
    // A refused start must give back the handler made above, as neither Finish nor Abort is called
    // here.
    DestroyOwnHandler();
    return false;
}

Tolva_Move* ZT_Move_Carried::Update()
{
    if (ZT_ClientEntity_Actor const* const pxActor = GetActor())
    {
        // The system copies the actor's pose before the base update, so the move follows the body
        // wherever it is carried and does not pull it back.
        GetSystem().SetCurrentMovePosition(pxActor->GetCurrentPosition());
        GetSystem().SetCurrentMoveOrientation(pxActor->GetCurrentOrientation());
    }
    return ZT_Move::Update();
}

bool ZT_Move_Carried::HasFinished() const
{
    // With a handler of its own, the move ends only when the finished flag is set; the base test
    // is not consulted.
    if (m_bOwnHandler)
        return (GetFlags() & kuFlagFinished) != 0;
    return ZT_Move::HasFinished();
}

void ZT_Move_Carried::DestroyOwnHandler()
{
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    if (m_bOwnHandler && pxActor)
        ZT_Move_Neighbours::Get().DestroyCarriedLayerHandler(*pxActor);
    // Cleared even without an actor, so a second call has nothing left to destroy.
    m_bOwnHandler = false;
}

void ZT_Move_Carried::Finish()
{
    DestroyOwnHandler();
    ZT_Move::Finish();
}

void ZT_Move_Carried::Abort()
{
    DestroyOwnHandler();
    ZT_Move::Abort();
}

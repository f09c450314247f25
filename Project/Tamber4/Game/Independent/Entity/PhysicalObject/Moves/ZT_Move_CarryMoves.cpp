// The behaviours of the members that lift, drop and let fall a carried body
// (ZT_Move_Members.h).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Members.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Msg_MoveStart.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Actor_Movement_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Neighbours.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"

namespace ZT_Move_CarryMoves_Local
{
namespace
{
constexpr unsigned int kuNoGuid = 999;

// Blends that end where the movement system is, so the actor stays put.
void Hold(ZT_Move& rxMove, float fDuration)
{
    Tolva_Movement_System const& rxSystem = rxMove.GetSystem();
    rxMove.SetPositionBlend(rxSystem.GetCurrentMovePosition(), 0, fDuration);
    rxMove.SetOrientationBlend(rxSystem.GetCurrentMoveOrientationQuat(), 0, fDuration);
}
} // namespace
} // namespace ZT_Move_CarryMoves_Local

// ---------------------------------------------------------------- lifted

bool ZT_Move_Pickedup::Start(Tolva_Message const* pxMessage)
{
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(kuParametersBlueprintType, GetPassedBlueprint());
    unsigned int const uAnimation = pxBlueprint ? pxBlueprint->GetParameterAsHash(kuAnimationParam, 0) : 0u;
    if (!uAnimation)
        return false;
    SetAnimHash(uAnimation);
    ZT_Move_CarryMoves_Local::Hold(*this, GetLoadedAnimationDuration());
    if (!ZT_Move::Start(pxMessage))
        return false;
    if (ZT_ClientEntity_Actor* const pxActor = GetActor())
        pxActor->SetCarryState(ZT_CARRYSTATE_LIFTING);
    return true;
}

void ZT_Move_Pickedup::Finish()
{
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
    m_bReleased = false;
    ZT_Move_Dropped::StartMoveOnCarriedBody(xStart, *pxActor, pxActor->GetCarriedBodyGuid(), xStart.m_uAnimationParameterHash);
    return true;
}

Tolva_Move* ZT_Move_DropBody::Update()
{
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    if (pxActor && !m_bReleased && GetAnimationParametricTimer() > 0.5f)
    {
        m_bReleased = true;
        pxActor->SetIsPlayerCarryingBody(false);
        SetPositionControl(0);
        DeactivateExternalControlPhysics();
    }
    return ZT_Move::Update();
}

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
    if (!pxActor || !GetTamberMoveStartData(pxMessage, xStart) || !ZT_Move::Start(pxMessage))
        return false;
    ZT_Move_Dropped::StartMoveOnCarriedBody(xStart, *pxActor, pxActor->GetCarriedBodyGuid(), kuDroppedAnimationParam);
    pxActor->SetIsPlayerCarryingBody(false);
    pxActor->ForceDropBody(false);
    return true;
}

// ---------------------------------------------------------------- fall from the carrier

void ZT_Move_Dropped::StartMoveOnCarriedBody(ZT_Msg_MoveStart const& rxStart, ZT_ClientEntity_Actor& rxCarrier, unsigned int uBodyGuid,
                                             unsigned int uAnimationParameter)
{
    ZT_ClientEntity_Actor* const pxBody = ZT_ClientEntity_Actor::FindActor(uBodyGuid);
    if (!pxBody)
        return;
    ZT_Msg_MoveStart xStart;
    xStart.Clear();
    xStart.m_xHeader.m_uMoveID = kuMoveID;
    xStart.m_xPosition = rxStart.m_xPosition;
    xStart.m_xDirection = rxStart.m_xSecondDirection;
    xStart.m_uOtherGuid = rxCarrier.GetGuid();
    xStart.m_uAnimationParameterHash = uAnimationParameter;
    ZT_Move_Neighbours::Get().StartMoveOnActor(*pxBody, xStart);
}

bool ZT_Move_Dropped::Start(Tolva_Message const* pxMessage)
{
    ZT_Msg_MoveStart xStart;
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    if (!pxActor || !GetTamberMoveStartData(pxMessage, xStart) || !SetAnimHashIDFromBlueprint(xStart.m_uAnimationParameterHash))
        return false;
    ZT_Move_Neighbours& rxNeighbours = ZT_Move_Neighbours::Get();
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
    m_bWasRagdoll = pxActor->IsRagdoll();
    if (m_bWasRagdoll)
        rxNeighbours.ReturnRagdollToAnimation(*pxActor, 0.2f, 0.0f);
    if (!ZT_Move::Start(pxMessage))
        return false;
    pxActor->SetCarryState(ZT_CARRYSTATE_DROPPED);
    if (xStart.m_uAnimationParameterHash == kuThrownAnimationParam)
        pxActor->SetInteractionFlags(pxActor->GetInteractionFlags() | ZT_ClientEntity_Actor::kuInteractThrown);
    return true;
}

bool ZT_Move_Dropped::HasFinished() const
{
    return m_bWasRagdoll || ZT_Move::HasFinished();
}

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

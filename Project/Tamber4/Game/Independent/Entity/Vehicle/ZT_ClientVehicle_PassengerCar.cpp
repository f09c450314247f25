/*
 * Keeps a client passenger car's steering, body state and single marker effect in step with what
 * it receives. The create stream only stores the body state; PostCreateInitialise applies it
 * afterwards through the blueprint's attachment. A marker message starts the effect, Update moves
 * it with the marker and the destructor ends it. These three share m_iMarkerEffect, where a
 * negative value means there is nothing to move or destroy.
 */
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_PassengerCar.h"

#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Vehicle/ZT_Vehicle_AnimationHandler.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

ZT_ClientVehicle_PassengerCar::~ZT_ClientVehicle_PassengerCar()
{
    // The effect was created without an owning entity, so the car has to end it itself.
    if (m_iMarkerEffect >= 0)
        ZT_ClientVehicle_Neighbours::Get().DestroyEffect(m_iMarkerEffect);
}

bool ZT_ClientVehicle_PassengerCar::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return ZT_ClientEntity_Vehicle::HandleMessage(pxMessage);
    switch (pxMessage->usMsgID)
    {
    case ZT_Message_Vehicle_ClientUpdate::kusMsgID:
    {
        ZT_Message_PassengerCar_ClientUpdate xUpdate;
        // A refused payload leaves the last steering in place, and the message still counts as
        // handled.
        if (TakeKindUpdate(*pxMessage, xUpdate))
        {
            m_fMovementAngle = xUpdate.xSteering.fMovementAngle;
            m_xTargetTurnDirection = xUpdate.xSteering.xTargetTurnDirection;
            m_xVelocity = xUpdate.xSteering.xBrainVelocity;
        }
        return true;
    }
    // These count as handled even when there is no animation handler; the message is then dropped
    // and does not reach the vehicle base.
    case kusMsgOpenHatch:
    case kusMsgCloseHatch:
    case 0x80CE:
        // The car's open, close and door messages are its handler's alone.
        if (ZT_Vehicle_AnimationHandler* const pxHandler = GetVehicleAnimationHandler())
            pxHandler->HandleMessage(*pxMessage);
        return true;
    case kusMsgMarkerEffect:
        StartMarkerEffect();
        return true;
    default:
        return ZT_ClientEntity_Vehicle::HandleMessage(pxMessage);
    }
}

bool ZT_ClientVehicle_PassengerCar::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime)
{
    if (!ZT_ClientEntity_Vehicle::ReadFromClientCreateStream(rxStream, fTime))
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uState = 0;
    // Read into a local so that a short stream leaves the member's default in place for
    // PostCreateInitialise.
    if (!xIn.Read(uState))
    {
        Tolva_CommandConsole::Printf("Passenger car %u: create data cut short; body state unchanged\n", GetGuid());
        return false;
    }
    m_uBodyState = uState;
    return true;
}

void ZT_ClientVehicle_PassengerCar::PostCreateInitialise()
{
    ZT_ClientEntity_Vehicle::PostCreateInitialise();
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    if (IsDestroyed() || !pxBlueprint)
        return;
    // A hash of 0 means the blueprint names no attachment, and the body state is then not applied.
    if (unsigned int const uAttachment = pxBlueprint->GetParameterAsHash(kuParamBodyAttachment, 0))
        ChangeVehicleAttachmentContainerState(uAttachment, m_uBodyState);
}

void ZT_ClientVehicle_PassengerCar::StartMarkerEffect()
{
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    unsigned int const uEffect = pxBlueprint ? pxBlueprint->GetParameterAsHash(kuParamMarkerEffect, 0) : 0u;
    // One effect per car: the handle is not set back to -1 after a success, so a repeated message
    // does nothing. A try that finds no marker or gets no effect leaves -1, and a later message
    // can try again.
    if (uEffect == 0 || m_iMarkerEffect >= 0)
        return;
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    if (!GetMarkerLocation(kuEffectMarker, xPosition, xOrientation))
        return;
    m_iMarkerEffect = ZT_ClientVehicle_Neighbours::Get().CreateEffect(uEffect, xPosition, kuEffectFlags);
}

void ZT_ClientVehicle_PassengerCar::Update()
{
    ZT_ClientEntity_Vehicle::Update();
    if (m_iMarkerEffect < 0)
        return;
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    // When the marker cannot be located, the effect stays where it was last placed.
    if (GetMarkerLocation(kuEffectMarker, xPosition, xOrientation))
        ZT_ClientVehicle_Neighbours::Get().MoveEffect(m_iMarkerEffect, xPosition);
}

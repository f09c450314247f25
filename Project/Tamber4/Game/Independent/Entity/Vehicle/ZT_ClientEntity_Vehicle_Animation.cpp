// The client vehicle's side of its animation handler: making it, its frame,
// the messages it takes and the queries it answers.
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"

#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Vehicle/ZT_Vehicle_AnimationHandler.h"
#include "Project/Tamber4/Game/Independent/Vehicle/ZT_Vehicle_KindAnimationHandlers.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

// Chooses the vehicle's animation handler by class id and passes frames, messages and queries on
// to it. The other methods that use m_pxAnimationHandler test it first, as it is null once
// DestroyAnimationHandler has run. The frame is split in two: the handler's Update runs from the
// vehicle's ThreadedUpdate and its FlushEffects from the main-thread Update. With no handler the
// time queries give zeros, and a track's destruction goes to ZT_ClientVehicle_Neighbours by guid.
ZT_Vehicle_AnimationHandler* ZT_ClientEntity_Vehicle::CreateVehicleAnimationHandler()
{
    return ZT_CreateKindAnimationHandler(*this, GetClassID());
}

void ZT_ClientEntity_Vehicle::GetTurretParametricTimes(float& rfA, float& rfB, float& rfC, float& rfD) const
{
    // Zeroed first, so the caller can pass uninitialised floats and still read 0 when there is no
    // handler.
    rfA = rfB = rfC = rfD = 0.0f;
    if (m_pxAnimationHandler)
        m_pxAnimationHandler->GetTurretParametricTimes(rfA, rfB, rfC, rfD);
}

void ZT_ClientEntity_Vehicle::GetMGParametricTimes(float& rfA, float& rfB) const
{
    rfA = rfB = 0.0f;
    if (m_pxAnimationHandler)
        m_pxAnimationHandler->GetMGParametricTimes(rfA, rfB);
}

bool ZT_ClientEntity_Vehicle::IsMGPivoting() const
{
    if (!m_pxAnimationHandler || m_bDestroyed)
        return false;
    float a, b;
    GetMGParametricTimes(a, b);
    // The gun counts as pivoting while its two times differ; both at their preset 0 means it is
    // still.
    return a != b;
}

void ZT_ClientEntity_Vehicle::OverrideIKSmoothing(bool bOn)
{
    if (m_pxAnimationHandler)
        m_pxAnimationHandler->SetOverrideIKSmoothing(bOn);
}

void ZT_ClientEntity_Vehicle::SetHatchState(bool bOpen, bool bOpenRequested, bool bCloseRequested)
{
    m_bHatchOpen = bOpen;
    m_bOpenHatchRequested = bOpenRequested;
    m_bCloseHatchRequested = bCloseRequested;
}

void ZT_ClientEntity_Vehicle::SetViewSlotState(bool bOpen, bool bOpenRequested, bool bCloseRequested)
{
    m_bViewSlotOpen = bOpen;
    m_bOpenViewSlotRequested = bOpenRequested;
    m_bCloseViewSlotRequested = bCloseRequested;
}

void ZT_ClientEntity_Vehicle::UpdateAnimationHandler()
{
    // Bullet cam control holds back only this update; FlushAnimationHandlerEffects has no such
    // test.
    if (m_pxAnimationHandler && !IsBulletCamControlled())
        m_pxAnimationHandler->Update();
}

void ZT_ClientEntity_Vehicle::FlushAnimationHandlerEffects()
{
    if (m_pxAnimationHandler)
        m_pxAnimationHandler->FlushEffects();
}

void ZT_ClientEntity_Vehicle::DestroyTrackAnimation(bool bLeft)
{
    if (!m_pxAnimationHandler)
        return ZT_ClientVehicle_Neighbours::Get().DestroyTrack(GetGuid(), bLeft);
    if (bLeft)
        m_pxAnimationHandler->DestroyLeftTrackAnimController();
    else
        m_pxAnimationHandler->DestroyRightTrackAnimController();
}

void ZT_ClientEntity_Vehicle::DestroyAnimationHandler(Tolva_Message const* pxMessage)
{
    if (!m_pxAnimationHandler)
        return;
    // The message goes in before Shutdown, while the handler can still act on it; the reset comes
    // last.
    if (pxMessage)
        m_pxAnimationHandler->HandleMessage(*pxMessage);
    m_pxAnimationHandler->Shutdown();
    m_pxAnimationHandler.reset();
}

// The messages the handler takes: the start, stop and kind-attachment ones
// are only its; the door and the hatch ones the vehicle reads too.
bool ZT_ClientEntity_Vehicle::HandleAnimationHandlerMessage(Tolva_Message const& rxMessage)
{
    switch (rxMessage.usMsgID)
    {
    case ZT_Vehicle_AnimationHandler::kusMsgStart:
    case ZT_Vehicle_AnimationHandler::kusMsgStop:
    case ZT_Vehicle_AnimationHandler::kusMsgKindAttachmentDestroyed:
    case ZT_Vehicle_KindAnimationHandler::kusMsgDoor:
        if (m_pxAnimationHandler)
            m_pxAnimationHandler->HandleMessage(rxMessage);
        // True even when there is no handler to take the message. The hatch messages below give
        // false although they are passed on, so the result does not tell whether a handler saw the
        // message.
        return true;
    case kusMsgOpenHatch:
    case kusMsgCloseHatch:
        if (m_pxAnimationHandler)
            m_pxAnimationHandler->HandleMessage(rxMessage);
        return false;
    default:
        return false;
    }
}

// The client half's part of the server actor's save record: when the client
// actor of the guid exists on this machine, its appearance words (the ones
// this half gave it), no movement data (no movement system runs here), a
// fresh record of its animation layer handler's full-body sequence and
// where each of its layers stands in its graph, which the client half a
// load builds here takes once (ZT_ClientEntity_Actor::CreateSequenceLayerHandler),
// and the half's own facing, aim and camera look direction, which a local
// player's half a load builds turns and looks to, and its body rig's state,
// which the half a load builds here takes once as its create is applied
// (ZT_ClientEntity_Actor::TakeSavedBodyRigFromServerHalf), its own stance,
// which a local half a load builds starts in, and a local player's camera
// handler's state, which the handler a load resets for the
// player's half goes on from, and an AI half's shown pose and its
// interpolator's ring, which the half a load builds here shows on from
// (ZT_ClientEntity_Actor::TakeSavedShownPoseFromServerHalf).
// The neighbours' default answer for that handler lives here too.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_SaveRecord.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_TakeSaved.h"

#include <cstring>

Tolva_Animation_Layer_Handler const* ZT_Actor_Neighbours::GetClientAnimLayerHandler(unsigned int uGuid) const
{
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uGuid);
    return pxClient ? pxClient->GetLayerHandler() : nullptr;
}

void ZT_ServerEntity_Actor::FillClientData(ZT_Actor_SaveRecord& r) const
{
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(GetGuid());
    r.bClientData = pxClient != nullptr;
    r.bMoveData = false;
    r.aucMoveData.clear();
    r.bAnimSaveData = false;
    r.xAnimSaveData.Reset();
    if (!r.bClientData)
        return;
    std::memcpy(r.auAppearanceWords, m_auAppearanceWords, sizeof r.auAppearanceWords);
    r.xClientOrientation = pxClient->GetCurrentOrientation();
    r.xClientAimDirection = pxClient->GetAimDirection();
    r.xClientCameraDirection = pxClient->GetCameraDirection();
    r.bClientFacing = true;
    r.bBodyRig = pxClient->GetBodyRigState(r.xBodyRig);
    // Values the reader would refuse are held back (a standing half's
    // defaults, no camera): a save that cannot be loaded loses the game.
    bool const bStance = ZT_Actor_SaveRecord::IsClientStanceHeld(pxClient->GetStance(), pxClient->GetPreviousStance(),
                                                                 pxClient->GetRequestedLocalStance(), pxClient->GetStanceTimer());
    r.uClientStance = bStance ? pxClient->GetStance() : 2u;
    r.uClientPreviousStance = bStance ? pxClient->GetPreviousStance() : 2u;
    r.uClientRequestedStance = bStance ? pxClient->GetRequestedLocalStance() : 4u;
    r.fClientStanceTimer = bStance ? pxClient->GetStanceTimer() : 0.0f;
    r.bClientStance = true;
    r.bCameraHandler = ZT_ClientActor_Neighbours::Get().GetCameraHandlerState(GetGuid(), r.xCameraHandler) &&
                       ZT_Actor_SaveRecord::IsCameraHandlerStateHeld(r.xCameraHandler);
    r.bShownPose = pxClient->GetShownPose(r.xShownPosition, r.xShownOrientation, r.xShownVelocity, r.xShownInterpolator) &&
                   ZT_Actor_SaveRecord::IsShownPoseHeld(r.xShownPosition, r.xShownOrientation, r.xShownVelocity, r.xShownInterpolator);
    r.bAnimSaveData = true;
    r.bLayerStates = false;
    r.xLayerStates.Reset();
    if (Tolva_Animation_Layer_Handler const* const pxHandler = ZT_Actor_Neighbours::Get().GetClientAnimLayerHandler(GetGuid()))
    {
        r.xAnimSaveData.SetData(*pxHandler, false);
        r.xLayerStates.SetData(*pxHandler);
        r.bLayerStates = true;
    }
}

bool ZT_ServerEntity_Actor::TakeSavedLayerStates(Tolva_Animation_Layer_StateRecord& rxOut)
{
    rxOut.Reset();
    rxOut.m_axLayers.swap(m_xSavedLayerStates.m_axLayers);
    return !rxOut.IsEmpty();
}

bool ZT_ServerEntity_Actor::TakeSavedBodyRig(ZT_BodyRig_State& rxOut)
{
    return ZT_TakeSaved(m_bSavedBodyRig, m_xSavedBodyRig, rxOut);
}

bool ZT_ServerEntity_Actor::TakeSavedShownPose(SavedShownPose& rxOut)
{
    return ZT_TakeSaved(m_pxSavedShownPose, rxOut);
}

bool ZT_ServerEntity_Actor::TakeSavedCameraHandler(ZT_Camera_HandlerState& rxOut)
{
    return ZT_TakeSaved(m_bSavedCameraHandler, m_xSavedCameraHandler, rxOut);
}

// What the carrying moves ask of the body they grab, lift, carry and drop
// (ZT_Move_Neighbours): the body's own client actor starts the moves handed
// to it, shows its markers, leaves its ragdoll, lets its layer handler go
// and takes it back, rides on a layer handler of its own while carried,
// joins the update list and finishes its move on request.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Msg_MoveStart.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Actor_Movement_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Msg_Move.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

// A move-start message (199) of the record, delivered to the body at once,
// through the same filters as one from the network.
void ZT_Move_Neighbours::StartMoveOnActor(ZT_ClientEntity_Actor& rxBody, ZT_Msg_MoveStart const& rxStart)
{
    unsigned char aucRecord[ZT_Msg_MoveStart::kuBytes];
    rxStart.Write(aucRecord);
    Tolva_Message xMessage;
    xMessage.usMsgID = Tolva_Msg_Move::kusMsgStart;
    xMessage.uEntityGuid = xMessage.uTargetGuid = rxBody.GetGuid();
    xMessage.fTime = Tolva_Timers::GetServerAbsoluteTime();
    xMessage.pData = aucRecord;
    xMessage.uDataSize = ZT_Msg_MoveStart::kuBytes;
    rxBody.HandleMessage(&xMessage);
}

bool ZT_Move_Neighbours::GetMarker(ZT_ClientEntity_Actor& rxActor, unsigned int uMarker, Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation)
{
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    if (!rxActor.GetWorldSpaceMarkerPoint(uMarker, &xPosition, &xOrientation))
        return false;
    rxPosition = xPosition;
    rxOrientation = Tolva_Quat(xOrientation);
    return true;
}

void ZT_Move_Neighbours::ReturnRagdollToAnimation(ZT_ClientEntity_Actor& rxActor, float fTweenIn, float fTweenOut)
{
    rxActor.ReturnRagdollToAnimation(fTweenIn, fTweenOut);
}

void ZT_Move_Neighbours::ShutdownLayerHandler(ZT_ClientEntity_Actor& rxActor)
{
    if (Tolva_Animation_Layer_Handler* const pxLayers = rxActor.GetLayerHandler())
        pxLayers->Shutdown();
}

void ZT_Move_Neighbours::ReinitialiseLayerHandler(ZT_ClientEntity_Actor& rxActor)
{
    if (Tolva_Animation_Layer_Handler* const pxLayers = rxActor.GetLayerHandler())
        pxLayers->Initialise();
}

// A handler of the body's own, apart from its layer handler (shut down by
// the grab), so that the moves handed to the body still reach it.
bool ZT_Move_Neighbours::CreateCarriedLayerHandler(ZT_ClientEntity_Actor& rxBody, ZT_ClientEntity_Actor& rxCarrier, unsigned int uLayer)
{
    return &rxBody != &rxCarrier && rxBody.CreateCarriedLayerHandler(uLayer);
}

void ZT_Move_Neighbours::DestroyCarriedLayerHandler(ZT_ClientEntity_Actor& rxBody) { rxBody.DestroyCarriedLayerHandler(); }

void ZT_Move_Neighbours::AddToUpdateList(ZT_ClientEntity_Actor& rxActor) { rxActor.AddToUpdateableList(); }

void ZT_Move_Neighbours::RequestMoveFinish(ZT_ClientEntity_Actor& rxActor)
{
    if (auto* const pxSystem = dynamic_cast<ZT_Actor_Movement_System*>(rxActor.GetMovementSystem()))
        pxSystem->RequestMoveFinish();
}

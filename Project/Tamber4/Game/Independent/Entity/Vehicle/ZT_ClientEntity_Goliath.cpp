/*
 * Adds three small steps to the base vehicle: it swallows the kind messages, places the model once
 * the create data is read, and forces a bone update each frame.
 */
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Goliath.h"

#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_KindUpdate.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"

bool ZT_ClientVehicle_Goliath::HandleMessage(Tolva_Message const* pxMessage)
{
    if (pxMessage && ZT_ClientVehicle_KindUpdate::IsConsumedKindMessage(pxMessage->usMsgID))
        return true;
    return ZT_ClientEntity_Vehicle::HandleMessage(pxMessage);
}

bool ZT_ClientVehicle_Goliath::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime)
{
    if (!ZT_ClientEntity_Vehicle::ReadFromClientCreateStream(rxStream, fTime))
        return false;
    // Comes after the base read, and is skipped when that read fails.
    InitialiseInstancePositionAndOrientation();
    return true;
}

void ZT_ClientVehicle_Goliath::Update()
{
    ZT_ClientEntity_Vehicle::Update();
    // An entity without an animation is passed over.
    if (Tolva_Animation* const pxAnimation = GetAnimation())
        pxAnimation->ForceUpdateBonesThisFrame();
}

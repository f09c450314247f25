#pragma once
// ZT_ClientVehicle_Goliath: the Goliath kind's client half. Its client
// update is the common record alone; its tracks turn from the received turn
// rate; it consumes game messages 0x80A1 to 0x80A4.
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Kinds.h"

class ZT_ClientVehicle_Goliath final : public ZT_ClientVehicle_Kind<ZT_ClientVehicle_Goliath>
{
public:
    static constexpr unsigned short kusClassGoliath = 0x8037;
    static ZT_ClientVehicle_KindAnswers const kxAnswers;

    explicit ZT_ClientVehicle_Goliath(unsigned int uGuid)
        : Tolva_Entity(kusClassGoliath, uGuid), Tolva_ClientEntity_PhysicalObject(kusClassGoliath, uGuid),
          ZT_ClientVehicle_Kind<ZT_ClientVehicle_Goliath>(uGuid)
    {
    }

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    // The vehicle's, then the animation's bones are posed this frame.
    void Update() override;
    // The vehicle's, then the model is placed at once.
    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime) override;
};

#pragma once
// ZT_ClientVehicle_Truck: the truck kind's client half. Its client update
// (168, the truck's record) brings the movement angle, the target turn
// direction and the velocity; the door notice (0x80CE) goes to its
// animation handler.
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Kinds.h"

class ZT_ClientVehicle_Truck final : public ZT_ClientVehicle_Kind<ZT_ClientVehicle_Truck>
{
public:
    static ZT_ClientVehicle_KindAnswers const kxAnswers;
    explicit ZT_ClientVehicle_Truck(unsigned int uGuid)
        : Tolva_Entity(0x8016, uGuid), Tolva_ClientEntity_PhysicalObject(0x8016, uGuid), ZT_ClientVehicle_Kind<ZT_ClientVehicle_Truck>(uGuid)
    {
    }
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    Tolva_Vector_3 GetVelocityVector() const override { return m_xVelocity; }
    float GetMovementAngle() const override { return m_fMovementAngle; }
    Tolva_Vector_3 const& GetTargetTurnDirection() const { return m_xTargetTurnDirection; }
    virtual float GetCurrentAIVisionTimer(unsigned int) const { return 1e30f; }

private:
    float m_fMovementAngle = 0.0f;
    Tolva_Vector_3 m_xTargetTurnDirection{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xVelocity{0.0f, 0.0f, 0.0f};
};

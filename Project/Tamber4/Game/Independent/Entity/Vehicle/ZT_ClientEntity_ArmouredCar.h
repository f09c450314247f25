#pragma once
// ZT_ClientVehicle_ArmouredCar: the armoured-car kind's client half. Its
// client update (ZT_Message_ArmouredCar_ClientUpdate) brings the movement
// angle, target turn direction, velocity, the turret animation, the turret
// and machine-gun aims and both guns' equipment sync words; the aims and
// the turret animation it hands its animation handler. It consumes game
// messages 0x80A1 to 0x80A4.
//
// Create stream after the vehicle's: float turret animation end time, bool
// turns left (cut short: refused with a console line).
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Kinds.h"

class ZT_ClientVehicle_ArmouredCar final : public ZT_ClientVehicle_Kind<ZT_ClientVehicle_ArmouredCar>
{
public:
    static constexpr unsigned short kusClassArmouredCar = 0x801E;
    static ZT_ClientVehicle_KindAnswers const kxAnswers;

    explicit ZT_ClientVehicle_ArmouredCar(unsigned int uGuid)
        : Tolva_Entity(kusClassArmouredCar, uGuid), Tolva_ClientEntity_PhysicalObject(kusClassArmouredCar, uGuid),
          ZT_ClientVehicle_Kind<ZT_ClientVehicle_ArmouredCar>(uGuid)
    {
    }

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime) override;
    void ProcessArmouredCarUpdate(ZT_Message_ArmouredCar_ClientUpdate const& rxUpdate);

    Tolva_Vector_3 GetVelocityVector() const override { return m_xVelocity; }
    float GetMovementAngle() const override { return m_fMovementAngle; }
    Tolva_Vector_3 const& GetTargetTurnDirection() const { return m_xTargetTurnDirection; }
    Tolva_Vector_3 const& GetTurretAimDirection() const { return m_xTurretAim; }
    Tolva_Vector_3 const& GetMGAimDirection() const { return m_xMGAim; }
    float GetTurretAnimEndTime() const { return m_fTurretAnimEndTime; }
    bool GetTurretAnimTurnsLeft() const { return m_bTurretAnimLeft; }

private:
    float m_fMovementAngle = 0.0f;
    Tolva_Vector_3 m_xTargetTurnDirection{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xVelocity{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xTurretAim{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xMGAim{0.0f, 0.0f, 0.0f};
    float m_fTurretAnimEndTime = 0.0f;
    bool m_bTurretAnimLeft = false;
};

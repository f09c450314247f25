#pragma once
// ZT_ClientVehicle_HalfTrack: the half-track kind's client half. Its client
// update (ZT_Message_HalfTrack_ClientUpdate) brings the movement angle, the
// target turn direction, the velocity, the turret animation and aim and the
// gun's equipment sync word; the turret's it hands its animation handler.
//
// Create stream after the vehicle's: float turret animation end time, bool
// turns left (cut short: refused with a console line).
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Kinds.h"

class ZT_ClientVehicle_HalfTrack final : public ZT_ClientVehicle_Kind<ZT_ClientVehicle_HalfTrack>
{
public:
    static constexpr unsigned short kusClassHalfTrack = 0x802B;
    static ZT_ClientVehicle_KindAnswers const kxAnswers;

    explicit ZT_ClientVehicle_HalfTrack(unsigned int uGuid)
        : Tolva_Entity(kusClassHalfTrack, uGuid), Tolva_ClientEntity_PhysicalObject(kusClassHalfTrack, uGuid),
          ZT_ClientVehicle_Kind<ZT_ClientVehicle_HalfTrack>(uGuid)
    {
    }

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime) override;
    void ProcessHalfTrackUpdate(ZT_Message_HalfTrack_ClientUpdate const& rxUpdate);

    Tolva_Vector_3 GetVelocityVector() const override { return m_xVelocity; }
    float GetMovementAngle() const override { return m_fMovementAngle; }
    Tolva_Vector_3 const& GetTargetTurnDirection() const { return m_xTargetTurnDirection; }
    Tolva_Vector_3 const& GetTurretAimDirection() const { return m_xTurretAim; }
    float GetTurretAnimEndTime() const { return m_fTurretAnimEndTime; }
    bool GetTurretAnimTurnsLeft() const { return m_bTurretAnimLeft; }
    // The machine-gunner's idle move reads it.
    float GetMGHorizontalParametricTime() const { return 0.5f; }
    virtual float GetCurrentAIVisionTimer(unsigned int) const { return 1e30f; }

private:
    float m_fMovementAngle = 0.0f;
    Tolva_Vector_3 m_xTargetTurnDirection{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xVelocity{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xTurretAim{0.0f, 0.0f, 0.0f};
    float m_fTurretAnimEndTime = 0.0f;
    bool m_bTurretAnimLeft = false;
};

#pragma once
// ZT_ClientVehicle_GunEmplacement: the gun emplacement's client half. Its
// client update (168, the emplacement's record) brings the turret
// animation's end time and side, the machine-gun and turret aims, whether
// the turret turns, and the first equipment set's sync half; the aims and
// the turret animation go to its animation handler's kind state. The
// create stream adds the turret animation's end time and side.
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Kinds.h"

class ZT_ClientVehicle_GunEmplacement final : public ZT_ClientVehicle_Kind<ZT_ClientVehicle_GunEmplacement>
{
public:
    static ZT_ClientVehicle_KindAnswers const kxAnswers;
    explicit ZT_ClientVehicle_GunEmplacement(unsigned int uGuid)
        : Tolva_Entity(0x8043, uGuid), Tolva_ClientEntity_PhysicalObject(0x8043, uGuid),
          ZT_ClientVehicle_Kind<ZT_ClientVehicle_GunEmplacement>(uGuid)
    {
    }
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime) override;
    bool IsTurretRotating() const override { return m_bTurretRotating; }
    float GetTurretAnimationEndTime() const { return m_fTurretAnimEndTime; }
    bool GetTurretTurnsLeft() const { return m_bTurretTurnsLeft; }
    Tolva_Vector_3 const& GetMGAimDirection() const { return m_xMGAim; }
    Tolva_Vector_3 const& GetTurretAimDirection() const { return m_xTurretAim; }

private:
    // Copies the fields onto the animation handler's kind state.
    void ShareWithAnimation();

    float m_fTurretAnimEndTime = 0.0f;
    bool m_bTurretTurnsLeft = false;
    Tolva_Vector_3 m_xMGAim{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xTurretAim{0.0f, 0.0f, 0.0f};
    bool m_bTurretRotating = false;
};

#pragma once
// ZT_ClientVehicle_Tank: the tank kind's client half. Its client update
// (ZT_Message_Tank_ClientUpdate) brings the turret animation's end time and
// side, the machine-gun and turret aims and the kind flag, which it hands
// its animation handler; game message 0x80F0 starts the blueprint's effect
// at one of two markers. Its tracks turn from the received turn rate.
//
// Create stream after the vehicle's: float turret animation end time, bool
// turns left, bool kind flag (cut short: refused with a console line).
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Kinds.h"

class ZT_ClientVehicle_Tank final : public ZT_ClientVehicle_Kind<ZT_ClientVehicle_Tank>
{
public:
    static constexpr unsigned short kusClassTank = 0x8017;
    static constexpr unsigned short kusMsgMarkerEffect = 0x80F0;
    static constexpr unsigned int kauEffectMarkers[2] = {0x504BF1ACu, 0x504BF1ADu};
    static constexpr unsigned int kuParamMarkerEffect = 0xB9328A88u;
    static constexpr unsigned int kuEffectFlags = 15;
    static ZT_ClientVehicle_KindAnswers const kxAnswers;

    explicit ZT_ClientVehicle_Tank(unsigned int uGuid)
        : Tolva_Entity(kusClassTank, uGuid), Tolva_ClientEntity_PhysicalObject(kusClassTank, uGuid),
          ZT_ClientVehicle_Kind<ZT_ClientVehicle_Tank>(uGuid)
    {
        SmoothOverThreeSamples();
    }

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    // The vehicle's, then the animation's bones are posed this frame.
    void Update() override;
    // The vehicle's, the turret pair, then the model is placed at once.
    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime) override;
    // The record's own fields after its common part (the base's).
    void ProcessTankUpdate(ZT_Message_Tank_ClientUpdate const& rxUpdate, float fTime);

    float GetTurretAnimEndTime() const { return m_fTurretAnimEndTime; }
    bool GetTurretAnimTurnsLeft() const { return m_bTurretAnimLeft; }
    Tolva_Vector_3 const& GetMGAimDirection() const { return m_xMGAim; }
    Tolva_Vector_3 const& GetTurretAimDirection() const { return m_xTurretAim; }
    bool GetKindFlag() const { return m_bFlagB; }
    // The effect step of message 0x80F0; a message without a payload does nothing.
    void PlayMarkerEffect(Tolva_Message const& rxMessage);

private:
    // Its pose interpolator keeps three samples (when it has one).
    void SmoothOverThreeSamples();

    float m_fTurretAnimEndTime = 0.0f;
    bool m_bTurretAnimLeft = false;
    Tolva_Vector_3 m_xMGAim{1.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xTurretAim{1.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_axHandlerDirections[2] = {{1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    bool m_bFlagB = false;
};

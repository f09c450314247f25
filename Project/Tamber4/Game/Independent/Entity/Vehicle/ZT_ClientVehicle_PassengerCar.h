#pragma once
// ZT_ClientVehicle_PassengerCar: the passenger car's client half. Its client
// update (168, the car's record) brings the steering; the open, close and
// door messages (0x8021, 0x8022, 0x80CE) go to its animation handler; 0x80ED
// starts its marker effect (the blueprint's 0x425E4F4A at the marker
// 0xF8DF0091), which follows the marker while it lives. The create stream
// adds the body state, which the attachment the blueprint names under
// 0xCD27ED2D takes once the car is made.
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Kinds.h"

class ZT_ClientVehicle_PassengerCar final : public ZT_ClientVehicle_Kind<ZT_ClientVehicle_PassengerCar>
{
public:
    static constexpr unsigned short kusMsgMarkerEffect = 0x80ED;
    static constexpr unsigned int kuParamBodyAttachment = 0xCD27ED2Du;
    static constexpr unsigned int kuParamMarkerEffect = 0x425E4F4Au;
    static constexpr unsigned int kuEffectMarker = 0xF8DF0091u;
    static constexpr unsigned int kuEffectFlags = 47;
    static ZT_ClientVehicle_KindAnswers const kxAnswers;
    explicit ZT_ClientVehicle_PassengerCar(unsigned int uGuid)
        : Tolva_Entity(0x801D, uGuid), Tolva_ClientEntity_PhysicalObject(0x801D, uGuid),
          ZT_ClientVehicle_Kind<ZT_ClientVehicle_PassengerCar>(uGuid)
    {
    }
    ~ZT_ClientVehicle_PassengerCar() override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime) override;
    void PostCreateInitialise() override;
    void Update() override;
    Tolva_Vector_3 GetVelocityVector() const override { return m_xVelocity; }
    float GetMovementAngle() const override { return m_fMovementAngle; }
    Tolva_Vector_3 const& GetTargetTurnDirection() const { return m_xTargetTurnDirection; }
    virtual float GetCurrentAIVisionTimer(unsigned int) const { return 1e30f; }
    unsigned int GetBodyStateHash() const { return m_uBodyState; }
    // The marker effect's handle (-1 while there is none).
    int GetMarkerEffect() const { return m_iMarkerEffect; }

private:
    void StartMarkerEffect();

    float m_fMovementAngle = 0.0f;
    Tolva_Vector_3 m_xTargetTurnDirection{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xVelocity{0.0f, 0.0f, 0.0f};
    unsigned int m_uBodyState = 0x201C7DA4u;
    int m_iMarkerEffect = -1;
};

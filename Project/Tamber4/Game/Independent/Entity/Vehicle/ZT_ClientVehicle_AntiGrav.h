#pragma once
// ZT_ClientVehicle_AntiGrav: the boat's and the aeroplane's client half.
// Gravity does not hold it (scale 0). Its client update (168, the anti-grav
// record) brings the steering, the turret animation and aim, whether it is
// off the ground and the first equipment set's sync half; the designer
// messages 0x806C (wings down), 0x806D (wings up), 0x806E (wheels up) and
// 0x806F (rocket down and bomb-bay doors open) become requests on the
// animation handler's kind state, which plays each part and reports it
// done. The create stream adds the turret animation's end time and side
// and the wings, wheels and rocket states; a plane created with its wings
// down shows its parts at once, without playing them.
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Kinds.h"

class ZT_AntiGrav_AnimationHandler;

class ZT_ClientVehicle_AntiGrav final : public ZT_ClientVehicle_Kind<ZT_ClientVehicle_AntiGrav>
{
public:
    static constexpr unsigned short kusMsgWingsDown = 0x806C;
    static constexpr unsigned short kusMsgWingsUp = 0x806D;
    static constexpr unsigned short kusMsgWheelsUp = 0x806E;
    static constexpr unsigned short kusMsgBombBayAndRocket = 0x806F;
    static ZT_ClientVehicle_KindAnswers const kxAnswers;
    explicit ZT_ClientVehicle_AntiGrav(unsigned int uGuid)
        : Tolva_Entity(0x8042, uGuid), Tolva_ClientEntity_PhysicalObject(0x8042, uGuid), ZT_ClientVehicle_Kind<ZT_ClientVehicle_AntiGrav>(uGuid)
    {
    }
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime) override;
    void PostCreateInitialise() override;
    Tolva_Vector_3 GetVelocityVector() const override { return m_xVelocity; }
    float GetMovementAngle() const override { return m_fMovementAngle; }
    Tolva_Vector_3 const& GetTargetTurnDirection() const { return m_xTargetTurnDirection; }
    bool IsOffTheGround() const { return GetAnimationKindState().bOffTheGround; }
    // The vehicle's animation handler as the anti-grav handler (null without one).
    ZT_AntiGrav_AnimationHandler* GetAntiGravAnimationHandler() const;

private:
    float m_fMovementAngle = 0.0f;
    Tolva_Vector_3 m_xTargetTurnDirection{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xVelocity{0.0f, 0.0f, 0.0f};
};

#pragma once
// ZT_ThirdPerson_Camera: the player's over-the-shoulder camera and the
// handler's resting camera (types 0, 1 and 2, each with its own blueprint).
// It picks one of twelve position data sets from the actor's stance, speed,
// cover and emerge state, eases toward it, follows a lagged pivot and
// narrows the field of view while sprinting. Nothing changes while the
// pause menu is open. Without data every offset is 0 and the camera sits
// at the actor's position.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Camera/ZT_Game_Camera.h"

class ZT_ThirdPerson_Camera : public ZT_Game_Camera
{
public:
    enum Set : unsigned int
    {
        SET_PRONE,
        SET_TIGHT_PRONE,
        SET_PEEK_LEFT,
        SET_PEEK_RIGHT,
        SET_EMERGE_LEFT,
        SET_EMERGE_RIGHT,
        SET_CROUCH_MOVING,
        SET_CROUCH_SPRINTING,
        SET_CROUCH,
        SET_INCAPACITATED,
        SET_STANDING,
        SET_STAND_SPRINTING,
        SET_COUNT,
    };

    ZT_ThirdPerson_Camera() { m_eType = CAMERA_THIRDPERSON; }

    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    void Reset() override;
    void GetState(ZT_Camera_State& rxOut) const override;
    void RestoreState(ZT_Camera_State const& rxState) override;
    void UpdateOffsetPositions(ZT_ClientEntity_Actor const& rxActor) override;
    void UpdateCameraPositions(ZT_ClientEntity_Actor const& rxActor) override;

    // The set the actor's state selects (and the field of view it asks
    // for, the collision radius it sets).
    Set ChooseSet(ZT_ClientEntity_Actor const& rxActor, float& rfTargetFOV);
    // The left shoulder is used.
    bool UseLeftShoulder(ZT_ClientEntity_Actor const& rxActor) const;

    PositionData const& GetSet(Set eSet) const { return m_axSets[eSet]; }
    Set GetLastSet() const { return m_eLastSet; }
    Tolva_Vector_3 const& GetLaggedPivot() const { return m_xLaggedPivot; }
    float GetSprintDelayAfterProne() const { return m_fSprintDelayAfterProne; }

private:
    PositionData m_axSets[SET_COUNT];
    float m_fCrouchSprintFOV = kfDefaultFOV;
    float m_fStandSprintFOV = kfDefaultFOV;
    float m_fSprintDelayAfterProne = 0.0f;
    float m_fTightProneCollisionRadius = 0.1f;
    float m_fPivotLagRate = 0.05f;
    Tolva_Vector_3 m_xLaggedPivot;
    Tolva_Vector_3 m_xLaggedPivotOffset;
    Set m_eLastSet = SET_STANDING;
};

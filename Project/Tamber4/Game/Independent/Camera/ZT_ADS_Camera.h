#pragma once
// ZT_ADS_Camera: the camera used while the player aims (types 4, 5 and 6:
// aiming down sights, aiming a panzerfaust, aiming a throw; one blueprint
// each). It picks one of nine position sets from the actor's stance and
// cover state, slides between them at the base blend rate (or the
// over-ledge rate while aiming over a ledge), moves its focus toward the
// emerged position while the actor is out of cover (4 per second of game
// time) and keeps the view's pitch inside its limits (the prone limits
// while prone; never while the handler blends).
//
//   Set             parent      chosen when
//   Crouch          -           crouched and still
//   CrouchMoving    Crouch      crouched and moving
//   Prone           -           prone
//   Incapacitated   Prone       other stance, incapacitated
//   Standing        -           other stance
//   EmergeLeft      Crouch      emerging left
//   EmergeRight     Crouch      emerging right (and not left)
//   CrouchOverCover Crouch      aiming over a ledge, any stance
//   StandOverCover  Standing    read, never chosen (the ledge test comes first)
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Camera/ZT_Game_Camera.h"

class ZT_ADS_Camera : public ZT_Game_Camera
{
public:
    enum Set : unsigned int
    {
        SET_CROUCH,
        SET_CROUCH_MOVING,
        SET_PRONE,
        SET_INCAPACITATED,
        SET_STANDING,
        SET_EMERGE_LEFT,
        SET_EMERGE_RIGHT,
        SET_CROUCH_OVER_COVER,
        SET_STAND_OVER_COVER,
        SET_COUNT,
    };

    static constexpr unsigned int kuOverLedgeBlendRateName = 0x8F602BF4u;
    static constexpr float kfEmergeBlendRate = 4.0f;
    // Cover-movement flag bits the emerge state reads.
    static constexpr unsigned int kuCoverEmergeLeft = 1u << 1;
    static constexpr unsigned int kuCoverEmergeRight = 1u << 2;
    static constexpr unsigned int kuCoverEmerged = 1u << 17;

    ZT_ADS_Camera();

    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    void Reset() override;
    void GetState(ZT_Camera_State& rxOut) const override;
    void RestoreState(ZT_Camera_State const& rxState) override;
    bool BeginUsingWithActor(ZT_ClientEntity_Actor const& rxActor) override;
    void GetFocusedPosition(ZT_ClientEntity_Actor const& rxActor, Tolva_Vector_3& rxOut) const override;
    void UpdateOffsetPositions(ZT_ClientEntity_Actor const& rxActor) override;
    void UpdateCameraPositions(ZT_ClientEntity_Actor const& rxActor) override;
    void UpdateCameraOrientation() override;

    // The set the actor's state selects (after the emerge flags are set).
    Set ChooseSet(ZT_ClientEntity_Actor const& rxActor) const;

    PositionData const& GetSet(Set eSet) const { return m_axSets[eSet]; }
    Set GetLastSet() const { return m_eLastSet; }
    bool IsEmergeLeftActive() const { return m_bEmergeLeft; }
    bool IsEmergeRightActive() const { return m_bEmergeRight; }
    float GetOverLedgeBlendRate() const { return m_fOverLedgeBlendRate; }
    float GetPitchMin() const { return m_fPitchMin; }
    float GetPitchMax() const { return m_fPitchMax; }
    float GetPronePitchMin() const { return m_fPronePitchMin; }
    float GetPronePitchMax() const { return m_fPronePitchMax; }
    Tolva_Vector_3 const& GetEmergedPosition() const { return m_xEmergedPosition; }
    float GetEmergeBlend() const { return m_fEmergeBlend; }

private:
    void UpdateEmergeFlags(ZT_ClientEntity_Actor const& rxActor);
    // The move-tests handler's emerged position while the actor is out of
    // (or emerging from) cover; false otherwise.
    bool ReadEmergedPosition(ZT_ClientEntity_Actor const& rxActor, Tolva_Vector_3& rxOut) const;

    bool m_bEmergeLeft = false;
    bool m_bEmergeRight = false;
    float m_fOverLedgeBlendRate = 5.0f;
    float m_fPitchMin;
    float m_fPitchMax;
    float m_fPronePitchMin;
    float m_fPronePitchMax;
    PositionData m_axSets[SET_COUNT];
    Tolva_Vector_3 m_xEmergedPosition;
    float m_fEmergeBlend = 0.0f;
    Set m_eLastSet = SET_STANDING;
};

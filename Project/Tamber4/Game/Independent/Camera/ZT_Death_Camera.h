#pragma once
// ZT_Death_Camera (type 10): plays when the followed actor dies. It rises
// from the last camera pose to a point above and 1 m behind the dead actor's
// head while turning to look at it, may hold there, and in game modes that
// show a player's killer turns to the killer narrowing the field of view,
// then comes back and holds again. It runs a queue of phase masks (bits:
// 1 rotate, 2 move, 4 field of view, 8 switch focus, 16 hold) with three
// eased interpolators. In co-operative games it sets a full-screen effect
// while it runs. The handler begins it without a blend and ends it (End)
// when it switches away.
//
// Threads: main thread.
#include <deque>

#include "Project/Tamber4/Game/Independent/Camera/ZT_CameraInterpolator.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Traversal_Camera.h"

class ZT_Death_Camera : public ZT_Static_Camera
{
public:
    enum Phase : unsigned int
    {
        PHASE_ROTATE = 1,
        PHASE_MOVE = 2,
        PHASE_FOV = 4,
        PHASE_SWITCH_FOCUS = 8,
        PHASE_HOLD = 16,
    };
    // The head marker the camera looks at and rises above.
    static constexpr unsigned int kuAimMarker = 0xE5A85D03u;
    // The damage type whose dead are measured at their height at death.
    static constexpr unsigned int kuDeathHeightDamageType = 0x65CA390Du;

    ZT_Death_Camera() : ZT_Static_Camera(CAMERA_DEATH) {}

    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    void Reset() override;
    bool BeginUsingWithActor(ZT_ClientEntity_Actor const& rxActor) override;
    bool BeginUsingWithViewPoint(ZT_ClientEntity_ViewPoint const&) override { return false; }
    void Update() override;
    void End();

    // The direction from the camera to the actor's head (else its
    // position) when the line reaches it or bForce; refuses a missing
    // actor and a dead one other than the handler's focus.
    bool GetActorDirection(unsigned int uGuid, Tolva_Vector_3& rxDirection, bool bForce) const;
    // h above and 1 m behind the actor's head along the initial direction.
    void GetActorPosition(unsigned int uGuid, Tolva_Vector_3& rxTarget) const;

    bool IsPhaseListEmpty() const { return m_xPhases.empty(); }
    std::deque<unsigned int> const& GetPhases() const { return m_xPhases; }
    unsigned int GetFocusGuid() const { return m_uFocusGuid; }
    unsigned int GetKillerGuid() const { return m_uKillerGuid; }
    float GetUnseenTime() const { return m_fUnseenTime; }
    float GetHoldTimer() const { return m_fHoldTimer; }
    Tolva_Vector_3 const& GetTargetPosition() const { return m_xTargetPosition; }
    float GetKillerFOV() const { return m_fKillerFOV; }

private:
    bool UpdatePhase(unsigned int uKind, float fDt);
    bool UpdateRotatePhase(bool bActive, float fDt);
    bool UpdateMovePhase(bool bActive, float fDt);
    bool UpdateFOVPhase(bool bActive, float fDt);
    void QueueNextPhases();
    // The head marker, at the height at death for the damage type above.
    bool GetHeadPosition(unsigned int uGuid, Tolva_Vector_3& rxOut) const;
    Tolva_Euler_3 LookEuler() const;

    unsigned int m_uFocusGuid = kuNoGuid;
    unsigned int m_uNextFocusGuid = kuNoGuid;
    unsigned int m_uKillerGuid = kuNoGuid;
    float m_fHoldTimer = 0.0f;
    Tolva_Vector_3 m_xInitialHorizontalDirection{0.0f, 0.0f, 1.0f};
    Tolva_Vector_3 m_xTargetPosition;
    Tolva_Vector_3 m_xLookDirection{0.0f, 0.0f, 1.0f};
    float m_fRotateTime = 2.0f;
    float m_fMoveTime = 2.0f;
    float m_fFOVTime = 2.0f;
    float m_fUnseenTime = 0.0f;
    float m_fGiveUpTime = 2.0f;
    float m_fKillerNearDistance = 5.0f;
    float m_fHoldTime = 2.0f;
    float m_fKillerHoldTime = 2.0f;
    float m_fKillerFOV = 50.0f * kfDegreesToRadians;
    ZT_CameraInterpolator_Lerp<Tolva_Vector_3> m_xPositionLerp{2, 0};
    ZT_CameraInterpolator_Lerp<Tolva_Euler_3> m_xRotationLerp{2, 0};
    ZT_CameraInterpolator_Lerp<float> m_xFOVLerp{0, 0};
    std::deque<unsigned int> m_xPhases;
    unsigned int m_uEffectID = 0;
    float m_fEffectValue = 1.0f;
    float m_fEffectFadeIn = 1.0f;
    float m_fEffectFadeOut = 1.0f;
};

#pragma once
// Tolva_Cutscene_Actor_Camera: the camera actor (kind 0). It moves along its
// tracks and looks at its target actor (blending from the previous target),
// shakes (blending between two shakes), lets the player look around within
// soft limits (elliptical, or rectangular with flag bit 4; the offset is the
// actors' PlayerControlEuler(), pitch and heading) and, with flag bit
// 3, keeps its distance to the target. Tolva_ClientCutscene_Actor_Camera,
// the kind that is made, also drives the engine camera while it is the
// active camera of a cutscene that holds the camera: easing in from where
// the game camera stood at the start over the blend-in time, and back to
// the live game camera over the blend-out time before the end (the bars
// shrinking with it); Disable leaves the engine camera to the game.
//
// The camera's words (Tolva_Cutscene_Actor's record) are read at Initialise:
// flags, yaw and pitch limits (degrees); from version 30 the yaw and pitch
// fall-off starts and the look strength; near and far clips; blend-in and
// blend-out times.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Camera_Shake.h"

class Tolva_Hierarchy_Anim;
class Tolva_Cutscene_Actor_Camera : public Tolva_Cutscene_Actor
{
public:
    static constexpr unsigned int kuFlagPlayerLook = 1u << 0;
    static constexpr unsigned int kuFlagNearClip = 1u << 1;
    static constexpr unsigned int kuFlagFarClip = 1u << 2;
    static constexpr unsigned int kuFlagOrbit = 1u << 3;
    static constexpr unsigned int kuFlagRectangularLimits = 1u << 4;
    // Look limits, in order: yaw limit, yaw fall-off start, pitch limit,
    // pitch fall-off start (degrees).
    enum LIMIT
    {
        LIMIT_YAW = 0,
        LIMIT_YAW_FALLOFF = 1,
        LIMIT_PITCH = 2,
        LIMIT_PITCH_FALLOFF = 3,
    };

    Tolva_Cutscene_Actor_Camera() : Tolva_Cutscene_Actor(KIND_CAMERA) {}

    unsigned int GetDefaultTrackFlags() const override { return 8; }
    void Initialise() override;
    void Update(float fDeltaTime) override;

    // Looks the actor up by name (null for none); a new one makes the
    // target the previous target. The target blend becomes fBlend.
    void SetCameraTarget(char const* szName, float fBlend);
    // Blends from the shake in force to this one over fBlendTime of track time.
    void ChangeShake(Tolva_Cutscene_Camera_Shake const& rxShake, float fBlendTime);
    // The player's look limits and strength from now on.
    void SetLookLimits(float const afLimits[4], float fStrength);
    void SetTargetBlend(float fBlend) { m_fTargetBlend = fBlend; }
    float GetTargetBlend() const { return m_fTargetBlend; }
    // The camera animation: the clip with the hash (none for 0 or a clip not
    // loaded) from fStartTime of the cutscene's clock at the speed; flags
    // bit 16 loops it, bit 29 lets the look at the target win over it. Its
    // bone 0 moves and turns the camera every update.
    static constexpr unsigned int kuAnimationLoops = 1u << 16;
    static constexpr unsigned int kuAnimationTargetOverrides = 1u << 29;
    void ChangeAnimation(unsigned int uHash, float fStartTime, float fSpeed, unsigned int uFlags);
    Tolva_Hierarchy_Anim const* GetAnimation() const { return m_pxAnimation; }
    float GetAnimationTime() const { return m_fAnimationTime; }
    // Soft clamp: |v| up to F unchanged, from reach = 2L - F on sign(v) x L,
    // a curve joining both with matching values and slopes between.
    static float LinearFalloff(float fValue, float fLimit, float fFalloffStart, float& rfReach);
    // The orientation looking at the actor (its position from the camera's);
    // without one, the track's.
    void GetOrientationToActor(Tolva_Cutscene_Actor const* pxActor, Tolva_Matrix_3x3& rxOrientation) const;

    Tolva_Vector_3 const& GetCameraPosition() const { return m_xPosition; }
    Tolva_Matrix_3x3 const& GetOrientation() const { return m_xOrientation; }
    unsigned int GetCameraFlags() const { return m_uCameraFlags; }
    float GetCurrentFieldOfView() const { return m_fCurrentFieldOfView; }
    void SetCurrentFieldOfView(float fFOV) { m_fCurrentFieldOfView = fFOV; }
    float GetBlendInTime() const { return m_fBlendInTime; }
    float GetBlendOutTime() const { return m_fBlendOutTime; }
    Tolva_Cutscene_Actor const* GetTarget() const { return m_pxTarget; }
    float const* GetLookLimits() const { return m_afLookLimits; }
    float GetLookStrength() const { return m_fLookStrength; }

protected:
    // The engine camera from this camera (the client kind, see above).
    void UpdateTolvaCamera() const;

private:
    void DecodeCameraWords();
    void UpdateOrientation();
    void ApplyShake();
    void ApplyPlayerLook();
    void ApplyOrbit(Tolva_Vector_3 const& rxBefore);

    void ApplyAnimation();

    Tolva_Hierarchy_Anim const* m_pxAnimation = nullptr;
    float m_fAnimationTime = 0.0f;
    float m_fAnimationSpeed = 1.0f;
    float m_fLastCutsceneTime = 0.0f;
    unsigned int m_uAnimationFlags = 0;
    Tolva_Cutscene_Actor* m_pxTarget = nullptr;
    Tolva_Cutscene_Actor* m_pxPreviousTarget = nullptr;
    float m_fTargetBlend = 1.0f;
    float m_fNearClip = 0.1f;
    float m_fFarClip = 2000.0f;
    float m_fBlendInTime = 0.0f;
    float m_fBlendOutTime = 0.0f;
    float m_fCurrentFieldOfView = 0.0f;
    Tolva_Cutscene_Camera_Shake m_xToShake;
    Tolva_Cutscene_Camera_Shake m_xFromShake;
    float m_fShakeBlendStart = 0.0f;
    float m_fShakeBlendEnd = 0.0f;
    unsigned int m_uCameraFlags = 0;
    float m_afLookLimits[4] = {};
    float m_afDataLookLimits[4] = {};
    float m_fLookStrength = 1.0f;
    float m_fDataLookStrength = 1.0f;
    float m_fGameFieldOfViewAtStart = 0.5f;
    Tolva_Vector_3 m_xGamePositionAtStart;
    Tolva_Matrix_3x3 m_xGameOrientationAtStart;
    Tolva_Vector_3 m_xPosition;
    Tolva_Matrix_3x3 m_xOrientation;
};

class Tolva_ClientCutscene_Actor_Camera : public Tolva_Cutscene_Actor_Camera
{
public:
    // No camera actor drives the engine camera, and no bars are drawn (set
    // while a cutscene that is already over is caught up).
    static inline bool Disable = false;

    void Update(float fDeltaTime) override;
};

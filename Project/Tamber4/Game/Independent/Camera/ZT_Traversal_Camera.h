#pragma once
// The traversal camera (type 7), the turret camera (type 8) and the static
// camera (types 11 and 12).
//
// Traversal: one position data set per traversal movement state (0-23;
// state 24 reads set 0), landings (state 12) use set 24 + the landing kind;
// while falling (state 11) every offset's height is the fall height offset.
// It follows a lagged pivot like the third-person camera.
//
// Turret: anchored to the turret the actor has mounted; refuses to begin
// without one (the handler then falls back to the third-person camera).
//
// Static: begun with an actor it hangs above it looking straight down;
// begun with a viewpoint it takes the viewpoint's pose. It never moves once
// begun and takes no directional input.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Camera/ZT_Game_Camera.h"

class ZT_Traversal_Camera : public ZT_Game_Camera
{
public:
    static constexpr unsigned int kuSetCount = 28;
    static constexpr unsigned int kuStateFalling = 11;
    static constexpr unsigned int kuStateLanding = 12;
    static constexpr unsigned int kuFirstLandingSet = 24;
    static constexpr float kfDefaultFallHeightOffset = -2.0f;

    ZT_Traversal_Camera() { m_eType = CAMERA_TRAVERSAL; }

    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    void Reset() override;
    void UpdateOffsetPositions(ZT_ClientEntity_Actor const& rxActor) override;
    void UpdateCameraPositions(ZT_ClientEntity_Actor const& rxActor) override;

    // The set for a traversal state and landing kind; a state above 24 or
    // a landing kind above 3 reads as 0.
    static unsigned int SetIndexFor(unsigned int uState, unsigned int uLandingKind);

    void SetFallHeightOffset(float fOffset) { m_fFallHeightOffset = fOffset; }
    float GetFallHeightOffset() const { return m_fFallHeightOffset; }
    PositionData const& GetSet(unsigned int uIndex) const { return m_axSets[uIndex < kuSetCount ? uIndex : 0]; }
    unsigned int GetLastSet() const { return m_uLastSet; }

private:
    PositionData m_axSets[kuSetCount];
    float m_fFallHeightOffset = kfDefaultFallHeightOffset;
    float m_fPivotLagRate = 0.05f;
    Tolva_Vector_3 m_xLaggedPivot;
    Tolva_Vector_3 m_xLaggedPivotOffset;
    unsigned int m_uLastSet = 0;
};

class ZT_Turret_Camera : public ZT_Game_Camera
{
public:
    ZT_Turret_Camera() { m_eType = CAMERA_TURRET; }

    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    void Reset() override;
    bool BeginUsingWithActor(ZT_ClientEntity_Actor const& rxActor) override;
    void UpdateOffsetPositions(ZT_ClientEntity_Actor const& rxActor) override;
    void UpdateCameraPositions(ZT_ClientEntity_Actor const& rxActor) override;

    unsigned int GetTurretGuid() const { return m_uTurretGuid; }

private:
    unsigned int m_uTurretGuid = kuNoGuid;
    PositionData m_xSet;
};

class ZT_Static_Camera : public ZT_Camera
{
public:
    explicit ZT_Static_Camera(Camera_Type eType = CAMERA_STATIC_ACTOR) { m_eType = eType; }

    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    bool BeginUsingWithActor(ZT_ClientEntity_Actor const& rxActor) override;
    bool BeginUsingWithViewPoint(ZT_ClientEntity_ViewPoint const& rxViewPoint) override;
    bool AllowsDirectionalInput() const override { return false; }

    float GetHeightAboveActor() const { return m_fHeightAboveActor; }

protected:
    // Listener pose at the camera, near clip 0.1.
    void FinishPose();

    float m_fHeightAboveActor = 10.0f;
    float m_fCollisionPointHeight = 0.0f;
};

#pragma once
// ZT_HUD_ScopeAid: while the player holds breath looking through a rifle
// scope (and the aim assistance is allowed by the difficulty, the player's
// option and the game's setting, or "ZT.HUD.AlwaysShowBulletDropMarker" is
// on), models the shot each frame, shows the bullet-drop marker at the
// predicted impact, chooses a target near it (the diamond target), brackets
// it on screen and reports whether the shot would hit it. Everything the GUI
// reads is published as console variables. One per HUD manager, updated and
// rendered by it.
//
//   xAid.Update();                          // HUD manager update
//   xAid.RenderCurrentlySelectedTarget();   // HUD manager render
//   xAid.RenderScopeHitIndicators();
//
// A chosen target is let go when the aim wanders: its lateral offset at the
// target's distance past "Equipment.AimAid.LoseTarget.MaxMovementRange"
// (10 m), or past "...AfterDiamondOverRange" (2.5 m) once the shot was on
// it, a large vehicle at a turn of 1 rad, and any target once the aim has
// turned so far (about 89.4 degrees) that the distance along it means
// nothing.
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_ScopeAidNodeHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ScopeAid_Neighbours.h"

class ZT_HUD_ScopeAid
{
public:
    using Plane = ZT_Ballistics_ScopeAidNodeHandler::Plane;
    using Neighbours = ZT_HUD_ScopeAid_Neighbours;
    static constexpr unsigned int kuShootingRangeMission = 0xCC15E0B3u;
    static constexpr unsigned int kuLargeVehicleBlueprint = 0x8F3651B2u;
    static constexpr unsigned int kuLargeVehicleType = 8;
    static constexpr unsigned int kuSpecialVehicleClass = 17;
    static constexpr unsigned int kuIgnorePlayerFlag = 0x8000u;
    // Below this cosine between the saved and the current aim the target is
    // lost: the distance would be divided by (nearly) nothing.
    static constexpr float kfMinimumAimCosine = 0.01f;

    ZT_HUD_ScopeAid();
    ZT_HUD_ScopeAid(ZT_HUD_ScopeAid const&) = delete;
    ZT_HUD_ScopeAid& operator=(ZT_HUD_ScopeAid const&) = delete;

    void Update();
    // Builds the plane behind the target as seen from the camera; 0 (and no
    // plane) when there is no usable target or it was lost.
    float DistanceToTargetEntity(Neighbours::Player const& rxPlayer, Plane& rxPlane);
    void AttemptToTagTargetEntity(Neighbours::Player const& rxPlayer, Tolva_Vector_3 const& rxMarkerPoint);
    void HandleDiamondEntityHit();
    void ProjectSelectedTargetIntoScreenSpace();
    // The first counted special vehicle whose sphere the ray meets; 0 none.
    unsigned int RayIntersectsSpecialVehicleBoundingSphere(Tolva_Vector_3 const& rxOrigin,
                                                           Tolva_Vector_3 const& rxDirection) const;
    // The environment, then the entities; an entity beyond the environment
    // stays in the output only with an actor tag on it.
    static void DoLOSForTaggedObjects(Neighbours::Ray const& rxRay, Neighbours::Hit& rxHit);

    void RenderBulletDropMarker();
    void RenderCurrentlySelectedTarget() const;
    void RenderScopeHitIndicators() const;
    float FSFXBallisticsDistanceFromReticle();

    static void AddCmdsAndVars();
    static void RemoveCmdsAndVars();
    static bool Cmd_RenderBulletDropMarker(bool bHelp);

    unsigned int GetSelectedTarget() const { return m_uSelectedTarget; }
    Tolva_Vector_3 const& GetMarkerPoint() const { return m_xMarkerPoint; }
    Tolva_Vector_2 const& GetCorner(unsigned int uCorner) const { return m_axCorners[uCorner & 3]; }
    bool IsTargetHitLatched() const { return m_bTargetHitLatch; }
    bool IsVehicleTarget() const { return m_bVehicleTarget; }
    bool IsUndrawnTarget() const { return m_bUndrawnTarget; }
    bool IsLargeVehicleTarget() const { return m_bLargeVehicleTarget; }
    bool IsContainerTarget() const { return m_bContainerTarget; }
    Tolva_Vector_2 const& GetSmoothedMarkerPosition() const { return m_xMarkerPosition; }

    // The published outputs and tuning.
    static bool ShowBulletDropMarker() { return s_bShowBulletDropMarker; }
    static bool ShowScopeHitIndicators() { return s_bShowScopeHitIndicators; }
    static bool AimAidTargetHit() { return s_bAimAidTargetHit; }
    static bool AimAidTargetValid() { return s_bAimAidTargetValid; }
    static bool BulletDropMarkerNoImpact() { return s_bBulletDropMarkerNoImpact; }
    static bool BulletDropMarkerOnScreen() { return s_bBulletDropMarkerOnScreen; }
    static float BulletDropMarkerAngle() { return s_fBulletDropMarkerAngle; }
    static bool IsFriendlyTarget() { return s_bIsFriendlyTarget; }
    static void SetAlwaysShowBulletDropMarker(bool bOn) { s_bAlwaysShowBulletDropMarker = bOn; }
    static void SetUseOldSystem(bool bOn) { s_bUseOldSystem = bOn; }
    static void SetMultiplayerTargeting(bool bOn) { bZT_ENABLE_MULTIPLAYER_TARGETING = bOn; }
    static void Test_Reset();

private:
    void JudgeAllegiance(unsigned int uTarget, Neighbours::Entity const& rxTarget, unsigned int uLineHit);
    void LoseTarget();

    Neighbours::Player const* m_pxPlayer = nullptr;
    ZT_Ballistics_ScopeAidNodeHandler m_xNodeHandler;
    Plane const* m_pxTargetPlane = nullptr;
    unsigned int m_uSelectedTarget = 0;
    Tolva_Vector_3 m_xSavedAim;
    Tolva_Vector_3 m_xMarkerPoint;
    bool m_bTargetHitLatch = false;
    bool m_bVehicleTarget = false;
    bool m_bUndrawnTarget = false;
    bool m_bLargeVehicleTarget = false;
    bool m_bContainerTarget = false;
    Tolva_Vector_2 m_axCorners[4];
    Tolva_Vector_2 m_xMarkerPosition;
    Tolva_Vector_2 m_xMarkerGoal;
    Neighbours::Shot m_xShot;
    Neighbours::Player m_xPlayer;

    static inline bool s_bAlwaysShowBulletDropMarker = false;
    static inline bool s_bShowBulletDropMarker = false;
    static inline bool s_bShowScopeHitIndicators = false;
    static inline bool s_bAimAidTargetHit = false;
    static inline bool s_bAimAidTargetValid = false;
    static inline bool s_bBulletDropMarkerNoImpact = false;
    static inline bool s_bBulletDropMarkerOnScreen = false;
    static inline float s_fBulletDropMarkerAngle = 0.0f;
    static inline bool s_bIsFriendlyTarget = false;
    static inline bool s_bShowTargetSphere = false;
    static inline bool s_bUseOldSystem = false;
    static inline bool bZT_DEBUG_RENDER_AIM_AID = false;
    static inline bool bZT_SCOPE_AID_DISABLE_FSFX_BALLISTICS = false;
    static inline float s_fLoseTargetRange = 2.5f;
    static inline float s_fLoseTargetMaxMovementRange = 10.0f;
    static inline float fZT_SCOPE_AID_TARGET_CORNER_SCALE = 100.0f;
    static inline float fZT_SCOPE_AID_INTERPOLATION_SPEED = 0.5f;
    static inline float fZT_SCOPE_AID_DIAMOND_DISTANCE_ADJUSTMENT = 1.05f;
    static inline bool bZT_ENABLE_MULTIPLAYER_TARGETING = true;
};

#pragma once
// ZT_MeshRenderEffect: an effect that replaces the normal drawing of one
// animated model. Two kinds: the x-ray of the kill cameras and the x-ray
// cutscene events (the victim cut open around the bullet's path, lit by its
// own three lights) and the silhouette with which tagged enemies are drawn
// through walls. The classes here are the portable halves; only their
// platform classes (ZT_Platform_MeshRenderEffect_XRay and _Silhouette) are
// made, by Create, and they implement Render.
//
//   ZT_MeshRenderEffect* pxEffect = ZT_MeshRenderEffect::Create(ZT_MESHRENDEREFFECT_TYPE_XRAY);
//   ... pxEffect->Render(rxAnimation, uArgA, uArgB) in place of the skin ...
//   ZT_MeshRenderEffect::Release(pxEffect);
//
// Life cycle: Initialise and Shutdown (the game's late initialisation and
// shut-down) make and free the platform classes' pipelines; effects are made
// on demand and released by their owner.
//
// Threads: main thread only.
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"

class Tolva_Animation;

enum ZT_MESHRENDEREFFECT_TYPE : unsigned int
{
    ZT_MESHRENDEREFFECT_TYPE_XRAY = 1,
    ZT_MESHRENDEREFFECT_TYPE_SILHOUETTE = 2,
    // Callers removing an effect mean any kind by it.
    ZT_MESHRENDEREFFECT_TYPE_ANY = 3,
};

class ZT_MeshRenderEffect
{
public:
    ZT_MeshRenderEffect() = default;
    virtual ~ZT_MeshRenderEffect() = default;
    ZT_MeshRenderEffect(ZT_MeshRenderEffect const&) = delete;
    ZT_MeshRenderEffect& operator=(ZT_MeshRenderEffect const&) = delete;

    // Draws the animation; the two words are the owner's render arguments,
    // passed through.
    virtual void Render(Tolva_Animation const& rxAnimation, unsigned int uArgA, unsigned int uArgB) const = 0;
    virtual ZT_MESHRENDEREFFECT_TYPE GetType() const = 0;

    // The x-ray kind's pipelines, then the silhouette kind's.
    static void Initialise();
    static void Shutdown();
    // A new platform effect of the kind; null for any other type.
    static ZT_MeshRenderEffect* Create(unsigned int uType);
    // Destroys the effect (null is allowed).
    static void Release(ZT_MeshRenderEffect* pxEffect);

    // Set by the owner while it draws through the effect.
    bool IsInUse() const { return m_bInUse; }
    void SetInUse(bool bInUse) { m_bInUse = bInUse; }
    // While false the effect replaces the drawing but draws nothing.
    bool IsVisible() const { return m_bVisible; }
    void SetVisible(bool bVisible) { m_bVisible = bVisible; }
    // Whether it still replaces the drawing while a cutscene holds the camera.
    bool IsAllowedInCutscenes() const { return m_bAllowedInCutscenes; }
    void SetAllowedInCutscenes(bool bAllowed) { m_bAllowedInCutscenes = bAllowed; }

private:
    bool m_bInUse = false;
    bool m_bVisible = true;
    bool m_bAllowedInCutscenes = false;
};

class ZT_MeshRenderEffect_Silhouette : public ZT_MeshRenderEffect
{
public:
    ZT_MESHRENDEREFFECT_TYPE GetType() const override { return ZT_MESHRENDEREFFECT_TYPE_SILHOUETTE; }

    // The tagging system sets these before each draw: the value is its colour
    // (0xAARRGGBB), the others a mode (-1) and three weights.
    unsigned int GetValue() const { return m_uValue; }
    void SetValue(unsigned int uValue) { m_uValue = uValue; }
    int GetMode() const { return m_iMode; }
    void SetMode(int iMode) { m_iMode = iMode; }
    float GetWeight(unsigned int u) const { return u < 3 ? m_afWeights[u] : 0.0f; }
    void SetWeights(float fA, float fB, float fC)
    {
        m_afWeights[0] = fA;
        m_afWeights[1] = fB;
        m_afWeights[2] = fC;
    }

protected:
    ZT_MeshRenderEffect_Silhouette() = default;

private:
    unsigned int m_uValue = 0;
    int m_iMode = 0;
    float m_afWeights[3] = {};
};

class ZT_MeshRenderEffect_XRay : public ZT_MeshRenderEffect
{
public:
    // One light of the x-ray's rig: angles in degrees around the victim
    // (longitude about the up axis, latitude above the horizon), colour and
    // specular power.
    struct Light
    {
        float m_fLongitude;
        float m_fLatitude;
        float m_afColour[3];
        float m_fSpecular;
    };
    static constexpr unsigned int kuLights = 3;

    // The tuning every x-ray effect shares (debug-tunable; the kill cameras
    // write the fade and lighting values of their victim's body parts). The
    // muscle sphere scale is kept apart (GetSharedMuscleSphereScale).
    struct Tuning
    {
        float fBlackSphereScaleFactor = 0.95f;
        float fDefaultSphereScaleFactor = 1.0f;
        float fInnerSphereScaleFactor = 1.0f;
        float fSphereFadeWidth = 0.4f;
        float fSphereFadePower = 3.0f;
        float fSphereFadeOffset = -0.3f;
        float fSHCameraMultiplier = 0.45f;
        float fSHMultiplier = 0.0f;
        float fSHOffset = -0.5f;
        float fInnerCapsuleFactor = 1.0f;
        float fInnerSphereFadeWidth = 0.7f;
        float fInnerSphereFadePower = 3.1f;
        float fInnerSphereFadeGradient = 9.0f;
        float fInnerSphereFadeOffset = 0.0f;
        float afInnerSphereColour[3] = {0.0f, 0.0f, 0.0f};
        bool bStencilToSkin = true;
        bool bIntersectInnerCapsule = true;
        bool bRenderMuscle = true;
        bool bRenderSkeleton = true;
        bool bBulletRespectsDepth = true;
        bool bSoftEdge = true;
        bool bRenderInnerCapsule = true;
        bool bRenderInnerOrgans = true;
        bool bIntersectCapsuleToSkin = false;
        bool bResetDepthToOuterskin = false;
    };
    // Test_Reset puts the defaults back.
    static Tuning const& GetTuning();
    static void SetTuning(Tuning const& rxTuning);

    ZT_MESHRENDEREFFECT_TYPE GetType() const override { return ZT_MESHRENDEREFFECT_TYPE_XRAY; }

    static void Initialise();
    static void Shutdown();
    // Loads the level's light rigs (the game's common start-up, level change
    // and level name).
    // Nothing without the x-ray lighting blueprint type.
    static void UpdateValues();
    // Selects the vehicle rig for the five vehicle classes, else the actor
    // rig (a kill camera or x-ray event starting).
    static void InitaliseValues(unsigned short usVictimClassification);
    // One of the five vehicle classes the vehicle rig lights.
    static bool IsVehicleClassification(unsigned short usClassification);
    static void UpdateDVSValues();
    static float GetLevelSHMultiplierActor();
    static float GetLevelSHMultiplierVehicle();
    static float GetLevelSHOffsetActor();
    static float GetLevelSHOffsetVehicle();
    static unsigned short GetVictimClassification();
    // The light set in force (the actor rig's defaults until a rig is loaded).
    static Light const& GetCurrentLight(unsigned int uLight);

    // The bullet frame, copied to the inner frame; the inner frame alone.
    void SetBulletPosition(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation);
    void SetInnerPosition(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation);
    // The segment around which the victim is cut open.
    void SetCapsule(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxEnd)
    {
        m_xCapsuleStart = rxStart;
        m_xCapsuleEnd = rxEnd;
    }
    Tolva_Vector_3 const& GetCapsuleStart() const { return m_xCapsuleStart; }
    Tolva_Vector_3 const& GetCapsuleEnd() const { return m_xCapsuleEnd; }
    Tolva_Vector_3 const& GetInnerPosition() const { return m_xInnerPosition; }
    Tolva_Matrix_3x3 const& GetBulletOrientation() const { return m_xBulletOrientation; }
    Tolva_Matrix_3x3 const& GetInnerOrientation() const { return m_xInnerOrientation; }
    // Where the kill camera looks from.
    void SetCameraPosition(Tolva_Vector_3 const& rxPosition) { m_xCameraPosition = rxPosition; }
    Tolva_Vector_3 const& GetCameraPosition() const { return m_xCameraPosition; }

    // Further models drawn with the victim (not owned). False when memory
    // ran out.
    bool AddAttachedAnimation(Tolva_Animation* pxAnimation) { return m_xAttachedAnimations.PushBack(pxAnimation); }
    void ClearAttachedAnimations() { m_xAttachedAnimations.Clear(); }
    // Empties one entry (the list keeps its length, so later entries keep
    // their indices); nothing for an index past the list.
    void ClearAttachedAnimation(unsigned int uIndex)
    {
        if (uIndex < m_xAttachedAnimations.GetCount())
            m_xAttachedAnimations[uIndex] = nullptr;
    }
    // Empties every entry holding the model (indices kept, as above).
    void RemoveAttachedAnimation(Tolva_Animation const* pxAnimation);
    bool HasAttachedAnimation(Tolva_Animation const* pxAnimation) const;
    Tolva_Collection_Vector<Tolva_Animation*> const& GetAttachedAnimations() const { return m_xAttachedAnimations; }

    void SetSphereScales(float fSphere, float fMuscle2, float fMuscle3, float fInner)
    {
        m_fSphereScale = fSphere;
        m_fMuscle2SphereScale = fMuscle2;
        m_fMuscle3SphereScale = fMuscle3;
        m_fInnerSphereScale = fInner;
    }
    void SetOverallScale(float fScale) { m_fOverallScale = fScale; }
    float GetOverallScale() const { return m_fOverallScale; }
    void SetSphereScale(float fScale) { m_fSphereScale = fScale; }
    void SetMuscle2SphereScale(float fScale) { m_fMuscle2SphereScale = fScale; }
    void SetMuscle3SphereScale(float fScale) { m_fMuscle3SphereScale = fScale; }
    void SetInnerSphereScale(float fScale) { m_fInnerSphereScale = fScale; }
    float GetSphereScale() const { return m_fSphereScale; }
    float GetMuscle2SphereScale() const { return m_fMuscle2SphereScale; }
    float GetMuscle3SphereScale() const { return m_fMuscle3SphereScale; }
    float GetInnerSphereScale() const { return m_fInnerSphereScale; }
    // The inner capsule is drawn.
    bool IsInnerEnabled() const { return m_bInnerEnabled; }
    void SetInnerEnabled(bool bEnabled) { m_bInnerEnabled = bEnabled; }
    // The muscle sphere scale all x-ray effects share (0.25 until set;
    // Test_Reset puts it back).
    static float GetSharedMuscleSphereScale();
    static void SetSharedMuscleSphereScale(float fScale);

    // sphere scale x default factor x overall scale.
    float GetSphereScaleFactor() const;
    // shared muscle sphere scale x default factor x overall scale.
    float GetMuscleSphereScaleFactor() const;
    float GetMuscle2SphereScaleFactor() const;
    float GetMuscle3SphereScaleFactor() const;
    // inner sphere scale x the tuning's inner capsule factor.
    float GetInnerSphereScaleFactor() const;

    // The light's projection of the cut-open capsule into a square shadow
    // map of uMapSize texels, snapped to whole texels, for row vectors
    // (p' = p M). Looking along -rxLightDirection with axes a0 (right), a1
    // (down) and a2 (forward), it frames the capsule grown by the muscle
    // sphere radius r: x across a0, y across a1, depth 0 to 1 along a2.
    // False, and the matrix left, when the capsule has no width across a0
    // or a1 or no depth along a2 (zero length along them and r = 0) or
    // uMapSize is 0.
    bool CalculateShadowMatrix(Tolva_Vector_3 const& rxLightDirection, unsigned int uMapSize,
                               Tolva_AMatrix4x4& rxOut) const;

    static void Test_Reset();

protected:
    ZT_MeshRenderEffect_XRay();

private:
    Tolva_Matrix_3x3 m_xBulletOrientation;
    Tolva_Matrix_3x3 m_xInnerOrientation;
    Tolva_Vector_3 m_xCapsuleStart;
    Tolva_Vector_3 m_xCapsuleEnd;
    Tolva_Vector_3 m_xInnerPosition;
    Tolva_Vector_3 m_xCameraPosition;
    Tolva_Collection_Vector<Tolva_Animation*> m_xAttachedAnimations;
    float m_fSphereScale = 0.25f;
    float m_fMuscle2SphereScale = 0.25f;
    float m_fMuscle3SphereScale = 0.25f;
    float m_fInnerSphereScale = 0.075f;
    float m_fOverallScale = 1.0f;
    bool m_bInnerEnabled = false;
};

#pragma once
// Tolva_Photon: one dynamic light of the world. An omni light (a point light
// with an optional cone falloff, custom volume and cube textures), a
// projector (a perspective or orthographic frustum with a projected texture
// and a scrolling second texture, or a spot-light cone), or the sun.
// Tolva_Photon_System owns every light; owners configure the fields, call
// UpdateVertices after moving or reshaping a frustum light and leave the
// bounding box invalid so that it is recomputed before its next use.
//
//   Tolva_Photon* pxLight = Tolva_Photon_System::CreatePhoton();   // null while frozen
//   pxLight->m_xPosition = {0, 2, 5};
//   pxLight->SetAngularFalloff(0.5f, 0.8f);
//
// Threads: configured on the main thread; while the light set is frozen
// (between Tolva_Photon_System::UpdatePhotonBVH and FinishedWithPhotonBVH)
// worker tasks read it. Readers never write the bounding box (the system
// fills it before the window opens; an invalid one is computed into a
// local); the visible-until frame is atomic and the random draw per thread.

#include <atomic>
#include <cstdint>

#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Photon;

// Refreshes a light just before it is used for rendering (colour graphs of
// container lights). Not owned by the light.
class Tolva_Photon_PreRenderFunctor
{
public:
    virtual ~Tolva_Photon_PreRenderFunctor() = default;
    virtual void Execute(Tolva_Photon& rxPhoton) = 0;
};

class Tolva_Photon
{
public:
    enum Flags : uint16_t
    {
        kuActive = 0x0001,
        kuCustomVolume = 0x0004,
        kuParallel = 0x0008,
        kuAngularFalloff = 0x0010,
        kuGlobal = 0x0020,
        kuFrustum = 0x0040,
        kuFrustumFalloff = 0x0080,
        kuLightFactorOff = 0x0100,
    };
    enum ShadowFlags : uint32_t
    {
        kuShadowsFromInstances = 0x01,
        kuShadowsFromAnimations = 0x02,
        kuShadowsFromEnvironment = 0x10,
        kuAnyShadows = 0x13,
    };

    Tolva_Photon() = default;
    Tolva_Photon(const Tolva_Photon&) = delete;
    Tolva_Photon& operator=(const Tolva_Photon&) = delete;

    // ---- fields (defaults as ResetParameters writes them) ----
    Tolva_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
    float m_fNearDistance = 1.0f;
    float m_fRange = 20.0f;
    Tolva_Vector_3 m_xColour{1.0f, 1.0f, 1.0f};
    int32_t m_iHandle = -1;
    uint16_t m_uFlags = kuActive;
    uint32_t m_uShadowFlags = 0;
    float m_fShadowStrength = 1.0f;
    float m_fFalloffScale = 1.0f;
    float m_fFalloffExponent = 1.0f;
    Tolva_Bounding_Box m_xCustomVolume{};
    Tolva_Quat m_xCustomVolumeOrientation{0.0f, 0.0f, 0.0f, 1.0f};
    float m_fFarFadeStart = 0.0f;
    float m_fFarFadeLength = 0.0f;
    bool m_bFarFadeEnabled = false;
    float m_fNearFadeDistance = 0.0f;
    float m_fNearFadeLength = 0.0f;
    bool m_bNearFadeEnabled = false;
    float m_fFieldOfView = 0.7855f;
    float m_fAngularOffset = 0.0f;
    float m_fAngularScale = 1.0f;
    int32_t m_iCubeTexture = -1;
    int32_t m_iSecondCubeTexture = -1;
    float m_fOmniTextureParameter = 0.0f;
    Tolva_Matrix_3x3 m_xOrientation{};
    std::atomic<uint32_t> m_uVisibleUntil{0};
    Tolva_Photon_PreRenderFunctor* m_pxPreRenderFunctor = nullptr;
    Tolva_Bounding_Box m_xBoundingBox{};
    bool m_bBoundingBoxValid = false;
    float m_fAspect = 1.0f;
    float m_fOrthographicSize = 1.0f;
    float m_afSecondTextureTiling[2] = {4.0f, 4.0f};
    float m_fProjectorIntensity = 1.0f;
    int32_t m_iProjectedTexture = -1;
    int32_t m_iSecondTexture = -1;
    float m_afScrollSpeed[2] = {0.0f, 0.0f};
    float m_afScrollAmplitude[2] = {0.0f, 0.0f};
    float m_afScrollOffset[2] = {0.0f, 0.0f};
    Tolva_Vector_3 m_axFrustumCorners[8];
    Tolva_Vector_3 m_axFrustumNormals[6];
    float m_afFrustumDistances[6] = {};

    bool HasFlag(uint16_t uFlag) const { return (m_uFlags & uFlag) != 0; }
    bool IsOmni() const { return (m_uFlags & (kuActive | kuGlobal | kuFrustum)) == kuActive; }
    bool CastsShadows() const { return (m_uShadowFlags & kuAnyShadows) && !HasFlag(kuGlobal); }
    Tolva_Vector_3 GetRight() const { return m_xOrientation.GetColumn(0); }
    Tolva_Vector_3 GetUp() const { return m_xOrientation.GetColumn(1); }
    Tolva_Vector_3 GetForward() const { return m_xOrientation.GetColumn(2); }

    // ---- configuration ----
    void ResetParameters();
    // Frustum lights: near raised to at least 0.1, corners and planes rebuilt.
    void UpdateVertices();
    // Ignored while the light set is frozen.
    void SetAsActive(bool bActive);
    // Full opening angles in radians; 0 or less counts as 0.005.
    void SetAngularFalloff(float fInnerAngle, float fOuterAngle);
    void SetOrientation(const Tolva_Matrix_3x3& xOrientation);
    void SetCustomLightVolume(const Tolva_Bounding_Box& xBox);
    void SetCustomLightVolumeOrient(const Tolva_Quat& xOrientation);

    // ---- queries ----
    bool IsVisible() const;
    // The camera sphere test alone (true for frustum lights and the sun).
    bool PassesCameraSphereTest() const;
    // Stores the box and marks it valid (the sun's stays invalid). Main
    // thread, outside the frozen window.
    void RecalculateBoundingBox();
    // The stored box when valid, else a freshly computed one (nothing stored).
    Tolva_Bounding_Box GetBoundingBox() const;
    bool GetLightIntensityAtPoint(const Tolva_Vector_3& xPoint, float& rfRed, float& rfGreen, float& rfBlue) const;
    void GetProjectedTextureColourAtPoint(const Tolva_Vector_3& xPoint, Tolva_Vector_3& rxColour) const;
    bool PointInFrustum(const Tolva_Vector_3& xPoint, float fTolerance) const;
    bool IsPointInLightVolume(const Tolva_Vector_3& xPoint, float fRangeScale, float fRangeAdd) const;
    bool IsPointInCustomVolume(const Tolva_Vector_3& xPoint, float fMargin) const;
    void GetCustomVolumeVertices(Tolva_Vector_3 axOut[8]) const;
    float FrustumFade(const Tolva_Vector_3& xPoint) const;
    float CalculateDistanceFade() const;
    // Second-texture animation, one frame's worth.
    void UpdateUVs();
    bool IsTooFaintToRender() const;
    float GetArcCosLimitAngle(unsigned int uSegments) const;
    unsigned int GetSphereLOD(unsigned int uLevels) const;
    void GetScalers(Tolva_AVector4& rxCentre, Tolva_AVector4& rxExtents, Tolva_Vector_2& rxDepthRange) const;
    // The cone factor for a unit direction from the light.
    float ConeFactor(const Tolva_Vector_3& xUnitDirection) const;

    void RenderLightVolume(unsigned int, bool) const {}
    void RenderFrustum(unsigned int, bool) const {}

private:
    Tolva_Bounding_Box ComputeBoundingBox() const;
};

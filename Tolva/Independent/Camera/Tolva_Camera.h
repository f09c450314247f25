#pragma once
// Tolva_Camera: the static front of the current camera. Life-cycle entry
// points and the part of the camera record that screen-space code reads;
// the system itself is still to be built here.
//
// Threads: main thread only.
#include <cmath>

// The screen rectangle a camera renders into, as fractions of the viewport;
// (1, 1, 0, 0) is the whole screen.
struct Tolva_ViewingArea
{
    float m_fWidthScale = 1.0f;
    float m_fHeightScale = 1.0f;
    float m_fXOffset = 0.0f;
    float m_fYOffset = 0.0f;
};

// A culling plane: a point x lies inside when normal . x <= d. The absolute
// values of the normal's components are kept for box tests.
struct Tolva_CullingPlane
{
    float afNormal[3] = {0.0f, 0.0f, 0.0f};
    float afAbsNormal[3] = {0.0f, 0.0f, 0.0f};
    float fD = 0.0f;
};

struct Tolva_CameraData
{
    static constexpr unsigned int kuCullingPlanes = 5;

    Tolva_ViewingArea m_xViewingArea;
    // Camera-space x (y) per unit of viewport-centred screen offset at a
    // depth of 0.5: the direction (tx * horizontal, ty * vertical, 0.5) points
    // at the screen offset (tx, ty), each in -0.5 .. 0.5. Set with the field
    // of view; 1 stands for a 90 degree view until cameras are built.
    float m_fHorizontalProjectionFactor = 1.0f;
    float m_fVerticalProjectionFactor = 1.0f;
    // The five frustum planes (set with the camera; until cameras are built
    // they contain everything).
    Tolva_CullingPlane m_axCullingPlanes[kuCullingPlanes];
    // World position, orientation as Euler angles (radians) and half the
    // horizontal field of view (radians), as the camera last stored them.
    float m_afPosition[3] = {0.0f, 0.0f, 0.0f};
    float m_afEulerAngles[3] = {0.0f, 0.0f, 0.0f};
    float m_fHalfHorizontalFOV = 0.785398f;
    // Distance of the far clipping plane.
    float m_fFarClipDistance = 1000.0f;
    // Distance of the near clipping plane.
    float m_fNearClipDistance = 0.1f;
    // The unit axis the camera looks along, in world space.
    float m_afForward[3] = {0.0f, 0.0f, 1.0f};
    // Width over height of the view and half the vertical field of view
    // (radians), set with the field of view (a square 90 degree view until
    // then, as the projection factors say).
    float m_fAspectRatio = 1.0f;
    float m_fHalfVerticalFOV = 0.785398f;

    // A horizontal field of view (full angle, radians) for the physical
    // screen's aspect ratio times fAspectScale: the vertical one follows.
    // A non-positive aspect ratio changes nothing.
    void SetHorizontalFieldOfView(float fFOV, float fAspectScale);
};

class Tolva_Camera
{
public:
    static void SetToDefaults() {}

    static constexpr unsigned int kuMaxCameras = 4;
    static inline Tolva_CameraData s_axCameraStorage[kuMaxCameras]{};
    static inline Tolva_CameraData* s_pxCurrentCamera = &s_axCameraStorage[0];
    // 0xFFFF: no camera selected yet.
    static inline unsigned int s_uCameraIndex = 0xFFFF;
    // Physical width / height of the screen (set when the back buffer is sized).
    static inline float s_fPhysicalAspectRatio = 16.0f / 9.0f;
    static void SetPhysicalScreenAspectRatio(float fRatio) { s_fPhysicalAspectRatio = fRatio; }
    // On the current camera.
    static void SetHorizontalFieldOfView(float fFOV, float fAspectScale)
    {
        s_pxCurrentCamera->SetHorizontalFieldOfView(fFOV, fAspectScale);
    }
    static float GetHorizontalFieldOfView() { return 2.0f * s_pxCurrentCamera->m_fHalfHorizontalFOV; }
};

inline void Tolva_CameraData::SetHorizontalFieldOfView(float fFOV, float fAspectScale)
{
    float const fAspect = Tolva_Camera::s_fPhysicalAspectRatio * fAspectScale;
    if (!(fAspect > 0.0f))
        return;
    m_fAspectRatio = fAspect;
    m_fHalfHorizontalFOV = 0.5f * fFOV;
    m_fHorizontalProjectionFactor = std::tan(m_fHalfHorizontalFOV);
    m_fHalfVerticalFOV = std::atan2(m_fHorizontalProjectionFactor, fAspect);
    m_fVerticalProjectionFactor = std::tan(m_fHalfVerticalFOV);
}

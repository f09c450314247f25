#pragma once
// Tolva_Camera: the static front of the current camera. Life-cycle entry
// points and the part of the camera record that screen-space code reads;
// the system itself is still to be built here.
//
// Threads: main thread only.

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
    // The unit axis the camera looks along, in world space.
    float m_afForward[3] = {0.0f, 0.0f, 1.0f};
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
};

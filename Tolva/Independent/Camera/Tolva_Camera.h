#pragma once
// Tolva_Camera: the engine camera. One record type, Tolva_CameraData, and a
// static front over four stored records, one of them current. Gameplay
// cameras, cutscenes, shakes and the renderer all set the camera through the
// front; render passes read the per-frame copy that Tolva_Render takes
// (Tolva_Render::GetFrameRenderData()), not the live record.
//
// Axes: y points down. A camera's orientation R (Tolva_Matrix_3x3, acting on
// column vectors) has the right axis in column 0, the up axis as
// GetUpVector gives it in column 1 (world +y, down, for an upright camera)
// and the forward axis in column 2. Camera space is (x along column 0,
// y along column 1, z along column 2: depth, positive in front).
// 4x4 matrices take row vectors (translation in row 3); the projection maps
// depth 0 at the near clip to 1 at the far clip and negates y, so world up
// is screen up.
//
//   Tolva_Camera::SelectCamera(0);
//   Tolva_Camera::SetToDefaults();                 // 67.5 degrees vertically
//   Tolva_Camera::SetPosition(xEye);
//   Tolva_Camera::SetOrientation(Tolva_Euler_3(fPitch, fYaw, 0.0f));
//   Tolva_AMatrix4x4 xViewProjection;
//   Tolva_Camera::GetViewProjectionMatrix(xViewProjection);
//
// Setters refuse values that would leave the camera without a finite
// projection (a near clip at or beyond the far clip, a field of view outside
// (0, pi), a viewing-area scale of 0, a camera index or count past 4): they
// print a console line and change nothing.
//
// Threads: main thread only.
#include <cstdint>

#include "Tolva/Independent/Core/Tolva_Quat.h"

// The screen rectangle a camera renders into, as fractions of the viewport;
// (1, 1, 0, 0) is the whole screen.
struct Tolva_ViewingArea
{
    float m_fWidthScale = 1.0f;
    float m_fHeightScale = 1.0f;
    float m_fXOffset = 0.0f;
    float m_fYOffset = 0.0f;
};

// The camera's five culling planes. Normals point outward: a point p lies
// inside plane i when normal_i . p < distance_i. Plane 0 passes through the
// camera with normal -forward (there is no near or far plane); 1 and 2 are
// the left and right sides, 3 and 4 the sides toward camera +y and -y. The
// absolute normals serve box tests. All zero (a record that never had a
// field of view or orientation set) keeps every box.
class Tolva_Frustum_Planes
{
public:
    static constexpr unsigned int kuPlanes = 5;

    Tolva_Vector_3 m_axNormals[kuPlanes];
    Tolva_Vector_3 m_axAbsNormals[kuPlanes];
    float m_afDistances[kuPlanes] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};

    void SetNormal(unsigned int uPlane, const Tolva_Vector_3& xNormal)
    {
        m_axNormals[uPlane] = xNormal;
        m_axAbsNormals[uPlane] = Tolva_Vector_3(__builtin_fabsf(xNormal.x), __builtin_fabsf(xNormal.y), __builtin_fabsf(xNormal.z));
    }
    // True when the box of this centre and half extents lies wholly outside
    // one of the planes.
    bool IsBoxOutside(const Tolva_Vector_3& xCentre, const Tolva_Vector_3& xHalfExtents) const
    {
        for (unsigned int i = 0; i < kuPlanes; ++i)
            if (m_axNormals[i].Dot(xCentre) - m_axAbsNormals[i].Dot(xHalfExtents) > m_afDistances[i])
                return true;
        return false;
    }
    // distance_i = normal_i . position.
    void SetDistances(const Tolva_Vector_3& xPosition)
    {
        for (unsigned int u = 0; u < kuPlanes; ++u)
            m_afDistances[u] = m_axNormals[u].Dot(xPosition);
    }
};

struct Tolva_CameraData
{
    static constexpr unsigned int kuCullingPlanes = Tolva_Frustum_Planes::kuPlanes;

    // What tone mapping reads: the metering rectangle (normalised screen
    // space, -1 to 1), the night and day key values, six tone-mapping
    // parameters and a flag.
    struct HDRSettings
    {
        float m_afMeteringRect[4] = {-0.9f, -0.9f, 0.9f, 0.9f};  // min x, min y, max x, max y
        float m_fNightKeyValue = 0.3f;
        float m_fDayKeyValue = 0.15f;
        float m_afParameters[6] = {2.0f, 0.15f, 1.0f, 1.5f, 0.0f, 0.25f};
        bool m_bFlag = true;

        void SetToDefaults();
        // The same, with 0.2 for the second parameter.
        void SetToLegacyDefaults();
        // The day key value while the procedural sky shows day, else the night one.
        float GetKeyValue() const;
    };

    Tolva_Vector_3 m_xPosition;
    Tolva_Matrix_3x3 m_xOrientation;
    Tolva_Euler_3 m_xEulerAngles;  // x pitch, y yaw, z roll (radians)
    Tolva_Quat m_xQuaternion;
    Tolva_ViewingArea m_xViewingArea;
    Tolva_Frustum_Planes m_xFrustumPlanes;
    float m_fFarClipDistance = 2000.0f;
    float m_fNearClipDistance = 0.1f;
    // Width over height and its reciprocal, set with the field of view.
    float m_fAspectRatio = 1.0f;
    float m_fOneOverAspectRatio = 1.0f;
    // Field-of-view terms (radians), set with the field of view; until then
    // a square 90 degree view.
    float m_fHalfHorizontalFOV = 0.785398f;
    float m_fOneOverCosHalfHorizontalFOV = 1.4142135f;
    float m_fTanHalfHorizontalFOV = 1.0f;
    float m_fOneOverTanHalfHorizontalFOV = 1.0f;
    float m_fHalfVerticalFOV = 0.785398f;
    float m_fOneOverCosHalfVerticalFOV = 1.4142135f;
    float m_fTanHalfVerticalFOV = 1.0f;
    float m_fOneOverTanHalfVerticalFOV = 1.0f;
    // tan(pi/2 - half vertical), the projection's scale, kept with the terms.
    float m_fProjectionCotangent = 1.0f;
    // min(tan(half vertical) / tan(half standard vertical), 1): below 1 the
    // camera is zoomed in.
    float m_fZoomFactor = 1.0f;
    uint32_t m_uEntityToIgnore = 0;
    bool m_bActive = true;
    HDRSettings m_xHDRSettings;

    // Far 2000, near 0.1.
    void ResetNearFarClip();

    // Moves the planes with the camera (unless culling is frozen).
    void SetPosition(const Tolva_Vector_3& xPosition);
    // Each sets all three orientation forms and recomputes the planes.
    void SetOrientation(const Tolva_Matrix_3x3& xOrientation);
    void SetOrientation(const Tolva_Euler_3& xAngles);
    void SetOrientation(const Tolva_Quat& xQuaternion);
    void SetOrientationFromForwardVector(const Tolva_Vector_3& xForward, const Tolva_Vector_3& xUp);
    // False (nothing changed) for a value at or beyond the other clip.
    bool SetFarClip(float fFar);
    bool SetNearClip(float fNear);
    // Full angles in radians, for the physical screen's aspect ratio times
    // fAspectScale. False (nothing changed) for an angle outside (0, pi) or
    // an aspect ratio that is not positive and finite.
    bool SetHorizontalFieldOfView(float fFOV, float fAspectScale);
    bool SetVerticalFieldOfView(float fFOV, float fAspectScale);
    // False (nothing changed) for a scale of 0 or a value that is not finite.
    bool SetViewingArea(const Tolva_ViewingArea& xArea);

    // Column 2 or 0 of R; with bFlatten the y component is dropped and the
    // rest normalised (a zero result stays zero).
    void GetForwardVector(Tolva_Vector_3& xOut, bool bFlatten) const;
    void GetRightVector(Tolva_Vector_3& xOut, bool bFlatten) const;
    void GetUpVector(Tolva_Vector_3& xOut) const { xOut = m_xOrientation.GetColumn(1); }

    // The vector becomes (screen x, screen y, camera depth): screen
    // coordinates 0 to 1 over the camera's view (pixels with bToPixels),
    // y growing downward. True when the point lies on screen; points behind
    // the camera may answer true too (the depth is left for the caller). A
    // point in the camera plane gives (0.5, 0.5) and true.
    bool ProjectWorldCoordsToScreenSpace(Tolva_Vector_3& xInOut, bool bToPixels) const;
    // The world point at fDepth in front of the camera under a pixel screen
    // position; false, output untouched, for a depth that is not positive.
    bool GetWorldCoordsFromScreenCoords(const Tolva_Vector_2& xScreen, float fDepth, Tolva_Vector_3& xOut) const;
    Tolva_Vector_3 GetStereo3DOffset(const Tolva_Vector_3&) const { return Tolva_Vector_3(0.0f, 0.0f, 0.0f); }

    // Row-vector matrices. The inverses answer false (identity written)
    // when the matrix is singular.
    void GetViewMatrix(Tolva_AMatrix4x4& xOut) const;
    void GetInvViewMatrix(Tolva_AMatrix4x4& xOut) const;
    void GetProjectionMatrix(Tolva_AMatrix4x4& xOut) const;
    bool GetInvProjectionMatrix(Tolva_AMatrix4x4& xOut) const;
    void GetViewProjectionMatrix(Tolva_AMatrix4x4& xOut) const;
    bool GetInvViewProjectionMatrix(Tolva_AMatrix4x4& xOut) const;

    // Recomputes the five planes from R, the position and the half angles;
    // does nothing while culling is frozen ("Visibility.FreezeCamera").
    void UpdateFrustumPlanes();

private:
    void SetFieldOfViewTerms(float fHalfHorizontal, float fHalfVertical, float fAspect);
    void SetFromMatrix(const Tolva_Matrix_3x3& xOrientation);
};

class Tolva_Camera
{
public:
    static constexpr unsigned int kuMaxCameras = 4;
    static constexpr unsigned int kuNoCamera = 0xFFFF;

    // Storage slot uIndex (below kuMaxCameras), selected or not.
    static Tolva_CameraData& GetCameraStorage(unsigned int uIndex) { return s_axCameraStorage[uIndex]; }
    // The physical screen's width over its height (4:3 until set).
    static float GetPhysicalScreenAspectRatio() { return s_fPhysicalScreenXOverYAspectRatio; }
    // 1 / tan of half the standard vertical field of view (zoom factors are
    // measured against it).
    static float GetOneOverTanHalfStandardVerticalFOV() { return s_fOneOverTanHalfStandardVerticalFOV; }

    // The current record (never null; render-to-texture swaps its contents
    // for a request's camera and puts them back).
    static Tolva_CameraData& GetCurrentCamera() { return *s_pxCurrentCamera; }
    // kuNoCamera until the first selection (the first render frame makes one).
    static unsigned int GetCameraIndex() { return s_uCameraIndex; }
    static unsigned char GetCameraIndexBitFlag() { return s_ucCameraIndexBitFlag; }
    static int GetNumberOfCameras() { return s_iNumberOfCameras; }
    static bool HasCameraChanged() { return s_bCameraHasChanged; }
    // Marks a change without moving the camera (a new image to compare against).
    static void MarkCameraChanged() { s_bCameraHasChanged = true; }

    // Makes storage slot uIndex current and marks a change; false (nothing
    // changed) past the fourth slot.
    static bool SelectCamera(unsigned int uIndex);
    // 1.1780972 radians (67.5 degrees), a vertical field of view.
    static constexpr float GetDefaultFOV() { return 1.1780972f; }
    static void AddConsoleVars() {}
    // Neither marks a change. The standard view refuses angles outside (0, pi).
    static void SetPhysicalScreenAspectRatio(float fRatio) { s_fPhysicalScreenXOverYAspectRatio = fRatio; }
    static bool SetStandardVerticalFOV(float fFOV);

    // On the current camera; each marks a change.
    static void SetPosition(const Tolva_Vector_3& xPosition);
    static void SetOrientation(const Tolva_Matrix_3x3& xOrientation);
    static void SetOrientation(const Tolva_Euler_3& xAngles);
    static void SetOrientation(const Tolva_Quat& xQuaternion);
    static void SetOrientationFromForwardVector(const Tolva_Vector_3& xForward, const Tolva_Vector_3& xUp);
    static bool SetFarClip(float fFar);
    static bool SetNearClip(float fNear);
    static bool SetHorizontalFieldOfView(float fFOV, float fAspectScale);
    static bool SetVerticalFieldOfView(float fFOV, float fAspectScale);
    static bool SetViewingArea(const Tolva_ViewingArea& xArea);
    static bool SetViewingArea(float fWidthScale, float fHeightScale, float fXOffset, float fYOffset);
    // Viewing area (1, 1, 0, 0), the default vertical field of view with
    // aspect scale 1, no entity to ignore, default HDR settings. Position,
    // orientation and clips stay.
    static void SetToDefaults();
    // These two do not mark a change.
    static void SetEntityToIgnore(uint32_t uGuid) { s_pxCurrentCamera->m_uEntityToIgnore = uGuid; }
    static void SetCameraActiveStatus(bool bActive) { s_pxCurrentCamera->m_bActive = bActive; }
    // False (nothing changed) outside 0 to 4.
    static bool SetNumberOfCameras(int iCount);
    static float GetHorizontalFieldOfView() { return 2.0f * s_pxCurrentCamera->m_fHalfHorizontalFOV; }

    static bool ProjectWorldCoordsToScreenSpace(Tolva_Vector_3& xInOut, bool bToPixels)
    {
        return s_pxCurrentCamera->ProjectWorldCoordsToScreenSpace(xInOut, bToPixels);
    }
    static bool GetWorldCoordsFromScreenCoords(const Tolva_Vector_2& xScreen, float fDepth, Tolva_Vector_3& xOut)
    {
        return s_pxCurrentCamera->GetWorldCoordsFromScreenCoords(xScreen, fDepth, xOut);
    }
    static Tolva_Vector_3 GetStereo3DOffset(const Tolva_Vector_3& x) { return s_pxCurrentCamera->GetStereo3DOffset(x); }

    static void GetViewMatrix(Tolva_AMatrix4x4& xOut) { s_pxCurrentCamera->GetViewMatrix(xOut); }
    static void GetInvViewMatrix(Tolva_AMatrix4x4& xOut) { s_pxCurrentCamera->GetInvViewMatrix(xOut); }
    static void GetProjectionMatrix(Tolva_AMatrix4x4& xOut) { s_pxCurrentCamera->GetProjectionMatrix(xOut); }
    static bool GetInvProjectionMatrix(Tolva_AMatrix4x4& xOut) { return s_pxCurrentCamera->GetInvProjectionMatrix(xOut); }
    static void GetViewProjectionMatrix(Tolva_AMatrix4x4& xOut) { s_pxCurrentCamera->GetViewProjectionMatrix(xOut); }
    static bool GetInvViewProjectionMatrix(Tolva_AMatrix4x4& xOut)
    {
        return s_pxCurrentCamera->GetInvViewProjectionMatrix(xOut);
    }
    static void GetHDRSettings(Tolva_CameraData::HDRSettings& xOut) { xOut = s_pxCurrentCamera->m_xHDRSettings; }

    // The least |point - camera|^2 x zoom^2 over the cameras in use whose
    // bit is set in uCameraMask; 1e30 when none qualifies.
    static float FindAdjustedMinDistSqdFromCam(const Tolva_Vector_3& xPoint, unsigned int uCameraMask);
    // The sphere's projected radius as a fraction of half the screen height
    // from camera slot uCameraIndex (about 1 fills the screen); 0 for a slot
    // past the fourth.
    static float GetLODMetricForSphere(const Tolva_Vector_3& xCentre, float fRadius, unsigned int uCameraIndex);

    // Start-up state: four default records, none selected, one camera, the
    // 4:3 aspect ratio.
    static void Test_Reset();

private:
    static inline Tolva_CameraData s_axCameraStorage[kuMaxCameras]{};
    static inline float s_fPhysicalScreenXOverYAspectRatio = 1.3333334f;
    static inline float s_fOneOverTanHalfStandardVerticalFOV = 2.3168452f;
    static inline Tolva_CameraData* s_pxCurrentCamera = &s_axCameraStorage[0];
    static inline unsigned int s_uCameraIndex = kuNoCamera;
    static inline unsigned char s_ucCameraIndexBitFlag = 1;
    static inline int s_iNumberOfCameras = 1;
    static inline bool s_bCameraHasChanged = true;
};

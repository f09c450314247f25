/*
 * Holds the pose, lens and clip distances of several cameras and turns them into frustum planes,
 * matrices and screen positions. A camera record keeps its derived values in step as it is set: a
 * new orientation refreshes matrix, angles and quaternion, a new field of view refreshes the
 * cached trigonometry, and both then rebuild the planes. Queries read those cached terms, so the
 * field of view has to be set before projecting. The static front forwards setters to the selected
 * camera and raises a shared changed flag, while the distance and detail queries read the camera
 * storage directly by index. Refused input leaves the camera's values as they were.
 */
#include "Tolva/Independent/Camera/Tolva_Camera.h"

#include <algorithm>
#include <cmath>

#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_ProceduralSky.h"

namespace Tolva_Camera_Local
{
namespace
{
// Column iColumn of R; flattened: without its y, normalised (zero stays zero).
Tolva_Vector_3 Axis(Tolva_Matrix_3x3 const& rxOrientation, int iColumn, bool bFlatten)
{
    // Columns 0, 1 and 2 are right, up and forward. Flattened, a forward of (0.6, 0.8, 0) becomes
    // (1, 0, 0).
    Tolva_Vector_3 xAxis = rxOrientation.GetColumn(iColumn);
    if (bFlatten)
    {
        xAxis.y = 0.0f;
        xAxis.Normalise();
    }
    return xAxis;
}

bool IsFiniteAndPositive(float f) { return f > 0.0f && std::isfinite(f); }

// A full field-of-view angle the projection can be built from.
bool IsValidFieldOfView(float fFOV) { return fFOV > 0.0f && fFOV < Tolva_Maths::Pi; }

// True means refused. Both tests are written so that NaN fails them. A full angle strictly between
// 0 and pi keeps the half angle below pi/2, where the tangent is positive and the cosine is not
// zero, so the reciprocals in SetFieldOfViewTerms can be taken.
bool RefuseFieldOfView(float fFOV, float fAspect)
{
    if (!IsValidFieldOfView(fFOV))
    {
        Tolva_CommandConsole::Printf(L"Camera: field of view %f is outside 0 to pi; the view is unchanged.",
                                     static_cast<double>(fFOV));
        return true;
    }
    if (!IsFiniteAndPositive(fAspect))
    {
        Tolva_CommandConsole::Printf(L"Camera: aspect ratio %f is not positive; the view is unchanged.",
                                     static_cast<double>(fAspect));
        return true;
    }
    return false;
}
} // namespace
}  // namespace Tolva_Camera_Local

// ---------------------------------------------------------------------------
// HDR settings.

void Tolva_CameraData::HDRSettings::SetToDefaults() { *this = HDRSettings(); }

// Differs from SetToDefaults in parameter 1 alone; the full reset comes first so that no earlier
// setting survives.
void Tolva_CameraData::HDRSettings::SetToLegacyDefaults()
{
    *this = HDRSettings();
    m_afParameters[1] = 0.2f;
}

float Tolva_CameraData::HDRSettings::GetKeyValue() const
{
    // Chosen anew at each call, so the value switches with the sky's day state without the
    // settings being written.
    return Tolva_ProceduralSky::IsDay() ? m_fDayKeyValue : m_fNightKeyValue;
}

// ---------------------------------------------------------------------------
// The record.

void Tolva_CameraData::ResetNearFarClip()
{
    // Written directly, not through SetFarClip and SetNearClip: those compare against the distance
    // still in force, so with a near clip of 3000 the far clip of 2000 would be refused.
    m_fFarClipDistance = 2000.0f;
    m_fNearClipDistance = 0.1f;
}

void Tolva_CameraData::SetPosition(const Tolva_Vector_3& xPosition)
{
    m_xPosition = xPosition;
    // Moving the camera leaves the plane normals as they are, so new distances are enough. While
    // the visibility camera is frozen the position still moves but the planes stay behind.
    if (!Tolva_Visibility_System::s_bFreezeCamera)
        m_xFrustumPlanes.SetDistances(m_xPosition);
}

// Does not touch the frustum planes; a caller has to follow it with UpdateFrustumPlanes, as
// SetOrientation does.
void Tolva_CameraData::SetFromMatrix(const Tolva_Matrix_3x3& xOrientation)
{
    m_xOrientation = xOrientation;
    m_xEulerAngles = Tolva_Euler_3(xOrientation);
    m_xQuaternion = Tolva_Quat(xOrientation);
}

void Tolva_CameraData::SetOrientation(const Tolva_Matrix_3x3& xOrientation)
{
    SetFromMatrix(xOrientation);
    UpdateFrustumPlanes();
}

void Tolva_CameraData::SetOrientation(const Tolva_Euler_3& xAngles)
{
    m_xOrientation = xAngles.GetMatrix();
    // The caller's angles are kept as given: different angle sets can describe one rotation, so
    // angles taken back from the matrix could differ from those set.
    m_xEulerAngles = xAngles;
    m_xQuaternion = Tolva_Quat(m_xOrientation);
    UpdateFrustumPlanes();
}

void Tolva_CameraData::SetOrientation(const Tolva_Quat& xQuaternion)
{
    m_xOrientation = xQuaternion.GetMatrix();
    m_xEulerAngles = Tolva_Euler_3(m_xOrientation);
    // Kept as given, since q and -q give the same matrix and a round trip could return the other
    // sign.
    m_xQuaternion = xQuaternion;
    UpdateFrustumPlanes();
}

void Tolva_CameraData::SetOrientationFromForwardVector(const Tolva_Vector_3& xForward, const Tolva_Vector_3& xUp)
{
    Tolva_Matrix_3x3 xOrientation;
    // The comparison is exact: an up vector that differs slightly from the world up takes the
    // overload with an explicit up.
    if (xUp == Tolva_Maths::UpVector3)
        Tolva_Maths::OrientationFromDirection(xOrientation, xForward);
    else
        Tolva_Maths::OrientationFromDirection(xOrientation, xForward, xUp);
    SetOrientation(xOrientation);
}

// The far clip must stay strictly beyond the near clip, which keeps F - n in GetProjectionMatrix
// above zero. The negated test also refuses NaN.
bool Tolva_CameraData::SetFarClip(float fFar)
{
    if (!(fFar > m_fNearClipDistance) || !std::isfinite(fFar))
    {
        Tolva_CommandConsole::Printf(L"Camera: far clip %f is not beyond the near clip %f; unchanged.",
                                     static_cast<double>(fFar), static_cast<double>(m_fNearClipDistance));
        return false;
    }
    m_fFarClipDistance = fFar;
    return true;
}

// Checked against the current far clip, so order matters when both move. Going from 0.1 and 2000
// to 3000 and 5000 needs the far clip first; going back needs the near clip first.
bool Tolva_CameraData::SetNearClip(float fNear)
{
    if (!(fNear < m_fFarClipDistance) || !std::isfinite(fNear))
    {
        Tolva_CommandConsole::Printf(L"Camera: near clip %f is not short of the far clip %f; unchanged.",
                                     static_cast<double>(fNear), static_cast<double>(m_fFarClipDistance));
        return false;
    }
    m_fNearClipDistance = fNear;
    return true;
}

// The one place where the lens terms are written, so they agree with each other. Expects checked
// half angles in radians with tan(horizontal) = aspect * tan(vertical); the projection code relies
// on that relation.
void Tolva_CameraData::SetFieldOfViewTerms(float fHalfHorizontal, float fHalfVertical, float fAspect)
{
    m_fAspectRatio = fAspect;
    m_fOneOverAspectRatio = 1.0f / fAspect;
    m_fHalfHorizontalFOV = fHalfHorizontal;
    m_fOneOverCosHalfHorizontalFOV = 1.0f / std::cos(fHalfHorizontal);
    m_fTanHalfHorizontalFOV = std::tan(fHalfHorizontal);
    m_fOneOverTanHalfHorizontalFOV = 1.0f / m_fTanHalfHorizontalFOV;
    m_fHalfVerticalFOV = fHalfVertical;
    m_fOneOverCosHalfVerticalFOV = 1.0f / std::cos(fHalfVertical);
    m_fTanHalfVerticalFOV = std::tan(fHalfVertical);
    m_fOneOverTanHalfVerticalFOV = 1.0f / m_fTanHalfVerticalFOV;
    // tan(pi/2 - a) is the cotangent of a, the vertical scale of the projection matrix.
    m_fProjectionCotangent = std::tan(Tolva_Maths::HalfPi - fHalfVertical);
    // Below 1 for a view narrower than the standard one, and held at 1 for wider views. With a
    // half-angle tangent of 0.2 and a standard term of 2.3168452 it is about 0.463.
    m_fZoomFactor = std::min(m_fTanHalfVerticalFOV * Tolva_Camera::GetOneOverTanHalfStandardVerticalFOV(), 1.0f);
    UpdateFrustumPlanes();
}

bool Tolva_CameraData::SetHorizontalFieldOfView(float fFOV, float fAspectScale)
{
    float const fAspect = Tolva_Camera::GetPhysicalScreenAspectRatio() * fAspectScale;
    if (Tolva_Camera_Local::RefuseFieldOfView(fFOV, fAspect))
        return false;
    float const fHalfHorizontal = 0.5f * fFOV;
    // The vertical half angle has the tangent tan(h) / aspect. For 90 degrees across at aspect 4/3
    // that is 0.75, a half angle of about 36.9 degrees.
    SetFieldOfViewTerms(fHalfHorizontal, std::atan2(std::tan(fHalfHorizontal), fAspect), fAspect);
    return true;
}

bool Tolva_CameraData::SetVerticalFieldOfView(float fFOV, float fAspectScale)
{
    float const fAspect = Tolva_Camera::GetPhysicalScreenAspectRatio() * fAspectScale;
    if (Tolva_Camera_Local::RefuseFieldOfView(fFOV, fAspect))
        return false;
    float const fHalfVertical = 0.5f * fFOV;
    // The inverse relation: the horizontal tangent is tan(v) * aspect. For 90 degrees vertically
    // at aspect 4/3 the horizontal half angle is about 53.1 degrees.
    SetFieldOfViewTerms(std::atan2(std::tan(fHalfVertical), 1.0f / fAspect), fHalfVertical, fAspect);
    return true;
}

bool Tolva_CameraData::SetViewingArea(const Tolva_ViewingArea& xArea)
{
    bool const bFinite = std::isfinite(xArea.m_fWidthScale) && std::isfinite(xArea.m_fHeightScale) &&
                         std::isfinite(xArea.m_fXOffset) && std::isfinite(xArea.m_fYOffset);
    // GetWorldCoordsFromScreenCoords divides by both scales, so neither may be zero. Negative
    // scales are accepted.
    if (!bFinite || xArea.m_fWidthScale == 0.0f || xArea.m_fHeightScale == 0.0f)
    {
        Tolva_CommandConsole::Printf(L"Camera: viewing area (%f, %f, %f, %f) has no size; unchanged.",
                                     static_cast<double>(xArea.m_fWidthScale), static_cast<double>(xArea.m_fHeightScale),
                                     static_cast<double>(xArea.m_fXOffset), static_cast<double>(xArea.m_fYOffset));
        return false;
    }
    m_xViewingArea = xArea;
    return true;
}

void Tolva_CameraData::GetForwardVector(Tolva_Vector_3& xOut, bool bFlatten) const
{
    xOut = Tolva_Camera_Local::Axis(m_xOrientation, 2, bFlatten);
}

void Tolva_CameraData::GetRightVector(Tolva_Vector_3& xOut, bool bFlatten) const
{
    xOut = Tolva_Camera_Local::Axis(m_xOrientation, 0, bFlatten);
}

// Rebuilds five planes from the orientation and the half angles. No clip distance enters them, so
// the clip setters need not call this. While the visibility camera is frozen the old planes
// remain, and setters called meanwhile do not reach them.
void Tolva_CameraData::UpdateFrustumPlanes()
{
    if (Tolva_Visibility_System::s_bFreezeCamera)
        return;
    Tolva_Vector_3 const xRight = m_xOrientation.GetColumn(0);
    Tolva_Vector_3 const xUp = m_xOrientation.GetColumn(1);
    Tolva_Vector_3 const xForward = m_xOrientation.GetColumn(2);
    // Swings the forward axis to an edge of the view. The cross product of that edge with the axis
    // it turned about is the normal of the side plane holding both.
    auto const Turn = [&](Tolva_Vector_3 const& xAxis, float fAngle) {
        return Tolva_Quat::FromAxisAngle(xAxis, fAngle).Rotate(xForward);
    };
    // The normals point out of the view. With an identity orientation and a horizontal half angle
    // of 45 degrees, plane 2 gets about (0.707, 0, -0.707), which faces away from forward. The
    // operand order in each cross product sets this direction.
    m_xFrustumPlanes.SetNormal(0, -xForward);
    m_xFrustumPlanes.SetNormal(1, Turn(xUp, -m_fHalfHorizontalFOV).Cross(xUp));
    m_xFrustumPlanes.SetNormal(2, xUp.Cross(Turn(xUp, m_fHalfHorizontalFOV)));
    m_xFrustumPlanes.SetNormal(3, Turn(xRight, -m_fHalfVerticalFOV).Cross(xRight));
    m_xFrustumPlanes.SetNormal(4, xRight.Cross(Turn(xRight, m_fHalfVerticalFOV)));
    m_xFrustumPlanes.SetDistances(m_xPosition);
}

// Replaces the world position with screen fractions, or with pixels on request, and puts the depth
// along the forward axis in z. The result tests the two fractions and not the depth, so a point
// behind the camera is told by its negative z.
bool Tolva_CameraData::ProjectWorldCoordsToScreenSpace(Tolva_Vector_3& xInOut, bool bToPixels) const
{
    // R^T d: the offset along the right, up and forward axes. Worked in
    // locals and written once (the output could alias the statics read).
    Tolva_Vector_3 const xCamera = m_xOrientation.TransformByTranspose(xInOut - m_xPosition);
    // A point in the camera's own plane has no perspective divide. It gets the screen centre as
    // fractions, depth 0 and true, even when pixels were asked for.
    if (xCamera.z == 0.0f)
    {
        xInOut = Tolva_Vector_3(0.5f, 0.5f, 0.0f);
        return true;
    }
    float const fX = Tolva_Render::IsRenderMirrored() ? -xCamera.x : xCamera.x;
    // With a horizontal half angle of 45 degrees and aspect 4/3, camera offset (2, 1.5, 10) gives
    // a scale of 0.05 and fractions (0.6, 0.6). Multiplying by the aspect turns the horizontal
    // cotangent into the vertical one.
    float const fScale = 0.5f * m_fOneOverTanHalfHorizontalFOV / xCamera.z;
    float fSX = 0.5f + fX * fScale;
    float fSY = 0.5f + xCamera.y * fScale * m_fAspectRatio;
    // Decided on the fractions before the viewing area and sub-pixel offset are applied, so
    // neither changes the result.
    bool const bOnScreen = fSX >= 0.0f && fSX <= 1.0f && fSY >= 0.0f && fSY <= 1.0f;
    if (bToPixels)
    {
        Tolva_ViewingArea const& xArea = m_xViewingArea;
        fSX = (fSX * xArea.m_fWidthScale + xArea.m_fXOffset) * static_cast<float>(Tolva_Viewport::GetWidth()) +
              Tolva_Render::GetSubPixelOffset().x;
        fSY = (fSY * xArea.m_fHeightScale + xArea.m_fYOffset) * static_cast<float>(Tolva_Viewport::GetHeight()) +
              Tolva_Render::GetSubPixelOffset().y;
    }
    xInOut = Tolva_Vector_3(fSX, fSY, xCamera.z);
    return bOnScreen;
}

// Undoes the pixel form of ProjectWorldCoordsToScreenSpace, so xScreen is in pixels, not
// fractions. fDepth is measured along the forward axis, not along the ray. On false xOut is not
// written.
bool Tolva_CameraData::GetWorldCoordsFromScreenCoords(const Tolva_Vector_2& xScreen, float fDepth,
                                                      Tolva_Vector_3& xOut) const
{
    // A viewport without pixels has no screen positions to undo.
    if (!(fDepth > 0.0f) || Tolva_Viewport::GetWidth() <= 0 || Tolva_Viewport::GetHeight() <= 0)
        return false;
    Tolva_ViewingArea const& xArea = m_xViewingArea;
    // The steps run in reverse: sub-pixel offset, viewport size, area offset, then area scale.
    float const fU = ((xScreen.x - Tolva_Render::GetSubPixelOffset().x) / static_cast<float>(Tolva_Viewport::GetWidth()) -
                      xArea.m_fXOffset) / xArea.m_fWidthScale;
    float const fV = ((xScreen.y - Tolva_Render::GetSubPixelOffset().y) / static_cast<float>(Tolva_Viewport::GetHeight()) -
                      xArea.m_fYOffset) / xArea.m_fHeightScale;
    // With a half angle of 45 degrees, fraction 0.6 at depth 10 gives 2 * 10 * 0.1 = 2, the offset
    // that projects to 0.6.
    float fCX = 2.0f * fDepth * (fU - 0.5f) * m_fTanHalfHorizontalFOV;
    if (Tolva_Render::IsRenderMirrored())
        fCX = -fCX;
    float const fCY = 2.0f * fDepth * (fV - 0.5f) * m_fTanHalfHorizontalFOV / m_fAspectRatio;
    xOut = m_xPosition + m_xOrientation.Transform(Tolva_Vector_3(fCX, fCY, fDepth));
    return true;
}

void Tolva_CameraData::GetViewMatrix(Tolva_AMatrix4x4& xOut) const
{
    Tolva_Vector_3 const r = m_xOrientation.GetColumn(0);
    Tolva_Vector_3 const u = m_xOrientation.GetColumn(1);
    Tolva_Vector_3 const f = m_xOrientation.GetColumn(2);
    Tolva_Vector_3 const& p = m_xPosition;
    // The inverse of a rotation is its transpose, so the axes go in as columns. The translation
    // sits in the last row, for points multiplied as row vectors. With an identity orientation and
    // a camera at (0, 0, -5) that row is (0, 0, 5), placing the world origin at depth 5.
    xOut = Tolva_AMatrix4x4(Tolva_AVector4(r.x, u.x, f.x, 0.0f), Tolva_AVector4(r.y, u.y, f.y, 0.0f),
                            Tolva_AVector4(r.z, u.z, f.z, 0.0f), Tolva_AVector4(-r.Dot(p), -u.Dot(p), -f.Dot(p), 1.0f));
}

void Tolva_CameraData::GetInvViewMatrix(Tolva_AMatrix4x4& xOut) const
{
    // Camera to world is the orientation and position themselves, so no general inversion is
    // needed.
    xOut = Tolva_AMatrix4x4(m_xOrientation, m_xPosition);
}

void Tolva_CameraData::GetProjectionMatrix(Tolva_AMatrix4x4& xOut) const
{
    float const n = m_fNearClipDistance;
    float const F = m_fFarClipDistance;
    float const c = m_fProjectionCotangent;
    // Maps depth to 0 at the near clip and 1 at the far clip. At z = n the third component is n *
    // fDepth - n * fDepth = 0; at z = F it is F, and the division by w = F gives 1. The y scale is
    // negative, so clip y runs against the camera's up axis.
    float const fDepth = F / (F - n);
    xOut = Tolva_AMatrix4x4(Tolva_AVector4(c / m_fAspectRatio, 0.0f, 0.0f, 0.0f), Tolva_AVector4(0.0f, -c, 0.0f, 0.0f),
                            Tolva_AVector4(0.0f, 0.0f, fDepth, 1.0f), Tolva_AVector4(0.0f, 0.0f, -n * fDepth, 0.0f));
}

bool Tolva_CameraData::GetInvProjectionMatrix(Tolva_AMatrix4x4& xOut) const
{
    Tolva_AMatrix4x4 xProjection;
    GetProjectionMatrix(xProjection);
    // False when the matrix has no inverse, as with a near clip of 0, which makes its last row
    // zero.
    return xProjection.Invert(xOut);
}

void Tolva_CameraData::GetViewProjectionMatrix(Tolva_AMatrix4x4& xOut) const
{
    Tolva_AMatrix4x4 xView, xProjection;
    GetViewMatrix(xView);
    GetProjectionMatrix(xProjection);
    // View comes first because points are row vectors; the other order would project before moving
    // into camera space.
    xOut = xView * xProjection;
}

bool Tolva_CameraData::GetInvViewProjectionMatrix(Tolva_AMatrix4x4& xOut) const
{
    Tolva_AMatrix4x4 xViewProjection;
    GetViewProjectionMatrix(xViewProjection);
    return xViewProjection.Invert(xOut);
}

// ---------------------------------------------------------------------------
// The front.

bool Tolva_Camera::SelectCamera(unsigned int uIndex)
{
    if (uIndex >= kuMaxCameras)
    {
        Tolva_CommandConsole::Printf(L"Camera: there is no camera %u; the current camera stays.", uIndex);
        return false;
    }
    // Later calls on the front act on this record. The other cameras keep their settings, and the
    // index, bit and pointer change together: camera 2 has bit value 4.
    s_pxCurrentCamera = &s_axCameraStorage[uIndex];
    s_uCameraIndex = uIndex;
    s_ucCameraIndexBitFlag = static_cast<unsigned char>(1u << uIndex);
    s_bCameraHasChanged = true;
    return true;
}

bool Tolva_Camera::SetStandardVerticalFOV(float fFOV)
{
    if (!Tolva_Camera_Local::IsValidFieldOfView(fFOV))
        return false;
    // Used when a field of view is next set. Zoom factors already stored in cameras do not change,
    // so set the standard before the cameras' fields of view.
    s_fOneOverTanHalfStandardVerticalFOV = 1.0f / std::tan(0.5f * fFOV);
    return true;
}

// Needs a current camera, as the pointer is followed without a test.
void Tolva_Camera::SetPosition(const Tolva_Vector_3& xPosition)
{
    s_pxCurrentCamera->SetPosition(xPosition);
    s_bCameraHasChanged = true;
}

void Tolva_Camera::SetOrientation(const Tolva_Matrix_3x3& xOrientation)
{
    s_pxCurrentCamera->SetOrientation(xOrientation);
    s_bCameraHasChanged = true;
}

void Tolva_Camera::SetOrientation(const Tolva_Euler_3& xAngles)
{
    s_pxCurrentCamera->SetOrientation(xAngles);
    s_bCameraHasChanged = true;
}

void Tolva_Camera::SetOrientation(const Tolva_Quat& xQuaternion)
{
    s_pxCurrentCamera->SetOrientation(xQuaternion);
    s_bCameraHasChanged = true;
}

void Tolva_Camera::SetOrientationFromForwardVector(const Tolva_Vector_3& xForward, const Tolva_Vector_3& xUp)
{
    // With no current camera the call does nothing, and the changed flag stays as it was.
    if (!s_pxCurrentCamera)
        return;
    s_pxCurrentCamera->SetOrientationFromForwardVector(xForward, xUp);
    s_bCameraHasChanged = true;
}

bool Tolva_Camera::SetFarClip(float fFar)
{
    // Raised before the value is checked, here and in the other setters that return a bool, so the
    // flag can be set although the value was refused.
    s_bCameraHasChanged = true;
    return s_pxCurrentCamera->SetFarClip(fFar);
}

bool Tolva_Camera::SetNearClip(float fNear)
{
    s_bCameraHasChanged = true;
    return s_pxCurrentCamera->SetNearClip(fNear);
}

bool Tolva_Camera::SetHorizontalFieldOfView(float fFOV, float fAspectScale)
{
    s_bCameraHasChanged = true;
    return s_pxCurrentCamera->SetHorizontalFieldOfView(fFOV, fAspectScale);
}

bool Tolva_Camera::SetVerticalFieldOfView(float fFOV, float fAspectScale)
{
    s_bCameraHasChanged = true;
    return s_pxCurrentCamera->SetVerticalFieldOfView(fFOV, fAspectScale);
}

bool Tolva_Camera::SetViewingArea(const Tolva_ViewingArea& xArea)
{
    s_bCameraHasChanged = true;
    return s_pxCurrentCamera->SetViewingArea(xArea);
}

bool Tolva_Camera::SetViewingArea(float fWidthScale, float fHeightScale, float fXOffset, float fYOffset)
{
    return SetViewingArea(Tolva_ViewingArea{fWidthScale, fHeightScale, fXOffset, fYOffset});
}

// Position, orientation and clip distances are left alone; ResetNearFarClip restores the last of
// these.
void Tolva_Camera::SetToDefaults()
{
    SetViewingArea(1.0f, 1.0f, 0.0f, 0.0f);
    SetVerticalFieldOfView(GetDefaultFOV(), 1.0f);
    s_pxCurrentCamera->m_uEntityToIgnore = 0;
    s_pxCurrentCamera->m_xHDRSettings.SetToDefaults();
}

bool Tolva_Camera::SetNumberOfCameras(int iCount)
{
    // Zero is allowed; FindAdjustedMinDistSqdFromCam then has no camera to look at and returns its
    // start value.
    if (iCount < 0 || iCount > static_cast<int>(kuMaxCameras))
    {
        Tolva_CommandConsole::Printf(L"Camera: %d cameras asked for, at most %u exist; unchanged.", iCount,
                                     kuMaxCameras);
        return false;
    }
    s_iNumberOfCameras = iCount;
    return true;
}

// Smallest squared distance to the cameras in use whose bit is set in the mask, or 1e30 when none
// qualifies.
float Tolva_Camera::FindAdjustedMinDistSqdFromCam(const Tolva_Vector_3& xPoint, unsigned int uCameraMask)
{
    float fBest = 1e30f;
    for (int i = 0; i < s_iNumberOfCameras && i < static_cast<int>(kuMaxCameras); ++i)
    {
        if (!(uCameraMask & (1u << i)))
            continue;
        Tolva_CameraData const& xCamera = s_axCameraStorage[i];
        float const fZoom = xCamera.m_fZoomFactor;
        // Zoom scales distance, so it is squared along with it. A camera 20 away with zoom 0.5
        // counts as 400 * 0.25 = 100 and beats one 12 away with zoom 1, at 144.
        fBest = std::min(fBest, (xPoint - xCamera.m_xPosition).MagnitudeSqd() * fZoom * fZoom);
    }
    return fBest;
}

float Tolva_Camera::GetLODMetricForSphere(const Tolva_Vector_3& xCentre, float fRadius, unsigned int uCameraIndex)
{
    if (uCameraIndex >= kuMaxCameras)
        return 0.0f;
    Tolva_CameraData const& xCamera = s_axCameraStorage[uCameraIndex];
    // The floor keeps the division finite when the sphere is centred on the camera.
    float const fDistance = std::max((xCentre - xCamera.m_xPosition).Magnitude(), 1e-5f);
    // Roughly the sphere's radius as a share of half the view height: radius 1 at distance 10 with
    // a vertical half angle of 45 degrees gives 0.1. A narrower view raises it.
    return xCamera.m_fOneOverTanHalfVerticalFOV * fRadius / fDistance;
}

void Tolva_Camera::Test_Reset()
{
    for (Tolva_CameraData& rxCamera : s_axCameraStorage)
        rxCamera = Tolva_CameraData();
    s_pxCurrentCamera = &s_axCameraStorage[0];
    // Camera 0 is current and its bit is set, yet the index reads kuNoCamera until SelectCamera is
    // called.
    s_uCameraIndex = kuNoCamera;
    s_ucCameraIndexBitFlag = 1;
    s_iNumberOfCameras = 1;
    s_bCameraHasChanged = true;
    s_fPhysicalScreenXOverYAspectRatio = 1.3333334f;
    s_fOneOverTanHalfStandardVerticalFOV = 2.3168452f;
}

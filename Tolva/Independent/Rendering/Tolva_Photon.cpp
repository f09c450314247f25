/*
 * Works out a light's frustum, bounding box, visibility, fades and its intensity at a point. Flags
 * choose the shape: global, frustum, or a sphere that a cone can narrow, with a custom volume able
 * to shrink the bounds further. UpdateVertices derives the corners and planes that the frustum box
 * and point tests read, so it must run after a change to the values behind them. Setters that
 * alter the shape mark the cached box stale; RecalculateBoundingBox stores a new one, and until
 * then readers compute their own.
 */
#include "Tolva/Independent/Rendering/Tolva_Photon.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Maths/Tolva_BVH_Retest.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Rendering/Tolva_Photon_System.h"
#include "Tolva/Independent/Rendering/Tolva_ProjectorTextureLUT_System.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

namespace Tolva_Photon_Local
{
namespace
{
// Corner signs of a box face, in the order of the frustum corners.
constexpr float kafX[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
// Read with kafX this walks round the face: (-,-), (+,-), (+,+), (-,+). The plane table in
// UpdateVertices depends on that order.
constexpr float kafY[4] = {-1.0f, -1.0f, 1.0f, 1.0f};

// Per-axis intersection; a when it is empty on any axis.
Tolva_Bounding_Box IntersectOrKeep(const Tolva_Bounding_Box& a, const Tolva_Bounding_Box& b)
{
    // Spans of 0 to 2 and 5 to 6 meet as 5 to 2, which is empty, so a is returned whole. The
    // argument order therefore matters: the first box is the one to fall back on.
    const Tolva_Bounding_Box r(std::max(a.minX, b.minX), std::min(a.maxX, b.maxX), std::max(a.minY, b.minY),
                               std::min(a.maxY, b.maxY), std::max(a.minZ, b.minZ), std::min(a.maxZ, b.maxZ));
    return r.IsEmpty() ? a : r;
}

// The occlusion re-test delay is spread by the light's place and the frame:
// no state that threads share, and the same frames on every run (a seed taken
// from an address moved with each run's memory layout).
uint32_t PlaceKey(const Tolva_Vector_3& xPosition)
{
    uint32_t auBits[3];
    std::memcpy(auBits, &xPosition.x, sizeof(float));
    std::memcpy(auBits + 1, &xPosition.y, sizeof(float));
    std::memcpy(auBits + 2, &xPosition.z, sizeof(float));
    // Each axis is multiplied differently, so that lights with swapped coordinates tend to get
    // different keys. Unsigned overflow simply wraps.
    return auBits[0] ^ (auBits[1] * 0x9E3779B1u) ^ (auBits[2] * 0x85EBCA77u);
}
}  // namespace
}  // namespace Tolva_Photon_Local

// Puts the light back to a plain active sphere. The custom volume and its orientation keep their
// values, but the flags no longer select them.
void Tolva_Photon::ResetParameters()
{
    m_xPosition = {0.0f, 0.0f, 0.0f};
    m_fNearDistance = 1.0f;
    m_fRange = 20.0f;
    m_xColour = {1.0f, 1.0f, 1.0f};
    m_uFlags = kuActive;
    m_uShadowFlags = 0;
    m_fShadowStrength = 1.0f;
    m_fFalloffScale = 1.0f;
    m_fFalloffExponent = 1.0f;
    m_fFarFadeStart = m_fFarFadeLength = 0.0f;
    m_bFarFadeEnabled = false;
    m_fNearFadeDistance = m_fNearFadeLength = 0.0f;
    m_bNearFadeEnabled = false;
    m_fFieldOfView = 0.7855f;
    m_fAngularOffset = 0.0f;
    m_fAngularScale = 1.0f;
    m_iCubeTexture = m_iSecondCubeTexture = -1;
    m_fOmniTextureParameter = 0.0f;
    m_xOrientation = Tolva_Matrix_3x3();
    m_pxPreRenderFunctor = nullptr;
    m_fAspect = 1.0f;
    m_fOrthographicSize = 1.0f;
    m_afSecondTextureTiling[0] = m_afSecondTextureTiling[1] = 4.0f;
    m_fProjectorIntensity = 1.0f;
    m_iProjectedTexture = m_iSecondTexture = -1;
    for (int i = 0; i < 2; ++i)
        m_afScrollSpeed[i] = m_afScrollAmplitude[i] = m_afScrollOffset[i] = 0.0f;
    // Returns at once, as the flags just set hold no frustum; that is why the box is marked stale
    // separately below.
    UpdateVertices();
    m_bBoundingBoxValid = false;
}

// Rebuilds the eight corners and six planes from position, orientation, distances and field of
// view. Lights without the frustum flag keep whatever corners they had.
void Tolva_Photon::UpdateVertices()
{
    if (!HasFlag(kuFrustum))
        return;
    // Written back to the member. At a near distance of 0 a perspective frustum's near corners
    // would all meet in one point and leave the near plane without a normal.
    m_fNearDistance = std::max(m_fNearDistance, 0.1f);
    float fNearHalf, fFarHalf;
    if (HasFlag(kuParallel))
        fNearHalf = fFarHalf = m_fOrthographicSize;
    else
    {
        // Half the height at a distance is that distance times t; the width is scaled by the
        // aspect below. With the reset values t is about 0.414, so the half height is 0.414 at 1
        // and 8.29 at 20.
        const float t = std::tan(m_fFieldOfView * 0.5f);
        fNearHalf = m_fNearDistance * t;
        fFarHalf = m_fRange * t;
    }
    // Corners 0 to 3 are the near face and 4 to 7 the far one, both in the same turning order.
    for (int i = 0; i < 8; ++i)
    {
        const float fHalf = i < 4 ? fNearHalf : fFarHalf;
        const Tolva_Vector_3 xLocal(Tolva_Photon_Local::kafX[i & 3] * fHalf * m_fAspect, Tolva_Photon_Local::kafY[i & 3] * fHalf,
                                    i < 4 ? m_fNearDistance : m_fRange);
        m_axFrustumCorners[i] = m_xPosition + m_xOrientation.Transform(xLocal);
    }
    // Near, -y, +x, +y, -x and far side, three corners each. Their order makes the cross product
    // point out of the frustum, which PointInFrustum relies on; swapping two corners would turn
    // that side inside out.
    static constexpr int kaiPlanes[6][3] = {{0, 1, 3}, {0, 4, 5}, {1, 5, 6}, {3, 6, 7}, {0, 7, 4}, {4, 7, 5}};
    for (int i = 0; i < 6; ++i)
    {
        const Tolva_Vector_3& a = m_axFrustumCorners[kaiPlanes[i][0]];
        const Tolva_Vector_3& b = m_axFrustumCorners[kaiPlanes[i][1]];
        const Tolva_Vector_3& c = m_axFrustumCorners[kaiPlanes[i][2]];
        Tolva_Vector_3 n = (a - b).Cross(c - b);
        // A flattened side has no direction. Its normal stays zero and its distance becomes 0, so
        // that plane rejects nothing.
        if (n.MagnitudeSqd() > 0.0f)
            n.Normalise();
        m_axFrustumNormals[i] = n;
        m_afFrustumDistances[i] = -n.Dot(a);
    }
    m_bBoundingBoxValid = false;
}

void Tolva_Photon::SetAsActive(bool bActive)
{
    // While the BVH is in use the request is dropped without notice, since the flag change needs a
    // rebuild. Callers must ask again later if they still want it.
    if (Tolva_Photon_System::IsPhotonBVHInUse())
        return;
    m_uFlags = bActive ? uint16_t(m_uFlags | kuActive) : uint16_t(m_uFlags & ~kuActive);
    Tolva_Photon_System::ForceRecreateBVH();
}

void Tolva_Photon::SetAngularFalloff(float fInnerAngle, float fOuterAngle)
{
    // The arguments are full angles, so each is halved; an angle of 0 or less becomes a half angle
    // of 0.005.
    const float ci = std::cos(fInnerAngle > 0.0f ? fInnerAngle * 0.5f : 0.005f);
    const float co = std::cos(fOuterAngle > 0.0f ? fOuterAngle * 0.5f : 0.005f);
    // Scale and offset turn a cosine into 0 at the outer edge and 1 at the inner. Full angles of
    // 60 and 90 degrees give cosines 0.866 and 0.707 and a scale of about 6.29. If the inner angle
    // isn't the smaller, 100 makes a hard edge, full within 0.01 of cosine.
    const float fScale = ci - co > 0.0f ? 1.0f / (ci - co) : 100.0f;
    if (fScale != m_fAngularScale || -co != m_fAngularOffset)
    {
        m_fAngularOffset = -co;
        m_fAngularScale = fScale;
        m_bBoundingBoxValid = false;
    }
}

void Tolva_Photon::SetOrientation(const Tolva_Matrix_3x3& xOrientation)
{
    // Compared with the stored matrix, so slow turning is not lost: small steps add up until one
    // element differs by more than 1e-6. Frustum corners aren't rebuilt here.
    for (int i = 0; i < 9; ++i)
        if (std::fabs(xOrientation.m[i] - m_xOrientation.m[i]) > 1e-6f)
        {
            m_xOrientation = xOrientation;
            m_bBoundingBoxValid = false;
            return;
        }
}

void Tolva_Photon::SetCustomLightVolume(const Tolva_Bounding_Box& xBox)
{
    if (xBox == m_xCustomVolume)
        return;
    m_xCustomVolume = xBox;
    m_bBoundingBoxValid = false;
}

void Tolva_Photon::SetCustomLightVolumeOrient(const Tolva_Quat& xOrientation)
{
    const float fStoredSqd = m_xCustomVolumeOrientation.MagnitudeSqd();
    // A quaternion and its negative are the same turn, hence the absolute value. For unit
    // quaternions, turns of less than about 0.0028 radians are ignored.
    if (std::fabs(xOrientation.Dot(m_xCustomVolumeOrientation)) >= fStoredSqd - 1e-6f)
        return;
    m_xCustomVolumeOrientation = xOrientation;
    m_bBoundingBoxValid = false;
}

// Expects a unit direction leading away from the light.
float Tolva_Photon::ConeFactor(const Tolva_Vector_3& xUnitDirection) const
{
    return std::clamp((GetForward().Dot(xUnitDirection) + m_fAngularOffset) * m_fAngularScale, 0.0f, 1.0f);
}

Tolva_Bounding_Box Tolva_Photon::ComputeBoundingBox() const
{
    if (HasFlag(kuGlobal))
    {
        // A global light has no place of its own, so it gets a small box round the current camera.
        Tolva_Bounding_Box xBox(Tolva_Camera::GetCurrentCamera().m_xPosition, Tolva_Camera::GetCurrentCamera().m_xPosition);
        xBox.Grow(0.5f);
        return xBox;
    }
    Tolva_Bounding_Box xBox;
    if (HasFlag(kuFrustum))
    {
        for (const Tolva_Vector_3& xCorner : m_axFrustumCorners)
            xBox.Expand(xCorner);
    }
    else
    {
        const Tolva_Vector_3 xRange(m_fRange, m_fRange, m_fRange);
        xBox = Tolva_Bounding_Box(m_xPosition - xRange, m_xPosition + xRange);
        if (HasFlag(kuAngularFalloff))
        {
            // The offset is minus the cosine of the outer half angle, so a value above 0 means a
            // cone wider than a half space. At range 10 a half angle of 45 degrees gives w = 7.07
            // and z from 0 to 10; one of 120 degrees gives w = 10 and z from -5 to 10.
            const float o = m_fAngularOffset;
            const float w = o > 0.0f ? m_fRange : m_fRange * std::sqrt(std::max(1.0f - o * o, 0.0f));
            const Tolva_Bounding_Box xCone(-w, w, -w, w, o > 0.0f ? -m_fRange * o : 0.0f, m_fRange);
            Tolva_Bounding_Box xWorld = Tolva_Bounding_Box::FromOBB(xCone, m_xOrientation, false);
            xWorld.Translate(m_xPosition);
            xBox = Tolva_Photon_Local::IntersectOrKeep(xBox, xWorld);
        }
    }
    // The custom volume can only shrink the box. Where the two don't meet, the light keeps its own
    // box instead of an empty one.
    if (HasFlag(kuCustomVolume))
        xBox = Tolva_Photon_Local::IntersectOrKeep(
            xBox, Tolva_Bounding_Box::FromOBB(m_xCustomVolume, m_xCustomVolumeOrientation.GetMatrix(), true));
    return xBox;
}

void Tolva_Photon::RecalculateBoundingBox()
{
    m_xBoundingBox = ComputeBoundingBox();
    // A global light's box follows the camera, so it is never marked as valid.
    m_bBoundingBoxValid = !HasFlag(kuGlobal);
}

Tolva_Bounding_Box Tolva_Photon::GetBoundingBox() const
{
    // A box computed here isn't stored, so this call leaves the light unchanged and a stale light
    // pays for the work on each call.
    return m_bBoundingBoxValid ? m_xBoundingBox : ComputeBoundingBox();
}

bool Tolva_Photon::PassesCameraSphereTest() const
{
    if (HasFlag(kuGlobal) || HasFlag(kuFrustum))
        return true;
    const Tolva_CameraData& rxCamera = Tolva_Camera::GetCurrentCamera();
    const Tolva_Vector_3 d = m_xPosition - rxCamera.m_xPosition;
    // Depth of the light's centre along the camera's forward axis; the next test drops a sphere
    // wholly behind the camera.
    const float z = rxCamera.m_xOrientation.GetColumn(2).Dot(d);
    if (m_fRange + z < 0.0f)
        return false;
    // The side planes are slanted, so the radius is divided by the cosine to measure it sideways.
    // With a half angle of 45 degrees, depth 10 and range 1, the centre may be up to 11.41 off the
    // axis.
    if (std::fabs(rxCamera.m_xOrientation.GetColumn(0).Dot(d)) >
        m_fRange * rxCamera.m_fOneOverCosHalfHorizontalFOV + z * rxCamera.m_fTanHalfHorizontalFOV)
        return false;
    if (std::fabs(rxCamera.m_xOrientation.GetColumn(1).Dot(d)) >
        z * rxCamera.m_fTanHalfHorizontalFOV * rxCamera.m_fOneOverAspectRatio +
            m_fRange * rxCamera.m_fOneOverCosHalfVerticalFOV)
        return false;
    return true;
}

// Runs from cheap to costly: sphere, box against the frustum, then occlusion. The first two are
// repeated on every call, so a turning camera takes effect at once.
bool Tolva_Photon::IsVisible() const
{
    if (HasFlag(kuGlobal))
        return true;
    if (!PassesCameraSphereTest())
        return false;
    const Tolva_Bounding_Box xBox = GetBoundingBox();
    if (Tolva_Camera::GetCurrentCamera().m_xFrustumPlanes.IsBoxOutside(xBox.GetCentre(), xBox.GetHalfExtents()))
        return false;
    const uint32_t uFrame = Tolva_Timers::GetFrameNumber();
    // Within the stored span the occlusion query is skipped, so a light that has just become
    // hidden can still count as visible until that frame has passed.
    if (m_uVisibleUntil.load(std::memory_order_relaxed) >= uFrame)
        return true;
    // Only a visible result is remembered; a hidden light is queried again on the next call.
    if (!Tolva_Visibility_System::IsAABBVisible(xBox, false, true))
        return false;
    // The cache is a hint: any reader's value is acceptable.
    const_cast<std::atomic<uint32_t>&>(m_uVisibleUntil)
        .store(Tolva_BVH_NextRetestFrame(uFrame, Tolva_Photon_Local::PlaceKey(m_xPosition)), std::memory_order_relaxed);
    return true;
}

bool Tolva_Photon::GetLightIntensityAtPoint(const Tolva_Vector_3& xPoint, float& rfRed, float& rfGreen,
                                            float& rfBlue) const
{
    // On false the three outputs are left untouched, here and at the returns below.
    if (!HasFlag(kuActive) || HasFlag(kuGlobal))
        return false;
    float a;
    Tolva_Vector_3 xColour = m_xColour;
    if (!HasFlag(kuFrustum))
    {
        const Tolva_Vector_3 xOffset = xPoint - m_xPosition;
        const float d = xOffset.Magnitude();
        // The range test also guards the division by it in the next step.
        if (m_fRange <= 0.0f || d > m_fRange)
            return false;
        // Range 20, distance 5, scale 1 and exponent 2 give 0.75 squared, 0.5625. A scale above 1
        // keeps the light at full strength for longer, as the result is capped at 1.
        a = std::min(std::pow((1.0f - d / m_fRange) * m_fFalloffScale, m_fFalloffExponent), 1.0f);
        // At the light's centre there is no direction to normalise, so the cone is left out.
        if (HasFlag(kuAngularFalloff) && d >= 0.00001f)
            a *= ConeFactor(xOffset * (1.0f / d));
    }
    else
    {
        if (!PointInFrustum(xPoint, 0.001f))
            return false;
        const Tolva_Vector_3 xForward = GetForward();
        // Depth from the near plane, not from the light: 0 there and fDepth at the far plane.
        const float s = xForward.Dot(xPoint - (m_xPosition + xForward * m_fNearDistance));
        const float fDepth = m_fRange - m_fNearDistance;
        // A frustum with no depth lights nothing (the division would not be finite).
        if (!(fDepth > 0.0f))
            return false;
        a = std::clamp(std::pow((1.0f - s / fDepth) * m_fFalloffScale, m_fFalloffExponent), 0.0f, 1.0f);
        if (HasFlag(kuFrustumFalloff))
        {
            const Tolva_Vector_3 xOffset = xPoint - m_xPosition;
            const float d = xOffset.Magnitude();
            if (d >= 0.00001f)
                a *= ConeFactor(xOffset * (1.0f / d));
        }
        // Applied after the clamp, so a projector can go above 1.
        a *= m_fProjectorIntensity;
        Tolva_Vector_3 xProjected;
        GetProjectedTextureColourAtPoint(xPoint, xProjected);
        xColour = xColour.MultiplyComponents(xProjected);
    }
    rfRed = a * xColour.x;
    rfGreen = a * xColour.y;
    rfBlue = a * xColour.z;
    return true;
}

void Tolva_Photon::GetProjectedTextureColourAtPoint(const Tolva_Vector_3& xPoint, Tolva_Vector_3& rxColour) const
{
    // White is the answer when there is no texture or no table, so the caller's multiplication
    // leaves the light's colour as it was.
    rxColour = {1.0f, 1.0f, 1.0f};
    if (m_iProjectedTexture < 0)
        return;
    const Tolva_ProjectorTextureLUT_System::Table* pxTable =
        Tolva_ProjectorTextureLUT_System::Find(unsigned(m_iProjectedTexture));
    if (!pxTable)
        return;
    const Tolva_Vector_3 d = xPoint - m_xPosition;
    const float x = GetRight().Dot(d), y = GetUp().Dot(d), z = GetForward().Dot(d);
    float u, v;
    if (HasFlag(kuParallel))
    {
        u = 0.5f + 0.5f * x / (m_fOrthographicSize * m_fAspect);
        v = 0.5f + 0.5f * y / m_fOrthographicSize;
    }
    else
    {
        // Dividing by the tangent puts the frustum's sides at 0 and 1: a point at y = z * tan(half
        // angle) gets v = 1.
        const float sy = 1.0f / std::tan(m_fFieldOfView * 0.5f);
        const float sx = sy / m_fAspect;
        u = 0.5f + 0.5f * sx * x / z;
        v = 0.5f + 0.5f * sy * y / z;
    }
    // Not-a-number (a point in the light's own plane) lands in cell 0.
    const auto cell = [](float f) { return f > 0.0f ? int(std::min(f * 8.0f, 7.0f)) : 0; };
    // The table has 8 x 8 cells of three bytes, rows along v, with blue first. u = 0.5 and v =
    // 0.25 give column 4 of row 2, byte 60. A coordinate of 1 or more stays in the last cell.
    const unsigned char* pucTexel = &pxTable->m_aucTexels[(cell(v) * 8 + cell(u)) * 3];
    rxColour = {pucTexel[2] / 255.0f, pucTexel[1] / 255.0f, pucTexel[0] / 255.0f};
}

bool Tolva_Photon::PointInFrustum(const Tolva_Vector_3& xPoint, float fTolerance) const
{
    // The normals point outward, so a positive result is the distance beyond that side; the
    // tolerance widens the frustum by that much.
    for (int i = 0; i < 6; ++i)
        if (m_axFrustumNormals[i].Dot(xPoint) + m_afFrustumDistances[i] > fTolerance)
            return false;
    return true;
}

bool Tolva_Photon::IsPointInLightVolume(const Tolva_Vector_3& xPoint, float fRangeScale, float fRangeAdd) const
{
    const float r = m_fRange * fRangeScale + fRangeAdd;
    const Tolva_Vector_3 xOffset = xPoint - m_xPosition;
    const float d = xOffset.Magnitude();
    if (d > r)
        return false;
    if (!HasFlag(kuAngularFalloff))
        return true;
    const float o = m_fAngularOffset;
    // For a cone wider than a half space a flat cut behind the light stands in for the cone. With
    // r = 10 and o = 0.5, points up to just under 5.15 behind it pass.
    if (o > 0.0f)
        return -GetForward().Dot(xOffset) < r * o + 0.15f;
    if (d <= 0.0f)
        return true;
    // -o is the outer edge's cosine, loosened by 0.1: a half angle of 45 degrees accepts
    // directions out to about 53.
    return GetForward().Dot(xOffset * (1.0f / d)) > -0.1f - o;
}

bool Tolva_Photon::IsPointInCustomVolume(const Tolva_Vector_3& xPoint, float fMargin) const
{
    // A light without a custom volume answers false, not "everywhere".
    if (!HasFlag(kuCustomVolume))
        return false;
    // Turns the point into the box's own frame about its centre, where plain comparisons per axis
    // are enough.
    const Tolva_Vector_3 xLocal = m_xCustomVolumeOrientation.RotateByInverse(xPoint - m_xCustomVolume.GetCentre());
    const Tolva_Vector_3 h = m_xCustomVolume.GetHalfExtents();
    return std::fabs(xLocal.x) <= h.x + fMargin && std::fabs(xLocal.y) <= h.y + fMargin &&
           std::fabs(xLocal.z) <= h.z + fMargin;
}

void Tolva_Photon::GetCustomVolumeVertices(Tolva_Vector_3 axOut[8]) const
{
    const Tolva_Vector_3 c = m_xCustomVolume.GetCentre();
    const Tolva_Vector_3 h = m_xCustomVolume.GetHalfExtents();
    // Same order as the frustum corners, with 0 to 3 on the -z face.
    for (int i = 0; i < 8; ++i)
        axOut[i] = c + m_xCustomVolumeOrientation.Rotate(
                           Tolva_Vector_3(Tolva_Photon_Local::kafX[i & 3] * h.x, Tolva_Photon_Local::kafY[i & 3] * h.y, (i < 4 ? -1.0f : 1.0f) * h.z));
}

float Tolva_Photon::FrustumFade(const Tolva_Vector_3& xPoint) const
{
    const Tolva_Vector_3 d = xPoint - m_xPosition;
    const float x = GetRight().Dot(d), y = GetUp().Dot(d), z = GetForward().Dot(d);
    // 0 on the axis and 1 at the sides of the frustum, for points in front of the light.
    const float a = std::max(std::fabs(y) / z, std::fabs(x) / z / m_fAspect) / std::tan(m_fFieldOfView * 0.5f);
    // 0 at half the range and 1 at the full range, so on the axis the fade starts halfway: at
    // three quarters of the range the result is 0.5. It isn't clamped and falls below 0 outside.
    const float b = 2.0f * d.Magnitude() / m_fRange - 1.0f;
    return 1.0f - std::max(a, b);
}

float Tolva_Photon::CalculateDistanceFade() const
{
    if (!m_bFarFadeEnabled && !m_bNearFadeEnabled)
        return 1.0f;
    const float d = (m_xPosition - Tolva_Camera::GetCurrentCamera().m_xPosition).Magnitude();
    float f = 1.0f;
    if (m_bFarFadeEnabled && d > m_fFarFadeStart)
    {
        // A length of 0 is a hard cut, which also avoids dividing by it.
        if (m_fFarFadeLength <= 0.0f)
            return 0.0f;
        // With a start of 50 and a length of 20, a camera 60 away gives 0.5.
        f = 1.0f - (d - m_fFarFadeStart) / m_fFarFadeLength;
        if (f <= 0.0f)
            return 0.0f;
    }
    if (m_bNearFadeEnabled && d < m_fNearFadeDistance)
    {
        if (m_fNearFadeLength <= 0.0f)
            return 0.0f;
        // Fades as the camera comes closer: distance 10 and length 4 give 0.5 at 8 and nothing
        // from 6 inward. The two fades multiply.
        f *= 1.0f - (m_fNearFadeDistance - d) / m_fNearFadeLength;
        if (f <= 0.0f)
            return 0.0f;
    }
    return f;
}

void Tolva_Photon::UpdateUVs()
{
    if (m_iSecondTexture == -1)
        return;
    const float dt = Tolva_Timers::IsSystemPaused() ? 0.0f : Tolva_Timers::GetFrameTime() * Tolva_Timers::GetGameTimeScale();
    const float t = Tolva_Timers::GetLocalScaledTime();
    for (int i = 0; i < 2; ++i)
    {
        // Speed with amplitude swings the offset on a sine of the running time, speed alone
        // scrolls it step by step, and no speed puts it back to 0.
        const float fSpeed = m_afScrollSpeed[i];
        if (fSpeed > 0.0f && m_afScrollAmplitude[i] > 0.0f)
            m_afScrollOffset[i] = std::sin(t * fSpeed) * m_afScrollAmplitude[i];
        else if (fSpeed > 0.0f)
        {
            // The step is 0 while the system is paused. Going past 1 wraps round, so 0.98 plus
            // 0.05 becomes 0.03.
            m_afScrollOffset[i] += dt * fSpeed;
            if (m_afScrollOffset[i] > 1.0f)
                m_afScrollOffset[i] -= 1.0f;
        }
        else
            m_afScrollOffset[i] = 0.0f;
    }
}

bool Tolva_Photon::IsTooFaintToRender() const
{
    float s = m_xColour.x + m_xColour.y + m_xColour.z;
    // Projector intensity scales the light, so a bright colour can still be too faint: a sum of 3
    // times 0.003 is 0.009.
    if (HasFlag(kuFrustum))
        s *= m_fProjectorIntensity;
    return s < 0.01f;
}

float Tolva_Photon::GetArcCosLimitAngle(unsigned int uSegments) const
{
    // Recovers the outer half angle from the offset, which is minus its cosine; the clamp keeps
    // rounding from taking acos out of its domain.
    const float a = std::acos(std::clamp(-m_fAngularOffset, -1.0f, 1.0f));
    // A cone of flat sides dips inside the round one between its edges, so the angle is widened to
    // enclose it: 45 degrees with 8 segments becomes about 47.3. Close to a right angle the
    // tangent grows without bound, so the plain angle is returned there.
    if (a < 1.5607964f && uSegments)
        return std::atan2(std::tan(a), std::cos(3.14159265f / float(uSegments)));
    return a;
}

unsigned int Tolva_Photon::GetSphereLOD(unsigned int uLevels) const
{
    const Tolva_CameraData& rxCamera = Tolva_Camera::GetCurrentCamera();
    const float w = HasFlag(kuAngularFalloff) && m_fAngularOffset > 0.0f
                        ? std::sqrt(std::max(1.0f - m_fAngularOffset * m_fAngularOffset, 0.0f))
                        : 1.0f;
    // The floor avoids a division by zero when the camera sits at the light.
    const float fDistance = std::max((m_xPosition - rxCamera.m_xPosition).Magnitude(), 0.00001f);
    const float m = std::clamp(rxCamera.m_fOneOverTanHalfVerticalFOV * m_fRange * w / fDistance, 0.0f, 1.0f);
    // Level 0 is for the largest size on screen. With 4 levels a size of 0.5 gives level 1 and a
    // size near 0 gives 3; the 0.001 keeps the result below uLevels.
    const float fLevel = (float(uLevels) - 0.001f) * (1.0f - m);
    return fLevel > 0.0f ? unsigned(fLevel) : 0u;
}

void Tolva_Photon::GetScalers(Tolva_AVector4& rxCentre, Tolva_AVector4& rxExtents, Tolva_Vector_2& rxDepthRange) const
{
    if (HasFlag(kuCustomVolume))
    {
        const Tolva_Vector_3 h = m_xCustomVolume.GetHalfExtents();
        // The box is described from its centre, with equal extents at both ends and depth running
        // from -h.z to h.z.
        rxCentre = Tolva_AVector4(m_xCustomVolume.GetCentre(), m_fAspect);
        rxExtents = Tolva_AVector4(h.x, h.y, h.x, h.y);
        rxDepthRange = Tolva_Vector_2(-h.z, h.z);
        return;
    }
    // The same half sizes as in UpdateVertices and to be kept in step with it. The aspect isn't
    // multiplied in but travels as the fourth component of the centre.
    float a = m_fOrthographicSize, b = m_fOrthographicSize;
    if (!HasFlag(kuParallel))
    {
        const float t = std::tan(m_fFieldOfView * 0.5f);
        a = m_fNearDistance * t;
        b = m_fRange * t;
    }
    rxCentre = Tolva_AVector4(m_xPosition, m_fAspect);
    rxExtents = Tolva_AVector4(a, a, b, b);
    rxDepthRange = Tolva_Vector_2(m_fNearDistance, m_fRange);
}

/*
 * Prepares one light for shadow rendering: its distance to the frame's camera, its depth range,
 * its caster lists and the matrices its shadow maps are drawn with. The constructor picks the
 * light's frustum once, and the caster and matrix methods then branch on the photon's flags.
 * Lights without the frustum flag use a six-faced cube map, so each caster they take is stored
 * with a mask of the faces it touches. Bit u of that mask belongs to face u of the orientation
 * table, which ties the culling to the per-face view matrices.
 */
#include "Tolva/Independent/Rendering/Tolva_RenderPhotonData.h"

#include <algorithm>
#include <cmath>

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

namespace Tolva_RenderPhotonData_Local
{
namespace
{
// Rows of each cube face's orientation, used as a camera orientation.
const Tolva_Matrix_3x3 kaxFaceOrientations[6] = {
    Tolva_Matrix_3x3::FromRows({0, 0, 1}, {0, 1, 0}, {-1, 0, 0}),
    Tolva_Matrix_3x3::FromRows({0, 0, -1}, {0, 1, 0}, {1, 0, 0}),
    Tolva_Matrix_3x3::FromRows({1, 0, 0}, {0, 0, -1}, {0, 1, 0}),
    Tolva_Matrix_3x3::FromRows({1, 0, 0}, {0, 0, 1}, {0, -1, 0}),
    Tolva_Matrix_3x3(),
    Tolva_Matrix_3x3::FromRows({-1, 0, 0}, {0, 1, 0}, {0, 0, -1}),
};

// Borrows a temporary camera's view matrix code, so light views follow the same conventions as
// camera views.
void ViewMatrix(const Tolva_Matrix_3x3& xOrientation, const Tolva_Vector_3& xPosition, Tolva_AMatrix4x4& rxOut)
{
    Tolva_CameraData xCamera;
    xCamera.m_xOrientation = xOrientation;
    xCamera.m_xPosition = xPosition;
    xCamera.GetViewMatrix(rxOut);
}

// Packed casters keep the six face bits at the bottom of 32 bits, which leaves 26 for the index; a
// larger one would lose its top bits in the shift and name another caster.
bool PackedIndexFits(unsigned int uIndex)
{
    if (uIndex <= Tolva_RenderPhotonData::kuMaxCasterIndex)
        return true;
    Tolva_CommandConsole::Printf("Light lists: shadow caster index %u past 26 bits refused\n", uIndex);
    return false;
}
}  // namespace
}  // namespace Tolva_RenderPhotonData_Local

// Keeps a pointer to the photon, which must outlive this object. Position and orientation are read
// live through it, while the distance and the frustum stay as computed here.
Tolva_RenderPhotonData::Tolva_RenderPhotonData(const Tolva_Photon& rxPhoton, float fFade, float fShadowStrength)
    : m_pxPhoton(&rxPhoton), m_fShadowStrength(fShadowStrength), m_fFade(fFade)
{
    const Tolva_Vector_3 xOffset = rxPhoton.m_xPosition - Tolva_Render::GetFrameRenderData().m_xCamera.m_xPosition;
    m_fDistanceSqd = xOffset.MagnitudeSqd();
    if (rxPhoton.HasFlag(Tolva_Photon::kuFrustum))
    {
        // The field of view is in radians. A 90 degree view gives t = 1, and with aspect 2 the
        // horizontal value is 2. The near distance is held at 0.1 or more.
        const float t = std::tan(rxPhoton.m_fFieldOfView * 0.5f);
        m_xFrustum.SetForFOV(std::max(rxPhoton.m_fNearDistance, 0.1f), rxPhoton.m_fRange, t * rxPhoton.m_fAspect, t);
    }
    else
        m_xFrustum.SetForDistance(0.0015f * rxPhoton.m_fRange, rxPhoton.m_fRange, 1.0f, 1.0f, 1.0f);
}

const Tolva_Vector_3& Tolva_RenderPhotonData::GetLightPosition() const
{
    return m_pxPhoton->m_xPosition;
}

const Tolva_Matrix_3x3& Tolva_RenderPhotonData::GetOrientation() const
{
    return m_pxPhoton->m_xOrientation;
}

// Negated forward axis, so the result points back towards the light's source.
Tolva_Vector_3 Tolva_RenderPhotonData::GetLightDirection() const
{
    return -m_pxPhoton->GetForward();
}

bool Tolva_RenderPhotonData::HasCubeMapShadowMap() const
{
    return !m_pxPhoton->HasFlag(Tolva_Photon::kuFrustum);
}

// Null animations and those beyond the list's capacity are dropped silently, before the frame
// stamp, so only accepted casters are marked as rendered this frame.
void Tolva_RenderPhotonData::AddShadowCaster(Tolva_Animation* pxAnimation)
{
    if (!pxAnimation || m_uObjectCasterCount >= kuMaxObjectCasters)
        return;
    pxAnimation->m_uLastRenderedFrame.store(Tolva_Timers::GetFrameNumber(), std::memory_order_relaxed);
    m_axObjectCasters[m_uObjectCasterCount++] = {pxAnimation,
                                                 HasCubeMapShadowMap()
                                                     ? CalculateCubemapFrustaFlags(pxAnimation->m_xCoarseBoundingBox)
                                                     : 0u};
}

void Tolva_RenderPhotonData::RemoveShadowCaster(Tolva_Animation* pxAnimation)
{
    for (uint32_t u = 0; u < m_uObjectCasterCount; ++u)
        if (m_axObjectCasters[u].pxAnimation == pxAnimation)
        {
            // The last entry fills the gap, so removal does not keep the list's order. Only the
            // first match goes; an animation added twice stays in once.
            m_axObjectCasters[u] = m_axObjectCasters[--m_uObjectCasterCount];
            return;
        }
}

void Tolva_RenderPhotonData::AddEnvironmentShadowCaster(unsigned int uIndex, const Tolva_Bounding_Box& xBox)
{
    if (m_uEnvCasterCount >= kuMaxEnvironmentCasters || !Tolva_RenderPhotonData_Local::PackedIndexFits(uIndex))
        return;
    // Index 5 with face mask 0x11 packs to 5 * 64 + 17 = 337.
    m_auEnvCasters[m_uEnvCasterCount++] = (HasCubeMapShadowMap() ? CalculateCubemapFrustaFlags(xBox) : 0u) | uIndex << 6;
}

void Tolva_RenderPhotonData::AddInstanceShadowCaster(unsigned int uIndex, const Tolva_Bounding_Box& xBox)
{
    // The cast-shadow test comes before the index check, so instances that cast nothing are not
    // reported on the console.
    if (m_uInstanceCasterCount >= kuMaxInstanceCasters || !Tolva_Instance_System::ShouldInstanceCastShadow(uIndex) ||
        !Tolva_RenderPhotonData_Local::PackedIndexFits(uIndex))
        return;
    m_auInstanceCasters[m_uInstanceCasterCount++] =
        (HasCubeMapShadowMap() ? CalculateCubemapFrustaFlags(xBox) : 0u) | uIndex << 6;
}

// A face sees the points whose offset along its axis is at least as large as their other two
// offsets. For light at the origin and a box centred at (5, 5, 0) with half extents 1, gx = gy = 4
// and gz = -1; the reach of 6 along +X and +Y passes 4, giving 0x01 | 0x08 = 0x09.
uint32_t Tolva_RenderPhotonData::CalculateCubemapFrustaFlags(const Tolva_Bounding_Box& xBox) const
{
    const Tolva_Vector_3& p = GetLightPosition();
    const Tolva_Vector_3 c = xBox.GetCentre();
    const Tolva_Vector_3 h = xBox.GetHalfExtents();
    // Gap between light and box along each axis, negative when the light lies within the box's
    // extent there. With all three negative the limits below become 0 and all six faces are set.
    const float gx = std::fabs(c.x - p.x) - h.x;
    const float gy = std::fabs(c.y - p.y) - h.y;
    const float gz = std::fabs(c.z - p.z) - h.z;
    const float fX = std::max({0.0f, gy, gz});
    const float fY = std::max({0.0f, gx, gz});
    const float fZ = std::max({0.0f, gx, gy});
    uint32_t uMask = 0;
    uMask |= xBox.maxX - p.x >= fX ? 0x01u : 0u;
    uMask |= p.x - xBox.minX >= fX ? 0x02u : 0u;
    // The Y pair runs -Y then +Y, unlike X and Z, to match faces 2 and 3 of the orientation table.
    uMask |= p.y - xBox.minY >= fY ? 0x04u : 0u;
    uMask |= xBox.maxY - p.y >= fY ? 0x08u : 0u;
    uMask |= xBox.maxZ - p.z >= fZ ? 0x10u : 0u;
    uMask |= p.z - xBox.minZ >= fZ ? 0x20u : 0u;
    return uMask;
}

void Tolva_RenderPhotonData::GetViewMatrixForFace(unsigned int uFace, Tolva_AMatrix4x4& rxOut) const
{
    // Face numbers wrap, so 7 gives face 1.
    Tolva_RenderPhotonData_Local::ViewMatrix(Tolva_RenderPhotonData_Local::kaxFaceOrientations[uFace % 6],
                                             GetLightPosition(), rxOut);
}

// A square 90 degree projection shared by all six faces, with Y flipped. Depth runs from 0 at the
// near plane to 1 at the far one: with n = 1 and F = 11, fDepth is 1.1, and z = 11 gives (12.1 -
// 1.1) / 11 = 1. An empty range uses 1 to avoid dividing by zero.
void Tolva_RenderPhotonData::GetProjMatrixForFace(Tolva_AMatrix4x4& rxOut) const
{
    const float n = m_xFrustum.m_fNear, F = m_xFrustum.m_fFar;
    const float fDepth = F - n > 0.0f ? F / (F - n) : 1.0f;
    rxOut = Tolva_AMatrix4x4(Tolva_AVector4(1.0f, 0.0f, 0.0f, 0.0f), Tolva_AVector4(0.0f, -1.0f, 0.0f, 0.0f),
                             Tolva_AVector4(0.0f, 0.0f, fDepth, 1.0f), Tolva_AVector4(0.0f, 0.0f, -n * fDepth, 0.0f));
}

// Cube map lights have no single view, so they answer with the current camera's. GetProjMatrix
// must branch on the same test, or GetViewProjMatrix would mix a camera matrix with a light
// matrix.
void Tolva_RenderPhotonData::GetViewMatrix(Tolva_AMatrix4x4& rxOut) const
{
    if (HasCubeMapShadowMap())
        Tolva_Camera::GetViewMatrix(rxOut);
    else
        Tolva_RenderPhotonData_Local::ViewMatrix(GetOrientation(), GetLightPosition(), rxOut);
}

void Tolva_RenderPhotonData::GetProjMatrix(Tolva_AMatrix4x4& rxOut) const
{
    if (HasCubeMapShadowMap())
    {
        Tolva_Camera::GetProjectionMatrix(rxOut);
        return;
    }
    // Reached only by photons that also carry the frustum flag, as the others have returned above.
    if (m_pxPhoton->HasFlag(Tolva_Photon::kuParallel))
    {
        const float fSize = m_pxPhoton->m_fOrthographicSize;
        const float n = m_xFrustum.m_fNear, F = m_xFrustum.m_fFar;
        // Depth is linear here since w stays 1: with n = 1 and F = 11, z = 6 gives 0.1 * 6 - 0.1 =
        // 0.5.
        const float fDepth = F - n > 0.0f ? 1.0f / (F - n) : 1.0f;
        rxOut = Tolva_AMatrix4x4(Tolva_AVector4(1.0f / (fSize * m_pxPhoton->m_fAspect), 0.0f, 0.0f, 0.0f),
                                 Tolva_AVector4(0.0f, -1.0f / fSize, 0.0f, 0.0f),
                                 Tolva_AVector4(0.0f, 0.0f, fDepth, 0.0f), Tolva_AVector4(0.0f, 0.0f, -n * fDepth, 1.0f));
        return;
    }
    m_xFrustum.GetProjectionMatrix(rxOut);
}

void Tolva_RenderPhotonData::GetViewProjMatrix(Tolva_AMatrix4x4& rxOut) const
{
    Tolva_AMatrix4x4 xView, xProjection;
    GetViewMatrix(xView);
    GetProjMatrix(xProjection);
    // View comes first because points are row vectors, with the translation in the last row.
    rxOut = xView * xProjection;
}

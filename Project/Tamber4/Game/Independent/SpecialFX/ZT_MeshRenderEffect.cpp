#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_MeshRenderEffect.h"

#include <cmath>

#include "Project/Tamber4/Game/Apple/SpecialFX/ZT_Platform_MeshRenderEffect.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"

namespace ZT_MeshRenderEffect_Local
{
namespace
{
// Debug-tunable scale factors of the x-ray's spheres.
constexpr float kfMuscleSphereScaleFactor = 0.25f;
float g_fSharedMuscleSphereScale = kfMuscleSphereScaleFactor;
constexpr float kfDefaultSphereScaleFactor = 1.0f;
constexpr float kfInnerCapsuleFactor = 1.0f;

// The rig in force: three lights around the victim, white, specular 120.
constexpr ZT_MeshRenderEffect_XRay::Light kaxDefaultLights[ZT_MeshRenderEffect_XRay::kuLights] = {
    {0.0f, 0.0f, {1.0f, 1.0f, 1.0f}, 120.0f},
    {120.0f, 0.0f, {1.0f, 1.0f, 1.0f}, 120.0f},
    {-120.0f, 0.0f, {1.0f, 1.0f, 1.0f}, 120.0f},
};
ZT_MeshRenderEffect_XRay::Light g_axCurrentLights[ZT_MeshRenderEffect_XRay::kuLights] = {
    kaxDefaultLights[0], kaxDefaultLights[1], kaxDefaultLights[2]};
} // namespace
} // namespace ZT_MeshRenderEffect_Local

// ---- ZT_MeshRenderEffect ---------------------------------------------------

void ZT_MeshRenderEffect::Initialise()
{
    ZT_MeshRenderEffect_XRay::Initialise();
    ZT_Platform_MeshRenderEffect_Silhouette::Initialise();
}

void ZT_MeshRenderEffect::Shutdown()
{
    ZT_MeshRenderEffect_XRay::Shutdown();
    ZT_Platform_MeshRenderEffect_Silhouette::Shutdown();
}

ZT_MeshRenderEffect* ZT_MeshRenderEffect::Create(unsigned int uType)
{
    switch (uType)
    {
    case ZT_MESHRENDEREFFECT_TYPE_SILHOUETTE:
        return new ZT_Platform_MeshRenderEffect_Silhouette;
    case ZT_MESHRENDEREFFECT_TYPE_XRAY:
        return new ZT_Platform_MeshRenderEffect_XRay;
    default:
        return nullptr;
    }
}

void ZT_MeshRenderEffect::Release(ZT_MeshRenderEffect* pxEffect) { delete pxEffect; }

// ---- ZT_MeshRenderEffect_XRay ----------------------------------------------

ZT_MeshRenderEffect_XRay::ZT_MeshRenderEffect_XRay() { m_xAttachedAnimations.Reserve(1); }

void ZT_MeshRenderEffect_XRay::Initialise() { ZT_Platform_MeshRenderEffect_XRay::Initialise(); }

void ZT_MeshRenderEffect_XRay::Shutdown() { ZT_Platform_MeshRenderEffect_XRay::Shutdown(); }

void ZT_MeshRenderEffect_XRay::UpdateValues()
{
    // The level's rigs come from the x-ray lighting blueprints, which are
    // not read yet: the default rig stays in force.
}

ZT_MeshRenderEffect_XRay::Light const& ZT_MeshRenderEffect_XRay::GetCurrentLight(unsigned int uLight)
{
    using namespace ZT_MeshRenderEffect_Local;
    return g_axCurrentLights[uLight < kuLights ? uLight : 0];
}

void ZT_MeshRenderEffect_XRay::Test_Reset()
{
    using namespace ZT_MeshRenderEffect_Local;
    for (unsigned int u = 0; u < kuLights; ++u)
        g_axCurrentLights[u] = kaxDefaultLights[u];
    g_fSharedMuscleSphereScale = kfMuscleSphereScaleFactor;
}

void ZT_MeshRenderEffect_XRay::SetBulletPosition(Tolva_Vector_3 const& rxPosition,
                                                 Tolva_Matrix_3x3 const& rxOrientation)
{
    m_xCapsuleStart = rxPosition;
    m_xBulletOrientation = rxOrientation;
    SetInnerPosition(rxPosition, rxOrientation);
}

void ZT_MeshRenderEffect_XRay::SetInnerPosition(Tolva_Vector_3 const& rxPosition,
                                                Tolva_Matrix_3x3 const& rxOrientation)
{
    m_xInnerPosition = rxPosition;
    m_xInnerOrientation = rxOrientation;
}

float ZT_MeshRenderEffect_XRay::GetSphereScaleFactor() const
{
    return m_fSphereScale * ZT_MeshRenderEffect_Local::kfDefaultSphereScaleFactor * m_fOverallScale;
}

float ZT_MeshRenderEffect_XRay::GetMuscleSphereScaleFactor() const
{
    using namespace ZT_MeshRenderEffect_Local;
    return g_fSharedMuscleSphereScale * kfDefaultSphereScaleFactor * m_fOverallScale;
}

float ZT_MeshRenderEffect_XRay::GetSharedMuscleSphereScale() { return ZT_MeshRenderEffect_Local::g_fSharedMuscleSphereScale; }

void ZT_MeshRenderEffect_XRay::SetSharedMuscleSphereScale(float fScale)
{
    ZT_MeshRenderEffect_Local::g_fSharedMuscleSphereScale = fScale;
}

float ZT_MeshRenderEffect_XRay::GetMuscle2SphereScaleFactor() const
{
    return m_fMuscle2SphereScale * ZT_MeshRenderEffect_Local::kfDefaultSphereScaleFactor * m_fOverallScale;
}

float ZT_MeshRenderEffect_XRay::GetMuscle3SphereScaleFactor() const
{
    return m_fMuscle3SphereScale * ZT_MeshRenderEffect_Local::kfDefaultSphereScaleFactor * m_fOverallScale;
}

float ZT_MeshRenderEffect_XRay::GetInnerSphereScaleFactor() const
{
    return m_fInnerSphereScale * ZT_MeshRenderEffect_Local::kfInnerCapsuleFactor;
}

bool ZT_MeshRenderEffect_XRay::CalculateShadowMatrix(Tolva_Vector_3 const& rxLightDirection, unsigned int uMapSize,
                                                     Tolva_AMatrix4x4& rxOut) const
{
    if (uMapSize == 0)
        return false;
    Tolva_Matrix_3x3 xLight;
    Tolva_Maths::OrientationFromDirection(xLight, -rxLightDirection);
    Tolva_Vector_3 const a0 = xLight.GetColumn(0);
    Tolva_Vector_3 const a1 = xLight.GetColumn(1);
    Tolva_Vector_3 const a2 = xLight.GetColumn(2);
    Tolva_Vector_3 const xCentre = (m_xCapsuleStart + m_xCapsuleEnd) * 0.5f;
    Tolva_Vector_3 const xLength = m_xCapsuleEnd - m_xCapsuleStart;
    float const r = GetMuscleSphereScaleFactor();

    // Each extent is measured along the axis it is applied to, so the whole
    // grown capsule lands inside the map and the depth range.
    float const fWidthX = std::fabs(a0.Dot(xLength)) + 2.0f * r;
    float const fWidthY = std::fabs(a1.Dot(xLength)) + 2.0f * r;
    if (fWidthX == 0.0f || fWidthY == 0.0f)
        return false;
    float const fDepthEnd = a2.Dot(m_xCapsuleEnd) - a2.Dot(xCentre);
    float const fDepthStart = a2.Dot(m_xCapsuleStart) - a2.Dot(xCentre);
    float const fNear = std::fmin(fDepthStart, fDepthEnd) - r;
    float const fFar = std::fmax(fDepthStart, fDepthEnd) + r;
    float const fDepthScale = 1.0f / (fFar - fNear);

    Tolva_Vector_3 const xColumnX = a0 * (2.0f / fWidthX);
    Tolva_Vector_3 const xColumnY = a1 * (-2.0f / fWidthY);
    Tolva_Vector_3 const xColumnZ = a2 * fDepthScale;
    Tolva_AMatrix4x4 xMatrix;
    xMatrix.row[0] = Tolva_AVector4(xColumnX.x, xColumnY.x, xColumnZ.x, 0.0f);
    xMatrix.row[1] = Tolva_AVector4(xColumnX.y, xColumnY.y, xColumnZ.y, 0.0f);
    xMatrix.row[2] = Tolva_AVector4(xColumnX.z, xColumnY.z, xColumnZ.z, 0.0f);
    xMatrix.row[3] = Tolva_AVector4(-xColumnX.Dot(xCentre), -xColumnY.Dot(xCentre),
                                    -xColumnZ.Dot(xCentre) - fNear * fDepthScale, 1.0f);

    // Snap to whole texels: the world origin's projection moves to a texel
    // centre, so the map does not shimmer as the capsule moves.
    float const fHalf = static_cast<float>(uMapSize) * 0.5f;
    for (int iAxis = 0; iAxis < 2; ++iAxis)
    {
        float const fTexels = xMatrix.row[3][iAxis] * fHalf;
        xMatrix.row[3][iAxis] += (std::floor(fTexels) - fTexels + 0.5f) / fHalf;
    }
    rxOut = xMatrix;
    return true;
}

/*
 * Draws point and cone lights as volume meshes for the deferred shading pass, through one shared
 * renderer instance. Constructing it looks up the pipelines and builds the meshes. The hooks at
 * the end then drive a pass: begin fetches the child command buffer that each later light is
 * recorded into. For a light, the renderer obtains a shadow map if the light casts shadows, picks
 * mesh, draw kind and permutation, fills one constant block, and records one draw, or two when the
 * stencil buffer is in use.
 */
#include "Tolva/Apple/Rendering/Tolva_RUVO_OmniLights.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_DynamicConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Shadows.h"
#include "Tolva/Independent/Rendering/Tolva_DeferredShading.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Rendering/Tolva_RenderPhotonData.h"

namespace Tolva_RUVO_OmniLights_Local
{
namespace
{
// Null before Create and after Destroy, so callers of Get have to test the pointer, as the photon
// hooks do.
std::unique_ptr<Tolva_RUVO_RenderPhoton> g_pxInstance;

// First of three consecutive slots: the light's cube texture goes to 4, its second cube texture to
// 5, and the shadow map or a blank texture to 6.
constexpr uint32_t kuTextureSlot = 4;
constexpr RUVO::Sampler::Setting kxCubeSampler{6, 0};
constexpr RUVO::Sampler::Setting kxShadowSampler{15, 0};
constexpr RUVO::Sampler::Setting kxBlankSampler{2, 0};

// Indexed by Geometry, with one extra entry at the end for a custom volume that also has a cone.
// These strings and the draw kind names are hashed into pipeline roles, so a changed spelling or
// order requests different pipelines.
char const* const kaszGeometryNames[Tolva_RUVO_RenderPhoton::kGeometryCount + 1] = {"Sphere", "Segment", "Cube",
                                                                                      "ConeCube"};
char const* const kaszDrawKindNames[Tolva_RUVO_RenderPhoton::kDrawKindCount] = {
    "Outside", "Inside", "OutsideStencil", "InsideStencil", "StencilMark"};

// Writes four consecutive floats, w included, so the target needs room for all four.
void Row(float* pfOut, Tolva_Vector_3 const& v, float w)
{
    pfOut[0] = v.x;
    pfOut[1] = v.y;
    pfOut[2] = v.z;
    pfOut[3] = w;
}

mtl::Buffer* MakeBuffer(mtl::ResourceType eType, void const* pData, size_t uBytes)
{
    // Without a device or without data there is no buffer. MakeMesh turns that null into an index
    // count of zero.
    if (!Tolva_RUVO::GetDevice() || !uBytes)
        return nullptr;
    return new mtl::Buffer(*Tolva_RUVO::GetDevice(), eType, mtl::kSubResourceRenderer, static_cast<uint32_t>(uBytes),
                           pData);
}

template <class V>
void MakeMesh(Tolva_RUVO_RenderPhoton::MeshRenderData& rxMesh, std::vector<V> const& axVertices,
              std::vector<uint16_t> const& auIndices)
{
    rxMesh.m_pxVertices = MakeBuffer(mtl::ResourceType::VertexBuffer, axVertices.data(), axVertices.size() * sizeof(V));
    // Indices are 16 bits wide, hence two bytes each, which limits a mesh to 65536 distinct
    // vertices.
    rxMesh.m_pxIndices = MakeBuffer(mtl::ResourceType::IndexBuffer, auIndices.data(), auIndices.size() * 2);
    // A count of zero marks the mesh as unusable. Render tests only this count before it
    // dereferences both buffers, so it must stay zero unless both exist.
    rxMesh.m_uIndexCount = rxMesh.m_pxVertices && rxMesh.m_pxIndices ? static_cast<uint32_t>(auIndices.size()) : 0;
}

// A texture at its slot; a missing one (no blank textures made yet) leaves the slot empty.
void BindTexture(mtl::ChildCommandBuffer& rxChild, uint32_t uSlot, Tolva_RUVO_Resource_Texture const* pxTexture,
                 RUVO::Sampler::Setting xSampler)
{
    rxChild.SetTextureBindPoint(kuTextureSlot + uSlot);
    if (pxTexture)
        rxChild.CmdBindTexture(*pxTexture, xSampler);
}

void DropMesh(Tolva_RUVO_RenderPhoton::MeshRenderData& rxMesh)
{
    // The GPU may still read them for up to three frames.
    for (mtl::Buffer* const pxBuffer : {rxMesh.m_pxVertices, rxMesh.m_pxIndices})
        if (pxBuffer)
            mtl::DeferredDeleteResource::DeleteResource(pxBuffer);
    // Clearing the pointers and the count makes a second drop do nothing and keeps released
    // buffers from being bound again.
    rxMesh = {};
}
}  // namespace
}  // namespace Tolva_RUVO_OmniLights_Local

// ---------------------------------------------------------------------------
// Choices and constants.

Tolva_RUVO_RenderPhoton::Geometry Tolva_RUVO_RenderPhoton::ChooseGeometry(Tolva_Photon const& rxLight,
                                                                          unsigned& ruLevel)
{
    // A custom volume wins over the cone flag: a cone light with a custom volume is drawn as a
    // cube, and Render selects the cone variant separately through bConeCube. There is a single
    // cube mesh, so the level is 0.
    if (rxLight.HasFlag(Tolva_Photon::kuCustomVolume))
    {
        ruLevel = 0;
        return kCube;
    }
    // Sphere LODs 0, 1 and 2 become levels 1, 2 and 3, and larger ones stay at 3. Render indexes
    // the mesh arrays with this level directly, so 3 has to remain below kuLevels.
    unsigned const uLevel = rxLight.GetSphereLOD(1) + 1;
    ruLevel = uLevel <= 2 ? uLevel : 3;
    return rxLight.HasFlag(Tolva_Photon::kuAngularFalloff) ? kSegment : kSphere;
}

// Flat facets cut inside the true sphere: the middle of an edge lies at only cos(pi/n) of the
// radius. Dividing by the squared cosine enlarges the mesh to make up for faceting in two
// directions. With 8 segments the cosine is 0.924, its square 0.854, and the scale about 1.17.
float Tolva_RUVO_RenderPhoton::GetRangeScale(unsigned uLevel)
{
    float const c = std::cos(3.14159265f / float(m_auNUM_RADIAL_SEGMENTS[std::min(uLevel, kuLevels - 1)]));
    return 1.0f / (c * c);
}

// Builds a bit set: 1 for shadows, 2 for a cube texture, 4 for a second one, 8 for a cone inside a
// custom volume. The second texture counts only when the first is present, so 4 never appears
// without 2. A shadowed light with both textures gives 1 + 2 + 4 = 7, or 15 if it is also a cone
// in a custom volume.
uint32_t Tolva_RUVO_RenderPhoton::GetPermutation(Tolva_Photon const& rxLight, bool bShadowed)
{
    uint32_t uPermutation = bShadowed ? 1u : 0u;
    if (rxLight.m_iCubeTexture >= 0)
    {
        uPermutation += 2;
        if (rxLight.m_iSecondCubeTexture >= 0)
            uPermutation += 4;
    }
    if (rxLight.HasFlag(Tolva_Photon::kuCustomVolume) && rxLight.HasFlag(Tolva_Photon::kuAngularFalloff))
        uPermutation += 8;
    return uPermutation;
}

// Distance from the camera to a corner of its near plane. The corner vector is built at depth 1
// and then scaled by the near distance: with half-angle tangents of 0.5 and 1.0 its length is
// sqrt(1 + 0.25 + 1) = 1.5, so a near distance of 0.1 gives 0.15.
float Tolva_RUVO_RenderPhoton::GetNearPlaneRadius(Tolva_CameraData const& rxCamera)
{
    Tolva_Vector_3 const xCorner = rxCamera.m_xOrientation.GetColumn(2) +
                                   rxCamera.m_xOrientation.GetColumn(1) * rxCamera.m_fTanHalfVerticalFOV +
                                   rxCamera.m_xOrientation.GetColumn(0) * rxCamera.m_fTanHalfHorizontalFOV;
    return rxCamera.m_fNearClipDistance * xCorner.Magnitude();
}

bool Tolva_RUVO_RenderPhoton::IsCameraInside(Tolva_Photon const& rxLight, unsigned uLevel,
                                             Tolva_CameraData const& rxCamera)
{
    // The test takes the near plane's corner distance as well as the camera position, because the
    // near plane can already cut the volume's surface while the camera point itself is still
    // outside.
    float const f = GetNearPlaneRadius(rxCamera);
    if (rxLight.HasFlag(Tolva_Photon::kuCustomVolume))
        return rxLight.IsPointInCustomVolume(rxCamera.m_xPosition, f);
    return rxLight.IsPointInLightVolume(rxCamera.m_xPosition, GetRangeScale(uLevel), f);
}

void Tolva_RUVO_RenderPhoton::UpdatePerPhotonParams(Tolva_RenderPhotonData const& rxRecord,
                                                    Tolva_Photon const& rxLight, unsigned uLevel, bool,
                                                    float fShadowStrength, Tolva_RUVO_PointParams& rxOut)
{
    using namespace Tolva_RUVO_OmniLights_Local;
    // Levels past the table use the last one rather than read past it.
    uLevel = std::min(uLevel, kuLevels - 1);
    Tolva_Vector_3 const xForward = rxLight.GetForward();
    Row(&rxOut.m_afRotation[0], rxLight.GetRight(), 0.0f);
    Row(&rxOut.m_afRotation[4], rxLight.GetUp(), 0.0f);
    Row(&rxOut.m_afRotation[8], xForward, 0.0f);
    Row(&rxOut.m_afRotation[12], Tolva_Vector_3(0.0f, 0.0f, 0.0f), 1.0f);
    // The first three rows are the box axes, rotated and scaled by the half extents, and the last
    // is the centre, so a corner such as (1, 1, 1) maps straight to a world-space corner. Other
    // lights leave this matrix as the caller initialised it.
    if (rxLight.HasFlag(Tolva_Photon::kuCustomVolume))
    {
        Tolva_Vector_3 const h = rxLight.m_xCustomVolume.GetHalfExtents();
        Tolva_Quat const& q = rxLight.m_xCustomVolumeOrientation;
        Row(&rxOut.m_afCustomVolume[0], q.Rotate(Tolva_Vector_3(h.x, 0.0f, 0.0f)), 0.0f);
        Row(&rxOut.m_afCustomVolume[4], q.Rotate(Tolva_Vector_3(0.0f, h.y, 0.0f)), 0.0f);
        Row(&rxOut.m_afCustomVolume[8], q.Rotate(Tolva_Vector_3(0.0f, 0.0f, h.z)), 0.0f);
        Row(&rxOut.m_afCustomVolume[12], rxLight.m_xCustomVolume.GetCentre(), 1.0f);
    }
    Row(rxOut.m_afPosition, rxLight.m_xPosition, 0.0f);
    rxOut.m_fRange = rxLight.m_fRange;
    Row(rxOut.m_afNegForward, xForward * -1.0f, 0.0f);
    rxOut.m_fOneOverRange = 1.0f / rxLight.m_fRange;
    // The factor of 2 means a fade of 0.5 passes the colour through unchanged, while a full fade
    // of 1 doubles it.
    Row(rxOut.m_afColour, rxLight.m_xColour * (2.0f * rxRecord.m_fFade), 0.0f);
    rxOut.m_uConeFalloff = rxLight.HasFlag(Tolva_Photon::kuAngularFalloff) ? 1u : 0u;
    rxOut.m_afFalloff[0] = rxLight.m_fFalloffScale;
    rxOut.m_afFalloff[1] = rxLight.m_fFalloffExponent;
    rxOut.m_afFalloff[2] = rxLight.m_fAngularOffset;
    rxOut.m_afFalloff[3] = rxLight.m_fAngularScale;
    rxOut.m_fArcCosLimit = rxLight.GetArcCosLimitAngle(m_auNUM_RADIAL_SEGMENTS[uLevel]);
    // The small addend keeps the division finite when the parameter is 0; the scale is then about
    // 100000.
    rxOut.m_fOmniTextureScale = 1.0f / (rxLight.m_fOmniTextureParameter + 0.00001f);
    rxOut.m_auCubeTextures[0] = rxLight.m_iCubeTexture >= 0 ? 1u : 0u;
    rxOut.m_auCubeTextures[1] = rxLight.m_iSecondCubeTexture >= 0 ? 1u : 0u;
    bool const bShadowed = fShadowStrength > 0.0f;
    if (bShadowed)
    {
        Tolva_AMatrix4x4 xProjection;
        rxRecord.GetProjMatrixForFace(xProjection);
        rxOut.m_afShadowProjection[0] = xProjection(2, 2);
        rxOut.m_afShadowProjection[1] = xProjection(3, 2);
    }
    // Kept apart from m_fRange, which stays the light's true range. IsCameraInside uses the same
    // scale, so both have to change together.
    rxOut.m_fScaledRange = rxLight.m_fRange * GetRangeScale(uLevel);
    rxOut.m_fShadowStrength = bShadowed ? std::clamp(fShadowStrength, 0.0f, 1.0f) : 0.0f;
    rxOut.m_fLightFactor = rxLight.HasFlag(Tolva_Photon::kuLightFactorOff) ? 0.0f : 1.0f;
}

uint32_t Tolva_RUVO_RenderPhoton::GetPipelineRole(Geometry eGeometry, bool bConeCube, DrawKind eKind)
{
    using namespace Tolva_RUVO_OmniLights_Local;
    // A cone in a custom volume has its own lighting roles but shares the plain cube's stencil
    // mark role, as marking depends only on the shape. So it yields OmniLight_ConeCube_Inside for
    // lighting, yet OmniLight_Cube_StencilMark for marking.
    uint32_t const uGeometry = eGeometry == kCube && bConeCube && eKind != kStencilMark ? 3u : std::min<uint32_t>(eGeometry, 2);
    char acName[64];
    std::snprintf(acName, sizeof acName, "OmniLight_%s_%s", kaszGeometryNames[uGeometry],
                  kaszDrawKindNames[std::min<uint32_t>(eKind, kStencilMark)]);
    return Tolva_GetHashID(acName);
}

// ---------------------------------------------------------------------------
// The renderer.

Tolva_RUVO_RenderPhoton::Tolva_RUVO_RenderPhoton()
{
    // Create has to run once the graphics device exists. Without one no mesh gets buffers, and
    // Render then skips every light.
    InitialiseShaders();
    InitialiseBuffers();
}

Tolva_RUVO_RenderPhoton::~Tolva_RUVO_RenderPhoton()
{
    using namespace Tolva_RUVO_OmniLights_Local;
    for (uint32_t u = 0; u < kuLevels; ++u)
    {
        DropMesh(m_axSpheres[u]);
        DropMesh(m_axSegments[u]);
    }
    DropMesh(m_xCube);
}

// The new renderer is fully constructed before the assignment releases a previous one, so a
// repeated Create briefly holds both sets of meshes.
void Tolva_RUVO_RenderPhoton::Create() { Tolva_RUVO_OmniLights_Local::g_pxInstance = std::make_unique<Tolva_RUVO_RenderPhoton>(); }
void Tolva_RUVO_RenderPhoton::Destroy() { Tolva_RUVO_OmniLights_Local::g_pxInstance.reset(); }
Tolva_RUVO_RenderPhoton* Tolva_RUVO_RenderPhoton::Get() { return Tolva_RUVO_OmniLights_Local::g_pxInstance.get(); }

void Tolva_RUVO_RenderPhoton::InitialiseShaders()
{
    // Runs one past the last geometry: the extra row holds the cone variant of the cube, which
    // FindPipeline selects with the same index.
    for (uint32_t g = 0; g <= kGeometryCount; ++g)
        for (uint32_t k = 0; k < kDrawKindCount; ++k)
        {
            Geometry const eGeometry = g < kGeometryCount ? Geometry(g) : kCube;
            uint32_t const uRole = GetPipelineRole(eGeometry, g == kGeometryCount, DrawKind(k));
            if (k == kStencilMark)
            {
                // Marking ignores textures and shadows, so one pipeline in slot 0 serves all
                // permutations.
                m_apxPipelines[g][k][0] = Tolva_RUVO::GetPipeline(uRole, 0);
                continue;
            }
            // Lists the combinations GetPermutation can produce; 4 and 5 are left out because a
            // second cube texture needs a first. The cone cube row adds 8 and so fills 8, 9, 10,
            // 11, 14 and 15. A new permutation bit has to be added both here and there.
            for (uint32_t p : {0u, 1u, 2u, 3u, 6u, 7u})
            {
                uint32_t const uPermutation = p + (g == kGeometryCount ? 8u : 0u);
                m_apxPipelines[g][k][uPermutation] = Tolva_RUVO::GetPipeline(uRole, uPermutation);
            }
        }
}

void Tolva_RUVO_RenderPhoton::InitialiseBuffers()
{
    using namespace Tolva_RUVO_OmniLights_Local;
    for (uint32_t u = 0; u < kuLevels; ++u)
    {
        m_afRangeScales[u] = GetRangeScale(u);
        unsigned const uSlices = m_auNUM_RADIAL_SEGMENTS[u], uRings = m_auNUM_VERTICAL_SEGMENTS[u];
        unsigned uVertices = 0, uIndices = 0;
        // Reports the counts first so that the arrays can be sized before the mesh is generated
        // into them.
        Tolva_DeferredShading::CalculateIndexedSphereData(uSlices, uRings, uVertices, uIndices);
        std::vector<Tolva_Vector_2> axSphere(uVertices);
        std::vector<uint16_t> auSphereIndices(uIndices);
        if (Tolva_DeferredShading::CreateIndexedSphere(axSphere.data(), uVertices, auSphereIndices.data(), uIndices,
                                                       uSlices, uRings))
            MakeMesh(m_axSpheres[u], axSphere, auSphereIndices);
        // Overwrites the counts used for the sphere, so the sphere mesh has to be finished by this
        // point.
        Tolva_DeferredShading::CalculateIndexedSphereSegmentData(uSlices, uRings, uVertices, uIndices);
        std::vector<Tolva_Vector_3> axSegment(uVertices);
        std::vector<uint16_t> auSegmentIndices(uIndices);
        if (Tolva_DeferredShading::CreateIndexedSphereSegment(axSegment.data(), uVertices, auSegmentIndices.data(),
                                                              uIndices, uSlices, uRings))
            MakeMesh(m_axSegments[u], axSegment, auSegmentIndices);
    }
    std::vector<Tolva_Vector_3> const axCube(Tolva_DeferredShading::GetCubeVertices(),
                                             Tolva_DeferredShading::GetCubeVertices() + 8);
    std::vector<uint16_t> const auCube(Tolva_DeferredShading::GetCubeIndices(),
                                       Tolva_DeferredShading::GetCubeIndices() + 36);
    MakeMesh(m_xCube, axCube, auCube);
}

void Tolva_RUVO_RenderPhoton::MeshRenderData::Bind(mtl::ChildCommandBuffer& rxBuffer) const
{
    // Sets the ranges and the index buffer only; Render binds the vertex buffer itself right
    // afterwards.
    rxBuffer.CmdSetVertexRange(0, 0);
    rxBuffer.CmdSetIndexRange(0, m_uIndexCount);
    rxBuffer.CmdSetIndexBuffer(*m_pxIndices);
}

mtl::Pipeline* Tolva_RUVO_RenderPhoton::FindPipeline(Geometry eGeometry, bool bConeCube, DrawKind eKind,
                                                     uint32_t uPermutation) const
{
    // Must mirror the layout filled by InitialiseShaders: the extra row for a cone cube, and slot
    // 0 for the stencil mark. The modulo keeps the last index within the table.
    uint32_t const g = eGeometry == kCube && bConeCube ? uint32_t(kGeometryCount) : uint32_t(eGeometry);
    return m_apxPipelines[g][eKind][eKind == kStencilMark ? 0 : uPermutation % kuPermutations];
}

void Tolva_RUVO_RenderPhoton::BeginRender()
{
    m_uCounter = 0;
    // Fetched once per pass and reused for each light. If it is null, Render returns before
    // touching anything.
    m_pxChild = Tolva_RUVO_DeferredShading::GetChild(Tolva_RUVO_DeferredShading::kPhotons);
}

bool Tolva_RUVO_RenderPhoton::Render(Tolva_RenderPhotonData const& rxRecord)
{
    using namespace Tolva_RUVO_OmniLights_Local;
    mtl::ChildCommandBuffer* const pxChild = m_pxChild;
    Tolva_Photon const* const pxLight = rxRecord.m_pxPhoton;
    // Nothing to draw into outside the pass window, and a record without its light draws nothing.
    if (!pxChild || !pxLight || !Tolva_RUVO_DeferredShading::IsRecording())
        return false;

    // A light past the frame's cube atlases comes back without a map and is
    // lit unshadowed.
    Tolva_RUVO_ShadowReadConstants xShadowRead;
    Tolva_RUVO_Resource_TargetSRV const* const pxShadowMap =
        rxRecord.HasAnyShadows() ? Tolva_RUVO_Shadows::RenderCubeMapShadows(rxRecord, xShadowRead) : nullptr;
    // Above zero only when a map was returned, so bShadowed also guarantees that pxShadowMap can
    // be dereferenced below. A map with strength 0 is treated as unshadowed.
    float const fShadowStrength = pxShadowMap ? std::clamp(rxRecord.m_fShadowStrength, 0.0f, 1.0f) : 0.0f;
    bool const bShadowed = fShadowStrength > 0.0f;

    unsigned uLevel = 0;
    Geometry const eGeometry = ChooseGeometry(*pxLight, uLevel);
    m_uGeometry = eGeometry;
    MeshRenderData const& rxMesh =
        eGeometry == kCube ? m_xCube : (eGeometry == kSegment ? m_axSegments[uLevel] : m_axSpheres[uLevel]);
    bool const bConeCube = eGeometry == kCube && pxLight->HasFlag(Tolva_Photon::kuAngularFalloff);
    // Once the camera is within the volume, its near faces lie behind the viewer or are clipped,
    // so the light needs a different pipeline than when seen from outside.
    bool const bInside = IsCameraInside(*pxLight, uLevel, Tolva_Camera::GetCurrentCamera());
    bool const bStencil = Tolva_DeferredShading::s_bUseStencilBuffer;
    DrawKind const eKind = bStencil ? (bInside ? kInsideStencilTested : kOutsideStencilTested)
                                    : (bInside ? kInside : kOutside);
    uint32_t const uPermutation = GetPermutation(*pxLight, bShadowed);
    mtl::Pipeline* const pxLighting = FindPipeline(eGeometry, bConeCube, eKind, uPermutation);
    mtl::Pipeline* const pxMark = bStencil ? FindPipeline(eGeometry, bConeCube, kStencilMark, 0) : nullptr;
    // Tested before this light's constants and bindings are recorded, so a skipped light leaves
    // none of them in the child buffer.
    if (!rxMesh.m_uIndexCount || !pxLighting || (bStencil && !pxMark))
    {
        Tolva_CommandConsole::Printf("Omni lights: no %s for a light; it is not drawn\n",
                                     rxMesh.m_uIndexCount ? "pipeline" : "mesh");
        return false;
    }

    mtl::DynamicConstantBuffer<Tolva_RUVO_PointParams> xConstants;
    Tolva_RUVO_PointParams* const pxParams = xConstants.Update(*pxChild);
    if (!pxParams)
    {
        Tolva_CommandConsole::Printf("Omni lights: out of constant memory; a light is not drawn\n");
        return false;
    }
    // Filled in a zeroed local and copied whole, so fields that do not apply, such as the custom
    // volume of a sphere light or the shadow values of an unshadowed one, arrive as zero instead
    // of leftover memory.
    Tolva_RUVO_PointParams xParams{};
    UpdatePerPhotonParams(rxRecord, *pxLight, uLevel, false, fShadowStrength, xParams);
    if (bShadowed)
        std::memcpy(xParams.m_afShadowRead, xShadowRead.m_afValues, sizeof xParams.m_afShadowRead);
    std::memcpy(pxParams, &xParams, sizeof xParams);

    rxMesh.Bind(*pxChild);
    pxChild->CmdSetVertexBuffer(*rxMesh.m_pxVertices, 0);
    pxChild->CmdBeginBind(0, 0);
    BindTexture(*pxChild, 0, Tolva_RUVO::GetTextureIndex(pxLight->m_iCubeTexture, true), kxCubeSampler);
    BindTexture(*pxChild, 1, Tolva_RUVO::GetTextureIndex(pxLight->m_iSecondCubeTexture, true), kxCubeSampler);
    if (bShadowed)
    {
        pxChild->SetTextureBindPoint(kuTextureSlot + 2);
        pxChild->CmdBindTexture(*pxShadowMap, kxShadowSampler);
    }
    else
        BindTexture(*pxChild, 2, Tolva_RUVO::GetBlankTextureIndex(), kxBlankSampler);
    pxChild->CmdBindConstantBuffer(xConstants);
    pxChild->CmdBeginBind(1, 0);
    Tolva_RUVO_Graphics::BindSSFrameConstantsCB(*pxChild);
    // The mark draw has to precede the lighting draw, because with the stencil buffer in use the
    // lighting pipeline is one of the stencil-tested kinds and relies on what the mark wrote. Both
    // draw the same mesh with the same constants.
    if (pxMark)
    {
        pxChild->CmdSetPipeline(*pxMark);
        pxChild->CmdBindConstantBuffer(xConstants);
        pxChild->CmdDraw(1);
    }
    pxChild->CmdSetPipeline(*pxLighting);
    pxChild->CmdBindSampler(0, kxShadowSampler);
    pxChild->CmdDraw(1);
    // Counts only lights that were actually drawn, since the early returns above do not reach it.
    ++m_uCounter;
    return true;
}

// ---------------------------------------------------------------------------
// The deferred shading pass's photon hooks.

void Tolva_DeferredShading::Platform_BeginRenderPhotons()
{
    // Without a renderer instance this hook and the two below do nothing, so the pass runs without
    // these lights.
    if (Tolva_RUVO_RenderPhoton* const pxRenderer = Tolva_RUVO_RenderPhoton::Get())
        pxRenderer->BeginRender();
}

void Tolva_DeferredShading::Platform_RenderPhoton(const Tolva_RenderPhotonData& rxData)
{
    // The result is dropped: one light that cannot be drawn does not stop the rest of the pass.
    if (Tolva_RUVO_RenderPhoton* const pxRenderer = Tolva_RUVO_RenderPhoton::Get())
        pxRenderer->Render(rxData);
}

void Tolva_DeferredShading::Platform_EndRenderPhotons()
{
    if (Tolva_RUVO_RenderPhoton* const pxRenderer = Tolva_RUVO_RenderPhoton::Get())
        pxRenderer->EndRender();
}

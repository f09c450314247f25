/*
 * Records the sun's light for deferred shading, shadowed by cascaded shadow maps. Render refreshes
 * the cascade count and the sun constants, fills the box and pixel constants of the cascades, and
 * then records the draws through FillContext or FillContext_NoShadows. The draws bind the constant
 * buffers that Render has just updated in the same child command buffer, so the filling has to
 * come first. One shared instance holds the pipelines, the cube mesh and the constants between
 * Create and Destroy.
 */
#include "Tolva/Apple/Rendering/Tolva_RUVO_Sunlight.h"

#include <cstring>
#include <memory>

#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetSRV.h"
#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_DeferredDeleteResource.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_CSM.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/Rendering/Tolva_DeferredShading.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Shadows/Tolva_CSM.h"

namespace Tolva_RUVO_Sunlight_Local
{
namespace
{
// Eight corners and twelve triangles of three indices. The constructor copies this many elements,
// so the counts have to match the arrays behind GetCubeVertices and GetCubeIndices.
constexpr uint32_t kuCubeVertexCount = 8;
constexpr uint32_t kuCubeIndexCount = 36;
constexpr uint32_t kuSunBindPoint = 4;
constexpr RUVO::Sampler::Setting kxShadowSampler{15, 0};
constexpr float kfBlendWidth = 0.075f;
constexpr float kfLastCascadeMode = 2.0f;

std::unique_ptr<Tolva_RUVO_RenderSunlight> g_pxInstance;

// Stores the matrix row by row: row 1, column 2 lands at index 6. Shaders have to read it in the
// same order.
void PutMatrix(float afOut[16], Tolva_AMatrix4x4 const& rxMatrix)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            afOut[r * 4 + c] = rxMatrix.row[r][c];
}

// A missing pipeline leaves the one set before it in place.
void SetPipeline(mtl::ChildCommandBuffer& rxChild, mtl::Pipeline const* pxPipeline)
{
    if (pxPipeline)
        rxChild.CmdSetPipeline(*pxPipeline);
}

// A cascade's map, or the blank texture when it has none.
void BindShadowMap(mtl::ChildCommandBuffer& rxChild, unsigned int uCascade, bool bPresent)
{
    // With bPresent false the map is not looked up at all, so a caller may pass an index one past
    // the last cascade.
    Tolva_RUVO_Resource_TargetSRV const* const pxMap = bPresent ? Tolva_RUVO_CSM_GetShadowMap(uCascade) : nullptr;
    if (pxMap)
    {
        rxChild.CmdBindTexture(*pxMap, kxShadowSampler);
        return;
    }
    Tolva_RUVO_Resource_Texture const* const pxBlank = Tolva_RUVO::GetBlankTextureIndex();
    // One texture is bound on either path, so the binds that follow keep their slots whether or
    // not the map exists.
    rxChild.CmdBindTexture(pxBlank ? pxBlank->GetDeviceTexture() : nullptr, kxShadowSampler);
}

// Takes the pointer by reference and clears it, so a second call does nothing. Deletion is
// deferred because recorded commands may still use the buffer.
void DeleteBuffer(mtl::Buffer*& rpxBuffer)
{
    if (rpxBuffer)
        mtl::DeferredDeleteResource::PtrDeleter()(rpxBuffer);
    rpxBuffer = nullptr;
}
}  // namespace
}  // namespace Tolva_RUVO_Sunlight_Local

// Adds up the radii of all cascades but the last and counts the final one of those twice. Four
// cascades with radii 10, 30 and 90 before the last give 10 + 30 + 90 + 90 = 220. The mode is left
// alone.
void Tolva_RUVO_LevelSizeParams::Update(unsigned int uCascades)
{
    // Below two cascades none comes before the last, and uCascades - 2 would wrap around to a huge
    // index.
    if (uCascades < 2)
    {
        m_fLevelSize = 0.0f;
        m_fInverseLevelSize = 0.0f;
        return;
    }
    float fSize = 0.0f;
    for (unsigned int i = 0; i + 1 < uCascades; ++i)
        fSize += Tolva_CSM::GetBoundingSphereRadius(i);
    fSize += Tolva_CSM::GetBoundingSphereRadius(uCascades - 2);
    m_fLevelSize = fSize;
    // Not the exact reciprocal of the size: a sum of 220 gives 1 / 270. The added 50 also keeps
    // the divisor above zero when the radii are zero.
    m_fInverseLevelSize = 1.0f / (fSize + 50.0f);
}

Tolva_RUVO_RenderSunlight::Tolva_RUVO_RenderSunlight() : m_uCascadeCount(Tolva_CSM::s_uNumMaps)
{
    // The three arrays run in parallel: index v is the variant that FillContext picks. The
    // pipelines fetched after the loop have no variants.
    for (unsigned int v = 0; v < 4; ++v)
    {
        m_apxBlend[v] = Tolva_RUVO::GetPipeline(kauBlendPipelines[v], 0);
        m_apxCascade[v] = Tolva_RUVO::GetPipeline(kauCascadePipelines[v], 0);
        m_apxLastCascade[v] = Tolva_RUVO::GetPipeline(kauLastCascadePipelines[v], 0);
    }
    m_pxDistantCascade = Tolva_RUVO::GetPipeline(kuDistantCascadePipeline, 0);
    m_pxLastCascadeUnfiltered = Tolva_RUVO::GetPipeline(kuLastCascadeUnfilteredPipeline, 0);
    m_pxNoShadows = Tolva_RUVO::GetPipeline(kuNoShadowsPipeline, 0);
    using Tolva_RUVO_Sunlight_Local::kuCubeIndexCount;
    using Tolva_RUVO_Sunlight_Local::kuCubeVertexCount;
    // The mesh needs a device; BindCubeMesh tests both pointers before it binds them.
    if (mtl::Device* const pxDevice = Tolva_RUVO::GetDevice())
    {
        m_pxCubeVertices = new mtl::Buffer(*pxDevice, mtl::ResourceType::VertexBuffer, mtl::kSubResourceRenderer,
                                           kuCubeVertexCount * sizeof(Tolva_Vector_3),
                                           Tolva_DeferredShading::GetCubeVertices());
        m_pxCubeIndices = new mtl::Buffer(*pxDevice, mtl::ResourceType::IndexBuffer, mtl::kSubResourceRenderer,
                                          kuCubeIndexCount * sizeof(uint16_t), Tolva_DeferredShading::GetCubeIndices());
    }
}

// Frees only the two buffers that the constructor made. The pipelines were fetched from Tolva_RUVO
// and are not released here.
Tolva_RUVO_RenderSunlight::~Tolva_RUVO_RenderSunlight()
{
    Tolva_RUVO_Sunlight_Local::DeleteBuffer(m_pxCubeVertices);
    Tolva_RUVO_Sunlight_Local::DeleteBuffer(m_pxCubeIndices);
}

void Tolva_RUVO_RenderSunlight::Create()
{
    // The new instance is complete before the old one, if any, is destroyed. Pointers from an
    // earlier Get are invalid afterwards.
    Tolva_RUVO_Sunlight_Local::g_pxInstance = std::make_unique<Tolva_RUVO_RenderSunlight>();
}

void Tolva_RUVO_RenderSunlight::Destroy()
{
    Tolva_RUVO_Sunlight_Local::g_pxInstance.reset();
}

Tolva_RUVO_RenderSunlight* Tolva_RUVO_RenderSunlight::Get()
{
    return Tolva_RUVO_Sunlight_Local::g_pxInstance.get();
}

// Records no commands; it only clears the count when there is no active sun. Render sets the count
// again before anything is drawn.
void Tolva_RUVO_RenderSunlight::RebakeCommmandBuffersOnResize()
{
    if (!Tolva_CSM::GetActiveSun())
        m_uCascadeCount = 0;
}

void Tolva_RUVO_RenderSunlight::FillSunConstants(Tolva_Photon const& rxSun, unsigned int uTextureSize,
                                                 float fStrength, Tolva_RUVO_SunConstants& rxOut)
{
    // Members that are not set below, and any padding, reach the shader as zero.
    std::memset(&rxOut, 0, sizeof rxOut);
    Tolva_Vector_3 const xForward = rxSun.GetForward();
    Tolva_Vector_3 const& rxColour = rxSun.m_xColour;
    for (int i = 0; i < 3; ++i)
    {
        // GetForward points the way the light travels, so it is negated to point from a surface to
        // the sun.
        rxOut.m_afToSun[i] = -xForward[i];
        rxOut.m_afColour[i] = 2.0f * rxColour[i];
    }
    // The mean uses the colour before doubling: (3, 2, 1) is stored as (6, 4, 2) with a mean of 2.
    rxOut.m_fMeanColour = (rxColour.x + rxColour.y + rxColour.z) / 3.0f;
    // An unknown texture size gives a texel of 0, which pulls the offsets below to the centre
    // instead of dividing by zero.
    float const fTexel = uTextureSize ? 1.0f / static_cast<float>(uTextureSize) : 0.0f;
    // Three x, y pairs in texels, each about 1.414 long and a third of a turn apart, so they add
    // up to zero and do not shift the sample centre. For a 2048 texture the first pair becomes
    // -0.000488 on both axes.
    float const afOffsets[6] = {-1.0f, -1.0f, 1.366f, -0.366f, -0.366f, 1.366f};
    for (int i = 0; i < 6; ++i)
        rxOut.m_afOffsets[i] = afOffsets[i] * fTexel;
    rxOut.m_fStrength = fStrength;
    rxOut.m_fTextureSize = static_cast<float>(uTextureSize);
}

// Reads the radius of uCascade + 1 as well, so it must not be called for the last cascade.
void Tolva_RUVO_RenderSunlight::FillBlendedCascadeParams(Tolva_AMatrix4x4 const& rxShadow,
                                                         Tolva_AMatrix4x4 const& rxNextShadow, float fRadius0,
                                                         unsigned int uCascade,
                                                         Tolva_RUVO_LevelSizeParams const& rxLevel,
                                                         SunlightCascadeParamsPS& rxOut)
{
    using namespace Tolva_RUVO_Sunlight_Local;
    std::memset(&rxOut, 0, sizeof rxOut);
    PutMatrix(rxOut.m_afShadowMatrix, rxShadow);
    PutMatrix(rxOut.m_afNextShadowMatrix, rxNextShadow);
    float const fRadius = Tolva_CSM::GetBoundingSphereRadius(uCascade);
    float const fNextRadius = Tolva_CSM::GetBoundingSphereRadius(uCascade + 1);
    // The ratio is relative to cascade 0, whose own ratio is 1. With radii of 10 and 40, cascade 1
    // gets 0.25. A zero radius gives 0 and no division.
    rxOut.m_fRadiusRatio = fRadius != 0.0f ? fRadius0 / fRadius : 0.0f;
    rxOut.m_fNextRadiusRatio = fNextRadius != 0.0f ? fRadius0 / fNextRadius : 0.0f;
    rxOut.m_fBlend = kfBlendWidth;
    rxOut.m_fCascade = static_cast<float>(uCascade);
    rxOut.m_fMode = rxLevel.m_fMode;
    rxOut.m_fLevelSize = rxLevel.m_fLevelSize;
    rxOut.m_fInverseLevelSize = rxLevel.m_fInverseLevelSize;
}

// The last cascade has no successor to blend into, so the next matrix, the next ratio and the
// blend width stay at the zero that the memset gave them.
void Tolva_RUVO_RenderSunlight::FillLastCascadeParams(Tolva_AMatrix4x4 const& rxShadow, float fRadius0,
                                                      unsigned int uCascade, Tolva_RUVO_LevelSizeParams const& rxLevel,
                                                      SunlightCascadeParamsPS& rxOut)
{
    using namespace Tolva_RUVO_Sunlight_Local;
    std::memset(&rxOut, 0, sizeof rxOut);
    PutMatrix(rxOut.m_afShadowMatrix, rxShadow);
    float const fRadius = Tolva_CSM::GetBoundingSphereRadius(uCascade);
    rxOut.m_fRadiusRatio = fRadius != 0.0f ? fRadius0 / fRadius : 0.0f;
    rxOut.m_fCascade = static_cast<float>(uCascade);
    rxOut.m_fMode = rxLevel.m_fMode;
    rxOut.m_fLevelSize = rxLevel.m_fLevelSize;
    rxOut.m_fInverseLevelSize = rxLevel.m_fInverseLevelSize;
}

// Gives the matrix that turns the cube mesh into the cascade's box on screen. Read from the left,
// the seam scale comes first, then the inverse shadow matrix leads from shadow space to the world,
// then the view projection. The shadow matrix has to be invertible.
void Tolva_RUVO_RenderSunlight::CascadeBoxMatrix(Tolva_AMatrix4x4 const& rxShadow,
                                                 Tolva_AMatrix4x4 const& rxViewProjection, Tolva_AMatrix4x4& rxOut)
{
    Tolva_AMatrix4x4 xSeam;
    Tolva_CSM::GetSeamScaleMatrix(xSeam);
    Tolva_AMatrix4x4 xInverse;
    rxShadow.Invert(xInverse);
    rxOut = xSeam * xInverse * rxViewProjection;
}

// The box passed in is the inner one; Render writes the full box to m_axFullBoxVS itself. Where
// Update gives no memory, that part of the constants is not written.
void Tolva_RUVO_RenderSunlight::SetCascadeParamsBlending(mtl::ChildCommandBuffer& rxChild, unsigned int uCascade,
                                                         Tolva_AMatrix4x4 const& rxBox,
                                                         Tolva_AMatrix4x4 const& rxShadow,
                                                         Tolva_AMatrix4x4 const& rxNextShadow, float fRadius0,
                                                         Tolva_RUVO_LevelSizeParams const& rxLevel)
{
    if (SunlightCascadeParamsVS* const pxVS = m_axInnerBoxVS[uCascade].Update(rxChild))
        Tolva_RUVO_Sunlight_Local::PutMatrix(pxVS->m_afBoxMatrix, rxBox);
    if (SunlightCascadeParamsPS* const pxPS = m_axCascadePS[uCascade].Update(rxChild))
        FillBlendedCascadeParams(rxShadow, rxNextShadow, fRadius0, uCascade, rxLevel, *pxPS);
}

void Tolva_RUVO_RenderSunlight::SetCascadeParamsNoBlending(mtl::ChildCommandBuffer& rxChild, unsigned int uCascade,
                                                           Tolva_AMatrix4x4 const& rxViewProjection, float fRadius0,
                                                           Tolva_RUVO_LevelSizeParams const& rxLevel)
{
    Tolva_AMatrix4x4 const& rxShadow = Tolva_CSM::GetShadowMatrices()[uCascade];
    Tolva_AMatrix4x4 xBox;
    CascadeBoxMatrix(rxShadow, rxViewProjection, xBox);
    // The box is not scaled here, yet it goes into the inner array, because FillContext binds the
    // last cascade with bFullBox false.
    if (SunlightCascadeParamsVS* const pxVS = m_axInnerBoxVS[uCascade].Update(rxChild))
        Tolva_RUVO_Sunlight_Local::PutMatrix(pxVS->m_afBoxMatrix, xBox);
    if (SunlightCascadeParamsPS* const pxPS = m_axCascadePS[uCascade].Update(rxChild))
        FillLastCascadeParams(rxShadow, fRadius0, uCascade, rxLevel, *pxPS);
}

void Tolva_RUVO_RenderSunlight::Render(Tolva_Photon const& rxSun)
{
    using namespace Tolva_RUVO_Sunlight_Local;
    mtl::ChildCommandBuffer* const pxChild = Tolva_RUVO_DeferredShading::GetChild(Tolva_RUVO_DeferredShading::kSun);
    if (!pxChild)
        return;
    mtl::ChildCommandBuffer& rxChild = *pxChild;
    // Taken afresh on each call: FillContext and BindCascade read the member, and
    // RebakeCommmandBuffersOnResize may have set it to 0.
    m_uCascadeCount = Tolva_CSM::s_uNumMaps;
    unsigned int const n = m_uCascadeCount;

    Tolva_AMatrix4x4 xViewProjection;
    Tolva_Camera::GetViewProjectionMatrix(xViewProjection);
    float const fRadius0 = Tolva_CSM::GetBoundingSphereRadius(0);
    if (Tolva_RUVO_SunConstants* const pxSun = m_xSunConstants.Update(rxChild))
        FillSunConstants(rxSun, Tolva_CSM::s_uTextureSize, Tolva_CSM::GetStrength(), *pxSun);

    // With fewer than two cascades no cascade constants are filled. FillContext makes the same
    // test and draws without shadows, so the unfilled ones are not bound.
    if (n >= 2)
    {
        Tolva_RUVO_LevelSizeParams xLevel;
        xLevel.m_fMode = 0.0f;
        xLevel.m_fInverseLevelSize = 1000.0f;
        xLevel.Update(n);
        Tolva_AMatrix4x4 const* const pxShadows = Tolva_CSM::GetShadowMatrices();
        // Scales x and y and leaves depth alone. As the left factor of xInner * xBox it acts in
        // the cube's own space, before the seam scale.
        Tolva_AMatrix4x4 const xInner(Tolva_AVector4(kfInnerBoxScale, 0.0f, 0.0f, 0.0f),
                                      Tolva_AVector4(0.0f, kfInnerBoxScale, 0.0f, 0.0f),
                                      Tolva_AVector4(0.0f, 0.0f, 1.0f, 0.0f), Tolva_AVector4(0.0f, 0.0f, 0.0f, 1.0f));
        // Stops one short because each pass also needs the next cascade's matrix. With four
        // cascades, 0 to 2 are filled here and 3 after the loop.
        for (unsigned int i = 0; i + 1 < n; ++i)
        {
            Tolva_AMatrix4x4 xBox;
            CascadeBoxMatrix(pxShadows[i], xViewProjection, xBox);
            SetCascadeParamsBlending(rxChild, i, xInner * xBox, pxShadows[i], pxShadows[i + 1], fRadius0, xLevel);
            if (SunlightCascadeParamsVS* const pxVS = m_axFullBoxVS[i].Update(rxChild))
                PutMatrix(pxVS->m_afBoxMatrix, xBox);
        }
        // Changed only after the loop, so the blended cascades keep mode 0 while the level sizes
        // carry over unchanged.
        xLevel.m_fMode = kfLastCascadeMode;
        SetCascadeParamsNoBlending(rxChild, n - 1, xViewProjection, fRadius0, xLevel);
    }

    // These arguments select variant 0 with the full boxes drawn as well.
    if (Tolva_Render::IsSystemEnabled(Tolva_CSM::kuCSMSwitch))
        FillContext(rxChild, 0, true, false, false);
    else
        FillContext_NoShadows(rxChild);
}

void Tolva_RUVO_RenderSunlight::BindCubeMesh(mtl::ChildCommandBuffer& rxChild)
{
    if (m_pxCubeVertices)
        rxChild.CmdSetVertexBuffer(*m_pxCubeVertices, 0);
    rxChild.CmdBindSampler(0, Tolva_RUVO_Sunlight_Local::kxShadowSampler);
    if (m_pxCubeIndices)
        rxChild.CmdSetIndexBuffer(*m_pxCubeIndices);
    // An index range and an empty vertex range make the next draws indexed. The last cascade turns
    // this round, so the mesh has to be bound again before another box is drawn.
    rxChild.CmdSetVertexRange(0, 0);
    rxChild.CmdSetIndexRange(0, Tolva_RUVO_Sunlight_Local::kuCubeIndexCount);
}

// Group 0 of cascade i: its map and the next one's (the blank texture past
// the last), and the box's vertex constants with the cascade's pixel ones.
void Tolva_RUVO_RenderSunlight::BindCascade(mtl::ChildCommandBuffer& rxChild, unsigned int uCascade, bool bFullBox)
{
    using namespace Tolva_RUVO_Sunlight_Local;
    // The bind calls name no slots, so their order within the group decides where things go: two
    // textures, then the box constants, then the pixel constants. FillContext_NoShadows keeps to
    // the same layout.
    rxChild.CmdBeginBind(0, 0);
    BindShadowMap(rxChild, uCascade, true);
    BindShadowMap(rxChild, uCascade + 1, uCascade + 1 < m_uCascadeCount);
    rxChild.CmdBindConstantBuffer(bFullBox ? m_axFullBoxVS[uCascade] : m_axInnerBoxVS[uCascade]);
    rxChild.CmdBindConstantBuffer(m_axCascadePS[uCascade]);
}

void Tolva_RUVO_RenderSunlight::FillContext(mtl::ChildCommandBuffer& rxChild, int iVariant, bool bBlend, bool bA,
                                            bool bB)
{
    using namespace Tolva_RUVO_Sunlight_Local;
    unsigned int const n = m_uCascadeCount;
    if (n < 2 || n > kuMaxCascades)
    {
        // The cascades need a blended box and a last cascade: unshadowed.
        Tolva_CommandConsole::Printf("Sunlight: %u cascades, drawn without shadows\n", n);
        FillContext_NoShadows(rxChild);
        return;
    }
    // A variant outside 0 to 3 falls back to 0.
    unsigned int const v = iVariant >= 0 && iVariant < 4 ? static_cast<unsigned int>(iVariant) : 0u;
    bool const bFullBoxes = bBlend && !bA && !bB;

    // Groups 2 and 1 hold what all the draws share and are bound once. BindCascade then replaces
    // only group 0 for each cascade.
    rxChild.CmdBeginBind(2, 0);
    Tolva_RUVO_Graphics::BindSSFrameConstantsCB(rxChild);
    rxChild.CmdBeginBind(1, 0);
    rxChild.SetTextureBindPoint(kuSunBindPoint);
    rxChild.CmdBindConstantBuffer(m_xSunConstants);
    BindCascade(rxChild, 0, false);
    BindCubeMesh(rxChild);

    SetPipeline(rxChild, m_apxCascade[v]);
    rxChild.CmdDraw(1);
    // With four cascades and full boxes there are seven draws: an inner and a full box for each of
    // cascades 0, 1 and 2, then the last cascade. Two cascades skip the loop below and give three
    // draws.
    if (bFullBoxes)
    {
        SetPipeline(rxChild, m_apxBlend[v]);
        BindCascade(rxChild, 0, true);
        rxChild.CmdDraw(1);
    }
    // When the last map is sized to the level and available, cascade n - 2 gets no blend draw in
    // the loop, which leaves six draws for four cascades.
    bool const bFixedLast = Tolva_CSM::IsLevelSizedLastMapUsed() && Tolva_CSM::IsLevelSizedLastMapAvailable();
    for (unsigned int i = 1; i + 1 < n; ++i)
    {
        // The blend draw before this one has replaced the pipeline, so it is set again. Without
        // full boxes the one set for cascade 0 still stands. Cascade 1 keeps its filter even when
        // distant maps go unfiltered; the switch takes effect from cascade 2 on.
        if (bFullBoxes)
            SetPipeline(rxChild, s_bUseNoFilterOnDistantMaps && i > 1 ? m_pxDistantCascade : m_apxCascade[v]);
        BindCascade(rxChild, i, false);
        rxChild.CmdDraw(1);
        if (bFullBoxes && !(i == n - 2 && bFixedLast))
        {
            SetPipeline(rxChild, m_apxBlend[v]);
            BindCascade(rxChild, i, true);
            rxChild.CmdDraw(1);
        }
    }

    BindCascade(rxChild, n - 1, false);
    SetPipeline(rxChild, s_bUseNoFilterOnDistantMaps ? m_pxLastCascadeUnfiltered : m_apxLastCascade[v]);
    // The last cascade is not drawn as a box but as one triangle of three vertices. The index
    // range left by BindCubeMesh is cleared so that the draw is not indexed.
    rxChild.CmdSetIndexRange(0, 0);
    rxChild.CmdSetVertexRange(0, 3);
    rxChild.CmdDraw(1);
}

// Fills the same groups as FillContext, with blank textures and zeroed constants in place of the
// cascade data, so the pipeline finds something bound in each slot even though no cascade exists.
void Tolva_RUVO_RenderSunlight::FillContext_NoShadows(mtl::ChildCommandBuffer& rxChild)
{
    using namespace Tolva_RUVO_Sunlight_Local;
    rxChild.CmdBeginBind(2, 0);
    Tolva_RUVO_Graphics::BindSSFrameConstantsCB(rxChild);
    rxChild.CmdBeginBind(1, 0);
    rxChild.SetTextureBindPoint(kuSunBindPoint);
    rxChild.CmdBindConstantBuffer(m_xSunConstants);
    // Empty constants in place of the cascade's.
    mtl::DynamicConstantBuffer<SunlightCascadeParamsVS> xEmpty;
    // The memory that Update returns is written in full, since its earlier contents are not known
    // here.
    if (SunlightCascadeParamsVS* const pxEmpty = xEmpty.Update(rxChild))
        std::memset(pxEmpty, 0, sizeof *pxEmpty);
    rxChild.SetUniformBindPoint(0);
    rxChild.CmdBindConstantBuffer(xEmpty);
    rxChild.CmdBindSampler(0, kxShadowSampler);
    rxChild.CmdBeginBind(0, 0);
    // The cascade index has no meaning here, as false leads straight to the blank texture. Two
    // binds match the two maps in BindCascade.
    BindShadowMap(rxChild, 0, false);
    BindShadowMap(rxChild, 0, false);
    // Bound twice to match the box and pixel constants of a cascade.
    rxChild.CmdBindConstantBuffer(xEmpty);
    rxChild.CmdBindConstantBuffer(xEmpty);
    SetPipeline(rxChild, m_pxNoShadows);
    // Three vertices without indices, as for the last cascade, so the cube mesh is not needed.
    rxChild.CmdSetIndexRange(0, 0);
    rxChild.CmdSetVertexRange(0, 3);
    rxChild.CmdDraw(1);
}

void Tolva_DeferredShading::Platform_RenderSunlight(Tolva_Photon const& rxPhoton)
{
    // Before Create and after Destroy there is no instance, and no sunlight is recorded.
    if (Tolva_RUVO_RenderSunlight* const pxSunlight = Tolva_RUVO_RenderSunlight::Get())
        pxSunlight->Render(rxPhoton);
}

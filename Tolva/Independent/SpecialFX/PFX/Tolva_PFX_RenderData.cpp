/*
 * Turns particles and trail elements into vertices in one shared buffer, and picks the pipeline,
 * draw order and viewport used to draw them. Map opens the buffer and sets the count to zero,
 * Reserve hands out separate ranges of it, and Unmap closes it, so writing is only possible
 * between the two. Particle sources get four vertices per particle for each active camera, and
 * trails get two per element through an adapter that serves as their callbacks. Optional hooks can
 * replace or adjust the colours, blurred corners and trail generation. A first vertex of -1 means
 * nothing was written.
 */
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_RenderData.h"

#include <atomic>
#include <bit>
#include <cmath>

#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_ViewportState.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Trail.h"

namespace Tolva_PFX_RenderData_Local
{
namespace
{
// Only this count is atomic. The buffer pointer and the locked flag are plain variables, so Map
// and Unmap must not run while another thread is reserving or writing.
std::atomic<uint32_t> g_uCurrentVertex{0};
Tolva_PFX_Vertex* g_pxVertexWriteBuffer = nullptr;
bool g_bBuffersLocked = false;
Tolva_PFX_RenderHooks g_xHooks;

uint16_t Half(float f)
{
    return static_cast<uint16_t>(Tolva_FloatToHalf(f));
}

void SetPosition(Tolva_PFX_Vertex& rxVertex, Tolva_Vector_3 const& rxPosition)
{
    rxVertex.m_afPosition[0] = rxPosition.x;
    rxVertex.m_afPosition[1] = rxPosition.y;
    rxVertex.m_afPosition[2] = rxPosition.z;
}

void SetColour(Tolva_PFX_Vertex& rxVertex, float const afColour[4])
{
    for (uint32_t u = 0; u < 4; ++u)
        rxVertex.m_ausColour[u] = Half(afColour[u]);
}

// Corners in quad order: (-right, +up), (+right, +up), (+right, -up), (-right, -up).
void RotatedCorners(Tolva_PFX_Particle const& rxParticle, Tolva_PFX_CameraView const& rxCamera, float const afSize[2],
                    Tolva_Vector_3 axCorners[4])
{
    float const fCos = std::cos(rxParticle.m_fAngle);
    float const fSin = std::sin(rxParticle.m_fAngle);
    // Right and up are turned together by the particle's angle within the camera's plane, then
    // scaled to half the size because corners are measured from the centre. At a quarter turn,
    // right becomes the camera's up.
    Tolva_Vector_3 const xRight = (rxCamera.m_xRight * fCos + rxCamera.m_xUp * fSin) * (afSize[0] * 0.5f);
    Tolva_Vector_3 const xUp = (rxCamera.m_xUp * fCos - rxCamera.m_xRight * fSin) * (afSize[1] * 0.5f);
    axCorners[0] = rxParticle.m_xPosition - xRight + xUp;
    axCorners[1] = rxParticle.m_xPosition + xRight + xUp;
    axCorners[2] = rxParticle.m_xPosition + xRight - xUp;
    axCorners[3] = rxParticle.m_xPosition - xRight - xUp;
}

void WriteQuad(Tolva_PFX_SourceQuads const& rxSource, uint32_t uParticle, Tolva_PFX_CameraView const& rxCamera,
               Tolva_PFX_Vertex* pxOut)
{
    Tolva_PFX_Particle const& rxParticle = rxSource.m_pxParticles[uParticle];
    // The hooks work on this copy, so the particle keeps its own colour and each camera's pass
    // starts from it afresh.
    float afColour[4] = {rxParticle.m_afColour[0], rxParticle.m_afColour[1], rxParticle.m_afColour[2],
                         rxParticle.m_afColour[3]};
    // The override runs first, so the calculation after it sees the overridden colour.
    if (g_xHooks.m_pfnColourOverride)
        g_xHooks.m_pfnColourOverride(rxSource, uParticle, afColour);
    if (g_xHooks.m_pfnCalculateColour)
        g_xHooks.m_pfnCalculateColour(rxSource, rxCamera, afColour);

    float afSize[2] = {rxParticle.m_afSize[0] * rxSource.m_fScale, rxParticle.m_afSize[1] * rxSource.m_fScale};
    float fMeanSize = (afSize[0] + afSize[1]) * 0.5f;
    // An invisible particle is shrunk to nothing rather than skipped, because its four vertices
    // are already reserved and later quads rely on their fixed places. The test has to follow the
    // hooks, which may change the alpha.
    if (!(afColour[3] > 0.0f))
    {
        fMeanSize = 0.0f;
        afSize[0] = afSize[1] = 0.0f;
    }

    Tolva_Vector_3 axCorners[4];
    // Blurred corners need both the template flag and the hook; if either is absent, the plain
    // rotated quad is used.
    if ((rxSource.m_uTemplateFlags & 2u) && g_xHooks.m_pfnBlurredCorners)
        g_xHooks.m_pfnBlurredCorners(rxParticle, rxCamera, afSize, axCorners);
    else
        RotatedCorners(rxParticle, rxCamera, afSize, axCorners);

    // Corner k takes u from the rectangle's left (0, 3) or right (1, 2) and v
    // from its top (0, 1) or bottom (2, 3).
    static constexpr uint32_t kauU[4] = {0, 2, 2, 0};
    static constexpr uint32_t kauV[4] = {1, 1, 3, 3};
    // The soft range follows the scaled size: a mean size of 3 with a factor of 0.5 gives 3. Like
    // the ramp and crossfade it is the same for all four corners, so it is converted once before
    // the loop.
    uint16_t const usSoft = Half(fMeanSize * rxSource.m_fSoftFactor * 2.0f);
    uint16_t const ausRamp[2] = {Half(rxParticle.m_afAlphaRamp[0]), Half(rxParticle.m_afAlphaRamp[1])};
    uint16_t const usCrossfade = Half(rxParticle.m_fCrossfade);
    for (uint32_t k = 0; k < 4; ++k)
    {
        Tolva_PFX_Vertex& rxVertex = pxOut[k];
        SetPosition(rxVertex, axCorners[k]);
        SetColour(rxVertex, afColour);
        rxVertex.m_ausTexCoord0[0] = Half(rxParticle.m_aafFrameRect[0][kauU[k]]);
        rxVertex.m_ausTexCoord0[1] = Half(rxParticle.m_aafFrameRect[0][kauV[k]]);
        rxVertex.m_ausTexCoord1[0] = Half(rxParticle.m_aafFrameRect[1][kauU[k]]);
        rxVertex.m_ausTexCoord1[1] = Half(rxParticle.m_aafFrameRect[1][kauV[k]]);
        rxVertex.m_usSoftRange = usSoft;
        rxVertex.m_ausAlphaRamp[0] = ausRamp[0];
        rxVertex.m_ausAlphaRamp[1] = ausRamp[1];
        rxVertex.m_usCrossfade = usCrossfade;
    }
}

// Returns one bit for each camera that is both in the mask and active, ignoring cameras past the
// given count or the supported maximum.
uint32_t ActiveCameraSets(uint32_t uMask, Tolva_PFX_CameraView const* axCameras, uint32_t uNumCameras)
{
    uint32_t uSets = 0;
    for (uint32_t u = 0; u < uNumCameras && u < Tolva_PFX_RenderData::kuMaxCameras; ++u)
        if ((uMask >> u & 1u) && axCameras[u].m_bActive)
            uSets |= 1u << u;
    return uSets;
}
} // namespace
} // namespace Tolva_PFX_RenderData_Local

namespace PFXRenderLocal = Tolva_PFX_RenderData_Local;

int Tolva_PFX_SourceQuads::GetFirstVertex(uint32_t uCamera) const
{
    if (m_iFirstVertex < 0 || uCamera >= Tolva_PFX_RenderData::kuMaxCameras || !(m_uCameraSets >> uCamera & 1u))
        return -1;
    // Sets are packed without gaps, so only the written sets below this camera count. With bits 0
    // and 1 set and 10 particles, camera 1 starts 40 vertices after the first; with bit 1 alone it
    // starts at the first.
    uint32_t const uSetsBefore = static_cast<uint32_t>(std::popcount(m_uCameraSets & ((1u << uCamera) - 1u)));
    return m_iFirstVertex + static_cast<int>(uSetsBefore * 4u * m_uNumParticles);
}

// Mapping a null pointer leaves the buffers unlocked, and every Reserve then fails until the next
// Map.
void Tolva_PFX_RenderData::Map(Tolva_PFX_Vertex* pxStart)
{
    PFXRenderLocal::g_uCurrentVertex.store(0, std::memory_order_relaxed);
    PFXRenderLocal::g_pxVertexWriteBuffer = pxStart;
    PFXRenderLocal::g_bBuffersLocked = pxStart != nullptr;
}

void Tolva_PFX_RenderData::Unmap()
{
    PFXRenderLocal::g_bBuffersLocked = false;
    PFXRenderLocal::g_pxVertexWriteBuffer = nullptr;
    // The count is lost here, so GetCurrentVertex has to be read before Unmap by whoever needs the
    // number written.
    PFXRenderLocal::g_uCurrentVertex.store(0, std::memory_order_relaxed);
}

bool Tolva_PFX_RenderData::GetBuffersLocked()
{
    return PFXRenderLocal::g_bBuffersLocked;
}

Tolva_PFX_Vertex* Tolva_PFX_RenderData::GetVertexWriteBuffer()
{
    return PFXRenderLocal::g_pxVertexWriteBuffer;
}

uint32_t Tolva_PFX_RenderData::GetCurrentVertex()
{
    return PFXRenderLocal::g_uCurrentVertex.load(std::memory_order_relaxed);
}

// Claims uCount vertices in a row and returns the index of the first, or -1 if there is no buffer,
// nothing is asked for or too little room is left. Several threads may call it at once and get
// ranges that never overlap.
int Tolva_PFX_RenderData::Reserve(uint32_t uCount)
{
    // The upper limit on uCount also keeps the subtraction in the loop below from wrapping around.
    if (!PFXRenderLocal::g_bBuffersLocked || !PFXRenderLocal::g_pxVertexWriteBuffer || uCount == 0 || uCount > kuMaxVertices)
        return -1;
    // Added only when it fits, so a refused writer leaves the count for
    // smaller ones after it.
    uint32_t uOld = PFXRenderLocal::g_uCurrentVertex.load(std::memory_order_relaxed);
    // When another writer gets in first, the exchange fails and loads the new count into uOld, so
    // the room is checked again before the next try. Relaxed order is enough to keep ranges apart,
    // but it does not make the written vertices visible to other threads.
    do
    {
        if (uOld > kuMaxVertices - uCount)
            return -1;
    } while (!PFXRenderLocal::g_uCurrentVertex.compare_exchange_weak(uOld, uOld + uCount, std::memory_order_relaxed));
    return static_cast<int>(uOld);
}

void Tolva_PFX_RenderData::PrepareSourceQuads(Tolva_PFX_SourceQuads& rxSource, Tolva_PFX_CameraView const* axCameras,
                                              uint32_t uNumCameras)
{
    // Both fields are cleared before any test, so each early return leaves the source marked as
    // not written instead of keeping values from an earlier call.
    rxSource.m_iFirstVertex = -1;
    rxSource.m_uCameraSets = 0;
    if (rxSource.m_uNumParticles == 0 || !rxSource.m_pxParticles || !rxSource.m_bHasTemplate || !axCameras)
        return;
    uint32_t const uSets = PFXRenderLocal::ActiveCameraSets(rxSource.m_uCameraMask, axCameras, uNumCameras);
    uint32_t const uNumSets = static_cast<uint32_t>(std::popcount(uSets));
    // Dividing the limit instead of multiplying the count avoids overflow with a huge particle
    // count. A source that does not fit for all its cameras is dropped whole.
    if (uNumSets == 0 || rxSource.m_uNumParticles > kuMaxQuads / uNumSets)
        return;
    uint32_t const uSetVertices = 4u * rxSource.m_uNumParticles;
    int const iFirst = Reserve(uSetVertices * uNumSets);
    if (iFirst < 0)
        return;
    rxSource.m_iFirstVertex = iFirst;
    rxSource.m_uCameraSets = uSets;
    Tolva_PFX_Vertex* pxOut = PFXRenderLocal::g_pxVertexWriteBuffer + iFirst;
    // Cameras are written in rising order, which is the order GetFirstVertex counts on when it
    // skips the sets before a camera.
    for (uint32_t uCamera = 0; uCamera < kuMaxCameras; ++uCamera)
    {
        if (!(uSets >> uCamera & 1u))
            continue;
        for (uint32_t u = 0; u < rxSource.m_uNumParticles; ++u, pxOut += 4)
            PFXRenderLocal::WriteQuad(rxSource, u, axCameras[uCamera], pxOut);
    }
}

// The caller's array must have room for six indices for each of kuMaxQuads quads. Indices are 16
// bits wide, so quad 16383, whose last vertex is 65535, is the highest that can be addressed.
void Tolva_PFX_RenderData::BuildQuadIndices(uint16_t* pusIndices)
{
    for (uint32_t q = 0; q < kuMaxQuads; ++q)
    {
        auto const us = static_cast<uint16_t>(4u * q);
        uint16_t* const p = pusIndices + 6u * q;
        // The two triangles share the diagonal between corners 0 and 2 and wind the same way. Quad
        // 1 becomes 6, 5, 4 and 7, 6, 4.
        p[0] = static_cast<uint16_t>(us + 2);
        p[1] = static_cast<uint16_t>(us + 1);
        p[2] = us;
        p[3] = static_cast<uint16_t>(us + 3);
        p[4] = static_cast<uint16_t>(us + 2);
        p[5] = us;
    }
}

uint32_t Tolva_PFX_RenderData::GetTranslucencyClass(uint32_t uMode)
{
    static constexpr uint8_t kauClasses[16] = {0, 1, 2, 3, 0, 4, 0, 0, 0, 0, 0, 1, 0, 0, 0, 5};
    // Modes past the end of the table fall back to class 0. Several modes share a class, and the
    // classes stay below 6, which GetPipelineIndex relies on.
    return uMode < 16 ? kauClasses[uMode] : 0u;
}

uint32_t Tolva_PFX_RenderData::GetFlagsNumber(bool bTextureFlag, float fSoftFactor, bool bSkyObjects,
                                              uint32_t uTemplateFlags)
{
    // Packs four switches into bits 0 to 3: the texture flag, softness, template bit 27 and
    // template bit 19. A textured, soft source that is not a sky object and has only bit 19 set
    // gives 1 + 2 + 8 = 11.
    return (bTextureFlag ? 1u : 0u) | (fSoftFactor > 0.0f && !bSkyObjects ? 2u : 0u) |
           (uTemplateFlags >> 27 & 1u) << 2 | (uTemplateFlags >> 19 & 1u) << 3;
}

uint32_t Tolva_PFX_RenderData::GetPipelineIndex(bool bVariant, uint32_t uTranslucencyMode)
{
    // Plain pipelines take indices 0 to 5 and variants 6 to 11, so a variant of class 4 is number
    // 10. The rows in GetPipelineHash have twelve entries to match.
    return (bVariant ? 6u : 0u) + GetTranslucencyClass(uTranslucencyMode);
}

uint32_t Tolva_PFX_RenderData::GetPipelineHash(PipelineSet eSet, uint32_t uIndex)
{
    static constexpr uint32_t kauHashes[3][12] = {
        {0xA1AE4333u, 0x6A99FD8Fu, 0x754D7EC1u, 0x6265E434u, 0x6EE1EA79u, 0x6DF97EF0u, 0x9C583A80u, 0xAE66DBDCu,
         0x0A0D018Eu, 0x84D627C1u, 0x7EB8FB46u, 0xC0C9417Du},
        {0x2A4E0DEAu, 0x85C12378u, 0x46022438u, 0x7D8D0A1Du, 0xB89F81B0u, 0x0BD20F59u, 0x8D0946F7u, 0x39C06805u,
         0x53CA98C5u, 0x102FB3EAu, 0x5E90F43Du, 0xE92CD826u},
        {0x25D5D131u, 0x619EC6D1u, 0x4B46163Fu, 0x596AAD76u, 0x58764977u, 0x5CE07532u, 0xE8672FFEu, 0xAF310D9Eu,
         0xF3A1608Cu, 0x85A05983u, 0x973501C4u, 0xB61CE03Fu},
    };
    // A set or index out of range falls back to entry 0, so the lookup never leaves the table.
    uint32_t const uSet = eSet < 3 ? static_cast<uint32_t>(eSet) : 0u;
    return kauHashes[uSet][uIndex < 12 ? uIndex : 0u];
}

uint32_t Tolva_PFX_RenderData::GetHeatHazePipelineHash(bool bVariant, bool bTrail)
{
    static constexpr uint32_t kauHashes[4] = {0xBB75460Eu, 0x1556BA7Eu, 0xEA28381Bu, 0x7D3ECFD1u};
    return kauHashes[(bVariant ? 2u : 0u) + (bTrail ? 1u : 0u)];
}

uint32_t Tolva_PFX_RenderData::GetRenderOrder(uint32_t uRenderType, bool bHeatHaze)
{
    // Heat haze is tested first and so overrides the order of the render type, even for the HUD
    // and sky objects.
    if (bHeatHaze)
        return 41;
    if (uRenderType == kuHUD)
        return 60;
    if (uRenderType == kuSkyObjects)
        return 16;
    return 40;
}

bool Tolva_PFX_RenderData::IsDrawable(bool bHasTemplate, uint32_t uCount, int iFirstVertex)
{
    // The sign is tested before the cast, since a negative first vertex would turn into a large
    // unsigned number.
    return bHasTemplate && uCount > 0 && iFirstVertex >= 0 && static_cast<uint32_t>(iFirstVertex) < kuMaxVertices;
}

void Tolva_PFX_RenderData::MakeSkyObjectViewport(float fScaleWidth, float fScaleHeight, uint32_t uMaxWidth,
                                                 uint32_t uMaxHeight, float fRenderScale,
                                                 Tolva_RUVO_ViewportState& rxOut)
{
    // Sizes are cut to whole pixels twice, first for the render scale and then for the object's
    // own scale: 1001 at 0.5 gives 500, and a quarter of that is 125.
    auto const uFullWidth = static_cast<uint32_t>(static_cast<float>(uMaxWidth) * fRenderScale);
    auto const uFullHeight = static_cast<uint32_t>(static_cast<float>(uMaxHeight) * fRenderScale);
    auto const uWidth = static_cast<uint32_t>(fScaleWidth * static_cast<float>(uFullWidth));
    auto const uHeight = static_cast<uint32_t>(fScaleHeight * static_cast<float>(uFullHeight));
    rxOut = Tolva_RUVO_ViewportState{};
    rxOut.m_afViewport[2] = static_cast<float>(uWidth);
    rxOut.m_afViewport[3] = static_cast<float>(uHeight);
    // The depth range is squeezed into its last thousandth, so sky objects keep their order among
    // themselves within that thin slice.
    rxOut.m_afViewport[4] = 0.999f;
    rxOut.m_afViewport[5] = 1.0f;
    rxOut.m_auScissor[2] = uWidth;
    rxOut.m_auScissor[3] = uHeight;
}

void Tolva_PFX_RenderData::SetHooks(Tolva_PFX_RenderHooks const& rxHooks)
{
    // The whole set is replaced, so a hook left empty in the new set is switched off. To change a
    // single one, copy GetHooks, edit the copy and set it again.
    PFXRenderLocal::g_xHooks = rxHooks;
}

Tolva_PFX_RenderHooks const& Tolva_PFX_RenderData::GetHooks()
{
    return PFXRenderLocal::g_xHooks;
}

// The colour is copied but the template is kept only as a pointer, so it has to outlive the
// adapter.
Tolva_RUVO_PFX_Trail::Tolva_RUVO_PFX_Trail(float const afColour[4], float fFade, Tolva_PFX_Trail_Template const* pxTemplate)
    : m_fFade(fFade), m_pxTemplate(pxTemplate)
{
    for (uint32_t u = 0; u < 4; ++u)
        m_afColour[u] = afColour[u];
}

Tolva_PFX_Vertex* Tolva_RUVO_PFX_Trail::AllocateVertices_Callback(Tolva_RUVO_PFX_Trail& rxAdapter, uint32_t uCount)
{
    int const iFirst = Tolva_PFX_RenderData::Reserve(uCount);
    if (iFirst < 0)
    {
        // With all three pointers null, AddTrailVertices refuses every element and GetFirstVertex
        // returns -1, so a failed allocation needs no other flag.
        rxAdapter.m_pxStart = rxAdapter.m_pxWrite = rxAdapter.m_pxEnd = nullptr;
        return nullptr;
    }
    rxAdapter.m_pxStart = rxAdapter.m_pxWrite = PFXRenderLocal::g_pxVertexWriteBuffer + iFirst;
    rxAdapter.m_pxEnd = rxAdapter.m_pxStart + uCount;
    return rxAdapter.m_pxStart;
}

void Tolva_RUVO_PFX_Trail::AddTrailVertices_Callback(Tolva_RUVO_PFX_Trail& rxAdapter, Tolva_Vector_3 const& rxPosition,
                                                     Tolva_Vector_3 const& rxSide, float a, float b)
{
    if (!rxAdapter.m_pxTemplate)
        return;
    Tolva_PFX_Trail_Template const& rxTemplate = *rxAdapter.m_pxTemplate;
    Tolva_PFX_TrailElement xElement;
    // The colour is worked out before the positions because the position step takes it as an
    // argument.
    Tolva_PFX_Effect::CalculateTrailElementColour(xElement.m_afColour, a, b, rxPosition, rxAdapter.m_xCameraPosition,
                                                  rxAdapter.m_afColour, rxTemplate);
    // Every element of a trail shares its age: its frames are found once.
    if (!(rxAdapter.m_xFrames.m_fAge == b))
        rxAdapter.m_xFrames.Find(rxTemplate, b);
    rxAdapter.m_xFrames.Fill(xElement.m_aafTexCoord0, xElement.m_aafTexCoord1, a, b, rxTemplate);
    xElement.m_fCrossfade = rxAdapter.m_xFrames.m_fCrossfade;
    Tolva_Vector_3 xSide = rxSide;
    Tolva_PFX_Effect::CalculateTrailElementVertexPositions(xElement.m_axPositions, xElement.m_afColour, rxPosition, xSide,
                                                           rxAdapter.m_xCameraPosition, a, b, rxTemplate);
    rxAdapter.AddTrailVertices(xElement);
    rxAdapter.m_xPreviousPosition = rxPosition;
}

bool Tolva_RUVO_PFX_Trail::AddTrailVertices(Tolva_PFX_TrailElement const& rxElement)
{
    // An element is written with both its vertices or not at all, so a range with an odd count
    // leaves its last vertex unused.
    if (!m_pxWrite || m_pxEnd - m_pxWrite < 2)
        return false;
    // Both vertices share the element's colour, ramp and crossfade.
    uint16_t const ausColour[4] = {PFXRenderLocal::Half(rxElement.m_afColour[0]), PFXRenderLocal::Half(rxElement.m_afColour[1]),
                                   PFXRenderLocal::Half(rxElement.m_afColour[2]), PFXRenderLocal::Half(rxElement.m_afColour[3] * m_fFade)};
    uint16_t const usRamp = PFXRenderLocal::Half(1.0f);
    uint16_t const usCrossfade = PFXRenderLocal::Half(rxElement.m_fCrossfade);
    // The two vertices usually share u: the second converts only what differs.
    auto const Coordinate = [&](float const (&raafCoordinates)[2][2], uint32_t k, uint32_t c, uint16_t const* pusFirst) {
        // The second vertex reads back what was stored in the first, so the loop below has to
        // write vertex 0 before vertex 1.
        return k == 1 && raafCoordinates[1][c] == raafCoordinates[0][c] ? pusFirst[c] : PFXRenderLocal::Half(raafCoordinates[k][c]);
    };
    for (uint32_t k = 0; k < 2; ++k)
    {
        Tolva_PFX_Vertex& rxVertex = m_pxWrite[k];
        PFXRenderLocal::SetPosition(rxVertex, rxElement.m_axPositions[k]);
        for (uint32_t c = 0; c < 4; ++c)
            rxVertex.m_ausColour[c] = ausColour[c];
        for (uint32_t c = 0; c < 2; ++c)
        {
            rxVertex.m_ausTexCoord0[c] = Coordinate(rxElement.m_aafTexCoord0, k, c, m_pxWrite[0].m_ausTexCoord0);
            rxVertex.m_ausTexCoord1[c] = Coordinate(rxElement.m_aafTexCoord1, k, c, m_pxWrite[0].m_ausTexCoord1);
        }
        rxVertex.m_usSoftRange = 0;
        rxVertex.m_ausAlphaRamp[0] = usRamp;
        rxVertex.m_ausAlphaRamp[1] = 0;
        rxVertex.m_usCrossfade = usCrossfade;
    }
    m_pxWrite += 2;
    ++m_uNumElements;
    return true;
}

void Tolva_RUVO_PFX_Trail::PrepareRenderData(void* pTrail)
{
    // The adapter can be used again for another trail: without this reset, a trail that allocates
    // nothing would still report the range of the one before.
    m_pxStart = m_pxWrite = m_pxEnd = nullptr;
    m_xPreviousPosition = Tolva_Vector_3();
    m_uNumElements = 0;
    // A trail hook takes over completely, and the adapter's own trail is used only when none is
    // set. With neither, nothing is written.
    if (PFXRenderLocal::g_xHooks.m_pfnGenerateTrail)
        PFXRenderLocal::g_xHooks.m_pfnGenerateTrail(pTrail, *this);
    else if (m_pxTrail)
        m_pxTrail->PrepareRenderData(m_uCameraMask, m_uRenderType, *this, &m_xCameraPosition, AllocateVertices_Callback,
                                     AddTrailVertices_Callback);
}

int Tolva_RUVO_PFX_Trail::GetFirstVertex() const
{
    if (!m_pxStart || !PFXRenderLocal::g_pxVertexWriteBuffer)
        return -1;
    // The index is measured from the start of the mapped buffer, so it has to be asked for before
    // Unmap clears that pointer; afterwards the answer is -1.
    return static_cast<int>(m_pxStart - PFXRenderLocal::g_pxVertexWriteBuffer);
}

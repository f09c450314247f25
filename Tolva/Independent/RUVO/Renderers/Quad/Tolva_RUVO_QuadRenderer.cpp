#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"

#include <cstring>
#include <memory>
#include <vector>

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Overlay_Quad.h"

namespace Tolva_RUVO_QuadRenderer_Local
{
// Without a device the frame's vertices go here.
std::unique_ptr<Tolva_RUVO_QuadRenderer::Vertex[]> g_pxHostVertices;
std::vector<Tolva_RUVO_QuadRenderer::Quad> g_axCaptured;

// Tests' copy of a quad as it was added (kept out of the adding path).
[[gnu::noinline]] void Capture(Tolva_Overlay_Quad const& rxQuad, Tolva_RUVO_QuadRenderer::Vertex const* pxOut)
{
    Tolva_RUVO_QuadRenderer::Quad& rxCopy = g_axCaptured.emplace_back();
    for (int i = 0; i < 4; ++i)
    {
        rxCopy.m_afX[i] = rxQuad.m_afX[i];
        rxCopy.m_afY[i] = rxQuad.m_afY[i];
        rxCopy.m_afU[i] = rxQuad.m_afU[i];
        rxCopy.m_afV[i] = rxQuad.m_afV[i];
        rxCopy.m_auColour[i] = pxOut[i].m_uColour;
    }
    rxCopy.m_iTextureIndex = rxQuad.m_iTextureIndex;
    rxCopy.m_iTranslucencyMode = rxQuad.m_iTranslucencyMode;
    rxCopy.m_iRadialClipTag = rxQuad.m_iRadialClipTag;
    rxCopy.m_bBrightness = rxQuad.m_bBrightness;
}
}  // namespace Tolva_RUVO_QuadRenderer_Local

// ---------------------------------------------------------------------------
// Batch records

void Tolva_RUVO_QuadBufferDesc::Start(Tolva_Overlay_Quad const& rxQuad)
{
    Tolva_RUVO_QuadRenderer::EnsureMapped();
    m_uFirstQuad = Tolva_RUVO_QuadRenderer::s_uVertexBufferPosition;
    m_iTextureIndex = rxQuad.m_iTextureIndex;
    m_iTranslucencyMode = rxQuad.m_iTranslucencyMode;
    m_iRadialClipTag = rxQuad.m_iRadialClipTag;
}

void Tolva_RUVO_QuadBufferDesc::Start(int32_t iTextureIndex, uint32_t uTranslucencyMode)
{
    Tolva_RUVO_QuadRenderer::EnsureMapped();
    m_uFirstQuad = Tolva_RUVO_QuadRenderer::s_uVertexBufferPosition;
    m_iTextureIndex = iTextureIndex;
    m_iTranslucencyMode = static_cast<int32_t>(uTranslucencyMode);
}

void Tolva_RUVO_QuadBufferDesc::Start(Tolva_Platform_Font_DistanceFieldSettings const& rxMethod,
                                      uint32_t uTranslucencyMode)
{
    Start(kiDistanceFieldTexture, uTranslucencyMode);
    m_xDistanceField = rxMethod;
}

void Tolva_RUVO_QuadBufferDesc::Add(uint32_t uCount)
{
    m_uQuadCount += uCount;
    Tolva_RUVO_QuadRenderer::s_uVertexBufferPosition += uCount;
}

// ---------------------------------------------------------------------------
// Adding quads

bool Tolva_RUVO_QuadRenderer::EnsureMapped()
{
    using namespace Tolva_RUVO_QuadRenderer_Local;
    if (s_pxMappedVertexBuffer)
        return true;
    s_pxMappedVertexBuffer = static_cast<Vertex*>(Platform_MapVertexBuffer());
    if (!s_pxMappedVertexBuffer)
    {
        if (!g_pxHostVertices)
            g_pxHostVertices = std::make_unique<Vertex[]>(size_t{kuMaxQuadsPerFrame} * 4);
        s_pxMappedVertexBuffer = g_pxHostVertices.get();
    }
    return true;
}

Tolva_RUVO_QuadBufferDesc& Tolva_RUVO_QuadRenderer::OpenBatch()
{
    if (s_axBatches[s_uCurrentBatch].m_uQuadCount)
    {
        // Starting the last record again would move its range over quads
        // it already holds: those are recorded first.
        if (s_uCurrentBatch + 1 < kuMaxBatches)
            ++s_uCurrentBatch;
        else
            Flush();
    }
    return s_axBatches[s_uCurrentBatch];
}

bool Tolva_RUVO_QuadRenderer::Render(Tolva_Overlay_Quad const& rxQuad)
{
    using namespace Tolva_RUVO_QuadRenderer_Local;
    int const iWidth = Tolva_Viewport::GetWidth();
    int const iHeight = Tolva_Viewport::GetHeight();
    if (s_uVertexBufferPosition >= kuMaxQuadsPerFrame || iWidth <= 0 || iHeight <= 0)
        return false;
    Tolva_RUVO_QuadBufferDesc* pxBatch = &s_axBatches[s_uCurrentBatch];
    if (rxQuad.m_iTranslucencyMode != pxBatch->m_iTranslucencyMode ||
        rxQuad.m_iTextureIndex != pxBatch->m_iTextureIndex || rxQuad.m_iRadialClipTag != pxBatch->m_iRadialClipTag ||
        rxQuad.m_bBrightness || pxBatch->m_bBrightness)
    {
        pxBatch = &OpenBatch();
        pxBatch->Start(rxQuad);
    }
    // The scale is kept while the viewport keeps its size.
    static int s_iScaleWidth = 0;
    static int s_iScaleHeight = 0;
    static float s_fScaleX = 0.0f;
    static float s_fScaleY = 0.0f;
    if (iWidth != s_iScaleWidth || iHeight != s_iScaleHeight)
    {
        s_iScaleWidth = iWidth;
        s_iScaleHeight = iHeight;
        s_fScaleX = 2.0f / static_cast<float>(iWidth);
        s_fScaleY = 2.0f / static_cast<float>(iHeight);
    }
    // Read whole before anything is written: a store through the vertex
    // pointer could otherwise be taken to change the quad.
    float afX[4], afY[4], afU[4], afV[4];
    uint32_t auColour[4];
    std::memcpy(afX, rxQuad.m_afX, sizeof afX);
    std::memcpy(afY, rxQuad.m_afY, sizeof afY);
    std::memcpy(afU, rxQuad.m_afU, sizeof afU);
    std::memcpy(afV, rxQuad.m_afV, sizeof afV);
    std::memcpy(auColour, rxQuad.m_auColour, sizeof auColour);
    if (!rxQuad.m_bPerCornerColour)
        auColour[1] = auColour[2] = auColour[3] = auColour[0];
    float const fScaleX = s_fScaleX;
    float const fScaleY = s_fScaleY;
    Vertex* const pxOut = s_pxMappedVertexBuffer + size_t{s_uVertexBufferPosition} * 4;
    for (int i = 0; i < 4; ++i)
    {
        pxOut[i].m_fX = afX[i] * fScaleX - 1.0f;
        pxOut[i].m_fY = 1.0f - afY[i] * fScaleY;
        pxOut[i].m_fU = afU[i];
        pxOut[i].m_fV = afV[i];
        pxOut[i].m_uColour = auColour[i];
    }
    if (s_bCapture) [[unlikely]]
        Tolva_RUVO_QuadRenderer_Local::Capture(rxQuad, pxOut);
    pxBatch->Add(1);
    pxBatch->m_bBrightness = rxQuad.m_bBrightness;
    // A brightness quad is a batch of its own; at the last record the mark
    // itself makes the next quad open a new batch.
    if (rxQuad.m_bBrightness && s_uCurrentBatch + 1 < kuMaxBatches)
        ++s_uCurrentBatch;
    return true;
}

void Tolva_RUVO_QuadRenderer::BeginBatch(int32_t iTextureIndex, uint32_t uTranslucencyMode)
{
    OpenBatch().Start(iTextureIndex, uTranslucencyMode);
}

void Tolva_RUVO_QuadRenderer::BeginBatch(Tolva_Platform_Font_DistanceFieldSettings const& rxMethod,
                                         uint32_t uTranslucencyMode)
{
    OpenBatch().Start(rxMethod, uTranslucencyMode);
}

bool Tolva_RUVO_QuadRenderer::AddVertices(void const* pQuads, uint32_t uCount)
{
    // Compared without forming position + count, which could wrap.
    if (uCount > kuMaxQuadsPerFrame - s_uVertexBufferPosition || (uCount && !pQuads))
        return false;
    EnsureMapped();
    std::memcpy(s_pxMappedVertexBuffer + size_t{s_uVertexBufferPosition} * 4, pQuads, size_t{uCount} * kuQuadBytes);
    s_axBatches[s_uCurrentBatch].Add(uCount);
    return true;
}

void Tolva_RUVO_QuadRenderer::EndBatch()
{
    if (s_axBatches[s_uCurrentBatch].m_uQuadCount && s_uCurrentBatch + 1 < kuMaxBatches)
        ++s_uCurrentBatch;
}

// ---------------------------------------------------------------------------
// Recording

void Tolva_RUVO_QuadRenderer::Flush()
{
    if (!s_axBatches[0].m_uQuadCount)
        return;
    Platform_RecordBatches(s_uCurrentOrder, s_axBatches, s_uCurrentBatch);
    for (uint32_t u = 0; u <= s_uCurrentBatch; ++u)
        s_axBatches[u].Empty();
    s_uCurrentBatch = 0;
}

void Tolva_RUVO_QuadRenderer::EndFrame()
{
    Flush();
    Platform_SubmitFrame();
    s_pxMappedVertexBuffer = nullptr;
    s_uVertexBufferPosition = 0;
    s_uCurrentOrderOffset = 0;
    if (s_bCapture)
        Tolva_RUVO_QuadRenderer_Local::g_axCaptured.clear();
}

bool Tolva_RUVO_QuadRenderer::SetCurrentOrder(uint32_t uOrder, uint32_t uOffset)
{
    if (uOrder >= kuRenderOrders)
    {
        Tolva_CommandConsole::Printf("Quad renderer: render order %u refused (orders are 0 to %u)\n", uOrder,
                                     kuRenderOrders - 1);
        return false;
    }
    if (s_bOrderSaved)
    {
        // One level only: a second save would lose the order to go back to.
        Tolva_CommandConsole::Printf("Quad renderer: render order %u refused while order %u is saved\n", uOrder,
                                     s_uSavedOrder);
        return false;
    }
    s_uSavedOrder = s_uCurrentOrder;
    s_uSavedOrderOffset = s_uCurrentOrderOffset;
    s_bOrderSaved = true;
    s_uCurrentOrder = uOrder;
    s_uCurrentOrderOffset = uOffset;
    return true;
}

void Tolva_RUVO_QuadRenderer::ResetCurrentOrder(uint32_t& ruOrder, uint32_t& ruOffset)
{
    ruOrder = s_uCurrentOrder;
    ruOffset = s_uCurrentOrderOffset;
    s_uCurrentOrder = s_uSavedOrder;
    s_uCurrentOrderOffset = s_uSavedOrderOffset;
    s_bOrderSaved = false;
}

// ---------------------------------------------------------------------------
// Tests

Tolva_RUVO_QuadRenderer::Quad const* Tolva_RUVO_QuadRenderer::GetQuad(uint32_t uIndex)
{
    auto const& raxCaptured = Tolva_RUVO_QuadRenderer_Local::g_axCaptured;
    return uIndex < raxCaptured.size() ? &raxCaptured[uIndex] : nullptr;
}

void Tolva_RUVO_QuadRenderer::Test_SetCapture(bool bOn)
{
    s_bCapture = bOn;
    Tolva_RUVO_QuadRenderer_Local::g_axCaptured.clear();
}

void Tolva_RUVO_QuadRenderer::Test_Reset()
{
    for (Tolva_RUVO_QuadBufferDesc& rxBatch : s_axBatches)
        rxBatch = Tolva_RUVO_QuadBufferDesc{};
    s_uCurrentBatch = 0;
    s_pxMappedVertexBuffer = nullptr;
    s_uVertexBufferPosition = 0;
    s_uCurrentOrder = s_uSavedOrder = kuInitialRenderOrder;
    s_uCurrentOrderOffset = s_uSavedOrderOffset = 0;
    s_bOrderSaved = false;
    Tolva_RUVO_QuadRenderer_Local::g_axCaptured.clear();
}

#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Overlay_Quad.h"

namespace Tolva_RUVO_QuadRenderer_Local
{
namespace
{
// Without a device the frame's vertices go here.
std::unique_ptr<Tolva_RUVO_QuadRenderer::Vertex[]> g_pxHostVertices;
std::vector<Tolva_RUVO_QuadRenderer::Quad> g_axCaptured;

// Four lanes of the quad's corners (the compilers' vector extension).
using Vec4F = float __attribute__((vector_size(16)));
using Vec4U = uint32_t __attribute__((vector_size(16)));
static_assert(sizeof(Tolva_RUVO_QuadRenderer::Vertex) == 20 && offsetof(Tolva_RUVO_QuadRenderer::Vertex, m_fV) == 12 &&
              offsetof(Tolva_RUVO_QuadRenderer::Vertex, m_uColour) == 16);
template <class T>
T Load4(void const* pSource)
{
    T xValue;
    std::memcpy(&xValue, pSource, sizeof xValue);
    return xValue;
}

// The clip-space scale, made for the viewport size it names (never one
// without an area).
struct Scale
{
    int m_iWidth = 0;
    int m_iHeight = 0;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
};
Scale g_xScale;

// Tests' copy of a quad as it was added (kept out of the adding path); true.
[[gnu::noinline]] bool Capture(Tolva_Overlay_Quad const& rxQuad, Tolva_RUVO_QuadRenderer::Vertex const* pxOut)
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
    return true;
}
}  // namespace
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
    // The common case: room left, the viewport the scale was made for, and
    // the current batch's state. Anything else goes the long way.
    Tolva_RUVO_QuadBufferDesc& rxBatch = s_axBatches[s_uCurrentBatch];
    if (s_uVertexBufferPosition >= kuMaxQuadsPerFrame || Tolva_Viewport::GetWidth() != g_xScale.m_iWidth ||
        Tolva_Viewport::GetHeight() != g_xScale.m_iHeight ||
        rxQuad.m_iTranslucencyMode != rxBatch.m_iTranslucencyMode ||
        rxQuad.m_iTextureIndex != rxBatch.m_iTextureIndex || rxQuad.m_iRadialClipTag != rxBatch.m_iRadialClipTag ||
        rxQuad.m_bBrightness || rxBatch.m_bBrightness) [[unlikely]]
        return RenderWithNewState(rxQuad);
    return WriteQuad(rxQuad, rxBatch);
}

bool Tolva_RUVO_QuadRenderer::RenderWithNewState(Tolva_Overlay_Quad const& rxQuad)
{
    using namespace Tolva_RUVO_QuadRenderer_Local;
    int const iWidth = Tolva_Viewport::GetWidth();
    int const iHeight = Tolva_Viewport::GetHeight();
    if (s_uVertexBufferPosition >= kuMaxQuadsPerFrame || iWidth <= 0 || iHeight <= 0)
        return false;
    // The scale is kept while the viewport keeps its size (only sizes with
    // an area are kept, so the common case needs no area test).
    if (iWidth != g_xScale.m_iWidth || iHeight != g_xScale.m_iHeight)
    {
        g_xScale.m_iWidth = iWidth;
        g_xScale.m_iHeight = iHeight;
        g_xScale.m_fX = 2.0f / static_cast<float>(iWidth);
        g_xScale.m_fY = 2.0f / static_cast<float>(iHeight);
    }
    Tolva_RUVO_QuadBufferDesc* pxBatch = &s_axBatches[s_uCurrentBatch];
    if (rxQuad.m_iTranslucencyMode != pxBatch->m_iTranslucencyMode ||
        rxQuad.m_iTextureIndex != pxBatch->m_iTextureIndex || rxQuad.m_iRadialClipTag != pxBatch->m_iRadialClipTag ||
        rxQuad.m_bBrightness || pxBatch->m_bBrightness)
    {
        pxBatch = &OpenBatch();
        pxBatch->Start(rxQuad);
    }
    return WriteQuad(rxQuad, *pxBatch);
}

inline bool Tolva_RUVO_QuadRenderer::WriteQuad(Tolva_Overlay_Quad const& rxQuad, Tolva_RUVO_QuadBufferDesc& rxBatch)
{
    using namespace Tolva_RUVO_QuadRenderer_Local;
    // The quad's four corners are read as rows (x, y, u, v, colour), turned
    // into clip space four at a time and transposed into the vertices: one
    // 16-byte store of (x, y, u, v) and one of the colour per vertex. Every
    // read comes before the first store.
    uint32_t const uPosition = s_uVertexBufferPosition;
    Vec4F const xX = Load4<Vec4F>(rxQuad.m_afX) * g_xScale.m_fX - 1.0f;
    Vec4F const xY = 1.0f - Load4<Vec4F>(rxQuad.m_afY) * g_xScale.m_fY;
    Vec4F const xU = Load4<Vec4F>(rxQuad.m_afU);
    Vec4F const xV = Load4<Vec4F>(rxQuad.m_afV);
    Vec4U xColour = Load4<Vec4U>(rxQuad.m_auColour);
    bool const bBrightness = rxQuad.m_bBrightness;
    if (!rxQuad.m_bPerCornerColour)
        xColour = __builtin_shufflevector(xColour, xColour, 0, 0, 0, 0);
    Vec4F const xXY01 = __builtin_shufflevector(xX, xY, 0, 4, 1, 5);
    Vec4F const xXY23 = __builtin_shufflevector(xX, xY, 2, 6, 3, 7);
    Vec4F const xUV01 = __builtin_shufflevector(xU, xV, 0, 4, 1, 5);
    Vec4F const xUV23 = __builtin_shufflevector(xU, xV, 2, 6, 3, 7);
    Vec4F const axCorner[4] = {
        __builtin_shufflevector(xXY01, xUV01, 0, 1, 4, 5), __builtin_shufflevector(xXY01, xUV01, 2, 3, 6, 7),
        __builtin_shufflevector(xXY23, xUV23, 0, 1, 4, 5), __builtin_shufflevector(xXY23, xUV23, 2, 3, 6, 7)};
    uint32_t const auColour[4] = {xColour[0], xColour[1], xColour[2], xColour[3]};
    Vertex* const pxOut = s_pxMappedVertexBuffer + size_t{uPosition} * 4;
    unsigned char* const pOut = reinterpret_cast<unsigned char*>(pxOut);
    for (int i = 0; i < 4; ++i)
    {
        std::memcpy(pOut + i * sizeof(Vertex), &axCorner[i], sizeof(Vec4F));
        std::memcpy(pOut + i * sizeof(Vertex) + offsetof(Vertex, m_uColour), &auColour[i], sizeof(uint32_t));
    }
    ++rxBatch.m_uQuadCount;
    s_uVertexBufferPosition = uPosition + 1;
    // A brightness quad is a batch of its own; at the last record the mark
    // itself makes the next quad open a new batch.
    if (bBrightness) [[unlikely]]
    {
        rxBatch.m_bBrightness = true;
        if (s_uCurrentBatch + 1 < kuMaxBatches)
            ++s_uCurrentBatch;
    }
    if (s_bCapture) [[unlikely]]
        return Capture(rxQuad, pxOut);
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

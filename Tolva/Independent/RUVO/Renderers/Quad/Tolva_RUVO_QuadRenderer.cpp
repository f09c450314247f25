#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"

#include "Tolva/Independent/Rendering/Tolva_Overlay_Quad.h"

#include <algorithm>
#include <memory>

namespace
{
std::unique_ptr<Tolva_RUVO_QuadRenderer::Quad[]> g_pxBatch;
uint32_t g_uCount = 0;
}  // namespace

bool Tolva_RUVO_QuadRenderer::Render(Tolva_Overlay_Quad const& rxQuad)
{
    if (g_uCount >= kuMaxQuadsPerFrame)
        return false;
    if (!g_pxBatch)
        g_pxBatch = std::make_unique<Quad[]>(kuMaxQuadsPerFrame);
    Quad& rxOut = g_pxBatch[g_uCount++];
    std::copy(rxQuad.m_afX, rxQuad.m_afX + 4, rxOut.m_afX);
    std::copy(rxQuad.m_afY, rxQuad.m_afY + 4, rxOut.m_afY);
    std::copy(rxQuad.m_afU, rxQuad.m_afU + 4, rxOut.m_afU);
    std::copy(rxQuad.m_afV, rxQuad.m_afV + 4, rxOut.m_afV);
    for (int i = 0; i < 4; ++i)
        rxOut.m_auColour[i] = rxQuad.m_bPerCornerColour ? rxQuad.m_auColour[i] : rxQuad.m_auColour[0];
    rxOut.m_iTextureIndex = rxQuad.m_iTextureIndex;
    rxOut.m_iTranslucencyMode = rxQuad.m_iTranslucencyMode;
    rxOut.m_iRadialClipTag = rxQuad.m_iRadialClipTag;
    rxOut.m_bBrightness = rxQuad.m_bBrightness;
    return true;
}

uint32_t Tolva_RUVO_QuadRenderer::GetQuadCount()
{
    return g_uCount;
}

Tolva_RUVO_QuadRenderer::Quad const* Tolva_RUVO_QuadRenderer::GetQuad(uint32_t uIndex)
{
    return uIndex < g_uCount ? &g_pxBatch[uIndex] : nullptr;
}

void Tolva_RUVO_QuadRenderer::EndFrame()
{
    g_uCount = 0;
}

/*
 * Builds textured, coloured quads for font drawing and passes them to the RUVO quad renderer.
 * Positions are converted from viewport pixels to clip space, while texture coordinates and
 * colours are stored as given. For batches, BeginBatchedQuad2D lends out the renderer's own quad
 * array, the caller fills it, and one of the End methods draws it between a render method's Begin
 * and End.
 */
#include "Tolva/Independent/Rendering/Tolva_Platform_Font.h"

#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"

// The corners run round the quad: origin, along A, along A and B, along B. Two free edge vectors
// allow rotated or slanted quads.
void Tolva_Platform_Font_Quad2D::SetPosition(Tolva_Vector_2 const& rxOrigin, Tolva_Vector_2 const& rxEdgeA,
                                             Tolva_Vector_2 const& rxEdgeB)
{
    Tolva_Vector_2 const axCorners[4] = {rxOrigin, rxOrigin + rxEdgeA, rxOrigin + rxEdgeA + rxEdgeB,
                                         rxOrigin + rxEdgeB};
    float const fScaleX = 2.0f / static_cast<float>(Tolva_Viewport::GetWidth());
    float const fScaleY = 2.0f / static_cast<float>(Tolva_Viewport::GetHeight());
    for (int i = 0; i < 4; ++i)
    {
        // Pixel y grows downwards and clip y upwards, hence the flip. In a 1280 by 720 viewport,
        // pixel (640, 0) becomes (0, 1) and (0, 720) becomes (-1, -1).
        m_axVertices[i].m_fX = axCorners[i].x * fScaleX - 1.0f;
        m_axVertices[i].m_fY = 1.0f - axCorners[i].y * fScaleY;
    }
}

void Tolva_Platform_Font_Quad2D::SetPosition(float fX, float fY, float fW, float fH)
{
    SetPosition(Tolva_Vector_2(fX, fY), Tolva_Vector_2(fW, 0.0f), Tolva_Vector_2(0.0f, fH));
}

// Must keep the corner order of SetPosition, or the texture would be twisted across the quad.
void Tolva_Platform_Font_Quad2D::SetUV(Tolva_Vector_2 const& rxOrigin, Tolva_Vector_2 const& rxEdgeA,
                                       Tolva_Vector_2 const& rxEdgeB)
{
    Tolva_Vector_2 const axCorners[4] = {rxOrigin, rxOrigin + rxEdgeA, rxOrigin + rxEdgeA + rxEdgeB,
                                         rxOrigin + rxEdgeB};
    for (int i = 0; i < 4; ++i)
    {
        m_axVertices[i].m_fU = axCorners[i].x;
        m_axVertices[i].m_fV = axCorners[i].y;
    }
}

void Tolva_Platform_Font_Quad2D::SetUV(float fU, float fV, float fW, float fH)
{
    SetUV(Tolva_Vector_2(fU, fV), Tolva_Vector_2(fW, 0.0f), Tolva_Vector_2(0.0f, fH));
}

void Tolva_Platform_Font_Quad2D::SetColour(uint32_t uColour)
{
    for (Tolva_RUVO_QuadRenderer::Vertex& rxVertex : m_axVertices)
        rxVertex.m_uColour = uColour;
}

void Tolva_Platform_Font_Quad2D::SetColour(uint32_t uTopLeft, uint32_t uTopRight, uint32_t uBottomLeft,
                                           uint32_t uBottomRight)
{
    m_axVertices[0].m_uColour = uTopLeft;
    m_axVertices[1].m_uColour = uTopRight;
    // The parameters go row by row but the vertices go round the quad, so bottom right comes
    // before bottom left.
    m_axVertices[2].m_uColour = uBottomRight;
    m_axVertices[3].m_uColour = uBottomLeft;
}

Tolva_Platform_Font_Quad2D* Tolva_Platform_Font_Renderer::BeginBatchedQuad2D(uint32_t uCount)
{
    if (uCount >= kuMaxBatchedQuads)
        return nullptr;
    // The End methods draw this many quads, so the caller has to fill them all. A null return
    // leaves the earlier count in place.
    m_uNumBatchedQuads = uCount;
    return m_xBatchedQuads;
}

void Tolva_Platform_Font_Renderer::EndBatchedQuad2D(Tolva_Font_RenderMethod& rxMethod)
{
    rxMethod.Begin();
    Render(m_xBatchedQuads, m_uNumBatchedQuads);
    rxMethod.End();
}

// Draws the same batch once per method, which works because EndBatchedQuad2D leaves the quads and
// their count untouched. Null entries are skipped, and a null array draws nothing.
void Tolva_Platform_Font_Renderer::EndMultiBatchedQuad2D(uint32_t uCount, Tolva_Font_RenderMethod** ppxMethods)
{
    for (uint32_t u = 0; ppxMethods && u < uCount; ++u)
        if (ppxMethods[u])
            EndBatchedQuad2D(*ppxMethods[u]);
}

void Tolva_Platform_Font_Renderer::Render(Tolva_Platform_Font_Quad2D const* pxQuads, uint32_t uCount)
{
    Tolva_RUVO_QuadRenderer::AddVertices(pxQuads, uCount);
}

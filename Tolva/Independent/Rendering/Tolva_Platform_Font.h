#pragma once
// The device side of text: glyph quads already in the quad renderer's
// vertex format (clip space, converted when positions are set), the render
// methods that open the matching quad batch (a plain glyph texture, or
// distance-field glyphs with their effect settings), and the renderer that
// appends a batch of glyph quads to the quad renderer.
//
//   Tolva_Platform_Font_Quad2D* pxQuads = xRenderer.BeginBatchedQuad2D(uCount);   // null: no room
//   pxQuads[0].SetPosition(x, y, w, h);  pxQuads[0].SetUV(u, v, du, dv);  pxQuads[0].SetColour(c);
//   xRenderer.EndBatchedQuad2D(xMethod);   // Begin, the quads, End
//
// Threads: main (render) thread only.
#include <cstdint>

#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"
#include "Tolva/Independent/Rendering/Tolva_Platform_Font_Settings.h"

class Tolva_Vector_2;

// Four vertices, corners top-left, top-right, bottom-right, bottom-left.
struct Tolva_Platform_Font_Quad2D
{
    Tolva_RUVO_QuadRenderer::Vertex m_axVertices[4];

    // Corners origin, origin + a, origin + a + b, origin + b (pixels), in
    // clip space for the viewport of this moment.
    void SetPosition(Tolva_Vector_2 const& rxOrigin, Tolva_Vector_2 const& rxEdgeA, Tolva_Vector_2 const& rxEdgeB);
    void SetPosition(float fX, float fY, float fW, float fH);
    void SetUV(Tolva_Vector_2 const& rxOrigin, Tolva_Vector_2 const& rxEdgeA, Tolva_Vector_2 const& rxEdgeB);
    void SetUV(float fU, float fV, float fW, float fH);
    void SetColour(uint32_t uColour);
    // Stored in corner order: the third argument lands bottom-left (corner 3).
    void SetColour(uint32_t uTopLeft, uint32_t uTopRight, uint32_t uBottomLeft, uint32_t uBottomRight);
};
static_assert(sizeof(Tolva_Platform_Font_Quad2D) == Tolva_RUVO_QuadRenderer::kuQuadBytes);

// What the front half's render methods are to this renderer. The dirty flag
// says a parameter changed since the method was last begun.
class Tolva_Font_RenderMethod
{
public:
    virtual ~Tolva_Font_RenderMethod() = default;
    virtual void Begin() = 0;
    virtual void End() = 0;
    bool IsDirty() const { return m_bDirty; }

protected:
    void MarkDirty() { m_bDirty = true; }
    void ClearDirty() { m_bDirty = false; }

private:
    bool m_bDirty = false;
};

class Tolva_Platform_Font_RenderMethod_Normal : public Tolva_Font_RenderMethod
{
public:
    uint32_t m_uTranslucencyMode = 0;
    int32_t m_iTextureIndex = -1;
    bool m_bSRGB = false;
    // A plain glyph batch with the texture and mode.
    void Begin() override { Tolva_RUVO_QuadRenderer::BeginBatch(m_iTextureIndex, m_uTranslucencyMode); }
    void End() override {}
};

class Tolva_Platform_Font_RenderMethod_DistanceField : public Tolva_Font_RenderMethod
{
public:
    Tolva_Platform_Font_DistanceFieldSettings m_xSettings;
    // A distance-field batch carrying a copy of the settings.
    void Begin() override
    {
        Tolva_RUVO_QuadRenderer::BeginBatch(m_xSettings, static_cast<uint32_t>(m_xSettings.m_iTranslucencyMode));
    }
    void End() override {}
};

class Tolva_Platform_Font_Renderer
{
public:
    static constexpr uint32_t kuMaxBatchedQuads = 1024;

    // The batch array when uCount is below 1,024, else null (no room).
    Tolva_Platform_Font_Quad2D* BeginBatchedQuad2D(uint32_t uCount);
    Tolva_Platform_Font_Quad2D* BeginMultiBatchedQuad2D(uint32_t uCount) { return BeginBatchedQuad2D(uCount); }
    // Begin, the batched quads, End; a group that would pass the quad
    // renderer's frame is dropped whole.
    void EndBatchedQuad2D(Tolva_Font_RenderMethod& rxMethod);
    // The same quads once per method, in order.
    void EndMultiBatchedQuad2D(uint32_t uCount, Tolva_Font_RenderMethod** ppxMethods);
    void Begin(Tolva_Font_RenderMethod& rxMethod) { rxMethod.Begin(); }
    void End(Tolva_Font_RenderMethod& rxMethod) { rxMethod.End(); }
    void Render(Tolva_Platform_Font_Quad2D const* pxQuads, uint32_t uCount);
    uint32_t GetBatchedCount() const { return m_uNumBatchedQuads; }

private:
    // Stands for the front half's batch array until the font front is built.
    Tolva_Platform_Font_Quad2D m_xBatchedQuads[kuMaxBatchedQuads] = {};
    uint32_t m_uNumBatchedQuads = 0;
};

#pragma once
// Tolva_RUVO_QuadRenderer: collects the frame's screen-space quads, in the
// order they are added, into the current 2D batch: corners, texture
// coordinates, a colour per corner (the first for all unless the quad has
// its own per corner), texture index, blend selection, radial-clip tag and
// brightness flag. At most 4,096 quads a frame; further quads are dropped.
// The batch is emptied when the frame ends. Recording the batch into
// command buffers is not built yet: nothing is drawn.
//
//   xQuad.SetRectXY(0, 0, 64, 64);
//   xQuad.Render(true);   // -> Tolva_RUVO_QuadRenderer::Render(xQuad)
//
// Threads: main (render) thread only.
#include <cstdint>

class Tolva_Overlay_Quad;

class Tolva_RUVO_QuadRenderer
{
public:
    static constexpr uint32_t kuMaxQuadsPerFrame = 4096;

    struct Quad
    {
        float m_afX[4];
        float m_afY[4];
        float m_afU[4];
        float m_afV[4];
        uint32_t m_auColour[4];
        int m_iTextureIndex;
        int m_iTranslucencyMode;
        int m_iRadialClipTag;
        bool m_bBrightness;
    };

    // False when the frame's batch is full (the quad is dropped).
    static bool Render(Tolva_Overlay_Quad const& rxQuad);
    static uint32_t GetQuadCount();
    // Null past GetQuadCount().
    static Quad const* GetQuad(uint32_t uIndex);
    // Empties the batch (the end of the frame).
    static void EndFrame();
};

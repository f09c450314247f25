#pragma once
// Metal stand-in: a frame view, a look at what recorded command buffers would
// have drawn on a host without a GPU.
//
// StandIn_ViewFrame replays the buffers' commands in the order given. Each
// render pass (or parallel render pass) paints into a picture of its colour
// attachment 0's texture and a float depth plane of its depth attachment's
// texture, both kept per texture across the buffers; Clear loads are
// applied. Draws (Draw, and DrawIndexed with 16-bit indices) of triangles
// and triangle strips are painted with the state last set in their encoder:
// pipeline, vertex buffers, viewport, scissor rectangle, cull mode, front
// winding and depth-stencil state (depth test and write; no blending).
//   Position: the pipeline's "POSITION" attribute (Float, Half formats) at
//     its buffer's stride, times the view-projection matrix (16 floats, row
//     vectors) 128 bytes into a bound buffer range that carries the debug
//     marker "Tolva_RUVO_FrameConstants", else taken as clip space.
//   Colour: the "COLOR" attribute (Float RGBA, or UChar4Normalized read as
//     the engine's 0xAARRGGBB word: blue in the first byte) times
//     fragment texture 0 point-sampled at "TEXCOORD" (8-bit RGBA or BGRA
//     textures with memory); without either, a flat colour made from the
//     vertex function's name.
//   Sky: a draw of one triangle from the vertex index (no POSITION, no
//     vertex buffer read) with a bound range marked
//     "Tolva_ProceduralSky_Constants" covers the viewport on its far plane
//     (depth tested, never written); each pixel takes the sky's colour along
//     its direction, from the inverse view-projection, the Perez rows and the
//     sun's direction in those constants.
//   Full-screen copies: any other draw of one triangle from the vertex
//     index whose fragment texture 0 shows a picture painted before (the
//     texture itself, a view of the same level and slice, or a texture over
//     the same memory) paints its viewport as a copy of that picture
//     (nearest texel, no depth test). With a bound range marked
//     "Tolva_ToneMapping_ApplyConstants" the copy goes through the tone
//     curve those constants give: the source's log-average luminance over
//     the metering window (floats 0-3) brought to the key value (float 8),
//     then L (1 + L / white²) / (1 + L) with white² at float 9, the hue
//     kept; stored encoded into an sRGB target.
//   Full-screen effects: such a draw with a bound range marked
//     "Tolva_FSFX_ColourCorrectionConstants" (float 0: the blend) and a 3D
//     8-bit table with memory at fragment texture 2 paints the source's
//     colours looked up in the table (red along its width, green down its
//     rows, blue through its planes; the ends at 0 and 255, blended between
//     the eight nearest texels), blended by the clamped constant; with
//     ranges marked "Tolva_FSFX_RadialBlurWeights" (four weights) and
//     "Tolva_FSFX_RadialBlurTaps" (four 4 x 4 matrices, row vectors) each
//     pixel is the weighted sum of the source at its four taps, a tap's
//     place the pixel's (x = 2u - 1, y = 2v - 1) times its matrix.
//   Work of another framework that tells what it reads and writes
//     (MTL::StandIn_ExternalCopy, an upscaler) paints the written texture
//     as the read rectangle scaled to the written one (nearest texel).
// Listed but not painted: draws whose pipeline adds to colour target 0
// (blending with a destination factor of one: light the view cannot shade),
// draws without a pipeline or a position (other than the full-screen ones
// above), draws reading past a buffer, draws with a vertex at w <= 0,
// other primitives, 32-bit indices, compute and blit passes and work of
// other frameworks that tells nothing. Every pass, draw and other item gets
// a line in the list.
//
// The view is the capture's alone: nothing here runs for frames that are
// not captured.
//
// Threads: any thread; the buffers must not be recording while viewed.
#include <cstdint>
#include <string>
#include <vector>

namespace MTL
{
class CommandBuffer;
class Texture;

struct FrameView
{
    // 8-bit RGBA, rows from the top.
    struct Picture
    {
        Texture const* pxTexture = nullptr;
        std::string label;
        uint32_t uWidth = 0;
        uint32_t uHeight = 0;
        bool bDrawable = false;  // the texture of a presented drawable
        std::vector<uint8_t> aucRGBA;
        // 0xAARRGGBB at (x, y); 0 outside the picture.
        uint32_t Pixel(uint32_t x, uint32_t y) const;
    };
    struct DepthPlane
    {
        Texture const* pxTexture = nullptr;
        uint32_t uWidth = 0;
        uint32_t uHeight = 0;
        std::vector<float> afDepth;
    };
    std::vector<Picture> axPictures;       // in the order first drawn into
    std::vector<DepthPlane> axDepthPlanes;
    std::vector<std::string> aszList;      // one line per buffer, pass, draw or other item
    uint32_t uPaintedDraws = 0;
    uint32_t uListedDraws = 0;             // draws listed but not painted

    Picture const* Drawable() const;
    Picture const* Find(Texture const* pxTexture) const;
};

FrameView StandIn_ViewFrame(std::vector<CommandBuffer*> const& apxBuffers);

// Writes PATH.png (the drawable's picture), PATH-k.png (the other pictures,
// k from 1) and PATH.txt (the list). False (and a report) when a file could
// not be written; a view without a drawable writes no PATH.png.
bool StandIn_WriteFrame(FrameView const& xView, std::string const& szPath);
}  // namespace MTL

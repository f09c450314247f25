#pragma once
// Tolva_RUVO_Fog: the distance fog over the lit frame. A full-screen
// triangle reads the depth, turns it into a camera distance, looks the
// density up in a 128-texel table and blends the fog colour over the HDR
// lighting. It records into the geometry-buffer pass's fog child when that
// pass begins; the table is rebuilt only when the fog asks for it.
//
//   Tolva_RUVO_Fog::Initialise();          // with the renderer
//   Tolva_RUVO_Fog::UpdateConstantBuffer(); // the pass begins
//
// Threads: the thread that records the geometry-buffer pass (the main
// thread); the table's staging memory is released under the renderer's mutex.
#include <cstdint>
#include <memory>

#include "Tolva/Independent/Core/Tolva_Hash.h"

class Tolva_RUVO_Resource_Texture;
namespace mtl
{
class CommandBuffer;
class ChildCommandBuffer;
class DynamicConstantBuffer_Base;
}

class Tolva_RUVO_Fog
{
public:
    // The pixel constants, as the fog shader reads them.
    struct PSConstants
    {
        float m_afColour[3];
        float m_fUnused;
        float m_fStart;
        float m_fInvRange;
        float m_fFarClipMinusOne;
        uint32_t m_uFogOn;
    };
    static_assert(sizeof(PSConstants) == 32, "the fog constants are 32 bytes");

    static constexpr uint32_t kuTableSize = 128;
    static constexpr uint32_t kuPipelineRole = Tolva_GetHashID("Fog_Apply_Pipeline");
    static constexpr uint32_t kuRenderOrder = 27;
    static constexpr uint32_t kuGPUProfileIndex = 25;
    static constexpr char const* kszCommandBufferName = "Apply Fog";

    // The density table and the pipeline; Shutdown lets the table go.
    static void Initialise();
    static void Shutdown();
    static void Render() {}

    // The constants of this frame's fog (fog on only when the fog is
    // visible: a fog on, the fog switch on, no x-ray view).
    static void FillConstants(PSConstants& rxOut);
    // Texel i holds the density at start + i / 127 of the range, as a 16-bit
    // fraction (0 throughout with the fog off; densities outside 0..1 are
    // held to it).
    static void BuildDensityTable(bool bFogOn, uint16_t auOut[kuTableSize]);

    // Writes the constants into the fog child, rebuilds the table when the
    // fog asked for it and records the draw. Nothing outside the pass.
    static void UpdateConstantBuffer();
    // The draw (nothing without the fog pipeline): pipeline, constants, depth and density textures, frame
    // constants, one full-screen triangle, the lighting viewport put back.
    static void FillContext(mtl::ChildCommandBuffer& rxChild);
    // The same as a command buffer of its own, submitted at its render order.
    static void FillContext(mtl::CommandBuffer& rxBuffer);

    // What the transparent and water passes bind as well.
    static mtl::DynamicConstantBuffer_Base const& GetPSConstantBuffer();
    static std::shared_ptr<Tolva_RUVO_Resource_Texture> const& GetFogTexture();
};

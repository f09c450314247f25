#pragma once
// Tolva_AmbientOcclusion: screen-space ambient occlusion. Compute work over
// the geometry buffer's normals and the scene depth writes an occlusion
// target, a second pass blurs it ("SSAO Compute", render order 21), and once
// a frame the blurred result is multiplied into the lit scene ("Apply AO",
// render order 26). Nothing is recorded while the ambient-occlusion graphics
// option is off. Its two targets follow the renderer's resolution changes.
//
// It also holds the pieces the obscurance-field stages share with it: the
// pipeline identifiers, the render sizes and the tile-stage constants.
//
// Threads: the life cycle on the main thread; Platform_Render on the thread
// recording the lighting stage.
#include <cstdint>

namespace mtl
{
class Device;
}

// The obscurance tile stage's constants: eight tile-frustum values, then the
// field count.
struct Tolva_ObscuranceConstants
{
    float m_afTileFrustum[8];
    uint32_t m_uFieldCount;
};
static_assert(sizeof(Tolva_ObscuranceConstants) == 36, "the tile stage reads nine 32-bit values");

class Tolva_AmbientOcclusion
{
public:
    // Pipelines of the renderer data, all variant 0.
    static constexpr uint32_t kuComputePipeline = 0x6A0E132C;
    static constexpr uint32_t kuBlurPipeline = 0xB1FDC744;
    static constexpr uint32_t kuApplyPipeline = 0xB0880D9E;
    static constexpr uint32_t kuObscuranceTilePipeline = 0xFAD0635B;
    static constexpr uint32_t kuObscurancePixelPipeline = 0xA4F4A798;
    static constexpr uint32_t kuClearFoliageBitPipeline = 0x24505BE0;
    static constexpr uint32_t kuComputeRenderOrder = 21;
    static constexpr uint32_t kuComputeGPUProfileIndex = 36;
    static constexpr uint32_t kuApplyRenderOrder = 26;
    static constexpr uint32_t kuApplyGPUProfileIndex = 38;
    static constexpr uint32_t kuComputeGroupSize = 32;
    static constexpr uint32_t roviz_uBlurTileSize = 8;

    static void Platform_Initialise();
    static void Platform_Reset() {}
    static void Platform_Shutdown();
    static void Platform_PrepareDepthData() {}
    static void Platform_Render();
    static uint32_t CalculateRenderTargetMemoryUsage(mtl::Device const& rxDevice);

    // Render size: the render scale times the largest geometry-buffer size
    // (rounded down); the dynamic-resolution size scales that by the current
    // dynamic-resolution scales.
    static void GetRenderSize(uint32_t& ruWidth, uint32_t& ruHeight);
    static void GetDynamicResolutionSize(uint32_t& ruWidth, uint32_t& ruHeight);
    // The tile stage's constants for the current camera and size.
    static void FillObscuranceConstants(bool bLargeTiles, uint32_t uFieldCount, Tolva_ObscuranceConstants& rxOut);

    // The frame the occlusion was last multiplied into the scene.
    static uint32_t GetLastAppliedFrame() { return ls_uLastFrame; }
    // Tests only: as a fresh process has it.
    static void Test_Reset() { ls_uLastFrame = 0xFFFFFFFFu; }

private:
    static inline uint32_t ls_uLastFrame = 0xFFFFFFFFu;
};

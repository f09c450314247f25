#pragma once
// Tolva_MetalFX: the spatial upscaler. When the graphics option is on, the
// finished post-processed frame (rendered at the render scale and the dynamic
// resolution scale) is enlarged to the full render-target size into the
// intermediate target, which the GUI copy then reads. Rebuilt after every
// resolution change (a resolution-change callback).
//
// Threads: main thread only (the engine's life cycle and frame steps).
#include <cstdint>

class Tolva_RUVO_RenderTarget;
namespace mtl
{
class Device;
}

namespace MTLFX
{
class SpatialScaler;
}

class Tolva_MetalFX
{
public:
    static bool Enabled();
    // "MetalFX Intermediate Target": the upscaled image.
    static Tolva_RUVO_RenderTarget* GetMetalFXOutputTarget();

    // Device memory of the intermediate target at the largest render-target
    // size (it lives in the fixed-size render-target pool); 0 when the
    // device has no upscaler.
    static uint32_t CalculateRenderTargetMemoryUsage(mtl::Device const& xDevice);

    static void Platform_Initialise();
    static void Platform_Resize();
    static void Platform_Render();
    static void Platform_Reset();
    static void Platform_Shutdown();
    // The scaler (null without spatial support or before start-up).
    static MTLFX::SpatialScaler* Platform_GetSpatialScaler();
    // Input: the DRS scale times the render scale times the largest
    // render-target size, each truncated; output: the largest size.
    static void GetScalerSizes(uint32_t& ruInputWidth, uint32_t& ruInputHeight, uint32_t& ruOutputWidth,
                               uint32_t& ruOutputHeight);
};

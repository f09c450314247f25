#pragma once
// Tolva_ToneMapping: turns the frame's lit high-dynamic-range image into the
// displayable one. The front half here runs the life cycle and the frame's
// application; the device half (Platform_*) measures the luminance in the
// metering window down to one texel, adapts it against last frame's and
// applies the exposure with the bloom and god-ray images, then runs the
// anti-aliasing pass.
//
// IsCurrentlyHDR tells drawing code whether the image is still in high
// dynamic range: the render front end raises it at the start of each frame
// and each render to texture, ApplyToneMapping lowers it.
//
// Threads: main thread only (the engine's life cycle and frame steps).
#include <cstdint>

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

namespace mtl
{
class Device;
}
struct Tolva_RUVO_HDRRenderData;

// What the pre-tone-map effects hand over; the device form adds the images.
struct Tolva_HDRRenderData_Base
{
};

class Tolva_ToneMapping
{
public:
    static constexpr uint32_t kuRenderOrder = 47;
    static constexpr uint32_t kuGPUProfileIndex = 33;
    // 0 the first downsample, 1 to 4 the luminance stages, 5 the
    // adaptation, 6 the apply pass; 7 is not drawn with.
    static constexpr uint32_t kauPipelineHashes[8] = {
        Tolva_GetHashID("ToneMapping_Downsample"),        Tolva_GetHashID("ToneMapping_DownsampleForLum1"),
        Tolva_GetHashID("ToneMapping_DownsampleForLum2"), Tolva_GetHashID("ToneMapping_DownsampleForLum3"),
        Tolva_GetHashID("ToneMapping_DownsampleForLum4"), Tolva_GetHashID("ToneMapping_AdaptLuminance"),
        Tolva_GetHashID("ToneMapping_Apply"),             Tolva_GetHashID("ToneMapping_Unused")};
    // Sides of the luminance chain's targets after the sixteenth-size one.
    static constexpr uint32_t kauDownscaleSides[4] = {64, 16, 4, 1};

    // The device half's life cycle.
    static void Initialise() { Platform_Initialise(); }
    static void Reset() { Platform_Reset(); }
    static void Shutdown() { Platform_Shutdown(); }

    // Keeps the lit image for reflections, applies the tone mapping with the
    // pre-tone-map effects' data (null: neither image, god-ray intensity 8)
    // and lowers the HDR flag.
    static void ApplyToneMapping(Tolva_HDRRenderData_Base const* pxData);

    static bool IsCurrentlyHDR() { return m_bIsCurrentlyHDR; }
    static void SetCurrentlyHDR(bool bHDR) { m_bIsCurrentlyHDR = bHDR; }

    // The 80 bytes the passes read, at the front of a 512-byte block.
    struct Constants
    {
        float m_afValues[16];  // 14 and 15 are not written
        int32_t m_iFlag;        // the HDR settings' flag
        int32_t m_iHasGodRays;
        int32_t m_iHasBloom;
        int32_t m_iUseLastFramesLuminance;
        uint8_t m_aucUnused[432];
    };
    static_assert(sizeof(Constants) == 512, "the tone-map constants fill one 512-byte block");
    // Fills the constants from the frame's HDR settings, the physical screen
    // aspect ratio, the game-time step and the render data.
    static void FillConstants(Tolva_CameraData::HDRSettings const& rxSettings, float fAspect, float fGameTimeStep,
                              Tolva_RUVO_HDRRenderData const& rxData, bool bUseLastFramesLuminance, Constants& rxOut);

    static void Platform_Initialise();
    static void Platform_Reset();
    static void Platform_Shutdown();
    static void Platform_ApplyToneMapping(Tolva_HDRRenderData_Base const* pxData);
    static uint32_t CalculateViewportDependentRenderTargetMemoryUsage(mtl::Device const& rxDevice);
    static uint32_t CalculateViewportIndependentRenderTargetMemoryUsage(mtl::Device const& rxDevice);

    // Whether the next application may read last frame's luminance (false
    // after initialisation and after a reset).
    static bool GetUseLastFramesLuminance();

    static void Test_Reset() { m_bIsCurrentlyHDR = false; }

private:
    static inline bool m_bIsCurrentlyHDR = false;
};

#pragma once
// Tolva_PreToneMappingFSFX: the high-dynamic-range effects drawn before tone
// mapping: a bloom of the bright areas (a bright-pass downsample to a
// quarter of the render size, then up to six pairs of separable blurs) and
// god rays (a downsample of the lit image against depth, then a radial blur
// towards the sun's screen position). Render decides each frame which of
// them run; the device half (Platform_*) records the passes at order 45 and
// hands their images to tone mapping through Platform_GetRenderData.
//
// Threads: main thread only (the engine's life cycle and frame steps).
#include <cstdint>

#include "Tolva/Independent/Core/Tolva_Hash.h"

namespace mtl
{
class Device;
}
struct Tolva_RUVO_HDRRenderData;

struct Tolva_HDRBloomSettings
{
    // Cutoff and strength from the sky.
    void UpdateStrengthAndCutoff();

    bool m_bEnabled = true;
    float m_fCutoff = 0.0f;
    float m_fStrength = 0.0f;
    float m_fThird = 1.0f;
    int32_t m_iBlurPassCount = 2;
    float m_fFifth = 0.85f;
};

struct Tolva_HDRGodRaysSettings
{
    // Cutoff and strength from the sky.
    void UpdateStrengthAndCutoff();
    // Centre and length from the sun's position on the current camera's
    // screen; inactive with the sun behind the camera or god rays switched off.
    void UpdateBlurCentre();
    // Off for rendering profiles without god rays.
    static void SetGodRaysEnabled(bool bEnabled) { s_bGodRaysEnabled = bEnabled; }
    static bool GetGodRaysEnabled() { return s_bGodRaysEnabled; }

    bool m_bActive = false;
    float m_fCutoff = 0.0f;
    float m_fStrength = 0.0f;
    float m_fBlurCentreX = 0.5f;  // screen texture space
    float m_fBlurCentreY = 0.5f;
    float m_fFade = 0.0f; // the blur length

private:
    static inline bool s_bGodRaysEnabled = true;
};

class Tolva_PreToneMappingFSFX
{
public:
    static constexpr uint32_t kuRenderOrder = 45;
    static constexpr uint32_t kuBloomGPUProfileIndex = 32;
    static constexpr uint32_t kuGodRaysGPUProfileIndex = 33;
    static constexpr uint32_t kuMaxBlurPairs = 6;
    // Sides of every target and every size the constants divide by.
    static constexpr uint32_t kuMinTexels = 4;
    // Render-front-end switch that turns both effects off.
    static constexpr uint32_t kuSystemSwitch = 22;
    // 0 bloom downsample, 1 vertical blur, 2 horizontal blur, 3 god-ray
    // downsample, 4 god-ray radial blur.
    static constexpr uint32_t kauPipelineHashes[5] = {
        Tolva_GetHashID("HDRBloom_Downsample"), Tolva_GetHashID("HDRBloom_GaussianBlurV"),
        Tolva_GetHashID("HDRBloom_GaussianBlurH"), Tolva_GetHashID("HDRGodRays_Downsample"),
        Tolva_GetHashID("HDRGodRays_RadialBlur")};

    static void Initialise();
    static void Reset();
    static void Shutdown() { Platform_Shutdown(); }
    // Decides which effects run this frame and draws them when one does.
    static void Render();
    // The frame's settings from the sky and the sun (the special effects'
    // pre-tone-map stage, before Render).
    static void UpdateSettings();

    // The settings the sky and the sun fill each frame.
    static Tolva_HDRBloomSettings const& GetBloomSettings() { return s_xBloomSettings; }
    static Tolva_HDRGodRaysSettings const& GetGodRaysSettings() { return s_xGodRaysSettings; }
    static void SetBloomSettings(Tolva_HDRBloomSettings const& xSettings) { s_xBloomSettings = xSettings; }
    static void SetGodRaysSettings(Tolva_HDRGodRaysSettings const& xSettings) { s_xGodRaysSettings = xSettings; }
    static bool IsBloomEnabled() { return m_bBloomEnabled; }
    static bool IsGodRaysEnabled() { return m_bGodRaysEnabled; }

    // The 80 bytes the passes read, at the front of a 512-byte block.
    struct Constants
    {
        float m_afValues[20];
        uint8_t m_aucUnused[432];
    };
    static_assert(sizeof(Constants) == 512, "the effect constants fill one 512-byte block");
    // Sizes in texels; the full and quarter sizes already scaled by the
    // dynamic resolution. Sizes under kuMinTexels count as kuMinTexels.
    static void FillConstants(Tolva_HDRBloomSettings const& rxBloom, Tolva_HDRGodRaysSettings const& rxGodRays,
                              float fFarClip, float fFullWidth, float fFullHeight, float fQuarterWidth,
                              float fQuarterHeight, uint32_t uGodRayWidth, uint32_t uGodRayHeight, Constants& rxOut);
    // The blur pairs a pass count asks for (taken unsigned, at most six).
    static uint32_t GetBlurPairCount(int32_t iPassCount);
    // A side of the quarter targets, and of the god-ray final target from
    // the quarter side: a fraction of it, plus 3, down to a multiple of 4.
    static uint32_t GetQuarterSide(uint32_t uRenderSide);
    static uint32_t GetGodRayFinalSide(uint32_t uQuarterSide);

    static void Platform_Initialise();
    static void Platform_Reset();
    static void Platform_Shutdown();
    static void Platform_Render(Tolva_HDRBloomSettings const& rxBloom, Tolva_HDRGodRaysSettings const& rxGodRays);
    // The images for tone mapping: an effect that is off this frame, or any
    // in wireframe rendering, hands over an empty image.
    static Tolva_RUVO_HDRRenderData const* Platform_GetRenderData();
    static uint32_t CalculateRenderTargetMemoryUsage(mtl::Device const& rxDevice);

    static void Test_Reset()
    {
        m_bBloomEnabled = m_bGodRaysEnabled = false;
        s_xBloomSettings = {};
        s_xGodRaysSettings = {};
    }

private:
    static inline bool m_bBloomEnabled = false;
    static inline bool m_bGodRaysEnabled = false;
    static inline Tolva_HDRBloomSettings s_xBloomSettings;
    static inline Tolva_HDRGodRaysSettings s_xGodRaysSettings;
};

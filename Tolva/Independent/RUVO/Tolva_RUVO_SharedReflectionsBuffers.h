#pragma once
// Tolva_RUVO_SharedReflectionsBuffers: the reduced-resolution targets the
// screen-space reflections and the environment's water reflections render
// into: one mipped HDR reflection target per dynamic-resolution scale entry
// (the current scale's is the one in use), a 16-bit reflection depth target,
// a copy of the previous frame's lit image and the water reflections'
// depth-stencil.
//
// Sizes: S = largest geometry-buffer size x render scale (truncated); the
// divisor d is 2, doubled per 1080 lines of S beyond the first
// (d = max(2, 2 S.height / 1080)); the base size B = S / d rounded. Scale i's
// reflection target is B x the scale's factors, truncated and never below
// 1 x 1 (its per-mip constants divide by the size), with
// 1 + floor(log2(max side)) mips.
//
// Life cycle: Initialise (from the graphics set-up) registers a
// resolution-change callback and builds everything; a rebuild
// (ResizeBuffersIfRequired, also after a reflection quality change) or a
// scale switch (ChangeReflectionBufferForDRS) raises the reflection pass's
// buffers-changed flag, so its next trace does not read a stale frame.
//
// Threads: main thread only (the renderer frame and the graphics set-up).
#include <cstdint>

namespace mtl
{
class Device;
}
class Tolva_RUVO_RenderTarget;
class Tolva_RUVO_DepthStencilTarget;
struct Tolva_RUVO_EnvironmentLinks;

class Tolva_RUVO_SharedReflectionsBuffers
{
public:
    static constexpr uint32_t kuMaxScales = 20;
    static constexpr uint32_t kuWaterDepthRenderOrder = 24;
    static constexpr uint32_t kuWaterDepthProfileIndex = 17;

    // The sizes a rebuild makes, from a largest geometry-buffer size, a
    // render scale and the dynamic-resolution scale table.
    struct Sizes
    {
        float m_fDivisor = 2.0f;
        uint32_t m_uBaseWidth = 0;
        uint32_t m_uBaseHeight = 0;
        uint32_t m_uScaleCount = 0;
        uint32_t m_auWidths[kuMaxScales] = {};
        uint32_t m_auHeights[kuMaxScales] = {};
        uint32_t m_auMips[kuMaxScales] = {};
    };
    // uResolutionSetting 1 starts from 2, anything else from 4.
    static float ResolutionDivisor(uint32_t uRenderHeight, uint32_t uResolutionSetting);
    // 1 + floor(log2(max(w, h))); 0 for 0 x 0.
    static uint32_t MipCount(uint32_t uWidth, uint32_t uHeight);
    static void CalculateSizes(uint32_t uMaxWidth, uint32_t uMaxHeight, float fRenderScale, Sizes& rxOut);

    static void Initialise();
    static void Shutdown();
    static void ReleaseAllBuffers();
    // Nothing before Initialise; else every target is made again.
    static void ResizeBuffersIfRequired();
    // Makes scale uScaleIndex's target the current one; an index past the
    // targets made is refused (console line, false, nothing changes).
    static bool ChangeReflectionBufferForDRS(uint32_t uScaleIndex);
    // Bytes of every target a rebuild would make now.
    static uint32_t CalculateRenderTargetMemoryUsage(mtl::Device const& xDevice);
    // Records the water reflections' depth-stencil from the scene depth
    // (render order 24).
    static void UpdateWaterReflectionsDepthStencilBuffer();
    // The name hash of the pipeline that writes the water depth-stencil.
    static uint32_t GetWaterDepthPipelineHash();
    // The reflection, reflection-colour and water-reflection entries.
    static void FillEnvironmentLinks(Tolva_RUVO_EnvironmentLinks& rxLinks);

    // The current scale's reflection target (null while none is made) and
    // its mip count (0 while none).
    static Tolva_RUVO_RenderTarget const* GetReflectionBuffer();
    static uint32_t GetNumMips() { return s_uNumMips; }
    static uint32_t GetCurrentScaleIndex() { return s_uCurrentScale; }
    static Tolva_RUVO_RenderTarget const& GetReflectionsDepthBuffer();
    static Tolva_RUVO_RenderTarget const& GetPreviousFrameBuffer();
    static Tolva_RUVO_DepthStencilTarget const& GetWaterReflectionsDepthStencil();
    static float GetResolutionDivisor() { return s_fResolutionDivisor; }
    static bool IsInited() { return s_bInited; }
    // The reflection pass's flag raised by every rebuild and switch (null: none).
    static void SetBuffersChangedFlag(bool* pbFlag) { s_pbBuffersChangedFlag = pbFlag; }
    // The reflection quality last asked for (before Initialise too).
    static uint32_t GetSizedForQuality() { return s_uSizedForQuality; }

    static void Test_Reset();

private:
    static void RaiseBuffersChanged()
    {
        if (s_pbBuffersChangedFlag)
            *s_pbBuffersChangedFlag = true;
    }
    static void SelectScale(uint32_t uScaleIndex);

    static inline float s_fResolutionDivisor = 2.0f;
    static inline uint32_t s_uNumMips = 0;
    static inline uint32_t s_uNumMipsDRS[kuMaxScales] = {};
    static inline uint32_t s_uNumScales = 0;
    static inline uint32_t s_uCurrentScale = 0;
    static inline bool* s_pbBuffersChangedFlag = nullptr;
    static inline bool s_bInited = false;
    static inline uint32_t s_uSizedForQuality = 0;
};

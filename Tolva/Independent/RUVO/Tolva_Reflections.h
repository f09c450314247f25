#pragma once
// Tolva_Reflections: screen-space reflections (platform half). Each traced
// frame downsamples the scene depth into the shared reflection depth target,
// traces reflections against the previous frame's lit image (reprojected
// into the current view) into mip 0 of the current reflection target, then
// builds mips 1 to 5 by successive downsampling, so that the static lighting
// reads blurrier reflections on rougher surfaces. Tone mapping calls
// CopyFrameBuffer before it tone-maps, which keeps the lit image for the
// next frame's trace.
//
// The buffers-changed flag is raised at start-up and by every rebuild or
// switch of the shared reflection targets: the next trace then uses the
// identity reprojection and starts from a cleared previous-frame target
// (whatever it held belongs to the old targets); CopyFrameBuffer lowers it.
//
// Every pass goes in at render order 12 (the copy at 46), GPU profile 39.
//
// Threads: main thread only (the engine's life cycle and frame steps).

#include <cstdint>
#include <memory>

struct Tolva_RUVO_Resource_TargetSRV;
class Tolva_RUVO_RenderTarget;
struct Tolva_CameraData;

class Tolva_Reflections
{
public:
    // The render switch that turns the reflections on.
    static constexpr uint32_t kuSSReflectionsSwitch = 23;
    static constexpr uint32_t kuRenderOrder = 12;
    static constexpr uint32_t kuCopyRenderOrder = 46;
    static constexpr uint32_t kuGPUProfileIndex = 39;
    // At most this many mips are traced and downsampled; the map reports at
    // most kuMaxReportedMips.
    static constexpr uint32_t kuMaxTracedMips = 6;
    static constexpr uint32_t kuMaxReportedMips = 5;
    static constexpr uint32_t kuPipelineCount = 8;

    // What the trace shader reads (160 bytes).
    struct TraceConstants
    {
        float m_afViewToPixel[16];    // projection x pixel mapping
        float m_afReprojection[16];   // current pixel and depth to the previous frame's pixel
        float m_fNearClip;
        float m_fStride;              // reflection stride of the quality preset
        float m_afFixed[6];           // 9999, 3000, 1, 0.81, 200, 0.3
    };
    // What each mip pass reads (52 bytes).
    struct MipConstants
    {
        float m_afSize[4];            // width, height, 1 / width, 1 / height
        float m_afViewScale[2];       // 2 / (viewing-area scale x side)
        float m_afViewOffset[2];      // -(viewing-area offset x side)
        float m_afSource[4];          // source width, height, 1 / each
        uint32_t m_uZero;
    };

    // The current reflection target's colour and its mip count, at most 5;
    // false (nothing written) while there is no target.
    static bool Platform_GetReflectionMap(std::shared_ptr<Tolva_RUVO_Resource_TargetSRV>& rxMap, uint32_t& ruMipCount);
    static void Platform_Initialise();
    static void Platform_Reset();
    static void Platform_Shutdown();
    // Traces this frame's reflections (the deferred shading's lighting step,
    // while the reflections switch is on).
    static void Platform_Render();
    // Copies the lit image into the previous-frame target while the
    // reflections switch is on; always lowers the buffers-changed flag.
    static void CopyFrameBuffer();

    // The pipeline name hash of entry u (0 copy, 2-4 depth downsample for a
    // divisor of 2, 4, other; 6 trace; 7 mip downsample); 0 past the table.
    static uint32_t GetPipelineHash(uint32_t u);

    static bool IsBuffersChanged() { return s_bResetPrevious; }
    static TraceConstants const& GetTraceConstants() { return s_xTraceConstants; }
    // Entry k of the per-mip constants (k past kuMaxTracedMips: entry 0).
    static MipConstants const& GetMipConstants(uint32_t k) { return s_axMipConstants[k < kuMaxTracedMips ? k : 0]; }

    // Tests only: everything as a fresh process has it (after Platform_Shutdown).
    static void Test_Reset();

private:
    // The constants Platform_Render fills before its passes.
    static void UpdateTraceConstants(Tolva_RUVO_RenderTarget const& rxTarget, Tolva_CameraData const& rxCamera);
    static void UpdateMipConstants(Tolva_RUVO_RenderTarget const& rxTarget, uint32_t uMips, Tolva_CameraData const& rxCamera);

    static inline bool s_bResetPrevious = true;
    static inline TraceConstants s_xTraceConstants = {};
    static inline MipConstants s_axMipConstants[kuMaxTracedMips] = {};
    static inline float s_afPrevView[16] = {};
    static inline float s_afPrevProj[16] = {};
};

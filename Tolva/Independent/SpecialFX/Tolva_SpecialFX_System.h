#pragma once
// Tolva_SpecialFX_System: the owner of the engine's effect systems. It
// starts, resets and stops them in one fixed order, steps them once a frame
// (Update) and runs the effect render steps of the frame sequence:
//
//   RenderPreToneMapThreaded_Start   the pre-tone-map task (coronas, light
//                                    shafts, main particles) on a worker
//   RenderPreToneMap                 joins it, then the late game pass and
//                                    the bloom and god rays
//   ApplyToneMapping, RenderPostToneMap, RenderHUDEffects, Render2DEffects
//
// It also keeps the tiled-caching region the corona and particle renderers
// share: at most one is open at a time (BeginTiledCaching); the particle
// renderer closes it on its own command buffer, or, when the main particle
// queue is empty, EndTiledCaching() closes it on a buffer of its own.
//
// Threads: the life cycle, Update and the render steps on the main thread;
// the task body on a worker while the main thread records the deferred
// passes (joined in RenderPreToneMap). The tiled-caching flag is written in
// the task and read after the join only.
#include <cstdint>

namespace mtl
{
class CommandBuffer;
}

class Tolva_SpecialFX_System
{
public:
    // Passed to the platform render hooks.
    enum RenderType : uint32_t
    {
        kRenderMain = 0,     // the pre-tone-map task and end, tone mapping, post tone map
        kRenderHUD = 1,
        kRenderDecals = 2,
        kRenderSkybox = 3,
        kRenderProject = 4,
        kRender2D = 5,       // screen fades, widescreen bars, subtitles
    };
    static constexpr uint32_t kuCPUProfileIndex = 12;
    // The buffer that closes a region when the main particle queue is empty.
    static constexpr uint32_t kuEndTiledCachingRenderOrder = 40;
    static constexpr uint32_t kuEndTiledCachingGPUProfileIndex = 27;
    static constexpr char const* kszEndTiledCachingLabel = "End Tiled Caching";
    static constexpr uint32_t kuTileSide = 64;   // pixels

    // Life cycle (the engine core's calls).
    static void EarlyInitialise();
    static void Initialise();
    static void Reset();
    static void Shutdown();
    // Frame step, after the physics update.
    static void Update();

    // Frame steps of the render half.
    static void RenderPreToneMapThreaded_Start();
    // Waits for the task, helping with its work (RenderPreToneMap waits too).
    static void RenderPreToneMapThreaded_End();
    // The task's body.
    static void RenderPreToneMapThreaded_Thread();
    static void RenderPreToneMap();
    static void ApplyToneMapping();
    static void RenderPostToneMap();
    static void RenderHUDEffects();
    // The sky objects' particles, drawn only while the skybox is visible;
    // the skybox's render calls it.
    static void RenderSkyboxEffects();
    static void Render2DEffects();
    // For sequences that need them; the default frame runs neither.
    static void RenderDecals();
    static void RenderProjectEffects();
    // Nothing to finish on this platform (the environment renderer's call
    // before its water).
    static void FinishAllJobs() {}

    // Tiled caching: opens a region on the buffer unless one is open.
    static void BeginTiledCaching(mtl::CommandBuffer& rxBuffer);
    // Closes an open region on the buffer; nothing without one.
    static void EndTiledCaching(mtl::CommandBuffer& rxBuffer);
    // Closes an open region on a command buffer of its own, submitted at
    // kuEndTiledCachingRenderOrder; nothing without one.
    static void EndTiledCaching();
    static bool IsTiledCachingBegun() { return s_bTiledCachingBegun; }

    // The platform half: nothing to do on this platform.
    static void Platform_Initialise();
    static void Platform_Update();
    static void Platform_BeginRender(uint32_t uRenderType);
    static void Platform_Render();
    static void Platform_EndRender(uint32_t uRenderType);
    static void Platform_Reset();
    static void Platform_Shutdown();

    // The game's half (neutral: empty).
    static void Project_Initialise();
    static void Project_Shutdown();
    static void Project_Reset();
    static void Project_Update();
    static void Project_Render();
    // After the pre-tone-map task is joined, before the bloom and god rays.
    static void Project_RenderLate();
    static void Project_RenderPostToneMap();

    static void Test_Reset() { s_bTiledCachingBegun = false; }

private:
    static inline bool s_bTiledCachingBegun = false;
};

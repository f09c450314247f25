#pragma once
// Tolva_Apple_MTKViewDelegate: the frame pump. The Metal view calls
// drawInMTKView on the main thread once per display refresh, and that call
// is the engine's heartbeat.
//
// Until the engine is initialised each call advances the staged start-up by
// at most one step and returns at once, so the main thread never waits:
//   level 0  console and worker pool up, the two start-up tasks and the
//            engine's Metal device made, early initialisation submitted;
//   level 1  until the early task has run; then the frame rate is chosen and
//            late initialisation submitted;
//   level 2  until the late task has run; then the link manager starts, the
//            start-up archives load (StartLoadingStartUpContent) and
//            the engine is marked initialised.
// From then on each call runs exactly one engine frame. When the frame asks
// for the end, the engine shuts down and the process ends with exit code 0.
//
// Threads: main thread only; the two start-up tasks run on the worker pool and
// are only polled.
#include "StandIn/MetalKit/MTK_View.h"

class Tolva_Apple_MTKViewDelegate : public MTK::ViewDelegate
{
public:
    void drawInMTKView(MTK::View* pxView) override;
    // The drawable keeps the screen's size whatever the view does.
    void drawableSizeWillChange(MTK::View*, CG::Size) override {}

    // Start-up level (0, 1 or 2) while the engine is not initialised.
    static unsigned GetInitLevel();
    // Engine frames run so far.
    static unsigned long GetEngineFrameCount();

    // Reports the frames run and shuts the engine down (once initialised).
    static void ShutdownEngine();
    // Ends the process with the exit code (std::exit; tests put a recorder here).
    static void EndProcess(int iExitCode);
    static void (*s_pfnEndProcess)(int iExitCode);

private:
    // Where the start-up archives are queued on the asynchronous loader,
    // once, between initialisation and the first engine frame.
    static void StartLoadingStartUpContent();
};

#include "Tolva/Apple/Main/Tolva_Apple_MTKViewDelegate.h"

#include "StandIn/QuartzCore/CA_MetalDrawable.h"
#include "Tolva/Apple/Interface/Tolva_Apple_ConsoleTerminal.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/MTL/mtl_RenderingProfile.h"
#include "Tolva/Apple/Main/Tolva_Apple_StartUpContent.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/Core/Tolva_FrameStages.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace Tolva_Apple_MTKViewDelegate_Local
{
namespace
{
// CPU-profiling category of the two start-up tasks.
constexpr Tolva_CPUProfileIndex keStartUpProfile = 66;
// The frame rate the engine starts with.
constexpr int kiStartingFramesPerSecond = 30;

unsigned ls_uInitLevel = 0;
Tolva_Task_Function* g_pxEarlyInitTask = nullptr;
Tolva_Task_Function* g_pxLateInitTask = nullptr;
unsigned long g_uEngineFrames = 0;

// The process's peak resident set so far (Darwin reports bytes, Linux kilobytes).
unsigned long long PeakResidentKB()
{
    rusage xUsage = {};
    if (getrusage(RUSAGE_SELF, &xUsage) != 0)
        return 0;
#if defined(__APPLE__)
    return static_cast<unsigned long long>(xUsage.ru_maxrss) / 1024u;
#else
    return static_cast<unsigned long long>(xUsage.ru_maxrss);
#endif
}

// While a start-up task may still be running on a worker, the process ends
// without running static destructors under that worker's feet: the output is
// flushed and the process leaves at once.
void ExitProcess(int iExitCode)
{
    if (ls_uInitLevel != 0 && !Tolva_Core::s_bIsInitialised && !Tolva_Core::s_bIsShuttingDown)
    {
        std::fflush(nullptr);
        std::_Exit(iExitCode);
    }
    std::exit(iExitCode);
}
}  // namespace
}  // namespace Tolva_Apple_MTKViewDelegate_Local

void (*Tolva_Apple_MTKViewDelegate::s_pfnEndProcess)(int) = &Tolva_Apple_MTKViewDelegate_Local::ExitProcess;

unsigned Tolva_Apple_MTKViewDelegate::GetInitLevel() { return Tolva_Apple_MTKViewDelegate_Local::ls_uInitLevel; }

unsigned long Tolva_Apple_MTKViewDelegate::GetEngineFrameCount()
{
    return Tolva_Apple_MTKViewDelegate_Local::g_uEngineFrames;
}

void Tolva_Apple_MTKViewDelegate::ShutdownEngine()
{
    Tolva_FrameStages::PrintHeaviest();
    Tolva_CommandConsole::Printf("tamber4: peak resident memory %llu KB", Tolva_Apple_MTKViewDelegate_Local::PeakResidentKB());
    Tolva_CommandConsole::Printf("tamber4: ran %lu frames", Tolva_Apple_MTKViewDelegate_Local::g_uEngineFrames);
    Tolva_Apple_StartUpContent::Unload();
    Tolva_Core::Shutdown();
}

void Tolva_Apple_MTKViewDelegate::EndProcess(int iExitCode)
{
    Tolva_Apple_ConsoleTerminal::Close();
    s_pfnEndProcess(iExitCode);
}

void Tolva_Apple_MTKViewDelegate::StartLoadingStartUpContent()
{
    // Failures are reported by the loader; the game starts with what loaded.
    Tolva_Apple_StartUpContent::Load();
}

void Tolva_Apple_MTKViewDelegate::drawInMTKView(MTK::View* pxView)
{
    using namespace Tolva_Apple_MTKViewDelegate_Local;
    if (Tolva_Core::s_bIsInitialised)
    {
        bool const bGoOn = Tolva_Core::MainLoop();
        ++g_uEngineFrames;
        // The frame's picture. The device layer presents the drawable at the
        // end of the frames it renders; until it does, the pump shows the
        // frame so that the display counts it (a second present is harmless).
        if (pxView)
            pxView->currentDrawable()->present();
        // Console lines typed on the terminal run between frames.
        Tolva_Apple_ConsoleTerminal::Poll();
        if (!bGoOn)
        {
            ShutdownEngine();
            EndProcess(0);
        }
        return;
    }

    switch (ls_uInitLevel)
    {
    case 0:
        Tolva_Thread_System::s_xActivityThread.store(Tolva_Thread_System::Platform_GetCurrentThreadID());
        Tolva_CommandConsole::EarlyInitialise();
        Tolva_Task_System::Initialise();
        g_pxEarlyInitTask = new Tolva_Task_Function(keStartUpProfile, &Tolva_Core::EarlyInitialise);
        g_pxLateInitTask = new Tolva_Task_Function(keStartUpProfile, &Tolva_Core::LateInitialise);
        delete Tolva_RUVO::GetDevice();
        Tolva_RUVO::SetDevice(new mtl::Device);
        ls_uInitLevel = 1;
        Tolva_CommandConsole::Printf("Start-up: early initialisation");
        Tolva_Task_System::SubmitTask(g_pxEarlyInitTask);
        return;

    case 1:
        if (!g_pxEarlyInitTask->GetFinishedSemaphore().Platform_TryWait())
            return;
        if (Tolva_Core::s_bIsShuttingDown)
        {
            // The engine refused to start and has shut itself down already:
            // late initialisation would run on systems that are gone.
            Tolva_CommandConsole::Printf("Start-up: the engine could not start");
            EndProcess(1);
            return;
        }
        // The preferred rate steps down to its 30 frames a second.
        mtl::ChangePreferredFPS(false, false, false);
        if (pxView)
            pxView->setPreferredFramesPerSecond(kiStartingFramesPerSecond);
        ls_uInitLevel = 2;
        Tolva_CommandConsole::Printf("Start-up: late initialisation");
        Tolva_Task_System::SubmitTask(g_pxLateInitTask);
        return;

    default:
        if (!g_pxLateInitTask->GetFinishedSemaphore().Platform_TryWait())
            return;
        Tolva_NetLinkManager::Initialise();
        StartLoadingStartUpContent();
        Tolva_Core::s_bIsInitialised = true;
        delete g_pxEarlyInitTask;
        delete g_pxLateInitTask;
        g_pxEarlyInitTask = nullptr;
        g_pxLateInitTask = nullptr;
        Tolva_CommandConsole::Printf("Start-up: engine initialised");
        return;
    }
}

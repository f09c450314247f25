// Process entry of tamber4. On the device this hands control to the
// application shell; here it runs the engine headless: early and late
// initialisation (each a task on the worker pool), a number of frames,
// shut-down.
//
// Host options (the stand-in host's own, not the engine's command line):
//   --frames N     frames to run before quitting (default 300, 0 to 100000000)
//   --content DIR  root of the content folders
#include "StandIn/Foundation/NS_Bundle.h"
#include "Tolva/Apple/Main/Tolva_Apple_StartUpContent.h"
#include "Tolva/Apple/Interface/Tolva_Apple_ConsoleTerminal.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace Tolva_Apple_Entry_Local
{
namespace
{
constexpr long klDefaultFrames = 300;
constexpr long klMaxFrames = 100000000;

// Reads a whole decimal number in [0, klMaxFrames]; false for anything else.
bool ParseFrameCount(char const* szText, long& lFrames)
{
    char* pszEnd = nullptr;
    errno = 0;
    long const lValue = std::strtol(szText, &pszEnd, 10);
    if (errno != 0 || pszEnd == szText || *pszEnd != 0 || lValue < 0 || lValue > klMaxFrames)
        return false;
    lFrames = lValue;
    return true;
}

// CPU-profiling category of the two start-up tasks.
constexpr Tolva_CPUProfileIndex keStartUpProfile = 66;

// The frame pump while a start-up stage runs: each pass polls the stage's
// task without blocking (the device's display callback returns at once while
// the stage is unfinished); between passes there is nothing to present here,
// so the pump rests for a millisecond.
void PresentUntilFinished(Tolva_Task_Function& xTask)
{
    while (!xTask.GetFinishedSemaphore().Platform_TryWait())
        Tolva_Thread_System::Platform_DelayCurrentThread(0.001f);
}
} // namespace
}  // namespace Tolva_Apple_Entry_Local

int main(int argc, char** argv)
{
    long lFrames = Tolva_Apple_Entry_Local::klDefaultFrames;
    for (int i = 1; i < argc; ++i)
    {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
        {
            if (!Tolva_Apple_Entry_Local::ParseFrameCount(argv[++i], lFrames))
            {
                Tolva_CommandConsole::Printf("tamber4: --frames wants a whole number from 0 to %ld, not \"%s\"",
                                             Tolva_Apple_Entry_Local::klMaxFrames, argv[i]);
                return 2;
            }
        }
        else if (!std::strcmp(argv[i], "--content") && i + 1 < argc)
        {
            // The folder stands for the application bundle's resources.
            NS::Bundle::SetMainBundleResourcePath(argv[++i]);
        }
        else
        {
            Tolva_CommandConsole::Printf("tamber4: unknown option \"%s\" (options: --frames N, --content DIR)",
                                         argv[i]);
            return 2;
        }
    }

    // Standard input feeds the console; opened before any file is.
    Tolva_Apple_ConsoleTerminal::Open(0);

    // Start-up: the console's early state and the worker pool first; then the
    // engine's two initialisation stages run as tasks on the pool, one after
    // the other, while this thread keeps returning to its frame pump (on the
    // device, each pass below is one display callback that presents).
    Tolva_Core::Platform_SetMainThread();
    Tolva_Thread_System::s_xActivityThread.store(Tolva_Thread_System::Platform_GetCurrentThreadID());
    Tolva_CommandConsole::EarlyInitialise();
    Tolva_Task_System::Initialise();
    Tolva_Task_Function* pxEarlyInitTask = new Tolva_Task_Function(Tolva_Apple_Entry_Local::keStartUpProfile,
                                                                   &Tolva_Core::EarlyInitialise);
    Tolva_Task_Function* pxLateInitTask = new Tolva_Task_Function(Tolva_Apple_Entry_Local::keStartUpProfile,
                                                                  &Tolva_Core::LateInitialise);

    Tolva_Task_System::SubmitTask(pxEarlyInitTask);
    Tolva_Apple_Entry_Local::PresentUntilFinished(*pxEarlyInitTask);
    if (Tolva_Core::s_bIsShuttingDown)
    {
        // The engine refused to start and has already shut itself down.
        delete pxEarlyInitTask;
        delete pxLateInitTask;
        Tolva_CommandConsole::Printf("tamber4: the engine could not start");
        return 1;
    }
    Tolva_Task_System::SubmitTask(pxLateInitTask);
    Tolva_Apple_Entry_Local::PresentUntilFinished(*pxLateInitTask);
    Tolva_NetLinkManager::Initialise();
    Tolva_Core::s_bIsInitialised = true;
    delete pxEarlyInitTask;
    delete pxLateInitTask;
    Tolva_Apple_StartUpContent::Load();

    long lFrame = 0;
    // Console lines typed on the terminal run between frames; the frames go
    // on whether or not anything is typed.
    while (lFrame < lFrames && Tolva_Core::MainLoop())
    {
        Tolva_Apple_ConsoleTerminal::Poll();
        ++lFrame;
    }
    Tolva_Apple_ConsoleTerminal::Close();

    Tolva_CommandConsole::Printf("tamber4: ran %ld frames", lFrame);
    Tolva_Apple_StartUpContent::Unload();
    Tolva_Core::Shutdown();
    return 0;
}

// Process entry of tamber4: the application shell on UIKit. main hands the
// process to UIKit with the bootstrap delegate class; everything else happens
// in the delegate's callbacks (Tolva_Apple_AppDelegate.h) and in the Metal
// view's draw callback (Tolva_Apple_MTKViewDelegate.h).
//
// On this host UIKit is the stand-in in StandIn/UIKit; its own options
// (--frames N, --content DIR, --event N:NAME, ...) are listed in
// StandIn/UIKit/UI_ApplicationMain.h. They are the host's, not the engine's.
// Everything after a "--" is the engine's command line (Tolva_CommandLine),
// as launch arguments are on the device:
//   tamber4 --frames 300 -- level=Samples\level.tlx
// Nine host options also reach the engine: --workers N as
// "maxworkerthreads=N", --hash-every N as "hashevery=N", --random-seed N as
// "randomseed=N", --lan-port N as "lanport=N", --host-match as "hostmatch",
// --join-match as "joinmatch", --analytics-url URL as "reconurl=URL",
// --console-from N
// as the terminal's first frame and --dev-console as the development class
// of the terminal's console lines; the --console lines run through the
// terminal.
#include "StandIn/UIKit/UI_ApplicationMain.h"
#include "Tolva/Apple/Interface/Tolva_Apple_ConsoleTerminal.h"
#include "Tolva/Apple/Main/Tolva_Apple_AppDelegate.h"
#include "Tolva/Independent/Core/Tolva_CommandLine.h"
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstring>
#include <string>
#include <vector>

namespace Tolva_Apple_Entry_Local
{
namespace
{
// The engine's launch arguments: those after the "--" (pszEngine, iEngine
// of them) and those the host options carry; the terminal's console class
// from --dev-console. A bad host option is left to the host, which reports
// it and ends the process.
void ApplyHostOptions(int iHostCount, char** argv, int iEngine, char** pszEngine)
{
    std::vector<std::string> axArguments(pszEngine, pszEngine + iEngine);
    UI::HostOptions xOptions;
    if (xOptions.Parse(iHostCount, argv))
    {
        if (xOptions.uWorkers)
            axArguments.push_back("maxworkerthreads=" + std::to_string(xOptions.uWorkers));
        if (xOptions.uHashEvery)
            axArguments.push_back("hashevery=" + std::to_string(xOptions.uHashEvery));
        if (xOptions.bRandomSeed)
            axArguments.push_back("randomseed=" + std::to_string(xOptions.uRandomSeed));
        if (xOptions.uLanPort)
            axArguments.push_back("lanport=" + std::to_string(xOptions.uLanPort));
        if (xOptions.bHostMatch)
            axArguments.push_back("hostmatch");
        if (xOptions.bJoinMatch)
            axArguments.push_back("joinmatch");
        if (!xOptions.szAnalyticsUrl.empty())
            axArguments.push_back("reconurl=" + xOptions.szAnalyticsUrl);
        if (xOptions.bDevConsole)
            Tolva_Apple_ConsoleTerminal::SetRestrictionClass(uTOLVA_CONSOLE_CLASS_DEVELOPMENT);
        Tolva_Apple_ConsoleTerminal::SetFirstReadAfter(xOptions.uConsoleFrom);
        if (!xOptions.axConsoleLines.empty())
            UI::StandIn_SetConsoleRunner(&Tolva_Apple_ConsoleTerminal::RunWholeLine);
    }
    if (axArguments.empty())
        return;
    std::vector<char const*> apszArguments;
    for (std::string const& rxArgument : axArguments)
        apszArguments.push_back(rxArgument.c_str());
    Tolva_CommandLine::Initialise(static_cast<int>(apszArguments.size()), apszArguments.data());
}
}  // namespace
}  // namespace Tolva_Apple_Entry_Local

int main(int argc, char** argv)
{
    // Standard input feeds the console; opened before any file is.
    Tolva_Apple_ConsoleTerminal::Open(0);

    // Lives as long as the process: UIKit's main function does not return.
    AppDelegate xAppDelegate;
    Tolva_Core::Platform_SetMainThread();
    s_appDelegate = &xAppDelegate;
    int iHostCount = argc;
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--"))
        {
            iHostCount = i;
            break;
        }
    int const iEngine = iHostCount < argc ? argc - iHostCount - 1 : 0;
    Tolva_Apple_Entry_Local::ApplyHostOptions(iHostCount, argv, iEngine, argv + argc - iEngine);
    UIApplicationMain(iHostCount, argv, nullptr, "BootstrapAppDelegate");
    return 0;
}

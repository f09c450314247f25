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
#include "StandIn/UIKit/UI_ApplicationMain.h"
#include "Tolva/Apple/Interface/Tolva_Apple_ConsoleTerminal.h"
#include "Tolva/Apple/Main/Tolva_Apple_AppDelegate.h"
#include "Tolva/Independent/Core/Tolva_CommandLine.h"
#include "Tolva/Independent/Core/Tolva_Core.h"

#include <cstring>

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
            Tolva_CommandLine::Initialise(argc - i - 1, const_cast<char const**>(argv + i + 1));
            break;
        }
    UIApplicationMain(iHostCount, argv, nullptr, "BootstrapAppDelegate");
    return 0;
}

// Process entry of tamber4. On the device this hands control to the
// application shell; here it runs the engine headless for a number of frames.
//
// Host options (the stand-in host's own, not the engine's command line):
//   --frames N     frames to run before quitting (default 300)
//   --content DIR  root of the content folders
#include "Tolva/Independent/Core/Tolva_Core.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    long frames = 300;
    for (int i = 1; i < argc; ++i)
    {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frames = std::strtol(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--content") && i + 1 < argc)
            ++i;
    }

    Tolva_Core::Platform_SetMainThread();
    Tolva_Core::EarlyInitialise();
    Tolva_Core::LateInitialise();
    Tolva_Core::s_bIsInitialised = true;
    std::printf("%s\n", Tolva_Core::GetLongVersionString());

    long frame = 0;
    while (frame < frames && Tolva_Core::MainLoop())
        ++frame;

    Tolva_Core::Shutdown();
    std::printf("ran %ld frames\n", frame);
    return 0;
}

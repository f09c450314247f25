#pragma once
// UIKit stand-in: the headless application host.
//
// UIApplicationMain makes the delegate object of the named class, sends it
// "application:didFinishLaunchingWithOptions:", then plays the display: each
// pass calls the draw callback of the Metal view in the key window, and a
// pass in which the view's drawable was presented is one frame. The host
// delivers the life-cycle messages it was asked to inject after given frames,
// and after the frame limit it sends "applicationWillTerminate:" and returns.
//
// Host options (the stand-in's own; the program's command line is not the
// engine's):
//   --frames N            frames to show before terminating (default 300)
//   --content DIR         the folder that stands for the bundle's resources
//   --home DIR            the user-domain folder (caches and documents)
//   --on-demand-packs DIR the folder holding the on-demand resource packs
//                         (one folder a tag; default: the content's
//                         "OnDemandPacks")
//   --event N:NAME        after frame N, deliver NAME: resign, background,
//                         foreground, active, memory or terminate (repeatable;
//                         events of one frame go in the order given)
//   --screen WxH          main-screen size in points (default 844x390)
//   --scale S             points to pixels (default 3)
//   --idiom phone|pad     the kind of device (pad: 1194x834 at 2 unless given)
//   --paced               draw at the view's preferred frame rate instead of
//                         as fast as possible
//   --audio-wav PATH      play the sound output on a real-time clock and
//                         write what it rendered to PATH (a WAV file) when
//                         the output shuts down
//   --audio-step          after each frame shown, the sound output plays one
//                         frame's time at the view's preferred rate (1/30 s
//                         by default) on the host's thread, so voices and
//                         dialogue lines end as the frames pass whatever
//                         the machine's speed (without it, and without
//                         --audio-wav, nothing pulls the sound output)
//   --frame-png N:PATH    keep the command buffers committed for frame N
//                         (from 1) and write what they draw: PATH.png (the
//                         drawable), PATH-k.png (other targets) and PATH.txt
//                         (what was painted and what only listed); see
//                         StandIn/Metal/MTL_FrameView.h. Only those buffers
//                         do the stand-ins' pixel work (the upscaler's
//                         enlarging; MTL::CommandQueue::StandIn_SetPixelWork)
//   --workers N           at most N worker threads (N from 1); the program
//                         hands it to its engine as "maxworkerthreads=N"
//   --hash-every N        the program prints a hash of its world state every
//                         N frames (N from 1); handed on as "hashevery=N";
//                         the device measures frame times on its stepped
//                         clock (MTL::StandIn_SetSteppedTimestamps)
//   --random-seed N       the shared random generator is seeded from N (0 to
//                         2^31 - 1) instead of the calendar time, so runs
//                         started in different seconds draw alike; handed on
//                         as "randomseed=N"
//   --console-from N      standard input is first read after frame N (N from
//                         1), so lines given at the start run late in a run
//   --touch-script PATH   scripted fingers for the first responder (the touch
//                         view): one touch a line, "frame finger x y phase"
//                         (after frame N; finger 0-9; x, y in points; phase
//                         began, moved, ended or cancelled); '#' starts a
//                         comment; a bad line ends the process with exit code 2
//   --touch-script-on-signal
//                         the touch script waits for the process's SIGUSR1:
//                         its frames count from the frame in which the
//                         signal came (its frame N plays N frames later), so
//                         a test starts the fingers once the program has
//                         printed the state it waits for
//   --dev-console         lines typed on standard input run in the console's
//                         development class: every registered command and
//                         variable, not only those a player's console shows
//   --console N:LINE      after frame N (from 1), run LINE as a console line
//                         typed on the terminal (repeatable; lines of one
//                         frame run in the order given, after its events):
//                         the host hands it to the runner the program set
//                         (StandIn_SetConsoleRunner)
//   --console-on-signal LINE
//                         run LINE once, after the frame in which the
//                         process's SIGUSR1 came (repeatable, in the order
//                         given), so a test runs it once the program has
//                         printed the state it waits for
//   --lan-port N          the machine sits on a local network, which on this
//                         host is the loopback interface: games on it are
//                         found and joined on port N (1 to 65535); handed on
//                         as "lanport=N"
//   --host-match          host a multiplayer match on that network (handed
//                         on as "hostmatch")
//   --join-match          find a match on that network and join it (handed
//                         on as "joinmatch")
//   --analytics-url URL   the analytics service's address (http:// or
//                         https://, at most 255 characters, no spaces or
//                         quotes); handed on as "reconurl=URL". Without it
//                         the analytics post nothing
// The host only reads --workers, --hash-every, --random-seed, --console-from,
// the three match options, --analytics-url and --dev-console; the program's entry hands them to its engine
// (Tolva/Apple/Main/Tolva_Apple_Entry.cpp): the first three on its command
// line, the other two to the terminal that feeds the console. The host runs
// the --console lines itself, through the runner the entry sets.
// A bad option ends the process with exit code 2 before launch.
//
// Threads: main thread only (UIApplicationMain is the main thread's loop).
#include <string>
#include <vector>

namespace UI
{
struct HostOptions
{
    struct Event
    {
        unsigned long uAfterFrame;
        std::string szSelector;  // "applicationDidEnterBackground:", ...
    };

    struct ConsoleLine
    {
        unsigned long uAfterFrame;
        std::string szLine;
    };

    unsigned long uFrames = 300;
    std::string szContent;
    std::string szHome;
    std::string szOnDemandPacks;
    std::vector<Event> axEvents;
    std::vector<ConsoleLine> axConsoleLines;
    std::vector<std::string> axConsoleOnSignal;  // --console-on-signal LINE
    double dWidth = 0.0;  // 0: the idiom's default
    double dHeight = 0.0;
    double dScale = 0.0;
    bool bPad = false;
    bool bPaced = false;
    std::string szAudioWav;
    bool bAudioStep = false;  // --audio-step
    unsigned long uFramePng = 0;  // 0: none
    std::string szFramePng;
    unsigned long uWorkers = 0;    // 0: as many as the pool makes
    unsigned long uHashEvery = 0;  // 0: no hashes
    // --random-seed N; unset: the calendar time seeds.
    bool bRandomSeed = false;
    unsigned long uRandomSeed = 0;
    unsigned long uConsoleFrom = 0;  // 0: from the start
    bool bDevConsole = false;
    bool bSignedIn = false;  // the game service's local player signed in at launch
    unsigned long uLanPort = 0;  // 0: no local network
    bool bHostMatch = false;
    bool bJoinMatch = false;
    bool bTouchOnSignal = false;  // --touch-script-on-signal
    std::string szAnalyticsUrl;  // empty: no analytics service
    struct ScriptedTouch
    {
        unsigned long uAfterFrame;
        unsigned int uFinger;
        double dX;
        double dY;
        unsigned int uPhase;  // 0 began, 1 moved, 2 ended, 3 cancelled
    };
    std::vector<ScriptedTouch> axTouches;

    // False (with a line on stderr naming the fault) for a bad option.
    bool Parse(int iCount, char** pszArguments);
};

// UIApplicationMain's parts, for a program that plays the display itself
// (the benchmarks that time frames of the running program). The frame
// limit, the frame picture and pacing are UIApplicationMain's alone.
//   Launch: applies the folder and screen options, makes the delegate of
//   the named class and sends it the launch message and the events of
//   frame 0; false (with a line on stderr) when there is no such class.
bool StandIn_Launch(HostOptions const& xOptions, char const* szDelegateClassName);
//   One pass: the key window's Metal view's draw callback.
enum class PassResult
{
    Shown,          // its drawable was presented: a frame
    NothingShown,
    NoView,         // the key window holds no Metal view (a line on stderr)
};
PassResult StandIn_DrawPass();
//   Passes until one is a frame (false when none is within 10,000 passes
//   or there is no view).
bool StandIn_ShowFrame();
//   "applicationWillTerminate:", then the launch delegate goes.
void StandIn_Terminate();
// What runs the --console lines: the program's console terminal (null: the
// lines are dropped with a line on stderr).
void StandIn_SetConsoleRunner(void (*pfnRunner)(char const* szLine));
}  // namespace UI

// Returns after the frame limit (on the device it never returns).
int UIApplicationMain(int iCount, char** pszArguments, char const* szPrincipalClassName,
                      char const* szDelegateClassName);

#include "StandIn/UIKit/UI_ApplicationMain.h"

#include "StandIn/AudioToolbox/AT_AudioUnit.h"
#include "StandIn/Foundation/NS_Bundle.h"
#include "StandIn/Foundation/NS_BundleResourceRequest.h"
#include "StandIn/Foundation/NS_FileManager.h"
#include "StandIn/GameKit/GK_Achievement.h"
#include "StandIn/GameKit/GK_LocalPlayer.h"
#include "StandIn/GameKit/GK_Score.h"
#include "StandIn/Metal/MTL_CommandBufferObject.h"
#include "StandIn/Metal/MTL_CommandQueue.h"
#include "StandIn/Metal/MTL_DeviceObject.h"
#include "StandIn/Metal/MTL_FrameView.h"
#include "StandIn/MetalKit/MTK_View.h"
#include "StandIn/UIKit/UI_Application.h"
#include "StandIn/UIKit/UI_Screen.h"
#include "StandIn/UIKit/UI_View.h"
#include "StandIn/UIKit/UI_Window.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace UI_ApplicationMain_Local
{
namespace
{
// Also the ceiling for --workers and --hash-every, which go through the same number parser.
constexpr unsigned long kuMaxFrames = 100000000;
// The delegate object made at launch; released at termination.
id g_xLaunchDelegate = nullptr;

// Pairs the short name given to --event with the selector sent for it.
struct EventName
{
    char const* szName;
    char const* szSelector;
};
// Each selector takes one argument, the application, because Deliver passes exactly that. A new
// entry has to keep this shape.
EventName const g_axEventNames[] = {
    {"resign", "applicationWillResignActive:"},
    {"background", "applicationDidEnterBackground:"},
    {"foreground", "applicationWillEnterForeground:"},
    {"active", "applicationDidBecomeActive:"},
    {"memory", "applicationDidReceiveMemoryWarning:"},
    {"terminate", "applicationWillTerminate:"},
};

// Reads a decimal number of at most uMax. Without pszEnd the number must fill the whole text; with
// it, the rest is handed back for the caller to check. For "12:active" uValue becomes 12 and
// *pszEnd points at ":active". On failure neither output is written, so a caller's null end
// pointer stays null.
bool ParseWhole(char const* szText, unsigned long uMax, unsigned long& uValue, char const** pszEnd = nullptr)
{
    // strtoull skips leading blanks and accepts a sign, and it would turn "-1" into a huge
    // positive value. Requiring a digit first shuts out both, and the empty text too.
    if (!szText || *szText < '0' || *szText > '9')
        return false;
    char* pszStop = nullptr;
    // strtoull reports overflow through errno but does not clear it on success, so an older error
    // would otherwise be taken for its own.
    errno = 0;
    unsigned long long const uRead = std::strtoull(szText, &pszStop, 10);
    if (errno || uRead > uMax || (!pszEnd && *pszStop))
        return false;
    if (pszEnd)
        *pszEnd = pszStop;
    // The cast loses nothing, since uRead is no larger than uMax, itself an unsigned long.
    uValue = static_cast<unsigned long>(uRead);
    return true;
}

// Accepts a number strictly between 0 and 100000 that fills the whole text. Zero is refused
// because a size or scale of 0 in the options means "use the idiom's default".
bool ParsePositive(char const* szText, double& dValue)
{
    char* pszStop = nullptr;
    double const dRead = std::strtod(szText, &pszStop);
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // along with infinity.
    if (pszStop == szText || *pszStop || !(dRead > 0.0 && dRead < 100000.0))
        return false;
    dValue = dRead;
    return true;
}

// A service address the engine's command line carries whole: http:// or
// https://, something after it, at most 255 characters (the transport's
// limit), nothing that splits or quotes a launch argument.
bool IsServiceUrl(char const* szText)
{
    std::size_t const uLength = std::strlen(szText);
    std::size_t const uScheme = !std::strncmp(szText, "http://", 7) ? 7 : !std::strncmp(szText, "https://", 8) ? 8 : 0;
    if (uScheme == 0 || uLength <= uScheme || uLength > 255)
        return false;
    for (std::size_t u = 0; u < uLength; ++u)
    {
        // As unsigned char, bytes from 0x80 up compare as large values and are refused on every
        // platform, whether or not plain char is signed.
        unsigned char const c = static_cast<unsigned char>(szText[u]);
        if (c <= ' ' || c >= 0x7F || c == '"')
            return false;
    }
    return true;
}

// Returns false in every case, so a parser branch can report and refuse in one return statement.
// szValue is null when the option has no value to show.
bool Fail(char const* szOption, char const* szValue)
{
    std::fprintf(stderr,
                 "host: bad option %s%s%s (options: --frames N, --content DIR, --home DIR, --on-demand-packs DIR, --event N:NAME, "
                 "--screen WxH, --scale S, --idiom phone|pad, --paced, --audio-wav PATH, --audio-step, --frame-png N:PATH, --workers N, --hash-every N, --random-seed N, --console-from N, --console N:LINE, --touch-script PATH, --dev-console, --signed-in, --lan-port N, --host-match, --join-match, --analytics-url URL)\n",
                 szOption, szValue ? " " : "", szValue ? szValue : "");
    return false;
}

// The first Metal view in the view tree below pxView, depth first.
MTK::View* FindMetalView(UI::View* pxView)
{
    if (!pxView)
        return nullptr;
    // The view itself is tested before its children, so a Metal view that has Metal subviews is
    // the one returned. The class test is what permits the static_cast.
    if (pxView->isKindOfClass(MTK::View::GetClass()))
        return static_cast<MTK::View*>(pxView);
    for (UI::View* pxChild : pxView->subviews())
        if (MTK::View* pxFound = FindMetalView(pxChild))
            return pxFound;
    return nullptr;
}

// Sends a one-argument life-cycle message to the current delegate. The delegate is looked up on
// each call, so one that the program set after launch receives the later messages. With no
// delegate, or one whose class does not answer the selector, nothing is sent.
void Deliver(char const* szSelector)
{
    UI::Application* pxApplication = UI::Application::sharedApplication();
    id const xDelegate = pxApplication->delegate();
    SEL const xSelector = sel_registerName(szSelector);
    if (xDelegate && class_respondsToSelector(xDelegate->isa, xSelector))
        objc::Send<void>(xDelegate, xSelector, static_cast<id>(pxApplication));
}

// Views the buffers kept for the frame and writes its pictures and list.
void WriteFramePng(std::string const& szPath, unsigned long uFrame)
{
    // Keeping stops before the list is taken, so that buffers committed from here on are not
    // collected for this picture.
    MTL::CommandQueue::StandIn_KeepCommitted(false);
    std::vector<MTL::CommandBuffer*> apxBuffers = MTL::CommandQueue::StandIn_TakeKept();
    for (MTL::CommandBuffer* pxBuffer : apxBuffers)
        pxBuffer->waitUntilCompleted();
    // The view is built from the buffers in commit order, so a later buffer's drawing comes after
    // an earlier one's.
    std::stable_sort(apxBuffers.begin(), apxBuffers.end(), [](MTL::CommandBuffer const* a, MTL::CommandBuffer const* b) {
        return a->StandIn_CommitIndex() < b->StandIn_CommitIndex();
    });
    MTL::FrameView const xView = MTL::StandIn_ViewFrame(apxBuffers);
    // The kept buffers are released only after the view has been built from them. The vector's
    // pointers must not be followed after this loop; the message below reads only their number.
    for (MTL::CommandBuffer* pxBuffer : apxBuffers)
        pxBuffer->release();
    if (MTL::StandIn_WriteFrame(xView, szPath))
        std::fprintf(stderr, "host: frame %lu: %zu command buffers, %u draws painted, %u listed, written to %s.txt\n",
                     uFrame, apxBuffers.size(), xView.uPaintedDraws, xView.uListedDraws, szPath.c_str());
    else
        std::fprintf(stderr, "host: frame %lu could not be written to %s\n", uFrame, szPath.c_str());
}

// With --touch-script-on-signal or --console-on-signal: whether SIGUSR1
// came; the frame in which the host first saw it (the touch script's frame
// 0); whether the signal's console lines ran.
std::atomic<bool> g_bSignalled{false};
// These three are plain variables because only the main loop touches them; the handler writes
// nothing but g_bSignalled.
bool g_bTouchStarted = false;
unsigned long g_uTouchOrigin = 0;
bool g_bSignalLinesRun = false;
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

// Runs in signal context, where very little is allowed, so it does no more than store to a
// lock-free atomic. Relaxed order is enough because no other data is published with the flag.
void OnSignal(int) { g_bSignalled.store(true, std::memory_order_relaxed); }

// The script's frame that plays after the host's frame uFrame; false while
// the script waits for its signal.
bool TouchScriptFrame(UI::HostOptions const& xOptions, unsigned long& ruFrame)
{
    // Without the switch, script frames and host frames are the same and ruFrame stays as it came.
    if (!xOptions.bTouchOnSignal)
        return true;
    if (!g_bTouchStarted && g_bSignalled.load(std::memory_order_relaxed))
    {
        // The origin is fixed once, so further signals do not restart the script. If it is fixed
        // at host frame 120, that frame is script frame 0 and host frame 125 becomes script frame
        // 5.
        g_bTouchStarted = true;
        g_uTouchOrigin = ruFrame;
    }
    if (!g_bTouchStarted)
        return false;
    ruFrame -= g_uTouchOrigin;
    return true;
}

// The script's touches of that frame, phase by phase, to the first responder.
void DeliverTouchesAfter(UI::HostOptions const& xOptions, unsigned long uFrame)
{
    UI::View* const pxView = UI::View::firstResponder();
    if (!pxView || !TouchScriptFrame(xOptions, uFrame))
        return;
    // Touches of one frame and one phase go out in a single call, in script order. Because the
    // phases are walked in number order, a finger that begins and ends in the same frame gets its
    // began first, whatever the order of the script's lines.
    for (unsigned int uPhase = 0; uPhase < 4; ++uPhase)
    {
        std::vector<UI::Touch> axTouches;
        // The identifier is a fixed base plus the finger number, so a finger keeps the same
        // identity from its began to its ended across frames.
        for (UI::HostOptions::ScriptedTouch const& xTouch : xOptions.axTouches)
            if (xTouch.uAfterFrame == uFrame && xTouch.uPhase == uPhase)
                axTouches.push_back(UI::Touch{0x7A000000u + xTouch.uFinger, CG::Point{xTouch.dX, xTouch.dY}});
        if (axTouches.empty())
            continue;
        switch (uPhase)
        {
        case 0: pxView->touchesBegan(axTouches); break;
        case 1: pxView->touchesMoved(axTouches); break;
        case 2: pxView->touchesEnded(axTouches); break;
        default: pxView->touchesCancelled(axTouches); break;
        }
    }
}

// Null until the program calls StandIn_SetConsoleRunner. It is called on the host's thread,
// between two draw passes.
void (*g_pfnConsoleRunner)(char const*) = nullptr;

void RunConsoleLine(std::string const& rszLine, unsigned long uFrame)
{
    if (g_pfnConsoleRunner)
        g_pfnConsoleRunner(rszLine.c_str());
    else
        std::fprintf(stderr, "host: no console to run \"%s\" after frame %lu\n", rszLine.c_str(), uFrame);
}

// Does all that is due after frame uFrame, in a fixed order: life-cycle messages, console lines,
// the signal's lines, touches. StandIn_Launch calls it with 0 and the main loop once for each
// later frame. Each list is scanned from its start, so entries for the same frame run in the order
// they were given.
void DeliverEventsAfter(UI::HostOptions const& xOptions, unsigned long uFrame)
{
    for (UI::HostOptions::Event const& xEvent : xOptions.axEvents)
        if (xEvent.uAfterFrame == uFrame)
            Deliver(xEvent.szSelector.c_str());
    for (UI::HostOptions::ConsoleLine const& xLine : xOptions.axConsoleLines)
        if (xLine.uAfterFrame == uFrame)
            RunConsoleLine(xLine.szLine, uFrame);
    // The signal's lines run once, after the frame in which it was seen.
    if (!g_bSignalLinesRun && !xOptions.axConsoleOnSignal.empty() && g_bSignalled.load(std::memory_order_relaxed))
    {
        // Set before the lines run, so the block cannot be entered a second time even if a line
        // leads back here.
        g_bSignalLinesRun = true;
        for (std::string const& rszLine : xOptions.axConsoleOnSignal)
            RunConsoleLine(rszLine, uFrame);
    }
    DeliverTouchesAfter(xOptions, uFrame);
}

// One line of a touch script; false for a line that is not one.
bool ParseTouchLine(char const* szLine, UI::HostOptions::ScriptedTouch& rxTouch)
{
    char acPhase[16] = {};
    unsigned long uFrame = 0;
    unsigned int uFinger = 0;
    double dX = 0.0, dY = 0.0;
    int iUsed = 0;
    // %n stores how many characters were used and is not counted in the result, hence 5 and not 6.
    // The width in %15s leaves room in acPhase for the closing zero.
    if (std::sscanf(szLine, " %lu %u %lf %lf %15s %n", &uFrame, &uFinger, &dX, &dY, acPhase, &iUsed) != 5)
        return false;
    // Text after the phase makes the line bad. The finite tests are needed because %lf also reads
    // "nan" and "inf".
    if (szLine[iUsed] != 0 || uFinger > 9 || !std::isfinite(dX) || !std::isfinite(dY))
        return false;
    constexpr char const* kaszPhases[] = {"began", "moved", "ended", "cancelled"};
    for (unsigned int u = 0; u < 4; ++u)
        if (!std::strcmp(acPhase, kaszPhases[u]))
        {
            // The index in kaszPhases is the stored phase, so the table's order must match uPhase
            // in ScriptedTouch and the switch in DeliverTouchesAfter. "30 0 120.5 200 ended" gives
            // frame 30, finger 0 and phase 2.
            rxTouch = UI::HostOptions::ScriptedTouch{uFrame, uFinger, dX, dY, u};
            return true;
        }
    return false;
}

// The whole script, or false with a line on stderr naming the first bad line.
bool ReadTouchScript(char const* szPath, std::vector<UI::HostOptions::ScriptedTouch>& raxTouches)
{
    std::FILE* const pxFile = std::fopen(szPath, "r");
    if (!pxFile)
    {
        std::fprintf(stderr, "host: touch script %s cannot be read\n", szPath);
        return false;
    }
    char acLine[256];
    unsigned int uLine = 0;
    bool bOk = true;
    while (bOk && std::fgets(acLine, sizeof(acLine), pxFile))
    {
        ++uLine;
        std::size_t uLength = std::strlen(acLine);
        // fgets stores at most 255 characters here. A full buffer with no newline at its end is a
        // line too long to be read in one piece, and it is refused so that its tail is not parsed
        // as a line of its own.
        if (uLength + 1 == sizeof(acLine) && acLine[uLength - 1] != '\n')
            bOk = false;
        // Removing '\r' as well lets a script with Windows line ends parse.
        while (uLength && (acLine[uLength - 1] == '\n' || acLine[uLength - 1] == '\r'))
            acLine[--uLength] = 0;
        // The comment is cut before the blank test, so a line holding only a comment counts as
        // empty and is skipped. uLine still counts it, which keeps the reported number equal to
        // the line in the file.
        if (char* const pcComment = std::strchr(acLine, '#'))
            *pcComment = 0;
        if (std::strspn(acLine, " \t") == std::strlen(acLine))
            continue;
        UI::HostOptions::ScriptedTouch xTouch{};
        if (!bOk || !ParseTouchLine(acLine, xTouch))
        {
            std::fprintf(stderr, "host: touch script %s line %u is not \"frame finger x y phase\"\n", szPath, uLine);
            bOk = false;
            break;
        }
        raxTouches.push_back(xTouch);
    }
    std::fclose(pxFile);
    return bOk;
}

// An option without a value: set, or false when szOption is none.
bool SetSwitch(UI::HostOptions& rxOptions, char const* szOption)
{
    struct Switch
    {
        char const* szName;
        bool UI::HostOptions::*pbFlag;
    };
    static constexpr Switch kaxSwitches[] = {
        {"--paced", &UI::HostOptions::bPaced},           {"--dev-console", &UI::HostOptions::bDevConsole},
        {"--signed-in", &UI::HostOptions::bSignedIn},    {"--host-match", &UI::HostOptions::bHostMatch},
        {"--join-match", &UI::HostOptions::bJoinMatch},  {"--touch-script-on-signal", &UI::HostOptions::bTouchOnSignal},
        {"--audio-step", &UI::HostOptions::bAudioStep},
    };
    for (Switch const& rxSwitch : kaxSwitches)
        if (!std::strcmp(szOption, rxSwitch.szName))
        {
            rxOptions.*rxSwitch.pbFlag = true;
            return true;
        }
    return false;
}

// What the game service was told during play: each achievement and score
// not printed yet.
std::size_t g_uAchievementsPrinted = 0;
// Like the achievements' count, this is the index of the next report to print.
// PrintGameServiceReports runs at termination and again at process exit, and the second run prints
// only what was added in between.
std::size_t g_uScoresPrinted = 0;
void PrintGameServiceReports()
{
    // Standard output goes through its buffer, standard error at once: what
    // the program wrote so far comes first, so that no line is split by these.
    std::fflush(stdout);
    auto const& axAchievements = GK::Achievement::StandIn_GetReports();
    for (; g_uAchievementsPrinted < axAchievements.size(); ++g_uAchievementsPrinted)
        std::fprintf(stderr, "host: game service: achievement %s %.0f%%\n",
                     axAchievements[g_uAchievementsPrinted].szIdentifier.c_str(),
                     axAchievements[g_uAchievementsPrinted].dPercentComplete);
    auto const& axScores = GK::Score::StandIn_GetReports();
    for (; g_uScoresPrinted < axScores.size(); ++g_uScoresPrinted)
        std::fprintf(stderr, "host: game service: score %lld on %s\n",
                     static_cast<long long>(axScores[g_uScoresPrinted].iValue),
                     axScores[g_uScoresPrinted].szLeaderboardIdentifier.c_str());
}
}  // namespace
}  // namespace UI_ApplicationMain_Local

// Switches are tried first; any other option takes the next argument as its value, even one that
// starts with "--". Values are stored as they are read, so after a false return the object may be
// partly changed and should not be used. A single-valued option given twice keeps the last value;
// the list options, such as --event, add up.
bool UI::HostOptions::Parse(int iCount, char** pszArguments)
{
    using namespace UI_ApplicationMain_Local;
    for (int i = 1; i < iCount; ++i)
    {
        char const* const szOption = pszArguments[i];
        if (SetSwitch(*this, szOption))
        {
            // Tested after each switch, so whichever of the two match switches comes second is the
            // one reported.
            if (bHostMatch && bJoinMatch)
                return Fail(szOption, nullptr);
            continue;
        }
        // Only options that need a value get this far, so one standing last on the command line is
        // refused.
        if (i + 1 >= iCount)
            return Fail(szOption, nullptr);
        char const* const szValue = pszArguments[++i];
        if (!std::strcmp(szOption, "--frames"))
        {
            if (!ParseWhole(szValue, kuMaxFrames, uFrames))
                return Fail(szOption, szValue);
        }
        else if (!std::strcmp(szOption, "--content"))
            szContent = szValue;
        else if (!std::strcmp(szOption, "--home"))
            szHome = szValue;
        else if (!std::strcmp(szOption, "--on-demand-packs"))
            szOnDemandPacks = szValue;
        else if (!std::strcmp(szOption, "--audio-wav"))
            szAudioWav = szValue;
        else if (!std::strcmp(szOption, "--touch-script"))
        {
            if (!ReadTouchScript(szValue, axTouches))
                return Fail(szOption, szValue);
        }
        else if (!std::strcmp(szOption, "--event"))
        {
            Event xEvent;
            char const* szName = nullptr;
            // For "60:background" the number is 60 and szName points at ":background", so the name
            // compared below starts at szName + 1. Frame 0 is allowed: StandIn_Launch delivers
            // those events right after the launch message.
            if (!ParseWhole(szValue, kuMaxFrames, xEvent.uAfterFrame, &szName) || *szName != ':')
                return Fail(szOption, szValue);
            for (EventName const& xName : g_axEventNames)
                if (!std::strcmp(szName + 1, xName.szName))
                    xEvent.szSelector = xName.szSelector;
            // An unknown name matched no row and left the selector empty.
            if (xEvent.szSelector.empty())
                return Fail(szOption, szValue);
            axEvents.push_back(xEvent);
        }
        else if (!std::strcmp(szOption, "--console"))
        {
            ConsoleLine xLine;
            char const* szLine = nullptr;
            // The number ends at the first character that is not a digit, so only the first colon
            // separates and LINE may contain colons itself. The number test comes first because
            // szLine is still null when it fails.
            if (!ParseWhole(szValue, kuMaxFrames, xLine.uAfterFrame, &szLine) || xLine.uAfterFrame == 0 || *szLine != ':' ||
                !szLine[1])
                return Fail(szOption, szValue);
            xLine.szLine = szLine + 1;
            axConsoleLines.push_back(xLine);
        }
        else if (!std::strcmp(szOption, "--console-on-signal") && *szValue)  // an empty line fails below
            axConsoleOnSignal.push_back(szValue);
        else if (!std::strcmp(szOption, "--frame-png"))
        {
            char const* szPath = nullptr;
            if (!ParseWhole(szValue, kuMaxFrames, uFramePng, &szPath) || uFramePng == 0 || *szPath != ':' ||
                !szPath[1])
                return Fail(szOption, szValue);
            szFramePng = szPath + 1;
        }
        else if (!std::strcmp(szOption, "--console-from"))
        {
            if (!ParseWhole(szValue, kuMaxFrames, uConsoleFrom) || uConsoleFrom == 0)
                return Fail(szOption, szValue);
        }
        else if (!std::strcmp(szOption, "--workers") || !std::strcmp(szOption, "--hash-every"))
        {
            // The third character tells the two options apart: 'w' for --workers, 'h' for
            // --hash-every. Both refuse 0, which in the fields means that the option was not
            // given.
            unsigned long& ruValue = szOption[2] == 'w' ? uWorkers : uHashEvery;
            if (!ParseWhole(szValue, kuMaxFrames, ruValue) || ruValue == 0)
                return Fail(szOption, szValue);
        }
        else if (!std::strcmp(szOption, "--lan-port"))
        {
            if (!ParseWhole(szValue, 65535ul, uLanPort) || uLanPort == 0)
                return Fail(szOption, szValue);
        }
        else if (!std::strcmp(szOption, "--analytics-url"))
        {
            if (!IsServiceUrl(szValue))
                return Fail(szOption, szValue);
            szAnalyticsUrl = szValue;
        }
        else if (!std::strcmp(szOption, "--random-seed"))
        {
            if (!ParseWhole(szValue, 2147483647ul, uRandomSeed))
                return Fail(szOption, szValue);
            // A flag of its own is needed because 0 is a valid seed and cannot stand for "not
            // given".
            bRandomSeed = true;
        }
        else if (!std::strcmp(szOption, "--screen"))
        {
            // "1024x768" splits into "1024" and "768". Without an 'x' the width text stays empty
            // and the option is refused.
            char const* szX = std::strchr(szValue, 'x');
            std::string const szWidth(szValue, szX ? static_cast<size_t>(szX - szValue) : 0);
            if (!szX || !ParsePositive(szWidth.c_str(), dWidth) || !ParsePositive(szX + 1, dHeight))
                return Fail(szOption, szValue);
        }
        else if (!std::strcmp(szOption, "--scale"))
        {
            if (!ParsePositive(szValue, dScale))
                return Fail(szOption, szValue);
        }
        else if (!std::strcmp(szOption, "--idiom"))
        {
            if (std::strcmp(szValue, "phone") && std::strcmp(szValue, "pad"))
                return Fail(szOption, szValue);
            bPad = !std::strcmp(szValue, "pad");
        }
        else
            return Fail(szOption, szValue);
    }
    // A match is played on the local network: without one there is nothing to host or join on.
    if ((bHostMatch || bJoinMatch) && uLanPort == 0)
        return Fail(bHostMatch ? "--host-match" : "--join-match", "(needs --lan-port N)");
    return true;
}

// Applies the options before the delegate exists, so that its launch code already finds the
// folders, the signed-in state, the clocks and the screen in place. Moving one of these below the
// launch message would let the program start with the defaults.
bool UI::StandIn_Launch(HostOptions const& xOptions, char const* szDelegateClassName)
{
    using namespace UI_ApplicationMain_Local;
    if (!xOptions.szContent.empty())
        NS::Bundle::SetMainBundleResourcePath(xOptions.szContent.c_str());
    if (!xOptions.szHome.empty())
        NS::FileManager::SetUserDomainRoot(xOptions.szHome.c_str());
    if (!xOptions.szOnDemandPacks.empty())
        NS::BundleResourceRequest::StandIn_SetPackRoot(xOptions.szOnDemandPacks.c_str());
    if (xOptions.bSignedIn)
        GK::LocalPlayer::StandIn_SetAuthenticated(true);
    // Fixed frames: frame times measured on the device's own stepped clock.
    MTL::StandIn_SetSteppedTimestamps(xOptions.uHashEvery != 0);
    if (!xOptions.szAudioWav.empty())
    {
        AT::StandIn_SetRealTimeClock(true);
        AT::StandIn_SetCaptureWavPath(xOptions.szAudioWav.c_str());
    }
    // Each measure falls back on its own: --idiom pad with no sizes gives 1194x834 at scale 2, and
    // adding only --scale 1 keeps that size. The idiom is taken from bPad alone, never from the
    // size.
    CG::Size const xPoints{xOptions.dWidth > 0.0 ? xOptions.dWidth : xOptions.bPad ? 1194.0 : 844.0,
                           xOptions.dHeight > 0.0 ? xOptions.dHeight : xOptions.bPad ? 834.0 : 390.0};
    double const dScale = xOptions.dScale > 0.0 ? xOptions.dScale : xOptions.bPad ? 2.0 : 3.0;
    UI::Screen::mainScreen()->StandIn_Set(xPoints, dScale,
                                          xOptions.bPad ? UI::UserInterfaceIdiom::Pad : UI::UserInterfaceIdiom::Phone);

    // Launch: the delegate object of the named class is the application's
    // delegate until it names another.
    UI::Application* const pxApplication = UI::Application::sharedApplication();
    id const xLaunchDelegate = class_createInstance(objc_getClass(szDelegateClassName), 0);
    if (!xLaunchDelegate)
    {
        std::fprintf(stderr, "host: no application-delegate class \"%s\"\n",
                     szDelegateClassName ? szDelegateClassName : "");
        return false;
    }
    // The application holds its delegate weakly, so this global keeps the reference obtained at
    // creation. StandIn_Terminate gives it up.
    g_xLaunchDelegate = xLaunchDelegate;
    pxApplication->setDelegate(xLaunchDelegate);
    SEL const xLaunch = sel_registerName("application:didFinishLaunchingWithOptions:");
    char const* szTypes = nullptr;
    // A method's type encoding starts with its return type, and 'i' is int. The message must be
    // sent through a function type that matches the method's real one, so the two return types
    // need separate calls. The result is not used either way.
    if (objc::LookUpMethod(xLaunchDelegate, xLaunch, &szTypes) && szTypes[0] == 'i')
        objc::Send<int>(xLaunchDelegate, xLaunch, static_cast<id>(pxApplication), static_cast<id>(nullptr));
    else
        objc::Send<bool>(xLaunchDelegate, xLaunch, static_cast<id>(pxApplication), static_cast<id>(nullptr));
    DeliverEventsAfter(xOptions, 0);
    return true;
}

// Searches the window's tree on every pass, so a Metal view that the program adds or replaces is
// picked up by the next one. A null key window counts as holding no view.
UI::PassResult UI::StandIn_DrawPass()
{
    MTK::View* const pxView = UI_ApplicationMain_Local::FindMetalView(UI::Window::keyWindow());
    if (!pxView)
    {
        std::fprintf(stderr, "host: the key window holds no Metal view; nothing to draw\n");
        return PassResult::NoView;
    }
    return pxView->draw() ? PassResult::Shown : PassResult::NothingShown;
}

// A missing view ends the wait at once, while an empty pass is retried after a pause of at least 1
// ms, so giving up takes at least about 10 seconds.
bool UI::StandIn_ShowFrame()
{
    // Start-up's first passes may show nothing: the display waits for the
    // next pass a little, as the host's own loop does, for a bounded time.
    for (unsigned int u = 0; u < 10000; ++u)
    {
        PassResult const eResult = StandIn_DrawPass();
        if (eResult != PassResult::NothingShown)
            return eResult == PassResult::Shown;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::fprintf(stderr, "host: no frame shown in 10000 passes\n");
    return false;
}

// A later call replaces the runner, and null takes it away again.
void UI::StandIn_SetConsoleRunner(void (*pfnRunner)(char const* szLine))
{
    UI_ApplicationMain_Local::g_pfnConsoleRunner = pfnRunner;
}

void UI::StandIn_Terminate()
{
    using namespace UI_ApplicationMain_Local;
    // Before the application ends the process in its terminate handler,
    // and what its shut-down still reports (a level's end submits its
    // scores) as the process exits.
    PrintGameServiceReports();
    std::atexit(&PrintGameServiceReports);
    Deliver("applicationWillTerminate:");
    // The release follows the terminate message because the launch delegate may be the one
    // receiving it. The global is null when no launch succeeded, and clearing it keeps a second
    // call from releasing twice.
    if (g_xLaunchDelegate)
        objc_release(g_xLaunchDelegate);
    g_xLaunchDelegate = nullptr;
}

// Returns 0 after the frame limit and also when the key window holds no Metal view, 1 when the
// delegate class is missing; a bad option exits with 2.
int UIApplicationMain(int iCount, char** pszArguments, char const*, char const* szDelegateClassName)
{
    using namespace UI_ApplicationMain_Local;
    // Standard output goes out a whole line at a time: a line the host or a
    // platform stand-in writes to standard error, which is not buffered,
    // then never lands inside one of the program's lines where both streams
    // go to one pipe (a full buffer would otherwise go out mid-line).
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    UI::HostOptions xOptions;
    if (!xOptions.Parse(iCount, pszArguments))
        std::exit(2);
    // Before launch: the signal may come as soon as the program prints.
    if (xOptions.bTouchOnSignal || !xOptions.axConsoleOnSignal.empty())
        std::signal(SIGUSR1, &OnSignal);
    if (!UI::StandIn_Launch(xOptions, szDelegateClassName))
        return 1;

    // The display: one draw callback per pass until enough frames were shown.
    unsigned long uFrames = 0;
    // Taken after launch, so start-up time does not count against the pacing schedule.
    auto xNextPass = std::chrono::steady_clock::now();
    while (uFrames < xOptions.uFrames)
    {
        // uFrames counts frames already shown, so the one this pass may show is uFrames + 1. With
        // --frame-png 5 keeping starts when uFrames is 4, before the draw that commits the
        // buffers. The unset value 0 never matches.
        bool const bCapture = xOptions.uFramePng == uFrames + 1;
        if (bCapture)
            MTL::CommandQueue::StandIn_KeepCommitted(true);
        UI::PassResult const eResult = UI::StandIn_DrawPass();
        if (eResult == UI::PassResult::NoView)
            break;
        bool const bShown = eResult == UI::PassResult::Shown;
        if (bShown && bCapture)
            WriteFramePng(xOptions.szFramePng, uFrames + 1);
        // The count goes up before the events are delivered, so "after frame 1" means right after
        // the first frame shown. A pass that shows nothing delivers nothing, which keeps each
        // event from firing twice for one frame.
        if (bShown)
            DeliverEventsAfter(xOptions, ++uFrames);
        if (bShown && xOptions.bAudioStep)
        {
            // The sound output plays one frame's time of the view's rate.
            MTK::View* const pxView = FindMetalView(UI::Window::keyWindow());
            // With no view or no positive rate it assumes 30 frames a second. At 60 the sound
            // advances by 1/60 s for this frame.
            long const iRate = pxView && pxView->preferredFramesPerSecond() > 0 ? pxView->preferredFramesPerSecond() : 30;
            AT::StandIn_StepRunningGraphs(1.0 / static_cast<double>(iRate));
        }
        if (xOptions.bPaced)
        {
            MTK::View* const pxView = FindMetalView(UI::Window::keyWindow());
            if (pxView && pxView->preferredFramesPerSecond() > 0)
            {
                // The deadline moves on from the previous deadline, not from the current time, so
                // small delays do not add up. After a slow pass the next ones start without
                // waiting until the schedule is met again. At 60 frames a second the step is 16666
                // microseconds.
                xNextPass += std::chrono::microseconds(1000000 / pxView->preferredFramesPerSecond());
                std::this_thread::sleep_until(xNextPass);
                // The pacing sleep has already waited, so the 1 ms pause for empty passes is
                // skipped.
                continue;
            }
        }
        if (!bShown)
        {
            // Nothing new to show: the display waits a little for the next pass.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Reached when the loop ended before the wanted frame, for instance --frames 10 with
    // --frame-png 20. Buffers may have been kept for a pass that showed nothing; WriteFramePng
    // never took them, so they are released here.
    if (xOptions.uFramePng > uFrames)
    {
        std::fprintf(stderr, "host: frame %lu was never shown; no frame written\n", xOptions.uFramePng);
        MTL::CommandQueue::StandIn_KeepCommitted(false);
        for (MTL::CommandBuffer* pxBuffer : MTL::CommandQueue::StandIn_TakeKept())
            pxBuffer->release();
    }
    UI::StandIn_Terminate();
    return 0;
}

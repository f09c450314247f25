// The console's life cycle, printing, output store, open state and timed lines.
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Objective/Tolva_Objective.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_IO.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Internal.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_LineQueue.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Remote.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_CmdList.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_VarRepository.h"

#include <cstdarg>
#include <new>

// Carries printed text from callers to the platform's log, to an output override or to a ring of
// stored lines, and steps the console's open state and timed lines once a frame. Text from the
// main thread is printed at once. Text from other threads waits in the line queue until the main
// thread prints, updates, renders or shuts down. The presentation object in g_pxIO may be null,
// and the code then falls back to plain defaults. EarlyInitialise must run before Update, Reset or
// Shutdown have any effect, and Shutdown releases the store and the presentation object.
Tolva_CommandConsole_IO* g_pxIO = nullptr;
bool g_bConsoleDown = false;
bool g_bConsoleEnabled = true;
// Null means that printed text goes to the console itself. PrintRaw reads this on the main thread
// only, and queued lines bypass it.
Tolva_CommandConsole::OutputFunction g_pfnOutputOverride = nullptr;

// A ring of slots whose pointers stay fixed while the store exists; only the indices below move.
// The oldest line is at the first index, and line n after it is at (first + n) % 128. First and
// last mean nothing while the line count is 0.
wchar_t* g_pwszConsoleContents[Tolva_CommandConsole::kNUM_OUTPUT_LINES] = {};
unsigned int g_uConsoleNumLinesUsed = 0;
unsigned int g_uConsoleFirstLineUsed = 0;
unsigned int g_uConsoleLastLineUsed = 0;

bool Tolva_CommandConsole::s_bConsoleInitialised = false;
// Outstanding DisableRendering calls; Render draws only at 0.
unsigned int Tolva_CommandConsole::s_uRenderingDisabledCount = 0;
bool Tolva_CommandConsole::s_bHasConsoleKey = false;
unsigned int Tolva_CommandConsole::s_uConsoleKeyID = 0;
unsigned int Tolva_CommandConsole::s_uKeyboardControllerIndex = 0;
// Seconds the current press has lasted, and 0 while the key is up, which lets UpdateConsoleKey
// recognise a release.
float Tolva_CommandConsole::s_fConsoleKeyHoldTime = 0.0f;
float Tolva_CommandConsole::s_fConsoleKeyHoldThreshold = 0.3f;
bool Tolva_CommandConsole::s_bConsoleKeyTapped = false;
bool Tolva_CommandConsole::s_bConsoleKeyHeld = false;

namespace Tolva_CommandConsole_Local
{
namespace
{
    constexpr unsigned int kuLineSize = Tolva_CommandConsole::kOUTPUT_LINE_SIZE;
    constexpr unsigned int kuNumLines = Tolva_CommandConsole::kNUM_OUTPUT_LINES;
    constexpr unsigned int kuMaxTimedLines = Tolva_CommandConsole::kNUM_VISIBLE_LINES;

    // The output store's single block of 128 x 256 characters.
    wchar_t* g_pwcConsoleStore = nullptr;

    // Guards against a presentation object that prints while taking a queued
    // line. Per thread: re-entrance is a matter of one thread, and a thread
    // that counts as main while none is recorded must never make the main
    // thread skip its own printing of the queue.
    thread_local bool tl_bPrintingQueuedLines = false;

    // Running timers fill the first g_uNumTimedLines entries in no particular order. A timer
    // belongs to no specific line: only the number still running matters, as that is how many
    // lines the panel is asked to show.
    unsigned int g_uNumTimedLines = 0;
    float g_afLineTimers[kuMaxTimedLines] = {};

    // On failure the line pointers stay null and the store pointer stays null too, which is what
    // DefaultExecuteOutputCallback and GetOutputBfrInfo test before using the slots.
    bool AllocateStore()
    {
        g_pwcConsoleStore = new (std::nothrow) wchar_t[kuNumLines * kuLineSize];
        if (!g_pwcConsoleStore)
            return false;
        for (unsigned int i = 0; i < kuNumLines; ++i)
        {
            // Slot i starts at character i * 256, so slot 2 starts at 512. The slots are parts of
            // one block and are never freed singly.
            g_pwszConsoleContents[i] = g_pwcConsoleStore + i * kuLineSize;
            g_pwszConsoleContents[i][0] = 0;
        }
        return true;
    }

    void FreeStore()
    {
        delete[] g_pwcConsoleStore;
        g_pwcConsoleStore = nullptr;
        for (wchar_t*& pwcLine : g_pwszConsoleContents)
            pwcLine = nullptr;
        g_uConsoleNumLinesUsed = 0;
        g_uConsoleFirstLineUsed = 0;
        g_uConsoleLastLineUsed = 0;
    }

    // The next slot for a line, dropping the oldest when all 128 are used.
    wchar_t* TakeNextSlot()
    {
        if (g_uConsoleNumLinesUsed == 0)
        {
            g_uConsoleFirstLineUsed = 0;
            g_uConsoleLastLineUsed = 0;
            g_uConsoleNumLinesUsed = 1;
        }
        else
        {
            if (g_uConsoleNumLinesUsed < kuNumLines)
                ++g_uConsoleNumLinesUsed;
            else
                g_uConsoleFirstLineUsed = (g_uConsoleFirstLineUsed + 1) % kuNumLines;
            // With all 128 slots used, first at 0 and last at 127, first moves to 1 and last wraps
            // to 0. The caller then overwrites slot 0, which held the oldest line.
            g_uConsoleLastLineUsed = (g_uConsoleLastLineUsed + 1) % kuNumLines;
        }
        return g_pwszConsoleContents[g_uConsoleLastLineUsed];
    }

    void SetPartiallyDown(unsigned int uLines)
    {
        if (g_pxIO)
            g_pxIO->SetPartiallyDown(uLines, false);
    }

    // The console key. No platform of this build has one; a platform that
    // does sets s_bHasConsoleKey and answers here through the input system.
    bool IsConsoleKeyPressed()
    {
        return false;
    }
} // namespace
}

// -- Printing ----------------------------------------------------------------

void Tolva_CommandConsole::Printf(wchar_t const* format, ...)
{
    wchar_t awcLine[Tolva_CommandConsole_Local::kuLineSize];
    awcLine[0] = 0;
    va_list args;
    va_start(args, format);
    Tolva_PrintfToBfr(awcLine, format, args, Tolva_CommandConsole_Local::kuLineSize, true);
    va_end(args);
    // Only formatted text is trimmed; a text handed straight to PrintRaw keeps its trailing
    // blanks.
    Tolva_StringUtil::StripWhitespace(awcLine, Tolva_StringUtil::STRIP_TRAILING);
    PrintRaw(awcLine);
}

void Tolva_CommandConsole::Printf(char const* format, ...)
{
    char acLine[Tolva_CommandConsole_Local::kuLineSize];
    acLine[0] = 0;
    va_list args;
    va_start(args, format);
    Tolva_PrintfToBfr(acLine, format, args, Tolva_CommandConsole_Local::kuLineSize, true);
    va_end(args);
    // The finished text goes in as an argument, not as the format, so a percent sign it contains,
    // as in "50%", is not interpreted a second time.
    Printf(L"%S", acLine);
}

// Null prints nothing. The thread test comes before any console state is touched, because the
// store, the override and the presentation object are used without locks and belong to the main
// thread.
void Tolva_CommandConsole::PrintRaw(wchar_t const* text)
{
    if (!text)
        return;
    if (!Tolva_Core::Platform_IsMainThread())
    {
        Tolva_CommandConsole_LineQueue::Push(text);
        return;
    }
    // Lines other threads printed before this one come first.
    PrintQueuedLines();
    if (g_pfnOutputOverride)
    {
        // Anything the override prints itself reaches the console.
        OutputFunction const pfnOverride = g_pfnOutputOverride;
        // The function pointer was copied first because this scope puts null in the global for the
        // length of the call. A PrintRaw made inside the override therefore takes the default path
        // instead of calling the override again.
        Tolva_CommandConsole_Internal::OutputOverrideScope const xNone(nullptr);
        pfnOverride(text);
        return;
    }
    DefaultExecuteOutputCallback(text);
    if (g_pxIO)
        g_pxIO->Scroll(true, true);
}

void Tolva_CommandConsole::PrintQueuedLines()
{
    using namespace Tolva_CommandConsole_Local;
    // PrintRaw calls this before each main-thread line, so a presentation object that prints from
    // AddOutput or Scroll would come back in here in mid-loop. The flag makes that inner call
    // return, and the inner text is printed at once, ahead of the lines still queued.
    if (!Tolva_CommandConsole_LineQueue::HasLines() || tl_bPrintingQueuedLines || !Tolva_Core::Platform_IsMainThread())
        return;
    tl_bPrintingQueuedLines = true;
    // Never to an output override: that collects the answer of the line the main thread runs.
    wchar_t awcLine[kuLineSize];
    // A thread that counted as main only while none was recorded stops taking lines once one is.
    while (Tolva_Core::Platform_IsMainThread() && Tolva_CommandConsole_LineQueue::Pop(awcLine))
    {
        DefaultExecuteOutputCallback(awcLine);
        if (g_pxIO)
            g_pxIO->Scroll(true, true);
    }
    tl_bPrintingQueuedLines = false;
}

void Tolva_CommandConsole::DefaultExecuteOutputCallback(wchar_t const* wszText)
{
    using namespace Tolva_CommandConsole_Local;
    if (!wszText)
        return;
    // The log comes first and takes the whole text unsplit, so output still reaches it when there
    // is no store.
    Platform_Print(wszText);
    if (g_pxIO && g_pxIO->CanArchiveOutput())
    {
        // A presentation object that archives output keeps the lines itself; EarlyInitialise
        // allocates no store in that case.
        g_pxIO->AddOutput(wszText);
        return;
    }
    if (!g_pwcConsoleStore)
        return;
    // One stored line per piece that fits the panel's width.
    do
    {
        unsigned int uSplit = 0;
        if (g_pxIO)
            uSplit = g_pxIO->GetLineSplitPoint(wszText);
        else
            while (wszText[uSplit])
                ++uSplit;
        wchar_t* const pwcLine = TakeNextSlot();
        // One place is kept for the terminator. A piece of 300 characters stores its first 255,
        // and the text pointer still moves on by 300.
        unsigned int const uCopy = uSplit < kuLineSize - 1 ? uSplit : kuLineSize - 1;
        for (unsigned int i = 0; i < uCopy; ++i)
            pwcLine[i] = wszText[i];
        pwcLine[uCopy] = 0;
        // The split point never lies past the text, and is at least 1 unless the text is empty.
        unsigned int uAdvance = 0;
        while (uAdvance < uSplit && wszText[uAdvance])
            ++uAdvance;
        wszText += uAdvance;
        // An empty text has taken one slot by now and is stored as a blank line. The break also
        // ends the loop if a split point of 0 comes back, which would otherwise fill the ring
        // without end.
        if (uAdvance == 0)
            break;
    } while (*wszText);
}

void Tolva_CommandConsole::GetOutputBfrInfo(wchar_t const* const** pppwszLines, unsigned int* puFirstLine,
                                            unsigned int* puNumLines, unsigned int* puFirstLineToDisplay)
{
    // Answers null when there is no store, rather than an array of null line pointers.
    if (pppwszLines)
        *pppwszLines = Tolva_CommandConsole_Local::g_pwcConsoleStore ? g_pwszConsoleContents : nullptr;
    if (puFirstLine)
        *puFirstLine = g_uConsoleFirstLineUsed;
    if (puNumLines)
        *puNumLines = g_uConsoleNumLinesUsed;
    if (puFirstLineToDisplay)
        *puFirstLineToDisplay = g_pxIO ? g_pxIO->GetFirstLineToDisplay() : 0;
}

// -- Open, close and appearance ----------------------------------------------

bool Tolva_CommandConsole::CanBeHidden()
{
    return !g_pxIO || g_pxIO->CanBeHidden();
}

bool Tolva_CommandConsole::Hide(bool bForce, bool bImmediate)
{
    if (!CanBeHidden())
        return false;
    // The project hook stands first in the test, so it runs even on a forced close; bForce only
    // overrides its refusal.
    if (!Project_OnConsoleUp() && !bForce)
        return false;
    g_bConsoleDown = false;
    if (g_pxIO)
        g_pxIO->SetDown(false, bImmediate);
    g_iConsoleCurInputHistoryEntry = -1;
    return true;
}

// Ignored when the console cannot be hidden, so such a console keeps its enabled flag. Disabling
// an open console closes it first, forced and immediate, so that it is not left open while
// disabled.
void Tolva_CommandConsole::SetConsoleEnabled(bool bEnabled)
{
    if (!CanBeHidden())
        return;
    if (!bEnabled && g_bConsoleDown)
        Hide(true, true);
    g_bConsoleEnabled = bEnabled;
}

bool Tolva_CommandConsole::IsConsoleEnabled()
{
    return g_bConsoleEnabled;
}

bool Tolva_CommandConsole::IsConsoleDown()
{
    return g_bConsoleDown;
}

bool Tolva_CommandConsole::IsHandlingInput()
{
    return g_bConsoleDown;
}

void Tolva_CommandConsole::SetInputInhibited(bool bInhibited)
{
    if (!g_pxIO)
        return;
    if (bInhibited)
        g_pxIO->StartInhibitInput();
    else
        g_pxIO->EndInhibitInput();
}

bool Tolva_CommandConsole::IsInputInhibited()
{
    return g_pxIO && g_pxIO->IsInputInhibited();
}

void Tolva_CommandConsole::SetBorderX(float fBorder)
{
    if (g_pxIO)
        g_pxIO->SetBorderX(fBorder);
}

void Tolva_CommandConsole::SetFullyDownPosY(float fY)
{
    if (g_pxIO)
        g_pxIO->SetFullyDownPosY(fY);
}

void Tolva_CommandConsole::SetTexture(int iTexture)
{
    if (g_pxIO)
        g_pxIO->SetTexture(iTexture);
}

void Tolva_CommandConsole::SetBackgroundColour(unsigned int uARGB)
{
    if (g_pxIO)
        g_pxIO->SetBackgroundColour(uARGB);
}

void Tolva_CommandConsole::SetFont(char const* szFontName)
{
    if (g_pxIO)
        g_pxIO->SetFont(szFontName);
}

bool Tolva_CommandConsole::SetFont(int iFontHandle)
{
    return g_pxIO && g_pxIO->SetFont(iFontHandle);
}

void Tolva_CommandConsole::SetFontScale(float fScale)
{
    if (g_pxIO)
        g_pxIO->SetTextScale(fScale);
}

// Answers 0 without a presentation object, so a caller that divides by the scale must check it.
float Tolva_CommandConsole::GetFontScale()
{
    return g_pxIO ? g_pxIO->GetTextScale() : 0.0f;
}

float Tolva_CommandConsole::GetBottomY()
{
    return g_pxIO ? g_pxIO->GetBottomY() : 0.0f;
}

void Tolva_CommandConsole::DisableRendering()
{
    ++s_uRenderingDisabledCount;
}

void Tolva_CommandConsole::EnableRendering()
{
    // An enable without a matching disable is ignored. Without the test the unsigned count would
    // wrap from 0 to 4294967295 and Render would skip drawing.
    if (s_uRenderingDisabledCount > 0)
        --s_uRenderingDisabledCount;
}

// -- Timed lines -------------------------------------------------------------

void Tolva_CommandConsole::TimedShowOutputLine(float fSeconds)
{
    using namespace Tolva_CommandConsole_Local;
    // Written as a negated comparison so that NaN is refused along with zero and negative times.
    if (!(fSeconds > 0.0f) || g_bConsoleDown)
        return;
    if (g_uNumTimedLines == 0)
    {
        // The game sets the panel's look when it first shows.
        Project_OnConsoleDown();
        Project_OnConsoleUp();
    }
    if (g_uNumTimedLines < kuMaxTimedLines)
    {
        g_afLineTimers[g_uNumTimedLines++] = fSeconds;
        SetPartiallyDown(g_uNumTimedLines);
        return;
    }
    // All 14 timers are running, so the new time can only replace the shortest, and only if it is
    // longer. With a shortest of 0.5 s, a request for 3 s replaces it and one for 0.2 s is
    // dropped. The count stays at 14, so the panel needs no new size.
    unsigned int uShortest = 0;
    for (unsigned int i = 1; i < kuMaxTimedLines; ++i)
        if (g_afLineTimers[i] < g_afLineTimers[uShortest])
            uShortest = i;
    if (fSeconds > g_afLineTimers[uShortest])
        g_afLineTimers[uShortest] = fSeconds;
}

// Changes the count only and does not tell the presentation object. Old times may stay in the
// array, as entries past the count are not read.
void Tolva_CommandConsole::ResetLineTimers()
{
    Tolva_CommandConsole_Local::g_uNumTimedLines = 0;
}

void Tolva_CommandConsole::UpdateLineTimers()
{
    using namespace Tolva_CommandConsole_Local;
    unsigned int const uBefore = g_uNumTimedLines;
    float const fFrameTime = Tolva_Timers::GetFrameTime();
    unsigned int i = 0;
    while (i < g_uNumTimedLines)
    {
        g_afLineTimers[i] -= fFrameTime;
        if (g_afLineTimers[i] <= 0.0f)
        {
            // The last timer (not yet counted down) takes this place.
            g_afLineTimers[i] = g_afLineTimers[--g_uNumTimedLines];
            // The index stays put so that the timer moved into this place is counted down this
            // frame too. With 0.01, 2 and 5 s and a frame of 0.02 s, the first expires, 5 moves to
            // its place and becomes 4.98, then 2 becomes 1.98.
            continue;
        }
        ++i;
    }
    if (g_uNumTimedLines != uBefore)
        SetPartiallyDown(g_uNumTimedLines);
}

// -- Frame -------------------------------------------------------------------

void Tolva_CommandConsole::UpdateConsoleKey()
{
    s_bConsoleKeyTapped = false;
    s_bConsoleKeyHeld = false;
    if (!s_bHasConsoleKey)
        return;
    if (Tolva_CommandConsole_Local::IsConsoleKeyPressed())
    {
        float const fBefore = s_fConsoleKeyHoldTime;
        s_fConsoleKeyHoldTime += Tolva_Timers::GetFrameTime();
        // True only in the frame that crosses the threshold: going from 0.29 to 0.31 s sets it
        // with a threshold of 0.3, and the next frame clears it although the key is still down.
        s_bConsoleKeyHeld = fBefore < s_fConsoleKeyHoldThreshold && s_fConsoleKeyHoldTime >= s_fConsoleKeyHoldThreshold;
        return;
    }
    // The key is up. A press of 0.1 s gives a tap in this frame; one of 0.5 s gives none, so
    // releasing the key after a hold has closed the console does not open it again. Clearing the
    // time afterwards stops the tap from repeating.
    s_bConsoleKeyTapped = s_fConsoleKeyHoldTime > 0.0f && s_fConsoleKeyHoldTime < s_fConsoleKeyHoldThreshold;
    s_fConsoleKeyHoldTime = 0.0f;
}

bool Tolva_CommandConsole::IsConsoleToggled()
{
    if (!s_bHasConsoleKey)
        return Project_IsConsoleToggled();
    // A tap toggles in both directions, while a hold counts only when the console is open.
    return s_bConsoleKeyTapped || (g_bConsoleDown && s_bConsoleKeyHeld);
}

void Tolva_CommandConsole::Update()
{
    if (!s_bConsoleInitialised)
        return;
    PrintQueuedLines();
    Tolva_CommandConsole_Remote::Update();
    UpdateConsoleKey();
    // Input is read only if the console was already open when the frame began, so the frame that
    // opens it feeds nothing to the line editor.
    if (g_bConsoleDown)
    {
        if (g_pxIO && g_pxIO->CanSupplyInput())
            g_pxIO->GetInput(&KeyPressedCallback);
        else
            ProcessTolvaInput();
    }
    else if (g_bConsoleEnabled && IsConsoleToggled() && Project_OnConsoleDown())
    {
        g_bConsoleDown = true;
        if (g_pxIO)
            g_pxIO->SetDown(true, false);
        // Timed lines give way to the open console. With the count at 0, the UpdateLineTimers call
        // below sees no change and sends no partial size to the panel that has just been told to
        // open.
        ResetLineTimers();
    }
    UpdateLineTimers();
    if (g_pxIO)
        g_pxIO->Update();
    Platform_Update();
}

void Tolva_CommandConsole::Render()
{
    // The loading screen draws without frame updates: show the loader's lines.
    PrintQueuedLines();
    if (s_uRenderingDisabledCount != 0 || !g_pxIO)
        return;
    Platform_BeginRender();
    g_pxIO->Render();
    Platform_EndRender();
}

// -- Life cycle --------------------------------------------------------------

void Tolva_CommandConsole::EarlyInitialise()
{
    if (s_bConsoleInitialised)
        return;
    s_bConsoleInitialised = true;
    g_pxIO = PlatformProject_CreateIO();
    // Needs g_pxIO from the line above. A console that cannot be hidden starts open; one without a
    // presentation object counts as hideable and starts closed.
    g_bConsoleDown = !CanBeHidden();
    g_bConsoleEnabled = true;
    g_pfnOutputOverride = nullptr;
    if (!g_pxIO || !g_pxIO->CanArchiveOutput())
        Tolva_CommandConsole_Local::AllocateStore();   // without it lines reach the platform's log only
    // Setting the count to 0 is enough to empty the ring, as TakeNextSlot resets both indices when
    // it hands out the first slot.
    g_uConsoleNumLinesUsed = 0;
    ResetLineTimers();
    Tolva_CommandConsole_Internal::ResetLineEditor();
    // Both registries are set up before the built-in commands are added to them.
    Tolva_CommandConsole_CmdList::Initialise();
    Tolva_CommandConsole_VarRepository::Initialise();
    Tolva_CommandConsole_Internal::AddBuiltInCommands();
    Platform_Initialise();
    Tolva_CommandConsole_Remote::Initialise();
    Tolva_CommandConsole_LineQueue::Open();
}

// The network layer, the network transport, level objectives and the camera
// add their console entries here as those systems come in; the console's
// control map joins the priority control manager with the input system.
void Tolva_CommandConsole::LateInitialise()
{
    // Data-driven menus read objectives through their commands.
    Tolva_ClientEntity_Objective::AddConsoleCommands();
}

void Tolva_CommandConsole::Reset()
{
    if (!s_bConsoleInitialised)
        return;
    Tolva_CommandConsole_Remote::Reset();
    Tolva_CommandConsole_VarRepository::Reset(eTOLVA_REMOVE_ON_RESET);
    Tolva_CommandConsole_CmdList::Reset(eTOLVA_REMOVE_ON_RESET);
    if (g_pxIO)
        g_pxIO->Reset();
    // A console that cannot be hidden stays open across levels.
    if (CanBeHidden())
        g_bConsoleDown = false;
    g_bConsoleEnabled = true;
    g_pfnOutputOverride = nullptr;
}

void Tolva_CommandConsole::Shutdown()
{
    if (!s_bConsoleInitialised)
        return;
    // Lines still waiting reach the store; any queued from here on go to the log.
    PrintQueuedLines();
    Tolva_CommandConsole_LineQueue::Close();
    Tolva_CommandConsole_Remote::Shutdown();
    Tolva_CommandConsole_VarRepository::Shutdown();
    Tolva_CommandConsole_CmdList::Shutdown();
    // Also clears the line pointers and the count, so GetOutputBfrInfo reports no lines after
    // this, and a later EarlyInitialise can allocate afresh.
    Tolva_CommandConsole_Local::FreeStore();
    ResetLineTimers();
    delete g_pxIO;
    g_pxIO = nullptr;
    g_bConsoleDown = false;
    g_pfnOutputOverride = nullptr;
    s_bConsoleInitialised = false;
}

/*
 * Forwards matchmaking requests to the instance that GetInstance returns, and does nothing, or
 * reports the missing service, when there is none. Update drives the instance, compares its active
 * state with the one last seen, and on a change informs analytics and the registered callbacks.
 * While matchmaking stays active, it also turns the instance's percentage into a progress value
 * from 0 to 1, with -1 standing for progress that has stalled. The console commands at the end
 * call the same static functions as the game does.
 */
#include "Tolva/Independent/Network/Online/Tolva_MetaMatchmaking.h"
#include "Tolva/Independent/Network/Online/Tolva_Online_NoService.h"

#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Restrictions.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Base.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// The list is built on first use, so a callback can be registered during static initialisation,
// whichever source file is initialised first.
std::vector<Tolva_MetaMatchmaking::EventCallback>& MetaMatchmaking_Callbacks()
{
    static std::vector<Tolva_MetaMatchmaking::EventCallback> ls_apfnCallbacks;
    return ls_apfnCallbacks;
}
} // namespace

void Tolva_MetaMatchmaking::Initialise()
{
    if (Tolva_MetaMatchmaking* const pxInstance = GetInstance())
        pxInstance->API_Initialise();
    else
        Tolva_Online_NoService::Say(Tolva_Online_NoService::SERVICE_MATCHMAKING);
}

void Tolva_MetaMatchmaking::Shutdown()
{
    if (Tolva_MetaMatchmaking* const pxInstance = GetInstance())
        pxInstance->API_Shutdown();
}

void Tolva_MetaMatchmaking::Update()
{
    Tolva_MetaMatchmaking* const pxInstance = GetInstance();
    if (!pxInstance)
        return;
    // The instance is updated before its state is read, so a start or stop during this update is
    // noticed in the same call.
    pxInstance->API_Update();
    bool const bActive = pxInstance->API_IsActive();
    if (bActive != s_bActive)
    {
        // Stored before anyone is told, so a callback that leads back into Update does not find
        // the same change again. Analytics hears of it before the callbacks do.
        s_bActive = bActive;
        if (bActive)
            Tolva_Recon_Base::StartMatchmaking();
        else
            Tolva_Recon_Base::EndMatchmaking();
        CallEventCallbacks(TOLVA_METAMATCHMAKING_EVENT_ACTIVE_CHANGED, nullptr);
        // Progress is left alone in the call that sees the change; it is first updated in the next
        // one.
        return;
    }
    if (bActive)
        UpdateProgress();
}

void Tolva_MetaMatchmaking::UpdateProgress()
{
    // GetInstance is used without a null check because Update, the caller, has already made it. A
    // percentage of 60 becomes 0.6.
    float const fProgress = GetInstance()->API_GetUserFacingProgressPercent() / 100.0f;
    unsigned int const uNow = Tolva_Timers::GetMilliSecondsSinceStart();
    // Steps under 0.0001, a hundredth of a percentage point, do not count as movement, so a value
    // creeping towards its target can still be reported as stalled.
    if (std::fabs(s_fMatchmakingProgressInternal - fProgress) >= 0.0001f)
        s_uMatchmakingProgressLastChange = uNow;
    s_fMatchmakingProgressInternal = fProgress;
    // Only the published value becomes -1. The internal one keeps the real progress, so the next
    // comparison is made against a true figure and the published value recovers as soon as
    // movement resumes.
    s_fMatchmakingProgress = uNow - s_uMatchmakingProgressLastChange > kuProgressStallMs ? -1.0f : fProgress;
}

void Tolva_MetaMatchmaking::BeginMatchmaking()
{
    Tolva_MetaMatchmaking* const pxInstance = GetInstance();
    if (!pxInstance)
    {
        Tolva_Online_NoService::Say(Tolva_Online_NoService::SERVICE_MATCHMAKING);
        return;
    }
    // Cleared before the instance starts, so a new run does not show the last run's progress or
    // its stall marker.
    s_fMatchmakingProgress = 0.0f;
    s_fMatchmakingProgressInternal = 0.0f;
    s_uMatchmakingProgressLastChange = 0;
    pxInstance->API_BeginMatchmaking();
}

void Tolva_MetaMatchmaking::CancelMatchmaking()
{
    if (Tolva_MetaMatchmaking* const pxInstance = GetInstance())
        pxInstance->API_CancelMatchmaking();
}

bool Tolva_MetaMatchmaking::IsAsynchronous()
{
    Tolva_MetaMatchmaking* const pxInstance = GetInstance();
    return pxInstance && pxInstance->API_IsAsynchronous();
}

bool Tolva_MetaMatchmaking::ShouldPromptToCreate()
{
    Tolva_MetaMatchmaking* const pxInstance = GetInstance();
    return pxInstance && pxInstance->API_ShouldPromptToCreate();
}

// The argument is ignored, and the result is true even if there was no instance or no text to
// print.
bool Tolva_MetaMatchmaking::PrintStatusToConsole(unsigned int)
{
    if (Tolva_MetaMatchmaking* const pxInstance = GetInstance())
        if (wchar_t const* const wszText = pxInstance->API_GetUserFacingProgressText())
            Tolva_CommandConsole::PrintRaw(wszText);
    return true;
}

bool Tolva_MetaMatchmaking::PrintSubStatusToConsole(unsigned int)
{
    if (Tolva_MetaMatchmaking* const pxInstance = GetInstance())
        if (wchar_t const* const wszText = pxInstance->API_GetUserFacingProgressSubText())
            Tolva_CommandConsole::PrintRaw(wszText);
    return true;
}

// Null is ignored, but duplicates are not filtered: a function added twice is called twice for
// each event.
void Tolva_MetaMatchmaking::AddEventCallback(EventCallback pfn)
{
    if (pfn)
        MetaMatchmaking_Callbacks().push_back(pfn);
}

void Tolva_MetaMatchmaking::RemoveEventCallback(EventCallback pfn)
{
    std::vector<EventCallback>& rapfn = MetaMatchmaking_Callbacks();
    // Removes the first match only, so a function added twice needs two removals. One that was
    // never added is ignored.
    auto const it = std::find(rapfn.begin(), rapfn.end(), pfn);
    if (it != rapfn.end())
        rapfn.erase(it);
}

void Tolva_MetaMatchmaking::CallEventCallbacks(TOLVA_METAMATCHMAKING_EVENT eEvent, void const* pData)
{
    // A copy: a callback may add or remove callbacks.
    std::vector<EventCallback> const apfn = MetaMatchmaking_Callbacks();
    // Because of the copy, a callback removed during this loop is still called for the current
    // event, and one added during it first hears the next event.
    for (EventCallback const pfn : apfn)
        pfn(eEvent, pData);
}

unsigned int Tolva_MetaMatchmaking::GetNumEventCallbacks()
{
    return static_cast<unsigned int>(MetaMatchmaking_Callbacks().size());
}

void Tolva_MetaMatchmaking::Test_Reset()
{
    MetaMatchmaking_Callbacks().clear();
    s_fMatchmakingProgress = 0.0f;
    s_fMatchmakingProgressInternal = 0.0f;
    s_uMatchmakingProgressLastChange = 0;
    // With the flag cleared, the next Update with an active instance counts as a fresh start and
    // reports it again.
    s_bActive = false;
}

// ---- console ---------------------------------------------------------------------------

namespace
{
// Handlers return true in help mode too, but then carry out nothing.
bool MetaMatchmaking_Cmd_Begin(bool bHelp)
{
    if (!bHelp)
        Tolva_MetaMatchmaking::BeginMatchmaking();
    return true;
}
bool MetaMatchmaking_Cmd_Cancel(bool bHelp)
{
    if (!bHelp)
        Tolva_MetaMatchmaking::CancelMatchmaking();
    return true;
}
bool MetaMatchmaking_Cmd_Status(unsigned int uValue, bool bNoArgument, bool bHelp)
{
    // Called without an argument, the command prints nothing; the value given is passed on but has
    // no effect on the output.
    if (!bHelp && !bNoArgument)
        Tolva_MetaMatchmaking::PrintStatusToConsole(uValue);
    return true;
}
bool MetaMatchmaking_Cmd_SubStatus(unsigned int uValue, bool bNoArgument, bool bHelp)
{
    if (!bHelp && !bNoArgument)
        Tolva_MetaMatchmaking::PrintSubStatusToConsole(uValue);
    return true;
}
bool MetaMatchmaking_Cmd_Active(bool bHelp)
{
    if (!bHelp)
        Tolva_CommandConsole::PrintRaw(Tolva_MetaMatchmaking::IsActive() ? L"1" : L"0");
    return true;
}
bool MetaMatchmaking_Cmd_ShouldPrompt(bool bHelp)
{
    if (!bHelp)
        Tolva_CommandConsole::PrintRaw(Tolva_MetaMatchmaking::ShouldPromptToCreate() ? L"1" : L"0");
    return true;
}
} // namespace

void Tolva_MetaMatchmaking::AddConsoleCmdsAndVars()
{
    // The first command stands for the whole set: if it exists, all were registered by an earlier
    // call and none is added twice.
    if (Tolva_CommandConsole::CmdExists(L"Network.Matchmaking.BeginAutomatch"))
        return;
    Tolva_CommandConsole_Restrictions const xRestrictions(uTOLVA_CONSOLE_RESTRICT_CLASS4);
    Tolva_CommandConsole::AddCmd(L"Network.Matchmaking.BeginAutomatch", &MetaMatchmaking_Cmd_Begin);
    Tolva_CommandConsole::AddCmd(L"Network.Matchmaking.CancelAutomatch", &MetaMatchmaking_Cmd_Cancel);
    Tolva_CommandConsole::AddCmd(L"Network.Matchmaking.PrintAutomatchStatus", &MetaMatchmaking_Cmd_Status);
    Tolva_CommandConsole::AddCmd(L"Network.Matchmaking.PrintAutomatchSubStatus", &MetaMatchmaking_Cmd_SubStatus);
    Tolva_CommandConsole::AddCmd(L"Network.Matchmaking.AutomatchActive", &MetaMatchmaking_Cmd_Active);
    Tolva_CommandConsole::AddCmd(L"Network.Matchmaking.ShouldPromptToCreate", &MetaMatchmaking_Cmd_ShouldPrompt);
    // Bound to the field's address, so the console reads the live published progress. It is
    // read-only because the value is meant to come from UpdateProgress and the resets.
    Tolva_CommandConsole::AddVar(L"Network.Matchmaking.Progress", &s_fMatchmakingProgress, 0.0f, 1.0f)->m_bReadOnly = true;
}

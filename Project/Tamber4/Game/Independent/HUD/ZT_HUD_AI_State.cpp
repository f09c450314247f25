/*
 * Turns the player's threat and detection facts into one published text ID that the console
 * commands and variables read. Two text slots feed it: one for the general state, one for reported
 * events, and a running event hides the state. HandleNewLKPEvent fills the event slot between
 * updates, or parks a passive event until Update finds the threat state calm. Update then ticks
 * both slots, picks the text and refreshes the statics. These belong to the class, not the object,
 * so the constructor reloads the priority list and the destructor clears them.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_AI_State.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Notification.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_TutorialTriggerSystem.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>

namespace ZT_HUD_AI_State_Local
{
namespace
{
constexpr unsigned int kuMenuPage = Tolva_GetHashID("Menu");
constexpr unsigned int kuStatEventHeard = 116;
constexpr unsigned int kuStatEventCoverBlown = 147;
constexpr unsigned int kuTutorialRadioOperator = 113;
constexpr unsigned int kuEventRadio = 11;
constexpr wchar_t kwszAlertness[] = L"ZT.HUD.PopulateAIAlertness";
constexpr wchar_t kwszShotRisk[] = L"ZT.HUD.PopulateShotRisk";
constexpr wchar_t kwszShotRiskVisibility[] = L"ZT.HUD.ShotRiskVisibility";
constexpr wchar_t kwszIsPriority[] = L"ZT.HUD.AIText.IsPriorityType";
constexpr wchar_t kwszNewEvent[] = L"ZT.HUD.NewLKPHUDEvent";
constexpr wchar_t kwszDisplayState[] = L"ZT.HUD.DisplayAIStateText";

ZT_HUD_AI_StateNeighbours g_xDefaultNeighbours;
ZT_HUD_AI_StateNeighbours* g_pxNeighbours = &g_xDefaultNeighbours;

// These three events are not shown on arrival; HandleNewLKPEvent parks them for
// UpdateEnterPassiveEvent.
bool IsPassiveEntryEvent(unsigned int uEvent) { return uEvent == 6 || uEvent == 7 || uEvent == 10; }

// Null when the page has no such string, so callers must test the result before printing it.
wchar_t const* MenuText(unsigned int uString)
{
    return Tolva_HashedLocalisedText::IsValidString(kuMenuPage, uString) ? Tolva_HashedLocalisedText::GetString(kuMenuPage, uString)
                                                                         : nullptr;
}

// Collects the hash values of the numbered priority-text parameters.
struct PriorityTexts final : Tolva_Blueprint_ParameterEnumerator
{
    bool Enumerate(unsigned int, char const*, Tolva_Value const& xValue) override
    {
        // Parameters that hold another type of value are skipped, so the list contains hashes
        // only.
        if (xValue.GetValueType() == Tolva_Value::VALUE_TYPE_HASH)
            pxOut->push_back(xValue.GetHash());
        return true;
    }
    std::vector<unsigned int>* pxOut = nullptr;
};
} // namespace
} // namespace ZT_HUD_AI_State_Local

ZT_HUD_AI_StateNeighbours& ZT_HUD_AI_StateNeighbours::Get() { return *ZT_HUD_AI_State_Local::g_pxNeighbours; }

void ZT_HUD_AI_StateNeighbours::Set(ZT_HUD_AI_StateNeighbours* pxNeighbours)
{
    // Null selects the default object, so the pointer is never null and Get can dereference it
    // unchecked. The installed object is not owned and must outlive its use here.
    ZT_HUD_AI_State_Local::g_pxNeighbours = pxNeighbours ? pxNeighbours : &ZT_HUD_AI_State_Local::g_xDefaultNeighbours;
}

void ZT_HUD_AI_StateNeighbours::GetFacts(Facts& rxFacts)
{
    // Starting from the defaults leaves general state 4 when there is no player, which counts
    // neither as unaware (0) nor as the 3 that cover blown needs.
    rxFacts = Facts();
    if (ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer())
    {
        rxFacts.bHasPlayer = true;
        rxFacts.iGeneralState = pxPlayer->AIThreat_GetGeneralState();
        rxFacts.iAlertState = pxPlayer->AIThreat_GetAlertState();
    }
    // The player and its info are looked up separately, so either flag can be set without the
    // other.
    if (ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(ZT_Game_Core::GetPlayerGuid(), true))
    {
        rxFacts.bHasPlayerInfo = true;
        rxFacts.bDetectedBefore = pxInfo->IsDetectionReached100();
        // Its client update's detection level and fraction: the percentage
        // (clamped to 0 to 100) and the exposure.
        int const iLevel = pxInfo->GetLastUpdate().m_iDetectionLevel;
        // Clamped before the cast: a level of -5 gives 0 instead of wrapping to a huge unsigned
        // percentage, and 130 gives 100.
        rxFacts.uDetectionPercent = iLevel <= 0 ? 0u : iLevel >= 100 ? 100u : static_cast<unsigned int>(iLevel);
        float const fExposure = pxInfo->GetLastUpdate().m_fDetectionFraction;
        // An infinite value would otherwise pass the full-exposure tests, so anything not finite
        // counts as no exposure.
        rxFacts.fExposure = std::isfinite(fExposure) ? fExposure : 0.0f;
    }
}

// -- one text slot -----------------------------------------------------------------

void ZT_HUD_AI_State::DisplayedTextInfo::AddRequest(unsigned int uText)
{
    // A delayed slot queues only a text that differs from both the waiting and the shown one; a
    // slot without delay goes straight to the replacement at the end.
    if (bDelayed && uText != uPendingText)
    {
        if (uText != uShownText)
        {
            // A newer text takes the place of the waiting one and starts the 0.5 s again, while
            // the shown text stays.
            uPendingText = uText;
            fPendingDelay = kfPendingDelay;
            return;
        }
        // Asking for the shown text again cancels the waiting change: a state going from A to B
        // and back to A within 0.5 s never shows B.
        uPendingText = 0;
        fPendingDelay = 0.0f;
        fDisplayTimer = kfDisplayTime;
        return;
    }
    uShownText = uText;
    fDisplayTimer = kfDisplayTime;
}

bool ZT_HUD_AI_State::DisplayedTextInfo::Update(float fStep)
{
    // An idle slot reports no expiry, so the end of a text is signalled once.
    if (!(fDisplayTimer > 0.0f) && !(fPendingDelay > 0.0f))
        return false;
    if (fPendingDelay > 0.0f)
    {
        // The display timer stands still while a text waits. With a delay of 0.5 and steps of 0.2
        // the delay goes to 0.3, 0.1 and then below 0, so the third call shows the new text for a
        // full 3 s.
        fPendingDelay -= fStep;
        if (fPendingDelay <= 0.0f)
            ApplyRequest(kfDisplayTime);
        return false;
    }
    fDisplayTimer -= fStep;
    if (fDisplayTimer > 0.0f)
        return false;
    Reset();
    // Update uses this result to ask for the state text again once an event has ended.
    return true;
}

void ZT_HUD_AI_State::DisplayedTextInfo::ApplyRequest(float fTime)
{
    // The waiting text must be copied before it is cleared below.
    uShownText = uPendingText;
    fDisplayTimer = fTime;
    uPendingText = 0;
    fPendingDelay = 0.0f;
}

void ZT_HUD_AI_State::DisplayedTextInfo::Reset()
{
    // bDelayed is left alone, as it is the slot's setting and not part of the current request.
    fDisplayTimer = 0.0f;
    uShownText = 0;
    uPendingText = 0;
    fPendingDelay = 0.0f;
}

// -- the system ----------------------------------------------------------------------

ZT_HUD_AI_State::ZT_HUD_AI_State()
{
    // Only state texts wait; event texts replace each other at once.
    m_xState.bDelayed = true;
    // The list is static, so without this a second object would append to the entries already
    // there.
    s_xPriorityTextIDs.clear();
    if (Tolva_Blueprint const* const pxBP =
            Tolva_Blueprint_System::GetBlueprintByHashID(ZT_HUD_Notification::GetBlueprintTypeHash(), kuPriorityTextsBlueprint))
    {
        ZT_HUD_AI_State_Local::PriorityTexts xTexts;
        xTexts.pxOut = &s_xPriorityTextIDs;
        pxBP->EnumerateParameters(kszPriorityTextParam, 2, xTexts);
    }
}

ZT_HUD_AI_State::~ZT_HUD_AI_State()
{
    s_bNewLKPEvent = false;
    s_bDisplayStateText = false;
    s_uCurrentTextID = 0;
    // Swapping with an empty vector also gives up the storage, which clear() would keep.
    std::vector<unsigned int>().swap(s_xPriorityTextIDs);
}

unsigned int ZT_HUD_AI_State::CalculateCurrentAIStateText() const
{
    ZT_HUD_AI_StateNeighbours::Facts xFacts;
    ZT_HUD_AI_StateNeighbours::Get().GetFacts(xFacts);
    if (!xFacts.bHasPlayerInfo)
        return 0;
    // General state 0 wins over any detection value. Otherwise 100 percent with exposure 1 is
    // cover blown only in general state 3; in state 2 the same values give alerted.
    if (xFacts.iGeneralState == 0)
        return xFacts.bDetectedBefore ? kuTextUnawareDetectedBefore : kuTextUnaware;
    if (xFacts.uDetectionPercent >= 100 && xFacts.fExposure >= 1.0f && xFacts.iGeneralState == 3)
        return kuTextCoverBlown;
    return kuTextAlerted;
}

bool ZT_HUD_AI_State::IsPriorityEvent(unsigned int uTextHash)
{
    return std::find(s_xPriorityTextIDs.begin(), s_xPriorityTextIDs.end(), uTextHash) != s_xPriorityTextIDs.end();
}

unsigned int ZT_HUD_AI_State::GetShotRiskLevel(float fTriangulation)
{
    // Each limit belongs to the level above it: 0.2 gives 0, 0.5 gives 1 and 0.66 gives 2.
    return fTriangulation < 0.33f ? 0u : fTriangulation < 0.66f ? 1u : 2u;
}

void ZT_HUD_AI_State::HandleNewLKPEvent(unsigned int uEvent)
{
    using namespace ZT_HUD_AI_State_Local;
    ZT_HUD_AI_StateNeighbours& rxN = ZT_HUD_AI_StateNeighbours::Get();
    ZT_HUD_AI_StateNeighbours::Facts xFacts;
    rxN.GetFacts(xFacts);
    // At full exposure every event except the radio one is dropped, together with its statistic.
    if (!xFacts.bHasPlayerInfo || (uEvent != kuEventRadio && xFacts.fExposure >= 1.0f))
        return;
    // There is one parking place, so a later passive event overwrites an earlier one. For the
    // others, the range test keeps an event of 12 or more from reading past the text table.
    if (IsPassiveEntryEvent(uEvent))
    {
        m_bPassiveEntryPending = true;
        m_ucPendingEvent = static_cast<unsigned char>(uEvent);
    }
    else if (uEvent < ZT_HUD_AI_LKP_EVENT_COUNT)
        m_xEvent.AddRequest(kauEventTexts[uEvent]);
    if (uEvent >= 2 && uEvent <= 4)
        rxN.SendStatisticEvent(kuStatEventHeard, 1);
    if (uEvent == kuEventRadio)
    {
        ZT_HUD_TutorialTriggerSystem::RequestTutorial(kuTutorialRadioOperator, false, false);
        ZT_HUD_TutorialTriggerSystem::RequestTutorial(kuTutorialRadioOperator, true, false);
    }
}

void ZT_HUD_AI_State::UpdateEnterPassiveEvent(ZT_HUD_AI_StateNeighbours::Facts const& rxFacts)
{
    if (!m_bPassiveEntryPending)
        return;
    // In a calm state the parked event is shown. Otherwise it keeps waiting while exposure is 0
    // and is discarded without a text once exposure rises, for example to 0.3.
    if (rxFacts.iGeneralState == 0 && rxFacts.iAlertState != 1 && rxFacts.iAlertState != 2)
    {
        if (m_ucPendingEvent < ZT_HUD_AI_LKP_EVENT_COUNT)
            m_xEvent.AddRequest(kauEventTexts[m_ucPendingEvent]);
    }
    else if (!(rxFacts.fExposure > 0.0f))
        return;
    m_bPassiveEntryPending = false;
    m_ucPendingEvent = ZT_HUD_AI_LKP_EVENT_NONE;
}

void ZT_HUD_AI_State::Update()
{
    using namespace ZT_HUD_AI_State_Local;
    ZT_HUD_AI_StateNeighbours& rxN = ZT_HUD_AI_StateNeighbours::Get();
    ZT_HUD_AI_StateNeighbours::Facts xFacts;
    rxN.GetFacts(xFacts);
    // Done before the event slot ticks, so a passive event released now can already be published
    // by this call.
    UpdateEnterPassiveEvent(xFacts);
    float const fStep = Tolva_Timers::GetGameTime();
    bool const bEventExpired = m_xEvent.Update(fStep);
    unsigned int const uStateText = CalculateCurrentAIStateText();
    // Comparing with the last state makes this run once on entering cover blown, so the statistic
    // and the report are not repeated each update. The event slot is emptied because a running
    // event would hide the new state text.
    if (uStateText == kuTextCoverBlown && m_uLastStateText != kuTextCoverBlown)
    {
        m_xEvent.Reset();
        m_xState.AddRequest(kuTextCoverBlown);
        rxN.SendStatisticEvent(kuStatEventCoverBlown, 1);
        if (ZT_Game_Core::GetPlayerActor())
            rxN.ReportCoverBlown();
    }
    else if (bEventExpired || uStateText != m_uLastStateText)
        m_xState.AddRequest(uStateText);
    m_xState.Update(fStep);

    // The state slot's timer runs on while an event hides it, so its text may have expired by the
    // time the event ends; that is why the expiry requests it again.
    unsigned int const uPublished = m_xEvent.IsBusy() ? m_xEvent.uShownText : m_xState.IsBusy() ? m_xState.uShownText : 0u;
    s_uCurrentTextID = uPublished;
    // True only for the update in which the published text changed, including a change to no text
    // or between two state texts.
    s_bNewLKPEvent = uPublished != m_uLastDisplayedText;
    if (s_bNewLKPEvent &&
        (uPublished == kauEventTexts[6] || uPublished == kauEventTexts[7] || uPublished == kauEventTexts[10]))
        rxN.PlaySoundEvent(kuPassiveSound);
    // Stored last, because the tests above need the values of the previous update.
    m_uLastStateText = uStateText;
    m_uLastDisplayedText = uPublished;
    s_bDisplayStateText = uPublished != 0 && uPublished != kuTextUnaware && uPublished != kuTextUnawareDetectedBefore;
}

// -- console ---------------------------------------------------------------------------

bool ZT_HUD_AI_State::Cmd_PopulateAIAlertness(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf(L"Populates the AI state text, including new LKP events");
        return true;
    }
    wchar_t const* const wszText = ZT_HUD_AI_State_Local::MenuText(s_uCurrentTextID);
    // A text ID without a string on the page prints a single space.
    Tolva_CommandConsole::PrintRaw(wszText ? wszText : L" ");
    return true;
}

bool ZT_HUD_AI_State::Cmd_PopulateShotRisk(bool bHelp)
{
    using namespace ZT_HUD_AI_State_Local;
    if (bHelp)
    {
        Tolva_CommandConsole::Printf(L"Populates the shot risk text");
        return true;
    }
    wchar_t const* const wszLabel = MenuText(kuShotRiskLabel);
    wchar_t const* const wszRisk = MenuText(kauShotRisk[GetShotRiskLevel(ZT_HUD_AI_StateNeighbours::Get().GetTriangulationValue())]);
    if (!wszLabel || !wszRisk)
        return false;
    Tolva_CommandConsole::Printf(L"%ls: %ls", wszLabel, wszRisk);
    return true;
}

bool ZT_HUD_AI_State::Cmd_ShotRiskVisibility(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf(L"Display condition for shot risk text");
        return true;
    }
    ZT_HUD_AI_StateNeighbours::Facts xFacts;
    ZT_HUD_AI_StateNeighbours::Get().GetFacts(xFacts);
    // The player test is needed because the default general state is 4, which would otherwise
    // print 1 without a player.
    Tolva_CommandConsole::Printf("%d", xFacts.bHasPlayer && xFacts.iGeneralState != 0 ? 1 : 0);
    return true;
}

bool ZT_HUD_AI_State::Cmd_IsPriorityType(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf(L"Display condition for whether to show the current event in the centre of the screen");
        return true;
    }
    Tolva_CommandConsole::Printf("%d", IsPriorityEvent(s_uCurrentTextID) ? 1 : 0);
    return true;
}

void ZT_HUD_AI_State::AddCmdsAndVars()
{
    using namespace ZT_HUD_AI_State_Local;
    // Removing first makes a repeated call harmless.
    RemoveCmdsAndVars();
    Tolva_CommandConsole::AddCmd(kwszAlertness, &Cmd_PopulateAIAlertness);
    Tolva_CommandConsole::AddCmd(kwszShotRisk, &Cmd_PopulateShotRisk);
    Tolva_CommandConsole::AddCmd(kwszShotRiskVisibility, &Cmd_ShotRiskVisibility);
    Tolva_CommandConsole::AddCmd(kwszIsPriority, &Cmd_IsPriorityType);
    // The variables are bound to the statics' addresses, so Update changes them without touching
    // the console.
    Tolva_CommandConsole::AddVar(kwszNewEvent, &s_bNewLKPEvent);
    Tolva_CommandConsole::AddVar(kwszDisplayState, &s_bDisplayStateText);
}

void ZT_HUD_AI_State::RemoveCmdsAndVars()
{
    using namespace ZT_HUD_AI_State_Local;
    for (wchar_t const* wszName : {kwszAlertness, kwszShotRisk, kwszShotRiskVisibility, kwszIsPriority})
        if (Tolva_CommandConsole::CmdExists(wszName))
            Tolva_CommandConsole::RemoveCmd(wszName);
    Tolva_CommandConsole::RemoveVar(kwszNewEvent);
    Tolva_CommandConsole::RemoveVar(kwszDisplayState);
}

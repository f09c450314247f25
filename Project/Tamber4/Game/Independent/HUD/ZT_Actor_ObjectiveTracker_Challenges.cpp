// The objective tracker's challenge rows: built from the challenge display
// objectives with the profile's best scores, sorted by objective number, and
// the row commands of the objectives page's challenge list box.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_ObjectiveTracker.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ClientEntity_Objective.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_CheckedFormat.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Objective/Tolva_Objective.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cmath>
#include <cstring>

namespace ZT_Actor_ObjectiveTracker_ChallengeLocal
{
// Listbox_PopulateCurrentScore fills the kuScoreTime text with two strings and the kuScoreNumbers
// text with two integers, so both localised formats have to keep those argument types.
constexpr unsigned int kuScorePage = 0x0033155Fu;
constexpr unsigned int kuScoreNumbers = 0x7484BE52u;
constexpr unsigned int kuScoreTime = 0x50D7E91Au;
constexpr unsigned int kuProfileBeaten = 2;

// To the nearest integer, half away from zero; values past the int range
// (or not numbers) are clamped rather than converted.
static int RoundClamped(float fValue)
{
    // Only a NaN differs from itself, so this test catches it before the range checks, which a NaN
    // would pass through because its comparisons are false.
    if (!(fValue == fValue))
        return 0;
    // The half is added in double, where a float's value is held exactly, and the cast then drops
    // the fraction: 2.5 becomes 3.0 and gives 3, while -2.5 becomes -3.0 and gives -3.
    double const dRounded = fValue < 0.0f ? static_cast<double>(fValue) - 0.5 : static_cast<double>(fValue) + 0.5;
    if (dRounded >= 2147483647.0)
        return 2147483647;
    // Converting an out-of-range value to int is undefined, hence the clamp. The lowest int is
    // written as a subtraction because 2147483648 does not fit an int literal.
    if (dRounded <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(dRounded);
}

// Drops the fraction towards zero, unlike RoundClamped, so a time shows a second once it has fully
// passed: 59.9 gives 59.
static int TruncateClamped(float fValue)
{
    if (!(fValue == fValue))
        return 0;
    // As a float this literal becomes 2147483648, so the >= also catches the first value that
    // would overflow the cast.
    if (fValue >= 2147483647.0f)
        return 2147483647;
    if (fValue <= -2147483648.0f)
        return -2147483647 - 1;
    return static_cast<int>(fValue);
}

static ZT_ClientEntity_Objective* FindChallenge(unsigned int uGuid)
{
    return ZT_ClientEntity_Objective::GetList().FindEntity(uGuid, true);
}
}   // namespace ZT_Actor_ObjectiveTracker_ChallengeLocal

// Searches the profile's challenge records for the current base mission by objective number. On
// false both outputs are left untouched, so the caller's initial values stand when there is no
// record.
bool ZT_Actor_ObjectiveTracker_Neighbours::GetChallengeRecord(unsigned int uNumber, float& rfBest, unsigned int& ruState)
{
    std::vector<ZT_GeneralGameSettings::ObjectiveRecord> const* const pxRecords =
        ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().GetProfileObjectiveData(GetBaseMissionHash(),
                                                                                   ZT_Actor_ObjectiveTracker::ZT_OBJECTIVE_CATEGORY_CHALLENGE);
    if (!pxRecords)
        return false;
    for (ZT_GeneralGameSettings::ObjectiveRecord const& rxRecord : *pxRecords)
        if (rxRecord.m_uObjectiveID == uNumber)
        {
            rfBest = rxRecord.m_fBestValue;
            ruState = rxRecord.m_uState;
            return true;
        }
    return false;
}

// Rebuilds the rows from scratch, so anything a row held that is not copied from the display
// objective, the entity or the profile is lost. The tracked mark outlives the rebuild through
// s_iTrackedChallengeIndex.
void ZT_Actor_ObjectiveTracker::BuildChallengeListboxEntries()
{
    using namespace ZT_Actor_ObjectiveTracker_ChallengeLocal;
    ZT_Actor_ObjectiveTracker_Neighbours& rxN = ZT_Actor_ObjectiveTracker_Neighbours::Get();
    s_xChallengeListboxEntries.Clear();
    if (!FindMissionObjectiveList())
    {
        s_iTrackedChallengeIndex = -1;
        return;
    }
    float const fLineHeight = rxN.GetLineHeight();
    for (ZT_DisplayObjective const* pxDisplay : m_axObjectiveLists[ZT_OBJECTIVE_CATEGORY_CHALLENGE])
    {
        ZT_ClientEntity_Objective const* const pxObjective = FindChallenge(pxDisplay->uObjectiveGuid);
        // An objective that is hidden or whose entity cannot be found gets no row, which means row
        // indices need not match positions in the display list.
        if (pxDisplay->bHidden || !pxObjective)
            continue;
        ZT_ChallengeObjective_ListBox_Entry xRow;
        xRow.uObjectiveGuid = pxDisplay->uObjectiveGuid;
        xRow.uPageHash = pxDisplay->uPageHash;
        xRow.uTitleHash = pxDisplay->uTitleHash;
        xRow.uDescriptionHash = pxDisplay->uDescriptionHash;
        xRow.uState = pxDisplay->uState;
        xRow.ucScoreKind = pxDisplay->ucScoreKind;
        xRow.fTarget = pxObjective->GetTargetValue();
        xRow.fCurrent = pxObjective->GetCurrentValue();
        xRow.iObjectiveNumber = static_cast<int>(pxObjective->GetNumber());
        // The result is ignored on purpose of the row's defaults: a challenge with no profile
        // record keeps the fBest and uProfileState that a new row starts with.
        rxN.GetChallengeRecord(pxObjective->GetNumber(), xRow.fBest, xRow.uProfileState);
        unsigned int const uLines = CalculateNumberOfLines(xRow.uPageHash, xRow.uTitleHash, fLineHeight);
        // The template follows the height of the wrapped title: up to one line gives 3, two lines
        // give 4, three or more give 5. CalculateChallengeCompletionData counts rows by this same
        // 3 to 5 range, so the two must change together.
        xRow.ucTemplate = static_cast<uint8_t>(uLines <= 1 ? 3 : uLines == 2 ? 4 : 5);
        if (s_xChallengeListboxEntries.GetCount() >= kuMaxChallengeRows)
            continue;
        // Finds the insertion point that keeps rows ascending by objective number. With rows 2, 5
        // and 9, a new 7 stops at index 2, before the 9. An equal number goes in front of the row
        // already there.
        unsigned int uAt = 0;
        while (uAt < s_xChallengeListboxEntries.GetCount() && s_xChallengeListboxEntries[uAt].iObjectiveNumber < xRow.iObjectiveNumber)
            ++uAt;
        s_xChallengeListboxEntries.InsertIndexReturningData(uAt, xRow);
    }
    // The sign is tested before the cast, since -1 stands for no tracked row and would turn into a
    // huge unsigned index. An index past the end of the new rows marks nothing.
    if (s_iTrackedChallengeIndex >= 0 && static_cast<unsigned int>(s_iTrackedChallengeIndex) < s_xChallengeListboxEntries.GetCount())
        s_xChallengeListboxEntries[static_cast<unsigned int>(s_iTrackedChallengeIndex)].bTracked = true;
    CalculateChallengeCompletionData();
}

// Recounts from zero, so it can run after any rebuild without adding up twice. The totals cover
// listed rows, not hidden challenges.
void ZT_Actor_ObjectiveTracker::CalculateChallengeCompletionData()
{
    s_uTotalChallenges = s_uChallengesCompleted = 0;
    for (ZT_ChallengeObjective_ListBox_Entry const& rxRow : s_xChallengeListboxEntries)
    {
        if (rxRow.ucTemplate < 3 || rxRow.ucTemplate > 5)
            continue;
        ++s_uTotalChallenges;
        s_uChallengesCompleted += rxRow.uState == TOLVA_OBJECTIVE_STATE_COMPLETE ? 1 : 0;
    }
}

// Matches by guid because rows are sorted and may skip objectives, so a list position would not
// identify the row. A guid with no row changes nothing.
void ZT_Actor_ObjectiveTracker::UpdateChallengeListboxValue(unsigned int uGuid, float fValue)
{
    for (ZT_ChallengeObjective_ListBox_Entry& rxRow : s_xChallengeListboxEntries)
        if (rxRow.uObjectiveGuid == uGuid)
            rxRow.fCurrent = fValue;
}

void ZT_Actor_ObjectiveTracker::DisableChallenges()
{
    // The list holds plain pointers, so it is cleared once its entries have gone through
    // DestroyDisplayObjective and no stale pointer stays behind for later loops.
    Tolva_Collection_Vector<ZT_DisplayObjective*>& rxList = m_axObjectiveLists[ZT_OBJECTIVE_CATEGORY_CHALLENGE];
    for (ZT_DisplayObjective* pxDisplay : rxList)
        DestroyDisplayObjective(pxDisplay);
    rxList.Clear();
}

void ZT_Actor_ObjectiveTracker::FormatTime(wchar_t* wszBuffer, unsigned int uCapacity, float fSeconds)
{
    using namespace ZT_Actor_ObjectiveTracker_ChallengeLocal;
    // Whole seconds split into minutes and a two-digit remainder: 125.9 becomes 125, then 2 and 5,
    // printed as 2:05.
    int const iSeconds = TruncateClamped(fSeconds);
    Tolva_PrintfToBfr(wszBuffer, L"%d:%.2d", uCapacity, Tolva_ForceNul::Yes, iSeconds / 60, iSeconds % 60);
}

// False is returned just for an index outside the rows. A row whose objective is gone, is not a
// challenge or has no valid description still counts as handled, and prints nothing.
bool ZT_Actor_ObjectiveTracker::Listbox_PopulateChallengeDescription(unsigned int uIndex)
{
    using namespace ZT_Actor_ObjectiveTracker_ChallengeLocal;
    if (uIndex >= s_xChallengeListboxEntries.GetCount())
        return false;
    ZT_ChallengeObjective_ListBox_Entry const& rxRow = s_xChallengeListboxEntries[uIndex];
    ZT_ClientEntity_Objective const* const pxObjective = FindChallenge(rxRow.uObjectiveGuid);
    if (!pxObjective || !pxObjective->IsChallenge() || !Tolva_HashedLocalisedText::IsValidString(rxRow.uPageHash, rxRow.uDescriptionHash))
        return true;
    wchar_t const* const wszFormat = Tolva_HashedLocalisedText::GetString(rxRow.uPageHash, rxRow.uDescriptionHash);
    wchar_t awcText[256];
    // The type letters mirror the argument passed in each case and must change with it. Kind 0
    // holds its target in seconds and shows whole minutes, so 150 prints as 2; kind 2 rounds, and
    // kind 1 keeps the fraction.
    switch (rxRow.ucScoreKind)
    {
    case 2: ZT_HUD_CheckedFormat(awcText, 256, wszFormat, "i", RoundClamped(rxRow.fTarget)); break;
    case 1: ZT_HUD_CheckedFormat(awcText, 256, wszFormat, "f", static_cast<double>(rxRow.fTarget)); break;
    case 0: ZT_HUD_CheckedFormat(awcText, 256, wszFormat, "i", TruncateClamped(rxRow.fTarget) / 60); break;
    default: ZT_HUD_CheckedFormat(awcText, 256, wszFormat, ""); break;
    }
    Tolva_CommandConsole::PrintRaw(awcText);
    return true;
}

bool ZT_Actor_ObjectiveTracker::Listbox_PopulateChallengeState(unsigned int uIndex)
{
    if (uIndex >= s_xChallengeListboxEntries.GetCount())
        return false;
    ZT_ChallengeObjective_ListBox_Entry const& rxRow = s_xChallengeListboxEntries[uIndex];
    // A finished challenge prints its own state number, which takes precedence over tracking. An
    // unfinished one prints 1 when tracked and 0 when not.
    bool const bResolved = rxRow.uState == TOLVA_OBJECTIVE_STATE_COMPLETE || rxRow.uState == TOLVA_OBJECTIVE_STATE_FAILED;
    Tolva_CommandConsole::Printf(L"%d", bResolved ? static_cast<int>(rxRow.uState) : (rxRow.bTracked ? 1 : 0));
    return true;
}

bool ZT_Actor_ObjectiveTracker::Listbox_HasChallengeBeenBeatenBefore(unsigned int uIndex)
{
    using namespace ZT_Actor_ObjectiveTracker_ChallengeLocal;
    if (uIndex >= s_xChallengeListboxEntries.GetCount())
        return false;
    // This looks at the state stored in the profile, not at uState, so a challenge still open in
    // this mission can report 1.
    Tolva_CommandConsole::Printf(s_xChallengeListboxEntries[uIndex].uProfileState == kuProfileBeaten ? L"1" : L"0");
    return true;
}

bool ZT_Actor_ObjectiveTracker::Listbox_PopulateCurrentScore(unsigned int uIndex)
{
    using namespace ZT_Actor_ObjectiveTracker_ChallengeLocal;
    if (uIndex >= s_xChallengeListboxEntries.GetCount())
        return false;
    ZT_ChallengeObjective_ListBox_Entry const& rxRow = s_xChallengeListboxEntries[uIndex];
    wchar_t const* const wszFormat =
        Tolva_HashedLocalisedText::GetString(kuScorePage, rxRow.ucScoreKind == 0 ? kuScoreTime : kuScoreNumbers);
    // The buffer starts zeroed, so a score kind other than 0, 1 or 2 prints empty text instead of
    // uninitialised characters.
    wchar_t awcText[64] = {};
    if (rxRow.ucScoreKind == 1 || rxRow.ucScoreKind == 2)
        ZT_HUD_CheckedFormat(awcText, 64, wszFormat, "ii", RoundClamped(rxRow.fCurrent), RoundClamped(rxRow.fTarget));
    else if (rxRow.ucScoreKind == 0)
    {
        // Even the clamped maximum fits: 2147483647 seconds formats as 35791394:07, well under 32
        // characters.
        wchar_t awcCurrent[32], awcTarget[32];
        FormatTime(awcCurrent, 32, rxRow.fCurrent);
        FormatTime(awcTarget, 32, rxRow.fTarget);
        ZT_HUD_CheckedFormat(awcText, 64, wszFormat, "ss", static_cast<wchar_t const*>(awcCurrent), static_cast<wchar_t const*>(awcTarget));
    }
    Tolva_CommandConsole::PrintRaw(awcText);
    return true;
}

bool ZT_Actor_ObjectiveTracker::Listbox_PopulateBestScore(unsigned int uIndex)
{
    using namespace ZT_Actor_ObjectiveTracker_ChallengeLocal;
    if (uIndex >= s_xChallengeListboxEntries.GetCount())
        return false;
    ZT_ChallengeObjective_ListBox_Entry const& rxRow = s_xChallengeListboxEntries[uIndex];
    // Zeroed for the same reason as in Listbox_PopulateCurrentScore; a challenge without a profile
    // record shows the row's default best value.
    wchar_t awcText[32] = {};
    if (rxRow.ucScoreKind == 1 || rxRow.ucScoreKind == 2)
        Tolva_PrintfToBfr(awcText, L"%d", 32, Tolva_ForceNul::Yes, RoundClamped(rxRow.fBest));
    else if (rxRow.ucScoreKind == 0)
        FormatTime(awcText, 32, rxRow.fBest);
    Tolva_CommandConsole::PrintRaw(awcText);
    return true;
}

// Works like a radio button that can also be switched off. If row 2 is tracked, toggling row 0
// clears row 2 and stores index 0; toggling row 0 again leaves nothing tracked and stores -1.
bool ZT_Actor_ObjectiveTracker::Listbox_ToggleChallengeTracked(unsigned int uIndex)
{
    if (uIndex >= s_xChallengeListboxEntries.GetCount())
        return false;
    ZT_ChallengeObjective_ListBox_Entry& rxRow = s_xChallengeListboxEntries[uIndex];
    rxRow.bTracked = !rxRow.bTracked;
    if (rxRow.bTracked)
    {
        // Comparing addresses sets the chosen row and clears the others in one pass, which keeps
        // at most one row tracked.
        for (ZT_ChallengeObjective_ListBox_Entry& rxOther : s_xChallengeListboxEntries)
            rxOther.bTracked = &rxOther == &rxRow;
        s_iTrackedChallengeIndex = static_cast<int>(uIndex);
    }
    else
        s_iTrackedChallengeIndex = -1;
    return true;
}

bool ZT_Actor_ObjectiveTracker::AreAnyChallengesTracked()
{
    for (ZT_ChallengeObjective_ListBox_Entry const& rxRow : s_xChallengeListboxEntries)
        if (rxRow.bTracked)
            return true;
    return false;
}

// ---- the challenge statistics report -------------------------------------------

bool ZT_Actor_ObjectiveTracker_Neighbours::SendChallengeReport(unsigned char const (&aucPayload)[64])
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    if (!pxPlayer)
        return false;
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgChallengeReport, sizeof aucPayload, 0, nullptr);
    if (!pxMessage)
        return false;
    std::memcpy(pxMessage->pData, aucPayload, sizeof aucPayload);
    pxMessage->uTargetGuid = TOLVA_MSGTARGET_SERVER;
    pxMessage->uEntityGuid = pxPlayer->GetGuid();
    // The report carries changes since the previous one and the baselines have already moved on,
    // so a lost message would not be made up by the next.
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
    return true;
}

unsigned char ZT_Actor_ObjectiveTracker_Neighbours::GetLobbyPlayerIndex()
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    unsigned int uIndex = 0;
    // The lobby is tested before it is used, and the result is 0 when there is no lobby or the
    // local player is not found in it.
    return pxLobby && pxLobby->FindPlayerIndex(pxLobby->GetLocalPlayer(), uIndex) ? static_cast<unsigned char>(uIndex) : 0;
}

float ZT_Actor_ObjectiveTracker_Neighbours::GetStatisticValue(unsigned int uStatistic)
{
    return Shared_StatTracker::GetCurrentStatisticAsFloat(uStatistic, 0.0f);
}

bool ZT_Actor_ObjectiveTracker_Neighbours::IsServer() { return ZT_Core::IsServer(); }

void ZT_Actor_ObjectiveTracker::Update()
{
    // The opacity work runs on one frame in three, while the statistics timer and the markers
    // below need every call.
    if (Tolva_Timers::GetFrameNumber() % 3 == 0)
    {
        UpdateObjectiveListOpacity(ZT_OBJECTIVE_CATEGORY_PRIMARY);
        UpdateObjectiveListOpacity(ZT_OBJECTIVE_CATEGORY_OPTIONAL);
    }
    UpdateChallengeObjectivesStatValues(Tolva_Timers::GetFrameTime());
    UpdateMarkerDisplayStatus();
}

// Gathers the change in each challenge's statistic since the last pass and sends them as one fixed
// 64-byte report. Slots and baselines go by position in the display list, so slot u and
// m_afLastStatValues[u] belong to the same objective as long as the list order holds.
void ZT_Actor_ObjectiveTracker::UpdateChallengeObjectivesStatValues(float fFrameTime)
{
    using namespace ZT_Actor_ObjectiveTracker_ChallengeLocal;
    ZT_Actor_ObjectiveTracker_Neighbours& rxN = ZT_Actor_ObjectiveTracker_Neighbours::Get();
    m_fStatUpdateTimer -= fFrameTime;
    if (m_fStatUpdateTimer > 0.0f)
        return;
    // Adding the interval instead of assigning it carries the overshoot into the next period, so
    // the average rate does not drift with frame length.
    m_fStatUpdateTimer += kfStatReportInterval;
    Tolva_Collection_Vector<ZT_DisplayObjective*> const& rxList = m_axObjectiveLists[ZT_OBJECTIVE_CATEGORY_CHALLENGE];
    // A partly filled list sends nothing and takes no baseline; the timer has already been
    // advanced, so the next attempt comes an interval later.
    if (rxList.GetCount() != kauListCapacity[ZT_OBJECTIVE_CATEGORY_CHALLENGE])
        return;
    unsigned char aucPayload[64] = {};
    aucPayload[60] = rxN.GetLobbyPlayerIndex();
    bool const bServer = rxN.IsServer();
    for (unsigned int u = 0; u < kuMaxChallengeRows; ++u)
    {
        ZT_ClientEntity_Objective const* const pxObjective = FindChallenge(rxList[u]->uObjectiveGuid);
        // A slot whose objective or blueprints cannot be found stays zero in the payload, and its
        // stored baseline is left as it was.
        if (!pxObjective || !rxN.FindBlueprint(kuTypeObjectives, pxObjective->GetBlueprintHash()) ||
            !rxN.FindBlueprint(kuTypeStats, pxObjective->GetStatisticHash()))
            continue;
        float const fValue = rxN.GetStatisticValue(pxObjective->GetStatisticHash());
        // The row is refreshed from the objective's own value, not the local statistic, and before
        // the skip below so that clients also see progress on challenges they do not report.
        UpdateChallengeListboxValue(pxObjective->GetGuid(), pxObjective->GetCurrentValue());
        // An objective with a second statistic is reported by the server alone; one without is
        // reported by each machine that runs this.
        bool const bSecond = pxObjective->GetSaveawayStatisticHash() != 0;
        if (!bServer && bSecond)
            continue;
        unsigned int const uGuid = pxObjective->GetGuid();
        float const fDelta = fValue - m_afLastStatValues[u];
        m_afLastStatValues[u] = fValue;
        // Guids start at byte 0, deltas at 20 and second deltas at 40, four bytes per slot: slot 2
        // uses bytes 8, 28 and 48. Five slots end at byte 60, where the lobby index sits. Whatever
        // reads the message depends on these offsets.
        std::memcpy(aucPayload + 4 * u, &uGuid, 4);
        std::memcpy(aucPayload + 20 + 4 * u, &fDelta, 4);
        if (bSecond && rxN.FindBlueprint(kuTypeStats, pxObjective->GetSaveawayStatisticHash()))
        {
            float const fSecond = rxN.GetStatisticValue(pxObjective->GetSaveawayStatisticHash());
            float const fSecondDelta = fSecond - m_afLastSecondStatValues[u];
            m_afLastSecondStatValues[u] = fSecond;
            std::memcpy(aucPayload + 40 + 4 * u, &fSecondDelta, 4);
        }
    }
    // The first full pass only records the starting values, since its deltas would include
    // everything counted before tracking began. After that, a statistic going from 10 to 13 is
    // sent as 3.
    if (m_bStatBaselineTaken)
        rxN.SendChallengeReport(aucPayload);
    m_bStatBaselineTaken = true;
}

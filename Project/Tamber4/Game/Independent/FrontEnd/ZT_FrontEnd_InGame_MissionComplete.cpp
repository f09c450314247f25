/*
 * Gathers the results of a finished mission and serves them to the mission-complete page through
 * console commands. OnInit runs Initialise, which resets the counters, fills the objective and
 * challenge rows, counts collectibles, reads the weights and blends everything into one completion
 * value between 0 and 1. The populate and visibility commands then only read that shared static
 * state, by row index where a list is involved. OnDeInit empties it again. The mode and solo flags
 * are cached separately by CacheCurrentMissionSettings and have to be set before the outcome text
 * is asked for.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_MissionComplete.h"

#include "Project/Shared/Independent/GUIMenu/Shared_GUIMenu_Utils.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Catalogue.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SPMenus_Neighbours.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SinglePlayer_Campaign.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace ZT_FrontEnd_InGame_MissionComplete_Local
{
namespace
{
constexpr unsigned int kuMenuPage = 0x0033155Fu; // "Menu"
constexpr unsigned int kuMenusType = 0x062F96F4u;
constexpr unsigned int kuWeightsBlueprint = 0x0E2DA322u;
constexpr unsigned int kauWeightParameters[4] = {0xFB9F03ABu, 0xD1C34038u, 0x85C169C2u, 0x6CC6B65Au};
constexpr unsigned int kuObjectivesType = 0x3FA06E5Au;
constexpr unsigned int kuGroupParameter = 0x88E593F2u;
constexpr unsigned int kuLowestDifficulty = 0xE47B11EBu;
constexpr unsigned int kuPercentFormat = 0xEE1C4026u;
constexpr unsigned int kuProgressFormat = 0x064BFFC9u;
constexpr unsigned int kuNumCollectibleTypes = 9;
constexpr unsigned int kuSurvivalMode = 1;
constexpr unsigned int kuOverwatchMode = 3;
constexpr unsigned int kuCampaignMode = 16;
constexpr unsigned int kuEpilogueGrouping = 1;
constexpr unsigned int kuMaxCount = 255;

ZT_FrontEnd_SPMenus_Neighbours& CompleteWorld() { return ZT_FrontEnd_SPMenus_Neighbours::Get(); }
ZT_GeneralGameSettings const& CompleteProfile() { return ZT_Player::s_xPlayerProfile.GetGeneralGameSettings(); }

// The catalogue marks an unknown level with a special value instead of a count. Turning it into 0
// keeps that marker out of the sums in CalculateCollectibleProgress.
unsigned int CatalogueCount(unsigned int uCount) { return uCount == ZT_FrontEnd_Collectibles::kuNotInTable ? 0u : uCount; }

// Null stands for a text that the menu page does not have, and the callers print nothing then.
wchar_t const* MenuText(unsigned int uText)
{
    return Tolva_HashedLocalisedText::IsValidString(kuMenuPage, uText) ? Tolva_HashedLocalisedText::GetString(kuMenuPage, uText) : nullptr;
}

void PrintMenuText(unsigned int uText)
{
    // The text is passed as an argument and not as the format, so a percent sign inside a
    // translation is printed as it is.
    if (wchar_t const* const wszText = MenuText(uText))
        Tolva_CommandConsole::Printf(L"%ls", wszText);
}

// Here the translated text itself is the format string. Its conversions are checked against two
// integers first, because a variadic print whose format disagrees with its arguments has undefined
// behaviour.
void PrintMenuFormat(unsigned int uFormat, int iFirst, int iSecond)
{
    wchar_t const* const wszFormat = MenuText(uFormat);
    if (wszFormat && Shared_GUIMenu_Utils::FormatHasConversions(wszFormat, "ii"))
        Tolva_CommandConsole::Printf(wszFormat, iFirst, iSecond);
}

void PrintFlag(bool bFlag) { Tolva_CommandConsole::Printf("%s", bFlag ? "1" : "0"); }
} // namespace
} // namespace ZT_FrontEnd_InGame_MissionComplete_Local

// Forwards from the general front-end class, so the core can call this without knowing the
// mission-complete class.
void ZT_FrontEnd_InGame::CacheCurrentMissionSettings() { ZT_FrontEnd_InGame_MissionComplete::CacheCurrentMissionSettings(); }

// The order is completion, optional objectives, challenges, collectibles, the same as in the
// arrays of ReadWeights. An index past 3 weighs nothing.
float ZT_FrontEnd_InGame_MissionComplete::GetWeight(unsigned int uIndex)
{
    float const afWeights[4] = {s_fMissionCompletionWeight, s_fOptionalObjectiveWeight, s_fChallengeWeight, s_fCollectiblesWeight};
    return uIndex < 4 ? afWeights[uIndex] : 0.0f;
}

void ZT_FrontEnd_InGame_MissionComplete::ReadWeights()
{
    using namespace ZT_FrontEnd_InGame_MissionComplete_Local;
    // Without the blueprint the weights keep whatever they hold, which may be the values of an
    // earlier read.
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(kuMenusType, kuWeightsBlueprint);
    if (!pxBlueprint)
        return;
    // A parameter the blueprint lacks keeps that weight's own initial value
    // (the challenge weight 0.1, the collectibles weight 0.15), as on the
    // mission-select page.
    float* const apfWeights[4] = {&s_fMissionCompletionWeight, &s_fOptionalObjectiveWeight, &s_fChallengeWeight, &s_fCollectiblesWeight};
    // These sum to 1.0, so a mission with everything done reaches exactly the full value. Values
    // from the blueprint are not rescaled; CalculateOverallMissionProgress clamps the result
    // instead.
    constexpr float kafInitial[4] = {0.5f, 0.25f, 0.1f, 0.15f};
    for (unsigned int u = 0; u < 4; ++u)
        *apfWeights[u] = pxBlueprint->GetParameterAsFloat(kauWeightParameters[u], kafInitial[u]);
}

bool ZT_FrontEnd_InGame_MissionComplete::IsCurrentMissionEpilogue()
{
    unsigned int const uMission = ZT_Settings::GetBaseMissionHashID();
    // With no base mission there is nothing to look for, so the filter is not consulted.
    if (uMission == 0)
        return false;
    ZT_Levels_Filter const* const pxEpilogue =
        ZT_Levels::GetLevelsFilterByGrouping(ZT_Settings::GetGameMode(), ZT_FrontEnd_InGame_MissionComplete_Local::kuEpilogueGrouping);
    // Find answers a position, so 0 is a hit as well, and the test has to be against zero and not
    // for a non-zero value.
    return pxEpilogue && pxEpilogue->Find(uMission) >= 0;
}

void ZT_FrontEnd_InGame_MissionComplete::FillOptionalObjectiveData(bool bTitle, bool bPartCompleted, unsigned int uTextTable,
                                                                   unsigned int uTextID, unsigned int uValue, unsigned char& rucCounter)
{
    // A new title first closes the objective before it. The list is flat: a title row (template
    // 0), its part rows (1), then a closing row (2). The last objective has no title after it, so
    // it needs a separate call to CalculateOptionalObjectiveCompleted.
    if (bTitle)
        CalculateOptionalObjectiveCompleted(rucCounter);
    OptionalObjectiveRow xRow;
    xRow.m_ucTemplate = bTitle ? 0 : 1;
    xRow.m_bPartCompleted = bPartCompleted;
    xRow.m_uTextTable = uTextTable;
    xRow.m_uTextID = uTextID;
    xRow.m_uValue = uValue;
    s_xOptionalObjectiveListboxEntries.push_back(xRow);
    // The counter follows the rows, not the objectives. A title with two parts counts 3, and its
    // closing row brings it to 4.
    ++rucCounter;
}

// Closes the objective at the end of the list: decides whether it is done, appends a closing row
// that carries the answer, and adds it to the total. An objective that has not been closed is
// therefore not in the total yet.
void ZT_FrontEnd_InGame_MissionComplete::CalculateOptionalObjectiveCompleted(unsigned char& rucCounter)
{
    std::vector<OptionalObjectiveRow>& rxRows = s_xOptionalObjectiveListboxEntries;
    // Nothing is closed before the first title, and a list that already ends in a closing row is
    // left alone, so calling this twice does not count an objective twice.
    if (rucCounter == 0 || rxRows.empty() || rxRows.back().m_ucTemplate == 2)
        return;
    size_t uStop = rxRows.size() - 1;
    // The last row is a title with no parts, so the title's own flag decides.
    if (rxRows[uStop].m_ucTemplate == 0)
        rxRows[uStop].m_bDone = rxRows[uStop].m_bPartCompleted;
    else
    {
        // Back over the objective's parts: one part not completed leaves it
        // not done; all completed make the parts and the title done.
        bool bAllDone = true;
        // One past the last row, moved down for each completed part. For a title and two completed
        // parts it goes 3, 2, 1 and stops because row 0 is a title; then rows 0 to 2 are marked
        // done. If the last part is not completed it stops at 2 and no row is marked.
        size_t uAt = rxRows.size();
        while (uAt > 0 && rxRows[uAt - 1].m_ucTemplate == 1)
        {
            --uAt;
            if (!rxRows[uAt].m_bPartCompleted)
            {
                bAllDone = false;
                uStop = uAt;
                break;
            }
        }
        if (bAllDone)
        {
            // The loop stopped just after the title, so the title is one row up. If the parts
            // begin the list with no title, row 0 is used to avoid going below zero.
            size_t const uTitle = uAt > 0 ? uAt - 1 : 0;
            for (size_t u = uTitle; u < rxRows.size(); ++u)
                rxRows[u].m_bDone = true;
            uStop = uTitle;
            ++s_ucNumOptionalObjectivesCompleted;
        }
    }
    OptionalObjectiveRow xClosing;
    xClosing.m_ucTemplate = 2;
    // The closing row copies the flag of the row where the walk ended: the title when all is done,
    // or the part that failed.
    xClosing.m_bDone = rxRows[uStop].m_bDone;
    rxRows.push_back(xClosing);
    ++s_ucTotalOptionalObjectives;
    ++rucCounter;
}

// Takes the row by value, so the caller fills in its descriptive fields and this function adds the
// result. The state becomes 2 without an objective, 3 when completed now with the best beaten or
// equalled, 1 when completed now without that, 4 when only an earlier completion is on record, and
// 0 otherwise.
void ZT_FrontEnd_InGame_MissionComplete::FillChallengeData(ChallengeFacts const& rxFacts, ChallengeRow xRow)
{
    if (!rxFacts.bHasObjective)
    {
        xRow.m_ucState = 2;
        xRow.m_bPreviousBestBeaten = xRow.m_bHasBestValue = false;
        xRow.m_fCurrent = xRow.m_fBest = 0.0f;
    }
    else
    {
        xRow.m_fCurrent = rxFacts.fCurrent;
        xRow.m_bHasBestValue = rxFacts.bHasRecord && rxFacts.bRecordComplete;
        // Without a record the current value stands in as the best, so the comparison below holds
        // and a first completion with a blueprint gets state 3.
        xRow.m_fBest = rxFacts.bHasRecord ? rxFacts.fRecordBest : rxFacts.fCurrent;
        // An equal value beats the best.
        bool const bBeaten = rxFacts.bHasBlueprint && (rxFacts.bHigherIsBetter ? xRow.m_fCurrent >= xRow.m_fBest : xRow.m_fCurrent <= xRow.m_fBest);
        // Where lower is better, 90 against a best of 100 beats it. The flag does not depend on
        // completion, so it can be set on a row whose state is 0 or 4.
        xRow.m_bPreviousBestBeaten = bBeaten;
        if (rxFacts.bCompletedNow)
        {
            xRow.m_ucState = bBeaten ? 3 : 1;
            ++s_ucNumChallengesCompleted;
        }
        else
            xRow.m_ucState = xRow.m_bHasBestValue ? 4 : 0;
    }
    s_xChallengeListboxEntries.push_back(xRow);
    // A challenge without an objective is counted too, so the total matches the number of rows.
    ++s_ucTotalChallenges;
}

// Clears the results of one mission but leaves the mission id, the weights, the cached mode and
// the player rows. Each list and its counters must be cleared together, because the fill functions
// add to whatever the counters hold.
void ZT_FrontEnd_InGame_MissionComplete::Reset()
{
    s_xOptionalObjectiveListboxEntries.clear();
    s_xChallengeListboxEntries.clear();
    s_ucTotalOptionalObjectives = s_ucNumOptionalObjectivesCompleted = 0;
    s_ucTotalChallenges = s_ucNumChallengesCompleted = 0;
    s_ucTotalCollectible = s_ucNumCollectibleCollected = 0;
    s_ucSeconds = s_ucMinutes = s_ucHours = 0;
    s_fOverallMissionCompletion = 0.0f;
    s_bWasMissionIncomplete = false;
    s_iFirstOptionalObjectiveIndex = -1;
}

void ZT_FrontEnd_InGame_MissionComplete::Initialise()
{
    // The epilogue returns before Reset, so results gathered earlier stay in place.
    if (IsCurrentMissionEpilogue())
        return;
    // The order matters from here on. The mission id is read by the collectible and proportion
    // calculations, Reset has to precede the filling, and the overall value needs the collectible
    // counts and the weights.
    s_uMissionBPID = ZT_Settings::GetBaseMissionHashID();
    Reset();
    FillFromObjectiveTracker();
    CalculateCollectibleProgress();
    ReadWeights();
    CalculateOverallMissionProgress();
    s_uHighestTotalScore = s_uHighestTotalXP = 0;
    s_bReceivedOtherPlayerCampaignDataForLastMission = false;
    // The cap of 65535 seconds comes out as 18:12:15 and keeps the hours well within a byte. As an
    // example, 3725 seconds give 1 hour, 2 minutes and 5 seconds.
    unsigned int const uSeconds = std::min(ZT_FrontEnd_InGame_MissionComplete_Local::CompleteWorld().GetLevelSeconds(), 0xFFFFu);
    s_ucSeconds = static_cast<unsigned char>(uSeconds % 60);
    s_ucMinutes = static_cast<unsigned char>((uSeconds / 60) % 60);
    s_ucHours = static_cast<unsigned char>(uSeconds / 3600);
}

// Clearing a vector keeps its memory, so the lists are also swapped with empty temporaries, which
// free the storage as they go out of scope.
void ZT_FrontEnd_InGame_MissionComplete::Shutdown()
{
    Reset();
    EmptyPlayerRows();
    std::vector<OptionalObjectiveRow>().swap(s_xOptionalObjectiveListboxEntries);
    std::vector<ChallengeRow>().swap(s_xChallengeListboxEntries);
}

void ZT_FrontEnd_InGame_MissionComplete::CacheCurrentMissionSettings()
{
    s_bWasDLCMission = ZT_FrontEnd_SinglePlayer_Campaign::HasSelectedDLCMission();
    // Stored before the solo test, which reads the cached mode. Being a copy, it still describes
    // the mission played after the settings change.
    s_eLastPlayedGameMode = ZT_Settings::GetGameMode();
    // Solo means that none of the three holds: campaign co-op, an adversarial mode or co-op.
    s_bLastPlayedIsSoloPlay =
        !ZT_Settings::IsCampaignCoop() && !ZT_GameMode::IsAdversarialMP(s_eLastPlayedGameMode) && !ZT_Settings::IsCoop();
}

bool ZT_FrontEnd_InGame_MissionComplete::GetMissionIncomplete(unsigned int uEndReason)
{
    // The lobby's and the network link's errors are not reported yet; the
    // end reasons of a left or lost game are.
    if (uEndReason == 3 || uEndReason == 4 || uEndReason == 7 || uEndReason == 8)
        return true;
    // For the other end reasons the manual-exit flag decides. OnDeInit lowers that flag, so this
    // has to be asked while the page is still open.
    return s_bWasManualExit;
}

void ZT_FrontEnd_InGame_MissionComplete::CalculateCollectibleProgress()
{
    using namespace ZT_FrontEnd_InGame_MissionComplete_Local;
    // A level the catalogue does not know counts no collectibles; the sums
    // are kept wide and held at the counters' largest value.
    std::uint64_t uTotal = 0;
    std::uint64_t uFound = 0;
    for (unsigned int uType = 0; uType < kuNumCollectibleTypes; ++uType)
    {
        unsigned int const uTypeTotal = CatalogueCount(ZT_FrontEnd_Collectibles::GetTotalCollectiblesInLevelByType(s_uMissionBPID, uType));
        unsigned int const uTypeFound = CatalogueCount(ZT_FrontEnd_Collectibles::GetFoundCollectiblesInLevelByType(s_uMissionBPID, uType));
        uTotal += uTypeTotal;
        // Found items are capped per type, so a surplus in one type cannot cover a gap in another.
        // With 5 found of 3 and 0 found of 2, the result is 3 of 5 and not 5 of 5.
        uFound += std::min(uTypeFound, uTypeTotal);
    }
    // Without the cap a total of 256 would wrap to 0 in a byte, and the overall progress would
    // then leave the collectibles out.
    s_ucTotalCollectible = static_cast<unsigned char>(std::min<std::uint64_t>(uTotal, kuMaxCount));
    s_ucNumCollectibleCollected = static_cast<unsigned char>(std::min<std::uint64_t>(uFound, kuMaxCount));
}

// Gives the share of objective groups whose records are all complete (state 2). Records with no
// blueprint or no group are passed over. With group A holding states 2 and 1 and group B holding
// state 2, one of two groups counts and the answer is 0.5.
float ZT_FrontEnd_InGame_MissionComplete::CalculateOptionalObjectivesCompletionProportion()
{
    using namespace ZT_FrontEnd_InGame_MissionComplete_Local;
    std::vector<ZT_GeneralGameSettings::ObjectiveRecord> const* const pxRecords = CompleteProfile().GetProfileObjectiveData(s_uMissionBPID, 1);
    if (!pxRecords)
        return 0.0f;
    // The two vectors run in parallel: the flag at an index belongs to the group at the same
    // index, so they must grow together.
    std::vector<unsigned int> xGroups;
    std::vector<bool> xComplete;
    for (ZT_GeneralGameSettings::ObjectiveRecord const& rxRecord : *pxRecords)
    {
        Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(kuObjectivesType, rxRecord.m_uObjectiveID);
        unsigned int const uGroup = pxBlueprint ? pxBlueprint->GetParameterAsHash(kuGroupParameter, 0) : 0;
        if (uGroup == 0)
            continue;
        auto const it = std::find(xGroups.begin(), xGroups.end(), uGroup);
        if (it == xGroups.end())
        {
            xGroups.push_back(uGroup);
            // The first record of a group sets its flag, and later records can only lower it, so
            // the order of the records does not change the outcome.
            xComplete.push_back(rxRecord.m_uState == 2);
        }
        else if (rxRecord.m_uState != 2)
            xComplete[static_cast<size_t>(it - xGroups.begin())] = false;
    }
    // No record had a group, and the division below would have a zero divisor.
    if (xGroups.empty())
        return 0.0f;
    return static_cast<float>(std::count(xComplete.begin(), xComplete.end(), true)) / static_cast<float>(xGroups.size());
}

// Counts single records without grouping, unlike the optional objectives: three of four records in
// state 2 give 0.75. Missing or empty data gives 0, which also avoids dividing by zero.
float ZT_FrontEnd_InGame_MissionComplete::CalculateChallengesCompletionProportion()
{
    std::vector<ZT_GeneralGameSettings::ObjectiveRecord> const* const pxRecords =
        ZT_FrontEnd_InGame_MissionComplete_Local::CompleteProfile().GetProfileObjectiveData(s_uMissionBPID, 2);
    if (!pxRecords || pxRecords->empty())
        return 0.0f;
    auto const iDone = std::count_if(pxRecords->begin(), pxRecords->end(),
                                     [](ZT_GeneralGameSettings::ObjectiveRecord const& rxRecord) { return rxRecord.m_uState == 2; });
    return static_cast<float>(iDone) / static_cast<float>(pxRecords->size());
}

// Adds four weighted shares. With the initial weights, a completed level (0.5), half the optional
// groups (0.125), three of four challenges (0.075) and three of five collectibles (0.09) come to
// about 0.79.
void ZT_FrontEnd_InGame_MissionComplete::CalculateOverallMissionProgress()
{
    using namespace ZT_FrontEnd_InGame_MissionComplete_Local;
    bool const bCompleted = CompleteProfile().IsLevelCompleted(ZT_Settings::GetGameMode(), s_uMissionBPID, kuLowestDifficulty);
    float fCompletion = s_fMissionCompletionWeight * (bCompleted ? 1.0f : 0.0f);
    fCompletion += s_fOptionalObjectiveWeight * CalculateOptionalObjectivesCompletionProportion();
    fCompletion += s_fChallengeWeight * CalculateChallengesCompletionProportion();
    // A level with no collectibles would divide by zero. It gets no share for them, so with the
    // initial weights it stays at 0.85 or below.
    if (s_ucTotalCollectible != 0 && s_ucNumCollectibleCollected != 0)
        fCompletion += s_fCollectiblesWeight * static_cast<float>(s_ucNumCollectibleCollected) / static_cast<float>(s_ucTotalCollectible);
    // The weights may come from data and add up to more than 1, so the sum is held to the range
    // that the percentage and the console variable expect.
    s_fOverallMissionCompletion = std::clamp(fCompletion, 0.0f, 1.0f);
}

// Restores what Reset leaves alone as well. The weights repeat the initial values in ReadWeights
// and have to be changed along with them.
void ZT_FrontEnd_InGame_MissionComplete::Test_Reset()
{
    Reset();
    s_uMissionBPID = 0;
    s_fMissionCompletionWeight = 0.5f;
    s_fOptionalObjectiveWeight = 0.25f;
    s_fChallengeWeight = 0.1f;
    s_fCollectiblesWeight = 0.15f;
    s_eLastPlayedGameMode = kuNoGameMode;
    s_bLastPlayedIsSoloPlay = false;
    s_bWasManualExit = false;
    s_bWasDLCMission = false;
    s_bCanContinueToLoading = false;
    s_bReceivedOtherPlayerCampaignDataForLastMission = false;
    s_uMissionCompleteSubtitleTextHashID = 0;
    s_uLocalPlayerFinishPosition = s_uLocalPlayerNumPlayersInTeam = 8;
    EmptyPlayerRows();
    s_uLocalPlayerScore = s_uHighestPlayerScore = s_uHighestTotalScore = s_uHighestTotalXP = 0;
}

// Holds the command handlers as a nested type, which lets them use the class's static state
// directly. Handlers come in two shapes: a plain one that takes the help flag, and a row one that
// also takes an index and a flag for a missing argument.
struct ZT_FrontEnd_InGame_MissionComplete::Console
{
    static bool OnInit(bool bHelp)
    {
        if (bHelp)
            return true;
        Initialise();
        // Must follow Initialise, whose Reset lowers this flag. It is set for the epilogue as
        // well, where Initialise returns early.
        s_bWasMissionIncomplete = GetMissionIncomplete(ZT_FrontEnd_InGame_MissionComplete_Local::CompleteWorld().GetLevelEndReason());
        s_iFirstOptionalObjectiveIndex = -1;
        ZT_FrontEnd_InGame_MissionComplete_Local::CompleteWorld().SetAdditionalControlMapActive(true);
        return true;
    }
    static bool Nothing(bool) { return true; }
    static bool NothingRow(unsigned int, bool, bool) { return true; }
    // Undoes OnInit when the page closes: the results are dropped and the extra control map is
    // switched off again.
    static bool OnDeInit(bool bHelp)
    {
        if (bHelp)
            return true;
        s_bCanContinueToLoading = true;
        // The flag has served its purpose in OnInit. Left raised, it would make the next mission
        // count as incomplete whatever its end reason.
        s_bWasManualExit = false;
        Shutdown();
        ZT_FrontEnd_InGame_MissionComplete_Local::CompleteWorld().SetAdditionalControlMapActive(false);
        return true;
    }
    // Picks the headline text from the cached mode, the incomplete flag and the success passed in.
    static unsigned int OutcomeText(bool bSuccess)
    {
        using namespace ZT_FrontEnd_InGame_MissionComplete_Local;
        switch (s_eLastPlayedGameMode)
        {
        case kuSurvivalMode:
            // This mode chooses by solo play and success alone and does not look at the incomplete
            // flag.
            if (s_bLastPlayedIsSoloPlay)
                return bSuccess ? 0xCE218D68u : 0x43B5D3E2u;
            return bSuccess ? 0x74F128C8u : 0x0B8B7F42u;
        case kuOverwatchMode:
            // Incomplete is tested first, so it wins over success here and in the campaign case
            // below.
            return s_bWasMissionIncomplete ? 0x67D5089Du : bSuccess ? 0x65A65C87u : 0x0CAA6B03u;
        case kuCampaignMode:
            return s_bWasMissionIncomplete ? 0x634C38D4u : bSuccess ? 0x8719583Au : 0xF87FAB70u;
        default:
            // The remaining modes have no text of their own for an incomplete mission, so it
            // shares the one for failure.
            return bSuccess && !s_bWasMissionIncomplete ? 0x32A38D2Du : 0xFA3F718Bu;
        }
    }
    static bool PopulateOutcomeText(unsigned int, bool, bool bHelp)
    {
        if (!bHelp)
            ZT_FrontEnd_InGame_MissionComplete_Local::PrintMenuText(
                OutcomeText(ZT_FrontEnd_InGame_MissionComplete_Local::CompleteWorld().WasLevelSuccessful()));
        return true;
    }
    static bool PopulateProgressPercentage(bool bHelp)
    {
        if (bHelp)
        {
            Tolva_CommandConsole::Printf("%s", "This function populates the percentage completion of the current level");
            return true;
        }
        // The cast drops the fraction, so 0.999 shows as 99 and the page does not claim 100 too
        // early.
        int const iPercent = static_cast<int>(s_fOverallMissionCompletion * 100.0f);
        wchar_t const* const wszFormat = ZT_FrontEnd_InGame_MissionComplete_Local::MenuText(ZT_FrontEnd_InGame_MissionComplete_Local::kuPercentFormat);
        // The text serves as the format, so it is checked for one integer conversion before it is
        // used.
        if (wszFormat && Shared_GUIMenu_Utils::FormatHasConversions(wszFormat, "i"))
            Tolva_CommandConsole::Printf(wszFormat, iPercent);
        return true;
    }
    static bool PopulateCompletionTime(bool bHelp)
    {
        if (bHelp)
            Tolva_CommandConsole::Printf("%s", "This function populates Time in the current level");
        else if (s_ucHours > 0)
            Tolva_CommandConsole::Printf("%02u:%02u:%02u", unsigned{s_ucHours}, unsigned{s_ucMinutes}, unsigned{s_ucSeconds});
        else
            Tolva_CommandConsole::Printf("%02u:%02u", unsigned{s_ucMinutes}, unsigned{s_ucSeconds});
        return true;
    }
    // Shared ending of the yes-or-no commands: prints 1 or 0, or nothing for a help call. The
    // caller works out the flag beforehand, so that happens on a help call too.
    static bool ModeFlag(bool bHelp, bool bFlag)
    {
        if (!bHelp)
            ZT_FrontEnd_InGame_MissionComplete_Local::PrintFlag(bFlag);
        return true;
    }
    static bool IsCampaign(bool bHelp) { return ModeFlag(bHelp, s_eLastPlayedGameMode == ZT_FrontEnd_InGame_MissionComplete_Local::kuCampaignMode); }
    static bool IsSurvival(bool bHelp) { return ModeFlag(bHelp, s_eLastPlayedGameMode == ZT_FrontEnd_InGame_MissionComplete_Local::kuSurvivalMode); }
    static bool IsOverwatch(bool bHelp) { return ModeFlag(bHelp, s_eLastPlayedGameMode == ZT_FrontEnd_InGame_MissionComplete_Local::kuOverwatchMode); }
    static bool IsAdversarialMP(bool bHelp) { return ModeFlag(bHelp, ZT_GameMode::IsAdversarialMP(s_eLastPlayedGameMode)); }
    static bool MissionCleared(bool bHelp) { return ModeFlag(bHelp, ZT_FrontEnd_InGame_MissionComplete_Local::CompleteWorld().WasLevelSuccessful()); }
    static bool IsObjectiveCompleted(unsigned int, bool, bool bHelp) { return ModeFlag(bHelp, true); }
    static bool IsObjectiveNotCompleted(unsigned int, bool, bool bHelp) { return ModeFlag(bHelp, false); }
    static bool PopulateMissionName(bool bHelp)
    {
        if (bHelp)
            return true;
        // The wrapper is a temporary that is gone before the print runs, so the name has to live
        // in storage that outlasts it.
        if (wchar_t const* const wszName = ZT_Levels_BP_Wrapper(s_uMissionBPID).GetLocalisedStringName())
            Tolva_CommandConsole::Printf(L"%ls", wszName);
        return true;
    }
    // A text of the finished mission's blueprint: its page parameter and a
    // text parameter; nothing when either is missing.
    static bool PrintMissionText(unsigned int uTextParameter)
    {
        Tolva_Blueprint const* const pxMission = Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Levels::kuLevelBlueprintType, s_uMissionBPID);
        if (!pxMission)
            return true;
        // A parameter the blueprint lacks reads as 0, and the validity test below then decides
        // whether there is anything to print.
        unsigned int const uPage = pxMission->GetParameterAsHash(0xC43A493Cu, 0);
        unsigned int const uText = pxMission->GetParameterAsHash(uTextParameter, 0);
        if (Tolva_HashedLocalisedText::IsValidString(uPage, uText))
            Tolva_CommandConsole::Printf(L"%ls", Tolva_HashedLocalisedText::GetString(uPage, uText));
        return true;
    }
    static bool PopulatePrimaryObjectiveName(bool bHelp)
    {
        if (bHelp)
        {
            Tolva_CommandConsole::Printf("%s", "Population function to print Mission end title");
            return true;
        }
        return PrintMissionText(0x9B171FE9u);
    }
    static bool PopulateMissionDescription(bool bHelp)
    {
        if (bHelp)
        {
            Tolva_CommandConsole::Printf("%s", "Population function to print mission end desc");
            return true;
        }
        return PrintMissionText(0x110084F7u);
    }
    static bool PopulateCurrentDifficulty(bool bHelp)
    {
        if (bHelp)
        {
            Tolva_CommandConsole::Printf("%s", "This function populates the current difficulty of the level");
            return true;
        }
        ZT_FrontEnd_InGame_MissionComplete_Local::PrintMenuText(ZT_Settings::GetDifficultyNameLocalisedTextHash(
            ZT_Settings::s_xGame.GetDifficulty().GetActualSelectedDifficulty()));
        return true;
    }
    // Shared by the row visibility commands. A missing argument or a help call answers true
    // without printing. A null flag means the row does not exist and answers false, so callers can
    // pass the result of a failed row lookup straight on.
    static bool PrintRowFlag(bool bNoArgument, bool bHelp, bool const* pbFlag)
    {
        if (bNoArgument || bHelp || !pbFlag)
            return bNoArgument || bHelp;
        ZT_FrontEnd_InGame_MissionComplete_Local::PrintFlag(*pbFlag);
        return true;
    }
    static OptionalObjectiveRow const* Optional(unsigned int uRow)
    {
        // The index comes from the console, so it is checked against the current size. The pointer
        // refers into the vector and holds only until the list changes, which is why the handlers
        // use it at once and do not keep it.
        return uRow < s_xOptionalObjectiveListboxEntries.size() ? &s_xOptionalObjectiveListboxEntries[uRow] : nullptr;
    }
    static ChallengeRow const* Challenge(unsigned int uRow)
    {
        return uRow < s_xChallengeListboxEntries.size() ? &s_xChallengeListboxEntries[uRow] : nullptr;
    }
    static bool OptionalTemplate(unsigned int uRow, bool bNoArgument, bool bHelp)
    {
        OptionalObjectiveRow const* const pxRow = Optional(uRow);
        if (bNoArgument || bHelp || !pxRow)
            return bNoArgument || bHelp;
        // Prints 0 for a title, 1 for a part and 2 for a closing row, as set while the list was
        // filled.
        Tolva_CommandConsole::Printf("%d", int{pxRow->m_ucTemplate});
        return true;
    }
    static bool OptionalDone(unsigned int uRow, bool bNoArgument, bool bHelp)
    {
        OptionalObjectiveRow const* const pxRow = Optional(uRow);
        return PrintRowFlag(bNoArgument, bHelp, pxRow ? &pxRow->m_bDone : nullptr);
    }
    static bool OptionalPartDone(unsigned int uRow, bool bNoArgument, bool bHelp)
    {
        OptionalObjectiveRow const* const pxRow = Optional(uRow);
        return PrintRowFlag(bNoArgument, bHelp, pxRow ? &pxRow->m_bPartCompleted : nullptr);
    }
    static bool ChallengeStatus(unsigned int uRow, bool bNoArgument, bool bHelp)
    {
        ChallengeRow const* const pxRow = Challenge(uRow);
        if (bNoArgument || bHelp || !pxRow)
            return bNoArgument || bHelp;
        // Prints the state number chosen in FillChallengeData. The byte is widened to an int so
        // that it prints as a number.
        Tolva_CommandConsole::Printf("%d", int{pxRow->m_ucState});
        return true;
    }
    static bool ChallengeHasHighScore(unsigned int uRow, bool bNoArgument, bool bHelp)
    {
        ChallengeRow const* const pxRow = Challenge(uRow);
        return PrintRowFlag(bNoArgument, bHelp, pxRow ? &pxRow->m_bHasBestValue : nullptr);
    }
    static bool ChallengeBeaten(unsigned int uRow, bool bNoArgument, bool bHelp)
    {
        ChallengeRow const* const pxRow = Challenge(uRow);
        return PrintRowFlag(bNoArgument, bHelp, pxRow ? &pxRow->m_bPreviousBestBeaten : nullptr);
    }
    static bool PopulateOptionalObjectiveProgress(bool bHelp)
    {
        // The byte counters become ints when passed on, which is what the two conversions checked
        // by PrintMenuFormat need.
        if (!bHelp)
            ZT_FrontEnd_InGame_MissionComplete_Local::PrintMenuFormat(ZT_FrontEnd_InGame_MissionComplete_Local::kuProgressFormat,
                                                                      s_ucNumOptionalObjectivesCompleted, s_ucTotalOptionalObjectives);
        return true;
    }
    static bool PopulateChallengeProgress(bool bHelp)
    {
        if (!bHelp)
            ZT_FrontEnd_InGame_MissionComplete_Local::PrintMenuFormat(ZT_FrontEnd_InGame_MissionComplete_Local::kuProgressFormat,
                                                                      s_ucNumChallengesCompleted, s_ucTotalChallenges);
        return true;
    }
};

void ZT_FrontEnd_InGame_MissionComplete::AddCommands()
{
    using C = Console;
    // Describes one command by the last part of its name and its handler. Just one of the two
    // pointers is set in each entry, because the two handler shapes cannot share a type.
    struct Entry
    {
        wchar_t const* wszName;
        bool (*pfnPlain)(bool);
        bool (*pfnRow)(unsigned int, bool, bool);
    };
    // These strings are the command names themselves and some differ from their handler's name, so
    // changing a letter changes what the console answers to.
    static constexpr Entry kaxEntries[] = {
        {L"OnInit", &C::OnInit, nullptr},
        {L"OnDeInit", &C::OnDeInit, nullptr},
        {L"PopulateOutcomeText", nullptr, &C::PopulateOutcomeText},
        {L"PopulateProgressPercentage", &C::PopulateProgressPercentage, nullptr},
        {L"PopulateCompletionTime", &C::PopulateCompletionTime, nullptr},
        {L"IsCampaign", &C::IsCampaign, nullptr},
        {L"IsSurvival", &C::IsSurvival, nullptr},
        {L"IsOverwatch", &C::IsOverwatch, nullptr},
        {L"IsAdversarialMP", &C::IsAdversarialMP, nullptr},
        {L"MissionCleared", &C::MissionCleared, nullptr},
        {L"IsObjectiveCompleted", nullptr, &C::IsObjectiveCompleted},
        {L"IsObjectiveNotCompleted", nullptr, &C::IsObjectiveNotCompleted},
        {L"PopulateMissionNamePopulation", &C::PopulateMissionName, nullptr},
        {L"PopulatePrimaryObjectiveNam", &C::PopulatePrimaryObjectiveName, nullptr},
        {L"PopulateMissionDescription", &C::PopulateMissionDescription, nullptr},
        {L"PopulateCurrentDiffcilty", &C::PopulateCurrentDifficulty, nullptr},
        {L"PopulateOptionalObjectiveProgress", &C::PopulateOptionalObjectiveProgress, nullptr},
        {L"PopulateChallengeProgress", &C::PopulateChallengeProgress, nullptr},
        {L"PopulateOptionalObjectiveTemplateLookup", nullptr, &C::OptionalTemplate},
        {L"VisibilityOptionalObjectiveCompleted", nullptr, &C::OptionalDone},
        {L"VisibilityOptionalObjectivePartCompleted", nullptr, &C::OptionalPartDone},
        {L"PopulateChallengeStatus", nullptr, &C::ChallengeStatus},
        {L"VisibilityChallengeHasHighScore", nullptr, &C::ChallengeHasHighScore},
        {L"VisibilityPreviousChallengeBeaten", nullptr, &C::ChallengeBeaten},
        {L"ContinueToNextLevel", &C::Nothing, nullptr},
        {L"Continue", &C::Nothing, nullptr},
        {L"Exit", &C::Nothing, nullptr},
        {L"Restart", &C::Nothing, nullptr},
        {L"Retry", &C::Nothing, nullptr},
    };
    for (Entry const& rxEntry : kaxEntries)
    {
        std::wstring const wszName = std::wstring(L"Frontend.InGame.MissionComplete.") + rxEntry.wszName;
        // The plain handler is tried first, and a null there means the row handler is the one that
        // is set. An entry with neither would register a null callback.
        if (rxEntry.pfnPlain)
            Tolva_CommandConsole::AddCmd(wszName.c_str(), rxEntry.pfnPlain);
        else
            Tolva_CommandConsole::AddCmd(wszName.c_str(), rxEntry.pfnRow);
    }
    AddSubtitleAndImageCommands();
    AddPlayerCommands();
    AddRowTextCommands();
    AddUpdateCommands();
}

void ZT_FrontEnd_InGame_MissionComplete::AddVariables()
{
    // The limits match the clamp in CalculateOverallMissionProgress. The variable points at the
    // live value, so it follows each recalculation without being registered again.
    Tolva_CommandConsole::AddVar(L"Frontend.InGame.MissionComplete.OverallMissionCompletion", &s_fOverallMissionCompletion, 0.0f, 1.0f);
}

// The mission-complete page's optional-objective and challenge rows, made
// from the HUD objective tracker's lists when the page opens.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_MissionComplete.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SPMenus_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

#include <vector>

namespace ZT_FrontEnd_InGame_MissionComplete_RowsLocal
{
namespace
{
constexpr unsigned char kucCategoryOptional = 1;
constexpr unsigned char kucCategoryChallenge = 2;
// The tracker's templates: 2 an objective's title, 3 to 5 its text rows.
constexpr unsigned char kucTrackerTitle = 2;
// Compared both with an objective's present state and with the state saved in the profile's
// record.
constexpr unsigned int kuStateCompleted = 2;

bool IsTrackerTextRow(ZT_FrontEnd_SPMenus_Neighbours::TrackerRow const& rxRow) { return rxRow.ucTemplate >= 3 && rxRow.ucTemplate <= 5; }

// The profile's record of a challenge of the mission; false without one.
bool FindChallengeRecord(unsigned int uMission, unsigned int uNumber, ZT_GeneralGameSettings::ObjectiveRecord& rxOut)
{
    // The result is a pointer to the profile's list, and null when it has none for this mission
    // and category.
    std::vector<ZT_GeneralGameSettings::ObjectiveRecord> const* const pxRecords =
        ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().GetProfileObjectiveData(uMission, kucCategoryChallenge);
    if (!pxRecords)
        return false;
    for (ZT_GeneralGameSettings::ObjectiveRecord const& rxRecord : *pxRecords)
        if (rxRecord.m_uObjectiveID == uNumber)
        {
            // Copies the record out, so the caller does not hold on to the profile's list. On
            // false, rxOut is left as the caller made it.
            rxOut = rxRecord;
            return true;
        }
    return false;
}
} // namespace
} // namespace ZT_FrontEnd_InGame_MissionComplete_RowsLocal

// Makes the optional rows first, then the challenge rows, then the completed count. The optional
// rows come from the tracker in the tracker's order. The challenges come from the tracker or from
// the objectives themselves, depending on whether the choice of challenges has been made.
void ZT_FrontEnd_InGame_MissionComplete::FillFromObjectiveTracker()
{
    using namespace ZT_FrontEnd_InGame_MissionComplete_RowsLocal;
    ZT_FrontEnd_SPMenus_Neighbours& rxN = ZT_FrontEnd_SPMenus_Neighbours::Get();
    std::vector<ZT_FrontEnd_SPMenus_Neighbours::TrackerRow> xRows;
    rxN.GetTrackerObjectiveRows(xRows);
    // One counter is handed to each FillOptionalObjectiveData call and afterwards to
    // CalculateOptionalObjectiveCompleted, so it has to live outside the loop.
    unsigned char ucCounter = 0;
    for (ZT_FrontEnd_SPMenus_Neighbours::TrackerRow const& rxRow : xRows)
    {
        if (rxRow.ucCategory != kucCategoryOptional)
            continue;
        // Headers, footers and anything else that is neither a title nor a
        // text row of an objective make no row.
        bool const bTitle = rxRow.ucTemplate == kucTrackerTitle;
        if (!bTitle && !IsTrackerTextRow(rxRow))
            continue;
        ZT_FrontEnd_SPMenus_Neighbours::ObjectiveFacts xFacts;
        // The facts are read only when the look-up succeeds, so a row whose objective can't be
        // found counts as not completed and is still shown.
        bool const bCompleted = rxN.GetObjectiveFacts(rxRow.uObjectiveGuid, xFacts) && xFacts.uState == kuStateCompleted;
        FillOptionalObjectiveData(bTitle, bCompleted, rxRow.uTextTable, rxRow.uTextID, rxRow.uValue, ucCounter);
    }
    if (rxN.IsChallengeDecisionSet())
        FillChallengesFromTracker();
    else
        FillChallengesFromObjectives();
    // Has to come after the loop, which is where the counter is used for the rows.
    CalculateOptionalObjectiveCompleted(ucCounter);
}

void ZT_FrontEnd_InGame_MissionComplete::FillChallengesFromTracker()
{
    using namespace ZT_FrontEnd_InGame_MissionComplete_RowsLocal;
    ZT_FrontEnd_SPMenus_Neighbours& rxN = ZT_FrontEnd_SPMenus_Neighbours::Get();
    std::vector<ZT_FrontEnd_SPMenus_Neighbours::TrackerRow> xRows;
    rxN.GetTrackerChallengeRows(xRows);
    for (ZT_FrontEnd_SPMenus_Neighbours::TrackerRow const& rxRow : xRows)
    {
        // Only text rows count here. A title, template 2, makes a row in the optional list but is
        // skipped for challenges.
        if (rxRow.ucCategory != kucCategoryChallenge || !IsTrackerTextRow(rxRow))
            continue;
        ChallengeRow xRow;
        xRow.m_uTextTable = rxRow.uTextTable;
        xRow.m_uTextID = rxRow.uTextID;
        xRow.m_uValue = rxRow.uValue;
        xRow.m_fThreshold = rxRow.fThreshold;
        xRow.m_ucValueKind = rxRow.ucValueKind;
        ChallengeFacts xFacts;
        ZT_FrontEnd_SPMenus_Neighbours::ObjectiveFacts xObjective;
        // If the objective can't be found, xFacts keeps its starting values and the row still goes
        // to FillChallengeData with the tracker's text and threshold.
        if (rxN.GetObjectiveFacts(rxRow.uObjectiveGuid, xObjective))
        {
            xFacts.bHasObjective = true;
            xFacts.bCompletedNow = xObjective.uState == kuStateCompleted;
            xFacts.bHasBlueprint = xObjective.bHasBlueprint;
            xFacts.bHigherIsBetter = xObjective.bHigherIsBetter;
            xFacts.fCurrent = xObjective.fSavedValue;
            ZT_GeneralGameSettings::ObjectiveRecord xRecord;
            // The record is looked up by the mission and the objective's number, not by its guid,
            // so s_uMissionBPID must already be set for the right mission.
            xFacts.bHasRecord = FindChallengeRecord(s_uMissionBPID, xObjective.uNumber, xRecord);
            // The test for a record comes first, so that the untouched xRecord is not taken for a
            // saved state.
            xFacts.bRecordComplete = xFacts.bHasRecord && xRecord.m_uState == kuStateCompleted;
            // Copied even without a record, when it is just xRecord's starting value. bHasRecord
            // tells the two cases apart.
            xFacts.fRecordBest = xRecord.m_fBestValue;
        }
        FillChallengeData(xFacts, xRow);
    }
}

// Goes through all the objectives and takes the challenges among them. It adds the rows itself and
// does not use FillChallengeData, so the values for the current score, the best score and the
// threshold stay as ChallengeRow starts them. It appends to the list and adds to the count without
// clearing either.
void ZT_FrontEnd_InGame_MissionComplete::FillChallengesFromObjectives()
{
    ZT_FrontEnd_SPMenus_Neighbours& rxN = ZT_FrontEnd_SPMenus_Neighbours::Get();
    std::vector<unsigned int> xGuids;
    rxN.GetObjectiveGuids(xGuids);
    for (unsigned int const uGuid : xGuids)
    {
        ZT_FrontEnd_SPMenus_Neighbours::ObjectiveFacts xObjective;
        if (!rxN.GetObjectiveFacts(uGuid, xObjective) || !xObjective.bChallenge)
            continue;
        // Challenges not taken up this time show as new ones.
        ChallengeRow xRow;
        // This is the row's own state and has nothing to do with kuStateCompleted, which is also 2
        // but is compared with objectives and records.
        xRow.m_ucState = 2;
        xRow.m_uTextTable = xObjective.uTextTable;
        xRow.m_uTextID = xObjective.uTextID;
        xRow.m_uValue = xObjective.uValue;
        s_xChallengeListboxEntries.push_back(xRow);
        // Stops at 255 so that the count can't wrap round to 0. The row has been added by then, so
        // the list can grow longer than the count says.
        if (s_ucTotalChallenges < 255)
            ++s_ucTotalChallenges;
    }
}

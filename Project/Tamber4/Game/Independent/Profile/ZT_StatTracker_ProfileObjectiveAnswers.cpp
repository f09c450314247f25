// The statistics' default reading of the profile's objective records: the
// base mission's records of every objective category (primary, optional,
// challenge) exist when any category has them, and are all complete when
// each record's state is 2.
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_GeneralGameSettings.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_SurvivalNeighbours.h"

bool ZT_StatTracker_SurvivalNeighbours::GetMissionObjectivesComplete(bool& rbAll) const
{
    constexpr unsigned int kuNumCategories = 3;
    constexpr unsigned int kuStateComplete = 2;
    ZT_GeneralGameSettings const& rxSettings = ZT_Player::s_xPlayerProfile.GetGeneralGameSettings();
    unsigned int const uMission = ZT_Settings::GetBaseMissionHashID();
    bool bAny = false;
    rbAll = true;
    for (unsigned int uCategory = 0; uCategory < kuNumCategories; ++uCategory)
        if (std::vector<ZT_GeneralGameSettings::ObjectiveRecord> const* const pxRecords =
                rxSettings.GetProfileObjectiveData(uMission, uCategory))
        {
            bAny = true;
            for (ZT_GeneralGameSettings::ObjectiveRecord const& rxRecord : *pxRecords)
                rbAll = rbAll && rxRecord.m_uState == kuStateComplete;
        }
    if (!bAny)
        rbAll = false;
    return bAny;
}

// The statistics' analytics reports, the defaults of their neighbours: an
// XP award (the total earned, the award's name, the number of notices and
// the XP statistic's total), a rank gained and an upgrade unlocked, each an
// event of the game category.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_RewardNeighbours.h"

#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Recon.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Report.h"

void ZT_StatTracker_Neighbours::ReportEarnXP(int iEarned, unsigned int uDescription, int iMultiplier, int iTotal)
{
    Tolva_Recon::Report(ZT_Recon_Event::xEARN_XP, TOLVA_RECON_CATEGORY_GAME, [&](Tolva_Recon_Report& rxReport) {
        rxReport.AddInt(ZT_Recon_Param::xXP_EARNED, static_cast<unsigned int>(iEarned));
        rxReport.AddStaticString(ZT_Recon_Param::xXP_DESCRIPTION, uDescription);
        rxReport.AddInt(ZT_Recon_Param::xXP_MULTIPLIER, static_cast<unsigned int>(iMultiplier));
        rxReport.AddInt(ZT_Recon_Param::xXP_TOTAL, static_cast<unsigned int>(iTotal));
    });
}

void ZT_StatTracker_Neighbours::ReportRankUp(unsigned int uRank)
{
    Tolva_Recon::Report(ZT_Recon_Event::xPLAYER_RANK_UP, TOLVA_RECON_CATEGORY_GAME,
                        [uRank](Tolva_Recon_Report& rxReport) { rxReport.AddInt(ZT_Recon_Param::xRANK, uRank); });
}

void ZT_StatTracker_RewardNeighbours::ReportUpgradeUnlocked(unsigned int uReward)
{
    Tolva_Recon::Report(ZT_Recon_Event::xUPGRADE_UNLOCKED, TOLVA_RECON_CATEGORY_GAME,
                        [uReward](Tolva_Recon_Report& rxReport) { rxReport.AddStaticString(ZT_Recon_Param::xUPGRADE, uReward); });
}

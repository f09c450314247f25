// The game's analytics events, read back through the independent batch
// decoder: a collected pickup names its kind (unknown past the named ones)
// and, by kind, what it holds, then its place, dropped mark, pouch count
// and quantity; the statistics' default neighbours report XP awards, ranks
// and upgrades; the spawn is an event with no fields of its own; the cover
// blown needs the player actor.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Pickups.h"
#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Recon.h"
#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Recon_GameReports.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_RewardNeighbours.h"
#include "Tests/Support/Tolva_TestPython.h"
#include "Tests/Support/Tolva_TestReconBatch.h"
#include "Tests/Support/Tolva_TestReconDecoder.h"
#include "Tests/Support/Tolva_TestReconReply.h"
#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Base.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_DoubleBuffer.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Identifiers.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Transport.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_UserSettings.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Tolva_TestReconBatch;

namespace zt_recon_gamereports_test
{
// Gives the tests a freshly started recon system with a data file of its own, and undoes the
// static state afterwards, so events left by one test can't be counted in the next.
class ZT_Recon_GameReports_Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id is part of the name, so test processes running side by side don't share a
        // file. Tests within one process reuse the path one after another.
        m_szPath = "/tmp/zt_recon_gamereports_" + std::to_string(::getpid()) + ".dat";
        Tolva_Recon_Transport_HTTP::SetServiceUrl("");
        Tolva_TestReconBatch::StartFresh(m_szPath);
    }
    void TearDown() override
    {
        Tolva_Recon::Test_Reset();
        Tolva_Recon_Base::Test_Reset();
        Tolva_Recon_UserSettings::Test_Reset();
        // The result of remove is ignored, so a test that was skipped or left no file still tears
        // down without a failure.
        std::remove(m_szPath.c_str());
    }

    std::string m_szPath;
};

TEST_F(ZT_Recon_GameReports_Test, ACollectedPickupNamesItsKindAndContents)
{
    if (!Tolva_TestPython::IsPresent())
        GTEST_SKIP() << "python3 is not installed";
    // By kind: its value and the contents fields it alone carries.
    struct Case
    {
        // Also decides the pickup's guid, quantity, pouch count and dropped flag in the loop
        // below, so this one number settles what the event should hold.
        unsigned int uKind;
        Tolva_Recon_Identifier const* pxKind;
        // Matched by address, not by hash, so the entries must point at the same identifier
        // objects as apxAllContents.
        std::vector<Tolva_Recon_Identifier const*> apxContents;
    };
    // Row order is report order, since events are paired with rows by index. The gap at 8 matters:
    // 8 is unknown although 9 is a named kind, so a plain upper bound on the kind would not pass.
    Case const axCases[] = {
        {0, &ZT_Recon_Value::xUNSET, {}},
        {1, &ZT_Recon_Value::xAMMO, {&ZT_Recon_Param::xPICKUP_AMMO_TYPE}},
        {2, &ZT_Recon_Value::xWEAPON, {}},
        {3, &ZT_Recon_Value::xITEM, {&ZT_Recon_Param::xPICKUP_ITEM_TYPE}},
        {4, &ZT_Recon_Value::xCRATE, {}},
        {5, &ZT_Recon_Value::xCOLLECTIBLE, {&ZT_Recon_Param::xPICKUP_COLLECTIBLE_TYPE, &ZT_Recon_Param::xPICKUP_COLLECTIBLE}},
        {6, &ZT_Recon_Value::xFLAG, {}},
        {7, &ZT_Recon_Value::xDOGTAG, {}},
        {8, &Tolva_Recon_Value::xUNKNOWN, {}},
        {9, &ZT_Recon_Value::xLEVEL_ITEM, {}},
        {12, &Tolva_Recon_Value::xUNKNOWN, {}},
    };
    // The whole list is tried on every event, so a field that turns up under the wrong kind fails
    // just as a missing one does. A new contents field belongs here as well as in its row.
    std::vector<Tolva_Recon_Identifier const*> const apxAllContents = {
        &ZT_Recon_Param::xPICKUP_AMMO_TYPE, &ZT_Recon_Param::xPICKUP_ITEM_TYPE, &ZT_Recon_Param::xPICKUP_COLLECTIBLE_TYPE,
        &ZT_Recon_Param::xPICKUP_COLLECTIBLE};
    for (Case const& rxCase : axCases)
    {
        ZT_PickupCandidate xPickup;
        xPickup.uGuid = 4000 + rxCase.uKind; // no such pickup: its blueprint is unknown
        xPickup.uKind = rxCase.uKind;
        // Differs from row to row (kind 0 gives 3, kind 12 gives 15), so an event paired with the
        // wrong row shows up in the quantity check.
        xPickup.uQuantity = 3 + rxCase.uKind;
        xPickup.uPouchItemCount = rxCase.uKind == 8 ? 2 : 0;
        xPickup.usFlags = rxCase.uKind == 2 ? ZT_PickupCandidate::kusFlagDropped : 0;
        // Set on all the pickups, though kind 5 alone may report it. This shows that the kind
        // decides which fields are written, not whether the member holds a value.
        xPickup.uCollectibleType = 6;
        ZT_Recon_GameReports::ReportPickupCollected(xPickup);
    }
    // Flushed once, after the last report, so all eleven events are looked for in a single batch.
    std::string const szBatch = FlushedBatch();
    std::vector<std::string> const axEvents = Events(szBatch, ZT_Recon_Event::xPICKUP_COLLECTED);
    // Has to be an ASSERT: the loop indexes axCases by event number, and a surplus event would
    // read past the table.
    ASSERT_EQ(axEvents.size(), std::size(axCases)) << szBatch;
    for (size_t u = 0; u < axEvents.size(); ++u)
    {
        Case const& rxCase = axCases[u];
        std::string const& rszEvent = axEvents[u];
        SCOPED_TRACE(rszEvent);
        EXPECT_TRUE(Has(rszEvent, ZT_Recon_Param::xPICKUP_TYPE, Value(*rxCase.pxKind)));
        for (Tolva_Recon_Identifier const* pxField : apxAllContents)
        {
            // Has without a value asks just whether the field is there, so the comparison covers
            // both presence and absence.
            bool const bExpected = std::find(rxCase.apxContents.begin(), rxCase.apxContents.end(), pxField) != rxCase.apxContents.end();
            EXPECT_EQ(Has(rszEvent, *pxField), bExpected) << pxField->szName;
        }
        if (rxCase.uKind == 5)
        {
            // Type 6 from the candidate comes out as artifacts, while the collectible itself is
            // unknown because guid 4005 leads to no blueprint.
            EXPECT_TRUE(Has(rszEvent, ZT_Recon_Param::xPICKUP_COLLECTIBLE_TYPE, Value(ZT_Recon_Value::xPICKUP_TYPE_ARTIFACTS)));
            EXPECT_TRUE(Has(rszEvent, ZT_Recon_Param::xPICKUP_COLLECTIBLE, Value(Tolva_Recon_Value::xUNKNOWN)));
        }
        // Presence is enough here, as the test gives the candidate no position to compare with.
        EXPECT_TRUE(Has(rszEvent, ZT_Recon_Param::xPICKUP_POS));
        EXPECT_TRUE(Has(rszEvent, ZT_Recon_Param::xPICKUP_DROPPED, rxCase.uKind == 2 ? "true" : "false"));
        EXPECT_TRUE(Has(rszEvent, ZT_Recon_Param::xPICKUP_NUM_ITEMS_IN_POUCH, rxCase.uKind == 8 ? "2" : "0"));
        EXPECT_TRUE(Has(rszEvent, ZT_Recon_Param::xPICKUP_QUANTITY, std::to_string(3 + rxCase.uKind)));
    }
}

TEST_F(ZT_Recon_GameReports_Test, TheStatisticsAndThePlayersOwnEventsReachTheBatch)
{
    if (!Tolva_TestPython::IsPresent())
        GTEST_SKIP() << "python3 is not installed";
    // The neighbours' defaults: what a game without test fakes reports.
    ZT_StatTracker_Neighbours xStatistics;
    ZT_StatTracker_RewardNeighbours xRewards;
    // The arguments are, in order, the XP earned, the description hash, the multiplier and the
    // total, as the checks below pair them. All four differ, so swapped arguments would be
    // noticed.
    xStatistics.ReportEarnXP(150, 0x1234u, 3, 2900);
    xStatistics.ReportRankUp(51);
    xRewards.ReportUpgradeUnlocked(0xABCDu);
    ZT_Recon_GameReports::ReportSpawnPlayer();
    // No player actor: no cover-blown report.
    ZT_Recon_GameReports::ReportCoverBlown();
    // The cover-blown call comes before this flush on purpose; made later, its absence from the
    // batch would prove nothing.
    std::string const szBatch = FlushedBatch();
    SCOPED_TRACE(szBatch);

    std::vector<std::string> const axXP = Events(szBatch, ZT_Recon_Event::xEARN_XP);
    // Stops the test before axXP[0] is read from an empty list, and catches an award reported
    // twice.
    ASSERT_EQ(axXP.size(), 1u);
    EXPECT_TRUE(Has(axXP[0], ZT_Recon_Param::xXP_EARNED, "150"));
    // Hashes are compared as decimal text: 0x1234 is expected as 4660, and the upgrade's 0xABCD as
    // 43981.
    EXPECT_TRUE(Has(axXP[0], ZT_Recon_Param::xXP_DESCRIPTION, std::to_string(0x1234u)));
    EXPECT_TRUE(Has(axXP[0], ZT_Recon_Param::xXP_MULTIPLIER, "3"));
    EXPECT_TRUE(Has(axXP[0], ZT_Recon_Param::xXP_TOTAL, "2900"));
    std::vector<std::string> const axRank = Events(szBatch, ZT_Recon_Event::xPLAYER_RANK_UP);
    ASSERT_EQ(axRank.size(), 1u);
    EXPECT_TRUE(Has(axRank[0], ZT_Recon_Param::xRANK, "51"));
    std::vector<std::string> const axUpgrade = Events(szBatch, ZT_Recon_Event::xUPGRADE_UNLOCKED);
    ASSERT_EQ(axUpgrade.size(), 1u);
    EXPECT_TRUE(Has(axUpgrade[0], ZT_Recon_Param::xUPGRADE, std::to_string(0xABCDu)));
    // Every one is a game event.
    for (std::string const& rszEvent : {axXP[0], axRank[0], axUpgrade[0]})
        EXPECT_TRUE(Has(rszEvent, Tolva_Recon_Param::xCATEGORY, Value(Tolva_Recon_Value::xCATEGORY_GAME))) << rszEvent;
    std::vector<std::string> const axSpawn = Events(szBatch, ZT_Recon_Event::xSPAWN_PLAYER);
    ASSERT_EQ(axSpawn.size(), 1u);
    // With no fields of its own to compare, the spawn event is recognised by its name and by the
    // timestamp.
    EXPECT_TRUE(Has(axSpawn[0], Tolva_Recon_Param::xTIMESTAMP));
    // The absence means something because the same batch has just been shown to hold the other
    // four events.
    EXPECT_TRUE(Events(szBatch, ZT_Recon_Event::xCOVER_BLOWN).empty());
}
} // namespace zt_recon_gamereports_test

// The HUD's default answers that reach the statistics: the events the gauges
// and event displays raise, and the statistics' killer display with the
// killer's name from the player infos.
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_EventAttributeData.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_AI_State.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ConsoleNeighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_GaugeNeighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace ZT_HUD_StatisticsAnswers_Test
{
// Kept at namespace scope because Record is a plain function and has no object to store into. The
// pairs are (event, value) in the order raised.
std::vector<std::pair<unsigned int, int>> g_axEvents;

// Records each event with its value and keeps it from the store.
bool Record(unsigned int uEvent, Tolva_Value const& xValue, Shared_StatTracker_EventAttributeData const&)
{
    // A value that is not an int is stored as -1 instead of being read with GetInt, so an event
    // sent with another type of value fails the comparison with 1.
    g_axEvents.push_back({uEvent, xValue.GetValueType() == Tolva_Value::VALUE_TYPE_INT ? xValue.GetInt() : -1});
    return false;
}

class HUDStatisticsAnswers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The vector outlives each test, so it is emptied before the callback can add to it.
        g_axEvents.clear();
        Shared_StatTracker::SetPreEventCallback(&Record);
    }
    // The callback is shared by the whole process, and Record returns false for every event, so
    // leaving it set would keep later tests' events from the store.
    void TearDown() override { Shared_StatTracker::SetPreEventCallback(nullptr); }
};

TEST_F(HUDStatisticsAnswers, TheGaugesAndEventDisplaysRaiseTheirEventsOnce)
{
    ZT_HUD_GaugeNeighbours xGauges;
    ZT_HUD_EventNeighbours xEvents;
    struct Case
    {
        char const* szName;
        // Takes both objects and uses one, so a single table covers the two classes; lambdas
        // without captures convert to this plain pointer.
        void (*pfnRaise)(ZT_HUD_GaugeNeighbours&, ZT_HUD_EventNeighbours&);
        unsigned int uEvent;
    };
    Case const axCases[] = {
        {"AI alert", [](ZT_HUD_GaugeNeighbours& rxG, ZT_HUD_EventNeighbours&) { rxG.RaiseStatisticsEvent(81); }, 81},
        {"rivalry", [](ZT_HUD_GaugeNeighbours&, ZT_HUD_EventNeighbours& rxE) { rxE.RaiseStatisticsEvent(92); }, 92},
        {"flag returned", [](ZT_HUD_GaugeNeighbours&, ZT_HUD_EventNeighbours& rxE) { rxE.AwardFlagExperience(98); }, 98},
    };
    for (Case const& rxCase : axCases)
    {
        // Emptied for each case because the check below compares the whole vector: a second raise
        // would leave two pairs and fail.
        g_axEvents.clear();
        rxCase.pfnRaise(xGauges, xEvents);
        EXPECT_EQ(g_axEvents, (std::vector<std::pair<unsigned int, int>>{{rxCase.uEvent, 1}})) << rxCase.szName;
    }
}

// The AI-state text's heard and cover-blown events reach the store with their count.
TEST_F(HUDStatisticsAnswers, TheAIStateTextsEventsCarryTheirCount)
{
    ZT_HUD_AI_StateNeighbours xAIState;
    xAIState.SendStatisticEvent(116, 1);
    xAIState.SendStatisticEvent(147, 1);
    xAIState.SendStatisticEvent(116, 3);
    // The count travels as the value of one event: a count of 3 gives the single pair {116, 3},
    // not three events.
    EXPECT_EQ(g_axEvents, (std::vector<std::pair<unsigned int, int>>{{116, 1}, {147, 1}, {116, 3}}));
}

TEST_F(HUDStatisticsAnswers, TheStatisticsKillerDisplayIsTheKillerRecordWithThePlayersName)
{
    // The killer ids in the table are these two entity ids; 12762 belongs to neither.
    ZT_ClientEntity_PlayerInfo xShort(12760), xLong(12761);
    xShort.InitialisePlayerData(L"Sniper");
    xLong.InitialisePlayerData(L"abcdefghijklmnopqrstuvwxyz0123456"); // 33 characters
    struct Case
    {
        unsigned int uKiller;
        wchar_t const* wszName;
    };
    // The 33-character name loses its final 6. The nameless killers come after the named ones, so
    // a name left over from the case before would show up as a failure.
    Case const axCases[] = {
        {12760, L"Sniper"},
        {12761, L"abcdefghijklmnopqrstuvwxyz012345"}, // the record keeps 32
        {12762, L""},                                 // no player info
        {999, L""},                                   // no killer
    };
    ZT_StatTracker_Neighbours xStatistics;
    for (Case const& rxCase : axCases)
    {
        xStatistics.ShowKiller(rxCase.uKiller, 0);
        EXPECT_EQ(ZT_Actor_HUDEventDisplays::GetKillerInfo().uKillerGuid, rxCase.uKiller);
        EXPECT_EQ(std::wstring(ZT_Actor_HUDEventDisplays::GetKillerInfo().awcName), rxCase.wszName) << rxCase.uKiller;
        // The respawn screen's commands read the same record.
        ZT_HUD_ConsoleNeighbours::KillerInfo const xShown = ZT_HUD_ConsoleNeighbours().GetKillerInfo();
        EXPECT_EQ(xShown.uGuid, rxCase.uKiller);
        EXPECT_EQ(std::wstring(xShown.wszName), rxCase.wszName) << rxCase.uKiller;
    }
}

} // namespace ZT_HUD_StatisticsAnswers_Test

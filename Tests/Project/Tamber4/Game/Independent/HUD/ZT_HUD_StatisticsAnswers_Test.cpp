// The HUD's default answers that reach the statistics: the events the gauges
// and event displays raise, and the statistics' killer display.
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_EventAttributeData.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_GaugeNeighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace ZT_HUD_StatisticsAnswers_Test
{
std::vector<std::pair<unsigned int, int>> g_axEvents;

// Records each event with its value and keeps it from the store.
bool Record(unsigned int uEvent, Tolva_Value const& xValue, Shared_StatTracker_EventAttributeData const&)
{
    g_axEvents.push_back({uEvent, xValue.GetValueType() == Tolva_Value::VALUE_TYPE_INT ? xValue.GetInt() : -1});
    return false;
}

class HUDStatisticsAnswers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_axEvents.clear();
        Shared_StatTracker::SetPreEventCallback(&Record);
    }
    void TearDown() override { Shared_StatTracker::SetPreEventCallback(nullptr); }
};

TEST_F(HUDStatisticsAnswers, TheGaugesAndEventDisplaysRaiseTheirEventsOnce)
{
    ZT_HUD_GaugeNeighbours xGauges;
    ZT_HUD_EventNeighbours xEvents;
    struct Case
    {
        char const* szName;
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
        g_axEvents.clear();
        rxCase.pfnRaise(xGauges, xEvents);
        EXPECT_EQ(g_axEvents, (std::vector<std::pair<unsigned int, int>>{{rxCase.uEvent, 1}})) << rxCase.szName;
    }
}

TEST_F(HUDStatisticsAnswers, TheStatisticsKillerDisplayIsTheKillerRecord)
{
    ZT_StatTracker_Neighbours xStatistics;
    xStatistics.ShowKiller(1234, 0);
    EXPECT_EQ(ZT_Actor_HUDEventDisplays::GetKillerInfo().uKillerGuid, 1234u);
    xStatistics.ShowKiller(999, 0);
    EXPECT_EQ(ZT_Actor_HUDEventDisplays::GetKillerInfo().uKillerGuid, 999u);
}

} // namespace ZT_HUD_StatisticsAnswers_Test

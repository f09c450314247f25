/*
 * Checks the five search filters that a lobby search is built from, and the team-size rule the
 * game gives the engine. Presets and single writes change static filter values, and -1 marks a
 * filter as not in use. PopulateSearchCriterion turns the remaining ones into criteria.
 */
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_SearchFilters.h"

#include "Tests/Project/Tamber4/Game/Independent/Network/ZT_Lobby_FakeNeighbours.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include <gtest/gtest.h>

#include <array>

namespace zt_lobby_search_filters_test
{
namespace
{
std::array<int, 5> Filters()
{
    std::array<int, 5> ai{};
    for (unsigned int u = 0; u < 5; ++u)
        ai[u] = ZT_Lobby_SearchFilters::GetAttrib(u);
    return ai;
}
} // namespace

TEST(ZT_LobbySearchFiltersTest, PresetsFillTheFiveFilters)
{
    ZT_Lobby_FakeNeighbours xWorld;
    ZT_Lobby_SearchFilters::SetAllFromMode(5);
    EXPECT_EQ((std::array<int, 5>{0x1234, 5, -1, 1, -1}), Filters());
    ZT_Lobby_SearchFilters::SetAllFromMode(1);
    EXPECT_EQ((std::array<int, 5>{0x1234, 1, -1, 0, -1}), Filters());
    ZT_Lobby_SearchFilters::SetAllFromType(false);
    EXPECT_EQ((std::array<int, 5>{0x1234, -1, -1, 0, -1}), Filters());
    ZT_Lobby_SearchFilters::SetAllFromDefaults();
    EXPECT_EQ((std::array<int, 5>{0x1234, -1, -1, -1, -1}), Filters());
    // Index 5 is one past the last filter, since the valid ones are 0 to 4. The write of 7 is
    // dropped, and reading that index gives -1 just like an unused filter.
    ZT_Lobby_SearchFilters::SetAttrib(5, 7);
    EXPECT_EQ(-1, ZT_Lobby_SearchFilters::GetAttrib(5));
    EXPECT_FALSE(ZT_Lobby_SearchFilters::IsAttribValid(5));
}

TEST(ZT_LobbySearchFiltersTest, CriteriaListTheValidFiltersInIndexOrder)
{
    ZT_Lobby_FakeNeighbours xWorld;
    ZT_Lobby_SearchFilters::SetAllFromDefaults();
    // The defaults leave just filter 0 set, so a value in filter 3 makes two criteria. Filters 1,
    // 2 and 4 are skipped, which puts filter 3 in slot 1.
    ZT_Lobby_SearchFilters::SetAttrib(3, 1);
    Tolva_Lobby_SearchCriterion axCriteria[Tolva_Lobby_System::kuMaxSearchCriteria];
    ASSERT_EQ(2u, ZT_Lobby_SearchFilters::PopulateSearchCriterion(0, axCriteria, Tolva_Lobby_System::kuMaxSearchCriteria));
    EXPECT_EQ(0u, axCriteria[0].uAttribute);
    EXPECT_EQ(0x1234u, axCriteria[0].uValue);
    EXPECT_EQ(3u, axCriteria[1].uAttribute);
    EXPECT_EQ(0u, axCriteria[1].uComparison);
    EXPECT_EQ(1u, axCriteria[1].uValue);
    // The last argument is the room in the array: of the two valid filters one fits, then none,
    // and the return value counts what was written.
    EXPECT_EQ(1u, ZT_Lobby_SearchFilters::PopulateSearchCriterion(0, axCriteria, 1));
    EXPECT_EQ(0u, ZT_Lobby_SearchFilters::PopulateSearchCriterion(0, axCriteria, 0));
    ZT_Lobby_SearchFilters::SetAttrib(0, -1);
    ZT_Lobby_SearchFilters::SetAttrib(3, -1);
    EXPECT_EQ(0u, ZT_Lobby_SearchFilters::PopulateSearchCriterion(0, axCriteria, 7));
}

TEST(ZT_LobbySearchFiltersTest, ATeamOfFiveStillAcceptsAChangeASixthIsRefused)
{
    ZT_Lobby_FakeNeighbours xWorld;
    xWorld.xTeamCounts[0] = 5;
    xWorld.xTeamCounts[1] = 6;
    EXPECT_TRUE(Tolva_Lobby_System::Project_IsTeamChangeAllowed(0));
    EXPECT_FALSE(Tolva_Lobby_System::Project_IsTeamChangeAllowed(1));
    // Without a lobby the team of six is no longer refused.
    xWorld.bLobby = false;
    EXPECT_TRUE(Tolva_Lobby_System::Project_IsTeamChangeAllowed(1));
    EXPECT_EQ(1, Tolva_Lobby_System::Project_GetSlotRules());
}
} // namespace zt_lobby_search_filters_test

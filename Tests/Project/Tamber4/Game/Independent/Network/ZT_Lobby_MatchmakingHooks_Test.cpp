// The game's answers to matchmaking: the lobby's search filters as the
// search criteria, and a lobby matching every filter in use or none.
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_SearchFilters.h"

#include "Tests/Project/Tamber4/Game/Independent/Network/ZT_Lobby_FakeNeighbours.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_Records.h"
#include "Tolva/Independent/Network/Online/Tolva_Matchmaking_System.h"

#include <gtest/gtest.h>

namespace zt_lobby_matchmaking_hooks_test
{
namespace
{
// Filters 0-4 for one case, restored to unfiltered afterwards.
struct FiltersSet
{
    // Taking a reference to an array of exactly five makes the compiler reject a shorter or longer
    // filter list, so the fixed loop bound cannot run past its end.
    explicit FiltersSet(int const (&aiFilters)[5])
    {
        for (unsigned int u = 0; u < 5; ++u)
            ZT_Lobby_SearchFilters::SetAttrib(u, aiFilters[u]);
    }
    // The filters are static state shared by the tests. Clearing them here also covers an ASSERT
    // that returns from the test early.
    ~FiltersSet()
    {
        for (unsigned int u = 0; u < 5; ++u)
            ZT_Lobby_SearchFilters::SetAttrib(u, ZT_Lobby_SearchFilters::kiUnfiltered);
    }
};
} // namespace

TEST(ZT_LobbyMatchmakingHooksTest, ALobbyScoresOneOnlyWhenEveryFilterInUseMatches)
{
    struct Case
    {
        char const* szWhat;
        int aiFilters[5];
        unsigned int auLobby[5];
        float fScale;
    };
    // A filter of -1 is not in use. In the third row only filters 0 and 3 count, 7 against 7 and 1
    // against 1, so the scale is 1. The fourth row adds filter 4, 3 against 4, and that single
    // miss brings it to 0.
    Case const axCases[] = {
        {"no filter in use", {-1, -1, -1, -1, -1}, {7, 8, 9, 1, 2}, 1.0f},
        {"all in use match", {7, 5, 0xBEEF, 1, 3}, {7, 5, 0xBEEF, 1, 3}, 1.0f},
        {"unused filters are ignored", {7, -1, -1, 1, -1}, {7, 4, 2, 1, 9}, 1.0f},
        {"the last filter differs", {7, -1, -1, 1, 3}, {7, 4, 2, 1, 4}, 0.0f},
        {"the first filter differs", {6, 5, -1, -1, -1}, {7, 5, 0, 0, 0}, 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        FiltersSet const xFilters(rxCase.aiFilters);
        Tolva_Lobby_Attributes xLobby;
        for (unsigned int u = 0; u < 5; ++u)
            xLobby.auValues[u] = rxCase.auLobby[u];
        EXPECT_EQ(rxCase.fScale, Tolva_MetaMatchmaking::Project_GetMatchQualityScale(xLobby)) << rxCase.szWhat;
        // Skill and the join answer do not depend on the filters: they hold for the mismatching
        // rows too.
        EXPECT_EQ(0, Tolva_MetaMatchmaking::Project_GetLobbySkill(xLobby));
        EXPECT_TRUE(Tolva_MetaMatchmaking::Project_OtherHostShouldJoinUs(xLobby));
    }
    EXPECT_TRUE(Tolva_MetaMatchmaking::Project_CanCreateGame());
}

TEST(ZT_LobbyMatchmakingHooksTest, TheSearchUsesTheLobbysFiltersOnceTheLobbyLayerIsUp)
{
    ZT_Lobby_FakeNeighbours xWorld;
    int const aiFilters[5] = {0x1234, -1, -1, 1, -1};
    FiltersSet const xFilters(aiFilters);
    Tolva_Lobby_SearchCriterion axCriteria[7] = {};
    // Before Initialise the call reports no criteria and leaves the zeroed array alone, although
    // filters 0 and 3 are already set.
    EXPECT_EQ(0u, Tolva_MetaMatchmaking::Project_GetSearchFilters(0, axCriteria, 7)) << "no lobby layer yet";
    EXPECT_EQ(0u, axCriteria[0].uValue);
    ASSERT_TRUE(ZT_Lobby_System::Initialise());
    // Criteria are packed without gaps: filter 3 lands in slot 1 and keeps its own index in
    // uAttribute.
    ASSERT_EQ(2u, Tolva_MetaMatchmaking::Project_GetSearchFilters(99, axCriteria, 7));
    EXPECT_EQ(0u, axCriteria[0].uAttribute);
    EXPECT_EQ(0x1234u, axCriteria[0].uValue);
    EXPECT_EQ(3u, axCriteria[1].uAttribute);
    EXPECT_EQ(1u, axCriteria[1].uValue);
}
} // namespace zt_lobby_matchmaking_hooks_test

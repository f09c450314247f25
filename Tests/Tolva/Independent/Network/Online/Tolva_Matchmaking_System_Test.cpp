// The engine's matchmaking: tuning guards, scoring, the players a host waits
// for, relaxation, progress, and the state machine over the lobby system with
// the test lobby back end (search results written into its storage). The
// meta-matchmaking front over a recording instance and without one.
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Support/Tolva_TestLobbyBackend.h"
#include "Tests/Support/Tolva_TestLoopbackUtilities.h"
#include "Tests/Tolva/Independent/Network/Tolva_NetLinkManagerTestAccess.h"
#include "Tests/Tolva/Independent/Network/Tolva_TestSteppedEngineClock.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Matchmaking_System.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Marks results as tried, as joining them does.
struct Tolva_Matchmaking_SystemTestAccess
{
    // Writes the flags by result index, the same index GetSearchResultByIndex takes. Flags past
    // the end of the vector keep their value, and the second bound keeps a longer vector from
    // writing past kuMaxResults.
    static void SetAttempted(std::vector<unsigned char> const& aucAttempted)
    {
        for (unsigned int u = 0; u < aucAttempted.size() && u < Tolva_Matchmaking_System::kuMaxResults; ++u)
            Tolva_Matchmaking_System::s_pbLobbyAttempted[u] = aucAttempted[u];
    }
};

namespace tolva_matchmaking_test
{
// Console lines in the order they were printed. Both fixtures' SetUp clears it, and tests clear it
// again before a command whose exact output they compare.
std::vector<std::wstring> g_axOutput;
void CaptureOutput(wchar_t const* wszText) { g_axOutput.push_back(wszText); }

std::vector<std::pair<int, unsigned int>> g_axEvents;   // event, first payload word (0 for null)
// Reads the payload as an unsigned int, so a non-null payload must hold at least one. The relaxed
// event is the exception: its payload is not read, and 0 is stored for it. A state change packs
// the old state into the high 16 bits and the new one into the low, so (7 << 16) | 11 is creating
// to error.
void RecordEvent(TOLVA_MATCHMAKING_EVENT eEvent, void const* pData)
{
    g_axEvents.emplace_back(eEvent, pData && eEvent != TOLVA_MATCHMAKING_EVENT_THRESHOLDS_RELAXED
                                        ? *static_cast<unsigned int const*>(pData)
                                        : 0u);
}
// One letter per callback call, so the order between the engine's and the project's callback can
// be compared as a whole. SetUp does not clear it; the test that uses it does.
std::vector<char> g_axCallOrder;
// The game's answer whether another host of this lobby's size should come
// to this one (the neutral answer, no, unless a test says otherwise).
bool g_bOtherHostShouldJoinUs = false;
void EngineFirst(TOLVA_MATCHMAKING_EVENT, void const*) { g_axCallOrder.push_back('e'); }
void ProjectSecond(TOLVA_MATCHMAKING_EVENT, void const*) { g_axCallOrder.push_back('p'); }

} // namespace tolva_matchmaking_test

// A member of a class in the global namespace can't be defined inside tolva_matchmaking_test, so
// that namespace is closed around this definition and opened again after it.
bool Tolva_MetaMatchmaking::Project_OtherHostShouldJoinUs(Tolva_Lobby_Attributes const&)
{
    return tolva_matchmaking_test::g_bOtherHostShouldJoinUs;
}

namespace tolva_matchmaking_test
{
// The matchmaking system keeps its state in statics, so it is reset both before and after each
// test; otherwise tuning, thresholds and callbacks set by one test would reach the next.
class Tolva_Matchmaking_Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_CommandConsole::EarlyInitialise();
        Tolva_Matchmaking_System::Test_Reset();
        g_axEvents.clear();
        g_axOutput.clear();
    }
    void TearDown() override
    {
        Tolva_Matchmaking_System::Test_Reset();
        g_bOtherHostShouldJoinUs = false;
        Tolva_CommandConsole::Shutdown();
    }
};

// Each refused setter must return false and also leave its value alone. Pairs of calls mark where
// a limit lies: 14.9 against 15 seconds, and 127 against 126 for the host score.
TEST_F(Tolva_Matchmaking_Test, TuningSettersRefuseValuesOutsideTheirRulesAndKeepTheCurrentOne)
{
    EXPECT_FALSE(Tolva_Matchmaking_System::SetInitialMatchQualityThreshold(0.1f));   // not above the increment 0.15
    EXPECT_FALSE(Tolva_Matchmaking_System::SetMatchQualityThresholdIncrement(0.95f));   // above the threshold 0.9
    EXPECT_FALSE(Tolva_Matchmaking_System::SetTimeBetweenSearches(14.9f));
    EXPECT_TRUE(Tolva_Matchmaking_System::SetTimeBetweenSearches(15.0f));
    // The first cut-off must lie below the second, so equal values are refused, and so is a
    // negative one.
    EXPECT_FALSE(Tolva_Matchmaking_System::SetPingCutoffs(100.0f, 100.0f));
    EXPECT_FALSE(Tolva_Matchmaking_System::SetPingCutoffs(-1.0f, 100.0f));
    EXPECT_FALSE(Tolva_Matchmaking_System::SetHostScoreInitialThreshold(127));
    EXPECT_FALSE(Tolva_Matchmaking_System::SetHostScoreInitialThreshold(-1));
    EXPECT_TRUE(Tolva_Matchmaking_System::SetHostScoreInitialThreshold(126));
    EXPECT_FALSE(Tolva_Matchmaking_System::SetHostScoreThresholdIncrement(0));
    EXPECT_FALSE(Tolva_Matchmaking_System::SetMinAndMaxPlayers(5, 4));
    EXPECT_FALSE(Tolva_Matchmaking_System::SetMinSearchResults(513));
    EXPECT_FALSE(Tolva_Matchmaking_System::SetPingScaleUnknown(1.5f));
    EXPECT_FALSE(Tolva_Matchmaking_System::SetLerpToMinPlayersTime(0.0f));
    EXPECT_FALSE(Tolva_Matchmaking_System::SetSkillThreshold(1, 5));
    EXPECT_EQ(Tolva_Matchmaking_System::GetSkillThreshold(0), 9999u);
    // The refused 5 must not show up here: entry 1 still reads 0.
    EXPECT_EQ(Tolva_Matchmaking_System::GetSkillThreshold(1), 0u);
    // The refused values left the defaults: the ping scale and cut-offs still score as before.
    EXPECT_FLOAT_EQ(Tolva_Matchmaking_System::GetMatchQualityScale(-1), 0.8f);
    // 150 lies halfway between the cut-offs 50 and 250, so (250 - 150) / 200 = 0.5. Had either
    // refused pair been taken, with its upper cut-off of 100, this ping would score 0.
    EXPECT_FLOAT_EQ(Tolva_Matchmaking_System::GetMatchQualityScale(150), 0.5f);
}

TEST_F(Tolva_Matchmaking_Test, PingScoresByCutOffAndCode)
{
    struct Case
    {
        // Negative values are codes and not measured times: -1 and -2 score the scale for an
        // unknown ping, 0.8, while -3 scores 0 like a ping past the upper cut-off.
        short sPing;
        float fScore;
    };
    // Both ends of the falling stretch are covered: 1 up to 50, then a straight line down to 0 at
    // 250. 32767 is the largest short and must stay at 0 and not go negative.
    for (Case const& rxCase : {Case{0, 1.0f}, Case{50, 1.0f}, Case{150, 0.5f}, Case{250, 0.0f}, Case{32767, 0.0f},
                               Case{-1, 0.8f}, Case{-2, 0.8f}, Case{-3, 0.0f}})
        EXPECT_FLOAT_EQ(Tolva_Matchmaking_System::GetMatchQualityScale(rxCase.sPing), rxCase.fScore) << rxCase.sPing;
}

TEST_F(Tolva_Matchmaking_Test, AHostAloneWaitsForAFullLobbyThenLessOverTheLerpAndNeverWraps)
{
    struct Case
    {
        unsigned int uLobbyMax, uPer;
        float fHosting;
        unsigned int uWaits;
    };
    // The count holds at 8 for the first 60 s, then falls in a straight line to 4 at 90 s. At 75 s
    // half of that time has passed, so 8 - 0.5 * 4 = 6. The result is unsigned, so a fall that ran
    // on past 90 s would wrap to a huge number.
    for (Case const& rxCase : {Case{8, 1, 0.0f, 8}, Case{8, 1, 60.0f, 8}, Case{8, 1, 75.0f, 6}, Case{8, 1, 90.0f, 4},
                               Case{8, 1, 100000.0f, 4},   // far past the lerp: the minimum, not a wrapped count
                               Case{2, 1, 0.0f, 2},        // a small lobby caps it
                               Case{8, 6, 90.0f, 6}})      // one per team and party raises the floor
        EXPECT_EQ(Tolva_Matchmaking_System::ComputeSufficientPlayers(rxCase.uLobbyMax, rxCase.uPer, rxCase.fHosting),
                  rxCase.uWaits)
            << rxCase.uLobbyMax << " " << rxCase.uPer << " " << rxCase.fHosting;
    // Without a lobby: the most players.
    EXPECT_EQ(Tolva_Matchmaking_System::GetSufficientPlayers(), 8u);
}

// The blueprint goes through the same limits as the setters. The two player counts are taken or
// refused as a pair, while a refused threshold leaves its current value.
TEST_F(Tolva_Matchmaking_Test, TheTuningBlueprintSetsOnlyWhatPassesTheSetterRules)
{
    struct Case
    {
        // Property hash and value. Floats and integers are kept apart so that each reaches Set
        // with its own type.
        std::vector<std::pair<unsigned int, float>> axFloats;
        std::vector<std::pair<unsigned int, int>> axInts;
        unsigned int uFullWait, uLateWait;   // the players awaited at 0 s and long after
        float fThreshold;
        int iHostThreshold;
    };
    std::vector<Case> const axCases = {
        {{}, {{0x58ACBB20u, 2}}, 8, 4, 0.9f, 8},                           // only the minimum: neither changes
        {{}, {{0x58ACBB20u, 2}, {0xC55503CEu, 6}}, 6, 2, 0.9f, 8},        // both
        {{}, {{0x58ACBB20u, 7}, {0xC55503CEu, 3}}, 8, 4, 0.9f, 8},        // minimum above maximum
        {{{0xD917C266u, 0.1f}}, {{0x2428F791u, 127}}, 8, 4, 0.9f, 8},      // threshold not above the increment; 127
        {{{0xD917C266u, 0.5f}}, {{0x2428F791u, 3}}, 8, 4, 0.5f, 3},
    };
    for (Case const& rxCase : axCases)
    {
        // Brings back the defaults first, or the values accepted from an earlier case would still
        // be there: the 6 and 2 of the second case would show up in the third, which expects 8 and
        // 4.
        Tolva_Matchmaking_System::ResetTuning();
        Tolva_Blueprint& rxBlueprint =
            tolva_testblueprints::Add(Tolva_Matchmaking_System::kuTuningBlueprintType, Tolva_Matchmaking_System::kuTuningBlueprint);
        for (auto const& rxFloat : rxCase.axFloats)
            tolva_testblueprints::Set(rxBlueprint, rxFloat.first, rxFloat.second);
        for (auto const& rxInt : rxCase.axInts)
            tolva_testblueprints::Set(rxBlueprint, rxInt.first, rxInt.second);
        Tolva_Matchmaking_System::ApplyOnlineConfigSettings();
        // The getters below read the current thresholds, which relaxing moves away from the
        // initial ones. Resetting makes the newly applied initial values current.
        Tolva_Matchmaking_System::ResetThresholds();
        EXPECT_EQ(Tolva_Matchmaking_System::ComputeSufficientPlayers(8, 1, 0.0f), rxCase.uFullWait);
        // 1000 s is long past the end of the fall, so this shows the minimum, as 0 s shows the
        // maximum.
        EXPECT_EQ(Tolva_Matchmaking_System::ComputeSufficientPlayers(8, 1, 1000.0f), rxCase.uLateWait);
        EXPECT_FLOAT_EQ(Tolva_Matchmaking_System::GetMatchQualityThreshold(), rxCase.fThreshold);
        EXPECT_EQ(Tolva_Matchmaking_System::GetHostScoreThreshold(), rxCase.iHostThreshold);
        // Drops the blueprint, so the next case starts from an empty system and the call after the
        // loop finds no tuning at all.
        Tolva_Blueprint_System::Shutdown();
    }
    Tolva_Matchmaking_System::ApplyOnlineConfigSettings();   // no blueprint: nothing changes
    // The last case changed the two thresholds but no player count, so 8 is still the default
    // here.
    EXPECT_EQ(Tolva_Matchmaking_System::ComputeSufficientPlayers(8, 1, 0.0f), 8u);
}

TEST_F(Tolva_Matchmaking_Test, RelaxingLowersBothThresholdsToTheirFloorsAndTellsTheCallbacks)
{
    Tolva_Matchmaking_System::SetTolvaCallback(&RecordEvent);
    std::vector<float> afQuality;
    std::vector<int> aiHost;
    for (unsigned int u = 0; u < 8; ++u)
    {
        // Noted before the reduction, so entry 0 is the threshold nobody has relaxed yet and entry
        // u the value after u steps.
        afQuality.push_back(Tolva_Matchmaking_System::GetMatchQualityThreshold());
        aiHost.push_back(Tolva_Matchmaking_System::GetHostScoreThreshold());
        Tolva_Matchmaking_System::ReduceMatchQualityThreshold();
    }
    // Each step takes off 0.15, so six steps lead from 0.9 to 0, and the seventh stays there.
    // Repeated float subtraction does not land on these values exactly, hence the tolerance below.
    float const afExpected[] = {0.9f, 0.75f, 0.6f, 0.45f, 0.3f, 0.15f, 0.0f, 0.0f};
    for (unsigned int u = 0; u < 8; ++u)
        EXPECT_NEAR(afQuality[u], afExpected[u], 1e-5f) << u;
    // Each step takes 3 off the host score: 8, 5, 2, and then 0 in place of -1.
    EXPECT_EQ(aiHost, (std::vector<int>{8, 5, 2, 0, 0, 0, 0, 0}));
    // One event for each of the eight calls, even for the last two, where both thresholds were
    // already at their floor.
    EXPECT_EQ(g_axEvents.size(), 8u);
    EXPECT_EQ(g_axEvents[0].first, TOLVA_MATCHMAKING_EVENT_THRESHOLDS_RELAXED);

    // A floor that is no multiple of the step: from 0.9 the steps give 0.75 and 0.6, the third
    // would give 0.45 and is held at 0.5, and the fourth changes nothing.
    ASSERT_TRUE(Tolva_Matchmaking_System::SetMinAllowedMatchQuality(0.5f));
    Tolva_Matchmaking_System::ResetThresholds();
    for (unsigned int u = 0; u < 4; ++u)
        Tolva_Matchmaking_System::ReduceMatchQualityThreshold();
    EXPECT_FLOAT_EQ(Tolva_Matchmaking_System::GetMatchQualityThreshold(), 0.5f);
}

TEST_F(Tolva_Matchmaking_Test, StartAndCancelNeedInitialisationAndCancelledStaysActive)
{
    // Before Initialise both calls must do nothing, so the state is still none.
    Tolva_Matchmaking_System::Start();
    Tolva_Matchmaking_System::Cancel();
    EXPECT_EQ(Tolva_Matchmaking_System::GetState(), TOLVA_MATCHMAKING_STATE_NONE);

    Tolva_Matchmaking_System::SetTolvaCallback(&EngineFirst);
    Tolva_Matchmaking_System::SetProjectCallback(&ProjectSecond);
    g_axCallOrder.clear();
    Tolva_Matchmaking_System::Initialise(nullptr);
    Tolva_Matchmaking_System::Start();
    EXPECT_EQ(Tolva_Matchmaking_System::GetState(), TOLVA_MATCHMAKING_STATE_SEARCHING);
    // Two events reach two callbacks each. The engine's callback gets an event before the
    // project's does, and the first event has gone to both before the second is sent.
    EXPECT_EQ(g_axCallOrder, (std::vector<char>{'e', 'p', 'e', 'p'}));   // started, then the state change
    Tolva_Matchmaking_System::Start();   // running: nothing
    EXPECT_EQ(g_axCallOrder.size(), 4u);

    // Moves the threshold down to 0.75, so that reading 0.9 after the cancel shows that Cancel
    // resets it.
    Tolva_Matchmaking_System::ReduceMatchQualityThreshold();
    Tolva_Matchmaking_System::Cancel();
    EXPECT_EQ(Tolva_Matchmaking_System::GetState(), TOLVA_MATCHMAKING_STATE_CANCELLED);
    EXPECT_TRUE(Tolva_Matchmaking_System::IsActiveState(Tolva_Matchmaking_System::GetState()));
    EXPECT_FLOAT_EQ(Tolva_Matchmaking_System::GetMatchQualityThreshold(), 0.9f);
    Tolva_Matchmaking_System::Start();   // only shutting down leaves the cancelled state
    EXPECT_EQ(Tolva_Matchmaking_System::GetState(), TOLVA_MATCHMAKING_STATE_CANCELLED);
}

// First the fixed text and target of each state are checked, then how the shown percent moves
// towards a target as time is stepped.
TEST_F(Tolva_Matchmaking_Test, ProgressTextAndPercentFollowTheState)
{
    struct Case
    {
        int iState;
        unsigned int uText;
        float fTarget;
    };
    for (Case const& rxCase : {Case{0, 0xBE117619u, 0.0f}, Case{1, 0xADC4A61Cu, 60.0f}, Case{2, 0xDAB1578Bu, 100.0f},
                               Case{3, 0xCFC69EF8u, 60.0f}, Case{6, 0xBE117619u, 100.0f}, Case{9, 0u, 100.0f},
                               Case{11, 0xBC866248u, 100.0f}, Case{12, 0x81ED969Du, 0.0f}})
    {
        EXPECT_EQ(Tolva_Matchmaking_System::GetProgressTextID(rxCase.iState), rxCase.uText) << rxCase.iState;
        EXPECT_FLOAT_EQ(Tolva_Matchmaking_System::GetProgressTargetPercent(rxCase.iState), rxCase.fTarget) << rxCase.iState;
    }

    Tolva_Matchmaking_System::Initialise(nullptr);
    Tolva_Matchmaking_System::Start();
    float fPrevious = 0.0f;
    // The shown value closes in on the target of 60 without reaching it: every half-second step
    // must raise it, and after 10 s it must still be below.
    for (unsigned int u = 0; u < 20; ++u)
    {
        float const fShown = Tolva_Matchmaking_System::StepProgressPercent(0.5f);
        EXPECT_GT(fShown, fPrevious);
        EXPECT_LT(fShown, 60.0f);
        fPrevious = fShown;
    }
    // The target rises to 100, but the shown value doesn't jump there. It takes the 100 s of steps
    // below to get past 99.
    Tolva_Matchmaking_System::ChangeState(TOLVA_MATCHMAKING_STATE_CONNECTING);
    for (unsigned int u = 0; u < 200; ++u)
        Tolva_Matchmaking_System::StepProgressPercent(0.5f);
    EXPECT_GT(Tolva_Matchmaking_System::StepProgressPercent(0.5f), 99.0f);
    // A target below the shown value is taken over in one step: from above 99 straight to exactly
    // 60, with no slow way down.
    Tolva_Matchmaking_System::ChangeState(TOLVA_MATCHMAKING_STATE_SEARCHING);
    EXPECT_FLOAT_EQ(Tolva_Matchmaking_System::StepProgressPercent(0.5f), 60.0f);   // drops at once
}

// ---- over the lobby system -----------------------------------------------------------------

class Tolva_Matchmaking_Lobby_Test : public Tolva_Matchmaking_Test
{
protected:
    // The base SetUp comes first because it resets the matchmaking system, which would undo the
    // Initialise and the callback set further down. The link is put at level 1 and marked
    // connected before the lobby system starts.
    void SetUp() override
    {
        Tolva_Matchmaking_Test::SetUp();
        Tolva_Lobby_System::Test_Reset();
        Tolva_NetLinkManager::Test_Reset();
        Tolva_NetLinkManager::SetLevel(1);
        Tolva_NetLinkManagerTestAccess::SetStatus(TOLVA_NETLINK_STATUS_CONNECTED);
        Tolva_Lobby_System::Initialise();
        Tolva_Lobby_System::SetListenPort(0);   // a free port
        Tolva_Matchmaking_System::Initialise(nullptr);
        Tolva_Matchmaking_System::SetTolvaCallback(&RecordEvent);
    }
    void TearDown() override
    {
        Tolva_Matchmaking_System::Test_Reset();
        Tolva_Lobby_System::Test_Reset();
        Tolva_NetLinkManager::Test_Reset();
    }
    // A lobby search that found these (ping, players, maximum players, lobby identifier).
    struct Found
    {
        short sPing;
        unsigned int uOccupied, uMax;
        // Stored as the first byte of the back end's data. Use 1 or more, since PickedID answers 0
        // for no pick.
        unsigned char ucID;
    };
    // Takes one search from start to complete by hand. The order matters: start the search, fill
    // the storage, set the count, tick so that the results are filtered and the ping stage begins,
    // write the pings, and tick again to finish.
    static void CompleteSearch(std::vector<Found> const& axFound)
    {
        Tolva_Lobby_System::SearchForLobby(nullptr, 0, 1);
        Tolva_Lobby_ListEntry* const pxResults = Tolva_Lobby_System::GetSearchResultStorage();
        for (unsigned int u = 0; u < axFound.size(); ++u)
        {
            pxResults[u].uOccupied = axFound[u].uOccupied;
            pxResults[u].uMaxPlayers = axFound[u].uMax;
            pxResults[u].uRoom = pxResults[u].uPublic = 1;
            pxResults[u].aucBackendData[0] = axFound[u].ucID;
        }
        Tolva_Lobby_System::SetNumSearchResults(static_cast<unsigned int>(axFound.size()));
        Tolva_Lobby_System::Tick(0.01f);   // filtered, then pings
        // Written only after the first tick, since the ping stage starts there.
        for (unsigned int u = 0; u < axFound.size(); ++u)
            Tolva_Lobby_System::GetSearchResultStorage()[u].sPing = axFound[u].sPing;
        Tolva_Lobby_System::Tick(0.01f);
        // A failed ASSERT leaves just this function, and gtest allows it only where the return
        // type is void. The calling test carries on after such a failure.
        ASSERT_EQ(Tolva_Lobby_System::GetSearchState(), TOLVA_LOBBY_SEARCHSTATE_COMPLETE);
    }
    // Gives the identifier of the pick and not its index, so that a test can name the lobby it
    // expects. 0 stands for no lobby.
    static unsigned char PickedID()
    {
        unsigned int const uBest = Tolva_Matchmaking_System::PickBestLobby();
        return uBest == Tolva_Matchmaking_System::kuNoLobby ? 0
                                                            : Tolva_Lobby_System::GetSearchResultByIndex(uBest)->aucBackendData[0];
    }

    // Forty results of four pings, every seventh full.
    static std::vector<Found> FortyResults()
    {
        // (u * 7) % 4 runs 0, 3, 2, 1, so the pings repeat as 40, -1, 150, 45. Results 3, 10, 17,
        // 24, 31 and 38 are full. Of the twenty with ping 40 or 45, three are full, which leaves
        // 17 sharing the best ping score of 1. Identifiers run from 1 to 40.
        std::vector<Found> axFound;
        short const asPings[] = {40, 45, 150, -1};
        for (unsigned char u = 0; u < 40; ++u)
            axFound.push_back({asPings[(u * 7u) % 4u], u % 7u == 3u ? 4u : 1u, 4, static_cast<unsigned char>(u + 1)});
        return axFound;
    }
    // Over four relaxations of 25 picks each: the pick against a visit of
    // the same shuffled order that keeps the first strictly better result
    // (full lobbies and those marked in pucAttempted, if given, skipped).
    static void ExpectPicksAsTheVisit(unsigned char const* pucAttempted)
    {
        unsigned int const uCount = Tolva_Lobby_System::GetNumSearchResults();
        for (unsigned int uRelax = 0; uRelax < 4; ++uRelax)
        {
            for (unsigned int uRound = 0; uRound < 25; ++uRound)
            {
                // The pick draws its shuffled order from the shared generator. This copy of the
                // generator's state lets the same order be drawn a second time.
                Tolva_RandomGenerator const xBefore = Tolva_Random::s_xSharedGenerator;
                unsigned int const uPicked = Tolva_Matchmaking_System::PickBestLobby();
                Tolva_RandomGenerator const xAfter = Tolva_Random::s_xSharedGenerator;
                // Rewound, so that building xOrder draws the same numbers as the pick did. This
                // holds as long as the pick draws nothing else before its own order.
                Tolva_Random::s_xSharedGenerator = xBefore;
                Tolva_PrimeSearch xOrder(static_cast<int>(uCount));
                // Put back to where the pick left it. Without this the next round would start from
                // the same state and see the same order in all 25 rounds.
                Tolva_Random::s_xSharedGenerator = xAfter;
                unsigned int uExpected = Tolva_Matchmaking_System::kuNoLobby;
                float fBest = -1.0f;
                // GetNext hands out each index once in shuffled order and then a negative value,
                // which ends the loop.
                for (int i = xOrder.GetNext(); i >= 0; i = xOrder.GetNext())
                {
                    unsigned int const u = static_cast<unsigned int>(i);
                    Tolva_Lobby_ListEntry const& rxEntry = *Tolva_Lobby_System::GetSearchResultByIndex(u);
                    // A skipped result gets -2, which is below any threshold used here and below
                    // the starting best of -1, so it can't be chosen.
                    float const fQuality = rxEntry.uOccupied < rxEntry.uMaxPlayers && !(pucAttempted && pucAttempted[u])
                                               ? Tolva_Matchmaking_System::ComputeMatchQuality(u)
                                               : -2.0f;
                    // The comparison with the best so far is strict, so a later result of equal
                    // quality doesn't replace the first. With >= the last one visited would win.
                    if (fQuality >= Tolva_Matchmaking_System::GetMatchQualityThreshold() && fQuality > fBest)
                    {
                        fBest = fQuality;
                        uExpected = u;
                    }
                }
                ASSERT_EQ(uPicked, uExpected) << "relaxed " << uRelax << " round " << uRound;
            }
            // The rounds run at thresholds 0.9, 0.75, 0.6 and 0.45, which lets in first the
            // unknown pings (0.8) and at last those of 150 (0.5) when no skill term is added.
            Tolva_Matchmaking_System::ReduceMatchQualityThreshold();
        }
    }

    // gtest builds the fixture object before SetUp and destroys it after TearDown, so both members
    // outlive the systems that are started and reset there. They also stay the same objects when a
    // test calls TearDown and SetUp itself.
    Tolva_TestLoopbackUtilities m_xUtilities;
    Tolva_TestLobbyBackend m_xBackend;
};

TEST_F(Tolva_Matchmaking_Lobby_Test, AHostAloneIsAwaitingSevenAndCancellingLeavesWithReason27)
{
    Tolva_Matchmaking_System::Start();
    CompleteSearch({});
    // It takes four ticks from the finished search: choosing, prompting, hosting and creating. The
    // bound makes a stuck state fail the ASSERT below and not hang.
    for (unsigned int u = 0; u < 4 && Tolva_Matchmaking_System::GetState() != TOLVA_MATCHMAKING_STATE_CREATING; ++u)
        Tolva_Matchmaking_System::Tick(0.1f);
    ASSERT_EQ(Tolva_Matchmaking_System::GetState(), TOLVA_MATCHMAKING_STATE_CREATING);
    // What the game's create hook does: an automatching lobby of 8.
    Tolva_Lobby_System::CreateLobby(8, 0, 2, false, nullptr);
    // Creation runs over many ticks. The limit is 200 s of stepped time, after which the next
    // ASSERT reports the failure.
    for (unsigned int u = 0; u < 20000 && Tolva_Lobby_System::GetState() != TOLVA_LOBBY_STATE_PREGAME; ++u)
        Tolva_Lobby_System::Tick(0.01f);
    ASSERT_TRUE(Tolva_Lobby_System::IsHost());
    Tolva_Lobby_System::SetAutomatching(true);
    // The first tick notices the lobby and moves from creating to hosting; the next one, now in
    // the hosting state, works out the players awaited: 8 at the start less the host itself, so 7.
    Tolva_Matchmaking_System::Tick(0.1f);
    ASSERT_EQ(Tolva_Matchmaking_System::GetState(), TOLVA_MATCHMAKING_STATE_HOSTING);
    Tolva_Matchmaking_System::Tick(0.1f);
    EXPECT_EQ(Tolva_Matchmaking_System::GetNumPlayersBeingWaitedFor(), 7u);
    EXPECT_TRUE(Tolva_Matchmaking_System::IsWaitingForPlayers());
    Tolva_Matchmaking_System::Cancel();
    EXPECT_EQ(Tolva_Matchmaking_System::GetState(), TOLVA_MATCHMAKING_STATE_CANCELLED);
    EXPECT_EQ(Tolva_Lobby_System::GetErrorCode(), 27);
    EXPECT_EQ(Tolva_Lobby_System::GetState(), TOLVA_LOBBY_STATE_TERMINATING);
    EXPECT_TRUE(Tolva_Matchmaking_System::IsActiveState(Tolva_Matchmaking_System::GetState()));
}

// An invitation stops a running matchmaking (its lobby left) before it is
// taken up; once matchmaking is cancelled the invitation goes ahead.
TEST_F(Tolva_Matchmaking_Lobby_Test, AnInvitationCancelsRunningMatchmakingThenIsTakenUp)
{
    // The same way to a hosted automatching lobby as in the test above, so that the invitation
    // meets a matchmaking that has a lobby of its own to leave.
    Tolva_Matchmaking_System::Start();
    CompleteSearch({});
    for (unsigned int u = 0; u < 4 && Tolva_Matchmaking_System::GetState() != TOLVA_MATCHMAKING_STATE_CREATING; ++u)
        Tolva_Matchmaking_System::Tick(0.1f);
    Tolva_Lobby_System::CreateLobby(8, 0, 2, false, nullptr);
    for (unsigned int u = 0; u < 20000 && Tolva_Lobby_System::GetState() != TOLVA_LOBBY_STATE_PREGAME; ++u)
        Tolva_Lobby_System::Tick(0.01f);
    Tolva_Lobby_System::SetAutomatching(true);
    Tolva_Matchmaking_System::Tick(0.1f);
    ASSERT_EQ(Tolva_Matchmaking_System::GetState(), TOLVA_MATCHMAKING_STATE_HOSTING);

    Tolva_Lobby_System::SetHostInvitation();
    // A single tick has to cancel the matchmaking and start leaving the lobby, yet keep the
    // invitation for a later tick.
    Tolva_Lobby_System::Tick(0.01f);
    EXPECT_EQ(Tolva_Matchmaking_System::GetState(), TOLVA_MATCHMAKING_STATE_CANCELLED);
    EXPECT_EQ(Tolva_Lobby_System::GetErrorCode(), 27) << "matchmaking's own lobby is left";
    EXPECT_TRUE(Tolva_Lobby_System::IsInvitationPending()) << "not taken up in the cancelling frame";
    for (unsigned int u = 0; u < 20000 && Tolva_Lobby_System::IsInvitationPending(); ++u)
    {
        Tolva_Lobby_System::ClearErrorCode();   // what the error box does on OK, once the lobby is gone
        Tolva_Lobby_System::Tick(0.01f);
    }
    EXPECT_FALSE(Tolva_Lobby_System::IsInvitationPending());
    EXPECT_EQ(Tolva_Lobby_System::GetInviteAccepted(), 2);
}

TEST_F(Tolva_Matchmaking_Lobby_Test, TheBestRoomyUnlistedResultAboveTheThresholdIsPicked)
{
    // By ping these score 0, 1, 0.5, 1 and 0.8. The full lobby 11 has the same ping score as 13,
    // so only the check for room keeps it out.
    CompleteSearch({{300, 1, 4, 10}, {50, 4, 4, 11}, {150, 1, 4, 12}, {40, 1, 4, 13}, {-1, 1, 4, 14}});
    EXPECT_EQ(PickedID(), 13);   // 11 is full, the rest score below 0.9
    // With 13 listed, the best one left is the unknown ping at 0.8, which is below 0.9, so nothing
    // is picked until the threshold is relaxed.
    Tolva_Lobby_System::GetServerBlacklist()->AddEntry(13, Tolva_Lobby_ServerBlacklist::BLACKLIST_SOFT);
    EXPECT_EQ(PickedID(), 0);
    Tolva_Matchmaking_System::ReduceMatchQualityThreshold();   // 0.75: the unmeasured ping (0.8) passes
    EXPECT_EQ(PickedID(), 14);
}

TEST_F(Tolva_Matchmaking_Lobby_Test, OfEqualBestResultsTheFirstInTheShuffledVisitIsPicked)
{
    // Forty results of four pings (so many share the best score), every
    // seventh full; the pick against a visit of the same order that keeps
    // the first strictly better result.
    CompleteSearch(FortyResults());
    ExpectPicksAsTheVisit(nullptr);
}

// The same with the results sorted locally, ranked play (a skill term on
// every score) and lobbies already tried, alone and together.
TEST_F(Tolva_Matchmaking_Lobby_Test, SortedRankedAndAttemptedResultsArePickedAsTheVisitDoes)
{
    struct Case
    {
        bool bSorted, bRanked, bAttempted;
    };
    for (Case const xCase : {Case{true, false, false}, Case{false, true, false}, Case{false, false, true},
                             Case{true, true, true}})
    {
        SCOPED_TRACE(testing::Message() << "sorted " << xCase.bSorted << " ranked " << xCase.bRanked << " attempted "
                                        << xCase.bAttempted);
        // Each case needs fresh systems within one test. TearDown comes first because gtest has
        // already run SetUp, and gtest's own TearDown then matches the SetUp of the last case.
        TearDown();
        SetUp();
        // A negative result puts rxA first. Identifiers 40 and 1 give 1 - 40 = -39, so 40 comes to
        // index 0, although it was stored last. The comparator is set before the search so that it
        // applies to the results.
        if (xCase.bSorted)   // by falling identifier: not the storage order
            Tolva_Lobby_System::SetLocalSearchResultComparator(
                [](Tolva_Lobby_ListEntry const& rxA, Tolva_Lobby_ListEntry const& rxB)
                { return static_cast<int>(rxB.aucBackendData[0]) - static_cast<int>(rxA.aucBackendData[0]); });
        Tolva_Lobby_System::SetUseRankedLobbies(xCase.bRanked);
        Tolva_Lobby_System::SetPlayerSkillForMatchmaking(xCase.bRanked ? 6 : 0);
        CompleteSearch(FortyResults());
        ASSERT_EQ(Tolva_Lobby_System::IsUsingRankedLobbies(), xCase.bRanked);
        if (xCase.bSorted)
            ASSERT_EQ(Tolva_Lobby_System::GetSearchResultByIndex(0)->aucBackendData[0], 40);
        // Marks results 0, 3, 6 up to 39, fourteen in all, by their index in the sorted list. The
        // same vector goes to the system and to the visit, so both skip the same lobbies.
        std::vector<unsigned char> aucAttempted(40, 0);
        if (xCase.bAttempted)
            for (unsigned int u = 0; u < 40; u += 3)
                aucAttempted[u] = 1;
        Tolva_Matchmaking_SystemTestAccess::SetAttempted(aucAttempted);
        ExpectPicksAsTheVisit(aucAttempted.data());
        // Ranked play and the skill are handed back at the end of each case, so that what runs
        // next starts without them.
        Tolva_Lobby_System::SetUseRankedLobbies(false);
        Tolva_Lobby_System::SetPlayerSkillForMatchmaking(0);
    }
}

TEST_F(Tolva_Matchmaking_Lobby_Test, OfTwoEqualHostsOnlyTheHigherIdentifierJoinsTheOther)
{
    Tolva_Lobby_System::CreateLobby(4, 0, 2, false, nullptr);
    for (unsigned int u = 0; u < 20000 && Tolva_Lobby_System::GetState() != TOLVA_LOBBY_STATE_PREGAME; ++u)
        Tolva_Lobby_System::Tick(0.01f);
    ASSERT_TRUE(Tolva_Lobby_System::IsHost());
    // One player here and one in the found lobby of the same size is the tie this test is about:
    // without a rule, two such hosts could each leave for the other.
    ASSERT_EQ(Tolva_Lobby_System::GetLobby()->GetNumPlayers(), 1u);
    // Our lobby identifier, the game's answer, the other host's connection kind: whether we go to it.
    struct Case
    {
        unsigned long long uOwnID;
        bool bGameSaysJoinUs;
        unsigned int uConnectionKind;
        bool bJoins;
    };
    // We stay only when three things hold together: the other host is connected peer to peer, the
    // game says it should come to us, and its identifier 5 is above ours. Each later case breaks
    // one of the three, and then we go.
    Case const axCases[] = {
        {3, true, 1, false},   // the other (5) is higher: it comes to us
        {9, true, 1, true},    // we are higher: we go
        {3, false, 1, true},   // the game never waits for the other host
        {3, true, 0, true},    // not peer to peer
    };
    for (Case const& rxCase : axCases)
    {
        // One host of our size (1) and one with no players, which a host never joins.
        CompleteSearch({{40, 1, 4, 5}, {30, 0, 4, 6}});
        // Set after the search has completed, on the stored entry of the equal host. The results
        // are searched anew for every case, so no kind carries over.
        Tolva_Lobby_System::GetSearchResultStorage()[0].uConnectionKind = rxCase.uConnectionKind;
        m_xBackend.m_uCurrentLobbyID = rxCase.uOwnID;
        g_bOtherHostShouldJoinUs = rxCase.bGameSaysJoinUs;
        // The empty lobby 6 has the better ping, 30 against 40, and must still not be picked, even
        // in the case where 5 is refused and it is the only one left.
        EXPECT_EQ(PickedID(), rxCase.bJoins ? 5 : 0) << rxCase.uOwnID << " " << rxCase.bGameSaysJoinUs << " " << rxCase.uConnectionKind;
    }
}

TEST_F(Tolva_Matchmaking_Lobby_Test, NoResultsWithoutALobbyPromptsThenCreatesAndALostLobbyIsAnError)
{
    Tolva_Matchmaking_System::Start();
    ASSERT_EQ(Tolva_Matchmaking_System::GetState(), TOLVA_MATCHMAKING_STATE_SEARCHING);
    // Ticking while the lobby system is still searching must not move the state on.
    Tolva_Matchmaking_System::Tick(0.1f);   // the search has not completed
    EXPECT_EQ(Tolva_Matchmaking_System::GetState(), TOLVA_MATCHMAKING_STATE_SEARCHING);
    CompleteSearch({});
    // The state after every tick, so that a state passed through for a single tick is checked as
    // well.
    std::vector<int> aiStates;
    for (unsigned int u = 0; u < 5; ++u)
    {
        Tolva_Matchmaking_System::Tick(0.1f);
        aiStates.push_back(Tolva_Matchmaking_System::GetState());
    }
    // Choosing, the prompt (the game may create, the host score 8 passes), hosting,
    // creating (the neutral game makes no lobby), then the error.
    EXPECT_EQ(aiStates, (std::vector<int>{4, 5, 3, 7, 11}));
    EXPECT_FALSE(Tolva_Matchmaking_System::IsActiveState(Tolva_Matchmaking_System::GetState()));
    // Event 2 told the result count 0; every state change its pair of states.
    auto const itSearch = std::find(g_axEvents.begin(), g_axEvents.end(),
                                    std::pair<int, unsigned int>{TOLVA_MATCHMAKING_EVENT_SEARCH_COMPLETE, 0u});
    EXPECT_NE(itSearch, g_axEvents.end());
    // The last event is the step from creating (7) to error (11), packed as 7 * 65536 + 11.
    EXPECT_EQ(g_axEvents.back(), (std::pair<int, unsigned int>{TOLVA_MATCHMAKING_EVENT_STATE_CHANGED, (7u << 16) | 11u}));
}

TEST_F(Tolva_Matchmaking_Lobby_Test, ALowHostScoreWaitsToSearchAndTheWaitRelaxesBeforeSearchingAgain)
{
    // The setter allows up to 126, so a threshold no host can reach is valid. It makes the prompt
    // turn down creating a lobby.
    ASSERT_TRUE(Tolva_Matchmaking_System::SetHostScoreInitialThreshold(11));   // above any score (0-10)
    Tolva_Matchmaking_System::Start();
    CompleteSearch({});
    Tolva_Matchmaking_System::Tick(0.1f);
    Tolva_Matchmaking_System::Tick(0.1f);
    ASSERT_EQ(Tolva_Matchmaking_System::GetState(), TOLVA_MATCHMAKING_STATE_PROMPTINGTOCREATE);
    // The host score is below 11, so no lobby is created. The refusal is counted and the system
    // waits to search again.
    Tolva_Matchmaking_System::Tick(0.1f);
    EXPECT_EQ(Tolva_Matchmaking_System::GetState(), TOLVA_MATCHMAKING_STATE_WAITINGTOSEARCH);
    EXPECT_EQ(Tolva_Matchmaking_System::GetCreateInhibitedHostScoreTooLow(), 1u);
    // The wait must be longer than 30 s, not equal to it, so this tick alone isn't enough; the
    // next brings it to 30.1 s and starts the search.
    Tolva_Matchmaking_System::Tick(30.0f);   // not more than the 30 s between searches yet
    EXPECT_EQ(Tolva_Matchmaking_System::GetState(), TOLVA_MATCHMAKING_STATE_WAITINGTOSEARCH);
    Tolva_Matchmaking_System::Tick(0.1f);
    EXPECT_EQ(Tolva_Matchmaking_System::GetState(), TOLVA_MATCHMAKING_STATE_SEARCHING);
    // One relaxation was made on the way to the new search: 0.9 - 0.15 for the quality and 11 - 3
    // = 8 for the host score.
    EXPECT_NEAR(Tolva_Matchmaking_System::GetMatchQualityThreshold(), 0.75f, 1e-5f);
    EXPECT_EQ(Tolva_Matchmaking_System::GetHostScoreThreshold(), 8);
}

// ---- the meta-matchmaking front --------------------------------------------------------------

struct RecordingMatchmaking : Tolva_MetaMatchmaking
{
    unsigned int GetClassHash() const override { return 1; }
    void API_Initialise() override {}
    void API_Update() override { ++m_uUpdates; }
    void API_Shutdown() override {}
    void API_BeginMatchmaking() override { m_bActive = true; }
    void API_CancelMatchmaking() override { m_bActive = false; }
    bool API_IsAsynchronous() override { return false; }
    bool API_IsActive() override { return m_bActive; }
    wchar_t const* API_GetUserFacingProgressText() override { return L"Searching"; }
    wchar_t const* API_GetUserFacingProgressSubText() override { return L"Sub"; }
    float API_GetUserFacingProgressPercent() override { return m_fPercent; }
    void API_UpdateDebugOutput(unsigned int, unsigned int&) override {}
    bool m_bActive = false;
    // On a scale of 0 to 100, while the front publishes a fraction: 60 here becomes 0.6. Tests
    // change it to make progress move.
    float m_fPercent = 60.0f;
    unsigned int m_uUpdates = 0;
};

unsigned int g_uMetaEvents = 0;
// Counts calls whatever the event is, so a callback registered twice adds 2 for one event.
void CountMetaEvent(TOLVA_METAMATCHMAKING_EVENT, void const*) { ++g_uMetaEvents; }

class Tolva_MetaMatchmaking_Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_CommandConsole::EarlyInitialise();
        Tolva_MetaMatchmaking::Test_Reset();
        Tolva_MetaMatchmaking::AddConsoleCmdsAndVars();
        Tolva_MetaMatchmaking::AddConsoleCmdsAndVars();   // registers once
        // Engine time now moves only when a test advances it, so the time after which progress
        // counts as stalled doesn't depend on how fast the test runs.
        Tolva_TestNetwork::StartSteppedEngineClock();
        g_uMetaEvents = 0;
        g_axOutput.clear();
    }
    void TearDown() override
    {
        Tolva_TestNetwork::StopSteppedEngineClock();
        Tolva_MetaMatchmaking::Test_Reset();
        Tolva_CommandConsole::Shutdown();
    }
    // Checks that the console executed the line and returns the command's own answer, which stays
    // false if the command doesn't set it. What the command prints goes to g_axOutput.
    static bool Run(wchar_t const* wszLine)
    {
        bool bResult = false;
        EXPECT_TRUE(Tolva_CommandConsole::Execute(wszLine, &bResult, &CaptureOutput)) << std::wstring(wszLine).size();
        return bResult;
    }
};

TEST_F(Tolva_MetaMatchmaking_Test, WithoutAnInstanceEveryCommandAnswersTrueAndNothingIsActive)
{
    ASSERT_FALSE(Tolva_MetaMatchmaking::HasInstance());
    for (wchar_t const* wszLine : {L"Network.Matchmaking.BeginAutomatch", L"Network.Matchmaking.CancelAutomatch",
                                   L"Network.Matchmaking.PrintAutomatchStatus 0", L"Network.Matchmaking.PrintAutomatchSubStatus 0",
                                   L"Network.Matchmaking.ShouldPromptToCreate"})
        EXPECT_TRUE(Run(wszLine));
    // Drops whatever the commands above printed, so that the comparison sees the answer of
    // AutomatchActive alone.
    g_axOutput.clear();
    EXPECT_TRUE(Run(L"Network.Matchmaking.AutomatchActive"));
    EXPECT_EQ(g_axOutput, (std::vector<std::wstring>{L"0"}));
    Tolva_MetaMatchmaking::Update();
    EXPECT_FLOAT_EQ(Tolva_MetaMatchmaking::GetProgress(), 0.0f);
}

TEST_F(Tolva_MetaMatchmaking_Test, ActivationSendsTheEventAloneAndAStalledProgressPublishesMinusOne)
{
    RecordingMatchmaking xMatchmaking;
    ASSERT_EQ(Tolva_MetaMatchmaking::GetInstance(), &xMatchmaking);
    Tolva_MetaMatchmaking::AddEventCallback(&CountMetaEvent);
    Tolva_MetaMatchmaking::AddEventCallback(&CountMetaEvent);
    // The command sets the instance active at once, but the front sends its event only when the
    // next Update sees the change.
    EXPECT_TRUE(Run(L"Network.Matchmaking.BeginAutomatch"));
    Tolva_MetaMatchmaking::Update();
    EXPECT_TRUE(Tolva_MetaMatchmaking::IsActive());
    EXPECT_EQ(g_uMetaEvents, 2u);   // the same callback twice: called twice
    EXPECT_FLOAT_EQ(Tolva_MetaMatchmaking::GetProgress(), 0.0f);   // not on the activating frame
    Tolva_MetaMatchmaking::Update();
    EXPECT_FLOAT_EQ(Tolva_MetaMatchmaking::GetProgress(), 0.6f);
    // The percent has stayed at 60 for 2.5 s, so the next Update treats it as stalled and
    // publishes -1.
    Tolva_TestNetwork::AdvanceEngineClockMs(2500);
    Tolva_MetaMatchmaking::Update();
    EXPECT_FLOAT_EQ(Tolva_MetaMatchmaking::GetProgress(), -1.0f);
    // Any movement ends the stall: the very next Update publishes 0.7, with no time having passed.
    xMatchmaking.m_fPercent = 70.0f;
    Tolva_MetaMatchmaking::Update();
    EXPECT_FLOAT_EQ(Tolva_MetaMatchmaking::GetProgress(), 0.7f);

    g_axOutput.clear();
    EXPECT_TRUE(Run(L"Network.Matchmaking.PrintAutomatchStatus 0"));
    EXPECT_TRUE(Run(L"Network.Matchmaking.AutomatchActive"));
    EXPECT_EQ(g_axOutput, (std::vector<std::wstring>{L"Searching", L"1"}));

    // Takes out one of the two registrations, so the event for becoming inactive adds a single
    // call to the 2 counted so far, which makes 3.
    Tolva_MetaMatchmaking::RemoveEventCallback(&CountMetaEvent);
    EXPECT_EQ(Tolva_MetaMatchmaking::GetNumEventCallbacks(), 1u);
    Run(L"Network.Matchmaking.CancelAutomatch");
    Tolva_MetaMatchmaking::Update();
    EXPECT_FALSE(Tolva_MetaMatchmaking::IsActive());
    EXPECT_EQ(g_uMetaEvents, 3u);
}
} // namespace tolva_matchmaking_test

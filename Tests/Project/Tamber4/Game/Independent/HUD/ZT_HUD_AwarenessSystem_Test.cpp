// The awareness system and its indicators against a fake world: who gets
// an indicator, the alert notifications, the indicators' fades, sounds,
// groups and hide rule, target focus, relay towers, the LKP direction, the
// focus message and the page's console commands.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_AwarenessSystem.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Manager.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace zt_hud_awareness_system_test
{
using N = ZT_HUD_Awareness_Neighbours;
using I = ZT_AwarenessIndicator;
using S = ZT_HUD_AwarenessSystem;
// The player and its actor have separate guids. Tags name the player: the tests put 5 in uTagger,
// not the actor's 6.
constexpr unsigned int kuLocalPlayer = 5;
constexpr unsigned int kuPlayerActor = 6;
constexpr unsigned int kuSoldier = 100;
// The length of one update in seconds. GetGameTimeStep returns it and Run adds it to both clocks,
// so Run(10) is one second.
constexpr float kfDt = 0.1f;

// Stands in for the game around the awareness system. Tests write its public fields directly, the
// overrides answer from them, and calls with an effect (sounds, notifications, alert states,
// tutorials) are appended to lists for the test to compare. The answers are read anew at each
// call, so a changed field counts from the next update on.
class FakeWorld : public N
{
public:
    // FindTarget hands out pointers into this map. Inserting other guids leaves them valid, while
    // erasing or clearing ends them.
    std::map<unsigned int, Target> xTargets;
    std::map<unsigned int, Container> xContainers;
    // The walk's lists are separate from xTargets: a guid in the map but in no list can be looked
    // up yet is not walked.
    std::vector<unsigned int> xActors, xVehicles, xTagged, xTraps;
    Player xPlayer;
    std::map<unsigned int, bool> xSwitches;
    bool bTeamBased = false;
    bool bCoop = false;
    bool bAdversarial = false;
    float fServerTime = 10.0f;
    float fLocalTime = 10.0f;
    float fScreenHeight = 0.1f; // the projected height of 2 m
    bool bInFrustum = true;
    // Set: each point's height is 1 / its z, outside the frustum behind z 0.
    bool bHeightByDistance = false;
    bool bWall = false;
    AIFlags xFlags;
    std::vector<unsigned int> xSounds;
    std::vector<unsigned int> xPosted;
    std::vector<unsigned int> xAlertStates;
    std::vector<unsigned int> xTutorials;
    Tolva_Vector_2 xLKPScreen;
    bool bHasLKP = false;

    Target const* FindTarget(unsigned int u) override
    {
        auto const it = xTargets.find(u);
        return it == xTargets.end() ? nullptr : &it->second;
    }
    // The batch asks are counted: the system makes each once per update.
    int iFindTargetsCalls = 0;
    int iProjectHeightsCalls = 0;
    // Writes a slot for each guid asked for, null where the guid is unknown, so the caller's array
    // keeps no stale entry.
    void FindTargets(unsigned int const* puGuids, unsigned int uCount, Target const** ppxTargets) override
    {
        ++iFindTargetsCalls;
        for (unsigned int u = 0; u < uCount; ++u)
            ppxTargets[u] = FindTarget(puGuids[u]);
    }
    // On an unknown guid rx is left as the caller had it; only the return value tells.
    bool GetContainer(unsigned int u, Container& rx) override
    {
        auto const it = xContainers.find(u);
        if (it == xContainers.end())
            return false;
        rx = it->second;
        return true;
    }
    // Lends the vector's own storage, so the pointer holds only until the test next changes that
    // list. An empty list gives a count of 0, and its pointer must not be read.
    static unsigned int List(std::vector<unsigned int> const& rx, unsigned int const*& rp)
    {
        rp = rx.data();
        return static_cast<unsigned int>(rx.size());
    }
    unsigned int GetActors(unsigned int const*& rp) override { return List(xActors, rp); }
    unsigned int GetVehicles(unsigned int const*& rp) override { return List(xVehicles, rp); }
    unsigned int GetTaggedContainers(unsigned int const*& rp) override { return List(xTagged, rp); }
    unsigned int GetTraps(unsigned int const*& rp) override { return List(xTraps, rp); }
    void GetPlayer(Player& rx) override { rx = xPlayer; }
    // A switch the test has not set answers with the caller's default, so a test names only the
    // switches it changes.
    bool GetDifficultySwitch(unsigned int u, bool bDefault) override
    {
        auto const it = xSwitches.find(u);
        return it == xSwitches.end() ? bDefault : it->second;
    }
    bool IsTeamBasedMode() override { return bTeamBased; }
    bool IsCoop() override { return bCoop; }
    bool IsAdversarialMP() override { return bAdversarial; }
    float GetGameTimeStep() override { return kfDt; }
    float GetServerAbsoluteTime() override { return fServerTime; }
    float GetLocalScaledTime() override { return fLocalTime; }
    // The single ask reports the frustum by its return value; the batch below has no such channel
    // and writes a height of -1 instead.
    bool ProjectHeight(Tolva_Vector_3 const&, float& rf) override
    {
        rf = fScreenHeight;
        return bInFrustum;
    }
    void ProjectHeights(Tolva_Vector_3 const* pxPositions, unsigned int uCount, float* pfHeights) override
    {
        ++iProjectHeightsCalls;
        for (unsigned int u = 0; u < uCount; ++u)
        {
            // By distance, z 4 gives 0.25 and z -5 gives -1. Testing for z above 0 also keeps a
            // point at z 0 from dividing by zero.
            if (bHeightByDistance)
                pfHeights[u] = pxPositions[u].z > 0.0f ? 1.0f / pxPositions[u].z : -1.0f;
            else
                pfHeights[u] = bInFrustum ? fScreenHeight : -1.0f;
        }
    }
    // One flag answers for any pair of points, so bWall hides everything at once. The blocker is
    // reported as environment, never as an entity.
    void TestLOS(Tolva_Vector_3 const&, Tolva_Vector_3 const&, float, unsigned int, bool& rbEnvironment, unsigned int& ru) override
    {
        rbEnvironment = bWall;
        ru = kuNoGuid;
    }
    void PlaySound(unsigned int u, Tolva_Vector_3 const&) override { xSounds.push_back(u); }
    void RequestTutorial(unsigned int u) override { xTutorials.push_back(u); }
    void GetAIFlags(AIFlags& rx) override { rx = xFlags; }
    bool PostAlertNotification(unsigned int u) override
    {
        xPosted.push_back(u);
        return true;
    }
    void SetAIAlertState(unsigned int u) override { xAlertStates.push_back(u); }
    bool HasGroup(unsigned int) override { return true; }
    // Only the last known position has a y below -100 here: GetLastKnownPosition gives -200, and
    // the soldiers, traps and towers of these tests stay at 0 or above. Any other point lands on
    // (100, 100), so a new test with a target that low would be mistaken for the marker.
    bool ClampToScreen(Tolva_Vector_3 const& rx, ZT_Maths::ScreenClamp& rxClamp) override
    {
        // The last known position (lowered 0.5) lands where the test says.
        if (bHasLKP && rx.y < -100.0f)
        {
            rxClamp.fScreenX = xLKPScreen.x;
            rxClamp.fScreenY = xLKPScreen.y;
            return true;
        }
        rxClamp.fScreenX = 100.0f;
        rxClamp.fScreenY = 100.0f;
        return true;
    }
    // The position is written even when there is none to report, so the return value has to be
    // checked first.
    bool GetLastKnownPosition(Tolva_Vector_3& rx) override
    {
        rx = Tolva_Vector_3(0.0f, -200.0f, 0.0f);
        return bHasLKP;
    }
};

// An untagged enemy that qualifies for an indicator as it stands: alert, AI controlled, and of
// allegiance 2 against the player's 1. Tests change single fields from here, so a different
// outcome can be pinned on that field.
N::Target Soldier(unsigned int uType = 0)
{
    N::Target x;
    x.eKind = N::Kind::Actor;
    x.uEnemyType = uType;
    x.bAIActor = true;
    x.bAlert = true;
    x.uAllegiance = 2;
    x.xPosition = Tolva_Vector_3(0.0f, 0.0f, 20.0f);
    x.xIndicatorPosition = Tolva_Vector_3(0.0f, 2.0f, 20.0f);
    return x;
}

// Owns one fake world and one system that reads it through the globally set neighbours. Some tests
// call TearDown and SetUp themselves between cases; they must come as a pair, since TearDown
// leaves m_pxSystem pointing at a deleted object until SetUp replaces it.
class ZT_HUD_AwarenessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        S::Test_Reset();
        // The world is set before the system is made, so that anything the constructor asks for
        // finds an answer.
        N::Set(&m_xWorld);
        m_xWorld.xPlayer.uPlayerGuid = kuLocalPlayer;
        m_xWorld.xPlayer.bHasActor = true;
        m_xWorld.xPlayer.uActorGuid = kuPlayerActor;
        m_xWorld.xPlayer.uAllegiance = 1;
        m_xWorld.xPlayer.bHasHUDHandler = true;
        m_pxSystem = new S();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the system goes while its neighbours are still set.
        delete m_pxSystem;
        N::Set(nullptr);
        S::Test_Reset();
    }
    // Fills both the facts and the walk's list. A second call with the same guid replaces the
    // facts but lists the guid twice, so tests that reuse a guid take it off the list first.
    void AddSoldier(unsigned int uGuid, N::Target const& rxTarget)
    {
        m_xWorld.xTargets[uGuid] = rxTarget;
        m_xWorld.xActors.push_back(uGuid);
    }
    // Each update comes before its clock step: from a start of 10.0, Run(3) updates at 10.0, 10.1
    // and 10.2 and returns with the clocks at 10.3.
    void Run(int iUpdates)
    {
        for (int i = 0; i < iUpdates; ++i)
        {
            m_pxSystem->Update();
            m_xWorld.fServerTime += kfDt;
            m_xWorld.fLocalTime += kfDt;
        }
    }
    // The system owns the indicator and may delete it in an update. Where removal is expected, ask
    // again by guid instead of using a kept pointer.
    I* Indicator(unsigned int uGuid) const { return m_pxSystem->FindIndicator(uGuid); }
    FakeWorld m_xWorld;
    S* m_pxSystem = nullptr;
};

TEST_F(ZT_HUD_AwarenessTest, WhoGetsAnIndicator)
{
    struct Case
    {
        char const* szName;
        // kuNoGuid stands for untagged; the tag flag is derived from it below. 77 is some player
        // other than the local one.
        unsigned int uTagger;
        bool bTeamBased;
        bool bCoop;
        bool bByMyTeam;
        bool bExpected;
    } const axCases[] = {
        {"untagged", N::kuNoGuid, false, false, false, true},
        {"tagged by me", kuLocalPlayer, true, false, false, true},
        {"by an opponent, team game", 77, true, false, false, false},
        {"by a team mate", 77, true, false, true, true},
        {"by a partner in co-op", 77, false, true, false, true},
        {"by another player, no teams, no co-op", 77, false, false, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        // The world is replaced between the two calls because SetUp writes the player's facts into
        // it. Doing it after SetUp would wipe them; doing it without TearDown would leak the old
        // system.
        TearDown();
        m_xWorld = FakeWorld();
        SetUp();
        N::Target xSoldier = Soldier();
        xSoldier.bTagged = rxCase.uTagger != N::kuNoGuid;
        xSoldier.uTagger = rxCase.uTagger;
        xSoldier.bTaggedByMyTeam = rxCase.bByMyTeam;
        m_xWorld.bTeamBased = rxCase.bTeamBased;
        m_xWorld.bCoop = rxCase.bCoop;
        AddSoldier(kuSoldier, xSoldier);
        Run(1);
        EXPECT_EQ(Indicator(kuSoldier) != nullptr, rxCase.bExpected) << rxCase.szName;
    }

    // Friends, the dead, passengers and the flagged get none.
    struct Skip
    {
        char const* szName;
        // A pointer to member lets one loop body spoil a different flag in each row, with bValue
        // the setting that should cost the soldier its indicator.
        bool N::Target::*pbField;
        bool bValue;
    } const axSkips[] = {{"not alert", &N::Target::bAlert, false},       {"in a vehicle", &N::Target::bInVehicle, true},
                         {"no-indicator flag", &N::Target::bNoIndicator, true}, {"incapacitated", &N::Target::bIncapacitated, true},
                         {"not AI", &N::Target::bAIActor, false},          {"inactive", &N::Target::bActive, false}};
    for (Skip const& rxSkip : axSkips)
    {
        N::Target xSoldier = Soldier();
        xSoldier.*rxSkip.pbField = rxSkip.bValue;
        // The guid is reused from row to row. That works because no row may leave an indicator
        // behind, so a failure in one row can also show in the next.
        AddSoldier(kuSoldier + 10, xSoldier);
        Run(1);
        EXPECT_EQ(Indicator(kuSoldier + 10), nullptr) << rxSkip.szName;
        // Takes only the list entry back; the facts stay in the map until the next row overwrites
        // them.
        m_xWorld.xActors.pop_back();
    }
    N::Target xFriend = Soldier();
    // The same allegiance as the player's, which SetUp makes 1.
    xFriend.uAllegiance = 1;
    AddSoldier(kuSoldier + 20, xFriend);
    Run(1);
    EXPECT_EQ(Indicator(kuSoldier + 20), nullptr);
}

TEST_F(ZT_HUD_AwarenessTest, UntaggedSnipersNeverAndSwitchDRemovesAll)
{
    N::Target xSniper = Soldier(I::kuTypeSniper);
    xSniper.bTagged = true;
    xSniper.uTagger = kuLocalPlayer;
    AddSoldier(kuSoldier, xSniper);
    AddSoldier(kuSoldier + 1, Soldier());
    Run(1);
    ASSERT_NE(Indicator(kuSoldier), nullptr);
    // The tag ends: the sniper's indicator goes.
    m_xWorld.xTargets[kuSoldier].bTagged = false;
    m_xWorld.xTargets[kuSoldier].uTagger = N::kuNoGuid;
    Run(1);
    EXPECT_EQ(Indicator(kuSoldier), nullptr);
    // The sniper is still on the actors' list and still alert, so these updates show that the walk
    // does not give the indicator back.
    Run(3);
    EXPECT_EQ(Indicator(kuSoldier), nullptr);
    EXPECT_NE(Indicator(kuSoldier + 1), nullptr);

    // Switch D off: every indicator goes in the walk that finds it, and
    // none comes back.
    AddSoldier(kuSoldier + 2, Soldier());
    Run(1);
    // Two are left: soldiers 101 and 102. The untagged sniper is listed but not counted.
    EXPECT_EQ(m_pxSystem->GetIndicatorCount(), 2u);
    m_xWorld.xSwitches[S::kuSwitchD] = false;
    // A single update has to bring the count to zero, which leaves no time for a one-second fade.
    Run(1);
    EXPECT_EQ(m_pxSystem->GetIndicatorCount(), 0u);
    // Asks the rule directly, for a soldier that had an indicator one update earlier.
    EXPECT_FALSE(m_pxSystem->CanAddIndicator(kuSoldier + 1));
}

// The actors' list need not follow the order their indicators were made
// in: reordered, with a newcomer in the middle and a sniper whose tag ends
// (its indicator goes mid-list), every soldier keeps exactly one indicator
// and the newcomer gets its own.
TEST_F(ZT_HUD_AwarenessTest, ActorsInAnyOrderKeepOneIndicatorEach)
{
    N::Target xSniper = Soldier(I::kuTypeSniper);
    xSniper.bTagged = true;
    xSniper.uTagger = kuLocalPlayer;
    // Guids 100 to 105, with the sniper third.
    for (unsigned int u = 0; u < 6; ++u)
        AddSoldier(kuSoldier + u, u == 2 ? xSniper : Soldier());
    Run(2);
    ASSERT_EQ(m_pxSystem->GetIndicatorCount(), 6u);

    m_xWorld.xTargets[kuSoldier + 2].bTagged = false;
    m_xWorld.xTargets[kuSoldier + 2].uTagger = N::kuNoGuid;
    m_xWorld.xTargets[kuSoldier + 10] = Soldier();
    // The newcomer 110 comes third and the sniper 102 fourth, so an indicator is made and another
    // removed while there are still soldiers to walk. A match by position instead of by guid would
    // go wrong after either.
    m_xWorld.xActors = {kuSoldier + 5, kuSoldier + 1, kuSoldier + 10, kuSoldier + 2, kuSoldier + 0, kuSoldier + 4, kuSoldier + 3};
    Run(1);
    EXPECT_EQ(Indicator(kuSoldier + 2), nullptr);
    for (unsigned int uGuid : {kuSoldier + 0, kuSoldier + 1, kuSoldier + 3, kuSoldier + 4, kuSoldier + 5, kuSoldier + 10})
        EXPECT_NE(Indicator(uGuid), nullptr) << uGuid;
    // Six before, less the sniper, plus the newcomer. With the six expected guids found above, a
    // count of 6 also leaves no room for a duplicate.
    EXPECT_EQ(m_pxSystem->GetIndicatorCount(), 6u);
    // Back in the order they were made: nothing changes.
    m_xWorld.xActors = {kuSoldier + 0, kuSoldier + 1, kuSoldier + 3, kuSoldier + 4, kuSoldier + 5, kuSoldier + 10, kuSoldier + 2};
    Run(2);
    EXPECT_EQ(m_pxSystem->GetIndicatorCount(), 6u);
    EXPECT_EQ(Indicator(kuSoldier + 2), nullptr);
}

TEST_F(ZT_HUD_AwarenessTest, AlertNotificationsOncePerChange)
{
    // The rows run in order on one system and each depends on what the earlier ones left
    // remembered, so they cannot be reordered or run alone.
    struct Step
    {
        bool bAlert, bAttacking, bInvestigating, bPassive, bRelocation;
        // uState is compared only in rows that post something; in the others its 0 means nothing.
        unsigned int uPosted;   // 0: none this update
        unsigned int uState;
    } const axSteps[] = {
        {true, false, false, false, true, S::kuAlertRelocate, 2},
        {true, false, false, false, true, 0, 0},                // same situation: nothing
        {true, true, false, false, false, 0, 0},                // attacking: memory cleared
        {true, false, false, false, false, S::kuAlert, 0},      // the alert again
        {false, false, true, false, false, S::kuAlertInvestigating, 1},
        {false, false, false, true, false, S::kuAlertPassive, 0},
        {false, false, false, true, false, 0, 0},               // passive, nothing raised
    };
    for (Step const& rxStep : axSteps)
    {
        m_xWorld.xFlags.bAlert = rxStep.bAlert;
        m_xWorld.xFlags.bAttacking = rxStep.bAttacking;
        m_xWorld.xFlags.bInvestigating = rxStep.bInvestigating;
        m_xWorld.xFlags.bPassive = rxStep.bPassive;
        m_xWorld.xFlags.bRelocationRequired = rxStep.bRelocation;
        // The lists are emptied before the update, so each row sees only what its own update
        // posted.
        m_xWorld.xPosted.clear();
        m_xWorld.xAlertStates.clear();
        Run(1);
        // The row number comes from the distance between addresses, which needs rxStep to be a
        // reference into the table and not a copy.
        std::size_t const uIndex = &rxStep - axSteps;
        if (rxStep.uPosted)
        {
            // Comparing whole lists checks the count too: exactly one notification and one alert
            // state.
            EXPECT_EQ(m_xWorld.xPosted, std::vector<unsigned int>{rxStep.uPosted}) << uIndex;
            EXPECT_EQ(m_xWorld.xAlertStates, std::vector<unsigned int>{rxStep.uState}) << uIndex;
        }
        else
            EXPECT_TRUE(m_xWorld.xPosted.empty()) << uIndex;
    }

    // Events: the dead body twice in a row is told once; after a sound, again.
    m_xWorld.xFlags = N::AIFlags();
    m_xWorld.xPosted.clear();
    // 1 is a dead body, 2 a sound and 0 neither. Five updates give three posts: the second body is
    // a repeat and the 0 raises nothing, while the last body is told again because the sound came
    // between.
    for (int iBody : {1, 1, 0, 2, 1})
    {
        m_xWorld.xFlags.bInvestigatingDeadBody = iBody == 1;
        m_xWorld.xFlags.bInvestigatingSound = iBody == 2;
        Run(1);
    }
    EXPECT_EQ(m_xWorld.xPosted, (std::vector<unsigned int>{S::kuEventDeadBody, S::kuEventSound, S::kuEventDeadBody}));
}

TEST_F(ZT_HUD_AwarenessTest, RousingShowsAtOnceWithOneSound)
{
    N::Target xSoldier = Soldier();
    xSoldier.fAcquiringTimer = 1.0f; // passive at first
    AddSoldier(kuSoldier, xSoldier);
    Run(3);
    I* const pxIndicator = Indicator(kuSoldier);
    ASSERT_NE(pxIndicator, nullptr);
    EXPECT_EQ(pxIndicator->GetState(), I::AWARENESS_HIDDEN);
    EXPECT_EQ(pxIndicator->GetGroup(), static_cast<unsigned int>(I::kuGroupPassive));

    m_xWorld.xTargets[kuSoldier].fAcquiringTimer = 0.5f; // rousing
    m_xWorld.xTargets[kuSoldier].uAcquiringStage = 0;
    // The change takes two updates: this one makes the request and the next carries it out.
    Run(1);
    EXPECT_EQ(pxIndicator->GetRequestedState(), I::AWARENESS_SHOWN);
    Run(1);
    EXPECT_EQ(pxIndicator->GetState(), I::AWARENESS_SHOWN);
    // Fully faded in within the very update that changes the state; a gradual fade would still be
    // near 0.
    EXPECT_EQ(pxIndicator->GetFadingIn(), 1.0f);
    // The sound list is compared whole over all 25 updates, so a sound repeated at any later
    // update would fail the test.
    Run(20);
    EXPECT_EQ(m_xWorld.xSounds, std::vector<unsigned int>{I::kuSoundBeginRousing});
    EXPECT_NEAR(pxIndicator->GetRousing(), 0.5f, 1e-6f);
    // Rousing above 0.33 asks for its tutorial.
    ASSERT_FALSE(m_xWorld.xTutorials.empty());
    EXPECT_EQ(m_xWorld.xTutorials.front(), S::kuTutorialRousing);
}

TEST_F(ZT_HUD_AwarenessTest, SnipersPlayOnlyTheAttackSound)
{
    N::Target xSniper = Soldier(I::kuTypeSniper);
    xSniper.bTagged = true;
    xSniper.uTagger = kuLocalPlayer;
    xSniper.fAcquiringTimer = 0.5f;
    xSniper.uAcquiringStage = 2;
    AddSoldier(kuSoldier, xSniper);
    // Copied from the sniper with only the type changed, so any difference in sound comes from the
    // type.
    N::Target xGrunt = xSniper;
    xGrunt.uEnemyType = 0;
    AddSoldier(kuSoldier + 1, xGrunt);
    Run(2); // rousing then acquiring
    for (unsigned int const uGuid : {kuSoldier, kuSoldier + 1})
    {
        // Combat starts only after both have been through acquiring. The grunt has given its
        // warning by then, and that is what decides whether its attack sounds.
        m_xWorld.xTargets[uGuid].bInCombat = true;
        m_xWorld.xTargets[uGuid].bTargetingPlayer = true;
        m_xWorld.xTargets[uGuid].bAttacking = true;
    }
    Run(5);
    std::map<unsigned int, int> xCounts;
    // The world records sounds without their guid, so the counts cover both soldiers together. A
    // sound that never played reads as 0 from the map.
    for (unsigned int const uSound : m_xWorld.xSounds)
        ++xCounts[uSound];
    // The grunt's spotted warning stands for its attack sound; the sniper,
    // with no warnings, still sounds its attack.
    EXPECT_EQ(xCounts[I::kuSoundAttacking], 1);
    EXPECT_EQ(xCounts[I::kuSoundAcquiring], 1);
    EXPECT_EQ(xCounts[I::kuSoundSpotted], 1);
    EXPECT_EQ(Indicator(kuSoldier)->GetGroup(), static_cast<unsigned int>(I::kuGroupAttacking));
}

TEST_F(ZT_HUD_AwarenessTest, FarUntaggedFadesAndLostContactHides)
{
    struct Case
    {
        char const* szName;
        // Used as the soldier's z. The two untagged rows, 71 shown and 72 not, close in on the
        // limit from both sides.
        float fDistance;
        bool bTagged;
        unsigned int uStage;
        // Tenths of a second: 15 updates are 1.5 seconds, and 50 are 5 seconds, enough for a
        // three-second wait and the one-second fade after it.
        int iUpdates;
        bool bShown;
    } const axCases[] = {
        {"untagged at 72 m", 72.0f, false, 2, 30, false},
        {"untagged at 71 m", 71.0f, false, 2, 30, true},
        {"tagged at 72 m", 72.0f, true, 2, 30, true},
        {"no contact for 1.5 s", 10.0f, false, 4, 15, true},
        {"no contact for 3 s", 10.0f, false, 4, 50, false},
    };
    for (Case const& rxCase : axCases)
    {
        TearDown();
        m_xWorld = FakeWorld();
        SetUp();
        N::Target xSoldier = Soldier();
        xSoldier.bTagged = rxCase.bTagged;
        xSoldier.uTagger = rxCase.bTagged ? kuLocalPlayer : N::kuNoGuid;
        xSoldier.fAcquiringTimer = 0.5f;
        xSoldier.uAcquiringStage = 2; // in contact while it is shown
        xSoldier.xPosition = Tolva_Vector_3(0.0f, 0.0f, rxCase.fDistance);
        AddSoldier(kuSoldier, xSoldier);
        Run(3);
        // The row's stage is set only after three updates in contact, so the last rows test an
        // indicator that goes away and not one that never appeared.
        m_xWorld.xTargets[kuSoldier].uAcquiringStage = rxCase.uStage;
        Run(rxCase.iUpdates);
        I const* const pxIndicator = Indicator(kuSoldier);
        ASSERT_NE(pxIndicator, nullptr) << rxCase.szName;
        // Fading in counts as shown; fading out counts as not shown, so the hiding rows need not
        // have finished their fade.
        bool const bShown = pxIndicator->GetState() == I::AWARENESS_SHOWN || pxIndicator->GetState() == I::AWARENESS_FADING_IN;
        EXPECT_EQ(bShown, rxCase.bShown) << rxCase.szName << " state " << pxIndicator->GetState();
    }
}

TEST_F(ZT_HUD_AwarenessTest, UntaggedDeadShowsTheDeadGroupForASecond)
{
    N::Target xSoldier = Soldier();
    xSoldier.fAcquiringTimer = 0.5f;
    AddSoldier(kuSoldier, xSoldier);
    Run(3);
    m_xWorld.xTargets[kuSoldier].fHealth = 0.0f;
    I* const pxIndicator = Indicator(kuSoldier);
    Run(1);
    EXPECT_EQ(pxIndicator->GetGroup(), static_cast<unsigned int>(I::kuGroupDead));
    // Ten updates after the death the removal must not yet be asked for; the eleventh, below, asks
    // for it.
    Run(9);
    EXPECT_NE(pxIndicator->GetRequestedState(), I::AWARENESS_REMOVING);
    Run(1);
    // The tolerance is there because repeated steps of 0.1f need not add up to exactly 1.
    EXPECT_GE(pxIndicator->GetDeadTimeline(), 1.0f - 1e-5f);
    EXPECT_EQ(pxIndicator->GetRequestedState(), I::AWARENESS_REMOVING);
    Run(13); // a one-second fade, then removed and deleted
    // Looked up again by guid, since pxIndicator now points at a deleted object.
    EXPECT_EQ(Indicator(kuSoldier), nullptr);
}

TEST_F(ZT_HUD_AwarenessTest, TargetFocus)
{
    AddSoldier(kuSoldier, Soldier());
    // The focus change makes the indicator itself: it is there before the first update has walked
    // the actors.
    m_pxSystem->HandleTargetFocusChange(kuSoldier, 3.0f);
    I* const pxIndicator = Indicator(kuSoldier);
    ASSERT_NE(pxIndicator, nullptr);
    // 2.9 seconds of a three-second focus, just short of complete. Two more updates make 3.1, and
    // the elapsed time must then read exactly 3, held at the duration.
    Run(29);
    EXPECT_FALSE(pxIndicator->IsFocusComplete());
    Run(2);
    EXPECT_TRUE(pxIndicator->IsFocusComplete());
    EXPECT_EQ(pxIndicator->GetFocusElapsed(), 3.0f);
    m_pxSystem->HandleTargetFocusChange(kuSoldier, 0.0f); // complete: kept
    EXPECT_EQ(pxIndicator->GetFocusDuration(), 3.0f);

    // A duration of 0 resets the elapsed time and keeps the duration at 0.
    AddSoldier(kuSoldier + 1, Soldier());
    m_pxSystem->HandleTargetFocusChange(kuSoldier + 1, 2.0f);
    // Half a second passes first, so that the reset has something to clear.
    Run(5);
    m_pxSystem->HandleTargetFocusChange(kuSoldier + 1, 0.0f);
    EXPECT_EQ(Indicator(kuSoldier + 1)->GetFocusElapsed(), 0.0f);
    EXPECT_EQ(Indicator(kuSoldier + 1)->GetFocusDuration(), 0.0f);
    // Something that is no actor, vehicle or trap gets none; no object at all is a container.
    N::Target xOther;
    // 300 has facts, of a kind that takes no focus, while 301 below has none at all. The two
    // differ in whether FindTarget returns null.
    m_xWorld.xTargets[300] = xOther;
    m_pxSystem->HandleTargetFocusChange(300, 1.0f);
    EXPECT_EQ(Indicator(300), nullptr);
    m_pxSystem->HandleTargetFocusChange(301, 1.0f);
    ASSERT_NE(Indicator(301), nullptr);
    EXPECT_EQ(Indicator(301)->GetEnemyType(), I::kuTypeContainer);
}

TEST_F(ZT_HUD_AwarenessTest, FocusMessagesRefuseBadPayloads)
{
    ZT_Player xPlayer(1);
    // The core keeps the address of a local object, so it has to be set back to null before the
    // test returns.
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    Tolva_CommandConsole::EarlyInitialise();
    ZT_HUD_Manager::GetHUDManager()->Initialise();
    // The static message handler and the console commands act on the manager's system, not on the
    // fixture's m_pxSystem, so the checks look here. Both read the same fake world, as the
    // neighbours are global.
    S* const pxSystem = ZT_HUD_Manager::GetAwarenessSystem();
    ASSERT_NE(pxSystem, nullptr);
    // Right size in each case, but only the first is a finite number.
    float const afPayloads[] = {2.5f, std::nanf(""), INFINITY};
    unsigned int const auSizes[] = {4, 4, 4};
    for (unsigned int u = 0; u < 3; ++u)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = S::kusMsgTargetFocus;
        // None of these guids has facts in the world, so an accepted message gives a container's
        // indicator, as in the TargetFocus test.
        xMessage.uEntityGuid = 400 + u;
        float fValue = afPayloads[u];
        xMessage.pData = &fValue;
        xMessage.uDataSize = auSizes[u];
        // True even for the refused values: the return does not tell whether the focus was taken.
        // Refusal shows only in the missing indicators, 401 and 402.
        EXPECT_TRUE(S::HandleTargetFocusMessage(xMessage));
    }
    Tolva_Message xShort;
    // One byte short of a float; reading four would run past the array.
    unsigned char aucThree[3] = {1, 2, 3};
    xShort.pData = aucThree;
    xShort.uDataSize = 3;
    xShort.uEntityGuid = 410;
    EXPECT_TRUE(S::HandleTargetFocusMessage(xShort));
    ASSERT_NE(pxSystem->FindIndicator(400), nullptr);
    EXPECT_EQ(pxSystem->FindIndicator(400)->GetFocusDuration(), 2.5f);
    EXPECT_EQ(pxSystem->FindIndicator(401), nullptr);
    EXPECT_EQ(pxSystem->FindIndicator(402), nullptr);
    EXPECT_EQ(pxSystem->FindIndicator(410), nullptr);

    // The page's commands run the current player's system.
    ZT_HUD_AwarenessSystem::AddCmdsAndVars();
    AddSoldier(kuSoldier, Soldier());
    // Starts as false, so the check below proves that the command reported success.
    bool bResult = false;
    EXPECT_TRUE(Tolva_CommandConsole::Execute(L"ZT.HUD.UpdateAwarenessIndicators", &bResult));
    EXPECT_TRUE(bResult);
    EXPECT_NE(pxSystem->FindIndicator(kuSoldier), nullptr);
    EXPECT_TRUE(Tolva_CommandConsole::Execute(L"ZT.HUD.RenderAwarenessIndicators", &bResult));
    ZT_HUD_AwarenessSystem::RemoveCmdsAndVars();
    ZT_HUD_Manager::GetHUDManager()->Shutdown();
    ZT_Game_Core::SetLocalPlayer(nullptr);
    Tolva_CommandConsole::Shutdown();
}

TEST_F(ZT_HUD_AwarenessTest, RelayTowers)
{
    constexpr unsigned int kuTower = 500;
    N::Container xTower;
    xTower.bTagged = true;
    xTower.xPosition = Tolva_Vector_3(0.0f, 5.0f, 30.0f);
    // A tower is known only as a container: it is not in xTargets, and it comes in through the
    // active list, not through the actors' walk.
    m_xWorld.xContainers[kuTower] = xTower;
    m_pxSystem->AddToActiveRelayTowerList(kuTower);
    // 1.5 seconds: a one-second fade and a few updates for the state changes around it.
    Run(15);
    I* const pxIndicator = Indicator(kuTower);
    ASSERT_NE(pxIndicator, nullptr);
    EXPECT_EQ(pxIndicator->GetState(), I::AWARENESS_SHOWN);
    EXPECT_EQ(pxIndicator->GetGroup(), static_cast<unsigned int>(I::kuGroupRelayTower));
    EXPECT_EQ(pxIndicator->GetEntityTypeValue(), 0.0f);
    // Behind a wall it fades out, and back in when seen again.
    m_xWorld.bWall = true;
    Run(15);
    // Hidden is not removed, so the indicator lives on and pxIndicator can still be used when the
    // wall goes.
    EXPECT_EQ(pxIndicator->GetState(), I::AWARENESS_HIDDEN);
    m_xWorld.bWall = false;
    Run(15);
    EXPECT_EQ(pxIndicator->GetState(), I::AWARENESS_SHOWN);
    // Deactivated: fades out to removal; a second deactivation changes nothing.
    m_pxSystem->RemoveFromActiveRelayTowerList(kuTower);
    Run(2);
    EXPECT_EQ(pxIndicator->GetState(), I::AWARENESS_REMOVING);
    // No update runs between this reading and the check, so an exact match shows that the second
    // call did not restart the fade.
    float const fFade = pxIndicator->GetFadingOut();
    m_pxSystem->RemoveFromActiveRelayTowerList(kuTower);
    EXPECT_EQ(pxIndicator->GetRequestedState(), I::AWARENESS_REMOVING);
    EXPECT_EQ(pxIndicator->GetFadingOut(), fFade);
    Run(13);
    EXPECT_EQ(Indicator(kuTower), nullptr);
}

TEST_F(ZT_HUD_AwarenessTest, DirectionToTheLastKnownPosition)
{
    struct Case
    {
        // The direction is a fraction of a full turn as seen from (100, 100): towards smaller y is
        // 0, larger x 0.25, larger y 0.5 and smaller x 0.75.
        Tolva_Vector_2 xTo;
        float fExpected;
    } const axCases[] = {{{100.0f, 40.0f}, 0.0f}, {{100.0f, 160.0f}, 0.5f}, {{160.0f, 100.0f}, 0.25f}, {{40.0f, 100.0f}, 0.75f}};
    I const xIndicator(kuSoldier);
    for (Case const& rxCase : axCases)
        EXPECT_NEAR(I::DirectionOnScreen(Tolva_Vector_2(100.0f, 100.0f), rxCase.xTo), rxCase.fExpected, 1e-6f);
    // No position is known yet. -1 lies outside the range of directions, so it cannot be taken for
    // one.
    EXPECT_EQ(xIndicator.CalculateDirectionToLKPMarker(Tolva_Vector_2(100.0f, 100.0f)), -1.0f);
    m_xWorld.bHasLKP = true;
    // Level with the asking point and 60 to its right, hence a quarter turn.
    m_xWorld.xLKPScreen = Tolva_Vector_2(160.0f, 100.0f);
    EXPECT_NEAR(xIndicator.CalculateDirectionToLKPMarker(Tolva_Vector_2(100.0f, 100.0f)), 0.25f, 1e-6f);

    // Published while validating only.
    N::Target xSoldier = Soldier();
    xSoldier.bTagged = true;
    xSoldier.uTagger = kuLocalPlayer;
    xSoldier.fAcquiringTimer = 0.5f;
    xSoldier.uInvestigationState = 2;
    AddSoldier(kuSoldier, xSoldier);
    Run(3);
    m_pxSystem->Render();
    // A last known position does exist by now; the -1 comes from the soldier not validating it.
    EXPECT_EQ(I::GetPublished().s_fDirectionToLKPMarker, -1.0f);
    EXPECT_EQ(I::GetPublished().s_uInvestigationState, 2u);
    m_xWorld.xTargets[kuSoldier].bValidatingLKP = true;
    // The new flag needs an update to reach the indicator and then a render to be published;
    // rendering alone would publish the old facts again.
    Run(1);
    m_pxSystem->Render();
    EXPECT_NEAR(I::GetPublished().s_fDirectionToLKPMarker, 0.25f, 1e-6f);
    EXPECT_TRUE(I::GetPublished().s_bValidatingLKP);
}

TEST_F(ZT_HUD_AwarenessTest, ScalingRangeOfNothingGivesNoMetric)
{
    S::Tuning xTuning;
    struct Case
    {
        // The metric is the height's place in the range, held to 0 to 1, and the offset is 1.2 +
        // 0.2 * metric. For the first row (0.2125 - 0.025) / 0.375 = 0.5, which gives 1.3. Out of
        // the frustum fixed values apply: 0.2 and 1.0.
        float fMin, fMax, fHeight;
        bool bInFrustum;
        float fMetric, fOffset;
    } const axCases[] = {
        {0.025f, 0.4f, 0.2125f, true, 0.5f, 1.3f},
        {0.025f, 0.4f, 1.0f, true, 1.0f, 1.4f},
        {0.025f, 0.4f, 0.0f, true, 0.0f, 1.2f},
        {0.3f, 0.3f, 0.5f, true, 0.0f, 1.2f}, // equal bounds: no range to divide by
        {0.025f, 0.4f, 0.2f, false, 0.2f, 1.0f},
    };
    for (Case const& rxCase : axCases)
    {
        xTuning.fScalingMin = rxCase.fMin;
        xTuning.fScalingMax = rxCase.fMax;
        S::Test_SetTuning(xTuning);
        m_xWorld.fScreenHeight = rxCase.fHeight;
        m_xWorld.bInFrustum = rxCase.bInFrustum;
        m_xWorld.xTargets.clear();
        // Without this the same guid would be listed once more with each row.
        m_xWorld.xActors.clear();
        // The system is swapped by hand and not through SetUp, which begins with Test_Reset, after
        // the row's tuning has been set.
        delete m_pxSystem;
        m_pxSystem = new S();
        AddSoldier(kuSoldier, Soldier());
        Run(2);
        EXPECT_NEAR(Indicator(kuSoldier)->GetScalingMetric(), rxCase.fMetric, 1e-5f) << &rxCase - axCases;
        EXPECT_NEAR(Indicator(kuSoldier)->GetOffsetScale(), rxCase.fOffset, 1e-5f) << &rxCase - axCases;
    }
}

// The heights come back in one batch per update: each indicator gets its
// own, whatever stands between them in the walk (a trap's goes unused).
TEST_F(ZT_HUD_AwarenessTest, EachIndicatorScalesByItsOwnProjectedHeight)
{
    m_xWorld.bHeightByDistance = true;
    struct Case
    {
        unsigned int uGuid;
        float fZ;
        // With a range of 0.025 to 0.4, a height of 0.25 gives 0.225 / 0.375 = 0.6 and 1.32, and
        // 0.1 gives 0.2 and 1.24. The soldier behind the camera has the metric 0.2 as well, so
        // only the offset tells those two apart.
        float fMetric, fOffset;
    } const axCases[] = {
        {kuSoldier, 4.0f, 0.6f, 1.32f},      // 0.25 high
        {kuSoldier + 2, -5.0f, 0.2f, 1.0f},  // behind the camera: the edge scale
        {kuSoldier + 3, 10.0f, 0.2f, 1.24f}, // 0.1 high
        {kuSoldier + 4, 1.0f, 1.0f, 1.4f},   // taller than the range
    };
    for (Case const& rxCase : axCases)
    {
        N::Target xSoldier = Soldier();
        // Only the indicator's position moves. xPosition stays at z 20, so a height taken from
        // there would be 0.05 and match no row.
        xSoldier.xIndicatorPosition = Tolva_Vector_3(0.0f, 2.0f, rxCase.fZ);
        AddSoldier(rxCase.uGuid, xSoldier);
        // Guid 101 is left out of the table for the trap. Updating once before and once after
        // adding it makes its indicator the second, ahead of the remaining soldiers.
        if (rxCase.uGuid == kuSoldier)
        {
            // The trap's indicator comes second in the walk.
            Run(1);
            N::Target xTrap;
            xTrap.eKind = N::Kind::Trap;
            xTrap.bTagged = true;
            xTrap.xPosition = Tolva_Vector_3(0.0f, 0.0f, 50.0f);
            m_xWorld.xTargets[kuSoldier + 1] = xTrap;
            m_xWorld.xTraps.push_back(kuSoldier + 1);
            Run(1);
        }
    }
    Run(1);
    ASSERT_EQ(m_pxSystem->GetIndicatorCount(), 5u);
    // The updates above have made calls of their own, so only the difference counts: two updates,
    // two calls, for five indicators.
    int const iBefore = m_xWorld.iProjectHeightsCalls;
    Run(2);
    EXPECT_EQ(m_xWorld.iProjectHeightsCalls - iBefore, 2);
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uGuid);
        ASSERT_NE(Indicator(rxCase.uGuid), nullptr);
        EXPECT_NEAR(Indicator(rxCase.uGuid)->GetScalingMetric(), rxCase.fMetric, 1e-5f);
        EXPECT_NEAR(Indicator(rxCase.uGuid)->GetOffsetScale(), rxCase.fOffset, 1e-5f);
    }
}

// A relay tower stands where its own update puts it (a metre below the
// tower), not at any facts' position: its height is asked for after the
// walk, and the soldiers walked on either side keep theirs.
TEST_F(ZT_HUD_AwarenessTest, RelayTowerScalesByTheHeightOfItsOwnPosition)
{
    m_xWorld.bHeightByDistance = true;
    constexpr unsigned int kuTower = 500;
    N::Container xTower;
    xTower.bTagged = true;
    xTower.xPosition = Tolva_Vector_3(0.0f, 5.0f, 5.0f);
    m_xWorld.xContainers[kuTower] = xTower;
    N::Target xNear = Soldier();
    xNear.xIndicatorPosition = Tolva_Vector_3(0.0f, 2.0f, 4.0f); // 0.25 high
    AddSoldier(kuSoldier, xNear);
    // The near soldier's indicator is made first, then the tower is added and then the far
    // soldier, so the tower stands between two that get their heights from their facts.
    Run(1);
    m_pxSystem->AddToActiveRelayTowerList(kuTower); // 0.2 high
    N::Target xFar = Soldier();
    xFar.xIndicatorPosition = Tolva_Vector_3(0.0f, 2.0f, 10.0f); // 0.1 high
    AddSoldier(kuSoldier + 1, xFar);
    Run(2);
    struct Case
    {
        unsigned int uGuid;
        // The tower is at z 5, so its height is 0.2 and its metric 0.175 / 0.375 = 0.4667, with an
        // offset of 1.2933. A height slipped by one place would show as 0.6 or 0.2.
        float fMetric, fOffset;
    } const axCases[] = {
        {kuSoldier, 0.6f, 1.32f},
        {kuTower, 0.46666667f, 1.29333333f},
        {kuSoldier + 1, 0.2f, 1.24f},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uGuid);
        ASSERT_NE(Indicator(rxCase.uGuid), nullptr);
        EXPECT_NEAR(Indicator(rxCase.uGuid)->GetScalingMetric(), rxCase.fMetric, 1e-5f);
        EXPECT_NEAR(Indicator(rxCase.uGuid)->GetOffsetScale(), rxCase.fOffset, 1e-5f);
    }
}

// No fixture here, so no fake world is set: what is tested has to work without asking the
// neighbours.
TEST(ZT_AwarenessIndicator, IconValuesAndStateMachine)
{
    struct Case
    {
        unsigned int uType;
        bool bVehicle;
        // Matters for the vehicles of type 18, where 12 and 3 give different icons.
        unsigned int uVehicleType;
        float fValue;
    } const axCases[] = {{0, false, 0, 0.011f},  {5, false, 0, 0.041f},  {13, false, 0, 0.071f},
                         {18, true, 12, 0.431f}, {18, true, 3, 0.471f},  {6, true, 0, 0.501f},
                         {10, true, 0, 0.451f},  {15, false, 0, 0.0f},   {40, false, 0, 0.0f}};
    for (Case const& rxCase : axCases)
    {
        // Starting at -1 shows that the rows expecting 0 had it written and not merely left alone.
        float fValue = -1.0f;
        EXPECT_TRUE(I::IconValueOfType(rxCase.uType, rxCase.bVehicle, rxCase.uVehicleType, fValue));
        EXPECT_EQ(fValue, rxCase.fValue) << rxCase.uType;
    }
    // A type with no icon value returns false and must leave the caller's number untouched; 18 has
    // one only as a vehicle.
    float fKept = 0.5f;
    EXPECT_FALSE(I::IconValueOfType(18, false, 0, fKept));
    EXPECT_EQ(fKept, 0.5f);
    EXPECT_EQ(I::IconValueOfContainer(14), 0.481f);
    EXPECT_EQ(I::IconValueOfContainer(99), 0.601f);

    // A fade lasts a second of game time; a bad request removes.
    I xIndicator(1);
    EXPECT_EQ(xIndicator.GetState(), I::AWARENESS_NEW);
    // A new indicator already asks to be hidden, so the first state change moves it on without any
    // request from outside.
    EXPECT_EQ(xIndicator.GetRequestedState(), I::AWARENESS_HIDDEN);
    xIndicator.PerformStateChange();
    EXPECT_EQ(xIndicator.GetState(), I::AWARENESS_HIDDEN);
    // NEW cannot be asked for. The next state change goes straight to REMOVED, without passing
    // through the fade of REMOVING.
    xIndicator.RequestState(I::AWARENESS_NEW);
    xIndicator.PerformStateChange();
    EXPECT_EQ(xIndicator.GetState(), I::AWARENESS_REMOVED);
}
} // namespace zt_hud_awareness_system_test

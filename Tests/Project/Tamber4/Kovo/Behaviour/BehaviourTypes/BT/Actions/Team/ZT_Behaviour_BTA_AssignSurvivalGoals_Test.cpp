#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Team/ZT_Behaviour_BTA_AssignSurvivalGoals.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Team/ZT_TeamGoalsTestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstring>

namespace zt_team_goals_test
{
constexpr unsigned int kuOtherPlayer = 4001;

// The survival world of a test: players, goal volumes (a sphere of 5 m
// around each place), actors and the squads' survival states.
struct SurvivalWorld final : ZT_SurvivalGoals_Neighbours
{
    std::vector<Player> axPlayers;
    std::vector<Volume> axVolumes;
    std::map<unsigned int, SquadState> axStates;
    std::map<unsigned int, unsigned int> auSettled; // squad -> the volume it stands in at cover
    std::map<unsigned int, std::vector<Tolva_Vector_3>> axEngaged;

    void GetPlayers(std::vector<Player>& raxOut) const override { raxOut = axPlayers; }
    void GetVolumes(std::vector<Volume>& raxOut) const override { raxOut = axVolumes; }
    bool VolumeContains(unsigned int uGuid, Tolva_Vector_3 const& rxAt) const override
    {
        for (Volume const& rxVolume : axVolumes)
            if (rxVolume.uGuid == uGuid)
                return (rxVolume.xPosition - rxAt).MagnitudeSqd() < 25.0f;
        return false;
    }
    void SetVolumeOccupied(unsigned int uGuid, bool bOccupied) override
    {
        for (Volume& rxVolume : axVolumes)
            if (rxVolume.uGuid == uGuid)
                rxVolume.bOccupied = bOccupied;
    }
    bool GetActor(unsigned int uGuid, Tolva_Vector_3& rxAt, bool& rbAlive) const override
    {
        for (Player const& rxPlayer : axPlayers)
            if (rxPlayer.uActorGuid == uGuid)
            {
                rxAt = rxPlayer.xPosition;
                rbAlive = rxPlayer.bAlive;
                return true;
            }
        return false;
    }
    void GetSquadState(unsigned int uSquad, SquadState& rxOut) const override
    {
        rxOut = axStates.count(uSquad) ? axStates.at(uSquad) : SquadState();
    }
    void SetShadowTarget(unsigned int uSquad, unsigned int uTarget) override { axStates[uSquad].uShadowTarget = uTarget; }
    void SetSurvivalTarget(unsigned int uSquad, unsigned int uTarget) override { axStates[uSquad].uSurvivalTarget = uTarget; }
    void SetCapturePoint(unsigned int uSquad, unsigned int uPost) override { axStates[uSquad].uCapturePoint = uPost; }
    void SetSurvivalSearchPosition(unsigned int uSquad, Tolva_Vector_3 const& rxAt) override
    {
        axStates[uSquad].xSurvivalSearchPosition = rxAt;
    }
    void FreeCapturePoint(unsigned int uSquad) override { axStates[uSquad].uCapturePoint = kuNoGuid; }
    bool IsSquadInsideVolumeAndAtCover(unsigned int uSquad, unsigned int uVolume) const override
    {
        return auSettled.count(uSquad) && auSettled.at(uSquad) == uVolume;
    }
    void GetEngagedMemberPositions(unsigned int uSquad, std::vector<Tolva_Vector_3>& raxOut) const override
    {
        raxOut = axEngaged.count(uSquad) ? axEngaged.at(uSquad) : std::vector<Tolva_Vector_3>();
    }
    void DeescalateToHide(unsigned int) override {}
    std::vector<CommandPost> axPosts;
    void GetCommandPosts(std::vector<CommandPost>& raxOut) const override { raxOut = axPosts; }
    void SetCommandPostSquad(unsigned int uPost, unsigned int uSquad) override
    {
        for (CommandPost& rxPost : axPosts)
            if (rxPost.uGuid == uPost)
                rxPost.uAssignedSquad = uSquad;
    }
    unsigned int GetCommandPostState(unsigned int uVolumeGuid) const override
    {
        for (CommandPost const& rxPost : axPosts)
            if (rxPost.uGuid == uVolumeGuid)
                return rxPost.uState;
        return 0;
    }
};

class SurvivalGoalsTest : public TeamGoalsTest
{
protected:
    void SetUp() override
    {
        TeamGoalsTest::SetUp();
        ZT_Settings::SetGameMode(GAMEMODE_SURVIVAL);
        ZT_SurvivalGoals_Neighbours::Install(&m_xSurvival);
        AddPlayer(kuPlayer, Tolva_Vector_3());
    }
    void TearDown() override
    {
        ZT_SurvivalGoals_Neighbours::Install(nullptr);
        m_xSurvival = SurvivalWorld();
        ZT_Settings::SetGameMode(m_uMode);
        TeamGoalsTest::TearDown();
    }
    void AddPlayer(unsigned int uGuid, Tolva_Vector_3 const& rxAt)
    {
        m_xSurvival.axPlayers.push_back({uGuid, true, false, rxAt});
    }
    void AddVolume(unsigned int uGuid, Tolva_Vector_3 const& rxAt, bool bSniper = false)
    {
        m_xSurvival.axVolumes.push_back({uGuid, true, false, bSniper, false, rxAt});
        m_xWorld.axVolumes[uGuid] = rxAt;
    }
    // A squad that fights no one: not in combat, its threat the first player.
    ZT_TeamGoals_Neighbours::Squad& AddCalmSquad(unsigned int uGuid, Tolva_Vector_3 const& rxAt = Tolva_Vector_3())
    {
        m_xSurvival.axStates[uGuid].bInCombat = false;
        return AddSquad(uGuid, rxAt);
    }
    std::unique_ptr<ZT_Behaviour_BTA_AssignSurvivalGoals> Node()
    {
        auto pxNode = std::make_unique<ZT_Behaviour_BTA_AssignSurvivalGoals>(Brain());
        pxNode->Activate();
        return pxNode;
    }

    SurvivalWorld m_xSurvival;
    unsigned int const m_uMode = ZT_Settings::GetGameMode();
};

// Attack goals go to the nearest squad within 60 m of a threat in state 4;
// a held goal never moves, however near another squad is; a rocket man's
// squad wins only alone. One 0x8106 true when the first squad attacks.
TEST_F(SurvivalGoalsTest, AttackGoalsGoWithinTheAttackDistanceAndStay)
{
    struct Case
    {
        char const* szWhat;
        float fFirst, fSecond;   // distances to the threat; < 0: no such squad
        bool bFirstHolds, bRocketSecond;
        unsigned int uWinner;    // 999: none
    };
    Case const axCases[] = {
        {"a holder keeps the goal against a squad 35 m nearer", 40.0f, 5.0f, true, false, 7},
        {"61 m off never gets it", 61.0f, -1.0f, false, false, 999},
        {"59 m off gets it", 59.0f, -1.0f, false, false, 7},
        {"the nearer of two", 40.0f, 5.0f, false, false, 8},
        {"a rocket man's squad loses to a far one", 40.0f, 5.0f, false, true, 7},
        {"a rocket man's squad alone wins", -1.0f, 5.0f, false, true, 8},
    };
    for (Case const& rxCase : axCases)
    {
        TearDown();
        SetUp();
        if (rxCase.fFirst >= 0.0f)
            AddSquad(7, Tolva_Vector_3(rxCase.fFirst, 0.0f, 0.0f));
        if (rxCase.fSecond >= 0.0f)
            AddSquad(8, Tolva_Vector_3(rxCase.fSecond, 0.0f, 0.0f)).bHasRocketMan = rxCase.bRocketSecond;
        SetThreat(4);
        m_xWorld.auKnown[{7, kuPlayer}] = m_xWorld.auKnown[{8, kuPlayer}] = 4;
        auto pxNode = Node();
        ZT_AIGoal& rxAttack = Runtime(25);
        if (rxCase.bFirstHolds)
            rxAttack.AssignGoal(7);
        pxNode->Update(0.0f);
        pxNode->Update(0.0f);
        EXPECT_EQ(rxAttack.GetAssignedSquadGuid(), rxCase.uWinner) << rxCase.szWhat;
        if (rxCase.uWinner != 999)
        {
            if (!rxCase.bFirstHolds)
            {
                EXPECT_EQ(m_xSurvival.axStates[rxCase.uWinner].uSurvivalTarget, kuPlayer) << rxCase.szWhat;
            }
            EXPECT_EQ(m_xWorld.axMessages, (std::vector<std::pair<unsigned short, bool>>{{0x8106, true}})) << rxCase.szWhat;
        }
    }
}

// The last attacker losing its goal sends one 0x8106 false.
TEST_F(SurvivalGoalsTest, TheLastAttackerLeavingSendsOneFalse)
{
    AddSquad(7, Tolva_Vector_3(10.0f, 0.0f, 0.0f));
    SetThreat(4);
    m_xWorld.auKnown[{7, kuPlayer}] = 4;
    auto pxNode = Node();
    pxNode->Update(0.0f);
    ASSERT_EQ(Runtime(25).GetAssignedSquadGuid(), 7u);
    m_xWorld.auKnown[{7, kuPlayer}] = 1; // the squad lost the threat: the goal goes
    SetThreat(1);
    for (int i = 0; i < 3; ++i)
        pxNode->Update(0.0f);
    EXPECT_EQ(m_xWorld.axMessages, (std::vector<std::pair<unsigned short, bool>>{{0x8106, true}, {0x8106, false}}));
    EXPECT_FALSE(pxNode->GetAttackMessageSent());
}

// Squads without a goal take a support goal; a squad with a sniper takes a
// sniping goal and the nearest free sniper volume, which it then occupies.
TEST_F(SurvivalGoalsTest, FreeSquadsTakeSupportOrSnipingGoals)
{
    AddSquad(7, Tolva_Vector_3(100.0f, 0.0f, 0.0f)); // in combat: no searches
    AddCalmSquad(8, Tolva_Vector_3(30.0f, 0.0f, 0.0f));
    m_xSurvival.axStates[8].bSniper = true;
    AddVolume(500, Tolva_Vector_3(100.0f, 0.0f, 0.0f), true);
    AddVolume(501, Tolva_Vector_3(40.0f, 0.0f, 0.0f), true);
    auto pxNode = Node();
    pxNode->Update(0.0f);
    ASSERT_NE(GoalOf(7), nullptr);
    EXPECT_EQ(GoalOf(7)->GetGoalType(), 5u);
    ASSERT_NE(GoalOf(8), nullptr);
    EXPECT_EQ(GoalOf(8)->GetGoalType(), 4u);
    EXPECT_EQ(GoalOf(8)->GetCurrentState()->uGoalVolumeGuid, 501u);
    EXPECT_TRUE(m_xSurvival.axVolumes[1].bOccupied);
    EXPECT_FALSE(m_xSurvival.axVolumes[0].bOccupied);
}

// A support squad settled in its volume stays there as long as the tuning
// says (no blueprint: no stay), then hops to the nearest volume nearer the
// threat; within the engagement distance it never hops.
TEST_F(SurvivalGoalsTest, SupportSquadsHopTowardTheirThreatUnlessEngaged)
{
    struct Case
    {
        char const* szWhat;
        float fThreat;           // the player's place on the axis; the squad stands at 200
        unsigned int uVolume;    // where the goal points after two updates
    };
    Case const axCases[] = {
        {"a far threat: the nearer volume", 0.0f, 601},
        {"a threat within 60 m: it stays", 150.0f, 600},
    };
    for (Case const& rxCase : axCases)
    {
        TearDown();
        SetUp();
        m_xSurvival.axPlayers[0].xPosition = Tolva_Vector_3(rxCase.fThreat, 0.0f, 0.0f);
        AddSquad(7, Tolva_Vector_3(200.0f, 0.0f, 0.0f)); // in combat: no searches
        AddVolume(600, Tolva_Vector_3(200.0f, 0.0f, 0.0f));
        AddVolume(601, Tolva_Vector_3(160.0f, 0.0f, 0.0f));
        AddVolume(602, Tolva_Vector_3(100.0f, 0.0f, 0.0f));
        m_xSurvival.auSettled[7] = 600;
        auto pxNode = Node();
        ZT_AIGoal& rxSupport = Runtime(5);
        rxSupport.AssignGoal(7);
        rxSupport.GetCurrentState()->uGoalVolumeGuid = 600;
        pxNode->Update(1.0f);
        EXPECT_EQ(rxSupport.GetCurrentState()->uGoalVolumeGuid, rxCase.uVolume) << rxCase.szWhat;
        EXPECT_EQ(rxSupport.GetNearThreat(), rxCase.uVolume == 600) << rxCase.szWhat;
        EXPECT_EQ(rxSupport.GetStayInVolumeTimer(), ZT_AIGoal::kfNotRunning) << rxCase.szWhat << ": no stay runs";
    }
}

// The capture goal: the support squad nearest a post not yet taken claims
// it (a sniper's squad never does); a squad standing at the post takes it
// from the holder; within 20 m the goal points at the post itself, and
// once the post is taken the goal goes and the post has no squad again.
TEST_F(SurvivalGoalsTest, TheCaptureGoalGoesToTheNearestSupportSquadAndEndsWhenThePostIsTaken)
{
    constexpr unsigned int kuPost = 700;
    AddSquad(7, Tolva_Vector_3(100.0f, 0.0f, 0.0f));
    AddSquad(8, Tolva_Vector_3(50.0f, 0.0f, 0.0f));
    AddSquad(9, Tolva_Vector_3(32.0f, 0.0f, 0.0f));
    m_xSurvival.axStates[9].bSniper = true;
    AddVolume(501, Tolva_Vector_3(40.0f, 0.0f, 0.0f), true);
    ZT_SurvivalGoals_Neighbours::CommandPost xPost;
    xPost.uGuid = kuPost;
    xPost.bActive = true;
    xPost.xPosition = Tolva_Vector_3(30.0f, 0.0f, 0.0f);
    m_xSurvival.axPosts.push_back(xPost);
    auto pxNode = Node();
    ZT_AIGoal& rxCapture = Runtime(29);
    pxNode->Update(0.0f);
    EXPECT_EQ(rxCapture.GetAssignedSquadGuid(), 8u) << "the nearer support squad; the sniper's squad snipes";
    EXPECT_EQ(m_xSurvival.axStates[8].uCapturePoint, kuPost);
    EXPECT_EQ(m_xSurvival.axPosts[0].uAssignedSquad, 8u);
    ASSERT_NE(GoalOf(7), nullptr);
    EXPECT_EQ(GoalOf(7)->GetGoalType(), 5u);
    ASSERT_NE(GoalOf(9), nullptr);
    EXPECT_EQ(GoalOf(9)->GetGoalType(), 4u);

    // Squad 7 stands at the post: it takes the goal from squad 8.
    m_xSurvival.axPosts[0].uPresentSquad = 7;
    m_xWorld.axSquads[0].xPosition = Tolva_Vector_3(35.0f, 0.0f, 0.0f);
    pxNode->Update(0.0f);
    EXPECT_EQ(rxCapture.GetAssignedSquadGuid(), 7u);
    EXPECT_EQ(m_xSurvival.axStates[8].uCapturePoint, ZT_AIGoal::kuNoGuid);
    EXPECT_EQ(m_xSurvival.axStates[7].uCapturePoint, kuPost);
    EXPECT_EQ(m_xSurvival.axPosts[0].uAssignedSquad, 7u);
    pxNode->Update(0.0f);
    EXPECT_EQ(rxCapture.GetCurrentState()->uGoalVolumeGuid, kuPost) << "within 20 m the goal points at the post";

    m_xSurvival.axPosts[0].uState = 2;
    pxNode->Update(0.0f);
    EXPECT_NE(GoalOf(7), &rxCapture);
    EXPECT_EQ(rxCapture.GetAssignedSquadGuid(), ZT_AIGoal::kuNoGuid);
    EXPECT_EQ(m_xSurvival.axStates[7].uCapturePoint, ZT_AIGoal::kuNoGuid);
    EXPECT_EQ(m_xSurvival.axPosts[0].uAssignedSquad, ZT_AIGoal::kuNoGuid);
}

// Two squads on one player with another player free: the first switches
// its survival target to the free one, the second finds none and keeps
// its own; a member within 10 m of a player overrides.
TEST_F(SurvivalGoalsTest, CrowdedSquadsSpreadOverThePlayers)
{
    AddPlayer(kuOtherPlayer, Tolva_Vector_3(500.0f, 0.0f, 0.0f));
    AddCalmSquad(7);
    AddCalmSquad(8);
    AddCalmSquad(9);
    m_xSurvival.axStates[8].uSurvivalTarget = 77;
    m_xSurvival.axEngaged[9] = {Tolva_Vector_3(3.0f, 0.0f, 0.0f)};
    auto pxNode = Node();
    pxNode->Update(0.0f); // support goals for all three
    pxNode->Update(0.0f);
    EXPECT_EQ(m_xSurvival.axStates[7].uSurvivalTarget, kuOtherPlayer);
    EXPECT_EQ(m_xSurvival.axStates[8].uSurvivalTarget, 77u);
    EXPECT_EQ(m_xSurvival.axStates[9].uSurvivalTarget, kuPlayer);
}

// A support squad within 35 m of a threat it has lost gets a survival
// search goal at the threat's place; one 35 m off does not; the goal goes
// once the threat moves 30 m from there. A squad reacting to "Investigate"
// halts the goal removal of every squad after it.
TEST_F(SurvivalGoalsTest, SurvivalSearchesStartNearALostThreatAndEnd)
{
    for (float const fDistance : {34.0f, 35.0f})
    {
        TearDown();
        SetUp();
        AddCalmSquad(7, Tolva_Vector_3(fDistance, 0.0f, 0.0f));
        AddVolume(600, Tolva_Vector_3(20.0f, 0.0f, 0.0f)); // its support goal hops there
        auto pxNode = Node();
        Runtime(5).AssignGoal(7);
        pxNode->Update(0.0f);
        EXPECT_EQ(GoalOf(7)->GetGoalType(), fDistance < 35.0f ? 30u : 5u) << fDistance;
    }
    TearDown();
    SetUp();
    AddCalmSquad(6, Tolva_Vector_3(10.0f, 0.0f, 0.0f));
    AddCalmSquad(7, Tolva_Vector_3(10.0f, 0.0f, 0.0f));
    auto pxNode = Node();
    pxNode->Update(0.0f);
    ASSERT_NE(GoalOf(7), nullptr);
    ASSERT_EQ(GoalOf(7)->GetGoalType(), 30u);
    m_xSurvival.axPlayers[0].xPosition = Tolva_Vector_3(0.0f, 0.0f, 31.0f);
    m_xSurvival.axStates[6].bReacting = true;
    pxNode->Update(0.0f);
    ASSERT_NE(GoalOf(7), nullptr);
    EXPECT_EQ(GoalOf(7)->GetGoalType(), 30u) << "held while the squad before it reacts";
    m_xSurvival.axStates[6].bReacting = false;
    pxNode->Update(0.0f);
    EXPECT_EQ(GoalOf(7), nullptr) << "the threat moved 31 m from where the search began";
}

// Wave messages: the first only arms the increments; the node reports
// every message as not handled.
TEST_F(SurvivalGoalsTest, TheFirstWaveMessageArmsTheIncrements)
{
    auto pxNode = Node();
    Tolva_Message xWave;
    xWave.usMsgID = ZT_Behaviour_BTA_AssignSurvivalGoals::kusMsgWaveStarted;
    EXPECT_FALSE(pxNode->GetTuning().IsLevelArmed());
    EXPECT_FALSE(pxNode->HandleMessage(&xWave));
    EXPECT_TRUE(pxNode->GetTuning().IsLevelArmed());
    EXPECT_EQ(pxNode->GetTuning().fAttackDistanceSq, 3600.0f);
}

// Saved state: version 2 holds the attack flag, 1 none; 0 and newer read
// nothing after the word; a cut record is refused.
TEST_F(SurvivalGoalsTest, SavedStateReadsVersionsOneAndTwo)
{
    AddSquad(7, Tolva_Vector_3(10.0f, 0.0f, 0.0f));
    SetThreat(4);
    m_xWorld.auKnown[{7, kuPlayer}] = 4;
    auto pxNode = Node();
    pxNode->Update(0.0f);
    pxNode->Update(0.0f); // the count of attackers is taken before the goals are handed out
    ASSERT_TRUE(pxNode->GetAttackMessageSent());
    Tolva_Chunk_Memory_Stream xOut(256);
    pxNode->WriteToChunkStream(xOut);
    std::vector<unsigned char> const axWritten(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    struct Case
    {
        unsigned int uVersion, uDropTail;
        bool bRead, bAttack;
        unsigned int uRead; // 0: all
    };
    Case const axCases[] = {{2, 0, true, true, 0}, {1, 1, true, false, 0}, {0, 0, true, false, 4}, {3, 0, true, false, 4}, {2, 1, false, false, 0}};
    for (Case const& rxCase : axCases)
    {
        std::vector<unsigned char> axBytes(axWritten.begin(), axWritten.end() - rxCase.uDropTail);
        std::memcpy(axBytes.data(), &rxCase.uVersion, 4);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(axBytes.data()), static_cast<unsigned int>(axBytes.size()));
        ZT_Behaviour_BTA_AssignSurvivalGoals xRead(Brain());
        EXPECT_EQ(xRead.ReadFromChunkStream(xIn), rxCase.bRead) << "version " << rxCase.uVersion;
        if (!rxCase.bRead)
            continue;
        EXPECT_EQ(xRead.GetAttackMessageSent(), rxCase.bAttack) << "version " << rxCase.uVersion;
        EXPECT_EQ(xIn.GetPosition(), rxCase.uRead ? rxCase.uRead : axBytes.size()) << "version " << rxCase.uVersion;
    }
}
} // namespace zt_team_goals_test

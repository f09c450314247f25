/*
 * The tests run the team brains of both sides against a fake that hands out plain goals and notes
 * which are made, linked and destroyed. A test creates a side's brain, lets PostLoadInitialise or
 * a read record give it goals, then compares its lists with the fake's notes. The brains are
 * statics shared by all tests, so the fixture destroys them before and after each one. A brain
 * deletes its runtime goals through the fake, which must therefore stay installed until the brains
 * are gone.
 */
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Team.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Kovo/Behaviour/Kovo_BehaviourParams.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/Core/Kovo_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_Neighbours.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zt_brain_team_test
{
// The goals the fake hands out: the brain only passes their pointers on.
struct FakeGoal
{
    // Level goals are sorted by this, lowest first.
    int iPriority = 0;
    ZT_Team_BrainNeighbours::GoalSpec xSpec;
};
// The cast only changes the pointer's type. The result must come back through AsFake before it is
// read, since no real ZT_AIGoal lies behind it.
ZT_AIGoal* AsGoal(FakeGoal* pxGoal) { return reinterpret_cast<ZT_AIGoal*>(pxGoal); }
FakeGoal const& AsFake(ZT_AIGoal const* pxGoal) { return *reinterpret_cast<FakeGoal const*>(pxGoal); }

struct FakeTeams final : ZT_Team_BrainNeighbours
{
    struct Team
    {
        unsigned int uSide;
        // These stand for the level's goals. They belong to the fixture, which deletes them in
        // TearDown, and not to the brain that lists them.
        std::vector<FakeGoal*> apxGoals;
    };
    std::vector<Team> axTeams;
    // Goals made by CreateGoal, in order. The list does not own them: once their brain is
    // destroyed the pointers dangle, so tests clear it before looking at it again.
    std::vector<FakeGoal*> apxMade;
    // Identifiers in the order of the link calls, repeats included, so a goal linked twice shows
    // up twice.
    std::vector<unsigned int> auLinked;
    unsigned int uDestroyed = 0;
    int iGoodReads = 1000; // goals ReadGoal reads before it refuses

    unsigned int GetNumTeams() const override { return static_cast<unsigned int>(axTeams.size()); }
    unsigned int GetTeamSideHash(unsigned int u) const override { return axTeams[u].uSide; }
    unsigned int GetNumTeamGoals(unsigned int u) const override
    {
        return static_cast<unsigned int>(axTeams[u].apxGoals.size());
    }
    ZT_AIGoal* GetTeamGoal(unsigned int u, unsigned int g) const override { return AsGoal(axTeams[u].apxGoals[g]); }
    int GetGoalPriority(ZT_AIGoal const& rxGoal) const override { return AsFake(&rxGoal).iPriority; }
    // The new goal belongs to the caller until it comes back through DestroyGoal; the fake keeps a
    // pointer only to look at its spec.
    ZT_AIGoal* CreateGoal(GoalSpec const& rxSpec) override
    {
        apxMade.push_back(new FakeGoal{0, rxSpec});
        return AsGoal(apxMade.back());
    }
    void DestroyGoal(ZT_AIGoal* pxGoal) override
    {
        ++uDestroyed;
        delete &const_cast<FakeGoal&>(AsFake(pxGoal));
    }
    void LinkGoalToSquads(ZT_AIGoal& rxGoal) override { auLinked.push_back(AsFake(&rxGoal).xSpec.uIdentifier); }
    void WriteGoal(ZT_AIGoal const& rxGoal, Tolva_Chunk_Stream& rxStream) const override
    {
        // The identifier is all that is written, so a goal takes four bytes in the record. The
        // damage test counts on that size.
        rxStream << AsFake(&rxGoal).xSpec.uIdentifier;
    }
    ZT_AIGoal* ReadGoal(Tolva_RecordReader& rxIn) override
    {
        FakeGoal xGoal;
        // The counter is checked before the stream is touched, so a refusal takes no bytes. With
        // iGoodReads at 2, the first two calls read a goal and the third returns null.
        if (iGoodReads-- <= 0 || !rxIn.Read(xGoal.xSpec.uIdentifier))
            return nullptr;
        return AsGoal(new FakeGoal(xGoal));
    }
    bool GetLobbyPlayerEntityGuid(unsigned int uIndex, unsigned int& ruGuid) const override
    {
        // Only the first player has an entity. For a second one the call fails and the brain has
        // to fall back to 999.
        if (uIndex != 0)
            return false;
        ruGuid = 77;
        return true;
    }
};

// Gives the brain a second player to make goals for, one that GetLobbyPlayerEntityGuid has no
// entity for.
struct TwoPlayerLobby final : ZT_Settings_Neighbours
{
    bool HasLobby() const override { return true; }
    unsigned int GetNumLobbyPlayers() const override { return 2; }
};

class ZT_Brain_TeamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A game test run before may leave its team brains behind (they are
        // statics); each test here makes its own.
        ZT_Brain_Team::DestroyAxisBrain();
        // This comes before the fake is installed, so that goals of a leftover brain do not reach
        // its DestroyGoal, which would delete them as FakeGoals.
        ZT_Brain_Team::DestroyAlliedBrain();
        ZT_Team_BrainNeighbours::Install(&m_xTeams);
    }
    void TearDown() override
    {
        ZT_Brain_Team::DestroyAxisBrain();
        ZT_Brain_Team::DestroyAlliedBrain();
        ZT_Team_BrainNeighbours::Install(nullptr);
        // A test may have installed a lobby that was its own local variable, so the pointer must
        // not be left for the next test.
        ZT_Settings::SetNeighbours(nullptr);
        // The team goals go last, because the brains destroyed above held pointers to them.
        for (FakeTeams::Team& rxTeam : m_xTeams.axTeams)
            for (FakeGoal* pxGoal : rxTeam.apxGoals)
                delete pxGoal;
    }
    // Joins name and identifier, as in "Hide=10003", so that one comparison checks the text, the
    // numbering and the order of creation.
    std::vector<std::string> MadeNames() const
    {
        std::vector<std::string> axNames;
        for (FakeGoal const* pxGoal : m_xTeams.apxMade)
            axNames.push_back(pxGoal->xSpec.acName + std::string("=") + std::to_string(pxGoal->xSpec.uIdentifier));
        return axNames;
    }
    FakeTeams m_xTeams;
};

TEST_F(ZT_Brain_TeamTest, TheAxisBrainMakesItsGoalsForTheLobbysPlayers)
{
    ZT_Brain_Team* pxAxis = ZT_Brain_Team::CreateAxisBrain(0);
    // The second call asks for another tree and still gets the first brain, whose tree hash stays
    // as it was.
    EXPECT_EQ(ZT_Brain_Team::CreateAxisBrain(0x1234u), pxAxis) << "one brain per side";
    // A hash of 0 at creation selects the default tree.
    EXPECT_EQ(pxAxis->GetInitialTreeHash(), ZT_Brain_Team::kuDefaultTreeHash);
    pxAxis->PostLoadInitialise();
    // One search goal and one hide goal frame two goals for each player: 1 + 2 + 1 = 4 here, and 1
    // + 4 + 1 = 6 with the lobby of two below.
    EXPECT_EQ(MadeNames(), (std::vector<std::string>{"Search For Player =10000", "Attack Player 1=10001",
                                                     "Investigate 1=10002", "Hide=10003"}));
    EXPECT_EQ(m_xTeams.apxMade[1]->xSpec.uTargetGuid, 999u) << "without a lobby the player has no entity";
    EXPECT_EQ(pxAxis->GetRuntimeGoals().size(), 4u);

    // A lobby of two: the second player is not flagged as having an entity.
    TwoPlayerLobby xLobby;
    ZT_Settings::SetNeighbours(&xLobby);
    ZT_Brain_Team::DestroyAxisBrain();
    EXPECT_EQ(m_xTeams.uDestroyed, 4u) << "the runtime goals go with the brain";
    EXPECT_EQ(ZT_Brain_Team::GetAxisBrain(), nullptr);
    // The brain destroyed above has deleted these goals, so MadeNames must not read them again.
    m_xTeams.apxMade.clear();
    ZT_Brain_Team::CreateAxisBrain(0)->PostLoadInitialise();
    EXPECT_EQ(MadeNames(), (std::vector<std::string>{"Search For Player =10000", "Attack Player 1=10001",
                                                     "Investigate 1=10002", "Attack Player 2=10003",
                                                     "Investigate 2=10004", "Hide=10005"}));
    // Index 1 is the attack on player 1, who has entity 77. Index 3 is the attack on player 2, who
    // gets 999.
    EXPECT_EQ(m_xTeams.apxMade[1]->xSpec.uTargetGuid, 77u);
    EXPECT_EQ(m_xTeams.apxMade[2]->xSpec.uType, 27u);
    EXPECT_EQ(m_xTeams.apxMade[3]->xSpec.uTargetGuid, 999u);

    // The allied brain makes none.
    m_xTeams.apxMade.clear();
    ZT_Brain_Team::CreateAlliedBrain(0)->PostLoadInitialise();
    EXPECT_TRUE(m_xTeams.apxMade.empty());
}

// The specs are made without a brain or a lobby, from one player's guid and the survival flag. The
// 30 are three goals before the survival ones, then 1 capture, 10 support, 5 sniper, 10 search and
// the closing hide goal.
TEST_F(ZT_Brain_TeamTest, SurvivalGoalsRunOnFromTheFirstIdentifier)
{
    unsigned int const uGuid = 999;
    std::vector<ZT_Team_BrainNeighbours::GoalSpec> const axSpecs =
        ZT_Brain_Team::MakeRuntimeGoalSpecs(1, &uGuid, true);
    // The size is asserted because the cases below index up to 29.
    ASSERT_EQ(axSpecs.size(), 30u);
    for (unsigned int u = 0; u < axSpecs.size(); ++u)
        EXPECT_EQ(axSpecs[u].uIdentifier, 10000u + u);
    struct Case
    {
        unsigned int uIndex, uType, uColour;
        char const* szName;
    };
    // The rows take the first and last goal of each run, so a run that is too long or too short
    // shifts an index and fails.
    Case const axCases[] = {
        {3, 29, 0xFF00FF00u, "Capture CP(Survival) 1"},
        {4, 5, 0xFF00FFFFu, "Support (Survival) 1"},
        {13, 5, 0xFF00FFFFu, "Support (Survival) 10"},
        {14, 4, 0xFFFFFFFFu, "Sniper 1"},
        {18, 4, 0xFFFFFFFFu, "Sniper 5"},
        {19, 30, 0xFFFF00FFu, "Search For Player Survival 1"},
        {28, 30, 0xFFFF00FFu, "Search For Player Survival 10"},
        {29, 28, 0xFFDD0066u, "Hide"},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        EXPECT_EQ(axSpecs[rxCase.uIndex].uType, rxCase.uType);
        EXPECT_EQ(axSpecs[rxCase.uIndex].uColour, rxCase.uColour);
        EXPECT_STREQ(axSpecs[rxCase.uIndex].acName, rxCase.szName);
    }
}

TEST_F(ZT_Brain_TeamTest, LevelGoalsOfTheSideSortStablyByPriority)
{
    // Team 0 is the axis side, team 1 allied; equal priorities keep their order.
    auto Goal = [](int iPriority, unsigned int uTag) {
        FakeGoal* pxGoal = new FakeGoal;
        pxGoal->iPriority = iPriority;
        pxGoal->xSpec.uIdentifier = uTag;
        return pxGoal;
    };
    // Two teams share the axis side, so the brain has to gather goals from both before it sorts.
    m_xTeams.axTeams.push_back({ZT_Brain_Team::kuAxisSideHash, {Goal(5, 1), Goal(3, 2), Goal(5, 3)}});
    // The allied brain picks this team up, and its goal 9 must not appear in the axis order.
    m_xTeams.axTeams.push_back({0x1111u, {Goal(0, 9)}});
    m_xTeams.axTeams.push_back({ZT_Brain_Team::kuAxisSideHash, {Goal(1, 4), Goal(3, 5)}});
    ZT_Brain_Team* pxAxis = ZT_Brain_Team::CreateAxisBrain(0);
    pxAxis->PostLoadInitialise();
    std::vector<unsigned int> auOrder;
    for (ZT_AIGoal const* pxGoal : pxAxis->GetLevelGoals())
        auOrder.push_back(AsFake(pxGoal).xSpec.uIdentifier);
    // Gathered in team order, the goals are 1, 2, 3, 4, 5 with priorities 5, 3, 5, 1, 3.
    // Ascending, 4 comes first, then 2 and 5 with priority 3, then 1 and 3 with priority 5.
    EXPECT_EQ(auOrder, (std::vector<unsigned int>{4, 2, 5, 1, 3}));
    EXPECT_EQ(pxAxis->GetAllGoals().size(), 5u + 4u) << "level goals, then the runtime goals";
    ZT_Brain_Team* pxAllied = ZT_Brain_Team::CreateAlliedBrain(0);
    pxAllied->PostLoadInitialise();
    ASSERT_EQ(pxAllied->GetLevelGoals().size(), 1u);
    EXPECT_EQ(AsFake(pxAllied->GetLevelGoals()[0]).xSpec.uIdentifier, 9u);
}

TEST_F(ZT_Brain_TeamTest, ABrainWhoseTreeFinishesGetsItAgain)
{
    Kovo_System::Initialise();
    // The tree is registered under the same hash that the brain is created with, which is how the
    // brain finds it.
    Kovo_BehaviourTree* pxTree = new Kovo_BehaviourTree(0x5151u);
    pxTree->AdoptNodes(new Kovo_BehaviourParams_BTA_Idle()); // ended below
    ASSERT_TRUE(Kovo_BehaviourTree_System::AddBT(pxTree));
    ZT_Brain_Team* pxAxis = ZT_Brain_Team::CreateAxisBrain(0x5151u);
    Tolva_Message xActivate;
    // Handling message 3 puts the brain's tree on top.
    xActivate.usMsgID = 3;
    pxAxis->HandleMessage(&xActivate);
    ASSERT_NE(pxAxis->GetTopBehaviour(), nullptr);
    pxAxis->GetTopBehaviour()->SetFinished(true);
    // UpdateBehaviours only pops the finished tree. Putting the initial tree back is left to
    // DoPerFrameUpdate, so the two calls are checked one by one.
    pxAxis->UpdateBehaviours(0.1f);
    EXPECT_EQ(pxAxis->GetTopBehaviour(), nullptr) << "the finished tree is popped";
    pxAxis->DoPerFrameUpdate(0.1f);
    ASSERT_NE(pxAxis->GetTopBehaviour(), nullptr);
    EXPECT_EQ(pxAxis->GetTopBehaviour()->GetBTHashID(), 0x5151u);
    // The brain still has a running behaviour, so it is destroyed while the Kovo system is up.
    // TearDown would come only after the shutdown.
    ZT_Brain_Team::DestroyAxisBrain();
    Kovo_System::Reset();
    Kovo_System::Shutdown();
}

// A brain read with a checkpoint runs on with its tree as read: its level
// goals are the remade team entities' (sorted), its read runtime goals go
// back to their squads and none is made; resumed again, nothing changes.
TEST_F(ZT_Brain_TeamTest, ABrainReadWithACheckpointFindsItsSidesGoalsAndRunsOn)
{
    Kovo_System::Initialise();
    Kovo_BehaviourTree* pxTree = new Kovo_BehaviourTree(0x5252u);
    pxTree->AdoptNodes(new Kovo_BehaviourParams_BTA_Idle());
    ASSERT_TRUE(Kovo_BehaviourTree_System::AddBT(pxTree));
    auto Goal = [](int iPriority, unsigned int uTag) {
        FakeGoal* pxGoal = new FakeGoal;
        pxGoal->iPriority = iPriority;
        pxGoal->xSpec.uIdentifier = uTag;
        return pxGoal;
    };
    m_xTeams.axTeams.push_back({ZT_Brain_Team::kuAxisSideHash, {Goal(5, 1), Goal(3, 2)}});
    ZT_Brain_Team* pxSaved = ZT_Brain_Team::CreateAxisBrain(0x5252u);
    pxSaved->PostLoadInitialise();
    Tolva_Message xActivate;
    xActivate.usMsgID = 3;
    pxSaved->HandleMessage(&xActivate);
    ASSERT_NE(pxSaved->GetTopBehaviour(), nullptr);
    Tolva_Chunk_Memory_Stream xOut(512u);
    pxSaved->WriteToChunkStream(xOut);
    // This deletes the four runtime goals but not the level goals, which the loop below still has
    // to delete.
    ZT_Brain_Team::DestroyAxisBrain();

    // The load made the team entities anew: their goals are others.
    for (FakeGoal* pxGoal : m_xTeams.axTeams[0].apxGoals)
        delete pxGoal;
    // The new tags 11 and 12 tell these goals from the old 1 and 2, so the brain must have looked
    // its teams up again.
    m_xTeams.axTeams[0].apxGoals = {Goal(5, 11), Goal(3, 12)};
    // A team of the other side is added as well, whose goal 19 must stay out of the axis brain's
    // list.
    m_xTeams.axTeams.push_back({0x1111u, {Goal(0, 19)}});
    m_xTeams.apxMade.clear();
    m_xTeams.auLinked.clear();
    ZT_Brain_Team* pxRead = ZT_Brain_Team::CreateAxisBrain(0x5252u);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(pxRead->ReadFromChunkStream(xIn));
    // Reading alone leaves the brain inactive; ResumeAfterCheckpointLoad is what starts it.
    ASSERT_FALSE(pxRead->IsActive());
    // Nothing is cleared between the passes. A second resume that linked or gathered again would
    // leave eight links or more than two level goals.
    for (unsigned int uPass = 0; uPass < 2; ++uPass)
    {
        SCOPED_TRACE(uPass == 0 ? "resumed" : "resumed again");
        pxRead->ResumeAfterCheckpointLoad();
        EXPECT_TRUE(pxRead->IsActive());
        ASSERT_NE(pxRead->GetTopBehaviour(), nullptr);
        EXPECT_EQ(pxRead->GetTopBehaviour()->GetBTHashID(), 0x5252u);
        EXPECT_TRUE(pxRead->GetTopBehaviour()->IsActive());
        std::vector<unsigned int> auLevel;
        for (ZT_AIGoal const* pxGoal : pxRead->GetLevelGoals())
            auLevel.push_back(AsFake(pxGoal).xSpec.uIdentifier);
        EXPECT_EQ(auLevel, (std::vector<unsigned int>{12, 11}));
        EXPECT_EQ(pxRead->GetAllGoals().size(), 2u + 4u);
        EXPECT_TRUE(m_xTeams.apxMade.empty());
        EXPECT_EQ(m_xTeams.auLinked, (std::vector<unsigned int>{10000, 10001, 10002, 10003}));
    }
    ZT_Brain_Team::DestroyAxisBrain();
    Kovo_System::Reset();
    Kovo_System::Shutdown();
}

TEST_F(ZT_Brain_TeamTest, TheRecordKeepsTheRuntimeGoalsAndRefusesDamage)
{
    ZT_Brain_Team* pxAxis = ZT_Brain_Team::CreateAxisBrain(0);
    pxAxis->PostLoadInitialise();
    Tolva_Chunk_Memory_Stream xOut(256u);
    pxAxis->WriteToChunkStream(xOut);
    unsigned char const* const pucOut = static_cast<unsigned char const*>(xOut.GetBuffer());
    // Each damaged case below starts from a fresh copy of this whole record.
    std::vector<unsigned char> const aucRecord(pucOut, pucOut + xOut.GetPosition());

    // Read back into a fresh brain: the goals are linked to their squads, none is made.
    ZT_Brain_Team::DestroyAxisBrain();
    m_xTeams.apxMade.clear();
    ZT_Brain_Team* pxLoaded = ZT_Brain_Team::CreateAxisBrain(0);
    Tolva_Chunk_Memory_Stream xIn(aucRecord.data(), static_cast<unsigned int>(aucRecord.size()));
    ASSERT_TRUE(pxLoaded->ReadFromChunkStream(xIn));
    // With this flag set, PostLoadInitialise links the goals it was given and makes no new ones.
    EXPECT_TRUE(pxLoaded->GoalsLoaded());
    pxLoaded->PostLoadInitialise();
    EXPECT_TRUE(m_xTeams.apxMade.empty());
    // The list was not cleared after the first brain, so four entries also show that making goals
    // links nothing through this call.
    EXPECT_EQ(m_xTeams.auLinked, (std::vector<unsigned int>{10000, 10001, 10002, 10003}));

    // Damaged records: nothing is kept from them.
    struct Case
    {
        char const* szWhat;
        unsigned int uVersion;   // written first
        int iCut;                // bytes cut off the end (-1: a count of 1000 goals)
        int iGoodReads;
    };
    for (Case const& rxCase : {Case{"newer version", 3, 0, 1000}, Case{"count past the bytes left", 2, -1, 1000},
                               Case{"cut inside a goal", 2, 2, 1000}, Case{"a goal that does not read", 2, 0, 2}})
    {
        SCOPED_TRACE(rxCase.szWhat);
        std::vector<unsigned char> aucBad = aucRecord;
        // Byte 0 is the low byte of the version. The last three cases write 2, which the brain
        // reads, so their refusal comes from the other damage.
        aucBad[0] = static_cast<unsigned char>(rxCase.uVersion);
        // Two bytes off the end leave half of the fourth goal's identifier, after three whole
        // goals.
        if (rxCase.iCut > 0)
            aucBad.resize(aucBad.size() - static_cast<std::size_t>(rxCase.iCut));
        if (rxCase.iCut < 0)
        {
            // The record ends with a four-byte count and four goals of four bytes. Both are
            // removed and a new count is put in their place: E8 03 00 00 is 0x3E8, or 1000, lowest
            // byte first, with no goal behind it.
            aucBad.resize(aucBad.size() - 16u - 4u);
            for (unsigned char ucByte : {0xE8, 0x03, 0x00, 0x00})
                aucBad.push_back(ucByte);
        }
        m_xTeams.iGoodReads = rxCase.iGoodReads;
        // The counter already holds goals destroyed earlier in the test, so only the difference
        // belongs to this case.
        unsigned int const uDestroyedBefore = m_xTeams.uDestroyed;
        // A brain of its own for each case, apart from the side's static one, starts with no
        // goals. The counts are read before it goes out of scope.
        ZT_Brain_Team xBrain(new ZT_Team_BrainInterface, true, 0);
        Tolva_Chunk_Memory_Stream xBad(aucBad.data(), static_cast<unsigned int>(aucBad.size()));
        EXPECT_FALSE(xBrain.ReadFromChunkStream(xBad));
        EXPECT_TRUE(xBrain.GetRuntimeGoals().empty());
        EXPECT_FALSE(xBrain.GoalsLoaded());
        // Only the last case has this value: two goals are read, the third is refused, and both
        // must be destroyed.
        if (rxCase.iGoodReads == 2)
        {
            EXPECT_EQ(m_xTeams.uDestroyed - uDestroyedBefore, 2u) << "the goals read before the fault are deleted";
        }
    }
}
// The AI system's record holds both sides' brains: each is made when its
// side has none, written, and read back into a brain made for it; a damaged
// team record fails the read and leaves no goal behind.
TEST_F(ZT_Brain_TeamTest, TheAISystemsTeamSubRecordsAreTheBrainsRecords)
{
    using Neighbours = Kovo_Project_Neighbours;
    Neighbours& rxDefault = Neighbours::Get();
    ASSERT_EQ(nullptr, ZT_Brain_Team::GetAxisBrain());
    ZT_Brain_Team::CreateAxisBrain(0)->PostLoadInitialise(); // four runtime goals
    Tolva_Chunk_Memory_Stream xOut(512u);
    rxDefault.WriteRecord(Neighbours::RECORD_AXIS_TEAM, xOut);
    // The end of the axis record is also where the allied one starts. It is used below to check
    // the reader and to place the cut.
    unsigned int const uAxisBytes = xOut.GetPosition();
    rxDefault.WriteRecord(Neighbours::RECORD_ALLIED_TEAM, xOut);
    ASSERT_NE(nullptr, ZT_Brain_Team::GetAlliedBrain()) << "the missing side's brain is made to write it";
    // A brain without goals still writes some bytes.
    EXPECT_GT(xOut.GetPosition(), uAxisBytes);
    unsigned char const* const pucOut = static_cast<unsigned char const*>(xOut.GetBuffer());
    std::vector<unsigned char> const aucRecord(pucOut, pucOut + xOut.GetPosition());

    ZT_Brain_Team::DestroyAxisBrain();
    ZT_Brain_Team::DestroyAlliedBrain();
    m_xTeams.apxMade.clear();
    {
        Tolva_Chunk_Memory_Stream xIn(aucRecord.data(), static_cast<unsigned int>(aucRecord.size()));
        Tolva_RecordReader xReader(xIn);
        ASSERT_TRUE(rxDefault.ReadRecord(Neighbours::RECORD_AXIS_TEAM, xReader));
        // If the reader stopped anywhere else, the allied record would be read from the wrong
        // place.
        EXPECT_EQ(xReader.GetPosition(), uAxisBytes) << "the reader follows the brain's record";
        ASSERT_TRUE(rxDefault.ReadRecord(Neighbours::RECORD_ALLIED_TEAM, xReader));
        EXPECT_EQ(xReader.GetPosition(), aucRecord.size());
    }
    ASSERT_NE(nullptr, ZT_Brain_Team::GetAxisBrain());
    ASSERT_NE(nullptr, ZT_Brain_Team::GetAlliedBrain());
    EXPECT_EQ(4u, ZT_Brain_Team::GetAxisBrain()->GetRuntimeGoals().size());
    EXPECT_TRUE(ZT_Brain_Team::GetAlliedBrain()->GetRuntimeGoals().empty());
    ZT_Brain_Team::GetAxisBrain()->PostLoadInitialise();
    EXPECT_TRUE(m_xTeams.apxMade.empty()) << "loaded goals are not made again";

    // Cut inside the axis brain's goals.
    ZT_Brain_Team::DestroyAxisBrain();
    // The stream ends two bytes before the axis record does, in the middle of the fourth goal's
    // identifier.
    Tolva_Chunk_Memory_Stream xCut(aucRecord.data(), uAxisBytes - 2u);
    Tolva_RecordReader xCutReader(xCut);
    EXPECT_FALSE(rxDefault.ReadRecord(Neighbours::RECORD_AXIS_TEAM, xCutReader));
    // The brain made for the read stays although the read failed, but the three goals before the
    // cut are not kept.
    ASSERT_NE(nullptr, ZT_Brain_Team::GetAxisBrain());
    EXPECT_TRUE(ZT_Brain_Team::GetAxisBrain()->GetRuntimeGoals().empty());
}
} // namespace zt_brain_team_test

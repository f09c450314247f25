#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_AIGoal.h"

#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_GoalVolume.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_System.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Team.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace zt_aigoal_test
{
// Squads with brains that take every tree unless told otherwise, goal
// volumes that only record their occupied flag, one player info.
struct FakeSquads final : ZT_AIGoal_Neighbours
{
    struct Squad
    {
        bool bBrain = true;
        bool bTakesTrees = true;
        ZT_AIGoal* pxGoal = nullptr;
        unsigned int uTree = 0;
    };
    std::map<unsigned int, Squad> axSquads;
    std::vector<std::string> axEvents;
    std::map<unsigned int, bool> abOccupied;

    bool SquadHasBrain(unsigned int u) const override { return axSquads.count(u) && axSquads.at(u).bBrain; }
    ZT_AIGoal* GetSquadAssignedGoal(unsigned int u) const override { return axSquads.count(u) ? axSquads.at(u).pxGoal : nullptr; }
    void SetSquadAssignedGoal(unsigned int u, ZT_AIGoal* pxGoal) override
    {
        if (axSquads.count(u))
            axSquads[u].pxGoal = pxGoal;
    }
    bool PushSquadGoalBT(unsigned int u, unsigned int uTree) override
    {
        axSquads[u].uTree = uTree;
        return axSquads[u].bTakesTrees;
    }
    void OnSquadGoalAssigned(unsigned int u, unsigned int uType) override { Note("on", u, uType); }
    void OnSquadGoalUnassigned(unsigned int u, unsigned int uType) override { Note("off", u, uType); }
    void SetGoalVolumeOccupied(unsigned int uVolume, bool b) override { abOccupied[uVolume] = b; }
    bool GetPlayerInfoActorGuid(unsigned int uInfo, unsigned int& ruActor) const override
    {
        if (uInfo != 1000)
            return false;
        ruActor = 4000;
        return true;
    }
    void Note(char const* sz, unsigned int u, unsigned int uType)
    {
        axEvents.push_back(std::string(sz) + " " + std::to_string(u) + " type " + std::to_string(uType));
    }
};

class ZT_AIGoalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZT_AIGoal::Test_Reset();
        ZT_LockSpace::Initialise();
        ZT_AIGoal_Neighbours::Install(&m_xSquads);
        for (unsigned int u : {7u, 8u, 9u})
            m_xSquads.axSquads[u];
    }
    void TearDown() override
    {
        ZT_AIGoal_Neighbours::Install(nullptr);
        ZT_LockSpace::Shutdown();
        ZT_AIGoal::Test_Reset();
    }
    static void SetType(ZT_AIGoal& rxGoal, unsigned int uType, unsigned int uTree = 0x7000u)
    {
        rxGoal.GetCurrentState()->uGoalType = uType;
        rxGoal.GetCurrentState()->uBehaviourTreeHash = uTree;
    }
    FakeSquads m_xSquads;
};

std::vector<unsigned char> Bytes(Tolva_Chunk_Memory_Stream const& rxOut)
{
    unsigned char const* puc = static_cast<unsigned char const*>(rxOut.GetBuffer());
    return std::vector<unsigned char>(puc, puc + rxOut.GetPosition());
}

std::vector<unsigned char> Written(ZT_AIGoal const& rxGoal)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxGoal.WriteToChunkStream(xOut);
    return Bytes(xOut);
}

bool ReadInto(ZT_AIGoal& rxGoal, std::vector<unsigned char> const& raucBytes)
{
    Tolva_Chunk_Memory_Stream xIn(raucBytes.data(), static_cast<unsigned int>(raucBytes.size()));
    return rxGoal.ReadFromChunkStream(xIn);
}

TEST(ZT_AIGoalTypes, NamesTreesAndMultiSquadTypes)
{
    struct Case
    {
        unsigned int uType;
        char const* szName;
        bool bMulti;
    };
    for (Case const& rx : {Case{0, "No Type", false}, Case{1, "Defend Location", false}, Case{2, "Location", false},
                           Case{4, "Sniper", true}, Case{5, "Support(Survival)", false}, Case{25, "Attack Player", false},
                           Case{26, "Search", true}, Case{28, "Hide", true}, Case{29, "Capture CP (Survival)", false},
                           Case{30, "Search Survival", false}, Case{6, "No Type", false}, Case{24, "No Type", false},
                           Case{31, "No Type", false}, Case{0xFFFFFFFFu, "No Type", false}})
    {
        SCOPED_TRACE(rx.uType);
        EXPECT_STREQ(ZT_AIGoal::GetGoalTypeName(rx.uType), rx.szName);
        EXPECT_EQ(ZT_AIGoal::IsMultiSquadType(rx.uType), rx.bMulti);
    }
    EXPECT_EQ(ZT_AIGoal::GetDefaultBTHashID(0), 0u);
    EXPECT_EQ(ZT_AIGoal::GetDefaultBTHashID(77), 0u);
    EXPECT_NE(ZT_AIGoal::GetDefaultBTHashID(26), 0u);
    EXPECT_EQ(ZT_AIGoal::GetDefaultBTHashID(29), ZT_AIGoal::GetDefaultBTHashID(5)) << "the survival support types share a tree";
    EXPECT_NE(ZT_AIGoal::GetDefaultBTHashID(26), ZT_AIGoal::GetDefaultBTHashID(30));
}

TEST_F(ZT_AIGoalTest, ANewGoalHasItsDefaultStateAndNumbersTheNext)
{
    ZT_AIGoal xFirst(55), xSecond(55);
    EXPECT_EQ(xFirst.GetGoalId(), 0);
    EXPECT_EQ(xSecond.GetGoalId(), 1);
    ASSERT_EQ(xFirst.GetNumStates(), 1u);
    EXPECT_EQ(xFirst.GetCurrentState()->iStateId, 1);
    EXPECT_STREQ(xFirst.GetCurrentState()->xName.c_str(), "State 1");
    EXPECT_STREQ(xFirst.GetName().c_str(), "Unnamed");
    EXPECT_EQ(xFirst.GetAssignedSquadGuid(), 999u);
    ZT_GoalState* const pxAdded = xFirst.AddState(std::make_unique<ZT_GoalState>());
    EXPECT_EQ(pxAdded->iStateId, 2);
    EXPECT_STREQ(pxAdded->xName.c_str(), "State 2");
    EXPECT_EQ(xFirst.GetNextStateNumber(), 3u);
    EXPECT_EQ(xFirst.GetCurrentState()->iStateId, 1) << "adding does not change the current state";
}

TEST_F(ZT_AIGoalTest, OnlyMultiSquadTypesTakeASecondSquad)
{
    struct Case
    {
        unsigned int uType;
        std::vector<unsigned int> auAssigned;
    };
    for (Case const& rx : {Case{4, {7, 8}}, Case{26, {7, 8}}, Case{28, {7, 8}}, Case{2, {7}}, Case{25, {7}}})
    {
        SCOPED_TRACE(rx.uType);
        ZT_AIGoal xGoal(55);
        SetType(xGoal, rx.uType);
        xGoal.AssignGoal(7);
        xGoal.AssignGoal(8);
        xGoal.AssignGoal(999);
        EXPECT_EQ(xGoal.GetAssignedSquadGuids(), rx.auAssigned);
        EXPECT_EQ(m_xSquads.axSquads[7].pxGoal, &xGoal);
        EXPECT_EQ(m_xSquads.axSquads[7].uTree, 0x7000u) << "the squad's brain runs the state's tree";
        EXPECT_EQ(m_xSquads.axSquads[8].pxGoal, rx.auAssigned.size() == 2 ? &xGoal : nullptr);
        xGoal.UnassignGoal(999);
        EXPECT_EQ(m_xSquads.axSquads[7].pxGoal, nullptr);
        EXPECT_EQ(m_xSquads.axSquads[8].pxGoal, nullptr);
    }
}

TEST_F(ZT_AIGoalTest, ANewSingleSquadGoalTakesTheSquadOffItsOldOne)
{
    ZT_AIGoal xOld(55), xMulti(55), xNew(55);
    SetType(xOld, 2);
    SetType(xMulti, 4);
    SetType(xNew, 1, 0x7100u);
    xOld.AssignGoal(7);
    xNew.AssignGoal(7);
    EXPECT_TRUE(xOld.GetAssignedSquadGuids().empty());
    EXPECT_EQ(xNew.GetAssignedSquadGuids(), (std::vector<unsigned int>{7}));
    EXPECT_EQ(m_xSquads.axSquads[7].pxGoal, &xNew);
    EXPECT_EQ(m_xSquads.axEvents, (std::vector<std::string>{"on 7 type 2", "off 7 type 2", "on 7 type 1"}));

    // A multi-squad previous goal keeps the squad in its list.
    xMulti.AssignGoal(8);
    ZT_AIGoal xOther(55);
    SetType(xOther, 3);
    xOther.AssignGoal(8);
    EXPECT_EQ(xMulti.GetAssignedSquadGuids(), (std::vector<unsigned int>{8}));
    EXPECT_EQ(m_xSquads.axSquads[8].pxGoal, &xOther);
}

TEST_F(ZT_AIGoalTest, ASquadWithoutABrainOrRefusingTheTreeStaysWithoutTheGoal)
{
    m_xSquads.axSquads[7].bBrain = false;
    m_xSquads.axSquads[8].bTakesTrees = false;
    ZT_AIGoal xGoal(55);
    SetType(xGoal, 4);
    for (unsigned int u : {7u, 8u, 12345u})
        xGoal.AssignGoal(u);
    EXPECT_TRUE(xGoal.GetAssignedSquadGuids().empty());
    EXPECT_EQ(m_xSquads.axSquads[7].pxGoal, nullptr);
    EXPECT_EQ(m_xSquads.axSquads[8].pxGoal, nullptr);
    EXPECT_TRUE(m_xSquads.axEvents.empty());

    // A deleted goal leaves no squad pointing at it.
    m_xSquads.axSquads[8].bTakesTrees = true;
    auto pxGone = std::make_unique<ZT_AIGoal>(55);
    pxGone->AssignGoal(8);
    ASSERT_EQ(m_xSquads.axSquads[8].pxGoal, pxGone.get());
    pxGone.reset();
    EXPECT_EQ(m_xSquads.axSquads[8].pxGoal, nullptr);
}

TEST_F(ZT_AIGoalTest, TheLastSquadOffASearchDropsTheSearchLocks)
{
    struct Case
    {
        unsigned int uType;
        bool bLocksGo;
    };
    for (Case const& rx : {Case{26, true}, Case{30, true}, Case{28, false}, Case{2, false}})
    {
        SCOPED_TRACE(rx.uType);
        ZT_LockSpace::Reset();
        ZT_LockSpace::RegisterLock(Tolva_Vector_3(0.0f, 0.0f, 0.0f), 999, 1, 2.0f);
        ZT_LockSpace::RegisterLock(Tolva_Vector_3(9.0f, 0.0f, 0.0f), 999, 0, 2.0f);
        ZT_AIGoal xGoal(55);
        SetType(xGoal, rx.uType);
        xGoal.GetCurrentState()->uGoalVolumeGuid = 600;
        xGoal.AssignGoal(7);
        xGoal.AssignGoal(8);
        xGoal.SetNearThreat(true);
        if (xGoal.GetAssignedSquadGuids().size() == 2)
        {
            xGoal.UnassignGoal(7);
            EXPECT_EQ(ZT_LockSpace::GetNumLocks(), 2u) << "one of several squads off keeps the locks";
            EXPECT_FALSE(xGoal.GetNearThreat());
            xGoal.UnassignGoal(7);
            EXPECT_EQ(xGoal.GetAssignedSquadGuids(), (std::vector<unsigned int>{8}));
            xGoal.UnassignGoal(8);
        }
        else
        {
            xGoal.UnassignGoal(7);
        }
        EXPECT_TRUE(xGoal.GetAssignedSquadGuids().empty());
        EXPECT_EQ(ZT_LockSpace::GetNumLocks(), rx.bLocksGo ? 1u : 2u) << "only type-1 locks go";
        EXPECT_FALSE(m_xSquads.abOccupied[600]) << "a free goal frees its volume";
    }
}

TEST_F(ZT_AIGoalTest, ThreatsAndStates)
{
    ZT_AIGoal xGoal(55);
    for (unsigned int u : {999u, 4000u, 4001u})
        EXPECT_TRUE(xGoal.CanAssignToThreat(u)) << "a goal without a threat player takes every threat";
    xGoal.SetThreatGuid(1000);
    EXPECT_TRUE(xGoal.CanAssignToThreat(4000)) << "the player's actor";
    EXPECT_FALSE(xGoal.CanAssignToThreat(4001));
    EXPECT_TRUE(xGoal.CanAssignToThreat(999));
    xGoal.SetThreatGuid(1001);
    EXPECT_FALSE(xGoal.CanAssignToThreat(4000)) << "no such player info";

    // The current state's volume is occupied, the old one's freed; the
    // squad list makes room for the new type.
    xGoal.GetCurrentState()->uGoalVolumeGuid = 600;
    struct Volumes final : ZT_Navigation_Neighbours
    {
        bool GoalVolumeContains(unsigned int uGuid, Tolva_Vector_3 const& rxAt, bool& rbInside) override
        {
            rbInside = rxAt.x < 5.0f;
            return uGuid == 600;
        }
    } xVolumes;
    ZT_Navigation_Neighbours::Install(&xVolumes);
    EXPECT_TRUE(xGoal.Contains(Tolva_Vector_3(1.0f, 0.0f, 0.0f))) << "the current state's volume answers";
    EXPECT_FALSE(xGoal.Contains(Tolva_Vector_3(6.0f, 0.0f, 0.0f)));
    ZT_GoalState* const pxSecond = xGoal.AddState(std::make_unique<ZT_GoalState>());
    pxSecond->uGoalVolumeGuid = 601;
    pxSecond->uGoalType = 26;
    xGoal.SetCurrentState(pxSecond);
    EXPECT_EQ(xGoal.GetCurrentState(), pxSecond);
    EXPECT_FALSE(xGoal.Contains(Tolva_Vector_3(1.0f, 0.0f, 0.0f))) << "no volume 601";
    ZT_Navigation_Neighbours::Install(nullptr);
    EXPECT_EQ(m_xSquads.abOccupied, (std::map<unsigned int, bool>{{600, false}, {601, true}}));
    EXPECT_GE(xGoal.GetAssignedSquadGuids().capacity(), 64u);
    ZT_GoalState xStranger;
    xGoal.SetCurrentState(&xStranger);
    EXPECT_EQ(xGoal.GetCurrentState(), pxSecond) << "a state of another goal is ignored";
    EXPECT_EQ(xGoal.FindState(1)->uGoalVolumeGuid, 600u);
}

TEST_F(ZT_AIGoalTest, TheRecordRoundTripsAndRaisesTheGoalIds)
{
    ZT_AIGoal xGoal(55);
    xGoal.SetGoalId(41);
    xGoal.SetName("Hold the crates");
    xGoal.SetDebugColour(0xFF00FF00u);
    xGoal.SetThreatGuid(1000);
    SetType(xGoal, 4, 0x7200u);
    xGoal.GetCurrentState()->iPriority = -3;
    ZT_GoalState* const pxSecond = xGoal.AddState(std::make_unique<ZT_GoalState>());
    pxSecond->bActive = false;
    pxSecond->uGoalVolumeGuid = 601;
    xGoal.AssignGoal(7);
    xGoal.AssignGoal(9);
    xGoal.SetCurrentState(pxSecond);
    std::vector<unsigned char> const aucRecord = Written(xGoal);

    ZT_AIGoal xRead(999);
    ASSERT_TRUE(ReadInto(xRead, aucRecord));
    EXPECT_EQ(Written(xRead), aucRecord);
    EXPECT_EQ(xRead.GetGoalId(), 41);
    EXPECT_EQ(xRead.GetTeamGuid(), 55u);
    EXPECT_EQ(xRead.GetCurrentState()->iStateId, 2);
    EXPECT_EQ(xRead.GetAssignedSquadGuids(), (std::vector<unsigned int>{7, 9}));
    EXPECT_EQ(ZT_AIGoal::GetNextGoalID(), 42) << "reading raises the id counter above the goal's";

    // Damaged records leave the goal as it was.
    struct Case
    {
        char const* szWhat;
        unsigned int uVersion;
        std::size_t uKeep; // bytes kept (0: all)
        unsigned int uStateCount;
    };
    for (Case const& rx : {Case{"newer version", 16, 0, 2}, Case{"cut in the states", 15, 60, 2},
                           Case{"cut before the current id", 15, aucRecord.size() - 2, 2},
                           Case{"state count past the bytes left", 15, 0, 1000000}})
    {
        SCOPED_TRACE(rx.szWhat);
        std::vector<unsigned char> aucBad = aucRecord;
        aucBad[0] = static_cast<unsigned char>(rx.uVersion);
        // The state count follows the name "Hold the crates" (16 bytes).
        std::size_t const uCountAt = 4u + 12u + 16u + 2u + 12u;
        for (unsigned int u = 0; u < 4; ++u)
            aucBad[uCountAt + u] = static_cast<unsigned char>(rx.uStateCount >> (8u * u));
        if (rx.uKeep)
            aucBad.resize(rx.uKeep);
        ZT_AIGoal xKept(77);
        std::vector<unsigned char> const aucBefore = Written(xKept);
        EXPECT_FALSE(ReadInto(xKept, aucBad));
        EXPECT_EQ(Written(xKept), aucBefore);
    }
}

// An old record: the words and bytes of one version's layout.
std::vector<unsigned char> OldRecord(unsigned int uVersion)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    xOut << uVersion;
    if (uVersion == 0 || uVersion == 9)
        return Bytes(xOut);
    xOut << 12 << 26u << 0u << 7u << 600u;
    xOut.WritePadding(2, 0);
    xOut << 5 << true << false << 0x7300u << "Old goal";
    if (uVersion >= 2)
        xOut << true << true;
    if (uVersion >= 3 && uVersion <= 6)
        xOut << true << 1.5f;
    if (uVersion == 4)
        xOut << 0xFF0000FFu;
    if (uVersion >= 5)
        xOut << 700u << 0xFF0000FFu;
    if (uVersion >= 6)
        xOut << 8u;
    if (uVersion >= 8)
        xOut << 56u;
    return Bytes(xOut);
}

TEST_F(ZT_AIGoalTest, OldRecordsFillOneState)
{
    struct Case
    {
        unsigned int uVersion;
        unsigned int uType, uColour, uDesignated, uTeam;
        bool bArrival;
    };
    for (Case const& rx : {Case{8, 26, 0xFF0000FFu, 8, 56, true}, Case{7, 26, 0xFF0000FFu, 8, 55, true},
                           Case{4, 26, 0xFF0000FFu, 999, 55, true}, Case{3, 26, 0xFFFFFFFFu, 999, 55, true},
                           Case{1, 26, 0xFFFFFFFFu, 999, 55, false}, Case{0, 0, 0xFFFFFFFFu, 999, 55, false}})
    {
        SCOPED_TRACE(rx.uVersion);
        ZT_AIGoal xGoal(55);
        xGoal.AddState(std::make_unique<ZT_GoalState>());
        ASSERT_TRUE(ReadInto(xGoal, OldRecord(rx.uVersion)));
        ZT_GoalState const* const pxState = xGoal.GetCurrentState();
        ASSERT_EQ(pxState, xGoal.GetState(0));
        EXPECT_EQ(pxState->iStateId, 0);
        EXPECT_STREQ(pxState->xName.c_str(), "State 1");
        EXPECT_EQ(pxState->uGoalType, rx.uType);
        EXPECT_EQ(xGoal.GetDebugColour(), rx.uColour);
        EXPECT_EQ(pxState->uDesignatedSquadGuid, rx.uDesignated);
        EXPECT_EQ(xGoal.GetTeamGuid(), rx.uTeam);
        EXPECT_EQ(xGoal.GetSquadArrivalSent(), rx.bArrival);
        if (rx.uVersion != 0)
        {
            EXPECT_EQ(xGoal.GetGoalId(), 12);
            EXPECT_STREQ(xGoal.GetName().c_str(), "Old goal");
            EXPECT_EQ(pxState->uPreAssignedSquadGuid, 7u);
            EXPECT_EQ(pxState->uGoalVolumeGuid, 600u);
            EXPECT_EQ(pxState->iPriority, 5);
            EXPECT_TRUE(pxState->bStateFlag);
            EXPECT_FALSE(pxState->bActive);
            EXPECT_EQ(pxState->uBehaviourTreeHash, 0x7300u);
        }
    }
    // Version 8 alone: exactly one state.
    ZT_AIGoal xFresh(55);
    ASSERT_TRUE(ReadInto(xFresh, OldRecord(8)));
    EXPECT_EQ(xFresh.GetNumStates(), 1u);
}

TEST_F(ZT_AIGoalTest, AGoalStoredWithoutAStateGetsTheDefaultOne)
{
    ZT_AIGoal xNine(55);
    xNine.AddState(std::make_unique<ZT_GoalState>());
    ASSERT_TRUE(ReadInto(xNine, OldRecord(9)));
    ZT_AIGoal xNoStates(55);
    std::vector<unsigned char> aucEmpty = Written(ZT_AIGoal(55));
    // Drop the one state: count 0, and its bytes out.
    std::size_t const uCountAt = 4u + 12u + 8u + 2u + 12u;
    aucEmpty[uCountAt] = 0;
    aucEmpty.erase(aucEmpty.begin() + static_cast<long>(uCountAt + 4u), aucEmpty.begin() + static_cast<long>(uCountAt + 4u + 42u));
    ASSERT_TRUE(ReadInto(xNoStates, aucEmpty));
    for (ZT_AIGoal* pxGoal : {&xNine, &xNoStates})
    {
        ASSERT_EQ(pxGoal->GetNumStates(), 1u);
        ASSERT_NE(pxGoal->GetCurrentState(), nullptr);
        EXPECT_EQ(pxGoal->GetCurrentState()->iStateId, 1);
        EXPECT_STREQ(pxGoal->GetCurrentState()->xName.c_str(), "State 1");
        pxGoal->AssignGoal(7);
        EXPECT_EQ(pxGoal->GetAssignedSquadGuid(), 7u) << "the goal works on its default state";
        pxGoal->UnassignGoal(999);
    }
}

// By default a goal's current state marks its live goal volume occupied and
// the state it leaves frees its own; a guid naming no volume changes nothing.
TEST_F(ZT_AIGoalTest, TheCurrentStateOccupiesItsGoalVolumeByDefault)
{
    ZT_AIGoal_Neighbours::Install(nullptr);
    ZT_ServerEntity_GoalVolume xFirst(600), xSecond(601);
    ZT_AIGoal xGoal(55);
    xGoal.GetCurrentState()->uGoalVolumeGuid = 600;
    ZT_GoalState* const pxNext = xGoal.AddState(std::make_unique<ZT_GoalState>());
    pxNext->uGoalVolumeGuid = 601;
    ZT_GoalState* const pxNowhere = xGoal.AddState(std::make_unique<ZT_GoalState>());
    pxNowhere->uGoalVolumeGuid = 602;
    xFirst.SetOccupied(true);
    xGoal.SetCurrentState(pxNext);
    EXPECT_FALSE(xFirst.IsOccupied());
    EXPECT_TRUE(xSecond.IsOccupied());
    xGoal.SetCurrentState(pxNowhere);
    EXPECT_FALSE(xSecond.IsOccupied());
    EXPECT_FALSE(xFirst.IsOccupied());
}

TEST_F(ZT_AIGoalTest, TheTeamBrainMakesAndKeepsRealGoalsByDefault)
{
    ZT_Team_BrainNeighbours::Install(nullptr);
    ZT_Brain_Team* const pxAxis = ZT_Brain_Team::CreateAxisBrain(0);
    pxAxis->PostLoadInitialise();
    ASSERT_EQ(pxAxis->GetRuntimeGoals().size(), 4u);
    ZT_AIGoal* const pxSearch = pxAxis->GetRuntimeGoals()[0];
    EXPECT_STREQ(pxSearch->GetName().c_str(), "Search For Player ");
    EXPECT_EQ(pxSearch->GetGoalId(), 10000);
    EXPECT_EQ(pxSearch->GetGoalType(), 26u);
    EXPECT_EQ(pxSearch->GetCurrentState()->uBehaviourTreeHash, ZT_AIGoal::GetDefaultBTHashID(26));
    EXPECT_EQ(pxSearch->GetTeamGuid(), 999u);
    pxSearch->AssignGoal(7);
    Tolva_Chunk_Memory_Stream xOut(1024u);
    pxAxis->WriteToChunkStream(xOut);
    std::vector<unsigned char> const aucBrain = Bytes(xOut);
    ZT_Brain_Team::DestroyAxisBrain();
    EXPECT_EQ(m_xSquads.axSquads[7].pxGoal, nullptr) << "a destroyed goal leaves its squads first";

    ZT_Brain_Team* const pxLoaded = ZT_Brain_Team::CreateAxisBrain(0);
    Tolva_Chunk_Memory_Stream xIn(aucBrain.data(), static_cast<unsigned int>(aucBrain.size()));
    ASSERT_TRUE(pxLoaded->ReadFromChunkStream(xIn));
    pxLoaded->PostLoadInitialise();
    ASSERT_EQ(pxLoaded->GetRuntimeGoals().size(), 4u);
    EXPECT_EQ(m_xSquads.axSquads[7].pxGoal, pxLoaded->GetRuntimeGoals()[0]) << "the loaded goal is linked to its squad";
    ZT_Brain_Team::DestroyAxisBrain();
}
} // namespace zt_aigoal_test

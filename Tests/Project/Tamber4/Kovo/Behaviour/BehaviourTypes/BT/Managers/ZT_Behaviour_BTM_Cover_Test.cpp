/*
 * Drives a cover manager through its phase trees and checks which trees start and stop, in what
 * order, and in which state the manager ends up. The phase trees hold scripted nodes that write
 * their starts, stops and terminate requests to one shared log, which tests compare as a string
 * and clear midway to look at a single step. The fixture must register the trees by hash before it
 * creates a manager from them, and it destroys the manager before it resets the tree system. The
 * later tests patch or cut saved bytes of the manager and of its params record to pin down what a
 * read accepts.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Managers/ZT_Behaviour_BTM_Cover.h"

#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Managers/ZT_BehaviourParams_BTM_Cover.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace zt_behaviour_btm_cover_test
{

// A phase tree's only node, scripted by its type 5000 + 10 x updates + outcome:
// updates before it ends (0: it ends as it starts); outcome 0 succeeds, 1
// fails, 2 refuses to start, 3 runs until asked to stop and may not be
// terminated before (it then ends at its next update), 4 runs on and may be
// terminated at any time.
std::vector<std::string> g_asLog;

class Phase final : public Kovo_Behaviour_BT_Base
{
public:
    Phase(unsigned int uType, Kovo_Brain& rxBrain) : Kovo_Behaviour_BT_Base(uType, rxBrain) {}
    // The type number is the whole script, so a node re-created from its type alone behaves the
    // same. 5011 gives 11 % 10 = 1, a failure, after 11 / 10 = 1 update. Types below 5000 would
    // wrap round in the unsigned subtraction.
    unsigned int Outcome() const { return (GetTypeID() - 5000u) % 10u; }
    unsigned int Updates() const { return (GetTypeID() - 5000u) / 10u; }
    bool Activate() override
    {
        // Logged before the outcome is looked at, so a phase that refuses to start still leaves a
        // "start" entry, with no "stop" to follow it.
        g_asLog.push_back("start " + std::to_string(GetBTHashID()));
        m_uUpdates = 0;
        m_bStopAsked = false;
        if (Outcome() == 2 || !Kovo_Behaviour::Activate())
            return false;
        // Scripts 5000 and 5001 finish inside their own activation, which lets a manager pass
        // several phases in a single update.
        if (Updates() == 0 && Outcome() < 2)
            End();
        return true;
    }
    void Deactivate() override
    {
        g_asLog.push_back("stop " + std::to_string(GetBTHashID()));
        Kovo_Behaviour::Deactivate();
    }
    void Update(float) override
    {
        // The counter moves only for outcomes 0 and 1, because the && stops short for the others.
        // Script 5010 ends at its first update (1 >= 1); outcome 4 never ends by itself.
        if ((Outcome() < 2 && ++m_uUpdates >= Updates()) || (Outcome() == 3 && m_bStopAsked))
            End();
    }
    // Outcome 3 stays false even after the request, so whoever asked has to wait for the phase to
    // finish in an update.
    bool CanTerminate() const override { return Outcome() != 3; }
    void RequestTerminate() override
    {
        g_asLog.push_back("asked " + std::to_string(GetBTHashID()));
        m_bStopAsked = true;
    }

private:
    // Only outcome 1 counts as a failure; a phase of outcome 3 that was asked to stop finishes as
    // a success.
    void End()
    {
        SetFailed(Outcome() == 1);
        SetFinished(true);
    }
    unsigned int m_uUpdates = 0;
    bool m_bStopAsked = false;
};

class PhaseBrain final : public Kovo_Project_Brain
{
public:
    // Must use the same 5000 limit as CreateBehaviourHere, which constructs a Phase in place: a
    // smaller size for such a type would let the constructor write past its memory.
    unsigned int GetBehaviourSize(unsigned int uType) const override
    {
        return uType >= 5000u ? static_cast<unsigned int>(sizeof(Phase)) : Kovo_Project_Brain::GetBehaviourSize(uType);
    }
    Kovo_Behaviour* CreateBehaviourHere(unsigned int uType, void* pMemory) override
    {
        return uType >= 5000u ? new (pMemory) Phase(uType, *this) : Kovo_Project_Brain::CreateBehaviourHere(uType, pMemory);
    }
};

// Phase trees have hashes 1 to 6 for states 1 to 6.
class CoverManagerTest : public testing::Test
{
protected:
    static constexpr unsigned int kuManagerTree = 0xC0FEu;

    void SetUp() override
    {
        Kovo_BehaviourTree_System::Initialise();
        g_asLog.clear();
    }
    void TearDown() override
    {
        // The manager goes first, while the trees that hold its params are still registered.
        m_xBrain.DestroyBehaviour(m_pxManager);
        Kovo_BehaviourTree_System::Test_Reset();
        Kovo_Brain_StorageSystem::DiscardQueuedMessages();
    }
    // The ASSERT only leaves this helper, so a test carries on after a refused tree, with the
    // failure recorded.
    static void AddTree(unsigned int uHash, Kovo_BehaviourParams* pxRoot)
    {
        auto* pxTree = new Kovo_BehaviourTree(uHash);
        pxTree->AdoptNodes(pxRoot);
        ASSERT_TRUE(Kovo_BehaviourTree_System::AddBT(pxTree));
    }
    // A manager over phase trees of the given scripts per state 1 to 6 (0: no tree).
    ZT_Behaviour_BTM_Cover* Build(std::vector<unsigned int> const& auScripts, bool bCoverPoint = true)
    {
        auto* pxRecord = new ZT_BehaviourParams_BTM_Cover();
        // Maps state - 1 to the record's slot, whose order differs from the order of the states:
        // state 4 uses slot 5 and state 6 (exit) uses slot 1. There are six entries, so callers
        // may pass at most six scripts.
        static constexpr unsigned int kauSlot[6] = {0, 2, 3, 5, 4, 1};
        for (unsigned int u = 0; u < auScripts.size(); ++u)
            if (auScripts[u] != 0)
            {
                // The tree's hash is the state number, which is also what the log prints. A script
                // 5011 at index 3 becomes tree 4, named in slot 5, and shows up as "start 4".
                AddTree(u + 1, new Kovo_BehaviourParams(auScripts[u]));
                pxRecord->m_auTrees[kauSlot[u]] = u + 1;
            }
        if (bCoverPoint)
            pxRecord->m_xCoverPoint = Kovo_MetaValue(Tolva_Any_Type(Tolva_Guid_Wrapper{8320u}), Kovo_MetaValue::kuLiteral);
        AddTree(kuManagerTree, pxRecord);
        bool bOk = true;
        // The record was handed to its tree above, yet the pointer stays in use here: the manager
        // is built from the same object that is registered under kuManagerTree.
        m_pxManager = m_xBrain.CreateAndInitialiseBehaviourTree(pxRecord, kuManagerTree, bOk);
        EXPECT_TRUE(bOk);
        return static_cast<ZT_Behaviour_BTM_Cover*>(m_pxManager);
    }
    std::string Log() const
    {
        std::string s;
        for (std::string const& rs : g_asLog)
            s += (s.empty() ? "" : ", ") + rs;
        return s;
    }

    PhaseBrain m_xBrain;
    Kovo_Behaviour* m_pxManager = nullptr;
};

TEST_F(CoverManagerTest, PhasesFollowTheTableWithinUpdates)
{
    struct Case
    {
        char const* szWhat;
        std::vector<unsigned int> auScripts;
        // Zero marks a row whose activation has to be refused; the check on bStarted below relies
        // on that.
        unsigned int uUpdates;
        bool bFinished, bFailed;
        char const* szLog;
    };
    // Scripts of 5000 need no update of their own, so the update counts come from the first update
    // that moves on from enter and from phases such as 5010 and 5011. A failing enter phase ends
    // the manager without the exit phase, even though tree 6 exists in that row.
    Case const axCases[] = {
        // Enter alone: 2 to 5 and exit pass at once (2 goes to 6 without a third tree).
        {"enter only", {5000}, 1, true, false, "start 1, stop 1"},
        // Enter ends as it starts: the activation counts, the second phase starts in the first update.
        {"enter ends on start", {5000, 5014}, 1, false, false, "start 1, stop 1, start 2"},
        {"enter fails", {5011, 5000, 5000, 5000, 5000, 5000}, 1, true, true, "start 1, stop 1"},
        {"enter refuses", {5002}, 0, false, false, "start 1"},
        // A failure in the fourth phase leaves through exit, then fails.
        {"fourth fails", {5000, 5000, 5000, 5011, 5000, 5010}, 3, true, true,
         "start 1, stop 1, start 2, stop 2, start 3, stop 3, start 4, stop 4, start 6, stop 6"},
        // Without a third tree the cycle ends after the second phase.
        {"no third", {5000, 5010, 0, 5000, 5000, 5000}, 2, true, false, "start 1, stop 1, start 2, stop 2, start 6, stop 6"},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        SetUp();
        ZT_Behaviour_BTM_Cover* pxManager = Build(rxCase.auScripts);
        ASSERT_NE(pxManager, nullptr);
        bool const bStarted = pxManager->DoActivate();
        EXPECT_EQ(bStarted, rxCase.uUpdates > 0);
        for (unsigned int u = 0; bStarted && u < rxCase.uUpdates; ++u)
            pxManager->DoUpdate(0.1f);
        EXPECT_EQ(pxManager->IsFinished(), rxCase.bFinished);
        EXPECT_EQ(pxManager->HasFailed(), rxCase.bFailed);
        EXPECT_EQ(Log(), rxCase.szLog);
        if (rxCase.bFinished)
        {
            // A finished manager falls back to state 0, not to the exit state it left last.
            EXPECT_EQ(pxManager->GetCurrentState(), 0);
        }
        TearDown();
        // The fixture's own TearDown runs once more after the test and would otherwise destroy
        // this manager a second time.
        m_pxManager = nullptr;
    }
}

// With six trees that end as they start, phases 2 to 5 could follow each other forever within a
// single update. The manager is expected to stop once it comes back to state 2, leaving tree 2 to
// be started by the next update.
TEST_F(CoverManagerTest, TreesEndingAsTheyStartGoRoundOncePerUpdate)
{
    ZT_Behaviour_BTM_Cover* pxManager = Build({5000, 5000, 5000, 5000, 5000, 5000});
    ASSERT_TRUE(pxManager->DoActivate());
    EXPECT_EQ(pxManager->GetCoverPointGuid(), 8320u);
    pxManager->DoUpdate(0.1f);
    EXPECT_FALSE(pxManager->IsFinished());
    EXPECT_EQ(pxManager->GetCurrentState(), 2);
    // Drops the entries of the activation and the first update, so that the log below is exactly
    // one round. It ends with "stop 5" although the state already reads 2.
    g_asLog.clear();
    pxManager->DoUpdate(0.1f);
    EXPECT_EQ(Log(), "start 2, stop 2, start 3, stop 3, start 4, stop 4, start 5, stop 5");
    EXPECT_EQ(pxManager->GetCurrentState(), 2);
    // Leaving then takes the exit phase at once.
    EXPECT_TRUE(pxManager->RequestExit());
    EXPECT_TRUE(pxManager->IsFinished());
    EXPECT_FALSE(pxManager->HasFailed());
}

TEST_F(CoverManagerTest, TerminationLeavesThroughExitOrDropsForAGrenade)
{
    // Phases 1 and 2 end as they start, while 3 and 6 run on but may be terminated, so one update
    // is enough to come to rest in phase 3.
    ZT_Behaviour_BTM_Cover* pxManager = Build({5000, 5000, 5004, 5000, 5000, 5004});
    ASSERT_TRUE(pxManager->DoActivate());
    pxManager->DoUpdate(0.1f);
    ASSERT_EQ(pxManager->GetCurrentState(), 3);
    // The running phase would allow termination, but the manager still has its exit phase to go
    // through and therefore says no.
    EXPECT_FALSE(pxManager->CanTerminate());
    // Through the walker the exit tree starts at the next update, so the
    // walker's request to every active child does not reach it.
    g_asLog.clear();
    pxManager->DoRequestTerminate();
    EXPECT_EQ(pxManager->GetCurrentState(), 6);
    EXPECT_FALSE(pxManager->IsFinished());
    // There is no "asked 3": a phase that may be terminated is stopped outright. Compare script
    // 5003 in the next test, which is asked and waited for.
    EXPECT_EQ(Log(), "stop 3");
    pxManager->DoUpdate(0.1f);
    EXPECT_EQ(Log(), "stop 3, start 6");
    // In the exit phase nothing more is done.
    EXPECT_FALSE(pxManager->RequestExit());
    EXPECT_EQ(pxManager->GetCurrentState(), 6);
    // While the soldier reacts to a grenade the manager drops out at once.
    m_xBrain.SetReactingToGrenade(true);
    EXPECT_TRUE(pxManager->RequestExit());
    EXPECT_EQ(pxManager->GetCurrentState(), 0);
    EXPECT_TRUE(pxManager->IsFinished());
    EXPECT_TRUE(pxManager->CanTerminate());
}

TEST_F(CoverManagerTest, ARequestWaitsForTheRunningTreeToAllowIt)
{
    // Phase 2 is script 5003, which refuses termination until asked, so the manager cannot switch
    // to exit at once.
    ZT_Behaviour_BTM_Cover* pxManager = Build({5000, 5003, 5004, 5000, 5000, 5010});
    ASSERT_TRUE(pxManager->DoActivate());
    pxManager->DoUpdate(0.1f);
    ASSERT_EQ(pxManager->GetCurrentState(), 2);
    g_asLog.clear();
    EXPECT_TRUE(pxManager->RequestExit());
    // The exit state is parked as pending while phase 2 remains current; the request still counts
    // as accepted.
    EXPECT_EQ(pxManager->GetPendingState(), 6);
    EXPECT_EQ(pxManager->GetCurrentState(), 2);
    EXPECT_EQ(Log(), "asked 2");
    // The second phase ends at its next update; the exit phase then runs.
    pxManager->DoUpdate(0.1f);
    EXPECT_EQ(pxManager->GetCurrentState(), 6);
    // 7 is what the pending state reads when no change is waiting. The exit script 5010 then needs
    // one more update before the manager finishes.
    EXPECT_EQ(pxManager->GetPendingState(), 7);
    pxManager->DoUpdate(0.1f);
    EXPECT_TRUE(pxManager->IsFinished());
    EXPECT_FALSE(pxManager->HasFailed());
}

TEST_F(CoverManagerTest, PausingAbandonsTheCover)
{
    ZT_Behaviour_BTM_Cover* pxManager = Build({5000, 5004});
    ASSERT_TRUE(pxManager->DoActivate());
    pxManager->DoUpdate(0.1f);
    ASSERT_EQ(pxManager->GetCurrentState(), 2);
    pxManager->DoPause();
    EXPECT_TRUE(pxManager->IsPaused());
    pxManager->DoUnpause();
    // Pausing does not suspend the phase for later: after the unpause the manager is finished in
    // state 0. The tree of phase 2 still exists as a child, but it is inactive.
    EXPECT_TRUE(pxManager->IsFinished());
    EXPECT_EQ(pxManager->GetCurrentState(), 0);
    EXPECT_TRUE(pxManager->CanTerminate());
    EXPECT_FALSE(pxManager->GetChildForState(2)->IsActive());
}

TEST_F(CoverManagerTest, ActivationNeedsTreesAndACoverPoint)
{
    EXPECT_FALSE(Build({}, true)->DoActivate());
    // m_pxManager holds one manager at a time and the next Build overwrites it, so the first is
    // destroyed here. The tree system is emptied as well, because both builds register
    // kuManagerTree.
    m_xBrain.DestroyBehaviour(m_pxManager);
    Kovo_BehaviourTree_System::Test_Reset();
    Kovo_BehaviourTree_System::Initialise();
    EXPECT_FALSE(Build({5004}, false)->DoActivate());
}

TEST_F(CoverManagerTest, SavedStatesRoundTripAndOutOfRangeOnesAreRefused)
{
    ZT_Behaviour_BTM_Cover* pxManager = Build({5000, 5004});
    ASSERT_TRUE(pxManager->DoActivate());
    pxManager->DoUpdate(0.1f);
    Tolva_Chunk_Memory_Stream xOut(64u);
    pxManager->WriteToChunkStream(xOut);
    // Declared before the managers that refer to it, so that it outlives them.
    PhaseBrain xOther;
    ZT_Behaviour_BTM_Cover xLoaded(xOther);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xLoaded.ReadFromChunkStream(xIn));
    EXPECT_EQ(xLoaded.GetCurrentState(), 2);
    EXPECT_EQ(xLoaded.GetPendingState(), 7);

    // The state words are the last eight bytes.
    struct Case
    {
        int iCurrent, iPending;
        int iReadCurrent, iReadPending;
    };
    // A current state of 7 or -1 is out of range, and so is a pending state of 8, while a pending
    // 7 is valid. One bad word resets both: {2, 8} reads as {0, 7}, although 2 alone would do. The
    // read still returns true.
    for (Case const& rxCase : {Case{3, 6, 3, 6}, Case{7, 7, 0, 7}, Case{2, 8, 0, 7}, Case{-1, 7, 0, 7}})
    {
        std::vector<unsigned char> aucBytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
        std::memcpy(&aucBytes[aucBytes.size() - 8], &rxCase.iCurrent, 4);
        std::memcpy(&aucBytes[aucBytes.size() - 4], &rxCase.iPending, 4);
        ZT_Behaviour_BTM_Cover xRead(xOther);
        Tolva_Chunk_Memory_Stream xBytes(aucBytes.data(), static_cast<unsigned int>(aucBytes.size()));
        ASSERT_TRUE(xRead.ReadFromChunkStream(xBytes));
        EXPECT_EQ(xRead.GetCurrentState(), rxCase.iReadCurrent);
        EXPECT_EQ(xRead.GetPendingState(), rxCase.iReadPending);
    }
    // Cut short: refused.
    ZT_Behaviour_BTM_Cover xCut(xOther);
    // One byte less cuts into the pending state, the last word written.
    Tolva_Chunk_Memory_Stream xShort(xOut.GetBuffer(), xOut.GetPosition() - 1);
    EXPECT_FALSE(xCut.ReadFromChunkStream(xShort));
}

TEST_F(CoverManagerTest, ALoadedManagerRebuildsItsTreesAndResumes)
{
    ZT_Behaviour_BTM_Cover* pxManager = Build({5000, 5004});
    ASSERT_TRUE(pxManager->DoActivate());
    pxManager->DoUpdate(0.1f);
    Tolva_Chunk_Memory_Stream xOut(256u);
    Kovo_Behaviour::WriteTreeToChunkStream(pxManager, xOut);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    bool bOk = true;
    // Read with the fixture's brain, since types from 5000 up can only be created by a PhaseBrain.
    Kovo_Behaviour* pxLoaded = Kovo_Behaviour::ReadTreeFromChunkStream(m_xBrain, xIn, bOk);
    ASSERT_TRUE(bOk);
    ASSERT_NE(pxLoaded, nullptr);
    // The phase trees came with the saved tree (the read manager, given its
    // params again, builds none twice); a loaded manager without any builds them.
    EXPECT_EQ(pxLoaded->GetNumChildren(true), pxManager->GetNumChildren(true));
    m_xBrain.DestroyBehaviour(m_pxManager);
    // The fixture now owns the loaded manager and destroys it in TearDown.
    m_pxManager = pxLoaded;
    auto* pxResumed = static_cast<ZT_Behaviour_BTM_Cover*>(pxLoaded);
    pxResumed->DestroyAllChildren();
    pxResumed->DoPostLoadInitialise();
    ASSERT_NE(pxResumed->GetChildForState(2), nullptr);
    EXPECT_EQ(pxResumed->GetCurrentState(), 2);
    g_asLog.clear();
    pxResumed->DoUpdate(0.1f);
    // No "start 1": the saved state 2 is kept, and its newly built tree starts from the beginning.
    EXPECT_EQ(Log(), "start 2");
}

TEST_F(CoverManagerTest, AManagerInsideItsOwnPhaseTreeIsBuiltOnlySoDeep)
{
    auto* pxRecord = new ZT_BehaviourParams_BTM_Cover();
    // The enter slot names the manager's own tree, so building its children would never end
    // without a limit.
    pxRecord->m_auTrees[0] = kuManagerTree;
    AddTree(kuManagerTree, pxRecord);
    bool bOk = true;
    m_pxManager = m_xBrain.CreateAndInitialiseBehaviourTree(pxRecord, kuManagerTree, bOk);
    ASSERT_TRUE(bOk);
    unsigned int uDepth = 0;
    for (Kovo_Behaviour* pxNode = m_pxManager; pxNode; pxNode = pxNode->GetFirstChild())
        ++uDepth;
    // The root counts as one, followed by kuMaxNesting managers nested inside it.
    EXPECT_EQ(uDepth, ZT_Behaviour_BTM_Cover::kuMaxNesting + 1);
}

TEST(CoverManagerRecord, ReadsVersionZeroOnly)
{
    ZT_BehaviourParams_BTM_Cover xRecord;
    // Each slot gets a different value, so a swapped slot shows up in the comparison by state
    // below.
    for (unsigned int u = 0; u < 6; ++u)
        xRecord.m_auTrees[u] = 0x100u + u;
    xRecord.m_xCoverPoint = Kovo_MetaValue(Tolva_Any_Type(Tolva_Guid_Wrapper{8321u}), Kovo_MetaValue::kuLiteral);
    Tolva_Chunk_Memory_Stream xOut(256u);
    xRecord.WriteToChunkStream(xOut);

    ZT_BehaviourParams_BTM_Cover xRead;
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    // The read must consume exactly what was written, or data stored after the record would be
    // read from the wrong place.
    EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition());
    // States 1 to 6 name enter, second, third, fourth, fifth, exit.
    unsigned int const auExpected[6] = {0x100, 0x102, 0x103, 0x105, 0x104, 0x101};
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(xRead.GetTreeForState(i), auExpected[i - 1]) << i;
    EXPECT_EQ(xRead.GetTreeForState(0), 0u);
    EXPECT_EQ(xRead.GetTreeForState(7), 0u);

    // Cut anywhere: refused. A newer version: the defaults stay.
    for (unsigned int uCut : {3u, 8u, xOut.GetPosition() - 1})
    {
        ZT_BehaviourParams_BTM_Cover xCut;
        Tolva_Chunk_Memory_Stream xShort(xOut.GetBuffer(), uCut);
        EXPECT_FALSE(xCut.ReadFromChunkStream(xShort)) << uCut;
    }
    std::vector<unsigned char> aucNewer(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    // Changes the version at the front of the record from 0 to 1. The read reports success but
    // takes nothing over, so state 1 has tree 0 and not 0x100.
    aucNewer[0] = 1;
    ZT_BehaviourParams_BTM_Cover xNewer;
    Tolva_Chunk_Memory_Stream xNewerIn(aucNewer.data(), static_cast<unsigned int>(aucNewer.size()));
    EXPECT_TRUE(xNewer.ReadFromChunkStream(xNewerIn));
    EXPECT_EQ(xNewer.GetTreeForState(1), 0u);
}

} // namespace zt_behaviour_btm_cover_test

/*
 * Drives condition and decorator nodes through a brain and compares what they answer, how often
 * they check and what their records read back. Make builds a node with its children; Run hands the
 * tree to the fixture, activates it, updates it up to ten times and sums up the end as a word.
 * Parameter records set up nodes through HandleParams, and scaled time is set by hand so that
 * check periods can be tested without waiting. Threat and scaled time are static state shared by
 * the tests, so they are reset after use. Stream tests build older records field by field, so the
 * order of those writes is the format under test.
 */
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Conditions/Kovo_Behaviour_BTC_Base.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Conditions/Kovo_BehaviourParams_BTC_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_Base.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Decorators/Kovo_Behaviour_BTD_Base.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/LoadAndSave/Tolva_LoadAndSaveTestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard_Fetcher.h"
#include <cstring>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace kovo_behaviour_btc_base_test
{

// A leaf that finishes after one update, failed for type 1001.
class Leaf final : public Kovo_Behaviour
{
public:
    // The type picks the outcome: 1000 ends in success and 1001 in failure, so a parent can be
    // tested against both results with one class.
    Leaf(unsigned int uType, Kovo_Brain& rxBrain) : Kovo_Behaviour(uType, rxBrain) {}
    bool Activate() override
    {
        ++m_uActivations;
        return Kovo_Behaviour::Activate();
    }
    void Update(float) override
    {
        // The result is set before the node is marked finished, so a parent that sees it finished
        // also finds the failure flag up to date.
        SetFailed(GetTypeID() == 1001u);
        SetFinished(true);
    }
    unsigned int m_uActivations = 0;
};

// Adds the test leaves to the brain's own node types. Types from 1000 up become a Leaf and lower
// ones go to Kovo_Brain, so real conditions and decorators can be mixed with leaves in one tree.
class NodeBrain final : public Kovo_Brain
{
public:
    unsigned int GetBehaviourSize(unsigned int uType) const override
    {
        // Must use the same type limit as CreateBehaviourHere. The leaf is constructed in place in
        // memory of this size, and Leaf adds a member to Kovo_Behaviour, so a smaller size would
        // let the constructor write past the block.
        return uType >= 1000u ? static_cast<unsigned int>(sizeof(Leaf)) : Kovo_Brain::GetBehaviourSize(uType);
    }
    Kovo_Behaviour* CreateBehaviourHere(unsigned int uType, void* pMemory) override
    {
        return uType >= 1000u ? new (pMemory) Leaf(uType, *this) : Kovo_Brain::CreateBehaviourHere(uType, pMemory);
    }
};

class Kovo_Behaviour_BTC_BaseTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Creators are registered before a test body runs because Kovo_BehaviourParams::Create is
        // later asked for a record by type number.
        Kovo_BehaviourParams_BTC_Base::RegisterCreators();
        Kovo_BehaviourParams_BTD_Base::RegisterCreators();
    }
    void TearDown() override
    {
        // The tree goes back to the brain that made it while that brain still exists. Threat is
        // set through a static function and so is not tied to any node, which is why the condition
        // class gets a reset of its own.
        m_xBrain.DestroyBehaviour(m_pxRoot);
        Kovo_Behaviour_BTC_Base::Test_Reset();
    }
    // Returns a tree that the fixture does not own yet. The caller passes it to Run, stores it in
    // m_pxRoot, links it under another node or destroys it itself; otherwise nothing here frees
    // it.
    Kovo_Behaviour* Make(unsigned int uType, std::vector<unsigned int> const& auChildren = {})
    {
        Kovo_Behaviour* pxNode = m_xBrain.CreateBehaviour(uType);
        for (unsigned int uChild : auChildren)
            pxNode->LinkChild(m_xBrain.CreateBehaviour(uChild));
        return pxNode;
    }
    // Takes over pxRoot and destroys the root of the previous run, so pointers into the earlier
    // tree end here. The new tree stays alive afterwards, which lets a test read iteration counts
    // or call CanRun again. A node that will not activate gives "refused", which is distinct from
    // one that activates and then fails.
    std::string Run(Kovo_Behaviour* pxRoot)
    {
        m_xBrain.DestroyBehaviour(m_pxRoot);
        m_pxRoot = pxRoot;
        if (!pxRoot->DoActivate())
            return "refused";
        // Ten steps of 0.1 s bound the run to about one second, so a node that never finishes
        // gives "running" instead of hanging the test.
        for (unsigned int u = 0; u < 10 && !pxRoot->IsFinished(); ++u)
            pxRoot->DoUpdate(0.1f);
        return !pxRoot->IsFinished() ? "running" : pxRoot->HasFailed() ? "failed" : "ok";
    }

    NodeBrain m_xBrain;
    Kovo_Behaviour* m_pxRoot = nullptr;
};

TEST_F(Kovo_Behaviour_BTC_BaseTest, ConditionsCheckAndCombine)
{
    // One node over a list of child types, with the answer expected both from CanRun and from a
    // full run.
    struct Case
    {
        unsigned int m_uType;
        std::vector<unsigned int> m_auChildren;
        bool m_bHolds;
    };
    // 916 holds and 917 does not, so they serve as fixed inputs for the combining types. 908 needs
    // every condition to hold, 909 needs one, and 915 inverts its child. Leaf 1000 is no
    // condition: 908 over it alone still holds, while 908 with no children does not, and 915 with
    // nothing to invert does not hold either.
    Case const axCases[] = {
        {916, {}, true},          {917, {}, false},         {901, {}, false},         {908, {}, false},
        {908, {916, 916}, true},  {908, {916, 917}, false}, {908, {1000}, true},      {909, {917, 916}, true},
        {909, {917, 917}, false}, {915, {917}, true},       {915, {916}, false},      {915, {}, false},
        {915, {1000}, false},
    };
    for (Case const& rxCase : axCases)
    {
        Kovo_Behaviour* pxNode = Make(rxCase.m_uType, rxCase.m_auChildren);
        ASSERT_NE(nullptr, pxNode) << rxCase.m_uType;
        // CanRun is asked before Run, so the answer comes from a node that has not been activated
        // yet.
        EXPECT_EQ(rxCase.m_bHolds ? Kovo_Behaviour::CANRUN_PASS : Kovo_Behaviour::CANRUN_NO, pxNode->CanRun())
            << rxCase.m_uType << " over " << rxCase.m_auChildren.size();
        // Activated on its own, the condition finishes at once with its result.
        EXPECT_EQ(rxCase.m_bHolds ? "ok" : "failed", Run(pxNode)) << rxCase.m_uType;
    }
    // The table expects 901 not to hold while no threat is set; with the threat set, the same type
    // must succeed.
    Kovo_Behaviour_BTC_Base::SetHasThreat(true);
    EXPECT_EQ("ok", Run(Make(901)));
}

TEST_F(Kovo_Behaviour_BTC_BaseTest, KeepRunningAndThePeriod)
{
    Kovo_BehaviourParams_BTC_Base xRecord(916u, 916u);
    xRecord.SetKeepRunning(true);
    Kovo_Behaviour* pxTrue = Make(916);
    pxTrue->HandleParams(&xRecord);
    // A kept-running condition that holds stays unfinished.
    EXPECT_EQ("running", Run(pxTrue));
    EXPECT_FALSE(pxTrue->HasFailed());

    // The period: with 5 s the result is cached until scaled time moves on.
    Kovo_BehaviourParams_BTC_Base xCached(909u, 909u);
    // The child fails on the first check, and nothing in this test advances scaled time, so the 5
    // s cannot run out between the two CanRun calls.
    xCached.SetCheckPeriod(5.0f);
    Kovo_Behaviour* pxOr = Make(909, {917});
    pxOr->HandleParams(&xCached);
    // Stored as the root without a run, so that TearDown destroys it. The kept-running node from
    // above has to be destroyed first, or its only pointer would be overwritten.
    m_xBrain.DestroyBehaviour(m_pxRoot);
    m_pxRoot = pxOr;
    EXPECT_EQ(Kovo_Behaviour::CANRUN_NO, pxOr->CanRun());
    // The child now holds, but the OR answers its cached result.
    Kovo_Behaviour* pxChild = pxOr->GetFirstChild();
    // Unlinked before it is destroyed, so the parent keeps no pointer to a freed child. The new
    // child would make the OR hold if it were asked.
    pxOr->UnlinkChild(pxChild);
    m_xBrain.DestroyBehaviour(pxChild);
    pxOr->LinkChild(Make(916));
    EXPECT_EQ(Kovo_Behaviour::CANRUN_NO, pxOr->CanRun());
    EXPECT_FLOAT_EQ(5.0f, static_cast<Kovo_Behaviour_BTC_Base*>(pxOr)->GetConditionCheckPeriod());
    // A loaded node looks its record up again (none here): the kept 5 s goes.
    {
        Tolva_Chunk_Memory_Stream xSaved(256u);
        // The saved bytes come from a 916 node and are read into the 909 node, so this step relies
        // on both types sharing one record layout.
        Kovo_Behaviour* pxSaver = Make(916);
        pxSaver->WriteToChunkStream(xSaved);
        m_xBrain.DestroyBehaviour(pxSaver);
        Tolva_Chunk_Memory_Stream xLoad(xSaved.GetBuffer(), xSaved.GetPosition());
        ASSERT_TRUE(pxOr->ReadFromChunkStream(xLoad));
        EXPECT_FLOAT_EQ(-1.0f, static_cast<Kovo_Behaviour_BTC_Base*>(pxOr)->GetConditionCheckPeriod());
    }

    // Records: version 0 and 1 adjustments, round trip.
    struct Case
    {
        unsigned int m_uVersion;
        bool m_bKeepRunning;
        float m_fStored;
        float m_fRead;
    };
    // Before version 2, a period counts only when keep-running is set and the period is above
    // zero; otherwise it reads as -1. So version 1 with keep-running and 2.0 gives 2.0, but
    // without keep-running 3.0 gives -1. Version 2 takes the stored value as it is: 3.0 stays 3.0
    // even without keep-running.
    Case const axCases[] = {{0, false, 3.0f, -1.0f}, {0, true, 3.0f, 3.0f}, {0, true, 0.0f, -1.0f},
                            {1, false, 3.0f, -1.0f}, {1, true, 0.0f, -1.0f}, {1, true, 2.0f, 2.0f},
                            {2, false, 3.0f, 3.0f}};
    for (Case const& rxCase : axCases)
    {
        Tolva_Chunk_Memory_Stream xOut(128u);
        Kovo_BehaviourParams_BTC_Base xBase(916u, 916u);
        // The record without fields: its version 0, then the condition record.
        xOut << 0u << rxCase.m_uVersion;
        Kovo_BehaviourParams_BT_Base(916u, 916u).WriteToChunkStream(xOut);
        xOut << rxCase.m_bKeepRunning;
        // Version 0 holds the period as a bare float, later versions as a whole meta value.
        // Writing the wrong form would shift the read position, which the position check below
        // would show.
        if (rxCase.m_uVersion == 0)
            xOut << rxCase.m_fStored;
        else
            Kovo_MetaValue(Tolva_Any_Type(rxCase.m_fStored), Kovo_MetaValue::kuLiteral).WriteToChunkStream(xOut);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_TRUE(xBase.ReadFromChunkStream(xIn));
        EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
        EXPECT_EQ(rxCase.m_fRead, *xBase.GetCheckPeriod().GetValue().GetValuePointer<float>())
            << "version " << rxCase.m_uVersion << " keep " << rxCase.m_bKeepRunning << " " << rxCase.m_fStored;
    }
}

// A condition that counts its checks.
class CountingCondition final : public Kovo_Behaviour_BTC_Base
{
public:
    explicit CountingCondition(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTC_Base(916u, rxBrain) {}
    // Overrides the check itself and not DoCheckCondition, so the period logic still decides
    // whether this is called. The count is therefore the number of checks that were not answered
    // from the cache.
    bool CheckCondition(ConditionCheckContext) override
    {
        ++m_uChecks;
        return true;
    }
    unsigned int m_uChecks = 0;
};

// Checks at scaled times 10, 10 (the same step), 10.3 and 10.6.
TEST_F(Kovo_Behaviour_BTC_BaseTest, ThePeriodDecidesWhenTheCheckRunsAgain)
{
    struct Case
    {
        char const* m_szName;
        Kovo_MetaValue m_xPeriod;
        unsigned int m_auChecks[4];
    };
    Tolva_Blackboard_Var_Ref xMissing{};
    // The counts are running totals after each of the four times. With 0.5 s, the check at 10 is
    // reused at 10.3, as 0.3 s is too short, and runs again at 10.6, after 0.6 s. With 0, the
    // second call at time 10 is cached, but any later time checks again.
    Case const axCases[] = {
        {"-1: every call", Kovo_MetaValue::MakeLiteral(-1.0f), {1, 2, 3, 4}},
        {"0: once per step", Kovo_MetaValue::MakeLiteral(0.0f), {1, 1, 2, 3}},
        {"0.5 s", Kovo_MetaValue::MakeLiteral(0.5f), {1, 1, 1, 2}},
        {"unresolvable: every call", Kovo_MetaValue::MakeBlackboardVariable(xMissing), {1, 2, 3, 4}},
    };
    float const afTimes[4] = {10.0f, 10.0f, 10.3f, 10.6f};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.m_szName);
        Kovo_BehaviourParams_BTC_Base xRecord(916u, 916u);
        xRecord.SetCheckPeriod(rxCase.m_xPeriod);
        // A fresh node for each row, so neither the count nor the last check time carries over
        // from the row before.
        CountingCondition xNode(m_xBrain);
        xNode.HandleParams(&xRecord);
        for (unsigned int u = 0; u < 4; ++u)
        {
            Tolva_TimersTestAccess::SetLocalScaledTime(afTimes[u]);
            xNode.DoCheckCondition(0);
            EXPECT_EQ(rxCase.m_auChecks[u], xNode.m_uChecks) << "check " << u;
        }
    }
    // A new record brings its own period.
    Kovo_BehaviourParams_BTC_Base xLong(916u, 916u), xAlways(916u, 916u);
    xLong.SetCheckPeriod(100.0f);
    xAlways.SetCheckPeriod(-1.0f);
    CountingCondition xNode(m_xBrain);
    xNode.HandleParams(&xLong);
    // A node that has never checked does so on its first call, even with a period of 100 s; the
    // second call at the same time is answered from the cache.
    xNode.DoCheckCondition(0);
    xNode.DoCheckCondition(0);
    EXPECT_EQ(1u, xNode.m_uChecks);
    // The last check is still 0 s old here, so the second count can only come from the new period
    // of -1 replacing the 100 s.
    xNode.HandleParams(&xAlways);
    xNode.DoCheckCondition(0);
    EXPECT_EQ(2u, xNode.m_uChecks);
    // The scaled time set by hand is static and would otherwise carry over into whichever test
    // runs next.
    Tolva_Timers::Test_Reset();
}

TEST_F(Kovo_Behaviour_BTC_BaseTest, ARecordsLastCheckIsPlacedOnTheClockOfThePostLoadStep)
{
    // The time since the last check a node's record holds (its last field).
    auto const Since = [](Kovo_Behaviour_BTC_Base const& rxNode) {
        // Writes the node out and takes the last four bytes, so it depends on the time since the
        // last check staying the final field of the record. The bytes are copied because that
        // position need not be aligned for a float.
        Tolva_Chunk_Memory_Stream xOut(256u);
        rxNode.WriteToChunkStream(xOut);
        float fSince = 0.0f;
        std::memcpy(&fSince, xOut.GetBuffer() + xOut.GetPosition() - sizeof fSince, sizeof fSince);
        return fSince;
    };
    CountingCondition xSource(m_xBrain);
    Tolva_TimersTestAccess::SetLocalScaledTime(10.0f);
    // Marks a check at 10, and the record is written at 11, so both rows below read a stored time
    // since the last check of 1 s.
    xSource.OnConditionChecked();
    Tolva_TimersTestAccess::SetLocalScaledTime(11.0f);
    Tolva_Chunk_Memory_Stream xRecord(256u);
    xSource.WriteToChunkStream(xRecord);

    struct Row
    {
        char const* m_szName;
        bool m_bRestore;
        float m_fSinceBeforePlacing;   // saved at 23
        float m_fSinceAfterPlacing;    // placed at 25, saved at 27
    };
    // A level's record keeps what it read until its post-load step places it
    // on that step's clock; a restore places it on the clock it is read at (20).
    Row const axRows[] = {{"a level's record", false, 1.0f, 3.0f}, {"a restore", true, 4.0f, 8.0f}};
    for (Row const& rxRow : axRows)
    {
        SCOPED_TRACE(rxRow.m_szName);
        CountingCondition xRead(m_xBrain);
        Tolva_TimersTestAccess::SetLocalScaledTime(20.0f);
        Tolva_Chunk_Memory_Stream xIn(xRecord.GetBuffer(), xRecord.GetPosition());
        ASSERT_TRUE(Tolva_ReadAsRestoreOrLoad(rxRow.m_bRestore, [&] { return xRead.ReadFromChunkStream(xIn); }));
        EXPECT_EQ(xRead.IsLastCheckTimeRelative(), !rxRow.m_bRestore);
        Tolva_TimersTestAccess::SetLocalScaledTime(23.0f);
        EXPECT_FLOAT_EQ(Since(xRead), rxRow.m_fSinceBeforePlacing);
        Tolva_TimersTestAccess::SetLocalScaledTime(25.0f);
        // Called for both rows. For the restored node the time is already absolute, so this must
        // leave it alone; placing it a second time would break the expected 8 s.
        xRead.PostLoadInitialise();
        EXPECT_FALSE(xRead.IsLastCheckTimeRelative());
        Tolva_TimersTestAccess::SetLocalScaledTime(27.0f);
        EXPECT_FLOAT_EQ(Since(xRead), rxRow.m_fSinceAfterPlacing);
    }
    Tolva_Timers::Test_Reset();
}

// A record whose time since the last check is not a finite number is
// refused, with a console line: read, it would keep the node from ever
// checking again.
TEST_F(Kovo_Behaviour_BTC_BaseTest, ARecordsLastCheckTimeThatIsNoNumberIsRefused)
{
    // Remembers whether the console was already up, so the test starts and shuts it down only when
    // it has to and leaves a console started elsewhere running.
    bool const bConsoleWasUp = Tolva_CommandConsole::IsInitialised();
    if (!bConsoleWasUp)
        Tolva_CommandConsole::EarlyInitialise();
    CountingCondition xSource(m_xBrain);
    Tolva_Chunk_Memory_Stream xRecord(256u);
    xSource.WriteToChunkStream(xRecord);
    for (float const fSince : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity()})
    {
        SCOPED_TRACE(fSince);
        std::vector<unsigned char> xBytes(xRecord.GetBuffer(), xRecord.GetBuffer() + xRecord.GetPosition());
        // Overwrites only the last field of a good record, so a refusal can come from nothing but
        // the time value.
        std::memcpy(xBytes.data() + xBytes.size() - sizeof fSince, &fSince, sizeof fSince);
        // Emptied on each pass, or the line stored for the first value would satisfy the check for
        // the later ones.
        Tolva_CommandConsole_TestSupport::ClearStore();
        CountingCondition xRead(m_xBrain);
        Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
        EXPECT_FALSE(xRead.ReadFromChunkStream(xIn));
        EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("Condition node record: its last check time is not a number"));
    }
    if (!bConsoleWasUp)
        Tolva_CommandConsole::Shutdown();
}

// Parents check their simple children inline and every other condition
// through its own DoCheckCondition: a counting condition that shares the
// true condition's type still counts, a cached simple child keeps its answer
// for its period, non-conditions are passed over.
TEST_F(Kovo_Behaviour_BTC_BaseTest, ParentsCheckEveryKindOfChild)
{
    struct Case
    {
        unsigned int m_uType;
        std::vector<unsigned int> m_auBefore; // simple children (or leaves) before the counting one
        bool m_bHolds;
        unsigned int m_uChecks;
    };
    // The counting condition is linked last, so its count shows whether the parent got that far.
    // 908 stops at the failing 917 and 909 stops at the holding 916, giving 0 checks; in the other
    // rows the answer is still open and it is checked once.
    Case const axCases[] = {
        {908, {916, 1000}, true, 1}, {908, {917}, false, 0}, {909, {917}, true, 1},
        {909, {916}, true, 0},       {915, {}, false, 1},    {908, {1000, 916}, true, 1},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.m_uType);
        Kovo_Behaviour* pxParent = Make(rxCase.m_uType, rxCase.m_auBefore);
        CountingCondition xCounting(m_xBrain);
        pxParent->LinkChild(&xCounting);
        EXPECT_EQ(rxCase.m_bHolds, static_cast<Kovo_Behaviour_BTC_Base*>(pxParent)->DoCheckCondition(0));
        EXPECT_EQ(rxCase.m_uChecks, xCounting.m_uChecks);
        // The counting node is a local variable and not one of the brain's nodes, so it must leave
        // the tree before the brain destroys the parent.
        pxParent->UnlinkChild(&xCounting);
        m_xBrain.DestroyBehaviour(pxParent);
    }

    // A simple child with a 0.5 s period answers its cached result until
    // the period has passed, also when its parent asks.
    Kovo_BehaviourParams_BTC_Base xHalf(901u, 901u);
    xHalf.SetCheckPeriod(0.5f);
    Kovo_Behaviour* pxAnd = Make(908, {901});
    pxAnd->GetFirstChild()->HandleParams(&xHalf);
    m_xBrain.DestroyBehaviour(m_pxRoot);
    m_pxRoot = pxAnd;
    auto* pxAndCondition = static_cast<Kovo_Behaviour_BTC_Base*>(pxAnd);
    Tolva_TimersTestAccess::SetLocalScaledTime(10.0f);
    Kovo_Behaviour_BTC_Base::SetHasThreat(true);
    // This check at 10 stores the child's true answer. The threat is then cleared, yet at 10.3 the
    // child still answers true; at 10.6 its 0.5 s have passed and it sees that the threat is gone.
    EXPECT_TRUE(pxAndCondition->DoCheckCondition(2));
    Kovo_Behaviour_BTC_Base::SetHasThreat(false);
    Tolva_TimersTestAccess::SetLocalScaledTime(10.3f);
    EXPECT_TRUE(pxAndCondition->DoCheckCondition(2));
    Tolva_TimersTestAccess::SetLocalScaledTime(10.6f);
    EXPECT_FALSE(pxAndCondition->DoCheckCondition(2));
    Tolva_Timers::Test_Reset();
}

TEST_F(Kovo_Behaviour_BTC_BaseTest, DecoratorsDecideFromTheirChild)
{
    struct Case
    {
        unsigned int m_uType;
        unsigned int m_uChild; // 0: none
        char const* m_szResult;
    };
    // 803 fails and 804 succeeds whatever the leaf's result is. 803 without a child still
    // activates and fails, so it gives "failed" and not "refused".
    Case const axCases[] = {{803, 1000, "failed"}, {803, 1001, "failed"}, {804, 1001, "ok"},
                            {804, 1000, "ok"},     {803, 0, "failed"}};
    for (Case const& rxCase : axCases)
    {
        Kovo_Behaviour* pxNode = rxCase.m_uChild ? Make(rxCase.m_uType, {rxCase.m_uChild}) : Make(rxCase.m_uType);
        EXPECT_EQ(rxCase.m_szResult, Run(pxNode)) << rxCase.m_uType << " over " << rxCase.m_uChild;
    }
    // A counted loop runs its child three times; one that stops on failure stops at once.
    Kovo_BehaviourParams_BTD_Loop xLoop;
    xLoop.m_iLoopCount = 3;
    Kovo_Behaviour* pxLoop = Make(802, {1000});
    pxLoop->HandleParams(&xLoop);
    EXPECT_EQ("ok", Run(pxLoop));
    EXPECT_EQ(3u, static_cast<Kovo_Behaviour_BTD_Loop*>(pxLoop)->GetIterations());
    // The same record is changed step by step from here on, so each loop below also carries the
    // settings made before it.
    xLoop.m_iStopOnChildResult = 0;
    pxLoop = Make(802, {1001});
    pxLoop->HandleParams(&xLoop);
    EXPECT_EQ("failed", Run(pxLoop));
    EXPECT_EQ(1u, static_cast<Kovo_Behaviour_BTD_Loop*>(pxLoop)->GetIterations());
    // Without a limit it keeps going; timed, it ends when the time is up.
    xLoop.m_iStopOnChildResult = 2;
    xLoop.m_iLoopCount = -1;
    pxLoop = Make(802, {1000});
    pxLoop->HandleParams(&xLoop);
    EXPECT_EQ("running", Run(pxLoop));
    xLoop.m_iLoopMode = 1;
    // With steps of 0.1 s, three whole steps fit into 0.35 s, which matches the three iterations
    // expected. The loop count is still -1, so only the time can end this loop.
    xLoop.m_fDuration = 0.35f;
    pxLoop = Make(802, {1000});
    pxLoop->HandleParams(&xLoop);
    EXPECT_EQ("ok", Run(pxLoop));
    EXPECT_EQ(3u, static_cast<Kovo_Behaviour_BTD_Loop*>(pxLoop)->GetIterations());

    // The loop record round-trips.
    xLoop.m_iLoopCount = 7;
    Tolva_Chunk_Memory_Stream xOut(128u);
    xLoop.WriteToChunkStream(xOut);
    Kovo_BehaviourParams* pxRead = Kovo_BehaviourParams::Create(802u, 802u);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(pxRead->ReadFromChunkStream(xIn));
    EXPECT_EQ(7, static_cast<Kovo_BehaviourParams_BTD_Loop*>(pxRead)->m_iLoopCount);
    EXPECT_TRUE(pxRead->IsBaseOrDerivativeOf(800u));
    // Create hands over a record that the caller has to delete.
    delete pxRead;
}

TEST_F(Kovo_Behaviour_BTC_BaseTest, SpeedAndTimerFilterDecorators)
{
    // The speed beneath a speed decorator: the nearest one's value.
    Kovo_BehaviourParams_BTD_Speed xSlow;
    xSlow.m_xSpeed = Kovo_MetaValue(Tolva_Any_Type(0.25f), Kovo_MetaValue::kuLiteral);
    Kovo_Behaviour* pxOuter = Make(812, {812});
    Kovo_Behaviour* pxInner = pxOuter->GetFirstChild();
    pxInner->LinkChild(m_xBrain.CreateBehaviour(1000u));
    pxInner->HandleParams(&xSlow);
    m_xBrain.DestroyBehaviour(m_pxRoot);
    m_pxRoot = pxOuter;
    // The search starts above the node that is passed in: the leaf finds the inner decorator's
    // 0.25, the inner one finds the outer's 0.5, and the outer one has nothing above it and gets
    // 0.
    EXPECT_EQ(0.25f, m_xBrain.GetDesiredMovementSpeedFraction(pxInner->GetFirstChild()));
    EXPECT_EQ(0.5f, m_xBrain.GetDesiredMovementSpeedFraction(pxInner)) << "the outer one's default";
    EXPECT_EQ(0.0f, m_xBrain.GetDesiredMovementSpeedFraction(pxOuter));

    // The filter keeps its child from running until the interval has passed.
    Kovo_BehaviourParams_BTD_TimerFilter xFilter;
    // Far longer than the test can take, so the filter cannot open again by itself between the run
    // and the second CanRun.
    xFilter.m_fInterval = 1000.0f;
    Kovo_Behaviour* pxFiltered = Make(808, {1000});
    pxFiltered->HandleParams(&xFilter);
    EXPECT_EQ(Kovo_Behaviour::CANRUN_PASS, pxFiltered->CanRun());
    EXPECT_EQ("ok", Run(pxFiltered));
    EXPECT_EQ(Kovo_Behaviour::CANRUN_NO, pxFiltered->CanRun()) << "restarted on success";
    // Restarting on failure is off by default.
    Kovo_Behaviour* pxFailing = Make(808, {1001});
    pxFailing->HandleParams(&xFilter);
    EXPECT_EQ("failed", Run(pxFailing));
    EXPECT_EQ(Kovo_Behaviour::CANRUN_PASS, pxFailing->CanRun());

    // The records round-trip; an old speed record holds a float.
    Tolva_Chunk_Memory_Stream xOut(128u);
    xSlow.WriteToChunkStream(xOut);
    Kovo_BehaviourParams_BTD_Speed xRead;
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    EXPECT_EQ(0.25f, *xRead.m_xSpeed.GetValue().GetValuePointer<float>());
    // Version 0: its version, the decorator base record (0 and the tree-node record base), a float.
    Tolva_Chunk_Memory_Stream xOldSpeed(128u);
    xOldSpeed << 0u << 0u;
    Kovo_BehaviourParams_BT_Base(812u, 812u).WriteToChunkStream(xOldSpeed);
    xOldSpeed << 0.75f;
    Tolva_Chunk_Memory_Stream xOldIn(xOldSpeed.GetBuffer(), xOldSpeed.GetPosition());
    ASSERT_TRUE(xRead.ReadFromChunkStream(xOldIn));
    EXPECT_EQ(0.75f, *xRead.m_xSpeed.GetValue().GetValuePointer<float>());
    // Changed from its default of off before writing, so a reader that skipped the field would be
    // noticed.
    xFilter.m_bRestartOnFailure = true;
    Tolva_Chunk_Memory_Stream xFilterOut(128u);
    xFilter.WriteToChunkStream(xFilterOut);
    Kovo_BehaviourParams_BTD_TimerFilter xFilterRead;
    Tolva_Chunk_Memory_Stream xFilterIn(xFilterOut.GetBuffer(), xFilterOut.GetPosition());
    ASSERT_TRUE(xFilterRead.ReadFromChunkStream(xFilterIn));
    EXPECT_EQ(1000.0f, xFilterRead.m_fInterval);
    EXPECT_TRUE(xFilterRead.m_bRestartOnFailure);
}

} // namespace kovo_behaviour_btc_base_test

/*
 * Tests the behaviour-tree decorators (types 801 to 816) by giving each a parameter record,
 * hanging a scripted child under it and watching what it does while that child runs, succeeds or
 * fails. Make builds the tree from the brain, and Run activates it and steps it by 0.1 s, boiling
 * the outcome down to a word the tests compare. Records are exercised by writing bytes by hand for
 * the different versions and passing them through Read, which goes through the type factory. The
 * timer and loop tests also save a running tree, read it back and patch its bytes to see which
 * damage is refused. Variables live in the test brain's map or board, and sent messages end up in
 * static hooks, so both must be put back to a known state between cases.
 */
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Decorators/Kovo_Behaviour_BTD_Base.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Decorators/Kovo_Behaviour_BTD_Variables.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_Variables.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Tests/Project/Kovo/Core/Kovo_TestBoardBrain.h"
#include "Tests/Project/Kovo/Core/Kovo_TestQueuedMessageHooks.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard_Fetcher.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Expression_Elements.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestExpressions.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace kovo_behaviour_btd_base_test
{

// A leaf that finishes after uSteps updates, failed for type 1001.
class Leaf final : public Kovo_Behaviour
{
public:
    // The type number is the leaf's whole script: 1000 succeeds on its first update, 1001 fails on
    // its first, and 1002 needs 1000 updates, far more than the tests here give it, so it counts
    // as still running.
    Leaf(unsigned int uType, Kovo_Brain& rxBrain) : Kovo_Behaviour(uType, rxBrain) {}
    void Update(float) override
    {
        // The counter is raised before the comparison, so a limit of 1 finishes within the first
        // update rather than the second.
        if (++m_uUpdates < (GetTypeID() == 1002u ? 1000u : 1u))
            return;
        SetFailed(GetTypeID() == 1001u);
        SetFinished(true);
    }
    // Nothing in the leaf sets this back to 0. A leaf of type 1000 that is updated again, as under
    // a loop, therefore finishes on each further update as well.
    unsigned int m_uUpdates = 0;
};

// A brain holding float blackboard variables in a map, with the owner guid 7.
class BoardBrain final : public kovo_test_board_brain::BoardBrain
{
public:
    // Must agree with CreateBehaviourHere on which types are leaves, since the leaf is built by
    // placement new into memory of the size given here. Types below 1000 go on to the real brain,
    // so the decorators under test are the real ones.
    unsigned int GetBehaviourSize(unsigned int uType) const override
    {
        return uType >= 1000u ? static_cast<unsigned int>(sizeof(Leaf)) : Kovo_Brain::GetBehaviourSize(uType);
    }
    Kovo_Behaviour* CreateBehaviourHere(unsigned int uType, void* pMemory) override
    {
        return uType >= 1000u ? new (pMemory) Leaf(uType, *this) : Kovo_Brain::CreateBehaviourHere(uType, pMemory);
    }
    // Gives -1 when the variable exists but holds no float, which lets a test tell an untouched
    // int from a written float. A variable missing from the map makes at() throw instead.
    float GetFloat(unsigned int uBoard, unsigned int uVar) const
    {
        float const* pf = m_xVars.at({uBoard, uVar}).GetValuePointer<float>();
        return pf ? *pf : -1.0f;
    }
};

// Owns one brain and at most one tree at a time. Make replaces that tree, so pointers into the
// previous one are dead after the next Make.
class Kovo_Behaviour_BTD_BaseTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Kovo_BehaviourParams_BTD_Base::RegisterCreators();
        // The storage system and the message hooks are static state that outlives a fixture, so
        // they are cleared before the test as well as after it. Otherwise a message queued by one
        // test could be counted by the next.
        Kovo_Brain_StorageSystem::Test_Reset();
        kovo_test_queued_message_hooks::Reset();
    }
    void TearDown() override
    {
        // The nodes came from m_xBrain and are handed back to it, which has to happen here, while
        // that member is still alive.
        m_xBrain.DestroyBehaviour(m_pxRoot);
        Kovo_Brain_StorageSystem::Test_Reset();
        kovo_test_queued_message_hooks::Reset();
    }
    // Builds the tree under test in a fixed order: create the decorator, give it its record, then
    // link the child. Nothing is activated yet, so a test can look at the node before calling Run.
    // The fixture keeps ownership of the node returned.
    Kovo_Behaviour* Make(unsigned int uType, Kovo_BehaviourParams const* pxRecord, unsigned int uChild)
    {
        // On the first call of a test m_pxRoot is still null, and later calls drop the tree of the
        // previous case here.
        m_xBrain.DestroyBehaviour(m_pxRoot);
        m_pxRoot = m_xBrain.CreateBehaviour(uType);
        m_pxRoot->HandleParams(pxRecord);
        // A child type of 0 leaves the decorator without a child, as the lock node test does for
        // its last check.
        if (uChild)
            m_pxRoot->LinkChild(m_xBrain.CreateBehaviour(uChild));
        return m_pxRoot;
    }
    // Activates and updates up to uSteps times by 0.1 s.
    std::string Run(unsigned int uSteps = 10)
    {
        // A refusal is told apart from a failure: here the decorator never started and no update
        // was made.
        if (!m_pxRoot->DoActivate())
            return "refused";
        for (unsigned int u = 0; u < uSteps && !m_pxRoot->IsFinished(); ++u)
            m_pxRoot->DoUpdate(0.1f);
        // Failure is asked for once the node has finished, so "running" means that uSteps updates
        // passed without an end. With the default of 10 steps that is about 1 s of behaviour time.
        return !m_pxRoot->IsFinished() ? "running" : m_pxRoot->HasFailed() ? "failed" : "ok";
    }
    // The record of uType read from the bytes xOut holds; false when refused.
    static std::unique_ptr<Kovo_BehaviourParams> Read(unsigned int uType, Tolva_Chunk_Memory_Stream const& xOut,
                                                      bool bWhole = true)
    {
        // The record is made from its type number alone, as a loader would, so the number must
        // match the class a test casts the result to. Those casts are static and are not checked.
        std::unique_ptr<Kovo_BehaviourParams> xRecord(Kovo_BehaviourParams::Create(uType, uType));
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        if (!xRecord || !xRecord->ReadFromChunkStream(xIn))
            return nullptr;
        // A successful read must also use up exactly the bytes written. A version branch that
        // skips a field or reads one too many is caught here even if the values looked at happen
        // to be right.
        EXPECT_TRUE(!bWhole || xIn.GetPosition() == xOut.GetPosition()) << uType;
        return xRecord;
    }
    // Writes the common head of a parameter record: the version, a zero word and the base record.
    // The caller appends the fields of that version straight after it, in the order the reader
    // takes them.
    static void WriteBase(Tolva_Chunk_Memory_Stream& xOut, unsigned int uVersion)
    {
        xOut << uVersion << 0u;
        Kovo_BehaviourParams_BT_Base(800u, 800u).WriteToChunkStream(xOut);
    }

    BoardBrain m_xBrain;
    // Owned by the fixture but allocated through m_xBrain, so it is released with DestroyBehaviour
    // and not with delete.
    Kovo_Behaviour* m_pxRoot = nullptr;
};

// The first half covers who ends the timer, the clock or the child. The second half checks that
// the three record versions lead to the same duration.
TEST_F(Kovo_Behaviour_BTD_BaseTest, TimerEndsTheChildWhenTheTimeIsUp)
{
    struct Case
    {
        float m_fDuration;
        unsigned int m_uChild;
        char const* m_szResult;
    };
    // 0.35 s: four updates of 0.1 s; a child finishing earlier decides.
    Case const axCases[] = {{0.35f, 1002, "ok"}, {0.35f, 1001, "failed"}, {0.35f, 1000, "ok"}, {100.0f, 1002, "running"}};
    // With 0.35 s and child 1002 the time run goes 0.1, 0.2, 0.3, 0.4, and the fourth update ends
    // the timer as a success although the child is still running. Children 1000 and 1001 finish in
    // the first update and pass their own result up. With 100 s the ten updates reach about 1 s,
    // so it is still running.
    for (Case const& rxCase : axCases)
    {
        Kovo_BehaviourParams_BTD_Timer xRecord;
        xRecord.m_xDuration = Kovo_MetaValue(Tolva_Any_Type(rxCase.m_fDuration), Kovo_MetaValue::kuLiteral);
        Make(801, &xRecord, rxCase.m_uChild);
        EXPECT_EQ(rxCase.m_szResult, Run()) << rxCase.m_fDuration << " " << rxCase.m_uChild;
    }
    // The records: version 0 a float, version 1 a word and a float first, version 2 a meta value.
    for (unsigned int uVersion = 0; uVersion <= 2; ++uVersion)
    {
        Tolva_Chunk_Memory_Stream xOut(128u);
        WriteBase(xOut, uVersion);
        // The extra word and float of version 1 differ from the duration, so taking the wrong
        // float would show up as 8 instead of 2.5.
        if (uVersion == 1)
            xOut << 9 << 8.0f;
        if (uVersion < 2)
            xOut << 2.5f;
        else
            Kovo_MetaValue(Tolva_Any_Type(2.5f), Kovo_MetaValue::kuLiteral).WriteToChunkStream(xOut);
        std::unique_ptr<Kovo_BehaviourParams> xRecord = Read(801, xOut);
        ASSERT_TRUE(xRecord) << uVersion;
        Make(801, xRecord.get(), 1002);
        // One update of 0.1 s is well short of 2.5 s, so the node is active and unfinished when
        // its duration is read.
        ASSERT_EQ("running", Run(1));
        EXPECT_FLOAT_EQ(2.5f, static_cast<Kovo_Behaviour_BTD_Timer*>(m_pxRoot)->GetDuration()) << uVersion;
    }
}

// A timer read back from its runtime record ends when the saved one would:
// its time run and duration come with it. An older record (the tree-node
// record alone) reads, its time starting again; a damaged time or duration
// refuses the record.
TEST_F(Kovo_Behaviour_BTD_BaseTest, ATimerReadFromItsRecordEndsWhenTheSavedOneWould)
{
    Kovo_BehaviourParams_BTD_Timer xParams;
    // 0.55 lies midway between the fifth and the sixth step, so rounding in the repeated sum of
    // 0.1 cannot move the end to another update.
    xParams.m_xDuration = Kovo_MetaValue(Tolva_Any_Type(0.55f), Kovo_MetaValue::kuLiteral);
    Make(801, &xParams, 1002);
    ASSERT_EQ("running", Run(3));
    // Reads a tree from the bytes written so far. rbOk is set to true first because the reader is
    // expected to clear it on a bad record, and a false left by the previous case would otherwise
    // stay. The tree returned belongs to the caller.
    auto const ReadBack = [this](Tolva_Chunk_Memory_Stream const& rxOut, bool& rbOk) {
        Tolva_Chunk_Memory_Stream xIn(rxOut.GetBuffer(), rxOut.GetPosition());
        rbOk = true;
        return Kovo_Behaviour::ReadTreeFromChunkStream(m_xBrain, xIn, rbOk);
    };
    Tolva_Chunk_Memory_Stream xOut(512u);
    Kovo_Behaviour::WriteTreeToChunkStream(m_pxRoot, xOut);
    bool bOk = false;
    Kovo_Behaviour* pxRead = ReadBack(xOut, bOk);
    ASSERT_TRUE(bOk);
    ASSERT_NE(nullptr, pxRead);
    auto const* pxTimer = static_cast<Kovo_Behaviour_BTD_Timer const*>(pxRead);
    EXPECT_FLOAT_EQ(0.3f, pxTimer->GetElapsed());
    // No HandleParams was called on the node read back, so this duration can have come from the
    // runtime record alone.
    EXPECT_FLOAT_EQ(0.55f, pxTimer->GetDuration());
    ASSERT_TRUE(pxRead->IsActive());
    // Two more updates reach 0.5 s, the third ends it, as the saved one.
    for (unsigned int u = 0; u < 2; ++u)
        pxRead->DoUpdate(0.1f);
    EXPECT_FALSE(pxRead->IsFinished());
    pxRead->DoUpdate(0.1f);
    EXPECT_TRUE(pxRead->IsFinished());
    EXPECT_FALSE(pxRead->HasFailed());
    m_xBrain.DestroyBehaviour(pxRead);

    // The timer's own record sits last in the tree record: marker, the
    // tree-node record, time run, duration.
    unsigned char const* pucOut = static_cast<unsigned char const*>(xOut.GetBuffer());
    std::vector<unsigned char> const aucTree(pucOut, pucOut + xOut.GetPosition());
    Kovo_Behaviour_BTD_Timer xProbe(m_xBrain);
    Tolva_Chunk_Memory_Stream xOwn(128u);
    xProbe.WriteToChunkStream(xOwn);
    // A fresh timer's record has the same length as the saved one, so its size counted back from
    // the end of the tree gives the start of the timer's own record. The marker comparison below
    // confirms that the position is right.
    size_t const uOwn = aucTree.size() - xOwn.GetPosition();
    unsigned int uMarker = 0;
    std::memcpy(&uMarker, &aucTree[uOwn], 4);
    EXPECT_EQ(Kovo_Behaviour_BTD_Timer::kuRecordMarker, uMarker);
    struct Case
    {
        char const* m_szWhat;
        std::vector<unsigned char> m_aucBytes;
        bool m_bReads;
        float m_fElapsed;
    };
    // Patches one float counted from the end of the tree: 4 is the duration and 8 is the time run.
    // It works on a copy, so the cases do not affect each other.
    auto const WithFloat = [&aucTree](size_t uFromEnd, float fValue) {
        std::vector<unsigned char> aucBytes = aucTree;
        std::memcpy(&aucBytes[aucBytes.size() - uFromEnd], &fValue, 4);
        return aucBytes;
    };
    auto const WithTimes = [&WithFloat](float fElapsed, float fDuration) {
        std::vector<unsigned char> aucBytes = WithFloat(4, fDuration);
        std::memcpy(&aucBytes[aucBytes.size() - 8], &fElapsed, 4);
        return aucBytes;
    };
    // Older: the tree-node record alone, without marker and times.
    std::vector<unsigned char> aucOlder(aucTree.begin(), aucTree.begin() + static_cast<long>(uOwn));
    // Takes up again after the 4-byte marker and stops before the last two floats, which leaves
    // the bytes 12 shorter than the current form.
    aucOlder.insert(aucOlder.end(), aucTree.begin() + static_cast<long>(uOwn) + 4, aucTree.end() - 8);
    float const fNaN = std::nanf("");
    // The limit for the time run depends on the duration. 2.0e6 is refused beside 0.55 s, yet
    // 2.5e6 reads when the duration is 1.0e9, and 1.1e9 beside that same duration is refused
    // again. The elapsed value in a case matters for the records that read.
    Case const axCases[] = {{"older", aucOlder, true, 0.0f},
                            {"time run not finite", WithFloat(8, fNaN), false, 0.0f},
                            {"time run negative", WithFloat(8, -0.1f), false, 0.0f},
                            {"time run past reach", WithFloat(8, 2.0e6f), false, 0.0f},
                            {"duration not finite", WithFloat(4, std::numeric_limits<float>::infinity()), false, 0.0f},
                            {"a huge duration and its time run", WithTimes(2.5e6f, 1.0e9f), true, 2.5e6f},
                            {"time run past reach of a huge duration", WithTimes(1.1e9f, 1.0e9f), false, 0.0f},
                            {"cut short", std::vector<unsigned char>(aucTree.begin(), aucTree.end() - 2), false, 0.0f}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.m_szWhat);
        Tolva_Chunk_Memory_Stream xBytes(512u);
        xBytes.Write(static_cast<unsigned int>(rxCase.m_aucBytes.size()), rxCase.m_aucBytes.data());
        Kovo_Behaviour* pxCase = ReadBack(xBytes, bOk);
        EXPECT_EQ(rxCase.m_bReads, bOk);
        if (bOk && pxCase)
            EXPECT_EQ(rxCase.m_fElapsed, static_cast<Kovo_Behaviour_BTD_Timer const*>(pxCase)->GetElapsed());
        // Destroyed whatever bOk says, because a refused read may still have handed back a node.
        if (pxCase)
            m_xBrain.DestroyBehaviour(pxCase);
    }

    // A newer marker reads nothing more of the timer's own record and says
    // so on the console.
    bool const bConsoleWasUp = Tolva_CommandConsole::IsInitialised();
    if (!bConsoleWasUp)
        Tolva_CommandConsole::EarlyInitialise();
    // The store is emptied first so that the line looked for below can only come from the read
    // that follows.
    Tolva_CommandConsole_TestSupport::ClearStore();
    std::vector<unsigned char> aucNewer = aucTree;
    // One past the current marker of 1001, which is the 1002 expected in the console line.
    unsigned int const uNewer = Kovo_Behaviour_BTD_Timer::kuRecordMarker + 1;
    std::memcpy(&aucNewer[uOwn], &uNewer, 4);
    Tolva_Chunk_Memory_Stream xNewer(512u);
    xNewer.Write(static_cast<unsigned int>(aucNewer.size()), aucNewer.data());
    Kovo_Behaviour* pxNewer = ReadBack(xNewer, bOk);
    EXPECT_TRUE(bOk);
    ASSERT_NE(nullptr, pxNewer);
    // The saved tree had run 0.3 s, so 0 shows that the time was not taken from a record whose
    // layout is unknown to the reader. The read as a whole still succeeds.
    EXPECT_EQ(0.0f, static_cast<Kovo_Behaviour_BTD_Timer const*>(pxNewer)->GetElapsed());
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("Timer record: marker 1002 is not read"));
    m_xBrain.DestroyBehaviour(pxNewer);
    // The console is shut down if this test brought it up, so later tests find it as it was.
    if (!bConsoleWasUp)
        Tolva_CommandConsole::Shutdown();
}

// A loop read back from its runtime record ends when the saved one would:
// its iterations ended and time run come with it, counted or timed. An
// older record (the tree-node record alone) reads, both starting again; a
// damaged time run or a record cut short is refused.
TEST_F(Kovo_Behaviour_BTD_BaseTest, ALoopReadFromItsRecordEndsWhenTheSavedOneWould)
{
    // Copies the bytes into a stream and opens a second one over the written part, so that reading
    // starts at the beginning and stops where the bytes end.
    auto const ReadBack = [this](std::vector<unsigned char> const& rxBytes, bool& rbOk) {
        Tolva_Chunk_Memory_Stream xIn(512u);
        xIn.Write(static_cast<unsigned int>(rxBytes.size()), rxBytes.data());
        Tolva_Chunk_Memory_Stream xFrom(xIn.GetBuffer(), xIn.GetPosition());
        rbOk = true;
        return Kovo_Behaviour::ReadTreeFromChunkStream(m_xBrain, xFrom, rbOk);
    };
    struct Mode
    {
        char const* m_szWhat;
        int m_iMode;
        int m_iCount;
        float m_fDuration;
        unsigned int m_uChild;
        unsigned int m_uIterations; // after three updates
        unsigned int m_uUpdatesLeft; // to the end the saved loop reaches
    };
    // Counted: child 1000 finishes in each update, so three updates are three iterations and two
    // more make the five asked for. Timed: child 1002 does not finish, so no iteration ends, and
    // 0.3 s needs three more updates to pass 0.55 s.
    for (Mode const& rxMode : {Mode{"counted", 0, 5, -1.0f, 1000, 3, 2}, Mode{"timed", 1, -1, 0.55f, 1002, 0, 3}})
    {
        SCOPED_TRACE(rxMode.m_szWhat);
        Kovo_BehaviourParams_BTD_Loop xParams;
        xParams.m_iLoopMode = rxMode.m_iMode;
        xParams.m_iLoopCount = rxMode.m_iCount;
        xParams.m_fDuration = rxMode.m_fDuration;
        Make(802, &xParams, rxMode.m_uChild);
        ASSERT_EQ("running", Run(3));
        Tolva_Chunk_Memory_Stream xOut(512u);
        Kovo_Behaviour::WriteTreeToChunkStream(m_pxRoot, xOut);
        unsigned char const* pucOut = static_cast<unsigned char const*>(xOut.GetBuffer());
        std::vector<unsigned char> const aucTree(pucOut, pucOut + xOut.GetPosition());
        bool bOk = false;
        Kovo_Behaviour* pxRead = ReadBack(aucTree, bOk);
        ASSERT_TRUE(bOk);
        ASSERT_NE(nullptr, pxRead);
        // Unlike the timer, the loop is given its mode, count and duration again after reading.
        // The checks below come after this call, so HandleParams must leave the restored
        // iterations and time run alone.
        pxRead->HandleParams(&xParams);
        auto const* pxLoop = static_cast<Kovo_Behaviour_BTD_Loop const*>(pxRead);
        EXPECT_EQ(rxMode.m_uIterations, pxLoop->GetIterations());
        // The time run is kept in counted mode too, although the count decides the end there.
        EXPECT_FLOAT_EQ(0.3f, pxLoop->GetElapsed());
        ASSERT_TRUE(pxRead->IsActive());
        // Starts at 1 to stop one update short of the end: one update for the counted loop and two
        // for the timed one. The single update after it must then finish the loop.
        for (unsigned int u = 1; u < rxMode.m_uUpdatesLeft; ++u)
            pxRead->DoUpdate(0.1f);
        EXPECT_FALSE(pxRead->IsFinished());
        pxRead->DoUpdate(0.1f);
        EXPECT_TRUE(pxRead->IsFinished());
        EXPECT_FALSE(pxRead->HasFailed());
        m_xBrain.DestroyBehaviour(pxRead);

        // The loop's own record in the tree record: marker, the tree-node
        // record, iterations, time run.
        Kovo_Behaviour_BTD_Loop xProbe(m_xBrain);
        Tolva_Chunk_Memory_Stream xOwn(128u);
        xProbe.WriteToChunkStream(xOwn);
        size_t uOwn = 0;
        unsigned int const uMarker = Kovo_Behaviour_BTD_Loop::kuRecordMarker;
        // The loop's record is searched for by its marker instead of being counted back from the
        // end, and later code keeps whatever bytes follow it.
        while (uOwn + 4 <= aucTree.size() && std::memcmp(&aucTree[uOwn], &uMarker, 4) != 0)
            ++uOwn;
        // If the marker was not found, uOwn stops less than 4 bytes before the end and this fails,
        // before any patching could index past the tree.
        ASSERT_LE(uOwn + xOwn.GetPosition(), aucTree.size());
        // The time run is the last float of the loop's own record, and the iterations are the 4
        // bytes before it.
        size_t const uTime = uOwn + xOwn.GetPosition() - 4;
        auto const WithTime = [&aucTree, uTime](float fValue) {
            std::vector<unsigned char> aucBytes = aucTree;
            std::memcpy(&aucBytes[uTime], &fValue, 4);
            return aucBytes;
        };
        std::vector<unsigned char> aucOlder(aucTree.begin(), aucTree.begin() + static_cast<long>(uOwn));
        // Leaves out the marker, then the iterations and the time run, and keeps everything around
        // them. uTime - 4 is where the iterations begin.
        aucOlder.insert(aucOlder.end(), aucTree.begin() + static_cast<long>(uOwn) + 4, aucTree.begin() + static_cast<long>(uTime) - 4);
        aucOlder.insert(aucOlder.end(), aucTree.begin() + static_cast<long>(uTime) + 4, aucTree.end());
        struct Case
        {
            char const* m_szWhat;
            std::vector<unsigned char> m_aucBytes;
            bool m_bReads;
        };
        // The last case ends two bytes into the time run, so the marker and the iterations are
        // whole and the final float is not.
        Case const axCases[] = {{"older", aucOlder, true},
                                {"time run not finite", WithTime(std::nanf("")), false},
                                {"time run negative", WithTime(-0.1f), false},
                                {"time run past reach", WithTime(2.0e6f), false},
                                {"cut short", std::vector<unsigned char>(aucTree.begin(), aucTree.begin() + static_cast<long>(uTime) + 2), false}};
        for (Case const& rxCase : axCases)
        {
            SCOPED_TRACE(rxCase.m_szWhat);
            Kovo_Behaviour* pxCase = ReadBack(rxCase.m_aucBytes, bOk);
            EXPECT_EQ(rxCase.m_bReads, bOk);
            if (bOk && pxCase)
            {
                // "older" is the one case that reads, so both values are expected to start again
                // from 0.
                EXPECT_EQ(0u, static_cast<Kovo_Behaviour_BTD_Loop const*>(pxCase)->GetIterations());
                EXPECT_EQ(0.0f, static_cast<Kovo_Behaviour_BTD_Loop const*>(pxCase)->GetElapsed());
            }
            if (pxCase)
                m_xBrain.DestroyBehaviour(pxCase);
        }
    }
}

// Uses a different number per event, so the list received shows both which events fired and in
// what order.
TEST_F(Kovo_Behaviour_BTD_BaseTest, SendMessagesPerEvent)
{
    Kovo_BehaviourParams_BTD_SendMessages xRecord;
    xRecord.m_axMessages[KOVO_BTD_EVENT_ACTIVATED].m_uMessageValue = 11;
    xRecord.m_axMessages[KOVO_BTD_EVENT_DEACTIVATED].m_uMessageValue = 12;
    xRecord.m_axMessages[KOVO_BTD_EVENT_CHILD_SUCCEEDED].m_uMessageValue = 13;
    xRecord.m_axMessages[KOVO_BTD_EVENT_CHILD_FAILED].m_uMessageValue = 14;
    struct Case
    {
        unsigned int m_uChild;
        std::vector<unsigned int> m_auSent;
    };
    // The child's result falls between activation and deactivation: 11, 13, 12 for a success and
    // 11, 14, 12 for a failure. The entry for the other result must stay silent.
    Case const axCases[] = {{1000, {11, 13, 12}}, {1001, {11, 14, 12}}};
    for (Case const& rxCase : axCases)
    {
        Make(809, &xRecord, rxCase.m_uChild);
        Run();
        m_pxRoot->DoDeactivate();
        // Messages are queued while the tree runs and reach the hooks with this call, so it has to
        // come after the deactivation for 12 to be among them.
        Kovo_Brain_StorageSystem::SendQueuedMessages();
        std::vector<unsigned int> auSent;
        for (kovo_test_queued_message_hooks::Call const& rxCall : kovo_test_queued_message_hooks::GetCalls())
        {
            EXPECT_EQ(130u, rxCall.m_uMessageID);
            EXPECT_EQ(rxCall.m_uFirstGuid, rxCall.m_uSecondGuid);
            auSent.push_back(rxCall.m_uPayload);
        }
        EXPECT_EQ(rxCase.m_auSent, auSent) << rxCase.m_uChild;
        // Without this the second case would find the first case's calls at the head of its list,
        // and the silent record below could not be checked for emptiness.
        kovo_test_queued_message_hooks::Reset();
    }
    // All entries 0: nothing on any event.
    Kovo_BehaviourParams_BTD_SendMessages xSilent;
    Make(809, &xSilent, 1000);
    Run();
    m_pxRoot->DoDeactivate();
    Kovo_Brain_StorageSystem::SendQueuedMessages();
    EXPECT_TRUE(kovo_test_queued_message_hooks::GetCalls().empty());
}

// Covers the reset switches and the variables the stopwatch refuses to start on, then the record
// versions.
TEST_F(Kovo_Behaviour_BTD_BaseTest, StopwatchTimesTheChild)
{
    m_xBrain.m_xVars[{5u, 6u}] = Tolva_Any_Type(3.0f);
    m_xBrain.m_xVars[{5u, 7u}] = Tolva_Any_Type(3);
    struct Case
    {
        unsigned int m_uBoard, m_uVar;
        bool m_bResetOnActivate, m_bResetOnDeactivate;
        char const* m_szResult;
        float m_fAfter; // the variable after three updates and the deactivation
    };
    // The variable starts at 3. Reset on activation gives 0.3 after three updates, no reset gives
    // 3.3, and reset on deactivation ends at 0. The refused cases have a board or variable hash of
    // 0, an int variable (7) or a variable that does not exist (9).
    Case const axCases[] = {
        {5, 6, true, false, "running", 0.3f},  {5, 6, false, false, "running", 3.3f},
        {5, 6, true, true, "running", 0.0f},   {0, 6, true, false, "refused", 3.0f},
        {5, 0, true, false, "refused", 3.0f},  {5, 7, false, false, "refused", 3.0f},
        {5, 9, true, false, "refused", 3.0f},
    };
    for (Case const& rxCase : axCases)
    {
        // The previous case has changed the variable, and the expected values all start from 3.
        m_xBrain.m_xVars[{5u, 6u}] = Tolva_Any_Type(3.0f);
        Kovo_BehaviourParams_BTD_Stopwatch xRecord;
        xRecord.m_uBlackboardHash = rxCase.m_uBoard;
        xRecord.m_uVariableHash = rxCase.m_uVar;
        xRecord.m_bResetOnActivate = rxCase.m_bResetOnActivate;
        xRecord.m_bResetOnDeactivate = rxCase.m_bResetOnDeactivate;
        Make(813, &xRecord, 1002);
        EXPECT_EQ(rxCase.m_szResult, Run(3)) << rxCase.m_uBoard << " " << rxCase.m_uVar;
        m_pxRoot->DoDeactivate();
        // Variable 6 is read whatever the case names, so a refused start must also have left this
        // unrelated float at 3.
        EXPECT_NEAR(rxCase.m_fAfter, m_xBrain.GetFloat(5, 6), 1e-5f) << rxCase.m_uBoard << " " << rxCase.m_uVar;
    }
    // Versions 0 and 1 keep the defaults of the bools they lack.
    for (unsigned int uVersion = 0; uVersion <= 2; ++uVersion)
    {
        Tolva_Chunk_Memory_Stream xOut(128u);
        WriteBase(xOut, uVersion);
        xOut << 5u << 6u;
        // The bools written are the opposite of the defaults, which are true for activation and
        // false for deactivation. A value that was read can therefore be told from one that was
        // left alone.
        if (uVersion >= 1)
            xOut << false;
        if (uVersion >= 2)
            xOut << true;
        std::unique_ptr<Kovo_BehaviourParams> xRead = Read(813, xOut);
        ASSERT_TRUE(xRead);
        auto const& rxRead = static_cast<Kovo_BehaviourParams_BTD_Stopwatch const&>(*xRead);
        EXPECT_EQ(6u, rxRead.m_uVariableHash);
        EXPECT_EQ(uVersion == 0, rxRead.m_bResetOnActivate);
        EXPECT_EQ(uVersion == 2, rxRead.m_bResetOnDeactivate);
    }
}

TEST_F(Kovo_Behaviour_BTD_BaseTest, TableRecordsReadAndRefuseLongTables)
{
    // Send messages: the count, per entry value, 16-bit word and a dropped string.
    for (unsigned int uCount : {4u, 2u, 5u})
    {
        // Counts of 4 and 2 fit the table of four events, and 5 must be refused rather than
        // written past its end.
        Tolva_Chunk_Memory_Stream xOut(256u);
        WriteBase(xOut, 0);
        xOut << uCount;
        for (unsigned int u = 0; u < uCount; ++u)
        {
            xOut << (20u + u) << static_cast<unsigned short>(u);
            xOut.WriteString(Tolva_String("dropped"));
        }
        // The check that all bytes were used is asked for with the counts that are meant to read.
        std::unique_ptr<Kovo_BehaviourParams> xRead = Read(809, xOut, uCount <= 4);
        ASSERT_EQ(uCount <= 4, xRead != nullptr) << uCount;
        if (!xRead)
            continue;
        auto const& rxRead = static_cast<Kovo_BehaviourParams_BTD_SendMessages const&>(*xRead);
        EXPECT_EQ(21u, rxRead.m_axMessages[1].m_uMessageValue);
        // With a count of 2 the entries past the table keep their default of 0, while with 4 the
        // last one holds 20 + 3.
        EXPECT_EQ(uCount == 4 ? 23u : 0u, rxRead.m_axMessages[3].m_uMessageValue);
    }
    // The debug records are debug-only and read their versions.
    struct Case
    {
        unsigned int m_uType, m_uVersion;
        std::vector<unsigned int> m_auWords; // after the base record
        bool m_bOk;
    };
    // For 815 in version 1 the first word is a count and the second packs four one-byte flags.
    // Count 5 has 8 bytes behind it, enough for five flags, so it is the count that gets it
    // refused. Count 4 with nothing behind it is refused for lack of data.
    Case const axCases[] = {
        {815, 0, {7}, true},
        {815, 1, {4, 0x01000100u}, true},
        {815, 1, {5, 0, 0}, false},
        {815, 1, {4}, false},
        {814, 0, {0}, true},
        {814, 0, {9}, false},
        {807, 1, {0}, true},
        {807, 1, {6}, false},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Chunk_Memory_Stream xOut(128u);
        WriteBase(xOut, rxCase.m_uVersion);
        for (unsigned int uWord : rxCase.m_auWords)
            xOut << uWord;
        std::unique_ptr<Kovo_BehaviourParams> xRead = Read(rxCase.m_uType, xOut);
        EXPECT_EQ(rxCase.m_bOk, xRead != nullptr) << rxCase.m_uType << " v" << rxCase.m_uVersion;
        if (xRead)
        {
            EXPECT_TRUE(xRead->IsDebugOnlyNode());
        }
    }
    Tolva_Chunk_Memory_Stream xOut(128u);
    WriteBase(xOut, 1);
    // The lowest byte comes first in the stream, so 0x00010000 is the bytes 0, 0, 1, 0 and sets
    // the flag at index 2 alone.
    xOut << 4u << 0x00010000u;
    std::unique_ptr<Kovo_BehaviourParams> xBreak = Read(815, xOut);
    ASSERT_TRUE(xBreak);
    EXPECT_TRUE(static_cast<Kovo_BehaviourParams_BTD_Dbg_Breakpoint const&>(*xBreak).m_abBreak[2]);
    EXPECT_FALSE(static_cast<Kovo_BehaviourParams_BTD_Dbg_Breakpoint const&>(*xBreak).m_abBreak[1]);
}

// The child asks for variables through its own interface and the decorator above it answers. The
// run without a board shows that the same calls are then turned down.
TEST_F(Kovo_Behaviour_BTD_BaseTest, BlackboardServesTheSubtree)
{
    // The record: a flag, then the board (hash 0x50, a float 0x51).
    Tolva_Blackboard xBoard;
    xBoard.SetIdentity(0x50u, "Squad", "");
    xBoard.AddVariable(0x51u, Tolva_Any_Type(2.0f), "Spacing");
    for (bool bHasBoard : {true, false})
    {
        Tolva_Chunk_Memory_Stream xOut(256u);
        WriteBase(xOut, 0);
        xOut << bHasBoard;
        if (bHasBoard)
            xBoard.WriteToChunkStream(xOut);
        std::unique_ptr<Kovo_BehaviourParams> xRecord = Read(805, xOut);
        ASSERT_TRUE(xRecord) << bHasBoard;
        auto const& rxRecord = static_cast<Kovo_BehaviourParams_BTD_Blackboard const&>(*xRecord);
        ASSERT_EQ(bHasBoard, rxRecord.GetBlackboard() != nullptr);

        Make(805, xRecord.get(), 1002);
        ASSERT_EQ("running", Run(1));
        // The requests are made from the child, not the root, so that they have to climb to the
        // decorator.
        Kovo_Behaviour* pxChild = m_pxRoot->GetFirstChild();
        Tolva_Blackboard_Var_Ref xRef;
        xRef.m_uBlackboardHash = 0x50u;
        xRef.m_uVariableHash = 0x51u;
        Tolva_Any_Type xValue;
        EXPECT_EQ(bHasBoard, pxChild->DoGetBlackboardVar(xRef, xValue));
        EXPECT_EQ(bHasBoard, pxChild->DoSetBlackboardVar(xRef, Tolva_Any_Type(5.0f)));
        // Another kind, another variable or another board: refused.
        EXPECT_FALSE(pxChild->DoSetBlackboardVar(xRef, Tolva_Any_Type(5)));
        xRef.m_uVariableHash = 0x52u;
        EXPECT_FALSE(pxChild->DoGetBlackboardVar(xRef, xValue));
        EXPECT_EQ(bHasBoard, pxChild->DoGetBlackboardUp(0x50u) != nullptr);
        EXPECT_EQ(nullptr, pxChild->DoGetBlackboardUp(0x53u));
        if (!bHasBoard)
            continue;
        // Points the reference back at the existing variable after the check with 0x52. The value
        // read must be the 5 written through the child and not the 2 from the record.
        xRef.m_uVariableHash = 0x51u;
        ASSERT_TRUE(pxChild->DoGetBlackboardVar(xRef, xValue));
        EXPECT_FLOAT_EQ(5.0f, *xValue.GetValuePointer<float>());
        // The record's board is shared data: the write went to the node's copy.
        float fShared = 0.0f;
        ASSERT_TRUE(rxRecord.GetBlackboard()->GetVariable(0x51u, fShared));
        EXPECT_FLOAT_EQ(2.0f, fShared);
    }
}

// Variable (5, uVar) as a blackboard-variable meta value.
Kovo_MetaValue BoardVariable(unsigned int uVar)
{
    Tolva_Blackboard_Var_Ref xRef;
    xRef.m_uBlackboardHash = 5u;
    xRef.m_uVariableHash = uVar;
    return Kovo_MetaValue::MakeBlackboardVariable(xRef);
}

// Each entry copies variable 20 + u into variable 10 + u. The entries belong, in order, to
// activation, deactivation, child success and child failure.
TEST_F(Kovo_Behaviour_BTD_BaseTest, SetVariablesPerEvent)
{
    struct Case
    {
        unsigned int m_uChild;
        // Variables 10-13 after activation, three updates and deactivation
        // (-1: untouched, still the int it was made as).
        float m_afAfter[4];
    };
    Case const axCases[] = {
        {1000u, {1.0f, 2.0f, 3.0f, -1.0f}}, // the child succeeds
        {1001u, {1.0f, 2.0f, -1.0f, 4.0f}}, // the child fails
        {1002u, {1.0f, 2.0f, -1.0f, -1.0f}}, // still running when deactivated
    };
    for (Case const& rxCase : axCases)
    {
        Kovo_BehaviourParams_BTD_SetVariable xRecord;
        for (unsigned int u = 0; u < 4; ++u)
        {
            // The targets start as ints and the sources are floats from 1 to 4. GetFloat gives -1
            // for an int, so a target that was never written cannot be mistaken for one that was
            // set to a small number.
            m_xBrain.m_xVars[{5u, 10u + u}] = Tolva_Any_Type(0);
            m_xBrain.m_xVars[{5u, 20u + u}] = Tolva_Any_Type(1.0f + u);
            xRecord.m_axEntries[u].m_xVariable = BoardVariable(10u + u);
            xRecord.m_axEntries[u].m_xValue = BoardVariable(20u + u);
        }
        // Through the factory's record.
        Tolva_Chunk_Memory_Stream xOut(512u);
        xRecord.WriteToChunkStream(xOut);
        std::unique_ptr<Kovo_BehaviourParams> xRead = Read(810, xOut);
        ASSERT_TRUE(xRead);
        Make(810, xRead.get(), rxCase.m_uChild);
        Run(3);
        m_pxRoot->DoDeactivate();
        for (unsigned int u = 0; u < 4; ++u)
            EXPECT_FLOAT_EQ(rxCase.m_afAfter[u], m_xBrain.GetFloat(5u, 10u + u)) << rxCase.m_uChild << " entry " << u;
    }
    // An unset variable or an unresolved value writes nothing.
    m_xBrain.m_xVars[{5u, 10u}] = Tolva_Any_Type(0);
    Kovo_BehaviourParams_BTD_SetVariable xUnset;
    xUnset.m_axEntries[0].m_xValue = Kovo_MetaValue(Tolva_Any_Type(9.0f), Kovo_MetaValue::kuLiteral);
    Make(810, &xUnset, 1000u);
    // An entry that cannot be carried out does not stop the decorator: it still activates and
    // takes the child's success.
    EXPECT_EQ("ok", Run());
    xUnset.m_axEntries[0].m_xVariable = BoardVariable(10u);
    xUnset.m_axEntries[0].m_xValue = BoardVariable(99u);
    Make(810, &xUnset, 1000u);
    EXPECT_EQ("ok", Run());
    EXPECT_FLOAT_EQ(-1.0f, m_xBrain.GetFloat(5u, 10u));
    // Version 0: the variables as two raw hashes.
    Tolva_Chunk_Memory_Stream xOld(256u);
    WriteBase(xOld, 0);
    // The count comes first, then per entry the board hash, the variable hash and the value. Two
    // entries cover activation and deactivation, so 8 is expected after one update and 9 once the
    // node is deactivated.
    xOld << 2u << 5u << 10u;
    Kovo_MetaValue(Tolva_Any_Type(8.0f), Kovo_MetaValue::kuLiteral).WriteToChunkStream(xOld);
    xOld << 5u << 11u;
    Kovo_MetaValue(Tolva_Any_Type(9.0f), Kovo_MetaValue::kuLiteral).WriteToChunkStream(xOld);
    std::unique_ptr<Kovo_BehaviourParams> xOldRead = Read(810, xOld);
    ASSERT_TRUE(xOldRead);
    Make(810, xOldRead.get(), 1002u);
    Run(1);
    EXPECT_FLOAT_EQ(8.0f, m_xBrain.GetFloat(5u, 10u));
    m_pxRoot->DoDeactivate();
    EXPECT_FLOAT_EQ(9.0f, m_xBrain.GetFloat(5u, 11u));
}

TEST_F(Kovo_Behaviour_BTD_BaseTest, ExpressionsPerEnabledEvent)
{
    using Tolva_TestExpressions::Const;
    using Tolva_TestExpressions::Op;
    // Each entry assigns 1 + its index to variable 10 + index; entry 1
    // (deactivation) stays disabled.
    Kovo_BehaviourParams_BTD_ExprSetVariable xRecord;
    for (unsigned int u = 0; u < 4; ++u)
    {
        Tolva_Blackboard_Var_Ref xRef;
        xRef.m_uBlackboardHash = 5u;
        xRef.m_uVariableHash = 10u + u;
        // Entry 1 has a complete expression and is merely switched off, so its variable staying 0
        // is down to the flag.
        xRecord.m_axEntries[u].m_bEnabled = u != 1;
        xRecord.m_axEntries[u].m_xExpression.SetRoot(
            Op<Tolva_Any_Expression_Assign>({new Tolva_Any_Expression_BBDVar(xRef), Const(1.0f + u)}));
    }
    Tolva_Blackboard xBoard;
    xBoard.SetIdentity(5u, "Squad", "");
    for (unsigned int u = 0; u < 4; ++u)
        xBoard.AddVariable(10u + u, Tolva_Any_Type(0.0f), "");
    // The expressions work on a real board instead of the brain's map. The brain keeps a plain
    // pointer to this local.
    m_xBrain.m_pxBoard = &xBoard;
    Tolva_Chunk_Memory_Stream xOut(1024u);
    xRecord.WriteToChunkStream(xOut);
    std::unique_ptr<Kovo_BehaviourParams> xRead = Read(816, xOut);
    ASSERT_TRUE(xRead);
    for (unsigned int uChild : {1000u, 1001u})
    {
        // Set back to 0 for each child, or the 3 written after a success would still be there in
        // the failing run.
        for (unsigned int u = 0; u < 4; ++u)
            xBoard.SetVariable(10u + u, 0.0f);
        Make(816, xRead.get(), uChild);
        EXPECT_EQ(uChild == 1000u ? "ok" : "failed", Run());
        m_pxRoot->DoDeactivate();
        float afAfter[4] = {};
        for (unsigned int u = 0; u < 4; ++u)
            xBoard.GetVariable(10u + u, afAfter[u]);
        EXPECT_FLOAT_EQ(1.0f, afAfter[0]) << uChild;
        EXPECT_FLOAT_EQ(0.0f, afAfter[1]) << uChild;
        EXPECT_FLOAT_EQ(uChild == 1000u ? 3.0f : 0.0f, afAfter[2]) << uChild;
        EXPECT_FLOAT_EQ(uChild == 1001u ? 4.0f : 0.0f, afAfter[3]) << uChild;
    }
    // xBoard ends with the test body, while the brain lives on through TearDown, so the pointer
    // must not be left behind.
    m_xBrain.m_pxBoard = nullptr;
    // A table longer than four fails the record.
    Tolva_Chunk_Memory_Stream xLong(64u);
    WriteBase(xLong, 0);
    xLong << 5u;
    EXPECT_FALSE(Read(816, xLong, false));
}

// Checks which guid the node takes from its variable, with 999 as the answer when the variable
// gives no location.
TEST_F(Kovo_Behaviour_BTD_BaseTest, LockNodeNamesItsLocation)
{
    m_xBrain.m_xVars[{5u, 30u}] = Tolva_Any_Type(Tolva_GuidAndUserData{4321u, 56});
    m_xBrain.m_xVars[{5u, 31u}] = Tolva_Any_Type(2.0f);
    struct Case
    {
        unsigned int m_uVersion, m_uVar;
        unsigned int m_uGuid;
    };
    // Version 0 names the variable by its two hashes, version 1 by a meta
    // value; a variable of another kind, or none, names no location.
    Case const axCases[] = {{0, 30, 4321u}, {1, 30, 4321u}, {1, 31, 999u}, {1, 32, 999u}, {0, 0, 999u}};
    for (Case const& rxCase : axCases)
    {
        Tolva_Chunk_Memory_Stream xOut(256u);
        WriteBase(xOut, rxCase.m_uVersion);
        if (rxCase.m_uVersion == 0)
            xOut << 5u << rxCase.m_uVar;
        else
            BoardVariable(rxCase.m_uVar).WriteToChunkStream(xOut);
        std::unique_ptr<Kovo_BehaviourParams> xRead = Read(806, xOut);
        ASSERT_TRUE(xRead) << rxCase.m_uVersion;
        auto* pxNode = static_cast<Kovo_Behaviour_BTD_LockNode*>(Make(806, xRead.get(), 1000u));
        // Asked before Run, so the location must already be known once the record has been handed
        // over, without any activation.
        EXPECT_EQ(rxCase.m_uGuid, pxNode->GetNodeGuid()) << rxCase.m_uVersion << " " << rxCase.m_uVar;
        // A node without a location still lets its child run and succeed, unlike the stopwatch,
        // which refuses to start without its variable.
        EXPECT_EQ("ok", Run());
    }
    // With neither a record nor a child the answer must be the same 999.
    EXPECT_EQ(999u, static_cast<Kovo_Behaviour_BTD_LockNode*>(Make(806, nullptr, 0u))->GetNodeGuid());
}

} // namespace kovo_behaviour_btd_base_test

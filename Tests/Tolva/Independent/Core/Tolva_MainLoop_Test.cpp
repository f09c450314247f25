/*
 * Checks the step sequencer on short sequences of numbered steps, then the main loop's two static
 * lists that are built on it. Step callbacks write a number to a shared vector, so a test learns
 * the order by running the sequence and reading what was written. Disabled steps and steps with a
 * null callback leave no mark there, which is why some tests also check the count or look a step
 * up. The main loop tests share static lists and end by shutting them down.
 */
#include "Tolva/Independent/Core/Tolva_MainLoop.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolva_mainloop_test
{

std::vector<unsigned> g_auRan;
void RecordStep(unsigned uID) { g_auRan.push_back(uID); }

// A step callback that records its own identifier when it runs (or another
// number, to tell two callbacks of one identifier apart).
Tolva_Callback_UserData<void, unsigned> StepCallback(unsigned uMark)
{
    return Tolva_Callback_UserData<void, unsigned>(&RecordStep, uMark);
}

class Tolva_FunctionSequencerTest : public ::testing::Test
{
protected:
    void SetUp() override { g_auRan.clear(); }

    // Builds a sequence of steps 1..uCount in order.
    void Fill(unsigned uCount)
    {
        // ASSERT_TRUE in a helper leaves only the helper, so after a failure here the calling test
        // still carries on with a shorter sequence.
        for (unsigned u = 1; u <= uCount; ++u)
            ASSERT_TRUE(m_xSequence.Add(u, StepCallback(u)));
    }
    // Clears the record first, so the result shows this one pass. The default mask of 1 matches
    // the flags that new steps carry.
    std::vector<unsigned> Run(unsigned uMask = 1)
    {
        g_auRan.clear();
        m_xSequence.Execute(uMask);
        return g_auRan;
    }

    Tolva_FunctionSequencer m_xSequence;
};

typedef std::vector<unsigned> Order;

TEST_F(Tolva_FunctionSequencerTest, AddAppendsAndRefusesAPresentIdentifier)
{
    Fill(3);
    // The mark 99 differs from the identifier, so a callback wrongly replaced by the refused add
    // would show up in the run.
    EXPECT_FALSE(m_xSequence.Add(2, StepCallback(99)));
    EXPECT_EQ(Run(), (Order{1, 2, 3}));
    EXPECT_EQ(m_xSequence.GetCount(), 3u);

    // New steps are enabled and carry the sequence's flags, 1.
    Tolva_FunctionSequencer::Step const* pxStep = m_xSequence.Find(3);
    ASSERT_NE(pxStep, nullptr);
    EXPECT_TRUE(pxStep->m_bEnabled);
    EXPECT_EQ(pxStep->m_uFlags, 1u);
}

TEST_F(Tolva_FunctionSequencerTest, AddBeforeAndAfterPlaceNextToTheTarget)
{
    struct Case
    {
        bool bAfter;
        unsigned uTarget;
        Order xExpected;
    };
    // Target 7 does not exist. Such an add must leave the sequence as it was, not put the step at
    // an end.
    Case const axCases[] = {
        {false, 1, {10, 1, 2, 3}}, {false, 3, {1, 2, 10, 3}}, {true, 1, {1, 10, 2, 3}},
        {true, 3, {1, 2, 3, 10}},  {false, 7, {1, 2, 3}},     {true, 7, {1, 2, 3}},
    };
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << (xCase.bAfter ? "after " : "before ") << xCase.uTarget);
        m_xSequence.Clear();
        Fill(3);
        if (xCase.bAfter)
            m_xSequence.AddAfter(10, StepCallback(10), xCase.uTarget, "Test", nullptr, 0);
        else
            m_xSequence.AddBefore(10, StepCallback(10), xCase.uTarget, "Test", nullptr, 0);
        EXPECT_EQ(Run(), xCase.xExpected);
    }
}

TEST_F(Tolva_FunctionSequencerTest, PlacedAddsRefuseAPresentIdentifierAndAnEmptySequence)
{
    // An empty sequence has no step to be placed next to, so both calls refuse instead of adding a
    // first step.
    EXPECT_FALSE(m_xSequence.AddAfter(10, StepCallback(10), 1, nullptr, nullptr, 0));
    EXPECT_FALSE(m_xSequence.AddBefore(10, StepCallback(10), 1, nullptr, nullptr, 0));
    EXPECT_EQ(m_xSequence.GetCount(), 0u);

    Fill(3);
    // The targets exist here, so the repeated identifier is the sole reason to refuse.
    EXPECT_FALSE(m_xSequence.AddAfter(1, StepCallback(99), 3, nullptr, nullptr, 0));
    EXPECT_FALSE(m_xSequence.AddBefore(3, StepCallback(99), 1, nullptr, nullptr, 0));
    EXPECT_EQ(Run(), (Order{1, 2, 3}));
}

TEST_F(Tolva_FunctionSequencerTest, DisabledStepIsSkippedAndKeepsItsPlace)
{
    Fill(3);
    m_xSequence.SetEnabled(2, false);
    // An unknown identifier is ignored.
    m_xSequence.SetEnabled(42, false);
    EXPECT_EQ(Run(), (Order{1, 3}));
    m_xSequence.SetEnabled(2, true);
    EXPECT_EQ(Run(), (Order{1, 2, 3}));
}

TEST_F(Tolva_FunctionSequencerTest, ExecuteRunsStepsWhoseFlagsShareABitWithTheMask)
{
    Fill(3);
    // The steps carry flags of 1: 1 & 0 and 1 & 2 are both 0, so neither mask runs anything, while
    // the two masks below contain bit 0.
    EXPECT_EQ(Run(0), Order{});
    EXPECT_EQ(Run(2), Order{});
    EXPECT_EQ(Run(1), (Order{1, 2, 3}));
    EXPECT_EQ(Run(0xFFFFFFFF), (Order{1, 2, 3}));
}

TEST_F(Tolva_FunctionSequencerTest, MoveAfterKeepsTheStepAndChangesNothingWhenItCannot)
{
    struct Case
    {
        unsigned uID;
        unsigned uTarget;
        Order xExpected;
    };
    // The first two rows move a step forwards and backwards. In the others the step is already in
    // place, the step or the target is missing, or a step is its own target; all four must keep
    // the order and lose nothing.
    Case const axCases[] = {
        {1, 3, {2, 3, 1, 4}}, {4, 1, {1, 4, 2, 3}}, {2, 1, {1, 2, 3, 4}},
        {9, 2, {1, 2, 3, 4}}, {2, 9, {1, 2, 3, 4}}, {2, 2, {1, 2, 3, 4}},
    };
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << xCase.uID << " after " << xCase.uTarget);
        m_xSequence.Clear();
        Fill(4);
        m_xSequence.MoveAfter(xCase.uID, xCase.uTarget);
        EXPECT_EQ(Run(), xCase.xExpected);
        EXPECT_EQ(m_xSequence.GetCount(), 4u);
    }

    // A disabled step stays disabled where it lands.
    m_xSequence.SetEnabled(1, false);
    // Carries on from the last row, which left 1, 2, 3, 4 as they were. The step is enabled again
    // before the run so that its new place can be seen.
    m_xSequence.MoveAfter(1, 4);
    m_xSequence.SetEnabled(1, true);
    EXPECT_EQ(Run(), (Order{2, 3, 4, 1}));
}

TEST_F(Tolva_FunctionSequencerTest, RemoveErasesOnlyAPresentStep)
{
    Fill(3);
    m_xSequence.Remove(7);
    EXPECT_EQ(Run(), (Order{1, 2, 3}));
    m_xSequence.Remove(2);
    EXPECT_EQ(Run(), (Order{1, 3}));
    EXPECT_EQ(m_xSequence.Find(2), nullptr);
    // Its identifier is free again; a fresh add goes to the end.
    EXPECT_TRUE(m_xSequence.Add(2, StepCallback(2)));
    EXPECT_EQ(Run(), (Order{1, 3, 2}));
}

TEST_F(Tolva_FunctionSequencerTest, SequenceOwnsACloneAndHoldsNoneForANullCallback)
{
    {
        // This callback is gone when the block ends, so the later run depends on the sequence
        // having its own copy.
        Tolva_Callback_UserData<void, unsigned> xTransient(&RecordStep, 5);
        m_xSequence.Add(5, xTransient);
    }
    // A null callback is accepted and takes a place in the sequence; running passes over it, so 5
    // alone is recorded.
    m_xSequence.Add(6, Tolva_Callback_Void<void>(nullptr));
    EXPECT_EQ(m_xSequence.GetCount(), 2u);
    ASSERT_NE(m_xSequence.Find(6), nullptr);
    EXPECT_TRUE(m_xSequence.Find(6)->m_xCallback.IsNull());
    EXPECT_EQ(Run(), (Order{5}));
}

TEST(Tolva_MainLoop, DefaultSequenceEndsWithThePlatformStepAndShutdownEmptiesBothLists)
{
    Tolva_MainLoop::Initialise();
    // Guards the next check, which reads the tail and would follow a null pointer if the list were
    // empty.
    ASSERT_GT(Tolva_MainLoop::s_xSequence.GetCount(), 0u);
    EXPECT_EQ(Tolva_MainLoop::s_xSequence.GetSteps().GetTail()->m_xData.m_uID, 0x3E41BDCEu);
    Tolva_MainLoop::Execute(1);

    // Adds a step of the test's own to the second list, so that Shutdown() surely has something to
    // remove there.
    Tolva_MainLoop::s_xSecondEyeRenderSequence.Add(1, StepCallback(1));
    Tolva_MainLoop::Shutdown();
    EXPECT_EQ(Tolva_MainLoop::s_xSequence.GetCount(), 0u);
    EXPECT_EQ(Tolva_MainLoop::s_xSecondEyeRenderSequence.GetCount(), 0u);
}

TEST(Tolva_MainLoop, SecondEyeListRunsWithItsOwnFlags)
{
    g_auRan.clear();
    Tolva_MainLoop::s_xSecondEyeRenderSequence.Add(8, StepCallback(8));
    // The step has flags of 1 and the list now runs with a mask of 2, so it is skipped until the
    // mask is set to 1.
    Tolva_MainLoop::s_uSecondEyeRenderSequenceFlags = 2;
    Tolva_MainLoop::RenderSecondEyeRenderSequence();
    EXPECT_TRUE(g_auRan.empty());
    Tolva_MainLoop::s_uSecondEyeRenderSequenceFlags = 1;
    Tolva_MainLoop::RenderSecondEyeRenderSequence();
    EXPECT_EQ(g_auRan, (Order{8}));
    // The list is static, so step 8 would otherwise still be there for the next test.
    Tolva_MainLoop::Shutdown();
}

}  // namespace tolva_mainloop_test

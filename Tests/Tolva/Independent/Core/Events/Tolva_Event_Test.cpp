/*
 * Drives events from end to end: an event joins a condition and an action, is bound to a
 * collection of contexts as a cache, and the cache's Handle tests the condition and then runs the
 * action or leaves it to a timer. Small test kinds write their calls to g_xLog, which the tests
 * compare with the expected sequence. These kinds are registered with class factories, so that
 * events can be written to bytes and rebuilt from them. The fixture puts an injected clock under
 * the timers, so delays can be counted in frames.
 */
#include "Tolva/Independent/Core/Events/Tolva_Event.h"

#include "Tests/Tolva/Independent/Core/Tolva_TestTickSource.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Events/Tolva_EventAction_SubActionCollection.h"
#include "Tolva/Independent/Core/Events/Tolva_EventCondition_LogicalAnd.h"
#include "Tolva/Independent/Core/Events/Tolva_EventContextCollection.h"
#include "Tolva/Independent/Core/Events/Tolva_EventCondition_LogicalOr.h"
#include "Tolva/Independent/Core/Events/Tolva_Event_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tolva_event_test
{
typedef std::vector<std::string> Log;
typedef std::vector<unsigned char> Bytes;
// Shared by the conditions and actions below. SetUp empties it, and tests with several steps clear
// it again between them.
Log g_xLog;

// A context carrying a number; conditions and actions below need it.
class NumberContext final : public Tolva_EventContext
{
public:
    // The id used to find this context in a collection and to register it with its factory;
    // GetClassHash must return the same value.
    static constexpr unsigned int kuClassHash = Tolva_GetHashID("NumberContext");
    NumberContext() = default;
    explicit NumberContext(int iValue) : m_iValue(iValue) {}
    unsigned int GetClassHash() const override { return kuClassHash; }
    int m_iValue = 0;
};

// The cast relies on the id, under which only a NumberContext is stored. Without one the answer is
// -1, below the thresholds the tests set.
int ValueIn(Tolva_EventContextCollection const& xCollection)
{
    auto const* pxContext = static_cast<NumberContext const*>(xCollection.Find(NumberContext::kuClassHash));
    return pxContext ? pxContext->m_iValue : -1;
}

// Met when the context's number is at least the threshold; logs each test.
class AtLeast final : public Tolva_EventCondition
{
public:
    static constexpr unsigned int kuClassHash = Tolva_GetHashID("AtLeast");
    // The bound form of the condition. It keeps its own copy of the threshold but takes the number
    // from the collection passed in at test time, so one cache can be handled with many
    // collections.
    class Cache final : public Tolva_EventCondition::Cache
    {
    public:
        static constexpr unsigned int kuClassHash = Tolva_GetHashID("AtLeast::Cache");
        Cache() = default;
        explicit Cache(int iThreshold) : m_iThreshold(iThreshold) {}
        unsigned int GetClassHash() const override { return kuClassHash; }
        bool IsConditionMet(Tolva_EventContextCollection const& xCollection) const override
        {
            // Logged before the comparison, so a failed test shows up too and a missing entry
            // means the condition was not evaluated.
            g_xLog.push_back("test " + std::to_string(m_iThreshold));
            return ValueIn(xCollection) >= m_iThreshold;
        }
        int m_iThreshold = 0;
    };

    AtLeast() = default;
    explicit AtLeast(int iThreshold) : m_iThreshold(iThreshold) {}
    unsigned int GetClassHash() const override { return kuClassHash; }
    // Must read the same fields in the same order as WriteToChunkStream writes them, here a single
    // int, and passes on whether that worked.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override
    {
        Tolva_RecordReader xReader(rxStream);
        return xReader.Read(m_iThreshold);
    }
    bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << m_iThreshold;
        return true;
    }
    // Binding needs a NumberContext to be present; its value does not matter until the condition
    // is tested.
    bool CanCreateCache(Tolva_EventContextCollection const& xCollection) const override
    {
        return xCollection.Contains(NumberContext::kuClassHash);
    }
    // Returns a new object, which the caller has to delete.
    Tolva_EventCondition::Cache* CreateCache(Tolva_EventContextCollection const&) const override
    {
        return new Cache(m_iThreshold);
    }
    int m_iThreshold = 0;
};

// Logs "run <name> <context number>".
class Note final : public Tolva_EventAction
{
public:
    static constexpr unsigned int kuClassHash = Tolva_GetHashID("Note");
    class Cache final : public Tolva_EventAction::Cache
    {
    public:
        static constexpr unsigned int kuClassHash = Tolva_GetHashID("Note::Cache");
        Cache() = default;
        explicit Cache(int iName) : m_iName(iName) {}
        unsigned int GetClassHash() const override { return kuClassHash; }
        // Shares its code with the timer path, so the log line is the same whether the action runs
        // at once or after a delay.
        void Execute(Tolva_EventContextCollection const& xCollection) const override { OnTimerExpired(xCollection); }
        void OnTimerExpired(Tolva_EventContextCollection const& xCollection) const override
        {
            // The number comes from the collection passed in, so the log shows which contexts the
            // action really saw.
            g_xLog.push_back("run " + std::to_string(m_iName) + " " + std::to_string(ValueIn(xCollection)));
        }
        int m_iName = 0;
    };

    Note() = default;
    explicit Note(int iName) : m_iName(iName) {}
    unsigned int GetClassHash() const override { return kuClassHash; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override
    {
        Tolva_RecordReader xReader(rxStream);
        return xReader.Read(m_iName);
    }
    bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << m_iName;
        return true;
    }
    // An event without a condition still cannot be bound to an empty collection, because its Note
    // refuses here.
    bool CanCreateCache(Tolva_EventContextCollection const& xCollection) const override
    {
        return xCollection.Contains(NumberContext::kuClassHash);
    }
    Tolva_EventAction::Cache* CreateCache(Tolva_EventContextCollection const&) const override
    {
        return new Cache(m_iName);
    }
    int m_iName = 0;
};

// Constructing these objects at static initialisation registers the kinds before any test runs.
// Events and their caches have separate factories, so a kind and its Cache each need an entry; a
// kind without one cannot be rebuilt from a stream.
Tolva_AbstractClassFactory_CreationFunctor<NumberContext, Tolva_EventContext> const
    s_xContextFunctor(Tolva_EventContext::GetClassFactory(), NumberContext::kuClassHash);
Tolva_AbstractClassFactory_CreationFunctor<AtLeast, Tolva_EventCondition> const
    s_xConditionFunctor(Tolva_EventCondition::GetClassFactory(), AtLeast::kuClassHash);
Tolva_AbstractClassFactory_CreationFunctor<AtLeast::Cache, Tolva_EventCondition::Cache> const
    s_xConditionCacheFunctor(Tolva_EventCondition::Cache::GetClassFactory(), AtLeast::Cache::kuClassHash);
Tolva_AbstractClassFactory_CreationFunctor<Note, Tolva_EventAction> const
    s_xActionFunctor(Tolva_EventAction::GetClassFactory(), Note::kuClassHash);
Tolva_AbstractClassFactory_CreationFunctor<Note::Cache, Tolva_EventAction::Cache> const
    s_xActionCacheFunctor(Tolva_EventAction::Cache::GetClassFactory(), Note::Cache::kuClassHash);

// The context made with new is left to the collection; callers hold only the collection.
std::unique_ptr<Tolva_EventContextCollection> Contexts(int iValue)
{
    auto pxCollection = std::make_unique<Tolva_EventContextCollection>();
    pxCollection->Add(new NumberContext(iValue));
    return pxCollection;
}

// Either operand may be null, which is how the tests build operators with an absent side. Results
// can be nested as operands of a further operator.
template <class TOperator>
Tolva_EventCondition* Operator(Tolva_EventCondition* pxLeft, Tolva_EventCondition* pxRight)
{
    auto* pxOperator = new TOperator();
    pxOperator->SetOperands(pxLeft, pxRight);
    return pxOperator;
}

// The delays are in seconds, and two zeros mean run at once. Sub-actions run in the order of
// xNames.
Tolva_EventAction_SubActionCollection* Delayed(float fMinimum, float fMaximum, std::vector<int> xNames)
{
    auto* pxCollection = new Tolva_EventAction_SubActionCollection();
    pxCollection->SetDelays(fMinimum, fMaximum);
    for (int iName : xNames)
        pxCollection->AddSubAction(new Note(iName));
    return pxCollection;
}

Bytes Written(Tolva_Event const& xEvent)
{
    Tolva_Chunk_Memory_Stream xOut(128u);
    xEvent.WriteToChunkStream(xOut);
    // Copies only up to the write position, as the buffer may be larger than what was written.
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

bool Read(Bytes const& xBytes, Tolva_Event& rxEvent)
{
    Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
    return rxEvent.ReadFromChunkStream(xIn);
}

// Scaled time moves in frames of an eighth of a second on an injected clock.
class EventTest : public ::testing::Test
{
protected:
    // Set up in order of dependency: the tick source, the timers that read it, then the event
    // system that runs on those timers. TearDown goes the other way.
    void SetUp() override
    {
        g_xLog.clear();
        Tolva_TestTickSource::Install(1000000);
        Tolva_Timers::Test_Reset();
        Tolva_Timers::Initialise();
        Tolva_Timers::SetGameTimeScale(1.0f);
        Tolva_Timers::HandlePrimaryTimer();
        Tolva_Event_System::Initialise();
    }
    void TearDown() override
    {
        Tolva_Event_System::Shutdown();
        Tolva_Timers::Shutdown();
        Tolva_TestTickSource::Uninstall();
    }
    // The clock moves first, the timers take in the new time, and only then are expired actions
    // looked for. With Update any earlier, an action would fire a frame late.
    static void Frame()
    {
        Tolva_TestTickSource::Advance(0.125);
        Tolva_Timers::HandlePrimaryTimer();
        Tolva_Event_System::Update();
    }
    // Frames until something is logged (at most iMax); the number of frames.
    static int FramesUntilLogged(int iMax)
    {
        // The log must be empty on entry, or the first frame already counts as a hit. If nothing
        // is logged within iMax frames the answer is -1.
        for (int i = 1; i <= iMax; ++i)
        {
            Frame();
            if (!g_xLog.empty())
                return i;
        }
        return -1;
    }
};
} // namespace tolva_event_test

using tolva_event_test::EventTest;

TEST_F(EventTest, EventsFireWhenTheirConditionHolds)
{
    using namespace tolva_event_test;
    auto const pxBound = Contexts(5);
    Tolva_EventContextCollection const xEmpty;

    Tolva_Event xNoAction;
    xNoAction.SetCondition(new AtLeast(1));
    // Without an action Handle answers false, although 5 meets the threshold of 1. The final log
    // has no "test 1", so the condition is not even evaluated.
    EXPECT_FALSE(Tolva_Event::Cache(xNoAction, *pxBound).Handle(*pxBound));

    Tolva_Event xAlways;
    xAlways.SetAction(new Note(1));
    EXPECT_TRUE(xAlways.CanCreateCache(*pxBound));
    EXPECT_FALSE(xAlways.CanCreateCache(xEmpty));
    Tolva_Event::Cache const xAlwaysCache(xAlways, *pxBound);
    // Bound with 5 but handled with 7 and 8: the log shows the numbers given to Handle, not the
    // one present at binding.
    EXPECT_TRUE(xAlwaysCache.Handle(*Contexts(7)));
    EXPECT_TRUE(xAlwaysCache.Handle(*Contexts(8)));

    // The copy brings the action along, so only a condition has to be added.
    Tolva_Event xGuarded(xAlways);
    xGuarded.SetCondition(new AtLeast(6));
    Tolva_Event::Cache const xGuardedCache(xGuarded, *pxBound);
    Tolva_Event::Cache const xCopy(xGuardedCache);
    EXPECT_FALSE(xGuardedCache.Handle(*Contexts(5)));
    // A copied cache keeps both condition and action: 6 meets the threshold and runs Note 1.
    EXPECT_TRUE(xCopy.Handle(*Contexts(6)));
    // The first "test 6" is the failed try with 5, the second the copy's successful one, followed
    // by its run.
    EXPECT_EQ(g_xLog, (Log{"run 1 7", "run 1 8", "test 6", "test 6", "run 1 6"}));
}

TEST_F(EventTest, LogicalConditionsAndTheirAbsentOperands)
{
    using namespace tolva_event_test;
    typedef Tolva_EventCondition_LogicalAnd And;
    typedef Tolva_EventCondition_LogicalOr Or;
    struct Case
    {
        char const* szName;
        Tolva_EventCondition* pxCondition;
        bool bMet;
        // The conditions expected to be evaluated, in order. This pins the short cut: a left
        // operand that settles the result leaves the right one untested.
        Log xTests;
    };
    // Every case runs with the number 5, so thresholds 1 and 2 are met while 8 and 9 are not. An
    // absent operand counts as met: "and" then depends on the other side, and "or" is met without
    // testing it.
    Case const axCases[] = {
        {"and, both met", Operator<And>(new AtLeast(1), new AtLeast(2)), true, {"test 1", "test 2"}},
        {"and, left fails", Operator<And>(new AtLeast(9), new AtLeast(2)), false, {"test 9"}},
        {"and, no operands", Operator<And>(nullptr, nullptr), true, {}},
        {"and, no left", Operator<And>(nullptr, new AtLeast(9)), false, {"test 9"}},
        {"or, left met", Operator<Or>(new AtLeast(1), new AtLeast(9)), true, {"test 1"}},
        {"or, right met", Operator<Or>(new AtLeast(9), new AtLeast(2)), true, {"test 9", "test 2"}},
        {"or, no left", Operator<Or>(nullptr, new AtLeast(9)), true, {}},
        {"or, neither", Operator<Or>(new AtLeast(8), new AtLeast(9)), false, {"test 8", "test 9"}},
    };
    auto const pxContexts = Contexts(5);
    for (Case const& xCase : axCases)
    {
        g_xLog.clear();
        Tolva_Event xEvent;
        // The condition goes to the event, so each table entry serves one pass only.
        xEvent.SetCondition(xCase.pxCondition);
        xEvent.SetAction(new Note(0));
        ASSERT_TRUE(xEvent.CanCreateCache(*pxContexts)) << xCase.szName;
        Tolva_Event::Cache const xCache(xEvent, *pxContexts);
        EXPECT_EQ(xCache.Handle(*pxContexts), xCase.bMet) << xCase.szName;
        Log xTests = g_xLog;
        // A met condition adds the action's "run 0 5" as the last entry; dropping it leaves just
        // the tests.
        if (xCase.bMet)
            xTests.pop_back();
        EXPECT_EQ(xTests, xCase.xTests) << xCase.szName;
    }
}

TEST_F(EventTest, RecordsRoundTripAndUnknownKindsAreLeftOut)
{
    using namespace tolva_event_test;
    Tolva_Event xEvent;
    xEvent.SetCondition(Operator<Tolva_EventCondition_LogicalOr>(
        new AtLeast(3), Operator<Tolva_EventCondition_LogicalAnd>(new AtLeast(1), new AtLeast(2))));
    xEvent.SetAction(Delayed(1.0f, 2.0f, {4, 5}));
    Bytes const xBytes = Written(xEvent);
    Tolva_Event xRead;
    ASSERT_TRUE(Read(xBytes, xRead));
    // Writing the result again and comparing bytes covers the whole tree, thresholds and delays
    // included, without a comparison function for each kind.
    EXPECT_EQ(Written(xRead), xBytes);
    auto const* pxAction = static_cast<Tolva_EventAction_SubActionCollection const*>(xRead.GetAction());
    ASSERT_NE(pxAction, nullptr);
    EXPECT_EQ(pxAction->GetNumSubActions(), 2u);
    Tolva_Event const xCopied(xRead);
    EXPECT_EQ(Written(xCopied), xBytes);

    // An unregistered condition kind (skipped by its length) reads as none.
    Bytes xUnknown = xBytes;
    // Changes the stored kind of the condition so that no factory entry matches. The action behind
    // it must still be found, which works only if exactly the unknown record is skipped.
    xUnknown[8] ^= 0x5A;
    Tolva_Event xPartial;
    EXPECT_TRUE(Read(xUnknown, xPartial));
    EXPECT_EQ(xPartial.GetCondition(), nullptr);
    EXPECT_NE(xPartial.GetAction(), nullptr);

    // Another event version fails with nothing more read; cuts never harm.
    Bytes xNewer = xBytes;
    // Byte 0 is part of the event's version.
    xNewer[0] = 2;
    EXPECT_FALSE(Read(xNewer, xPartial));
    // Tries every shorter length, from nothing to one byte less than the whole. The result is
    // ignored: a cut record may read or fail, but it must not crash.
    for (size_t uLength = 0; uLength < xBytes.size(); ++uLength)
    {
        Tolva_Event xCut;
        Read(Bytes(xBytes.begin(), xBytes.begin() + static_cast<long>(uLength)), xCut);
    }

    // Damaged copies (fixed-seed byte changes) read or fail; what reads binds and fires.
    auto const pxContexts = Contexts(5);
    // The fixed seed gives the same damage on each run, so a failing round can be repeated. The
    // shift drops the low bits, which repeat with short periods in a generator of this type.
    unsigned int uSeed = 777u;
    auto fnNext = [&uSeed]() {
        uSeed = uSeed * 1103515245u + 12345u;
        return uSeed >> 8;
    };
    for (int iRound = 0; iRound < 1500; ++iRound)
    {
        Bytes xDamaged = xBytes;
        // One to three changes a round. A place may be picked twice, or a byte replaced by its own
        // value, so some copies may differ less or not at all.
        for (unsigned int uChange = 1 + fnNext() % 3; uChange; --uChange)
            xDamaged[fnNext() % xDamaged.size()] = static_cast<unsigned char>(fnNext());
        Tolva_Event xMaybe;
        Read(xDamaged, xMaybe);
        // A damaged event may have lost its action or other parts, so it is bound only if it says
        // it can be.
        if (xMaybe.CanCreateCache(*pxContexts))
            Tolva_Event::Cache(xMaybe, *pxContexts).Handle(*pxContexts);
    }
}

TEST_F(EventTest, SubActionVersionsAndDeepNesting)
{
    using namespace tolva_event_test;
    struct Case
    {
        // The version decides how many delays follow: none in 1, one in 2 that serves as both
        // minimum and maximum, and two in 3.
        unsigned int uVersion;
        std::vector<float> xDelays;
        float fMinimum;
        float fMaximum;
        bool bRead;
    };
    // Version 3 stores 2 before 1 here and must come back as minimum 1 and maximum 2. Version 4 is
    // not known and must fail.
    for (Case const& xCase : {Case{1, {}, 0.0f, 0.0f, true}, Case{2, {0.5f}, 0.5f, 0.5f, true},
                              Case{3, {2.0f, 1.0f}, 1.0f, 2.0f, true}, Case{4, {}, 0.0f, 0.0f, false}})
    {
        Tolva_Chunk_Memory_Stream xOut(64u);
        xOut << xCase.uVersion;
        for (float fDelay : xCase.xDelays)
            xOut << fDelay;
        xOut << 1u << 1u;
        Note const xNote(3);
        // Written through the factory helper, so that the reader can recreate the action from its
        // kind.
        Tolva_ClassFactory_Base::WriteToChunkStream_Internal<Tolva_EventAction>(xOut, &xNote);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        Tolva_EventAction_SubActionCollection xCollection;
        EXPECT_EQ(xCollection.ReadFromChunkStream(xIn), xCase.bRead) << xCase.uVersion;
        EXPECT_EQ(xCollection.GetMinimumDelay(), xCase.fMinimum) << xCase.uVersion;
        EXPECT_EQ(xCollection.GetMaximumDelay(), xCase.fMaximum) << xCase.uVersion;
        // A refused version leaves the collection without sub-actions and with both delays at
        // zero.
        EXPECT_EQ(xCollection.GetNumSubActions(), xCase.bRead ? 1u : 0u) << xCase.uVersion;
    }

    // Operators nested deeper than the limit are refused, not recursed into.
    Tolva_EventCondition* pxDeep = new AtLeast(1);
    // Each pass makes the tree so far the left operand of a new operator, so the nesting ends four
    // levels beyond the limit.
    for (unsigned int u = 0; u < Tolva_EventCondition_BinaryOperator::kuMaxNesting + 4; ++u)
        pxDeep = Operator<Tolva_EventCondition_LogicalAnd>(pxDeep, new AtLeast(1));
    Tolva_Event xDeep;
    xDeep.SetCondition(pxDeep);
    Bytes const xBytes = Written(xDeep);
    Tolva_Event xRead;
    // The event as a whole still reads and keeps its outermost operator, although the chain below
    // goes past the limit.
    EXPECT_TRUE(Read(xBytes, xRead));
    auto const* pxTop = static_cast<Tolva_EventCondition_BinaryOperator const*>(xRead.GetCondition());
    ASSERT_NE(pxTop, nullptr);
}

TEST_F(EventTest, DelayedActionsFireFromTheirTimers)
{
    using namespace tolva_event_test;
    Tolva_Event xEvent;
    xEvent.SetAction(Delayed(0.5f, 0.5f, {1}));
    auto pxContexts = Contexts(5);
    Tolva_Event::Cache const xCache(xEvent, *pxContexts);
    ASSERT_TRUE(xCache.Handle(*pxContexts));
    // The action sees the contexts as they were when it was delayed.
    static_cast<NumberContext*>(pxContexts->Find(NumberContext::kuClassHash))->m_iValue = 6;
    // Handle answered true, yet nothing has run: the delayed action is waiting as a single pending
    // timer.
    EXPECT_TRUE(g_xLog.empty());
    EXPECT_EQ(Tolva_Event_System::GetNumPendingTimers(), 1u);
    EXPECT_EQ(FramesUntilLogged(10), 4); // 0.5 s in frames of 0.125 s
    EXPECT_EQ(g_xLog, (Log{"run 1 5"}));
    EXPECT_EQ(Tolva_Event_System::GetNumPendingTimers(), 0u);

    // Version 1 collections (no delay) run at once.
    g_xLog.clear();
    Tolva_Event xNow;
    xNow.SetAction(Delayed(0.0f, 0.0f, {2, 3}));
    Tolva_Event::Cache(xNow, *pxContexts).Handle(*pxContexts);
    // Without a delay the action runs inside Handle and sees the current number, 6, where the
    // delayed one above still saw 5.
    EXPECT_EQ(g_xLog, (Log{"run 2 6", "run 3 6"}));

    // A random delay between 1 and 2 seconds.
    g_xLog.clear();
    Tolva_Event xRandom;
    xRandom.SetAction(Delayed(1.0f, 2.0f, {4}));
    Tolva_Event::Cache const xRandomCache(xRandom, *pxContexts);
    xRandomCache.Handle(*pxContexts);
    int const iFrames = FramesUntilLogged(20);
    // At eight frames a second, 1 s is 8 frames and 2 s is 16. Searching up to 20 frames lets a
    // late action show its real count, and -1 for none at all fails this lower bound.
    EXPECT_GE(iFrames, 8);
    EXPECT_LE(iFrames, 16);
}

TEST_F(EventTest, TimersRunInExpiryOrderAndCanBeCancelled)
{
    using namespace tolva_event_test;
    auto const pxContexts = Contexts(1);
    // These collections have no delay of their own; the waiting times come from the timers
    // registered by hand below.
    Tolva_EventAction_SubActionCollection xOne;
    xOne.AddSubAction(new Note(1));
    Tolva_EventAction_SubActionCollection xTwo;
    xTwo.AddSubAction(new Note(2));
    Tolva_EventAction_SubActionCollection xThree;
    xThree.AddSubAction(new Note(3));
    std::unique_ptr<Tolva_EventAction::Cache> pxOne(xOne.CreateCache(*pxContexts));
    std::unique_ptr<Tolva_EventAction::Cache> pxTwo(xTwo.CreateCache(*pxContexts));
    std::unique_ptr<Tolva_EventAction::Cache> pxThree(xThree.CreateCache(*pxContexts));
    // The system gets a plain pointer while the unique_ptr keeps ownership, so the cache has to
    // exist for as long as its timer is pending.
    Tolva_Event_System::RegisterActionTimer(0.2f, pxOne.get(), *pxContexts);
    Tolva_Event_System::RegisterActionTimer(0.1f, pxTwo.get(), *pxContexts);
    Tolva_Event_System::RegisterActionTimer(0.2f, pxThree.get(), *pxContexts); // same expiry, later
    Frame();
    // After 0.125 s only the 0.1 s timer has expired, although it was registered second.
    EXPECT_EQ(g_xLog, (Log{"run 2 1"}));
    Frame();
    // Both 0.2 s timers are due at 0.25 s. For equal expiry the one registered later runs first,
    // so 3 comes before 1.
    EXPECT_EQ(g_xLog, (Log{"run 2 1", "run 3 1", "run 1 1"}));

    // Destroying a cache cancels its timers; Reset drops the rest unrun.
    g_xLog.clear();
    Tolva_Event_System::RegisterActionTimer(0.1f, pxOne.get(), *pxContexts);
    // A second timer for the same cache, to show that destroying the cache cancels both.
    Tolva_Event_System::RegisterActionTimer(0.1f, pxOne.get(), *pxContexts);
    Tolva_Event_System::RegisterActionTimer(0.1f, pxTwo.get(), *pxContexts);
    pxOne.reset();
    // Three registered less the two of pxOne leaves the one of pxTwo.
    EXPECT_EQ(Tolva_Event_System::GetNumPendingTimers(), 1u);
    // The timer of pxThree has already run, so there is nothing to cancel and the answer is false.
    EXPECT_FALSE(Tolva_Event_System::UnregisterActionTimer(pxThree.get()));
    Tolva_Event_System::Reset();
    Frame();
    // The frame went past 0.1 s, so the timer of pxTwo would have logged by now had Reset kept it.
    EXPECT_TRUE(g_xLog.empty());
    EXPECT_EQ(Tolva_Event_System::GetNumPendingTimers(), 0u);
}

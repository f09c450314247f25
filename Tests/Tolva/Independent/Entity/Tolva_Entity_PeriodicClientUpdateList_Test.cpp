#include "Tolva/Independent/Entity/Tolva_Entity_PeriodicClientUpdateList.h"

#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Network/Tolva_NetworkTestAccess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace tolva_entity_periodicclientupdatelist_test
{
typedef Tolva_Entity_PeriodicClientUpdateList List;
typedef Tolva_Entity_PeriodicClientUpdate_MultiThreadSystem Fill;

// Guids of the entities whose update message was created, in order.
std::vector<unsigned int> g_xCreated;

class Probe : public Tolva_Entity_Server
{
public:
    explicit Probe(unsigned int uGuid) : Tolva_Entity_Server(7, uGuid) { SetEntityActive(true); }

    void CreateThreadedClientUpdateMessage() override
    {
        g_xCreated.push_back(GetGuid());
        ++m_iCreated;
        if (m_bMakeMessage)
            SetPendingClientUpdateMessage(Tolva_Network::CreateMessage(900, 4, 0, nullptr));
    }
    void FillThreadedClientUpdateMessage() override
    {
        ++m_iFilled;
        m_xFilledOn = std::this_thread::get_id();
    }

    bool m_bMakeMessage = false;
    int m_iCreated = 0;
    int m_iFilled = 0;
    std::thread::id m_xFilledOn;
};

class Tolva_Entity_PeriodicClientUpdateListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Timers::Test_Reset();
        Tolva_TimersTestAccess::SetFrameRate(30.0f);
        Tolva_Random::s_xSharedGenerator.Seed(0x1234u, 0x5678u);
        g_xCreated.clear();
        Fill::Initialise();
    }
    void TearDown() override
    {
        m_xList.Reset();
        m_xProbes.clear();
        Fill::Shutdown();
        Tolva_NetworkTestAccess::SetExternalNetworkActive(false);
        Tolva_Entity_System::SetCurrentlyDestroyingAllEntities(false);
        Tolva_Timers::Test_Reset();
        g_xCreated.clear();
    }

    // Entities with the guids, each with an always-update entry in m_xList.
    void Make(std::vector<unsigned int> const& xGuids)
    {
        for (unsigned int uGuid : xGuids)
        {
            m_xProbes.push_back(std::make_unique<Probe>(uGuid));
            m_xList.AddToList(m_xProbes.back().get());
        }
    }
    void MakeCount(unsigned int uCount, unsigned int uFirstGuid = 100)
    {
        std::vector<unsigned int> xGuids;
        for (unsigned int u = 0; u < uCount; ++u)
            xGuids.push_back(uFirstGuid + u);
        Make(xGuids);
    }
    // Updates created by one call.
    size_t Updates(void (List::*pfnCall)())
    {
        g_xCreated.clear();
        (m_xList.*pfnCall)();
        return g_xCreated.size();
    }
    // One whole sweep (as the send frame makes it); the guids updated.
    std::vector<unsigned int> Sweep()
    {
        g_xCreated.clear();
        m_xList.FinishClientUpdates();
        return g_xCreated;
    }

    List m_xList;
    std::vector<std::unique_ptr<Probe>> m_xProbes;
};

struct BudgetCase
{
    unsigned int uEntries;
    float fFrameRate;
    unsigned int uBudget;
};

// Budget = entries / (rate × 0.1); no rate yet (or under 10) gives the whole
// list rather than a division by zero.
TEST_F(Tolva_Entity_PeriodicClientUpdateListTest, BudgetPerCall)
{
    BudgetCase const axCases[] = {
        {300, 30.0f, 100}, {2, 30.0f, 0}, {301, 60.0f, 50}, {300, 0.0f, 300}, {300, 5.0f, 300}, {0, 0.0f, 0},
    };
    for (BudgetCase const& rxCase : axCases)
    {
        SCOPED_TRACE(::testing::Message() << rxCase.uEntries << " entries at " << rxCase.fFrameRate);
        m_xList.Reset();
        m_xProbes.clear();
        MakeCount(rxCase.uEntries);
        Tolva_TimersTestAccess::SetFrameRate(rxCase.fFrameRate);
        m_xList.CalculateNumUpdatesPerFrame();
        EXPECT_EQ(rxCase.uBudget, m_xList.GetNumUpdatesPerFrame());
    }
}

// Each ordinary call visits the budget's worth (destroyed and inactive
// entities use it up too) without using the stored budget up; the send frame
// completes the sweep and the next call starts a new one.
TEST_F(Tolva_Entity_PeriodicClientUpdateListTest, SweepSpreadsOverTheInterval)
{
    MakeCount(300);
    m_xProbes[0]->SetDestroyed(true);
    m_xProbes[1]->SetEntityActive(false);
    std::vector<size_t> xPerCall;
    for (int i = 0; i < 4; ++i)
        xPerCall.push_back(Updates(&List::DoSomeClientUpdates));
    EXPECT_EQ(100u, m_xList.GetNumUpdatesPerFrame());
    EXPECT_EQ(List::kuNumBuckets, m_xList.GetCurrentBucket());
    EXPECT_EQ(300u, xPerCall[0] + xPerCall[1] + xPerCall[2] + 2);
    EXPECT_EQ(0u, xPerCall[3]);   // sweep complete: idle until the send frame
    EXPECT_EQ(0u, Updates(&List::FinishClientUpdates));
    EXPECT_EQ(0u, m_xList.GetCurrentBucket());
    EXPECT_EQ(nullptr, m_xList.GetResumeEntry());
    EXPECT_EQ(0u, m_xList.GetNumUpdatesPerFrame());
    m_xProbes[0]->SetDestroyed(false);
    m_xProbes[1]->SetEntityActive(true);
    EXPECT_EQ(100u, Updates(&List::DoSomeClientUpdates));

    // Two entries: ordinary frames visit nothing, the send frame both.
    m_xList.Reset();
    m_xProbes.clear();
    MakeCount(2);
    EXPECT_EQ(0u, Updates(&List::DoSomeClientUpdates));
    EXPECT_EQ(0u, Updates(&List::DoSomeClientUpdates));
    EXPECT_EQ(2u, Updates(&List::FinishClientUpdates));

    // A mass destruction skips everybody.
    Tolva_Entity_System::SetCurrentlyDestroyingAllEntities(true);
    EXPECT_EQ(0u, Sweep().size());
}

// A saved game's entities made anew take up the saved sweep: two slices on,
// the send frame visits just what the saved sweep's two slices had left, in
// their order; none on, the next call is a sweep's first slice; more slices
// than the list holds pass all of it.
TEST_F(Tolva_Entity_PeriodicClientUpdateListTest, ATakenUpSweepVisitsWhatTheSavedOneLeft)
{
    MakeCount(300);
    Updates(&List::DoSomeClientUpdates);
    Updates(&List::DoSomeClientUpdates);
    std::vector<unsigned int> const xLeft = Sweep();
    ASSERT_EQ(xLeft.size(), 100u);
    Updates(&List::DoSomeClientUpdates);
    std::vector<unsigned int> const xFirstSlice = g_xCreated;
    Sweep();
    m_xList.TakeUpSweepAfter(2);
    EXPECT_EQ(Sweep(), xLeft);
    m_xList.TakeUpSweepAfter(0);
    EXPECT_EQ(Updates(&List::DoSomeClientUpdates), 100u);
    EXPECT_EQ(g_xCreated, xFirstSlice);
    Sweep();
    m_xList.TakeUpSweepAfter(5);
    EXPECT_TRUE(Sweep().empty());
}

struct ModeCase
{
    char const* szName;
    bool bExternalNetwork;
    int iStartMode;   // -1: no entry
    // Updates in each of seven sweeps, then the entry's mode (-1: gone).
    std::vector<size_t> xPerSweep;
    int iEndMode;
};

// A request: locally one update and the entry goes; with an external
// network five sweeps in a row, then timed; an always-update entry stays
// once per sweep.
TEST_F(Tolva_Entity_PeriodicClientUpdateListTest, RequestedUpdatesPerMode)
{
    ModeCase const axCases[] = {
        {"local, no entry", false, -1, {1, 0, 0, 0, 0, 0, 0}, -1},
        {"local, count-down", false, 1, {1, 0, 0, 0, 0, 0, 0}, -1},
        {"local, always", false, 0, {1, 1, 1, 1, 1, 1, 1}, 0},
        {"network, no entry", true, -1, {1, 1, 1, 1, 1, 0, 0}, 2},
        {"network, always", true, 0, {1, 1, 1, 1, 1, 1, 1}, 0},
    };
    for (ModeCase const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_xList.Reset();
        m_xProbes.clear();
        Tolva_NetworkTestAccess::SetExternalNetworkActive(rxCase.bExternalNetwork);
        m_xProbes.push_back(std::make_unique<Probe>(555));
        Probe* const pxProbe = m_xProbes.back().get();
        if (rxCase.iStartMode >= 0)
            m_xList.SetAlwaysUpdate(pxProbe, rxCase.iStartMode == 0);
        m_xList.UpdateNeeded(pxProbe);
        m_xList.UpdateNeeded(pxProbe);
        std::vector<size_t> xPerSweep;
        for (size_t u = 0; u < rxCase.xPerSweep.size(); ++u)
            xPerSweep.push_back(Sweep().size());
        EXPECT_EQ(rxCase.xPerSweep, xPerSweep);
        EXPECT_EQ(rxCase.iEndMode, m_xList.GetUpdateMode(555));
        EXPECT_EQ(rxCase.iEndMode < 0 ? 0u : 1u, m_xList.GetNumEntries());
    }
}

// After the count-down a timed entry comes due 100 to 5000 ms later, then
// every 5000 ms, also where the millisecond clock wraps in between.
TEST_F(Tolva_Entity_PeriodicClientUpdateListTest, TimedEntriesSurviveTheClockWrap)
{
    Tolva_NetworkTestAccess::SetExternalNetworkActive(true);
    for (uint32_t uStart : {1000u, 0xFFFFFFFFu - 60u})
    {
        SCOPED_TRACE(uStart);
        m_xList.Reset();
        m_xProbes.clear();
        Tolva_TimersTestAccess::SetMilliSecondsSinceStart(uStart);
        m_xProbes.push_back(std::make_unique<Probe>(77));
        m_xList.UpdateNeeded(m_xProbes.back().get());
        for (int i = 0; i < 5; ++i)
            ASSERT_EQ(1u, Sweep().size());
        List::Node const* const pxEntry = m_xList.FindEntry(77);
        ASSERT_NE(nullptr, pxEntry);
        ASSERT_EQ(List::kuModeTimed, pxEntry->GetMode());
        uint32_t const uDelay = pxEntry->GetValue() - uStart;
        EXPECT_GE(uDelay, 100u);
        EXPECT_LE(uDelay, 5000u);

        EXPECT_EQ(0u, Sweep().size());   // same millisecond: not due
        Tolva_TimersTestAccess::SetMilliSecondsSinceStart(uStart + uDelay - 1);
        EXPECT_EQ(0u, Sweep().size());
        Tolva_TimersTestAccess::SetMilliSecondsSinceStart(uStart + uDelay);
        EXPECT_EQ(1u, Sweep().size());
        EXPECT_EQ(0u, Sweep().size());
        Tolva_TimersTestAccess::SetMilliSecondsSinceStart(uStart + uDelay + 5000);
        EXPECT_EQ(1u, Sweep().size());
    }
}

// With a fixed frame time a timed entry comes due on the frames' clock: the
// real milliseconds, however far they run ahead, send nothing early, so a
// loaded machine sends its updates on the frames an idle one does.
TEST_F(Tolva_Entity_PeriodicClientUpdateListTest, FixedFramesTimeTheTimedEntries)
{
    Tolva_NetworkTestAccess::SetExternalNetworkActive(true);
    Tolva_TimersTestAccess::SetFixedFrame(1.0f / 30.0f, 30.0f);
    Tolva_TimersTestAccess::SetFixedClockMilliSeconds(1000u);
    Tolva_TimersTestAccess::SetMilliSecondsSinceStart(7000u);
    m_xProbes.push_back(std::make_unique<Probe>(78));
    m_xList.UpdateNeeded(m_xProbes.back().get());
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(1u, Sweep().size());
    List::Node const* const pxEntry = m_xList.FindEntry(78);
    ASSERT_NE(nullptr, pxEntry);
    ASSERT_EQ(List::kuModeTimed, pxEntry->GetMode());
    uint32_t const uDelay = pxEntry->GetValue() - 1000u;
    EXPECT_GE(uDelay, 100u);
    EXPECT_LE(uDelay, 5000u);

    Tolva_TimersTestAccess::AdvanceMilliSeconds(60000u);
    EXPECT_EQ(0u, Sweep().size());
    Tolva_TimersTestAccess::SetFixedClockMilliSeconds(1000u + uDelay - 1);
    EXPECT_EQ(0u, Sweep().size());
    Tolva_TimersTestAccess::SetFixedClockMilliSeconds(1000u + uDelay);
    EXPECT_EQ(1u, Sweep().size());
    EXPECT_EQ(0u, Sweep().size());
}

// Removing the entry the sweep resumes at: the sweep goes on at its
// successor. Entries sit newest first in bucket guid & 31.
TEST_F(Tolva_Entity_PeriodicClientUpdateListTest, RemovingTheResumeEntry)
{
    Make({32, 64, 96, 128, 160, 192, 224, 256, 288, 320});   // one bucket
    m_xList.DoSomeClientUpdates();   // budget 10 / 3 = 3
    EXPECT_EQ((std::vector<unsigned int>{320, 288, 256}), g_xCreated);
    ASSERT_NE(nullptr, m_xList.GetResumeEntry());
    EXPECT_EQ(224u, m_xList.GetResumeEntry()->GetGuid());
    EXPECT_TRUE(m_xList.RemoveFromList(m_xProbes[6].get()));
    EXPECT_FALSE(m_xList.RemoveFromList(m_xProbes[6].get()));
    EXPECT_EQ(9u, m_xList.GetNumEntries());
    g_xCreated.clear();
    m_xList.DoSomeClientUpdates();
    EXPECT_EQ((std::vector<unsigned int>{192, 160, 128}), g_xCreated);

    EXPECT_EQ(m_xProbes[0].get(), m_xList.FindEntity(32, true));
    m_xProbes[0]->SetDestroyed(true);
    EXPECT_EQ(nullptr, m_xList.FindEntity(32, true));
    EXPECT_EQ(m_xProbes[0].get(), m_xList.FindEntity(32, false));
    EXPECT_EQ(-1, m_xList.GetUpdateMode(224));
}

// The fill step: every due entity's message is created on this thread,
// filled once, and sent once (the pending pointer cleared, the message
// gone), with and without worker threads; a call's list shorter than
// kuEntitiesFilledHere is filled on this thread alone, a longer one in
// slices on the workers and on this thread as it waits.
TEST_F(Tolva_Entity_PeriodicClientUpdateListTest, FillSendsEveryMessageOnce)
{
    Tolva_Network::Initialise(false, true, [](Tolva_Message const*) { return true; }, nullptr, 1, 1, 1, nullptr);
    unsigned int const uShort = Fill::kuEntitiesFilledHere - 1;
    unsigned int const uLong = Fill::kuEntitiesFilledHere * 2 + Fill::kuEntitiesPerSlice / 2;
    for (unsigned int uHardwareThreads : {1u, 4u})
        for (unsigned int uCount : {uShort, uLong})
        {
            SCOPED_TRACE(testing::Message() << uHardwareThreads << " hardware threads, " << uCount << " entities");
            Tolva_Task_System::InitialiseForHardwareThreads(uHardwareThreads);
            m_xList.Reset();
            m_xProbes.clear();
            MakeCount(uCount);
            for (auto& rxProbe : m_xProbes)
                rxProbe->m_bMakeMessage = true;
            unsigned int const uLiveBefore = Tolva_Network::GetNumLiveMessages();
            EXPECT_EQ(uCount, Sweep().size());
            EXPECT_EQ(uLiveBefore, Tolva_Network::GetNumLiveMessages());
            bool bOnOtherThread = false;
            for (auto& rxProbe : m_xProbes)
            {
                EXPECT_EQ(1, rxProbe->m_iCreated);
                EXPECT_EQ(1, rxProbe->m_iFilled);
                EXPECT_EQ(nullptr, rxProbe->GetPendingClientUpdateMessage());
                bOnOtherThread |= rxProbe->m_xFilledOn != std::this_thread::get_id();
            }
            EXPECT_EQ(uCount, Fill::GetNumEntities());
            Tolva_Task_System::Shutdown();
            Tolva_Task_System::Test_Reset();
            // Which thread fills a long list's slices is the scheduler's
            // choice; a short list never leaves this thread.
            if (uCount == uShort || uHardwareThreads == 1)
                EXPECT_FALSE(bOnOtherThread);
        }
    m_xProbes.clear();
    Tolva_Network::Test_Reset();
}

// A client half that notes the order its updates arrive in.
std::vector<unsigned int> g_xReceived;
class ProbeHalf final : public Tolva_Entity_Client
{
public:
    explicit ProbeHalf(unsigned int uGuid) : Tolva_Entity_Client(7, uGuid) {}
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        g_xReceived.push_back(pxMessage->uEntityGuid);
        return true;
    }
};

// The filled messages leave in the order of the collected list, however
// many workers fill them and whichever finishes first, so what a client is
// sent (the order of a package's entries, and which fit) does not depend on
// the machine's threads.
TEST_F(Tolva_Entity_PeriodicClientUpdateListTest, FilledMessagesLeaveInTheListsOrder)
{
    Tolva_Network::Initialise(false, true, [](Tolva_Message const*) { return true; }, [](Tolva_Message const*) { return true; },
                              1, 1, 1, nullptr);
    for (unsigned int uHardwareThreads : {1u, 4u})
    {
        SCOPED_TRACE(uHardwareThreads);
        Tolva_Task_System::InitialiseForHardwareThreads(uHardwareThreads);
        m_xList.Reset();
        m_xProbes.clear();
        MakeCount(300);
        std::vector<std::unique_ptr<ProbeHalf>> xHalves;
        for (auto& rxProbe : m_xProbes)
        {
            rxProbe->m_bMakeMessage = true;
            xHalves.push_back(std::make_unique<ProbeHalf>(rxProbe->GetGuid()));
        }
        g_xReceived.clear();
        std::vector<unsigned int> const xCreated = Sweep();
        EXPECT_EQ(300u, xCreated.size());
        EXPECT_EQ(xCreated, g_xReceived);
        xHalves.clear();
        Tolva_Task_System::Shutdown();
        Tolva_Task_System::Test_Reset();
    }
    g_xReceived.clear();
    m_xProbes.clear();
    Tolva_Network::Test_Reset();
}

// Server halves keep an entry in the entity system's list from construction
// to destruction; the system's client-update step sweeps it.
TEST_F(Tolva_Entity_PeriodicClientUpdateListTest, ServerHalvesUseTheSystemsList)
{
    List& rxSystemList = Tolva_Entity_System::GetPeriodicClientUpdateList();
    unsigned int const uBefore = rxSystemList.GetNumEntries();
    auto pxProbe = std::make_unique<Probe>(4321);
    EXPECT_EQ(0, pxProbe->GetClientUpdateMode());
    EXPECT_EQ(uBefore + 1, rxSystemList.GetNumEntries());
    pxProbe->RequestClientUpdate();
    EXPECT_EQ(0, rxSystemList.GetUpdateMode(4321));
    Tolva_Entity_System::GetClientUpdates(true);
    EXPECT_EQ(1, pxProbe->m_iCreated);
    pxProbe->SetAlwaysUpdateClient(false);
    EXPECT_EQ(1, rxSystemList.GetUpdateMode(4321));
    pxProbe.reset();
    EXPECT_EQ(-1, rxSystemList.GetUpdateMode(4321));
    EXPECT_EQ(uBefore, rxSystemList.GetNumEntries());
}

// An entity deleted after it was collected is dropped from the fill array
// (the last one takes its place); the array grows by 512 keeping its entries.
TEST_F(Tolva_Entity_PeriodicClientUpdateListTest, FillArrayGrowsAndDropsDeletedEntities)
{
    MakeCount(600);
    Fill::Reset();
    for (auto& rxProbe : m_xProbes)
        Fill::AddToList(rxProbe.get());
    EXPECT_EQ(1024u, Fill::GetCurrentSize());
    EXPECT_EQ(m_xProbes[599].get(), Fill::GetEntity(599));
    Fill::RemoveFromList(m_xProbes[3].get());
    EXPECT_EQ(599u, Fill::GetNumEntities());
    EXPECT_EQ(m_xProbes[599].get(), Fill::GetEntity(3));
    EXPECT_EQ(m_xProbes[4].get(), Fill::GetEntity(4));
}
}   // namespace tolva_entity_periodicclientupdatelist_test

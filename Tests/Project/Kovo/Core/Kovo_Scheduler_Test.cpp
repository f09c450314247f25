#include "Project/Kovo/Core/Kovo_Scheduler.h"

#include "Project/Kovo/Core/Kovo_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace kovo_scheduler_test
{

// The budget's clock: each callback moves it on by its slot's cost, so which
// callbacks fit is decided by the table, never by this machine's speed.
double g_dNow = 0.0;
double FakeClock() { return g_dNow; }

struct CallRecord
{
    int m_iID;
    float m_fElapsed;
};

struct Context
{
    std::vector<CallRecord>* m_paxRuns;
    int m_iID;
    double m_dCost;
};

void Callback(void* pUser, float fElapsed)
{
    Context const* const pxContext = static_cast<Context const*>(pUser);
    pxContext->m_paxRuns->push_back({pxContext->m_iID, fElapsed});
    g_dNow += pxContext->m_dCost;
}

struct BudgetCase
{
    char const* m_szName;
    float m_fBudget;
    bool m_bApply;
    std::vector<double> m_adCosts;               // one slot each, due every Update
    std::vector<std::vector<int>> m_aaiOrders;   // the slots each Update runs
    unsigned int m_uCuts;
};

TEST(Kovo_SchedulerTest, BudgetStopsUpdatesAndTheNextResumesRoundRobin)
{
    std::vector<BudgetCase> const axCases = {
        {"spent after three callbacks", 0.001f, true, {0.0004, 0.0004, 0.0004, 0.0004, 0.0004},
         {{0, 1, 2}, {3, 4, 0}, {1, 2, 3}, {4, 0, 1}}, 4},
        {"a slow slot runs alone and starves nobody", 0.001f, true, {0.002, 0.0003, 0.0003, 0.0003, 0.0003},
         {{0}, {1, 2, 3, 4}, {0}, {1, 2, 3, 4}}, 4},
        {"the last callback spends it: nothing is passed over", 0.001f, true, {0.0002, 0.0002, 0.0007},
         {{0, 1, 2}, {0, 1, 2}}, 0},
        {"a budget of 0 is none", 0.0f, true, {0.01, 0.01, 0.01}, {{0, 1, 2}, {0, 1, 2}}, 0},
        {"not applied: everything due runs", 0.001f, false, {0.01, 0.01, 0.01}, {{0, 1, 2}, {0, 1, 2}}, 0},
    };
    for (BudgetCase const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.m_szName);
        std::vector<CallRecord> axRuns;
        std::vector<Context> axContexts;
        for (unsigned int u = 0; u < rxCase.m_adCosts.size(); ++u)
            axContexts.push_back({&axRuns, static_cast<int>(u), rxCase.m_adCosts[u]});
        Kovo_Scheduler xScheduler;
        xScheduler.SetClock(&FakeClock);
        xScheduler.SetTimeBudget(rxCase.m_fBudget);
        for (Context& rxContext : axContexts)
            ASSERT_GE(xScheduler.Register(&Callback, &rxContext, 0.0f), 0);
        for (std::vector<int> const& raiOrder : rxCase.m_aaiOrders)
        {
            axRuns.clear();
            xScheduler.Update(0.1f, rxCase.m_bApply);
            std::vector<int> aiRan;
            for (CallRecord const& rxRun : axRuns)
                aiRan.push_back(rxRun.m_iID);
            EXPECT_EQ(raiOrder, aiRan);
        }
        EXPECT_EQ(rxCase.m_uCuts, xScheduler.GetNumBudgetCuts());
    }
}

TEST(Kovo_SchedulerTest, PassedOverSlotKeepsItsElapsedTimeAndRequests)
{
    std::vector<CallRecord> axRuns;
    Context axContexts[3] = {{&axRuns, 0, 0.002}, {&axRuns, 1, 0.0}, {&axRuns, 2, 0.0}};
    Kovo_Scheduler xScheduler;
    xScheduler.SetClock(&FakeClock);
    xScheduler.SetTimeBudget(0.001f);
    int const iSlow = xScheduler.Register(&Callback, &axContexts[0], 0.1f);
    xScheduler.Register(&Callback, &axContexts[1], 0.1f);
    int const iRequested = xScheduler.Register(&Callback, &axContexts[2], 10.0f);
    ASSERT_TRUE(xScheduler.RequestUpdate(iRequested));
    struct Step
    {
        char const* m_szName;
        bool m_bClearFirst;   // then slots 1 and 2 registered again, due every Update
        float m_fTimeStep;
        std::vector<std::pair<int, float>> m_axRuns;   // slot, elapsed time given
    };
    std::vector<Step> const axSteps = {
        {"the slow slot spends the budget", false, 0.1f, {{0, 0.1f}}},
        {"the slot after it first; both passed over waited two steps, the request kept", false, 0.05f,
         {{1, 0.15f}, {2, 0.15f}}},
        {"slot 0 waits for its period again", false, 0.05f, {{0, 0.1f}}},
        {"cleared, the next Update starts at slot 0", true, 0.1f, {{1, 0.1f}, {2, 0.1f}}},
    };
    for (Step const& rxStep : axSteps)
    {
        SCOPED_TRACE(rxStep.m_szName);
        if (rxStep.m_bClearFirst)
        {
            xScheduler.Clear();
            EXPECT_FALSE(xScheduler.IsRegistered(iSlow));
            xScheduler.Register(&Callback, &axContexts[1], 0.0f);
            xScheduler.Register(&Callback, &axContexts[2], 0.0f);
        }
        axRuns.clear();
        xScheduler.Update(rxStep.m_fTimeStep);
        ASSERT_EQ(rxStep.m_axRuns.size(), axRuns.size());
        for (unsigned int u = 0; u < axRuns.size(); ++u)
        {
            EXPECT_EQ(rxStep.m_axRuns[u].first, axRuns[u].m_iID) << u;
            EXPECT_FLOAT_EQ(rxStep.m_axRuns[u].second, axRuns[u].m_fElapsed) << u;
        }
    }
}

// The framework's update cuts both schedulers at their budgets in normal
// play; with the frame time fixed (a run that must play alike on every
// machine and worker count) everything due runs.
TEST(Kovo_SchedulerTest, SystemAppliesBudgetsUnlessTheFrameTimeIsFixed)
{
    Tolva_Timers::Test_Reset();
    Kovo_System::Initialise();
    std::vector<CallRecord> axRuns;
    Context axContexts[2] = {{&axRuns, 0, 0.01}, {&axRuns, 1, 0.01}};
    for (Kovo_Scheduler* pxScheduler : {Kovo_System::GetBehaviourUpdateScheduler(), Kovo_System::GetKnowledgeUpdateScheduler()})
    {
        ASSERT_NE(nullptr, pxScheduler);
        pxScheduler->SetClock(&FakeClock);
        pxScheduler->SetTimeBudget(0.001f);
        for (Context& rxContext : axContexts)
            pxScheduler->Register(&Callback, &rxContext, 0.0f);
    }
    for (float const fFixedRate : {0.0f, 30.0f})
    {
        Tolva_Timers::SetFixedFrameRate(fFixedRate);
        axRuns.clear();
        Kovo_System::Update();
        EXPECT_EQ(fFixedRate > 0.0f ? 4u : 2u, axRuns.size()) << fFixedRate;
    }
    Kovo_System::Shutdown();
    Tolva_Timers::Test_Reset();
}

// Registrations made anew in another order take the slots they are given
// and run in slot order; a held slot is passed over by plain registrations
// until it is taken or let go; a taken slot or one past the limit falls back
// to the first free one.
TEST(Kovo_SchedulerTest, RegistrationsInGivenSlotsRunInSlotOrder)
{
    Kovo_Scheduler xScheduler;
    std::vector<CallRecord> axRuns;
    Context axContexts[5] = {{&axRuns, 0, 0.0}, {&axRuns, 1, 0.0}, {&axRuns, 2, 0.0}, {&axRuns, 3, 0.0}, {&axRuns, 4, 0.0}};
    ASSERT_TRUE(xScheduler.ReserveSlot(1));
    ASSERT_TRUE(xScheduler.ReserveSlot(3));
    EXPECT_FALSE(xScheduler.ReserveSlot(Kovo_Scheduler::kuMaxRegistrations));
    EXPECT_EQ(2u, xScheduler.GetNumReservedSlots());
    int const iThree = xScheduler.RegisterInSlot(&Callback, &axContexts[3], 0.1f, 3);
    int const iPlain = xScheduler.Register(&Callback, &axContexts[0], 0.1f);
    int const iSecond = xScheduler.Register(&Callback, &axContexts[2], 0.1f);
    int const iOne = xScheduler.RegisterInSlot(&Callback, &axContexts[1], 0.1f, 1);
    EXPECT_EQ(3, xScheduler.GetSlot(iThree));
    EXPECT_EQ(0, xScheduler.GetSlot(iPlain));
    EXPECT_EQ(2, xScheduler.GetSlot(iSecond)) << "the held slot 1 is passed over";
    EXPECT_EQ(1, xScheduler.GetSlot(iOne));
    EXPECT_EQ(0u, xScheduler.GetNumReservedSlots());
    xScheduler.Update(0.1f, false);
    std::vector<int> aiOrder;
    for (CallRecord const& rxRun : axRuns)
        aiOrder.push_back(rxRun.m_iID);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), aiOrder);

    // Taken or past the limit: the first free slot (4, then 5).
    int const iTaken = xScheduler.RegisterInSlot(&Callback, &axContexts[4], 0.1f, 1);
    EXPECT_EQ(4, xScheduler.GetSlot(iTaken));
    int const iPast = xScheduler.RegisterInSlot(&Callback, &axContexts[4], 0.1f, Kovo_Scheduler::kuMaxRegistrations);
    EXPECT_EQ(5, xScheduler.GetSlot(iPast));
    // A slot held while its old registration still runs stays held once
    // that one goes; let go, it is free for anyone.
    ASSERT_TRUE(xScheduler.ReserveSlot(0));
    ASSERT_TRUE(xScheduler.Unregister(iPlain));
    EXPECT_EQ(-1, xScheduler.GetSlot(iPlain));
    EXPECT_EQ(6, xScheduler.GetSlot(xScheduler.Register(&Callback, &axContexts[0], 0.1f)));
    xScheduler.ReleaseSlot(0);
    EXPECT_EQ(0, xScheduler.GetSlot(xScheduler.Register(&Callback, &axContexts[0], 0.1f)));
    // Clear lets every held slot go.
    ASSERT_TRUE(xScheduler.ReserveSlot(9));
    xScheduler.Clear();
    EXPECT_EQ(0u, xScheduler.GetNumReservedSlots());
}

} // namespace kovo_scheduler_test

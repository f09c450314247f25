/*
 * Runs a queue as a task, sizing each run's claims from the item count of the run before.
 */
#include "Tolva/Independent/Core/Threads/Tolva_Task_Queue.h"

#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"

Tolva_Task_Queue_Base::~Tolva_Task_Queue_Base()
{
    // Set before the wait, so that instances starting from here on skip the work callback.
    m_bFinished.store(true, std::memory_order_release);
    YieldUntilTaskFinished(false);
}

void Tolva_Task_Queue_Base::PrepareRun()
{
    // The previous run has been waited for: its count is complete.
    unsigned const uInstances = Tolva_Task_System::GetNumberOfWorkerThreads() + 1;
    // With a divisor of 32, 1000 items give 31; fewer than 32 give 0, raised to 1 below.
    unsigned const uClaim = m_uItemsRun.load(std::memory_order_relaxed) / (kClaimsPerInstance * uInstances);
    m_uClaimSize = uClaim < 1 ? 1 : uClaim > kMaximumClaim ? kMaximumClaim : uClaim;
    m_uItemsRun.store(0, std::memory_order_relaxed);
}

void Tolva_Task_Queue_Base::SubmitRun()
{
    // Comes before submission because instances may run inside SubmitTask, and this resets the
    // item count.
    PrepareRun();
    Tolva_Task_System::SubmitTask(this);
    OnRunSubmitted();
}

void Tolva_Task_Queue_Base::FinishRun()
{
    YieldUntilTaskFinished(true);
    OnRunFinished();
}

bool Tolva_Task_Queue_Base::IsTerminating() { return Tolva_Task_System::IsTerminating(); }

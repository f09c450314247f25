/*
 * Keeps callbacks in a queue sorted by due time and, on each Update, runs them from its head while
 * their measured costs fit the time budget. An entry that runs moves to a pending list, and one
 * registered during Update starts there; both are sorted back into the queue at the end, and only
 * then are deferred removals carried out. An entry, its callback copy and its list node come from
 * three separate pools, so creating or destroying a callback has to deal with all three.
 */
#include "Tolva/Independent/Core/Tolva_Scheduler.h"

#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <algorithm>

// Shared by every scheduler; the scheduler itself is main-thread only, but
// the pools are locked so that other users of them may run anywhere.
Tolva_ResizingMempool Tolva_Scheduler::s_xListNodeMempool(32, sizeof(Tolva_ListNode<Tolva_Scheduler::QueueEntry>), true);
Tolva_ResizingMempool Tolva_Scheduler::s_xQueueEntryMempool(32, sizeof(Tolva_Scheduler::QueueEntry), true);
Tolva_ResizingMempool Tolva_Scheduler::s_xCallbackMempool(32, Tolva_Scheduler::kMaxCallbackSize, true);

namespace Tolva_Scheduler_Local
{
namespace
{
void* SupplyNode()
{
    return Tolva_Scheduler::s_xListNodeMempool.Allocate();
}
void ReturnNode(void* node)
{
    Tolva_Scheduler::s_xListNodeMempool.Deallocate(node);
}
} // namespace
}

Tolva_Scheduler::Tolva_Scheduler()
{
    m_xDeferredRemovals.Reserve(32);
    m_xUpdateRequests.Reserve(32);
}

Tolva_Scheduler::~Tolva_Scheduler()
{
    for (EntryList* list : {&m_xQueue, &m_xPending})
    {
        // The entries are reached through the nodes, so they are destroyed before the list is
        // cleared. DestroyEntry leaves the node itself alone, so pxNext can still be read.
        for (EntryList::Node* node = list->GetHead(); node; node = node->pxNext)
            DestroyEntry(node->pxData);
        list->ClearList();
    }
}

void Tolva_Scheduler::Initialise()
{
    EntryList::s_pMemSupplyFuncPtr = &Tolva_Scheduler_Local::SupplyNode;
    EntryList::s_pMemReturnFuncPtr = &Tolva_Scheduler_Local::ReturnNode;
}

// ---------------------------------------------------------------------------
// Time

float Tolva_Scheduler::GetTimeInFrame()
{
    return Tolva_Timers::GetTimeInFrame();
}

float Tolva_Scheduler::GetSchedulerTime()
{
    // The part of the frame already spent is scaled to match the local time: 10.0 s plus 0.001 s
    // at scale 2 gives 10.002 s.
    float const scale = Tolva_Timers::IsSystemPaused() ? 0.0f : Tolva_Timers::GetGameTimeScale();
    return Tolva_Timers::GetLocalScaledTime() + GetTimeInFrame() * scale;
}

float Tolva_Scheduler::GetRandomUnit()
{
    return Tolva_Random::s_xSharedGenerator.GetUnitFloat();
}

float Tolva_Scheduler::BudgetLeft(float frameStart) const
{
    return m_fBudget - (GetTimeInFrame() - frameStart);
}

// ---------------------------------------------------------------------------
// Registration

int Tolva_Scheduler::RegisterCallback(float period, Callback const* callback)
{
    // The negated comparison refuses a NaN period too.
    if (!(period >= 0.0f) || !callback || callback->IsNull() || callback->GetSize() > kMaxCallbackSize)
        return -1;
    void* const entryMemory = s_xQueueEntryMempool.Allocate();
    if (!entryMemory)
        return -1;
    void* const callbackMemory = s_xCallbackMempool.Allocate();
    if (!callbackMemory)
    {
        s_xQueueEntryMempool.Deallocate(entryMemory);
        return -1;
    }
    QueueEntry* const entry = static_cast<QueueEntry*>(entryMemory);
    entry->iID = m_iNextID;
    entry->pxCallback = callback->Clone(callbackMemory);
    entry->fPeriod = period;
    entry->fLastRunTime = -1.0f;
    // A random first due time within one period spreads out callbacks that are registered
    // together.
    entry->fNextDueTime = Tolva_Timers::GetLocalScaledTime() + GetRandomUnit() * period;
    // A starting guess of an eighth of the budget, 0.00025 s by default, used until a run has been
    // measured.
    entry->fAverageCost = m_fBudget * 0.125f;
    entry->uRunCount = 0;

    EntryList::Node* node;
    if (m_bUpdating)
    {
        node = m_xPending.AddToList(entry, true);
    }
    else
    {
        EntryList::Node* before = m_xQueue.GetHead();
        while (before && before->pxData->fNextDueTime <= entry->fNextDueTime)
            before = before->pxNext;
        node = m_xQueue.InsertBeforeNode(before, entry);
    }
    if (!node)
    {
        DestroyEntry(entry);
        return -1;
    }
    return m_iNextID++;
}

void Tolva_Scheduler::DestroyEntry(QueueEntry* entry)
{
    // Clone built the copy in pool memory, so its destructor is called by hand before that memory
    // is returned.
    entry->pxCallback->~Callback();
    s_xCallbackMempool.Deallocate(entry->pxCallback);
    s_xQueueEntryMempool.Deallocate(entry);
}

Tolva_Scheduler::EntryList::Node* Tolva_Scheduler::FindNode(EntryList const& list, int id) const
{
    for (EntryList::Node* node = list.GetHead(); node; node = node->pxNext)
        if (node->pxData->iID == id)
            return node;
    return nullptr;
}

Tolva_Scheduler::QueueEntry const* Tolva_Scheduler::FindEntry(int id) const
{
    EntryList::Node* node = FindNode(m_xQueue, id);
    if (!node)
        node = FindNode(m_xPending, id);
    return node ? node->pxData : nullptr;
}

void Tolva_Scheduler::UnregisterCallback(int id)
{
    // A callback may unregister itself while it runs, so its entry has to outlive the call. An
    // entry waiting for removal can still run in the same Update.
    if (m_bUpdating)
    {
        m_xDeferredRemovals.PushBack(static_cast<unsigned int>(id));
        return;
    }
    EntryList::Node* const node = FindNode(m_xQueue, id);
    if (!node)
        return;
    QueueEntry* const entry = node->pxData;
    m_xQueue.RemoveNodeFromList(node);
    DestroyEntry(entry);
}

void Tolva_Scheduler::SetUpdatePeriodForCallback(int id, float period)
{
    if (id == -1 || !(period >= 0.0f))
        return;
    if (EntryList::Node* const node = FindNode(m_xQueue, id))
    {
        QueueEntry* const entry = node->pxData;
        entry->fPeriod = period;
        float const dueByNewPeriod = Tolva_Timers::GetLocalScaledTime() + GetTimeInFrame() + period;
        // A shorter period pulls the next run in; a longer one leaves it alone and applies from
        // the run after that.
        entry->fNextDueTime = std::min(entry->fNextDueTime, dueByNewPeriod);
        return;
    }
    // A callback that changes its own period is found here, and the due time worked out after it
    // returns uses the new value.
    if (EntryList::Node* const node = FindNode(m_xPending, id))
        node->pxData->fPeriod = period;
}

void Tolva_Scheduler::RequestUpdateCallback(int id)
{
    unsigned int const key = static_cast<unsigned int>(id);
    for (unsigned int requested : m_xUpdateRequests)
        if (requested == key)
            return;
    m_xUpdateRequests.PushBack(key);
}

// ---------------------------------------------------------------------------
// Running

void Tolva_Scheduler::ExecuteTaskAndUpdateStats(QueueEntry* entry, float timeInFrameBefore, float now)
{
    float const elapsed = entry->uRunCount == 0 ? entry->fPeriod : now - entry->fLastRunTime;
    entry->pxCallback->Execute(elapsed);

    ++entry->uRunCount;
    float cost = GetTimeInFrame() - timeInFrameBefore;
    // One slow run (a page fault, a hitch) would wreck the prediction.
    if (cost > m_fBudget)
        cost = entry->fAverageCost;
    // Running mean: the first measured run replaces the starting guess, and a fourth run of 0.0006
    // s moves a mean of 0.0002 s to 0.0003 s. A run over budget is counted but leaves the mean
    // unchanged.
    entry->fAverageCost += (cost - entry->fAverageCost) / static_cast<float>(entry->uRunCount);

    entry->fLastRunTime = now;
    entry->fNextDueTime = now + entry->fPeriod * (0.95f + 0.10f * GetRandomUnit());
}

void Tolva_Scheduler::RunHead(float)
{
    // The queue must not be empty. Waiting in the pending list also keeps an entry from running
    // twice in one Update, which with a period of 0 could go on until the budget was spent.
    EntryList::Node* const node = m_xQueue.GetHead();
    // Off the queue first: the callback may register or request others.
    m_xQueue.MoveNodeBefore(node, m_xPending, m_xPending.GetHead());
    float const before = GetTimeInFrame();
    ExecuteTaskAndUpdateStats(node->pxData, before, GetSchedulerTime());
}

void Tolva_Scheduler::InsertByDueTime(EntryList::Node* node, EntryList& from)
{
    float const due = node->pxData->fNextDueTime;
    EntryList::Node* before = m_xQueue.GetHead();
    while (before && before->pxData->fNextDueTime <= due)
        before = before->pxNext;
    from.MoveNodeBefore(node, m_xQueue, before);
}

void Tolva_Scheduler::Update()
{
    m_bUpdating = true;
    float const updateTime = GetSchedulerTime();
    ++m_uUpdateCount;
    // The first call has no earlier one to measure from. With the cap and the 1 % step, one long
    // hitch can raise the smoothed time by at most 0.002 s.
    if (m_uUpdateCount > 1)
    {
        float const frameTime = std::min(updateTime - m_fLastUpdateTime, 0.2f);
        m_fSmoothedFrameTime += (frameTime - m_fSmoothedFrameTime) * 0.01f;
    }
    m_fLastUpdateTime = updateTime;
    float const frameStart = GetTimeInFrame();

    // Due pass: the first due entry always runs, later ones while they fit.
    bool first = true;
    while (EntryList::Node* const head = m_xQueue.GetHead())
    {
        if (!(head->pxData->fNextDueTime < GetSchedulerTime()))
            break;
        // Without the free first run, an entry whose mean cost is close to the whole budget could
        // be held back for ever.
        if (!first && !(BudgetLeft(frameStart) > head->pxData->fAverageCost))
            break;
        first = false;
        RunHead(frameStart);
    }

    // Requests, newest first, each moved to the front of the queue.
    for (unsigned int i = m_xUpdateRequests.GetCount(); i-- > 0;)
    {
        // Walking backwards leaves the oldest request in front: for A then B, B moves up first and
        // A then goes before it.
        if (EntryList::Node* const node = FindNode(m_xQueue, static_cast<int>(m_xUpdateRequests[i])))
        {
            node->pxData->fNextDueTime = updateTime;
            m_xQueue.MoveNodeBefore(node, m_xQueue, m_xQueue.GetHead());
        }
    }
    m_xUpdateRequests.Clear();

    // Second due pass: everything must fit now.
    while (EntryList::Node* const head = m_xQueue.GetHead())
    {
        if (!(head->pxData->fNextDueTime < GetSchedulerTime()))
            break;
        if (!(BudgetLeft(frameStart) > head->pxData->fAverageCost))
            break;
        RunHead(frameStart);
    }

    // Early pass: with budget to spare, run what falls due before next frame.
    while (EntryList::Node* const head = m_xQueue.GetHead())
    {
        QueueEntry const* const entry = head->pxData;
        if (!(BudgetLeft(frameStart) >= 1.5f * entry->fAverageCost))
            break;
        // With a smoothed frame of 0.033 s and a period of 0.1 s, the entry must fall due within
        // 0.018 s of the start of this Update. The first head that fails ends the pass, even if
        // later entries would qualify.
        if (!(updateTime + m_fSmoothedFrameTime - entry->fNextDueTime >= 0.15f * entry->fPeriod))
            break;
        RunHead(frameStart);
    }

    // Cleared before the removals below, which would otherwise be appended to the vector being
    // walked. Pending entries go back first because UnregisterCallback searches just the queue.
    m_bUpdating = false;
    while (EntryList::Node* const node = m_xPending.GetHead())
        InsertByDueTime(node, m_xPending);

    for (unsigned int id : m_xDeferredRemovals)
        UnregisterCallback(static_cast<int>(id));
    m_xDeferredRemovals.Clear();
}

void Tolva_Scheduler::ResetUpdateStatistics()
{
    // With the count back at 0 the next Update skips the frame measurement, so the zeroed time is
    // not taken for a long frame. Entries keep their own times and costs.
    m_fLastUpdateTime = 0.0f;
    m_fSmoothedFrameTime = 1.0f / 30.0f;
    m_uUpdateCount = 0;
}

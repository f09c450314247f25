/*
 * Collects brains and the messages they produce, so that worker threads only append to a fixed
 * array while the main thread does the sending. A frame runs ThreadedUpdateBrains first, which
 * returns once the batches are done, and then SendQueuedMessages, which copies the queue out,
 * sorts the copy by sender and passes it to the game's hooks. All state is static, and only the
 * two counters touched by QueueMessage are atomic. The brain list and the queue's contents
 * therefore rely on that order of calls, not on a lock.
 */
#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

// Plain pointers that this class never deletes; a brain has to be removed before it is destroyed,
// or the next update would call through a dead pointer.
std::vector<Kovo_Brain*> Kovo_Brain_StorageSystem::s_apxBrains;
Tolva_Task_Array* Kovo_Brain_StorageSystem::s_pxBrainTask = nullptr;
// Handed to the batches through this static, because the task's callback receives only a range and
// a user pointer.
float Kovo_Brain_StorageSystem::s_fTaskTimeStep = 0.0f;

Kovo_Brain_StorageSystem::Kovo_Brain_QueuedMessage Kovo_Brain_StorageSystem::s_axQueue[kuMaxQueuedMessages];
std::atomic<unsigned int> Kovo_Brain_StorageSystem::s_uNumQueued{0u};
// Flushing does not reset this, so the console line for a full queue appears once, for the first
// refusal, until Test_Reset sets it back to zero.
std::atomic<unsigned int> Kovo_Brain_StorageSystem::s_uRefused{0u};

namespace Kovo_Brain_StorageSystem_Local
{
namespace
{
// The flush's copy of the queue (main thread only), so the hooks may queue
// again while the previous round is being sent.
Kovo_Brain_StorageSystem::Kovo_Brain_QueuedMessage s_axFlushRecords[Kovo_Brain_StorageSystem::kuMaxQueuedMessages];
// The flush order (positions in the flush's copy) and the sort's scratch.
uint32_t s_auFlushOrder[Kovo_Brain_StorageSystem::kuMaxQueuedMessages];
uint32_t s_auFlushScratch[Kovo_Brain_StorageSystem::kuMaxQueuedMessages];

// Orders the records' positions by sender guid, each sender's records in
// queue order: a stable radix sort on the guid's bytes, without moving the
// records themselves; a byte every record shares costs one counting pass.
void OrderBySender(Kovo_Brain_StorageSystem::Kovo_Brain_QueuedMessage const* pxRecords, unsigned int uCount)
{
    uint32_t* puOrder = s_auFlushOrder;
    uint32_t* puScratch = s_auFlushScratch;
    // Starts from queue order. Each later pass keeps the order of equal bytes, and this is what
    // leaves one sender's records in sequence.
    for (unsigned int u = 0; u < uCount; ++u)
        puOrder[u] = u;
    for (unsigned int uShift = 0; uShift < 32; uShift += 8)
    {
        unsigned int auStart[256] = {};
        for (unsigned int u = 0; u < uCount; ++u)
            ++auStart[(pxRecords[puOrder[u]].m_uSecondGuid >> uShift) & 0xFFu];
        // All records share this byte, so the pass would change nothing. Reading puOrder[0] needs
        // at least one record, which is why the flush does not call this for an empty round.
        if (auStart[(pxRecords[puOrder[0]].m_uSecondGuid >> uShift) & 0xFFu] == uCount)
            continue;
        unsigned int uSum = 0;
        // Turns counts into start positions: exchange stores the running sum and returns the old
        // count. For guids 5, 3, 5 the counts are one 3 and two 5s, so 3 starts at 0 and 5 at 1,
        // and the scatter below gives the order 1, 0, 2.
        for (unsigned int& ruStart : auStart)
            uSum += std::exchange(ruStart, uSum);
        for (unsigned int u = 0; u < uCount; ++u)
            puScratch[auStart[(pxRecords[puOrder[u]].m_uSecondGuid >> uShift) & 0xFFu]++] = puOrder[u];
        std::swap(puOrder, puScratch);
    }
    // An odd number of passes that were not skipped leaves the result in the scratch array, while
    // the flush reads only s_auFlushOrder.
    if (puOrder != s_auFlushOrder)
        std::copy(puOrder, puOrder + uCount, s_auFlushOrder);
}
} // namespace
} // namespace Kovo_Brain_StorageSystem_Local

bool Kovo_Brain_StorageSystem::QueueMessage(unsigned int uMessageID, unsigned int uFirstGuid, unsigned int uSecondGuid,
                                            unsigned int uThirdWord, bool bFlag, void* pData)
{
    Kovo_Brain_QueuedMessage xRecord;
    xRecord.m_uMessageID = uMessageID;
    xRecord.m_uFirstGuid = uFirstGuid;
    xRecord.m_uSecondGuid = uSecondGuid;
    xRecord.m_uThirdWord = uThirdWord;
    xRecord.m_bFlag = bFlag;
    xRecord.m_pData = pData;
    // The increment alone makes slots unique: of two callers racing for the last place, one gets
    // 1023 and stores, the other gets 1024 and is refused. The count rises before the record is
    // written, so it does not prove that a slot is filled; readers must wait until the queueing
    // threads are done.
    unsigned int const uSlot = s_uNumQueued.fetch_add(1u, std::memory_order_relaxed);
    if (uSlot >= kuMaxQueuedMessages)
    {
        // The count stays past the end until the flush; the record never
        // reaches the queue, so its payload is freed here.
        if (s_uRefused.fetch_add(1u, std::memory_order_relaxed) == 0u)
            Tolva_CommandConsole::Printf("Brain messages: the queue of %u is full; message %u dropped",
                                         kuMaxQueuedMessages, uMessageID);
        if (pData)
            Project_DestroyQueuedMessage(xRecord);
        return false;
    }
    s_axQueue[uSlot] = xRecord;
    return true;
}

unsigned int Kovo_Brain_StorageSystem::TakeRecords(Kovo_Brain_QueuedMessage* pxOut)
{
    // After 1030 attempts the counter says 1030 but only 1024 records exist, hence the clamp.
    unsigned int const uCount = std::min(s_uNumQueued.load(std::memory_order_acquire), kuMaxQueuedMessages);
    // Slots past the count are never read: the next records overwrite them.
    std::copy(s_axQueue, s_axQueue + uCount, pxOut);
    // Reset only after the copy, so that a hook which queues during the flush starts again at slot
    // 0 without overwriting a record still to be taken.
    s_uNumQueued.store(0u, std::memory_order_release);
    return uCount;
}

void Kovo_Brain_StorageSystem::SendQueuedMessages()
{
    using Kovo_Brain_StorageSystem_Local::s_axFlushRecords;
    // The count is read again for each round, so the loop ends early once the hooks have queued
    // nothing new. Sorting is per round: a message queued by a hook goes out after the whole
    // current round, whatever its sender.
    for (unsigned int uRound = 0; uRound < kuMaxFlushRounds && s_uNumQueued.load(std::memory_order_acquire) != 0u;
         ++uRound)
    {
        using Kovo_Brain_StorageSystem_Local::s_auFlushOrder;
        unsigned int const uCount = TakeRecords(s_axFlushRecords);
        if (uCount)
            Kovo_Brain_StorageSystem_Local::OrderBySender(s_axFlushRecords, uCount);
        for (unsigned int u = 0; u < uCount; ++u)
        {
            Kovo_Brain_QueuedMessage& rxRecord = s_axFlushRecords[s_auFlushOrder[u]];
            if (Project_SendQueuedMessage(rxRecord))
                ++s_uSent;
            else
                Project_DestroyQueuedMessage(rxRecord);
            // The payload now belongs to a hook, so the copy must not keep its pointer.
            rxRecord = Kovo_Brain_QueuedMessage();
        }
    }
}

void Kovo_Brain_StorageSystem::DiscardQueuedMessages()
{
    using Kovo_Brain_StorageSystem_Local::s_axFlushRecords;
    // Takes the queue once, without rounds; a record queued by the destroy hook itself would stay
    // for a later call.
    unsigned int const uCount = TakeRecords(s_axFlushRecords);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Project_DestroyQueuedMessage(s_axFlushRecords[u]);
        s_axFlushRecords[u] = Kovo_Brain_QueuedMessage();
    }
}

unsigned int Kovo_Brain_StorageSystem::GetNumQueuedMessages()
{
    return std::min(s_uNumQueued.load(std::memory_order_acquire), kuMaxQueuedMessages);
}

void Kovo_Brain_StorageSystem::Initialise()
{
    // A second call keeps the existing task. If the allocation fails the pointer stays null, and
    // ThreadedUpdateBrains then does the work on the calling thread.
    if (!s_pxBrainTask)
        s_pxBrainTask = new (std::nothrow) Tolva_Task_Array(0, 0, kuBrainsPerBatch, &UpdateBatch, nullptr);
}

void Kovo_Brain_StorageSystem::Shutdown()
{
    DiscardQueuedMessages();
    delete s_pxBrainTask;
    s_pxBrainTask = nullptr;
}

bool Kovo_Brain_StorageSystem::AddBrain(Kovo_Brain* pxBrain)
{
    // A brain listed twice would be updated twice per frame, possibly by two batches at the same
    // time.
    if (!pxBrain || std::find(s_apxBrains.begin(), s_apxBrains.end(), pxBrain) != s_apxBrains.end())
        return false;
    s_apxBrains.push_back(pxBrain);
    return true;
}

void Kovo_Brain_StorageSystem::RemoveBrain(Kovo_Brain* pxBrain)
{
    // Kept in joining order: the threaded update's batches must not depend on
    // which brain left.
    auto const xIt = std::find(s_apxBrains.begin(), s_apxBrains.end(), pxBrain);
    if (xIt != s_apxBrains.end())
        s_apxBrains.erase(xIt);
}

void Kovo_Brain_StorageSystem::UpdateBatch(unsigned int uStart, unsigned int uCount, unsigned int, void*)
{
    // Covers indices uStart to uStart + uCount - 1, so 32 and 8 mean brains 32 to 39. The list is
    // read without a lock and must not change while batches run.
    for (unsigned int u = uStart; u < uStart + uCount; ++u)
        s_apxBrains[u]->ThreadedUpdate(s_fTaskTimeStep);
}

void Kovo_Brain_StorageSystem::ThreadedUpdateBrains(float fTimeStep)
{
    unsigned int const uTotal = static_cast<unsigned int>(s_apxBrains.size());
    if (uTotal == 0)
        return;
    s_fTaskTimeStep = fTimeStep;
    // Every brain finishes its preparation on the calling thread before any ThreadedUpdate starts.
    // Inactive brains go through both calls too; they are just not counted.
    for (Kovo_Brain* pxBrain : s_apxBrains)
    {
        s_uBrainsTicked += pxBrain->IsActive() ? 1u : 0u;
        pxBrain->BeforeThreadedUpdate();
    }
    if (!s_pxBrainTask)
    {
        UpdateBatch(0, uTotal, uTotal, nullptr);
        return;
    }
    // Set on each update, since brains may have joined or left since the last one.
    s_pxBrainTask->SetTotal(uTotal);
    Tolva_Task_System::SubmitTask(s_pxBrainTask);
    // Returning earlier would let the caller change the brain list or flush the queue while
    // batches still use them.
    s_pxBrainTask->YieldUntilTaskFinished(true);
}

void Kovo_Brain_StorageSystem::Test_Reset()
{
    // Goes through the destroy hook so that payloads are released; the brains are only forgotten,
    // and the task stays for the next update.
    DiscardQueuedMessages();
    s_uRefused.store(0u, std::memory_order_relaxed);
    s_uBrainsTicked = 0;
    s_uSent = 0;
    s_apxBrains.clear();
}

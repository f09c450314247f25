#pragma once
// Kovo_Brain_StorageSystem: the brains' shared storage: every initialised
// brain, in the order it joined, and their threaded update (one worker task
// that updates ranges of brains while the main thread waits) and the
// brains' shared message queue. Brains, and the
// code they call from worker threads, never send engine messages themselves:
// they append a record here, and the main thread hands every record, in queue
// order, to the game's send hook once the brains' threaded step is over
// (frame step SendQueuedMessages). A record the send hook refuses goes to the
// game's destroy hook, which frees its payload.
//
//   Kovo_Brain_StorageSystem::QueueMessage(0x8036u, uObserver, uObserver, 0u, false, pPayload);
//
// The queue is a fixed array: a slot is taken by one atomic increment of the
// count, so any number of threads may queue at once without a lock. A record
// that finds the queue full is refused at once and its payload goes straight
// to the destroy hook (it is never sent, and never leaks when the game knows
// the identifier).
//
// Threads: QueueMessage from any thread, and brains' ThreadedUpdate on the
// worker task; everything else on the main thread,
// never while another thread is queueing (the flush runs after the threaded
// brain step has been waited for).
#include <atomic>
#include <vector>

class Kovo_Brain;
class Tolva_Task_Array;

class Kovo_Brain_StorageSystem
{
public:
    static constexpr unsigned int kuMaxQueuedMessages = 1024;
    // Records queued by the send hook itself during a flush are sent in a
    // further round of the same flush; after this many rounds the rest waits
    // for the next frame, so a hook that always queues again cannot hold the
    // main thread for ever.
    static constexpr unsigned int kuMaxFlushRounds = 4;

    // One queued message. The record owns its payload until a hook takes it.
    struct Kovo_Brain_QueuedMessage
    {
        unsigned int m_uMessageID = 0;
        unsigned int m_uFirstGuid = 0;  // becomes the message's receiver guid word
        unsigned int m_uSecondGuid = 0; // becomes the message's sender guid word
        unsigned int m_uThirdWord = 0;
        bool m_bFlag = false;
        void* m_pData = nullptr;
    };

    // Appends one record; false when the queue is full (the payload has then
    // been handed to the destroy hook).
    static bool QueueMessage(unsigned int uMessageID, unsigned int uFirstGuid, unsigned int uSecondGuid,
                             unsigned int uThirdWord, bool bFlag, void* pData);

    // Frame step: every record to the send hook, the refused ones to the
    // destroy hook; the queue is empty afterwards unless the hooks kept
    // queueing for more than kuMaxFlushRounds rounds. Records are sent
    // grouped by their second guid word (the sender), each sender's records
    // in the order it queued them: brains queue from several workers at once,
    // and the slot order between two workers is scheduling luck that must not
    // reach the world.
    static void SendQueuedMessages();
    // Drops every record through the destroy hook only (shut-down, reset).
    static void DiscardQueuedMessages();

    static unsigned int GetNumQueuedMessages();
    // A queued record, in queue order (null past the count); main thread,
    // while nothing queues.
    static Kovo_Brain_QueuedMessage const* PeekQueuedMessage(unsigned int uIndex)
    {
        return uIndex < GetNumQueuedMessages() ? &s_axQueue[uIndex] : nullptr;
    }
    // Records refused because the queue was full, since the last reset.
    static unsigned int GetNumRefusedMessages() { return s_uRefused.load(std::memory_order_relaxed); }
    // Records the game's send hook took, over the run (main thread).
    static unsigned int GetNumSentMessages() { return s_uSent; }

    // Brains join when they initialise and leave when they shut down.
    static bool AddBrain(Kovo_Brain* pxBrain);
    static void RemoveBrain(Kovo_Brain* pxBrain);
    static unsigned int GetNumBrains() { return static_cast<unsigned int>(s_apxBrains.size()); }
    static Kovo_Brain* GetBrain(unsigned int uIndex) { return uIndex < s_apxBrains.size() ? s_apxBrains[uIndex] : nullptr; }
    // Every brain's ThreadedUpdate on the worker pool (batches of
    // kuBrainsPerBatch), waited for before it returns.
    static constexpr unsigned int kuBrainsPerBatch = 16;
    static void ThreadedUpdateBrains(float fTimeStep);
    // Threaded updates run for active brains since the last reset (the
    // world report's brains ticked), counted on the main thread.
    static unsigned int GetNumBrainsTicked() { return s_uBrainsTicked; }

    static void Initialise();
    static void Shutdown();
    static void Test_Reset();

    // The game's hooks. Send: true when the record was sent (its payload is
    // then consumed or freed). Destroy: true when the payload was freed.
    static bool Project_SendQueuedMessage(Kovo_Brain_QueuedMessage& rxMessage);
    static bool Project_DestroyQueuedMessage(Kovo_Brain_QueuedMessage& rxMessage);

private:
    // Moves the queued records out (the queue is empty afterwards); their count.
    static unsigned int TakeRecords(Kovo_Brain_QueuedMessage* pxOut);

    static void UpdateBatch(unsigned int uStart, unsigned int uCount, unsigned int uTotal, void* pUser);

    static std::vector<Kovo_Brain*> s_apxBrains;
    static Tolva_Task_Array* s_pxBrainTask;
    static float s_fTaskTimeStep;
    static Kovo_Brain_QueuedMessage s_axQueue[kuMaxQueuedMessages];
    // Slots handed out; runs past the end while a full queue refuses records.
    static std::atomic<unsigned int> s_uNumQueued;
    static inline unsigned int s_uBrainsTicked = 0;
    static std::atomic<unsigned int> s_uRefused;
    static inline unsigned int s_uSent = 0;
};

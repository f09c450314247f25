#pragma once
// Tolva_Entity_PeriodicClientUpdateList: the server entities whose client
// halves are refreshed now and then rather than every frame. Entries sit in
// 32 buckets (guid & 31); a sweep visits the buckets in order, a budget of
// entries per call, so that one sweep is spread over about a tenth of a
// second of frames and completed on the network's send frame:
//
//   xList.DoSomeClientUpdates();   // ordinary frames: the next slice
//   xList.FinishClientUpdates();   // send frame: the rest, then a new sweep
//
// Each entry has a mode:
//   0 always      updated at every visit (once per sweep);
//   1 count-down  updated at each of the next `value` visits; at 0 the entry
//                 is removed (local play) or becomes timed 100 to 5000 ms
//                 later (external network);
//   2 timed       updated when the millisecond clock reaches `value`, which
//                 then moves on by 5000 ms.
// Visited entities get their update message created on the main thread and
// filled on the worker pool (Tolva_Entity_PeriodicClientUpdate_MultiThreadSystem);
// the messages are sent once every fill is done, in the visiting order.
//
// Threads: the list on the main thread only. The fill step runs on the
// worker pool and on the main thread, which fills slices as it waits in
// DoClientUpdates.

#include <cstdint>

class Tolva_Entity_Server;
class Tolva_Task_Array;

// One entry: the entity, its mode and the mode's value (visits left, or a
// due time in milliseconds).
class Tolva_Entity_PeriodicClientUpdateList_Node
{
public:
    unsigned int GetGuid() const;
    Tolva_Entity_Server* GetEntity() const { return m_pxEntity; }
    uint32_t GetValue() const { return m_uValue; }
    uint32_t GetMode() const { return m_uMode; }
    Tolva_Entity_PeriodicClientUpdateList_Node* GetNext() const { return m_pxNext; }

private:
    friend class Tolva_Entity_PeriodicClientUpdateList;
    Tolva_Entity_Server* m_pxEntity = nullptr;
    uint32_t m_uValue = 0;
    uint32_t m_uMode = 0;
    Tolva_Entity_PeriodicClientUpdateList_Node* m_pxNext = nullptr;
};

class Tolva_Entity_PeriodicClientUpdateList
{
public:
    typedef Tolva_Entity_PeriodicClientUpdateList_Node Node;

    static constexpr uint32_t kuNumBuckets = 32;
    static constexpr uint32_t kuModeAlways = 0;
    static constexpr uint32_t kuModeCountDown = 1;
    static constexpr uint32_t kuModeTimed = 2;
    // Count-down visits after a request: five with an external network (so
    // a lost datagram is made good), one locally.
    static constexpr uint32_t kuNetworkCountDown = 5;
    static constexpr uint32_t kuTimedIntervalMs = 5000;

    Tolva_Entity_PeriodicClientUpdateList();
    ~Tolva_Entity_PeriodicClientUpdateList();
    Tolva_Entity_PeriodicClientUpdateList(Tolva_Entity_PeriodicClientUpdateList const&) = delete;
    Tolva_Entity_PeriodicClientUpdateList& operator=(Tolva_Entity_PeriodicClientUpdateList const&) = delete;

    // Frees every entry; all buckets empty, all counters 0.
    void Reset();

    // A new always-update entry at the front of the entity's bucket (no
    // duplicate check).
    void AddToList(Tolva_Entity_Server* pxEntity);
    // The entity's entry, made when missing: always-update, or count-down.
    Node* SetAlwaysUpdate(Tolva_Entity_Server* pxEntity, bool bAlways);
    // Asks for an update: an always-update entry is left as it is; any
    // other entry (or a new one) counts down again.
    Node* UpdateNeeded(Tolva_Entity_Server* pxEntity);
    // False when the entity has no entry. Removing the entry the sweep would
    // resume at makes the sweep resume at its successor.
    bool RemoveFromList(Tolva_Entity_Server const* pxEntity);

    Tolva_Entity_Server* FindEntity(unsigned int uGuid, bool bSkipDestroyed) const;
    Node* FindEntry(unsigned int uGuid) const;
    // The entry's mode, or -1 without one.
    int GetUpdateMode(unsigned int uGuid) const;

    // Budget = entries / (frame rate × 0.1), truncated: a whole sweep takes
    // about a tenth of a second of frames. A frame rate below 10 (or none
    // yet) gives the whole list, a sweep per call.
    void CalculateNumUpdatesPerFrame();
    // Ordinary frame: the next slice of the sweep (the budget is worked out
    // when it is 0).
    void DoSomeClientUpdates();
    // Send frame: the rest of the sweep; the next call starts a new one.
    void FinishClientUpdates();
    // A saved game's entities, made anew, take up the saved sweep: it
    // starts again and passes, unvisited, the uSlices slices the saved one
    // had visited since its last send frame.
    void TakeUpSweepAfter(uint32_t uSlices);
    // Visits up to the budget's entries and sends the updates of those due.
    void DoClientUpdates();

    uint32_t GetCurrentBucket() const { return m_uCurrentBucket; }
    Node const* GetResumeEntry() const { return m_pxResumeEntry; }
    uint32_t GetNumUpdatesPerFrame() const { return m_uNumUpdatesPerFrame; }
    uint32_t GetNumEntries() const { return m_uNumEntries; }
    Node const* GetFirstEntry(uint32_t uBucket) const { return uBucket < kuNumBuckets ? m_apxBuckets[uBucket] : nullptr; }

private:
    Node* AddEntry(Tolva_Entity_Server* pxEntity, uint32_t uMode, uint32_t uValue);
    // Collects the entity for an update when its entry says so; may delete
    // the entry (a finished local count-down).
    void VisitEntry(Node* pxEntry, uint32_t uNow);
    static uint32_t CountDownVisits();

    Node* m_apxBuckets[kuNumBuckets] = {};
    uint32_t m_uCurrentBucket = 0;
    Node* m_pxResumeEntry = nullptr;
    uint32_t m_uNumUpdatesPerFrame = 0;
    uint32_t m_uNumEntries = 0;
};

// The fill step of the periodic updates: the entities collected by one call,
// their messages created on the main thread, filled, then sent by the main
// thread in the collected order. Fewer than 512 entities are filled on the
// main thread alone (a fill takes well under a microsecond: a call's slice
// of a few hundred costs less there than waking the workers and waiting for
// their last slice); more are filled in slices of 16 on the worker pool and
// on the main thread as it waits.
//
// Threads: everything but DoTask on the main thread; DoTask on the workers
// and on the main thread.
class Tolva_Entity_PeriodicClientUpdate_MultiThreadSystem
{
public:
    static constexpr uint32_t kuGrowBy = 512;
    static constexpr uint32_t kuEntitiesPerSlice = 16;
    static constexpr uint32_t kuEntitiesFilledHere = 512;

    static void Initialise();
    static void Shutdown();
    // Forgets the collected entities.
    static void Reset() { s_uNumEntities = 0; }
    static void AddToList(Tolva_Entity_Server* pxEntity);
    // Drops the entity (the last one takes its place), so that a pending
    // update never reaches a deleted entity.
    static void RemoveFromList(Tolva_Entity_Server* pxEntity);
    // 512 more places, keeping the collected entities.
    static bool Grow();
    static void DoCreateMessages();
    static void DoThreadedUpdate();
    static void WaitForThreadedUpdatesAndSendMsgs();
    static void DoTask(unsigned uStart, unsigned uCount, unsigned uTotal, void* pUser);

    static uint32_t GetNumEntities() { return s_uNumEntities; }
    static uint32_t GetCurrentSize() { return s_uCurrentSize; }
    static Tolva_Entity_Server* GetEntity(uint32_t uIndex) { return uIndex < s_uNumEntities ? s_pxEntityPointers[uIndex] : nullptr; }

private:
    static Tolva_Entity_Server** s_pxEntityPointers;
    static uint32_t s_uNumEntities;
    static uint32_t s_uCurrentSize;
    static Tolva_Task_Array* s_pxTask;
};

// Texture streaming: the records, their priorities, the per-frame choice of
// what to load and what to evict, and the loading thread.
#include "Tolva/Independent/Rendering/Tolva_Texture_Streaming_System.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Decals/Tolva_DeferredDecals_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"
#include "Tolva/Independent/Core/Threads/Tolva_Mutex.h"
#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"
#include "Tolva/Independent/Core/Threads/Tolva_Semaphore.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/DLC/Tolva_DLC_System.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_Environment_Renderer.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"

// ---------------------------------------------------------------------------
// Records

Tolva_Streaming_Texture& Tolva_Streaming_Texture::operator=(Tolva_Streaming_Texture const& rx)
{
    // The atomic members rule out a compiler-made assignment, so each member is copied by hand; a
    // member added to the record must be added here too. The copy as a whole is not atomic: no
    // other thread may change either record meanwhile.
    m_uNameHash = rx.m_uNameHash;
    m_uSecondWord = rx.m_uSecondWord;
    m_uFileIndex = rx.m_uFileIndex;
    m_uOffset = rx.m_uOffset;
    m_uSize = rx.m_uSize;
    m_uFlags = rx.m_uFlags;
    m_uExtraWord = rx.m_uExtraWord;
    m_uCompressed = rx.m_uCompressed;
    m_iTextureIndex = rx.m_iTextureIndex;
    m_uDeviceSize = rx.m_uDeviceSize;
    m_bDeviceSizeKnown = rx.m_bDeviceSizeKnown;
    m_uState.store(rx.m_uState.load(std::memory_order_relaxed), std::memory_order_relaxed);
    m_iReserved = rx.m_iReserved;
    m_bUnloadForced = rx.m_bUnloadForced;
    m_uPriorityAndStamp.store(rx.m_uPriorityAndStamp.load(std::memory_order_relaxed), std::memory_order_relaxed);
    return *this;
}

// Stamp and priority share one 64-bit word (stamp in the upper half), so both change in a single
// exchange. Within a stamp the highest priority wins; a word with another stamp is replaced
// whatever it holds. With stamp 7 and priority 500, a word of (7, 300) or (6, 9000) becomes (7,
// 500), while (7, 800) stays.
void Tolva_Streaming_Texture::RaisePriority(uint32_t uPriority, uint32_t uStamp)
{
    uint64_t const uMine = (uint64_t(uStamp) << 32) | uPriority;
    uint64_t uSeen = m_uPriorityAndStamp.load(std::memory_order_relaxed);
    while (true)
    {
        if (uint32_t(uSeen >> 32) == uStamp && uint32_t(uSeen) >= uPriority)
            return;
        // A failed exchange puts the present word into uSeen, so the test above is made again
        // against what another thread just wrote.
        if (m_uPriorityAndStamp.compare_exchange_weak(uSeen, uMine, std::memory_order_relaxed))
            return;
    }
}

// A priority given under another stamp reads as 0. Moving the stamp on therefore voids every old
// priority without a pass over the records.
uint32_t Tolva_Streaming_Texture::GetPriority(uint32_t uStamp) const
{
    uint64_t const uWord = m_uPriorityAndStamp.load(std::memory_order_relaxed);
    return uint32_t(uWord >> 32) == uStamp ? uint32_t(uWord) : 0;
}

namespace Tolva_Texture_Streaming_System_Local
{
namespace
{
using System = Tolva_Texture_Streaming_System;
using Record = Tolva_Streaming_Texture;
constexpr uint32_t kuMax = System::kuMaxStreamingTextures;

// A record's number is its place here, and records are not moved while they are counted, so the
// conversion table can hold plain numbers. Those numbers must fit its int16_t entries.
Record g_axStreamingTextures[kuMax];
// Appended by the archive loader's thread, read by the frame: the record is
// filled before the count lets anyone see it.
std::atomic<uint32_t> g_uNumberOfStreamingTextures{0};
// Texture index -> record number; -1: not streamed.
std::atomic<int16_t> g_asTextureIndexToStreamingConversion[Tolva_Texture_Management::kuMaxTextures];

// At this many loaded textures the update swaps instead of adding; above it, it evicts even when
// nothing else is wanted.
uint32_t g_uMaxNumberOfLoadedTextures = 1024;
// Half the edge of a box around each camera, not a sphere: 10 gives a cube 20 wide.
float g_fObjectIncludeCameraRadius = 10.0f;
// Beyond this distance (scaled in GetBasePriorityFromCameraOffset) the base priority is 0. Atomic,
// as workers read it while SetLoadingDistance may write it.
std::atomic<float> g_fLoadingDistance{30.0f};

// Results of the last scan (written by whoever holds the loading token).
uint32_t g_uNumberOfLoadedTextures = 0;
// Counts records with a priority in the scanned stamp, in whatever state; the next one counts just
// those of them that are not loaded.
uint32_t g_uNumberOfStreamingTexturesAssignedPriority = 0;
uint32_t g_uNumberOfUsedTexturesToStream = 0;
int64_t g_iTextureMemoryUsedInBytes = 0;
float g_fMemoryUsedRatio = 0.0f;
// The largest value stands for "no loaded record to compare with": no priority is greater, so it
// cannot start a swap.
uint32_t g_uLowestLoadedPriority = 0xFFFFFFFFu;
uint32_t g_uHighestUnloadedPriority = 0;
uint32_t g_uNumberRescued = 0;

// Statistics.
std::atomic<double> g_fTotalCompressedSpeedSeconds{0.0};
std::atomic<uint32_t> g_uTotalCompressedLoads{0};
double g_fTotalStreamingLoadTimeSeconds = 0.0;
std::atomic<uint32_t> g_uTotalStreamingLoads{0};
float g_fLastLoadedTextureTime = 0.0f;
double g_fTexturesPerSecondNumerator = 0.0;
double g_fTexturesPerSecondDenominator = 0.0;

// Set by the first MultithreadedUpdate that finds a record; from then on AddStreamingTexture
// refuses new ones until Reset, Shutdown or Test_Reset clears it.
std::atomic<bool> g_bHasStartedStreaming{false};
std::atomic<uint32_t> g_uRecordToLoad{System::kuNoRecord};
// Means that requested loads may be carried out, not that a thread exists: it is also true when
// Initialise starts no thread and the steps are run by hand.
std::atomic<bool> g_bThreadActive{false};
// Tests drive the loading thread's steps themselves.
bool g_bStartThread = true;
// True only when a thread was really created. StopThread waits for the termination signal on this
// condition; without a thread that wait would not end.
bool g_bThreadRunning = false;
// Held through a whole load and while a device size is worked out, so the loading thread,
// LoadHighestPriorityTexture and ForceTextureLoad cannot load at the same time.
Tolva_Mutex g_xLoadingMutex;
// The stamp that new priorities are given under. MultithreadedUpdate scans with the old value and
// then moves it to its frame.
std::atomic<uint32_t> g_uCurrentFrameStamp{0};
// The engine frame the update task works for (read by Update on the main
// thread, where the frame clock lives).
uint32_t g_uTaskFrame = 0;

// Signalled by MultithreadedUpdate when g_uRecordToLoad holds a request, and by StopThread to wake
// the thread so that it can end.
Tolva_Semaphore* g_pxLoadRequired = nullptr;
Tolva_Semaphore* g_pxThreadTerminated = nullptr;
// The loading token. MultithreadedUpdate takes it without waiting; it comes back from the loading
// thread once a load is over, or from GiveTokenBack when no load was asked for.
Tolva_Semaphore* g_pxThreadReady = nullptr;
Tolva_Task_Function* g_pxUpdateTask = nullptr;
Tolva_Task_Function* g_pxLateUpdateTask = nullptr;
Tolva_Platform_Thread g_xThread;

// The camera the object priorities of this thread are worked out for (null:
// the current camera). Set per camera by SetTexturePrioritiesForObjects, so
// that a worker never moves the engine's current camera under the frame.
thread_local Tolva_CameraData const* g_pxPriorityCamera = nullptr;

Tolva_CameraData const& PriorityCamera()
{
    return g_pxPriorityCamera ? *g_pxPriorityCamera : Tolva_Camera::GetCurrentCamera();
}

// The instances' priorities (their templates' materials, looked up by hash)
// with the material table held still.
void SetInstancePriorities()
{
    Tolva_ReaderGate::ReadScope const xMaterials(Tolva_MaterialResponse_System::GetTableGate(), false);
    Tolva_Instance_System::SetTexturePriorities();
}

// Material hashes one skin gives its priority to at most.
constexpr uint32_t kuMaxSkinMaterials = 1024;
// Skin flag bit 0: the skin's textures take part in streaming.
constexpr unsigned int kuSkinStreamsTextures = 1u;

// The acquire pairs with the release store made after a record is filled: who sees the count n
// also sees records 0 to n - 1 complete.
uint32_t NumberOfRecords()
{
    return g_uNumberOfStreamingTextures.load(std::memory_order_acquire);
}

// The record of a texture index, or null.
Record* RecordOfIndex(int32_t iTextureIndex)
{
    if (iTextureIndex < 0 || uint32_t(iTextureIndex) >= Tolva_Texture_Management::kuMaxTextures)
        return nullptr;
    // The table may still name a record after the count went back to 0 (Reset lowers the count
    // before it clears the table), so the number is checked against the count as well.
    int const iRecord = g_asTextureIndexToStreamingConversion[iTextureIndex].load(std::memory_order_relaxed);
    return iRecord >= 0 && uint32_t(iRecord) < NumberOfRecords() ? &g_axStreamingTextures[iRecord] : nullptr;
}

void ClearConversion()
{
    for (std::atomic<int16_t>& rs : g_asTextureIndexToStreamingConversion)
        rs.store(-1, std::memory_order_relaxed);
}

void BuildConversion()
{
    // Only writes entries and clears none. Records whose texture has no index yet are passed over,
    // and of two records with the same index the later one wins.
    uint32_t const uCount = NumberOfRecords();
    for (uint32_t u = 0; u < uCount; ++u)
    {
        int32_t const iIndex = g_axStreamingTextures[u].m_iTextureIndex;
        if (iIndex >= 0 && uint32_t(iIndex) < Tolva_Texture_Management::kuMaxTextures)
            g_asTextureIndexToStreamingConversion[iIndex].store(int16_t(u), std::memory_order_relaxed);
    }
}

void SetState(Record& rxRecord, uint32_t uState)
{
    // The release store pairs with the acquire loads in ScanRecords and GetTextureStatus. It comes
    // before TexturesChanged, so a reader prompted by that call finds the new state.
    rxRecord.m_uState.store(uState, std::memory_order_release);
    Tolva_RUVO::TexturesChanged();
}

bool IsLoadedOrUnloading(uint32_t uState)
{
    // A range test that relies on the order of the state values: the unloading states must stay
    // between these two, and no other state may be placed among them. A record that is unloading
    // still has its texture.
    return uState >= Record::STATE_LOADED && uState <= Record::STATE_UNLOADING_FIRST;
}

// Drops the record's texture now (or, bDeferred, once the frames that may
// still use it are done); the record is unloaded.
void Unload(Record& rxRecord, bool bDeferred)
{
    // A record whose name never matched a texture index has nothing resident to drop; its state is
    // still set back.
    if (rxRecord.m_iTextureIndex >= 0)
        System::Platform_UnloadTexture(uint32_t(rxRecord.m_iTextureIndex), bDeferred);
    SetState(rxRecord, Record::STATE_NOT_LOADED);
}

// The renderer's largest free block of streaming memory; a value with the
// top bit set counts as negative (not known).
int64_t g_iLargestFreeBlockForTest = System::kiRendererFreeBlock;

int64_t LargestFreeBlock()
{
    if (g_iLargestFreeBlockForTest != System::kiRendererFreeBlock)
        return g_iLargestFreeBlockForTest;
    // The cast makes the top bit a sign: 0xFFFFFFFF becomes -1 and stays -1 when widened to 64
    // bits.
    return int64_t(int32_t(System::Platform_GetLargestFreeBlock()));
}

// Free bytes for streaming: the largest free block, or when that is not
// known the budget left (negative once over it), or no limit without one.
// Signed, so that being over the budget never reads as a huge amount free.
int64_t FreeMemory(int64_t iUsed)
{
    // A known free block, 0 included, decides by itself; the budget counts only when the block is
    // not known.
    int64_t const iFree = LargestFreeBlock();
    if (iFree >= 0)
        return iFree;
    uint64_t const uBudget = System::GetMaximumTextureMemoryAllowable();
    // With a budget of 512 MiB and 600 MiB used the answer is -88 MiB, which makes
    // MultithreadedUpdate evict. Without a budget it is 4294967295, however much is used.
    return uBudget ? int64_t(uBudget) - iUsed : int64_t(0xFFFFFFFFu);
}

double BudgetForRatio()
{
    uint64_t const uBudget = System::GetMaximumTextureMemoryAllowable();
    // Without a budget 2^32 bytes stand in, so the ratio never divides by zero: 1 GiB used then
    // reads as 0.25.
    return uBudget ? double(uBudget) : 4294967296.0;
}

// Makes sure the record's size on the device is known (the loading mutex
// held) and answers it, the data size when the device size is 0.
uint32_t EnsureDeviceSize(Record& rxRecord)
{
    // Worked out once per record. The size counts as known even when it came out as 0, so it is
    // not tried again and the estimate stays at the data size.
    if (!rxRecord.m_bDeviceSizeKnown)
    {
        uint32_t uSize = 0;
        System::Platform_CalculateTextureSizeOnDevice(rxRecord, uSize);
        rxRecord.m_uDeviceSize = uSize;
        rxRecord.m_bDeviceSizeKnown = true;
    }
    return rxRecord.GetSizeEstimate();
}

// Loads the record now (the loading mutex held): loaded or failed; a file
// that could not be opened counts as failed.
void LoadNow(Record& rxRecord)
{
    // Loading is also the marker for the test below: Platform_StreamTexture is expected to replace
    // it with the outcome.
    SetState(rxRecord, Record::STATE_LOADING);
    System::Platform_StreamTexture(rxRecord);
    // Still loading means that no outcome was written. The record becomes failed, a state the scan
    // does not choose from, so the same file is not tried again each frame. Otherwise the state
    // was written without SetState and the change is announced here.
    if (rxRecord.m_uState.load(std::memory_order_relaxed) == Record::STATE_LOADING)
        SetState(rxRecord, Record::STATE_FAILED);
    else
        Tolva_RUVO::TexturesChanged();
}

// What one pass found. H, L and S are record numbers, which MultithreadedUpdate weighs against
// each other and against the free memory.
struct Scan
{
    uint32_t uHighest = 0;  // H's priority
    uint32_t uLowest = 0xFFFFFFFFu;  // L's priority
    // Means something only when uHighest is not 0; until then it is plain 0, not kuNoRecord.
    uint32_t uH = 0;
    uint32_t uL = System::kuNoRecord;
    uint32_t uS = System::kuNoRecord;
    uint32_t uLoaded = 0;
    int64_t iUsed = 0;
};

// One pass over the records: the most wanted unloaded record (H), the least
// wanted loaded one (L) and, with bStale, the loaded one without a priority
// for the longest time beyond kuStaleFrames (S). Publishes the counts.
Scan ScanRecords(uint32_t uStamp, uint32_t uFrame, bool bStale)
{
    Scan x;
    uint32_t uAssigned = 0, uUsed = 0;
    // Starting at the current frame, the strict comparison below finds the oldest stamp; of
    // equally old records the one with the lowest number is kept.
    uint32_t uOldestStamp = uFrame;
    uint32_t const uCount = NumberOfRecords();
    for (uint32_t u = 0; u < uCount; ++u)
    {
        Record const& rxRecord = g_axStreamingTextures[u];
        uint32_t const uPriority = rxRecord.GetPriority(uStamp);
        if (uPriority)
            ++uAssigned;
        switch (rxRecord.m_uState.load(std::memory_order_acquire))
        {
        case Record::STATE_NOT_LOADED:
            if (uPriority)
                ++uUsed;
            // Being strict, this leaves out records without a priority, and equal priorities go to
            // the lower record number.
            if (uPriority > x.uHighest)
            {
                x.uHighest = uPriority;
                x.uH = u;
            }
            break;
        case Record::STATE_LOADED:
        {
            ++x.uLoaded;
            x.iUsed += rxRecord.GetSizeEstimate();
            uint32_t const uRecordStamp = rxRecord.GetPriorityStamp();
            // The sum is made in 64 bits so that a large stamp cannot wrap round and look old. A
            // stale record is kept out of the choice of L, so S and L are never the same record.
            // One without a priority that is not stale yet competes for L with priority 0.
            if (bStale && !uPriority && uint64_t(uRecordStamp) + System::kuStaleFrames < uFrame)
            {
                if (uRecordStamp < uOldestStamp)
                {
                    uOldestStamp = uRecordStamp;
                    x.uS = u;
                }
            }
            else if (uPriority < x.uLowest)
            {
                x.uLowest = uPriority;
                x.uL = u;
            }
            break;
        }
        // Records that are loading, failed or unloading count for nothing. One marked for
        // unloading leaves the loaded count and the used bytes at the next scan, although its
        // texture is dropped by the third Update after the marking.
        default:
            break;
        }
    }
    g_uNumberOfLoadedTextures = x.uLoaded;
    g_uNumberOfStreamingTexturesAssignedPriority = uAssigned;
    g_uNumberOfUsedTexturesToStream = uUsed;
    g_iTextureMemoryUsedInBytes = x.iUsed;
    g_uHighestUnloadedPriority = x.uHighest;
    g_uLowestLoadedPriority = x.uLowest;
    return x;
}

void GiveTokenBack()
{
    // The request is cleared before the token is released, so a later wake-up finds no record to
    // load.
    g_uRecordToLoad.store(System::kuNoRecord, std::memory_order_relaxed);
    if (g_pxThreadReady)
        g_pxThreadReady->Platform_Signal();
}

// One load of the loading thread, once it holds a load request.
void PerformRequestedLoad()
{
    // Kept until the load is over; Reset takes the same mutex to wait for it.
    Tolva_ScopedMutex xLock(g_xLoadingMutex);
    uint32_t const uRecord = g_uRecordToLoad.load(std::memory_order_relaxed);
    // The thread is also woken to stop, and Reset may have cleared the request or the records
    // since it was made; both end here without a load.
    if (!g_bThreadActive.load(std::memory_order_acquire) || uRecord >= NumberOfRecords())
        return;
    Record& rxRecord = g_axStreamingTextures[uRecord];
    // ForceTextureLoad or LoadHighestPriorityTexture may have dealt with the record between the
    // request and this lock.
    if (rxRecord.m_uState.load(std::memory_order_relaxed) != Record::STATE_NOT_LOADED)
        return;
    SetState(rxRecord, Record::STATE_LOADING);
    int64_t const iFree = LargestFreeBlock();
    if (iFree < int64_t(EnsureDeviceSize(rxRecord)))
    {
        // Back to not loaded rather than failed, so a later scan can choose the record again.
        SetState(rxRecord, Record::STATE_NOT_LOADED);
        return;
    }
    auto const xStart = std::chrono::steady_clock::now();
    LoadNow(rxRecord);
    float const fSeconds = std::chrono::duration<float>(std::chrono::steady_clock::now() - xStart).count();
    System::AddStreamingLoadingTime(fSeconds);
    g_fLastLoadedTextureTime = fSeconds;
    // Loads and seconds are summed apart, so their quotient weighs each load by its time: three
    // loads of 0.02 s give 3 / 0.06 = 50 textures per second.
    g_fTexturesPerSecondNumerator += 1.0;
    g_fTexturesPerSecondDenominator += fSeconds;
}

void TextureStreamingThread(void const*)
{
    while (g_bThreadActive.load(std::memory_order_acquire))
    {
        // Signalled before each wait: the first pass offers the token after the start, and later
        // passes return it after the load, also when PerformRequestedLoad did nothing.
        g_pxThreadReady->Platform_Signal();
        g_pxLoadRequired->Platform_Wait();
        PerformRequestedLoad();
    }
    // The thread's last use of the semaphores; StopThread returns after this signal, and they can
    // then be deleted.
    g_pxThreadTerminated->Platform_Signal();
}

void DeleteTasks()
{
    // Goes through the addresses of the pointers so that the globals themselves become null;
    // Update and FinishUpdate test g_pxUpdateTask before they use it.
    for (Tolva_Task_Function** ppxTask : {&g_pxUpdateTask, &g_pxLateUpdateTask})
    {
        if (*ppxTask)
        {
            (*ppxTask)->YieldUntilTaskFinished(true);
            // Deleted only after the wait, as a submitted task still runs through this object.
            delete *ppxTask;
            *ppxTask = nullptr;
        }
    }
}

void StopThread()
{
    g_uRecordToLoad.store(System::kuNoRecord, std::memory_order_relaxed);
    // The exchange answers the old value, so of two calls in a row (EarlyShutdown, then Shutdown)
    // the second neither signals nor waits.
    bool const bWasActive = g_bThreadActive.exchange(false, std::memory_order_acq_rel);
    if (bWasActive && g_bThreadRunning)
    {
        // The thread may be asleep waiting for a request; this wakes it to see the cleared flag.
        // If it is in the middle of a load, the wait below lasts until that load ends.
        g_pxLoadRequired->Platform_Signal();
        g_pxThreadTerminated->Platform_Wait();
    }
    g_bThreadRunning = false;
}

void DeleteSemaphores()
{
    // The thread must have stopped before this. The pointers become null, which GiveTokenBack,
    // MultithreadedUpdate and the hooks for running the thread's steps test for.
    for (Tolva_Semaphore** ppxSemaphore : {&g_pxLoadRequired, &g_pxThreadTerminated, &g_pxThreadReady})
    {
        delete *ppxSemaphore;
        *ppxSemaphore = nullptr;
    }
}

void ClearCountsAndStatistics()
{
    // The rescue count, the last load time and the textures-per-second sums are not touched here;
    // callers clear those themselves where they want it.
    g_uNumberOfLoadedTextures = 0;
    g_uNumberOfStreamingTexturesAssignedPriority = 0;
    g_uNumberOfUsedTexturesToStream = 0;
    g_iTextureMemoryUsedInBytes = 0;
    g_fMemoryUsedRatio = 0.0f;
    g_fTotalCompressedSpeedSeconds = 0.0;
    g_uTotalCompressedLoads = 0;
    g_fTotalStreamingLoadTimeSeconds = 0.0;
    g_uTotalStreamingLoads = 0;
    g_uLowestLoadedPriority = 0xFFFFFFFFu;
    g_uHighestUnloadedPriority = 0;
}

// Slot weights of a material's texture priority.
constexpr uint32_t kauSlotWeights[Tolva_MaterialResponse::kuNumTextures] = {3, 2, 1, 4, 1, 1, 0, 1, 2, 2, 3, 3, 3};
}  // namespace
}  // namespace Tolva_Texture_Streaming_System_Local

// ---------------------------------------------------------------------------
// Life cycle

void Tolva_Texture_Streaming_System::Initialise()
{
    using namespace Tolva_Texture_Streaming_System_Local;
    // Again without a shut-down (tests): the old thread and tasks go first.
    DeleteTasks();
    // After the tasks, as the update task is what signals the thread, and before the semaphores,
    // which the thread waits on.
    StopThread();
    DeleteSemaphores();
    Platform_Initialise();
    // Needed before the first record is added: a table of zeros would lead every texture index to
    // record 0.
    ClearConversion();
    g_pxLoadRequired = new Tolva_Semaphore("ATSS_TextureLoadRequired", 0, 2);
    g_pxThreadTerminated = new Tolva_Semaphore("ATSS_LoadingThreadTerminated", 0, 1);
    g_pxThreadReady = new Tolva_Semaphore("ATSS_LoadingThreadReady", 0, 1);
    g_uNumberOfStreamingTextures.store(0, std::memory_order_release);
    ClearCountsAndStatistics();
    g_uNumberRescued = 0;
    g_uRecordToLoad = kuNoRecord;
    // Set before the thread is created, since its loop tests this first and would otherwise end at
    // once.
    g_bThreadActive = true;
    if (g_bStartThread)
    {
        g_bThreadRunning = Tolva_Thread_System::Platform_CreateThread(
            g_xThread, "TextureStreamingThread", &TextureStreamingThread, nullptr,
            TOLVA_MULTITHREAD_STACK_SIZE_DEFAULT, Tolva_Thread_System::THREAD_PRIORITY_HIGH);
        if (!g_bThreadRunning)
            Tolva_CommandConsole::Printf("Texture streaming: the loading thread could not be started\n");
    }
    // Made last, when the semaphores and counts that they use are ready. MultithreadedUpdate does
    // not run by itself: Update submits it each frame.
    g_pxUpdateTask = new Tolva_Task_Function(0, &MultithreadedUpdate);
    g_pxLateUpdateTask = new Tolva_Task_Function(0, &MultithreadedLateUpdate);
}

void Tolva_Texture_Streaming_System::Reset()
{
    using namespace Tolva_Texture_Streaming_System_Local;
    // Cleared before the lock below: a load already running is waited for, and a thread woken
    // later finds no request.
    g_uRecordToLoad = kuNoRecord;
    g_uNumberRescued = 0;
    g_fTexturesPerSecondNumerator = 0.0;
    g_fTexturesPerSecondDenominator = 0.0;
    {
        // Waits for a load under way.
        Tolva_ScopedMutex xLock(g_xLoadingMutex);
    }
    uint32_t const uCount = NumberOfRecords();
    for (uint32_t u = 0; u < uCount; ++u)
    {
        Record& rxRecord = g_axStreamingTextures[u];
        uint32_t const uState = rxRecord.m_uState.load(std::memory_order_relaxed);
        // The unloading states are included, as their textures are still resident. Loading and
        // failed records have only their state set back.
        if (IsLoadedOrUnloading(uState))
            Unload(rxRecord, false);
        else if (uState != Record::STATE_NOT_LOADED)
            SetState(rxRecord, Record::STATE_NOT_LOADED);
    }
    // Only now, after the loop: with the count at 0 the records could no longer be reached to drop
    // their textures.
    g_uNumberOfStreamingTextures.store(0, std::memory_order_release);
    ClearCountsAndStatistics();
    Platform_EndStreaming();
    ClearConversion();
    // Lets AddStreamingTexture take records again; the next update that finds one calls
    // Platform_StartStreaming anew.
    g_bHasStartedStreaming = false;
}

void Tolva_Texture_Streaming_System::EarlyShutdown()
{
    using namespace Tolva_Texture_Streaming_System_Local;
    // Stops what runs in parallel but leaves the records, their textures and the semaphores.
    // Shutdown calls it again, which does nothing more once the tasks are null and the thread has
    // stopped.
    DeleteTasks();
    StopThread();
}

void Tolva_Texture_Streaming_System::Shutdown()
{
    using namespace Tolva_Texture_Streaming_System_Local;
    // The semaphores go below: a thread still waiting on them stops first.
    EarlyShutdown();
    // The textures go before Platform_Shutdown below, while the platform half that drops them is
    // still up.
    uint32_t const uCount = NumberOfRecords();
    for (uint32_t u = 0; u < uCount; ++u)
        if (IsLoadedOrUnloading(g_axStreamingTextures[u].m_uState.load(std::memory_order_relaxed)))
            Unload(g_axStreamingTextures[u], false);
    DeleteSemaphores();
    Platform_Shutdown();
    g_bHasStartedStreaming = false;
}

void Tolva_Texture_Streaming_System::Test_Reset()
{
    using namespace Tolva_Texture_Streaming_System_Local;
    // The renderer is left alone: a test may have shut it down already.
    DeleteTasks();
    StopThread();
    DeleteSemaphores();
    g_bHasStartedStreaming = false;
    g_uRecordToLoad = kuNoRecord;
    g_uNumberOfStreamingTextures.store(0, std::memory_order_release);
    // Every slot is cleared, not just those counted, so nothing from an earlier run stays behind
    // the count. No texture is dropped.
    for (Record& rxRecord : g_axStreamingTextures)
        rxRecord = Record();
    ClearConversion();
    ClearCountsAndStatistics();
    g_uNumberRescued = 0;
    // These values repeat the initialisers at the top of the namespace; a changed default must be
    // changed in both places.
    g_uMaxNumberOfLoadedTextures = 1024;
    g_fObjectIncludeCameraRadius = 10.0f;
    g_fLoadingDistance = 30.0f;
    g_uCurrentFrameStamp = 0;
    g_uTaskFrame = 0;
    g_bStartThread = true;
    g_iLargestFreeBlockForTest = kiRendererFreeBlock;
    g_fLastLoadedTextureTime = 0.0f;
    g_fTexturesPerSecondNumerator = 0.0;
    g_fTexturesPerSecondDenominator = 0.0;
}

// ---------------------------------------------------------------------------
// Frame

void Tolva_Texture_Streaming_System::Update()
{
    using namespace Tolva_Texture_Streaming_System_Local;
    // The update task reads this copy instead of the frame clock, which belongs to the main
    // thread.
    g_uTaskFrame = Tolva_Timers::GetFrameNumber();
    uint32_t const uCount = NumberOfRecords();
    bool bChanged = false;
    for (uint32_t u = 0; u < uCount; ++u)
    {
        Record& rxRecord = g_axStreamingTextures[u];
        // A record can be added before its texture has an index, so the name is looked up again
        // each frame until it is found.
        if (rxRecord.m_iTextureIndex == -1)
            rxRecord.m_iTextureIndex = Tolva_Texture_Management::FindTexture(rxRecord.m_uNameHash);
        if (rxRecord.m_iTextureIndex >= 0 && uint32_t(rxRecord.m_iTextureIndex) < Tolva_Texture_Management::kuMaxTextures)
            g_asTextureIndexToStreamingConversion[rxRecord.m_iTextureIndex].store(int16_t(u), std::memory_order_relaxed);
        // Each unloading record moves one step per call. One marked by the update task in frame 10
        // becomes second in 11 and last in 12, and is dropped in 13. Until then its texture stays
        // resident and MultithreadedUpdate can take it back.
        switch (rxRecord.m_uState.load(std::memory_order_relaxed))
        {
        case Record::STATE_UNLOADING_LAST:
            Unload(rxRecord, false);
            // The flag kept the record from being rescued on its way out; with the texture gone it
            // has done its work.
            rxRecord.m_bUnloadForced = false;
            break;
        case Record::STATE_UNLOADING_SECOND:
            rxRecord.m_uState = Record::STATE_UNLOADING_LAST;
            bChanged = true;
            break;
        case Record::STATE_UNLOADING_FIRST:
            rxRecord.m_uState = Record::STATE_UNLOADING_SECOND;
            bChanged = true;
            break;
        default:
            break;
        }
    }
    // The two steps above write the state without SetState, so one call announces them all.
    if (bChanged)
        Tolva_RUVO::TexturesChanged();
    Platform_ReleaseRetiredTextures();
    // Submitted last, so the task starts from this frame's texture indices and unloading steps.
    if (g_pxUpdateTask)
        Tolva_Task_System::SubmitTask(g_pxUpdateTask);
}

void Tolva_Texture_Streaming_System::FinishUpdate()
{
    using namespace Tolva_Texture_Streaming_System_Local;
    // While downloaded files are being updated the frame goes on without waiting, so the task may
    // still be running when this returns.
    if (g_pxUpdateTask && !Tolva_DLC_System::IsUpdatingDownloadedFiles())
        g_pxUpdateTask->YieldUntilTaskFinished(true);
}

Tolva_Task* Tolva_Texture_Streaming_System::GetMultithreadedLateUpdate()
{
    // Null before Initialise and after the tasks have been deleted.
    return Tolva_Texture_Streaming_System_Local::g_pxLateUpdateTask;
}

void Tolva_Texture_Streaming_System::MultithreadedLateUpdate()
{
    // The environment's render task has just walked its strips; the objects
    // are the update task's (this task runs while entities change).
    Tolva_Environment_Renderer::SetTexturePriorities();
    Tolva_Texture_Streaming_System_Local::SetInstancePriorities();
}

// One round of choice. Holding the loading token, it adds the object and decal priorities, scans
// the records under the old stamp, rescues unloading textures that are wanted again and moves the
// stamp on. It then marks textures for unloading, asks the thread for at most one load, or both.
// Each way out either leaves the token with the thread or gives it back.
void Tolva_Texture_Streaming_System::MultithreadedUpdate()
{
    using namespace Tolva_Texture_Streaming_System_Local;
    uint32_t const uFrame = g_uTaskFrame;
    // Read once and used to the end: what was given since the last move of the stamp, and what is
    // given below, carries this value. If frame 101 finds the stamp at 100, it scans for 100 and
    // then sets 101.
    uint32_t const uStamp = g_uCurrentFrameStamp.load(std::memory_order_relaxed);
    if (!g_bHasStartedStreaming.load(std::memory_order_relaxed) && NumberOfRecords() > 0)
    {
        g_bHasStartedStreaming = true;
        Platform_StartStreaming();
    }
    // A load under way: what was given this period cannot be acted on.
    if (!g_pxThreadReady || !g_pxThreadReady->Platform_TryWait())
    {
        // The stamp moves all the same, so the next update that gets the token judges by fresh
        // priorities and not by those gathered during the load.
        g_uCurrentFrameStamp = uFrame;
        return;
    }
    {
        // The priorities look materials up by hash: the table stays as it is
        // for the walk.
        Tolva_ReaderGate::ReadScope const xMaterials(Tolva_MaterialResponse_System::GetTableGate(), false);
        SetTexturePrioritiesForObjects();
        Tolva_DeferredDecals_System::SetTexturePriorities();
    }

    Scan x = ScanRecords(uStamp, uFrame, true);
    int64_t const iFree = FreeMemory(x.iUsed);

    if (iFree > 0)
    {
        uint32_t const uCount = NumberOfRecords();
        for (uint32_t u = 0; u < uCount; ++u)
        {
            Record& rxRecord = g_axStreamingTextures[u];
            uint32_t const uState = rxRecord.m_uState.load(std::memory_order_relaxed);
            // A range test on the order of the unloading states. Records thrown out by
            // ConsoleCommand_UnloadAll are not taken back.
            if (uState < Record::STATE_UNLOADING_LAST || uState > Record::STATE_UNLOADING_FIRST || rxRecord.m_bUnloadForced)
                continue;
            uint32_t const uPriority = rxRecord.GetPriority(uStamp);
            // Rescuing saves a new load, as the texture is still resident. It must be wanted more
            // than the best unloaded record and, if there is one, more than the least wanted
            // loaded one. With H at 400 and L at 300, a priority of 500 is rescued and 350 is not;
            // with L at 600, neither is. With no H, any priority above 0 will do.
            if (uPriority > x.uHighest && (x.uHighest == 0 || uPriority > x.uLowest))
            {
                SetState(rxRecord, Record::STATE_LOADED);
                ++g_uNumberRescued;
            }
        }
    }
    // After the scan and the rescue, which read the old stamp. Priorities given from here on count
    // for the next update.
    g_uCurrentFrameStamp = uFrame;

    bool bMayLoad = false;
    if (iFree == 0)
    {
        g_fMemoryUsedRatio = 1.0f;
        // With nothing free both candidates go and no load is asked for. They are two different
        // records, as the scan keeps a stale one out of L.
        if (x.uS != kuNoRecord)
            SetState(g_axStreamingTextures[x.uS], Record::STATE_UNLOADING_FIRST);
        if (x.uL != kuNoRecord)
            SetState(g_axStreamingTextures[x.uL], Record::STATE_UNLOADING_FIRST);
        GiveTokenBack();
        return;
    }
    g_fMemoryUsedRatio = float(double(x.iUsed) / BudgetForRatio());
    if (x.uS != kuNoRecord)
    {
        // Above nine tenths of the budget the stale texture goes at once, and L may still go as
        // well. With a budget of 1000 MiB, 950 used (0.95) evicts it, while 500 used (0.5) merely
        // makes it the first choice below.
        if (g_fMemoryUsedRatio > 0.9f)
            SetState(g_axStreamingTextures[x.uS], Record::STATE_UNLOADING_FIRST);
        else
        {
            // The stale record takes the place of L with priority 0, so any wanted unloaded record
            // beats it, but it goes only if the limit or the memory calls for it.
            x.uL = x.uS;
            x.uLowest = 0;
            g_uLowestLoadedPriority = 0;
        }
    }
    // An estimate; PerformRequestedLoad checks the real device size. Without an H this is record
    // 0's size, which then decides nothing, as neither a swap nor a load follows.
    int64_t const iSizeOfH = NumberOfRecords() ? int64_t(g_axStreamingTextures[x.uH].GetSizeEstimate()) : 0;
    bool const bWantsSwap = x.uHighest > x.uLowest;
    // Evicts when over the budget, over the limit, or when a more wanted texture lacks room. With
    // a limit of 1024: 1025 loaded evicts in any case, 1024 loaded evicts if H beats L, and 900
    // loaded with 4 MiB free evicts if H beats L and needs 6 MiB. H is then loaded by a later
    // update, once there is room.
    bool const bEvict = iFree < 0 || x.uLoaded > g_uMaxNumberOfLoadedTextures ||
                        (bWantsSwap && (x.uLoaded == g_uMaxNumberOfLoadedTextures || iFree < iSizeOfH));
    if (x.uL != kuNoRecord && bEvict)
        SetState(g_axStreamingTextures[x.uL], Record::STATE_UNLOADING_FIRST);
    else if (bWantsSwap)
        bMayLoad = true;

    // While there is room H is loaded even if it is wanted less than everything loaded. The count
    // and size tests rule out a load in the same update as an eviction of L.
    if ((x.uHighest != 0 || bMayLoad) && NumberOfRecords() > 0 && x.uLoaded < g_uMaxNumberOfLoadedTextures &&
        iFree > iSizeOfH)
    {
        // Stored before the signal, so that the woken thread finds the request.
        g_uRecordToLoad.store(x.uH, std::memory_order_relaxed);
        // The token is not given back here: the loading thread signals it when it has finished
        // with the request.
        g_pxLoadRequired->Platform_Signal();
        return;
    }
    // Without this the next update could not take the token, and streaming would stand still.
    GiveTokenBack();
}

// ---------------------------------------------------------------------------
// Priorities

void Tolva_Texture_Streaming_System::SetTexturePriority(int32_t iTextureIndex, uint32_t uPriority)
{
    using namespace Tolva_Texture_Streaming_System_Local;
    // Textures that are not streamed have no record and are passed over, so callers need not test
    // for that.
    if (Record* const pxRecord = RecordOfIndex(iTextureIndex))
        pxRecord->RaisePriority(uPriority, g_uCurrentFrameStamp.load(std::memory_order_relaxed));
}

void Tolva_Texture_Streaming_System::SetMaterialTexturePriority(Tolva_MaterialResponse const* pxMaterial,
                                                                uint32_t uPriority, bool)
{
    using namespace Tolva_Texture_Streaming_System_Local;
    if (!pxMaterial)
        return;
    // Each texture gets the priority times its slot's weight: 5000 becomes 20000 in a slot of
    // weight 4 and 10000 in one of weight 2. Slots of weight 0 or without a texture give none. A
    // texture in several slots keeps the highest result.
    for (uint32_t u = 0; u < Tolva_MaterialResponse::kuNumTextures; ++u)
        if (kauSlotWeights[u] && pxMaterial->m_aiTextureSlots[u] >= 0)
            SetTexturePriority(pxMaterial->m_aiTextureSlots[u], uPriority * kauSlotWeights[u]);
}

void Tolva_Texture_Streaming_System::SetMaterialTexturePriority(uint32_t uMaterialHash, uint32_t uPriority,
                                                                bool bUseOverride)
{
    // Saves the look-up by hash when there is no record that could take the priority.
    if (Tolva_Texture_Streaming_System_Local::NumberOfRecords() == 0)
        return;
    SetMaterialTexturePriority(Tolva_MaterialResponse_System::GetMaterialByHashID(uMaterialHash, bUseOverride),
                               uPriority, bUseOverride);
}

void Tolva_Texture_Streaming_System::SetTexturePriority(Tolva_Animation const* pxAnimation, float)
{
    using namespace Tolva_Texture_Streaming_System_Local;
    // Without a streamed texture nothing could take the priority: the skins'
    // materials are not looked up at all.
    if (NumberOfRecords() == 0)
        return;
    // The flag of the skin in slot 0 decides for the whole animation, whatever skins the other
    // slots hold.
    Tolva_Hierarchy_Skin const* const pxFirst = pxAnimation ? pxAnimation->GetSkinSlot(0) : nullptr;
    if (!pxFirst || !(pxFirst->m_uSkinFlags & kuSkinStreamsTextures))
        return;
    // From the camera to the nearest point of the animation's coarse box.
    Tolva_Bounding_Box xBox;
    pxAnimation->GetCoarseBoundingBox(xBox);
    Tolva_Vector_3 const& rxCamera = PriorityCamera().m_xPosition;
    // Clamping the camera into the box gives its nearest point: a box from 2 to 6 seen from 10
    // gives 6. A camera inside gives itself, offset 0 and so the highest priority. The inner max
    // is needed as std::clamp is undefined when the lower bound exceeds the upper; an inverted box
    // shrinks to its minimum.
    Tolva_Vector_3 const xNearest(std::clamp(rxCamera.x, xBox.minX, std::max(xBox.minX, xBox.maxX)),
                                  std::clamp(rxCamera.y, xBox.minY, std::max(xBox.minY, xBox.maxY)),
                                  std::clamp(rxCamera.z, xBox.minZ, std::max(xBox.minZ, xBox.maxZ)));
    uint32_t const uPriority = GetBasePriorityFromCameraOffset(xNearest - rxCamera);
    if (uPriority == 0)
        return;
    bool const bOverrides = pxAnimation->GetRespectMaterialOverrides();
    // With more than one skin all slots are looked at, not just the first few, and empty ones are
    // skipped.
    unsigned int const uSlots = pxAnimation->GetSkinCount() <= 1 ? 1u : Tolva_Animation::kuMaxSkinSlots;
    unsigned int auMaterials[kuMaxSkinMaterials];
    for (unsigned int uSlot = 0; uSlot < uSlots; ++uSlot)
        if (Tolva_Hierarchy_Skin const* const pxSkin = pxAnimation->GetSkinSlot(uSlot))
        {
            // The bound keeps the loop inside the array even if the answer is larger than the room
            // offered.
            unsigned int const uCount = std::min(pxSkin->Platform_GetMaterials(kuMaxSkinMaterials, auMaterials),
                                                 kuMaxSkinMaterials);
            for (unsigned int u = 0; u < uCount; ++u)
                SetMaterialTexturePriority(auMaterials[u], uPriority, bOverrides);
        }
}

// Falls with the square of the distance and grows as the offset turns towards the view. At loading
// distance 30 and scale 1, something 15 away scores 10000 * 0.75 * 2 = 15000 straight ahead, 7500
// to the side and 0 straight behind.
uint32_t Tolva_Texture_Streaming_System::GetBasePriorityFromCameraOffset(Tolva_Vector_3 const& xOffset)
{
    using namespace Tolva_Texture_Streaming_System_Local;
    Tolva_CameraData const& rxCamera = PriorityCamera();
    // The scale can only lengthen the distance: multiplier 2 at zoom 1 turns 30 into 60, while
    // multiplier 1 at zoom 2 gives 0.5 and is raised to 1.
    float const fScale = std::max(Tolva_GraphicsOptions::s_xCurrentOptions.m_fLODMultiplier / rxCamera.m_fZoomFactor, 1.0f);
    float const fDistance = g_fLoadingDistance.load(std::memory_order_relaxed) * fScale;
    float const fDistanceSqd = fDistance * fDistance;
    float const fSqd = xOffset.MagnitudeSqd();
    if (fSqd > fDistanceSqd)
        return 0;
    // Within 0.01 of the camera a direction means little, and at 0 the division by the length
    // below would fail.
    if (fSqd <= 0.0001f)
        return kuMaxPriority;
    Tolva_Vector_3 xForward;
    rxCamera.GetForwardVector(xForward, false);
    // For a forward vector of length 1 this is 1 plus the cosine of the angle to the view, from 0
    // behind to 2 ahead; the max catches rounding just below 0.
    float const fFacing = std::max(0.0f, 1.0f + xOffset.Dot(xForward) / std::sqrt(fSqd));
    float const fPriority = 10000.0f * (1.0f - fSqd / fDistanceSqd) * fFacing;
    // The fraction is cut off, so a result below 1 counts as no priority.
    return fPriority > 0.0f ? uint32_t(fPriority) : 0;
}

void Tolva_Texture_Streaming_System::SetTexturePrioritiesForObjects()
{
    using namespace Tolva_Texture_Streaming_System_Local;
    // The tree is walked only while it stands for the frame (after the
    // frame's UpdateRenderableBVH, before the render ends) and not while the
    // drawable list waits for a rebuild, which the main thread makes.
    if (!Tolva_Entity_Renderable::IsRenderableBVHInUse() || Tolva_Entity_Renderable::HasRenderableListChanged() ||
        Tolva_Entity_System::IsCurrentlyDestroyingAllEntities())
        return;
    Tolva_DynamicBVH<Tolva_Entity_Renderable> const& rxTree = Tolva_Entity_Renderable::GetRenderableBVH();
    float const fRadius = g_fObjectIncludeCameraRadius;
    int const iCameras = std::clamp(Tolva_Camera::GetNumberOfCameras(), 0, int(Tolva_Camera::kuMaxCameras));
    for (int i = 0; i < iCameras; ++i)
    {
        Tolva_CameraData const& rxCamera = Tolva_Camera::GetCameraStorage(unsigned(i));
        // The entities' SetTexturePriority has no camera parameter; what it works out through
        // PriorityCamera uses this one. An entity near two cameras is visited for both, and its
        // textures keep the higher priority.
        g_pxPriorityCamera = &rxCamera;
        Tolva_Vector_3 const xHalf(fRadius, fRadius, fRadius);
        Tolva_Bounding_Box const xAround(rxCamera.m_xPosition - xHalf, rxCamera.m_xPosition + xHalf);
        rxTree.QueryBox(xAround, [](Tolva_Entity_Renderable& rxEntity) {
            if (!rxEntity.IsDestroyed() && !rxEntity.IsInvisible())
                rxEntity.SetTexturePriority();
        });
    }
    // The pointer belongs to the thread and outlives this call; left set, later work on the same
    // worker would measure from the last camera.
    g_pxPriorityCamera = nullptr;
}

void Tolva_Texture_Streaming_System::SetTexturePriorities()
{
    using namespace Tolva_Texture_Streaming_System_Local;
    // First, since a priority reaches its record through this table.
    BuildConversion();
    Tolva_Environment_Renderer::SetTexturePriorities();
    SetInstancePriorities();
    // Taken after SetInstancePriorities, which opens and closes a read scope of its own on the
    // same gate.
    Tolva_ReaderGate::ReadScope const xMaterials(Tolva_MaterialResponse_System::GetTableGate(), false);
    SetTexturePrioritiesForObjects();
}

float Tolva_Texture_Streaming_System::GetLoadingDistance()
{
    return Tolva_Texture_Streaming_System_Local::g_fLoadingDistance.load(std::memory_order_relaxed);
}

void Tolva_Texture_Streaming_System::SetLoadingDistance(float fDistance)
{
    Tolva_Texture_Streaming_System_Local::g_fLoadingDistance.store(fDistance, std::memory_order_relaxed);
}

// ---------------------------------------------------------------------------
// Loading

uint32_t Tolva_Texture_Streaming_System::LoadHighestPriorityTexture()
{
    using namespace Tolva_Texture_Streaming_System_Local;
    // Loads on the calling thread, without the token, and neither evicts nor moves the stamp:
    // repeated calls work through the same set of priorities.
    uint32_t const uStamp = g_uCurrentFrameStamp.load(std::memory_order_relaxed);
    Scan const x = ScanRecords(uStamp, Tolva_Timers::GetFrameNumber(), false);
    int64_t const iFree = FreeMemory(x.iUsed);
    g_fMemoryUsedRatio = iFree == 0 ? 1.0f : float(double(x.iUsed) / BudgetForRatio());
    // The test for 0 comes first, as uH names a real choice only when a priority was found.
    if (x.uHighest == 0 || x.uLoaded >= g_uMaxNumberOfLoadedTextures ||
        int64_t(g_axStreamingTextures[x.uH].GetSizeEstimate()) >= iFree)
    {
        g_uRecordToLoad = kuNoRecord;
        return 0;
    }
    Tolva_ScopedMutex xLock(g_xLoadingMutex);
    Record& rxRecord = g_axStreamingTextures[x.uH];
    // The loading thread may have taken it meanwhile.
    if (rxRecord.m_uState.load(std::memory_order_relaxed) != Record::STATE_NOT_LOADED)
        return 0;
    if (LargestFreeBlock() < int64_t(EnsureDeviceSize(rxRecord)))
        return 0;
    LoadNow(rxRecord);
    // Answers the priority even if the load failed. The record has then left the not-loaded state,
    // so a caller that repeats until 0 goes on to the next one.
    return x.uHighest;
}

bool Tolva_Texture_Streaming_System::ForceTextureLoad(int32_t iTextureIndex, bool bReload, bool)
{
    using namespace Tolva_Texture_Streaming_System_Local;
    Record* const pxRecord = RecordOfIndex(iTextureIndex);
    if (!pxRecord)
        return false;
    // Taken before the state is read, so a load under way ends first and its outcome is what gets
    // judged here.
    Tolva_ScopedMutex xLock(g_xLoadingMutex);
    uint32_t const uState = pxRecord->m_uState.load(std::memory_order_relaxed);
    // The texture dropped here may still be in frames being recorded or
    // drawn: it goes through the deferred release.
    if (pxRecord->m_bUnloadForced)
    {
        // A texture on its way out by force is dropped and loaded afresh even without bReload.
        pxRecord->m_bUnloadForced = false;
        if (IsLoadedOrUnloading(uState))
            Unload(*pxRecord, true);
    }
    else if (IsLoadedOrUnloading(uState))
    {
        if (!bReload)
        {
            // Without bReload the resident texture is kept; this also calls off an unloading that
            // had begun.
            SetState(*pxRecord, Record::STATE_LOADED);
            return true;
        }
        Unload(*pxRecord, true);
    }
    // Neither free memory nor the limit on loaded textures is looked at; a later update evicts if
    // this went over. A failed record is tried again here.
    LoadNow(*pxRecord);
    return pxRecord->m_uState.load(std::memory_order_relaxed) == Record::STATE_LOADED;
}

bool Tolva_Texture_Streaming_System::ConsoleCommand_UnloadAll(bool bHelp)
{
    using namespace Tolva_Texture_Streaming_System_Local;
    if (bHelp)
    {
        Tolva_CommandConsole::Printf("Throws away all loaded textures.\n");
        return true;
    }
    uint32_t const uCount = NumberOfRecords();
    for (uint32_t u = 0; u < uCount; ++u)
    {
        Record& rxRecord = g_axStreamingTextures[u];
        uint32_t const uState = rxRecord.m_uState.load(std::memory_order_relaxed);
        if (uState == Record::STATE_NOT_LOADED)
            continue;
        // Set before the state changes, so the rescue does not meet an unloading record without
        // the flag. Records that are already unloading get just the flag and go on from their
        // present step.
        rxRecord.m_bUnloadForced = true;
        if (uState == Record::STATE_LOADED)
            SetState(rxRecord, Record::STATE_UNLOADING_FIRST);
    }
    return true;
}

void Tolva_Texture_Streaming_System::Test_UnloadAll()
{
    ConsoleCommand_UnloadAll(false);
}

// ---------------------------------------------------------------------------
// Status and records

uint32_t Tolva_Texture_Streaming_System::GetTextureStatus(int32_t iTextureIndex)
{
    Tolva_Streaming_Texture const* const pxRecord = Tolva_Texture_Streaming_System_Local::RecordOfIndex(iTextureIndex);
    // 0 also for a texture without a record; IsTextureStreamed tells whether it has one.
    return pxRecord ? pxRecord->m_uState.load(std::memory_order_acquire) : 0;
}

bool Tolva_Texture_Streaming_System::IsTextureLoaded(int32_t iTextureIndex)
{
    // False from the moment a texture is marked for unloading, although it stays resident for a
    // few more frames.
    return GetTextureStatus(iTextureIndex) == Tolva_Streaming_Texture::STATE_LOADED;
}

bool Tolva_Texture_Streaming_System::IsTextureStreamed(int32_t iTextureIndex)
{
    return Tolva_Texture_Streaming_System_Local::RecordOfIndex(iTextureIndex) != nullptr;
}

bool Tolva_Texture_Streaming_System::IsTextureInError(int32_t iTextureIndex)
{
    return GetTextureStatus(iTextureIndex) == Tolva_Streaming_Texture::STATE_FAILED;
}

bool Tolva_Texture_Streaming_System::AddStreamingTexture(Tolva_Streaming_Texture const& rxData)
{
    using namespace Tolva_Texture_Streaming_System_Local;
    uint32_t const uCount = NumberOfRecords();
    // Records are taken only before streaming starts. The count is read here and stored at the
    // end, so two threads must not add at once: both would fill the same slot.
    if (uCount >= kuMax || g_bHasStartedStreaming.load(std::memory_order_relaxed))
        return false;
    Record& rxRecord = g_axStreamingTextures[uCount];
    // Clears what an earlier use of the slot left. Only the description of the data is taken from
    // rxData; state, priority and device size start afresh.
    rxRecord = Record();
    rxRecord.m_uNameHash = rxData.m_uNameHash;
    rxRecord.m_uSecondWord = rxData.m_uSecondWord;
    rxRecord.m_uFileIndex = rxData.m_uFileIndex;
    rxRecord.m_uOffset = rxData.m_uOffset;
    rxRecord.m_uSize = rxData.m_uSize;
    rxRecord.m_uFlags = rxData.m_uFlags;
    rxRecord.m_uExtraWord = rxData.m_uExtraWord;
    rxRecord.m_uCompressed = rxData.m_uCompressed;
    // May find nothing yet; Update repeats the look-up while the index is -1.
    rxRecord.m_iTextureIndex = Tolva_Texture_Management::FindTexture(rxData.m_uNameHash);
    // The release store comes last: it is what lets other threads see the filled record.
    g_uNumberOfStreamingTextures.store(uCount + 1, std::memory_order_release);
    return true;
}

Tolva_Streaming_Texture* Tolva_Texture_Streaming_System::GetStreamingTexture(uint32_t uRecord)
{
    using namespace Tolva_Texture_Streaming_System_Local;
    // The address stays valid, but after a Reset the same slot may be filled for another texture.
    return uRecord < NumberOfRecords() ? &g_axStreamingTextures[uRecord] : nullptr;
}

uint32_t Tolva_Texture_Streaming_System::GetNumberOfStreamingTextures()
{
    return Tolva_Texture_Streaming_System_Local::NumberOfRecords();
}

bool Tolva_Texture_Streaming_System::HasStartedStreaming()
{
    return Tolva_Texture_Streaming_System_Local::g_bHasStartedStreaming.load(std::memory_order_relaxed);
}

Tolva_Mutex& Tolva_Texture_Streaming_System::GetLoadingMutex()
{
    return Tolva_Texture_Streaming_System_Local::g_xLoadingMutex;
}

uint32_t Tolva_Texture_Streaming_System::GetCurrentFrameStamp()
{
    return Tolva_Texture_Streaming_System_Local::g_uCurrentFrameStamp.load(std::memory_order_relaxed);
}

uint32_t Tolva_Texture_Streaming_System::GetHighestUnloadedPriority()
{
    // As of the last scan; loads and unloads since then do not show. The same goes for the other
    // scan results below.
    return Tolva_Texture_Streaming_System_Local::g_uHighestUnloadedPriority;
}

uint32_t Tolva_Texture_Streaming_System::GetLowestLoadedPriority()
{
    // 0xFFFFFFFF when the last scan had no loaded record to offer, and 0 when a stale one took
    // that place.
    return Tolva_Texture_Streaming_System_Local::g_uLowestLoadedPriority;
}

uint32_t Tolva_Texture_Streaming_System::GetNumberOfLoadedTextures()
{
    return Tolva_Texture_Streaming_System_Local::g_uNumberOfLoadedTextures;
}

uint32_t Tolva_Texture_Streaming_System::GetNumberOfTexturesAssignedPriority()
{
    return Tolva_Texture_Streaming_System_Local::g_uNumberOfStreamingTexturesAssignedPriority;
}

uint32_t Tolva_Texture_Streaming_System::GetNumberOfUsedTexturesToStream()
{
    return Tolva_Texture_Streaming_System_Local::g_uNumberOfUsedTexturesToStream;
}

uint64_t Tolva_Texture_Streaming_System::GetTextureMemoryUsedInBytes()
{
    // Sums the size estimates of loaded records; textures that are still unloading are left out.
    return uint64_t(Tolva_Texture_Streaming_System_Local::g_iTextureMemoryUsedInBytes);
}

float Tolva_Texture_Streaming_System::GetMemoryUsedRatio()
{
    return Tolva_Texture_Streaming_System_Local::g_fMemoryUsedRatio;
}

uint32_t Tolva_Texture_Streaming_System::GetNumberRescued()
{
    return Tolva_Texture_Streaming_System_Local::g_uNumberRescued;
}

uint32_t Tolva_Texture_Streaming_System::GetRecordToLoad()
{
    return Tolva_Texture_Streaming_System_Local::g_uRecordToLoad.load(std::memory_order_relaxed);
}

uint32_t Tolva_Texture_Streaming_System::GetMaxNumberOfLoadedTextures()
{
    return Tolva_Texture_Streaming_System_Local::g_uMaxNumberOfLoadedTextures;
}

void Tolva_Texture_Streaming_System::SetMaxNumberOfLoadedTextures(uint32_t uCount)
{
    // Nothing is dropped here: set below the number loaded, later updates evict bit by bit until
    // it is met.
    Tolva_Texture_Streaming_System_Local::g_uMaxNumberOfLoadedTextures = uCount;
}

void Tolva_Texture_Streaming_System::AddStreamingLoadingTime(float fSeconds)
{
    using namespace Tolva_Texture_Streaming_System_Local;
    // A plain addition, not an atomic one; the loading thread makes it with the loading mutex
    // held.
    g_fTotalStreamingLoadTimeSeconds += fSeconds;
    // Released after the record's state: who sees the count sees the state.
    g_uTotalStreamingLoads.fetch_add(1, std::memory_order_acq_rel);
}

void Tolva_Texture_Streaming_System::AddCompressedLoadingTime(double fSeconds)
{
    using namespace Tolva_Texture_Streaming_System_Local;
    double fSeen = g_fTotalCompressedSpeedSeconds.load(std::memory_order_relaxed);
    // Adds by compare-and-exchange, since std::atomic<double> has no fetch_add before C++20. A
    // failed exchange refreshes fSeen, so the sum is made again from the present value and no time
    // is lost.
    while (!g_fTotalCompressedSpeedSeconds.compare_exchange_weak(fSeen, fSeen + fSeconds, std::memory_order_relaxed))
    {
    }
    g_uTotalCompressedLoads.fetch_add(1, std::memory_order_relaxed);
}

uint32_t Tolva_Texture_Streaming_System::GetTotalStreamingLoads()
{
    return Tolva_Texture_Streaming_System_Local::g_uTotalStreamingLoads.load(std::memory_order_acquire);
}

// ---------------------------------------------------------------------------
// Test hooks

void Tolva_Texture_Streaming_System::SetStartsLoadingThread(bool bStarts)
{
    // Read by Initialise, so it must be set before that; Test_Reset sets it back to true.
    Tolva_Texture_Streaming_System_Local::g_bStartThread = bStarts;
}

void Tolva_Texture_Streaming_System::LoadingThreadReady()
{
    // Stands for the top of the thread's loop: without it MultithreadedUpdate finds no token and
    // makes no choice.
    if (Tolva_Texture_Streaming_System_Local::g_pxThreadReady)
        Tolva_Texture_Streaming_System_Local::g_pxThreadReady->Platform_Signal();
}

bool Tolva_Texture_Streaming_System::LoadingThreadRunRequestedLoad()
{
    using namespace Tolva_Texture_Streaming_System_Local;
    // Answers false at once when no load was requested, where the thread would wait.
    if (!g_pxLoadRequired || !g_pxLoadRequired->Platform_TryWait())
        return false;
    // The same order as in the thread's loop: the load first, then the token. The answer is true
    // even if the request came to nothing.
    PerformRequestedLoad();
    LoadingThreadReady();
    return true;
}

void Tolva_Texture_Streaming_System::SetTaskFrame(uint32_t uFrame)
{
    // For calling MultithreadedUpdate directly with a chosen frame; Update overwrites it.
    Tolva_Texture_Streaming_System_Local::g_uTaskFrame = uFrame;
}

uint32_t Tolva_Texture_Streaming_System::AddRecordAsItIs(Tolva_Streaming_Texture const& rxRecord)
{
    using namespace Tolva_Texture_Streaming_System_Local;
    uint32_t const uCount = NumberOfRecords();
    if (uCount >= kuMax)
        return kuNoRecord;
    // Unlike AddStreamingTexture this keeps the state, priority and device size given, and it also
    // works after streaming has started.
    g_axStreamingTextures[uCount] = rxRecord;
    g_uNumberOfStreamingTextures.store(uCount + 1, std::memory_order_release);
    // Makes the record reachable by its texture index at once, without waiting for an Update.
    BuildConversion();
    return uCount;
}

void Tolva_Texture_Streaming_System::SetLargestFreeBlock(int64_t iBytes)
{
    // A negative size stands for "not known" and brings the budget into play; kiRendererFreeBlock
    // goes back to asking the renderer.
    Tolva_Texture_Streaming_System_Local::g_iLargestFreeBlockForTest = iBytes;
}

#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Threads/Tolva_CpuPause.h"
#include "Tolva/Independent/Core/Threads/Tolva_Semaphore.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_Queue.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_Constraint_System.h"
#include "Tolva/Independent/Physics/ForceFields/Tolva_Physics_ForceField.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_CollisionFX_Report.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Island.h"
#include "Tolva/Independent/Physics/Tolva_Physics_StepTimes.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_PlacedBodies.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Pairing.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RestFrame.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Solver.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"

#include <atomic>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace Tolva_Physics_System_Local
{
namespace
{
constexpr Tolva_CPUProfileIndex uPROFILE_PHYSICS = 8;
constexpr int iMAXIMUM_STEPS_PER_FRAME = 7;
// A remainder within this fraction of a step counts as a whole step, so that
// rounding in the step arithmetic neither loses nor adds a step.
constexpr double dSTEP_TOLERANCE = 1e-4;
constexpr float fSMALLEST_TIME = 0.00001f;

constexpr uint32_t uFLAG_TOUCHED_BY_WIDE_AWAKE = 0x8;
constexpr uint32_t uFLAG_IGNORES_EXTERNALLY_CONTROLLED = 1u << 23;
constexpr uint32_t uFLAG_IGNORES_DYNAMIC = 1u << 24;
constexpr uint32_t uFLAG_WAS_ON_FLOOR = 1u << 25;
constexpr uint32_t uFLAG_ON_FLOOR = 1u << 26;
constexpr uint32_t uFLAGS_CONTACT = (1u << 26) | (1u << 27) | (1u << 28) | (1u << 29);

Tolva_Physics_System::Neighbours g_xNoNeighbours;
Tolva_Physics_System::Neighbours* g_pxNeighbours = &g_xNoNeighbours;

Tolva_AVector3 g_xGravityDirection(0.0f, 1.0f, 0.0f);
Tolva_AVector3 g_xForceEffectDueToGravity;
float g_fTimeLeft = 0.0f;
float g_fActorTimeDelta = 1.0f;
float g_fGravityStrength = 0.0f;
float g_fPhysicsGravityScalar = 10.0f;
uint32_t g_uPhysicsUpdateCount = 0;
bool g_bFirstUpdateThisFrame = false;
bool g_bCachedDynamicListAvailable = false;
std::atomic<bool> g_bPhysicsMainTaskStarted{false};
Tolva_Physics_System::ActorView g_xActorView;

// The main thread waits for the step task in LateUpdateEnd with nothing else
// to do: the step offers it each queue it hands out, and the main thread
// runs instances of it beside the workers. The offer is a hint: a queue whose
// run is over has no instance left to claim (or the claim is one of its next
// run, which is just as valid), so a late taker does nothing wrong. The
// signal wakes the main thread for each offer and once more at the step's
// end; it sleeps in between, through the step's single-threaded parts.
std::atomic<bool> g_bMainThreadWaits{false};
std::atomic<Tolva_Task*> g_pxOfferedTask{nullptr};

Tolva_Semaphore& GetWaiterSignal()
{
    static Tolva_Semaphore s_xSignal("TolvaPhysicsStepOffer", 0, 64);
    return s_xSignal;
}

void OfferToMainThread(Tolva_Task* pxTask)
{
    if (!g_bMainThreadWaits.load(std::memory_order_acquire))
        return;   // the step runs on its own (synchronously, or called directly)
    g_pxOfferedTask.store(pxTask, std::memory_order_release);
    GetWaiterSignal().Platform_Signal();
}

void WithdrawFromMainThread() { g_pxOfferedTask.store(nullptr, std::memory_order_release); }

Tolva_Task* OfferInPlaceOf(Tolva_Task* pxTask)
{
    if (!g_bMainThreadWaits.load(std::memory_order_acquire))
        return nullptr;
    Tolva_Task* const pxPrevious = g_pxOfferedTask.exchange(pxTask, std::memory_order_acq_rel);
    GetWaiterSignal().Platform_Signal();
    return pxPrevious;
}

void PutBackOffer(Tolva_Task* pxTask, Tolva_Task* pxPrevious)
{
    if (!g_pxOfferedTask.compare_exchange_strong(pxTask, pxPrevious, std::memory_order_acq_rel))
        return;
    if (pxPrevious != nullptr && g_bMainThreadWaits.load(std::memory_order_acquire))
        GetWaiterSignal().Platform_Signal();
}

// While every thread of the pool has a processor of its own, the main thread
// looks for the step's signals instead of sleeping on them, for up to this
// long a frame (the clock read every kMainLookClockEvery pause steps): it
// has nothing else to do meanwhile, and asleep it would take each offer, and
// the step's end, only once the system ran it again, which on a machine
// shared with other programs often comes late (the sample level's frame took
// about 0.5 ms longer with three workers, sleeping). A step that runs longer
// than that sleeps through the rest.
constexpr int64_t kMainLookNanoseconds = 8000000;
constexpr unsigned kMainLookClockEvery = 64;

// The next signal of the step, looked for until iLookUntil (0: not looked
// for at all) and then waited for.
void TakeWaiterSignal(int64_t iLookUntil)
{
    Tolva_Semaphore& rxSignal = GetWaiterSignal();
    for (unsigned i = 1; iLookUntil != 0; ++i)
    {
        if (rxSignal.Platform_TryWait())
            return;
        if (i % kMainLookClockEvery == 0 && Tolva_SpinClockNanoseconds() >= iLookUntil)
            break;
        Tolva_CpuPause();
    }
    rxSignal.Platform_Wait();
}

// The step's list queues offer each run to the main thread while it waits.
template <class T, T* (*pfnNext)(const T*)>
class StepQueue final : public Tolva_Task_Queue<T, pfnNext>
{
public:
    using Tolva_Task_Queue<T, pfnNext>::Tolva_Task_Queue;

private:
    void OnRunSubmitted() override { OfferToMainThread(this); }
    void OnRunFinished() override { WithdrawFromMainThread(); }
};

Tolva_Physics_Island* NextIsland(const Tolva_Physics_Island* pxIsland) { return pxIsland->GetNextIsland(); }

typedef StepQueue<Tolva_Physics_Island, &NextIsland> IslandQueue;

using Body = Tolva_Physics_RigidBodyInstance;

// A pass of the step over an array of its items (the dynamic bodies in list
// order, the islands): the function runs over contiguous ranges (the task
// array's lanes, by thread, so that a worker takes the same stretch of
// bodies in every pass and step and finds their lines in its own cache).
// Cheap items go in a few ranges a thread, so that each thread claims once
// or twice; costly ones in ranges of a single item, so that a thread the
// system holds back, or one that wakes late, leaves little behind in a claim
// of its own that nobody else can take. Short arrays, and a pool of fewer
// than two workers, run on the step's thread.
template <class T>
class RangePass
{
public:
    typedef void (*RangeFunction)(T* const* apxItems, unsigned uFirst, unsigned uCount);

    // uMinimumShared: items a pass needs before it is shared; uMinimumRange:
    // the least a range holds; uRangesPerThread: the ranges the items are
    // cut into for each thread (0: ranges of uMinimumRange items).
    RangePass(unsigned uMinimumShared, unsigned uMinimumRange, unsigned uRangesPerThread)
        : m_xTask(uPROFILE_PHYSICS, 0, 1, &RunRange, this), m_uMinimumShared(uMinimumShared),
          m_uMinimumRange(uMinimumRange), m_uRangesPerThread(uRangesPerThread)
    {
        m_xTask.SetLanesByThread(true);
    }

    // Starts the pass (on the workers, or runs it here at once); Finish
    // waits for it, this thread taking ranges too.
    void Start(T* const* apxItems, unsigned uCount, RangeFunction pfnRange)
    {
        m_apxItems = apxItems;
        m_pfnRange = pfnRange;
        unsigned const uThreads = Tolva_Task_System::GetNumberOfWorkerThreads() + 1;
        m_bSubmitted = Tolva_Task_System::IsPassShared(uCount, m_uMinimumShared);
        if (!m_bSubmitted)
        {
            if (uCount != 0)
                RunRange(0, uCount, uCount, this);
            return;
        }
        unsigned uRange = m_uMinimumRange;
        if (m_uRangesPerThread != 0)
        {
            unsigned const uRanges = uThreads * m_uRangesPerThread;
            uRange = (uCount + uRanges - 1) / uRanges;
        }
        m_xTask.SetTotal(uCount);
        m_xTask.SetBatchSize(uRange < m_uMinimumRange ? m_uMinimumRange : uRange);
        Tolva_Task_System::SubmitTask(&m_xTask);
        OfferToMainThread(&m_xTask);
    }
    void Finish()
    {
        if (!m_bSubmitted)
            return;
        m_xTask.YieldUntilTaskFinished(true);
        WithdrawFromMainThread();
        m_bSubmitted = false;
    }
    void Run(T* const* apxItems, unsigned uCount, RangeFunction pfnRange)
    {
        Start(apxItems, uCount, pfnRange);
        Finish();
    }

private:
    static void RunRange(unsigned uFirst, unsigned uCount, unsigned, void* pUser)
    {
        RangePass* const pxPass = static_cast<RangePass*>(pUser);
        pxPass->m_pfnRange(pxPass->m_apxItems, uFirst, uCount);
    }

    Tolva_Task_Array m_xTask;
    T* const* m_apxItems = nullptr;
    RangeFunction m_pfnRange = nullptr;
    unsigned m_uMinimumShared;
    unsigned m_uMinimumRange;
    unsigned m_uRangesPerThread;
    bool m_bSubmitted = false;
};

// A pass over costly items (the islands): each is claimed by itself, so that
// a thread the system takes off its processor, or one that wakes late, holds
// back at most the one item it is working on, and every thread that comes
// finds what is left. The items are cut into one stretch a thread; a thread
// works through its own stretch first (the array task's lanes, by thread: the
// same islands on the same worker step after step) and then takes single
// items from the others' stretches, one fetch-and-add on a stretch's cursor
// a claim. The task's batches only bring threads in: every batch runs the
// claims until no item is left, so those after the first return at once.
// Short arrays, and a pool of fewer than two workers, run on the step's
// thread in order.
template <class T>
class ItemPass
{
public:
    typedef void (*RangeFunction)(T* const* apxItems, unsigned uFirst, unsigned uCount);

    explicit ItemPass(unsigned uMinimumShared)
        : m_xTask(uPROFILE_PHYSICS, 0, 1, &RunBatch, this), m_uMinimumShared(uMinimumShared)
    {
        m_xTask.SetLanesByThread(true);
    }

    void Start(T* const* apxItems, unsigned uCount, RangeFunction pfnRange)
    {
        m_apxItems = apxItems;
        m_pfnRange = pfnRange;
        unsigned uThreads = Tolva_Task_System::GetNumberOfWorkerThreads() + 1;
        m_bSubmitted = IsShared(uCount);
        if (!m_bSubmitted)
        {
            if (uCount != 0)
                pfnRange(apxItems, 0, uCount);
            return;
        }
        if (uThreads > kMaxStretches)
            uThreads = kMaxStretches;
        if (uThreads > uCount)
            uThreads = uCount;
        m_uStretches = uThreads;
        for (unsigned i = 0; i < uThreads; ++i)
        {
            m_axStretches[i].m_uNext.store(uCount * i / uThreads, std::memory_order_relaxed);
            m_axStretches[i].m_uEnd = uCount * (i + 1) / uThreads;
        }
        // A few batches a stretch, so that the task's lanes line up with the
        // stretches and a thread arriving late still finds a batch to claim.
        m_xTask.SetTotal(uThreads * kBatchesAStretch);
        m_xTask.SetBatchSize(1);
        Tolva_Task_System::SubmitTask(&m_xTask);
        OfferToMainThread(&m_xTask);
    }
    void Finish()
    {
        if (!m_bSubmitted)
            return;
        m_xTask.YieldUntilTaskFinished(true);
        WithdrawFromMainThread();
        m_bSubmitted = false;
    }
    void Run(T* const* apxItems, unsigned uCount, RangeFunction pfnRange)
    {
        Start(apxItems, uCount, pfnRange);
        Finish();
    }
    // Whether Start hands out uCount items.
    bool IsShared(unsigned uCount) const { return Tolva_Task_System::IsPassShared(uCount, m_uMinimumShared); }

private:
    static constexpr unsigned kMaxStretches = 16;
    static constexpr unsigned kBatchesAStretch = 4;

    struct alignas(64) Stretch
    {
        std::atomic<unsigned> m_uNext{0};
        unsigned m_uEnd = 0;
    };

    // Claims items one at a time, from the batch's own stretch and then
    // from the others in turn, until every stretch is used up. A cursor
    // runs past its end by at most one claim a batch.
    static void RunBatch(unsigned uBatch, unsigned, unsigned, void* pUser)
    {
        ItemPass* const pxPass = static_cast<ItemPass*>(pUser);
        const unsigned uStretches = pxPass->m_uStretches;
        const unsigned uOwn = (uBatch / kBatchesAStretch) % uStretches;
        for (unsigned k = 0; k < uStretches; ++k)
        {
            Stretch& rxStretch = pxPass->m_axStretches[(uOwn + k) % uStretches];
            if (rxStretch.m_uNext.load(std::memory_order_relaxed) >= rxStretch.m_uEnd)
                continue;
            for (unsigned uItem = rxStretch.m_uNext.fetch_add(1, std::memory_order_relaxed); uItem < rxStretch.m_uEnd;
                 uItem = rxStretch.m_uNext.fetch_add(1, std::memory_order_relaxed))
                pxPass->m_pfnRange(pxPass->m_apxItems, uItem, 1);
        }
    }

    Tolva_Task_Array m_xTask;
    T* const* m_apxItems = nullptr;
    RangeFunction m_pfnRange = nullptr;
    unsigned m_uMinimumShared;
    unsigned m_uStretches = 1;
    bool m_bSubmitted = false;
    Stretch m_axStretches[kMaxStretches];
};

typedef RangePass<Body> BodyPass;
typedef ItemPass<Tolva_Physics_Island> IslandPass;
// A body costs little: a pass needs 32 of them and a range 16 before it is
// shared, and a thread takes two ranges. Two islands are enough, each island
// claimed by itself (solving the smallest costs some µs).
constexpr unsigned kBodiesShared = 32;
constexpr unsigned kBodiesARange = 16;
constexpr unsigned kBodyRangesPerThread = 2;
constexpr unsigned kIslandsShared = 2;
// A sleep check costs some ns a body: the pass is handed out only from this
// many bodies. Below that the step's thread does it sooner by itself than the
// workers, which first have to be woken and then fetch the bodies' lines (440
// bodies: 4 µs alone, 35 to 65 µs shared by four threads).
constexpr unsigned kSleepChecksShared = 4096;

std::unique_ptr<IslandQueue> g_pxActorMovementTask;
std::unique_ptr<IslandPass> g_pxIslandPass;
std::unique_ptr<BodyPass> g_pxBodyPass;
// The step's islands for their pass: in list order, but for the largest,
// moved to the end while the pass is shared (SolveEveryIsland). Nothing
// reads this order but that pass.
std::vector<Tolva_Physics_Island*> g_apxStepIslands;

// The dynamic list as an array, taken again only after a type list changed:
// the passes and the step's loop read it instead of following the links,
// which every step would fetch from whichever thread last wrote each body.
std::vector<Body*> g_apxStepBodies;
uint32_t g_uStepBodiesListCount = 0;
bool g_bStepBodiesTaken = false;

const std::vector<Body*>& GetStepBodies()
{
    const uint32_t uListCount = Body::GetListChangeCount();
    if (g_bStepBodiesTaken && uListCount == g_uStepBodiesListCount)
        return g_apxStepBodies;
    g_apxStepBodies.clear();
    for (Body* pxBody = Body::GetDynamicList(); pxBody; pxBody = pxBody->GetNext())
        g_apxStepBodies.push_back(pxBody);
    g_uStepBodiesListCount = uListCount;
    g_bStepBodiesTaken = true;
    return g_apxStepBodies;
}

// Each body moves, then its broad-phase cells are worked out from where it
// now is, while its lines are still at hand.
void MoveRange(Body* const* apxBodies, unsigned uFirst, unsigned uCount)
{
    for (unsigned i = uFirst; i < uFirst + uCount; ++i)
        Tolva_Physics_System::MoveDynamicObject(apxBodies[i]);
    g_pxNeighbours->PrepareDynamicCells(apxBodies, uFirst, uCount);
}

// The island's pairings were gathered in the order they came (the step
// defers it): each island puts its own list in order on its solving thread.
void SolveIslands(Tolva_Physics_Island* const* apxIslands, unsigned uFirst, unsigned uCount)
{
    for (unsigned i = uFirst; i < uFirst + uCount; ++i)
    {
        const int64_t iSince = Tolva_Physics_StepTimes::Now();
        Tolva_Physics_StepTimes::BeginIsland();
        apxIslands[i]->SortPairings();
        g_pxNeighbours->SolveIsland(apxIslands[i]);
        Tolva_Physics_StepTimes::EndIsland(iSince);
    }
}

// The island of the most bodies (the first of them), whose set-up and solve
// is most of the pass's time.
unsigned FindLargestIsland(Tolva_Physics_Island* const* apxIslands, unsigned uCount)
{
    unsigned uLargest = 0;
    for (unsigned i = 1; i < uCount; ++i)
        if (apxIslands[i]->GetBodyCount() > apxIslands[uLargest]->GetBodyCount())
            uLargest = i;
    return uLargest;
}

// Every island of the step, solved in parallel (in list order without the
// pass, before Initialise). Shared, the largest island is solved on this
// thread while the pass hands out the others: its pair tests go to the
// workers and to the thread waiting for the step, and this thread, done
// with its own work only when that island is, does not sit in the pass's
// wait while the tests want threads (a thread of the pass that took the
// island left this one idle for them).
void SolveEveryIsland()
{
    g_apxStepIslands.clear();
    for (Tolva_Physics_Island* pxIsland = Tolva_Physics_Island::GetFirstIsland(); pxIsland;
         pxIsland = pxIsland->GetNextIsland())
        g_apxStepIslands.push_back(pxIsland);
    const unsigned uIslands = static_cast<unsigned>(g_apxStepIslands.size());
    Tolva_Physics_Island** const apxIslands = g_apxStepIslands.data();
    const int64_t iSince = Tolva_Physics_StepTimes::Now();
    if (g_pxIslandPass != nullptr && g_pxIslandPass->IsShared(uIslands))
    {
        std::swap(apxIslands[FindLargestIsland(apxIslands, uIslands)], apxIslands[uIslands - 1]);
        g_pxIslandPass->Start(apxIslands, uIslands - 1, &SolveIslands);
        SolveIslands(apxIslands, uIslands - 1, 1);
        g_pxIslandPass->Finish();
    }
    else if (g_pxIslandPass != nullptr)
        g_pxIslandPass->Run(g_apxStepIslands.data(), uIslands, &SolveIslands);
    else if (uIslands != 0)
        SolveIslands(g_apxStepIslands.data(), 0, uIslands);
    Tolva_Physics_StepTimes::NoteShared(iSince);
}

// A body's sleep check reads and writes that body alone (a constraint's
// wake flag is atomic): the bodies are checked in parallel.
void CheckSleepRange(Body* const* apxBodies, unsigned uFirst, unsigned uCount)
{
    // A body asleep is left as it is by its check: its state is not read.
    constexpr uint32_t uNotSleepChecked = Body::uFLAG_IGNORE | Body::uFLAG_STATIC |
                                          Body::uFLAG_EXTERNALLY_CONTROLLED | Body::uFLAG_ACTOR | Body::uFLAG_ASLEEP;
    for (unsigned i = uFirst; i < uFirst + uCount; ++i)
        if (!(apxBodies[i]->GetFlags() & uNotSleepChecked))
            g_pxNeighbours->CheckSleepStatus(*apxBodies[i]);
}

// Without the pass (before Initialise) the bodies are done here in order.
void RunBodyPass(Body* const* apxBodies, unsigned uCount, BodyPass::RangeFunction pfnRange)
{
    const int64_t iSince = Tolva_Physics_StepTimes::Now();
    if (g_pxBodyPass != nullptr)
        g_pxBodyPass->Run(apxBodies, uCount, pfnRange);
    else if (uCount != 0)
        pfnRange(apxBodies, 0, uCount);
    Tolva_Physics_StepTimes::NoteShared(iSince);
}

// Without the queues (before Initialise) the items run here in list order.
template <class T, T* (*pfnNext)(const T*)>
void RunQueue(Tolva_Task_Queue<T, pfnNext>* pxQueue, T* pxFirst, void (*pfnCallback)(T*))
{
    const int64_t iSince = Tolva_Physics_StepTimes::Now();
    if (pxQueue != nullptr)
        pxQueue->Run(pxFirst);
    else
        for (T* pxItem = pxFirst; pxItem != nullptr;)
        {
            T* pxNext = pfnNext(pxItem);
            pfnCallback(pxItem);
            pxItem = pxNext;
        }
    Tolva_Physics_StepTimes::NoteShared(iSince);
}

Tolva_Task_Function& GetMainTask()
{
    static Tolva_Task_Function s_xMainTask(uPROFILE_PHYSICS, &Tolva_Physics_System::UpdateThread);
    return s_xMainTask;
}

bool HasDefinitionOrIgnore(Tolva_Physics_RigidBodyInstance& rxBody)
{
    if (rxBody.GetDefinition() != nullptr)
        return true;
    rxBody.SetFlags(rxBody.GetFlags() | Tolva_Physics_RigidBodyInstance::uFLAG_IGNORE);
    return false;
}

void EmptyCollisionReports(Tolva_Physics_RigidBodyInstance& rxBody)
{
    g_pxNeighbours->EmptyCollisionReportLists(rxBody);
    rxBody.SetFlags(rxBody.GetFlags() & ~Tolva_Physics_RigidBodyInstance::uFLAG_ENVIRONMENT_EFFECT_REPORTED);
}

bool IslandHoldsOverlap(const Tolva_Physics_Island* pxIsland, const Tolva_Bounding_Box& rxBox)
{
    for (const Tolva_Physics_Island_BodyNode* pxNode = pxIsland->GetBodies(); pxNode; pxNode = pxNode->m_pxNext)
        if (pxNode->m_pxBody->GetCollisionTestAABB().Intersects(rxBox))
            return true;
    return false;
}

// Moves every actor once for the whole frame; actors whose boxes overlap,
// directly or through others, share an island and move on one worker.
// Actor moves on several workers read the bodies they meet at their
// rendering positions; stored ones out of date are worked out here, on one
// thread, so that no actor task writes a body another task reads.
void BringRenderingPositionsUpToDate()
{
    using Body = Tolva_Physics_RigidBodyInstance;
    for (Body* pxList : {Body::GetStaticList(), Body::GetExternallyControlledList(), Body::GetDynamicList()})
        for (Body* pxBody = pxList; pxBody; pxBody = pxBody->GetNext())
            if (!pxBody->IsRenderingPositionValid())
                pxBody->CalculateRenderingPosition();
}

void ActorPass(double dStep, float fGravityScalar)
{
    g_pxNeighbours->ResetAllCollisionEffectReports();
    g_pxNeighbours->ResetAllCollisionReports();
    for (Tolva_Physics_RigidBodyInstance* pxBody = Tolva_Physics_RigidBodyInstance::GetDynamicList(); pxBody;
         pxBody = pxBody->GetNext())
        EmptyCollisionReports(*pxBody);

    g_pxNeighbours->RebuildStaticBroadphaseIfChanged();
    g_pxNeighbours->EmptyExternallyControlledBroadphase();
    for (Tolva_Physics_RigidBodyInstance* pxBody = Tolva_Physics_RigidBodyInstance::GetExternallyControlledList();
         pxBody; pxBody = pxBody->GetNext())
    {
        uint32_t uFlags = pxBody->GetFlags() & ~(uFLAG_WAS_ON_FLOOR | uFLAGS_CONTACT);
        if (pxBody->GetFlags() & uFLAG_ON_FLOOR)
            uFlags |= uFLAG_WAS_ON_FLOOR;
        pxBody->SetFlags(uFlags);
        EmptyCollisionReports(*pxBody);
        if (HasDefinitionOrIgnore(*pxBody) && !pxBody->IsIgnore() && !(pxBody->GetFlags() & uFLAG_IGNORES_DYNAMIC))
            g_pxNeighbours->InsertExternallyControlled(*pxBody);
    }

    g_pxNeighbours->UpdateRestFrames();

    Tolva_Physics_Island::EmptyArena();
    const float fActorTimeDelta = static_cast<float>(std::floor(g_fTimeLeft / dStep + dSTEP_TOLERANCE));
    g_fActorTimeDelta = fActorTimeDelta;
    const float fJumpScale = fGravityScalar * fActorTimeDelta * static_cast<float>(dStep) *
                             Tolva_Physics_System::GetGameTimeScale();
    for (Tolva_Physics_RigidBodyInstance* pxBody = Tolva_Physics_RigidBodyInstance::GetDynamicList(); pxBody;
         pxBody = pxBody->GetNext())
    {
        const uint32_t uFlags = pxBody->GetFlags();
        if (!(uFlags & Tolva_Physics_RigidBodyInstance::uFLAG_ACTOR) || !HasDefinitionOrIgnore(*pxBody) ||
            pxBody->IsIgnore())
            continue;
        Tolva_Physics_Island* pxOwn = Tolva_Physics_Island::Create();
        if (pxOwn != nullptr && !pxOwn->AddBody(pxBody))
            pxOwn = nullptr;
        if (uFlags & Tolva_Physics_RigidBodyInstance::uFLAG_FEELS_GRAVITY)
            pxBody->SetActorJumpVelocity(pxBody->GetActorJumpVelocity() +
                                         pxBody->GetGravityDirection() * (fJumpScale * pxBody->GetGravityScale()));
        else if (uFlags & Tolva_Physics_RigidBodyInstance::uFLAG_ACTOR_MOVES_AS_VEHICLE)
            pxBody->SetActorJumpVelocity(Tolva_AVector3());
        g_pxNeighbours->PreMoveActor(*pxBody);
        if (pxOwn == nullptr)
            continue;   // the heap is exhausted: the actor does not move this frame
        for (Tolva_Physics_Island* pxIsland = pxOwn->GetNextIsland(); pxIsland; pxIsland = pxIsland->GetNextIsland())
            if (IslandHoldsOverlap(pxIsland, pxBody->GetCollisionTestAABB()))
                pxIsland->MergeIsland(pxBody->GetIsland());
    }
    if (Tolva_Physics_Island::GetFirstIsland())
        BringRenderingPositionsUpToDate();
    Tolva_Physics_Island* const pxFirstIsland = Tolva_Physics_Island::GetFirstIsland();
    Tolva_Physics_RigidBodyInstance::BeginParallelActorMoves(pxFirstIsland);
    RunQueue(g_pxActorMovementTask.get(), pxFirstIsland, &Tolva_Physics_System::MoveActorIsland);
    Tolva_Physics_RigidBodyInstance::EndParallelActorMoves(pxFirstIsland);
}

void FixedStep(double dStep, float fGravityScalar, const Tolva_AVector3& rxGravityDirection)
{
    Tolva_Physics_StepTimes::BeginStep();
    g_pxNeighbours->SolverBegin();
    g_pxNeighbours->UpdateForceFields();
    const float fStepSquared = static_cast<float>(dStep * dStep);
    g_fGravityStrength = fStepSquared * g_fPhysicsGravityScalar;
    g_xForceEffectDueToGravity = rxGravityDirection * (fStepSquared * fGravityScalar);

    const std::vector<Body*>& rapxBodies = GetStepBodies();
    Body* const* const apxBodies = rapxBodies.data();
    const unsigned uBodies = static_cast<unsigned>(rapxBodies.size());
    // The bodies move on the workers, and their broad-phase cells are worked
    // out there, while this thread empties the broad phase and the islands,
    // which the bodies do not touch.
    g_pxNeighbours->BeginDynamicCells(apxBodies, uBodies);
    if (g_pxBodyPass != nullptr)
    {
        const int64_t iSince = Tolva_Physics_StepTimes::Now();
        g_pxBodyPass->Start(apxBodies, uBodies, &MoveRange);
        Tolva_Physics_StepTimes::NoteShared(iSince);
    }
    g_pxNeighbours->EmptyRagdollBroadphase();
    g_pxNeighbours->TriggerRagdollUpdate();
    Tolva_Physics_Island::EmptyArena();
    g_pxNeighbours->EmptyDynamicBroadphase();
    if (g_pxBodyPass != nullptr)
    {
        const int64_t iSince = Tolva_Physics_StepTimes::Now();
        g_pxBodyPass->Finish();
        Tolva_Physics_StepTimes::NoteShared(iSince);
    }
    else
        RunBodyPass(apxBodies, uBodies, &MoveRange);

    g_pxNeighbours->UpdateConstraints();
    // The bodies the loop below tests, in its order, so that their tests can
    // be worked out together first.
    g_pxNeighbours->PrepareDynamicTests(apxBodies, uBodies);
    Tolva_Physics_Island::SetPairingOrderDeferred(true);
    for (unsigned uBody = 0; uBody < uBodies; ++uBody)
    {
        Body* const pxBody = apxBodies[uBody];
        if (pxBody->IsIgnore())
            continue;
        g_pxNeighbours->TestAgainstStatic(*pxBody);
        if (!(pxBody->GetFlags() & uFLAG_IGNORES_EXTERNALLY_CONTROLLED))
            g_pxNeighbours->TestAgainstExternallyControlled(*pxBody);
        if (!(pxBody->GetFlags() & uFLAG_IGNORES_DYNAMIC))
            g_pxNeighbours->TestAndInsertDynamic(*pxBody);
        if (pxBody->GetIsland() == nullptr && !pxBody->IsAsleep())
            if (Tolva_Physics_Island* pxIsland = Tolva_Physics_Island::Create())
                pxIsland->AddBody(pxBody);
    }
    g_pxNeighbours->EndPreparedTests();
    g_pxNeighbours->FinishRagdollUpdate();
    g_pxNeighbours->UpdateRagdollBroadphaseAndIslands();
    Tolva_Physics_Island::SetPairingOrderDeferred(false);
    g_pxNeighbours->SetDynamicBroadphaseValid(true);
    g_pxNeighbours->RemoveBrokenPairings();
    g_pxNeighbours->SetDynamicBroadphaseValid(false);

    // Bodies outside islands are shared between the solving tasks: what
    // pairings need of them is prepared and applied here, on this thread.
    Tolva_Physics_Pairing::PrepareSharedBodies();
    SolveEveryIsland();
    Tolva_Physics_Pairing::ApplySharedBodyNotices();
    g_pxNeighbours->SolverEnd();

    if (uBodies < kSleepChecksShared)
        CheckSleepRange(apxBodies, 0, uBodies);
    else
        RunBodyPass(apxBodies, uBodies, &CheckSleepRange);
    Tolva_Physics_StepTimes::EndStep();
}

struct LifeCycleCall
{
    const char* szName;
    void (*pfnCall)();
};

void RunLifeCycle(std::initializer_list<LifeCycleCall> xCalls)
{
    for (const LifeCycleCall& rxCall : xCalls)
    {
        if (rxCall.pfnCall != nullptr)
            rxCall.pfnCall();
        g_pxNeighbours->LifeCycle(rxCall.szName);
    }
}
} // namespace
} // namespace Tolva_Physics_System_Local


void Tolva_Physics_System::Neighbours::MoveBase(Tolva_Physics_RigidBodyInstance& rxBody) { rxBody.MoveBase(); }
void Tolva_Physics_System::Neighbours::MoveActor(Tolva_Physics_RigidBodyInstance& rxBody) { rxBody.MoveActor(); }
void Tolva_Physics_System::Neighbours::PreMoveActor(Tolva_Physics_RigidBodyInstance& rxBody) { rxBody.PreMoveActor(); }
void Tolva_Physics_System::Neighbours::CheckSleepStatus(Tolva_Physics_RigidBodyInstance& rxBody)
{
    rxBody.CheckSleepStatus();
}

void Tolva_Physics_System::Neighbours::SolverBeginFrame() { Tolva_Physics_Solver::BeginFrame(); }
void Tolva_Physics_System::Neighbours::SolverEndFrame() { Tolva_Physics_Solver::EndFrame(); }
void Tolva_Physics_System::Neighbours::SolverBegin() { Tolva_Physics_Solver::Begin(); }
void Tolva_Physics_System::Neighbours::SolverEnd() { Tolva_Physics_Solver::End(); }
void Tolva_Physics_System::Neighbours::SolveIsland(Tolva_Physics_Island* pxIsland)
{
    Tolva_Physics_Solver::SolveIsland(pxIsland);
}
void Tolva_Physics_System::Neighbours::UpdateConstraints() { Tolva_Physics_Constraint_System::Update(); }
void Tolva_Physics_System::Neighbours::RemoveBrokenPairings() { Tolva_Physics_Pairing::RemoveBrokenParings(); }
void Tolva_Physics_System::Neighbours::UpdateForceFields() { Tolva_Physics_ForceField::UpdateAll(); }
void Tolva_Physics_System::Neighbours::UpdateRestFrames() { Tolva_Physics_RestFrame::UpdateAll(); }
void Tolva_Physics_System::Neighbours::ResetAllCollisionReports()
{
    Tolva_Physics_RigidBodyInstance::ResetAllCollisionReports();
}
void Tolva_Physics_System::Neighbours::EmptyCollisionReportLists(Tolva_Physics_RigidBodyInstance& rxBody)
{
    rxBody.EmptyCollisionReportLists();
}
void Tolva_Physics_System::Neighbours::FillPartialLists() { Tolva_Physics_RigidBodyInstance::FillPartialLists(); }

void Tolva_Physics_System::Neighbours::ResetAllCollisionEffectReports()
{
    Tolva_Physics_CollisionFX_Report_System::ClearAllReports();
}
void Tolva_Physics_System::Neighbours::RebuildStaticBroadphaseIfChanged()
{
    Tolva_Physics_Broadphase_System::UpdateIfStaticObjectsHaveChanged();
}
void Tolva_Physics_System::Neighbours::EmptyExternallyControlledBroadphase()
{
    Tolva_Physics_Broadphase_System::ResetExternalControlBroadphase();
}
void Tolva_Physics_System::Neighbours::InsertExternallyControlled(Tolva_Physics_RigidBodyInstance& rxBody)
{
    Tolva_Physics_Broadphase_System::AddObjectToExternalControlBroadphase(&rxBody, false, true);
}
void Tolva_Physics_System::Neighbours::EmptyDynamicBroadphase() { Tolva_Physics_Broadphase_System::ResetDynamicBroadphase(); }
void Tolva_Physics_System::Neighbours::EmptyRagdollBroadphase() { Tolva_Physics_Broadphase_System::ResetRagdollBroadphase(); }
void Tolva_Physics_System::Neighbours::TriggerRagdollUpdate() { Tolva_Physics_Ragdoll_System::TriggerRagdollUpdate(); }
void Tolva_Physics_System::Neighbours::FinishRagdollUpdate() { Tolva_Physics_Ragdoll_System::FinishRagdollUpdate(); }
void Tolva_Physics_System::Neighbours::UpdateRagdollBroadphaseAndIslands()
{
    Tolva_Physics_Ragdoll_System::UpdateBroadphaseAndIslands();
}
void Tolva_Physics_System::Neighbours::UpdateRagdollAnimations() { Tolva_Physics_Ragdoll_System::UpdateAnimations(); }
void Tolva_Physics_System::Neighbours::TestAgainstStatic(Tolva_Physics_RigidBodyInstance& rxBody)
{
    Tolva_Physics_Broadphase_System::AddObjectToStaticBroadphase(&rxBody, true, false);
}
void Tolva_Physics_System::Neighbours::TestAgainstExternallyControlled(Tolva_Physics_RigidBodyInstance& rxBody)
{
    Tolva_Physics_Broadphase_System::AddObjectToExternalControlBroadphase(&rxBody, true, false);
}
void Tolva_Physics_System::Neighbours::TestAndInsertDynamic(Tolva_Physics_RigidBodyInstance& rxBody)
{
    Tolva_Physics_Broadphase_System::AddObjectToDynamicBroadphase(&rxBody, true, true);
}
void Tolva_Physics_System::Neighbours::BeginDynamicCells(Tolva_Physics_RigidBodyInstance* const* apxBodies,
                                                        unsigned int uCount)
{
    Tolva_Physics_Broadphase_System::BeginDynamicCells(apxBodies, uCount);
}
void Tolva_Physics_System::Neighbours::PrepareDynamicCells(Tolva_Physics_RigidBodyInstance* const* apxBodies,
                                                          unsigned int uFirst, unsigned int uCount)
{
    Tolva_Physics_Broadphase_System::PrepareDynamicCells(apxBodies, uFirst, uCount);
}
void Tolva_Physics_System::Neighbours::PrepareDynamicTests(Tolva_Physics_RigidBodyInstance* const* apxBodies,
                                                          unsigned int uCount)
{
    Tolva_Physics_Broadphase_System::PrepareDynamicTests(apxBodies, uCount);
}
void Tolva_Physics_System::Neighbours::EndPreparedTests() { Tolva_Physics_Broadphase_System::EndPreparedTests(); }
void Tolva_Physics_System::Neighbours::SetDynamicBroadphaseValid(bool bValid)
{
    Tolva_Physics_Broadphase_System::SetIsDynamicBroadphaseValid(bValid);
}

bool Tolva_Physics_System::DoesOBBIntersectStaticObjects(const Tolva_OBB& rxBox, int iHandleToIgnore)
{
    return Tolva_Physics_Broadphase_System::DoesBoundingBoxIntersectObjects(rxBox, iHandleToIgnore, true, false);
}

bool Tolva_Physics_System::DoesOBBIntersectDynamicObjects(const Tolva_OBB& rxBox, int iHandleToIgnore)
{
    return Tolva_Physics_Broadphase_System::DoesBoundingBoxIntersectObjects(rxBox, iHandleToIgnore, false, true);
}

void Tolva_Physics_System::SetNeighbours(Neighbours* pxNeighbours)
{
    Tolva_Physics_System_Local::g_pxNeighbours = pxNeighbours ? pxNeighbours : &Tolva_Physics_System_Local::g_xNoNeighbours;
}

void Tolva_Physics_System::Initialise()
{
    Tolva_Physics_System_Local::g_xGravityDirection = Tolva_AVector3(0.0f, 1.0f, 0.0f);
    Tolva_Physics_System_Local::RunLifeCycle({{"Tolva_Physics_Solver::Initialise", &Tolva_Physics_Solver::Initialise},
                  {"Tolva_Physics_Broadphase_System::Initialise", &Tolva_Physics_Broadphase_System::Initialise},
                  {"Tolva_Physics_Environment::Initialise", nullptr},
                  {"Tolva_Physics_RigidBodyInstance::Initialise", &Tolva_Physics_RigidBodyInstance::Initialise},
                  {"Tolva_Physics_RestFrame::Initialise", &Tolva_Physics_RestFrame::Initialise},
                  {"Tolva_Physics_Constraint_System::Initialise", &Tolva_Physics_Constraint_System::Initialise},
                  {"Tolva_Physics_Ragdoll_System::Initialise", &Tolva_Physics_Ragdoll_System::Initialise},
                  {"Tolva_Physics_CollisionFX_Report_System::Initialise", &Tolva_Physics_CollisionFX_Report_System::Initialise}});
    Tolva_Physics_System_Local::g_fTimeLeft = 0.0f;
    Tolva_Physics_System_Local::g_fActorTimeDelta = 1.0f;
    Tolva_Physics_System_Local::g_fPhysicsGravityScalar = 10.0f;
    s_fGameTimeScale = 1.0f;
    Tolva_Physics_System_Local::g_uPhysicsUpdateCount = 0;
    Tolva_Physics_System_Local::g_pxIslandPass =
        std::make_unique<Tolva_Physics_System_Local::IslandPass>(Tolva_Physics_System_Local::kIslandsShared);
    Tolva_Physics_System_Local::g_pxBodyPass = std::make_unique<Tolva_Physics_System_Local::BodyPass>(
        Tolva_Physics_System_Local::kBodiesShared, Tolva_Physics_System_Local::kBodiesARange,
        Tolva_Physics_System_Local::kBodyRangesPerThread);
    Tolva_Physics_System_Local::g_pxActorMovementTask = std::make_unique<Tolva_Physics_System_Local::IslandQueue>(Tolva_Physics_System_Local::uPROFILE_PHYSICS, &MoveActorIsland);
}

void Tolva_Physics_System::Reset()
{
    Tolva_Physics_System_Local::RunLifeCycle({{"Tolva_Physics_Environment::Reset", &Tolva_Physics_Environment::Reset},
                  {"Tolva_Physics_RigidBodyInstance::Reset", &Tolva_Physics_RigidBodyInstance::Reset},
                  {"Tolva_Physics_Pairing::Reset", &Tolva_Physics_Pairing::Reset},
                  {"Tolva_Physics_Ragdoll_System::Reset", &Tolva_Physics_Ragdoll_System::Reset},
                  {"Tolva_Physics_Object::Reset", &Tolva_Physics_Object::Reset},
                  {"Tolva_Physics_PlacedBodies::Reset", &Tolva_Physics_PlacedBodies::Reset},
                  {"Tolva_Physics_RestFrame::Reset", &Tolva_Physics_RestFrame::Reset},
                  {"Tolva_Physics_Constraint_System::Reset", &Tolva_Physics_Constraint_System::Reset},
                  {"Tolva_Physics_CollisionFX_Report_System::Reset", &Tolva_Physics_CollisionFX_Report_System::Reset}});
    Tolva_Physics_System_Local::g_fTimeLeft = 0.0f;
    Tolva_Physics_System_Local::g_fActorTimeDelta = 1.0f;
    Tolva_Physics_System_Local::g_uPhysicsUpdateCount = 0;
    Tolva_Physics_System_Local::g_bCachedDynamicListAvailable = false;
    Tolva_Physics_System_Local::RunLifeCycle({{"Tolva_Physics_Broadphase_System::Reset", &Tolva_Physics_Broadphase_System::Reset},
                  {"Tolva_Physics_ForceField::ResetAll", &Tolva_Physics_ForceField::ResetAll},
                  {"Tolva_Physics_Solver::Reset", &Tolva_Physics_Solver::Reset}});
}

void Tolva_Physics_System::Shutdown()
{
    Tolva_Physics_System_Local::RunLifeCycle({{"Tolva_Physics_Environment::Shutdown", &Tolva_Physics_Environment::Shutdown},
                  {"Tolva_Physics_RigidBodyInstance::Shutdown", &Tolva_Physics_RigidBodyInstance::Shutdown},
                  {"Tolva_Physics_Pairing::Reset", &Tolva_Physics_Pairing::Reset},
                  {"Tolva_Physics_Ragdoll_System::Shutdown", &Tolva_Physics_Ragdoll_System::Shutdown},
                  {"Tolva_Physics_RestFrame::Shutdown", &Tolva_Physics_RestFrame::Shutdown},
                  {"Tolva_Physics_Constraint_System::Shutdown", &Tolva_Physics_Constraint_System::Shutdown},
                  {"Tolva_Physics_CollisionFX_Report_System::Shutdown", &Tolva_Physics_CollisionFX_Report_System::Shutdown},
                  {"Tolva_Physics_ForceField::ResetAll", &Tolva_Physics_ForceField::ResetAll},
                  {"Tolva_Physics_Broadphase_System::Shutdown", &Tolva_Physics_Broadphase_System::Shutdown},
                  {"Tolva_Physics_Solver::Shutdown", &Tolva_Physics_Solver::Shutdown},
                  {"Tolva_Physics_Object::Reset", &Tolva_Physics_Object::Reset},
                  {"Tolva_Physics_PlacedBodies::Reset", &Tolva_Physics_PlacedBodies::Reset}});
    Tolva_Physics_System_Local::g_pxIslandPass.reset();
    Tolva_Physics_System_Local::g_pxBodyPass.reset();
    Tolva_Physics_System_Local::g_pxActorMovementTask.reset();
}

void Tolva_Physics_System::Update()
{
    AccumulateFrameTime(Tolva_Timers::IsSystemPaused(), Tolva_Timers::GetGameTimeScale(), Tolva_Timers::GetGameTime());
}

void Tolva_Physics_System::AccumulateFrameTime(bool bPaused, float fGameTimeScale, float fScaledFrameTime)
{
    const float fScale = bPaused ? 0.0f : fGameTimeScale;
    if (!std::isfinite(fScale) || !std::isfinite(fScaledFrameTime))
    {
        // Once in the accumulator, such a time would stop the world for good.
        Tolva_CommandConsole::Printf("Physics: frame time %f at game time scale %f is not a time; the frame is not "
                                     "simulated", static_cast<double>(fScaledFrameTime), static_cast<double>(fScale));
        return;
    }
    s_fGameTimeScale = fScale > 1.0f ? 1.0f : fScale;
    if (s_fGameTimeScale < Tolva_Physics_System_Local::fSMALLEST_TIME)
        return;
    const float fTime = fScaledFrameTime / s_fGameTimeScale;
    if (!(fTime >= Tolva_Physics_System_Local::fSMALLEST_TIME))
        return;
    Tolva_Physics_System_Local::g_fTimeLeft += fTime;
}

void Tolva_Physics_System::TakeActorViewSnapshot()
{
    ActorView& rxView = Tolva_Physics_System_Local::g_xActorView;
    rxView = ActorView();
    const unsigned int uCamera = Tolva_Camera::GetCameraIndex();
    if (uCamera >= Tolva_Camera::kuMaxCameras)
        return;   // none selected yet
    const Tolva_CameraData& rxCamera = Tolva_Camera::GetCameraStorage(uCamera);
    rxView.m_afCameraPosition[0] = rxCamera.m_xPosition.x;
    rxView.m_afCameraPosition[1] = rxCamera.m_xPosition.y;
    rxView.m_afCameraPosition[2] = rxCamera.m_xPosition.z;
    rxView.m_fOneOverTanHalfVerticalFOV = rxCamera.m_fOneOverTanHalfVerticalFOV;
    rxView.m_fViewportHeight = static_cast<float>(Tolva_Viewport::GetHeight());
    rxView.m_bHasCamera = true;
}

const Tolva_Physics_System::ActorView& Tolva_Physics_System::GetActorView() { return Tolva_Physics_System_Local::g_xActorView; }

void Tolva_Physics_System::SetActorVehicleGroundTestDistanceDelta(float fDelta)
{
    if (std::isfinite(fDelta))
        s_fActorVehicle_GroundTestDistanceDelta = fDelta;
}

void Tolva_Physics_System::SetActorVehicleMaxSquareExtent(float fExtent)
{
    if (std::isfinite(fExtent))
        s_fActorVehicle_MaxSquareExtent = fExtent;
}

void Tolva_Physics_System::LateUpdateStart()
{
    TakeActorViewSnapshot();
    Tolva_Physics_System_Local::g_bCachedDynamicListAvailable = false;
    Tolva_Physics_System_Local::g_pxNeighbours->FillPartialLists();
    Tolva_Physics_System_Local::g_bCachedDynamicListAvailable = true;
    Tolva_Task_Function& rxMainTask = Tolva_Physics_System_Local::GetMainTask();
    rxMainTask.SetNoHelping(true);
    // Offers of an earlier step that nobody took.
    while (Tolva_Physics_System_Local::GetWaiterSignal().Platform_TryWait())
    {
    }
    Tolva_Physics_System_Local::WithdrawFromMainThread();
    Tolva_Physics_System_Local::g_bMainThreadWaits.store(!Tolva_Task_System::IsRunningSynchronously(),
                                                         std::memory_order_release);
    Tolva_Task_System::SubmitTask(&rxMainTask);
}

void Tolva_Physics_System::LateUpdateEnd()
{
    WaitForLateUpdate();
    UpdateRagdollAnimations();
}

void Tolva_Physics_System::WaitForLateUpdate()
{
    // Until the step ends, this thread runs instances of what it offers.
    namespace Local = Tolva_Physics_System_Local;
    const int64_t iLookUntil = Tolva_Task_System::AreLongLooksWorthwhile()
                                   ? Tolva_SpinClockNanoseconds() + Local::kMainLookNanoseconds
                                   : 0;
    while (Local::g_bMainThreadWaits.load(std::memory_order_acquire))
    {
        Local::TakeWaiterSignal(iLookUntil);
        if (Tolva_Task* pxTask = Local::g_pxOfferedTask.load(std::memory_order_acquire))
            Tolva_Task_System::DoTask(pxTask);
    }
    Tolva_Physics_System_Local::GetMainTask().YieldUntilTaskFinished(false);
    Tolva_Physics_System_Local::g_bPhysicsMainTaskStarted.store(false, std::memory_order_release);
}

void Tolva_Physics_System::UpdateRagdollAnimations() { Tolva_Physics_System_Local::g_pxNeighbours->UpdateRagdollAnimations(); }

void Tolva_Physics_System::UpdateThread()
{
    Tolva_Physics_System_Local::g_bPhysicsMainTaskStarted.store(true, std::memory_order_release);
    Tolva_Physics_StepTimes::BeginUpdate();
    const double dStep = GetTimeStep();
    const float fGravityScalar = Tolva_Physics_System_Local::g_fPhysicsGravityScalar;
    const Tolva_AVector3 xGravityDirection = Tolva_Physics_System_Local::g_xGravityDirection;

    // The time in steps; past seven, whole steps are dropped at once (the
    // fraction of a step is kept), so that a long stall costs seven steps.
    double dSteps = Tolva_Physics_System_Local::g_fTimeLeft / dStep;
    if (dSteps > Tolva_Physics_System_Local::iMAXIMUM_STEPS_PER_FRAME + Tolva_Physics_System_Local::dSTEP_TOLERANCE)
    {
        const double dFraction = dSteps - std::floor(dSteps + Tolva_Physics_System_Local::dSTEP_TOLERANCE);
        dSteps = dFraction > Tolva_Physics_System_Local::dSTEP_TOLERANCE ? Tolva_Physics_System_Local::iMAXIMUM_STEPS_PER_FRAME - 1 + dFraction : Tolva_Physics_System_Local::iMAXIMUM_STEPS_PER_FRAME;
        Tolva_Physics_System_Local::g_fTimeLeft = static_cast<float>(dSteps * dStep);
    }
    const unsigned uSteps = static_cast<unsigned>(std::floor(dSteps + Tolva_Physics_System_Local::dSTEP_TOLERANCE));

    Tolva_Physics_System_Local::g_bFirstUpdateThisFrame = true;
    if (uSteps > 0)
        Tolva_Physics_System_Local::ActorPass(dStep, fGravityScalar);
    Tolva_Physics_System_Local::g_pxNeighbours->SolverBeginFrame();
    const uint32_t uFirstCount = Tolva_Physics_System_Local::g_uPhysicsUpdateCount;
    for (unsigned uStep = 0; uStep < uSteps; ++uStep)
    {
        const double dLeft = (dSteps - uStep - 1) * dStep;
        Tolva_Physics_System_Local::g_fTimeLeft = dLeft > 0.0 ? static_cast<float>(dLeft) : 0.0f;
        if (s_pfnBeginUpdateCallback != nullptr)
            s_pfnBeginUpdateCallback(Tolva_Physics_System_Local::g_uPhysicsUpdateCount - uFirstCount, uSteps);
        ++Tolva_Physics_System_Local::g_uPhysicsUpdateCount;
        Tolva_Physics_System_Local::FixedStep(dStep, fGravityScalar, xGravityDirection);
        Tolva_Physics_System_Local::g_bFirstUpdateThisFrame = false;
    }
    Tolva_Physics_System_Local::g_pxNeighbours->SolverEndFrame();
    // Workers reported in whatever order they ran: game code reads the lists
    // in one order.
    if (uSteps > 0)
        Tolva_Physics_RigidBodyInstance::SortAllCollisionReports();
    Tolva_Physics_StepTimes::EndUpdate();
    // The main thread's last wake-up: the step is over.
    if (Tolva_Physics_System_Local::g_bMainThreadWaits.exchange(false, std::memory_order_acq_rel))
        Tolva_Physics_System_Local::GetWaiterSignal().Platform_Signal();
}

void Tolva_Physics_System::MoveDynamicObject(Tolva_Physics_RigidBodyInstance* pxBody)
{
    pxBody->SetIsland(nullptr);
    if (pxBody->GetFlags() & Tolva_Physics_RigidBodyInstance::uFLAG_ACTOR)
        return;
    if (!Tolva_Physics_System_Local::HasDefinitionOrIgnore(*pxBody) || pxBody->IsIgnore())
        return;
    pxBody->SetFlags(pxBody->GetFlags() & ~Tolva_Physics_System_Local::uFLAG_TOUCHED_BY_WIDE_AWAKE);
    if (pxBody->IsAsleep())
        return;
    const uint32_t uFlags = pxBody->GetFlags();
    if (uFlags & Tolva_Physics_RigidBodyInstance::uFLAG_FEELS_GRAVITY)
    {
        const Tolva_AVector3 xGravity =
            (uFlags & Tolva_Physics_RigidBodyInstance::uFLAG_USE_OWN_GRAVITY_DIRECTION)
                ? pxBody->GetOwnGravityDirection() * (Tolva_Physics_System_Local::g_fGravityStrength * pxBody->GetGravityScale())
                : Tolva_Physics_System_Local::g_xForceEffectDueToGravity * pxBody->GetGravityScale();
        pxBody->SetVelocityChange(pxBody->GetVelocityChange() + xGravity);
    }
    Tolva_Physics_System_Local::g_pxNeighbours->MoveBase(*pxBody);
    pxBody->SetVelocityChange(Tolva_AVector3());
}

void Tolva_Physics_System::MoveActorIsland(Tolva_Physics_Island* pxIsland)
{
    for (Tolva_Physics_Island_BodyNode* pxNode = pxIsland->GetBodies(); pxNode; pxNode = pxNode->m_pxNext)
    {
        Tolva_Physics_RigidBodyInstance& rxBody = *pxNode->m_pxBody;
        if (!Tolva_Physics_System_Local::HasDefinitionOrIgnore(rxBody) || rxBody.IsIgnore())
            continue;
        rxBody.SetIsland(nullptr);
        Tolva_Physics_System_Local::g_pxNeighbours->MoveActor(rxBody);
    }
}

void Tolva_Physics_System::OfferToWaitingThread(Tolva_Task* pxTask) { Tolva_Physics_System_Local::OfferToMainThread(pxTask); }
void Tolva_Physics_System::WithdrawFromWaitingThread() { Tolva_Physics_System_Local::WithdrawFromMainThread(); }
Tolva_Task* Tolva_Physics_System::OfferInPlaceOfCurrent(Tolva_Task* pxTask)
{
    return Tolva_Physics_System_Local::OfferInPlaceOf(pxTask);
}
void Tolva_Physics_System::PutBackOffer(Tolva_Task* pxTask, Tolva_Task* pxPrevious)
{
    Tolva_Physics_System_Local::PutBackOffer(pxTask, pxPrevious);
}

float Tolva_Physics_System::GetTimeLeft() { return Tolva_Physics_System_Local::g_fTimeLeft; }

namespace Tolva_Physics_System_Local
{
namespace
{
// The whole steps in the time left, in steps.
double WholeStepsLeft()
{
    return std::floor(g_fTimeLeft / Tolva_Physics_System::GetTimeStep() + dSTEP_TOLERANCE);
}
} // namespace
} // namespace Tolva_Physics_System_Local

float Tolva_Physics_System::GetTimeLeftOfAStep()
{
    double const dFraction = Tolva_Physics_System_Local::g_fTimeLeft - Tolva_Physics_System_Local::WholeStepsLeft() * GetTimeStep();
    return dFraction > 0.0 ? static_cast<float>(dFraction) : 0.0f;
}

bool Tolva_Physics_System::SetTimeLeftOfAStep(float fSeconds)
{
    if (!(fSeconds >= 0.0f && fSeconds < GetTimeStep()))
        return false;
    double const dWhole = Tolva_Physics_System_Local::WholeStepsLeft() * GetTimeStep();
    Tolva_Physics_System_Local::g_fTimeLeft = static_cast<float>(dWhole + fSeconds);
    return true;
}
float Tolva_Physics_System::GetActorTimeDelta() { return Tolva_Physics_System_Local::g_fActorTimeDelta; }
uint32_t Tolva_Physics_System::GetPhysicsUpdateCount() { return Tolva_Physics_System_Local::g_uPhysicsUpdateCount; }
bool Tolva_Physics_System::IsFirstUpdateThisFrame() { return Tolva_Physics_System_Local::g_bFirstUpdateThisFrame; }
bool Tolva_Physics_System::IsCachedDynamicListAvailable() { return Tolva_Physics_System_Local::g_bCachedDynamicListAvailable; }
bool Tolva_Physics_System::IsMainTaskStarted() { return Tolva_Physics_System_Local::g_bPhysicsMainTaskStarted.load(std::memory_order_acquire); }
float Tolva_Physics_System::GetGravityStrength() { return Tolva_Physics_System_Local::g_fGravityStrength; }
const Tolva_AVector3& Tolva_Physics_System::GetForceEffectDueToGravity() { return Tolva_Physics_System_Local::g_xForceEffectDueToGravity; }
float Tolva_Physics_System::GetPhysicsGravityScalar() { return Tolva_Physics_System_Local::g_fPhysicsGravityScalar; }
void Tolva_Physics_System::SetPhysicsGravityScalar(float fScalar) { Tolva_Physics_System_Local::g_fPhysicsGravityScalar = fScalar; }

const Tolva_AVector3& Tolva_Physics_System::GetGravityDirection() { return Tolva_Physics_System_Local::g_xGravityDirection; }

void Tolva_Physics_System::SetGravityDirection(const Tolva_AVector3& rxDirection)
{
    Tolva_Physics_System_Local::g_xGravityDirection = rxDirection;
    Tolva_Physics_System_Local::g_xGravityDirection.Normalise();
}

void Tolva_Physics_System::SetGameTimeScale(float fScale)
{
    if (!std::isfinite(fScale))
        return;
    s_fGameTimeScale = fScale < 0.0f ? 0.0f : (fScale > 1.0f ? 1.0f : fScale);
}

void Tolva_Physics_System::SetRagdollJointTuning(float fAlpha, float fRangeThreshold, float fOutOfRangeFactor)
{
    if (std::isfinite(fAlpha))
        s_fRagdollJointAlpha = fAlpha;
    if (std::isfinite(fRangeThreshold))
        s_fRagdollJointRangeThreshold = fRangeThreshold;
    if (std::isfinite(fOutOfRangeFactor))
        s_fRagdollJointOutOfRangeFactor = fOutOfRangeFactor;
}

void Tolva_Physics_System::Test_Reset()
{
    s_fGameTimeScale = 1.0f;
    s_fActorVehicle_GroundTestDistanceDelta = 0.001f;
    s_fActorVehicle_MaxSquareExtent = 2.0f;
    Tolva_Physics_System_Local::g_xActorView = ActorView();
    SetRagdollJointTuning(1.2f, 0.08f, 0.4f);
    s_fRagdollJointDrag = 0.4f;
    Tolva_Physics_System_Local::g_xGravityDirection = Tolva_AVector3(0.0f, 1.0f, 0.0f);
    Tolva_Physics_System_Local::g_xForceEffectDueToGravity = Tolva_AVector3();
    Tolva_Physics_System_Local::g_fTimeLeft = 0.0f;
    Tolva_Physics_System_Local::g_fActorTimeDelta = 1.0f;
    Tolva_Physics_System_Local::g_fGravityStrength = 0.0f;
    Tolva_Physics_System_Local::g_fPhysicsGravityScalar = 10.0f;
    Tolva_Physics_System_Local::g_uPhysicsUpdateCount = 0;
    Tolva_Physics_System_Local::g_bFirstUpdateThisFrame = false;
    Tolva_Physics_System_Local::g_bCachedDynamicListAvailable = false;
    Tolva_Physics_System_Local::g_bPhysicsMainTaskStarted.store(false);
    Tolva_Physics_System_Local::g_bMainThreadWaits.store(false);
    Tolva_Physics_System_Local::g_pxOfferedTask.store(nullptr);
    s_pfnBeginUpdateCallback = nullptr;
    Tolva_Physics_System_Local::g_pxNeighbours = &Tolva_Physics_System_Local::g_xNoNeighbours;
    Tolva_Physics_System_Local::g_pxIslandPass.reset();
    Tolva_Physics_System_Local::g_pxBodyPass.reset();
    Tolva_Physics_System_Local::g_pxActorMovementTask.reset();
    Tolva_Physics_System_Local::g_apxStepBodies.clear();
    Tolva_Physics_System_Local::g_bStepBodiesTaken = false;
    Tolva_Physics_Island::Test_Reset();
    Tolva_Physics_Pairing::Test_Reset();
}

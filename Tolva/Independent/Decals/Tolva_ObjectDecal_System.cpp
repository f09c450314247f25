/*
 * Takes object decals from creation through two processing steps to release. CreateDecal checks
 * the parameters, has an instance made and queues its first step; Update runs the second step on
 * instances whose state shows a result, then releases from the oldest end of the global list. The
 * worker and the main thread meet in the instance's state word and in a pair of counters under a
 * mutex, which WaitForWorker compares.
 */
#include "Tolva/Independent/Decals/Tolva_ObjectDecal_System.h"

#include "Tolva/Independent/Core/Threads/Tolva_ProducerConsumerQueue.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Decals/Tolva_ObjectDecal_Instance.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace
{
std::vector<Tolva_ObjectDecal_Material> g_xMaterials;
std::unique_ptr<Tolva_ProducerConsumerQueue> g_pxWorker;

// First steps handed to the worker and first steps it has run.
std::mutex g_xWorkMutex;
std::condition_variable g_xWorkDone;
uint64_t g_uQueued = 0;
uint64_t g_uRun = 0;
// Handed to the worker and not yet finished by Update (main thread only).
uint32_t g_uInFlight = 0;

void RunFirstStep(void* pData, uint32_t)
{
    static_cast<Tolva_ObjectDecal_Instance*>(pData)->Process();
    // The lock is taken only after Process, so the main thread can queue more work meanwhile, and
    // a waiter that sees the count knows the step is complete.
    std::lock_guard<std::mutex> xLock(g_xWorkMutex);
    ++g_uRun;
    g_xWorkDone.notify_all();
}

// Finishes every instance the worker has handed back; true when any was.
bool ObjectDecalSystem_FinishArrived()
{
    bool bArrived = false;
    for (Tolva_ObjectDecal_Instance* pxInstance = Tolva_ObjectDecal_Instance::s_pxFirst; pxInstance;)
    {
        Tolva_ObjectDecal_Instance* const pxNext = pxInstance->GetNext();
        if (pxInstance->GetState() == Tolva_ObjectDecal_Instance::keStateResultCalculated)
        {
            // May release the instance (and, to make room, older ones: never newer ones).
            pxInstance->Process();
            bArrived = true;
            // An instance whose first step ran without a worker was not counted, and the unsigned
            // counter must not wrap below 0.
            if (g_uInFlight > 0)
                --g_uInFlight;
        }
        pxInstance = pxNext;
    }
    return bArrived;
}
}  // namespace

void Tolva_ObjectDecal_System::Initialise()
{
    if (!g_pxWorker)
        g_pxWorker = std::make_unique<Tolva_ProducerConsumerQueue>(256, 1, TOLVA_MULTITHREAD_STACK_SIZE_DEFAULT,
                                                                   "ObjectDecal");
}

void Tolva_ObjectDecal_System::Shutdown()
{
    // The worker goes first, as it may still be running Process on an instance released below.
    g_pxWorker.reset();
    {
        std::lock_guard<std::mutex> xLock(g_xWorkMutex);
        // Dropped steps never reach g_uRun, so both counters restart together: left at 5 queued
        // and 3 run, a later WaitForWorker would block forever.
        g_uQueued = g_uRun = 0;
    }
    g_uInFlight = 0;
    // Oldest first: buffer blocks go back in the order they were placed.
    while (Tolva_ObjectDecal_Instance::s_pxFirst)
        Tolva_ObjectDecal_Instance::s_pxFirst->Release();
    Platform_ReleaseSkinSources();
}

void Tolva_ObjectDecal_System::Reset()
{
    // The wait comes first so that queued instances have their results and can take their second
    // step next; the release loop below stops at the first one that is not final.
    WaitForWorker();
    ObjectDecalSystem_FinishArrived();
    g_uInFlight = 0;
    while (Tolva_ObjectDecal_Instance::s_pxFirst &&
           Tolva_ObjectDecal_Instance::s_pxFirst->GetState() == Tolva_ObjectDecal_Instance::keStateFinal)
        Tolva_ObjectDecal_Instance::s_pxFirst->Release();
    // The level's skin records go next: no decal may keep reading them.
    if (!Tolva_ObjectDecal_Instance::s_pxFirst)
        Platform_ReleaseSkinSources();
}

uint32_t Tolva_ObjectDecal_System::GetNumInFlight()
{
    return g_uInFlight;
}

uint32_t Tolva_ObjectDecal_System::AddMaterial(Tolva_ObjectDecal_Material const& rxMaterial)
{
    // Growing the vector may move its elements: identifiers stay valid, but a pointer from
    // GetMaterial must not be kept across an AddMaterial.
    g_xMaterials.push_back(rxMaterial);
    return static_cast<uint32_t>(g_xMaterials.size() - 1);
}

Tolva_ObjectDecal_Material const* Tolva_ObjectDecal_System::GetMaterial(uint32_t uID)
{
    return uID < g_xMaterials.size() ? &g_xMaterials[uID] : nullptr;
}

void Tolva_ObjectDecal_System::ClearMaterials()
{
    g_xMaterials.clear();
}

Tolva_ObjectDecal_Instance* Tolva_ObjectDecal_System::CreateDecal(Tolva_ObjectDecal_CreationParams const& rxParams)
{
    if (!rxParams.m_xBox.HasExtent())
    {
        Tolva_CommandConsole::Printf(L"ObjectDecal: refused a decal box without extent (%g x %g x %g)",
                                     double(rxParams.m_xBox.m_fExtentU), double(rxParams.m_xBox.m_fExtentV),
                                     double(rxParams.m_xBox.m_fDepth));
        return nullptr;
    }
    Tolva_ObjectDecal_Material const* const pxMaterial = GetMaterial(rxParams.m_uMaterialID);
    if (!pxMaterial || pxMaterial->m_uMaterialHash == 0)
    {
        Tolva_CommandConsole::Printf(L"ObjectDecal: refused a decal with decal material %u (%ls)",
                                     rxParams.m_uMaterialID, pxMaterial ? L"no material" : L"unknown");
        return nullptr;
    }
    if (g_pxWorker && g_uInFlight >= kuMaxInFlight)
        return nullptr;
    Tolva_ObjectDecal_Instance* const pxInstance = Platform_CreateInstance(rxParams);
    if (!pxInstance)
        return nullptr;
    if (!g_pxWorker)
    {
        // Without a worker the first step runs here; the second still waits for Update.
        pxInstance->Process();
        return pxInstance;
    }
    ++g_uInFlight;
    {
        // Counted before the hand-over, so g_uRun cannot get ahead of g_uQueued; the lock is gone
        // by AddToQueue, because RunFirstStep takes it too.
        std::lock_guard<std::mutex> xLock(g_xWorkMutex);
        ++g_uQueued;
    }
    g_pxWorker->AddToQueue(&RunFirstStep, pxInstance, 0);
    return pxInstance;
}

void Tolva_ObjectDecal_System::WaitForWorker()
{
    std::unique_lock<std::mutex> xLock(g_xWorkMutex);
    g_xWorkDone.wait(xLock, [] { return g_uRun == g_uQueued; });
}


void Tolva_ObjectDecal_System::Update()
{
    bool const bArrived = ObjectDecalSystem_FinishArrived();
    Platform_Update(bArrived);

    float const fNow = Tolva_Timers::GetLocalScaledTime();
    // Stops at the first head that must stay. With a head made at 0 living 10 and a second made at
    // 1 living 2, the second expires at 3 but is released at 10; Render leaves it out meanwhile.
    while (Tolva_ObjectDecal_Instance* const pxHead = Tolva_ObjectDecal_Instance::s_pxFirst)
    {
        // A final decal whose animation went goes as soon as it is the oldest.
        if (pxHead->GetState() != Tolva_ObjectDecal_Instance::keStateFinal ||
            !(pxHead->IsDetached() || pxHead->HasExpired(fNow)))
            break;
        pxHead->Release();
    }
}

void Tolva_ObjectDecal_System::Render(Tolva_Animation const* pxAnimation)
{
    float const fNow = Tolva_Timers::GetLocalScaledTime();
    for (Tolva_ObjectDecal_Instance* pxInstance = Tolva_ObjectDecal_Instance::GetFirstOfAnimation(pxAnimation);
         pxInstance;)
    {
        // One call may draw followers too: if the first of four answers 2, the second and third
        // are passed over and the fourth is next.
        uint32_t uSkip = 0;
        if (pxInstance->GetState() == Tolva_ObjectDecal_Instance::keStateFinal && !pxInstance->HasExpired(fNow))
            uSkip = pxInstance->Render();
        pxInstance = pxInstance->GetNextInAnimation();
        for (; uSkip > 0 && pxInstance; --uSkip)
            pxInstance = pxInstance->GetNextInAnimation();
    }
}

uint32_t Tolva_ObjectDecal_System::CountInstances()
{
    uint32_t uCount = 0;
    for (Tolva_ObjectDecal_Instance* pxInstance = Tolva_ObjectDecal_Instance::s_pxFirst; pxInstance;
         pxInstance = pxInstance->GetNext())
        ++uCount;
    return uCount;
}

bool Tolva_ObjectDecal_System::DoesAnimationContainActiveDecals(Tolva_Animation const& rxAnimation)
{
    Tolva_ObjectDecal_Instance const* const pxFirst = Tolva_ObjectDecal_Instance::GetFirstOfAnimation(&rxAnimation);
    return pxFirst && pxFirst->GetState() == Tolva_ObjectDecal_Instance::keStateFinal;
}

void Tolva_ObjectDecal_System::RemoveDecalDataFromAnimation(Tolva_Animation const& rxAnimation)
{
    while (Tolva_ObjectDecal_Instance* const pxInstance = Tolva_ObjectDecal_Instance::GetFirstOfAnimation(&rxAnimation))
    {
        // Unlinking first makes the next instance the list's first, so the loop ends even when
        // this one is merely cancelled.
        pxInstance->RemoveFromAnimation();
        bool const bFinal = pxInstance->GetState() == Tolva_ObjectDecal_Instance::keStateFinal;
        // Whatever is cancelled here is already detached, so Update releases it once it is final
        // and oldest, without waiting for its lifetime.
        if (bFinal && (pxInstance == Tolva_ObjectDecal_Instance::s_pxFirst || pxInstance->IsSafeToDeleteOutOfOrder()))
            pxInstance->Release();
        else
            pxInstance->Cancel();
    }
}

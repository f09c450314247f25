/*
 * Each update resets a drone's accumulators to zero heading, zero offset and base speed, lets the
 * functor chain add to them in list order, then normalises the heading and limits the speed.
 * Update drives this in a fixed order: fill the cache, step the functors' shared state, refresh
 * the neighbour lists if they are dirty, steer, and hand over the output. The same range methods
 * serve the serial path and the worker tasks. An atomic counter shared by the flocks decides which
 * of them may use the workers.
 */
#include "Project/Shared/Independent/Flocking/Shared_Flock.h"

#include "Project/Shared/Independent/Blueprint/Shared_Blueprint_ParameterIterator.h"
#include "Project/Shared/Independent/Flocking/Shared_FlockingFunctor.h"
#include "Project/Shared/Independent/Flocking/Shared_Flocking_NeighbourhoodFunctor.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <new>

namespace Shared_Flock_Local
{
namespace
{
constexpr unsigned int kuListBase = Tolva_GetHashID("Flocking");
constexpr unsigned int kuBaseSpeed = Tolva_GetHashID("Flocking.BaseSpeed");
constexpr unsigned int kuMaxSpeed = Tolva_GetHashID("Flocking.MaxSpeed");
constexpr unsigned int kuNeighbourhood = Tolva_GetHashID("Flocking.Neighbourhood");

std::atomic<unsigned int> g_uNumFlocksUpdating{0};

// Counts from 1 and stops at the first number that is missing, so entries 1, 2 and 4 count as two
// and the fourth is not read.
unsigned int CountListEntries(Tolva_Blueprint const& rxBlueprint)
{
    unsigned int uCount = 0;
    while (Shared_Blueprint_FindNumberedParameter(rxBlueprint, kuListBase, uCount + 1))
        ++uCount;
    return uCount;
}
} // namespace
} // namespace Shared_Flock_Local

using namespace Shared_Flock_Local;

// The tasks receive this object as their user pointer, so it must stay at one address while they
// exist. If an allocation fails the pointer stays null and Update takes the serial path.
Shared_Flock::Shared_Flock()
    : m_pxNeighbouringTask(new (std::nothrow) Tolva_Task_Array(0, 0, kuDronesPerTask, &NeighbouringBatch, this)),
      m_pxUpdateTask(new (std::nothrow) Tolva_Task_Array(0, 0, kuDronesPerTask, &UpdateBatch, this))
{
}

Shared_Flock::~Shared_Flock()
{
    ResetFunctors();
    delete m_pxNeighbourhood;
    delete m_pxNeighbouringTask;
    delete m_pxUpdateTask;
}

unsigned int Shared_Flock::GetNumFlocksUpdating()
{
    return g_uNumFlocksUpdating.load(std::memory_order_relaxed);
}

// Leaves a null array and a zero count, so it can be called repeatedly, and ReadFunctorList can
// append from index 0.
void Shared_Flock::ResetFunctors()
{
    for (unsigned int u = 0; u < m_uNumFunctors; ++u)
        delete m_apxFunctors[u];
    delete[] m_apxFunctors;
    m_apxFunctors = nullptr;
    m_uNumFunctors = 0;
}

// Expects ResetFunctors to have run, since it overwrites the array pointer. The array is sized for
// the listed entries, while m_uNumFunctors counts the functors really created, so a skipped class
// leaves no hole.
void Shared_Flock::ReadFunctorList(Tolva_Blueprint const& rxBlueprint)
{
    const unsigned int uListed = CountListEntries(rxBlueprint);
    if (!uListed)
        return;
    m_apxFunctors = new (std::nothrow) Shared_FlockingFunctor*[uListed];
    if (!m_apxFunctors)
        return;
    for (unsigned int u = 1; u <= uListed; ++u)
    {
        const unsigned int uName = Shared_Blueprint_FindNumberedParameter(rxBlueprint, kuListBase, u);
        Shared_FlockingFunctor* pxFunctor = nullptr;
        if (!Shared_FlockingFunctor::GetClassFactory().Create(rxBlueprint.GetParameterAsHash(uName, 0), pxFunctor) ||
            !pxFunctor)
            continue;
        pxFunctor->Initialise(rxBlueprint, uName);
        m_apxFunctors[m_uNumFunctors++] = pxFunctor;
    }
}

// Keeps the present functor, with its state and the dirty flag, when the class is unchanged.
// Otherwise the pointer is cleared right after the delete, so that a hash of 0 leaves no dangling
// pointer.
void Shared_Flock::ReplaceNeighbourhood(unsigned int uClassHash)
{
    if (m_pxNeighbourhood && m_pxNeighbourhood->MatchClassHash(uClassHash))
        return;
    delete m_pxNeighbourhood;
    m_pxNeighbourhood = nullptr;
    if (uClassHash)
        Shared_Flocking_NeighbourhoodFunctor::GetClassFactory().Create(uClassHash, m_pxNeighbourhood);
    m_bNeighbourhoodDirty = true;
}

void Shared_Flock::InitialiseFromBlueprint(Tolva_Blueprint const* pxBlueprint)
{
    // A null blueprint therefore removes the steering chain but keeps the speeds and the
    // neighbourhood functor as they were.
    ResetFunctors();
    if (!pxBlueprint)
        return;
    ReadFunctorList(*pxBlueprint);
    m_fBaseSpeed = pxBlueprint->GetParameterAsFloat(kuBaseSpeed, 1.0f);
    m_fMaxSpeed = pxBlueprint->GetParameterAsFloat(kuMaxSpeed, 2.0f);
    ReplaceNeighbourhood(pxBlueprint->GetParameterAsHash(kuNeighbourhood, 0));
}

void Shared_Flock::ThreadedNeighbouring(unsigned int uFirst, unsigned int uCount, unsigned int uTotal)
{
    if (!m_pxNeighbourhood)
        return;
    // One slot per range: a range starting at drone 32 uses slot 32 / 16 = 2. The functor gets
    // this slot by reference instead of the shared flag, so parallel ranges do not write the same
    // bool.
    bool& rbDirty = m_abRangeDirty[std::min(uFirst / kuDronesPerTask, static_cast<unsigned int>(std::size(m_abRangeDirty)) - 1)];
    rbDirty = m_bNeighbourhoodDirty;
    m_pxNeighbourhood->Execute(m_xCache, rbDirty, uFirst, uCount, uTotal);
}

void Shared_Flock::ThreadedUpdate(unsigned int uFirst, unsigned int uCount, unsigned int uTotal)
{
    for (unsigned int i = uFirst; i < uFirst + uCount; ++i)
    {
        m_xCache.m_axHeadings[i] = Tolva_Vector_3();
        m_xCache.m_axVelocityOffsets[i] = Tolva_Vector_3();
        m_xCache.m_afSpeeds[i] = m_fBaseSpeed;
    }
    for (unsigned int u = 0; u < m_uNumFunctors; ++u)
        m_apxFunctors[u]->Execute(m_xCache, uFirst, uCount, uTotal);
    for (unsigned int i = uFirst; i < uFirst + uCount; ++i)
    {
        // The limit covers the heading speed alone: velocity offsets are added later, in
        // GetTotalVelocity, and may take a drone beyond m_fMaxSpeed.
        m_xCache.m_axHeadings[i].Normalise();
        m_xCache.m_afSpeeds[i] = std::min(m_xCache.m_afSpeeds[i], m_fMaxSpeed);
    }
}

void Shared_Flock::NeighbouringBatch(unsigned int uFirst, unsigned int uCount, unsigned int uTotal, void* pUser)
{
    static_cast<Shared_Flock*>(pUser)->ThreadedNeighbouring(uFirst, uCount, uTotal);
}

void Shared_Flock::UpdateBatch(unsigned int uFirst, unsigned int uCount, unsigned int uTotal, void* pUser)
{
    static_cast<Shared_Flock*>(pUser)->ThreadedUpdate(uFirst, uCount, uTotal);
}

void Shared_Flock::RunTask(Tolva_Task_Array* pxTask)
{
    pxTask->SetTotal(m_xCache.m_uCount);
    Tolva_Task_System::SubmitTask(pxTask);
    // The ranges work on this flock's cache, so the caller must not go on to the next stage until
    // they have finished.
    pxTask->YieldUntilTaskFinished(true);
}

// True when the neighbourhood ran as tasks (the ranges then take the
// neighbourhood's dirty answer of the first range, as a serial run would).
bool Shared_Flock::RunNeighbourhood(bool bParallel)
{
    const unsigned int uCount = m_xCache.m_uCount;
    if (bParallel && m_pxNeighbourhood->CanRunInParallel())
    {
        RunTask(m_pxNeighbouringTask);
        // With no drones no range has written slot 0, so the flag keeps its value.
        if (uCount)
            m_bNeighbourhoodDirty = m_abRangeDirty[0];
        return true;
    }
    m_pxNeighbourhood->Execute(m_xCache, m_bNeighbourhoodDirty, 0, uCount, uCount);
    return false;
}

void Shared_Flock::Update(bool bNeighbourhoodAllowed, bool bThreadingAllowed)
{
    // Fills all 256 entries because the new drone count is not known until UpdateCache has run.
    for (unsigned int u = 0; u < Shared_DroneCache::kuMaxDrones; ++u)
    {
        m_xCache.m_auIndices[u] = u;
        m_xCache.m_afTimes[u] = Tolva_Timers::GetLocalScaledTime();
    }
    UpdateCache();
    // The arrays hold 256 drones: a larger count from the game would run
    // every range past their ends.
    m_xCache.m_uCount = std::min(m_xCache.m_uCount, Shared_DroneCache::kuMaxDrones);
    const unsigned int uCount = m_xCache.m_uCount;
    // A changed count makes the old neighbour lists unfit, so it overrides a caller that did not
    // allow the neighbourhood to run.
    if (uCount != m_uLastCount)
    {
        m_uLastCount = uCount;
        m_bNeighbourhoodDirty = true;
        bNeighbourhoodAllowed = true;
    }
    const bool bThreading = uCount > kuThreadingThreshold && bThreadingAllowed;
    // The increment is the last operand, so the counter moves only when the other conditions hold.
    // A third flock reads 3, which exceeds 2, and runs serially, yet it has been counted and must
    // still count itself out; bCounted repeats those conditions for that purpose.
    const bool bParallel = bThreading && m_pxNeighbouringTask && m_pxUpdateTask &&
                           g_uNumFlocksUpdating.fetch_add(1, std::memory_order_acq_rel) + 1 <= kuMaxParallelFlocks;
    const bool bCounted = bThreading && m_pxNeighbouringTask && m_pxUpdateTask;
    m_bLastUpdateParallel = bParallel;
    for (unsigned int u = 0; u < m_uNumFunctors; ++u)
        m_apxFunctors[u]->AdvanceForUpdate(m_xCache);
    // Must finish before the steering, because the functors that work with neighbours read these
    // lists.
    if (m_pxNeighbourhood && bNeighbourhoodAllowed && m_bNeighbourhoodDirty)
        RunNeighbourhood(bParallel);
    if (bParallel)
        RunTask(m_pxUpdateTask);
    else
        ThreadedUpdate(0, uCount, uCount);
    if (bCounted)
        g_uNumFlocksUpdating.fetch_sub(1, std::memory_order_acq_rel);
    ProcessOutput();
}

#pragma once
// Shared_Flock: the flocking engine. Steers up to 256 drones by running a
// blueprint's chain of steering functors, after an optional neighbourhood
// functor gives each drone up to eight neighbours. A game class derives from
// it: UpdateCache fills the drone cache (count, centre, positions,
// velocities, targets) before each update and ProcessOutput applies the
// computed velocities (Shared_DroneCache::GetTotalVelocity) after it.
//
//   class MyBirds : public Shared_Flock { void UpdateCache() override; void ProcessOutput() override; };
//   MyBirds xBirds;
//   xBirds.InitialiseFromBlueprint(pxBlueprint);   // "Flocking", "Flocking2", ... name the functors
//   xBirds.Update(true, true);                     // each frame
//
// Blueprint: the numbered hash parameters "Flocking", "Flocking2", ... (or
// "Flocking1", "Flocking01", ...) name the steering classes in order, each
// with its own parameters under "<list name>.<parameter>"; unknown classes
// are skipped. "Flocking.BaseSpeed" (1) is every drone's speed before the
// functors run, "Flocking.MaxSpeed" (2) its limit after them, and
// "Flocking.Neighbourhood" the neighbourhood class (0: none).
//
// An update above 32 drones with threading allowed runs its ranges (16
// drones each) as worker tasks, unless two other flocks already do; the
// result is the same bit for bit as the serial run. A drone count above 256
// is taken as 256.
//
// Threads: Update on one thread per flock; its tasks run on the workers and
// are waited for before Update returns.
#include "Project/Shared/Independent/Flocking/Shared_DroneCache.h"

class Tolva_Blueprint;
class Tolva_Task_Array;
class Shared_FlockingFunctor;
class Shared_Flocking_NeighbourhoodFunctor;

class Shared_Flock
{
public:
    static constexpr unsigned int kuThreadingThreshold = 32;  // drones
    static constexpr unsigned int kuDronesPerTask = 16;
    static constexpr unsigned int kuMaxParallelFlocks = 2;

    Shared_Flock();
    Shared_Flock(Shared_Flock const&) = delete;
    Shared_Flock& operator=(Shared_Flock const&) = delete;
    virtual ~Shared_Flock();

    virtual void InitialiseFromBlueprint(Tolva_Blueprint const* pxBlueprint);
    virtual void Update(bool bNeighbourhoodAllowed, bool bThreadingAllowed);
    virtual void UpdateCache() = 0;
    virtual void ProcessOutput() = 0;

    // Destroys every steering functor and frees their array.
    void ResetFunctors();
    // The work of one drone range.
    void ThreadedNeighbouring(unsigned int uFirst, unsigned int uCount, unsigned int uTotal);
    void ThreadedUpdate(unsigned int uFirst, unsigned int uCount, unsigned int uTotal);

    Shared_DroneCache& GetCache() { return m_xCache; }
    Shared_DroneCache const& GetCache() const { return m_xCache; }
    unsigned int GetNumFunctors() const { return m_uNumFunctors; }
    Shared_FlockingFunctor* GetFunctor(unsigned int uIndex) const
    {
        return uIndex < m_uNumFunctors ? m_apxFunctors[uIndex] : nullptr;
    }
    Shared_Flocking_NeighbourhoodFunctor* GetNeighbourhoodFunctor() const { return m_pxNeighbourhood; }
    float GetBaseSpeed() const { return m_fBaseSpeed; }
    float GetMaxSpeed() const { return m_fMaxSpeed; }
    bool IsNeighbourhoodDirty() const { return m_bNeighbourhoodDirty; }
    // The drone count of the last update (a change marks the neighbourhood
    // dirty). A flock restored from a saved game goes on from the saved
    // count and flag (its neighbour lists are the cache's, GetCache).
    unsigned int GetLastCount() const { return m_uLastCount; }
    void ResumeAt(unsigned int uLastCount, bool bNeighbourhoodDirty)
    {
        m_uLastCount = uLastCount < Shared_DroneCache::kuMaxDrones ? uLastCount : Shared_DroneCache::kuMaxDrones;
        m_bNeighbourhoodDirty = bNeighbourhoodDirty;
    }
    // Whether the last update ran its ranges as tasks.
    bool DidLastUpdateRunParallel() const { return m_bLastUpdateParallel; }
    // Flocks inside a threaded update right now (all flocks).
    static unsigned int GetNumFlocksUpdating();

protected:
    Shared_DroneCache m_xCache;

private:
    void ReadFunctorList(Tolva_Blueprint const& rxBlueprint);
    void ReplaceNeighbourhood(unsigned int uClassHash);
    void RunTask(Tolva_Task_Array* pxTask);
    bool RunNeighbourhood(bool bParallel);
    static void NeighbouringBatch(unsigned int uFirst, unsigned int uCount, unsigned int uTotal, void* pUser);
    static void UpdateBatch(unsigned int uFirst, unsigned int uCount, unsigned int uTotal, void* pUser);

    Shared_Flocking_NeighbourhoodFunctor* m_pxNeighbourhood = nullptr;
    Shared_FlockingFunctor** m_apxFunctors = nullptr;
    unsigned int m_uNumFunctors = 0;
    float m_fBaseSpeed = 0.0f;
    float m_fMaxSpeed = 0.0f;
    unsigned int m_uLastCount = 0;
    bool m_bNeighbourhoodDirty = false;
    bool m_bLastUpdateParallel = false;
    // Each neighbouring range's dirty answer (ranges write only their own).
    bool m_abRangeDirty[Shared_DroneCache::kuMaxDrones / kuDronesPerTask] = {};
    Tolva_Task_Array* m_pxNeighbouringTask = nullptr;
    Tolva_Task_Array* m_pxUpdateTask = nullptr;
};

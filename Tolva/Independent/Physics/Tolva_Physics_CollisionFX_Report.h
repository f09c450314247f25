#pragma once
// Collision-effect reports: one record per contact that should make a sound,
// a particle burst or a decal, collected during the physics step from many
// worker threads at once and read by the collision-effect system in the
// update half of the frame.
//
//   // step task, any worker:
//   Tolva_Physics_CollisionFX_Report_System::AddReport(point, relVel, guidA, handleA, guidB, handleB, normal);
//   // update half, no step running:
//   Tolva_Physics_CollisionFX_Report_Iterator xIt;
//   for (xIt.Start(); xIt.NotFinished(); xIt.Next()) ...xIt.GetCurrentReport()...
//
// Records come from a locked pool (blocks of 32) and are linked at the front
// of the list by compare-and-swap, so adding never loses a report. The order
// in which workers add depends on thread scheduling, so the iterator hands
// the reports out in a fixed order of their contents (first handle, second
// handle, face, then position, normal and velocity) whatever the threads did.
// Reports live until the next frame that runs a fixed step clears them
// (ClearAllReports) or a reset.
//
// Threads: AddReport on any thread; Start, Next and the clearing calls only
// while no step task runs.

#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>

class Tolva_Physics_NodePool;

class Tolva_Physics_CollisionFX_Report
{
public:
    Tolva_AVector3 position;
    // Body-body: first body's linear velocity minus the second's; body-
    // environment: the body's velocity over its last move; per second.
    Tolva_AVector3 velocity;
    Tolva_AVector3 normal{0.0f, -1.0f, 0.0f};
    unsigned int uFirstGuid = 999;
    unsigned int uSecondGuid = 0; // 0 for the environment
    int iFirstHandle = -1;
    int iSecondHandle = -1; // -1 for the environment
    unsigned int uEnvironmentFace = 0; // 0 for body-body reports
    Tolva_Physics_CollisionFX_Report* pxNext = nullptr;
};

class Tolva_Physics_CollisionFX_Report_System
{
public:
    static void Initialise();
    static void Reset() { ClearAllReports(); }
    static void Shutdown() { ClearAllReports(); }
    // Releases every record at once and empties the list.
    static void ClearAllReports();
    static void DebugRender() {}

    // A body-body report; the record, or null when the pool is exhausted
    // (nothing added).
    static Tolva_Physics_CollisionFX_Report* AddReport(const Tolva_AVector3& xPosition, const Tolva_AVector3& xVelocity,
                                                       unsigned int uFirstGuid, int iFirstHandle,
                                                       unsigned int uSecondGuid, int iSecondHandle,
                                                       const Tolva_AVector3& xNormal);
    // A body-environment report (second guid 0, second handle -1).
    static Tolva_Physics_CollisionFX_Report* AddReport(const Tolva_AVector3& xPosition, const Tolva_AVector3& xVelocity,
                                                       const Tolva_AVector3& xNormal, unsigned int uGuid, int iHandle,
                                                       unsigned int uFace);

    // The list as it stands (no order promised; the iterator orders it).
    static Tolva_Physics_CollisionFX_Report* GetFirstReport();
    static Tolva_Physics_NodePool& GetPool();

private:
    friend class Tolva_Physics_CollisionFX_Report_Iterator;
    // A pooled copy of the record linked at the front; null when the pool is exhausted.
    static Tolva_Physics_CollisionFX_Report* Link(const Tolva_Physics_CollisionFX_Report& rxFilled);
    // Puts the list in content order once after the last addition.
    static void SortReports();
};

class Tolva_Physics_CollisionFX_Report_Iterator
{
public:
    // The first report (in content order), or finished when there is none.
    void Start();
    bool NotFinished() const { return m_pxCurrent != nullptr; }
    void Next()
    {
        if (m_pxCurrent)
            m_pxCurrent = m_pxCurrent->pxNext;
    }
    const Tolva_Physics_CollisionFX_Report* GetCurrentReport() const { return m_pxCurrent; }

private:
    const Tolva_Physics_CollisionFX_Report* m_pxCurrent = nullptr;
};

#pragma once
// The particle system's update tables and threaded lists, shared by its own
// files (Tolva_PFX_System_Effects.cpp, Tolva_PFX_System_Tasks.cpp).
//
// Threads: the tables are filled by the thread creating an effect (under
// their lock) and read on the main thread; the threaded lists change on the
// main thread only while no update task runs.
#include <cstdint>

class Tolva_PFX_Effect;

namespace Tolva_PFX_SystemTables
{
enum SideTable : uint32_t
{
    SIDE_MAIN = 0,
    SIDE_SOUND,
    SIDE_PHOTON,
    SIDE_LIGHTING,
    SIDE_BB,
    SIDE_COUNT,
};

void Insert(SideTable eTable, Tolva_PFX_Effect* pxEffect);
bool Contains(SideTable eTable, unsigned int uHandle);
Tolva_PFX_Effect* Find(SideTable eTable, unsigned int uHandle);
uint32_t Count(SideTable eTable);
// Calls the function on every effect of the table in handle order; an
// answer of false removes the effect from that table.
void ForEach(SideTable eTable, bool (*pfnVisit)(Tolva_PFX_Effect&));
// Appends to the threaded (or mesh) list; false when it is full.
bool JoinThreadedList(Tolva_PFX_Effect* pxEffect, bool bMesh);
uint32_t ThreadedCount(bool bMesh);
// Takes the effect out of every side table and both threaded lists.
void Remove(Tolva_PFX_Effect* pxEffect);
// Empties every table and list.
void Clear();

// The update tasks (Tolva_PFX_System_Tasks.cpp).
void CreateTasks();
void DestroyTasks();
void WaitForEffectTask();
void WaitForMeshTask();
} // namespace Tolva_PFX_SystemTables

#include "Tolva/Independent/Entity/Tolva_Entity_MultiThreadSystem.h"

#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <new>

namespace Tolva_Entity_MultiThreadSystem_Local
{
namespace
{
Tolva_Task_Array* g_pxTask = nullptr;
} // namespace
} // namespace Tolva_Entity_MultiThreadSystem_Local

void Tolva_Entity_MultiThreadSystem::Initialise()
{
    Shutdown();
    s_pxEntityPointers = new (std::nothrow) Tolva_Entity*[kuGrowth]();
    s_uCurrentSize = s_pxEntityPointers ? kuGrowth : 0;
    Tolva_Entity_MultiThreadSystem_Local::g_pxTask =
        new (std::nothrow) Tolva_Task_Array(0, 0, kuSliceSize, &Tolva_Entity_MultiThreadSystem::UpdateSlice, nullptr);
    // Each thread starts in the same stretch of the array every frame: the
    // entities it updated last frame are still in its cache (the array's
    // order changes only as entities join and leave), rather than coming
    // over from whichever thread had them before. Which thread updates an
    // entity changes nothing else: an update writes only its own entity.
    if (Tolva_Entity_MultiThreadSystem_Local::g_pxTask)
        Tolva_Entity_MultiThreadSystem_Local::g_pxTask->SetLanesByThread(true);
}

void Tolva_Entity_MultiThreadSystem::Shutdown()
{
    WaitForThreadedUpdate();
    delete Tolva_Entity_MultiThreadSystem_Local::g_pxTask;
    Tolva_Entity_MultiThreadSystem_Local::g_pxTask = nullptr;
    delete[] s_pxEntityPointers;
    s_pxEntityPointers = nullptr;
    s_uNumEntities = 0;
    s_uCurrentSize = 0;
}

bool Tolva_Entity_MultiThreadSystem::AddToList(Tolva_Entity* pxEntity)
{
    if (!pxEntity)
        return false;
    WaitForThreadedUpdate();
    // Listed twice, an entity would be updated on two workers at once.
    for (unsigned int u = 0; u < s_uNumEntities; ++u)
        if (s_pxEntityPointers[u] == pxEntity)
            return true;
    if (s_uNumEntities == s_uCurrentSize)
    {
        unsigned int const uNewSize = s_uCurrentSize + kuGrowth;
        Tolva_Entity** const ppxGrown = new (std::nothrow) Tolva_Entity*[uNewSize]();
        if (!ppxGrown)
        {
            Tolva_CommandConsole::Printf("Entity %u: no room in the threaded-update array", pxEntity->GetGuid());
            return false;
        }
        for (unsigned int u = 0; u < s_uNumEntities; ++u)
            ppxGrown[u] = s_pxEntityPointers[u];
        delete[] s_pxEntityPointers;
        s_pxEntityPointers = ppxGrown;
        s_uCurrentSize = uNewSize;
    }
    s_pxEntityPointers[s_uNumEntities++] = pxEntity;
    return true;
}

void Tolva_Entity_MultiThreadSystem::RemoveFromList(Tolva_Entity* pxEntity)
{
    WaitForThreadedUpdate();
    for (unsigned int u = 0; u < s_uNumEntities; ++u)
    {
        if (s_pxEntityPointers[u] == pxEntity)
        {
            s_pxEntityPointers[u] = s_pxEntityPointers[--s_uNumEntities];
            s_pxEntityPointers[s_uNumEntities] = nullptr;
            return;
        }
    }
}

void Tolva_Entity_MultiThreadSystem::UpdateSlice(unsigned int uStart, unsigned int uCount, unsigned int, void*)
{
    for (unsigned int u = uStart; u < uStart + uCount; ++u)
        s_pxEntityPointers[u]->ThreadedUpdate();
}

void Tolva_Entity_MultiThreadSystem::DoThreadedUpdate()
{
    Tolva_Task_Array* const pxTask = Tolva_Entity_MultiThreadSystem_Local::g_pxTask;
    if (!pxTask || s_bRunning)
        return;
    pxTask->SetTotal(s_uNumEntities);
    s_bRunning = true;
    Tolva_Task_System::SubmitTask(pxTask);
}

void Tolva_Entity_MultiThreadSystem::WaitForThreadedUpdate()
{
    if (!s_bRunning)
        return;
    Tolva_Entity_MultiThreadSystem_Local::g_pxTask->YieldUntilTaskFinished(true);
    s_bRunning = false;
}

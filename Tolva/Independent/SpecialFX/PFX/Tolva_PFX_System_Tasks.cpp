// Tolva_PFX_System's update sites and passes: the side tables, the two
// threaded lists and their update tasks, the frame's submission, the late
// update and the render passes by type.
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"

#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_RenderQueue.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_SystemTables.h"
#include "Tolva/Independent/SpecialFX/Tolva_SpecialFX_System.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace Tolva_PFX_System_Tasks_Local
{
namespace
{
constexpr Tolva_CPUProfileIndex kuPFXTaskProfile = 23;
// Reserved in full by each list's constructor and enforced by JoinThreadedList, so adding an
// effect does not reallocate the list.
constexpr uint32_t kuPFXThreadedListCapacity = 2048;
constexpr uint32_t kuPFXRenderEnableSwitch = 12;

// Effects handed out one at a time, by an atomic counter, to however many
// instances of its task run.
struct PFXThreadedList
{
    PFXThreadedList() { xEffects.reserve(kuPFXThreadedListCapacity); }
    std::vector<Tolva_PFX_Effect*> xEffects;
    // Index of the next effect to hand out. Update sets it back to 0 before each submission.
    std::atomic<uint32_t> uWork{0};
};

struct PFXTasksState
{
    // Ordered maps keyed by handle, which gives ForEach its handle order.
    std::map<uint32_t, Tolva_PFX_Effect*> axTables[Tolva_PFX_SystemTables::SIDE_COUNT];
    // Covers axTables only. The two threaded lists are protected by timing instead: they change
    // only while no update task runs.
    std::shared_mutex xTablesLock;
    PFXThreadedList xPlain;
    PFXThreadedList xMesh;
    // Both tasks are null before CreateTasks and after DestroyTasks; submitting and waiting then
    // do nothing.
    Tolva_Task_Array* pxEffectTask = nullptr;
    Tolva_Task_Array* pxMeshTask = nullptr;
    std::atomic<uint32_t> uSubmissions{0};
    std::atomic<uint32_t> uCurrentRenderType{0};
    std::atomic<bool> bRenderingHeatHaze{false};
    // Written in Update before the tasks are submitted and read by every task instance, so it must
    // not change while they run.
    float fUpdateDeltaTime = 0.0f;
};

PFXTasksState& PFXTasks()
{
    static PFXTasksState ls_xState;
    return ls_xState;
}

// One instance's share: effects in playing or stopping state, one by one.
void PFXRunThreadedList(unsigned, unsigned, unsigned, void* pUser)
{
    PFXThreadedList& rxList = *static_cast<PFXThreadedList*>(pUser);
    float const fDeltaTime = PFXTasks().fUpdateDeltaTime;
    uint32_t const uCount = static_cast<uint32_t>(rxList.xEffects.size());
    // fetch_add returns the old value, so each index goes to exactly one instance. With three
    // effects and two instances, the indices 0, 1 and 2 are handed out once, and the instances
    // stop on drawing 3 and 4.
    for (uint32_t u = rxList.uWork.fetch_add(1); u < uCount; u = rxList.uWork.fetch_add(1))
    {
        Tolva_PFX_Effect* const pxEffect = rxList.xEffects[u];
        // Relies on the playing and stopping states having the lowest values in the effect's state
        // enum.
        if (pxEffect && pxEffect->GetState() <= Tolva_PFX_Effect::STATE_STOPPING)
            pxEffect->Update(fDeltaTime);
    }
    // Called once per instance, even by one that found no effect left to update.
    Tolva_PFX_System::Platform_MultithreadedUpdateTaskFinish();
}

void PFXSubmitListTask(Tolva_Task_Array* pxTask)
{
    if (!pxTask)
        return;
    // One slice per worker and one for the waiting thread.
    pxTask->SetTotal(Tolva_Task_System::GetNumberOfWorkerThreads() + 1);
    Tolva_Task_System::SubmitTask(pxTask);
}

// Removes every occurrence of the pointer and keeps the order of the rest. An effect that is not
// in the list changes nothing.
void PFXRemoveFromList(std::vector<Tolva_PFX_Effect*>& rxList, Tolva_PFX_Effect* pxEffect)
{
    rxList.erase(std::remove(rxList.begin(), rxList.end(), pxEffect), rxList.end());
}
} // namespace
} // namespace Tolva_PFX_System_Tasks_Local

using namespace Tolva_PFX_System_Tasks_Local;

// ---------------------------------------------------------------------------
// The tables.

void Tolva_PFX_SystemTables::Insert(SideTable eTable, Tolva_PFX_Effect* pxEffect)
{
    if (!pxEffect || eTable >= SIDE_COUNT)
        return;
    PFXTasksState& rx = PFXTasks();
    std::unique_lock<std::shared_mutex> xWrite(rx.xTablesLock);
    // The effect must already have its handle, as that is the key under which Find and Remove look
    // for it.
    rx.axTables[eTable][pxEffect->GetHandle()] = pxEffect;
}

Tolva_PFX_Effect* Tolva_PFX_SystemTables::Find(SideTable eTable, unsigned int uHandle)
{
    if (uHandle == 0 || eTable >= SIDE_COUNT)
        return nullptr;
    PFXTasksState& rx = PFXTasks();
    std::shared_lock<std::shared_mutex> xRead(rx.xTablesLock);
    auto const it = rx.axTables[eTable].find(uHandle);
    return it == rx.axTables[eTable].end() ? nullptr : it->second;
}

bool Tolva_PFX_SystemTables::Contains(SideTable eTable, unsigned int uHandle) { return Find(eTable, uHandle) != nullptr; }

uint32_t Tolva_PFX_SystemTables::Count(SideTable eTable)
{
    if (eTable >= SIDE_COUNT)
        return 0;
    PFXTasksState& rx = PFXTasks();
    std::shared_lock<std::shared_mutex> xRead(rx.xTablesLock);
    return static_cast<uint32_t>(rx.axTables[eTable].size());
}

// Takes a snapshot of the table and visits that, so an effect inserted during a visit is first
// seen by the next call. The function must not delete an effect of the table, since its pointer
// may still be waiting in the snapshot.
void Tolva_PFX_SystemTables::ForEach(SideTable eTable, bool (*pfnVisit)(Tolva_PFX_Effect&))
{
    if (eTable >= SIDE_COUNT)
        return;
    PFXTasksState& rx = PFXTasks();
    // Visited outside the lock: a visit may create effects (which insert) or
    // look handles up. Only the main thread removes entries.
    thread_local std::vector<Tolva_PFX_Effect*> tl_xVisit;
    // One buffer per thread, reused to avoid allocating on each call. A visiting function must
    // therefore not call ForEach itself: the inner call would refill the buffer that the outer
    // loop is walking.
    std::vector<Tolva_PFX_Effect*>& xVisit = tl_xVisit;
    xVisit.clear();
    {
        std::shared_lock<std::shared_mutex> xRead(rx.xTablesLock);
        for (auto const& rxEntry : rx.axTables[eTable])
            xVisit.push_back(rxEntry.second);
    }
    for (Tolva_PFX_Effect* pxEffect : xVisit)
        if (!pfnVisit(*pxEffect))
        {
            std::unique_lock<std::shared_mutex> xWrite(rx.xTablesLock);
            rx.axTables[eTable].erase(pxEffect->GetHandle());
        }
}

// Takes no lock and does not look for duplicates. EffectsApplyCommands calls it while no task runs
// and checks the effect's listed flag first.
bool Tolva_PFX_SystemTables::JoinThreadedList(Tolva_PFX_Effect* pxEffect, bool bMesh)
{
    std::vector<Tolva_PFX_Effect*>& rxList = bMesh ? PFXTasks().xMesh.xEffects : PFXTasks().xPlain.xEffects;
    if (rxList.size() >= kuPFXThreadedListCapacity)
        return false;
    rxList.push_back(pxEffect);
    return true;
}

uint32_t Tolva_PFX_SystemTables::ThreadedCount(bool bMesh)
{
    return static_cast<uint32_t>((bMesh ? PFXTasks().xMesh.xEffects : PFXTasks().xPlain.xEffects).size());
}

// Needs a live effect, because it reads the handle, and finished update tasks, because the lists
// are changed without a lock.
void Tolva_PFX_SystemTables::Remove(Tolva_PFX_Effect* pxEffect)
{
    PFXTasksState& rx = PFXTasks();
    {
        std::unique_lock<std::shared_mutex> xWrite(rx.xTablesLock);
        for (auto& rxTable : rx.axTables)
            rxTable.erase(pxEffect->GetHandle());
    }
    PFXRemoveFromList(rx.xPlain.xEffects, pxEffect);
    PFXRemoveFromList(rx.xMesh.xEffects, pxEffect);
}

// Forgets the effects without deleting them; ClearAllEffects waits for both tasks before the call
// and deletes the effects after it.
void Tolva_PFX_SystemTables::Clear()
{
    PFXTasksState& rx = PFXTasks();
    {
        std::unique_lock<std::shared_mutex> xWrite(rx.xTablesLock);
        for (auto& rxTable : rx.axTables)
            rxTable.clear();
    }
    rx.xPlain.xEffects.clear();
    rx.xMesh.xEffects.clear();
}

void Tolva_PFX_SystemTables::CreateTasks()
{
    PFXTasksState& rx = PFXTasks();
    DestroyTasks();
    // Both tasks run the same function and differ only in the list they are given. The lists live
    // in the static state and so outlast the tasks.
    rx.pxEffectTask = new Tolva_Task_Array(kuPFXTaskProfile, 1, 1, &PFXRunThreadedList, &rx.xPlain);
    rx.pxMeshTask = new Tolva_Task_Array(kuPFXTaskProfile, 1, 1, &PFXRunThreadedList, &rx.xMesh);
    rx.uSubmissions.store(0, std::memory_order_relaxed);
}

// Waits before deleting, since a running instance still uses its task. The pointers are then
// nulled, so a second call and later waits have nothing to do.
void Tolva_PFX_SystemTables::DestroyTasks()
{
    PFXTasksState& rx = PFXTasks();
    WaitForMeshTask();
    WaitForEffectTask();
    delete rx.pxEffectTask;
    delete rx.pxMeshTask;
    rx.pxEffectTask = nullptr;
    rx.pxMeshTask = nullptr;
}

void Tolva_PFX_SystemTables::WaitForEffectTask()
{
    if (Tolva_Task_Array* pxTask = PFXTasks().pxEffectTask)
        pxTask->YieldUntilTaskFinished(true);
}

void Tolva_PFX_SystemTables::WaitForMeshTask()
{
    if (Tolva_Task_Array* pxTask = PFXTasks().pxMeshTask)
        pxTask->YieldUntilTaskFinished(true);
}

// ---------------------------------------------------------------------------
// The frame.

void Tolva_PFX_System::BeginFrame() { PFXTasks().uSubmissions.store(0, std::memory_order_release); }

// Only the second call after BeginFrame submits. fetch_add returns the old count: the first call
// gets 0 and leaves, the second gets 1 and submits, a third gets 2 and leaves. The tasks thus
// start once both sides have arrived, whichever comes first, and the acquire-release order shows
// the submitting thread what the earlier caller wrote.
void Tolva_PFX_System::SubmitUpdateTasks()
{
    PFXTasksState& rx = PFXTasks();
    if (rx.uSubmissions.fetch_add(1, std::memory_order_acq_rel) != 1)
        return;
    PFXSubmitListTask(rx.pxMeshTask);
    PFXSubmitListTask(rx.pxEffectTask);
}

// Empties the queues by render type only; the mesh queues are emptied by ClearQueuedSources.
void Tolva_PFX_System::FlushAllEffects()
{
    Tolva_PFX_SystemTables::WaitForEffectTask();
    for (uint32_t u = 0; u < 5; ++u)
        GetRenderQueue(u).Clear();
}

void Tolva_PFX_System::WaitForUpdateTasks()
{
    Tolva_PFX_SystemTables::WaitForMeshTask();
    Tolva_PFX_SystemTables::WaitForEffectTask();
}

void Tolva_PFX_System::Update(float fDeltaTime)
{
    // The skin indices must be in place before the mesh effects are updated.
    if (!s_bSkinIndexLookupValid)
        BuildSkinIndexLookup();
    FlushAllEffects();
    Platform_BeginUpdate();
    PFXTasksState& rx = PFXTasks();
    rx.fUpdateDeltaTime = fDeltaTime;
    // Both counters still stand past the end of their lists from the last run; without this reset
    // every instance would stop at once and no effect would be updated. Relaxed order is enough,
    // because SubmitUpdateTasks publishes the writes.
    rx.xPlain.uWork.store(0, std::memory_order_relaxed);
    rx.xMesh.uWork.store(0, std::memory_order_relaxed);
    SubmitUpdateTasks();
}

float Tolva_PFX_System::GetUpdateDeltaTime() { return PFXTasks().fUpdateDeltaTime; }

// Updates the main table's effects on the calling thread, with the time step that Update stored
// for the tasks. Finished effects are skipped but stay in the table until Remove takes them out.
// The closing wait ensures that the mesh effects are up to date on return.
void Tolva_PFX_System::LateUpdate()
{
    Tolva_PFX_SystemTables::ForEach(Tolva_PFX_SystemTables::SIDE_MAIN, [](Tolva_PFX_Effect& rxEffect) {
        if (rxEffect.GetState() <= Tolva_PFX_Effect::STATE_STOPPING)
            rxEffect.Update(PFXTasks().fUpdateDeltaTime);
        return true;
    });
    Tolva_PFX_SystemTables::WaitForMeshTask();
}

uint32_t Tolva_PFX_System::GetTableCount(Table eTable)
{
    switch (eTable)
    {
    case TABLE_THREADED:
        return Tolva_PFX_SystemTables::ThreadedCount(false);
    case TABLE_THREADED_MESH:
        return Tolva_PFX_SystemTables::ThreadedCount(true);
    default:
        // Expects the remaining Table values to match SideTable; Count answers 0 for one out of
        // range.
        return Tolva_PFX_SystemTables::Count(static_cast<Tolva_PFX_SystemTables::SideTable>(eTable));
    }
}

// ---------------------------------------------------------------------------
// The passes.

uint32_t Tolva_PFX_System::GetCurrentRenderType() { return PFXTasks().uCurrentRenderType.load(std::memory_order_relaxed); }

bool Tolva_PFX_System::IsRenderingHeatHazeSources() { return PFXTasks().bRenderingHeatHaze.load(std::memory_order_relaxed); }

void Tolva_PFX_System::Render(uint32_t uRenderType)
{
    PFXTasksState& rx = PFXTasks();
    // The same fallback as in GetRenderQueue, so the published type and the queue being drawn
    // agree.
    uRenderType = uRenderType < 5 ? uRenderType : 0u;
    rx.uCurrentRenderType.store(uRenderType, std::memory_order_relaxed);
    // The effects must not be in the middle of an update while their queue is drawn and their
    // boxes are refreshed.
    Tolva_PFX_SystemTables::WaitForEffectTask();
    Tolva_PFX_RenderQueue& rxQueue = GetRenderQueue(uRenderType);
    if (!Tolva_Render::IsSystemEnabled(kuPFXRenderEnableSwitch))
    {
        // A disabled pass still empties its queue, so its sources do not pile up or show once
        // drawing is enabled again.
        rxQueue.Clear();
        rx.uCurrentRenderType.store(0, std::memory_order_relaxed);
        return;
    }
    Tolva_PFX_SystemTables::ForEach(Tolva_PFX_SystemTables::SIDE_BB, [](Tolva_PFX_Effect& rxEffect) {
        rxEffect.UpdateThreadSafeBB();
        return true;
    });
    // Without sources the platform's begin and end calls are skipped. For type 0 the tiled caching
    // is then ended explicitly.
    if (rxQueue.GetCount() > 0)
    {
        Platform_BeginRender(uRenderType, false);
        rxQueue.Render();
        Platform_EndRender();
    }
    else if (uRenderType == 0)
        Tolva_SpecialFX_System::EndTiledCaching();
    // Must come before the type is set back to 0, because it reads the current type to find its
    // queue. It also empties that queue, so it is called even when nothing was drawn.
    RenderHeatHaze();
    rx.uCurrentRenderType.store(0, std::memory_order_relaxed);
}

void Tolva_PFX_System::RenderHeatHaze()
{
    PFXTasksState& rx = PFXTasks();
    rx.bRenderingHeatHaze.store(true, std::memory_order_relaxed);
    // The type's pass left its heat-haze sources in its queue.
    uint32_t const uRenderType = rx.uCurrentRenderType.load(std::memory_order_relaxed);
    Tolva_PFX_RenderQueue& rxQueue = GetRenderQueue(uRenderType);
    // The count is read again because the main pass may have changed the queue since Render looked
    // at it.
    if (Platform_SupportsHeatHaze() && rxQueue.GetCount() > 0)
    {
        Platform_BeginRender(uRenderType, true);
        rxQueue.RenderHeatHaze();
        Platform_EndRender();
    }
    // Outside the condition, so sources are dropped even where the platform has no heat haze and
    // the queue is empty for the next frame.
    rxQueue.Clear();
    rx.bRenderingHeatHaze.store(false, std::memory_order_relaxed);
}

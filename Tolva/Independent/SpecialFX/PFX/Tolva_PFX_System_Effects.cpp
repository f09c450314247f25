// Tolva_PFX_System's effects: handles, the effect table, the command queues
// and the frame's first step.
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"

#include <algorithm>

#include "Tolva/Independent/Affectors/Tolva_Affector_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_PFX.h"
#include "Tolva/Independent/Collections/Tolva_Concurrent_Queue.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Rendering/Tolva_Photon_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_SystemTables.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

namespace Tolva_PFX_System_Effects_Local
{
namespace
{
typedef Tolva_PFX_System::Tolva_PFX_Deferred_Command Command;
typedef Tolva_PFX_System::Tolva_PFX_SetPosAndOri_Command MoveCommand;
typedef Tolva_PFX_System::Tolva_PFX_OneShotPFXSound OneShot;

struct EffectsState
{
    // Numbering starts at 1 because 0 stands for "no effect" in every lookup and return value
    // here.
    uint32_t uNextEffectID = 1;
    // Every live effect, the owner of record; read from any thread.
    std::unordered_map<uint32_t, Tolva_PFX_Effect*> xEffectTableAll;
    // Guards xEffectTableAll and the ID counter in RegisterEffect. Lookups and counts take it
    // shared, while registering and erasing take it exclusively.
    std::shared_mutex xTableLock;
    // The three queues have a fixed capacity and let callers ask for work without touching an
    // effect directly. UpdateDependencies drains them once per call, and ClearAllEffects throws
    // their contents away.
    Tolva_Concurrent_Queue<Command> xCommandQueue{Tolva_PFX_System::kuCommandQueueSize};
    Tolva_Concurrent_Queue<MoveCommand> xMoveQueue{Tolva_PFX_System::kuSetPosAndOriQueueSize};
    Tolva_Concurrent_Queue<OneShot> xOneShotQueue{Tolva_PFX_System::kuOneShotQueueSize};
    // Scratch list of EffectsDeleteDead, kept between calls so that its storage is reused. It is
    // empty outside that function.
    std::vector<Tolva_PFX_Effect*> xDead;

    // Effects still live at process exit (no shut-down ran) are deleted.
    ~EffectsState()
    {
        for (auto& rxEntry : xEffectTableAll)
            delete rxEntry.second;
    }
};

// Built on first use. Function-local statics are destroyed in the reverse order of their
// construction, which is what makes the order of the two statics below matter.
EffectsState& Effects()
{
    // The template store is made first, so it outlives the effects that use its templates.
    static bool const ls_bStoreFirst = (Tolva_PFX_EffectTemplateStorage::GetResourceSet(), true);
    static EffectsState ls_xState;
    (void)ls_bStoreFirst;
    return ls_xState;
}

// The lock covers only the search, not the use of the returned pointer. An effect found here can
// be deleted by the next EffectsDeleteDead or ClearAllEffects, so keep the handle across frames
// and look it up again.
Tolva_PFX_Effect* EffectsFind(uint32_t uHandle)
{
    if (uHandle == 0)
        return nullptr;
    EffectsState& rx = Effects();
    std::shared_lock<std::shared_mutex> xRead(rx.xTableLock);
    auto const it = rx.xEffectTableAll.find(uHandle);
    return it == rx.xEffectTableAll.end() ? nullptr : it->second;
}

// Works in two stages: dead effects are moved from the table to xDead under the exclusive lock,
// then deleted after it is released. From the moment they leave the table, their handles find
// nothing. The update tasks must be finished before this runs, because the threaded lists hold raw
// pointers to the same effects.
void EffectsDeleteDead()
{
    EffectsState& rx = Effects();
    {
        std::unique_lock<std::shared_mutex> xWrite(rx.xTableLock);
        // erase already returns the following iterator, so the loop advances by itself only when
        // the entry stays.
        for (auto it = rx.xEffectTableAll.begin(); it != rx.xEffectTableAll.end();)
            if (it->second->GetState() == Tolva_PFX_Effect::STATE_DEAD)
            {
                rx.xDead.push_back(it->second);
                it = rx.xEffectTableAll.erase(it);
            }
            else
                ++it;
    }
    // Deleted outside the lock: a destructor may look handles up.
    for (Tolva_PFX_Effect* pxEffect : rx.xDead)
    {
        // Must come before the delete: Remove asks the effect for its handle to find its side
        // table entries.
        Tolva_PFX_SystemTables::Remove(pxEffect);
        delete pxEffect;
    }
    rx.xDead.clear();
}

// Each queued move names its effect by handle, and the handle is looked up only now. A move whose
// effect has gone in the meantime is dropped without notice.
void EffectsApplyMoves()
{
    MoveCommand xMove;
    while (Effects().xMoveQueue.TryToRemove(xMove))
        if (Tolva_PFX_Effect* pxEffect = EffectsFind(xMove.m_uHandle))
            pxEffect->SetPosAndOri(xMove.m_xPosition, xMove.m_bHasOrientation ? &xMove.m_xOrientation : nullptr, xMove.m_bCarryParticles);
}

// Commands for handles that no longer exist are dropped. Joining a threaded list is done here, on
// the draining thread and before Update submits the tasks, because those lists have no lock of
// their own.
void EffectsApplyCommands()
{
    Command xCommand;
    while (Effects().xCommandQueue.TryToRemove(xCommand))
        if (Tolva_PFX_Effect* pxEffect = EffectsFind(xCommand.m_uHandle))
        {
            // The threaded-update command concerns the lists, so it is handled here and not passed
            // to the effect. The listed flag keeps an effect from joining twice: two entries would
            // be handed out as two pieces of work, and two task instances could update the same
            // effect at once.
            if (xCommand.m_uCode != TOLVA_PFX_COMMAND_THREADED_UPDATE)
                pxEffect->ProcessDeferredCommand(xCommand.m_uCode, xCommand.m_fValue);
            else if (!pxEffect->IsListedForThreadedUpdate() &&
                     Tolva_PFX_SystemTables::JoinThreadedList(pxEffect, pxEffect->HasMeshParticles()))
                pxEffect->SetListedForThreadedUpdate();
        }
}

void EffectsPlayOneShots()
{
    OneShot xOneShot;
    while (Effects().xOneShotQueue.TryToRemove(xOneShot))
        Tolva_PFX_System::PlayOneShotSoundEvent(xOneShot.m_uSoundEventHash, xOneShot.m_xPosition);
}

} // namespace
} // namespace Tolva_PFX_System_Effects_Local

using namespace Tolva_PFX_System_Effects_Local;

// Effects are cleared before the counter goes back to 1, since RegisterEffect answers 0 when a
// handle is still taken. CreateTasks first removes tasks left by an earlier call, so this can be
// called again.
void Tolva_PFX_System::Initialise()
{
    ClearAllEffects();
    Effects().uNextEffectID = 1;
    Tolva_PFX_SystemTables::CreateTasks();
    Platform_Initialise();
}

// Unlike Initialise, this keeps the update tasks and the ID counter, so handles given out before a
// reset are not reused straight after it. Templates go only if s_bClearTemplatesOnReset is set,
// and then after the effects that use them.
void Tolva_PFX_System::Reset()
{
    Platform_Reset();
    ClearAllEffects();
    if (s_bClearTemplatesOnReset)
        ClearAllTemplates();
    InvalidateSkinIndexLookup();
}

// Tasks go first, so nothing is updating when the effects are deleted. The waits inside
// ClearAllEffects then find no task and return at once. Templates go last because effects refer to
// them.
void Tolva_PFX_System::Shutdown()
{
    Tolva_PFX_SystemTables::DestroyTasks();
    Platform_Shutdown();
    ClearAllEffects();
    ClearAllTemplates();
}

void Tolva_PFX_System::ClearAllEffects()
{
    // No update task may hold an effect that goes (the mesh task too: its
    // effects are deleted here as well).
    Tolva_PFX_SystemTables::WaitForEffectTask();
    Tolva_PFX_SystemTables::WaitForMeshTask();
    // Queued sources go with their effects.
    ClearRenderQueues();
    // Pending requests are discarded, not carried out. This matters because Initialise restarts
    // the numbering: a destroy command left over for the old handle 5 would otherwise hit the new
    // effect 5.
    EffectsState& rx = Effects();
    Command xCommand;
    while (rx.xCommandQueue.TryToRemove(xCommand))
    {
    }
    MoveCommand xMove;
    while (rx.xMoveQueue.TryToRemove(xMove))
    {
    }
    OneShot xOneShot;
    while (rx.xOneShotQueue.TryToRemove(xOneShot))
    {
    }
    // The pointers are copied out so that the deletes can run without the table lock, as in
    // EffectsDeleteDead. The side tables and threaded lists are emptied before the first delete,
    // so they never point at a deleted effect.
    std::vector<Tolva_PFX_Effect*> xAll;
    {
        std::unique_lock<std::shared_mutex> xWrite(rx.xTableLock);
        for (auto& rxEntry : rx.xEffectTableAll)
            xAll.push_back(rxEntry.second);
        rx.xEffectTableAll.clear();
    }
    Tolva_PFX_SystemTables::Clear();
    for (Tolva_PFX_Effect* pxEffect : xAll)
        delete pxEffect;
}

// Live effects refer to their templates, so callers clear the effects first, as Reset and Shutdown
// do.
void Tolva_PFX_System::ClearAllTemplates()
{
    Tolva_PFX_EffectTemplateStorage::GetResourceSet().DestroyAllResourceBanks();
    Tolva_PFX_SourceTemplateStorage::GetResourceSet().DestroyAllResourceBanks();
    Tolva_PFX_ParticleTemplateStorage::GetResourceSet().DestroyAllResourceBanks();
    Tolva_PFX_TrailTemplateStorage::GetResourceSet().DestroyAllResourceBanks();
}

// Dead effects that still await deletion are in the table and count towards the limit. A table
// holding exactly kuMaxEffects entries refuses another.
bool Tolva_PFX_System::CanCreateEffect()
{
    EffectsState& rx = Effects();
    std::shared_lock<std::shared_mutex> xRead(rx.xTableLock);
    return rx.xEffectTableAll.size() < kuMaxEffects;
}

// Taking the number and inserting the effect happen under one exclusive lock, so two threads
// creating effects cannot receive the same handle. The answer is 0 if the number is already in the
// table.
unsigned int Tolva_PFX_System::RegisterEffect(Tolva_PFX_Effect* pxEffect)
{
    EffectsState& rx = Effects();
    std::unique_lock<std::shared_mutex> xWrite(rx.xTableLock);
    uint32_t const uHandle = rx.uNextEffectID++;
    return rx.xEffectTableAll.emplace(uHandle, pxEffect).second ? uHandle : 0u;
}

// Returns 0 for a zero hash, a full table, a failed registration or an effect that is dead once
// initialised. The functor runs only for an effect that survives initialisation, and before the
// caller learns the handle.
unsigned int Tolva_PFX_System::CreateEffect(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, unsigned int uHash,
                                            Tolva_PFX_Volume const* pxVolume, uint16_t usCreationFlags, unsigned int uOwnerGuid,
                                            Tolva_PFX_Effect_PostCreateFunctor* pxFunctor)
{
    if (uHash == 0 || !CanCreateEffect())
        return 0;
    Tolva_PFX_Effect* const pxEffect = new Tolva_PFX_Effect(usCreationFlags);
    // Without a handle, no later lookup or command could reach the effect, so it is deleted here
    // and not left to EffectsDeleteDead.
    if (pxEffect->GetHandle() == 0)
    {
        delete pxEffect;
        return 0;
    }
    pxEffect->InitialiseFromTemplate(rxPosition, rxOrientation, uHash, pxVolume, usCreationFlags, uOwnerGuid);
    if (pxEffect->GetState() == Tolva_PFX_Effect::STATE_DEAD)
        return 0; // deleted at the next first step
    if (pxFunctor)
        pxFunctor->PostCreate(pxEffect);
    return pxEffect->GetHandle();
}

Tolva_PFX_Effect* Tolva_PFX_System::GetEffect(unsigned int uHandle) { return EffectsFind(uHandle); }

// An unknown or zero handle reads as STATE_DEAD, so callers need no separate check for an effect
// that has already been deleted.
uint32_t Tolva_PFX_System::GetEffectState(unsigned int uHandle)
{
    Tolva_PFX_Effect const* const pxEffect = EffectsFind(uHandle);
    return pxEffect ? pxEffect->GetState() : static_cast<uint32_t>(Tolva_PFX_Effect::STATE_DEAD);
}

// A missing effect also gives 0, so the age alone does not tell a new effect from one that is
// gone.
float Tolva_PFX_System::GetEffectAge(unsigned int uHandle)
{
    Tolva_PFX_Effect const* const pxEffect = EffectsFind(uHandle);
    return pxEffect ? pxEffect->GetAge() : 0.0f;
}

Tolva_PFX_Effect_Template* Tolva_PFX_System::GetTemplateFromEffect(unsigned int uHandle)
{
    Tolva_PFX_Effect const* const pxEffect = EffectsFind(uHandle);
    return pxEffect ? pxEffect->GetTemplate() : nullptr;
}

uint32_t Tolva_PFX_System::GetNumEffects()
{
    EffectsState& rx = Effects();
    std::shared_lock<std::shared_mutex> xRead(rx.xTableLock);
    return static_cast<uint32_t>(rx.xEffectTableAll.size());
}

// The table is unordered, so when it holds more than uMax effects, which of them are returned is
// unspecified; only the returned ones are sorted. With handles 3, 5 and 9 and uMax 2, the answer
// may be 5 and 9.
uint32_t Tolva_PFX_System::GetEffectHandles(unsigned int* puHandles, uint32_t uMax)
{
    EffectsState& rx = Effects();
    std::shared_lock<std::shared_mutex> xRead(rx.xTableLock);
    uint32_t uCount = 0;
    for (auto const& rxEntry : rx.xEffectTableAll)
        if (uCount < uMax)
            puHandles[uCount++] = rxEntry.first;
    std::sort(puHandles, puHandles + uCount);
    return uCount;
}

// The handle is not checked here; EffectsApplyCommands looks it up when the command is drained.
// False means the command was not queued.
bool Tolva_PFX_System::AddEffectCommand(TOLVA_PFX_DEFERRED_COMMAND_ID eCode, unsigned int uHandle, float fValue)
{
    return Effects().xCommandQueue.TryToAdd(Command{static_cast<uint32_t>(eCode), uHandle, fValue});
}

// Destruction is only requested here and takes effect when the commands are drained. The caller's
// handle is zeroed at once, so a second call with the same variable does nothing.
void Tolva_PFX_System::DestroyEffect(unsigned int& ruHandle)
{
    if (ruHandle == 0)
        return;
    AddEffectCommand(TOLVA_PFX_COMMAND_DESTROY, ruHandle, 0.0f);
    ruHandle = 0;
}

bool Tolva_PFX_System::SetEffectPosition(unsigned int& ruHandle, Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const* pxOrientation,
                                         bool bCarry)
{
    // False has two meanings that the handle tells apart: zeroed means the effect no longer
    // exists, unchanged means the move could not be queued and may be tried again.
    if (!EffectsFind(ruHandle))
    {
        ruHandle = 0;
        return false;
    }
    MoveCommand xMove;
    xMove.m_uHandle = ruHandle;
    xMove.m_xPosition = rxPosition;
    // The matrix is copied because the move is applied later, when the caller's one may be gone.
    // The flag below lets EffectsApplyMoves pass null when no orientation was given.
    if (pxOrientation)
        xMove.m_xOrientation = *pxOrientation;
    xMove.m_bHasOrientation = pxOrientation != nullptr;
    xMove.m_bCarryParticles = bCarry;
    // A lost move answers false and keeps the handle: the effect is still there.
    return Effects().xMoveQueue.TryToAdd(xMove);
}

bool Tolva_PFX_System::SetEffectPosition(unsigned int& ruHandle, Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                         bool bCarry)
{
    // Effects in the main update table are moved at once. Others may be in the hands of an update
    // task, so their move is queued for the next first step, when no task runs.
    if (Tolva_PFX_Effect* pxEffect = GetEffectFromMainUpdate(ruHandle))
    {
        pxEffect->SetPosAndOri(rxPosition, &rxOrientation, bCarry);
        return true;
    }
    return SetEffectPosition(ruHandle, rxPosition, &rxOrientation, bCarry);
}

bool Tolva_PFX_System::SetEffectPositionFacing(unsigned int& ruHandle, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection,
                                               bool bCarry)
{
    Tolva_Matrix_3x3 xOrientation;
    Tolva_Maths::OrientationFromDirection(xOrientation, rxDirection);
    return SetEffectPosition(ruHandle, rxPosition, xOrientation, bCarry);
}

// Called repeatedly with the wanted state, this sends a start or stop only when the effect's state
// differs. The handle is a copy, so the caller's variable is not zeroed when the effect is gone.
void Tolva_PFX_System::UpdateEffect(unsigned int uHandle, bool bActive, Tolva_Vector_3 const& rxPosition, bool bCarry)
{
    bool const bPlaying = GetEffectState(uHandle) == Tolva_PFX_Effect::STATE_PLAYING;
    if (!bActive)
    {
        if (bPlaying)
            AddEffectCommand(TOLVA_PFX_COMMAND_STOP_IMMEDIATELY, uHandle, 0.0f);
        return;
    }
    if (!bPlaying)
        AddEffectCommand(TOLVA_PFX_COMMAND_START, uHandle, 0.0f);
    // The null orientation selects the pointer overload, so this move is queued even for effects
    // of the main table. Moves are drained before commands, so a start queued above finds the
    // effect already at its new position.
    SetEffectPosition(uHandle, rxPosition, nullptr, bCarry);
}

bool Tolva_PFX_System::PlayOneShotSoundEvent(unsigned int uSoundEventHash, Tolva_Vector_3 const& rxPosition)
{
    Tolva_Sound_Event const* const pxEvent = Tolva_Sound_Event_Storage::FindEvent(uSoundEventHash);
    if (!pxEvent)
        return false;
    Tolva_Sound_Event_System::PlayEvent(pxEvent, nullptr, &rxPosition, 1.0f, Tolva_Sound_Event_System::kuNoGuid, 1.0f);
    return true;
}

void Tolva_PFX_System::AddEffectToThreadedUpdate(Tolva_PFX_Effect* pxEffect)
{
    if (!pxEffect)
        return;
    // A full command queue keeps the effect on the main thread, still updated.
    if (!AddEffectCommand(TOLVA_PFX_COMMAND_THREADED_UPDATE, pxEffect->GetHandle(), 0.0f))
        AddEffectToMainUpdate(pxEffect);
}

// The five functions from here on file the effect in a side table under its handle. Adding it
// again replaces the same entry, so an effect is visited once per pass however often it is added.
void Tolva_PFX_System::AddEffectToMainUpdate(Tolva_PFX_Effect* pxEffect)
{
    Tolva_PFX_SystemTables::Insert(Tolva_PFX_SystemTables::SIDE_MAIN, pxEffect);
}
void Tolva_PFX_System::AddEffectToSoundUpdate(Tolva_PFX_Effect* pxEffect)
{
    Tolva_PFX_SystemTables::Insert(Tolva_PFX_SystemTables::SIDE_SOUND, pxEffect);
}
void Tolva_PFX_System::AddEffectToPhotonUpdate(Tolva_PFX_Effect* pxEffect)
{
    Tolva_PFX_SystemTables::Insert(Tolva_PFX_SystemTables::SIDE_PHOTON, pxEffect);
}
void Tolva_PFX_System::AddEffectToLightingUpdate(Tolva_PFX_Effect* pxEffect)
{
    Tolva_PFX_SystemTables::Insert(Tolva_PFX_SystemTables::SIDE_LIGHTING, pxEffect);
}
void Tolva_PFX_System::AddEffectToBBUpdate(Tolva_PFX_Effect* pxEffect)
{
    Tolva_PFX_SystemTables::Insert(Tolva_PFX_SystemTables::SIDE_BB, pxEffect);
}

// Null also for a live effect that is updated elsewhere, so null here does not mean that the
// effect is gone.
Tolva_PFX_Effect* Tolva_PFX_System::GetEffectFromMainUpdate(unsigned int uHandle)
{
    return Tolva_PFX_SystemTables::Find(Tolva_PFX_SystemTables::SIDE_MAIN, uHandle);
}

Tolva_Bounding_Box const* Tolva_PFX_System::GetEffectBB(unsigned int uHandle)
{
    Tolva_PFX_Effect const* const pxEffect = EffectsFind(uHandle);
    return pxEffect ? pxEffect->GetThreadSafeBB() : nullptr;
}

// For callers that should not start a sound themselves. The hash is not looked up until the queue
// is drained, so true does not mean that the event exists.
bool Tolva_PFX_System::QueueOneShotSoundEvent(unsigned int uSoundEventHash, Tolva_Vector_3 const& rxPosition)
{
    return Effects().xOneShotQueue.TryToAdd(OneShot{uSoundEventHash, rxPosition});
}

void Tolva_PFX_System::UpdateDependencies()
{
    // Last frame's render steps waited for the update tasks; a frame that
    // skipped them must not delete effects a task still holds.
    Tolva_PFX_SystemTables::WaitForEffectTask();
    Tolva_PFX_SystemTables::WaitForMeshTask();
    // The render queues hold pointers to sources, so they are emptied before EffectsDeleteDead
    // deletes the effects.
    ClearQueuedSources();
    s_xAffectorVelocity = Tolva_Affector_System::CalculateGlobalDirectionalAffectorForce();
    // Runs before the commands, so an effect that a command kills in this step stays in the table
    // until the next one.
    EffectsDeleteDead();
    EffectsPlayOneShots();
    EffectsApplyMoves();
    EffectsApplyCommands();
    Tolva_PFX_SystemTables::ForEach(Tolva_PFX_SystemTables::SIDE_SOUND, [](Tolva_PFX_Effect& rxEffect) {
        rxEffect.UpdateSound();
        return true;
    });
    // The answer of UpdatePhotons decides whether the effect stays in the photon table. The
    // hierarchy is updated after all visits, so it sees this frame's photons.
    Tolva_PFX_SystemTables::ForEach(Tolva_PFX_SystemTables::SIDE_PHOTON, [](Tolva_PFX_Effect& rxEffect) { return rxEffect.UpdatePhotons(); });
    Tolva_Photon_System::UpdatePhotonBVH();
    // Must stay last: it can submit the update tasks, after which the threaded lists must not
    // change and no effect may be deleted.
    Update(Tolva_Timers::GetFrameTime());
}

/*
 * Owns the one system object and the registries and schedulers it works with, held in static
 * pointers. Initialise makes the object; the other static entry points do nothing without one and
 * otherwise forward to its virtual operations. InitialiseThis builds the subsystems, UpdateThis
 * steps brains, schedulers and sounds in a fixed order, and ShutdownThis takes them down in the
 * reverse of the building order. The registry and scheduler pointers can be null after a failed
 * allocation, so they are tested before use.
 */
#include "Project/Kovo/Core/Kovo_System.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_ChooseNode.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Conditions/Kovo_BehaviourParams_BTC_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Managers/Kovo_BehaviourParams_BTM_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/Gamescene/Kovo_BehaviourParams_GS2.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/Gamescene/Kovo_Behaviour_GS2Actor.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/ChunkSystem/Kovo_Chunk_AnimTemplates.h"
#include "Project/Kovo/ChunkSystem/Kovo_Chunk_BehaviourTrees.h"
#include "Project/Kovo/ChunkSystem/Kovo_Chunk_Blackboards.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Project/Kovo/Core/Kovo_Move_Registry.h"
#include "Project/Kovo/Core/Kovo_Scheduler.h"
#include "Project/Kovo/Core/Kovo_Sound_Registry.h"
#include "Project/Kovo/Gamescene/Kovo_Gamescene_AnimTemplate_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <new>

Kovo_System* Kovo_System::s_pxInstance = nullptr;
Kovo_Move_Registry* Kovo_System::s_pxMoveRegistry = nullptr;
Kovo_Sound_Registry* Kovo_System::s_pxSoundRegistry = nullptr;
Kovo_Scheduler* Kovo_System::s_pxBehaviourScheduler = nullptr;
Kovo_Scheduler* Kovo_System::s_pxKnowledgeScheduler = nullptr;

void Kovo_System::Initialise()
{
    // The framework's archive chunks reach their readers from here on.
    Kovo_Chunk_Blackboards::Register();
    Kovo_Chunk_BehaviourTrees::Register();
    Kovo_Chunk_AnimTemplates::Register();
    // A second call only repeats the chunk registration; the running system is kept.
    if (s_pxInstance)
        return;
    s_pxInstance = Project_CreateKovoSystem();
    // If this allocation fails too, s_pxInstance stays null and the frame steps do nothing.
    if (!s_pxInstance)
        s_pxInstance = new (std::nothrow) Kovo_System();
    if (s_pxInstance)
        s_pxInstance->InitialiseThis();
}

void Kovo_System::Reset()
{
    if (s_pxInstance)
        s_pxInstance->ResetThis();
}

void Kovo_System::Shutdown()
{
    if (!s_pxInstance)
        return;
    // The object's own shutdown has to come before the delete, because the base destructor
    // releases none of the static members.
    s_pxInstance->ShutdownThis();
    delete s_pxInstance;
    s_pxInstance = nullptr;
}

void Kovo_System::ThreadedUpdate()
{
    if (!s_pxInstance)
        return;
    // The brains come before the object's own step, so an override of ThreadedUpdateThis finds
    // them already updated.
    Kovo_Brain_StorageSystem::ThreadedUpdateBrains(Tolva_Timers::GetFrameTime());
    s_pxInstance->ThreadedUpdateThis();
}

void Kovo_System::Update()
{
    if (s_pxInstance)
        s_pxInstance->UpdateThis(Tolva_Timers::GetFrameTime());
}

void Kovo_System::Render()
{
    if (s_pxInstance)
        s_pxInstance->RenderThis();
}

void Kovo_System::PostLoadInitialise()
{
    if (s_pxInstance)
        s_pxInstance->PostLoadInitialiseThis();
}

void Kovo_System::InitialiseThis()
{
    // An object already held is kept, here and for the schedulers and sound registry below, since
    // overwriting the pointer would lose the old one.
    if (!s_pxMoveRegistry)
        s_pxMoveRegistry = CreateMoveRegistry();
    Kovo_Brain_StorageSystem::Initialise();
    // The framework's record kinds, before any tree is read.
    Kovo_BehaviourParams_BTM_Base::RegisterCreators();
    Kovo_BehaviourParams_BTD_Base::RegisterCreators();
    Kovo_BehaviourParams_BTC_Base::RegisterCreators();
    Kovo_BehaviourParams_BTA_Base::RegisterCreators();
    Kovo_BehaviourParams_BTA_ChooseNode::RegisterCreators();
    Kovo_BehaviourParams_GS2::RegisterCreators();
    Kovo_Brain::SetGS2ActorUsesObject(&Kovo_Behaviour_GS2Actor::UsesObject);
    Kovo_BehaviourTree_System::Initialise();
    Kovo_Gamescene_AnimTemplate_System::Initialise();
    if (!s_pxBehaviourScheduler)
        s_pxBehaviourScheduler = new (std::nothrow) Kovo_Scheduler();
    if (!s_pxKnowledgeScheduler)
        s_pxKnowledgeScheduler = new (std::nothrow) Kovo_Scheduler();
    if (!s_pxSoundRegistry)
    {
        s_pxSoundRegistry = CreateSoundRegistry();
        // Initialise runs only on a registry made just now, not on one that was kept.
        if (s_pxSoundRegistry)
            s_pxSoundRegistry->Initialise();
    }
}

void Kovo_System::UpdateThis(float fTimeStep)
{
    // Per-frame updates in the brains' joining order, then what the
    // schedulers have due (within their time budgets, unless the run's frame
    // time is fixed: there which brains update must not depend on the
    // machine's speed), then the sounds age.
    for (unsigned int u = 0; u < Kovo_Brain_StorageSystem::GetNumBrains(); ++u)
        Kovo_Brain_StorageSystem::GetBrain(u)->DoPerFrameUpdate(fTimeStep);
    // Each scheduler measures its own budget, so one frame can spend both.
    bool const bApplyBudgets = !Tolva_Timers::IsFrameTimeFixed();
    if (s_pxBehaviourScheduler)
        s_pxBehaviourScheduler->Update(fTimeStep, bApplyBudgets);
    if (s_pxKnowledgeScheduler)
        s_pxKnowledgeScheduler->Update(fTimeStep, bApplyBudgets);
    if (s_pxSoundRegistry)
        s_pxSoundRegistry->Update(fTimeStep);
}

void Kovo_System::ShutdownThis()
{
    DestroySoundRegistry();
    // Brains still registered lose their handles with the schedulers.
    delete s_pxKnowledgeScheduler;
    s_pxKnowledgeScheduler = nullptr;
    delete s_pxBehaviourScheduler;
    s_pxBehaviourScheduler = nullptr;
    // Both scheduler getters return null by now, so code run by the shutdowns below must test them
    // before unregistering.
    Kovo_Gamescene_AnimTemplate_System::Shutdown();
    Kovo_BehaviourTree_System::Shutdown();
    Kovo_Brain_StorageSystem::Shutdown();
    // Deleting the registry also deletes its description nodes.
    delete s_pxMoveRegistry;
    s_pxMoveRegistry = nullptr;
}

// Clears the sounds and resets the tree system; the schedulers, the move registry and the brain
// storage are not touched here.
void Kovo_System::ResetThis()
{
    if (s_pxSoundRegistry)
        s_pxSoundRegistry->Clear();
    Kovo_BehaviourTree_System::Reset();
}

void Kovo_System::PostLoadInitialiseThis()
{
    // The counters restart once loading is done, so calls made before it do not show in the
    // statistics.
    ResetSchedulerStatistics();
}

// An override must allocate with plain new, since DestroySoundRegistry ends in delete.
Kovo_Sound_Registry* Kovo_System::CreateSoundRegistry()
{
    return new (std::nothrow) Kovo_Sound_Registry();
}

void Kovo_System::DestroySoundRegistry()
{
    if (!s_pxSoundRegistry)
        return;
    // Shutdown is virtual and has to run while the object is whole; from the base destructor a
    // derived override could no longer be reached.
    s_pxSoundRegistry->Shutdown();
    delete s_pxSoundRegistry;
    s_pxSoundRegistry = nullptr;
}

// ShutdownThis deletes what this returns. Null is accepted, and GetMoveRegistry then gives null as
// well.
Kovo_Move_Registry* Kovo_System::CreateMoveRegistry()
{
    return new (std::nothrow) Kovo_Move_Registry();
}

void Kovo_System::ResetSchedulerStatistics()
{
    if (s_pxBehaviourScheduler)
        s_pxBehaviourScheduler->ResetStatistics();
    if (s_pxKnowledgeScheduler)
        s_pxKnowledgeScheduler->ResetStatistics();
}

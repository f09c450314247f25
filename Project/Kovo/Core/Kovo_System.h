#pragma once
// Kovo_System: the behaviour framework. One system object runs it: the
// game's (made by its hook Project_CreateKovoSystem), or the framework's own
// when the game makes none. The engine's life cycle and frame steps call
// the static entry points, which forward to the object's virtual ...This
// operations.
//
// InitialiseThis, in this order: the move registry (CreateMoveRegistry), the
// brain storage, the behaviour-tree system, the brain schedulers (behaviour
// updates and knowledge updates), the sound registry (CreateSoundRegistry).
// Initialise (late initialisation) also registers the framework's archive
// chunk handlers ("KVBB" blackboards, "KVBT" behaviour trees).
//
// Frame: ThreadedUpdate runs every brain's threaded update on the worker
// pool and waits for it; the brains' queued messages are sent by the next
// frame step (Kovo_Brain_StorageSystem::SendQueuedMessages); Update runs the
// per-frame update of every brain, the two schedulers and the sound registry.
//
// Threads: main thread only (the engine's life cycle and frame steps).
class Kovo_Move_Registry;
class Kovo_Scheduler;
class Kovo_Sound_Registry;

class Kovo_System
{
public:
    virtual ~Kovo_System() = default;

    // Life-cycle entry points and frame steps.
    static void Initialise();
    static void Reset();
    static void Shutdown();
    static void ThreadedUpdate();
    static void Update();
    static void Render();
    static void PostLoadInitialise();

    static Kovo_System* GetInstance() { return s_pxInstance; }
    static Kovo_Move_Registry* GetMoveRegistry() { return s_pxMoveRegistry; }
    static Kovo_Sound_Registry* GetSoundRegistry() { return s_pxSoundRegistry; }
    // Null before the system initialises and after it shuts down.
    static Kovo_Scheduler* GetBehaviourUpdateScheduler() { return s_pxBehaviourScheduler; }
    static Kovo_Scheduler* GetKnowledgeUpdateScheduler() { return s_pxKnowledgeScheduler; }

    // The game's system object; null leaves the framework's own.
    static Kovo_System* Project_CreateKovoSystem();

protected:
    // Virtual slots, in their fixed order.
    virtual void InitialiseThis();
    virtual void ThreadedUpdateThis() {}
    virtual void UpdateThis(float fTimeStep);
    virtual void RenderThis() {}
    virtual void ShutdownThis();
    virtual void ResetThis();
    virtual void PostLoadInitialiseThis();
    virtual Kovo_Sound_Registry* CreateSoundRegistry();
    virtual void DestroySoundRegistry();
    virtual Kovo_Move_Registry* CreateMoveRegistry();
    virtual void ResetSchedulerStatistics();

private:
    static Kovo_System* s_pxInstance;
    static Kovo_Move_Registry* s_pxMoveRegistry;
    static Kovo_Sound_Registry* s_pxSoundRegistry;
    static Kovo_Scheduler* s_pxBehaviourScheduler;
    static Kovo_Scheduler* s_pxKnowledgeScheduler;
};

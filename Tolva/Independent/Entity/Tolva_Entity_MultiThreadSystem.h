#pragma once
// Tolva_Entity_MultiThreadSystem: the entities whose ThreadedUpdate runs on
// the worker pool each frame, in slices of 16, in array order (each thread
// starting in the same stretch of the array every frame). Classes join
// and leave the array themselves (constructors, destructors, activation);
// nothing here tests the destroyed bit or the entity's status.
//
//   Tolva_Entity_MultiThreadSystem::AddToList(this);      // in the constructor
//   Tolva_Entity_MultiThreadSystem::RemoveFromList(this); // in the destructor
//
// Threads: AddToList, RemoveFromList and the frame calls on the main thread
// (a change while a threaded update runs first waits for it to finish);
// ThreadedUpdate of the entities on the worker pool.
class Tolva_Entity;

class Tolva_Entity_MultiThreadSystem
{
public:
    static constexpr unsigned int kuGrowth = 4096;
    static constexpr unsigned int kuSliceSize = 16;

    static void Initialise();
    static void Shutdown();
    // False when the array cannot grow (console line) or the entity is null.
    static bool AddToList(Tolva_Entity* pxEntity);
    // The last entry moves into the hole; nothing when the entity is absent.
    static void RemoveFromList(Tolva_Entity* pxEntity);
    static void DoThreadedUpdate();
    static void WaitForThreadedUpdate();
    static unsigned int GetNumEntities() { return s_uNumEntities; }
    static bool IsRunning() { return s_bRunning; }

private:
    static void UpdateSlice(unsigned int uStart, unsigned int uCount, unsigned int uTotal, void* pUser);

    static inline Tolva_Entity** s_pxEntityPointers = nullptr;
    static inline unsigned int s_uNumEntities = 0;
    static inline unsigned int s_uCurrentSize = 0;
    static inline bool s_bRunning = false;
};

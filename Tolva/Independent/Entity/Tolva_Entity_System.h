#pragma once
class Tolva_LOS_InputData;
class Tolva_LOS_OutputData;
struct Tolva_LOS_Entity;

// Tolva_Entity_System: the owner of all entity lists. Life-cycle entry points only; the system itself is still to be built here.

class Tolva_Entity_System
{
public:
    static void Initialise() {}
    static void Reset() {}
    static void Shutdown() {}
    // Frame steps; empty until the system is built.
    static void Render() {}
    static void BeginUpdate() {}
    static void UpdateThreadedFunctions() {}
    static void WaitForThreadedFunctions() {}
    static void Update() {}
    static void EndUpdate() {}
    // Line of sight against the entities (none exist yet): the nearest
    // entity within the answer's distance, and a walk over every live
    // server physical object's entity.
    static bool FindEntityInLOS(const Tolva_LOS_InputData*, Tolva_LOS_OutputData*) { return false; }
    static void ForEachLOSEntity(bool (*)(void* pContext, const Tolva_LOS_Entity&), void*) {}
};

#pragma once
// Tolva_ObjectDecal_System: decals projected onto skinned characters. Makes
// one instance per decal (Platform_CreateInstance), runs its first step on
// the "ObjectDecal" worker thread, finishes it on the main thread (Update,
// which also uploads the decal buffers and releases expired instances from
// the head of the list) and draws an animation's instances (Render).
//
//   Tolva_ObjectDecal_System::AddMaterial(xMaterial);        // identifier 0
//   Tolva_ObjectDecal_System::CreateDecal(xParams);
//   ...each frame: Update(); Render(pxAnimation);
//
// Threads: main thread only; the worker runs only the first steps.
#include <cstdint>
#include <vector>

class Tolva_Animation;
class Tolva_ObjectDecal_Instance;
class Tolva_Vector_3;
struct Tolva_DecalSet_Properties;
struct Tolva_ObjectDecal_CreationParams;
struct Tolva_ObjectDecal_Material;

class Tolva_ObjectDecal_System
{
public:
    static void Initialise();
    // Stops the worker (first steps not started are dropped) and releases every instance.
    static void Shutdown();

    // The decal materials, by identifier (their index).
    static uint32_t AddMaterial(Tolva_ObjectDecal_Material const& rxMaterial);
    static Tolva_ObjectDecal_Material const* GetMaterial(uint32_t uID);
    static void ClearMaterials();

    // Null, with a console line, for a box without extent or a decal
    // material that is unknown or draws no material.
    static Tolva_ObjectDecal_Instance* CreateDecal(Tolva_ObjectDecal_CreationParams const& rxParams);
    // A decal of the set's template on the animation, projected along the
    // direction (collision effects).
    static void AddDecalFromSet(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection,
                                Tolva_DecalSet_Properties const& rxProperties, Tolva_Animation& rxAnimation);
    static uint32_t GetNumSetDecalRequests() { return s_uSetDecalRequests; }
    // Blocks until every first step handed to the worker has run.
    static void WaitForWorker();
    // Main thread, once a frame: finishes instances whose first step ran,
    // uploads the decal buffers when any did, releases expired final
    // instances from the head of the list.
    static void Update();
    // Draws the animation's final, living instances.
    static void Render(Tolva_Animation const* pxAnimation);
    static uint32_t CountInstances();
    // The animation is copied or destroyed: its instances leave it. A final
    // one that is the oldest or may go out of order is released now; the
    // others (the worker may still hold them) are cancelled and wait in the
    // global list for their release.
    static void RemoveDecalDataFromAnimation(Tolva_Animation const& rxAnimation);

    // The platform's instance for the parameters.
    static Tolva_ObjectDecal_Instance* Platform_CreateInstance(Tolva_ObjectDecal_CreationParams const& rxParams);
    // Uploads the decal buffers when bChanged.
    static void Platform_Update(bool bChanged);

private:
    static inline uint32_t s_uSetDecalRequests = 0;
};

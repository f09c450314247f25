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
class Tolva_Hierarchy_Skin;
class Tolva_ObjectDecal_Instance;
class Tolva_Vector_3;
struct Tolva_Decal_CreationParams;
struct Tolva_DecalSet_Properties;
struct Tolva_DecalSkinSource;
struct Tolva_ObjectDecal_CreationParams;
struct Tolva_ObjectDecal_Material;

class Tolva_ObjectDecal_System
{
public:
    static void Initialise();
    // Per level: waits for every decal on the worker, finishes it and
    // releases every decal (the worker keeps running).
    static void Reset();
    // Stops the worker (first steps not started are dropped) and releases every instance.
    static void Shutdown();

    // The decal materials, by identifier (their index).
    static uint32_t AddMaterial(Tolva_ObjectDecal_Material const& rxMaterial);
    static Tolva_ObjectDecal_Material const* GetMaterial(uint32_t uID);
    static void ClearMaterials();

    // At most this many decals wait for the worker (handed over and not yet
    // finished by Update); a decal past them is dropped whole.
    static constexpr uint32_t kuMaxInFlight = 64;

    // Null, with a console line, for a box without extent or a decal
    // material that is unknown or draws no material; null, silently, when
    // kuMaxInFlight decals already wait for the worker.
    static Tolva_ObjectDecal_Instance* CreateDecal(Tolva_ObjectDecal_CreationParams const& rxParams);
    // A decal of the set's template on the animation, projected along the
    // direction (collision effects).
    static void AddDecalFromSet(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection,
                                Tolva_DecalSet_Properties const& rxProperties, Tolva_Animation& rxAnimation);
    // A placed decal template cut out of the animation's skins as they are
    // posed now. Null (nothing made) without a template, without a decal
    // material of a non-zero response hash, without a first skin, or for a
    // first skin with auxiliary hierarchy records.
    static Tolva_ObjectDecal_Instance* AddDecal(Tolva_Decal_CreationParams const& rxPlaced,
                                                Tolva_Animation const& rxAnimation);
    // The object-decal material for a decal material (its response hash and
    // its fade-in, fade-out and lifetime), added on first use.
    static uint32_t GetMaterialForDecalMaterial(uint32_t uResponseHash, float fFadeIn, float fFadeOut, float fLifetime);
    static uint32_t GetNumInFlight();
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
    // Whether the animation's first decal is finished (drawn from now on).
    static bool DoesAnimationContainActiveDecals(Tolva_Animation const& rxAnimation);
    // The animation is copied or destroyed: its instances leave it. A final
    // one that is the oldest or may go out of order is released now; the
    // others (the worker may still hold them) are cancelled and wait in the
    // global list for their release.
    static void RemoveDecalDataFromAnimation(Tolva_Animation const& rxAnimation);

    // The platform's instance for the parameters.
    static Tolva_ObjectDecal_Instance* Platform_CreateInstance(Tolva_ObjectDecal_CreationParams const& rxParams);
    // Uploads the decal buffers when bChanged.
    static void Platform_Update(bool bChanged);
    // The renderer's triangles of a skin for clipping (null when it keeps
    // no copy of them); valid until Platform_ReleaseSkinSources.
    static Tolva_DecalSkinSource const* Platform_GetSkinSource(Tolva_Hierarchy_Skin const& rxSkin);
    static void Platform_ReleaseSkinSources();

private:
    static inline uint32_t s_uSetDecalRequests = 0;
};

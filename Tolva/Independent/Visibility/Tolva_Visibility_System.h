#pragma once
// Tolva_Visibility_System: the static front of culling. It owns the level's
// occlusion mesh and the occlusion map (Tolva_OcclusionMap.h), rebuilds the
// map once a frame in a worker task from the camera of the update, and
// answers IsAABBVisible for everything that decides whether to draw or update
// an object: the frame's view frustum, then the occlusion test.
//
// Life cycle: Initialise (engine early initialisation) registers the console
// variables, installs the map's box test as s_pfnOcclusionTest and creates
// the update task; Reset (per level) waits for the task and drops mesh and
// map; Shutdown also destroys the task. Frame: Update (update half, after
// the camera data step) snapshots the camera and submits the task;
// FinishUpdate (early in the render half) waits for it; DebugRender shows the
// map. The "OCMH" chunk reaches LoadOcclusionMesh; a refused chunk keeps the
// mesh already loaded.
//
// Console: "Visibility.RenderEverything", "Visibility.DebugRenderOpacity"
// (0 to 10), "Visibility.XRayMode", "Visibility.FreezeCamera".
//
// Threads: the life cycle and frame steps on the main thread;
// LoadOcclusionMesh on the loading thread (the task and a load exclude each
// other); IsAABBVisible from any thread, but only while the update task is
// not running (after FinishUpdate, or before Update).
class Tolva_Bounding_Box;
class Tolva_Chunk_Stream;
class Tolva_OcclusionMap;
class Tolva_OcclusionMesh;
class Tolva_Task_Function;

class Tolva_Visibility_System
{
public:
    static void Initialise();
    static void Reset();
    static void Shutdown();
    static void AddConsoleCommands();

    // Replaces the level's mesh with the chunk's (creating the mesh when
    // there is none); false, and the mesh as it was, when it is refused.
    static bool LoadOcclusionMesh(Tolva_Chunk_Stream& rxStream, int iVersion);

    // Frame steps.
    static void Update();
    static void FinishUpdate();
    static void ThreadedUpdate();
    static void DebugRender();

    // bTestFrustum: first against the frame's view frustum. bPrecise: the
    // occlusion test's exact face test where the coarse one cannot decide.
    static bool IsAABBVisible(const Tolva_Bounding_Box& xBox, bool bTestFrustum, bool bPrecise);

    static Tolva_OcclusionMesh const* GetOcclusionMesh() { return s_pxOcclusionMesh; }
    static Tolva_OcclusionMap const* GetOcclusionMap() { return s_pxOcclusionMap; }
    static bool IsXRayMode() { return s_bXRayMode; }
    // Whether the update task has been submitted and not yet finished.
    static bool IsUpdateRunning();
    // Shutdown, then every switch back to its initial value.
    static void Test_Reset();

    // "Visibility.FreezeCamera": the map is not rebuilt, and the cameras keep
    // culling with the planes they had when it was set, however they move.
    static inline bool s_bFreezeCamera = false;
    // "Visibility.RenderEverything": no occlusion culling, no map rebuild.
    static inline bool s_bRenderEverything = false;
    // "Visibility.XRayMode": read by the passes that leave their effect out.
    static inline bool s_bXRayMode = false;
    static inline unsigned int g_uDebugRenderOpacity = 0;

    // The occlusion test IsAABBVisible asks after the frustum (box, frustum
    // flag, precise flag); Initialise installs the map's TestAABB, tests may
    // install their own. Null: every box is visible.
    static inline bool (*s_pfnOcclusionTest)(const Tolva_Bounding_Box&, bool, bool) = nullptr;
    // The installed test: the occlusion map's TestAABB, visible without a map.
    static bool TestOcclusionMap(const Tolva_Bounding_Box& xBox, bool bTestFrustum, bool bPrecise);

private:
    static inline Tolva_OcclusionMesh* s_pxOcclusionMesh = nullptr;
    static inline Tolva_OcclusionMap* s_pxOcclusionMap = nullptr;
    static inline Tolva_Task_Function* g_pxUpdateTask = nullptr;
};

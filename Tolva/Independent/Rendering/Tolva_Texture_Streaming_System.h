#pragma once
// Tolva_Texture_Streaming_System: level textures loaded and unloaded while the
// game runs, keeping the most important ones resident.
//
// - The level's streaming index ("TXST", Tolva_Chunk_Texture.h) adds one
//   record per streamed texture (at most 6044) with the file and offset of
//   its data; the streaming files themselves are Tolva_Texture_Management's.
// - Renderable objects, instances, the environment, decals and game code
//   give textures a priority every frame (SetTexturePriority and friends,
//   GetBasePriorityFromCameraOffset turns a camera offset into one, at most
//   20000). A record keeps the highest priority of the current stamp period.
// - Each frame Update (main thread) steps records that are unloading
//   (5 -> 4 -> 3 -> 0, destroying the texture on the last step) and submits
//   the update task. The task, holding the loading token, scans the records:
//   it rescues unloading ones that are wanted again, evicts the stale or the
//   least wanted loaded one and picks the most wanted unloaded one, which the
//   loading thread "TextureStreamingThread" then loads. FinishUpdate waits
//   for the task before the frame ends.
// - The loading token: "ATSS_LoadingThreadReady" holds one count while no
//   load is outstanding. The task takes it without waiting and either hands
//   it to the thread ("ATSS_TextureLoadRequired") or gives it back; the
//   thread returns it when it is ready for the next load.
// - Every state change tells the renderer (Tolva_RUVO::TexturesChanged),
//   whose texture look-ups answer a streamed texture only while its record
//   is loaded.
//
// Threads: Initialise, Update, FinishUpdate, Reset, the shut-downs,
// ForceTextureLoad and the console command on the main thread;
// LoadHighestPriorityTexture on the main thread at the start of a level;
// SetTexturePriority, SetMaterialTexturePriority and
// GetBasePriorityFromCameraOffset from any thread; SetTexturePrioritiesForObjects
// from the update task (or the main thread) while the renderable tree stands
// for the frame; MultithreadedLateUpdate from the late-update task (the
// environment's render task's follow-up, between the environment's
// Start_Render and End_Render, while entities change: it walks no object);
// SetTexturePriorities on the main thread while neither task runs; the
// status queries from any thread.
#include <cstdint>

#include "Tolva/Independent/Rendering/Tolva_Streaming_Texture.h"

class Tolva_Animation;
class Tolva_Mutex;
class Tolva_Task;
class Tolva_Vector_3;
struct Tolva_MaterialResponse;

class Tolva_Texture_Streaming_System
{
public:
    static constexpr uint32_t kuMaxStreamingTextures = 6044;
    static constexpr uint32_t kuMaxPriority = 20000;
    static constexpr uint32_t kuNoRecord = 0xFFFFFFFFu;
    static constexpr int64_t kiRendererFreeBlock = INT64_MIN;
    // Frames without a priority after which a loaded texture is stale.
    static constexpr uint32_t kuStaleFrames = 100;

    // Life cycle. Initialise is called by Tolva_Texture_Management::Initialise
    // first, Reset and Shutdown by its Reset and Shutdown.
    static void Initialise();
    static void Reset();
    // Stops the loading thread and drops the tasks (engine shut-down, before
    // the texture table goes).
    static void EarlyShutdown();
    static void Shutdown();

    // The frame step: see the top of this header.
    static void Update();
    // Waits for the update task (called by Tolva_Render::EndFrame), unless
    // downloaded content is being updated.
    static void FinishUpdate();
    // The late-update task; the environment renderer chains it after its
    // render task (null before Initialise and after the shut-downs).
    static Tolva_Task* GetMultithreadedLateUpdate();
    // The update task's work (also what tests run in its place).
    static void MultithreadedUpdate();
    // The late-update task's work: the environment's visible strips, then
    // the instances' drawn levels (under a read of the material table), give
    // their priorities.
    static void MultithreadedLateUpdate();

    // --- Priorities --------------------------------------------------------
    // Raises the priority of the texture index's record for the current
    // period; nothing for a negative index or a texture not streamed.
    static void SetTexturePriority(int32_t iTextureIndex, uint32_t uPriority);
    // Each texture slot of the material gets the priority times its weight:
    // slot 3 x4; 0, 10, 11, 12 x3; 1, 8, 9 x2; 2, 4, 5, 7 x1; slot 6 none.
    static void SetMaterialTexturePriority(Tolva_MaterialResponse const* pxMaterial, uint32_t uPriority,
                                           bool bUnused = false);
    // The same for the material of that hash (through the override map with
    // bUseOverride); not looked up while no texture is streamed.
    static void SetMaterialTexturePriority(uint32_t uMaterialHash, uint32_t uPriority, bool bUseOverride);
    // An animated object's textures: nothing unless its first skin streams
    // its textures (skin flag bit 0); otherwise the base priority of the
    // offset from the camera to the nearest point of the animation's coarse
    // box goes to up to 1024 materials of each skin (the first alone for an
    // animation of one skin, else all six slots), through the override map
    // when the animation respects overrides. Nothing while no texture is
    // streamed.
    static void SetTexturePriority(Tolva_Animation const* pxAnimation, float fUnused);
    // The priority of something whose nearest point lies at xOffset from the
    // current camera: 20000 within 0.01, 0 beyond the loading distance
    // (scaled by the LOD multiplier over the camera's zoom factor, never
    // below 1), otherwise falling with the squared distance and with the
    // angle away from the camera's forward direction (0 straight behind).
    static uint32_t GetBasePriorityFromCameraOffset(Tolva_Vector_3 const& xOffset);
    // The priorities of renderable objects near each camera: every visible
    // entity of the renderable tree within the box of half size 10 around a
    // camera gives its own (SetTexturePriority), with that camera standing
    // for the current one on this thread. Nothing while the tree does not
    // stand for the frame (before UpdateRenderableBVH, after the render's
    // end, or with the drawable list waiting for a rebuild) or while all
    // entities are being destroyed. The update task runs it, then the
    // decals' priorities.
    static void SetTexturePrioritiesForObjects();
    // Rebuilds the texture index table, then the environment's, the
    // instances' and the objects' priorities, all on the calling thread.
    static void SetTexturePriorities();
    static bool ShouldUpdatePriorities() { return true; }
    static float GetLoadingDistance();
    static void SetLoadingDistance(float fDistance);

    // --- Loading -------------------------------------------------------------
    // Loads the most wanted unloaded texture now; answers its priority, or 0
    // when nothing was loaded. The game calls it while the answer is at
    // least 10000 at the start of a level.
    static uint32_t LoadHighestPriorityTexture();
    // Loads the texture now (bReload: a loaded one is loaded again; without
    // it a loaded or unloading one just stays or becomes loaded). A record
    // marked by unload-all loses the mark and is loaded again. False for an
    // index not streamed or a failed load.
    static bool ForceTextureLoad(int32_t iTextureIndex, bool bReload, bool bUnused = false);
    // Marks every record that is not unloaded as forced out: loaded ones
    // start unloading and none is rescued. "UnloadAll" on the console.
    static bool ConsoleCommand_UnloadAll(bool bHelp);
    static void Test_UnloadAll();
    static void Test_SetLoadingDelay(float) {}

    // --- Status --------------------------------------------------------------
    // The record's state for a texture index; 0 for an index outside the
    // table or not streamed.
    static uint32_t GetTextureStatus(int32_t iTextureIndex);
    static bool IsTextureLoaded(int32_t iTextureIndex);
    static bool IsTextureStreamed(int32_t iTextureIndex);
    static bool IsTextureInError(int32_t iTextureIndex);

    // --- Records -------------------------------------------------------------
    // Appends a record with the data fields of rxRecord (its texture index
    // looked up by name hash; no priority, unloaded, size on device not
    // known). False when 6044 exist or streaming has started.
    static bool AddStreamingTexture(Tolva_Streaming_Texture const& rxRecord);
    // Null for a number at or past the record count.
    static Tolva_Streaming_Texture* GetStreamingTexture(uint32_t uRecord);
    static uint32_t GetNumberOfStreamingTextures();
    static bool HasStartedStreaming();
    static Tolva_Mutex& GetLoadingMutex();

    static uint32_t GetCurrentFrameStamp();
    static uint32_t GetHighestUnloadedPriority();
    static uint32_t GetLowestLoadedPriority();
    static uint32_t GetNumberOfLoadedTextures();
    static uint32_t GetNumberOfTexturesAssignedPriority();
    static uint32_t GetNumberOfUsedTexturesToStream();
    static uint64_t GetTextureMemoryUsedInBytes();
    static float GetMemoryUsedRatio();
    static uint32_t GetNumberRescued();
    // The record the loading thread is to load next, or kuNoRecord.
    static uint32_t GetRecordToLoad();
    static uint32_t GetMaxNumberOfLoadedTextures();
    static void SetMaxNumberOfLoadedTextures(uint32_t uCount);

    // Statistics of the loaders.
    static void AddStreamingLoadingTime(float fSeconds);
    static void AddCompressedLoadingTime(double fSeconds);
    static uint32_t GetTotalStreamingLoads();

    // --- The renderer's half (Tolva_RUVO_TextureStreaming.cpp) ---------------
    // The byte budget becomes 0 (none) on this platform.
    static void Platform_Initialise();
    static void Platform_Shutdown();
    // The byte budget of streamed textures (0: none). Every loaded streamed
    // texture is dropped (unloaded, device sizes forgotten) between two GPU
    // flushes.
    static void Platform_ChangeMaximumTextureMemoryAllowable(uint64_t uBytes);
    // The detail level is not used on this platform: the budget becomes 0.
    static void Platform_SetMaximumTextureMemoryFromTextureDetail(uint32_t /*uDetail*/)
    {
        Platform_ChangeMaximumTextureMemoryAllowable(0);
    }
    static uint64_t GetMaximumTextureMemoryAllowable();
    // Opens every registered streaming file; false when one fails to open or
    // the files are already open.
    static bool Platform_StartStreaming();
    static void Platform_EndStreaming();
    // Loads the record's texture into the streamed table: state loaded with
    // its device size, or failed with 0. A file that is not open or cannot be
    // opened changes nothing.
    static void Platform_StreamTexture(Tolva_Streaming_Texture& rxRecord);
    // Drops the streamed texture of the index. With bDeferred the texture
    // object is kept until three Platform_ReleaseRetiredTextures calls later,
    // so that frames still being recorded or drawn may go on using it.
    static void Platform_UnloadTexture(uint32_t uIndex, bool bDeferred = false);
    static void Platform_ReleaseRetiredTextures();
    // The device bytes the record's texture would take (0 when its file or
    // header cannot be read).
    static void Platform_CalculateTextureSizeOnDevice(Tolva_Streaming_Texture& rxRecord, uint32_t& ruSize);
    static uint32_t Platform_GetLargestFreeBlock();
    // The file name of a texture kept in a file of its own (at most 260
    // characters with the terminator).
    static void GetOwnFileName(uint32_t uNameHash, uint32_t uSecondWord, char (&rszName)[260]);

    static void Test_Reset();

private:
    friend struct Tolva_Texture_Streaming_SystemTestAccess;
    // Tests: Initialise starts no loading thread; the test plays its part.
    static void SetStartsLoadingThread(bool bStarts);
    // The thread's steps: ready for a load; the requested load, when one is
    // requested (false when none is), after which it is ready again.
    static void LoadingThreadReady();
    static bool LoadingThreadRunRequestedLoad();
    // The engine frame the next update task works for.
    static void SetTaskFrame(uint32_t uFrame);
    // Replaces the renderer's largest free block (negative: not known);
    // kiRendererFreeBlock asks the renderer again.
    static void SetLargestFreeBlock(int64_t iBytes);
    // Appends a copy of the whole record and files its texture index.
    static uint32_t AddRecordAsItIs(Tolva_Streaming_Texture const& rxRecord);
};

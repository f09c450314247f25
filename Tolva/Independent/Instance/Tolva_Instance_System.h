#pragma once
#include "Tolva/Independent/Instance/Tolva_Instance_Data.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <vector>

class Tolva_LOS_InputData;
class Tolva_LOS_OutputData;
class Tolva_Chunk_Stream;
class Tolva_Message;
class Tolva_Vector_3;
class Tolva_ReaderGate;
class Tolva_RenderPhotonData;
class Tolva_AMatrix4x4;
class Tolva_Task;
namespace mtl
{
class CommandBuffer;
}

// Tolva_Instance_System: instanced static geometry: the level's placed copies
// of a small set of meshes, their templates and mesh packets, the dynamic
// templates other systems draw, the hierarchy over the instances and the
// line-of-sight meshes, as the "INST" chunk stores them (Load). The records
// are in Tolva_Instance_Data.h; drawing is the platform layer's (Platform_...).
//
// "INST" body (versions 11 and 12): u32 instance count and 64-byte instance
// records; u32 template count; five u32 counts (opaque, first decal, decal,
// first transparent, transparent); the templates (44 bytes; 40 at version
// 11, without the fade start, which then equals the draw distance); u32
// packet count and 64-byte packets; u32 dynamic template count, the
// templates and as many u32 hashes; u32 dynamic packet count and the
// packets; the instance hierarchy; u32 line-of-sight mesh count and per mesh
// u32 polygon count, u32 vertex count, the u16 polygon flags and 12-byte
// polygons (when there are polygons), the 12-byte vertices (when there are
// vertices) and the mesh's hierarchy.
//
// Built at load (PostLoadInitialise, PrepareRenderQueues): per instance an
// MRT culling record (the frame cull's compact copy) and, unless flag bit 24
// is set, a CSM culling record; five render lists (the static queue and four
// cascades) in which every template owns a slice of its instance capacity;
// the static render queue and the cascade render packets; the sway state;
// one TemplateRender per static template with its levels of detail, whose
// instance lists are slices of one pool.
//
// Frame (Update, from the render front's post-visibility step): a chain of
// worker tasks. Stage 1 culls the hierarchy against the frame and the
// occlusion results; stage 2 (parallel, 256 leaf results a batch) tests each
// leaf, computes fade, level of detail, sway and texture priority; stage 3
// (parallel, 32 templates a batch) sorts each level near to far and writes
// the instance stream; stage 4 builds the material-sorted draw list and the
// decal list; the render stage (released by stage 4 and by the frame step
// Render) calls the device side. FinishedRendering waits for all of it.
//
// Threads: the life cycle, Load, Update and the frame steps on the main
// thread (Load on the loading thread between frames); RegisterAffector, the
// queries and the render groups from any thread; the getters of the frame
// lists are for the render stage (after stage 4) and the main thread after
// FinishedRendering; SetTexturePriorities from any thread, never while
// Update or Reset runs (the environment's End_Render waits for the late
// update that calls it, before FinishedRendering and the next Update).
class Tolva_Instance_System
{
public:
    static constexpr int kiMinVersion = 11;
    static constexpr int kiVersion = 12;
    static constexpr uint32_t kuTemplateIndexMask = Tolva_Instance::kuTemplateIndexMask;
    static constexpr uint32_t kuMaxTemplates = Tolva_Instance_RenderQueue::kuMaxTemplates;
    static constexpr uint32_t kuMaxInstances = Tolva_Instance_RenderQueue::kuMaxInstances;
    static constexpr uint32_t kuMaxLODs = Tolva_Instance_TemplateRender::kuMaxLODs;
    static constexpr uint32_t kuMaxAffectors = 256;
    static constexpr uint32_t kuNumCascades = 4;
    static constexpr uint32_t kuStage2Batch = 256;
    static constexpr uint32_t kuStage3Batch = 32;
    static constexpr unsigned short kusRenderGroupMessage = 233;
    // The draw list is sorted by material so that the device changes
    // material state as rarely as possible.
    static constexpr bool dvs_bReduceMaterialSwitches = true;

    using TemplateLOD = Tolva_Instance_TemplateLOD;
    using TemplateRender = Tolva_Instance_TemplateRender;
    using InstanceRender = Tolva_Instance_InstanceRender;
    using InstanceMeshRenderInfo = Tolva_Instance_MeshRenderInfo;

    // Device side, empty queue, the frame's task objects, all render groups
    // shown; takes message 233 from the network.
    static void Initialise();
    // Per level: waits for the frame's work, drops everything loaded and
    // built, shows all render groups, forgets affectors.
    static void Reset();
    static void Shutdown();

    // Reads an "INST" body of that version and builds what the frame needs;
    // false (console line, what was loaded before kept) for versions 10 and
    // below, a record cut short, a count that does not fit, an index past its
    // array (a template index, a packet run, a line-of-sight mesh, a
    // polygon's vertex, a hierarchy leaf), more than kuMaxTemplates
    // templates, kuMaxInstances instances or kuMaxLODs levels of detail in a
    // template, template capacities that do not match the instances using
    // them, or an instance whose rotation-and-scale part has no extent.
    static bool Load(Tolva_Chunk_Stream& rxStream, int iVersion);
    // The loaded data as a version 12 body.
    static void Write(Tolva_Chunk_Stream& rxStream);

    // Frame steps (see above).
    static void Update();
    static void Render();
    static void Platform_SubmitRenderingThread() { Render(); }
    static void RenderDecalTemplates() {}
    static void StartProcessingStage1();
    static void StartProcessingAfterStage1();
    static void FinishedRendering();

    // A point that pushes affected instances within 2 m this frame; any
    // thread. Past kuMaxAffectors in a frame it is dropped. The radius is not
    // used.
    static void RegisterAffector(const Tolva_Vector_3& xPosition, float fRadius);
    static uint32_t GetNumActiveAffectors() { return s_uNumActiveAffectors; }
    static Tolva_Vector_3 GetActiveAffector(uint32_t uIndex);
    // Hands each drawn level's packets the frame's texture priority of its
    // template (GetTemplateRenders()[t].m_uTexturePriority), through the
    // material override map. The texture streamer's late update calls it
    // (on a worker, holding the material table). Nothing until stage 4 of the
    // chain has begun: before that the counts and priorities are still being
    // written; Update and Reset start over.
    static void SetTexturePriorities();

    static uint32_t GetVisibleRenderGroups() { return s_uVisibleRenderGroups.load(std::memory_order_relaxed); }
    // Message 233: the first payload word is the mask of visible groups.
    static bool HandleMessage(Tolva_Message const* pxMessage);

    // A distance in 1/128 m, saturating (negative or not a number: 0).
    static uint32_t ConvertDistance(float fDistance);
    // An instance's distance key with the camera of the last Update (its
    // zoom and distance scale applied); the largest key for an index past
    // the instances.
    static uint32_t GetDistanceForInstance(uint32_t uInstance);
    // 1 inside the template's fade start, falling linearly in distance to 0
    // at its draw distance, with the current camera (zoom over the LOD
    // multiplier) and the instance's distance scale; 1 when the template
    // does not fade or is not known.
    static float GetStaticInstanceDistanceScale(const Tolva_Instance& rxInstance);
    // The part of the draw list that device run uRun (0 or 1) records.
    static void GetDrawListRun(uint32_t uRun, uint32_t& ruFirst, uint32_t& ruCount);

    // Whether instance rendering lays the depth down in a foliage pre-pass
    // before the geometry-buffer pass (which then keeps the depth it finds):
    // always, on this platform; the render stage clears the depth in that
    // pre-pass when nothing is drawn.
    static bool UseFoliagePrepass() { return s_bUseFoliagePrepass; }
    static void SetUseFoliagePrepass(bool bUse) { s_bUseFoliagePrepass = bUse; }
    // ---- Queries (Tolva_Instance_Queries.cpp) ----
    // Any thread, between loads: they read the loaded data and the render
    // groups only, each with its own state. One that meets a load or reset
    // in progress answers no hit (0, false). Hidden render groups are passed
    // over by all but the interaction sound.
    //
    // The nearest line-of-sight polygon of a placed instance nearer than the
    // answer's hit distance (the ray parameter, in units of the query's
    // direction): writes the distance, the polygon's flags, surface word and
    // world normal (facing the ray's start for two-sided polygons); the
    // answer's other fields are left alone. Polygons are one-sided unless
    // their flag bit 0 or the query's option bit 3 is set; the query's masks
    // choose the polygons.
    static bool TestLOS(const Tolva_LOS_InputData* pxQuery, Tolva_LOS_OutputData* pxAnswer);
    // Whether anything blocks the ray (the hit distance becomes 0 then); the
    // first hit ends the walk. Instances with flag bit 25 count only with
    // bIncludeNonCasters.
    static bool TestLOSForShadows(const Tolva_LOS_InputData* pxQuery, Tolva_LOS_OutputData* pxAnswer,
                                  bool bIncludeNonCasters);
    // The interaction sound of the nearest swaying instance (template flag
    // bit 0) with a sound, by position: within 2 m of the point, or for the
    // box form within half its diagonal of its centre; 0 for none.
    static uint32_t GetSoundEventFromClosestInteractiveInstance(const Tolva_Vector_3& xPoint);
    static uint32_t GetSoundEventFromClosestInteractiveInstance(const Tolva_Bounding_Box& xBox);
    // Instances restricting AI vision (template flag bit 4) whose hierarchy
    // leaf box holds the point; whether a segment crosses such a leaf box.
    static uint32_t GetNumAIVisionRestrictionInstancesPointIsInside(const Tolva_Vector_3& xPoint);
    static bool DoesLineSegmentIntersectAIVisionRestriction(const Tolva_Vector_3& xStart, const Tolva_Vector_3& xEnd);
    static bool DoesInstanceRestrictAIVision(uint32_t uInstance);
    // Held by Load and Reset while they change what the queries read.
    static Tolva_ReaderGate& GetQueryGate();

    // Render groups (bits 27-31 of an instance's flags): all shown after
    // initialise and reset.
    static bool IsRenderGroupVisible(uint32_t uGroup) { return (s_uVisibleRenderGroups.load(std::memory_order_relaxed) >> (uGroup & 31u)) & 1u; }
    // A change of the mask has the level-sized shadow map rebuilt.
    static void SetRenderGroupVisibility(uint32_t uGroup, bool bVisible);
    static void SetAllRenderGroupVisibility(uint32_t uMask);

    // ---- Shadows (Tolva_Instance_Shadows.cpp) ----
    // The sun's cascades: Tolva_CSM::Update calls BeginCSMCulling, its
    // environment tasks MultithreadedCSMCulling (each with its own near
    // depths, lowered for the instances they find), its stream task
    // UpdateCSMInstanceStream, which sorts each cascade's list of a template
    // near to far and writes the cascade stream: per cascade and template a
    // run of at most kuMaxCSMRun 64-byte entries starting at a multiple of
    // four. The cascade pass submits the clearing task after its draws;
    // Update and the culling wait for it. A run that does not fit the mapped
    // stream is not written and not drawn.
    static constexpr uint32_t kuMaxCSMRun = 1024;
    static constexpr uint32_t kuCSMStreamEntryBytes = 64;
    static constexpr uint32_t kuNotInCSMStream = 0xFFFFFFFFu;
    static void BeginCSMCulling();
    static void MultithreadedCSMCulling(float* pfNearDepths, uint32_t uCascadeCount);
    static void MultithreadedCSMCulling_Grouped(float*, uint32_t) {}
    static void UpdateCSMInstanceStream();
    static void SubmitClearCSMRenderQueues();
    // Runs the clearing task here or waits for it, unless it has finished.
    static void YieldClearCSMRenderQueues();
    static Tolva_Task* GetClearCSMRenderQueueTask();
    static uint32_t GetNumberOfInstancesToCSMRender();
    // The part of a cascade's sorted list (puKeys the cascade's distance
    // keys) a mesh packet draws: its keys in [start, end), within the run
    // the stream holds.
    static void GetInstanceSubset(uint32_t const* puKeys, Tolva_Instance_RenderPacket const& rxPacket,
                                  Tolva_Instance_RenderMeshPacket const& rxMesh, uint32_t& ruFirst, uint32_t& ruCount);
    static void GetInstanceSubsetConsideringTessellation(uint32_t const* puKeys, Tolva_Instance_RenderPacket const& rxPacket,
                                                         Tolva_Instance_RenderMeshPacket const& rxMesh, uint32_t& ruFirst,
                                                         uint32_t& ruCount)
    {
        GetInstanceSubset(puKeys, rxPacket, rxMesh, ruFirst, ruCount);
    }
    // Widens the caller's min and max by every hierarchy leaf box, leaving
    // out instances with flag bit 24 (bSkipNonCSM) and hidden render groups
    // (unless bIncludeHidden).
    static void CalculateMinMaxExtentsForAllStaticInstances(Tolva_Vector_3& rxMin, Tolva_Vector_3& rxMax, bool bSkipNonCSM,
                                                            bool bIncludeHidden);
    // Local lights: whether the instance may cast (shown, of an opaque or
    // decal template, without flag bit 25); the light's instance casters
    // drawn into the current shadow view when "Render.Enable.Shadows" is on.
    static bool ShouldInstanceCastShadow(uint32_t uInstance);
    static bool RenderToShadow(Tolva_RenderPhotonData const& rxRecord, Tolva_AMatrix4x4 const* pxMatrix, bool bCubeFace,
                               uint32_t uFace);
    static bool RenderCSM(Tolva_AMatrix4x4 const* pxMatrix, uint32_t uCascade);
    // Device side: the frame's cascade stream and how many 64-byte entries
    // it holds (null with 0 when none); a cascade's instances into its
    // command buffer (whether anything was recorded); a light's casters;
    // the start of a frame's single-instance draws.
    static void* Platform_MapCSMInstanceStream(uint32_t& ruEntries);
    static void Platform_UnmapCSMInstanceStream();
    static bool Platform_RenderCSM(uint32_t uCascade, Tolva_AMatrix4x4 const* pxViewProjection, mtl::CommandBuffer& rxBuffer);
    static void Platform_RenderToShadow(Tolva_RenderPhotonData const& rxRecord, Tolva_AMatrix4x4 const* pxMatrix,
                                        bool bCubeFace, uint32_t uFace);
    static void Platform_PreUpdate();

    // What the device side reads. Stable from the end of the render-order
    // build (stage 4) until the next frame's Update.
    static std::vector<Tolva_Instance> const& GetInstances() { return s_xInstances; }
    static std::vector<Tolva_Instance_Template> const& GetTemplates() { return s_xTemplates; }
    static std::vector<Tolva_Instance_RenderMeshPacket> const& GetPackets() { return s_xPackets; }
    static std::vector<Tolva_Instance_Template> const& GetDynamicTemplates() { return s_xDynamicTemplates; }
    static std::vector<Tolva_Instance_RenderMeshPacket> const& GetDynamicPackets() { return s_xDynamicPackets; }
    static std::vector<TemplateRender> const& GetTemplateRenders() { return s_xTemplateRenders; }
    static uint32_t GetNumOpaqueTemplates() { return s_auTemplateRanges[0]; }
    static uint32_t GetFirstDecalTemplate() { return s_auTemplateRanges[1]; }
    static uint32_t GetNumDecalTemplates() { return s_auTemplateRanges[2]; }
    static uint32_t GetFirstTransparentTemplate() { return s_auTemplateRanges[3]; }
    static uint32_t GetNumTransparentTemplates() { return s_auTemplateRanges[4]; }
    // The material-sorted draw list of the opaque templates.
    static std::vector<InstanceMeshRenderInfo> const& GetTemplateRenderOrder_Opaque_Opt() { return s_aTemplateRenderOrder_Opaque_Opt; }
    // The decal levels of detail with instances, nearest first.
    static std::vector<TemplateLOD const*> const& GetTemplateRenderOrder_Decal() { return s_aTemplateRenderOrder_Decal; }
    static uint32_t GetNumberOfInstancesToRender() { return s_uNumberOfInstancesToRender; }
    // Entries the instance stream must hold for a frame: every instance
    // plus one of rounding slack per level of detail (runs start at even
    // entries). Known after Load.
    static uint32_t GetInstanceStreamCapacity() { return s_uInstanceStreamCapacity; }
    // The dynamic template entered for a skin hash; 0xFFFFFFFF for none.
    static uint32_t GetDynamicTemplateForSkin(uint32_t uHash);
    static Tolva_StaticBVH const& GetBVH() { return s_xBVH; }
    static std::vector<Tolva_Instance_MRTCulling> const& GetMRTCulling() { return s_xMRTCulling; }
    static std::vector<Tolva_Instance_CSMCulling> const& GetCSMCulling() { return s_xCSMCulling; }
    // List 0 is the static queue's, 1 to 4 the cascades'.
    static uint32_t const* GetInstanceRenderList(uint32_t uList);
    static Tolva_Instance_RenderQueue const* GetStaticRenderQueue() { return s_pxStaticRenderQueue; }
    static Tolva_Instance_RenderPacket* GetCSMRenderPackets(uint32_t uCascade);
    static uint32_t* GetCSMInstanceDistances(uint32_t uCascade);
    static uint32_t GetMaxNumberOfCSMInstances() { return s_uMaxNumberOfCSMInstances; }
    static uint32_t CalculateMaxNumberOfCSMInstances();

    // The device side (platform layer).
    static void Platform_Initialise();
    // After a load: the per-packet device state of the loaded templates.
    static void Platform_PostLoadInitialise();
    static void Platform_Reset();
    static void Platform_Shutdown();
    // The frame's instance stream mapped for writing, and in ruEntries how
    // many 128-byte entries it holds (at least GetInstanceStreamCapacity()
    // unless the device could not provide them); null with 0 when none.
    static void* Platform_MapInstanceStream(uint32_t& ruEntries);
    static void Platform_UnmapInstanceStream();
    static void Platform_MainThreadPreUpdate();
    // The render stage (a worker): records the draw list, then the decals;
    // or only clears the depth when nothing is drawn.
    static void Platform_RenderNormal();
    static void Platform_RenderNormal_Thread(uint32_t uRun);
    static void Platform_RenderDecals();
    static void Platform_RenderClear();
    static bool ShouldTessellateInstanceAtDistance(uint32_t uKey);

    // Everything as after Initialise with nothing loaded (waits for the
    // frame's work first).
    static void Test_Reset();

    // Loaded records. Written only by Load, Reset and the content builder.
    static inline bool s_bUseFoliagePrepass = true;
    static std::vector<Tolva_Instance> s_xInstances;
    static std::vector<Tolva_Instance_Template> s_xTemplates;
    static uint32_t s_auTemplateRanges[5]; // opaque count, first decal, decal count, first transparent, transparent count
    static std::vector<Tolva_Instance_RenderMeshPacket> s_xPackets;
    static std::vector<Tolva_Instance_Template> s_xDynamicTemplates;
    static std::map<uint32_t, uint32_t> s_xDynamicTemplateLookup; // skin hash to dynamic template index
    static std::vector<Tolva_Instance_RenderMeshPacket> s_xDynamicPackets;
    static Tolva_StaticBVH s_xBVH;
    static std::vector<Tolva_Instance_LOSMesh> s_xLOSMeshes;

private:
    friend struct Tolva_Instance_SystemTestAccess;
    friend struct Tolva_Instance_Stages;

    static void PostLoadInitialise();
    static void PrepareRenderQueues();
    static void DeleteStaticBuffers();
    static void DeleteDynamicBuffers();
    // The frame's task objects (Update's chain) and its state.
    static void CreateTasks();
    static void DestroyTasks();
    static void ResetFrameState();
    // Waits for every task of the frame's chain, helping meanwhile.
    static void WaitForFrameWork();
    // Waits for the cascade-queue clearing task and forgets the cascades'
    // frame; with bDestroy also drops the task.
    static void ResetShadows(bool bDestroy);
    // Calls pfnVisit for every hierarchy leaf slot (node x 4 + child) that
    // names a loaded instance, with the slot's box.
    using LeafVisit = void (*)(void* pContext, uint32_t uLeafSlot, uint32_t uInstance, Tolva_Bounding_Box const& rxBox);
    static void ForEachLeafSlot(LeafVisit pfnVisit, void* pContext);

    static std::vector<TemplateRender> s_xTemplateRenders;
    static std::vector<InstanceRender> s_xInstanceRenderPool;
    static std::vector<Tolva_Instance_MRTCulling> s_xMRTCulling;
    static std::vector<Tolva_Instance_CSMCulling> s_xCSMCulling;
    static std::vector<uint32_t> s_axInstanceRenderList[1 + kuNumCascades];
    static Tolva_Instance_RenderQueue* s_pxStaticRenderQueue;
    static std::vector<Tolva_Instance_RenderPacket> s_axCSMRenderPackets[kuNumCascades];
    static std::vector<uint32_t> s_apuCSMInstanceDistances[kuNumCascades];
    static std::vector<float> s_xInstanceMovement; // per instance: displacement xyz, velocity xyz
    static std::vector<uint32_t> s_xCullingResults;
    static std::vector<TemplateLOD const*> s_aTemplateRenderOrder_Opaque;
    static std::vector<InstanceMeshRenderInfo> s_aTemplateRenderOrder_Opaque_Opt;
    static std::vector<TemplateLOD const*> s_aTemplateRenderOrder_Decal;
    static uint32_t s_uNumberOfInstancesToRender;
    static uint32_t s_uNumberOfTessellatingInstancesToRender;
    static uint32_t s_uInstanceStreamCapacity;
    static uint32_t s_uMaxNumberOfCSMInstances;
    static uint32_t s_uNumActiveAffectors;
    static float s_afActiveAffectors[kuMaxAffectors][3];
    static float s_fTestTimeSlice; // below 0: the frame's game-time step
    static Tolva_Instance_StreamEntry const* s_pxMappedStream; // the frame's, as mapped by Update
    // A registering caller between taking its slot and filling it.
    static void TakeAffectorSlotUnfilled();
    static inline std::atomic<uint32_t> s_uVisibleRenderGroups{0xFFFFFFFFu};
    // (Instance, cascade) pairs the cascade culling found this frame.
    static inline std::atomic<uint32_t> s_uNumberOfInstancesToCSMRender{0};
};

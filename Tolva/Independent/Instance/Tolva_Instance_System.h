#pragma once
#include "Tolva/Independent/Instance/Tolva_Instance_Data.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"

#include <cstdint>
#include <map>
#include <vector>

class Tolva_LOS_InputData;
class Tolva_LOS_OutputData;
class Tolva_Chunk_Stream;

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
// Threads: main thread only (the engine's life cycle and frame steps; the
// loading thread between frames).

class Tolva_Message;

class Tolva_Instance_System
{
public:
    // Its messages from the network; empty until the system is built here.
    static void HandleMessage(Tolva_Message const*) {}
    static constexpr int kiMinVersion = 11;
    static constexpr int kiVersion = 12;
    static constexpr uint32_t kuTemplateIndexMask = Tolva_Instance::kuTemplateIndexMask;
    // The draw list is sorted by material so that the device changes
    // material state as rarely as possible.
    static constexpr bool dvs_bReduceMaterialSwitches = true;

    using TemplateLOD = Tolva_Instance_TemplateLOD;
    using TemplateRender = Tolva_Instance_TemplateRender;
    using InstanceRender = Tolva_Instance_InstanceRender;
    using InstanceMeshRenderInfo = Tolva_Instance_MeshRenderInfo;

    // Also takes message 233 from the network.
    static void Initialise()
    {
        Reset();
        Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::CLIENT, 233, &Tolva_Network_MessageTable::Serve<&HandleMessage>);
    }
    // Drops everything loaded.
    static void Reset();
    static void Shutdown() { Reset(); }
    // Whether instance rendering lays the depth down in a foliage pre-pass
    // before the geometry-buffer pass (which then keeps the depth it finds).
    // Off until that pre-pass is built.
    static bool UseFoliagePrepass() { return s_bUseFoliagePrepass; }
    static void SetUseFoliagePrepass(bool bUse) { s_bUseFoliagePrepass = bUse; }
    // Frame steps; empty until the system is built.
    static void Render() {}
    static void RenderDecalTemplates() {}
    static void StartProcessingAfterStage1() {}
    static void FinishedRendering() {}
    // Whether an instance casts shadows into dynamic lights; every instance
    // does until the instance renderer decides otherwise.
    static bool CastsShadow(unsigned int) { return true; }
    // The nearest line-of-sight mesh of a placed instance within the
    // answer's distance; false with no instances placed (always, so far).
    static bool TestLOS(const Tolva_LOS_InputData*, Tolva_LOS_OutputData*) { return false; }

    // Reads an "INST" body of that version; false (console line, what was
    // loaded before kept) for versions 10 and below, a record cut short, a
    // count that does not fit, or an index past its array (a template index,
    // a packet run, a line-of-sight mesh, a polygon's vertex, a hierarchy
    // leaf).
    static bool Load(Tolva_Chunk_Stream& rxStream, int iVersion);
    // The loaded data as a version 12 body.
    static void Write(Tolva_Chunk_Stream& rxStream);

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

    static inline bool s_bUseFoliagePrepass = false;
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
    static std::vector<TemplateRender> s_xTemplateRenders;
    static std::vector<InstanceMeshRenderInfo> s_aTemplateRenderOrder_Opaque_Opt;
    static std::vector<TemplateLOD const*> s_aTemplateRenderOrder_Decal;
    static uint32_t s_uNumberOfInstancesToRender;
    static uint32_t s_uInstanceStreamCapacity;
};

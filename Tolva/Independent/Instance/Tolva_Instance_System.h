#pragma once
#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <vector>

class Tolva_LOS_InputData;
class Tolva_LOS_OutputData;
class Tolva_Chunk_Stream;
class Tolva_ReaderGate;

// Tolva_Instance_System: instanced static geometry: the level's placed copies
// of a small set of meshes, their templates and mesh packets, the dynamic
// templates other systems draw, the hierarchy over the instances and the
// line-of-sight meshes, as the "INST" chunk stores them (Load). The derived
// per-frame structures and drawing are still to be built here.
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
// loading thread between frames), except the queries and render groups:
// any thread.

// An instance as stored: position, transform rows and lighting rows as half
// floats, flags (bits 0-23 template index, 27-31 render group).
struct Tolva_Instance_StoredRecord
{
    float m_afPosition[3];
    uint16_t m_ausTransform[12];
    uint16_t m_ausLighting[12];
    uint32_t m_uFlags;
};
static_assert(sizeof(Tolva_Instance_StoredRecord) == 64, "an instance is its stored form");

struct Tolva_Instance_Template
{
    uint32_t m_uInstanceCapacity;
    uint32_t m_uNumPackets;
    uint32_t m_uFirstPacket;
    uint32_t m_uFlags;
    float m_fDrawDistance;
    float m_fFadeStartDistance;
    float m_fTextureDistanceBias;
    float m_fSwayResponse;
    uint32_t m_uInteractionSound;
    uint32_t m_uLightmapHash;
    uint32_t m_uLOSMesh;
};
static_assert(sizeof(Tolva_Instance_Template) == 44, "a template is its stored form");

struct Tolva_Instance_RenderMeshPacket
{
    uint32_t m_uMaterialHash;
    uint32_t m_uReserved0;
    uint32_t m_uIndexCount;
    uint32_t m_uReserved1;
    uint32_t m_uBaseVertex;
    uint32_t m_uReserved2;
    uint32_t m_uFirstIndex;
    uint32_t m_uLODStartKey;
    uint32_t m_uLODEndKey;
    uint32_t m_uReserved3;
    float m_afConstants[6];
};
static_assert(sizeof(Tolva_Instance_RenderMeshPacket) == 64, "a packet is its stored form");

struct Tolva_Instance_LOSMesh
{
    struct Polygon
    {
        uint16_t m_ausVertices[4]; // d = 0xFFFF: a triangle
        uint32_t m_uSurface;
    };
    std::vector<uint16_t> m_xPolygonFlags;
    std::vector<Polygon> m_xPolygons;
    std::vector<float> m_xVertices; // three floats each
    Tolva_StaticBVH m_xBVH;
};

class Tolva_Message;

class Tolva_Instance_System
{
public:
    // Its messages from the network; empty until the system is built here.
    static void HandleMessage(Tolva_Message const*) {}
    static constexpr int kiMinVersion = 11;
    static constexpr int kiVersion = 12;
    static constexpr uint32_t kuTemplateIndexMask = 0x00FFFFFFu;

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
    static void SetRenderGroupVisibility(uint32_t uGroup, bool bVisible)
    {
        if (bVisible)
            s_uVisibleRenderGroups.fetch_or(1u << (uGroup & 31u), std::memory_order_relaxed);
        else
            s_uVisibleRenderGroups.fetch_and(~(1u << (uGroup & 31u)), std::memory_order_relaxed);
    }
    static void SetAllRenderGroupVisibility(uint32_t uMask) { s_uVisibleRenderGroups.store(uMask, std::memory_order_relaxed); }

    // Reads an "INST" body of that version; false (console line, what was
    // loaded before kept) for versions 10 and below, a record cut short, a
    // count that does not fit, or an index past its array (a template index,
    // a packet run, a line-of-sight mesh, a polygon's vertex, a hierarchy
    // leaf).
    static bool Load(Tolva_Chunk_Stream& rxStream, int iVersion);
    // The loaded data as a version 12 body.
    static void Write(Tolva_Chunk_Stream& rxStream);

    static inline bool s_bUseFoliagePrepass = false;
    static std::vector<Tolva_Instance_StoredRecord> s_xInstances;
    static std::vector<Tolva_Instance_Template> s_xTemplates;
    static uint32_t s_auTemplateRanges[5]; // opaque count, first decal, decal count, first transparent, transparent count
    static std::vector<Tolva_Instance_RenderMeshPacket> s_xPackets;
    static std::vector<Tolva_Instance_Template> s_xDynamicTemplates;
    static std::map<uint32_t, uint32_t> s_xDynamicTemplateLookup; // skin hash to dynamic template index
    static std::vector<Tolva_Instance_RenderMeshPacket> s_xDynamicPackets;
    static Tolva_StaticBVH s_xBVH;
    static std::vector<Tolva_Instance_LOSMesh> s_xLOSMeshes;

private:
    static inline std::atomic<uint32_t> s_uVisibleRenderGroups{0xFFFFFFFFu};
};

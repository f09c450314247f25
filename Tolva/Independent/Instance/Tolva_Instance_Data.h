#pragma once
#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH.h"

#include <cstdint>
#include <vector>

struct Tolva_MaterialResponse;

// The records of instanced static geometry: what the "INST" chunk stores,
// what is built from it at load, and what the per-frame update hands the
// device side (the instance stream, the material-sorted draw list and the
// decal level-of-detail list). Owned by Tolva_Instance_System.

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

// A placed instance. The first 128 bytes (everything before the flags) are
// one entry of the instance stream.
struct Tolva_Instance
{
    static constexpr uint32_t kuTemplateIndexMask = 0x00FFFFFFu;
    static constexpr uint32_t kuFlag_NoCSM = 1u << 24;              // left out of cascaded-shadow culling
    static constexpr uint32_t kuFlag_NoLocalLightShadow = 1u << 25; // casts no shadow for local lights
    static constexpr uint32_t kuRenderGroupShift = 27;              // bits 27-31: render group 0-31

    // Row-major 3 x 4: elements 0-2 of the rows are the rotation-and-scale
    // part (its columns are the local axes in world space, column 1 up);
    // element 3 of rows 0-2 holds x, y, z of the sway rotation.
    float m_afTransform[3][4];
    float m_afPosition[4]; // w: w of the sway rotation (0 after load)
    // Baked second-order lighting, one row per colour channel: x, y, z the
    // linear coefficients, w the constant one.
    float m_afLighting[3][4];
    float m_afDominantLight[3]; // unit vector, or zero with no lighting
    float m_fFade;              // distance fade of the frame
    uint32_t m_uFlags;

    uint32_t GetTemplateIndex() const { return m_uFlags & kuTemplateIndexMask; }
    uint32_t GetRenderGroup() const { return m_uFlags >> kuRenderGroupShift; }
};
static_assert(sizeof(Tolva_Instance) == 132, "128 bytes of stream entry and the flags");

// One entry of the instance stream: the first 128 bytes of an instance, the
// up element of its transform (row 1, element 1) times its fade.
struct Tolva_Instance_StreamEntry
{
    float m_afValues[32];
};
static_assert(sizeof(Tolva_Instance_StreamEntry) == 128, "a stream entry is 128 bytes");

struct Tolva_Instance_Template
{
    static constexpr uint32_t kuFlag_Sway = 1u << 0;
    static constexpr uint32_t kuFlag_Affected = 1u << 2;
    static constexpr uint32_t kuFlag_TexturePriorityHundredth = 1u << 3;
    static constexpr uint32_t kuFlag_RestrictsAIVision = 1u << 4;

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

// Distance keys are scaled camera distances in 1/128 m; a packet draws the
// instances whose key is in [start, end).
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
    float m_afConstants[6]; // two vectors handed to the vertex shader
};
static_assert(sizeof(Tolva_Instance_RenderMeshPacket) == 64, "a packet is its stored form");

struct Tolva_Instance_LOSMesh
{
    struct Polygon
    {
        uint16_t m_ausVertices[4]; // d = 0xFFFF: a triangle
        uint32_t m_uSurface;
    };
    std::vector<uint16_t> m_xPolygonFlags; // bit 0: two-sided
    std::vector<Polygon> m_xPolygons;
    std::vector<float> m_xVertices; // three floats each
    Tolva_StaticBVH m_xBVH;
};

// A visible instance of a level of detail this frame.
struct Tolva_Instance_InstanceRender
{
    uint32_t m_uInstance;
    uint32_t m_uKey; // unscaled squared camera distance, truncated
    float m_fFade;
};

// A level of detail of a template and its instances of the frame.
struct Tolva_Instance_TemplateLOD
{
    uint32_t m_uInstanceCount;   // of the frame; added to atomically by the cull
    uint32_t m_uStreamOffset;    // first entry in the instance stream this frame
    uint32_t m_uFirstPacket;
    uint32_t m_uNumPackets;
    uint32_t m_uExtraPacketStart; // the extra run, drawn with decals
    uint32_t m_uExtraPacketCount;
    uint32_t m_uKey;              // serves instances whose key is below it
    uint32_t m_uLightmapHash;
    bool m_bSway;
    Tolva_Instance_InstanceRender* m_pxInstances; // instance-capacity entries of the pool
};

// The render state of a static template: its levels of detail (keys rising
// strictly) and its texture priority of the frame.
struct Tolva_Instance_TemplateRender
{
    static constexpr uint32_t kuMaxLODs = 10;

    uint32_t m_uNumLODs = 0;
    uint32_t m_uTexturePriority = 0;
    Tolva_Instance_TemplateLOD m_axLODs[kuMaxLODs] = {};
};

// One draw of the geometry-buffer pass: a packet of a visible opaque level
// of detail. The list is sorted by material, then nearest first.
struct Tolva_Instance_MeshRenderInfo
{
    Tolva_Instance_RenderMeshPacket const* m_pxPacket;
    Tolva_MaterialResponse* m_pxMaterial;
    uint32_t m_uLightmapHash;
    uint32_t m_uStreamOffset; // of the level's first instance
    uint32_t m_uPacketIndex;
    uint32_t m_uInstanceCount;
    uint32_t m_uClosestKey;
    bool m_bSway;
};

// The compact per-instance copy the frame cull reads.
struct Tolva_Instance_MRTCulling
{
    float m_afPosition[3];
    uint32_t m_uFlags;                // the instance's
    uint16_t m_usDistanceScale;       // half float
    uint16_t m_usTextureDistanceBias; // half float
    float m_fFadeStartSq;
    float m_fDrawDistanceSq; // 1e30 for a draw distance of 1e15 or more
    uint32_t m_uTemplateFlags;
};

// The per-instance copy the cascaded-shadow cull reads (instances without
// the no-CSM flag, in hierarchy leaf order).
struct alignas(16) Tolva_Instance_CSMCulling
{
    uint32_t m_uInstance;
    uint32_t m_uLeafSlot; // node x 4 + child
    uint32_t m_uTemplate;
    float m_afLeafCentre[3];
    float m_afLeafHalfExtents[3];
    float m_afPosition[3];
    uint32_t m_uNumCascades; // 4 when the half extents' squared length is 4 or more, else 3
    uint32_t m_uRenderGroupMask;
    float m_fDrawDistanceSq;
    float m_fDistanceScale;
};
static_assert(sizeof(Tolva_Instance_CSMCulling) == 64, "a CSM culling record is one cache line");

// A template's instances in a queue (the static queue or a cascade).
struct Tolva_Instance_RenderPacket
{
    uint32_t m_uInstanceCount;
    uint32_t m_uClosestKey; // 0xFFFFFFFF when empty
    uint32_t m_uStreamOffset;
    uint32_t m_uReserved;
    uint32_t* m_puInstances; // the template's slice of its render list
};

struct Tolva_Instance_RenderQueue
{
    static constexpr uint32_t kuMaxTemplates = 5000;
    static constexpr uint32_t kuMaxInstances = 150000;
    static constexpr uint32_t kuUnset = 0xFFFFFFFFu;

    Tolva_Instance_RenderPacket m_axTemplates[kuMaxTemplates];
    uint32_t m_auDistances[kuMaxInstances]; // kuUnset: not queued

    void Reset();
};

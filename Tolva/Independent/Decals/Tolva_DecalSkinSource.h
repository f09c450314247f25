#pragma once
// Tolva_DecalSkinSource: the read-only view of one skin's render data that
// skin decals clip against: the position unpack constants, the 32-byte
// vertices and the strips (triangle lists of 16-bit indices). The skin
// renderer owns the data; the view must outlive the decals made from it.
//
// Vertex (32 bytes): position as three unsigned 16-bit values (then one not
// read), the packed normal (three 10-bit values from bit 0), four bone
// indices (the first is the vertex's bone), then data decals do not read.
//
// Threads: read by the "ObjectDecal" worker while the main thread keeps it alive.
#include <cstdint>

struct Tolva_DecalSkinVertex
{
    uint16_t m_auPosition[4];
    uint32_t m_uPackedNormal;
    uint8_t m_auBones[4];
    uint8_t m_auRest[16];
};
static_assert(sizeof(Tolva_DecalSkinVertex) == 32);

struct Tolva_DecalSkinStrip
{
    uint16_t const* m_puIndices = nullptr;
    uint32_t m_uIndexCount = 0;
};

struct Tolva_DecalSkinSource
{
    float m_afUnpackScale[3] = {1.0f, 1.0f, 1.0f};
    float m_afUnpackOffset[3] = {};
    Tolva_DecalSkinVertex const* m_pxVertices = nullptr;
    uint32_t m_uVertexCount = 0;
    Tolva_DecalSkinStrip const* m_pxStrips = nullptr;
    uint32_t m_uStripCount = 0;
};

#pragma once
// Tolva_DeferredDecal: a decal drawn as an oriented box projected onto the
// geometry: its position, three axes, three extents and a fourth value, and
// the decal set and index it takes its template from.
//
// Stored record: u32 (not kept), position, axes X, Y, Z, extents X, Y, Z,
// the fourth value, u32 set hash, u32 index (76 bytes).
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Chunk_Stream;
class Tolva_RecordReader;
struct Tolva_Decal_CreationParams;
struct Tolva_Decal_Template;

class Tolva_DeferredDecal
{
public:
    static constexpr unsigned int kuStoredBytes = 76;

    Tolva_Vector_3 m_xPosition;
    Tolva_Vector_3 m_axAxes[3];
    float m_afExtents[3] = {};
    float m_fFourth = 0.0f;
    unsigned int m_uSetHash = 0;
    unsigned int m_uIndex = 0;
    // Texture rectangle and material; set by Set, or from the set and index
    // when static decals are taken in.
    Tolva_Decal_Template const* m_pxTemplate = nullptr;

    // Position, the orientation's columns as axes, extents from the
    // template's sizes times the scale, fourth value 1.
    void Set(Tolva_Decal_CreationParams const& rxParams);

    // False when the record is cut short.
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const;
};

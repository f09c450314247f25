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

    // False when the record is cut short.
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const;
};

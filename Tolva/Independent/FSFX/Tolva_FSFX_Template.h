#pragma once
// Tolva_FSFX_Template: a named full-screen effect: priority, viewport, the
// environmental flag and its list of components.
//
// Stored record (read with the chunk's version v): u32 name hash, the name
// (dropped), v2+ i32 priority, v3+ bool environmental, v4+ viewport x, y,
// width, height (else 0, 0, 1, 1), i32 component count, and per component an
// i32 type number and its record: u32 version word, u32 size, u32 header
// value and size bytes of body. No component kinds are built yet, so every
// component record is passed over by its size (and counted).
//
// Threads: the thread that loads archives; read by the main thread between loads.
class Tolva_RecordReader;
class Tolva_Chunk_Stream;

class Tolva_FSFX_Template
{
public:
    unsigned int m_uNameHash = 0;
    int m_iPriority = 5;
    float m_afViewport[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    bool m_bEnvironmental = true;
    bool m_bScaleByComponentIntensity = false;
    float m_fFixedIntensity = 0.0f;
    // Component records read and passed over (no component kinds yet).
    unsigned int m_uNumSkippedComponents = 0;

    // False when cut short or a count or size does not fit what is left.
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, int iVersion);
    // The record at iVersion with no components.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxOut, int iVersion) const;
    // x and y at most 1, width at most 1 - x, height at most 1 - y.
    void SetViewport(float fX, float fY, float fWidth, float fHeight);
};

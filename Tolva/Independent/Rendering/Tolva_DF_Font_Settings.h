#pragma once
// Tolva_DF_Font_Settings: the look of distance-field text (outline, glow,
// drop shadow, edge). Menu text elements own such records and copy them into
// the font system before printing; measuring reads the outline, glow and
// drop-shadow parts for the padding they add to the right of a line.
//
// Stored form (little-endian): a version word, the edge threshold, then
// softening, glow and outline groups (a flag byte and their floats); version
// 1 adds the drop-shadow group, version 2 the separate glow pass flag.
//
// Threads: a plain record.
class Tolva_Chunk_Stream;

struct Tolva_DF_Font_Settings
{
    static constexpr unsigned int kuVersion = 2;

    // False, the record unchanged, when it is cut short or of a newer version.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    // The current version.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    bool m_bOutline = false;
    bool m_bSoftening = true;
    bool m_bGlow = false;
    float m_fSofteningWidth = 0.05f;
    float m_fOutlineWidth = 0.015f;
    float m_afOutlineColour[4] = {0.0f, 0.0f, 0.0f, 1.0f}; // r, g, b, a
    float m_fGlowStart = 0.3f;
    float m_fGlowEnd = 0.5f;
    float m_afGlowColour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float m_fGlowStrength = 1.0f;
    float m_fEdgeThreshold = 0.5f;   // distance value of the glyph edge
    bool m_bSeparateGlowPass = false;
    bool m_bDropShadow = false;
    float m_afDropShadowOffset[2] = {0.0f, 0.0f}; // pixels at scale 1
    float m_fShadowGlowStart = 0.3f;
    float m_fShadowGlowEnd = 0.6f;
    float m_afShadowColour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};

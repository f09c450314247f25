#pragma once
// Font chunks, into Tolva_Font_System:
//
//   "FONT" (v3-9): 100-byte name (the font is "\fonts\<name>" cut at its
//          first '.'), height, page count, [v4+: distance-field flag],
//          [v5+: centring offset], [v6+: distance-field offset, cell height,
//          scale]; per page a 100-byte texture name, two ignored words, first
//          and last character (16 bits), texture width and height, glyph
//          count, and per glyph u, v, width, [v7+: spacing], [v4+: distance-
//          field u and width], [v8+: y offset], character (16 bits), kerning
//          index (16 bits). The page textures are found (or added) in texture
//          management, the scale applied, the font stored, the glyphs moved
//          half a texel and the ASCII table built.
//   "FNTK" (any version): u32 count, then that many 16-bit kerning words for
//          the font the last "FONT" chunk stored; refused when that chunk
//          stored none (refused, damaged, no free slot) or its font is gone.
//          A kerning index or pair count past the table refuses the font
//          too: it is destroyed with its table.
//
// Pages out of order or overlapping, and glyphs out of order or outside
// their page's range, refuse the font.
//
// A damaged chunk is refused with a console line and stores nothing.
//
// Threads: the thread that loads archives.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_Font;

class Tolva_Chunk_Font
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("FONT");
    static constexpr int kiMinVersion = 3;
    static constexpr int kiVersion = 9;
    // Registers "FONT" and "FNTK".
    static void RegisterHandlers();
    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    // Writes the font as stored (name without the "\fonts\" prefix; metrics
    // as held, so a scaled font should be written before its scale is applied).
    static void Create(Tolva_Chunk_Stream& rxStream, char const* szName, Tolva_Font const& rxFont, int iVersion = kiVersion);
};

class Tolva_Chunk_Font_Kerning
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("FNTK");
    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    static void Create(Tolva_Chunk_Stream& rxStream, unsigned short const* pusWords, unsigned int uCount);
};

#pragma once
// Kovo_Chunk_AnimTemplates: the "KVAT" archive chunk, which carries the
// level's gamescene animation templates (Kovo_Gamescene_AnimTemplate), read
// for chunk versions 0 to 3:
//   versions 0 and 1: i32 count, then per template a u32 type code (3 a
//     fidget template, 0 to 2 a plain template whose code is its old entry
//     type) and the template record;
//   versions 2 and 3: u32 count, then per template a u32 template type (as
//     CreateAnimTemplate takes it) and the template record.
// Versions 1 and 2 end with one further u32, skipped. Each template is
// created by the template system object, read and added; a template whose
// id is held already is deleted and the next one read. The chunk fails at
// a count that cannot fit, an unknown type code or the first template that
// does not read (the templates before it stay).
//
// Threads: the thread that loads archives (one at a time, see
// Tolva_ChunkLoading_System).
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Kovo_Chunk_AnimTemplates
{
public:
    static constexpr TOLVA_CHUNKID kuChunkID = Tolva_ChunkID("KVAT");
    static constexpr int kiMaxVersion = 3;

    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    // The same on any stream positioned after the header.
    static bool ProcessStream(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static bool Register();
};

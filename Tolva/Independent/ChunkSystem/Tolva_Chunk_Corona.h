#pragma once
// "CRNA" static coronas (file handle; header word: the corona count n; any
// version). v1+: 4 bytes passed over; per corona: v1+ 12 bytes passed over,
// three colour floats, f32 radius, i32 texture index (-1: no corona), the
// position, the direction, u32 flags (bit 0 directional), v2+ a name
// (dropped), v3+ 4 bytes passed over, v4+ f32 volumetric depth scale, v5+
// f32 maximum angle (else the corona defaults). The chunk is read whole
// before n slots are claimed from the static corona handler; texture indices
// other than -1 go through the texture table's conversion. n = 0 declines.
//
// Threads: the thread that loads archives.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_StaticCorona;

class Tolva_Chunk_Corona
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("CRNA");
    static constexpr unsigned int kuHeaderSize = 20;
    static constexpr int kiVersion = 5;
    static constexpr unsigned int kuMaxNameLength = 511;
    static void RegisterHandlers();
    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // uCount coronas at iVersion; texture indices are written as they are.
    static void Create(Tolva_Chunk_Stream& rxStream, Tolva_StaticCorona const* pxCoronas, unsigned int uCount, int iVersion = kiVersion);
};

#pragma once
// Tolva_Chunk_ResourceFile_PC_MRPShaders: the resource reader of a shader
// package built for another platform. This platform has no use for it: the
// reader passes over the package and keeps nothing. Like every chunk handler
// the object is the chunk header it was dispatched with; its version selects
// the layout:
//   versions 0 to 3: u32, u64, u32 size, then that many bytes (a header blob);
//   every version up to 4: u32 entry count, then per entry a key (u64; u32 for
//   versions 0 and 1) and a u32 size followed by that many bytes.
// Versions above 4 are refused without reading. Nothing calls it on this platform.
//
// Threads: the thread that loads archives (one at a time, see
// Tolva_ChunkLoading_System).
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_Chunk_ResourceFile_PC_MRPShaders : public Tolva_Chunk_Header
{
public:
    static constexpr int kMaxVersion = 4;

    // True once the package has been passed over; false for a version above
    // 4 or when the stream runs out inside the package.
    bool Process(char const* name, Tolva_Chunk_Stream& stream);
};

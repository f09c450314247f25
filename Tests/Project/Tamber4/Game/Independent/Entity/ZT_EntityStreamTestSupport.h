#pragma once
// Test support for entity records and create data: a read-only view of what
// a growable memory stream holds.
//
// Threads: test main thread only.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

namespace ZT_EntityStreamTestSupport
{
// What was written to rxOut, less uCut bytes at the end.
inline Tolva_Chunk_Memory_Stream View(Tolva_Chunk_Memory_Stream const& rxOut, unsigned int uCut = 0)
{
    return Tolva_Chunk_Memory_Stream(static_cast<void const*>(rxOut.GetBuffer()), rxOut.GetPosition() - uCut);
}
} // namespace ZT_EntityStreamTestSupport

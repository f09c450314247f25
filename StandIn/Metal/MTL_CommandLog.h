#pragma once
// Metal stand-in: the recorded words of a command buffer or an encoder (MTL_CommandBuffer.h tells how they are kept).
//
// Threads: one thread at a time per encoder (see MTL_CommandBuffer.h).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace MTL
{
// Recorded words, written by one thread at a time.
struct CommandLog
{
    struct Chunk
    {
        uint64_t* puWords;
        size_t uUsed;  // set once the next chunk is started
    };
    std::vector<Chunk> axChunks;
    uint64_t* puWrite = nullptr;
    uint64_t* puChunkEnd = nullptr;
    size_t uCount = 0;
    int iParallelPass = -1;  // a parallel pass's render encoder: the pass's encoder index
};
}  // namespace MTL

#pragma once
// Metal stand-in: the layout of one vertex buffer of a pipeline.
//
// Threads: any thread.
#include <cstdint>

namespace MTL
{
struct VertexBufferLayoutDescriptor
{
    uint64_t stride = 0;
    bool perInstance = false;
};
}  // namespace MTL

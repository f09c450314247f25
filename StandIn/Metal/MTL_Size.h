#pragma once
// Metal stand-in: a size in texels or threads.
//
// Threads: any thread.
#include <cstdint>

namespace MTL
{
struct Size
{
    uint64_t width = 0, height = 0, depth = 0;
};
}  // namespace MTL

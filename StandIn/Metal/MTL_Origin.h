#pragma once
// Metal stand-in: a texel origin of a copy.
//
// Threads: any thread.
#include <cstdint>

namespace MTL
{
struct Origin
{
    uint64_t x = 0, y = 0, z = 0;
};
}  // namespace MTL

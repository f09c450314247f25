#pragma once
// Metal stand-in: a heap's size and alignment answer for a resource.
//
// Threads: any thread.
#include <cstdint>

namespace MTL
{
struct SizeAndAlign
{
    uint64_t size = 0;
    uint64_t align = 0;
};
}  // namespace MTL

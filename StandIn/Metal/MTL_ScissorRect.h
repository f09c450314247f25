#pragma once
// Metal stand-in: the scissor rectangle of a render pass.
//
// Threads: any thread.
#include <cstdint>

namespace MTL
{
struct ScissorRect
{
    uint64_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(ScissorRect const&) const = default;
};
}  // namespace MTL

#pragma once
// Metal stand-in: which faces a render pass culls.
//
// Threads: any thread.

namespace MTL
{
enum class CullMode : unsigned
{
    None = 0,
    Front = 1,
    Back = 2,
};
}  // namespace MTL

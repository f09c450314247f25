#pragma once
// Metal stand-in: depth, stencil and sampler comparisons.
//
// Threads: any thread.

namespace MTL
{
enum class CompareFunction : unsigned
{
    Never = 0,
    Less = 1,
    Equal = 2,
    LessEqual = 3,
    Greater = 4,
    NotEqual = 5,
    GreaterEqual = 6,
    Always = 7,
};
}  // namespace MTL

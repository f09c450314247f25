#pragma once
// Metal stand-in: what a stencil test does to the stencil value.
//
// Threads: any thread.

namespace MTL
{
enum class StencilOperation : unsigned
{
    Keep = 0,
    Zero = 1,
    Replace = 2,
    IncrementClamp = 3,
    DecrementClamp = 4,
    Invert = 5,
    IncrementWrap = 6,
    DecrementWrap = 7,
};
}  // namespace MTL

#pragma once
// Metal stand-in: blend operations.
//
// Threads: any thread.

namespace MTL
{
enum class BlendOperation : unsigned
{
    Add = 0, Subtract, ReverseSubtract, Min, Max,
};
}  // namespace MTL

#pragma once
// Metal stand-in: how a heap places its resources.
//
// Threads: any thread.

namespace MTL
{
enum class HeapType : unsigned
{
    Automatic = 0,
    Placement = 1,
};
}  // namespace MTL

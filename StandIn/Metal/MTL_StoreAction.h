#pragma once
// Metal stand-in: what a pass does with an attachment's contents at its end.
//
// Threads: any thread.

namespace MTL
{
enum class StoreAction : unsigned
{
    DontCare = 0,
    Store = 1,
};
}  // namespace MTL

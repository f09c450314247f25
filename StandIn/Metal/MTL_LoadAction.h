#pragma once
// Metal stand-in: what a pass does with an attachment's contents at its start.
//
// Threads: any thread.

namespace MTL
{
enum class LoadAction : unsigned
{
    DontCare = 0,
    Load = 1,
    Clear = 2,
};
}  // namespace MTL

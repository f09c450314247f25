#pragma once
// Metal stand-in: the width of a draw's indices.
//
// Threads: any thread.

namespace MTL
{
enum class IndexType : unsigned
{
    UInt16 = 0,
    UInt32 = 1,
};
}  // namespace MTL

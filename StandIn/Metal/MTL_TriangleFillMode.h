#pragma once
// Metal stand-in: how triangles are filled.
//
// Threads: any thread.

namespace MTL
{
enum class TriangleFillMode : unsigned
{
    Fill = 0,
    Lines = 1,
};
}  // namespace MTL

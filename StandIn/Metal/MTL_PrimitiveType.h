#pragma once
// Metal stand-in: what a draw assembles its vertices into.
//
// Threads: any thread.

namespace MTL
{
enum class PrimitiveType : unsigned
{
    Point = 0,
    Line = 1,
    LineStrip = 2,
    Triangle = 3,
    TriangleStrip = 4,
};
}  // namespace MTL

#pragma once
// Metal stand-in: which winding faces the front.
//
// Threads: any thread.

namespace MTL
{
enum class Winding : unsigned
{
    Clockwise = 0,
    CounterClockwise = 1,
};
}  // namespace MTL

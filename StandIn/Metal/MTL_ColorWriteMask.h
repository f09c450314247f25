#pragma once
// Metal stand-in: colour write mask bits.
//
// Threads: any thread.

namespace MTL
{
// Colour write mask bits.
enum : unsigned
{
    ColorWriteMaskNone = 0,
    ColorWriteMaskAlpha = 1,
    ColorWriteMaskBlue = 2,
    ColorWriteMaskGreen = 4,
    ColorWriteMaskRed = 8,
    ColorWriteMaskAll = 15,
};
}  // namespace MTL

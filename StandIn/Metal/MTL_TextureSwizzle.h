#pragma once
// Metal stand-in: where a texture channel reads from.
//
// Threads: any thread.

namespace MTL
{
enum class TextureSwizzle : unsigned
{
    Zero = 0,
    One = 1,
    Red = 2,
    Green = 3,
    Blue = 4,
    Alpha = 5,
};
}  // namespace MTL

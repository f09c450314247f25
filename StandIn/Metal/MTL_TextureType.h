#pragma once
// Metal stand-in: texture dimensions and arrangement.
//
// Threads: any thread.

namespace MTL
{
enum class TextureType : unsigned
{
    Type1D = 0,
    Type1DArray = 1,
    Type2D = 2,
    Type2DArray = 3,
    TypeCube = 5,
    TypeCubeArray = 6,
    Type3D = 7,
};
}  // namespace MTL

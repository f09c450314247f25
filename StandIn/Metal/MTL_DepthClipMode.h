#pragma once
// Metal stand-in: depth clipping or clamping.
//
// Threads: any thread.

namespace MTL
{
enum class DepthClipMode : unsigned
{
    Clip = 0,
    Clamp = 1,
};
}  // namespace MTL

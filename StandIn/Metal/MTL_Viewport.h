#pragma once
// Metal stand-in: the viewport of a render pass.
//
// Threads: any thread.

namespace MTL
{
struct Viewport
{
    double originX = 0.0, originY = 0.0, width = 0.0, height = 0.0, znear = 0.0, zfar = 0.0;
    bool operator==(Viewport const&) const = default;
};
}  // namespace MTL

#pragma once
// Metal stand-in: memory barrier scopes.
//
// Threads: any thread.

namespace MTL
{
// Barrier scopes are bit masks as on the device.
constexpr unsigned BarrierScopeBuffers = 1;
constexpr unsigned BarrierScopeTextures = 2;
constexpr unsigned BarrierScopeRenderTargets = 4;
}  // namespace MTL

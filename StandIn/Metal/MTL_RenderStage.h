#pragma once
// Metal stand-in: render stages of barriers and fences.
//
// Threads: any thread.

namespace MTL
{
// Render stages are bit masks as on the device.
constexpr unsigned RenderStageVertex = 1;
constexpr unsigned RenderStageFragment = 2;
constexpr unsigned RenderStageTile = 4;
}  // namespace MTL

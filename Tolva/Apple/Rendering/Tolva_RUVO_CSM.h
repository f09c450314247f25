#pragma once
// The device side of the sun's cascaded shadow maps: four square 32-bit float
// depth targets (cascades 0 to 2 at Tolva_CSM::s_uTextureSize, cascade 3 made
// on first use when the level-sized map is off) and the level-sized last map
// (4 x the cascade size, at most 4096). Tolva_CSM::Platform_CreateShadowMaps
// records each cascade drawn this frame into a command buffer of its own
// ("CSM0", "CSM1", "CSM2", "CSM-LEVEL-SIZED"), left open for the cascades'
// instance tasks; Platform_SubmitAndClearRenderQueues submits them at render
// order 9 in cascade order, and Platform_EnsureSubmitted submits any still
// pending before the frame is presented.
//
// Threads: main thread, except Platform_RenderCSMInstances_Thread (one worker
// per cascade, each on its own row).
#include <cstdint>

namespace mtl
{
class CommandBuffer;
}
class Tolva_RUVO_DepthStencilTarget;
struct Tolva_RUVO_Resource_TargetSRV;

// The shader-readable view of a cascade's map: the level-sized map for the
// last cascade once it has been drawn (while it is in use), else the
// cascade's own target. Null when the target does not exist.
Tolva_RUVO_Resource_TargetSRV const* Tolva_RUVO_CSM_GetShadowMap(unsigned int uCascade);
// Whether the targets were made again since the last call (cleared by it).
bool Tolva_RUVO_CSM_GetShadowMapChanged();

namespace Tolva_RUVO_CSM
{
constexpr uint32_t kuRenderOrder = 9;
constexpr uint32_t kuGPUProfileIndex = 22;
constexpr unsigned int kuMaxCascadeSize = 2048;
constexpr unsigned int kuMaxLevelSizedMapSize = 4096;
constexpr unsigned int kuLevelSizedTarget = 4;

// Edge of the level-sized map for a cascade edge: 4 times it, at most 4096.
unsigned int LevelSizedMapSize(unsigned int uCascadeSize);
// Cascade targets 0 to 3, or kuLevelSizedTarget for the level-sized map.
Tolva_RUVO_DepthStencilTarget const& GetTarget(unsigned int uTarget);
// The command buffer recorded for a cascade this frame and not yet submitted
// (null when none).
mtl::CommandBuffer* GetPendingBuffer(unsigned int uCascade);

// The cascades' instance work: item i records cascade i's static instances
// into its buffer and ends it; the submit step then submits the rows in
// cascade order and forgets them.
void Platform_RenderCSMInstances_Thread(unsigned int uCascade);
void Platform_SubmitAndClearRenderQueues();
}  // namespace Tolva_RUVO_CSM

#pragma once
// Instances drawn into shadow maps on the Metal device layer: into a sun
// cascade from the cascade's sorted lists and the cascade stream
// (Tolva_Instance_System::Platform_RenderCSM, one recording task per
// cascade), and into a local light's map one instance at a time from the
// light's caster list (Platform_RenderToShadow).
//
// A single-instance draw copies the instance's 128-byte stream entry into a
// 512-byte block of the frame's single-instance buffer (kuSingleInstanceBlocks
// blocks, one buffer per frame, frame number mod 3); the count of blocks taken
// restarts at the instance update (Platform_PreUpdate). A draw past the last
// block is skipped, as is a caster naming an instance the level does not
// have and a cascade run that would read past the frame's cascade stream.
//
// Threads: each cascade on its own recording thread with its own state;
// single-instance draws on the thread recording the light shadows; the
// pre-update on the main thread.
#include <cstdint>

namespace mtl
{
class CommandBuffer;
class Pipeline;
}  // namespace mtl
struct Tolva_MaterialResponse;

// The pipeline last set on a shadow command buffer (none at the start of a pass).
struct Tolva_Instance_Shadow_State
{
    mtl::Pipeline const* m_pxPipeline = nullptr;

    // Cascade draws: variant is the cascade (0-3). Without a slot-3 texture
    // the plain pipeline with the empty constants and the blank texture,
    // else the alpha-tested one with the material's UV animation and its
    // slot-3 texture.
    void AddStateCommands(mtl::CommandBuffer& rxBuffer, Tolva_MaterialResponse const& rxMaterial, uint32_t uVariant,
                          bool bSway);
    void AddSingleInstanceStateCommands(mtl::CommandBuffer& rxBuffer, Tolva_MaterialResponse const& rxMaterial, bool bSway);
};

namespace Tolva_RUVO_InstanceShadows
{
constexpr uint32_t kuBlockBytes = 512;
// Six cube atlases of six faces and twelve projector maps, each with at
// most 64 instance casters.
constexpr uint32_t kuSingleInstanceBlocks = (6 * 6 + 12) * 64;

// One instance into the current light shadow; false when it could not be
// drawn (an index past the instances, no block left).
bool RenderSingleInstance(mtl::CommandBuffer& rxBuffer, Tolva_Instance_Shadow_State& rxState, uint32_t uInstance);
uint32_t GetNumSingleInstanceShadows();
// The single-instance buffer of a frame (null before the first pre-update).
void const* GetSingleInstanceBlocks(uint32_t uFrame);
// Makes the instances the light shadows' instance caster drawer (the
// other drawers are kept); Release takes it away again and drops the
// single-instance buffers (device shutdown).
void Install();
void Release();
}  // namespace Tolva_RUVO_InstanceShadows

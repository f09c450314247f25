#pragma once
// Tolva_RUVO_FullScreenPass: draws a texture over the whole of the command
// buffer's current target with one of two full-screen pipelines (HDR or LDR
// output). One non-indexed draw of three vertices, no vertex buffer: the
// pipeline's vertex program places the triangle over the target.
//
// The pipelines are looked up by name hash on first use and kept (both
// overloads share them); a lookup that found nothing is tried again on the
// next call, and the pipeline manager's shut-down makes them looked up afresh.
//
// Threads: any recording thread (the lookups are atomic).
#include <cstdint>
#include <memory>

namespace mtl
{
class CommandBuffer;
}
class Tolva_RUVO_Resource_Texture;
struct Tolva_RUVO_Resource_TargetSRV;

class Tolva_RUVO_FullScreenPass
{
public:
    static constexpr uint32_t kuHDRPipelineHash = 0x917F97DEu;
    static constexpr uint32_t kuLDRPipelineHash = 0x4DA2F2CEu;

    // Binds no sampler: sampler index 0 stays as it was.
    static void RenderTexture(mtl::CommandBuffer& rxBuffer, Tolva_RUVO_Resource_Texture* pxSource, bool bHDR);
    // Also binds sampler index 0 with setting 5.
    static void RenderTexture(mtl::CommandBuffer& rxBuffer, std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> const& pxSource,
                              bool bHDR);
    // Forgets the pipelines looked up so far (the pipeline manager is going).
    static void ForgetPipelines();
};

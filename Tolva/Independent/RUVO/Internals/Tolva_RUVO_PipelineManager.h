#pragma once
// Tolva_RUVO_PipelineManager: turns the renderer data file's objects into
// device objects (through the device layer's Platform_ operations) and maps
// pipeline name hashes to the device layer's pipeline identifiers.
//
// CreatePipeline picks the kind: with vertex and hull shaders, a tile
// pipeline when asked, else tessellation with a domain shader, else compute
// with a compute shader, else graphics; without, tile when asked, else
// compute with a compute shader, else graphics. The pipeline with hash
// kuTypedUAVLoadPipeline is skipped (and reported made) on devices without
// typed loads from unordered-access views.
//
// Usage:
//     Tolva_RUVO_PipelineManager::Initialise();
//     xGroup.CreateDeviceObjects();                       // registers pipelines
//     mtl::Pipeline* p = Tolva_RUVO_PipelineManager::GetPipeline(hash, 0);
//
// Threads: creation on the loading thread; look-ups from any thread.
#include <cstdint>

namespace mtl
{
class Pipeline;
class Shader;
class VertexLayout;
}
class Tolva_RUVO_Pipeline;
struct Tolva_RUVO_Shader;
struct Tolva_RUVO_VertexElement;
struct Tolva_RUVO_RootSignature;
struct Tolva_RUVO_Name;

class Tolva_RUVO_PipelineManager
{
public:
    static constexpr uint32_t kuTypedUAVLoadPipeline = 0xEF30F74Au;

    static void Initialise();
    static void Shutdown();
    static void UpdateAnisotropy();

    static bool CreateVertexLayout(uint32_t uHash, Tolva_RUVO_VertexElement const* pxElements, uint32_t uCount);
    static bool CreateTessDomainLayout(uint32_t uHash, Tolva_RUVO_VertexElement const* pxElements, uint32_t uCount);
    static bool CreateShader(uint32_t uHash, Tolva_RUVO_Shader const& rxShader);
    static bool CreateTessShader(uint32_t uHash, Tolva_RUVO_Shader const& rxShader);
    static bool CreateRootSignature(uint32_t uHash, Tolva_RUVO_RootSignature const& rxSignature,
                                    Tolva_RUVO_Name const* pxUsers, uint32_t uUserCount);
    static bool CreatePipeline(uint32_t uHash, Tolva_RUVO_Pipeline const& rxPipeline, bool bTile);

    // Hash 0 is ignored; a hash registered before keeps its first identifier.
    static void RegisterPipelineId(uint32_t uHash, uint32_t uId);
    // False (and ruId 0) for hash 0 and hashes not registered; one look-up.
    static bool FindPipelineId(uint32_t uHash, uint32_t& ruId);
    // 0 for hash 0 and hashes not registered.
    static uint32_t GetPipelineId(uint32_t uHash);
    static bool IsPipelineRegistered(uint32_t uHash);
    static uint32_t GetPipelineCount();

    // Device layer: the pipeline made uVariant creations after the one
    // registered under the hash; null for a hash not registered.
    static mtl::Pipeline* GetPipeline(uint32_t uHash, uint32_t uVariant);
    // Device layer: slots of the pipeline and vertex-layout tables (0 before
    // the first insert; 8 at first, doubling as they fill).
    static uint32_t GetPipelineTableCapacity();
    static uint32_t GetVertexLayoutTableCapacity();
    // Device layer: the layout made under a hash (the first one made under
    // it), or null.
    static mtl::VertexLayout const* GetVertexLayout(uint32_t uHash);
    // Device layer: the shader made under a hash, or null.
    static mtl::Shader const* GetShader(uint32_t uHash);

    // The device layer's half.
    static void Platform_Initialise();
    static void Platform_Shutdown();
    static void Platform_UpdateAnisotropy();
    static void Platform_SavePipelineCache();
    static bool Platform_CreateVertexLayout(uint32_t uHash, Tolva_RUVO_VertexElement const* pxElements, uint32_t uCount);
    static bool Platform_CreateTessDomainLayout(uint32_t uHash, Tolva_RUVO_VertexElement const* pxElements, uint32_t uCount);
    static bool Platform_CreateShader(uint32_t uHash, Tolva_RUVO_Shader const& rxShader);
    static bool Platform_CreateTessShader(uint32_t uHash, Tolva_RUVO_Shader const& rxShader);
    static bool Platform_CreateRootSignature(uint32_t uHash, Tolva_RUVO_RootSignature const& rxSignature,
                                             Tolva_RUVO_Name const* pxUsers, uint32_t uUserCount);
    static uint32_t Platform_CreateGraphicsPipeline(uint32_t uHash, Tolva_RUVO_Pipeline const& rxPipeline);
    static uint32_t Platform_CreateComputePipeline(uint32_t uHash, Tolva_RUVO_Pipeline const& rxPipeline);
    static uint32_t Platform_CreateTilePipeline(uint32_t uHash, Tolva_RUVO_Pipeline const& rxPipeline);
    static uint32_t Platform_CreateTessellationPipeline(uint32_t uHash, Tolva_RUVO_Pipeline const& rxPipeline);
};

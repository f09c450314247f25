// The device layer's half of Tolva_RUVO_PipelineManager: pipelines in
// creation-order slots, each slot registered under its name hash, and vertex
// layouts and shaders by hash; all live until the manager shuts down.
#include <memory>
#include <unordered_map>

#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Apple/MTL/mtl_Shader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Apple/MTL/mtl_VertexLayout.h"
#include "Tolva/Independent/Collections/Tolva_HashTable.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_FullScreenPass.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_Pipeline.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_PipelineManager.h"

namespace Tolva_Apple_PipelineManager_Local
{
namespace
{
// Pipelines by slot and layouts by hash: looked up from any recording thread
// while the loading thread inserts. The tables own nothing; the objects are
// deleted at shut-down.
Tolva_HashTable<mtl::Pipeline> g_xPipelines(8);
Tolva_HashTable<mtl::VertexLayout> g_xVertexLayouts(8);
// Next pipeline slot (loading thread only).
uint32_t g_uPipelineSlot = 0;

// Made and read on the loading thread only.
std::unordered_map<uint32_t, std::unique_ptr<mtl::Shader>>& GetShaders()
{
    static std::unordered_map<uint32_t, std::unique_ptr<mtl::Shader>> s_xShaders;
    return s_xShaders;
}

// Deletes every object of a table and empties it (nobody else uses it).
template <class T>
void DeleteAll(Tolva_HashTable<T>& rxTable)
{
    {
        for (Tolva_HashTable_ConstIt<T> it(rxTable); it.IsValid(); it.Next())
            delete it.GetCurrent();
    }
    rxTable.AcquireExclusive();
    rxTable.Internal_Reset();
    rxTable.ReleaseExclusive();
}

MTL::Device* GetMTLDevice()
{
    return Tolva_RUVO::GetDevice() ? Tolva_RUVO::GetDevice()->GetMTLDevice() : nullptr;
}

// Registers the hash at the next slot and fills the slot.
uint32_t AddPipeline(uint32_t uHash, std::unique_ptr<mtl::Pipeline> pxPipeline)
{
    uint32_t const uSlot = g_uPipelineSlot++;
    Tolva_RUVO_PipelineManager::RegisterPipelineId(uHash, uSlot);
    // Slots are never reused, so only a table that cannot grow refuses one.
    if (!g_xPipelines.Insert(uSlot, pxPipeline.get()))
    {
        Tolva_CommandConsole::Printf("Renderer: no room for pipeline 0x%08X (slot %u)", uHash, uSlot);
        return 0;
    }
    pxPipeline.release();
    return 1;
}
} // namespace
}  // namespace Tolva_Apple_PipelineManager_Local

void Tolva_RUVO_PipelineManager::Platform_Initialise() {}

void Tolva_RUVO_PipelineManager::Platform_Shutdown()
{
    using namespace Tolva_Apple_PipelineManager_Local;
    DeleteAll(g_xPipelines);
    g_uPipelineSlot = 0;
    DeleteAll(g_xVertexLayouts);
    GetShaders().clear();
    Tolva_RUVO_FullScreenPass::ForgetPipelines();
}


void Tolva_RUVO_PipelineManager::Platform_UpdateAnisotropy()
{
    if (!Tolva_RUVO::GetDevice() || !Tolva_RUVO::GetInterface())
        return;
    Tolva_RUVO::FlushAllAndWaitForGPUs();
    Tolva_RUVO::GetInterface()->DestroyAllSamplers();
    Tolva_RUVO::GetInterface()->CreateAllSamplers(Tolva_GraphicsOptions::s_xCurrentOptions.m_uMaxAnisotropy);
}

void Tolva_RUVO_PipelineManager::Platform_SavePipelineCache() {}

bool Tolva_RUVO_PipelineManager::Platform_CreateTessDomainLayout(uint32_t, Tolva_RUVO_VertexElement const*, uint32_t)
{
    return true;
}

bool Tolva_RUVO_PipelineManager::Platform_CreateTessShader(uint32_t, Tolva_RUVO_Shader const&)
{
    return true;
}

bool Tolva_RUVO_PipelineManager::Platform_CreateRootSignature(uint32_t, Tolva_RUVO_RootSignature const&,
                                                              Tolva_RUVO_Name const*, uint32_t)
{
    return true;
}

uint32_t Tolva_RUVO_PipelineManager::Platform_CreateTessellationPipeline(uint32_t, Tolva_RUVO_Pipeline const&)
{
    return 1;
}

uint32_t Tolva_RUVO_PipelineManager::Platform_CreateGraphicsPipeline(uint32_t uHash, Tolva_RUVO_Pipeline const& rxRecord)
{
    using namespace Tolva_Apple_PipelineManager_Local;
    auto pxPipeline = std::make_unique<mtl::Pipeline>();
    pxPipeline->CreateGraphicsStates(GetMTLDevice(), rxRecord, GetShader(rxRecord.m_uVertexShader),
                                     GetShader(rxRecord.m_uPixelShader), GetVertexLayout(rxRecord.m_uVertexLayout));
    return AddPipeline(uHash, std::move(pxPipeline));
}

uint32_t Tolva_RUVO_PipelineManager::Platform_CreateComputePipeline(uint32_t uHash, Tolva_RUVO_Pipeline const& rxRecord)
{
    using namespace Tolva_Apple_PipelineManager_Local;
    auto pxPipeline = std::make_unique<mtl::Pipeline>();
    pxPipeline->CreateComputeState(GetMTLDevice(), rxRecord, GetShader(rxRecord.m_uComputeShader));
    return AddPipeline(uHash, std::move(pxPipeline));
}

uint32_t Tolva_RUVO_PipelineManager::Platform_CreateTilePipeline(uint32_t uHash, Tolva_RUVO_Pipeline const& rxRecord)
{
    using namespace Tolva_Apple_PipelineManager_Local;
    auto pxPipeline = std::make_unique<mtl::Pipeline>();
    pxPipeline->CreateTileState(GetMTLDevice(), rxRecord, GetShader(rxRecord.m_uComputeShader));
    return AddPipeline(uHash, std::move(pxPipeline));
}

mtl::Pipeline* Tolva_RUVO_PipelineManager::GetPipeline(uint32_t uHash, uint32_t uVariant)
{
    using namespace Tolva_Apple_PipelineManager_Local;
    // An unregistered hash has no slot: it must not fall back on slot 0.
    uint32_t uId;
    if (!FindPipelineId(uHash, uId))
        return nullptr;
    uint32_t const uSlot = uId + uVariant;
    mtl::Pipeline* const pxPipeline = g_xPipelines.Find(uSlot);
    if (pxPipeline)
        pxPipeline->m_uPipelineIdentifier = uHash;
    return pxPipeline;
}

// ---------------------------------------------------------------------------
// Vertex layouts and shaders.

bool Tolva_RUVO_PipelineManager::Platform_CreateVertexLayout(uint32_t uHash, Tolva_RUVO_VertexElement const* pxElements,
                                                             uint32_t uCount)
{
    using namespace Tolva_Apple_PipelineManager_Local;
    auto pxLayout = std::make_unique<mtl::VertexLayout>(pxElements, uCount);
    // A hash made before keeps its first layout.
    if (!g_xVertexLayouts.Insert(uHash, pxLayout.get()))
        return false;
    pxLayout.release();
    return true;
}

uint32_t Tolva_RUVO_PipelineManager::GetPipelineTableCapacity()
{
    return Tolva_Apple_PipelineManager_Local::g_xPipelines.GetCapacity();
}

uint32_t Tolva_RUVO_PipelineManager::GetVertexLayoutTableCapacity()
{
    return Tolva_Apple_PipelineManager_Local::g_xVertexLayouts.GetCapacity();
}

mtl::VertexLayout const* Tolva_RUVO_PipelineManager::GetVertexLayout(uint32_t uHash)
{
    return Tolva_Apple_PipelineManager_Local::g_xVertexLayouts.Find(uHash);
}

// A shader none of whose variations the device takes is not made.
bool Tolva_RUVO_PipelineManager::Platform_CreateShader(uint32_t uHash, Tolva_RUVO_Shader const& rxShader)
{
    using namespace Tolva_Apple_PipelineManager_Local;
    auto pxShader = std::make_unique<mtl::Shader>(GetMTLDevice(), rxShader);
    if (pxShader->GetInstanceCount() == 0)
    {
        Tolva_CommandConsole::Printf("Renderer: shader 0x%08X has no code the device takes; not made", uHash);
        return false;
    }
    return GetShaders().emplace(uHash, std::move(pxShader)).second;
}

mtl::Shader const* Tolva_RUVO_PipelineManager::GetShader(uint32_t uHash)
{
    auto it = Tolva_Apple_PipelineManager_Local::GetShaders().find(uHash);
    return it == Tolva_Apple_PipelineManager_Local::GetShaders().end() ? nullptr : it->second.get();
}

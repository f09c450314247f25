// The device layer's half of Tolva_RUVO_PipelineManager: pipelines in
// creation-order slots, each slot registered under its name hash, and vertex
// layouts and shaders by hash; all live until the manager shuts down.
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Apple/MTL/mtl_Shader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Apple/MTL/mtl_VertexLayout.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_FullScreenPass.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Pipeline.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_PipelineManager.h"

namespace Tolva_Apple_PipelineManager_Local
{
struct Pipelines
{
    std::shared_mutex m_xLock;
    std::unordered_map<uint32_t, std::unique_ptr<mtl::Pipeline>> m_xBySlot;
    uint32_t m_uNextSlot = 0;
};
Pipelines& GetPipelines()
{
    static Pipelines s_xPipelines;
    return s_xPipelines;
}

struct VertexLayouts
{
    std::shared_mutex m_xLock;
    std::unordered_map<uint32_t, std::unique_ptr<mtl::VertexLayout>> m_xByHash;
};
VertexLayouts& GetVertexLayouts()
{
    static VertexLayouts s_xLayouts;
    return s_xLayouts;
}

// Made and read on the loading thread only.
std::unordered_map<uint32_t, std::unique_ptr<mtl::Shader>>& GetShaders()
{
    static std::unordered_map<uint32_t, std::unique_ptr<mtl::Shader>> s_xShaders;
    return s_xShaders;
}

MTL::Device* GetMTLDevice()
{
    return Tolva_RUVO::s_pDevice ? Tolva_RUVO::s_pDevice->GetMTLDevice() : nullptr;
}

// Registers the hash at the next slot and fills the slot.
uint32_t AddPipeline(uint32_t uHash, std::unique_ptr<mtl::Pipeline> pxPipeline)
{
    Pipelines& rxPipelines = GetPipelines();
    std::unique_lock<std::shared_mutex> xWrite(rxPipelines.m_xLock);
    uint32_t const uSlot = rxPipelines.m_uNextSlot++;
    Tolva_RUVO_PipelineManager::RegisterPipelineId(uHash, uSlot);
    rxPipelines.m_xBySlot[uSlot] = std::move(pxPipeline);
    return 1;
}
}  // namespace Tolva_Apple_PipelineManager_Local

void Tolva_RUVO_PipelineManager::Platform_Initialise() {}

void Tolva_RUVO_PipelineManager::Platform_Shutdown()
{
    using namespace Tolva_Apple_PipelineManager_Local;
    std::unique_lock<std::shared_mutex> xWrite(GetPipelines().m_xLock);
    GetPipelines().m_xBySlot.clear();
    GetPipelines().m_uNextSlot = 0;
    std::unique_lock<std::shared_mutex> xWriteLayouts(GetVertexLayouts().m_xLock);
    GetVertexLayouts().m_xByHash.clear();
    GetShaders().clear();
    Tolva_RUVO_FullScreenPass::ForgetPipelines();
}


void Tolva_RUVO_PipelineManager::Platform_UpdateAnisotropy()
{
    if (!Tolva_RUVO::s_pDevice || !Tolva_RUVO::s_pInterface)
        return;
    Tolva_RUVO::FlushAllAndWaitForGPUs();
    Tolva_RUVO::s_pInterface->DestroyAllSamplers();
    Tolva_RUVO::s_pInterface->CreateAllSamplers(Tolva_GraphicsOptions::s_xCurrentOptions.m_uMaxAnisotropy);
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
    if (!IsPipelineRegistered(uHash))
        return nullptr;
    uint32_t const uSlot = GetPipelineId(uHash) + uVariant;
    Pipelines& rxPipelines = GetPipelines();
    std::shared_lock<std::shared_mutex> xRead(rxPipelines.m_xLock);
    auto it = rxPipelines.m_xBySlot.find(uSlot);
    if (it == rxPipelines.m_xBySlot.end())
        return nullptr;
    it->second->m_uPipelineIdentifier = uHash;
    return it->second.get();
}

// ---------------------------------------------------------------------------
// Vertex layouts and shaders.

bool Tolva_RUVO_PipelineManager::Platform_CreateVertexLayout(uint32_t uHash, Tolva_RUVO_VertexElement const* pxElements,
                                                             uint32_t uCount)
{
    using namespace Tolva_Apple_PipelineManager_Local;
    auto pxLayout = std::make_unique<mtl::VertexLayout>(pxElements, uCount);
    std::unique_lock<std::shared_mutex> xWrite(GetVertexLayouts().m_xLock);
    GetVertexLayouts().m_xByHash[uHash] = std::move(pxLayout);
    return true;
}

mtl::VertexLayout const* Tolva_RUVO_PipelineManager::GetVertexLayout(uint32_t uHash)
{
    using namespace Tolva_Apple_PipelineManager_Local;
    std::shared_lock<std::shared_mutex> xRead(GetVertexLayouts().m_xLock);
    auto it = GetVertexLayouts().m_xByHash.find(uHash);
    return it == GetVertexLayouts().m_xByHash.end() ? nullptr : it->second.get();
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

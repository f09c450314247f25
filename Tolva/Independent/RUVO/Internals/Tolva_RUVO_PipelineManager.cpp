#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_PipelineManager.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_Pipeline.h"

namespace Tolva_RUVO_PipelineManager_Local
{
namespace
{
// Pipeline name hash -> the device layer's identifier. Readers share the
// lock; registration and emptying take it alone.
struct PipelineMap
{
    std::shared_mutex m_xLock;
    std::unordered_map<uint32_t, uint32_t> m_xIds;
};
PipelineMap& GetMap()
{
    static PipelineMap s_xMap;
    return s_xMap;
}
} // namespace
}  // namespace Tolva_RUVO_PipelineManager_Local

void Tolva_RUVO_PipelineManager::Initialise()
{
    Platform_Initialise();
}

void Tolva_RUVO_PipelineManager::Shutdown()
{
    using namespace Tolva_RUVO_PipelineManager_Local;
    {
        std::unique_lock<std::shared_mutex> xWrite(GetMap().m_xLock);
        GetMap().m_xIds.clear();
    }
    Platform_Shutdown();
}

void Tolva_RUVO_PipelineManager::UpdateAnisotropy()
{
    Platform_UpdateAnisotropy();
}

bool Tolva_RUVO_PipelineManager::CreateVertexLayout(uint32_t uHash, Tolva_RUVO_VertexElement const* pxElements, uint32_t uCount)
{
    return Platform_CreateVertexLayout(uHash, pxElements, uCount);
}

bool Tolva_RUVO_PipelineManager::CreateTessDomainLayout(uint32_t uHash, Tolva_RUVO_VertexElement const* pxElements,
                                                        uint32_t uCount)
{
    return Platform_CreateTessDomainLayout(uHash, pxElements, uCount);
}

bool Tolva_RUVO_PipelineManager::CreateShader(uint32_t uHash, Tolva_RUVO_Shader const& rxShader)
{
    return Platform_CreateShader(uHash, rxShader);
}

bool Tolva_RUVO_PipelineManager::CreateTessShader(uint32_t uHash, Tolva_RUVO_Shader const& rxShader)
{
    return Platform_CreateTessShader(uHash, rxShader);
}

bool Tolva_RUVO_PipelineManager::CreateRootSignature(uint32_t uHash, Tolva_RUVO_RootSignature const& rxSignature,
                                                     Tolva_RUVO_Name const* pxUsers, uint32_t uUserCount)
{
    return Platform_CreateRootSignature(uHash, rxSignature, pxUsers, uUserCount);
}

bool Tolva_RUVO_PipelineManager::CreatePipeline(uint32_t uHash, Tolva_RUVO_Pipeline const& rxPipeline, bool bTile)
{
    if (uHash == kuTypedUAVLoadPipeline && !Tolva_RUVO::SupportsTypedUAVLoad())
        return true;
    bool const bCompute = rxPipeline.m_uComputeShader != 0;
    uint32_t uResult;
    if (bTile)
        uResult = Platform_CreateTilePipeline(uHash, rxPipeline);
    else if (rxPipeline.m_uVertexShader != 0 && rxPipeline.m_uHullShader != 0 && rxPipeline.m_uDomainShader != 0)
        uResult = Platform_CreateTessellationPipeline(uHash, rxPipeline);
    else if (bCompute)
        uResult = Platform_CreateComputePipeline(uHash, rxPipeline);
    else
        uResult = Platform_CreateGraphicsPipeline(uHash, rxPipeline);
    return uResult != 0;
}

void Tolva_RUVO_PipelineManager::RegisterPipelineId(uint32_t uHash, uint32_t uId)
{
    using namespace Tolva_RUVO_PipelineManager_Local;
    if (uHash == 0)
        return;
    std::unique_lock<std::shared_mutex> xWrite(GetMap().m_xLock);
    GetMap().m_xIds.emplace(uHash, uId);
}

bool Tolva_RUVO_PipelineManager::FindPipelineId(uint32_t uHash, uint32_t& ruId)
{
    using namespace Tolva_RUVO_PipelineManager_Local;
    ruId = 0;
    if (uHash == 0)
        return false;
    std::shared_lock<std::shared_mutex> xRead(GetMap().m_xLock);
    auto it = GetMap().m_xIds.find(uHash);
    if (it == GetMap().m_xIds.end())
        return false;
    ruId = it->second;
    return true;
}

uint32_t Tolva_RUVO_PipelineManager::GetPipelineId(uint32_t uHash)
{
    uint32_t uId;
    FindPipelineId(uHash, uId);
    return uId;
}

bool Tolva_RUVO_PipelineManager::IsPipelineRegistered(uint32_t uHash)
{
    uint32_t uId;
    return FindPipelineId(uHash, uId);
}

uint32_t Tolva_RUVO_PipelineManager::GetPipelineCount()
{
    using namespace Tolva_RUVO_PipelineManager_Local;
    std::shared_lock<std::shared_mutex> xRead(GetMap().m_xLock);
    return static_cast<uint32_t>(GetMap().m_xIds.size());
}

#pragma once
// What the game's effect renderer tests share: a render device with the
// geometry-buffer pass, stand-in pipelines for a list of name hashes, skin
// records with strips of given index counts, and the draws a frame's pass
// or command buffers recorded, each with the pipeline state set before it.
//
// Threads: the test's thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Tests/Tolva/Apple/MTL/Tolva_RUVO_Graphics_TestSupport.h"
#include "Tests/Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading_TestSupport.h"
#include "Tests/Tolva/Apple/Rendering/Tolva_RUVO_Skin_TestSupport.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_PipelineManager.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Skin_Renderer.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/Rendering/Tolva_DeferredShading.h"
#include "Tolva/Independent/Rendering/Tolva_SortedRender.h"

namespace ZT_Platform_Effect_TestSupport
{
using Draws = std::vector<Tolva_RUVO_DeferredShading_TestSupport::ChildDraw>;

// The draws of a command buffer (outside any parallel pass).
inline Draws BufferDraws(mtl::CommandBuffer const& rxBuffer)
{
    Draws axDraws;
    void const* pxPipeline = nullptr;
    for (MTL::Command const& rxCommand : rxBuffer.GetMTLCommandBuffer()->StandIn_Commands())
    {
        if (rxCommand.eKind == MTL::CommandKind::SetPipeline)
            pxPipeline = rxCommand.p0;
        else if (rxCommand.eKind == MTL::CommandKind::DrawIndexed)
            axDraws.push_back({pxPipeline, true, rxCommand.b});
    }
    return axDraws;
}

// How many of the draws used the pipeline of the hash.
inline size_t DrawsWith(Draws const& raxDraws, uint32_t uHash)
{
    mtl::Pipeline const* const pxPipeline = Tolva_RUVO::GetPipeline(uHash, 0);
    size_t uCount = 0;
    for (auto const& rxDraw : raxDraws)
        uCount += pxPipeline && rxDraw.pxPipeline == pxPipeline->m_pxRenderPipelineState ? 1 : 0;
    return uCount;
}

class Fixture : public Tolva_RUVO_Graphics_TestSupport::GraphicsFixture
{
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        Tolva_Resource_System::Initialise();
        Tolva_RUVO_PipelineManager::Initialise();
        Tolva_DeferredShading::Initialise();
        Frame(true, 0);
    }
    void TearDown() override
    {
        Tolva_SortedRender::SetTransparentPass(false);
        Tolva_DeferredShading::Shutdown();
        Tolva_RUVO_Skin::Reset();
        Tolva_Resource_System::Shutdown();
        Tolva_RUVO_PipelineManager::Shutdown();
        GraphicsFixture::TearDown();
    }
    static void RegisterPipelines(uint32_t const* puHashes, uint32_t uCount)
    {
        Tolva_RUVO_Skin_TestSupport::RegisterPipelines(puHashes, uCount);
    }
    // A hierarchy skin whose record has one strip per index count.
    Tolva_Hierarchy_Skin* Skin(std::vector<uint32_t> const& auStripIndices)
    {
        Tolva_RUVO_Skin_TestSupport::Record xRecord;
        uint32_t uTotal = 0;
        for (uint32_t const uIndices : auStripIndices)
        {
            xRecord.m_axStrips.push_back({0x10, 0, uIndices, -1});
            uTotal += uIndices;
        }
        xRecord.m_ausIndices.assign(uTotal, 0);
        uint32_t const uHash = 0x700 + static_cast<uint32_t>(m_apxSkins.size());
        EXPECT_TRUE(Tolva_RUVO_Skin_TestSupport::Load(uHash, xRecord));
        m_apxSkins.push_back(std::make_unique<Tolva_Hierarchy_Skin>());
        m_apxSkins.back()->m_uNameHash = uHash;
        return m_apxSkins.back().get();
    }
    // Runs the recording inside one geometry-buffer pass and answers the
    // draws of the child.
    template <class F>
    Draws RecordGBuffer(Tolva_RUVO_DeferredShading::Child eChild, F&& fnRecord)
    {
        Tolva_DeferredShading::BeginGBufferPass();
        mtl::CommandBuffer* const pxBuffer = Tolva_RUVO_DeferredShading::GetGBufferContext();
        fnRecord();
        Tolva_DeferredShading::EndGBufferPass();
        return pxBuffer ? Tolva_RUVO_DeferredShading_TestSupport::ChildDraws(pxBuffer->GetMTLCommandBuffer(), eChild)
                        : Draws{};
    }
    // The buffers submitted at the order since the count was taken.
    static std::vector<mtl::CommandBuffer*> SubmittedSince(uint32_t uOrder, size_t uFirst)
    {
        auto const& rxBucket = Tolva_RUVO::GetInterface()->GetBucket(uOrder);
        return {rxBucket.begin() + static_cast<std::ptrdiff_t>(std::min(uFirst, rxBucket.size())), rxBucket.end()};
    }

    std::vector<std::unique_ptr<Tolva_Hierarchy_Skin>> m_apxSkins;
};
}  // namespace ZT_Platform_Effect_TestSupport

// The particle passes on the stand-in device: one command buffer per pass at
// its render order, one draw per drawable source with its vertex range, and
// pipelines set only on change.
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StandIn/Metal/MTL_CommandBuffer.h"
#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tolva/Apple/MTL/mtl_GlobalMemoryPool.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_MemoryManager.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_Pipeline.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_PipelineManager.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_RenderData.h"

namespace tolva_apple_pfx_test
{
using RD = Tolva_PFX_RenderData;
using MTL::CommandKind;

// Fixture that keeps a frame open around the test body, so a pass can be begun, ended and then
// looked up in the interface's bucket for its render order. Source builds the input of one draw,
// and Draws turns the recorded commands of a buffer back into something that can be compared.
class Tolva_Apple_PFXTest : public mtl_TestSupport::FrameFixture
{
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(Tolva_RUVO::GetMemoryMgr()->Initialise(m_pxDevice.get()));
        InstallSamplerStates();
        Tolva_RUVO_PipelineManager::Initialise();
        // Three pipeline sets of 12 entries are registered before the particle system starts, 36
        // in total, so that the lookups by GetPipelineHash in the tests find a pipeline.
        for (uint32_t uSet = 0; uSet < 3; ++uSet)
            for (uint32_t u = 0; u < 12; ++u)
                ASSERT_TRUE(AddTestPipeline(RD::GetPipelineHash(static_cast<RD::PipelineSet>(uSet), u)));
        Tolva_PFX_System::Platform_Initialise();
        BeginFrame();
    }
    void TearDown() override
    {
        // The frame is closed first, then the particle system and the pipeline manager go down.
        // Queued deletes are forced out while the memory manager is still up, because it is the
        // one that holds them.
        EndFrame();
        Tolva_PFX_System::Platform_Shutdown();
        Tolva_RUVO_PipelineManager::Shutdown();
        m_pxDevice->HandleOutOfMemory();
        Tolva_RUVO::GetMemoryMgr()->ForceFreeQueuedDeletes();
        Tolva_RUVO::GetMemoryMgr()->Shutdown();
        FrameFixture::TearDown();
    }
    struct Draw
    {
        void const* pxPipeline;
        uint64_t uIndexCount;
        uint64_t uBaseVertex;
    };
    // Replays the command list while tracking the pipeline in force, since a draw command does not
    // carry its own. A draw recorded before the first pipeline would get null. The out count is
    // cleared here and includes repeated sets of the same pipeline, which is how a redundant set
    // would show.
    static std::vector<Draw> Draws(mtl::CommandBuffer const& rxBuffer, uint32_t& ruPipelineSets)
    {
        std::vector<Draw> axDraws;
        void const* pxPipeline = nullptr;
        ruPipelineSets = 0;
        for (MTL::Command const& rx : rxBuffer.GetMTLCommandBuffer()->StandIn_Commands())
        {
            if (rx.eKind == CommandKind::SetPipeline)
            {
                pxPipeline = rx.p0;
                ++ruPipelineSets;
            }
            else if (rx.eKind == CommandKind::DrawIndexed)
                axDraws.push_back({pxPipeline, rx.b, rx.f});
        }
        return axDraws;
    }
    // Marks the template as present, so a source built here is skipped for its particle count or
    // its first vertex and not for a missing template.
    static Tolva_PFX_ParticleDraw Source(uint32_t uParticles, int iFirst, uint32_t uMode)
    {
        Tolva_PFX_ParticleDraw xDraw;
        xDraw.m_bHasTemplate = true;
        xDraw.m_uNumParticles = uParticles;
        xDraw.m_iFirstVertex = iFirst;
        xDraw.m_uTranslucencyMode = uMode;
        return xDraw;
    }
};

// Six sources go in and three come out. The reservations are in vertices, four to a particle: 2
// particles take 0 to 7 and 3 particles take 8 to 19. Draws count indices, six to a particle,
// giving 12, 18 and 6.
TEST_F(Tolva_Apple_PFXTest, AWorldPassDrawsEachDrawableSourceOnceWithItsRange)
{
    Tolva_PFX_System::Platform_BeginUpdate();
    ASSERT_TRUE(RD::GetBuffersLocked());
    ASSERT_EQ(RD::Reserve(8), 0);
    ASSERT_EQ(RD::Reserve(12), 8);
    Tolva_PFX_System::Platform_BeginRender(RD::kuWorld, false);
    EXPECT_FALSE(RD::GetBuffersLocked()); // writing ended
    Tolva_PFX_System::Platform_RenderParticles(Source(2, 0, 1));
    Tolva_PFX_System::Platform_RenderParticles(Source(3, 8, 11)); // same class: no new pipeline
    Tolva_PFX_System::Platform_RenderParticles(Source(1, -1, 1)); // not reserved
    Tolva_PFX_System::Platform_RenderParticles(Source(1, 65536, 1));
    Tolva_PFX_System::Platform_RenderParticles(Source(0, 0, 1));
    // Lies inside the first reservation, at its second particle, and its mode selects another
    // pipeline. That makes the second of the two pipeline sets expected below.
    Tolva_PFX_System::Platform_RenderParticles(Source(1, 4, 15));
    Tolva_PFX_System::Platform_EndRender();

    std::vector<mtl::CommandBuffer*> const& rapxBuffers = m_pxInterface->GetBucket(40);
    ASSERT_EQ(rapxBuffers.size(), 1u);
    uint32_t uPipelineSets = 0;
    std::vector<Draw> const axDraws = Draws(*rapxBuffers[0], uPipelineSets);
    ASSERT_EQ(axDraws.size(), 3u);
    EXPECT_EQ(uPipelineSets, 2u);
    void const* const pxClass1 = Tolva_RUVO::GetPipeline(RD::GetPipelineHash(RD::kuWorldPipelines, 1), 0)
                                     ->m_pxRenderPipelineState;
    void const* const pxClass5 = Tolva_RUVO::GetPipeline(RD::GetPipelineHash(RD::kuWorldPipelines, 5), 0)
                                     ->m_pxRenderPipelineState;
    // Modes 1 and 11 share the pipeline at index 1, while mode 15 uses the one at index 5. The
    // base vertex equals the source's first vertex.
    Draw const axExpect[] = {{pxClass1, 12, 0}, {pxClass1, 18, 8}, {pxClass5, 6, 4}};
    for (size_t u = 0; u < 3; ++u)
    {
        EXPECT_EQ(axDraws[u].pxPipeline, axExpect[u].pxPipeline) << u;
        EXPECT_EQ(axDraws[u].uIndexCount, axExpect[u].uIndexCount) << u;
        EXPECT_EQ(axDraws[u].uBaseVertex, axExpect[u].uBaseVertex) << u;
    }
}

// No particles are given to these passes, so the test also holds that an empty pass submits its
// buffer. Heat haze moves the world pass from order 40 to 41.
TEST_F(Tolva_Apple_PFXTest, EachPassSubmitsTheNextListBufferAtItsOrder)
{
    struct Case
    {
        uint32_t uRenderType;
        bool bHeatHaze;
        uint32_t uOrder;
    };
    Case const axCases[] = {
        {RD::kuWorld, false, 40}, {RD::kuHUD, false, 60}, {RD::kuSkyObjects, false, 16}, {RD::kuWorld, true, 41}};
    // Counts passes across the cases, so the expected names run from PFX_0_0 to PFX_3_3. This
    // needs the system's own pass count to stand at zero when the test begins.
    uint32_t uPass = 0;
    for (Case const& rxCase : axCases)
    {
        Tolva_PFX_System::Platform_BeginRender(rxCase.uRenderType, rxCase.bHeatHaze);
        Tolva_PFX_System::Platform_EndRender();
        std::vector<mtl::CommandBuffer*> const& rapxBuffers = m_pxInterface->GetBucket(rxCase.uOrder);
        ASSERT_FALSE(rapxBuffers.empty()) << rxCase.uRenderType;
        // The list is taken in rotation: pass k records into "PFX_<k mod 5>_<k>".
        std::string const strName = "PFX_" + std::to_string(uPass % 5) + "_" + std::to_string(uPass);
        EXPECT_EQ(rapxBuffers.back()->GetName(), strName) << rxCase.uRenderType;
        ++uPass;
    }
}
} // namespace tolva_apple_pfx_test

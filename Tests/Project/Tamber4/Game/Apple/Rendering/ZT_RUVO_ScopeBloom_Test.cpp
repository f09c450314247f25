// The bloom passes under the scope view: drawn only in the band between the
// scope's margins.
#include <gtest/gtest.h>

#include <vector>

#include "Project/Tamber4/Game/Apple/Rendering/ZT_RUVO_ScopePrePass.h"
#include "StandIn/Metal/MTL_CommandBufferObject.h"
#include "Tests/Tolva/Apple/Rendering/Tolva_Apple_PreToneMappingFSFX_TestSupport.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/Rendering/Tolva_PreToneMappingFSFX.h"

namespace ZT_RUVO_ScopeBloom_Test
{
using PTM = Tolva_PreToneMappingFSFX;

// Renders the bloom with the scope closed and then open, and checks the scissor in force at each
// pass's draw. The tests read the commands recorded in the command buffers that a render adds to
// its bucket. The scope's active flag is static, so the fixture resets it before the base class
// tears down.
class ZT_RUVO_ScopeBloomTest : public Tolva_Apple_PreToneMappingFSFX_TestSupport::EffectsFixture
{
protected:
    void TearDown() override
    {
        ZT_RUVO_ScopePrePass::Test_Reset();
        EffectsFixture::TearDown();
    }
};

TEST_F(ZT_RUVO_ScopeBloomTest, BloomPassesDrawBetweenTheScopeMargins)
{
    SetEffects(true, 2, false);
    // The fixture renders 64 x 32: quarter targets 16 x 8, whose 11% scope
    // margin is one texel.
    struct Case
    {
        bool bScope;
        // With the scope open, 11% of 16 is 1.76, truncated to 1, so the band starts at 1 and is
        // 16 - 2 * 1 = 14 wide.
        uint64_t uX, uWidth;
    } const axCases[] = {{false, 0, 16}, {true, 1, 14}};
    for (Case const& c : axCases)
    {
        ZT_RUVO_ScopePrePass::SetActive(c.bScope);
        // The bucket may already hold buffers, so the count taken here marks where this render's
        // five begin.
        size_t const uBefore = Bucket(PTM::kuRenderOrder);
        PTM::Render();
        auto const& rxBucket = Tolva_RUVO::GetInterface()->GetBucket(PTM::kuRenderOrder);
        ASSERT_EQ(uBefore + 5, rxBucket.size());
        for (size_t u = uBefore; u < rxBucket.size(); ++u)
        {
            // Declared per buffer, so a rectangle set in one pass can't be credited to the next.
            MTL::ScissorRect xScissor;
            std::vector<MTL::ScissorRect> axAtDraws;
            for (MTL::Command const& rx : rxBucket[u]->GetMTLCommandBuffer()->StandIn_Commands())
            {
                // A scissor holds until the next one is set, so the last rectangle seen before a
                // draw is the one that clips it.
                if (rx.eKind == MTL::CommandKind::SetScissor)
                    xScissor = rx.xScissor;
                if (rx.eKind == MTL::CommandKind::Draw)
                    axAtDraws.push_back(xScissor);
            }
            // Each pass must draw exactly once; the assertion also guards the reads of element 0
            // below.
            ASSERT_EQ(1u, axAtDraws.size()) << u - uBefore;
            EXPECT_EQ(c.uX, axAtDraws[0].x) << c.bScope << " pass " << u - uBefore;
            EXPECT_EQ(c.uWidth, axAtDraws[0].width) << c.bScope << " pass " << u - uBefore;
        }
    }
}
}  // namespace ZT_RUVO_ScopeBloom_Test

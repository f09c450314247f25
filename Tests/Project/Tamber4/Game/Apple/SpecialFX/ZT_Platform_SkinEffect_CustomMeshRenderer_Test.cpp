// The skin-effect renderer on the device layer: the pipelines its life cycle
// makes and frees, the opaque drawing into the geometry buffer and the late
// transparent and distortion passes of the queued models, submitted once.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Project/Tamber4/Game/Apple/SpecialFX/ZT_Platform_SkinEffect_CustomMeshRenderer.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_SkinEffect.h"
#include "Tests/Project/Tamber4/Game/Apple/SpecialFX/ZT_Platform_Effect_TestSupport.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"

namespace ZT_Platform_SkinEffect_CustomMeshRenderer_Test
{
using Renderer = ZT_Platform_SkinEffect_CustomMeshRenderer;
using ZT_Platform_Effect_TestSupport::BufferDraws;
using ZT_Platform_Effect_TestSupport::DrawsWith;

// Holds the set-up shared by the device tests. The noise test at the end uses plain TEST, because
// it only reads a table and needs neither pipelines nor an initialised effect system.
class ZT_Platform_SkinEffectRendererTest : public ZT_Platform_Effect_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // The current camera is global, so it is reset to defaults here; otherwise a camera left
        // by an earlier test could carry over into this one.
        Tolva_Camera::GetCurrentCamera() = Tolva_CameraData{};
        // Registration comes before Initialise, which looks the pipelines up by these hashes. In
        // the other order it would have nothing to find.
        RegisterPipelines(Renderer::kauPipelineHashes, Renderer::kPipelineCount);
        ZT_SkinEffect::Initialise();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the effect system lets go of its pipelines while
        // the base fixture is still up.
        ZT_SkinEffect::Shutdown();
        Fixture::TearDown();
    }
    // Sets just the two types that decide which passes a model gets; the remaining parameters keep
    // their defaults.
    static ZT_SkinEffect_Parameters Parameters(int32_t iTransitionType, int32_t iDistortionType)
    {
        ZT_SkinEffect_Parameters xParameters;
        xParameters.m_iTransitionType = iTransitionType;
        xParameters.m_iDistortionType = iDistortionType;
        return xParameters;
    }
    // The enum value is the index into the hash table, so the order of Pipeline and of
    // kauPipelineHashes must stay in step.
    static uint32_t Hash(Renderer::Pipeline ePipeline) { return Renderer::kauPipelineHashes[ePipeline]; }
};

TEST_F(ZT_Platform_SkinEffectRendererTest, InitialiseFindsTheFourPipelinesShutdownLetsThemGo)
{
    for (uint32_t u = 0; u < Renderer::kPipelineCount; ++u)
        EXPECT_TRUE(Renderer::HasPipeline(Renderer::Pipeline(u))) << u;
    ZT_SkinEffect::Shutdown();
    for (uint32_t u = 0; u < Renderer::kPipelineCount; ++u)
        EXPECT_FALSE(Renderer::HasPipeline(Renderer::Pipeline(u))) << u;
    // A second Initialise shows that the cycle can be repeated, and it also leaves the system
    // initialised for the Shutdown in TearDown.
    ZT_SkinEffect::Initialise();
    EXPECT_TRUE(Renderer::HasPipeline(Renderer::kPipelineDistortion));
}

TEST_F(ZT_Platform_SkinEffectRendererTest, TheOpaquePhaseDrawsTheSkinWhereTheEffectHasNotCoveredIt)
{
    struct Case
    {
        char const* szName;
        ZT_SkinEffect::ZT_SKIN_EFFECT_STATE eState;
        bool bTransparentPass, bSkin, bShadow;
        size_t uDraws;
    };
    // Each later row changes one thing from the first, so a wrong count points at a single
    // condition: the state, the pass, the shadow flag or the skin flag.
    Case const axCases[] = {
        {"spreading", ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_FORWARD, false, true, false, 3},
        {"receding", ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_REVERSE, false, true, false, 3},
        {"covers the model", ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_COMPLETE, false, true, false, 0},
        {"in the transparent pass", ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_FORWARD, true, true, false, 0},
        {"the shadow form", ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_FORWARD, false, true, true, 0},
        {"no skin asked", ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_FORWARD, false, false, false, 0},
    };
    Tolva_Animation xModel;
    // Each number in the list makes one strip and each strip is one draw, so two strips in slot 0
    // and one in slot 1 give the 3 draws expected below. This also shows that both slots are
    // walked.
    ASSERT_TRUE(xModel.SetSkinSlot(0, Skin({3, 6})));
    ASSERT_TRUE(xModel.SetSkinSlot(1, Skin({9})));
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        ZT_SkinEffect xEffect(&xModel, 0, Parameters(0, 0));
        xEffect.SetState(rxCase.eState);
        auto const axDraws = RecordGBuffer(Tolva_RUVO_DeferredShading::kOpaqueSkinEffects, [&] {
            Tolva_SortedRender::SetTransparentPass(rxCase.bTransparentPass);
            Renderer::Render(xEffect, xModel, rxCase.bSkin, rxCase.bShadow);
            // The pass flag is global and outlives the recording, so it is cleared again before
            // the next case.
            Tolva_SortedRender::SetTransparentPass(false);
        });
        EXPECT_EQ(axDraws.size(), rxCase.uDraws);
        // The same number as the total above, so no draw may come from any pipeline but the opaque
        // one.
        EXPECT_EQ(DrawsWith(axDraws, Hash(Renderer::kPipelineOpaque)), rxCase.uDraws);
    }
    // Drawn through the effect, a complete effect leaves the model to the
    // late passes and an off one draws the skin with it.
    ZT_SkinEffect xEffect(&xModel, 0, Parameters(0, 0));
    EXPECT_EQ(RecordGBuffer(Tolva_RUVO_DeferredShading::kOpaqueSkinEffects, [&] { xEffect.Render(xModel, 0, 0); }).size(),
              3u);
    xEffect.SetState(ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_COMPLETE);
    EXPECT_TRUE(
        RecordGBuffer(Tolva_RUVO_DeferredShading::kOpaqueSkinEffects, [&] { xEffect.Render(xModel, 0, 0); }).empty());
}

TEST_F(ZT_Platform_SkinEffectRendererTest, QueuedModelsGetTheirLatePassesInOneBufferEachSubmittedOnce)
{
    struct Instance
    {
        int32_t iType, iDistortion;
        uint32_t uStrips;  // of the model's one skin
    };
    struct Case
    {
        char const* szName;
        std::vector<Instance> axInstances;
        // Strips summed over the queued models. With two effects of 2 and 1 strips it is 3, since
        // a type 0 effect that distorts is queued for the transparent passes as well; the
        // distortion count takes only the distorting model's 1 strip.
        size_t uEarlyBuffers, uTransparentDraws;  // each of pre-pass and transparent
        size_t uLateBuffers, uDistortionDraws;
    };
    Case const axCases[] = {
        {"nothing queued", {}, 0, 0, 0, 0},
        {"a type 0 effect without distortion is never queued", {{0, 0, 2}}, 0, 0, 0, 0},
        {"one timed effect", {{1, 0, 2}}, 1, 2, 0, 0},
        {"two effects, one distorting", {{1, 0, 2}, {0, 3, 1}}, 1, 3, 1, 1},
        {"three distorting", {{2, 1, 1}, {1, 1, 2}, {3, 1, 3}}, 1, 6, 1, 6},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Models are declared before the effects built on their addresses, so they are destroyed
        // after them. Holding them by pointer keeps those addresses fixed while the vectors grow.
        std::vector<std::unique_ptr<Tolva_Animation>> apxModels;
        std::vector<std::unique_ptr<ZT_SkinEffect>> apxEffects;
        for (Instance const& rxInstance : rxCase.axInstances)
        {
            // The parentheses matter: they make uStrips entries of value 3, where braces would
            // make a list of two numbers.
            apxModels.push_back(std::make_unique<Tolva_Animation>(Skin(std::vector<uint32_t>(rxInstance.uStrips, 3))));
            // Below its sweep plane nothing of a type 2 model is drawn
            // opaque; the others are spreading.
            apxModels.back()->m_xBoundingSphereCentre = Tolva_Vector_3(0.0f, 0.0f, -10.0f);
            apxModels.back()->m_fBoundingSphereRadius = 1.0f;
            apxEffects.push_back(std::make_unique<ZT_SkinEffect>(
                apxModels.back().get(), 0, Parameters(rxInstance.iType, rxInstance.iDistortion)));
            apxEffects.back()->SetState(ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_FORWARD);
        }
        // Submitted buffers pile up in the buckets from case to case, so the counts are taken
        // first and only what is added after them is examined.
        size_t const uEarly = Bucket(Renderer::kuRenderOrder);
        size_t const uLate = Bucket(Renderer::kuLateRenderOrder);
        // Run for its side effect: drawing in the opaque phase is what queues a model for the late
        // passes. The recorded draws are dropped.
        RecordGBuffer(Tolva_RUVO_DeferredShading::kOpaqueSkinEffects, [&] {
            for (size_t u = 0; u < apxEffects.size(); ++u)
                apxEffects[u]->Render(*apxModels[u], 0, 0);
        });
        ZT_SkinEffect::RenderTransparentPasses();
        auto const apxEarly = SubmittedSince(Renderer::kuRenderOrder, uEarly);
        auto const apxLate = SubmittedSince(Renderer::kuLateRenderOrder, uLate);
        ASSERT_EQ(apxEarly.size(), rxCase.uEarlyBuffers);
        ASSERT_EQ(apxLate.size(), rxCase.uLateBuffers);
        if (!apxEarly.empty())
        {
            auto const axDraws = BufferDraws(*apxEarly[0]);
            EXPECT_EQ(DrawsWith(axDraws, Hash(Renderer::kPipelineTransparentPrePass)), rxCase.uTransparentDraws);
            EXPECT_EQ(DrawsWith(axDraws, Hash(Renderer::kPipelineTransparent)), rxCase.uTransparentDraws);
            // Each strip is drawn once in the pre-pass and once in the transparent pass, so 6
            // strips make 12 draws, with nothing else in the buffer.
            EXPECT_EQ(axDraws.size(), 2 * rxCase.uTransparentDraws);
        }
        if (!apxLate.empty())
        {
            auto const axDraws = BufferDraws(*apxLate[0]);
            EXPECT_EQ(DrawsWith(axDraws, Hash(Renderer::kPipelineDistortion)), rxCase.uDistortionDraws);
            EXPECT_EQ(axDraws.size(), rxCase.uDistortionDraws);
        }
        // Submitted once: the next frame's late passes add nothing.
        ZT_SkinEffect::RenderTransparentPasses();
        EXPECT_EQ(Bucket(Renderer::kuRenderOrder), uEarly + rxCase.uEarlyBuffers);
        EXPECT_EQ(Bucket(Renderer::kuLateRenderOrder), uLate + rxCase.uLateBuffers);
    }
}

TEST(ZT_Platform_SkinEffectRendererNoiseTest, EachVariationHasItsOwnNoiseOffset)
{
    // Starting b at a + 1 compares each pair once and never an entry with itself. Two offsets may
    // share one or two components, but not all three.
    for (uint32_t a = 0; a < Renderer::kuNoiseOffsets; ++a)
        for (uint32_t b = a + 1; b < Renderer::kuNoiseOffsets; ++b)
        {
            float const* const pfA = Renderer::GetNoiseOffset(a);
            float const* const pfB = Renderer::GetNoiseOffset(b);
            EXPECT_FALSE(pfA[0] == pfB[0] && pfA[1] == pfB[1] && pfA[2] == pfB[2]) << a << " " << b;
        }
    // This compares pointers, not values: index 9 must return the very entry of index 1. As
    // entries inside the table all differ, 9 lies past its end and is wrapped back into range.
    EXPECT_EQ(Renderer::GetNoiseOffset(9), Renderer::GetNoiseOffset(1));
}
}  // namespace ZT_Platform_SkinEffect_CustomMeshRenderer_Test

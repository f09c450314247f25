// The per-animation rendering hook: it stands in for the skin renderer only
// while the skin effect is in effect, and draws the model through it in the
// opaque and transparent steps.
#include <gtest/gtest.h>

#include "Project/Tamber4/Game/Independent/Animation/ZT_Animation_ProjectData.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_SkinEffect.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Rendering/Tolva_SortedRender.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"

namespace ZT_Animation_ProjectData_Test
{
TEST(ZT_Animation_ProjectData, TheSkinEffectInEffectReplacesTheSkinRendererAndQueuesItsLatePasses)
{
    Tolva_Camera::GetCurrentCamera() = Tolva_CameraData{};
    ZT_SkinEffect::Initialise();
    Tolva_Animation xModel;
    xModel.m_fBoundingSphereRadius = 1.0f;
    ZT_Animation_ProjectData xData;
    xData.SetAnimation(&xModel);
    EXPECT_FALSE(xData.ShouldReplaceTolvaRender(&xModel)) << "no skin effect";
    EXPECT_FALSE(xData.RenderUsingSkinEffect());

    ZT_SkinEffect_Parameters xParameters;
    xParameters.m_iTransitionType = 1; // timed, with late passes
    ZT_SkinEffect xEffect(&xModel, 0x15330u, xParameters);
    xData.SetSkinEffect(&xEffect);
    EXPECT_FALSE(xData.ShouldReplaceTolvaRender(&xModel)) << "off: the skin renderer draws";
    xEffect.Trigger(1.0f, true);
    EXPECT_TRUE(xData.ShouldReplaceTolvaRender(&xModel));
    xData.RenderOpaque();
    EXPECT_FALSE(Tolva_SortedRender::IsTransparentPass());
    EXPECT_EQ(ZT_SkinEffect::GetQueuedCount(), 1u);
    xData.RenderTransparent();
    EXPECT_TRUE(Tolva_SortedRender::IsTransparentPass());
    EXPECT_EQ(ZT_SkinEffect::GetQueuedCount(), 1u) << "the transparent step queues nothing";
    ZT_SkinEffect::RenderTransparentPasses();
    EXPECT_EQ(ZT_SkinEffect::GetQueuedCount(), 0u);

    Tolva_SortedRender::SetTransparentPass(false);
    ZT_SkinEffect::Shutdown();
    Tolva_PFX_System::ClearAllEffects();
}
} // namespace ZT_Animation_ProjectData_Test

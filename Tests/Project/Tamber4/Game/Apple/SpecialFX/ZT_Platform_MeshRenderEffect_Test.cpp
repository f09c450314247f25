// The x-ray and silhouette effects on the device layer: the pipelines and
// shadow map their life cycle makes and frees, what a draw of a victim or
// a tagged model records in each part of the frame, and the rig's light
// directions.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Project/Tamber4/Game/Apple/SpecialFX/ZT_Platform_MeshRenderEffect.h"
#include "Tests/Project/Tamber4/Game/Apple/SpecialFX/ZT_Platform_Effect_TestSupport.h"
#include "Tests/Project/Tamber4/Game/Independent/SpecialFX/ZT_XRayRigs_TestSupport.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"

namespace ZT_Platform_MeshRenderEffect_Test
{
using XRay = ZT_Platform_MeshRenderEffect_XRay;
using Silhouette = ZT_Platform_MeshRenderEffect_Silhouette;
using ZT_Platform_Effect_TestSupport::DrawsWith;

class ZT_Platform_MeshRenderEffectTest : public ZT_Platform_Effect_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        RegisterPipelines(XRay::kauPipelineHashes, XRay::kPipelineCount);
        RegisterPipelines(&Silhouette::kuPipelineHash, 1);
        ZT_MeshRenderEffect::Initialise();
    }
    void TearDown() override
    {
        ZT_MeshRenderEffect::Shutdown();
        ZT_MeshRenderEffect_XRay::Test_Reset();
        Fixture::TearDown();
    }
    static XRay* MakeXRay()
    {
        return static_cast<XRay*>(ZT_MeshRenderEffect::Create(ZT_MESHRENDEREFFECT_TYPE_XRAY));
    }
};

TEST_F(ZT_Platform_MeshRenderEffectTest, InitialiseFindsEveryPipelineAndMakesTheShadowMapShutdownLetsThemGo)
{
    for (uint32_t u = 0; u < XRay::kPipelineCount; ++u)
        EXPECT_TRUE(XRay::HasPipeline(XRay::Pipeline(u))) << u;
    EXPECT_TRUE(Silhouette::HasPipeline());
    EXPECT_TRUE(XRay::HasShadowMap());

    ZT_MeshRenderEffect::Shutdown();
    for (uint32_t u = 0; u < XRay::kPipelineCount; ++u)
        EXPECT_FALSE(XRay::HasPipeline(XRay::Pipeline(u))) << u;
    EXPECT_FALSE(Silhouette::HasPipeline());
    EXPECT_FALSE(XRay::HasShadowMap());

    // Shut down twice is harmless; started again all comes back.
    ZT_MeshRenderEffect::Shutdown();
    ZT_MeshRenderEffect::Initialise();
    EXPECT_TRUE(XRay::HasPipeline(XRay::kPipelineShadow));
    EXPECT_TRUE(XRay::HasShadowMap());
}

// Victim slots 0 (skin, 2 strips), 1 (skin, 1 strip), 2 (muscles, 1 strip),
// 3 (skeleton, 3 strips) and an attached model of one 1-strip skin.
TEST_F(ZT_Platform_MeshRenderEffectTest, AVictimIsDrawnLayerByLayerIntoTheGeometryBufferItsShadowAndItsEdge)
{
    struct Case
    {
        char const* szName;
        uint32_t uSkins;        // victim slots filled, from 0
        bool bAttached;
        bool bCapsule;          // a capsule with length; else a point and overall scale 0
        size_t uSkinDraws, uMuscleDraws, uSkeletonDraws;
        size_t uShadowBuffers, uShadowDraws;
        size_t uEdgeDraws;
    };
    Case const axCases[] = {
        {"whole victim with the bullet", 4, true, true, 3 + 1, 1, 3, 1, 2 + 1 + 1 + 3 + 1, 3},
        {"victim alone", 4, false, true, 3, 1, 3, 1, 7, 3},
        {"outer skin only", 1, false, true, 2, 0, 0, 1, 2, 2},
        {"no width: no shadow", 4, false, false, 3, 1, 3, 0, 0, 3},
    };
    Tolva_Hierarchy_Skin* const apxSkins[4] = {Skin({3, 6}), Skin({9}), Skin({12}), Skin({3, 3, 3})};
    Tolva_Animation xBullet(Skin({30}));
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Tolva_Animation xVictim;
        for (uint32_t u = 0; u < rxCase.uSkins; ++u)
            ASSERT_TRUE(xVictim.SetSkinSlot(u, apxSkins[u]));
        XRay* const pxEffect = MakeXRay();
        ASSERT_NE(pxEffect, nullptr);
        if (rxCase.bAttached)
        {
            ASSERT_TRUE(pxEffect->AddAttachedAnimation(&xBullet));
        }
        if (rxCase.bCapsule)
            pxEffect->SetCapsule(Tolva_Vector_3(0.0f, 1.0f, 0.0f), Tolva_Vector_3(0.5f, 1.2f, 0.3f));
        else
            pxEffect->SetOverallScale(0.0f);

        size_t const uBefore = Bucket(XRay::kuRenderOrder);
        auto const axGBuffer = RecordGBuffer(Tolva_RUVO_DeferredShading::kXRaySkins,
                                             [&] { pxEffect->Render(xVictim, 0, 0); });
        EXPECT_EQ(DrawsWith(axGBuffer, XRay::kauPipelineHashes[XRay::kPipelineSkin]), rxCase.uSkinDraws);
        EXPECT_EQ(DrawsWith(axGBuffer, XRay::kauPipelineHashes[XRay::kPipelineMuscle]), rxCase.uMuscleDraws);
        EXPECT_EQ(DrawsWith(axGBuffer, XRay::kauPipelineHashes[XRay::kPipelineSkeleton]), rxCase.uSkeletonDraws);
        EXPECT_EQ(axGBuffer.size(), rxCase.uSkinDraws + rxCase.uMuscleDraws + rxCase.uSkeletonDraws);

        // Order 35: the shadow map first, then the edge over the lit frame.
        auto const apxSubmitted = SubmittedSince(XRay::kuRenderOrder, uBefore);
        ASSERT_EQ(apxSubmitted.size(), rxCase.uShadowBuffers + 1);
        if (rxCase.uShadowBuffers)
        {
            auto const axShadow = ZT_Platform_Effect_TestSupport::BufferDraws(*apxSubmitted[0]);
            EXPECT_EQ(DrawsWith(axShadow, XRay::kauPipelineHashes[XRay::kPipelineShadow]), rxCase.uShadowDraws);
            EXPECT_EQ(axShadow.size(), rxCase.uShadowDraws);
        }
        auto const axEdge = ZT_Platform_Effect_TestSupport::BufferDraws(*apxSubmitted.back());
        EXPECT_EQ(DrawsWith(axEdge, XRay::kauPipelineHashes[XRay::kPipelineTransparent]), rxCase.uEdgeDraws);
        EXPECT_EQ(axEdge.size(), rxCase.uEdgeDraws);
        ZT_MeshRenderEffect::Release(pxEffect);
    }
}

// The block every pass reads carries what the kill cameras and the
// debug values set: the shared tuning's fades, lighting and switches, the
// effect's camera and inner capsule, and the level's lighting of the
// victim's kind.
TEST_F(ZT_Platform_MeshRenderEffectTest, TheConstantsCarryTheTuningTheCameraAndTheVictimsLevelLighting)
{
    ZT_XRayRigs_TestSupport::Add({0.0f, 0.7f, 0.1f}, {0.0f, 1.4f, -0.2f});
    XRay::UpdateValues();
    XRay::Tuning xTuning;
    xTuning.fBlackSphereScaleFactor = 0.9f;
    xTuning.fSphereFadeWidth = 0.31f;
    xTuning.fSphereFadePower = 2.5f;
    xTuning.fSphereFadeOffset = -0.15f;
    xTuning.fInnerSphereFadeWidth = 0.61f;
    xTuning.fInnerSphereFadePower = 2.9f;
    xTuning.fInnerSphereFadeGradient = 8.0f;
    xTuning.fInnerSphereFadeOffset = 0.05f;
    xTuning.afInnerSphereColour[0] = 0.2f;
    xTuning.afInnerSphereColour[2] = 0.4f;
    xTuning.fSHCameraMultiplier = 0.35f;
    xTuning.fSHMultiplier = 0.25f;
    xTuning.fSHOffset = -0.45f;
    xTuning.bSoftEdge = false;
    xTuning.bResetDepthToOuterskin = true;
    XRay::SetTuning(xTuning);
    XRay* const pxEffect = MakeXRay();
    pxEffect->SetCameraPosition(Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    pxEffect->SetInnerEnabled(true);

    struct Case
    {
        unsigned short usClass;
        float fLevelMultiplier, fLevelOffset;
    };
    Case const axCases[] = {{0x8017, 1.4f, -0.2f}, {0x8001, 0.7f, 0.1f}};
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.usClass);
        XRay::InitaliseValues(c.usClass);
        XRay::Constants xConstants;
        XRay::FillConstants(*pxEffect, xConstants);
        EXPECT_FLOAT_EQ(xConstants.m_afLevelLighting[0], c.fLevelMultiplier);
        EXPECT_FLOAT_EQ(xConstants.m_afLevelLighting[1], c.fLevelOffset);
        EXPECT_FLOAT_EQ(xConstants.m_afMuscleScales[2], 0.9f);
        EXPECT_EQ(std::vector<float>(xConstants.m_afCameraPosition, xConstants.m_afCameraPosition + 4),
                  (std::vector<float>{1.0f, 2.0f, 3.0f, 0.0f}));
        EXPECT_EQ(std::vector<float>(xConstants.m_afSphereFade, xConstants.m_afSphereFade + 3),
                  (std::vector<float>{0.31f, 2.5f, -0.15f}));
        EXPECT_EQ(std::vector<float>(xConstants.m_afInnerSphereFade, xConstants.m_afInnerSphereFade + 4),
                  (std::vector<float>{0.61f, 2.9f, 8.0f, 0.05f}));
        EXPECT_EQ(std::vector<float>(xConstants.m_afInnerSphereColour, xConstants.m_afInnerSphereColour + 3),
                  (std::vector<float>{0.2f, 0.0f, 0.4f}));
        EXPECT_EQ(std::vector<float>(xConstants.m_afLighting, xConstants.m_afLighting + 3),
                  (std::vector<float>{0.35f, 0.25f, -0.45f}));
        uint32_t const uSwitches = xConstants.m_auSwitches[0];
        EXPECT_EQ(uSwitches & XRay::kuSwitchSoftEdge, 0u);
        EXPECT_NE(uSwitches & XRay::kuSwitchResetDepthToOuterskin, 0u);
        EXPECT_EQ(uSwitches & XRay::kuSwitchIntersectCapsuleToSkin, 0u);
        EXPECT_NE(uSwitches & XRay::kuSwitchRenderMuscle, 0u);
        EXPECT_NE(uSwitches & XRay::kuSwitchInnerEnabled, 0u);
    }
    // The defaults: every switch on but the last two, no inner capsule.
    XRay::SetTuning(XRay::Tuning());
    pxEffect->SetInnerEnabled(false);
    XRay::Constants xDefaults;
    XRay::FillConstants(*pxEffect, xDefaults);
    EXPECT_EQ(xDefaults.m_auSwitches[0], 0xFFu);
    EXPECT_FLOAT_EQ(xDefaults.m_afSphereFade[0], 0.4f);
    EXPECT_FLOAT_EQ(xDefaults.m_afLighting[0], 0.45f);
    ZT_MeshRenderEffect::Release(pxEffect);
    ZT_XRayRigs_TestSupport::Remove();
}

// The muscle and skeleton switches leave their layers out of the geometry
// buffer; the skin and the edge are drawn all the same.
TEST_F(ZT_Platform_MeshRenderEffectTest, TheMuscleAndSkeletonSwitchesLeaveTheirLayersUndrawn)
{
    struct Case
    {
        char const* szName;
        bool bMuscle, bSkeleton;
        size_t uMuscleDraws, uSkeletonDraws;
    };
    Case const axCases[] = {
        {"both", true, true, 1, 3},
        {"no muscle", false, true, 0, 3},
        {"no skeleton", true, false, 1, 0},
    };
    Tolva_Animation xVictim;
    Tolva_Hierarchy_Skin* const apxSkins[4] = {Skin({3, 6}), Skin({9}), Skin({12}), Skin({3, 3, 3})};
    for (uint32_t u = 0; u < 4; ++u)
        ASSERT_TRUE(xVictim.SetSkinSlot(u, apxSkins[u]));
    XRay* const pxEffect = MakeXRay();
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        XRay::Tuning xTuning;
        xTuning.bRenderMuscle = rxCase.bMuscle;
        xTuning.bRenderSkeleton = rxCase.bSkeleton;
        XRay::SetTuning(xTuning);
        auto const axGBuffer = RecordGBuffer(Tolva_RUVO_DeferredShading::kXRaySkins,
                                             [&] { pxEffect->Render(xVictim, 0, 0); });
        EXPECT_EQ(DrawsWith(axGBuffer, XRay::kauPipelineHashes[XRay::kPipelineSkin]), 3u);
        EXPECT_EQ(DrawsWith(axGBuffer, XRay::kauPipelineHashes[XRay::kPipelineMuscle]), rxCase.uMuscleDraws);
        EXPECT_EQ(DrawsWith(axGBuffer, XRay::kauPipelineHashes[XRay::kPipelineSkeleton]), rxCase.uSkeletonDraws);
    }
    ZT_MeshRenderEffect::Release(pxEffect);
}

TEST_F(ZT_Platform_MeshRenderEffectTest, NothingIsDrawnWithoutAnEffectDrawingOrAfterShutdown)
{
    Tolva_Animation xVictim(Skin({3}));
    XRay* const pxEffect = MakeXRay();
    pxEffect->SetCapsule(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    size_t const uXRay = Bucket(XRay::kuRenderOrder);
    size_t const uSilhouette = Bucket(Silhouette::kuRenderOrder);
    // A pass in which no effect draws records nothing in the x-ray child.
    EXPECT_TRUE(RecordGBuffer(Tolva_RUVO_DeferredShading::kXRaySkins, [] {}).empty());
    // Without its pipelines the effect draws nothing anywhere.
    ZT_MeshRenderEffect::Shutdown();
    EXPECT_TRUE(RecordGBuffer(Tolva_RUVO_DeferredShading::kXRaySkins, [&] { pxEffect->Render(xVictim, 0, 0); }).empty());
    ZT_MeshRenderEffect* const pxSilhouette = ZT_MeshRenderEffect::Create(ZT_MESHRENDEREFFECT_TYPE_SILHOUETTE);
    pxSilhouette->Render(xVictim, 0, 0);
    EXPECT_EQ(Bucket(XRay::kuRenderOrder), uXRay);
    EXPECT_EQ(Bucket(Silhouette::kuRenderOrder), uSilhouette);
    ZT_MeshRenderEffect::Release(pxSilhouette);
    ZT_MeshRenderEffect::Release(pxEffect);
}

TEST_F(ZT_Platform_MeshRenderEffectTest, ATaggedModelIsDrawnInItsOwnBufferOverTheLitFrame)
{
    struct Case
    {
        char const* szName;
        std::vector<std::vector<uint32_t>> aauSlots;  // strips per skin slot
        size_t uBuffers, uDraws;
    };
    Case const axCases[] = {
        {"one skin", {{3, 6}}, 1, 2},
        {"three skins", {{3}, {3, 3}, {6}}, 1, 4},
        {"no skin", {}, 0, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Tolva_Animation xModel;
        for (size_t u = 0; u < rxCase.aauSlots.size(); ++u)
            ASSERT_TRUE(xModel.SetSkinSlot(static_cast<unsigned>(u), Skin(rxCase.aauSlots[u])));
        auto* const pxEffect =
            static_cast<Silhouette*>(ZT_MeshRenderEffect::Create(ZT_MESHRENDEREFFECT_TYPE_SILHOUETTE));
        pxEffect->SetValue(0xFF20C040u);
        pxEffect->SetMode(-1);
        pxEffect->SetWeights(0.0f, 1.0f, 0.0f);
        size_t const uBefore = Bucket(Silhouette::kuRenderOrder);
        pxEffect->Render(xModel, 0, 0);
        auto const apxSubmitted = SubmittedSince(Silhouette::kuRenderOrder, uBefore);
        ASSERT_EQ(apxSubmitted.size(), rxCase.uBuffers);
        if (!apxSubmitted.empty())
        {
            EXPECT_EQ(DrawsWith(ZT_Platform_Effect_TestSupport::BufferDraws(*apxSubmitted[0]), Silhouette::kuPipelineHash),
                      rxCase.uDraws);
        }
        ZT_MeshRenderEffect::Release(pxEffect);
    }
}

TEST(ZT_Platform_MeshRenderEffectLightTest, RigLightsShineFromTheirAnglesAroundTheViewer)
{
    struct Case
    {
        float fLongitude, fLatitude;
        Tolva_Vector_3 xExpected;  // for a viewer looking along +z, down +y
    };
    Case const axCases[] = {
        {0.0f, 0.0f, {0.0f, 0.0f, 1.0f}},     // from behind the viewer, along its view
        {90.0f, 0.0f, {-1.0f, 0.0f, 0.0f}},   // from the right, shining left
        {-90.0f, 0.0f, {1.0f, 0.0f, 0.0f}},
        {0.0f, 90.0f, {0.0f, 1.0f, 0.0f}},    // from above, shining down
        {180.0f, 0.0f, {0.0f, 0.0f, -1.0f}},  // from in front, towards the viewer
    };
    Tolva_Matrix_3x3 const xIdentity;
    for (Case const& rxCase : axCases)
    {
        XRay::Light const xLight{rxCase.fLongitude, rxCase.fLatitude, {1.0f, 1.0f, 1.0f}, 120.0f};
        Tolva_Vector_3 const xDirection = XRay::GetLightDirection(xLight, xIdentity);
        EXPECT_NEAR(xDirection.x, rxCase.xExpected.x, 1e-5f) << rxCase.fLongitude << " " << rxCase.fLatitude;
        EXPECT_NEAR(xDirection.y, rxCase.xExpected.y, 1e-5f) << rxCase.fLongitude << " " << rxCase.fLatitude;
        EXPECT_NEAR(xDirection.z, rxCase.xExpected.z, 1e-5f) << rxCase.fLongitude << " " << rxCase.fLatitude;
    }
    // A turned viewer turns the light with it: a quarter turn about y maps
    // the view (0, 0, 1) to (1, 0, 0).
    Tolva_Matrix_3x3 const xTurned = Tolva_Matrix_3x3::FromColumns({0, 0, -1}, {0, 1, 0}, {1, 0, 0});
    Tolva_Vector_3 const xTurnedDirection = XRay::GetLightDirection(XRay::GetCurrentLight(0), xTurned);
    EXPECT_NEAR(xTurnedDirection.x, 1.0f, 1e-5f);
    EXPECT_NEAR(xTurnedDirection.z, 0.0f, 1e-5f);
}
}  // namespace ZT_Platform_MeshRenderEffect_Test

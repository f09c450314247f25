// The x-ray and silhouette effects on the device layer: the pipelines
// their life cycle finds and lets go, what a draw of a victim or a tagged
// model records in each part of the frame (the victim's shadow in one of
// the frame's projector shadow maps), and the rig's light directions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Project/Tamber4/Game/Apple/SpecialFX/ZT_Platform_MeshRenderEffect.h"
#include "StandIn/Metal/MTL_Buffer.h"
#include "Tests/Project/Tamber4/Game/Apple/SpecialFX/ZT_Platform_Effect_TestSupport.h"
#include "Tests/Project/Tamber4/Game/Independent/SpecialFX/ZT_XRayRigs_TestSupport.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetSRV.h"
#include "Tolva/Apple/MTL/mtl_BindingState.h"
#include "Tolva/Apple/MTL/mtl_Texture.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Shadows.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Shadows/Tolva_Shadow_System.h"

namespace ZT_Platform_MeshRenderEffect_Test
{
using XRay = ZT_Platform_MeshRenderEffect_XRay;
using Silhouette = ZT_Platform_MeshRenderEffect_Silhouette;
using ZT_Platform_Effect_TestSupport::DrawsWith;
using Shadows = Tolva_RUVO_Shadows;

// The bytes bound at a vertex buffer index when the buffer's first draw was
// made (null when nothing was bound there by then).
unsigned char const* BoundAtFirstDraw(mtl::CommandBuffer const& rxBuffer, uint32_t uIndex)
{
    MTL::Buffer const* pxBound = nullptr;
    uint64_t uOffset = 0;
    for (MTL::Command const& rxCommand : rxBuffer.GetMTLCommandBuffer()->StandIn_Commands())
    {
        if (rxCommand.eKind == MTL::CommandKind::DrawIndexed)
            break;
        if (rxCommand.b != uIndex)
            continue;
        if (rxCommand.eKind == MTL::CommandKind::SetVertexBuffer)
            pxBound = static_cast<MTL::Buffer const*>(rxCommand.p0);
        if (rxCommand.eKind == MTL::CommandKind::SetVertexBuffer ||
            rxCommand.eKind == MTL::CommandKind::SetVertexBufferOffset)
            uOffset = rxCommand.a;
    }
    return pxBound ? pxBound->StandIn_Memory() + uOffset : nullptr;
}

// Group 1's first vertex buffer index and the one after it.
constexpr uint32_t kuGroup1 = mtl::BindingState::kauFirstBufferOfStage[1];

XRay::Constants BlockAt(mtl::CommandBuffer const& rxBuffer, uint32_t uIndex)
{
    XRay::Constants xBlock = {};
    if (unsigned char const* const pBytes = BoundAtFirstDraw(rxBuffer, uIndex))
        std::memcpy(&xBlock, pBytes, sizeof xBlock);
    else
        ADD_FAILURE() << "nothing bound at " << uIndex;
    return xBlock;
}

std::vector<float> Floats(float const* pf, size_t uCount) { return std::vector<float>(pf, pf + uCount); }

MTL::Texture* ProjectorMap(unsigned int uIndex)
{
    Tolva_RUVO_Resource_TargetSRV const* const pxView = Shadows::GetProjectorTexture(uIndex);
    return pxView && pxView->GetDeviceTexture() ? pxView->GetDeviceTexture()->GetEntry(0).m_pxTexture : nullptr;
}

class ZT_Platform_MeshRenderEffectTest : public ZT_Platform_Effect_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        RegisterPipelines(XRay::kauPipelineHashes, XRay::kPipelineCount);
        RegisterPipelines(&Silhouette::kuPipelineHash, 1);
        ZT_MeshRenderEffect::Initialise();
        Shadows::Test_Reset();
        Tolva_Shadow_System::Test_Reset();
        m_uShadowDetail = Tolva_GraphicsOptions::s_xCurrentOptions.m_uShadowDetail;
        Tolva_GraphicsOptions::s_xCurrentOptions.m_uShadowDetail = 1;
        Shadows::Initialise();
    }
    void TearDown() override
    {
        Shadows::Test_Reset();
        Tolva_Shadow_System::Test_Reset();
        Tolva_GraphicsOptions::s_xCurrentOptions.m_uShadowDetail = m_uShadowDetail;
        ZT_MeshRenderEffect::Shutdown();
        ZT_MeshRenderEffect_XRay::Test_Reset();
        // Drawing selects the current camera; later tests start without one.
        Tolva_Camera::Test_Reset();
        Fixture::TearDown();
    }
    // Takes projector maps as the frame's light shadows do.
    static void TakeProjectorMaps(unsigned int uCount)
    {
        Shadows::BeginPhotonAndProjectorRender();
        mtl::CommandBuffer* const pxLights = Shadows::GetPhotonAndCubeContext();
        ASSERT_NE(pxLights, nullptr);
        for (unsigned int u = 0; u < uCount; ++u)
            Shadows::BeginProjectedShadows(*pxLights, Tolva_AMatrix4x4());
        Shadows::EndPhotonAndProjectorRender();
    }
    // A victim of two skin slots (3 strips) with a capsule that casts.
    void MakeVictim(Tolva_Animation& rxVictim, XRay*& rpxEffect)
    {
        ASSERT_TRUE(rxVictim.SetSkinSlot(0, Skin({3, 6})));
        ASSERT_TRUE(rxVictim.SetSkinSlot(1, Skin({9})));
        rpxEffect = MakeXRay();
        ASSERT_NE(rpxEffect, nullptr);
        rpxEffect->SetCapsule(Tolva_Vector_3(0.0f, 1.0f, 0.0f), Tolva_Vector_3(0.5f, 1.2f, 0.3f));
    }

    uint32_t m_uShadowDetail = 0;
    static XRay* MakeXRay()
    {
        return static_cast<XRay*>(ZT_MeshRenderEffect::Create(ZT_MESHRENDEREFFECT_TYPE_XRAY));
    }
};

TEST_F(ZT_Platform_MeshRenderEffectTest, InitialiseFindsEveryPipelineShutdownLetsThemGo)
{
    for (uint32_t u = 0; u < XRay::kPipelineCount; ++u)
        EXPECT_TRUE(XRay::HasPipeline(XRay::Pipeline(u))) << u;
    EXPECT_TRUE(Silhouette::HasPipeline());

    ZT_MeshRenderEffect::Shutdown();
    for (uint32_t u = 0; u < XRay::kPipelineCount; ++u)
        EXPECT_FALSE(XRay::HasPipeline(XRay::Pipeline(u))) << u;
    EXPECT_FALSE(Silhouette::HasPipeline());

    // Shut down twice is harmless; started again all comes back.
    ZT_MeshRenderEffect::Shutdown();
    ZT_MeshRenderEffect::Initialise();
    EXPECT_TRUE(XRay::HasPipeline(XRay::kPipelineShadow));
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

// The shadow takes the frame's next projector map (after the lights') on a
// buffer of its own: the map's pass, the projector viewport, the shadow
// matrix bound at group 1 slot 0 with the block after it; the buffer is
// ended and submitted at order 35, and the shared shadow context is left
// clear.
TEST_F(ZT_Platform_MeshRenderEffectTest, TheShadowIsDrawnIntoTheFramesNextProjectorMapOnItsOwnBuffer)
{
    Tolva_Animation xVictim;
    XRay* pxEffect = nullptr;
    MakeVictim(xVictim, pxEffect);
    ASSERT_NE(pxEffect, nullptr);
    TakeProjectorMaps(2);
    ASSERT_EQ(Shadows::GetProjectorShadowIndex(), 2u);

    size_t const uBefore = Bucket(XRay::kuRenderOrder);
    RecordGBuffer(Tolva_RUVO_DeferredShading::kXRaySkins, [&] { pxEffect->Render(xVictim, 0, 0); });
    EXPECT_EQ(Shadows::GetProjectorShadowIndex(), 3u);
    EXPECT_EQ(Shadows::g_pxCurrentShadowContext, nullptr);
    auto const apxSubmitted = SubmittedSince(XRay::kuRenderOrder, uBefore);
    ASSERT_EQ(apxSubmitted.size(), 2u);
    mtl::CommandBuffer const& rxShadow = *apxSubmitted[0];
    EXPECT_FALSE(rxShadow.IsRecording());
    EXPECT_EQ(DrawsWith(ZT_Platform_Effect_TestSupport::BufferDraws(rxShadow),
                        XRay::kauPipelineHashes[XRay::kPipelineShadow]),
              3u);

    // One pass, over projector map 2, cleared to depth 1 and viewed whole.
    auto const& axPasses = rxShadow.GetMTLCommandBuffer()->StandIn_Passes();
    ASSERT_EQ(axPasses.size(), 1u);
    ASSERT_NE(ProjectorMap(2), nullptr);
    EXPECT_EQ(axPasses[0].depthAttachment.texture, ProjectorMap(2));
    std::vector<double> adViewportWidths;
    for (MTL::Command const& rxCommand : rxShadow.GetMTLCommandBuffer()->StandIn_Commands())
        if (rxCommand.eKind == MTL::CommandKind::SetViewport)
            adViewportWidths.push_back(rxCommand.xViewport.width);
    EXPECT_EQ(adViewportWidths, std::vector<double>{double(XRay::kuShadowMapSize)});

    // The matrix made for the projector map's size, at slot 0 and in the block.
    XRay::Constants xExpected;
    ASSERT_TRUE(XRay::FillConstants(*pxEffect, xExpected));
    Tolva_AMatrix4x4 xForMap;
    ASSERT_TRUE(pxEffect->CalculateShadowMatrix(
        XRay::GetLightDirection(XRay::GetCurrentLight(0), Tolva_Camera::GetCurrentCamera().m_xOrientation), 384,
        xForMap));
    std::vector<float> afForMap;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            afForMap.push_back(xForMap(r, c));
    std::vector<float> const afMatrix = Floats(xExpected.m_afShadowMatrix, 16);
    EXPECT_EQ(afMatrix, afForMap);
    unsigned char const* const pSlot0 = BoundAtFirstDraw(rxShadow, kuGroup1);
    ASSERT_NE(pSlot0, nullptr);
    float afBound[16];
    std::memcpy(afBound, pSlot0, sizeof afBound);
    EXPECT_EQ(Floats(afBound, 16), afMatrix);
    XRay::Constants const xBlock = BlockAt(rxShadow, kuGroup1 + XRay::kuShadowConstantsSlot);
    EXPECT_EQ(Floats(xBlock.m_afShadowMatrix, 16), afMatrix);
    EXPECT_EQ(Floats(xBlock.m_afCapsuleEnd, 4), Floats(xExpected.m_afCapsuleEnd, 4));
    // The shadow-read constants are the edge's alone.
    EXPECT_EQ(Floats(xBlock.m_xShadowRead.m_afValues, 5), std::vector<float>(5, 0.0f));
    ZT_MeshRenderEffect::Release(pxEffect);
}

// The x-ray's shadow counts among the frame's twelve projector maps: with
// none left, or none made, the victim casts no shadow and no buffer is
// submitted for it; its layers and its edge are drawn all the same.
TEST_F(ZT_Platform_MeshRenderEffectTest, WithNoProjectorMapLeftTheVictimCastsNoShadow)
{
    struct Case
    {
        char const* szName;
        unsigned int uTaken;  // maps the lights took this frame
        bool bMapsMade;
        size_t uShadowBuffers;
    };
    Case const axCases[] = {
        {"the last map", 11, true, 1},
        {"all twelve taken", 12, true, 0},
        {"none made", 0, false, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Shadows::Test_Reset();
        if (rxCase.bMapsMade)
            Shadows::Initialise();
        Tolva_Animation xVictim;
        XRay* pxEffect = nullptr;
        MakeVictim(xVictim, pxEffect);
        ASSERT_NE(pxEffect, nullptr);
        TakeProjectorMaps(rxCase.uTaken);

        size_t const uBefore = Bucket(XRay::kuRenderOrder);
        auto const axGBuffer = RecordGBuffer(Tolva_RUVO_DeferredShading::kXRaySkins,
                                             [&] { pxEffect->Render(xVictim, 0, 0); });
        EXPECT_EQ(DrawsWith(axGBuffer, XRay::kauPipelineHashes[XRay::kPipelineSkin]), 3u);
        EXPECT_EQ(Shadows::g_pxCurrentShadowContext, nullptr);
        auto const apxSubmitted = SubmittedSince(XRay::kuRenderOrder, uBefore);
        ASSERT_EQ(apxSubmitted.size(), rxCase.uShadowBuffers + 1);
        if (rxCase.uShadowBuffers)
        {
            EXPECT_EQ(apxSubmitted[0]->GetMTLCommandBuffer()->StandIn_Passes()[0].depthAttachment.texture,
                      ProjectorMap(11));
        }
        EXPECT_EQ(DrawsWith(ZT_Platform_Effect_TestSupport::BufferDraws(*apxSubmitted.back()),
                            XRay::kauPipelineHashes[XRay::kPipelineTransparent]),
                  3u);
        ZT_MeshRenderEffect::Release(pxEffect);
    }
}

// The edge's block carries the shadow-read constants of the shadow system's
// maximum shadow texture size, which follows the shadow-detail option.
TEST_F(ZT_Platform_MeshRenderEffectTest, TheEdgeReadsTheShadowSystemsMaximumShadowTextureSize)
{
    struct Case
    {
        unsigned int uDetail;
        float fSize;
    };
    Case const axCases[] = {{0, 256.0f}, {1, 512.0f}, {2, 1024.0f}};
    Tolva_Animation xVictim;
    XRay* pxEffect = nullptr;
    MakeVictim(xVictim, pxEffect);
    ASSERT_NE(pxEffect, nullptr);
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uDetail);
        Tolva_GraphicsOptions::s_xCurrentOptions.m_uShadowDetail = rxCase.uDetail;
        Shadows::Reset();
        TakeProjectorMaps(0);
        size_t const uBefore = Bucket(XRay::kuRenderOrder);
        RecordGBuffer(Tolva_RUVO_DeferredShading::kXRaySkins, [&] { pxEffect->Render(xVictim, 0, 0); });
        auto const apxSubmitted = SubmittedSince(XRay::kuRenderOrder, uBefore);
        ASSERT_EQ(apxSubmitted.size(), 2u);
        XRay::Constants const xEdge = BlockAt(*apxSubmitted.back(), kuGroup1);
        float const fStep = 1.0f / rxCase.fSize;
        EXPECT_EQ(Floats(xEdge.m_xShadowRead.m_afValues, 5),
                  (std::vector<float>{fStep, fStep, 0.5f * fStep, 3.0f, rxCase.fSize / 384.0f}));
        // The rest of the block is the one every pass reads.
        XRay::Constants xExpected;
        XRay::FillConstants(*pxEffect, xExpected);
        EXPECT_EQ(Floats(xEdge.m_afShadowMatrix, 16), Floats(xExpected.m_afShadowMatrix, 16));
        EXPECT_EQ(Floats(xEdge.m_afCapsuleStart, 4), Floats(xExpected.m_afCapsuleStart, 4));
    }
    ZT_MeshRenderEffect::Release(pxEffect);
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

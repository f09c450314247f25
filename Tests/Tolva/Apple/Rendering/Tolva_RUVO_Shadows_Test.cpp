// Light shadow maps: read constants, the maps and shadow switches each shadow
// detail gives, how many lights of a frame get a map, the faces an animated
// caster is drawn into, and the frame's light-shadow command buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "StandIn/Metal/MTL_Texture.h"
#include "Tests/Tolva/Independent/Instance/Tolva_Instance_SystemTestAccess.h"
#include "Tests/Tolva/Apple/MTL/Tolva_RUVO_Graphics_TestSupport.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetSRV.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Apple/MTL/mtl_Texture.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Shadows.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_ViewportState.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Rendering/Tolva_RenderPhotonData.h"
#include "Tolva/Independent/Shadows/Tolva_Shadow_System.h"

namespace Tolva_RUVO_Shadows_Test
{
using S = Tolva_RUVO_Shadows;

// Answers an empty string when the view, its device texture or the Metal texture of entry 0 is
// absent, so a map that was not made shows up as a label mismatch instead of a null dereference.
std::string Label(Tolva_RUVO_Resource_TargetSRV const* pxView)
{
    if (!pxView || !pxView->GetDeviceTexture() || !pxView->GetDeviceTexture()->GetEntry(0).m_pxTexture)
        return "";
    return pxView->GetDeviceTexture()->GetEntry(0).m_pxTexture->label();
}

// Both outputs are zeroed before the view is looked at. A missing map then reads as 0 by 0 and
// cannot pass with the size left over from the map measured before it.
void Size(Tolva_RUVO_Resource_TargetSRV const* pxView, uint32_t& ruWidth, uint32_t& ruHeight)
{
    ruWidth = ruHeight = 0;
    if (pxView && pxView->GetDeviceTexture())
    {
        ruWidth = pxView->GetDeviceTexture()->GetEntry(0).m_uWidth;
        ruHeight = pxView->GetDeviceTexture()->GetEntry(0).m_uHeight;
    }
}

TEST(Tolva_RUVO_ShadowReadConstants, SizesGiveTexelStepsAndTheScaleTo384)
{
    struct Case
    {
        unsigned int uSize;
        float afExpected[5];
    };
    // Values 0 and 1 are one texel step, 1 / size, value 2 is half a step, value 3 stays 3 and
    // value 4 is size / 384. For 768 that gives 1/768, 1/768, 0.5/768, 3 and 768 / 384 = 2.
    Case const axCases[] = {
        {384, {1.0f / 384.0f, 1.0f / 384.0f, 0.5f / 384.0f, 3.0f, 1.0f}},
        {768, {1.0f / 768.0f, 1.0f / 768.0f, 0.5f / 768.0f, 3.0f, 2.0f}},
        {1, {1.0f, 1.0f, 0.5f, 3.0f, 1.0f / 384.0f}},
        // Size 0 leaves the steps as they were.
        {0, {7.0f, 8.0f, 9.0f, 3.0f, 0.0f}},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_RUVO_ShadowReadConstants xConstants;
        // The seeds 7, 8 and 9 differ from what the other sizes would write, so the size 0 row can
        // tell steps left alone from steps overwritten. Values 3 and 4 are not seeded because
        // Setup writes them at size 0 too, as 3 and 0 / 384 = 0.
        xConstants.m_afValues[0] = 7.0f;
        xConstants.m_afValues[1] = 8.0f;
        xConstants.m_afValues[2] = 9.0f;
        xConstants.Setup(rxCase.uSize);
        for (int i = 0; i < 5; ++i)
            EXPECT_FLOAT_EQ(rxCase.afExpected[i], xConstants.m_afValues[i]) << "size " << rxCase.uSize << " value " << i;
    }
}

// Gives each test one omni light and one projector light, and clears the static state of both
// shadow systems before and after it, so map counters, debug numbers and switches do not carry
// over into the next test.
class Tolva_RUVO_ShadowsTest : public Tolva_RUVO_Graphics_TestSupport::GraphicsFixture
{
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        // The resets come after the base SetUp here and before the base TearDown below, so they
        // run while the graphics fixture is still up.
        S::Test_Reset();
        Tolva_Shadow_System::Test_Reset();
        // The options are static as well, and some tests change the detail. Setting it here puts
        // each test back on detail 2, at which shadows are enabled.
        Tolva_GraphicsOptions::s_xCurrentOptions.m_uShadowDetail = 2;
        m_xOmni.m_xPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        m_xOmni.m_fRange = 20.0f;
        // The frustum flag is what makes this light a projector; the omni light is left without
        // it.
        m_xProjector.m_uFlags |= Tolva_Photon::kuFrustum;
        m_xProjector.m_fRange = 20.0f;
    }
    void TearDown() override
    {
        S::Test_Reset();
        Tolva_Shadow_System::Test_Reset();
        GraphicsFixture::TearDown();
    }

    Tolva_Photon m_xOmni;
    Tolva_Photon m_xProjector;
};

TEST_F(Tolva_RUVO_ShadowsTest, ShadowDetailSetsTheMaximumSizeAndSwitchButNotTheMapSize)
{
    struct Case
    {
        unsigned int uDetail;
        unsigned int uMaxSize;
        bool bEnabled;
    };
    // Detail 7 lies above the highest listed step and must give the same as detail 2: 1024 texels
    // and shadows on. Only detail 0 turns the switch off.
    Case const axCases[] = {{0, 256, false}, {1, 512, true}, {2, 1024, true}, {7, 1024, true}};
    S::Initialise();
    for (Case const& rxCase : axCases)
    {
        Tolva_GraphicsOptions::s_xCurrentOptions.m_uShadowDetail = rxCase.uDetail;
        // Reset follows the option change and precedes the checks, so each row reads the values
        // worked out for its own detail and the maps remade under it.
        S::Reset();
        EXPECT_EQ(rxCase.uMaxSize, Tolva_Shadow_System::s_uMaxShadowTextureSize) << "detail " << rxCase.uDetail;
        EXPECT_EQ(rxCase.uMaxSize, S::CalculateShadowSize()) << "detail " << rxCase.uDetail;
        EXPECT_EQ(rxCase.bEnabled, Tolva_Shadow_System::s_bRenderEnable) << "detail " << rxCase.uDetail;
        // The maps exist at every detail, 0 included, at 384 texels a face.
        uint32_t uWidth = 0, uHeight = 0;
        Size(S::GetCubeMapTexture(5), uWidth, uHeight);
        // The six faces share one texture, two across and three down: 2 * 384 = 768 wide and 3 *
        // 384 = 1152 high. Index 5 is the last omni map, so the ones before it have been gone
        // through as well.
        EXPECT_EQ(768u, uWidth);
        EXPECT_EQ(1152u, uHeight);
        Size(S::GetProjectorTexture(11), uWidth, uHeight);
        EXPECT_EQ(384u, uWidth);
        EXPECT_EQ(384u, uHeight);
    }
}

TEST_F(Tolva_RUVO_ShadowsTest, RemadeMapsContinueTheirDebugNumbersAndShutdownDropsThem)
{
    // The first set takes the numbers 0 to 5 for the omni maps and 0 to 11 for the projector maps.
    S::Initialise();
    EXPECT_EQ("cubeMap[0]_dsv_srv", Label(S::GetCubeMapTexture(0)));
    EXPECT_EQ("projMap[11]_dsv_srv", Label(S::GetProjectorTexture(11)));
    S::Reset();
    // The omni and projector maps are numbered by separate counters that Reset does not restart.
    // After six omni and twelve projector maps, the new map at index 0 is therefore number 6 of
    // its kind and number 12 of the other.
    EXPECT_EQ("cubeMap[6]_dsv_srv", Label(S::GetCubeMapTexture(0)));
    EXPECT_EQ("projMap[12]_dsv_srv", Label(S::GetProjectorTexture(0)));
    S::Shutdown();
    // After Shutdown the getters must answer null for an index that was valid before, not a
    // pointer to a released map.
    EXPECT_EQ(nullptr, S::GetCubeMapTexture(0));
    EXPECT_EQ(nullptr, S::GetProjectorTexture(0));
    EXPECT_FALSE(S::HaveInited());
}

TEST_F(Tolva_RUVO_ShadowsTest, MemoryIsSizedForTheHardwareMaximumDetailNotTheDetailInUse)
{
    // Detail 2 on this hardware: 1024-texel edges, 32-bit depth.
    uint64_t const uAtLeast = 6ull * 2048 * 3072 * 4 + 12ull * 1024 * 1024 * 4;
    // The bound is 6 * 24 MiB for the omni atlases plus 12 * 4 MiB for the projector maps, 192 MiB
    // in all. Detail 0 must reach it too, although its own maximum is only 256 texels.
    for (unsigned int uDetail : {0u, 2u})
    {
        Tolva_GraphicsOptions::s_xCurrentOptions.m_uShadowDetail = uDetail;
        // The bound is the smaller side of the comparison, so an answer with extra room for
        // alignment still passes. No maps are made first: the figure comes from the device alone.
        EXPECT_LE(uAtLeast, S::CalculateRenderTargetMemoryUsage(*Tolva_RUVO::GetDevice())) << "detail " << uDetail;
    }
}

TEST_F(Tolva_RUVO_ShadowsTest, FaceViewportsTileTheAtlasTwoWideThreeHigh)
{
    S::Initialise();
    for (unsigned int uFace = 0; uFace < 6; ++uFace)
    {
        Tolva_RUVO_ViewportState const& rxState = S::GetPhotonFaceViewport(uFace);
        // The remainder and the quotient are taken on whole numbers before the conversion to
        // float. Face 5 gives column 5 % 2 = 1 and row 5 / 2 = 2, so its corner is at 384, 768.
        float const afExpected[6] = {float((uFace % 2) * 384), float((uFace / 2) * 384), 384.0f, 384.0f, 0.0f, 1.0f};
        for (int i = 0; i < 6; ++i)
            EXPECT_FLOAT_EQ(afExpected[i], rxState.m_afViewport[i]) << "face " << uFace << " value " << i;
    }
}

TEST_F(Tolva_RUVO_ShadowsTest, SixOmniAndTwelveProjectorMapsAFrameTheRestGetNone)
{
    S::Initialise();
    struct Case
    {
        bool bOmni;
        unsigned int uRequests;
        unsigned int uMaps;
    };
    // Each row asks for one map more than there are, so the last request of a row is the one that
    // must come back empty.
    Case const axCases[] = {{true, 7, 6}, {false, 13, 12}};
    for (int iFrame = 0; iFrame < 2; ++iFrame)  // the counters restart each frame
        for (Case const& rxCase : axCases)
        {
            // Each row opens its own bracket. Without the restart of the counters here, the second
            // frame would begin at omni index 7 and get no map at all.
            S::BeginPhotonAndProjectorRender();
            Tolva_RenderPhotonData xRecord(rxCase.bOmni ? m_xOmni : m_xProjector, 1.0f, 1.0f);
            std::vector<Tolva_RUVO_Resource_TargetSRV const*> apxMaps;
            for (unsigned int u = 0; u < rxCase.uRequests; ++u)
            {
                // Both outputs are made anew for each request. The omni path fills only the
                // constants, where 384 / 384 gives 1, and the projector path fills only the
                // resolution, so the other one is expected to be still 0.
                Tolva_RUVO_ShadowReadConstants xConstants;
                unsigned int uResolution = 0;
                apxMaps.push_back(rxCase.bOmni ? S::RenderCubeMapShadows(xRecord, xConstants)
                                               : S::RenderProjectedShadows(xRecord, uResolution));
                if (u < rxCase.uMaps)
                {
                    EXPECT_FLOAT_EQ(rxCase.bOmni ? 1.0f : 0.0f, xConstants.m_afValues[4]);
                    EXPECT_EQ(rxCase.bOmni ? 0u : 384u, uResolution);
                }
            }
            for (unsigned int u = 0; u < rxCase.uRequests; ++u)
            {
                // Requests are served in order, so request u must get map u until the maps run
                // out. Seven omni requests give maps 0 to 5 and then null.
                Tolva_RUVO_Resource_TargetSRV const* const pxExpected =
                    u >= rxCase.uMaps ? nullptr : (rxCase.bOmni ? S::GetCubeMapTexture(u) : S::GetProjectorTexture(u));
                EXPECT_EQ(pxExpected, apxMaps[u]) << (rxCase.bOmni ? "omni " : "projector ") << u;
                if (u < rxCase.uMaps)
                {
                    // If the maps had not been made, the getter and the request would both answer
                    // null and the comparison above would pass. This check rules that out.
                    EXPECT_NE(nullptr, apxMaps[u]);
                }
            }
            EXPECT_EQ(4u, S::g_uPipelineRasterOffset);
            S::EndPhotonAndProjectorRender();
            // A projector map leaves its context set after it is drawn, so it is the end of the
            // bracket that has to clear it.
            EXPECT_EQ(nullptr, S::g_pxCurrentShadowContext);
        }
}

TEST_F(Tolva_RUVO_ShadowsTest, TheFrameBufferIsSubmittedAtOrderTenAndAMapOutsideItIsNone)
{
    S::Initialise();
    Tolva_RenderPhotonData xRecord(m_xOmni, 1.0f, 1.0f);
    Tolva_RUVO_ShadowReadConstants xConstants;
    // No frame buffer open: no map, and the counter still moves.
    EXPECT_EQ(nullptr, S::RenderCubeMapShadows(xRecord, xConstants));

    // The bucket is measured before the bracket opens, because the check below is on growth by one
    // and not on an absolute size.
    size_t const uBefore = Bucket(S::kuRenderOrder);
    S::BeginPhotonAndProjectorRender();
    mtl::CommandBuffer* const pxBuffer = S::GetPhotonAndCubeContext();
    ASSERT_NE(nullptr, pxBuffer);
    EXPECT_TRUE(pxBuffer->IsRecording());
    // The request made outside the bracket moved the counter. Opening the bracket puts it back to
    // 0, and so the next request gets map 0 and not map 1.
    EXPECT_EQ(0u, S::GetCubemapShadowIndex());
    EXPECT_EQ(S::GetCubeMapTexture(0), S::RenderCubeMapShadows(xRecord, xConstants));
    S::EndPhotonAndProjectorRender();
    // The buffer is reached through the local pointer, since the shadow system gives up its own
    // pointer when the bracket ends.
    EXPECT_FALSE(pxBuffer->IsRecording());
    EXPECT_EQ(nullptr, S::GetPhotonAndCubeContext());
    ASSERT_EQ(uBefore + 1, Bucket(S::kuRenderOrder));
    EXPECT_EQ(pxBuffer, Tolva_RUVO::GetInterface()->GetBucket(S::kuRenderOrder).back());
}

// What the caster drawers saw, in order: "A" an animated caster, "I<face>"
// the instance casters of a face.
std::vector<std::string> g_astrDraws;
// BeginAnimation stores the buffer here and RenderAnimation compares it with the current shadow
// context, which ties the two callbacks to the same buffer.
mtl::CommandBuffer* g_pxDrawBuffer = nullptr;
void BeginAnimation(mtl::CommandBuffer& rxBuffer, Tolva_Animation*, unsigned int uMask)
{
    g_pxDrawBuffer = &rxBuffer;
    // The callback adds nothing to the draw list, so the expected lists hold draws only. The mask
    // must arrive with every bit set.
    EXPECT_EQ(0xFFFFFFFFu, uMask);
}
void RenderAnimation(Tolva_Animation*)
{
    g_astrDraws.push_back("A");
    EXPECT_EQ(g_pxDrawBuffer, S::g_pxCurrentShadowContext);
}
void RenderInstances(Tolva_RenderPhotonData const&, Tolva_AMatrix4x4 const&, bool bCube, int iFace)
{
    // The cube flag picks the prefix, so face 3 of an omni map reads I3 and the one pass of a
    // projector map reads P0.
    g_astrDraws.push_back((bCube ? "I" : "P") + std::to_string(iFace));
}

TEST_F(Tolva_RUVO_ShadowsTest, AnAnimatedCasterIsDrawnIntoTheFacesOfItsMask)
{
    S::Initialise();
    S::SetCasterDrawers({&BeginAnimation, &RenderAnimation, &RenderInstances});
    auto pxAnimation = std::make_unique<Tolva_Animation>();
    // Beside the light on +x and below it: faces +x (0) and -y (2).
    pxAnimation->m_xCoarseBoundingBox =
        Tolva_Bounding_Box(Tolva_Vector_3(4.0f, -6.0f, -1.0f), Tolva_Vector_3(6.0f, -4.0f, 1.0f));
    Tolva_Instance_SystemTestAccess::PlaceInstances(4);
    Tolva_RenderPhotonData xRecord(m_xOmni, 1.0f, 1.0f);
    xRecord.AddShadowCaster(pxAnimation.get());
    xRecord.AddInstanceShadowCaster(3, pxAnimation->m_xCoarseBoundingBox);
    // The record is moved to its first caster before the current one is read. That is the animated
    // caster, which was added first; its mask has bit 0 for +x and bit 2 for -y, 1 + 4 = 5.
    xRecord.FirstShadowCaster();
    ASSERT_EQ(0b000101u, xRecord.GetCurrentShadowCaster()->uFaceMask);

    g_astrDraws.clear();
    S::BeginPhotonAndProjectorRender();
    Tolva_RUVO_ShadowReadConstants xConstants;
    ASSERT_NE(nullptr, S::RenderCubeMapShadows(xRecord, xConstants));
    EXPECT_EQ(S::GetPhotonAndCubeContext(), g_pxDrawBuffer);
    // The omni path clears the context itself once its faces are drawn, unlike the projector path
    // further down.
    EXPECT_EQ(nullptr, S::g_pxCurrentShadowContext);
    // Faces are gone through from 0 to 5. In each one the animated casters whose mask holds the
    // face come first, followed by one call for the instances. With mask 0b000101 an A stands
    // before I0 and I2 only.
    std::vector<std::string> const astrCube = {"A", "I0", "I1", "A", "I2", "I3", "I4", "I5"};
    EXPECT_EQ(astrCube, g_astrDraws);

    // A projector draws every animated caster once, whatever its mask.
    g_astrDraws.clear();
    Tolva_RenderPhotonData xProjector(m_xProjector, 1.0f, 1.0f);
    xProjector.AddShadowCaster(pxAnimation.get());
    xProjector.AddInstanceShadowCaster(3, pxAnimation->m_xCoarseBoundingBox);
    Tolva_Instance_SystemTestAccess::PlaceInstances(0);
    unsigned int uResolution = 0;
    ASSERT_NE(nullptr, S::RenderProjectedShadows(xProjector, uResolution));
    // The context stays set after the projector map has been handed out, until the bracket ends.
    EXPECT_EQ(S::GetPhotonAndCubeContext(), S::g_pxCurrentShadowContext);
    std::vector<std::string> const astrProjector = {"A", "P0"};
    EXPECT_EQ(astrProjector, g_astrDraws);
    S::EndPhotonAndProjectorRender();
}

TEST_F(Tolva_RUVO_ShadowsTest, AnOwnBufferOpensAProjectorMapAndEndsWithoutSubmitting)
{
    S::Initialise();
    mtl::CommandBuffer* const pxBuffer = Tolva_RUVO::GetDevice()->GetNextFreeCommandBuffer();
    ASSERT_NE(nullptr, pxBuffer);
    // The caller's buffer has to be recording before a map is opened on it, as no frame bracket is
    // open to do that.
    pxBuffer->BeginRecording("XRay Shadows", false);
    Tolva_AMatrix4x4 const xIdentity;
    EXPECT_EQ(S::GetProjectorTexture(0), S::BeginProjectedShadows(*pxBuffer, xIdentity));
    EXPECT_EQ(pxBuffer, S::g_pxCurrentShadowContext);
    // Opening the map starts a pass that clears depth and nothing else.
    EXPECT_EQ(mtl::CommandBuffer::kuClearDepth, pxBuffer->GetPassClearFlags());
    S::EndAndSubmitProjectedShadows(*pxBuffer, 35);
    EXPECT_EQ(nullptr, S::g_pxCurrentShadowContext);
    // Ending the map stops the recording, but the buffer still counts as not submitted when the
    // call returns, even though an order of 35 was passed in.
    EXPECT_FALSE(pxBuffer->IsRecording());
    EXPECT_EQ(mtl::CommandBuffer::kuNotSubmitted, pxBuffer->GetSubmittedFrame());
}
// Builds on the console fixture and not on the graphics one, so no device exists and the console
// lines can be read back.
class Tolva_RUVO_ShadowsWithoutDevice : public Tolva_CommandConsole_TestSupport::Fixture
{
};

TEST_F(Tolva_RUVO_ShadowsWithoutDevice, MapsThatCannotBeMadeGiveNoneAndOneConsoleLine)
{
    ASSERT_EQ(nullptr, Tolva_RUVO::GetDevice());
    // This fixture does not reset the shadow statics, so the test does it by hand here and again
    // at its end.
    S::Test_Reset();
    S::Initialise();
    std::vector<std::wstring> const astrLines = Tolva_CommandConsole_TestSupport::TakeLines();
    ASSERT_EQ(1u, astrLines.size());
    // The 18 is 6 omni maps plus 12 projector maps. Their failures are added up into a single
    // line, which is why exactly one line is expected.
    EXPECT_NE(std::wstring::npos, astrLines[0].find(L"18 of 18 light shadow maps could not be made"));
    EXPECT_EQ(nullptr, S::GetCubeMapTexture(0));
    S::BeginPhotonAndProjectorRender();  // no device: no buffer either
    Tolva_RenderPhotonData xRecord;
    Tolva_RUVO_ShadowReadConstants xConstants;
    unsigned int uResolution = 0;
    EXPECT_EQ(nullptr, S::RenderCubeMapShadows(xRecord, xConstants));
    EXPECT_EQ(nullptr, S::RenderProjectedShadows(xRecord, uResolution));
    S::EndPhotonAndProjectorRender();
    S::Test_Reset();
    Tolva_Shadow_System::Test_Reset();
}
}  // namespace Tolva_RUVO_Shadows_Test

/*
 * Checks how the particle renderer hands out ranges of one mapped vertex buffer and what it writes
 * into them. The renderer's state is static, so the fixture resets it around each test. A shared
 * cursor moves forward as Reserve, PrepareSourceQuads and a trail's PrepareRenderData take ranges;
 * a request that doesn't fit yields -1 and leaves the cursor where it was. The tests then read the
 * buffer back to compare corners and look for stray writes. The last two tests need no buffer and
 * check lookup tables, quad indices and viewport sizes.
 */
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_RenderData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_ViewportState.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

namespace tolva_pfx_renderdata_test
{
using RD = Tolva_PFX_RenderData;

// A mapped buffer of exactly the frame's vertices, every byte 0xAB, so a
// write past a reservation shows in the neighbour's bytes (or past the end,
// to the sanitizer).
class PFXRenderData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RD::Reset();
        RD::SetHooks({});
        std::memset(m_axBuffer.data(), 0xAB, m_axBuffer.size() * sizeof(Tolva_PFX_Vertex));
        RD::Map(m_axBuffer.data());
    }
    void TearDown() override
    {
        // The renderer's state outlives the fixture, while m_axBuffer is destroyed with it, so
        // nothing may carry over into the next test.
        RD::Reset();
        RD::SetHooks({});
    }
    // Compares raw bytes, not fields, so a write to a single half float counts too. uVertex must
    // be below kuMaxVertices, as the index isn't checked.
    bool Untouched(uint32_t uVertex) const
    {
        auto const* p = reinterpret_cast<unsigned char const*>(&m_axBuffer[uVertex]);
        for (size_t u = 0; u < sizeof(Tolva_PFX_Vertex); ++u)
            if (p[u] != 0xAB)
                return false;
        return true;
    }
    std::vector<Tolva_PFX_Vertex> m_axBuffer = std::vector<Tolva_PFX_Vertex>(RD::kuMaxVertices);
};

TEST_F(PFXRenderData, ReservationsTakeOnlyWhatFits)
{
    struct Case
    {
        uint32_t uCount;
        int iFirst;
    };
    // The rows build on one another and must stay in this order. After 65000 vertices 536 are
    // free, so 600 is refused without using any up, 536 then starts at 65000 and fills the buffer,
    // and even 1 more gets -1. A count of 0 is refused although there is room.
    Case const axCases[] = {
        {0, -1}, {65000, 0}, {600, -1}, {536, 65000}, {1, -1},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(RD::Reserve(rxCase.uCount), rxCase.iFirst) << rxCase.uCount;
    EXPECT_EQ(RD::GetCurrentVertex(), RD::kuMaxVertices);
    // Unmapping puts the cursor back at 0, yet the Reserve below still fails: free space isn't
    // enough, a buffer has to be mapped.
    RD::Unmap();
    EXPECT_FALSE(RD::GetBuffersLocked());
    EXPECT_EQ(RD::GetCurrentVertex(), 0u);
    EXPECT_EQ(RD::Reserve(4), -1);
}

TEST_F(PFXRenderData, SourcePastTheLastVertexIsSkippedWhileSmallerOnesFit)
{
    std::vector<Tolva_PFX_Particle> axParticles(16000);
    Tolva_PFX_CameraView axCameras[1];
    axCameras[0].m_bActive = true;
    struct Case
    {
        uint32_t uParticles;
        int iFirst;
    };
    // At four vertices a particle, 16000 take 64000 and leave 1536. The next 1000 would need 4000
    // and are refused, 384 need exactly 1536, and then not even one quad fits.
    Case const axCases[] = {{16000, 0}, {1000, -1}, {384, 64000}, {1, -1}};
    for (Case const& rxCase : axCases)
    {
        Tolva_PFX_SourceQuads xSource;
        xSource.m_pxParticles = axParticles.data();
        xSource.m_uNumParticles = rxCase.uParticles;
        xSource.m_bHasTemplate = true;
        xSource.m_uCameraMask = 1;
        RD::PrepareSourceQuads(xSource, axCameras, 1);
        EXPECT_EQ(xSource.m_iFirstVertex, rxCase.iFirst) << rxCase.uParticles;
        EXPECT_EQ(xSource.GetFirstVertex(0), rxCase.iFirst) << rxCase.uParticles;
    }
}

// Two sources on two cameras: each camera's set of each source holds that
// source's quads as that camera sees them, and nothing spills into a
// neighbour's range.
TEST_F(PFXRenderData, EachCameraDrawsItsOwnSet)
{
    Tolva_PFX_CameraView axCameras[3];
    axCameras[0].m_bActive = true;
    axCameras[1].m_bActive = false; // in the mask, not active: no set
    axCameras[2].m_bActive = true;
    // A right vector unlike camera 0's makes the corners differ, so sets stored under the wrong
    // camera would fail.
    axCameras[2].m_xRight = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    Tolva_PFX_Particle axParticles[2][2];
    Tolva_PFX_SourceQuads axSources[2];
    for (uint32_t s = 0; s < 2; ++s)
    {
        for (uint32_t p = 0; p < 2; ++p)
            axParticles[s][p].m_xPosition = Tolva_Vector_3(10.0f * static_cast<float>(s), static_cast<float>(p), 0.0f);
        axSources[s].m_pxParticles = axParticles[s];
        axSources[s].m_uNumParticles = 2;
        axSources[s].m_bHasTemplate = true;
        axSources[s].m_uCameraMask = 0x7;
        RD::PrepareSourceQuads(axSources[s], axCameras, 3);
    }
    // 2 sources x 2 active cameras x 2 particles x 4 corners = 32; the inactive camera takes no
    // space.
    EXPECT_EQ(RD::GetCurrentVertex(), 2u * 2u * 2u * 4u);
    EXPECT_EQ(axSources[0].GetFirstVertex(1), -1);
    for (uint32_t s = 0; s < 2; ++s)
        for (uint32_t c : {0u, 2u})
        {
            SCOPED_TRACE(c);
            int const iFirst = axSources[s].GetFirstVertex(c);
            // Has to stop here on -1, because the cast below would wrap it and read unrelated
            // vertices.
            ASSERT_GE(iFirst, 0);
            for (uint32_t p = 0; p < 2; ++p)
            {
                // Corner 1 is position + right / 2 + up / 2 (unit size, no angle).
                Tolva_PFX_Vertex const& rxCorner = m_axBuffer[static_cast<uint32_t>(iFirst) + 4u * p + 1u];
                // For source 1, particle 1 and camera 2, with up (0, 1, 0): (10, 1, 0) + ((0, 0,
                // 1) + (0, 1, 0)) x 0.5 = (10, 1.5, 0.5).
                Tolva_Vector_3 const xExpected =
                    axParticles[s][p].m_xPosition + (axCameras[c].m_xRight + axCameras[c].m_xUp) * 0.5f;
                EXPECT_FLOAT_EQ(rxCorner.m_afPosition[0], xExpected.x) << s << c << p;
                EXPECT_FLOAT_EQ(rxCorner.m_afPosition[1], xExpected.y) << s << c << p;
                EXPECT_FLOAT_EQ(rxCorner.m_afPosition[2], xExpected.z) << s << c << p;
            }
        }
    EXPECT_TRUE(Untouched(RD::GetCurrentVertex()));
}

// A multi-camera source that fits one set but not two is refused whole, at
// the very end of the buffer.
TEST_F(PFXRenderData, CameraSetsThatDoNotFitAreRefused)
{
    Tolva_PFX_CameraView axCameras[2];
    axCameras[0].m_bActive = axCameras[1].m_bActive = true;
    Tolva_PFX_Particle axParticles[2];
    // Leaves 8 vertices free. Two particles need 8 per camera, so one set would fit exactly, but
    // both together need 16.
    ASSERT_EQ(RD::Reserve(RD::kuMaxVertices - 8), 0);
    Tolva_PFX_SourceQuads xSource;
    xSource.m_pxParticles = axParticles;
    xSource.m_uNumParticles = 2;
    xSource.m_bHasTemplate = true;
    xSource.m_uCameraMask = 0x3;
    RD::PrepareSourceQuads(xSource, axCameras, 2);
    EXPECT_EQ(xSource.m_iFirstVertex, -1);
    EXPECT_EQ(xSource.GetFirstVertex(0), -1);
    EXPECT_EQ(xSource.GetFirstVertex(1), -1);
    for (uint32_t u = RD::kuMaxVertices - 8; u < RD::kuMaxVertices; ++u)
        EXPECT_TRUE(Untouched(u)) << u;
}

TEST_F(PFXRenderData, QuadVertexContents)
{
    struct Case
    {
        float fAlpha;
        float fCornerX; // corner 1, size (2, 4) at scale 1
        float fSoft;    // mean size 3 x soft factor 0.5 x 2
    };
    // The soft range in the first row is (2 + 4) / 2 x 0.5 x 2 = 3. At alpha 0 the corner falls
    // back onto the particle's position and the soft range is 0, so the quad has no area.
    Case const axCases[] = {{1.0f, 1.0f, 3.0f}, {0.0f, 0.0f, 0.0f}};
    Tolva_PFX_CameraView xCamera;
    xCamera.m_bActive = true;
    for (Case const& rxCase : axCases)
    {
        // Mapping again puts the cursor back at 0, which the first-vertex check and the fixed
        // indices 0 and 1 below depend on.
        RD::Map(m_axBuffer.data());
        Tolva_PFX_Particle xParticle;
        xParticle.m_afSize[0] = 2.0f;
        xParticle.m_afSize[1] = 4.0f;
        xParticle.m_afColour[3] = rxCase.fAlpha;
        xParticle.m_aafFrameRect[0][0] = 0.25f;
        xParticle.m_aafFrameRect[0][2] = 0.5f;
        xParticle.m_afAlphaRamp[0] = 0.75f;
        xParticle.m_fCrossfade = 0.5f;
        Tolva_PFX_SourceQuads xSource;
        xSource.m_pxParticles = &xParticle;
        xSource.m_uNumParticles = 1;
        xSource.m_bHasTemplate = true;
        xSource.m_fSoftFactor = 0.5f;
        xSource.m_uCameraMask = 1;
        RD::PrepareSourceQuads(xSource, &xCamera, 1);
        ASSERT_EQ(xSource.m_iFirstVertex, 0);
        Tolva_PFX_Vertex const& rxCorner = m_axBuffer[1];
        EXPECT_FLOAT_EQ(rxCorner.m_afPosition[0], rxCase.fCornerX);
        EXPECT_FLOAT_EQ(rxCorner.m_afPosition[1], rxCase.fCornerX * 2.0f);
        EXPECT_FLOAT_EQ(Tolva_HalfToFloat(rxCorner.m_usSoftRange), rxCase.fSoft);
        EXPECT_FLOAT_EQ(Tolva_HalfToFloat(rxCorner.m_ausColour[3]), rxCase.fAlpha);
        EXPECT_FLOAT_EQ(Tolva_HalfToFloat(m_axBuffer[0].m_ausTexCoord0[0]), 0.25f);
        EXPECT_FLOAT_EQ(Tolva_HalfToFloat(rxCorner.m_ausTexCoord0[0]), 0.5f);
        EXPECT_FLOAT_EQ(Tolva_HalfToFloat(rxCorner.m_ausAlphaRamp[0]), 0.75f);
        EXPECT_FLOAT_EQ(Tolva_HalfToFloat(rxCorner.m_usCrossfade), 0.5f);
    }
}

struct TrailRun
{
    uint32_t uAllocate;
    uint32_t uElements;
};
// The hook is a plain function pointer and can't capture, so the current case reaches it through
// this global.
TrailRun g_xTrailRun;

// Called from within PrepareRenderData, it calls back into the trail, first to allocate and then
// to add. It goes on adding even if the allocation was refused or is too small, so the trail
// itself has to drop what doesn't fit.
void GenerateTrail(void*, Tolva_RUVO_PFX_Trail& rxAdapter)
{
    Tolva_RUVO_PFX_Trail::AllocateVertices_Callback(rxAdapter, g_xTrailRun.uAllocate);
    for (uint32_t u = 0; u < g_xTrailRun.uElements; ++u)
        Tolva_RUVO_PFX_Trail::AddTrailVertices_Callback(rxAdapter, Tolva_Vector_3(static_cast<float>(u), 0.0f, 0.0f),
                                                        Tolva_Vector_3(0.0f, 1.0f, 0.0f), 0.5f, 0.0f);
}

// Trail writes stay inside what the trail reserved: the vertices after it
// (a neighbour's, or past the buffer) are never written.
TEST_F(PFXRenderData, TrailWritesStayInsideTheReservation)
{
    struct Case
    {
        uint32_t uTaken; // reserved before the trail
        TrailRun xRun;
        int iFirst;
        uint32_t uWritten;
    };
    // An element writes two vertices, so the count written is the smaller of uElements and
    // uAllocate / 2 rounded down: 4 vertices hold 2 of 3 elements, and 5 hold 2 of 4 with one
    // vertex left over. With 2 vertices free, a request for 4 is refused and nothing is written.
    Case const axCases[] = {
        {0, {4, 3}, 0, 2},
        {0, {6, 3}, 0, 3},
        {RD::kuMaxVertices - 4, {4, 5}, static_cast<int>(RD::kuMaxVertices) - 4, 2},
        {RD::kuMaxVertices - 2, {4, 2}, -1, 0},
        {0, {5, 4}, 0, 2},
    };
    Tolva_PFX_RenderHooks xHooks;
    xHooks.m_pfnGenerateTrail = GenerateTrail;
    RD::SetHooks(xHooks);
    float const afColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // White, opaque and one unit wide: the vertices sit half a unit either side.
    Tolva_PFX_Trail_Template xTemplate;
    xTemplate.m_xColourGraph.Initialise(2, Tolva_RGBA(1.0f, 1.0f, 1.0f, 1.0f), Tolva_RGBA(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 1.0f);
    xTemplate.m_xAlphaGraph.Initialise(2, 1.0f, 1.0f, 0.0f, 1.0f);
    xTemplate.m_xWidthGraph.Initialise(2, 1.0f, 1.0f, 0.0f, 1.0f);
    for (Case const& rxCase : axCases)
    {
        // Gives the case a freshly marked buffer and a cursor at 0. It also clears the hooks, so
        // they must be set again afterwards.
        SetUp();
        RD::SetHooks(xHooks);
        // Reserve(0) returns -1, so a case with nothing taken has to skip the call.
        if (rxCase.uTaken)
        {
            ASSERT_EQ(RD::Reserve(rxCase.uTaken), 0);
        }
        g_xTrailRun = rxCase.xRun;
        Tolva_RUVO_PFX_Trail xTrail(afColour, 0.5f, &xTemplate);
        xTrail.PrepareRenderData(nullptr);
        EXPECT_EQ(xTrail.GetFirstVertex(), rxCase.iFirst) << rxCase.uTaken;
        EXPECT_EQ(xTrail.GetNumElements(), rxCase.uWritten) << rxCase.uTaken;
        // The first vertex the trail doesn't own: right after its range or, if it was refused,
        // right after what was taken before. This can equal kuMaxVertices, where there is no
        // vertex to read.
        uint32_t const uEnd = rxCase.iFirst < 0 ? rxCase.uTaken : rxCase.uTaken + rxCase.xRun.uAllocate;
        if (uEnd < RD::kuMaxVertices)
        {
            EXPECT_TRUE(Untouched(uEnd)) << rxCase.uTaken;
        }
        if (rxCase.uWritten)
        {
            Tolva_PFX_Vertex const& rxVertex = m_axBuffer[static_cast<uint32_t>(rxCase.iFirst) + 1u];
            EXPECT_FLOAT_EQ(rxVertex.m_afPosition[1], 0.5f);
            EXPECT_FLOAT_EQ(Tolva_HalfToFloat(rxVertex.m_ausColour[3]), 0.5f);
            EXPECT_EQ(rxVertex.m_usSoftRange, 0);
            EXPECT_FLOAT_EQ(Tolva_HalfToFloat(rxVertex.m_ausAlphaRamp[0]), 1.0f);
        }
    }
}

TEST(PFXRenderDataTables, TranslucencyClassesFlagsAndIndices)
{
    // Modes without a class of their own use class 0, and so does an index far past the table.
    uint32_t const auClasses[18] = {0, 1, 2, 3, 0, 4, 0, 0, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0};
    for (uint32_t u = 0; u < 18; ++u)
        EXPECT_EQ(RD::GetTranslucencyClass(u), auClasses[u]) << u;
    EXPECT_EQ(RD::GetTranslucencyClass(0xFFFFFFFFu), 0u);

    struct Flags
    {
        bool bTexture;
        float fSoft;
        bool bSky;
        uint32_t uTemplateFlags;
        uint32_t uNumber;
    };
    // A texture adds 1, softness 2, template bit 27 adds 4 and bit 19 adds 8. The sky drops the
    // softness bit, and the low template bits 0x3 change nothing, so the last row is 1 + 2 + 4 + 8
    // = 15.
    Flags const axFlags[] = {
        {false, 0.0f, false, 0, 0},       {true, 0.0f, false, 0, 1},
        {false, 0.5f, false, 0, 2},       {false, 0.5f, true, 0, 0},
        {false, 0.0f, false, 1u << 27, 4}, {false, 0.0f, false, 1u << 19, 8},
        {true, 1.0f, false, (1u << 27) | (1u << 19) | 0x3u, 15},
    };
    for (Flags const& rx : axFlags)
        EXPECT_EQ(RD::GetFlagsNumber(rx.bTexture, rx.fSoft, rx.bSky, rx.uTemplateFlags), rx.uNumber);

    // Pipelines: variant x 6 + class; heat haze variant x 2 + trail.
    EXPECT_EQ(RD::GetPipelineIndex(false, 15), 5u);
    // The second argument is a mode that is first turned into a class: mode 3 is class 3, so 1 x 6
    // + 3 = 9, while mode 99 becomes class 0 and gives 6.
    EXPECT_EQ(RD::GetPipelineIndex(true, 3), 9u);
    EXPECT_EQ(RD::GetPipelineIndex(true, 99), 6u);
    EXPECT_EQ(RD::GetPipelineHash(RD::kuWorldPipelines, 0), 0xA1AE4333u);
    EXPECT_EQ(RD::GetPipelineHash(RD::kuHUDPipelines, 11), 0xE92CD826u);
    EXPECT_EQ(RD::GetPipelineHash(RD::kuTrailPipelines, 6), 0xE8672FFEu);
    EXPECT_EQ(RD::GetHeatHazePipelineHash(false, true), 0x1556BA7Eu);
    EXPECT_EQ(RD::GetHeatHazePipelineHash(true, false), 0xEA28381Bu);

    struct Order
    {
        uint32_t uRenderType;
        bool bHeatHaze;
        uint32_t uOrder;
    };
    // Heat haze replaces the render type's own order: world and HUD both move to 41, just after
    // the world's 40.
    Order const axOrders[] = {{RD::kuWorld, false, 40}, {RD::kuHUD, false, 60}, {RD::kuSkyObjects, false, 16},
                              {RD::kuWorld, true, 41},  {RD::kuHUD, true, 41}};
    for (Order const& rx : axOrders)
        EXPECT_EQ(RD::GetRenderOrder(rx.uRenderType, rx.bHeatHaze), rx.uOrder);

    std::vector<uint16_t> ausIndices(6u * RD::kuMaxQuads);
    RD::BuildQuadIndices(ausIndices.data());
    uint16_t const ausFirst[6] = {2, 1, 0, 3, 2, 0};
    // The last quad starts at vertex 65532, and its highest index, 65535, is the largest a
    // uint16_t can hold. A larger buffer would make the indices wrap.
    uint16_t const ausLast[6] = {65534, 65533, 65532, 65535, 65534, 65532};
    for (uint32_t u = 0; u < 6; ++u)
    {
        EXPECT_EQ(ausIndices[u], ausFirst[u]);
        EXPECT_EQ(ausIndices[ausIndices.size() - 6 + u], ausLast[u]);
    }
}
TEST(PFXRenderDataTables, SkyObjectViewportsTruncateEachStep)
{
    struct Case
    {
        float fScaleWidth;
        float fScaleHeight;
        uint32_t uMaxWidth;
        uint32_t uMaxHeight;
        float fRenderScale;
        uint32_t uWidth;
        uint32_t uHeight;
    };
    // The maximum size is multiplied by the render scale and truncated, then by the width or
    // height scale and truncated again: 2048 x 0.75 = 1536, x 0.5 = 768. In the last row 0.7f is
    // slightly below 0.7, so 350 relies on the product being rounded to float; in double it would
    // truncate to 349.
    Case const axCases[] = {
        {1.0f, 1.0f, 2048, 1536, 1.0f, 2048, 1536},
        {0.5f, 0.5f, 2048, 1536, 0.75f, 768, 576},
        // 1001 x 0.5 truncates to 500 before the scale: 0.7 x 500 = 350.
        {0.7f, 0.7f, 1001, 1001, 0.5f, 350, 350},
    };
    for (Case const& rx : axCases)
    {
        Tolva_RUVO_ViewportState xState;
        RD::MakeSkyObjectViewport(rx.fScaleWidth, rx.fScaleHeight, rx.uMaxWidth, rx.uMaxHeight, rx.fRenderScale,
                                  xState);
        EXPECT_EQ(xState.m_afViewport[0], 0.0f);
        EXPECT_EQ(xState.m_afViewport[2], static_cast<float>(rx.uWidth));
        EXPECT_EQ(xState.m_afViewport[3], static_cast<float>(rx.uHeight));
        EXPECT_FLOAT_EQ(xState.m_afViewport[4], 0.999f);
        EXPECT_EQ(xState.m_afViewport[5], 1.0f);
        EXPECT_EQ(xState.m_auScissor[2], rx.uWidth);
        EXPECT_EQ(xState.m_auScissor[3], rx.uHeight);
    }
}
} // namespace tolva_pfx_renderdata_test

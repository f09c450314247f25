#include "Tolva/Independent/Instance/Tolva_Instance_System.h"

#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH_Creator.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Streaming_System.h"

#include "Tests/Tolva/Independent/Instance/Tolva_Instance_SystemTestAccess.h"
#include "Tests/Tolva/Independent/Rendering/Tolva_Texture_Streaming_SystemTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace tolva_instance_system_test
{
// A level built in the loaded records, written as an "INST" body and read
// back through Load, so every test goes through the loader's checks.
struct Placed
{
    float fZ;            // position (0, 0, z): straight ahead of the test camera
    uint32_t uTemplate;
    float fScale = 1.0f; // of the local x axis
    uint32_t uGroup = 0;
};

struct Items
{
    std::vector<Tolva_Instance> const* pxInstances;
    unsigned int GetItemCount() const { return static_cast<unsigned int>(pxInstances->size()); }
    Tolva_Bounding_Box GetItemBox(unsigned int u) const
    {
        float const* p = (*pxInstances)[u].m_afPosition;
        return Tolva_Bounding_Box(p[0] - 0.5f, p[0] + 0.5f, p[1] - 0.5f, p[1] + 0.5f, p[2] - 0.5f, p[2] + 0.5f);
    }
};

Tolva_Instance_Template MakeTemplate(uint32_t uFirstPacket, uint32_t uPackets, float fDraw, float fFadeStart, uint32_t uFlags = 0)
{
    Tolva_Instance_Template x = {};
    x.m_uFirstPacket = uFirstPacket;
    x.m_uNumPackets = uPackets;
    x.m_fDrawDistance = fDraw;
    x.m_fFadeStartDistance = fFadeStart;
    x.m_fSwayResponse = 1.0f;
    x.m_uFlags = uFlags;
    return x;
}

// Packets with these end keys (material hash = index + 1).
std::vector<Tolva_Instance_RenderMeshPacket> MakePackets(std::vector<uint32_t> const& xEnds)
{
    std::vector<Tolva_Instance_RenderMeshPacket> x(xEnds.size(), Tolva_Instance_RenderMeshPacket{});
    for (size_t u = 0; u < xEnds.size(); ++u)
    {
        x[u].m_uMaterialHash = static_cast<uint32_t>(u + 1);
        x[u].m_uLODEndKey = xEnds[u];
    }
    return x;
}

// The body of the records placed in the system (capacities counted).
std::vector<unsigned char> Body(std::vector<Placed> const& xPlaced, std::vector<Tolva_Instance_Template> xTemplates,
                                std::vector<Tolva_Instance_RenderMeshPacket> const& xPackets, int iVersion = 12)
{
    Tolva_Instance_System::Test_Reset();
    for (Placed const& rx : xPlaced)
    {
        Tolva_Instance x = {};
        x.m_afTransform[0][0] = rx.fScale;
        x.m_afTransform[1][1] = x.m_afTransform[2][2] = 1.0f;
        x.m_afPosition[2] = rx.fZ;
        x.m_uFlags = rx.uTemplate | (rx.uGroup << 27);
        Tolva_Instance_System::s_xInstances.push_back(x);
        if (rx.uTemplate < xTemplates.size())
            ++xTemplates[rx.uTemplate].m_uInstanceCapacity;
    }
    Tolva_Instance_System::s_xTemplates = xTemplates;
    Tolva_Instance_System::s_auTemplateRanges[0] = static_cast<uint32_t>(xTemplates.size());
    Tolva_Instance_System::s_xPackets = xPackets;
    Items xItems{&Tolva_Instance_System::s_xInstances};
    Tolva_StaticBVH_Creator xBuild(Tolva_Instance_System::s_xBVH, xItems, false);
    Tolva_Chunk_Memory_Stream xOut(4096u);
    Tolva_Instance_System::Write(xOut);
    std::vector<unsigned char> xBytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    Tolva_Instance_System::Test_Reset();
    if (iVersion == 11)
    {
        // 40-byte templates: the fade start distance (bytes 20-23) is not stored.
        uint32_t uCount = 0;
        std::memcpy(&uCount, &xBytes[4 + xPlaced.size() * 64], 4);
        size_t const uAt = 4 + xPlaced.size() * 64 + 4 + 20;
        for (uint32_t t = 0; t < uCount; ++t)
            xBytes.erase(xBytes.begin() + static_cast<long>(uAt + t * 40 + 20), xBytes.begin() + static_cast<long>(uAt + t * 40 + 24));
    }
    return xBytes;
}

bool Load(std::vector<unsigned char> const& xBytes, int iVersion = 12)
{
    Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
    return Tolva_Instance_System::Load(xIn, iVersion);
}

class Tolva_Instance_SystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Instance_System::Initialise();
        m_fSavedLODMultiplier = Tolva_GraphicsOptions::s_xCurrentOptions.m_fLODMultiplier;
        Tolva_GraphicsOptions::s_xCurrentOptions.m_fLODMultiplier = 1.0f;
        Tolva_CameraData xCamera;
        xCamera.UpdateFrustumPlanes();
        Tolva_Render::Test_SetFrameCamera(xCamera);
        Tolva_Instance_SystemTestAccess::SetTimeSlice(0.0f);
    }
    void TearDown() override
    {
        Tolva_Instance_SystemTestAccess::SetTimeSlice(-1.0f);
        Tolva_Render::Test_SetFrameCamera(Tolva_CameraData());
        Tolva_GraphicsOptions::s_xCurrentOptions.m_fLODMultiplier = m_fSavedLODMultiplier;
        // Render-group visibility outlives the system; later tests expect every group shown.
        Tolva_Instance_System::SetAllRenderGroupVisibility(0xFFFFFFFFu);
        Tolva_Instance_System::Shutdown();
    }
    // One frame's update, waited for.
    static void Frame()
    {
        Tolva_Instance_System::Update();
        Tolva_Instance_System::FinishedRendering();
    }
    static Tolva_Instance_TemplateLOD const& LOD(uint32_t uTemplate, uint32_t uLOD)
    {
        return Tolva_Instance_System::GetTemplateRenders()[uTemplate].m_axLODs[uLOD];
    }

    float m_fSavedLODMultiplier = 1.0f;
};

// Levels of detail from the packets' end keys: rising runs make levels, a
// later lower run joins its level as the extra run, a single level far out
// is split in three.
TEST_F(Tolva_Instance_SystemTest, LevelsOfDetailFollowThePacketRuns)
{
    struct Case
    {
        std::vector<uint32_t> xEnds;
        std::vector<uint32_t> xKeys;
        uint32_t uExtraStart, uExtraCount; // of level 0
    };
    Case const axCases[] = {
        {{100, 100, 200, 100}, {100, 200}, 3, 1},
        {{100, 200, 100, 200, 100}, {100, 200}, 2, 2},
        {{3000, 3000}, {1000, 2000, 3000}, 0, 0},
        {{0x80000000u}, {1920, 6400, 0x80000000u}, 0, 0},
        {{30}, {30}, 0, 0},
    };
    for (Case const& rxCase : axCases)
    {
        ASSERT_TRUE(Load(Body({{5.0f, 0}}, {MakeTemplate(0, static_cast<uint32_t>(rxCase.xEnds.size()), 100.0f, 100.0f)},
                              MakePackets(rxCase.xEnds))));
        Tolva_Instance_TemplateRender const& rx = Tolva_Instance_System::GetTemplateRenders()[0];
        ASSERT_EQ(rx.m_uNumLODs, rxCase.xKeys.size()) << rxCase.xEnds[0];
        for (uint32_t l = 0; l < rx.m_uNumLODs; ++l)
            EXPECT_EQ(rx.m_axLODs[l].m_uKey, rxCase.xKeys[l]);
        EXPECT_EQ(rx.m_axLODs[0].m_uExtraPacketStart, rxCase.uExtraStart);
        EXPECT_EQ(rx.m_axLODs[0].m_uExtraPacketCount, rxCase.uExtraCount);
        // Every level has its own slice of the pool.
        for (uint32_t l = 1; l < rx.m_uNumLODs; ++l)
            EXPECT_NE(rx.m_axLODs[l].m_pxInstances, rx.m_axLODs[l - 1].m_pxInstances);
    }
}

// Level data the queues cannot hold, or that does not match itself, is
// refused with what was loaded before kept.
TEST_F(Tolva_Instance_SystemTest, LoadRefusesWhatTheQueuesCannotHold)
{
    std::vector<uint32_t> xElevenLevels;
    for (uint32_t u = 1; u <= 11; ++u)
        xElevenLevels.push_back(u * 100);
    std::vector<Placed> xTooMany(Tolva_Instance_System::kuMaxInstances + 1, Placed{1.0f, 0});
    std::vector<Tolva_Instance_Template> xTemplates(Tolva_Instance_System::kuMaxTemplates + 1, MakeTemplate(0, 1, 10.0f, 10.0f));
    std::vector<std::vector<unsigned char>> axBodies;
    axBodies.push_back(Body({{1.0f, 0}}, {MakeTemplate(0, 11, 10.0f, 10.0f)}, MakePackets(xElevenLevels)));
    axBodies.push_back(Body(xTooMany, {MakeTemplate(0, 1, 10.0f, 10.0f)}, MakePackets({100})));
    axBodies.push_back(Body({{1.0f, 0}}, xTemplates, MakePackets({100})));
    {
        std::vector<unsigned char> xBytes = Body({{1.0f, 0}}, {MakeTemplate(0, 1, 10.0f, 10.0f)}, MakePackets({100}));
        std::memset(&xBytes[4 + 12], 0, 24); // an instance without extent: its distance scale would be infinite
        axBodies.push_back(xBytes);
        xBytes = Body({{1.0f, 0}, {2.0f, 0}}, {MakeTemplate(0, 1, 10.0f, 10.0f)}, MakePackets({100}));
        uint32_t const uCapacity = 3; // two instances use the template
        std::memcpy(&xBytes[4 + 2 * 64 + 4 + 20], &uCapacity, 4);
        axBodies.push_back(xBytes);
        uint32_t const uDecals[2] = {0, 2}; // first decal 0, two decals of one template
        xBytes = Body({{1.0f, 0}}, {MakeTemplate(0, 1, 10.0f, 10.0f)}, MakePackets({100}));
        std::memcpy(&xBytes[4 + 64 + 4 + 4], uDecals, 8);
        axBodies.push_back(xBytes);
    }
    std::vector<unsigned char> const xGood = Body({{7.0f, 0}}, {MakeTemplate(0, 1, 10.0f, 10.0f)}, MakePackets({100}));
    for (size_t u = 0; u < axBodies.size(); ++u)
    {
        ASSERT_TRUE(Load(xGood));
        EXPECT_FALSE(Load(axBodies[u])) << u;
        ASSERT_EQ(Tolva_Instance_System::GetInstances().size(), 1u) << u;
        EXPECT_EQ(Tolva_Instance_System::GetInstances()[0].m_afPosition[2], 7.0f) << u;
        EXPECT_EQ(Tolva_Instance_System::GetMRTCulling().size(), 1u) << u;
    }
}

// The culling records: distance scale by the largest axis, draw distance
// squared (1e30 from 1e15 on), shadow records only without flag bit 24.
TEST_F(Tolva_Instance_SystemTest, CullingRecordsCarryScaleAndDistances)
{
    std::vector<unsigned char> xBytes =
        Body({{1.0f, 0, 2.0f}, {2.0f, 1, 0.5f}}, {MakeTemplate(0, 1, 10.0f, 4.0f), MakeTemplate(0, 1, 1e15f, 1e15f)}, MakePackets({100}));
    uint32_t const uNoCSM = 1u | (1u << 24);
    std::memcpy(&xBytes[4 + 64 + 60], &uNoCSM, 4);
    ASSERT_TRUE(Load(xBytes));
    auto const& rxMRT = Tolva_Instance_System::GetMRTCulling();
    ASSERT_EQ(rxMRT.size(), 2u);
    EXPECT_EQ(Tolva_HalfToFloat(rxMRT[0].m_usDistanceScale), 0.25f);
    EXPECT_EQ(Tolva_HalfToFloat(rxMRT[1].m_usDistanceScale), 1.0f);
    EXPECT_EQ(rxMRT[0].m_fDrawDistanceSq, 100.0f);
    EXPECT_EQ(rxMRT[0].m_fFadeStartSq, 16.0f);
    EXPECT_EQ(rxMRT[1].m_fDrawDistanceSq, 1e30f);
    auto const& rxCSM = Tolva_Instance_System::GetCSMCulling();
    ASSERT_EQ(rxCSM.size(), 1u);
    EXPECT_EQ(rxCSM[0].m_uInstance, 0u);
    EXPECT_EQ(rxCSM[0].m_fDistanceScale, 0.25f);
    EXPECT_EQ(rxCSM[0].m_uNumCascades, 3u); // half extents (0.5, 0.5, 0.5)
    EXPECT_EQ(Tolva_Instance_System::GetMaxNumberOfCSMInstances(), 1u);
    // Each template's slice of the render lists holds its instances.
    EXPECT_EQ(Tolva_Instance_System::GetStaticRenderQueue()->m_axTemplates[1].m_puInstances[0], 1u);
    EXPECT_EQ(Tolva_Instance_System::GetCSMRenderPackets(3)[0].m_puInstances[0], 0u);
}

// One instance at distance z (scale, template data as given) through the
// frame: the level it lands in, its fade, whether it counts.
TEST_F(Tolva_Instance_SystemTest, FrameCullPicksLevelAndFade)
{
    struct Case
    {
        char const* szWhat;
        float fZ;
        float fScale;
        float fDraw, fFadeStart;
        int iVersion;
        int iLevel; // -1: in no level
        float fFade;
        uint32_t uCounted;
    };
    // Levels end at keys 1280 (10 m) and 2560 (20 m).
    Case const axCases[] = {
        {"near", 5.0f, 1.0f, 30.0f, 30.0f, 12, 0, 1.0f, 1},
        {"key equal to level 0's takes level 1", 10.0f, 1.0f, 30.0f, 30.0f, 12, 1, 1.0f, 1},
        {"beyond the last level: counted, not drawn", 25.0f, 1.0f, 30.0f, 30.0f, 12, -1, 1.0f, 1},
        {"scale 2 counts as half the distance", 16.0f, 2.0f, 30.0f, 30.0f, 12, 0, 1.0f, 1},
        {"halfway through the fade", 15.0f, 1.0f, 20.0f, 10.0f, 12, 1, 1.0f - (225.0f - 100.0f) / 300.0f, 1},
        {"at the draw distance: drawn, faded out", 20.0f, 1.0f, 20.0f, 10.0f, 12, -1, 0.0f, 1},
        {"past the draw distance", 20.5f, 1.0f, 20.0f, 10.0f, 12, -1, 1.0f, 0},
        {"version 11 never fades", 15.0f, 1.0f, 20.0f, 10.0f, 11, 1, 1.0f, 1},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        ASSERT_TRUE(Load(Body({{rxCase.fZ, 0, rxCase.fScale}}, {MakeTemplate(0, 2, rxCase.fDraw, rxCase.fFadeStart)},
                              MakePackets({1280, 2560}), rxCase.iVersion),
                         rxCase.iVersion));
        Frame();
        EXPECT_EQ(Tolva_Instance_System::GetNumberOfInstancesToRender(), rxCase.uCounted);
        for (int l = 0; l < 2; ++l)
            EXPECT_EQ(LOD(0, l).m_uInstanceCount, l == rxCase.iLevel ? 1u : 0u) << l;
        if (rxCase.iLevel >= 0)
        {
            Tolva_Instance_InstanceRender const& rxEntry = LOD(0, rxCase.iLevel).m_pxInstances[0];
            EXPECT_FLOAT_EQ(rxEntry.m_fFade, rxCase.fFade);
            EXPECT_EQ(rxEntry.m_uKey, static_cast<uint32_t>(rxCase.fZ * rxCase.fZ));
        }
    }
}

// Single instances: the distance key with the last frame's camera and the
// static fade, linear in distance between the fade start and the draw
// distance, both counting a scaled copy as nearer.
TEST_F(Tolva_Instance_SystemTest, SingleInstanceDistanceAndStaticFade)
{
    struct Case
    {
        float fZ, fScale;
        uint32_t uKey;
        float fFade;
    };
    Case const axCases[] = {
        {5.0f, 1.0f, 640, 1.0f},
        {15.0f, 1.0f, 1920, 0.5f},
        {15.0f, 2.0f, 960, 1.0f},
        {25.0f, 1.0f, 3200, 0.0f},
    };
    Tolva_Camera::GetCurrentCamera() = Tolva_CameraData{};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.fZ);
        ASSERT_TRUE(Load(Body({{rxCase.fZ, 0, rxCase.fScale}}, {MakeTemplate(0, 2, 20.0f, 10.0f)}, MakePackets({1280, 2560}))));
        Frame();
        EXPECT_EQ(Tolva_Instance_System::GetDistanceForInstance(0), rxCase.uKey);
        EXPECT_EQ(Tolva_Instance_System::GetDistanceForInstance(1), 0xFFFFFFFFu);
        EXPECT_FLOAT_EQ(Tolva_Instance_System::GetStaticInstanceDistanceScale(Tolva_Instance_System::GetInstances()[0]),
                        rxCase.fFade);
    }
}

// Distance keys saturate instead of wrapping: a template drawn at any
// distance far out lands in no level, however far.
TEST_F(Tolva_Instance_SystemTest, DistanceKeysSaturate)
{
    EXPECT_EQ(Tolva_Instance_System::ConvertDistance(1.0f), 128u);
    EXPECT_EQ(Tolva_Instance_System::ConvertDistance(1e30f), 0xFFFFFFFFu);
    EXPECT_EQ(Tolva_Instance_System::ConvertDistance(-3.0f), 0u);
    ASSERT_TRUE(Load(Body({{4e7f, 0}}, {MakeTemplate(0, 1, 1e15f, 1e15f)}, MakePackets({0x80000000u}))));
    Frame();
    EXPECT_EQ(Tolva_Instance_System::GetNumberOfInstancesToRender(), 1u);
    for (int l = 0; l < 3; ++l)
        EXPECT_EQ(LOD(0, l).m_uInstanceCount, 0u) << l;
}

// The stream: each level's run nearest first from an even entry, the up
// element scaled by the fade; the draw list one entry per packet, split
// between the two recording runs.
TEST_F(Tolva_Instance_SystemTest, StreamRunsAndDrawList)
{
    // Level 0 (below 10 m) gets 3 instances, level 1 one; level 0 has five
    // packets.
    ASSERT_TRUE(Load(Body({{8.0f, 0}, {2.0f, 0}, {6.0f, 0}, {15.0f, 0}}, {MakeTemplate(0, 6, 30.0f, 12.0f)},
                          MakePackets({1280, 1280, 1280, 1280, 1280, 2560}))));
    Frame();
    Tolva_Instance_TemplateLOD const& rxNear = LOD(0, 0);
    Tolva_Instance_TemplateLOD const& rxFar = LOD(0, 1);
    ASSERT_EQ(rxNear.m_uInstanceCount, 3u);
    ASSERT_EQ(rxFar.m_uInstanceCount, 1u);
    EXPECT_EQ(rxNear.m_uStreamOffset % 2, 0u);
    EXPECT_EQ(rxFar.m_uStreamOffset, rxNear.m_uStreamOffset + 4); // 3 instances reserve 4
    Tolva_Instance_StreamEntry const* pxStream = Tolva_Instance_SystemTestAccess::GetMappedStream();
    ASSERT_NE(pxStream, nullptr);
    float const afNearZ[3] = {2.0f, 6.0f, 8.0f};
    for (uint32_t e = 0; e < 3; ++e)
        EXPECT_EQ(pxStream[rxNear.m_uStreamOffset + e].m_afValues[14], afNearZ[e]) << e; // position z
    float const fFade = 1.0f - (225.0f - 144.0f) / (900.0f - 144.0f);
    EXPECT_FLOAT_EQ(pxStream[rxFar.m_uStreamOffset].m_afValues[5], fFade);
    EXPECT_FLOAT_EQ(Tolva_Instance_System::GetInstances()[3].m_fFade, fFade);

    auto const& rxList = Tolva_Instance_System::GetTemplateRenderOrder_Opaque_Opt();
    ASSERT_EQ(rxList.size(), 6u);
    for (size_t u = 1; u < rxList.size(); ++u)
        EXPECT_TRUE(rxList[u - 1].m_pxMaterial < rxList[u].m_pxMaterial ||
                    (rxList[u - 1].m_pxMaterial == rxList[u].m_pxMaterial && rxList[u - 1].m_uClosestKey <= rxList[u].m_uClosestKey));
    uint32_t uFirst = 0, uCount = 0;
    Tolva_Instance_System::GetDrawListRun(0, uFirst, uCount);
    EXPECT_EQ(uFirst, 0u);
    EXPECT_EQ(uCount, 3u);
    Tolva_Instance_System::GetDrawListRun(1, uFirst, uCount);
    EXPECT_EQ(uFirst, 3u);
    EXPECT_EQ(uCount, 3u);
    // Five entries (the far level no longer visible): 2 and 3.
    Tolva_Render::Test_SetFrameCamera([] {
        Tolva_CameraData x;
        x.m_xPosition = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
        x.UpdateFrustumPlanes();
        return x;
    }());
    ASSERT_TRUE(Load(Body({{3.0f, 0}}, {MakeTemplate(0, 6, 30.0f, 30.0f)}, MakePackets({1280, 1280, 1280, 1280, 1280, 2560}))));
    Frame();
    ASSERT_EQ(Tolva_Instance_System::GetTemplateRenderOrder_Opaque_Opt().size(), 5u);
    Tolva_Instance_System::GetDrawListRun(0, uFirst, uCount);
    EXPECT_EQ(uCount, 2u);
    Tolva_Instance_System::GetDrawListRun(1, uFirst, uCount);
    EXPECT_EQ(uFirst, 2u);
    EXPECT_EQ(uCount, 3u);
}

// Render groups: hidden instances are neither drawn nor counted; message
// 233 replaces the mask, a short one changes nothing.
TEST_F(Tolva_Instance_SystemTest, RenderGroupsHideInstances)
{
    ASSERT_TRUE(Load(Body({{2.0f, 0, 1.0f, 3}, {3.0f, 0, 1.0f, 5}}, {MakeTemplate(0, 1, 30.0f, 30.0f)}, MakePackets({2560}))));
    struct Case
    {
        uint32_t uMask;
        uint32_t uCounted;
    };
    for (Case const& rxCase : {Case{0xFFFFFFFFu, 2}, Case{1u << 3, 1}, Case{0x28u, 2}, Case{0u, 0}})
    {
        uint32_t const uPayload = rxCase.uMask;
        Tolva_Message xMessage;
        xMessage.usMsgID = Tolva_Instance_System::kusRenderGroupMessage;
        xMessage.pData = const_cast<uint32_t*>(&uPayload);
        xMessage.uDataSize = 4;
        EXPECT_TRUE(Tolva_Instance_System::HandleMessage(&xMessage));
        EXPECT_EQ(Tolva_Instance_System::GetVisibleRenderGroups(), rxCase.uMask);
        Frame();
        EXPECT_EQ(Tolva_Instance_System::GetNumberOfInstancesToRender(), rxCase.uCounted) << rxCase.uMask;
        EXPECT_EQ(LOD(0, 0).m_uInstanceCount + LOD(0, 1).m_uInstanceCount + LOD(0, 2).m_uInstanceCount, rxCase.uCounted);
    }
    Tolva_Message xShort;
    xShort.usMsgID = Tolva_Instance_System::kusRenderGroupMessage;
    EXPECT_TRUE(Tolva_Instance_System::HandleMessage(&xShort));
    EXPECT_EQ(Tolva_Instance_System::GetVisibleRenderGroups(), 0u);
    Tolva_Instance_System::SetRenderGroupVisibility(35, true);
    EXPECT_TRUE(Tolva_Instance_System::IsRenderGroupVisible(3));
    EXPECT_EQ(Tolva_Instance_System::GetVisibleRenderGroups(), 1u << 3);
}

// Affectors: at most 256 a frame; a slot taken but not yet filled is never
// read; an affector within 2 m sways an affected instance unless time stands
// still.
TEST_F(Tolva_Instance_SystemTest, AffectorsArePublishedAndBounded)
{
    for (uint32_t u = 0; u < 257; ++u)
        Tolva_Instance_System::RegisterAffector(Tolva_Vector_3(static_cast<float>(u), 0.0f, 0.0f), 1.0f);
    Frame();
    ASSERT_EQ(Tolva_Instance_System::GetNumActiveAffectors(), 256u);
    EXPECT_EQ(Tolva_Instance_System::GetActiveAffector(255).x, 255.0f);

    Tolva_Instance_SystemTestAccess::TakeAffectorSlotUnfilled();
    Tolva_Instance_System::RegisterAffector(Tolva_Vector_3(0.0f, 0.0f, 7.0f), 1.0f);
    Frame();
    ASSERT_EQ(Tolva_Instance_System::GetNumActiveAffectors(), 1u);
    EXPECT_EQ(Tolva_Instance_System::GetActiveAffector(0).z, 7.0f);

    struct Case
    {
        float fAffectorX;
        float fTimeSlice;
        bool bSways;
    };
    for (Case const& rxCase : {Case{1.0f, 0.05f, true}, Case{2.0f, 0.05f, false}, Case{1.0f, 0.0001f, false}})
    {
        ASSERT_TRUE(Load(Body({{3.0f, 0}}, {MakeTemplate(0, 1, 30.0f, 30.0f, Tolva_Instance_Template::kuFlag_Sway |
                                                                                 Tolva_Instance_Template::kuFlag_Affected)},
                              MakePackets({2560}))));
        Tolva_Instance_SystemTestAccess::SetTimeSlice(rxCase.fTimeSlice);
        Tolva_Instance_System::RegisterAffector(Tolva_Vector_3(rxCase.fAffectorX, 0.0f, 3.0f), 1.0f);
        Frame();
        Tolva_Instance const& rx = Tolva_Instance_System::GetInstances()[0];
        EXPECT_EQ(rx.m_afTransform[2][3] != 0.0f || rx.m_afTransform[0][3] != 0.0f, rxCase.bSways)
            << rxCase.fAffectorX << " " << rxCase.fTimeSlice;
    }
}

// Texture priority: nearer than 0.01 m (1 m with template flag bit 3) gives
// 20000; farther, it falls with distance.
TEST_F(Tolva_Instance_SystemTest, TexturePriorityRisesNearTheCamera)
{
    struct Case
    {
        float fZ;
        uint32_t uFlags;
        uint32_t uPriority;
    };
    Case const axCases[] = {
        {0.005f, 0, 20000},
        {0.5f, Tolva_Instance_Template::kuFlag_TexturePriorityHundredth, 20000},
        {15.0f, 0, static_cast<uint32_t>((1.0f - 225.0f / 900.0f) * 2.0f * 10000.0f)},
        {40.0f, 0, 0},
    };
    for (Case const& rxCase : axCases)
    {
        ASSERT_TRUE(Load(Body({{rxCase.fZ, 0}}, {MakeTemplate(0, 1, 100.0f, 100.0f, rxCase.uFlags)}, MakePackets({0x80000000u}))));
        Frame();
        EXPECT_EQ(Tolva_Instance_System::GetTemplateRenders()[0].m_uTexturePriority, rxCase.uPriority) << rxCase.fZ;
    }
}
// The chain on a pool of workers (stages on the low-priority threads, the
// render stage released by the frame step) fills every level's run with the
// same instances, nearest first, as the chain run inline.
TEST_F(Tolva_Instance_SystemTest, WorkersFillTheSameRunsAsInline)
{
    std::vector<Placed> xPlaced;
    for (uint32_t u = 0; u < 3000; ++u)
        xPlaced.push_back({0.5f + static_cast<float>((u * 7919u) % 3000u) * 0.01f, u % 3});
    std::vector<unsigned char> const xBytes =
        Body(xPlaced, {MakeTemplate(0, 2, 40.0f, 20.0f), MakeTemplate(2, 1, 40.0f, 40.0f), MakeTemplate(0, 2, 40.0f, 40.0f)},
             MakePackets({1280, 2560, 0x80000000u}));
    auto Runs = [&xBytes](unsigned uWorkers) {
        Tolva_Task_System::InitialiseForHardwareThreads(uWorkers + 1);
        Tolva_Instance_System::Shutdown();
        Tolva_Instance_System::Initialise();
        std::vector<std::vector<float>> axRuns;
        if (Load(xBytes))
        {
            Tolva_Instance_System::Update();
            Tolva_Instance_System::Render();
            Tolva_Instance_System::FinishedRendering();
            Tolva_Instance_StreamEntry const* pxStream = Tolva_Instance_SystemTestAccess::GetMappedStream();
            for (Tolva_Instance_TemplateRender const& rxRender : Tolva_Instance_System::GetTemplateRenders())
                for (uint32_t l = 0; l < rxRender.m_uNumLODs && pxStream; ++l)
                {
                    std::vector<float> xRun;
                    for (uint32_t e = 0; e < rxRender.m_axLODs[l].m_uInstanceCount; ++e)
                        xRun.push_back(pxStream[rxRender.m_axLODs[l].m_uStreamOffset + e].m_afValues[14]);
                    axRuns.push_back(xRun);
                }
        }
        Tolva_Instance_System::Shutdown();
        Tolva_Task_System::Shutdown();
        Tolva_Task_System::Test_Reset();
        Tolva_Instance_System::Initialise();
        return axRuns;
    };
    std::vector<std::vector<float>> const axInline = Runs(0);
    ASSERT_EQ(axInline.size(), 7u);
    EXPECT_EQ(axInline[0].size() + axInline[1].size(), 650u); // template 0 draws nothing beyond 20 m
    for (std::vector<float> const& rxRun : axInline)
        EXPECT_TRUE(std::is_sorted(rxRun.begin(), rxRun.end(), [](float a, float b) {
            return static_cast<uint32_t>(a * a) < static_cast<uint32_t>(b * b); // keys are whole squared metres
        }));
    EXPECT_EQ(Runs(4), axInline);
}

// The texture streamer's late update hands each drawn level's template
// priority to its packets' materials: an instance near the camera raises the
// streamed texture of its material (slot 0 weighs 3); one drawn by no level
// or out of streaming reach raises nothing.
TEST_F(Tolva_Instance_SystemTest, TheStreamersLateUpdateRaisesTheMaterialsOfDrawnInstances)
{
    using S = Tolva_Texture_Streaming_System;
    struct Case
    {
        float fZ;
        uint32_t uEndKey;   // of the template's one packet (material hash 1)
        uint32_t uExpected;
    };
    Case const axCases[] = {
        {0.005f, 0x80000000u, 3u * 20000u},
        {15.0f, 0x80000000u, 3u * static_cast<uint32_t>((1.0f - 225.0f / 900.0f) * 2.0f * 10000.0f)},
        {15.0f, 1280u, 0u},         // beyond its only level (10 m): counted, not drawn
        {40.0f, 0x80000000u, 0u},   // drawn, past the streaming distance
    };
    Tolva_Resource_System::Initialise();
    S::Test_Reset();
    Tolva_Texture_Streaming_SystemTestAccess::InitialiseWithoutThread();
    bool bExisted = false;
    Tolva_MaterialResponse* const pxMaterial = Tolva_MaterialResponse_System::CreateNewMaterial(1u, bExisted);
    ASSERT_NE(pxMaterial, nullptr);
    uint32_t uCase = 0;
    for (Case const& rxCase : axCases)
    {
        // A texture of its own for each case: a record keeps the highest
        // priority of the period.
        Tolva_Streaming_Texture xRecord;
        xRecord.m_uNameHash = 0x7000u + uCase;
        xRecord.m_uFileIndex = Tolva_Streaming_Texture::kuOwnFile;
        xRecord.m_iTextureIndex = static_cast<int32_t>(60 + uCase);
        ASSERT_EQ(Tolva_Texture_Streaming_SystemTestAccess::AddRecord(xRecord), uCase);
        pxMaterial->m_aiTextureSlots[0] = xRecord.m_iTextureIndex;
        ASSERT_TRUE(Load(Body({{rxCase.fZ, 0}}, {MakeTemplate(0, 1, 100.0f, 100.0f)}, MakePackets({rxCase.uEndKey}))));
        Frame();
        Tolva_Streaming_Texture const& rxStreamed = *S::GetStreamingTexture(uCase);
        EXPECT_EQ(rxStreamed.GetPriority(S::GetCurrentFrameStamp()), 0u) << rxCase.fZ;
        S::MultithreadedLateUpdate();
        EXPECT_EQ(rxStreamed.GetPriority(S::GetCurrentFrameStamp()), rxCase.uExpected) << rxCase.fZ << " " << rxCase.uEndKey;
        ++uCase;
    }
    S::Test_Reset();
    Tolva_MaterialResponse_System::Reset(true);
    Tolva_Resource_System::Shutdown();
}
} // namespace tolva_instance_system_test

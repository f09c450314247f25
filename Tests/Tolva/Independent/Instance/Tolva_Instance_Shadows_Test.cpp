// Instances in the sun's cascades (culling, sorted lists, the cascade stream,
// clearing) and what local lights ask of them.
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Tests/Tolva/Independent/Instance/Tolva_Instance_SystemTestAccess.h"
#include "Tests/Tolva/Independent/Shadows/Tolva_Shadow_TestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH_Creator.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_RenderPhotonData.h"
#include "Tolva/Independent/Shadows/Tolva_CSMTestAccess.h"
#include "Tolva/Independent/Shadows/Tolva_Shadow_System.h"

namespace Tolva_Instance_Shadows_Test
{
using IS = Tolva_Instance_System;
constexpr uint32_t kuUnset = 0xFFFFFFFFu;

struct Placed
{
    Tolva_Vector_3 xPosition;
    uint32_t uTemplate = 0;
    float fHalf = 0.5f; // of its hierarchy leaf box
    uint32_t uFlags = 0; // besides the template index
};

struct Items
{
    std::vector<Placed> const* pxPlaced;
    unsigned int GetItemCount() const { return static_cast<unsigned int>(pxPlaced->size()); }
    Tolva_Bounding_Box GetItemBox(unsigned int u) const
    {
        Placed const& rx = (*pxPlaced)[u];
        Tolva_Vector_3 const p = rx.xPosition;
        float const h = rx.fHalf;
        return Tolva_Bounding_Box(p.x - h, p.x + h, p.y - h, p.y + h, p.z - h, p.z + h);
    }
};

// Loads a level of one-packet templates (draw distance without limit) with
// the instances placed, written and read back through Load.
void LoadLevel(std::vector<Placed> const& xPlaced, uint32_t uTemplates)
{
    IS::Test_Reset();
    std::vector<Tolva_Instance_Template> xTemplates(uTemplates, Tolva_Instance_Template{});
    std::vector<Tolva_Instance_RenderMeshPacket> xPackets(uTemplates, Tolva_Instance_RenderMeshPacket{});
    for (uint32_t t = 0; t < uTemplates; ++t)
    {
        xTemplates[t].m_uFirstPacket = t;
        xTemplates[t].m_uNumPackets = 1;
        xTemplates[t].m_fDrawDistance = xTemplates[t].m_fFadeStartDistance = 1e16f;
        xPackets[t].m_uMaterialHash = t + 1;
        xPackets[t].m_uLODEndKey = kuUnset;
    }
    for (Placed const& rx : xPlaced)
    {
        Tolva_Instance x = {};
        x.m_afTransform[0][0] = x.m_afTransform[1][1] = x.m_afTransform[2][2] = 1.0f;
        x.m_afPosition[0] = rx.xPosition.x, x.m_afPosition[1] = rx.xPosition.y, x.m_afPosition[2] = rx.xPosition.z;
        x.m_uFlags = rx.uTemplate | rx.uFlags;
        IS::s_xInstances.push_back(x);
        ++xTemplates[rx.uTemplate].m_uInstanceCapacity;
    }
    IS::s_xTemplates = xTemplates;
    IS::s_auTemplateRanges[0] = uTemplates;
    IS::s_xPackets = xPackets;
    Items xItems{&xPlaced};
    Tolva_StaticBVH_Creator xBuild(IS::s_xBVH, xItems, false);
    Tolva_Chunk_Memory_Stream xOut(4096u);
    IS::Write(xOut);
    std::vector<unsigned char> const xBytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    IS::Test_Reset();
    Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
    ASSERT_TRUE(IS::Load(xIn, 12));
}

// The shared shadow fixture (camera at the origin looking down +z, a sun
// shining straight down) with the instance system up.
class Tolva_Instance_ShadowsTest : public Tolva_Shadow_TestSupport::Fixture
{
protected:
    Tolva_Instance_ShadowsTest() : Fixture(3) {}
    void SetUp() override
    {
        Fixture::SetUp();
        IS::Initialise();
    }
    void TearDown() override
    {
        Fixture::TearDown();
        Tolva_Render::SetSystemEnabled(Tolva_Shadow_System::kuShadowsSwitch, true);
        IS::Shutdown();
    }
    // The cascades' set-up and their culling tasks, waited for.
    static void Cull()
    {
        Tolva_CSM::Update();
        Tolva_CSM::CreateShadowMaps();
    }
    static Tolva_Instance_RenderPacket& Packet(uint32_t uCascade, uint32_t uTemplate)
    {
        return IS::GetCSMRenderPackets(uCascade)[uTemplate];
    }
    static uint32_t Key(uint32_t uCascade, uint32_t uInstance) { return IS::GetCSMInstanceDistances(uCascade)[uInstance]; }
    // The frame's cascade stream as the stream update wrote it.
    static float const* Stream(uint32_t& ruEntries)
    {
        return static_cast<float const*>(IS::Platform_MapCSMInstanceStream(ruEntries));
    }
};

// Small instances (leaf half extents shorter than 2 m) are tested against
// three cascades, large ones against four; one fewer while the last cascade
// comes from the level-sized map. Flag bit 24 keeps an instance out.
TEST_F(Tolva_Instance_ShadowsTest, CascadesTestedFollowSizeAndTheLevelSizedMap)
{
    struct Case
    {
        uint32_t uCascade; // placed at its centre, and looked for there
        float fHalf;
        uint32_t uFlags;
        bool bLevelSized;
        bool bFound;
    };
    Case const axCases[] = {
        {3, 1.5f, 0, false, true},
        {3, 0.5f, 0, false, false},
        {3, 1.5f, Tolva_Instance::kuFlag_NoCSM, false, false},
        {3, 1.5f, 0, true, false},
        {2, 0.5f, 0, false, true},
        {2, 0.5f, 0, true, false},
        {2, 1.5f, 0, true, true},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(::testing::Message() << "cascade " << c.uCascade << " half " << c.fHalf << " flags " << c.uFlags
                                          << " level-sized " << c.bLevelSized);
        Tolva_CSM::Test_Reset();
        // A level-sized map generated in one frame serves from the next on.
        Tolva_CSMTestAccess::SetLevelSizedLastMap(c.bLevelSized, 1);
        Cull();
        ASSERT_EQ(c.bLevelSized, Tolva_CSM::IsLevelSizedLastMapAvailable());
        Tolva_Vector_3 const xAt = Tolva_CSM::GetBoundingSphereCentre(c.uCascade);
        LoadLevel({{xAt, 0, c.fHalf, c.uFlags}}, 1);
        Cull();
        EXPECT_EQ(c.bFound, Key(c.uCascade, 0) != kuUnset);
        EXPECT_EQ(c.bFound ? 1u : 0u, Packet(c.uCascade, 0).m_uInstanceCount);
        // What the culling counted is what the lists hold.
        uint32_t uPairs = 0;
        for (uint32_t j = 0; j < IS::kuNumCascades; ++j)
            uPairs += Packet(j, 0).m_uInstanceCount;
        EXPECT_EQ(uPairs, IS::GetNumberOfInstancesToCSMRender());
        if (c.uFlags & Tolva_Instance::kuFlag_NoCSM)
            EXPECT_EQ(0u, uPairs);
    }
}

// An instance above the ground reaches towards the sun: the cascade's near
// depth comes from its box top (the light shines straight down).
TEST_F(Tolva_Instance_ShadowsTest, InstancesLowerTheCascadesNearDepth)
{
    Cull();
    Tolva_Vector_3 const xCentre = Tolva_CSM::GetBoundingSphereCentre(0);
    EXPECT_GT(Tolva_CSM::GetNearClip(0), 0.0f);
    LoadLevel({{xCentre + Tolva_Vector_3(0.0f, 30.0f, 0.0f), 0}}, 1);
    Cull();
    ASSERT_NE(kuUnset, Key(0, 0));
    EXPECT_NEAR(-30.5f, Tolva_CSM::GetNearClip(0), 1e-3f);
}

// The level-sized map covers the casting instances too (hidden ones and
// those kept out of the cascades left out).
TEST_F(Tolva_Instance_ShadowsTest, TheLevelSizedMapCoversTheCastingInstances)
{
    Tolva_CSMTestAccess::SetLevelSizedLastMap(true, 2);
    LoadLevel({{Tolva_Vector_3(-100.0f, 0.0f, 0.0f), 0},
               {Tolva_Vector_3(100.0f, 0.0f, 0.0f), 0},
               {Tolva_Vector_3(0.0f, 0.0f, 500.0f), 0, 0.5f, Tolva_Instance::kuFlag_NoCSM}},
              1);
    Tolva_CSM::Update();
    EXPECT_NEAR(std::sqrt(100.5f * 100.5f + 0.5f), Tolva_CSM::GetMaxDistance(), 1e-3f);
    EXPECT_NEAR(0.0f, Tolva_CSM::GetBoundingSphereCentre(3).z, 1e-3f);
}

// A template with 1,500 instances in one cascade streams and draws its 1,024
// nearest; a run of three reserves four entries.
TEST_F(Tolva_Instance_ShadowsTest, ACascadeRunHoldsTheNearestThousandAndTwentyFour)
{
    // While the level-sized map is generated every instance is in the last
    // cascade; these are out of reach of the others.
    Tolva_CSMTestAccess::SetLevelSizedLastMap(true, 2);
    std::vector<Placed> xPlaced;
    for (uint32_t u = 0; u < 3; ++u)
        xPlaced.push_back({Tolva_Vector_3(400.0f, 0.0f, 500.0f + u), 0});
    // Farthest first, so that the stream's order comes from the sort.
    for (uint32_t u = 0; u < 1500; ++u)
        xPlaced.push_back({Tolva_Vector_3(0.0f, 0.0f, 700.0f - 0.25f * u), 1});
    LoadLevel(xPlaced, 2);
    Cull();
    ASSERT_EQ(1503u, IS::GetNumberOfInstancesToCSMRender());
    ASSERT_EQ(1500u, Packet(3, 1).m_uInstanceCount);
    IS::UpdateCSMInstanceStream();

    EXPECT_EQ(0u, Packet(3, 0).m_uStreamOffset);
    EXPECT_EQ(4u, Packet(3, 1).m_uStreamOffset);
    Tolva_Instance_RenderMeshPacket xAll = {};
    xAll.m_uLODEndKey = kuUnset;
    uint32_t uFirst = 9, uCount = 9;
    IS::GetInstanceSubset(IS::GetCSMInstanceDistances(3), Packet(3, 1), xAll, uFirst, uCount);
    EXPECT_EQ(0u, uFirst);
    EXPECT_EQ(IS::kuMaxCSMRun, uCount);

    // The nearest 1,024 (z from 325.25 to 581), nearest first.
    uint32_t uEntries = 0;
    float const* const pfStream = Stream(uEntries);
    ASSERT_NE(nullptr, pfStream);
    for (uint32_t e : {0u, 1u, 1023u})
        EXPECT_FLOAT_EQ(325.25f + 0.25f * e, pfStream[(4 + e) * 16 + 14]) << e;
    uint32_t const uNearestKey = Key(3, Packet(3, 1).m_puInstances[1023]);
    for (uint32_t u = 1024; u < 1500; ++u)
        ASSERT_GT(Key(3, Packet(3, 1).m_puInstances[u]), uNearestKey);
    EXPECT_EQ(Packet(3, 1).m_uClosestKey, Key(3, Packet(3, 1).m_puInstances[0]));
}

// Runs are written only where they fit the mapped stream: many small
// templates in every cascade need more rounding than its fixed slack.
TEST_F(Tolva_Instance_ShadowsTest, RunsPastTheMappedStreamAreNeitherWrittenNorDrawn)
{
    uint32_t const uTemplates = 2000;
    std::vector<Placed> xPlaced;
    for (uint32_t t = 0; t < uTemplates; ++t)
        xPlaced.push_back({Tolva_Vector_3(float(t), 0.0f, 10.0f), t});
    LoadLevel(xPlaced, uTemplates);
    for (uint32_t c = 0; c < IS::kuNumCascades; ++c)
        for (uint32_t t = 0; t < uTemplates; ++t)
        {
            Packet(c, t).m_uInstanceCount = 1;
            IS::GetCSMInstanceDistances(c)[t] = 100 + t;
        }
    Tolva_Instance_SystemTestAccess::SetNumberOfInstancesToCSMRender(4 * uTemplates);
    IS::UpdateCSMInstanceStream();

    uint32_t uEntries = 0;
    ASSERT_NE(nullptr, Stream(uEntries));
    ASSERT_LT(uEntries, 4 * 4 * uTemplates);
    uint32_t uStreamed = 0;
    for (uint32_t c = 0; c < IS::kuNumCascades; ++c)
        for (uint32_t t = 0; t < uTemplates; ++t)
        {
            uint32_t const uOffset = Packet(c, t).m_uStreamOffset;
            if (uOffset == IS::kuNotInCSMStream)
                continue;
            EXPECT_EQ(uStreamed * 4, uOffset);
            EXPECT_LE(uOffset + 1, uEntries);
            ++uStreamed;
        }
    EXPECT_EQ(uEntries / 4, uStreamed);
}

// The clearing task empties every list it is given, including counts past
// a template's slice (the culling counts again when a frame's cascade pass
// did not run).
TEST_F(Tolva_Instance_ShadowsTest, ClearingEmptiesTheListsWithinTheirSlices)
{
    LoadLevel({{Tolva_Vector_3(0.0f, 0.0f, 5.0f), 0}, {Tolva_Vector_3(1.0f, 0.0f, 5.0f), 1}, {Tolva_Vector_3(2.0f, 0.0f, 5.0f), 1}},
              2);
    struct Case
    {
        uint32_t uTemplate, uCount;
    };
    for (Case const& c : {Case{0, 1}, Case{1, 2}, Case{1, 7}})
    {
        SCOPED_TRACE(::testing::Message() << "template " << c.uTemplate << " count " << c.uCount);
        for (uint32_t j = 0; j < IS::kuNumCascades; ++j)
        {
            Packet(j, c.uTemplate).m_uInstanceCount = c.uCount;
            Packet(j, c.uTemplate).m_uClosestKey = 3;
            Packet(j, c.uTemplate).m_uReserved = 5;
            for (uint32_t i = 0; i < 3; ++i)
                IS::GetCSMInstanceDistances(j)[i] = 40;
        }
        IS::SubmitClearCSMRenderQueues();
        IS::YieldClearCSMRenderQueues();
        for (uint32_t j = 0; j < IS::kuNumCascades; ++j)
        {
            Tolva_Instance_RenderPacket const& rx = Packet(j, c.uTemplate);
            EXPECT_EQ(0u, rx.m_uInstanceCount);
            EXPECT_EQ(kuUnset, rx.m_uClosestKey);
            EXPECT_EQ(0u, rx.m_uReserved);
            uint32_t const uListed = std::min(c.uCount, c.uTemplate == 0 ? 1u : 2u);
            for (uint32_t k = 0; k < uListed; ++k)
                EXPECT_EQ(kuUnset, Key(j, rx.m_puInstances[k]));
        }
    }
}

TEST(Tolva_Instance_ShadowsSubset, APacketDrawsTheKeysInItsHalfOpenRange)
{
    struct Case
    {
        uint32_t uStart, uEnd, uFirst, uCount;
    };
    Case const axCases[] = {{10, 20, 1, 1}, {0, 100, 0, 3}, {21, 30, 3, 0}, {0, 5, 0, 0}, {20, 21, 2, 1}};
    uint32_t const auKeys[3] = {5, 10, 20};
    uint32_t auList[3] = {0, 1, 2};
    Tolva_Instance_RenderPacket xPacket = {3, 5, 0, 0, auList};
    for (Case const& c : axCases)
    {
        Tolva_Instance_RenderMeshPacket xMesh = {};
        xMesh.m_uLODStartKey = c.uStart;
        xMesh.m_uLODEndKey = c.uEnd;
        uint32_t uFirst = 99, uCount = 99;
        IS::GetInstanceSubset(auKeys, xPacket, xMesh, uFirst, uCount);
        EXPECT_EQ(c.uFirst, uFirst) << c.uStart << ".." << c.uEnd;
        EXPECT_EQ(c.uCount, uCount) << c.uStart << ".." << c.uEnd;
    }
}

// Extents of the casters: flag bit 24 and hidden render groups left out on
// request.
TEST_F(Tolva_Instance_ShadowsTest, ExtentsLeaveOutWhatIsAskedFor)
{
    uint32_t const uHiddenGroup = 3u << Tolva_Instance::kuRenderGroupShift;
    LoadLevel({{Tolva_Vector_3(0.0f, 0.0f, 0.0f), 0},
               {Tolva_Vector_3(10.0f, 0.0f, 0.0f), 0, 0.5f, Tolva_Instance::kuFlag_NoCSM},
               {Tolva_Vector_3(0.0f, 0.0f, -20.0f), 0, 0.5f, uHiddenGroup}},
              1);
    IS::SetRenderGroupVisibility(3, false);
    struct Case
    {
        bool bSkipNonCSM, bIncludeHidden;
        float fMaxX, fMinZ;
    };
    Case const axCases[] = {{false, true, 10.5f, -20.5f}, {true, true, 0.5f, -20.5f}, {false, false, 10.5f, -0.5f},
                            {true, false, 0.5f, -0.5f}};
    for (Case const& c : axCases)
    {
        Tolva_Vector_3 xMin(1e30f, 1e30f, 1e30f), xMax(-1e30f, -1e30f, -1e30f);
        IS::CalculateMinMaxExtentsForAllStaticInstances(xMin, xMax, c.bSkipNonCSM, c.bIncludeHidden);
        EXPECT_FLOAT_EQ(c.fMaxX, xMax.x) << c.bSkipNonCSM << c.bIncludeHidden;
        EXPECT_FLOAT_EQ(c.fMinZ, xMin.z) << c.bSkipNonCSM << c.bIncludeHidden;
        EXPECT_FLOAT_EQ(-0.5f, xMin.x);
    }
}

// Local-light casters: shown, of an opaque or decal template, without flag
// bit 25; with shadows switched off nothing draws.
TEST_F(Tolva_Instance_ShadowsTest, WhichInstancesCastIntoLocalLights)
{
    LoadLevel({{Tolva_Vector_3(0.0f, 0.0f, 0.0f), 0},
               {Tolva_Vector_3(1.0f, 0.0f, 0.0f), 0, 0.5f, Tolva_Instance::kuFlag_NoLocalLightShadow},
               {Tolva_Vector_3(2.0f, 0.0f, 0.0f), 0, 0.5f, 2u << Tolva_Instance::kuRenderGroupShift},
               {Tolva_Vector_3(3.0f, 0.0f, 0.0f), 1}},
              2);
    IS::SetRenderGroupVisibility(2, false);
    // Template 1 is past the opaque and decal templates.
    IS::s_auTemplateRanges[0] = 1;
    bool const abCasts[] = {true, false, false, false, false};
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(abCasts[i], IS::ShouldInstanceCastShadow(i)) << i;

    Tolva_RenderPhotonData xRecord;
    Tolva_Render::SetSystemEnabled(Tolva_Shadow_System::kuShadowsSwitch, false);
    EXPECT_FALSE(IS::RenderToShadow(xRecord, nullptr, false, 0));
    EXPECT_FALSE(IS::RenderCSM(nullptr, 0));
    Tolva_Render::SetSystemEnabled(Tolva_Shadow_System::kuShadowsSwitch, true);
    EXPECT_TRUE(IS::RenderToShadow(xRecord, nullptr, false, 0));
}
} // namespace Tolva_Instance_Shadows_Test

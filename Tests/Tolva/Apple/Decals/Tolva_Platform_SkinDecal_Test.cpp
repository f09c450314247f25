/*
 * Follows skin decals from their parameters to blocks in shared ring buffers and back. Creating a
 * decal clips the skin's triangles into a result, on the worker if the decal system was
 * initialised and in the caller otherwise. The main thread then moves the result into the vertex
 * ring and an index ring through Update or Process, and expiry or Release gives the blocks back.
 * The rings free oldest first, which is why creation order and eviction from the head matter. The
 * fixture leaves the worker off; tests that want it call Initialise.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Tests/Tolva/Apple/Decals/Tolva_SkinDecal_TestSupport.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Apple/Decals/Tolva_Platform_ObjectDecal_System.h"
#include "Tolva/Apple/Decals/Tolva_Platform_SkinDecal_Instance.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestTickSource.h"
#include "Tolva/Independent/Decals/Tolva_DecalSkinSource.h"
#include "Tolva/Independent/Decals/Tolva_ObjectDecal_Instance.h"
#include "Tolva/Independent/Decals/Tolva_ObjectDecal_System.h"

namespace tolva_platform_skindecal_test
{
using Instance = Tolva_Platform_SkinDecal_Instance;
using System = Tolva_Platform_ObjectDecal_System;

// A skin of separate small triangles side by side in the plane z = 0.5,
// all inside the unit cube (positions unpack to 0 .. 1), facing +z (or -z
// when turned), one bone.
struct GridSkin
{
    // Triangles stand 60 to a row, 1000 units apart with legs of 800, so they don't touch. The
    // last in a row ends at 60000 + 800, within 16 bits. 64 rows fit, so 3840 triangles is the
    // most before a coordinate wraps round.
    explicit GridSkin(uint32_t uTriangles, bool bTurned = false)
    {
        for (uint32_t u = 0; u < uTriangles; ++u)
        {
            uint16_t const uX = uint16_t(1000 + (u % 60) * 1000), uY = uint16_t(1000 + (u / 60) * 1000);
            uint16_t const auCorners[3][2] = {{uX, uY}, {uint16_t(uX + 800), uY}, {uX, uint16_t(uY + 800)}};
            for (uint32_t c = 0; c < 3; ++c)
            {
                Tolva_DecalSkinVertex xVertex = {};
                xVertex.m_auPosition[0] = auCorners[c][0];
                xVertex.m_auPosition[1] = auCorners[c][1];
                xVertex.m_auPosition[2] = 32768;
                xVertices.push_back(xVertex);
            }
            uint16_t const uFirst = uint16_t(3 * u);
            // Swapping the last two indices reverses the winding and so turns the triangle to -z
            // without moving a vertex.
            xIndices.insert(xIndices.end(), {uFirst, uint16_t(uFirst + (bTurned ? 2 : 1)),
                                             uint16_t(uFirst + (bTurned ? 1 : 2))});
        }
        // The pointers are taken only now that the vectors are full, since growth could move their
        // storage. They lead into this object, so a copy of it would still point at the original's
        // arrays.
        xStrip.m_puIndices = xIndices.data();
        xStrip.m_uIndexCount = uint32_t(xIndices.size());
        xSource.m_pxVertices = xVertices.data();
        xSource.m_uVertexCount = uint32_t(xVertices.size());
        xSource.m_pxStrips = &xStrip;
        xSource.m_uStripCount = 1;
    }
    std::vector<Tolva_DecalSkinVertex> xVertices;
    std::vector<uint16_t> xIndices;
    Tolva_DecalSkinStrip xStrip;
    Tolva_DecalSkinSource xSource;
};

class Tolva_Platform_SkinDecalTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Tolva_TestClock::Run(10.0);
        Tolva_ObjectDecal_System::ClearMaterials();
        Tolva_ObjectDecal_Material xMaterial;
        xMaterial.m_uMaterialHash = 0x1234;
        // Three durations of 1 add up to the 3 second lifetime that the expiry test counts on.
        xMaterial.m_afDurations[0] = xMaterial.m_afDurations[1] = xMaterial.m_afDurations[2] = 1.0f;
        m_uMaterial = Tolva_ObjectDecal_System::AddMaterial(xMaterial);
        System::Initialise();
    }
    void TearDown() override
    {
        // Runs also for tests that never initialised the decal system. It comes before the
        // platform system's shutdown because instances can hold blocks in that system's rings.
        Tolva_ObjectDecal_System::Shutdown();
        System::Shutdown();
        Tolva_ObjectDecal_System::ClearMaterials();
        Fixture::TearDown();
    }
    Tolva_ObjectDecal_CreationParams Params(GridSkin const& rxSkin) const
    {
        return tolva_skindecal_testsupport::UnitCubeDecal(rxSkin.xSource, m_uMaterial);
    }
    static Instance* Make(Tolva_ObjectDecal_CreationParams const& rxParams)
    {
        return static_cast<Instance*>(Tolva_ObjectDecal_System::CreateDecal(rxParams));
    }
    static size_t CountLines(wchar_t const* wszPart)
    {
        size_t uCount = 0;
        for (std::wstring const& strLine : Tolva_CommandConsole_TestSupport::TakeLines())
            uCount += strLine.find(wszPart) != std::wstring::npos;
        return uCount;
    }

    Tolva_TestClock m_xClock;
    uint32_t m_uMaterial = 0;
};

TEST_F(Tolva_Platform_SkinDecalTest, AddDecalLimitsAndStripWinding)
{
    struct Case
    {
        uint32_t uVerticesBefore, uIndicesBefore, uPolygon;
        bool bAdded;
    };
    // A polygon of n corners adds n vertices and 3 * (n - 2) indices, so 5 corners add 9 indices:
    // 3063 + 9 = 3072 still fits and 3064 + 9 doesn't. Both limits are inclusive.
    Case const axCases[] = {
        {0, 0, 3, true},      {1021, 0, 3, true},    {1022, 0, 3, false},   // vertices: 1,024 at most
        {0, 3069, 3, true},   {0, 3070, 3, false},                          // indices: 3,072 at most
        {1019, 3060, 5, true}, {1020, 3060, 5, false}, {1000, 3063, 5, true}, {1000, 3064, 5, false},
    };
    Tolva_DecalClipVertex axPolygon[16];
    uint16_t const auAxis[3] = {};
    auto pxResult = std::make_unique<Instance::StateResult>();
    for (Case const& x : axCases)
    {
        pxResult->m_uVertexCount = x.uVerticesBefore;
        pxResult->m_uIndexCount = x.uIndicesBefore;
        EXPECT_EQ(x.bAdded, pxResult->AddDecal(axPolygon, x.uPolygon, auAxis, auAxis, 1.0f))
            << x.uVerticesBefore << " " << x.uIndicesBefore << " " << x.uPolygon;
        EXPECT_EQ(x.bAdded ? x.uVerticesBefore + x.uPolygon : x.uVerticesBefore, pxResult->m_uVertexCount);
    }

    // A pentagon after 7 vertices: triangles (7 8 9), (9 8 10), (9 10 11).
    pxResult->m_uVertexCount = 7;
    pxResult->m_uIndexCount = 0;
    ASSERT_TRUE(pxResult->AddDecal(axPolygon, 5, auAxis, auAxis, 2.5f));
    // The polygon is cut as a strip. The second triangle swaps its first two corners, (8 9 10)
    // becoming (9 8 10), so that all three keep the same winding.
    uint16_t const auExpected[9] = {7, 8, 9, 9, 8, 10, 9, 10, 11};
    ASSERT_EQ(9u, pxResult->m_uIndexCount);
    for (uint32_t u = 0; u < 9; ++u)
        EXPECT_EQ(auExpected[u], pxResult->m_auIndices[u]) << u;
    EXPECT_EQ(1.0f, pxResult->m_axVertices[7].m_fOne);
    EXPECT_EQ(2.5f, pxResult->m_axVertices[11].m_fCreationTime);
}

TEST_F(Tolva_Platform_SkinDecalTest, ClippedSkinsFillASlotUpToItsLimitFacingTheDecal)
{
    struct Case
    {
        char const* szWhat;
        uint32_t uTriangles;
        bool bTurned;
        uint32_t uVertices;   // 0: no result
    };
    Case const axCases[] = {
        {"ten triangles", 10, false, 30},
        {"341 triangles fill 1,023 vertices", 341, false, 1023},
        {"the 342nd would pass 1,024: the slot stops, earlier ones stay", 400, false, 1023},
        {"facing away from the projection", 10, true, 0},
    };
    for (Case const& x : axCases)
    {
        GridSkin const xSkin(x.uTriangles, x.bTurned);
        Instance* const pxInstance = Make(Params(xSkin));   // no worker: the first step runs here
        ASSERT_NE(nullptr, pxInstance) << x.szWhat;
        // The state moves on even when nothing was hit; an empty cut shows as a null result, not
        // as a result with 0 vertices.
        EXPECT_EQ(Instance::keStateResultCalculated, pxInstance->GetState()) << x.szWhat;
        Instance::StateResult const* const pxResult = pxInstance->GetResult(0);
        // 341 * 3 = 1023, and the next triangle would need 1026. Unshared corners give as many
        // indices as vertices, so the index limit of 3072 isn't what stops the slot here.
        EXPECT_EQ(x.uVertices, pxResult ? pxResult->m_uVertexCount : 0u) << x.szWhat;
        EXPECT_EQ(x.uVertices, pxResult ? pxResult->m_uIndexCount : 0u) << x.szWhat;
        EXPECT_EQ(nullptr, pxInstance->GetResult(1)) << x.szWhat;
        pxInstance->Release();
    }
}

TEST_F(Tolva_Platform_SkinDecalTest, TheWorkerCalculatesTheMainThreadPlacesAndExpiryFrees)
{
    Tolva_ObjectDecal_System::Initialise();
    GridSkin const xSkin(10);
    Instance* apxInstances[3];
    for (Instance*& rpxInstance : apxInstances)
        rpxInstance = Make(Params(xSkin));
    // After the wait the decals are calculated but have no final state yet: placing the blocks in
    // the rings is left to Update on the main thread.
    Tolva_ObjectDecal_System::WaitForWorker();
    for (Instance* const pxInstance : apxInstances)
    {
        EXPECT_EQ(Instance::keStateResultCalculated, pxInstance->GetState());
        EXPECT_EQ(nullptr, pxInstance->GetFinal(0));
    }

    Tolva_ObjectDecal_System::Update();
    System::VertexRing const& rxVertices = *System::GetVertexRing();
    for (uint32_t u = 0; u < 3; ++u)
    {
        Instance const* const pxInstance = apxInstances[u];
        EXPECT_EQ(Instance::keStateFinal, pxInstance->GetState());
        EXPECT_TRUE(pxInstance->GetResult(0) == nullptr);
        Instance::StateFinal const* const pxFinal = pxInstance->GetFinal(0);
        ASSERT_NE(nullptr, pxFinal);
        EXPECT_EQ(30u * u, pxFinal->m_uVertexStart);
        EXPECT_EQ(30u * u, pxFinal->m_uIndexStart);
        // Indices point at the instance's own vertices in the shared ring.
        EXPECT_EQ(30u * u, pxFinal->m_pxIndexRing->m_axElements[pxFinal->m_uIndexStart]);
        // The rings can give back only their oldest block, so an instance that holds blocks has to
        // wait for its elders.
        EXPECT_FALSE(pxInstance->IsSafeToDeleteOutOfOrder());
    }
    EXPECT_EQ(90u, rxVertices.m_uUsed);
    // Element 45 lies in the second instance's block, 30 to 59, and shows that vertex data was
    // copied and not just space reserved.
    EXPECT_EQ(1.0f, rxVertices.m_axElements[45].m_fOne);

    Tolva_TestClock::Run(2.875);   // lifetime 3 from 10
    Tolva_ObjectDecal_System::Update();
    EXPECT_EQ(3u, Tolva_ObjectDecal_System::CountInstances());
    Tolva_TestClock::Run(0.125);
    Tolva_ObjectDecal_System::Update();
    EXPECT_EQ(0u, Tolva_ObjectDecal_System::CountInstances());
    EXPECT_EQ(0u, rxVertices.m_uUsed);
    EXPECT_EQ(90u, rxVertices.m_uStart);
}

// The main thread finishes whatever the worker has handed over while the
// worker still calculates later decals: blocks are placed in creation order.
TEST_F(Tolva_Platform_SkinDecalTest, UpdatesWhileTheWorkerCalculatesPlaceInCreationOrder)
{
    Tolva_ObjectDecal_System::Initialise();
    GridSkin const xSkin(10);
    std::vector<Instance*> apxInstances;
    for (int i = 0; i < 40; ++i)
    {
        apxInstances.push_back(Make(Params(xSkin)));
        // How much the worker has finished by each Update varies from run to run, but the
        // positions must not: the block of decal u starts at 30 * u all the same.
        Tolva_ObjectDecal_System::Update();
    }
    Tolva_ObjectDecal_System::WaitForWorker();
    Tolva_ObjectDecal_System::Update();
    ASSERT_EQ(40u, Tolva_ObjectDecal_System::CountInstances());
    for (uint32_t u = 0; u < apxInstances.size(); ++u)
    {
        Instance::StateFinal const* const pxFinal = apxInstances[u]->GetFinal(0);
        ASSERT_NE(nullptr, pxFinal) << u;
        EXPECT_EQ(30u * u, pxFinal->m_uVertexStart) << u;
        EXPECT_EQ(30u * u, pxFinal->m_uIndexStart) << u;
    }
}

TEST_F(Tolva_Platform_SkinDecalTest, NoRoomEvictsFinalInstancesFromTheHeadOnly)
{
    // 341 triangles: 1,023 indices each, eight fill 8,184 of an index ring's 8,192.
    GridSkin const xSkin(341);
    // No worker runs here, so Make does the first step at once and Process the second, one
    // instance at a time. That lets later decals be placed while the oldest is still waiting.
    Instance* const pxHeld = Make(Params(xSkin));   // calculated, not finished: not final
    std::vector<Instance*> xFinals;
    for (int i = 0; i < 8; ++i)
    {
        xFinals.push_back(Make(Params(xSkin)));
        xFinals.back()->Process();
        ASSERT_NE(nullptr, xFinals.back()->GetFinal(0)) << i;
    }
    // The oldest is not final: nothing is evicted and the block is dropped,
    // which leaves the instance with nothing to draw: it goes at once.
    Make(Params(xSkin))->Process();
    EXPECT_EQ(9u, Tolva_ObjectDecal_System::CountInstances());
    EXPECT_EQ(pxHeld, Tolva_ObjectDecal_Instance::s_pxFirst);
    // Processing releases this instance, so pxHeld must not be followed afterwards.
    pxHeld->Process();   // the oldest itself: no room either
    EXPECT_EQ(8u, Tolva_ObjectDecal_System::CountInstances());
    EXPECT_EQ(xFinals[0], Tolva_ObjectDecal_Instance::s_pxFirst);

    // Now the head is final: it is evicted and the new block goes at 0.
    Instance* const pxNew = Make(Params(xSkin));
    // Evicting one instance moves the index ring's start to 1023, just enough for the new block of
    // 1023 at 0. The used count becomes 7 * 1023 + 8 skipped + 1023 = 8192, the whole ring.
    pxNew->Process();
    ASSERT_NE(nullptr, pxNew->GetFinal(0));
    EXPECT_EQ(0u, pxNew->GetFinal(0)->m_uIndexStart);
    EXPECT_EQ(8u, Tolva_ObjectDecal_System::CountInstances());
    EXPECT_EQ(xFinals[1], Tolva_ObjectDecal_Instance::s_pxFirst);
}

TEST_F(Tolva_Platform_SkinDecalTest, RefusedAndCancelledDecals)
{
    GridSkin const xSkin(4);
    Tolva_ObjectDecal_Material xNoMaterial;
    uint32_t const uNoMaterial = Tolva_ObjectDecal_System::AddMaterial(xNoMaterial);
    struct Case
    {
        char const* szWhat;
        float fExtentU, fExtentV, fDepth;
        uint32_t uMaterial;
        wchar_t const* wszLine;
    };
    // Ordered comparisons with a NaN are false, so a plain test for extent <= 0 would let it
    // through; the check has to demand a positive extent instead. 77 is an id no material has
    // here, while the last case has a known id whose material hash was left unset.
    Case const axCases[] = {
        {"zero width", 0.0f, 0.5f, 1.0f, m_uMaterial, L"without extent"},
        {"zero height", 0.5f, 0.0f, 1.0f, m_uMaterial, L"without extent"},
        {"zero depth", 0.5f, 0.5f, 0.0f, m_uMaterial, L"without extent"},
        {"not a number", 0.5f, std::nanf(""), 1.0f, m_uMaterial, L"without extent"},
        {"unknown decal material", 0.5f, 0.5f, 1.0f, 77, L"unknown"},
        {"decal material without a material", 0.5f, 0.5f, 1.0f, uNoMaterial, L"no material"},
    };
    Tolva_CommandConsole_TestSupport::ClearStore();
    for (Case const& x : axCases)
    {
        Tolva_ObjectDecal_CreationParams xParams = Params(xSkin);
        xParams.m_xBox.m_fExtentU = x.fExtentU;
        xParams.m_xBox.m_fExtentV = x.fExtentV;
        xParams.m_xBox.m_fDepth = x.fDepth;
        xParams.m_uMaterialID = x.uMaterial;
        EXPECT_EQ(nullptr, Make(xParams)) << x.szWhat;
        EXPECT_EQ(1u, CountLines(x.wszLine)) << x.szWhat;
    }
    EXPECT_EQ(0u, Tolva_ObjectDecal_System::CountInstances());

    // Cancelled after its first step: released without placing anything.
    Instance* const pxInstance = Make(Params(xSkin));
    // The first step already ran in Make, so there is a result that could be placed. After Cancel,
    // Update must release the instance and take no ring space for it.
    pxInstance->Cancel();
    Tolva_ObjectDecal_System::Update();
    EXPECT_EQ(0u, Tolva_ObjectDecal_System::CountInstances());
    EXPECT_EQ(0u, System::GetVertexRing()->m_uUsed);
}

TEST_F(Tolva_Platform_SkinDecalTest, BlocksOfRingsStartedAgainAreNotGivenToTheNewRings)
{
    GridSkin const xSkin(10);
    Make(Params(xSkin))->Process();
    System::Initialise();   // new rings while the instance holds blocks of the old ones
    Instance* const pxNew = Make(Params(xSkin));
    pxNew->Process();
    ASSERT_NE(nullptr, pxNew->GetFinal(0));
    EXPECT_EQ(0u, pxNew->GetFinal(0)->m_uVertexStart);
    Tolva_ObjectDecal_Instance::s_pxFirst->Release();   // the old one: nothing given back
    // Had the old instance given its 30 vertices back here, the used count would have dropped to 0
    // and the start moved to 30, opening the new instance's live block to be overwritten.
    EXPECT_EQ(30u, System::GetVertexRing()->m_uUsed);
    EXPECT_EQ(0u, System::GetVertexRing()->m_uStart);
}

TEST_F(Tolva_Platform_SkinDecalTest, AFifthAnimationTakesTheLeastRecentlyUsedIndexRing)
{
    uint32_t auRings[5];
    for (uint32_t u = 0; u < 5; ++u)
    {
        // Each request falls in a frame of its own; within a single frame no ring would count as
        // older than another.
        Tolva_TestClock::Frame(1.0 / 60.0);
        // The addresses are made up and serve as keys only. Rings 0 to 3 go to the first four, and
        // the fifth gets ring 0, which was last used in the first frame.
        auRings[u] = System::GetIndexBuffer(reinterpret_cast<Tolva_Animation const*>(0x100 * (u + 1)), 0)->m_uNumber;
    }
    EXPECT_EQ(0u, auRings[0]);
    EXPECT_EQ(3u, auRings[3]);
    EXPECT_EQ(auRings[0], auRings[4]);
}
TEST(Tolva_Platform_ObjectDecal_System, DecalConstantsAndPipelineTables)
{
    struct Case
    {
        char const* szWhat;
        float afDurations[3], afFrequencies[2], afAmplitudes[2];
        float afWords[8];
    };
    float const fTime = 2.0f;
    // Word 0 is the time, 1 to 3 the durations, 4 is sin(time * first frequency) and 5 is cos(time
    // * second frequency), each times its amplitude. Words 4 and 5 are both 0 unless a frequency
    // is above 0: with 0.5 and 0, word 5 is cos(0) * 4 = 4, while with 0 and 0 it is 0, not 5.
    Case const axCases[] = {
        {"still", {1, 2, 3}, {0, 0}, {5, 5}, {2, 1, 2, 3, 0, 0, 0, 0}},
        {"negative third duration", {1, 2, -1}, {0, 0}, {0, 0}, {2, 1, 2, 10000, 0, 0, 0, 0}},
        {"first frequency", {1, 1, 1}, {0.5f, 0}, {3, 4}, {2, 1, 1, 1, std::sin(1.0f) * 3, 4, 0, 0}},
        {"second frequency", {1, 1, 1}, {0, 0.25f}, {3, 4}, {2, 1, 1, 1, 0, std::cos(0.5f) * 4, 0, 0}},
        {"negative frequencies", {1, 1, 1}, {-1, -1}, {3, 4}, {2, 1, 1, 1, 0, 0, 0, 0}},
    };
    for (Case const& x : axCases)
    {
        Tolva_ObjectDecal_Material xMaterial;
        std::copy(x.afDurations, x.afDurations + 3, xMaterial.m_afDurations);
        std::copy(x.afFrequencies, x.afFrequencies + 2, xMaterial.m_afFrequencies);
        std::copy(x.afAmplitudes, x.afAmplitudes + 2, xMaterial.m_afAmplitudes);
        float afWords[8];
        // Filled with a value that no case expects, so a word left unwritten by FillDecalConstants
        // shows up.
        std::fill(afWords, afWords + 8, -7.0f);
        System::FillDecalConstants(xMaterial, fTime, afWords);
        for (int i = 0; i < 8; ++i)
            EXPECT_FLOAT_EQ(x.afWords[i], afWords[i]) << x.szWhat << " word " << i;
    }
    // Entry: 0 with slot 1, 1 without, plus 2 for blend mode 2.
    EXPECT_EQ(0u, System::GetPipelineIndex(false, true));
    EXPECT_EQ(1u, System::GetPipelineIndex(false, false));
    EXPECT_EQ(2u, System::GetPipelineIndex(true, true));
    EXPECT_EQ(3u, System::GetPipelineIndex(true, false));
}
}  // namespace tolva_platform_skindecal_test

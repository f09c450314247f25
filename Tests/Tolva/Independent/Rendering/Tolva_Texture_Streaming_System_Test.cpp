#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Manager.h"
#include "Tolva/Independent/Decals/Tolva_DeferredDecals_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Streaming_System.h"

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Rendering/Tolva_Texture_Streaming_SystemTestAccess.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace Tolva_Texture_Streaming_System_Test
{
using S = Tolva_Texture_Streaming_System;
using A = Tolva_Texture_Streaming_SystemTestAccess;
using R = Tolva_Streaming_Texture;

class Tolva_Texture_Streaming_SystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        S::Test_Reset();
        Tolva_Camera::Test_Reset();
        Tolva_GraphicsOptions::s_xCurrentOptions = Tolva_BaseGraphicsOptionsSet{};
        Restart();
    }
    // No records, the test in the loading thread's place, room to load.
    static void Restart()
    {
        S::Test_Reset();
        A::InitialiseWithoutThread();
        A::ThreadReady();
        A::SetLargestFreeBlock(1 << 20);
    }
    void TearDown() override
    {
        S::Test_Reset();
        S::Platform_ChangeMaximumTextureMemoryAllowable(0);
        Tolva_Camera::Test_Reset();
        Tolva_GraphicsOptions::s_xCurrentOptions = Tolva_BaseGraphicsOptionsSet{};
        Tolva_Timers::Test_Reset();
    }
    // A record in a file of its own that does not exist (a load fails).
    static uint32_t Add(int32_t iIndex, uint32_t uState, uint32_t uSize)
    {
        R x;
        x.m_uNameHash = 0x5000u + uint32_t(iIndex);
        x.m_uFileIndex = R::kuOwnFile;
        x.m_iTextureIndex = iIndex;
        x.m_uState = uState;
        x.m_uSize = uSize;
        return A::AddRecord(x);
    }
    static uint32_t State(int32_t iIndex) { return S::GetTextureStatus(iIndex); }
    // One frame: the main thread's step, the update task, and the loading
    // thread's part when a load was requested.
    static void Frame(uint32_t uFrame)
    {
        Tolva_TimersTestAccess::SetFrameNumber(uFrame);
        S::Update();
        S::FinishUpdate();
        A::RunRequestedLoad();
    }
};

TEST_F(Tolva_Texture_Streaming_SystemTest, BasePriorityFallsWithDistanceAndAngleAndGrowsWithZoom)
{
    struct Case
    {
        float fLOD, fZoom;
        Tolva_Vector_3 xOffset;
        uint32_t uExpected;
    };
    Case const axCases[] = {
        {1.0f, 1.0f, {0.0f, 0.0f, 0.005f}, 20000},    // within 0.01
        {1.0f, 1.0f, {0.005f, 0.0f, -0.005f}, 20000},  // within 0.01, behind
        {1.0f, 1.0f, {0.0f, 0.0f, -10.0f}, 0},         // straight behind
        {1.0f, 1.0f, {0.0f, 0.0f, 15.0f}, 15000},      // ahead
        {1.0f, 1.0f, {15.0f, 0.0f, 0.0f}, 7500},       // to the side
        {1.0f, 1.0f, {0.0f, 0.0f, 30.0f}, 0},          // at the loading distance
        {1.0f, 0.5f, {0.0f, 0.0f, 30.0f}, 15000},      // zoomed in: twice as far
        {1.0f, 0.5f, {0.0f, 0.0f, 60.0f}, 0},
        {2.0f, 1.0f, {0.0f, 0.0f, 30.0f}, 15000},      // LOD multiplier 2
        {0.5f, 1.0f, {0.0f, 0.0f, 15.0f}, 15000},      // never below the loading distance
    };
    Tolva_Vector_3 xForward;
    Tolva_Camera::GetCurrentCamera().GetForwardVector(xForward, false);
    ASSERT_EQ(xForward.z, 1.0f);
    for (Case const& x : axCases)
    {
        Tolva_GraphicsOptions::s_xCurrentOptions.m_fLODMultiplier = x.fLOD;
        Tolva_Camera::GetCurrentCamera().m_fZoomFactor = x.fZoom;
        EXPECT_EQ(S::GetBasePriorityFromCameraOffset(x.xOffset), x.uExpected)
            << x.fLOD << " " << x.fZoom << " (" << x.xOffset.x << ", " << x.xOffset.z << ")";
    }
}

TEST_F(Tolva_Texture_Streaming_SystemTest, MaterialSlotsAreWeightedAndTheHighestOfAPeriodStays)
{
    uint32_t const auWeights[Tolva_MaterialResponse::kuNumTextures] = {3, 2, 1, 4, 1, 1, 0, 1, 2, 2, 3, 3, 3};
    Tolva_MaterialResponse xMaterial;
    for (uint32_t u = 0; u < Tolva_MaterialResponse::kuNumTextures; ++u)
    {
        Add(int32_t(100 + u), R::STATE_NOT_LOADED, 10);
        xMaterial.m_aiTextureSlots[u] = int32_t(100 + u);
    }
    uint32_t const uStamp = S::GetCurrentFrameStamp();
    S::SetMaterialTexturePriority(&xMaterial, 1000);
    S::SetMaterialTexturePriority(&xMaterial, 10);  // lower: the higher one stays
    S::SetMaterialTexturePriority(static_cast<Tolva_MaterialResponse const*>(nullptr), 99999);
    for (uint32_t u = 0; u < Tolva_MaterialResponse::kuNumTextures; ++u)
        EXPECT_EQ(S::GetStreamingTexture(u)->GetPriority(uStamp), 1000 * auWeights[u]) << "slot " << u;

    // A new period starts from the new value, however low.
    R& rx = *S::GetStreamingTexture(0);
    rx.RaisePriority(5, uStamp + 1);
    EXPECT_EQ(rx.GetPriority(uStamp + 1), 5u);
    EXPECT_EQ(rx.GetPriority(uStamp), 0u);
}

TEST_F(Tolva_Texture_Streaming_SystemTest, TheRecordTableHoldsAtMost6044)
{
    R x;
    for (uint32_t u = 0; u < S::kuMaxStreamingTextures; ++u)
        ASSERT_TRUE(S::AddStreamingTexture(x)) << u;
    EXPECT_FALSE(S::AddStreamingTexture(x));
    EXPECT_EQ(S::GetNumberOfStreamingTextures(), S::kuMaxStreamingTextures);
    EXPECT_EQ(S::GetStreamingTexture(S::kuMaxStreamingTextures), nullptr);
}

// Writers on several threads: the record ends with the largest priority of
// the period and that period's stamp, never one writer's priority with
// another's stamp.
TEST_F(Tolva_Texture_Streaming_SystemTest, ConcurrentWritersKeepTheLargestPriorityWithItsStamp)
{
    R xRecord;
    xRecord.RaisePriority(50000, 6);  // an older period, higher than anything below
    std::vector<std::thread> axThreads;
    for (uint32_t t = 0; t < 4; ++t)
        axThreads.emplace_back([&xRecord, t] {
            for (uint32_t u = 0; u < 20000; ++u)
                xRecord.RaisePriority((u * 7919u + t * 13u) % 20000u + 1u, 7);
        });
    for (std::thread& rx : axThreads)
        rx.join();
    EXPECT_EQ(xRecord.GetPriorityStamp(), 7u);
    EXPECT_EQ(xRecord.GetPriority(7), 20000u);
}

TEST_F(Tolva_Texture_Streaming_SystemTest, StatusQueriesAnswerNothingOutsideTheTable)
{
    Add(6043, R::STATE_FAILED, 10);
    struct Case
    {
        int32_t iIndex;
        uint32_t uStatus;
        bool bStreamed;
    };
    for (Case const& x : {Case{6043, R::STATE_FAILED, true}, Case{6044, 0, false}, Case{70000, 0, false},
                          Case{0x7FFFFFFF, 0, false}, Case{-1, 0, false}, Case{5, 0, false}})
    {
        S::SetTexturePriority(x.iIndex, 100);
        EXPECT_EQ(S::GetTextureStatus(x.iIndex), x.uStatus) << x.iIndex;
        EXPECT_EQ(S::IsTextureStreamed(x.iIndex), x.bStreamed) << x.iIndex;
        EXPECT_EQ(S::IsTextureInError(x.iIndex), x.uStatus == R::STATE_FAILED) << x.iIndex;
        EXPECT_FALSE(S::IsTextureLoaded(x.iIndex)) << x.iIndex;
        EXPECT_FALSE(S::ForceTextureLoad(x.iIndex, false) && !x.bStreamed) << x.iIndex;
    }
}

// A loaded texture without a priority for more than 100 frames goes first
// once more than 90% of the budget is used; below that it only counts as
// the least wanted one.
TEST_F(Tolva_Texture_Streaming_SystemTest, StaleTextureIsEvictedFirstPastNinetyPercent)
{
    struct Case
    {
        uint64_t uBudget;
        uint32_t uStaleState;
    };
    for (Case const& x : {Case{1000, R::STATE_UNLOADING_FIRST}, Case{1200, R::STATE_LOADED}})
    {
        S::Platform_ChangeMaximumTextureMemoryAllowable(x.uBudget);
        Frame(199);
        Add(1, R::STATE_LOADED, 310);
        Add(2, R::STATE_LOADED, 310);
        Add(3, R::STATE_LOADED, 310);
        Add(4, R::STATE_NOT_LOADED, 10);
        S::GetStreamingTexture(0)->RaisePriority(9000, 50);  // last priced at frame 50
        S::SetTexturePriority(2, 10);
        S::SetTexturePriority(3, 5);
        S::SetTexturePriority(4, 9000);
        Frame(200);
        EXPECT_EQ(State(1), x.uStaleState) << x.uBudget;
        EXPECT_EQ(State(2), uint32_t(R::STATE_LOADED)) << x.uBudget;
        EXPECT_EQ(State(3), uint32_t(R::STATE_LOADED)) << x.uBudget;
        EXPECT_EQ(State(4), uint32_t(R::STATE_FAILED)) << x.uBudget << ": loaded (its file is missing)";
        EXPECT_NEAR(S::GetMemoryUsedRatio(), 930.0f / float(x.uBudget), 1e-6f);
        Restart();
    }
}

// Picked for eviction (state 5) and wanted again: back to loaded without a
// load while the texture still exists (two more frames); after the third
// frame it is gone and has to load again.
TEST_F(Tolva_Texture_Streaming_SystemTest, EvictedTextureWantedWithinThreeFramesReturnsUnloaded)
{
    struct Case
    {
        uint32_t uQuietFrames;
        uint32_t uState;
    };
    for (Case const& x : {Case{0, R::STATE_LOADED}, Case{1, R::STATE_LOADED}, Case{2, R::STATE_FAILED}})
    {
        Add(9, R::STATE_UNLOADING_FIRST, 100);
        uint32_t uFrame = 10;
        for (uint32_t u = 0; u < x.uQuietFrames; ++u)
            Frame(uFrame++);
        S::SetTexturePriority(9, 5000);
        Frame(uFrame++);
        EXPECT_EQ(State(9), x.uState) << x.uQuietFrames;
        EXPECT_EQ(S::GetNumberRescued(), x.uState == R::STATE_LOADED ? 1u : 0u) << x.uQuietFrames;
        EXPECT_EQ(S::GetTotalStreamingLoads(), x.uState == R::STATE_LOADED ? 0u : 1u) << x.uQuietFrames;
        Restart();
    }
}

TEST_F(Tolva_Texture_Streaming_SystemTest, UnloadAllStopsRescueAndAForcedLoadClearsIt)
{
    Add(7, R::STATE_LOADED, 100);
    Add(8, R::STATE_NOT_LOADED, 100);
    EXPECT_TRUE(S::ConsoleCommand_UnloadAll(true));  // help only
    EXPECT_EQ(State(7), uint32_t(R::STATE_LOADED));
    EXPECT_TRUE(S::ConsoleCommand_UnloadAll(false));
    EXPECT_EQ(State(7), uint32_t(R::STATE_UNLOADING_FIRST));
    EXPECT_TRUE(S::GetStreamingTexture(0)->m_bUnloadForced);
    EXPECT_FALSE(S::GetStreamingTexture(1)->m_bUnloadForced);  // was not loaded
    S::SetTexturePriority(7, 5000);
    Frame(1);
    EXPECT_EQ(State(7), uint32_t(R::STATE_UNLOADING_SECOND));
    EXPECT_EQ(S::GetNumberRescued(), 0u);

    // The forced load takes the mark away and loads it again (its file is
    // missing here, so the load fails).
    EXPECT_FALSE(S::ForceTextureLoad(7, false));
    EXPECT_FALSE(S::GetStreamingTexture(0)->m_bUnloadForced);
    EXPECT_EQ(State(7), uint32_t(R::STATE_FAILED));
}

// Without a known free block the budget decides; over the budget nothing
// counts as free, so the least wanted texture goes and nothing loads.
TEST_F(Tolva_Texture_Streaming_SystemTest, OverBudgetEvictsAndLoadsNothing)
{
    struct Case
    {
        uint64_t uBudget;
        uint32_t uLeastWanted, uRecordToLoad;
    };
    for (Case const& x : {Case{1000, R::STATE_UNLOADING_FIRST, S::kuNoRecord}, Case{2000, R::STATE_LOADED, 2}})
    {
        S::Platform_ChangeMaximumTextureMemoryAllowable(x.uBudget);
        A::SetLargestFreeBlock(-1);
        Add(1, R::STATE_LOADED, 600);
        Add(2, R::STATE_LOADED, 600);
        Add(3, R::STATE_NOT_LOADED, 100);
        S::SetTexturePriority(1, 100);
        S::SetTexturePriority(2, 200);
        S::SetTexturePriority(3, 9000);
        Frame(5);
        EXPECT_EQ(State(1), x.uLeastWanted) << x.uBudget;
        EXPECT_EQ(State(2), uint32_t(R::STATE_LOADED)) << x.uBudget;
        EXPECT_EQ(S::GetRecordToLoad(), x.uRecordToLoad) << x.uBudget;
        Restart();
    }
}

TEST_F(Tolva_Texture_Streaming_SystemTest, WhileALoadIsUnderWayOnlyTheStampMoves)
{
    S::Test_Reset();
    A::InitialiseWithoutThread();  // the thread never becomes ready
    A::SetLargestFreeBlock(1 << 20);
    Add(3, R::STATE_NOT_LOADED, 100);
    S::SetTexturePriority(3, 9000);
    Frame(40);
    EXPECT_EQ(S::GetCurrentFrameStamp(), 40u);
    EXPECT_EQ(State(3), uint32_t(R::STATE_NOT_LOADED));
    A::ThreadReady();
    Frame(41);  // the priority given before frame 40 no longer counts
    EXPECT_EQ(State(3), uint32_t(R::STATE_NOT_LOADED));
    EXPECT_EQ(S::GetHighestUnloadedPriority(), 0u);
}

TEST_F(Tolva_Texture_Streaming_SystemTest, LoadHighestPriorityTextureLoadsTheMostWanted)
{
    Add(1, R::STATE_NOT_LOADED, 100);
    Add(2, R::STATE_NOT_LOADED, 100);
    EXPECT_EQ(S::LoadHighestPriorityTexture(), 0u);
    S::SetTexturePriority(1, 300);
    S::SetTexturePriority(2, 12000);
    EXPECT_EQ(S::LoadHighestPriorityTexture(), 12000u);
    EXPECT_EQ(State(2), uint32_t(R::STATE_FAILED));
    EXPECT_EQ(State(1), uint32_t(R::STATE_NOT_LOADED));
    A::SetLargestFreeBlock(50);  // no room
    EXPECT_EQ(S::LoadHighestPriorityTexture(), 0u);
    EXPECT_EQ(State(1), uint32_t(R::STATE_NOT_LOADED));
}

// The real loading thread: it loads what the update picks (waited for by
// state), and the early shut-down stops it.
TEST_F(Tolva_Texture_Streaming_SystemTest, LoadingThreadLoadsWhatTheUpdatePicks)
{
    S::Test_Reset();
    S::Initialise();
    A::SetLargestFreeBlock(1 << 20);
    Add(3, R::STATE_NOT_LOADED, 100);
    // The load count is the last thing the thread writes for a load.
    for (uint32_t uFrame = 1; S::GetTotalStreamingLoads() == 0; ++uFrame)
    {
        S::SetTexturePriority(3, 9000);
        Tolva_TimersTestAccess::SetFrameNumber(uFrame);
        S::Update();
        S::FinishUpdate();
        std::this_thread::yield();
    }
    EXPECT_EQ(State(3), uint32_t(R::STATE_FAILED));
    S::EarlyShutdown();
}

// A renderable that notes the priority its SetTexturePriority would give
// something 40 ahead of the camera it is asked for.
class PriorityProbe : public Tolva_Entity_Renderable
{
public:
    PriorityProbe(unsigned int uGuid, Tolva_Vector_3 const& xCentre)
        : Tolva_Entity(5, uGuid), Tolva_Entity_Renderable(5, uGuid),
          m_xBox(xCentre - Tolva_Vector_3(1, 1, 1), xCentre + Tolva_Vector_3(1, 1, 1))
    {
    }
    void Render() override {}
    void GetLineOfSightAABB(Tolva_Bounding_Box& rxBox) const override { rxBox = m_xBox; }
    void SetTexturePriority() override { m_auAsked.push_back(S::GetBasePriorityFromCameraOffset({0.0f, 0.0f, 40.0f})); }

    Tolva_Bounding_Box m_xBox;
    std::vector<uint32_t> m_auAsked;
};

// Visible renderables within 10 of each camera give their priorities, each
// with its camera standing for the current one, and only while the
// renderable tree stands for the frame.
TEST_F(Tolva_Texture_Streaming_SystemTest, ObjectsNearEachCameraGiveTheirPrioritiesWhileTheTreeStands)
{
    Tolva_ClassifiedList_System::Initialise();
    Tolva_Entity_Renderable::Reset();
    ASSERT_TRUE(Tolva_Camera::SetNumberOfCameras(2));
    // The second camera zoomed in: twice the loading distance, so 40 ahead
    // has a priority there and none from the first.
    Tolva_Camera::GetCameraStorage(1) = Tolva_Camera::GetCameraStorage(0);
    Tolva_Camera::GetCameraStorage(1).m_xPosition = Tolva_Vector_3(100.0f, 0.0f, 0.0f);
    Tolva_Camera::GetCameraStorage(1).m_fZoomFactor = 0.5f;
    Tolva_GraphicsOptions::s_xCurrentOptions.m_fLODMultiplier = 1.0f;
    uint32_t const uZoomed = uint32_t(10000.0f * (1.0f - 1600.0f / 3600.0f) * 2.0f);
    std::vector<std::unique_ptr<PriorityProbe>> axProbes;
    for (Tolva_Vector_3 const& xAt : {Tolva_Vector_3(0, 0, 5), Tolva_Vector_3(100, 0, -8), Tolva_Vector_3(0, 0, 50),
                                      Tolva_Vector_3(3, 0, 0)})
        axProbes.push_back(std::make_unique<PriorityProbe>(600 + unsigned(axProbes.size()), xAt));
    axProbes[3]->SetInvisibleFlag(true);

    S::SetTexturePrioritiesForObjects();
    for (auto const& rx : axProbes)
        EXPECT_TRUE(rx->m_auAsked.empty()) << "no tree for the frame yet";

    Tolva_Entity_Renderable::UpdateRenderableBVH();
    S::SetTexturePrioritiesForObjects();
    EXPECT_EQ(axProbes[0]->m_auAsked, std::vector<uint32_t>{0u}) << "by the first camera";
    EXPECT_EQ(axProbes[1]->m_auAsked, std::vector<uint32_t>{uZoomed}) << "by the second camera";
    EXPECT_TRUE(axProbes[2]->m_auAsked.empty()) << "far from both";
    EXPECT_TRUE(axProbes[3]->m_auAsked.empty()) << "invisible";
    EXPECT_EQ(S::GetBasePriorityFromCameraOffset({0.0f, 0.0f, 40.0f}), 0u) << "the current camera answers again";

    Tolva_Entity_Renderable::FinishedWithRenderableBVH();
    S::SetTexturePrioritiesForObjects();
    EXPECT_EQ(axProbes[0]->m_auAsked.size(), 1u) << "the frame's render has ended";

    axProbes.clear();
    Tolva_Entity_Renderable::Reset();
    Tolva_ClassifiedList_System::Shutdown();
}

// A static decal whose set names a decal material raises that material's
// textures by the priority of its nearest reach from the camera.
TEST_F(Tolva_Texture_Streaming_SystemTest, DecalsRaiseTheirMaterialsByTheirNearestReach)
{
    struct Case
    {
        Tolva_Vector_3 xAt;
        float fExtentX, fExtentY;
        bool bNamesMaterial;
        uint32_t uExpected;   // slot 0 weighs 3
    };
    Case const axCases[] = {
        {{0, 0, 14}, 4.0f, 1.0f, true, 3 * S::GetBasePriorityFromCameraOffset({0.0f, 0.0f, 10.0f})},  // the larger extent off
        {{0, 0, 3}, 1.0f, 4.0f, true, 3 * S::kuMaxPriority},  // the camera within its reach
        {{0, 0, -20}, 1.0f, 1.0f, true, 0u},                   // behind
        {{0, 0, 3}, 1.0f, 1.0f, false, 0u},                    // its set names no decal material
    };
    constexpr uint32_t kuCases = sizeof axCases / sizeof axCases[0];
    Tolva_Resource_System::Initialise();
    auto* const pxMaterials = new Tolva_DecalManager_Material[kuCases];
    auto* const pxSets = new Tolva_DecalManager_DecalSet[kuCases];
    std::vector<Tolva_DeferredDecal> xDecals(kuCases);
    for (uint32_t u = 0; u < kuCases; ++u)
    {
        bool bExisted = false;
        Tolva_MaterialResponse* const pxMaterial = Tolva_MaterialResponse_System::CreateNewMaterial(0xDECA0000u + u, bExisted);
        ASSERT_NE(pxMaterial, nullptr);
        pxMaterial->m_aiTextureSlots[0] = int32_t(40 + u);
        Add(int32_t(40 + u), R::STATE_NOT_LOADED, 10);
        pxMaterials[u].m_uHash = 0xDE000000u + u;
        pxMaterials[u].m_uResponseHash = 0xDECA0000u + u;
        pxSets[u].m_uHash = 0x5E700000u + u;
        pxSets[u].m_uMaterialHash = axCases[u].bNamesMaterial ? 0xDE000000u + u : 0x0BADu;
        pxSets[u].m_xDecals.resize(1);
        xDecals[u].m_xPosition = axCases[u].xAt;
        xDecals[u].m_afExtents[0] = axCases[u].fExtentX;
        xDecals[u].m_afExtents[1] = axCases[u].fExtentY;
        xDecals[u].m_afExtents[2] = 1.0f;
        xDecals[u].m_uSetHash = 0x5E700000u + u;
    }
    Tolva_Decal_Manager::SetMaterialsAndSets(pxMaterials, int(kuCases), pxSets, int(kuCases));
    Tolva_Decal_Manager::RebuildTemplates(true);
    Tolva_DeferredDecals_System::SetStaticDecals(std::move(xDecals));

    Tolva_DeferredDecals_System::SetTexturePriorities();
    for (uint32_t u = 0; u < kuCases; ++u)
        EXPECT_EQ(S::GetStreamingTexture(u)->GetPriority(S::GetCurrentFrameStamp()), axCases[u].uExpected) << "case " << u;

    Tolva_DeferredDecals_System::ResetAll();
    Tolva_Decal_Manager::Reset();
    Tolva_MaterialResponse_System::Reset(true);
    Tolva_Resource_System::Shutdown();
}
}  // namespace Tolva_Texture_Streaming_System_Test

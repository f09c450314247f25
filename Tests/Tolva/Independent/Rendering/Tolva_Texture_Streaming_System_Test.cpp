#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Streaming_System.h"

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Rendering/Tolva_Texture_Streaming_SystemTestAccess.h"

#include <gtest/gtest.h>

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
}  // namespace Tolva_Texture_Streaming_System_Test

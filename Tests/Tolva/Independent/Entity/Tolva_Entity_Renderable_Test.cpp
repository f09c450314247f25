#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"

#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Classified_List.h"
#include "Tolva/Independent/Entity/Tolva_PosAndOriInterpolator.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace tolva_entity_renderable_test
{
typedef Tolva_Entity_Renderable R;
typedef Tolva_DynamicBVH<Tolva_Entity_Renderable> Tree;

class Shape : public Tolva_Entity_Renderable
{
public:
    Shape(unsigned int uGuid, Tolva_Vector_3 const& xCentre)
        : Tolva_Entity(5, uGuid), Tolva_Entity_Renderable(5, uGuid), m_xBox(xCentre - Tolva_Vector_3(1, 1, 1), xCentre + Tolva_Vector_3(1, 1, 1))
    {
    }
    void Render() override {}
    void GetLineOfSightAABB(Tolva_Bounding_Box& rxBox) const override { rxBox = m_xBox; }
    void OnVisibilityChanged() override { ++m_iVisibilityChanges; }
    void SetEntityCurrentlyMoving(bool bMoving) override
    {
        m_xMovingCalls.push_back(bMoving);
        SetRenderableFlag(kFlagCurrentlyMoving, bMoving);
    }
    using Tolva_Entity_Renderable::SetInterpolator;
    using Tolva_Entity_Renderable::SetRenderableFlag;

    Tolva_Bounding_Box m_xBox;
    int m_iVisibilityChanges = 0;
    std::vector<bool> m_xMovingCalls;
};

class Tolva_Entity_RenderableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Timers::Test_Reset();
        Tolva_ClassifiedList_System::Initialise();
        R::Reset();
    }
    void TearDown() override
    {
        m_xShapes.clear();
        R::Reset();
        Tolva_ClassifiedList_System::Shutdown();
        Tolva_Timers::Test_Reset();
    }
    Shape* Make(unsigned int uGuid, Tolva_Vector_3 const& xCentre)
    {
        m_xShapes.push_back(std::make_unique<Shape>(uGuid, xCentre));
        return m_xShapes.back().get();
    }
    static void SetFrame(uint32_t uFrame) { Tolva_TimersTestAccess::SetFrameNumber(uFrame); }
    // The entities a walk over the whole root box reaches.
    static std::multiset<R const*> Reachable()
    {
        Tree const& rxTree = R::GetRenderableBVH();
        std::multiset<R const*> xFound;
        if (!rxTree.GetNodes().empty())
        {
            EXPECT_TRUE(rxTree.QueryBox(Tolva_Bounding_Box(-1e20f, 1e20f, -1e20f, 1e20f, -1e20f, 1e20f),
                                        [&](R& rx) { xFound.insert(&rx); }));
        }
        return xFound;
    }
    static bool OnRenderableList(R const* pxEntity)
    {
        return R::GetRenderableList().FindEntity(pxEntity->GetGuid(), false) == pxEntity;
    }

    std::vector<std::unique_ptr<Shape>> m_xShapes;
};

struct VisibilityStep
{
    void (R::*pfnSet)(bool);
    bool bSet;
    bool bOnListAfter;
};

// Each reason hides on its own; the entity comes back when the last one
// goes; with bit 3 cleared no reason moves it.
TEST_F(Tolva_Entity_RenderableTest, InvisibilityReasonsDriveTheDrawableList)
{
    std::vector<VisibilityStep> const axSteps = {
        {&R::SetInvisibleFlag, true, false},        {&R::SetInvisibleByCutscene, true, false},
        {&R::SetInvisibleFlag, false, false},       {&R::SetInvisibleByPhysicalFlag, true, false},
        {&R::SetInvisibleByCutscene, false, false}, {&R::SetInvisibleByPhysicalFlag, false, true},
        {&R::SetInvisibleByDeactivation, true, false}, {&R::SetInvisibleByDeactivation, false, true},
    };
    Shape* const pxShape = Make(10, {0, 0, 0});
    EXPECT_TRUE(pxShape->IsOnRenderableList());
    EXPECT_TRUE(OnRenderableList(pxShape));
    EXPECT_EQ(R::kFlagCurrentlyMoving | R::kFlagVisibilityDrivesList | R::kFlagOnRenderableList, pxShape->GetRenderableFlags());
    for (size_t u = 0; u < axSteps.size(); ++u)
    {
        SCOPED_TRACE(u);
        (pxShape->*axSteps[u].pfnSet)(axSteps[u].bSet);
        EXPECT_EQ(axSteps[u].bOnListAfter, pxShape->IsOnRenderableList());
        EXPECT_EQ(axSteps[u].bOnListAfter, OnRenderableList(pxShape));
    }
    EXPECT_EQ(0, pxShape->GetInvisibilityReasons());
    EXPECT_EQ(4, pxShape->m_iVisibilityChanges);

    pxShape->SetRenderableFlag(R::kFlagVisibilityDrivesList, false);
    pxShape->SetInvisibleFlag(true);
    EXPECT_TRUE(pxShape->IsOnRenderableList());
    EXPECT_EQ(R::kInvisibleExplicit, pxShape->GetInvisibilityReasons());
    EXPECT_EQ(4, pxShape->m_iVisibilityChanges);

    // Deactivation hides and leaves the line-of-sight list; activation shows.
    Shape* const pxOther = Make(11, {0, 0, 0});
    pxOther->AddToLineOfSightList();
    pxOther->OnEntityDeactivate();
    EXPECT_FALSE(pxOther->IsOnRenderableList());
    EXPECT_FALSE(pxOther->IsOnLineOfSightList());
    pxOther->OnEntityActivate();
    EXPECT_TRUE(pxOther->IsOnRenderableList());

    // Gone: off every list.
    m_xShapes.pop_back();
    EXPECT_EQ(nullptr, R::s_xList.FindEntity(11, false));
    EXPECT_EQ(nullptr, R::GetRenderableList().FindEntity(11, false));
}

// Coincident centres halve by order: 2n - 1 nodes, every entity reachable.
TEST_F(Tolva_Entity_RenderableTest, TreeOverCoincidentCentres)
{
    for (unsigned int uCount : {1u, 2u, 7u, 64u})
    {
        SCOPED_TRACE(uCount);
        m_xShapes.clear();
        for (unsigned int u = 0; u < uCount; ++u)
            Make(100 + u, {3, 3, 3});
        EXPECT_EQ(2 * uCount - 1, R::GetRenderableBVH().GetNodes().size());
        EXPECT_EQ(uCount, Reachable().size());
        EXPECT_TRUE(R::IsRenderableBVHInUse());
        R::FinishedWithRenderableBVH();
        EXPECT_FALSE(R::IsRenderableBVHInUse());
    }
    m_xShapes.clear();
    EXPECT_TRUE(R::GetRenderableBVH().GetNodes().empty());
}

// An entity that leaves the list mid-frame is no longer reachable from the
// tree built earlier in that frame; hidden entities are not in the next one.
TEST_F(Tolva_Entity_RenderableTest, LeavingTheListEmptiesItsLeaf)
{
    SetFrame(50);
    for (unsigned int u = 0; u < 6; ++u)
        Make(200 + u, {float(u) * 10.0f, 0, 0});
    R::UpdateRenderableBVH();
    ASSERT_EQ(6u, Reachable().size());
    Tree const& rxTree = R::GetRenderableBVH();
    size_t const uNodes = rxTree.GetNodes().size();

    m_xShapes[2]->SetInvisibleFlag(true);
    m_xShapes.erase(m_xShapes.begin() + 4);   // deleted
    // The same frame's tree (not rebuilt until the next update).
    EXPECT_EQ(uNodes, rxTree.GetNodes().size());
    std::multiset<R const*> xStill;
    rxTree.QueryBox(Tolva_Bounding_Box(-1e20f, 1e20f, -1e20f, 1e20f, -1e20f, 1e20f), [&](R& rx) { xStill.insert(&rx); });
    EXPECT_EQ(4u, xStill.size());
    EXPECT_EQ(0u, xStill.count(m_xShapes[2].get()));

    SetFrame(51);
    EXPECT_EQ(4u, Reachable().size());
    EXPECT_EQ(7u, R::GetRenderableBVH().GetNodes().size());
}

// Workers that ask for the tree after the list changed (line-of-sight
// queries in the threaded updates) build it once between them: two
// rebuilding it at once freed its nodes twice.
TEST_F(Tolva_Entity_RenderableTest, TheFirstThreadToAskRebuildsTheTree)
{
    SetFrame(60);
    for (unsigned int u = 0; u < 3; ++u)
        Make(300 + u, {float(u) * 10.0f, 0, 0});
    R::UpdateRenderableBVH();
    ASSERT_EQ(5u, R::GetRenderableBVH().GetNodes().size());
    for (unsigned int uRound = 0; uRound < 20; ++uRound)
    {
        Make(310 + uRound, {40.0f + float(uRound), 0, 0});
        size_t auSeen[4] = {};
        std::thread xWorkers[4];
        for (size_t u = 0; u < 4; ++u)
            xWorkers[u] = std::thread([&auSeen, u] { auSeen[u] = R::GetRenderableBVH().GetNodes().size(); });
        for (std::thread& rxWorker : xWorkers)
            rxWorker.join();
        for (size_t uSeen : auSeen)
            EXPECT_EQ(2u * (4u + uRound) - 1u, uSeen) << uRound;
        EXPECT_FALSE(R::HasRenderableListChanged());
    }
}

// One update per frame number; a refit takes two frames, the root last.
TEST_F(Tolva_Entity_RenderableTest, RefitOncePerFrameInTwoHalves)
{
    SetFrame(7);
    Shape* const pxA = Make(300, {0, 0, 0});
    Make(301, {10, 0, 0});
    Make(302, {20, 0, 0});
    R::UpdateRenderableBVH();
    Tree const& rxTree = R::GetRenderableBVH();
    ASSERT_EQ(5u, rxTree.GetNodes().size());
    EXPECT_FLOAT_EQ(-1.0f, rxTree.GetNodes()[0].xBox.minX);

    pxA->m_xBox = Tolva_Bounding_Box(-50, -48, -1, 1, -1, 1);
    R::UpdateRenderableBVH();   // same frame: nothing
    EXPECT_FLOAT_EQ(-1.0f, rxTree.GetNodes()[0].xBox.minX);
    SetFrame(8);
    R::UpdateRenderableBVH();
    R::UpdateRenderableBVH();   // asked twice: still one half
    EXPECT_FLOAT_EQ(-1.0f, rxTree.GetNodes()[0].xBox.minX);
    SetFrame(9);
    R::UpdateRenderableBVH();
    EXPECT_FLOAT_EQ(-50.0f, rxTree.GetNodes()[0].xBox.minX);
    EXPECT_EQ(5u, rxTree.GetNodes().size());
}

// The pose is interpolated at most once per frame number, also on the frame
// numbered 0xFFFFFFFF (the cache's starting value); a teleport is exact.
TEST_F(Tolva_Entity_RenderableTest, PoseCachedPerFrame)
{
    for (uint32_t uFrame : {0u, 41u, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(uFrame);
        m_xShapes.clear();
        SetFrame(uFrame);
        Tolva_TimersTestAccess::SetServerAbsoluteTime(10.0f);
        Shape* const pxShape = Make(400, {0, 0, 0});
        pxShape->InitialiseMovingObject({5, 0, 0}, Tolva_Quat(), {0, 0, 0}, 10.0f);
        EXPECT_FLOAT_EQ(5.0f, pxShape->GetCurrentPosition().x);

        // A new sample in the same frame does not move the cached pose.
        Tolva_TimersTestAccess::SetServerAbsoluteTime(10.4f);
        pxShape->ProcessNewPositionAndOrientationData({9, 0, 0}, Tolva_Quat(), 10.3f);
        EXPECT_FLOAT_EQ(5.0f, pxShape->GetCurrentPosition().x);
        SetFrame(uFrame + 1);
        EXPECT_NEAR(9.0f, pxShape->GetCurrentPosition().x, 1e-3f);

        Tolva_Matrix_3x3 xTurned;
        Tolva_Quat(0, 0, std::sqrt(0.5f), std::sqrt(0.5f)).ToMatrix(xTurned);
        pxShape->TeleportTo({-3, 4, 5}, xTurned);
        EXPECT_FLOAT_EQ(-3.0f, pxShape->GetCurrentPosition().x);
        EXPECT_FLOAT_EQ(xTurned.m[1], pxShape->GetCurrentOrientation().m[1]);
        Tolva_Vector_3 xVelocity(1, 1, 1);
        pxShape->GetCurrentVelocity(xVelocity);
        EXPECT_EQ(Tolva_Vector_3(), xVelocity);
        SetFrame(uFrame + 2);
        EXPECT_FLOAT_EQ(-3.0f, pxShape->GetCurrentPosition().x);
    }
}

// A worker's teleport of the interpolator shows from the next frame: the
// frame's pose is the one from before whether or not anything read it before
// the teleport, and whichever of several threads reads first.
TEST_F(Tolva_Entity_RenderableTest, AWorkersTeleportShowsFromTheNextFrame)
{
    Tolva_Quat const xTurn(0, std::sqrt(0.5f), 0, std::sqrt(0.5f));
    for (int iReadsBefore : {0, 1, 8})
    {
        SCOPED_TRACE(iReadsBefore);
        m_xShapes.clear();
        SetFrame(70);
        Tolva_TimersTestAccess::SetServerAbsoluteTime(10.0f);
        Shape* const pxShape = Make(600, {0, 0, 0});
        pxShape->TeleportTo({5, 0, 0}, Tolva_Matrix_3x3());
        SetFrame(71);
        Tolva_TimersTestAccess::SetServerAbsoluteTime(10.1f);
        // iReadsBefore threads read before the teleport (8: they run beside
        // it, before or after it as they come).
        std::vector<float> xSeenX(static_cast<size_t>(iReadsBefore), -1.0f), xSeenTurn(static_cast<size_t>(iReadsBefore), -1.0f);
        std::vector<std::thread> xReaders;
        for (size_t i = 0; i < xSeenX.size(); ++i)
        {
            auto const Read = [pxShape, &xSeenX, &xSeenTurn, i] {
                xSeenX[i] = pxShape->GetCurrentPosition().x;
                xSeenTurn[i] = pxShape->GetCurrentOrientation().m[2];
            };
            if (iReadsBefore == 1)
                Read();
            else
                xReaders.emplace_back(Read);
        }
        Tolva_Vector_3 const xVelocity(1, 0, 0);
        pxShape->TeleportInterpolatorFromNextFrame({9, 0, 0}, xTurn, 10.1f, &xVelocity);
        for (std::thread& rxReader : xReaders)
            rxReader.join();
        EXPECT_EQ(std::vector<float>(xSeenX.size(), 5.0f), xSeenX);
        EXPECT_EQ(std::vector<float>(xSeenTurn.size(), 0.0f), xSeenTurn);
        EXPECT_FLOAT_EQ(5.0f, pxShape->GetCurrentPosition().x);
        EXPECT_FLOAT_EQ(0.0f, pxShape->GetCurrentOrientation().m[2]);
        SetFrame(72);
        Tolva_Matrix_3x3 xTurned;
        xTurn.ToMatrix(xTurned);
        EXPECT_NEAR(9.0f, pxShape->GetCurrentPosition().x, 1e-3f);
        EXPECT_NEAR(xTurned.m[2], pxShape->GetCurrentOrientation().m[2], 1e-5f);
    }
}

// A saved game's entity shows in the load's frame what the saved one
// showed in its frame, and from the next frame what the saved one's
// interpolator gave next: the pose a worker moved it to, two frames behind
// the pose it was given a frame earlier, as the saved one would.
TEST_F(Tolva_Entity_RenderableTest, ASavedShownPoseIsHeldForTheLoadsFrame)
{
    SetFrame(70);
    Tolva_TimersTestAccess::SetServerAbsoluteTime(10.0f);
    Shape* const pxSaved = Make(600, {0, 0, 0});
    pxSaved->TeleportTo({5, 0, 0}, Tolva_Matrix_3x3());
    SetFrame(71);
    Tolva_TimersTestAccess::SetServerAbsoluteTime(10.1f);
    Tolva_Vector_3 const xVelocity(1, 0, 0);
    pxSaved->TeleportInterpolatorFromNextFrame({9, 0, 0}, Tolva_Quat(), 10.1f, &xVelocity);
    Tolva_Vector_3 xShown, xShownVelocity;
    Tolva_Matrix_3x3 xShownOrientation;
    pxSaved->GetShownPose(xShown, xShownOrientation, xShownVelocity);
    EXPECT_EQ(5.0f, xShown.x);
    Tolva_PosAndOriInterpolator_State xRing;
    ASSERT_TRUE(pxSaved->GetInterpolator()->GetState(xRing));

    Shape* const pxRestored = Make(601, {0, 0, 0});
    pxRestored->TeleportTo({2, 0, 0}, Tolva_Matrix_3x3());
    ASSERT_TRUE(pxRestored->GetInterpolator()->RestoreState(xRing));
    pxRestored->HoldPoseThisFrame(xShown, xShownOrientation, xShownVelocity);
    EXPECT_EQ(5.0f, pxRestored->GetCurrentPosition().x);
    Tolva_Vector_3 xNow;
    pxRestored->GetCurrentVelocity(xNow);
    EXPECT_EQ(xShownVelocity.x, xNow.x);
    SetFrame(72);
    EXPECT_EQ(pxSaved->GetCurrentPosition().x, pxRestored->GetCurrentPosition().x);
    EXPECT_NEAR(9.0f, pxRestored->GetCurrentPosition().x, 1e-3f);
}

// Moving notices follow the interpolator; without one the pose is stored as
// reported and bit 2 decides bit 1.
TEST_F(Tolva_Entity_RenderableTest, MovingAndReportedPoses)
{
    Tolva_TimersTestAccess::SetServerAbsoluteTime(1.0f);
    Shape* const pxShape = Make(500, {0, 0, 0});
    pxShape->ProcessNewPositionAndOrientationData({1, 0, 0}, Tolva_Quat(), 1.0f);
    pxShape->ProcessNewPositionAndOrientationData({1, 0, 0}, Tolva_Quat(), 1.05f);
    pxShape->ProcessNewPositionAndOrientationData({2, 0, 0}, Tolva_Quat(), 1.1f);
    EXPECT_EQ((std::vector<bool>{false, true}), pxShape->m_xMovingCalls);
    EXPECT_EQ(Tolva_Vector_3(2, 0, 0), pxShape->GetLastReportedPosition());

    pxShape->SetInterpolator(nullptr);
    Tolva_Quat const xQuat(0, 0, std::sqrt(0.5f), std::sqrt(0.5f));
    pxShape->ProcessNewPositionAndOrientationData({7, 8, 9}, xQuat, 2.0f);
    EXPECT_EQ(Tolva_Vector_3(7, 8, 9), pxShape->GetCurrentPosition());
    EXPECT_EQ(Tolva_Vector_3(7, 8, 9), pxShape->GetLastReportedPosition());
    Tolva_Matrix_3x3 xExpected, xReported;
    xQuat.ToMatrix(xExpected);
    pxShape->GetLastReportedOrientationMatrix(xReported);
    EXPECT_FLOAT_EQ(xExpected.m[1], xReported.m[1]);
    EXPECT_FLOAT_EQ(xExpected.m[1], pxShape->GetCurrentOrientation().m[1]);
    EXPECT_EQ(0, pxShape->GetRenderableFlags() & R::kFlagCurrentlyMoving);
    pxShape->SetRenderableFlag(R::kFlagAlwaysMoving, true);
    pxShape->ProcessNewPositionAndOrientationData({7, 8, 9}, xQuat, 3.0f);
    EXPECT_NE(0, pxShape->GetRenderableFlags() & R::kFlagCurrentlyMoving);
}
}   // namespace tolva_entity_renderable_test

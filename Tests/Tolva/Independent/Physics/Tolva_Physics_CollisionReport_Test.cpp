/*
 * Checks the collision reports that rigid bodies gather, the order and lifetime of those lists
 * across physics updates, the partial lists that actor movement and queries draw on, and which
 * bodies the debug view prepares. Small helpers flatten the linked lists into vectors, so that one
 * comparison covers both content and order. Bodies, physics system, broadphase and effect reports
 * are process-wide state, which is why the fixture resets them before and after a test, and why
 * two of the table tests reset again for each case. Bodies must therefore be created after the
 * reset, and references to them are good only until the next one.
 */
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RigidBodyTestAccess.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_CollisionFX_Report.h"
#include "Tolva/Independent/Physics/Tolva_Physics_CollisionReport.h"
#include "Tolva/Independent/Physics/Tolva_Physics_NodePool.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace tolva_physics_collisionreport_test
{
using Body = Tolva_Physics_RigidBodyInstance;

constexpr uint32_t uREPORT_ALL = Body::uFLAG_REPORT_OBJECT_COLLISIONS | Body::uFLAG_REPORT_ENVIRONMENT_COLLISIONS;

// Follows pxNext from the head, so the vector keeps list order and element 0 is the report at the
// head. A null head gives an empty vector.
std::vector<int> ObjectHandles(const Body& rxBody)
{
    std::vector<int> xHandles;
    for (const Tolva_Physics_ObjectCollisionReport* pxReport = rxBody.GetObjectCollisionReports(); pxReport;
         pxReport = pxReport->pxNext)
        xHandles.push_back(pxReport->iHandle);
    return xHandles;
}

std::vector<unsigned int> Faces(const Body& rxBody)
{
    std::vector<unsigned int> xFaces;
    for (const Tolva_Physics_EnvironmentCollisionReport* pxReport = rxBody.GetEnvironmentCollisionReports(); pxReport;
         pxReport = pxReport->pxNext)
        xFaces.push_back(pxReport->uFaceIndex);
    return xFaces;
}

// The list walked here is global, not tied to one body, so a caller that wants the count for one
// round has to clear the reports first.
size_t EffectsPosted()
{
    size_t uCount = 0;
    for (const Tolva_Physics_CollisionFX_Report* pxReport = Tolva_Physics_CollisionFX_Report_System::GetFirstReport();
         pxReport; pxReport = pxReport->pxNext)
        ++uCount;
    return uCount;
}

// Copies the pointers in list order, so comparisons are by identity of the body, not by its
// contents.
std::vector<const Body*> Members(const Body::PartialList& rxList)
{
    return std::vector<const Body*>(rxList.begin(), rxList.end());
}

class Tolva_Physics_CollisionReportTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    static void ResetAll()
    {
        Body::Test_Reset();
        Tolva_Physics_System::Test_Reset();
        Tolva_Physics_Broadphase_System::Test_Reset();
        Tolva_Physics_CollisionFX_Report_System::ClearAllReports();
        // One test installs a reporter that lives on its own stack; left in place, the system
        // would keep a pointer to an object that is gone.
        Tolva_Physics_System::SetNeighbours(nullptr);
    }
    // ORs the flags into those the creation function has already set, so the marks of the body's
    // kind are not lost. The instance is dereferenced unchecked, so creation has to succeed.
    static Body& Create(int (*pfnCreate)(), uint32_t uFlags)
    {
        Body& rxBody = *Body::GetInstance(pfnCreate());
        rxBody.SetFlags(rxBody.GetFlags() | uFlags);
        return rxBody;
    }
};

TEST_F(Tolva_Physics_CollisionReportTest, EachOtherBodyAndEachFaceIsReportedOncePerUpdate)
{
    struct Case
    {
        const char* pszName;
        int (*pfnCreate)();
        uint32_t uFlags;
        std::vector<int> xObjects;       // other bodies, by their place in axOthers
        std::vector<unsigned int> xFaces;
    };
    // Lists grow at the front: body 0 is reported first and body 1 after it, hence {1, 0}, and
    // faces 4 then 9 read back as {9, 4}. A static body collects nothing even with both switches
    // on.
    const Case axCases[] = {
        {"dynamic reporting both", &Body::CreateDynamicInstance, uREPORT_ALL, {1, 0}, {9, 4}},
        {"externally controlled", &Body::CreateExternallyControlledInstance, uREPORT_ALL, {1, 0}, {9, 4}},
        {"objects only", &Body::CreateDynamicInstance, Body::uFLAG_REPORT_OBJECT_COLLISIONS, {1, 0}, {}},
        {"faces only", &Body::CreateDynamicInstance, Body::uFLAG_REPORT_ENVIRONMENT_COLLISIONS, {}, {9, 4}},
        {"not reporting", &Body::CreateDynamicInstance, 0u, {}, {}},
        {"static body", &Body::CreateStaticInstance, uREPORT_ALL, {}, {}},
    };
    for (const Case& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.pszName);
        ResetAll();
        Body* const axOthers[] = {Body::GetInstance(Body::CreateDynamicInstance()),
                                  Body::GetInstance(Body::CreateDynamicInstance())};
        // Set before the first report is made, so that the report can carry 70.
        axOthers[0]->SetAssociatedEntityGuid(70);
        Body& rxBody = Create(rxCase.pfnCreate, rxCase.uFlags);

        // The pointer is non-null only when a report was really stored, which is checked below
        // against whether the case expects object reports at all.
        const bool bFirst = rxBody.AddObjectCollisionReport(axOthers[0], 3) != nullptr;
        EXPECT_EQ(rxBody.AddObjectCollisionReport(axOthers[0], 5), nullptr) << "same body again";
        rxBody.AddObjectCollisionReport(axOthers[1], 0);
        // By now body 1 may be at the head, so a duplicate check that looked only at the newest
        // report would let body 0 in twice.
        rxBody.AddObjectCollisionReport(axOthers[0], 0);
        // Five calls with two distinct faces. The repeats are interleaved, so the whole list has
        // to be searched, not just its head.
        for (unsigned int uFace : {4u, 9u, 4u, 9u, 4u})
            rxBody.AddEnvironmentCollisionReport(uFace, Tolva_AVector3(0, -1, 0), Tolva_AVector3());

        std::vector<int> xExpectedHandles;
        for (int iOther : rxCase.xObjects)
            xExpectedHandles.push_back(axOthers[iOther]->GetHandle());
        EXPECT_EQ(ObjectHandles(rxBody), xExpectedHandles) << "newest first";
        EXPECT_EQ(Faces(rxBody), rxCase.xFaces);
        EXPECT_EQ(bFirst, !rxCase.xObjects.empty());
        // Entered only by the cases that keep object reports. The head is then body 1, and pxNext
        // is body 0's report, the one made with guid 70 and tag 3.
        if (const Tolva_Physics_ObjectCollisionReport* pxLast = rxBody.GetObjectCollisionReports())
        {
            ASSERT_NE(pxLast->pxNext, nullptr);
            EXPECT_EQ(pxLast->pxNext->uAssociatedEntityGuid, 70u);
            EXPECT_EQ(pxLast->pxNext->uTag, 3u) << "the first report's tag is kept";
        }
        // This holds for the static body and for the case with no switches too: the hit bits tell
        // that contact happened, while the switches decide only whether a report is stored.
        const uint32_t uHits = Body::uFLAG_HAS_HIT_SOMETHING | Body::uFLAG_HAS_HIT_OBJECT;
        EXPECT_EQ(rxBody.GetFlags() & uHits, uHits) << "hit flags whatever the switches";

        rxBody.FlushCachedData();
        EXPECT_TRUE(ObjectHandles(rxBody).empty());
        EXPECT_TRUE(Faces(rxBody).empty());
    }
}

// Actors report into the bodies they touch while those bodies' own tasks
// report too: every other body and face once, the flags all set, and one
// collision effect.
TEST_F(Tolva_Physics_CollisionReportTest, ReportsFromManyThreadsAtOnceStayOnePerBodyAndFace)
{
    constexpr int iOTHERS = 48;
    constexpr int iTHREADS = 8;
    constexpr int iROUNDS = 20;
    std::vector<Body*> xOthers;
    for (int i = 0; i < iOTHERS; ++i)
        xOthers.push_back(Body::GetInstance(Body::CreateDynamicInstance()));
    for (int iRound = 0; iRound < iROUNDS; ++iRound)
    {
        Body::ResetAllCollisionReports();
        Tolva_Physics_CollisionFX_Report_System::ClearAllReports();
        // The reporting target is itself one of the 48, so it also receives a report about itself,
        // and the expected count is 48, not 47.
        Body& rxBody = *xOthers[0];
        rxBody.EmptyCollisionReportLists();
        // The word is written without OR-ing in GetFlags, so the hit bits and the effect-reported
        // bit of the last round do not carry over. Otherwise the flag check below could pass on
        // old bits.
        rxBody.SetFlags(uREPORT_ALL | Body::uFLAG_REPORT_ENVIRONMENT_EFFECTS);
        std::atomic<int> iReady{0};
        std::vector<std::thread> xThreads;
        for (int iThread = 0; iThread < iTHREADS; ++iThread)
            xThreads.emplace_back([&, iThread] {
                // All start together: the first reports of a round meet.
                iReady.fetch_add(1);
                // A spin barrier: no thread goes on until the counter reaches 8. The yield lets
                // the remaining threads start when there are fewer cores than threads.
                while (iReady.load() < iTHREADS)
                    std::this_thread::yield();
                for (int i = 0; i < iOTHERS; ++i)
                {
                    // Threads begin at 0, 7, 14, 21, 28, 35, 42 and 1 (49 % 48), and each still
                    // visits all 48 indices once. Different starts make first reports and
                    // duplicates of the same body collide in time.
                    const int iWhich = (i + iThread * 7) % iOTHERS;
                    rxBody.AddObjectCollisionReport(xOthers[iWhich], 0);
                    rxBody.AddEnvironmentCollisionReport(static_cast<unsigned int>(iWhich), Tolva_AVector3(0, 1, 0),
                                                         Tolva_AVector3());
                }
            });
        for (std::thread& rxThread : xThreads)
            rxThread.join();
        // The lists are read only after the joins, when nobody writes to them any more. Eight
        // threads made 384 calls of each kind, and 48 entries must remain.
        ASSERT_EQ(ObjectHandles(rxBody).size(), static_cast<size_t>(iOTHERS)) << "round " << iRound;
        ASSERT_EQ(Faces(rxBody).size(), static_cast<size_t>(iOTHERS)) << "round " << iRound;
        // The effect is posted once for the body, not once per face or per thread.
        ASSERT_EQ(EffectsPosted(), 1u) << "round " << iRound;
        const uint32_t uWanted = uREPORT_ALL | Body::uFLAG_HAS_HIT_SOMETHING | Body::uFLAG_HAS_HIT_OBJECT |
                                 Body::uFLAG_ENVIRONMENT_EFFECT_REPORTED;
        ASSERT_EQ(rxBody.GetFlags() & uWanted, uWanted);
    }
}

// Reports are sorted when the update ends, so game code reads the same lists
// whichever worker reported first; the next update that steps drops them.
TEST_F(Tolva_Physics_CollisionReportTest, AnUpdateLeavesItsReportsInOneOrderAndTheNextDropsThem)
{
    // Reports from the SolverEndFrame hook, which runs inside UpdateThread, in exactly the order
    // its vectors hold. That lets the test choose the arrival order and then see what the end of
    // the update makes of it.
    struct LateReporter : Tolva_Physics_System::Neighbours
    {
        Body* pxBody = nullptr;
        std::vector<Body*> xOthers;
        std::vector<unsigned int> xFaces;
        void SolverEndFrame() override
        {
            for (Body* pxOther : xOthers)
                pxBody->AddObjectCollisionReport(pxOther, 0);
            for (unsigned int uFace : xFaces)
                pxBody->AddEnvironmentCollisionReport(uFace, Tolva_AVector3(0, 1, 0), Tolva_AVector3());
        }
    };
    std::vector<Body*> xOthers;
    for (int i = 0; i < 4; ++i)
        xOthers.push_back(Body::GetInstance(Body::CreateDynamicInstance()));
    Body& rxBody = Create(&Body::CreateExternallyControlledInstance, uREPORT_ALL);
    // The expected result is creation order, whatever order the reports arrive in.
    const std::vector<int> xSortedHandles{xOthers[0]->GetHandle(), xOthers[1]->GetHandle(), xOthers[2]->GetHandle(),
                                          xOthers[3]->GetHandle()};

    // The first order feeds faces 7, 9, 10, 8, which must come out as 7, 8, 9, 10. In the second,
    // the faces arrive falling while the bodies arrive rising, so plain front insertion would get
    // the faces right but the handles reversed.
    const std::vector<std::vector<int>> xOrders = {{3, 1, 0, 2}, {0, 1, 2, 3}, {2, 3, 1, 0}};
    LateReporter xReporter;
    xReporter.pxBody = &rxBody;
    Tolva_Physics_System::SetNeighbours(&xReporter);
    for (const std::vector<int>& rxOrder : xOrders)
    {
        xReporter.xOthers.clear();
        xReporter.xFaces.clear();
        for (int i : rxOrder)
        {
            xReporter.xOthers.push_back(xOthers[i]);
            xReporter.xFaces.push_back(static_cast<unsigned int>(10 - i));
        }
        // Exactly one time step is added, so the update really steps. An update without a step
        // would not drop the reports of the one before.
        Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, Tolva_Physics_System::GetTimeStep());
        Tolva_Physics_System::UpdateThread();
        EXPECT_EQ(ObjectHandles(rxBody), xSortedHandles);
        EXPECT_EQ(Faces(rxBody), (std::vector<unsigned int>{7, 8, 9, 10}));
    }

    // With nothing left to report, whatever the lists hold after the update would be left over
    // from the last one. The pool counts below show that the nodes were given back, not merely
    // unlinked.
    xReporter.xOthers.clear();
    xReporter.xFaces.clear();
    Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, Tolva_Physics_System::GetTimeStep());
    Tolva_Physics_System::UpdateThread();
    EXPECT_TRUE(ObjectHandles(rxBody).empty());
    EXPECT_TRUE(Faces(rxBody).empty());
    EXPECT_EQ(Tolva_Physics_CollisionReport::GetObjectReportPool().GetNumAllocated(), 0u);
    EXPECT_EQ(Tolva_Physics_CollisionReport::GetEnvironmentReportPool().GetNumAllocated(), 0u);
}

TEST_F(Tolva_Physics_CollisionReportTest, PartialListsHoldWhatActorMovesAndQueriesMustMeet)
{
    struct Case
    {
        const char* pszName;
        uint32_t uFlags;
        bool bStandardActors, bStandardDynamics, bInvalidActors, bInvalidDynamics;
    };
    // Actors go to the actor lists. Other dynamic bodies go to the invalid list, and to the
    // standard one only when actors do not push them. Ignoring dynamic bodies takes a body out of
    // the standard lists alone, while the ignore flag takes it out of all of them.
    const Case axCases[] = {
        {"actor", Body::uFLAG_ACTOR, true, false, true, false},
        {"body actors push", 0u, false, false, false, true},
        {"body actors do not push", Body::uFLAG_ACTORS_DO_NOT_PUSH, false, true, false, true},
        {"ignored actor", Body::uFLAG_ACTOR | Body::uFLAG_IGNORE, false, false, false, false},
        {"ignored body", Body::uFLAG_ACTORS_DO_NOT_PUSH | Body::uFLAG_IGNORE, false, false, false, false},
        {"actor ignoring dynamics", Body::uFLAG_ACTOR | Body::uFLAG_IGNORES_DYNAMIC_BODIES, false, false, true, false},
        {"body ignoring dynamics", Body::uFLAG_ACTORS_DO_NOT_PUSH | Body::uFLAG_IGNORES_DYNAMIC_BODIES, false, false,
         false, true},
    };
    std::vector<const Body*> axExpected[6];   // standard A+D, A, D, invalid A+D, A, D
    for (const Case& rxCase : axCases)
    {
        const Body* const pxBody = &Create(&Body::CreateDynamicInstance, rxCase.uFlags);
        // Inserts at the front because the lists hold the latest created body first. The union
        // gets the same insertion, so actors and bodies are interleaved there by creation, not
        // grouped by kind.
        auto Add = [&](bool bIn, int iList, int iUnion) {
            if (!bIn)
                return;
            axExpected[iList].insert(axExpected[iList].begin(), pxBody);
            axExpected[iUnion].insert(axExpected[iUnion].begin(), pxBody);
        };
        Add(rxCase.bStandardActors, 1, 0);
        Add(rxCase.bStandardDynamics, 2, 0);
        Add(rxCase.bInvalidActors, 4, 3);
        Add(rxCase.bInvalidDynamics, 5, 3);
    }
    // Neither of these is added to the expectations: despite the flag, only dynamic bodies may
    // appear in the lists.
    Create(&Body::CreateStaticInstance, Body::uFLAG_ACTORS_DO_NOT_PUSH);
    Create(&Body::CreateExternallyControlledInstance, Body::uFLAG_ACTORS_DO_NOT_PUSH);

    Body::FillPartialLists();
    Body::FillPartialLists();   // a second fill starts afresh
    EXPECT_EQ(Members(Body::GetPartialList_StandardActorMovement(true, true)), axExpected[0]);
    // Asking for neither kind gives the same list as asking for both.
    EXPECT_EQ(Members(Body::GetPartialList_StandardActorMovement(false, false)), axExpected[0]);
    EXPECT_EQ(Members(Body::GetPartialList_StandardActorMovement(true, false)), axExpected[1]);
    EXPECT_EQ(Members(Body::GetPartialList_StandardActorMovement(false, true)), axExpected[2]);
    EXPECT_EQ(Members(Body::GetPartialList_InvalidDynamicBroadphase(true, true)), axExpected[3]);
    EXPECT_EQ(Members(Body::GetPartialList_InvalidDynamicBroadphase(false, false)), axExpected[3]);
    EXPECT_EQ(Members(Body::GetPartialList_InvalidDynamicBroadphase(true, false)), axExpected[4]);
    EXPECT_EQ(Members(Body::GetPartialList_InvalidDynamicBroadphase(false, true)), axExpected[5]);
    // Only three bodies are in this list here, so the capacity is not a result of the number of
    // members.
    EXPECT_GE(Body::GetPartialList_InvalidDynamicBroadphase(false, true).GetCapacity(), 1024u);

    // More bodies than a list starts with: it grows.
    for (int i = 0; i < 300; ++i)
        Create(&Body::CreateDynamicInstance, Body::uFLAG_ACTOR);
    Body::FillPartialLists();
    // The 300 new actors and the plain actor of the table; the ignored actor and the one ignoring
    // dynamic bodies stay out.
    EXPECT_EQ(Body::GetPartialList_StandardActorMovement(true, false).GetCount(), 301u);
}
// The developer view prepares a body's shapes only near camera 0 and in its
// view: for a box, its world vertices are brought up to date.
TEST_F(Tolva_Physics_CollisionReportTest, DebugViewPreparesBodiesNearAndInViewOfCameraZero)
{
    struct Case
    {
        const char* pszName;
        Tolva_AVector3 xCentre;
        bool bPlaneBehindCamera;
        bool bPrepared;
    };
    // The box reaches 1 unit either way in z, so a centre at 50.5 puts its near side at 49.5. That
    // body is prepared, which shows that distance is taken to the box and not to its centre. The
    // straddling box spans z from -0.5 to 1.5 and counts as in view.
    const Case axCases[] = {
        {"near", {0, 0, 10}, false, true},
        {"49.5 units from the box", {0, 0, 50.5f}, false, true},
        {"50.5 units from the box", {0, 0, 51.5f}, false, false},
        {"near, in front of the plane", {0, 0, 10}, true, true},
        {"near, wholly behind the plane", {0, 0, -10}, true, false},
        {"straddling the plane", {0, 0, 0.5f}, true, true},
    };
    // The three vectors are the images of the x, y and z axes: x turns to y, and y turns to -x.
    const Tolva_AMatrix3x3 xQuarterTurnZ(Tolva_AVector3(0, 1, 0), Tolva_AVector3(-1, 0, 0), Tolva_AVector3(0, 0, 1));
    for (const Case& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.pszName);
        ResetAll();
        Tolva_Camera::Test_Reset();
        Body& rxBody = *Body::GetInstance(Body::CreateDynamicInstance());
        rxBody.SetDefinition(Tolva_Physics_RigidBodyDefinitionTestAccess::CreateFromBox({-1, 1, -2, 2, -1, 1}));
        Tolva_Physics_RigidBodyInstanceTestAccess::SetPosition(rxBody, rxCase.xCentre);
        rxBody.InitialiseFromDefinition();
        // Taken before the turn. Setting the orientation through the test access leaves the world
        // vertices stale, so a changed corner proves that the render call refreshed them.
        const Tolva_AVector3 xCornerBefore = rxBody.GetWorldVertices()[0];
        Tolva_Physics_RigidBodyInstanceTestAccess::SetOrientation(rxBody, xQuarterTurnZ);

        if (rxCase.bPlaneBehindCamera)
        {
            Tolva_Camera::SelectCamera(0);
            Tolva_Frustum_Planes& rxPlanes = Tolva_Camera::GetCurrentCamera().m_xFrustumPlanes;
            rxPlanes.SetNormal(0, Tolva_Vector_3(0, 0, -1));   // in view: z > 0
            rxPlanes.SetDistances(Tolva_Vector_3(0, 0, 0));
        }
        // Leaves another camera selected, so the index check below shows that the render call
        // itself switches to camera 0.
        Tolva_Camera::SelectCamera(2);
        rxBody.DebuggingRender();
        EXPECT_EQ(Tolva_Camera::GetCameraIndex(), 0u);
        const Tolva_AVector3 xCorner = rxBody.GetWorldVertices()[0];
        const Tolva_AVector3 xLocal = xCorner - rxCase.xCentre;
        if (rxCase.bPrepared)
        {
            // Corner (-1, -2, -1) turned: (2, -1, -1).
            EXPECT_NEAR(xLocal.x, 2.0f, 1e-5f);
            EXPECT_NEAR(xLocal.y, -1.0f, 1e-5f);
        }
        else
            EXPECT_EQ(xCorner, xCornerBefore);
    }
    // The fixture's reset does not cover the cameras, so the altered plane and selection are
    // undone here.
    Tolva_Camera::Test_Reset();
}
} // namespace tolva_physics_collisionreport_test

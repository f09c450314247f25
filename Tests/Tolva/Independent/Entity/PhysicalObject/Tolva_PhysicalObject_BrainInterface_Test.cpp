/*
 * Checks the interface through which a brain asks about its physical object and moves it, each
 * test against a server entity with guid 8100. Body questions and sweeps use the physics scene,
 * animation questions go to the client entity with the same guid, waypoint questions go to the
 * navigation system, and questions about others name them by guid. Many calls return whether they
 * could answer and put the answer itself in an out parameter, so the tests check the two apart.
 * Navigation, line-of-sight world and movement system are static and are set up inside the tests
 * that need them.
 */
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_BrainInterface.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_TestMoves.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tests/Tolva/Independent/AI/Tolva_TestWaypointGrid.h"
#include "Tests/Tolva/Independent/Core/Tolva_LOS_TestWorld.h"
#include "Tolva/Independent/AI/Tolva_AI_LOFData.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_QueryTestScene.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <gtest/gtest.h>

#include <memory>

namespace tolva_physicalobject_braininterface_test
{
typedef Tolva_PhysicalObject_BrainInterface Interface;

// The object starts without a physics body, so tests can show that case first; GiveBody adds one
// on demand.
class Tolva_PhysicalObject_BrainInterfaceTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        // The body pool is static, so it is emptied on both sides of each test.
        Tolva_Physics_Object::Test_Reset();
        m_xScene = std::make_unique<Tolva_Physics_QueryTestScene::Scene>();
        m_xObject = std::make_unique<Tolva_ServerEntity_PhysicalObject>(Tolva_ServerEntity_PhysicalObject::kusClassID, 8100u);
        // The interface is built on a reference to the object, so the object has to outlive it;
        // TearDown frees the two in that order.
        m_xInterface = std::make_unique<Interface>(*m_xObject);
    }
    void TearDown() override
    {
        m_xInterface.reset();
        m_xObject.reset();
        // The scene goes after the object, so a body the object still holds is released while the
        // scene stands.
        m_xScene.reset();
        Tolva_Physics_Object::Test_Reset();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    // A dynamic box body of half extent 0.5 at the origin.
    void GiveBody()
    {
        Tolva_Physics_Object* pxBody = Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC);
        // The body points at a box that belongs to the fixture and is shared with the second body
        // in the sweep test, so the box has to outlive both.
        pxBody->SetCollisionObject(&m_xBox, false);
        m_xObject->SetPhysicsObject(pxBody);
        m_xObject->InitialisePosition(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    }
    // Declared before the object, which makes it outlast the object even when members are
    // destroyed in their default order.
    Tolva_Collision_Box const m_xBox{-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f};
    std::unique_ptr<Tolva_Physics_QueryTestScene::Scene> m_xScene;
    std::unique_ptr<Tolva_ServerEntity_PhysicalObject> m_xObject;
    std::unique_ptr<Interface> m_xInterface;
};

TEST_F(Tolva_PhysicalObject_BrainInterfaceTest, WithoutABody)
{
    int iType = -1;
    m_xInterface->GetPhysicsObjectType(iType);
    EXPECT_EQ(iType, Interface::kiNoBody);
    Kovo_PhysicsObjectData xData;
    // Set to values that are not the expected ones, so the checks below prove that the call writes
    // both fields even without a body.
    xData.iCollisionProxy = 7;
    xData.iBodyHandle = 7;
    // Having no body is still an answer: proxy 0 and handle -1, with true returned.
    EXPECT_TRUE(m_xInterface->GetPhysicsObjectData(xData));
    EXPECT_EQ(xData.iCollisionProxy, 0);
    EXPECT_EQ(xData.iBodyHandle, -1);
    EXPECT_TRUE(m_xInterface->SetPosition(Tolva_Vector_3(1.0f, 0.0f, 0.0f), false)) << "nothing to sweep";
    EXPECT_FALSE(m_xInterface->ShouldReactToObjectCollisions());
    unsigned int uGuid = 0;
    m_xInterface->GetGuid(uGuid);
    EXPECT_EQ(uGuid, 8100u);
    // The guid is available both through an out parameter and as a return value, and the two have
    // to agree.
    EXPECT_EQ(m_xInterface->GetOwnerGuid(), 8100u);
}

TEST_F(Tolva_PhysicalObject_BrainInterfaceTest, SetPositionSweepsTheBoxFirst)
{
    GiveBody();
    // Stands around x = 3, across the way from the origin to x = 5, and clear of the moves along
    // z.
    m_xScene->AddBox(Tolva_Vector_3(3.0f, 0.0f, 0.0f), Tolva_Vector_3(0.5f, 2.0f, 2.0f));
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xTarget;
        bool bForce;
        bool bMoved;
    };
    // The cases build on each other, each starting where the last one ended. The third goes from z
    // = 1.5 to 1.5009, a step of 0.0009, which is below the 0.001 from which a sweep is made. The
    // fourth heads for the place refused in the first and gets there because force skips the
    // sweep.
    for (Case const& c : {Case{"blocked by a static body", {5.0f, 0.0f, 0.0f}, false, false},
                          Case{"free way", {0.0f, 0.0f, 1.5f}, false, true},
                          Case{"a step under 0.001 is not swept", {0.0f, 0.0f, 1.5009f}, false, true},
                          Case{"forced through", {5.0f, 0.0f, 0.0f}, true, true}})
    {
        // Taken anew for each case, since a blocked move has to leave the object exactly here and
        // not part of the way along.
        Tolva_Vector_3 const xBefore = m_xObject->GetPosition();
        EXPECT_EQ(m_xInterface->SetPosition(c.xTarget, c.bForce), c.bMoved) << c.szName;
        Tolva_Vector_3 const xAfter = m_xObject->GetPosition();
        if (c.bMoved)
            EXPECT_EQ(xAfter, c.xTarget) << c.szName;
        else
            EXPECT_EQ(xAfter, xBefore) << c.szName;
    }
    int iType = -1;
    m_xInterface->GetPhysicsObjectType(iType);
    EXPECT_EQ(iType, Tolva_Physics_Object::TYPE_DYNAMIC);
    // Changes the type of the existing body, which the next read shows.
    m_xInterface->SetPhysicsObjectType(Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED);
    m_xInterface->GetPhysicsObjectType(iType);
    EXPECT_EQ(iType, Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED);
}

// Sweeps leave out the owner's body and the body of the entity they are
// told to ignore by rigid-body instance handle, which differs from the
// physics object's handle once a body without one was made first; the brain
// is told the same handle.
TEST_F(Tolva_PhysicalObject_BrainInterfaceTest, SweepsIgnoreBodiesByTheirInstanceHandles)
{
    // Takes an instance handle without a physics object, so the handles of bodies made later no
    // longer match. It has to come before GiveBody.
    int const iStray = Tolva_Physics_RigidBodyInstance::CreateDynamicInstance();
    GiveBody();
    Tolva_Physics_Object const* const pxBody = m_xObject->GetPhysicsObject();
    // If the two handles were equal, the test could not tell which one the sweep uses, so it stops
    // here.
    ASSERT_NE(pxBody->GetHandle(), pxBody->GetInstanceHandle());
    Tolva_ServerEntity_PhysicalObject xOther(Tolva_ServerEntity_PhysicalObject::kusClassID, 8200u);
    Tolva_Physics_Object* const pxOtherBody = Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC);
    pxOtherBody->SetCollisionObject(&m_xBox, false);
    xOther.SetPhysicsObject(pxOtherBody);
    // Halfway along the sweep, which ends at z = 6.
    xOther.InitialisePosition(Tolva_Vector_3(0.0f, 0.0f, 3.0f));

    // Against dynamic bodies only.
    Kovo_MovementSweep xSweep;
    xSweep.m_xEnd = Tolva_Vector_3(0.0f, 0.0f, 6.0f);
    xSweep.m_abSwitches[3] = false;
    xSweep.m_abSwitches[4] = true;
    Tolva_Vector_3 xReached;
    // True although the way is blocked: the return value says that the sweep was made, and
    // xReached says how far it got.
    ASSERT_TRUE(m_xInterface->SweepMovement(xSweep, xReached));
    EXPECT_LT(xReached.z, 3.0f) << "the other body is in the way";
    xSweep.m_uIgnoredGuid = 8200u;
    // The ignored entity is named by guid, and the interface has to turn that into its body's
    // instance handle. The sweep then reaches its end exactly.
    ASSERT_TRUE(m_xInterface->SweepMovement(xSweep, xReached));
    EXPECT_EQ(xReached, xSweep.m_xEnd) << "the own body and the ignored one are left out";
    Kovo_PhysicsObjectData xData;
    EXPECT_TRUE(m_xInterface->GetPhysicsObjectData(xData));
    EXPECT_EQ(xData.iBodyHandle, pxBody->GetInstanceHandle());
    // No entity owns this instance, so nothing else would free it.
    Tolva_Physics_RigidBodyInstance::Destroy(iStray);
}

// Animation and marker questions go to the client half of the owner's guid,
// looked up afresh each time.
TEST_F(Tolva_PhysicalObject_BrainInterfaceTest, ClientQueriesNeedTheClientsAnimation)
{
    // Made before the client entity and destroyed after it, since the client's animation uses the
    // store's skin and clips.
    Tolva_PhysicalObjectTestFixture::AnimationStore xStore;
    ASSERT_TRUE(xStore.IsReady());
    typedef Tolva_PhysicalObjectTestFixture::AnimationStore Store;
    Tolva_Vector_3 const xOwner = m_xObject->GetPosition();
    Tolva_Vector_3 xOut;
    Tolva_Vector_3 xAxis;
    float fAmount = 0.0f;
    Tolva_Quat xTurn;
    Tolva_Matrix_3x3 xOrientation;
    // True if each of the five queries refuses. It runs them afresh at each call, so it can be
    // used before, during and after the life of the client entity.
    auto const Nothing = [&]() {
        return !m_xInterface->GetAnimLinearVelocity(xOut) && !m_xInterface->GetAnimAngularVelocity(xAxis, fAmount) &&
               !m_xInterface->GetAnimMovementOffset(xOut, xTurn) && !m_xInterface->GetMarkerPosition(Store::Marker(), xOut) &&
               !m_xInterface->GetMarkerLocation(Store::Marker(), xOut, xOrientation);
    };
    EXPECT_TRUE(Nothing()) << "no client half";
    EXPECT_EQ(m_xInterface->GetCachedClient(), nullptr);

    // The same guid as the server object: that is how the interface finds the client half.
    auto pxClient = std::make_unique<Tolva_ClientEntity_PhysicalObject>(Tolva_ClientEntity_PhysicalObject::kusClassID, 8100u);
    EXPECT_TRUE(Nothing()) << "a client half without an animation";
    // The client half is found and remembered even though it has no animation to answer with.
    EXPECT_EQ(m_xInterface->GetCachedClient(), pxClient.get());
    m_xInterface->GetPosition(xOut, Store::Marker());
    // GetPosition has no way to report failure; when the marker cannot be found it gives the
    // owner's position.
    EXPECT_EQ(xOut, xOwner);

    // Ten units away from the server object at the origin, so the two halves cannot be mistaken
    // for each other in the results.
    pxClient->SetSkinAndAnimID(Store::Skin(), Store::Moving(), 0, 0.0f, 1.0f, Tolva_Vector_3(10.0f, 0.0f, 0.0f), Tolva_Matrix_3x3());
    ASSERT_NE(pxClient->GetAnimation(), nullptr);
    // The pose has to be worked out before a marker can be asked for in world space.
    pxClient->GetAnimation()->ThreadedUpdate();
    Tolva_Vector_3 xExpected;
    ASSERT_TRUE(pxClient->GetAnimation()->GetMarkerPositionInWorldSpace(Store::Marker(), xExpected));
    // Guards the checks that follow: if the marker lay at the owner's position, the fallback could
    // not be told from a real answer.
    EXPECT_NE(xExpected, xOwner);
    m_xInterface->GetPosition(xOut, Store::Marker());
    EXPECT_EQ(xOut, xExpected) << "the marker's place";
    m_xInterface->GetPosition(xOut, 0x1234u);
    EXPECT_EQ(xOut, xOwner) << "a marker the client lacks: the owner's place";
    EXPECT_TRUE(m_xInterface->GetMarkerLocation(Store::Marker(), xOut, xOrientation));
    EXPECT_EQ(xOut, xExpected);
    // The client half's template handler, once a template record made one.
    EXPECT_EQ(m_xInterface->GetAnimTemplateHander(), nullptr);
    Kovo_Gamescene_AnimTemplateData xRecord;
    xRecord.m_fStartTime = 0.0f;
    // The handler is made by the first template record, so an animation alone is not enough for
    // the interface to find one.
    pxClient->HandleAnimTemplateData(&xRecord, sizeof xRecord);
    ASSERT_NE(pxClient->GetAnimTemplateHandler(), nullptr);
    EXPECT_EQ(m_xInterface->GetAnimTemplateHander(), pxClient->GetAnimTemplateHandler());

    // The interface remembered this client. Now it has to notice that the entity is gone and not
    // hand out the old pointer.
    pxClient.reset();
    EXPECT_EQ(m_xInterface->GetAnimTemplateHander(), nullptr);
    EXPECT_TRUE(Nothing()) << "the client half has gone";
    EXPECT_EQ(m_xInterface->GetCachedClient(), nullptr);
}

TEST_F(Tolva_PhysicalObject_BrainInterfaceTest, WaypointsAndZonesFromTheNavigationGraph)
{
    unsigned short usWaypoint = 0;
    // No graph: no waypoint, no zone.
    EXPECT_FALSE(m_xInterface->GetNearestWaypoint(Tolva_Vector_3(0.0f, 0.0f, 0.0f), usWaypoint));
    EXPECT_FALSE(m_xInterface->AreWaypointsInSameZone(0, 0));
    Tolva_AI_Navigation_System::Initialise();
    // Four waypoints in a row, 2 apart, at x 0, 2, 4 and 6.
    Tolva_TestWaypointGrid::Build(4, 1, 2.0f, 0.8f);
    // Moves waypoint 3 into a different zone from the other three, which keep the one Build gave
    // them.
    Tolva_AI_Navigation_System::GetWaypointStorage()[3].m_usWord = 2;
    // x = 4.1 lies 0.1 from waypoint 2 in x and 1.9 from waypoint 3.
    ASSERT_TRUE(m_xInterface->GetNearestWaypoint(Tolva_Vector_3(4.1f, 0.0f, 0.2f), usWaypoint));
    EXPECT_EQ(2u, usWaypoint);
    // Far beyond the last waypoint at x = 6: the call refuses and does not settle for the closest
    // one.
    EXPECT_FALSE(m_xInterface->GetNearestWaypoint(Tolva_Vector_3(40.0f, 0.0f, 0.0f), usWaypoint));
    EXPECT_TRUE(m_xInterface->AreWaypointsInSameZone(0, 2));
    EXPECT_FALSE(m_xInterface->AreWaypointsInSameZone(2, 3));
    // Valid indices end at 3, so 4 belongs to no zone.
    EXPECT_FALSE(m_xInterface->AreWaypointsInSameZone(0, 4));
    Tolva_AI_Navigation_System::Shutdown();
}

TEST_F(Tolva_PhysicalObject_BrainInterfaceTest, ServerObjectsAnswerLineOfSightWithTheirBody)
{
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(Tolva_Vector_3(-5.0f, 0.0f, 0.0f), Tolva_Vector_3(1.0f, 0.0f, 0.0f), 0u, 100.0f);
    Tolva_LOS_OutputData xHit;
    xHit.Reset(100.0f);
    // Without a body nothing is hit.
    EXPECT_FALSE(m_xObject->LOSTest(&xQuery, &xHit));
    GiveBody();
    ASSERT_TRUE(m_xObject->LOSTest(&xQuery, &xHit));
    // The ray starts at x = -5 and meets the near side of the box at x = -0.5, which makes 4.5.
    EXPECT_NEAR(4.5f, xHit.fHitDistance, 1e-4f);
    EXPECT_EQ(8100u, xHit.uHitGuid);
    // The query's own object, and a ray that misses the box, hit nothing.
    Tolva_LOS_OutputData xOwn;
    // A fresh output, so the hit at 4.5 from the first query cannot carry over into the cases that
    // expect none.
    xOwn.Reset(100.0f);
    xQuery.uIgnoreGuid = 8100u;
    EXPECT_FALSE(m_xObject->LOSTest(&xQuery, &xOwn));
    // Passes at y = 2, above the top of the box at 0.5.
    xQuery.Initialise(Tolva_Vector_3(-5.0f, 2.0f, 0.0f), Tolva_Vector_3(1.0f, 0.0f, 0.0f), 0u, 100.0f);
    EXPECT_FALSE(m_xObject->LOSTest(&xQuery, &xOwn));
    EXPECT_FALSE(m_xObject->LOSTest(nullptr, &xOwn));
}

TEST_F(Tolva_PhysicalObject_BrainInterfaceTest, LineOfSightAsksTheWorld)
{
    Tolva_LOS_TestWorld::Install();
    // A wall 6 m away; the next line puts entity 55 at 3 m and the owner at 1 m along the same
    // ray.
    Tolva_LOS_TestWorld::s_axWalls = {{6.0f, 0}};
    Tolva_LOS_TestWorld::s_axBodies = {{55u, 3.0f, 2, true}, {8100u, 1.0f, 2, true}};
    struct Case
    {
        float m_fTo;
        unsigned int m_uTestAgainst;
        // With 0 the entities are left out: a ray of 5 m passes the body at 3 m and reports
        // nothing. With 1 or 2 the body is hit.
        unsigned int m_uQueryGuid;
        bool m_bHit;
        // Compared only for a hit; the misses list 0 here.
        float m_fDistance;
        unsigned int m_uGuid;
    };
    // The owner (8100) stands in the way at 1 m unless the query names
    // another entity to leave out.
    Case const axCases[] = {
        {10.0f, 0, 0, true, 6.0f, 0u},    {5.0f, 0, 0, false, 0.0f, 999u}, {10.0f, 1, 0, true, 3.0f, 55u},
        {10.0f, 2, 0, true, 3.0f, 55u},   {10.0f, 1, 55u, true, 1.0f, 8100u}, {2.0f, 1, 0, false, 0.0f, 999u},
        {0.0f, 2, 0, false, 0.0f, 999u},
    };
    // The query guid replaces the owner as the entity left out. With 0 the ray passes the owner
    // and stops at entity 55 after 3 m; with 55 it stops at the owner after 1 m. A ray of 2 m ends
    // before entity 55, and one of no length hits nothing.
    for (Case const& rxCase : axCases)
    {
        Kovo_LineOfSightQuery xQuery;
        xQuery.m_xTo = Tolva_Vector_3(rxCase.m_fTo, 0.0f, 0.0f);
        xQuery.m_uTestAgainst = rxCase.m_uTestAgainst;
        xQuery.m_uQueryGuid = rxCase.m_uQueryGuid;
        Kovo_LineOfSightHit xHit;
        // True for a miss as well; whether something was hit is told by m_bHit, with guid 999 when
        // nothing was.
        EXPECT_TRUE(m_xInterface->CastLineOfSight(xQuery, xHit));
        EXPECT_EQ(rxCase.m_bHit, xHit.m_bHit) << rxCase.m_fTo << " " << rxCase.m_uTestAgainst;
        EXPECT_EQ(rxCase.m_uGuid, xHit.m_uGuid) << rxCase.m_fTo << " " << rxCase.m_uTestAgainst;
        if (rxCase.m_bHit)
        {
            EXPECT_FLOAT_EQ(rxCase.m_fDistance, xHit.m_fDistance);
        }
    }
    Tolva_LOS_TestWorld::Uninstall();
}

TEST_F(Tolva_PhysicalObject_BrainInterfaceTest, SweepsStopAtWhatTheirSwitchesChoose)
{
    GiveBody();
    m_xScene->AddBox(Tolva_Vector_3(3.0f, 0.0f, 0.0f), Tolva_Vector_3(0.5f, 2.0f, 2.0f));
    struct Case
    {
        char const* m_szName;
        // 0 sweeps the owner's own box, 1 the shape of another entity and 2 a sphere of m_fRadius;
        // 3 is none of the known shapes.
        int m_iShape;
        float m_fRadius;
        bool m_bStatic;
        // Whether the sweep can be made at all, kept apart from m_bBlocked, which matters only
        // when it can.
        bool m_bAnswers;
        bool m_bBlocked;
    };
    Case const axCases[] = {
        {"the owner's box against static bodies", 0, 1.0f, true, true, true},
        {"the owner's box, static bodies not chosen", 0, 1.0f, false, true, false},
        {"a sphere against static bodies", 2, 0.25f, true, true, true},
        {"a negative radius", 2, -1.0f, true, false, false},
        {"an unknown shape", 3, 1.0f, true, false, false},
        {"a shape entity that does not exist", 1, 1.0f, true, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        Kovo_MovementSweep xSweep;
        xSweep.m_xEnd = Tolva_Vector_3(5.0f, 0.0f, 0.0f);
        xSweep.m_iShape = rxCase.m_iShape;
        xSweep.m_fRadius = rxCase.m_fRadius;
        // Switch 0 chooses static bodies. With it off the same box goes straight through to x = 5.
        xSweep.m_abSwitches[0] = rxCase.m_bStatic;
        xSweep.m_abSwitches[3] = false;
        Tolva_Vector_3 xReached(-1.0f, -1.0f, -1.0f);
        EXPECT_EQ(rxCase.m_bAnswers, m_xInterface->SweepMovement(xSweep, xReached)) << rxCase.m_szName;
        // Without an answer there is no place reached to compare.
        if (!rxCase.m_bAnswers)
            continue;
        // The box and the sphere stop at different distances, so the limit only asks for a stop
        // short of the obstacle around x = 3.
        if (rxCase.m_bBlocked)
            EXPECT_LT(xReached.x, 2.6f) << rxCase.m_szName;
        else
            EXPECT_NEAR(5.0f, xReached.x, 1e-3f) << rxCase.m_szName;
    }
    // Cover: no valid cover point of that guid.
    EXPECT_FALSE(m_xInterface->ProvidesCoverFrom(4242u, Tolva_Vector_3(), false));
}

TEST_F(Tolva_PhysicalObject_BrainInterfaceTest, LineOfFireFromTheWaypointData)
{
    // Without a graph neither position has a waypoint.
    EXPECT_FALSE(m_xInterface->HasLineOfFire(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(6.0f, 0.0f, 0.0f), false));
    Tolva_AI_Navigation_System::Initialise();
    // Waypoints 0 to 3 at x 0, 2, 4 and 6.
    Tolva_TestWaypointGrid::Build(4, 1, 2.0f, 0.8f);
    // Each lies 0.1 off its waypoint, so the nearest waypoint has to be looked up and is 0, 1 or
    // 3.
    Tolva_Vector_3 const xAtZero(0.1f, 0.0f, 0.0f), xAtOne(2.0f, 0.0f, 0.1f), xAtThree(5.9f, 0.0f, 0.0f);
    // A graph with no line-of-fire data counts as open everywhere, in contrast to a waypoint whose
    // ranges are zero.
    EXPECT_TRUE(m_xInterface->HasLineOfFire(xAtZero, xAtThree, false)) << "without line-of-fire data nothing is covered";
    EXPECT_TRUE(m_xInterface->HasLineOfFire(xAtZero, xAtThree, true));
    // Waypoint 0 is clear for 3 m in every direction, waypoint 3 for 10 m.
    Tolva_AI_LOFData xLOF;
    // One range for each of eight directions, all equal, so the direction between two waypoints
    // does not affect the result.
    uint8_t const aucShort[8] = {3, 3, 3, 3, 3, 3, 3, 3};
    uint8_t const aucLong[8] = {10, 10, 10, 10, 10, 10, 10, 10};
    xLOF.SetValues(0, aucShort, aucShort);
    // Setting entry 3 right after entry 0 makes the data grow, and the entries between are filled
    // with zero ranges.
    xLOF.SetValues(3, aucLong, aucLong);
    // Moved into the navigation system, so xLOF is not to be used after this.
    Tolva_AI_Navigation_System::TakeLOFData(std::move(xLOF));
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xFrom, xTo;
        // bReversed chooses whose clear range counts: that of the waypoint at xFrom when false, at
        // xTo when true. From waypoint 0 to 3 is 6 m, which is more than the 3 m of waypoint 0 but
        // within the 10 m of waypoint 3, so the answer changes with the flag.
        bool bReversed, bExpected;
    };
    Case const axCases[] = {
        {"6 m lies past waypoint 0's clear range", xAtZero, xAtThree, false, false},
        {"the other way round: waypoint 3 is clear for 10 m", xAtZero, xAtThree, true, true},
        {"swapped positions swap the answers", xAtThree, xAtZero, false, true},
        {"swapped and reversed", xAtThree, xAtZero, true, false},
        {"2 m lies within waypoint 0's clear range", xAtZero, xAtOne, false, true},
        {"waypoint 1, grown with zero ranges, is covered from everything", xAtOne, xAtThree, false, false},
        {"a position off the graph has no line of fire", xAtZero, Tolva_Vector_3(40.0f, 0.0f, 0.0f), false, false},
        {"nor from off the graph", Tolva_Vector_3(40.0f, 0.0f, 0.0f), xAtZero, true, false},
    };
    // In the last two cases one position has no waypoint near it, and that refuses the query
    // whichever end's range would count.
    for (Case const& c : axCases)
        EXPECT_EQ(m_xInterface->HasLineOfFire(c.xFrom, c.xTo, c.bReversed), c.bExpected) << c.szName;
    Tolva_AI_Navigation_System::Shutdown();
    // Shutting down drops the line-of-fire data along with the graph, so the next test starts
    // without either.
    EXPECT_EQ(Tolva_AI_Navigation_System::GetLOFData(), nullptr);
}

TEST_F(Tolva_PhysicalObject_BrainInterfaceTest, MovesOfAnEntitysMovementSystem)
{
    constexpr unsigned int kuMover = 8300;
    // A value that is none of the moves used here, so it shows later whether a refused call has
    // written to it.
    unsigned int uMove = 7;
    unsigned char ucAnswer = 7;
    EXPECT_FALSE(m_xInterface->GetCurrentMove(kuMover, uMove)) << "no such entity";
    EXPECT_FALSE(m_xInterface->CanPlayMove(kuMover, 0xA, ucAnswer));
    Tolva_Movement_System::Test_Reset();
    Tolva_TestMoves::Owner xMover(kuMover);
    EXPECT_FALSE(m_xInterface->GetCurrentMove(kuMover, uMove)) << "no movement system";
    EXPECT_FALSE(m_xInterface->CanPlayMove(kuMover, 0xA, ucAnswer));
    // Made with new and given to the mover by SetMovementSystem; the test does not delete it.
    auto* pxSystem = new Tolva_Movement_System(&xMover);
    xMover.SetMovementSystem(pxSystem);
    // A move joins the system passed to its constructor, which is how the system later finds it by
    // 0xA or 0xB.
    auto& rxA = *new Tolva_TestMoves::Move(*pxSystem, 0xA);
    auto& rxB = *new Tolva_TestMoves::Move(*pxSystem, 0xB);
    // Keeps the move playing after it starts, so that GetCurrentMove has something to report
    // further down.
    rxA.m_bStaysCurrent = true;
    rxB.m_bCanBeStarted = false;
    EXPECT_FALSE(m_xInterface->GetCurrentMove(kuMover, uMove)) << "nothing playing";
    // The refusal left the out parameter as it was.
    EXPECT_EQ(uMove, 7u);
    // The return value says whether the system holds the move, and ucAnswer whether it could start
    // now: 1 for A, 0 for B.
    ASSERT_TRUE(m_xInterface->CanPlayMove(kuMover, 0xA, ucAnswer));
    EXPECT_EQ(ucAnswer, 1u);
    ASSERT_TRUE(m_xInterface->CanPlayMove(kuMover, 0xB, ucAnswer));
    EXPECT_EQ(ucAnswer, 0u) << "the move refuses to start";
    EXPECT_FALSE(m_xInterface->CanPlayMove(kuMover, 0xC, ucAnswer)) << "a move the system does not hold";
    // Started through a message, and only then is there a current move to ask for.
    ASSERT_TRUE(Tolva_TestMoves::Deliver(*pxSystem, Tolva_TestMoves::MakeMoveMessage(Tolva_Msg_Move::kusMsgStart, 0xA, kuMover)));
    ASSERT_TRUE(m_xInterface->GetCurrentMove(kuMover, uMove));
    EXPECT_EQ(uMove, 0xAu);
    Tolva_Movement_System::Test_Reset();
}

// An observer brain that sees one target guid within a threshold of 2.
class SeeingBrain final : public Kovo_Brain
{
public:
    // The threshold takes part in the answer so that a test can see it arrive: target 77 is seen
    // at 1 and not at 3.
    bool CanSee(Tolva_GuidAndUserData const& rxTarget, float fThreshold) const override
    {
        return rxTarget.m_uGuid == 77u && fThreshold <= 2.0f;
    }
};

class Observer final : public Tolva_ServerEntity_PhysicalObject
{
public:
    explicit Observer(unsigned int uGuid) : Tolva_ServerEntity_PhysicalObject(kusClassID, uGuid) {}
    // CreateAndInitialiseBrain gets its brain from here, so the observer thinks with SeeingBrain
    // and not with the framework's brain.
    Kovo_Brain* CreateBrain() override { return new SeeingBrain; }
};

TEST_F(Tolva_PhysicalObject_BrainInterfaceTest, SightIsTheObserversBrainsAnswer)
{
    Tolva_GuidAndUserData xTarget;
    xTarget.m_uGuid = 77u;
    EXPECT_FALSE(m_xInterface->CanSee(8400u, xTarget, 1.0f)) << "no observer";
    // The entity exists but CreateAndInitialiseBrain was never called on it, so there is no one to
    // ask.
    EXPECT_FALSE(m_xInterface->CanSee(8100u, xTarget, 1.0f)) << "an observer without a brain";
    Tolva_ServerEntity_PhysicalObject xPlain(Tolva_ServerEntity_PhysicalObject::kusClassID, 8500u);
    xPlain.CreateAndInitialiseBrain();
    ASSERT_NE(xPlain.GetBrain(), nullptr);
    EXPECT_FALSE(m_xInterface->CanSee(8500u, xTarget, 1.0f)) << "the framework brain has no senses";
    // The brain is taken down by hand while its entity is still whole, before the entity leaves
    // scope.
    xPlain.ShutdownAndDestroyBrain();
    Observer xObserver(8400u);
    xObserver.CreateAndInitialiseBrain();
    // The observer is looked up by guid: the interface belongs to entity 8100 and asks the brain
    // of 8400.
    EXPECT_TRUE(m_xInterface->CanSee(8400u, xTarget, 1.0f));
    EXPECT_FALSE(m_xInterface->CanSee(8400u, xTarget, 3.0f)) << "the threshold reaches the brain";
    // A different target within the same threshold, which shows that the target's guid reaches the
    // brain as well.
    xTarget.m_uGuid = 78u;
    EXPECT_FALSE(m_xInterface->CanSee(8400u, xTarget, 1.0f));
    xObserver.ShutdownAndDestroyBrain();
}
} // namespace tolva_physicalobject_braininterface_test

/*
 * Checks the life and the derived values of a rigid body instance: creation and reuse of its
 * record, the lists it is linked in, what it gives back when destroyed, and the bounds, inertia,
 * drag, shapes and contact features worked out from its definition. The fixture resets the global
 * physics systems around each test and plugs in a recorder for calls the body makes to its
 * neighbours. Many tests first fill a record, pool or flag and then look for its being emptied.
 * Others run a table of cases through one call and compare with values worked out by hand.
 */
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RigidBodyTestAccess.h"
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_Constraint.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_CollisionFX_Report.h"
#include "Tolva/Independent/Physics/Tolva_Physics_CollisionReport.h"
#include "Tolva/Independent/Physics/Tolva_Physics_ContactCluster.h"
#include "Tolva/Independent/Physics/Tolva_Physics_EnvironmentCache.h"
#include "Tolva/Independent/Physics/Tolva_Physics_NodePool.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RestFrame.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyDefinition.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance_ConvexHull.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace tolva_physics_rigidbodyinstance_test
{
using Body = Tolva_Physics_RigidBodyInstance;
using Access = Tolva_Physics_RigidBodyInstanceTestAccess;

// Records what the body asks of the systems that are not built yet.
struct RecordingNeighbours : Body::Neighbours
{
    // These pointers are compared as addresses and not followed, so they may stay here after the
    // body is destroyed.
    std::vector<const Body*> xPairingRemovals;

    void RemovePairingsUsingInstance(Body* pxBody) override { xPairingRemovals.push_back(pxBody); }
};

// Stand-ins for records of other systems: only their addresses are used.
char g_acFakeRecords[4];
// Gives distinct addresses for the indices 0 to 3, enough to tell list entries apart. There is no
// real T behind the pointer, so code under test must not read through it.
template <class T>
T* Fake(int i)
{
    return reinterpret_cast<T*>(&g_acFakeRecords[i]);
}

// Rotation by a quarter turn about z: local x points along world y.
const Tolva_AMatrix3x3 g_xQuarterTurnZ(Tolva_AVector3(0.0f, 1.0f, 0.0f), Tolva_AVector3(-1.0f, 0.0f, 0.0f),
                                       Tolva_AVector3(0.0f, 0.0f, 1.0f));

// A tolerance of 0 asks for equal values, though 0 and -0 still pass as equal. Tests that care
// about the sign of zero compare bits instead.
void ExpectNear(const Tolva_AVector3& rxActual, const Tolva_AVector3& rxExpected, float fTolerance, const char* pszWhat)
{
    EXPECT_NEAR(rxActual.x, rxExpected.x, fTolerance) << pszWhat;
    EXPECT_NEAR(rxActual.y, rxExpected.y, fTolerance) << pszWhat;
    EXPECT_NEAR(rxActual.z, rxExpected.z, fTolerance) << pszWhat;
}

// Compares to within a few units in the last place, so a bound reached by another order of sums
// still passes.
void ExpectBox(const Tolva_Bounding_Box& rxActual, const Tolva_Bounding_Box& rxExpected)
{
    EXPECT_FLOAT_EQ(rxActual.minX, rxExpected.minX);
    EXPECT_FLOAT_EQ(rxActual.maxX, rxExpected.maxX);
    EXPECT_FLOAT_EQ(rxActual.minY, rxExpected.minY);
    EXPECT_FLOAT_EQ(rxActual.maxY, rxExpected.maxY);
    EXPECT_FLOAT_EQ(rxActual.minZ, rxExpected.minZ);
    EXPECT_FLOAT_EQ(rxActual.maxZ, rxExpected.maxZ);
}

// Clusters taken from their pool, linked in a list.
Tolva_Physics_ContactCluster* MakeClusters(int iCount)
{
    // New clusters are linked in front, so the chain ends in null, and a count of 0 gives null.
    // The body that is handed the chain has to return it to the pool.
    Tolva_Physics_ContactCluster* pxFirst = nullptr;
    for (int i = 0; i < iCount; ++i)
    {
        Tolva_Physics_ContactCluster* const pxCluster = Tolva_Physics_ContactCluster::Create();
        pxCluster->pxNext = pxFirst;
        pxFirst = pxCluster;
    }
    return pxFirst;
}

// Tests compare this count before and after rather than with a fixed number, so a leak shows
// whatever was in use at the start.
unsigned int ClustersInUse()
{
    return Tolva_Physics_ContactCluster::GetPool().GetNumAllocated();
}

unsigned int CacheFacesInUse()
{
    return Tolva_Physics_EnvironmentCache::GetFacePool().GetNumAllocated();
}

// A face in the body's cache, so that emptying it shows.
void PutFaceInCache(Body& rxBody)
{
    rxBody.GetEnvironmentCache().AddFaceToCache(7, 0.0f);
}

// A cache with its nodes gone but its box still set does not count as empty, because the box is
// cached data as well.
bool CacheIsEmpty(const Body& rxBody)
{
    const Tolva_Physics_EnvironmentCache& rxCache = rxBody.GetEnvironmentCache();
    return !rxCache.GetFirstFace() && !rxCache.GetFirstEdge() && !rxCache.GetFirstVertex() && rxCache.GetBox().IsEmpty();
}

// Follows the links from the head, so the result also tells the order of the list and not just its
// members.
std::vector<int> ListHandles(Body* pxHead)
{
    std::vector<int> xHandles;
    for (Body* pxBody = pxHead; pxBody; pxBody = pxBody->GetNext())
        xHandles.push_back(pxBody->GetHandle());
    return xHandles;
}

class Tolva_Physics_RigidBodyInstanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Body::Test_Reset();
        Tolva_Physics_RestFrame::Test_Reset();
        Tolva_Physics_System::Test_Reset();
        Tolva_Physics_Broadphase_System::Test_Reset();
        Tolva_Physics_CollisionFX_Report_System::ClearAllReports();
        // The bodies get the address of a fixture member. Assigning a new value to that member
        // clears the record without breaking the link.
        Body::SetNeighbours(&m_xNeighbours);
    }
    void TearDown() override
    {
        Body::Test_Reset();
        Tolva_Physics_RestFrame::Test_Reset();
        Tolva_Physics_System::Test_Reset();
        Tolva_Physics_Broadphase_System::Test_Reset();
        Tolva_Physics_CollisionFX_Report_System::ClearAllReports();
    }

    // A dynamic body with a definition of the box, initialised from it.
    Body& CreateWithBox(const Tolva_Bounding_Box& rxBox, uint32_t eProxy = COLLISION_PROXY_BOX)
    {
        // The proxy kind is set before the definition is initialised, because the bounds and the
        // inertia depend on the kind. Handles are resolved without a null check, as a new body
        // must resolve.
        Body& rxBody = *Body::GetInstance(Body::CreateDynamicInstance());
        rxBody.SetCollisionProxy(eProxy);
        rxBody.SetDefinition(Tolva_Physics_RigidBodyDefinitionTestAccess::CreateFromBox(rxBox));
        rxBody.InitialiseFromDefinition();
        return rxBody;
    }

    RecordingNeighbours m_xNeighbours;
};

TEST_F(Tolva_Physics_RigidBodyInstanceTest, EveryKindStartsFromTheInitialValuesEvenOnAReusedRecord)
{
    struct Kind
    {
        int (*pfnCreate)();
        Body* (*pfnList)();
        uint32_t uExtraFlags;
        bool bMarksStaticChanged;
    };
    // The types differ in their flag bit, 0x20 for static and 0x40 for externally controlled, and
    // in that only a new static body tells the broad phase that the static objects changed.
    const Kind axKinds[] = {
        {&Body::CreateDynamicInstance, &Body::GetDynamicList, 0u, false},
        {&Body::CreateStaticInstance, &Body::GetStaticList, 0x20u, true},
        {&Body::CreateExternallyControlledInstance, &Body::GetExternallyControlledList, 0x40u, false},
    };
    for (const Kind& rxKind : axKinds)
    {
        // The second round gets the record that the first one altered and freed, so a field that
        // creation forgets to set shows up there.
        for (int iRound = 0; iRound < 2; ++iRound)
        {
            // Clears the static-changed mark, so that what is read below can only come from this
            // creation.
            Tolva_Physics_Broadphase_System::Test_Reset();
            const int iHandle = rxKind.pfnCreate();
            Body* const pxBody = Body::GetInstance(iHandle);
            ASSERT_NE(pxBody, nullptr);
            EXPECT_EQ(rxKind.pfnList(), pxBody);
            EXPECT_EQ(pxBody->GetFlags(), 0x40002002u | rxKind.uExtraFlags);
            EXPECT_EQ(pxBody->GetReactionFlags(), 7u);
            EXPECT_EQ(Tolva_Physics_Broadphase_System::GetStaticObjectsChanged(), rxKind.bMarksStaticChanged);
            EXPECT_EQ(pxBody->GetHandle(), iHandle);
            EXPECT_EQ(pxBody->GetHandleToIgnore(), -1);
            EXPECT_EQ(pxBody->GetAssociatedEntityGuid(), 999u);
            EXPECT_EQ(pxBody->GetAssociatedEntityGuidToIgnore(), 0u);
            EXPECT_EQ(pxBody->GetCollisionGroups(), 0xFFFFFFFFu);
            EXPECT_EQ(pxBody->GetCollisionGroupsToCollideWith(), 0xFFFFFFFFu);
            EXPECT_EQ(pxBody->GetGravityScale(), 1.0f);
            EXPECT_EQ(pxBody->GetElasticity(), 0.5f);
            EXPECT_EQ(pxBody->GetFriction(), 1.0f);
            EXPECT_EQ(pxBody->GetInvMass(), 1.0f);
            EXPECT_EQ(pxBody->GetScaledLinearDragFactor(), 0.999f);
            EXPECT_EQ(pxBody->GetScaledAngularDragFactor(), 0.99f);
            EXPECT_EQ(pxBody->GetCollisionProxy(), 0u);
            EXPECT_EQ(pxBody->GetDefinition(), nullptr);
            EXPECT_EQ(pxBody->GetOrientation(), Tolva_AMatrix3x3());
            ExpectNear(pxBody->GetOwnGravityDirection(), Tolva_AVector3(0.0f, 1.0f, 0.0f), 0.0f, "own gravity");
            EXPECT_TRUE(pxBody->GetCollisionTestAABB().IsEmpty());
            EXPECT_EQ(pxBody->GetRestFrame(), nullptr);

            // Leave the record changed for the next owner of the handle.
            pxBody->SetFlags(0x80u);
            // The values written here differ from the initial ones, so a leftover cannot pass for
            // a fresh start.
            pxBody->SetInvMass(4.0f);
            pxBody->SetDrag(0.5f);
            pxBody->SetCollisionProxy(COLLISION_PROXY_SPHERE);
            pxBody->SetVelocitiesOfBody(Tolva_AVector3(1, 2, 3), Tolva_AVector3(4, 5, 6));
            pxBody->SetDefinition(Tolva_Physics_RigidBodyDefinitionTestAccess::CreateFromBox({-1, 1, -1, 1, -1, 1}));
            pxBody->InitialiseFromDefinition();
            Body::Destroy(iHandle);
            EXPECT_EQ(Body::GetInstance(iHandle), nullptr);
            // The flags passed to SetFlags above hold neither type bit, and still the destroy has
            // to take the body out of the list it was created in.
            EXPECT_EQ(rxKind.pfnList(), nullptr);
        }
    }
}

TEST_F(Tolva_Physics_RigidBodyInstanceTest, HandlesComeInBlocksOfEightAndFreedOnesGoOutFirst)
{
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Body::CreateDynamicInstance(), i);
    Body::Destroy(3);
    Body::Destroy(5);
    // Which of the two freed handles goes out first is left open, so they are sorted before the
    // check. The type of the body plays no part: static and dynamic bodies share the handles.
    std::vector<int> xReused = {Body::CreateStaticInstance(), Body::CreateDynamicInstance()};
    std::sort(xReused.begin(), xReused.end());
    EXPECT_EQ(xReused, (std::vector<int>{3, 5}));

    // The ninth body opens the block of handles 8 to 15; blocks are searched
    // newest first, and a new one is made only when all are full.
    for (int i = 8; i < 16; ++i)
        EXPECT_EQ(Body::CreateDynamicInstance(), i);
    // Handle 10 lies in the newer block, 8 to 15, and so goes out before 3 although 3 was freed
    // last. With both blocks full again the next body opens a third one at 16.
    Body::Destroy(10);
    Body::Destroy(3);
    EXPECT_EQ(Body::CreateDynamicInstance(), 10);
    EXPECT_EQ(Body::CreateDynamicInstance(), 3);
    EXPECT_EQ(Body::CreateDynamicInstance(), 16);

    // These are the negative handle, a free place in the block 16 to 23, the first handle past
    // that block, and one far beyond. Looking them up must give null and destroying them must do
    // nothing.
    const int aiUnresolved[] = {-1, 17, 24, 1000};
    for (int iHandle : aiUnresolved)
    {
        EXPECT_EQ(Body::GetInstance(iHandle), nullptr) << iHandle;
        Body::Destroy(iHandle);
    }
    // The four are 3, 5, 10 and then 3 once more.
    EXPECT_EQ(m_xNeighbours.xPairingRemovals.size(), 4u) << "only the resolved destroys reach the pairings";
}

TEST_F(Tolva_Physics_RigidBodyInstanceTest, TypeListsTakeNewBodiesAtTheHeadAndUnlinkFromAnyPlace)
{
    const int iA = Body::CreateDynamicInstance();
    const int iStatic = Body::CreateStaticInstance();
    const int iB = Body::CreateDynamicInstance();
    const int iExternal = Body::CreateExternallyControlledInstance();
    const int iC = Body::CreateDynamicInstance();
    const int iD = Body::CreateDynamicInstance();
    EXPECT_EQ(ListHandles(Body::GetDynamicList()), (std::vector<int>{iD, iC, iB, iA}));
    EXPECT_EQ(ListHandles(Body::GetStaticList()), (std::vector<int>{iStatic}));
    EXPECT_EQ(ListHandles(Body::GetExternallyControlledList()), (std::vector<int>{iExternal}));

    struct Step
    {
        int iDestroy;
        std::vector<int> xDynamicAfter;
    };
    // The removals take a body from the middle, then the head, then the tail and last the sole one
    // left, which are the four ways an unlink can touch its neighbours and the head pointer.
    const Step axSteps[] = {{iB, {iD, iC, iA}}, {iD, {iC, iA}}, {iA, {iC}}, {iC, {}}};
    for (const Step& rxStep : axSteps)
    {
        Body::Destroy(rxStep.iDestroy);
        EXPECT_EQ(ListHandles(Body::GetDynamicList()), rxStep.xDynamicAfter);
    }
    // A body made after the removals links in front again.
    const int iE = Body::CreateDynamicInstance();
    EXPECT_EQ(ListHandles(Body::GetDynamicList()), (std::vector<int>{iE}));
    EXPECT_EQ(ListHandles(Body::GetStaticList()), (std::vector<int>{iStatic}));
}

TEST_F(Tolva_Physics_RigidBodyInstanceTest, DestroyReleasesWhatTheRecordHoldsSoTheNextOwnerStartsClean)
{
    // A body can own a rest frame or be linked to another's, and the destroy has to undo each
    // differently, hence the two rounds.
    for (bool bProvidesFrame : {false, true})
    {
        // Empties the recorder in place, so each round sees its own removals alone.
        m_xNeighbours = RecordingNeighbours();
        Body& rxBody = CreateWithBox({-1, 1, -2, 2, -3, 3});
        const int iHandle = rxBody.GetHandle();
        // Both counts are taken before the body gets its clusters and its cached face, so they
        // must be reached again after the destroy.
        const unsigned int uClusters = ClustersInUse();
        const unsigned int uFaces = CacheFacesInUse();
        Access::SetContactClusters(rxBody, MakeClusters(3));
        // A value other than the default, so that the default found on the reused record proves a
        // reset.
        rxBody.SetFlagsOfPolysToIgnore(0x30);
        PutFaceInCache(rxBody);
        Body& rxPlatform = *Body::GetInstance(Body::CreateExternallyControlledInstance());
        rxPlatform.SetUseAsRestFrame(true);
        Tolva_Physics_RestFrame* const pxPlatformFrame = rxPlatform.GetOwnedRestFrame();
        ASSERT_NE(pxPlatformFrame, nullptr);
        if (bProvidesFrame)
            rxBody.SetUseAsRestFrame(true);
        else
            rxBody.LinkToRestFrame(pxPlatformFrame);
        // Kept because the body can no longer be asked for its frame after the destroy, while the
        // frame itself is still looked at below.
        Tolva_Physics_RestFrame* const pxFrame = rxBody.GetRestFrame();
        // The body is the sole partner in the first constraint and partner B in the second, whose
        // partner A, the platform, lives on. Both have to break, or they would act on whichever
        // body gets the handle next.
        Tolva_Physics_Constraint_OneBody xHeld(Tolva_AVector3(), Tolva_AMatrix3x3(), iHandle);
        Tolva_Physics_Constraint_TwoBody xJoined(Tolva_AVector3(), Tolva_AMatrix3x3(), rxPlatform.GetHandle(), iHandle);

        Body::Destroy(iHandle);
        // The constraints break and forget the handle the next owner gets.
        EXPECT_TRUE(xHeld.IsBroken());
        EXPECT_EQ(xHeld.GetBody().GetHandle(), -1);
        EXPECT_TRUE(xJoined.IsBroken());
        EXPECT_EQ(xJoined.GetBodyB().GetHandle(), -1);
        // Just one removal, made for this body. Its address still serves for comparison, since the
        // record stays in its block after the destroy.
        EXPECT_EQ(m_xNeighbours.xPairingRemovals, (std::vector<const Body*>{&rxBody}));
        EXPECT_EQ(ClustersInUse(), uClusters) << "the clusters are back in their pool";
        EXPECT_EQ(CacheFacesInUse(), uFaces) << "the cache's nodes are back in their pool";
        // Its own frame is given up; the platform's loses the body's link.
        if (bProvidesFrame)
        {
            EXPECT_EQ(pxFrame->GetParent(), nullptr);
        }
        // The platform's frame must survive in both rounds with its parent intact and no link left
        // over from the destroyed body.
        EXPECT_EQ(pxPlatformFrame->GetParent(), &rxPlatform);
        EXPECT_EQ(pxPlatformFrame->GetLinkCount(), 0u);
        EXPECT_TRUE(rxBody.GetConstraints().IsEmpty());
        EXPECT_EQ(rxBody.GetConstraints().GetTail(), nullptr);

        // The handle's next owner gets the same record.
        ASSERT_EQ(Body::CreateDynamicInstance(), iHandle);
        Body& rxReused = *Body::GetInstance(iHandle);
        // The same address shows that the checks below really look at the used record and not at a
        // new one.
        EXPECT_EQ(&rxReused, &rxBody);
        EXPECT_EQ(rxReused.GetContactClusters(), nullptr);
        EXPECT_TRUE(CacheIsEmpty(rxReused));
        EXPECT_EQ(rxReused.GetFlagsOfPolysToIgnore(), Tolva_Physics_EnvironmentCache::kuDefaultFlagsToIgnore);
        EXPECT_EQ(rxReused.GetRestFrame(), nullptr);
        EXPECT_EQ(rxReused.GetFlags() & Body::uFLAG_PROVIDES_REST_FRAME, 0u);
        EXPECT_EQ(rxReused.GetDefinition(), nullptr);
        EXPECT_EQ(rxReused.GetWorldVertices(), nullptr);
        Body::Destroy(iHandle);
        Body::Destroy(rxPlatform.GetHandle());
        EXPECT_EQ(ClustersInUse(), uClusters);
        // Counts unlinks that did not match a link; it stays at zero if each link is undone
        // exactly once.
        EXPECT_EQ(Tolva_Physics_RestFrame::GetUnlinkMiscounts(), 0u);
    }

    // A dynamic body comes and goes without touching the static-changed mark. For the static body
    // the mark is cleared after its creation, which sets it too, so the last check sees the
    // destroy alone.
    Tolva_Physics_Broadphase_System::Test_Reset();
    Body::Destroy(Body::CreateDynamicInstance());
    EXPECT_FALSE(Tolva_Physics_Broadphase_System::GetStaticObjectsChanged());
    const int iStatic = Body::CreateStaticInstance();
    Tolva_Physics_Broadphase_System::Test_Reset();
    Body::Destroy(iStatic);
    EXPECT_TRUE(Tolva_Physics_Broadphase_System::GetStaticObjectsChanged());
}

TEST_F(Tolva_Physics_RigidBodyInstanceTest, ResetDestroysEveryBodyAndWhatItHolds)
{
    Body& rxA = CreateWithBox({-1, 1, -1, 1, -1, 1});
    CreateWithBox({0, 2, 0, 2, 0, 2});
    const unsigned int uClusters = ClustersInUse();
    const unsigned int uFaces = CacheFacesInUse();
    Access::SetContactClusters(rxA, MakeClusters(2));
    PutFaceInCache(rxA);
    // This is just an address, so the reset may drop the list node but must not read the
    // constraint behind it.
    rxA.AddConstraint(Fake<Tolva_Physics_Constraint>(1));
    // Together with the two dynamic bodies these take the handles 2 to 10, so the reset has to go
    // through more than one block of eight.
    for (int i = 0; i < 9; ++i)
        Body::CreateStaticInstance();
    rxA.SetFlags(rxA.GetFlags() | Body::uFLAG_REPORT_OBJECT_COLLISIONS);
    ASSERT_NE(rxA.AddObjectCollisionReport(Body::GetInstance(8), 0), nullptr);
    // The partial lists hold pointers to bodies. Filled here with the two dynamic ones, they must
    // be emptied by the reset, or they would point at freed records.
    Body::FillPartialLists();
    ASSERT_EQ(Body::GetPartialList_InvalidDynamicBroadphase(true, true).GetCount(), 2u);

    Body::Reset();
    EXPECT_EQ(Body::GetDynamicList(), nullptr);
    EXPECT_EQ(Body::GetStaticList(), nullptr);
    EXPECT_EQ(Body::GetInstance(0), nullptr);
    EXPECT_EQ(Body::GetInstance(8), nullptr);
    EXPECT_EQ(ClustersInUse(), uClusters);
    EXPECT_EQ(CacheFacesInUse(), uFaces);
    EXPECT_EQ(Body::GetPartialList_InvalidDynamicBroadphase(true, true).GetCount(), 0u) << "no list keeps a freed body";
    EXPECT_EQ(Tolva_Physics_CollisionReport::GetObjectReportPool().GetNumAllocated(), 0u);
    // Handles start again from 0, as if no block had been made before.
    EXPECT_EQ(Body::CreateDynamicInstance(), 0);
}

TEST_F(Tolva_Physics_RigidBodyInstanceTest, InitialiseFromDefinitionPlacesTheBodyInTheWorld)
{
    Body& rxBody = *Body::GetInstance(Body::CreateStaticInstance());
    Access::SetPosition(rxBody, Tolva_AVector3(10.0f, 0.0f, 0.0f));
    Access::SetOrientation(rxBody, g_xQuarterTurnZ);
    const unsigned int uClusters = ClustersInUse();
    // Clusters and a cached face that belong to the former place of the body; initialising has to
    // drop both and give the clusters back.
    Access::SetContactClusters(rxBody, MakeClusters(1));
    PutFaceInCache(rxBody);
    rxBody.SetDefinition(Tolva_Physics_RigidBodyDefinitionTestAccess::CreateFromBox({0, 2, 0, 4, 0, 6}));
    // Creating a static body has already set the mark, so it is cleared here to see the effect of
    // initialising.
    Tolva_Physics_Broadphase_System::Test_Reset();
    rxBody.InitialiseFromDefinition();

    // Box centre (1, 2, 3) turned: 1 row0 + 2 row1 + 3 row2.
    ExpectNear(rxBody.GetCentreOfMass(), Tolva_AVector3(8.0f, 1.0f, 3.0f), 1e-6f, "centre of mass");
    ExpectNear(rxBody.GetPreviousCentreOfMass(), Tolva_AVector3(8.0f, 1.0f, 3.0f), 1e-6f, "previous");
    ASSERT_NE(rxBody.GetWorldVertices(), nullptr);
    // Corner 7 is the one with the three largest coordinates, (2, 4, 6). Turned it is (-4, 2, 6),
    // and with the position added (6, 2, 6). Corner 0 is the local origin and so lies at the
    // position itself.
    ExpectNear(rxBody.GetWorldVertices()[7], Tolva_AVector3(6.0f, 2.0f, 6.0f), 1e-6f, "corner 7");
    ExpectNear(rxBody.GetPreviousWorldVertices()[7], Tolva_AVector3(6.0f, 2.0f, 6.0f), 1e-6f, "previous corner 7");
    ExpectNear(rxBody.GetWorldVertices()[0], Tolva_AVector3(10.0f, 0.0f, 0.0f), 1e-6f, "corner 0");
    EXPECT_TRUE(Tolva_Physics_Broadphase_System::GetStaticObjectsChanged());
    EXPECT_EQ(rxBody.GetContactClusters(), nullptr);
    EXPECT_EQ(ClustersInUse(), uClusters);
    EXPECT_TRUE(CacheIsEmpty(rxBody));
    EXPECT_FALSE(rxBody.IsRenderingPositionValid());
    // Turned half extents (1, 2, 3) span 2, 1 and 3 along world x, y and z.
    ExpectBox(rxBody.GetCollisionTestAABB(), Tolva_Bounding_Box(6.0f, 10.0f, 0.0f, 2.0f, 0.0f, 6.0f));

    // Goes the other way, from the centre of mass back to the origin of the shape: (8, 1, 3) less
    // the turned centre (-2, 1, 3) is the position the body was given.
    rxBody.CalculateRenderingPosition();
    EXPECT_TRUE(rxBody.IsRenderingPositionValid());
    ExpectNear(rxBody.GetPosition(), Tolva_AVector3(10.0f, 0.0f, 0.0f), 1e-6f, "rendering position");
}

TEST_F(Tolva_Physics_RigidBodyInstanceTest, CollisionTestBoxCoversTheLastMove)
{
    struct Case
    {
        uint32_t eProxy;
        Tolva_Bounding_Box xExpected;
    };
    // Half extents (1, 2, 3) turned a quarter about z; moved from (0, 0, 0)
    // to (5, -1, 0).
    const Case axCases[] = {
        {COLLISION_PROXY_BOX, {-2.0f, 7.0f, -2.0f, 1.0f, -3.0f, 3.0f}},
        {COLLISION_PROXY_CYLINDER, {-2.0f, 7.0f, -2.0f, 1.0f, -3.0f, 3.0f}},
        {COLLISION_PROXY_SPHERE, {-3.0f, 8.0f, -4.0f, 3.0f, -3.0f, 3.0f}},
        {COLLISION_PROXY_CAPSULE, {-3.0f, 8.0f, -4.0f, 3.0f, -3.0f, 3.0f}},
    };
    for (const Case& rxCase : axCases)
    {
        Body& rxBody = CreateWithBox({-1, 1, -2, 2, -3, 3}, rxCase.eProxy);
        Access::SetOrientation(rxBody, g_xQuarterTurnZ);
        // The current centre comes first and the previous one second; their order makes no
        // difference to the box around both.
        Access::SetCentresOfMass(rxBody, Tolva_AVector3(5.0f, -1.0f, 0.0f), Tolva_AVector3());
        rxBody.SetCollisionTestAABB(false);
        ExpectBox(rxBody.GetCollisionTestAABB(), rxCase.xExpected);
        // With false the cache is left alone, so its box is still empty at this point.
        EXPECT_TRUE(rxBody.GetEnvironmentCache().GetBox().IsEmpty());
        // The cache then holds the box grown by the margin 0.1.
        rxBody.SetCollisionTestAABB(true);
        Tolva_Bounding_Box xCached = rxCase.xExpected;
        xCached.Grow(0.1f);
        ExpectBox(rxBody.GetEnvironmentCache().GetBox(), xCached);
    }

    // Without a definition there are no extents to build a box from, and the test box stays empty
    // even when the cache is asked for.
    Body& rxBare = *Body::GetInstance(Body::CreateDynamicInstance());
    rxBare.SetCollisionTestAABB(true);
    EXPECT_TRUE(rxBare.GetCollisionTestAABB().IsEmpty());
}

TEST_F(Tolva_Physics_RigidBodyInstanceTest, InverseInertiaByShapeKindAndBodyType)
{
    struct Case
    {
        const char* pszName;
        uint32_t eProxy;
        Tolva_Bounding_Box xBox;
        uint32_t uFlags;
        uint32_t uReactionFlags;
        Tolva_AVector3 xDiagonal;
        Tolva_AVector3 xWorldDiagonal;   // identity orientation
    };
    const float fBoxX = 6.0f / 13.0f;
    // At an inverse mass of 2 the box with sides 2, 4, 6 has 12 * 2 / (16 + 36) = 6/13 about x.
    // The sphere takes the largest half extent as radius: 2.5 * 2 / 9 = 5/9. Sides are raised to
    // at least 0.1 and radii to 0.05, which keeps the point shapes finite: 24 / 0.02 = 1200 and 5
    // / 0.0025 = 2000. A plain actor keeps its own diagonal but has none in the world, so impulses
    // cannot turn it.
    const Case axCases[] = {
        {"box", 0, {-1, 1, -2, 2, -3, 3}, 0x40002002, 7, {fBoxX, 0.6f, 1.2f}, {fBoxX, 0.6f, 1.2f}},
        {"kind above 5", 9, {-1, 1, -2, 2, -3, 3}, 0x40002002, 7, {fBoxX, 0.6f, 1.2f}, {fBoxX, 0.6f, 1.2f}},
        {"sphere", 1, {-1, 1, -2, 2, -3, 3}, 0x40002002, 7, {5.0f / 9.0f, 5.0f / 9.0f, 5.0f / 9.0f}, {5.0f / 9.0f, 5.0f / 9.0f, 5.0f / 9.0f}},
        {"thin box", 0, {-0.01f, 0.01f, -1, 1, -1, 1}, 0x40002002, 7, {3.0f, 6.0f / 1.0025f, 6.0f / 1.0025f}, {3.0f, 6.0f / 1.0025f, 6.0f / 1.0025f}},
        {"point box", 0, {0, 0, 0, 0, 0, 0}, 0x40002002, 7, {1200.0f, 1200.0f, 1200.0f}, {1200.0f, 1200.0f, 1200.0f}},
        {"point sphere", 1, {0, 0, 0, 0, 0, 0}, 0x40002002, 7, {2000.0f, 2000.0f, 2000.0f}, {2000.0f, 2000.0f, 2000.0f}},
        {"static", 0, {-1, 1, -2, 2, -3, 3}, 0x40002022, 7, {}, {}},
        {"externally controlled", 0, {-1, 1, -2, 2, -3, 3}, 0x40002042, 7, {}, {}},
        {"actor", 0, {-1, 1, -2, 2, -3, 3}, 0x40002082, 7, {fBoxX, 0.6f, 1.2f}, {}},
        {"vehicle actor", 0, {-1, 1, -2, 2, -3, 3}, 0x40002182, 7, {fBoxX, 0.6f, 1.2f}, {fBoxX, 0.6f, 1.2f}},
        {"vehicle actor, y only", 0, {-1, 1, -2, 2, -3, 3}, 0x40002182, 0x17, {fBoxX, 0.6f, 1.2f}, {0.0f, 0.6f, 0.0f}},
        {"dynamic, y only flag", 0, {-1, 1, -2, 2, -3, 3}, 0x40002002, 0x17, {fBoxX, 0.6f, 1.2f}, {fBoxX, 0.6f, 1.2f}},
    };
    for (const Case& rxCase : axCases)
    {
        Body& rxBody = CreateWithBox(rxCase.xBox, rxCase.eProxy);
        // Flags and reaction flags go in before the inverse mass, because the tensors checked
        // below are those worked out for the new mass and depend on both.
        rxBody.SetFlags(rxCase.uFlags);
        rxBody.SetReactionFlags(rxCase.uReactionFlags);
        rxBody.SetInvMass(2.0f);
        ExpectNear(rxBody.GetInvInertiaTensorBodyDiagonal(), rxCase.xDiagonal, 1e-3f, rxCase.pszName);
        const Tolva_AMatrix3x3& rxWorld = rxBody.GetInvInertiaTensorDiagonal();
        ExpectNear(Tolva_AVector3(rxWorld.row[0].x, rxWorld.row[1].y, rxWorld.row[2].z), rxCase.xWorldDiagonal, 1e-3f,
                   rxCase.pszName);
        EXPECT_EQ(rxWorld.row[0].y, 0.0f) << rxCase.pszName;

        // An inverse mass that is not a number leaves everything as it was.
        rxBody.SetInvMass(std::nanf(""));
        EXPECT_EQ(rxBody.GetInvMass(), 2.0f) << rxCase.pszName;
        ExpectNear(rxBody.GetInvInertiaTensorBodyDiagonal(), rxCase.xDiagonal, 1e-3f, rxCase.pszName);
    }

    // There is no box to measure, so the diagonal stays zero and the body cannot be turned by an
    // impulse.
    Body& rxBare = *Body::GetInstance(Body::CreateDynamicInstance());
    rxBare.SetInvMass(3.0f);
    ExpectNear(rxBare.GetInvInertiaTensorBodyDiagonal(), Tolva_AVector3(), 0.0f, "no definition");
}

TEST_F(Tolva_Physics_RigidBodyInstanceTest, WorldTensorTurnsWithTheBody)
{
    Body& rxBody = CreateWithBox({-1, 1, -2, 2, -3, 3});
    rxBody.SetInvMass(2.0f);
    const Tolva_AVector3 xDiagonal = rxBody.GetInvInertiaTensorBodyDiagonal();

    // An orientation about no particular axis: the tensor must scale each
    // body axis (in world space) by its own diagonal value.
    const float fA = 0.7f;
    const float fB = -1.1f;
    // A turn of 0.7 about y combined with one of -1.1 about x mixes the axes, so a wrong order of
    // factors or a missing transpose shows, which a quarter turn could hide.
    const Tolva_AMatrix3x3 xAboutY(Tolva_AVector3(std::cos(fA), 0.0f, -std::sin(fA)), Tolva_AVector3(0.0f, 1.0f, 0.0f),
                                   Tolva_AVector3(std::sin(fA), 0.0f, std::cos(fA)));
    const Tolva_AMatrix3x3 xAboutX(Tolva_AVector3(1.0f, 0.0f, 0.0f), Tolva_AVector3(0.0f, std::cos(fB), std::sin(fB)),
                                   Tolva_AVector3(0.0f, -std::sin(fB), std::cos(fB)));
    const Tolva_AMatrix3x3 axOrientations[] = {g_xQuarterTurnZ, xAboutY * xAboutX};
    for (const Tolva_AMatrix3x3& rxOrientation : axOrientations)
    {
        Access::SetOrientation(rxBody, rxOrientation);
        // The world tensor is a stored value that belongs to one orientation, so it is worked out
        // again after the turn is set.
        rxBody.CalculateWorldInvInertiaTensor();
        const Tolva_AMatrix3x3& rxTensor = rxBody.GetInvInertiaTensorDiagonal();
        // Row k is a body axis in world space, so the tensor has to return it along itself, scaled
        // by diagonal entry k.
        for (int k = 0; k < 3; ++k)
            ExpectNear(rxTensor.TransformByTranspose(rxOrientation.row[k]), rxOrientation.row[k] * xDiagonal[k], 1e-5f,
                       "body axis");
        // An inverse inertia tensor is symmetric by nature; entries that drift apart would make
        // the two ways of multiplying by it disagree.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(rxTensor.row[i][j], rxTensor.row[j][i], 1e-6f) << "symmetric";
    }
}

TEST_F(Tolva_Physics_RigidBodyInstanceTest, DragIsRaisedToTheGameTimeScale)
{
    struct Case
    {
        float fTimeScale;
        float fFactor;
        float fExpectedFactor;
        float fExpectedScaled;
    };
    // The scaled factor is the factor to the power of the time scale: 0.81 at half speed gives
    // 0.9, and a scale of 0 gives 1, no drag while time stands still. Factors are held between 0
    // and 1 first, since a negative one to a broken power is not a number.
    const Case axCases[] = {
        {1.0f, 0.9f, 0.9f, 0.9f},   {0.5f, 0.81f, 0.81f, 0.9f}, {0.0f, 0.5f, 0.5f, 1.0f},
        {0.25f, 0.0f, 0.0f, 0.0f},  {0.5f, -0.5f, 0.0f, 0.0f},  {0.5f, 1.5f, 1.0f, 1.0f},
    };
    for (const Case& rxCase : axCases)
    {
        Body& rxBody = *Body::GetInstance(Body::CreateDynamicInstance());
        // The time scale is set before the factors, because setting a factor already scales it by
        // the current time scale.
        Tolva_Physics_System::SetGameTimeScale(rxCase.fTimeScale);
        rxBody.SetDrag(rxCase.fFactor);
        rxBody.SetAngularDrag(rxCase.fFactor);
        EXPECT_FLOAT_EQ(rxBody.GetLinearDragFactor(), rxCase.fExpectedFactor);
        EXPECT_NEAR(rxBody.GetScaledLinearDragFactor(), rxCase.fExpectedScaled, 1e-6f) << rxCase.fFactor;
        EXPECT_NEAR(rxBody.GetScaledAngularDragFactor(), rxCase.fExpectedScaled, 1e-6f) << rxCase.fFactor;
        EXPECT_EQ(rxBody.GetDragTimeScale(), rxCase.fTimeScale);
        EXPECT_FALSE(std::isnan(rxBody.GetScaledLinearDragFactor()));
    }

    Tolva_Physics_System::SetGameTimeScale(1.0f);
    Body& rxBody = *Body::GetInstance(Body::CreateDynamicInstance());
    rxBody.SetDrag(0.64f);
    rxBody.SetAngularDrag(0.25f);
    // Changes within 1e-5 are not worth the powers.
    Tolva_Physics_System::SetGameTimeScale(0.999995f);
    rxBody.UpdateGameTimeScaledDrag();
    EXPECT_EQ(rxBody.GetDragTimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(rxBody.GetScaledLinearDragFactor(), 0.64f);
    Tolva_Physics_System::SetGameTimeScale(0.5f);
    // The powers are taken from the unscaled factors, not from the values scaled before: 0.64 and
    // 0.25 to the power 0.5 give 0.8 and 0.5.
    rxBody.UpdateGameTimeScaledDrag();
    EXPECT_EQ(rxBody.GetDragTimeScale(), 0.5f);
    EXPECT_FLOAT_EQ(rxBody.GetScaledLinearDragFactor(), 0.8f);
    EXPECT_FLOAT_EQ(rxBody.GetScaledAngularDragFactor(), 0.5f);

    // One factor alone leaves the stored scale; values that are not numbers
    // change nothing.
    rxBody.CalculateGameTimeScaledLinearDrag(1.0f);
    EXPECT_FLOAT_EQ(rxBody.GetScaledLinearDragFactor(), 0.64f);
    EXPECT_EQ(rxBody.GetDragTimeScale(), 0.5f);
    // A NaN is tried in three places: as a factor, as a scale passed in, and as the system's time
    // scale. The earlier values have to survive the three.
    rxBody.SetDrag(std::nanf(""));
    rxBody.CalculateGameTimeScaledAngularDrag(std::nanf(""));
    Tolva_Physics_System::SetGameTimeScale(std::nanf(""));
    rxBody.UpdateGameTimeScaledDrag();
    EXPECT_FLOAT_EQ(rxBody.GetLinearDragFactor(), 0.64f);
    EXPECT_FLOAT_EQ(rxBody.GetScaledAngularDragFactor(), 0.5f);
    EXPECT_EQ(rxBody.GetDragTimeScale(), 0.5f);
}

TEST_F(Tolva_Physics_RigidBodyInstanceTest, GravityDirectionOwnOrTheWorlds)
{
    Body& rxBody = *Body::GetInstance(Body::CreateDynamicInstance());
    struct Case
    {
        Tolva_AVector3 xSet;
        Tolva_AVector3 xStored;
    };
    const float fNaN = std::nanf("");
    // Directions are stored at unit length: (0, 3, 4) is divided by 5. A zero vector has no
    // direction and is stored as zero, and one NaN component makes the whole vector zero.
    const Case axCases[] = {
        {{0.0f, 3.0f, 4.0f}, {0.0f, 0.6f, 0.8f}},
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {{fNaN, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {{-2.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}},
    };
    for (const Case& rxCase : axCases)
    {
        rxBody.SetOwnGravityDirection(rxCase.xSet);
        ExpectNear(rxBody.GetOwnGravityDirection(), rxCase.xStored, 1e-6f, "own direction");
    }
    // The last row left (-1, 0, 0) as own direction, but without the flag the body still follows
    // the world's. Setting the flag is what switches over.
    ExpectNear(rxBody.GetGravityDirection(), Tolva_AVector3(0.0f, 1.0f, 0.0f), 0.0f, "world");
    rxBody.SetFlags(rxBody.GetFlags() | Body::uFLAG_USE_OWN_GRAVITY_DIRECTION);
    ExpectNear(rxBody.GetGravityDirection(), Tolva_AVector3(-1.0f, 0.0f, 0.0f), 0.0f, "own");
}

TEST_F(Tolva_Physics_RigidBodyInstanceTest, ExtentsAlongAnAxisAndVelocityOfAPoint)
{
    Body& rxBody = CreateWithBox({-1, 1, -2, 2, -3, 3});
    Access::SetOrientation(rxBody, g_xQuarterTurnZ);
    Access::SetCentresOfMass(rxBody, Tolva_AVector3(5.0f, 1.0f, 0.0f), Tolva_AVector3());
    struct Case
    {
        Tolva_AVector3 xAxis;
        float fMin, fMax;
    };
    const float fRoot = 0.70710677f;
    // Turned, the half extents are (2, 1, 3) about the centre (5, 1, 0), which gives 3 to 7 along
    // x. On the diagonal the centre projects to 6 * fRoot and the reach is (2 + 1) * fRoot. An
    // axis pointing backwards must still give the smaller value as the minimum.
    const Case axCases[] = {
        {{1, 0, 0}, 3.0f, 7.0f},
        {{0, 1, 0}, 0.0f, 2.0f},
        {{0, 0, -1}, -3.0f, 3.0f},
        {{fRoot, fRoot, 0}, 6.0f * fRoot - 3.0f * fRoot, 6.0f * fRoot + 3.0f * fRoot},
    };
    for (const Case& rxCase : axCases)
    {
        float fMin = 0.0f;
        float fMax = 0.0f;
        rxBody.GetExtentsAlongAxis(rxCase.xAxis, fMin, fMax);
        EXPECT_NEAR(fMin, rxCase.fMin, 1e-5f);
        EXPECT_NEAR(fMax, rxCase.fMax, 1e-5f);
    }

    // The point lies at (1, 0, 0) from the centre, so the spin of 2 about z adds (0, 2, 0) to the
    // linear (1, 0, 0).
    rxBody.SetVelocitiesOfBody(Tolva_AVector3(1.0f, 0.0f, 0.0f), Tolva_AVector3(0.0f, 0.0f, 2.0f));
    ExpectNear(rxBody.CalculateVelocityOfPointOnBody(Tolva_AVector3(6.0f, 1.0f, 0.0f)), Tolva_AVector3(1.0f, 2.0f, 0.0f),
               0.0f, "point velocity");
    rxBody.ZeroMomentum();
    // The nines make sure that the zeros found afterwards were written by the call and were not
    // there before.
    Tolva_AVector3 xLinear(9, 9, 9);
    Tolva_AVector3 xAngular(9, 9, 9);
    rxBody.GetVelocitiesOfBody(xLinear, xAngular);
    ExpectNear(xLinear, Tolva_AVector3(), 0.0f, "linear");
    ExpectNear(xAngular, Tolva_AVector3(), 0.0f, "angular");
}

TEST_F(Tolva_Physics_RigidBodyInstanceTest, FlushAndIgnoreDropCachedData)
{
    Body& rxDynamic = *Body::GetInstance(Body::CreateDynamicInstance());
    Body& rxStatic = *Body::GetInstance(Body::CreateStaticInstance());
    const unsigned int uClusters = ClustersInUse();
    Access::SetContactClusters(rxDynamic, MakeClusters(2));
    PutFaceInCache(rxDynamic);
    PutFaceInCache(rxStatic);
    // The flag stands for a report already sent, so a flush has to clear it along with the cached
    // data.
    rxDynamic.SetFlags(rxDynamic.GetFlags() | Body::uFLAG_ENVIRONMENT_EFFECT_REPORTED);

    // One call has to reach bodies of different types, here one in the dynamic and one in the
    // static list.
    Body::FlushCachedDataForAllInstances();
    EXPECT_TRUE(CacheIsEmpty(rxDynamic));
    EXPECT_TRUE(CacheIsEmpty(rxStatic));
    EXPECT_EQ(rxDynamic.GetContactClusters(), nullptr);
    EXPECT_EQ(ClustersInUse(), uClusters);
    EXPECT_EQ(rxDynamic.GetFlags() & Body::uFLAG_ENVIRONMENT_EFFECT_REPORTED, 0u);

    // Ignoring flushes; on a static body either way marks the broad phase.
    for (bool bIgnore : {true, false})
    {
        Tolva_Physics_Broadphase_System::Test_Reset();
        // The cache is filled again in each round, so that the round with false can show that it
        // is left alone.
        PutFaceInCache(rxStatic);
        rxStatic.SetIgnore(bIgnore);
        EXPECT_EQ(rxStatic.IsIgnore(), bIgnore);
        EXPECT_EQ(CacheIsEmpty(rxStatic), bIgnore);
        EXPECT_TRUE(Tolva_Physics_Broadphase_System::GetStaticObjectsChanged());
    }
    // Ignoring a dynamic body does not change the set of static objects, so the mark must stay
    // clear.
    Tolva_Physics_Broadphase_System::Test_Reset();
    rxDynamic.SetIgnore(true);
    EXPECT_FALSE(Tolva_Physics_Broadphase_System::GetStaticObjectsChanged());
}

TEST_F(Tolva_Physics_RigidBodyInstanceTest, ConstraintListKeepsNewestFirstAndErasesOnlyItsOwnNodes)
{
    Body& rxBody = *Body::GetInstance(Body::CreateDynamicInstance());
    Tolva_Physics_Constraint* const pxA = Fake<Tolva_Physics_Constraint>(0);
    Tolva_Physics_Constraint* const pxB = Fake<Tolva_Physics_Constraint>(1);
    Tolva_Physics_Constraint* const pxC = Fake<Tolva_Physics_Constraint>(2);
    // Reads the list anew at each call, from the head along the next links. Comparing the whole
    // contents also catches a node that was lost or linked twice.
    auto Contents = [&rxBody] {
        std::vector<Tolva_Physics_Constraint*> xValues;
        for (auto* pxNode = rxBody.GetConstraints().GetHead(); pxNode; pxNode = pxNode->m_pxNext)
            xValues.push_back(pxNode->m_xValue);
        return xValues;
    };
    rxBody.AddConstraint(pxA);
    // The first node is head and tail at once; those added later go in front, so the tail stays
    // pxA.
    EXPECT_EQ(rxBody.GetConstraints().GetTail()->m_xValue, pxA);
    rxBody.AddConstraint(pxB);
    rxBody.AddConstraint(pxC);
    EXPECT_EQ(Contents(), (std::vector<Tolva_Physics_Constraint*>{pxC, pxB, pxA}));

    struct Step
    {
        Tolva_Physics_Constraint* pxRemove;
        std::vector<Tolva_Physics_Constraint*> xAfter;
        Tolva_Physics_Constraint* pxTail;
    };
    // The steps remove a constraint that is not in the list, then the tail, the head and the last
    // one left, and then one already gone. The tail has to move back to pxB as soon as pxA goes
    // and become null with the last node.
    const Step axSteps[] = {
        {Fake<Tolva_Physics_Constraint>(3), {pxC, pxB, pxA}, pxA},
        {pxA, {pxC, pxB}, pxB},
        {pxC, {pxB}, pxB},
        {pxB, {}, nullptr},
        {pxB, {}, nullptr},
    };
    for (const Step& rxStep : axSteps)
    {
        rxBody.RemoveConstraint(rxStep.pxRemove);
        EXPECT_EQ(Contents(), rxStep.xAfter);
        auto* const pxTail = rxBody.GetConstraints().GetTail();
        EXPECT_EQ(pxTail ? pxTail->m_xValue : nullptr, rxStep.pxTail);
    }

    // A node of another body's list is not this list's to erase.
    Body& rxOther = *Body::GetInstance(Body::CreateDynamicInstance());
    // Both lists hold the same value, so only the identity of the node can tell that it belongs to
    // the other body.
    rxOther.AddConstraint(pxA);
    rxBody.AddConstraint(pxA);
    // The getter hands the list out as const, and the cast is needed to call Erase directly with a
    // foreign node, which RemoveConstraint would not allow.
    const_cast<Tolva_Physics_Constraint_List<Tolva_Physics_Constraint*>&>(rxBody.GetConstraints())
        .Erase(rxOther.GetConstraints().GetHead());
    EXPECT_EQ(Contents(), (std::vector<Tolva_Physics_Constraint*>{pxA}));
    EXPECT_FALSE(rxOther.GetConstraints().IsEmpty());
    rxBody.ClearConstraints();
    EXPECT_TRUE(rxBody.GetConstraints().IsEmpty());
}

// Records the one shape it is given, as a kind name and its numbers.
struct RecordingFunctor
{
    int iCalls = 0;
    std::string xKind;
    Tolva_Vector_3 xCentre;
    Tolva_Vector_3 axVectors[3];
    float fRadius = 0.0f;
    float fLength = 0.0f;
    // Holds the address of the mesh or the proxy behind a union, untyped so that one field serves
    // both.
    const void* pxData = nullptr;
    Tolva_AVector3 xOrigin;

    void Execute(const Tolva_ConvexHull_OBB& rxBox)
    {
        Record("box", rxBox.centre);
        for (int i = 0; i < 3; ++i)
            axVectors[i] = rxBox.axes[i];
    }
    void Execute(const Tolva_ConvexHull_Sphere& rxSphere)
    {
        Record("sphere", rxSphere.centre);
        fRadius = rxSphere.fRadius;
    }
    void Execute(const Tolva_ConvexHull_Capsule& rxCapsule)
    {
        Record("capsule", rxCapsule.centre);
        axVectors[0] = rxCapsule.axis;
        fRadius = rxCapsule.fRadius;
        fLength = rxCapsule.fHalfLength;
    }
    void Execute(const Tolva_ConvexHull_Cylinder& rxCylinder)
    {
        Record("cylinder", rxCylinder.centre);
        axVectors[0] = rxCylinder.axis;
        fRadius = rxCylinder.fRadius;
        fLength = rxCylinder.fHalfHeight;
    }
    void Execute(const Tolva_ConvexHullUnion_CollisionMesh& rxUnion)
    {
        Record("mesh union", rxUnion.centre);
        pxData = rxUnion.pxMesh;
        xOrigin = rxUnion.origin;
    }
    void Execute(const Tolva_ConvexHullUnion_CompoundProxy& rxUnion)
    {
        Record("proxy union", rxUnion.centre);
        pxData = rxUnion.pxProxy;
        xOrigin = rxUnion.origin;
    }
    // Counts calls as well, so that a shape handed over twice, or not at all, is noticed.
    void Record(const char* pszKind, const Tolva_Vector_3& rxCentre)
    {
        ++iCalls;
        xKind = pszKind;
        xCentre = rxCentre;
    }
};

TEST_F(Tolva_Physics_RigidBodyInstanceTest, ProcessConvexHullBuildsTheShapeOfTheProxyKind)
{
    // Half extents (1, 2, 3), turned a quarter about z, centre of mass
    // (5, 1, 0), shifted by (0, 0, 1). The sphere-stack axis is local z
    // (length 3), radius 2.
    Tolva_Collision_CompoundProxy xProxy;
    xProxy.SetParts({}, {{{0.0f, 0.0f, 0.0f}, 1.0f}}, {});
    xProxy.InitialiseBB();
    struct Case
    {
        uint32_t eProxy;
        bool bWithProxy;
        const char* pszKind;
        float fRadius;
        float fLength;
        Tolva_Vector_3 xFirstVector;
    };
    // Kind 7 and a compound kind without a proxy both fall back to the box, while a mesh kind
    // without a mesh gives no shape at all. The capsule's half length is the core alone, 3 - 2 =
    // 1; the cylinder has no round ends and keeps the full 3.
    const Case axCases[] = {
        {COLLISION_PROXY_BOX, false, "box", 0.0f, 0.0f, {0.0f, 1.0f, 0.0f}},
        {7, false, "box", 0.0f, 0.0f, {0.0f, 1.0f, 0.0f}},
        {COLLISION_PROXY_SPHERE, false, "sphere", 3.0f, 0.0f, {}},
        {COLLISION_PROXY_CAPSULE, false, "capsule", 2.0f, 1.0f, {0.0f, 0.0f, 1.0f}},
        {COLLISION_PROXY_CYLINDER, false, "cylinder", 2.0f, 3.0f, {0.0f, 0.0f, 1.0f}},
        {COLLISION_PROXY_COLLISION_MESH, false, "", 0.0f, 0.0f, {}},
        {COLLISION_PROXY_COMPOUND_PROXY, false, "box", 0.0f, 0.0f, {0.0f, 1.0f, 0.0f}},
        {COLLISION_PROXY_COMPOUND_PROXY, true, "proxy union", 0.0f, 0.0f, {}},
    };
    for (const Case& rxCase : axCases)
    {
        Body& rxBody = *Body::GetInstance(Body::CreateDynamicInstance());
        rxBody.SetCollisionProxy(rxCase.eProxy);
        if (rxCase.bWithProxy)
        {
            xProxy.SetParts({}, {{{0.0f, 0.0f, 0.0f}, 1.0f}}, {});
            // A definition made from the proxy leads to the union, while the same proxy kind with
            // a plain box definition ends up as a box.
            rxBody.SetDefinition(new Tolva_Physics_RigidBodyDefinition(&xProxy));
        }
        else
            rxBody.SetDefinition(Tolva_Physics_RigidBodyDefinitionTestAccess::CreateFromBox({-1, 1, -2, 2, -3, 3}));
        rxBody.InitialiseFromDefinition();
        Access::SetOrientation(rxBody, g_xQuarterTurnZ);
        Access::SetCentresOfMass(rxBody, Tolva_AVector3(5.0f, 1.0f, 0.0f), Tolva_AVector3(5.0f, 1.0f, 0.0f));
        // The body is moved on by 1 along x after this, so a rendering position left over from
        // here would be out of date by that much.
        rxBody.SetCollisionTestAABB(false);   // leaves the rendering position up to date
        Access::SetCentresOfMass(rxBody, Tolva_AVector3(6.0f, 1.0f, 0.0f), Tolva_AVector3(5.0f, 1.0f, 0.0f));

        RecordingFunctor xFunctor;
        rxBody.ProcessConvexHull(xFunctor, Tolva_AVector3(0.0f, 0.0f, 1.0f));
        const std::string xName = std::string(rxCase.pszKind) + " from kind " + std::to_string(rxCase.eProxy);
        if (rxCase.pszKind[0] == '\0')
        {
            EXPECT_EQ(xFunctor.iCalls, 0) << "no collision mesh, no shape";
            // The other checks need a recorded shape, so this row ends here.
            continue;
        }
        ASSERT_EQ(xFunctor.iCalls, 1) << xName;
        EXPECT_EQ(xFunctor.xKind, rxCase.pszKind) << xName;
        // The moved centre (6, 1, 0) plus the shift (0, 0, 1). The shift applies to the shape
        // handed over and does not move the body.
        ExpectNear(Tolva_AVector3(xFunctor.xCentre), Tolva_AVector3(6.0f, 1.0f, 1.0f), 0.0f, xName.c_str());
        EXPECT_FLOAT_EQ(xFunctor.fRadius, rxCase.fRadius) << xName;
        EXPECT_FLOAT_EQ(xFunctor.fLength, rxCase.fLength) << xName;
        ExpectNear(Tolva_AVector3(xFunctor.axVectors[0]), Tolva_AVector3(rxCase.xFirstVector), 1e-6f, xName.c_str());
        if (xFunctor.xKind == "box")
        {
            // Box axes carry their half extents as length: local y, turned to -x, times 2, and
            // local z times 3.
            ExpectNear(Tolva_AVector3(xFunctor.axVectors[1]), Tolva_AVector3(-2.0f, 0.0f, 0.0f), 1e-6f, "box axis 1");
            ExpectNear(Tolva_AVector3(xFunctor.axVectors[2]), Tolva_AVector3(0.0f, 0.0f, 3.0f), 1e-6f, "box axis 2");
        }
        if (rxCase.bWithProxy)
        {
            EXPECT_EQ(xFunctor.pxData, &xProxy);
            // The union stands where the moved body is drawn.
            EXPECT_TRUE(rxBody.IsRenderingPositionValid());
            ExpectNear(xFunctor.xOrigin, rxBody.GetPosition() + Tolva_AVector3(0.0f, 0.0f, 1.0f), 0.0f, "union origin");
        }
    }

    // A body without a definition still hands over a box, one with zero axes at the centre of mass
    // plus the shift.
    RecordingFunctor xBare;
    Body::GetInstance(Body::CreateDynamicInstance())->ProcessConvexHull(xBare, Tolva_AVector3(1.0f, 2.0f, 3.0f));
    ASSERT_EQ(xBare.iCalls, 1);
    EXPECT_EQ(xBare.xKind, "box");
    ExpectNear(Tolva_AVector3(xBare.xCentre), Tolva_AVector3(1.0f, 2.0f, 3.0f), 0.0f, "bare centre");
    ExpectNear(Tolva_AVector3(xBare.axVectors[0]), Tolva_AVector3(), 0.0f, "bare axis");
}

// The sphere stack a capsule or cylinder is built from is the definition's
// held now, turned by the body: through a change of definition, a turn, and
// the record's next owner, which holds none.
TEST_F(Tolva_Physics_RigidBodyInstanceTest, SphereStackIsTheHeldDefinitionsTurnedByTheBody)
{
    const Tolva_Bounding_Box axBoxes[] = {
        {-3.0f, 3.0f, -1.0f, 1.0f, -2.0f, 2.0f},   // x longest
        {0.0f, 2.0f, 0.0f, 6.0f, 0.0f, 4.0f},      // y longest
        {-1.0f, 1.0f, -1.0f, 1.0f, -5.0f, 5.0f},   // z longest
        {-2.0f, 2.0f, -2.0f, 2.0f, -1.0f, 1.0f},   // x = y: y
        {-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f},   // cube: z
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},      // a point
    };
    // Two turns combined, so that world axes get parts from more than one local axis and a swapped
    // row or column shows.
    const Tolva_AMatrix3x3 xTurned = Tolva_AMatrix3x3(Tolva_AVector3(0.6f, 0.0f, -0.8f), Tolva_AVector3(0.0f, 1.0f, 0.0f),
                                                      Tolva_AVector3(0.8f, 0.0f, 0.6f)) * g_xQuarterTurnZ;
    Body& rxBody = *Body::GetInstance(Body::CreateDynamicInstance());
    const int iHandle = rxBody.GetHandle();
    rxBody.SetCollisionProxy(COLLISION_PROXY_CAPSULE);
    for (const Tolva_Bounding_Box& rxBox : axBoxes)
    {
        rxBody.SetDefinition(Tolva_Physics_RigidBodyDefinitionTestAccess::CreateFromBox(rxBox));
        ASSERT_TRUE(rxBody.HasDefinition());
        for (const Tolva_AMatrix3x3& rxOrientation : {g_xQuarterTurnZ, xTurned})
        {
            Access::SetOrientation(rxBody, rxOrientation);
            Tolva_AVector3 xLocal;
            // Radii are never negative, so -1 shows a value that was not written, which matters
            // for the box shrunk to a point.
            float fDefinitionRadius = -1.0f;
            rxBody.GetDefinition()->GetSphereStackInfo(xLocal, fDefinitionRadius);
            const Tolva_AVector3 xWanted = rxOrientation.Transform(xLocal);
            Tolva_AVector3 xAxis;
            float fRadius = -1.0f;
            rxBody.GetWorldSphereStackInfo(xAxis, fRadius);
            // The same sums, so the same bits.
            EXPECT_EQ(xAxis.x, xWanted.x);
            EXPECT_EQ(xAxis.y, xWanted.y);
            EXPECT_EQ(xAxis.z, xWanted.z);
            EXPECT_EQ(fRadius, fDefinitionRadius);
        }
    }
    // From here on the record is checked under its next owner, which must not see the last
    // capsule's axis.
    Body::Destroy(iHandle);
    Body& rxNext = *Body::GetInstance(Body::CreateDynamicInstance());
    ASSERT_EQ(rxNext.GetHandle(), iHandle) << "the record is handed out again";
    EXPECT_FALSE(rxNext.HasDefinition());
    EXPECT_EQ(rxNext.GetDefinition(), nullptr);
    // Starts away from zero to show that without a definition the call still writes its results
    // and does not just return.
    Tolva_AVector3 xAxis(1.0f, 1.0f, 1.0f);
    float fRadius = -1.0f;
    rxNext.GetWorldSphereStackInfo(xAxis, fRadius);
    ExpectNear(xAxis, Tolva_AVector3(), 0.0f, "no definition, no axis");
    EXPECT_EQ(fRadius, 0.0f);
}

// Records the centre and the reach of the one shape it is given.
struct ShapeReach
{
    int iCalls = 0;
    Tolva_Vector_3 xCentre;
    Tolva_ConvexHull::Reach xReach;
    template <class S>
    void Execute(const S& rxShape)
    {
        ++iCalls;
        // A shape type without a member named centre still compiles and leaves xCentre as it
        // started.
        if constexpr (requires { rxShape.centre; })
            xCentre = rxShape.centre;
        xReach = Tolva_ConvexHull::GetReach(rxShape);
    }
};

// The reach a query reads of a candidate body before building its shape is
// the reach of the shape ProcessConvexHull hands over, bit for bit: for
// boxes, spheres and capsules (whose axis is read as its row of the
// orientation), through turns whose rows hold negative zeros; the other
// kinds give none.
TEST_F(Tolva_Physics_RigidBodyInstanceTest, ReachBeforeTheShapeIsTheShapesOwn)
{
    // Comparing as integers tells -0 from 0, which a float comparison takes as equal, and so
    // checks that both ways do the same sums in the same order.
    const auto Bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    const Tolva_Bounding_Box axBoxes[] = {
        {-3.0f, 3.0f, -1.0f, 1.0f, -2.0f, 2.0f}, {-0.3f, 0.3f, -1.8f, 0.0f, -0.3f, 0.3f},
        {-1.0f, 1.0f, -1.0f, 1.0f, -5.0f, 5.0f}, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}};
    const Tolva_AMatrix3x3 xTurned = Tolva_AMatrix3x3(Tolva_AVector3(0.6f, 0.0f, -0.8f), Tolva_AVector3(0.0f, 1.0f, 0.0f),
                                                      Tolva_AVector3(0.8f, 0.0f, 0.6f)) * g_xQuarterTurnZ;
    const Tolva_AMatrix3x3 xNegativeZeros(Tolva_AVector3(-0.6f, -0.0f, -0.8f), Tolva_AVector3(-0.0f, 1.0f, -0.0f),
                                          Tolva_AVector3(-0.8f, 0.0f, 0.6f));
    const uint32_t aeProxies[] = {COLLISION_PROXY_BOX, 7, COLLISION_PROXY_SPHERE, COLLISION_PROXY_CAPSULE};
    int iCompared = 0;
    for (const uint32_t eProxy : aeProxies)
        for (const Tolva_Bounding_Box& rxBox : axBoxes)
            for (const Tolva_AMatrix3x3& rxOrientation : {Tolva_AMatrix3x3(), g_xQuarterTurnZ, xTurned, xNegativeZeros})
            {
                Body& rxBody = CreateWithBox(rxBox, eProxy);
                Access::SetOrientation(rxBody, rxOrientation);
                // The x part is a negative zero too, so adding a zero shift or rounding through
                // another sum could flip its sign.
                Access::SetCentresOfMass(rxBody, Tolva_AVector3(-0.0f, 1.5f, 4.0f), Tolva_AVector3(-0.0f, 1.5f, 4.0f));
                ShapeReach xShape;
                rxBody.ProcessConvexHull(xShape, Tolva_AVector3());
                // The sevens would remain if the call returned true without writing the centre.
                Tolva_Vector_3 xCentre(7.0f, 7.0f, 7.0f);
                Tolva_ConvexHull::Reach xReach;
                ASSERT_TRUE(Tolva_Physics_RigidBodyInstance_Shapes::GetReach(rxBody, xCentre, xReach)) << eProxy;
                ASSERT_EQ(xShape.iCalls, 1);
                EXPECT_EQ(xReach.bValid, xShape.xReach.bValid) << eProxy;
                for (int i = 0; i < 3; ++i)
                {
                    EXPECT_EQ(Bits(xCentre[i]), Bits(xShape.xCentre[i])) << "proxy " << eProxy << " axis " << i;
                    EXPECT_EQ(Bits(xReach.xReach[i]), Bits(xShape.xReach.xReach[i])) << "proxy " << eProxy << " axis " << i;
                }
                ++iCompared;
            }
    // Four kinds, four boxes and four turns make 64, which guards against a loop that passes by
    // comparing nothing.
    EXPECT_EQ(iCompared, 64);
    // For these kinds the call must refuse, so that the caller builds the shape instead of
    // trusting a reach that does not belong to it.
    for (const uint32_t eProxy : {COLLISION_PROXY_COLLISION_MESH, COLLISION_PROXY_CYLINDER, COLLISION_PROXY_COMPOUND_PROXY})
    {
        Tolva_Vector_3 xCentre;
        Tolva_ConvexHull::Reach xReach;
        EXPECT_FALSE(Tolva_Physics_RigidBodyInstance_Shapes::GetReach(CreateWithBox(axBoxes[0], eProxy), xCentre, xReach)) << eProxy;
    }
}

TEST_F(Tolva_Physics_RigidBodyInstanceTest, SupportFeatureAgainstAContactPlane)
{
    const float fTilt = 0.0995037f;    // (0.1, 1, 0) normalised
    const float fUp = 0.99503719f;
    struct Case
    {
        const char* pszName;
        uint32_t eProxy;
        Tolva_Bounding_Box xBox;
        Tolva_AVector3 xNormal;
        std::vector<Tolva_AVector3> xPoints;   // empty: only the count is checked
        unsigned int uCount;
    };
    // Bodies at (10, 0, 0), unturned.
    const Case axCases[] = {
        // Half extents (3, 1, 1): capsule core along x, half length 2, radius 1.
        {"capsule flat", COLLISION_PROXY_CAPSULE, {-3, 3, -1, 1, -1, 1}, {0, 1, 0}, {{12, -1, 0}, {8, -1, 0}}, 2},
        {"capsule tilted", COLLISION_PROXY_CAPSULE, {-3, 3, -1, 1, -1, 1}, {fTilt, fUp, 0},
         {{8.0f - fTilt, -fUp, 0.0f}}, 1},
        {"capsule tilted back", COLLISION_PROXY_CAPSULE, {-3, 3, -1, 1, -1, 1}, {-fTilt, fUp, 0},
         {{12.0f + fTilt, -fUp, 0.0f}}, 1},
        {"sphere", COLLISION_PROXY_SPHERE, {-1, 1, -2, 2, -1, 1}, {0, 0, 1}, {{10, 0, -2}}, 1},
        {"box face", COLLISION_PROXY_BOX, {-1, 1, -2, 2, -3, 3}, {0, 1, 0}, {}, 4},
        {"mesh kind as box", COLLISION_PROXY_COLLISION_MESH, {-1, 1, -2, 2, -3, 3}, {0, 1, 0}, {}, 4},
        {"cylinder cap", COLLISION_PROXY_CYLINDER, {-1, 1, -1, 1, -3, 3}, {0, 1, 0}, {}, 2},
    };
    for (const Case& rxCase : axCases)
    {
        Body& rxBody = CreateWithBox(rxCase.xBox, rxCase.eProxy);
        Access::SetCentresOfMass(rxBody, Tolva_AVector3(10.0f, 0.0f, 0.0f), Tolva_AVector3(10.0f, 0.0f, 0.0f));
        // Four places are enough for the largest feature here, a box face.
        Tolva_AVector3 axOut[4];
        const unsigned int uCount = rxBody.GetSupportFeature(axOut, rxCase.xNormal);
        // This stops the test on a wrong count, so the loops below do not read places that were
        // not filled.
        ASSERT_EQ(uCount, rxCase.uCount) << rxCase.pszName;
        for (size_t i = 0; i < rxCase.xPoints.size(); ++i)
            ExpectNear(axOut[i], rxCase.xPoints[i], 1e-5f, rxCase.pszName);
        if (rxCase.eProxy == COLLISION_PROXY_BOX || rxCase.eProxy == COLLISION_PROXY_COLLISION_MESH)
        {
            // The order of the corners is left open; that they lie at y = 0 - 2 is enough to show
            // that the face against the normal was chosen.
            for (unsigned int i = 0; i < uCount; ++i)
                EXPECT_FLOAT_EQ(axOut[i].y, -2.0f) << rxCase.pszName << " face below";
        }
    }

    // Without a definition a box body's feature collapses onto its centre.
    Body& rxBare = *Body::GetInstance(Body::CreateDynamicInstance());
    Tolva_AVector3 axOut[4];
    // With no extents the corners fall together on the centre of mass, here the origin. How many
    // are returned is left open, but there must be at least one.
    const unsigned int uCount = rxBare.GetSupportFeature(axOut, Tolva_AVector3(0.0f, 1.0f, 0.0f));
    ASSERT_GE(uCount, 1u);
    for (unsigned int i = 0; i < uCount; ++i)
        ExpectNear(axOut[i], Tolva_AVector3(), 0.0f, "bare");
}
} // namespace tolva_physics_rigidbodyinstance_test

namespace tolva_physics_rigidbodyinstance_test
{
// Gathers the posted reports in list order. The pointers refer to the system's own reports, so
// they are to be read before the reports are cleared.
std::vector<const Tolva_Physics_CollisionFX_Report*> PostedReports()
{
    std::vector<const Tolva_Physics_CollisionFX_Report*> xReports;
    for (const Tolva_Physics_CollisionFX_Report* pxReport = Tolva_Physics_CollisionFX_Report_System::GetFirstReport();
         pxReport; pxReport = pxReport->pxNext)
        xReports.push_back(pxReport);
    return xReports;
}

TEST_F(Tolva_Physics_RigidBodyInstanceTest, EnvironmentContactsPostOneEffectReportBetweenFlushes)
{
    struct Case
    {
        const char* pszName;
        int (*pfnCreate)();
        uint32_t uFlags;
        bool bPosts;
    };
    const uint32_t uReport = Body::uFLAG_REPORT_ENVIRONMENT_EFFECTS;
    // Having the report flag is not enough for a static body, which posts nothing. Being an actor
    // or externally controlled is no hindrance.
    const Case axCases[] = {
        {"reporting dynamic", &Body::CreateDynamicInstance, uReport, true},
        {"reporting externally controlled", &Body::CreateExternallyControlledInstance, uReport, true},
        {"reporting actor", &Body::CreateDynamicInstance, uReport | Body::uFLAG_ACTOR, true},
        {"not reporting", &Body::CreateDynamicInstance, 0u, false},
        {"reporting static", &Body::CreateStaticInstance, uReport, false},
    };
    for (const Case& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.pszName);
        // The report list is shared by all bodies, so reports of the previous case would be
        // counted in this one.
        Tolva_Physics_CollisionFX_Report_System::ClearAllReports();
        Body& rxBody = *Body::GetInstance(rxCase.pfnCreate());
        rxBody.SetFlags(rxBody.GetFlags() | rxCase.uFlags);
        rxBody.SetAssociatedEntityGuid(42);
        // Moved 0.1 along x in its last step of 1/90 s: 9 per second.
        Access::SetCentresOfMass(rxBody, Tolva_AVector3(1.1f, 0.0f, 0.0f), Tolva_AVector3(1.0f, 0.0f, 0.0f));

        // Two contacts follow each other without a flush. The first posts and raises the reported
        // flag, which holds the second one back, so the report found below must carry face 5 and
        // not 6.
        rxBody.AddEnvironmentCollisionReport(5, Tolva_AVector3(0.0f, -1.0f, 0.0f), Tolva_AVector3(1.0f, 2.0f, 3.0f));
        rxBody.AddEnvironmentCollisionReport(6, Tolva_AVector3(1.0f, 0.0f, 0.0f), Tolva_AVector3(4.0f, 5.0f, 6.0f));
        // Having hit something is noted for each of the cases, whether or not a report was posted.
        EXPECT_NE(rxBody.GetFlags() & Body::uFLAG_HAS_HIT_SOMETHING, 0u);
        EXPECT_EQ((rxBody.GetFlags() & Body::uFLAG_ENVIRONMENT_EFFECT_REPORTED) != 0, rxCase.bPosts);
        const std::vector<const Tolva_Physics_CollisionFX_Report*> xPosted = PostedReports();
        ASSERT_EQ(xPosted.size(), rxCase.bPosts ? 1u : 0u);
        if (!xPosted.empty())
        {
            const Tolva_Physics_CollisionFX_Report& rxReport = *xPosted[0];
            EXPECT_EQ(rxReport.uEnvironmentFace, 5u);
            EXPECT_EQ(rxReport.iFirstHandle, rxBody.GetHandle());
            EXPECT_EQ(rxReport.uFirstGuid, 42u);
            // The environment is no body and no entity, so the second side is filled with the
            // handle -1 and the guid 0.
            EXPECT_EQ(rxReport.iSecondHandle, -1);
            EXPECT_EQ(rxReport.uSecondGuid, 0u);
            ExpectNear(rxReport.position, Tolva_AVector3(1.0f, 2.0f, 3.0f), 0.0f, "position");
            ExpectNear(rxReport.normal, Tolva_AVector3(0.0f, -1.0f, 0.0f), 0.0f, "normal");
            ExpectNear(rxReport.velocity, Tolva_AVector3(9.0f, 0.0f, 0.0f), 1e-4f, "velocity");
        }

        // A flush opens the way for the next one.
        rxBody.FlushCachedData();
        rxBody.AddEnvironmentCollisionReport(6, Tolva_AVector3(1.0f, 0.0f, 0.0f), Tolva_AVector3(4.0f, 5.0f, 6.0f));
        // The flush clears the body's reported flag but not the posted reports, so the new one
        // makes two.
        EXPECT_EQ(PostedReports().size(), rxCase.bPosts ? 2u : 0u);
    }
}
} // namespace tolva_physics_rigidbodyinstance_test

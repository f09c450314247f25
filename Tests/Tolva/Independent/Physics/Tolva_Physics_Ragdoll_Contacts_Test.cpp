/*
 * Checks how ragdolls make contact with each other, with their own parts, with rigid bodies and
 * with constraints, from the cell grid up to whole simulated drops. The small tests create
 * ragdolls through the fixture, pose and flag them by hand, then run one contact search over a
 * temporary island and solver block and count the pair contacts it adds. Ragdolls, islands, the
 * broadphase and the effect reports live in global systems, so tests reset that state around
 * themselves. The drop tests at the end step a full world instead and judge where things come to
 * rest. Throughout, +y points down, so a larger y is lower.
 */
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RagdollTestScene.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_SolverTestScene.h"
#include "Tolva/Independent/Physics/ForceFields/Tolva_Physics_ForceField.h"
#include "Tolva/Independent/Physics/Tolva_Physics_CollisionFX_Report.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Island.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_Constraint.h"
#include "Tolva/Independent/Physics/Tolva_Physics_SpatialGrid.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tolva_physics_ragdoll_contacts_test
{
using Ragdoll = Tolva_Physics_Ragdoll;
using System = Tolva_Physics_Ragdoll_System;
using Grid = Tolva_Physics_SpatialGrid<4u, 4u, 4u>;
using Tolva_Physics_RagdollTestScene::MakeChain;

TEST(Tolva_Physics_SpatialGridTest, TheRegionIsTheOverlapAndBoxesFindTheCellsTheyReach)
{
    const Tolva_Bounding_Box xUnit(0, 4, 0, 4, 0, 4);
    // Four cells over four units make each cell one unit wide. Cells are numbered from 1, which
    // leaves 0 free to mean "none" in the case table.
    Grid xGrid;
    // Boxes that only touch on a face leave no region.
    EXPECT_FALSE(xGrid.Initialise(xUnit, Tolva_Bounding_Box(4, 8, 0, 4, 0, 4)));
    // The second box encloses the first, so the overlap is exactly 0 to 4 on each axis and cell
    // numbers follow directly from coordinates.
    ASSERT_TRUE(xGrid.Initialise(xUnit, Tolva_Bounding_Box(-4, 8, -4, 8, -4, 8)));
    struct Case
    {
        Tolva_Bounding_Box xBox;
        unsigned int uX, uY, uZ;   // a cell it reaches
        unsigned int uFarX;        // a cell along x it does not reach (0: none)
    };
    const Case axCases[] = {
        {Tolva_Bounding_Box(0.5f, 1.5f, 0.5f, 0.6f, 0.5f, 0.6f), 2, 1, 1, 3},   // ceil(1.5) = 2
        {Tolva_Bounding_Box(-9, -8, 0.5f, 0.6f, 0.5f, 0.6f), 1, 1, 1, 0},       // outside: no cell
        {Tolva_Bounding_Box(3.5f, 9, 3.5f, 9, 3.5f, 9), 4, 4, 4, 3},            // clamped to 4
    };
    for (unsigned int u = 0; u < 3; ++u)
    {
        // Initialising again has to drop the objects of the previous case: case 1 expects a count
        // of 0 right after case 0 has stored one object.
        ASSERT_TRUE(xGrid.Initialise(xUnit, Tolva_Bounding_Box(-4, 8, -4, 8, -4, 8)));
        // A cell is a 32-bit mask, and the object index is reduced to a bit within it: 32 gives
        // bit 0, 33 bit 1 and 34 bit 2. A box outside the region is not counted at all.
        xGrid.AddObject(32 + u, axCases[u].xBox);   // bit u
        const bool bInside = u != 1;
        EXPECT_EQ(xGrid.GetNumObjects(), bInside ? 1u : 0u) << u;
        EXPECT_EQ(xGrid.GetCell(axCases[u].uX, axCases[u].uY, axCases[u].uZ), bInside ? 1u << u : 0u) << u;
        if (axCases[u].uFarX)
        {
            EXPECT_EQ(xGrid.GetCell(axCases[u].uFarX, axCases[u].uY, axCases[u].uZ), 0u) << u;
        }
        EXPECT_EQ(xGrid.TestObject(axCases[u].xBox), bInside ? 1u << u : 0u) << u;
    }
    // The grid still holds the last case, whose box ran up to 9 on each axis. A query starting at
    // 9 lies outside the region and must return no bits, rather than be clamped into cell 4 where
    // that object sits.
    EXPECT_EQ(xGrid.TestObject(Tolva_Bounding_Box(9, 10, 9, 10, 9, 10)), 0u);
}

// Adds clean broadphase and island state around each test, plus helpers that create a
// contact-ready ragdoll and run one contact search without stepping a world.
class Tolva_Physics_RagdollContactsTest : public Tolva_Physics_RagdollTestScene::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Tolva_Physics_Broadphase_System::Test_Reset();
        Tolva_Physics_Island::EmptyArena();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the broadphase and the arena are emptied while the base fixture is
        // still in place.
        Tolva_Physics_Broadphase_System::Test_Reset();
        Tolva_Physics_Island::EmptyArena();
        Fixture::TearDown();
    }
    Ragdoll* Create(const Tolva_Physics_Ragdoll_Description& rxDescription, const Tolva_Vector_3& rxAt = {0.0f, -5.0f, 0.0f})
    {
        // The bone count is fixture state and is overwritten by each call, so it matches the
        // description created last. It is set before CreateRagdoll, which is handed the fixture's
        // animation.
        m_xAnimations.iBones = static_cast<int>(rxDescription.GetNumHierarchyNodes());
        Ragdoll* pxRagdoll = System::GetRagdoll(
            System::CreateRagdoll(rxDescription, &m_xAnimation, rxAt, Tolva_Matrix_3x3(), 0.0f, false));
        // Clears the flag that refuses ragdoll contacts, so tests start from ragdolls that can
        // meet and set the flag again where they want a refusal.
        pxRagdoll->SetFlags(pxRagdoll->GetFlags() & ~Ragdoll::usFLAG_NO_RAGDOLL_CONTACTS);
        return pxRagdoll;
    }
    // Every object of the ragdolls a solver body of the block, the ragdolls
    // one island; the pair contacts the island finds.
    // (bFull: the block already past three quarters.)
    unsigned int FindContacts(std::initializer_list<Ragdoll*> xRagdolls, bool bFull = false)
    {
        Tolva_Physics_SolverTestScene::Block xBlock;
        if (bFull)
        {
            Tolva_Physics_BodyState xState;
            Tolva_Physics_Solver_Body* pxFiller = xBlock->AddBody();
            pxFiller->Initialise(&xState, 1.0f, 0.0f, 0.0f);
            while (Tolva_Physics_Solver::HasSpace(xBlock.Get()))
                xBlock->AddPairingContact(pxFiller, {}, pxFiller, {}, {0.0f, -1.0f, 0.0f}, 0.0f);
        }
        // Taken after the optional filling, so the filler's contacts do not count in the result.
        // With a full block the result is therefore 0, even when bodies touch.
        const unsigned int uBefore = xBlock->GetNumPairingContacts();
        Tolva_Physics_Island* pxIsland = Tolva_Physics_Island::Create();
        for (Ragdoll* pxRagdoll : xRagdolls)
        {
            // Callers move ragdolls and objects directly, so the box is brought up to date before
            // the search relies on it.
            pxRagdoll->UpdateBroadphaseAABB();
            // Sorted insertion by island key decides which ragdoll comes first. The order in the
            // caller's list has no influence.
            Tolva_Physics_Island::AddNodeSorted(pxRagdoll, pxRagdoll->GetIslandKey(), pxIsland->GetRagdolls());
            for (const Tolva_Physics_Broadphase_Entry* pxEntry = pxRagdoll->GetNearbyBodies().GetFirst(); pxEntry;
                 pxEntry = pxEntry->GetNext())
                xBlock->FindSolverBody(pxEntry->GetBody(), true);
            for (unsigned int j = 0; j < pxRagdoll->GetNumberOfObjects(); ++j)
                xBlock->FindSolverBody(&pxRagdoll->GetCollisionObject(j), true);
        }
        System::FindRagdollContacts(pxIsland, xBlock.Get());
        // The island lives in the arena emptied next, so each ragdoll lets go of it first.
        // Otherwise it would keep a pointer to released storage into the next call.
        for (Ragdoll* pxRagdoll : xRagdolls)
            pxRagdoll->SetIsland(nullptr);
        Tolva_Physics_Island::EmptyArena();
        return xBlock->GetNumPairingContacts() - uBefore;
    }
};

TEST_F(Tolva_Physics_RagdollContactsTest, RagdollsMeetUnlessOneRefusesOrBothSleep)
{
    Tolva_Physics_Ragdoll_Description xChain = MakeChain(3, 3);
    Ragdoll* pxA = Create(xChain);
    // Only 0.05 to the side of the first chain. With capsules of radius 0.1 the two chains overlap
    // along their whole length, so a missing contact can only come from the flags.
    Ragdoll* pxB = Create(xChain, {0.05f, -5.0f, 0.0f});
    struct Case
    {
        uint16_t usFlagsA, usFlagsB;
        bool bContacts;
    };
    const Case axCases[] = {
        {0, 0, true},
        {Ragdoll::usFLAG_NO_RAGDOLL_CONTACTS, 0, false},
        {0, Ragdoll::usFLAG_NO_RAGDOLL_CONTACTS, false},
        {Ragdoll::usFLAG_ASLEEP, 0, true},
        {Ragdoll::usFLAG_ASLEEP, Ragdoll::usFLAG_ASLEEP, false},
    };
    // Self collision is switched off so that a count above 0 must come from the pair. Both
    // ragdolls get this same base, and SetFlags replaces the whole word, so nothing a previous
    // case changed in the flags carries over.
    const uint16_t usBase = pxA->GetFlags() | Ragdoll::usFLAG_NO_SELF_COLLISION;
    for (const Case& rxCase : axCases)
    {
        pxA->SetFlags(usBase | rxCase.usFlagsA);
        pxB->SetFlags(usBase | rxCase.usFlagsB);
        EXPECT_EQ(FindContacts({pxA, pxB}) > 0, rxCase.bContacts) << rxCase.usFlagsA << " " << rxCase.usFlagsB;
    }
    // Side by side, boxes touching on one face only: no region, no contact.
    Ragdoll* pxApart = Create(xChain, {0.0f, -5.0f, 0.0f});
    pxApart->SetFlags(usBase);
    // The box was refreshed by the searches above. The third chain was created at the same place
    // from the same description, so moving it by exactly one width makes its minimum x equal the
    // first chain's maximum x.
    const float fWidth = pxA->GetBroadphaseAABB().maxX - pxA->GetBroadphaseAABB().minX;
    pxApart->Displace({fWidth, 0.0f, 0.0f});
    pxA->SetFlags(usBase);
    EXPECT_EQ(FindContacts({pxA, pxApart}), 0u);
}

TEST_F(Tolva_Physics_RagdollContactsTest, OnlyTheFirst32ObjectsOfTheFirstRagdollMeetAnother)
{
    // A 40-capsule chain along z, and one capsule laid over one of its
    // objects; the island lists ragdolls by pool handle, so the capsule made
    // before the chain comes first and the one made after it second.
    const Tolva_Physics_Ragdoll_Description xLong = MakeChain(40, 40);
    const Tolva_Physics_Ragdoll_Description xShort = MakeChain(1, 1);
    Ragdoll* pxBefore = Create(xShort);
    Ragdoll* pxLong = Create(xLong);
    Ragdoll* pxAfter = Create(xShort);
    // With self collision off, the long chain cannot add contacts of its own to the count.
    for (Ragdoll* pxRagdoll : {pxBefore, pxLong, pxAfter})
        pxRagdoll->SetFlags(pxRagdoll->GetFlags() | Ragdoll::usFLAG_NO_SELF_COLLISION);
    struct Case
    {
        unsigned int uOver;
        bool bChainFirst;
        bool bContacts;
    };
    // The limit applies only to whichever ragdoll is listed first. With the chain first, object 3
    // is found but object 35 lies past the first 32. With the capsule first, its single object is
    // index 0, so the chain, now second, is met at object 35 as well.
    const Case axCases[] = {{3, true, true}, {35, true, false}, {3, false, true}, {35, false, true}};
    for (const Case& rxCase : axCases)
    {
        Ragdoll* pxShort = rxCase.bChainFirst ? pxAfter : pxBefore;
        // Moves the capsule's only object onto the chosen chain object, 0.05 to the side. The same
        // offset is taken back after the search, so each case starts from the original pose.
        const Tolva_AVector3 xOffset =
            pxLong->GetObjectPosition(rxCase.uOver) - pxShort->GetObjectPosition(0) + Tolva_AVector3(0.05f, 0.0f, 0.0f);
        pxShort->Displace(xOffset);
        EXPECT_EQ(FindContacts({pxShort, pxLong}) > 0, rxCase.bContacts) << rxCase.uOver << " " << rxCase.bChainFirst;
        pxShort->Displace(-xOffset);
    }
}

TEST_F(Tolva_Physics_RagdollContactsTest, ABodyBelowCarriesTheRagdollABodyBesideDoesNot)
{
    using Body = Tolva_Physics_RigidBodyInstance;
    Tolva_Physics_RigidBodyInstance::Test_Reset();
    const Tolva_Physics_Ragdoll_Description xChain = MakeChain(3, 3);
    Ragdoll* pxRagdoll = Create(xChain);   // capsules of radius 0.1 along z at y = -5
    pxRagdoll->SetFlags((pxRagdoll->GetFlags() & ~Ragdoll::usFLAG_IGNORE_DYNAMIC) | Ragdoll::usFLAG_NO_SELF_COLLISION |
                        Ragdoll::usFLAG_REPORT_OBJECT_EFFECTS);
    struct Case
    {
        Tolva_Vector_3 xCentre;   // of a box of half extents 0.5
        bool bFull;
        bool bRestFrame;
    };
    // The boxes overlap the capsules by 0.05. Under: the box top is at -4.45 - 0.5 = -4.95 and the
    // capsules reach down to -5 + 0.1 = -4.9. Beside: the box starts at x = 0.55 - 0.5 = 0.05 and
    // the capsules reach to 0.1. The depth is the same, so only the direction of the contact
    // decides about the rest frame.
    const Case axCases[] = {
        {{0.0f, -4.45f, 0.6f}, false, true},    // under it (+y is down)
        {{0.55f, -5.0f, 0.6f}, false, false},   // beside it
        {{0.0f, -4.45f, 0.6f}, true, true},     // under it, block full
    };
    for (const Case& rxCase : axCases)
    {
        Body* pxBody = Tolva_Physics_SolverTestScene::MakeBox(rxCase.xCentre, {0.5f, 0.5f, 0.5f});
        pxBody->SetUseAsRestFrame(true);
        // The body starts asleep so that finding it awake afterwards proves the contact woke it.
        pxBody->SetFlags(pxBody->GetFlags() | Body::uFLAG_ASLEEP);
        // The nearby list is filled by hand instead of by a broadphase update. Boxes from earlier
        // cases still exist, but only the body entered here reaches the search.
        pxRagdoll->GetNearbyBodies().Reset();
        pxRagdoll->GetNearbyBodies().AddEntry(pxBody);
        // A fresh reporter and a cleared touch flag make sure the checks below see what this case
        // recorded and not the result of the one before.
        pxRagdoll->GetEffectReporter() = Tolva_Physics_Ragdoll_CFX_Reporter();
        // The velocity has a part along +y, towards the box below, and a part along +x, towards
        // the box beside, so object 1 closes on the body in each case.
        pxRagdoll->GetCollisionObject(1).SetVelocities({0.01f, 0.01f, 0.0f}, {});
        pxRagdoll->SetFlags(pxRagdoll->GetFlags() & ~Ragdoll::usFLAG_TOUCHED_RIGID_BODY);

        const unsigned int uContacts = FindContacts({pxRagdoll}, rxCase.bFull);
        EXPECT_EQ(uContacts > 0, !rxCase.bFull) << rxCase.xCentre.x;
        // Touching, the impact and the wake do not depend on the block's room.
        EXPECT_TRUE(pxRagdoll->GetFlags() & Ragdoll::usFLAG_TOUCHED_RIGID_BODY);
        EXPECT_FALSE(pxBody->IsAsleep());
        EXPECT_EQ(pxRagdoll->GetEffectReporter().m_iOtherHandle, pxBody->GetHandle());
        EXPECT_EQ(pxRagdoll->GetRestFrame() != nullptr, rxCase.bRestFrame) << rxCase.xCentre.x;
        // Undoes the link before the next case. Without this the "beside" case would still find
        // the rest frame gained in the first one.
        pxRagdoll->UnlinkFromRestFrame();
        pxRagdoll->GetNearbyBodies().Reset();
        pxBody->SetUseAsRestFrame(false);
    }
    Tolva_Physics_RigidBodyInstance::Test_Reset();
}

TEST_F(Tolva_Physics_RagdollContactsTest, SelfPairsPastTheObjectsAreSkipped)
{
    Tolva_Physics_Ragdoll_Description xChain = MakeChain(3, 3);
    // A flat list read two at a time: (0, 1), (0, 12) and (12, 1). Object 12 does not exist in a
    // chain of three and appears once in each position, so both halves of a pair need the range
    // check.
    xChain.m_xSelfCollisionPairs = {0, 1, 0, 12, 12, 1};
    Ragdoll* pxRagdoll = Create(xChain);
    pxRagdoll->SetFlags(pxRagdoll->GetFlags() & ~Ragdoll::usFLAG_NO_SELF_COLLISION);
    // Object 1 folded back over object 0 (neighbours only touch at their
    // ends, which is no overlap).
    Tolva_Physics_BodyState& rxState = pxRagdoll->GetCollisionObject(1).GetState();
    rxState.m_xCentreOfMass = pxRagdoll->GetObjectPosition(0) + Tolva_AVector3(0.05f, 0.0f, 0.0f);
    // Moving the previous centre too leaves a sweep of no length. The swept box is then rebuilt by
    // hand, because writing the state directly does not update it.
    rxState.m_xPreviousCentreOfMass = rxState.m_xCentreOfMass;
    pxRagdoll->GetCollisionObject(1).UpdateSweptBox();
    const unsigned int uPaired = FindContacts({pxRagdoll});
    EXPECT_GT(uPaired, 0u);   // neighbours in the chain touch at their ends
    // Only the caller's description is edited, with no new ragdoll, and the expected result
    // changes with it. The pairs are read from this object at search time, so it has to outlive
    // the ragdoll.
    xChain.m_xSelfCollisionPairs = {0, 12, 12, 1};
    EXPECT_EQ(FindContacts({pxRagdoll}), 0u);
    pxRagdoll->SetFlags(pxRagdoll->GetFlags() | Ragdoll::usFLAG_NO_SELF_COLLISION);
    // The valid pair is back and the objects still overlap, so the flag alone must account for the
    // missing contacts.
    xChain.m_xSelfCollisionPairs = {0, 1};
    EXPECT_EQ(FindContacts({pxRagdoll}), 0u);
}

TEST(Tolva_Physics_RagdollEffectTest, ReportsArePerSecondAndABodyIsKnownByItsGuid)
{
    using Reports = Tolva_Physics_CollisionFX_Report_System;
    struct Case
    {
        uint32_t uOtherGuid;
        int32_t iOtherHandle;
        unsigned int uSurface;
    };
    // A non-zero guid marks the other side as a body. The last case has a valid handle, 4, but
    // guid 0, and must still be reported as environment: the guid decides, not the handle.
    for (const Case& rxCase : {Case{7, 3, 0}, Case{0, -1, 5}, Case{0, 4, 0}})
    {
        Reports::ClearAllReports();
        Tolva_Physics_Ragdoll_CFX_Reporter xReporter;
        // Without a recorded impact no report may appear, so the report read further down can only
        // come from Record.
        xReporter.CreateReports(1);   // nothing recorded
        EXPECT_EQ(Reports::GetFirstReport(), nullptr);
        xReporter.Record({0.1f, 0.0f, 0.0f}, {1, 2, 3}, {0, -1, 0}, rxCase.uSurface, rxCase.uOtherGuid,
                         rxCase.iOtherHandle, 0.1f);
        xReporter.CreateReports(1);
        const Tolva_Physics_CollisionFX_Report* pxReport = Reports::GetFirstReport();
        ASSERT_NE(pxReport, nullptr);
        // Record takes the movement over one step, and the report divides it by the physics time.
        // With a time of 0.02, for example, 0.1 would be reported as 5 per second.
        EXPECT_NEAR(pxReport->velocity.x, 0.1f / Tolva_Physics_System::GetPhysicsTime(), 1e-4f);
        EXPECT_EQ(pxReport->uFirstGuid, 1u);
        EXPECT_EQ(pxReport->uSecondGuid, rxCase.uOtherGuid);
        // An environment report carries the recorded handle as its only one.
        const bool bBody = rxCase.uOtherGuid != 0;
        EXPECT_EQ(pxReport->iFirstHandle, bBody ? -1 : rxCase.iOtherHandle);
        EXPECT_EQ(pxReport->iSecondHandle, bBody ? rxCase.iOtherHandle : -1);
        EXPECT_EQ(pxReport->uEnvironmentFace, rxCase.uSurface);
    }
    Reports::ClearAllReports();
}

// --- Constraints ---

TEST_F(Tolva_Physics_RagdollContactsTest, ConstraintNodesAreHandlesAndBadObjectsAreRefused)
{
    const Tolva_Physics_Ragdoll_Description xChain = MakeChain(3, 3);
    Ragdoll* pxRagdoll = Create(xChain);
    const Tolva_AMatrix3x3 xIdentity;
    using Constraint = Tolva_Physics_Ragdoll_Constraint;
    // The argument is a temporary, so the returned pointer refers to a node kept by the ragdoll.
    // That pointer is what RemoveConstraint takes later, and it is not to be used once the node is
    // removed.
    auto* pxFirst = pxRagdoll->AddConstraint(Constraint(Tolva_AVector3(), xIdentity, pxRagdoll, 0u));
    auto* pxMiddle = pxRagdoll->AddConstraint(Constraint(Tolva_AVector3(), xIdentity, pxRagdoll, 1u));
    auto* pxLast = pxRagdoll->AddConstraint(Constraint(Tolva_AVector3(), xIdentity, pxRagdoll, 2u));
    ASSERT_TRUE(pxFirst && pxMiddle && pxLast);
    // Added at the front.
    EXPECT_EQ(pxRagdoll->GetConstraints().GetHead(), pxLast);
    EXPECT_EQ(pxRagdoll->GetConstraints().GetTail(), pxFirst);
    // The list runs last, middle, first. Taking out the middle node must join its two neighbours
    // in both directions, which the next two checks cover.
    pxRagdoll->RemoveConstraint(pxMiddle);
    EXPECT_EQ(pxLast->m_pxNext, pxFirst);
    EXPECT_EQ(pxFirst->m_pxPrevious, pxLast);
    Tolva_Physics_Solver::Neighbours xSolver;
    EXPECT_EQ(xSolver.GetNumRagdollConstraints(pxRagdoll), 2u);
    // Index 0 is the front of the list, hence the constraint added last, on object 2. Index 5 is
    // past the two that remain and gives the "no object" value instead of reading beyond the list.
    EXPECT_EQ(xSolver.GetRagdollConstraintObject(pxRagdoll, 0), 2);
    EXPECT_EQ(xSolver.GetRagdollConstraintObject(pxRagdoll, 5), Tolva_Physics_Solver::iNO_OBJECT);
    pxRagdoll->RemoveConstraint(pxLast);
    EXPECT_EQ(pxRagdoll->GetConstraints().GetHead(), pxFirst);
    pxRagdoll->ClearConstraints();
    EXPECT_TRUE(pxRagdoll->GetConstraints().IsEmpty());
    // Clearing a list that is already empty has to be harmless.
    pxRagdoll->ClearConstraints();

    // Object 3 of 3: refused with a console line.
    EXPECT_EQ(pxRagdoll->AddConstraint(Constraint(Tolva_AVector3(), xIdentity, pxRagdoll, 3u)), nullptr);
    EXPECT_TRUE(pxRagdoll->GetConstraints().IsEmpty());
    // Valid objects are 0 to 2. A refusal returns null, leaves the list untouched and names the
    // bad index and the count on the console.
    bool bSaid = false;
    for (const std::wstring& rxLine : Tolva_CommandConsole_TestSupport::TakeLines())
        bSaid = bSaid || rxLine.find(L"object 3 of 3") != std::wstring::npos;
    EXPECT_TRUE(bSaid);
}

TEST_F(Tolva_Physics_RagdollContactsTest, AConstraintAtTheObjectHasZeroAnchorAndTheRootFormHoldsTheRootsObject)
{
    Tolva_Physics_Ragdoll_Description xChain = MakeChain(3, 3);
    // The constructor without an object index takes the object that drives node 0. Setting it to 2
    // tells that lookup apart from a plain default of 0, which is what a null ragdoll gives.
    xChain.m_xNodes[0].m_uDrivingObject = 2;
    Ragdoll* pxRagdoll = Create(xChain);
    const Tolva_AVector3 p = pxRagdoll->GetObjectPosition(1);
    const Tolva_AMatrix3x3 O = pxRagdoll->GetObjectOrientation(1);
    // Built at the object's own position and orientation, so in the object's space the anchor is
    // zero and the frame is the identity.
    const Tolva_Physics_Ragdoll_Constraint xAt(p, O, pxRagdoll, 1u);
    const Tolva_Physics_Constraint_RigidBodyData& rxBody = xAt.GetBody();
    EXPECT_EQ(rxBody.GetHandle(), -1);
    EXPECT_NEAR(rxBody.GetLocalAnchor().Magnitude(), 0.0f, 1e-6f);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(rxBody.GetLocalFrame().row[r][c], r == c ? 1.0f : 0.0f, 1e-5f);
    EXPECT_EQ(Tolva_Physics_Ragdoll_Constraint(p, O, pxRagdoll).GetObjectIndex(), 2u);
    EXPECT_EQ(Tolva_Physics_Ragdoll_Constraint(p, O, nullptr).GetObjectIndex(), 0u);
}

// --- Conveyors ---

TEST_F(Tolva_Physics_RagdollContactsTest, AConveyorCarriesAndWakesARagdollInTheRagdollBroadPhase)
{
    const Tolva_Physics_Ragdoll_Description xChain = MakeChain(3, 3);
    Ragdoll* pxRagdoll = Create(xChain);
    pxRagdoll->UpdateBroadphaseAABB();
    // Put to sleep before the hash is filled, so the test also shows that a sleeping ragdoll is
    // entered, found by the conveyor and woken.
    pxRagdoll->Sleep();
    System::UpdateBroadphaseAndIslands();   // into the ragdoll hash
    const Tolva_AVector3 xBefore = pxRagdoll->GetObjectPosition(0);
    Tolva_OBB xBox;
    xBox.centre = Tolva_AVector3(pxRagdoll->GetBroadphaseAABB().GetCentre());
    xBox.halfExtents = Tolva_AVector3(0.2f, 0.2f, 0.2f);
    Tolva_Physics_ForceField_Conveyor* pxConveyor = new Tolva_Physics_ForceField_Conveyor({2.0f, 0.0f, 0.0f}, xBox);
    Tolva_Physics_ForceField::UpdateAll();
    const Tolva_AVector3 xMoved = pxRagdoll->GetObjectPosition(0) - xBefore;
    // One update moves the ragdoll by speed times time step, straight in position: at a step of
    // 0.02, a speed of 2 would give 0.04. The conveyor has no vertical part, so y must stay
    // exactly the same.
    EXPECT_NEAR(xMoved.x, 2.0f * Tolva_Physics_System::GetTimeStep(), 1e-6f);
    EXPECT_EQ(xMoved.y, 0.0f);
    EXPECT_FALSE(pxRagdoll->IsAsleep());
    // Destroyed since the hash was filled: not reached.
    pxRagdoll->Sleep();
    System::DestroyRagdoll(System::GetRagdollHandle(pxRagdoll));
    // The hash is not refilled after the ragdoll is destroyed, so it may still name it. The update
    // has to get past that entry without touching the ragdoll.
    Tolva_Physics_ForceField::UpdateAll();
    delete pxConveyor;
    Tolva_Physics_ForceField::ResetAll();
}
} // namespace tolva_physics_ragdoll_contacts_test

namespace tolva_physics_ragdoll_contacts_test
{
struct StackDrop
{
    Tolva_Physics_RagdollTestScene::DropResult xRagdolls;
    // Start value for the running hash in DropOnStacks, which folds in the box positions one byte
    // at a time.
    uint64_t uBoxHash = 14695981039346656037ull;
    // Starts far above everything, since y grows downwards and the maximum is kept.
    float fLowestRoot = -1e30f;   // the largest y of any ragdoll's first object
};

// Four chains dropped onto stacks of two boxes each (their tops at y = -1),
// ragdolls taking dynamic bodies and each other.
inline StackDrop DropOnStacks(unsigned int uHardwareThreads, unsigned int uSteps)
{
    Tolva_Physics_RagdollTestScene::DropWorld xWorld(uHardwareThreads, 4);
    std::vector<Tolva_Physics_RigidBodyInstance*> xBoxes;
    for (unsigned int r = 0; r < 4; ++r)
    {
        Ragdoll* pxRagdoll = System::GetRagdoll(xWorld.GetHandles()[r]);
        // Both flags are cleared before the first step, so the ragdolls meet the boxes and each
        // other during the whole fall.
        pxRagdoll->SetFlags(pxRagdoll->GetFlags() & ~(Ragdoll::usFLAG_IGNORE_DYNAMIC | Ragdoll::usFLAG_NO_RAGDOLL_CONTACTS));
        // The stacks stand at x = -10, -6, -2 and 2. With a half width of 1.6, neighbours are 4 -
        // 3.2 = 0.8 apart and do not touch. The boxes span y from -0.5 to 0 and from -1 to -0.5,
        // one resting on the other.
        const float fX = 4.0f * float(r) - 10.0f;
        for (float fY : {-0.25f, -0.75f})
            xBoxes.push_back(Tolva_Physics_SolverTestScene::MakeBox({fX, fY, -8.8f}, {1.6f, 0.25f, 2.6f}));
    }
    for (unsigned int u = 0; u < uSteps; ++u)
        xWorld.Step();
    StackDrop xResult;
    xResult.xRagdolls = xWorld.GetResult();
    for (int iHandle : xWorld.GetHandles())
        xResult.fLowestRoot = std::max(xResult.fLowestRoot, System::GetRagdoll(iHandle)->GetObjectPosition(0).y);
    for (const Tolva_Physics_RigidBodyInstance* pxBox : xBoxes)
    {
        // Copying the three coordinates into a plain array hashes exactly their bytes. The boxes
        // are taken in creation order, which matters because the hash depends on order, and a
        // difference in a single bit of a coordinate shows up.
        const float af[3] = {pxBox->GetCentreOfMass().x, pxBox->GetCentreOfMass().y, pxBox->GetCentreOfMass().z};
        const unsigned char* puc = reinterpret_cast<const unsigned char*>(af);
        for (size_t i = 0; i < sizeof(af); ++i)
            xResult.uBoxHash = (xResult.uBoxHash ^ puc[i]) * 1099511628211ull;
    }
    return xResult;
}

TEST(Tolva_Physics_RagdollContactsWorldTest, RagdollsLandOnBoxStacksAndHashEqualOnOneAndManyWorkers)
{
    // The same drop on one and on six hardware threads. Comparing hashes of raw values demands
    // bit-equal results, so work order between threads must not affect the simulation.
    const StackDrop xOne = DropOnStacks(1, 120);
    const StackDrop xMany = DropOnStacks(6, 120);
    EXPECT_EQ(xOne.xRagdolls.uHash, xMany.xRagdolls.uHash);
    EXPECT_EQ(xOne.uBoxHash, xMany.uBoxHash);
    // On the boxes (tops at -1, capsules of radius 0.1; ends may hang over
    // an edge), not through them to the floor.
    EXPECT_LT(xOne.fLowestRoot, -1.05f);
    EXPECT_GT(xOne.xRagdolls.fHighest, -1.5f);
}

TEST(Tolva_Physics_RagdollContactsWorldTest, AConstraintHoldsItsObjectWhileTheRestFalls)
{
    Tolva_Physics_RagdollTestScene::DropWorld xWorld(1, 1);
    Ragdoll* pxRagdoll = System::GetRagdoll(xWorld.GetHandles()[0]);
    // The anchor is the object's present position, so the constraint starts out satisfied and does
    // not pull at the first step. Both positions are copied before stepping to serve as
    // references.
    const Tolva_AVector3 xAnchor = pxRagdoll->GetObjectPosition(0);
    const Tolva_AVector3 xFree = pxRagdoll->GetObjectPosition(4);
    ASSERT_NE(pxRagdoll->AddConstraint(
                  Tolva_Physics_Ragdoll_Constraint(xAnchor, pxRagdoll->GetObjectOrientation(0), pxRagdoll, 0u)),
              nullptr);
    for (unsigned int u = 0; u < 45; ++u)
        xWorld.Step();
    // The held end may drift by less than 0.05, while object 4, further along the chain, must drop
    // by more than 0.2. Together these show that the constraint holds one object and does not
    // freeze the whole ragdoll.
    EXPECT_LT((pxRagdoll->GetObjectPosition(0) - xAnchor).Magnitude(), 0.05f);
    EXPECT_GT(pxRagdoll->GetObjectPosition(4).y - xFree.y, 0.2f);   // swung down (+y)
}
} // namespace tolva_physics_ragdoll_contacts_test

/*
 * Builds small scenes of boxes, spheres, compounds and meshes and checks how pairings between
 * bodies are keyed, created, swept away, tested for contact and applied to the bodies. Bodies,
 * pairings, islands, effect reports and the frame number are global state, so the fixture resets
 * them around each test, and tests that loop over cases reset again for each case. Scenes come
 * from MakeBody or MakeMeshBody, then a pairing is asked for and updated, and the contacts it
 * hands over are read back from a recording neighbours object. Gravity points along +y here, so
 * "above" means a smaller y. A body that is moved or turned by hand needs its collision box
 * refreshed before a pairing is asked for.
 */
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_PairingTestAccess.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RigidBodyTestAccess.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_SolverTestScene.h"
#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull_Shapes.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Physics/Tolva_CollisionMesh.h"
#include "Tolva/Independent/Physics/Tolva_Physics_CollisionFX_Report.h"
#include "Tolva/Independent/Physics/Tolva_Physics_CollisionReport.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Functor_RigidBodyPairingTest.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Island.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Pairing.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RestFrame.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyDefinition.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance_ConvexHull.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Solver_Data.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace tolva_physics_pairing_test
{
using Body = Tolva_Physics_RigidBodyInstance;
using Pairing = Tolva_Physics_Pairing;
using Access = Tolva_Physics_RigidBodyInstanceTestAccess;

// Raw bits compared with GetFlags. The resting test masks with both this bit and the next, so
// either one being set counts as resting.
constexpr uint32_t uRESTING = 0x4000000;
constexpr uint32_t uSUPPORTED = 0x20000000;
// Set on one body of a pair before its update, so that the contact raises an effects report.
constexpr uint32_t uREPORTS_OBJECT_EFFECTS = 0x20000;

// One call to AddPairingContact, with the vectors copied so that they can be read after the update
// returns. It is filled by position from a braced list, so the field order must stay the same as
// the argument order of that call.
struct Contact
{
    const Body* pxA;
    // Measured from the body's centre of mass: adding GetCentreOfMass gives the contact point in
    // the world, which is how the mesh and corner tests locate it.
    Tolva_AVector3 xOffsetA;
    const Body* pxB;
    Tolva_AVector3 xOffsetB;
    // Points towards pxA. A box as first body over a floor therefore gets a normal near (0, -1,
    // 0).
    Tolva_AVector3 xNormal;
    float fDepth;
};

// Records the solver contacts; bodies are wide awake as the default says.
struct RecordingNeighbours : Pairing::Neighbours
{
    // Grows with each contact and is not emptied by the fixture's Reset, so contacts of earlier
    // cases in the same test stay in it unless the test clears it.
    std::vector<Contact> xContacts;
    // Ignores the solver data, which lets the tests call Update(nullptr) and still see each
    // contact.
    void AddPairingContact(Tolva_Physics_Solver_Data*, Body* pxA, const Tolva_AVector3& rxOffsetA, Body* pxB,
                           const Tolva_AVector3& rxOffsetB, const Tolva_AVector3& rxNormal, float fDepth) override
    {
        xContacts.push_back({pxA, rxOffsetA, pxB, rxOffsetB, rxNormal, fDepth});
    }
};

bool IsFinite(const Tolva_AVector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Picks which of the three instance factories makes the body. External bodies, like static ones,
// can be touched by several islands at once, which is what the shared-body tests rely on.
enum class Kind
{
    Dynamic,
    Static,
    External,
};

// A box-defined body of the proxy kind at the centre (not moving, awake).
Body* MakeBody(uint32_t eProxy, const Tolva_Vector_3& rxCentre, const Tolva_Vector_3& rxHalf, Kind eKind = Kind::Dynamic)
{
    const int iHandle = eKind == Kind::Static     ? Body::CreateStaticInstance()
                        : eKind == Kind::External ? Body::CreateExternallyControlledInstance()
                                                  : Body::CreateDynamicInstance();
    Body* const pxBody = Body::GetInstance(iHandle);
    pxBody->SetCollisionProxy(eProxy);
    // The box is given as minimum and maximum per axis around the body's own centre, so a half
    // extent of 1 spans -1 to 1 before the body is placed.
    pxBody->SetDefinition(Tolva_Physics_RigidBodyDefinitionTestAccess::CreateFromBox(
        {-rxHalf.x, rxHalf.x, -rxHalf.y, rxHalf.y, -rxHalf.z, rxHalf.z}));
    pxBody->InitialiseFromDefinition();
    // The first position is where the step ends and the second where it began. Passing the same
    // point twice means no motion, so the swept test for fast bodies does not come into play; the
    // fast-body tests set two different points afterwards.
    Access::SetCentresOfMass(*pxBody, Tolva_AVector3(rxCentre), Tolva_AVector3(rxCentre));
    // Must follow the placement, as the box used to decide whether two bodies may touch depends on
    // it. Tests that move or turn the body later call this again for the same reason.
    pxBody->SetCollisionTestAABB(false);
    // Clears the one bit and keeps the other flags as the set-up above left them. A pair with both
    // bodies asleep gives no contacts, so sleeping bodies would make most scenes here empty.
    pxBody->SetFlags(pxBody->GetFlags() & ~Body::uFLAG_ASLEEP);
    return pxBody;
}

// A mesh of the polygons over the vertices, its box centred on the origin.
std::unique_ptr<Tolva_CollisionMesh> MakeMesh(std::vector<Tolva_Vector_3> xVertices,
                                              std::vector<Tolva_CollisionMesh_Poly> xPolys)
{
    // Takes the vertices and polygons by value and moves them into the mesh, so a caller can pass
    // the same list again for another polygon order.
    auto pxMesh = std::make_unique<Tolva_CollisionMesh>();
    pxMesh->SetGeometry(std::move(xVertices), std::move(xPolys), {}, {});
    // The box is fixed rather than computed: x and z within 5 and y within 1 of the origin.
    // Vertices passed in must lie inside it, as the quads at y 0, 0.1 and 0.3 do.
    pxMesh->SetBoundingBox({-5.0f, 5.0f, -1.0f, 1.0f, -5.0f, 5.0f}, 8.0f);
    // Runs after the geometry and box are set. EXPECT is used because the ASSERT macros return
    // without a value, which a function returning a pointer does not allow.
    EXPECT_TRUE(pxMesh->BuildPolyTree());
    return pxMesh;
}

// Places a mesh body the way MakeBody places a box one: awake, not moving and with its collision
// box refreshed. Only Static is told apart here, so any other kind gives a dynamic body. The
// definition is built from the mesh's address, so callers keep the mesh alive while they use the
// body.
Body* MakeMeshBody(const Tolva_CollisionMesh& rxMesh, const Tolva_Vector_3& rxCentre, Kind eKind = Kind::Static)
{
    const int iHandle = eKind == Kind::Static ? Body::CreateStaticInstance() : Body::CreateDynamicInstance();
    Body* const pxBody = Body::GetInstance(iHandle);
    pxBody->SetCollisionProxy(COLLISION_PROXY_COLLISION_MESH);
    pxBody->SetDefinition(new Tolva_Physics_RigidBodyDefinition(&rxMesh));
    pxBody->InitialiseFromDefinition();
    Access::SetCentresOfMass(*pxBody, Tolva_AVector3(rxCentre), Tolva_AVector3(rxCentre));
    pxBody->SetCollisionTestAABB(false);
    pxBody->SetFlags(pxBody->GetFlags() & ~Body::uFLAG_ASLEEP);
    return pxBody;
}

// Walks the linked list of effect reports from its head; an empty list has a null head and gives
// 0. Reports stay in the list between updates, so the count adds up until the next Reset.
unsigned int CountEffectReports()
{
    unsigned int uCount = 0;
    for (const Tolva_Physics_CollisionFX_Report* pxReport = Tolva_Physics_CollisionFX_Report_System::GetFirstReport();
         pxReport; pxReport = pxReport->pxNext)
        ++uCount;
    return uCount;
}

// Holds the contact recorder and brings the global physics state back to a known start. GoogleTest
// makes a fresh fixture object for each test, so the recorder starts empty in each one.
class Tolva_Physics_PairingTest : public ::testing::Test
{
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    void Reset()
    {
        Body::Test_Reset();
        Tolva_Physics_RestFrame::Test_Reset();
        Tolva_Physics_System::Test_Reset();
        Tolva_Physics_CollisionFX_Report_System::ClearAllReports();
        // Routes contacts of every later Update into the recorder. A test that swaps in another
        // neighbours object puts this one back when it is done.
        Pairing::SetNeighbours(&m_xNeighbours);
        // A fixed frame number, different from the 7 and 8 that the effects test sets, so a
        // report's frame can be told from the starting one.
        Tolva_TimersTestAccess::SetFrameNumber(1);
    }

    RecordingNeighbours m_xNeighbours;
};

TEST_F(Tolva_Physics_PairingTest, KeysOfDifferentPairsStayApartPastTheSixteenBitRange)
{
    // Pairs whose keys met when the key was the first handle plus 65552
    // times the second in 32 bits.
    struct Case
    {
        int iFirstA, iSecondA, iFirstB, iSecondB;
    };
    // With that formula the first case gives 65552 for both pairs. In the second, 65536 times
    // 65552 is 2^32 + 1048576, which wraps to 1048576, the same as the other pair. In the third,
    // 65553 + 7 * 65552 and 1 + 8 * 65552 are both 524417.
    const Case axCases[] = {
        {65552, 0, 0, 1},
        {1048576, 0, 0, 65536},
        {65553, 7, 1, 8},
    };
    for (const Case& rxCase : axCases)
        EXPECT_NE(Pairing::MakeKey(rxCase.iFirstA, rxCase.iSecondA), Pairing::MakeKey(rxCase.iFirstB, rxCase.iSecondB));
    // Ascending keys follow the second handle, then the first.
    EXPECT_LT(Pairing::MakeKey(5, 1), Pairing::MakeKey(0, 2));
    // Equal second handles fall back to the first handle. Islands list their pairings in this
    // order, so a change to the key changes the order in which they are walked.
    EXPECT_LT(Pairing::MakeKey(1, 2), Pairing::MakeKey(3, 2));
}

TEST_F(Tolva_Physics_PairingTest, BodiesThatMustNotCollideGetNoPairing)
{
    struct Case
    {
        const char* pszName;
        // Runs after both bodies exist and before the pairing is asked for, so each case changes
        // just one condition of a scene that would otherwise pair.
        std::function<void(Body&, Body&)> xSetUp;
        bool bPaired;
    };
    const Case axCases[] = {
        {"touching boxes", [](Body&, Body&) {}, true},
        {"first ignored", [](Body& a, Body&) { a.SetIgnore(true); }, false},
        {"second ignored", [](Body&, Body& b) { b.SetIgnore(true); }, false},
        {"first ignores the second's handle", [](Body& a, Body& b) { a.SetHandleToIgnore(b.GetHandle()); }, false},
        {"second ignores the first's handle", [](Body& a, Body& b) { b.SetHandleToIgnore(a.GetHandle()); }, false},
        {"first ignores the second's entity",
         [](Body& a, Body& b) {
             // The number itself does not matter; the entity guid on one body has to equal the
             // guid to ignore on the other.
             b.SetAssociatedEntityGuid(1200);
             a.SetAssociatedEntityGuidToIgnore(1200);
         },
         false},
        {"groups match one way only (first's side)",
         [](Body& a, Body& b) {
             // 0x1 & 0x2 is 0, so the first body refuses the second. The other direction keeps its
             // defaults, which match, as the "touching boxes" case shows; one refusal is enough to
             // stop the pairing.
             a.SetCollisionGroupsToCollideWith(0x1);
             b.SetCollisionGroups(0x2);
         },
         false},
        {"groups match one way only (second's side)",
         [](Body& a, Body& b) {
             b.SetCollisionGroupsToCollideWith(0x1);
             a.SetCollisionGroups(0x2);
         },
         false},
        {"groups match both ways",
         [](Body& a, Body& b) {
             // Both directions share a bit: 0x3 & 0x2 leaves 0x2, and 0x4 & 0x6 leaves 0x4. The
             // masks need not be equal, only overlap.
             a.SetCollisionGroups(0x3);
             b.SetCollisionGroupsToCollideWith(0x2);
             b.SetCollisionGroups(0x4);
             a.SetCollisionGroupsToCollideWith(0x6);
         },
         true},
        {"boxes apart",
         [](Body&, Body& b) {
             // The first box ends at x = 1 and this one now starts at 1.01. That gap of 0.01
             // refuses the pairing, while the exact touch at 1 in the other cases is accepted.
             Access::SetCentresOfMass(b, Tolva_AVector3(2.01f, 0, 0), Tolva_AVector3(2.01f, 0, 0));
             b.SetCollisionTestAABB(false);
         },
         false},
    };
    for (const Case& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.pszName);
        Reset();
        Body* const pxA = MakeBody(COLLISION_PROXY_BOX, {0, 0, 0}, {1, 1, 1});
        // Spans x from 1 to 3 and so shares only the face at x = 1 with the first box.
        Body* const pxB = MakeBody(COLLISION_PROXY_BOX, {2, 0, 0}, {1, 1, 1});
        rxCase.xSetUp(*pxA, *pxB);
        Pairing* const pxPairing = Pairing::GetOrCreatePairing(pxA, pxB, true);
        EXPECT_EQ(pxPairing != nullptr, rxCase.bPaired);
        EXPECT_EQ(Pairing::GetNumPairings(), rxCase.bPaired ? 1u : 0u);
        if (pxPairing)
        {
            EXPECT_EQ(pxPairing->GetFirst(), pxA);
            EXPECT_EQ(pxPairing->GetSecond(), pxB);
            EXPECT_EQ(pxPairing->GetKey(), Pairing::MakeKey(pxA->GetHandle(), pxB->GetHandle()));
            // A value no frame number in these tests has, so a new pairing can report effects in
            // the first frame it is updated.
            EXPECT_EQ(pxPairing->GetLastEffectsFrame(), 0xFFFFFFFFu);
            // Equal dynamic boxes split evenly; a scene with unequal bodies could not expect this
            // half.
            EXPECT_FLOAT_EQ(pxPairing->GetMassShare(), 0.5f);
        }
    }
}

TEST_F(Tolva_Physics_PairingTest, BrokenPairsGoUnwokenAndRemovedBodiesWakeTheirPartners)
{
    Body* const pxA = MakeBody(COLLISION_PROXY_BOX, {0, 0, 0}, {1, 1, 1});
    Body* const pxB = MakeBody(COLLISION_PROXY_BOX, {1, 0, 0}, {1, 1, 1});
    Body* const pxC = MakeBody(COLLISION_PROXY_BOX, {-1, 0, 0}, {1, 1, 1});
    Pairing* const pxBroken = Pairing::GetOrCreatePairing(pxA, pxB, false);
    Pairing* const pxKept = Pairing::GetOrCreatePairing(pxA, pxC, false);
    ASSERT_TRUE(pxBroken && pxKept);
    // All three are put to sleep so that any wake, from the sweep or from the destruction below,
    // is visible.
    for (Body* pxBody : {pxA, pxB, pxC})
        pxBody->SetFlags(pxBody->GetFlags() | Body::uFLAG_ASLEEP);

    // A pairing is broken when its update count is behind the system's. At a count of 0 the
    // subtraction wraps to a large number, which still differs from the current count.
    Tolva_Physics_PairingTestAccess::SetUpdateCount(*pxBroken, Tolva_Physics_System::GetPhysicsUpdateCount() - 1);
    EXPECT_TRUE(pxBroken->IsBroken());
    EXPECT_FALSE(pxKept->IsBroken());
    Pairing::RemoveBrokenParings();
    EXPECT_EQ(Pairing::GetNumPairings(), 1u);
    EXPECT_EQ(Pairing::Find(Pairing::MakeKey(pxA->GetHandle(), pxB->GetHandle())), nullptr);
    EXPECT_EQ(Pairing::Find(Pairing::MakeKey(pxA->GetHandle(), pxC->GetHandle())), pxKept);
    // The sweep removes the pairing without waking either body. Destroying a body does wake its
    // partner, since that partner may have lost what held it up.
    for (Body* pxBody : {pxA, pxB, pxC})
        EXPECT_TRUE(pxBody->IsAsleep());

    // Destroying a body removes its pairings and wakes the partner.
    Body::Destroy(pxC->GetHandle());
    // The last pairing went with the third body, and its partner, the first body, is the one now
    // awake.
    EXPECT_EQ(Pairing::GetNumPairings(), 0u);
    EXPECT_FALSE(pxA->IsAsleep());
}

TEST_F(Tolva_Physics_PairingTest, ManyPairsKeepOnePairingEachThroughGrowthAndSweeps)
{
    // A row of overlapping boxes: each touches its next three, far more
    // pairs than the table starts with.
    std::vector<Body*> apxBodies;
    // Boxes of half extent 1 stand 0.5 apart, so the next three centres are 0.5, 1.0 and 1.5 away,
    // all closer than the 2.0 at which two boxes just touch.
    for (int i = 0; i < 120; ++i)
        apxBodies.push_back(MakeBody(COLLISION_PROXY_BOX, {0.5f * float(i), 0, 0}, {1, 1, 1}));
    std::vector<Pairing*> apxPairings;
    for (size_t i = 0; i < apxBodies.size(); ++i)
        for (size_t j = i + 1; j < apxBodies.size() && j <= i + 3; ++j)
            apxPairings.push_back(Pairing::GetOrCreatePairing(apxBodies[i], apxBodies[j], false));
    // 354 pairs: the first 117 bodies have three partners each, which makes 351, and the next two
    // have 2 and 1.
    const unsigned int uPairs = static_cast<unsigned int>(apxPairings.size());
    ASSERT_EQ(Pairing::GetNumPairings(), uPairs);
    for (Pairing* pxPairing : apxPairings)
        ASSERT_NE(pxPairing, nullptr);
    // The same pair again is the same pairing; the bodies the other way
    // round are another key, so another pairing.
    size_t k = 0;
    for (size_t i = 0; i < apxBodies.size(); ++i)
        for (size_t j = i + 1; j < apxBodies.size() && j <= i + 3; ++j, ++k)
        {
            Body* const pxA = apxBodies[i];
            Body* const pxB = apxBodies[j];
            // The stored pointers were taken while the table was still filling. Getting the same
            // addresses back shows that growth moved no pairing, and the unchanged count below
            // shows that asking again adds none.
            EXPECT_EQ(Pairing::GetOrCreatePairing(pxA, pxB, false), apxPairings[k]);
            EXPECT_EQ(Pairing::Find(Pairing::MakeKey(pxA->GetHandle(), pxB->GetHandle())), apxPairings[k]);
            EXPECT_EQ(apxPairings[k]->GetFirst(), pxA);
            // Looks up the reversed key without creating it, so the count stays at 354 until the
            // swapped pairing is made on purpose below.
            EXPECT_EQ(Pairing::Find(Pairing::MakeKey(pxB->GetHandle(), pxA->GetHandle())), nullptr);
        }
    EXPECT_EQ(Pairing::GetNumPairings(), uPairs);
    Pairing* const pxSwapped = Pairing::GetOrCreatePairing(apxBodies[1], apxBodies[0], false);
    ASSERT_NE(pxSwapped, nullptr);
    EXPECT_NE(pxSwapped, apxPairings[0]);
    EXPECT_EQ(pxSwapped->GetFirst(), apxBodies[1]);
    // 355 now. The swapped pairing exists beside apxPairings[0] although both join the same two
    // bodies.
    EXPECT_EQ(Pairing::GetNumPairings(), uPairs + 1u);

    // Every other pairing broken: the sweep removes exactly those.
    for (size_t i = 0; i < apxPairings.size(); i += 2)
        Tolva_Physics_PairingTestAccess::SetUpdateCount(*apxPairings[i], Tolva_Physics_System::GetPhysicsUpdateCount() - 1);
    Tolva_Physics_PairingTestAccess::SetUpdateCount(*pxSwapped, Tolva_Physics_System::GetPhysicsUpdateCount() - 1);
    Pairing::RemoveBrokenParings();
    // 355 less the 177 at even indexes and the swapped one leaves 177, which is 354 / 2.
    EXPECT_EQ(Pairing::GetNumPairings(), uPairs / 2u);
    for (size_t i = 0; i < apxPairings.size(); ++i)
    {
        const Pairing* pxFound = Pairing::Find(apxPairings[i]->GetKey());
        // Odd indexes must come back at their old address. A sweep that removed an entry but broke
        // the search for others that shared its place would fail here.
        EXPECT_EQ(pxFound, i % 2 == 0 ? nullptr : apxPairings[i]) << i;
    }
    // A body's removal takes its pairings, and a broken pair asked for again
    // is made anew.
    Pairing::RemovePairingsUsingInstance(apxBodies[4], false);
    // Pairings are stored three to a body, so body 4 is in indexes 5, 7, 9, 12, 13 and 14. Of
    // those only the odd ones, 5, 7, 9 and 13, outlived the sweep, and now they are gone too. Only
    // odd indexes are visited, as the even ones were removed earlier.
    for (size_t i = 1; i < apxPairings.size(); i += 2)
    {
        const bool bUses = apxPairings[i]->UsesInstance(apxBodies[4]);
        EXPECT_EQ(Pairing::Find(apxPairings[i]->GetKey()) != nullptr, !bUses) << i;
    }
    // Both the pairing of bodies 0 and 1 and its swapped twin were swept above, so this has to
    // create an entry rather than find one.
    Pairing* const pxAgain = Pairing::GetOrCreatePairing(apxBodies[0], apxBodies[1], false);
    ASSERT_NE(pxAgain, nullptr);
    EXPECT_EQ(pxAgain->GetFirst(), apxBodies[0]);
    EXPECT_EQ(Pairing::Find(Pairing::MakeKey(apxBodies[0]->GetHandle(), apxBodies[1]->GetHandle())), pxAgain);
}

TEST_F(Tolva_Physics_PairingTest, TouchingBodiesShareAnIslandWhosePairingsAscendByKey)
{
    // Its top is at y = 1, and boxes centred at y = 0.5 reach down to 1.5, so each of them sinks
    // 0.5 into it.
    Body* const pxGround = MakeBody(COLLISION_PROXY_BOX, {0, 2, 0}, {10, 1, 10}, Kind::Static);
    std::vector<Body*> xBoxes;
    for (int i = 0; i < 4; ++i)
        xBoxes.push_back(MakeBody(COLLISION_PROXY_BOX, {1.5f * float(i), 0.5f, 0}, {1, 1, 1}));
    // Asked in an order that is not the key order, twice.
    for (int iRound = 0; iRound < 2; ++iRound)
    {
        // The pairs arrive out of key order, with two separate groups first and the link between
        // boxes 1 and 2 last, so islands have to be merged and their lists kept sorted. The second
        // round must add nothing.
        ASSERT_TRUE(Pairing::GetOrCreatePairing(xBoxes[2], xBoxes[3], true));
        ASSERT_TRUE(Pairing::GetOrCreatePairing(xBoxes[0], xBoxes[1], true));
        for (Body* pxBox : xBoxes)
            ASSERT_TRUE(Pairing::GetOrCreatePairing(pxGround, pxBox, true));
        ASSERT_TRUE(Pairing::GetOrCreatePairing(xBoxes[1], xBoxes[2], true));
    }
    // A static body belongs to no island. If it did, everything standing on the same ground would
    // be joined into one.
    EXPECT_EQ(pxGround->GetIsland(), nullptr);
    Tolva_Physics_Island* const pxIsland = xBoxes[0]->GetIsland();
    ASSERT_NE(pxIsland, nullptr);
    for (Body* pxBox : xBoxes)
        EXPECT_EQ(pxBox->GetIsland(), pxIsland);
    std::vector<uint64_t> xKeys;
    for (const Tolva_Physics_Island_PairingNode* pxNode = pxIsland->GetPairings(); pxNode; pxNode = pxNode->m_pxNext)
        xKeys.push_back(pxNode->m_pxPairing->GetKey());
    // Three pairs between neighbouring boxes and four with the ground. Boxes two apart have
    // centres 3.0 from each other and do not touch.
    ASSERT_EQ(xKeys.size(), 7u);
    for (size_t i = 1; i < xKeys.size(); ++i)
        EXPECT_LT(xKeys[i - 1], xKeys[i]);
}

TEST_F(Tolva_Physics_PairingTest, ActorPushOutIsBoundedBySmallestHalfExtent)
{
    // An actor box (smallest half extent 0.5) 1.5 deep in a static box, or
    // 0.4 deep in a mesh's quad: the push is cut to 0.9 or 0.5 of 0.5.
    auto pxMesh = MakeMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {{{0, 1, 2, 3}}});
    struct Case
    {
        const char* pszName;
        bool bMesh;
        float fMost;
    };
    // Both depths exceed their limit, so the limit decides how far the actor moves: 0.9 * 0.5 =
    // 0.45 against the convex box and 0.5 * 0.5 = 0.25 against the mesh. The longer 0.8 extent
    // must not enter into it.
    for (const Case& rxCase : {Case{"convex", false, 0.45f}, Case{"mesh", true, 0.25f}})
    {
        SCOPED_TRACE(rxCase.pszName);
        Reset();
        // At y = -0.1 the actor reaches down to 0.4, which is 0.4 past the quad at 0. At y = 0 it
        // reaches 0.5, which is 1.5 past the static box's top at -1.
        const Tolva_Vector_3 xStart(0, rxCase.bMesh ? -0.1f : 0.0f, 0);
        Body* const pxActor = MakeBody(COLLISION_PROXY_BOX, xStart, {0.5f, 0.5f, 0.8f});
        // Marks the body as an actor, the case in which Update moves the body itself out of the
        // overlap instead of leaving it all to the solver.
        pxActor->SetFlags(pxActor->GetFlags() | Body::uFLAG_ACTOR);
        // Made after Reset, which removes the bodies of the previous case. The mesh is built once
        // before the loop, as it is not part of that global state.
        Body* const pxOther = rxCase.bMesh ? MakeMeshBody(*pxMesh, {0, 0, 0})
                                           : MakeBody(COLLISION_PROXY_BOX, {0, 1.0f, 0}, {2, 2, 2}, Kind::Static);
        Pairing* const pxPairing = Pairing::GetOrCreatePairing(pxActor, pxOther, true);
        ASSERT_TRUE(pxPairing);
        pxPairing->Update(nullptr);
        const Tolva_AVector3 xMoved = pxActor->GetCentreOfMass() - Tolva_AVector3(xStart);
        EXPECT_NEAR(xMoved.Magnitude(), rxCase.fMost, 1e-4f);
        if (!rxCase.bMesh)
        {
            EXPECT_LT(xMoved.y, 0.0f);   // out of the top, against gravity
        }
        // Only the actor is moved; the static partner stays exactly where it was, hence the
        // comparison without a tolerance.
        EXPECT_EQ(pxOther->GetCentreOfMass().y, rxCase.bMesh ? 0.0f : 1.0f);
        EXPECT_FALSE(m_xNeighbours.xContacts.empty());
    }
}

TEST_F(Tolva_Physics_PairingTest, APairingRaisesOneEffectsReportPerRenderedFrame)
{
    // The outer boxes stand 1.9 to either side and overlap this one by 0.1 each, but at 3.8 apart
    // they do not meet each other.
    Body* const pxA = MakeBody(COLLISION_PROXY_BOX, {0, 0, 0}, {1, 1, 1});
    Body* const pxB = MakeBody(COLLISION_PROXY_BOX, {1.9f, 0, 0}, {1, 1, 1});
    Body* const pxC = MakeBody(COLLISION_PROXY_BOX, {-1.9f, 0, 0}, {1, 1, 1});
    pxA->SetFlags(pxA->GetFlags() | uREPORTS_OBJECT_EFFECTS);
    Pairing* const pxAB = Pairing::GetOrCreatePairing(pxA, pxB, true);
    Pairing* const pxAC = Pairing::GetOrCreatePairing(pxA, pxC, true);
    ASSERT_TRUE(pxAB && pxAC);
    Tolva_TimersTestAccess::SetFrameNumber(7);
    // Several physics steps can fall within one rendered frame. The pairing compares the frame
    // number with the one it last reported in, so three updates in frame 7 give one report.
    for (int iStep = 0; iStep < 3; ++iStep)
        pxAB->Update(nullptr);
    EXPECT_EQ(CountEffectReports(), 1u);
    EXPECT_EQ(pxAB->GetLastEffectsFrame(), 7u);
    // The limit is kept per pairing and not per body: the first body has reported in this frame
    // already, yet its other pairing still adds a report.
    pxAC->Update(nullptr);
    EXPECT_EQ(CountEffectReports(), 2u);
    Tolva_TimersTestAccess::SetFrameNumber(8);
    pxAB->Update(nullptr);
    // A new frame number lets the same pairing report again, which makes three in the list.
    EXPECT_EQ(CountEffectReports(), 3u);
    const Tolva_Physics_CollisionFX_Report* const pxReport = Tolva_Physics_CollisionFX_Report_System::GetFirstReport();
    ASSERT_NE(pxReport, nullptr);
    EXPECT_TRUE(IsFinite(pxReport->position) && IsFinite(pxReport->normal));
}

TEST_F(Tolva_Physics_PairingTest, RestingNeedsAContactSteeperThanFortyFiveDegrees)
{
    // Gravity is +y; the normal points towards the first body.
    const float fCos45 = 0.70710677f;
    struct Case
    {
        Tolva_AVector3 xNormal;
        bool bFirstRests;
        bool bSecondRests;
    };
    // At exactly 45 degrees neither body rests, so the comparison has to be strict. The third
    // normal has unit length, since 0.49 + 0.51 = 1, and lies about 44.4 degrees from the
    // vertical, just inside the limit. Flipping the sign of y swaps which body is the one resting.
    const Case axCases[] = {
        {Tolva_AVector3(0, -1, 0), true, false},
        {Tolva_AVector3(fCos45, -fCos45, 0), false, false},
        {Tolva_AVector3(0.7f, -0.7141428f, 0), true, false},
        {Tolva_AVector3(0, 1, 0), false, true},
        {Tolva_AVector3(-fCos45, fCos45, 0), false, false},
        {Tolva_AVector3(1, 0, 0), false, false},
    };
    for (const Case& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.xNormal.x);
        Reset();
        Body* const pxA = MakeBody(COLLISION_PROXY_BOX, {0, 0, 0}, {1, 1, 1});
        Body* const pxB = MakeBody(COLLISION_PROXY_BOX, {0, 1.9f, 0}, {1, 1, 1});
        // Moves the first body along gravity towards the second, which is below it, to show
        // whether the contact stops it.
        pxA->SetActorVelocity(Tolva_AVector3(0, 3, 0));
        Pairing* const pxPairing = Pairing::GetOrCreatePairing(pxA, pxB, true);
        ASSERT_TRUE(pxPairing);
        // The notice is given directly with the chosen normal. Going through Update would use the
        // normal of the overlap between the boxes, and the slanted cases could not be reached.
        pxPairing->NotifyObjectsOfCollision(rxCase.xNormal);
        EXPECT_EQ((pxA->GetFlags() & (uRESTING | uSUPPORTED)) != 0, rxCase.bFirstRests);
        EXPECT_EQ((pxB->GetFlags() & (uRESTING | uSUPPORTED)) != 0, rxCase.bSecondRests);
        // A resting body's actor velocity into the contact is dropped.
        EXPECT_EQ(pxA->GetActorVelocity().y, rxCase.bFirstRests ? 0.0f : 3.0f);
    }
}

TEST_F(Tolva_Physics_PairingTest, ContactsWakeSleepersOnlyFromAMovingPartner)
{
    struct Case
    {
        const char* pszName;
        bool bSecondAsleep;
        bool bSecondStill;
        bool bFirstWoken;
    };
    const Case axCases[] = {
        {"an awake partner wakes it", false, false, true},
        {"a sleeping partner does not", true, false, false},
        {"a still partner does not", false, true, false},
    };
    for (const Case& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.pszName);
        Reset();
        Body* const pxA = MakeBody(COLLISION_PROXY_BOX, {0, 0, 0}, {1, 1, 1});
        Body* const pxB = MakeBody(COLLISION_PROXY_BOX, {1.9f, 0, 0}, {1, 1, 1});
        Pairing* const pxPairing = Pairing::GetOrCreatePairing(pxA, pxB, true);
        ASSERT_TRUE(pxPairing);
        // Set after the pairing was made with both bodies awake, so the notice below is what the
        // result depends on.
        pxA->SetFlags(pxA->GetFlags() | Body::uFLAG_ASLEEP);
        if (rxCase.bSecondAsleep)
            pxB->SetFlags(pxB->GetFlags() | Body::uFLAG_ASLEEP);
        // The still flag is separate from sleep: the partner is awake but not moving, and that
        // does not count as a reason to wake the sleeper.
        if (rxCase.bSecondStill)
            pxB->SetFlags(pxB->GetFlags() | Body::uFLAG_STILL);
        pxPairing->NotifyObjectsOfCollision(Tolva_AVector3(-1, 0, 0));
        EXPECT_EQ(!pxA->IsAsleep(), rxCase.bFirstWoken);
        // The sleeping first body has no effect on its partner, which stays asleep or awake as the
        // case set it.
        EXPECT_EQ(pxB->IsAsleep(), rxCase.bSecondAsleep);
    }
}

TEST_F(Tolva_Physics_PairingTest, RestingOnAPlatformLinksToItsRestFrameUnlessTheBodyCarriesItsOwn)
{
    // Gravity is +y: the first body rests on the platform below it in
    // gravity's sense when the normal is -y. Links are made on the serial
    // pass after solving.
    struct Case
    {
        const char* pszName;
        Tolva_AVector3 xNormal;
        bool bRiderCarriesItsOwn;
        bool bLinked;
    };
    // Three ways to meet the platform, of which just one links: the normal has to be the resting
    // one, and the rider must not own a rest frame.
    const Case axCases[] = {
        {"resting on it", {0, -1, 0}, false, true},
        {"against its side", {-1, 0, 0}, false, false},
        {"a rider that carries others itself", {0, -1, 0}, true, false},
    };
    for (const Case& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.pszName);
        Reset();
        Body* const pxRider = MakeBody(COLLISION_PROXY_BOX, {0, 0, 0}, {1, 1, 1});
        Body* const pxPlatform = MakeBody(COLLISION_PROXY_BOX, {0, 1.9f, 0}, {4, 1, 4}, Kind::External);
        // Gives the platform a rest frame of its own, which riders can then be linked to. The
        // check below guards the later comparison from matching two null pointers.
        pxPlatform->SetUseAsRestFrame(true);
        ASSERT_NE(pxPlatform->GetOwnedRestFrame(), nullptr);
        if (rxCase.bRiderCarriesItsOwn)
            pxRider->SetUseAsRestFrame(true);
        // Either the frame a plain body starts with or, in the third case, the rider's own. The
        // unlinked cases must end with this same pointer.
        Tolva_Physics_RestFrame* const pxRiderFrameBefore = pxRider->GetRestFrame();
        Pairing* const pxPairing = Pairing::GetOrCreatePairing(pxRider, pxPlatform, true);
        ASSERT_TRUE(pxPairing);
        pxPairing->NotifyObjectsOfCollision(rxCase.xNormal);
        // Still unchanged after the contact: the notice has only been kept, and
        // ApplySharedBodyNotices below is what makes the link.
        EXPECT_EQ(pxRider->GetRestFrame(), pxRiderFrameBefore);
        Pairing::ApplySharedBodyNotices();
        EXPECT_EQ(pxRider->GetRestFrame(), rxCase.bLinked ? pxPlatform->GetOwnedRestFrame() : pxRiderFrameBefore);
        EXPECT_EQ(pxPlatform->GetRestFrame(), pxPlatform->GetOwnedRestFrame());
    }
}

TEST_F(Tolva_Physics_PairingTest, NoticesKeptInAnIslandsUpdatesMarkThatIslandAlone)
{
    // Three islands: two touch an externally controlled platform, the third
    // a dynamic body only. Updated as the solver updates them (each with its
    // island set), only the two with a shared partner are marked, and the
    // pass after solving applies their notices.
    Body* const pxPlatform = MakeBody(COLLISION_PROXY_BOX, {0, 2, 0}, {4, 1, 4}, Kind::External);
    pxPlatform->SetFlags(pxPlatform->GetFlags() | Body::uFLAG_ASLEEP | Body::uFLAG_REPORT_OBJECT_COLLISIONS);
    Body* const pxLeft = MakeBody(COLLISION_PROXY_BOX, {-2, 0.5f, 0}, {1, 1, 1});
    Body* const pxRight = MakeBody(COLLISION_PROXY_BOX, {2, 0.5f, 0}, {1, 1, 1});
    Body* const pxFarA = MakeBody(COLLISION_PROXY_BOX, {20, 0, 0}, {1, 1, 1});
    Body* const pxFarB = MakeBody(COLLISION_PROXY_BOX, {21.9f, 0, 0}, {1, 1, 1});
    Pairing* const pxL = Pairing::GetOrCreatePairing(pxLeft, pxPlatform, true);
    Pairing* const pxR = Pairing::GetOrCreatePairing(pxRight, pxPlatform, true);
    Pairing* const pxFar = Pairing::GetOrCreatePairing(pxFarA, pxFarB, true);
    ASSERT_TRUE(pxL && pxR && pxFar);
    Tolva_Physics_Island* const apxIslands[] = {pxLeft->GetIsland(), pxRight->GetIsland(), pxFarA->GetIsland()};
    ASSERT_TRUE(apxIslands[0] && apxIslands[1] && apxIslands[2]);
    // An externally controlled body does not join the islands of what touches it. Its two
    // neighbours can therefore be solved apart, which is why writes to it have to wait.
    EXPECT_NE(apxIslands[0], apxIslands[1]);

    // Order matters here: prepare the shared bodies, update each pairing with its island set, then
    // apply the kept notices.
    Pairing::PrepareSharedBodies();
    Pairing* const apxPairings[] = {pxL, pxR, pxFar};
    for (int i = 0; i < 3; ++i)
    {
        // Returns the island that was set before. Null here and the same island after the update
        // show that each turn cleans up after itself; an island left set would be marked by
        // another island's notices.
        EXPECT_EQ(Pairing::SetUpdatingIsland(apxIslands[i]), nullptr);
        apxPairings[i]->Update(nullptr);
        EXPECT_EQ(Pairing::SetUpdatingIsland(nullptr), apxIslands[i]);
    }
    EXPECT_TRUE(apxIslands[0]->HasKeptNotices());
    EXPECT_TRUE(apxIslands[1]->HasKeptNotices());
    // Both bodies of this pairing are dynamic and belong to the island itself, so nothing has to
    // be kept for later.
    EXPECT_FALSE(apxIslands[2]->HasKeptNotices());
    EXPECT_NE(pxFarA->GetFlags() & Body::uFLAG_HAS_HIT_SOMETHING, 0u);   // its own bodies are written at once

    Pairing::ApplySharedBodyNotices();
    // The boxes resting on it are awake and not still, so the delayed notices wake it.
    EXPECT_FALSE(pxPlatform->IsAsleep());
    EXPECT_NE(pxPlatform->GetFlags() & Body::uFLAG_KEPT_AWAKE, 0u);
    EXPECT_NE(pxPlatform->GetObjectCollisionReports(), nullptr);
}

TEST_F(Tolva_Physics_PairingTest, AFastSlideAlongAMeshStillMeetsItsOverlap)
{
    // A box moving 3 along a floor quad in one step (faster than 0.9 of its
    // smallest half extent) and ending 0.1 into it: no triangle faces the
    // motion, so the swept test finds nothing; the overlap test still
    // gives the floor's contacts and notices.
    auto pxMesh = MakeMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {{{0, 1, 2, 3}}});
    Body* const pxBox = MakeBody(COLLISION_PROXY_BOX, {1.5f, -0.4f, 0}, {0.5f, 0.5f, 0.5f});
    // Runs from x = -1.5 to 1.5, far more than 0.9 * 0.5 = 0.45, so the update takes the path for
    // fast bodies. The lower face is at y = -0.4 + 0.5 = 0.1, just past the floor at 0.
    Access::SetCentresOfMass(*pxBox, Tolva_AVector3(1.5f, -0.4f, 0), Tolva_AVector3(-1.5f, -0.4f, 0));
    pxBox->SetCollisionTestAABB(false);
    Body* const pxFloor = MakeMeshBody(*pxMesh, {0, 0, 0});
    Pairing* const pxPairing = Pairing::GetOrCreatePairing(pxBox, pxFloor, true);
    ASSERT_TRUE(pxPairing);
    Tolva_Physics_IntersectionResult xSwept;
    // The swept test is called on its own first, to show that it really finds nothing here.
    // Without this the contacts below could come from it and the fallback would go untested.
    EXPECT_FALSE(pxPairing->SweptIntersectionTest_ConvexHull(pxBox, pxFloor, Tolva_Vector_3(3, 0, 0), xSwept));
    pxPairing->Update(nullptr);
    ASSERT_FALSE(m_xNeighbours.xContacts.empty());
    for (const Contact& rxContact : m_xNeighbours.xContacts)
    {
        EXPECT_NEAR(rxContact.xNormal.y, -1.0f, 1e-4f);
        EXPECT_NEAR(rxContact.fDepth, 0.1f, 1e-4f);
    }
    // Keeps the whole step: only a swept hit takes a body back along its path, as in the test of
    // the fast body against a wall.
    EXPECT_EQ(pxBox->GetCentreOfMass().x, 1.5f);   // not rewound
    EXPECT_NE(pxBox->GetFlags() & Body::uFLAG_HAS_HIT_SOMETHING, 0u);
}

TEST_F(Tolva_Physics_PairingTest, SharedBodiesAreWrittenOnlyOnTheSerialPass)
{
    // An externally controlled platform touched by two bodies of different
    // islands: solving writes nothing to it; the serial pass afterwards
    // applies the reports, the kept-awake flag and the wake.
    Body* const pxPlatform = MakeBody(COLLISION_PROXY_BOX, {0, 2, 0}, {4, 1, 4}, Kind::External);
    pxPlatform->SetFlags(pxPlatform->GetFlags() | Body::uFLAG_ASLEEP | Body::uFLAG_REPORT_OBJECT_COLLISIONS);
    // Made invalid on purpose, so that the check after PrepareSharedBodies shows that the call
    // brings it up to date before solving starts.
    pxPlatform->InvalidateRenderingPosition();
    Body* const pxLeft = MakeBody(COLLISION_PROXY_BOX, {-2, 0.5f, 0}, {1, 1, 1});
    Body* const pxRight = MakeBody(COLLISION_PROXY_BOX, {2, 0.5f, 0}, {1, 1, 1});
    Pairing* const pxL = Pairing::GetOrCreatePairing(pxLeft, pxPlatform, true);
    Pairing* const pxR = Pairing::GetOrCreatePairing(pxRight, pxPlatform, true);
    ASSERT_TRUE(pxL && pxR);
    EXPECT_NE(pxLeft->GetIsland(), pxRight->GetIsland());

    Pairing::PrepareSharedBodies();
    EXPECT_TRUE(pxPlatform->IsRenderingPositionValid());
    // Taken after the preparation, so the comparison below covers just what the two updates do.
    const uint32_t uFlagsBefore = pxPlatform->GetFlags();
    // Run one after the other here, but as two separate islands that share the platform. Nothing
    // on the platform may change, its cached rendering position included.
    pxL->Update(nullptr);
    pxR->Update(nullptr);
    EXPECT_EQ(pxPlatform->GetFlags(), uFlagsBefore);
    EXPECT_EQ(pxPlatform->GetObjectCollisionReports(), nullptr);
    EXPECT_TRUE(pxPlatform->IsRenderingPositionValid());
    // The box's own flags are written during the update itself, as no other island touches that
    // body.
    EXPECT_NE(pxLeft->GetFlags() & Body::uFLAG_HAS_HIT_SOMETHING, 0u);

    Pairing::ApplySharedBodyNotices();
    EXPECT_FALSE(pxPlatform->IsAsleep());
    EXPECT_NE(pxPlatform->GetFlags() & Body::uFLAG_KEPT_AWAKE, 0u);
    EXPECT_NE(pxPlatform->GetObjectCollisionReports(), nullptr);
    // Applying the notices makes the cached rendering position invalid again, so a later reader
    // has to compute it afresh.
    EXPECT_FALSE(pxPlatform->IsRenderingPositionValid());
}

TEST_F(Tolva_Physics_PairingTest, MeshTrianglesEachAddContactsAndTheDeepestWinsInAnyOrder)
{
    // A box spanning y -0.5 to 0.5 over a quad at y = 0.3 (two triangles,
    // depth 0.2) and a triangle at y = 0.1 (depth 0.4, the deeper).
    const std::vector<Tolva_Vector_3> xVertices = {{-2, 0.3f, -2}, {2, 0.3f, -2}, {2, 0.3f, 2},  {-2, 0.3f, 2},
                                                   {-1, 0.1f, -1}, {1, 0.1f, -1}, {0, 0.1f, 1}};
    const Tolva_CollisionMesh_Poly xQuad{{0, 1, 2, 3}};
    // The fourth index holds the no-vertex mark, which makes this polygon a single triangle rather
    // than a quad split in two.
    const Tolva_CollisionMesh_Poly xTriangle{{4, 5, 6, Tolva_CollisionMesh_Poly::kuNoVertex}};
    for (bool bTriangleFirst : {false, true})
    {
        SCOPED_TRACE(bTriangleFirst);
        Reset();
        // The same polygons in both orders. If the result took the first or last hit instead of
        // the deepest, one of the two orders would fail.
        auto pxMesh = MakeMesh(xVertices, bTriangleFirst ? std::vector{xTriangle, xQuad} : std::vector{xQuad, xTriangle});
        Body* const pxBox = MakeBody(COLLISION_PROXY_BOX, {0, 0, 0}, {0.5f, 0.5f, 0.5f});
        Body* const pxGround = MakeMeshBody(*pxMesh, {0, 0, 0});
        Pairing* const pxPairing = Pairing::GetOrCreatePairing(pxBox, pxGround, true);
        ASSERT_TRUE(pxPairing);
        Tolva_Physics_IntersectionResult xResult;
        // Called without Update. The one result describes the deepest triangle, while the contacts
        // of every hit triangle go to the recorder as a side effect.
        ASSERT_TRUE(pxPairing->IntersectionTest_ConvexHull(pxBox, pxGround, xResult));
        EXPECT_NEAR(xResult.fDepth, 0.4f, 1e-4f);
        // All three corners at y = 0.1 identify the raised triangle as the winner, not just its
        // depth.
        for (const Tolva_AVector3& rxCorner : xResult.triangle)
            EXPECT_FLOAT_EQ(rxCorner.y, 0.1f);
        EXPECT_NEAR(xResult.normal.y, -1.0f, 1e-4f);
        // Every hit triangle adds contacts: the raised one, and each half of
        // the quad (either side of its diagonal x = z).
        bool bRaised = false, bBelowDiagonal = false, bAboveDiagonal = false;
        for (const Contact& rxContact : m_xNeighbours.xContacts)
        {
            const Tolva_AVector3 xOnMesh = pxGround->GetCentreOfMass() + rxContact.xOffsetB;
            if (std::fabs(rxContact.fDepth - 0.4f) < 1e-4f)
                bRaised = true;
            else if (std::fabs(rxContact.fDepth - 0.2f) < 1e-4f)
            {
                // Points within 0.001 of the diagonal count for neither half, since a contact on
                // the shared edge could come from either triangle.
                bBelowDiagonal |= xOnMesh.x > xOnMesh.z + 1e-3f;
                bAboveDiagonal |= xOnMesh.x < xOnMesh.z - 1e-3f;
            }
        }
        EXPECT_TRUE(bRaised && bBelowDiagonal && bAboveDiagonal);
    }
}

TEST_F(Tolva_Physics_PairingTest, EachCornerOfAFaceContactTakesItsOwnDepth)
{
    // A unit box turned by fAngle about z rests on a static floor (its top
    // at y = 0, gravity +y) with its low edge (+x) fDeep into it: the low
    // corners are pushed by fDeep, the high ones only by what they are in,
    // nothing once they clear the floor, so the tilt straightens.
    struct Case
    {
        float fAngle, fDeep, fHighDepth;
    };
    // The high corners sit sin(fAngle) above the low ones, so their depth is fDeep less that: 0.01
    // - 0.005 = 0.005 in the second case. In the third, 0.004 - 0.01 is negative, meaning they
    // clear the floor, and the expected depth is 0.
    const Case axCases[] = {{0.0f, 0.01f, 0.01f}, {0.005f, 0.01f, 0.005f}, {0.01f, 0.004f, 0.0f}};
    for (const Case& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.fAngle);
        Reset();
        m_xNeighbours.xContacts.clear();
        const float fSin = std::sin(rxCase.fAngle), fCos = std::cos(rxCase.fAngle);
        // Puts the lowest corner exactly fDeep below the floor's top: that corner is 0.5 * (sin +
        // cos) below the centre, so the sum comes to y = fDeep.
        const Tolva_Vector_3 xCentre(0.0f, rxCase.fDeep - 0.5f * (fSin + fCos), 0.0f);
        Body* const pxBox = MakeBody(COLLISION_PROXY_BOX, xCentre, {0.5f, 0.5f, 0.5f});
        Access::SetOrientation(*pxBox, Tolva_AMatrix3x3(Tolva_AVector3(fCos, fSin, 0.0f), Tolva_AVector3(-fSin, fCos, 0.0f),
                                                        Tolva_AVector3(0.0f, 0.0f, 1.0f)));
        pxBox->SetCollisionTestAABB(false);
        Body* const pxFloor = MakeBody(COLLISION_PROXY_BOX, {0.0f, 0.5f, 0.0f}, {5.0f, 0.5f, 5.0f}, Kind::Static);
        Pairing* const pxPairing = Pairing::GetOrCreatePairing(pxBox, pxFloor, true);
        ASSERT_TRUE(pxPairing);
        pxPairing->Update(nullptr);
        ASSERT_GE(m_xNeighbours.xContacts.size(), 4u);
        for (const Contact& rxContact : m_xNeighbours.xContacts)
        {
            // Whichever side of the contact the box is on, its own offset is the one to add.
            const Tolva_AVector3 xOnBox = rxContact.pxA == pxBox ? pxBox->GetCentreOfMass() + rxContact.xOffsetA
                                                                 : pxBox->GetCentreOfMass() + rxContact.xOffsetB;
            // The sign of x tells the low edge from the high one, as the tilt is about z and the
            // box is centred on x = 0.
            const float fExpected = xOnBox.x > 0.0f ? rxCase.fDeep : rxCase.fHighDepth;
            EXPECT_NEAR(rxContact.fDepth, fExpected, 2e-4f) << "corner at x " << xOnBox.x;
        }
    }
}

// Every value a contact's set-up writes, bit for bit.
void ExpectSameSetUp(const Tolva_Physics_Solver_PairingContact& rxOne, const Tolva_Physics_Solver_PairingContact& rxOther)
{
    using Contact = Tolva_Physics_Solver_PairingContact;
    // Compares bit patterns because == on floats treats 0 and -0 as equal and NaN as unequal to
    // itself. A difference in the last bit has to show.
    const auto Bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    // A field added to the contact's set-up has to be added to this list or the one below, or a
    // difference in it goes unnoticed. The body pointers are left out, as they point into
    // different blocks; the caller compares them by index.
    for (Tolva_AVector3 Contact::*pxVector :
         {&Contact::m_xRA, &Contact::m_xRB, &Contact::m_xNormal, &Contact::m_xT1, &Contact::m_xT2,
          &Contact::m_xAngularA_N, &Contact::m_xAngularA_T1, &Contact::m_xAngularA_T2, &Contact::m_xAngularB_N,
          &Contact::m_xAngularB_T1, &Contact::m_xAngularB_T2})
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(Bits((rxOne.*pxVector)[k]), Bits((rxOther.*pxVector)[k]));
    for (float Contact::*pxValue :
         {&Contact::m_fNormalEffectiveMass, &Contact::m_fT1EffectiveMass, &Contact::m_fT2EffectiveMass,
          &Contact::m_fPenetrationBias, &Contact::m_fBounceVelocity, &Contact::m_fAccumulatedNormalImpulse,
          &Contact::m_fAccumulatedCorrectionImpulse, &Contact::m_fAccumulatedT1Impulse, &Contact::m_fAccumulatedT2Impulse})
        EXPECT_EQ(Bits(rxOne.*pxValue), Bits(rxOther.*pxValue));
}

TEST_F(Tolva_Physics_PairingTest, TheDefaultIntakeWritesThePairsRecordsAsEachPointsOwnLookupsWould)
{
    // A tilted box sunk into a static floor: four corners, each of its own
    // depth. The default intake (which looks the pair's solver bodies up
    // once) and the one-point-at-a-time intake of a neighbours object that
    // keeps the default behaviour must write the same records into blocks
    // holding the same bodies: none when either body is not in the block.
    struct Case
    {
        const char* pszName;
        bool bBox, bFloor, bFloorFirst;
        unsigned int uLeast;
    };
    // The floor-first case swaps the two bodies' places in the block, so a record has to find its
    // bodies by identity and not by position. With one body absent no record may be written at
    // all.
    const Case axCases[] = {{"both", true, true, false, 4},
                            {"floor first", true, true, true, 4},
                            {"box only", true, false, false, 0},
                            {"floor only", false, true, false, 0}};
    const float fAngle = 0.005f, fSin = std::sin(fAngle), fCos = std::cos(fAngle);
    for (const Case& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.pszName);
        Reset();
        Body* const pxBox = MakeBody(COLLISION_PROXY_BOX, {0.0f, 0.01f - 0.5f * (fSin + fCos), 0.0f}, {0.5f, 0.5f, 0.5f});
        Access::SetOrientation(*pxBox, Tolva_AMatrix3x3(Tolva_AVector3(fCos, fSin, 0.0f), Tolva_AVector3(-fSin, fCos, 0.0f),
                                                        Tolva_AVector3(0.0f, 0.0f, 1.0f)));
        pxBox->SetCollisionTestAABB(false);
        pxBox->GetBodyState().m_xLinearVelocity = Tolva_AVector3(0.2f, 0.0f, 0.1f);   // sliding: no bounce
        Body* const pxFloor = MakeBody(COLLISION_PROXY_BOX, {0.0f, 0.5f, 0.0f}, {5.0f, 0.5f, 5.0f}, Kind::Static);
        Pairing* const pxPairing = Pairing::GetOrCreatePairing(pxBox, pxFloor, true);
        ASSERT_TRUE(pxPairing);
        Tolva_Physics_SolverTestScene::Block xDefault, xOneByOne;
        for (Tolva_Physics_Solver_Data* pxData : {xDefault.Get(), xOneByOne.Get()})
        {
            // Passing true puts the body into the block, so the order of these three calls sets
            // the order of the solver bodies. Both blocks are filled alike.
            if (rxCase.bFloor && rxCase.bFloorFirst)
                ASSERT_TRUE(pxData->FindSolverBody(pxFloor, true));
            if (rxCase.bBox)
                ASSERT_TRUE(pxData->FindSolverBody(pxBox, true));
            if (rxCase.bFloor && !rxCase.bFloorFirst)
                ASSERT_TRUE(pxData->FindSolverBody(pxFloor, true));
        }
        // With no neighbours object set, Update takes the default intake. The plain Neighbours
        // object set next gets the same points one call at a time.
        Pairing::SetNeighbours(nullptr);
        pxPairing->Update(xDefault.Get());
        Pairing::Neighbours xDefaultBehaviour;
        Pairing::SetNeighbours(&xDefaultBehaviour);
        // Updates the same pairing a second time, so the equality also depends on the first update
        // leaving the bodies' placement and velocity as they were.
        pxPairing->Update(xOneByOne.Get());
        Pairing::SetNeighbours(&m_xNeighbours);

        const uint32_t uCount = xDefault->GetNumPairingContacts();
        EXPECT_GE(uCount, rxCase.uLeast);
        if (rxCase.uLeast == 0)
            EXPECT_EQ(uCount, 0u);
        ASSERT_EQ(xOneByOne->GetNumPairingContacts(), uCount);
        for (uint32_t i = 0; i < uCount; ++i)
        {
            SCOPED_TRACE(i);
            const Tolva_Physics_Solver_PairingContact& rxOne = xDefault->GetPairingContacts()[i];
            const Tolva_Physics_Solver_PairingContact& rxOther = xOneByOne->GetPairingContacts()[i];
            // The two blocks have their own body arrays, so pointers cannot be equal. The distance
            // from the start of each array can.
            EXPECT_EQ(rxOne.m_pxBodyA - xDefault->GetBodies(), rxOther.m_pxBodyA - xOneByOne->GetBodies());
            EXPECT_EQ(rxOne.m_pxBodyB - xDefault->GetBodies(), rxOther.m_pxBodyB - xOneByOne->GetBodies());
            ExpectSameSetUp(rxOne, rxOther);
            // Body A of a record is the pairing's first body whichever order the block was filled
            // in.
            EXPECT_EQ(rxOne.m_pxBodyA->m_pxSource, &pxPairing->GetFirst()->GetBodyState());
        }
    }
}

TEST_F(Tolva_Physics_PairingTest, AFastBodyIsRewoundToItsFirstContact)
{
    // Moved 3.8 in one step (more than 0.9 of the smaller half extent 0.5)
    // to end 0.3 deep in a static box: taken back to touching, the contact
    // has the swept normal and no depth.
    Body* const pxFast = MakeBody(COLLISION_PROXY_BOX, {0.8f, 0, 0}, {0.5f, 0.5f, 0.5f});
    // Starts at x = -3.0 and ends at 0.8. The leading face then stands at 1.3, which is 0.3 past
    // the wall's face at 1.0, so an unswept test would report that depth.
    Access::SetCentresOfMass(*pxFast, Tolva_AVector3(0.8f, 0, 0), Tolva_AVector3(-3.0f, 0, 0));
    pxFast->SetCollisionTestAABB(false);
    Body* const pxWall = MakeBody(COLLISION_PROXY_BOX, {1.5f, 0, 0}, {0.5f, 0.5f, 0.5f}, Kind::Static);
    Pairing* const pxPairing = Pairing::GetOrCreatePairing(pxFast, pxWall, true);
    ASSERT_TRUE(pxPairing);
    pxPairing->Update(nullptr);
    // Touching means the leading face at 1.0, so the centre goes back to 1.0 - 0.5 = 0.5. The
    // static wall does not move.
    EXPECT_NEAR(pxFast->GetCentreOfMass().x, 0.5f, 0.01f);
    EXPECT_EQ(pxWall->GetCentreOfMass().x, 1.5f);
    ASSERT_FALSE(m_xNeighbours.xContacts.empty());
    for (const Contact& rxContact : m_xNeighbours.xContacts)
    {
        EXPECT_NEAR(rxContact.xNormal.x, -1.0f, 1e-3f);
        EXPECT_NEAR(rxContact.fDepth, 0.0f, 1e-4f);
    }
}

TEST_F(Tolva_Physics_PairingTest, ProxyPartsKeepTheFirstOfEqualDepthsAndANullProxyIsABox)
{
    // A unit sphere between two unit sphere parts 1.5 away on either side:
    // both 0.5 deep; the first part tested stays.
    for (float fFirstX : {1.5f, -1.5f})
    {
        SCOPED_TRACE(fFirstX);
        Reset();
        Tolva_Collision_CompoundProxy xProxy;
        // The ball's centre is 1.5 from each part and the radii add up to 2, which gives 0.5 for
        // both. Swapping the sign of fFirstX puts the other side first, so a preference for one
        // side would fail.
        xProxy.SetParts({}, {{{fFirstX, 0, 0}, 1.0f}, {{-fFirstX, 0, 0}, 1.0f}}, {});
        // Follows SetParts, as the bounding box is worked out from the parts, and comes before the
        // definition that reads the proxy.
        xProxy.InitialiseBB();
        Body* const pxBall = MakeBody(COLLISION_PROXY_SPHERE, {0, 0, 0}, {1, 1, 1});
        const int iHandle = Body::CreateDynamicInstance();
        Body* const pxCompound = Body::GetInstance(iHandle);
        pxCompound->SetCollisionProxy(COLLISION_PROXY_COMPOUND_PROXY);
        pxCompound->SetDefinition(new Tolva_Physics_RigidBodyDefinition(&xProxy));
        pxCompound->InitialiseFromDefinition();
        Access::SetCentresOfMass(*pxCompound, Tolva_AVector3(), Tolva_AVector3());
        pxCompound->SetCollisionTestAABB(false);
        // A pairing outside the table. IntersectionTest_ConvexHull gets its bodies as arguments,
        // so no key, island or box check is involved.
        Pairing xPairing;
        Tolva_Physics_IntersectionResult xResult;
        ASSERT_TRUE(xPairing.IntersectionTest_ConvexHull(pxBall, pxCompound, xResult));
        EXPECT_NEAR(xResult.fDepth, 0.5f, 1e-5f);
        // A later part replaces the result only when it is strictly deeper, so the first of two
        // equal ones stays.
        EXPECT_FLOAT_EQ(xResult.triangle[0].x, fFirstX);   // the part's centre leads its record
    }
    // Without proxy data the body is its box: 0.2 deep.
    Body* const pxBall = MakeBody(COLLISION_PROXY_SPHERE, {0, 0, 0}, {1, 1, 1});
    // MakeBody gives the compound kind only a box definition. That box starts at x = 0.8 and the
    // ball ends at 1, hence 0.2.
    Body* const pxBoxed = MakeBody(COLLISION_PROXY_COMPOUND_PROXY, {1.8f, 0, 0}, {1, 1, 1});
    Pairing xPairing;
    Tolva_Physics_IntersectionResult xResult;
    ASSERT_TRUE(xPairing.IntersectionTest_ConvexHull(pxBall, pxBoxed, xResult));
    EXPECT_NEAR(xResult.fDepth, 0.2f, 1e-4f);
}

TEST_F(Tolva_Physics_PairingTest, MissingShapesAndBadPlacementsGiveNoContact)
{
    Tolva_CollisionMesh xEmpty;
    struct Case
    {
        const char* pszName;
        std::function<void(Body&, Body&)> xSetUp;
    };
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    // Each change is made after the pairing exists, so Update itself has to cope with it; the
    // checks made at creation have already passed.
    const Case axCases[] = {
        {"mesh kind without a mesh, first", [](Body& a, Body&) { a.SetCollisionProxy(COLLISION_PROXY_COLLISION_MESH); }},
        {"mesh kind without a mesh, second", [](Body&, Body& b) { b.SetCollisionProxy(COLLISION_PROXY_COLLISION_MESH); }},
        {"both asleep",
         [](Body& a, Body& b) {
             a.SetFlags(a.GetFlags() | Body::uFLAG_ASLEEP);
             b.SetFlags(b.GetFlags() | Body::uFLAG_ASLEEP);
         }},
        {"NaN position", [fNaN](Body& a, Body&) { Access::SetCentresOfMass(a, Tolva_AVector3(fNaN, 0, 0), Tolva_AVector3(0, 0, 0)); }},
        {"NaN orientation",
         [fNaN](Body& a, Body&) { Access::SetOrientation(a, Tolva_AMatrix3x3(Tolva_AVector3(fNaN, 0, 0), Tolva_AVector3(0, 1, 0), Tolva_AVector3(0, 0, 1))); }},
    };
    for (const Case& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.pszName);
        Reset();
        Body* const pxA = MakeBody(COLLISION_PROXY_BOX, {0, 0, 0}, {1, 1, 1});
        Body* const pxB = MakeBody(COLLISION_PROXY_BOX, {1, 0, 0}, {1, 1, 1});
        Pairing* const pxPairing = Pairing::GetOrCreatePairing(pxA, pxB, true);
        ASSERT_TRUE(pxPairing);
        rxCase.xSetUp(*pxA, *pxB);
        pxPairing->Update(nullptr);
        EXPECT_TRUE(m_xNeighbours.xContacts.empty());
        EXPECT_EQ(CountEffectReports(), 0u);
    }
    // Degenerate boxes (zero or flat extents): any contact is finite.
    for (const Tolva_Vector_3& rxHalf : {Tolva_Vector_3(0, 0, 0), Tolva_Vector_3(1, 0, 1), Tolva_Vector_3(0, 1, 0)})
    {
        Reset();
        Body* const pxA = MakeBody(COLLISION_PROXY_BOX, {0, 0, 0}, rxHalf);
        Body* const pxB = MakeBody(COLLISION_PROXY_BOX, {0, 0, 0}, rxHalf);
        Pairing* const pxPairing = Pairing::GetOrCreatePairing(pxA, pxB, true);
        if (pxPairing)
            pxPairing->Update(nullptr);
        for (const Contact& rxContact : m_xNeighbours.xContacts)
            EXPECT_TRUE(IsFinite(rxContact.xNormal) && std::isfinite(rxContact.fDepth) &&
                        IsFinite(rxContact.xOffsetA) && IsFinite(rxContact.xOffsetB));
        EXPECT_TRUE(IsFinite(pxA->GetCentreOfMass()) && IsFinite(pxB->GetCentreOfMass()));
    }
}

// Solves an island as the solver does: every pairing of it updated.
struct SolvingNeighbours : Tolva_Physics_System::Neighbours
{
    // Gets an entry for each island solved, empty when that island has no pairings, so a test can
    // tell "solved without pairs" from "not solved".
    std::vector<std::vector<const Body*>> xSolved;   // per island, the first bodies of its pairings
    void SolveIsland(Tolva_Physics_Island* pxIsland) override
    {
        xSolved.emplace_back();
        for (Tolva_Physics_Island_PairingNode* pxNode = pxIsland->GetPairings(); pxNode; pxNode = pxNode->m_pxNext)
        {
            xSolved.back().push_back(pxNode->m_pxPairing->GetFirst());
            pxNode->m_pxPairing->Update(nullptr);
        }
    }
};

TEST_F(Tolva_Physics_PairingTest, TheWorldStepPairsTouchingBodiesAndDropsPairsThatPart)
{
    SolvingNeighbours xStep;
    Tolva_Physics_System::SetNeighbours(&xStep);
    Body* const pxA = MakeBody(COLLISION_PROXY_BOX, {0, 0, 0}, {1, 1, 1});
    Body* const pxB = MakeBody(COLLISION_PROXY_BOX, {1.8f, 0, 0}, {1, 1, 1});
    Body* const pxFar = MakeBody(COLLISION_PROXY_BOX, {20, 0, 0}, {1, 1, 1});
    // Gravity is switched off so that the bodies stay level and the overlap of 0.2 between the
    // first two is the only contact.
    for (Body* pxBody : {pxA, pxB, pxFar})
        pxBody->SetFlags(pxBody->GetFlags() & ~Body::uFLAG_FEELS_GRAVITY);

    // Half a step more than needed, so that rounding in the accumulated time cannot leave it short
    // of one whole step.
    Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, 1.5f * Tolva_Physics_System::GetTimeStep());
    Tolva_Physics_System::UpdateThread();
    EXPECT_EQ(Pairing::GetNumPairings(), 1u);
    ASSERT_NE(pxA->GetIsland(), nullptr);
    EXPECT_EQ(pxA->GetIsland(), pxB->GetIsland());
    EXPECT_NE(pxFar->GetIsland(), pxA->GetIsland());
    EXPECT_FALSE(m_xNeighbours.xContacts.empty());

    // Apart for the next step: the pairing goes before solving.
    Access::SetCentresOfMass(*pxB, Tolva_AVector3(5, 0, 0), Tolva_AVector3(5, 0, 0));
    // The second box now spans x from 4 to 6, well clear of the first one's face at 1. Without the
    // refresh the old box would still overlap.
    pxB->SetCollisionTestAABB(false);
    xStep.xSolved.clear();
    Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, Tolva_Physics_System::GetTimeStep());
    Tolva_Physics_System::UpdateThread();
    EXPECT_EQ(Pairing::GetNumPairings(), 0u);
    // No island handed to the solver may still hold a pairing, which shows that the removal came
    // before solving and not after it.
    for (const std::vector<const Body*>& rxIsland : xStep.xSolved)
        EXPECT_TRUE(rxIsland.empty());
    // xStep is a local object, so the system must stop pointing at it before the test returns.
    Tolva_Physics_System::SetNeighbours(nullptr);
}

// The support mapping of the shape a body's ProcessConvexHull builds.
struct SupportOf
{
    std::function<Tolva_Vector_3(const Tolva_Vector_3&)> xSupport;
    // A template, so that one visitor takes whichever shape type the body's collision kind
    // produces and hides it behind the same function.
    template <class S>
    void Execute(const S& xShape)
    {
        // Copies the shape into the lambda. The reference is good only during the call, while the
        // stored function is used long after it.
        xSupport = [xShape](const Tolva_Vector_3& d) { return xShape.Support(d); };
    }
};

// Four normally distributed numbers scaled to unit length make a quaternion that favours no
// rotation over another. The three vectors are the body's axes in the world, the same layout the
// tilted-box tests pass to SetOrientation.
Tolva_AMatrix3x3 RandomRotation(std::mt19937& rxRandom)
{
    std::normal_distribution<float> xNormal;
    float q[4];
    float fLength = 0.0f;
    for (float& f : q)
    {
        f = xNormal(rxRandom);
        fLength += f * f;
    }
    fLength = std::sqrt(fLength);
    const float x = q[0] / fLength, y = q[1] / fLength, z = q[2] / fLength, w = q[3] / fLength;
    return Tolva_AMatrix3x3(Tolva_AVector3(1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)),
                            Tolva_AVector3(2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)),
                            Tolva_AVector3(2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)));
}

TEST_F(Tolva_Physics_PairingTest, PairTestsAgreeWithABruteForceSupportDistance)
{
    // depth(n) = how far a must move along n to clear b = max over b of
    // p.n - min over a of p.n; the pair overlaps by the least depth over
    // all directions: sampled over 1,500 directions, then refined.
    std::vector<Tolva_Vector_3> xDirections;
    const int iDirections = 1500;
    for (int i = 0; i < iDirections; ++i)
    {
        // Heights evenly spaced along y cut the sphere into bands of equal area, from about 0.9993
        // down to -0.9993. The constant turn per step spreads the points round the axis, so no
        // region is sampled much more thinly than another.
        const float fY = 1.0f - 2.0f * (float(i) + 0.5f) / float(iDirections);
        const float fR = std::sqrt(1.0f - fY * fY);
        const float fPhi = 2.39996323f * float(i);
        xDirections.emplace_back(fR * std::cos(fPhi), fY, fR * std::sin(fPhi));
    }
    const uint32_t aeKinds[] = {COLLISION_PROXY_BOX, COLLISION_PROXY_SPHERE, COLLISION_PROXY_CAPSULE,
                                COLLISION_PROXY_CYLINDER};
    // A fixed seed makes a failing trial repeatable with the same standard library. The standard
    // fixes the engine's numbers but not how the distributions use them, so other libraries may
    // give other shapes.
    std::mt19937 xRandom(57);
    std::uniform_real_distribution<float> xPlace(-1.6f, 1.6f), xSize(0.2f, 1.2f);
    int iHits = 0, iMisses = 0;
    // 4 * 4 * 25 = 400 trials. Each pair of kinds is tried in both orders, since the two arguments
    // are not handled alike.
    for (uint32_t eA : aeKinds)
        for (uint32_t eB : aeKinds)
            for (int iTrial = 0; iTrial < 25; ++iTrial)
            {
                Reset();
                Body* const pxA = MakeBody(eA, {0, 0, 0}, {xSize(xRandom), xSize(xRandom), xSize(xRandom)});
                Body* const pxB = MakeBody(eB, {xPlace(xRandom), xPlace(xRandom), xPlace(xRandom)},
                                           {xSize(xRandom), xSize(xRandom), xSize(xRandom)});
                Access::SetOrientation(*pxA, RandomRotation(xRandom));
                Access::SetOrientation(*pxB, RandomRotation(xRandom));
                SupportOf xA, xB;
                pxA->ProcessConvexHull(xA, Tolva_AVector3());
                pxB->ProcessConvexHull(xB, Tolva_AVector3());
                // For example, unit boxes at x = 0 and 1.8 with n = (-1, 0, 0): b reaches -0.8
                // along n, a's lowest point is -1, so the depth is 0.2. A negative value means n
                // separates the shapes. Only unit vectors give a true distance.
                const auto Depth = [&](const Tolva_Vector_3& n) { return xB.xSupport(n).Dot(n) - xA.xSupport(-n).Dot(n); };
                // The least over the sampled directions, refined by a pattern
                // search from each of the 16 best.
                std::vector<std::pair<float, Tolva_Vector_3>> xSampled;
                for (const Tolva_Vector_3& n : xDirections)
                    xSampled.emplace_back(Depth(n), n);
                // Only the first 16 entries need to be in order. Several starting points are used
                // because the depth can have more than one local minimum, and the best sample need
                // not lie nearest the lowest.
                std::partial_sort(xSampled.begin(), xSampled.begin() + 16, xSampled.end(),
                                  [](const auto& l, const auto& r) { return l.first < r.first; });
                float fLeast = 1e30f;
                for (int iStart = 0; iStart < 16; ++iStart)
                {
                    // Binds to a copy, so the refinement changes its own depth and direction and
                    // leaves the sampled list alone.
                    auto [fDepth, xBest] = xSampled[size_t(iStart)];
                    // Halves the step from 0.05 down to just above 0.00001, which makes 13 sizes.
                    // At each size the search goes on until no axis move helps.
                    for (float fStep = 0.05f; fStep > 1e-5f; fStep *= 0.5f)
                        for (bool bMoved = true; bMoved;)
                        {
                            bMoved = false;
                            for (int iAxis = 0; iAxis < 3; ++iAxis)
                                for (float fSign : {-1.0f, 1.0f})
                                {
                                    Tolva_Vector_3 n = xBest;
                                    n[iAxis] += fSign * fStep;
                                    // Brings the moved direction back to unit length; otherwise a
                                    // shorter vector would look like a smaller depth.
                                    n.Normalise();
                                    // Asks for a gain of at least 1e-7. Without that margin
                                    // rounding noise could keep bMoved true and the loop running.
                                    if (Depth(n) < fDepth - 1e-7f)
                                    {
                                        fDepth = Depth(n);
                                        xBest = n;
                                        bMoved = true;
                                    }
                                }
                        }
                    fLeast = std::fmin(fLeast, fDepth);
                }

                Pairing xPairing;
                Tolva_Physics_IntersectionResult xResult;
                const bool bHit = xPairing.IntersectionTest_ConvexHull(pxA, pxB, xResult);
                SCOPED_TRACE(testing::Message() << "kinds " << eA << "," << eB << " trial " << iTrial << " least " << fLeast);
                // Trials within 0.02 of touching are left out, as the error of the search or of
                // the test could tip them either way.
                if (fLeast > 0.02f)
                {
                    ++iHits;
                    ASSERT_TRUE(bHit);
                    // The depth is along the test's own normal, which need
                    // not be the least one.
                    EXPECT_GT(xResult.fDepth, fLeast - 0.02f);
                    const Tolva_Vector_3 n(xResult.normal);
                    EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-4f);
                    // Ties the reported depth to the reported normal: the brute-force depth along
                    // that very direction has to agree. A right depth with a wrong normal fails
                    // here.
                    EXPECT_NEAR(Depth(n), xResult.fDepth, 0.01f);
                }
                else if (fLeast < -0.02f)
                {
                    ++iMisses;
                    EXPECT_FALSE(bHit);
                }
            }
    // Guards the test itself. If the size or placement ranges were changed so that nearly all
    // trials hit or missed, the checks above would say little, so at least 101 of each are
    // required.
    EXPECT_GT(iHits, 100);
    EXPECT_GT(iMisses, 100);
}
} // namespace tolva_physics_pairing_test

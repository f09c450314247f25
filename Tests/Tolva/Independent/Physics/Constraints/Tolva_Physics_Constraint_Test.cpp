/*
 * Tests physics constraints from their stored bytes up to a full physics step. A record binds to
 * bodies by handle and sits in the list of each body it is bound to, which is how a body's waking
 * or destruction reaches it. An awake record's Update puts the bodies in an island, wakes them,
 * checks the stress on the anchor and goes back to sleep, so a test that updates again has to wake
 * it first. Records on the stack are driven by direct calls, while those made by the constraint
 * system are found by key and erased by its Update once broken. The world is global state and is
 * reset around each test.
 */
#include "Tests/Tolva/Independent/Core/Tolva_TestWords.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Physics/Constraints/Tolva_Physics_Constraint_SystemTestAccess.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RigidBodyTestAccess.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_Constraint.h"
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_Constraint_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Island.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tolva_physics_constraint_test
{
using Body = Tolva_Physics_RigidBodyInstance;
using Constraint = Tolva_Physics_Constraint;
using OneBody = Tolva_Physics_Constraint_OneBody;
using TwoBody = Tolva_Physics_Constraint_TwoBody;
using System = Tolva_Physics_Constraint_System;
using Bytes = std::vector<unsigned char>;

// Compared exactly with the default limits, both as a value and as stored bits, so it has to be
// this very float.
constexpr float fPI = 3.14159274f;
// Length of one step in seconds. Body velocities below are per step while the break threshold is
// per second, so a speed is multiplied by this before it is given to a body: 22.5 per second
// becomes 0.25 per step.
constexpr float fSTEP = 1.0f / 90.0f;

// A quarter turn about z: the body's local x points along world y.
const Tolva_AMatrix3x3 g_xQuarterTurnZ(Tolva_AVector3(0, 1, 0), Tolva_AVector3(-1, 0, 0), Tolva_AVector3(0, 0, 1));

// Resets the world on both sides of a test, so neither bodies left by an earlier test nor those
// left by this one can shift handles or keys.
class Tolva_Physics_ConstraintTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        ResetWorld();
    }
    void TearDown() override
    {
        ResetWorld();
        Fixture::TearDown();
    }
    static void ResetWorld()
    {
        // Constraints go first, while the bodies whose lists they are in still exist.
        System::Test_Reset();
        Body::Test_Reset();
        Tolva_Physics_System::Test_Reset();
        Tolva_Physics_Broadphase_System::Test_Reset();
    }

    // A dynamic body at a place, awake unless asked otherwise.
    static Body& MakeBody(const Tolva_AVector3& rxCentre, const Tolva_AMatrix3x3& rxOrientation = Tolva_AMatrix3x3(),
                          bool bAsleep = false)
    {
        // The body belongs to the body system, and the reference is good until the body is
        // destroyed or the world is reset.
        Body& rxBody = *Body::GetInstance(Body::CreateDynamicInstance());
        rxBody.GetBodyState().m_xCentreOfMass = rxCentre;
        rxBody.GetBodyState().m_xOrientation = rxOrientation;
        // Changes the sleep bit alone and keeps the other flags the new body came with.
        rxBody.SetFlags(bAsleep ? rxBody.GetFlags() | Body::uFLAG_ASLEEP : rxBody.GetFlags() & ~Body::uFLAG_ASLEEP);
        return rxBody;
    }

    // What the physics step does around the constraint update: islands
    // emptied, the bodies' island links cleared.
    static void NewStep()
    {
        // Emptying the arena ends the islands, so the links still held by the bodies have to be
        // cleared with it. Only the dynamic list is walked; a static body is given no island.
        Tolva_Physics_Island::EmptyArena();
        for (Body* pxBody = Body::GetDynamicList(); pxBody; pxBody = pxBody->GetNext())
            pxBody->SetIsland(nullptr);
    }
};

// Turns a record into its stored bytes. Tests compare these instead of single fields, so a change
// to any stored value shows up without a getter for it.
template <class Record>
Bytes Written(const Record& rxRecord)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    rxRecord.WriteToChunkStream(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// Returns what the record's own read returns: false for a refused source. The receiver may by then
// have taken the parts that came before the damage.
template <class Record>
bool ReadInto(Record& rxRecord, const Bytes& rxBytes)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<const void*>(rxBytes.data()), static_cast<unsigned>(rxBytes.size()));
    return rxRecord.ReadFromChunkStream(xIn);
}

bool Lists(const Body& rxBody, const Constraint* pxConstraint)
{
    return rxBody.GetConstraints().Find(const_cast<Constraint*>(pxConstraint)) != nullptr;
}

// Takes the head node rather than the island, so the same walk serves both the one-body and the
// two-body list. A null head is an empty list and gives false.
bool IslandListsConstraint(const Tolva_Physics_Island_ConstraintNode* pxNode, const Constraint* pxConstraint)
{
    for (; pxNode; pxNode = pxNode->m_pxNext)
        if (pxNode->m_pxConstraint == pxConstraint)
            return true;
    return false;
}

bool IslandHoldsBody(const Tolva_Physics_Island& rxIsland, const Body* pxBody)
{
    for (const Tolva_Physics_Island_BodyNode* pxNode = rxIsland.GetBodies(); pxNode; pxNode = pxNode->m_pxNext)
        if (pxNode->m_pxBody == pxBody)
            return true;
    return false;
}

// Allows a small absolute error, for results that have been through a rotation and back.
void ExpectNear(const Tolva_AVector3& rxGot, const Tolva_AVector3& rxExpected, const char* szWhat)
{
    EXPECT_NEAR(rxGot.x, rxExpected.x, 1e-6f) << szWhat;
    EXPECT_NEAR(rxGot.y, rxExpected.y, 1e-6f) << szWhat;
    EXPECT_NEAR(rxGot.z, rxExpected.z, 1e-6f) << szWhat;
}

// A one-body record with every stored value set away from its default.
OneBody ConfiguredOneBody()
{
    OneBody xRecord;
    xRecord.SetBreakThreshold(7.5f);
    xRecord.SetStrength(3.0f);
    xRecord.SetSlack(0.02f);
    xRecord.SetLimits(0.5f, 0.9f, 0.25f);
    xRecord.SetLimitFlags(0x3F);
    // Sets the world frame only. The body side has no setter used here and is patched into the
    // stored bytes below.
    xRecord.Reposition(Tolva_AVector3(1, 2, 3), g_xQuarterTurnZ);
    Tolva_Chunk_Memory_Stream xBodySide(64u);
    // Lays out the 52 bytes of a body side: a version word of 4, a matrix of 36 and an anchor of
    // 12. The order must match what the record reads, because the block is copied in as it stands.
    xBodySide << 0u << g_xQuarterTurnZ << Tolva_AVector3(0.5f, -0.5f, 2.0f);
    Bytes xBytes = Written(xRecord);
    // The body side of the record: after the common record (40 bytes) and
    // the one-body version word.
    std::memcpy(xBytes.data() + 44, xBodySide.GetBuffer(), 52);
    OneBody xOut;
    ReadInto(xOut, xBytes);
    return xOut;
}

TEST_F(Tolva_Physics_ConstraintTest, DefaultsSurviveARoundTripAndTheThresholdStoredSecondIsKept)
{
    const Constraint xFresh;
    // Word by word: version, threshold, strength, threshold again, reserved value, slack, the two
    // swing limits, the twist limit and the limit flags.
    EXPECT_EQ(Written(xFresh),
              tolva_test::Words({0u, 20.0f, 0.0f, 20.0f, 0.0f, 0.001f, fPI, fPI, fPI, 0u}));
    EXPECT_EQ(xFresh.GetStateFlags(), 0x04);

    Constraint xReceiver;
    // Moves the receiver away from the defaults first, so that finding the defaults afterwards
    // proves they came from the bytes.
    xReceiver.SetBreakThreshold(3.0f);
    xReceiver.SetLimits(0.1f, 0.1f, 0.1f);
    ASSERT_TRUE(ReadInto(xReceiver, Written(xFresh)));
    EXPECT_EQ(xReceiver.GetBreakThreshold(), 20.0f);
    EXPECT_EQ(xReceiver.GetSlack(), 0.001f);
    EXPECT_EQ(xReceiver.GetSwingLimit1(), fPI);
    EXPECT_EQ(xReceiver.GetSwingLimit2(), fPI);
    EXPECT_EQ(xReceiver.GetTwistLimit(), fPI);

    // The two threshold words differ here, 5 and then 7, to show which one counts. Reading keeps
    // the later one, 7; writing puts the same value in both places.
    ASSERT_TRUE(ReadInto(xReceiver, tolva_test::Words({0u, 5.0f, 1.0f, 7.0f, 2.0f, 0.01f, 0.1f, 0.2f, 0.3f, 0x1Fu})));
    EXPECT_EQ(xReceiver.GetBreakThreshold(), 7.0f);
    EXPECT_EQ(xReceiver.GetStrength(), 1.0f);
    EXPECT_EQ(xReceiver.GetReserved(), 2.0f);
    EXPECT_EQ(xReceiver.GetSlack(), 0.01f);
    EXPECT_EQ(xReceiver.GetSwingLimit1(), 0.1f);
    EXPECT_EQ(xReceiver.GetSwingLimit2(), 0.2f);
    EXPECT_EQ(xReceiver.GetTwistLimit(), 0.3f);
    EXPECT_EQ(xReceiver.GetLimitFlags(), 0x1Fu);
    EXPECT_EQ(xReceiver.GetStateFlags(), 0x04) << "state is not stored";
}

TEST_F(Tolva_Physics_ConstraintTest, OneAndTwoBodyRecordsRoundTripByteForByte)
{
    const OneBody xOne = ConfiguredOneBody();
    const Bytes xOneBytes = Written(xOne);
    // 40 bytes of common record, 4 of one-body version, 52 of body side and 48 of world frame.
    ASSERT_EQ(xOneBytes.size(), 144u);
    OneBody xOneBack;
    ASSERT_TRUE(ReadInto(xOneBack, xOneBytes));
    EXPECT_EQ(Written(xOneBack), xOneBytes);
    EXPECT_EQ(xOneBack.GetBody().GetLocalAnchor(), Tolva_AVector3(0.5f, -0.5f, 2.0f));
    EXPECT_EQ(xOneBack.GetBody().GetLocalFrame(), g_xQuarterTurnZ);
    EXPECT_EQ(xOneBack.GetWorldPosition(), Tolva_AVector3(1, 2, 3));
    EXPECT_EQ(xOneBack.GetBody().GetHandle(), -1) << "handles are not stored";

    Body& rxA = MakeBody(Tolva_AVector3(0, 0, 0));
    Body& rxB = MakeBody(Tolva_AVector3(2, 0, 0), g_xQuarterTurnZ);
    TwoBody xTwo(Tolva_AVector3(1, 0, 0), Tolva_AMatrix3x3(), rxA.GetHandle(), rxB.GetHandle());
    xTwo.SetLimits(0.3f, 0.4f, 0.5f);
    const Bytes xTwoBytes = Written(xTwo);
    // 40 bytes of common record, 4 of version and two body sides of 52 each. No world frame is
    // stored, which is why this is only 4 bytes longer than a one-body record.
    ASSERT_EQ(xTwoBytes.size(), 148u);
    TwoBody xTwoBack;
    ASSERT_TRUE(ReadInto(xTwoBack, xTwoBytes));
    EXPECT_EQ(Written(xTwoBack), xTwoBytes);
    EXPECT_EQ(xTwoBack.GetBodyB().GetLocalAnchor(), xTwo.GetBodyB().GetLocalAnchor());
    Tolva_Chunk_Memory_Stream xIn(static_cast<const void*>(xTwoBytes.data()), static_cast<unsigned>(xTwoBytes.size()));
    EXPECT_EQ(Written(TwoBody::Create(xIn)), xTwoBytes);
}

// Shows that reading works part by part: each part is checked as a whole before it is taken, and a
// bad part stops the read. Parts before it may already have been taken, as the two-body case at
// the end shows.
TEST_F(Tolva_Physics_ConstraintTest, RecordsOfOtherVersionsCutShortOrNotFiniteLeaveTheReceiverAsItWas)
{
    // The receiver and the source differ only from the damaged part on, so
    // a refused part shows as the receiver written out unchanged.
    const OneBody xReceiver = ConfiguredOneBody();
    const Bytes xSame = Written(xReceiver);
    struct Case
    {
        const char* szWhat;
        unsigned uDifferFrom;   // the first byte at which the source differs
        unsigned uWord;         // the word damaged (or the length cut to)
        uint32_t uValue;
        bool bCut;
    };
    // A quiet NaN as a 32-bit float. The infinity in the table, 0x7F800000, has the same all-ones
    // exponent with an empty fraction.
    const uint32_t uNaN = 0x7FC00000u;
    // Word numbers are byte offsets divided by four: word 10 is the one-body version at byte 40,
    // word 11 the body side's version at byte 44, and word 23 the last part of the anchor, just
    // before the world frame starts at byte 96.
    const Case axCases[] = {
        {"common record of version 1", 0, 0, 1u, false},
        {"common record with a NaN limit", 0, 7, uNaN, false},
        {"one-body part of version 1", 44, 10, 1u, false},
        {"body side of version 2", 44, 11, 2u, false},
        {"body side with an infinite anchor", 44, 23, 0x7F800000u, false},
        {"world frame with a NaN row", 96, 30, uNaN, false},
        {"cut inside the world frame", 96, 140, 0, true},
        {"cut inside the common record", 0, 20, 0, true},
    };
    for (const Case& rxCase : axCases)
    {
        // Starts from the receiver's own bytes, so parts before uDifferFrom read as no change even
        // though they are accepted.
        Bytes xSource = xSame;
        // A different value in the lowest bit of each float from there on
        // (the version words at 0, 40 and 44 stay).
        for (unsigned u = rxCase.uDifferFrom; u < xSource.size(); u += 4)
            if (u != 0 && u != 40 && u != 44)
                xSource[u] ^= 0x01;
        if (rxCase.bCut)
            xSource.resize(rxCase.uWord);
        else
            std::memcpy(xSource.data() + 4 * rxCase.uWord, &rxCase.uValue, 4);
        OneBody xGot = xReceiver;
        EXPECT_FALSE(ReadInto(xGot, xSource)) << rxCase.szWhat;
        EXPECT_EQ(Written(xGot), xSame) << rxCase.szWhat;
    }

    // A two-body record whose side B is of another version keeps its B.
    Body& rxA = MakeBody(Tolva_AVector3(0, 0, 0));
    Body& rxB = MakeBody(Tolva_AVector3(2, 0, 0), g_xQuarterTurnZ);
    TwoBody xTwo(Tolva_AVector3(1, 0, 0), Tolva_AMatrix3x3(), rxA.GetHandle(), rxB.GetHandle());
    Bytes xTwoBytes = Written(xTwo);
    // Side A fills bytes 44 to 95, so side B starts at 96. Setting the lowest byte of its version
    // word turns 0 into 2.
    xTwoBytes[96] = 2;   // side B's version word
    TwoBody xTwoGot;
    EXPECT_FALSE(ReadInto(xTwoGot, xTwoBytes));
    // A was read before the bad part and is kept, while B still has the zero anchor of a new
    // record.
    EXPECT_EQ(xTwoGot.GetBodyA().GetLocalAnchor(), xTwo.GetBodyA().GetLocalAnchor());
    EXPECT_EQ(xTwoGot.GetBodyB().GetLocalAnchor(), Tolva_AVector3());
}

TEST_F(Tolva_Physics_ConstraintTest, BindingTakesTheWorldFrameIntoTheBodysAxesAndRepositionKeepsIt)
{
    Body& rxBody = MakeBody(Tolva_AVector3(1, 2, 3), g_xQuarterTurnZ);
    OneBody xJoint(Tolva_AVector3(1, 4, 3), Tolva_AMatrix3x3(), rxBody.GetHandle());
    EXPECT_TRUE(xJoint.IsBound());
    EXPECT_TRUE(Lists(rxBody, &xJoint));
    // Offset (0, 2, 0) is along the body's local x; world x is local -y.
    EXPECT_EQ(xJoint.GetBody().GetLocalAnchor(), Tolva_AVector3(2, 0, 0));
    // The world frame given is the identity, so this is purely the world's axes as the turned body
    // sees them: x becomes (0, -1, 0) and y becomes (1, 0, 0).
    EXPECT_EQ(xJoint.GetBody().GetLocalFrame(),
              Tolva_AMatrix3x3(Tolva_AVector3(0, -1, 0), Tolva_AVector3(1, 0, 0), Tolva_AVector3(0, 0, 1)));
    ExpectNear(Tolva_Physics_Constraint_RigidBodyData::ToWorld(rxBody.GetOrientation(),
                                                               xJoint.GetBody().GetLocalAnchor()),
               Tolva_AVector3(0, 2, 0), "the anchor maps back to world axes");

    xJoint.Reposition(Tolva_AVector3(5, 5, 5), g_xQuarterTurnZ);
    EXPECT_EQ(xJoint.GetWorldPosition(), Tolva_AVector3(5, 5, 5));
    EXPECT_EQ(xJoint.GetWorldOrientation(), g_xQuarterTurnZ);
    EXPECT_EQ(xJoint.GetBody().GetLocalAnchor(), Tolva_AVector3(2, 0, 0)) << "the body side stays";
    // Unlike Reposition, this derives the body side again. The offset from the body at (1, 2, 3)
    // is (0, 0, 2), which a turn about z leaves alone, and a frame equal to the body's own
    // orientation becomes the identity.
    xJoint.SetWorldSpacePosAndOri(Tolva_AVector3(1, 2, 5), g_xQuarterTurnZ);
    EXPECT_EQ(xJoint.GetBody().GetLocalAnchor(), Tolva_AVector3(0, 0, 2)) << "the body side is made again";
    EXPECT_EQ(xJoint.GetBody().GetLocalFrame(), Tolva_AMatrix3x3());

    // A frame that is not finite is refused whole.
    Tolva_CommandConsole_TestSupport::TakeLines();
    // Taking the console lines just before this empties them, so the two counted below are one
    // from each refused call.
    const Bytes xBefore = Written(xJoint);
    xJoint.SetWorldSpacePosAndOri(Tolva_AVector3(NAN, 0, 0), Tolva_AMatrix3x3());
    xJoint.Reposition(Tolva_AVector3(), Tolva_AMatrix3x3(Tolva_AVector3(INFINITY, 0, 0), Tolva_AVector3(),
                                                         Tolva_AVector3()));
    EXPECT_EQ(Written(xJoint), xBefore);
    EXPECT_EQ(Tolva_CommandConsole_TestSupport::TakeLines().size(), 2u);

    // Another body: the record moves between the lists; -1 unbinds.
    Body& rxOther = MakeBody(Tolva_AVector3());
    // Binding to another body has to take the record out of the old body's list as well as add it
    // to the new one; otherwise the old body's end would break a constraint it no longer holds.
    xJoint.SetHandle(rxOther.GetHandle());
    EXPECT_FALSE(Lists(rxBody, &xJoint));
    EXPECT_TRUE(Lists(rxOther, &xJoint));
    xJoint.SetHandle(-1);
    EXPECT_FALSE(xJoint.IsBound());
    EXPECT_TRUE(rxOther.GetConstraints().IsEmpty());

    // Unbound, a record is never updated, asleep or not.
    xJoint.SetAsleep(false);
    xJoint.Update();
    EXPECT_EQ(Tolva_Physics_Island::GetFirstIsland(), nullptr);
    EXPECT_FALSE(xJoint.IsAsleep());
}

// Covers both ways to break. With the breakable flag alone, stress over the threshold breaks the
// joint in one step. With strength mode as well, each such step takes 20 off the strength, and the
// joint breaks when none is left.
TEST_F(Tolva_Physics_ConstraintTest, OverStressBreaksAtOnceOrWearsTheStrengthDownInStrengthMode)
{
    constexpr uint32_t uBREAKABLE = Constraint::uLIMIT_BREAKABLE;
    constexpr uint32_t uSTRENGTH = Constraint::uLIMIT_STRENGTH_MODE;
    struct Case
    {
        const char* szWhat;
        uint32_t uFlags;
        float fStrength;
        float fSpeed;   // of the anchor, per second (threshold 20)
        int iBreaksOnStep;   // 0: never within five steps
        std::vector<float> xStrengths;   // after each step until it breaks
    };
    // In the first case 22.5 is over 20, so the strength goes 50, 30, 10 and then stops at 0
    // rather than -10, breaking on step 3. A strength of 0 breaks even at rest. Without the
    // breakable flag not even a speed of 100 breaks the joint.
    const Case axCases[] = {
        {"strength 50, threshold 20", uBREAKABLE | uSTRENGTH, 50.0f, 22.5f, 3, {30.0f, 10.0f, 0.0f}},
        {"strength 0 breaks without stress", uBREAKABLE | uSTRENGTH, 0.0f, 0.0f, 1, {0.0f}},
        {"strength mode but not breakable", uSTRENGTH, 0.0f, 100.0f, 0, {0, 0, 0, 0, 0}},
        {"breakable, over", uBREAKABLE, 0.0f, 22.5f, 1, {0.0f}},
        {"breakable, under", uBREAKABLE, 0.0f, 18.0f, 0, {0, 0, 0, 0, 0}},
    };
    for (const Case& rxCase : axCases)
    {
        // The joint of the previous case has already gone out of scope, so no record is left in
        // the lists of the bodies being reset.
        ResetWorld();
        Body& rxBody = MakeBody(Tolva_AVector3());
        // No physics step runs in this loop, so the velocity stays as set and each update sees the
        // same stress.
        rxBody.SetLinearVelocityOfBody(Tolva_AVector3(rxCase.fSpeed * fSTEP, 0, 0));
        OneBody xJoint(Tolva_AVector3(), Tolva_AMatrix3x3(), rxBody.GetHandle());
        xJoint.SetLimitFlags(rxCase.uFlags);
        xJoint.SetStrength(rxCase.fStrength);
        int iBrokeOn = 0;
        for (int iStep = 1; iStep <= 5 && !iBrokeOn; ++iStep)
        {
            NewStep();
            // Update puts the record to sleep, so without this the second and later steps would do
            // nothing and the strength would stop falling.
            xJoint.SetAsleep(false);
            xJoint.Update();
            EXPECT_EQ(xJoint.GetStrength(), rxCase.xStrengths[static_cast<size_t>(iStep - 1)])
                << rxCase.szWhat << ", step " << iStep;
            if (xJoint.IsBroken())
                iBrokeOn = iStep;
        }
        EXPECT_EQ(iBrokeOn, rxCase.iBreaksOnStep) << rxCase.szWhat;
    }

    // A negative strength breaks at once.
    OneBody xSet;
    xSet.SetStrength(-1.0f);
    EXPECT_TRUE(xSet.IsBroken());

    // Two bodies: only the anchors' relative velocity counts; a spin moves
    // the anchor by the angular velocity across it.
    struct TwoCase
    {
        const char* szWhat;
        Tolva_AVector3 xLinearA, xLinearB, xAngularB;
        bool bBreaks;
    };
    // In the first case both bodies move at 90 per second, far over the threshold, but their
    // difference is zero. In the last, the anchor is at (-1, 0, 0) from B's centre, so a spin of
    // 0.25 per step about z moves it by 0.25 along y, which is 22.5 per second.
    const TwoCase axTwoCases[] = {
        {"moving together", Tolva_AVector3(1, 0, 0), Tolva_AVector3(1, 0, 0), Tolva_AVector3(), false},
        {"B away at 22.5 per second", Tolva_AVector3(), Tolva_AVector3(0, 22.5f * fSTEP, 0), Tolva_AVector3(), true},
        {"B spinning, anchor 1 from its centre", Tolva_AVector3(), Tolva_AVector3(),
         Tolva_AVector3(0, 0, 22.5f * fSTEP), true},
    };
    for (const TwoCase& rxCase : axTwoCases)
    {
        ResetWorld();
        Body& rxA = MakeBody(Tolva_AVector3(-1, 0, 0));
        Body& rxB = MakeBody(Tolva_AVector3(1, 0, 0));
        rxA.SetVelocitiesOfBody(rxCase.xLinearA, Tolva_AVector3());
        rxB.SetVelocitiesOfBody(rxCase.xLinearB, rxCase.xAngularB);
        TwoBody xJoint(Tolva_AVector3(0, 0, 0), Tolva_AMatrix3x3(), rxA.GetHandle(), rxB.GetHandle());
        xJoint.SetLimitFlags(uBREAKABLE);
        xJoint.SetAsleep(false);
        xJoint.Update();
        EXPECT_EQ(xJoint.IsBroken(), rxCase.bBreaks) << rxCase.szWhat;
    }
}

// Walks through the combinations of sleeping, static and unresolved bodies. NewStep between the
// parts clears the islands, so each check sees only the update just before it.
TEST_F(Tolva_Physics_ConstraintTest, AnUpdateJoinsTheBodiesIslandWakesThemAndPutsTheRecordToSleep)
{
    // One body, asleep: it wakes, gets an island with the constraint, and
    // the island is to wake all.
    Body& rxSleeper = MakeBody(Tolva_AVector3(), Tolva_AMatrix3x3(), true);
    OneBody xHold(Tolva_AVector3(), Tolva_AMatrix3x3(), rxSleeper.GetHandle());
    xHold.SetAsleep(false);
    xHold.Update();
    EXPECT_FALSE(rxSleeper.IsAsleep());
    ASSERT_NE(rxSleeper.GetIsland(), nullptr);
    EXPECT_TRUE(IslandHoldsBody(*rxSleeper.GetIsland(), &rxSleeper));
    EXPECT_TRUE(IslandListsConstraint(rxSleeper.GetIsland()->GetOneBodyConstraints(), &xHold));
    EXPECT_TRUE(rxSleeper.GetIsland()->GetWoken());
    EXPECT_TRUE(xHold.IsAsleep()) << "due again only once a body wakes";
    // Waking the body reaches the constraint through the body's list, which makes the record due
    // for another update.
    rxSleeper.WakeUp();
    EXPECT_FALSE(xHold.IsAsleep());

    // An asleep record is not updated.
    NewStep();
    // Put back to sleep explicitly, since the WakeUp above left it awake.
    xHold.SetAsleep(true);
    xHold.Update();
    EXPECT_EQ(rxSleeper.GetIsland(), nullptr);

    // A static body gets no island; the constraint has one of its own.
    NewStep();
    Body& rxStatic = *Body::GetInstance(Body::CreateStaticInstance());
    OneBody xOnStatic(Tolva_AVector3(), Tolva_AMatrix3x3(), rxStatic.GetHandle());
    xOnStatic.SetAsleep(false);
    xOnStatic.Update();
    EXPECT_EQ(rxStatic.GetIsland(), nullptr);
    ASSERT_NE(Tolva_Physics_Island::GetFirstIsland(), nullptr);
    EXPECT_EQ(Tolva_Physics_Island::GetFirstIsland()->GetBodies(), nullptr);
    EXPECT_TRUE(IslandListsConstraint(Tolva_Physics_Island::GetFirstIsland()->GetOneBodyConstraints(), &xOnStatic));

    // Two bodies, one asleep: one island, both awake, wake-all.
    NewStep();
    Body& rxA = MakeBody(Tolva_AVector3(), Tolva_AMatrix3x3(), true);
    Body& rxB = MakeBody(Tolva_AVector3(2, 0, 0));
    TwoBody xPair(Tolva_AVector3(1, 0, 0), Tolva_AMatrix3x3(), rxA.GetHandle(), rxB.GetHandle());
    xPair.SetAsleep(false);
    xPair.Update();
    ASSERT_NE(rxA.GetIsland(), nullptr);
    EXPECT_EQ(rxA.GetIsland(), rxB.GetIsland());
    EXPECT_TRUE(IslandListsConstraint(rxA.GetIsland()->GetTwoBodyConstraints(), &xPair));
    EXPECT_FALSE(rxA.IsAsleep());
    EXPECT_TRUE(rxA.GetIsland()->GetWoken());

    // To a static body: the island is the dynamic one's, without the static.
    NewStep();
    // The static body is side A on purpose: the island has to come from whichever side is dynamic,
    // not simply from the first.
    TwoBody xToStatic(Tolva_AVector3(), Tolva_AMatrix3x3(), rxStatic.GetHandle(), rxB.GetHandle());
    xToStatic.SetAsleep(false);
    xToStatic.Update();
    ASSERT_NE(rxB.GetIsland(), nullptr);
    EXPECT_FALSE(IslandHoldsBody(*rxB.GetIsland(), &rxStatic));
    EXPECT_TRUE(IslandListsConstraint(rxB.GetIsland()->GetTwoBodyConstraints(), &xToStatic));

    // A handle that does not resolve: bound, but nothing is joined.
    NewStep();
    // No body has handle 77. Being bound only says that handles are set, not that they lead to a
    // body. One side that does not resolve is enough to skip the whole update, so even the living
    // rxB gets no island.
    TwoBody xStale(Tolva_AVector3(), Tolva_AMatrix3x3(), rxB.GetHandle(), 77);
    EXPECT_TRUE(xStale.IsBound());
    EXPECT_TRUE(xStale.GetBodyB().IsAsleep()) << "a stale side counts as asleep";
    xStale.SetAsleep(false);
    xStale.Update();
    EXPECT_EQ(Tolva_Physics_Island::GetFirstIsland(), nullptr);
}

// Handles are reused, so a record that kept the handle of a dead body would attach itself to
// whichever body gets it next. Destroying a body therefore breaks its constraints and sets that
// side to -1.
TEST_F(Tolva_Physics_ConstraintTest, ADestroyedBodysConstraintsBreakAndNeverJoinTheBodyThatTakesItsHandle)
{
    Body& rxDoomed = MakeBody(Tolva_AVector3());
    Body& rxOther = MakeBody(Tolva_AVector3(2, 0, 0));
    const int iDoomed = rxDoomed.GetHandle();
    const int iOne = System::CreateOneBody();
    const int iTwo = System::CreateTwoBody();
    System::FindOneBody(iOne)->Initialise(Tolva_AVector3(), Tolva_AMatrix3x3(), iDoomed);
    System::FindTwoBody(iTwo)->Initialise(Tolva_AVector3(1, 0, 0), Tolva_AMatrix3x3(), rxOther.GetHandle(), iDoomed);

    Body::Destroy(iDoomed);
    // The broken records stay in the system until its next Update, so these references are good up
    // to that call and not beyond it.
    const OneBody& rxOne = *System::FindOneBody(iOne);
    const TwoBody& rxTwo = *System::FindTwoBody(iTwo);
    EXPECT_TRUE(rxOne.IsBroken());
    EXPECT_FALSE(rxOne.IsBound());
    EXPECT_EQ(rxOne.GetBody().GetHandle(), -1);
    EXPECT_TRUE(rxTwo.IsBroken());
    EXPECT_EQ(rxTwo.GetBodyA().GetHandle(), rxOther.GetHandle()) << "the living side stays";
    EXPECT_EQ(rxTwo.GetBodyB().GetHandle(), -1);
    EXPECT_TRUE(Lists(rxOther, &rxTwo));

    // The handle's next owner starts without them, and the next update
    // erases them (out of the living body's list too).
    Body& rxHeir = MakeBody(Tolva_AVector3());
    // The rest of the test means something only if the new body really did get the old handle, so
    // this stops the test otherwise.
    ASSERT_EQ(rxHeir.GetHandle(), iDoomed);
    EXPECT_TRUE(rxHeir.GetConstraints().IsEmpty());
    System::Update();
    EXPECT_EQ(System::FindOneBody(iOne), nullptr);
    EXPECT_EQ(System::FindTwoBody(iTwo), nullptr);
    EXPECT_TRUE(rxOther.GetConstraints().IsEmpty());
    EXPECT_EQ(rxHeir.GetIsland(), nullptr);
}

// Checks that the bodies' lists stay right when records are copied, assigned, destroyed or read
// over. The lists hold pointers to the records, so each record must add and remove itself and
// cannot share its source's entry.
TEST_F(Tolva_Physics_ConstraintTest, CopiesMoveBetweenTheBodiesListsAndATwoBodyReadStaysListed)
{
    Body& rxX = MakeBody(Tolva_AVector3());
    Body& rxY = MakeBody(Tolva_AVector3(1, 0, 0));
    OneBody xOnX(Tolva_AVector3(), Tolva_AMatrix3x3(), rxX.GetHandle());
    OneBody xOnY(Tolva_AVector3(1, 0, 0), Tolva_AMatrix3x3(), rxY.GetHandle());
    xOnY.SetAsleep(false);
    xOnY.SetLimits(0.1f, 0.2f, 0.3f);
    // Assignment takes the target out of X's list and puts it in Y's, next to the source, and
    // brings the state flags along with the limits.
    xOnX = xOnY;
    EXPECT_FALSE(Lists(rxX, &xOnX));
    EXPECT_TRUE(Lists(rxY, &xOnX));
    EXPECT_TRUE(Lists(rxY, &xOnY));
    EXPECT_EQ(xOnX.GetStateFlags(), xOnY.GetStateFlags());
    EXPECT_EQ(xOnX.GetSwingLimit2(), 0.2f);
    {
        const OneBody xCopy(xOnY);
        EXPECT_TRUE(Lists(rxY, &xCopy));
    }
    unsigned uListed = 0;
    for (auto* pxNode = rxY.GetConstraints().GetHead(); pxNode; pxNode = pxNode->m_pxNext)
        ++uListed;
    // The two left are xOnY and the assigned xOnX. The inner copy was a third until its scope
    // closed.
    EXPECT_EQ(uListed, 2u) << "a copy leaves the list with its end";

    // Reading a two-body record rewrites both sides out of the bodies' lists;
    // the record is listed again afterwards, so a body's destruction still
    // reaches it.
    TwoBody xPair(Tolva_AVector3(), Tolva_AMatrix3x3(), rxX.GetHandle(), rxY.GetHandle());
    // The stored bytes are complete before the read begins, so the record can be read from its own
    // output.
    ASSERT_TRUE(ReadInto(xPair, Written(xPair)));
    EXPECT_TRUE(Lists(rxX, &xPair));
    EXPECT_TRUE(Lists(rxY, &xPair));
    Body::Destroy(rxX.GetHandle());
    EXPECT_TRUE(xPair.IsBroken());
}

// One counter numbers both kinds of record, so a key belongs to a single kind and looking it up as
// the other gives null.
TEST_F(Tolva_Physics_ConstraintTest, TheSystemHandsOutSharedKeysErasesBrokenRecordsAndCounts)
{
    EXPECT_EQ(System::CreateOneBody(), 0);
    EXPECT_EQ(System::CreateTwoBody(), 1);
    EXPECT_EQ(System::CreateOneBody(), 2);
    EXPECT_EQ(System::CreateTwoBody(), 3);
    EXPECT_EQ(System::FindOneBody(1), nullptr);
    ASSERT_NE(System::FindTwoBody(1), nullptr);
    EXPECT_EQ(System::FindOneBody(2)->GetStateFlags(), 0x04) << "unbound and asleep";

    System::FindOneBody(2)->SetAsleep(false);
    System::FindTwoBody(3)->Break();
    // The counters are added to, not set, so they must start at zero. After the one-body call they
    // hold 2, 2 and 1. The two-body call adds 2 to the total but only 1 to the live count, because
    // the broken record is counted in the total alone.
    unsigned uTotal = 0, uLive = 0, uAwake = 0;
    System::CountOneBody(uTotal, uLive, uAwake);
    EXPECT_EQ(uTotal, 2u);
    EXPECT_EQ(uLive, 2u);
    EXPECT_EQ(uAwake, 1u);
    System::CountTwoBody(uTotal, uLive, uAwake);
    EXPECT_EQ(uTotal, 4u);
    EXPECT_EQ(uLive, 3u);
    EXPECT_EQ(uAwake, 1u);

    // A broken record stays until the next update.
    EXPECT_NE(System::FindTwoBody(3), nullptr);
    System::Update();
    EXPECT_EQ(System::FindTwoBody(3), nullptr);
    // Destroy takes a key of either kind, and an unknown one such as 99 changes nothing.
    System::Destroy(1);
    System::Destroy(0);
    System::Destroy(99);
    EXPECT_EQ(System::FindTwoBody(1), nullptr);
    EXPECT_EQ(System::FindOneBody(0), nullptr);
    EXPECT_NE(System::FindOneBody(2), nullptr);

    // The key space ends at the largest signed key: no negative keys.
    Tolva_Physics_Constraint_SystemTestAccess::SetNextFreeHandle(static_cast<uint32_t>(INT_MAX));
    EXPECT_EQ(System::CreateTwoBody(), INT_MAX);
    EXPECT_NE(System::FindTwoBody(INT_MAX), nullptr);
    EXPECT_EQ(System::CreateOneBody(), -1);
    EXPECT_EQ(System::CreateTwoBody(), -1);
    EXPECT_EQ(System::GetNextFreeHandle(), 0x80000000u);

    // Reset empties both and restarts the keys.
    System::Reset();
    EXPECT_EQ(System::FindOneBody(2), nullptr);
    EXPECT_EQ(System::CreateOneBody(), 0);
}

// Records the islands the step hands to the solver.
class IslandRecorder : public Tolva_Physics_System::Neighbours
{
public:
    // Appends, so calls for several islands in one step add up. The recorded pointers are compared
    // while the bodies and the record are still alive.
    void SolveIsland(Tolva_Physics_Island* pxIsland) override
    {
        for (const Tolva_Physics_Island_ConstraintNode* pxNode = pxIsland->GetTwoBodyConstraints(); pxNode;
             pxNode = pxNode->m_pxNext)
            m_xTwoBody.push_back(pxNode->m_pxConstraint);
        for (const Tolva_Physics_Island_BodyNode* pxNode = pxIsland->GetBodies(); pxNode; pxNode = pxNode->m_pxNext)
            m_xBodies.push_back(pxNode->m_pxBody);
    }
    std::vector<const Constraint*> m_xTwoBody;
    std::vector<const Body*> m_xBodies;
};

TEST_F(Tolva_Physics_ConstraintTest, ThePhysicsStepUpdatesConstraintsBeforeTheIslandsAreSolved)
{
    Body& rxA = MakeBody(Tolva_AVector3());
    Body& rxB = MakeBody(Tolva_AVector3(5, 0, 0));
    for (Body* pxBody : {&rxA, &rxB})
    {
        // Both boxes reach 1 unit from their centres. With the centres 5 apart there is a gap of 3
        // between them, so contact cannot be what joins the bodies.
        pxBody->SetDefinition(Tolva_Physics_RigidBodyDefinitionTestAccess::CreateFromBox({-1, 1, -1, 1, -1, 1}));
        pxBody->SetFlags(pxBody->GetFlags() & ~(Body::uFLAG_ASLEEP | Body::uFLAG_FEELS_GRAVITY));
    }
    const int iKey = System::CreateTwoBody();
    System::FindTwoBody(iKey)->Initialise(Tolva_AVector3(2.5f, 0, 0), Tolva_AMatrix3x3(), rxA.GetHandle(),
                                          rxB.GetHandle());
    // A new record is asleep, and the step would pass over it without this.
    System::FindTwoBody(iKey)->SetAsleep(false);

    IslandRecorder xRecorder;
    Tolva_Physics_System::SetNeighbours(&xRecorder);
    // Gives the step exactly one step's worth of time. A second pass would append the same
    // pointers again and upset the counts below.
    Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, fSTEP);
    Tolva_Physics_System::UpdateThread();
    // The recorder is a local object, so the physics system must let go of it before the test
    // ends.
    Tolva_Physics_System::SetNeighbours(nullptr);
    EXPECT_EQ(xRecorder.m_xTwoBody, (std::vector<const Constraint*>{System::FindTwoBody(iKey)}));
    EXPECT_EQ(xRecorder.m_xBodies.size(), 2u) << "the far-apart bodies share the constraint's island";
}
} // namespace tolva_physics_constraint_test

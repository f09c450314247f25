/*
 * Tests conditions that put a question to the brain's owner: line of sight, moves, perception,
 * cover, line of fire, orientation, movement sweeps and waypoint zones. The stub owner returns
 * what a test has set and keeps the arguments it received, so a test can check both the verdict
 * and what the condition asked. Check builds the node from the record's own type, hands it the
 * record and reads CanRun, so the owner must be set up first and its recorded arguments read
 * afterwards. The last two tests deal with the records' stored form, writing and reading them
 * through the factory in current, older and newer versions.
 */
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Conditions/Kovo_Behaviour_BTC_Queries.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Conditions/Kovo_BehaviourParams_BTC_Queries.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace kovo_behaviour_btc_queries_test
{

// An owner whose services answer what a test sets and keep what they were
// asked.
class Owner final : public Kovo_Brain_OwnerInterface
{
public:
    void GetPosition(Tolva_Vector_3& rxPosition, unsigned int) const override { rxPosition = m_xPosition; }
    void GetOrientation(Tolva_Matrix_3x3& rxOrientation) const override { rxOrientation = m_xOrientation; }
    bool CastLineOfSight(Kovo_LineOfSightQuery const& rxQuery, Kovo_LineOfSightHit& rxHit) const override
    {
        m_xLastLine = rxQuery;
        // The hit is filled in even when the services are off, so a condition that ignored the
        // return value would act on it.
        rxHit = m_xHit;
        return m_bServices;
    }
    bool GetCurrentMove(unsigned int uGuid, unsigned int& ruMoveID) const override
    {
        m_uLastGuid = uGuid;
        ruMoveID = m_uMove;
        // The move is written whether or not the owner claims to have one. A case can thus offer
        // the matching move 42 and still say that nothing is playing.
        return m_bServices && m_bHasMove;
    }
    bool CanPlayMove(unsigned int uGuid, unsigned int uMoveID, unsigned char& ruAnswer) const override
    {
        m_uLastGuid = uGuid;
        m_uLastMove = uMoveID;
        ruAnswer = m_ucCanPlay;
        return m_bServices;
    }
    bool CanSee(unsigned int uObserverGuid, Tolva_GuidAndUserData const& rxTarget, float fThreshold) const override
    {
        m_uLastGuid = uObserverGuid;
        m_uLastTarget = rxTarget.m_uGuid;
        m_fLastThreshold = fThreshold;
        return m_bServices && m_bAnswer;
    }
    bool ProvidesCoverFrom(unsigned int uCoverGuid, Tolva_Vector_3 const& rxThreat, bool bAlternative) const override
    {
        m_uLastGuid = uCoverGuid;
        m_xLastPosition = rxThreat;
        m_bLastOption = bAlternative;
        return m_bServices && m_bAnswer;
    }
    // Just the end point and the option are kept. The start is not recorded, so a test cannot
    // check it through this owner.
    bool HasLineOfFire(Tolva_Vector_3 const&, Tolva_Vector_3 const& rxTo, bool bOption) const override
    {
        m_xLastPosition = rxTo;
        m_bLastOption = bOption;
        return m_bServices && m_bAnswer;
    }
    bool SweepMovement(Kovo_MovementSweep const& rxSweep, Tolva_Vector_3& rxReached) const override
    {
        m_xLastSweep = rxSweep;
        rxReached = m_xReached;
        return m_bServices;
    }
    bool GetNearestWaypoint(Tolva_Vector_3 const& rxPosition, unsigned short& rusWaypoint) const override
    {
        // Waypoint n lies at x = n; below -0.5 there is none.
        if (!m_bServices || rxPosition.x < -0.5f)
            return false;
        // Rounds to the nearest whole number, so x = 3 gives waypoint 3. The tests pass whole
        // numbers, which keeps the waypoint obvious from the position.
        rusWaypoint = static_cast<unsigned short>(std::lround(rxPosition.x));
        return true;
    }
    // Whole-number division forms the zones: 3 and 8 both give 0, while 12 gives 1. This answer
    // does not depend on m_bServices.
    bool AreWaypointsInSameZone(unsigned short usA, unsigned short usB) const override
    {
        // Zones of ten waypoints.
        return usA / 10 == usB / 10;
    }

    // Turning this off makes most services return false, as an owner without them would. m_bAnswer
    // is the separate yes or no of perception, cover and line of fire, so a test can tell a
    // refusal from a missing service.
    bool m_bServices = true;
    bool m_bAnswer = true;
    Tolva_Vector_3 m_xPosition;
    // Not set by any test here; the orientation cases count on the default being the identity.
    Tolva_Matrix_3x3 m_xOrientation;
    Kovo_LineOfSightHit m_xHit;
    bool m_bHasMove = true;
    unsigned int m_uMove = 0;
    unsigned char m_ucCanPlay = 0;
    Tolva_Vector_3 m_xReached;

    // The service methods are const in the interface, so whatever they record about a call has to
    // be mutable.
    mutable Kovo_LineOfSightQuery m_xLastLine;
    mutable Kovo_MovementSweep m_xLastSweep;
    mutable unsigned int m_uLastGuid = 0;
    mutable unsigned int m_uLastTarget = 0;
    mutable unsigned int m_uLastMove = 0;
    mutable float m_fLastThreshold = 0.0f;
    mutable Tolva_Vector_3 m_xLastPosition;
    mutable bool m_bLastOption = false;
};

Kovo_MetaValue Literal(Tolva_Any_Type const& rxValue)
{
    return Kovo_MetaValue(rxValue, Kovo_MetaValue::kuLiteral);
}

Kovo_MetaValue At(float fX, float fY, float fZ)
{
    return Literal(Tolva_Any_Type(Tolva_Vector_3(fX, fY, fZ)));
}

// Makes an entity operand that resolves without a blackboard. The guid given here is the one a
// test expects to find again in the owner's recorded arguments.
Kovo_MetaValue EntityValue(unsigned int uGuid)
{
    return Literal(Tolva_Any_Type(Tolva_GuidAndUserData{uGuid, 0}));
}

// The version word, then a condition record (version 2: the tree-node
// record, keep running false, period -1).
void WriteStart(Tolva_Chunk_Stream& rxOut, unsigned int uVersion, unsigned int uType)
{
    // The first word is the version of the record under test, and the 2 belongs to the condition
    // record nested in it. The nested version stays 2 whatever uVersion is.
    rxOut << uVersion << 2u;
    Kovo_BehaviourParams_BT_Base(uType, uType).WriteToChunkStream(rxOut);
    rxOut << false;
    Literal(Tolva_Any_Type(-1.0f)).WriteToChunkStream(rxOut);
}

// A record read through the factory; null when the read fails.
std::unique_ptr<Kovo_BehaviourParams> ReadRecord(unsigned int uType, Tolva_Chunk_Memory_Stream const& rxOut,
                                                 unsigned int& ruReadTo)
{
    std::unique_ptr<Kovo_BehaviourParams> xRecord(Kovo_BehaviourParams::Create(uType, uType));
    if (!xRecord)
        return nullptr;
    // The input covers just the bytes written so far, not the size given to the output stream, so
    // a reader that goes too far runs out of data.
    Tolva_Chunk_Memory_Stream xIn(rxOut.GetBuffer(), rxOut.GetPosition());
    if (!xRecord->ReadFromChunkStream(xIn))
        return nullptr;
    // Set only after a successful read. On failure the caller's value stays as it was, which is
    // why callers start it at 0.
    ruReadTo = xIn.GetPosition();
    return xRecord;
}

class Kovo_Behaviour_BTC_QueriesTest : public testing::Test
{
protected:
    void SetUp() override { Kovo_BehaviourParams_BTC_Base::RegisterCreators(); }
    void TearDown() override { m_xBrain.DestroyBehaviour(m_pxNode); }
    // Creates the node from the record's own type id, so record and node cannot be mismatched by a
    // wrong number in a test. The previous node is destroyed first; the new one stays until the
    // next call or TearDown.
    bool Check(Kovo_BehaviourParams const& rxRecord)
    {
        m_xBrain.DestroyBehaviour(m_pxNode);
        m_pxNode = m_xBrain.CreateBehaviour(rxRecord.GetTypeID());
        EXPECT_NE(nullptr, m_pxNode) << rxRecord.GetTypeID();
        if (!m_pxNode)
            return false;
        m_pxNode->HandleParams(&rxRecord);
        return m_pxNode->CanRun() == Kovo_Behaviour::CANRUN_PASS;
    }

    Owner m_xOwner;
    Kovo_Brain m_xBrain{&m_xOwner};
    Kovo_Behaviour* m_pxNode = nullptr;
};

TEST_F(Kovo_Behaviour_BTC_QueriesTest, LineOfSightClearOrHitBeyondTheLine)
{
    struct Case
    {
        // A line is clear when nothing is hit, when the hit is the target entity itself, or when
        // the hit lies at the end of the line or within the tolerance before it. A hit at 9 on a
        // line of 10 blocks with tolerance 0, but clears with 1, because 9 reaches 10 - 1.
        bool m_bHit;
        float m_fHitDistance;
        unsigned int m_uHitGuid;
        float m_fTolerance;
        bool m_bClear;
    };
    // The line is 10 long; the target entity is 7.
    Case const axCases[] = {
        {false, 0.0f, 999u, 0.0f, true}, {true, 4.0f, 3u, 0.0f, false}, {true, 4.0f, 7u, 0.0f, true},
        {true, 10.0f, 3u, 0.0f, true},   {true, 9.0f, 3u, 0.0f, false}, {true, 9.0f, 3u, 1.0f, true},
    };
    for (Case const& rxCase : axCases)
    {
        Kovo_BehaviourParams_BTC_LOSCheck xRecord;
        xRecord.m_xFromPosition = At(0, 0, 0);
        xRecord.m_xToPosition = At(0, 0, 10);
        xRecord.m_xTargetEntity = EntityValue(7u);
        xRecord.m_fDistanceTolerance = rxCase.m_fTolerance;
        m_xOwner.m_xHit = {rxCase.m_bHit, rxCase.m_fHitDistance, rxCase.m_uHitGuid};
        EXPECT_EQ(rxCase.m_bClear, Check(xRecord)) << rxCase.m_fHitDistance << " " << rxCase.m_uHitGuid;
    }
    // The line is cut at the maximum distance; an unresolved query entity
    // goes as guid 0, the record's flags as they are.
    Kovo_BehaviourParams_BTC_LOSCheck xRecord;
    xRecord.m_xFromPosition = At(0, 0, 0);
    xRecord.m_xToPosition = At(0, 0, 10);
    xRecord.m_fMaxDistance = 5.0f;
    xRecord.m_uTestAgainst = 2;
    // The hit at 5 is at the end of the shortened line and must count as clear. Measured against
    // the original length of 10 it would block.
    m_xOwner.m_xHit = {true, 5.0f, 3u};
    EXPECT_TRUE(Check(xRecord));
    EXPECT_FLOAT_EQ(5.0f, m_xOwner.m_xLastLine.m_xTo.z);
    EXPECT_EQ(0u, m_xOwner.m_xLastLine.m_uQueryGuid);
    EXPECT_EQ(10u, m_xOwner.m_xLastLine.m_uFlagsToIgnore);
    EXPECT_EQ(0xFFFFFFFFu, m_xOwner.m_xLastLine.m_uFlagsToTestFor);
    EXPECT_EQ(2u, m_xOwner.m_xLastLine.m_uTestAgainst);
    // No service, or positions that do not resolve: not clear.
    m_xOwner.m_xHit = {};
    // The hit was reset just before, so an answering owner would report a clear line. The failure
    // can then come only from the missing service.
    m_xOwner.m_bServices = false;
    EXPECT_FALSE(Check(xRecord));
    m_xOwner.m_bServices = true;
    // With the services back on and no hit set, only the unresolved positions are left to fail
    // this.
    EXPECT_FALSE(Check(Kovo_BehaviourParams_BTC_LOSCheck()));
}

TEST_F(Kovo_Behaviour_BTC_QueriesTest, MovesPlayingAndPlayable)
{
    struct Case
    {
        // With 1 expected, the entity must have a current move and it must be 42. With 0 expected
        // the result is turned round, and having no move at all also counts as not playing 42.
        bool m_bHasMove;
        unsigned int m_uMove;
        unsigned char m_ucExpected;
        bool m_bHolds;
    };
    Case const axCases[] = {
        {true, 42u, 1, true}, {true, 41u, 1, false}, {false, 42u, 1, false},
        {true, 42u, 0, false}, {true, 41u, 0, true}, {false, 42u, 0, true},
    };
    for (Case const& rxCase : axCases)
    {
        Kovo_BehaviourParams_BTC_PlayingMove xRecord;
        xRecord.m_xEntity = EntityValue(5u);
        xRecord.m_uMoveID = 42u;
        xRecord.m_ucExpected = rxCase.m_ucExpected;
        m_xOwner.m_bHasMove = rxCase.m_bHasMove;
        m_xOwner.m_uMove = rxCase.m_uMove;
        EXPECT_EQ(rxCase.m_bHolds, Check(xRecord)) << rxCase.m_uMove << " " << int(rxCase.m_ucExpected);
        EXPECT_EQ(5u, m_xOwner.m_uLastGuid);
    }
    // No entity: neither playing nor not playing.
    Kovo_BehaviourParams_BTC_PlayingMove xNoEntity;
    // The last case left the owner without a move, where an expected 0 just held for entity 5. The
    // same setting must fail here, so a missing entity is not treated as one that plays nothing.
    xNoEntity.m_ucExpected = 0;
    EXPECT_FALSE(Check(xNoEntity));

    struct MaskCase
    {
        // The answer holds when it shares at least one bit with the mask: 2 & 1 = 0 fails, 2 & 3 =
        // 2 holds. A zero on either side fails, whatever the other one is.
        unsigned char m_ucAnswer, m_ucMask;
        bool m_bHolds;
    };
    MaskCase const axMasks[] = {{1, 1, true}, {2, 1, false}, {2, 3, true}, {0, 0xFF, false}, {0xFF, 0, false}};
    for (MaskCase const& rxCase : axMasks)
    {
        Kovo_BehaviourParams_BTC_CanPlayMove xRecord;
        xRecord.m_xEntity = EntityValue(6u);
        xRecord.m_uMoveID = 9u;
        xRecord.m_ucResultMask = rxCase.m_ucMask;
        m_xOwner.m_ucCanPlay = rxCase.m_ucAnswer;
        EXPECT_EQ(rxCase.m_bHolds, Check(xRecord)) << int(rxCase.m_ucAnswer) << " & " << int(rxCase.m_ucMask);
        EXPECT_EQ(9u, m_xOwner.m_uLastMove);
    }
}

TEST_F(Kovo_Behaviour_BTC_QueriesTest, PerceptionCoverAndLineOfFireAskTheOwner)
{
    Kovo_BehaviourParams_BTC_CanSee xSee;
    xSee.m_xObserver = EntityValue(11u);
    xSee.m_xTarget = EntityValue(12u);
    EXPECT_TRUE(Check(xSee));
    EXPECT_EQ(11u, m_xOwner.m_uLastGuid);
    EXPECT_EQ(12u, m_xOwner.m_uLastTarget);
    // The test does not set a threshold, so this 1.0 is the record's default reaching the owner.
    EXPECT_FLOAT_EQ(1.0f, m_xOwner.m_fLastThreshold);

    Kovo_BehaviourParams_BTC_ProvidesCoverFrom xCover;
    xCover.m_xCoverPoint = EntityValue(13u);
    xCover.m_xThreatPosition = At(1, 2, 3);
    xCover.m_bAlternativeTest = true;
    EXPECT_TRUE(Check(xCover));
    EXPECT_EQ(13u, m_xOwner.m_uLastGuid);
    EXPECT_FLOAT_EQ(3.0f, m_xOwner.m_xLastPosition.z);
    EXPECT_TRUE(m_xOwner.m_bLastOption);

    // An unresolved option asks the first line-of-fire test.
    Kovo_BehaviourParams_BTC_LOFCheck xFire;
    xFire.m_xFromPosition = At(0, 0, 0);
    xFire.m_xToPosition = At(4, 0, 0);
    // Set to true first, so that finding false afterwards proves the call passed false and did not
    // just leave the field alone.
    m_xOwner.m_bLastOption = true;
    EXPECT_TRUE(Check(xFire));
    EXPECT_FALSE(m_xOwner.m_bLastOption);
    xFire.m_xOption = Literal(Tolva_Any_Type(true));
    EXPECT_TRUE(Check(xFire));
    EXPECT_TRUE(m_xOwner.m_bLastOption);

    // The owner's no, and the defaults (no entities, no positions), fail.
    m_xOwner.m_bAnswer = false;
    // These are the same three records that passed above, so the owner's changed answer is the
    // sole reason for them to fail.
    EXPECT_FALSE(Check(xSee));
    EXPECT_FALSE(Check(xCover));
    EXPECT_FALSE(Check(xFire));
    m_xOwner.m_bAnswer = true;
    EXPECT_FALSE(Check(Kovo_BehaviourParams_BTC_CanSee()));
    EXPECT_FALSE(Check(Kovo_BehaviourParams_BTC_ProvidesCoverFrom()));
    EXPECT_FALSE(Check(Kovo_BehaviourParams_BTC_LOFCheck()));
    // An owner without the services (the neutral interface) answers none.
    Kovo_Brain_OwnerInterface xNeutral;
    // A second brain is needed because the fixture's is tied to the stub owner. TearDown knows
    // only m_pxNode, so this node has to be given back to its own brain by hand at the end of the
    // test.
    Kovo_Brain xBrain(&xNeutral);
    Kovo_Behaviour* pxNode = xBrain.CreateBehaviour(911u);
    ASSERT_NE(nullptr, pxNode);
    pxNode->HandleParams(&xSee);
    // Stricter than Check, which accepts anything but a pass as false: the result here must be
    // exactly CANRUN_NO.
    EXPECT_EQ(Kovo_Behaviour::CANRUN_NO, pxNode->CanRun());
    xBrain.DestroyBehaviour(pxNode);
}

TEST_F(Kovo_Behaviour_BTC_QueriesTest, OrientationFacesPositionOrMatchesOrientation)
{
    // The sine and cosine of 45 degrees. As the y and w parts of a quaternion they make a turn of
    // 90 degrees about the vertical axis, because a quaternion holds half the angle; so 89 fails
    // and 91 holds below.
    float const fQuarter = std::sqrt(0.5f);
    struct Case
    {
        int m_iKind;
        Tolva_Any_Type m_xTarget;
        float m_fAngle;
        bool m_bHorizontal;
        bool m_bHolds;
    };
    // The owner at the origin faces +z (column 2 of the identity).
    Case const axCases[] = {
        {0, Tolva_Any_Type(Tolva_Vector_3(0, 0, 5)), 1.0f, true, true},
        {0, Tolva_Any_Type(Tolva_Vector_3(5, 0, 5)), 44.0f, true, false},
        {0, Tolva_Any_Type(Tolva_Vector_3(5, 0, 5)), 46.0f, true, true},
        // Straight above is no direction once the vertical goes.
        {0, Tolva_Any_Type(Tolva_Vector_3(0, -5, 0)), 180.0f, true, false},
        {0, Tolva_Any_Type(Tolva_Vector_3(0, -5, 5)), 10.0f, true, true},
        {0, Tolva_Any_Type(Tolva_Vector_3(0, -5, 5)), 10.0f, false, false},
        {0, Tolva_Any_Type(Tolva_Vector_3(0, 0, 5)), -3.0f, true, false},
        {1, Tolva_Any_Type(Tolva_Quat()), 1.0f, true, true},
        {1, Tolva_Any_Type(Tolva_Quat(0, fQuarter, 0, fQuarter)), 89.0f, true, false},
        {1, Tolva_Any_Type(Tolva_Quat(0, fQuarter, 0, fQuarter)), 91.0f, true, true},
        // A kind that does not match the value resolves to nothing.
        {1, Tolva_Any_Type(Tolva_Vector_3(0, 0, 5)), 90.0f, true, false},
    };
    // Kind 0 takes a position to face and kind 1 an orientation to match. (5, 0, 5) is 45 degrees
    // off +z, so 44 fails and 46 holds. (0, -5, 5) is also 45 degrees off, but with the vertical
    // dropped it lies straight ahead and passes at 10. A negative angle fails even then.
    for (Case const& rxCase : axCases)
    {
        Kovo_BehaviourParams_BTC_OrientationCheck xRecord;
        xRecord.m_iTargetKind = rxCase.m_iKind;
        xRecord.m_xTarget = Literal(rxCase.m_xTarget);
        xRecord.m_xAngle = Literal(Tolva_Any_Type(rxCase.m_fAngle));
        xRecord.m_bHorizontalOnly = rxCase.m_bHorizontal;
        EXPECT_EQ(rxCase.m_bHolds, Check(xRecord)) << rxCase.m_iKind << " angle " << rxCase.m_fAngle;
    }
}

TEST_F(Kovo_Behaviour_BTC_QueriesTest, PhysicsSweepMustReachTheEnd)
{
    struct Case
    {
        Tolva_Vector_3 m_xReached;
        // False leaves the record's tolerance unresolved, and the sweep must then reach the end
        // itself: 9.99 of 10 fails. With 0.6 a gap of 0.5 holds and a gap of 1 fails. A negative
        // tolerance fails even when the end is reached.
        bool m_bTolerance;
        float m_fTolerance;
        bool m_bHolds;
    };
    Case const axCases[] = {
        {{0, 0, 10}, false, 0.0f, true},   {{0, 0, 9.99f}, false, 0.0f, false}, {{0, 0, 9.5f}, true, 0.6f, true},
        {{0, 0, 9.0f}, true, 0.6f, false}, {{0, 0, 10}, true, -1.0f, false},
    };
    for (Case const& rxCase : axCases)
    {
        Kovo_BehaviourParams_BTC_PhysicsCheck xRecord;
        xRecord.m_xStartPosition = At(0, 0, 0);
        xRecord.m_xEndPosition = At(0, 0, 10);
        if (rxCase.m_bTolerance)
            xRecord.m_xTolerance = Literal(Tolva_Any_Type(rxCase.m_fTolerance));
        m_xOwner.m_xReached = rxCase.m_xReached;
        EXPECT_EQ(rxCase.m_bHolds, Check(xRecord)) << rxCase.m_xReached.z << " tol " << rxCase.m_fTolerance;
        // Neither the shape nor the switches are set in this loop, so these are the record's
        // defaults arriving in the sweep. The version-0 record further down relies on switch 3
        // being on by default.
        EXPECT_EQ(0, m_xOwner.m_xLastSweep.m_iShape);
        EXPECT_TRUE(m_xOwner.m_xLastSweep.m_abSwitches[3]);
    }
    // From here on the sweep reaches its end, so each failure below comes from the shape or the
    // services, not from the distance.
    m_xOwner.m_xReached = Tolva_Vector_3(0, 0, 10);
    Kovo_BehaviourParams_BTC_PhysicsCheck xShaped;
    xShaped.m_xStartPosition = At(0, 0, 0);
    xShaped.m_xEndPosition = At(0, 0, 10);
    xShaped.m_xIgnoredEntity = EntityValue(21u);
    // A sphere takes the radius; a physics-object box needs its entity.
    xShaped.m_iShape = 2;
    xShaped.m_xRadius = Literal(Tolva_Any_Type(0.25f));
    EXPECT_TRUE(Check(xShaped));
    EXPECT_FLOAT_EQ(0.25f, m_xOwner.m_xLastSweep.m_fRadius);
    EXPECT_EQ(21u, m_xOwner.m_xLastSweep.m_uIgnoredGuid);
    // The radius is still set from the sphere, but shape 1 takes its box from an entity and fails
    // until there is one.
    xShaped.m_iShape = 1;
    EXPECT_FALSE(Check(xShaped));
    xShaped.m_xShapeEntity = EntityValue(22u);
    EXPECT_TRUE(Check(xShaped));
    EXPECT_EQ(22u, m_xOwner.m_xLastSweep.m_uShapeGuid);
    // Shape 3 is refused although the radius, the entity and a sweep that reaches the end are all
    // there.
    xShaped.m_iShape = 3;
    EXPECT_FALSE(Check(xShaped));
    m_xOwner.m_bServices = false;
    // Shape 0 passed in the loop above, so going back to it leaves the missing service as the one
    // cause of this failure.
    xShaped.m_iShape = 0;
    EXPECT_FALSE(Check(xShaped));
}

TEST_F(Kovo_Behaviour_BTC_QueriesTest, WaypointsInTheSameZone)
{
    struct Case
    {
        // When true, the first waypoint is the given ID and the first position is not used: 15 and
        // 12 share zone 1, though a position at x = 3 would give zone 0. When false the ID is
        // ignored: the row with x = -2 fails, while ID 0 would have shared zone 0 with 8. If
        // either position has no waypoint, the check fails.
        bool m_bUseID;
        unsigned short m_usID;
        float m_fFirst, m_fSecond;
        bool m_bHolds;
    };
    Case const axCases[] = {
        {false, 0, 3.0f, 8.0f, true}, {false, 0, 3.0f, 12.0f, false}, {true, 15, 3.0f, 12.0f, true},
        {true, 0xFFFF, 3.0f, 8.0f, false}, {false, 0, -2.0f, 8.0f, false}, {false, 0, 3.0f, -2.0f, false},
    };
    for (Case const& rxCase : axCases)
    {
        Kovo_BehaviourParams_BTC_WaypointZoneCheck xRecord;
        xRecord.m_bUseWaypointID = rxCase.m_bUseID;
        xRecord.m_xWaypointID = Literal(Tolva_Any_Type(rxCase.m_usID));
        xRecord.m_xFirstPosition = At(rxCase.m_fFirst, 0, 0);
        xRecord.m_xSecondPosition = At(rxCase.m_fSecond, 0, 0);
        EXPECT_EQ(rxCase.m_bHolds, Check(xRecord)) << rxCase.m_fFirst << " " << rxCase.m_fSecond;
    }
}

TEST_F(Kovo_Behaviour_BTC_QueriesTest, RecordsRoundTripThroughTheFactory)
{
    Kovo_BehaviourParams_BTC_LOSCheck xSight;
    // Changing fields before writing matters for the byte comparison below. A field that the
    // reader dropped would come back with its default and be written differently the second time.
    xSight.m_uToOption = 3;
    xSight.m_fDistanceTolerance = 0.5f;
    Kovo_BehaviourParams_BTC_PlayingMove xPlaying;
    xPlaying.m_ucExpected = 0;
    Kovo_BehaviourParams_BTC_CanSee xSee;
    Kovo_BehaviourParams_BTC_ProvidesCoverFrom xCover;
    xCover.m_bAlternativeTest = true;
    Kovo_BehaviourParams_BTC_OrientationCheck xOrientation;
    xOrientation.m_iTargetKind = 1;
    Kovo_BehaviourParams_BTC_CanPlayMove xCanPlay;
    xCanPlay.m_ucResultMask = 6;
    Kovo_BehaviourParams_BTC_LOFCheck xFire;
    Kovo_BehaviourParams_BTC_PhysicsCheck xPhysics;
    xPhysics.m_abCollisionSwitches[0] = true;
    Kovo_BehaviourParams_BTC_WaypointZoneCheck xZone;
    xZone.m_bUseWaypointID = true;
    // Held by base pointer, so a single loop covers all the records and gets type and layout
    // through each record's own methods. A new record type has to be added here to be covered.
    Kovo_BehaviourParams const* apxRecords[] = {&xSight,        &xPlaying, &xSee,     &xCover, &xOrientation,
                                                &xCanPlay,      &xFire,    &xPhysics, &xZone};
    for (Kovo_BehaviourParams const* pxRecord : apxRecords)
    {
        unsigned int const uType = pxRecord->GetTypeID();
        Tolva_Chunk_Memory_Stream xOut(1024u);
        pxRecord->WriteToChunkStream(xOut);
        unsigned int uReadTo = 0;
        std::unique_ptr<Kovo_BehaviourParams> xRead = ReadRecord(uType, xOut, uReadTo);
        ASSERT_TRUE(xRead) << uType;
        EXPECT_EQ(xOut.GetPosition(), uReadTo) << uType;
        // 900 is the base type that the condition records share, so each one must answer both to
        // it and to its own id.
        EXPECT_TRUE(xRead->IsBaseOrDerivativeOf(900u) && xRead->IsBaseOrDerivativeOf(uType)) << uType;
        // Written again, the same bytes.
        Tolva_Chunk_Memory_Stream xAgain(1024u);
        xRead->WriteToChunkStream(xAgain);
        // This has to be an ASSERT: the memcmp below uses the first length on both buffers and
        // would read past the second if it were shorter.
        ASSERT_EQ(xOut.GetPosition(), xAgain.GetPosition()) << uType;
        EXPECT_EQ(0, std::memcmp(xOut.GetBuffer(), xAgain.GetBuffer(), xOut.GetPosition())) << uType;
        // Cut anywhere, the record fails.
        for (unsigned int uCut = 1; uCut < xOut.GetPosition(); uCut += 3)
        {
            // A new record for every cut keeps what one failed read left behind from affecting the
            // next.
            std::unique_ptr<Kovo_BehaviourParams> xCut(Kovo_BehaviourParams::Create(uType, uType));
            Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), uCut);
            EXPECT_FALSE(xCut->ReadFromChunkStream(xIn)) << uType << " cut at " << uCut;
        }
    }
}

TEST_F(Kovo_Behaviour_BTC_QueriesTest, OlderAndNewerRecordVersions)
{
    // A version-1 line of sight: positions, distance, flags, bounding box,
    // test against; options, entities and tolerance keep their defaults.
    {
        Tolva_Chunk_Memory_Stream xOut(512u);
        WriteStart(xOut, 1u, 905u);
        At(1, 0, 0).WriteToChunkStream(xOut);
        At(2, 0, 0).WriteToChunkStream(xOut);
        // The order is maximum distance, flags to ignore, flags to test for, bounding box and test
        // against. 4 and 5 differ, so swapped flags would show up in the checks below.
        xOut << 30.0f << 4u << 5u << false << 1u;
        unsigned int uReadTo = 0;
        auto xRead = ReadRecord(905u, xOut, uReadTo);
        ASSERT_TRUE(xRead);
        EXPECT_EQ(xOut.GetPosition(), uReadTo);
        auto const& rxSight = static_cast<Kovo_BehaviourParams_BTC_LOSCheck const&>(*xRead);
        EXPECT_FLOAT_EQ(30.0f, rxSight.m_fMaxDistance);
        EXPECT_EQ(4u, rxSight.m_uFlagsToIgnore);
        EXPECT_EQ(5u, rxSight.m_uFlagsToTestFor);
        EXPECT_FALSE(rxSight.m_bBoundingBoxOnly);
        EXPECT_EQ(1u, rxSight.m_uTestAgainst);
        EXPECT_EQ(0u, rxSight.m_uFromOption);
        EXPECT_EQ(0u, rxSight.m_uToOption);
        EXPECT_EQ(Kovo_MetaValue::kuBlackboardVariable, rxSight.m_xTargetEntity.GetMetaType());
        EXPECT_FLOAT_EQ(0.0f, rxSight.m_fDistanceTolerance);
    }
    // A playing-move record of a newer version: the condition record is
    // read, then nothing more.
    {
        Tolva_Chunk_Memory_Stream xOut(512u);
        WriteStart(xOut, 5u, 910u);
        // Remembered before the extra word is written, so that the end of the condition record
        // need not be worked out by hand.
        unsigned int const uConditionEnd = xOut.GetPosition();
        // Stands where the reader would find more data if it went on. The move ID must stay 0 and
        // the position must not move past the condition record.
        xOut << 1234u;
        unsigned int uReadTo = 0;
        auto xRead = ReadRecord(910u, xOut, uReadTo);
        ASSERT_TRUE(xRead);
        EXPECT_EQ(uConditionEnd, uReadTo);
        EXPECT_EQ(0u, static_cast<Kovo_BehaviourParams_BTC_PlayingMove const&>(*xRead).m_uMoveID);
    }
    // A version-0 physics check stops after the switches: the ignored
    // entity and the tolerance stay unresolved, so the end must be reached.
    {
        Tolva_Chunk_Memory_Stream xOut(512u);
        WriteStart(xOut, 0u, 922u);
        At(0, 0, 0).WriteToChunkStream(xOut);
        At(0, 0, 10).WriteToChunkStream(xOut);
        // After the two positions come shape 0, the shape entity, the radius and five switches.
        // The later fields are left out, and the read has to succeed without them.
        xOut << 0;
        EntityValue(999u).WriteToChunkStream(xOut);
        Literal(Tolva_Any_Type(1.0f)).WriteToChunkStream(xOut);
        xOut << true << false << false << false << true;
        unsigned int uReadTo = 0;
        auto xRead = ReadRecord(922u, xOut, uReadTo);
        ASSERT_TRUE(xRead);
        EXPECT_EQ(xOut.GetPosition(), uReadTo);
        auto const& rxPhysics = static_cast<Kovo_BehaviourParams_BTC_PhysicsCheck const&>(*xRead);
        // Switch 3 is on by default, so finding it off proves that it came from the stream.
        EXPECT_FALSE(rxPhysics.m_abCollisionSwitches[3]);
        EXPECT_TRUE(rxPhysics.m_abCollisionSwitches[4]);
        EXPECT_EQ(Kovo_MetaValue::kuBlackboardVariable, rxPhysics.m_xTolerance.GetMetaType());
        // Short by 0.1. The radius of 1.0 in the record would cover that gap if it were mistaken
        // for a tolerance, so this must fail until the full 10 is reached.
        m_xOwner.m_xReached = Tolva_Vector_3(0, 0, 9.9f);
        EXPECT_FALSE(Check(rxPhysics));
        m_xOwner.m_xReached = Tolva_Vector_3(0, 0, 10);
        EXPECT_TRUE(Check(rxPhysics));
    }
    // Newer versions of the others read nothing, not even the condition
    // record.
    for (unsigned int uType : {905u, 911u, 912u, 913u, 914u, 921u, 922u, 923u})
    {
        Tolva_Chunk_Memory_Stream xOut(64u);
        // A reader that went on after the unknown version would take 77 for the start of the
        // condition record. Stopping at byte 4 shows that it did not, and the read still counts as
        // a success.
        xOut << 9u << 77u;
        unsigned int uReadTo = 0;
        EXPECT_TRUE(ReadRecord(uType, xOut, uReadTo)) << uType;
        EXPECT_EQ(4u, uReadTo) << uType;
    }
}

} // namespace kovo_behaviour_btc_queries_test

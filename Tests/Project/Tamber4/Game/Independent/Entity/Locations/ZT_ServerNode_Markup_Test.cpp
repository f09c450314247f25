// The game's cover points, oriented nodes and sniper points: the allegiance
// rule and its counters, the waypoint zone test, the investigator's cover
// points from the cover-point tree, the turned orientation,
// the records and their versions; the sniper point's sectors, trims, sweeps
// and queries over a line-of-sight world of walls and bodies by heading.
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_System.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_Coverpoint.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_OrientedNode.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_SniperPoint.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace ZT_ServerNode_Markup_Test
{
namespace
{
constexpr unsigned int kuAxis = ZT_ServerNode_Coverpoint::kuAxisAllegiance;
constexpr unsigned int kuAllied = ZT_ServerNode_Coverpoint::kuAlliedAllegiance;
// Radians in one degree, so every angle in these tests can be written in degrees.
constexpr float kfDegree = 3.14159265f / 180.0f;

// Unit direction in the ground plane: 0 degrees is +z and 90 is +x, so the angle grows from z
// towards x. Heading(90) gives (1, 0, about 0); multiplying by a distance gives a target position
// around the origin.
Tolva_Vector_3 Heading(float fDegrees) { return Tolva_Vector_3(std::sin(fDegrees * kfDegree), 0.0f, std::cos(fDegrees * kfDegree)); }
// Inverse of Heading. It ignores y and length, and atan2 answers from -180 to 180, so a direction
// at 315 degrees comes back as -45; expected headings and blocker ranges have to be written in
// that form.
float HeadingOf(Tolva_Vector_3 const& v) { return std::atan2(v.x, v.z) / kfDegree; }

template <class T>
std::vector<unsigned char> Written(T const& rxNode)
{
    // 1024 is the size the stream is made with, not the record's length; only the bytes up to the
    // write position are returned, so callers can cut a record by counting back from its end.
    Tolva_Chunk_Memory_Stream xOut(1024u);
    rxNode.WriteToChunkStream(xOut);
    return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

template <class T>
bool Read(T& rxNode, std::vector<unsigned char> const& rxBytes)
{
    // The stream is given exactly the vector's size, which is what lets a shortened vector stand
    // for a record that ends too early.
    Tolva_Chunk_Memory_Stream xIn(rxBytes.data(), static_cast<unsigned int>(rxBytes.size()));
    return rxNode.ReadFromChunkStream(xIn);
}

// Appends the raw bytes of the value in memory order. The argument's type fixes the width: 1u, -1
// and 0.0f each add four bytes, while one-byte fields are added with push_back instead.
template <class T>
void Append(std::vector<unsigned char>& rxBytes, T const& xValue)
{
    unsigned char const* const puc = reinterpret_cast<unsigned char const*>(&xValue);
    rxBytes.insert(rxBytes.end(), puc, puc + sizeof(T));
}

// The node records the game records wrap: a plain location node's (version
// 1, at x, no links) then the oriented node's orientation word.
std::vector<unsigned char> OrientedRecord(float fX)
{
    // Letting the engine's own class write the record keeps its layout out of the tests; they only
    // add the game's fields after it.
    Tolva_ServerNode_OrientedNode xNode(Tolva_ServerNode_OrientedNode::kusClassID, 7000u);
    xNode.SetPosition(Tolva_Vector_3(fX, 0.0f, 0.0f));
    return Written(xNode);
}
} // namespace

// ---------------------------------------------------------------------------
// Cover points.

TEST(ZT_ServerNode_CoverpointTest, CanUseByTheCountersOfBothSides)
{
    struct Case
    {
        int iAxis, iAllied;
        bool bAxis, bAllied, bOther;
    };
    // A user on one side shuts the cover to the other side but not to its own. An allegiance that
    // is neither Axis nor kuAllied needs both counters at 0: with one allied user, kuAllied may
    // still enter but 0x5555 may not.
    Case const axCases[] = {
        {0, 0, true, true, true},
        {1, 0, true, false, false},
        {0, 1, false, true, false},
        {1, 1, false, false, false},
    };
    for (Case const& c : axCases)
    {
        ZT_ServerNode_Coverpoint xCover(ZT_ServerNode_Coverpoint::kusClassID, 7001u);
        for (int i = 0; i < c.iAxis; ++i)
            xCover.AddUser(kuAxis);
        for (int i = 0; i < c.iAllied; ++i)
            xCover.AddUser(0x1234u);   // any allegiance other than Axis counts on the other side
        SCOPED_TRACE(testing::Message() << c.iAxis << ", " << c.iAllied);
        EXPECT_EQ(xCover.CanUse(kuAxis), c.bAxis);
        EXPECT_EQ(xCover.CanUse(kuAllied), c.bAllied);
        EXPECT_EQ(xCover.CanUse(0x5555u), c.bOther);
    }
}

TEST(ZT_ServerNode_CoverpointTest, ALeaveWithoutAJoinDoesNotShutTheCover)
{
    ZT_ServerNode_Coverpoint xCover(ZT_ServerNode_Coverpoint::kusClassID, 7002u);
    // Nobody has joined yet, so each counter must stay at 0 instead of going to -1; otherwise one
    // stray leave would change what CanUse answers from then on.
    xCover.RemoveUser(kuAxis);
    xCover.RemoveUser(kuAllied);
    EXPECT_EQ(xCover.GetAxisUserCount(), 0);
    EXPECT_EQ(xCover.GetAlliedUserCount(), 0);
    EXPECT_TRUE(xCover.CanUse(kuAllied));
    // A record holding negative counters reads them as 0.
    std::vector<unsigned char> xRecord;
    // The record is built by hand because AddUser and RemoveUser can't bring a counter below 0:
    // version word, the engine cover point's record, linked guid, then the two counters.
    Append(xRecord, 2);
    Tolva_ServerNode_Coverpoint xEngine(Tolva_ServerNode_Coverpoint::kusClassID, 7003u);
    for (unsigned char const uc : Written(xEngine))
        xRecord.push_back(uc);
    Append(xRecord, 55u);
    Append(xRecord, -1);
    Append(xRecord, -3);
    ASSERT_TRUE(Read(xCover, xRecord));
    EXPECT_EQ(xCover.GetLinkedEntityGuid(), 55u);
    EXPECT_EQ(xCover.GetAxisUserCount(), 0);
    EXPECT_EQ(xCover.GetAlliedUserCount(), 0);
    EXPECT_TRUE(xCover.CanUse(kuAllied) && xCover.CanUse(kuAxis));
}

TEST(ZT_ServerNode_CoverpointTest, SameWaypointZoneNeedsBothWaypoints)
{
    auto* pxWaypoints = new Tolva_AI_NavVertex[3];
    // This word is the waypoint's zone: waypoints 0 and 1 share zone 4, waypoint 2 is alone in
    // zone 9.
    pxWaypoints[0].m_usWord = 4;
    pxWaypoints[1].m_usWord = 4;
    pxWaypoints[2].m_usWord = 9;
    Tolva_AI_Navigation_System::TakeWaypoints(pxWaypoints, 3, nullptr, 0, new unsigned char[3](), Tolva_StaticBVH());
    ZT_ServerNode_Coverpoint xCover(ZT_ServerNode_Coverpoint::kusClassID, 7004u);
    EXPECT_FALSE(xCover.IsInSameWaypointZoneAs(0)) << "no nearest waypoint";
    // The nearest waypoint's index is kept in the upper part of the flags, from
    // kuFlagWaypointShift on, so this makes waypoint 1 the nearest and puts the cover in zone 4.
    xCover.SetFlags(1u << Tolva_ServerNode_Coverpoint::kuFlagWaypointShift);
    struct Case
    {
        unsigned int uWaypoint;
        bool bSame;
    };
    // 0 and 1 match zone 4 and 2 is in zone 9. Index 3 is the first past the three waypoints, and
    // 0xFFFF means none; both must answer false without a lookup in the array.
    for (Case const c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{3, false}, Case{0xFFFF, false}})
        EXPECT_EQ(xCover.IsInSameWaypointZoneAs(c.uWaypoint), c.bSame) << c.uWaypoint;
    // Here it is the cover's own index that is out of range: 7 in a graph of three waypoints.
    xCover.SetFlags(7u << Tolva_ServerNode_Coverpoint::kuFlagWaypointShift);
    EXPECT_FALSE(xCover.IsInSameWaypointZoneAs(0)) << "a nearest waypoint past the graph";
    // The graph is static state, so it has to be cleared before another test runs.
    Tolva_AI_Navigation_System::Test_Reset();
}

// An investigator near waypoint 0 looks from the cover points within the
// radius that are the game's own, switched on, in waypoint 0's zone and
// facing the search start; each case changes one of those.
TEST(ZT_ServerNode_CoverpointTest, TheInvestigatorIsOfferedTheGamesLiveCoverInItsZoneFacingTheStart)
{
    auto* pxWaypoints = new Tolva_AI_NavVertex[3];
    pxWaypoints[0].m_usWord = 4;
    pxWaypoints[1].m_usWord = 4;
    pxWaypoints[2].m_usWord = 9;
    Tolva_AI_Navigation_System::TakeWaypoints(pxWaypoints, 3, nullptr, 0, new unsigned char[3](), Tolva_StaticBVH());
    // The search starts on the +x side of the covers, so a cover at x = 1 has to face +x to look
    // towards it.
    Tolva_Vector_3 const xStart(10.0f, 0.0f, 0.0f);
    // Quarter turns about y: the sine and cosine of the half angle, 45 degrees, are both 0.7071.
    // The positive one takes +z to +x, the negative one takes +z to -x.
    Tolva_Quat const xFacingPlusX(0.0f, 0.70710678f, 0.0f, 0.70710678f);
    Tolva_Quat const xFacingMinusX(0.0f, -0.70710678f, 0.0f, 0.70710678f);
    struct Case
    {
        char const* szWhat;
        bool bGameCover;
        bool bActive;
        unsigned int uWaypoint;
        Tolva_Quat xFacing;
        float fX;
        bool bOffered;
    };
    // The first row passes every condition and each later row breaks one, so a failing row names
    // the filter at fault. The last one puts the cover at x = 3 against a query radius of 2.
    for (Case const& c : {Case{"taken", true, true, 1, xFacingPlusX, 1.0f, true},
                          Case{"an engine cover point", false, true, 1, xFacingPlusX, 1.0f, false},
                          Case{"switched off", true, false, 1, xFacingPlusX, 1.0f, false},
                          Case{"another zone", true, true, 2, xFacingPlusX, 1.0f, false},
                          Case{"no nearest waypoint", true, true, 0xFFFF, xFacingPlusX, 1.0f, false},
                          Case{"facing away", true, true, 1, xFacingMinusX, 1.0f, false},
                          Case{"beyond the radius", true, true, 1, xFacingPlusX, 3.0f, false}})
    {
        // The cover lives for one pass of the loop only, so a cover from an earlier row can't be
        // the one that is found.
        std::unique_ptr<Tolva_ServerNode_Coverpoint> const pxCover =
            c.bGameCover ? std::make_unique<ZT_ServerNode_Coverpoint>(ZT_ServerNode_Coverpoint::kusClassID, 7010u)
                         : std::make_unique<Tolva_ServerNode_Coverpoint>(Tolva_ServerNode_Coverpoint::kusClassID, 7010u);
        pxCover->SetPosition(Tolva_Vector_3(c.fX, 0.0f, 0.0f));
        pxCover->SetOrientation(c.xFacing);
        pxCover->SetFlags(c.uWaypoint << Tolva_ServerNode_Coverpoint::kuFlagWaypointShift);
        pxCover->SetEntityActive(c.bActive);
        // The search goes through this tree, so it is built once the cover has its final position
        // and state, and again for every row.
        Tolva_ServerNode_Coverpoint::BuildKDTree();
        std::vector<Tolva_Vector_3> xFound;
        ZT_Navigation_Neighbours::Get().FindInvestigationCoverPoints(Tolva_Vector_3(), 2.0f, 0, xStart, xFound);
        // ASSERT rather than EXPECT, because the next check reads xFound[0].
        ASSERT_EQ(xFound.size(), c.bOffered ? 1u : 0u) << c.szWhat;
        if (c.bOffered)
            EXPECT_FLOAT_EQ(xFound[0].x, c.fX);
    }
    // The last row's cover has been destroyed by now; building again keeps the tree from holding
    // on to it after the test.
    Tolva_ServerNode_Coverpoint::BuildKDTree();
    Tolva_AI_Navigation_System::Test_Reset();
}

TEST(ZT_ServerNode_CoverpointTest, PropertiesTurnTheOrientationHalfAboutUp)
{
    // Half a turn about y puts the sine of 90 degrees in y and its cosine in w. In float that
    // cosine isn't 0 but -4.371139e-8, and the comparison is exact, so a change in how the turn is
    // computed shows up here.
    Tolva_Quat const xTurned = ZT_ServerNode_Coverpoint::TurnedHalfAboutUp(Tolva_Quat());
    EXPECT_EQ(xTurned.x, 0.0f);
    EXPECT_EQ(xTurned.y, -1.0f);
    EXPECT_EQ(xTurned.z, 0.0f);
    EXPECT_EQ(xTurned.w, -4.371139e-8f);

    ZT_ServerNode_Coverpoint xCover(ZT_ServerNode_Coverpoint::kusClassID, 7005u);
    Tolva_Any_Type xOut;
    // The property hands out the turned orientation, not the stored one: the node is at identity,
    // yet y comes back near -1.
    ASSERT_TRUE(xCover.GetProperty(Tolva_ServerNode_OrientedNode::kuPropOrientation, xOut, Tolva_Any_Type()));
    Tolva_Quat xProperty;
    ASSERT_TRUE(xOut.GetValue(xProperty));
    // The stored orientation is packed, so identity comes back within a step.
    EXPECT_NEAR(xProperty.y, -1.0f, 1e-5f);
    // w gets the wider tolerance because a small packing error shows fully in a component near 0
    // and hardly at all in one near 1: with w = 0.002, a unit quaternion still has y = -0.999998.
    EXPECT_NEAR(xProperty.w, 0.0f, 2e-3f);
    // Starts as the opposite of the expected answer, so the check fails if GetValue leaves it
    // alone.
    bool bLow = true;
    ASSERT_TRUE(xCover.GetProperty(ZT_ServerNode_Coverpoint::kuPropLowCover, xOut, Tolva_Any_Type()));
    ASSERT_TRUE(xOut.GetValue(bLow));
    EXPECT_FALSE(bLow);
    xCover.SetFlags(Tolva_ServerNode_Coverpoint::kuFlagLowCover);
    ASSERT_TRUE(xCover.GetProperty(ZT_ServerNode_Coverpoint::kuPropLowCover, xOut, Tolva_Any_Type()));
    ASSERT_TRUE(xOut.GetValue(bLow));
    EXPECT_TRUE(bLow);
    // The cover point doesn't have to know this property itself; the request has to reach the
    // class below it.
    EXPECT_TRUE(xCover.GetProperty(Tolva_ServerNode_OrientedNode::kuPropThirdColumn, xOut, Tolva_Any_Type())) << "the oriented node's";
    EXPECT_TRUE(xCover.IsBaseOrDerivativeOf(0x8005));
}

TEST(ZT_ServerNode_CoverpointTest, RecordVersions)
{
    ZT_ServerNode_Coverpoint xSaved(ZT_ServerNode_Coverpoint::kusClassID, 7006u);
    xSaved.SetPosition(Tolva_Vector_3(3.0f, 0.0f, 4.0f));
    xSaved.SetLinkedEntityGuid(321u);
    xSaved.AddUser(kuAxis);
    xSaved.SetIsOccupied(true);
    std::vector<unsigned char> const xV2 = Written(xSaved);

    ZT_ServerNode_Coverpoint xLoaded(ZT_ServerNode_Coverpoint::kusClassID, 7007u);
    // Set before the load to show that a successful read frees the cover: the user counter is
    // restored from the record, but occupation is not.
    xLoaded.SetIsOccupied(true);
    ASSERT_TRUE(Read(xLoaded, xV2));
    EXPECT_EQ(xLoaded.GetLinkedEntityGuid(), 321u);
    EXPECT_EQ(xLoaded.GetAxisUserCount(), 1);
    EXPECT_FLOAT_EQ(xLoaded.GetPosition().z, 4.0f);
    EXPECT_NE(xLoaded.GetFlags() & ZT_ServerNode_Coverpoint::kuFlagLoaded, 0u);
    EXPECT_FALSE(xLoaded.IsOccupied());

    // Versions 0 and 1: the record cut after the engine's part or the guid.
    std::vector<unsigned char> xV0(xV2.begin(), xV2.end() - 12), xV1(xV2.begin(), xV2.end() - 8);
    // The version is the first word, stored low byte first, so changing one byte is enough for any
    // version below 256. The cuts above took off 12 bytes (the guid and two counters of four bytes
    // each) and 8 bytes (the counters only).
    xV0[0] = 0;
    xV1[0] = 1;
    ZT_ServerNode_Coverpoint xOld(ZT_ServerNode_Coverpoint::kusClassID, 7008u);
    // A guid other than the default, so that 999 after the version 0 load proves the read put the
    // default back and didn't just leave the field alone.
    xOld.SetLinkedEntityGuid(5u);
    ASSERT_TRUE(Read(xOld, xV0));
    EXPECT_EQ(xOld.GetLinkedEntityGuid(), 999u);
    ASSERT_TRUE(Read(xOld, xV1));
    EXPECT_EQ(xOld.GetLinkedEntityGuid(), 321u);
    EXPECT_EQ(xOld.GetAxisUserCount(), 0) << "version 1 keeps the counters";

    // Version 3 reads nothing: no engine record, no bit 4, still occupied.
    std::vector<unsigned char> xV3 = xV2;
    xV3[0] = 3;
    ZT_ServerNode_Coverpoint xNew(ZT_ServerNode_Coverpoint::kusClassID, 7009u);
    // Occupied first, as above, but this time it must survive: a refused version has to return
    // before it changes anything on the node.
    xNew.SetIsOccupied(true);
    EXPECT_FALSE(Read(xNew, xV3));
    EXPECT_EQ(xNew.GetLinkedEntityGuid(), 999u);
    EXPECT_FLOAT_EQ(xNew.GetPosition().z, 0.0f);
    EXPECT_EQ(xNew.GetFlags() & ZT_ServerNode_Coverpoint::kuFlagLoaded, 0u);
    EXPECT_TRUE(xNew.IsOccupied());
    // Cut short after the engine's part.
    EXPECT_FALSE(Read(xNew, std::vector<unsigned char>(xV2.begin(), xV2.end() - 2)));
}

// ---------------------------------------------------------------------------
// Oriented nodes.

TEST(ZT_ServerNode_OrientedNodeTest, ListedWhileAliveAndItsRecordVersions)
{
    // Compared as a difference, since nodes made elsewhere may already be listed.
    unsigned int const uBefore = ZT_ServerNode_OrientedNode::GetCount();
    {
        // The node's lifetime is the inner block: it is in the list from construction, and the
        // checks after the block show that destruction takes it out, so Find never returns a dead
        // node.
        ZT_ServerNode_OrientedNode xNode(ZT_ServerNode_OrientedNode::kusClassID, 7010u);
        EXPECT_EQ(ZT_ServerNode_OrientedNode::Find(7010u), &xNode);
        // The values a new node starts with; a version 0 record, which carries none of these
        // words, leaves them in place.
        EXPECT_EQ(xNode.GetWords().uValue1, 1u);
        EXPECT_EQ(xNode.GetWords().fValue1, 10.0f);
        EXPECT_EQ(xNode.GetWords().fValue2, 5.0f);
        ZT_ServerNode_OrientedNode::Words xWords;
        // In this struct value 3 comes before the flags, while the version 1 record below holds
        // the flags first. The two orders must not be mixed up when a field is added.
        xWords = {11u, 12u, 1.5f, 2.5f, 13u, 0x5u};
        xNode.SetWords(xWords);
        std::vector<unsigned char> const xV2 = Written(xNode);
        ZT_ServerNode_OrientedNode xCopy(ZT_ServerNode_OrientedNode::kusClassID, 7011u);
        ASSERT_TRUE(Read(xCopy, xV2));
        EXPECT_EQ(xCopy.GetWords().uValue3, 13u);
        EXPECT_EQ(xCopy.GetWords().uFlags, 5u);

        // Version 1: a dropped word between the flags and value 3.
        std::vector<unsigned char> xV1;
        Append(xV1, 1u);
        for (unsigned char const uc : OrientedRecord(2.0f))
            xV1.push_back(uc);
        for (unsigned int const u : {21u, 22u})
            Append(xV1, u);
        Append(xV1, 3.5f);
        Append(xV1, 4.5f);
        // Flags 9, the word to be skipped, then value 3. If the reader didn't skip it, value 3
        // would come back as 0xDEAD instead of 23.
        for (unsigned int const u : {0x9u, 0xDEADu, 23u})
            Append(xV1, u);
        // The one extra word is the whole difference in length between the two versions.
        EXPECT_EQ(xV1.size(), xV2.size() + 4);
        ASSERT_TRUE(Read(xCopy, xV1));
        EXPECT_EQ(xCopy.GetWords().uFlags, 9u);
        EXPECT_EQ(xCopy.GetWords().uValue3, 23u);
        EXPECT_FLOAT_EQ(xCopy.GetPosition().x, 2.0f);

        // Version 0 ends after the engine's record; version 3 is refused.
        std::vector<unsigned char> xV0(xV1.begin(), xV1.end() - 28);
        // The 28 bytes cut off are the seven words after the engine's record: two values, two
        // floats, flags, the dropped word and value 3.
        xV0[0] = 0;
        ZT_ServerNode_OrientedNode xOld(ZT_ServerNode_OrientedNode::kusClassID, 7012u);
        ASSERT_TRUE(Read(xOld, xV0));
        EXPECT_EQ(xOld.GetWords().uValue2, 1u);
        xV0[0] = 3;
        EXPECT_FALSE(Read(xOld, xV0));
    }
    EXPECT_EQ(ZT_ServerNode_OrientedNode::GetCount(), uBefore);
    EXPECT_EQ(ZT_ServerNode_OrientedNode::Find(7010u), nullptr);
}

// ---------------------------------------------------------------------------
// Sniper points.

// Walls and bodies over ranges of heading at a distance from the origin.
struct Blocker
{
    // Degrees as HeadingOf gives them, both ends included. fFrom must not exceed fTo, so a wall
    // across the 180 degree line takes two entries.
    float fFrom, fTo, fDistance;
    unsigned int uGuid;   // 0: a wall
};
// Global because the line-of-sight hooks are plain function pointers and can't carry a fixture
// with them.
std::vector<Blocker> s_axBlockers;

// Answers one ray for either the walls or the bodies. The distance already in the answer is the
// limit: a blocker counts only if it is strictly nearer, and each hit lowers the limit, so the
// nearest one wins in any list order. With no hit the answer is left as it was. Height plays no
// part, since only the ray's heading is compared.
bool Hit(Tolva_LOS_InputData const* pxQuery, Tolva_LOS_OutputData* pxAnswer, bool bWalls)
{
    float const fHeading = HeadingOf(pxQuery->direction);
    bool bHit = false;
    for (Blocker const& b : s_axBlockers)
        if ((b.uGuid == 0) == bWalls && fHeading >= b.fFrom && fHeading <= b.fTo && b.fDistance < pxAnswer->fHitDistance)
        {
            pxAnswer->fHitDistance = b.fDistance;
            pxAnswer->uHitGuid = b.uGuid;
            bHit = true;
        }
    return bHit;
}

class ZT_ServerNode_SniperPointTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The list outlives each test, so blockers from the previous one are dropped first.
        s_axBlockers.clear();
        // The lambdas capture nothing, which is what allows them to become function pointers.
        // Walls answer as the environment and bodies as entities, so a query that leaves out
        // entities never sees the bodies; instances never block.
        Tolva_LOS::s_xPopulations.pfnEnvironment = [](Tolva_LOS_InputData const* q, Tolva_LOS_OutputData* a) { return Hit(q, a, true); };
        Tolva_LOS::s_xPopulations.pfnInstances = [](Tolva_LOS_InputData const*, Tolva_LOS_OutputData*) { return false; };
        Tolva_LOS::s_xPopulations.pfnEntities = [](Tolva_LOS_InputData const* q, Tolva_LOS_OutputData* a) { return Hit(q, a, false); };
    }
    // The hooks are static, so the engine's own are put back for whatever runs next.
    void TearDown() override { Tolva_LOS::s_xPopulations = Tolva_LOS::kxEnginePopulations; }

    // Active sectors as a bit per sector, and sweep start -> end pairs.
    static unsigned int ActiveBits(ZT_ServerNode_SniperPoint const& rxPoint)
    {
        unsigned int uBits = 0;
        for (int k = 0; k < ZT_ServerNode_SniperPoint::kiNumSectors; ++k)
            uBits |= rxPoint.GetSector(k).bActive ? 1u << k : 0u;
        return uBits;
    }
    // A sector that starts no sweep holds kiNoSector and is left out. Pairs come in order of their
    // start, and a sweep that passes north has an end below its start, such as {6, 1}.
    static std::vector<std::pair<int, int>> Sweeps(ZT_ServerNode_SniperPoint const& rxPoint)
    {
        std::vector<std::pair<int, int>> xSweeps;
        for (int k = 0; k < ZT_ServerNode_SniperPoint::kiNumSectors; ++k)
            if (rxPoint.GetSweepEnd(k) != ZT_ServerNode_SniperPoint::kiNoSector)
                xSweeps.emplace_back(k, rxPoint.GetSweepEnd(k));
        return xSweeps;
    }
    // A set bit turns a sector off, the reverse of ActiveBits: 0x3C disables sectors 2 to 5. The
    // field of view is recalculated at once, because sectors and sweeps are worked out there from
    // the mask and the current blockers.
    static void Mask(ZT_ServerNode_SniperPoint& rxPoint, unsigned int uDisabledBits)
    {
        bool abDisabled[ZT_ServerNode_SniperPoint::kiNumSectors];
        for (int k = 0; k < ZT_ServerNode_SniperPoint::kiNumSectors; ++k)
            abDisabled[k] = (uDisabledBits >> k) & 1u;
        rxPoint.SetSectorMask(true, abDisabled);
        rxPoint.CalculateFOVSectors(rxPoint.GetPosition());
    }
    // Sits at the origin, where the blockers' distances are measured from, and the brain test
    // finds it by its guid 7100.
    ZT_ServerNode_SniperPoint m_xPoint{ZT_ServerNode_SniperPoint::kusClassID, 7100u};
};

TEST_F(ZT_ServerNode_SniperPointTest, OpenAndMaskedPoints)
{
    m_xPoint.CalculateFOVSectors(m_xPoint.GetPosition());
    EXPECT_EQ(ActiveBits(m_xPoint), 0xFFu);
    // Eight neighbouring sectors form a single sweep, which starts at 0 and doesn't close on
    // itself.
    EXPECT_EQ(Sweeps(m_xPoint), (std::vector<std::pair<int, int>>{{0, 7}}));
    EXPECT_EQ(m_xPoint.GetNumActiveSweeps(), 1);
    // The result is fixed in spite of the random draw: the choice is among sweeps, and the only
    // one starts at 0.
    EXPECT_EQ(m_xPoint.GetRandomActiveSector(), 0);
    // Sector k starts at heading 45 * k: sector 2 at 90 degrees, where x is 1, and sector 1 at 45,
    // where z is 0.7071.
    EXPECT_EQ(m_xPoint.GetSector(2).xStartEdge.x, 1.0f);
    EXPECT_EQ(m_xPoint.GetSector(1).xStartEdge.z, 0.70710677f);

    Mask(m_xPoint, 0xFFu);
    EXPECT_EQ(m_xPoint.GetNumActiveSweeps(), 0);
    // 8, one past the last sector, is the answer for no sector, so callers must check it before
    // using it as an index.
    EXPECT_EQ(m_xPoint.GetRandomActiveSector(), 8);
    // 7 is a value no unit direction can hold, so any write to it is noticed.
    Tolva_Vector_3 xDirection(7.0f, 7.0f, 7.0f);
    for (int k = -1; k <= 8; ++k)
        EXPECT_FALSE(m_xPoint.GetRandomDirectionInSector(k, xDirection)) << k;
    m_xPoint.GetSectorEdgeDirection(0, xDirection, false);
    EXPECT_EQ(xDirection.x, 7.0f) << "no sweep: untouched";
    // Nothing blocks these rays; without an active sector a position is hidden whatever the line
    // of sight says.
    for (float const fHeading : {0.0f, 100.0f, -170.0f})
        EXPECT_FALSE(m_xPoint.IsPositionVisibleFromSniperPoint(Heading(fHeading) * 10.0f)) << fHeading;
}

TEST_F(ZT_ServerNode_SniperPointTest, SectorTestsAndTheirIndices)
{
    // Sector 7 covers headings -45 to 0. With it off, -30 belongs to no active sector, but it is
    // within 45 degrees of sector 0's start edge, and that is enough for HasSectorForDirection.
    Mask(m_xPoint, 1u << 7);
    SNIPER_FOV_SECTOR iSector = 99;
    ASSERT_TRUE(m_xPoint.HasSectorForDirection(Heading(-30.0f), iSector));
    EXPECT_EQ(iSector, 0) << "inside sector 0's width on the far side of its start edge";
    // 100 degrees lies between sector 2's edges at 90 and 135.
    EXPECT_EQ(m_xPoint.IsTargetPositionWithinActiveSector(Heading(100.0f) * 20.0f), 2);
    EXPECT_TRUE(m_xPoint.IsTargetPositionInASector(Heading(100.0f) * 20.0f));
    // Leaves only sector 0 active. 99 then shows that a failed search doesn't write the index,
    // while the call that returns the sector directly answers 8.
    Mask(m_xPoint, 0xFFu & ~1u);
    iSector = 99;
    EXPECT_FALSE(m_xPoint.HasSectorForDirection(Heading(100.0f), iSector));
    EXPECT_EQ(iSector, 99);
    EXPECT_EQ(m_xPoint.IsTargetPositionWithinActiveSector(Heading(100.0f) * 20.0f), 8);

    // Indices outside 0-7 are refused, not read before or past the sectors.
    Tolva_Vector_3 xDirection(7.0f, 0.0f, 0.0f);
    // The second value is the smallest int, written as a subtraction because 0x80000000 alone
    // would be unsigned.
    for (int const k : {-1, -0x7FFFFFFF - 1, 8, 1000})
    {
        EXPECT_FALSE(m_xPoint.GetRandomDirectionInSector(k, xDirection));
        m_xPoint.GetSectorEdgeDirection(k, xDirection, true);
        EXPECT_EQ(xDirection.x, 7.0f) << k;
    }
    // Sector 0 runs from 0 to 45 degrees, so whatever the draw, neither x nor z can be negative.
    ASSERT_TRUE(m_xPoint.GetRandomDirectionInSector(0, xDirection));
    EXPECT_NEAR(xDirection.Magnitude(), 1.0f, 1e-5f);
    EXPECT_GE(xDirection.x, 0.0f);
    EXPECT_GE(xDirection.z, 0.0f);
}

TEST_F(ZT_ServerNode_SniperPointTest, SweepsWrapAndEdgesComeFromTheNextSweep)
{
    struct Case
    {
        unsigned int uDisabled;
        std::vector<std::pair<int, int>> xSweeps;
    };
    // Runs of active sectors join into sweeps, also across the step from 7 to 0. 0x88 turns off 3
    // and 7 and leaves two runs; 0x55 leaves every other sector, each a sweep that ends on itself;
    // 0x7F leaves 7, which must not run on into the disabled 0.
    Case const axCases[] = {
        {0x3Cu, {{6, 1}}},                 // active 6, 7, 0, 1
        {0x88u, {{0, 2}, {4, 6}}},
        {0x55u, {{1, 1}, {3, 3}, {5, 5}, {7, 7}}},
        {0x7Fu, {{7, 7}}},
    };
    for (Case const& c : axCases)
    {
        Mask(m_xPoint, c.uDisabled);
        EXPECT_EQ(Sweeps(m_xPoint), c.xSweeps) << std::hex << c.uDisabled;
    }
    // Sweeps 0-2 and 4-6: from 2 and 4 the sweep at 4, from 6 and 0 the one at 0.
    Mask(m_xPoint, 0x88u);
    struct Edge
    {
        int iSector;
        bool bEnd;
        float fHeading;
    };
    // Sector 0's end edge is the end of its sweep, sector 2, at 135 degrees. Sector 4's is the end
    // of sector 6, 315, read back as -45. At 180, atan2 gives 180 or -180 by the sign of x, so
    // that edge's x must not be even slightly negative.
    for (Edge const e : {Edge{0, false, 0.0f}, Edge{0, true, 135.0f}, Edge{2, false, 180.0f}, Edge{4, true, -45.0f},
                         Edge{6, false, 0.0f}, Edge{6, true, 135.0f}})
    {
        Tolva_Vector_3 xDirection;
        m_xPoint.GetSectorEdgeDirection(e.iSector, xDirection, e.bEnd);
        EXPECT_NEAR(HeadingOf(xDirection), e.fHeading, 1e-3f) << e.iSector << (e.bEnd ? " end" : " start");
    }
}

TEST_F(ZT_ServerNode_SniperPointTest, EdgeRaysTrimOrDropSectors)
{
    struct Case
    {
        char const* szName;
        std::vector<Blocker> xBlockers;
        unsigned int uActive;
        float fSector0Start, fSector7End;   // headings after the trims
    };
    // Blocked edges move inwards two degrees at a time: a wall from 0 moves sector 7's end to -2,
    // not -1, and a post up to 5 moves sector 0's start to 6. A wall up to 37 would leave sector 0
    // only 45 - 38 = 7 degrees, so it is dropped. In the fifth row, sector 1 loses both edges, at
    // 45 and 90, while its neighbours are only trimmed.
    Case const axCases[] = {
        {"a wall past 15 m", {{-5.0f, 5.0f, 16.0f, 0}}, 0xFFu, 0.0f, 0.0f},
        {"a post on the 0 edge", {{-1.0f, 5.0f, 4.0f, 0}}, 0xFFu, 6.0f, -2.0f},
        {"under 10 degrees left of sector 0", {{0.0f, 37.0f, 4.0f, 0}}, 0xFEu, 38.0f, -2.0f},
        {"no clear trim within 44", {{0.0f, 44.5f, 4.0f, 0}}, 0xFEu, 0.0f, -2.0f},
        {"both edges of sector 1", {{40.0f, 95.0f, 4.0f, 0}}, 0xFDu, 0.0f, 0.0f},
        {"a body on the edge trims nothing", {{-1.0f, 1.0f, 4.0f, 77}}, 0xFFu, 0.0f, 0.0f},
    };
    for (Case const& c : axCases)
    {
        s_axBlockers = c.xBlockers;
        m_xPoint.CalculateFOVSectors(m_xPoint.GetPosition());
        SCOPED_TRACE(c.szName);
        EXPECT_EQ(ActiveBits(m_xPoint), c.uActive);
        // A dropped sector's start edge isn't compared; sector 7 stays active in every row, so its
        // end edge always is.
        if (c.uActive & 1u)
        {
            EXPECT_NEAR(HeadingOf(m_xPoint.GetSector(0).xStartEdge), c.fSector0Start, 1e-3f);
        }
        EXPECT_NEAR(HeadingOf(m_xPoint.GetSector(7).xEndEdge), c.fSector7End, 1e-3f);
    }
}

TEST_F(ZT_ServerNode_SniperPointTest, WallsHideTargetsBodiesDoNot)
{
    // Neither range touches a multiple of 45 degrees, so no edge ray is blocked and all sectors
    // stay whole; the results below come from the ray to the target alone.
    s_axBlockers = {{20.0f, 30.0f, 10.0f, 0}, {60.0f, 70.0f, 5.0f, 42}};
    m_xPoint.CalculateFOVSectors(m_xPoint.GetPosition());
    struct Case
    {
        float fHeading, fDistance;
        bool bVisible;
    };
    // At 25 degrees the wall stands at 10 m, so it hides a target at 20 m but not one at 5 m. At
    // 65 degrees only a body is in the way, which doesn't count.
    for (Case const c : {Case{25.0f, 20.0f, false}, Case{25.0f, 5.0f, true}, Case{65.0f, 20.0f, true}, Case{120.0f, 30.0f, true}})
    {
        Tolva_Vector_3 xTarget = Heading(c.fHeading) * c.fDistance;
        xTarget.y = m_xPoint.GetEyePosition().y;   // level with the eye, so the fixture's headings hold
        EXPECT_EQ(m_xPoint.IsPositionVisibleFromSniperPoint(xTarget), c.bVisible) << c.fHeading << " at " << c.fDistance;
    }
}

TEST_F(ZT_ServerNode_SniperPointTest, StanceHeightsAndRecordVersions)
{
    struct Height
    {
        int iStance;
        float fHeight;
    };
    // Stance 7 is out of range and gets the same height as stance 2.
    for (Height const h : {Height{0, 1.6f}, Height{1, 0.5f}, Height{2, 1.8f}, Height{7, 1.8f}})
    {
        m_xPoint.SetStance(h.iStance);
        EXPECT_EQ(m_xPoint.GetHeightModForPosture(), h.fHeight) << h.iStance;
    }

    // Version 13 round trip: a prone point loads as crouch, free, with its
    // field of view rebuilt from the mask.
    m_xPoint.SetStance(ZT_ServerNode_SniperPoint::kiStanceProne);
    Mask(m_xPoint, 0x3Cu);
    m_xPoint.SetIsOccupied(true);
    std::vector<unsigned char> const xV13 = Written(m_xPoint);
    ZT_ServerNode_SniperPoint xLoaded(ZT_ServerNode_SniperPoint::kusClassID, 7101u);
    xLoaded.SetIsOccupied(true);
    ASSERT_TRUE(Read(xLoaded, xV13));
    EXPECT_EQ(xLoaded.GetStance(), ZT_ServerNode_SniperPoint::kiStanceCrouch);
    // No wall is in the list, so this sweep can only come from the stored mask, 0x3C.
    EXPECT_EQ(Sweeps(xLoaded), (std::vector<std::pair<int, int>>{{6, 1}}));
    EXPECT_FALSE(xLoaded.IsOccupied());

    // Version 12: three blocks of sectors, the last active in the third
    // (prone, so crouch); two floats before, three bools after, three blocks
    // of sweep ends; none of the stored sectors survive.
    std::vector<unsigned char> xV12;
    Append(xV12, 12u);
    for (unsigned char const uc : OrientedRecord(1.0f))
        xV12.push_back(uc);
    Append(xV12, 0.0f);
    Append(xV12, 0.0f);
    for (int iBlock = 0; iBlock < 3; ++iBlock)
        for (int k = 0; k < 8; ++k)
        {
            // One stored sector: index, start and end edge, then a single byte for active. The
            // edges of 9 are no unit directions, so they would be recognised if they reached the
            // loaded point.
            Append(xV12, k);
            Append(xV12, Tolva_Vector_3(9.0f, 9.0f, 9.0f));
            Append(xV12, Tolva_Vector_3(9.0f, 9.0f, 9.0f));
            xV12.push_back(iBlock == 0 || (iBlock == 2 && k == 3) ? 1 : 0);
        }
    xV12.push_back(0);   // no mask
    // Eight mask bytes and the three bools, one byte each.
    for (int k = 0; k < 8 + 3; ++k)
        xV12.push_back(0);
    for (int k = 0; k < 24; ++k)
        Append(xV12, 3);
    ZT_ServerNode_SniperPoint xOld(ZT_ServerNode_SniperPoint::kusClassID, 7102u);
    // A stance other than the expected one, so that crouch must come from the record.
    xOld.SetStance(ZT_ServerNode_SniperPoint::kiStanceStand);
    ASSERT_TRUE(Read(xOld, xV12));
    EXPECT_EQ(xOld.GetStance(), ZT_ServerNode_SniperPoint::kiStanceCrouch);
    // The record's last block has only sector 3 active, yet the point opens fully: with no mask
    // and no walls the recalculation gives one sweep over all eight.
    EXPECT_EQ(Sweeps(xOld), (std::vector<std::pair<int, int>>{{0, 7}}));
    EXPECT_EQ(xOld.GetSector(0).xStartEdge.x, 0.0f);
    EXPECT_FLOAT_EQ(xOld.GetPosition().x, 1.0f);

    // Versions 9 and 14 and a negative count of dropped values (version 11)
    // are refused; the point stays as it was made.
    for (unsigned int const uVersion : {9u, 14u})
    {
        std::vector<unsigned char> xOther = xV13;
        xOther[0] = static_cast<unsigned char>(uVersion);
        ZT_ServerNode_SniperPoint xRefused(ZT_ServerNode_SniperPoint::kusClassID, 7103u);
        EXPECT_FALSE(Read(xRefused, xOther)) << uVersion;
        // A point that has never had its field of view calculated has no active sector, so these
        // zeros show that the refused read didn't start the calculation.
        EXPECT_EQ(ActiveBits(xRefused), 0u);
        EXPECT_EQ(xRefused.GetNumActiveSweeps(), 0);
        EXPECT_EQ(xRefused.GetStance(), 0);
    }
    // The end of the version 12 record: 24 sweep ends of four bytes and the three bools. Version
    // 11 has its count of dropped values just before them, so the new record is put together
    // around this cut.
    long const lTail = 96 + 3;
    // A count of 0 makes the record valid and shows that the count is in the right place.
    // 0x40000000 is positive but far beyond the data; times four bytes it is 2^32, which wraps to
    // 0 in 32 bits, so a limit check on the multiplied size could let it through.
    for (int const iCount : {0, -1, 0x40000000})
    {
        std::vector<unsigned char> xV11(xV12.begin(), xV12.end() - lTail);
        xV11[0] = 11;
        Append(xV11, iCount);
        xV11.insert(xV11.end(), xV12.end() - lTail, xV12.end());
        EXPECT_EQ(Read(xOld, xV11), iCount == 0) << iCount;
    }
    EXPECT_FALSE(Read(xOld, std::vector<unsigned char>(xV13.begin(), xV13.end() - 1))) << "cut short";
}

// ---------------------------------------------------------------------------
// The actor brain's sniper point.

class Owner : public Kovo_Brain_OwnerInterface
{
public:
    unsigned int GetOwnerGuid() const override { return 63u; }
    void GetPosition(Tolva_Vector_3& rxPosition, unsigned int) const override { rxPosition = m_xPosition; }
    // Public so the test can walk the owner about; the brain sees the new place at its next
    // GetPosition call.
    Tolva_Vector_3 m_xPosition;
};

TEST_F(ZT_ServerNode_SniperPointTest, TheBrainTakesFreesAndForgetsItsPoint)
{
    ZT_ServerNode_SniperPoint xOther(ZT_ServerNode_SniperPoint::kusClassID, 7104u);
    xOther.SetPosition(Tolva_Vector_3(10.0f, 0.0f, 0.0f));
    Owner xOwner;
    // Declared after the owner, so it is destroyed first and its pointer to the owner stays valid
    // throughout.
    Kovo_Project_Brain xBrain(&xOwner);
    EXPECT_FALSE(xBrain.IsAtSniperPoint());
    xBrain.SetCurrentSniperPointGuid(7100u);
    EXPECT_TRUE(m_xPoint.IsOccupied());
    // Taking a new point has to release the old one in the same call, or the first would stay
    // occupied with nobody there.
    xBrain.SetCurrentSniperPointGuid(7104u);
    EXPECT_FALSE(m_xPoint.IsOccupied());
    EXPECT_TRUE(xOther.IsOccupied());
    // Half a metre off in both x and z is about 0.71 m from the point at x = 10, inside the limit.
    xOwner.m_xPosition = Tolva_Vector_3(9.5f, 0.0f, 0.5f);
    xBrain.VerifyAtCurrentSniperPoint();
    EXPECT_EQ(xBrain.GetCurrentSniperPointGuid(), 7104u) << "within 1 m";
    // Now 1.5 m away, so the brain gives the point up; its guid goes to 999, the same value an
    // unlinked cover point holds.
    xOwner.m_xPosition = Tolva_Vector_3(8.5f, 0.0f, 0.0f);
    xBrain.VerifyAtCurrentSniperPoint();
    EXPECT_EQ(xBrain.GetCurrentSniperPointGuid(), 999u);
    EXPECT_FALSE(xOther.IsOccupied()) << "a forgotten point is free again";
}
} // namespace ZT_ServerNode_Markup_Test

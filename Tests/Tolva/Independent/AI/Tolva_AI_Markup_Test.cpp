/*
 * Checks the AI data placed in a level: attractors, line-of-fire tables, waypoint links, location
 * nodes, cover points, guard zones, splines and the spawners. Most tests build an object directly
 * with a guid, change it through setters or messages, write it to a memory stream and read that
 * back into a second object. The bytes are then cut, aged or altered to show which records are
 * refused and what the reader holds afterwards. Much of the code under test finds objects through
 * static lists and calls out through static function pointers, so fixtures and tests install those
 * hooks first and clear them at the end. Guids are chosen per test so that look-ups hit the
 * intended objects.
 */
#include "Tests/Tolva/Independent/Network/Tolva_TestNetwork.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerEntity_Node.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Coverpoint.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GuardZone.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GS2Node.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_OrientedNode.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_SpawnController.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_SpawnPoint.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Spline.h"
#include "Tolva/Independent/AI/Tolva_AI_LOFData.h"
#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"
#include "Tolva/Independent/AI/Tolva_Attractor_EntityRelative.h"
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/AI/Tolva_GS2WaypointData.h"
#include "Tolva/Independent/AI/Tolva_ServerEntity_AttractorController.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeEntity_Neighbours.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace tolva_ai_markup_test
{
// Turns an attractor query into a list: each attractor the query visits is appended in visiting
// order, so a test can check the order as well as the count. Execute is const, yet it can append
// because only the pointer is const, not the vector behind it.
struct Collected final : Tolva_Callback_Impl<Collected, void, Tolva_Attractor_Compiled&>
{
    explicit Collected(std::vector<Tolva_Attractor_Compiled*>* pxOut) : m_pxOut(pxOut) {}
    void Execute(Tolva_Attractor_Compiled& rx) const override { m_pxOut->push_back(&rx); }
    bool IsNull() const override { return m_pxOut == nullptr; }
    std::vector<Tolva_Attractor_Compiled*>* m_pxOut;
};

// Where entity 77 currently stands. Tests write to it between queries to move the entity without
// rebuilding anything in the attractor system.
Tolva_Vector_3 g_xEntityPosition(0.0f, 0.0f, 0.0f);

// Position hook that knows one entity, guid 77. For any other guid it returns false and leaves the
// outputs untouched; the last argument is not written in either case.
bool EntityAt(unsigned int uGuid, Tolva_Vector_3& rxPosition, float& rfHealth, bool&)
{
    if (uGuid != 77u)
        return false;
    rxPosition = g_xEntityPosition;
    rfHealth = 1.0f;
    return true;
}

// A quarter turn about y: +x goes to -z, +z to +x.
bool QuarterTurn(unsigned int uGuid, Tolva_Matrix_3x3& rxOrientation)
{
    if (uGuid != 77u)
        return false;
    // With the rows as written, local (1,0,0) becomes (0,0,-1) and local (0,0,1) becomes (1,0,0).
    // These are the numbers the relative attractor's test expects for its start and its normal.
    rxOrientation = Tolva_Matrix_3x3(0, 0, 1, 0, 1, 0, -1, 0, 0);
    return true;
}

// Sets up three attractors that share one index range: the two world-fixed ones are 0 and 1, and
// the one that follows entity 77 is 2. Their identifiers are 500, 501 and 600.
class AttractorQueries : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* pxCompiled = new Tolva_Attractor_Compiled[2];
        pxCompiled[0].m_xStart = Tolva_Vector_3(0, 0, 0);
        pxCompiled[0].m_xEnd = Tolva_Vector_3(2, 0, 0);
        pxCompiled[0].m_fRadius = 0.5f;
        pxCompiled[0].m_uAttractorWord2 = 500;
        // Bit 0 of the state is the enabled bit. Attractors 0 and 2 get it and attractor 1 does
        // not, which is what separates the two kinds of query below.
        pxCompiled[0].m_uState = 1;
        pxCompiled[1].m_xStart = Tolva_Vector_3(50, 0, 0);
        pxCompiled[1].m_xEnd = Tolva_Vector_3(50, 0, 0); // no length
        pxCompiled[1].m_uAttractorWord2 = 501;
        auto* pxRelative = new Tolva_Attractor_EntityRelative[1];
        pxRelative[0].m_uEntityGuid = 77;
        pxRelative[0].m_xLocalStart = Tolva_Vector_3(1, 0, 0);
        pxRelative[0].m_xLocalEnd = Tolva_Vector_3(1, 1, 0);
        pxRelative[0].m_xLocalNormal = Tolva_Vector_3(0, 0, 1);
        pxRelative[0].m_uAttractorWord2 = 600;
        pxRelative[0].m_uState = 1;
        // The arrays are handed over before CreateBVHs, which needs the attractors in place. The
        // fixture does not delete the arrays; its clean-up is the Reset call in TearDown.
        Tolva_Attractor_System::SetAttractors(nullptr, 0, pxCompiled, 2, pxRelative, 1);
        Tolva_Attractor_System::CreateBVHs();
        Tolva_Entity_System::s_pfnPhysicalObjectPlaceholder = &EntityAt;
        // Puts the relative attractor's world segment at (11,0,0) to (11,1,0), its local points
        // plus the entity's position. The value is set anew for each test because a test may leave
        // the entity elsewhere.
        g_xEntityPosition = Tolva_Vector_3(10, 0, 0);
    }
    void TearDown() override
    {
        // The hook is static and points into this test's data, so it is cleared before the
        // attractors are reset.
        Tolva_Entity_System::s_pfnPhysicalObjectPlaceholder = nullptr;
        Tolva_Attractor_System::Reset();
        Tolva_ServerNode_Coverpoint::Test_Reset();
    }
    static std::vector<Tolva_Attractor_Compiled*> Collect(Tolva_Bounding_Box const& rxBox, bool bEnabledOnly)
    {
        std::vector<Tolva_Attractor_Compiled*> xOut;
        Tolva_Attractor_System::CollectAttractors(rxBox, Collected(&xOut), bEnabledOnly);
        return xOut;
    }
};

TEST_F(AttractorQueries, RelativeAttractorFollowsItsEntity)
{
    Tolva_Bounding_Box const xNearTen(Tolva_Vector_3(10, -1, -1), Tolva_Vector_3(12, 2, 1));
    ASSERT_EQ(Collect(xNearTen, false).size(), 1u);
    // Index 2 is the relative attractor. Its start is the entity's x of 10 plus the local x of 1.
    EXPECT_EQ(Tolva_Attractor_System::GetAttractor(2)->GetStart(), Tolva_Vector_3(11, 0, 0));
    g_xEntityPosition = Tolva_Vector_3(30, 0, 0);
    // The same box is now empty although CreateBVHs was not called again, so a query has to place
    // relative attractors from the entity's current position.
    EXPECT_TRUE(Collect(xNearTen, false).empty());
    Tolva_Bounding_Box const xNearThirty(Tolva_Vector_3(30, -1, -1), Tolva_Vector_3(32, 2, 1));
    ASSERT_EQ(Collect(xNearThirty, false).size(), 1u);
    EXPECT_EQ(Tolva_Attractor_System::GetAttractor(2)->GetEnd(), Tolva_Vector_3(31, 1, 0));
    // Turned with its entity: points and normal.
    Tolva_Entity_System::s_xPhysicalObjectOrientationPlaceholder.pfnGet = &QuarterTurn;
    // The look-up itself applies the turn, since the orientation hook is cleared on the next line
    // and the checks still read turned values through this pointer. The start is (30,0,0) plus the
    // turned (0,0,-1).
    Tolva_Attractor_Compiled const* const px = Tolva_Attractor_System::GetAttractor(2);
    Tolva_Entity_System::s_xPhysicalObjectOrientationPlaceholder.pfnGet = nullptr;
    EXPECT_NEAR(px->GetStart().x, 30.0f, 1e-5f);
    EXPECT_NEAR(px->GetStart().z, -1.0f, 1e-5f);
    EXPECT_NEAR(px->GetNormal().x, 1.0f, 1e-5f);
    // Its entity gone, it stays where it was last seen.
    Tolva_Entity_System::s_pfnPhysicalObjectPlaceholder = nullptr;
    // The box spans z from -2 to -0.5. The turned segment at z = -1 lies in it, while an unturned
    // one at z = 0 would not, so a hit shows that the last turn was kept as well as the last
    // position.
    EXPECT_EQ(Collect(Tolva_Bounding_Box(Tolva_Vector_3(29, -1, -2), Tolva_Vector_3(31, 2, -0.5f)), false).size(), 1u);
    EXPECT_NEAR(Tolva_Attractor_System::GetAttractor(2)->GetStart().z, -1.0f, 1e-5f);
}

// Covers the box query with and without the enabled filter, then the look-ups from identifier to
// index and from index to attractor, including values just outside the range at both ends.
TEST_F(AttractorQueries, BoxesEnabledBitIndicesAndIdentifiers)
{
    Tolva_Bounding_Box const xWorld(Tolva_Vector_3(-100, -100, -100), Tolva_Vector_3(100, 100, 100));
    EXPECT_EQ(Collect(xWorld, false).size(), 3u);
    EXPECT_EQ(Collect(xWorld, true).size(), 2u); // attractor 1 is not enabled
    // The volume entities' default neighbours reach every attractor, enabled or not.
    std::vector<Tolva_Attractor_Compiled*> xViaVolumes;
    Tolva_VolumeEntity_Neighbours::Get().CollectAttractors(xWorld, Collected(&xViaVolumes));
    EXPECT_EQ(xViaVolumes.size(), 3u);
    // The radius widens the bounds: 0.4 m above the first segment still meets it.
    EXPECT_EQ(Collect(Tolva_Bounding_Box(Tolva_Vector_3(1, 0.4f, 0), Tolva_Vector_3(1, 0.4f, 0)), false).size(), 1u);
    // The box is a single point 0.6 above the segment, beyond the radius of 0.5, so the widened
    // bounds no longer reach it.
    EXPECT_TRUE(Collect(Tolva_Bounding_Box(Tolva_Vector_3(1, 0.6f, 0), Tolva_Vector_3(1, 0.6f, 0)), false).empty());

    // The identifier is the value set in m_uAttractorWord2. The index counts the world-fixed
    // attractors first, so 600, the first relative one, gives 2; an unknown identifier gives -1,
    // which GetAttractor answers with null.
    EXPECT_EQ(Tolva_Attractor_System::GetIndexFromID(501), 1);
    EXPECT_EQ(Tolva_Attractor_System::GetIndexFromID(600), 2);
    EXPECT_EQ(Tolva_Attractor_System::GetIndexFromID(9), -1);
    EXPECT_EQ(Tolva_Attractor_System::GetAttractor(-1), nullptr);
    EXPECT_EQ(Tolva_Attractor_System::GetAttractor(3), nullptr);

    // Disabling clears bit 0, and attractor 0 had no other bit set, so its state drops from 1 to
    // 0. Index 3 is one past the last attractor and is refused.
    EXPECT_TRUE(Tolva_Attractor_System::SetAttractorEnabled(0, false));
    EXPECT_EQ(Tolva_Attractor_System::GetAttractor(0)->m_uState, 0u);
    EXPECT_FALSE(Tolva_Attractor_System::SetAttractorEnabled(3, true));
}

// A segment whose two ends coincide has no direction to normalise and no length to divide by. The
// results must still be finite: a zero axis, zero distance along, and the shared point as the
// nearest one.
TEST_F(AttractorQueries, SegmentOfNoLengthDividesByNothing)
{
    Tolva_Attractor_Compiled const& rx = *Tolva_Attractor_System::GetAttractor(1);
    // The outputs start with values that no correct answer has, so a call that left them unwritten
    // would fail the checks.
    Tolva_Vector_3 xAxis(9, 9, 9), xNearest, xOffset;
    float fAlong = -1.0f, fDistance = -1.0f;
    rx.GetAxisDirection(xAxis);
    EXPECT_EQ(xAxis, Tolva_Vector_3(0, 0, 0));
    rx.GetRelativePosition(Tolva_Vector_3(50, 3, 4), 0.1f, &fAlong, &xNearest, &fDistance, &xOffset, true);
    EXPECT_EQ(fAlong, 0.0f);
    EXPECT_EQ(xNearest, Tolva_Vector_3(50, 0, 0));
    // The query point is off by (0,3,4) from the segment's point, which is a distance of 5.
    EXPECT_FLOAT_EQ(fDistance, 5.0f);

    Tolva_Attractor_Compiled const& rxLine = *Tolva_Attractor_System::GetAttractor(0);
    rxLine.GetRelativePosition(Tolva_Vector_3(5, 1, 0), 0.25f, &fAlong, &xNearest, nullptr, nullptr, true);
    // The segment is 2 long and the point lies at x = 5. With the last argument true the result
    // stops at the length plus the given margin, 2 + 0.25. With false, as in the next call, it is
    // the plain projection, 5. Outputs that are not wanted may be null.
    EXPECT_FLOAT_EQ(fAlong, 2.25f);
    rxLine.GetRelativePosition(Tolva_Vector_3(5, 1, 0), 0.25f, &fAlong, nullptr, nullptr, nullptr, false);
    EXPECT_FLOAT_EQ(fAlong, 5.0f);
}

// The stretch of the line between the two distances, against each segment
// widened by its radius: attractor 0 runs (0,0,0)-(2,0,0) with radius 0.5,
// 1 is a point at (50,0,0) and not enabled, 2 follows entity 77 from (11,0,0)
// to (11,1,0).
TEST_F(AttractorQueries, AlongADirectionBetweenTwoDistances)
{
    // Most rows look along z at attractor 0 from z = -3. Its segment is at z = 0 with radius 0.5,
    // so the line is inside it from distance 2.5 to 3.5. A stretch ending at 2.4 misses, one
    // ending at 2.5 touches, and one starting at 3.6 is already past it. From z = 3, the stretch
    // from -5 to -2 covers z = -2 to 1 and hits.
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xDirection;
        float fMin;
        float fMax;
        // The expected order matters. In the row along x the stretch runs from x = -1 to 57, and
        // 501 at x = 50 is listed before 600 at x = 11: the order is by index, not by distance
        // along the line.
        std::vector<unsigned int> xIDs;
    } const axCases[] = {
        {"through the first", Tolva_Vector_3(1, 0, -3), Tolva_Vector_3(0, 0, 1), 0.0f, 5.0f, {500}},
        {"short of its radius", Tolva_Vector_3(1, 0, -3), Tolva_Vector_3(0, 0, 1), 0.0f, 2.4f, {}},
        {"touching its radius", Tolva_Vector_3(1, 0, -3), Tolva_Vector_3(0, 0, 1), 0.0f, 2.5f, {500}},
        {"begun past it", Tolva_Vector_3(1, 0, -3), Tolva_Vector_3(0, 0, 1), 3.6f, 9.0f, {}},
        {"a long direction is a unit one", Tolva_Vector_3(1, 0, -3), Tolva_Vector_3(0, 0, 10), 0.0f, 5.0f, {500}},
        {"a negative minimum reaches behind", Tolva_Vector_3(1, 0, 3), Tolva_Vector_3(0, 0, 1), -5.0f, -2.0f, {500}},
        {"maximum below the minimum", Tolva_Vector_3(1, 0, -3), Tolva_Vector_3(0, 0, 1), 5.0f, 0.0f, {}},
        {"not enabled still counts", Tolva_Vector_3(50, 0, -1), Tolva_Vector_3(0, 0, 1), 0.0f, 2.0f, {501}},
        {"on its entity", Tolva_Vector_3(11, 0.5f, -1), Tolva_Vector_3(0, 0, 1), 0.0f, 2.0f, {600}},
        {"no direction: the position alone", Tolva_Vector_3(1, 0.3f, 0), Tolva_Vector_3(0, 0, 0), 0.0f, 4.0f, {500}},
        {"world-fixed first, then relative", Tolva_Vector_3(-3, 0, 0), Tolva_Vector_3(1, 0, 0), 2.0f, 60.0f, {500, 501, 600}},
        {"not a number", Tolva_Vector_3(1, 0, -3), Tolva_Vector_3(0, 0, 1), 0.0f, NAN, {}},
    };
    for (Case const& rxCase : axCases)
    {
        std::vector<Tolva_Attractor_Compiled*> xFound;
        // This overload takes no enabled filter, which is why attractor 1 turns up in the table
        // although its enabled bit is clear.
        Tolva_Attractor_System::CollectAttractors(rxCase.xPosition, rxCase.xDirection, rxCase.fMin, rxCase.fMax, Collected(&xFound));
        std::vector<unsigned int> xIDs;
        for (Tolva_Attractor_Compiled const* px : xFound)
            xIDs.push_back(px->GetID());
        EXPECT_EQ(xIDs, rxCase.xIDs) << rxCase.szName;
    }
}

// Wraps words in a message without copying them, so the vector must outlive the message. The size
// is passed separately from the vector's own, which lets a test claim fewer bytes than there are.
Tolva_Message Payload(unsigned short usMsgID, std::vector<unsigned int>& rxWords, unsigned int uSize)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = usMsgID;
    xMessage.pData = rxWords.data();
    xMessage.uDataSize = uSize;
    return xMessage;
}

TEST_F(AttractorQueries, StateMessagesAndJoinerStates)
{
    // The words are an attractor index and a value. Message 203 stores the value as the whole
    // state.
    std::vector<unsigned int> xState = {1, 0xF0};
    Tolva_Message xMessage = Payload(203, xState, 8);
    Tolva_Attractor_System::HandleMessage(&xMessage);
    EXPECT_EQ(Tolva_Attractor_System::GetAttractor(1)->m_uState, 0xF0u);
    std::vector<unsigned int> xEnable = {1, 1};
    xMessage = Payload(204, xEnable, 8);
    Tolva_Attractor_System::HandleMessage(&xMessage);
    // Message 204 changes the enabled bit alone: 0xF0 with bit 0 set is 0xF1, so the bits stored
    // by the previous message survive.
    EXPECT_EQ(Tolva_Attractor_System::GetAttractor(1)->m_uState, 0xF1u);

    // Refused: short, index past the attractors, wrong counts, short list, unknown version.
    std::vector<unsigned int> xBadIndex = {3, 0};
    // The full list of states is a version of 0, the number of world-fixed attractors, the number
    // of relative ones, then one state for each. With 2 and 1 that is six words, or 24 bytes.
    std::vector<unsigned int> xAll = {0, 2, 1, 10, 20, 30};
    std::vector<unsigned int> xWrongCount = {0, 3, 1, 10, 20, 30, 40};
    std::vector<unsigned int> xVersion = {1, 2, 1, 10, 20, 30};
    Tolva_Message axRefused[] = {Payload(203, xState, 7), Payload(204, xBadIndex, 8), Payload(221, xWrongCount, 28),
                                 Payload(221, xAll, 20), Payload(221, xVersion, 24)};
    // Each payload has one thing wrong, and the states checked afterwards must be those from
    // before the loop. A list refused halfway through would show up as a state of 10 or 20.
    for (Tolva_Message const& rx : axRefused)
        Tolva_Attractor_System::HandleMessage(&rx);
    EXPECT_EQ(Tolva_Attractor_System::GetAttractor(0)->m_uState, 1u);
    EXPECT_EQ(Tolva_Attractor_System::GetAttractor(1)->m_uState, 0xF1u);

    // The same words that were refused at 20 bytes are accepted at their full 24, so the refusal
    // above came from the length alone.
    xMessage = Payload(221, xAll, 24);
    Tolva_Attractor_System::HandleMessage(&xMessage);
    EXPECT_EQ(Tolva_Attractor_System::GetAttractor(0)->m_uState, 10u);
    EXPECT_EQ(Tolva_Attractor_System::GetAttractor(1)->m_uState, 20u);
    EXPECT_EQ(Tolva_Attractor_System::GetRelativeAttractors()[0].m_uState, 30u);
}

// Each waypoint holds a minimum and a maximum for eight sectors around it. The test writes a
// table, reads it back, asks by direction and by sector number, and then feeds it an older record
// and three damaged ones.
TEST(AILOFData, RoundTripOldVersionAndQueries)
{
    Tolva_AI_LOFData xData;
    uint8_t const aucMin[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint8_t const aucMax[8] = {11, 12, 13, 14, 15, 16, 17, 18};
    // Setting values for waypoint 1 also makes waypoint 0 exist, so two waypoints come back.
    xData.SetValues(1, aucMin, aucMax);
    Tolva_Chunk_Memory_Stream xOut(64u);
    xData.WriteToChunkStream(xOut);
    // The input ends where the writer stopped, not at the end of the buffer, so a reader that
    // wants more than was written fails.
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    Tolva_AI_LOFData xRead;
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    EXPECT_EQ(xRead.GetNumWaypoints(), 2u);
    EXPECT_EQ(xRead.GetMinLOFValue(1, Tolva_Vector_3(1, 0, 0)), 1u);
    EXPECT_EQ(xRead.GetMinLOFValue(1, Tolva_Vector_3(0, 0, 1)), 3u);  // +z is sector 2
    // Slightly off the +x axis still gives sector 0. The sectors are therefore centred on their
    // directions; if sector 0 began exactly at +x, this query would fall into sector 7 and return
    // 8.
    EXPECT_EQ(xRead.GetMinLOFValue(1, Tolva_Vector_3(1, 0, -0.01f)), 1u);
    EXPECT_EQ(xRead.GetMaxLOFValue(1, 7), 18u);
    // There are sectors 0 to 7, so 8 is out of range and gives 0, as does an unknown waypoint. A
    // direction that is not a number falls back to sector 0 instead, hence the 1 below.
    EXPECT_EQ(xRead.GetMaxLOFValue(1, 8), 0u);
    EXPECT_EQ(xRead.GetMinLOFValue(0xFFFF, Tolva_Vector_3(1, 0, 0)), 0u);
    EXPECT_EQ(xRead.GetMinLOFValue(1, Tolva_Vector_3(NAN, 0, 0)), 1u);

    // Version 0: minima only, the maxima read as the minima.
    unsigned int const auOld[] = {0, 1, 0x04030201u, 0x08070605u};
    Tolva_Chunk_Memory_Stream xOld(auOld, sizeof(auOld));
    ASSERT_TRUE(xRead.ReadFromChunkStream(xOld));
    EXPECT_EQ(xRead.GetNumWaypoints(), 1u);
    // The two words hold the bytes 1 to 8 with the lowest byte first, so sector 3 is 4. That
    // minimum is also returned as the maximum, because this version has no separate maxima.
    EXPECT_EQ(xRead.GetMaxLOFValue(0, 3), 4u);

    // Refused and nothing kept: unknown version, a count past the bytes, cut short.
    unsigned int const auVersion[] = {2, 1, 0, 0, 0, 0};
    unsigned int const auCount[] = {1, 1000000, 0, 0, 0, 0};
    // Two waypoints of sixteen bytes each need 32 bytes after the two header words, but only 20
    // follow.
    unsigned int const auShort[] = {1, 2, 0, 0, 0, 0, 0};
    for (auto const* pau : {auVersion, auCount, auShort})
    {
        // In the braced list the arrays become plain pointers and lose their sizes, so the one
        // array of different length is picked out by its address.
        Tolva_Chunk_Memory_Stream xBad(pau, pau == auShort ? sizeof(auShort) : sizeof(auVersion));
        EXPECT_FALSE(xRead.ReadFromChunkStream(xBad));
        // The single waypoint is the one read from the version 0 record. A refused record leaves
        // the table as it was and does not empty it.
        EXPECT_EQ(xRead.GetNumWaypoints(), 1u);
    }
}

Tolva_Vector_3 g_axWaypoints[2] = {Tolva_Vector_3(0, 0, 0), Tolva_Vector_3(10, 0, 0)};
// Position hook with two known waypoints, 10 m apart along +x. It returns false for any other
// index and leaves the output alone, which is the case of the waypoints 5 and 7 asked for below.
bool WaypointAt(unsigned int uWaypoint, Tolva_Vector_3& rx)
{
    if (uWaypoint >= 2)
        return false;
    rx = g_axWaypoints[uWaypoint];
    return true;
}

TEST(AILOFData, CoverWhereTheClearRangeEndsShortOfTheOther)
{
    // The hook is static, so the previous pointer is kept and put back at the end of the test.
    Tolva_AI_LOFData::LOFPositionFn const pfnOld = Tolva_AI_LOFData::s_pfnLOFPositionForWaypoint;
    Tolva_AI_LOFData::s_pfnLOFPositionForWaypoint = &WaypointAt;
    Tolva_AI_LOFData xData;
    // Sector 0 faces +x, where the other waypoint stands. Its clear range of 4 is shorter than the
    // 10 between the two, so something must block the line and there is cover.
    uint8_t const aucShort[8] = {4, 50, 50, 50, 50, 50, 50, 50};
    uint8_t const aucLong[8] = {50, 50, 50, 50, 50, 50, 50, 50};
    xData.SetValues(0, aucShort, aucShort);
    xData.SetValues(1, aucLong, aucLong);
    EXPECT_TRUE(xData.HasCoverFrom(0, 1));   // 10 m east, clear for 4 m
    // In the other direction the range of 50 reaches well past the 10 to waypoint 0, so nothing
    // blocks the line.
    EXPECT_FALSE(xData.HasCoverFrom(1, 0));  // clear for 50 m
    EXPECT_FALSE(xData.HasCoverFrom(0, 5));  // no such waypoint
    EXPECT_FALSE(xData.HasCoverFrom(7, 0));
    Tolva_AI_LOFData::s_pfnLOFPositionForWaypoint = pfnOld;
}

// Each waypoint owns a run of guids in one shared list. The middle waypoint is left with an empty
// run, so the test shows that the runs after it are still found at the right place.
TEST(AIGS2WaypointData, RoundTripOldVersionAndRefusals)
{
    GS2WaypointData xData;
    unsigned int const auFirst[] = {101, 102};
    xData.AddWaypoint(auFirst, 2);
    xData.AddWaypoint(nullptr, 0);
    unsigned int const uThird = 103;
    xData.AddWaypoint(&uThird, 1);
    Tolva_Chunk_Memory_Stream xOut(64u);
    xData.WriteToChunkStream(xOut);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    GS2WaypointData xRead;
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    unsigned int const* puGuids = nullptr;
    unsigned int uCount = 0;
    ASSERT_TRUE(xRead.GetGS2NodeGuidsFromWPIndex(0, puGuids, uCount));
    EXPECT_EQ(uCount, 2u);
    EXPECT_EQ(puGuids[1], 102u);
    // An empty run is answered with false and a null pointer, the same as an index outside the
    // table. Callers can therefore rely on the result being true before they read the guids.
    EXPECT_FALSE(xRead.GetGS2NodeGuidsFromWPIndex(1, puGuids, uCount));
    EXPECT_EQ(puGuids, nullptr);
    ASSERT_TRUE(xRead.GetGS2NodeGuidsFromWPIndex(2, puGuids, uCount));
    EXPECT_EQ(puGuids[0], 103u);
    EXPECT_FALSE(xRead.GetGS2NodeGuidsFromWPIndex(0xFFFF, puGuids, uCount));

    // Version 0: 8-bit runs.
    unsigned char aucOld[12 + 2 + 4] = {};
    // The header is the version, the number of waypoints and the number of guids. The run lengths
    // follow as one byte each, which puts the guid at offset 14, off a four-byte boundary; that is
    // why it is written with memcpy.
    unsigned int const auHead[] = {0, 2, 1};
    std::memcpy(aucOld, auHead, 12);
    aucOld[12] = 0;
    aucOld[13] = 1;
    unsigned int const uGuid = 900;
    std::memcpy(aucOld + 14, &uGuid, 4);
    Tolva_Chunk_Memory_Stream xOld(aucOld, sizeof(aucOld));
    ASSERT_TRUE(xRead.ReadFromChunkStream(xOld));
    // The runs are 0 and 1 long, so the one guid belongs to the second waypoint.
    ASSERT_TRUE(xRead.GetGS2NodeGuidsFromWPIndex(1, puGuids, uCount));
    EXPECT_EQ(puGuids[0], 900u);

    // Runs that do not add up, a guid count past the bytes, a version not known: nothing kept.
    aucOld[13] = 2;
    // The runs now add up to 2 while the header still announces one guid.
    Tolva_Chunk_Memory_Stream xRuns(aucOld, sizeof(aucOld));
    EXPECT_FALSE(xRead.ReadFromChunkStream(xRuns));
    // 0x40000000 guids of four bytes each come to 2 to the power of 32, which is 0 in a 32-bit
    // size. A length check done in 32 bits would let this count through, so it has to be compared
    // without that overflow.
    unsigned int const auCount[] = {1, 1, 0x40000000u, 0};
    Tolva_Chunk_Memory_Stream xCount(auCount, sizeof(auCount));
    EXPECT_FALSE(xRead.ReadFromChunkStream(xCount));
    unsigned int const auVersion[] = {5, 0, 0};
    Tolva_Chunk_Memory_Stream xVersion(auVersion, sizeof(auVersion));
    EXPECT_FALSE(xRead.ReadFromChunkStream(xVersion));
    // Two waypoints are left from the accepted version 0 record; none of the three refused reads
    // changed the table.
    EXPECT_EQ(xRead.GetNumWaypoints(), 2u);
}

// Fills the caller's array and points the message at it, so the array must live until the message
// has been handled. Taking the array by reference keeps its full type, which makes sizeof give 8
// bytes and not the size of a pointer.
Tolva_Message LimitMessage(unsigned short usMsgID, int32_t (&aiPayload)[2], int32_t iRelative, int32_t iAmount)
{
    aiPayload[0] = iRelative;
    aiPayload[1] = iAmount;
    Tolva_Message xMessage;
    xMessage.usMsgID = usMsgID;
    xMessage.pData = aiPayload;
    xMessage.uDataSize = sizeof(aiPayload);
    return xMessage;
}

// The counter is not reset between tests, so each entity spawned through SpawnNode has a guid that
// no earlier one used.
unsigned int g_uNextSpawnGuid = 7000;
Tolva_Entity_Server* g_pxLastSpawned = nullptr;

// A spawned entity that keeps the blueprint it was set up from.
class SpawnedThing final : public Tolva_ServerEntity_Node
{
public:
    explicit SpawnedThing(unsigned int uGuid) : Tolva_ServerEntity_Node(kusClassID, uGuid) {}
    // Keeps only the address, so the pointer is good as long as the blueprint system still holds
    // the blueprint.
    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override { m_pxBlueprint = &rxBlueprint; }
    Tolva_Blueprint const* m_pxBlueprint = nullptr;
};

Tolva_Entity_Server* SpawnNode(Tolva_SpawnEntityCreationData const&)
{
    g_pxLastSpawned = new SpawnedThing(g_uNextSpawnGuid++);
    return g_pxLastSpawned;
}

// Blueprint type 0x11 with blueprints 0x22 and 0x33, and the spawn creator;
// spawned entities are deleted at the end.
class AISpawning : public ::testing::Test
{
protected:
    static constexpr unsigned int kuType = 0x11u;
    void SetUp() override
    {
        // The blueprints must exist before any spawn message arrives, since a spawn looks them up
        // by type and hash. The table gets its buckets before the first insert.
        Tolva_Blueprint_System::Initialise();
        Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(kuType);
        pxType->GetBlueprints().AllocateBuckets(4);
        for (unsigned int const uHash : {0x22u, 0x33u})
        {
            auto* const pxBlueprint = new Tolva_Blueprint();
            pxBlueprint->SetHashIDs(uHash, 0);
            pxType->GetBlueprints().Insert(uHash, pxBlueprint);
        }
        // The hook is a plain function pointer, so the lambda cannot capture anything. That is why
        // the list of created entities is a static member of the fixture.
        Tolva_ServerNode_SpawnPoint::s_pfnCreateSpawnedEntity = [](Tolva_SpawnEntityCreationData const& rxData) {
            Tolva_Entity_Server* const pxMade = SpawnNode(rxData);
            s_xMade.push_back(pxMade);
            return pxMade;
        };
    }
    void TearDown() override
    {
        // The spawned entities go first, while the blueprints they point to and the spawned-entity
        // list still exist. The hooks and the list are static and are cleared so that the next
        // fixture starts without them.
        for (Tolva_Entity_Server* px : s_xMade)
            delete px;
        s_xMade.clear();
        Tolva_ServerNode_SpawnPoint::s_pfnCreateSpawnedEntity = nullptr;
        Tolva_ServerNode_SpawnPoint::s_pfnPlaceSpawnedEntity = nullptr;
        Tolva_ServerNode_SpawnPoint::s_xSpawnedEntityList.Clear();
        Tolva_Blueprint_System::Shutdown();
    }
    // A 121 payload: blueprint, type, parameter; the switches at 16 and 17.
    struct SpawnMessage
    {
        // Zero-filled, so both switch bytes are off until a test sets them.
        unsigned char aucBytes[20] = {};
        Tolva_Message xMessage;
        SpawnMessage(unsigned int uBlueprint, unsigned int uType, unsigned int uParameter)
        {
            unsigned int const auWords[3] = {uBlueprint, uType, uParameter};
            std::memcpy(aucBytes, auWords, sizeof(auWords));
            xMessage.usMsgID = Tolva_SpawnMessages::kusMsgSpawn;
            // The message points into this same object. A copied SpawnMessage would still point at
            // the bytes of the one it was copied from, so the tests use each one in place.
            xMessage.pData = aucBytes;
            xMessage.uDataSize = sizeof(aucBytes);
        }
    };
    static inline std::vector<Tolva_Entity_Server*> s_xMade;
};

// Messages 135 and 136 change the in-play limit and the spawn limit, either to an amount or by an
// amount. Both a spawn point and a controller are run through the same table, because they must
// agree.
TEST(AISpawners, LimitMessagesWorkWideAndClamp)
{
    struct Case
    {
        int iCurrent, iAmount, iRelative, iInPlay, iSpawn;
    };
    // In-play limits end up between 1 and 9999, spawn limits between -1 and 9999. So 9998 + 5
    // stops at 9999, and 0 - 5 becomes 1 in play and -1 spawns. The rows with the largest and
    // smallest int would overflow in a 32-bit sum, so the sum has to be wider before it is
    // clamped. In the last row the amount is absolute and 50 plays no part.
    Case const axCases[] = {
        {9998, 5, 1, 9999, 9999},
        {0, -5, 1, 1, -1},
        {3, -2, 1, 1, 1},
        {2147483647, 2147483647, 1, 9999, 9999},
        {-2147483647 - 1, -2147483647 - 1, 1, 1, -1},
        {50, 7, 0, 7, 7},
    };
    for (Case const& rx : axCases)
    {
        Tolva_ServerNode_SpawnPoint xPoint(Tolva_ServerNode_SpawnPoint::kusClassID, 6000u);
        Tolva_ServerNode_SpawnController xController(Tolva_ServerNode_SpawnController::kusClassID, 6001u);
        xPoint.SetLimits(rx.iCurrent, rx.iCurrent);
        xController.SetLimits(rx.iCurrent, rx.iCurrent);
        int32_t aiPayload[2];
        for (Tolva_Entity_Server* px : {static_cast<Tolva_Entity_Server*>(&xPoint), static_cast<Tolva_Entity_Server*>(&xController)})
        {
            Tolva_Message xMessage = LimitMessage(135, aiPayload, rx.iRelative, rx.iAmount);
            EXPECT_TRUE(px->HandleMessage(&xMessage));
            xMessage = LimitMessage(136, aiPayload, rx.iRelative, rx.iAmount);
            EXPECT_TRUE(px->HandleMessage(&xMessage));
        }
        EXPECT_EQ(xPoint.GetInPlayLimit(), rx.iInPlay) << rx.iCurrent << " " << rx.iAmount;
        EXPECT_EQ(xPoint.GetSpawnLimit(), rx.iSpawn) << rx.iCurrent << " " << rx.iAmount;
        EXPECT_EQ(xController.GetInPlayLimit(), rx.iInPlay);
        EXPECT_EQ(xController.GetSpawnLimit(), rx.iSpawn);
    }
    // A short payload changes nothing.
    Tolva_ServerNode_SpawnPoint xPoint(Tolva_ServerNode_SpawnPoint::kusClassID, 6002u);
    int32_t aiPayload[2];
    Tolva_Message xShort = LimitMessage(135, aiPayload, 0, 40);
    // One byte short of the two words. The in-play limit stays at 1, the value a new point starts
    // with, and does not become 40.
    xShort.uDataSize = 7;
    xPoint.HandleMessage(&xShort);
    EXPECT_EQ(xPoint.GetInPlayLimit(), 1);
}

TEST_F(AISpawning, SpawnMessageSwitchesAndInPlayCounts)
{
    Tolva_ServerNode_SpawnPoint xPoint(Tolva_ServerNode_SpawnPoint::kusClassID, 6100u);
    xPoint.SetEntityActive(true);
    // One entity may be in play at a time and three may be spawned in all. The two limits are
    // reached at different messages below, so it is clear which one stopped a spawn.
    xPoint.SetLimits(1, 3);
    SpawnMessage xSpawn(0x22u, kuType, 5u);
    xPoint.HandleMessage(&xSpawn.xMessage);
    EXPECT_EQ(xPoint.GetNumInPlay(), 1u);
    xPoint.HandleMessage(&xSpawn.xMessage); // at its in-play limit
    EXPECT_EQ(xPoint.GetNumSpawned(), 1u);
    // Any bit in this byte counts as on; 0x80 works as well as 1. The switch stays set for the
    // next messages, so those get past the in-play limit too.
    xSpawn.aucBytes[16] = 0x80; // first switch: beyond the in-play limit
    xPoint.HandleMessage(&xSpawn.xMessage);
    EXPECT_EQ(xPoint.GetNumInPlay(), 2u);
    ASSERT_EQ(s_xMade.size(), 2u);
    // Out of play through the spawned-entity list: the point lets it go and
    // does not keep it listed; a second time it is not in play.
    unsigned int const uFirst = s_xMade[0]->GetGuid();
    EXPECT_TRUE(Tolva_ServerNode_SpawnPoint::s_xSpawnedEntityList.Contains(uFirst));
    // The result says whether the entity should stay in the list. It is false here and also for a
    // guid that was not listed at all, while the point's in-play count goes down just the same.
    EXPECT_FALSE(Tolva_ServerNode_SpawnPoint::DoSpawnedEntityOutOfPlay(uFirst, true));
    EXPECT_EQ(xPoint.GetNumInPlay(), 1u);
    EXPECT_FALSE(Tolva_ServerNode_SpawnPoint::DoSpawnedEntityOutOfPlay(0xABCDu, true)); // not listed
    xPoint.HandleMessage(&xSpawn.xMessage);
    xPoint.HandleMessage(&xSpawn.xMessage); // spawn limit 3 reached
    // The first of the two messages made the third entity; the second was stopped by the spawn
    // limit, which the switch does not lift.
    EXPECT_EQ(xPoint.GetNumSpawned(), 3u);
    xSpawn.xMessage.uDataSize = 17; // short: refused
    // Both limits are raised out of the way, so the short payload is the one reason left for the
    // refusal. The second switch is at offset 17, so a payload has to be at least 18 bytes long.
    xPoint.SetLimits(9, 9);
    xPoint.HandleMessage(&xSpawn.xMessage);
    EXPECT_EQ(xPoint.GetNumSpawned(), 3u);
    // A blueprint that does not exist spawns nothing.
    SpawnMessage xMissing(0x44u, kuType, 0u);
    xPoint.HandleMessage(&xMissing.xMessage);
    EXPECT_EQ(xPoint.GetNumSpawned(), 3u);

    // The controller spawns through its first available point, and while
    // inactive only with the second switch; the point lists it as spawner.
    Tolva_ServerNode_SpawnController xController(Tolva_ServerNode_SpawnController::kusClassID, 6101u);
    // No entity has guid 6102, so the controller must pass over it and use 6100.
    xController.SetSpawnPoints({6102u, 6100u});
    // A spawn limit of -1 means no limit on the total.
    xController.SetLimits(5, -1);
    xController.SetEntityActive(false);
    xSpawn.xMessage.uDataSize = sizeof(xSpawn.aucBytes);
    // The first switch is turned off again; the inactive controller refuses this message, and
    // setting the other byte below is what lets the next one through.
    xSpawn.aucBytes[16] = 0;
    xController.HandleMessage(&xSpawn.xMessage);
    EXPECT_EQ(xController.GetNumSpawned(), 0u);
    xSpawn.aucBytes[17] = 1;
    xController.HandleMessage(&xSpawn.xMessage);
    ASSERT_EQ(xController.GetNumInPlay(), 1u);
    EXPECT_EQ(xController.GetInPlayGuid(0), g_pxLastSpawned->GetGuid());
    EXPECT_EQ(xController.GetInPlayGuid(1), 0u);
    // A spawn through the controller is counted by the point as well: three of its own and this
    // one.
    EXPECT_EQ(xPoint.GetNumSpawned(), 4u);
    Tolva_SpawnedEntityList::Spawners const* pxBy = Tolva_ServerNode_SpawnPoint::s_xSpawnedEntityList.Find(g_pxLastSpawned->GetGuid());
    ASSERT_NE(pxBy, nullptr);
    EXPECT_EQ(pxBy->m_uSpawnPointGuid, 6100u);
    EXPECT_EQ(pxBy->m_uControllerGuid, 6101u);
    // Its owner: the point first (the guid is then erased), then the controller.
    unsigned int const uLast = g_pxLastSpawned->GetGuid();
    // A false result leaves it to the caller to take the guid off the list. The controller is told
    // afterwards, so it must find its own record of the entity without the help of that list.
    if (!Tolva_ServerNode_SpawnPoint::DoSpawnedEntityOutOfPlay(uLast, true))
        Tolva_ServerNode_SpawnPoint::s_xSpawnedEntityList.Erase(uLast);
    Tolva_ServerNode_SpawnController::DoSpawnedEntityOutOfPlay(uLast, true);
    EXPECT_EQ(xController.GetNumInPlay(), 0u);
    EXPECT_FALSE(Tolva_ServerNode_SpawnPoint::s_xSpawnedEntityList.Contains(uLast));
}

// Follows one spawn from message to finished entity: the blueprint is found by its hash, the
// entity is set up from it, placed with the point's position and orientation, and entered in the
// spawned-entity list.
TEST_F(AISpawning, SpawnedEntitiesAreSetUpAtThePointAndListed)
{
    Tolva_ServerNode_SpawnPoint xPoint(Tolva_ServerNode_SpawnPoint::kusClassID, 6110u);
    xPoint.SetEntityActive(true);
    xPoint.SetLimits(5, -1);
    xPoint.SetPosition({1.0f, 2.0f, 3.0f});
    xPoint.SetOrientation(Tolva_Quat(0.0f, 0.70710678f, 0.0f, 0.70710678f));
    // Static because the placing hook is a lambda without captures. The hook takes a copy, so the
    // checks do not depend on the creation data still existing after the spawn.
    static Tolva_SpawnEntityCreationData s_xPlaced;
    Tolva_ServerNode_SpawnPoint::s_pfnPlaceSpawnedEntity = [](Tolva_Entity_Server&, Tolva_SpawnEntityCreationData const& rxData) {
        s_xPlaced.CopyFrom(rxData);
    };
    SpawnMessage xSpawn(0x33u, kuType, 77u);
    ASSERT_TRUE(xPoint.HandleMessage(&xSpawn.xMessage));
    ASSERT_EQ(s_xMade.size(), 1u);
    auto* const pxThing = static_cast<SpawnedThing*>(s_xMade[0]);
    EXPECT_EQ(pxThing->m_pxBlueprint, Tolva_Blueprint_System::GetBlueprintByHashID(kuType, 0x33u));
    EXPECT_EQ(s_xPlaced.m_uParameter, 77u);
    EXPECT_EQ(s_xPlaced.m_pxSpawnPoint, &xPoint);
    EXPECT_EQ(s_xPlaced.m_xPosition.y, 2.0f);
    // The tolerance is wider than for a plain float because the point keeps its orientation in
    // compressed form.
    EXPECT_NEAR(s_xPlaced.m_xOrientation.y, 0.70710678f, 1e-3f);
    EXPECT_EQ(Tolva_ServerNode_SpawnPoint::s_xSpawnedEntityList.FindEntity(pxThing->GetGuid()), pxThing);
    // The list answers for spawned entities alone; the spawn point is a living entity with this
    // guid and is still not found.
    EXPECT_EQ(Tolva_ServerNode_SpawnPoint::s_xSpawnedEntityList.FindEntity(6110u), nullptr); // not spawned
    // Another entity takes the spawned one's place.
    EXPECT_TRUE(xPoint.DoReplaceEntityInSpawnedList(pxThing->GetGuid(), 6999u));
    // The new guid takes over the old one's slot, so the number in play does not change. The old
    // guid is gone from both the point and the list, which is why replacing it a second time
    // fails.
    EXPECT_EQ(xPoint.GetInPlayGuid(0), 6999u);
    EXPECT_TRUE(Tolva_ServerNode_SpawnPoint::s_xSpawnedEntityList.Contains(6999u));
    EXPECT_FALSE(Tolva_ServerNode_SpawnPoint::s_xSpawnedEntityList.Contains(pxThing->GetGuid()));
    EXPECT_FALSE(xPoint.DoReplaceEntityInSpawnedList(pxThing->GetGuid(), 7001u));
}

TEST_F(AISpawning, TheListGoesWithTheLastSpawnPoint)
{
    // This point spawns nothing. It is there to outlive the other one, so that the list is tested
    // with one point left and then with none.
    auto pxStays = std::make_unique<Tolva_ServerNode_SpawnPoint>(Tolva_ServerNode_SpawnPoint::kusClassID, 6140u);
    {
        Tolva_ServerNode_SpawnPoint xPoint(Tolva_ServerNode_SpawnPoint::kusClassID, 6141u);
        // No limits are set; a new point's own limits already allow one spawn.
        xPoint.SetEntityActive(true);
        SpawnMessage xSpawn(0x22u, kuType, 0u);
        xPoint.HandleMessage(&xSpawn.xMessage);
        EXPECT_EQ(Tolva_ServerNode_SpawnPoint::s_xSpawnedEntityList.GetCount(), 1u);
    }
    // Another spawn point lives: the entity stays listed (its spawner gone).
    ASSERT_EQ(Tolva_ServerNode_SpawnPoint::s_xSpawnedEntityList.GetCount(), 1u);
    // The point that spawned the entity has been destroyed. The call must cope with a spawner that
    // can no longer be found and reports that the entity need not stay listed.
    EXPECT_FALSE(Tolva_ServerNode_SpawnPoint::DoSpawnedEntityOutOfPlay(s_xMade[0]->GetGuid(), true));
    pxStays.reset();
    // Destroying the last point empties the list, though the spawned entity itself lives on until
    // TearDown deletes it.
    EXPECT_EQ(Tolva_ServerNode_SpawnPoint::s_xSpawnedEntityList.GetCount(), 0u);
}

TEST_F(AISpawning, SpawnTypesAreChosenByWeightWithACoolDown)
{
    // Weighted draws over many choices, with the entry just chosen sitting
    // out the next choice while another is free.
    Tolva_SpawnTypeBlueprintAndWeight axEntries[3];
    axEntries[0].m_fWeight = 3.0f;
    axEntries[1].m_fWeight = 1.0f;
    axEntries[2].m_fWeight = 0.0f; // never
    Tolva_SpawnTypeBlueprintAndWeight const* apxEntries[3] = {&axEntries[0], &axEntries[1], &axEntries[2]};
    // A fixed seed makes the draws the same on every run, so the comparisons of counts below
    // cannot fail by chance.
    Tolva_Random::s_xSharedGenerator.Seed(1234u, 5678u);
    Tolva_SpawnTypeScheme xScheme;
    int iLast = Tolva_SpawnTypeScheme::kiNone;
    for (int i = 0; i < 200; ++i)
    {
        int const iChosen = xScheme.ChooseEntry(apxEntries, 3);
        ASSERT_TRUE(iChosen == 0 || iChosen == 1);
        // Entry 2 has no weight and the entry just chosen sits out, so one candidate is left each
        // time. The weights of 3 and 1 make no difference until a third entry can be chosen.
        EXPECT_NE(iChosen, iLast); // two free entries: they alternate
        iLast = iChosen;
    }
    // One entry alone is chosen every time: its cool-down gives way.
    EXPECT_EQ(xScheme.ChooseEntry(apxEntries, 1), 0);
    EXPECT_EQ(xScheme.ChooseEntry(apxEntries, 1), 0);
    // Among three free entries the weights decide what is left free.
    axEntries[2].m_fWeight = 6.0f;
    // Clears the cool-down left by the earlier choices before the counting starts.
    xScheme.Reset();
    int aiCounts[3] = {};
    for (int i = 0; i < 3000; ++i)
        ++aiCounts[xScheme.ChooseEntry(apxEntries, 3)];
    // Because an entry cannot be chosen twice running, its share goes with its weight times the
    // sum of the other weights: 3 * 7 = 21, 1 * 9 = 9 and 6 * 4 = 24. Of 3000 choices that is
    // roughly 1170, 500 and 1330, so entry 2 leads entry 0 by far less than its double weight
    // suggests.
    EXPECT_GT(aiCounts[2], aiCounts[0]);
    EXPECT_GT(aiCounts[0], aiCounts[1]);
    // No weight at all, or weights that are not numbers: nothing.
    axEntries[0].m_fWeight = axEntries[2].m_fWeight = 0.0f;
    axEntries[1].m_fWeight = NAN;
    // No entry has a usable weight, so there is nothing to choose from. kiNone is a normal result
    // that callers must check before using it as an index; an empty list gives it too.
    EXPECT_EQ(xScheme.ChooseEntry(apxEntries, 3), Tolva_SpawnTypeScheme::kiNone);
    EXPECT_EQ(xScheme.ChooseEntry(apxEntries, 0), Tolva_SpawnTypeScheme::kiNone);

    // A spawn message without a blueprint takes the point's entries; with a
    // type hash but no blueprint hash too.
    Tolva_ServerNode_SpawnPoint xPoint(Tolva_ServerNode_SpawnPoint::kusClassID, 6120u);
    xPoint.SetEntityActive(true);
    xPoint.SetLimits(9, -1);
    // The blueprint hash is 0 but the type is given, so the point has to pick from its own
    // entries. With none added yet, the message spawns nothing.
    SpawnMessage xSpawn(0u, kuType, 0u);
    xPoint.HandleMessage(&xSpawn.xMessage);
    EXPECT_EQ(xPoint.GetNumSpawned(), 0u); // no entries
    // The entries keep their default weight, which is enough for both of them to be chosen.
    Tolva_SpawnTypeBlueprintAndWeight& rxA = xPoint.AddEntry();
    rxA.m_uBlueprintTypeHash = kuType;
    rxA.m_uBlueprintHash = 0x22u;
    Tolva_SpawnTypeBlueprintAndWeight& rxB = xPoint.AddEntry();
    rxB.m_uBlueprintTypeHash = kuType;
    rxB.m_uBlueprintHash = 0x33u;
    for (int i = 0; i < 4; ++i)
        xPoint.HandleMessage(&xSpawn.xMessage);
    ASSERT_EQ(s_xMade.size(), 4u);
    // With two entries the cool-down forces them to alternate, so neighbouring entities must come
    // from different blueprints.
    for (std::size_t u = 1; u < s_xMade.size(); ++u)
        EXPECT_NE(static_cast<SpawnedThing*>(s_xMade[u])->m_pxBlueprint, static_cast<SpawnedThing*>(s_xMade[u - 1])->m_pxBlueprint);
    // Once a point has entries, it can spawn what those entries name and refuses other hashes.
    EXPECT_TRUE(xPoint.CanSpawnBPHash(0x33u));
    EXPECT_FALSE(xPoint.CanSpawnBPHash(0x44u));
}

TEST_F(AISpawning, AControllerSendsItsBlueprintToAPointThatCanSpawnIt)
{
    Tolva_ServerNode_SpawnPoint xOther(Tolva_ServerNode_SpawnPoint::kusClassID, 6130u);
    Tolva_ServerNode_SpawnPoint xOpen(Tolva_ServerNode_SpawnPoint::kusClassID, 6131u);
    for (Tolva_ServerNode_SpawnPoint* px : {&xOther, &xOpen})
    {
        px->SetEntityActive(true);
        px->SetLimits(9, -1);
    }
    // One point is tied to blueprint 0x22 by its single entry. The other has no entries and so
    // accepts any blueprint.
    Tolva_SpawnTypeBlueprintAndWeight& rxOnly = xOther.AddEntry(); // only 0x22
    rxOnly.m_uBlueprintTypeHash = kuType;
    rxOnly.m_uBlueprintHash = 0x22u;
    Tolva_ServerNode_SpawnController xController(Tolva_ServerNode_SpawnController::kusClassID, 6132u);
    xController.SetEntityActive(true);
    xController.SetLimits(9, -1);
    // The restricted point is listed first. A controller that simply took the first available
    // point would send blueprint 0x33 to it.
    xController.SetSpawnPoints({6130u, 6131u});
    Tolva_SpawnTypeBlueprintAndWeight& rxEntry = xController.AddEntry();
    rxEntry.m_uBlueprintTypeHash = kuType;
    rxEntry.m_uBlueprintHash = 0x33u;
    rxEntry.m_uParameter = 9u;
    // Both hashes are 0, so the controller chooses from its own entries and arrives at 0x33. Point
    // 6130 cannot spawn that, so the spawn lands on 6131.
    SpawnMessage xSpawn(0u, 0u, 0u);
    xController.HandleMessage(&xSpawn.xMessage);
    EXPECT_EQ(xOther.GetNumSpawned(), 0u);
    EXPECT_EQ(xOpen.GetNumSpawned(), 1u);
    EXPECT_EQ(xController.GetNumInPlay(), 1u);
    // A named blueprint the first point can spawn goes there.
    SpawnMessage xNamed(0x22u, kuType, 0u);
    xController.HandleMessage(&xNamed.xMessage);
    EXPECT_EQ(xOther.GetNumSpawned(), 1u);
}

TEST(AISpawners, RecordsRoundTripAndRefuse)
{
    // A derivative keeps its own entries through the record.
    static int s_iTaggedMade = 0;
    // Counts its constructions. This shows that the reader makes entries through the virtual
    // function and not as the base type.
    struct TaggedEntry : Tolva_SpawnTypeBlueprintAndWeight
    {
        TaggedEntry() { ++s_iTaggedMade; }
    };
    // Overrides what kind of entry a point creates, as a derived spawn point with extra data per
    // entry would.
    struct TaggingPoint : Tolva_ServerNode_SpawnPoint
    {
        using Tolva_ServerNode_SpawnPoint::Tolva_ServerNode_SpawnPoint;
        Tolva_SpawnTypeBlueprintAndWeight* CreateSpawnTypeEntry() const override { return new TaggedEntry(); }
    };
    Tolva_ServerNode_SpawnPoint xPoint(Tolva_ServerNode_SpawnPoint::kusClassID, 6200u);
    xPoint.SetLimits(4, 12);
    xPoint.AddEntry();
    Tolva_SpawnTypeBlueprintAndWeight& rxEntry = xPoint.AddEntry();
    rxEntry.m_uBlueprintHash = 0x99u;
    rxEntry.m_fWeight = 2.5f;
    xPoint.SetOrientation(Tolva_Quat(0.0f, 0.70710678f, 0.0f, 0.70710678f));
    Tolva_Chunk_Memory_Stream xOut(512u);
    xPoint.WriteToChunkStream(xOut);
    TaggingPoint xRead(Tolva_ServerNode_SpawnPoint::kusClassID, 6201u);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    EXPECT_EQ(xRead.GetInPlayLimit(), 4);
    EXPECT_EQ(xRead.GetSpawnLimit(), 12);
    ASSERT_EQ(xRead.GetNumEntries(), 2u);
    // Two entries were in the record and both were made by the override. The entries of xPoint do
    // not count, since that is a plain spawn point.
    EXPECT_EQ(s_iTaggedMade, 2);
    EXPECT_EQ(xRead.GetEntry(1)->m_uBlueprintHash, 0x99u);
    EXPECT_EQ(xRead.GetEntry(1)->m_fWeight, 2.5f);
    EXPECT_EQ(xRead.GetEntry(2), nullptr);
    EXPECT_EQ(xRead.GetCompressedOrientation(), xPoint.GetCompressedOrientation());
    Tolva_ServerNode_SpawnPoint xCut(Tolva_ServerNode_SpawnPoint::kusClassID, 6202u);
    // The last byte is missing, so the final entry cannot be read. The first entry was complete,
    // yet the point must end with no entries at all.
    Tolva_Chunk_Memory_Stream xShort(xOut.GetBuffer(), xOut.GetPosition() - 1);
    EXPECT_FALSE(xCut.ReadFromChunkStream(xShort));
    EXPECT_EQ(xCut.GetNumEntries(), 0u);

    // Version 1 kept the entries' fields bare.
    std::vector<unsigned char> xOld(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    // The point's own part of the record is four header words followed by the entries. Cutting it
    // off leaves the bytes of the base classes, to which an older tail can be attached.
    std::size_t const uTail = 16 + 2 * Tolva_SpawnTypeBlueprintAndWeight::kuRecordSize;
    std::vector<unsigned char> xV1(xOld.begin(), xOld.end() - static_cast<long>(uTail));
    // The header words are the version, the in-play limit, the spawn limit and the number of
    // entries.
    unsigned int const auHead[4] = {1u, 4u, 12u, 1u};
    xV1.insert(xV1.end(), reinterpret_cast<unsigned char const*>(auHead), reinterpret_cast<unsigned char const*>(auHead) + 16);
    // An old entry is the type hash, the blueprint hash, the weight's bits and the parameter, with
    // no version of its own. 0x40000000 is the bit pattern of the float 2.0.
    unsigned int const auBare[4] = {0x11u, 0x98u, 0x40000000u, 3u}; // weight 2.0
    xV1.insert(xV1.end(), reinterpret_cast<unsigned char const*>(auBare), reinterpret_cast<unsigned char const*>(auBare) + 16);
    Tolva_Chunk_Memory_Stream xV1In(xV1.data(), static_cast<unsigned int>(xV1.size()));
    Tolva_ServerNode_SpawnPoint xOldRead(Tolva_ServerNode_SpawnPoint::kusClassID, 6205u);
    ASSERT_TRUE(xOldRead.ReadFromChunkStream(xV1In));
    ASSERT_EQ(xOldRead.GetNumEntries(), 1u);
    EXPECT_EQ(xOldRead.GetEntry(0)->m_uBlueprintHash, 0x98u);
    EXPECT_EQ(xOldRead.GetEntry(0)->m_fWeight, 2.0f);
    // An entry of a version not known refuses the record.
    std::vector<unsigned char> xBadEntry = xOld;
    unsigned int const uNewer = 1;
    // Each entry record begins with its own version. This overwrites the one in the last entry, so
    // the first entry is still good and the whole record has to be refused because of the second.
    std::memcpy(xBadEntry.data() + xBadEntry.size() - Tolva_SpawnTypeBlueprintAndWeight::kuRecordSize, &uNewer, 4);
    Tolva_Chunk_Memory_Stream xBadIn(xBadEntry.data(), static_cast<unsigned int>(xBadEntry.size()));
    EXPECT_FALSE(xCut.ReadFromChunkStream(xBadIn));
    EXPECT_EQ(xCut.GetNumEntries(), 0u);

    Tolva_ServerNode_SpawnController xController(Tolva_ServerNode_SpawnController::kusClassID, 6203u);
    xController.SetSpawnPoints({1u, 2u, 3u});
    xController.SetLimits(2, 8);
    xController.AddEntry().m_uParameter = 42u;
    Tolva_Chunk_Memory_Stream xControllerOut(512u);
    xController.WriteToChunkStream(xControllerOut);
    Tolva_ServerNode_SpawnController xControllerRead(Tolva_ServerNode_SpawnController::kusClassID, 6204u);
    Tolva_Chunk_Memory_Stream xControllerIn(xControllerOut.GetBuffer(), xControllerOut.GetPosition());
    ASSERT_TRUE(xControllerRead.ReadFromChunkStream(xControllerIn));
    EXPECT_EQ(xControllerRead.GetSpawnLimit(), 8);
    ASSERT_EQ(xControllerRead.GetNumEntries(), 1u);
    EXPECT_EQ(xControllerRead.GetEntry(0)->m_uParameter, 42u);
    Tolva_Chunk_Memory_Stream xControllerShort(xControllerOut.GetBuffer(), xControllerOut.GetPosition() - 1);
    EXPECT_FALSE(xControllerRead.ReadFromChunkStream(xControllerShort));
    // This controller had already read a good record. The failed read must leave that one entry in
    // place, neither dropping it nor adding to it.
    EXPECT_EQ(xControllerRead.GetNumEntries(), 1u);
}

TEST(AIMarkupClasses, RegisterUnderTheirLevelDataNames)
{
    Tolva_EntityClass_Registry::Initialise();
    struct Row
    {
        unsigned short usClassID;
        char const* szName;
    };
    // The class identifiers and names are what level data refers to, so they must not change: a
    // different number or spelling would break data that already exists.
    Row const axRows[] = {{53, "TolvaEntityClass_Node"},           {54, "TolvaEntityClass_OrientedNode"},
                          {56, "TolvaEntityClass_CoverpointNode"}, {57, "TolvaEntityClass_GuardZone"},
                          {59, "TolvaEntityClass_Spline"},         {73, "TolvaEntityClass_AttractorController"},
                          {80, "TolvaEntityClass_GS2Node"},        {81, "TolvaEntityClass_GS2Spline"},
                          {82, "TolvaEntityClass_GS2Attractor"},   {89, "TolvaEntityClass_SpawnController"},
                          {90, "TolvaEntityClass_SpawnPoint"}};
    for (Row const& rxRow : axRows)
    {
        Tolva_EntityClass_Registration_Server const* pxRow = Tolva_EntityClass_Registry::GetServerRegistration(rxRow.usClassID);
        ASSERT_NE(pxRow, nullptr) << rxRow.usClassID;
        EXPECT_STREQ(pxRow->szName, rxRow.szName);
        // Creates each class through its registered function, as loading a level would. This
        // catches a row whose identifier does not match the class that its function makes. The
        // guid is 9000 plus the class identifier, so no two rows share one.
        std::unique_ptr<Tolva_Entity_Server> pxMade(pxRow->pfnCreate(9000u + rxRow.usClassID));
        ASSERT_NE(pxMade, nullptr);
        EXPECT_EQ(pxMade->GetClassID(), rxRow.usClassID);
    }
    Tolva_EntityClass_Registry::Reset();
}

TEST(AIMarkupClasses, AttractorControllerRecordKeepsItsVersion)
{
    Tolva_ServerEntity_AttractorController xController(Tolva_ServerEntity_AttractorController::kusClassID, 9100u);
    Tolva_Chunk_Memory_Stream xOut(256u);
    xController.WriteToChunkStream(xOut);
    Tolva_ServerEntity_AttractorController xRead(Tolva_ServerEntity_AttractorController::kusClassID, 9101u);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    EXPECT_TRUE(xRead.ReadFromChunkStream(xIn));
    std::vector<unsigned char> xNewer(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    // The controller's own part is a single version word at the very end, and its lowest byte
    // comes first. Setting that byte to 1 gives a version the reader does not know.
    xNewer[xNewer.size() - 4] = 1;
    Tolva_Chunk_Memory_Stream xNewerIn(xNewer.data(), static_cast<unsigned int>(xNewer.size()));
    EXPECT_FALSE(xRead.ReadFromChunkStream(xNewerIn));
    Tolva_Chunk_Memory_Stream xCut(xOut.GetBuffer(), xOut.GetPosition() - 1);
    EXPECT_FALSE(xRead.ReadFromChunkStream(xCut));
}

// A turn must survive being compressed and expanded again. A quaternion with no length or with a
// value that is not a number has no turn to keep and must come back as the identity.
TEST(AIOrientedNode, CompressedOrientationKeepsTheTurn)
{
    Tolva_Quat const axTurns[] = {Tolva_Quat(), Tolva_Quat(0.0f, 0.0f, 0.0f, -1.0f), Tolva_Quat(0.5f, -0.5f, 0.5f, 0.5f),
                                  Tolva_Quat(0.1f, 0.2f, 0.3f, 0.9f).GetNormalised(), Tolva_Quat(0.0f, 0.0f, 0.0f, 0.0f),
                                  Tolva_Quat(NAN, 0.0f, 0.0f, 1.0f)};
    for (Tolva_Quat const& rx : axTurns)
    {
        Tolva_Quat const xBack = Tolva_ServerNode_OrientedNode::Decompress(Tolva_ServerNode_OrientedNode::Compress(rx));
        // Comparing x with itself is false only when it is not a number. Such an input, and the
        // all-zero one, expect the identity; the rest expect their normalised form.
        Tolva_Quat const xWant = (rx.x == rx.x && (rx.x != 0.0f || rx.y != 0.0f || rx.z != 0.0f || rx.w != 0.0f)) ? rx.GetNormalised() : Tolva_Quat();
        // A quaternion and its negative describe the same turn, so the sign of the dot product is
        // dropped. A value near 1 means the two turns agree.
        float const fDot = std::fabs(xBack.x * xWant.x + xBack.y * xWant.y + xBack.z * xWant.z + xBack.w * xWant.w);
        EXPECT_GT(fDot, 0.9999f);
    }
}

TEST(AILocationNode, AvailabilityCountersRecordsAndRange)
{
    struct Case
    {
        bool bEnabled, bActive, bOccupied, bAvailable;
    };
    // A node is available when it is enabled and active and not occupied. Each of the three
    // conditions is broken by itself once, and the last row breaks two at once.
    Case const axCases[] = {{true, true, false, true},  {false, true, false, false}, {true, false, false, false},
                            {true, true, true, false},  {false, false, true, false}};
    for (Case const& rx : axCases)
    {
        Tolva_ServerEntity_Node xNode(Tolva_ServerEntity_Node::kusClassID, 4000u);
        xNode.SetEntityActive(rx.bActive);
        xNode.SetEnabled(rx.bEnabled);
        xNode.SetIsOccupied(rx.bOccupied);
        EXPECT_EQ(xNode.IsAvailable(), rx.bAvailable) << rx.bEnabled << rx.bActive << rx.bOccupied;
    }

    // Counters in bits 4-11 stop at 255 and leave bit 12 alone.
    EXPECT_EQ(Tolva_ServerEntity_Node::SetCounter8(0x1000u, 4, 300), 0x1FF0u);
    // Storing 1 clears the whole eight-bit field first: 0xFFFFFFFF loses bits 4 to 11 and becomes
    // 0xFFFFF00F, then bit 4 is set, which gives 0xFFFFF01F.
    EXPECT_EQ(Tolva_ServerEntity_Node::SetCounter8(0xFFFFFFFFu, 4, 1), 0xFFFFF01Fu);

    Tolva_ServerEntity_Node xNode(Tolva_ServerEntity_Node::kusClassID, 4001u);
    xNode.SetEntityActive(true);
    xNode.SetPosition(Tolva_Vector_3(1, 2, 3));
    // A position that is not a number is ignored, so the node keeps (1,2,3). The record read back
    // below shows it.
    xNode.SetPosition(Tolva_Vector_3(NAN, 0, 0));
    unsigned int const auLinks[] = {7, 8, 9};
    xNode.SetLinks(auLinks, 3);
    xNode.SetIsOccupied(true);
    Tolva_Chunk_Memory_Stream xOut(256u);
    xNode.WriteToChunkStream(xOut);
    {
        Tolva_ServerEntity_Node xRead(Tolva_ServerEntity_Node::kusClassID, 4002u);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
        EXPECT_EQ(xRead.GetPosition(), Tolva_Vector_3(1, 2, 3));
        EXPECT_EQ(xRead.GetNumLinks(), 3u);
        EXPECT_EQ(xRead.GetLinkGuid(2), 9u);
        EXPECT_EQ(xRead.GetLinkGuid(3), 0u);
        EXPECT_TRUE(xRead.IsOccupied());
        // Cut short in the links: refused, nothing changed.
        Tolva_ServerEntity_Node xShort(Tolva_ServerEntity_Node::kusClassID, 4003u);
        // Two bytes are missing from the last link. The reader has to notice this before it takes
        // over any of the links.
        Tolva_Chunk_Memory_Stream xCut(xOut.GetBuffer(), xOut.GetPosition() - 2);
        EXPECT_FALSE(xShort.ReadFromChunkStream(xCut));
        EXPECT_EQ(xShort.GetNumLinks(), 0u);
        // Version 0 carries no links whatever its count says.
        std::vector<unsigned char> xOld(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition() - 12);
        // The record starts with its version, which is set to 0 here. The twelve bytes of the
        // three links are gone while the count still says 3, so a reader that trusted the count
        // would run out of bytes.
        std::memset(xOld.data(), 0, 4);
        Tolva_Chunk_Memory_Stream xOldIn(xOld.data(), static_cast<unsigned int>(xOld.size()));
        ASSERT_TRUE(xShort.ReadFromChunkStream(xOldIn));
        EXPECT_EQ(xShort.GetNumLinks(), 0u);
        EXPECT_EQ(xShort.GetPosition(), Tolva_Vector_3(1, 2, 3));
    }

    // Range search: each node within range once, the boundary included.
    std::vector<Tolva_ServerEntity_Node*> xNodes;
    for (unsigned int u = 0; u < 40; ++u)
    {
        xNodes.push_back(new Tolva_ServerEntity_Node(Tolva_ServerEntity_Node::kusClassID, 5000u + u));
        // Lays the nodes out in a grid eight wide along x and five deep along z, one unit apart.
        // Node 5000 + u stands at x = u % 8 and z = u / 8.
        xNodes.back()->SetPosition(Tolva_Vector_3(static_cast<float>(u % 8), 0.0f, static_cast<float>(u / 8)));
    }
    // Built after the nodes have been placed, since the tree takes their positions at this moment.
    Tolva_ServerEntity_Node::BuildKDTree();
    // A multiset keeps duplicates, so a node reported twice would make the comparison fail.
    std::multiset<unsigned int> xFound;
    Tolva_ServerEntity_Node::GetNodeKDTree().FindAllInRange(Tolva_Vector_3(3, 0, 2), 1.0f,
                                                          [&xFound](Tolva_KDTree::Entry const& rx) { xFound.insert(rx.m_uGuid); });
    // The centre (3,0,2) is node 5019, because 2 * 8 + 3 = 19. Its four direct neighbours are
    // exactly 1 away and count as within range; the diagonal ones at about 1.41 do not.
    std::multiset<unsigned int> const xExpected = {5011u, 5018u, 5019u, 5020u, 5027u};
    // Other nodes that are alive, such as 4001 above, also go into the tree. Dropping the guids
    // below 5000 keeps them out of the comparison.
    std::multiset<unsigned int> xFoundHere;
    for (unsigned int const u : xFound)
        if (u >= 5000u)
            xFoundHere.insert(u);
    EXPECT_EQ(xFoundHere, xExpected);
    for (Tolva_ServerEntity_Node* px : xNodes)
        delete px;
    // The tree still lists the nodes that were just deleted, so it is reset before anyone can
    // search it.
    Tolva_ServerEntity_Node::ResetKDTree();
}
TEST(AIGS2Node, OccupancyCountersAndRecords)
{
    Tolva_ServerNode_GS2Node xNode(Tolva_ServerNode_GS2Node::kusClassID, 8000u);
    xNode.SetEntityActive(true);
    EXPECT_TRUE(xNode.IsAvailable());
    xNode.EnterNode(41u);
    xNode.EnterNode(41u);
    xNode.EnterNode(42u);
    // Guid 41 entered twice and is counted once, so a single exit is enough to remove it.
    EXPECT_EQ(xNode.GetNumParticipants(), 2u);
    EXPECT_EQ(xNode.GetBitField() & Tolva_ServerEntity_Node::kuBitOccupied, Tolva_ServerEntity_Node::kuBitOccupied);
    EXPECT_FALSE(xNode.IsAvailable());
    // An occupied node stays available to someone who is already in it, while a newcomer such as
    // 43 is turned away.
    EXPECT_TRUE(xNode.IsAvailableForGuid(42u));
    EXPECT_FALSE(xNode.IsAvailableForGuid(43u));
    xNode.ExitNode(41u, true);
    xNode.ExitNode(99u, true);
    // Guid 41 has left and 99 was never inside, so 42 still occupies the node. The occupied bit
    // goes away with the last participant and not with the first exit.
    EXPECT_TRUE(xNode.IsOccupied());
    xNode.ExitNode(42u, false);
    EXPECT_TRUE(xNode.IsAvailable());

    // The count on their way stops at 255 and 0 without touching bit 12 or bit 3.
    xNode.SetOptions(Tolva_ServerNode_GS2Node::kuOptionWeightedLinks | 0x1000u);
    for (int i = 0; i < 300; ++i)
        xNode.AddOnTheirWay();
    EXPECT_EQ(xNode.GetNumOnTheirWay(), 255u);
    // The mask hides the counter in bits 4 to 11 and leaves bit 12 and bit 3, which together are
    // 0x1008. A counter that went past 255 would carry into bit 12 and change this.
    EXPECT_EQ(xNode.GetOptions() & 0xF00Fu, 0x1008u);
    // There are more removals than the counter holds. It has to stop at 0, because going below
    // would borrow from bit 12.
    for (int i = 0; i < 300; ++i)
        xNode.RemoveOnTheirWay();
    EXPECT_EQ(xNode.GetNumOnTheirWay(), 0u);
    EXPECT_EQ(xNode.GetOptions(), 0x1008u);

    unsigned int const auLinks[] = {5, 6};
    xNode.SetLinks(auLinks, 2);
    xNode.SetLinkWeights({0.25f, 3.0f});
    Tolva_Chunk_Memory_Stream xOut(512u);
    xNode.WriteToChunkStream(xOut);
    Tolva_ServerNode_GS2Node xRead(Tolva_ServerNode_GS2Node::kusClassID, 8001u);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    EXPECT_EQ(xRead.GetLinkWeight(1), 3.0f);
    // The node has two links; a weight asked for beyond them is 0.
    EXPECT_EQ(xRead.GetLinkWeight(2), 0.0f);
    EXPECT_EQ(xRead.GetOptions(), 0x1008u);
    // Version 0 has no weights (nor tree): every link weighs 1.
    std::vector<unsigned char> xOld(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition() - 12);
    unsigned int const uOldVersion = 0;
    // The twelve bytes dropped above were the two weights and the tree hash. In what is left, the
    // version is the third word from the end.
    std::memcpy(xOld.data() + xOld.size() - 12, &uOldVersion, 4);
    Tolva_Chunk_Memory_Stream xOldIn(xOld.data(), static_cast<unsigned int>(xOld.size()));
    ASSERT_TRUE(xRead.ReadFromChunkStream(xOldIn));
    // This node had already read the weight 0.25, so the old record must reset the weights to 1
    // and not leave the earlier ones standing.
    EXPECT_EQ(xRead.GetLinkWeight(0), 1.0f);
    EXPECT_NE(Tolva_ServerNode_GS2Node::s_xList.FindEntity(8001u, true), nullptr);
}

// A recording stand-in for the behaviour framework's tree look-ups: two
// trees (hashes 0x51 and 0x52) at fixed addresses, each look-up logged.
struct FakeTrees
{
    // Only the addresses of these bytes are used, as recognisable non-null results. They are not
    // real trees, so a pointer to one must not be followed.
    static inline unsigned char s_aucTrees[2] = {};
    static inline unsigned char s_aucRoot = 0;
    static inline std::vector<unsigned int> s_xAsked;
    static Kovo_BehaviourTree const* Find(unsigned int uHash)
    {
        s_xAsked.push_back(uHash);
        return uHash == 0x51u || uHash == 0x52u ? reinterpret_cast<Kovo_BehaviourTree const*>(&s_aucTrees[uHash - 0x51u]) : nullptr;
    }
    // Only the first tree has root parameters, so both a result and a missing one can be produced.
    static Kovo_BehaviourParams const* Root(Kovo_BehaviourTree const& rxTree)
    {
        return &rxTree == reinterpret_cast<Kovo_BehaviourTree const*>(&s_aucTrees[0]) ? reinterpret_cast<Kovo_BehaviourParams const*>(&s_aucRoot)
                                                                                        : nullptr;
    }
    // Installs the hooks for as long as the object lives and empties the log. The destructor
    // clears the hooks again, so a test can limit them to a block.
    FakeTrees()
    {
        s_xAsked.clear();
        Tolva_GS2BehaviourTrees::s_pfnFindTree = &Find;
        Tolva_GS2BehaviourTrees::s_pfnGetRootParams = &Root;
    }
    ~FakeTrees()
    {
        Tolva_GS2BehaviourTrees::s_pfnFindTree = nullptr;
        Tolva_GS2BehaviourTrees::s_pfnGetRootParams = nullptr;
    }
};

TEST(AIGS2Node, TreesComeThroughTheInstalledLookUps)
{
    Tolva_ServerNode_GS2Node xNode(Tolva_ServerNode_GS2Node::kusClassID, 8050u);
    Tolva_ServerNode_GS2Attractor xAttractor(Tolva_ServerNode_GS2Attractor::kusClassID, 8051u);
    Tolva_ServerNode_GS2Spline xSpline(Tolva_ServerNode_GS2Spline::kusClassID, 8052u);
    xNode.SetTreeHash(0x51u);
    xAttractor.SetEnRouteTreeHash(0x52u);
    xSpline.SetTreeHash(0x99u);
    // Nothing installed: no trees.
    EXPECT_EQ(xNode.GetBT(), nullptr);
    EXPECT_EQ(xNode.GetBespokeBTParams(), nullptr);
    {
        FakeTrees xTrees;
        EXPECT_EQ(xNode.GetBT(), reinterpret_cast<Kovo_BehaviourTree const*>(&FakeTrees::s_aucTrees[0]));
        EXPECT_EQ(xNode.GetBespokeBTParams(), reinterpret_cast<Kovo_BehaviourParams const*>(&FakeTrees::s_aucRoot));
        EXPECT_EQ(xAttractor.GetEnRouteBT(), reinterpret_cast<Kovo_BehaviourTree const*>(&FakeTrees::s_aucTrees[1]));
        EXPECT_EQ(xAttractor.GetBT(), nullptr); // hash 0 is never looked up
        EXPECT_EQ(xSpline.GetBT(), nullptr);
        // The log shows one look-up per call: the node is asked for its tree and then for its
        // parameters, which looks the tree up again, hence 0x51 twice. The attractor's unset hash
        // leaves no entry.
        EXPECT_EQ(FakeTrees::s_xAsked, (std::vector<unsigned int>{0x51u, 0x51u, 0x52u, 0x99u}));

        // The hashes go through the records.
        Tolva_Chunk_Memory_Stream xOut(512u);
        // Two records go one after the other into the same stream and are read back in that order.
        // The second read succeeds only if the first one stops exactly at the end of its own
        // record.
        xAttractor.WriteToChunkStream(xOut);
        xSpline.WriteToChunkStream(xOut);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        Tolva_ServerNode_GS2Attractor xAttractorRead(Tolva_ServerNode_GS2Attractor::kusClassID, 8053u);
        Tolva_ServerNode_GS2Spline xSplineRead(Tolva_ServerNode_GS2Spline::kusClassID, 8054u);
        ASSERT_TRUE(xAttractorRead.ReadFromChunkStream(xIn));
        ASSERT_TRUE(xSplineRead.ReadFromChunkStream(xIn));
        EXPECT_EQ(xAttractorRead.GetEnRouteTreeHash(), 0x52u);
        EXPECT_EQ(xSplineRead.GetTreeHash(), 0x99u);
    }
    // The hooks went away with xTrees at the end of the block, so the same attractor has no tree
    // again: look-ups are made anew and not remembered.
    EXPECT_EQ(xAttractor.GetEnRouteBT(), nullptr);
}

TEST(AIGS2Node, AttractorAttractsOneAtATime)
{
    Tolva_ServerNode_GS2Attractor xAttractor(Tolva_ServerNode_GS2Attractor::kusClassID, 8100u);
    // 999 is the guid that stands for nobody. Cancelling while nobody is attracted, as on the next
    // line, is allowed and changes nothing.
    EXPECT_EQ(xAttractor.GetAttractedGuid(), 999u);
    xAttractor.CancelAttraction();
    xAttractor.SendAttractionPulseToEntity(51u);
    EXPECT_EQ(xAttractor.GetAttractedGuid(), 51u);
    // A new pulse simply replaces the entity attracted before; it does not have to be stopped
    // first.
    xAttractor.SendAttractionPulseToEntity(52u);
    EXPECT_EQ(xAttractor.GetAttractedGuid(), 52u);
    // Guid 51 has already been replaced, so its late request must not release 52.
    xAttractor.StopAttractingMe(51u);
    EXPECT_EQ(xAttractor.GetAttractedGuid(), 52u);
    xAttractor.StopAttractingMe(52u);
    EXPECT_EQ(xAttractor.GetAttractedGuid(), 999u);
    xAttractor.SendAttractionPulseToEntity(53u);
    xAttractor.CancelAttraction();
    EXPECT_EQ(xAttractor.GetAttractedGuid(), 999u);
}
// Covers the two values a spline divides by, its length and its speed, each at 0, and then the
// ordinary numbers for a straight spline of length 10 at speed 2.
TEST(AISplineNode, NoLengthAndNoSpeedDivideByNothing)
{
    Tolva_ServerNode_GS2Spline xSpline(Tolva_ServerNode_GS2Spline::kusClassID, 8200u);
    xSpline.SetEntityActive(true);
    Tolva_Vector_3 xAt;
    Tolva_Quat xTurn;
    // No points: the node's own position, no time past the end at speed 1 beyond 0 length.
    xSpline.SetPosition(Tolva_Vector_3(4, 0, 4));
    EXPECT_EQ(xSpline.GetPositionFromDistance(3.0f, xAt, xTurn), 0.0f);
    EXPECT_EQ(xAt, Tolva_Vector_3(4, 0, 4));
    EXPECT_EQ(xSpline.GetDuration(), 0.0f);
    // With no length, the end counts as reached at once, so the proportion is 1.
    EXPECT_EQ(xSpline.GetProportionFromTime(1.0f), 1.0f);
    Tolva_Vector_3 const axPoints[] = {Tolva_Vector_3(0, 0, 0), Tolva_Vector_3(0, 0, 10)};
    xSpline.GetSpline().SetPointPositions(2, axPoints);
    xSpline.SetSpeed(0.0f);
    // At speed 0 the spline's position stays at its start, yet the proportion below is 1, so
    // something waiting for the end is not left waiting.
    EXPECT_EQ(xSpline.GetPositionFromTime(5.0f, xAt, xTurn), 0.0f);
    EXPECT_EQ(xAt, Tolva_Vector_3(0, 0, 0));
    EXPECT_EQ(xSpline.GetProportionFromTime(5.0f), 1.0f);
    xSpline.SetSpeed(2.0f);
    // The return value is the time left over past the end. The spline lasts 10 / 2 = 5 seconds, so
    // 7 seconds leave 2, and the position stays at the end.
    EXPECT_FLOAT_EQ(xSpline.GetPositionFromTime(7.0f, xAt, xTurn), 2.0f);
    EXPECT_FLOAT_EQ(xAt.z, 10.0f);
    EXPECT_FLOAT_EQ(xSpline.GetProportionFromTime(2.5f), 0.5f);
    // By distance, the return value is the distance actually used: -4 becomes 0 and 40 becomes 10.
    EXPECT_EQ(xSpline.GetPositionFromDistance(-4.0f, xAt, xTurn), 0.0f);
    EXPECT_FLOAT_EQ(xSpline.GetPositionFromDistance(40.0f, xAt, xTurn), 10.0f);

    // One user at a time; bit 0x400 lets an occupied spline count as available.
    EXPECT_TRUE(xSpline.EnterSpline(61u));
    EXPECT_FALSE(xSpline.EnterSpline(62u));
    EXPECT_FALSE(xSpline.IsAvailable());
    EXPECT_TRUE(xSpline.CanUse(61u, false));
    EXPECT_FALSE(xSpline.CanUse(62u, false));
    // Leaving counts only for the occupier, so a call for 62 must not free the spline that 61 is
    // on.
    xSpline.ExitSpline(62u, true);
    EXPECT_EQ(xSpline.GetOccupierGuid(), 61u);
    xSpline.ExitSpline(61u, false);
    EXPECT_TRUE(xSpline.IsAvailable());

    // Each event is a distance along the spline and a number. Distances are read back by index,
    // and an index past the last event gives 0.
    xSpline.SetEvents({{2.5f, 7}, {8.0f, 9}});
    Tolva_Chunk_Memory_Stream xOut(1024u);
    xSpline.WriteToChunkStream(xOut);
    Tolva_ServerNode_GS2Spline xRead(Tolva_ServerNode_GS2Spline::kusClassID, 8201u);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    EXPECT_FLOAT_EQ(xRead.GetLength(), 10.0f);
    EXPECT_EQ(xRead.GetSpeed(), 2.0f);
    EXPECT_EQ(xRead.GetSplineEventDistance(1), 8.0f);
    EXPECT_EQ(xRead.GetSplineEventDistance(2), 0.0f);
    Tolva_Chunk_Memory_Stream xCut(xOut.GetBuffer(), xOut.GetPosition() - 3);
    Tolva_ServerNode_GS2Spline xShort(Tolva_ServerNode_GS2Spline::kusClassID, 8202u);
    EXPECT_FALSE(xShort.ReadFromChunkStream(xCut));
    // A refused record leaves the new spline at its default speed of 1, although the speed had
    // been in the bytes before the cut.
    EXPECT_EQ(xShort.GetSpeed(), 1.0f);
}

// The record carries the spline's occupier with its occupied bit, so the
// occupier that leaves a read spline frees it again (a record that named
// none kept the read spline occupied for good, and a truck whose loop runs
// over it stopped before it). A version 1 record names none; a record cut
// short before the occupier is refused.
TEST(AISplineNode, TheOccupierComesBackWithTheRecord)
{
    Tolva_ServerNode_GS2Spline xSpline(Tolva_ServerNode_GS2Spline::kusClassID, 8210u);
    xSpline.SetEntityActive(true);
    ASSERT_TRUE(xSpline.EnterSpline(19800u));
    Tolva_Chunk_Memory_Stream xOut(1024u);
    xSpline.WriteToChunkStream(xOut);
    // Kept as plain bytes, because each block below reads its own full, aged or shortened form of
    // the same record.
    std::vector<unsigned char> const aucRecord(static_cast<unsigned char const*>(xOut.GetBuffer()),
                                               static_cast<unsigned char const*>(xOut.GetBuffer()) + xOut.GetPosition());
    {
        Tolva_ServerNode_GS2Spline xRead(Tolva_ServerNode_GS2Spline::kusClassID, 8211u);
        // The record does not have to be relied on for the active state here: with the spline
        // active, the occupier alone decides whether it is available.
        xRead.SetEntityActive(true);
        Tolva_Chunk_Memory_Stream xIn(aucRecord.data(), static_cast<unsigned int>(aucRecord.size()));
        ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
        EXPECT_TRUE(xRead.IsOccupied());
        EXPECT_EQ(xRead.GetOccupierGuid(), 19800u);
        EXPECT_FALSE(xRead.EnterSpline(19801u));
        xRead.ExitSpline(19800u, false);
        EXPECT_FALSE(xRead.IsOccupied());
        EXPECT_TRUE(xRead.IsAvailable());
    }
    {
        // Version 1: the gamescene part's five words end at the tree.
        std::vector<unsigned char> aucOld(aucRecord.begin(), aucRecord.end() - 4);
        // Dropping the last four bytes removes the occupier. Of the five words that remain in this
        // part, the version is the first, 20 bytes from the end.
        unsigned int const uOld = 1;
        std::memcpy(aucOld.data() + aucOld.size() - 20, &uOld, 4);
        Tolva_ServerNode_GS2Spline xRead(Tolva_ServerNode_GS2Spline::kusClassID, 8212u);
        Tolva_Chunk_Memory_Stream xIn(aucOld.data(), static_cast<unsigned int>(aucOld.size()));
        ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
        EXPECT_TRUE(xRead.IsOccupied());
        EXPECT_EQ(xRead.GetOccupierGuid(), Tolva_ServerNode_GS2Spline::kuNoGuid);
    }
    {
        Tolva_ServerNode_GS2Spline xShort(Tolva_ServerNode_GS2Spline::kusClassID, 8213u);
        Tolva_Chunk_Memory_Stream xIn(aucRecord.data(), static_cast<unsigned int>(aucRecord.size() - 2));
        // The cut falls inside the occupier's guid, so the version promises a field that is not
        // completely there.
        EXPECT_FALSE(xShort.ReadFromChunkStream(xIn));
        EXPECT_EQ(xShort.GetOccupierGuid(), Tolva_ServerNode_GS2Spline::kuNoGuid);
    }
}

TEST(AICoverpoint, FlagsEmergePointsAndCoverDirection)
{
    Tolva_ServerNode_Coverpoint xCover(Tolva_ServerNode_Coverpoint::kusClassID, 8300u);
    EXPECT_EQ(xCover.GetNearestWaypoint(), Tolva_ServerNode_Coverpoint::kuNoWaypoint);
    // A cover point can be found by its guid from the moment it is constructed, without any
    // registration by the test.
    EXPECT_EQ(Tolva_ServerNode_Coverpoint::FindCoverpoint(8300u), &xCover);
    xCover.SetPosition(Tolva_Vector_3(10.0f, 0.0f, 10.0f));

    // Unturned, the cover faces +z: threats in front are covered against.
    EXPECT_TRUE(xCover.ProvidesCoverFrom(Tolva_Vector_3(10.0f, 5.0f, 30.0f), false));
    EXPECT_FALSE(xCover.ProvidesCoverFrom(Tolva_Vector_3(10.0f, 0.0f, 0.0f), true));
    EXPECT_FALSE(xCover.ProvidesCoverFrom(Tolva_Vector_3(NAN, 0.0f, 30.0f), false));
    // A quarter turn about the vertical turns it to +x.
    xCover.SetOrientation(Tolva_Quat(0.0f, 0.70710678f, 0.0f, 0.70710678f));
    // The point at (20,0,10) lies along +x from the cover, the direction it faces after the turn.
    // The one at (5,0,20) would have been in front before the turn and is now behind.
    EXPECT_TRUE(xCover.ProvidesCoverFrom(Tolva_Vector_3(20.0f, 0.0f, 10.0f), false));
    EXPECT_FALSE(xCover.ProvidesCoverFrom(Tolva_Vector_3(5.0f, 0.0f, 20.0f), false));

    // High cover without emerge points hides but never looks out.
    EXPECT_FALSE(xCover.ProvidesCoverFromAndCanSeePosition(Tolva_Vector_3(20.0f, 0.0f, 10.0f)));
    // Low cover can be looked over, so it needs no emerge points to see the threat it hides from.
    // The flag is added to the existing ones, because the same word also holds the emerge count
    // and the nearest waypoint.
    xCover.SetFlags(xCover.GetFlags() | Tolva_ServerNode_Coverpoint::kuFlagLowCover);
    EXPECT_TRUE(xCover.ProvidesCoverFromAndCanSeePosition(Tolva_Vector_3(20.0f, 0.0f, 10.0f)));
    EXPECT_EQ(xCover.GetCharacterHeightForCover(), Tolva_ServerNode_Coverpoint::GetLowCoverCharacterHeight());

    Tolva_Vector_3 const axPositions[] = {Tolva_Vector_3(9.0f, 0.0f, 10.0f), Tolva_Vector_3(11.0f, 0.0f, 10.0f)};
    Tolva_Vector_3 const axAngles[] = {Tolva_Vector_3(0.0f, 1.5f, 0.0f), Tolva_Vector_3(0.0f, -1.5f, 0.0f)};
    ASSERT_TRUE(xCover.SetEmergePoints(axPositions, axAngles, 2));
    EXPECT_EQ(xCover.GetNumEmergePoints(), 2u);
    EXPECT_EQ(xCover.GetEmergePointPosition(1).x, 11.0f);
    EXPECT_EQ(xCover.GetEmergePointOrientation(1).y, -1.5f);
    // An index past the last point gives a zero vector, even the largest unsigned value, which a
    // check done with index + 1 would wrap around to 0 and accept.
    EXPECT_EQ(xCover.GetEmergePointPosition(2).x, 0.0f);
    EXPECT_EQ(xCover.GetEmergePointPosition(0xFFFFFFFFu).x, 0.0f);
    Tolva_Vector_3 const xNaN(NAN, 0.0f, 0.0f);
    // A point that is not a number and a count of 4 are both refused, and the two points set
    // before remain.
    EXPECT_FALSE(xCover.SetEmergePoints(&xNaN, axAngles, 1));
    EXPECT_FALSE(xCover.SetEmergePoints(axPositions, axAngles, 4));
    EXPECT_EQ(xCover.GetNumEmergePoints(), 2u);
    // Raising the count by the flags never shows a point that was dropped.
    ASSERT_TRUE(xCover.SetEmergePoints(axPositions, axAngles, 1));
    // Writes 3 into the count bits directly, going round SetEmergePoints. Point 1 must then read
    // as zero and not as the old x of 11, so dropped points have to be cleared and not just hidden
    // by the count.
    xCover.SetFlags(xCover.GetFlags() | (3u << Tolva_ServerNode_Coverpoint::kuFlagEmergeCountShift));
    EXPECT_EQ(xCover.GetEmergePointPosition(1).x, 0.0f);
    // Both outputs start at 9, so a sum of 0 shows that the call wrote both of them.
    unsigned char ucA = 9, ucB = 9;
    xCover.EmergePointTestFunction(0, Tolva_Vector_3(1.0f, 0.0f, 0.0f), ucA, ucB);
    EXPECT_EQ(ucA + ucB, 0);

    Tolva_ServerNode_Coverpoint::BuildKDTree();
    unsigned int uFound = 0;
    // The cover stands at (10,0,10), 1 away from the centre of the search and inside the range of
    // 2.
    Tolva_ServerNode_Coverpoint::GetCoverNodeKDTree().FindAllInRange(Tolva_Vector_3(10.0f, 0.0f, 11.0f), 2.0f,
                                                                   [&](Tolva_KDTree::Entry const& rx) { uFound = rx.m_uGuid; });
    EXPECT_EQ(uFound, 8300u);
    Tolva_ServerNode_Coverpoint::ResetKDTree();
}

TEST(AICoverpoint, RecordsRoundTripAndRefuse)
{
    Tolva_ServerNode_Coverpoint xCover(Tolva_ServerNode_Coverpoint::kusClassID, 8310u);
    xCover.SetPosition(Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    Tolva_Vector_3 const axPositions[] = {Tolva_Vector_3(4.0f, 5.0f, 6.0f), Tolva_Vector_3(7.0f, 8.0f, 9.0f)};
    Tolva_Vector_3 const axAngles[] = {Tolva_Vector_3(0.1f, 0.2f, 0.3f), Tolva_Vector_3(0.4f, 0.5f, 0.6f)};
    ASSERT_TRUE(xCover.SetEmergePoints(axPositions, axAngles, 2));
    // The flag word is shared: the upper 16 bits are the nearest waypoint, here 42, and the lower
    // 16 are flags and the emerge count, which are kept.
    xCover.SetFlags((xCover.GetFlags() & 0xFFFFu) | (42u << 16) | Tolva_ServerNode_Coverpoint::kuFlagLowCover);
    Tolva_Chunk_Memory_Stream xOut(512u);
    xCover.WriteToChunkStream(xOut);
    std::vector<unsigned char> const xRecord(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());

    Tolva_ServerNode_Coverpoint xRead(Tolva_ServerNode_Coverpoint::kusClassID, 8311u);
    Tolva_Chunk_Memory_Stream xIn(xRecord.data(), static_cast<unsigned int>(xRecord.size()));
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    EXPECT_EQ(xRead.GetFlags(), xCover.GetFlags());
    EXPECT_EQ(xRead.GetNearestWaypoint(), 42u);
    EXPECT_TRUE(xRead.IsLowCover());
    EXPECT_EQ(xRead.GetEmergePointPosition(1).z, 9.0f);
    EXPECT_EQ(xRead.GetEmergePointOrientation(0).z, 0.3f);
    // The reader used exactly the bytes that were written. Reading too few or too many would throw
    // off whatever follows the record in a level file.
    EXPECT_EQ(xIn.GetPosition(), xRecord.size());

    // The cover point's own part: version, flags, two emerge points of 24 bytes.
    size_t const uOwn = xRecord.size() - 8 - 48;
    struct Case
    {
        char const* szName;
        std::vector<unsigned char> xBytes;
    };
    std::vector<Case> xCases;
    xCases.push_back({"cut short in the emerge points", std::vector<unsigned char>(xRecord.begin(), xRecord.end() - 1)});
    // Six bytes of this part remain: the whole version and half of the flag word.
    xCases.push_back({"cut short before the flags", std::vector<unsigned char>(xRecord.begin(), xRecord.begin() + uOwn + 6)});
    std::vector<unsigned char> xVersion = xRecord;
    unsigned int const uVersion = 1000;
    std::memcpy(xVersion.data() + uOwn, &uVersion, 4);
    xCases.push_back({"unknown version", xVersion});
    std::vector<unsigned char> xNaN = xRecord;
    float const fNaN = NAN;
    // The last float in the record is the z angle of the second emerge point. Everything before it
    // is valid, so the reader has to check the values up to the very end before it keeps any.
    std::memcpy(xNaN.data() + xNaN.size() - 4, &fNaN, 4);
    xCases.push_back({"emerge angle not a number", xNaN});
    for (Case const& rxCase : xCases)
    {
        Tolva_ServerNode_Coverpoint xBad(Tolva_ServerNode_Coverpoint::kusClassID, 8312u);
        Tolva_Chunk_Memory_Stream xBadIn(rxCase.xBytes.data(), static_cast<unsigned int>(rxCase.xBytes.size()));
        EXPECT_FALSE(xBad.ReadFromChunkStream(xBadIn)) << rxCase.szName;
        // A new cover point must look untouched after a refusal, with no emerge points and no
        // waypoint, even though the valid flags came earlier in the record.
        EXPECT_EQ(xBad.GetNumEmergePoints(), 0u) << rxCase.szName;
        EXPECT_EQ(xBad.GetNearestWaypoint(), Tolva_ServerNode_Coverpoint::kuNoWaypoint) << rxCase.szName;
    }
}

TEST(AIGuardZone, RandomFreeGuardPointAndRecords)
{
    Tolva_ServerNode_GuardZone xZone(Tolva_ServerNode_GuardZone::kusClassID, 8400u);
    EXPECT_EQ(xZone.GetRandomUnoccupiedGuardPoint(), nullptr);
    Tolva_ServerNode_OrientedNode xFirst(Tolva_ServerNode_OrientedNode::kusClassID, 8401u);
    Tolva_ServerNode_OrientedNode xSecond(Tolva_ServerNode_OrientedNode::kusClassID, 8402u);
    Tolva_ServerEntity_Node xPlain(Tolva_ServerEntity_Node::kusClassID, 8403u);
    // A plain node, a guid nobody has and the two guard points.
    unsigned int const auLinks[] = {8403u, 8499u, 8401u, 8402u};
    xZone.SetLinks(auLinks, 4);
    Tolva_Random::s_xSharedGenerator.Seed(5u, 7u);
    std::set<unsigned int> xSeen;
    // With two candidates, 64 draws are enough to see both, and the fixed seed makes the result
    // repeatable.
    for (int i = 0; i < 64; ++i)
    {
        Tolva_ServerNode_OrientedNode* const pxPoint = xZone.GetRandomUnoccupiedGuardPoint();
        ASSERT_NE(pxPoint, nullptr);
        xSeen.insert(pxPoint->GetGuid());
    }
    EXPECT_EQ(xSeen, (std::set<unsigned int>{8401u, 8402u}));
    xFirst.SetIsOccupied(true);
    // With one guard point taken, each draw must give the other one, not just most of them.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(xZone.GetRandomUnoccupiedGuardPoint(), &xSecond);
    xSecond.SetIsOccupied(true);
    EXPECT_EQ(xZone.GetRandomUnoccupiedGuardPoint(), nullptr);

    Tolva_Chunk_Memory_Stream xOut(256u);
    xZone.WriteToChunkStream(xOut);
    Tolva_ServerNode_GuardZone xRead(Tolva_ServerNode_GuardZone::kusClassID, 8404u);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    EXPECT_EQ(xRead.GetNumLinks(), 4u);
    EXPECT_EQ(xRead.GetLinkGuid(3), 8402u);
    std::vector<unsigned char> xVersion(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    unsigned int const uVersion = 1;
    // The guard zone's own part is one version word at the end of the record, after the links.
    // Version 1 is not known to the reader.
    std::memcpy(xVersion.data() + xVersion.size() - 4, &uVersion, 4);
    Tolva_Chunk_Memory_Stream xVersionIn(xVersion.data(), static_cast<unsigned int>(xVersion.size()));
    Tolva_ServerNode_GuardZone xBad(Tolva_ServerNode_GuardZone::kusClassID, 8405u);
    EXPECT_FALSE(xBad.ReadFromChunkStream(xVersionIn));
    Tolva_Chunk_Memory_Stream xCut(xOut.GetBuffer(), xOut.GetPosition() - 1);
    EXPECT_FALSE(xBad.ReadFromChunkStream(xCut));
}

// Records the first byte of each forwarded message, or 0 when there is no payload, and then lets
// the spawn point handle the message as usual.
class LoggingSpawnPoint final : public Tolva_ServerNode_SpawnPoint
{
public:
    explicit LoggingSpawnPoint(unsigned int uGuid) : Tolva_ServerNode_SpawnPoint(kusClassID, uGuid) {}
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        if (pxMessage->usMsgID == Tolva_SpawnMessages::kusMsgForward)
            m_xReceived.push_back(pxMessage->uDataSize ? *static_cast<unsigned char const*>(pxMessage->pData) : 0u);
        return Tolva_ServerNode_SpawnPoint::HandleMessage(pxMessage);
    }
    std::vector<unsigned int> m_xReceived;
};

class AISpawnerForwarding : public Tolva_TestNetwork::NetworkFixture
{
};

TEST_F(AISpawnerForwarding, ForwardingReachesEachListedSpawnPointOnce)
{
    StartLocal();
    m_xEntities.Create();
    auto* const pxFirst = new LoggingSpawnPoint(6200u);
    auto* const pxSecond = new LoggingSpawnPoint(6201u);
    auto* const pxController = new Tolva_ServerNode_SpawnController(Tolva_ServerNode_SpawnController::kusClassID, 6202u);
    // A logging server entity (not a spawn point), the controller itself, a
    // guid nobody has, and the two spawn points.
    pxController->SetSpawnPoints({6000u, 6202u, 6299u, 6201u, 6200u});
    unsigned char aucPayload[3] = {0x5A, 1, 2};
    Tolva_Message xForward;
    xForward.usMsgID = Tolva_SpawnMessages::kusMsgForward;
    xForward.pData = aucPayload;
    xForward.uDataSize = sizeof(aucPayload);
    // The controller's own guid is in its list. Handing the message to itself would make it
    // forward again without end, so it has to leave itself out.
    EXPECT_TRUE(pxController->HandleMessage(&xForward));
    // The forwarded copies are looked for after the network has been updated, which is when they
    // have been delivered.
    Tolva_Network::Update();
    EXPECT_EQ(pxFirst->m_xReceived, std::vector<unsigned int>{0x5Au});
    EXPECT_EQ(pxSecond->m_xReceived, std::vector<unsigned int>{0x5Au});
    // Entity 6000 writes a log line when it gets a message. It is in the list but is no spawn
    // point, so no such line may appear.
    for (std::string const& rxLine : Tolva_TestNetwork::g_xLog)
        EXPECT_EQ(rxLine.find("server entity"), std::string::npos) << rxLine;
    // No payload is needed to be passed on.
    xForward.pData = nullptr;
    xForward.uDataSize = 0;
    pxController->HandleMessage(&xForward);
    Tolva_Network::Update();
    // The second entry is the message without a payload, so an empty message is forwarded like any
    // other.
    EXPECT_EQ(pxFirst->m_xReceived.size(), 2u);
}

// A spawned entity that logs the forwarded messages it receives.
class ForwardLoggingNode final : public Tolva_ServerEntity_Node
{
public:
    explicit ForwardLoggingNode(unsigned int uGuid) : Tolva_ServerEntity_Node(kusClassID, uGuid) {}
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        if (pxMessage->usMsgID == Tolva_SpawnMessages::kusMsgForward)
            ++m_iForwarded;
        return Tolva_ServerEntity_Node::HandleMessage(pxMessage);
    }
    int m_iForwarded = 0;
};

TEST_F(AISpawnerForwarding, ASpawnPointForwardsToEachOfItsEntitiesInPlay)
{
    StartLocal();
    m_xEntities.Create();
    Tolva_Blueprint_System::Initialise();
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(0x11u);
    pxType->GetBlueprints().AllocateBuckets(4);
    auto* const pxBlueprint = new Tolva_Blueprint();
    pxBlueprint->SetHashIDs(0x22u, 0);
    pxType->GetBlueprints().Insert(0x22u, pxBlueprint);
    // Static because the creation hook cannot capture. It is emptied at the start, as a repeated
    // run in the same process would otherwise keep pointers from the run before.
    static std::vector<ForwardLoggingNode*> s_xSpawned;
    s_xSpawned.clear();
    Tolva_ServerNode_SpawnPoint::s_pfnCreateSpawnedEntity = [](Tolva_SpawnEntityCreationData const&) -> Tolva_Entity_Server* {
        // Guids run from 6400 upwards in the order of creation, so the index in the list tells
        // which entity is meant.
        s_xSpawned.push_back(new ForwardLoggingNode(6400u + static_cast<unsigned int>(s_xSpawned.size())));
        return s_xSpawned.back();
    };
    auto* const pxPoint = new Tolva_ServerNode_SpawnPoint(Tolva_ServerNode_SpawnPoint::kusClassID, 6300u);
    pxPoint->SetEntityActive(true);
    pxPoint->SetLimits(5, -1);
    // Written byte by byte with the lowest byte first: the blueprint hash 0x22 is in the first
    // word and the type 0x11 in the second. The parameter and both switches stay 0.
    unsigned char aucSpawn[20] = {0x22, 0, 0, 0, 0x11};
    Tolva_Message xSpawn;
    xSpawn.usMsgID = Tolva_SpawnMessages::kusMsgSpawn;
    xSpawn.pData = aucSpawn;
    xSpawn.uDataSize = sizeof(aucSpawn);
    pxPoint->HandleMessage(&xSpawn);
    pxPoint->HandleMessage(&xSpawn);
    pxPoint->HandleMessage(&xSpawn);
    ASSERT_EQ(s_xSpawned.size(), 3u);
    // The second one leaves play: it gets no copy.
    if (!Tolva_ServerNode_SpawnPoint::DoSpawnedEntityOutOfPlay(s_xSpawned[1]->GetGuid(), true))
        Tolva_ServerNode_SpawnPoint::s_xSpawnedEntityList.Erase(s_xSpawned[1]->GetGuid());
    Tolva_Message xForward;
    xForward.usMsgID = Tolva_SpawnMessages::kusMsgForward;
    EXPECT_TRUE(pxPoint->HandleMessage(&xForward));
    Tolva_Network::Update();
    EXPECT_EQ(s_xSpawned[0]->m_iForwarded, 1);
    // The point forwards to the entities it counts as in play at that moment. The second entity
    // still exists, but its guid has left the point, so its counter stays at 0.
    EXPECT_EQ(s_xSpawned[1]->m_iForwarded, 0);
    EXPECT_EQ(s_xSpawned[2]->m_iForwarded, 1);
    // This test does not use the spawning fixture, so it clears the creation hook, the list and
    // the blueprints itself.
    Tolva_ServerNode_SpawnPoint::s_pfnCreateSpawnedEntity = nullptr;
    Tolva_ServerNode_SpawnPoint::s_xSpawnedEntityList.Clear();
    Tolva_Blueprint_System::Shutdown();
}
} // namespace tolva_ai_markup_test

/*
 * Checks room and portal nodes: which room a position belongs to, how a doorway sets a portal's
 * bounds and facing, and how both kinds of record are written, read and refused. The fixture
 * replaces the line-of-sight callbacks with plain arithmetic on a list of wall planes, so a test
 * decides what a portal's rays can meet. Rooms come from one helper and are found by position
 * through a shared tree, which has to be rebuilt once they exist. Teardown restores the saved
 * callbacks and rebuilds the tree after the test's own rooms have gone.
 */
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_RoomMarkup.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace zt_roommarkup_test
{
using Room = ZT_ServerNode_RoomMarkup;
using Portal = ZT_ServerNode_PortalNode;

// Axis-aligned walls as planes x = value (hit from either side); nothing
// else is hit.
struct Walls
{
    // Static because Test is installed as a plain function pointer and has no object to read from.
    // SetUp empties it, so walls do not carry over between tests.
    static inline std::vector<float> s_afX;
    static bool Test(Tolva_LOS_InputData const* pxQuery, Tolva_LOS_OutputData* pxAnswer)
    {
        // A ray almost parallel to the planes is skipped, since the division below would blow up.
        for (float const fX : s_afX)
            if (std::fabs(pxQuery->direction.x) > 1e-6f)
            {
                // Distance along the ray, provided the direction has unit length: from x = 0
                // towards -x, the wall at -1 gives (-1 - 0) / -1 = 1, and the wall at 1 gives -1,
                // which is behind the origin.
                float const t = (fX - pxQuery->origin.x) / pxQuery->direction.x;
                // Keeps the nearest hit whatever the order of the walls. fHitDistance is not
                // initialised here, so the caller has to start it at a large enough value.
                if (t >= 0.0f && t < pxAnswer->fHitDistance && t < pxQuery->fReach)
                    pxAnswer->fHitDistance = t;
            }
        // The result is true with or without a hit; a miss shows as an unchanged fHitDistance.
        return true;
    }
};

// The boxes are in world coordinates and rxAt does not shift them: the closet spans x 0 to 2 and
// is placed at 1, yet it is expected to hold x = 0.5, which a shifted span of 1 to 3 would miss.
std::unique_ptr<Room> MakeRoom(unsigned int uGuid, std::vector<Tolva_Bounding_Box> const& rxBoxes, Tolva_Vector_3 const& rxAt)
{
    auto pxRoom = std::make_unique<Room>(Room::kusClassID, uGuid);
    for (Tolva_Bounding_Box const& rxBox : rxBoxes)
        pxRoom->GetVolumeGroup().AddVolume(new Tolva_Volume_Cuboid(rxBox, Tolva_Quat()));
    pxRoom->SetPosition(rxAt);
    return pxRoom;
}

class ZT_RoomMarkupTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The callbacks are static and shared with other tests, so the whole set is saved before
        // two of them are replaced.
        m_xSaved = Tolva_LOS::s_xPopulations;
        Tolva_LOS::s_xPopulations.pfnEnvironment = &Walls::Test;
        Tolva_LOS::s_xPopulations.pfnInstances = +[](Tolva_LOS_InputData const*, Tolva_LOS_OutputData*) { return false; };
        Walls::s_afX.clear();
    }
    void TearDown() override
    {
        Tolva_LOS::s_xPopulations = m_xSaved;
        // Rooms are locals of the test bodies and are destroyed before this runs, so the rebuilt
        // tree starts the next test without them.
        Room::RebuildRoomTree();
    }
    Tolva_LOS::Populations m_xSaved{};
};

TEST_F(ZT_RoomMarkupTest, TheSmallestRoomHoldingAPositionWins)
{
    // A hall of 20 x 4 x 20 with a 2 x 2 x 2 closet inside it, and a room
    // made of two boxes whose sum is larger than the closet.
    std::unique_ptr<Room> const pxHall = MakeRoom(10, {Tolva_Bounding_Box(-10, 10, -4, 0, -10, 10)}, Tolva_Vector_3());
    std::unique_ptr<Room> const pxCloset = MakeRoom(11, {Tolva_Bounding_Box(0, 2, -2, 0, 0, 2)}, Tolva_Vector_3(1, -1, 1));
    std::unique_ptr<Room> const pxPair =
        MakeRoom(12, {Tolva_Bounding_Box(1, 3, -2, 0, 1, 3), Tolva_Bounding_Box(20, 30, -2, 0, 20, 30)}, Tolva_Vector_3(2, -1, 2));
    Room::RebuildRoomTree();
    struct Case
    {
        Tolva_Vector_3 xAt;
        unsigned int uRoom;
    };
    // By volume the closet is 8, the pair 8 + 10 x 2 x 10 = 208 and the hall 1600. At x = 25 the
    // hall, which ends at 10, is out of the running. At 50 nothing holds the point, and the answer
    // is kuNoRoom rather than the nearest room.
    Case const axCases[] = {
        {Tolva_Vector_3(-5, -1, -5), 10},     // the hall alone
        {Tolva_Vector_3(0.5f, -1, 0.5f), 11}, // hall and closet: the closet
        {Tolva_Vector_3(1.5f, -1, 1.5f), 11}, // all three: the closet (8 against 8 + 200)
        {Tolva_Vector_3(25, -1, 25), 12},     // the pair's far box
        {Tolva_Vector_3(50, -1, 50), Room::kuNoRoom},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(rxCase.uRoom, Room::GetRoomThatContainsPosition(rxCase.xAt)) << rxCase.xAt.x;
}

TEST_F(ZT_RoomMarkupTest, ARoomThatGoesLeavesTheTree)
{
    std::unique_ptr<Room> pxRoom = MakeRoom(13, {Tolva_Bounding_Box(-1, 1, -1, 1, -1, 1)}, Tolva_Vector_3());
    Room::RebuildRoomTree();
    EXPECT_EQ(13u, Room::GetRoomThatContainsPosition(Tolva_Vector_3()));
    pxRoom.reset();
    // No rebuild comes between the reset and this lookup, so destroying a room must itself take it
    // out of the tree.
    EXPECT_EQ(Room::kuNoRoom, Room::GetRoomThatContainsPosition(Tolva_Vector_3()));
}

TEST_F(ZT_RoomMarkupTest, ADoorwayTurnsThePortalToFaceOutOfItsRoom)
{
    // Walls 1 m either side along the portal's first axis (x), open along
    // its third (z); the room lies on -z, or on +z.
    Walls::s_afX = {-1.0f, 1.0f};
    for (float const fRoomZ : {-5.0f, 5.0f})
    {
        // The box spans z -10 to 10 in both passes, so the room's position alone tells on which
        // side of the portal it lies.
        std::unique_ptr<Room> const pxRoom = MakeRoom(20, {Tolva_Bounding_Box(-1, 1, -3, 0, -10, 10)}, Tolva_Vector_3(0, -1, fRoomZ));
        Portal xPortal(Portal::kusClassID, 21);
        xPortal.SetPosition(Tolva_Vector_3(0, -1, 0));
        xPortal.SetParentRoomGuid(20);
        xPortal.AutoComputePortalSize();
        Tolva_Matrix_3x3 xTurned;
        xPortal.GetOrientation(xTurned);
        float const fAway = fRoomZ < 0.0f ? 1.0f : -1.0f;
        // Element 8 is the last diagonal entry, so it is the z component of the third axis whether
        // the matrix is stored by rows or by columns.
        EXPECT_NEAR(fAway, xTurned.m[8], 0.01f) << fRoomZ;  // the third axis points away
        float const* const pfBounds = xPortal.GetPortalBounds();
        // The x pair comes from the walls. No wall can stop a vertical ray, so the y pair reaches
        // 25 either way from the portal's y of -1. Both passes expect the same bounds although the
        // portal faces opposite ways.
        float const afExpected[6] = {-1, 1, -26, 24, -0.1f, 0.1f};
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(afExpected[i], pfBounds[i], 1e-4f) << fRoomZ << " bound " << i;
        Tolva_Quat xKept;
        xPortal.GetOrientation(xKept);
        // Absolute values, because a quaternion and its negative are the same rotation.
        EXPECT_NEAR(std::fabs(xKept.w), std::fabs(xPortal.GetPortalOrientation().w), 0.01f);
    }
}

TEST_F(ZT_RoomMarkupTest, APortalWithoutARoomOrOnItsCentreKeepsItsOrientation)
{
    Walls::s_afX = {-1.0f, 1.0f};
    // A turn of 45 degrees about y (sine and cosine of 22.5), so snapping to an axis would show.
    Tolva_Quat const xPlaced(0.0f, 0.38268343f, 0.0f, 0.92387953f);
    std::unique_ptr<Room> const pxRoom = MakeRoom(30, {Tolva_Bounding_Box(-1, 1, -3, 0, -1, 1)}, Tolva_Vector_3(0, -1, 0));
    // 999 names no room. Room 30 stands exactly where the portal does, so there is no direction to
    // face away from.
    for (unsigned int const uParent : {999u, 30u})
    {
        Portal xPortal(Portal::kusClassID, 31);
        xPortal.SetPosition(Tolva_Vector_3(0, -1, 0));
        xPortal.SetOrientation(xPlaced);
        unsigned int const uBefore = xPortal.GetCompressedOrientation();
        xPortal.SetParentRoomGuid(uParent);
        xPortal.AutoComputePortalSize();
        EXPECT_EQ(uBefore, xPortal.GetCompressedOrientation()) << uParent;
        float const fWidth = xPortal.GetPortalBounds()[1] - xPortal.GetPortalBounds()[0];
        // Compares two truths: without a room the width stays 0, while with room 30 the portal is
        // still sized although it is not turned.
        EXPECT_EQ(uParent == 999u, fWidth == 0.0f) << uParent;
    }
}

TEST_F(ZT_RoomMarkupTest, RecordsReadBackAndOldVersionsRead)
{
    std::unique_ptr<Room> const pxRoom = MakeRoom(40, {Tolva_Bounding_Box(-1, 1, -1, 1, -1, 1)}, Tolva_Vector_3(1, 2, 3));
    pxRoom->SetRoomGuids({5, 6, 7});
    Tolva_Chunk_Memory_Stream xRoomOut(256u);
    pxRoom->WriteToChunkStream(xRoomOut);
    Room xRoomIn(Room::kusClassID, 41);
    Tolva_Chunk_Memory_Stream xRoomBytes(xRoomOut.GetBuffer(), xRoomOut.GetPosition());
    ASSERT_TRUE(xRoomIn.ReadFromChunkStream(xRoomBytes));
    EXPECT_EQ((std::vector<unsigned int>{5, 6, 7}), xRoomIn.GetRoomGuids());
    EXPECT_EQ(1u, xRoomIn.GetVolumeGroup().GetNumVolumes());

    Portal xPortal(Portal::kusClassID, 42);
    xPortal.SetParentRoomGuid(40);
    xPortal.SetPortalFlag(true);
    xPortal.SetPosition(Tolva_Vector_3(4, 5, 6));
    Tolva_Chunk_Memory_Stream xOut(256u);
    xPortal.WriteToChunkStream(xOut);
    std::vector<unsigned char> axV5(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    // Version 3: eight bools to skip, then the node's record.
    std::vector<unsigned char> axV3 = {3, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};
    // The nine bytes left out are the 4-byte version, the 4-byte parent guid and the 1-byte flag.
    axV3.insert(axV3.end(), axV5.begin() + 9, axV5.end());
    std::vector<unsigned char> axV9 = axV5;
    // The version is stored low byte first, so this one byte turns 5 into 9 and leaves the rest of
    // the record valid.
    axV9[0] = 9;
    struct Case
    {
        std::vector<unsigned char> const* paxBytes;
        bool bRead;
        unsigned int uParent;
    };
    // Version 3 carries no parent guid, so the portal keeps 999 but still takes its position. A
    // refused record must leave both as they were.
    for (Case const& rxCase : {Case{&axV5, true, 40u}, Case{&axV3, true, 999u}, Case{&axV9, false, 999u}})
    {
        Portal xIn(Portal::kusClassID, 43);
        Tolva_Chunk_Memory_Stream xBytes(rxCase.paxBytes->data(), static_cast<unsigned int>(rxCase.paxBytes->size()));
        EXPECT_EQ(rxCase.bRead, xIn.ReadFromChunkStream(xBytes)) << int((*rxCase.paxBytes)[0]);
        EXPECT_EQ(rxCase.uParent, xIn.GetParentRoomGuid());
        EXPECT_EQ(rxCase.bRead ? 4.0f : 0.0f, xIn.GetPosition().x);
    }
}

TEST_F(ZT_RoomMarkupTest, RoomGuidCountsPastTheBytesAreRefused)
{
    Room xRoom(Room::kusClassID, 50);
    Tolva_Chunk_Memory_Stream xOut(256u);
    xRoom.WriteToChunkStream(xOut);
    std::vector<unsigned char> axBytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    // The count sits after the node's record, before the volume group's
    // (12 bytes at the end for an empty group at version 1).
    size_t const uCountAt = axBytes.size() - 12 - 4;
    // Sets the top byte of a count of 0, giving 0x40000000. Times 4 bytes per guid that is 2^32,
    // which wraps to 0 in 32 bits, so a size check has to survive the overflow as well.
    axBytes[uCountAt + 3] = 0x40;
    Room xIn(Room::kusClassID, 51);
    // A guid set beforehand shows that the refused read leaves the old list alone.
    xIn.SetRoomGuids({9});
    Tolva_Chunk_Memory_Stream xBytes(axBytes.data(), static_cast<unsigned int>(axBytes.size()));
    EXPECT_FALSE(xIn.ReadFromChunkStream(xBytes));
    EXPECT_EQ(std::vector<unsigned int>{9}, xIn.GetRoomGuids());
}

TEST_F(ZT_RoomMarkupTest, ClassTests)
{
    Room xRoom(Room::kusClassID, 60);
    Portal xPortal(Portal::kusClassID, 61);
    EXPECT_TRUE(xRoom.IsBaseOrDerivativeOf(0x802D));
    EXPECT_FALSE(xRoom.IsBaseOrDerivativeOf(0x8024));
    EXPECT_TRUE(xPortal.IsBaseOrDerivativeOf(0x8024));
    EXPECT_FALSE(xPortal.IsBaseOrDerivativeOf(0x802D));
}
} // namespace zt_roommarkup_test

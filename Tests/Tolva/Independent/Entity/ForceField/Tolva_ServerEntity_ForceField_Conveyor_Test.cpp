// The conveyor entity: its records, the physics fields it owns, their
// activation, and the client half that exists only without a server.
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/ForceField/Tolva_ServerEntity_ForceField_Conveyor.h"
#include "Tolva/Independent/Physics/ForceFields/Tolva_Physics_ForceField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace Tolva_ServerEntity_ForceField_Conveyor_Test
{
using Server = Tolva_ServerEntity_ForceField_Conveyor;
using Client = Tolva_ClientEntity_ForceField_Conveyor;
using Field = Tolva_Physics_ForceField;

// One conveyor volume as WriteRecord puts it in a stream. The box is relative to the entity's
// position, so the same spec lands elsewhere for a conveyor placed elsewhere.
struct VolumeSpec
{
    Tolva_Bounding_Box xBox;
    Tolva_Quat xOrientation;
};

class ConveyorEntityTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    // Clearing the field list after the base set-up lets every test compare Field::GetCount() with
    // an absolute number.
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        Field::ResetAll();
    }
    // Read leaves the conveyors it creates undeleted, so the entity reset comes first, then the
    // fields, and the base fixture goes down last.
    void TearDown() override
    {
        Tolva_Entity_System::ResetBeforeLoad();
        Field::ResetAll();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }

    // A conveyor record at (10, 0, 0), active or not.
    static void WriteRecord(Tolva_Chunk_Memory_Stream& rxOut, unsigned int uVersion, bool bActive, Tolva_Vector_3 const& rxVelocity,
                            std::vector<VolumeSpec> const& xVolumes, Tolva_Euler_3 xOrientation = {0.1f, 0.2f, 0.3f})
    {
        // A throwaway conveyor that only supplies the placement part of the record; its GUID 990
        // differs from those the tests read into.
        Server xPlacement(990);
        xPlacement.SetPositionAndOrientation(Tolva_Vector_3(10.0f, 0.0f, 0.0f), Tolva_Matrix_3x3());
        xPlacement.SetEntityActive(bActive);
        rxOut << uVersion;
        // The qualified call bypasses virtual dispatch and writes the base class part alone. The
        // version word before it and the conveyor data after it are written by hand, which lets a
        // test choose any version.
        xPlacement.Tolva_ServerEntity_ActivatableWithPosition::WriteToChunkStream(rxOut);
        // The volume count closes the fixed part, so in a record without volumes it is the last
        // four bytes. DamagedRecordsAreRefused relies on that to overwrite it.
        rxOut << rxVelocity.x << rxVelocity.y << rxVelocity.z << xOrientation.x << xOrientation.y << xOrientation.z
              << static_cast<unsigned int>(xVolumes.size());
        // Ten floats per volume: min and max paired axis by axis, then the quaternion with w last.
        for (VolumeSpec const& rxVolume : xVolumes)
            rxOut << rxVolume.xBox.minX << rxVolume.xBox.maxX << rxVolume.xBox.minY << rxVolume.xBox.maxY << rxVolume.xBox.minZ
                  << rxVolume.xBox.maxZ << rxVolume.xOrientation.x << rxVolume.xOrientation.y << rxVolume.xOrientation.z
                  << rxVolume.xOrientation.w;
    }
    static Server& Read(Tolva_Chunk_Memory_Stream const& rxOut, unsigned int uGuid = 100, bool bExpect = true)
    {
        // A GUID already in the list is read over in place, so calling Read twice with the same
        // GUID exercises a reload of a live conveyor.
        Server* pxServer = Server::s_xList.FindEntity(uGuid, true);
        if (pxServer == nullptr)
            pxServer = new Server(uGuid);
        // Only the bytes written are handed on, not the whole 512-byte buffer, so the reader meets
        // the true end of the record.
        Tolva_Chunk_Memory_Stream xIn(rxOut.GetBuffer(), rxOut.GetPosition());
        // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and this
        // function has to return a reference.
        EXPECT_EQ(pxServer->ReadFromChunkStream(xIn), bExpect);
        return *pxServer;
    }
    static std::vector<VolumeSpec> TwoVolumes()
    {
        // The first box has its centre at (0, 1, 0) and half extents (1, 1, 3). The second has its
        // centre at x = 3 and is turned 90 degrees about y, as sin 45 = cos 45 = 0.7071.
        return {{{-1.0f, 1.0f, 0.0f, 2.0f, -3.0f, 3.0f}, Tolva_Quat()},
                {{2.0f, 4.0f, 0.0f, 1.0f, 0.0f, 1.0f}, Tolva_Quat(0.0f, 0.70710678f, 0.0f, 0.70710678f)}};
    }
};

TEST_F(ConveyorEntityTest, EachVolumeBecomesAFieldAboutTheEntityPosition)
{
    Tolva_Chunk_Memory_Stream xOut(512u);
    WriteRecord(xOut, 1, true, {0.0f, 0.0f, 2.0f}, TwoVolumes());
    Server& rxConveyor = Read(xOut);
    Tolva_ForceField_ConveyorVolumes const& rxVolumes = rxConveyor.GetVolumes();
    ASSERT_EQ(rxVolumes.GetVolumeCount(), 2u);
    EXPECT_EQ(Field::GetCount(), 2u);
    Tolva_Physics_ForceField_Conveyor const* const pxFirst = rxVolumes.GetField(0);
    ASSERT_NE(pxFirst, nullptr);
    EXPECT_TRUE(pxFirst->IsActive());
    // Entity x 10 plus box centre (-1 + 1) / 2 = 0 gives 10; on y, 0 + (0 + 2) / 2 = 1.
    EXPECT_EQ(pxFirst->GetOBB().centre.x, 10.0f);
    EXPECT_EQ(pxFirst->GetOBB().centre.y, 1.0f);
    EXPECT_EQ(pxFirst->GetOBB().halfExtents.z, 3.0f);
    EXPECT_EQ(pxFirst->GetVelocity().z, 2.0f);
    Tolva_Physics_ForceField_Conveyor const* const pxSecond = rxVolumes.GetField(1);
    // 10 + (2 + 4) / 2 = 13: the volume's own rotation turns its axes but does not swing its
    // centre round the entity.
    EXPECT_EQ(pxSecond->GetOBB().centre.x, 13.0f);
    // The absolute value accepts a turn in either direction; the box's first axis must now lie
    // along z.
    EXPECT_NEAR(std::fabs(pxSecond->GetOBB().axes[0].z), 1.0f, 1e-5f);   // a quarter turn about y
    // The record's orientation is kept in version 1.
    EXPECT_EQ(rxVolumes.GetOrientation(), Tolva_Euler_3(0.1f, 0.2f, 0.3f));

    Tolva_Chunk_Memory_Stream xAgain(512u);
    rxConveyor.WriteToChunkStream(xAgain);
    // Equal lengths are asserted first so that memcmp compares two complete records, version word
    // included.
    ASSERT_EQ(xAgain.GetPosition(), xOut.GetPosition());
    EXPECT_EQ(0, std::memcmp(xAgain.GetBuffer(), xOut.GetBuffer(), xOut.GetPosition()));
}

TEST_F(ConveyorEntityTest, VersionZeroFacesAlongTheVelocityAndVersionTwoMakesNoFields)
{
    Tolva_Chunk_Memory_Stream xOld(512u);
    WriteRecord(xOld, 0, true, {1.0f, 0.0f, 0.0f}, TwoVolumes());
    Tolva_Euler_3 const xAngles = Read(xOld).GetVolumes().GetOrientation();
    Tolva_Matrix_3x3 xFacing;
    xAngles.ToMatrix(xFacing);
    // Forward (the third column) is the velocity's direction.
    EXPECT_NEAR(xFacing.m[2], 1.0f, 1e-5f);
    EXPECT_NEAR(xFacing.m[5], 0.0f, 1e-5f);
    EXPECT_NEAR(xFacing.m[8], 0.0f, 1e-5f);

    Tolva_Chunk_Memory_Stream xNew(512u);
    WriteRecord(xNew, 2, true, {1.0f, 0.0f, 0.0f}, TwoVolumes());
    // A separate GUID keeps the first conveyor and its two fields alive. The version 2 record is
    // still accepted; it just yields no volumes.
    Server& rxNew = Read(xNew, 101);
    EXPECT_EQ(rxNew.GetVolumes().GetVolumeCount(), 0u);
    EXPECT_FALSE(rxNew.GetVolumes().HasPhysicsFields());
    EXPECT_EQ(Field::GetCount(), 2u);   // the first conveyor's only
}

TEST_F(ConveyorEntityTest, AnInactiveConveyorMakesInactiveFieldsThatActivationWakes)
{
    Tolva_Chunk_Memory_Stream xOut(512u);
    WriteRecord(xOut, 1, false, {1.0f, 0.0f, 0.0f}, TwoVolumes());
    Server& rxConveyor = Read(xOut);
    // Finishing the load must not wake the fields of a conveyor whose record says inactive.
    rxConveyor.PostLoadInitialise();
    EXPECT_FALSE(rxConveyor.GetVolumes().GetField(0)->IsActive());
    rxConveyor.SetEntityActive(true);
    EXPECT_TRUE(rxConveyor.GetVolumes().GetField(0)->IsActive());
    EXPECT_TRUE(rxConveyor.GetVolumes().GetField(1)->IsActive());
    rxConveyor.SetEntityActive(false);
    EXPECT_FALSE(rxConveyor.GetVolumes().GetField(1)->IsActive());
}

// Reading a record over a live conveyor used to add a second set of fields
// and leave the first in the physics world.
TEST_F(ConveyorEntityTest, ASecondReadReplacesTheFieldsAndAResetLeavesNothingToFreeTwice)
{
    Tolva_Chunk_Memory_Stream xOut(512u);
    WriteRecord(xOut, 1, true, {1.0f, 0.0f, 0.0f}, TwoVolumes());
    Server& rxConveyor = Read(xOut);
    // Same default GUID 100, so this reads into rxConveyor again; the count must stay 2, not reach
    // 4.
    Read(xOut);
    EXPECT_EQ(Field::GetCount(), 2u);
    Tolva_Chunk_Memory_Stream xOne(512u);
    WriteRecord(xOne, 1, true, {1.0f, 0.0f, 0.0f}, {TwoVolumes()[0]});
    Read(xOne);
    EXPECT_EQ(Field::GetCount(), 1u);

    // The fields vanish while the conveyor still lives, so its lookups must give null instead of
    // stale pointers.
    Field::ResetAll();
    EXPECT_EQ(rxConveyor.GetVolumes().GetField(0), nullptr);
    rxConveyor.SetEntityActive(false);   // no field left to touch
    delete &rxConveyor;                  // and none to free again
    EXPECT_EQ(Field::GetCount(), 0u);
}

TEST_F(ConveyorEntityTest, DamagedRecordsAreRefused)
{
    Tolva_Chunk_Memory_Stream xOut(512u);
    WriteRecord(xOut, 1, true, {1.0f, 0.0f, 0.0f}, TwoVolumes());
    // A cut at 2 splits the version word, 30 ends after it, and the last one drops only the final
    // quaternion's w. Even then, with the first volume complete, no volume may be kept.
    for (unsigned int uCut : {2u, 30u, xOut.GetPosition() - 4u})
    {
        Tolva_Chunk_Memory_Stream xShort(xOut.GetBuffer(), uCut);
        Server xConveyor(102);
        EXPECT_FALSE(xConveyor.ReadFromChunkStream(xShort));
        EXPECT_EQ(xConveyor.GetVolumes().GetVolumeCount(), 0u);
    }
    Tolva_Chunk_Memory_Stream xHuge(512u);
    WriteRecord(xHuge, 1, true, {1.0f, 0.0f, 0.0f}, {});
    // 0x10000000 volumes of 40 bytes would need about 10.7 GB, while the record holds none.
    unsigned int const uCount = 0x10000000u;
    std::memcpy(xHuge.GetBuffer() + xHuge.GetPosition() - 4, &uCount, 4);
    Read(xHuge, 103, false);
    EXPECT_EQ(Field::GetCount(), 0u);
}

TEST_F(ConveyorEntityTest, TheClientHalfExistsOnlyWithoutAServerAndMakesItsFieldsOnce)
{
    Tolva_Chunk_Memory_Stream xOut(512u);
    WriteRecord(xOut, 1, true, {0.0f, 3.0f, 0.0f}, TwoVolumes());
    Server& rxServer = Read(xOut);
    Tolva_Chunk_Memory_Stream xCreate(512u);
    rxServer.WriteToClientCreateStream(xCreate);
    Tolva_Message xMessage;
    xMessage.usMsgID = Tolva_Entity_Server::kusMsgCreateWithPayload;
    xMessage.uEntityGuid = 100;
    // The message points into xCreate's buffer, which therefore has to outlive every use of
    // xMessage below.
    xMessage.pData = xCreate.GetBuffer();
    xMessage.uDataSize = xCreate.GetPosition();
    // With a server message handler installed no client half is made, and the two fields counted
    // next are the server's.
    EXPECT_EQ(Client::CreateFromCreateMessage(&xMessage), nullptr);
    EXPECT_EQ(Field::GetCount(), 2u);

    // Frees GUID 100 and clears the server's fields, so the later count of 2 is the client's
    // alone. rxServer must not be used from here on.
    Tolva_Entity_System::ResetBeforeLoad();
    Field::ResetAll();
    Tolva_Network::MessageHandler const pfnServer = Tolva_Network::GetProjectServerMessageHandler();
    // A null server message handler is what makes the process count as having no server.
    Tolva_Network::SetProjectServerMessageHandler(nullptr);
    Tolva_Entity* const pxEntity = Client::CreateFromCreateMessage(&xMessage);
    // Another message ID creates nothing, even without a server.
    xMessage.usMsgID = 170;
    EXPECT_EQ(Client::CreateFromCreateMessage(&xMessage), nullptr);
    // The handler goes back before the first ASSERT that follows, since a failing ASSERT leaves
    // the test at once and would keep it null for later tests.
    Tolva_Network::SetProjectServerMessageHandler(pfnServer);
    ASSERT_NE(pxEntity, nullptr);
    Client& rxClient = *Client::s_xList.FindEntity(100, true);
    EXPECT_EQ(rxClient.GetClassID(), Server::kusClassID);
    EXPECT_EQ(rxClient.GetPosition(), Tolva_Vector_3(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(Field::GetCount(), 2u);
    EXPECT_EQ(rxClient.GetVolumes().GetField(1)->GetVelocity().y, 3.0f);
    xMessage.usMsgID = Tolva_Entity_Server::kusMsgCreateWithPayload;
    // A repeated create message to the live client is handled but builds no second set of fields.
    EXPECT_TRUE(rxClient.HandleMessage(&xMessage));
    EXPECT_EQ(Field::GetCount(), 2u);
}
} // namespace Tolva_ServerEntity_ForceField_Conveyor_Test

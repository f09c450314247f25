/*
 * These tests cover prioritised camera volumes: the older multi-volume record, the choice of a
 * volume for an eye point, and the relay of activation from a server half to its client half. The
 * two halves find each other by guid, so a test that needs the pair builds a Probe and a Server
 * with the same one. Probe logs each message identifier before passing the message on, and tests
 * clear that log after setup so that only the step under test is counted. Record tests go through
 * Write and Read, which turn stream code into byte vectors that can be compared, cut short or
 * assembled by hand.
 */
#include "Tolva/Independent/Entity/Volumes/Tolva_CameraVolume.h"

#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tolva_cameravolume_test
{
typedef std::vector<unsigned char> Bytes;
constexpr unsigned short kusClass = 0x8123;

// Only the bytes up to the write position are copied, so a result's size is the record's size and
// not the stream's capacity.
Bytes Write(std::function<void(Tolva_Chunk_Stream&)> const& fnWrite)
{
    Tolva_Chunk_Memory_Stream xOut(512u);
    fnWrite(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// Reads with fnRead; the bytes it consumed go to ruUsed.
bool Read(Bytes const& xBytes, std::function<bool(Tolva_Chunk_Stream&)> const& fnRead, unsigned int& ruUsed)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
    bool const bRead = fnRead(xIn);
    // Set whether or not the read succeeded. Callers compare it with the record's size, since a
    // reader that returns true may still have left bytes behind.
    ruUsed = xIn.GetPosition();
    return bRead;
}

// The multi-volume reads through a record reader and not from the stream itself, so one is wrapped
// around it here. The consumed count is dropped; these cases look only at the result and the
// volume's state.
bool ReadMulti(Tolva_CameraMultiVolume& rxVolume, Bytes const& xBytes)
{
    unsigned int uUsed = 0;
    return Read(xBytes, [&](Tolva_Chunk_Stream& s) { Tolva_RecordReader xIn(s); return rxVolume.ReadFromChunkStream(xIn); }, uUsed);
}

// With the default rotation the box stays aligned to the axes.
Tolva_OrientedVolume Box(Tolva_Bounding_Box const& rxBox, Tolva_Quat const& rxTurn = Tolva_Quat())
{
    Tolva_OrientedVolume xBox;
    xBox.xBox = rxBox;
    xBox.xRotation = rxTurn;
    return xBox;
}

// Returns a bare heap pointer that nothing here deletes; MakeClient passes it straight to the
// volume group.
Tolva_Volume_Sphere* Sphere(Tolva_Vector_3 const& xCentre, float fRadius)
{
    auto* const pxSphere = new Tolva_Volume_Sphere;
    pxSphere->m_xCentre = xCentre;
    pxSphere->m_fRadius = fRadius;
    return pxSphere;
}

// A client half that logs the message identifiers reaching it.
class Probe : public Tolva_ClientEntity_CameraVolume
{
public:
    // Tolva_Entity is a virtual base, so this most derived class has to construct it itself, with
    // the same class and guid as the client half.
    explicit Probe(unsigned int uGuid) : Tolva_Entity(kusClass, uGuid), Tolva_ClientEntity_CameraVolume(kusClass, uGuid) {}
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        // Logged before the base class sees it, so a message the base refuses is recorded too.
        m_xReceived.push_back(pxMessage->usMsgID);
        return Tolva_ClientEntity_CameraVolume::HandleMessage(pxMessage);
    }
    std::vector<unsigned short> m_xReceived;
};

// The using declaration makes SetRecordedStatus public, so a test can set the status as a load
// would.
class Server : public Tolva_ServerEntity_CameraVolume
{
public:
    explicit Server(unsigned int uGuid) : Tolva_ServerEntity_CameraVolume(kusClass, uGuid) {}
    using Tolva_ServerEntity_CameraVolume::SetRecordedStatus;
};

class Fixture : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void TearDown() override
    {
        // Halves made with new are not deleted by the tests, so they are destroyed here, while the
        // local server is still up. Entities on a test's stack are already gone by now, because
        // the body has ended.
        Tolva_Entity_System::DestroyAllEntities();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    // An active client half with one sphere.
    Probe* MakeClient(unsigned int uGuid, int iPriority, float fRadius = 10.0f)
    {
        auto* const pxProbe = new Probe(uGuid);
        pxProbe->SetPriority(iPriority);
        // Centred on the origin, so a point is inside when its distance from the origin is below
        // the radius.
        pxProbe->GetVolumeGroup().AddVolume(Sphere(Tolva_Vector_3(0.0f, 0.0f, 0.0f), fRadius));
        pxProbe->SetEntityActive(true);
        return pxProbe;
    }
};
using Tolva_CameraVolumeTest = Fixture;

// Follows one multi-volume from empty to two boxes, then through its record versions. The order
// matters: xRead carries its priority of 70 from the round trip into the version 1 and version 0
// reads.
TEST_F(Tolva_CameraVolumeTest, MultiVolumeContainsConvertsAndReadsEveryVersion)
{
    Tolva_CameraMultiVolume xVolume;
    // With no boxes the multi-volume contains every point, yet the group converted from it
    // contains none. The two kinds of empty are opposites, so conversion does not keep the meaning
    // of an empty volume.
    EXPECT_TRUE(xVolume.Contains(Tolva_Vector_3(1e6f, 0.0f, 0.0f)));
    Tolva_VolumeGroup xGroup;
    xVolume.ConvertToVolumeGroup(xGroup);
    EXPECT_FALSE(xGroup.Contains(Tolva_Vector_3(0.0f, 0.0f, 0.0f)));

    // A box turned a quarter about z: its long x side now runs along y.
    Tolva_Quat const xTurn = Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0.0f, 0.0f, 1.0f), 1.5707963f);
    // Before the turn x spans -4 to 4 and y -1 to 1; after it the spans are swapped. So (0, 3.5,
    // 0) is inside and (3.5, 0, 0) is not, which fails if the rotation is ignored.
    xVolume.AddBox(Box(Tolva_Bounding_Box(-4, 4, -1, 1, -1, 1), xTurn));
    xVolume.AddBox(Box(Tolva_Bounding_Box(10, 12, 0, 2, 0, 2)));
    xVolume.SetPriority(70);
    EXPECT_TRUE(xVolume.Contains(Tolva_Vector_3(0.0f, 3.5f, 0.0f)));
    EXPECT_FALSE(xVolume.Contains(Tolva_Vector_3(3.5f, 0.0f, 0.0f)));
    EXPECT_TRUE(xVolume.Contains(Tolva_Vector_3(11.0f, 1.0f, 1.0f)));
    xVolume.ConvertToVolumeGroup(xGroup);
    ASSERT_EQ(xGroup.GetNumVolumes(), 2u);
    EXPECT_TRUE(xGroup.Contains(Tolva_Vector_3(0.0f, 3.5f, 0.0f)));
    EXPECT_FALSE(xGroup.Contains(Tolva_Vector_3(3.5f, 0.0f, 0.0f)));
    // The copy owns its boxes: x = 111 less the shift of 100 is 11, inside the second box, while
    // the original still answers at 11.
    Tolva_CameraMultiVolume xMoved(xVolume);
    xMoved.Displace(Tolva_Vector_3(100.0f, 0.0f, 0.0f));
    EXPECT_TRUE(xMoved.Contains(Tolva_Vector_3(111.0f, 1.0f, 1.0f)));
    EXPECT_TRUE(xVolume.Contains(Tolva_Vector_3(11.0f, 1.0f, 1.0f)));

    // Version 2 round trip, byte for byte.
    Bytes const xRecord = Write([&](Tolva_Chunk_Stream& o) { xVolume.WriteToChunkStream(o); });
    // Version, box count, two boxes of 40 bytes and the priority: 4 + 4 + 80 + 4 = 92 bytes.
    EXPECT_EQ(xRecord.size(), 4u + 4u + 2u * 40u + 4u);
    Tolva_CameraMultiVolume xRead;
    ASSERT_TRUE(ReadMulti(xRead, xRecord));
    EXPECT_EQ(Write([&](Tolva_Chunk_Stream& o) { xRead.WriteToChunkStream(o); }), xRecord);
    // Version 1 has no priority, version 0 no boxes: both keep the priority.
    ASSERT_TRUE(ReadMulti(xRead, Write([](Tolva_Chunk_Stream& o) {
        o << 1 << 1;
        Tolva_Volume::WriteBox(o, Tolva_Bounding_Box(0, 1, 0, 1, 0, 1));
        Tolva_Volume::WriteQuat(o, Tolva_Quat());
    })));
    EXPECT_EQ(xRead.GetBoxCount(), 1);
    EXPECT_EQ(xRead.GetPriority(), 70);
    // The record is the version number alone. The box from the previous read is dropped, but the
    // priority stays.
    ASSERT_TRUE(ReadMulti(xRead, Write([](Tolva_Chunk_Stream& o) { o << 0; })));
    EXPECT_EQ(xRead.GetBoxCount(), 0);
    EXPECT_EQ(xRead.GetPriority(), 70);
    // An unknown version reads nothing more and changes nothing.
    ASSERT_TRUE(ReadMulti(xVolume, Write([](Tolva_Chunk_Stream& o) { o << 3 << 0 << 5; })));
    // Read as version 2, the 0 after the version would be a count and empty the volume. Two boxes
    // left show that the body was not parsed, although the read reports success.
    EXPECT_EQ(xVolume.GetBoxCount(), 2);
    // Counts that cannot be right.
    EXPECT_FALSE(ReadMulti(xRead, Write([](Tolva_Chunk_Stream& o) { o << 2 << -1 << 50; })));
    // 0x10000000 boxes of 40 bytes come to more than 10 GB, a size that does not fit in 32 bits,
    // while only four bytes follow the count.
    EXPECT_FALSE(ReadMulti(xRead, Write([](Tolva_Chunk_Stream& o) { o << 2 << 0x10000000 << 50; })));
    // One box is promised, but only 4 of its 40 bytes are there.
    EXPECT_FALSE(ReadMulti(xRead, Write([](Tolva_Chunk_Stream& o) { o << 2 << 1 << 0.0f; })));
    EXPECT_EQ(xRead.GetBoxCount(), 0);
}

// The highest priority wins; ties go to the preferred volume, then to the
// earliest in the table; inactive volumes and other owners' are passed over.
TEST_F(Tolva_CameraVolumeTest, FindVolumeByPriorityOwnerAndPreference)
{
    // One unit from the origin, so inside the radius of 10 that both spheres have.
    Tolva_Vector_3 const xEye(1.0f, 0.0f, 0.0f);
    Probe* const px50 = MakeClient(8001u, 50);
    Probe* const px60 = MakeClient(8002u, 60);
    // The arguments are the point, the preferred guid and the owner. No volume has guid 999, so
    // this call expresses no preference.
    EXPECT_EQ(Tolva_ClientEntity_CameraVolume::FindVolume(xEye, 999u, 1u), px60);
    // Preference only settles ties: 8001 has priority 50 and loses to 60.
    EXPECT_EQ(Tolva_ClientEntity_CameraVolume::FindVolume(xEye, 8001u, 1u), px60);
    EXPECT_EQ(Tolva_ClientEntity_CameraVolume::FindVolume(Tolva_Vector_3(50.0f, 0.0f, 0.0f), 999u, 1u), nullptr);
    px60->SetEntityActive(false);
    EXPECT_EQ(Tolva_ClientEntity_CameraVolume::FindVolume(xEye, 999u, 1u), px50);

    // Equal priorities: the preferred one when it holds the point.
    Probe* const pxOther50 = MakeClient(8003u, 50);
    EXPECT_EQ(Tolva_ClientEntity_CameraVolume::FindVolume(xEye, 8003u, 1u), pxOther50);
    EXPECT_EQ(Tolva_ClientEntity_CameraVolume::FindVolume(xEye, 8001u, 1u), px50);
    // The table's order is not assumed. The first active entry is found by walking the same list,
    // and the inactive volume of priority 60 has to be skipped as FindVolume skips it.
    Tolva_ClientEntity_CameraVolume* pxFirst = nullptr;
    for (Tolva_EntityHashTable_ConstIt<Tolva_ClientEntity_CameraVolume> xIt(Tolva_ClientEntity_CameraVolume::s_xList, false);
         xIt.GetCurrent() && !pxFirst; xIt.Next())
        if (xIt.GetCurrent()->IsEntityActive())
            pxFirst = xIt.GetCurrent();
    EXPECT_EQ(Tolva_ClientEntity_CameraVolume::FindVolume(xEye, 999u, 1u), pxFirst);

    // Owners.
    px50->SetEntityActive(false);
    pxOther50->SetOwnerGuid(1000u);
    EXPECT_EQ(Tolva_ClientEntity_CameraVolume::FindVolume(xEye, 999u, 1001u), nullptr);
    EXPECT_EQ(Tolva_ClientEntity_CameraVolume::FindVolume(xEye, 999u, 1000u), pxOther50);
    // CheckVolume needs a priority strictly above the best so far and raises that value when it
    // accepts. 50 beats 49 and sets it to 50, so the same volume is refused the second time.
    int iBest = 49;
    EXPECT_TRUE(pxOther50->CheckVolume(xEye, iBest, 1000u));
    EXPECT_EQ(iBest, 50);
    EXPECT_FALSE(pxOther50->CheckVolume(xEye, iBest, 1000u));
}

// Messages 3 and 4 switch the server half and its client half; the rest,
// trigger and destroy among them, are not taken.
TEST_F(Tolva_CameraVolumeTest, ServerHalfRelaysActivation)
{
    Probe* const pxClient = MakeClient(8100u, 50);
    // Both halves start inactive, so the activate message is a real change for each.
    pxClient->SetEntityActive(false);
    Server* const pxServer = new Server(8100u);
    pxServer->SetEntityActive(false);
    pxClient->m_xReceived.clear();
    Tolva_Message xMessage;
    xMessage.uEntityGuid = 8100u;
    xMessage.usMsgID = Tolva_Entity::kusMsgActivate;
    EXPECT_TRUE(pxServer->HandleMessage(&xMessage));
    EXPECT_TRUE(pxServer->IsEntityActive());
    EXPECT_TRUE(pxClient->IsEntityActive());
    EXPECT_EQ(std::vector<unsigned short>{Tolva_Entity::kusMsgActivate}, pxClient->m_xReceived);
    // Already active: nothing is sent.
    pxClient->m_xReceived.clear();
    // The message still counts as handled; only the relay is left out when the status does not
    // change.
    EXPECT_TRUE(pxServer->HandleMessage(&xMessage));
    EXPECT_TRUE(pxClient->m_xReceived.empty());

    xMessage.usMsgID = Tolva_Entity::kusMsgDeactivate;
    EXPECT_TRUE(pxServer->HandleMessage(&xMessage));
    EXPECT_FALSE(pxServer->IsEntityActive());
    EXPECT_FALSE(pxClient->IsEntityActive());
    EXPECT_EQ(std::vector<unsigned short>{Tolva_Entity::kusMsgDeactivate}, pxClient->m_xReceived);
    for (unsigned short usID : {Tolva_ServerEntity_Activatable::kusMsgTrigger, Tolva_ServerEntity_Activatable::kusMsgUnTrigger,
                                Tolva_Entity::kusMsgDestroy})
    {
        xMessage.usMsgID = usID;
        EXPECT_FALSE(pxServer->HandleMessage(&xMessage)) << usID;
    }
    // The refused destroy message has had no effect on the server half.
    EXPECT_FALSE(pxServer->IsDestroyed());
    EXPECT_FALSE(pxServer->HandleMessage(nullptr));
    // Once marked as destroyed, the server half still accepts the message but neither becomes
    // active nor tells the client.
    pxServer->SetAsDestroyed();
    pxClient->m_xReceived.clear();
    xMessage.usMsgID = Tolva_Entity::kusMsgActivate;
    EXPECT_TRUE(pxServer->HandleMessage(&xMessage));
    EXPECT_FALSE(pxServer->IsEntityActive());
    EXPECT_TRUE(pxClient->m_xReceived.empty());
}

// Every way the server half's status changes tells the client half once:
// the activation hooks, the template instance, the first report after a
// load (which sends nothing by itself) and a direct call that changes
// nothing.
TEST_F(Tolva_CameraVolumeTest, ClientHalfHearsOfEachChangeOnce)
{
    using Ids = std::vector<unsigned short>;
    constexpr unsigned short kusOn = Tolva_Entity::kusMsgActivate;
    constexpr unsigned short kusOff = Tolva_Entity::kusMsgDeactivate;
    Probe* const pxClient = MakeClient(8200u, 50);
    Server* const pxServer = new Server(8200u);
    // Starts active so that the deactivation below is a change.
    pxServer->SetEntityActive(true);
    pxClient->m_xReceived.clear();

    pxServer->OnDeactivation();
    EXPECT_EQ(Ids{kusOff}, pxClient->m_xReceived);
    pxClient->m_xReceived.clear();
    pxServer->OnActivation();
    EXPECT_EQ(Ids{kusOn}, pxClient->m_xReceived);

    pxClient->m_xReceived.clear();
    pxServer->SetTemplateInstanceActive(false);
    EXPECT_EQ(Ids{kusOff}, pxClient->m_xReceived);
    EXPECT_FALSE(pxClient->IsEntityActive());
    pxServer->SetTemplateInstanceActive(true);

    // Already so: nothing changes, the client half is still told.
    pxServer->SetActiveFlagAndUpdateClient(true);
    // The call above settles the status as active. Clearing the log after it leaves only the
    // repeated call's message to be counted.
    pxClient->m_xReceived.clear();
    pxServer->SetActiveFlagAndUpdateClient(true);
    EXPECT_EQ(Ids{kusOn}, pxClient->m_xReceived);

    // With the recorded status back at 0, the next report of active must still reach the client
    // half exactly once.
    pxServer->SetRecordedStatus(0);
    pxClient->m_xReceived.clear();
    pxServer->SetActiveFlagAndUpdateClient(true);
    EXPECT_TRUE(pxServer->IsEntityActive());
    EXPECT_EQ(Ids{kusOn}, pxClient->m_xReceived);
}

// The server half saves the client half's volume; both halves read every
// version, the legacy multi-volume included.
TEST_F(Tolva_CameraVolumeTest, RecordsOfBothHalves)
{
    Probe* const pxClient = MakeClient(8200u, 65, 3.0f);
    // Shares its guid with the client above, which is where the saved volume and priority come
    // from.
    Server xServer(8200u);
    Bytes const xSaved = Write([&](Tolva_Chunk_Stream& o) { xServer.WriteToChunkStream(o); });
    unsigned int uUsed = 0;
    // No client half has guid 8201, so this read has nowhere to hand the volume, yet it must still
    // consume the whole record.
    Server xReread(8201u);
    ASSERT_TRUE(Read(xSaved, [&](Tolva_Chunk_Stream& s) { return xReread.ReadFromChunkStream(s); }, uUsed));
    EXPECT_EQ(uUsed, xSaved.size());
    // The level record of the client half has the same layout.
    Probe xLoaded(8202u);
    ASSERT_TRUE(Read(xSaved, [&](Tolva_Chunk_Stream& s) { return xLoaded.ReadFromChunkStream(s); }, uUsed));
    EXPECT_EQ(uUsed, xSaved.size());
    EXPECT_EQ(xLoaded.GetPriority(), 65);
    ASSERT_EQ(xLoaded.GetVolumeGroup().GetNumVolumes(), 1u);
    // Groups are compared by their written bytes, which covers the sphere's centre and radius
    // without reading them one by one.
    EXPECT_EQ(Write([&](Tolva_Chunk_Stream& o) { xLoaded.GetVolumeGroup().WriteToChunkStream(o); }),
              Write([&](Tolva_Chunk_Stream& o) { pxClient->GetVolumeGroup().WriteToChunkStream(o); }));

    // No client half: an empty group and priority 0.
    Bytes const xAlone = Write([&](Tolva_Chunk_Stream& o) { xReread.WriteToChunkStream(o); });
    // The qualified call skips the override and writes the base class part alone. The expected
    // record is then built as version 1, that part, and the tail.
    Bytes const xActivatable = Write([&](Tolva_Chunk_Stream& o) { xReread.Tolva_ServerEntity_Activatable::WriteToChunkStream(o); });
    Bytes xExpected = Write([](Tolva_Chunk_Stream& o) { o << 1; });
    xExpected.insert(xExpected.end(), xActivatable.begin(), xActivatable.end());
    // The unsigned values are the empty group; the signed 0 at the end is the priority.
    Bytes const xTail = Write([](Tolva_Chunk_Stream& o) { o << 1u << 0u << 0u << 0; });
    xExpected.insert(xExpected.end(), xTail.begin(), xTail.end());
    EXPECT_EQ(xAlone, xExpected);

    // Version 0: a whole multi-volume, kept by the client half as its group.
    Bytes const xLegacy = Write([&](Tolva_Chunk_Stream& o) {
        o << 0;
        // The same base bytes as above, followed by a complete version 2 multi-volume record with
        // one box and priority 80.
        o.Write(static_cast<unsigned int>(xActivatable.size()), xActivatable.data());
        o << 2 << 1;
        Tolva_Volume::WriteBox(o, Tolva_Bounding_Box(0, 2, 0, 2, 0, 2));
        Tolva_Volume::WriteQuat(o, Tolva_Quat());
        o << 80;
    });
    ASSERT_TRUE(Read(xLegacy, [&](Tolva_Chunk_Stream& s) { return xReread.ReadFromChunkStream(s); }, uUsed));
    EXPECT_EQ(uUsed, xLegacy.size());
    ASSERT_TRUE(Read(xLegacy, [&](Tolva_Chunk_Stream& s) { return xLoaded.ReadFromChunkStream(s); }, uUsed));
    EXPECT_EQ(uUsed, xLegacy.size());
    EXPECT_EQ(xLoaded.GetPriority(), 80);
    EXPECT_TRUE(xLoaded.GetVolumeGroup().Contains(Tolva_Vector_3(1.0f, 1.0f, 1.0f)));
    EXPECT_FALSE(xLoaded.GetVolumeGroup().Contains(Tolva_Vector_3(3.0f, 1.0f, 1.0f)));

    // Cut short.
    Bytes xShort = xSaved;
    // Two bytes fewer cut through the last four-byte value, the priority, so everything before it
    // is intact and both halves must still report failure.
    xShort.resize(xShort.size() - 2);
    EXPECT_FALSE(Read(xShort, [&](Tolva_Chunk_Stream& s) { return xReread.ReadFromChunkStream(s); }, uUsed));
    EXPECT_FALSE(Read(xShort, [&](Tolva_Chunk_Stream& s) { return xLoaded.ReadFromChunkStream(s); }, uUsed));
}
} // namespace tolva_cameravolume_test

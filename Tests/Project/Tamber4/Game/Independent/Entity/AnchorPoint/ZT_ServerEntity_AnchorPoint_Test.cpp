/*
 * Checks the two-sided link between an anchor point, which lists actor guids, and an actor, which
 * holds one anchor guid. The fixture owns the entities, and the tests drive them by direct calls
 * or by hand-built messages passed straight to HandleMessage. Each side knows the other by guid,
 * so a guid without a live entity is a normal case here. Later tests cover the area, by radius or
 * by volume, and the chunk record, whose bytes are written once and then altered to make old and
 * damaged ones.
 */
#include "Project/Tamber4/Game/Independent/Entity/AnchorPoint/ZT_ServerEntity_AnchorPoint.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace zt_anchorpoint_test
{
Tolva_Volume_Sphere* Sphere(Tolva_Vector_3 const& xCentre, float fRadius)
{
    Tolva_Volume_Sphere* const pxSphere = new Tolva_Volume_Sphere;
    pxSphere->m_xCentre = xCentre;
    pxSphere->m_fRadius = fRadius;
    return pxSphere;
}

typedef ZT_ServerEntity_AnchorPoint Anchor;
typedef ZT_ServerEntity_Actor Actor;

class ZT_AnchorPointTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    // The entities are destroyed while the base fixture is still up, anchors before actors, so an
    // actor may go after the anchor it still names.
    void TearDown() override
    {
        m_apxAnchors.clear();
        m_apxActors.clear();
        LocalServerWithPhysics::TearDown();
    }
    Actor& MakeActor(unsigned int uGuid)
    {
        m_apxActors.emplace_back(new Actor(Actor::kusClassID, uGuid));
        return *m_apxActors.back();
    }
    // The default place (2, 0, 3) matters to the distance checks: with the default radius of 10
    // the edge along z lies at 13.
    Anchor& MakeAnchor(unsigned int uGuid, Tolva_Vector_3 const& xAt = Tolva_Vector_3(2.0f, 0.0f, 3.0f))
    {
        m_apxAnchors.emplace_back(new Anchor(uGuid));
        m_apxAnchors.back()->SetPosition(xAt);
        return *m_apxAnchors.back();
    }
    // Calls HandleMessage at once, with no queue in between, so the effect can be checked on the
    // next line. The payload is borrowed: pData points at the caller's variable, which must live
    // until this returns.
    static void Send(Tolva_Entity_Server& rxTo, unsigned short usID, void const* pData = nullptr, unsigned int uSize = 0)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.uTargetGuid = rxTo.GetGuid();
        xMessage.uEntityGuid = 999;
        xMessage.pData = const_cast<void*>(pData);
        xMessage.uDataSize = uSize;
        rxTo.HandleMessage(&xMessage);
    }
    static std::vector<unsigned char> Written(Anchor const& rxAnchor)
    {
        Tolva_Chunk_Memory_Stream xOut(256u);
        rxAnchor.WriteToChunkStream(xOut);
        unsigned char const* puc = static_cast<unsigned char const*>(xOut.GetBuffer());
        return std::vector<unsigned char>(puc, puc + xOut.GetPosition());
    }
    static bool ReadInto(Anchor& rxAnchor, std::vector<unsigned char> const& raucBytes)
    {
        Tolva_Chunk_Memory_Stream xIn(raucBytes.data(), static_cast<unsigned int>(raucBytes.size()));
        return rxAnchor.ReadFromChunkStream(xIn);
    }
    // Held by pointer, so that the references from MakeAnchor and MakeActor stay valid when a
    // vector grows.
    std::vector<std::unique_ptr<Anchor>> m_apxAnchors;
    std::vector<std::unique_ptr<Actor>> m_apxActors;
};

TEST_F(ZT_AnchorPointTest, ActorsAreListedOnceAndLeaveOneByOne)
{
    Anchor& rxAnchor = MakeAnchor(7500);
    Actor& rxFirst = MakeActor(4001);
    Actor& rxSecond = MakeActor(4002);
    EXPECT_EQ(Anchor::Find(7500), &rxAnchor);
    rxAnchor.AddActor(4001);
    rxAnchor.AddActor(4002);
    rxAnchor.AddActor(4001);
    EXPECT_EQ(rxAnchor.GetActorGuids(), (std::vector<unsigned int>{4001, 4002})) << "adding twice leaves one entry";
    rxAnchor.ClearActor(4003);
    EXPECT_EQ(rxAnchor.GetActorGuids(), (std::vector<unsigned int>{4001, 4002})) << "clearing a stranger changes nothing";

    // Both actors now name the anchor too, and their guids, already listed, still appear once.
    // Finishing 4002 must undo both sides, the list entry and the actor's own guid, and leave 4001
    // linked.
    rxFirst.AddAnchorPoint(7500);
    rxSecond.AddAnchorPoint(7500);
    rxAnchor.ActorFinishedWithAnchor(4002);
    EXPECT_EQ(rxAnchor.GetActorGuids(), (std::vector<unsigned int>{4001}));
    EXPECT_EQ(rxSecond.GetAnchorPointGuid(), Actor::kuNoGuid);
    EXPECT_EQ(rxFirst.GetAnchorPointGuid(), 7500u);
    // There is no actor 4009: AddActor takes the guid without asking for one, but finishing finds
    // no actor to release and leaves the entry.
    rxAnchor.AddActor(4009);
    rxAnchor.ActorFinishedWithAnchor(4009);
    EXPECT_EQ(rxAnchor.GetActorGuids(), (std::vector<unsigned int>{4001, 4009})) << "only a live actor finishes";
}

TEST_F(ZT_AnchorPointTest, TheAnchorsMessagesAndTheActorsFrameReachTheAnchor)
{
    Anchor& rxAnchor = MakeAnchor(7500);
    Actor& rxActor = MakeActor(4001);
    for (unsigned int uGuid : {7600u, 7500u})
        Send(rxActor, Actor::kusMsgAddAnchor, &uGuid, 4);
    EXPECT_EQ(rxActor.GetAnchorPointGuid(), 7500u) << "only an existing anchor point takes the actor";
    EXPECT_EQ(rxAnchor.GetActorGuids(), (std::vector<unsigned int>{4001}));
    // The anchor stands at z = 3 with radius 10, so z = 12 is 9 away and inside, z = 13.5 is 10.5
    // away and outside. UpdateAnchorPoint follows each move to bring the inside flag up to date.
    rxActor.TeleportTo(Tolva_Vector_3(2.0f, 0.0f, 12.0f), Tolva_Matrix_3x3(), false);
    rxActor.UpdateAnchorPoint();
    EXPECT_TRUE(rxActor.IsInsideAnchorPoint());
    rxActor.TeleportTo(Tolva_Vector_3(2.0f, 0.0f, 13.5f), Tolva_Matrix_3x3(), false);
    rxActor.UpdateAnchorPoint();
    EXPECT_FALSE(rxActor.IsInsideAnchorPoint());
    Send(rxActor, Actor::kusMsgClearAnchor);
    EXPECT_EQ(rxActor.GetAnchorPointGuid(), Actor::kuNoGuid);
    EXPECT_TRUE(rxAnchor.GetActorGuids().empty());

    // A destroyed actor leaves the list.
    unsigned int const uGuid = 7500;
    // The clear message emptied both sides, so the pair is linked again. The actor then dies while
    // the anchor lives, and rxActor must not be used after that.
    Send(rxActor, Actor::kusMsgAddAnchor, &uGuid, 4);
    m_apxActors.clear();
    EXPECT_TRUE(rxAnchor.GetActorGuids().empty());
}

TEST_F(ZT_AnchorPointTest, DeactivatingReleasesTheActorsAndKeepsTheList)
{
    Anchor& rxAnchor = MakeAnchor(7500);
    Actor& rxActor = MakeActor(4001);
    Send(rxAnchor, Tolva_Entity::kusMsgActivate);
    rxAnchor.AddActor(4001);
    rxAnchor.AddActor(4009); // no such actor: passed over
    rxActor.AddAnchorPoint(7500);
    // Deactivating clears the guid the actor holds but keeps the anchor's list, because the second
    // activation needs it to link the same actors again.
    Send(rxAnchor, Tolva_Entity::kusMsgDeactivate);
    EXPECT_EQ(rxActor.GetAnchorPointGuid(), Actor::kuNoGuid);
    EXPECT_EQ(rxAnchor.GetActorGuids(), (std::vector<unsigned int>{4001, 4009}));
    Send(rxAnchor, Tolva_Entity::kusMsgActivate);
    EXPECT_EQ(rxActor.GetAnchorPointGuid(), 7500u) << "activating again anchors the same actors";
}

TEST_F(ZT_AnchorPointTest, TheAreaIsTheRadiusOrTheVolume)
{
    Anchor& rxAnchor = MakeAnchor(7500, Tolva_Vector_3(2.0f, 0.0f, 3.0f));
    EXPECT_EQ(rxAnchor.GetRadius(), 10.0f);
    struct Case
    {
        Tolva_Vector_3 xAt;
        bool bRadius, bVolume;
    };
    // From the centre (2, 0, 3), 11.99 is 9.99 away and inside, while 12 is exactly 10 away and
    // outside, so the edge does not count. Height counts as well, as y = -9.99 shows. The sphere
    // at x = 40 is in world coordinates, not relative to the anchor. The last case is the anchor's
    // own position: with the volume in use it is outside, so the volume replaces the radius and
    // does not add to it.
    for (Case const& rx : {Case{Tolva_Vector_3(11.99f, 0.0f, 3.0f), true, false}, Case{Tolva_Vector_3(12.0f, 0.0f, 3.0f), false, false},
                           Case{Tolva_Vector_3(2.0f, -9.99f, 3.0f), true, false}, Case{Tolva_Vector_3(2.0f, 0.0f, -7.0f), false, false},
                           Case{Tolva_Vector_3(40.5f, 0.0f, 3.0f), false, true}, Case{Tolva_Vector_3(2.0f, 0.0f, 3.0f), true, false}})
    {
        SCOPED_TRACE(rx.xAt.x);
        rxAnchor.SetUseVolume(false);
        EXPECT_EQ(rxAnchor.Contains(rx.xAt), rx.bRadius);
        if (rxAnchor.GetVolumeGroup().GetNumVolumes() == 0)
            rxAnchor.GetVolumeGroup().AddVolume(Sphere(Tolva_Vector_3(40.0f, 0.0f, 3.0f), 1.0f));
        rxAnchor.SetUseVolume(true);
        EXPECT_EQ(rxAnchor.Contains(rx.xAt), rx.bVolume);
    }
    Tolva_Any_Type xFlag;
    bool bFlag = false;
    ASSERT_TRUE(rxAnchor.GetProperty(Anchor::kuPropAnchorFlag, xFlag, Tolva_Any_Type()));
    ASSERT_TRUE(xFlag.GetValue(bFlag));
    EXPECT_TRUE(bFlag);
}

TEST_F(ZT_AnchorPointTest, TheRecordRoundTripsAndOldVersionsRead)
{
    Anchor& rxAnchor = MakeAnchor(7500);
    rxAnchor.AddActor(4001);
    rxAnchor.AddActor(4002);
    rxAnchor.SetRadius(6.5f);
    rxAnchor.GetVolumeGroup().AddVolume(Sphere(Tolva_Vector_3(1.0f, 0.0f, 1.0f), 2.0f));
    rxAnchor.SetUseVolume(true);
    std::vector<unsigned char> const aucRecord = Written(rxAnchor);
    Anchor& rxRead = MakeAnchor(7501, Tolva_Vector_3());
    ASSERT_TRUE(ReadInto(rxRead, aucRecord));
    // The reader has another guid and began at another position, yet writes the same bytes: the
    // record carries the position but not the guid.
    EXPECT_EQ(Written(rxRead), aucRecord);
    EXPECT_EQ(rxRead.GetActorGuids(), (std::vector<unsigned int>{4001, 4002}));
    EXPECT_TRUE(rxRead.Contains(Tolva_Vector_3(1.5f, 0.0f, 1.0f)));
    EXPECT_EQ(rxRead.GetRadius(), 6.5f);

    // Version 99 holds nothing more; 101 only the node.
    for (unsigned int uVersion : {99u, 101u})
    {
        SCOPED_TRACE(uVersion);
        std::vector<unsigned char> aucOld = aucRecord;
        // The version's low byte comes first, and 99 and 101 both fit in it. The bytes behind it
        // keep the current layout, so the reader has to stop early and leave list and radius at
        // their defaults.
        aucOld[0] = static_cast<unsigned char>(uVersion);
        Anchor& rxOld = MakeAnchor(7502 + uVersion, Tolva_Vector_3());
        ASSERT_TRUE(ReadInto(rxOld, aucOld));
        EXPECT_TRUE(rxOld.GetActorGuids().empty());
        EXPECT_EQ(rxOld.GetRadius(), 10.0f);
        EXPECT_EQ(rxOld.GetPosition().x, uVersion == 101 ? 2.0f : 0.0f);
    }

    // Damaged: the anchor's own part is kept as it was.
    // The actor count: 2, then 4001.
    unsigned char const aucCount[8] = {2, 0, 0, 0, 0xA1, 0x0F, 0, 0};
    // The count is found by its bytes, low byte first: 0xA1 + 0x0F * 256 = 161 + 3840 = 4001.
    // Without a match the offset equals the record's size, which the ASSERT below stops.
    std::size_t const uCountAt = static_cast<std::size_t>(
        std::search(aucRecord.begin(), aucRecord.end(), std::begin(aucCount), std::end(aucCount)) - aucRecord.begin());
    ASSERT_LT(uCountAt, aucRecord.size());
    struct Case
    {
        char const* szWhat;
        int iCount;
        std::size_t uKeep;
    };
    // The count takes 4 bytes and the two guids 8, so uCountAt + 14 ends two bytes into what
    // follows them. A uKeep of 0 leaves the length alone.
    for (Case const& rx : {Case{"a count past the bytes left", 100000, 0}, Case{"a negative count", -1, 0},
                           Case{"cut in the volumes", 2, uCountAt + 14u}, Case{"cut before the flag", 2, aucRecord.size() - 1u}})
    {
        SCOPED_TRACE(rx.szWhat);
        std::vector<unsigned char> aucBad = aucRecord;
        // Low byte first: 100000 is 0x186A0 and becomes A0 86 01 00, and -1 becomes four FF bytes.
        // The cut cases write the same 2 back.
        for (unsigned int u = 0; u < 4; ++u)
            aucBad[uCountAt + u] = static_cast<unsigned char>(static_cast<unsigned int>(rx.iCount) >> (8u * u));
        if (rx.uKeep)
            aucBad.resize(rx.uKeep);
        Anchor& rxKept = MakeAnchor(7700 + static_cast<unsigned int>(m_apxAnchors.size()));
        // This entry shows whether a failed read has touched the list. In the last case the list
        // itself reads well and just the end is missing, so nothing may be stored before the whole
        // record has been read.
        rxKept.AddActor(4100);
        EXPECT_FALSE(ReadInto(rxKept, aucBad));
        EXPECT_EQ(rxKept.GetActorGuids(), (std::vector<unsigned int>{4100}));
        EXPECT_FALSE(rxKept.GetUseVolume());
    }
}
} // namespace zt_anchorpoint_test

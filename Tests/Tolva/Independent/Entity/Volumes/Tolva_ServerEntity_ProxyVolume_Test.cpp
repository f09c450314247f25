/*
 * Sends messages to a proxy volume and reads from the shared log which receivers it passed them on
 * to. Being inside the volume, the class filter and its mode decide who gets a message, and the
 * faked world supplies container contents, attractors and the relay table. A further test writes
 * records of several versions and checks what the reader restores, resets or refuses.
 */
#include "Tests/Tolva/Independent/Entity/Volumes/Tolva_VolumeEntityTestSupport.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_ServerEntity_ProxyVolume.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"

#include <gtest/gtest.h>

namespace tolva_serverentity_proxyvolume_test
{
using namespace Tolva_TriggerTestSupport;
using Tolva_VolumeEntityTestSupport::PlacedReceiver;
using Tolva_VolumeEntityTestSupport::World;
typedef Tolva_Vector_3 V;
typedef Tolva_ServerEntity_ProxyVolume PV;

// A proxy over the box -10..10 on every axis, receivers 2000 (class 72) and
// 2001 (class 73) inside, 2002 (class 72) outside, and receiver 7000 of the
// trigger support (class 7, no position).
class Tolva_ServerEntity_ProxyVolumeTest : public Fixture
{
protected:
    // The base fixture is set up first, and the entities are created after it.
    void SetUp() override
    {
        Fixture::SetUp();
        m_pxProxy = std::make_unique<PV>(900u);
        // The volume is passed as a raw pointer and not deleted by the test. The group takes it
        // over.
        m_pxProxy->GetVolumeGroup().AddVolume(
            new Tolva_Volume_Cuboid(Tolva_Bounding_Box(-10.0f, 10.0f, -10.0f, 10.0f, -10.0f, 10.0f), Tolva_Quat()));
        m_xPlaced.push_back(std::make_unique<PlacedReceiver>(2000u, V(1.0f, 0.0f, 0.0f)));
        m_xPlaced.push_back(std::make_unique<PlacedReceiver>(2001u, V(0.0f, 5.0f, 0.0f), 73));
        m_xPlaced.push_back(std::make_unique<PlacedReceiver>(2002u, V(50.0f, 0.0f, 0.0f)));
    }
    // Undoes SetUp in reverse: receivers and proxy go before the base fixture is torn down, so
    // none of them outlives it.
    void TearDown() override
    {
        m_xPlaced.clear();
        m_pxProxy.reset();
        Fixture::TearDown();
    }
    // Empties the log before sending, so the returned copy holds the effect of this one message
    // and consecutive calls can be compared directly.
    std::vector<std::string> Relay(unsigned short usMsgID)
    {
        g_xLog.clear();
        SendTo(900u, usMsgID);
        return g_xLog;
    }
    World m_xWorld;
    std::unique_ptr<PV> m_pxProxy;
    std::vector<std::unique_ptr<PlacedReceiver>> m_xPlaced;
};

TEST_F(Tolva_ServerEntity_ProxyVolumeTest, FilterModes)
{
    typedef std::vector<std::string> Log;
    EXPECT_EQ(Relay(5), (Log{"2000 got 5", "2001 got 5"})); // mode 0, empty filter: every class
    // In mode 0 the list names the classes to leave out, so 2001 of class 73 drops out and 2000
    // stays.
    m_pxProxy->AddToClassFilter(73);
    EXPECT_EQ(Relay(5), (Log{"2000 got 5"}));
    // The same list now names the classes to let through, which swaps the result.
    m_pxProxy->SetFilterMode(PV::kuFilterOnly);
    EXPECT_EQ(Relay(5), (Log{"2001 got 5"}));
    // A mode that is neither of the two filters nothing: both receivers are back although 73 is
    // still listed.
    m_pxProxy->SetFilterMode(7);
    EXPECT_EQ(Relay(5), (Log{"2000 got 5", "2001 got 5"}));

    // Only the listed classes, none listed: nobody, but the attractors still switch.
    PV xEmpty(901u);
    xEmpty.GetVolumeGroup().AddVolume(new Tolva_Volume_Cuboid);
    xEmpty.SetFilterMode(PV::kuFilterOnly);
    xEmpty.SetAttractorControl(true);
    Tolva_Attractor_Compiled xInside, xOutside;
    // Only the end point lies in the volume while the start is outside, so this attractor shows
    // that the end decides. The other one has both points outside.
    xInside.m_xEnd = V(1.0f, 0.0f, 0.0f);
    xInside.m_xStart = V(9.0f, 0.0f, 0.0f);
    xOutside.m_xStart = xOutside.m_xEnd = V(9.0f, 0.0f, 0.0f);
    xOutside.m_uState = 1;
    m_xWorld.m_xAttractors = {xInside, xOutside};
    g_xLog.clear();
    // Message 3 switches the attractor on and message 4 switches it off. Each asks the world once
    // for attractors in the volume's box, hence two boxes at the end and none added by message 5.
    SendTo(901u, 3);
    EXPECT_TRUE(g_xLog.empty());
    EXPECT_EQ(m_xWorld.m_xAttractors[0].m_uState, 1u);
    EXPECT_EQ(m_xWorld.m_xAttractors[1].m_uState, 1u);
    ASSERT_EQ(m_xWorld.m_xAttractorBoxes.size(), 1u);
    EXPECT_EQ(m_xWorld.m_xAttractorBoxes[0], Tolva_Bounding_Box(-1.5f, 1.5f, -1.5f, 1.5f, -1.5f, 1.5f));
    SendTo(901u, 4);
    EXPECT_EQ(m_xWorld.m_xAttractors[0].m_uState, 0u);
    SendTo(901u, 5); // not a switch message
    EXPECT_EQ(m_xWorld.m_xAttractorBoxes.size(), 2u);
}

// A destroy message is relayed and leaves the proxy alive; physics objects
// that their table lets through still need a position.
TEST_F(Tolva_ServerEntity_ProxyVolumeTest, DestroyIsRelayedOnly)
{
    // The table would let 7000 through, but it has no position to test against the volume, so it
    // must be missing from the log.
    m_xWorld.m_xRelayable[7000] = true;
    EXPECT_EQ(Relay(2), (std::vector<std::string>{"2000 got 2", "2001 got 2"}));
    // Message 2 would destroy an ordinary entity. The proxy has to pass it on without obeying it.
    EXPECT_FALSE(m_pxProxy->IsDestroyed());
}

// Containers count when every instance is inside, or without instances when
// the container itself is; without an instance description never.
TEST_F(Tolva_ServerEntity_ProxyVolumeTest, Containers)
{
    std::vector<std::unique_ptr<Receiver>> xContainers;
    // Carries the container class ID, which makes the proxy ask the world about its instances. It
    // logs in the same form as the other receivers.
    struct ContainerReceiver final : Tolva_Entity_Server
    {
        explicit ContainerReceiver(unsigned int uGuid) : Tolva_Entity_Server(PV::kusContainerClassID, uGuid) {}
        bool HandleMessage(Tolva_Message const* pxMessage) override
        {
            g_xLog.push_back(std::to_string(GetGuid()) + " got " + std::to_string(pxMessage->usMsgID));
            return true;
        }
        bool HasClientEntities() const override { return false; }
    };
    ContainerReceiver xTwoOfThree(3000u), xAllIn(3001u), xEmptyInside(3002u), xUndescribed(3003u);
    // The third instance at x = 30 is beyond the volume's limit of 10, so 3000 fails although two
    // instances are inside.
    m_xWorld.m_xContainers[3000].xInstances = {V(0.0f, 0.0f, 0.0f), V(1.0f, 0.0f, 0.0f), V(30.0f, 0.0f, 0.0f)};
    m_xWorld.m_xContainers[3001].xInstances = {V(0.0f, 0.0f, 0.0f), V(1.0f, 0.0f, 0.0f)};
    // With no instances listed, the container's own position (2, 2, 2) is tested instead.
    m_xWorld.m_xContainers[3002].xPosition = V(2.0f, 2.0f, 2.0f);
    m_xWorld.m_xContainers[3003].bDescribed = false;
    // Letting only the container class through keeps 2000 and 2001 out of the log, so the result
    // shows the containers alone.
    m_pxProxy->SetFilterMode(PV::kuFilterOnly);
    m_pxProxy->AddToClassFilter(PV::kusContainerClassID);
    EXPECT_EQ(Relay(5), (std::vector<std::string>{"3001 got 5", "3002 got 5"}));
}

TEST_F(Tolva_ServerEntity_ProxyVolumeTest, Records)
{
    m_pxProxy->AddToClassFilter(73);
    m_pxProxy->AddToClassFilter(12);
    // Adding 73 twice is deliberate: the list is kept sorted and keeps duplicates, so 73, 12, 73
    // comes back as 12, 73, 73.
    m_pxProxy->AddToClassFilter(73);
    m_pxProxy->SetFilterMode(PV::kuFilterOnly);
    m_pxProxy->SetAttractorControl(true);
    Tolva_Chunk_Memory_Stream xOut(512u);
    m_pxProxy->WriteToChunkStream(xOut);
    PV xIn(902u);
    Tolva_Chunk_Memory_Stream xRead(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    ASSERT_TRUE(xIn.ReadFromChunkStream(xRead));
    EXPECT_EQ(xRead.GetPosition(), xOut.GetPosition());
    EXPECT_EQ(xIn.GetClassFilter(), (std::vector<unsigned short>{12, 73, 73}));
    EXPECT_EQ(xIn.GetFilterMode(), PV::kuFilterOnly);
    EXPECT_TRUE(xIn.GetAttractorControl());
    EXPECT_EQ(xIn.GetVolumeGroup().GetNumVolumes(), 1u);

    // Version 1: server record and group only, filter emptied in mode 0.
    Tolva_Chunk_Memory_Stream xV1(512u);
    // The proxy's version comes before the base record, so the stream has to begin with it.
    xV1 << 1u;
    m_pxProxy->Tolva_Entity_Server::WriteToChunkStream(xV1);
    m_pxProxy->GetVolumeGroup().WriteToChunkStream(xV1);
    Tolva_Chunk_Memory_Stream xReadV1(static_cast<void const*>(xV1.GetBuffer()), xV1.GetPosition());
    // xIn still holds the three classes and the mode of the previous read. Loading version 1 must
    // therefore reset them, not just leave them alone.
    ASSERT_TRUE(xIn.ReadFromChunkStream(xReadV1));
    EXPECT_EQ(xReadV1.GetPosition(), xV1.GetPosition());
    EXPECT_TRUE(xIn.GetClassFilter().empty());
    EXPECT_EQ(xIn.GetFilterMode(), PV::kuFilterAllExcept);

    // Version 4 reads only the version.
    Tolva_Chunk_Memory_Stream xV4(16u);
    // The word after the version must stay unread, which is why the position is expected to stop
    // at 4.
    xV4 << 4u << 0xFFFFFFFFu;
    Tolva_Chunk_Memory_Stream xReadV4(static_cast<void const*>(xV4.GetBuffer()), xV4.GetPosition());
    ASSERT_TRUE(xIn.ReadFromChunkStream(xReadV4));
    EXPECT_EQ(xReadV4.GetPosition(), 4u);

    // A filter count past the record is refused before anything is reserved.
    Tolva_Chunk_Memory_Stream xHuge(512u);
    xHuge << 2u;
    m_pxProxy->Tolva_Entity_Server::WriteToChunkStream(xHuge);
    m_pxProxy->GetVolumeGroup().WriteToChunkStream(xHuge);
    // The count claims 0x40000000 classes of two bytes, 2 GiB in all, while a single one follows.
    xHuge << 1u << 0x40000000u << static_cast<unsigned short>(3);
    Tolva_Chunk_Memory_Stream xReadHuge(static_cast<void const*>(xHuge.GetBuffer()), xHuge.GetPosition());
    EXPECT_FALSE(xIn.ReadFromChunkStream(xReadHuge));
}
} // namespace tolva_serverentity_proxyvolume_test

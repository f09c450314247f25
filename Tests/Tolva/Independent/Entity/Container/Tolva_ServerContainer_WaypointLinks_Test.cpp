/*
 * Checks how the waypoint links blocked by a server container's parts are found, applied and
 * stored. Links enter a list by measuring the client half's volumes against the navigation graph,
 * or directly through AddLink; blocking then takes one part's entries and raises or lowers counts.
 * Those counts live in the navigation system, not in the list, so two lists can block the same
 * link and the fixture must set the system up around a test. The activation test watches what a
 * recording owner is asked to do, and the last test passes the list through a chunk stream.
 */
#include "Tolva/Independent/Entity/Container/Tolva_ServerContainer_WaypointLinks.h"
#include "Tests/Tolva/Independent/AI/Tolva_TestWaypointGrid.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ContainerTestSupport.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ServerContainerTestSupport.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace tolva_server_container_waypoint_links_test
{
namespace S = tolva_container_test_support;
namespace SS = tolva_server_container_test_support;
namespace K = Tolva_ContainerClass;
namespace Grid = Tolva_TestWaypointGrid;

inline constexpr unsigned int kuGuid = 4321u;

// A row of four waypoints 2 m apart along x (0, 2, 4, 6) and a container
// whose root holds a waypoint blocker (unique id 1) and a blocking mesh
// (unique id 2).
class WaypointLinksTest : public S::ContainerFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, then the navigation system, which must be running before
        // the grid is built in it.
        S::ContainerFixture::SetUp();
        Tolva_AI_Navigation_System::Initialise();
        Grid::Build(4, 1, 2.0f, 0.5f);
        AddCollection(0x100u, {0x190u, 0x201u});
        m_pxBlocker = Add<Tolva_Container_WaypointBlocker>(K::kuWaypointBlocker, 0x190u);
        m_pxBlocker->m_uBlockerFlags = Tolva_Container_WaypointBlocker::kuFlagBlockForAll;
        m_pxMesh = AddMesh(0x201u, Tolva_Container_Mesh::kuFlagBlockWaypointLinks);
    }
    void TearDown() override
    {
        // The client half goes first, while the navigation system and the container parts it was
        // made from still exist.
        m_pxClient.reset();
        Tolva_AI_Navigation_System::Shutdown();
        S::ContainerFixture::TearDown();
    }

    // The blocker's volume: a sphere of radius 0.5 at x.
    void PlaceSphere(float fX)
    {
        auto* const pxSphere = new Tolva_Volume_Sphere;
        pxSphere->SetPosition(Tolva_Vector_3(fX, 0.0f, 0.0f));
        // Grow takes a change in size, not a radius, hence the negative value.
        pxSphere->Grow(-0.5f);
        m_pxBlocker->m_xVolumes.AddVolume(pxSphere);
    }
    // Tests place their volumes before calling this, so the blocker already has them when the
    // client's parts are made. The guid matters: CalculateLinkToBlock is given only this number to
    // find the client half.
    void MakeClient()
    {
        m_pxClient = std::make_unique<Tolva_ClientEntity_Container>(kuGuid);
        m_pxClient->SetContainerHash(0x100u);
        Tolva_Container_InputState xOn;
        xOn.SetHash(0, Tolva_ContainerStateHash::kuOn);
        m_pxClient->SetInputState(xOn, 0.0f);
        m_pxClient->CreateInstance();
    }
    // A link is stored as its start waypoint and an index among that waypoint's own links, so 1 to
    // 2 and 2 to 1 are two separate entries.
    static Tolva_WaypointBlockerLink Link(unsigned int uID, unsigned int uWaypoint, unsigned int uTo)
    {
        return {uID, static_cast<uint16_t>(uWaypoint), Grid::LinkIndex(uWaypoint, uTo)};
    }
    // Reads the navigation system's count for one direction, whichever list raised it.
    static uint16_t Blocks(unsigned int uWaypoint, unsigned int uTo)
    {
        return Tolva_AI_Navigation_System::GetConnectionBlockCount({static_cast<uint16_t>(uWaypoint), Grid::LinkIndex(uWaypoint, uTo)});
    }

    Tolva_Container_WaypointBlocker* m_pxBlocker = nullptr;
    Tolva_Container_Mesh* m_pxMesh = nullptr;
    std::unique_ptr<Tolva_ClientEntity_Container> m_pxClient;
};

// Notes the hook's calls and applies nothing, so a block that goes through it leaves the
// navigation counts untouched.
class RecordingLinks : public Tolva_ServerContainer_WaypointLinks
{
public:
    void BlockLinkForInstanceProjectFlags(Tolva_AI_NavConnection_Index const& rxIndex, unsigned int, Tolva_Container const&, bool bBlock) override
    {
        m_xCalls.push_back({rxIndex, bBlock});
    }
    struct Call
    {
        Tolva_AI_NavConnection_Index xIndex;
        bool bBlock;
    };
    std::vector<Call> m_xCalls;
};

// A mesh whose links are blocked for some users only.
class RuntimeOnlyMesh : public Tolva_Container_Mesh
{
public:
    bool ShouldBlockLinksForAll() const override { return false; }
};
} // namespace tolva_server_container_waypoint_links_test

using Tolva_ServerContainerWaypointLinksTest = tolva_server_container_waypoint_links_test::WaypointLinksTest;
namespace SCWT = tolva_server_container_waypoint_links_test;

TEST_F(Tolva_ServerContainerWaypointLinksTest, AVolumeBlocksTheLinksItStandsAcross)
{
    // The sphere covers x from 2.5 to 3.5, inside the gap between waypoint 1 (x = 2) and waypoint
    // 2 (x = 4). The links 0-1 and 2-3 end before it.
    PlaceSphere(3.0f);
    MakeClient();
    Tolva_ServerContainer_WaypointLinks xLinks;
    ASSERT_TRUE(xLinks.CalculateLinkToBlock(SCWT::kuGuid, 1u, *m_pxBlocker));
    // Both directions are listed, and the comparison also fixes their order: lower start waypoint
    // first.
    std::vector<Tolva_WaypointBlockerLink> const xExpected = {Link(1u, 1u, 2u), Link(1u, 2u, 1u)};
    EXPECT_EQ(xLinks.GetLinks(), xExpected);

    // Measured again (as after loading a level record that lists them):
    // each link stays listed once.
    EXPECT_TRUE(xLinks.CalculateLinkToBlock(SCWT::kuGuid, 1u, *m_pxBlocker));
    // The repeated call still returned true, so true means blocked links were found, not that the
    // list grew.
    EXPECT_EQ(xLinks.GetLinks(), xExpected);

    // No client half, no such part, or a part without blocking volumes.
    EXPECT_FALSE(xLinks.CalculateLinkToBlock(SCWT::kuGuid + 1, 1u, *m_pxBlocker));
    // The blocker passed in is the same valid one; it is the id 7 that matches no part.
    EXPECT_FALSE(xLinks.CalculateLinkToBlock(SCWT::kuGuid, 7u, *m_pxBlocker));
    // The mesh has no model or body here: it adds nothing.
    EXPECT_FALSE(xLinks.CalculateLinkToBlock(SCWT::kuGuid, 2u, *m_pxMesh));
    EXPECT_EQ(xLinks.GetLinks().size(), 2u);
}

TEST_F(Tolva_ServerContainerWaypointLinksTest, LinksBetweenWaypointsAtOnePlaceAreNeverBlocked)
{
    // Waypoint 2 moved onto waypoint 1: the link between them has no length.
    Tolva_AI_Navigation_System::GetWaypointStorage()[2].m_afPosition[0] = 2.0f;
    // The row now stands at x = 0, 2, 2 and 6, so the sphere holds waypoints 1 and 2 and the link
    // between them lies wholly inside it.
    PlaceSphere(2.0f);
    MakeClient();
    Tolva_ServerContainer_WaypointLinks xLinks;
    xLinks.CalculateLinkToBlock(SCWT::kuGuid, 1u, *m_pxBlocker);
    // Both directions are looked for, since either could be listed alone. The check after the loop
    // is needed because an empty list would pass it.
    for (Tolva_WaypointBlockerLink const& rxLink : xLinks.GetLinks())
        EXPECT_FALSE((rxLink.m_usWaypoint == 1u && rxLink.m_usLink == SCWT::Grid::LinkIndex(1u, 2u)) ||
                     (rxLink.m_usWaypoint == 2u && rxLink.m_usLink == SCWT::Grid::LinkIndex(2u, 1u)));
    // The links out to waypoints 0 and 3 cross the sphere.
    EXPECT_FALSE(xLinks.GetLinks().empty());
}

TEST_F(Tolva_ServerContainerWaypointLinksTest, BlocksNestAndStoredLinksAreCheckedAgainstTheGraph)
{
    Tolva_ServerContainer_WaypointLinks xFirst;
    Tolva_ServerContainer_WaypointLinks xSecond;
    xFirst.AddLink(Link(1u, 1u, 2u));
    // A link stored for another graph: waypoint 40 does not exist here.
    xFirst.AddLink({1u, 40u, 0u});
    xSecond.AddLink(Link(5u, 1u, 2u));

    // No client half is made in this test: applying listed links needs only the list and the
    // graph.
    xFirst.BlockLinkForInstance(1u, *m_pxBlocker, true);
    xSecond.BlockLinkForInstance(5u, *m_pxBlocker, true);
    EXPECT_EQ(Blocks(1u, 2u), 2u);
    // One, not two: the entry for waypoint 40 is passed over and not counted. The list counts only
    // its own blocks, while the graph's count of 2 includes the other list's.
    EXPECT_EQ(xFirst.GetNumBlockedLinks(), 1);

    xFirst.BlockLinkForInstance(1u, *m_pxBlocker, false);
    // Releasing one list's block takes off one count, so the link stays blocked until the second
    // list lets go as well.
    EXPECT_EQ(Blocks(1u, 2u), 1u);
    xSecond.BlockLinkForInstance(5u, *m_pxBlocker, false);
    EXPECT_EQ(Blocks(1u, 2u), 0u);
    EXPECT_EQ(xSecond.GetNumBlockedLinks(), 0);

    // Another part's run is left alone.
    xFirst.BlockLinkForInstance(2u, *m_pxMesh, true);
    EXPECT_EQ(xFirst.GetNumBlockedLinks(), 0);
}

TEST_F(Tolva_ServerContainerWaypointLinksTest, LinksNotBlockedForAllGoThroughTheProjectHook)
{
    // SetUp made this blocker block for all; clearing the flags leaves it blocking for nobody.
    m_pxBlocker->m_uBlockerFlags = 0;
    SCWT::RecordingLinks xLinks;
    xLinks.AddLink(Link(1u, 1u, 2u));
    // A blocker that blocks for nobody does not block at all.
    xLinks.BlockLinkForInstance(1u, *m_pxBlocker, true);
    EXPECT_TRUE(xLinks.m_xCalls.empty());

    // A mesh blocking at run time only, blocking some users: the hook
    // decides, the count follows.
    SCWT::RuntimeOnlyMesh xMesh;
    // This mesh belongs to no tree. The id 1 picks the listed links, and the container passed with
    // it decides how they are blocked.
    xMesh.m_uMeshFlags = Tolva_Container_Mesh::kuFlagBlockLinksAtRuntime;
    xLinks.BlockLinkForInstance(1u, xMesh, true);
    ASSERT_EQ(xLinks.m_xCalls.size(), 1u);
    EXPECT_TRUE(xLinks.m_xCalls[0].bBlock);
    EXPECT_EQ(xLinks.m_xCalls[0].xIndex, (Tolva_AI_NavConnection_Index{1u, SCWT::Grid::LinkIndex(1u, 2u)}));
    EXPECT_EQ(xLinks.GetNumBlockedLinks(), 1);
    // The hook replaces the ordinary block: the list counts one link as blocked although the
    // graph's count was never raised.
    EXPECT_EQ(Blocks(1u, 2u), 0u);
}

TEST_F(Tolva_ServerContainerWaypointLinksTest, ActivationReleasesAndRestoresTheBlocksOfPartsThatAreOn)
{
    SCWT::SS::ServerTree xTree(0x100u);
    ASSERT_NE(xTree.Root(), nullptr);
    Tolva_ServerContainerInstance* const pxBlockerPart = xTree.Root()->FindFromUniqueID(1u);
    Tolva_ServerContainerInstance* const pxMeshPart = xTree.Root()->FindFromUniqueID(2u);
    ASSERT_NE(pxBlockerPart, nullptr);
    ASSERT_NE(pxMeshPart, nullptr);
    pxBlockerPart->ForceOff();

    Tolva_ServerContainer_WaypointLinks xLinks;
    // Nothing listed: nothing to do.
    xLinks.UpdateWaypointLinkBlocksOnActiveChange(xTree.Root(), true);
    // The calls are not cleared before this, so building the tree and forcing the blocker off must
    // not have asked the owner for anything either.
    EXPECT_TRUE(xTree.m_xOwner.m_xLinkCalls.empty());

    xLinks.AddLink(Link(2u, 1u, 2u));
    // Deactivating with no block applied does nothing.
    xTree.m_xOwner.m_xLinkCalls.clear();
    xLinks.UpdateWaypointLinkBlocksOnActiveChange(xTree.Root(), false);
    EXPECT_TRUE(xTree.m_xOwner.m_xLinkCalls.empty());

    // Activating blocks the part that is on, not the one that is off.
    bool const bMeshBlocked = (pxMeshPart->GetFlags() & Tolva_ServerContainerInstance::kuFlagLinksBlocked) != 0;
    // The mesh's flag is read just before the call because a part whose links are already blocked
    // is not asked to block them again.
    xTree.m_xOwner.m_xLinkCalls.clear();
    xLinks.UpdateWaypointLinkBlocksOnActiveChange(xTree.Root(), true);
    for (auto const& rxCall : xTree.m_xOwner.m_xLinkCalls)
        EXPECT_NE(rxCall.uUniqueID, 1u);
    // ServerTree sets no input state, so whether the mesh part is on is asked here, not assumed.
    if (!pxMeshPart->IsOff())
    {
        EXPECT_TRUE(pxMeshPart->GetFlags() & Tolva_ServerContainerInstance::kuFlagLinksBlocked);
        // With the flag clear beforehand, activation must produce a call; with it already set, the
        // list of calls must stay empty.
        EXPECT_EQ(xTree.m_xOwner.m_xLinkCalls.empty(), bMeshBlocked);
    }
}

TEST_F(Tolva_ServerContainerWaypointLinksTest, TheRecordKeepsTheListAndRefusesCountsPastItsBytes)
{
    Tolva_ServerContainer_WaypointLinks xLinks;
    // The ids are out of order and one entry is repeated on purpose. AddLink keeps all three,
    // unlike measuring, which lists a link once.
    xLinks.AddLink({9u, 3u, 1u});
    xLinks.AddLink({2u, 1u, 0u});
    xLinks.AddLink({2u, 1u, 0u});
    std::vector<unsigned char> xBytes(256);
    {
        Tolva_Chunk_Memory_Stream xOut(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
        xLinks.WriteToChunkStream(xOut);
        // Two 4-byte words, the encoding and the count, then 8 bytes a link: a 4-byte part id and
        // two 2-byte numbers. Three links make 32 bytes.
        EXPECT_EQ(xOut.GetPosition(), 8u + 3u * 8u);
    }
    {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), 8u + 3u * 8u);
        Tolva_ServerContainer_WaypointLinks xRead;
        ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
        EXPECT_EQ(xRead.GetLinks(), xLinks.GetLinks());
    }
    struct Case
    {
        unsigned int uEncoding;
        unsigned int uCount;
        unsigned int uSize;
    };
    // Four links would need 40 bytes where 32 exist. 0x20000000 links of 8 bytes come to 2^32,
    // which wraps to 0 in 32 bits, so a size check done by plain multiplication would let it
    // through. The third case changes only the encoding, and the last ends the stream at 6 bytes,
    // in the middle of the count.
    for (Case const& rxCase : {Case{1u, 4u, 8u + 3u * 8u}, Case{1u, 0x20000000u, 8u + 3u * 8u}, Case{2u, 3u, 8u + 3u * 8u}, Case{1u, 3u, 6u}})
    {
        std::vector<unsigned char> xCopy = xBytes;
        std::memcpy(xCopy.data(), &rxCase.uEncoding, 4);
        std::memcpy(xCopy.data() + 4, &rxCase.uCount, 4);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xCopy.data()), rxCase.uSize);
        Tolva_ServerContainer_WaypointLinks xRead;
        EXPECT_FALSE(xRead.ReadFromChunkStream(xIn)) << rxCase.uCount;
        // A refused record leaves no partly read links behind.
        EXPECT_TRUE(xRead.GetLinks().empty());
    }
}

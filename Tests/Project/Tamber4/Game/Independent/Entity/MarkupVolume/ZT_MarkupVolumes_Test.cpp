// The AI's markup volumes: goal, markup, engagement, conversation and
// danger-zone volumes, their look-ups, tables and records.
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_System.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_TacticalNode.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Node.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_SniperPoint.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_ConversationVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_DangerZoneVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_GoalVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_MarkupVolume.h"

#include <gtest/gtest.h>

#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"

#include <memory>
#include <string>
#include <vector>

namespace ZT_MarkupVolumes_Test
{
using Neighbours = ZT_MarkupVolume_Neighbours;
using NodeKind = Neighbours::NodeKind;
using Zone = ZT_ServerEntity_DangerZoneVolume;

// A box from (x0, 0, z0) to (x1, 2, z1).
Tolva_Volume* Box(float x0, float x1, float z0, float z1)
{
    // The raw pointer is handed straight to AddVolume or an equivalent call and no test deletes
    // it, so a box must not be given to two groups.
    return new Tolva_Volume_Cuboid(Tolva_Bounding_Box(x0, x1, 0.0f, 2.0f, z0, z1), Tolva_Quat());
}
// The height is fixed at 1, halfway up a box of height 0 to 2, so x and z alone decide whether a
// point lies inside.
Tolva_Vector_3 At(float x, float z) { return Tolva_Vector_3(x, 1.0f, z); }

// The whole line must match, unlike Said below, which accepts a fragment.
bool LogHas(std::string const& xLine)
{
    for (std::string const& rxLine : Tolva_TestNetwork::g_xLog)
        if (rxLine == xLine)
            return true;
    return false;
}

// Recording neighbours: nodes and actors as the test sets them.
class FakeNeighbours : public Neighbours
{
public:
    // Appends the nodes of one kind in the order the test added them and leaves anything already
    // in rxOut. CollectActors below replaces the whole list instead.
    void CollectNodes(NodeKind eKind, std::vector<Node>& rxOut) override
    {
        for (auto const& rxEntry : m_axNodes)
            if (rxEntry.first == eKind)
                rxOut.push_back(rxEntry.second);
    }
    void CollectActors(std::vector<Actor>& rxOut) override { rxOut = m_axActors; }
    // One actor at a time can be shown as already clearing the area. Any other guid gets reaction
    // 0, and with m_uClearingActor left at 0 no soldier in these tests matches.
    unsigned int GetCurrentReaction(unsigned int uGuid) override { return uGuid == m_uClearingActor ? Zone::kuClearAreaReaction : 0u; }
    void SetBrainDangerZone(unsigned int uActor, unsigned int uZone) override { m_axTold.push_back({uActor, uZone}); }
    // Each call becomes one line, so waypoint 3, connection 1, blocked gives "3:1 on". Tests
    // compare the full list, which checks the order and the number of calls as well as their
    // content.
    bool MarkConnectionAsBlocked(uint16_t usWaypoint, uint16_t usConnection, bool bBlocked) override
    {
        m_axBlocks.push_back(std::to_string(usWaypoint) + ":" + std::to_string(usConnection) + (bBlocked ? " on" : " off"));
        return true;
    }

    std::vector<std::pair<NodeKind, Node>> m_axNodes;
    std::vector<Actor> m_axActors;
    unsigned int m_uClearingActor = 0;
    std::vector<std::pair<unsigned int, unsigned int>> m_axTold;
    std::vector<std::string> m_axBlocks;
};

// A node, or a soldier that logs the messages it is sent.
class PlainNode final : public Tolva_Entity_Server
{
public:
    explicit PlainNode(unsigned int uGuid) : Tolva_Entity_Server(7, uGuid) {}
    bool HasClientEntities() const override { return false; }
    // The message is logged as text and reported as handled, so a test can check its number,
    // receiver and subject with LogHas.
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        Tolva_TestNetwork::g_xLog.push_back("entity " + Tolva_TestNetwork::Describe(pxMessage));
        return true;
    }
};

// Runs each test on a local server with the recording neighbours in place. Entities made through
// Make belong to the fixture and live until TearDown, unless a test clears m_axOwned itself.
class ZT_MarkupVolumesTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        LocalServer::SetUp();
        Neighbours::Install(&m_xFake);
    }
    void TearDown() override
    {
        // Entities go first, while the fake is still installed and the server still runs, because
        // destroying a danger zone with blocked links calls the neighbours to unblock them. Only
        // then is the fake, a member of this fixture, taken out.
        m_axOwned.clear();
        Neighbours::Install(nullptr);
        LocalServer::TearDown();
    }
    template <class T>
    T& Make(unsigned int uGuid)
    {
        // The returned reference stays valid when m_axOwned grows, since the vector moves its
        // unique_ptrs and not the entities. It dies when m_axOwned is cleared.
        T* const pxEntity = new T(uGuid);
        m_axOwned.emplace_back(pxEntity);
        return *pxEntity;
    }
    static bool Said(char const* szText)
    {
        // Console lines are wide strings, so the text is widened one char at a time. That is
        // enough for plain ASCII, which is what the callers pass.
        std::wstring const xWanted(szText, szText + std::char_traits<char>::length(szText));
        for (std::wstring const& rxLine : Tolva_CommandConsole_TestSupport::StoredLines())
            if (rxLine.find(xWanted) != std::wstring::npos)
                return true;
        return false;
    }

    FakeNeighbours m_xFake;
    std::vector<std::unique_ptr<Tolva_Entity_Server>> m_axOwned;
};

// -- Goal volumes -----------------------------------------------------------

TEST_F(ZT_MarkupVolumesTest, GoalVolumeLookUpNeverAnswersAnInactiveVolume)
{
    auto& rxFirst = Make<ZT_ServerEntity_GoalVolume>(7001);
    auto& rxSecond = Make<ZT_ServerEntity_GoalVolume>(7002);
    // The boxes overlap from x 5 to 10. So x = 7 lies in both, 2 only in the first, 12 only in the
    // second and 20 in neither.
    rxFirst.GetShape().GetVolumeGroup()->AddVolume(Box(0, 10, 0, 10));
    rxSecond.GetShape().GetVolumeGroup()->AddVolume(Box(5, 15, 0, 10));
    struct Case
    {
        bool bFirstActive, bSecondActive;
        float x;
        unsigned int uGuid, uExpected;
    } const axCases[] = {
        {true, true, 7.0f, 7002, 7002},     // its own guid first
        {true, true, 7.0f, 999, 7001},      // else the class list's order
        {false, true, 7.0f, 7001, 7002},    // an inactive volume is passed over, even by its guid
        {false, false, 7.0f, 7001, 999},
        {false, true, 2.0f, 7001, 999},     // only the inactive one holds the point
        {true, true, 20.0f, 7001, 999},
    };
    for (Case const& rxCase : axCases)
    {
        // Both flags are set again for every case, so no case depends on the one before. The last
        // case leaves both volumes active for the navigation checks after the loop.
        rxFirst.SetEntityActive(rxCase.bFirstActive);
        rxSecond.SetEntityActive(rxCase.bSecondActive);
        ZT_ServerEntity_GoalVolume const* const pxFound = ZT_ServerEntity_GoalVolume::GetVolumeThatContainsPosition(At(rxCase.x, 5), rxCase.uGuid);
        // 999 stands for "no volume", so a null answer can be compared and printed like a guid.
        EXPECT_EQ(rxCase.uExpected, pxFound ? pxFound->GetGuid() : 999u) << rxCase.x << " by " << rxCase.uGuid;
    }
    bool bInside = false;
    ZT_Navigation_Neighbours xNavigation;
    EXPECT_TRUE(xNavigation.GoalVolumeContains(7002, At(12, 5), bInside));
    EXPECT_TRUE(bInside);
    // No volume has guid 7003, so the look-up itself fails, which is a different answer from a
    // known volume that does not hold the point.
    EXPECT_FALSE(xNavigation.GoalVolumeContains(7003, At(12, 5), bInside));
}

TEST_F(ZT_MarkupVolumesTest, GoalVolumeSizeAndTrackedNodes)
{
    auto& rxVolume = Make<ZT_ServerEntity_GoalVolume>(7001);
    rxVolume.GetShape().GetVolumeGroup()->AddVolume(Box(0, 4, 0, 4));
    // The radius is half the box's diagonal: sides 4, 2 and 4 give sqrt(36) = 6, so 3.
    EXPECT_FLOAT_EQ(rxVolume.GetVolumeRadius(), 0.5f * std::sqrt(16.0f + 4.0f + 16.0f));
    EXPECT_FLOAT_EQ(rxVolume.GetVolumeCentre().x, 2.0f);
    EXPECT_FLOAT_EQ(rxVolume.GetVolumeCentre().y, 1.0f);

    // One node inside and one outside of each kind; one inside gamescene node is off.
    for (unsigned int u = 0; u < ZT_ServerEntity_GoalVolume::kuNumTables; ++u)
    {
        auto& rxIn = Make<PlainNode>(7100 + u);
        auto& rxOut = Make<PlainNode>(7200 + u);
        // The fake passes a position beside each entity, and these nodes have none set of their
        // own. (1, 1) is inside the 4 by 4 box and (9, 1) is outside.
        m_xFake.m_axNodes.push_back({static_cast<NodeKind>(u), {&rxIn, At(1, 1)}});
        m_xFake.m_axNodes.push_back({static_cast<NodeKind>(u), {&rxOut, At(9, 1)}});
    }
    auto& rxOff = Make<PlainNode>(7300);
    rxOff.SetEntityActive(false);
    m_xFake.m_axNodes.push_back({NodeKind::GamesceneNode, {&rxOff, At(2, 2)}});
    rxVolume.PostLoadInitialise();
    for (unsigned int u = 0; u < ZT_ServerEntity_GoalVolume::kuNumTables; ++u)
    {
        auto const& rxTable = rxVolume.GetTrackedNodes(static_cast<NodeKind>(u));
        EXPECT_NE(nullptr, rxTable.FindEntity(7100 + u, false)) << u;
        EXPECT_EQ(nullptr, rxTable.FindEntity(7200 + u, false)) << u;
    }
    // Two gamescene nodes lie inside, 7300 being inactive. Both are in the table, as the count of
    // 2 below shows, but only the active one counts as an entry patrol node.
    EXPECT_EQ(rxVolume.GetNumEntryPatrolNodes(), 1u);
    // A rebuild empties the tables first and ends with the same ones.
    rxVolume.RebuildTrackedNodeLists();
    // Without the emptying step a second pass over the same nodes could not be told from new ones.
    // The count must stay at 2, for the active and the inactive node.
    EXPECT_EQ(rxVolume.GetTrackedNodes(NodeKind::GamesceneNode).GetCount(), 2u);
    rxVolume.PreDestructionShutdown();
    EXPECT_EQ(rxVolume.GetTrackedNodes(NodeKind::CoverPoint).GetCount(), 0u);

    // With no volume group left, size and centre fall back to zero and no point is inside, so
    // callers need no check of their own for a missing shape.
    rxVolume.GetShape().RemoveVolumeGroup();
    EXPECT_EQ(rxVolume.GetVolumeRadius(), 0.0f);
    EXPECT_EQ(rxVolume.GetVolumeCentre().x, 0.0f);
    EXPECT_FALSE(rxVolume.Contains(At(1, 1)));
}

// The default neighbours list the nodes from their own classes.
TEST_F(ZT_MarkupVolumesTest, GoalVolumeTracksTheLevelsNodesByKind)
{
    // Takes the fake out, so the volume has to find real nodes through the default neighbours.
    Neighbours::Install(nullptr);
    auto& rxVolume = Make<ZT_ServerEntity_GoalVolume>(7001);
    rxVolume.GetShape().GetVolumeGroup()->AddVolume(Box(0, 4, 0, 4));
    using Sniper = ZT_ServerNode_SniperPoint;
    using Node = ZT_ServerNode_GS2Node;
    using Attractor = ZT_ServerNode_GS2Attractor;
    using Tactical = ZT_ServerEntity_TacticalNode;
    enum class Kind { Sniper, Node, UnflaggedNode, Attractor, Tactical, InactiveTactical };
    struct Case
    {
        Kind eMake;
        NodeKind eTable;
        float x;
        bool bListed;
    } const axCases[] = {
        {Kind::Sniper, NodeKind::SniperPoint, 1, true},
        {Kind::Sniper, NodeKind::SniperPoint, 9, false},
        {Kind::Node, NodeKind::GamesceneNode, 1, true},  // flagged for the AI: an entry patrol node
        {Kind::Node, NodeKind::GamesceneNode, 9, false},
        {Kind::UnflaggedNode, NodeKind::GamesceneNode, 1, false},
        {Kind::Attractor, NodeKind::GamesceneAttractor, 1, true},
        {Kind::Attractor, NodeKind::GamesceneNode, 1, false},  // even flagged, not an entry patrol node
        {Kind::Attractor, NodeKind::GamesceneAttractor, 9, false},
        {Kind::Tactical, NodeKind::TacticalNode, 1, true},
        {Kind::Tactical, NodeKind::TacticalNode, 9, false},
        {Kind::InactiveTactical, NodeKind::TacticalNode, 1, false},
    };
    std::vector<std::unique_ptr<Tolva_ServerEntity_Node>> axNodes;
    // Guids follow the order of the cases, 7400 to 7410, so the second loop can work out each
    // node's guid again without storing it.
    unsigned int uGuid = 7400;
    for (Case const& rxCase : axCases)
    {
        Tolva_ServerEntity_Node* pxNode = nullptr;
        switch (rxCase.eMake)
        {
        case Kind::Sniper: pxNode = new Sniper(Sniper::kusClassID, uGuid); break;
        case Kind::Node:
        case Kind::UnflaggedNode:
        {
            auto* const pxGamescene = new Node(Node::kusClassID, uGuid);
            pxGamescene->SetUsableByAI(rxCase.eMake == Kind::Node);
            pxNode = pxGamescene;
            break;
        }
        case Kind::Attractor:
        {
            auto* const pxAttractor = new Attractor(Attractor::kusClassID, uGuid);
            pxAttractor->SetUsableByAI(true);
            pxNode = static_cast<Node*>(pxAttractor);
            break;
        }
        case Kind::Tactical:
        case Kind::InactiveTactical: pxNode = new Tactical(Tactical::kusClassID, uGuid); break;
        }
        // Activity and position must be settled before PostLoadInitialise below, which fills the
        // tables once from the state the nodes have then.
        pxNode->SetEntityActive(rxCase.eMake != Kind::InactiveTactical);
        pxNode->SetPosition(At(rxCase.x, 1));
        axNodes.emplace_back(pxNode);
        ++uGuid;
    }
    rxVolume.PostLoadInitialise();
    uGuid = 7400;
    for (Case const& rxCase : axCases)
    {
        bool const bListed = rxVolume.GetTrackedNodes(rxCase.eTable).FindEntity(uGuid, false) != nullptr;
        EXPECT_EQ(rxCase.bListed, bListed) << "guid " << uGuid;
        ++uGuid;
    }
    // Of the nodes made here only 7402 counts: a plain gamescene node, flagged for the AI and
    // inside the box.
    EXPECT_EQ(rxVolume.GetNumEntryPatrolNodes(), 1u);
    // axNodes is local, so the nodes die when the test body ends, before TearDown destroys the
    // volume. Shutting down here empties the tables while the nodes they refer to still exist.
    rxVolume.PreDestructionShutdown();
}

TEST_F(ZT_MarkupVolumesTest, GoalVolumeRecords)
{
    auto& rxVolume = Make<ZT_ServerEntity_GoalVolume>(7001);
    rxVolume.GetShape().SetPosition(Tolva_Vector_3(1, 2, 3));
    rxVolume.GetShape().GetVolumeGroup()->AddVolume(Box(0, 4, 0, 4));
    Tolva_Chunk_Memory_Stream xOut(1024u);
    rxVolume.WriteToChunkStream(xOut);

    auto& rxCopy = Make<ZT_ServerEntity_GoalVolume>(7002);
    // The read stream is limited to the bytes written, not the 1024 byte buffer, so the check for
    // zero bytes left proves that reader and writer agree on the length.
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(rxCopy.ReadFromChunkStream(xIn));
    EXPECT_EQ(xIn.GetBytesLeft(), 0u);
    EXPECT_EQ(rxCopy.GetShape().GetPosition().z, 3.0f);
    EXPECT_TRUE(rxCopy.Contains(At(3, 3)));

    // Cut short anywhere after the version: refused, shape kept.
    for (unsigned int uCut : {1u, 8u, xOut.GetPosition() - 20})
    {
        // A fresh volume for each cut, with the cut added to its guid to keep the guids apart.
        auto& rxCut = Make<ZT_ServerEntity_GoalVolume>(7010 + uCut);
        Tolva_Chunk_Memory_Stream xShort(xOut.GetBuffer(), uCut);
        EXPECT_FALSE(rxCut.ReadFromChunkStream(xShort)) << uCut;
        // This holds for the last cut too, where most of the record was readable: a refused record
        // leaves no half-read shape behind.
        EXPECT_EQ(rxCut.GetShape().GetVolumeGroup()->GetNumVolumes(), 0u);
    }
    EXPECT_TRUE(Said("Goal volume"));
    // Version 5: nothing read past the version word.
    Tolva_Chunk_Memory_Stream xNew(64u);
    xNew << 5u << 1.0f;
    Tolva_Chunk_Memory_Stream xNewIn(xNew.GetBuffer(), xNew.GetPosition());
    EXPECT_TRUE(rxCopy.ReadFromChunkStream(xNewIn));
    // The four bytes left are the float written after the version word. An unknown newer version
    // counts as a successful read, so the caller has to skip the rest itself.
    EXPECT_EQ(xNewIn.GetBytesLeft(), 4u);
}

// -- Markup and engagement volumes -----------------------------------------------

TEST_F(ZT_MarkupVolumesTest, MarkupVolumeBlueprintValues)
{
    using Shape = ZT_MarkupVolume_Shape;
    constexpr unsigned int kuType = 0x5150u;
    Tolva_Blueprint_System::Initialise();
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(kuType);
    pxType->GetBlueprints().AllocateBuckets(8);
    // Both blueprints ask for the same visibility values and differ only in the no-cover-list
    // flag, so any difference between the two cases comes from that flag.
    auto const fnAdd = [pxType](unsigned int uHash, bool bNoCoverList) {
        auto* const pxBlueprint = new Tolva_Blueprint();
        pxBlueprint->SetHashIDs(uHash, 0);
        Tolva_Value xValue;
        xValue.SetValue(bNoCoverList);
        pxBlueprint->AddParameter(ZT_ServerEntity_MarkupVolume::kuNoCoverListParam, xValue);
        xValue.SetValue(true);
        pxBlueprint->AddParameter(Shape::kuAffectsVisibilityParam, xValue);
        xValue.SetValue(2.5f);
        pxBlueprint->AddParameter(Shape::kuVisibilityCostScaleParam, xValue);
        pxType->GetBlueprints().Insert(uHash, pxBlueprint);
    };
    fnAdd(1u, false);
    fnAdd(2u, true);
    Tolva_ServerNode_Coverpoint xCover(Tolva_ServerNode_Coverpoint::kusClassID, 7401);
    xCover.SetPosition(At(1, 1));
    m_xFake.m_axNodes.push_back({NodeKind::CoverPoint, {&xCover, xCover.GetPosition()}});
    struct Case
    {
        unsigned int uBlueprint;
        bool bAffects;
        float fScale;
        unsigned int uCoverPoints;
    } const axCases[] = {{1u, true, 2.5f, 1u}, {2u, false, 1.0f, 0u}};
    for (Case const& rxCase : axCases)
    {
        auto& rxVolume = Make<ZT_ServerEntity_MarkupVolume>(7000 + rxCase.uBlueprint);
        rxVolume.GetShape().GetVolumeGroup()->AddVolume(Box(0, 4, 0, 4));
        // Box and blueprint must both be in place before PostLoadInitialise, after which the
        // shape's values and the cover list are checked.
        rxVolume.SetBlueprint(kuType, rxCase.uBlueprint);
        rxVolume.PostLoadInitialise();
        EXPECT_EQ(rxVolume.GetShape().bAffectsVisibility, rxCase.bAffects) << rxCase.uBlueprint;
        EXPECT_EQ(rxVolume.GetShape().fVisibilityCostScale, rxCase.fScale) << rxCase.uBlueprint;
        EXPECT_EQ(rxVolume.GetNumCoverPoints(), rxCase.uCoverPoints) << rxCase.uBlueprint;
    }
    ZT_Navigation_Neighbours::MarkupVolume xAnswer;
    ZT_Navigation_Neighbours xNavigation;
    ASSERT_TRUE(xNavigation.GetMarkupVolume(7001, xAnswer));
    EXPECT_TRUE(xAnswer.bVisibilityCost);
    EXPECT_EQ(xAnswer.fMultiplier, 2.5f);
    EXPECT_TRUE(xNavigation.MarkupVolumeContains(7001, At(1, 1)));
    // The volumes are destroyed before the blueprint system they were set up from is shut down,
    // and before the local cover point goes out of scope. Waiting for TearDown would reverse that
    // order.
    m_axOwned.clear();
    Tolva_Blueprint_System::Shutdown();
}

TEST_F(ZT_MarkupVolumesTest, MarkupVolumeCoverListAndRecords)
{
    Tolva_ServerNode_Coverpoint xInside(Tolva_ServerNode_Coverpoint::kusClassID, 7401);
    Tolva_ServerNode_Coverpoint xOutside(Tolva_ServerNode_Coverpoint::kusClassID, 7402);
    xInside.SetPosition(At(1, 1));
    xOutside.SetPosition(At(8, 1));
    m_xFake.m_axNodes.push_back({NodeKind::CoverPoint, {&xInside, xInside.GetPosition()}});
    m_xFake.m_axNodes.push_back({NodeKind::CoverPoint, {&xOutside, xOutside.GetPosition()}});

    auto& rxVolume = Make<ZT_ServerEntity_MarkupVolume>(7001);
    rxVolume.GetShape().GetVolumeGroup()->AddVolume(Box(0, 4, 0, 4));
    rxVolume.PostLoadInitialise();
    ASSERT_EQ(rxVolume.GetNumCoverPoints(), 1u);
    EXPECT_EQ(rxVolume.GetCoverList().GetCoverPointGuids()[0], 7401u);
    // With no blueprint set, the shape keeps its defaults: visibility is not affected and the cost
    // scale is 1.
    EXPECT_FALSE(rxVolume.GetShape().bAffectsVisibility);
    EXPECT_EQ(rxVolume.GetShape().fVisibilityCostScale, 1.0f);
    EXPECT_EQ(ZT_ServerEntity_MarkupVolume::GetVolumeThatContainsPosition(At(2, 2), 7001), &rxVolume);
    // Cleaning up empties the guid list and the entity table together. It also drops the cover
    // points, which are locals, before they go out of scope.
    rxVolume.CleanupCoverList();
    EXPECT_EQ(rxVolume.GetNumCoverPoints(), 0u);
    EXPECT_EQ(rxVolume.GetCoverList().GetTable().GetCount(), 0u);

    // Version 3 is passed over after its version word.
    Tolva_Chunk_Memory_Stream xOut(1024u);
    rxVolume.WriteToChunkStream(xOut);
    Tolva_Chunk_Memory_Stream xV3(64u);
    xV3 << 3u << 0u << 0u;
    auto& rxSkipped = Make<ZT_ServerEntity_MarkupVolume>(7002);
    Tolva_Chunk_Memory_Stream xV3In(xV3.GetBuffer(), xV3.GetPosition());
    EXPECT_TRUE(rxSkipped.ReadFromChunkStream(xV3In));
    // Twelve bytes were written and four read as the version, so eight remain.
    EXPECT_EQ(xV3In.GetBytesLeft(), 8u);

    auto& rxCopy = Make<ZT_ServerEntity_MarkupVolume>(7003);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(rxCopy.ReadFromChunkStream(xIn));
    EXPECT_TRUE(rxCopy.Contains(At(3, 3)));
}

TEST_F(ZT_MarkupVolumesTest, EngagementVolumeRecordsAndLookUp)
{
    auto& rxVolume = Make<ZT_ServerEntity_EngagementVolume>(7001);
    rxVolume.GetShape().GetVolumeGroup()->AddVolume(Box(0, 4, 0, 4));
    rxVolume.SetEngagementValue(42);
    Tolva_Chunk_Memory_Stream xOut(1024u);
    rxVolume.WriteToChunkStream(xOut);

    auto& rxCopy = Make<ZT_ServerEntity_EngagementVolume>(7002);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(rxCopy.ReadFromChunkStream(xIn));
    EXPECT_EQ(rxCopy.GetEngagementValue(), 42);
    // A radius above zero shows that the shape came across with the value, since a volume without
    // a box reports 0.
    EXPECT_GT(rxCopy.GetVolumeRadius(), 0.0f);

    // Version 2 keeps the server record only: value and shape stay default.
    std::vector<unsigned char> xV2(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    // Rewrites the low byte of the version word in place. This works because the word is stored
    // low byte first and the version is below 256. The bytes of the newer fields stay in the
    // buffer.
    xV2[0] = 2;
    auto& rxV2 = Make<ZT_ServerEntity_EngagementVolume>(7003);
    Tolva_Chunk_Memory_Stream xV2In(xV2.data(), static_cast<unsigned int>(xV2.size()));
    ASSERT_TRUE(rxV2.ReadFromChunkStream(xV2In));
    EXPECT_EQ(rxV2.GetEngagementValue(), 0);
    EXPECT_EQ(rxV2.GetVolumeRadius(), 0.0f);

    // With 7001 inactive its guid no longer helps, and the search goes on to the copy, which holds
    // the same box. The version 2 volume has no shape and cannot match.
    rxVolume.SetEntityActive(false);
    EXPECT_EQ(ZT_ServerEntity_EngagementVolume::GetVolumeThatContainsPosition(At(1, 1), 7001), &rxCopy);
}

// -- Conversation volumes -------------------------------------------------------

TEST_F(ZT_MarkupVolumesTest, ConversationEndDeactivatesTheVolumesOfThatConversation)
{
    auto& rxTalk = Make<ZT_ServerEntity_ConversationVolume>(7001);
    auto& rxOther = Make<ZT_ServerEntity_ConversationVolume>(7002);
    // The second number is what TriggerConversationEnd compares, so ending 0xABCD reaches this
    // volume and leaves 0xBEEF alone, even though both share the first number.
    rxTalk.SetBlueprint(0x1234, 0xABCD);
    rxOther.SetBlueprint(0x1234, 0xBEEF);
    rxTalk.GetShape().GetVolumeGroup()->AddVolume(Box(0, 4, 0, 4));
    EXPECT_EQ(ZT_ServerEntity_ConversationVolume::GetVolumeThatContainsPosition(At(1, 1), 999), &rxTalk);
    ZT_ServerEntity_ConversationVolume::TriggerConversationEnd(0xABCD);
    EXPECT_FALSE(rxTalk.IsEntityActive()) << "it deactivates itself";
    EXPECT_TRUE(rxOther.IsEntityActive());
    // The first volume is now inactive and the second has no box yet, so nothing is left to find.
    EXPECT_EQ(ZT_ServerEntity_ConversationVolume::GetVolumeThatContainsPosition(At(1, 1), 7001), nullptr);

    Tolva_Chunk_Memory_Stream xOut(1024u);
    rxTalk.WriteToChunkStream(xOut);
    std::vector<unsigned char> xV1(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    xV1[0] = 1;
    Tolva_Chunk_Memory_Stream xV1In(xV1.data(), static_cast<unsigned int>(xV1.size()));
    EXPECT_TRUE(rxOther.ReadFromChunkStream(xV1In));
    EXPECT_EQ(xV1In.GetBytesLeft(), xV1.size() - 4u) << "another version ends after its version word";
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    EXPECT_TRUE(rxOther.ReadFromChunkStream(xIn));
    // The earlier version 1 read gave this volume no shape. Only the full record brings the box
    // over from the other volume.
    EXPECT_TRUE(rxOther.Contains(At(1, 1)));
}

// -- Danger zones ---------------------------------------------------------------

class ZT_DangerZoneTest : public ZT_MarkupVolumesTest
{
protected:
    Zone& MakeZone()
    {
        Zone& rxZone = Make<Zone>(7500);
        rxZone.GetShape().GetVolumeGroup()->AddVolume(Box(0, 4, 0, 4));
        // The outer volume is derived from the shape, so it has to be rebuilt after the box is
        // added. It reaches past the box's edge at x = 4: 5.5 is inside it and 6.5 is not.
        rxZone.RebuildOuterVolume();
        rxZone.SetBlockedConnections({{3, 1}, {4, 0}});
        // The zone starts inactive so that a later SetEntityActive(true) is a real change and runs
        // the activation step.
        rxZone.SetEntityActive(false);
        return rxZone;
    }
    void Actor(unsigned int uGuid, float x, bool bPlayer = false, bool bBrain = true)
    {
        // z is fixed at 2, the middle of the box, so only x decides whether the actor is inside,
        // in the margin or outside.
        m_xFake.m_axActors.push_back({uGuid, At(x, 2), bPlayer, bBrain});
    }
};

TEST_F(ZT_DangerZoneTest, ActivationClearsTheAreaThenBlocksItsLinks)
{
    struct Case
    {
        char const* szWhat;
        float fAt;
        bool bPlayer, bBrain;
        int iStateAfterActivation;
        bool bTold;
    } const axCases[] = {
        {"nobody", -100.0f, false, true, Zone::kiStateBlockLinks, false},
        {"AI inside", 2.0f, false, true, Zone::kiStateClearing, true},
        {"AI in the margin only", 5.5f, false, true, Zone::kiStateBlockLinks, true},
        {"AI outside the margin", 6.5f, false, true, Zone::kiStateBlockLinks, false},
        {"player inside", 2.0f, true, true, Zone::kiStateBlockLinks, false},
        {"body inside", 2.0f, false, false, Zone::kiStateBlockLinks, false},
    };
    for (Case const& rxCase : axCases)
    {
        // Assigning over the member clears nodes, actors and logs but keeps its address, so the
        // installed pointer stays valid.
        m_xFake = FakeNeighbours();
        // The message is sent to an entity, so a real one with the actor's guid must exist for it
        // to be logged.
        Make<PlainNode>(8001);
        Actor(8001, rxCase.fAt, rxCase.bPlayer, rxCase.bBrain);
        Zone& rxZone = MakeZone();
        Tolva_TestNetwork::g_xLog.clear();
        rxZone.SetEntityActive(true);
        // The two volumes answer different questions: an AI in the inner box holds the zone in the
        // clearing state, while the outer one decides who is told to leave. At 5.5 the soldier is
        // told, yet the zone goes straight on to blocking.
        EXPECT_EQ(rxZone.GetState(), rxCase.iStateAfterActivation) << rxCase.szWhat;
        EXPECT_EQ(!m_xFake.m_axTold.empty(), rxCase.bTold) << rxCase.szWhat;
        EXPECT_EQ(LogHas("entity 32822 to 8001 about 7500"), rxCase.bTold) << rxCase.szWhat;
        // One update does the blocking and returns the state to idle, so AreLinksBlocked, not the
        // state, tells whether the links are shut.
        rxZone.Update();
        if (rxCase.iStateAfterActivation == Zone::kiStateBlockLinks)
        {
            EXPECT_EQ(m_xFake.m_axBlocks, (std::vector<std::string>{"3:1 on", "4:0 on"})) << rxCase.szWhat;
            EXPECT_TRUE(rxZone.AreLinksBlocked());
            EXPECT_EQ(rxZone.GetState(), Zone::kiStateIdle);
        }
        else
        {
            EXPECT_TRUE(m_xFake.m_axBlocks.empty()) << rxCase.szWhat;
            // The soldier leaves: the next update finds the zone empty, the one after blocks.
            m_xFake.m_axActors.clear();
            rxZone.Update();
            EXPECT_EQ(rxZone.GetState(), Zone::kiStateBlockLinks);
            rxZone.Update();
            EXPECT_TRUE(rxZone.AreLinksBlocked());
        }
        // Destroys the zone while the fake can still record the calls, and frees guids 8001 and
        // 7500 for the next case.
        m_axOwned.clear();
        EXPECT_EQ(m_xFake.m_axBlocks.back(), "4:0 off") << "destruction unblocks";
    }
}

TEST_F(ZT_DangerZoneTest, ASoldierAlreadyClearingIsNotToldAgainAndDeactivationUnblocks)
{
    Actor(8001, 2.0f);
    m_xFake.m_uClearingActor = 8001;
    Zone& rxZone = MakeZone();
    rxZone.SetEntityActive(true);
    EXPECT_TRUE(m_xFake.m_axTold.empty());
    // A soldier already on his way out is not told twice but still counts as being inside, so the
    // links must wait for him.
    EXPECT_EQ(rxZone.GetState(), Zone::kiStateClearing);
    m_xFake.m_axActors.clear();
    // Two updates are needed: the first finds the zone empty and moves on to blocking, the second
    // blocks the links.
    rxZone.Update();
    rxZone.Update();
    rxZone.SetEntityActive(false);
    EXPECT_FALSE(rxZone.AreLinksBlocked());
    EXPECT_EQ(rxZone.GetState(), Zone::kiStateIdle);
    EXPECT_EQ(m_xFake.m_axBlocks, (std::vector<std::string>{"3:1 on", "4:0 on", "3:1 off", "4:0 off"}));
}

TEST_F(ZT_DangerZoneTest, Records)
{
    Zone& rxZone = MakeZone();
    // No actors are set, so activation goes straight to blocking and the update below shuts both
    // links before the record is written.
    rxZone.SetEntityActive(true);
    rxZone.Update();
    Tolva_Chunk_Memory_Stream xOut(1024u);
    rxZone.WriteToChunkStream(xOut);

    Zone& rxCopy = Make<Zone>(7501);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(rxCopy.ReadFromChunkStream(xIn));
    EXPECT_EQ(xIn.GetBytesLeft(), 0u);
    EXPECT_TRUE(rxCopy.AreLinksBlocked());
    EXPECT_EQ(rxCopy.GetBlockedConnections().size(), 2u);
    EXPECT_TRUE(rxCopy.GetOuterVolume().Contains(At(5.5f, 2)));
    // Clearing the log here leaves only the calls made by PostLoadInitialise. The record carries
    // the blocked flag, but navigation has to be told again after a load.
    m_xFake.m_axBlocks.clear();
    rxCopy.PostLoadInitialise();
    EXPECT_EQ(m_xFake.m_axBlocks, (std::vector<std::string>{"3:1 on", "4:0 on"})) << "blocked again after loading";

    // Version 0 has no server record: its own fields follow the version word.
    Tolva_Chunk_Memory_Stream xV0(256u);
    xV0 << 0u << 1.0f << 2.0f << 3.0f;
    Tolva_VolumeGroup xGroup;
    xGroup.AddVolume(Box(0, 1, 0, 1));
    xGroup.WriteToChunkStream(xV0);
    // The casts fix the width of each field in the stream: a link count of 1, waypoint 9 and
    // connection 2 as 16 bits each, state 1 as 32 bits, then one closing byte.
    xV0 << 1u << static_cast<uint16_t>(9) << static_cast<uint16_t>(2) << static_cast<int32_t>(1) << static_cast<unsigned char>(0);
    Zone& rxOld = Make<Zone>(7502);
    Tolva_Chunk_Memory_Stream xV0In(xV0.GetBuffer(), xV0.GetPosition());
    ASSERT_TRUE(rxOld.ReadFromChunkStream(xV0In));
    EXPECT_EQ(rxOld.GetState(), Zone::kiStateClearing);
    ASSERT_EQ(rxOld.GetBlockedConnections().size(), 1u);
    EXPECT_EQ(rxOld.GetBlockedConnections()[0].usWaypoint, 9u);

    // A link count past the bytes, a state outside 0-2: refused, zone kept.
    struct Bad
    {
        uint32_t uCount;
        int32_t iState;
    } const axBad[] = {{0x40000000u, 0}, {0u, 3}, {0u, -1}};
    // A link takes 4 bytes, so 0x40000000 links need 2^32 bytes, which wraps to 0 in 32 bits. A
    // size check that multiplies in 32 bits would let this count through. States 3 and -1 lie just
    // past either end of the range.
    for (Bad const& rxBad : axBad)
    {
        Tolva_Chunk_Memory_Stream xBad(256u);
        xBad << 0u << 1.0f << 2.0f << 3.0f;
        xGroup.WriteToChunkStream(xBad);
        xBad << rxBad.uCount << rxBad.iState << static_cast<unsigned char>(0);
        Tolva_Chunk_Memory_Stream xBadIn(xBad.GetBuffer(), xBad.GetPosition());
        EXPECT_FALSE(rxOld.ReadFromChunkStream(xBadIn)) << rxBad.uCount << " " << rxBad.iState;
        // The zone already holds one link and the clearing state. The bad-state records carry a
        // count of 0, so storing the links before checking the state would show up here as an
        // empty list.
        EXPECT_EQ(rxOld.GetBlockedConnections().size(), 1u);
        EXPECT_EQ(rxOld.GetState(), Zone::kiStateClearing);
    }
    EXPECT_TRUE(Said("Danger zone 7502"));
}
} // namespace ZT_MarkupVolumes_Test

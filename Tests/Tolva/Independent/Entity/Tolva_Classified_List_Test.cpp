/*
 * Exercises the entity containers: the guid hash table with its find cache and its guid-ordered
 * walk, the classified list that keeps entities grouped by class, and the chained hash table.
 * Things log their shutdown and deletion in g_xEvents, while NodesOut and MarkersOut read how much
 * the shared pools have handed out, so a test can check storage as well as contents. The fixture
 * brings the pools up before each of its tests and takes them down afterwards; a list can add
 * nothing without them. Each list walk sits between StartIteration and FinishIteration, which hold
 * back node release.
 */
#include "Tolva/Independent/Collections/Tolva_ResizingMempool.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Entity/Tolva_ChainedHashTable.h"
#include "Tolva/Independent/Entity/Tolva_Classified_List.h"
#include "Tolva/Independent/Entity/Tolva_Entity.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace tolva_classified_list_test
{
// Filled by every Thing's destructor, stack objects included, so a comparison holds only for what
// has died since SetUp cleared it.
std::vector<std::string> g_xEvents;

class Thing : public Tolva_Entity
{
public:
    Thing(unsigned int uGuid, unsigned short usClass, Tolva_Classified_List<Thing>* pxList = nullptr)
        : Tolva_Entity(uGuid), m_pxList(pxList)
    {
        SetClassID(usClass);
    }
    ~Thing() override
    {
        g_xEvents.push_back("delete " + std::to_string(GetGuid()));
        // Runs while DestroyAllObjects is deleting this very thing, so the list has to accept a
        // removal from inside its own teardown.
        if (m_pxList)
            m_pxList->RemoveFromList(this);
    }
    void PreDestructionShutdown() override { g_xEvents.push_back("shutdown " + std::to_string(GetGuid())); }

private:
    Tolva_Classified_List<Thing>* m_pxList;
};

unsigned int NodesOut() { return Tolva_ClassifiedList_System::s_pxNodePool->GetNumAllocated(); }
unsigned int MarkersOut() { return Tolva_ClassifiedList_System::s_pxClassMarkerPool->GetNumAllocated(); }

// The guids a full walk sees, in order.
std::vector<unsigned int> Walk(Tolva_Classified_List<Thing> const& rxList, bool bSkipDestroyed = true)
{
    std::vector<unsigned int> xGuids;
    rxList.StartIteration();
    // With bSkipDestroyed set the iterator passes over entities marked destroyed, and yields
    // nothing at all during mass destruction.
    for (Tolva_Classified_List_It<Thing> xIt(rxList, bSkipDestroyed); xIt.GetCurrent(); xIt.Next())
        xGuids.push_back(xIt.GetCurrent()->GetGuid());
    rxList.FinishIteration();
    return xGuids;
}

class Tolva_Classified_ListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_ClassifiedList_System::Initialise();
        g_xEvents.clear();
    }
    void TearDown() override
    {
        // The flag is static and outlives a test; one that stops at a failed ASSERT with it raised
        // would otherwise hide entities from the next test.
        Tolva_Entity_System::SetCurrentlyDestroyingAllEntities(false);
        Tolva_ClassifiedList_System::Shutdown();
    }
};

TEST_F(Tolva_Classified_ListTest, EntityTableCases)
{
    Tolva_EntityHashTable<Thing> xTable;
    Thing xA(10, 1), xB(11, 1), xNone(999, 1), xTwin(10, 2);
    EXPECT_TRUE(xTable.AddEntity(&xA));
    EXPECT_FALSE(xTable.AddEntity(&xA));      // twice
    EXPECT_FALSE(xTable.AddEntity(&xTwin));   // guid held
    EXPECT_FALSE(xTable.AddEntity(&xNone));   // no-entity guid
    EXPECT_TRUE(xTable.InternalInsert(11, &xB));
    EXPECT_EQ(xTable.FindEntity(999, false), nullptr);
    EXPECT_FALSE(xTable.InternalErase(10, &xTwin));   // not the entity held
    EXPECT_EQ(xTable.FindEntity(10, true), &xA);

    // An entity is hidden only when bSkip is set and either it is destroyed or mass destruction is
    // on; {true, false, false} therefore still finds xA.
    struct Case
    {
        bool bDestroyed;
        bool bMassDestruction;
        bool bSkip;
        bool bFound;
    } const axCases[] = {{false, false, true, true},  {true, false, true, false}, {true, false, false, true},
                         {false, true, true, false},  {false, true, false, true}};
    for (Case const& rxCase : axCases)
    {
        xA.SetDestroyed(rxCase.bDestroyed);
        Tolva_Entity_System::SetCurrentlyDestroyingAllEntities(rxCase.bMassDestruction);
        EXPECT_EQ(xTable.FindEntity(10, rxCase.bSkip) != nullptr, rxCase.bFound)
            << rxCase.bDestroyed << rxCase.bMassDestruction << rxCase.bSkip;
        unsigned int uSeen = 0;
        for (Tolva_EntityHashTable_ConstIt<Thing> xIt(xTable, rxCase.bSkip); xIt.GetCurrent(); xIt.Next())
            uSeen += xIt.GetCurrent() == &xA ? 1 : 0;
        EXPECT_EQ(uSeen, rxCase.bFound ? 1u : 0u);
    }
    xA.SetDestroyed(false);
    Tolva_Entity_System::SetCurrentlyDestroyingAllEntities(false);

    // Saves walk in guid order whatever the slots.
    std::vector<std::unique_ptr<Thing>> xMore;
    // Guids run down from 1000 to 727 in steps of 7, the reverse of the order checked below, so
    // insertion order cannot pass for sorted. With xA and xB the table then holds 42.
    for (unsigned int u = 0; u < 40; ++u)
        xTable.AddEntity(xMore.emplace_back(std::make_unique<Thing>(1000 - 7 * u, 3)).get());
    std::vector<unsigned int> xGuids;
    xTable.ForEach([&](Thing* pxThing) { xGuids.push_back(pxThing->GetGuid()); });
    ASSERT_EQ(xGuids.size(), 42u);
    EXPECT_TRUE(std::is_sorted(xGuids.begin(), xGuids.end()));

    // DeleteCurrent empties the table from inside a walk.
    for (Tolva_EntityHashTable_It<Thing> xIt(xTable, false); xIt.GetCurrent();)
        xIt.DeleteCurrent();
    // The loop has no Next call because DeleteCurrent moves the iterator on itself. It drops only
    // the entry: these things live on the stack or in xMore.
    EXPECT_EQ(xTable.GetCount(), 0u);
    EXPECT_EQ(xTable.FindEntity(10, false), nullptr);
}

// A lookup through a kept cache answers as a plain lookup after every change
// to the table (adds, removes, a walk's delete, another entity under the
// guid, another guid through the same cache) and to the destroyed states.
TEST_F(Tolva_Classified_ListTest, CachedLookupFollowsTheTable)
{
    Tolva_EntityHashTable<Thing> xTable;
    Thing xA(10, 1), xB(11, 1), xTwin(10, 2);
    Tolva_EntityFindCache xCache;
    EXPECT_EQ(xTable.FindEntity(10, true, xCache), nullptr);   // absent, remembered as such
    // This add must void the remembered absence of guid 10, or the next cached lookup would go on
    // answering null.
    ASSERT_TRUE(xTable.AddEntity(&xA));
    ASSERT_TRUE(xTable.AddEntity(&xB));
    EXPECT_EQ(xTable.FindEntity(10, true, xCache), &xA);
    EXPECT_EQ(xTable.FindEntity(10, true, xCache), &xA);       // kept
    EXPECT_EQ(xTable.FindEntity(11, true, xCache), &xB);       // another guid
    EXPECT_EQ(xTable.FindEntity(999, true, xCache), nullptr);
    EXPECT_EQ(xTable.FindEntity(10, true, xCache), &xA);

    // Only the state of xA changes here, not the table, so a kept answer has to be checked against
    // the destroyed and mass-destruction states at each lookup.
    xA.SetDestroyed(true);
    EXPECT_EQ(xTable.FindEntity(10, true, xCache), nullptr);
    EXPECT_EQ(xTable.FindEntity(10, false, xCache), &xA);
    xA.SetDestroyed(false);
    EXPECT_EQ(xTable.FindEntity(10, true, xCache), &xA);
    Tolva_Entity_System::SetCurrentlyDestroyingAllEntities(true);
    EXPECT_EQ(xTable.FindEntity(10, true, xCache), nullptr);
    Tolva_Entity_System::SetCurrentlyDestroyingAllEntities(false);
    EXPECT_EQ(xTable.FindEntity(10, true, xCache), &xA);
    xB.SetDestroyed(true);   // another entity's destruction
    EXPECT_EQ(xTable.FindEntity(11, true, xCache), nullptr);
    EXPECT_EQ(xTable.FindEntity(10, true, xCache), &xA);
    xB.SetDestroyed(false);

    ASSERT_TRUE(xTable.InternalErase(10, &xA));
    EXPECT_EQ(xTable.FindEntity(10, false, xCache), nullptr);
    // Guid 10 now belongs to a different object, so a cache that compared the guid alone would
    // hand back xA.
    ASSERT_TRUE(xTable.AddEntity(&xTwin));
    EXPECT_EQ(xTable.FindEntity(10, false, xCache), &xTwin);
    for (Tolva_EntityHashTable_It<Thing> xIt(xTable, false); xIt.GetCurrent();)
        xIt.DeleteCurrent();
    EXPECT_EQ(xTable.FindEntity(10, false, xCache), nullptr);
    EXPECT_EQ(xTable.FindEntity(11, false, xCache), nullptr);
}

// The order a walk is put in: the reserve is only a hint (none, too small,
// exact), and every entity comes out once, by guid.
TEST(Tolva_EntityGuidOrderTest, ReserveIsAHint)
{
    int aiEntities[20] = {};
    for (unsigned int uReserve : {0u, 3u, 20u})
    {
        Tolva_EntityGuidOrder xOrder(uReserve);
        xOrder.Sort();
        EXPECT_EQ(xOrder.GetCount(), 0u);
        // 7 and 20 share no factor, so (u * 7) % 20 visits every index once in mixed order: 0, 7,
        // 14, 1, 8 and so on, giving guids 100, 107, 114, 101, 108.
        for (unsigned int u = 0; u < 20; ++u)
            xOrder.Add((u * 7) % 20 + 100, &aiEntities[(u * 7) % 20]);
        xOrder.Sort();
        ASSERT_EQ(xOrder.GetCount(), 20u) << uReserve;
        for (unsigned int u = 0; u < 20; ++u)
            EXPECT_EQ(xOrder.Get(u), &aiEntities[u]) << uReserve << " " << u;
    }
}

// Each step changes the list; the walk afterwards sees this order.
TEST_F(Tolva_Classified_ListTest, ClassGroupsNewestFirst)
{
    Tolva_Classified_List<Thing> xList(3);
    std::vector<std::unique_ptr<Thing>> xThings;
    for (unsigned int u = 0; u < 6; ++u)
        xThings.push_back(std::make_unique<Thing>(100 + u, u == 2 ? 38 : (u == 3 ? 7 : (u == 5 ? 999 : 53))));
    Thing* const px53Old = xThings[0].get();
    Thing* const px53New = xThings[1].get();
    Thing* const px38 = xThings[2].get();
    Thing* const px7 = xThings[3].get();
    Thing* const px999 = xThings[5].get();
    // An entity of a class not yet listed opens a group at the head; one of a listed class goes to
    // the front of its group, which stays where it is. So 104 of class 53 lands between 102 and
    // 101. A group that empties gives its marker back, and its class starts again at the head, as
    // 102 does after its removal.
    struct Step
    {
        char const* szName;
        bool bAdd;
        Thing* pxThing;
        bool bResult;
        std::vector<unsigned int> xOrder;
        unsigned int uMarkers;
    } const axSteps[] = {
        {"53", true, px53Old, true, {100}, 1},
        {"53 again", true, px53New, true, {101, 100}, 1},
        {"38", true, px38, true, {102, 101, 100}, 2},
        {"38 twice", true, px38, false, {102, 101, 100}, 2},
        {"7", true, px7, true, {103, 102, 101, 100}, 3},
        {"53 joins its group behind the head", true, xThings[4].get(), true, {103, 102, 104, 101, 100}, 3},
        {"remove it again", false, xThings[4].get(), true, {103, 102, 101, 100}, 3},
        {"remove the only 38", false, px38, true, {103, 101, 100}, 2},
        {"remove 38 again", false, px38, false, {103, 101, 100}, 2},
        {"38 back at the head", true, px38, true, {102, 103, 101, 100}, 3},
        {"remove the newer 53", false, px53New, true, {102, 103, 100}, 3},
        {"53 in front of its group", true, px53New, true, {102, 103, 101, 100}, 3},
        {"class 999 is a class", true, px999, true, {105, 102, 103, 101, 100}, 4},
        {"remove 999", false, px999, true, {102, 103, 101, 100}, 3},
    };
    // One node goes to each listed entity and one marker to each class present, so the growth from
    // this baseline must equal the length of the walk.
    unsigned int const uNodesBefore = NodesOut();
    for (Step const& rxStep : axSteps)
    {
        SCOPED_TRACE(rxStep.szName);
        bool const bResult = rxStep.bAdd ? xList.AddToList(rxStep.pxThing) : xList.RemoveFromList(rxStep.pxThing);
        EXPECT_EQ(bResult, rxStep.bResult);
        EXPECT_EQ(Walk(xList), rxStep.xOrder);
        EXPECT_EQ(MarkersOut(), rxStep.uMarkers);
        EXPECT_EQ(NodesOut() - uNodesBefore, rxStep.xOrder.size());
    }
    EXPECT_EQ(xList.FindEntity(103, true), px7);
    EXPECT_EQ(xList.FindEntity(999, false), nullptr);
    xList.Reset();
    EXPECT_EQ(NodesOut(), uNodesBefore);
    EXPECT_EQ(MarkersOut(), 0u);
}

// Removals and a Reset during walks only hide the nodes; the last walk to
// finish releases them, and a walker never steps onto a released node.
TEST_F(Tolva_Classified_ListTest, ChangesDuringWalksAreDeferred)
{
    Tolva_Classified_List<Thing> xList(3);
    Thing axThings[] = {{1, 5}, {2, 5}, {3, 6}, {4, 6}};
    for (Thing& rxThing : axThings)
        ASSERT_TRUE(xList.AddToList(&rxThing));   // order 4 3 2 1

    // Remove the current and the next entity while two walks are out.
    xList.StartIteration();
    // xOuter stands on guid 4, the head, which is then removed beneath it together with guid 3,
    // its next stop.
    Tolva_Classified_List_It<Thing> xOuter(xList, false);
    EXPECT_EQ(xOuter.GetCurrent(), &axThings[3]);
    // Walks nest: each StartIteration needs its own FinishIteration, and the removals below stay
    // pending until both have come.
    xList.StartIteration();
    xList.RemoveFromList(&axThings[3]);
    xList.RemoveFromList(&axThings[2]);
    EXPECT_EQ(xList.FindEntity(3, false), nullptr);
    std::vector<unsigned int> xInner;
    for (Tolva_Classified_List_It<Thing> xIt(xList, false); xIt.GetCurrent(); xIt.Next())
        xInner.push_back(xIt.GetCurrent()->GetGuid());
    EXPECT_EQ(xInner, (std::vector<unsigned int>{2, 1}));
    xList.FinishIteration();
    EXPECT_EQ(NodesOut(), 4u);   // the outer walk still stands on one
    xOuter.Next();
    EXPECT_EQ(xOuter.GetCurrent(), &axThings[1]);

    // Removed, added back and removed again during the same walk.
    xList.RemoveFromList(&axThings[0]);
    // The hidden node of guid 1 must not count as a duplicate, or this add would be refused.
    ASSERT_TRUE(xList.AddToList(&axThings[0]));
    xList.RemoveFromList(&axThings[0]);
    xList.FinishIteration();
    EXPECT_EQ(Walk(xList), (std::vector<unsigned int>{2}));
    EXPECT_EQ(NodesOut(), 1u);
    EXPECT_EQ(MarkersOut(), 1u);

    // Reset in the middle of a walk.
    for (Thing& rxThing : axThings)
        xList.AddToList(&rxThing);
    // Guid 2 was still listed, so its add in the loop was refused and the loop cannot assert that
    // each add succeeds.
    xList.StartIteration();
    Tolva_Classified_List_It<Thing> xIt(xList, false);
    ASSERT_NE(xIt.GetCurrent(), nullptr);
    xList.Reset();
    EXPECT_EQ(xList.FindEntity(1, false), nullptr);
    EXPECT_EQ(xList.GetCount(), 0u);
    ASSERT_TRUE(xList.AddToList(&axThings[2]));   // joins during the walk
    // Everything after the current node was hidden by Reset, and guid 3 came in too late for this
    // walk; only the next one sees it.
    xIt.Next();
    EXPECT_EQ(xIt.GetCurrent(), nullptr);
    xList.FinishIteration();
    EXPECT_EQ(Walk(xList), (std::vector<unsigned int>{3}));
    EXPECT_EQ(NodesOut(), 1u);
    EXPECT_EQ(MarkersOut(), 1u);
    xList.Reset();
    EXPECT_EQ(NodesOut(), 0u);
}

TEST_F(Tolva_Classified_ListTest, DestroyAllObjectsAndPools)
{
    Tolva_Classified_List<Thing> xList(3);
    // Classes are 8, 9, 8 for guids 1, 2, 3. Guid 2 opens a group at the head and 3 goes in front
    // of 1, so the order is 2, 3, 1. The list deletes these things in DestroyAllObjects, so
    // nothing here does.
    for (unsigned int u = 1; u <= 3; ++u)
        ASSERT_TRUE(xList.AddToList(new Thing(u, u == 2 ? 9 : 8, &xList)));
    xList.FindEntity(2, false)->SetDestroyed(true);   // shut down and deleted all the same
    EXPECT_EQ(Walk(xList), (std::vector<unsigned int>{3, 1}));
    EXPECT_EQ(Walk(xList, false), (std::vector<unsigned int>{2, 3, 1}));
    Tolva_Entity_System::SetCurrentlyDestroyingAllEntities(true);
    EXPECT_EQ(Walk(xList), std::vector<unsigned int>{});
    EXPECT_EQ(xList.FindEntity(3, true), nullptr);
    Tolva_Entity_System::SetCurrentlyDestroyingAllEntities(false);
    xList.DestroyAllObjects();
    // All shutdowns come before the first deletion, both in list order, so a thing being shut down
    // can still reach the others.
    EXPECT_EQ(g_xEvents, (std::vector<std::string>{"shutdown 2", "shutdown 3", "shutdown 1", "delete 2", "delete 3",
                                                    "delete 1"}));
    EXPECT_EQ(xList.GetCount(), 0u);
    EXPECT_EQ(xList.GetHead(), nullptr);
    EXPECT_EQ(NodesOut(), 0u);
    EXPECT_EQ(MarkersOut(), 0u);
    EXPECT_EQ(xList.GetFlags(), 0u);

    // Without the pools nothing can be added, and nothing is half-added.
    Tolva_ClassifiedList_System::Shutdown();
    Thing xLate(5, 1);
    EXPECT_FALSE(xList.AddToList(&xLate));
    EXPECT_EQ(xList.FindEntity(5, false), nullptr);
}

struct Record
{
    unsigned int uGuid;
    unsigned int GetGuid() const { return uGuid; }
};
int g_iAllocations = 0;
int g_iReleases = 0;
void* AllocateRecordNode()
{
    ++g_iAllocations;
    return ::operator new(sizeof(Tolva_ChainedHashTable<Record>::Node));
}
void ReleaseRecordNode(void* pNode)
{
    ++g_iReleases;
    ::operator delete(pNode);
}

TEST(Tolva_ChainedHashTableTest, RowsAndCallbacks)
{
    g_iAllocations = g_iReleases = 0;
    // With four rows the row is the guid modulo 4: 3, 7 and 11 fall in row 3 and 5 in row 1. Guid
    // 11 appears twice, as duplicates are allowed.
    Record axRecords[] = {{3}, {7}, {11}, {5}, {11}};
    {
        Tolva_ChainedHashTable<Record> xTable(3, &AllocateRecordNode, &ReleaseRecordNode);
        EXPECT_EQ(xTable.GetNumRows(), 4u);   // raised to a power of two
        for (Record& rxRecord : axRecords)
            EXPECT_TRUE(xTable.AddObject(&rxRecord));
        EXPECT_EQ(xTable.GetCount(), 5u);
        // Row 3 holds 11, 11, 7, 3, newest first.
        EXPECT_EQ(xTable.GetRow(3)->pxObject, &axRecords[4]);
        // Removal takes the newest match first, which uncovers the older record with the same id.
        EXPECT_EQ(xTable.RemoveObjectByHashID(11), &axRecords[4]);
        EXPECT_EQ(xTable.RemoveObjectByHashID(11), &axRecords[2]);
        EXPECT_EQ(xTable.RemoveObjectByHashID(11), nullptr);
        EXPECT_EQ(xTable.FindObjectByHashID(3), &axRecords[0]);
        EXPECT_EQ(xTable.RemoveObjectByHashID(3), &axRecords[0]);   // the row's last node
        EXPECT_EQ(xTable.FindObjectByHashID(7), &axRecords[1]);
        EXPECT_EQ(xTable.GetCount(), 2u);
        xTable.ClearRow(3);
        EXPECT_EQ(xTable.FindObjectByHashID(7), nullptr);
        EXPECT_EQ(xTable.GetCount(), 1u);
    }
    // Three removals, one ClearRow and the destructor make up the five releases.
    EXPECT_EQ(g_iAllocations, 5);
    EXPECT_EQ(g_iReleases, 5);   // the destructor released the last one

    // Over caller-owned rows, with heap nodes.
    Tolva_ChainedHashTable<Record>::Node* apxRows[16] = {};
    {
        Tolva_ChainedHashTable<Record> xTable(apxRows, 16);
        EXPECT_TRUE(xTable.AddObject(&axRecords[1]));
        EXPECT_EQ(apxRows[7]->pxObject, &axRecords[1]);
    }
    // The table has unhooked and released its node, but the row array still belongs to the caller.
    EXPECT_EQ(apxRows[7], nullptr);
    Tolva_ChainedHashTable<Record> xNoRows(apxRows, 12);   // not a power of two: no rows
    EXPECT_FALSE(xNoRows.AddObject(&axRecords[1]));
}
} // namespace tolva_classified_list_test

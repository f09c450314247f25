#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Island.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace tolva_physics_island_test
{
std::vector<int> BodyHandles(const Tolva_Physics_Island& rxIsland)
{
    std::vector<int> xHandles;
    for (const Tolva_Physics_Island_BodyNode* pxNode = rxIsland.GetBodies(); pxNode; pxNode = pxNode->m_pxNext)
        xHandles.push_back(pxNode->m_pxBody->GetHandle());
    return xHandles;
}

std::vector<uintptr_t> PairingList(const Tolva_Physics_Island& rxIsland)
{
    std::vector<uintptr_t> xPairings;
    for (const Tolva_Physics_Island_PairingNode* pxNode = rxIsland.GetPairings(); pxNode; pxNode = pxNode->m_pxNext)
        xPairings.push_back(reinterpret_cast<uintptr_t>(pxNode->m_pxPairing));
    return xPairings;
}

class Tolva_Physics_IslandTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Tolva_Physics_RigidBodyInstance::Test_Reset();
        Tolva_Physics_Island::Test_Reset();
    }
    void TearDown() override
    {
        Tolva_Physics_Island::Test_Reset();
        Tolva_Physics_RigidBodyInstance::Test_Reset();
        Fixture::TearDown();
    }
};

// Pairings are told apart by the fake address (island, identifier).
Tolva_Physics_Pairing* Pairing(int iIsland, uint32_t uIdentifier)
{
    return reinterpret_cast<Tolva_Physics_Pairing*>(uintptr_t(iIsland * 1000 + uIdentifier) * 16);
}

TEST_F(Tolva_Physics_IslandTest, MergeAppendsListsMergesPairingsByIdentifierAndEmptiesTheOther)
{
    Tolva_Physics_Island* pxA = Tolva_Physics_Island::Create();
    Tolva_Physics_Island* pxB = Tolva_Physics_Island::Create();
    ASSERT_TRUE(pxA && pxB);
    EXPECT_EQ(Tolva_Physics_Island::GetFirstIsland(), pxB);
    EXPECT_EQ(pxB->GetNextIsland(), pxA);

    Tolva_Physics_RigidBodyInstance* apxBodies[4];
    for (Tolva_Physics_RigidBodyInstance*& rpxBody : apxBodies)
        rpxBody = Tolva_Physics_RigidBodyInstance::GetInstance(Tolva_Physics_RigidBodyInstance::CreateDynamicInstance());
    pxA->AddBody(apxBodies[0]);
    pxA->AddBody(apxBodies[1]);
    pxB->AddBody(apxBodies[2]);
    pxB->AddBody(apxBodies[3]);
    for (uint32_t uId : {9u, 1u, 4u, 4u})
        pxA->AddPairing(Pairing(1, uId), uId);
    for (uint32_t uId : {10u, 4u, 2u})
        pxB->AddPairing(Pairing(2, uId), uId);
    int iConstraint = 0;
    pxB->AddOneBodyConstraint(reinterpret_cast<Tolva_Physics_Constraint*>(&iConstraint));
    pxB->SetWoken(true);
    pxB->SetKeptNotices();

    pxA->MergeIsland(pxB);
    pxA->MergeIsland(nullptr);
    pxA->MergeIsland(pxA);

    const int h0 = apxBodies[0]->GetHandle(), h1 = apxBodies[1]->GetHandle();
    const int h2 = apxBodies[2]->GetHandle(), h3 = apxBodies[3]->GetHandle();
    EXPECT_EQ(BodyHandles(*pxA), (std::vector<int>{h1, h0, h3, h2}));
    for (Tolva_Physics_RigidBodyInstance* pxBody : apxBodies)
        EXPECT_EQ(pxBody->GetIsland(), pxA);
    // Ascending identifiers; on a tie the absorbed island's pairing first.
    const std::vector<uintptr_t> xExpected = {reinterpret_cast<uintptr_t>(Pairing(1, 1)),
                                              reinterpret_cast<uintptr_t>(Pairing(2, 2)),
                                              reinterpret_cast<uintptr_t>(Pairing(2, 4)),
                                              reinterpret_cast<uintptr_t>(Pairing(1, 4)),
                                              reinterpret_cast<uintptr_t>(Pairing(1, 9)),
                                              reinterpret_cast<uintptr_t>(Pairing(2, 10))};
    EXPECT_EQ(PairingList(*pxA), xExpected);
    ASSERT_NE(pxA->GetOneBodyConstraints(), nullptr);
    EXPECT_EQ(pxA->GetOneBodyConstraints()->m_pxConstraint, reinterpret_cast<Tolva_Physics_Constraint*>(&iConstraint));
    EXPECT_TRUE(pxA->GetWoken());
    EXPECT_TRUE(pxA->HasKeptNotices());
    EXPECT_FALSE(pxB->HasKeptNotices());

    EXPECT_EQ(pxB->GetBodies(), nullptr);
    EXPECT_EQ(pxB->GetPairings(), nullptr);
    EXPECT_EQ(pxB->GetOneBodyConstraints(), nullptr);
    EXPECT_EQ(pxB->GetRagdolls(), nullptr);
    EXPECT_EQ(Tolva_Physics_Island::GetFirstIsland(), pxB);   // stays in the list, empty
}

// The count the step weighs islands by follows the body list through adds,
// joins and merges: a body that joined without a node is not on the list
// and not counted, an absorbed island counts none, and a merge with nothing
// or with itself changes nothing.
TEST_F(Tolva_Physics_IslandTest, BodyCountIsTheBodyListsLengthThroughAddsJoinsAndMerges)
{
    std::vector<Tolva_Physics_RigidBodyInstance*> xBodies;
    for (int i = 0; i < 9; ++i)
        xBodies.push_back(
            Tolva_Physics_RigidBodyInstance::GetInstance(Tolva_Physics_RigidBodyInstance::CreateDynamicInstance()));
    Tolva_Physics_Island* pxA = Tolva_Physics_Island::Create();
    Tolva_Physics_Island* pxB = Tolva_Physics_Island::Create();
    Tolva_Physics_Island* pxC = Tolva_Physics_Island::Create();
    ASSERT_TRUE(pxA && pxB && pxC);
    struct Step
    {
        const char* szWhat;
        std::function<void()> fnDo;
        unsigned uA, uB, uC;
    };
    const Step axSteps[] = {
        {"new islands", [] {}, 0, 0, 0},
        {"two added to A", [&] { pxA->AddBody(xBodies[0]), pxA->AddBody(xBodies[1]); }, 2, 0, 0},
        {"three added to B", [&] { for (int i = 2; i < 5; ++i) pxB->AddBody(xBodies[i]); }, 2, 3, 0},
        {"one joins B without a node", [&] { pxB->JoinWithoutNode(xBodies[5]); }, 2, 3, 0},
        {"A absorbs B", [&] { pxA->MergeIsland(pxB); }, 5, 0, 0},
        {"A merges nothing and itself", [&] { pxA->MergeIsland(nullptr), pxA->MergeIsland(pxA); }, 5, 0, 0},
        {"C absorbs the emptied B", [&] { pxC->MergeIsland(pxB); }, 5, 0, 0},
        {"two lone bodies meet", [&] { Tolva_Physics_Island::AssignSameIsland(xBodies[6], xBodies[7]); }, 5, 0, 0},
        {"a lone body meets one of A's", [&] { Tolva_Physics_Island::AssignSameIsland(xBodies[8], xBodies[0]); }, 6, 0, 0},
        {"C absorbs A", [&] { pxC->MergeIsland(pxA); }, 0, 0, 6},
    };
    for (const Step& rxStep : axSteps)
    {
        rxStep.fnDo();
        EXPECT_EQ(pxA->GetBodyCount(), rxStep.uA) << rxStep.szWhat;
        EXPECT_EQ(pxB->GetBodyCount(), rxStep.uB) << rxStep.szWhat;
        EXPECT_EQ(pxC->GetBodyCount(), rxStep.uC) << rxStep.szWhat;
        for (Tolva_Physics_Island* pxIsland = Tolva_Physics_Island::GetFirstIsland(); pxIsland;
             pxIsland = pxIsland->GetNextIsland())
            EXPECT_EQ(pxIsland->GetBodyCount(), BodyHandles(*pxIsland).size()) << rxStep.szWhat;
    }
    ASSERT_NE(xBodies[6]->GetIsland(), nullptr);
    EXPECT_EQ(xBodies[6]->GetIsland()->GetBodyCount(), 2u) << "the island the two lone bodies made";
}

// Keyed by the ragdoll's own number, not its address: the stored ragdolls lie
// in reverse address order, the list comes out in key order.
TEST_F(Tolva_Physics_IslandTest, RagdollNodesStaySortedByKeyWithoutRepeats)
{
    alignas(16) static char s_acRagdolls[8][16];
    auto Ragdoll = [](int i) { return reinterpret_cast<Tolva_Physics_Ragdoll*>(s_acRagdolls[7 - i]); };
    Tolva_Physics_Island* pxIsland = Tolva_Physics_Island::Create();
    ASSERT_NE(pxIsland, nullptr);
    for (int i : {5, 1, 7, 1, 3, 5, 0})
        Tolva_Physics_Island::AddNodeSorted(Ragdoll(i), uint32_t(i), pxIsland->GetRagdolls());
    Tolva_Physics_Island::AddNodeSorted(static_cast<Tolva_Physics_Ragdoll*>(nullptr), 2u, pxIsland->GetRagdolls());
    std::vector<Tolva_Physics_Ragdoll*> xGot;
    for (Tolva_Physics_Island_RagdollNode* pxNode = pxIsland->GetRagdolls(); pxNode; pxNode = pxNode->m_pxNext)
        xGot.push_back(pxNode->m_pxRagdoll);
    EXPECT_EQ(xGot, (std::vector<Tolva_Physics_Ragdoll*>{Ragdoll(0), Ragdoll(1), Ragdoll(3), Ragdoll(5), Ragdoll(7)}));

    // A merge moves the absorbed island's ragdolls through the installed hook.
    static std::vector<std::pair<Tolva_Physics_Ragdoll*, Tolva_Physics_Island*>> s_xMoved;
    s_xMoved.clear();
    Tolva_Physics_Island::s_pfnSetRagdollIsland = [](Tolva_Physics_Ragdoll* pxRagdoll, Tolva_Physics_Island* pxTo) {
        s_xMoved.emplace_back(pxRagdoll, pxTo);
    };
    Tolva_Physics_Island* pxTaker = Tolva_Physics_Island::Create();
    pxTaker->MergeIsland(pxIsland);
    EXPECT_EQ(s_xMoved.size(), 5u);
    EXPECT_EQ(s_xMoved.front(), std::make_pair(Ragdoll(0), pxTaker));
    EXPECT_EQ(pxTaker->GetRagdolls()->m_pxRagdoll, Ragdoll(0));
}

TEST_F(Tolva_Physics_IslandTest, FullArenaSpillsOverKeepsEveryRecordAndGrowsForTheNextPass)
{
    const size_t uSizeBefore = Tolva_Physics_Island::GetArena().GetSize();
    EXPECT_EQ(uSizeBefore, Tolva_Physics_Island::uARENA_SIZE);
    // Three arenas' worth of islands in one pass: none is refused, each is a
    // distinct record, and the list holds them all.
    const size_t uWanted = 3 * uSizeBefore / sizeof(Tolva_Physics_Island) + 7;
    std::vector<Tolva_Physics_Island*> xMade;
    for (size_t u = 0; u < uWanted; ++u)
    {
        Tolva_Physics_Island* pxIsland = Tolva_Physics_Island::Create();
        ASSERT_NE(pxIsland, nullptr) << u;
        xMade.push_back(pxIsland);
    }
    EXPECT_TRUE(Tolva_Physics_Island::GetArena().HasOverflowed());
    size_t uListed = 0;
    for (Tolva_Physics_Island* pxIsland = Tolva_Physics_Island::GetFirstIsland(); pxIsland;
         pxIsland = pxIsland->GetNextIsland())
        ++uListed;
    EXPECT_EQ(uListed, uWanted);
    std::sort(xMade.begin(), xMade.end());
    EXPECT_EQ(std::adjacent_find(xMade.begin(), xMade.end()), xMade.end());
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::TakeLines().empty());

    // Emptying folds the overflow into one block twice the pass's need and
    // says so once; the same pass then fits without spilling.
    const size_t uAskedFor = Tolva_Physics_Island::GetArena().GetAskedFor();
    Tolva_Physics_Island::EmptyArena();
    EXPECT_EQ(Tolva_Physics_Island::GetFirstIsland(), nullptr);
    EXPECT_GE(Tolva_Physics_Island::GetArena().GetSize(), 2 * uAskedFor);
    const std::vector<std::wstring> xLines = Tolva_CommandConsole_TestSupport::TakeLines();
    ASSERT_EQ(xLines.size(), 1u);
    EXPECT_NE(xLines[0].find(L"island arena grows"), std::wstring::npos);
    for (size_t u = 0; u < uWanted; ++u)
        ASSERT_NE(Tolva_Physics_Island::Create(), nullptr) << u;
    EXPECT_FALSE(Tolva_Physics_Island::GetArena().HasOverflowed());
    Tolva_Physics_Island::EmptyArena();
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::TakeLines().empty());
}
// The step defers the pairing order while it builds islands: the same adds
// (repeats included) and merges, then SortPairings, leave every island with
// the list the sorted inserts and merges give.
TEST_F(Tolva_Physics_IslandTest, DeferredPairingOrderSortsToTheListsOfSortedInserts)
{
    struct Op
    {
        int iIsland;   // the island added to, or that absorbs
        int iOther;    // -1: an add of uId; else the island absorbed
        uint32_t uId;
    };
    // Five islands; pairings keep one address per identifier, as the pair
    // table's do, and an identifier is only ever in one island (a pairing
    // goes to its bodies' island). Repeats within an island, merges of
    // unsorted and emptied lists, a merge into an island that absorbed one.
    const std::vector<Op> axOps = {
        {0, -1, 40}, {0, -1, 7}, {0, -1, 40}, {1, -1, 3},  {1, -1, 90}, {1, -1, 12}, {2, -1, 5},
        {0, 1, 0},   {0, -1, 8}, {0, -1, 3},  {3, -1, 1},  {3, -1, 60}, {4, 3, 0},   {4, -1, 2},
        {0, 4, 0},   {0, 2, 0},  {0, -1, 5},  {0, -1, 61}, {1, -1, 9},  {2, -1, 11}, {1, 2, 0}};
    // A long list (sorted through a table, not node by node): descending
    // identifiers, each twice, and identifiers that differ in their higher
    // bytes too, low bytes alike and unlike.
    std::vector<Op> axLong = axOps;
    for (uint32_t uId = 130; uId >= 100; --uId)
        for (int iTimes = 0; iTimes < 2; ++iTimes)
            axLong.push_back({1, -1, uId});
    for (uint32_t uId : {0x7F000001u, 0x00010064u, 0x01000064u, 0x00010065u, 0x7F000001u, 0x00FF0000u, 0x0000FF00u})
        axLong.push_back({1, -1, uId});
    auto Run = [&](const std::vector<Op>& raxOps, bool bDeferred) {
        Tolva_Physics_Island::EmptyArena();
        std::vector<Tolva_Physics_Island*> apxIslands;
        for (int i = 0; i < 5; ++i)
            apxIslands.push_back(Tolva_Physics_Island::Create());
        Tolva_Physics_Island::SetPairingOrderDeferred(bDeferred);
        for (const Op& rxOp : raxOps)
        {
            if (rxOp.iOther < 0)
                EXPECT_TRUE(apxIslands[rxOp.iIsland]->AddPairing(Pairing(0, rxOp.uId), rxOp.uId));
            else
                apxIslands[rxOp.iIsland]->MergeIsland(apxIslands[rxOp.iOther]);
        }
        Tolva_Physics_Island::SetPairingOrderDeferred(false);
        std::vector<std::vector<uintptr_t>> xLists;
        for (Tolva_Physics_Island* pxIsland : apxIslands)
        {
            pxIsland->SortPairings();
            xLists.push_back(PairingList(*pxIsland));
        }
        return xLists;
    };
    const std::vector<std::vector<uintptr_t>> xSorted = Run(axOps, false);
    EXPECT_EQ(Run(axOps, true), xSorted);
    // The scene means something: two islands hold lists, the others none.
    EXPECT_EQ(xSorted[0].size(), 11u);
    EXPECT_EQ(xSorted[1].size(), 2u);
    EXPECT_TRUE(xSorted[2].empty() && xSorted[3].empty() && xSorted[4].empty());
    const std::vector<std::vector<uintptr_t>> xLong = Run(axLong, false);
    EXPECT_EQ(Run(axLong, true), xLong);
    EXPECT_EQ(xLong[1].size(), 39u);
}
} // namespace tolva_physics_island_test

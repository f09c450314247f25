/*
 * Registers control maps with the static priority manager, requests them on or off, and checks
 * after Update which ones are active. Requests are only noted when made; Update applies them,
 * going from the smallest number up until an active exclusive map shuts out the larger ones. The
 * manager's list is shared by the whole process and holds plain pointers to maps the tests own, so
 * each test starts from an empty list and empties it again.
 */
#include "Tolva/Independent/Input/Tolva_ControlMap.h"
#include "Tolva/Independent/Input/Tolva_PriorityControlManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tolva_prioritycontrolmanager_test
{
using Manager = Tolva_PriorityControlManager;

class Tolva_PriorityControlManagerTest : public ::testing::Test
{
protected:
    // Whatever an earlier test of the process left registered goes first.
    void SetUp() override
    {
        Manager::Shutdown();
        Manager::Initialise();
    }
    // Fixture members are destroyed after TearDown, so the maps in m_axMaps still exist while the
    // manager drops its pointers to them.
    void TearDown() override { Manager::Shutdown(); }

    Tolva_ControlMap m_axMaps[4] = {Tolva_ControlMap(1), Tolva_ControlMap(1), Tolva_ControlMap(1), Tolva_ControlMap(1)};
};

TEST_F(Tolva_PriorityControlManagerTest, ExclusiveMapBlocksLargerNumbersAndTheRequestIsRetained)
{
    Tolva_ControlMap& rxMenu = m_axMaps[0];
    Tolva_ControlMap& rxGame = m_axMaps[1];
    // The game map is added first but has the larger number, so it is the number and not the order
    // of adding that lets the menu block it.
    ASSERT_TRUE(Manager::AddControlMap(20, false, &rxGame));
    ASSERT_TRUE(Manager::AddControlMap(10, true, &rxMenu));
    ASSERT_TRUE(Manager::RequestActivation(&rxGame));
    ASSERT_TRUE(Manager::RequestActivation(&rxMenu));
    Manager::Update();
    EXPECT_TRUE(rxMenu.IsActive());
    EXPECT_FALSE(rxGame.IsActive());
    // A second update shows that being blocked is not a one-frame effect. The game map's request
    // is still kept, and it is what activates the map further down without being made again.
    Manager::Update();
    EXPECT_FALSE(rxGame.IsActive());

    ASSERT_TRUE(Manager::RequestDeactivation(&rxMenu));
    EXPECT_TRUE(rxMenu.IsActive());  // requests wait for the next update
    Manager::Update();
    EXPECT_FALSE(rxMenu.IsActive());
    EXPECT_TRUE(rxGame.IsActive());

    Manager::RequestActivation(&rxMenu);
    Manager::Update();
    EXPECT_TRUE(rxMenu.IsActive());
    EXPECT_FALSE(rxGame.IsActive());
}

TEST_F(Tolva_PriorityControlManagerTest, WhoBlocksWhom)
{
    struct Entry
    {
        unsigned int uPriority;
        bool bExclusive;
        bool bRequested;
        bool bExpectActive;
    };
    struct Case
    {
        char const* szWhat;
        std::vector<Entry> xEntries;  // in the order they are added
    };
    // Blocking needs a strictly larger number: an exclusive 10 stops 11 but not another 10. In the
    // last case 3 and 4 become active, and 4, being exclusive, stops 5 although 5 is exclusive
    // too.
    Case const axCases[] = {
        {"non-exclusive 5 does not block 6", {{5, false, true, true}, {6, false, true, true}}},
        {"exclusive 10 does not block another 10 added later", {{10, true, true, true}, {10, false, true, true}}},
        {"nor one added earlier", {{10, false, true, true}, {10, true, true, true}}},
        {"two exclusive 10s", {{10, true, true, true}, {10, true, true, true}, {11, false, true, false}}},
        {"an inactive exclusive map blocks nothing", {{1, true, false, false}, {2, false, true, true}}},
        {"the first exclusive active map decides", {{3, false, true, true}, {4, true, true, true}, {5, true, true, false}}},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        // The manager keeps the addresses it is given. Holding each map through a unique_ptr keeps
        // its address fixed while the vector grows; maps stored by value would move.
        std::vector<std::unique_ptr<Tolva_ControlMap>> xMaps;
        for (Entry const& rxEntry : rxCase.xEntries)
        {
            xMaps.push_back(std::make_unique<Tolva_ControlMap>(1));
            ASSERT_TRUE(Manager::AddControlMap(rxEntry.uPriority, rxEntry.bExclusive, xMaps.back().get()));
            if (rxEntry.bRequested)
                Manager::RequestActivation(xMaps.back().get());
        }
        Manager::Update();
        for (size_t u = 0; u < xMaps.size(); ++u)
            EXPECT_EQ(rxCase.xEntries[u].bExpectActive, xMaps[u]->IsActive()) << "entry " << u;
        // Empties the list while this case's maps are still alive, so the next case does not meet
        // old entries. Maps are then added again without another Initialise.
        Manager::Shutdown();
    }
}

TEST_F(Tolva_PriorityControlManagerTest, RegistrationRules)
{
    Tolva_ControlMap& rxA = m_axMaps[0];
    Tolva_ControlMap& rxB = m_axMaps[1];
    Tolva_ControlMap& rxC = m_axMaps[2];
    EXPECT_FALSE(Manager::AddControlMap(1, false, nullptr));
    ASSERT_TRUE(Manager::AddControlMap(10, false, &rxA));
    // The refused second add changes nothing: the map keeps its number 10, as its place in the
    // order below shows.
    EXPECT_FALSE(Manager::AddControlMap(5, true, &rxA));  // twice
    ASSERT_TRUE(Manager::AddControlMap(10, false, &rxB));
    ASSERT_TRUE(Manager::AddControlMap(7, false, &rxC));
    // Sorted by number; among equals the later one first.
    ASSERT_EQ(3u, Manager::GetNumEntries());
    // The list grows from A to B, A, since B has the same number and came later, and then to C, B,
    // A, since 7 is below 10.
    EXPECT_EQ(&rxC, Manager::GetEntry(0).m_pxMap);
    EXPECT_EQ(&rxB, Manager::GetEntry(1).m_pxMap);
    EXPECT_EQ(&rxA, Manager::GetEntry(2).m_pxMap);
    EXPECT_EQ(1u, Manager::FindPriorityListEntry(&rxB));
    // A map that is not registered gives the number of entries, here 3, so a result has to be
    // compared with GetNumEntries before it is used as an index.
    EXPECT_EQ(3u, Manager::FindPriorityListEntry(&m_axMaps[3]));

    EXPECT_FALSE(Manager::RemoveControlMap(&m_axMaps[3]));
    EXPECT_FALSE(Manager::RequestActivation(&m_axMaps[3]));
    EXPECT_FALSE(Manager::RequestDeactivation(nullptr));
    ASSERT_TRUE(Manager::RemoveControlMap(&rxB));
    EXPECT_EQ(2u, Manager::GetNumEntries());
    // Removal closes the gap: A moves from index 2 to 1.
    EXPECT_EQ(&rxA, Manager::GetEntry(1).m_pxMap);

    // A registered map is inactive from the first update until it is requested.
    EXPECT_TRUE(rxA.IsActive());
    // A new map starts out active and adding it does not change that. This update, finding no
    // request for it, turns it off.
    Manager::Update();
    EXPECT_FALSE(rxA.IsActive());
    // Removing leaves the map's state alone.
    Manager::RequestActivation(&rxA);
    Manager::Update();
    ASSERT_TRUE(Manager::RemoveControlMap(&rxA));
    EXPECT_TRUE(rxA.IsActive());
}

TEST_F(Tolva_PriorityControlManagerTest, TheThirtyThirdMapIsRefused)
{
    std::vector<std::unique_ptr<Tolva_ControlMap>> xMaps;
    for (unsigned int u = 0; u < 33; ++u)
    {
        xMaps.push_back(std::make_unique<Tolva_ControlMap>(1));
        // The numbers run 0, 1, 2, 0, 1, 2 and so on, so most adds land in the middle of the list
        // and among equals. The 33rd, at u = 32, has to be refused.
        EXPECT_EQ(u < 32, Manager::AddControlMap(u % 3, false, xMaps.back().get())) << u;
    }
    EXPECT_EQ(32u, Manager::GetNumEntries());
    // Compares neighbours only, from index 1, which is enough to prove the whole list sorted.
    // Equal numbers are allowed.
    for (unsigned int u = 1; u < Manager::GetNumEntries(); ++u)
        EXPECT_LE(Manager::GetEntry(u - 1).m_uPriority, Manager::GetEntry(u).m_uPriority);
}
}  // namespace tolva_prioritycontrolmanager_test

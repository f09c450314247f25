/*
 * Checks the brain's weapon change node, which swaps between a primary and a secondary slot
 * according to the threat's distance. The fixture installs a threat and a two-player game, sets up
 * the fake hands and takes the node from a real brain. ChangeWeapon decides whether to draw the
 * secondary, Update later retries a forced change or brings the primary back, and the fake hands
 * record each swap asked for. The hands do not change slot by themselves, so a test calls
 * SwapLands where the swap has to have happened. Dropped weapons and saved records are covered at
 * the end.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ChangeWeapon.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_LookHandler.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Neighbours.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_WeaponHandsFake.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <gtest/gtest.h>

namespace zt_changeweapon_test
{
using zt_weaponhands_test::FakeHands;
using Node = ZT_Behaviour_BTA_ChangeWeapon;

class Owner : public Kovo_Brain_OwnerInterface
{
public:
    unsigned int GetOwnerGuid() const override { return 8060; }
};

// Where the brain's best threat is (the soldier stands at the origin),
// and whether its position is known (a tracked player in a game of two).
class Threat : public Kovo_Project_BrainNeighbours
{
public:
    bool GetSurvivalTargetPosition(unsigned int, Tolva_Vector_3& rxAt) const override
    {
        rxAt = Tolva_Vector_3(0.0f, 0.0f, m_fDistance);
        return true;
    }
    bool CouldSeeTrackedPlayer(unsigned int) const override { return m_bKnown; }
    float m_fDistance = 50.0f;
    bool m_bKnown = true;
};
class TwoPlayers : public ZT_Knowledge_Neighbours
{
public:
    unsigned int GetNumPlayers() const override { return 2; }
};

// A rifle in slot 0 (10 to 100 m) and a pistol in slot 2 (0 to 30 m), the
// rifle in hand, equipped 20 s ago, the threat's position known.
class ZT_Behaviour_BTA_ChangeWeaponTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Kovo_Project_BrainNeighbours::Install(&m_xThreat);
        ZT_Knowledge_Neighbours::Install(&m_xPlayers);
        // The held slots have to be set before CreateStaticBehaviours, because the node is
        // activated there and the first test expects its slots to be filled already.
        m_xHands.m_abHeld[0] = m_xHands.m_abHeld[2] = true;
        // The two bands overlap from 10 to 30 m. At 8 m only the pistol is in range, and at 50 m
        // only the rifle, which is why those two distances recur below.
        m_xHands.m_axRanges[0] = {true, 10.0f, 100.0f};
        m_xHands.m_axRanges[2] = {true, 0.0f, 30.0f};
        m_xBrain.CreateStaticBehaviours();
        // The cast gives null if the brain made another type of node. The first test asserts on
        // that; the others use the pointer directly. The brain made the node, and nothing here
        // deletes it.
        m_pxNode = dynamic_cast<Node*>(m_xBrain.GetChangeWeaponBehaviour());
    }
    void TearDown() override
    {
        // The installed objects are members of this fixture and die with it, so the global
        // pointers to them are cleared first.
        Kovo_Project_BrainNeighbours::Install(nullptr);
        ZT_Knowledge_Neighbours::Install(nullptr);
    }
    // The hands report what the node last swapped to.
    void SwapLands() { m_xHands.m_uCurrentSlot = m_xHands.m_auSwaps.back(); }

    Threat m_xThreat;
    TwoPlayers m_xPlayers;
    FakeHands m_xHands;
    Owner m_xOwner;
    // Declared after m_xOwner, whose address it takes, so the owner is constructed before the
    // brain and destroyed after it.
    Kovo_Project_Brain m_xBrain{&m_xOwner};
    Node* m_pxNode = nullptr;
};

TEST_F(ZT_Behaviour_BTA_ChangeWeaponTest, SlotsAreTheFirstTwoHeldOfTheFirstThree)
{
    ASSERT_NE(m_pxNode, nullptr) << "the brain's static weapon change is this node";
    EXPECT_NE(dynamic_cast<ZT_Behaviour_BTA_LookHandler*>(m_xBrain.GetLookHandler()), nullptr);
    EXPECT_EQ(m_pxNode->GetChangeState(), Node::CHANGE_IDLE) << "activated with the brain";
    EXPECT_EQ(m_pxNode->GetPrimarySlot(), 0u);
    EXPECT_EQ(m_pxNode->GetSecondarySlot(), 2u);
    struct Case
    {
        bool abHeld[3];
        unsigned int uPrimary, uSecondary;
    };
    // Slot 7 stands for none. With only slot 2 held, that slot becomes the primary and there is no
    // secondary; with nothing held both are 7.
    constexpr Case kaxCases[] = {
        {{true, false, true}, 0, 2}, {{true, true, true}, 0, 1}, {{false, true, true}, 1, 2},
        {{false, false, true}, 2, 7}, {{false, false, false}, 7, 7},
    };
    for (Case const& rxCase : kaxCases)
    {
        // Primary and secondary as two digits: 27 is the row with slot 2 alone, 77 the row with
        // empty hands.
        SCOPED_TRACE(rxCase.uPrimary * 10 + rxCase.uSecondary);
        for (unsigned int u = 0; u < 3; ++u)
            m_xHands.m_abHeld[u] = rxCase.abHeld[u];
        m_xHands.m_uCurrentSlot = rxCase.uPrimary;
        Node xNode(m_xBrain);
        xNode.FillWeaponSlots();
        EXPECT_EQ(xNode.GetPrimarySlot(), rxCase.uPrimary);
        EXPECT_EQ(xNode.GetSecondarySlot(), rxCase.uSecondary);
        m_xThreat.m_fDistance = 8.0f;
        // Even a forced change needs a secondary to go to. The pairs 0/2, 0/1 and 1/2 succeed; 2/7
        // and 7/7 are refused.
        EXPECT_EQ(xNode.ChangeWeapon(true), rxCase.uPrimary < 2 && rxCase.uSecondary < 7);
    }
}

TEST_F(ZT_Behaviour_BTA_ChangeWeaponTest, AClosingThreatBringsThePistolAndAFarOneTheRifleAfterTenSeconds)
{
    m_xThreat.m_fDistance = 8.0f;
    ASSERT_TRUE(m_pxNode->ChangeWeapon(false));
    ASSERT_EQ(m_xHands.m_auSwaps, (std::vector<unsigned int>{2}));
    // The node takes the new slot as current when it asks for the swap. The hands still report
    // slot 0 until SwapLands is called.
    EXPECT_EQ(m_pxNode->GetCurrentSlot(), 2u);
    EXPECT_TRUE(m_pxNode->GetChangedToSecondary());
    EXPECT_EQ(m_pxNode->GetChangeState(), Node::CHANGE_WATCH_SECONDARY);
    SwapLands();
    m_xHands.m_fEquipAge = 0.5f;
    EXPECT_FALSE(m_pxNode->ChangeWeapon(false)) << "already the secondary";

    struct Step
    {
        float fDistance, fEquipAge;
        bool bBack;
    };
    // The rows run on one node in this order, so the swap count carries over: it stays at 1 until
    // the last row. There 50 m is past the pistol's 30 m and inside the rifle's band, and 10.5 s
    // is past the 10 s hold.
    constexpr Step kaxSteps[] = {
        {8.0f, 20.0f, false},  // still in the pistol's band
        {50.0f, 5.0f, false},  // held less than 10 s
        {50.0f, 10.5f, true},
    };
    for (Step const& rxStep : kaxSteps)
    {
        SCOPED_TRACE(rxStep.fDistance + rxStep.fEquipAge);
        m_xThreat.m_fDistance = rxStep.fDistance;
        m_xHands.m_fEquipAge = rxStep.fEquipAge;
        m_pxNode->Update(0.1f);
        EXPECT_EQ(m_xHands.m_auSwaps.size(), rxStep.bBack ? 2u : 1u);
    }
    EXPECT_EQ(m_xHands.m_auSwaps.back(), 0u);
    EXPECT_EQ(m_pxNode->GetCurrentSlot(), 0u);
    EXPECT_FALSE(m_pxNode->GetChangedToSecondary());
    EXPECT_EQ(m_pxNode->GetChangeState(), Node::CHANGE_IDLE);
}

TEST_F(ZT_Behaviour_BTA_ChangeWeaponTest, TheRulesThatRefuseAChangeAndWhichAForcedOneIgnores)
{
    struct Case
    {
        char const* szWhat;
        float fDistance, fEquipAge;
        unsigned int uEnemyType, uInHand;
        bool bKnown, bPointBand, bInventory;
        bool bPlain, bForced;
    };
    // After the name come distance, equip age, enemy type, slot in hand, position known, point
    // band and inventory, then the answers to a plain and to a forced change. A forced change gets
    // past range, equip age and an unknown position. The last five rows, from the rocket man down,
    // refuse both kinds.
    constexpr Case kaxCases[] = {
        {"threat in the pistol's band", 8, 20, 0, 0, true, false, true, true, true},
        {"threat nearer than the pistol's band", 0.2f, 20, 0, 0, true, false, true, true, true},
        {"rifle still in range", 50, 20, 0, 0, true, false, true, false, true},
        {"threat beyond both", 150, 20, 0, 0, true, false, true, false, true},
        {"equipped 5 s ago", 8, 5, 0, 0, true, false, true, false, true},
        {"threat position unknown", 8, 20, 0, 0, false, false, true, false, true},
        {"rocket man", 8, 20, 4, 0, true, false, true, false, false},
        {"sniper", 8, 20, 1, 0, true, false, true, false, false},
        {"pistol band of one point", 8, 20, 0, 0, true, true, true, false, false},
        {"the pistol not the rifle in hand", 8, 20, 0, 1, true, false, true, false, false},
        {"no master inventory", 8, 20, 0, 0, true, false, false, false, false},
    };
    for (bool bForce : {false, true})
        for (Case const& rxCase : kaxCases)
        {
            SCOPED_TRACE(testing::Message() << rxCase.szWhat << (bForce ? " forced" : ""));
            m_xThreat.m_fDistance = rxCase.fDistance;
            m_xHands.m_fEquipAge = rxCase.fEquipAge;
            m_xHands.m_uEnemyType = rxCase.uEnemyType;
            m_xHands.m_uCurrentSlot = rxCase.uInHand;
            m_xHands.m_bInventory = rxCase.bInventory;
            // The pistol's band begins at 0.5 m here, not at the fixture's 0, so that the 0.2 m
            // row really is nearer than the band. The point band runs from 20 to 20 m and so has
            // no width.
            m_xHands.m_axRanges[2] = rxCase.bPointBand ? FakeHands::Ranges{true, 20.0f, 20.0f} : FakeHands::Ranges{true, 0.5f, 30.0f};
            m_xThreat.m_bKnown = rxCase.bKnown;
            // A new node for each row keeps a retry or watch state left by one row from changing
            // the answer of the next.
            Node xNode(m_xBrain);
            xNode.Activate();
            xNode.FillWeaponSlots();
            // Cleared after activation, so that the count below holds only what ChangeWeapon asked
            // for.
            m_xHands.m_auSwaps.clear();
            bool const bExpected = bForce ? rxCase.bForced : rxCase.bPlain;
            EXPECT_EQ(xNode.ChangeWeapon(bForce), bExpected);
            EXPECT_EQ(m_xHands.m_auSwaps.size(), bExpected ? 1u : 0u);
        }
}

TEST_F(ZT_Behaviour_BTA_ChangeWeaponTest, ABusyWeaponRetriesAForcedChangeAndARunningSwapIsLeftAlone)
{
    m_xThreat.m_fDistance = 8.0f;
    // A busy weapon refuses the change now, but the node remembers that it was forced. Update then
    // tries again: nothing is sent while the hands are busy, and slot 2 is asked for on the first
    // update after they are idle.
    m_xHands.m_bIdle = false;
    EXPECT_FALSE(m_pxNode->ChangeWeapon(true));
    EXPECT_EQ(m_pxNode->GetChangeState(), Node::CHANGE_RETRY_FORCED);
    m_pxNode->Update(0.1f);
    EXPECT_TRUE(m_xHands.m_auSwaps.empty());
    m_xHands.m_bIdle = true;
    m_xHands.m_fEquipAge = 1.0f;
    m_pxNode->Update(0.1f);
    EXPECT_EQ(m_xHands.m_auSwaps, (std::vector<unsigned int>{2})) << "forced: the equip guard does not hold it back";
    EXPECT_EQ(m_pxNode->GetChangeState(), Node::CHANGE_WATCH_SECONDARY);

    // A swap already under way is treated differently from a busy weapon: the change is refused
    // and the node stays idle, so no retry follows.
    Node xOther(m_xBrain);
    xOther.Activate();
    m_xHands.m_uCurrentSlot = 0;
    m_xHands.m_bSwapping = true;
    EXPECT_FALSE(xOther.ChangeWeapon(true));
    EXPECT_EQ(xOther.GetChangeState(), Node::CHANGE_IDLE);
}

TEST_F(ZT_Behaviour_BTA_ChangeWeaponTest, ATooCloseThreatOrAHeavysAimMoveKeepsThePistol)
{
    // At 1 m the threat is outside both bands, since the pistol now starts at 2 m and the rifle at
    // 10 m. Being nearer than the pistol's band still counts as a reason to draw it.
    m_xHands.m_axRanges[2] = {true, 2.0f, 30.0f};
    m_xThreat.m_fDistance = 1.0f;
    ASSERT_TRUE(m_pxNode->ChangeWeapon(false)) << "nearer than the pistol's band, out of the rifle's";
    SwapLands();
    m_pxNode->Update(0.1f);
    EXPECT_EQ(m_xHands.m_auSwaps.size(), 1u) << "kept while too close and the rifle is out of range";
    m_xThreat.m_fDistance = 50.0f;
    // At 50 m the rifle is in range and the pistol is not, so the aim move is all that holds the
    // swap back. Clearing it brings slot 0 on the next update.
    m_xHands.m_uEnemyType = 5;
    m_xHands.m_bAimMove = true;
    m_pxNode->Update(0.1f);
    EXPECT_EQ(m_xHands.m_auSwaps.size(), 1u) << "a heavy waits for its aim move";
    m_xHands.m_bAimMove = false;
    m_pxNode->Update(0.1f);
    EXPECT_EQ(m_xHands.m_auSwaps, (std::vector<unsigned int>{2, 0}));
}

TEST_F(ZT_Behaviour_BTA_ChangeWeaponTest, ADroppedWeaponSwapsToTheFirstSlotStillHeld)
{
    // Slots 1 and 2 are now held. The drop makes slot 1 both primary and current and leaves the
    // secondary at 7, although slot 2 is still in hand.
    m_xHands.m_abHeld[0] = false;
    m_xHands.m_abHeld[1] = true;
    EXPECT_TRUE(m_xBrain.DroppedWeapon()) << "the brain passes it on";
    EXPECT_EQ(m_xHands.m_auSwaps, (std::vector<unsigned int>{1}));
    EXPECT_EQ(m_pxNode->GetPrimarySlot(), 1u);
    EXPECT_EQ(m_pxNode->GetCurrentSlot(), 1u);
    EXPECT_EQ(m_pxNode->GetSecondarySlot(), 7u);
    EXPECT_FALSE(m_pxNode->GetChangedToSecondary());
    EXPECT_FALSE(m_pxNode->CancelWeaponChange()) << "nothing to cancel";
}

TEST_F(ZT_Behaviour_BTA_ChangeWeaponTest, RecordsRoundTripOldOnesDropTheirWordAndNewerOnesReadNothing)
{
    m_xThreat.m_fDistance = 8.0f;
    // Changing first gives the record a current slot of 2, the watching state and a set flag, so
    // the node that reads it back has to take them from the bytes.
    ASSERT_TRUE(m_pxNode->ChangeWeapon(false));
    std::vector<unsigned char> const aucRecord = zt_weaponhands_test::RecordOf(*m_pxNode);
    Node xBack(m_xBrain);
    ASSERT_TRUE(zt_weaponhands_test::ReadInto(xBack, aucRecord));
    EXPECT_EQ(zt_weaponhands_test::RecordOf(xBack), aucRecord);
    EXPECT_EQ(xBack.GetCurrentSlot(), 2u);
    EXPECT_EQ(xBack.GetChangeState(), Node::CHANGE_WATCH_SECONDARY);
    EXPECT_TRUE(xBack.GetChangedToSecondary());

    // Version 0: the base, then one dropped word in place of the fields.
    std::vector<unsigned char> aucOld = zt_weaponhands_test::WithVersion(aucRecord, 0);
    // The 17 bytes of fields give way to a single 4-byte word, making the record 13 bytes shorter.
    // The word's content does not matter, but it must be consumed, so the position has to end at
    // the record's size.
    aucOld.resize(aucOld.size() - 17 + 4);
    Node xOld(m_xBrain);
    unsigned int uPosition = 0;
    ASSERT_TRUE(zt_weaponhands_test::ReadInto(xOld, aucOld, &uPosition));
    EXPECT_EQ(uPosition, aucOld.size());
    EXPECT_EQ(xOld.GetPrimarySlot(), 7u) << "constructed";

    // The capture covers this one read and is closed by GetCapturedStdout below, which also
    // returns the text to search. The read answers true after taking only the version word.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(zt_weaponhands_test::ReadInto(xOld, zt_weaponhands_test::WithVersion(aucRecord, 2), &uPosition));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("version 2 is not read"), std::string::npos);
    EXPECT_EQ(uPosition, 4u);
    EXPECT_EQ(xOld.GetCurrentSlot(), 0u);

    // The lost byte belongs to the last field. The current slot stored earlier in the record is 2,
    // so finding 0 afterwards shows that the fields are not assigned one by one while reading.
    std::vector<unsigned char> aucCut = aucRecord;
    aucCut.pop_back();
    EXPECT_FALSE(zt_weaponhands_test::ReadInto(xOld, aucCut));
    EXPECT_EQ(xOld.GetCurrentSlot(), 0u) << "a cut record changes nothing";
}
} // namespace zt_changeweapon_test

/*
 * Drives the sniper's weapon change node against fake hands and checks which slot it asks for,
 * when it finishes and how its record is read back. A record handed to HandleParams sets the
 * option, Activate makes the first attempt and each Update repeats it until the hands are idle.
 * The last test passes the option from one node to another as bytes, then raises the version to
 * show that the option stays at its constructed value.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ChangeWeaponSniper.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_WeaponActions.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_WeaponHandsFake.h"

#include <gtest/gtest.h>

namespace zt_changeweaponsniper_test
{
using zt_weaponhands_test::FakeHands;
using Node = ZT_Behaviour_BTA_ChangeWeaponSniper;

TEST(ZT_Behaviour_BTA_ChangeWeaponSniperTest, TheRecordsOptionPicksTheSlotAndABusyWeaponIsTriedEachUpdate)
{
    FakeHands xHands;
    Kovo_Brain xBrain;
    struct Case
    {
        int iOption;
        unsigned int uSlot;
    };
    // Options 1 and 2 are crossed: 1 asks for slot 2, and 2 for slot 1. Options outside 0 to 3
    // (here 4 and -1) ask for slot 7, and the node still finishes without failing.
    constexpr Case kaxCases[] = {{0, 0}, {1, 2}, {2, 1}, {3, 4}, {4, 7}, {-1, 7}};
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.iOption);
        ZT_BehaviourParams_BTA_ChangeWeaponSniper xRecord;
        xRecord.m_iWeaponOption = rxCase.iOption;
        Node xNode(xBrain);
        xNode.HandleParams(&xRecord);
        xHands.m_auSwaps.clear();
        xHands.m_bIdle = false;
        xNode.Activate();
        xNode.Update(0.1f);
        EXPECT_FALSE(xNode.IsFinished());
        EXPECT_TRUE(xHands.m_auSwaps.empty());
        xHands.m_bIdle = true;
        xNode.Update(0.1f);
        EXPECT_TRUE(xNode.IsFinished());
        EXPECT_FALSE(xNode.HasFailed());
        EXPECT_EQ(xHands.m_auSwaps, (std::vector<unsigned int>{rxCase.uSlot}));
        // Once finished, a further update must not ask again, so the count stays at one.
        xNode.Update(0.1f);
        EXPECT_EQ(xHands.m_auSwaps.size(), 1u);
    }
    // Idle at once: done in the activation.
    Node xQuick(xBrain);
    xQuick.Activate();
    EXPECT_TRUE(xQuick.IsFinished());
}

TEST(ZT_Behaviour_BTA_ChangeWeaponSniperTest, RecordsKeepTheOptionAndOtherVersionsReadNothing)
{
    FakeHands xHands;
    Kovo_Brain xBrain;
    ZT_BehaviourParams_BTA_ChangeWeaponSniper xRecord;
    xRecord.m_iWeaponOption = 3;
    Node xNode(xBrain);
    xNode.HandleParams(&xRecord);
    std::vector<unsigned char> const aucRecord = zt_weaponhands_test::RecordOf(xNode);
    Node xBack(xBrain);
    ASSERT_TRUE(zt_weaponhands_test::ReadInto(xBack, aucRecord));
    EXPECT_EQ(xBack.GetWeaponOption(), 3);
    Node xNewer(xBrain);
    unsigned int uPosition = 0;
    // The read answers true but takes only the first 4 bytes, so the stored option 3 never reaches
    // the node.
    EXPECT_TRUE(zt_weaponhands_test::ReadInto(xNewer, zt_weaponhands_test::WithVersion(aucRecord, 1), &uPosition));
    EXPECT_EQ(uPosition, 4u);
    EXPECT_EQ(xNewer.GetWeaponOption(), 0);
}
} // namespace zt_changeweaponsniper_test

/*
 * Runs the reload node against fake weapon hands and follows a reload from the lowered aim to its
 * end. ThreadedUpdate asks for the reload and watches the weapon turn busy and idle again, while
 * Update, the other half, plays the bark. The tests stand in for the weapon by setting the idle,
 * item and equipment flags between calls. Activate lowers the aim and Deactivate restores it, so
 * the two belong together even when the node ends at once.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ReloadWeapon.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_WeaponHandsFake.h"

#include <gtest/gtest.h>

#include <string>

namespace zt_reloadweapon_test
{
using zt_weaponhands_test::FakeHands;
using Node = ZT_Behaviour_BTA_ReloadWeapon;

class ZT_Behaviour_BTA_ReloadWeaponTest : public testing::Test
{
protected:
    // The hands are shared by all nodes of a test, so flags and recorded calls carry over from one
    // node to the next unless the test resets them.
    FakeHands m_xHands;
    Kovo_Brain m_xBrain;
};

TEST_F(ZT_Behaviour_BTA_ReloadWeaponTest, AFullMagazineOrEmptyHandsEndAtOnceAndTheAimComesBackAsItWas)
{
    struct Case
    {
        unsigned int uAiming;
        bool bItem, bFull;
        bool bDoneAtOnce;
        int iRestoredAim;
    };
    // The aim comes back in only two ways: requests 1, 2 and 3 are restored as 2, requests 0 and 4
    // as 0. A full magazine and empty hands both end the node at once, and as a success.
    constexpr Case kaxCases[] = {
        {2, true, false, false, 2}, {0, true, false, false, 0}, {3, true, true, true, 2},
        {1, false, false, true, 2}, {4, true, false, false, 0},
    };
    for (Case const& rxCase : kaxCases)
    {
        // Packs the row into one number: aiming 3 with an item and a full magazine shows as 311.
        SCOPED_TRACE(rxCase.uAiming * 100 + rxCase.bItem * 10 + rxCase.bFull);
        m_xHands.m_uRequestedAiming = rxCase.uAiming;
        m_xHands.m_bCurrentItem = rxCase.bItem;
        m_xHands.m_bFull = rxCase.bFull;
        m_xHands.m_aiAimingStates.clear();
        Node xNode(m_xBrain);
        xNode.Activate();
        EXPECT_EQ(xNode.IsFinished(), rxCase.bDoneAtOnce);
        EXPECT_FALSE(xNode.HasFailed());
        EXPECT_EQ(xNode.CanTerminate(), rxCase.bDoneAtOnce);
        xNode.Deactivate();
        // Exactly two calls, 0 on activation and the restored aim on deactivation, also for the
        // rows where no reload ever started.
        EXPECT_EQ(m_xHands.m_aiAimingStates, (std::vector<int>{0, rxCase.iRestoredAim})) << "lowered, then restored";
    }
}

TEST_F(ZT_Behaviour_BTA_ReloadWeaponTest, AReloadIsAskedForWhenIdleBarksWhileItRunsAndSucceedsWhenIdleAgain)
{
    Node xNode(m_xBrain);
    xNode.Activate();
    m_xHands.m_bIdle = false;
    xNode.ThreadedUpdate(0.1f);
    EXPECT_EQ(m_xHands.m_uReloads, 0u) << "a busy weapon is asked again next time";
    m_xHands.m_bIdle = true;
    xNode.ThreadedUpdate(0.1f);
    EXPECT_EQ(m_xHands.m_uReloads, 1u);
    EXPECT_EQ(xNode.GetReloadState(), Node::RELOAD_RUNNING);
    // The weapon turns busy because the reload runs; the same flag held the request back earlier,
    // so its meaning depends on the node's state.
    m_xHands.m_bIdle = false;
    xNode.ThreadedUpdate(0.1f);
    EXPECT_TRUE(m_xHands.m_auBarks.empty()) << "no bark from the worker";
    // The bark crosses over between the two updates: ThreadedUpdate marks it as due and Update
    // plays it and clears the mark. A second Update without a ThreadedUpdate between them
    // therefore adds nothing.
    xNode.Update(0.1f);
    EXPECT_EQ(m_xHands.m_auBarks, (std::vector<unsigned int>{Node::kuReloadBark}));
    xNode.Update(0.1f);
    EXPECT_EQ(m_xHands.m_auBarks.size(), 1u) << "once per running update";
    EXPECT_FALSE(xNode.CanTerminate());
    m_xHands.m_bGrenade = true;
    EXPECT_TRUE(xNode.CanTerminate()) << "a grenade reaction may end it";
    m_xHands.m_bGrenade = false;
    m_xHands.m_bIdle = true;
    // The end takes two threaded updates: the first sees the idle weapon and notes that the reload
    // is done, the second finishes the node.
    xNode.ThreadedUpdate(0.1f);
    EXPECT_TRUE(xNode.GetReloadDone());
    EXPECT_FALSE(xNode.IsFinished());
    xNode.ThreadedUpdate(0.1f);
    EXPECT_TRUE(xNode.IsFinished());
    EXPECT_FALSE(xNode.HasFailed());
}

TEST_F(ZT_Behaviour_BTA_ReloadWeaponTest, AWeaponThatGoesMidwayFailsAndWithoutMasterEquipmentNothingEnds)
{
    Node xNode(m_xBrain);
    xNode.Activate();
    xNode.ThreadedUpdate(0.1f);
    m_xHands.m_bCurrentItem = false;
    xNode.ThreadedUpdate(0.1f);
    EXPECT_TRUE(xNode.IsFinished());
    EXPECT_TRUE(xNode.HasFailed());
    EXPECT_TRUE(xNode.CanTerminate());

    // The hands are still empty from above, which otherwise ends a node at once. Without the
    // equipment the node can't judge that, so it neither finishes nor fails and goes on waiting to
    // request.
    m_xHands.m_bEquipment = false;
    m_xHands.m_bFirearm = false;
    Node xRemote(m_xBrain);
    xRemote.Activate();
    for (int i = 0; i < 3; ++i)
        xRemote.ThreadedUpdate(0.1f);
    EXPECT_FALSE(xRemote.IsFinished());
    EXPECT_EQ(xRemote.GetReloadState(), Node::RELOAD_TO_REQUEST);
}

TEST_F(ZT_Behaviour_BTA_ReloadWeaponTest, RecordsKeepTheAimFlagsByVersionAndALoadedNodeStartsAgain)
{
    // An aim of 2 sets both saved flags, so a flag that comes back false was not read.
    m_xHands.m_uRequestedAiming = 2;
    Node xNode(m_xBrain);
    xNode.Activate();
    xNode.ThreadedUpdate(0.1f);
    std::vector<unsigned char> const aucRecord = zt_weaponhands_test::RecordOf(xNode);
    struct Case
    {
        unsigned int uVersion, uFieldBytes;
        bool bAim, bCopy;
    };
    // The two flags are the last two bytes of the record. Version 3 has just the first, and
    // versions below that have neither.
    constexpr Case kaxCases[] = {{4, 2, true, true}, {3, 1, true, false}, {2, 0, false, false}, {0, 0, false, false}};
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.uVersion);
        std::vector<unsigned char> aucOld = zt_weaponhands_test::WithVersion(aucRecord, rxCase.uVersion);
        // Takes off the two flag bytes and leaves as many as the version had: version 3 ends one
        // byte short of the full record.
        aucOld.resize(aucRecord.size() - 2 + rxCase.uFieldBytes);
        Node xBack(m_xBrain);
        unsigned int uPosition = 0;
        ASSERT_TRUE(zt_weaponhands_test::ReadInto(xBack, aucOld, &uPosition));
        EXPECT_EQ(uPosition, aucOld.size());
        EXPECT_EQ(xBack.GetRestoreAim(), rxCase.bAim);
        EXPECT_EQ(xBack.GetRestoreAimCopy(), rxCase.bCopy);
        // A version 2 record is used up without any field of the node's, so the reload state is
        // not among the saved fields and a loaded node asks for its reload again.
        EXPECT_EQ(xBack.GetReloadState(), Node::RELOAD_TO_REQUEST);
    }
    Node xNewer(m_xBrain);
    testing::internal::CaptureStdout();
    unsigned int uPosition = 0;
    // A newer version returns true but reads only its 4-byte word and prints a message; the rest
    // of the stream stays unread.
    EXPECT_TRUE(zt_weaponhands_test::ReadInto(xNewer, zt_weaponhands_test::WithVersion(aucRecord, 5), &uPosition));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("version 5 is not read"), std::string::npos);
    EXPECT_EQ(uPosition, 4u);
    std::vector<unsigned char> aucCut = aucRecord;
    aucCut.pop_back();
    EXPECT_FALSE(zt_weaponhands_test::ReadInto(xNewer, aucCut));
    EXPECT_FALSE(xNewer.GetRestoreAim()) << "a cut record changes nothing";
}
} // namespace zt_reloadweapon_test

// A tag message relayed to the player: the tagged client object gets its
// copy, and only this player's own, unrelayed tag of an object present here
// is scored (statistics event 18); a refused payload changes nothing.
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Message_Tag_Complete.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tests/Project/Shared/Independent/StatTracker/Shared_StatTracker_TestFixture.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <gtest/gtest.h>

namespace zt_player_tagging_test
{
using namespace shared_stattracker_testfixture;
typedef ZT_Message_Tag_Complete Msg;

// The callback gets no context argument, so the count lives at namespace scope and each row clears
// it before its message goes in.
unsigned int g_uTagScores = 0;

bool CountTagScore(unsigned int uEvent, Tolva_Value const&, Shared_StatTracker_EventAttributeData const&)
{
    if (uEvent == 18u)
        ++g_uTagScores;
    return false;
}

class TaggedObject final : public Tolva_Entity_Client
{
public:
    explicit TaggedObject(unsigned int uGuid) : Tolva_Entity_Client(7, uGuid) {}
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        // Counting by the tag's message ID keeps anything else that reaches the object out of the
        // total.
        if (pxMessage->usMsgID == Msg::kusMessage)
            ++m_iTagsTaken;
        return true;
    }
    int m_iTagsTaken = 0;
};

class ZT_Player_TaggingTest : public StatTrackerFixture
{
protected:
    void SetUp() override
    {
        StatTrackerFixture::SetUp();
        ZT_StatTracker::Test_Reset();
        Start();
        ZT_StatTracker::Initialise();
        Tolva_Network::SetReadyForMessages(true);
    }
    void TearDown() override
    {
        Tolva_Network::Test_Reset();
        ZT_StatTracker::Test_Reset();
        // The player is a local of the test body and is already destroyed when TearDown runs, so
        // the pointer is cleared before later tests can reach it.
        ZT_Game_Core::SetLocalPlayer(nullptr);
        StatTrackerFixture::TearDown();
    }
};

TEST_F(ZT_Player_TaggingTest, TheTaggedObjectTakesItAndOnlyThisPlayersOwnTagScores)
{
    unsigned int const kuPlayer = 14200;
    unsigned int const kuOther = 14300;
    unsigned int const kuObject = 7100;
    unsigned int const kuAbsent = 7200;
    ZT_Player xPlayer(kuPlayer);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    TaggedObject* const pxObject = new TaggedObject(kuObject);
    Shared_StatTracker::SetPreEventCallback(&CountTagScore);
    struct Case
    {
        char const* szName;
        unsigned int uTarget;
        unsigned int uOwner;
        unsigned char ucFlags;
        // Size stated to the player. The buffer is encoded whole for each row, so 35 is refused
        // for its stated length alone.
        unsigned int uBytes;
        int iObjectCopies;
        unsigned int uScores;
    } const axCases[] = {
        {"own tag", kuObject, kuPlayer, Msg::kucAdd | Msg::kucByPlayer, 36, 1, 1},
        {"own tag, relayed copy", kuObject, kuPlayer, Msg::kucAdd | Msg::kucRelayed, 36, 1, 0},
        {"another player's tag", kuObject, kuOther, Msg::kucAdd, 36, 1, 0},
        {"own untag", kuObject, kuPlayer, 0, 36, 1, 0},
        {"own tag of an object not here", kuAbsent, kuPlayer, Msg::kucAdd, 36, 0, 0},
        {"environment tag", kuObject, kuPlayer, Msg::kucAdd | Msg::kucEnvironment, 36, 0, 0},
        {"cut short", kuObject, kuPlayer, Msg::kucAdd, 35, 0, 0},
        {"reserved bit", kuObject, kuPlayer, Msg::kucAdd | Msg::kucReserved, 36, 0, 0},
    };
    for (Case const& rxCase : axCases)
    {
        // The object and the player serve all rows, so both counts start again from zero for each
        // one.
        pxObject->m_iTagsTaken = 0;
        g_uTagScores = 0;
        Msg xTag;
        xTag.uTarget = rxCase.uTarget;
        xTag.uOwner = rxCase.uOwner;
        xTag.ucFlags = rxCase.ucFlags;
        unsigned char auc[Msg::kuSize];
        xTag.Encode(auc);
        Tolva_Message xMessage;
        xMessage.usMsgID = ZT_Player::kusMsgTag;
        xMessage.pData = auc;
        xMessage.uDataSize = rxCase.uBytes;
        // The sender is the owner of the tag, not the receiver: for another player's tag this is
        // 14300 while xPlayer is 14200. HandleMessage is called directly, so this guid does not
        // choose who gets the message.
        xMessage.uEntityGuid = rxCase.uOwner;
        // True is expected even for the refused rows: it says that the message was taken, not that
        // its payload was accepted. A refusal shows only in the two counts staying 0.
        EXPECT_TRUE(xPlayer.HandleMessage(&xMessage)) << rxCase.szName;
        EXPECT_EQ(pxObject->m_iTagsTaken, rxCase.iObjectCopies) << rxCase.szName;
        EXPECT_EQ(g_uTagScores, rxCase.uScores) << rxCase.szName;
    }
    // The callback is static state of the tracker and would go on counting in later tests. The
    // loop uses EXPECT, not ASSERT, so a failing row still reaches this line and the delete.
    Shared_StatTracker::SetPreEventCallback(nullptr);
    delete pxObject;
}
} // namespace zt_player_tagging_test

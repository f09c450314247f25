// The relocation bonus: kills that ask the player to move, the multiplier a
// move far enough earns, the losses and the no-return notice, and the
// notices the clients receive.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_RelocationBonusHandler.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Message_ActorPlayerCommands.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <vector>

namespace zt_actor_relocationbonushandler_test
{
typedef ZT_Actor_RelocationBonusHandler Handler;

// One received notice flattened to plain numbers, so a test can compare the whole of it at once.
// The order for brace initialisers is message id, multiplier, distance; notices that carry no
// distance are expected with 0.
struct Notice
{
    unsigned short usMsgID;
    unsigned int uMultiplier;
    unsigned int uDistance;
    bool operator==(Notice const& rx) const { return usMsgID == rx.usMsgID && uMultiplier == rx.uMultiplier && uDistance == rx.uDistance; }
};
// Lives outside the fixture because the client that fills it is created with new and not kept by
// the test. Order is order of arrival, so back() is the latest notice.
std::vector<Notice> g_axNotices;

// The actor's client half: what reaches it.
class NoticeClient final : public Tolva_Entity_Client
{
public:
    explicit NoticeClient(unsigned int uGuid) : Tolva_Entity_Client(7, uGuid) {}
    // Each notice must arrive as a guaranteed message. A message that ReadNotification refuses is
    // not recorded but is still reported as handled, so other traffic to this entity does not
    // disturb the counts.
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        Handler::Notification xNotice;
        EXPECT_TRUE(pxMessage->bGuaranteed);
        if (Handler::ReadNotification(*pxMessage, xNotice))
            g_axNotices.push_back({pxMessage->usMsgID, xNotice.ucMultiplier, xNotice.uDistance});
        return true;
    }
};

// Runs the handler against a real server actor whose client half shares its guid, so what the
// handler sends comes back through NoticeClient and can be checked as the player's side would see
// it.
class ZT_Actor_RelocationBonusHandlerTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    // The base fixture goes first because the two entities need its server and client in place.
    // The notice list is static and would otherwise carry over from the previous test.
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        g_axNotices.clear();
        // Both halves are the fixture's to destroy.
        new NoticeClient(kuGuid);
        m_pxActor = new ZT_ServerEntity_Actor(ZT_ServerEntity_Actor::kusClassID, kuGuid);
    }
    // Blueprints added by a test sit in a static system, so they are dropped here and the next
    // test starts without them.
    void TearDown() override
    {
        Tolva_Blueprint_System::Reset();
        LocalServerWithPhysics::TearDown();
    }
    // OnMove takes no position, so the actor must be placed before the handler is told. Movement
    // is along x alone, which makes every distance in these tests a plain difference of two x
    // values.
    void MoveTo(Handler& rxHandler, float fX)
    {
        m_pxActor->SetPosition(Tolva_Vector_3(fX, 0.0f, 0.0f));
        rxHandler.OnMove();
    }
    static constexpr unsigned int kuGuid = 6101;
    ZT_ServerEntity_Actor* m_pxActor = nullptr;
};

// Walks one full cycle with the default values: ask, relocate, return too close, leave, ask again.
// Distances are held squared, so 10 m reads as 100 and 5 m as 25.
TEST_F(ZT_Actor_RelocationBonusHandlerTest, WithoutABlueprintTwoKillsTenMetresAndFive)
{
    Handler xHandler(*m_pxActor, nullptr);
    EXPECT_EQ(100.0f, xHandler.GetRelocationDistanceSquared());
    EXPECT_EQ(25.0f, xHandler.GetNoReturnDistanceSquared());
    EXPECT_EQ(2u, xHandler.GetKillsNeeded());
    EXPECT_EQ(1u, xHandler.m_ucMultiplier);

    // Starting at x = 3 rather than 0 shows that distance counts from the spot of the kill and not
    // from the world origin.
    MoveTo(xHandler, 3.0f);
    xHandler.OnKill(true);
    EXPECT_EQ(Handler::STATE_COUNTING, xHandler.GetState());
    EXPECT_TRUE(g_axNotices.empty());
    xHandler.OnKill(true);
    EXPECT_EQ(Handler::STATE_RELOCATION_REQUESTED, xHandler.GetState());
    EXPECT_EQ(3.0f, xHandler.GetLastKnownPosition().x);
    ASSERT_EQ(1u, g_axNotices.size());
    // The offer is the multiplier the move would earn, one above the current 1, with the distance
    // to cover in metres. The multiplier itself has not changed yet.
    EXPECT_EQ((Notice{Handler::kusMsgRelocate, 2, 10}), g_axNotices[0]);

    MoveTo(xHandler, 13.0f); // exactly 10 m: not beyond
    EXPECT_EQ(Handler::STATE_RELOCATION_REQUESTED, xHandler.GetState());
    // 13.5 - 3 = 10.5 m, squared 110.25, which passes 100; the step before gave exactly 100 and
    // did not count.
    MoveTo(xHandler, 13.5f);
    EXPECT_EQ(Handler::STATE_COUNTING, xHandler.GetState());
    EXPECT_EQ(2u, xHandler.m_ucMultiplier);
    ASSERT_EQ(2u, g_axNotices.size());
    EXPECT_EQ((Notice{Handler::kusMsgRelocationSuccessful, 2, 0}), g_axNotices[1]);

    // Back within 5 m of the spot: the notice once; out again: counting,
    // without a notice.
    MoveTo(xHandler, 8.0f);
    // x = 8 is 5 m from the spot and x = 7 is 4 m. The two moves together may add just one notice,
    // and the earned multiplier of 2 is kept.
    MoveTo(xHandler, 7.0f);
    EXPECT_EQ(Handler::STATE_RETURNED, xHandler.GetState());
    ASSERT_EQ(3u, g_axNotices.size());
    EXPECT_EQ((Notice{Handler::kusMsgNoReturn, 2, 5}), g_axNotices[2]);
    MoveTo(xHandler, 8.5f);
    EXPECT_EQ(Handler::STATE_COUNTING, xHandler.GetState());
    EXPECT_EQ(3u, g_axNotices.size());

    // The kill count stays: the next qualifying kill asks again at once.
    xHandler.OnKill(true);
    // Both earlier kills still count, so a single further one is enough, and the offer rises to 2
    // + 1 = 3.
    EXPECT_EQ(Handler::STATE_RELOCATION_REQUESTED, xHandler.GetState());
    EXPECT_EQ((Notice{Handler::kusMsgRelocate, 3, 10}), g_axNotices.back());
}

// Starting from 1, the multiplier reaches 5 on the fourth relocation; the fifth and sixth must
// leave it there instead of reaching 7.
TEST_F(ZT_Actor_RelocationBonusHandlerTest, SixRelocationsKeepFive)
{
    Handler xHandler(*m_pxActor, nullptr);
    float fX = 0.0f;
    for (int i = 0; i < 6; ++i)
    {
        MoveTo(xHandler, fX);
        xHandler.OnKill(true);
        // The first round needs the second kill to reach the default of two. Later rounds need
        // one, because a successful move does not clear the count.
        if (i == 0)
            xHandler.OnKill(true);
        ASSERT_EQ(Handler::STATE_RELOCATION_REQUESTED, xHandler.GetState()) << i;
        // 20 m clears the 10 m needed, and the next kill makes the new place the spot to move away
        // from.
        fX += 20.0f;
        MoveTo(xHandler, fX);
    }
    EXPECT_EQ(5u, xHandler.m_ucMultiplier);
    EXPECT_EQ((Notice{Handler::kusMsgRelocationSuccessful, 5, 0}), g_axNotices.back());
    EXPECT_EQ((Notice{Handler::kusMsgRelocate, 5, 10}), g_axNotices[g_axNotices.size() - 2]) << "the offer never passes 5";
}

// Every way to lose the bonus must end in the same state: counting, multiplier 1, no kills, and a
// lost notice as the last message.
TEST_F(ZT_Actor_RelocationBonusHandlerTest, LossesResetTheBonus)
{
    struct Case
    {
        char const* szName;
        int iSetup; // 0: one relocation done then asked again; 1: counting with a kill; 2: returned too close
        int iLoss;  // 0 a qualifying kill, 1 a kill that does not qualify, 2 death, 3 ResetBonus
        // The notice carries the multiplier held when the loss happened, not the 1 it drops to and
        // not a pending offer. A kill while pending therefore reports 2, although 3 was on offer.
        unsigned int uLostMultiplier;
    };
    Case const axCases[] = {
        {"a kill while pending", 0, 0, 2},
        {"a non-qualifying kill while counting", 1, 1, 1},
        {"a kill while returned", 2, 0, 2},
        {"death while pending", 0, 2, 2},
        {"reset while counting", 1, 3, 1},
    };
    for (Case const& rxCase : axCases)
    {
        g_axNotices.clear();
        Handler xHandler(*m_pxActor, nullptr);
        MoveTo(xHandler, 0.0f);
        if (rxCase.iSetup == 1)
            xHandler.OnKill(true);
        else
        {
            // Two kills at x = 0 and a move to 20 earn multiplier 2. Another kill there leaves a
            // new request pending, while going to x = 1 comes within 5 m of the old spot.
            xHandler.OnKill(true);
            xHandler.OnKill(true);
            MoveTo(xHandler, 20.0f);
            if (rxCase.iSetup == 0)
                xHandler.OnKill(true);
            else
                MoveTo(xHandler, 1.0f);
        }
        // The same qualifying kill that builds the bonus while counting loses it while a move is
        // pending or after a return.
        switch (rxCase.iLoss)
        {
        case 0: xHandler.OnKill(true); break;
        case 1: xHandler.OnKill(false); break;
        case 2: xHandler.OnDeath(); break;
        default: xHandler.ResetBonus(); break;
        }
        EXPECT_EQ(Handler::STATE_COUNTING, xHandler.GetState()) << rxCase.szName;
        EXPECT_EQ(1u, xHandler.m_ucMultiplier) << rxCase.szName;
        // Unlike a successful relocation, a loss also clears the kill count.
        EXPECT_EQ(0u, xHandler.GetKillCount()) << rxCase.szName;
        ASSERT_FALSE(g_axNotices.empty());
        EXPECT_EQ((Notice{Handler::kusMsgBonusLost, rxCase.uLostMultiplier, 0}), g_axNotices.back()) << rxCase.szName;
    }
}

// Values come from the blueprint instead of the defaults: 4.5 m is held as 20.25 and 2 m as 4.
TEST_F(ZT_Actor_RelocationBonusHandlerTest, BlueprintValuesAndThePlayerInfosPosition)
{
    Tolva_Blueprint& rxBlueprint = tolva_testblueprints::Add(0x3AC86579u, 0x2184E15Au);
    tolva_testblueprints::Set(rxBlueprint, Handler::kuRelocationDistanceHash, 4.5f);
    tolva_testblueprints::Set(rxBlueprint, Handler::kuRelocationNoReturnDistanceHash, 2.0f);
    tolva_testblueprints::Set(rxBlueprint, Handler::kuRelocationNumKillsHash, 3);
    Handler xHandler(*m_pxActor, &rxBlueprint);
    EXPECT_FLOAT_EQ(20.25f, xHandler.GetRelocationDistanceSquared());
    EXPECT_EQ(4.0f, xHandler.GetNoReturnDistanceSquared());
    EXPECT_EQ(3u, xHandler.GetKillsNeeded());

    ZT_ServerEntity_PlayerInfo* const pxInfo = ZT_ServerEntity_PlayerInfo::Create(6102, 0, 0, false);
    ASSERT_NE(nullptr, pxInfo);
    // Ties the actor to the player info made above with the same id, so that the position of the
    // kill is recorded there as well.
    m_pxActor->MakePlayer(6102);
    MoveTo(xHandler, 7.0f);
    for (int i = 0; i < 3; ++i)
        xHandler.OnKill(true);
    // The notice holds whole metres, so 4.5 is sent as 4 while the handler goes on measuring
    // against 20.25.
    EXPECT_EQ((Notice{Handler::kusMsgRelocate, 2, 4}), g_axNotices.back()) << "whole metres, truncated";
    EXPECT_EQ(7.0f, pxInfo->GetLastKnownPosition().x);
}

TEST(ZT_Actor_RelocationBonusNotice, AShortPayloadIsRefused)
{
    // The multiplier is the first byte and the distance the four bytes from offset 4, lowest
    // first. The 9s between them must not reach either result.
    unsigned char aucPayload[8] = {4, 9, 9, 9, 12, 0, 0, 0};
    Tolva_Message xMessage;
    xMessage.usMsgID = Handler::kusMsgRelocate;
    xMessage.pData = aucPayload;
    // Nothing at all, the first half alone, and one byte short. A refused payload must leave the
    // output as it was, hence the marker 77.
    for (unsigned int uSize : {0u, 4u, 7u})
    {
        xMessage.uDataSize = uSize;
        Handler::Notification xOut;
        xOut.ucMultiplier = 77;
        EXPECT_FALSE(Handler::ReadNotification(xMessage, xOut)) << uSize;
        EXPECT_EQ(77u, xOut.ucMultiplier);
    }
    xMessage.uDataSize = 8;
    Handler::Notification xOut;
    ASSERT_TRUE(Handler::ReadNotification(xMessage, xOut));
    EXPECT_EQ(4u, xOut.ucMultiplier);
    EXPECT_EQ(12u, xOut.uDistance);
}

// A player's actor in adversarial play makes its own handler after loading,
// from the blueprint; its commands' moves, the statistics' kills and its
// death reach it. Outside adversarial play, or for an AI, there is none.
TEST_F(ZT_Actor_RelocationBonusHandlerTest, APlayersActorOwnsItsHandlerInAdversarialPlay)
{
    // Added before the actor initialises, under the ids the actor looks up itself. One kill is set
    // as enough, which also tells these values from the default of two.
    Tolva_Blueprint& rxBlueprint = tolva_testblueprints::Add(ZT_ServerEntity_Actor::kuRelocationBonusType,
                                                             ZT_ServerEntity_Actor::kuRelocationBonusBlueprint);
    tolva_testblueprints::Set(rxBlueprint, Handler::kuRelocationNumKillsHash, 1);
    // The game mode is a global setting, so the old one is kept here and put back as the last
    // step.
    unsigned int const uOldMode = ZT_Settings::GetGameMode();
    ZT_StatTracker_Neighbours xStatistics;
    EXPECT_EQ(1u, xStatistics.TellRelocationKill(kuGuid, true)) << "no handler: the plain multiplier";

    // Named for its player, as a spawned player's actor is while it loads.
    m_pxActor->NamePlayer(6102);
    ZT_Settings::SetGameMode(GAMEMODE_CAMPAIGN);
    m_pxActor->PostLoadInitialise();
    EXPECT_FALSE(m_pxActor->HasRelocationBonusHandler()) << "not adversarial play";
    ZT_Settings::SetGameMode(GAMEMODE_DEATHMATCH);
    m_pxActor->PostLoadInitialise();
    ZT_Actor_RelocationBonusHandler const* const pxHandler = m_pxActor->GetRelocationBonusHandler();
    ASSERT_NE(nullptr, pxHandler);
    EXPECT_EQ(1u, pxHandler->GetKillsNeeded()) << "from the blueprint";
    // A second initialisation must keep the same handler; a new one would drop the multiplier and
    // kills gathered so far.
    m_pxActor->PostLoadInitialise();
    EXPECT_EQ(pxHandler, m_pxActor->GetRelocationBonusHandler()) << "made once";

    // One kill asks for a move; the commands carry the player 11 m away.
    EXPECT_EQ(1u, xStatistics.TellRelocationKill(kuGuid, true));
    EXPECT_EQ(Handler::STATE_RELOCATION_REQUESTED, pxHandler->GetState());
    ZT_Message_ActorPlayerCommands xCommands;
    xCommands.m_xPosition = Tolva_Vector_3(11.0f, 0.0f, 0.0f);
    // No direct OnMove here: applying the commands has to move the actor and inform its handler.
    // From x = 0 to 11 passes the 10 m default, as the blueprint sets no distance.
    m_pxActor->ApplyPlayerCommands(xCommands, 1.0f);
    EXPECT_EQ(2u, pxHandler->m_ucMultiplier);
    EXPECT_EQ(Handler::kusMsgRelocationSuccessful, g_axNotices.back().usMsgID);
    // This kill also asks for the next move, yet it returns the earned 2, not the 3 now on offer.
    EXPECT_EQ(2u, xStatistics.TellRelocationKill(kuGuid, true)) << "the level after the kill";

    // Death loses the bonus.
    m_pxActor->MakeDead();
    EXPECT_EQ(1u, pxHandler->m_ucMultiplier);
    EXPECT_EQ(Handler::kusMsgBonusLost, g_axNotices.back().usMsgID);
    ZT_Settings::SetGameMode(uOldMode);
}
} // namespace zt_actor_relocationbonushandler_test

// Shot tickets and the message buffer: the ticket's counters, what Send
// holds and what it sends at once (the 65th with a delay too), the frame
// step's clocks and the followed shot, the bullet camera's path nodes (its
// triggers, a node taken out, removals), the camera's start, the checkpoint
// check, the life cycle and a handler that holds more while the step sends.
#include "Project/Tamber4/Game/Independent/Camera/ZT_Bullet_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Network/Tolva_TestNetwork.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace ZT_MessageBuffer_Test
{
using Buffer = ZT_MessageBuffer;

// Read from the low end, a ticket is one owner byte, two shot bytes and one sub-shot byte. So
// 0x00000134 is owner 0x34, shot 1, sub-shot 0, and 0x01000134 is the first sub-shot of that same
// shot.
constexpr unsigned int kuT = 0x00000134u;   // shot 1 of owner 0x34
constexpr unsigned int kuU = 0x00000234u;   // shot 2
constexpr unsigned short kusPlain = 0x8123; // a message the buffer knows nothing of
// The checkpoint test gives both types a blueprint. In the other tests the values are just numbers
// carried in a payload.
constexpr unsigned int kuBulletType = 0xB011E7u;
constexpr unsigned int kuBlastType = 0xB1A57u;

// The tests edit this view directly, and the reader hands the buffer a copy, so a change counts
// from the buffer's next read. Fields a test leaves alone keep the values SetUp or an earlier case
// gave them.
inline ZT_MessageBuffer_BulletCamView g_xCamera;
inline ZT_MessageBuffer_BulletCamView ReadCamera() { return g_xCamera; }

class ZT_MessageBufferTest : public Tolva_TestNetwork::NetworkFixture
{
protected:
    void SetUp() override
    {
        Tolva_ClassifiedList_System::Initialise();
        NetworkFixture::SetUp();
        Tolva_Timers::Test_Reset();
        Tolva_CommandConsole::EarlyInitialise();
        Tolva_CommandConsole_TestSupport::ClearStore();
        Tolva_Blueprint_System::Initialise();
        // Both are saved before the lines below overwrite them, since they are global and would
        // otherwise carry over into later tests.
        m_xSavedGame = ZT_Settings::s_xGame;
        m_bWasServer = ZT_Settings::s_bIsServer;
        ZT_Settings::s_bIsServer = true;
        ZT_Settings::SetGameMode(GAMEMODE_CAMPAIGN);
        // Messages come from the running network's pool, so this must precede the first message a
        // test makes.
        StartLocal(true);
        Buffer::Test_Reset();
        g_xCamera = ZT_MessageBuffer_BulletCamView();
        Buffer::SetBulletCamReader(&ReadCamera);
    }
    void TearDown() override
    {
        // The buffer lets go of its messages first, while the network whose pool they came from is
        // still up.
        Buffer::Test_Reset();
        // Tests register a ZT_Player that lives on their own stack. It is gone by the time this
        // runs, so the pointer must be dropped before anything else can read it.
        ZT_Game_Core::SetLocalPlayer(nullptr);
        Tolva_Entity_System::ResetBeforeLoad();
        Tolva_Blueprint_System::Shutdown();
        ZT_Settings::s_xGame = m_xSavedGame;
        ZT_Settings::s_bIsServer = m_bWasServer;
        Tolva_CommandConsole::Shutdown();
        NetworkFixture::TearDown();
        Tolva_ClassifiedList_System::Shutdown();
        Tolva_Timers::Test_Reset();
    }

    // A message to the server; its entity guid tells the messages apart.
    static void Hold(unsigned int uTag, unsigned int uTicket, float fDelay, unsigned int uNode,
                     unsigned short usID = kusPlain)
    {
        // Nothing is forced here, so with no bullet camera only a delay above zero keeps the
        // message in the buffer. With a delay of 0 it would go straight to the server handler.
        Buffer::Send(Make(usID, TOLVA_MSGTARGET_SERVER, uTag), uTicket, fDelay, uNode, false);
    }
    // The tags of the messages the server was given since the last call.
    static std::vector<unsigned int> Sent()
    {
        // A log line such as "server handler 33059 to 0 about 7" yields 7, the number after its
        // last space. Only lines that start with the prefix count, so a handler that replaces the
        // fixture's own must log with the same prefix and end in the tag.
        std::vector<unsigned int> xTags;
        std::string const xPrefix = "server handler ";
        for (std::string const& rxLine : Tolva_TestNetwork::g_xLog)
            if (rxLine.rfind(xPrefix, 0) == 0)
                xTags.push_back(static_cast<unsigned int>(std::stoul(rxLine.substr(rxLine.rfind(' ') + 1))));
        // Clearing the log is what limits the next call to new messages. It also drops the lines
        // of other receivers, so a test that needs those must read the log itself.
        Tolva_TestNetwork::g_xLog.clear();
        return xTags;
    }
    static std::vector<unsigned int> HeldNodes()
    {
        // The nodes come in buffer order, which is the order the messages were held in.
        std::vector<unsigned int> xNodes;
        for (unsigned int u = 0; u < Buffer::GetNumMessagesInBuffer(); ++u)
            xNodes.push_back(Buffer::GetBufferedMessage(u)->uNodeIndex);
        return xNodes;
    }
    static void Step(float fGameTime, float fFrameTime)
    {
        // Both values are the length of one frame, not a point in time: three steps of 0.1 count a
        // delay down by 0.3. Both clocks are set before the update because it depends on the game
        // mode and the camera which one is counted.
        Tolva_TimersTestAccess::SetGameTime(fGameTime);
        Tolva_TimersTestAccess::SetFrameTime(fFrameTime);
        Buffer::Update();
    }
    static void HoldVictimRequest(unsigned int uVictim, unsigned int uDamageType, unsigned int uTicket)
    {
        // The victim is both in the payload and the message's target, because the buffer's checks
        // read the first and delivery uses the second. The 0.5 s delay keeps the request in the
        // buffer.
        ZT_EntityDamage_RequestVictim xRequest;
        xRequest.m_uVictimGuid = uVictim;
        xRequest.m_uDamageTypeHash = uDamageType;
        xRequest.m_uAttackID = uTicket;
        ZT_Message_EntityDamage_RequestVictim::Send(xRequest, 999, uVictim, 0.5f, true, 1, false);
    }

    ZT_Game_Settings m_xSavedGame;
    bool m_bWasServer = true;
};

// ---- tickets ----

TEST(ZT_ShotTicketTest, StepsTheShotOrTheSubShotAndKeepsTheOwner)
{
    struct Case
    {
        unsigned int uFrom;
        bool bSubShot;
        unsigned int uTo;
    };
    // Taking the last row apart, 0x0300307F is sub-shot 3, shot 0x0030, owner 0x7F. A whole shot
    // gives shot 0x0031 and clears the sub-shot, hence 0x0000317F.
    Case const axCases[] = {
        {0x0000007Fu, false, 0x0000017Fu},  // the first shot
        {0x05FFFF7Fu, false, 0x0000017Fu},  // 65535 steps to 1, the sub-shot cleared
        {0x0000307Fu, true, 0x0100307Fu},   // a sub-shot leaves the shot
        {0xFF00307Fu, true, 0x0000307Fu},   // the sub-shot wraps within its byte
        {0x0300307Fu, false, 0x0000317Fu},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_ShotTicket xTicket(rxCase.uFrom);
        xTicket.Increment(rxCase.bSubShot);
        EXPECT_EQ(rxCase.uTo, xTicket.GetValue()) << std::hex << rxCase.uFrom;
        // Shot 0 occurs only in a ticket that has not been stepped yet. That is why the wrap from
        // 65535 skips it and lands on 1.
        EXPECT_NE(0u, xTicket.GetShot());
    }
}

TEST_F(ZT_MessageBufferTest, TicketsStartFromTheLocalPlayersOwnerByte)
{
    EXPECT_EQ(0u, ZT_ShotTicket().GetValue());   // no local player: no owner
    // Only the lowest byte of the player's guid becomes the owner: 0x12345634 gives 0x34.
    ZT_Player xPlayer(0x12345634u);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    EXPECT_EQ(0x34u, ZT_ShotTicket().GetValue());
    // A shot is taken first so that the counter is no longer at its start. The check after
    // Initialise then shows a restart and not merely an untouched counter.
    Buffer::TakeShotTicket(false);
    Buffer::Initialise();
    EXPECT_TRUE(Buffer::IsInitialised());
    EXPECT_EQ(0x34u, Buffer::GetCurrentShotTicket());
    EXPECT_EQ(kuT, Buffer::TakeShotTicket(false));
    EXPECT_EQ(kuT | 0x01000000u, Buffer::TakeShotTicket(true));
    // The whole shot after a sub-shot moves on to shot 2 and drops the sub-shot, so the result is
    // 0x00000234 and not 0x01000234.
    EXPECT_EQ(kuU, Buffer::TakeShotTicket(false));
    Buffer::Reset();
    EXPECT_EQ(0x34u, Buffer::GetCurrentShotTicket());
}

// A server actor's own damage requests take whole shots from the same
// counter as the player's shots, so no two attacks share a ticket.
TEST_F(ZT_MessageBufferTest, ActorAttacksTakeWholeShotsFromTheSameCounter)
{
    ZT_Player xPlayer(0x12345634u);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    Buffer::Initialise();
    ZT_Actor_Neighbours xActors;
    EXPECT_EQ(kuT, xActors.TakeShotTicket());
    // The sub-shot lands on the shot the actor has just taken, which shows that both sides step
    // one counter. With separate counters the shot part would still be 0 here.
    EXPECT_EQ(kuT | 0x01000000u, Buffer::TakeShotTicket(true));
    EXPECT_EQ(kuU, xActors.TakeShotTicket());
}

// ---- holding or sending ----

TEST_F(ZT_MessageBufferTest, SendHoldsDelayedForcedAndSingleNodeCameraMessagesOnly)
{
    struct Case
    {
        char const* szWhat;
        float fDelay;
        bool bForce;
        bool bCamera;
        unsigned int uPathNodes;
        bool bHeld;
    };
    // Every ordered comparison with NaN is false, so a "greater than zero" test sends such a
    // message at once. If it were held, no countdown could ever bring it to zero.
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    Case const axCases[] = {
        {"no delay", 0.0f, false, false, 0, false},
        {"a delay", 0.1f, false, false, 0, true},
        {"a negative delay", -1.0f, false, false, 0, false},
        {"a delay that is not a number", fNaN, false, false, 0, false},
        {"forced", 0.0f, true, false, 0, true},
        {"a single-node bullet camera", 0.0f, false, true, 1, true},
        {"a bullet camera along a path", 0.0f, false, true, 3, false},
        {"a single-node path without a camera", 0.0f, false, false, 1, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        // The camera is only made active here, not following, so holding for a single-node camera
        // does not depend on the shot it follows.
        g_xCamera.bActive = rxCase.bCamera;
        g_xCamera.uPathNodes = rxCase.uPathNodes;
        Buffer::Send(Make(kusPlain, TOLVA_MSGTARGET_SERVER, 7), kuT, rxCase.fDelay, 2, rxCase.bForce);
        EXPECT_EQ(rxCase.bHeld ? 1u : 0u, Buffer::GetNumMessagesInBuffer());
        // Together with the count above, this proves that a message is either held or sent, never
        // both and never lost.
        EXPECT_EQ(rxCase.bHeld ? std::vector<unsigned int>{} : std::vector<unsigned int>{7}, Sent());
        if (rxCase.bHeld)
        {
            Buffer::BufferedMessage const& rxHeld = *Buffer::GetBufferedMessage(0);
            EXPECT_EQ(kuT, rxHeld.uShotTicket);
            EXPECT_EQ(2u, rxHeld.uNodeIndex);
            EXPECT_EQ(kusPlain, rxHeld.pxMessage->usMsgID);
        }
        // This empties the buffer for the next case, whose expected count starts from zero. The
        // camera reader is then set again because the later cases depend on it.
        Buffer::Test_Reset();
        Buffer::SetBulletCamReader(&ReadCamera);
    }
    // The delay and the force flag would each be enough to hold a message, yet a null one leaves
    // no entry behind.
    Buffer::Send(nullptr, kuT, 1.0f, 0, true);
    EXPECT_EQ(0u, Buffer::GetNumMessagesInBuffer());
}

TEST_F(ZT_MessageBufferTest, TheSixtyFifthDelayedMessageIsSentAtOnce)
{
    // The tags run from 100 to 163, so the extra message's 999 cannot be confused with one of
    // them.
    for (unsigned int u = 0; u < Buffer::kuCapacity; ++u)
        Hold(100 + u, kuT, 1.0f, 0);
    EXPECT_EQ(std::vector<unsigned int>{}, Sent());
    Hold(999, kuT, 1.0f, 0);
    EXPECT_EQ(std::vector<unsigned int>{999}, Sent());
    // The count stays at capacity: the message that finds no room goes out itself and pushes no
    // held one out.
    EXPECT_EQ(Buffer::kuCapacity, Buffer::GetNumMessagesInBuffer());
}

// ---- the frame step ----

// A (ticket T, 0.05 s), B (ticket U, 0.05 s), C (ticket T, 0.3 s); one frame
// of 0.1 s of game time in 0.5 s of real time.
TEST_F(ZT_MessageBufferTest, TheFrameStepSendsWhatIsDueUnlessTheCameraFollowsItsShot)
{
    struct Case
    {
        char const* szWhat;
        unsigned int uMode;
        bool bCamera;
        std::vector<unsigned int> xSent;
    };
    // With 0.1 s counted, the delays become -0.05, -0.05 and 0.2, so A and B are due and C is not.
    // With 0.5 s counted, C falls to -0.2 and is due as well. In the second case A is due too, but
    // stays held because the camera follows its shot.
    Case const axCases[] = {
        {"no bullet camera", GAMEMODE_CAMPAIGN, false, {1, 2}},
        {"the camera follows T", GAMEMODE_CAMPAIGN, true, {2}},
        {"adversarial: real time, no waiting", GAMEMODE_DEATHMATCH, true, {1, 2, 3}},
        {"adversarial without a camera", GAMEMODE_DEATHMATCH, false, {1, 2}},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        ZT_Settings::SetGameMode(rxCase.uMode);
        g_xCamera.bActive = rxCase.bCamera;
        g_xCamera.bFollowing = rxCase.bCamera;
        g_xCamera.uShotTicket = kuT;
        g_xCamera.uPathNodes = 4;
        Hold(1, kuT, 0.05f, 1);
        Hold(2, kuU, 0.05f, 1);
        Hold(3, kuT, 0.3f, 2);
        Step(0.1f, 0.5f);
        EXPECT_EQ(rxCase.xSent, Sent());
        EXPECT_EQ(3u - rxCase.xSent.size(), Buffer::GetNumMessagesInBuffer());
        Buffer::Test_Reset();
        Buffer::SetBulletCamReader(&ReadCamera);
    }
}

TEST_F(ZT_MessageBufferTest, DelaysCountDownAcrossFramesInOrder)
{
    // The delays go from 0.25, 0.15, 0.05 to 0.15, 0.05, -0.05 in the first frame, and so on, so
    // the message held last leaves first. Each one comes due half a step past a frame's edge, so
    // float rounding cannot shift it to another frame.
    Hold(1, kuT, 0.25f, 0);
    Hold(2, kuT, 0.15f, 0);
    Hold(3, kuT, 0.05f, 0);
    std::vector<std::vector<unsigned int>> xFrames;
    for (int i = 0; i < 3; ++i)
    {
        Step(0.1f, 0.1f);
        xFrames.push_back(Sent());
    }
    EXPECT_EQ((std::vector<std::vector<unsigned int>>{{3}, {2}, {1}}), xFrames);
    // Paused: game time stands still.
    Hold(4, kuT, 0.05f, 0);
    // The 0.1 s of real time would be more than enough for this 0.05 s delay. That the message
    // stays shows that real time is not counted here.
    Step(0.0f, 0.1f);
    EXPECT_EQ(1u, Buffer::GetNumMessagesInBuffer());
}

// What a handler holds while the step sends waits for the next frame.
TEST_F(ZT_MessageBufferTest, MessagesHeldByAHandlerDuringTheStepWaitForTheNextFrame)
{
    // This takes the place of the fixture's logging handler, so it writes a line that Sent can
    // still parse.
    Tolva_Network::SetProjectServerMessageHandler([](Tolva_Message const* pxMessage) {
        Tolva_TestNetwork::g_xLog.push_back("server handler " + std::to_string(pxMessage->uEntityGuid));
        // Messages 1 and 2 each hold a successor, and message 3 ends the chain. The successor is
        // forced with no delay, so it is due the moment a step looks at it. If the running step
        // reached it, all three would leave in the first frame.
        if (pxMessage->uEntityGuid < 3)
            Buffer::Send(Make(kusPlain, TOLVA_MSGTARGET_SERVER, pxMessage->uEntityGuid + 1), kuT, 0.0f, 0, true);
        return true;
    });
    Hold(1, kuT, 0.05f, 0);
    std::vector<std::vector<unsigned int>> xFrames;
    // The fourth frame is there to show that nothing is left over once the chain has ended.
    for (int i = 0; i < 4; ++i)
    {
        Step(0.1f, 0.1f);
        xFrames.push_back(Sent());
    }
    EXPECT_EQ((std::vector<std::vector<unsigned int>>{{1}, {2}, {3}, {}}), xFrames);
}

// ---- path nodes ----

TEST_F(ZT_MessageBufferTest, TheCameraReleasesItsShotNodeByNode)
{
    Hold(1, kuT, 1.0f, 1);
    Hold(2, kuU, 1.0f, 1);
    Hold(5, kuT, 1.0f, 5);
    Hold(3, kuT, 1.0f, 3);
    Hold(4, kuT, 1.0f, 2);
    // Everything of shot T at node 3 or below goes, although no delay has run out. It goes in held
    // order and not node order: tag 3 at node 3 leaves before tag 4 at node 2. Tag 2 is at a low
    // enough node but belongs to shot U.
    Buffer::TriggerMessagesForPath(3, kuT);
    EXPECT_EQ((std::vector<unsigned int>{1, 3, 4}), Sent());
    EXPECT_EQ(3, Buffer::GetLastTriggerNode());
    // A node of -1 releases whatever is left of the shot, whatever its node, here the message at
    // node 5.
    Buffer::TriggerMessagesForPath(-1, kuT);
    EXPECT_EQ(std::vector<unsigned int>{5}, Sent());
    EXPECT_EQ(1u, Buffer::GetNumMessagesInBuffer());
    EXPECT_EQ(kuU, Buffer::GetBufferedMessage(0)->uShotTicket);
}

TEST_F(ZT_MessageBufferTest, ANodeTakenOutMovesTheLaterNodesOfItsShotDown)
{
    for (unsigned int uNode = 0; uNode < 6; ++uNode)
        Hold(uNode, kuT, 1.0f, uNode);
    Hold(9, kuU, 1.0f, 4);
    Buffer::OnPathRemoved(3, kuT);
    // The removed node's own message moves as well, from 3 to 2, so it is still released with the
    // node before it. Nodes 4 and 5 become 3 and 4, while the last entry, of shot U, keeps its 4.
    EXPECT_EQ((std::vector<unsigned int>{0, 1, 2, 2, 3, 4, 4}), HeldNodes());
    // From node 0 every node but 0 moves.
    Buffer::OnPathRemoved(0, kuU);
    EXPECT_EQ(3u, Buffer::GetBufferedMessage(6)->uNodeIndex);
}

// Node 0 stands for any node in this call, unlike in the path calls, so a removal cannot single
// out messages held at node 0.
TEST_F(ZT_MessageBufferTest, RemoveMessageDestroysOneKindOfAShotAtANodeOrAtAny)
{
    struct Case
    {
        unsigned short usID;
        unsigned int uTicket;
        unsigned int uNode;
        std::vector<unsigned int> xLeft;
    };
    Case const axCases[] = {
        {kusPlain, kuT, 0, {3, 4}},       // every node
        {kusPlain, kuT, 2, {1, 3, 4}},    // that node only
        {kusPlain, kuU, 0, {1, 2, 3}},
        {kusPlain + 1, kuT, 0, {1, 2, 4}},
    };
    for (Case const& rxCase : axCases)
    {
        Hold(1, kuT, 1.0f, 1);
        Hold(2, kuT, 1.0f, 2);
        Hold(3, kuT, 1.0f, 1, kusPlain + 1);
        Hold(4, kuU, 1.0f, 1);
        // Counted once all four messages exist, so a fall in the number comes from the removal
        // alone. In the first case two are left, and the live count must drop by 4 - 2 = 2.
        unsigned int const uLive = Tolva_Network::GetNumLiveMessages();
        Buffer::RemoveMessage(rxCase.usID, rxCase.uTicket, rxCase.uNode);
        std::vector<unsigned int> xLeft;
        for (unsigned int u = 0; u < Buffer::GetNumMessagesInBuffer(); ++u)
            xLeft.push_back(Buffer::GetBufferedMessage(u)->pxMessage->uEntityGuid);
        EXPECT_EQ(rxCase.xLeft, xLeft);
        EXPECT_EQ(uLive - (4 - xLeft.size()), Tolva_Network::GetNumLiveMessages());   // destroyed
        EXPECT_EQ(std::vector<unsigned int>{}, Sent());
        Buffer::Test_Reset();
    }
}

// The first-generation bullet camera's hit drops the shot's environment
// damage due at the victim's node through its neighbours' default.
TEST_F(ZT_MessageBufferTest, TheBulletCamerasDefaultRemovalIsTheBuffersOwn)
{
    Hold(1, kuT, 1.0f, 1);
    Hold(2, kuT, 1.0f, 2);
    ZT_Bullet_Camera_Neighbours xDefault;
    xDefault.RemoveBufferedMessage(kusPlain, kuT, 2);
    ASSERT_EQ(1u, Buffer::GetNumMessagesInBuffer());
    EXPECT_EQ(1u, Buffer::GetBufferedMessage(0)->pxMessage->uEntityGuid);
}

// ---- the bullet camera's start ----

TEST_F(ZT_MessageBufferTest, AtTheCamerasStartWhatItWillNotShowGoesAndTheEnvironmentIsCopied)
{
    // Only 700 gets a client-side actor, and 701 gets just a server half below. That difference
    // decides which of the two victim requests is released.
    new ZT_ClientEntity_Actor(ZT_ClientEntity_Actor::kusClassID, 700);   // shown here
    // The server halves the messages go to log what they get.
    for (unsigned int const uGuid : {700u, 701u, 1001u, 1002u})
        (new Tolva_TestNetwork::LoggingServer(uGuid))->SetEntityActive(false);
    ZT_Player xPlayer(1000);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    // The local player is 1000, so 1001 and 1002 stand for the others, who must each get a copy of
    // the environment damage at once.
    for (unsigned int const uInfo : {1000u, 1001u, 1002u})
        new ZT_ClientEntity_PlayerInfo(uInfo);
    HoldVictimRequest(700, kuBulletType, kuT);   // 0: an actor here: goes
    HoldVictimRequest(701, kuBulletType, kuT);   // 1: none: stays
    ZT_EntityDamage_ApplyExit_ToEntity xExit;
    xExit.m_uAttackID = kuT;
    xExit.m_uExitEntityGuid = 700;
    ZT_Message_EntityDamage_ApplyExit_ToEntity::Send(xExit, 999, TOLVA_MSGTARGET_SERVER, 0.5f, 2);   // 2: goes
    ZT_EntityDamage_ApplyToEnvironment xWall;
    xWall.m_uAttackID = kuT;
    ZT_Message_EntityDamage_ApplyToEnvironment::Send(xWall, 999, 0, 0.5f, 3);   // 3: stays for this player
    Hold(44, kuT, 0.5f, 4);   // anything else: goes
    Hold(45, kuU, 0.5f, 4);   // another shot: untouched
    Tolva_TestNetwork::g_xLog.clear();
    Buffer::TriggerLocalOnlyBulletcamInitialMessages(kuT);

    std::vector<std::string> xDelivered;
    // Cutting after the second space drops the receiver's two leading words: "server handler 33059
    // to 0 about 44" becomes "33059 to 0 about 44". One list can then check both handler and
    // entity deliveries, in the order they happened.
    for (std::string const& rxLine : Tolva_TestNetwork::g_xLog)
        if (rxLine.find(" handler ") != std::string::npos || rxLine.find(" entity ") != std::string::npos)
            xDelivered.push_back(rxLine.substr(rxLine.find(' ', rxLine.find(' ') + 1) + 1));
    unsigned short const usWall = ZT_Message_EntityDamage_ApplyToEnvironment().GetMessageID();
    std::string const xWallID = std::to_string(usWall);
    std::string const xVictim = std::to_string(ZT_Message_EntityDamage_RequestVictim().GetMessageID());
    std::string const xExitID = std::to_string(ZT_Message_EntityDamage_ApplyExit_ToEntity().GetMessageID());
    EXPECT_EQ((std::vector<std::string>{xVictim + " to 700 about 999", xExitID + " to 0 about 999", xWallID + " to 1001 about 999",
                                        xWallID + " to 1002 about 999", std::to_string(kusPlain) + " to 0 about 44"}),
              xDelivered);
    // The entries that stay keep their order, so they close up to indices 0, 1 and 2.
    ASSERT_EQ(3u, Buffer::GetNumMessagesInBuffer());
    EXPECT_EQ(701u, Buffer::GetBufferedMessage(0)->pxMessage->uTargetGuid);
    EXPECT_EQ(usWall, Buffer::GetBufferedMessage(1)->pxMessage->usMsgID);
    // The held environment message is now addressed to the local player alone. When it is released
    // later, 1001 and 1002 do not get the damage a second time.
    EXPECT_EQ(1000u, Buffer::GetBufferedMessage(1)->pxMessage->uTargetGuid);
    EXPECT_EQ(45u, Buffer::GetBufferedMessage(2)->pxMessage->uEntityGuid);
}

// ---- checkpoints ----

TEST_F(ZT_MessageBufferTest, ACheckpointWaitsWhileAnythingButHarmlessMessagesIsHeld)
{
    // The three damage types differ on purpose: one blueprint with the bullet flag set, one where
    // it is left unset, and 0x1234 with no blueprint at all. Only the first counts as harmless.
    tolva_testblueprints::Set(tolva_testblueprints::Add(ZT_EntityDamage_RequestVictim::kuDamageTypeBlueprintType, kuBulletType),
                              ZT_EntityDamage_RequestVictim::kuParamIsBulletDamage, true);
    tolva_testblueprints::Add(ZT_EntityDamage_RequestVictim::kuDamageTypeBlueprintType, kuBlastType);
    enum Held
    {
        BULLET,
        BLAST,
        UNKNOWN_TYPE,
        ENVIRONMENT,
        IMPACT_KNOWLEDGE,
        DESTRUCTION,
    };
    struct Case
    {
        char const* szWhat;
        std::vector<Held> xHeld;
        bool bAllowed;
    };
    // A single message that is not harmless is enough to refuse. In the last row it comes after a
    // harmless one, so a check that stopped at the first entry would wrongly allow the save.
    Case const axCases[] = {
        {"nothing held", {}, true},
        {"bullet damage", {BULLET}, true},
        {"a blast's damage", {BLAST}, false},
        {"a damage type without a blueprint", {UNKNOWN_TYPE}, false},
        {"the environment's damage and an impact", {ENVIRONMENT, IMPACT_KNOWLEDGE, BULLET}, true},
        {"a destruction among bullets", {BULLET, DESTRUCTION}, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        for (Held const eHeld : rxCase.xHeld)
            switch (eHeld)
            {
            case BULLET: HoldVictimRequest(700, kuBulletType, kuT); break;
            case BLAST: HoldVictimRequest(700, kuBlastType, kuT); break;
            case UNKNOWN_TYPE: HoldVictimRequest(700, 0x1234u, kuT); break;
            case ENVIRONMENT: ZT_Message_EntityDamage_ApplyToEnvironment::Send(ZT_EntityDamage_ApplyToEnvironment(), 999, 0, 0.5f, 0); break;
            case IMPACT_KNOWLEDGE: Hold(1, kuT, 0.5f, 0, Buffer::kusMsgImpactKnowledge); break;
            case DESTRUCTION: Hold(2, kuT, 0.5f, 0, 2); break;
            }
        // If a message had been sent instead of held, an "allowed" result would prove nothing, so
        // the case stops here when the count is off.
        ASSERT_EQ(rxCase.xHeld.size(), Buffer::GetNumMessagesInBuffer());
        EXPECT_EQ(rxCase.bAllowed, Buffer::DoesCurrentBufferAllowSave());
        // The game core's own check must give the same answer, since it is what ties saving to the
        // buffer.
        EXPECT_EQ(rxCase.bAllowed, ZT_Game_Core::CanSaveCheckpointSafety());
        Buffer::Test_Reset();
    }
}

// A damaged held payload is not taken for harmless (the reader's console
// line says why).
TEST_F(ZT_MessageBufferTest, ADamagedHeldVictimRequestRefusesTheCheckpoint)
{
    unsigned short const usVictim = ZT_Message_EntityDamage_RequestVictim().GetMessageID();
    // Built directly instead of through the request's own Send, so that the ID promises a victim
    // request which the payload does not contain.
    Tolva_Message* const pxMessage = Make(usVictim, 700, 999, 3);
    Buffer::Send(pxMessage, kuT, 0.5f, 0, false);
    EXPECT_FALSE(Buffer::DoesCurrentBufferAllowSave());
    Buffer::TriggerLocalOnlyBulletcamInitialMessages(kuT);
    // The camera's start neither sends nor destroys the message, so it is still held afterwards.
    EXPECT_EQ(1u, Buffer::GetNumMessagesInBuffer());
}

// ---- life cycle ----

TEST_F(ZT_MessageBufferTest, ResetAndShutdownDestroyWhatIsHeldUnsent)
{
    unsigned int const uLive = Tolva_Network::GetNumLiveMessages();
    for (bool const bShutdown : {false, true})
    {
        // Needed in each round, as it also brings the ticket counter back to its start before the
        // shot below is taken.
        Buffer::Initialise();
        Hold(1, kuT, 1.0f, 0);
        Hold(2, kuU, 1.0f, 0);
        Buffer::TakeShotTicket(false);
        if (bShutdown)
            Buffer::Shutdown();
        else
            Buffer::Reset();
        EXPECT_EQ(0u, Buffer::GetNumMessagesInBuffer());
        EXPECT_EQ(uLive, Tolva_Network::GetNumLiveMessages());
        EXPECT_EQ(std::vector<unsigned int>{}, Sent());
        EXPECT_EQ(!bShutdown, Buffer::IsInitialised());
        // A level's reset restarts the tickets; the end of the run leaves them.
        EXPECT_EQ(bShutdown ? 0x100u : 0u, Buffer::GetCurrentShotTicket());
    }
}

// A network shut down under held messages frees them with its pool: the
// buffer forgets them (sends and destroys none), at its next step or clear,
// also once a new network runs.
TEST_F(ZT_MessageBufferTest, MessagesOfAFreedNetworkPoolAreForgottenUnsent)
{
    // One message would be due in the step below and the other would not, so both the sending and
    // the waiting path meet entries whose memory is gone.
    Hold(1, kuT, 0.05f, 0);
    Hold(2, kuT, 1.0f, 0);
    Tolva_Network::Test_Reset();
    Step(0.1f, 0.1f);
    EXPECT_EQ(0u, Buffer::GetNumMessagesInBuffer());
    EXPECT_EQ(std::vector<unsigned int>{}, Sent());

    Hold(3, kuT, 1.0f, 0); // no pool: made nothing
    StartLocal(true);
    Hold(4, kuT, 1.0f, 0);
    // Message 4 belongs to the first network, while a second one is running when the buffer is
    // cleared. Checking only that some network runs would therefore not be enough to tell that the
    // entry is stale.
    Tolva_Network::Test_Reset();
    StartLocal(true);
    Buffer::Test_Reset(); // would give message 4 back to a pool already freed
    EXPECT_EQ(0u, Buffer::GetNumMessagesInBuffer());
    // The new pool's count must be untouched: giving message 4 back to it would disturb the
    // bookkeeping of a pool that never handed it out.
    EXPECT_EQ(0u, Tolva_Network::GetNumLiveMessages());
}
} // namespace ZT_MessageBuffer_Test

/*
 * Exercises the sending of static messages: the blocks that hold them, the queue that delays them,
 * and the probability, filter and override steps on the way. The fixture starts a network with
 * Record as its callback, so a message aimed at kuServer ends up in g_xSent, and the tests compare
 * that list. Step plays one frame by setting the game time and running the update that counts the
 * queue down. Handler, random generator and hook are shared static state, which is why SetUp and
 * TearDown save, clear and restore it around each test.
 */
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tolva_staticmessage_system_test
{
constexpr unsigned int kuServer = TOLVA_MSGTARGET_SERVER;   // the recorded destination
// Stored as a message's target so that a destination override has something to replace.
constexpr unsigned int kuPlaceholderGuid = 555;
constexpr unsigned int kuOwnerGuid = 4242;

struct Sent
{
    unsigned short m_usID;
    unsigned int m_uSource;
    std::vector<unsigned char> m_xPayload;
    bool operator==(Sent const&) const = default;
};
inline std::vector<Sent> g_xSent;
// Runs when a recorded message arrives, before the next one is sent.
inline void (*g_pfnOnReceive)(unsigned short usID) = nullptr;

inline bool Record(Tolva_Message const* pxMessage)
{
    auto const* const pucData = static_cast<unsigned char const*>(pxMessage->pData);
    // The payload is copied because the list is compared after the callback has returned. A null
    // pData gives an empty vector, whatever uDataSize says.
    g_xSent.push_back({pxMessage->usMsgID, pxMessage->uEntityGuid,
                       std::vector<unsigned char>(pucData, pucData + (pucData ? pxMessage->uDataSize : 0u))});
    // The entry is stored before the hook runs, so messages sent by the hook come after their
    // cause in the list.
    if (g_pfnOnReceive)
        g_pfnOnReceive(pxMessage->usMsgID);
    return true;
}

inline std::vector<unsigned short> SentIDs()
{
    std::vector<unsigned short> xIDs;
    for (Sent const& rxSent : g_xSent)
        xIDs.push_back(rxSent.m_usID);
    return xIDs;
}

inline Tolva_StaticMessage Message(unsigned short usID, unsigned int uTarget, float fDelay, float fProbability = 1.0f)
{
    Tolva_StaticMessage xMessage;
    xMessage.m_usMessageID = usID;
    xMessage.m_uTargetGuid = uTarget;
    xMessage.m_fDelay = fDelay;
    xMessage.m_fProbability = fProbability;
    return xMessage;
}

inline Tolva_StaticMessage_Handler& Handler() { return Tolva_StaticMessage_System::s_xHandler; }

// Block 0 of the handler's table, holding these messages.
inline Tolva_StaticMessageBlock& Block(std::vector<Tolva_StaticMessage> xMessages)
{
    Handler().SetupStorageSpace(1);
    Tolva_StaticMessageBlock& rxBlock = *Handler().GetMessageBlock(0);
    // AddMessage takes over the payload of the message it is given, so the list is passed by value
    // and its own copies are used up here.
    for (Tolva_StaticMessage& rxMessage : xMessages)
        rxBlock.AddMessage(rxMessage);
    return rxBlock;
}

// The argument is the length of one frame, not a running clock: two calls with 1.0f count the
// queue down twice.
inline void Step(float fSeconds)
{
    Tolva_TimersTestAccess::SetGameTime(fSeconds);
    Tolva_StaticMessage_System::Update();
}

class StaticMessageSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_xSent.clear();
        g_pfnOnReceive = nullptr;
        m_xSavedGenerator = Tolva_Random::s_xSharedGenerator;
        Tolva_Network::Initialise(false, true, &Record, nullptr, 1, 1, 1, nullptr);
    }
    void TearDown() override
    {
        g_pfnOnReceive = nullptr;
        Tolva_Network::Shutdown();
        Tolva_StaticMessage_System::Test_Reset();
        Tolva_Timers::Test_Reset();
        Tolva_Random::s_xSharedGenerator = m_xSavedGenerator;
    }
    Tolva_RandomGenerator m_xSavedGenerator;
};
} // namespace tolva_staticmessage_system_test

using Tolva_StaticMessageSystemTest = tolva_staticmessage_system_test::StaticMessageSystemTest;

TEST_F(Tolva_StaticMessageSystemTest, SendTestDrawsAgainstTheProbabilityThenAsksTheFilter)
{
    using tolva_staticmessage_system_test::Message;
    // State (0, b) draws b / 2^32 (floored to 31 bits): (0, 1) draws exactly 0, (0, 2^31) draws 0.5.
    struct Case
    {
        char const* szName;
        float fProbability;
        unsigned int uStateY;
        bool bFilterSays;
        bool bSent;
        bool bDraws;
    };
    // A message passes when the draw is not above the probability: 0.5 passes against 0.5 and
    // fails against 0.49, and a probability of 0.0 still lets an exact 0 through. At 1.0 the
    // generator must not be touched.
    Case const axCases[] = {
        {"1.0 always, no draw", 1.0f, 0x80000000u, true, true, false},
        {"0.0 sent on a draw of 0", 0.0f, 1u, true, true, true},
        {"0.0 not sent on any other draw", 0.0f, 0x80000000u, true, false, true},
        {"draw equal to the probability", 0.5f, 0x80000000u, true, true, true},
        {"draw above the probability", 0.49f, 0x80000000u, true, false, true},
        {"filter refuses", 1.0f, 0u, false, false, false},
    };
    static bool s_bFilterSays = true;
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        s_bFilterSays = c.bFilterSays;
        Tolva_StaticMessage_System::SetMessageFilterCallback([](Tolva_StaticMessage const*) { return s_bFilterSays; });
        Tolva_Random::s_xSharedGenerator = Tolva_RandomGenerator(0u, c.uStateY);
        EXPECT_EQ(c.bSent, Tolva_StaticMessage_System::ShouldSendMessage(Message(7, 0, 0.0f, c.fProbability)));
        // A fresh generator with the same start shows whether a draw took place: if the shared one
        // has not moved, both give the same next value, and after one draw it is a step ahead.
        Tolva_RandomGenerator xUntouched(0u, c.uStateY);
        EXPECT_EQ(!c.bDraws, Tolva_Random::s_xSharedGenerator.Step() == xUntouched.Step());
    }
}

TEST_F(Tolva_StaticMessageSystemTest, DelayPlusExtraDelayDecidesImmediateOrQueued)
{
    using namespace tolva_staticmessage_system_test;
    struct Case
    {
        char const* szName;
        float fDelay;
        float fExtraDelay;
        bool bQueued;
    };
    // The sum decides, not either part: -1.0 + 0.5 and 0.5 - 0.5 are not above zero and go at
    // once, while 0.0 + 0.25 waits.
    Case const axCases[] = {
        {"no delay", 0.0f, 0.0f, false},      {"negative delay", -1.0f, 0.5f, false}, {"cancelled by the extra", 0.5f, -0.5f, false},
        {"extra delay only", 0.0f, 0.25f, true}, {"own delay", 1.0f, 0.0f, true},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        g_xSent.clear();
        Tolva_StaticMessage xMessage = Message(9, kuServer, c.fDelay);
        xMessage.AllocateMessageData(3, false);
        xMessage.GetData()[0] = 1, xMessage.GetData()[1] = 2, xMessage.GetData()[2] = 3;
        Tolva_StaticMessageBlock const& rxBlock = Block({xMessage});
        Tolva_StaticMessage_System::SendMessageBlock(0, kuOwnerGuid, c.fExtraDelay);
        if (c.bQueued)
        {
            EXPECT_TRUE(g_xSent.empty());
            ASSERT_EQ(Handler().GetNumPending(), 1);
            EXPECT_EQ(Handler().GetEntry(0).m_fRemainingTime, c.fDelay + c.fExtraDelay);
            EXPECT_EQ(Handler().GetEntry(0).m_uSenderGuid, kuOwnerGuid);
            // The frame is exactly as long as the wait, so the entry reaches 0, which already
            // counts as due.
            Step(c.fDelay + c.fExtraDelay);
        }
        EXPECT_EQ(Handler().GetNumPending(), 0);
        EXPECT_EQ((std::vector<Sent>{{9, kuOwnerGuid, {1, 2, 3}}}), g_xSent);
        // Sending must leave the block's own message whole, payload included, so that the block
        // can be sent again.
        EXPECT_EQ(rxBlock.GetMessagePointer(0)->m_usDataLength, 3u);
        Tolva_StaticMessage_System::Reset();
    }
}

TEST_F(Tolva_StaticMessageSystemTest, OverrideAimsTheSendAndTheBlockKeepsItsTargets)
{
    using namespace tolva_staticmessage_system_test;
    Tolva_StaticMessageBlock& rxBlock =
        Block({Message(1, kuPlaceholderGuid, 0.0f), Message(2, kuPlaceholderGuid, 1.0f), Message(3, kuPlaceholderGuid, 0.0f)});
    // The first receiver sets off the same owner, which aims the block at
    // someone else for its own send and clears the override afterwards.
    static bool s_bSetOff = false;
    // The inner send delivers message 1 to the recorder again, which calls this hook a second
    // time. The flag is set before sending so that the recursion stops there.
    g_pfnOnReceive = [](unsigned short usID) {
        if (usID != 1 || s_bSetOff)
            return;
        s_bSetOff = true;
        Tolva_StaticMessageBlock& rxSame = *Handler().GetMessageBlock(0);
        rxSame.SetDestinationOverride(kuPlaceholderGuid, 777);
        rxSame.SendMessages(kuOwnerGuid + 1, 0.0f);
        rxSame.ClearDestinationOverride();
    };
    rxBlock.SetDestinationOverride(kuPlaceholderGuid, kuServer);
    // The hook clears the block's override while this send is still at message 1. Messages 2 and 3
    // must reach kuServer all the same, so a send works from the override it began with, not from
    // the block's current one.
    rxBlock.SendMessages(kuOwnerGuid, 0.0f);
    rxBlock.ClearDestinationOverride();

    // 1 and 3 reached the override destination. The inner send aimed 2 and 3
    // at 777 (unrecorded) and 1 where the outer send had aimed it for the
    // moment, the recorder.
    EXPECT_EQ((std::vector<unsigned short>{1, 1, 3}), SentIDs());
    // Message 2 is queued twice, first by the inner send and then by the outer one, which fixes
    // the order of the two entries.
    ASSERT_EQ(Handler().GetNumPending(), 2);
    EXPECT_EQ(Handler().GetEntry(0).GetMessage()->m_uTargetGuid, 777u);
    EXPECT_EQ(Handler().GetEntry(1).GetMessage()->m_uTargetGuid, kuServer);
    EXPECT_EQ(Handler().GetEntry(1).m_uSenderGuid, kuOwnerGuid);
    for (unsigned int u = 0; u < rxBlock.GetNumMessages(); ++u)
        EXPECT_EQ(rxBlock.GetMessagePointer(u)->m_uTargetGuid, kuPlaceholderGuid);
}

TEST_F(Tolva_StaticMessageSystemTest, FullQueueSendsWhateverIsDueFirstAtOnce)
{
    using namespace tolva_staticmessage_system_test;
    struct Case
    {
        char const* szName;
        float fDue;
        unsigned short usSentAtOnce;
        int iReplacedEntry;   // -1: queue unchanged
    };
    // Entry i holds message 100 + i due in (i + 1) s; entries 10 and 20 are both due in 5 s.
    Case const axCases[] = {
        {"later than all evicts the earliest", 500.0f, 100, 0},
        {"between evicts the earliest below it", 50.0f, 100, 0},
        {"equal to the earliest goes at once", 1.0f, 1, -1},
        {"earlier than all goes at once", 0.5f, 1, -1},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        g_xSent.clear();
        // Fills all 100 places. The sender is 10 + u, so entry 0 comes from 10, which the source
        // check below relies on.
        for (unsigned int u = 0; u < 100; ++u)
            Handler().QueueMessage(Message(static_cast<unsigned short>(100 + u), kuServer, static_cast<float>(u + 1)), 10 + u, u, 0.0f);
        ASSERT_EQ(Handler().GetNumPending(), 100);
        // With the queue full, one message has to leave early. A newcomer due in 50 s pushes out
        // entry 0, due in 1 s, and takes its slot; one due in 1.0 s ties with entry 0 and goes out
        // itself.
        Handler().QueueMessage(Message(1, kuServer, c.fDue), kuOwnerGuid, 7, 0.0f);
        ASSERT_EQ(1u, g_xSent.size());
        EXPECT_EQ(c.usSentAtOnce, g_xSent[0].m_usID);
        EXPECT_EQ(c.usSentAtOnce == 1 ? kuOwnerGuid : 10u, g_xSent[0].m_uSource);
        EXPECT_EQ(Handler().GetNumPending(), 100);
        if (c.iReplacedEntry >= 0)
        {
            Tolva_DelayedStaticMessage const& rxEntry = Handler().GetEntry(c.iReplacedEntry);
            EXPECT_EQ(rxEntry.GetMessage()->m_usMessageID, 1u);
            EXPECT_EQ(rxEntry.m_fRemainingTime, c.fDue);
            EXPECT_EQ(rxEntry.m_uIndex, 7u);
            EXPECT_EQ(rxEntry.m_uSenderGuid, kuOwnerGuid);
        }
        else
        {
            EXPECT_EQ(Handler().GetEntry(0).GetMessage()->m_usMessageID, 100u);
        }
        Tolva_StaticMessage_System::ResetDelayedMessages();
    }
    // Of equal earliest times the lowest entry makes room.
    for (unsigned int u = 0; u < 100; ++u)
        Handler().QueueMessage(Message(static_cast<unsigned short>(100 + u), kuServer, u == 10 || u == 20 ? 0.5f : 1.0f), 0, u, 0.0f);
    // Entries 10 and 20 are now due in 0.5 s and the rest in 1 s. The list still holds the last
    // case's send, so it is cleared; then message 110 must leave, not 120.
    g_xSent.clear();
    Handler().QueueMessage(Message(1, kuServer, 2.0f), kuOwnerGuid, 0, 0.0f);
    EXPECT_EQ((std::vector<unsigned short>{110}), SentIDs());
}

TEST_F(Tolva_StaticMessageSystemTest, DueMessagesGoOutMostOverdueFirstThenInBlockOrder)
{
    using namespace tolva_staticmessage_system_test;
    Block({Message(1, kuServer, 0.5f), Message(2, kuServer, 0.25f), Message(3, kuServer, 0.5f), Message(4, kuServer, 0.5f),
           Message(5, kuServer, 2.0f)});
    Tolva_StaticMessage_System::SendMessageBlock(0, kuOwnerGuid, 0.0f);
    EXPECT_TRUE(g_xSent.empty());
    // After half a second the remaining times are 0, -0.25, 0, 0 and 1.5. Message 2 is the most
    // overdue and leads, the three ties keep their block order, and message 5 stays queued.
    Step(0.5f);
    EXPECT_EQ((std::vector<unsigned short>{2, 1, 3, 4}), SentIDs());
    EXPECT_EQ(Handler().GetNumPending(), 1);
    EXPECT_EQ(Handler().GetNumDispatch(), 0);
}

TEST_F(Tolva_StaticMessageSystemTest, SortOrdersByTimeThenIndexWithNaNAsDue)
{
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float fTimeA;
        unsigned int uIndexA;
        float fTimeB;
        unsigned int uIndexB;
        int iOrder;
    };
    // NaN sorts before even -100, and two NaNs are decided by index. Index 0xFFFFFFFF must come
    // after 2: a signed subtraction would give -3 and turn that order around.
    Case const axCases[] = {
        {-0.5f, 9, 0.0f, 0, -1}, {0.0f, 0, -0.5f, 9, 1}, {0.0f, 1, 0.0f, 2, -1}, {0.0f, 0xFFFFFFFFu, 0.0f, 2, 1},
        {0.0f, 3, 0.0f, 3, 0},   {fNaN, 5, -100.0f, 0, -1}, {-100.0f, 0, fNaN, 5, 1}, {fNaN, 1, fNaN, 2, -1},
    };
    for (Case const& c : axCases)
    {
        Tolva_DelayedStaticMessage xA, xB;
        xA.m_fRemainingTime = c.fTimeA;
        xA.m_uIndex = c.uIndexA;
        xB.m_fRemainingTime = c.fTimeB;
        xB.m_uIndex = c.uIndexB;
        EXPECT_EQ(c.iOrder, Tolva_StaticMessage_Handler::DelayedMessageSort(xA, xB)) << c.fTimeA << "/" << c.uIndexA << " vs " << c.fTimeB;
    }
}

TEST_F(Tolva_StaticMessageSystemTest, PausedGameHoldsTheQueue)
{
    using namespace tolva_staticmessage_system_test;
    Handler().QueueMessage(Message(1, kuServer, 0.001f), kuOwnerGuid, 0, 0.0f);
    // Two empty frames and one of 0.0005 s use up only half of the 0.001 s wait, so nothing may go
    // out yet.
    float const afSteps[] = {0.0f, 0.0f, 0.0005f};
    for (float fStep : afSteps)
        Step(fStep);
    EXPECT_TRUE(g_xSent.empty());
    EXPECT_EQ(Handler().GetNumPending(), 1);
    Step(0.001f);
    EXPECT_EQ((std::vector<unsigned short>{1}), SentIDs());
}

// The entity system's first frame step counts the queue down.
TEST_F(Tolva_StaticMessageSystemTest, TheEntityFrameCountsTheQueueDown)
{
    using namespace tolva_staticmessage_system_test;
    Handler().QueueMessage(Message(1, kuServer, 0.25f), kuOwnerGuid, 0, 0.0f);
    Tolva_TimersTestAccess::SetGameTime(0.25f);
    // Update is not called directly here, so the send depends on BeginUpdate running the queue
    // itself.
    Tolva_Entity_System::BeginUpdate();
    EXPECT_EQ((std::vector<unsigned short>{1}), SentIDs());
    EXPECT_EQ(Handler().GetNumPending(), 0);
}

TEST_F(Tolva_StaticMessageSystemTest, MessagesQueuedDuringDispatchWaitForTheNextUpdate)
{
    using namespace tolva_staticmessage_system_test;
    Block({Message(2, kuServer, 0.1f)});
    Handler().QueueMessage(Message(1, kuServer, 0.5f), kuOwnerGuid, 0, 0.0f);
    g_pfnOnReceive = [](unsigned short usID) {
        if (usID == 1)
            Tolva_StaticMessage_System::SendMessageBlock(0, kuOwnerGuid, 0.0f);
    };
    // This frame makes message 1 due, and its arrival queues message 2 with 0.1 s to wait. The new
    // entry must not be charged with the same 1.0 s, or it would go out at once; it stays pending
    // until the next Step.
    Step(1.0f);
    EXPECT_EQ((std::vector<unsigned short>{1}), SentIDs());
    EXPECT_EQ(Handler().GetNumPending(), 1);
    Step(1.0f);
    EXPECT_EQ((std::vector<unsigned short>{1, 2}), SentIDs());
}

TEST_F(Tolva_StaticMessageSystemTest, OneScriptedPairIsDelayedInItsMission)
{
    using namespace tolva_staticmessage_system_test;
    struct Case
    {
        char const* szName;
        unsigned int uMission;
        unsigned int uSender;
        unsigned int uTarget;   // stored target; 535620 reached through the override from 555
        bool bDelayed;
    };
    // The last two cases differ from the first in one value each, so both mission and sender have
    // to match. The second stores the placeholder, so the check must look at the target after the
    // override.
    Case const axCases[] = {
        {"the pair in its mission", 0x0D578846u, 535617, 535620, true},
        {"overridden onto the pair", 0x0D578846u, 535617, kuPlaceholderGuid, true},
        {"another mission", 0x0D578847u, 535617, 535620, false},
        {"another sender", 0x0D578846u, 535618, 535620, false},
    };
    static unsigned int s_uMission = 0;
    Tolva_StaticMessage_System::s_pfnGetBaseMissionHash = [] { return s_uMission; };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        s_uMission = c.uMission;
        Tolva_StaticMessageBlock& rxBlock = Block({Message(1, c.uTarget, 0.0f)});
        rxBlock.SetDestinationOverride(kuPlaceholderGuid, 535620);
        rxBlock.SendMessages(c.uSender, 0.0f);
        EXPECT_EQ(c.bDelayed ? 1 : 0, Handler().GetNumPending());
        // Unlike the override's target, the 0.01 s delay is written into the block's own message
        // and remains there after the send.
        EXPECT_EQ(c.bDelayed ? 0.01f : 0.0f, rxBlock.GetMessagePointer(0)->m_fDelay);
        if (c.bDelayed)
        {
            EXPECT_EQ(0.01f, Handler().GetEntry(0).m_fRemainingTime);
        }
        Tolva_StaticMessage_System::Reset();
    }
}

TEST_F(Tolva_StaticMessageSystemTest, DelayedResetKeepsTheBlocksResetEmptiesBoth)
{
    using namespace tolva_staticmessage_system_test;
    Block({Message(1, kuServer, 1.0f)});
    Tolva_StaticMessage_System::SendMessageBlock(0, kuOwnerGuid, 0.0f);
    // The no-block value and index 1 in a table of one block name nothing to send, so neither call
    // may queue anything.
    Tolva_StaticMessage_System::SendMessageBlock(Tolva_StaticMessage_Handler::kusNoBlock, kuOwnerGuid, 0.0f);
    Tolva_StaticMessage_System::SendMessageBlock(1, kuOwnerGuid, 0.0f);
    ASSERT_EQ(Handler().GetNumPending(), 1);
    Tolva_StaticMessage_System::ResetDelayedMessages();
    EXPECT_EQ(Handler().GetNumPending(), 0);
    EXPECT_EQ(Handler().GetEntry(0).GetMessage(), nullptr);
    EXPECT_EQ(Handler().GetNumBlocks(), 1u);
    Tolva_StaticMessage_System::SendMessageBlock(0, kuOwnerGuid, 0.0f);
    Tolva_StaticMessage_System::Reset();
    EXPECT_EQ(Handler().GetNumPending(), 0);
    EXPECT_EQ(Handler().GetNumBlocks(), 0u);
    // Five seconds would be enough for the message queued with a delay of 1 s, so an empty list
    // shows that it is really gone.
    Step(5.0f);
    EXPECT_TRUE(g_xSent.empty());
}

TEST_F(Tolva_StaticMessageSystemTest, CopiesOwnTheirPayloadAndBlocksTakeThemOver)
{
    using tolva_staticmessage_system_test::Message;
    Tolva_StaticMessage xOriginal = Message(12, 40, 0.5f, 0.25f);
    xOriginal.m_uExtraWord = 0xFEEDu;
    xOriginal.AllocateMessageData(4, true);
    xOriginal.GetData()[1] = 9;

    Tolva_StaticMessage xCopy;
    // Gives the target a 2-byte payload of its own, which Copy has to replace with the 4-byte one.
    xCopy.AllocateMessageData(2, true);
    xCopy.Copy(xOriginal);
    // Copying a message onto itself must change nothing; dropping the old payload first would lose
    // the source as well.
    xCopy.Copy(xCopy);
    ASSERT_NE(xCopy.GetData(), nullptr);
    EXPECT_NE(xCopy.GetData(), xOriginal.GetData());
    EXPECT_EQ(xCopy.m_usDataLength, 4u);
    EXPECT_EQ(xCopy.GetData()[1], 9u);
    EXPECT_EQ(xCopy.m_uExtraWord, 0xFEEDu);
    EXPECT_EQ(xCopy.m_fProbability, 0.25f);
    Tolva_StaticMessage xNoPayload;
    xCopy.Copy(xNoPayload);
    EXPECT_EQ(xCopy.GetData(), nullptr);
    EXPECT_EQ(xCopy.m_usDataLength, 0u);

    // The address is noted before AddMessage because the block takes the buffer over instead of
    // copying it; finding the same address afterwards proves that.
    unsigned char const* const pucPayload = xOriginal.GetData();
    Tolva_StaticMessageBlock xBlock;
    xBlock.AddMessage(xOriginal);
    Tolva_StaticMessage xSecond = Message(13, 41, 0.0f);
    xBlock.AddMessage(xSecond);
    EXPECT_EQ(xBlock.GetMessagePointer(0)->GetData(), pucPayload);
    xBlock.DeleteMessage(0);
    ASSERT_EQ(xBlock.GetNumMessages(), 1u);
    EXPECT_EQ(xBlock.GetMessagePointer(0)->m_usMessageID, 13u);
    xBlock.AllocateMessages(3);
    // AllocateMessages sets the total, so the block that held one message now has 3 and not 4.
    EXPECT_EQ(xBlock.GetNumMessages(), 3u);
    EXPECT_EQ(xBlock.GetMessagePointer(2)->m_fProbability, 1.0f);
    xBlock.DeleteAllMessages();
    EXPECT_EQ(xBlock.GetNumMessages(), 0u);
}

/*
 * Drives the message router from creation to delivery: payload memory and the message pool,
 * routing codes, the receive queue with its batches, client start-up and clock, and the
 * identifiers the engine keeps for itself. Results are read mostly from g_xLog, where the
 * recording handlers, entities and machines write one line per delivery with the message id in
 * decimal, so 0x8001 appears as 32769. Messages for other machines wait in buffers until
 * FlushBufferedMessages, and received ones wait in a queue until Update. Many tests end by
 * checking that no message is left alive in the pool.
 */
#include "Tolva/Independent/Network/Tolva_Network.h"

#include "Tests/Tolva/Independent/Network/Tolva_TestNetwork.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Network/Tolva_Property_Interface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tolva_network_messages_test
{
using Tolva_TestNetwork::g_xLog;
using Tolva_TestNetwork::Log;

class Tolva_NetworkMessagesTest : public Tolva_TestNetwork::NetworkFixture
{
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        // Creates the entities that write the "server entity" and "client entity" lines; routes
        // that end at an entity would otherwise leave no trace in the log.
        m_xEntities.Create();
    }
};

TEST_F(Tolva_NetworkMessagesTest, NothingWorksBeforeInitialise)
{
    // No Start call has been made in this test, so there is no pool to take a message from and the
    // answer is null.
    EXPECT_EQ(nullptr, Tolva_Network::CreateMessage(1, 4, 0, nullptr));
    // Built on the stack because CreateMessage gives nothing yet. The first flag of Send must then
    // be false: destroying after the send would hand the pool a message it does not own.
    Tolva_Message xOnStack;
    xOnStack.uTargetGuid = TOLVA_MSGTARGET_ALL_CLIENTS;
    Tolva_Network::Send(&xOnStack, false, true);
    Tolva_Network::Update();
    Tolva_Network::EndOfFrameUpdate();
    EXPECT_TRUE(g_xLog.empty());
}

TEST_F(Tolva_NetworkMessagesTest, ScratchHeapAndBorrowedPayloads)
{
    StartLocal();
    // Runs once per order of release, since the scratch memory must not depend on messages being
    // destroyed in the order they were made.
    for (bool bFirstGoesFirst : {true, false})
    {
        SCOPED_TRACE(bFirstGoesFirst);
        Tolva_Message* pxFirst = Tolva_Network::CreateMessage(1, 100, 0, nullptr);
        Tolva_Message* pxSecond = Tolva_Network::CreateMessage(1, 100, 0, nullptr);
        ASSERT_TRUE(pxFirst && pxSecond);
        EXPECT_TRUE(pxFirst->bOwnsData && pxSecond->bOwnsData);
        // Payloads start on a 16-byte boundary.
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(pxFirst->pData) % 16);
        // The last of the 100 bytes: a payload created without source data is zeroed to its end.
        EXPECT_EQ(0, static_cast<unsigned char*>(pxFirst->pData)[99]);
        void* const pScratch = pxFirst->pData;
        Tolva_Network::DestroyMessage(bFirstGoesFirst ? pxFirst : pxSecond);
        Tolva_Network::DestroyMessage(bFirstGoesFirst ? pxSecond : pxFirst);
        // The scratch payload is free again whichever went first.
        Tolva_Message* pxAgain = Tolva_Network::CreateMessage(1, 1024, 0, nullptr);
        ASSERT_NE(nullptr, pxAgain);
        EXPECT_EQ(pScratch, pxAgain->pData);
        // One byte over the 1024 that still fitted above, while the scratch memory is taken.
        Tolva_Message* pxLarge = Tolva_Network::CreateMessage(1, 1025, 0, nullptr);
        Tolva_Network::DestroyMessage(pxAgain);
        // The same size again with the scratch memory free. It still gets another address, so the
        // size decides and not whether the scratch memory is in use.
        Tolva_Message* pxLargeAlone = Tolva_Network::CreateMessage(1, 1025, 0, nullptr);
        ASSERT_TRUE(pxLarge && pxLargeAlone);
        EXPECT_NE(pScratch, pxLargeAlone->pData);
        Tolva_Network::DestroyMessage(pxLarge);
        Tolva_Network::DestroyMessage(pxLargeAlone);
    }
    unsigned char aucMine[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // With a source pointer the message refers to the caller's bytes and copies nothing, so the
    // array has to outlive the message.
    Tolva_Message* pxBorrowed = Tolva_Network::CreateMessage(1, 8, 0, aucMine);
    ASSERT_NE(nullptr, pxBorrowed);
    EXPECT_EQ(aucMine, pxBorrowed->pData);
    EXPECT_FALSE(pxBorrowed->bOwnsData);
    Tolva_Network::DestroyMessage(pxBorrowed);
    // Destroying the message left the borrowed array as it was.
    EXPECT_EQ(8, aucMine[7]);
    EXPECT_EQ(0u, Tolva_Network::GetNumLiveMessages());
}

TEST_F(Tolva_NetworkMessagesTest, PoolHoldsFifteenHundred)
{
    StartLocal();
    std::vector<Tolva_Message*> xLive;
    // Messages of size 0 need no payload, so the pool itself is what runs out.
    for (unsigned int i = 0; i < Tolva_Network::kuMessagePoolSize; ++i)
        xLive.push_back(Tolva_Network::CreateMessage(1, 0, 0, nullptr));
    // One more than the pool holds: null is returned, and the messages already out stay valid.
    EXPECT_EQ(nullptr, Tolva_Network::CreateMessage(1, 0, 0, nullptr));
    for (Tolva_Message* pxMessage : xLive)
    {
        // The null check waits until here; the vector holds whatever CreateMessage returned.
        ASSERT_NE(nullptr, pxMessage);
        Tolva_Network::DestroyMessage(pxMessage);
    }
    EXPECT_EQ(0u, Tolva_Network::GetNumLiveMessages());
}

TEST_F(Tolva_NetworkMessagesTest, ForwardKeepsWhatItIsNotToldToChange)
{
    StartLocal();
    Tolva_Message* pxSource = Make(0x8001, 5000, 1234, 4);
    ASSERT_NE(nullptr, pxSource);
    pxSource->bGuaranteed = true;
    // An entity guid of 999 means "keep the message's own", so 1234 is delivered. The second call
    // passes 77 and replaces it.
    Tolva_Network::Forward(pxSource, 6000, 999, false, false);
    Tolva_Network::Forward(pxSource, 6001, 77, false, false);
    EXPECT_EQ((Log{"server entity 32769 to 6000 about 1234", "server entity 32769 to 6001 about 77"}), g_xLog);
    // The new target applies to what is forwarded; the source still names 5000 and still has to be
    // destroyed by its owner.
    EXPECT_EQ(5000u, pxSource->uTargetGuid);
    Tolva_Network::DestroyMessage(pxSource);
    EXPECT_EQ(0u, Tolva_Network::GetNumLiveMessages());
}

// Every routing code on a server (this machine hosts 1000, machine 1 hosts
// 1001, machine 2 hosts 1002) and on a client: what reaches the handlers,
// entities and other machines, and whether the message outlived a Send
// with destroy-after-send false. Buffers are flushed in machine order.
struct RouteCase
{
    bool bServer;
    unsigned int uTarget, uEntityGuid;
    Log xExpected;
    // True where Send takes the message although it was told not to destroy it. The sender must
    // not touch the message afterwards.
    bool bConsumed;
};

TEST_F(Tolva_NetworkMessagesTest, RoutingCodes)
{
    // Player 1001 lives on machine 1, so code 10 about 1001 skips machine 1 and code 11 about 1001
    // reaches nobody else. Code 3 turns into 4 on the way to another machine, and into the
    // player's own guid when the player is here; 5555 lives nowhere and is dropped quietly. Codes
    // 7 to 11 leave this machine as 1. A client sends codes 0, 3 and plain entity guids to the
    // server unchanged, and handles 1 and 8 itself.
    std::vector<RouteCase> const xCases = {
        {true, 0, 999, {"server handler 32769 to 0 about 999"}, false},
        {true, 1, 999, {"client handler 32769 to 1 about 999"}, false},
        {true, 2, 1001, {"client entity 32769 to 2 about 1001", "machine 1 32769 to 2 about 1001", "machine 2 32769 to 2 about 1001"}, false},
        {true, 3, 1001, {"machine 1 32769 to 4 about 1001"}, false},
        {true, 3, 1000, {"server entity 32769 to 1000 about 1000"}, false},
        {true, 3, 5555, {}, false},
        {true, 4, 1002, {"server entity 32769 to 1002 about 1002"}, false},
        {true, 5, 999, {"server entity 32769 to 1000 about 999", "server entity 32769 to 1001 about 999", "server entity 32769 to 1002 about 999",
                        "machine 1 32769 to 5 about 999", "machine 2 32769 to 5 about 999"}, false},
        {true, 6, 1001, {"server entity 32769 to 1000 about 1001", "server entity 32769 to 1002 about 1001",
                         "machine 1 32769 to 6 about 1001", "machine 2 32769 to 6 about 1001"}, false},
        {true, 7, 999, {"server handler 32769 to 0 about 999", "client handler 32769 to 1 about 999", "machine 1 32769 to 1 about 999", "machine 2 32769 to 1 about 999"}, true},
        {true, 8, 999, {"client handler 32769 to 1 about 999", "machine 1 32769 to 1 about 999", "machine 2 32769 to 1 about 999"}, true},
        {true, 9, 999, {"machine 1 32769 to 1 about 999", "machine 2 32769 to 1 about 999"}, false},
        {true, 10, 1001, {"client handler 32769 to 1 about 1001", "machine 2 32769 to 1 about 1001"}, true},
        {true, 10, 1000, {"machine 1 32769 to 1 about 1000", "machine 2 32769 to 1 about 1000"}, false},
        {true, 11, 1001, {"machine 1 32769 to 1 about 1001"}, false},
        {true, 11, 1000, {"client handler 32769 to 1 about 1000"}, true},
        {true, 4321, 5, {"server entity 32769 to 4321 about 5"}, false},
        {false, 0, 999, {"server 32769 to 0 about 999"}, false},
        {false, 1, 999, {"client handler 32769 to 1 about 999"}, false},
        {false, 3, 1001, {"server 32769 to 3 about 1001"}, false},
        {false, 8, 999, {"client handler 32769 to 1 about 999"}, true},
        {false, 9, 999, {}, false},
        {false, 4321, 5, {"server 32769 to 4321 about 5"}, false},
    };
    for (RouteCase const& c : xCases)
    {
        SCOPED_TRACE(std::string(c.bServer ? "server" : "client") + " code " + std::to_string(c.uTarget) + " about " +
                     std::to_string(c.uEntityGuid));
        StartExternal(c.bServer);
        Tolva_Message* pxMessage = Make(0x8001, c.uTarget, c.uEntityGuid);
        ASSERT_NE(nullptr, pxMessage);
        Tolva_Network::Send(pxMessage, false, true);
        // Counted before the flush: in the rows for other machines, what waits in their buffers
        // does not count as a live message.
        EXPECT_EQ(c.bConsumed ? 0u : 1u, Tolva_Network::GetNumLiveMessages());
        // A consumed message is already back in the pool, and destroying it here would release it
        // a second time.
        if (!c.bConsumed)
            Tolva_Network::DestroyMessage(pxMessage);
        Tolva_Network::FlushBufferedMessages();
        EXPECT_EQ(c.xExpected, g_xLog);
        // The framework calls these once per test, but each row needs an empty log and a router
        // that can be started in another role. Ending on SetUp leaves the fixture ready for the
        // framework's own TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(Tolva_NetworkMessagesTest, MissingPlayerMachineIsReportedAtMostEveryFiveMinutes)
{
    StartExternal(true);
    // With the stepped clock, time moves by the amounts given below and by nothing else, which
    // makes a limit of one millisecond testable.
    Tolva_TestNetwork::StartSteppedEngineClock();
    std::vector<std::string> xOutputs;
    // At 1,000,000 ms, 299,999 ms later and 1 ms after that.
    for (unsigned int uAdvance : {1000000u, 299999u, 1u})
    {
        // The first message reports. 299,999 ms later the next one is silent, and 1 ms after that
        // the full 300,000 ms, or 5 minutes, have passed and the report comes again.
        Tolva_TestNetwork::AdvanceEngineClockMs(uAdvance);
        testing::internal::CaptureStdout();
        // Destroy-after-send is true here, so the message is released even though no machine takes
        // it; the last check counts on that.
        Tolva_Network::Send(Make(0x8001, TOLVA_MSGTARGET_PLAYER_CLIENT, 7777), true, true);
        xOutputs.push_back(testing::internal::GetCapturedStdout());
    }
    Tolva_TestNetwork::StopSteppedEngineClock();
    EXPECT_NE(std::string::npos, xOutputs[0].find("client machine with Guid 7777 does not exist. Known machines (3) have players:-"));
    EXPECT_NE(std::string::npos, xOutputs[0].find("2: 1002"));
    EXPECT_NE(std::string::npos, xOutputs[0].find("0: 1000"));
    EXPECT_TRUE(xOutputs[1].empty());
    // The later report has its own wording, which tells the reader that others may have been held
    // back in between.
    EXPECT_NE(std::string::npos, xOutputs[2].find("at least 5 minutes"));
    EXPECT_EQ(0u, Tolva_Network::GetNumLiveMessages());
}

// The receive queue: sizes checked against the bytes received, bounded by
// the pool with drops counted, batches opened to a bounded depth.
std::vector<unsigned char> Packed(std::vector<Tolva_Message> const& xMessages)
{
    // 4096 bytes is the room for one packed batch. Each call gets what is left of it and returns
    // how much it used.
    std::vector<unsigned char> xBytes(4096);
    unsigned int uUsed = 0;
    for (Tolva_Message const& xMessage : xMessages)
        uUsed += Tolva_MessagePacking::PackMessageToBuffer(xBytes.data() + uUsed, 4096 - uUsed, xMessage);
    // Cut to the used length, because callers pass size() on as the batch's claimed size and
    // trailing zeros would be read as further messages.
    xBytes.resize(uUsed);
    return xBytes;
}

// The message borrows xPayload, which has to live until the message is packed. The const_cast
// serves a pointer type that is not const; packing just reads the bytes.
Tolva_Message Plain(unsigned short usID, unsigned int uTarget, std::vector<unsigned char> const& xPayload)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = usID;
    xMessage.uTargetGuid = uTarget;
    xMessage.uDataSize = static_cast<unsigned int>(xPayload.size());
    xMessage.pData = const_cast<unsigned char*>(xPayload.data());
    return xMessage;
}

TEST_F(Tolva_NetworkMessagesTest, ReceivedHeaderSizeIsCheckedAndQueueIsBoundedByThePool)
{
    StartLocal();
    Tolva_MessageHeader xHeader;
    xHeader.usMsgID = 0x8003;
    xHeader.uTargetGuid = TOLVA_MSGTARGET_CLIENT;
    // No flag is set, so the field holds the plain payload size of 12.
    xHeader.uSizeAndFlags = 12;
    unsigned char aucPayload[12] = {};
    testing::internal::CaptureStdout();
    // 11 bytes are offered for a claimed 12. The message is dropped and counted, since reading the
    // claimed size would run past the buffer.
    Tolva_Network::AddMessageToQueue(&xHeader, aucPayload, 11, false);
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("claims 12 payload bytes, 11 arrived"));
    EXPECT_EQ(1u, Tolva_Network::GetReceivedMessagesDropped());
    EXPECT_EQ(0u, Tolva_Network::GetQueuedMessageCount());

    // With <= this makes one message more than the pool holds. The last one is dropped, which
    // takes the count from 1 to 2 while the queue stays full.
    for (unsigned int i = 0; i <= Tolva_Network::kuMessagePoolSize; ++i)
        Tolva_Network::AddMessageToQueue(&xHeader, aucPayload, 12, true);
    EXPECT_EQ(Tolva_Network::kuMessagePoolSize, Tolva_Network::GetQueuedMessageCount());
    EXPECT_EQ(2u, Tolva_Network::GetReceivedMessagesDropped());
    // Delivers the queued messages and gives them back, so that queue and pool are both empty
    // afterwards.
    Tolva_Network::Update();
    EXPECT_EQ(Tolva_Network::kuMessagePoolSize, g_xLog.size());
    EXPECT_EQ(0u, Tolva_Network::GetNumLiveMessages());
    EXPECT_EQ(0u, Tolva_Network::GetQueuedMessageCount());
}

TEST_F(Tolva_NetworkMessagesTest, BatchesOpenToBoundedDepthAndStopAtDamage)
{
    StartLocal();
    std::vector<unsigned char> const xEmpty, xWord = {1, 2, 3, 4};
    // Batches nested n deep around one message: up to 4 levels are opened.
    for (unsigned int uDepth : {1u, 4u, 5u})
    {
        SCOPED_TRACE(uDepth);
        // Depth 1: these bytes become the content of the batch that the header below announces.
        std::vector<unsigned char> xBytes = Packed({Plain(0x8004, 1, xWord)});
        // Wraps the bytes in one more batch and adds a 0x8005 behind it, which shows whether
        // reading goes on after the inner batch. Packed has copied the old bytes before the
        // assignment replaces them.
        for (unsigned int i = 1; i < uDepth; ++i)
            xBytes = Packed({Plain(Tolva_Network::kusMsgBatch, 999, xBytes), Plain(0x8005, 1, xEmpty)});
        Tolva_MessageHeader xHeader;
        xHeader.usMsgID = Tolva_Network::kusMsgBatch;
        xHeader.uSizeAndFlags = static_cast<uint32_t>(xBytes.size());
        g_xLog.clear();
        testing::internal::CaptureStdout();
        // Batches are opened here, on queueing, and not in Update; that is why the output is
        // captured around this call.
        Tolva_Network::AddMessageToQueue(&xHeader, xBytes.data(), static_cast<unsigned int>(xBytes.size()), false);
        std::string const xOutput = testing::internal::GetCapturedStdout();
        Tolva_Network::Update();
        // One 0x8005 (32773) per wrapping, so depth 4 gives three of them after the innermost
        // 0x8004 (32772). At depth 5 the innermost batch is left closed, yet the four messages
        // behind the batches still arrive.
        Log xExpected(uDepth - 1, "client handler 32773 to 1 about 999");
        if (uDepth <= Tolva_Network::kuMaxBatchDepth)
            xExpected.insert(xExpected.begin(), "client handler 32772 to 1 about 999");
        else
            EXPECT_NE(std::string::npos, xOutput.find("nested more than 4 deep"));
        EXPECT_EQ(xExpected, g_xLog);
        EXPECT_EQ(0u, Tolva_Network::GetNumLiveMessages());
    }

    // A message claiming more than the batch holds ends the batch there.
    std::vector<unsigned char> xBytes = Packed({Plain(0x8006, 1, xWord), Plain(0x8007, 1, xWord)});
    // Takes one byte from the second payload: its header claims 4 and 3 remain.
    xBytes.pop_back();
    // Borrows xBytes as its payload. AddMessageToQueue takes the batch message over, so the test
    // does not destroy it.
    Tolva_Message* pxBatch = Tolva_Network::CreateMessage(Tolva_Network::kusMsgBatch, static_cast<unsigned int>(xBytes.size()), 0,
                                                          xBytes.data());
    g_xLog.clear();
    testing::internal::CaptureStdout();
    Tolva_Network::AddMessageToQueue(pxBatch);
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("claims 4 bytes, 3 remain"));
    Tolva_Network::Update();
    // 0x8006 (32774) came before the damage and is delivered; 0x8007 is lost, because nothing
    // after it could be located.
    EXPECT_EQ(Log{"client handler 32774 to 1 about 999"}, g_xLog);

    // A replicated payload of an unknown type is stepped over.
    std::vector<unsigned char> xReplicated = Tolva_TestNetwork::ReplicatedHeader(0x8008, 3);
    // The three payload bytes announced by the 3 in the header. The size is what lets the reader
    // step over a payload it cannot interpret and find the message behind it.
    xReplicated.insert(xReplicated.end(), {9, 9, 9});
    std::vector<unsigned char> const xTail = Packed({Plain(0x8009, 1, xWord)});
    xReplicated.insert(xReplicated.end(), xTail.begin(), xTail.end());
    pxBatch = Tolva_Network::CreateMessage(Tolva_Network::kusMsgBatch, static_cast<unsigned int>(xReplicated.size()), 0,
                                           xReplicated.data());
    g_xLog.clear();
    testing::internal::CaptureStdout();
    Tolva_Network::AddMessageToQueue(pxBatch);
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("unknown type; skipped"));
    Tolva_Network::Update();
    // 0x8009 (32777) follows the skipped payload and arrives.
    EXPECT_EQ(Log{"client handler 32777 to 1 about 999"}, g_xLog);
    EXPECT_EQ(0u, Tolva_Network::GetNumLiveMessages());
}

// A received message keeps the machine it came from (the messages of a
// received batch too, and copies of them); one made here is this machine's.
TEST_F(Tolva_NetworkMessagesTest, ReceivedMessagesKnowTheirMachine)
{
    StartLocal();
    std::vector<unsigned char> const xWord = {1, 2, 3, 4};
    std::vector<unsigned char> const xBytes = Packed({Plain(0x8004, 0, xWord), Plain(0x8005, 1, xWord)});
    Tolva_MessageHeader xHeader;
    xHeader.usMsgID = Tolva_Network::kusMsgBatch;
    xHeader.uSizeAndFlags = static_cast<uint32_t>(xBytes.size());
    // The last argument, 3, is the machine the batch came from, and both messages inside must
    // carry it.
    Tolva_Network::AddMessageToQueue(&xHeader, xBytes.data(), static_cast<unsigned int>(xBytes.size()), true, 3);
    Tolva_MessageHeader xPlain;
    xPlain.usMsgID = 0x8006;
    xPlain.uTargetGuid = TOLVA_MSGTARGET_CLIENT;
    xPlain.uSizeAndFlags = 4;
    // No machine is given, so this one counts as this machine's own.
    Tolva_Network::AddMessageToQueue(&xPlain, xWord.data(), 4, false);
    Tolva_Network::Update();
    EXPECT_EQ((Log{"server handler 32772 to 0 about 999", "client handler 32773 to 1 about 999", "client handler 32774 to 1 about 999"}),
              g_xLog);
    // In order of delivery: the two messages of the batch, then the plain one.
    EXPECT_EQ((std::vector<short>{3, 3, Tolva_Message::kiThisMachine}), Tolva_TestNetwork::g_xFromMachines);

    Tolva_Message* pxMade = Make(0x8007, TOLVA_MSGTARGET_CLIENT, 999);
    ASSERT_NE(nullptr, pxMade);
    EXPECT_EQ(Tolva_Message::kiThisMachine, pxMade->sFromMachine);
    // A value that creation would not give, so the copy can have it from nowhere but the source.
    pxMade->sFromMachine = 2;
    Tolva_Message* pxCopy = Tolva_Network::DuplicateMessage(pxMade, false);
    ASSERT_NE(nullptr, pxCopy);
    EXPECT_EQ(2, pxCopy->sFromMachine);
    Tolva_Network::DestroyMessage(pxCopy);
    Tolva_Network::DestroyMessage(pxMade);
    EXPECT_EQ(0u, Tolva_Network::GetNumLiveMessages());
}

TEST_F(Tolva_NetworkMessagesTest, ClientUpdatesLeaveEveryNinetyMilliseconds)
{
    StartLocal();
    Tolva_TestNetwork::StartSteppedEngineClock();
    // 50,000 microseconds, or 0.05 s a frame. Three frames make 0.15 s, which contains one
    // interval of 0.09 s but not a second one at 0.18 s, so the updates are sent once.
    Tolva_TestNetwork::StepEngineFrame(50000);   // frames of 0.05 s
    Tolva_Network::Update();
    Tolva_Network::EndOfFrameUpdate();
    Tolva_Network::Update();
    Tolva_Network::EndOfFrameUpdate();
    Tolva_Network::Update();
    Tolva_Network::EndOfFrameUpdate();
    Tolva_TestNetwork::StopSteppedEngineClock();
    EXPECT_EQ((Log{"client updates gathered", "client updates sent", "client updates gathered"}), g_xLog);
    EXPECT_FALSE(Tolva_Network::IsSendThisFrame());
}

TEST_F(Tolva_NetworkMessagesTest, ClientStartGameWaitsForItsGuidsAndLosesConnectionOn176)
{
    StartExternal(false);
    EXPECT_TRUE(Tolva_Network::IsWaitingForClientGuid());
    Tolva_MessageHeader xHeader;
    xHeader.usMsgID = Tolva_Network::kusMsgClientGuids;
    xHeader.uTargetGuid = TOLVA_MSGTARGET_CLIENT;
    xHeader.fTime = 50.0f;
    xHeader.uSizeAndFlags = 4;
    unsigned int const uGuid = 1003;
    // Queued before StartGame, which waits for this message on a client; in a single thread
    // nothing could deliver it later.
    Tolva_Network::AddMessageToQueue(&xHeader, &uGuid, 4, true);
    Tolva_Network::StartGame();
    EXPECT_FALSE(Tolva_Network::IsWaitingForClientGuid());
    // The guid is the one from the payload, not one the client chose.
    EXPECT_EQ(1003u, Tolva_Network::GetClientID());
    EXPECT_TRUE(Tolva_Network::IsReadyForMessages());

    // Set to true first, so that the change made by the player-left message can be seen.
    Tolva_Network::SetConnectionOkay(true);
    Tolva_Message* pxLeft = Make(Tolva_Network::kusMsgPlayerLeft, TOLVA_MSGTARGET_CLIENT, 999);
    Tolva_Network::Send(pxLeft, true, true);
    EXPECT_FALSE(Tolva_Network::IsConnectionOkay());
    // The router handled both the guids and the player-left message itself; the game's client
    // handler saw neither.
    EXPECT_TRUE(g_xLog.empty());
}
} // namespace tolva_network_messages_test

namespace tolva_network_messages_test
{
TEST_F(Tolva_NetworkMessagesTest, GameOwnerPropertiesAnswerPlayersTimeAndScale)
{
    StartLocal();
    // The time scale and the pause flag belong to the whole process, so both are saved here and
    // put back at the end.
    float const fSavedScale = Tolva_Timers::GetGameTimeScale();
    bool const bSavedPause = Tolva_Timers::IsSystemPaused();
    Tolva_TestNetwork::StartSteppedEngineClock();
    // 42,000,000 microseconds, which the second property must answer as 42.0 seconds.
    Tolva_TestNetwork::StepEngineFrame(42000000);   // the server time at 42 s
    Tolva_Timers::SetGameTimeScale(0.5f);
    Tolva_Any_Type xOut;
    ASSERT_TRUE(Tolva_Property_Interface::GetProperty(0, 0x676F1F7Bu, xOut, Tolva_Any_Type::s_xEmpty));
    // The player count is an int while the other two properties are floats; GetValuePointer has to
    // be asked for the matching type.
    EXPECT_EQ(1, *xOut.GetValuePointer<int>());
    ASSERT_TRUE(Tolva_Property_Interface::GetProperty(0, 0x3AD9F98Eu, xOut, Tolva_Any_Type::s_xEmpty));
    EXPECT_EQ(42.0f, *xOut.GetValuePointer<float>());
    ASSERT_TRUE(Tolva_Property_Interface::GetProperty(0, 0xE6D744AEu, xOut, Tolva_Any_Type::s_xEmpty));
    EXPECT_EQ(0.5f, *xOut.GetValuePointer<float>());
    // While paused, the scale property answers 0 although the scale set above is still 0.5.
    Tolva_Timers::SetSystemPause(true);
    ASSERT_TRUE(Tolva_Property_Interface::GetProperty(0, 0xE6D744AEu, xOut, Tolva_Any_Type::s_xEmpty));
    EXPECT_EQ(0.0f, *xOut.GetValuePointer<float>());
    // An unknown key makes the call return false.
    EXPECT_FALSE(Tolva_Property_Interface::GetProperty(0, 0x1234u, xOut, Tolva_Any_Type::s_xEmpty));
    // These properties can be read but not written, even under a key that was just answered.
    EXPECT_FALSE(Tolva_Property_Interface::SetProperty(0, 0xE6D744AEu, Tolva_Any_Type(1.0f), Tolva_Any_Type::s_xEmpty));
    Tolva_Timers::SetSystemPause(bSavedPause);
    Tolva_Timers::SetGameTimeScale(fSavedScale);
    Tolva_TestNetwork::StopSteppedEngineClock();
}
} // namespace tolva_network_messages_test

namespace tolva_network_messages_test
{
// The engine's identifiers stop at the engine's handlers (the server's
// radial forces only when taken); everything else reaches the game's handler. Server 140 and 194 go on to the clients.
TEST_F(Tolva_NetworkMessagesTest, EngineIdentifiersNeverReachTheGame)
{
    // Registers the owners of the engine's message ids. This comes before the messages below,
    // which are expected to end with those owners.
    Tolva_TestNetwork::RegisterEngineMessageOwners();
    StartLocal();
    for (unsigned short usID : {39, 63, 74, 80, 107, 118, 134, 140, 156, 172, 186, 193, 194, 198, 203, 219, 220, 227, 233, 234})
    {
        // 74 names its line (one that does not exist): without it the
        // dialogue drops the message as short.
        Tolva_Message* pxMessage = Make(usID, TOLVA_MSGTARGET_CLIENT, 999, usID == 74 ? 4u : 0u);
        // The handler is called directly, without routing. True says that the message was taken,
        // but not by whom; the empty log further down shows that it was not the game.
        EXPECT_TRUE(Tolva_Network::ClientMessageHandler(pxMessage)) << usID;
        Tolva_Network::DestroyMessage(pxMessage);
    }
    for (unsigned short usID : {63, 134, 229})
    {
        Tolva_Message* pxMessage = Make(usID, TOLVA_MSGTARGET_SERVER, 999);
        EXPECT_TRUE(Tolva_Network::ServerMessageHandler(pxMessage)) << usID;
        Tolva_Network::DestroyMessage(pxMessage);
    }
    EXPECT_TRUE(g_xLog.empty());
    // A radial force without its payload is not the engine's to act on: the
    // game's handler gets it.
    for (unsigned short usID : {117, 216})
    {
        Tolva_Message* pxMessage = Make(usID, TOLVA_MSGTARGET_SERVER, 999);
        // Also true, though this time the game's handler took it. Only the two log entries tell
        // this case from the one above.
        EXPECT_TRUE(Tolva_Network::ServerMessageHandler(pxMessage)) << usID;
        Tolva_Network::DestroyMessage(pxMessage);
    }
    EXPECT_EQ(2u, g_xLog.size());
    g_xLog.clear();

    // These go through Send, to check the whole path: 175 and 176 stop at the router for a client,
    // or so the ids might suggest, but sent to the server they reach the game's handler.
    for (unsigned short usID : {17, 175, 176, 0x8001})
    {
        Tolva_Message* pxMessage = Make(usID, TOLVA_MSGTARGET_SERVER, 1000);
        Tolva_Network::Send(pxMessage, true, true);
    }
    Tolva_Network::Send(Make(0x8002, TOLVA_MSGTARGET_CLIENT, 1000), true, true);
    Tolva_Network::Send(Make(140, TOLVA_MSGTARGET_SERVER, 1000, 8), true, true);
    Tolva_Network::Send(Make(194, TOLVA_MSGTARGET_SERVER, 1000), true, true);
    Tolva_Network::Send(Make(194, TOLVA_MSGTARGET_SERVER, 1005), true, true);
    // Five of the eight messages appear. 140 and both 194s are missing: the engine takes them on
    // the server, and in one process what it passes on ends at the engine again.
    EXPECT_EQ((Log{"server handler 17 to 0 about 1000", "server handler 175 to 0 about 1000", "server handler 176 to 0 about 1000",
                   "server handler 32769 to 0 about 1000", "client handler 32770 to 1 about 1000"}),
              g_xLog);
    EXPECT_EQ(0u, Tolva_Network::GetNumLiveMessages());

    // With other machines: 140 goes to every client, 194 to all but the sender's.
    TearDown();
    // A second start in the same test needs a fresh fixture, because the router has to come up
    // with other machines this time.
    SetUp();
    StartExternal(true);
    Tolva_Network::Send(Make(140, TOLVA_MSGTARGET_SERVER, 1000, 8), true, true);
    Tolva_Network::Send(Make(194, TOLVA_MSGTARGET_SERVER, 1001), true, true);
    Tolva_Network::FlushBufferedMessages();
    // Player 1001 sent the 194, so its machine 1 gets just the 140. Machine 2 gets both, and two
    // waiting messages leave as one batch.
    EXPECT_EQ((Log{"machine 1 140 to 1 about 1000", "machine 2 batched 140 to 1 about 1000", "machine 2 batched 194 to 1 about 1001"}),
              g_xLog);
}
} // namespace tolva_network_messages_test

namespace tolva_network_messages_test
{
// Before the server clock was first set, a client takes the earliest time of
// everything queued, guaranteed or not.
TEST_F(Tolva_NetworkMessagesTest, ClientSetsItsServerClockFromTheEarliestQueuedMessage)
{
    StartExternal(false);
    Tolva_TestNetwork::StartSteppedEngineClock();
    // Puts the clock back to its state before the first synchronisation; otherwise Update would
    // not set it from these messages.
    Tolva_Timers::NeedToResyncServerAbsoluteTime();
    Tolva_MessageHeader xHeader;
    xHeader.usMsgID = 0x8001;
    xHeader.uTargetGuid = TOLVA_MSGTARGET_CLIENT;
    for (float fTime : {9.0f, 7.0f, 5.0f})
    {
        xHeader.fTime = fTime;
        // The 5.0 message is the one sent as guaranteed, and it is queued last. The clock is right
        // only if both kinds are searched and the smallest time wins, not the first.
        Tolva_Network::AddMessageToQueue(&xHeader, nullptr, 0, fTime == 5.0f);
    }
    Tolva_Network::Update();
    EXPECT_TRUE(Tolva_Timers::HasServerAbsoluteTimeBeenSynchronised());
    EXPECT_EQ(5.0f, Tolva_Timers::GetServerAbsoluteTime());
    // Setting the clock does not use the messages up: the three of them are still delivered.
    EXPECT_EQ(3u, g_xLog.size());
    // The clock is shared state, so it is left unsynchronised for later tests.
    Tolva_Timers::NeedToResyncServerAbsoluteTime();
    Tolva_TestNetwork::StopSteppedEngineClock();
}
} // namespace tolva_network_messages_test

namespace tolva_network_messages_test
{
// A client's skip request (194) is passed on only while the server's own
// skip check passes: an unskippable camera cutscene holds it back.
TEST_F(Tolva_NetworkMessagesTest, SkipRequestIsForwardedOnlyWhenTheServerMaySkip)
{
    Tolva_TestNetwork::RegisterEngineMessageOwners();
    StartExternal(true);
    Tolva_Cutscene* const pxCutscene = new Tolva_Cutscene(Tolva_String("unskippable"));
    // No flags, and so not skippable.
    pxCutscene->m_iFlags = 0;
    // The camera actor makes this a cutscene that controls the camera, the kind that holds the
    // skip back.
    pxCutscene->m_xActors.emplace_back(new Tolva_Cutscene_Actor(Tolva_Cutscene_Actor::KIND_CAMERA));
    Tolva_Cutscene_System::s_xHandler.AddCutscene(pxCutscene);
    pxCutscene->Initialise(false);
    // One update after Initialise, so that the cutscene is playing when the request arrives.
    pxCutscene->Update(1.0f);
    Tolva_Network::Send(Make(194, TOLVA_MSGTARGET_SERVER, 1001), true, true);
    Tolva_Network::FlushBufferedMessages();
    // Checked after the flush, so a request still waiting in a machine's buffer would have shown.
    EXPECT_TRUE(g_xLog.empty());
    EXPECT_TRUE(pxCutscene->IsPlaying());

    // The same cutscene and the same request, with just the flag changed, so the flag alone
    // decides.
    pxCutscene->m_iFlags = static_cast<int>(Tolva_Cutscene::kuFlagSkippable);
    Tolva_Network::Send(Make(194, TOLVA_MSGTARGET_SERVER, 1001), true, true);
    Tolva_Network::FlushBufferedMessages();
    // Machine 1 is the sender's own and is left out.
    EXPECT_EQ((Log{"machine 2 194 to 1 about 1001"}), g_xLog);
    // Clears the cutscene out of the system, which must also give back its hold on the camera, as
    // the count of 0 confirms.
    Tolva_Cutscene_System::Reset();
    EXPECT_EQ(0u, Tolva_Render::GetNumCutscenesControllingCamera());
}
} // namespace tolva_network_messages_test

/*
 * Checks the packed message header bit by bit, then the per-machine buffers that gather packed
 * messages into batches. The packing tests need no network: they pack into memory, compare sizes
 * and bytes with numbers worked out by hand, and unpack again. The buffer tests run on a server
 * set up by the fixture. Messages enter through Send or go straight into a buffer, and what leaves
 * is read from two shared records, the text log and the list of transported messages. Those
 * records grow during a test, so each expectation holds only at its place in the order of calls.
 */
#include "Tolva/Independent/Network/Tolva_MessagePacking.h"

#include "Tests/Tolva/Independent/Network/Tolva_TestNetwork.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace tolva_message_packing_test
{
using Tolva_TestNetwork::g_xLog;

// The message borrows the payload: pData points into rxPayload, so the vector must outlive the
// message and must not be resized while the message is in use. Fields not set here, such as
// bGuaranteed, keep what the constructor gives them.
Tolva_Message MessageOf(unsigned short usID, unsigned short usClass, unsigned int uTarget, unsigned int uEntity, float fTime,
                        std::vector<unsigned char>& rxPayload)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = usID;
    xMessage.usEntityClassification = usClass;
    xMessage.uTargetGuid = uTarget;
    xMessage.uEntityGuid = uEntity;
    xMessage.fTime = fTime;
    xMessage.uDataSize = static_cast<unsigned int>(rxPayload.size());
    // data() of an empty vector may or may not be null, so null is set explicitly for a message
    // without payload.
    xMessage.pData = rxPayload.empty() ? nullptr : rxPayload.data();
    return xMessage;
}

// A guid is packed as a 2-bit range code followed by a value whose width depends on the range. The
// cases sit on both sides of each boundary: 3 takes 2 + 2 bits and 4 takes 2 + 12; 2047 takes 14
// and 2048 takes 20; 0x3FFFF takes 20 and 0x40000 takes 26.
TEST(Tolva_MessagePackingTest, GuidRangesTakeTheirWidthsInBothPackers)
{
    struct Case
    {
        unsigned int uGuid, uRange, uValueBits;
    };
    for (Case const& c : {Case{3, 0, 2}, Case{4, 1, 12}, Case{2047, 1, 12}, Case{2048, 2, 18}, Case{0x3FFFF, 2, 18},
                          Case{0x40000, 3, 24}, Case{10000000, 3, 24}})
    {
        SCOPED_TRACE(c.uGuid);
        EXPECT_EQ(c.uRange, Tolva_MessagePacking::GetGuidRange(c.uGuid));
        EXPECT_EQ(2 + c.uValueBits, Tolva_MessagePacking::GetBitsRequiredForGuid(c.uGuid));
        // The network's guid form and the bit packer's own are the same bits.
        Tolva_BitPacker xOurs(8), xPackers(8);
        Tolva_MessagePacking::PackGuid(xOurs, c.uGuid);
        xPackers.PackGuid(c.uGuid);
        ASSERT_EQ(2 + c.uValueBits, xOurs.GetBitPosition());
        ASSERT_EQ(xOurs.GetBitPosition(), xPackers.GetBitPosition());
        unsigned int uOurs = 0, uPackers = 0;
        // Whole bytes are compared, so the unused bits of the last byte must match as well: a guid
        // of 14 bits is compared as 2 bytes.
        EXPECT_EQ(0, std::memcmp(xOurs.GetResult(uOurs), xPackers.GetResult(uPackers), xOurs.GetBytesUsed()));
        EXPECT_EQ(uOurs, uPackers);
        unsigned char const* pucOurs = xOurs.GetResult(uOurs);
        Tolva_BitUnpacker xUnpacker(pucOurs, uOurs);
        // Peek does not move the read position, so UnpackGuid below still starts at the range
        // code.
        EXPECT_EQ(c.uRange, xUnpacker.Peek(2));
        EXPECT_EQ(c.uGuid, Tolva_MessagePacking::UnpackGuid(xUnpacker));
    }
    // 999 means no guid and costs nothing, not even the range code. The header sizes in the later
    // tests count on this.
    EXPECT_EQ(0u, Tolva_MessagePacking::GetBitsRequiredForGuid(999));
}

// Both codes put two ranges of values into one small number: low values stand for themselves and
// values from 0x8000 follow directly after them. An identifier has 10 bits, so 234 stays 234,
// 0x8000 becomes 235 and 0x8314 becomes 235 + 788 = 1023, the last code. A classification has 8
// bits, so 102 stays 102, 0x8000 becomes 103 and 0x8098 becomes 103 + 152 = 255.
TEST(Tolva_MessagePackingTest, IdentifierAndClassificationCodes)
{
    struct Case
    {
        bool bClassification;
        unsigned short usValue;
        unsigned int uCode;
    };
    for (Case const& c : {Case{false, 0, 0}, Case{false, 234, 234}, Case{false, 0x8000, 235}, Case{false, 0x8001, 236},
                          Case{false, 0x8314, 1023}, Case{true, 1, 1}, Case{true, 102, 102}, Case{true, 0x8000, 103},
                          Case{true, 0x8098, 255}})
    {
        SCOPED_TRACE(c.usValue);
        Tolva_BitPacker xPacker(4);
        if (c.bClassification)
            Tolva_MessagePacking::PackEntityClassification(xPacker, c.usValue);
        else
            Tolva_MessagePacking::PackMsgID(xPacker, c.usValue);
        unsigned int uBytes = 0;
        unsigned char const* pucBytes = xPacker.GetResult(uBytes);
        Tolva_BitUnpacker xUnpacker(pucBytes, uBytes);
        EXPECT_EQ(c.uCode, xUnpacker.Peek(c.bClassification ? 8 : 10));
        EXPECT_EQ(c.usValue, c.bClassification ? Tolva_MessagePacking::UnpackEntityClassification(xUnpacker)
                                               : Tolva_MessagePacking::UnpackMsgID(xUnpacker));
    }
}

// Header sizes are bit sums rounded up to whole bytes. Target 8 and entity 1000 take 14 bits each,
// so 47 + 28 = 75 bits need 10 bytes. The last case uses every optional part: 47 + 8 + 12 + 26 +
// 26 = 119 bits, which need 15 bytes.
TEST(Tolva_MessagePackingTest, HeaderSizesRoundTripsAndCapacity)
{
    struct Case
    {
        unsigned short usID, usClass;
        unsigned int uTarget, uEntity, uPayload, uHeaderBytes;
    };
    // 47 bits; + 8 classification; + 12 size; + guids (2 + 2/12/18/24 each).
    for (Case const& c : {Case{17, 0, 999, 999, 0, 6}, Case{0x8001, 0, 999, 999, 0, 6}, Case{17, 3, 999, 999, 0, 7},
                          Case{17, 0, 1, 999, 0, 7}, Case{17, 0, 8, 1000, 0, 10}, Case{17, 0, 999, 999, 5, 8},
                          Case{0x8000, 0x8000, 0x40000, 10000000, 1092, 15}})
    {
        SCOPED_TRACE(c.usID);
        std::vector<unsigned char> xPayload(c.uPayload);
        // Neighbouring bytes differ, so a payload copied one byte off its place fails the
        // comparison below.
        for (size_t i = 0; i < xPayload.size(); ++i)
            xPayload[i] = static_cast<unsigned char>(i * 7 + 1);
        Tolva_Message const xMessage = MessageOf(c.usID, c.usClass, c.uTarget, c.uEntity, 12.5f, xPayload);
        unsigned int const uTotal = c.uHeaderBytes + c.uPayload;
        EXPECT_EQ(uTotal, Tolva_MessagePacking::GetBytesRequiredForMessage(c.usClass, c.uTarget, c.uEntity, 12.5f, c.uPayload));

        // One byte short writes nothing.
        std::vector<unsigned char> xBuffer(uTotal + 4, 0xEE);
        EXPECT_EQ(0u, Tolva_MessagePacking::PackMessageToBuffer(xBuffer.data(), uTotal - 1, xMessage));
        // The whole buffer is compared, so a header written before the refusal would show up, as
        // would a write past the end.
        EXPECT_EQ(std::vector<unsigned char>(uTotal + 4, 0xEE), xBuffer);
        ASSERT_EQ(uTotal, Tolva_MessagePacking::PackMessageToBuffer(xBuffer.data(), uTotal, xMessage));

        Tolva_MessageHeader xHeader;
        // Starts at a value other than 0, so the check below proves that the call sets it for a
        // message that is not replicated.
        unsigned int uPacked = 7;
        unsigned char const* pucPayload =
            Tolva_MessagePacking::UnpackBufferToMessageHeader(xBuffer.data(), uTotal, true, xHeader, uPacked);
        // The payload begins on the first whole byte after the header bits and is not copied out:
        // the result points into xBuffer, which must outlive its use.
        ASSERT_EQ(xBuffer.data() + c.uHeaderBytes, pucPayload);
        EXPECT_EQ(0u, uPacked);
        EXPECT_EQ(c.usID, xHeader.usMsgID);
        EXPECT_EQ(c.usClass, xHeader.usEntityClassification);
        EXPECT_EQ(c.uTarget, xHeader.uTargetGuid);
        EXPECT_EQ(c.uEntity, xHeader.uEntityGuid);
        EXPECT_EQ(12.5f, xHeader.fTime);
        EXPECT_EQ(c.uPayload, xHeader.GetDataSize());
        // The guaranteed flag reported here is the true passed to the unpacking call above.
        EXPECT_TRUE(xHeader.IsGuaranteed());
        if (c.uPayload)
        {
            EXPECT_EQ(0, std::memcmp(xPayload.data(), pucPayload, c.uPayload));
        }

        // A header cut short anywhere is refused, never read past.
        for (unsigned int uCut = 0; uCut < c.uHeaderBytes; ++uCut)
        {
            // A copy of exactly uCut bytes is used because the rest of the real header still lies
            // behind the cut in xBuffer, where a read too far would go unnoticed.
            std::vector<unsigned char> xShort(xBuffer.begin(), xBuffer.begin() + uCut);
            EXPECT_EQ(nullptr, Tolva_MessagePacking::UnpackBufferToMessageHeader(xShort.data(), uCut, false, xHeader, uPacked))
                << uCut;
        }
    }
}

// The size field has 11 bits: 2,047 bytes is the largest payload a packed
// header can name. A larger one is refused even where the buffer has room,
// since its size would wrap (2,048 reads back as no payload at all).
TEST(Tolva_MessagePackingTest, PayloadsPastTheSizeFieldAreRefusedWhateverTheRoom)
{
    // In 11 bits, 2049 would wrap to 1 and 4095 to 2047, so a receiver would take a wrong but
    // believable size.
    for (unsigned int uPayload : {2046u, 2047u, 2048u, 2049u, 4095u})
    {
        SCOPED_TRACE(uPayload);
        std::vector<unsigned char> xPayload(uPayload, 0x5A);
        Tolva_Message const xMessage = MessageOf(40, 0, 999, 999, 1.0f, xPayload);
        unsigned int const uTotal = Tolva_MessagePacking::GetBytesRequiredForMessage(0, 999, 999, 1.0f, uPayload);
        std::vector<unsigned char> xBuffer(uTotal + 16, 0xEE);
        unsigned int const uWritten =
            Tolva_MessagePacking::PackMessageToBuffer(xBuffer.data(), static_cast<unsigned int>(xBuffer.size()), xMessage);
        if (uPayload >= 2048)
        {
            EXPECT_EQ(0u, uWritten);
            EXPECT_EQ(std::vector<unsigned char>(uTotal + 16, 0xEE), xBuffer);
            continue;
        }
        ASSERT_EQ(uTotal, uWritten);
        Tolva_MessageHeader xHeader;
        unsigned int uPacked = 0;
        unsigned char const* pucPayload =
            Tolva_MessagePacking::UnpackBufferToMessageHeader(xBuffer.data(), uWritten, false, xHeader, uPacked);
        ASSERT_NE(nullptr, pucPayload);
        EXPECT_EQ(uPayload, xHeader.GetDataSize());
        // The header here is 47 + 12 = 59 bits, so the payload must start 8 bytes in.
        EXPECT_EQ(uTotal - uPayload, static_cast<unsigned int>(pucPayload - xBuffer.data()));
    }
}

// The header names 300 bytes of packed data, but with an unknown type nothing can be unpacked. The
// packed size still comes back through uPacked, so a caller can step over the data, while the
// header's own data size stays 0. The returned pointer is the end of the buffer and must not be
// read through.
TEST(Tolva_MessagePackingTest, ReplicatedPayloadOfUnknownTypeStillGivesItsPackedSize)
{
    std::vector<unsigned char> const xBytes = Tolva_TestNetwork::ReplicatedHeader(0x8002, 300);
    unsigned char const* pucBytes = xBytes.data();
    unsigned int const uBytes = static_cast<unsigned int>(xBytes.size());
    Tolva_MessageHeader xHeader;
    unsigned int uPacked = 0;
    EXPECT_EQ(pucBytes + uBytes, Tolva_MessagePacking::UnpackBufferToMessageHeader(pucBytes, uBytes, false, xHeader, uPacked));
    EXPECT_EQ(300u, uPacked);
    EXPECT_EQ(0u, xHeader.GetDataSize());
    EXPECT_EQ(0x8002, xHeader.usMsgID);
}

TEST(Tolva_MessagePackingTest, WireHeaderIsLittleEndianTwentyBytes)
{
    Tolva_MessageHeader xHeader;
    xHeader.usMsgID = 0x8001;
    xHeader.usEntityClassification = 0x0203;
    xHeader.uTargetGuid = 8;
    xHeader.uEntityGuid = 0x01020304;
    xHeader.fTime = 1.0f;
    xHeader.uSizeAndFlags = Tolva_MessageHeader::kuGuaranteedBit | 12;
    unsigned char aucBytes[Tolva_MessageHeader::kuBytes];
    xHeader.ToBytes(aucBytes);
    // The fields follow one another without gaps: identifier, classification, target, entity,
    // time, then size and flags. 1.0f is 0x3F800000, and the last word is 0x8000000C: the
    // guaranteed bit on top and a size of 12 below.
    unsigned char const aucExpected[20] = {0x01, 0x80, 0x03, 0x02, 8, 0, 0, 0, 4, 3, 2, 1, 0, 0, 0x80, 0x3F, 12, 0, 0, 0x80};
    EXPECT_EQ(0, std::memcmp(aucExpected, aucBytes, 20));
    Tolva_MessageHeader const xBack = Tolva_MessageHeader::FromBytes(aucBytes);
    // Comparing raw memory works because the two shorts and four 4-byte fields leave no padding in
    // the struct.
    EXPECT_EQ(0, std::memcmp(&xHeader, &xBack, sizeof xHeader));
    EXPECT_EQ(12u, xBack.GetDataSize());
    EXPECT_TRUE(xBack.IsGuaranteed());
}

// ---------------------------------------------------------------------------
// Batch buffers, on a server with remote machines 1 (player 1001) and 2 (1002).
class Tolva_MessageBufferTest : public Tolva_TestNetwork::NetworkFixture
{
};

// A message of 1092 bytes waits in its buffer, while one of 1093 bytes bypasses it and is sent
// first, although it was handed over second. Even with the 15-byte header measured above, 1092
// bytes make 1107 and fit the 1112 of a buffer.
TEST_F(Tolva_MessageBufferTest, PayloadsUpTo1092AreBatchedLargerOnesGoAlone)
{
    StartExternal(true);
    Tolva_Message* pxSmall = Make(0x8001, TOLVA_MSGTARGET_PLAYER_CLIENT, 1001, 1092);
    Tolva_Message* pxLarge = Make(0x8002, TOLVA_MSGTARGET_PLAYER_CLIENT, 1001, 1093);
    ASSERT_TRUE(pxSmall && pxLarge);
    Tolva_Network::Send(pxSmall, true, true);
    EXPECT_TRUE(g_xLog.empty());
    Tolva_Network::Send(pxLarge, true, true);
    EXPECT_EQ(Tolva_TestNetwork::Log{"machine 1 32770 to 1 about 1001"}, g_xLog);
    // A buffer holding one message sends that message, not a batch of one.
    Tolva_Network::FlushBufferedMessages();
    EXPECT_EQ((Tolva_TestNetwork::Log{"machine 1 32770 to 1 about 1001", "machine 1 32769 to 1 about 1001"}), g_xLog);
    ASSERT_EQ(2u, Tolva_TestNetwork::g_xTransported.size());
    EXPECT_EQ(1092u, Tolva_TestNetwork::g_xTransported[1]->uDataSize);
    // The first flush must have emptied the buffer, so flushing again adds nothing to the log.
    Tolva_Network::FlushBufferedMessages();
    EXPECT_EQ(2u, g_xLog.size());
}

TEST_F(Tolva_MessageBufferTest, FullBufferFlushesAndAFlushedBatchReadsBackTheSameMessages)
{
    StartExternal(true);
    // Each: 10 header bytes (target 1, entity 1001, size) + 500 = 510; the
    // third does not fit 1112 and flushes the first two as one batch.
    std::vector<Tolva_Message*> xSent;
    for (unsigned short i = 0; i < 3; ++i)
    {
        Tolva_Message* pxMessage = Make(static_cast<unsigned short>(0x8010 + i), TOLVA_MSGTARGET_PLAYER_CLIENT, 1001, 500);
        ASSERT_NE(nullptr, pxMessage);
        std::memset(pxMessage->pData, 0x30 + i, 500);
        pxMessage->fTime = 2.0f + i;
        xSent.push_back(Tolva_Network::DuplicateMessage(pxMessage, false));
        Tolva_Network::Send(pxMessage, true, false);
    }
    ASSERT_EQ(1u, Tolva_TestNetwork::g_xTransported.size());
    Tolva_Message* pxBatch = Tolva_TestNetwork::g_xTransported[0];
    EXPECT_EQ(Tolva_Network::kusMsgBatch, pxBatch->usMsgID);
    EXPECT_EQ(0u, pxBatch->uEntityGuid);   // from a server
    EXPECT_EQ(999u, pxBatch->uTargetGuid);

    // Fed back through the receive queue, the batch opens into the messages sent.
    Tolva_TestNetwork::g_xTransported.clear();
    // The queue becomes the owner of the batch and frees it, which is why the list of transported
    // messages lets go of its pointer first.
    Tolva_Network::AddMessageToQueue(pxBatch);
    // The count is already 2 before Update runs: a batch is opened when it is queued, not when it
    // is handled.
    ASSERT_EQ(2u, Tolva_Network::GetQueuedMessageCount());
    g_xLog.clear();
    Tolva_Network::Update();
    EXPECT_EQ((Tolva_TestNetwork::Log{"client handler 32784 to 1 about 1001", "client handler 32785 to 1 about 1001"}), g_xLog);
    for (Tolva_Message* pxMessage : xSent)
        Tolva_Network::DestroyMessage(pxMessage);
    // Only the duplicates are destroyed by the test. The originals passed to Send, the batch and
    // the messages unpacked from it must have been freed by the network code for the count to
    // reach 0.
    EXPECT_EQ(0u, Tolva_Network::GetNumLiveMessages());
}

// A message for clients is packed for the players on the buffer's machine. Machine 3 has none, so
// nothing is stored; on machine 1 the same message takes 47 + 4 = 51 bits, or 7 bytes, as entity
// 999 adds nothing.
TEST_F(Tolva_MessageBufferTest, MachineWithoutPlayersGetsNothing)
{
    StartExternal(true);
    int const iEmpty = Tolva_Network::AddMachineToGame(2);
    ASSERT_EQ(3, iEmpty);
    Tolva_Network_MessageBuffer xBuffer(iEmpty, false);
    Tolva_Message* pxMessage = Make(0x8001, TOLVA_MSGTARGET_CLIENT, 999);
    xBuffer.AddMessage(pxMessage);
    EXPECT_EQ(0u, xBuffer.GetUsedBytes());
    Tolva_Network_MessageBuffer xPlayers(1, true);
    xPlayers.AddMessage(pxMessage);
    EXPECT_EQ(7u, xPlayers.GetUsedBytes());   // 47 bits and 4 for target 1
    xPlayers.Flush();
    EXPECT_TRUE(Tolva_TestNetwork::g_xTransported.back()->bGuaranteed);
    // Unlike Send, AddMessage leaves the message with its caller, who must still destroy it.
    Tolva_Network::DestroyMessage(pxMessage);
}
TEST_F(Tolva_MessageBufferTest, MessagesFromOtherThreadsGoOutAtOnce)
{
    StartExternal(true);
    // Declares this thread the main one, so that the worker below counts as another thread.
    Tolva_Core::Platform_SetMainThread();
    Tolva_Network_MessageBuffer xBuffer(1, false);
    Tolva_Message* pxMessage = Make(0x8001, TOLVA_MSGTARGET_CLIENT, 1001, 8);
    std::thread xWorker([&] { xBuffer.AddMessage(pxMessage); });
    // Joining first makes it legal to read the log and the buffer here without a lock.
    xWorker.join();
    // Undone before the checks, so the main thread setting does not carry over into later tests.
    Tolva_Core::Platform_ForgetMainThread();
    EXPECT_EQ(0u, xBuffer.GetUsedBytes());
    EXPECT_EQ(Tolva_TestNetwork::Log{"machine 1 32769 to 1 about 1001"}, g_xLog);
    Tolva_Network::DestroyMessage(pxMessage);
}
} // namespace tolva_message_packing_test

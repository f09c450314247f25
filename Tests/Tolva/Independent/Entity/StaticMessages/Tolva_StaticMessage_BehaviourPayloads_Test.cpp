/*
 * Checks that behaviour message payloads are read from their stored versions into the right record
 * bytes, refused when damaged, and written so that they read back alike. The table tests build a
 * stored message from words and bytes and pass it to ReadPayload or ReadMessage. The first stored
 * word is the payload's own version, which picks the stored form, for some messages together with
 * the header version. BytesTaken runs a reader directly and tells how much it consumed.
 */
#include "Tests/Tolva/Independent/Entity/Tolva_StaticMessageTestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_StaticMessages.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_BehaviourPayloads.h"

#include <gtest/gtest.h>

namespace tolva_staticmessage_behaviourpayloads_test
{
using tolva_staticmessage_test::Bytes;
using tolva_staticmessage_test::BytesTaken;
using tolva_staticmessage_test::ReadMessage;
using tolva_staticmessage_test::ReadPayload;
using tolva_staticmessage_test::StoredMessage;
using tolva_staticmessage_test::operator+;
using tolva_test::Words;

// One link-weight entry as stored by version 1 (padding bytes set) and as
// the payload holds it.
inline Bytes StoredEntryV1(unsigned int uHash, unsigned char ucEnabled, float fWeight)
{
    // Twelve bytes, as in the record. The 0xCD padding would show up in the result if a reader
    // copied it instead of clearing it.
    return Words({uHash}) + Bytes{ucEnabled, 0xCD, 0xCD, 0xCD} + Words({fWeight});
}
inline Bytes PayloadEntry(unsigned int uHash, unsigned char ucEnabled, float fWeight)
{
    return Words({uHash}) + Bytes{ucEnabled, 0, 0, 0} + Words({fWeight});
}
inline Bytes StoredEntryV0(unsigned int uHash, unsigned char ucEnabled, float fWeight)
{
    // Nine bytes without padding, so an entry grows by three when it is read into the record.
    return Words({uHash}) + Bytes{ucEnabled} + Words({fWeight});
}
} // namespace tolva_staticmessage_behaviourpayloads_test

using Tolva_StaticMessageBehaviourPayloadsTest = tolva_staticmessage_test::RegistryFixture;

TEST_F(Tolva_StaticMessageBehaviourPayloadsTest, StoredFormsGiveTheRecordBytes)
{
    using namespace tolva_staticmessage_behaviourpayloads_test;
    struct Case
    {
        char const* pcName;
        // Part of the case because one payload version can be stored differently under different
        // headers: version 1 of "use node" has its switch as a whole word under header 7 and as a
        // byte with padding under header 8.
        int iHeaderVersion;
        unsigned short usType;
        Bytes xStored;    // stored length = its size
        Bytes xPayload;   // the record's bytes after reading
    };
    // 21 bytes as stored: a word, a switch byte and four words. The record holds 24, with three
    // zero bytes after the switch so that the next word starts on a four-byte boundary.
    Bytes const xParams = Words({-1}) + Bytes{1} + Words({0xABu, 3, 1.5f, 2.5f});
    Bytes const xParamsPayload = Words({-1}) + Bytes{1, 0, 0, 0} + Words({0xABu, 3, 1.5f, 2.5f});
    // In the rows that keep something, the stored value is not taken over and the record shows its
    // default, such as 999 or false. Link weight records are as long as their stored payload.
    // Version 0 with three entries has 12 + 3 * 9 = 39 bytes; the count and two entries fill 4 + 2
    // * 12 = 28, the other 11 are zero, and a third entry would need 40.
    Case const axCases[] = {
        {"pathfind v0", 11, 58, Words({0u, 5u}), Words({5u})},
        {"pathfind v1 keeps 999", 11, 58, Words({1u, 5u}), Words({999u})},
        {"dont stop v0", 11, 66, Words({0u, 2, 7u}), Words({2, 7u})},
        {"node params v0 skips 3 bytes", 11, 67, Words({0u}) + xParams + Bytes{9, 9, 9}, xParamsPayload},
        {"node params v1", 11, 67, Words({1u}) + xParams, xParamsPayload},
        {"take link v1 keeps 999", 11, 99, Words({1u, 5u}), Words({999u})},
        {"exit v999 keeps false", 11, 101, Words({999u}) + Bytes{1}, Bytes{0}},
        {"exit v1001", 11, 101, Words({1001u}) + Bytes{1}, Bytes{1}},
        {"anim change", 11, 103, Words({0u, 0x77u}), Words({0x77u})},
        {"use node H7 v0 sets the first switch", 7, 105, Words({0u, 5u}), Words({5u}) + Bytes{1, 0, 0, 0}},
        {"use node H7 v1 word 0", 7, 105, Words({1u, 5u, 0u}), Words({5u}) + Bytes{0, 0, 0, 0}},
        {"use node H7 v2 keeps defaults", 7, 105, Words({2u, 5u, 1u}), Words({999u}) + Bytes{0, 0, 0, 0}},
        {"use node H8 v0 keeps defaults", 8, 105, Words({0u, 5u}), Words({999u}) + Bytes{0, 0, 0, 0}},
        {"use node H8 v1", 8, 105, Words({1u, 5u}) + Bytes{1, 0xEE, 0xEE, 0xEE}, Words({5u}) + Bytes{1, 0, 0, 0}},
        {"use node H11 v2", 11, 105, Words({2u, 5u}) + Bytes{1, 1, 0xEE, 0xEE}, Words({5u}) + Bytes{1, 1, 0, 0}},
        {"use node H11 v3", 11, 105, Words({3u, 5u}) + Bytes{0, 1}, Words({5u}) + Bytes{0, 1, 0, 0}},
        {"behaviour tree v0", 11, 122, Words({0u, 1, 0xBEu}), Words({1, 0xBEu})},
        {"link weights v1, 3 entries: 44 bytes", 11, 102,
         Words({1u, 3u}) + StoredEntryV1(0xA, 1, 0.5f) + StoredEntryV1(0xB, 0, 1.5f) + StoredEntryV1(0xC, 1, 2.5f),
         Words({3u}) + PayloadEntry(0xA, 1, 0.5f) + PayloadEntry(0xB, 0, 1.5f) + PayloadEntry(0xC, 1, 2.5f) + Words({0u})},
        {"link weights v2 keeps count 0", 11, 102, Words({2u, 3u, 0xAu, 0u}), Words({0u, 0u, 0u, 0u})},
        {"link weights v0, 1 entry", 11, 102, Words({0u, 0xFFu, 1u}) + StoredEntryV0(0xA, 1, 0.5f),
         Words({1u}) + PayloadEntry(0xA, 1, 0.5f) + Bytes{0, 0, 0, 0, 0}},
        // 39 bytes hold the count and two entries: the third is dropped.
        {"link weights v0, 3 entries kept to the room of 2", 11, 102,
         Words({0u, 0xFFu, 3u}) + StoredEntryV0(0xA, 1, 0.5f) + StoredEntryV0(0xB, 0, 1.5f) + StoredEntryV0(0xC, 1, 2.5f),
         Words({2u}) + PayloadEntry(0xA, 1, 0.5f) + PayloadEntry(0xB, 0, 1.5f) + Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (Case const& rxCase : axCases)
    {
        Bytes xGot;
        unsigned short const usLength = static_cast<unsigned short>(rxCase.xStored.size());
        ASSERT_TRUE(ReadPayload(rxCase.iHeaderVersion, StoredMessage(rxCase.iHeaderVersion, rxCase.usType, usLength, rxCase.xStored), xGot))
            << rxCase.pcName;
        EXPECT_EQ(xGot, rxCase.xPayload) << rxCase.pcName;
    }
}

TEST_F(Tolva_StaticMessageBehaviourPayloadsTest, ReadersTakeTheirStoredBytes)
{
    using namespace tolva_staticmessage_behaviourpayloads_test;
    // Bytes beyond the payload that a reader must leave alone; one that took too much would give a
    // higher count.
    Bytes const xTrail = Bytes{0xEE, 0xEE, 0xEE, 0xEE};
    Kovo_Msg_GS2_ExitGamescene xExit{};
    // Four bytes of version, the switch and three of padding. Version 1001 drops the padding, so 4
    // + 1 = 5, and 999 takes just the version.
    EXPECT_EQ(8, BytesTaken(Words({1000u}) + Bytes{1, 0, 0, 0} + xTrail, xExit));
    EXPECT_TRUE(xExit.m_bSwitch);
    EXPECT_EQ(5, BytesTaken(Words({1001u}) + Bytes{1} + xTrail, xExit));
    EXPECT_EQ(4, BytesTaken(Words({999u}) + xTrail, xExit));
}

TEST_F(Tolva_StaticMessageBehaviourPayloadsTest, DamagedPayloadsAreRefused)
{
    using namespace tolva_staticmessage_behaviourpayloads_test;
    struct Case
    {
        char const* pcName;
        unsigned short usType;
        Bytes xStored;
    };
    // The rows end early or claim too much. In the first, 0x10000000 entries of 12 bytes would
    // need 0xC0000000 bytes while a single word follows the count. The last one has its switch but
    // lacks the three padding bytes of version 1000, and that is refused too.
    Case const axCases[] = {
        {"link weights: count beyond the stored bytes", 102, Words({1u, 0x10000000u, 0xAu})},
        {"link weights v1: last entry cut short", 102, Words({1u, 2u}) + StoredEntryV1(0xA, 1, 0.5f) + Bytes{1, 2, 3}},
        {"link weights v0: no count", 102, Words({0u, 0xFFu})},
        {"node params cut short", 67, Words({0u, 1}) + Bytes{1}},
        {"use node v3 without the second switch", 105, Words({3u, 5u}) + Bytes{1}},
        {"exit v1000 without padding", 101, Words({1000u}) + Bytes{1}},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_StaticMessage xMessage;
        // The length in the header matches the bytes given, so the refusal has to come from
        // reading the payload and not from a wrong length.
        EXPECT_FALSE(ReadMessage(11, StoredMessage(11, rxCase.usType, static_cast<unsigned short>(rxCase.xStored.size()), rxCase.xStored), xMessage))
            << rxCase.pcName;
    }
}

TEST_F(Tolva_StaticMessageBehaviourPayloadsTest, WrittenFormsReadBackAlike)
{
    using namespace tolva_staticmessage_behaviourpayloads_test;
    Bytes const xStored = Words({1u, 2u}) + StoredEntryV1(0xA, 1, 0.5f) + StoredEntryV1(0xB, 0, 1.5f);
    Tolva_StaticMessage xMessage;
    ASSERT_TRUE(ReadMessage(11, StoredMessage(11, 102, static_cast<unsigned short>(xStored.size()), xStored), xMessage));
    Tolva_Chunk_Memory_Stream xOut(64u);
    Kovo_Msg_GS2_Set_Link_Weight::WriteToChunkStream(xOut, xMessage);
    Bytes const xWritten(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    // The entries were stored with 0xCD padding and come out with zeros, because the record's
    // padding was cleared on reading.
    EXPECT_EQ(xWritten, Words({1u, 2u}) + PayloadEntry(0xA, 1, 0.5f) + PayloadEntry(0xB, 0, 1.5f));

    Kovo_Msg_GS2_Use_Node const xUse{77u, true, true, {0, 0}};
    Tolva_Chunk_Memory_Stream xUseOut(64u);
    Kovo_Msg_GS2_Use_Node::WriteToChunkStream(xUseOut, xUse);
    Kovo_Msg_GS2_Use_Node xUseRead{};
    // The reader chooses its form by this static as well as by the payload version, so it is set
    // before the direct call below; otherwise the outcome would rest on what was read before.
    Tolva_Chunk_StaticMessages::s_iStaticMessageHeaderVersion = 11;
    Bytes const xUseStored(xUseOut.GetBuffer(), xUseOut.GetBuffer() + xUseOut.GetPosition());
    // Taking exactly the written length shows that writer and reader agree on the padding.
    EXPECT_EQ(static_cast<int>(xUseStored.size()), BytesTaken(xUseStored, xUseRead));
    EXPECT_EQ(77u, xUseRead.m_uNodeGuid);
    EXPECT_TRUE(xUseRead.m_bFirstSwitch && xUseRead.m_bSecondSwitch);

    Kovo_Msg_GS2_ExitGamescene xExitRead{};
    Tolva_Chunk_Memory_Stream xExitOut(64u);
    Kovo_Msg_GS2_ExitGamescene::WriteToChunkStream(xExitOut, Kovo_Msg_GS2_ExitGamescene{true});
    // Five bytes match the form of version 1001: the version word and a bare switch byte.
    EXPECT_EQ(5, BytesTaken(Bytes(xExitOut.GetBuffer(), xExitOut.GetBuffer() + xExitOut.GetPosition()), xExitRead));
    EXPECT_TRUE(xExitRead.m_bSwitch);
}

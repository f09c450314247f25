/*
 * Reads trigger messages from their stored forms and compares whole records byte for byte, padding
 * included. The first two tests send table rows through StoredMessage and ReadPayload, one with
 * forms that must be accepted and one with forms that end too early. The last test leaves the
 * message layer out: it writes a record to a memory stream, reads it back with the same type's
 * reader and compares the two through BytesOf. All of them run between Initialise and Shutdown of
 * the message system.
 */
#include "Tests/Tolva/Independent/Entity/Tolva_StaticMessageTestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_StaticMessages.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageNode.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_TriggerPayloads.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

namespace tolva_staticmessage_triggerpayloads_test
{
using tolva_staticmessage_test::Bytes;
using tolva_staticmessage_test::ReadPayload;
using tolva_staticmessage_test::StoredMessage;
using tolva_staticmessage_test::operator+;
using tolva_test::Words;

// Copies the object as it lies in memory, so T must be trivially copyable. Padding bytes are
// compared as well, which is why records have to hold defined values there, such as the {0, 0} at
// the end of the counter record.
template <class T>
Bytes BytesOf(T const& rxRecord)
{
    Bytes xOut(sizeof(T));
    std::memcpy(xOut.data(), &rxRecord, sizeof(T));
    return xOut;
}

class StaticMessageTriggerPayloadsTest : public ::testing::Test
{
protected:
    void SetUp() override { Tolva_StaticMessage_System::Initialise(); }
    void TearDown() override { Tolva_StaticMessage_System::Shutdown(); }
};
} // namespace tolva_staticmessage_triggerpayloads_test

using Tolva_StaticMessageTriggerPayloadsTest = tolva_staticmessage_triggerpayloads_test::StaticMessageTriggerPayloadsTest;

TEST_F(Tolva_StaticMessageTriggerPayloadsTest, StoredFormsGiveTheRecordBytes)
{
    using namespace tolva_staticmessage_triggerpayloads_test;
    struct Case
    {
        char const* pcName;
        int iHeaderVersion;
        unsigned short usType;
        // Can be smaller than the bytes stored: the header 10 row declares 10 but stores 12, and
        // the two 0xEE bytes at the end must not show up in the payload.
        unsigned short usLength;   // stored length; the stored size follows from the bytes
        Bytes xStored;
        Bytes xPayload;   // the record's bytes after reading
    };
    // Counter 0 with both switches on. A row without a payload and one with version 3 must both
    // end up here, so the defaults are set before the version is looked at.
    Bytes const xCounterDefaults = Words({0}) + Bytes{1, 1, 0, 0};
    // The version decides which fields are stored. Set trigger count version 0 has a hash and a
    // count, {0, 0xABC, 4}, while version 1 has just the count, {1, 4}, and the hash stays 0. The
    // timeline event time in type 45 follows the same pattern. A switch byte of 2 must become 1,
    // because the comparison looks at raw bytes and not at truth values.
    Case const axCases[] = {
        {"set counter v1: 12 bytes with padding", 11, 48, 12, Words({1u, 7}) + Bytes{1, 0, 0xAA, 0xBB}, Words({7}) + Bytes{1, 0, 0, 0}},
        {"set counter v2: 10 bytes", 11, 48, 10, Words({2u, -3}) + Bytes{0, 1}, Words({-3}) + Bytes{0, 1, 0, 0}},
        {"set counter v2 under header 10 skips its last 2 bytes", 10, 48, 10, Words({2u, 4}) + Bytes{1, 0, 0xEE, 0xEE}, Words({4}) + Bytes{1, 0, 0, 0}},
        {"set counter v0", 11, 86, 12, Words({0u, 9}) + Bytes{0, 0, 0, 0}, Words({9}) + Bytes{0, 0, 0, 0}},
        {"set counter v3 keeps defaults", 11, 86, 12, Words({3u, 9, 0u}), xCounterDefaults},
        {"set counter without a payload", 11, 48, 0, {}, xCounterDefaults},
        {"a switch byte of 2 reads as 1", 11, 48, 10, Words({2u, 1}) + Bytes{2, 0}, Words({1}) + Bytes{1, 0, 0, 0}},
        {"set trigger count v0", 11, 51, 12, Words({0u, 0xABCu, 4}), Words({0xABCu, 4})},
        {"set trigger count v1 keeps no hash", 11, 51, 8, Words({1u, 4}), Words({0u, 4})},
        {"set trigger count without a payload", 11, 51, 0, {}, Words({0u, 1})},
        {"proxy target v0", 11, 54, 8, Words({0u, 5u}), Words({5u})},
        {"proxy target v1 stays 999", 11, 55, 8, Words({1u, 5u}), Words({999u})},
        {"template proxy target, any version", 11, 145, 12, Words({5u, 10u, 20u}), Words({10u, 20u})},
        {"template proxy target default", 11, 143, 0, {}, Words({999u, 999u})},
        {"splitter output v0", 11, 114, 8, Words({0u, 3u}), Words({3u})},
        {"splitter output v1 stays 0", 11, 6, 8, Words({1u, 3u}), Words({0u})},
        {"input state", 11, 21, 8, Words({0u, 0x1234u}), Words({0x1234u})},
        {"counted trigger hash", 11, 50, 8, Words({0u, 0x55u}), Words({0x55u})},
        {"template trigger", 11, 17, 8, Words({0u, 0x77u}), Words({0x77u})},
        {"set timer", 11, 43, 8, Words({0u, 2.5f}), Words({2.5f})},
        {"time trigger add time v1 stays 0", 11, 87, 8, Words({1u, 2.5f}), Words({0.0f})},
        {"time trigger add to trigger time", 11, 113, 8, Words({0u, -1.0f}), Words({-1.0f})},
        {"time trigger set trigger time", 11, 44, 8, Words({0u, 3.0f}), Words({3.0f})},
        {"timeline event", 11, 24, 8, Words({0u, 0x99u}), Words({0x99u})},
        {"timeline add time", 11, 132, 8, Words({0u, 0.5f}), Words({0.5f})},
        {"timeline set trigger time v0", 11, 45, 12, Words({0u, 0xEu, 1.5f}), Words({0xEu, 1.5f})},
        {"timeline set trigger time v1 keeps no hash", 11, 45, 8, Words({1u, 1.5f}), Words({0u, 1.5f})},
        {"timeline add to trigger time default", 11, 133, 0, {}, Words({0u, 0.0f})},
        {"timeline add to trigger time v0", 11, 133, 12, Words({0u, 0xFu, 2.0f}), Words({0xFu, 2.0f})},
    };
    for (Case const& rxCase : axCases)
    {
        Bytes xGot;
        ASSERT_TRUE(ReadPayload(rxCase.iHeaderVersion, StoredMessage(rxCase.iHeaderVersion, rxCase.usType, rxCase.usLength, rxCase.xStored), xGot))
            << rxCase.pcName;
        EXPECT_EQ(xGot, rxCase.xPayload) << rxCase.pcName;
    }
}

TEST_F(Tolva_StaticMessageTriggerPayloadsTest, CutShortPayloadsAreRefused)
{
    using namespace tolva_staticmessage_triggerpayloads_test;
    struct Case
    {
        unsigned short usType;
        Bytes xStored;
    };
    // Being short depends on the version: the 8 bytes {0, 0xE} of type 45 lack their time, whereas
    // 8 bytes under version 1 are a full form. The first row has 9 of the 10 bytes that version 2
    // of type 48 needs, and the second has 10 of the 12 that version 1 needs.
    Case const axCases[] = {
        {48, Words({2u}) + Bytes{1, 0, 0, 0, 1}},   // the second switch is missing
        {48, Words({1u, 7}) + Bytes{1, 0}},         // the padding is missing
        {51, Words({0u, 0xABCu})},                  // no trigger count
        {51, Words({1u})},
        {143, Words({0u, 10u})},
        {45, Words({0u, 0xEu})},
        {54, Bytes{0, 0, 0}},                       // not even a version
    };
    for (Case const& rxCase : axCases)
    {
        Bytes xGot;
        // The declared length equals the bytes supplied, so a row is refused for what its own form
        // lacks and not for a wrong length.
        EXPECT_FALSE(ReadPayload(11, StoredMessage(11, rxCase.usType, static_cast<unsigned short>(rxCase.xStored.size()), rxCase.xStored), xGot))
            << rxCase.usType;
    }
}

TEST_F(Tolva_StaticMessageTriggerPayloadsTest, WrittenRecordsReadBackAlike)
{
    using namespace tolva_staticmessage_triggerpayloads_test;
    // xRead is a copy, so the caller's object stays as it was and the result comes back as bytes
    // instead. Since the lambda returns a value, it can use EXPECT but not ASSERT, which needs a
    // function returning void.
    auto RoundTrip = [](auto const& rxRecord, auto xRead) {
        using T = std::decay_t<decltype(rxRecord)>;
        Tolva_Chunk_Memory_Stream xOut(64u);
        T::WriteToChunkStream(xOut, rxRecord);
        // GetPosition marks the end of what was written; the 64 given to the stream is just its
        // room.
        Bytes const xStored(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xStored.data()), static_cast<unsigned int>(xStored.size()));
        EXPECT_TRUE(T::ReadFromChunkStream(xIn, xRead));
        // The reader must take exactly what the writer produced. A writer that added padding its
        // reader does not expect, or the reverse, would show up here even if the fields matched.
        EXPECT_EQ(xIn.GetPosition(), xStored.size());
        return std::pair<Bytes, Bytes>(BytesOf(rxRecord), BytesOf(xRead));
    };
    // The two switches differ, so swapping them in the reader or the writer alone would be
    // noticed, and the negative counter checks that the sign survives.
    Tolva_Message_CountedTrigger_SetCounter xCounter{-12, false, true, {0, 0}};
    Tolva_Message_CountedTrigger_SetCounter xCounterRead{};
    auto const xCounterBytes = RoundTrip(xCounter, xCounterRead);
    EXPECT_EQ(xCounterBytes.first, xCounterBytes.second);

    Tolva_Message_CountedTrigger_SetTriggerCount xTriggerCount{};
    xTriggerCount.m_uMessageHash = 0xC0DEu;
    xTriggerCount.m_iTriggerCount = 3;
    auto const xTriggerCountBytes = RoundTrip(xTriggerCount, Tolva_Message_CountedTrigger_SetTriggerCount{});
    EXPECT_EQ(xTriggerCountBytes.first, xTriggerCountBytes.second);

    // Two different values again, so that an exchange of the two words cannot pass.
    Tolva_Message_TemplateProxyTrigger_Target const xProxy{7u, 8u};
    auto const xProxyBytes = RoundTrip(xProxy, Tolva_Message_TemplateProxyTrigger_Target{});
    EXPECT_EQ(xProxyBytes.first, xProxyBytes.second);

    Tolva_Message_TimelineTrigger_AddToTriggerTime xEvent{};
    xEvent.m_uEventHash = 0xE1u;
    xEvent.m_fTime = 4.25f;
    auto const xEventBytes = RoundTrip(xEvent, Tolva_Message_TimelineTrigger_AddToTriggerTime{});
    EXPECT_EQ(xEventBytes.first, xEventBytes.second);

    Tolva_Message_TimeTrigger_AddTime xTime{};
    xTime.m_fTime = 9.0f;
    auto const xTimeBytes = RoundTrip(xTime, Tolva_Message_TimeTrigger_AddTime{});
    EXPECT_EQ(xTimeBytes.first, xTimeBytes.second);

    Tolva_Message_ProxyTrigger_Target const xTarget{31u};
    auto const xTargetBytes = RoundTrip(xTarget, Tolva_Message_ProxyTrigger_Target{});
    EXPECT_EQ(xTargetBytes.first, xTargetBytes.second);
}

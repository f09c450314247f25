/*
 * Reads presentation messages from their stored forms and checks the message ID, the payload bytes
 * and how many bytes a reader takes. The first test sends complete forms through the whole message
 * path under header 11, where one type arrives under another ID. The second calls two record
 * readers directly through BytesTaken, then sends truncated forms through the whole path and
 * expects a refusal.
 */
#include "Tests/Tolva/Independent/Entity/Tolva_StaticMessageTestSupport.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_PresentationPayloads.h"

#include <gtest/gtest.h>

namespace tolva_staticmessage_presentationpayloads_test
{
using tolva_staticmessage_test::Bytes;
using tolva_staticmessage_test::BytesTaken;
using tolva_staticmessage_test::ReadMessage;
using tolva_staticmessage_test::StoredMessage;
using tolva_staticmessage_test::operator+;
using tolva_test::Words;
} // namespace tolva_staticmessage_presentationpayloads_test

using Tolva_StaticMessagePresentationPayloadsTest = tolva_staticmessage_test::RegistryFixture;

TEST_F(Tolva_StaticMessagePresentationPayloadsTest, StoredFormsGiveTheMessage)
{
    using namespace tolva_staticmessage_presentationpayloads_test;
    struct Case
    {
        char const* pcName;
        unsigned short usType;
        Bytes xStored;   // stored length = its size
        // Equal to usType except for type 33, which turns into 39: its stored 0xFEED becomes the
        // first word, and 1.0 and 0.0 are filled in.
        unsigned short usArrivesAs;
        Bytes xPayload;
    };
    // Padding must not leak into the record: toggle line version 0 stores 0xEE three times after
    // its switch, yet the payload ends in zeros. Version 5 stores a lone switch byte.
    Case const axCases[] = {
        {"old effect v0 arrives as 39 (H, 1.0, 0)", 33, Words({0u, 0xFEEDu}), 39, Words({0xFEEDu, 1.0f, 0.0f})},
        {"old effect v1 arrives as 39 with hash 0", 33, Words({1u, 0xFEEDu}), 39, Words({0u, 1.0f, 0.0f})},
        {"new effect v0", 39, Words({0u, 0xABu, 0.5f, 2.0f}), 39, Words({0xABu, 0.5f, 2.0f})},
        {"cutscene time v0", 19, Words({0u, 2.5f}), 19, Words({2.5f})},
        {"cutscene event v1 keeps 0", 23, Words({1u, 7}), 23, Words({0})},
        {"camera shake v1 keeps 999", 119, Words({1u, 3u, 4u}), 119, Words({0u, 999u})},
        {"camera shake v0", 118, Words({0u, 3u, 4u}), 118, Words({3u, 4u})},
        {"mixer preset v1 keeps -1", 90, Words({1u, 3u, 4.0f}), 90, Words({0u, -1.0f})},
        {"mixer preset v0", 91, Words({0u, 3u, 4.0f}), 91, Words({3u, 4.0f})},
        {"play line", 74, Words({0u, 1u, 2u}), 74, Words({1u, 2u})},
        {"toggle line v0", 108, Words({0u, 9u}) + Bytes{0, 0xEE, 0xEE, 0xEE}, 108, Words({9u}) + Bytes{0, 0, 0, 0}},
        {"toggle line v5", 108, Words({5u, 9u}) + Bytes{1}, 108, Words({9u}) + Bytes{1, 0, 0, 0}},
        {"interrupt v1", 109, Words({1u}) + Bytes{1}, 109, Bytes{1}},
        {"interrupt v2 keeps false", 109, Words({2u}) + Bytes{1}, 109, Bytes{0}},
        {"dialogue line", 115, Words({0u, 0x55u}), 115, Words({0x55u})},
        {"recorder stop", 159, Words({0u, 0x56u}), 159, Words({0x56u})},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_StaticMessage xMessage;
        ASSERT_TRUE(ReadMessage(11, StoredMessage(11, rxCase.usType, static_cast<unsigned short>(rxCase.xStored.size()), rxCase.xStored), xMessage))
            << rxCase.pcName;
        EXPECT_EQ(xMessage.m_usMessageID, rxCase.usArrivesAs) << rxCase.pcName;
        EXPECT_EQ(Bytes(xMessage.GetData(), xMessage.GetData() + xMessage.m_usDataLength), rxCase.xPayload) << rxCase.pcName;
    }
}

TEST_F(Tolva_StaticMessagePresentationPayloadsTest, ReadersTakeTheirStoredBytesOrRefuse)
{
    using namespace tolva_staticmessage_presentationpayloads_test;
    // Put after a complete form, so that a reader which runs on past its own bytes would report a
    // higher count.
    Bytes const xTrail = Bytes{0xEE, 0xEE, 0xEE, 0xEE};
    Tolva_Message_Dialogue_ToggleLine xToggle{};
    // Version 0 takes 4 bytes for the version, 4 for the value and 4 for the padded switch: 12 of
    // the 16 offered. Version 1 has no padding and takes 9. A refusal counts as -1, here because
    // the padding is missing.
    EXPECT_EQ(12, BytesTaken(Words({0u, 9u}) + Bytes{1, 0, 0, 0} + xTrail, xToggle));
    EXPECT_EQ(9, BytesTaken(Words({1u, 9u}) + Bytes{1} + xTrail, xToggle));
    EXPECT_EQ(-1, BytesTaken(Words({0u, 9u}) + Bytes{1}, xToggle));
    Tolva_Message_Dialogue_Interrupt xInterrupt{};
    EXPECT_EQ(8, BytesTaken(Words({0u}) + Bytes{1, 0, 0, 0} + xTrail, xInterrupt));

    struct Case
    {
        unsigned short usType;
        Bytes xStored;
    };
    // Type 33 lacks half of its value, 118 its second value, 39 its last float and 109 its three
    // padding bytes. The conversion of 33 to 39 must not hide the short read.
    Case const axCases[] = {{33, Words({0u}) + Bytes{1, 2}}, {118, Words({0u, 3u})}, {39, Words({0u, 1u, 1.0f})}, {109, Words({0u}) + Bytes{1}}};
    for (Case const& rxCase : axCases)
    {
        Tolva_StaticMessage xMessage;
        EXPECT_FALSE(ReadMessage(11, StoredMessage(11, rxCase.usType, static_cast<unsigned short>(rxCase.xStored.size()), rxCase.xStored), xMessage))
            << rxCase.usType;
    }
}

/*
 * Feeds stored messages, built byte by byte from tables, through the reader and compares the
 * payload that arrives with the bytes the record should hold. A table row gives a header version,
 * a message type and a stored form whose first word is the payload version; the support header
 * wraps it into a message, which is read under the same header version. One test covers forms that
 * must be read and one covers forms that end too early. The last calls the conversion of old
 * animation flags directly, without the message system that the fixture starts and stops around
 * the other two.
 */
#include "Tests/Tolva/Independent/Entity/Tolva_StaticMessageTestSupport.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_ObjectPayloads.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"

#include <gtest/gtest.h>

namespace tolva_staticmessage_objectpayloads_test
{
class StaticMessageObjectPayloadsTest : public ::testing::Test
{
protected:
    // gtest makes a new fixture for each test, so Initialise and Shutdown run as a pair around
    // every TEST_F here, also when an ASSERT ends the body early.
    void SetUp() override { Tolva_StaticMessage_System::Initialise(); }
    void TearDown() override { Tolva_StaticMessage_System::Shutdown(); }
};
} // namespace tolva_staticmessage_objectpayloads_test

using Tolva_StaticMessageObjectPayloadsTest = tolva_staticmessage_objectpayloads_test::StaticMessageObjectPayloadsTest;

TEST_F(Tolva_StaticMessageObjectPayloadsTest, StoredFormsGiveTheRecordBytes)
{
    using tolva_staticmessage_test::Bytes;
    using tolva_staticmessage_test::operator+;
    using tolva_test::Words;
    struct Case
    {
        char const* pcName;
        // Not the same as the payload version in the first stored word: payload version 0 of type
        // 123 has four words under header 11 and five under header 7.
        int iHeaderVersion;
        unsigned short usType;
        Bytes xStored;
        // Record bytes without the version word. A one-byte switch can be followed by zeros that
        // fill the record up to a multiple of four, as in the container rows, where {1} becomes
        // {1, 0, 0, 0}.
        Bytes xPayload;
    };
    // Expected for payload version 2, which stores 1, 2 and 3: none of these may reach the record.
    Bytes const xAnimDefaults = Words({0u, 0u, 9u, 0.2f, 0u, 0.0f, 0u, 1.0f});
    // In the first row 0x40000401 has bits 0, 10 and 30 set. Bits 0 and 10 become 0x10000 and
    // 0x40000 on top of a fixed 9, giving 0x50009, while bit 30 becomes the switch word 1 before
    // 0.25. Bit 31 does the same for the word before 0.75 in the second row. Under header 7, types
    // 123 and 128 carry an extra word W with opposite effects: W 0 zeroes the last two values of
    // type 123 but keeps the 9 of type 128.
    Case const axCases[] = {
        {"animation v0 converts old flags", 11, 8, Words({0u, 0xAu, 0xBu, 0x40000401u, 0.5f, 0.25f, 0.75f}),
         Words({0xAu, 0xBu, 0x50009u, 0.5f, 1u, 0.25f, 0u, 0.75f})},
        {"animation v0 end given, old bits 2 only", 11, 8, Words({0u, 1u, 2u, 0x80000004u, 0.5f, 0.25f, 0.75f}),
         Words({1u, 2u, 0x20009u, 0.5f, 0u, 0.25f, 1u, 0.75f})},
        {"animation v1 reduces the switches to bit 0", 11, 8, Words({1u, 1u, 2u, 0x11u, 0.1f, 3u, 0.3f, 2u, 0.9f}),
         Words({1u, 2u, 0x11u, 0.1f, 1u, 0.3f, 0u, 0.9f})},
        {"animation v2 keeps the defaults", 11, 8, Words({2u, 1u, 2u, 3u}), xAnimDefaults},
        {"destructible v0 skips padding", 11, 38, Words({0u}) + Bytes{1, 0, 0, 0}, Bytes{1}},
        {"destructible v1", 11, 38, Words({1u}) + Bytes{1}, Bytes{1}},
        {"teleport v1 stays 999", 11, 83, Words({1u, 5u}), Words({999u})},
        {"effect with its text", 11, 94, Words({0u, 1u, 2u, 1u}) + Bytes(16, 'a'), Words({1u, 2u, 1u}) + Bytes(16, 'a')},
        {"linear force v0: no heading or elevation", 11, 116, Words({0u, 1.0f, 2.0f, 3.0f, 7u, 8u, 5.0f, 6.0f}),
         Words({1.0f, 2.0f, 3.0f, 7u, 8u, 0.0f, 0.0f})},
        {"linear force v1", 11, 116, Words({1u, 1.0f, 2.0f, 3.0f, 7u, 8u, 5.0f, 6.0f}), Words({1.0f, 2.0f, 3.0f, 7u, 8u, 5.0f, 6.0f})},
        {"linear force default", 11, 116, Words({2u}), Words({0.0f, 0.0f, 0.0f, 999u, 0u, 0.0f, 0.0f})},
        {"radial force", 11, 117, Words({0u, 4u, 5u}), Words({4u, 5u})},
        {"link to parent v1 stays 999", 11, 153, Words({1u, 4u, 5u}), Words({999u, 0u})},
        {"unlink", 11, 152, Words({0u}), Bytes{0}},
        {"container state v0", 11, 106, Words({0u, 0x22u}), Words({0x22u, 0u})},
        {"container state v1 with update", 11, 106, Words({1u, 0x22u}) + Bytes{1}, Words({0x22u}) + Bytes{1, 0, 0, 0}},
        {"container state extended v1", 11, 110, Words({1u, 2u, 0x22u}) + Bytes{1}, Words({2u, 0x22u}) + Bytes{1, 0, 0, 0}},
        {"container multiple inputs v1", 11, 120, Words({1u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) + Bytes{1},
         Words({1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) + Bytes{1, 0, 0, 0}},
        {"attachment hide", 11, 126, Words({1u, 0x11u}), Words({0x11u})},
        {"attachment v2 keeps 0", 11, 155, Words({2u, 0x11u}), Words({0u})},
        {"create under header 11", 11, 123, Words({0u, 0x11u, 5u, 6u}), Words({0x11u, 5u, 6u})},
        {"create under header 7, W 0: nothing to create", 7, 123, Words({0u, 0x11u, 0u, 5u, 6u}), Words({0x11u, 0u, 0u})},
        {"create under header 7, W 1", 7, 123, Words({0u, 0x11u, 1u, 5u, 6u}), Words({0x11u, 5u, 6u})},
        {"attached container under header 8", 8, 128, Words({0u, 0x11u, 9u}), Words({0x11u, 9u})},
        {"attached container under header 7, W 0", 7, 128, Words({0u, 0x11u, 0u, 9u}), Words({0x11u, 9u})},
        {"attached container under header 7, W 1", 7, 128, Words({0u, 0x11u, 1u, 9u}), Words({0x11u, 0u})},
        {"instance group, any version", 11, 165, Words({3u, 7u}), Words({7u})},
        {"light fade", 11, 85, Words({0u, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7u}), Words({1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7u})},
        {"texture animation", 11, 26, Words({0u, 3u, 4u, 0.5f}), Words({3u, 4u, 0.5f})},
        {"trigger event", 11, 130, Words({0u, 0x33u}), Words({0x33u})},
    };
    for (Case const& rxCase : axCases)
    {
        Bytes xGot;
        // The length counts the version word too, so {0, 0x33} is stored with length 8 for a
        // payload of 4.
        unsigned short const usLength = static_cast<unsigned short>(rxCase.xStored.size());
        ASSERT_TRUE(tolva_staticmessage_test::ReadPayload(
            rxCase.iHeaderVersion, tolva_staticmessage_test::StoredMessage(rxCase.iHeaderVersion, rxCase.usType, usLength, rxCase.xStored), xGot))
            << rxCase.pcName;
        EXPECT_EQ(xGot, rxCase.xPayload) << rxCase.pcName;
    }
}

TEST_F(Tolva_StaticMessageObjectPayloadsTest, CutShortPayloadsAreRefused)
{
    using tolva_staticmessage_test::Bytes;
    using tolva_staticmessage_test::operator+;
    using tolva_test::Words;
    struct Case
    {
        int iHeaderVersion;
        unsigned short usType;
        Bytes xStored;
    };
    // The header 7 row depends on its header: {0, 0x11, 1, 5} would be a full payload of type 123
    // under header 11, but here W takes the third word and the last value is missing.
    Case const axCases[] = {
        {11, 8, Words({1u, 1u, 2u, 3u, 0.1f, 1u, 0.3f, 1u})},   // no end time
        {11, 38, Words({0u}) + Bytes{1, 0}},                      // padding cut short
        {11, 116, Words({1u, 1.0f, 2.0f, 3.0f, 7u, 8u})},
        {11, 106, Words({1u, 0x22u})},                            // no update switch
        {7, 123, Words({0u, 0x11u, 1u, 5u})},
        {11, 128, Words({0u, 0x11u})},
        {11, 94, Words({0u, 1u, 2u, 1u}) + Bytes(15, 'a')},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_StaticMessage xMessage;
        EXPECT_FALSE(tolva_staticmessage_test::ReadMessage(
            rxCase.iHeaderVersion,
            tolva_staticmessage_test::StoredMessage(rxCase.iHeaderVersion, rxCase.usType, static_cast<unsigned short>(rxCase.xStored.size()), rxCase.xStored),
            xMessage))
            << rxCase.usType;
    }
}

// A plain TEST, as the static conversion is called without any setup. gtest does not allow TEST
// and TEST_F in one suite, so the suite name has to differ from the fixture's.
TEST(Tolva_StaticMessageObjectPayloads, OldAnimationFlagsKeepOnlyTheirMappedBits)
{
    struct Case
    {
        unsigned int uOld, uNew;
    };
    // Old bits 0, 2 and 10 map to 0x10000, 0x20000 and 0x40000, and 9 is set whatever comes in.
    // All 32 bits therefore give just 0x70009, and 0x3FA, which has bits 1 and 3 to 9, adds
    // nothing.
    Case const axCases[] = {{0u, 9u}, {1u, 0x10009u}, {4u, 0x20009u}, {0x400u, 0x40009u}, {0x40000401u, 0x50009u}, {0xFFFFFFFFu, 0x70009u}, {0x3FAu, 9u}};
    for (Case const& rxCase : axCases)
        EXPECT_EQ(Tolva_Message_PhysicalObject_ChangeAnimation::ConvertOldAnimFlags(rxCase.uOld), rxCase.uNew) << rxCase.uOld;
}

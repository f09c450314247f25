/*
 * Checks messages that change game state: how each payload version is read, how spawn limits are
 * worked out, and how console commands and expressions of variable size arrive. Most stored forms
 * go through ReadStored, which wraps them into a message under header 11 and reads it back. The
 * console command test calls the record reader directly, because it also needs the number of bytes
 * taken. The limit test works on records built in place, and the last test compares written bytes
 * with a literal layout.
 */
#include "Tests/Tolva/Independent/Core/Tolva_TestExpressions.h"
#include "Tests/Tolva/Independent/Entity/Tolva_StaticMessageTestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_StatePayloads.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace tolva_staticmessage_statepayloads_test
{
using tolva_staticmessage_test::Bytes;
using tolva_staticmessage_test::BytesTaken;
using tolva_staticmessage_test::ReadMessage;
using tolva_staticmessage_test::StoredMessage;
using tolva_staticmessage_test::operator+;
using tolva_test::Words;

// The stream itself writes the string, so the tests do not repeat its string format. Going by the
// counts expected further down, "god 1" takes 8 bytes with terminator and padding, and a null
// pointer takes 4.
inline Bytes StoredString(char const* pcText)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    xOut << pcText;
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// 1 + 2 as stored by an expression.
inline Bytes SumExpression()
{
    Tolva_Any_Expression xExpression;
    xExpression.SetRoot(Tolva_TestExpressions::Op<Tolva_Any_Expression_Add>({Tolva_TestExpressions::Const(1), Tolva_TestExpressions::Const(2)}));
    return Tolva_TestExpressions::Written(xExpression);
}

// Length and bytes are separate parameters so that a test can declare a length its bytes do not
// match, as the expression rows of length 2 do.
inline bool ReadStored(unsigned short usType, unsigned short usLength, Bytes const& xStored, Tolva_StaticMessage& rxMessage)
{
    return ReadMessage(11, StoredMessage(11, usType, usLength, xStored), rxMessage);
}
} // namespace tolva_staticmessage_statepayloads_test

using Tolva_StaticMessageStatePayloadsTest = tolva_staticmessage_test::RegistryFixture;

TEST_F(Tolva_StaticMessageStatePayloadsTest, StoredFormsGiveTheRecordBytes)
{
    using namespace tolva_staticmessage_statepayloads_test;
    struct Case
    {
        char const* pcName;
        unsigned short usType;
        Bytes xStored;   // stored length = its size
        Bytes xPayload;
    };
    Bytes const xNoSwitches = Bytes{0, 0, 0, 0};
    // A row with no stored bytes has length 0 and must still give a message, filled with defaults.
    // The spawn rows show how its form grew: version 0 gives two words, so the stored 3 is
    // ignored; version 2 gives four words but leaves the switches alone; version 3 takes one
    // switch and version 5 both, each padded to four bytes; version 6 drops the padding. Version 7
    // is not recognised, so even its guid stays 999.
    Case const axCases[] = {
        {"spawn default", 121, {}, Words({0u, 0u, 0u, 999u}) + xNoSwitches},
        {"spawn v0: two words", 121, Words({0u, 1u, 2u, 3u}), Words({1u, 2u, 0u, 999u}) + xNoSwitches},
        {"spawn v2 keeps both switches false", 121, Words({2u, 1u, 2u, 3u, 44u}) + Bytes{1, 1, 0, 0}, Words({1u, 2u, 3u, 44u}) + xNoSwitches},
        {"spawn v3: first switch, 3 padding", 121, Words({3u, 1u, 2u, 3u, 44u}) + Bytes{1, 9, 9, 9}, Words({1u, 2u, 3u, 44u}) + Bytes{1, 0, 0, 0}},
        {"spawn v5: both switches, 2 padding", 121, Words({5u, 1u, 2u, 3u, 44u}) + Bytes{0, 1, 9, 9}, Words({1u, 2u, 3u, 44u}) + Bytes{0, 1, 0, 0}},
        {"spawn v6", 121, Words({6u, 1u, 2u, 3u, 44u}) + Bytes{1, 1}, Words({1u, 2u, 3u, 44u}) + Bytes{1, 1, 0, 0}},
        {"spawn v7 keeps every default, guid 999", 121, Words({7u, 1u, 2u, 3u, 44u}) + Bytes{1, 1}, Words({0u, 0u, 0u, 999u}) + xNoSwitches},
        {"max in play default", 135, {}, Words({0, 1})},
        {"max in play v0 amount 5", 135, Words({0u, 5}), Words({0, 5})},
        {"max in play v1", 135, Words({1u, 1, -3}), Words({1, -3})},
        {"max to spawn default", 136, {}, Words({0, 0})},
        {"max to spawn v2 keeps defaults", 136, Words({2u, 1, 4}), Words({0, 0})},
        {"reward v0 keeps the bits", 140, Words({0u, 0xAu, 0xFFFFFFFFu}), Words({0xAu, -1})},
        {"reward v1", 140, Words({1u, 0xAu, 7}), Words({0xAu, 7})},
        {"reward v2 keeps defaults", 140, Words({2u, 0xAu, 7}), Words({0u, 0})},
        {"console variable", 88, Words({0u, 2, 1.5f}), Words({2, 1.5f})},
        {"timer adjust", 146, Words({0u, -2.0f}), Words({-2.0f})},
        {"timer speed", 147, Words({0u, 0.5f}), Words({0.5f})},
        {"time limit", 148, Words({0u, 30.0f}), Words({30.0f})},
        {"marker v1 keeps 999", 149, Words({1u, 5u}), Words({999u})},
        {"objective texts", 154, Words({0u, 1u, 2u}), Words({1u, 2u})},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_StaticMessage xMessage;
        ASSERT_TRUE(ReadStored(rxCase.usType, static_cast<unsigned short>(rxCase.xStored.size()), rxCase.xStored, xMessage)) << rxCase.pcName;
        EXPECT_EQ(Bytes(xMessage.GetData(), xMessage.GetData() + xMessage.m_usDataLength), rxCase.xPayload) << rxCase.pcName;
    }
}

TEST_F(Tolva_StaticMessageStatePayloadsTest, ChangedSpawnLimitsStayInRangeWithoutWrapping)
{
    struct Case
    {
        bool bInPlay;
        int32_t iRelative, iAmount, iCurrent, iExpected;
    };
    // With iRelative 0 the amount is the new limit, and for the spawn type even -7 passes
    // unchanged. With 1 it is added to the current limit and the sum is held within 1 to 9999 in
    // play, or -1 to 9999 to spawn: 100 + 20000 gives 9999 and 100 - 500 gives 1. INT_MAX + 100
    // does not fit in 32 bits; if the sum wrapped it would turn negative and end at the lower
    // bound instead of 9999.
    Case const axCases[] = {
        {true, 0, 5, 100, 5},           {true, 1, 5, 100, 105},         {true, 1, -500, 100, 1},     {true, 1, 20000, 100, 9999},
        {true, 1, INT_MAX, 100, 9999},  {true, 1, INT_MIN, -5, 1},      {false, 0, -7, 3, -7},       {false, 1, -4, 3, -1},
        {false, 1, 2, 3, 5},            {false, 1, INT_MAX, 3, 9999},   {false, 1, INT_MIN, -5, -1}, {false, 1, INT_MAX, INT_MAX, 9999},
    };
    for (Case const& rxCase : axCases)
    {
        int32_t iGot = 0;
        if (rxCase.bInPlay)
            iGot = Tolva_Message_SetMaxInPlay{{rxCase.iRelative, rxCase.iAmount}}.GetNewLimit(rxCase.iCurrent);
        else
            iGot = Tolva_Message_SetMaxToSpawn{{rxCase.iRelative, rxCase.iAmount}}.GetNewLimit(rxCase.iCurrent);
        EXPECT_EQ(iGot, rxCase.iExpected) << rxCase.bInPlay << " " << rxCase.iAmount << " " << rxCase.iCurrent;
    }
}

TEST_F(Tolva_StaticMessageStatePayloadsTest, ConsoleCommandsFitTheirBuffer)
{
    using namespace tolva_staticmessage_statepayloads_test;
    std::string const xLong(70, 'x');
    struct Case
    {
        char const* pcName;
        Bytes xStored;
        int iTaken;
        std::string xCommand;
    };
    // Taken bytes include the version and one more word: 8 + 8 = 16 for "god 1". The string of 70
    // takes 8 + 72 = 80, so it is consumed in full although just 63 characters are kept. Version 0
    // takes its version word and nothing else.
    Case const axCases[] = {
        {"v1", Words({1u, 3u}) + StoredString("god 1"), 16, "god 1"},
        {"v1 longer than 63 characters", Words({1u, 3u}) + StoredString(xLong.c_str()), 80, std::string(63, 'x')},
        {"v1 null string", Words({1u, 3u}) + StoredString(nullptr), 12, ""},
        {"v0 keeps defaults", Words({0u, 3u}) + StoredString("god 1"), 4, ""},
        {"v1 without a terminator", Words({1u, 3u}) + Bytes{'a', 'b', 'c', 'd'}, -1, ""},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Message_Execute_ConsoleCmd xRecord;
        // The empty command expected after version 0 and after the refused form comes from these
        // defaults, so they must be set before reading.
        Tolva_Message_Execute_ConsoleCmd::Initialise(xRecord);
        EXPECT_EQ(BytesTaken(rxCase.xStored, xRecord), rxCase.iTaken) << rxCase.pcName;
        EXPECT_EQ(std::string(xRecord.m_acCommand), rxCase.xCommand) << rxCase.pcName;
        // False is expected in every row, including those where a command was read.
        EXPECT_FALSE(xRecord.Execute());
    }
}

TEST_F(Tolva_StaticMessageStatePayloadsTest, ExpressionsArriveInTheirOwnForm)
{
    using namespace tolva_staticmessage_statepayloads_test;
    Bytes const xSum = SumExpression();
    // Fills the expression up to a multiple of four: a size of 10 needs (4 - 2) % 4 = 2 bytes. The
    // outer % 4 turns the 4 that a size of 12 would give into 0.
    Bytes xPadding((4u - xSum.size() % 4u) % 4u, 0xEE);
    struct Case
    {
        char const* pcName;
        unsigned short usLength;
        Bytes xStored;
        bool bRead;
        Bytes xPayload;
    };
    // Both versions must arrive as the bare expression, so the padding of version 0 may not count
    // towards the data length. In the second row of length 2 a whole expression follows in the
    // stream, so the refusal has to come from the declared length and not from running out of
    // bytes.
    Case const axCases[] = {
        {"v1", static_cast<unsigned short>(4 + xSum.size()), Words({1u}) + xSum, true, xSum},
        {"v0 padded to 4", static_cast<unsigned short>(4 + xSum.size() + xPadding.size()), Words({0u}) + xSum + xPadding, true, xSum},
        {"v0 of length 4 has no payload", 4, Words({0u}), true, {}},
        {"v0 shorter than its version word", 2, Words({0u}), false, {}},
        {"v0 shorter than its version word, an expression stored after it", 2, Words({0u}) + xSum + xPadding, false, {}},
        {"v0 expression cut short", static_cast<unsigned short>(4 + xSum.size() - 1), Words({0u}) + Bytes(xSum.begin(), xSum.end() - 1), false, {}},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_StaticMessage xMessage;
        bool const bRead = ReadStored(150, rxCase.usLength, rxCase.xStored, xMessage);
        ASSERT_EQ(bRead, rxCase.bRead) << rxCase.pcName;
        if (!bRead)
            continue;
        // An empty payload must have a null data pointer, and a filled one must not. The next line
        // then builds an empty range from null and length 0.
        EXPECT_EQ(xMessage.GetData() == nullptr, rxCase.xPayload.empty()) << rxCase.pcName;
        EXPECT_EQ(Bytes(xMessage.GetData(), xMessage.GetData() + xMessage.m_usDataLength), rxCase.xPayload) << rxCase.pcName;
    }

    Tolva_StaticMessage xMessage;
    ASSERT_TRUE(ReadStored(150, static_cast<unsigned short>(4 + xSum.size()), Words({1u}) + xSum, xMessage));
    Tolva_Chunk_Memory_Stream xOut(256u);
    // Takes the whole message, since the size of an expression is known only from the message's
    // data length. The result is version 1, without padding.
    Tolva_Message_Expression::WriteToChunkStream(xOut, xMessage);
    EXPECT_EQ(Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition()), Words({1u}) + xSum);
}

TEST_F(Tolva_StaticMessageStatePayloadsTest, WrittenFormsReadBackAlike)
{
    using namespace tolva_staticmessage_statepayloads_test;
    Tolva_Message_Spawn const xSpawn{{1u, 2u, 3u}, 44u, true, false, {0, 0}};
    Tolva_Chunk_Memory_Stream xOut(64u);
    Tolva_Message_Spawn::WriteToChunkStream(xOut, xSpawn);
    Tolva_Message_SetMaxToSpawn::WriteToChunkStream(xOut, Tolva_Message_SetMaxToSpawn{{1, -3}});
    Bytes const xStored(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    // Spawn is written as version 6: five words and two switches, 22 bytes, without the record's
    // two trailing padding bytes. The second record follows at once at offset 22, so no alignment
    // is added between them.
    Bytes const xExpected = Words({6u, 1u, 2u, 3u, 44u}) + Bytes{1, 0} + Words({1u, 1, -3});
    EXPECT_EQ(xStored, xExpected);
}

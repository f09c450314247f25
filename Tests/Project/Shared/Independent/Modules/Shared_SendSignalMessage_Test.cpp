/*
 * Checks how a signal record read from a chunk stream becomes the hash of a signal name, and how
 * that hash reaches listeners through Shared_Modules. Record builds the bytes and Read parses
 * them, so the first test needs no host. The other two register the message's node in a local
 * table, and the last takes a record from stream to static message data to network message to
 * callback. Shared_Modules keeps state between calls, so the tests that use it reset it before and
 * after.
 */
#include "Project/Shared/Independent/Modules/Shared_Modules.h"
#include "Project/Shared/Independent/Modules/Shared_SendSignalMessage.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageNode.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Core/Tolva_Callback.h"

#include <gtest/gtest.h>

#include <string>

namespace shared_sendsignalmessage_test
{

std::string Record(unsigned int uVersion, char const* szName)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    xOut << uVersion;
    if (szName)
        xOut.WriteString(Tolva_String(szName));
    else
        xOut << Tolva_Chunk_Stream::kuNullStringMarker;
    // The length is passed explicitly because the bytes contain zeros; a version 0 record would
    // otherwise end at its first byte.
    return std::string(reinterpret_cast<char const*>(xOut.GetBuffer()), xOut.GetPosition());
}

bool Read(std::string const& rxBytes, Shared_SendSignalMessage& rxRecord)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxBytes.data()), static_cast<unsigned int>(rxBytes.size()));
    return Shared_SendSignalMessage::ReadFromChunkStream(xIn, rxRecord);
}

TEST(Shared_SendSignalMessage, VersionsZeroAndOneHashTheNameAndNewerOnesLeaveZero)
{
    std::string const xLong(300, 'x');
    // The expected hash for the 300-character name is that of its first 255 characters.
    std::string const xKept(255, 'x');
    struct Case
    {
        char const* szName;
        std::string xBytes;
        bool bRead;
        unsigned int uHash;
    };
    Case const kaxCases[] = {
        {"v0", Record(0, "Door.Open"), true, Tolva_GetHashID("Door.Open")},
        {"v1", Record(1, "Door.Open"), true, Tolva_GetHashID("Door.Open")},
        {"v2", Record(2, "Door.Open"), true, 0},
        {"null marker", Record(1, nullptr), true, 0},
        {"long name", Record(0, xLong.c_str()), true, Tolva_GetHashID(xKept.c_str())},
        {"cut in the name", Record(1, "Door.Open").substr(0, 9), false, 0},
        {"no version", std::string("\x01\x00", 2), false, 0},
    };
    for (Case const& rxCase : kaxCases)
    {
        Shared_SendSignalMessage xRecord;
        // A refused read must leave the hash at its initialised 0, so each case starts from a
        // fresh record.
        Shared_SendSignalMessage::Initialise(xRecord);
        EXPECT_EQ(Read(rxCase.xBytes, xRecord), rxCase.bRead) << rxCase.szName;
        EXPECT_EQ(xRecord.m_uSignalHash, rxCase.uHash) << rxCase.szName;
    }
}

TEST(Shared_SendSignalMessage, TheHostRegistersItsNodeAndKeepsOneAlreadyThere)
{
    Shared_Modules::Test_Reset();
    Tolva_StaticMessageNodeTable xTable;
    Shared_Modules::RegisterStaticMessages(xTable);
    Tolva_StaticMessageNode* const* ppxNode = xTable.Find(0xC007);
    ASSERT_TRUE(ppxNode);
    Tolva_StaticMessageNode* const pxFirst = *ppxNode;
    Tolva_StaticMessage xMessage;
    pxFirst->InitialiseMessageData(xMessage);
    EXPECT_EQ(pxFirst->GetDataSize(xMessage), 4u);
    Shared_Modules::RegisterStaticMessages(xTable);
    // Comparing pointers shows that the second registration kept the node and did not swap in an
    // equal one.
    EXPECT_EQ(*xTable.Find(0xC007), pxFirst);
    Shared_Modules::Test_Reset();
}

// Stores the signal plus one, so signal 0 leaves 1 and can be told from a callback that never ran,
// which leaves 0.
void CountSignal(unsigned int uSignal, unsigned int* puSeen)
{
    *puSeen = uSignal + 1;
}

TEST(Shared_SendSignalMessage, ANewerRecordDeliveredSendsSignalZero)
{
    Shared_Modules::Test_Reset();
    Tolva_StaticMessageNodeTable xTable;
    Shared_Modules::RegisterStaticMessages(xTable);
    Tolva_StaticMessage xStatic;
    (*xTable.Find(0xC007))->InitialiseMessageData(xStatic);
    std::string const xBytes = Record(2, "Door.Open");
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
    ASSERT_TRUE((*xTable.Find(0xC007))->ReadMessageFromChunkStream(xIn, xStatic));

    unsigned int uSeen = 0;
    Tolva_Callback_UserData<void, unsigned int*, unsigned int> const xCount(&CountSignal, &uSeen);
    Shared_Modules::AttachToSignal(0, 1, xCount);
    Tolva_Message xMessage;
    xMessage.usMsgID = 0xC007;
    // The message points at the data held by xStatic, which therefore has to outlive the handler
    // call.
    xMessage.pData = xStatic.GetData();
    xMessage.uDataSize = xStatic.m_usDataLength;
    EXPECT_TRUE(Shared_Modules::MessageHandler(&xMessage));
    EXPECT_EQ(uSeen, 1u);
    Shared_Modules::Test_Reset();
}

} // namespace shared_sendsignalmessage_test

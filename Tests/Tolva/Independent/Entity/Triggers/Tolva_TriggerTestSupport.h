#pragma once
// Shared by the activatable and trigger tests: receivers that log what
// reaches them, the handler's blocks, event tables and a concrete client
// trigger.
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ClientEntity_Trigger.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace Tolva_TriggerTestSupport
{
typedef std::vector<unsigned char> Bytes;

// What reached the receivers and the hooks, in order.
inline std::vector<std::string> g_xLog;

// The log entry of message iMessage from uSender reaching uReceiver.
inline std::string Got(unsigned int uReceiver, int iMessage, unsigned int uSender)
{
    return std::to_string(uReceiver) + " got " + std::to_string(iMessage) + " from " + std::to_string(uSender);
}
// Runs after a receiver logged a message.
inline void (*g_pfnOnReceive)(unsigned int uGuid, unsigned short usMsg) = nullptr;

class Receiver final : public Tolva_Entity_Server
{
public:
    explicit Receiver(unsigned int uGuid) : Tolva_Entity_Server(7, uGuid) {}
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        g_xLog.push_back(Got(GetGuid(), pxMessage->usMsgID, pxMessage->uEntityGuid));
        if (g_pfnOnReceive)
            g_pfnOnReceive(GetGuid(), pxMessage->usMsgID);
        return true;
    }
    bool HasClientEntities() const override { return false; }
};

// A client trigger that sends its blocks when m_bOnClient says so.
class ClientProbe final : public Tolva_ClientEntity_Trigger
{
public:
    explicit ClientProbe(unsigned int uGuid) : Tolva_Entity(38, uGuid), Tolva_ClientEntity_Trigger(38, uGuid) {}
    bool ShouldTrigger() override { return m_iTriggerFrames-- > 0; }
    bool ShouldUnTrigger() override { return m_bUnTrigger; }
    void Reset() override { g_xLog.push_back("client reset"); }
    bool SendMessagesOnClient() const override { return m_bOnClient; }
    unsigned int GetTriggeringEntity() const override { return m_uTriggering; }

    bool m_bOnClient = false;
    int m_iTriggerFrames = 0;
    bool m_bUnTrigger = false;
    unsigned int m_uTriggering = TOLVA_GUID_NONE;
};

struct MessageSpec
{
    unsigned short usID;
    unsigned int uTarget;
};

inline Tolva_StaticMessageBlock& Block(unsigned short usIndex)
{
    return *Tolva_StaticMessage_System::s_xHandler.GetMessageBlock(usIndex);
}

// Block i of the handler's table holds the i-th list, sent at once.
inline void Blocks(std::vector<std::vector<MessageSpec>> const& xBlocks)
{
    Tolva_StaticMessage_System::s_xHandler.SetupStorageSpace(static_cast<unsigned int>(xBlocks.size()));
    for (size_t i = 0; i < xBlocks.size(); ++i)
    {
        for (MessageSpec const& rxSpec : xBlocks[i])
        {
            Tolva_StaticMessage xMessage;
            xMessage.m_usMessageID = rxSpec.usID;
            xMessage.m_uTargetGuid = rxSpec.uTarget;
            Block(static_cast<unsigned short>(i)).AddMessage(xMessage);
        }
    }
}

// Block i: message 100 + the i-th event to receiver 7000.
inline void EventBlocks(std::initializer_list<int> xEvents)
{
    std::vector<std::vector<MessageSpec>> xBlocks;
    for (int iEvent : xEvents)
        xBlocks.push_back({{static_cast<unsigned short>(100 + iEvent), 7000u}});
    Blocks(xBlocks);
}

// Blocks 0 .. usCount - 1, block i sending message 100 + i to receiver 7000.
inline void NumberedBlocks(unsigned short usCount)
{
    std::vector<std::vector<MessageSpec>> xBlocks;
    for (unsigned short u = 0; u < usCount; ++u)
        xBlocks.push_back({{static_cast<unsigned short>(100 + u), 7000u}});
    Blocks(xBlocks);
}

// One pair per event, the blocks from usFirstBlock on.
inline void SetEventTable(Tolva_Entity_Server& rxEntity, std::initializer_list<int> xEvents, unsigned short usFirstBlock = 0)
{
    std::vector<Tolva_EventAndMessage> xEntries;
    for (int iEvent : xEvents)
    {
        Tolva_EventAndMessage xEntry;
        xEntry.usEventID = static_cast<unsigned short>(iEvent);
        xEntry.xBlock.SetIndex(static_cast<unsigned short>(usFirstBlock + xEntries.size()));
        xEntries.push_back(xEntry);
    }
    rxEntity.SetEvents(static_cast<unsigned int>(xEntries.size()), xEntries.data());
}

// The same pairs given to a client trigger through its create data.
inline void SetEventTableOnClient(Tolva_ClientEntity_Trigger& rxClient, std::initializer_list<int> xEvents,
                                  unsigned short usFirstBlock = 0)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    xOut << static_cast<int>(xEvents.size());
    unsigned short usBlock = usFirstBlock;
    for (int iEvent : xEvents)
        xOut << static_cast<unsigned short>(iEvent) << usBlock++;
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    rxClient.ReadFromClientCreateStream(xIn);
}

// An engine message to the server half of the guid, from itself.
inline void SendTo(unsigned int uGuid, unsigned short usMsgID)
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, 0, 0, nullptr);
    pxMessage->uTargetGuid = uGuid;
    pxMessage->uEntityGuid = uGuid;
    Tolva_Network::Send(pxMessage, true, true);
}

// A message straight to the entity's handler, from guid 50, carrying the
// payload record's bytes (or none).
template <class T>
inline bool Deliver(Tolva_Entity& rxEntity, unsigned short usMsgID, T const& xPayload)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = usMsgID;
    xMessage.uTargetGuid = rxEntity.GetGuid();
    xMessage.uEntityGuid = 50;
    xMessage.pData = const_cast<T*>(&xPayload);
    xMessage.uDataSize = sizeof(T);
    return rxEntity.HandleMessage(&xMessage);
}

inline bool Deliver(Tolva_Entity& rxEntity, unsigned short usMsgID)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = usMsgID;
    xMessage.uTargetGuid = rxEntity.GetGuid();
    xMessage.uEntityGuid = 50;
    return rxEntity.HandleMessage(&xMessage);
}

// The log entries of message usMsg from uSender reaching receiver 7000, once each.
inline std::vector<std::string> Got(std::initializer_list<int> xMessages, unsigned int uSender)
{
    std::vector<std::string> xLog;
    for (int iMessage : xMessages)
        xLog.push_back(Got(7000, iMessage, uSender));
    return xLog;
}

// Written bytes read back through a fresh stream.
inline Bytes Written(Tolva_Chunk_Memory_Stream const& rxStream)
{
    return Bytes(rxStream.GetBuffer(), rxStream.GetBuffer() + rxStream.GetPosition());
}

// The activatable record (version 4) with a server record (version 6) of
// that status and no events; the trigger record adds trigger version 7.
inline void ActivatableRecord(Tolva_Chunk_Stream& rxOut, Tolva_Entity::Status ucStatus = 1)
{
    rxOut << 4 << 6u << 0u << 0u << ucStatus << static_cast<Tolva_Entity::Status>(1) << true << 0;
}

inline void TriggerRecord(Tolva_Chunk_Stream& rxOut, Tolva_Entity::Status ucStatus = 1)
{
    ActivatableRecord(rxOut, ucStatus);
    rxOut << 7;
}

// Every cut of the record from uFrom bytes on is refused without reading
// past the cut (fnRead builds a fresh entity and reads into it).
template <class FRead>
void ExpectCutsRefused(Bytes const& xRecord, unsigned int uFrom, FRead const& fnRead)
{
    for (unsigned int uSize = uFrom; uSize < xRecord.size(); ++uSize)
    {
        Tolva_Chunk_Memory_Stream xIn(xRecord.data(), uSize);
        EXPECT_FALSE(fnRead(xIn)) << "cut at " << uSize << " of " << xRecord.size();
        EXPECT_LE(xIn.GetPosition(), uSize);
    }
}

// One frame of the entity's update with that much game time.
template <class T>
void Step(T& rxEntity, float fSeconds)
{
    Tolva_TimersTestAccess::SetGameTime(fSeconds);
    rxEntity.Update();
}

// A local server with receivers 13, 50 and 7000 to 7003.
class Fixture : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        g_xLog.clear();
        g_pfnOnReceive = nullptr;
        for (unsigned int uGuid : {13u, 50u, 7000u, 7001u, 7002u, 7003u})
            m_xReceivers.push_back(std::make_unique<Receiver>(uGuid));
    }
    void TearDown() override
    {
        g_pfnOnReceive = nullptr;
        m_xReceivers.clear();
        Tolva_StaticMessage_System::Test_Reset();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    std::vector<std::unique_ptr<Receiver>> m_xReceivers;
};

// The fixture with blocks 0 and 1 sending 101 and 102 to receiver 7000 (the
// blocks of events 1 and 2 in EventBlocks).
class EventFixture : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        EventBlocks({1, 2});
    }
};
} // namespace Tolva_TriggerTestSupport

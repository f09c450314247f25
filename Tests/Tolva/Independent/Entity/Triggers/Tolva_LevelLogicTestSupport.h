#pragma once
// Shared by the tests of the level-logic entities (flow graph block, media
// and look-at triggers, console-variable entities): copies of what reached
// this machine's server and client message handlers, and a local server
// fixture that records them.
#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_TriggerTestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"

#include <cstring>
#include <iterator>
#include <vector>

namespace Tolva_LevelLogicTestSupport
{
typedef std::vector<unsigned char> Bytes;

struct Handled
{
    unsigned short usMsgID = 0;
    unsigned int uTarget = 0;
    unsigned int uEntity = 0;
    bool bGuaranteed = false;
    Bytes xPayload;
};

inline std::vector<Handled> g_xServerHandled;
inline std::vector<Handled> g_xClientHandled;

inline Handled Copy(Tolva_Message const* pxMessage)
{
    Handled xCopy;
    xCopy.usMsgID = pxMessage->usMsgID;
    xCopy.uTarget = pxMessage->uTargetGuid;
    xCopy.uEntity = pxMessage->uEntityGuid;
    xCopy.bGuaranteed = pxMessage->bGuaranteed;
    if (pxMessage->pData)
    {
        unsigned char const* const pucData = static_cast<unsigned char const*>(pxMessage->pData);
        xCopy.xPayload.assign(pucData, pucData + pxMessage->uDataSize);
    }
    return xCopy;
}
inline bool RecordServer(Tolva_Message const* pxMessage)
{
    g_xServerHandled.push_back(Copy(pxMessage));
    return true;
}
inline bool RecordClient(Tolva_Message const* pxMessage)
{
    g_xClientHandled.push_back(Copy(pxMessage));
    return true;
}

using Tolva_TriggerTestSupport::Written;

// A message with a copy of the bytes as payload, to a handler directly.
inline Tolva_Message* MakeWithPayload(unsigned short usMsgID, unsigned int uGuid, Bytes const& xPayload)
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, static_cast<unsigned int>(xPayload.size()), 0, nullptr);
    if (pxMessage && !xPayload.empty())
        std::memcpy(pxMessage->pData, xPayload.data(), xPayload.size());
    pxMessage->uTargetGuid = uGuid;
    pxMessage->uEntityGuid = uGuid;
    return pxMessage;
}

// Hands the entity a message with the payload directly; answers whether it
// was handled.
inline bool Deliver(Tolva_Entity& rxEntity, unsigned short usMsgID, Bytes const& xPayload = {})
{
    Tolva_Message* const pxMessage = MakeWithPayload(usMsgID, rxEntity.GetGuid(), xPayload);
    bool const bHandled = rxEntity.HandleMessage(pxMessage);
    Tolva_Network::DestroyMessage(pxMessage);
    return bHandled;
}

template <class T>
void Append(Bytes& rxOut, T const& xValue)
{
    unsigned char const* const pucValue = reinterpret_cast<unsigned char const*>(&xValue);
    rxOut.insert(rxOut.end(), pucValue, pucValue + sizeof xValue);
}

// The trigger fixture (receivers 13, 50, 7000 to 7003) with recording
// handlers; the client messages of the music system and the movie player
// (107, 134, 227) are recorded in their place, whichever systems took them.
class Fixture : public Tolva_TriggerTestSupport::Fixture
{
protected:
    static constexpr unsigned short kausRecorded[] = {107, 134, 227};

    void SetUp() override
    {
        Tolva_TriggerTestSupport::Fixture::SetUp();
        g_xServerHandled.clear();
        g_xClientHandled.clear();
        Tolva_Network::Initialise(false, true, &RecordServer, &RecordClient, 1, 1, 1, nullptr);
        for (unsigned int u = 0; u < std::size(kausRecorded); ++u)
        {
            m_apfnSaved[u] = Tolva_Network_MessageTable::Find(Tolva_Network_MessageTable::CLIENT, kausRecorded[u]);
            Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::CLIENT, kausRecorded[u], &RecordClient);
        }
    }
    void TearDown() override
    {
        for (unsigned int u = 0; u < std::size(kausRecorded); ++u)
            Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::CLIENT, kausRecorded[u], m_apfnSaved[u]);
        g_xServerHandled.clear();
        g_xClientHandled.clear();
        Tolva_TriggerTestSupport::Fixture::TearDown();
    }
    Tolva_Network_MessageTable::Handler m_apfnSaved[std::size(kausRecorded)] = {};
};
} // namespace Tolva_LevelLogicTestSupport

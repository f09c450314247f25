// The game's half of the brains' queued-message flush: brains (and what they
// call on worker threads) queue their messages with the framework's brain
// storage system, which hands each record to these two hooks on the main
// thread. The plain payloads (gamescene template data 61 and sequence data
// 162, dialogue requests 195, propagated reactions 0x8036, 0x813E) go out as
// engine messages of their fixed sizes, addressed by the record's two words
// (receiver, sender), and sent reliably. The sequence kinds (230, 0x8124)
// belong to the game's animation-layer sequences, not built yet: the send
// hook answers false for them and for every other identifier, so nothing is
// sent. The destroy hook frees what it knows: the plain payloads, the
// behaviour decorators' messages (130, plain 4-byte payloads nothing here
// sends) and the layer requests (230), whose payload is a sequence-data
// object; every other identifier is left alone.
//
// Threads: main thread (the framework's flush after the brains' update).
#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Tolva/Independent/Animation/Tolva_AnimLayer_SequenceData.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>
#include <new>

namespace ZT_Brain_QueuedMessages_Local
{
namespace
{
// The payload size of a plain queued message; 0 for the other identifiers.
unsigned int PlainPayloadSize(unsigned int uMessageID)
{
    switch (uMessageID)
    {
    case 61:
        return 40;
    case 162:
    case 195:
    case 0x8036:
        return 8;
    case 0x813E:
        return 4;
    default:
        return 0;
    }
}
} // namespace
} // namespace ZT_Brain_QueuedMessages_Local

bool Kovo_Brain_StorageSystem::Project_SendQueuedMessage(Kovo_Brain_QueuedMessage& rxRecord)
{
    unsigned int const uSize = ZT_Brain_QueuedMessages_Local::PlainPayloadSize(rxRecord.m_uMessageID);
    if (uSize == 0)
        return false;
    if (rxRecord.m_pData)
    {
        // The network owns the payload it sends: the record's data is freed
        // straight after.
        if (Tolva_Message* pxMessage = Tolva_Network::CreateMessage(static_cast<unsigned short>(rxRecord.m_uMessageID), uSize, 0, nullptr))
        {
            if (pxMessage->pData)
            {
                std::memcpy(pxMessage->pData, rxRecord.m_pData, uSize);
                pxMessage->uTargetGuid = rxRecord.m_uFirstGuid;
                pxMessage->uEntityGuid = rxRecord.m_uSecondGuid;
                Tolva_Network::Send(pxMessage, true, true);
            }
            else
                Tolva_Network::DestroyMessage(pxMessage);
        }
    }
    ::operator delete(rxRecord.m_pData);
    rxRecord.m_pData = nullptr;
    return true;
}

bool Kovo_Brain_StorageSystem::Project_DestroyQueuedMessage(Kovo_Brain_QueuedMessage& rxRecord)
{
    constexpr unsigned int kuDecoratorMessage = 130;
    constexpr unsigned int kuLayerRequest = 230;
    if (rxRecord.m_uMessageID == kuLayerRequest)
    {
        delete static_cast<Tolva_AnimLayer_SequenceData_Base*>(rxRecord.m_pData);
        rxRecord.m_pData = nullptr;
        return true;
    }
    if (ZT_Brain_QueuedMessages_Local::PlainPayloadSize(rxRecord.m_uMessageID) == 0 && rxRecord.m_uMessageID != kuDecoratorMessage)
        return false;
    ::operator delete(rxRecord.m_pData);
    rxRecord.m_pData = nullptr;
    return true;
}

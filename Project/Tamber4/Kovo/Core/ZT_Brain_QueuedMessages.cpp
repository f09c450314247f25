// The game's half of the brains' queued-message flush: brains (and what they
// call on worker threads) queue their messages with the framework's brain
// storage system, which hands each record to these two hooks on the main
// thread. The plain payloads (gamescene template data 61 and sequence data
// 162, dialogue requests 195, propagated reactions 0x8036, 0x813E) go out as
// engine messages of their fixed sizes, addressed by the record's two words
// (receiver, sender), and sent reliably. The layer requests (230) carry a
// sequence-data object: the game's sequence manager sends the start-sequence
// message for the record's first word with the record's third word as the
// sequence. A flagged 0x8036 (a rousing that may move an investigation,
// Kovo_Project_Brain::QueueRousingReaction) is not sent: vision's
// neighbours deliver it (DeliverRousing). The context-sequence data
// (0x8124) is a memory chunk stream holding a record's stream form: it goes out as a message of the stream's
// size (none above the transport's payload limit), addressed as the plain
// kinds. Every other identifier is refused. The
// destroy hook frees what it knows: the plain payloads, the behaviour
// decorators' messages (130, plain 4-byte payloads nothing here sends), the
// layer requests' objects and the streams; every other identifier is left
// alone.
//
// Threads: main thread (the framework's flush after the brains' update).
#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_Animation_Layer_SequenceManager.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/Animation/Tolva_AnimLayer_SequenceData.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"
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
constexpr unsigned int kuLayerRequest = 230;
constexpr unsigned int kuTriggerAIReaction = 0x8036;
constexpr unsigned int kuContextSequenceData = 0x8124;
constexpr unsigned int kuNoMachine = 999;

// A message of that identifier with a copy of the bytes, addressed by the
// record's words and sent reliably; nothing when none can be made.
void SendCopy(Kovo_Brain_StorageSystem::Kovo_Brain_QueuedMessage const& rxRecord, void const* pBytes, unsigned int uSize)
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(static_cast<unsigned short>(rxRecord.m_uMessageID), uSize, 0, nullptr);
    if (!pxMessage)
        return;
    if (!pxMessage->pData)
    {
        Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    std::memcpy(pxMessage->pData, pBytes, uSize);
    pxMessage->uTargetGuid = rxRecord.m_uFirstGuid;
    pxMessage->uEntityGuid = rxRecord.m_uSecondGuid;
    Tolva_Network::Send(pxMessage, true, true);
}
} // namespace
} // namespace ZT_Brain_QueuedMessages_Local

bool Kovo_Brain_StorageSystem::Project_SendQueuedMessage(Kovo_Brain_QueuedMessage& rxRecord)
{
    using namespace ZT_Brain_QueuedMessages_Local;
    if (rxRecord.m_uMessageID == kuLayerRequest)
    {
        auto* pxData = static_cast<Tolva_AnimLayer_SequenceData_Base*>(rxRecord.m_pData);
        if (pxData)
        {
            ZT_Animation_Layer_SequenceManager::SendStartSequenceMessage(rxRecord.m_uFirstGuid, rxRecord.m_uThirdWord, rxRecord.m_bFlag, pxData,
                                                                         false, kuNoMachine);
            Kovo_Project_Brain::NoteLayerRequestSent(rxRecord.m_uThirdWord);
        }
        delete pxData;
        rxRecord.m_pData = nullptr;
        return true;
    }
    if (rxRecord.m_uMessageID == kuContextSequenceData)
    {
        auto* pxStream = static_cast<Tolva_Chunk_Memory_Stream*>(rxRecord.m_pData);
        // A stream larger than one message can carry is not sent (a
        // message over the transport's payload limit would be cut).
        if (pxStream && pxStream->GetBuffer() && pxStream->GetPosition() > 0 &&
            pxStream->GetPosition() <= Tolva_NetTransport_System::kuMaxPayloadBytes)
            SendCopy(rxRecord, pxStream->GetBuffer(), pxStream->GetPosition());
        delete pxStream;
        rxRecord.m_pData = nullptr;
        return true;
    }
    if (rxRecord.m_uMessageID == kuTriggerAIReaction && rxRecord.m_bFlag)
    {
        // A rousing that may move an investigation: vision's neighbours ask
        // the brain here and follow its answer.
        unsigned int uReaction = 0;
        if (rxRecord.m_pData)
            std::memcpy(&uReaction, rxRecord.m_pData, sizeof(uReaction));
        ::operator delete(rxRecord.m_pData);
        rxRecord.m_pData = nullptr;
        ZT_Knowledge_VisionNeighbours::Get().DeliverRousing(rxRecord.m_uFirstGuid, rxRecord.m_uSecondGuid, uReaction, rxRecord.m_uThirdWord);
        return true;
    }
    unsigned int const uSize = PlainPayloadSize(rxRecord.m_uMessageID);
    if (uSize == 0)
        return false;
    // The network owns the payload it sends: the record's data is freed
    // straight after.
    if (rxRecord.m_pData)
        SendCopy(rxRecord, rxRecord.m_pData, uSize);
    ::operator delete(rxRecord.m_pData);
    rxRecord.m_pData = nullptr;
    return true;
}

bool Kovo_Brain_StorageSystem::Project_DestroyQueuedMessage(Kovo_Brain_QueuedMessage& rxRecord)
{
    using namespace ZT_Brain_QueuedMessages_Local;
    constexpr unsigned int kuDecoratorMessage = 130;
    if (rxRecord.m_uMessageID == kuLayerRequest)
    {
        delete static_cast<Tolva_AnimLayer_SequenceData_Base*>(rxRecord.m_pData);
        rxRecord.m_pData = nullptr;
        return true;
    }
    if (rxRecord.m_uMessageID == kuContextSequenceData)
    {
        delete static_cast<Tolva_Chunk_Memory_Stream*>(rxRecord.m_pData);
        rxRecord.m_pData = nullptr;
        return true;
    }
    if (PlainPayloadSize(rxRecord.m_uMessageID) == 0 && rxRecord.m_uMessageID != kuDecoratorMessage)
        return false;
    ::operator delete(rxRecord.m_pData);
    rxRecord.m_pData = nullptr;
    return true;
}

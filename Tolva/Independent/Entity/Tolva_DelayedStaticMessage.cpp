/*
 * Copies messages into delayed queue entries and moves those entries to and from a chunk stream.
 * Reader and writer handle the same fields in the same order, so a change to one needs the same
 * change in the other. Reading fills a separate message and touches the entry only after the last
 * field has arrived.
 */
#include "Tolva/Independent/Entity/Tolva_DelayedStaticMessage.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageNode.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace Tolva_DelayedStaticMessage_Local
{
namespace
{
// Receivers read a payload as their type's record: a saved payload that
// stops short of it would have them read past its end.
bool IsShorterThanItsRecord(unsigned short usType, unsigned short usLength)
{
    Tolva_StaticMessageNode const* const pxNode = Tolva_StaticMessage_System::GetMessageNode(usType);
    // These cases have no fixed size to compare: no payload at all, an unregistered type, or a
    // type sized by its stored length. Otherwise, with a 16-byte record, 12 bytes are refused
    // while 16 or 20 pass.
    if (usLength == 0 || !pxNode || pxNode->IsSizedByStoredLength())
        return false;
    Tolva_StaticMessage const xNone;
    unsigned int const uRecordSize = pxNode->GetDataSize(xNone);
    if (usLength >= uRecordSize)
        return false;
    Tolva_CommandConsole::Printf("Delayed static message of type %u: %u payload bytes, shorter than its %u-byte record; refused", usType,
                                 usLength, uRecordSize);
    return true;
}
} // namespace
} // namespace Tolva_DelayedStaticMessage_Local

void Tolva_DelayedStaticMessage::SetMessage(Tolva_StaticMessage const& rxMessage)
{
    m_pxMessage = std::make_unique<Tolva_StaticMessage>(rxMessage);
}

bool Tolva_DelayedStaticMessage::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    auto pxMessage = std::make_unique<Tolva_StaticMessage>();
    unsigned short usLength = 0;
    // The checks run left to right in stream order, and the length is tested before
    // AllocateMessageData acts on it.
    if (!xIn.Read(pxMessage->m_usMessageID) || !xIn.Read(usLength) || !xIn.Read(pxMessage->m_uTargetGuid) ||
        !xIn.Read(pxMessage->m_fDelay) || !xIn.Read(pxMessage->m_fProbability) || !xIn.Read(pxMessage->m_uExtraWord) ||
        !xIn.HasRoomFor(usLength, 1) || Tolva_DelayedStaticMessage_Local::IsShorterThanItsRecord(pxMessage->m_usMessageID, usLength))
        return false;
    pxMessage->AllocateMessageData(usLength, false);
    float fRemaining = 0.0f;
    unsigned int uSender = 0;
    if ((usLength && !xIn.ReadBytes(pxMessage->GetData(), usLength)) || !xIn.Read(fRemaining) || !xIn.Read(uSender))
        return false;
    // From here nothing can fail. m_uIndex keeps its value, since the record doesn't carry it.
    m_pxMessage = std::move(pxMessage);
    m_fRemainingTime = fRemaining;
    m_uSenderGuid = uSender;
    return true;
}

void Tolva_DelayedStaticMessage::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    if (!m_pxMessage)
        return;
    Tolva_StaticMessage const& rxMessage = *m_pxMessage;
    // Without data the length goes out as 0 whatever m_usDataLength says; otherwise the reader
    // would take the remaining time and sender guid for payload.
    unsigned short const usLength = rxMessage.GetData() ? rxMessage.m_usDataLength : static_cast<unsigned short>(0);
    rxStream << rxMessage.m_usMessageID << usLength << rxMessage.m_uTargetGuid << rxMessage.m_fDelay << rxMessage.m_fProbability
             << rxMessage.m_uExtraWord;
    if (usLength)
        rxStream.Write(usLength, rxMessage.GetData());
    rxStream << m_fRemainingTime << m_uSenderGuid;
}

/*
 * Keeps the level's message blocks and holds delayed messages until their time runs out, then
 * turns each into a network message. QueueMessage and Update share one fixed array: waiting
 * messages grow up from entry 0, due ones are collected at the far end, and two counts say how
 * long each group is. Update counts down and sorts before it sends, because delivery can call back
 * into QueueMessage or ResetDelayedMessages. A queued message is therefore taken out of its entry
 * before SendMessage runs.
 */
#include "Tolva/Independent/Entity/Tolva_StaticMessage_Handler.h"

#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace Tolva_StaticMessage_Handler_Local
{
namespace
{
// A NaN time counts as due before every other.
float DueKey(float fTime) { return std::isnan(fTime) ? -std::numeric_limits<float>::infinity() : fTime; }
} // namespace
} // namespace Tolva_StaticMessage_Handler_Local

void Tolva_StaticMessage_Handler::Initialise()
{
    m_xBlocks.clear();
    ResetDelayedMessages();
}

void Tolva_StaticMessage_Handler::SetupStorageSpace(unsigned int uCount)
{
    // The swap hands the old blocks to the temporary, which destroys them at the end of the
    // statement, so pointers obtained from GetMessageBlock dangle afterwards.
    std::vector<Tolva_StaticMessageBlock>(uCount).swap(m_xBlocks);
}

Tolva_StaticMessageBlock* Tolva_StaticMessage_Handler::GetMessageBlock(unsigned short usIndex)
{
    if (usIndex == kusNoBlock || usIndex >= m_xBlocks.size())
        return nullptr;
    return &m_xBlocks[usIndex];
}

void Tolva_StaticMessage_Handler::SendMessage(Tolva_StaticMessage const& rxMessage, unsigned int uSenderGuid)
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(rxMessage.m_usMessageID, rxMessage.m_usDataLength, 0, nullptr);
    if (!pxMessage)
        return;
    pxMessage->uTargetGuid = rxMessage.m_uTargetGuid;
    pxMessage->uEntityGuid = uSenderGuid;
    if (rxMessage.m_usDataLength && pxMessage->pData)
    {
        // CreateMessage was given no data, so the payload is filled here; a message with a length
        // but no data goes out as that many zero bytes.
        if (rxMessage.GetData())
            std::memcpy(pxMessage->pData, rxMessage.GetData(), rxMessage.m_usDataLength);
        else
            std::memset(pxMessage->pData, 0, rxMessage.m_usDataLength);
    }
    Tolva_Network::Send(pxMessage, true, true);
}

void Tolva_StaticMessage_Handler::QueueMessage(Tolva_StaticMessage const& rxMessage, unsigned int uSenderGuid, unsigned int uIndex,
                                               float fExtraDelay)
{
    using Tolva_StaticMessage_Handler_Local::DueKey;
    // A due time of zero or less is still queued while there is room and goes out in the next
    // Update.
    float const fDue = rxMessage.m_fDelay + fExtraDelay;
    int iEntry = -1;
    std::unique_ptr<Tolva_StaticMessage> pxEvicted;
    unsigned int uEvictedSender = 0;
    if (m_iNumPending + m_iNumDispatch < kiMaxDelayed)
        iEntry = m_iNumPending++;
    else
    {
        // Full: the pending entry due first makes room, unless the new
        // message is due no later than all of them.
        for (int i = 0; i < m_iNumPending; ++i)
        {
            float const fKey = DueKey(m_axEntries[i].m_fRemainingTime);
            // With pending times 0.5 and 2.0, a new message due in 1.0 evicts the 0.5 one. A new
            // one due in 0.5 or less finds no earlier entry, leaves iEntry at -1 and is sent
            // itself.
            if (fKey < DueKey(fDue) && (iEntry < 0 || fKey < DueKey(m_axEntries[iEntry].m_fRemainingTime)))
                iEntry = i;
        }
        if (iEntry < 0)
        {
            SendMessage(rxMessage, uSenderGuid);
            return;
        }
        // Message and sender are saved before SetMessage and the assignments below overwrite the
        // entry.
        pxEvicted = m_axEntries[iEntry].TakeMessage();
        uEvictedSender = m_axEntries[iEntry].m_uSenderGuid;
    }
    Tolva_DelayedStaticMessage& rxEntry = m_axEntries[iEntry];
    rxEntry.SetMessage(rxMessage);
    rxEntry.m_uIndex = uIndex;
    rxEntry.m_uSenderGuid = uSenderGuid;
    rxEntry.m_fRemainingTime = fDue;
    // Sent last, once the new entry is complete, since the receiver may queue or reset in turn.
    if (pxEvicted)
        SendMessage(*pxEvicted, uEvictedSender);
}

void Tolva_StaticMessage_Handler::Update()
{
    float const fStep = Tolva_Timers::GetGameTime();
    m_iNumDispatch = 0;
    for (int i = 0; i < m_iNumPending;)
    {
        Tolva_DelayedStaticMessage& rxEntry = m_axEntries[i];
        rxEntry.m_fRemainingTime -= fStep;
        if (rxEntry.m_fRemainingTime > 0.0f)
        {
            ++i;
            continue;
        }
        // Due (a NaN time too): to the top, the last pending one into its place.
        std::swap(m_axEntries[kiMaxDelayed - 1 - m_iNumDispatch], rxEntry);
        ++m_iNumDispatch;
        --m_iNumPending;
        if (i != m_iNumPending)
            std::swap(m_axEntries[i], m_axEntries[m_iNumPending]);
    }
    if (m_iNumDispatch == 0)
        return;
    std::sort(m_axEntries + (kiMaxDelayed - m_iNumDispatch), m_axEntries + kiMaxDelayed,
              [](Tolva_DelayedStaticMessage const& rxA, Tolva_DelayedStaticMessage const& rxB) { return DelayedMessageSort(rxA, rxB) < 0; });
    // Receivers may queue further messages (into the pending entries, below
    // the unsent dispatch entries) or reset the queue.
    while (m_iNumDispatch > 0)
    {
        Tolva_DelayedStaticMessage& rxEntry = m_axEntries[kiMaxDelayed - m_iNumDispatch];
        // Counted off before the send, so a receiver that queues a message finds this slot free,
        // and a reset that zeroes the count ends the loop.
        --m_iNumDispatch;
        // Held locally, the message outlives a reuse or reset of its entry during the send.
        std::unique_ptr<Tolva_StaticMessage> const pxMessage = rxEntry.TakeMessage();
        if (pxMessage)
            SendMessage(*pxMessage, rxEntry.m_uSenderGuid);
    }
}

void Tolva_StaticMessage_Handler::ResetDelayedMessages()
{
    for (Tolva_DelayedStaticMessage& rxEntry : m_axEntries)
        rxEntry = Tolva_DelayedStaticMessage();
    m_iNumPending = 0;
    m_iNumDispatch = 0;
}

void Tolva_StaticMessage_Handler::Shutdown()
{
    ResetDelayedMessages();
    while (!m_xBlocks.empty())
        m_xBlocks.pop_back();
    std::vector<Tolva_StaticMessageBlock>().swap(m_xBlocks);
}

int Tolva_StaticMessage_Handler::DelayedMessageSort(Tolva_DelayedStaticMessage const& rxA, Tolva_DelayedStaticMessage const& rxB)
{
    using Tolva_StaticMessage_Handler_Local::DueKey;
    // Comparing raw NaN values would break the strict ordering std::sort requires; the key makes
    // them equal to each other and lower than any finite time.
    float const fA = DueKey(rxA.m_fRemainingTime), fB = DueKey(rxB.m_fRemainingTime);
    if (fA != fB)
        return fA < fB ? -1 : 1;
    if (rxA.m_uIndex != rxB.m_uIndex)
        return rxA.m_uIndex < rxB.m_uIndex ? -1 : 1;
    // Equal time and index leave the order open, as std::sort is not stable.
    return 0;
}

bool Tolva_StaticMessage_Handler::RestoreDelayedMessages(std::vector<Tolva_DelayedStaticMessage>& rxEntries)
{
    if (rxEntries.size() > static_cast<unsigned int>(kiMaxDelayed))
        return false;
    ResetDelayedMessages();
    for (Tolva_DelayedStaticMessage& rxEntry : rxEntries)
    {
        // The stored index is overwritten by the list position, so entries with equal times go out
        // in list order.
        rxEntry.m_uIndex = static_cast<unsigned int>(m_iNumPending);
        m_axEntries[m_iNumPending++] = std::move(rxEntry);
    }
    return true;
}

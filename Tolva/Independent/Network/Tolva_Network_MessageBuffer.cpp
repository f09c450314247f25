/*
 * Gathers small messages for each machine so that several travel as one. The manager keeps two
 * buffers per machine and picks one by the message's guaranteed flag; the buffer drops what no
 * player there should get, holds back entries for entities not yet created there, and packs the
 * rest. Packed messages wait until the next one does not fit or FlushAll is called, so a caller
 * must flush regularly for them to leave. Flush sends a lone message under its own identifier and
 * several as one batch.
 */
#include "Tolva/Independent/Network/Tolva_Network_MessageBuffer.h"

#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_MessageHeader.h"
#include "Tolva/Independent/Network/Tolva_MessagePacking.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Network/Tolva_Network_CreateHold.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageBuffer_Manager.h"

#include <initializer_list>
#include <new>

Tolva_Network_MessageBuffer::Tolva_Network_MessageBuffer(int iMachine, bool bGuaranteed)
    : m_iMachine(iMachine), m_bGuaranteed(bGuaranteed)
{
}

void Tolva_Network_MessageBuffer::AddMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return;
    // Only a server sending to a client machine filters. One player who should get the message is
    // enough; a machine with no players gets nothing.
    if (m_iMachine != 0 && Tolva_Network::IsServer())
    {
        unsigned int const uPlayers = Tolva_Network::GetNumPlayersOnMachine(m_iMachine);
        bool bWanted = false;
        for (unsigned int i = 0; i < uPlayers && !bWanted; ++i)
            bWanted = Tolva_Network::ShouldMessageBeSentToClient(pxMessage, Tolva_Network::GetPlayerOnMachine(m_iMachine, i));
        if (!bWanted)
            return;
        // The hold reads network state that belongs to the main thread, so on another thread the
        // package goes on whole.
        if (pxMessage->usMsgID == Tolva_Network::kusMsgUpdatePackage && Tolva_Core::Platform_IsMainThread() &&
            AddHeldBackPackage(*pxMessage))
            return;
    }
    AddWantedMessage(pxMessage);
}

void Tolva_Network_MessageBuffer::AddWantedMessage(Tolva_Message const* pxMessage)
{
    // Messages from other threads bypass the buffer, whose fields have no lock here. Large
    // payloads also go out on their own.
    if (!Tolva_Core::Platform_IsMainThread() || pxMessage->uDataSize > kuLargestBatchedPayload)
    {
        SendMessageToMyDestination(pxMessage);
        return;
    }
    if (PackIntoFreeSpace(pxMessage))
        return;
    // The failed attempt did not advance the used size, so the flush sends only whole messages and
    // the second attempt has the entire buffer.
    Flush();
    PackIntoFreeSpace(pxMessage);   // a message that fits nowhere is dropped
}

// True means the package has been dealt with, even if nothing was sent, and the caller must not
// add the original. False means the original should go on unchanged.
bool Tolva_Network_MessageBuffer::AddHeldBackPackage(Tolva_Message const& rxPackage)
{
    unsigned char aucKept[kuBufferBytes];
    unsigned int uBytes = 0;
    switch (Tolva_Network_CreateHold::HoldBackUncreatedEntries(rxPackage, m_iMachine, aucKept, kuBufferBytes, uBytes))
    {
    case Tolva_Network_CreateHold::Package::kSendAsItIs:
        return false;
    case Tolva_Network_CreateHold::Package::kSendNothing:
        return true;
    case Tolva_Network_CreateHold::Package::kSendKept:
        break;
    }
    Tolva_Message xKept = rxPackage;
    // The kept bytes live in this stack frame, so the copy must not count as their owner.
    xKept.bOwnsData = false;
    xKept.pData = aucKept;
    xKept.uDataSize = uBytes;
    // Calling AddMessage instead would repeat the player filter and put the package through the
    // hold again.
    AddWantedMessage(&xKept);
    return true;
}

bool Tolva_Network_MessageBuffer::PackIntoFreeSpace(Tolva_Message const* pxMessage)
{
    // Packs behind the messages already there. The result is the number of bytes written, and 0
    // means the message was not packed, in which case the used size and the count stay as they
    // are.
    unsigned int const uBytes =
        Tolva_MessagePacking::PackMessageToBuffer(m_aucBuffer + m_uUsedBytes, kuBufferBytes - m_uUsedBytes, *pxMessage);
    if (!uBytes)
        return false;
    m_uUsedBytes += uBytes;
    ++m_uNumMessages;
    return true;
}

void Tolva_Network_MessageBuffer::Flush()
{
    if (!m_uUsedBytes)
        return;
    Tolva_Message* pxMessage = nullptr;
    // A lone message needs no batch around it, so it is unpacked again and rebuilt as an ordinary
    // message.
    if (m_uNumMessages == 1)
    {
        Tolva_MessageHeader xHeader;
        unsigned int uPackedSize = 0;
        unsigned char const* pucPayload =
            Tolva_MessagePacking::UnpackBufferToMessageHeader(m_aucBuffer, m_uUsedBytes, m_bGuaranteed, xHeader, uPackedSize);
        if (pucPayload)
        {
            // A field-encoded record goes on as the bytes it was packed into.
            unsigned int const uSize = uPackedSize ? uPackedSize : xHeader.GetDataSize();
            pxMessage = Tolva_Network::CreateMessage(xHeader.usMsgID, uSize, xHeader.usEntityClassification,
                                                     uSize ? pucPayload : nullptr);
            if (pxMessage)
            {
                // CreateMessage is given only the identifier, size, classification and payload, so
                // the remaining header fields are carried over by hand.
                pxMessage->uTargetGuid = xHeader.uTargetGuid;
                pxMessage->uEntityGuid = xHeader.uEntityGuid;
                pxMessage->fTime = xHeader.fTime;
            }
        }
    }
    else
    {
        pxMessage = Tolva_Network::CreateMessage(Tolva_Network::kusMsgBatch, m_uUsedBytes, 0, m_aucBuffer);
        if (pxMessage)
            pxMessage->uEntityGuid = Tolva_Network::IsServer() ? 0u : 1u;
    }
    if (pxMessage)
    {
        // One flag fits the whole batch because the manager sorts messages into buffers by it.
        pxMessage->bGuaranteed = m_bGuaranteed;
        SendMessageToMyDestination(pxMessage);
        Tolva_Network::DestroyMessage(pxMessage);
    }
    // The buffer is emptied even when unpacking or creating the message failed. Those messages are
    // lost, but the space is free for the next ones.
    m_uUsedBytes = 0;
    m_uNumMessages = 0;
}

// Machine 0 stands for the server; any other index is a client machine.
void Tolva_Network_MessageBuffer::SendMessageToMyDestination(Tolva_Message const* pxMessage) const
{
    if (m_iMachine == 0)
        Tolva_Network::Platform_SendMessageToServer(pxMessage);
    else
        Tolva_Network::Platform_SendMessageToClientMachine(pxMessage, m_iMachine);
}

// ---------------------------------------------------------------------------
Tolva_Network_MessageBuffer_Manager::Tolva_Network_MessageBuffer_Manager(unsigned int uNumMachines)
{
    m_ppxUnguaranteed = new (std::nothrow) Tolva_Network_MessageBuffer*[uNumMachines]();
    m_ppxGuaranteed = new (std::nothrow) Tolva_Network_MessageBuffer*[uNumMachines]();
    if (!m_ppxUnguaranteed || !m_ppxGuaranteed)
        return;
    // Set only once both arrays exist, because GetBuffer, FlushAll and the destructor rely on this
    // count before they index them.
    m_uNumMachines = uNumMachines;
    for (unsigned int i = 0; i < uNumMachines; ++i)
    {
        // A failed allocation leaves a null entry, which AddMessage and FlushAll skip.
        m_ppxUnguaranteed[i] = new (std::nothrow) Tolva_Network_MessageBuffer(static_cast<int>(i), false);
        m_ppxGuaranteed[i] = new (std::nothrow) Tolva_Network_MessageBuffer(static_cast<int>(i), true);
    }
}

Tolva_Network_MessageBuffer_Manager::~Tolva_Network_MessageBuffer_Manager()
{
    for (unsigned int i = 0; i < m_uNumMachines; ++i)
    {
        delete m_ppxUnguaranteed[i];
        delete m_ppxGuaranteed[i];
    }
    delete[] m_ppxUnguaranteed;
    delete[] m_ppxGuaranteed;
}

// Null for an index out of range or a buffer that could not be allocated. The sign is checked
// first, as the cast would turn a negative index into a huge one.
Tolva_Network_MessageBuffer* Tolva_Network_MessageBuffer_Manager::GetBuffer(int iMachine, bool bGuaranteed) const
{
    if (iMachine < 0 || static_cast<unsigned int>(iMachine) >= m_uNumMachines)
        return nullptr;
    return bGuaranteed ? m_ppxGuaranteed[iMachine] : m_ppxUnguaranteed[iMachine];
}

void Tolva_Network_MessageBuffer_Manager::AddMessage(Tolva_Message const* pxMessage, int iMachine)
{
    if (!pxMessage)
        return;
    // Without a buffer the message is dropped and the caller is not told.
    if (Tolva_Network_MessageBuffer* pxBuffer = GetBuffer(iMachine, pxMessage->bGuaranteed))
        pxBuffer->AddMessage(pxMessage);
}

void Tolva_Network_MessageBuffer_Manager::FlushAll()
{
    // Goes machine by machine, the unguaranteed buffer before the guaranteed one.
    for (unsigned int i = 0; i < m_uNumMachines; ++i)
        for (Tolva_Network_MessageBuffer* pxBuffer : { m_ppxUnguaranteed[i], m_ppxGuaranteed[i] })
            if (pxBuffer)
                pxBuffer->Flush();
}

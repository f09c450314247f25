/*
 * Keeps the packets in a dense array beside a tree that maps each sequence number to its slot
 * index. AddMessage, RemoveMessage and Reset change the array, the tree and the byte total
 * together, since a stale index in the tree would lead a later removal to the wrong packet.
 * SendRetries walks the array and leaves the packets in place until RemoveMessage or Reset frees
 * them.
 */
#include "Tolva/Independent/Network/Tolva_Network_Buffer.h"

#include "Tolva/Independent/Network/Tolva_NetSocket.h"
#include "Tolva/Independent/Network/Tolva_NetWire.h"
#include "Tolva/Independent/Network/Tolva_Network_MachineInfo.h"

#include <cstdlib>

Tolva_Network_Buffer::Tolva_Network_Buffer() : m_xTree(kuMaxMessages) {}

Tolva_Network_Buffer::~Tolva_Network_Buffer()
{
    Reset();
}

void Tolva_Network_Buffer::UpdateUsage()
{
    // The fuller of the two limits counts: 64 of 128 messages and 4096 of 16384 bytes give 0.5 and
    // 0.25, so the usage is 0.5.
    float const fByCount = static_cast<float>(m_uCount) / static_cast<float>(kuMaxMessages);
    float const fByBytes = static_cast<float>(m_uTotalBytes) / static_cast<float>(kuMaxBytes);
    m_fUsage = fByCount > fByBytes ? fByCount : fByBytes;
    if (m_fUsage > m_fPeakUsage)
        m_fPeakUsage = m_fUsage;
}

bool Tolva_Network_Buffer::AddMessage(unsigned uTime, unsigned char* pBytes, unsigned uSize)
{
    // At least two bytes are needed because the sequence number is read from the first 16 bits.
    if (!pBytes || uSize < 2 || m_uTotalBytes + uSize > kuMaxBytes || m_uCount >= kuMaxMessages)
        return false;
    // The insert comes before any other change, so a refused sequence number leaves the buffer as
    // it was and the bytes with the caller.
    if (!m_xTree.Insert(Tolva_NetWire::Get16(pBytes), m_uCount))
        return false;
    m_axSlots[m_uCount] = Slot{uTime, pBytes, uSize};
    ++m_uCount;
    m_uTotalBytes += uSize;
    UpdateUsage();
    return true;
}

bool Tolva_Network_Buffer::RemoveMessage(unsigned short usSequence)
{
    unsigned* puSlot = m_xTree.Find(usSequence);
    if (!puSlot)
        return false;
    // Copied out first, because puSlot points into the tree that Remove is about to change.
    unsigned const uSlot = *puSlot;
    m_xTree.Remove(usSequence);
    m_uTotalBytes -= m_axSlots[uSlot].uSize;
    std::free(m_axSlots[uSlot].pBytes);
    unsigned const uLast = --m_uCount;
    if (uSlot != uLast)
    {
        // The last packet fills the gap to keep the slots dense. With 5 packets, removing slot 1
        // moves slot 4 there, and the tree entry of the moved packet changes from 4 to 1.
        m_axSlots[uSlot] = m_axSlots[uLast];
        if (unsigned* puMoved = m_xTree.Find(Tolva_NetWire::Get16(m_axSlots[uSlot].pBytes)))
            *puMoved = uSlot;
    }
    m_axSlots[uLast] = Slot{};
    UpdateUsage();
    return true;
}

bool Tolva_Network_Buffer::SendRetries(unsigned uNow, Tolva_NetSocket* pxSocket, unsigned uAddress, unsigned short usPort,
                                       Tolva_Network_MachineInfo* pxMachine, unsigned uHeaderSize)
{
    // Without a socket the call succeeds only when there was nothing to send.
    if (!pxSocket)
        return m_uCount == 0;
    bool bAllSent = true;
    for (unsigned u = 0; u < m_uCount; ++u)
    {
        Slot const& rxSlot = m_axSlots[u];
        // The unsigned difference stays right when the millisecond counter wraps. A packet exactly
        // 500 ms old still waits.
        if (uNow - rxSlot.uTime <= kuRetryIntervalMs)
            continue;
        bool const bSent = pxSocket->Send(uAddress, usPort, rxSlot.pBytes, rxSlot.uSize, 1);
        if (!bSent)
            bAllSent = false;
        if (bAllSent && pxMachine)
        {
            pxMachine->CountSent(rxSlot.uSize + uHeaderSize);
            ++pxMachine->uRetries;
        }
    }
    return bAllSent;
}

void Tolva_Network_Buffer::Reset()
{
    for (unsigned u = 0; u < m_uCount; ++u)
    {
        std::free(m_axSlots[u].pBytes);
        m_axSlots[u] = Slot{};
    }
    m_uCount = 0;
    m_uTotalBytes = 0;
    m_xTree.Clear();
    // Brings the usage down to 0; the peak survives a reset.
    UpdateUsage();
}

float Tolva_Network_Buffer::GetPeakBufferUsage(bool bClear)
{
    float const fPeak = m_fPeakUsage;
    if (bClear)
        m_fPeakUsage = 0.0f;
    return fPeak;
}

/*
 * Keeps a message's owned payload buffer in step with its 16-bit length, and makes the deep copies
 * on which the copy constructor and copy assignment rely.
 */
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"

#include <cstring>

void Tolva_StaticMessage::AllocateMessageData(unsigned int uSize, bool bZero)
{
    // The length field has 16 bits: a request for 70000 bytes becomes 65535, where the bare cast
    // would wrap to 4464.
    if (uSize > 0xFFFFu)
        uSize = 0xFFFFu;
    m_usDataLength = static_cast<unsigned short>(uSize);
    if (uSize == 0)
    {
        m_pucData.reset();
        return;
    }
    m_pucData = bZero ? std::make_unique<unsigned char[]>(uSize) : std::make_unique_for_overwrite<unsigned char[]>(uSize);
}

void Tolva_StaticMessage::DeallocateMessageData()
{
    m_pucData.reset();
    m_usDataLength = 0;
}

void Tolva_StaticMessage::Copy(Tolva_StaticMessage const& rxOther)
{
    // Copying onto itself would free the payload below before it could be read.
    if (&rxOther == this)
        return;
    m_usMessageID = rxOther.m_usMessageID;
    m_uTargetGuid = rxOther.m_uTargetGuid;
    m_fDelay = rxOther.m_fDelay;
    m_fProbability = rxOther.m_fProbability;
    m_uExtraWord = rxOther.m_uExtraWord;
    m_usDataLength = rxOther.m_usDataLength;
    m_pucData.reset();
    if (m_usDataLength && rxOther.m_pucData)
    {
        m_pucData = std::make_unique_for_overwrite<unsigned char[]>(m_usDataLength);
        std::memcpy(m_pucData.get(), rxOther.m_pucData.get(), m_usDataLength);
    }
}

#include "Tolva/Independent/Entity/Tolva_DelayedStaticMessage.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"

std::vector<Tolva_DelayedStaticMessage> Tolva_DelayedStaticMessage::s_axPending[kuNumPendingLists];

bool Tolva_DelayedStaticMessage::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    Tolva_DelayedStaticMessage xRead;
    unsigned short usSize = 0;
    if (!xIn.Read(xRead.m_usType) || !xIn.Read(usSize) || !xIn.Read(xRead.m_uTarget) || !xIn.Read(xRead.m_fDelay) ||
        !xIn.Read(xRead.m_fProbability) || !xIn.Read(xRead.m_uMessageWord) || !xIn.HasRoomFor(usSize, 1))
        return false;
    xRead.m_xData.resize(usSize);
    if ((usSize && !xIn.ReadBytes(xRead.m_xData.data(), usSize)) || !xIn.Read(xRead.m_fTrailingValue) || !xIn.Read(xRead.m_uTrailingWord))
        return false;
    *this = std::move(xRead);
    return true;
}

void Tolva_DelayedStaticMessage::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    unsigned short const usSize = static_cast<unsigned short>(m_xData.size() > 0xFFFFu ? 0xFFFFu : m_xData.size());
    rxStream << m_usType << usSize << m_uTarget << m_fDelay << m_fProbability << m_uMessageWord;
    if (usSize)
        rxStream.Write(usSize, m_xData.data());
    rxStream << m_fTrailingValue << m_uTrailingWord;
}

void Tolva_DelayedStaticMessage::ResetPending()
{
    for (std::vector<Tolva_DelayedStaticMessage>& rxList : s_axPending)
        rxList.clear();
}

void Tolva_StaticMessage_System::ResetDelayedMessages()
{
    Tolva_DelayedStaticMessage::ResetPending();
}

#include "Tolva/Independent/Entity/Tolva_Entity_StaticMessageBlock.h"

#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"

void Tolva_Entity_StaticMessageBlock::SendMessages(unsigned int uSourceGuid, float fExtraDelay) const
{
    if (m_usIndex != kusNone)
        Tolva_StaticMessage_System::SendMessageBlock(m_usIndex, uSourceGuid, fExtraDelay);
}

bool Tolva_Entity_StaticMessageBlock::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, bool bDrop)
{
    Tolva_RecordReader xReader(rxStream);
    return ReadFromRecord(xReader, bDrop);
}

bool Tolva_Entity_StaticMessageBlock::ReadFromRecord(Tolva_RecordReader& rxReader, bool bDrop)
{
    unsigned short usIndex = kusNone;
    if (!rxReader.Read(usIndex))
        return false;
    m_usIndex = bDrop ? kusNone : usIndex;
    return true;
}

void Tolva_Entity_StaticMessageBlock::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const { rxStream << m_usIndex; }

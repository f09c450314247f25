/*
 * Writes and reads the stream form of the engine's two kinds of sequence data; each read must take
 * the fields in the order its write put them out.
 */
#include "Tolva/Independent/Animation/Tolva_AnimLayer_SequenceData.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

void Tolva_AnimLayer_SequenceData_Base::WriteToMessageStream(Tolva_Chunk_Stream& rxStream) const { rxStream << uint8_t(0); }

bool Tolva_AnimLayer_SequenceData_Base::ReadFromMessageStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    return xIn.Skip(1);
}

void Tolva_AnimLayer_SequenceData_PosAndDir::WriteToMessageStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << uint8_t(0) << uint8_t(0) << m_xPosition.x << m_xPosition.y << m_xPosition.z << m_xDirection.x << m_xDirection.y
             << m_xDirection.z;
}

bool Tolva_AnimLayer_SequenceData_PosAndDir::ReadFromMessageStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    // The chain stops at the first read that fails: earlier fields then hold new values, later
    // ones keep their old ones.
    return xIn.Skip(2) && xIn.Read(m_xPosition.x) && xIn.Read(m_xPosition.y) && xIn.Read(m_xPosition.z) && xIn.Read(m_xDirection.x) &&
           xIn.Read(m_xDirection.y) && xIn.Read(m_xDirection.z);
}

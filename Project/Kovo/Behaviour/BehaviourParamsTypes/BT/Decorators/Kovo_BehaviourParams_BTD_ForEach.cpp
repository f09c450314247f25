/*
 * Reads and writes the for-each record: a collection held as a meta value, then a 16-bit word. The
 * reader also accepts version 0, which has no word.
 */
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_ForEach.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

Kovo_BehaviourParams_BTD_ForEach::Kovo_BehaviourParams_BTD_ForEach(unsigned int uBehaviourTypeID)
    : Kovo_BehaviourParams_BTD_Base(kuTypeID, uBehaviourTypeID),
      m_xCollection(Tolva_Any_Type(Tolva_Any_Type_Array()), Kovo_MetaValue::kuBlackboardVariable)
{
}

bool Kovo_BehaviourParams_BTD_ForEach::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!ReadBaseRecord(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    // Read into a local, so a record cut short leaves the held collection as it was.
    Kovo_MetaValue xCollection;
    if (!xCollection.ReadFromRecord(xIn))
        return false;
    m_xCollection = xCollection;
    // Set before the version test, so version 0 gives 7 even if another word was held.
    m_usWord = kusDefaultWord;
    return uVersion == 0 || xIn.Read(m_usWord);
}

void Kovo_BehaviourParams_BTD_ForEach::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    m_xCollection.WriteToChunkStream(rxStream);
    rxStream << m_usWord;
}

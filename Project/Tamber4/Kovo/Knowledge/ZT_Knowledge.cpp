/*
 * Saves and loads one knowledge record field by field. The writer puts out the newest layout,
 * while the reader takes older ones too and gives each field they lack a default, so both must
 * keep the same field order.
 */
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge.h"

#include "Project/Kovo/Knowledge/Kovo_Knowledge_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

void ZT_Knowledge::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion << m_uID << m_uTargetGuid << m_uTargetClass << m_iSense << m_uSubType << m_fAge
             << m_fFourthTime << m_xPosition << m_xDirection << m_fDistance << m_fLastSeenStamp << m_uKnowledgeState
             << m_bFlag << m_fSecondTime << m_uRelatedGuid << m_xSecondaryPosition << m_uExtra << m_uSecondRelatedGuid
             << m_fThirdTime;
}

bool ZT_Knowledge::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
        return false;
    // A newer record counts as success but changes no field.
    if (uVersion > kuRecordVersion)
        return true;
    xIn.Read(m_uID);
    xIn.Read(m_uTargetGuid);
    xIn.Read(m_uTargetClass);
    xIn.Read(m_iSense);
    xIn.Read(m_uSubType);
    xIn.Read(m_fAge);
    xIn.Read(m_fFourthTime);
    xIn.Read(m_xPosition);
    xIn.Read(m_xDirection);
    xIn.Read(m_fDistance);
    if (uVersion >= 1)
        xIn.Read(m_fLastSeenStamp);
    else
        xIn.Skip(4);
    if (uVersion >= 2)
        xIn.Read(m_uKnowledgeState);
    else
        m_uKnowledgeState = m_uSubType;
    m_bFlag = false;
    if (uVersion >= 3)
        xIn.ReadBool(m_bFlag);
    m_fSecondTime = 0.0f;
    if (uVersion >= 4)
        xIn.Read(m_fSecondTime);
    m_uRelatedGuid = kuNoGuid;
    if (uVersion >= 5)
        xIn.Read(m_uRelatedGuid);
    // These defaults copy fields read earlier, so they must follow those reads. A version 5 record
    // ends with the related guid: its secondary position becomes the position, its extra 0 and its
    // second related guid the target guid.
    m_xSecondaryPosition = m_xPosition;
    if (uVersion >= 6)
        xIn.Read(m_xSecondaryPosition);
    m_uExtra = 0;
    if (uVersion >= 7)
        xIn.Read(m_uExtra);
    m_uSecondRelatedGuid = m_uTargetGuid;
    if (uVersion >= 8)
        xIn.Read(m_uSecondRelatedGuid);
    m_fThirdTime = 0.0f;
    if (uVersion >= 9)
        xIn.Read(m_fThirdTime);
    // Records numbered later never reuse a loaded record's identifier.
    Kovo_Knowledge_System<ZT_Knowledge>::RaiseKnowledgeIDTo(m_uID);
    // Single reads go unchecked; the reader's state tells at the end whether one of them failed.
    return xIn.IsOk();
}

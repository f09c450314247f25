/*
 * Loads and saves the records of the use-coverpoint, use-GS2 and use-guard-zone actions. Each
 * reader starts with StartActionRecord and then fills meta values and flags according to the
 * stored version. Old layouts are either converted or skipped, and the writers emit the current
 * layout alone.
 */
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_UseNodes.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

bool Kovo_BehaviourParams_BTA_UseCoverpoint::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    // This record has a single layout, so the version is a plain 0 here and in the writer; the two
    // must change together.
    if (ReadStart const eStart = StartActionRecord(rxStream, 0, uVersion); eStart != READ_ON)
        return StartAnswer(eStart);
    Tolva_RecordReader xIn(rxStream);
    return m_xCoverpoint.ReadFromRecord(xIn) && m_xTimeInCover.ReadFromRecord(xIn) && m_xTimeEmerged.ReadFromRecord(xIn);
}

void Kovo_BehaviourParams_BTA_UseCoverpoint::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 0u;
    WriteBaseRecord(rxStream);
    m_xCoverpoint.WriteToChunkStream(rxStream);
    m_xTimeInCover.WriteToChunkStream(rxStream);
    m_xTimeEmerged.WriteToChunkStream(rxStream);
}

bool Kovo_BehaviourParams_BTA_UseGS2::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return StartAnswer(eStart);
    Tolva_RecordReader xIn(rxStream);
    // Versions 0 to 2 hold nothing that is kept: their 4, 17 or 21 bytes are skipped and the
    // members stay at their defaults. A record too short for the skip fails.
    switch (uVersion)
    {
    case 0:
        return xIn.Skip(4);
    case 1: // i32, then u32 u32 f32 bool
        return xIn.Skip(4 + 12 + 1);
    case 2: // i32 u32, then the same four
        return xIn.Skip(8 + 12 + 1);
    default:
        break;
    }
    if (!m_xNode.ReadFromRecord(xIn))
        return false;
    // Each flag was added at the end: version 3 holds the node alone, version 4 adds
    // m_bRunOwnActor and version 5 adds m_bTeleportToNode.
    if (uVersion >= 4 && !xIn.ReadBool(m_bRunOwnActor))
        return false;
    return uVersion < 5 || xIn.ReadBool(m_bTeleportToNode);
}

void Kovo_BehaviourParams_BTA_UseGS2::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    m_xNode.WriteToChunkStream(rxStream);
    rxStream << m_bRunOwnActor << m_bTeleportToNode;
}

bool Kovo_BehaviourParams_BTA_UseGuardZone::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return StartAnswer(eStart);
    Tolva_RecordReader xIn(rxStream);
    if (uVersion >= 1)
        return m_xGuardZone.ReadFromRecord(xIn);
    unsigned int uGuid = TOLVA_GUID_NONE;
    if (!xIn.Read(uGuid))
        return false;
    // The bare guid of version 0 becomes a literal meta value with user data 57, the form later
    // code and the writer work with.
    m_xGuardZone = Kovo_MetaValue(Tolva_Any_Type(Tolva_GuidAndUserData{uGuid, 57}), Kovo_MetaValue::kuLiteral);
    return true;
}

// A zone loaded from a version 0 guid is written back as a full meta value under the current
// version.
void Kovo_BehaviourParams_BTA_UseGuardZone::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    m_xGuardZone.WriteToChunkStream(rxStream);
}

/*
 * Reads and writes three action records that differ in how strictly they take a version and in
 * what follows the base record. The readers answer false for a record cut short but true for one
 * passed over or only partly used, so a true answer does not mean the fields came from the stream.
 * Field values are read into locals first and stored once complete, which leaves the earlier
 * values standing on failure.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_StanceActions.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_ExactVersion.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_StanceActionRecords_Local
{
namespace
{
// The answer of a record whose start did not lead to its fields: true for
// a version not read (named on the console), false for a cut one.
bool RefuseStart(bool bNotRead, char const* szWhat, unsigned int uVersion)
{
    if (bNotRead)
        Tolva_CommandConsole::Printf("%s record: version %u is not read\n", szWhat, uVersion);
    return bNotRead;
}
} // namespace
} // namespace ZT_StanceActionRecords_Local

bool ZT_BehaviourParams_BTA_SetStance::IsActorStance(Tolva_Enum_Wrapper const& rxStance)
{
    // The type hash has to match as well: a value of 2 under another enumeration is refused, as
    // are -1 and 4 under this one.
    return rxStance.uEnumType == kuStanceEnumType && rxStance.iValue >= 0 && rxStance.iValue <= 3;
}

bool ZT_BehaviourParams_BTA_SetStance::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    bool bKnown = false;
    if (!ZT_ReadExactVersion(rxStream, kuVersion, "Set stance record", bKnown))
        return false;
    if (!bKnown)
        return true;
    // The base record needs its own read because the exact-version check takes the version word
    // alone; the other two readers get both from StartActionRecord.
    if (!ReadBaseRecord(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    Tolva_Enum_Wrapper xStance;
    if (!xIn.Read(xStance.iValue) || !xIn.Read(xStance.uEnumType))
        return false;
    if (!IsActorStance(xStance))
    {
        Tolva_CommandConsole::Printf("Set stance record: stance %d of enumeration 0x%08X is not an actor stance, Standing kept\n",
                                     xStance.iValue, xStance.uEnumType);
        // Both words are already consumed, so the unfit stance is dropped without failing the
        // record.
        return true;
    }
    m_xStance = xStance;
    return true;
}

void ZT_BehaviourParams_BTA_SetStance::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    rxStream << m_xStance;
}

bool ZT_BehaviourParams_BTA_StopMovement::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion);
    return eStart == READ_ON || ZT_StanceActionRecords_Local::RefuseStart(eStart == READ_SKIP, "Stop movement", uVersion);
}

void ZT_BehaviourParams_BTA_StopMovement::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
}

bool ZT_BehaviourParams_BTA_TagEnemies::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return ZT_StanceActionRecords_Local::RefuseStart(eStart == READ_SKIP, "Tag enemies", uVersion);
    // A version 0 record ends with the base record, so both times keep their present values.
    if (uVersion < 1)
        return true;
    // Both or neither: a cut second value leaves the record as it was.
    Kovo_MetaValue xInterval = m_xTagInterval;
    Kovo_MetaValue xFocus = m_xFocusTime;
    if (!xInterval.ReadFromChunkStream(rxStream) || !xFocus.ReadFromChunkStream(rxStream))
        return false;
    m_xTagInterval = xInterval;
    m_xFocusTime = xFocus;
    return true;
}

void ZT_BehaviourParams_BTA_TagEnemies::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    // Interval before focus time, the order the reader expects.
    m_xTagInterval.WriteToChunkStream(rxStream);
    m_xFocusTime.WriteToChunkStream(rxStream);
}

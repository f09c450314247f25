/*
 * Builds, reads and writes the records of three decorators, all in the same pattern. A read first
 * lets StartRecord judge the version, then reads the base record, then the fields through a
 * Tolva_RecordReader; a write puts out the newest version in the same order. The order of the
 * fields is the format, so a change to a writer needs the same change in its reader and a new
 * version number.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/ZT_BehaviourParams_BTD_Game.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_BehaviourParams_BTD_Game_Local
{
namespace
{
// A reference that names nothing yet: the value is empty and marked as a blackboard variable
// rather than a literal.
Kovo_MetaValue UnsetReference() { return Kovo_MetaValue(Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable); }
Kovo_MetaValue LiteralTrue() { return Kovo_MetaValue(Tolva_Any_Type(true), Kovo_MetaValue::kuLiteral); }

// A version outside the read range: named, and the record stands.
bool Refuse(char const* szWhat, unsigned int uVersion, unsigned int uNewest)
{
    Tolva_CommandConsole::Printf("%s record: version %u is not read (at most %u)\n", szWhat, uVersion, uNewest);
    // True lets the caller report a successful read, so one record of an unread version does not
    // fail the load around it.
    return true;
}
} // namespace
} // namespace ZT_BehaviourParams_BTD_Game_Local

ZT_BehaviourParams_BTD_Attach::ZT_BehaviourParams_BTD_Attach(unsigned int uBehaviourTypeID)
    : Kovo_BehaviourParams_BTD_Base(kuTypeID, uBehaviourTypeID),
      m_xParentEntity(ZT_BehaviourParams_BTD_Game_Local::UnsetReference()),
      m_xAttachMarker(ZT_BehaviourParams_BTD_Game_Local::UnsetReference())
{
}

bool ZT_BehaviourParams_BTD_Attach::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    // Three outcomes: READ_ON goes on below, READ_SKIP names the version and returns true through
    // Refuse, and any other start returns false without a console line.
    if (ReadStart const eStart = StartRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP && ZT_BehaviourParams_BTD_Game_Local::Refuse("Attach", uVersion, kuVersion);
    if (!ReadBaseRecord(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    return m_xParentEntity.ReadFromRecord(xIn) && m_xAttachMarker.ReadFromRecord(xIn);
}

void ZT_BehaviourParams_BTD_Attach::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    m_xParentEntity.WriteToChunkStream(rxStream);
    m_xAttachMarker.WriteToChunkStream(rxStream);
}

ZT_BehaviourParams_BTD_ModifyTraversal::ZT_BehaviourParams_BTD_ModifyTraversal(unsigned int uBehaviourTypeID)
    : Kovo_BehaviourParams_BTD_Base(kuTypeID, uBehaviourTypeID),
      m_xFirstSwitch(ZT_BehaviourParams_BTD_Game_Local::LiteralTrue()),
      m_xSecondSwitch(ZT_BehaviourParams_BTD_Game_Local::LiteralTrue()),
      m_xPlayStopSwitch(ZT_BehaviourParams_BTD_Game_Local::LiteralTrue())
{
}

bool ZT_BehaviourParams_BTD_ModifyTraversal::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP && ZT_BehaviourParams_BTD_Game_Local::Refuse("Modify traversal", uVersion, kuVersion);
    if (!ReadBaseRecord(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    if (!m_xFirstSwitch.ReadFromRecord(xIn))
        return false;
    // Version 0 ends after the first switch, so the other two keep the literal true the
    // constructor gave them. Version 1 needs all three, and a cut after the first fails the read.
    return uVersion == 0 || (m_xSecondSwitch.ReadFromRecord(xIn) && m_xPlayStopSwitch.ReadFromRecord(xIn));
}

void ZT_BehaviourParams_BTD_ModifyTraversal::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    m_xFirstSwitch.WriteToChunkStream(rxStream);
    m_xSecondSwitch.WriteToChunkStream(rxStream);
    m_xPlayStopSwitch.WriteToChunkStream(rxStream);
}

bool ZT_BehaviourParams_BTD_SetFidgetOverride::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP && ZT_BehaviourParams_BTD_Game_Local::Refuse("Fidget override", uVersion, kuVersion);
    if (!ReadBaseRecord(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    // Both arrays are filled as locals first. A record cut after, say, six of its eight values
    // returns false and leaves the members' flags and hashes as they were.
    bool abSet[EVENT_COUNT] = {};
    unsigned int auHashes[EVENT_COUNT] = {};
    for (bool& rbSet : abSet)
        if (!xIn.ReadBool(rbSet))
            return false;
    for (unsigned int& ruHash : auHashes)
        if (!xIn.Read(ruHash))
            return false;
    for (unsigned int u = 0; u < EVENT_COUNT; ++u)
    {
        m_abSetOnEvent[u] = abSet[u];
        m_auFidgetHashes[u] = auHashes[u];
    }
    return true;
}

void ZT_BehaviourParams_BTD_SetFidgetOverride::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    // All four flags go out before the first hash, not in pairs, because the reader takes them in
    // two separate loops.
    for (bool bSet : m_abSetOnEvent)
        rxStream << bSet;
    for (unsigned int uHash : m_auFidgetHashes)
        rxStream << uHash;
}

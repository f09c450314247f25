/*
 * Reads and writes the set-variable, expression set-variable and lock-node records. Each reader
 * checks the version, reads the decorator base record and then its own fields, in the order its
 * writer puts them out. The two event tables are indexed by event, so an entry's place in the data
 * decides which event it serves. Old records that name a variable by two hashes are turned into
 * blackboard meta values, so one form is held after loading.
 */
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_Variables.h"

#include "Tolva/Independent/Blackboard/Tolva_Blackboard_Fetcher.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

// A record cut short fails and its reader's caller destroys it, so entries
// are read in place.

bool Kovo_BehaviourParams_BTD_SetVariable::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!ReadBaseRecord(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uCount = 0;
    if (!ReadEventTableCount(xIn, "Set-variable", uCount))
        return false;
    // A count below 4 is accepted: 2 fills the activated and deactivated entries and leaves the
    // two child events as they were. ReadEventTableCount has refused counts past the table, which
    // keeps the index in range.
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Entry& rxEntry = m_axEntries[u];
        if (uVersion == 0)
        {
            // Only the variable differs in version 0; the value is a meta value in both versions.
            Tolva_Blackboard_Var_Ref xRef;
            if (!xIn.Read(xRef.m_uBlackboardHash) || !xIn.Read(xRef.m_uVariableHash))
                return false;
            rxEntry.m_xVariable = Kovo_MetaValue::MakeBlackboardVariable(xRef);
        }
        else if (!rxEntry.m_xVariable.ReadFromRecord(xIn))
            return false;
        if (!rxEntry.m_xValue.ReadFromRecord(xIn))
            return false;
    }
    return true;
}

void Kovo_BehaviourParams_BTD_SetVariable::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    // The whole table is written, unset entries too, since position alone tells the events apart.
    rxStream << static_cast<unsigned int>(KOVO_BTD_EVENT_COUNT);
    for (Entry const& rxEntry : m_axEntries)
    {
        rxEntry.m_xVariable.WriteToChunkStream(rxStream);
        rxEntry.m_xValue.WriteToChunkStream(rxStream);
    }
}

bool Kovo_BehaviourParams_BTD_ExprSetVariable::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, 0, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!ReadBaseRecord(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uCount = 0;
    if (!ReadEventTableCount(xIn, "Expression set-variable", uCount))
        return false;
    // A disabled entry still carries its expression, so it is read whatever the switch says;
    // skipping it would shift the entries after it.
    for (unsigned int u = 0; u < uCount; ++u)
        if (!xIn.Read(m_axEntries[u].m_bEnabled) || !m_axEntries[u].m_xExpression.ReadFromRecord(xIn))
            return false;
    return true;
}

void Kovo_BehaviourParams_BTD_ExprSetVariable::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The suffix keeps the version word unsigned, the type the reader takes it into.
    rxStream << 0u;
    WriteBaseRecord(rxStream);
    rxStream << static_cast<unsigned int>(KOVO_BTD_EVENT_COUNT);
    for (Entry const& rxEntry : m_axEntries)
    {
        rxStream << rxEntry.m_bEnabled;
        rxEntry.m_xExpression.WriteToChunkStream(rxStream);
    }
}

Kovo_BehaviourParams_BTD_LockNode::Kovo_BehaviourParams_BTD_LockNode(unsigned int uBehaviourTypeID)
    : Kovo_BehaviourParams_BTD_Base(kuTypeID, uBehaviourTypeID),
      m_xNode(Tolva_Any_Type(Tolva_GuidAndUserData{TOLVA_GUID_NONE, 56}), Kovo_MetaValue::kuBlackboardVariable)
{
}

bool Kovo_BehaviourParams_BTD_LockNode::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!ReadBaseRecord(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    // Both versions start from a blackboard reference: version 0 names it,
    // version 1 reads its meta value over the empty one.
    Tolva_Blackboard_Var_Ref xRef;
    // The version test comes first, so a version 1 record reaches its meta value with no bytes
    // taken as hashes.
    if (uVersion == 0 && (!xIn.Read(xRef.m_uBlackboardHash) || !xIn.Read(xRef.m_uVariableHash)))
        return false;
    m_xNode = Kovo_MetaValue::MakeBlackboardVariable(xRef);
    return uVersion == 0 || m_xNode.ReadFromRecord(xIn);
}

void Kovo_BehaviourParams_BTD_LockNode::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    m_xNode.WriteToChunkStream(rxStream);
}

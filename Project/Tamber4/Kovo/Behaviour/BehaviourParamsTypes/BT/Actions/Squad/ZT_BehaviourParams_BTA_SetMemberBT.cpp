/*
 * Reads and writes the record of trees handed out by AI type, accepting versions 0 to 8 and
 * writing 8. ReadFromChunkStream takes the part shared by these versions, and ReadOldFields takes
 * the rest in the order its version used. Values go straight into the members, so a false answer
 * can leave earlier fields already replaced.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Squad/ZT_BehaviourParams_BTA_SetMemberBT.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

ZT_BehaviourParams_BTA_SetMemberBT::ZT_BehaviourParams_BTA_SetMemberBT(unsigned int uBehaviourTypeID)
    : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID),
      m_xTarget(Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable)
{
    // These defaults must be in place before a read, because the reader does not touch a tree that
    // the record's version lacks.
    for (Kovo_MetaValue& rxTree : m_axTrees)
        rxTree = Kovo_MetaValue(Tolva_Any_Type(Tolva_Hash_ID_Wrapper{0u, 0u}), Kovo_MetaValue::kuLiteral);
}

// Despite its name this also reads the current version 8; only version 0 does without it.
bool ZT_BehaviourParams_BTA_SetMemberBT::ReadOldFields(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    // Takes up the two obsolete values of versions 1 to 3, which must be read to bring the stream
    // to the next field.
    Kovo_MetaValue xDropped;
    if (uVersion <= 3)
    {
        if (!xDropped.ReadFromRecord(rxIn) || !m_axTrees[TREE_ELITE].ReadFromRecord(rxIn) || !xDropped.ReadFromRecord(rxIn))
            return false;
        for (Tree const eTree : {TREE_SNIPER, TREE_ROCKET_MAN, TREE_OFFICER})
            if (!m_axTrees[eTree].ReadFromRecord(rxIn))
                return false;
        if (!m_xTarget.ReadFromRecord(rxIn))
            return false;
        if (uVersion >= 2 && !rxIn.ReadBool(m_bAllMembers))
            return false;
        // Version 1 ends after the target, version 2 after the all-members flag and version 3
        // after the default tree.
        return uVersion < 3 || m_axTrees[TREE_DEFAULT].ReadFromRecord(rxIn);
    }
    for (Tree const eTree : {TREE_ELITE, TREE_SNIPER, TREE_ROCKET_MAN, TREE_OFFICER})
        if (!m_axTrees[eTree].ReadFromRecord(rxIn))
            return false;
    if (uVersion >= 5 && !m_axTrees[TREE_HEAVY].ReadFromRecord(rxIn))
        return false;
    if (uVersion >= 6 && (!m_axTrees[TREE_SPOTTER].ReadFromRecord(rxIn) || !m_axTrees[TREE_RADIO_OPERATOR].ReadFromRecord(rxIn)))
        return false;
    if (uVersion >= 7 && !m_axTrees[TREE_PARTISAN].ReadFromRecord(rxIn))
        return false;
    // The tail follows the optional trees. Version 5, for example, reads Elite, Sniper, rocket
    // man, Officer, Heavy, target, flag and default tree, leaving the other four trees as they
    // were.
    return m_xTarget.ReadFromRecord(rxIn) && rxIn.ReadBool(m_bAllMembers) && m_axTrees[TREE_DEFAULT].ReadFromRecord(rxIn) &&
           (uVersion < 8 || m_axTrees[TREE_VIP].ReadFromRecord(rxIn));
}

bool ZT_BehaviourParams_BTA_SetMemberBT::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
    {
        if (eStart == READ_SKIP)
            Tolva_CommandConsole::Printf("Set-member-tree record: version %u is not read (at most %u)", uVersion, kuVersion);
        return StartAnswer(eStart);
    }
    Tolva_RecordReader xIn(rxStream);
    bool const bRead = m_axTrees[TREE_GRUNT].ReadFromRecord(xIn) && xIn.ReadBool(m_bReactionOverride) &&
                       (uVersion == 0 || ReadOldFields(xIn, uVersion));
    if (!bRead)
        Tolva_CommandConsole::Printf("Set-member-tree record (version %u) is cut short", uVersion);
    return bRead;
}

void ZT_BehaviourParams_BTA_SetMemberBT::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    m_axTrees[TREE_GRUNT].WriteToChunkStream(rxStream);
    rxStream << m_bReactionOverride;
    // This is the record's order, not the enum's: the default tree comes before the VIP tree,
    // which version 8 appended. It must match the reading order in ReadOldFields.
    for (Tree const eTree : {TREE_ELITE, TREE_SNIPER, TREE_ROCKET_MAN, TREE_OFFICER, TREE_HEAVY, TREE_SPOTTER,
                             TREE_RADIO_OPERATOR, TREE_PARTISAN})
        m_axTrees[eTree].WriteToChunkStream(rxStream);
    m_xTarget.WriteToChunkStream(rxStream);
    rxStream << m_bAllMembers;
    m_axTrees[TREE_DEFAULT].WriteToChunkStream(rxStream);
    m_axTrees[TREE_VIP].WriteToChunkStream(rxStream);
}

/*
 * Loads and saves the choose-node action and condition records, and registers the creator that
 * builds each one from its type id. In both directions the order is version word, base part, then
 * settings. The version word is the settings' own kuVersion, so one number covers both record
 * types.
 */
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_ChooseNode.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

void Kovo_BehaviourParams_BTA_ChooseNode::RegisterCreators()
{
    RegisterCreator(kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTA_ChooseNode>);
    RegisterCreator(Kovo_BehaviourParams_BTC_CanChooseNode::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTC_CanChooseNode>);
}

bool Kovo_BehaviourParams_BTA_ChooseNode::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, Kovo_ChooseNode_Settings::kuVersion, uVersion); eStart != READ_ON)
        return StartAnswer(eStart);
    return m_xSettings.ReadFromChunkStream(rxStream, uVersion);
}

void Kovo_BehaviourParams_BTA_ChooseNode::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << Kovo_ChooseNode_Settings::kuVersion;
    WriteBaseRecord(rxStream);
    m_xSettings.WriteToChunkStream(rxStream);
}

// READ_SKIP counts as a successful read and leaves m_xSettings at its defaults; other results that
// are not READ_ON fail the read.
bool Kovo_BehaviourParams_BTC_CanChooseNode::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, Kovo_ChooseNode_Settings::kuVersion, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    // The condition reads its base part here, whereas the action gets its own through
    // StartActionRecord.
    if (!ReadConditionRecord(rxStream))
        return false;
    return m_xSettings.ReadFromChunkStream(rxStream, uVersion);
}

void Kovo_BehaviourParams_BTC_CanChooseNode::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << Kovo_ChooseNode_Settings::kuVersion;
    WriteConditionRecord(rxStream);
    m_xSettings.WriteToChunkStream(rxStream);
}

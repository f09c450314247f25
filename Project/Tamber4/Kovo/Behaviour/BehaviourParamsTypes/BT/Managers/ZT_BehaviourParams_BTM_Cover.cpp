/*
 * Reads and writes the cover manager's record and finds the phase tree for a state of the node.
 * The hashes stay in record order in memory, so reading and writing are plain loops and only
 * GetTreeForState has to reorder them.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Managers/ZT_BehaviourParams_BTM_Cover.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

ZT_BehaviourParams_BTM_Cover::ZT_BehaviourParams_BTM_Cover(unsigned int uBehaviourTypeID)
    : Kovo_BehaviourParams_BTM_Base(kuTypeID, uBehaviourTypeID),
      m_xCoverPoint(Tolva_Any_Type(Tolva_Guid_Wrapper{TOLVA_GUID_NONE}), Kovo_MetaValue::kuBlackboardVariable)
{
}

unsigned int ZT_BehaviourParams_BTM_Cover::GetTreeForState(int iState) const
{
    // Record slot of each state 1 to 6.
    static constexpr unsigned int kauSlot[kuNumPhases] = {0, 2, 3, 5, 4, 1};
    // State 4 looks up kauSlot[3], which is 5, the last hash in the record; state 6 gets slot 1,
    // the exit tree. The range test comes first, so state 0 or 7 never indexes the table.
    return iState >= 1 && iState <= 6 ? m_auTrees[kauSlot[iState - 1]] : 0u;
}

bool ZT_BehaviourParams_BTM_Cover::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
    {
        if (eStart == READ_SKIP)
            Tolva_CommandConsole::Printf("Cover manager record of version %u: only version %u is read\n", uVersion, kuVersion);
        return eStart == READ_SKIP;
    }
    if (!Kovo_BehaviourParams_BTM_Base::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    // The hashes wait in a local array until the cover point has been read too, so a cut record
    // leaves m_auTrees unchanged.
    unsigned int auTrees[kuNumPhases] = {};
    for (unsigned int& ruTree : auTrees)
        if (!xIn.Read(ruTree))
            return false;
    if (!m_xCoverPoint.ReadFromRecord(xIn))
        return false;
    for (unsigned int u = 0; u < kuNumPhases; ++u)
        m_auTrees[u] = auTrees[u];
    return true;
}

void ZT_BehaviourParams_BTM_Cover::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    Kovo_BehaviourParams_BTM_Base::WriteToChunkStream(rxStream);
    for (unsigned int uTree : m_auTrees)
        rxStream << uTree;
    m_xCoverPoint.WriteToChunkStream(rxStream);
}

/*
 * Lists a tactical node in a static table by guid for as long as it exists, saves and loads its
 * two guid lists behind the base node's record, and deals out move-to slots in rotation. Loading
 * parses both lists into locals and swaps them in at the end. Reader and writer must keep the same
 * order: version, node record, linked guids, associated guids. The slot counter is not saved.
 */
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_TacticalNode.h"

#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

Tolva_EntityHashTable<ZT_ServerEntity_TacticalNode> ZT_ServerEntity_TacticalNode::s_xList(8);

namespace ZT_ServerEntity_TacticalNode_Local
{
namespace
{
bool ReadGuids(Tolva_RecordReader& rxIn, std::vector<unsigned int>& rxOut)
{
    unsigned int uCount = 0;
    // The count is checked against the bytes left before the resize, so a damaged count cannot ask
    // for a huge allocation or overflow the byte size below.
    if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, sizeof(unsigned int)))
        return false;
    rxOut.resize(uCount);
    // An empty list ends here, as data() of an empty vector may be null.
    return uCount == 0 || rxIn.ReadBytes(rxOut.data(), uCount * static_cast<unsigned int>(sizeof(unsigned int)));
}

void WriteGuids(Tolva_Chunk_Stream& rxStream, std::vector<unsigned int> const& rxGuids)
{
    rxStream << static_cast<unsigned int>(rxGuids.size());
    for (unsigned int const uGuid : rxGuids)
        rxStream << uGuid;
}
} // namespace
} // namespace ZT_ServerEntity_TacticalNode_Local

ZT_ServerEntity_TacticalNode::ZT_ServerEntity_TacticalNode(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerEntity_Node(usClassID, uGuid)
{
    SetNeverUpdates(true);
    s_xList.AddEntity(this);
}

ZT_ServerEntity_TacticalNode::~ZT_ServerEntity_TacticalNode() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity_Server* ZT_ServerEntity_TacticalNode::Create(unsigned int uGuid) { return new ZT_ServerEntity_TacticalNode(kusClassID, uGuid); }

unsigned int ZT_ServerEntity_TacticalNode::GetMoveToSlot()
{
    // The slot rotates without asking whether it is still taken: the first call gives 1, and so
    // does the ninth.
    m_uMoveToSlot = (m_uMoveToSlot + 1) % kuNumSlots;
    return m_uMoveToSlot;
}

bool ZT_ServerEntity_TacticalNode::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace ZT_ServerEntity_TacticalNode_Local;
    int iVersion = -1;
    {
        Tolva_RecordReader xIn(rxStream);
        // A failed read leaves -1, which passes the version test below and reads neither list.
        if (!xIn.Read(iVersion))
            iVersion = -1;
    }
    if (iVersion > kiRecordVersion)
    {
        Tolva_CommandConsole::Printf("Tactical node %u record: version %d not known; refused", GetGuid(), iVersion);
        return false;
    }
    if (!Tolva_ServerEntity_Node::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    std::vector<unsigned int> xLinked, xAssociated;
    if ((iVersion >= 1 && !ReadGuids(xIn, xLinked)) || (iVersion >= 2 && !ReadGuids(xIn, xAssociated)))
    {
        Tolva_CommandConsole::Printf("Tactical node %u record: cut short, or more guids than bytes; refused", GetGuid());
        return false;
    }
    // Reached only when both lists parsed. A list the version lacks is still empty here, so
    // loading a version 1 record clears the associated guids.
    m_xLinkedNodeGuids.swap(xLinked);
    m_xAssociatedGuids.swap(xAssociated);
    return true;
}

void ZT_ServerEntity_TacticalNode::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    using namespace ZT_ServerEntity_TacticalNode_Local;
    rxStream << kiRecordVersion;
    Tolva_ServerEntity_Node::WriteToChunkStream(rxStream);
    WriteGuids(rxStream, m_xLinkedNodeGuids);
    WriteGuids(rxStream, m_xAssociatedGuids);
}

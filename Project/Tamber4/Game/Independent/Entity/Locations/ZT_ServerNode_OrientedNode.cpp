/*
 * Creates, lists, loads and saves a marker node that carries a few plain values on top of the
 * engine's oriented node. The constructor and destructor keep s_xList in step with the live
 * objects. Reading and writing both hand the middle of the record to the engine's node, so the two
 * methods must keep the same order of fields.
 */
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_OrientedNode.h"

#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_EntityFromRecord.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

Tolva_EntityHashTable<ZT_ServerNode_OrientedNode> ZT_ServerNode_OrientedNode::s_xList(16);

ZT_ServerNode_OrientedNode::ZT_ServerNode_OrientedNode(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerNode_OrientedNode(usClassID, uGuid)
{
    s_xList.AddEntity(this);
}

ZT_ServerNode_OrientedNode::~ZT_ServerNode_OrientedNode() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity_Server* ZT_ServerNode_OrientedNode::Create(unsigned int uGuid) { return new ZT_ServerNode_OrientedNode(kusClassID, uGuid); }

Tolva_Entity_Server* ZT_ServerNode_OrientedNode::CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_EntityFromRecord<ZT_ServerNode_OrientedNode>(rxStream, kusClassID, uGuid);
}

bool ZT_ServerNode_OrientedNode::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 3;
    if (!xIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Oriented node %u record: cut short before its version", GetGuid());
        return false;
    }
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Oriented node %u record: version %u is not known; refused", GetGuid(), uVersion);
        return false;
    }
    if (!Tolva_ServerNode_OrientedNode::ReadFromChunkStream(rxStream))
        return false;
    // A version 0 record leaves m_xWords untouched: a new node keeps 1, 1, 10.0, 5.0, 0 and 0.
    if (uVersion == 0)
        return true;
    // The engine's node read from rxStream itself, not through xIn, so the reader must take up the
    // new position before it reads on.
    xIn.Resync();
    // Read into a local and kept only when every word arrives, so a record cut short here leaves
    // m_xWords as it was.
    Words xWords;
    unsigned int uDropped = 0;
    bool const bRead = xIn.Read(xWords.uValue1) && xIn.Read(xWords.uValue2) && xIn.Read(xWords.fValue1) && xIn.Read(xWords.fValue2) &&
                       xIn.Read(xWords.uFlags) && (uVersion != 1 || xIn.Read(uDropped)) && xIn.Read(xWords.uValue3);
    if (!bRead)
    {
        Tolva_CommandConsole::Printf("Oriented node %u record: cut short in its words", GetGuid());
        return false;
    }
    m_xWords = xWords;
    return true;
}

void ZT_ServerNode_OrientedNode::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Tolva_ServerNode_OrientedNode::WriteToChunkStream(rxStream);
    // The flags go before value 3, the reverse of their order in the struct; the reader expects
    // the same.
    rxStream << m_xWords.uValue1 << m_xWords.uValue2 << m_xWords.fValue1 << m_xWords.fValue2 << m_xWords.uFlags << m_xWords.uValue3;
}

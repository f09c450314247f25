/*
 * Reads, writes and registers the statistics event message, whose three stored fields must keep
 * the same order and sizes in the reader and the writer.
 */
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_EventMessage.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageNode.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"

#include <new>

bool Shared_StatTracker_EventMessage::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream,
                                                          Shared_StatTracker_EventMessage& rxRecord)
{
    Tolva_RecordReader xIn(rxStream);
    // Read into locals first, so that a failure part way leaves the caller's record untouched.
    uint32_t uVersion = 0;
    uint32_t uEvent = 0;
    int32_t iValue = 0;
    if (!xIn.Read(uVersion) || uVersion != kuVersion || !xIn.Read(uEvent) || !xIn.Read(iValue))
        return false;
    rxRecord.m_uEvent = uEvent;
    rxRecord.m_iValue = iValue;
    return true;
}

void Shared_StatTracker_EventMessage::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, uint32_t uEvent, int32_t iValue)
{
    rxStream << kuVersion << uEvent << iValue;
}

void Shared_StatTracker_EventMessage::Register(Tolva_StaticMessageNodeTable& rxTable, int iMessageID)
{
    if (rxTable.Find(iMessageID))
        return;
    Tolva_StaticMessageNode* const pxNode =
        new (std::nothrow) Tolva_StaticMessageDesc<Shared_StatTracker_EventMessage>(iMessageID);
    // A refused insert leaves the descriptor with this function, which must delete it; after a
    // successful one the table holds the pointer. If the allocation fails, nothing is registered.
    if (pxNode && !rxTable.Insert(iMessageID, pxNode))
        delete pxNode;
}

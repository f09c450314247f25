/*
 * Adds a reserved user to the engine's spline node, lists each spline by guid, and loads and saves
 * the reservation behind the engine's record. The reader tells two record forms apart by their
 * first word, so the writer's version must stay above kuNoGuid. Availability weighs the network's
 * occupier first, then the reservation, then the engine's own test.
 */
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Spline.h"

#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

Tolva_EntityHashTable<ZT_ServerNode_GS2Spline> ZT_ServerNode_GS2Spline::s_xList(128);

ZT_ServerNode_GS2Spline::ZT_ServerNode_GS2Spline(unsigned short usClassID, unsigned int uGuid) : Tolva_ServerNode_GS2Spline(usClassID, uGuid)
{
    s_xList.AddEntity(this);
}

ZT_ServerNode_GS2Spline::~ZT_ServerNode_GS2Spline() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity_Server* ZT_ServerNode_GS2Spline::CreateTamberEntity(unsigned int uGuid) { return new ZT_ServerNode_GS2Spline(kusClassID, uGuid); }

bool ZT_ServerNode_GS2Spline::IsAvailableForGuid(unsigned int uGuid) const
{
    if (m_uNetworkOccupierGuid != kuNoGuid && m_uNetworkOccupierGuid != uGuid)
        return false;
    // A reservation replaces IsAvailable, but the spline must still be active, and every guid
    // other than the reserved one is refused.
    if (m_uReservedGuid != kuNoGuid)
        return IsEntityActive() && m_uReservedGuid == uGuid;
    return IsAvailable();
}

bool ZT_ServerNode_GS2Spline::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // The word is only peeked at, so the engine still finds it as the start of its own record.
    // Cast to unsigned, a negative word counts as a large one and is not taken for the old form.
    if (static_cast<unsigned int>(rxStream.PeekInt()) <= kuNoGuid)
    {
        if (!Tolva_ServerNode_GS2Spline::ReadFromChunkStream(rxStream))
            return false;
        // The old form holds no reservation, so one set earlier is dropped.
        m_uReservedGuid = kuNoGuid;
        return true;
    }
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion) || uVersion > kuRecordVersion)
        {
            Tolva_CommandConsole::Printf("Gamescene spline %u record: version %u not known; refused", GetGuid(), uVersion);
            return false;
        }
    }
    if (!Tolva_ServerNode_GS2Spline::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uReserved = kuNoGuid;
    if (!xIn.Read(uReserved))
    {
        Tolva_CommandConsole::Printf("Gamescene spline %u record: cut short before its kept guid", GetGuid());
        return false;
    }
    m_uReservedGuid = uReserved;
    return true;
}

void ZT_ServerNode_GS2Spline::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Tolva_ServerNode_GS2Spline::WriteToChunkStream(rxStream);
    rxStream << m_uReservedGuid;
}

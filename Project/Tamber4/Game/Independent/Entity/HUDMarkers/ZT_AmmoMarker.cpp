/*
 * Keeps one placed position on a server half and a client half. The server half reads and writes
 * it in the level and save record and also puts it in the create stream, from which the client
 * half reads it back. Each half joins its own class's table in its constructor and leaves it in
 * its destructor, so the table holds no pointer to a destroyed marker.
 */
#include "Project/Tamber4/Game/Independent/Entity/HUDMarkers/ZT_AmmoMarker.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_Entity_ListMembership.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

Tolva_EntityHashTable<ZT_ServerEntity_AmmoMarker> ZT_ServerEntity_AmmoMarker::s_xList(16);
Tolva_EntityHashTable<ZT_ClientEntity_AmmoMarker> ZT_ClientEntity_AmmoMarker::s_xList(16);

// ---------------------------------------------------------------- server

ZT_ServerEntity_AmmoMarker::ZT_ServerEntity_AmmoMarker(unsigned int uGuid) : ZT_ServerEntity_HUDMarker(kusClassID, uGuid)
{
    Tolva_Entity_ListMembership<ZT_ServerEntity_AmmoMarker>::JoinTable(s_xList, this, "ammunition marker");
}

ZT_ServerEntity_AmmoMarker::~ZT_ServerEntity_AmmoMarker()
{
    Tolva_Entity_ListMembership<ZT_ServerEntity_AmmoMarker>::LeaveTable(s_xList, this);
}

Tolva_Entity_Server* ZT_ServerEntity_AmmoMarker::Create(unsigned int uGuid) { return new ZT_ServerEntity_AmmoMarker(uGuid); }

void ZT_ServerEntity_AmmoMarker::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    // No version word goes ahead of the position here, so the client's ReadFromClientCreateStream
    // has to change together with this.
    ZT_HUDMarkers::WritePosition(rxStream, m_xPosition);
}

bool ZT_ServerEntity_AmmoMarker::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    // The highest version is 0, so only 0 passes; a refused version stops the read before the
    // entity's record is touched.
    if (!ZT_HUDMarkers::ReadVersion(rxStream, "Ammunition marker", GetGuid(), kuRecordVersion, uVersion) ||
        !Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    // ReadPosition assigns only once all three floats are in, so the member can be passed directly
    // and keeps its old value on failure.
    if (ZT_HUDMarkers::ReadPosition(xIn, m_xPosition))
        return true;
    Tolva_CommandConsole::Printf("Ammunition marker %u record: cut short in its position", GetGuid());
    return false;
}

void ZT_ServerEntity_AmmoMarker::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    ZT_HUDMarkers::WritePosition(rxStream, m_xPosition);
}

// ---------------------------------------------------------------- client

ZT_ClientEntity_AmmoMarker::ZT_ClientEntity_AmmoMarker(unsigned int uGuid)
    : Tolva_Entity(kusClassID, uGuid), ZT_ClientEntity_HUDMarker(kusClassID, uGuid)
{
    // Joined before the create data is read, so a marker whose data is cut short stays listed with
    // the position it was constructed with.
    Tolva_Entity_ListMembership<ZT_ClientEntity_AmmoMarker>::JoinTable(s_xList, this, "client ammunition marker");
}

ZT_ClientEntity_AmmoMarker::~ZT_ClientEntity_AmmoMarker()
{
    Tolva_Entity_ListMembership<ZT_ClientEntity_AmmoMarker>::LeaveTable(s_xList, this);
}

Tolva_Entity* ZT_ClientEntity_AmmoMarker::CreateFromCreateMessage(Tolva_Message const* pxMessage)
{
    return MakeFromCreateMessage<ZT_ClientEntity_AmmoMarker>(pxMessage);
}

bool ZT_ClientEntity_AmmoMarker::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    return ZT_HUDMarkers::ReadPosition(xIn, m_xPosition);
}

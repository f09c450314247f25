#include "Project/Tamber4/Game/Independent/Entity/HUDMarkers/ZT_AmmoMarker.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_Entity_ListMembership.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <new>

Tolva_EntityHashTable<ZT_ServerEntity_AmmoMarker> ZT_ServerEntity_AmmoMarker::s_xList(16);
Tolva_EntityHashTable<ZT_ClientEntity_AmmoMarker> ZT_ClientEntity_AmmoMarker::s_xList(16);

bool ZT_HUDMarkers::ReadPosition(Tolva_RecordReader& rxIn, Tolva_Vector_3& rxPosition)
{
    float afRead[3] = {0.0f, 0.0f, 0.0f};
    if (!rxIn.Read(afRead[0]) || !rxIn.Read(afRead[1]) || !rxIn.Read(afRead[2]))
        return false;
    rxPosition = Tolva_Vector_3(afRead[0], afRead[1], afRead[2]);
    return true;
}

void ZT_HUDMarkers::WritePosition(Tolva_Chunk_Stream& rxOut, Tolva_Vector_3 const& xPosition)
{
    rxOut << xPosition.x << xPosition.y << xPosition.z;
}

// ---------------------------------------------------------------- server

ZT_ServerEntity_AmmoMarker::ZT_ServerEntity_AmmoMarker(unsigned int uGuid) : Tolva_Entity_Server(kusClassID, uGuid)
{
    SetNeverUpdates(true);
    SetNeverUpdateClient();
    Tolva_Entity_ListMembership<ZT_ServerEntity_AmmoMarker>::JoinTable(s_xList, this, "ammunition marker");
}

ZT_ServerEntity_AmmoMarker::~ZT_ServerEntity_AmmoMarker()
{
    Tolva_Entity_ListMembership<ZT_ServerEntity_AmmoMarker>::LeaveTable(s_xList, this);
}

Tolva_Entity_Server* ZT_ServerEntity_AmmoMarker::Create(unsigned int uGuid) { return new ZT_ServerEntity_AmmoMarker(uGuid); }

void ZT_ServerEntity_AmmoMarker::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    ZT_HUDMarkers::WritePosition(rxStream, m_xPosition);
}

bool ZT_ServerEntity_AmmoMarker::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Ammunition marker %u record: cut short before its version", GetGuid());
            return false;
        }
    }
    if (uVersion != kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Ammunition marker %u record: unknown version %u", GetGuid(), uVersion);
        return false;
    }
    if (!Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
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
    : Tolva_Entity(kusClassID, uGuid), Tolva_Entity_Renderable(kusClassID, uGuid)
{
    Tolva_Entity_ListMembership<ZT_ClientEntity_AmmoMarker>::JoinTable(s_xList, this, "client ammunition marker");
}

ZT_ClientEntity_AmmoMarker::~ZT_ClientEntity_AmmoMarker()
{
    Tolva_Entity_ListMembership<ZT_ClientEntity_AmmoMarker>::LeaveTable(s_xList, this);
}

Tolva_Entity* ZT_ClientEntity_AmmoMarker::CreateFromCreateMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload)
        return nullptr;
    ZT_ClientEntity_AmmoMarker* const pxMarker = new (std::nothrow) ZT_ClientEntity_AmmoMarker(pxMessage->uEntityGuid);
    if (!pxMarker)
        return nullptr;
    pxMarker->SetInvisibleFlag(true);
    pxMarker->HandleMessage(pxMessage);
    pxMarker->OnCreate();
    return pxMarker;
}

bool ZT_ClientEntity_AmmoMarker::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload)
        return Tolva_Entity_Renderable::HandleMessage(pxMessage);
    Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(pxMessage->pData), pxMessage->pData ? pxMessage->uDataSize : 0u);
    if (!ReadFromClientCreateStream(xStream))
        Tolva_CommandConsole::Printf("Client ammunition marker %u: create data cut short", GetGuid());
    return true;
}

bool ZT_ClientEntity_AmmoMarker::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    return ZT_HUDMarkers::ReadPosition(xIn, m_xPosition);
}

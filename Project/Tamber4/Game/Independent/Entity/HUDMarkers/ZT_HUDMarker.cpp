/*
 * Gives the co-op markers their common stream helpers, the server half's no-update setup and the
 * client half's handling of the create message. A create message's payload is wrapped in a memory
 * stream and passed to the derived class's ReadFromClientCreateStream; other messages go on to the
 * renderable.
 */
#include "Project/Tamber4/Game/Independent/Entity/HUDMarkers/ZT_HUDMarker.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

bool ZT_HUDMarkers::ReadPosition(Tolva_RecordReader& rxIn, Tolva_Vector_3& rxPosition)
{
    // Read into locals first, so a stream that ends after one or two floats leaves rxPosition
    // untouched.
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

bool ZT_HUDMarkers::ReadVersion(Tolva_Chunk_Stream& rxStream, char const* szKind, unsigned int uGuid, unsigned int uHighest,
                                unsigned int& ruVersion)
{
    Tolva_RecordReader xIn(rxStream);
    if (!xIn.Read(ruVersion))
    {
        Tolva_CommandConsole::Printf("%s %u record: cut short before its version", szKind, uGuid);
        return false;
    }
    // Older versions pass, and the caller uses ruVersion to decide which fields to expect: with
    // uHighest 3, 0 to 3 are accepted and 4 is refused.
    if (ruVersion <= uHighest)
        return true;
    Tolva_CommandConsole::Printf("%s %u record: unknown version %u", szKind, uGuid, ruVersion);
    return false;
}

ZT_ServerEntity_HUDMarker::ZT_ServerEntity_HUDMarker(unsigned short usClassID, unsigned int uGuid) : Tolva_Entity_Server(usClassID, uGuid)
{
    SetNeverUpdates(true);
    SetNeverUpdateClient();
}

// Tolva_Entity is a virtual base, so the most derived marker constructs it and has to name it in
// its own initialiser list.
ZT_ClientEntity_HUDMarker::ZT_ClientEntity_HUDMarker(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity(usClassID, uGuid), Tolva_Entity_Renderable(usClassID, uGuid)
{
}

bool ZT_ClientEntity_HUDMarker::IsCreateMessage(Tolva_Message const* pxMessage)
{
    return pxMessage && pxMessage->usMsgID == Tolva_Entity_Server::kusMsgCreateWithPayload;
}

unsigned int ZT_ClientEntity_HUDMarker::GetCreatedGuid(Tolva_Message const& rxMessage) { return rxMessage.uEntityGuid; }

bool ZT_ClientEntity_HUDMarker::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!IsCreateMessage(pxMessage))
        return Tolva_Entity_Renderable::HandleMessage(pxMessage);
    // A message without data gives an empty stream whatever its size field says, so the null
    // pointer is not read through.
    Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(pxMessage->pData), pxMessage->pData ? pxMessage->uDataSize : 0u);
    if (!ReadFromClientCreateStream(xStream))
        Tolva_CommandConsole::Printf("Client HUD marker %u (class 0x%04X): create data cut short", GetGuid(), GetClassID());
    // Cut-short data still counts as handled: the marker is kept, with the fields its reader left.
    return true;
}

/*
 * Turns entity placement records into live entities and writes them back out. The stream form of
 * Process checks the size, copies the record into temporary chunk memory and calls the memory
 * form, which places the server half and then the client half. Each half depends on its message
 * handler being present and on the header flags, and is built through the class registry unless
 * the game hook takes it. Create writes from the server entity, and its save block form measures
 * what was written.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SaveBlock_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_SaveBlock.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

namespace Tolva_Chunk_Entity_Local
{
// A live entity of the guid (destroyed ones skipped) may be overwritten by
// the record only when it allows it and is of the record's class.
template <class T>
bool MayPlace(Tolva_EntityHashTable<T> const& rxList, unsigned int uGuid, unsigned short usClassID, char const* szHalf)
{
    T* const pxLive = rxList.FindEntity(uGuid, true);
    if (!pxLive)
        return true;
    // Both conditions must hold: a live entity of class 12 that allows overwriting still blocks a
    // record of class 13, because records are read according to their class.
    if (!pxLive->AllowOverwriteOnLoad(true) || pxLive->GetClassID() != usClassID)
    {
        Tolva_CommandConsole::Printf("Chunk \"ENTI\": %s entity %u already exists (class %u) and is not replaced", szHalf, uGuid,
                                     static_cast<unsigned>(pxLive->GetClassID()));
        return false;
    }
    return true;
}

namespace
{
// A client class built only from its server half's create message (it has
// no record of its own): a load asks the server half for that message, so
// the client half comes back with the restored state and reports its later
// changes as the level's did.
bool IsBuiltFromCreateMessage(unsigned short usClassID)
{
    Tolva_EntityClass_Registration_Client const* const pxClient = Tolva_EntityClass_Registry::GetClientRegistration(usClassID);
    // A class without a client registration answers false and so takes the record route in
    // Process.
    return pxClient && !pxClient->pfnCreateFromChunkStream && pxClient->pfnCreateFromCreateMessage;
}
} // namespace
} // namespace Tolva_Chunk_Entity_Local

void Tolva_Chunk_Entity::RegisterHandlers()
{
    Tolva_ChunkLoading_System::RegisterStreamHandler(kuID, &Tolva_Chunk_Entity::Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity_ToolsData::kuID, &Tolva_Chunk_Entity_ToolsData::Process);
}

bool Tolva_Chunk_Entity::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    unsigned int const uBytesLeft = rxStream.GetBytesLeft();
    // The first test must stay first: the sizes are unsigned, so 20 - 24 would wrap to 4294967292.
    // The largest size accepted is 1048600, which is 24 header bytes plus kuMaxRecordSize. A
    // stream that cannot tell its bytes left skips the last test, and a short record is then
    // caught by the Read below.
    if (rxHeader.m_uSize < kuHeaderSize || rxHeader.m_uSize - kuHeaderSize > kuMaxRecordSize ||
        (uBytesLeft != Tolva_Chunk_Stream::kuUnknownBytesLeft && rxHeader.m_uSize - kuHeaderSize > uBytesLeft))
    {
        Tolva_CommandConsole::Printf("Chunk \"ENTI\": size %u does not fit an entity record; skipped", rxHeader.m_uSize);
        return false;
    }
    unsigned int const uSize = rxHeader.m_uSize - kuHeaderSize;
    char* const pcData = Tolva_ChunkLoading_System::Platform_GetTempChunkMemory(uSize);
    if (!pcData)
    {
        Tolva_CommandConsole::Printf("Chunk \"ENTI\": no memory for a record of %u bytes; skipped", uSize);
        return false;
    }
    // No early return from here on, since both outcomes must reach the call that gives the
    // temporary memory back.
    bool bOk = rxStream.Read(uSize, pcData) == uSize;
    if (!bOk)
        Tolva_CommandConsole::Printf("Chunk \"ENTI\": the record is cut short; skipped");
    else
        bOk = Process(rxHeader, pcData, uSize);
    // The record's memory ends here, so nothing called from Process may hold on to pcData.
    Tolva_ChunkLoading_System::Platform_ReturnTempChunkMemory(pcData);
    return bOk;
}

bool Tolva_Chunk_Entity::Process(Tolva_Chunk_Header const& rxHeader, char const* pcData, unsigned int uSize)
{
    unsigned int const uGuid = rxHeader.m_auExtraWords[0];
    // The upper half of the word is ignored: 0x00050023 gives class 35.
    unsigned short const usClassID = static_cast<unsigned short>(rxHeader.m_auExtraWords[1] & 0xFFFFu);
    // Done before the MayPlace checks, so a run-time guid is reserved even when the record is then
    // refused.
    if (uGuid > Tolva_Entity_System::kuHighestLevelGuid)
        Tolva_Entity_System::RegisterGameCreatedGuid(uGuid);
    if (Tolva_Network::IsExternalNetworkActive())
        Tolva_EntityClass_Registry::StoreCreateMessageIfNecessary(uGuid, usClassID, pcData, uSize);

    // A half left out for want of a handler or because of its flag is no failure; control goes on
    // to the client half.
    if (Tolva_Network::GetProjectServerMessageHandler() && !(rxHeader.m_uFlags & kuFlagNoServerHalf))
    {
        if (!Tolva_Chunk_Entity_Local::MayPlace(Tolva_Entity_Server::s_xList, uGuid, usClassID, "server"))
            return false;
        // The hook receives only the record, without guid, class or size.
        if (!Project_Process(pcData))
        {
            Tolva_Chunk_Memory_Stream xRecord(static_cast<void const*>(pcData), uSize);
            // A failed server half ends the chunk, and the client half is not tried.
            if (!Tolva_EntityClass_Registry::CreateServerEntityFromChunkStream(usClassID, uGuid, xRecord))
                return false;
        }
    }

    if (Tolva_Network::GetProjectClientMessageHandler() && !(rxHeader.m_uFlags & kuFlagNoClientHalf))
    {
        if (!Tolva_Chunk_Entity_Local::MayPlace(Tolva_Entity_Client::s_xList, uGuid, usClassID, "client"))
            return false;
        if (!Project_ProcessClientEntities(pcData))
        {
            // On this route the record is not read for the client; its state comes from the server
            // half's create message, so the server block must stay ahead of this one.
            if (usClassID == kusLookAtTriggerClassID || Tolva_Chunk_Entity_Local::IsBuiltFromCreateMessage(usClassID))
                Tolva_Entity_System::SendRequestCreateMessage(uGuid, usClassID);
            else
            {
                Tolva_Chunk_Memory_Stream xRecord(static_cast<void const*>(pcData), uSize);
                Tolva_EntityClass_Registry::CreateClientEntityFromChunkStream(usClassID, uGuid, xRecord);
            }
        }
    }
    return true;
}

void Tolva_Chunk_Entity::Create(Tolva_Entity_Server const* pxEntity, Tolva_Chunk_Stream& rxStream)
{
    // A null or declining entity writes nothing at all, not even an empty chunk, which the save
    // block form reports as 0.
    if (!pxEntity || !pxEntity->IsToBeSaved())
        return;
    // An entity without client entities is marked so that a reload builds only its server half.
    rxStream.WriteChunk_Start(static_cast<int>(kuID), kiVersion, pxEntity->HasClientEntities() ? 0 : static_cast<int>(kuFlagNoClientHalf));
    // These 8 bytes are the two extra header words Process reads: the guid, then the class with a
    // zero upper half.
    rxStream << pxEntity->GetGuid() << static_cast<unsigned short>(pxEntity->GetClassID()) << static_cast<unsigned short>(0);
    pxEntity->WriteToChunkStream(rxStream);
    rxStream.WriteChunk_End();
}

unsigned int Tolva_Chunk_Entity::Create(Tolva_Entity_Server const* pxEntity, Tolva_SaveBlock_Base& rxBlock)
{
    unsigned int const uBefore = rxBlock.GetBytesWritten();
    Tolva_Chunk_SaveBlock_Stream xStream(&rxBlock);
    Create(pxEntity, xStream);
    unsigned int const uWritten = rxBlock.GetBytesWritten() - uBefore;
    // The header is not counted: 124 bytes written answer 100. The comparison keeps the unsigned
    // subtraction from wrapping when nothing was written.
    return uWritten > kuHeaderSize ? uWritten - kuHeaderSize : 0;
}

bool Tolva_Chunk_Entity_ToolsData::Process(Tolva_Chunk_Header const&, Tolva_Chunk_Stream&)
{
    return true;
}

TOLVA_CATALOGUE_CHUNK_HANDLERS(Tolva_Chunk_Entity::RegisterHandlers);

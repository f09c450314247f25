/*
 * Gives the game's camera volumes their place in level and save streams. Loading a server volume
 * checks and discards the camera data that follows the engine's record, and saving looks the
 * client volume up by guid and writes its data. The server half therefore holds no camera data of
 * its own, and a save depends on which client volumes exist at that moment.
 */
#include "Project/Tamber4/Game/Independent/Entity/CameraVolume/ZT_CameraVolume.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

ZT_ClientEntity_CameraVolume::ZT_ClientEntity_CameraVolume(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity(usClassID, uGuid), Tolva_ClientEntity_CameraVolume(usClassID, uGuid)
{
}

Tolva_Entity_Client* ZT_ClientEntity_CameraVolume::Create(unsigned int uGuid) { return new ZT_ClientEntity_CameraVolume(kusClassID, uGuid); }

ZT_ClientEntity_CameraVolume* ZT_ClientEntity_CameraVolume::Find(unsigned int uGuid)
{
    return dynamic_cast<ZT_ClientEntity_CameraVolume*>(Tolva_ClientEntity_CameraVolume::s_xList.FindEntity(uGuid, false));
}

ZT_ServerEntity_CameraVolume::ZT_ServerEntity_CameraVolume(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerEntity_CameraVolume(usClassID, uGuid)
{
}

ZT_ServerEntity_CameraVolume::ZT_ServerEntity_CameraVolume(unsigned short usClassID, bool bActive)
    : Tolva_ServerEntity_CameraVolume(usClassID, bActive)
{
}

Tolva_Entity_Server* ZT_ServerEntity_CameraVolume::Create(unsigned int uGuid) { return new ZT_ServerEntity_CameraVolume(kusClassID, uGuid); }

bool ZT_ServerEntity_CameraVolume::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // Peeking leaves a first word of 999 in place for the engine's reader, while 1000 is consumed
    // here and its value goes unused.
    if (rxStream.PeekInt() > kiHighestVersionWord)
    {
        Tolva_RecordReader xIn(rxStream);
        unsigned int uMarker = 0;
        if (!xIn.Read(uMarker))
            return false;
    }
    if (!Tolva_ServerEntity_CameraVolume::ReadFromChunkStream(rxStream))
        return false;
    // The skip prints its own reason for a refusal; the line below adds which volume it was.
    if (ZT_CameraVolumeData::SkipStream(rxStream))
        return true;
    Tolva_CommandConsole::Printf("Camera volume %u: damaged camera data", GetGuid());
    return false;
}

void ZT_ServerEntity_CameraVolume::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_ServerEntity_CameraVolume::WriteToChunkStream(rxStream);
    // Exactly one record may follow, hence the return after the client's data is written.
    if (ZT_ClientEntity_CameraVolume const* const pxClient = ZT_ClientEntity_CameraVolume::Find(GetGuid()))
    {
        pxClient->GetCameraData().WriteToChunkStream(rxStream);
        return;
    }
    ZT_CameraVolumeData().WriteToChunkStream(rxStream);
}

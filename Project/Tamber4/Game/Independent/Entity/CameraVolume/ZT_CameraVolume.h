#pragma once
// ZT_ServerEntity_CameraVolume / ZT_ClientEntity_CameraVolume: the game's
// camera volumes (class 51 on both sides, in place of the engine's). Beside
// the engine's volume, priority and owner, each carries a
// ZT_CameraVolumeData; the client half is made from level data (the engine's
// record; its camera data keeps the defaults) and owns the data.
//
// Server record: the engine's camera volume record, then exactly one camera
// data record: the client half's of the same guid, or the defaults when
// there is none, so that a following record always reads. Its reader takes
// a leading u32 marker first when the first word is above 999, then the
// engine's record, then skips one camera data record.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Entity/CameraVolume/ZT_CameraVolumeData.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_CameraVolume.h"

class ZT_ClientEntity_CameraVolume : public Tolva_ClientEntity_CameraVolume
{
public:
    static constexpr unsigned short kusClassID = 51;

    ZT_ClientEntity_CameraVolume(unsigned short usClassID, unsigned int uGuid);
    // The level-data factory: the registry then reads the engine's record.
    static Tolva_Entity_Client* Create(unsigned int uGuid);
    // The client half of the guid, null when there is none or it is the
    // engine's own.
    static ZT_ClientEntity_CameraVolume* Find(unsigned int uGuid);

    ZT_CameraVolumeData& GetCameraData() { return m_xCameraData; }
    ZT_CameraVolumeData const& GetCameraData() const { return m_xCameraData; }

private:
    ZT_CameraVolumeData m_xCameraData;
};

class ZT_ServerEntity_CameraVolume : public Tolva_ServerEntity_CameraVolume
{
public:
    static constexpr unsigned short kusClassID = 51;
    static constexpr int kiHighestVersionWord = 999;

    ZT_ServerEntity_CameraVolume(unsigned short usClassID, unsigned int uGuid);
    ZT_ServerEntity_CameraVolume(unsigned short usClassID, bool bActive);
    static Tolva_Entity_Server* Create(unsigned int uGuid);

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
};

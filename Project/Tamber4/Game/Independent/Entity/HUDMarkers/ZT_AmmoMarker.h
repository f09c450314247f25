#pragma once
// ZT_ServerEntity_AmmoMarker / ZT_ClientEntity_AmmoMarker: the co-operative
// ammunition marker (class 0x801F), a placed point the HUD draws where
// ammunition can be found. The server half carries the position in the
// level and the save; the client half holds it for the HUD, which walks its
// table.
//
// Record: u32 version (0 written; another version is refused with a console
// line after the version word), the server entity's record, the position
// (3 floats). Create stream (message 169): the position.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Entity/HUDMarkers/ZT_HUDMarker.h"

class ZT_ServerEntity_AmmoMarker : public ZT_ServerEntity_HUDMarker
{
public:
    static constexpr unsigned short kusClassID = 0x801F;
    static constexpr unsigned int kuRecordVersion = 0;

    explicit ZT_ServerEntity_AmmoMarker(unsigned int uGuid);
    ~ZT_ServerEntity_AmmoMarker() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);

    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    static Tolva_EntityHashTable<ZT_ServerEntity_AmmoMarker>& GetList() { return s_xList; }

private:
    static Tolva_EntityHashTable<ZT_ServerEntity_AmmoMarker> s_xList;
};

class ZT_ClientEntity_AmmoMarker : public ZT_ClientEntity_HUDMarker
{
public:
    static constexpr unsigned short kusClassID = ZT_ServerEntity_AmmoMarker::kusClassID;

    explicit ZT_ClientEntity_AmmoMarker(unsigned int uGuid);
    ~ZT_ClientEntity_AmmoMarker() override;
    // Only for 169 (see ZT_ClientEntity_HUDMarker); null for anything else.
    static Tolva_Entity* CreateFromCreateMessage(Tolva_Message const* pxMessage);

    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream) override;

    static Tolva_EntityHashTable<ZT_ClientEntity_AmmoMarker>& GetList() { return s_xList; }

private:
    static Tolva_EntityHashTable<ZT_ClientEntity_AmmoMarker> s_xList;
};

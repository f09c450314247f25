#pragma once
// ZT_ServerEntity_AmmoMarker / ZT_ClientEntity_AmmoMarker: the co-operative
// ammunition marker (class 0x801F), a placed point the HUD draws where
// ammunition can be found. The server half carries the position in the
// level and the save and never updates or sends client updates; the client
// half holds it for the HUD, which walks its table.
//
// Record: u32 version (0 written; another version is refused with a console
// line after the version word), the server entity's record, the position
// (3 floats). Create stream (message 169): the position.
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

class Tolva_RecordReader;

namespace ZT_HUDMarkers
{
// Three floats; false when cut short (the position then unchanged).
bool ReadPosition(Tolva_RecordReader& rxIn, Tolva_Vector_3& rxPosition);
void WritePosition(Tolva_Chunk_Stream& rxOut, Tolva_Vector_3 const& xPosition);
} // namespace ZT_HUDMarkers

class ZT_ServerEntity_AmmoMarker : public Tolva_Entity_Server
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

    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }
    void SetPosition(Tolva_Vector_3 const& xPosition) { m_xPosition = xPosition; }

    static Tolva_EntityHashTable<ZT_ServerEntity_AmmoMarker>& GetList() { return s_xList; }

private:
    Tolva_Vector_3 m_xPosition;

    static Tolva_EntityHashTable<ZT_ServerEntity_AmmoMarker> s_xList;
};

class ZT_ClientEntity_AmmoMarker : public Tolva_Entity_Renderable
{
public:
    static constexpr unsigned short kusClassID = ZT_ServerEntity_AmmoMarker::kusClassID;

    explicit ZT_ClientEntity_AmmoMarker(unsigned int uGuid);
    ~ZT_ClientEntity_AmmoMarker() override;
    // Only for 169: the half, invisible, which reads the message, then
    // OnCreate. Null for anything else.
    static Tolva_Entity* CreateFromCreateMessage(Tolva_Message const* pxMessage);

    // 169 reads the create stream (a console line when it does not hold
    // it); the rest goes to the client entity.
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    virtual bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream);
    virtual void OnCreate() {}
    // The HUD draws ammunition markers itself.
    void Render() override {}

    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }

    static Tolva_EntityHashTable<ZT_ClientEntity_AmmoMarker>& GetList() { return s_xList; }

private:
    Tolva_Vector_3 m_xPosition;

    static Tolva_EntityHashTable<ZT_ClientEntity_AmmoMarker> s_xList;
};

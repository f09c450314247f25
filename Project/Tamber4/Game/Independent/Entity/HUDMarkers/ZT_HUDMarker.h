#pragma once
// ZT_ServerEntity_HUDMarker / ZT_ClientEntity_HUDMarker: what the co-op HUD
// markers (ammunition 0x801F, overwatch 0x802F) share: a placed position.
// The server half never updates or sends client updates; the client half
// is made from its create message (169), reads its create data from it and
// is drawn by the HUD, not by the renderer.
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

#include <new>

class Tolva_RecordReader;

namespace ZT_HUDMarkers
{
// Three floats; false when cut short (the position then unchanged).
bool ReadPosition(Tolva_RecordReader& rxIn, Tolva_Vector_3& rxPosition);
void WritePosition(Tolva_Chunk_Stream& rxOut, Tolva_Vector_3 const& xPosition);
// The record's leading version word; false (a console line naming the kind)
// when it is cut short or above uHighest.
bool ReadVersion(Tolva_Chunk_Stream& rxStream, char const* szKind, unsigned int uGuid, unsigned int uHighest, unsigned int& ruVersion);
} // namespace ZT_HUDMarkers

class ZT_ServerEntity_HUDMarker : public Tolva_Entity_Server
{
public:
    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }
    void SetPosition(Tolva_Vector_3 const& xPosition) { m_xPosition = xPosition; }

protected:
    ZT_ServerEntity_HUDMarker(unsigned short usClassID, unsigned int uGuid);

    Tolva_Vector_3 m_xPosition;
};

class ZT_ClientEntity_HUDMarker : public Tolva_Entity_Renderable
{
public:
    // 169 reads the create stream (a console line when it does not hold
    // it); the rest goes to the renderable.
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    virtual bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream) = 0;
    virtual void OnCreate() {}
    // The HUD draws the markers.
    void Render() override {}

    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }

protected:
    ZT_ClientEntity_HUDMarker(unsigned short usClassID, unsigned int uGuid);

    // Only for 169: a T of the message's guid, invisible, which reads the
    // message, then OnCreate. Null for anything else.
    template <class T>
    static T* MakeFromCreateMessage(Tolva_Message const* pxMessage);
    static bool IsCreateMessage(Tolva_Message const* pxMessage);
    static unsigned int GetCreatedGuid(Tolva_Message const& rxMessage);

    Tolva_Vector_3 m_xPosition;
};

template <class T>
T* ZT_ClientEntity_HUDMarker::MakeFromCreateMessage(Tolva_Message const* pxMessage)
{
    if (!IsCreateMessage(pxMessage))
        return nullptr;
    T* const pxMarker = new (std::nothrow) T(GetCreatedGuid(*pxMessage));
    if (!pxMarker)
        return nullptr;
    pxMarker->SetInvisibleFlag(true);
    pxMarker->HandleMessage(pxMessage);
    pxMarker->OnCreate();
    return pxMarker;
}

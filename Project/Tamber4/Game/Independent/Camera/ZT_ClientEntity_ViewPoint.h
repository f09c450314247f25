#pragma once
// ZT_ClientEntity_ViewPoint: the client half of a view point (class 0x800C),
// a fixed point of view placed in a level that the player's camera handler
// can spectate from: a guid, a pose, whether it is active, whether it
// watches a flag zone, and the view flag and not-a-spectator-target flag of
// its level record. While it exists its guid is in the handlers' shared
// target list (ZT_Camera_Handler::AddToTargetList), unless its record says
// it is no spectator target, and Find answers it by guid.
//
// CreateFromChunkStream reads the level record its server half writes
// (ZT_ServerEntity_ViewPoint): i32 version, the server record (skipped; its
// blueprint hashes kept), then the view as the server half reads it. A
// damaged record makes no view point (a console line).
//
// Threads: main thread.
#include <vector>

#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Chunk_Stream;

class ZT_ClientEntity_ViewPoint
{
public:
    static constexpr unsigned short kusClassID = 0x800C;

    ZT_ClientEntity_ViewPoint(unsigned int uGuid, Tolva_Vector_3 const& rxPosition,
                              Tolva_Matrix_3x3 const& rxOrientation);
    ~ZT_ClientEntity_ViewPoint();
    ZT_ClientEntity_ViewPoint(ZT_ClientEntity_ViewPoint const&) = delete;
    ZT_ClientEntity_ViewPoint& operator=(ZT_ClientEntity_ViewPoint const&) = delete;

    // Made from the level record; null (and a console line) when the record
    // is damaged. The caller owns it.
    static ZT_ClientEntity_ViewPoint* CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream);

    // The viewpoint with the guid; null when none.
    static ZT_ClientEntity_ViewPoint* Find(unsigned int uGuid);

    unsigned int GetGuid() const { return m_uGuid; }
    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }
    Tolva_Matrix_3x3 const& GetOrientation() const { return m_xOrientation; }
    bool IsEntityActive() const { return m_bActive; }
    void SetEntityActive(bool bActive) { m_bActive = bActive; }
    bool IsFlagZone() const { return m_bFlagZone; }
    void SetFlagZone(bool bFlagZone) { m_bFlagZone = bFlagZone; }
    bool GetViewFlag() const { return m_bViewFlag; }
    bool IsNotSpectatorTarget() const { return m_bNotSpectatorTarget; }
    // The first two words of the skipped server record (blueprint hashes).
    unsigned int GetServerWord(unsigned int uIndex) const { return uIndex < 2 ? m_auServerWords[uIndex] : 0u; }

private:
    static std::vector<ZT_ClientEntity_ViewPoint*>& List();

    unsigned int m_uGuid;
    Tolva_Vector_3 m_xPosition;
    Tolva_Matrix_3x3 m_xOrientation;
    unsigned int m_auServerWords[2] = {};
    bool m_bActive = true;
    bool m_bFlagZone = false;
    bool m_bViewFlag = false;
    bool m_bNotSpectatorTarget = false;
};

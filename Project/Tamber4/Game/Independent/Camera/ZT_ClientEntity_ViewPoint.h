#pragma once
// ZT_ClientEntity_ViewPoint: the client half of a view point (class 0x800C),
// a fixed point of view placed in a level that the player's camera handler
// can spectate from: a guid, a pose, whether it is active, whether it
// watches a flag zone, and the view flag and not-a-spectator-target flag of
// its level record. While it exists its guid is in the handlers' shared
// target list (ZT_Camera_Handler::AddToTargetList), unless its record says
// it is no spectator target, and Find answers it by guid.
//
// It is a client entity that is never drawn: a level's view point placement
// makes it through the class registry (Create, then ReadFromChunkStream), and
// the entity system destroys it with the level. ReadFromChunkStream reads the
// level record its server half writes (ZT_ServerEntity_ViewPoint): i32
// version, the server record (skipped; its blueprint hashes kept), then the
// view as the server half reads it. A damaged record makes no view point (a
// console line).
//
// Threads: main thread.
#include <vector>

#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"

class Tolva_Chunk_Stream;

class ZT_ClientEntity_ViewPoint : public Tolva_Entity_Client
{
public:
    static constexpr unsigned short kusClassID = 0x800C;

    ZT_ClientEntity_ViewPoint(unsigned int uGuid, Tolva_Vector_3 const& rxPosition,
                              Tolva_Matrix_3x3 const& rxOrientation);
    ~ZT_ClientEntity_ViewPoint() override;
    ZT_ClientEntity_ViewPoint(ZT_ClientEntity_ViewPoint const&) = delete;
    ZT_ClientEntity_ViewPoint& operator=(ZT_ClientEntity_ViewPoint const&) = delete;

    // The class registry's level-data factory: an unplaced view point.
    static Tolva_Entity_Client* Create(unsigned int uGuid);
    // Made from the level record; null (and a console line) when the record
    // is damaged. The caller owns it.
    static ZT_ClientEntity_ViewPoint* CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream);
    // False (a console line) when the record is damaged. A view point whose
    // record excludes it leaves the spectator target list.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;

    // The viewpoint with the guid; null when none.
    static ZT_ClientEntity_ViewPoint* Find(unsigned int uGuid);

    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }
    Tolva_Matrix_3x3 const& GetOrientation() const { return m_xOrientation; }
    bool IsFlagZone() const { return m_bFlagZone; }
    void SetFlagZone(bool bFlagZone) { m_bFlagZone = bFlagZone; }
    bool GetViewFlag() const { return m_bViewFlag; }
    bool IsNotSpectatorTarget() const { return m_bNotSpectatorTarget; }
    // The first two words of the skipped server record (blueprint hashes).
    unsigned int GetServerWord(unsigned int uIndex) const { return uIndex < 2 ? m_auServerWords[uIndex] : 0u; }

private:
    static std::vector<ZT_ClientEntity_ViewPoint*>& List();

    Tolva_Vector_3 m_xPosition;
    Tolva_Matrix_3x3 m_xOrientation;
    unsigned int m_auServerWords[2] = {};
    bool m_bFlagZone = false;
    bool m_bViewFlag = false;
    bool m_bNotSpectatorTarget = false;
};

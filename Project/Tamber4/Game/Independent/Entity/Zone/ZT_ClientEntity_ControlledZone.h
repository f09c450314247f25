#pragma once
// ZT_ClientEntity_ControlledZone (class 0x8023): the client half of a
// controlled zone: the controlling team for the HUD and the actors. 168 (4
// bytes; short: a console line, nothing changes) sets the team; 169 reads
// the create stream (the params and the container guid; damaged: a console
// line, nothing changes); other messages go to the client entity. It has no
// per-frame update.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_Zone_Params.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"

class Tolva_Chunk_Stream;
class Tolva_Message;

class ZT_ClientEntity_ControlledZone : public Tolva_Entity_Client
{
public:
    static constexpr unsigned short kusClassID = 0x8023;
    static constexpr float s_fBlinkInterval = 0.5f;

    explicit ZT_ClientEntity_ControlledZone(unsigned int uGuid);
    ~ZT_ClientEntity_ControlledZone() override;

    // Only for 169: the half of the message's guid, which reads it. Null
    // for anything else.
    static Tolva_Entity* CreateFromCreateMessage(Tolva_Message const* pxMessage);

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    // False (nothing changed) when the stream is cut short or damaged.
    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream);
    // Takes note of a new controlling team (not "no team").
    void UpdateNotifications();

    ZT_ControlledZone_Params const& GetParams() const { return m_xParams; }
    int GetControllingTeam() const { return m_xParams.iControllingTeam; }
    unsigned int GetContainerGuid() const { return m_uContainerGuid; }

    // The first client zone held by that team, or null.
    static ZT_ClientEntity_ControlledZone* FindZoneControlledByTeam(int iTeam);
    // The first client zone showing that container, or null.
    static ZT_ClientEntity_ControlledZone* FindZoneWithContainer(unsigned int uGuid);
    static Tolva_EntityHashTable<ZT_ClientEntity_ControlledZone> const& GetList() { return s_xList; }

private:
    ZT_ControlledZone_Params m_xParams;
    unsigned int m_uContainerGuid = ZT_Zone::kuNone;

    static Tolva_EntityHashTable<ZT_ClientEntity_ControlledZone> s_xList;
};

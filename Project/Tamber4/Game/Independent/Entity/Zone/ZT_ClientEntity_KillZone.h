#pragma once
// ZT_ClientEntity_KillZone (class 0x8030): the client half of a kill zone.
// It mirrors the server's update (168: 48 bytes; short or a time that is not
// a number: a console line, nothing changes) and counts the time down
// between updates, clamped at 0, unless the zone is infinite. 169 reads the
// create stream (the params; damaged: a console line, nothing changes);
// other messages go to the client entity.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_Zone_Params.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"

#include <cstdint>

class Tolva_Chunk_Stream;
class Tolva_Message;
struct ZT_Message_KillZone_ClientUpdate;

class ZT_ClientEntity_KillZone : public Tolva_Entity_Client
{
public:
    static constexpr unsigned short kusClassID = 0x8030;
    static constexpr unsigned int kuPlayers = 8;
    static constexpr float s_fBlinkInterval = 0.5f;

    explicit ZT_ClientEntity_KillZone(unsigned int uGuid);
    ~ZT_ClientEntity_KillZone() override;

    // Only for 169: the half of the message's guid, which reads it. Null
    // for anything else.
    static Tolva_Entity* CreateFromCreateMessage(Tolva_Message const* pxMessage);

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Update() override;
    // False (nothing changed) when the stream is cut short or damaged.
    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream);
    // False (nothing changed) for a time that is not a number.
    bool ApplyUpdate(ZT_Message_KillZone_ClientUpdate const& rxUpdate);
    bool IsPlayerInZone(unsigned int uGuid) const;
    void SetPlayerGuids(uint32_t const (&auGuids)[kuPlayers]);
    // The zone's notice step of the client-side system update (none for
    // kill zones).
    void UpdateNotifications() {}

    ZT_KillZone_Params const& GetParams() const { return m_xParams; }
    unsigned int GetContainerGuid() const { return m_uContainerGuid; }
    float GetTimeRemaining() const { return m_fTimeRemaining; }
    bool IsTimerRunning() const { return m_bTimerRunning; }
    bool IsInfiniteLifeTime() const { return m_bInfiniteLifeTime; }
    bool GetReservedFlag() const { return m_bReservedFlag; }
    unsigned int GetActivatingPlayer() const { return m_uActivatingPlayerGuid; }

    // The first client zone showing that container, or null.
    static ZT_ClientEntity_KillZone* FindZoneWithContainer(unsigned int uGuid);
    static Tolva_EntityHashTable<ZT_ClientEntity_KillZone> const& GetList() { return s_xList; }

private:
    ZT_KillZone_Params m_xParams;
    unsigned int m_uContainerGuid = ZT_Zone::kuNone;
    float m_fTimeRemaining = 0.0f;
    bool m_bReservedFlag = false;
    bool m_bTimerRunning = false;
    bool m_bInfiniteLifeTime = false;
    uint32_t m_auPlayersInZone[kuPlayers] = {999, 999, 999, 999, 999, 999, 999, 999};
    unsigned int m_uActivatingPlayerGuid = ZT_Zone::kuNone;

    static Tolva_EntityHashTable<ZT_ClientEntity_KillZone> s_xList;
};

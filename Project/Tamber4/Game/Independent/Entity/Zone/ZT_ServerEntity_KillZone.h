#pragma once
// ZT_ServerEntity_KillZone (class 0x8030): a cylinder of a multiplayer level
// that counts down once a player standing in it was killed while it was
// active, and switches itself off when the count reaches 0.
//
// Every frame the kill-zone system (ZT_KillZone_System) lists up to eight
// living players inside (tested 0.25 above their position), hands the list
// to the zone (a change sends a client update) and runs the timer on the
// real frame time; an infinite-lifetime zone never counts down. A kill of a
// listed player starts the countdown once: a second kill keeps it and its
// activating player. In survival (game mode 1) a container prop shows the
// zone: made at post-load from the shared blueprint, its inputs ("base",
// active, off, off) while the zone is on, input 3 "triggered" while it
// counts, all off otherwise.
//
// Record (version 0): u32 version, the server entity's record, the params.
// Another version is refused with a console line. A loaded zone is inactive
// with no countdown. Client create stream: the params. Client update 168:
// 48 bytes (ZT_Message_KillZone_ClientUpdate).
//
// Threads: main thread; FillThreadedClientUpdateMessage on the worker pool.
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_Zone_Params.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cylinder.h"

#include <cstdint>

class Tolva_Message;

struct ZT_Message_KillZone_ClientUpdate
{
    static constexpr unsigned int kuPlayers = 8;

    uint8_t ucReservedFlag = 0;
    uint8_t ucTimerRunning = 0;
    uint8_t ucInfiniteLifeTime = 0;
    uint8_t ucPadding = 0;
    float fTimeRemaining = 0.0f;
    uint32_t uContainerGuid = ZT_Zone::kuNone;
    uint32_t auPlayersInZone[kuPlayers] = {999, 999, 999, 999, 999, 999, 999, 999};
    uint32_t uActivatingPlayerGuid = ZT_Zone::kuNone;

    // For 168 only (and 0x80FD with it): the replicated description, true.
    static bool RegisterFields(unsigned short usMsgID, unsigned short usClassID);
};
static_assert(sizeof(ZT_Message_KillZone_ClientUpdate) == 48, "the replicated record is 48 bytes");

// 0x80FD, to every client machine, for the HUD.
struct ZT_Message_KillZone_GeneralMessage
{
    static constexpr unsigned short kusMsgID = 0x80FD;
    static constexpr uint32_t kuActivated = 0;
    static constexpr uint32_t kuTimedOut = 1;

    uint32_t uKind = kuActivated;
    float fTime = 0.0f;
    uint32_t uPlayerGuid = ZT_Zone::kuNone;

    // False (a console line) for a short payload, another kind or a time
    // that is not a number.
    static bool Read(Tolva_Message const& rxMessage, ZT_Message_KillZone_GeneralMessage& rxOut);
};
static_assert(sizeof(ZT_Message_KillZone_GeneralMessage) == 12, "the general message is 12 bytes");

class ZT_ServerEntity_KillZone : public Tolva_Entity_Server
{
public:
    static constexpr unsigned short kusClassID = 0x8030;
    static constexpr unsigned int s_uChunkVersion = 0;
    static constexpr unsigned int kuPlayers = ZT_Message_KillZone_ClientUpdate::kuPlayers;
    static constexpr unsigned int kuSurvivalMode = 1;

    explicit ZT_ServerEntity_KillZone(unsigned int uGuid);
    ~ZT_ServerEntity_KillZone() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);

    void PostLoadInitialise() override;
    void OnEntityActivate() override;
    void OnEntityDeactivate() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void MakeClientUpdateMessage() override;
    void CreateThreadedClientUpdateMessage() override;
    void FillThreadedClientUpdateMessage() override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;

    bool Contains(Tolva_Vector_3 const& rxPoint) const { return m_xCylinder.Contains(rxPoint); }
    void Reset();
    void UpdateVolume();
    // Up to eight living players inside, from index 0; the rest stay as given.
    void GetPlayersInZone(uint32_t (&auOut)[kuPlayers]) const;
    void ProcessPlayersInZone(uint32_t const (&auList)[kuPlayers]);
    bool IsPlayerInZone(unsigned int uGuid) const;
    void StartTimer(unsigned int uGuid);
    void UpdateTimer();
    void UpdateContainerState(unsigned int const (&auInputs)[4]);
    void DeactivateZoneContainer();

    // The system's messages: true once, then cleared.
    bool TakeActivatedPending();
    bool TakeTimeoutPending();

    ZT_KillZone_Params const& GetParams() const { return m_xParams; }
    // Level set-up (content, tests): the cylinder follows.
    void SetParams(ZT_KillZone_Params const& rxParams);
    Tolva_Volume_Cylinder const& GetCylinder() const { return m_xCylinder; }
    float GetAnnouncedTime() const { return m_fAnnouncedTime; }
    float GetTimeRemaining() const { return m_fTimeRemaining; }
    bool IsTimerRunning() const { return m_bTimerRunning; }
    unsigned int GetActivatingPlayer() const { return m_uActivatingPlayerGuid; }
    unsigned int GetNumPlayersInZone() const { return m_uNumPlayersInZone; }
    uint32_t const (&GetPlayers() const)[kuPlayers] { return m_auPlayersInZone; }
    bool HavePlayersChanged() const { return m_bPlayersChanged; }
    unsigned int GetContainerGuid() const { return m_uContainerGuid; }

    void FillInUpdate(ZT_Message_KillZone_ClientUpdate& rxOut) const;

    static ZT_ServerEntity_KillZone* Find(unsigned int uGuid) { return s_xList.FindEntity(uGuid, true); }
    static Tolva_EntityHashTable<ZT_ServerEntity_KillZone> const& GetList() { return s_xList; }

private:
    void ClearPlayers();

    ZT_KillZone_Params m_xParams;
    Tolva_Volume_Cylinder m_xCylinder;
    float m_fAnnouncedTime = 120.0f;
    float m_fTimeRemaining = 0.0f;
    bool m_bTimerRunning = false;
    unsigned int m_uActivatingPlayerGuid = ZT_Zone::kuNone;
    uint32_t m_auPlayersInZone[kuPlayers] = {999, 999, 999, 999, 999, 999, 999, 999};
    unsigned int m_uNumPlayersInZone = 0;
    bool m_bPlayersChanged = false;
    bool m_bActivatedPending = false;
    bool m_bTimeoutPending = false;
    bool m_bReservedFlag = false;
    unsigned int m_uContainerGuid = ZT_Zone::kuNone;

    static Tolva_EntityHashTable<ZT_ServerEntity_KillZone> s_xList;
};

#pragma once
// ZT_ServerEntity_ControlledZone (class 0x8023): a cylinder of a
// multiplayer level that a team may hold, the flag modes' flag base (one
// base for both teams) and a container prop that shows it. The zone never
// updates itself; scripting activates and deactivates it (the container's
// inputs follow), and only Reset and the level data set its team.
//
// Record (version 5): u32 version, the server entity's record, the params,
// then by version: from 2 the start-active and second flags, from 3 the
// third, from 4 the flag base guid, from 5 the container guid. A later
// version is refused with a console line. A loaded zone is active as the
// level says; a zone that starts inactive with no container gets one at
// post-load. Client create stream: the params and the container guid.
// Client update 168: 4 bytes (the controlling team).
//
// Threads: main thread; FillThreadedClientUpdateMessage on the worker pool.
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_Zone_Params.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cylinder.h"

#include <cstdint>

struct ZT_Message_ControlledZone_ClientUpdate
{
    int32_t iControllingTeam = ZT_Zone::kiNoTeam;

    // For 168 only (and 0x80EB with it): the replicated description, true.
    static bool RegisterFields(unsigned short usMsgID, unsigned short usClassID);
};
static_assert(sizeof(ZT_Message_ControlledZone_ClientUpdate) == 4, "the replicated record is 4 bytes");

// 0x80EB, registered for the class; nothing sends it yet.
struct ZT_Message_ControlledZone_GeneralMessage
{
    static constexpr unsigned short kusMsgID = 0x80EB;
    uint32_t uKind = 0;
    float fTime = 0.0f;
    uint32_t uGuid = ZT_Zone::kuNone;
};
static_assert(sizeof(ZT_Message_ControlledZone_GeneralMessage) == 12, "the general message is 12 bytes");

class ZT_ServerEntity_ControlledZone : public Tolva_Entity_Server
{
public:
    static constexpr unsigned short kusClassID = 0x8023;
    static constexpr unsigned int s_uChunkVersion = 5;
    static constexpr unsigned int kuTeams = 2;

    explicit ZT_ServerEntity_ControlledZone(unsigned int uGuid);
    ~ZT_ServerEntity_ControlledZone() override;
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
    // 999 for a team number above 1, else the one flag base.
    unsigned int GetFlagBaseForTeam(unsigned int uTeam) const { return uTeam < kuTeams ? m_uFlagBaseGuid : ZT_Zone::kuNone; }
    void Reset();
    // Per team, the lobby-index bits of its living players inside (bits
    // already set stay set).
    void GetPlayersInZone(uint32_t (&auOut)[kuTeams]) const;
    static float GetCaptureTimeMultiplier(unsigned int uCount) { return ZT_Zone::GetCaptureTimeMultiplier(uCount); }
    void DeactivateZoneContainer();

    ZT_ControlledZone_Params const& GetParams() const { return m_xParams; }
    Tolva_Volume_Cylinder const& GetCylinder() const { return m_xCylinder; }
    bool StartsActive() const { return m_bStartActive; }
    unsigned int GetFlagBaseGuid() const { return m_uFlagBaseGuid; }
    unsigned int GetContainerGuid() const { return m_uContainerGuid; }
    // Level set-up (content, tests): the cylinder follows the params.
    void SetParams(ZT_ControlledZone_Params const& rxParams);
    void SetLevelData(bool bStartActive, unsigned int uFlagBaseGuid, unsigned int uContainerGuid);
    // The flag modes' placement: the team whose flag the zone holds.
    void SetControllingTeam(int32_t iTeam)
    {
        m_xParams.iControllingTeam = iTeam;
        RequestClientUpdate();
    }

    static ZT_ServerEntity_ControlledZone* Find(unsigned int uGuid) { return s_xList.FindEntity(uGuid, true); }
    static Tolva_EntityHashTable<ZT_ServerEntity_ControlledZone> const& GetList() { return s_xList; }

private:
    bool ReadZoneFields(Tolva_Chunk_Stream& rxStream, unsigned int uVersion);
    void SetContainerInputs(unsigned int const (&auInputs)[4], bool bActivate) const;

    ZT_ControlledZone_Params m_xParams;
    Tolva_Volume_Cylinder m_xCylinder;
    bool m_bStartActive = true;
    bool m_bSecondFlag = true;
    bool m_bThirdFlag = false;
    unsigned int m_uFlagBaseGuid = ZT_Zone::kuNone;
    unsigned int m_uContainerGuid = ZT_Zone::kuNone;

    static Tolva_EntityHashTable<ZT_ServerEntity_ControlledZone> s_xList;
};

#pragma once
// ZT_ServerEntity_DangerZoneVolume (class 0x8045): clears AI soldiers out
// of an area when activated, then blocks the navigation links through it.
// Server only; it never sends client updates.
//
// The zone is its volume group; a copy with every volume grown by 2.0 is
// its margin. States: 0 idle, 1 clearing, 2 block links. Activation tells
// every AI actor (players are passed over) in the zone or its margin to
// clear the area (reaction 0xB445985A by message 0x8036, the zone as
// sender; an actor already running that reaction is left alone) and goes
// to 2 when none with a brain stood in the zone itself, else to 1. While
// clearing, each update tells them again and goes to 2 once the zone holds
// none; an actor only in the margin never holds the zone in 1. State 2
// blocks the links on the next update and returns to 0. Deactivation
// unblocks them and returns to 0; so does destruction. After loading,
// links saved as blocked are blocked again.
//
// Record (version 1): u32 version, the server record (version 1 only),
// position, the volume group, u32 link count, count x (u16 waypoint, u16
// connection), i32 state, bool links blocked. A version above 1 ends the
// read after the version word; a record cut short, a count past the bytes
// or a state outside 0-2 is refused with a console line and changes
// nothing.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_MarkupVolume_Common.h"

#include <cstdint>
#include <vector>

class ZT_ServerEntity_DangerZoneVolume : public ZT_ServerEntity_ShapeVolume
{
public:
    static constexpr unsigned short kusClassID = 0x8045;
    static constexpr unsigned int kuRecordVersion = 1;
    static constexpr float kfMargin = 2.0f;
    static constexpr unsigned int kuClearAreaReaction = 0xB445985Au;
    static constexpr unsigned short kusMsgTriggerAIReaction = 0x8036;
    static constexpr int16_t kiStateIdle = 0;
    static constexpr int16_t kiStateClearing = 1;
    static constexpr int16_t kiStateBlockLinks = 2;

    struct Connection
    {
        uint16_t usWaypoint = 0;
        uint16_t usConnection = 0;
    };

    explicit ZT_ServerEntity_DangerZoneVolume(unsigned int uGuid);
    ~ZT_ServerEntity_DangerZoneVolume() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);

    void PostLoadInitialise() override;
    void Update() override;
    void OnEntityActivate() override;
    void OnEntityDeactivate() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    void BlockLinks(bool bBlock, bool bForce);
    // True when no AI actor with a brain stands in the zone.
    bool ClearArea();
    void MoveOccupier(ZT_MarkupVolume_Neighbours::Actor const& rxActor) const;

    int16_t GetState() const { return m_iState; }
    bool AreLinksBlocked() const { return m_bLinksBlocked; }
    Tolva_VolumeGroup const& GetOuterVolume() const { return m_xOuterVolume; }
    std::vector<Connection> const& GetBlockedConnections() const { return m_axBlockedConnections; }
    // Level tools and tests: the links, and the margin rebuilt from the zone.
    void SetBlockedConnections(std::vector<Connection> axConnections) { m_axBlockedConnections = std::move(axConnections); }
    void RebuildOuterVolume();

    static Tolva_EntityHashTable<ZT_ServerEntity_DangerZoneVolume>& GetList() { return s_xList; }

private:
    Tolva_VolumeGroup m_xOuterVolume;
    std::vector<Connection> m_axBlockedConnections;
    std::vector<ZT_MarkupVolume_Neighbours::Actor> m_xActors;
    int16_t m_iState = kiStateIdle;
    bool m_bLinksBlocked = false;

private:
    static Tolva_EntityHashTable<ZT_ServerEntity_DangerZoneVolume> s_xList;
};

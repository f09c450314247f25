#pragma once
// ZT_ServerEntity_VolumeTrigger: the game's volume trigger (class 78, in
// place of the engine's) and the base of the volume timelapse. The engine
// trigger does the arming, latching, inversion, expiry and events; this
// class decides who occupies the volume through a 15-bit occupier mask
// (bits 15-31 are ignored), tested in ascending order:
//   0 the actor named by the engine's target guid     1 any player's actor
//   2 any actor (the actors' box tree)                 3 the vehicle guid
//   4 all players: 1000 when every player actor is inside, else 999, and
//     the search ends here either way                  5 player 1000's actor
//   6 the second player's actor   7 players in slot 1   8 players in slot 0
//   9 any AI actor (the box tree)  10 tripwires (the client half's: sets the
//     engine's client-side flag after loading; never an occupant here)
//  11 the squad (position) active with its position inside
//  12 a member of the squad (members) inside
//  13 a player's last known position, only while the AI detects it fully
//  14 any animal inside
// GetOccupierGuid answers the first occupant found (999 none);
// GetNumOccupiers sums every set bit's count. Non-player entities count only
// with health left unless count dead is set; a body counts when its placed
// box overlaps the volumes, otherwise its position must be inside.
//
// Record (version 4): u32 version, the engine's volume trigger record, u32
// mask, vehicle guid (v1+), position squad guid (v2+), member squad guid
// (v3+), count dead (v4+); absent fields keep their defaults. A damaged or
// newer record is refused with a console line and changes nothing.
// Client create data: the engine's, then the mask (u32).
//
// Threads: the occupancy runs on the entity update task; bits 2 and 9 read
// the actors' box tree, which is the main thread's: during the threaded pass
// they discard its result and answer 999, so the main update tests again.
#include "Tolva/Independent/Entity/Volumes/Tolva_ServerEntity_VolumeTrigger.h"

class ZT_ServerEntity_PhysicalObject;
class ZT_ServerEntity_Squad;

class ZT_ServerEntity_VolumeTrigger : public Tolva_ServerEntity_VolumeTrigger
{
public:
    static constexpr unsigned short kusClassID = Tolva_ServerEntity_VolumeTrigger::kusClassID;
    static constexpr unsigned int kuRecordVersion = 4;
    static constexpr unsigned int kuDefaultMask = 1u << 1;
    static constexpr unsigned int kuMaskBits = 0x7FFFu;
    static constexpr unsigned int kuBitTargetActor = 1u << 0;
    static constexpr unsigned int kuBitAnyPlayer = 1u << 1;
    static constexpr unsigned int kuBitAnyActor = 1u << 2;
    static constexpr unsigned int kuBitVehicle = 1u << 3;
    static constexpr unsigned int kuBitAllPlayers = 1u << 4;
    static constexpr unsigned int kuBitFirstPlayer = 1u << 5;
    static constexpr unsigned int kuBitSecondPlayer = 1u << 6;
    static constexpr unsigned int kuBitSlot1Players = 1u << 7;
    static constexpr unsigned int kuBitSlot0Players = 1u << 8;
    static constexpr unsigned int kuBitAnyAI = 1u << 9;
    static constexpr unsigned int kuBitTripwires = 1u << 10;
    static constexpr unsigned int kuBitSquadPosition = 1u << 11;
    static constexpr unsigned int kuBitSquadMembers = 1u << 12;
    static constexpr unsigned int kuBitPlayerLKP = 1u << 13;
    static constexpr unsigned int kuBitAnimals = 1u << 14;
    // Bit 4's answer when every player actor is inside.
    static constexpr unsigned int kuAllPlayersGuid = 1000;

    ZT_ServerEntity_VolumeTrigger(unsigned int uGuid, unsigned short usClassID = kusClassID);
    ~ZT_ServerEntity_VolumeTrigger() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);

    bool IsBaseOrDerivativeOf(unsigned short usClassID) const override;
    void PostLoadInitialise() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;
    unsigned int GetTriggeringEntity() const override { return GetOccupierGuid(); }
    unsigned int GetOccupierGuid() const override;
    int GetNumOccupiers() const override;

    // One physical object's occupancy (null or inactive: no).
    bool ContainsEntity(ZT_ServerEntity_PhysicalObject const* pxObject) const;
    // An active squad whose position is inside.
    bool ContainsSquad(ZT_ServerEntity_Squad const* pxSquad) const;
    // The first member (member order) whose position is inside; 999 none.
    unsigned int ContainsSquadMember(ZT_ServerEntity_Squad const* pxSquad) const;
    // The actor's last known position, fully detected and not the origin.
    bool ContainsLKP(unsigned int uActorGuid) const;
    bool ContainsAnimalAt(Tolva_Vector_3 const& rxPosition) const;

    unsigned int GetOccupierMask() const { return m_uOccupierMask; }
    void SetOccupierMask(unsigned int uMask) { m_uOccupierMask = uMask; }
    unsigned int GetVehicleGuid() const { return m_uVehicleGuid; }
    void SetVehicleGuid(unsigned int uGuid) { m_uVehicleGuid = uGuid; }
    unsigned int GetPositionSquadGuid() const { return m_uPositionSquadGuid; }
    void SetPositionSquadGuid(unsigned int uGuid) { m_uPositionSquadGuid = uGuid; }
    unsigned int GetMemberSquadGuid() const { return m_uMemberSquadGuid; }
    void SetMemberSquadGuid(unsigned int uGuid) { m_uMemberSquadGuid = uGuid; }
    bool GetCountDead() const { return m_bCountDead; }
    void SetCountDead(bool bCountDead) { m_bCountDead = bCountDead; }

    static Tolva_EntityHashTable<ZT_ServerEntity_VolumeTrigger> const& GetList();

protected:
    // The occupancy of one mask: the first occupant's guid (999 none) and,
    // when asked, the count over every set bit.
    unsigned int FindOccupiers(unsigned int uMask, int* piCount) const;
    // The body's placed box overlapping the volumes, else the position.
    bool ContainsBodyOrPosition(ZT_ServerEntity_PhysicalObject const& rxObject) const;

private:
    unsigned int FindTreeActors(bool bAIOnly, int* piCount) const;
    unsigned int FindPlayers(unsigned int uBit, int* piCount) const;

    unsigned int m_uOccupierMask = kuDefaultMask;
    unsigned int m_uVehicleGuid = TOLVA_GUID_NONE;
    unsigned int m_uPositionSquadGuid = TOLVA_GUID_NONE;
    unsigned int m_uMemberSquadGuid = TOLVA_GUID_NONE;
    bool m_bCountDead = false;
};

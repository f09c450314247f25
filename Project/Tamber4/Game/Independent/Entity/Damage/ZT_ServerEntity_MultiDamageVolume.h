#pragma once
// ZT_ServerEntity_MultiDamageVolume: the game's multi-damage volume (class
// 32). Every damage interval (1 s by default) it sends one damage request to
// each living actor and vehicle inside its volume group (found through their
// trees with the group's encompassing box), or, with damage outside, to every
// actor outside it; in flag-based modes the flag pickups inside (pickup kind
// 6) are passed a request too. With the kill flag (engine flag bit 2) it runs
// every frame and sends 1023 times the victim's resistance; an AI actor's
// death is then credited to its last attacker, the local player or the
// nearest player. A players-only volume spares AI actors and vehicles and
// keeps each player actor's current damage volume.
//
// Control word bit 1 enables the damage (set at construction; a record
// older than game data, activatable version 0 or 1, sets it).
//
// Record (game version 7 written): the engine record, i32 version, damage
// interval (f32), damage outside (bool, v5+), damage type (u32, v6+),
// players only (bool, v7+); an activatable version below 4 means no game
// data. Client create data (kill volumes only): the volume group record.
//
// Threads: main thread (the engine's threaded update only follows the parent).
#include "Tolva/Independent/Entity/Volumes/Tolva_ServerEntity_MultiDamageVolume.h"

struct ZT_MultiDamageVolume_Victim;

class ZT_ServerEntity_MultiDamageVolume : public Tolva_ServerEntity_MultiDamageVolume
{
public:
    static constexpr unsigned short kusClassID = 32;
    static constexpr int kiGameRecordVersion = 7;
    static constexpr int kiFirstGameDataVersion = 4;
    static constexpr unsigned int kuFlagKill = 1u << 2;
    static constexpr int kiOptionDamageEnabled = 1 << 1;
    static constexpr unsigned int kuDefaultDamageType = 0x002E06D1u;  // "base"
    static constexpr float kfKillAmount = 1023.0f;
    static constexpr unsigned char kucAttackKindVolume = 5;
    static constexpr unsigned int kuFlagPickupKind = 6;

    explicit ZT_ServerEntity_MultiDamageVolume(unsigned int uGuid);
    ZT_ServerEntity_MultiDamageVolume(Tolva_Bounding_Box const& xBox, bool bActive);
    ~ZT_ServerEntity_MultiDamageVolume() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);

    // Tracks the players inside (players only), then the engine update.
    void Update() override;
    bool IsBaseOrDerivativeOf(unsigned short usClassID) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool HasClientEntities() const override { return IsKillVolume(); }
    bool GetHasCreateMessage() const override { return IsKillVolume(); }
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;
    void ApplyDamage() override;

    // Occupancy: an active victim (with force, also one that cannot take
    // damage now) whose world box meets the group, or without a box whose
    // position lies inside.
    bool ContainsEntity(ZT_MultiDamageVolume_Victim const& rxVictim, bool bForce) const;
    void ApplyDamageToActor(ZT_MultiDamageVolume_Victim const& rxActor);
    void ApplyDamageToVehicle(ZT_MultiDamageVolume_Victim const& rxVehicle);
    // Flag pickups only (kind 6), factor 0.
    void ApplyDamageToPickup(ZT_MultiDamageVolume_Victim const& rxPickup);
    void ApplyDamageToEntity(unsigned int uGuid, Tolva_Vector_3 const& xPosition, unsigned int uSurfaceTypeHash, float fFactor);

    bool IsKillVolume() const { return (GetFlags() & kuFlagKill) != 0; }
    bool IsDamageEnabled() const { return (GetDamageOptions() & kiOptionDamageEnabled) != 0; }
    float GetDamageInterval() const { return m_fDamageInterval; }
    void SetDamageInterval(float fSeconds) { m_fDamageInterval = fSeconds; }
    bool GetDamageOutside() const { return m_bDamageOutside; }
    void SetDamageOutside(bool bOutside) { m_bDamageOutside = bOutside; }
    unsigned int GetDamageType() const { return m_uDamageType; }
    void SetDamageType(unsigned int uHash) { m_uDamageType = uHash; }
    bool GetPlayersOnly() const { return m_bPlayersOnly; }
    void SetPlayersOnly(bool bPlayersOnly) { m_bPlayersOnly = bPlayersOnly; }
    float GetDamageTimer() const { return m_fDamageTimer; }
    // The damage requests every volume has sent (for the world report).
    static unsigned int GetNumRequestsSent();

    // Every volume of this half by guid.
    static Tolva_EntityHashTable<ZT_ServerEntity_MultiDamageVolume> const& GetList() { return s_xList; }

private:
    static Tolva_EntityHashTable<ZT_ServerEntity_MultiDamageVolume> s_xList;
    void Initialise();
    void TrackPlayers();
    // The attacker credited with an AI actor's death in a kill volume.
    unsigned int FindKillCredit(unsigned int uVictimGuid, Tolva_Vector_3 const& xPosition) const;

    float m_fDamageInterval = 1.0f;
    bool m_bDamageOutside = false;
    unsigned int m_uDamageType = kuDefaultDamageType;
    bool m_bPlayersOnly = false;
    float m_fDamageTimer = 0.0f;
};

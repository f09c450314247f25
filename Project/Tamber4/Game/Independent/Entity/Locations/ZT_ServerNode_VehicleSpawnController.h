#pragma once
// ZT_ServerNode_VehicleSpawnController (class 0x802E): the game's vehicle
// spawn controller (co-operative limits and respawn delay as
// ZT_ServerNode_SpawnControllerCommon; the engine's creation data and
// entries). Each spawned vehicle is crewed from the ten passenger entries:
// seat 0 always, a truck's other seats only where an entry names a
// blueprint, any other vehicle's every seat (a seat without one gets an
// actor of blueprint 0); never more than ten. Crew join uCrewSquadGuid and
// count for attack scoring with flag bit 0. A spawned entity that is not a
// vehicle is taken back (destroyed) and not counted.
//
// Messages: 38, 0x8017 (start), 0x8018 (stop), 0x8019 (dismount) and 0x8040
// (destroy vehicle) go, from guid 999, to the vehicle spawned last (none
// before the first spawn); 0x8047 (i32) sets flag bit 0 to value > 0.
//
// Record: u32 8, the engine controller's record, u32 crew squad, i32 x3 co-op
// limits, bool use co-op, f32 x3 delays, bool stop for threat, bool dismount
// on player acquired, u32 last vehicle, bool don't stop for bullet damage,
// ten pairs of u32 blueprint hash and u32 type hash, u32 flags. Versions 1
// to 7 read as they were written (see ReadFromChunkStream); any other
// version reads nothing more (console line).
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_SpawnController.h"

class ZT_ServerNode_VehicleSpawnController : public ZT_ServerNode_SpawnControllerCommon
{
public:
    static constexpr unsigned short kusClassID = 0x802E;
    static constexpr char const* kszClassName = "ZT_ENTITYCLASS_VEHICLESPAWNCONTROLLER";
    static constexpr unsigned int kuRecordVersion = 8;
    static constexpr unsigned int kuNumPassengers = 10;
    static constexpr unsigned int kuFlagAttackScores = 1u << 0;
    static constexpr unsigned int kuFlagIgnorePassengerCasualties = 1u << 1;
    static constexpr unsigned short kusClassTruck = 0x8016;

    struct VehiclePassengerSpawnTypeBlueprint
    {
        unsigned int uBlueprintHash = 0;
        unsigned int uBlueprintTypeHash = 0;
        // The blueprint the pair names, or null.
        Tolva_Blueprint const* GetBlueprint() const;
    };

    static Tolva_EntityHashTable<ZT_ServerNode_VehicleSpawnController>& GetList() { return s_xList; }

    explicit ZT_ServerNode_VehicleSpawnController(unsigned int uGuid);
    ~ZT_ServerNode_VehicleSpawnController() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);

    bool UseCoopParams() const override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void UpdateDataAfterSpawn(Tolva_Entity_Server& rxSpawned) override;

    unsigned int GetCrewSquadGuid() const { return m_uCrewSquadGuid; }
    void SetCrewSquadGuid(unsigned int uGuid) { m_uCrewSquadGuid = uGuid; }
    unsigned int GetLastVehicleGuid() const { return m_uLastVehicleGuid; }
    unsigned int GetFlags() const { return m_uFlags; }
    void SetFlags(unsigned int uFlags) { m_uFlags = uFlags; }
    void SetDrivingOptions(bool bStopForThreat, bool bDismountOnPlayerAcquired, bool bDontStopForBulletDamage)
    {
        m_bStopForThreat = bStopForThreat;
        m_bDismountOnPlayerAcquired = bDismountOnPlayerAcquired;
        m_bDontStopForBulletDamage = bDontStopForBulletDamage;
    }
    VehiclePassengerSpawnTypeBlueprint& GetPassenger(unsigned int uSeat) { return m_axPassengers[uSeat % kuNumPassengers]; }

private:
    // Fills the seats of a spawned vehicle.
    void CrewVehicle(Tolva_Entity_Server& rxVehicle) const;

    unsigned int m_uCrewSquadGuid = ZT_Spawning::kuNoGuid;
    bool m_bStopForThreat = true;
    bool m_bDismountOnPlayerAcquired = true;
    unsigned int m_uLastVehicleGuid = ZT_Spawning::kuNoGuid;
    bool m_bDontStopForBulletDamage = false;
    VehiclePassengerSpawnTypeBlueprint m_axPassengers[kuNumPassengers];
    unsigned int m_uFlags = kuFlagAttackScores;

private:
    static Tolva_EntityHashTable<ZT_ServerNode_VehicleSpawnController> s_xList;
};

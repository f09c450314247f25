#pragma once
// ZT_SpawnManagerNodes_Neighbours: what the spawn manager brain's actions
// (1065, 1066) read of and ask of the world, behind one installable object
// (tests install recording fakes). By default the built systems answer: the
// AI system's proxy records, the spawn manager entity of the brain's owner
// (its record list for the lobby's player count, its spawns), the server
// actors, the blueprint system, the current game mode's rules and the
// network. The lobby is the spawn manager's (ZT_SpawnManager_Neighbours):
// without one, one player.
//
// Threads: main thread only.
#include <vector>

class ZT_SpawnRecord;

class ZT_SpawnManagerNodes_Neighbours
{
public:
    enum VehicleKind
    {
        VEHICLE_MISSING,     // no such vehicle blueprint
        VEHICLE_COUNTED,     // a fighting vehicle
        VEHICLE_TRANSPORT,   // a truck or passenger car: its crew counts as soldiers
        VEHICLE_HALF_TRACK,  // counted, and two of the soldiers ride it
    };

    virtual ~ZT_SpawnManagerNodes_Neighbours() = default;

    // The usable Axis records of the AI system (the dead are left out), and
    // those of them that are not engaged (alert state 0, 1 or 4).
    virtual void CountAxisAI(unsigned int& ruAll, unsigned int& ruNotEngaged) const;
    virtual unsigned int GetNumPlayers() const;
    // The manager's spawn from one category near the requester; false
    // without the manager or when nothing could spawn.
    virtual bool SpawnFromCategories(unsigned int uManager, unsigned int uCategory, unsigned int uRequester);
    // The manager's records for the current player count; null without it.
    virtual std::vector<ZT_SpawnRecord> const* GetRecords(unsigned int uManager) const;
    virtual bool SpawnWave(unsigned int uManager, ZT_SpawnRecord const& rxRecord);
    // Server actors that are not players and whose health is above 0.
    virtual unsigned int GetNumAIRemaining() const;
    virtual VehicleKind GetVehicleKind(unsigned int uBlueprintHash) const;
    // The current game mode's enemy count for the wave.
    virtual void SetWaveEnemyTotal(unsigned int uTotal);
    // Message 0x802C to every player: the wave's enemies, soldiers and vehicles.
    virtual void SendWaveCounts(unsigned int uTotal, unsigned int uSoldiers, unsigned int uVehicles);

    // Null installs the default.
    static void Install(ZT_SpawnManagerNodes_Neighbours* pxNeighbours);
    static ZT_SpawnManagerNodes_Neighbours& Get();
};

#pragma once
// ZT_ServerNode_SpawnPoint: the game's spawn point, registered under the
// engine's class 90 so every spawn point of a level is this one. Beyond the
// engine's it puts a spawned actor into a squad and ties it to an anchor
// point, starts it in the alert state the spawn message or the chosen entry
// gives (actor property 0x2423AA43), marks it spawned by a spawner and
// copies its attack-scoring flag (bit 18 of the actor's flag word).
//
// Squad and anchor: with a game spawn controller behind the spawn, its squad
// and, unless this point names one, its anchor; otherwise this point's own.
// 999 names none; an anchor guid that names no anchor point leaves the
// actor without one. A spawned entity that is not an actor gets none of it.
//
// Messages: 0x8047 (i32) sets bAllowAttackScores to value > 0 for actors
// spawned from then on; 121 must carry the game's 25-byte payload (shorter
// ones are refused with a console line); the rest as the engine's point.
//
// Record: u32 1004, the engine spawn point's record, u32 squad guid, u32
// anchor guid, u32 spawn flags. A record whose first word is 999 or less is
// the engine's alone (the game fields keep their values); 1001 has the squad
// only, 1002 squad and anchor (attack scores allowed), 1003 all three with
// every flag but bit 0 cleared; 1000 and unknown versions nothing more.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_SpawnTypes.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_SpawnPoint.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"

class Tolva_Blueprint;

class ZT_ServerNode_SpawnPoint : public Tolva_ServerNode_SpawnPoint
{
public:
    static constexpr unsigned int kuRecordVersion = 1004;
    static constexpr unsigned int kuAllowAttackScores = 1u << 0;
    static constexpr unsigned int kuPropAlertState = 0x2423AA43u;

    static Tolva_EntityHashTable<ZT_ServerNode_SpawnPoint>& GetList() { return s_xList; }

    explicit ZT_ServerNode_SpawnPoint(unsigned int uGuid);
    ~ZT_ServerNode_SpawnPoint() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // Gives every spawn point the game's entity making: a blueprint of the
    // actor type becomes a server actor (its blueprint hash and parameter
    // passed on), one of the vehicle type a server vehicle (see
    // CreateSpawnedVehicle); either is placed at the spawn's position and
    // orientation and then completed with PostSpawnInitialise (the asking
    // controller's guid, else the point's, and the parameter). Other types
    // make nothing.
    static void InstallEntityCreator();
    // The vehicle a vehicle blueprint makes: the kind whose class serves the
    // blueprint's vehicle type (0, 10, 13 truck; 1 passenger car; 2, 11
    // armoured car; 3 half-track; 4 tank; 5 motorbike; 6 Goliath; 7, 8
    // anti-grav craft; 9, 12 gun emplacement), made by that class's
    // registered factory with a run-time guid and given the blueprint. A
    // type outside 0-13 or a class without a factory makes nothing (console
    // line).
    static Tolva_Entity_Server* CreateSpawnedVehicle(Tolva_SpawnEntityCreationData const& rxData);
    // The class of a vehicle type; 0 for none.
    static unsigned short GetVehicleClassForType(int iVehicleType);

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Tolva_Entity_Server* Spawn(Tolva_SpawnEntityCreationData& rxData) override;
    // What the spawn manager spawns: no spawner, the blueprint's own hash.
    Tolva_Entity_Server* SpawnFromManager(Tolva_Blueprint const* pxBlueprint, uint32_t uBlueprintTypeHash);
    Tolva_SpawnEntityCreationData* CreateEntityCreationData() const override { return new ZT_SpawnEntityCreationData(); }
    void DestroyEntityCreationData(Tolva_SpawnEntityCreationData* pxData) const override { delete pxData; }
    bool FillEntityCreationDataFromMsg(Tolva_Message_Spawn const& rxMessage, Tolva_SpawnEntityCreationData& rxData) override;
    void InitialiseSpawnedEntity(Tolva_Entity_Server& rxSpawned, Tolva_SpawnEntityCreationData const& rxData) override;
    Tolva_SpawnTypeBlueprintAndWeight* CreateSpawnTypeEntry() const override { return new ZT_SpawnTypeBlueprintAndWeight(); }

    // The index-th entry; callers keep the index below GetNumEntries().
    ZT_SpawnTypeBlueprintAndWeight* GetSESpawnType(unsigned int uIndex) const
    {
        return static_cast<ZT_SpawnTypeBlueprintAndWeight*>(GetEntry(uIndex));
    }

    unsigned int GetSquadGuid() const { return m_uSquadGuid; }
    unsigned int GetAnchorPointGuid() const { return m_uAnchorPointGuid; }
    unsigned int GetSpawnFlags() const { return m_uSpawnFlags; }
    bool AllowsAttackScores() const { return (m_uSpawnFlags & kuAllowAttackScores) != 0; }
    void SetSquadGuid(unsigned int uGuid) { m_uSquadGuid = uGuid; }
    void SetAnchorPointGuid(unsigned int uGuid) { m_uAnchorPointGuid = uGuid; }

private:
    unsigned int m_uSquadGuid = ZT_Spawning::kuNoGuid;
    unsigned int m_uAnchorPointGuid = ZT_Spawning::kuNoGuid;
    unsigned int m_uSpawnFlags = kuAllowAttackScores;
    // The game fields of the spawn message being handled.
    ZT_Spawning::SpawnMessageExtras m_xMessageExtras;

private:
    static Tolva_EntityHashTable<ZT_ServerNode_SpawnPoint> s_xList;
};

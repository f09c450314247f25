#pragma once
// ZT_ServerEntity_SpawnPointContainer (class 0x803B): a volume that gathers
// the game spawn points lying in it, at post-load, into vehicle spawn points
// (those on a gamescene node of blueprint 0x179D2E51) and infantry spawn
// points (the rest), in the spawn points' guid order. The spawn manager
// spawns its groups at containers; it asks them for their next usable spawn
// point and which of them suit the players' positions.
//
// Player rules: a player sees a container when the angle between the look
// direction and the direction to the container's Position is below pi/2. A
// container is clear of the players when, for every player, not (it keeps
// out of view and the player sees it) and not (it keeps its distance and the
// player is within fDistance); and, keeping its distance, no active command
// post lies within fDistance of it. Choosing from a list of guids: a random
// one (shared generator), 999 for an empty list.
//
// Record: u32 1004, the server entity's record, vector3 Position, i32 volume
// count and, above 0, the volume group's record, bool not in player view,
// f32 distance, bool keep distance, bool fallback. Below 1000 nothing is
// read; 1000 stops after the volumes, 1001 adds the view flag, 1002 the
// distance, 1003 the keep-distance flag. A negative volume count, a
// distance that is not a number, a damaged volume record or a cut record is
// refused with a console line and changes nothing.
//
// Threads: main thread; never updated.
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

#include <memory>
#include <vector>

class Tolva_VolumeGroup;
class ZT_ServerNode_SpawnPoint;

class ZT_ServerEntity_SpawnPointContainer : public Tolva_Entity_Server
{
public:
    static constexpr unsigned short kusClassID = 0x803B;
    static constexpr char const* kszClassName = "ZT_ENTITYCLASS_SPAWNPOINTCONTAINER";
    static constexpr unsigned int kuRecordVersion = 1004;
    static constexpr unsigned int kuVehicleNodeBlueprint = 0x179D2E51u;
    static constexpr float kfSeeAngle = 1.5707964f;

    // Where a player stands and looks.
    struct PlayerView
    {
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xLookDirection;
    };

    static Tolva_EntityHashTable<ZT_ServerEntity_SpawnPointContainer>& GetList() { return s_xList; }

    explicit ZT_ServerEntity_SpawnPointContainer(unsigned int uGuid);
    ~ZT_ServerEntity_SpawnPointContainer() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);

    void PostLoadInitialise() override;
    // Gathers the spawn points inside its volumes anew, as its post-load
    // pass does; every container's, for a checkpoint load, which makes the
    // containers anew and runs no such pass.
    void GatherSpawnPoints();
    static void GatherSpawnPointsAfterCheckpointLoad();
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    bool Contains(Tolva_Vector_3 const& xPosition) const;
    bool HasVehicleSpawn() const { return !m_xVehicleSpawnPoints.empty(); }
    // Half the diagonal of the volumes' enclosing box; 0 without volumes.
    float GetVolumeRadius() const;
    // The first vehicle spawn point from uFirst on that is active and on an
    // active gamescene node; with a physical object of uNearGuid, ruNodeGuid
    // becomes the node of that spline network nearest to it. Null when none.
    ZT_ServerNode_SpawnPoint* GetVehicleSpawnPoint(unsigned int uFirst, unsigned int uNearGuid, unsigned int& ruNodeGuid) const;
    // The first infantry spawn point from uFirst on that is active and on no
    // gamescene node, or on an active one of another blueprint. Null when none.
    ZT_ServerNode_SpawnPoint* GetInfantrySpawnPoint(unsigned int uFirst) const;
    // The preferred container when it is active and holds the position, else
    // the first active one (in guid order) that does; null when none.
    static ZT_ServerEntity_SpawnPointContainer* GetVolumeThatContainsPosition(Tolva_Vector_3 const& xPosition, unsigned int uPreferredGuid);

    static bool CanPlayerSeeContainer(ZT_ServerEntity_SpawnPointContainer const& rxContainer, PlayerView const& rxPlayer, float& rfDistance);
    bool IsClearOfPlayers(std::vector<PlayerView> const& rxPlayers) const;
    // A random guid of the list; 999 when it is empty.
    static unsigned int ChooseRndContainerFromList(std::vector<unsigned int> const& rxGuids);
    // A random container of the list that exists and is clear of the players;
    // with none, a random one of the fallback list, or of the list itself
    // when there is no fallback. 999 for an empty list.
    static unsigned int ChooseContainerOutOfPlayersWay(std::vector<unsigned int> const& rxGuids, std::vector<unsigned int> const& rxFallbackGuids,
                                                       std::vector<PlayerView> const& rxPlayers);

    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }
    void SetPosition(Tolva_Vector_3 const& xPosition) { m_xPosition = xPosition; }
    // Takes the group (null: none).
    void SetVolumes(std::unique_ptr<Tolva_VolumeGroup> pxVolumes);
    unsigned int GetNumVehicleSpawnPoints() const { return static_cast<unsigned int>(m_xVehicleSpawnPoints.size()); }
    unsigned int GetNumInfantrySpawnPoints() const { return static_cast<unsigned int>(m_xInfantrySpawnPoints.size()); }
    unsigned int GetVehicleSpawnPointGuid(unsigned int uIndex) const { return uIndex < m_xVehicleSpawnPoints.size() ? m_xVehicleSpawnPoints[uIndex] : 999u; }
    unsigned int GetInfantrySpawnPointGuid(unsigned int uIndex) const { return uIndex < m_xInfantrySpawnPoints.size() ? m_xInfantrySpawnPoints[uIndex] : 999u; }
    bool IsNotInPlayerView() const { return m_bNotInPlayerView; }
    bool KeepsDistance() const { return m_bKeepDistance; }
    float GetDistance() const { return m_fDistance; }
    bool IsFallback() const { return m_bFallback; }
    void SetRules(bool bNotInPlayerView, bool bKeepDistance, float fDistance, bool bFallback)
    {
        m_bNotInPlayerView = bNotInPlayerView;
        m_bKeepDistance = bKeepDistance;
        m_fDistance = fDistance;
        m_bFallback = bFallback;
    }

private:
    // The spawn point of that guid when it is active (null otherwise).
    static ZT_ServerNode_SpawnPoint* FindActivePoint(unsigned int uGuid);

    std::unique_ptr<Tolva_VolumeGroup> m_pxVolumes;
    int m_iNumVolumes = 0;
    Tolva_Vector_3 m_xPosition;
    std::vector<unsigned int> m_xVehicleSpawnPoints;
    std::vector<unsigned int> m_xInfantrySpawnPoints;
    bool m_bNotInPlayerView = false;
    bool m_bKeepDistance = false;
    float m_fDistance = 10.0f;
    bool m_bFallback = false;

private:
    static Tolva_EntityHashTable<ZT_ServerEntity_SpawnPointContainer> s_xList;
};

#pragma once
// ZT_ServerEntity_SnuffBoxSpawner (class 0x8038): one of the level's places
// for the capture-box mode's single snuff box. The spawners share the choice
// of the next place, the team that last scored with the box and the last
// three places used (kept by guid: a level change destroys spawners).
//
// SelectNextLocation prefers a spawner that is not among the last places,
// whose nearest living player is far enough away and of a team other than
// the last scoring team, and that lies within the distance band around the
// place used last; with no such spawner every one qualifies, the last places
// only once all spawners are among them. One draw of the shared generator
// picks among the candidates. Spawn replaces any box with a new one at the
// chosen spawner. Tuning: the capture-box mode's blueprint names a box
// blueprint that may carry the three distances.
//
// Save record, version 1: u32 1, the spawn position, the 3x3 orientation,
// then the server entity's record. Version 0 holds the server entity's
// record alone; a newer version is refused (a console line) and a record
// cut short leaves the spawner as it was.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

#include <vector>

class ZT_ServerEntity_SnuffBoxSpawner : public Tolva_Entity_Server
{
public:
    static constexpr unsigned short kusClassID = 0x8038;
    static constexpr char const* kszClassName = "ZT_ENTITYCLASS_SNUFFBOXSPAWNER";
    static constexpr unsigned int kuRecordVersion = 1;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuNoTeam = 2;
    static constexpr unsigned int kuMaxLastUsed = 3;
    // The tuning's blueprints and parameters.
    static constexpr unsigned int kuModeBlueprintType = 0x96983C95u; // "GameMode"
    static constexpr unsigned int kuModeBlueprint = 0x3288D7D1u;
    static constexpr unsigned int kuParamBoxBlueprint = 0xB9920DE2u;
    static constexpr unsigned int kuBoxBlueprintType = 0x2184E15Au;
    static constexpr unsigned int kuParamMinPlayerDistance = 0x2D88B2A6u;
    static constexpr unsigned int kuParamMinReferenceDistance = 0x3F8566CCu;
    static constexpr unsigned int kuParamMaxReferenceDistance = 0x4353F4FAu;
    static constexpr float kfDefaultMinPlayerDistance = 10.0f;
    static constexpr float kfDefaultMinReferenceDistance = 10.0f;
    static constexpr float kfDefaultMaxReferenceDistance = 10000.0f;

    explicit ZT_ServerEntity_SnuffBoxSpawner(unsigned int uGuid);
    ~ZT_ServerEntity_SnuffBoxSpawner() override;

    // Inactive, never updating a client.
    static Tolva_Entity_Server* Create(unsigned int uGuid);
    static ZT_ServerEntity_SnuffBoxSpawner* Find(unsigned int uGuid) { return s_xList.FindEntity(uGuid, true); }
    static Tolva_EntityHashTable<ZT_ServerEntity_SnuffBoxSpawner> const& GetList() { return s_xList; }

    static void SelectNextLocation();
    static void Spawn();
    // With no client box: SelectNextLocation, then Spawn.
    static void UpdateSpawning();
    static void ClearLocations();
    static void SetLastTeam(unsigned int uTeam) { s_uLastTeam = uTeam; }
    static void CreateConsoleVars() {}

    static unsigned int GetNextSpawner() { return s_uNextSpawner; }
    static unsigned int GetLastTeam() { return s_uLastTeam; }
    // The places used last, oldest first.
    static std::vector<unsigned int> const& GetLastUsed();
    // Every shared value back to its start (tests).
    static void Test_Reset();

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool HasClientEntities() const override { return false; }

    Tolva_Vector_3 const& GetSpawnPosition() const { return m_xSpawnPosition; }
    Tolva_Matrix_3x3 const& GetSpawnOrientation() const { return m_xSpawnOrientation; }
    void SetSpawnPlace(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
    {
        m_xSpawnPosition = rxPosition;
        m_xSpawnOrientation = rxOrientation;
    }
    bool IsSelected() const { return m_bSelected; }

private:
    Tolva_Vector_3 m_xSpawnPosition{0.0f, 0.0f, 0.0f};
    Tolva_Matrix_3x3 m_xSpawnOrientation;
    bool m_bSelected = false;

    static Tolva_EntityHashTable<ZT_ServerEntity_SnuffBoxSpawner> s_xList;
    static inline unsigned int s_uNextSpawner = kuNoGuid;
    static inline unsigned int s_uLastTeam = kuNoTeam;
};

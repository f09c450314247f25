/*
 * Writes an infantry spawn controller and its two spawn points into a level stream, and checks
 * that they can be found again in the finished file. Two local subclasses put a version word
 * before the engine's own record and a short tail after it, which is the form the game stores.
 * Write produces the entities. Check loads the level later through a chunk handler that adds
 * matching records to a file-wide counter, then compares that counter with the expected total.
 */
#include "Tools/ContentBuilder/tamber4_spawning_samples.h"
#include "Tools/ContentBuilder/tamber4_level_samples.h"
#include "Tools/ContentBuilder/tamber4_soldier_samples.h"
#include "Tools/ContentBuilder/tamber4_vehicle_spawn_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_SpawnController.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_SpawnPoint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstring>
#include <vector>

namespace Tamber4_SpawningSamples
{
namespace
{
constexpr unsigned int kuNoGuid = 999u;
// The game's record versions: the engine's record follows the version word.
constexpr unsigned int kuPointVersion = 1004u;
constexpr unsigned int kuControllerVersion = 1005u;

// A spawn point written as the game stores it: no squad or anchor of its
// own, attack scores allowed.
class GamePoint final : public Tolva_ServerNode_SpawnPoint
{
public:
    explicit GamePoint(unsigned int uGuid) : Tolva_ServerNode_SpawnPoint(kusClassID, uGuid) {}
    // The order is the format: version word, engine record, then two guid slots holding kuNoGuid
    // and the score flag as a whole word. ReadSpawnRecord relies on the version coming first.
    void WriteToChunkStream(Tolva_Chunk_Stream& out) const override
    {
        out << kuPointVersion;
        Tolva_ServerNode_SpawnPoint::WriteToChunkStream(out);
        out << kuNoGuid << kuNoGuid << 1u;
    }
};

// The infantry controller as the game stores it: no squad or anchor, the
// co-operative defaults unused, a fixed respawn delay.
class GameController final : public Tolva_ServerNode_SpawnController
{
public:
    explicit GameController(unsigned int uGuid) : Tolva_ServerNode_SpawnController(kusClassID, uGuid) {}
    void WriteToChunkStream(Tolva_Chunk_Stream& out) const override
    {
        out << kuControllerVersion;
        Tolva_ServerNode_SpawnController::WriteToChunkStream(out);
        out << kuNoGuid << kuNoGuid << 3 << 6 << 1 << false << kfRespawnDelay << kfRespawnDelay << 0.0f;
    }
};

unsigned int s_uGameRecords = 0;

// Runs for the entity chunks during Check's load. It answers false just when the entity record
// can't be read; an entity of another class answers true and goes uncounted.
bool ReadSpawnRecord(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    std::vector<char> acRecord;
    if (!Tamber4_WorldSamples::ReadEntityRecord(rxHeader, rxStream, acRecord))
        return false;
    unsigned short const usClass = static_cast<unsigned short>(rxHeader.m_auExtraWords[1] & 0xFFFFu);
    unsigned int uVersion = 0;
    // A record shorter than four bytes leaves the version at 0, which matches neither game
    // version, so it isn't counted.
    if (acRecord.size() >= 4)
        std::memcpy(&uVersion, acRecord.data(), 4);
    if ((usClass == Tolva_ServerNode_SpawnPoint::kusClassID && uVersion == kuPointVersion) ||
        (usClass == Tolva_ServerNode_SpawnController::kusClassID && uVersion == kuControllerVersion))
        ++s_uGameRecords;
    return true;
}
} // namespace

// The controller names its points by guid, so it can be written before them. Point 5712 lands at x
// -6 and point 5713 at x 6, both at kfPyramidZ + 6.
void Write(Tolva_Chunk_Stream& out)
{
    GameController xController(kuControllerGuid);
    xController.SetLimits(1, -1);
    xController.SetSpawnPoints(std::vector<unsigned int>(std::begin(kauSpawnPointGuids), std::end(kauSpawnPointGuids)));
    Tolva_SpawnTypeBlueprintAndWeight& rxEntry = xController.AddEntry();
    rxEntry.m_uBlueprintTypeHash = Tolva_GetHashID(Tamber4_SoldierSamples::kszActorBlueprintType);
    rxEntry.m_uBlueprintHash = Tolva_GetHashID(Tamber4_SoldierSamples::kszSoldierBlueprint);
    Tamber4_WorldSamples::WriteServerHalf(out, xController);
    float const afX[kuSpawnPoints] = {-6.0f, 6.0f};
    for (unsigned int u = 0; u < kuSpawnPoints; ++u)
    {
        GamePoint xPoint(kauSpawnPointGuids[u]);
        xPoint.SetPosition(Tolva_Vector_3(afX[u], 0.0f, Tamber4_LevelSamples::kfPyramidZ + 6.0f));
        xPoint.SetLimits(1, -1);
        Tamber4_WorldSamples::WriteServerHalf(out, xPoint);
    }
}

// Clears the registered chunk handlers before and after the load, so a caller that needs its own
// must register them again.
int Check()
{
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &ReadSpawnRecord);
    // The counter outlives the call, so without this reset a second check would add to the first
    // one's total. The total to reach is 2 points, 1 controller and the vehicle sample's points.
    s_uGameRecords = 0;
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    // The vehicle spawn sample's point is a game spawn point too.
    bool const bOk = bLoaded && s_uGameRecords == kuSpawnPoints + 1 + Tamber4_VehicleSpawnSamples::kuSpawnPoints;
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s (%u game spawn records)",
                                 bOk ? "has its spawn controller and points" : "DOES NOT have its spawn controller and points", s_uGameRecords);
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return bOk ? 0 : 1;
}
} // namespace Tamber4_SpawningSamples

/*
 * Writes a spawn manager and a relay tower into the sample level as raw entity records, field by
 * field, and checks that the archive holds them. StartEntity() opens a chunk and writes the part
 * both share; the calling function appends the fields of its class and closes the chunk. The
 * stream carries values without names, so their order and integer types make up the format.
 * Check() recognises the records by the version number each begins with.
 */
#include "Tools/ContentBuilder/tamber4_spawn_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tools/ContentBuilder/tamber4_soldier_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include <algorithm>
#include <vector>

namespace Tamber4_SpawnSamples
{
namespace
{
constexpr unsigned short kusManagerClass = 0x803A;
constexpr unsigned short kusTowerClass = 0x803C;
constexpr unsigned int kuManagerVersion = 1000;
constexpr unsigned int kuSpawnRecordVersion = 1001;
constexpr unsigned int kuSpawnEntryVersion = 1000;
// Check() tells the two classes apart by these first words, so this value and kuManagerVersion
// must stay different.
constexpr unsigned int kuTowerVersion = 1005;
constexpr unsigned int kuActorType = 0x0585A9F5u;   // the name hash of "actor"

void StartEntity(Tolva_Chunk_Stream& out, unsigned short usClassID, unsigned int uGuid)
{
    // The chunk is still open on return, and the caller has to finish it with WriteChunk_End(). A
    // class other than the manager's gets the tower's version below.
    out.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Entity::kuID), Tolva_Chunk_Entity::kiVersion,
                         static_cast<int>(Tolva_Chunk_Entity::kuFlagNoClientHalf));
    out << uGuid << usClassID << static_cast<unsigned short>(0);
    Tolva_Entity_Server const xBase(usClassID, uGuid);
    // The game's record opens with its version, then the engine's.
    out << (usClassID == kusManagerClass ? kuManagerVersion : kuTowerVersion);
    xBase.WriteToChunkStream(out);
}

void WriteManager(Tolva_Chunk_Stream& out)
{
    StartEntity(out, kusManagerClass, kuManagerGuid);
    // No brain record (the manager makes its brain), spawn counter 0.
    out << static_cast<unsigned char>(0) << 0;
    // The one-player list: two soldiers of category 0 and one of category
    // 2; the others empty.
    out << 2u << kuSpawnRecordVersion << 1u << kuSpawnEntryVersion << Tolva_GetHashID(Tamber4_SoldierSamples::kszSoldierBlueprint) << kuActorType << 2;
    // The integer just before the name is the number of soldiers, 2 here and 1 in the next record;
    // the first value after it is the category, 0 and then 2. Both records point at the same
    // container.
    out.WriteString(Tolva_String("Sample reinforcements"));
    out << 0u << 0u << 0.0f << 0 << 1u << kuContainerGuid;
    out << kuSpawnRecordVersion << 1u << kuSpawnEntryVersion << Tolva_GetHashID(Tamber4_SoldierSamples::kszSoldierBlueprint) << kuActorType << 1;
    out.WriteString(Tolva_String("Sample scouts"));
    out << 2u << 0u << 0.0f << 0 << 1u << kuContainerGuid;
    // Three zero counts for the lists without records. The 2u that opens the first list counts in
    // the same way, so a further record has to raise it.
    out << 0u << 0u << 0u;
    out.WriteChunk_End();
}

} // namespace

void WriteRelayTower(Tolva_Chunk_Stream& out, unsigned int uGuid, Tolva_Bounding_Box const& rxArea)
{
    StartEntity(out, kusTowerClass, uGuid);
    // No prop blueprint or states, on, no prop, caller none, no calls.
    out << 0u << 0u << 0u << true << 999u << Tolva_Vector_3(0.0f, -2.0f, -8.0f) << Tolva_Matrix_3x3() << 999u << 0u << 1;
    Tolva_VolumeGroup xArea;
    xArea.AddVolume(new Tolva_Volume_Cuboid(rxArea, Tolva_Quat()));
    xArea.WriteToChunkStream(out);
    out.WriteChunk_End();
}

void Write(Tolva_Chunk_Stream& out)
{
    WriteManager(out);
    // The box is centred on x 0 and z -8, the same x and z as the fixed vector in the tower's
    // record.
    WriteRelayTower(out, kuTowerGuid, Tolva_Bounding_Box(-5.0f, 5.0f, -4.0f, 1.0f, -13.0f, -3.0f));
}

int Check()
{
    // With three towers, four words come back: one 1000 and three 1005. Asking for at least two
    // words first rules out a level without a tower and keeps size() - 1 from wrapping on an empty
    // list.
    std::vector<unsigned int> xFirstWords;
    // One manager and the level's towers (other samples place towers of
    // their own), in any order.
    bool const bOk = Tamber4_WorldSamples::ReadFirstRecordWords("Samples\\sample_level.tlx", kusManagerClass, kusTowerClass, xFirstWords) &&
                     xFirstWords.size() >= 2 && std::count(xFirstWords.begin(), xFirstWords.end(), kuManagerVersion) == 1 &&
                     std::count(xFirstWords.begin(), xFirstWords.end(), kuTowerVersion) == static_cast<long>(xFirstWords.size() - 1);
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s", bOk ? "has its spawn manager and relay tower"
                                                                                     : "DOES NOT have its spawn manager and relay tower");
    return bOk ? 0 : 1;
}
} // namespace Tamber4_SpawnSamples

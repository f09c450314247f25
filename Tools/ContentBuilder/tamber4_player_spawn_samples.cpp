/*
 * Builds spawning content as temporary blueprint types, writes each type as a chunk and destroys
 * it again. Start points also get entities, which refer to their blueprints by type and name hash
 * alone. AddBlueprint and SetValue do the shared work. Nothing is left registered between the
 * three steps, so none depends on another.
 */
#include "Tools/ContentBuilder/tamber4_player_spawn_samples.h"

#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnSystem.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/Intangible/Tolva_StartPoint.h"

namespace Tamber4_PlayerSpawnSamples
{
namespace
{
constexpr unsigned int kuLongShotType = 0x84690376u;
constexpr unsigned int kuParamDifficultyTable = 0x4781F480u;
constexpr unsigned int kuParamBound = 0xC390EFFDu;
constexpr unsigned int kuParamXP = 0xB88B9131u;
constexpr unsigned int kuLongShotBP = Tolva_GetHashID("SampleLongShots");
constexpr unsigned int kuLongShotTable = Tolva_GetHashID("SampleLongShotTable");
constexpr unsigned int kuDifficulties = 5;

// The argument's C++ type selects how the value is stored: 2.0f as a float, true as a bool, 25u *
// u as unsigned. Changing a literal's suffix therefore changes the parameter's type.
template <class T>
void SetValue(Tolva_Blueprint& rxBlueprint, unsigned int uNameHash, T xValue)
{
    Tolva_Value xStored;
    xStored.SetValue(xValue);
    rxBlueprint.AddParameter(uNameHash, xStored);
}

// Can be called repeatedly for one type, as WriteLongShots does; the bucket test keeps the second
// call from allocating again. Use the returned reference only until the type is destroyed.
Tolva_Blueprint& AddBlueprint(unsigned int uType, unsigned int uName)
{
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(uType);
    if (!pxType->GetBlueprints().GetBucketCount())
        pxType->GetBlueprints().AllocateBuckets(4);
    auto* const pxBlueprint = new Tolva_Blueprint();
    pxBlueprint->SetHashIDs(uName, 0);
    pxType->GetBlueprints().Insert(uName, pxBlueprint);
    return *pxBlueprint;
}

// Continues the hash as if the digit had been appended to the name, so the name's text is not
// needed. Good for 0 to 9 only: 10 would append ':'.
unsigned int WithDigit(unsigned int uHash, unsigned int uDigit)
{
    char const acDigit[2] = {static_cast<char>('0' + uDigit), 0};
    return Tolva_ConcatenateHashID(uHash, acDigit);
}

void WriteStartPoints(Tolva_Chunk_Stream& out)
{
    struct Start
    {
        unsigned int uGuid;
        // Points at one of the header's three-float arrays; all three elements are read below.
        float const* pfPosition;
        int iSlot;
        char const* szBlueprint;
    };
    Start const axStarts[2] = {{kuSlot0StartGuid, kafSlot0Start, 0, "SampleStartSlot0"},
                               {kuSlot1StartGuid, kafSlot1Start, 1, "SampleStartSlot1"}};
    // Each names the player's actor blueprint: a player spawned there (a
    // joiner's) is dressed and animated as the level's own player is.
    for (Start const& rxStart : axStarts)
    {
        // Both blueprints are gathered under one type before it is written, so one chunk holds the
        // two.
        Tolva_Blueprint& rxBlueprint = AddBlueprint(ZT_SpawnSystem::kuStartPointType, Tolva_GetHashID(rxStart.szBlueprint));
        SetValue(rxBlueprint, Tolva_GetHashID("Player"), rxStart.iSlot);
        SetValue(rxBlueprint, Tolva_GetHashID("Actor"), ZT_Player_Manager::kuDefaultActorBlueprint);
    }
    Tolva_Chunk_Blueprints::Create(out, ZT_SpawnSystem::kuStartPointType);
    Tolva_Blueprint_System::DestroyType(ZT_SpawnSystem::kuStartPointType);
    for (Start const& rxStart : axStarts)
    {
        Tolva_ServerEntity_StartPoint xStart(Tolva_ServerEntity_StartPoint::kusClassID, rxStart.uGuid);
        // The type is already destroyed here. That does no harm because the entity is given only
        // hashes, which must match those used in the first loop.
        xStart.SetBlueprint(ZT_SpawnSystem::kuStartPointType, Tolva_GetHashID(rxStart.szBlueprint));
        xStart.SetPlacement(Tolva_Vector_3(rxStart.pfPosition[0], rxStart.pfPosition[1], rxStart.pfPosition[2]), Tolva_Matrix_3x3());
        Tolva_Chunk_Entity::Create(&xStart, out);
    }
}

void WriteSpawnScore(Tolva_Chunk_Stream& out)
{
    Tolva_Blueprint& rxScore = AddBlueprint(ZT_SpawnSystem::kuSpawnScoreType, Tolva_GetHashID("Default"));
    SetValue(rxScore, Tolva_GetHashID("OccupiedDistance"), 2.0f);
    SetValue(rxScore, Tolva_GetHashID("EnemyVicinityDistance"), 80.0f);
    SetValue(rxScore, Tolva_GetHashID("AlwaysApplyOwnFlagBonus"), true);
    Tolva_Chunk_Blueprints::Create(out, ZT_SpawnSystem::kuSpawnScoreType);
    Tolva_Blueprint_System::DestroyType(ZT_SpawnSystem::kuSpawnScoreType);
}

void WriteLongShots(Tolva_Chunk_Stream& out)
{
    Tolva_Blueprint& rxLongShots = AddBlueprint(kuLongShotType, kuLongShotBP);
    // Digits 0 to 4, one for each difficulty, all naming the same table; the table's own digits
    // start at 1.
    for (unsigned int u = 0; u < kuDifficulties; ++u)
        SetValue(rxLongShots, WithDigit(kuParamDifficultyTable, u), kuLongShotTable);
    Tolva_Blueprint& rxTable = AddBlueprint(kuLongShotType, kuLongShotTable);
    float const afBounds[3] = {50.0f, 100.0f, 200.0f};
    // The digit is one ahead of the array index: digit 1 gets 50 and 25, digit 2 gets 100 and 50,
    // digit 3 gets 200 and 75.
    for (unsigned int u = 1; u <= 3; ++u)
    {
        SetValue(rxTable, WithDigit(kuParamBound, u), afBounds[u - 1]);
        SetValue(rxTable, WithDigit(kuParamXP, u), 25u * u);
    }
    // Written once both blueprints are in the type, so the table travels in the same chunk as the
    // blueprint that names it.
    Tolva_Chunk_Blueprints::Create(out, kuLongShotType);
    Tolva_Blueprint_System::DestroyType(kuLongShotType);
}
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    WriteStartPoints(out);
    WriteSpawnScore(out);
    WriteLongShots(out);
}
} // namespace Tamber4_PlayerSpawnSamples

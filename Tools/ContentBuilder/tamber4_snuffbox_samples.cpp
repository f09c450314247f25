/*
 * Writes the capture-box mode's data: two chunks of blueprints, then a row of inactive spawner
 * entities. Each blueprint type is built in the global blueprint system, written out from there by
 * its type hash and destroyed again, so nothing of it is left registered. The spawner records are
 * put together field by field, with a temporary server entity supplying only the closing part.
 */
#include "Tools/ContentBuilder/tamber4_snuffbox_samples.h"
#include "Tools/ContentBuilder/tamber4_match_samples.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

namespace Tamber4_SnuffBoxSamples
{
namespace
{
// The box blueprint's parameters (the server box reads them).
constexpr unsigned int kuParamBoxBlueprint = 0xB9920DE2u;
constexpr unsigned int kuParamRespawnTime = 0x0307B4A9u;
constexpr unsigned int kuParamSpawningTime = 0x2C039680u;
constexpr unsigned int kuParamDescription = 0xF43AAF5Eu;

// The argument's type picks the SetValue overload, so pass times as float and text as
// Tolva_String.
template <class T>
void SetSnuffBoxValue(Tolva_Blueprint& rxBlueprint, unsigned int uNameHash, T xValue)
{
    Tolva_Value xStored;
    xStored.SetValue(xValue);
    rxBlueprint.AddParameter(uNameHash, xStored);
}

// The blueprint is inserted still empty; callers fill it through the returned reference, which
// must happen before the type is written and destroyed. A parent of 0 makes a root.
Tolva_Blueprint& AddSnuffBoxBlueprint(Tolva_BlueprintType& rxType, unsigned int uHash, unsigned int uParent)
{
    auto* const pxBlueprint = new Tolva_Blueprint();
    pxBlueprint->SetHashIDs(uHash, uParent);
    rxType.GetBlueprints().Insert(uHash, pxBlueprint);
    return *pxBlueprint;
}

void WriteSnuffBoxBlueprints(Tolva_Chunk_Stream& out)
{
    Tolva_BlueprintType* const pxModes = Tolva_Blueprint_System::CreateType(kuModeBlueprintType);
    pxModes->GetBlueprints().AllocateBuckets(2);
    SetSnuffBoxValue(AddSnuffBoxBlueprint(*pxModes, kuModeBlueprint, 0), kuParamBoxBlueprint, Tolva_GetHashID(kszBox));
    Tolva_Chunk_Blueprints::Create(out, kuModeBlueprintType);
    Tolva_Blueprint_System::DestroyType(kuModeBlueprintType);

    Tolva_BlueprintType* const pxBoxes = Tolva_Blueprint_System::CreateType(kuBoxBlueprintType);
    pxBoxes->GetBlueprints().AllocateBuckets(4);
    AddSnuffBoxBlueprint(*pxBoxes, kuModeBlueprint, 0);
    Tolva_Blueprint& rxBox = AddSnuffBoxBlueprint(*pxBoxes, Tolva_GetHashID(kszBox), kuModeBlueprint);
    SetSnuffBoxValue(rxBox, kuParamRespawnTime, kfRespawnTime);
    SetSnuffBoxValue(rxBox, kuParamSpawningTime, kfSpawningTime);
    SetSnuffBoxValue(rxBox, kuParamDescription, Tolva_String("Sample snuff box"));
    // Its parent is the root, not kszBox, so the 2 second times set above do not reach it.
    SetSnuffBoxValue(AddSnuffBoxBlueprint(*pxBoxes, Tolva_GetHashID(kszSecondBox), kuModeBlueprint), kuParamDescription,
                     Tolva_String("Sample snuff box, default times"));
    // The icons must join the type before Create: a second chunk of the same type would replace
    // these blueprints.
    Tamber4_MatchSamples::AddTeamIcons(*pxBoxes);
    Tolva_Chunk_Blueprints::Create(out, kuBoxBlueprintType);
    Tolva_Blueprint_System::DestroyType(kuBoxBlueprintType);
}
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    WriteSnuffBoxBlueprints(out);
    // Along the level's open ground, 12 m apart, facing along z.
    float const afX[kuSpawners] = {-12.0f, 0.0f, 12.0f};
    // Guids run 9820 to 9822. Raising kuSpawners without extending afX would leave the extra
    // places at x 0, on top of the middle spawner.
    for (unsigned int u = 0; u < kuSpawners; ++u)
    {
        unsigned int const uGuid = kuFirstSpawner + u;
        out.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Entity::kuID), Tolva_Chunk_Entity::kiVersion,
                             static_cast<int>(Tolva_Chunk_Entity::kuFlagNoClientHalf));
        // The zero fills the upper half of the class's 32-bit word; entity readers take the guid
        // from the first extra word and the class from the low 16 bits of the second.
        out << uGuid << kusSpawnerClass << static_cast<unsigned short>(0);
        out << kuSpawnerVersion << afX[u] << 0.0f << 8.0f;
        float const afOrientation[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
        for (float const f : afOrientation)
            out << f;
        Tolva_Entity_Server xServer(kusSpawnerClass, uGuid);
        xServer.SetEntityActive(false);
        xServer.Tolva_Entity_Server::WriteToChunkStream(out);
        out.WriteChunk_End();
    }
}
} // namespace Tamber4_SnuffBoxSamples

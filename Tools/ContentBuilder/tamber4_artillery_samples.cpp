/*
 * Builds the marker's strike blueprint in memory, writes its type to the level stream and takes
 * the type down again. The blueprint system is shared by the whole program, so the type is there
 * only between CreateType and DestroyType, and the filling and writing must happen between the
 * two.
 */
#include "Tools/ContentBuilder/tamber4_artillery_samples.h"

#include "Project/Tamber4/Game/Independent/Entity/ArtilleryStrike/ZT_ServerEntity_ArtilleryStrike.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

namespace Tamber4_ArtillerySamples
{
namespace
{
using Strike = ZT_ServerEntity_ArtilleryStrike;

// The argument's type decides the kind of value stored: kuWaves goes in as an int and 4.0f as a
// float. Writing 4 for 4.0f would change the parameter's type.
template <class T>
void SetValue(Tolva_Blueprint& rxBlueprint, unsigned int uNameHash, T xValue)
{
    Tolva_Value xStored;
    xStored.SetValue(xValue);
    rxBlueprint.AddParameter(uNameHash, xStored);
}
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    // The header repeats the game's type hash, so that its users need not include the strike's
    // class; the build stops if the two ever differ.
    static_assert(kuBlueprintType == Strike::kuBlueprintType);
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(kuBlueprintType);
    pxType->GetBlueprints().AllocateBuckets(2);
    unsigned int const uName = Tolva_GetHashID(kszMarker);
    auto* const pxStrike = new Tolva_Blueprint();
    pxStrike->SetHashIDs(uName, 0);
    pxType->GetBlueprints().Insert(uName, pxStrike);
    // Both parameters of each pair get the same number, so the size of the barrage is fixed: 2
    // waves of 3 rounds, 6 in all.
    SetValue(*pxStrike, Strike::kuParamWavesA, kuWaves);
    SetValue(*pxStrike, Strike::kuParamWavesB, kuWaves);
    SetValue(*pxStrike, Strike::kuParamRoundsA, kuShells);
    SetValue(*pxStrike, Strike::kuParamRoundsB, kuShells);
    SetValue(*pxStrike, Strike::kuParamWaveSpacing, 4.0f);
    SetValue(*pxStrike, Strike::kuParamRoundSpacing, 3.0f);
    SetValue(*pxStrike, Strike::kuParamBatteryDistance, 800.0f);
    SetValue(*pxStrike, Strike::kuParamFirstWaveDelay, 0.5f);
    SetValue(*pxStrike, Strike::kuParamWaveInterval, 1.0f);
    SetValue(*pxStrike, Strike::kuParamFlightTime, 1.0f);
    SetValue(*pxStrike, Strike::kuParamRandomFlightTime, 0.5f);
    SetValue(*pxStrike, Strike::kuParamIncomingToImpact, 0.5f);
    Tolva_Chunk_Blueprints::Create(out, kuBlueprintType);
    Tolva_Blueprint_System::DestroyType(kuBlueprintType);
}
} // namespace Tamber4_ArtillerySamples

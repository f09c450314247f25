/*
 * Fills a temporary blueprint type with one tuned blueprint, writes that type out as a chunk, then
 * writes the wind entity that refers to it by type and hash. The type is held in the shared
 * blueprint system just for the time the chunk needs it.
 */
#include "Tools/ContentBuilder/tamber4_wind_samples.h"

#include "Tools/ContentBuilder/tamber4_world_samples.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

namespace Tamber4_WindSamples
{
namespace
{
// The wind's record in the game's format around the engine's server record.
class Wind final : public Tolva_Entity_Server
{
public:
    explicit Wind(unsigned int uGuid) : Tolva_Entity_Server(kusWindClass, uGuid) {}
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << Tamber4_WindSamples::kuRecordVersion;
        Tolva_Entity_Server::WriteToChunkStream(rxStream);
        // The direction follows the engine's record, so the reader has to take version, server
        // record and three floats in this order. The vector (0.6, 0, 0.8) has length 1, as 0.36 +
        // 0.64 = 1.
        rxStream << kafDirection[0] << kafDirection[1] << kafDirection[2];
    }
};

void SetFloat(Tolva_Blueprint& rxBlueprint, unsigned int uName, float fValue)
{
    Tolva_Value xValue;
    xValue.SetValue(fValue);
    rxBlueprint.AddParameter(uName, xValue);
}
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    unsigned int const uBlueprint = Tolva_GetHashID(kszBlueprint);
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(kuBlueprintType);
    pxType->GetBlueprints().AllocateBuckets(2);
    auto* const pxWind = new Tolva_Blueprint();
    pxWind->SetHashIDs(uBlueprint, 0);
    // The wind's tuning parameters by their hashes.
    SetFloat(*pxWind, 0x6F74D98Eu, kfBaseSpeed);
    SetFloat(*pxWind, 0x04429218u, kfVariation);
    SetFloat(*pxWind, 0xE5121CF4u, kfMaxGustSpeed);
    SetFloat(*pxWind, 0xFCF461B5u, 1.0f);
    SetFloat(*pxWind, 0x3F24BFC7u, 2.0f);
    SetFloat(*pxWind, 0x32FF0B94u, kfGustInterval);
    SetFloat(*pxWind, 0xB6135906u, kfGustProbability);
    pxType->GetBlueprints().Insert(uBlueprint, pxWind);
    // Create is given the type's hash and no blueprint, so the type has to be registered and
    // filled by now, and DestroyType has to wait until after it.
    Tolva_Chunk_Blueprints::Create(out, kuBlueprintType);
    Tolva_Blueprint_System::DestroyType(kuBlueprintType);

    Wind xWind(kuWindGuid);
    xWind.SetBlueprint(kuBlueprintType, uBlueprint);
    Tamber4_WorldSamples::WriteServerHalf(out, xWind);
}
} // namespace Tamber4_WindSamples

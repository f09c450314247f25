/*
 * Fills a blueprint type with one configuration in the blueprint system, writes it out as a chunk
 * and destroys the type again.
 */
#include "Tools/ContentBuilder/tamber4_mp_pages_samples.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

namespace Tamber4_MPPagesSamples
{
void WriteBlueprints(Tolva_Chunk_Stream& out)
{
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(kuOnlineConfigType);
    pxType->GetBlueprints().AllocateBuckets(1);
    auto* const pxConfig = new Tolva_Blueprint();
    unsigned int const uConfig = Tolva_GetHashID(kszOnlineConfig);
    pxConfig->SetHashIDs(uConfig, 0);
    Tolva_Value xShowPings;
    xShowPings.SetValue(true);
    pxConfig->AddParameter(Tolva_GetHashID("ShowPings"), xShowPings);
    pxType->GetBlueprints().Insert(uConfig, pxConfig);
    // Create is given the type's id and not its contents, so the type must be complete and still
    // in the system at this point.
    Tolva_Chunk_Blueprints::Create(out, kuOnlineConfigType);
    Tolva_Blueprint_System::DestroyType(kuOnlineConfigType);
}
} // namespace Tamber4_MPPagesSamples

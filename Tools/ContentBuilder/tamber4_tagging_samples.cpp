/*
 * Builds the "tagging" blueprint type in memory, writes it to the stream as a chunk and takes it
 * down again. Its two blueprints share one parameter list and differ in two values: "base" has a
 * tag life of 30 and 7 tags at most, the other 10 and 3.
 */
#include "Tools/ContentBuilder/tamber4_tagging_samples.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

namespace Tamber4_TaggingSamples
{
namespace
{
// T follows the argument, so 8.0f is set as a float, 3 as an int and a name's hash as an unsigned
// int. Dropping a literal's suffix would change the type handed to SetValue.
template <typename T>
void Add(Tolva_Blueprint& rxBP, unsigned int uName, T xValue)
{
    Tolva_Value xEntry;
    xEntry.SetValue(xValue);
    rxBP.AddParameter(uName, xEntry);
}

Tolva_Blueprint& Make(Tolva_BlueprintType& rxType, unsigned int uHash)
{
    auto* const pxBP = new Tolva_Blueprint();
    pxBP->SetHashIDs(uHash, 0);
    rxType.GetBlueprints().Insert(uHash, pxBP);
    return *pxBP;
}

void AddTuning(Tolva_Blueprint& rxBP, float fTagLife, int iMaxTags)
{
    Add(rxBP, 0xE83E4DE0u, fTagLife);       // tag life
    Add(rxBP, 0x904300C1u, 8.0f);           // player tag life
    Add(rxBP, 0xE2DA38DAu, 2.0f);           // shot tag life
    Add(rxBP, 0x6B55E786u, iMaxTags);       // max tags
    Add(rxBP, 0x2170E140u, 3);              // auto-tag threshold
    Add(rxBP, 0xC48168D8u, 60.0f);          // auto-tag delay
    Add(rxBP, 0x741579BAu, 0.25f);          // display info delay
    Add(rxBP, 0xE9D05E32u, 250.999f);       // focus range
    Add(rxBP, 0x9DEDF56Au, 8);              // shot tag capacity
    Add(rxBP, 0x8A2725CEu, Tolva_GetHashID("tag_new"));
    Add(rxBP, 0xA8823F62u, Tolva_GetHashID("tag_dead"));
    Add(rxBP, 0xC7EAD10Cu, Tolva_GetHashID("tag_new_shot"));
    Add(rxBP, 0x801009E9u, Tolva_GetHashID("pfx_tag_environment_local"));
    Add(rxBP, 0xCD56552Eu, Tolva_GetHashID("pfx_tag_environment_remote"));
}
} // namespace

void WriteBlueprints(Tolva_Chunk_Stream& out)
{
    unsigned int const uType = Tolva_GetHashID("tagging");
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(uType);
    pxType->GetBlueprints().AllocateBuckets(4);
    AddTuning(Make(*pxType, Tolva_GetHashID("base")), 30.0f, 7);
    AddTuning(Make(*pxType, 0x7C21E93Au), 10.0f, 3);
    // Linkage comes after both blueprints are in the table and before the chunk is written; the
    // type must last until Create has read it.
    Tolva_Blueprint_System::EstablishAllLinkage(uType);
    Tolva_Chunk_Blueprints::Create(out, uType);
    Tolva_Blueprint_System::DestroyType(uType);
}
} // namespace Tamber4_TaggingSamples

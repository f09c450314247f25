/*
 * Builds the context-move blueprints in memory, saves them as one chunk and can later check that a
 * loaded file holds them. Writing registers a temporary type with the blueprint system, fills it,
 * has the chunk writer save it by its hash, then destroys it. The check looks the same hashes up
 * in whatever is loaded at that moment, so the file has to be loaded first.
 */
#include "Tools/ContentBuilder/tamber4_sequence_samples.h"

#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceData.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

namespace Tamber4_SequenceSamples
{
namespace
{
constexpr unsigned int kuForwardOffset = 0x175B182Au;
constexpr unsigned int kuHeightOffset = 0xE7C735C8u;
using AimingMove = ZT_AnimLayer_SequenceData_ContextSequence_AimingMove;

// Each blueprint is its own heap object and the type holds a pointer, so the returned reference
// stays good when further blueprints are inserted.
Tolva_Blueprint& Add(Tolva_BlueprintType& rxType, unsigned int uName)
{
    auto* const pxBlueprint = new Tolva_Blueprint();
    pxBlueprint->SetHashIDs(uName, 0);
    rxType.GetBlueprints().Insert(uName, pxBlueprint);
    return *pxBlueprint;
}

void SetFloat(Tolva_Blueprint& rxBlueprint, unsigned int uParameter, float fValue)
{
    Tolva_Value xValue;
    xValue.SetValue(fValue);
    rxBlueprint.AddParameter(uParameter, xValue);
}
} // namespace

void WriteContextMoves(Tolva_Chunk_Stream& out)
{
    unsigned int const uType = Tolva_GetHashID("ContextMoves");
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(uType);
    pxType->GetBlueprints().AllocateBuckets(4);
    Tolva_Blueprint& rxVault = Add(*pxType, Tolva_GetHashID(kszVaultMove));
    SetFloat(rxVault, kuForwardOffset, kfVaultForward);
    SetFloat(rxVault, kuHeightOffset, kfVaultHeight);
    Tolva_Blueprint& rxSideSteps = Add(*pxType, AimingMove::kuSideStepBlueprint);
    SetFloat(rxSideSteps, AimingMove::kuSidestepDistanceLeft, AimingMove::kfDefaultLeft);
    SetFloat(rxSideSteps, AimingMove::kuSidestepDistanceRight, AimingMove::kfDefaultRight);
    // The chunk writer gets only the type's hash, so the type must still be registered, and
    // filled, at this point.
    Tolva_Chunk_Blueprints::Create(out, uType);
    Tolva_Blueprint_System::DestroyType(uType);
}

bool HasContextMoves()
{
    unsigned int const uType = Tolva_GetHashID("ContextMoves");
    Tolva_Blueprint const* const pxVault = Tolva_Blueprint_System::GetBlueprintByHashID(uType, Tolva_GetHashID(kszVaultMove));
    Tolva_Blueprint const* const pxSideSteps = Tolva_Blueprint_System::GetBlueprintByHashID(uType, AimingMove::kuSideStepBlueprint);
    // The fallback 0.0f differs from 0.6 and 0.9, so a vault blueprint lacking either offset
    // fails.
    return pxVault && pxVault->GetParameterAsFloat(kuForwardOffset, 0.0f) == kfVaultForward &&
           pxVault->GetParameterAsFloat(kuHeightOffset, 0.0f) == kfVaultHeight && pxSideSteps &&
           pxSideSteps->GetParameterAsFloat(AimingMove::kuSidestepDistanceRight, 0.0f) == AimingMove::kfDefaultRight;
}
} // namespace Tamber4_SequenceSamples

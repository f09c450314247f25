#pragma once
// Blueprints built in code for tests: one added to a type (the
// type made when absent), and its parameters set by name hash. The test
// resets the blueprint system when it ends.
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"

namespace tolva_testblueprints
{
inline Tolva_Blueprint& Add(unsigned int uType, unsigned int uHash, unsigned int uParent = 0)
{
    Tolva_BlueprintType* pxType = Tolva_Blueprint_System::CreateType(uType);
    if (!pxType->GetBlueprints().GetBucketCount())
        pxType->GetBlueprints().AllocateBuckets(16);
    Tolva_Blueprint* pxBlueprint = new Tolva_Blueprint();
    pxBlueprint->SetHashIDs(uHash, uParent);
    pxType->GetBlueprints().Insert(uHash, pxBlueprint);
    return *pxBlueprint;
}

template <class T>
inline void Set(Tolva_Blueprint& rxBlueprint, unsigned int uNameHash, T xValue)
{
    Tolva_Value xStored;
    xStored.SetValue(xValue);
    rxBlueprint.AddParameter(uNameHash, xStored);
}
} // namespace tolva_testblueprints

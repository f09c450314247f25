#pragma once
// The x-ray lighting blueprints "Actor" and "Vehicle" with a rig each:
// the first light's longitude and the level's lighting values, every other
// value left to its default. Remove takes the blueprint type away again.
//
// Threads: the test's thread.
#include <initializer_list>
#include <utility>

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

namespace ZT_XRayRigs_TestSupport
{
constexpr unsigned int kuType = 0x4B4DE38Du;
constexpr unsigned int kuLight1Longitude = 0x3C571086u;

struct Rig
{
    float fLight1Longitude, fLevelSHMultiplier, fLevelSHOffset;
};

inline void AddRig(Tolva_BlueprintType& rxType, char const* szName, Rig const& rxRig)
{
    unsigned int const uHash = Tolva_GetHashID(szName);
    auto* pxBlueprint = new Tolva_Blueprint();
    pxBlueprint->SetHashIDs(uHash, 0);
    std::pair<unsigned int, float> const axValues[] = {
        {kuLight1Longitude, rxRig.fLight1Longitude},
        {Tolva_GetHashID("LevelSHMultiplier"), rxRig.fLevelSHMultiplier},
        {Tolva_GetHashID("LevelSHOffset"), rxRig.fLevelSHOffset}};
    for (auto const& rxValue : axValues)
    {
        Tolva_Value xValue;
        xValue.SetValue(rxValue.second);
        pxBlueprint->AddParameter(rxValue.first, xValue);
    }
    rxType.GetBlueprints().Insert(uHash, pxBlueprint);
}

inline void Add(Rig const& rxActor, Rig const& rxVehicle)
{
    Tolva_BlueprintType* pxType = Tolva_Blueprint_System::CreateType(kuType);
    pxType->GetBlueprints().AllocateBuckets(4);
    AddRig(*pxType, "Actor", rxActor);
    AddRig(*pxType, "Vehicle", rxVehicle);
}

inline void Remove() { Tolva_Blueprint_System::DestroyType(kuType); }
} // namespace ZT_XRayRigs_TestSupport

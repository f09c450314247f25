/*
 * Makes the movement shake's blueprint and puts it, with its three curves, into the shake type the
 * caller passes. The blueprint holds no curve itself, just hashes of curve names that match
 * entries in the type's graph store, so both have to go into the same type.
 */
#include "Tools/ContentBuilder/tamber4_movement_shake_samples.h"

#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <utility>

namespace Tamber4_MovementShakeSamples
{
namespace
{
template <class T>
void AddMovementShakeCurve(Tolva_BlueprintType& rxType, char const* szName, T const& rxStart, T const& rxEnd)
{
    // Two keys: the start value at 0 and the end value at 1.
    auto* const pxNode = new Tolva_GraphStoreNode_Graph<T>();
    pxNode->GetGraph().Initialise(2, rxStart, rxEnd, 0.0f, 1.0f);
    rxType.GetGraphStore().AddNode(Tolva_GetHashID(szName), pxNode);
}
} // namespace

void AddTo(Tolva_BlueprintType& rxShakeType)
{
    auto* const pxShake = new Tolva_Blueprint();
    pxShake->SetHashIDs(ZT_Camera_Handler::kuMovementShake, 0);
    Tolva_Value xValue;
    // Rotation and first-motor durations, the reach.
    for (auto const& rxFloat : {std::pair<unsigned int, float>{0xF6FF363Du, kfCycle}, {0x25CFAB89u, kfCycle}, {0xC50717EBu, kfReach}})
    {
        xValue.SetValue(rxFloat.second);
        pxShake->AddParameter(rxFloat.first, xValue);
    }
    // Looping, in game time.
    for (unsigned int const uFlag : {0xD7F1823Cu, 0x37134BECu})
    {
        xValue.SetValue(true);
        pxShake->AddParameter(uFlag, xValue);
    }
    // These names must match the ones given to AddMovementShakeCurve below, as the hash is what
    // links a parameter to its curve.
    for (auto const& rxCurve : {std::pair<unsigned int, char const*>{0x9573C8FAu, "movement_shake_amplitude"},
                                {0x4575B1D3u, "movement_shake_frequency"}, {0x40B1FD2Eu, "movement_shake_motor"}})
    {
        xValue.SetValue(Tolva_GetHashID(rxCurve.second));
        pxShake->AddParameter(rxCurve.first, xValue);
    }
    // No buckets are allocated here, so rxShakeType has to arrive ready for an insert.
    rxShakeType.GetBlueprints().Insert(ZT_Camera_Handler::kuMovementShake, pxShake);
    // The same strength over the whole cycle, so the loop has no seam.
    AddMovementShakeCurve(rxShakeType, "movement_shake_amplitude", Tolva_Vector_3(0.006f, 0.004f, 0.002f),
                          Tolva_Vector_3(0.006f, 0.004f, 0.002f));
    // At 8 Hz on each axis the 1 s cycle holds 8 whole swings.
    AddMovementShakeCurve(rxShakeType, "movement_shake_frequency", Tolva_Vector_3(8.0f, 8.0f, 8.0f), Tolva_Vector_3(8.0f, 8.0f, 8.0f));
    AddMovementShakeCurve(rxShakeType, "movement_shake_motor", 0.15f, 0.15f);
}
} // namespace Tamber4_MovementShakeSamples

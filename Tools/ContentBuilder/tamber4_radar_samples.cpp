#include "Tools/ContentBuilder/tamber4_radar_samples.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Radar.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Radar_CustomRender.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

namespace Tamber4_RadarSamples
{
namespace
{
template <typename T>
void Set(Tolva_Blueprint& rxBP, unsigned int uName, T xValue)
{
    Tolva_Value xEntry;
    xEntry.SetValue(xValue);
    rxBP.AddParameter(uName, xEntry);
}

Tolva_Blueprint& FindOrMake(Tolva_BlueprintType& rxType, unsigned int uHash)
{
    if (Tolva_Blueprint* const* const ppxFound = rxType.GetBlueprints().Find(uHash); ppxFound && *ppxFound)
        return **ppxFound;
    auto* const pxBP = new Tolva_Blueprint();
    pxBP->SetHashIDs(uHash, 0);
    rxType.GetBlueprints().Insert(uHash, pxBP);
    return *pxBP;
}
} // namespace

void AddBlueprints(Tolva_BlueprintType& rxType)
{
    // "radar": ranges in metres, the blend in seconds.
    Tolva_Blueprint& rxRadar = FindOrMake(rxType, ZT_Actor_Radar::kuBlueprintRadar);
    Set(rxRadar, 0x52AC6DF0u, 100.0f); // alert range
    Set(rxRadar, 0x52AC6EDEu, 50.0f);  // normal range
    Set(rxRadar, 0x8166018Eu, 10.0f);  // inner range's minimum
    Set(rxRadar, 0xA678126Au, 1.0f);   // blend time
    Set(rxRadar, 0xC24019ABu, 30.0f);

    // The renderer's colours (ARGB) and thresholds on the generic HUD blueprint.
    Tolva_Blueprint& rxGeneric = FindOrMake(rxType, ZT_Actor_Radar_CustomRender::kuBlueprint);
    Set(rxGeneric, 0x7F1FCCF8u, static_cast<int>(0xFFC0C0C0u)); // player, no LKP
    Set(rxGeneric, 0x4AE5F586u, static_cast<int>(0xFFE02020u)); // player, LKP
    Set(rxGeneric, 0x70ADFC8Eu, static_cast<int>(0xFFE0A020u)); // player, partial LKP
    Set(rxGeneric, 0xFA2B3704u, static_cast<int>(0xFF404040u)); // border
    Set(rxGeneric, 0x3EC641C5u, 10.0f);
    Set(rxGeneric, 0xAF154D8Eu, 0.5f);
}
} // namespace Tamber4_RadarSamples

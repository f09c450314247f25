/*
 * Stores the map's settings as blueprint parameters keyed by hashed names. The level blueprint
 * receives only the hash of kszMapBlueprint, and the HUD type receives the blueprint inserted
 * under that same hash, so both functions must go on using the one constant. Nothing is written to
 * a stream here.
 */
#include "Tools/ContentBuilder/tamber4_map_samples.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

namespace Tamber4_MapSamples
{
namespace
{
// The argument's type decides how the value is set, so literals matter: 40.0f goes in as a float,
// 3 as an int.
template <typename T>
void SetMapParameter(Tolva_Blueprint& rxBP, unsigned int uName, T xValue)
{
    Tolva_Value xEntry;
    xEntry.SetValue(xValue);
    rxBP.AddParameter(uName, xEntry);
}
// The names the map reads by hash.
static_assert(Tolva_GetHashID("TextureSize.X") == 0x47903EA6u && Tolva_GetHashID("TextureSize.Y") == 0x47903EA7u);
static_assert(Tolva_GetHashID("MapTopLeft.X") == 0xADD6100Au && Tolva_GetHashID("MapTopLeft.Y") == 0xADD6100Bu);
static_assert(Tolva_GetHashID("MapBottomRight.X") == 0x817A50BFu && Tolva_GetHashID("MapBottomRight.Y") == 0x817A50C0u);
static_assert(Tolva_GetHashID("ZoomTransitionTime") == 0x40798435u && Tolva_GetHashID("ToggleTransitionTime") == 0xD2FB65F6u);
} // namespace

void AddLevelMap(Tolva_Blueprint& rxLevel)
{
    SetMapParameter(rxLevel, Tolva_GetHashID("Map"), Tolva_GetHashID(kszMapBlueprint));
}

void AddMapBlueprints(Tolva_BlueprintType& rxHUD)
{
    unsigned int const uName = Tolva_GetHashID(kszMapBlueprint);
    auto* const pxMap = new Tolva_Blueprint();
    pxMap->SetHashIDs(uName, 0);
    // Inserted while still empty; the calls below fill the same object through pxMap, and nothing
    // here deletes it.
    rxHUD.GetBlueprints().Insert(uName, pxMap);
    // The level map covers the sample level's square, north up.
    SetMapParameter(*pxMap, Tolva_GetHashID("TextureSize.X"), 2048.0f);
    SetMapParameter(*pxMap, Tolva_GetHashID("TextureSize.Y"), 2048.0f);
    // World y falls down the texture: the corners are (-128, 128) and (128, -128), so 256 units
    // span 2048 texels, 8 to a unit.
    SetMapParameter(*pxMap, Tolva_GetHashID("MapTopLeft.X"), -kfMapHalfExtent);
    SetMapParameter(*pxMap, Tolva_GetHashID("MapTopLeft.Y"), kfMapHalfExtent);
    SetMapParameter(*pxMap, Tolva_GetHashID("MapBottomRight.X"), kfMapHalfExtent);
    SetMapParameter(*pxMap, Tolva_GetHashID("MapBottomRight.Y"), -kfMapHalfExtent);
    // Parameters read by hash: the scroll speed, the zoom level count and
    // one scale per level (0xA4D1F3A8 + level).
    SetMapParameter(*pxMap, 0x3F25E53Bu, 40.0f);
    SetMapParameter(*pxMap, 0x2285501Au, 3);
    float const afScales[] = {1.0f, 0.5f, 0.25f};
    // The keys run from 0xA4D1F3A8 to 0xA4D1F3AA. Another zoom level means changing the stored
    // count, the array and this bound together.
    for (unsigned int u = 0; u < 3; ++u)
        SetMapParameter(*pxMap, 0xA4D1F3A8u + u, afScales[u]);
    SetMapParameter(*pxMap, Tolva_GetHashID("ZoomTransitionTime"), 0.2f);
    SetMapParameter(*pxMap, Tolva_GetHashID("ToggleTransitionTime"), 0.5f);
}
} // namespace Tamber4_MapSamples

/*
 * Fills a "HUD" blueprint type in memory with the handler's display times and fifteen marker
 * blueprints, then writes the type to the stream. Make puts an empty blueprint into the type's
 * table and Add gives it named values. The type is needed only during the call: it is linked,
 * written and destroyed, in that order.
 */
#include "Tools/ContentBuilder/tamber4_hud_handler_samples.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

namespace Tamber4_HUDHandlerSamples
{
namespace
{
constexpr unsigned int kuHUDGeneric = 0x94FD5E8Fu;
// The marker types' blueprints, in type order.
constexpr unsigned int kauMarkerTypes[15] = {0x5FE7B985u, 0x52199610u, 0xFEB3606Fu, 0x4A0F62D2u, 0xDA4E1C8Bu,
                                             0x9E05E1E2u, 0xC6A08419u, 0xC7EF52E9u, 0xC69CC7D4u, 0xC6A57C33u,
                                             0xA89FEDD7u, 0xF17FBEA5u, 0x225737D0u, 0x289F2B55u, 0x9816AC3Cu};

// Ties the literal to its name, so the build stops if either is changed alone.
static_assert(Tolva_GetHashID("HUD_Generic") == kuHUDGeneric);
static_assert(Tolva_GetHashID("ObjectiveFadeInTime") == 0xB73C94E7u);

// The argument's type is the type handed to SetValue: 5.0f goes in as a float and u >= 2 as a
// bool, so writing 5 for 5.0f would pass an int instead.
template <class T>
void Add(Tolva_Blueprint& rxBP, char const* szName, T xValue)
{
    Tolva_Value xStored;
    xStored.SetValue(xValue);
    rxBP.AddParameter(Tolva_GetHashID(szName), xStored);
}

Tolva_Blueprint& Make(Tolva_BlueprintType& rxType, unsigned int uHash)
{
    auto* const pxBP = new Tolva_Blueprint();
    pxBP->SetHashIDs(uHash, 0);
    rxType.GetBlueprints().Insert(uHash, pxBP);
    return *pxBP;
}
} // namespace

void WriteBlueprints(Tolva_Chunk_Stream& out)
{
    unsigned int const uType = Tolva_GetHashID("HUD");
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(uType);
    // A type that already has buckets keeps them; the table is set up before the first Make
    // inserts into it.
    if (!pxType->GetBlueprints().GetBucketCount())
        pxType->GetBlueprints().AllocateBuckets(32);

    Tolva_Blueprint& rxGeneric = Make(*pxType, kuHUDGeneric);
    Add(rxGeneric, "Wave_Description_Display_Time", 5.0f);
    Add(rxGeneric, "Round_Stats_Display_Time", 2.0f);
    Add(rxGeneric, "ObjectiveFadeInTime", 0.25f);
    Add(rxGeneric, "ObjectiveFadeOutTime", 0.5f);
    Add(rxGeneric, "ObjectiveActiveTime", 4.0f);

    // Markers 0 and 1 get IsPersistent false, markers 2 to 14 get true.
    for (unsigned int u = 0; u < 15; ++u)
    {
        Tolva_Blueprint& rxMarker = Make(*pxType, kauMarkerTypes[u]);
        Add(rxMarker, "FadeInStartDelay", 0.0f);
        Add(rxMarker, "FadeInTime", 0.5f);
        Add(rxMarker, "ActiveTime", 10.0f);
        Add(rxMarker, "FadeOutTime", 0.5f);
        // The first types time out of their shown state; the rest stay.
        Add(rxMarker, "IsPersistent", u >= 2);
        Add(rxMarker, "FadeNear", 5.0f);
        Add(rxMarker, "FadeFar", 30.0f);
    }
    Tolva_Blueprint_System::EstablishAllLinkage(uType);
    Tolva_Chunk_Blueprints::Create(out, uType);
    Tolva_Blueprint_System::DestroyType(uType);
}
} // namespace Tamber4_HUDHandlerSamples

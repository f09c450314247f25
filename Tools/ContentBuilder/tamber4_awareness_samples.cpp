/*
 * Makes the blueprints for the awareness indicators, the alert notices and the ghost images' skin.
 * AddHUDBlueprints only adds to a type that its caller creates, writes and destroys, while
 * WriteSkinEffect takes its own type through that whole life. Both make their entries with Make,
 * which puts a blueprint in the table before its parameters are added.
 */
#include "Tools/ContentBuilder/tamber4_awareness_samples.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_GhostImageHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_AwarenessSystem.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

namespace Tamber4_AwarenessSamples
{
namespace
{
// The stored kind follows the argument's type, so false, 72.0f and an int priority become three
// different kinds of value.
template <typename T>
void AddByHash(Tolva_Blueprint& rxBP, unsigned int uNameHash, T xValue)
{
    Tolva_Value xEntry;
    xEntry.SetValue(xValue);
    rxBP.AddParameter(uNameHash, xEntry);
}

// The one hash is both the blueprint's own id and its key in the table; the two must agree for a
// lookup by hash to find it.
Tolva_Blueprint& Make(Tolva_BlueprintType& rxType, unsigned int uHash)
{
    auto* const pxBP = new Tolva_Blueprint();
    pxBP->SetHashIDs(uHash, 0);
    rxType.GetBlueprints().Insert(uHash, pxBP);
    return *pxBP;
}
} // namespace

void AddHUDBlueprints(Tolva_BlueprintType& rxHUD)
{
    // The indicators' tuning, at the values the game ships with.
    Tolva_Blueprint& rxTuning = Make(rxHUD, ZT_HUD_AwarenessSystem::kuTuningBlueprint);
    // The keys are bare hashes, so the compiler cannot catch a mistyped one: it would just add a
    // parameter under another key. Keep the literals' types too, since 2 in place of 2.0f would be
    // stored as an int.
    AddByHash(rxTuning, 0xC88E72D9u, false);
    AddByHash(rxTuning, 0x736BF23Fu, true);
    AddByHash(rxTuning, 0x429AE313u, true);
    AddByHash(rxTuning, 0xEE53441Fu, true);
    AddByHash(rxTuning, 0x176FC0D1u, 72.0f);
    AddByHash(rxTuning, 0x20B12A07u, 2.0f);
    AddByHash(rxTuning, 0xE31C5E01u, 1.0f);
    AddByHash(rxTuning, 0x6D97C8FCu, 0.025f);
    AddByHash(rxTuning, 0x6D97C80Eu, 0.4f);
    AddByHash(rxTuning, 0xB4EEE77Bu, 0.2f);
    AddByHash(rxTuning, 0xB095F13Eu, 1.2f);
    AddByHash(rxTuning, 0xB095F050u, 1.4f);
    AddByHash(rxTuning, 0xCBB88CA4u, 1.0f);

    // The alert notifications and events, the more alert the higher.
    struct Alert
    {
        unsigned int uHash;
        // Ties are allowed: investigating and hiding share 4, a dead body and a sound share 2.
        // Relocate stands alone at the top with 6.
        int iPriority;
    } const axAlerts[] = {{ZT_HUD_AwarenessSystem::kuAlertRelocate, 6}, {ZT_HUD_AwarenessSystem::kuAlert, 5},
                          {ZT_HUD_AwarenessSystem::kuAlertInvestigating, 4}, {ZT_HUD_AwarenessSystem::kuAlertHiding, 4},
                          {ZT_HUD_AwarenessSystem::kuAlertPassive, 3}, {ZT_HUD_AwarenessSystem::kuEventDeadBody, 2},
                          {ZT_HUD_AwarenessSystem::kuEventSound, 2}};
    for (Alert const& rxAlert : axAlerts)
    {
        Tolva_Blueprint& rxBP = Make(rxHUD, rxAlert.uHash);
        AddByHash(rxBP, Tolva_GetHashID("Priority"), rxAlert.iPriority);
        // The same for each alert, so within these blueprints only the priority tells one from
        // another.
        AddByHash(rxBP, Tolva_GetHashID("Timer"), 3.0f);
    }
}

void WriteSkinEffect(Tolva_Chunk_Stream& out)
{
    unsigned int const uType = ZT_Actor_GhostImageHandler::kuSkinEffectType;
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(uType);
    pxType->GetBlueprints().AllocateBuckets(4);
    // The blueprint gets no parameters; the level supplies just an entry under this hash.
    Make(*pxType, ZT_Actor_GhostImageHandler::kuSkinEffectBlueprint);
    // Linkage is settled while the type is still in memory and before it is written; the type can
    // go only once Create has written it out.
    Tolva_Blueprint_System::EstablishAllLinkage(uType);
    Tolva_Chunk_Blueprints::Create(out, uType);
    Tolva_Blueprint_System::DestroyType(uType);
}
} // namespace Tamber4_AwarenessSamples

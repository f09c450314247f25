/*
 * Gathers the level's HUD notification blueprints into one in-memory type, writes that type to the
 * stream and then writes the English lines the blueprints refer to. The blueprints hold no text
 * themselves: they store the hashes of a text page and of a line, and the text chunk at the end is
 * keyed by the same hashes. Other sample modules add their own blueprints to the same type, so
 * their calls sit between its creation and its linkage.
 */
#include "Tools/ContentBuilder/tamber4_hud_samples.h"
#include "Tools/ContentBuilder/tamber4_objective_hud_samples.h"
#include "Tools/ContentBuilder/tamber4_gauge_samples.h"
#include "Tools/ContentBuilder/tamber4_radar_samples.h"
#include "Tools/ContentBuilder/tamber4_map_samples.h"
#include "Tools/ContentBuilder/tamber4_awareness_samples.h"
#include "Tools/ContentBuilder/tamber4_notice_samples.h"
#include "Tools/ContentBuilder/tamber4_music_samples.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Notification.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_PromptID.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

namespace Tamber4_HUDSamples
{
namespace
{
constexpr unsigned int kuGameOverMusicParameter = 0x692715B7u;

// T is deduced from the argument, so the spelling of a literal matters: a Timer of 3.0f is passed
// as a float, a Priority of 0 as an int and a hash as an unsigned int.
template <typename T>
void Add(Tolva_Blueprint& rxBP, char const* szName, T xValue)
{
    Tolva_Value xEntry;
    xEntry.SetValue(xValue);
    rxBP.AddParameter(Tolva_GetHashID(szName), xEntry);
}

// The table is given the new blueprint's pointer under uHash, so each caller needs a hash of its
// own. The reference returned is for filling the blueprint in and is not used once the type is
// destroyed.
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
    unsigned int const uType = ZT_HUD_Notification::kuBlueprintType;
    unsigned int const uHUDPage = Tolva_GetHashID("HUD");
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(uType);
    pxType->GetBlueprints().AllocateBuckets(32);

    Tolva_Blueprint& rxGeneric = Make(*pxType, Tolva_GetHashID(kszGeneric));
    Add(rxGeneric, "Timer", 3.0f);
    Add(rxGeneric, "Priority", 0);
    // The player HUD handler's tuning.
    Add(rxGeneric, "Wave_Description_Display_Time", 5.0f);
    Add(rxGeneric, "Round_Stats_Display_Time", 2.0f);
    Add(rxGeneric, "ObjectiveFadeInTime", 0.25f);
    Add(rxGeneric, "ObjectiveFadeOutTime", 0.5f);
    Add(rxGeneric, "ObjectiveActiveTime", 4.0f);
    // The front end's game-over music: the dynamic-music trigger it starts
    // when a level is lost (the parameter is known by its hash).
    {
        // Add would hash a name, and here only the parameter's hash is at hand, so the entry is
        // added directly. Its value is itself a hash, that of the trigger's name.
        Tolva_Value xTrigger;
        xTrigger.SetValue(Tolva_GetHashID(Tamber4_MusicSamples::kszGameOverTrigger));
        rxGeneric.AddParameter(kuGameOverMusicParameter, xTrigger);
    }

    // The marker types' blueprints, in type order.
    constexpr unsigned int kauMarkerTypes[15] = {0x5FE7B985u, 0x52199610u, 0xFEB3606Fu, 0x4A0F62D2u, 0xDA4E1C8Bu,
                                                 0x9E05E1E2u, 0xC6A08419u, 0xC7EF52E9u, 0xC69CC7D4u, 0xC6A57C33u,
                                                 0xA89FEDD7u, 0xF17FBEA5u, 0x225737D0u, 0x289F2B55u, 0x9816AC3Cu};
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

    // TextPage and WarningText together lead to the "Take cover" line written at the end; renaming
    // the line in one place only would break the link.
    Tolva_Blueprint& rxWarning = Make(*pxType, ZT_HUD_NotificationPolicy_Warning::kuAlwaysValidBlueprint);
    Add(rxWarning, "Timer", 4.0f);
    Add(rxWarning, "Priority", 5);
    Add(rxWarning, "TextPage", uHUDPage);
    Add(rxWarning, "WarningText", Tolva_GetHashID("HUD_Warning_Always"));

    // This one carries no TextPage or text parameter, because its text identifier comes from the
    // game when the message is raised.
    Tolva_Blueprint& rxCentral = Make(*pxType, ZT_HUD_NotificationPolicy_CentralMessage::kuTextIDBlueprint);
    Add(rxCentral, "Timer", 5.0f);
    Add(rxCentral, "Priority", 1);
    Add(rxCentral, "AllowDuplicates", true);

    // The vault prompt; its line carries the context button's glyph.
    Tolva_Blueprint& rxVault = Make(*pxType, GetPromptBPFromEnumValue(HUD_PROMPT_VAULT));
    Add(rxVault, "Timer", 0.5f);
    Add(rxVault, "Priority", 2);
    Add(rxVault, "TextPage", uHUDPage);
    Add(rxVault, "ActionPromptText", Tolva_GetHashID("HUD_Prompt_Vault"));

    // These calls must stay ahead of the linkage and the write below: a blueprint added later
    // would not be in the chunk.
    Tamber4_ObjectiveHUDSamples::AddNotificationBlueprints(*pxType);
    Tamber4_GaugeSamples::AddBlueprints(*pxType);
    Tamber4_RadarSamples::AddBlueprints(*pxType);
    Tamber4_MapSamples::AddMapBlueprints(*pxType);
    Tamber4_AwarenessSamples::AddHUDBlueprints(*pxType);
    Tamber4_NoticeSamples::AddNotificationBlueprints(*pxType);
    Tolva_Blueprint_System::EstablishAllLinkage(uType);
    Tolva_Chunk_Blueprints::Create(out, uType);
    // The in-memory type has served its purpose once it is written; nothing below uses it.
    Tolva_Blueprint_System::DestroyType(uType);
    Tamber4_AwarenessSamples::WriteSkinEffect(out);

    // The lines: the vault prompt ends with the glyph of the context button
    // (control 90, one of the action-prompt mappings).
    static wchar_t const kawcVault[] = {L'V', L'a', L'u', L'l', L't', L' ', static_cast<wchar_t>(0xE81A + 90), 0};
    // The page hash is the one stored as TextPage above. The vault line's last character is 0xE81A
    // + 90 = 0xE874, a private-use code that fits a 16-bit wchar_t, and the array ends with its
    // own zero because it is built character by character.
    Tolva_Chunk_HashedLocalisedText::Create(out, uHUDPage, TOLVA_LANGUAGE_ENGLISH, "HUD",
                                            {{Tolva_GetHashID("HUD_Warning_Always"), L"Take cover"},
                                             {Tolva_GetHashID("HUD_Prompt_Vault"), kawcVault}});
}
} // namespace Tamber4_HUDSamples

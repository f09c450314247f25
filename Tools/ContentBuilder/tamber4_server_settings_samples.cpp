/*
 * Writes the sample server options, a preset built on them and their English texts into one
 * stream. Options and presets go through the blueprint system in the same way: a type is created,
 * filled, saved by its hash and destroyed before the next begins. Blueprints refer to texts by
 * hash alone, so the text page at the end must derive its keys just as the blueprints do.
 */
#include "Tools/ContentBuilder/tamber4_server_settings_samples.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"

#include <vector>

namespace Tamber4_ServerSettingsSamples
{
namespace
{
// The parameters the game's option and preset readers take.
constexpr unsigned int kuOptionId = 0x765f0e50u;
constexpr unsigned int kuIntegral = 0xdc2f4b52u;
constexpr unsigned int kuTextPageParam = 0x0034628fu;
constexpr unsigned int kuDescription = 0x1120cbeau;
constexpr unsigned int kuSortOrder = 0xba8879a4u;
constexpr unsigned int kuValuesList = 0x5582bbdeu;
constexpr unsigned int kuModesList = 0xc3b30dfau;
constexpr unsigned int kuBase = 0x002E06D1u; // "Base"
constexpr unsigned int kuTeamDeathMatchMode = Tolva_GetHashID("Team DeathMatch");

// The argument's own type picks the SetValue overload, so literals matter at the call: true is
// stored as a bool, 150 as an int and a hash as an unsigned int.
template <class T>
void ServerSettingsSampleSet(Tolva_Blueprint& rxBlueprint, unsigned int uName, T xValue)
{
    Tolva_Value xEntry;
    xEntry.SetValue(xValue);
    rxBlueprint.AddParameter(uName, xEntry);
}

// A uParent of 0 means no parent. The type must already exist, as the blueprint is inserted
// straight into its table.
Tolva_Blueprint& ServerSettingsSampleAdd(Tolva_BlueprintType& rxType, unsigned int uHash, unsigned int uParent)
{
    auto* const pxBlueprint = new Tolva_Blueprint();
    pxBlueprint->SetHashIDs(uHash, uParent);
    rxType.GetBlueprints().Insert(uHash, pxBlueprint);
    return *pxBlueprint;
}

// Stores hashes, not words: the page, the name and the name extended by ".Description". A new
// szName needs two matching strings in WriteBlueprints, one for each of the last two hashes.
void ServerSettingsSampleTexts(Tolva_Blueprint& rxBlueprint, char const* szName)
{
    ServerSettingsSampleSet(rxBlueprint, kuTextPageParam, Tolva_GetHashID(kszTextPage));
    ServerSettingsSampleSet(rxBlueprint, Tolva_GetHashID("text"), Tolva_GetHashID(szName));
    ServerSettingsSampleSet(rxBlueprint, kuDescription, Tolva_ConcatenateHashID(Tolva_GetHashID(szName), ".Description"));
}

void WriteOptions(Tolva_Chunk_Stream& out)
{
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(kuOptionType);
    pxType->GetBlueprints().AllocateBuckets(2);
    Tolva_Blueprint& rxScore = ServerSettingsSampleAdd(*pxType, Tolva_GetHashID("ScoreLimit"), 0);
    ServerSettingsSampleSet(rxScore, kuOptionId, 0);
    ServerSettingsSampleSet(rxScore, Tolva_GetHashID("category"), 0);
    ServerSettingsSampleSet(rxScore, kuIntegral, true);
    ServerSettingsSampleTexts(rxScore, "ScoreLimit");
    Tolva_Blueprint& rxFriendly = ServerSettingsSampleAdd(*pxType, Tolva_GetHashID("FriendlyFire"), 0);
    ServerSettingsSampleSet(rxFriendly, kuOptionId, 35);
    ServerSettingsSampleSet(rxFriendly, Tolva_GetHashID("category"), 2);
    // Entry "00" is the first place of the modes list. The score limit gets no such entry, which
    // leaves it open to every mode.
    ServerSettingsSampleSet(rxFriendly, Tolva_ConcatenateHashID(kuModesList, "00"), kuTeamDeathMatchMode);
    ServerSettingsSampleTexts(rxFriendly, "FriendlyFire");
    Tolva_Chunk_Blueprints::Create(out, kuOptionType);
    Tolva_Blueprint_System::DestroyType(kuOptionType);
}

// One value of the preset: entry szEntry (its place in the list) holds the
// option id, szEntry.Value the value.
void ServerSettingsSampleValue(Tolva_Blueprint& rxPreset, unsigned int uPlace, char const* szEntry, int iOption, int iValue)
{
    // List keys end in two decimal digits, so place 2 gives "02" and place 12 gives "12". uPlace
    // must stay below 100, since a larger tens figure runs past the character '9'.
    char const acDigits[3] = {static_cast<char>('0' + uPlace / 10), static_cast<char>('0' + uPlace % 10), 0};
    ServerSettingsSampleSet(rxPreset, Tolva_ConcatenateHashID(kuValuesList, acDigits), Tolva_GetHashID(szEntry));
    ServerSettingsSampleSet(rxPreset, Tolva_GetHashID(szEntry), iOption);
    ServerSettingsSampleSet(rxPreset, Tolva_ConcatenateHashID(Tolva_GetHashID(szEntry), ".Value"), iValue);
}

void WritePresets(Tolva_Chunk_Stream& out)
{
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(kuPresetType);
    pxType->GetBlueprints().AllocateBuckets(2);
    // The base carries no parameters of its own; it is there for the preset to name as its parent.
    ServerSettingsSampleAdd(*pxType, kuBase, 0);
    Tolva_Blueprint& rxPreset = ServerSettingsSampleAdd(*pxType, Tolva_GetHashID(kszPreset), kuBase);
    ServerSettingsSampleTexts(rxPreset, kszPreset);
    ServerSettingsSampleSet(rxPreset, kuSortOrder, 1);
    ServerSettingsSampleSet(rxPreset, Tolva_GetHashID("Default"), true);
    ServerSettingsSampleSet(rxPreset, Tolva_ConcatenateHashID(kuModesList, "00"), kuTeamDeathMatchMode);
    // Three parameters come of this call: list place "00" holds the hash of "Standard.ScoreLimit",
    // that hash holds option id 0, and the hash with ".Value" added holds 150.
    ServerSettingsSampleValue(rxPreset, 0, "Standard.ScoreLimit", 0, 150);
    ServerSettingsSampleValue(rxPreset, 1, "Standard.PlayerHealth", 33, 150);
    // Id 35 is the one WriteOptions gives "FriendlyFire"; the two must change together. The value
    // 1 turns it on.
    ServerSettingsSampleValue(rxPreset, 2, "Standard.FriendlyFire", 35, 1);
    Tolva_Chunk_Blueprints::Create(out, kuPresetType);
    Tolva_Blueprint_System::DestroyType(kuPresetType);
}
} // namespace

void WriteBlueprints(Tolva_Chunk_Stream& out)
{
    WriteOptions(out);
    WritePresets(out);
    // Keys pair with those of ServerSettingsSampleTexts: the plain hash for the name, the
    // ".Description" hash for the longer text. A key spelt differently would leave its blueprint
    // pointing at no string.
    std::vector<Tolva_Chunk_HashedLocalisedText::String> const axTexts = {
        {Tolva_GetHashID("ScoreLimit"), L"Score limit"},
        {Tolva_ConcatenateHashID(Tolva_GetHashID("ScoreLimit"), ".Description"), L"The score that ends the match."},
        {Tolva_GetHashID("FriendlyFire"), L"Friendly fire"},
        {Tolva_ConcatenateHashID(Tolva_GetHashID("FriendlyFire"), ".Description"), L"Shots hurt team mates."},
        {Tolva_GetHashID(kszPreset), L"Standard"},
        {Tolva_ConcatenateHashID(Tolva_GetHashID(kszPreset), ".Description"), L"The usual rules."},
    };
    Tolva_Chunk_HashedLocalisedText::Create(out, Tolva_GetHashID(kszTextPage), TOLVA_LANGUAGE_ENGLISH, kszTextPage, axTexts);
}
} // namespace Tamber4_ServerSettingsSamples

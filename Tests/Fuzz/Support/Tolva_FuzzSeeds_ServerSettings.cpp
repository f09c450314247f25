// Seeds of the server_settings_option_blueprint and
// server_settings_preset_blueprint harnesses (part of tolva_fuzz_seeds):
// an option with every parameter and a mode list, a bare one, one past the
// last id; a preset with values and modes, one switched off and one whose
// entries name missing or non-integer parameters.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServerSettings_Blueprints.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Assembles blueprints in memory, parameter by parameter, and stores their written form as seeds
// for the option and preset harnesses. The small helpers add a single parameter, a numbered list
// or a named option with its value, and PutBlueprint writes out the finished blueprint. Parameters
// refer to one another by hash: a preset's list holds entry names, and further parameters are
// stored under those names. A blueprint must be complete before PutBlueprint, which takes a
// snapshot.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_ServerSettings_Local
{
namespace
{
using SSB = ZT_FrontEnd_ServerSettings_Blueprints;

// The argument's type decides which kind of value is stored, so a literal matters: 1 is an int,
// true a bool, 1.5f a float and a hash an unsigned int.
template <class T>
void SeedSet(Tolva_Blueprint& rxBlueprint, unsigned int uName, T xValue)
{
    Tolva_Value xEntry;
    xEntry.SetValue(xValue);
    rxBlueprint.AddParameter(uName, xEntry);
}
// Element u gets its own parameter, named by joining the base hash with the index in kuListDigits
// digits. Numbering starts at 0 and has no gaps; no separate count is stored.
void SeedList(Tolva_Blueprint& rxBlueprint, unsigned int uBase, std::vector<unsigned int> const& rxEntries)
{
    for (unsigned int u = 0; u < rxEntries.size(); ++u)
        SeedSet(rxBlueprint, Tolva_ConcatenateHashID(uBase, u, SSB::kuListDigits), rxEntries[u]);
}
// Stores a pair: the option id under the entry's own name and the value under that name joined
// with ".Value". The pair is not in any list yet; the caller adds the entry's hash with SeedList.
void SeedValue(Tolva_Blueprint& rxBlueprint, char const* szEntry, int iOption, int iValue)
{
    SeedSet(rxBlueprint, Tolva_GetHashID(szEntry), iOption);
    SeedSet(rxBlueprint, Tolva_ConcatenateHashID(Tolva_GetHashID(szEntry), ".Value"), iValue);
}
void PutBlueprint(char const* szHarness, char const* szName, Tolva_Blueprint const& rxBlueprint)
{
    // 64 is just the size the stream starts with; the seed's length comes from GetPosition.
    Tolva_Chunk_Memory_Stream xOut(64u);
    rxBlueprint.WriteToChunkStream(xOut);
    Put(szHarness, szName, Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition()));
}

void OptionSeeds()
{
    constexpr char kszHarness[] = "server_settings_option_blueprint";
    Tolva_Blueprint xFull;
    xFull.SetHashIDs(Tolva_GetHashID("ScoreLimit"), 0);
    SeedSet(xFull, SSB::kuOptionIdParameter, 0);
    SeedSet(xFull, Tolva_GetHashID("category"), 0);
    // A bool literal on purpose: 1 would store an integer parameter.
    SeedSet(xFull, SSB::kuIntegralParameter, true);
    SeedSet(xFull, SSB::kuTextPageParameter, 0x0033155Fu);
    SeedSet(xFull, Tolva_GetHashID("text"), Tolva_GetHashID("ScoreLimit"));
    SeedSet(xFull, SSB::kuDescriptionParameter, Tolva_GetHashID("ScoreLimit_Desc"));
    SeedList(xFull, SSB::kuModesListParameter,
             {ZT_GameMode_System::GetGameModeBPHash(GAMEMODE_TEAM_DEATHMATCH), ZT_GameMode_System::GetGameModeBPHash(GAMEMODE_CAPTURE_THE_FLAG)});
    PutBlueprint(kszHarness, "seed_full", xFull);

    Tolva_Blueprint xBare;
    xBare.SetHashIDs(Tolva_GetHashID("Bare"), 0);
    // Only the id and the category are given, so this seed has none of the optional parameters.
    SeedSet(xBare, SSB::kuOptionIdParameter, 35);
    SeedSet(xBare, Tolva_GetHashID("category"), 3);
    PutBlueprint(kszHarness, "seed_bare", xBare);

    Tolva_Blueprint xPast;
    xPast.SetHashIDs(Tolva_GetHashID("Past"), 0);
    // One more than 40, the highest id used by the well-formed preset entries below, combined with
    // a negative category and the valid flag off.
    SeedSet(xPast, SSB::kuOptionIdParameter, 41);
    SeedSet(xPast, Tolva_GetHashID("category"), -1);
    SeedSet(xPast, SSB::kuValidParameter, false);
    PutBlueprint(kszHarness, "seed_past_last_id", xPast);
}

void PresetSeeds()
{
    constexpr char kszHarness[] = "server_settings_preset_blueprint";
    Tolva_Blueprint xStandard;
    // Presets carry kuPresetBase as their second hash, where the options above pass 0.
    xStandard.SetHashIDs(Tolva_GetHashID("Standard"), SSB::kuPresetBase);
    SeedSet(xStandard, Tolva_GetHashID("text"), Tolva_GetHashID("Standard"));
    SeedSet(xStandard, SSB::kuSortOrderParameter, 1);
    SeedSet(xStandard, Tolva_GetHashID("Default"), true);
    SeedValue(xStandard, "Score", 0, 150);
    SeedValue(xStandard, "Health", 33, 120);
    SeedValue(xStandard, "Friendly", 35, 1);
    // The list holds hashes of names, not values. Its element 1 is the hash of "Health"; the
    // parameter under that hash gives option 33, and the one joined with ".Value" gives 120.
    SeedList(xStandard, SSB::kuValuesListParameter, {Tolva_GetHashID("Score"), Tolva_GetHashID("Health"), Tolva_GetHashID("Friendly")});
    SeedList(xStandard, SSB::kuModesListParameter, {ZT_GameMode_System::GetGameModeBPHash(GAMEMODE_TEAM_DEATHMATCH)});
    PutBlueprint(kszHarness, "seed_values_and_modes", xStandard);

    Tolva_Blueprint xOff;
    xOff.SetHashIDs(Tolva_GetHashID("Off"), SSB::kuPresetBase);
    // The entry and its list below are still complete, so the flag is what sets this preset apart.
    SeedSet(xOff, SSB::kuValidParameter, false);
    SeedValue(xOff, "Lives", 40, 3);
    SeedList(xOff, SSB::kuValuesListParameter, {Tolva_GetHashID("Lives")});
    PutBlueprint(kszHarness, "seed_switched_off", xOff);

    Tolva_Blueprint xOdd;
    xOdd.SetHashIDs(Tolva_GetHashID("Odd"), SSB::kuPresetBase);
    // Added with SeedSet because SeedValue takes only an int as the option, and this entry needs a
    // float there. Its value of -400 is still an ordinary integer.
    SeedSet(xOdd, Tolva_GetHashID("Ammo"), 1.5f);
    SeedSet(xOdd, Tolva_ConcatenateHashID(Tolva_GetHashID("Ammo"), ".Value"), -400);
    // The largest 32-bit int as a value.
    SeedValue(xOdd, "Huge", 34, 0x7FFFFFFF);
    SeedValue(xOdd, "Past", 99, 1);
    // "Missing" is listed, but no parameter of that name was added. It stands at index 1, so the
    // valid names at 2 and 3 come after a lookup that finds nothing.
    SeedList(xOdd, SSB::kuValuesListParameter, {Tolva_GetHashID("Ammo"), Tolva_GetHashID("Missing"), Tolva_GetHashID("Huge"), Tolva_GetHashID("Past")});
    PutBlueprint(kszHarness, "seed_odd_entries", xOdd);
}
} // namespace
} // namespace Tolva_FuzzSeeds_ServerSettings_Local

void ServerSettingsBlueprints()
{
    Tolva_FuzzSeeds_ServerSettings_Local::OptionSeeds();
    Tolva_FuzzSeeds_ServerSettings_Local::PresetSeeds();
}
} // namespace Tolva_FuzzSeeds

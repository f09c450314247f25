#pragma once
// The sample item types and loadouts, written into samples/levels.tlx (a
// start-up archive, so the game's item type store and loadout store build
// from them at start-up), and the level's loadout holder:
//
//   "BLUE" ItemTypes: a rifle with two upgrade slots (scopes, stocks), a
//          pistol, binoculars, a grenade (held in the off hand) and one
//          with a blast of its own (kszCrateGrenade), a tripmine,
//          a tripwire mine of its own (off hand, wires up to 8 units), a
//          medkit, two kinds of rounds, a jacket, the four upgrades, a
//          randomised and a substituted type; the loadout page's
//          categories and items (Tamber4_LoadoutSamples). The rifle, the
//          pistol, the binoculars, the loadouts' grenade, the tripmine and
//          the tripwire mine name their models, the default scope its model
//          and the rifle marker it hangs on (Tamber4_ItemModelSamples)
//   "BLUE" the upgrade slots, and two groups: the rifle's rounds and the
//          grenade's usage modes; the tripwire mine's visible types (the
//          mine and its spike); the loadout page's upgrade level
//   "BLUE" Loadouts: the holder's (rifle, pistol, binoculars, grenades, a
//          medkit, rounds, the jacket and the substitute), a player loadout
//          (kszPlayerLoadout: a rifle, a grenade, two tripwire mines and
//          rounds) and one per sample character ("sample_character_loadout00" on;
//          the first, the soldiers' too, adds two tripwire mines), and the
//          loadout page's settings and statistics limits
//   "BLUE" PhysicalObject: the holder's blueprint, naming its loadout
//
// In samples/sample_level.tlx: "ENTI" a game physical object (class 0x0002,
// guid kuHolderGuid, server half only) of that blueprint: its inventory
// fills from the loadout when the level's entities take their blueprints.
// The level also brings an item type chunk of its own (the loadout screens'
// items), which joins the start-up one while the level is loaded (the
// start-up blueprints stay findable): the store built before keeps
// its types.
//
// The blueprints are written by a library of their own (the tests read the
// item types back); the holder's record by the builder.
//
// Threads: the builder's main thread.
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tools/ContentBuilder/tamber4_loadout_samples.h"

class Tolva_Chunk_Stream;

namespace Tamber4_ItemSamples
{
constexpr unsigned int kuHolderGuid = 5541u;
constexpr unsigned int kuPhysicalObjectType = 0x350046D6u; // "PhysicalObject"
constexpr unsigned int kuHolderBlueprint = Tolva_GetHashID("kit_loadout_holder");
// The item type store's count: the rifle's 2 x 2 upgrade combinations,
// the 17 other published items and the loadout page's (Tamber4_LoadoutSamples).
constexpr unsigned int kuItemTypes = 4 + 17 + Tamber4_LoadoutSamples::kuItemTypes;
// A grenade of the run's console (Sample.Launch), like the loadouts'
// grenade but for its blast: 50 in full within 1 m, nothing past 3 m, so
// landing beside the explosive crate (Tamber4_CrateSamples) it sets it off.
constexpr char const* kszCrateGrenade = "kit_crate_grenade";
constexpr float kfCrateGrenadeDamage = 50.0f;
constexpr float kfCrateGrenadeImpulse = 4.0f;
constexpr float kfCrateGrenadeNear = 1.0f;
constexpr float kfCrateGrenadeFar = 3.0f;
// One loadout per sample character (Tamber4_CharacterSamples::kuCharacters),
// after the holder's and the player's.
constexpr unsigned int kuCharacterLoadouts = 8;
constexpr unsigned int kuLoadouts = 2 + kuCharacterLoadouts + Tamber4_LoadoutSamples::kuLoadouts;
char const* const kszCharacterLoadout = "sample_character_loadout";
// The player loadout ("PlayerOnly": a rifle, a grenade, two tripwire mines
// and the rifle's rounds), which the
// local player's actor blueprint names.
constexpr char const* kszPlayerLoadout = "kit_player_loadout";
// The damage type the rounds' bullets deal on impact (a standard attack;
// the sample level holds its blueprint beside the designer's damage).
constexpr char const* kszBulletDamageType = "sample_bullet_damage";
// The entities the level holds for this sample: the holder.
constexpr unsigned int kuEntities = 1;

// The blueprint chunks of the start-up archive.
void WriteBlueprints(Tolva_Chunk_Stream& out);
// The loadout of character uCharacter (0 to 99): kszCharacterLoadout and
// its two-digit index, hashed.
unsigned int CharacterLoadoutHash(unsigned int uCharacter);
// The holder (the level's part).
void WriteHolder(Tolva_Chunk_Stream& out);
} // namespace Tamber4_ItemSamples

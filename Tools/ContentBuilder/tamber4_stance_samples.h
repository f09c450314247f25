#pragma once
// The sample level's crouching sentry: a soldier of its own squad whose
// tree crouches it and then holds it there, written into
// samples/sample_level.tlx after the defender:
//
//   "KVBT"  the sentry's tree kszStanceTree (WriteStanceTree): in series,
//           the game's set-stance action (1060; its record is written here
//           in the game's format, the builder does not link the game: u32
//           version 1, the action base record, the stance as s32 value 0,
//           crouching, and u32 enumeration type hash kuStanceEnumType),
//           then an idle that runs to the end
//   "ENTI"  one soldier (class 0x8001, guid kuSoldierGuid, server half
//           only) of the sentry's blueprint (the sample soldier's, with
//           a bullet camera of its own) just behind the pyramid
//           (hidden by it from the player's start and its camera), facing
//           down z with its back to the player's walk; its brain names the
//           sentry's tree as its initial tree
//   "ENTI"  its Axis squad (class 0x8010, guid kuSquadGuid) of that one
//           soldier, written by the squads' own writer
//
// The soldier crouches in its first second; the world report's
// "Navigation:" line counts the stances the set-stance actions reached.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_StanceSamples
{
constexpr unsigned int kuSoldierGuid = 9140u;
constexpr unsigned int kuSquadGuid = 9141u;
constexpr unsigned int kuSoldiers = 1;
constexpr float kafSoldierAt[3] = {1.0f, 0.0f, 14.0f};
constexpr char const* kszStanceTree = "sample_set_stance";
constexpr unsigned int kuTrees = 1;
// The game's set-stance action, its record's version, the stance it asks
// for (crouching) and the actor stances' enumeration type hash.
constexpr unsigned int kuSetStanceType = 1060;
constexpr unsigned int kuSetStanceVersion = 1;
constexpr int kiCrouching = 0;
constexpr unsigned int kuStanceEnumType = 0x3E341F83u;
// The stances the sentry's tree reaches in the run: one.
constexpr unsigned int kuStancesSet = 1;
// The entities the level holds for this sample: the soldier and its squad.
constexpr unsigned int kuEntities = kuSoldiers + 1;

// The sentry's tree chunk, then the soldier and its squad.
void Write(Tolva_Chunk_Stream& out);
// The sentry's tree chunk alone (a test reads it back with the game's
// record readers).
void WriteStanceTree(Tolva_Chunk_Stream& out);
} // namespace Tamber4_StanceSamples

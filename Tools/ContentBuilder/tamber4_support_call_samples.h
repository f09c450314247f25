#pragma once
// The sample level's radio operator: a soldier of his own squad who stands
// in the relay tower's area (Tamber4_SpawnSamples) and calls reinforcements
// over the radio once, written into samples/sample_level.tlx:
//
//   "KVBT"  the operator's tree kszRadioTree: a second's idle, then the
//           game's radio call (action 1067; its record is the action base
//           record alone, written here as the game reads it), always
//           succeeding, then idle for the rest of the run
//   "ENTI"  the soldier (class 0x8001, guid kuSoldierGuid, server half
//           only) of the sample soldier blueprint at the far end of the
//           tower's area, to the right of the player's walk and beyond
//           where it stops, facing down z with his back to it; his brain
//           names the tree as its initial tree
//   "ENTI"  his Axis squad (class 0x8010, guid kuSquadGuid) of that one
//           soldier, written by the squads' own writer
//
// The call sends the tower its radio-in-use, plays the radio animation,
// talks for the radio time and then asks the tower for reinforcements,
// which the level's spawn manager answers (the "Spawn managers:" line); the
// "Support calls:" line counts the call.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_SupportCallSamples
{
constexpr unsigned int kuSquadGuid = 19050u;
constexpr unsigned int kuSoldierGuid = 19051u;
constexpr unsigned int kuSoldiers = 1;
// Inside the tower's area (x -5 to 5, z -13 to -3), 4.5 m right of the
// player's line and 2.7 m beyond where it stops.
constexpr float kafSoldierAt[3] = {4.5f, 0.0f, -3.5f};
constexpr char const* kszRadioTree = "sample_radio_call";
constexpr unsigned int kuTrees = 1;
// The idle before the call, seconds.
constexpr float kfCallDelay = 1.0f;
// The game's radio call action.
constexpr unsigned int kuRadioCallType = 1067;
// The entities the level holds for this sample: the soldier and his squad.
constexpr unsigned int kuEntities = kuSoldiers + 1;

// The operator's tree chunk, then the soldier and his squad.
void Write(Tolva_Chunk_Stream& out);
} // namespace Tamber4_SupportCallSamples

#pragma once
// The sample level's scenery squad: two background soldiers of one squad
// that hold the far left corner behind the pyramid, off every other
// sample's walk, written into samples/sample_level.tlx after the sentry:
//
//   "KVBT"  their trees (WriteSceneryTrees): kszDefendTree, the game's
//           scenery defender (1041; its record is written here in the
//           game's format, the builder does not link the game: u32 version
//           1, the action base record, bool hold position true), and
//           kszSnipeTree, the game's scenery sniper (1042: u32 version 0,
//           the action base record)
//   "ENTI"  two soldiers (class 0x8001, guids kuDefenderGuid and
//           kuSniperGuid, server halves only) of the sample soldier
//           blueprint, the sniper a step to the defender's left; each
//           brain names its tree as its initial tree
//   "ENTI"  their Axis squad (class 0x8010, guid kuSquadGuid), written by
//           the squads' own writer
//   "ENTI"  the squad's goal volume (class 0x802C, guid kuGoalVolumeGuid,
//           on from the load) round the defender, and in it one of the
//           game's cover points (class 0x8005, guid kuCoverGuid) facing -z,
//           toward the yard
//
// The Axis team's scenery goal (kiGoalId, one state of no type over that
// volume) holds the squad. The defender takes the volume's cover point at
// once (hold position: placed on it), crouches and fires fake-fire bursts
// (0x80ED, 2 to 3.5 s each) at a random target within its range; the
// sniper stays where it stands. Neither removes itself, so the run's
// deaths are unchanged; the world report's "Scenery:" line counts the
// bursts.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_ScenerySamples
{
constexpr unsigned int kuSquadGuid = 9300u;
constexpr unsigned int kuDefenderGuid = 9301u;
constexpr unsigned int kuSniperGuid = 9302u;
constexpr unsigned int kuGoalVolumeGuid = 9303u;
constexpr unsigned int kuCoverGuid = 9304u;
constexpr unsigned int kuSoldiers = 2;
constexpr float kafDefenderAt[3] = {-1.2f, 0.0f, 14.0f};
// The sniper stands this far behind the defender (+z), on the same line from the player's start.
constexpr float kfSniperStep = 2.0f;
// The goal volume's half size round the defender.
constexpr float kfVolumeHalf = 1.5f;
constexpr char const* kszDefendTree = "sample_scenery_defend";
constexpr char const* kszSnipeTree = "sample_scenery_snipe";
constexpr unsigned int kuTrees = 2;
// The game's scenery defender and sniper and their records' versions.
constexpr unsigned int kuDefenderType = 1041;
constexpr unsigned int kuDefenderVersion = 1;
constexpr unsigned int kuSniperType = 1042;
constexpr unsigned int kuSniperVersion = 0;
// The scenery goal's id in the Axis team's goal list.
constexpr int kiGoalId = 5;
// The entities the level holds for this sample: the soldiers, their squad,
// the goal volume and the cover point.
constexpr unsigned int kuCoverPoints = 1;
constexpr unsigned int kuEntities = kuSoldiers + 1 + 1 + kuCoverPoints;

// The trees' chunk, then the soldiers, their squad, the volume and the cover.
void Write(Tolva_Chunk_Stream& out);
// The trees' chunk alone (a test reads it back with the game's record
// readers).
void WriteSceneryTrees(Tolva_Chunk_Stream& out);
} // namespace Tamber4_ScenerySamples

#pragma once
// The sample level's defender: a soldier of its own squad that holds ground
// against the player's actor from cover, written into
// samples/sample_level.tlx after the enemy squad:
//
//   "KVBT"  the defender's tree kszDefendTree (WriteDefendTree): for ever, a
//           second's idle, then the game's location defend (action 1056;
//           its record is written here in the game's format, the builder
//           does not link the game: u32 version 1, the action base record),
//           always succeeding: with no threat known the action fails as it
//           activates and the loop tries again a second later
//   "ENTI"  one soldier (class 0x8001, guid kuSoldierGuid, server half only)
//           of the sample soldier blueprint behind the player's start, to
//           its right, facing down z, within its automatic vision range of
//           the player's start and its near cone of where the player's
//           walk ends; its brain names the defender's tree as its initial
//           tree, so the game pushes it when the brain starts
//   "ENTI"  its Axis squad (class 0x8010, guid kuSquadGuid) of that one
//           soldier, written by the squads' own writer
//   "ENTI"  the cover it takes: one of the game's cover points (class
//           0x8005, guid kuCoverGuid, server half only) within the radius
//           of the grid's waypoint kuCoverWaypoint (its nearest waypoint,
//           in its flag word) and 1.5 m to the soldier's left (the soldier
//           turns and walks there on its walk's root motion), facing -x toward the
//           player's line, with two emerge points 0.8 m to either side
//           along z and no emerge test data; more than 10 m off the
//           player's actor wherever it walks
//
// Once the soldier knows of the player's actor, location defend searches
// the cover points for one 10 m or more off the threat, moves to it (the
// "Navigation:" line's cover moves) and holds it for the rest of the run.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_DefendSamples
{
constexpr unsigned int kuSquadGuid = 8800u;
constexpr unsigned int kuSoldierGuid = 8801u;
constexpr unsigned int kuSoldiers = 1;
constexpr float kafSoldierAt[3] = {12.5f, 0.0f, -18.7f};
constexpr unsigned int kuCoverGuid = 8802u;
constexpr unsigned short kusCoverClass = 0x8005;
// The waypoint of the grid's first row, sixth column (10, -18).
constexpr unsigned int kuCoverWaypoint = 5;
constexpr float kafCoverAt[3] = {11.0f, 0.0f, -18.7f};
constexpr float kfEmergeStep = 0.8f;
constexpr char const* kszDefendTree = "sample_location_defend";
// The trees the level gains: the defender's.
constexpr unsigned int kuTrees = 1;
// The idle between tries, seconds.
constexpr float kfRetryPeriod = 1.0f;
// The game's location-defend action and its record's version.
constexpr unsigned int kuLocationDefendType = 1056;
constexpr unsigned int kuLocationDefendVersion = 1;
constexpr unsigned int kuCoverPoints = 1;
// The entities the level holds for this sample: the soldier, its squad and
// its cover point.
constexpr unsigned int kuEntities = kuSoldiers + 1 + kuCoverPoints;

// The defender's tree chunk, then the soldier, its squad and its cover.
void Write(Tolva_Chunk_Stream& out);
// The defender's tree chunk alone (a test reads it back with the game's
// record readers).
void WriteDefendTree(Tolva_Chunk_Stream& out);
} // namespace Tamber4_DefendSamples

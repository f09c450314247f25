#pragma once
// The sample level's marksman: one soldier of a squad of its own on a
// sniper point behind the pyramid (hidden from the player's start), written
// into samples/sample_level.tlx after the scenery squad:
//
//   "KVBT"  its tree kszSnipeTree: the passive sniping node (1027) alone,
//           the game's record (version 1, the action base record)
//   "ENTI"  the soldier (class 0x8001, guid kuSniperGuid, server half only)
//           of the sample soldier blueprint, half a metre from the point
//           and facing as it does; its brain names the tree as its initial
//           tree and holds the point as its current sniper point (placed
//           there: no walk, the yard's waypoints lie far off)
//   "ENTI"  its Axis squad (class 0x8010, guid kuSquadGuid), written by the
//           squads' own writer
//   "ENTI"  the squad's goal volume (class 0x802C, guid kuGoalVolumeGuid,
//           on from the load) round the point, and in it the sniper point
//           (class 0x8009, guid kuSniperPointGuid), standing, facing
//           kfFacingDegrees (toward the right wall), its sector mask on with
//           two neighbouring sectors left (kiFirstSector and the next:
//           headings 90 to 180 degrees, the pyramid trimming the second;
//           one sweep)
//
// The Axis team's watch goal (kiGoalId, one state of no type over that
// volume) holds the squad, whose goal volume lists the point. The node
// scans the sweep edge to edge; once it is aware of a threat (the player,
// through its squad's knowledge: the pyramid hides the player from it) it
// turns alert and aims there, and asks the fire-weapon node to fire when
// it sees it. The world report's "Sniping:" line counts what the marksmen
// did.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_SnipingSamples
{
constexpr unsigned int kuSquadGuid = 19100u;
constexpr unsigned int kuSniperGuid = 19101u;
constexpr unsigned int kuGoalVolumeGuid = 19102u;
constexpr unsigned int kuSniperPointGuid = 19103u;
constexpr unsigned int kuSoldiers = 1;
constexpr float kafPointAt[3] = {2.5f, 0.0f, 17.5f};
constexpr float kfFacingDegrees = 125.0f;
// The soldier starts this far from the point (-x).
constexpr float kfStartOffset = 0.5f;
// The goal volume's half size round the point.
constexpr float kfVolumeHalf = 2.0f;
// The point's two sectors: kiFirstSector and the next.
constexpr int kiFirstSector = 2;
constexpr char const* kszSnipeTree = "sample_passive_sniping";
// The watch goal's id in the Axis team's goal list.
constexpr int kiGoalId = 6;
// The entities the level holds for this sample: the soldier, its squad,
// the goal volume and the sniper point.
constexpr unsigned int kuSniperPoints = 1;
constexpr unsigned int kuEntities = kuSoldiers + 1 + 1 + kuSniperPoints;

// The tree's chunk, then the soldier, its squad, the volume and the point.
void Write(Tolva_Chunk_Stream& out);
} // namespace Tamber4_SnipingSamples

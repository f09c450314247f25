#pragma once
// The sample level's enemy squad for its combat actions, written into
// samples/sample_level.tlx after the squads:
//
//   "KVBT"  the rescue tree (Tamber4_SoldierSamples::kszRescueTree) the
//           soldiers' rescue reaction runs: the game's rescue action (1021;
//           its record is its version, 1, and the action base record,
//           written here as the game reads it)
//   "ENTI"  two soldiers (class 0x8001, guids kuFirstSoldierGuid on, server
//           halves only) of the sample soldier blueprint, standing on the
//           floor beyond the pyramid's left side ((-12, 16) and
//           (-12.3, 16.8)), in view of the player's start (0, -1.7, -14)
//           past the pyramid and clear of the walls' and the characters'
//           part of its picture, facing down z: away from the player, so
//           they neither see it nor stand in its way. The second stands
//           just ahead of the first, within the rescue's reach of 1 m, so
//           that when he is put down his comrade, facing him, walks the few
//           steps to the place beside him (a short walk needs no turn on
//           the spot and plays no stop, which the sample's clips lack) and
//           revives him
//   "ENTI"  their Axis squad (class 0x8010, guid kuSquadGuid), written by
//           the squads' own writer
//   the navigation graph  a patch of their own where they stand, apart
//           from the characters' grid (which ends at z -6): kuPatchColumns
//           by kuPatchRows waypoints kfPatchStep apart from (kfPatchX0,
//           kfPatchZ0), each of radius kfPatchRadius so that their discs
//           overlap into one floor, each linked to its neighbours along x
//           and z; appended after the ladder's waypoints. A soldier put down
//           there lies inside it, and so do the places beside him where a
//           comrade stands to pick him up.
//
// Threads: the builder's main thread.
#include <vector>

class Tolva_Chunk_Stream;
struct Tolva_AI_NavVertex;
struct Tolva_AI_NavConnection;

namespace Tamber4_CombatSamples
{
constexpr unsigned int kuSquadGuid = 8750u;
constexpr unsigned int kuFirstSoldierGuid = 8751u;
constexpr unsigned int kuSoldiers = 2;
constexpr float kafSoldierX[kuSoldiers] = {-12.0f, -12.3f};
constexpr float kafSoldierZ[kuSoldiers] = {16.0f, 16.8f};
// The entities the level holds for this sample: the soldiers and their squad.
constexpr unsigned int kuEntities = kuSoldiers + 1;
constexpr unsigned int kuTrees = 1;
constexpr unsigned int kuRescueType = 1021;
constexpr unsigned int kuRescueVersion = 1;
constexpr unsigned int kuPatchColumns = 3, kuPatchRows = 3;
constexpr float kfPatchX0 = -14.0f, kfPatchZ0 = 14.0f, kfPatchStep = 2.0f;
constexpr float kfPatchRadius = 1.5f;
constexpr unsigned int kuWaypoints = kuPatchColumns * kuPatchRows;

// The patch's waypoints and links, appended to a graph whose waypoints so
// far number uFirst (row by row from the patch's -x, -z corner).
void AppendWaypoints(unsigned int uFirst, std::vector<Tolva_AI_NavVertex>& raxWaypoints, std::vector<float>& rafRadii,
                     std::vector<Tolva_AI_NavConnection>& raxLinks, std::vector<float>& rafCosts);

// The rescue tree's chunk, then the soldiers and their squad.
void Write(Tolva_Chunk_Stream& out);
// Lets the checks' tree loading read the rescue record.
void RegisterRecordKinds();
// Finds the soldiers and the squad in Samples\sample_level.tlx again;
// prints a console line and answers the number of failures (0 or 1).
int Check();
// The same for any squad of soldiers written by the squads' and soldiers'
// writers: szSquad names it in the console line.
int CheckSquad(char const* szSquad, unsigned int uSquadGuid, unsigned int uFirstSoldier, unsigned int uSoldiers);
} // namespace Tamber4_CombatSamples

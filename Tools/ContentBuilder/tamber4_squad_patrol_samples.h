#pragma once
// The sample level's patrolling squad, written into samples/sample_level.tlx
// after the enemy squad:
//
//   "KVBT"  three trees: the patrol goal's state tree kszGoalTree (the hash
//           of its state type's name, one squad node: hand every member, of
//           any AI type, the tree kszMemberTree), kszMemberTree (one
//           location patrol node: round the gamescene nodes of the squad's
//           goal volume) and the soldiers' conversation tree
//           (Tamber4_SoldierSamples::kszConverseTree: one converse node,
//           which the soldiers' converse reaction pushes)
//   "ENTI"  eight gamescene nodes (class 80, guids kuFirstNodeGuid on and
//           kuFirstExtraNodeGuid on, the game's record, usable by the AI,
//           kept for nobody, facing down z, each playing the sample
//           gamescene's first node tree) in two lines by the left wall,
//           ahead of the pyramid's left side (the first line where the
//           soldiers stand, the second kfNodeColumnGap m nearer the middle),
//           and a goal volume (class 0x802C, guid kuGoalVolumeGuid, on from
//           the load) round them
//   "ENTI"  four soldiers (class 0x8001, guids kuFirstSoldierGuid on,
//           server halves only) of the sample soldier blueprint, each
//           standing on one of those nodes facing down z, away from the
//           player's way and more than 15 m from it
//   "ENTI"  their Axis squad (class 0x8010, guid kuSquadGuid), written by
//           the squads' own writer, with one designer event: alerted
//           (kusAlertEvent) sends the block Write is given
//
// The Axis team's third goal (Tamber4_AIOrganisationSamples, id kiGoalId)
// holds the squad; both its states name that goal volume. The
// first, current from the load, is of no type and runs no tree (a squad
// takes its goal's tree only when the goal's state changes); the team's
// timeline makes the second (kiPatrolStateId, a location, the goal tree)
// current four seconds in, so the squad brain runs the goal tree from then
// on: each soldier's location patrol finds the node it stands on the
// nearest free one and uses it at once, then walks on to the nearest node
// nobody holds (there are more nodes than soldiers) and uses that one. The squad's alert block (the
// team's, Tamber4_TeamSamples) makes the goal's third state (kiSearchStateId,
// a search running the team's "Search" tree) current: the squad searches.
// Both records of the trees are written in the game's format by hand (the
// builder does not link the game).
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_SquadPatrolSamples
{
constexpr unsigned int kuSquadGuid = 8780u;
constexpr unsigned int kuFirstSoldierGuid = 8781u;
constexpr unsigned int kuSoldiers = 4;
constexpr unsigned int kuFirstNodeGuid = 8785u;
constexpr unsigned int kuGoalVolumeGuid = 8789u;
constexpr unsigned int kuFirstExtraNodeGuid = 8880u;
constexpr float kfSoldierX = -17.5f;
constexpr float kafSoldierZ[kuSoldiers] = {-2.0f, 0.0f, 2.0f, 4.0f};
// The second line of nodes lies this far nearer the middle (+x).
constexpr float kfNodeColumnGap = 1.5f;
// The volume reaches this far beyond the nodes.
constexpr float kfVolumeMargin = 1.0f;
// The team's goal that holds the squad, its patrol state's id and type (a
// location) and its search state's id.
constexpr int kiGoalId = 3;
constexpr int kiPatrolStateId = 2;
constexpr unsigned int kuGoalStateType = 2;
constexpr int kiSearchStateId = 3;
// The squad's designer event that sends its alert block: the squad alerted.
constexpr unsigned short kusAlertEvent = 10066;
// The patrol state's tree (named after its type) and the members' tree.
constexpr char const* kszGoalTree = "Location";
constexpr char const* kszMemberTree = "sample_squad_patrol";
constexpr unsigned int kuTrees = 3;
// The entities the level holds for this sample: the nodes, the volume, the
// soldiers and their squad.
constexpr unsigned int kuNodes = 2 * kuSoldiers;
constexpr unsigned int kuEntities = kuNodes + 1 + kuSoldiers + 1;

// The squad's record sends block usAlertBlock when the squad is alerted.
void Write(Tolva_Chunk_Stream& out, unsigned short usAlertBlock);
// The content check's readers of the two hand-written game records (the
// builder's tree system knows only the framework's).
void RegisterRecordReaders();
// Finds the soldiers and the squad in Samples\sample_level.tlx again, and
// the nodes (the game's record, usable by the AI, kept for nobody, at
// their places) and the volume (on, round them); prints a console
// line for each and answers the number of failures (0 to 2).
int Check();
} // namespace Tamber4_SquadPatrolSamples

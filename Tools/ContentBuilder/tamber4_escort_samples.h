#pragma once
// The sample level's cover user and escort, written into
// samples/sample_level.tlx after the enemy squad:
//
//   "KVBT"  the cover user's trees: kszCoverTree, a cover manager (the
//           game's record 2000, written here in the game's format: the
//           builder does not link the game) at the game's cover point
//           kuCoverPointGuid, and its six phase trees (enter, second to
//           fifth, exit), each a kfPhaseTime idle; so the manager enters,
//           then goes round the second to fifth phases for ever, one phase
//           a kfPhaseTime. And the follower's tree kszFollowTree: a
//           follow-VIP action (the game's record 1085, the same way).
//   "BLUE"  (in the soldiers' actor blueprint chunk) the VIP's blueprint
//           kszVIPBlueprint: the sample soldier's with the VIP flag set;
//           the follower's kszFollowerBlueprint: the sample soldier's
//           playing the player's layer graph
//   "ENTI"  three soldiers (class 0x8001, guids kuCoverGuid, kuVIPGuid and
//           kuFollowerGuid, server halves only) of one squad: the cover
//           user at the game cover point at the pyramid's back right
//           corner, the VIP by the waypoint grid's right edge and its
//           follower kfFollowerStart metres behind it; all face down z,
//           away from the player, and stand more than the soldiers'
//           automatic acquire range off the player's walk. Each brain
//           names its tree as the one it starts when it first activates,
//           so the records hold no running tree.
//   "ENTI"  their Axis squad (class 0x8010, guid kuSquadGuid) and a goal
//           volume (class 0x802C, guid kuGoalVolumeGuid, on from the load)
//           round the tactical node kuVIPGoalNode (Tamber4_TacticalSamples)
//
// The Axis team's escort goal (kiGoalId, one state of no type over that
// volume) holds the squad, so the VIP's move-to walks from its place along
// the tactical nodes into the volume. The follower's blueprint
// kszFollowerBlueprint plays the player's layer graph, whose clips' root
// motion moves the body. In the run the follower (the squad's first, so it
// keeps 5 m) walks up to the VIP along its path, catches up and re-paths
// while the VIP walks, and ends within 5 m of it.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_EscortSamples
{
constexpr unsigned int kuCoverGuid = 8820u;
constexpr unsigned int kuVIPGuid = 8821u;
constexpr unsigned int kuFollowerGuid = 8822u;
constexpr unsigned int kuSquadGuid = 8823u;
constexpr unsigned int kuSoldiers = 3;
// The game's cover point at the pyramid's back right corner.
constexpr unsigned int kuCoverPointGuid = 5212u;
constexpr float kafVIP[3] = {17.0f, 0.0f, -8.0f};
constexpr float kfFollowerStart = 12.0f;
char const* const kszVIPBlueprint = "sample_vip_soldier";
char const* const kszFollowerBlueprint = "sample_follower_soldier";
// The actor blueprint's VIP flag (a bool parameter).
constexpr unsigned int kuParamIsVIP = 0x05FDB2B3u;
constexpr char const* kszCoverTree = "sample_cover_use";
constexpr char const* kszFollowTree = "sample_follow_vip";
// The VIP's tree: a VIP move-to along the tactical nodes into the goal
// volume kuGoalVolumeGuid (round the tactical node kuVIPGoalNode, in
// Tamber4_TacticalSamples' order, the last toward the yard's right, well
// off the player's way so the VIP never stands near a soldier's grenade
// target; the escort goal's one state names it), then an idle for ever.
constexpr char const* kszVIPTree = "sample_vip_move_to";
constexpr unsigned int kuGoalVolumeGuid = 8900u;
constexpr unsigned int kuVIPGoalNode = 2;
// The escort goal's id in the Axis team's goal list.
constexpr int kiGoalId = 4;
constexpr unsigned int kuPhases = 6;
constexpr float kfPhaseTime = 1.0f;
// The trees the level gains: the cover user's, its phases', the follower's
// and the VIP's.
constexpr unsigned int kuTrees = 1 + kuPhases + 1 + 1;
// The entities the level holds for this sample: the soldiers, their squad
// and the VIP's goal volume.
constexpr unsigned int kuEntities = kuSoldiers + 1 + 1;

void Write(Tolva_Chunk_Stream& out);
// Lets the framework read the game's records the trees hold (2000, 1085)
// with the builder's own readers, for the content check's tree loading.
void RegisterRecordKinds();
// Finds the soldiers, their squad and the trees' game records in
// Samples\sample_level.tlx again; prints a console line and answers the
// number of failures (0 or 1).
int Check();
// Whether the tree system holds the cover user's tree, naming its phase
// trees (all loaded) and its cover point, and the follower's tree.
bool HasTrees();
} // namespace Tamber4_EscortSamples

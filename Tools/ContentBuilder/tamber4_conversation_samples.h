#pragma once
// The sample level's two talking soldiers, written into
// samples/sample_level.tlx after the patrolling squad (whose trees they
// use):
//
//   "KVBT"  the lanes' tree kszLaneTree (one gamescene spline node: walk
//           the spline) and their nodes' tree kszLaneNodeTree (one
//           gamescene node that does not stop the soldier at the node)
//   "ENTI"  four gamescene nodes (class 80, guids kuFirstNodeGuid on, the
//           game's record, usable by the AI, kept for nobody, each playing
//           kszLaneNodeTree) in two lanes on the
//           floor right of the player's way, kfLaneLength long and
//           kfLaneGap apart, each lane's near end linked to a spline to its
//           far end and the far end to a spline back (class 81, guids
//           kuFirstSplineGuid on), and a goal volume (class 0x802C, guid
//           kuGoalVolumeGuid, on from the load) round all four
//   "ENTI"  two soldiers (class 0x8001, guids kuFirstSoldierGuid on, server
//           halves only) of the speakers' blueprints (kaszSpeakerBlueprints:
//           the sample soldier's settings, German (nationality
//           kiNationality), conversation roles kaszRoles, the mission's
//           conversation's "Guard" and "Sentry", and of the player's
//           allegiance, so they never hunt the player), the first on its
//           lane's near node, the second on the other lane's far node, each
//           brain starting the patrolling squad's member tree (one location
//           patrol)
//   "ENTI"  their squad (class 0x8010, guid kuSquadGuid, of their allegiance)
//   "ENTI"  the allied team (class 0x8025, guid kuTeamGuid, server half
//           only, record version 5) with one goal (kiGoalId) holding that
//           squad: one state of no type over the lanes' goal volume
//
// Each soldier's location patrol takes the node it stands on and walks its
// lane's splines to and fro; the two walk towards each other, looking
// opposite ways. Once the dialogue manager's
// conversation cooldown has run out (30 s into the level), the first of the
// two to find the other mid-lane with the player near pairs them into the
// mission's conversation: both take the converse reaction, meet and speak
// its lines in turn (the "Dialogue:" line's conversations started and
// lines spoken).
//
// The speakers' blueprints join the actor blueprint type's one chunk
// (Tamber4_SoldierSamples writes it: AddSpeakerParameters).
//
// Threads: the builder's main thread.
class Tolva_Blueprint;
class Tolva_Chunk_Stream;

namespace Tamber4_ConversationSamples
{
constexpr unsigned int kuFirstSoldierGuid = 19760u;
constexpr unsigned int kuSoldiers = 2;
constexpr unsigned int kuSquadGuid = 19762u;
constexpr unsigned int kuTeamGuid = 19763u;
constexpr unsigned int kuGoalVolumeGuid = 19764u;
constexpr unsigned int kuFirstNodeGuid = 19765u;
constexpr unsigned int kuNodes = 4;
constexpr unsigned int kuFirstSplineGuid = 19769u;
constexpr unsigned int kuSplines = 4;
constexpr int kiGoalId = 1;
// The tree each lane's splines run: one gamescene spline node.
constexpr char const* kszLaneTree = "sample_speaker_lane";
// The tree each lane's nodes play: a node that lets the soldier walk on.
// A walk ends with a stop transition only at a node with a tree.
constexpr char const* kszLaneNodeTree = "sample_speaker_lane_node";
constexpr unsigned int kuTrees = 2;
// The two lanes run along x, from kfLaneNearX on, at z kafLaneZ (the first
// nearer the floor's near edge): kfLaneGap apart and kfLaneLength long,
// further apart than they are long, so that from either end of his lane a
// soldier's nearest other node is that lane's other end. A soldier's walk
// strays up to 2 m off the line between the nodes (past a lane's end as he
// turns, round the near ends when he changes lanes), so the near ends stand
// 6.5 m right of the right-hand multiplayer start point (the two stand at
// x 0 and 4, z -14) and of the match players' walks from them along z.
// Both lanes lie between the player's start's sight lines to the defender
// and the escort's follower (on the near edge's side of the first lane) and
// to the VIP (beyond the second), so the two stand in nobody's first sight
// of the player; the goal volume keeps clear of the tactical nodes (z -10)
// and the defender's cover point (z -18.7).
constexpr float kfLaneNearX = 10.5f;
constexpr float kfLaneLength = 3.0f;
constexpr float kfLaneGap = 4.0f;
constexpr float kafLaneZ[2] = {-16.0f, -16.0f + kfLaneGap};
static_assert(kfLaneGap > kfLaneLength, "each soldier's nearest other node must be his own lane's other end");
constexpr float kfVolumeMargin = 1.0f;
// German, as the conversation's voices are.
constexpr int kiNationality = 16;
char const* const kaszSpeakerBlueprints[kuSoldiers] = {"sample_speaker_guard", "sample_speaker_sentry"};
char const* const kaszRoles[kuSoldiers] = {"Guard", "Sentry"};
// The entities the level holds for this sample.
constexpr unsigned int kuEntities = kuNodes + kuSplines + 1 + kuSoldiers + 1 + 1;

// Speaker uSpeaker's own parameters (nationality, conversation role), added
// to a blueprint already holding the sample soldier's.
void AddSpeakerParameters(Tolva_Blueprint& rxBlueprint, unsigned int uSpeaker);
void Write(Tolva_Chunk_Stream& out);
} // namespace Tamber4_ConversationSamples

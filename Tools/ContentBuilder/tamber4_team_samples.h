#pragma once
// The sample level's Axis team, written into samples/sample_level.tlx:
//
//   "KVBT"  the goals' trees (Tamber4_AIOrganisationSamples::kuGoalTrees)
//   "ENTI"  a team (class 0x8025, guid kuTeamGuid, server half only),
//           record version 5: the Axis allegiance, the brain's own default
//           tree, the three sample goals (each held by one sample squad) and
//           no custom events
//   "ENTI"  a timeline trigger (class 42, guid kuTimelineGuid) that sends
//           the level's blocks MakeMessageBlock fills: at kfStateTime the
//           state of goal kiGoalId becomes kiStateId (0x8050 to the team):
//           the search goal's squad turns to investigating; at
//           kfPatrolStateTime the patrol goal's
//           (Tamber4_SquadPatrolSamples::kiGoalId) becomes its
//           kiPatrolStateId: the patrolling squad starts its patrol (once
//           the characters' gamescene has begun, so the world report's
//           "Gamescene started" line still names theirs)
//
// The game makes the Axis team brain as it reads the team's record.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;
class Tolva_StaticMessageBlock;

namespace Tamber4_TeamSamples
{
constexpr unsigned int kuTeamGuid = 5451u;
constexpr unsigned int kuTimelineGuid = 5452u;
constexpr unsigned short kusTeamClass = 0x8025;
constexpr unsigned int kuAxisHash = 0x002DE7A1u;
constexpr unsigned short kusMsgSetGoalState = 0x8050;
constexpr int kiGoalId = 2;
constexpr int kiStateId = 2;
constexpr float kfStateTime = 1.0f;
constexpr float kfPatrolStateTime = 4.0f;
constexpr unsigned int kuEntities = 2;
// The timeline's two blocks, then the patrolling squad's alert block (its
// goal turns to searching: Tamber4_SquadPatrolSamples::kiSearchStateId).
constexpr unsigned int kuBlocks = 3;
constexpr unsigned int kuPatrolAlertBlock = 2;

// The team, whose timeline sends blocks usBlock and usBlock + 1 (the
// patrolling squad's record names usBlock + 2).
void Write(Tolva_Chunk_Stream& out, unsigned short usBlock);
// Block uIndex: 0 or 1 the timeline's, 2 the patrolling squad's.
void MakeMessageBlock(unsigned int uIndex, Tolva_StaticMessageBlock& rxBlock);
} // namespace Tamber4_TeamSamples

#pragma once
// The Axis team brain's own tree, written into samples/sample_level.tlx:
//
//   "KVBT"  one tree under the team brain's default hash (0x9D7CA144): a
//           parallel manager over the goal-assignment actions, goals by
//           priority group (record and node 1037) and the attack-player
//           goals (record 1037, node 1038); and the squad trees of the
//           brain's attack and hide goals (named after their types,
//           "Attack Player" and "Hide": a squad holding one idles at the
//           squad level, its soldiers keep their own trees)
//
// The team brain runs it from the level's start, so the team's goals are
// handed to squads by it.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_TeamGoalSamples
{
constexpr unsigned int kuTeamTreeHash = 0x9D7CA144u;
constexpr unsigned int kuAssignGoalsType = 1037;
constexpr unsigned int kuAttackPlayerGoalsType = 1038;
constexpr unsigned int kuAssignGoalsVersion = 1;
constexpr char const* kaszIdleGoalTrees[] = {"Attack Player", "Hide"};

void Write(Tolva_Chunk_Stream& out);
} // namespace Tamber4_TeamGoalSamples

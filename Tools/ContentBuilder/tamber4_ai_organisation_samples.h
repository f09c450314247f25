#pragma once
// The sample level's AI organisation, written into samples/sample_level.tlx
// after the soldiers:
//
//   "ENTI"  an anchor point (class 0x800E, guid kuAnchorGuid, server half
//           only, record version 100) on the floor at the third soldier's
//           feet, a radius of kfAnchorRadius round it, with that soldier
//           (kuAnchoredSoldierGuid) anchored: activating the anchor anchors
//           the soldier, whose frame then tells whether it stands inside
//
// and the two goals a team's record carries (WriteGoals, the goal list of
// the team's record: a count and each goal's record at version 15): a
// "Defend Location" goal over the crates and a two-state "Search" goal on
// the open floor, each state running the default tree of its type (the
// hash of the type's name). Each goal lists one sample squad as assigned
// (kauGoalSquads: the first squad defends, the second searches), so the
// loaded squads hold their goals; their states name no goal volume (999).
// A third, "Patrol the gamescene", holds the patrolling squad
// (Tamber4_SquadPatrolSamples): one location state over the patrol markup's
// goal volume, running that sample's goal tree. A fourth, "Escort the VIP",
// holds the escort's squad (Tamber4_EscortSamples): one state of no type
// over the escort's goal volume. A fifth, "Hold the far corner", holds the
// scenery squad (Tamber4_ScenerySamples): one state of no type over its
// goal volume. A sixth, "Watch the yard", holds the marksman's squad
// (Tamber4_SnipingSamples): one state of no type over the volume round its
// sniper point.
//
// Threads: the builder's main thread.
#include "Tools/ContentBuilder/tamber4_escort_samples.h"
#include "Tools/ContentBuilder/tamber4_scenery_samples.h"
#include "Tools/ContentBuilder/tamber4_sniping_samples.h"
#include "Tools/ContentBuilder/tamber4_soldier_samples.h"
#include "Tools/ContentBuilder/tamber4_squad_patrol_samples.h"
#include "Tools/ContentBuilder/tamber4_squad_samples.h"

class Tolva_Chunk_Stream;

namespace Tamber4_AIOrganisationSamples
{
constexpr unsigned int kuAnchorGuid = 5601u;
constexpr unsigned int kuAnchoredSoldierGuid = Tamber4_SoldierSamples::kuFirstSoldierGuid + 2u;
constexpr float kfAnchorRadius = 6.0f;
constexpr unsigned int kuAnchorPoints = 1;
constexpr unsigned int kuEntities = kuAnchorPoints;
constexpr unsigned int kuGoals = 6;
constexpr int kaiGoalIds[kuGoals] = {1, 2, Tamber4_SquadPatrolSamples::kiGoalId, Tamber4_EscortSamples::kiGoalId,
                                       Tamber4_ScenerySamples::kiGoalId, Tamber4_SnipingSamples::kiGoalId};
constexpr unsigned int kauGoalSquads[kuGoals] = {Tamber4_SquadSamples::kuFirstSquadGuid, Tamber4_SquadSamples::kuFirstSquadGuid + 1u,
                                                 Tamber4_SquadPatrolSamples::kuSquadGuid, Tamber4_EscortSamples::kuSquadGuid,
                                                 Tamber4_ScenerySamples::kuSquadGuid, Tamber4_SnipingSamples::kuSquadGuid};
// The goals' trees (one per state type: "Defend Location", "Search",
// "Investigate", each one node of the squad brain), written in a tree chunk
// before the team.
constexpr unsigned int kuGoalTrees = 3;

void WriteAnchorPoint(Tolva_Chunk_Stream& out);
void WriteGoals(Tolva_Chunk_Stream& out, unsigned int uTeamGuid);
// Finds the anchor point's record in the written level; the number of failures.
int Check();
} // namespace Tamber4_AIOrganisationSamples

#pragma once
// The sample level's tactical markup, written into samples/sample_level.tlx:
//
//   "ENTI"  three of the game's tactical nodes (class 0x800F, guids 8720,
//           8721 and 8722, server halves only) in a line across the yard's
//           near right quarter, each linked to its neighbours in the line
//           (8720 to 8721, 8721 to 8720 and 8722, 8722 to 8721), with no
//           second guid list
// and before the soldiers (WriteChooserTree):
//
//   "KVBT"  the chooser's tree kszChooserTree: for ever, a second's idle,
//           then a choose-node action (always succeeding) over the tactical
//           nodes (the game's object kind 1001) within 50 m of the origin,
//           kept by a node-type item of the tactical node's class. The
//           third soldier (kuChooserGuid, the one the sample run shoots)
//           runs it from the start; it stands where it stood.
//
// Threads: the builder's main thread.
#include "Tools/ContentBuilder/tamber4_soldier_samples.h"

class Tolva_Chunk_Stream;

namespace Tamber4_TacticalSamples
{
constexpr unsigned short kusTacticalNodeClass = 0x800F;
constexpr unsigned int kuTacticalNodes = 3;
constexpr unsigned int kauTacticalNodeGuids[kuTacticalNodes] = {8720u, 8721u, 8722u};
// The nodes' places on the floor: one z, x along the line.
constexpr float kfNodeZ = -10.0f;
constexpr float kafNodeX[kuTacticalNodes] = {4.0f, 8.0f, 12.0f};
// The tactical nodes are location nodes as well.
constexpr unsigned int kuNodes = kuTacticalNodes;
constexpr unsigned int kuEntities = kuTacticalNodes;
constexpr char const* kszChooserTree = "sample_choose_tactical_node";
constexpr unsigned int kuChooserGuid = Tamber4_SoldierSamples::kuShotSoldierGuid;
// The trees the level gains: the chooser's.
constexpr unsigned int kuTrees = 1;
// The evaluations' period, seconds.
constexpr float kfChoicePeriod = 1.0f;

void Write(Tolva_Chunk_Stream& out);
// The chooser's tree chunk, written before the soldiers (after the
// characters' and the gamescene's tree chunks).
void WriteChooserTree(Tolva_Chunk_Stream& out);
// Gives the tree system (initialised) the chooser's tree: the builder's, so
// the soldier's brain can push it before the soldier is written, and a
// test's, so a saved soldier's brain reads back.
void AddChooserTree();
// Finds the records in Samples\sample_level.tlx again, each with its links;
// prints a console line and answers the number of failures (0 or 1).
int Check();
} // namespace Tamber4_TacticalSamples

#pragma once
// The sample level's patrol markup round its gamescene, written into
// samples/sample_level.tlx after the gamescene markup:
//
//   "ENTI"  a goal volume (class 0x802C, guid kuGoalVolumeGuid, server half
//           only, switched on from the load) round the gamescene's two nodes
//           (Tamber4_GamesceneSamples, guids 7100 and 7101): one cuboid
//           kfVolumeMargin beyond them on the floor
//   "ENTI"  a gamescene spline (class 81, guid kuSplineGuid) from the first
//           node to the second, kept for nobody. It names only its start and
//           end nodes: the nodes keep no link to it, so the characters'
//           scenes, which follow the nodes' links, stay one node each (a
//           node one plays is not held against the other). The game's
//           soldiers' gamescene actor also walks splines back from their
//           end node: for it the spline joins 7101 to 7100.
//
// Both in the game's records, written by hand (the builder does not link
// the game).
//
// Threads: the builder's main thread.
#include "Tools/ContentBuilder/tamber4_gamescene_samples.h"

class Tolva_Chunk_Stream;

namespace Tamber4_PatrolSamples
{
constexpr unsigned int kuGoalVolumeGuid = 8650u;
constexpr unsigned int kuSplineGuid = 8651u;
constexpr unsigned int kuEntities = 2;
// Of those, the AI nodes the level's markup line counts: the spline.
constexpr unsigned int kuNodes = 1;
constexpr float kfVolumeMargin = 1.3f;
constexpr unsigned int kuStartNodeGuid = Tamber4_GamesceneSamples::kuFirstNodeGuid;
constexpr unsigned int kuEndNodeGuid = Tamber4_GamesceneSamples::kuFirstNodeGuid + 1u;

void Write(Tolva_Chunk_Stream& out);
// Finds both records in the written level: the volume switched on with
// both nodes inside, the spline between the two nodes; the number of
// failures (a console line).
int Check();
} // namespace Tamber4_PatrolSamples

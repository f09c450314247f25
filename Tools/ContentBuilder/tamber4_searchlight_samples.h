#pragma once
// A second search light for the sample level, with the network it sweeps
// (not yet written into samples/sample_level.tlx: see below):
//
//   "KVBT"  two trees: the light's searching tree (hash kuSearchTreeHash,
//           the hash the game's search-light brain pushes when it runs none:
//           the searching node, 1043, record version 0, the action base
//           record) and kszOperateTree (the game's mount-the-light node,
//           1069, record version 0, the plain record)
//   "ENTI"  three gamescene nodes (class 80, guids kuFirstNodeGuid on) in a
//           triangle ahead of the light, each linked to the next by one
//           gamescene spline (class 81, guids kuFirstSplineGuid on), the
//           last back to the first: the beam goes round for ever
//   "ENTI"  the search light (class 0x8029, guid kuLightGuid, server half
//           only) in the game's record of version 3, with a brain whose
//           record (version 1) names kuFirstNodeGuid as its start node and
//           the first node's position as its search position
//
// The light is paused from load and nobody mans it yet: a light without a
// model has no body, so the game keeps no placed position for it and its
// mount point is the origin, in the middle of the yard, where an operator
// would change the firefight; and the level's brains and vehicles figures
// change with the light's brain, so the level gains it together with its
// operator. An operator whose brain starts
// kszOperateTree (the light's record naming it) mounts it; once operating,
// the light's search runs and the beam walks the splines from node to node
// (the world report's "Scenery:" line counts the nodes the lights reach).
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_SearchLightSamples
{
constexpr unsigned int kuLightGuid = 19600u;
constexpr unsigned int kuFirstNodeGuid = 19602u;
constexpr unsigned int kuFirstSplineGuid = 19605u;
constexpr unsigned int kuNodes = 3;
constexpr unsigned short kusLightClass = 0x8029;
constexpr unsigned int kuLightRecordVersion = 3;
constexpr unsigned int kuBrainRecordVersion = 1;
// The tree the game's search-light brain pushes, and the operator's.
constexpr unsigned int kuSearchTreeHash = 0x1EBC0613u;
constexpr char const* kszOperateTree = "sample_searchlight_operate";
constexpr unsigned int kuTrees = 2;
constexpr unsigned int kuSearchType = 1043;
constexpr unsigned int kuOperateType = 1069;
// Where the light is placed (x, z on the floor; without a body the record
// holds the origin) and its three nodes.
constexpr float kafLightAt[2] = {15.0f, -17.0f};
constexpr float kaafNodeAt[kuNodes][2] = {{13.0f, -12.0f}, {17.0f, -12.0f}, {15.0f, -9.0f}};
// The light, the nodes and the splines.
constexpr unsigned int kuEntities = 1 + 2 * kuNodes;
// No soldier yet.
constexpr unsigned int kuSoldiers = 0;

void Write(Tolva_Chunk_Stream& out);
// The trees' chunk alone (a test reads it back with the game's record readers).
void WriteSearchLightTrees(Tolva_Chunk_Stream& out);
} // namespace Tamber4_SearchLightSamples

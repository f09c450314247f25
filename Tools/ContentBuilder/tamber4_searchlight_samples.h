#pragma once
// The sample level's manned search light by the right wall of the floor's
// far half, away from the firefight, written into samples/sample_level.tlx
// after the turret:
//
//   the navigation graph  the corner's kuWaypoints waypoints (kaafWaypointAt,
//           radius kfWaypointRadius) along the right wall, appended after
//           the ladder's, each linked to the next both ways and to no other
//           waypoint: nobody from the grid walks there, and the corner's
//           soldier and animal (tamber4_animal_samples.h) walk nowhere else
//   "KVBT"  two trees: the light's searching tree (hash kuSearchTreeHash,
//           the hash the game's search-light brain pushes when it runs none:
//           the searching node, 1043, record version 0, the action base
//           record) and kszOperateTree (the game's mount-the-light node,
//           1069, record version 0, the plain record)
//   "ENTI"  three gamescene nodes (class 80, guids kuFirstNodeGuid on) in a
//           triangle between the light and the corner's walls, each linked
//           to the next by one gamescene spline (class 81, guids
//           kuFirstSplineGuid on), the last back to the first: the beam goes
//           round for ever, pointed away from the yard
//   "ENTI"  the search light (class 0x8029, guid kuLightGuid, server half
//           only, no model) on the corner's last waypoint, in the game's
//           record of version 3, manned by kuOperatorGuid, with a brain
//           whose record (version 1) names kuFirstNodeGuid as its start node
//           and the first node's position as its search position
//   "ENTI"  its operator, a soldier (class 0x8001, guid kuOperatorGuid, of
//           no squad) on the light's mount point, facing the far wall, his
//           brain starting kszOperateTree
//
// The light is paused from load; the operator mounts it at once (he stands
// on its mount point, the light's own position: it has no model and so no
// mount marker), and once operating the light's search runs: the beam walks
// the splines from node to node (the world report's "Scenery:" line counts
// the nodes the lights reach).
//
// Threads: the builder's main thread.
#include <vector>

class Tolva_Chunk_Stream;
struct Tolva_AI_NavVertex;
struct Tolva_AI_NavConnection;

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
constexpr unsigned int kuOperatorGuid = 19601u;
// The corner's waypoints along the right wall (x, z on the floor), clear of
// the tank by the far wall and the mine: the animal's two, then the
// light's.
constexpr unsigned int kuWaypoints = 3;
constexpr float kaafWaypointAt[kuWaypoints][2] = {{18.0f, 6.0f}, {18.0f, 10.0f}, {17.0f, 14.0f}};
constexpr float kfWaypointRadius = 1.5f;
// The light stands on the last waypoint, its operator on the light's mount
// point; the nodes lie between it and the walls.
constexpr float kafLightAt[2] = {kaafWaypointAt[2][0], kaafWaypointAt[2][1]};
constexpr float kaafNodeAt[kuNodes][2] = {{15.0f, 19.0f}, {19.0f, 19.0f}, {19.0f, 12.0f}};
// The light, its operator, the nodes and the splines.
constexpr unsigned int kuEntities = 2 + 2 * kuNodes;
// The operator among them.
constexpr unsigned int kuSoldiers = 1;

// The corner's waypoints and their links, appended to a graph whose
// waypoints so far number uFirst.
void AppendWaypoints(unsigned int uFirst, std::vector<Tolva_AI_NavVertex>& raxWaypoints, std::vector<float>& rafRadii,
                     std::vector<Tolva_AI_NavConnection>& raxLinks, std::vector<float>& rafCosts);
void Write(Tolva_Chunk_Stream& out);
// The trees' chunk alone (a test reads it back with the game's record readers).
void WriteSearchLightTrees(Tolva_Chunk_Stream& out);
} // namespace Tamber4_SearchLightSamples

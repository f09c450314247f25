#pragma once
// The sample level's ladder: two waypoints of their own beside the
// characters' grid, the foot and the top, joined both ways by a ladder link,
// and a soldier who walks to its top, written into samples/sample_level.tlx:
//
//   the navigation graph  the foot (kafFoot) and the top (kafTop, kfHeight
//           higher; up is -y), appended after the grid's waypoints (the
//           foot first), each
//           flagged a special point (0x100), their links flagged a ladder
//           (0x400) and reaching no other waypoint
//   "navn"  an attractor waypoint record for each direction of the link:
//           move type 27 (the ladder), the foot as its move position, the
//           ladder's face as its normal, attractor kuAttractorID
//   "KVBT"  the climber's tree kszLadderTree: for ever, to the top, a wait,
//           to the foot, a wait
//   "ENTI"  the soldier (class 0x8001, guid kuSoldierGuid, server half
//           only) of the sample soldier blueprint just before the foot; his
//           brain names the tree as its initial tree
//   "ENTI"  his Axis squad (class 0x8010, guid kuSquadGuid) of that one
//           soldier
//
// His movement's look-ahead finds the ladder link on his path, the ladder
// traverser takes him on at the foot and asks for the ladder's context
// move, which plays the soldiers' graph's traversal sequence
// (tamber4_layer_sequence_samples); the "Ladders:" line counts the starts
// and the climbs. The climb places nothing yet: the traversal sequence is
// one clip without root motion or position control, and no attractor
// 19402 stands in the level's attractor data, so his server half never
// takes the ladder movement and he stays on the floor; once the sequence
// has blended out he walks on below the top, and his walk to the top does
// not end.
//
// Threads: the builder's main thread.
#include <vector>

class Tolva_Chunk_Stream;
struct Tolva_AI_NavVertex;
struct Tolva_AI_NavConnection;

namespace Tamber4_LadderSamples
{
constexpr unsigned int kuSquadGuid = 19400u;
constexpr unsigned int kuSoldierGuid = 19401u;
constexpr unsigned int kuSoldiers = 1;
constexpr unsigned int kuEntities = kuSoldiers + 1;
constexpr unsigned int kuTrees = 1;
constexpr char const* kszLadderTree = "sample_ladder_climb";
// The ladder stands in the floor's near left corner, beside the radio
// operator's tower, behind the player's start.
constexpr float kafFoot[3] = {-19.0f, 0.0f, -19.5f};
constexpr float kfHeight = 3.0f;
constexpr float kafTop[3] = {-19.0f, -kfHeight, -18.9f};
constexpr float kafSoldierAt[3] = {-19.0f, 0.0f, -20.0f};
constexpr float kfWaitSeconds = 2.0f;
constexpr unsigned int kuWaypoints = 2;
constexpr unsigned short kusSpecialPointFlag = 0x100;
constexpr unsigned short kusLadderLinkFlag = 0x400;
constexpr int kiLadderMoveType = 27;
constexpr unsigned int kuAttractorID = 19402u;
constexpr unsigned int kuAttractorRecords = 2;

// The two waypoints and their links, appended to a graph whose waypoints so
// far number uFirst (the foot takes index uFirst, the top uFirst + 1).
void AppendWaypoints(unsigned int uFirst, std::vector<Tolva_AI_NavVertex>& raxWaypoints, std::vector<float>& rafRadii,
                     std::vector<Tolva_AI_NavConnection>& raxLinks, std::vector<float>& rafCosts);
// The attractor waypoint records of the two directions (the "navn" record
// list's entries, version 5).
void WriteAttractorRecords(Tolva_Chunk_Stream& out, unsigned int uFirst);
// The climber's tree chunk, then the soldier and his squad.
void Write(Tolva_Chunk_Stream& out);
} // namespace Tamber4_LadderSamples

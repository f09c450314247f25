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
//   attractor 19402 (kuAttractorID), a cylinder ladder standing in the
//           level's attractor data (tamber4_markup_samples), and a
//           platform at the top in the level's floor (tamber4_level_samples)
//
// His movement's look-ahead finds the ladder link on his path, the ladder
// traverser takes him on at the foot and asks for the ladder's context
// move, which plays the soldiers' graph's traversal sequence
// (tamber4_layer_sequence_samples): off gravity, its climb clip's root
// motion moves him (the server actor's ladder movement along the rails),
// its rung steps bring the client's rung count to the top, where it asks
// for "LadderOff", and the clip's last step carries him onto the platform.
// He waits there, walks back to the top waypoint's link and climbs down the
// same way; the "Ladders:" line counts the starts and the climbs.
//
// Threads: the builder's main thread.
#include <vector>

class Tolva_Attractor_Compiled;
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
// The ladder itself (attractor kuAttractorID, a cylinder ladder): its rails'
// line stands kfRailsBack behind the foot, towards the top, where the
// climber's ladder target offset (0.45 m in front of the rails) holds him
// over the foot; it reaches kfRailsAbove above the platform, the distance
// the ladder's top exit leaves a climber below the rails' top.
constexpr float kfRailsBack = 0.45f;
constexpr float kfRailsAbove = 1.89f;
constexpr float kfRailsRadius = 0.3f;
// The platform at the top: a floor kfHeight above the floor, from the
// rails' line back past the top waypoint.
constexpr float kafPlatform[4] = {-19.6f, -18.4f, kafFoot[2] + kfRailsBack, -18.2f};   // x from, to; z from, to
// The climb clips the traversal sequence plays (written with the
// characters' clips): up, the body rises a little above the platform and
// steps forward onto it; down, it steps back off the platform's edge and
// goes down to the floor. Each marks kuRungSteps rung steps (the ladder
// flag 0x2000000) spread over its climb, one for each rung the climber
// passes: the ladder's rungs stand 0.389 m apart from 0.375 m above the
// floor to the top exit, 8 rungs.
char const* const kszClimbUpClip = "sample_character_climb_up";
char const* const kszClimbDownClip = "sample_character_climb_down";
constexpr float kfClimbSeconds = 4.0f;
constexpr float kfClimbRise = kfHeight + 0.1f;
constexpr float kfClimbStep = 0.9f;
constexpr float kfClimbPart = 0.8f;    // of the clip: the climb; the rest is the step
constexpr unsigned int kuRungSteps = 7;

// The two waypoints and their links, appended to a graph whose waypoints so
// far number uFirst (the foot takes index uFirst, the top uFirst + 1).
void AppendWaypoints(unsigned int uFirst, std::vector<Tolva_AI_NavVertex>& raxWaypoints, std::vector<float>& rafRadii,
                     std::vector<Tolva_AI_NavConnection>& raxLinks, std::vector<float>& rafCosts);
// The attractor waypoint records of the two directions (the "navn" record
// list's entries, version 5).
void WriteAttractorRecords(Tolva_Chunk_Stream& out, unsigned int uFirst);
// The ladder's attractor (a level's attractor data entry).
void FillAttractor(Tolva_Attractor_Compiled& rxLadder);
// The climber's tree chunk, then the soldier and his squad.
void Write(Tolva_Chunk_Stream& out);
} // namespace Tamber4_LadderSamples

#pragma once
// The sample level's inhabitants, written into samples/sample_level.tlx
// after its crates:
//
//   "HSKN", "HSBB", "HSKE", "RSCF"  the character model "sample_character":
//           seven bones (pelvis, spine, head, two legs, two arms), a box of
//           skin per bone skinned to it only, standing on its origin (up is
//           -y) with the 0.6 x 1.8 x 0.6 box it collides as
//   "HCAN"  "sample_character_walk" (1.1 s: legs and arms swing, a
//           movement track straight ahead at kfWalkRootSpeed),
//           "sample_character_idle" (2.3 s: the spine sways) and
//           "sample_character_turn" (0.8 s: the pelvis twists, the legs
//           step), all of the seven bones; the player's
//           "sample_player_walk", "sample_player_run" and
//           "sample_player_sprint", the walk's swing with a movement track
//           straight ahead at 1.5, 3.5 and 6.5 m/s, each marking the
//           feet's footfalls (flags 0 and 1) a quarter and three quarters
//           through its cycle, and "sample_player_fall" (0.2 s: the arms
//           thrown up, no movement track)
//   "AALG"  the full-body layer graphs "sample_character_locomotion" that
//           chooses between the first three and the player's
//           "sample_player_locomotion" (tamber4_character_animation.h)
//   "NAV1"  a 7 x 4 grid of waypoints on the floor in front of the pyramid
//           (x -15 to 15 every 5 m, z -18 to -6 every 4 m, radius 1.5),
//           linked to their four neighbours; three pairs of links carry
//           kusLinkClosed, which the default search rules never take
//   "KVBT"  one patrol tree per character ("sample_patrol_0" to _7): for
//           ever, walk to the far waypoint, wait, turn to face the pyramid
//           and look at it, walk back, wait, each on a line of its own
//           (kaxPatrols); characters 0 and 4 first play the gamescene
//           (tamber4_gamescene_samples.h, written next); the third and
//           fourth characters wander about their start for 5 s each round
//   "ENTI"  the characters (class 7, guids 7000 on): physics objects with
//           actor bodies showing the model, the layer graph as their
//           animation, each with a brain whose stack holds its patrol
//           tree, not yet activated (the brain activates with its entity)
//
// Threads: the builder's main thread.
#include "Tools/ContentBuilder/tamber4_character_kit_samples.h"

#include <cstdint>

class Tolva_Chunk_Stream;

namespace Tamber4_CharacterSamples
{
constexpr unsigned int kuCharacters = 8;
constexpr unsigned int kuFirstCharacterGuid = 7000u;
constexpr unsigned int kuGridColumns = 7;
constexpr unsigned int kuGridRows = 4;
constexpr float kfGridX0 = -15.0f, kfGridDX = 5.0f;
constexpr float kfGridZ0 = -18.0f, kfGridDZ = 4.0f;
constexpr float kfWaypointRadius = 1.5f;
// A link flag the game names: a closed way (a locked gate, rubble) that the
// default search rules exclude, so no path ever runs along it.
constexpr uint16_t kusLinkClosed = 0x2;

struct GridLink
{
    unsigned int uFrom, uTo;   // waypoint indices (row * kuGridColumns + column)
};
// The closed pairs (each closed both ways).
constexpr GridLink kaxClosedLinks[3] = {{1 * kuGridColumns + 3, 2 * kuGridColumns + 3},
                                        {2 * kuGridColumns + 1, 2 * kuGridColumns + 2},
                                        {0 * kuGridColumns + 5, 1 * kuGridColumns + 5}};

// Each character's patrol: the waypoint it starts on and the far one. The
// camera at the level's start sees one character (the sixth, right of the
// pyramid, 8 m ahead); none stands between it and the pyramid at first.
// Nothing steers characters round each other, so two that meet head-on push
// each other aside until their walks give up. Each patrol therefore keeps to
// a line of its own, a column or a half of the row behind the camera, and
// no two share a waypoint: the gamescene's actors walk the two left columns
// through their nodes; the wanderers start where the waypoints they reach
// stand empty while they wander (the middle of the row behind the camera,
// the far right corner). None walks to the player's start (the middle of
// the second row), where the player's body stands.
struct Patrol
{
    unsigned int uStart, uFar;
};
constexpr Patrol kaxPatrols[kuCharacters] = {
    {0 * kuGridColumns + 0, 3 * kuGridColumns + 0}, {0 * kuGridColumns + 6, 0 * kuGridColumns + 4},
    {0 * kuGridColumns + 3, 0 * kuGridColumns + 2}, {3 * kuGridColumns + 6, 2 * kuGridColumns + 6},
    {0 * kuGridColumns + 1, 3 * kuGridColumns + 1}, {3 * kuGridColumns + 4, 1 * kuGridColumns + 4},
    {1 * kuGridColumns + 5, 3 * kuGridColumns + 5}, {1 * kuGridColumns + 2, 3 * kuGridColumns + 2},
};

inline float WaypointX(unsigned int uWaypoint) { return kfGridX0 + kfGridDX * static_cast<float>(uWaypoint % kuGridColumns); }
inline float WaypointZ(unsigned int uWaypoint) { return kfGridZ0 + kfGridDZ * static_cast<float>(uWaypoint / kuGridColumns); }

char const* const kszCharacterSkin = "sample_character";
char const* const kszWalkClip = "sample_character_walk";
char const* const kszIdleClip = "sample_character_idle";
char const* const kszTurnClip = "sample_character_turn";
// The melee's strike, both partners' (the layer sequence samples' melee).
char const* const kszMeleeClip = "sample_character_melee";
// Down and not dead: lying on his back, the whole body near the floor.
char const* const kszLieClip = "sample_character_lie";
constexpr float kfLieSeconds = 1.7f;
// The chest marker on the spine, where the actor reads its chest (the
// stand-nearby places beside a downed soldier are sought from it). Its name
// is chosen for its hash, 0xE5A85D03, the one the actor looks the chest up
// by; standing it lies where the approximate chest does (0.7 of the
// character's 1.8 m).
char const* const kszChestMarker = "chest_hyjdrrl";
constexpr unsigned int kuChestMarkerHash = 0xE5A85D03u;
constexpr int kiChestMarkerBone = 1;
constexpr float kafChestMarker[3] = {0.0f, 0.04f, 0.0f};
// Where a character's firearm leaves from while it is not aimed (its
// firearms name this marker as their muzzle and shot origin): on the spine,
// at the right hip and 0.7 m ahead, facing ahead as the spine does.
char const* const kszMuzzleMarker = "sample_muzzle";
constexpr int kiMuzzleMarkerBone = 1;
constexpr float kafMuzzleMarker[3] = {0.2f, 0.15f, 0.7f};
// Where the items' models hang (the names the item types take by default):
// in the left hand, in the right (an off-hand item's), at the end of each
// arm; stowed, at the small of the back on the spine.
char const* const kszHandMarker = "Hand_L";
char const* const kszOffHandMarker = "Hand_R";
char const* const kszStowedMarker = "Holster";
constexpr int kiHandMarkerBone = 5, kiOffHandMarkerBone = 6, kiStowedMarkerBone = 1;
constexpr float kafHandMarker[3] = {0.0f, 0.6f, 0.05f};
constexpr float kafStowedMarker[3] = {0.0f, 0.1f, -0.15f};
constexpr float kfWalkSeconds = 1.1f;
constexpr float kfIdleSeconds = 2.3f;
constexpr float kfTurnSeconds = 0.8f;
constexpr float kfMeleeSeconds = 0.2f;
// The player's locomotion clips: the walk's bones with a movement track that
// carries the body straight ahead, one clip for each of the input's speeds
// (within the walk, run and sprint bands of the root motion's speed).
constexpr float kfWalkRootSpeed = 1.5f;
constexpr float kfRunRootSpeed = 3.5f;
constexpr float kfSprintRootSpeed = 6.5f;
struct LocomotionClip
{
    char const* szName;
    float fSeconds;
    float fRootSpeed;   // metres a second along +z
};
// The player's locomotion clips mark its footfalls (flags 0 and 1, the
// left and the right foot) at these shares of each cycle, played forward.
constexpr unsigned int kuFootfalls = 2;
constexpr unsigned long long kauFootfallFlags[kuFootfalls] = {1ull << 0, 1ull << 1};
constexpr float kafFootfallAt[kuFootfalls] = {0.25f, 0.75f};
constexpr LocomotionClip kaxPlayerClips[3] = {
    {"sample_player_walk", 1.1f, kfWalkRootSpeed},
    {"sample_player_run", 0.73f, kfRunRootSpeed},
    {"sample_player_sprint", 0.61f, kfSprintRootSpeed},
};
// The player's fall (its traversal sequence's, tamber4_layer_sequence_samples):
// a brief throw of the arms, played once as the body leaves the ground; the
// body keeps its momentum meanwhile.
char const* const kszPlayerFallClip = "sample_player_fall";
constexpr float kfPlayerFallSeconds = 0.2f;

// The characters of the frame bench's crowd level (samples/sample_crowd.tlx,
// written on request): the sample level with this many characters in rows
// on a denser grid of their own in front of the pyramid, without closed links.
constexpr unsigned int kuCrowdCharacters = 200;
// The crowd's guids: above the sample level's characters and the other
// entities that share the level (the gamescene's nodes follow the
// characters' guids).
constexpr unsigned int kuFirstCrowdGuid = 8000u;

// Writes the model, clips, waypoint graph, trees and characters; uMaterial
// is the material the model's strip draws with. Any other number of
// characters than kuCharacters writes a crowd's grid and patrols (guids
// from kuFirstCrowdGuid on) [Limit: 1 to 1000 characters]. The level's
// other message blocks go after the kit's (rxMoreBlocks).
void Write(Tolva_Chunk_Stream& out, uint32_t uMaterial, unsigned int uCharacters = kuCharacters,
           Tamber4_CharacterKitSamples::LevelBlocks const& rxMoreBlocks = {});

// The model, its clips and the layer graphs alone (the first three of the
// level's chunks above), for an archive that shows the character elsewhere.
void WriteModelAndClips(Tolva_Chunk_Stream& out, uint32_t uMaterial);

// The content check's part: loads Samples\sample_level.tlx's waypoint graph
// and trees back through their chunk handlers and counts the character
// records (class 7, guids from kuFirstCharacterGuid), then checks the
// gamescene (Tamber4_GamesceneSamples::Check); prints a console line each
// and answers the number of failures (0 to 2).
int Check();

// Whether a class-7 record of this guid is a character's.
inline bool IsCharacterGuid(unsigned int uGuid)
{
    return uGuid >= kuFirstCharacterGuid && uGuid < kuFirstCharacterGuid + kuCharacters;
}
} // namespace Tamber4_CharacterSamples

#pragma once
// The sample level's vault: three waypoints of their own by the right-hand
// wall, halfway between the escort's two soldiers' ground and the search
// light's corner (keeping off both: a waypoint of these nearer to a soldier
// than the grid's would take his path searches, which then fail), away from
// the player's walk, and a soldier who walks over the vault once, written
// into samples/sample_level.tlx:
//
//   the navigation graph  the vault's near end (kafNear), its far end
//           (kafFar, kfVaultLength on, +z) and a waypoint beyond it
//           (kafBeyond), appended after the ladder's; the two ends are
//           flagged special points (0x100) and joined both ways by a hook
//           link (0x200); the far end reaches the waypoint beyond by a
//           plain link; none reaches the grid
//   "navn"  an attractor waypoint record for each direction of the hook
//           link: move type 1 (a vault), the middle of the link as its move
//           position, the way over as its normal
//   "KVBT"  the vaulter's tree kszVaultTree: for ever, to the waypoint
//           beyond, a wait (the first walk crosses the vault; the later
//           ones start where he stands)
//   "ENTI"  the soldier (class 0x8001, guid kuSoldierGuid) of the sample
//           soldier blueprint just before the near end, facing the vault
//           down z (and away from the player's start); his brain names the tree
//           as its initial tree
//   "ENTI"  his Axis squad (class 0x8010, guid kuSquadGuid) of that one
//           soldier
//
// His movement's look-ahead finds the hook link on his path, the
// environment-hook traverser takes him on at the near end and asks for the
// vault's context move, which plays the soldiers' graph's traversal
// sequence (tamber4_layer_sequence_samples): a vault's traversal plays the
// vault clip kszVaultClip, whose movement track carries him from where he
// was taken on to the far end; the hook hands his path on there and he
// walks on to the waypoint beyond. The "Hooks:" line counts the starts and
// the hooks passed.
//
// Threads: the builder's main thread.
#include <vector>

class Tolva_Chunk_Stream;
struct Tolva_AI_NavVertex;
struct Tolva_AI_NavConnection;

namespace Tamber4_VaultSamples
{
constexpr unsigned int kuSquadGuid = 19410u;
constexpr unsigned int kuSoldierGuid = 19411u;
constexpr unsigned int kuSoldiers = 1;
constexpr unsigned int kuEntities = kuSoldiers + 1;
constexpr unsigned int kuTrees = 1;
constexpr char const* kszVaultTree = "sample_vault_walk";
constexpr float kfVaultLength = 1.2f;
constexpr float kafNear[3] = {19.0f, 0.0f, -4.8f};
constexpr float kafFar[3] = {19.0f, 0.0f, -4.8f + kfVaultLength};
constexpr float kafBeyond[3] = {19.0f, 0.0f, -1.3f};
constexpr float kafSoldierAt[3] = {19.0f, 0.0f, -5.4f};
constexpr float kfWaitSeconds = 2.0f;
constexpr unsigned int kuWaypoints = 3;
constexpr unsigned short kusSpecialPointFlag = 0x100;
constexpr unsigned short kusHookLinkFlag = 0x200;
constexpr int kiVaultMoveType = 1;
// The vault clip (written with the characters' clips): the walk's swing with
// a movement track straight ahead, kfVaultCarry over kfVaultSeconds. He is
// taken on where he was placed, within the hook's reach of its near end, so
// the track carries him from there over the link to its far end.
char const* const kszVaultClip = "sample_character_vault";
constexpr float kfVaultSeconds = 1.3f;
constexpr float kfVaultCarry = kafFar[2] - kafSoldierAt[2];
constexpr unsigned int kuAttractorRecords = 2;

// The three waypoints and their links, appended to a graph whose waypoints
// so far number uFirst (the near end takes index uFirst, the far end
// uFirst + 1, the waypoint beyond uFirst + 2).
void AppendWaypoints(unsigned int uFirst, std::vector<Tolva_AI_NavVertex>& raxWaypoints, std::vector<float>& rafRadii,
                     std::vector<Tolva_AI_NavConnection>& raxLinks, std::vector<float>& rafCosts);
// The attractor waypoint records of the hook's two directions (the "navn"
// record list's entries, version 5).
void WriteAttractorRecords(Tolva_Chunk_Stream& out, unsigned int uFirst);
// The vaulter's tree chunk, then the soldier and his squad.
void Write(Tolva_Chunk_Stream& out);
} // namespace Tamber4_VaultSamples

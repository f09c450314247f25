#pragma once
// The characters' full-body layer graphs, written into
// samples/sample_level.tlx after their clips and before their records (a
// character whose graph or clips are not loaded is not placed):
//
//   "AALG"  two full-body graphs. "sample_character_locomotion", named as
//           the characters' animation. Its lookup table reads two
//           properties of the character: movement speed (0 standing, 1
//           walking), turning (0 or 1) and stance (0 to 3). Standing
//           gives idle, walking walk (turning or not), turning on the spot
//           turn; down (stance 3) he lies, whatever he was doing:
//
//             state  plays                 cell (speed + 2 x turning
//                                               + 4 x stance), stance 0-2
//             0      sample_character_idle 0      looping
//             1      sample_character_walk 1, 3   looping
//             2      sample_character_turn 2      once, to its end
//             3      sample_character_lie  every cell of stance 3, looping
//
//           The idle and the walk take out their clips' root motion as the
//           animation's velocity, which moves a soldier's body (the
//           walk's movement track carries it ahead at 1.5 m/s).
//
//             4      the dressing sequence (tamber4_layer_sequence_samples),
//                    reached from idle and walk, left to either
//             5      the AI's traversal sequence, linked alike
//             6      the melee sequence, linked alike
//
//           Links: idle <-> walk and idle -> turn blend over 0.25 s as soon
//           as the properties change; turn -> idle waits for the turn's
//           last 0.25 s; turn -> walk leaves the turn at once (a character
//           that sets off does not finish turning on the spot first), and
//           so does every state going down; lie -> idle stands him up.
//
//           Its two secondaries are the flinch layers (kauFlinchLayerHashes,
//           the layers the game's hit reactions play on), written after
//           both graphs: triggered layers of one state that plays the turn
//           clip once when a hit's reaction triggers it.
//
//           "sample_player_locomotion", the player actor's animation: the
//           movement speed alone (0 to 3: standing, walking, running,
//           sprinting) chooses idle or the player's walk, run or sprint,
//           each reaching the others over 0.25 s. Its states take out
//           their clips' root motion as the animation's velocity, which
//           is what moves the player's body. Every speed also reaches the
//           melee sequence (state 4), which leaves to idle or walk, and the
//           player's traversal sequence (state 5), which leaves to any
//           speed.
//
// Threads: the builder's main thread.
#include <cstdint>

class Tolva_Chunk_Stream;
class Tolva_Animation_Layer_Graph;

namespace Tamber4_CharacterAnimation
{
char const* const kszGraph = "sample_character_locomotion";
// The properties the graph reads, by the hashes the game's actors answer.
constexpr unsigned int kuMovementSpeedProperty = 0xAAE6E4A3u;
constexpr unsigned int kuTurningProperty = 0x1E709A8Au;
constexpr unsigned int kuStanceProperty = 0xF59BE7A6u;
enum STATE : uint16_t
{
    STATE_IDLE = 0,
    STATE_WALK = 1,
    STATE_TURN = 2,
    STATE_LIE = 3,
    STATE_DRESSING = 4,
    STATE_TRAVERSAL = 5,
    STATE_MELEE = 6,
    NUM_STATES = 7,
};
constexpr float kfBlendSeconds = 0.25f;
char const* const kszPlayerGraph = "sample_player_locomotion";
enum PLAYER_STATE : uint16_t
{
    PLAYER_IDLE = 0,
    PLAYER_WALK = 1,
    PLAYER_RUN = 2,
    PLAYER_SPRINT = 3,
    PLAYER_MELEE = 4,
    PLAYER_TRAVERSAL = 5,
    PLAYER_INTERACTION = 6,
    NUM_PLAYER_STATES = 7,
};

// The soldiers' flinch layers, by the layer hashes the hit reactions ask for
// (the full-body reaction's first, the upper body's second).
constexpr unsigned int kuFlinchLayers = 2;
constexpr char const* kaszFlinchLayers[kuFlinchLayers] = {"sample_character_flinch", "sample_character_flinch_upper"};
constexpr unsigned int kauFlinchLayerHashes[kuFlinchLayers] = {0x6018E200u, 0x1A33F0C9u};

// The graphs as the builder writes them.
Tolva_Animation_Layer_Graph MakeGraph();
Tolva_Animation_Layer_Graph MakePlayerGraph();
// The "AALG" chunk with the two graphs and the layer sequences; the layer system's registry
// is empty again afterwards.
void Write(Tolva_Chunk_Stream& out);
// Whether a loaded graph is one of those written (by its name): its states,
// the clips they play, its links and every cell of its lookup table.
bool IsTheGraph(Tolva_Animation_Layer_Graph const& rxGraph);
} // namespace Tamber4_CharacterAnimation

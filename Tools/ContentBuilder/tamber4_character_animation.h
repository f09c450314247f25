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
//           With the item layers switched on (TAMBER4_SAMPLE_ITEM_LAYERS,
//           a build option of the content builder, on by default), the
//           player's graph also carries the item layer
//           "sample_player_items" as its secondary, and the player's
//           blueprint names it as its one equipment animation layer. The
//           layer's one key is the hands' visible state (the actor's
//           property 0x6E77CC1D, 0 to 18); each state plays a short clip of
//           its own (kaxItemClips) and lists the visible states it stands
//           for, so the hands find their layer ready for what they show:
//
//             state         visible states     clip
//             stow          0, 18 (none)       0.15 s, once
//             draw          1                  0.2 s, once
//             hold          2, 16, 17          0.3 s, looping
//             fire enter    3                  0.1 s, once
//             fire          4, 5, 6            0.15 s, once
//             fire exit     7                  0.1 s, once
//             reload enter  8                  0.1 s, once
//             reload        9, 10, 11          0.3 s, once
//             reload exit   12                 0.1 s, once
//             throw         13, 14             0.2 s, once
//             place         15                 0.2 s, once
//
//           Every state reaches every other at once (no blend), so the
//           flags the hands read each frame are the clip of what they show.
//           The clips raise the flags the hands and items wait on: the
//           layer-ready bit 15 towards each clip's end (the hold
//           throughout; the stow only as it ends, so hands drawing from
//           empty wait for the draw), the draw's unstow bit 24, the
//           stow's bit 27, the fire's bit 22, the reload's open-chamber,
//           load and chamber bits 17, 21 and 26, the fire exit's chamber
//           bit 26, and the release (throw) and placement (place) bit 27.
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

// The item layers switch (the builder's build option, on by default).
#ifndef TAMBER4_SAMPLE_ITEM_LAYERS
#define TAMBER4_SAMPLE_ITEM_LAYERS 0
#endif
constexpr bool kbSampleItemLayers = TAMBER4_SAMPLE_ITEM_LAYERS != 0;
char const* const kszItemLayer = "sample_player_items";
// The hands' visible state, as the actor answers it (0 to 18).
constexpr unsigned int kuVisibleStateProperty = 0x6E77CC1Du;
constexpr int kiMaxVisibleState = 18;
// The blueprint parameters that name an owner's equipment animation layers.
constexpr unsigned int kuParamEquipmentAnimLayerCount = 0x29985C3Du;
constexpr unsigned int kuParamEquipmentAnimLayer0 = 0xCAA1D25Eu;
enum ITEM_STATE : uint16_t
{
    ITEM_STOW = 0,
    ITEM_DRAW = 1,
    ITEM_HOLD = 2,
    ITEM_FIRE_ENTER = 3,
    ITEM_FIRE = 4,
    ITEM_FIRE_EXIT = 5,
    ITEM_RELOAD_ENTER = 6,
    ITEM_RELOAD = 7,
    ITEM_RELOAD_EXIT = 8,
    ITEM_THROW = 9,
    ITEM_PLACE = 10,
    NUM_ITEM_STATES = 11,
};
// A flag a clip raises between two shares of its length (played forward).
struct ItemClipFlag
{
    unsigned long long uFlags;
    float fFrom, fTo;
};
constexpr unsigned int kuMaxItemClipFlags = 4;
struct ItemClip
{
    char const* szName;
    float fSeconds;
    bool bLooping;
    unsigned int uFlags;
    ItemClipFlag axFlags[kuMaxItemClipFlags];
};
constexpr unsigned long long kuItemLayerReady = 1ull << 15;
constexpr unsigned long long kuItemOpenChamber = 1ull << 17;
constexpr unsigned long long kuItemLoad = 1ull << 21;
constexpr unsigned long long kuItemFire = 1ull << 22;
constexpr unsigned long long kuItemUnstow = 1ull << 24;
constexpr unsigned long long kuItemChamber = 1ull << 26;
constexpr unsigned long long kuItemRelease = 1ull << 27;
// By state. The stow's ready mark stops short of its end, where the clip
// rests once played.
constexpr ItemClip kaxItemClips[NUM_ITEM_STATES] = {
    {"sample_item_stow", 0.15f, false, 2, {{kuItemRelease, 0.5f, 0.6f}, {kuItemLayerReady, 0.8f, 0.999f}}},
    {"sample_item_draw", 0.2f, false, 2, {{kuItemUnstow, 0.0f, 0.3f}, {kuItemLayerReady, 0.8f, 1.0f}}},
    {"sample_item_hold", 0.3f, true, 1, {{kuItemLayerReady, 0.0f, 1.0f}}},
    {"sample_item_fire_enter", 0.1f, false, 1, {{kuItemLayerReady, 0.5f, 1.0f}}},
    {"sample_item_fire", 0.15f, false, 2, {{kuItemFire, 0.0f, 0.2f}, {kuItemLayerReady, 0.6f, 1.0f}}},
    {"sample_item_fire_exit", 0.1f, false, 2, {{kuItemChamber, 0.3f, 0.5f}, {kuItemLayerReady, 0.5f, 1.0f}}},
    {"sample_item_reload_enter", 0.1f, false, 1, {{kuItemLayerReady, 0.5f, 1.0f}}},
    {"sample_item_reload", 0.3f, false, 4,
     {{kuItemOpenChamber, 0.1f, 0.2f}, {kuItemLoad, 0.4f, 0.5f}, {kuItemChamber, 0.7f, 0.8f}, {kuItemLayerReady, 0.8f, 1.0f}}},
    {"sample_item_reload_exit", 0.1f, false, 1, {{kuItemLayerReady, 0.5f, 1.0f}}},
    {"sample_item_throw", 0.2f, false, 2, {{kuItemRelease, 0.3f, 0.4f}, {kuItemLayerReady, 0.8f, 1.0f}}},
    {"sample_item_place", 0.2f, false, 2, {{kuItemRelease, 0.4f, 0.5f}, {kuItemLayerReady, 0.8f, 1.0f}}},
};
// The item layer's state for each visible state (its lookup's cells).
constexpr uint16_t kauItemCells[kiMaxVisibleState + 1] = {
    ITEM_STOW,    ITEM_DRAW,         ITEM_HOLD,   ITEM_FIRE_ENTER, ITEM_FIRE,  ITEM_FIRE,  ITEM_FIRE,
    ITEM_FIRE_EXIT, ITEM_RELOAD_ENTER, ITEM_RELOAD, ITEM_RELOAD,   ITEM_RELOAD, ITEM_RELOAD_EXIT, ITEM_THROW,
    ITEM_THROW,   ITEM_PLACE,        ITEM_HOLD,   ITEM_HOLD,       ITEM_STOW,
};

// The graphs as the builder writes them; the player's carries the item
// layer's key when bItemLayers is set.
Tolva_Animation_Layer_Graph MakeGraph();
Tolva_Animation_Layer_Graph MakePlayerGraph(bool bItemLayers = kbSampleItemLayers);
// The item layer's graph (a secondary, keyed on the hands' visible state).
Tolva_Animation_Layer_Graph MakeItemGraph();
// The "AALG" chunk with the two graphs and the layer sequences; the layer system's registry
// is empty again afterwards.
void Write(Tolva_Chunk_Stream& out);
// Whether a loaded graph is one of those written (by its name): its states,
// the clips they play, its links and every cell of its lookup table.
bool IsTheGraph(Tolva_Animation_Layer_Graph const& rxGraph);
} // namespace Tamber4_CharacterAnimation

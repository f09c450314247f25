#pragma once
// A game container whose mesh part wears a plane-sweep skin effect, in
// samples/sample_level.tlx:
//
//   "BLUE"  the skin-effect blueprint "blast" (type 0xBE07CD4E): a plane
//           sweep (transition type 2) below the horizontal plane 6.2 m up
//   "CONA"  the root collection (kuCrateHash): state "on" switching on its
//           mesh
//   "CONA"  the mesh part (kuCrateMeshHash): u32 1004, the engine's mesh
//           record (the helmet's model), the game's fields naming "blast"
//           (not tag-driven, triggered forward)
//   "ENTI"  the container entity (class 83, guid kuCrateGuid, server half
//           only: the client half comes from its create message), state "on"
//   "ENTI"  a time trigger (class 1, guid kuSwitchGuid, one-shot after
//           kfSwitchTime seconds) whose event 2 sends the level's message
//           block for this sample: state "off" to the crate, which takes its
//           mesh part and the part's skin effect away
//
// The builder does not link the game, so the game's fields are written by
// hand after the engine's record.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;
class Tolva_StaticMessageBlock;

namespace Tamber4_SkinEffectSamples
{
constexpr unsigned int kuCrateGuid = 15310u;
constexpr unsigned int kuCrateHash = 0xC0A80200u;
constexpr unsigned int kuCrateMeshHash = 0xC0A80210u;
constexpr unsigned int kuSkinEffectBlueprintType = 0xBE07CD4Eu;
char const* const kszBlastSkinEffect = "blast";
constexpr float kfSweepHeight = 6.2f;
constexpr unsigned int kuSwitchGuid = 15311u;
constexpr float kfSwitchTime = 4.0f;
// The entities the level holds for this sample: the crate and its switch.
constexpr unsigned int kuEntities = 2;

// usBlock: the level's message block the switch sends (MakeMessageBlock's).
void Write(Tolva_Chunk_Stream& out, unsigned short usBlock);
// The switch's message: state "off" (sent to the client halves) to the crate.
void MakeMessageBlock(Tolva_StaticMessageBlock& rxBlock);
// Reads the level back: the crate's and the switch's entity records and the
// blast blueprint's sweep; the number of failures (a console line each).
int Check();
} // namespace Tamber4_SkinEffectSamples

#pragma once
// The sample level's condition trigger, camera volume and co-op marker,
// written into samples/sample_level.tlx:
//
//   "ENTI"  a state trigger (class 0x8019, guid kuStateTriggerGuid, server
//           half only, record version 1) with no condition selected: it
//           fires at its first update and sends the level's block
//           MakeMessageBlock fills: the overwatch marker switched on (3), so
//           its status is in the world hash from then on
//   "ENTI"  a camera volume (class 51, guid kuCameraVolumeGuid, both halves)
//           round the player's start, priority kiCameraPriority, carrying
//           camera data of kind 1 that looks at the objective marker
//   "ENTI"  an overwatch marker (class 0x802F, guid kuOverwatchMarkerGuid,
//           server half only, record version 3, kind flag 4) over the
//           pyramid, inactive until the state trigger switches it on: its
//           client half then comes from its create message
//
// The builder does not link the game: the game records are written here.
// The world report's "Scripting:" line counts them.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;
class Tolva_StaticMessageBlock;

namespace Tamber4_ScriptingSamples
{
constexpr unsigned int kuStateTriggerGuid = 9480u;
constexpr unsigned int kuCameraVolumeGuid = 9481u;
constexpr unsigned int kuOverwatchMarkerGuid = 9482u;
constexpr unsigned short kusStateTriggerClass = 0x8019;
constexpr unsigned short kusCameraVolumeClass = 51;
constexpr unsigned short kusOverwatchMarkerClass = 0x802F;
constexpr int kiCameraPriority = 60;
// The entities the level holds for this sample.
constexpr unsigned int kuEntities = 3;
constexpr unsigned int kuBlocks = 1;

// The three entities; the state trigger's event 2 sends block usBlock.
void Write(Tolva_Chunk_Stream& out, unsigned short usBlock);
void MakeMessageBlock(Tolva_StaticMessageBlock& rxBlock);
// Reads the level back: each entity's record of its class and version; the
// number of failures (a console line).
int Check();
} // namespace Tamber4_ScriptingSamples

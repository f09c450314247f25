#pragma once
// The sample level's reinforcement call, written into
// samples/sample_level.tlx:
//
//   "KVBT"  the spawn manager brain's single-player tree (hash 0x2EFC2C76):
//           one reinforcement action (node 1065), which the sample
//           manager's brain (Tamber4_SpawnSamples::kuManagerGuid) pushes
//           once the tree is loaded
//   "ENTI"  a timeline trigger (class 42, guid kuTimelineGuid) that sends
//           the level's block MakeMessageBlock fills at kfRequestTime: a
//           reinforcement call (0x8061) to the manager. Its two records'
//           container is not placed, so no category spawns and the request
//           is dropped (the world report's "Spawn managers:" line)
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;
class Tolva_StaticMessageBlock;

namespace Tamber4_SpawnRequestSamples
{
constexpr unsigned int kuTimelineGuid = 9080u;
constexpr unsigned int kuSinglePlayerTree = 0x2EFC2C76u;
constexpr unsigned short kusMsgRequestReinforcements = 0x8061;
constexpr float kfRequestTime = 2.0f;
constexpr unsigned int kuEntities = 1;
constexpr unsigned int kuBlocks = 1;

// The tree and the timeline, whose entry sends block usBlock.
void Write(Tolva_Chunk_Stream& out, unsigned short usBlock);
void MakeMessageBlock(Tolva_StaticMessageBlock& rxBlock);
} // namespace Tamber4_SpawnRequestSamples

#pragma once
// The sample level's checkpoint, written into samples/sample_level.tlx:
//
//   "ENTI"  5431  a stat trigger on "Sample.Checkpoint", a statistic that
//                 never takes a value, so it fires once as the level starts
//                 (its default result): it sends the checkpoint save request
//                 (0x8001, flag set: an autosave) to the client's handler
//
// So every run of the level writes one autosave through the slot model:
// slot 2 on a fresh home, then the older of slots 2 and 3.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;
class Tolva_StaticMessageBlock;

namespace Tamber4_SaveGameSamples
{
constexpr unsigned int kuTriggerGuid = 5431u;
constexpr unsigned int kuTriggers = 1;
constexpr unsigned int kuBlocks = 1;

// The trigger, whose block is uBlock.
void Write(Tolva_Chunk_Stream& out, unsigned int uBlock);
// The trigger's message block.
void MakeMessageBlock(Tolva_StaticMessageBlock& rxBlock);
} // namespace Tamber4_SaveGameSamples

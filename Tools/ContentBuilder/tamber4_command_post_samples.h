#pragma once
// The sample level's command post, written into samples/sample_level.tlx:
//
//   "ENTI"  a command post (class 0x803F, guid kuPostGuid, switched on): the
//           goal volume's record (version 4: a box beside the far wall),
//           then the post's (version 4: no effects, stage kuStage, no
//           container)
//
// The level plays no wave survival, so the post stays disabled; it tests
// for squads inside it every frame and its client half is made from the
// server's create message.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_CommandPostSamples
{
constexpr unsigned int kuPostGuid = 9440u;
constexpr unsigned short kusPostClass = 0x803F;
constexpr unsigned int kuGoalVolumeVersion = 4;
constexpr unsigned int kuPostVersion = 4;
constexpr unsigned int kuStage = 0;
// The entities the level holds for this sample: the post.
constexpr unsigned int kuEntities = 1;

void Write(Tolva_Chunk_Stream& out);
// Reads the level back: the post's record reads as a post and keeps its
// words; the number of failures (a console line).
int Check();
} // namespace Tamber4_CommandPostSamples

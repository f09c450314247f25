#pragma once
// The sample level's end, written into samples/sample_level.tlx: the
// level's primary objective (Tamber4_ObjectiveSamples' first) sends, when it
// completes, one block holding the designer's end-of-level message (0x8006
// to the server, the end-game flag set: the level is won) kfDelay seconds
// later. The objectives complete 3 s into play, so the level is won 9.5 s
// in, near the end of a 300-frame run: the playing state finishes and the
// end-game state shows the mission-complete page. (The README run's trip to
// the background pauses the game on the way, so that run ends first.)
//
// Threads: the builder's main thread.
class Tolva_StaticMessageBlock;

namespace Tamber4_LevelEndSamples
{
constexpr unsigned short kusMsgEndLevel = 0x8006;
constexpr float kfDelay = 6.5f;
constexpr unsigned int kuBlocks = 1;

void MakeMessageBlock(Tolva_StaticMessageBlock& rxBlock);
} // namespace Tamber4_LevelEndSamples

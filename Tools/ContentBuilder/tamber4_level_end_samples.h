#pragma once
// The sample level's end, written into samples/sample_level.tlx: the
// level's primary objective (Tamber4_ObjectiveSamples' first) sends, when it
// completes, one block holding the designer's end-of-level message (0x8006
// to the server, the end-game flag set: the level is won) kfDelay seconds
// later. The level is won about six and a half seconds into play (before
// the README run's host sends the application to the background, which
// pauses the game): the playing state finishes and the end-game state
// shows the mission-complete page.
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

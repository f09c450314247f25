#pragma once
// The sample level's end, written into samples/sample_level.tlx: the
// mission's last objective (Tamber4_MissionSamples' defend objective)
// sends, when it completes, one block holding the designer's end-of-level
// message (0x8006 to the server, the end-game flag set: the level is won)
// kfDelay seconds later. The sample run's player completes that objective
// about 7 s into play, so the level is won before the end of a 300-frame
// run, the README run's trip to the background included: the playing state
// finishes and the end-game state shows the mission-complete page.
//
// Threads: the builder's main thread.
class Tolva_StaticMessageBlock;

namespace Tamber4_LevelEndSamples
{
constexpr unsigned short kusMsgEndLevel = 0x8006;
constexpr float kfDelay = 0.8f;
constexpr unsigned int kuBlocks = 1;

void MakeMessageBlock(Tolva_StaticMessageBlock& rxBlock);
} // namespace Tamber4_LevelEndSamples

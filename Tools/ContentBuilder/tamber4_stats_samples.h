#pragma once
// The sample level's statistics, written into samples/sample_level.tlx:
//
//   "BPRT"  the "stats" blueprints: "base" and below it "Sample.Kills", a
//           counter of the event "Sample.Kill" (current and total add the
//           event's value), recorded per attribute 1 too, whose current
//           value the event "Sample.Reset" resets
//   "ENTI"  three triggers, server halves only:
//           5411  a stat trigger on Sample.Kills' current value equal to 0,
//                 firing when it has no value yet (its default result): it
//                 sends the statistics event {Sample.Kill, 1} (0xC002) and
//                 the signal "Sample.Go" (0xC007)
//           5412  a signal trigger on "Sample.Go": it sends {Sample.Kill, 2}
//           5413  a stat trigger on Sample.Kills' total of at least 3: it
//                 sends {Sample.Reset, 1}
//           5481  the same test: it sends the award of 150 XP (0x8046)
//   and for experience: "XP" (event 0 adds), "RANK" (event 5, the
//   highest), "RankDetails" (XP.01-XP.50: 100 XP a rank) and the XP
//   blueprint "Sample.KillXP" (10 XP a kill of Sample.Kill)
//
// So a run of the level ends with a total of 3 kills and no current value,
// 150 XP and rank 1.
// The triggers' message blocks follow the level's other blocks in its one
// "SMSG" table (MessageBlocks, from the index Write is given).
//
// Threads: the builder's main thread.
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_StaticMessageBlock;

namespace Tamber4_StatsSamples
{
constexpr unsigned int kuTriggers = 4;
constexpr unsigned int kauTriggerGuids[kuTriggers] = {5411u, 5412u, 5413u, 5481u};
constexpr unsigned int kuBlocks = 4;
constexpr int kiAwardedXP = 150;
constexpr int kiRankAfterRun = 1;
constexpr char kszKills[] = "Sample.Kills";
constexpr int kiTotalKills = 3;
// The general leaderboard, whose first column is the XP total: the awarded
// XP is its score.
constexpr char kszLeaderboard[] = "ZT_LB_GENERAL";

// The blueprints and the triggers, whose blocks start at uFirstBlock.
void Write(Tolva_Chunk_Stream& out, unsigned int uFirstBlock);
// The triggers' message blocks, in order.
std::vector<Tolva_StaticMessageBlock> MessageBlocks();
} // namespace Tamber4_StatsSamples

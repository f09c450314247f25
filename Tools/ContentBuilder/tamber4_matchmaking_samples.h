#pragma once
// The online tuning blueprint of the engine's matchmaking: the players a
// hosted lobby waits for, the quality and host-score thresholds and their
// relaxation, the search intervals and the ping scoring. A matchmaking
// back end reads it when its matchmaking initialises.

class Tolva_Chunk_Stream;

namespace Tamber4_MatchmakingSamples
{
void WriteTuningBlueprint(Tolva_Chunk_Stream& out);
} // namespace Tamber4_MatchmakingSamples

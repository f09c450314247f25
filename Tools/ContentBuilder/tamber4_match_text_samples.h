#pragma once
// The match's "Menu" texts: the results the match's console names print
// (a blue win, a red win, a draw, a win and a loss) and the names of the
// survival wave-complete list's lines (the five bonuses, the wave total,
// the wave and mission statistics; the command-post line is a format of
// one number: the posts still standing).
//
// Threads: the builder's main thread.

class Tolva_Chunk_Stream;

namespace Tamber4_MatchTextSamples
{
// An "HTXT" chunk of the page "Menu" in English.
void WriteTexts(Tolva_Chunk_Stream& out);
} // namespace Tamber4_MatchTextSamples

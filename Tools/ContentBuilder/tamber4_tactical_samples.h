#pragma once
// The sample level's tactical markup, written into samples/sample_level.tlx:
//
//   "ENTI"  three of the game's tactical nodes (class 0x800F, guids 8720,
//           8721 and 8722, server halves only) in a line across the yard's
//           near right quarter, each linked to its neighbours in the line
//           (8720 to 8721, 8721 to 8720 and 8722, 8722 to 8721), with no
//           second guid list
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_TacticalSamples
{
constexpr unsigned int kuTacticalNodes = 3;
constexpr unsigned int kauTacticalNodeGuids[kuTacticalNodes] = {8720u, 8721u, 8722u};
// The tactical nodes are location nodes as well.
constexpr unsigned int kuNodes = kuTacticalNodes;
constexpr unsigned int kuEntities = kuTacticalNodes;

void Write(Tolva_Chunk_Stream& out);
// Finds the records in Samples\sample_level.tlx again, each with its links;
// prints a console line and answers the number of failures (0 or 1).
int Check();
} // namespace Tamber4_TacticalSamples

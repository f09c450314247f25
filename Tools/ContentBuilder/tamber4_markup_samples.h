#pragma once
// The sample level's AI markup, written into samples/sample_level.tlx:
//
//   "ATRT"  one tilted ladder (chunk version 7) up the right wall beside
//           the pyramid, its hook data naming ladder type 1 ("Tilted")
//   "ENTI"  two cover points (class 56, guids 5201 and 5202, server halves
//           only) at the pyramid's front corners, facing it (+z), each with
//           two emerge points, one out past the corner and one in front of
//           the pyramid's face, and emerge test data: 8 slices by 3
//           segments per emerge point, the clear ranges the builder finds
//           from the emerge point to the pyramid's foot and the walls
//
// Nothing in the level uses them yet: the characters' trees neither take
// cover nor climb.
//
// Threads: the builder's main thread.

class Tolva_Chunk_Stream;

namespace Tamber4_MarkupSamples
{
constexpr unsigned int kuCoverPoints = 2;
constexpr unsigned int kauCoverGuids[kuCoverPoints] = {5201u, 5202u};
constexpr unsigned int kuLadderID = 5301u;
constexpr unsigned int kuTiltedLadderType = 0x2A8C70A6u;
// A ledge at the player's feet: the edge 0.4 m ahead of the level's start
// (0, -1.7, -14), facing out along the player's way (+z).
constexpr unsigned int kuLedgeID = 5302u;
constexpr unsigned int kuLedgeType = 0x06215829u;
constexpr unsigned int kuCoverSlices = 8;
constexpr unsigned int kuCoverSegments = 3;

void Write(Tolva_Chunk_Stream& out);
// Reads the ladder and the cover points back from the written level;
// the number of failures.
int Check();
} // namespace Tamber4_MarkupSamples

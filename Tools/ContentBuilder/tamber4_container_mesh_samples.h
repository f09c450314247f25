#pragma once
// A container whose mesh part is written as the game writes its mesh parts,
// in samples/sample_level.tlx:
//
//   "CONA"  the root collection (kuLampHash): state "on" switching on its
//           mesh
//   "CONA"  the mesh part (kuLampMeshHash): u32 1004, the engine's mesh
//           record, the game's fields (no skin effect, ignores flagged
//           line-of-sight tests, respects material overrides)
//   "ENTI"  the container entity (class 83, guid kuLampGuid, server half
//           only), state "on"
//
// The builder does not link the game, so the game's fields are written by
// hand after the engine's record.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_ContainerMeshSamples
{
constexpr unsigned int kuLampGuid = 9520u;
constexpr unsigned int kuLampHash = 0xC0A80100u;
constexpr unsigned int kuLampMeshHash = 0xC0A80110u;
constexpr unsigned int kuGameMeshVersion = 1004u;
// The entities the level holds for this sample: the lamp.
constexpr unsigned int kuEntities = 1;

void Write(Tolva_Chunk_Stream& out);
// Reads the level back: the lamp's definitions (the mesh part read as the
// engine reads it, after the game's version word) and its entity record;
// the number of failures (a console line each).
int Check();
} // namespace Tamber4_ContainerMeshSamples

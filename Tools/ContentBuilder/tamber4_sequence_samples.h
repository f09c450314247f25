#pragma once
// The layer sequences' sample tuning, written into samples/levels.tlx with
// the level list:
//
//   "BLUE"  the "ContextMoves" blueprints: kszVaultMove, the vault's
//           offsets (forward kfVaultForward, height kfVaultHeight; the side
//           and back offsets left to their defaults), and the side-step
//           distances of the AI's aim moves (blueprint 0x5D66D584:
//           SidestepDistanceLeft and SidestepDistanceRight, the game's
//           defaults written out)
//
// The sample vault sequence itself (a StowWeapon command state ahead of its
// three animation steps, so the weapon goes away for the vault and comes
// back at its end) is in the sample animation chunk of
// tamber4_content_builder.cpp.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_SequenceSamples
{
char const* const kszVaultMove = "ContextMove_Vault";
constexpr float kfVaultForward = 0.6f;
constexpr float kfVaultHeight = 0.9f;
// The sample vault sequence's first state: the StowWeapon command.
constexpr unsigned int kuStowWeaponCommand = 0x5E75DF65u;

void WriteContextMoves(Tolva_Chunk_Stream& out);
// Whether the loaded blueprints hold the context moves as written.
bool HasContextMoves();
} // namespace Tamber4_SequenceSamples

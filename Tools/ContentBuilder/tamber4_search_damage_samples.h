#pragma once
// The search trigger on the container prop and a damage volume of the
// sample level, written into samples/sample_level.tlx:
//
//   "ENTI"  the search trigger (class 0x8020, guid kuSearchTriggerGuid): a
//           2 m box round the container prop, searched by holding the
//           search control for kfSearchDuration (options 2 and 3); its
//           first interaction searches the prop (type 10, the search
//           prompt); it has its client half
//   "ENTI"  the damage volume (class 32, guid kuDamageVolumeGuid): a
//           players-only volume of 1 m at the prop's foot dealing
//           kfDamageAmount a second
//
// The records are written here in the game's formats (the builder does not
// link the game).
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_SearchDamageSamples
{
constexpr unsigned int kuSearchTriggerGuid = 9420u;
constexpr unsigned int kuDamageVolumeGuid = 9421u;
constexpr float kfSearchDuration = 1.5f;
constexpr float kfDamageAmount = 5.0f;
// The entities the level holds for this sample.
constexpr unsigned int kuEntities = 2;

void Write(Tolva_Chunk_Stream& out);
// Reads the level back: both records at their versions; the number of
// failures (a console line each).
int Check();
} // namespace Tamber4_SearchDamageSamples

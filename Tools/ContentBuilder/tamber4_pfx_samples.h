#pragma once
// The sample level's particle effects, written into samples/sample_level.tlx:
//
//   "FXPT" "blast_smoke" particle template, "FXST" "blast_spark" source
//   template (releasing blast_smoke), "FXTT" "blast_streak" trail template
//   "FXET" "blast": a looping effect of the spark source and the streak trail
//   "BLUE"  type "PFXGroups": root "pfx_groups" and its child group
//           "pfx_group_blast" (soft limit 1, hard limit 2, "EffectTemplate"
//           blast)
//   "ENTI"  two particle-effect entities (class 33) playing blast, guids
//           kuFirstGuid and kuFirstGuid + 1; the second spawns in a box volume
//
// The local player gets the entities' client halves from their create
// messages when the game starts. The group's soft limit of 1 makes the
// second effect stop the first gently; a gently stopping effect is still live,
// so the per-second line counts both.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_PFXSamples
{
constexpr unsigned int kuFirstGuid = 13100u;
constexpr char const* kszEffect = "blast";
constexpr unsigned int kuSoftLimit = 1;
constexpr unsigned int kuHardLimit = 2;
// The entities the level holds for this sample.
constexpr unsigned int kuEntities = 2;

void Write(Tolva_Chunk_Stream& out);
} // namespace Tamber4_PFXSamples

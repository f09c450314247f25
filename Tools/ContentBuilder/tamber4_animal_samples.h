#pragma once
// Two animals of the sample level, written into samples/sample_level.tlx:
//
//   "ENTI"  an animal (class 0x8046, guid kuFirstAnimalGuid, server half
//           only: the client half comes from its create message) at
//           kafFirstAt, and a second (kuFirstAnimalGuid + 1) at kafSecondAt,
//           each in the game's record of version 0: the game physical
//           object's record, i32 kind 0, bool dead false
//
// Neither has a blueprint: no model, collision proxy or death effect. Each
// makes its brain when created; the world report counts them ("Animals:").
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_AnimalSamples
{
constexpr unsigned int kuFirstAnimalGuid = 9660u;
constexpr unsigned short kusAnimalClass = 0x8046;
constexpr unsigned int kuRecordVersion = 0;
constexpr float kafFirstAt[3] = {6.0f, 0.0f, 10.0f};
constexpr float kafSecondAt[3] = {8.0f, 0.0f, 12.0f};
// The entities the level holds for this sample.
constexpr unsigned int kuEntities = 2;

void Write(Tolva_Chunk_Stream& out);
} // namespace Tamber4_AnimalSamples

#pragma once
// The sample level's wind, written into samples/sample_level.tlx:
//
//   "BLUE"  type kuBlueprintType (the wind's), blueprint kuBlueprintHash:
//           base speed kfBaseSpeed, variation kfVariation, gusts up to
//           kfMaxGustSpeed held 1-2 s, a gust tried every kfGustInterval
//           seconds with probability kfGustProbability
//   "ENTI"  the wind (class 0x8012, guid kuWindGuid, server half only; its
//           client half comes from its create message) in the game's record:
//           u32 version 2, the server record (the blueprint above), the
//           direction kafDirection
//
// No preset of the wind levels exists in the sample, so the wind's own
// blueprint tunes it; the wind's client half drives the particles' global
// directional affector and the world report's "Wind:" line.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_WindSamples
{
constexpr unsigned int kuWindGuid = 9600u;
constexpr unsigned short kusWindClass = 0x8012;
constexpr unsigned int kuRecordVersion = 2;
constexpr unsigned int kuBlueprintType = 0x0037B008u;
constexpr char const* kszBlueprint = "sample_wind";
constexpr float kfBaseSpeed = 2.0f;
constexpr float kfVariation = 1.0f;
constexpr float kfMaxGustSpeed = 5.0f;
constexpr float kfGustInterval = 4.0f;
constexpr float kfGustProbability = 0.5f;
constexpr float kafDirection[3] = {0.6f, 0.0f, 0.8f};
// The entities the level holds for this sample.
constexpr unsigned int kuEntities = 1;

void Write(Tolva_Chunk_Stream& out);
} // namespace Tamber4_WindSamples

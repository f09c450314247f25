#pragma once
// The sample level's generator, written into samples/sample_level.tlx:
//
//   "BPTS"  the game-container blueprint type (0x0E35AEF7) with the
//           generator's blueprint (kszGeneratorBlueprint): container type 4
//   "CONA"  the generator's root collection (kuGeneratorHash): one input,
//           state "on" switching on its blueprint part
//   "CONA"  the blueprint part naming the generator's blueprint
//   "ENTI"  the generator (class 83, guid kuGeneratorGuid, server half
//           only: the client half comes from its create message), state
//           "on", a few metres ahead and right of the player's start
//   "ENTI"  an interaction trigger (class 0x801A, guid kuTriggerGuid,
//           server half only, record v11): a client-side volume of 3 x 3 x
//           3 m around the generator, its first interaction aimed at it,
//           no prompt text, its second none
//
// The HUD's interaction marker picks the generator out through the trigger.
// The builder does not link the game: the game's parts of the records are
// written here by hand.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_GeneratorSamples
{
constexpr unsigned int kuGeneratorGuid = 12440u;
constexpr unsigned int kuTriggerGuid = 12441u;
constexpr unsigned int kuGeneratorHash = 0xC0A70200u;
constexpr unsigned int kuGeneratorBlueprintPartHash = 0xC0A70210u;
constexpr unsigned int kuGameBlueprintType = 0x0E35AEF7u;
constexpr char const* kszGeneratorBlueprint = "sample_generator";
constexpr int kiGeneratorContainerType = 4;
// Where it stands: on the floor (up is -y), 3 m right of and 4 m ahead of
// the player's start (0, -1.7, -14).
constexpr float kafGeneratorPosition[3] = {3.0f, 0.0f, -10.0f};
constexpr unsigned short kusTriggerClass = 0x801A;
constexpr unsigned int kuTriggerVersion = 11;
// The entities the level holds for this sample: the generator and its trigger.
constexpr unsigned int kuEntities = 2;

void Write(Tolva_Chunk_Stream& out);
// Reads the level back: the generator's definitions and the two entity
// records; the number of failures (a console line).
int Check();
} // namespace Tamber4_GeneratorSamples

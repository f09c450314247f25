#pragma once
// A container prop of the sample level, written into samples/sample_level.tlx:
//
//   "CONA"  the prop's root collection (kuPropHash): one input, state "on"
//           switching on its health part and its game-container blueprint
//           part
//   "CONA"  the health part (kfPropHealth of kfPropHealth)
//   "CONA"  the blueprint part naming a game-container blueprint (type
//           0x0E35AEF7): the game's client half finds it, so the server half
//           keeps updating every frame
//   "ENTI"  the container entity (class 83, guid kuPropGuid, server half
//           only: the client half comes from its create message), state
//           "on", beside the pyramid
//
// The engine writes the entity's record; the game's container reads a
// record of the engine's format as the engine's.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_ContainerSamples
{
constexpr unsigned int kuPropGuid = 5403u;
constexpr unsigned int kuPropHash = 0xC0A70100u;
constexpr unsigned int kuPropHealthHash = 0xC0A70110u;
constexpr unsigned int kuPropBlueprintHash = 0xC0A70120u;
constexpr unsigned int kuGameBlueprintType = 0x0E35AEF7u;
constexpr unsigned int kuGameBlueprint = 0xC0A701B0u;
constexpr float kfPropHealth = 80.0f;
// The entities the level holds for this sample: the prop.
constexpr unsigned int kuEntities = 1;

void Write(Tolva_Chunk_Stream& out);
// Reads the level back: the prop's definitions and its entity record; the
// number of failures (a console line each).
int Check();
} // namespace Tamber4_ContainerSamples

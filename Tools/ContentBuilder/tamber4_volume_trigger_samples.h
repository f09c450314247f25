#pragma once
// The sample level's game volume triggers, written into
// samples/sample_level.tlx (server halves only; none has a client half):
//
//   "ENTI"  a volume trigger (class 78, guid kuTriggerGuid) on the proxy
//           volume's box round the pyramid's foot, for players and any
//           actor (mask bits 1 and 2), its game record of version 4
//   "ENTI"  an airlock (class 0x8021, guid kuAirlockGuid) round the
//           player's start: it fires once the player's actor stands in it
//   "ENTI"  a volume timelapse (class 0x8026, guid kuTimelapseGuid) on the
//           same box: it counts the player inside and never fires
//
// None of them sends static messages. They are evaluated on the entity
// update task and in the main update like every volume trigger.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_VolumeTriggerSamples
{
constexpr unsigned int kuTriggerGuid = 9460u;
constexpr unsigned int kuAirlockGuid = 9461u;
constexpr unsigned int kuTimelapseGuid = 9462u;
constexpr unsigned int kuTriggerMask = (1u << 1) | (1u << 2);
// The box round the player's start (0, -1.7, -14): min x, max x, min y,
// max y, min z, max z (up is -y).
constexpr float kafStartBox[6] = {-2.0f, 2.0f, -3.0f, 0.5f, -16.0f, -12.0f};
// The entities the level holds for this sample.
constexpr unsigned int kuEntities = 3;

void Write(Tolva_Chunk_Stream& out);
// A game volume trigger (class 78, record version 4) on afBox for the
// occupiers of uMask (bit 0: the actor uTargetGuid), latched, switching
// itself off once it has untriggered; it sends usTriggeredBlock when it
// triggers.
void WriteGameTrigger(Tolva_Chunk_Stream& out, unsigned int uGuid, float const (&afBox)[6], unsigned int uMask, unsigned int uTargetGuid,
                      unsigned short usTriggeredBlock);
} // namespace Tamber4_VolumeTriggerSamples

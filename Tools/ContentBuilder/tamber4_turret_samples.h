#pragma once
// A turret and a search light of the sample level, written into
// samples/sample_level.tlx:
//
//   "ENTI"  a turret (class 0x8018, guid kuTurretGuid, server half only: the
//           client half comes from its create message) beside the pyramid,
//           free, its record of version 2 (release delay kfReleaseDelay)
//   "ENTI"  a search light (class 0x8029, guid kuSearchLightGuid, server
//           half only) at (-6, -2, 2), looking along +z, unmanned, its record
//           of version 3; the game pauses it from load until its brain is
//           told otherwise
//
// The light keeps its place without a body (Tamber4_ObjectSamples::
// PlacedObject), so its record holds it. The turret is written through the
// engine's object and its record holds the origin: at its own place it
// would stand against the turret gunner's soldier.
//
// Neither has a model or blueprint: the turret keeps its default arcs and
// the light its default travel. The records are the game's own formats
// around the game physical object's record.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_TurretSamples
{
constexpr unsigned int kuTurretGuid = 5461u;
constexpr unsigned int kuSearchLightGuid = 5462u;
constexpr unsigned short kusTurretClass = 0x8018;
constexpr unsigned short kusSearchLightClass = 0x8029;
constexpr unsigned int kuTurretRecordVersion = 2;
constexpr unsigned int kuSearchLightRecordVersion = 3;
constexpr float kfReleaseDelay = 3.0f;
// The entities the level holds for this sample: the turret and the light.
constexpr unsigned int kuEntities = 2;

void Write(Tolva_Chunk_Stream& out);
// Reads the level back: both records of their classes and versions; the
// number of failures (a console line).
int Check();
} // namespace Tamber4_TurretSamples

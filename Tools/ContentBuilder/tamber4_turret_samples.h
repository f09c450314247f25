#pragma once
// A turret and a search light of the sample level, written into
// samples/sample_level.tlx:
//
//   "ENTI"  a turret (class 0x8018, guid kuTurretGuid, server half only: the
//           client half comes from its create message) at kafTurretAt, on
//           the floor's right half between the yard and the far right
//           corner, free, its record of version 2 (release delay
//           kfReleaseDelay)
//   "ENTI"  a search light (class 0x8029, guid kuSearchLightGuid, server
//           half only) at (-6, -2, 2), looking along +z, unmanned, its record
//           of version 3; the game pauses it from load until its brain is
//           told otherwise
//
// Both keep their places without a body (Tamber4_ObjectSamples::
// PlacedObject), so their records hold them. The turret stands clear of the
// yard's lines of fire and of the corner's waypoints; its gunner
// (tamber4_turret_gunner_samples.h) stands behind it, beyond the animals'
// sight (ZT_Agent_Animal's kfNearSqd) of the corner's walker and its path:
// a soldier it sees in front of it is a threat every frame, and a
// threatened walker leaves its path.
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
constexpr float kafTurretAt[3] = {12.0f, 0.0f, 4.0f};
// The entities the level holds for this sample: the turret and the light.
constexpr unsigned int kuEntities = 2;

void Write(Tolva_Chunk_Stream& out);
// Reads the level back: both records of their classes and versions; the
// number of failures (a console line).
int Check();
} // namespace Tamber4_TurretSamples

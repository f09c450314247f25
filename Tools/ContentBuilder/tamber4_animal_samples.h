#pragma once
// Three animals of the sample level, written into samples/sample_level.tlx:
//
//   "ENTI"  an animal (class 0x8046, guid kuFirstAnimalGuid, server half
//           only: the client half comes from its create message) and a
//           second (kuFirstAnimalGuid + 1), at kaafStandingAt in the far
//           right corner, on the corner's waypoints the walker walks
//           (tamber4_searchlight_samples.h), each in the game's record of
//           version 0: the game physical object's record, i32 kind 0, bool
//           dead false
//   "ENTI"  the walker (kuWalkerGuid), the same record at kafWalkerAt, the
//           first of the far right corner's own waypoints
//           (tamber4_searchlight_samples.h), with its brain's record
//           (version 0): relaxed, at home where it stands, no movement
//           record, its wait before it wanders kfWalkerWait
//
// None has a blueprint: no model, collision proxy or death effect. Each
// makes its brain when created; the world report counts them ("Animals:").
// The first two stand on the corner's ground, away from the fight, and
// wait 20 to 30 s before they wander about it, longer than the sample run;
// the walker sets off within the first second along a path it finds
// through the corner's waypoints (the line's "on a path"). All keep their
// places without a body (Tamber4_ObjectSamples::PlacedObject).
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_AnimalSamples
{
constexpr unsigned int kuFirstAnimalGuid = 9660u;
constexpr unsigned int kuWalkerGuid = kuFirstAnimalGuid + 2;
constexpr unsigned short kusAnimalClass = 0x8046;
constexpr unsigned int kuRecordVersion = 0;
constexpr unsigned int kuBrainRecordVersion = 0;
constexpr float kafWalkerAt[3] = {18.0f, 0.0f, 6.0f};
// The two that stand: beside the walk between the corner's first two
// waypoints, the first beyond the animals' sight (ZT_Agent_Animal's
// kfNearSqd) of the light's operator at the corner's last waypoint, so
// nothing alarms them while the walker walks.
constexpr unsigned int kuStanding = 2;
constexpr float kaafStandingAt[kuStanding][3] = {{19.0f, 0.0f, 9.0f}, {17.5f, 0.0f, 8.0f}};
constexpr float kfWalkerWait = 0.5f;
// The entities the level holds for this sample.
constexpr unsigned int kuEntities = 3;
// Of them, those that walk a path in the sample run.
constexpr unsigned int kuWalkers = 1;

void Write(Tolva_Chunk_Stream& out);
} // namespace Tamber4_AnimalSamples

#pragma once
// The sample level's bird flock blueprint, written into
// samples/sample_level.tlx:
//
//   "HCAN"  the circling birds' clips (kaxClips) for the one bone of the
//           crate model that stands in for a bird: it tips forward and back
//   "BLUE"  type kuBlueprintType, blueprint kuBlueprintHash: the flocking
//           engine's functor list (FollowPoint, then Separation, Cohesion and
//           Alignment With Neighbours, then MaintainRadius, each with its
//           weight), a Shoal neighbourhood, base speed kfBaseSpeed and
//           maximum speed kfMaxSpeed, the birds' model and their clips
//   "ENTI"  the flock (class 0x8041, guid kuFlockGuid, record version 3):
//           kuBirds birds in a row 4 m in front of the centre kafCentre,
//           the flock flying (state 2) and every bird circling (4)
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_FlockSamples
{
// The flock entity's blueprint type and blueprint (as the game names them).
constexpr unsigned int kuBlueprintType = 0xC516C4B6u;
constexpr unsigned int kuBlueprintHash = 0xC3FFBFB2u;
constexpr unsigned int kuFunctors = 5;
constexpr float kfBaseSpeed = 1.5f;
constexpr float kfMaxSpeed = 3.0f;
// MaintainRadius's swarm radius: the birds keep within about this of the centre.
constexpr float kfSwarmRadius = 3.0f;
constexpr unsigned int kuFlockGuid = 9680u;
// The placed flock (one server entity).
constexpr unsigned int kuEntities = 1;
constexpr unsigned short kusFlockClass = 0x8041;
constexpr unsigned int kuRecordVersion = 3;
constexpr unsigned int kuBirds = 4;
constexpr int kiFlockStateFlying = 2;
constexpr int kiBirdCircling = 4;
// Beside the sample level's pyramid, 6 m up (up is -y).
constexpr float kafCentre[3] = {-8.0f, -6.0f, 10.0f};
// The clips circling birds play (flapping picks the flap or the fly clip),
// each under the blueprint parameter the flock reads it from.
struct Clip
{
    char const* szName;
    unsigned int uParameter;
    float fSeconds;
    float fSwing; // radians at mid-clip
};
constexpr Clip kaxClips[] = {
    {"sample_bird_fly", 0xC81CC6EFu, 0.7f, 0.2f},
    {"sample_bird_glide", 0xBAFB4188u, 1.3f, 0.05f},
    {"sample_bird_flap", 0x826A1D53u, 0.4f, 0.35f},
};

void Write(Tolva_Chunk_Stream& out);
// Loads Samples\sample_level.tlx's blueprints back and finds the flock's;
// prints a console line and answers the number of failures (0 or 1).
int Check();
} // namespace Tamber4_FlockSamples

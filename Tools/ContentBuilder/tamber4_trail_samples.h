#pragma once
// The sample level's trails, written into samples/sample_level.tlx:
//
//   "FXTT" "streak"      a camera-facing ray trail (flag bit 9) 16 m long,
//                        an element a metre, gone after 1.5 s
//   "FXET" "streak_ray"  a looping 2 s effect of the streak: a new ray
//                        across the pyramid every 2 s
//   "FXPT" "spark_glow", "FXST" "spark" (releasing spark_glow, trail source
//                        1), "FXTT" "spark_trail" (a time trail)
//   "FXET" "spark_trails" the spark source with each particle drawing its
//                        own spark_trail
//   "FXTT" "tracer_ribbon", "FXET" kszTracerEffect: the sample rounds'
//                        tracer, a ribbon the bullet trail manager lays
//                        along a shot's path, gone after 1.5 s
//   "ENTI"  two particle-effect entities (class 33), guids kuFirstGuid (the
//           ray, beside the pyramid, facing +x) and kuFirstGuid + 1 (the
//           sparks, over its top)
//
// Both effects update in the particle system's frame step.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_TrailSamples
{
constexpr unsigned int kuFirstGuid = 15200u;
// The entities the level holds for this sample.
constexpr unsigned int kuEntities = 2;
constexpr float kfRayLength = 16.0f;
constexpr char const* kszTracerEffect = "sample_tracer";
constexpr float kfTracerSpacing = 4.0f;
constexpr float kfTracerLifetime = 1.5f;

void Write(Tolva_Chunk_Stream& out);
} // namespace Tamber4_TrailSamples

#pragma once
// The sample level's birds' nest, written into samples/sample_level.tlx:
//
//   "ENTI"  a birds' nest (class 0x8040, guid kuNestGuid, server only): the
//           nest's record (version 1: the server entity's record, not
//           occupied, a sphere of radius kfNestRadius round kxNestCentre on
//           the floor beside the flock's place, no segments, preferred)
//
// The level's flock takes it as its home; its birds sit on the floor inside
// the sphere.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_NestSamples
{
constexpr unsigned int kuNestGuid = 9700u;
constexpr unsigned short kusNestClass = 0x8040;
constexpr unsigned int kuNestVersion = 1;
constexpr float kfNestRadius = 2.0f;
constexpr float kafNestCentre[3] = {-8.0f, 0.0f, 12.0f};
// The entities the level holds for this sample: the nest.
constexpr unsigned int kuEntities = 1;
// The flock the AI's bird job makes for the nest when the level starts
// (not in the level file; the level's own flock is not the job's).
constexpr unsigned int kuAgentFlocks = 1;

void Write(Tolva_Chunk_Stream& out);
// Reads the level back: the nest's record reads field by field as written;
// the number of failures (a console line).
int Check();
} // namespace Tamber4_NestSamples

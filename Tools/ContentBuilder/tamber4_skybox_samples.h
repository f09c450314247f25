#pragma once
// The sample level's skybox objects, written into samples/sample_level.tlx:
//
//   "ENTI"  two physics props of class 7 (guids kuEarlyGuid and kuLateGuid,
//           static bodies, server halves only: the client halves come from
//           their create messages), each showing the pyramid crates' unit
//           box, marked as skybox objects: one of order kucEarlyOrder,
//           drawn before the sky's effects, one of order kucLateOrder,
//           drawn after them; each camera sees them round itself, at
//           their offsets from it
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_SkyboxSamples
{
constexpr unsigned int kuEarlyGuid = 17300u;
constexpr unsigned int kuLateGuid = 17301u;
constexpr unsigned char kucEarlyOrder = 3;
constexpr unsigned char kucLateOrder = 12;
// Their offsets from the camera: high in the sky ahead (up is -y).
constexpr float kafEarlyOffset[3] = {25.0f, -30.0f, 80.0f};
constexpr float kafLateOffset[3] = {-30.0f, -35.0f, 90.0f};
// The entities the level holds for this sample: the two objects.
constexpr unsigned int kuEntities = 2;

// Whether a placement is one of the two (the level's crate count leaves them out).
inline bool IsSkyboxGuid(unsigned int uGuid) { return uGuid == kuEarlyGuid || uGuid == kuLateGuid; }

void Write(Tolva_Chunk_Stream& out);
} // namespace Tamber4_SkyboxSamples

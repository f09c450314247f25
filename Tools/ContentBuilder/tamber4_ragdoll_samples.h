#pragma once
// The sample soldiers' ragdoll, written with the soldiers' blueprints:
//
//   "RAGD"  "SoldierRagdoll": one body on each of the sample character's
//           seven bones (a pelvis and a head sphere, capsules for the torso,
//           legs and arms), jointed at the spine, neck, hips and shoulders
//
// The soldiers' actor blueprints name it as their "Ragdoll", so a shot or
// dead soldier falls as a ragdoll once its death animation hands it over.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_RagdollSamples
{
constexpr char const* kszSoldierRagdoll = "SoldierRagdoll";

void Write(Tolva_Chunk_Stream& out);
// The description as loaded (the sample level read with the physics
// handlers): its bodies, joints and their bones; 1 on a fault, else 0.
int Check();
} // namespace Tamber4_RagdollSamples

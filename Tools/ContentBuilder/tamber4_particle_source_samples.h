#pragma once
// The sample level's particle sources at work: the blast's spark source
// falls under gravity, slows by drag, drifts on noise and bounces on the
// ground plane its effects carry; its smoke particles fade along an alpha
// ramp and take their sprite row from the way they move (eight directions).
//
// Threads: the builder's main thread.
struct Tolva_PFX_Source_Template;
struct Tolva_PFX_Particle_Template;
class Tolva_Entity_PFX_Effect_Data;

namespace Tamber4_ParticleSourceSamples
{
void DressSpark(Tolva_PFX_Source_Template& rxSpark);
void DressSmoke(Tolva_PFX_Particle_Template& rxSmoke);
// The ground (y = 0, facing up) as the effect's collision plane.
void DressEffectData(Tolva_Entity_PFX_Effect_Data& rxData);
} // namespace Tamber4_ParticleSourceSamples

/*
 * Fills in the motion settings of a spark source, the look of smoke particles and the collision
 * plane of an effect entity. Each function changes a template or data block that its caller owns
 * and has partly filled, and writes nothing to the stream, so it must run before the caller writes
 * that block out.
 */
#include "Tools/ContentBuilder/tamber4_particle_source_samples.h"

#include "Tolva/Independent/Entity/PFX/Tolva_Entity_PFX_Effect.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Flags.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

namespace Tamber4_ParticleSourceSamples
{
void DressSpark(Tolva_PFX_Source_Template& rxSpark)
{
    namespace SF = Tolva_PFX_SourceFlags;
    // Assigned, not merged: flags set on the source before this call are lost. Each flag goes with
    // the values set below.
    rxSpark.m_uFlags = SF::kuGravity | SF::kuDrag | SF::kuNoise | SF::kuBounce;
    rxSpark.m_xGravity = Tolva_Vector_3(0.0f, -9.8f, 0.0f);
    rxSpark.m_xAccelerationStrengthGraph.Initialise(2, 1.0f, 1.0f, 0.0f, 1.0f);
    rxSpark.m_xDragGraph.Initialise(2, 1.5f, 1.5f, 0.0f, 1.0f);
    rxSpark.m_xNoiseStrengthGraph.Initialise(2, 2.0f, 0.5f, 0.0f, 1.0f);
    rxSpark.m_fNoiseFrequency = 0.5f;
    rxSpark.m_fBounceRestitution = 0.4f;
    rxSpark.m_fBounceFriction = 2.0f;
    rxSpark.m_uMaxBounces = 3;
    rxSpark.m_xReleaseProbabilityGraph.Initialise(2, 1.0f, 1.0f, 0.0f, 1.0f);
    rxSpark.m_xDirectionSpreadGraph.Initialise(2, Tolva_Vector_3(0.25f, 0.25f, 0.0f), Tolva_Vector_3(0.25f, 0.25f, 0.0f), 0.0f, 1.0f);
    rxSpark.m_xDirectionGraph.Initialise(2, Tolva_Vector_3(-0.5f, 0.0f, 0.0f), Tolva_Vector_3(-0.5f, 0.0f, 0.0f), 0.0f, 1.0f);
}

void DressSmoke(Tolva_PFX_Particle_Template& rxSmoke)
{
    // Merged into the flags, so those the template already has stay.
    rxSmoke.m_uFlags |= Tolva_PFX_ParticleFlags::kuAlphaRamp | Tolva_PFX_ParticleFlags::kuEightDirections;
    rxSmoke.m_xAlphaRampGraph.Initialise(2, Tolva_Vector_2(0.0f, 0.2f), Tolva_Vector_2(0.5f, 1.0f), 0.0f, 1.0f);
}

void DressEffectData(Tolva_Entity_PFX_Effect_Data& rxData)
{
    rxData.m_xPlanePoint = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    rxData.m_xPlaneNormal = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
}
} // namespace Tamber4_ParticleSourceSamples

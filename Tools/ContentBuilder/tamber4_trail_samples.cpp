/*
 * Writes the templates for three ribbon effects, a fixed ray, sparks that draw trails and a
 * round's tracer, and then places the first two in the level as entities. Templates refer to one
 * another by the hash of a name, so a name has to be spelt alike where it is written and where it
 * is used. Each template is written ahead of the one that refers to it, and the entities come
 * last. The tracer gets no entity here, just its templates.
 */
#include "Tools/ContentBuilder/tamber4_trail_samples.h"

#include "Tools/ContentBuilder/tamber4_level_samples.h"
#include "Tools/ContentBuilder/tamber4_particle_source_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_PFX.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/PFX/Tolva_Entity_PFX_Effect.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Flags.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Trail.h"

namespace Tamber4_TrailSamples
{
namespace
{
namespace TF = Tolva_PFX_TrailFlags;

// The look shared by the three ribbons. Colour stays the same from 0 to 1 while alpha falls from 1
// to 0 and width shrinks to a quarter: the streak's 0.3 ends at 0.075, the spark trail's 0.12 at
// 0.03.
void DressRibbon(Tolva_PFX_Trail_Template& rxTrail, Tolva_RGBA const& rxColour, float fWidth)
{
    rxTrail.m_xTexture.m_xTextureName = "smoke.dds";
    rxTrail.m_xColourGraph.Initialise(2, rxColour, rxColour, 0.0f, 1.0f);
    rxTrail.m_xAlphaGraph.Initialise(2, 1.0f, 0.0f, 0.0f, 1.0f);
    rxTrail.m_xWidthGraph.Initialise(2, fWidth, fWidth * 0.25f, 0.0f, 1.0f);
}

void WriteStreak(Tolva_Chunk_Stream& out)
{
    Tolva_PFX_Trail_Template streak;
    DressRibbon(streak, Tolva_RGBA(0.6f, 0.8f, 1.0f, 1.0f), 0.3f);
    streak.m_uFlags = TF::kuRay | TF::kuCameraFacing | TF::kuEdgeFade;
    // Equal minimum and maximum give the ray one fixed length, which Write also uses to centre it.
    streak.m_fMinimumLength = streak.m_fMaximumLength = kfRayLength;
    streak.m_fElementSpacing = 1.0f;
    streak.m_fLifetime = 1.5f;
    Tolva_Chunk_PFX_TrailTemp::Create(out, Tolva_GetHashID("streak"), "streak", streak, Tolva_PFX_Trail_Template::kiMaxVersion);

    Tolva_PFX_Effect_Template ray;
    ray.m_xSources.resize(1);
    ray.m_xSources[0].m_uTemplateHash = Tolva_GetHashID("streak");
    // Marks the hash as that of a trail template; the spark source below, which emits particles,
    // leaves this unset.
    ray.m_xSources[0].m_bTrailSource = true;
    ray.m_fDuration = 2.0f;
    ray.m_uFlags = Tolva_PFX_Effect_Template::kuFlagLooping;
    Tolva_Chunk_PFX_EffectTemp::Create(out, Tolva_GetHashID("streak_ray"), "streak_ray", ray, Tolva_PFX_Effect_Template::kiMaxVersion);
}

void WriteSparks(Tolva_Chunk_Stream& out)
{
    Tolva_PFX_Particle_Template glow;
    glow.m_xColourGraph.Initialise(2, Tolva_RGBA(1.0f, 0.7f, 0.3f, 1.0f), Tolva_RGBA(1.0f, 0.3f, 0.1f, 0.0f), 0.0f, 1.0f);
    glow.m_xSizeGraph.Initialise(2, Tolva_Vector_2(0.15f, 0.15f), Tolva_Vector_2(0.05f, 0.05f), 0.0f, 1.0f);
    glow.m_fLifetime = 1.2f;
    glow.m_xTexture.m_xTextureName = "smoke.dds";
    Tolva_Chunk_PFX_ParticleTemp::Create(out, Tolva_GetHashID("spark_glow"), "spark_glow", glow, Tolva_PFX_Particle_Template::kiMaxVersion);

    Tolva_PFX_Source_Template spark;
    spark.m_uParticleTemplateHash = Tolva_GetHashID("spark_glow");
    // At a release rate of 6 and a lifetime of 1.2, about 7 sparks are alive at once (6 * 1.2 =
    // 7.2), which fits under this limit. Raising the rate or the lifetime calls for a higher one.
    spark.m_uMaxParticles = 8;
    spark.m_fReleaseRateScale = 1.0f;
    spark.m_fSourceLifetime = 3.0f;
    spark.m_xReleaseRateGraph.Initialise(2, 6.0f, 6.0f, 0.0f, 1.0f);
    spark.m_xReleaseProbabilityGraph.Initialise(2, 1.0f, 1.0f, 0.0f, 1.0f);
    spark.m_xSpeedGraph.Initialise(2, 5.0f, 5.0f, 0.0f, 1.0f);
    spark.m_xDirectionGraph.Initialise(2, Tolva_Vector_3(0.5f, 0.0f, 0.0f), Tolva_Vector_3(0.5f, 0.0f, 0.0f), 0.0f, 1.0f);
    spark.m_xDirectionSpreadGraph.Initialise(2, Tolva_Vector_3(0.15f, 0.15f, 1.0f), Tolva_Vector_3(0.15f, 0.15f, 1.0f), 0.0f, 1.0f);
    spark.m_xAccelerationStrengthGraph.Initialise(2, 9.8f, 9.8f, 0.0f, 1.0f);
    // The level's up is -y, so +y pulls the sparks down. This is a unit direction; the 9.8 is in
    // the acceleration strength graph.
    spark.m_xGravity = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
    spark.m_uFlags = Tolva_PFX_SourceFlags::kuGravity;
    Tolva_Chunk_PFX_SourceTemp::Create(out, Tolva_GetHashID("spark"), "spark", spark, Tolva_PFX_Source_Template::kiMaxVersion);

    Tolva_PFX_Trail_Template trail;
    DressRibbon(trail, Tolva_RGBA(1.0f, 0.6f, 0.2f, 1.0f), 0.12f);
    trail.m_uFlags = TF::kuCameraFacing;
    // Elements are laid by rate here, where the streak and the tracer set a spacing.
    trail.m_fElementRate = 20.0f;
    trail.m_fDuration = 0.5f;
    // The same lifetime as the spark_glow particle's.
    trail.m_fLifetime = 1.2f;
    Tolva_Chunk_PFX_TrailTemp::Create(out, Tolva_GetHashID("spark_trail"), "spark_trail", trail, Tolva_PFX_Trail_Template::kiMaxVersion);

    Tolva_PFX_Effect_Template sparks;
    sparks.m_xSources.resize(2);
    sparks.m_xSources[0].m_uTemplateHash = Tolva_GetHashID("spark");
    // An index into this effect's own m_xSources: the sparks of source 0 draw the trail held in
    // source 1. Reordering the sources means changing this number too.
    sparks.m_xSources[0].m_cTrailSourceIndex = 1;
    sparks.m_xSources[1].m_uTemplateHash = Tolva_GetHashID("spark_trail");
    sparks.m_xSources[1].m_bTrailSource = true;
    sparks.m_fDuration = 3.0f;
    sparks.m_uFlags = Tolva_PFX_Effect_Template::kuFlagLooping;
    Tolva_Chunk_PFX_EffectTemp::Create(out, Tolva_GetHashID("spark_trails"), "spark_trails", sparks, Tolva_PFX_Effect_Template::kiMaxVersion);
}

// The sample rounds' tracer: a camera-facing ribbon laid along the shot's
// path (an element every 4 units) that fades out over 1.5 s, and a one-shot
// effect of it.
void WriteTracer(Tolva_Chunk_Stream& out)
{
    Tolva_PFX_Trail_Template tracer;
    DressRibbon(tracer, Tolva_RGBA(1.0f, 0.85f, 0.5f, 1.0f), 0.05f);
    tracer.m_uFlags = TF::kuCameraFacing | TF::kuEdgeFade;
    tracer.m_fElementSpacing = kfTracerSpacing;
    tracer.m_fLifetime = kfTracerLifetime;
    Tolva_Chunk_PFX_TrailTemp::Create(out, Tolva_GetHashID("tracer_ribbon"), "tracer_ribbon", tracer,
                                      Tolva_PFX_Trail_Template::kiMaxVersion);

    Tolva_PFX_Effect_Template effect;
    effect.m_xSources.resize(1);
    effect.m_xSources[0].m_uTemplateHash = Tolva_GetHashID("tracer_ribbon");
    effect.m_xSources[0].m_bTrailSource = true;
    // The effect lasts as long as its ribbon takes to fade, and without the looping flag it plays
    // once.
    effect.m_fDuration = kfTracerLifetime;
    Tolva_Chunk_PFX_EffectTemp::Create(out, Tolva_GetHashID(kszTracerEffect), kszTracerEffect, effect,
                                       Tolva_PFX_Effect_Template::kiMaxVersion);
}

// Places one effect in the level by name. The data is completed before SetData hands it to the
// entity, and the effect is started in two places: the flag in its data and the entity's own
// active state.
void WriteEntity(Tolva_Chunk_Stream& out, unsigned int uGuid, char const* szEffect, Tolva_Vector_3 const& rxPosition,
                 Tolva_Matrix_3x3 const& rxOrientation)
{
    Tolva_ServerEntity_PFX_Effect xEffect(uGuid);
    xEffect.InitialisePositionAndOrientation(rxPosition, rxOrientation);
    Tolva_Entity_PFX_Effect_Data xData;
    xData.m_uEffectHash = Tolva_GetHashID(szEffect);
    xData.m_uFlags = Tolva_Entity_PFX_Effect_Data::kuFlagStartsActive;
    Tamber4_ParticleSourceSamples::DressEffectData(xData);
    xEffect.SetData(xData);
    xEffect.SetEntityActive(true);
    Tamber4_WorldSamples::WriteServerHalf(out, xEffect);
}
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    WriteStreak(out);
    WriteSparks(out);
    WriteTracer(out);
    // Forward +x (the third axis), up -y (the level's up), across +z.
    Tolva_Matrix_3x3 const xAcross(0.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f);
    // The ray runs along +x from its entity, so starting half a length to the left centres it on x
    // = 0: a length of 10 would span -5 to 5. The matrix is symmetric, so its axes read the same
    // by rows or by columns. A y of -2 is 2 units above the origin.
    WriteEntity(out, kuFirstGuid, "streak_ray", Tolva_Vector_3(-kfRayLength * 0.5f, -2.0f, Tamber4_LevelSamples::kfPyramidZ), xAcross);
    // The sparks need no turning and keep the default matrix; they start 1.5 units higher than the
    // ray, over the same z.
    WriteEntity(out, kuFirstGuid + 1, "spark_trails", Tolva_Vector_3(0.0f, -3.5f, Tamber4_LevelSamples::kfPyramidZ), Tolva_Matrix_3x3());
}
} // namespace Tamber4_TrailSamples

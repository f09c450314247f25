/*
 * Writes a looping particle effect in three stages: its templates, a blueprint group that limits
 * it, and the entities that play it. The stages are tied together by name hashes: sources name
 * their particle template, the effect names its sources, and the group and the entities name the
 * effect through kszEffect. A name changed in one place must therefore change wherever it is
 * hashed. Nothing is kept between calls; the blueprint type exists only while its chunk is
 * written.
 */
#include "Tools/ContentBuilder/tamber4_pfx_samples.h"

#include "Tools/ContentBuilder/tamber4_crate_samples.h"
#include "Tools/ContentBuilder/tamber4_particle_source_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_PFX.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/PFX/Tolva_Entity_PFX_Effect.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Group.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

namespace Tamber4_PFXSamples
{
namespace
{
void WriteTemplates(Tolva_Chunk_Stream& out)
{
    Tolva_PFX_Particle_Template smoke;
    smoke.m_xColourGraph.Initialise(2, Tolva_RGBA(1.0f, 0.8f, 0.5f, 1.0f), Tolva_RGBA(0.3f, 0.3f, 0.3f, 0.0f), 0.0f, 1.0f);
    smoke.m_xSizeGraph.Initialise(2, Tolva_Vector_2(0.5f, 0.5f), Tolva_Vector_2(2.0f, 2.0f), 0.0f, 1.0f);
    smoke.m_fLifetime = 2.0f;
    smoke.m_xTexture.m_xTextureName = "smoke.dds";
    smoke.m_xTexture.m_xFrames.resize(4);
    // Four frames side by side across the texture: frame 1 spans 0.25 to 0.5 and frame 3 ends at
    // 1. At 8 frames a second one pass takes half a second, so a particle with a lifetime of 2
    // loops through them four times.
    for (unsigned int u = 0; u < 4; ++u)
        smoke.m_xTexture.m_xFrames[u] = {0.25f * u, 0.0f, 0.25f * (u + 1), 1.0f, 0.25f * u};
    smoke.m_xTexture.SetFPS(8.0f);
    smoke.m_xTexture.m_bFrameRateDriven = smoke.m_xTexture.m_bLoop = true;
    // Adds the alpha ramp and direction flags; it has to come before Create, which writes the
    // template as it stands.
    Tamber4_ParticleSourceSamples::DressSmoke(smoke);
    Tolva_Chunk_PFX_ParticleTemp::Create(out, Tolva_GetHashID("blast_smoke"), "blast_smoke", smoke, Tolva_PFX_Particle_Template::kiMaxVersion);

    // The sparks are small crates: meshes of the crate's skin, tumbling as
    // they fly.
    Tolva_PFX_Particle_Template chunk;
    chunk.m_xColourGraph.Initialise(2, Tolva_RGBA(1.0f, 1.0f, 1.0f, 1.0f), Tolva_RGBA(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 1.0f);
    chunk.m_xSizeGraph.Initialise(2, Tolva_Vector_2(0.2f, 0.2f), Tolva_Vector_2(0.2f, 0.2f), 0.0f, 1.0f);
    chunk.m_fLifetime = 2.0f;
    chunk.m_uMeshFlags = Tolva_PFX_Particle_Template::kuMeshFlagMeshes;
    chunk.m_xMeshScaleGraph.Initialise(2, 0.15f, 0.05f, 0.0f, 1.0f);
    chunk.m_xMeshRotationGraph.Initialise(2, Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(3.0f, 1.5f, 0.0f), 0.0f, 1.0f);
    // The skin is named by hash, using the crate sample's own constant so that both refer to the
    // same skin.
    chunk.m_xSkins.push_back({Tolva_GetHashID(Tamber4_CrateSamples::kszCrateSkin), 0u, 1u});
    Tolva_Chunk_PFX_ParticleTemp::Create(out, Tolva_GetHashID("blast_chunk"), "blast_chunk", chunk, Tolva_PFX_Particle_Template::kiMaxVersion);

    Tolva_PFX_Source_Template spark;
    // The link to the particle template is this hash alone, so it must match the name given to the
    // chunk template above.
    spark.m_uParticleTemplateHash = Tolva_GetHashID("blast_chunk");
    spark.m_xReleaseRateGraph.Initialise(2, 20.0f, 5.0f, 0.0f, 1.0f);
    spark.m_xSpeedGraph.Initialise(2, 4.0f, 1.0f, 0.0f, 1.0f);
    spark.m_fSourceLifetime = 3.0f;
    // Sets the source's flags and motion graphs, and leaves the rate, speed and lifetime set above
    // alone.
    Tamber4_ParticleSourceSamples::DressSpark(spark);
    Tolva_Chunk_PFX_SourceTemp::Create(out, Tolva_GetHashID("blast_spark"), "blast_spark", spark, Tolva_PFX_Source_Template::kiMaxVersion);

    // The smoke rises from the same place, slower.
    Tolva_PFX_Source_Template puff;
    puff.m_uParticleTemplateHash = Tolva_GetHashID("blast_smoke");
    puff.m_xReleaseRateGraph.Initialise(2, 8.0f, 2.0f, 0.0f, 1.0f);
    puff.m_xSpeedGraph.Initialise(2, 1.0f, 0.5f, 0.0f, 1.0f);
    puff.m_fSourceLifetime = 3.0f;
    Tolva_Chunk_PFX_SourceTemp::Create(out, Tolva_GetHashID("blast_puff"), "blast_puff", puff, Tolva_PFX_Source_Template::kiMaxVersion);

    Tolva_PFX_Trail_Template streak;
    streak.m_xTexture.m_xTextureName = "smoke.dds";
    streak.m_xWidthGraph.Initialise(2, 0.5f, 0.0f, 0.0f, 1.0f);
    Tolva_Chunk_PFX_TrailTemp::Create(out, Tolva_GetHashID("blast_streak"), "blast_streak", streak, Tolva_PFX_Trail_Template::kiMaxVersion);

    Tolva_PFX_Effect_Template blast;
    // The entries mix two kinds of template: 0 and 2 are particle sources, 1 is the trail.
    blast.m_xSources.resize(3);
    blast.m_xSources[0].m_uTemplateHash = Tolva_GetHashID("blast_spark");
    blast.m_xSources[1].m_uTemplateHash = Tolva_GetHashID("blast_streak");
    // Marks the hash as that of a trail template; the other two entries keep the default and name
    // source templates.
    blast.m_xSources[1].m_bTrailSource = true;
    // The streak alone has a delay set, 0.5 into the effect's duration of 4.
    blast.m_xSources[1].m_fStartDelay = 0.5f;
    blast.m_xSources[2].m_uTemplateHash = Tolva_GetHashID("blast_puff");
    blast.m_fDuration = 4.0f;
    blast.m_uFlags = Tolva_PFX_Effect_Template::kuFlagLooping;
    Tolva_Chunk_PFX_EffectTemp::Create(out, Tolva_GetHashID(kszEffect), kszEffect, blast, Tolva_PFX_Effect_Template::kiMaxVersion);
}

// Adds one limit to a blueprint, stored as a signed int; the limits used here, 1 and 2, fit
// without change.
void AddUInt(Tolva_Blueprint& rxBlueprint, unsigned int uName, unsigned int uValue)
{
    Tolva_Value xValue;
    xValue.SetValue(static_cast<int>(uValue));
    rxBlueprint.AddParameter(uName, xValue);
}

// Builds the blueprint type in the global blueprint system, writes it and takes it down again.
// Create gets only the type's hash, so the type must be registered and hold both blueprints by
// then, and DestroyType has to come last.
void WriteGroups(Tolva_Chunk_Stream& out)
{
    unsigned int const uType = Tolva_GetHashID("PFXGroups");
    unsigned int const uRoot = Tolva_GetHashID("pfx_groups");
    unsigned int const uGroup = Tolva_GetHashID("pfx_group_blast");
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(uType);
    // Done before the first Insert, with one bucket for each of the two blueprints.
    pxType->GetBlueprints().AllocateBuckets(2);
    auto* const pxRoot = new Tolva_Blueprint();
    pxRoot->SetHashIDs(uRoot, 0);
    pxType->GetBlueprints().Insert(uRoot, pxRoot);
    auto* const pxGroup = new Tolva_Blueprint();
    // The second hash names the parent: the group hangs under the root, while the root itself has
    // 0 for none.
    pxGroup->SetHashIDs(uGroup, uRoot);
    AddUInt(*pxGroup, Tolva_PFX_Group::kuSoftLimitParameterHash, kuSoftLimit);
    AddUInt(*pxGroup, Tolva_PFX_Group::kuHardLimitParameterHash, kuHardLimit);
    Tolva_Value xTemplate;
    // The same hash the effect template was written under, which is how the group finds the effect
    // it limits.
    xTemplate.SetValue(Tolva_GetHashID(kszEffect));
    pxGroup->AddParameter(Tolva_GetHashID("EffectTemplate"), xTemplate);
    pxType->GetBlueprints().Insert(uGroup, pxGroup);
    Tolva_Chunk_Blueprints::Create(out, uType);
    Tolva_Blueprint_System::DestroyType(uType);
}

void WriteEntities(Tolva_Chunk_Stream& out)
{
    // Guids run up from kuFirstGuid and the entities stand 3 apart along x: the first, 13100, at x
    // = 4 and the second, 13101, at x = 7. Raising kuEntities takes up further guids.
    for (unsigned int u = 0; u < kuEntities; ++u)
    {
        Tolva_ServerEntity_PFX_Effect xEffect(kuFirstGuid + u);
        xEffect.InitialisePositionAndOrientation(Tolva_Vector_3(4.0f + 3.0f * static_cast<float>(u), 0.0f, 12.0f), Tolva_Matrix_3x3());
        Tolva_Entity_PFX_Effect_Data xData;
        xData.m_uEffectHash = Tolva_GetHashID(kszEffect);
        xData.m_uFlags = Tolva_Entity_PFX_Effect_Data::kuFlagStartsActive;
        Tamber4_ParticleSourceSamples::DressEffectData(xData);
        // Only the second entity gets a spawn box; the first keeps the default volume. The six
        // numbers are low and high pairs: -1 to 1, 0 to 0.5 and -1 to 1.
        if (u == 1)
        {
            xData.m_xVolume.m_iType = Tolva_PFX_Volume::TYPE_BOX;
            float const afBox[6] = {-1.0f, 1.0f, 0.0f, 0.5f, -1.0f, 1.0f};
            for (unsigned int v = 0; v < 6; ++v)
                xData.m_xVolume.m_afShape[v] = afBox[v];
        }
        // The data must be complete here, plane and volume included, because the entity is written
        // out just below.
        xEffect.SetData(xData);
        xEffect.SetEntityActive(true);
        Tamber4_WorldSamples::WriteServerHalf(out, xEffect);
    }
}
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    // Templates go first, then the group and the entities that refer to the effect by its hash, so
    // a reader going through the stream in order meets the effect before its users.
    WriteTemplates(out);
    WriteGroups(out);
    WriteEntities(out);
}
} // namespace Tamber4_PFXSamples

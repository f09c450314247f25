/*
 * Fills a chunk stream with linked effect records: a spark burst, two sound events that share one
 * wave, and the blueprints that tie them to contacts, a floor surface and a footfall event.
 * Records refer to each other by the hash of a name, so both sides must hash the same string.
 * Particle and sound records are built as locals and written directly. Blueprints go through
 * Tolva_Blueprint_System instead: each type is created, filled, written by its type hash and
 * destroyed before the next begins.
 */
#include "Tools/ContentBuilder/tamber4_collision_effect_samples.h"
#include "Tools/ContentBuilder/tamber4_decal_samples.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_PFX.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SoundEvent.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Flags.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

namespace Tamber4_CollisionEffectSamples
{
namespace
{
constexpr unsigned int kuCollisionEffectType = Tolva_GetHashID("CollisionEffect");
constexpr unsigned int kuSurfaceType = Tolva_GetHashID("SurfaceType");
constexpr unsigned int kuAnimationEventType = Tolva_GetHashID("AnimationEvent");
// The event's "only on the ground" switch.
constexpr unsigned int kuOnlyOnGround = 0xEF6D77D2u;
// These numbers are passed as parameter names as they stand, with no further hashing.
constexpr unsigned int kuImpactSound = 0xA0D8F2BCu;
constexpr unsigned int kuSlidingSound = 0x6244A075u;
constexpr unsigned int kuDecalSet = Tolva_GetHashID("DecalSet");
constexpr unsigned int kuMinimumSpeed = 0x90776DFBu;
// Slower contacts (a crate settling) make nothing; each faster one its own effect.
constexpr float kfCrateMinimumSpeed = 1.5f;
// The sample level's own decal set.
constexpr unsigned int kuCrateDecalSet = Tolva_GetHashID(Tamber4_DecalSamples::kszCrateScuffs);

// Hashes neither argument, so callers pass finished hashes for both. The value is stored as an
// unsigned int, which is why float and bool parameters are set through a Tolva_Value of their own.
void CollisionSamples_SetHash(Tolva_Blueprint& rxBlueprint, unsigned int uName, unsigned int uValue)
{
    Tolva_Value xValue;
    xValue.SetValue(uValue);
    rxBlueprint.AddParameter(uName, xValue);
}

// The table's key and the blueprint's own first ID are the same name hash. The blueprint is
// inserted empty and filled through the returned reference, which must happen before the type's
// chunk is written.
Tolva_Blueprint& CollisionSamples_Add(Tolva_BlueprintType& rxType, char const* szName)
{
    auto* const pxBlueprint = new Tolva_Blueprint();
    pxBlueprint->SetHashIDs(Tolva_GetHashID(szName), 0);
    rxType.GetBlueprints().Insert(Tolva_GetHashID(szName), pxBlueprint);
    return *pxBlueprint;
}

void WriteSpark(Tolva_Chunk_Stream& out)
{
    Tolva_PFX_Source_Template burst;
    burst.m_uParticleTemplateHash = Tolva_GetHashID("spark_glow");
    burst.m_uMaxParticles = 6;
    burst.m_fReleaseRateScale = 1.0f;
    burst.m_fSourceLifetime = 0.2f;
    // Both keys of each graph hold the same value, so rate, speed and spread stay constant from 0
    // to 1. A rate of 30 over the lifetime of 0.2 gives 30 x 0.2 = 6 particles, exactly the
    // maximum set above.
    burst.m_xReleaseRateGraph.Initialise(2, 30.0f, 30.0f, 0.0f, 1.0f);
    burst.m_xReleaseProbabilityGraph.Initialise(2, 1.0f, 1.0f, 0.0f, 1.0f);
    burst.m_xSpeedGraph.Initialise(2, 3.0f, 3.0f, 0.0f, 1.0f);
    burst.m_xDirectionSpreadGraph.Initialise(2, Tolva_Vector_3(0.4f, 0.4f, 1.0f), Tolva_Vector_3(0.4f, 0.4f, 1.0f), 0.0f, 1.0f);
    burst.m_xAccelerationStrengthGraph.Initialise(2, 9.8f, 9.8f, 0.0f, 1.0f);
    // Positive y points down here, as up is -y.
    burst.m_xGravity = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
    burst.m_uFlags = Tolva_PFX_SourceFlags::kuGravity;
    Tolva_Chunk_PFX_SourceTemp::Create(out, Tolva_GetHashID("crate_spark_burst"), "crate_spark_burst", burst,
                                       Tolva_PFX_Source_Template::kiMaxVersion);
    Tolva_PFX_Effect_Template spark;
    spark.m_xSources.resize(1);
    spark.m_xSources[0].m_uTemplateHash = Tolva_GetHashID("crate_spark_burst");
    // Outlasts the source's 0.2 by 0.4, time for sparks already released.
    spark.m_fDuration = 0.6f;
    Tolva_Chunk_PFX_EffectTemp::Create(out, Tolva_GetHashID(kszSpark), kszSpark, spark, Tolva_PFX_Effect_Template::kiMaxVersion);
}

void WriteKnock(Tolva_Chunk_Stream& out)
{
    // Both events below hold this local's address, so it has to stay in scope until the second
    // event is written.
    Tolva_Sound_Sample xWave(Tolva_GetHashID("crate_knock_wave"));
    xWave.m_uWaveHash = Tolva_GetHashID("yard_generator_start.wav");
    Tolva_Chunk_SoundEvent_Sample::Create(out, "crate_knock_wave", xWave);
    Tolva_Sound_Event xKnock(Tolva_GetHashID(kszKnock));
    xKnock.m_xSounds.push_back(&xWave);
    xKnock.m_uMaxInstances = 4;
    xKnock.m_fMaxOuterRadius = 40.0f;
    Tolva_Chunk_SoundEvent_Event::Create(out, kszKnock, xKnock, "sfx");
    // The footfall: the same wave, quieter and nearer.
    Tolva_Sound_Event xFootfall(Tolva_GetHashID(kszFootfallSound));
    xFootfall.m_xSounds.push_back(&xWave);
    xFootfall.m_uMaxInstances = 2;
    xFootfall.m_fMaxOuterRadius = 15.0f;
    Tolva_Chunk_SoundEvent_Event::Create(out, kszFootfallSound, xFootfall, "sfx");
}

void WriteBlueprints(Tolva_Chunk_Stream& out)
{
    Tolva_BlueprintType* const pxEffects = Tolva_Blueprint_System::CreateType(kuCollisionEffectType);
    // The buckets are allocated before the first insert.
    pxEffects->GetBlueprints().AllocateBuckets(4);
    // The two effects get identical parameters and differ only in name, so the concrete one can be
    // tuned on its own.
    for (char const* szName : {kszCrateEffect, kszCrateOnConcrete})
    {
        Tolva_Blueprint& rxEffect = CollisionSamples_Add(*pxEffects, szName);
        CollisionSamples_SetHash(rxEffect, Tolva_GetHashID("PFX.00"), Tolva_GetHashID(kszSpark));
        CollisionSamples_SetHash(rxEffect, kuImpactSound, Tolva_GetHashID(kszKnock));
        CollisionSamples_SetHash(rxEffect, kuSlidingSound, Tolva_GetHashID(kszKnock));
        CollisionSamples_SetHash(rxEffect, kuDecalSet, kuCrateDecalSet);
        Tolva_Value xMinimum;
        xMinimum.SetValue(kfCrateMinimumSpeed);
        rxEffect.AddParameter(kuMinimumSpeed, xMinimum);
    }
    // A footfall's contact: its sound alone (no sparks, no scuff).
    CollisionSamples_SetHash(CollisionSamples_Add(*pxEffects, kszFootstepEffect), kuImpactSound, Tolva_GetHashID(kszFootfallSound));
    // Create receives only the type's hash, not the blueprints, so it must run after the type is
    // filled and before it is destroyed.
    Tolva_Chunk_Blueprints::Create(out, kuCollisionEffectType);
    Tolva_Blueprint_System::DestroyType(kuCollisionEffectType);

    Tolva_BlueprintType* const pxSurfaces = Tolva_Blueprint_System::CreateType(kuSurfaceType);
    pxSurfaces->GetBlueprints().AllocateBuckets(1);
    Tolva_Blueprint& rxConcrete = CollisionSamples_Add(*pxSurfaces, kszFloorSurface);
    // The parameter's name is itself an effect's hash: looking up kszCrateEffect on this surface
    // yields kszCrateOnConcrete.
    CollisionSamples_SetHash(rxConcrete, Tolva_GetHashID(kszCrateEffect), Tolva_GetHashID(kszCrateOnConcrete));
    Tolva_Chunk_Blueprints::Create(out, kuSurfaceType);
    Tolva_Blueprint_System::DestroyType(kuSurfaceType);

    // The footfall event the player's walk raises: the contact of the foot
    // with the ground below it, only while on the ground.
    Tolva_BlueprintType* const pxEvents = Tolva_Blueprint_System::CreateType(kuAnimationEventType);
    pxEvents->GetBlueprints().AllocateBuckets(1);
    Tolva_Blueprint& rxFootfall = CollisionSamples_Add(*pxEvents, kszFootfallEvent);
    // The string that names the effects' blueprint type serves here as a parameter name.
    CollisionSamples_SetHash(rxFootfall, Tolva_GetHashID("CollisionEffect"), Tolva_GetHashID(kszFootstepEffect));
    Tolva_Value xOnlyOnGround;
    // Set directly as a bool, since CollisionSamples_SetHash would turn it into the unsigned value
    // 1.
    xOnlyOnGround.SetValue(true);
    rxFootfall.AddParameter(kuOnlyOnGround, xOnlyOnGround);
    Tolva_Chunk_Blueprints::Create(out, kuAnimationEventType);
    Tolva_Blueprint_System::DestroyType(kuAnimationEventType);
}
} // namespace

// Writes the sparks and sounds ahead of the blueprints that name them.
void Write(Tolva_Chunk_Stream& out)
{
    WriteSpark(out);
    WriteKnock(out);
    WriteBlueprints(out);
}
} // namespace Tamber4_CollisionEffectSamples

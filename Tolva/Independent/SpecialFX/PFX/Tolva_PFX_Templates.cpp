/*
 * Loads and stores particle, source, effect and trail templates as versioned binary records. Each
 * class gets its Read and Write from one macro, which wraps the stream and hands it to that
 * class's transfer function; shared parts such as textures and volumes have functions of their
 * own. The order of the calls is the stored layout, so moving or adding one changes the format
 * unless a version test guards it. Steps under kbReading run only on loading: they size lists,
 * fill in what older versions lack and derive values that are not stored.
 */
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_RecordTransfer.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"

// One description of each record serves reading and writing: the transfer
// functions below walk the fields in stored order through a reader or a writer.
namespace Tolva_PFX_Templates_Local
{
namespace
{
// The transfer functions use the same calls on both types: V for plain values, B for bools, G for
// graphs, S for the texture name and Count for list lengths.
typedef Tolva_RecordTransfer_Reader Reader;
typedef Tolva_RecordTransfer_Writer Writer;

template <class A>
bool TransferVolume(A& a, Tolva_PFX_Volume& rx)
{
    // The type has to come first: when reading, the value just loaded decides how many shape
    // values follow.
    a.V(rx.m_iType);
    a.V(rx.m_uFlags);
    for (unsigned int u = 0; u < Tolva_PFX_Volume::GetNumShapeValues(rx.m_iType); ++u)
        a.V(rx.m_afShape[u]);
    return a.Ok();
}

template <class A>
bool TransferTextureFrames(A& a, Tolva_PFX_TextureInfo& rx)
{
    unsigned int uCollectionVersion = 1, uFrames = static_cast<unsigned int>(rx.m_xFrames.size());
    a.V(uCollectionVersion);
    // 20 is the size in bytes of one stored frame, five floats of four bytes.
    if (!a.Count(uFrames, 20))
        return false;
    // When writing, the count came from this list, so the loop below matches it without a resize.
    if (A::kbReading)
        rx.m_xFrames.resize(uFrames);
    for (Tolva_PFX_TextureFrame& rxFrame : rx.m_xFrames)
    {
        a.V(rxFrame.m_fLeft);
        a.V(rxFrame.m_fTop);
        a.V(rxFrame.m_fRight);
        a.V(rxFrame.m_fBottom);
        a.V(rxFrame.m_fStart);
    }
    return a.Ok();
}

// Written at version 4; older data carries fewer fields.
template <class A>
bool TransferTextureInfo(A& a, Tolva_PFX_TextureInfo& rx)
{
    // A writer keeps the 4 and so takes the newest branch of each test below; a reader replaces it
    // with the stored version.
    unsigned int uVersion = 4;
    a.V(uVersion);
    if (uVersion < 1 || uVersion > 4)
        return a.Ok();
    a.S(rx.m_xTextureName);
    // The index is not stored: it is looked up at load time from the hash of the name without its
    // extension.
    if (A::kbReading)
        rx.m_iTextureIndex = Tolva_Texture_Management::GetIndexFromHashID(Tolva_GetHashID_IgnoreExtension(rx.m_xTextureName.c_str()));
    // The enum travels through a 32-bit copy to fix its stored width. When writing, the assignment
    // back changes nothing.
    uint32_t uMode = static_cast<uint32_t>(rx.m_eTranslucencyMode);
    a.V(uMode);
    rx.m_eTranslucencyMode = static_cast<TOLVA_TRANSLUCENCY_MODE>(uMode);
    if (!TransferTextureFrames(a, rx))
        return false;
    if (uVersion >= 3)
        a.G(rx.m_xFrameRateGraph);
    else
    {
        // Versions 1 and 2 hold a single frame rate in place of the graph, and SetFPS takes it
        // over. The value is still transferred in its place so that the flags after it line up.
        float fRate = 0.0f;
        a.V(fRate);
        if (A::kbReading)
            rx.SetFPS(fRate);
    }
    a.B(rx.m_bLoop);
    a.B(rx.m_bPingPong);
    a.B(rx.m_bFrameRateDriven);
    if (uVersion >= 2)
        a.B(rx.m_bCrossfade);
    if (uVersion >= 3)
        a.V(rx.m_fSpeedFloor);
    if (uVersion >= 4)
        a.B(rx.m_bRandomStartFrame);
    return a.Ok();
}

template <class A>
bool TransferParticleLooks(A& a, Tolva_PFX_Particle_Template& rx)
{
    a.V(rx.m_fLifetime);
    a.V(rx.m_fRandomExtraLifetime);
    a.V(rx.m_fBlurTime);
    a.V(rx.m_fInitialAngle);
    a.V(rx.m_uAngleSteps);
    // Here the full distance precedes the zero distance; trails store the two the other way round.
    a.V(rx.m_fNearFadeFullDistance);
    a.V(rx.m_fNearFadeZeroDistance);
    a.V(rx.m_uFlags);
    a.V(rx.m_fFarFadeStartDistance);
    a.V(rx.m_fFarCullDistance);
    a.V(rx.m_fSoftDepthFade);
    a.V(rx.m_uSoundEventHash);
    a.V(rx.m_xPivot.x);
    a.V(rx.m_xPivot.y);
    a.V(rx.m_fRandomAngleRange);
    return a.Ok();
}

template <class A>
bool TransferParticleSkins(A& a, Tolva_PFX_Particle_Template& rx, int iVersion)
{
    // Up to version 27 a particle has one skin hash and no weight. Reading makes a list of one,
    // with the weight ParticleSkin starts with; writing such a version keeps only the first skin.
    if (iVersion <= 27)
    {
        Tolva_PFX_ParticleSkin xSkin;
        if (!A::kbReading && !rx.m_xSkins.empty())
            xSkin = rx.m_xSkins[0];
        a.V(xSkin.m_uSkinHash);
        if (A::kbReading)
            rx.m_xSkins.assign(1, xSkin);
    }
    else
    {
        unsigned int uSkins = static_cast<unsigned int>(rx.m_xSkins.size());
        if (!a.Count(uSkins, 8))
            return false;
        if (A::kbReading)
            rx.m_xSkins.resize(uSkins);
        for (Tolva_PFX_ParticleSkin& rxSkin : rx.m_xSkins)
        {
            a.V(rxSkin.m_uSkinHash);
            a.V(rxSkin.m_uWeight);
        }
    }
    // Entries without a hash go only after the whole list has been consumed. Local skin indices
    // therefore refer to the shortened list, which can be empty.
    if (A::kbReading)
        std::erase_if(rx.m_xSkins, [](Tolva_PFX_ParticleSkin const& rxSkin) { return rxSkin.m_uSkinHash == 0; });
    return a.Ok();
}

template <class A>
bool TransferParticleMesh(A& a, Tolva_PFX_Particle_Template& rx, int iVersion)
{
    // Versions 25 and 26 have the mesh block but not these two values, which are carried through
    // so that the rest stays aligned.
    if (iVersion >= 27)
    {
        a.V(rx.m_afUnused[0]);
        a.V(rx.m_afUnused[1]);
    }
    if (!TransferParticleSkins(a, rx, iVersion))
        return false;
    a.G(rx.m_xMeshScaleGraph);
    a.G(rx.m_xMeshScaleRandomnessGraph);
    a.G(rx.m_xMeshRotationGraph);
    a.G(rx.m_xMeshRotationRandomnessGraph);
    a.V(rx.m_uMeshFlags);
    return a.Ok();
}

void ParticleAfterRead(Tolva_PFX_Particle_Template& rx, int iVersion)
{
    rx.m_uMeshFlags &= ~Tolva_PFX_Particle_Template::kuMeshFlagForward;
    // The record holds skin hashes but no global indices, so a newly read mesh template makes the
    // existing lookup out of date.
    if (rx.m_uMeshFlags & Tolva_PFX_Particle_Template::kuMeshFlagMeshes)
        Tolva_PFX_System::InvalidateSkinIndexLookup();
    // Bits that older data may not turn on: up to version 28 both are cleared, version 29 keeps
    // 0x00080000, and from version 30 both are taken as stored.
    if (iVersion <= 28)
        rx.m_uFlags &= ~(0x00080000u | 0x10000000u);
    else if (iVersion == 29)
        rx.m_uFlags &= ~0x10000000u;
}

template <class A>
bool TransferParticle(A& a, Tolva_PFX_Particle_Template& rx, int iVersion)
{
    // Tested before the first field, so a rejected version leaves the template untouched and
    // writes nothing.
    if (iVersion < Tolva_PFX_Particle_Template::kiMinVersion || iVersion > Tolva_PFX_Particle_Template::kiMaxVersion)
        return false;
    a.G(rx.m_xColourGraph);
    if (iVersion >= 24)
        a.G(rx.m_xAlphaRampGraph);
    a.G(rx.m_xSizeGraph);
    a.G(rx.m_xRotationGraph);
    a.G(rx.m_xSizeRandomnessGraph);
    // The short-circuit order is also the stored order: texture first, then looks. The test of Ok
    // keeps a failed read from going on to choose a texture layout.
    if (!a.Ok() || !TransferTextureInfo(a, rx.m_xTexture) || !TransferParticleLooks(a, rx))
        return false;
    if (iVersion >= 25 && !TransferParticleMesh(a, rx, iVersion))
        return false;
    if (A::kbReading)
        ParticleAfterRead(rx, iVersion);
    return true;
}

// Later graphs were placed in the middle of the list, not at its end. Version 9 has the drag graph
// but no acceleration graph; version 10 has both.
template <class A>
void TransferSourceGraphs(A& a, Tolva_PFX_Source_Template& rx, int iVersion)
{
    a.G(rx.m_xSpeedGraph);
    a.G(rx.m_xDirectionGraph);
    a.G(rx.m_xSpeedRandomnessGraph);
    a.G(rx.m_xDirectionSpreadGraph);
    a.G(rx.m_xReleaseRateGraph);
    a.G(rx.m_xReleaseProbabilityGraph);
    a.G(rx.m_xAccelerationStrengthGraph);
    if (iVersion >= 10)
        a.G(rx.m_xAccelerationGraph);
    a.G(rx.m_xNoiseStrengthGraph);
    if (iVersion >= 9)
        a.G(rx.m_xDragGraph);
}

template <class A>
bool TransferSource(A& a, Tolva_PFX_Source_Template& rx, int iVersion)
{
    if (iVersion < Tolva_PFX_Source_Template::kiMinVersion || iVersion > Tolva_PFX_Source_Template::kiMaxVersion)
        return false;
    TransferSourceGraphs(a, rx, iVersion);
    a.V(rx.m_xGravity);
    a.V(rx.m_uParticleTemplateHash);
    a.V(rx.m_fSourceLifetime);
    // Version 8 stores drag as one number at this place. Reading builds the graph from it; writing
    // takes the graph's value at time 0, so any change over time is lost.
    if (iVersion == 8)
    {
        float fDrag = rx.m_xDragGraph.GetValueAtTime_Discrete(0.0f);
        a.V(fDrag);
        if (A::kbReading)
            rx.m_xDragGraph.Initialise(1, fDrag, fDrag, 0.0f, 1.0f);
    }
    a.V(rx.m_fBounceRestitution);
    a.V(rx.m_fBounceFriction);
    a.V(rx.m_fTimeScale);
    a.V(rx.m_fInheritedVelocityFactor);
    a.V(rx.m_fNoiseFrequency);
    for (float& rf : rx.m_afUnused)
        a.V(rf);
    a.V(rx.m_uMaxParticles);
    a.V(rx.m_iSpawnSourceIndex);
    a.V(rx.m_fWindFactor);
    a.V(rx.m_uFlags);
    if (iVersion >= 11)
        a.V(rx.m_uPresimulationSteps);
    if (iVersion >= 12)
        a.V(rx.m_xRandomOrientationRange);
    if (iVersion >= 13)
        a.V(rx.m_uMaxBounces);
    // Without a stored reference size, 1 makes GetReleaseRateScale use the volume's size or area
    // as it is.
    if (iVersion >= 14)
        a.V(rx.m_fVolumeReferenceSize);
    else if (A::kbReading)
        rx.m_fVolumeReferenceSize = 1.0f;
    if (!a.Ok())
        return false;
    // Runs only after a complete read, as it may lower m_uMaxParticles; the template then no
    // longer holds the stored number.
    if (A::kbReading)
        rx.CalculateOptimisedReleaseRateScale();
    return true;
}

template <class A>
bool TransferSourceRecord(A& a, Tolva_PFX_SourceRecord& rxSource, int iVersion)
{
    a.V(rxSource.m_uTemplateHash);
    a.V(rxSource.m_xPosition);
    a.V(rxSource.m_xOrientation.m);
    a.V(rxSource.m_fStartDelay);
    // The result can be dropped here because the Ok at the end covers the volume too.
    TransferVolume(a, rxSource.m_xVolume);
    a.V(rxSource.m_iUnused);
    a.V(rxSource.m_cTrailSourceIndex);
    a.B(rxSource.m_bTrailSource);
    if (iVersion >= 21)
        a.B(rxSource.m_bHighEndOnly);
    return a.Ok();
}

template <class A>
void TransferEffectLight(A& a, Tolva_PFX_Effect_Template& rx, int iVersion)
{
    a.G(rx.m_xLightColourGraph);
    a.G(rx.m_xLightRadiusGraph);
    a.V(rx.m_iLightSourceIndex);
    a.V(rx.m_fLightFalloffExponent);
    a.V(rx.m_fLightFullBrightnessFraction);
    a.V(rx.m_fLightFarFadeDistance);
    a.V(rx.m_fLightFarFadeLength);
    if (iVersion >= 22)
    {
        a.V(rx.m_fLightNearFadeDistance);
        a.V(rx.m_fLightNearFadeLength);
    }
}

template <class A>
bool TransferEffectTail(A& a, Tolva_PFX_Effect_Template& rx)
{
    a.V(rx.m_fDuration);
    a.V(rx.m_uFlags);
    // A list of pairs that is not kept. Writing stores a count of 0; reading steps over the
    // entries, 8 bytes each, to reach the sound hash.
    unsigned int uSkipped = 0;
    if (!a.Count(uSkipped, 8))
        return false;
    for (unsigned int u = 0; u < uSkipped; ++u)
    {
        unsigned int auPair[2] = {};
        a.V(auPair);
    }
    a.V(rx.m_uSoundEventHash);
    a.V(rx.m_fLightingDesaturation);
    return a.Ok();
}

template <class A>
bool TransferEffect(A& a, Tolva_PFX_Effect_Template& rx, int iVersion)
{
    if (iVersion < Tolva_PFX_Effect_Template::kiMinVersion || iVersion > Tolva_PFX_Effect_Template::kiMaxVersion)
        return false;
    TransferEffectLight(a, rx, iVersion);
    unsigned int uSources = rx.GetSourceCount();
    // The stream is checked before the count is used, since the count sizes the source list.
    if (!a.Ok() || !a.Count(uSources, 66))
        return false;
    if (A::kbReading)
        rx.m_xSources.resize(uSources);
    for (Tolva_PFX_SourceRecord& rxSource : rx.m_xSources)
        if (!TransferSourceRecord(a, rxSource, iVersion))
            return false;
    if (!TransferEffectTail(a, rx))
        return false;
    if (A::kbReading)
    {
        rx.m_uFlags &= ~0x20u;
        // High-end sources are dropped on other systems only now, because each record had to be
        // consumed from the stream first. Later sources move down, and writing this template again
        // would omit the dropped ones.
        if (!Tolva_PFX_System::s_bHighEndSystem)
            std::erase_if(rx.m_xSources, [](Tolva_PFX_SourceRecord const& rxSource) { return rxSource.m_bHighEndOnly; });
    }
    return true;
}

template <class A>
void TransferTrailShape(A& a, Tolva_PFX_Trail_Template& rx)
{
    a.G(rx.m_xOffsetGraph);
    a.V(rx.m_xOffsetDirection);
    a.G(rx.m_xNoiseGraph);
    a.V(rx.m_afNoiseFrequency[0]);
    a.V(rx.m_afNoiseFrequency[1]);
    a.V(rx.m_fNoiseTimeScale);
    a.G(rx.m_xPathOffsetGraph);
    a.V(rx.m_fPathOffsetFrequency);
}

template <class A>
bool TransferTrail(A& a, Tolva_PFX_Trail_Template& rx, int iVersion)
{
    if (iVersion < Tolva_PFX_Trail_Template::kiMinVersion || iVersion > Tolva_PFX_Trail_Template::kiMaxVersion)
        return false;
    TransferTrailShape(a, rx);
    if (!a.Ok() || !TransferTextureInfo(a, rx.m_xTexture))
        return false;
    a.V(rx.m_fTextureScroll);
    a.G(rx.m_xColourGraph);
    a.G(rx.m_xAlphaGraph);
    a.G(rx.m_xWidthGraph);
    a.G(rx.m_xWidthWaveGraph);
    a.V(rx.m_fWidthWaveSpeed);
    a.V(rx.m_fWidthWaveFrequency);
    a.V(rx.m_fMinimumLength);
    // Before version 9 there is one length, which then serves as both minimum and maximum.
    if (iVersion >= 9)
        a.V(rx.m_fMaximumLength);
    else if (A::kbReading)
        rx.m_fMaximumLength = rx.m_fMinimumLength;
    // The order of this list is the stored order, not just a grouping: swapping two entries would
    // exchange their values in existing data.
    for (float* pf : {&rx.m_fElementSpacing, &rx.m_fDuration, &rx.m_fLifetime, &rx.m_fElementRate, &rx.m_fNearFadeZeroDistance,
                      &rx.m_fNearFadeFullDistance, &rx.m_fFarFadeStartDistance, &rx.m_fFarFadeZeroDistance})
        a.V(*pf);
    a.V(rx.m_uFlags);
    return a.Ok();
}
} // namespace
} // namespace Tolva_PFX_Templates_Local

// Write casts away const because the transfer functions take a plain reference for both
// directions. That holds only while each change to the template's values stays behind kbReading.
// Read passes the function's result on; Write discards it.
#define TOLVA_PFX_TEMPLATE_IO(CLASS, FUNCTION)                                                                                  \
    bool CLASS::Read(Tolva_RecordReader& rxIn, int iVersion)                                                                  \
    {                                                                                                                          \
        Tolva_PFX_Templates_Local::Reader xReader{rxIn};                                                                      \
        return Tolva_PFX_Templates_Local::FUNCTION(xReader, *this, iVersion);                                                 \
    }                                                                                                                          \
    void CLASS::Write(Tolva_Chunk_Stream& rxOut, int iVersion) const                                                          \
    {                                                                                                                          \
        Tolva_PFX_Templates_Local::Writer xWriter{rxOut};                                                                     \
        Tolva_PFX_Templates_Local::FUNCTION(xWriter, const_cast<CLASS&>(*this), iVersion);                                   \
    }

TOLVA_PFX_TEMPLATE_IO(Tolva_PFX_Particle_Template, TransferParticle)
TOLVA_PFX_TEMPLATE_IO(Tolva_PFX_Source_Template, TransferSource)
TOLVA_PFX_TEMPLATE_IO(Tolva_PFX_Effect_Template, TransferEffect)
TOLVA_PFX_TEMPLATE_IO(Tolva_PFX_Trail_Template, TransferTrail)
#undef TOLVA_PFX_TEMPLATE_IO

void Tolva_PFX_Source_Template::CalculateOptimisedReleaseRateScale()
{
    // Must run once per read, on the stored count: a second run would see the capped count and set
    // the scale back to 0.5.
    float const fHalf = static_cast<float>(m_uMaxParticles) * 0.5f;
    // The scale turns the stored count into half of it, but no more than the cap. A count of four
    // times the cap gives 0.25, and 1.5 times the cap gives 0.5. A count of 0 takes the 0.5
    // branch, so nothing is divided by zero.
    m_fReleaseRateScale = fHalf > static_cast<float>(kuMaxParticlesCap) ? static_cast<float>(kuMaxParticlesCap) / static_cast<float>(m_uMaxParticles) : 0.5f;
    // Lowered only after the scale has been worked out from the full count.
    if (m_uMaxParticles > kuMaxParticlesCap)
        m_uMaxParticles = kuMaxParticlesCap;
}

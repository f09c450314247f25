// The templates' lookups: texture frames at an age, weighted skins, release
// rate scales and the effect template's copies.
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_PFX.h"
#include "Tolva/Independent/Core/Tolva_Random.h"

#include <algorithm>
#include <cmath>

namespace Tolva_PFX_TemplateLookups_Local
{
namespace
{
// What a texture without frames draws: the whole texture.
constexpr Tolva_PFX_TextureFrame kxLookupsWholeTexture{0.0f, 0.0f, 1.0f, 1.0f, 0.0f};

// The age a ping-pong time-driven animation reads its frames at.
float LookupsFoldAge(float fAge)
{
    // The first half of the life runs the frames forward and the second half runs them back: ages
    // 0.25 and 0.75 both read at 0.5, and age 0.5 reads at 1, the end of the animation.
    return std::min(std::max(2.0f * (fAge > 0.5f ? 1.0f - fAge : fAge), 0.0f), 1.0f);
}
} // namespace
} // namespace Tolva_PFX_TemplateLookups_Local

using namespace Tolva_PFX_TemplateLookups_Local;

// Frames played by this age, with a fraction that the crossfade uses as its blend. The age enters
// only through the graph lookup. A graph value of 10, a lifetime of 2 and a speed of 0.75 give a
// count of 15.
float Tolva_PFX_TextureInfo::GetFrameCount(float fAge, float fLifetime, float fRandom) const
{
    float fRate = 1.0f;
    // A floor of 1 means no speed variation. Otherwise fRandom picks a speed between the floor and
    // 1: floor 0.5 with fRandom 0.5 gives 0.75. Values outside 0 to 1 are held at the ends.
    if (m_fSpeedFloor != 1.0f)
        fRate = fRandom <= 0.0f ? m_fSpeedFloor : fRandom >= 1.0f ? 1.0f : m_fSpeedFloor * (1.0f - fRandom) + fRandom;
    return m_xFrameRateGraph.GetValueAtTime_Discrete(fAge) * fLifetime * fRate;
}

// Needs at least two frames, because the modulo would otherwise divide by zero; both callers
// handle shorter lists first. The start offset counts only for looping animations.
unsigned int Tolva_PFX_TextureInfo::GetFrameIndexFromCount(uint32_t uCount, unsigned int uStartOffset) const
{
    uint32_t const uFrames = static_cast<uint32_t>(m_xFrames.size());
    if (m_bPingPong)
    {
        // The end frames are not repeated at the turns: four frames give a cycle of 6, and
        // positions 0 to 5 show frames 0, 1, 2, 3, 2, 1.
        uint32_t const uCycle = 2u * uFrames - 2u;
        // Without looping the position stops at uCycle, which maps to frame 0, so a single
        // ping-pong ends on the frame it began with.
        uint32_t const uPosition = m_bLoop ? (uCount + uStartOffset) % uCycle : std::min(uCount, uCycle);
        return uPosition < uFrames ? uPosition : uCycle - uPosition;
    }
    return m_bLoop ? (uCount + uStartOffset) % uFrames : std::min(uCount, uFrames - 1u);
}

// Does not return null. The pointer leads into m_xFrames or to the shared whole-texture frame, so
// it must not be kept across a change to the frame list.
Tolva_PFX_TextureFrame const* Tolva_PFX_TextureInfo::GetTextureFrameAtTime(float fAge, float fLifetime, float fRandom,
                                                                           unsigned int uStartOffset) const
{
    size_t const uFrames = m_xFrames.size();
    if (uFrames == 0)
        return &kxLookupsWholeTexture;
    if (uFrames == 1)
        return &m_xFrames[0];
    if (m_bFrameRateDriven)
    {
        int32_t const iCount = static_cast<int32_t>(GetFrameCount(fAge, fLifetime, fRandom));
        return &m_xFrames[GetFrameIndexFromCount(static_cast<uint32_t>(iCount), uStartOffset)];
    }
    if (m_bPingPong)
        fAge = LookupsFoldAge(fAge);
    // Searches from the back for the last frame already started, so the start times must ascend.
    // With starts 0, 0.25 and 0.5, age 0.3 gives frame 1. Frame 0 needs no test, as it also serves
    // ages before its own start.
    for (size_t u = uFrames - 1; u >= 1; --u)
        if (m_xFrames[u].m_fStart <= fAge)
            return &m_xFrames[u];
    return &m_xFrames[0];
}

// rfWeight is the share of the first frame; the second gets the rest. Where both pointers name the
// same frame, the weight makes no difference.
void Tolva_PFX_TextureInfo::GetTextureFramesForCrossfadeAtTime(float fAge, float fLifetime, float fRandom,
                                                               Tolva_PFX_TextureFrame const*& rpxFirst,
                                                               Tolva_PFX_TextureFrame const*& rpxSecond, float& rfWeight,
                                                               unsigned int uStartOffset) const
{
    size_t const uFrames = m_xFrames.size();
    rfWeight = 0.0f;
    if (uFrames <= 1)
    {
        rpxFirst = rpxSecond = uFrames ? &m_xFrames[0] : &kxLookupsWholeTexture;
        return;
    }
    if (m_bFrameRateDriven)
    {
        float const fCount = GetFrameCount(fAge, fLifetime, fRandom);
        int32_t const iCount = static_cast<int32_t>(fCount);
        // One minus the fraction of the count: 2.25 gives 0.75, so frame 2 still dominates frame
        // 3.
        rfWeight = std::trunc(fCount) - fCount + 1.0f;
        if (!m_bPingPong && !m_bLoop)
        {
            int32_t const iLast = static_cast<int32_t>(uFrames) - 1;
            // Both indices are held within the list, so once the count reaches the last frame it
            // blends with itself and the animation rests there.
            rpxFirst = &m_xFrames[std::clamp(iCount, 0, iLast)];
            rpxSecond = &m_xFrames[std::min(std::max(iCount + 1, 0), iLast)];
            return;
        }
        rpxFirst = &m_xFrames[GetFrameIndexFromCount(static_cast<uint32_t>(iCount), uStartOffset)];
        // The next count goes through the same mapping, so the blend also crosses the wrap: with
        // four looping frames and no offset, count 3.5 mixes frames 3 and 0 equally.
        rpxSecond = &m_xFrames[GetFrameIndexFromCount(static_cast<uint32_t>(iCount) + 1u, uStartOffset)];
        return;
    }
    if (m_bPingPong)
        fAge = LookupsFoldAge(fAge);
    // The last frame has no successor to blend into. Leaving here also means the search below can
    // read frame u + 1.
    if (fAge >= m_xFrames[uFrames - 1].m_fStart)
    {
        rpxFirst = rpxSecond = &m_xFrames[uFrames - 1];
        return;
    }
    for (size_t u = uFrames - 1; u-- > 0;)
        if (m_xFrames[u].m_fStart < fAge)
        {
            rpxFirst = &m_xFrames[u];
            rpxSecond = &m_xFrames[u + 1];
            // The frame after u starts no earlier than fAge and u starts before it, so the divisor
            // is above zero even when frames share a start time. Starts 0.2 and 0.6 at age 0.3
            // give 0.75.
            rfWeight = 1.0f - (fAge - rpxFirst->m_fStart) / (rpxSecond->m_fStart - rpxFirst->m_fStart);
            return;
        }
    rpxFirst = rpxSecond = &m_xFrames[0];
    rfWeight = 1.0f;
}

void Tolva_PFX_TextureInfo::GetTextureFrames(float fAge, float fLifetime, float fRandom, Tolva_PFX_TextureFrame const*& rpxFirst,
                                             Tolva_PFX_TextureFrame const*& rpxSecond, float& rfWeight, unsigned int uStartOffset) const
{
    // Held to 0 to 1 before either path, so the graph and the start times are read within the
    // particle's life.
    fAge = std::min(std::max(fAge, 0.0f), 1.0f);
    if (m_bCrossfade)
    {
        GetTextureFramesForCrossfadeAtTime(fAge, fLifetime, fRandom, rpxFirst, rpxSecond, rfWeight, uStartOffset);
        return;
    }
    rpxFirst = rpxSecond = GetTextureFrameAtTime(fAge, fLifetime, fRandom, uStartOffset);
    rfWeight = 0.0f;
}

uint8_t Tolva_PFX_Particle_Template::GetRandomLocalSkinIndex() const
{
    return GetRandomLocalSkinIndex(Tolva_Random::s_xSharedGenerator);
}

// Weighted draw over the skins with a hash. Weights 3 and 1 sum to 4: draws 0 to 2 pick the first
// skin and 3 the second. Both loops must skip the same entries, or the draw would not match the
// sum.
uint8_t Tolva_PFX_Particle_Template::GetRandomLocalSkinIndex(Tolva_RandomGenerator& rxGenerator) const
{
    uint32_t uSum = 0;
    for (Tolva_PFX_ParticleSkin const& rxSkin : m_xSkins)
        if (rxSkin.m_uSkinHash != 0)
            uSum += rxSkin.m_uWeight;
    // Index 0 is also the answer when nothing can be drawn; GetGlobalSkinIndexFromLocalIndex then
    // reports whether that slot holds a skin.
    if (uSum == 0)
        return 0;
    // Signed and 64 bits wide, because the loop subtracts unsigned weights until the value drops
    // below zero.
    int64_t iDraw = rxGenerator.GetIntBelow(std::max(uSum, 1u));
    for (size_t u = 0; u < m_xSkins.size(); ++u)
    {
        if (m_xSkins[u].m_uSkinHash == 0)
            continue;
        iDraw -= m_xSkins[u].m_uWeight;
        if (iDraw < 0)
            return static_cast<uint8_t>(u);
    }
    return 0;
}

// The local index counts every entry of m_xSkins, including those without a hash. 0xFFFFFFFF means
// there is no such skin.
uint32_t Tolva_PFX_Particle_Template::GetGlobalSkinIndexFromLocalIndex(uint8_t ucLocalIndex) const
{
    if (ucLocalIndex >= m_xSkins.size() || m_xSkins[ucLocalIndex].m_uSkinHash == 0)
        return 0xFFFFFFFFu;
    return m_xSkins[ucLocalIndex].m_uGlobalSkinIndex;
}

Tolva_PFX_Particle_Template* Tolva_PFX_Source_Template::GetParticleTemplate(bool bApplyOverride) const
{
    return Tolva_PFX_ParticleTemplateStorage::GetTemplateByHash(m_uParticleTemplateHash, bApplyOverride);
}

float Tolva_PFX_Source_Template::GetReleaseRateScale(Tolva_PFX_Volume const& rxVolume) const
{
    // A reference size of 0 would make the rate infinite: such a source is not scaled.
    if (!(m_fVolumeReferenceSize > 0.0f))
        return 1.0f;
    // Surface area wins when both flags are set. A reference size of 4 and an area of 12 triple
    // the release rate.
    if (m_uFlags & kuFlagVolumeAreaRate)
        return rxVolume.GetVolumeApproxSurfaceArea() / m_fVolumeReferenceSize;
    if (m_uFlags & kuFlagVolumeSizeRate)
        return rxVolume.GetVolumeSize() / m_fVolumeReferenceSize;
    return 1.0f;
}

// The copy starts with no users, since the live effects counted in rxOther hold that template and
// not this one. It stays in the same group. A new member has to be added to this list, or copies
// will not carry it over.
Tolva_PFX_Effect_Template::Tolva_PFX_Effect_Template(Tolva_PFX_Effect_Template const& rxOther)
    : m_xSources(rxOther.m_xSources), m_xLightColourGraph(rxOther.m_xLightColourGraph), m_xLightRadiusGraph(rxOther.m_xLightRadiusGraph),
      m_iLightSourceIndex(rxOther.m_iLightSourceIndex), m_fLightFalloffExponent(rxOther.m_fLightFalloffExponent),
      m_fLightFullBrightnessFraction(rxOther.m_fLightFullBrightnessFraction), m_fLightFarFadeDistance(rxOther.m_fLightFarFadeDistance),
      m_fLightFarFadeLength(rxOther.m_fLightFarFadeLength), m_fLightNearFadeDistance(rxOther.m_fLightNearFadeDistance),
      m_fLightNearFadeLength(rxOther.m_fLightNearFadeLength), m_fDuration(rxOther.m_fDuration),
      m_uSoundEventHash(rxOther.m_uSoundEventHash), m_fLightingDesaturation(rxOther.m_fLightingDesaturation),
      m_uFlags(rxOther.m_uFlags), m_iUseCount(0), m_pxGroup(rxOther.m_pxGroup)
{
}

// Overwrites one existing source record. An index out of range on either side leaves the template
// unchanged; the list does not grow.
void Tolva_PFX_Effect_Template::CopySourceData(uint32_t uDestination, Tolva_PFX_Effect_Template const& rxSource, uint32_t uSourceIndex)
{
    if (uDestination < m_xSources.size() && uSourceIndex < rxSource.m_xSources.size())
        m_xSources[uDestination] = rxSource.m_xSources[uSourceIndex];
}

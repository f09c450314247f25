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
typedef Tolva_RecordTransfer_Reader Reader;
typedef Tolva_RecordTransfer_Writer Writer;

template <class A>
bool TransferVolume(A& a, Tolva_PFX_Volume& rx)
{
    a.V(rx.m_iType);
    a.V(rx.m_uFlags);
    for (unsigned int u = 0; u < Tolva_PFX_Volume::GetNumShapeValues(rx.m_iType); ++u)
        a.V(rx.m_afShape[u]);
    return a.Ok();
}

template <class A>
bool TransferTextureInfo(A& a, Tolva_PFX_TextureInfo& rx)
{
    a.V(rx.m_uVersion);
    if (rx.m_uVersion < 1 || rx.m_uVersion > 4)
        return a.Ok();
    a.S(rx.m_xTextureName);
    if (A::kbReading)
        rx.m_iTextureIndex = Tolva_Texture_Management::FindTexture(Tolva_GetHashID_IgnoreExtension(rx.m_xTextureName.c_str()));
    a.V(rx.m_uFrameLayout);
    unsigned int uCollectionVersion = 1, uFrames = static_cast<unsigned int>(rx.m_xFrames.size());
    a.V(uCollectionVersion);
    if (!a.Count(uFrames, 20))
        return false;
    if (A::kbReading)
        rx.m_xFrames.resize(uFrames);
    for (Tolva_PFX_TextureInfo::Frame& rxFrame : rx.m_xFrames)
    {
        for (float& rf : rxFrame.m_afRect)
            a.V(rf);
        a.V(rxFrame.m_fParameter);
    }
    if (rx.m_uVersion >= 3)
        a.G(rx.m_xFrameRate);
    else
    {
        float fRate = rx.m_xFrameRate.GetValueAtTime_Discrete(1.0f);
        a.V(fRate);
        if (A::kbReading)
            rx.SetFPS(fRate);
    }
    for (unsigned int u = 0; u < 3; ++u)
        a.B(rx.m_abFlags[u]);
    if (rx.m_uVersion >= 2)
        a.B(rx.m_abFlags[3]);
    if (rx.m_uVersion >= 3)
        a.V(rx.m_fValue);
    if (rx.m_uVersion >= 4)
        a.B(rx.m_abFlags[4]);
    return a.Ok();
}

template <class A>
bool TransferParticle(A& a, Tolva_PFX_ParticleTemplate& rx, int iVersion)
{
    if (iVersion < Tolva_PFX_ParticleTemplate::kiMinVersion || iVersion > Tolva_PFX_ParticleTemplate::kiMaxVersion)
        return false;
    a.G(rx.m_xColour);
    if (iVersion >= 24)
        a.G(rx.m_xAlphaRamp);
    a.G(rx.m_xSize);
    a.G(rx.m_xRotation);
    a.G(rx.m_xSizeRandom);
    if (!a.Ok() || !TransferTextureInfo(a, rx.m_xTexture))
        return false;
    for (float& rf : rx.m_afStretch)
        a.V(rf);
    a.V(rx.m_uAngleSteps);
    a.V(rx.m_afNearFade[0]);
    a.V(rx.m_afNearFade[1]);
    a.V(rx.m_uFlags);
    a.V(rx.m_afFarFade[0]);
    a.V(rx.m_afFarFade[1]);
    a.V(rx.m_fValue);
    a.V(rx.m_uValue);
    a.V(rx.m_afPivot[0]);
    a.V(rx.m_afPivot[1]);
    a.V(rx.m_fRandomAngleRange);
    if (iVersion >= 25)
    {
        if (iVersion >= 27)
        {
            a.V(rx.m_afMeshValues[0]);
            a.V(rx.m_afMeshValues[1]);
        }
        if (iVersion <= 27)
        {
            Tolva_PFX_ParticleTemplate::Skin xSkin;
            if (!A::kbReading && !rx.m_xSkins.empty())
                xSkin = rx.m_xSkins[0];
            a.V(xSkin.m_uHash);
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
            for (Tolva_PFX_ParticleTemplate::Skin& rxSkin : rx.m_xSkins)
            {
                a.V(rxSkin.m_uHash);
                a.V(rxSkin.m_uWeight);
            }
        }
        if (A::kbReading)
            std::erase_if(rx.m_xSkins, [](Tolva_PFX_ParticleTemplate::Skin const& rxSkin) { return rxSkin.m_uHash == 0; });
        a.G(rx.m_xMeshScale);
        a.G(rx.m_xMeshScaleRandom);
        a.G(rx.m_xMeshRotation);
        a.G(rx.m_xMeshRotationRandom);
        a.V(rx.m_uSkinFlags);
    }
    if (!a.Ok())
        return false;
    if (A::kbReading)
    {
        rx.m_uSkinFlags &= ~2u;
        if (rx.m_uSkinFlags & 1u)
            Tolva_PFX_System::InvalidateSkinIndexLookup();
        if (iVersion <= 28)
            rx.m_uFlags &= ~(0x00080000u | 0x10000000u);
        else if (iVersion == 29)
            rx.m_uFlags &= ~0x10000000u;
    }
    return true;
}

template <class A>
bool TransferSource(A& a, Tolva_PFX_SourceTemplate& rx, int iVersion)
{
    if (iVersion < Tolva_PFX_SourceTemplate::kiMinVersion || iVersion > Tolva_PFX_SourceTemplate::kiMaxVersion)
        return false;
    a.G(rx.m_xGraphA);
    a.G(rx.m_xGraphB);
    a.G(rx.m_xGraphC);
    a.G(rx.m_xGraphD);
    a.G(rx.m_xGraphE);
    a.G(rx.m_xGraphF);
    a.G(rx.m_xForce);
    if (iVersion >= 10)
        a.G(rx.m_xAcceleration);
    a.G(rx.m_xTurbulence);
    if (iVersion >= 9)
        a.G(rx.m_xDrag);
    a.V(rx.m_xGravity);
    a.V(rx.m_uParticleHash);
    a.V(rx.m_fValue);
    if (iVersion == 8)
    {
        float fDrag = rx.m_xDrag.GetValueAtTime_Discrete(0.0f);
        a.V(fDrag);
        if (A::kbReading)
            rx.m_xDrag.Initialise(1, fDrag, fDrag, 0.0f, 1.0f);
    }
    for (float& rf : rx.m_afValues)
        a.V(rf);
    a.V(rx.m_uReleaseCount);
    a.V(rx.m_iValue);
    a.V(rx.m_fWindInfluence);
    a.V(rx.m_uFlags);
    if (iVersion >= 11)
        a.V(rx.m_uValue);
    if (iVersion >= 12)
        a.V(rx.m_xValue);
    if (iVersion >= 13)
        a.V(rx.m_uMaxBounces);
    if (iVersion >= 14)
        a.V(rx.m_fReleaseRateReference);
    if (!a.Ok())
        return false;
    if (A::kbReading)
        rx.CalculateOptimisedReleaseRateScale();
    return true;
}

template <class A>
bool TransferEffect(A& a, Tolva_PFX_EffectTemplate& rx, int iVersion)
{
    if (iVersion < Tolva_PFX_EffectTemplate::kiMinVersion || iVersion > Tolva_PFX_EffectTemplate::kiMaxVersion)
        return false;
    a.G(rx.m_xLightColour);
    a.G(rx.m_xLightIntensity);
    a.V(rx.m_iLightSource);
    for (unsigned int u = 0; u < (iVersion >= 22 ? 6u : 4u); ++u)
        a.V(rx.m_afLight[u]);
    unsigned int uSources = static_cast<unsigned int>(rx.m_xSources.size());
    if (!a.Ok() || !a.Count(uSources, 66))
        return false;
    if (A::kbReading)
        rx.m_xSources.resize(uSources);
    for (Tolva_PFX_EffectTemplate::Source& rxSource : rx.m_xSources)
    {
        a.V(rxSource.m_uTemplateHash);
        a.V(rxSource.m_xPosition);
        for (float& rf : rxSource.m_afOrientation)
            a.V(rf);
        a.V(rxSource.m_fValue);
        TransferVolume(a, rxSource.m_xVolume);
        a.V(rxSource.m_iValue);
        a.V(rxSource.m_ucTrailSource);
        a.B(rxSource.m_bIsTrail);
        if (iVersion >= 21)
            a.B(rxSource.m_bHighEndOnly);
        if (!a.Ok())
            return false;
    }
    a.V(rx.m_fValue);
    a.V(rx.m_uFlags);
    unsigned int uSkipped = 0;
    if (!a.Count(uSkipped, 8))
        return false;
    for (unsigned int u = 0; u < uSkipped; ++u)
    {
        unsigned int auPair[2] = {};
        a.V(auPair);
    }
    a.V(rx.m_uSoundEventHash);
    a.V(rx.m_fValue2);
    if (!a.Ok())
        return false;
    if (A::kbReading)
    {
        rx.m_uFlags &= ~0x20u;
        if (!Tolva_PFX_System::s_bHighEndSystem)
            std::erase_if(rx.m_xSources, [](Tolva_PFX_EffectTemplate::Source const& rxSource) { return rxSource.m_bHighEndOnly; });
    }
    return true;
}

template <class A>
bool TransferTrail(A& a, Tolva_PFX_TrailTemplate& rx, int iVersion)
{
    if (iVersion < Tolva_PFX_TrailTemplate::kiMinVersion || iVersion > Tolva_PFX_TrailTemplate::kiMaxVersion)
        return false;
    a.G(rx.m_xGraphA);
    a.V(rx.m_xVectorA);
    a.G(rx.m_xGraphB);
    for (float& rf : rx.m_afValuesA)
        a.V(rf);
    a.G(rx.m_xGraphC);
    a.V(rx.m_fValueA);
    if (!a.Ok() || !TransferTextureInfo(a, rx.m_xTexture))
        return false;
    a.V(rx.m_fValueB);
    a.G(rx.m_xColour);
    for (Tolva_Graph<float>& rxGraph : rx.m_axGraphs)
        a.G(rxGraph);
    for (unsigned int u = 0; u < 3; ++u)
        a.V(rx.m_afValuesB[u]);
    if (iVersion >= 9)
        a.V(rx.m_afValuesB[3]);
    else if (A::kbReading)
        rx.m_afValuesB[3] = rx.m_afValuesB[2];
    for (float& rf : rx.m_afValuesC)
        a.V(rf);
    a.V(rx.m_uFlags);
    return a.Ok();
}
} // namespace
} // namespace Tolva_PFX_Templates_Local

unsigned int Tolva_PFX_Volume::GetNumShapeValues(int iType)
{
    static constexpr unsigned int ls_auCounts[6] = {0, 6, 1, 3, 2, 3};
    return iType >= 0 && iType <= 5 ? ls_auCounts[iType] : 0u;
}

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

TOLVA_PFX_TEMPLATE_IO(Tolva_PFX_ParticleTemplate, TransferParticle)
TOLVA_PFX_TEMPLATE_IO(Tolva_PFX_SourceTemplate, TransferSource)
TOLVA_PFX_TEMPLATE_IO(Tolva_PFX_EffectTemplate, TransferEffect)
TOLVA_PFX_TEMPLATE_IO(Tolva_PFX_TrailTemplate, TransferTrail)
#undef TOLVA_PFX_TEMPLATE_IO

void Tolva_PFX_SourceTemplate::CalculateOptimisedReleaseRateScale()
{
    float fHalf = static_cast<float>(m_uReleaseCount) * 0.5f;
    m_fReleaseRateScale = fHalf > static_cast<float>(kuMaxReleaseCount) ? static_cast<float>(kuMaxReleaseCount) / fHalf * 0.5f : 0.5f;
    if (m_uReleaseCount > kuMaxReleaseCount)
        m_uReleaseCount = kuMaxReleaseCount;
}

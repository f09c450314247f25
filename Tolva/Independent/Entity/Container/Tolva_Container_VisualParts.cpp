/*
 * Reads and writes the binary records of nine kinds of container part. A record opens with a
 * version number: the readers take older layouts where the range allows, while the writers emit
 * only the newest. Results come back on two channels: false means the data was cut short, while an
 * ended flag means the rest cannot be located, so reading stops and still succeeds. No reader here
 * calls ResetToDefaults, so a field that is not read keeps what the object held before. Fields are
 * stored as bare values in sequence, so each writer must mirror the newest branch of its reader.
 */
#include "Tolva/Independent/Entity/Container/Tolva_Container_VisualParts.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/SpecialFX/Tolva_Corona_System.h"

#include <numbers>

namespace Tolva_Container_VisualParts_Local
{
namespace
{
// The shadow parameters, which the stream reads by itself. False when cut
// short (before or after them); a refused version ends the containing
// record.
bool ReadShadow(Tolva_RecordReader& rxIn, Tolva_ShadowParameters& rxShadow, bool& rbEnded)
{
    // The IsOk test comes first so that a reader that has already failed does not go on to the
    // stream. Success does not mean the shadow was read: callers must look at rbEnded as well.
    return rxIn.IsOk() && Tolva_ContainerRecord::ReadStreamRecord(rxIn, rbEnded, [&](Tolva_Chunk_Stream& rxStream) {
               return rxShadow.ReadFromChunkStream(rxStream);
           });
}

// The lights' records: kind version 0 or 1, the parameters, (1) the shadow
// parameters, the common record.
template <class P>
bool ReadLight(Tolva_Container& rxSelf, Tolva_RecordReader& rxIn, int iNewest, P& rxParam, Tolva_ShadowParameters& rxShadow)
{
    // iNewest is the version of the kind, separate from the one the parameter struct carries for
    // itself. A newly written projector record, for example, is kind version 1 holding parameters
    // of version 3.
    return Tolva_ContainerRecord::ReadKind(rxIn, 0, iNewest, [&](int iVersion) {
        bool bEnded = false;
        // A cut-short parameter record fails at once, before the ended flag is looked at.
        if (!rxParam.ReadFromChunkStream(rxIn, bEnded))
            return false;
        // A version 0 record goes straight from the parameters to the common record, so rxShadow
        // keeps its earlier values. bEnded is tested first because the shadow's position is
        // unknown once the parameters have ended early.
        if (!bEnded && iVersion >= 1 && !ReadShadow(rxIn, rxShadow, bEnded))
            return false;
        // An ended record returns true with the common fields untouched; reading them from an
        // unknown position would fill them with unrelated bytes.
        return bEnded || rxSelf.ReadCommonRecord(rxIn);
    });
}

// The shadow parameters are written whatever iVersion is, while ReadLight expects them only from
// version 1 on. iVersion must therefore be at least 1; both callers pass their kiVersion, which is
// 1.
template <class P>
void WriteLight(Tolva_Container const& rxSelf, Tolva_Chunk_Stream& rxStream, int iVersion, P const& rxParam, Tolva_ShadowParameters const& rxShadow)
{
    rxStream << iVersion;
    rxParam.WriteToChunkStream(rxStream);
    rxShadow.WriteToChunkStream(rxStream);
    rxSelf.WriteCommonRecord(rxStream);
}
} // namespace
} // namespace Tolva_Container_VisualParts_Local

using Tolva_ContainerRecord::ReadKind;
using Tolva_ContainerRecord::ReadParam;

// ---------------------------------------------------------------- mesh

void Tolva_Container_Mesh::ConvertOldAnimFlags()
{
    // The result starts again from 0x0D, the value of kiDefaultAnimationFlags, and old bits that
    // are not tested below are dropped. Example: 0x205 becomes 0x0D | 0x10000 | 0x20000 |
    // 0x1C00000 = 0x1C3000D. Convert a word only once: an old 0 gives 0x0D, and a second pass
    // would take bits 0x1 and 0x4 of that for old flags and give 0x3000D.
    unsigned int const uOld = static_cast<unsigned int>(m_iAnimationFlags);
    unsigned int uNew = 0x0Du;
    if (uOld & 0x1u)
        uNew |= 0x10000u;
    if (uOld & 0x4u)
        uNew |= 0x20000u;
    if (uOld & 0x200u)
        uNew |= 0x1C00000u;
    m_iAnimationFlags = static_cast<int>(uNew);
    // Old bits 0x2 and 0x80 become the two blend members instead of new flag bits. 0x2 wins when
    // both are set, so 0x82 gives true and false. With neither bit set, both members keep their
    // earlier values.
    if (uOld & 0x2u)
    {
        m_bBlendFromPrevious = true;
        m_bBlendKind = false;
    }
    else if (uOld & 0x80u)
    {
        m_bBlendFromPrevious = false;
        m_bBlendKind = true;
    }
}

bool Tolva_Container_Mesh::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    return ReadKind(rxIn, 0, kiVersion, [&](int iVersion) { return ReadMeshRecord(rxIn, iVersion); });
}

bool Tolva_Container_Mesh::ReadMeshRecord(Tolva_RecordReader& rxIn, int iVersion)
{
    // These five words stand in the same place in versions 0 to 8; the layouts part only after
    // them.
    rxIn.Read(m_uSkinHash);
    rxIn.Read(m_uAnimationHash);
    rxIn.Read(m_iAnimationFlags);
    rxIn.Read(m_uRenderFlags);
    rxIn.Read(m_uMeshFlags);
    // Within versions 0 to 3 fields are only appended, so the tests add up: a version 2 record
    // holds the illumination pair and the timer key but no group words, which stay 0xFFFFFFFF in a
    // new object.
    if (iVersion <= 3)
    {
        if (iVersion >= 1)
        {
            rxIn.Read(m_fSelfIllumination);
            rxIn.Read(m_fSelfIllumination2);
        }
        if (iVersion >= 2)
            rxIn.Read(m_uAnimTimerKey);
        if (iVersion >= 3)
        {
            rxIn.Read(m_uCollisionGroups);
            rxIn.Read(m_uCollidesWithGroups);
        }
        // The check comes before the conversion so that flags from an incomplete record are not
        // converted.
        if (!rxIn.IsOk())
            return false;
        ConvertOldAnimFlags();
        return ReadCommonRecord(rxIn);
    }
    // From version 4 the blend members are stored directly and the animation flags are used as
    // read; converting them would throw bits away. The two bools precede the illumination values,
    // which is why this branch cannot share the reads above.
    rxIn.ReadBool(m_bBlendFromPrevious);
    rxIn.ReadBool(m_bBlendKind);
    rxIn.Read(m_fSelfIllumination);
    rxIn.Read(m_fSelfIllumination2);
    rxIn.Read(m_uAnimTimerKey);
    rxIn.Read(m_uCollisionGroups);
    rxIn.Read(m_uCollidesWithGroups);
    if (iVersion >= 5)
        rxIn.Read(m_fVisibilitySwitchDelay);
    if (iVersion >= 6)
        rxIn.Read(m_fAnimationSpeed);
    if (iVersion >= 7)
        rxIn.Read(m_fAnimationStartDelay);
    if (iVersion >= 8)
        rxIn.Read(m_uReserved);
    return rxIn.IsOk() && ReadCommonRecord(rxIn);
}

void Tolva_Container_Mesh::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // An old record is upgraded when saved: its converted flags go out under version 8, so the
    // next read does not convert them again.
    rxStream << kiVersion << m_uSkinHash << m_uAnimationHash << m_iAnimationFlags << m_uRenderFlags << m_uMeshFlags
             << m_bBlendFromPrevious << m_bBlendKind << m_fSelfIllumination << m_fSelfIllumination2 << m_uAnimTimerKey
             << m_uCollisionGroups << m_uCollidesWithGroups << m_fVisibilitySwitchDelay << m_fAnimationSpeed
             << m_fAnimationStartDelay << m_uReserved;
    WriteCommonRecord(rxStream);
}

// ---------------------------------------------------------------- sound event

bool Tolva_Container_SoundEvent::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    return ReadKind(rxIn, 0, kiVersion, [&](int iVersion) {
        // A version 1 record holds just the hash and the flags before the common record; in a new
        // object the trigger size then stays 5 and the start delay 0.
        rxIn.Read(m_uSoundEventHash);
        if (iVersion >= 1)
            rxIn.Read(m_uSoundFlags);
        if (iVersion >= 2)
        {
            rxIn.Read(m_uTriggerShape);
            rxIn.Read(m_fTriggerSize);
        }
        if (iVersion >= 3)
            rxIn.Read(m_fStartDelay);
        return rxIn.IsOk() && ReadCommonRecord(rxIn);
    });
}

void Tolva_Container_SoundEvent::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiVersion << m_uSoundEventHash << m_uSoundFlags << m_uTriggerShape << m_fTriggerSize << m_fStartDelay;
    WriteCommonRecord(rxStream);
}

// ---------------------------------------------------------------- particle effect

bool Tolva_Container_PFX_EffectData::ReadFromChunkStream(Tolva_RecordReader& rxIn, bool& rbEnded)
{
    // The lambda ignores the version because 0 and 1 are read with one layout.
    return ReadParam(rxIn, 0, static_cast<int>(kuVersion), rbEnded, [&](int) {
        // The placement is the part's own; what the record holds is not kept.
        Tolva_Vector_3 xPosition;
        // Both placement values must still be read, into locals, so that the plane fields behind
        // them come from the right position.
        unsigned int uPackedOrientation = 0;
        rxIn.Read(m_uEffectHash);
        rxIn.Read(xPosition);
        rxIn.Read(uPackedOrientation);
        rxIn.Read(m_xPlanePoint);
        rxIn.Read(m_xPlaneNormal);
        rxIn.Read(m_uVolumeKind);
        if (!rxIn.IsOk())
            return false;
        // The respawn delays and flags lie behind the volume data, so they keep their earlier
        // values here. The hash, the plane and the kind found are already stored.
        if (m_uVolumeKind != 0)
        {
            rbEnded = true;
            return true;
        }
        rxIn.Read(m_fRespawnDelayMin);
        rxIn.Read(m_fRespawnDelayMax);
        rxIn.Read(m_uFlags);
        // The spline follows the flags, so the whole struct has been filled by now and only the
        // fields of the enclosing record are given up. A failed read does not set rbEnded, which
        // keeps cut-short data apart from an early end.
        if (rxIn.IsOk() && (m_uFlags & kuFlagSpline) != 0)
            rbEnded = true;
        return rxIn.IsOk();
    });
}

void Tolva_Container_PFX_EffectData::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The identity in the packed quaternion form: w (index 3) is implied,
    // x, y and z are the 10-bit value nearest 0.
    unsigned int const uZero = 511u;
    // The three components start at bits 22, 12 and 2, with the index of the implied one in the
    // lowest two bits: 0x7FC00000 | 0x1FF000 | 0x7FC | 3 = 0x7FDFF7FF.
    unsigned int const uIdentity = 3u | (uZero << 22) | (uZero << 12) | (uZero << 2);
    // The volume kind goes out as 0 and the spline bit is cleared because neither a volume nor a
    // spline is written. Leaving either marker in would make the reader end the record early.
    // Flags of 0x13, for example, are written as 0x03.
    rxStream << kuVersion << m_uEffectHash << Tolva_Vector_3() << uIdentity << m_xPlanePoint << m_xPlaneNormal << 0u
             << m_fRespawnDelayMin << m_fRespawnDelayMax << (m_uFlags & ~kuFlagSpline);
}

bool Tolva_Container_PFX::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    return ReadKind(rxIn, 0, kiVersion, [&](int iVersion) {
        bool bEnded = false;
        if (!m_xEffectData.ReadFromChunkStream(rxIn, bEnded))
            return false;
        // The effect flags, start delay and common fields all lie behind the effect data, so they
        // keep their earlier values when it ends early.
        if (bEnded)
            return true;
        if (iVersion >= 1)
            rxIn.Read(m_uEffectFlags);
        if (iVersion >= 2)
            rxIn.Read(m_fStartDelay);
        return rxIn.IsOk() && ReadCommonRecord(rxIn);
    });
}

void Tolva_Container_PFX::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // Two version words go out: this one for the kind, then the effect data's own.
    rxStream << kiVersion;
    m_xEffectData.WriteToChunkStream(rxStream);
    rxStream << m_uEffectFlags << m_fStartDelay;
    WriteCommonRecord(rxStream);
}

// ---------------------------------------------------------------- corona

void Tolva_Container_Corona_Param::ResetToDefaults()
{
    m_uTextureHash = 0;
    m_fRadius = 1.0f;
    // This default and the maximum angle come from the corona system. The constructor calls this
    // method, so they replace the 0.0f member initialisers.
    m_fVolumetricDepthScale = Tolva_Corona_System::GetDefaultVolumetricDepthScale();
    m_fMaxAngle = Tolva_Corona_System::GetDefaultMaximumAngle();
    m_xColour = Tolva_RGBA(1.0f, 1.0f, 1.0f, 1.0f);
    m_uFlags = 4;
}

bool Tolva_Container_Corona_Param::ReadFromChunkStream(Tolva_RecordReader& rxIn, bool& rbEnded)
{
    return ReadParam(rxIn, 0, kiVersion, rbEnded, [&](int iVersion) {
        rxIn.Read(m_uTextureHash);
        rxIn.Read(m_fRadius);
        rxIn.Read(m_fVolumetricDepthScale);
        rxIn.Read(m_xColour);
        rxIn.Read(m_uFlags);
        // The angle stands last, so a version 0 record simply stops before it and a new object
        // keeps the corona system's default.
        if (iVersion >= 1)
            rxIn.Read(m_fMaxAngle);
        return rxIn.IsOk();
    });
}

void Tolva_Container_Corona_Param::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiVersion << m_uTextureHash << m_fRadius << m_fVolumetricDepthScale << m_xColour << m_uFlags << m_fMaxAngle;
}

bool Tolva_Container_Corona::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    // This kiVersion is the container's, 0, not the parameter struct's, 1. The two are raised
    // independently.
    return ReadParamRecord(rxIn, kiVersion, m_xParam);
}

void Tolva_Container_Corona::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteParamRecord(rxStream, kiVersion, m_xParam);
}

// ---------------------------------------------------------------- light shaft

void Tolva_Container_LightShaft_Param::ResetToDefaults()
{
    // Index 0 is the start of the shaft and 1 its end. By default the radius goes from 0 at
    // distance 0 to 2.5 at distance 10, while the colour goes from white to black.
    m_afEndRadius[0] = 0.0f;
    m_afEndRadius[1] = 2.5f;
    m_afEndDistance[0] = 0.0f;
    m_afEndDistance[1] = 10.0f;
    m_axEndColour[0] = Tolva_RGBA(1.0f, 1.0f, 1.0f, 1.0f);
    m_axEndColour[1] = Tolva_RGBA(0.0f, 0.0f, 0.0f, 1.0f);
    for (int i = 0; i < 2; ++i)
    {
        m_auLayerTexture[i] = 0;
        m_afLayerScale[i] = 1.0f;
        m_afLayerScroll[i] = 0.0f;
    }
    m_fFarFadeDistance = 150.0f;
    m_fFarFadeLength = 10.0f;
    m_fNearFadeDistance = 0.0f;
    m_fNearFadeLength = 10.0f;
    m_fCoronaViewFactor = 0.6f;
    m_xCorona.ResetToDefaults();
}

bool Tolva_Container_LightShaft_Param::ReadFromChunkStream(Tolva_RecordReader& rxIn, bool& rbEnded)
{
    return ReadParam(rxIn, 0, kiVersion, rbEnded, [&](int iVersion) {
        // All six values of the start come before the first value of the end, so the loop cannot
        // be split into one loop per field without changing the layout.
        for (int i = 0; i < 2; ++i)
        {
            rxIn.Read(m_afEndRadius[i]);
            rxIn.Read(m_afEndDistance[i]);
            rxIn.Read(m_axEndColour[i]);
            rxIn.Read(m_auLayerTexture[i]);
            rxIn.Read(m_afLayerScale[i]);
            rxIn.Read(m_afLayerScroll[i]);
        }
        rxIn.Read(m_fFarFadeDistance);
        rxIn.Read(m_fFarFadeLength);
        // The near fade pair sits in the middle of the record. Without this test, a version 0
        // record would have its corona view factor read as the near fade distance.
        if (iVersion >= 1)
        {
            rxIn.Read(m_fNearFadeDistance);
            rxIn.Read(m_fNearFadeLength);
        }
        rxIn.Read(m_fCoronaViewFactor);
        // The corona parameters carry their own version and report through the same rbEnded, so a
        // refused corona version ends the light shaft record too.
        return rxIn.IsOk() && m_xCorona.ReadFromChunkStream(rxIn, rbEnded);
    });
}

void Tolva_Container_LightShaft_Param::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiVersion;
    for (int i = 0; i < 2; ++i)
        rxStream << m_afEndRadius[i] << m_afEndDistance[i] << m_axEndColour[i] << m_auLayerTexture[i] << m_afLayerScale[i]
                 << m_afLayerScroll[i];
    rxStream << m_fFarFadeDistance << m_fFarFadeLength << m_fNearFadeDistance << m_fNearFadeLength << m_fCoronaViewFactor;
    m_xCorona.WriteToChunkStream(rxStream);
}

bool Tolva_Container_LightShaft::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    return ReadParamRecord(rxIn, kiVersion, m_xParam);
}

void Tolva_Container_LightShaft::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteParamRecord(rxStream, kiVersion, m_xParam);
}

// ---------------------------------------------------------------- projector

void Tolva_Container_Projector_Param::ResetToDefaults()
{
    m_uTextureHash = m_uSecondTextureHash = 0;
    // The angles are in radians: the field of view is 45 degrees and the inner angle below 22.5.
    m_fFieldOfView = std::numbers::pi_v<float> / 4.0f;
    m_fNearDistance = 1.0f;
    m_fRange = 20.0f;
    m_fOrthoSize = 1.0f;
    m_xColour = Tolva_Vector_3(1.0f, 1.0f, 1.0f);
    m_fInnerAngle = std::numbers::pi_v<float> / 8.0f;
    m_fFullIntensityFraction = 0.0f;
    m_fFalloffExponent = 1.0f;
    m_afSecondTextureSpeed[0] = m_afSecondTextureSpeed[1] = 0.0f;
    m_afSecondTextureWobble[0] = m_afSecondTextureWobble[1] = 0.0f;
    m_fLightValueA = m_fLightValueB = 4.0f;
    m_fAspectRatio = 1.0f;
    m_uFlags = 0;
    m_fFadeDistance = 150.0f;
    m_fFadeLength = 10.0f;
}

bool Tolva_Container_Projector_Param::ReadFromChunkStream(Tolva_RecordReader& rxIn, bool& rbEnded)
{
    return ReadParam(rxIn, 0, kiVersion, rbEnded, [&](int iVersion) {
        rxIn.Read(m_uTextureHash);
        rxIn.Read(m_uSecondTextureHash);
        rxIn.Read(m_fFieldOfView);
        rxIn.Read(m_fNearDistance);
        rxIn.Read(m_fRange);
        rxIn.Read(m_fOrthoSize);
        rxIn.Read(m_xColour);
        rxIn.Read(m_fInnerAngle);
        rxIn.Read(m_fFullIntensityFraction);
        rxIn.Read(m_fFalloffExponent);
        rxIn.Read(m_afSecondTextureSpeed);
        rxIn.Read(m_afSecondTextureWobble);
        rxIn.Read(m_fLightValueA);
        // Without the copy, a version 0 record would leave B at its default of 4, unrelated to the
        // A just read.
        if (iVersion >= 1)
            rxIn.Read(m_fLightValueB);
        else
            m_fLightValueB = m_fLightValueA;
        rxIn.Read(m_fAspectRatio);
        // These bytes lie between the aspect ratio and the flags, so they must be stepped over
        // before the flags are read.
        if (iVersion <= 1)
            rxIn.Skip(24);
        rxIn.Read(m_uFlags);
        rxIn.Read(m_fFadeDistance);
        rxIn.Read(m_fFadeLength);
        if (iVersion <= 2)
        {
            // Older records kept a light kind in the low byte of the flags.
            unsigned int const uKind = m_uFlags & 0xFFu;
            // A kind above 6 discards the whole word, kind 2 keeps it whole, and the other kinds
            // lose only the low byte. So 0x107 becomes 0, 0x102 stays 0x102 and 0x103 becomes
            // 0x100. Version 3 words skip this, low byte included.
            if (uKind > 6)
                m_uFlags = 0;
            else if (uKind != 2)
                m_uFlags &= ~0xFFu;
        }
        return rxIn.IsOk();
    });
}

void Tolva_Container_Projector_Param::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The speed and wobble pairs are written element by element, in the order the reader fills the
    // arrays.
    rxStream << kiVersion << m_uTextureHash << m_uSecondTextureHash << m_fFieldOfView << m_fNearDistance << m_fRange << m_fOrthoSize
             << m_xColour << m_fInnerAngle << m_fFullIntensityFraction << m_fFalloffExponent << m_afSecondTextureSpeed[0]
             << m_afSecondTextureSpeed[1] << m_afSecondTextureWobble[0] << m_afSecondTextureWobble[1] << m_fLightValueA
             << m_fLightValueB << m_fAspectRatio << m_uFlags << m_fFadeDistance << m_fFadeLength;
}

bool Tolva_Container_Projector::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    return Tolva_Container_VisualParts_Local::ReadLight(*this, rxIn, kiVersion, m_xParam, m_xShadow);
}

void Tolva_Container_Projector::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_Container_VisualParts_Local::WriteLight(*this, rxStream, kiVersion, m_xParam, m_xShadow);
}

// ---------------------------------------------------------------- photon

void Tolva_Container_Photon_Param::ResetToDefaults()
{
    m_xColour = Tolva_Vector_3(1.0f, 1.0f, 1.0f);
    m_fRange = 10.0f;
    m_xCustomVolume = Tolva_Bounding_Box(1e30f, -1e30f, 1e30f, -1e30f, 1e30f, -1e30f);
    m_xCustomVolumeRotation = Tolva_Quat();
    m_fInnerAngle = std::numbers::pi_v<float>;
    // 200 degrees in radians, 20 more than the inner angle.
    m_fOuterAngle = 3.4906585f;
    m_uTextureHash = m_uSecondTextureHash = 0;
    m_fLightValue = 5.0f;
    m_fFullIntensityFraction = 0.0f;
    m_fFalloffExponent = 1.0f;
    m_uFlags = 8;
    m_fFadeDistance = 150.0f;
    m_fFadeLength = 10.0f;
}

bool Tolva_Container_Photon_Param::ReadFromChunkStream(Tolva_RecordReader& rxIn, bool& rbEnded)
{
    // Lowest and newest version are both kiVersion, so raising that constant alone would shut out
    // version 0 records.
    return ReadParam(rxIn, kiVersion, kiVersion, rbEnded, [&](int) {
        float afBox[6] = {};
        rxIn.Read(m_xColour);
        rxIn.Read(m_fRange);
        rxIn.Read(afBox);
        rxIn.Read(m_xCustomVolumeRotation);
        rxIn.Read(m_fInnerAngle);
        rxIn.Read(m_fOuterAngle);
        rxIn.Read(m_uTextureHash);
        rxIn.Read(m_uSecondTextureHash);
        rxIn.Read(m_fLightValue);
        rxIn.Read(m_fFullIntensityFraction);
        rxIn.Read(m_fFalloffExponent);
        rxIn.Read(m_uFlags);
        rxIn.Read(m_fFadeDistance);
        rxIn.Read(m_fFadeLength);
        // The box is built only after the whole record has been read, so a cut-short record leaves
        // m_xCustomVolume as it was.
        if (!rxIn.IsOk())
            return false;
        // The stream's box form: minimum x, y, z then maximum x, y, z.
        m_xCustomVolume = Tolva_Bounding_Box(Tolva_Vector_3(afBox[0], afBox[1], afBox[2]), Tolva_Vector_3(afBox[3], afBox[4], afBox[5]));
        return true;
    });
}

void Tolva_Container_Photon_Param::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The two corners go out as six floats, the order afBox has in the reader: 0 to 2 the minimum,
    // 3 to 5 the maximum.
    Tolva_Vector_3 const xMin = m_xCustomVolume.GetMin(), xMax = m_xCustomVolume.GetMax();
    rxStream << kiVersion << m_xColour << m_fRange << xMin << xMax << m_xCustomVolumeRotation << m_fInnerAngle << m_fOuterAngle
             << m_uTextureHash << m_uSecondTextureHash << m_fLightValue << m_fFullIntensityFraction << m_fFalloffExponent << m_uFlags
             << m_fFadeDistance << m_fFadeLength;
}

bool Tolva_Container_Photon::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    return Tolva_Container_VisualParts_Local::ReadLight(*this, rxIn, kiVersion, m_xParam, m_xShadow);
}

void Tolva_Container_Photon::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_Container_VisualParts_Local::WriteLight(*this, rxStream, kiVersion, m_xParam, m_xShadow);
}

// ---------------------------------------------------------------- strobe

bool Tolva_Container_Strobe::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    return ReadKind(rxIn, kiVersion, kiVersion, [&](int) {
        // Four floats in a row: a swapped pair would still read without an error, so this order
        // must be kept in step with the writer by hand.
        rxIn.Read(m_fMinTimeOff);
        rxIn.Read(m_fMaxTimeOff);
        rxIn.Read(m_fMinTimeOn);
        rxIn.Read(m_fMaxTimeOn);
        return rxIn.IsOk() && ReadCommonRecord(rxIn);
    });
}

void Tolva_Container_Strobe::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiVersion << m_fMinTimeOff << m_fMaxTimeOff << m_fMinTimeOn << m_fMaxTimeOn;
    WriteCommonRecord(rxStream);
}

// ---------------------------------------------------------------- graph colour

void Tolva_Container_GraphColour_Param::ResetToDefaults(bool bInitialiseGraphs)
{
    // Unlike the other parameter structs with a ResetToDefaults, this one has no constructor that
    // calls it. A new object gets these two values from its member initialisers, but its graphs
    // are set up only by a call with true.
    m_uFlags = 8;
    m_fPeriod = 10.0f;
    // With false, graphs that already hold data are left alone.
    if (!bInitialiseGraphs)
        return;
    Tolva_RGBA const xWhite(1.0f, 1.0f, 1.0f, 1.0f);
    m_xColourGraph.Initialise(16, xWhite, xWhite, 0.0f, 1.0f);
    m_xIntensityGraph.Initialise(16, 0.0f, 0.0f, 0.0f, 1.0f);
    m_xColourGraph.SetClampingValues(true, false, 0.0f, 1.0f);
    m_xIntensityGraph.SetClampingValues(true, false, 0.0f, 1.0f);
}

bool Tolva_Container_GraphColour_Param::ReadFromChunkStream(Tolva_RecordReader& rxIn, bool& rbEnded)
{
    return ReadParam(rxIn, kiVersion, kiVersion, rbEnded, [&](int) {
        if (!rxIn.Read(m_uFlags) || !rxIn.Read(m_fPeriod))
            return false;
        // The intensity graph is not tried once the colour graph fails, as its start is then
        // unknown. If the reader is still good, the graph itself was refused: rbEnded and the
        // result are both true, and the flags and period stay read. If the reader has failed, both
        // are false and the record counts as cut short.
        if (!m_xColourGraph.ReadFromRecord(rxIn) || !m_xIntensityGraph.ReadFromRecord(rxIn))
        {
            // A graph that cannot be read has no known length.
            rbEnded = rxIn.IsOk();
            return rxIn.IsOk();
        }
        return true;
    });
}

void Tolva_Container_GraphColour_Param::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiVersion << m_uFlags << m_fPeriod;
    // The colour graph must go first, since the reader finds the intensity graph only by reading
    // past it.
    m_xColourGraph.WriteToChunkStream(rxStream, true, false);
    m_xIntensityGraph.WriteToChunkStream(rxStream, true, false);
}

bool Tolva_Container_GraphColour::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    return ReadParamRecord(rxIn, kiVersion, m_xParam);
}

void Tolva_Container_GraphColour::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteParamRecord(rxStream, kiVersion, m_xParam);
}

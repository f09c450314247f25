// The engine's component kinds as records: reading (every version the kind
// knows), writing (its current version), copying and blending.
//
// Body layouts (all values 32-bit little-endian unless marked; bools one byte):
//   radial blur v2: size, strength, centre x, centre y; v1: size, strength,
//     one unused f32, centre x, centre y.
//   bloom v2: A, G, B, C, D, E, u32 passes, u32 kernel, F; v1: A, two unused
//     f32, B, C, D, two unused f32, unused bool, unused f32, unused s32,
//     unused bool, F (one pass).
//   motion blur v3: smoothing time, second value, A, B.
//   lens distortion v1-7: scale x, y, field of view, strength, s32 variant;
//     v2+ u32 pulse flags, pulse min, max, frequency; v3+ threshold; v4+
//     overlay name (string), offset x, y, scale x, y; v5+ bool keeps aspect.
//     Before v7 the variant was stored one higher (0: no distortion) and
//     before v6 scale y was for a 16:9 screen.
//   texture blend v0-2: name (string), opacity, offset x, y, scale x, y,
//     rotation, s32 mode; v1+ bool keeps aspect; v2+ bool alternative sampling.
//   colour correction v1-2: table name (string); v2+ strength.
//   depth of field v1-2: exponent, radius, third value, four focus
//     distances; v2+ u32 integer value, f32 scalar, bools keeps aspect,
//     second flag, use overlay, overlay offset x, y, scale x, y, overlay name.
//   mobile combined v0-3: see ReadMobile below.
// A version a kind does not know is passed over by the record's size.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Components.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_MotionBlur.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_TextureParameter.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

#include <algorithm>
#include <new>

namespace Tolva_FSFX_ComponentKinds_Local
{
namespace
{
// Past what is left of the body once its fields are read; false when the
// fields ran beyond its size.
bool KindsFinishBody(Tolva_RecordReader& rxReader, unsigned int uStart, unsigned int uSize)
{
    // The size test comes before the skip, so uSize - uUsed cannot wrap below zero. A body of 20
    // bytes with 16 read skips the last 4, which leaves the reader at the start of the next
    // record.
    unsigned int const uUsed = rxReader.GetPosition() - uStart;
    return rxReader.IsOk() && uUsed <= uSize && rxReader.Skip(uSize - uUsed);
}

bool KindsReadFloats(Tolva_RecordReader& rxReader, float* pf, unsigned int uCount)
{
    // Single reads are not tested; the loop relies on IsOk still reporting an earlier failure at
    // the end.
    for (unsigned int u = 0; u < uCount; ++u)
        rxReader.Read(pf[u]);
    return rxReader.IsOk();
}

void KindsSkipFloats(Tolva_RecordReader& rxReader, unsigned int uCount)
{
    // Four bytes a value, so this also passes over unused 32-bit integers.
    rxReader.Skip(4 * uCount);
}

// The inputs come by value, so rfOut may be the very field that fA or fB was taken from.
void KindsBlend(float& rfOut, float fA, float fB, float fT)
{
    rfOut = Tolva_FSFX_Component::InterpolateValue(fA, fB, fT);
}

void KindsBlendArray(float* pfOut, float const* pfA, float const* pfB, unsigned int uCount, float fT)
{
    // Each element is read before the same element is written, so pfOut may be pfA or pfB.
    for (unsigned int u = 0; u < uCount; ++u)
        pfOut[u] = Tolva_FSFX_Component::InterpolateValue(pfA[u], pfB[u], fT);
}

void KindsWriteFloats(Tolva_Chunk_Stream& rxOut, float const* pf, unsigned int uCount)
{
    for (unsigned int u = 0; u < uCount; ++u)
        rxOut << pf[u];
}

// A texture registered under the current reset group; new textures are
// handed to the renderer at once.
int KindsRegisterTexture(Tolva_String const& rxName)
{
    bool bAdded = false;
    int const iIndex = Tolva_FSFX_TextureParameter::PrepareForLoad(rxName, bAdded);
    // A name that was registered before just returns its index and starts no load.
    if (bAdded)
        Tolva_Texture_Management::LoadTextures();
    return iIndex;
}

template <class T>
T const& KindsAs(Tolva_FSFX_Component const& rx)
{
    // The cast is unchecked. The caller must know that rx is a T, which is why the merge tests
    // compare GetType first.
    return static_cast<T const&>(rx);
}
} // namespace
} // namespace Tolva_FSFX_ComponentKinds_Local

using namespace Tolva_FSFX_ComponentKinds_Local;

// ---------------------------------------------------------------------------
// Radial blur.

Tolva_FSFX_Component* Tolva_FSFX_Component_RadialBlur::CreateCopy() const
{
    return new (std::nothrow) Tolva_FSFX_Component_RadialBlur(*this);
}

bool Tolva_FSFX_Component_RadialBlur::Deserialize(Tolva_RecordReader& rxReader, unsigned int uVersion, unsigned int uSize)
{
    // True from this branch means only that the body was passed over, not that any field was read.
    if (uVersion != 1 && uVersion != 2)
        return rxReader.Skip(uSize);
    unsigned int const uStart = rxReader.GetPosition();
    rxReader.Read(m_xParams.m_fStrength);
    rxReader.Read(m_xParams.m_fWeightPercent);
    // The unused value of version 1 lies between the weight and the centre, so it has to be
    // skipped at this point. A version 1 body is 20 bytes, a version 2 body 16.
    if (uVersion == 1)
        KindsSkipFloats(rxReader, 1);
    rxReader.Read(m_xParams.m_fCentreX);
    rxReader.Read(m_xParams.m_fCentreY);
    // A false result does not undo the reads above: fields already filled keep their new values.
    return KindsFinishBody(rxReader, uStart, uSize);
}

void Tolva_FSFX_Component_RadialBlur::Interpolate(Tolva_FSFX_Component const& rxA, Tolva_FSFX_Component const& rxB, float fT)
{
    // Both references may be this component. That works because each field below is blended from
    // its own old values and from no other field.
    Params const& a = KindsAs<Tolva_FSFX_Component_RadialBlur>(rxA).m_xParams;
    Params const& b = KindsAs<Tolva_FSFX_Component_RadialBlur>(rxB).m_xParams;
    KindsBlend(m_xParams.m_fStrength, a.m_fStrength, b.m_fStrength, fT);
    KindsBlend(m_xParams.m_fWeightPercent, a.m_fWeightPercent, b.m_fWeightPercent, fT);
    KindsBlend(m_xParams.m_fCentreX, a.m_fCentreX, b.m_fCentreX, fT);
    KindsBlend(m_xParams.m_fCentreY, a.m_fCentreY, b.m_fCentreY, fT);
}

void Tolva_FSFX_Component_RadialBlur::SerializeBody(Tolva_Chunk_Stream& rxOut) const
{
    // The order must match the version 2 read in Deserialize, which has no unused value.
    rxOut << m_xParams.m_fStrength << m_xParams.m_fWeightPercent << m_xParams.m_fCentreX << m_xParams.m_fCentreY;
}

// ---------------------------------------------------------------------------
// Bloom.

Tolva_FSFX_Component* Tolva_FSFX_Component_SM30_Bloom::CreateCopy() const
{
    return new (std::nothrow) Tolva_FSFX_Component_SM30_Bloom(*this);
}

bool Tolva_FSFX_Component_SM30_Bloom::Deserialize(Tolva_RecordReader& rxReader, unsigned int uVersion, unsigned int uSize)
{
    if (uVersion != 1 && uVersion != 2)
        return rxReader.Skip(uSize);
    unsigned int const uStart = rxReader.GetPosition();
    rxReader.Read(m_xParams.m_fP1);
    if (uVersion == 2)
    {
        // P7 is second in the record in spite of its number. Reading in the order of the names
        // would shift the values after it.
        rxReader.Read(m_xParams.m_fP7);
        KindsReadFloats(rxReader, m_xParams.m_afP2To4, 3);
        rxReader.Read(m_xParams.m_fP5);
        rxReader.Read(m_xParams.m_iBlurIterations);
        rxReader.Read(m_xParams.m_iBlurKernel);
        rxReader.Read(m_xParams.m_fP6);
        return KindsFinishBody(rxReader, uStart, uSize);
    }
    // Version 1 has its own layout: 4 bytes for P1, 8 unused, 12 for P2 to P4, 8 unused, 10 unused
    // and 4 for P6, 46 bytes in all. P5, P7 and the kernel are not in it and keep the values they
    // had.
    KindsSkipFloats(rxReader, 2);
    KindsReadFloats(rxReader, m_xParams.m_afP2To4, 3);
    KindsSkipFloats(rxReader, 2);
    // The run of a bool, a float, an integer and a bool: 1 + 4 + 4 + 1 = 10 bytes, packed without
    // padding.
    rxReader.Skip(1 + 4 + 4 + 1);
    rxReader.Read(m_xParams.m_fP6);
    // Version 1 stores no pass count, so one is set here and not left to the default.
    m_xParams.m_iBlurIterations = 1;
    return KindsFinishBody(rxReader, uStart, uSize);
}

void Tolva_FSFX_Component_SM30_Bloom::Interpolate(Tolva_FSFX_Component const& rxA, Tolva_FSFX_Component const& rxB, float fT)
{
    Params const& a = KindsAs<Tolva_FSFX_Component_SM30_Bloom>(rxA).m_xParams;
    Params const& b = KindsAs<Tolva_FSFX_Component_SM30_Bloom>(rxB).m_xParams;
    // The blur iterations and kernel are integers and are left out of the blend, so this
    // component's own stay in force.
    KindsBlend(m_xParams.m_fP1, a.m_fP1, b.m_fP1, fT);
    KindsBlendArray(m_xParams.m_afP2To4, a.m_afP2To4, b.m_afP2To4, 3, fT);
    KindsBlend(m_xParams.m_fP5, a.m_fP5, b.m_fP5, fT);
    KindsBlend(m_xParams.m_fP6, a.m_fP6, b.m_fP6, fT);
    KindsBlend(m_xParams.m_fP7, a.m_fP7, b.m_fP7, fT);
}

void Tolva_FSFX_Component_SM30_Bloom::SerializeBody(Tolva_Chunk_Stream& rxOut) const
{
    // P7 goes out straight after P1 to match the version 2 read, which gives a body of 36 bytes.
    rxOut << m_xParams.m_fP1 << m_xParams.m_fP7;
    KindsWriteFloats(rxOut, m_xParams.m_afP2To4, 3);
    rxOut << m_xParams.m_fP5 << m_xParams.m_iBlurIterations << m_xParams.m_iBlurKernel << m_xParams.m_fP6;
}

// ---------------------------------------------------------------------------
// Motion blur.

Tolva_FSFX_Component* Tolva_FSFX_Component_SM30_MotionBlur::CreateCopy() const
{
    return new (std::nothrow) Tolva_FSFX_Component_SM30_MotionBlur(*this);
}

bool Tolva_FSFX_Component_SM30_MotionBlur::Deserialize(Tolva_RecordReader& rxReader, unsigned int uVersion,
                                                       unsigned int uSize)
{
    // One layout is known here; versions 1 and 2 are passed over like any unknown number.
    if (uVersion != 3)
        return rxReader.Skip(uSize);
    unsigned int const uStart = rxReader.GetPosition();
    rxReader.Read(m_xParams.m_fTimeConstant);
    rxReader.Read(m_xParams.m_fUnused);
    rxReader.Read(m_xParams.m_fDepth1);
    rxReader.Read(m_xParams.m_fDepth2);
    return KindsFinishBody(rxReader, uStart, uSize);
}

void Tolva_FSFX_Component_SM30_MotionBlur::Interpolate(Tolva_FSFX_Component const& rxA, Tolva_FSFX_Component const& rxB,
                                                       float fT)
{
    auto const& a = KindsAs<Tolva_FSFX_Component_SM30_MotionBlur>(rxA).m_xParams;
    auto const& b = KindsAs<Tolva_FSFX_Component_SM30_MotionBlur>(rxB).m_xParams;
    // m_fUnused takes no part in the blend and stays as it is in this component.
    KindsBlend(m_xParams.m_fTimeConstant, a.m_fTimeConstant, b.m_fTimeConstant, fT);
    KindsBlend(m_xParams.m_fDepth1, a.m_fDepth1, b.m_fDepth1, fT);
    KindsBlend(m_xParams.m_fDepth2, a.m_fDepth2, b.m_fDepth2, fT);
}

void Tolva_FSFX_Component_SM30_MotionBlur::SerializeBody(Tolva_Chunk_Stream& rxOut) const
{
    // m_fUnused is written although it is not blended: Deserialize expects four floats, and
    // leaving it out would shift both depths.
    rxOut << m_xParams.m_fTimeConstant << m_xParams.m_fUnused << m_xParams.m_fDepth1 << m_xParams.m_fDepth2;
}

// ---------------------------------------------------------------------------
// Lens distortion.

Tolva_FSFX_Component* Tolva_FSFX_Component_SM30_FishEye::CreateCopy() const
{
    return new (std::nothrow) Tolva_FSFX_Component_SM30_FishEye(*this);
}

int Tolva_FSFX_Component_SM30_FishEye::GetTextureIndex(unsigned int) const
{
    // The argument is ignored because the kind has a single texture; each number asked for gives
    // the same index.
    return m_xParams.m_iLensTexture;
}

bool Tolva_FSFX_Component_SM30_FishEye::Deserialize(Tolva_RecordReader& rxReader, unsigned int uVersion, unsigned int uSize)
{
    // Versions 1 to 7 share one growing layout. Each newer version appends fields, so the tests
    // below build on one another and must stay in ascending order.
    if (uVersion < 1 || uVersion > 7)
        return rxReader.Skip(uSize);
    unsigned int const uStart = rxReader.GetPosition();
    KindsReadFloats(rxReader, m_xParams.m_afP, 4);
    rxReader.Read(m_xParams.m_iVariant);
    if (uVersion >= 2)
    {
        rxReader.Read(m_xParams.m_uFlags);
        rxReader.Read(m_xParams.m_fPulseLow);
        rxReader.Read(m_xParams.m_fPulseHigh);
        rxReader.Read(m_xParams.m_fPulseFrequency);
    }
    if (uVersion >= 3)
        rxReader.Read(m_xParams.m_fPulseThreshold);
    if (uVersion >= 4)
    {
        // The name has no fixed length, so the body's size varies from record to record, and the
        // transform can be found only after the name is read.
        rxReader.ReadString(m_xTextureName);
        KindsReadFloats(rxReader, m_xParams.m_afLensTransform, 4);
    }
    if (uVersion >= 5)
        rxReader.ReadBool(m_xParams.m_bLensAspectCorrection);
    // The size check comes before the conversions and the texture, so a record cut short registers
    // nothing.
    if (!KindsFinishBody(rxReader, uStart, uSize))
        return false;
    // Older records hold the variant plus one, with 0 for no distortion. A stored 3 becomes
    // variant 2. A stored 1 and a stored 0 both end as variant 0, and the zeroed strength in
    // m_afP[3] is what tells the second one apart.
    if (uVersion < 7)
    {
        if (m_xParams.m_iVariant != 0)
            --m_xParams.m_iVariant;
        else
            m_xParams.m_afP[3] = 0.0f;
    }
    // 0.5625 is 9 / 16, so a stored scale y of 1.0 becomes 0.5625. Versions 6 and 7 already hold
    // the converted value and must not be scaled again.
    if (uVersion <= 5)
        m_xParams.m_afP[1] *= 0.5625f;
    // Records before version 4 have no name, so the texture index stays as it was.
    if (uVersion >= 4)
        m_xParams.m_iLensTexture = KindsRegisterTexture(m_xTextureName);
    return true;
}

void Tolva_FSFX_Component_SM30_FishEye::Interpolate(Tolva_FSFX_Component const& rxA, Tolva_FSFX_Component const& rxB,
                                                    float fT)
{
    Params const& a = KindsAs<Tolva_FSFX_Component_SM30_FishEye>(rxA).m_xParams;
    Params const& b = KindsAs<Tolva_FSFX_Component_SM30_FishEye>(rxB).m_xParams;
    // The variant, the pulse flags, the texture and the aspect flag cannot be blended and stay
    // this component's own.
    KindsBlendArray(m_xParams.m_afP, a.m_afP, b.m_afP, 4, fT);
    KindsBlend(m_xParams.m_fPulseLow, a.m_fPulseLow, b.m_fPulseLow, fT);
    KindsBlend(m_xParams.m_fPulseHigh, a.m_fPulseHigh, b.m_fPulseHigh, fT);
    KindsBlend(m_xParams.m_fPulseFrequency, a.m_fPulseFrequency, b.m_fPulseFrequency, fT);
    KindsBlend(m_xParams.m_fPulseThreshold, a.m_fPulseThreshold, b.m_fPulseThreshold, fT);
    KindsBlendArray(m_xParams.m_afLensTransform, a.m_afLensTransform, b.m_afLensTransform, 4, fT);
}

bool Tolva_FSFX_Component_SM30_FishEye::ShouldInterpolateInInterpolatedTemplate(Tolva_FSFX_Component const& rxOther) const
{
    // One merged component can draw with one texture only, so two overlays with different textures
    // stay separate. Equal indices match, and that includes -1 with -1.
    return rxOther.GetType() == GetType() && rxOther.GetTextureIndex(0) == GetTextureIndex(0);
}

void Tolva_FSFX_Component_SM30_FishEye::SerializeBody(Tolva_Chunk_Stream& rxOut) const
{
    // Values go out as held in memory, after the conversions in Deserialize. They read back
    // unchanged only as version 7: under version 5, scale y would be multiplied by 0.5625 a second
    // time and the variant lowered again.
    KindsWriteFloats(rxOut, m_xParams.m_afP, 4);
    rxOut << m_xParams.m_iVariant << m_xParams.m_uFlags << m_xParams.m_fPulseLow << m_xParams.m_fPulseHigh
          << m_xParams.m_fPulseFrequency << m_xParams.m_fPulseThreshold;
    rxOut.WriteString(m_xTextureName);
    KindsWriteFloats(rxOut, m_xParams.m_afLensTransform, 4);
    rxOut << m_xParams.m_bLensAspectCorrection;
}

// ---------------------------------------------------------------------------
// Texture blend.

Tolva_FSFX_Component* Tolva_FSFX_Component_TextureBlend::CreateCopy() const
{
    return new (std::nothrow) Tolva_FSFX_Component_TextureBlend(*this);
}

int Tolva_FSFX_Component_TextureBlend::GetTextureIndex(unsigned int) const
{
    return m_xParams.m_iTexture;
}

bool Tolva_FSFX_Component_TextureBlend::Deserialize(Tolva_RecordReader& rxReader, unsigned int uVersion, unsigned int uSize)
{
    // Version 0 is a valid record of this kind, so there is only an upper limit to test.
    if (uVersion > 2)
        return rxReader.Skip(uSize);
    unsigned int const uStart = rxReader.GetPosition();
    rxReader.ReadString(m_xTextureName);
    rxReader.Read(m_xParams.m_fIntensityWeight);
    KindsReadFloats(rxReader, m_xParams.m_afOffset, 2);
    KindsReadFloats(rxReader, m_xParams.m_afScale, 2);
    rxReader.Read(m_xParams.m_fRotation);
    rxReader.Read(m_xParams.m_iBlendMode);
    // The two flags came with versions 1 and 2, one byte each. An older record leaves them as they
    // were.
    if (uVersion >= 1)
        rxReader.ReadBool(m_xParams.m_bAspectCorrection);
    if (uVersion >= 2)
        rxReader.ReadBool(m_xParams.m_bAlternativeSampling);
    if (!KindsFinishBody(rxReader, uStart, uSize))
        return false;
    // Reached only after the body has passed its size check, so a broken record does not add a
    // texture.
    m_xParams.m_iTexture = KindsRegisterTexture(m_xTextureName);
    return true;
}

void Tolva_FSFX_Component_TextureBlend::Interpolate(Tolva_FSFX_Component const& rxA, Tolva_FSFX_Component const& rxB,
                                                    float fT)
{
    Params const& a = KindsAs<Tolva_FSFX_Component_TextureBlend>(rxA).m_xParams;
    Params const& b = KindsAs<Tolva_FSFX_Component_TextureBlend>(rxB).m_xParams;
    // The blend mode, both flags and the texture are left alone. Two components with different
    // modes but the same texture still merge, and the result draws with this component's mode.
    KindsBlend(m_xParams.m_fIntensityWeight, a.m_fIntensityWeight, b.m_fIntensityWeight, fT);
    KindsBlendArray(m_xParams.m_afOffset, a.m_afOffset, b.m_afOffset, 2, fT);
    KindsBlendArray(m_xParams.m_afScale, a.m_afScale, b.m_afScale, 2, fT);
    KindsBlend(m_xParams.m_fRotation, a.m_fRotation, b.m_fRotation, fT);
}

bool Tolva_FSFX_Component_TextureBlend::ShouldInterpolateInInterpolatedTemplate(Tolva_FSFX_Component const& rxOther) const
{
    // Opacity and placement can be blended but the picture cannot, so the textures must be the
    // same.
    return rxOther.GetType() == GetType() && rxOther.GetTextureIndex(0) == GetTextureIndex(0);
}

void Tolva_FSFX_Component_TextureBlend::SerializeBody(Tolva_Chunk_Stream& rxOut) const
{
    // The name is written and not the index, because an index is handed out at registration and
    // means nothing in a stored record.
    rxOut.WriteString(m_xTextureName);
    rxOut << m_xParams.m_fIntensityWeight;
    KindsWriteFloats(rxOut, m_xParams.m_afOffset, 2);
    KindsWriteFloats(rxOut, m_xParams.m_afScale, 2);
    rxOut << m_xParams.m_fRotation << m_xParams.m_iBlendMode << m_xParams.m_bAspectCorrection
          << m_xParams.m_bAlternativeSampling;
}

// ---------------------------------------------------------------------------
// Colour correction.

Tolva_FSFX_Component* Tolva_FSFX_Component_ColourCorrection::CreateCopy() const
{
    return new (std::nothrow) Tolva_FSFX_Component_ColourCorrection(*this);
}

bool Tolva_FSFX_Component_ColourCorrection::Deserialize(Tolva_RecordReader& rxReader, unsigned int uVersion,
                                                        unsigned int uSize)
{
    if (uVersion != 1 && uVersion != 2)
        return rxReader.Skip(uSize);
    unsigned int const uStart = rxReader.GetPosition();
    rxReader.ReadString(m_xTableName);
    // A version 1 record names the table and nothing else, so the strength keeps the value it had.
    if (uVersion >= 2)
        rxReader.Read(m_xParams.m_fStrength);
    if (!KindsFinishBody(rxReader, uStart, uSize))
        return false;
    // The hash stands for the table from here on, and the merge test below compares it in place of
    // the name. It is derived from the name, so a change to m_xTableName needs a new hash.
    m_xParams.m_uTableHash = Tolva_GetHashID_IgnoreExtension(m_xTableName.c_str());
    return true;
}

void Tolva_FSFX_Component_ColourCorrection::Interpolate(Tolva_FSFX_Component const& rxA, Tolva_FSFX_Component const& rxB,
                                                        float fT)
{
    // Strength is the one value blended. The table stays this component's, which fits because the
    // merge test asks for equal tables.
    KindsBlend(m_xParams.m_fStrength, KindsAs<Tolva_FSFX_Component_ColourCorrection>(rxA).m_xParams.m_fStrength,
               KindsAs<Tolva_FSFX_Component_ColourCorrection>(rxB).m_xParams.m_fStrength, fT);
}

bool Tolva_FSFX_Component_ColourCorrection::ShouldInterpolateInInterpolatedTemplate(Tolva_FSFX_Component const& rxOther) const
{
    // The type test has to come first: the cast behind it is unchecked, and && stops before it
    // when the kinds differ.
    return rxOther.GetType() == GetType() &&
           KindsAs<Tolva_FSFX_Component_ColourCorrection>(rxOther).m_xParams.m_uTableHash == m_xParams.m_uTableHash;
}

void Tolva_FSFX_Component_ColourCorrection::SerializeBody(Tolva_Chunk_Stream& rxOut) const
{
    // The hash is not stored; Deserialize works it out again from the name.
    rxOut.WriteString(m_xTableName);
    rxOut << m_xParams.m_fStrength;
}

// ---------------------------------------------------------------------------
// Depth of field.

Tolva_FSFX_Component* Tolva_FSFX_Component_Bokeh::CreateCopy() const
{
    return new (std::nothrow) Tolva_FSFX_Component_Bokeh(*this);
}

int Tolva_FSFX_Component_Bokeh::GetTextureIndex(unsigned int) const
{
    return m_xParams.m_iLensTexture;
}

void Tolva_FSFX_Component_Bokeh::SetFocusDistances(float const* pfDistances)
{
    // Takes exactly four values: near start, near end, far start, far end. Deserialize passes them
    // in the order of the record, so the order here is part of the stored format.
    m_xParams.m_fNearFocusStart = pfDistances[0];
    m_xParams.m_fNearFocusEnd = pfDistances[1];
    m_xParams.m_fFarFocusStart = pfDistances[2];
    m_xParams.m_fFarFocusEnd = pfDistances[3];
}

bool Tolva_FSFX_Component_Bokeh::Deserialize(Tolva_RecordReader& rxReader, unsigned int uVersion, unsigned int uSize)
{
    if (uVersion != 1 && uVersion != 2)
        return rxReader.Skip(uSize);
    unsigned int const uStart = rxReader.GetPosition();
    rxReader.Read(m_xParams.m_fBlurExponent);
    rxReader.Read(m_xParams.m_fBlurRadius);
    rxReader.Read(m_xParams.m_fKernelRotation);
    // Zeroed first, so a read that fails hands zeros to SetFocusDistances and not uninitialised
    // memory.
    float afFocus[4] = {};
    KindsReadFloats(rxReader, afFocus, 4);
    SetFocusDistances(afFocus);
    if (uVersion >= 2)
    {
        rxReader.Read(m_uIntegerValue);
        rxReader.Read(m_xParams.m_fThreshold);
        // Three flags of one byte each. The floats after them are therefore not aligned to four
        // bytes within the body.
        rxReader.ReadBool(m_xParams.m_bLensAspectCorrection);
        rxReader.ReadBool(m_bSecondFlag);
        rxReader.ReadBool(m_bUseOverlay);
        KindsReadFloats(rxReader, m_xParams.m_afLensTransform, 4);
        // The name comes after its transform here, while the lens distortion record has it before.
        rxReader.ReadString(m_xTextureName);
    }
    if (!KindsFinishBody(rxReader, uStart, uSize))
        return false;
    // The overlay is registered whatever m_bUseOverlay says. A version 1 record has no name and
    // leaves the index as it was.
    if (uVersion >= 2)
        m_xParams.m_iLensTexture = KindsRegisterTexture(m_xTextureName);
    return true;
}

void Tolva_FSFX_Component_Bokeh::Interpolate(Tolva_FSFX_Component const& rxA, Tolva_FSFX_Component const& rxB, float fT)
{
    Params const& a = KindsAs<Tolva_FSFX_Component_Bokeh>(rxA).m_xParams;
    Params const& b = KindsAs<Tolva_FSFX_Component_Bokeh>(rxB).m_xParams;
    // Seven values are blended: exponent, radius, rotation and the four focus distances. The
    // threshold, the overlay transform, the flags and the texture stay this component's own.
    KindsBlend(m_xParams.m_fBlurExponent, a.m_fBlurExponent, b.m_fBlurExponent, fT);
    KindsBlend(m_xParams.m_fBlurRadius, a.m_fBlurRadius, b.m_fBlurRadius, fT);
    KindsBlend(m_xParams.m_fKernelRotation, a.m_fKernelRotation, b.m_fKernelRotation, fT);
    KindsBlend(m_xParams.m_fNearFocusStart, a.m_fNearFocusStart, b.m_fNearFocusStart, fT);
    KindsBlend(m_xParams.m_fNearFocusEnd, a.m_fNearFocusEnd, b.m_fNearFocusEnd, fT);
    KindsBlend(m_xParams.m_fFarFocusStart, a.m_fFarFocusStart, b.m_fFarFocusStart, fT);
    KindsBlend(m_xParams.m_fFarFocusEnd, a.m_fFarFocusEnd, b.m_fFarFocusEnd, fT);
}

void Tolva_FSFX_Component_Bokeh::SerializeBody(Tolva_Chunk_Stream& rxOut) const
{
    // The four distances are written in the order SetFocusDistances takes them. The version 2
    // fields follow without a test, so the body is a version 2 body.
    rxOut << m_xParams.m_fBlurExponent << m_xParams.m_fBlurRadius << m_xParams.m_fKernelRotation
          << m_xParams.m_fNearFocusStart << m_xParams.m_fNearFocusEnd << m_xParams.m_fFarFocusStart
          << m_xParams.m_fFarFocusEnd << m_uIntegerValue << m_xParams.m_fThreshold << m_xParams.m_bLensAspectCorrection
          << m_bSecondFlag << m_bUseOverlay;
    KindsWriteFloats(rxOut, m_xParams.m_afLensTransform, 4);
    rxOut.WriteString(m_xTextureName);
}

// ---------------------------------------------------------------------------
// Mobile combined effects.

namespace Tolva_FSFX_ComponentKinds_Local
{
namespace
{
// Indexed by parameter number. Numbers start at 1, so entry 0 is a filler. The entries of integer
// and bool parameters are 0 here, because their values live in m_auValue and m_abValue.
constexpr float kafMobileDefaults[Tolva_FSFX_Component_MobileCombinedEffects::kuNumParameters] = {
    0.0f, 0.7f, 0.0f, 0.4f, 5.5f, 0.3f, 0.0f, 0.6f, 0.3f, 0.3f, 1.0f, 0.8f, 0.7f, 3.4f, 0.8f, 0.7f,
    1.0f, 3.0f, 40.0f, 20.0f, 0.0f, 0.5f, 0.5f, 0.2f, 0.2f, 0.2f, 0.6f, 0.3f, 0.2f, 0.0f, 4.2f, 1.2f,
    50.0f, 30.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
// Parameters stored in order, by number; 0 ends a list.
constexpr unsigned char kaucMobileV0[] = {5, 4, 7, 15, 14, 10, 11, 12, 0};
// Read straight after kaucMobileV0, so a version 1 body is the version 0 body of 32 bytes with
// four more floats, 48 in all.
constexpr unsigned char kaucMobileV1Extra[] = {3, 2, 8, 9, 0};
// The order of the numbers is the order of the bytes in the record, so reordering a list changes
// the format. Six bools and twelve 32-bit values make 54 bytes.
constexpr unsigned char kaucMobileHead[] = {42, 43, 44, 45, 46, 47, 13, 14, 15, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
// Parameter 37 is in none of the lists: it is neither read nor written and keeps what the
// constructor gave it. One bool, number 29, and 27 values of 32 bits make 109 bytes.
constexpr unsigned char kaucMobileTail[] = {10, 11, 12, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
                                            27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 38, 39, 40, 41, 0};

// Together with KindsIsMobileBool this decides which array holds a parameter and how it is stored.
// Moving a number from one group to another changes where its value is kept, and in the bool case
// the record's length too.
bool KindsIsMobileUnsigned(unsigned int n)
{
    return n == 6 || n == 20 || n == 36 || n == 37;
}

bool KindsIsMobileBool(unsigned int n)
{
    return n == 29 || (n >= 42 && n <= 47);
}

void KindsReadMobileList(Tolva_RecordReader& rxReader, Tolva_FSFX_Component_MobileCombinedEffects& rx,
                         unsigned char const* pucList)
{
    // The parameter number is also the index into the three value arrays, of which one slot is
    // used per number: 29 goes to m_abValue[29], 20 to m_auValue[20], 21 to m_afValue[21]. The
    // zero at the end of the list stops the loop.
    for (; *pucList; ++pucList)
    {
        unsigned int const n = *pucList;
        if (KindsIsMobileBool(n))
            rxReader.ReadBool(rx.m_abValue[n]);
        else if (KindsIsMobileUnsigned(n))
            rxReader.Read(rx.m_auValue[n]);
        else
            rxReader.Read(rx.m_afValue[n]);
    }
}

void KindsWriteMobileList(Tolva_Chunk_Stream& rxOut, Tolva_FSFX_Component_MobileCombinedEffects const& rx,
                          unsigned char const* pucList)
{
    // Makes the same choice of type as KindsReadMobileList, so a list written here reads back
    // field for field. The two must change together.
    for (; *pucList; ++pucList)
    {
        unsigned int const n = *pucList;
        if (KindsIsMobileBool(n))
            rxOut << rx.m_abValue[n];
        else if (KindsIsMobileUnsigned(n))
            rxOut << rx.m_auValue[n];
        else
            rxOut << rx.m_afValue[n];
    }
}
} // namespace
} // namespace Tolva_FSFX_ComponentKinds_Local

Tolva_FSFX_Component_MobileCombinedEffects::Tolva_FSFX_Component_MobileCombinedEffects()
{
    // Differs from the 0 of the base class. ReadStandardHeader replaces it when the component
    // comes from a record.
    m_iHeaderValue = -1;
    std::copy(kafMobileDefaults, kafMobileDefaults + kuNumParameters, m_afValue);
    // The four integer parameters get their defaults here, as the table above is copied to the
    // float array alone.
    m_auValue[6] = 3;
    m_auValue[20] = 2;
    m_auValue[36] = 2;
    m_auValue[37] = 1;
    // Of the six bools from 42 to 47, 46 alone starts as false.
    for (unsigned int n = 42; n <= 47; ++n)
        m_abValue[n] = n != 46;
}

bool Tolva_FSFX_Component_MobileCombinedEffects::IsFloatParameter(unsigned int n)
{
    // Number 0 is no parameter, and the upper limit keeps a caller's number inside the arrays.
    return n >= 1 && n < kuNumParameters && !KindsIsMobileUnsigned(n) && !KindsIsMobileBool(n);
}

Tolva_FSFX_Component* Tolva_FSFX_Component_MobileCombinedEffects::CreateCopy() const
{
    return new (std::nothrow) Tolva_FSFX_Component_MobileCombinedEffects(*this);
}

bool Tolva_FSFX_Component_MobileCombinedEffects::Deserialize(Tolva_RecordReader& rxReader, unsigned int uVersion,
                                                             unsigned int uSize)
{
    if (uVersion > 3)
        return rxReader.Skip(uSize);
    unsigned int const uStart = rxReader.GetPosition();
    if (uVersion <= 1)
    {
        // The old versions cover a few parameters only; the others keep the values from the
        // constructor.
        KindsReadMobileList(rxReader, *this, kaucMobileV0);
        if (uVersion == 1)
        {
            KindsReadMobileList(rxReader, *this, kaucMobileV1Extra);
            // Limits parameter 15 for version 1 alone: a stored 1.4 becomes 1.0 and 0.7 stays. A
            // version 0 value is taken as stored.
            m_afValue[15] = std::min(m_afValue[15], 1.0f);
        }
        return KindsFinishBody(rxReader, uStart, uSize);
    }
    KindsReadMobileList(rxReader, *this, kaucMobileHead);
    // Version 2 has two more 32-bit values between head and tail. They must be passed over here,
    // or the tail would start 8 bytes early. A version 2 body is 171 bytes, a version 3 body 163.
    if (uVersion == 2)
        KindsSkipFloats(rxReader, 2);
    KindsReadMobileList(rxReader, *this, kaucMobileTail);
    return KindsFinishBody(rxReader, uStart, uSize);
}

void Tolva_FSFX_Component_MobileCombinedEffects::Interpolate(Tolva_FSFX_Component const& rxA,
                                                             Tolva_FSFX_Component const& rxB, float fT)
{
    auto const& a = KindsAs<Tolva_FSFX_Component_MobileCombinedEffects>(rxA);
    auto const& b = KindsAs<Tolva_FSFX_Component_MobileCombinedEffects>(rxB);
    // Starts at 1 because parameter 0 does not exist. Integers and bools fail the test and keep
    // this component's values, so settings such as parameter 6 do not move during a blend.
    for (unsigned int n = 1; n < kuNumParameters; ++n)
        if (IsFloatParameter(n))
            KindsBlend(m_afValue[n], a.m_afValue[n], b.m_afValue[n], fT);
}

void Tolva_FSFX_Component_MobileCombinedEffects::SerializeBody(Tolva_Chunk_Stream& rxOut) const
{
    // Head and tail follow each other directly, 54 + 109 = 163 bytes, which is the version 3
    // layout. Under version 2 the reader would skip the first 8 bytes of the tail.
    KindsWriteMobileList(rxOut, *this, kaucMobileHead);
    KindsWriteMobileList(rxOut, *this, kaucMobileTail);
}

/*
 * Moves a dynamic light's settings and running state between memory, saved records and network
 * messages, and advances its ramps and fades. Saved parameters are read by version, while the
 * network form is a bit-packed block followed by the two curves; each reader must take fields in
 * exactly the order its writer puts them. The state starts from the parameters, is changed by
 * Trigger, Untrigger and StartFade, and moves on in UpdateFade. The client update message carries
 * the state's targets, from which the receiver starts a ramp or fade of its own.
 */
#include "Tolva/Independent/Entity/DynamicLight/Tolva_DynamicLight_Parameters.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_Corona_System.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Tolva_DynamicLight_Parameters_Local
{
namespace
{
constexpr float kfLightDegreesToRadians = 0.017453292519943295f;
// The largest attenuation A that keeps 1 / (1 - A) finite and meaningful.
constexpr float kfLightMaxAttenuationA = 0.999f;

// Reads into a temporary first, so a failed read leaves the field with the value it had.
template <class T>
bool LightReadInto(Tolva_RecordReader& rxIn, T& rxValue)
{
    T xValue{};
    if (!rxIn.Read(xValue))
        return false;
    rxValue = xValue;
    return true;
}

// Angles are kept in radians, but older records hold degrees: 180 read with bDegrees set becomes
// about 3.1416. The scaling comes after the read check, so a failed read does not rescale the old
// value.
bool LightReadDegrees(Tolva_RecordReader& rxIn, float& rfValue, bool bDegrees)
{
    if (!LightReadInto(rxIn, rfValue))
        return false;
    if (bDegrees)
        rfValue *= kfLightDegreesToRadians;
    return true;
}

// A string that only the tools use: a hash beside it is authoritative.
bool LightSkipToolString(Tolva_RecordReader& rxIn) { return rxIn.SkipString(); }

// Keeps the place of a tool string in the record, so that LightSkipToolString finds something to
// skip there.
void LightWriteEmptyString(Tolva_Chunk_Stream& rxStream) { rxStream.WriteString(Tolva_String()); }

// Gives a neutral pair of curves, constant white and constant zero flicker. The constructor uses
// it, and so do both readers when a curve is damaged.
void LightMakeDefaultCurves(Tolva_DynamicLight_Parameters& rxParams)
{
    using P = Tolva_DynamicLight_Parameters;
    rxParams.m_xColourCurve.Initialise(P::kuCurvePoints, Tolva_RGBA(1.0f, 1.0f, 1.0f, 1.0f), Tolva_RGBA(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 1.0f);
    rxParams.m_xFlickerCurve.Initialise(P::kuCurvePoints, 0.0f, 0.0f, 0.0f, 1.0f);
}

// The rotation of three angles as a quaternion (half-angle sines and cosines).
Tolva_Quat LightEulerToQuat(Tolva_Euler_3 const& rxAngles) { return Tolva_Quat(rxAngles); }

// Goes through the matrix, so the angles may differ from those packed and still describe the same
// rotation.
Tolva_Euler_3 LightQuatToEuler(Tolva_Quat const& rxQuat) { return Tolva_Euler_3(rxQuat.GetMatrix()); }

// Hashes are sent behind a presence bit: most lights have none.
void LightPackHash(Tolva_BitPacker& rxPacker, uint32_t uHash)
{
    // A zero hash costs 1 bit, any other 33. LightUnpackHash has to test the same bit, or all
    // later fields shift.
    rxPacker.Pack(uHash != 0 ? 1u : 0u, 1);
    if (uHash != 0)
        rxPacker.Pack(uHash, 32);
}

uint32_t LightUnpackHash(Tolva_BitUnpacker& rxUnpacker) { return rxUnpacker.Unpack(1) ? rxUnpacker.Unpack(32) : 0u; }

float LightUnpackFloat(Tolva_BitUnpacker& rxUnpacker)
{
    float f = 0.0f;
    rxUnpacker.UnpackFloat(f);
    return f;
}

Tolva_Vector_3 LightUnpackPosition(Tolva_BitUnpacker& rxUnpacker)
{
    Tolva_Vector_3 x(0.0f, 0.0f, 0.0f);
    Tolva_NetMsg_System::UncompressPosition(x, rxUnpacker);
    return x;
}

Tolva_Quat LightUnpackQuat(Tolva_BitUnpacker& rxUnpacker)
{
    Tolva_Quat x;
    rxUnpacker.UnpackQuat(x);
    return x;
}

// The shadow record read through the record's own bounds: its length
// follows from its version word (versions 0 and 1 carried one and two
// further words), so nothing past the record is touched.
bool LightReadShadowParameters(Tolva_RecordReader& rxIn, Tolva_ShadowParameters& rxShadow)
{
    // Five words is the longest form, that of version 1. An unknown version is refused before its
    // length is worked out.
    uint32_t auWords[5] = {};
    if (!rxIn.Read(auWords[0]) || auWords[0] > Tolva_ShadowParameters::kuVersion)
    {
        // The reader itself is marked as failed too, since the length of an unknown record cannot
        // be told and nothing after it could be found.
        rxIn.Fail();
        return false;
    }
    // The count includes the version word already read: version 0 reads 12 more bytes, version 1
    // reads 16 and later ones 8.
    unsigned int const uWords = auWords[0] == 0 ? 4u : auWords[0] == 1 ? 5u : 3u;
    if (!rxIn.ReadBytes(auWords + 1, (uWords - 1) * 4u))
        return false;
    // The shadow's own reader gets the record whole, version word in front, but from a memory
    // stream that ends where the record does.
    Tolva_Chunk_Memory_Stream xRecord(static_cast<void const*>(auWords), uWords * 4u);
    return rxShadow.ReadFromChunkStream(xRecord);
}

// In this form t = 0 gives a and t = 1 gives b, without the rounding left by a + (b - a) * t. From
// 2 to 6 at t = 0.25 it gives 3.
float LightLerp(float a, float b, float t) { return a * (1.0f - t) + b * t; }

void LightLerpValues(Tolva_ServerEntity_DynamicLight_State::Values const& rxA, Tolva_ServerEntity_DynamicLight_State::Values const& rxB,
                float t, Tolva_ServerEntity_DynamicLight_State::Values& rxOut)
{
    for (int i = 0; i < 3; ++i)
        rxOut.m_afColour[i] = LightLerp(rxA.m_afColour[i], rxB.m_afColour[i], t);
    rxOut.m_fIntensity = LightLerp(rxA.m_fIntensity, rxB.m_fIntensity, t);
    rxOut.m_fRange = LightLerp(rxA.m_fRange, rxB.m_fRange, t);
}

bool LightReadValues(Tolva_RecordReader& rxIn, Tolva_ServerEntity_DynamicLight_State::Values& rxValues)
{
    float af[5];
    // All 20 bytes are read before any is stored, so a short record leaves rxValues as it was. The
    // order is that of LightWriteValues.
    if (!rxIn.ReadBytes(af, sizeof(af)))
        return false;
    rxValues.m_afColour[0] = af[0];
    rxValues.m_afColour[1] = af[1];
    rxValues.m_afColour[2] = af[2];
    rxValues.m_fIntensity = af[3];
    rxValues.m_fRange = af[4];
    return true;
}

void LightWriteValues(Tolva_Chunk_Stream& rxStream, Tolva_ServerEntity_DynamicLight_State::Values const& rxValues)
{
    rxStream << rxValues.m_afColour[0] << rxValues.m_afColour[1] << rxValues.m_afColour[2] << rxValues.m_fIntensity
             << rxValues.m_fRange;
}

// Copies bytes because the payload is a plain byte array: writing through a cast pointer would
// depend on its alignment. LightLoad is the counterpart.
template <class T>
void LightStore(unsigned char* p, T x)
{
    std::memcpy(p, &x, sizeof(T));
}

template <class T>
T LightLoad(unsigned char const* p)
{
    T x;
    std::memcpy(&x, p, sizeof(T));
    return x;
}
} // namespace
} // namespace Tolva_DynamicLight_Parameters_Local

using namespace Tolva_DynamicLight_Parameters_Local;

// The depth scale set here also stands for records older than version 6, which do not hold one.
Tolva_DynamicLight_Parameters::Tolva_DynamicLight_Parameters()
    : m_fCoronaDepthScale(Tolva_Corona_System::GetDefaultVolumetricDepthScale())
{
    LightMakeDefaultCurves(*this);
}

// Gives 1 / (1 - A) with A capped: 0.5 gives 2, and 0.999 or more gives about 1000. Negative
// values are not capped, so -1 gives 0.5. NaN has to be tested first, because std::min would
// return it unchanged.
float Tolva_DynamicLight_Parameters::GetAttenuationReciprocal() const
{
    // 1 - A of 0 would divide by zero; NaN is taken as no attenuation.
    float const fA = std::isnan(m_fAttenuationA) ? 0.0f : std::min(m_fAttenuationA, kfLightMaxAttenuationA);
    return 1.0f / (1.0f - fA);
}

// Copies just the chosen groups and leaves the other fields alone. abGroups is really a pointer,
// so the caller must supply all seven entries. Each field belongs to one group; a new field needs
// a place here as well as in the readers and writers.
void Tolva_DynamicLight_Parameters::CopyToThis(Tolva_DynamicLight_Parameters const& rxSource, bool const abGroups[7])
{
    if (this == &rxSource)
        return;
    if (abGroups[0])
    {
        m_uLightType = rxSource.m_uLightType;
        m_uFlags = rxSource.m_uFlags;
    }
    // Placement, together with the guids that tie the light to an attach object and a light shaft.
    if (abGroups[1])
    {
        m_xPosition = rxSource.m_xPosition;
        m_xOrientation = rxSource.m_xOrientation;
        m_uAttachGuid = rxSource.m_uAttachGuid;
        m_xAttachOffset = rxSource.m_xAttachOffset;
        m_uAttachMarkerHash = rxSource.m_uAttachMarkerHash;
        m_uLightShaftGuid = rxSource.m_uLightShaftGuid;
    }
    // Timing and motion. The cycle period and offset here set the pace of the curves that group 6
    // copies.
    if (abGroups[2])
    {
        std::copy(rxSource.m_abOscillate, rxSource.m_abOscillate + 3, m_abOscillate);
        m_xRotationSpeed = rxSource.m_xRotationSpeed;
        m_xSwingAmplitude = rxSource.m_xSwingAmplitude;
        m_fRotationPhase = rxSource.m_fRotationPhase;
        m_fCyclePeriod = rxSource.m_fCyclePeriod;
        m_fCycleOffset = rxSource.m_fCycleOffset;
        m_fOffTimeMin = rxSource.m_fOffTimeMin;
        m_fOffTimeMax = rxSource.m_fOffTimeMax;
        m_fOnTimeMin = rxSource.m_fOnTimeMin;
        m_fOnTimeMax = rxSource.m_fOnTimeMax;
    }
    if (abGroups[3])
    {
        m_fFadeDistance = rxSource.m_fFadeDistance;
        m_fFadeLength = rxSource.m_fFadeLength;
        m_fRange = rxSource.m_fRange;
        m_xCustomVolume = rxSource.m_xCustomVolume;
        m_xCustomVolumeOrientation = rxSource.m_xCustomVolumeOrientation;
        m_fDirectionalInner = rxSource.m_fDirectionalInner;
        m_fDirectionalOuter = rxSource.m_fDirectionalOuter;
        m_fProjectorA = rxSource.m_fProjectorA;
        m_fProjectorB = rxSource.m_fProjectorB;
        m_fNearDistance = rxSource.m_fNearDistance;
        m_fFarDistance = rxSource.m_fFarDistance;
        m_fConeAngle = rxSource.m_fConeAngle;
        m_fConeInnerAngle = rxSource.m_fConeInnerAngle;
        m_fProjectorC = rxSource.m_fProjectorC;
        m_fProjectorD = rxSource.m_fProjectorD;
        m_fAttenuationA = rxSource.m_fAttenuationA;
        m_fAttenuationB = rxSource.m_fAttenuationB;
        std::copy(rxSource.m_afProjectorAnimation, rxSource.m_afProjectorAnimation + 4, m_afProjectorAnimation);
    }
    if (abGroups[4])
    {
        m_uOmniTextureHash = rxSource.m_uOmniTextureHash;
        m_uOmniSecondTextureHash = rxSource.m_uOmniSecondTextureHash;
        m_fOmniTextureValue = rxSource.m_fOmniTextureValue;
        m_uProjectorTextureHash = rxSource.m_uProjectorTextureHash;
        m_uProjectorSecondTextureHash = rxSource.m_uProjectorSecondTextureHash;
        m_fCoronaRadius = rxSource.m_fCoronaRadius;
        m_uCoronaTextureHash = rxSource.m_uCoronaTextureHash;
        m_fCoronaDepthScale = rxSource.m_fCoronaDepthScale;
    }
    // Intensity and colour only. The range, which a fade can change as well, goes with group 3.
    if (abGroups[5])
    {
        m_fIntensity = rxSource.m_fIntensity;
        std::copy(rxSource.m_afColour, rxSource.m_afColour + 3, m_afColour);
    }
    // The curves are copied through their own CopyFrom, and the shadow settings travel with them.
    if (abGroups[6])
    {
        m_xColourCurve.CopyFrom(rxSource.m_xColourCurve);
        m_xFlickerCurve.CopyFrom(rxSource.m_xFlickerCurve);
        m_xShadow = rxSource.m_xShadow;
    }
}

// Reads parameters of version v, which the caller has already taken from the stream. False means a
// short or damaged record; p may then hold a mix of new and old fields. Each step is guarded by
// bOk, so after a failure the remaining reads are passed over.
bool Tolva_DynamicLight_Parameters::ReadFromRecord(Tolva_DynamicLight_Parameters& p, Tolva_RecordReader& rxIn, uint32_t v)
{
    // A version outside the known range counts as success, with nothing read and p unchanged. The
    // stream then still stands at the start of the parameters.
    if (v < kuOldestVersion || v > kuVersion)
        return true;
    // Version 1 has no field block for this reader: it goes straight to the curves and the shadow.
    if (v == 1)
        p.m_fProjectorB = p.m_fProjectorA;
    else
    {
        // Angles were stored in degrees up to version 10 and in radians from 11 on.
        bool const bDegrees = v < 11;
        bool bOk = LightReadInto(rxIn, p.m_uLightType) && LightReadInto(rxIn, p.m_uFlags) && LightReadInto(rxIn, p.m_xPosition) &&
                   LightReadInto(rxIn, p.m_xOrientation) && LightReadInto(rxIn, p.m_fFadeDistance) && LightReadInto(rxIn, p.m_fFadeLength);
        // From version 11 the three switches share one mask, bit 0 for x to bit 2 for z: a mask of
        // 5 turns on x and z.
        if (bOk && v >= 11)
        {
            uint32_t uMask = 0;
            bOk = LightReadInto(rxIn, uMask) && LightReadInto(rxIn, p.m_xRotationSpeed) && LightReadInto(rxIn, p.m_xSwingAmplitude);
            for (int i = 0; i < 3; ++i)
                p.m_abOscillate[i] = (uMask & (1u << i)) != 0;
        }
        else if (bOk)
        {
            // Up to version 10 each axis has its own run of switch, speed and swing, with the
            // angles in degrees. The pointer tables let one loop fill x, y and z in that order.
            float* const apfSpeed[3] = {&p.m_xRotationSpeed.x, &p.m_xRotationSpeed.y, &p.m_xRotationSpeed.z};
            float* const apfSwing[3] = {&p.m_xSwingAmplitude.x, &p.m_xSwingAmplitude.y, &p.m_xSwingAmplitude.z};
            for (int i = 0; bOk && i < 3; ++i)
            {
                int32_t iSwitch = 0;
                bOk = LightReadInto(rxIn, iSwitch) && LightReadDegrees(rxIn, *apfSpeed[i], true) && LightReadDegrees(rxIn, *apfSwing[i], true);
                p.m_abOscillate[i] = iSwitch != 0;
            }
        }
        bOk = bOk && LightReadInto(rxIn, p.m_fRotationPhase) && LightReadInto(rxIn, p.m_fRange);
        // Fields that came with a later version are read only from that version on. For older
        // records they keep what p held before, so a freshly constructed p gives them their
        // defaults.
        if (bOk && v >= 8)
            bOk = LightReadDegrees(rxIn, p.m_fDirectionalInner, bDegrees) && LightReadDegrees(rxIn, p.m_fDirectionalOuter, bDegrees);
        if (bOk && v >= 9)
            bOk = LightSkipToolString(rxIn) && LightReadInto(rxIn, p.m_uOmniTextureHash);
        if (bOk && v >= 10)
            bOk = LightSkipToolString(rxIn) && LightReadInto(rxIn, p.m_uOmniSecondTextureHash) && LightReadInto(rxIn, p.m_fOmniTextureValue);
        if (bOk && v >= 3)
            bOk = LightReadInto(rxIn, p.m_xCustomVolume);
        bOk = bOk && LightReadInto(rxIn, p.m_xCustomVolumeOrientation) && LightReadInto(rxIn, p.m_uProjectorTextureHash) &&
              LightReadInto(rxIn, p.m_uProjectorSecondTextureHash) && LightReadInto(rxIn, p.m_fProjectorA);
        if (bOk)
        {
            // Before version 13 one value served for both, so B takes A's value.
            if (v >= 13)
                bOk = LightReadInto(rxIn, p.m_fProjectorB);
            else
                p.m_fProjectorB = p.m_fProjectorA;
        }
        bOk = bOk && LightReadInto(rxIn, p.m_fNearDistance) && LightReadInto(rxIn, p.m_fFarDistance);
        // Records up to version 16 have four bytes here that no field takes. Without the skip
        // every later field would be read from the wrong place.
        if (bOk && v <= 16)
            bOk = rxIn.Skip(4);
        bOk = bOk && LightReadDegrees(rxIn, p.m_fConeAngle, bDegrees) && LightReadDegrees(rxIn, p.m_fConeInnerAngle, bDegrees) &&
              LightReadInto(rxIn, p.m_fProjectorC) && LightReadInto(rxIn, p.m_fProjectorD) && LightReadInto(rxIn, p.m_uAttachGuid) &&
              LightReadInto(rxIn, p.m_xAttachOffset) && LightReadInto(rxIn, p.m_uAttachMarkerHash);
        if (bOk && v >= 7)
            bOk = LightReadInto(rxIn, p.m_uLightShaftGuid);
        // Four more unused bytes, present up to version 13.
        if (bOk && v <= 13)
            bOk = rxIn.Skip(4);
        bOk = bOk && LightReadInto(rxIn, p.m_fCoronaRadius) && LightReadInto(rxIn, p.m_uCoronaTextureHash);
        if (bOk && v >= 6)
            bOk = LightReadInto(rxIn, p.m_fCoronaDepthScale);
        // Twelve floats that all versions from 2 on share, read in one piece so that they are
        // taken together or not at all. The indices below must keep the order in which
        // WriteToChunkStream writes them.
        float afTail[12];
        bOk = bOk && rxIn.ReadBytes(afTail, sizeof(afTail));
        if (bOk)
        {
            p.m_fAttenuationA = afTail[0];
            p.m_fAttenuationB = afTail[1];
            p.m_fIntensity = afTail[2];
            std::copy(afTail + 3, afTail + 6, p.m_afColour);
            p.m_fCyclePeriod = afTail[6];
            p.m_fCycleOffset = afTail[7];
            p.m_fOffTimeMin = afTail[8];
            p.m_fOffTimeMax = afTail[9];
            p.m_fOnTimeMin = afTail[10];
            p.m_fOnTimeMax = afTail[11];
        }
        if (bOk)
        {
            // Records before version 4 have no animation values. They are cleared, so a reused p
            // does not keep those of an earlier light.
            if (v >= 4)
                bOk = rxIn.ReadBytes(p.m_afProjectorAnimation, sizeof(p.m_afProjectorAnimation));
            else
                std::fill(p.m_afProjectorAnimation, p.m_afProjectorAnimation + 4, 0.0f);
        }
        // Versions 5 to 16 carry 24 bytes here that no field takes.
        if (bOk && v >= 5 && v <= 16)
            bOk = rxIn.Skip(24);
        bOk = bOk && LightSkipToolString(rxIn) && LightSkipToolString(rxIn) && LightSkipToolString(rxIn);
        if (!bOk)
            return false;
    }
    // If the colour curve fails, the flicker curve is not tried. Both are then replaced, so that a
    // half-read curve is never left in the light.
    if (!p.m_xColourCurve.ReadFromRecord(rxIn) || !p.m_xFlickerCurve.ReadFromRecord(rxIn))
    {
        LightMakeDefaultCurves(p);
        return false;
    }
    // Works on a copy, so a damaged shadow record leaves the light's shadow settings alone. For
    // versions up to 13 only bits 1 and 4 of the flags survive: 0x1F becomes 0x12.
    Tolva_ShadowParameters xShadow = p.m_xShadow;
    if (!LightReadShadowParameters(rxIn, xShadow))
        return false;
    // Older lights kept more shadow switches than the photon now knows.
    if (v <= 13)
        xShadow.m_uFlags &= (1u << 1) | (1u << 4);
    p.m_xShadow = xShadow;
    return true;
}

// Writes the layout ReadFromRecord expects from version 17 on, without the bytes older versions
// had. No version word is written here, so the caller has to put one in front.
void Tolva_DynamicLight_Parameters::WriteToChunkStream(Tolva_DynamicLight_Parameters const& p, Tolva_Chunk_Stream& rxStream)
{
    // Bit i stands for axis i, as the reader expects: x and z give 1 + 4 = 5.
    uint32_t const uMask = (p.m_abOscillate[0] ? 1u : 0u) | (p.m_abOscillate[1] ? 2u : 0u) | (p.m_abOscillate[2] ? 4u : 0u);
    rxStream << p.m_uLightType << p.m_uFlags << p.m_xPosition << p.m_xOrientation << p.m_fFadeDistance << p.m_fFadeLength
             << uMask << p.m_xRotationSpeed.x << p.m_xRotationSpeed.y << p.m_xRotationSpeed.z << p.m_xSwingAmplitude.x
             << p.m_xSwingAmplitude.y << p.m_xSwingAmplitude.z << p.m_fRotationPhase << p.m_fRange << p.m_fDirectionalInner
             << p.m_fDirectionalOuter;
    // Each hash is preceded by the string slot that the reader skips, so the empty string cannot
    // be dropped without a new version.
    LightWriteEmptyString(rxStream);
    rxStream << p.m_uOmniTextureHash;
    LightWriteEmptyString(rxStream);
    rxStream << p.m_uOmniSecondTextureHash << p.m_fOmniTextureValue << p.m_xCustomVolume << p.m_xCustomVolumeOrientation
             << p.m_uProjectorTextureHash << p.m_uProjectorSecondTextureHash << p.m_fProjectorA << p.m_fProjectorB
             << p.m_fNearDistance << p.m_fFarDistance << p.m_fConeAngle << p.m_fConeInnerAngle << p.m_fProjectorC
             << p.m_fProjectorD << p.m_uAttachGuid << p.m_xAttachOffset << p.m_uAttachMarkerHash << p.m_uLightShaftGuid
             << p.m_fCoronaRadius << p.m_uCoronaTextureHash << p.m_fCoronaDepthScale << p.m_fAttenuationA << p.m_fAttenuationB
             << p.m_fIntensity << p.m_afColour[0] << p.m_afColour[1] << p.m_afColour[2] << p.m_fCyclePeriod << p.m_fCycleOffset
             << p.m_fOffTimeMin << p.m_fOffTimeMax << p.m_fOnTimeMin << p.m_fOnTimeMax;
    for (float f : p.m_afProjectorAnimation)
        rxStream << f;
    for (int i = 0; i < 3; ++i)
        LightWriteEmptyString(rxStream);
    p.m_xColourCurve.WriteToChunkStream(rxStream, false, false);
    p.m_xFlickerCurve.WriteToChunkStream(rxStream, false, false);
    p.m_xShadow.WriteToChunkStream(rxStream);
}

// Packs the fields into a bit block, writes its byte length and the block, then the curves in
// their ordinary stream form. The block carries no tags or version, so any change of order or
// width must be made in ReadFromNetworkRecord too.
void Tolva_DynamicLight_Parameters::WriteToNetworkChunkStream(Tolva_DynamicLight_Parameters const& p, Tolva_Chunk_Stream& rxStream)
{
    Tolva_BitPacker xPacker(kuPackedBlockSize);
    // Four bits hold light types 0 to 15.
    xPacker.Pack(p.m_uLightType, 4);
    // Flags above the low kuNetworkFlagBits are masked off and do not reach the receiver.
    xPacker.Pack(p.m_uFlags & ((1u << kuNetworkFlagBits) - 1u), kuNetworkFlagBits);
    Tolva_NetMsg_System::CompressPosition(p.m_xPosition, xPacker);
    xPacker.PackQuat(Tolva_Quat(p.m_xOrientation));
    xPacker.PackFloat(p.m_fFadeDistance);
    xPacker.PackFloat(p.m_fFadeLength);
    for (bool b : p.m_abOscillate)
        xPacker.Pack(b ? 1u : 0u, 1);
    // Both angle sets travel as quaternions, and the reader turns them back with LightQuatToEuler.
    xPacker.PackQuat(LightEulerToQuat(p.m_xRotationSpeed));
    xPacker.PackQuat(LightEulerToQuat(p.m_xSwingAmplitude));
    for (float f : {p.m_fRotationPhase, p.m_fRange, p.m_fDirectionalInner, p.m_fDirectionalOuter})
        xPacker.PackFloat(f);
    LightPackHash(xPacker, p.m_uOmniTextureHash);
    LightPackHash(xPacker, p.m_uOmniSecondTextureHash);
    xPacker.PackFloat(p.m_fOmniTextureValue);
    Tolva_Bounding_Box const& b = p.m_xCustomVolume;
    // The volume's bounds are packed with 32 bits each, and the reader passes the same arguments
    // to get them back.
    for (float f : {b.minX, b.maxX, b.minY, b.maxY, b.minZ, b.maxZ})
        xPacker.PackFloat(f, 0.0f, 0.0f, 32);
    xPacker.PackQuat(p.m_xCustomVolumeOrientation);
    LightPackHash(xPacker, p.m_uProjectorTextureHash);
    LightPackHash(xPacker, p.m_uProjectorSecondTextureHash);
    for (float f : {p.m_fProjectorA, p.m_fProjectorB, p.m_fNearDistance, p.m_fFarDistance, p.m_fConeAngle, p.m_fConeInnerAngle,
                    p.m_fProjectorC, p.m_fProjectorD})
        xPacker.PackFloat(f);
    xPacker.PackGuid(p.m_uAttachGuid);
    Tolva_NetMsg_System::CompressPosition(p.m_xAttachOffset, xPacker);
    // Sent as a full 32 bits with no presence bit, unlike the texture hashes around it.
    xPacker.Pack(p.m_uAttachMarkerHash, 32);
    xPacker.PackGuid(p.m_uLightShaftGuid);
    xPacker.PackFloat(p.m_fCoronaRadius);
    LightPackHash(xPacker, p.m_uCoronaTextureHash);
    for (float f : {p.m_fCoronaDepthScale, p.m_fAttenuationA, p.m_fAttenuationB, p.m_fIntensity, p.m_afColour[0], p.m_afColour[1],
                    p.m_afColour[2], p.m_fCyclePeriod, p.m_fCycleOffset, p.m_fOffTimeMin, p.m_fOffTimeMax, p.m_fOnTimeMin,
                    p.m_fOnTimeMax, p.m_afProjectorAnimation[0], p.m_afProjectorAnimation[1], p.m_afProjectorAnimation[2],
                    p.m_afProjectorAnimation[3]})
        xPacker.PackFloat(f);
    p.m_xShadow.WriteToNetworkChunkStream(xPacker);

    unsigned int uBytes = 0;
    unsigned char const* const pucData = xPacker.GetResult(uBytes);
    // A block that overflowed would be cut off in the middle of a field, so it is dropped whole. A
    // length of 0 tells the reader to keep its fields and go on to the curves.
    if (pucData == nullptr || xPacker.HasOverflowed())
        uBytes = 0;
    rxStream << uBytes;
    if (uBytes != 0)
        rxStream.Write(uBytes, pucData);
    p.m_xColourCurve.WriteToChunkStream(rxStream, false, false);
    p.m_xFlickerCurve.WriteToChunkStream(rxStream, false, false);
}

// Counterpart of WriteToNetworkChunkStream. False means a short or damaged record, and p may by
// then be partly overwritten, since the fields are unpacked straight into it.
bool Tolva_DynamicLight_Parameters::ReadFromNetworkRecord(Tolva_DynamicLight_Parameters& p, Tolva_RecordReader& rxIn)
{
    uint32_t uBytes = 0;
    if (!rxIn.Read(uBytes))
        return false;
    // The length is the sender's word: a block larger than any light writes,
    // or than the record holds, is not a light's.
    if (uBytes > kuPackedBlockSize || uBytes > rxIn.GetRemaining())
    {
        rxIn.Fail();
        return false;
    }
    if (uBytes != 0)
    {
        // The length check above is what keeps the read within this fixed buffer.
        unsigned char aucBlock[kuPackedBlockSize];
        if (!rxIn.ReadBytes(aucBlock, uBytes))
            return false;
        Tolva_BitUnpacker xUnpacker(aucBlock, uBytes);
        Tolva_DynamicLight_Parameters& q = p;
        // From here the order and widths repeat the writer's exactly. One bit too many or too few
        // would garble everything after it.
        q.m_uLightType = xUnpacker.Unpack(4);
        q.m_uFlags = xUnpacker.Unpack(kuNetworkFlagBits);
        q.m_xPosition = LightUnpackPosition(xUnpacker);
        // The orientation was sent as a quaternion and is kept as a matrix.
        q.m_xOrientation = LightUnpackQuat(xUnpacker).GetMatrix();
        q.m_fFadeDistance = LightUnpackFloat(xUnpacker);
        q.m_fFadeLength = LightUnpackFloat(xUnpacker);
        for (bool& rb : q.m_abOscillate)
            rb = xUnpacker.Unpack(1) != 0;
        q.m_xRotationSpeed = LightQuatToEuler(LightUnpackQuat(xUnpacker));
        q.m_xSwingAmplitude = LightQuatToEuler(LightUnpackQuat(xUnpacker));
        for (float* pf : {&q.m_fRotationPhase, &q.m_fRange, &q.m_fDirectionalInner, &q.m_fDirectionalOuter})
            *pf = LightUnpackFloat(xUnpacker);
        q.m_uOmniTextureHash = LightUnpackHash(xUnpacker);
        q.m_uOmniSecondTextureHash = LightUnpackHash(xUnpacker);
        q.m_fOmniTextureValue = LightUnpackFloat(xUnpacker);
        Tolva_Bounding_Box& b = q.m_xCustomVolume;
        for (float* pf : {&b.minX, &b.maxX, &b.minY, &b.maxY, &b.minZ, &b.maxZ})
            *pf = xUnpacker.UnpackFloat(0.0f, 0.0f, 32);
        q.m_xCustomVolumeOrientation = LightUnpackQuat(xUnpacker);
        q.m_uProjectorTextureHash = LightUnpackHash(xUnpacker);
        q.m_uProjectorSecondTextureHash = LightUnpackHash(xUnpacker);
        for (float* pf : {&q.m_fProjectorA, &q.m_fProjectorB, &q.m_fNearDistance, &q.m_fFarDistance, &q.m_fConeAngle,
                          &q.m_fConeInnerAngle, &q.m_fProjectorC, &q.m_fProjectorD})
            *pf = LightUnpackFloat(xUnpacker);
        q.m_uAttachGuid = xUnpacker.UnpackGuid();
        q.m_xAttachOffset = LightUnpackPosition(xUnpacker);
        q.m_uAttachMarkerHash = xUnpacker.Unpack(32);
        q.m_uLightShaftGuid = xUnpacker.UnpackGuid();
        q.m_fCoronaRadius = LightUnpackFloat(xUnpacker);
        q.m_uCoronaTextureHash = LightUnpackHash(xUnpacker);
        for (float* pf : {&q.m_fCoronaDepthScale, &q.m_fAttenuationA, &q.m_fAttenuationB, &q.m_fIntensity, &q.m_afColour[0],
                          &q.m_afColour[1], &q.m_afColour[2], &q.m_fCyclePeriod, &q.m_fCycleOffset, &q.m_fOffTimeMin,
                          &q.m_fOffTimeMax, &q.m_fOnTimeMin, &q.m_fOnTimeMax, &q.m_afProjectorAnimation[0],
                          &q.m_afProjectorAnimation[1], &q.m_afProjectorAnimation[2], &q.m_afProjectorAnimation[3]})
            *pf = LightUnpackFloat(xUnpacker);
        // The shadow settings close the block. If they do not unpack, the reader is marked as
        // failed and the curves are not tried.
        if (!q.m_xShadow.ReadFromNetworkChunkStream(xUnpacker))
        {
            rxIn.Fail();
            return false;
        }
    }
    // The curves follow the block even when it was empty, so they are read in either case.
    if (!p.m_xColourCurve.ReadFromRecord(rxIn) || !p.m_xFlickerCurve.ReadFromRecord(rxIn))
    {
        LightMakeDefaultCurves(p);
        return false;
    }
    return rxIn.IsOk();
}

bool Tolva_DynamicLight_Fade::ReadFromMessage(Tolva_Message const* pxMessage, Tolva_Message_DynamicLight_Fade& rxOut)
{
    // A longer payload is accepted and only its first kuPayloadSize bytes are used. On false rxOut
    // is not touched.
    if (pxMessage == nullptr || pxMessage->pData == nullptr || pxMessage->uDataSize < kuPayloadSize)
        return false;
    std::memcpy(&rxOut, pxMessage->pData, kuPayloadSize);
    return true;
}

// Starts the state afresh, dropping any ramp or fade under way. Start, target and current all take
// the light's own values, so blending between them changes nothing until a fade sets a new target.
void Tolva_ServerEntity_DynamicLight_State::InitialiseFromParams(Tolva_DynamicLight_Parameters const& rxParams)
{
    *this = Tolva_ServerEntity_DynamicLight_State();
    Values xValues;
    std::copy(rxParams.m_afColour, rxParams.m_afColour + 3, xValues.m_afColour);
    xValues.m_fIntensity = rxParams.m_fIntensity;
    xValues.m_fRange = rxParams.m_fRange;
    m_xStart = m_xTarget = m_xCurrent = xValues;
}

void Tolva_ServerEntity_DynamicLight_State::Trigger()
{
    m_uFlags |= kuFlagRamping;
    m_fRampRate = 1.0f;
    // A ramp stopped or turned around midway goes on from where it is; one at 0 or 1 starts again
    // from 0. The negated test sends NaN to 0 as well.
    if (!(m_fRampPosition > 0.0f && m_fRampPosition < 1.0f))
        m_fRampPosition = 0.0f;
}

// Runs the ramp back from its present position: from 0.4 it goes down to 0. The position is not
// reset, so the light does not jump.
void Tolva_ServerEntity_DynamicLight_State::Untrigger()
{
    m_uFlags |= kuFlagRamping;
    m_fRampRate = -1.0f;
}

// Begins a fade from the values shown now, so a new fade can interrupt an old one without a jump.
// The target starts as a copy of the current values, and components whose flag is not set
// therefore hold still.
void Tolva_ServerEntity_DynamicLight_State::StartFade(Tolva_Message_DynamicLight_Fade const& rxFade)
{
    m_xStart = m_xCurrent;
    m_xTarget = m_xCurrent;
    m_uFadeFlags = rxFade.m_uFadeFlags;
    m_fFadeStart = Tolva_Timers::GetLocalScaledTime();
    m_bFadeStartRelative = false;
    m_fFadeDuration = rxFade.m_fFadeTime;
    m_uFlags |= kuFlagFading;
    if (rxFade.m_uFadeFlags & Tolva_DynamicLight_Fade::kuFadeColour)
        std::copy(rxFade.m_afTarget, rxFade.m_afTarget + 3, m_xTarget.m_afColour);
    // The names do not tell the use: the second target is the intensity and the first one the
    // range.
    if (rxFade.m_uFadeFlags & Tolva_DynamicLight_Fade::kuFadeIntensity)
        m_xTarget.m_fIntensity = rxFade.m_fSecondTarget;
    if (rxFade.m_uFadeFlags & Tolva_DynamicLight_Fade::kuFadeRange)
        m_xTarget.m_fRange = rxFade.m_fFirstTarget;
}

// Advances curve time, ramp and fade by one frame. False comes back only on the update in which a
// fade with kuDeactivateAtEnd finishes; later calls return true again, so the caller must act on
// it at once.
bool Tolva_ServerEntity_DynamicLight_State::UpdateFade(Tolva_DynamicLight_Parameters const& rxParams)
{
    float const fNow = Tolva_Timers::GetLocalScaledTime();
    // Has to come before the fade's t is worked out: a start time just loaded is still relative.
    PlaceFadeStart(fNow);
    // A period of 0 or less (or no number) has no curve to run along: the
    // curves hold at their start and a ramp is over at once.
    bool const bPeriod = rxParams.m_fCyclePeriod > 0.0f && std::isfinite(rxParams.m_fCyclePeriod);
    if (rxParams.m_uFlags & Tolva_DynamicLight_Parameters::kuFlagCycleCurves)
    {
        // Loops the curves by the clock alone: at time 9 with offset 1 and period 4, 10 / 4 = 2.5
        // leaves 0.5. The ramp position is not advanced in this mode.
        float fTime = bPeriod ? std::fmod((fNow + rxParams.m_fCycleOffset) / rxParams.m_fCyclePeriod, 1.0f) : 0.0f;
        if (!std::isfinite(fTime))
            fTime = 0.0f;
        m_fCurveTime = fTime;
    }
    else
    {
        // Takes the position before it is advanced, so the first update after a trigger shows the
        // curves at 0 and the end position shows one update after it is reached.
        m_fCurveTime = m_fRampPosition;
        if (m_uFlags & kuFlagRamping)
        {
            // The period is the time of a full ramp: a frame of 0.1 with a period of 2 moves the
            // position by 0.05, up or down by the sign of the rate.
            if (bPeriod)
                m_fRampPosition += Tolva_Timers::GetFrameTime() / rxParams.m_fCyclePeriod * m_fRampRate;
            else
                m_fRampPosition = m_fRampRate > 0.0f ? 1.0f : 0.0f;
            // Reaching or passing either end stops the ramp exactly at 0 or 1. A NaN position also
            // ends here, at 0.
            if (!(m_fRampPosition > 0.0f && m_fRampPosition < 1.0f))
            {
                m_fRampPosition = m_fRampPosition >= 1.0f ? 1.0f : 0.0f;
                m_uFlags &= ~kuFlagRamping;
            }
        }
    }
    if (!(m_uFlags & kuFlagFading))
        return true;
    bool bKeepActive = true;
    // With a duration of 0, less, or NaN the division is avoided and the fade finishes in this
    // update.
    float t = 1.0f;
    if (m_fFadeDuration > 0.0f)
        t = (fNow - m_fFadeStart) / m_fFadeDuration;
    // Written as a negation so that a NaN t ends the fade instead of leaving it running for good.
    if (!(t < 1.0f))
    {
        m_uFlags &= ~kuFlagFading;
        if (m_uFadeFlags & Tolva_DynamicLight_Fade::kuDeactivateAtEnd)
            bKeepActive = false;
    }
    // Also runs on the last update, where t clamped to 1 lands on the target. Midway, an intensity
    // going from 2 to 6 over 4 seconds is 3 after one second.
    LightLerpValues(m_xStart, m_xTarget, std::clamp(std::isnan(t) ? 1.0f : t, 0.0f, 1.0f), m_xCurrent);
    return bKeepActive;
}

// Reads into a copy and replaces the state only when all of it was read, so a failure leaves the
// running state as it was.
bool Tolva_ServerEntity_DynamicLight_State::ReadFromRecord(Tolva_RecordReader& rxIn, uint32_t uVersion)
{
    Tolva_ServerEntity_DynamicLight_State x = *this;
    if (!rxIn.Read(x.m_uFlags))
        return false;
    // Records up to version 15 hold retired bytes after the flags. They must be skipped for the
    // ramp fields to line up.
    if (uVersion <= 15 && !rxIn.Skip(kuRetiredStateBytes))
        return false;
    float fRelativeStart = 0.0f;
    if (!rxIn.Read(x.m_fRampRate) || !rxIn.Read(x.m_fRampPosition) || !rxIn.Read(fRelativeStart) ||
        !rxIn.Read(x.m_fFadeDuration) || !rxIn.Read(x.m_uFadeFlags) || !LightReadValues(rxIn, x.m_xStart) ||
        !LightReadValues(rxIn, x.m_xTarget) || !LightReadValues(rxIn, x.m_xCurrent))
        return false;
    // The saved clock means nothing in this session, so the start is kept relative to now until
    // PlaceFadeStart adds the clock.
    x.m_fFadeStart = fRelativeStart;
    x.m_bFadeStartRelative = true;
    // A ramp position from outside 0..1 would never reach its end.
    if (!(x.m_fRampPosition >= 0.0f && x.m_fRampPosition <= 1.0f))
        x.m_fRampPosition = 0.0f;
    // The rate only tells the direction. It is forced to -1 or 1, so a 0 or NaN becomes 1 and the
    // ramp can still reach an end.
    x.m_fRampRate = x.m_fRampRate < 0.0f ? -1.0f : 1.0f;
    *this = x;
    return true;
}

// Turns a loaded start into clock time once: -3 at clock 100 becomes 97, so the fade goes on 3
// seconds in. Clearing the flag keeps later updates from adding the clock again.
void Tolva_ServerEntity_DynamicLight_State::PlaceFadeStart(float fNow)
{
    if (!m_bFadeStartRelative)
        return;
    m_fFadeStart += fNow;
    m_bFadeStartRelative = false;
}

// The layout is the one ReadFromRecord takes for versions above 15. Without bWithTime the start is
// written as 0, and a fade that is read back then starts from its beginning.
void Tolva_ServerEntity_DynamicLight_State::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, bool bWithTime) const
{
    float fRelativeStart = 0.0f;
    // A start not yet placed is already relative and is written as it is; otherwise the clock is
    // taken off, so 97 at clock 100 gives -3.
    if (bWithTime)
        fRelativeStart = m_bFadeStartRelative ? m_fFadeStart : m_fFadeStart - Tolva_Timers::GetLocalScaledTime();
    rxStream << m_uFlags << m_fRampRate << m_fRampPosition << fRelativeStart << m_fFadeDuration << m_uFadeFlags;
    LightWriteValues(rxStream, m_xStart);
    LightWriteValues(rxStream, m_xTarget);
    LightWriteValues(rxStream, m_xCurrent);
}

// Maps 0..1 to 0..255: 0.5 gives 127.5, rounded to 128. Values outside the range are held at 0 or
// 255 before the cast, since converting a float that does not fit is undefined. NaN gives 0.
unsigned char Tolva_Message_DynamicLight_ClientUpdate::QuantiseColour(float fValue)
{
    float const f = std::round(fValue * 255.0f);
    if (!(f > 0.0f))
        return 0;
    return f >= 255.0f ? 255 : static_cast<unsigned char>(f);
}

// Lays out 16 bytes: ramp direction, three colour bytes, then intensity, range and duration as
// floats at 4, 8 and 12. It sends the targets, not the current values, because the receiver runs
// the fade itself.
void Tolva_Message_DynamicLight_ClientUpdate::FillInLight(Tolva_ServerEntity_DynamicLight_State const& rxState,
                                                         unsigned char aucOut[kuPayloadSize])
{
    // 0 means that no ramp is running, and FillOutLight then leaves the receiver's ramp alone.
    unsigned char ucDirection = 0;
    if (rxState.m_uFlags & Tolva_ServerEntity_DynamicLight_State::kuFlagRamping)
        ucDirection = rxState.m_fRampRate < 0.0f ? kucRampDown : kucRampUp;
    aucOut[0] = ucDirection;
    for (int i = 0; i < 3; ++i)
        aucOut[1 + i] = QuantiseColour(rxState.m_xTarget.m_afColour[i]);
    LightStore(aucOut + 4, rxState.m_xTarget.m_fIntensity);
    LightStore(aucOut + 8, rxState.m_xTarget.m_fRange);
    LightStore(aucOut + 12, rxState.m_fFadeDuration);
}

// Applies an update to the receiver's state. A repeated update must not restart anything, so the
// ramp and the fade are touched only where the message differs from what the state already holds.
// False means a missing or short payload, with the state unchanged.
bool Tolva_Message_DynamicLight_ClientUpdate::FillOutLight(Tolva_Message const* pxMessage, Tolva_ServerEntity_DynamicLight_State& rxState)
{
    if (pxMessage == nullptr || pxMessage->pData == nullptr || pxMessage->uDataSize < kuPayloadSize)
        return false;
    auto const* const puc = static_cast<unsigned char const*>(pxMessage->pData);
    if (puc[0] != 0)
    {
        float const fRate = puc[0] == kucRampUp ? 1.0f : -1.0f;
        // Compares with the rate already held, so a repeated direction does not trigger again.
        if (rxState.m_fRampRate != fRate)
        {
            if (fRate > 0.0f)
                rxState.Trigger();
            else
                rxState.Untrigger();
        }
    }
    float const fIntensity = LightLoad<float>(puc + 4);
    float const fRange = LightLoad<float>(puc + 8);
    float const fDuration = LightLoad<float>(puc + 12);
    bool bSame = fIntensity == rxState.m_xTarget.m_fIntensity && fRange == rxState.m_xTarget.m_fRange &&
                 fDuration == rxState.m_fFadeDuration;
    // Colours are compared as bytes because the exact value was lost in sending: 0.5 travels as
    // 128 and comes back as about 0.502, which quantises to 128 again. Comparing floats would
    // start a new fade each time.
    for (int i = 0; i < 3; ++i)
        bSame = bSame && puc[1 + i] == QuantiseColour(rxState.m_xTarget.m_afColour[i]);
    if (!bSame)
    {
        Tolva_Message_DynamicLight_Fade xFade;
        // Builds an ordinary fade, so StartFade does the rest and moves on from the values the
        // receiver shows now.
        Tolva_Message_DynamicLight_Fade::Initialise(xFade);
        for (int i = 0; i < 3; ++i)
            xFade.m_afTarget[i] = puc[1 + i] / 255.0f;
        xFade.m_fFirstTarget = fRange;
        xFade.m_fSecondTarget = fIntensity;
        xFade.m_fFadeTime = fDuration;
        // All three parts are set because the message always carries them all. The deactivate flag
        // is left out, so this fade's end does not make UpdateFade return false.
        xFade.m_uFadeFlags = Tolva_DynamicLight_Fade::kuFadeColour | Tolva_DynamicLight_Fade::kuFadeRange |
                         Tolva_DynamicLight_Fade::kuFadeIntensity;
        rxState.StartFade(xFade);
    }
    return true;
}

bool Tolva_Message_DynamicLight_ClientUpdate::RegisterFields(unsigned short usMsgID, unsigned short usClassification)
{
    // False for another message's id, with nothing registered.
    if (usMsgID != kusMsgID)
        return false;
    // The count of 7 has to match the RegisterField calls below.
    auto* const pxNetMsg = new Tolva_NetMsg(usMsgID, usClassification, 7, kuPayloadSize);
    // The number after the type is the byte offset in the payload and the next one the width in
    // bits. The offsets are those FillInLight writes and FillOutLight reads, so a moved field must
    // be changed in all three.
    pxNetMsg->RegisterField("Trigger", TOLVA_NETMSG_FIELD_INT8, 0, 8, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    pxNetMsg->RegisterField("R", TOLVA_NETMSG_FIELD_UINT8, 1, 8, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    pxNetMsg->RegisterField("G", TOLVA_NETMSG_FIELD_UINT8, 2, 8, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    pxNetMsg->RegisterField("B", TOLVA_NETMSG_FIELD_UINT8, 3, 8, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    pxNetMsg->RegisterField("Intensity", TOLVA_NETMSG_FIELD_FLOAT, 4, 32, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    pxNetMsg->RegisterField("Range", TOLVA_NETMSG_FIELD_FLOAT, 8, 32, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    pxNetMsg->RegisterField("Duration", TOLVA_NETMSG_FIELD_FLOAT, 12, 32, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    pxNetMsg->EndRegistration();
    return true;
}

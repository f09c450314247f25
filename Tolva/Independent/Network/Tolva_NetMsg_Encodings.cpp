// Bit encodings of replicated fields: positions, normals, upright rotations,
// container unique ids and the recipients they are written to.
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Network/Tolva_Container_Compression.h"
#include "Tolva/Independent/Network/Tolva_MessagePacking.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_CompressedPositions.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_Data_CompressedNormal.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_Recipients.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_UprightQuatData.h"

#include <cmath>
#include <initializer_list>

namespace Tolva_NetMsg_Encodings_Local
{
namespace
{
constexpr float kfTwoPi = 6.2831853f;

// Scales the magnitude of one component and caps it at fTop before rounding, so the result fits
// its bits and can't spill into the sign bit the callers put just above it. With scale 16 and top
// 15, 0.5 gives 8, while 1.0 would give 16 and is held at 15.
unsigned int RoundedMagnitude(float fComponent, float fScale, float fTop)
{
    float const fMagnitude = std::fmin(std::fabs(fComponent) * fScale, fTop);
    // Halves away from zero; a NaN component counts as 0.
    return fMagnitude >= 0.0f ? static_cast<unsigned int>(fMagnitude + 0.5f) : 0u;
}
} // namespace
} // namespace Tolva_NetMsg_Encodings_Local

// ---------------------------------------------------------------------------
void Tolva_NetMsg_Recipients::AddGuid(unsigned int uGuid)
{
    // The same bits go to each packer in turn; with a count of 0 nothing is written.
    for (unsigned int i = 0; i < m_uCount; ++i)
        Tolva_MessagePacking::PackGuid(*m_ppxPackers[i], uGuid);
}

void Tolva_NetMsg_Recipients::AddContainerUniqueID(unsigned int uID)
{
    for (unsigned int i = 0; i < m_uCount; ++i)
        Tolva_Container_Compression::PackUniqueID(uID, *m_ppxPackers[i]);
}

// ---------------------------------------------------------------------------
void Tolva_Container_Compression::PackUniqueID(unsigned int uID, Tolva_BitPacker& rxPacker)
{
    // A 2-bit prefix picks the length, and UnpackUniqueID must mirror these cases exactly. Ids
    // below 64 also pass the 0x3F3F mask test, so they are taken out first to get the shorter
    // form.
    if (uID == 0xFFFFFFFFu)
        rxPacker.Pack(0, 2);
    else if (uID < 64)
    {
        rxPacker.Pack(1, 2);
        rxPacker.Pack(uID, 6);
    }
    else if (uID & ~0x3F3Fu)
    {
        // A bit outside 0-5 and 8-13 can't be carried by the two 6-bit halves, so the id goes
        // whole. 0x0205 fits as 5 and 2 in 14 bits, but 100 (0x64) has bit 6 set and costs 34.
        rxPacker.Pack(3, 2);
        rxPacker.Pack(uID, 32);
    }
    else
    {
        rxPacker.Pack(2, 2);
        rxPacker.Pack(uID & 0x3F, 6);
        rxPacker.Pack((uID >> 8) & 0x3F, 6);
    }
}

unsigned int Tolva_Container_Compression::UnpackUniqueID(Tolva_BitUnpacker& rxUnpacker)
{
    switch (rxUnpacker.Unpack(2))
    {
    case 0: return 0xFFFFFFFFu;
    case 1: return rxUnpacker.Unpack(6);
    case 2:
    {
        // Read in its own statement because the operands of | have no fixed evaluation order, and
        // the low half was packed first.
        unsigned int const uLow = rxUnpacker.Unpack(6);
        return uLow | rxUnpacker.Unpack(6) << 8;
    }
    default: return rxUnpacker.Unpack(32);
    }
}

// ---------------------------------------------------------------------------
bool Tolva_NetMsg_CompressedPositions::SetCompression(Tolva_NetMsg_CompressedPositionSettings const& xSettings)
{
    int const f = xSettings.iFractionBits;
    // All axes are checked before anything is stored. The limit of 31 leaves room for the sign bit
    // in a 32-bit code.
    for (int const b : { xSettings.iBitsX, xSettings.iBitsY, xSettings.iBitsZ })
        if (b < 0 || f < 0 || b + f > 31)
            return false;
    s_xCPS = xSettings;
    // These maxima mirror the bit counts and must change with them. Codes don't carry the setting,
    // so one packed under another setting decodes to a different position.
    s_fMaxX = std::ldexp(1.0f, xSettings.iBitsX);
    s_fMaxY = std::ldexp(1.0f, xSettings.iBitsY);
    s_fMaxZ = std::ldexp(1.0f, xSettings.iBitsZ);
    s_fMaxF = std::ldexp(1.0f, f);
    return true;
}

bool Tolva_NetMsg_CompressedPositions::CanCompress(Tolva_Vector_3 const& xPosition)
{
    // Only the whole part counts: with 9 bits 511.9 passes and 512.0 does not. A NaN fails the
    // comparison.
    return std::fabs(std::trunc(xPosition.x)) < s_fMaxX && std::fabs(std::trunc(xPosition.y)) < s_fMaxY
           && std::fabs(std::trunc(xPosition.z)) < s_fMaxZ;
}

void Tolva_NetMsg_CompressedPositions::Compress(float fMax, float fValue, unsigned int& uOut)
{
    // A NaN is replaced first, since converting it to an integer is undefined.
    if (!(fValue == fValue))
        fValue = 0.0f;
    // The whole part and the fraction (from 2^23 up every float is whole);
    // the same split as modf without its call.
    bool const bSmall = std::fabs(fValue) < 8388608.0f;
    float const fInteger = bSmall ? float(static_cast<int>(fValue)) : fValue;
    float const fFraction = bSmall ? fValue - fInteger : 0.0f;
    float const fMagnitude = std::fabs(fInteger);
    unsigned int const uTop = static_cast<unsigned int>(fMax) - 1u;
    // The cap is tested before the conversion, which would be undefined for huge values or
    // infinity. The fraction is kept when capping, so 600.25 under 9 bits becomes 511.25.
    unsigned int const uInteger = fMagnitude >= float(uTop) ? uTop : static_cast<unsigned int>(fMagnitude);
    unsigned int const uFractionTop = static_cast<unsigned int>(s_fMaxF) - 1u;
    unsigned int uFraction = static_cast<unsigned int>(std::fabs(fFraction) * s_fMaxF);
    if (uFraction > uFractionTop)
        uFraction = uFractionTop;
    // The sign comes from fValue because the whole part of -0.25 is 0 and has lost it. By default
    // -3.3 gives 3 << 7 | 19 << 1 | 1 = 423.
    uOut = uInteger << (s_xCPS.iFractionBits + 1) | uFraction << 1 | (fValue < 0.0f ? 1u : 0u);
}

float Tolva_NetMsg_CompressedPositions::Decompress(unsigned int uCode)
{
    // The maximum is a power of two, so one less is the fraction mask. 423 yields fraction 19 and
    // integer 3, hence -3.296875: truncation moves values toward zero.
    unsigned int const uFraction = (uCode >> 1) & (static_cast<unsigned int>(s_fMaxF) - 1u);
    unsigned int const uInteger = uCode >> (s_xCPS.iFractionBits + 1);
    float const fValue = float(uInteger) + float(uFraction) / s_fMaxF;
    return (uCode & 1u) ? -fValue : fValue;
}

void Tolva_NetMsg_CompressedPositions::FromVector(Tolva_Vector_3 const& xPosition, unsigned int& uX, unsigned int& uY, unsigned int& uZ)
{
    Compress(s_fMaxX, xPosition.x, uX);
    Compress(s_fMaxY, xPosition.y, uY);
    Compress(s_fMaxZ, xPosition.z, uZ);
}

void Tolva_NetMsg_CompressedPositions::ToVector(Tolva_Vector_3& xPosition, unsigned int uX, unsigned int uY, unsigned int uZ)
{
    xPosition = Tolva_Vector_3(Decompress(uX), Decompress(uY), Decompress(uZ));
}

// ---------------------------------------------------------------------------
void Tolva_NetMsg_Data_CompressedNormal::To16Bits(Tolva_Vector_3 const& xNormal, unsigned short* pusOut)
{
    using Tolva_NetMsg_Encodings_Local::RoundedMagnitude;
    unsigned int uCode = 0;
    float const afC[3] = { xNormal.x, xNormal.y, xNormal.z };
    // A y of -1 becomes 15 | 16 = 31, shifted to 992. Bit 15 stays clear.
    for (unsigned int i = 0; i < 3; ++i)
        uCode |= (RoundedMagnitude(afC[i], 16.0f, 15.0f) | (afC[i] < 0.0f ? 16u : 0u)) << (5 * i);
    *pusOut = static_cast<unsigned short>(uCode);
}

void Tolva_NetMsg_Data_CompressedNormal::From16Bits(unsigned short usCode, Tolva_Vector_3* pxNormal)
{
    float afC[3];
    for (unsigned int i = 0; i < 3; ++i)
    {
        // The largest magnitude is 15/16, so a full axis returns as 0.9375 and the vector is not
        // rescaled to unit length.
        unsigned int const uPart = (usCode >> (5 * i)) & 31u;
        afC[i] = float(uPart & 15u) / 16.0f * ((uPart & 16u) ? -1.0f : 1.0f);
    }
    *pxNormal = Tolva_Vector_3(afC[0], afC[1], afC[2]);
}

void Tolva_NetMsg_Data_CompressedNormal::To24Bits(Tolva_Vector_3 const& xNormal, unsigned char* pucOut)
{
    using Tolva_NetMsg_Encodings_Local::RoundedMagnitude;
    float const afC[3] = { xNormal.x, xNormal.y, xNormal.z };
    // Writes three bytes. The cap of 127 matters here because 128 would itself set the sign bit.
    for (unsigned int i = 0; i < 3; ++i)
        pucOut[i] = static_cast<unsigned char>(RoundedMagnitude(afC[i], 128.0f, 127.0f) | (afC[i] < 0.0f ? 0x80u : 0u));
}

void Tolva_NetMsg_Data_CompressedNormal::From24Bits(unsigned char const* pucCode, Tolva_Vector_3* pxNormal)
{
    float afC[3];
    for (unsigned int i = 0; i < 3; ++i)
        afC[i] = float(pucCode[i] & 0x7Fu) / 128.0f * ((pucCode[i] & 0x80u) ? -1.0f : 1.0f);
    *pxNormal = Tolva_Vector_3(afC[0], afC[1], afC[2]);
}

// ---------------------------------------------------------------------------
void Tolva_NetMsg_UprightQuatData::FromQuat(Tolva_Quat const& q)
{
    using Tolva_NetMsg_Encodings_Local::kfTwoPi;
    // Keeps only the rotation about y; any tilt in the quaternion is dropped.
    float fYaw = std::atan2(2.0f * (q.x * q.z + q.y * q.w), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    if (!(fYaw == fYaw))
        fYaw = 0.0f;
    // Moves the angle from atan2's signed range to 0 up to a full turn, as the step count is
    // unsigned.
    if (fYaw < 0.0f)
        fYaw += kfTwoPi;
    double const dSteps = double(fYaw) / double(kfTwoPi) * 32768.0;
    // A tiny negative yaw can round to a full turn when wrapped; the cap keeps that within 15
    // bits.
    unsigned int const uSteps = dSteps >= 32767.0 ? 32767u : static_cast<unsigned int>(dSteps);
    // q and -q are the same rotation and give the same yaw, so the sign of y is stored to rebuild
    // the same one of the two.
    usCode = static_cast<unsigned short>(uSteps << 1 | (q.y < 0.0f ? 1u : 0u));
}

void Tolva_NetMsg_UprightQuatData::ToQuat(Tolva_Quat& xQuat) const
{
    using Tolva_NetMsg_Encodings_Local::kfTwoPi;
    float const fHalf = float(usCode >> 1) * kfTwoPi / 32768.0f / 2.0f;
    float fY = std::sin(fHalf);
    float fW = std::cos(fHalf);
    // Half the yaw stays below pi, so the sine is not negative and a set sign bit calls for the
    // flip. For y -0.707 and w 0.707 the yaw is three quarters of a turn, which gives 0.707 and
    // -0.707 here; negating both restores the input.
    if ((fY < 0.0f) != ((usCode & 1u) != 0))
    {
        fY = -fY;
        fW = -fW;
    }
    xQuat = Tolva_Quat(0.0f, fY, 0.0f, fW);
}

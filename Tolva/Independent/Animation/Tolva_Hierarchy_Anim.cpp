#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"

#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Sound.h"

#include <cstring>

Tolva_Hierarchy_Anim::~Tolva_Hierarchy_Anim()
{
    Tolva_Animation_System::OnAnimDestroyed(*this);
    delete[] m_pxTracks;
    delete[] m_pausRotKeys;
    delete[] m_pusRotFrames;
    delete[] m_pafPositions;
    delete[] m_pusPosFrames;
    delete[] m_pfMovementScales;
    delete[] m_pxFlagRanges;
    delete[] m_pxSounds;
    delete[] m_puBoneIDs;
    delete[] m_pxHierarchySounds;
}

void Tolva_Hierarchy_Anim::CalculateSingleFrameAnimFlag()
{
    bool bSingle = true;
    for (unsigned int u = 0; u < m_uNumTracks && bSingle; ++u)
        bSingle = m_pxTracks[u].m_usNumRotKeys <= 1 && m_pxTracks[u].m_usNumPosKeys <= 1;
    m_uFlags = bSingle ? m_uFlags | FLAG_SINGLE_FRAME : m_uFlags & ~FLAG_SINGLE_FRAME;
}

void Tolva_Hierarchy_Anim::DetermineMovementScaleBone()
{
    m_iMovementScaleBone = -1;
    for (int i = 0; m_pfMovementScales && i < m_iNumBones; ++i)
    {
        if (m_pfMovementScales[i] != 1.0f)
        {
            m_iMovementScaleBone = i;
            return;
        }
    }
}

void Tolva_Hierarchy_Anim::GetRotationKey(unsigned int uKey, float* pfOut) const
{
    for (int c = 0; c < 4; ++c)
        pfOut[c] = uKey < m_uNumRotKeys ? Tolva_HalfToFloat(m_pausRotKeys[uKey][c]) : (c == 3 ? 1.0f : 0.0f);
}

unsigned short Tolva_FloatToHalf(float f)
{
    unsigned int uBits;
    std::memcpy(&uBits, &f, 4);
    unsigned int const uSign = (uBits >> 16) & 0x8000u;
    int const iExponent = static_cast<int>((uBits >> 23) & 0xFFu) - 127 + 15;
    unsigned int uMantissa = uBits & 0x7FFFFFu;
    if (((uBits >> 23) & 0xFFu) == 0xFFu)
        return static_cast<unsigned short>(uSign | 0x7C00u | (uMantissa ? 0x200u : 0u));
    if (iExponent >= 31)
        return static_cast<unsigned short>(uSign | 0x7C00u);
    if (iExponent <= 0)
    {
        if (iExponent < -10)
            return static_cast<unsigned short>(uSign);
        uMantissa |= 0x800000u;
        unsigned int const uShift = static_cast<unsigned int>(14 - iExponent);
        unsigned int uHalf = uMantissa >> uShift;
        if ((uMantissa >> (uShift - 1)) & 1u) // round half up
            ++uHalf;
        return static_cast<unsigned short>(uSign | uHalf);
    }
    unsigned int uHalf = (static_cast<unsigned int>(iExponent) << 10) | (uMantissa >> 13);
    if (uMantissa & 0x1000u) // round half up (may carry into the exponent, as it should)
        ++uHalf;
    return static_cast<unsigned short>(uSign | uHalf);
}

float Tolva_HalfToFloat(unsigned short us)
{
    unsigned int const uSign = (us & 0x8000u) << 16;
    unsigned int uExponent = (us >> 10) & 0x1Fu;
    unsigned int uMantissa = us & 0x3FFu;
    unsigned int uBits;
    if (uExponent == 0x1F)
        uBits = uSign | 0x7F800000u | (uMantissa << 13);
    else if (uExponent)
        uBits = uSign | ((uExponent + 112) << 23) | (uMantissa << 13);
    else if (!uMantissa)
        uBits = uSign;
    else
    {
        // A subnormal half is a normal float.
        uExponent = 113;
        while (!(uMantissa & 0x400u))
        {
            uMantissa <<= 1;
            --uExponent;
        }
        uBits = uSign | (uExponent << 23) | ((uMantissa & 0x3FFu) << 13);
    }
    float f;
    std::memcpy(&f, &uBits, 4);
    return f;
}

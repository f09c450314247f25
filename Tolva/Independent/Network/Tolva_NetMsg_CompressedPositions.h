#pragma once
// Tolva_NetMsg_CompressedPositions: positions in fixed point. Each axis is
// its integer magnitude (b bits, clamped to 2^b - 1), its fraction (f bits,
// truncated) and a sign bit: integer << (f + 1) | fraction << 1 | sign, sent
// in b + f + 1 bits, x, y and z in that order. The setting is shared by the
// whole process (engine default 9, 5, 9 integer bits and 6 fraction bits).
//
//   unsigned x, y, z;
//   Tolva_NetMsg_CompressedPositions::FromVector(xPos, x, y, z);
//
// Threads: main thread only (the setting is a static).
#include "Tolva/Independent/Core/Tolva_Vector.h"

struct Tolva_NetMsg_CompressedPositionSettings
{
    int iBitsX;
    int iBitsY;
    int iBitsZ;
    int iFractionBits;
};

inline constexpr Tolva_NetMsg_CompressedPositionSettings Tolva_NetMsg_CompressedPositionSettings_Normal = { 9, 5, 9, 6 };

class Tolva_NetMsg_CompressedPositions
{
public:
    // False (setting unchanged) when an axis's integer and fraction bits
    // exceed 31 or any count is negative.
    static bool SetCompression(Tolva_NetMsg_CompressedPositionSettings const& xSettings);
    static Tolva_NetMsg_CompressedPositionSettings const& GetCompression() { return s_xCPS; }
    // Every axis's integer part below 2^b in magnitude.
    static bool CanCompress(Tolva_Vector_3 const& xPosition);
    static void FromVector(Tolva_Vector_3 const& xPosition, unsigned int& uX, unsigned int& uY, unsigned int& uZ);
    static void ToVector(Tolva_Vector_3& xPosition, unsigned int uX, unsigned int uY, unsigned int uZ);
    // One axis with the maximum 2^b (s_fMaxX, ...).
    static void Compress(float fMax, float fValue, unsigned int& uOut);
    static unsigned int GetBitsX() { return unsigned(s_xCPS.iBitsX + s_xCPS.iFractionBits + 1); }
    static unsigned int GetBitsY() { return unsigned(s_xCPS.iBitsY + s_xCPS.iFractionBits + 1); }
    static unsigned int GetBitsZ() { return unsigned(s_xCPS.iBitsZ + s_xCPS.iFractionBits + 1); }

    static inline Tolva_NetMsg_CompressedPositionSettings s_xCPS = Tolva_NetMsg_CompressedPositionSettings_Normal;
    static inline float s_fMaxX = 512.0f;
    static inline float s_fMaxY = 32.0f;
    static inline float s_fMaxZ = 512.0f;
    static inline float s_fMaxF = 64.0f;

private:
    static float Decompress(unsigned int uCode);
};

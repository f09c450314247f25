#pragma once
// ZT_Msg_MoveWithTargetPosAndOri: the data of the AI move registry's "Move
// With Target Pos and Ori" move message (112 bytes, little-endian), which
// ZT_Move_MoveWithTargetPosAndOri reads:
//
//   0   the engine's 8-byte move-message header
//   8   3 f32  target position
//  20   u32    position blend kind (low 4 bits)
//  24   9 f32  target orientation (3x3, row by row)
//  60   u32    orientation blend kind (low 4 bits)
//  64   u8     leave the animation at its end
//  80   u32    animation hash
//  84   u8     animation flags choice (0x2010040, else 0x2000040)
// 100   u8     the blend lasts the animation's length
// 104   f32    else its duration (seconds)
// 108   u8     orientation only (the actor moves itself: velocity kind 1)
// Other bytes are not read.
//
// Threads: any; a record belongs to one thread at a time.
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstring>

struct ZT_Msg_MoveWithTargetPosAndOri
{
    static constexpr unsigned int kuBytes = 112;
    static constexpr unsigned int kuLoopedFlags = 0x2010040u;
    static constexpr unsigned int kuPlainFlags = 0x2000040u;

    Tolva_Vector_3 xTargetPosition;
    unsigned int uPositionBlendKind = 0;
    float afTargetOrientation[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    unsigned int uOrientationBlendKind = 0;
    bool bLeaveAtEnd = false;
    unsigned int uAnimationHash = 0;
    unsigned int uAnimationFlags = kuPlainFlags;
    bool bUseAnimationLength = false;
    float fDuration = 0.0f;
    bool bOrientationOnly = false;

    // False (rxOut untouched) for null data or fewer than 112 bytes.
    static bool Read(void const* pData, unsigned int uSize, ZT_Msg_MoveWithTargetPosAndOri& rxOut)
    {
        if (!pData || uSize < kuBytes)
            return false;
        unsigned char const* const puc = static_cast<unsigned char const*>(pData);
        ZT_Msg_MoveWithTargetPosAndOri xData;
        std::memcpy(&xData.xTargetPosition.x, puc + 8, 4);
        std::memcpy(&xData.xTargetPosition.y, puc + 12, 4);
        std::memcpy(&xData.xTargetPosition.z, puc + 16, 4);
        std::memcpy(&xData.uPositionBlendKind, puc + 20, 4);
        xData.uPositionBlendKind &= 0xFu;
        std::memcpy(xData.afTargetOrientation, puc + 24, 36);
        std::memcpy(&xData.uOrientationBlendKind, puc + 60, 4);
        xData.uOrientationBlendKind &= 0xFu;
        xData.bLeaveAtEnd = puc[64] != 0;
        std::memcpy(&xData.uAnimationHash, puc + 80, 4);
        xData.uAnimationFlags = puc[84] ? kuLoopedFlags : kuPlainFlags;
        xData.bUseAnimationLength = puc[100] != 0;
        std::memcpy(&xData.fDuration, puc + 104, 4);
        xData.bOrientationOnly = puc[108] != 0;
        rxOut = xData;
        return true;
    }

    Tolva_Matrix_3x3 GetTargetOrientation() const
    {
        Tolva_Matrix_3x3 xOut;
        std::memcpy(xOut.m, afTargetOrientation, sizeof(afTargetOrientation));
        return xOut;
    }
};

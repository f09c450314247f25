#pragma once
// The flag bits of the source and particle templates that the sources, the
// motion update and the render maths read.
#include <cstdint>

namespace Tolva_PFX_SourceFlags
{
constexpr uint32_t kuWind = 1u << 0;
constexpr uint32_t kuBounce = 1u << 1;
constexpr uint32_t kuTimeScale = 1u << 3;
constexpr uint32_t kuKeepEmitterOffset = 1u << 4; // no pull-back by the emitter's velocity; particles follow moves
constexpr uint32_t kuBurst = 1u << 5;
constexpr uint32_t kuNoise = 1u << 7;
constexpr uint32_t kuDragBySize = 1u << 8;
constexpr uint32_t kuDrag = 1u << 9;
constexpr uint32_t kuGravity = 1u << 10;
constexpr uint32_t kuAttract = 1u << 11;
constexpr uint32_t kuInheritVelocity = 1u << 12;
constexpr uint32_t kuGlobalSpeedScale = 1u << 15;
constexpr uint32_t kuStopAtOnce = 1u << 16;
constexpr uint32_t kuCarryOrientation = 1u << 17; // moved particles turn with the source
constexpr uint32_t kuSplineByAge = 1u << 21;
constexpr uint32_t kuAccelerationGraph = 1u << 22;
constexpr uint32_t kuAccelerationInWorld = 1u << 23;
} // namespace Tolva_PFX_SourceFlags

namespace Tolva_PFX_ParticleFlags
{
constexpr uint32_t kuLit = 1u << 0;
constexpr uint32_t kuBlurred = 1u << 1;
constexpr uint32_t kuBlurTimeScale = 1u << 2;
constexpr uint32_t kuVelocityBlur = 1u << 3;
constexpr uint32_t kuEightDirections = 1u << 5;
constexpr uint32_t kuAlphaRamp = 1u << 6;
constexpr uint32_t kuFlipU = 1u << 7;
constexpr uint32_t kuFlipV = 1u << 8;
constexpr uint32_t kuFlat = 1u << 9;
constexpr uint32_t kuRandomNegate = 1u << 10;
constexpr uint32_t kuAxesYZ = 1u << 12;
constexpr uint32_t kuAxesXZ = 1u << 13;
constexpr uint32_t kuAxesXY = 1u << 14;
constexpr uint32_t kuInitialAngle = 1u << 15;
constexpr uint32_t kuNearFade = 1u << 16;
constexpr uint32_t kuUnlitWithSun = 1u << 19;
constexpr uint32_t kuFarFade = 1u << 20;
constexpr uint32_t kuCameraRightAxisY = 1u << 23;
constexpr uint32_t kuCameraRightAxisZ = 1u << 24;
constexpr uint32_t kuFrameAspect = 1u << 25;
constexpr uint32_t kuVelocityAligned = 1u << 29;
constexpr uint32_t kuRandomLifetime = 1u << 17;
constexpr uint32_t kuSizeScale = 1u << 18;
constexpr uint32_t kuDistanceCull = 1u << 20;
constexpr uint32_t kuStatic = 1u << 26;
constexpr uint32_t kuSortBit = 1u << 28;
constexpr uint32_t kuNewestFirst = 1u << 30;
} // namespace Tolva_PFX_ParticleFlags

// A particle's lifetime: the template's, plus frac(10 r) of the random extra
// lifetime with the random-lifetime flag.
inline float Tolva_PFX_GetParticleLifetime(float fLifetime, float fRandomExtra, uint32_t uParticleFlags, float fRandom)
{
    if (uParticleFlags & Tolva_PFX_ParticleFlags::kuRandomLifetime)
    {
        float const fTen = 10.0f * fRandom;
        fLifetime += (fTen - static_cast<float>(static_cast<int32_t>(fTen))) * fRandomExtra;
    }
    return fLifetime;
}

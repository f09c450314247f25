#pragma once
// Tolva_RecordValues: the checks records make of the values they read (a
// time bounded and finite, a direction or rotation of unit length) and the
// writer helpers that keep what a record writes within what its reader
// takes, so a value gone long or bad never makes a whole record unreadable.
// Include it in source files, not in widely-included headers. The vector
// helpers take any type with MagnitudeSqd() and GetNormalised() (a
// direction, a rotation).
#include <cmath>

namespace Tolva_RecordValues
{
// How far a read unit value's squared length may be from 1: what a saved
// value's rounding leaves.
inline constexpr float kfUnitSlack = 1e-3f;

// Finite and within [fLow, fHigh].
inline bool IsTimeWithin(float fSeconds, float fLow, float fHigh)
{
    return std::isfinite(fSeconds) && fSeconds >= fLow && fSeconds <= fHigh;
}

// A time of [0, fMax] as it is written: one past either end is held at it,
// one gone bad is 0.
inline float AsWrittenTime(float fSeconds, float fMax)
{
    if (!std::isfinite(fSeconds) || fSeconds < 0.0f)
        return 0.0f;
    return fSeconds > fMax ? fMax : fSeconds;
}

// Every component finite and within [-fMax, fMax] (a place, an offset, a
// velocity).
template <class Vector>
bool IsVectorWithin(Vector const& rxValue, float fMax)
{
    return std::fabs(rxValue.x) <= fMax && std::fabs(rxValue.y) <= fMax && std::fabs(rxValue.z) <= fMax;
}

// Finite and of unit length: its squared length within fSlack of 1.
template <class Unit>
bool IsUnitDirection(Unit const& rxValue, float fSlack = kfUnitSlack)
{
    float const fSquare = rxValue.MagnitudeSqd();
    return std::isfinite(fSquare) && std::fabs(fSquare - 1.0f) <= fSlack;
}

// A unit value as it is written: kept as it is within fKeep of unit length,
// else put back on it, else (no length to put back) rxFallback.
template <class Unit>
Unit AsWrittenDirection(Unit const& rxValue, Unit const& rxFallback, float fKeep = kfUnitSlack)
{
    if (IsUnitDirection(rxValue, fKeep))
        return rxValue;
    Unit const xUnit = rxValue.GetNormalised();
    return IsUnitDirection(xUnit) ? xUnit : rxFallback;
}
} // namespace Tolva_RecordValues

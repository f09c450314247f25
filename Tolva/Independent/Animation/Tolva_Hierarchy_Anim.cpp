/*
 * Samples compressed animation clips, whose tracks hold rotation keys as four half floats,
 * position keys as three floats, and key times from 0 to 65535 over the whole clip. A time in 0..1
 * becomes a key time in ToKeyTime, GetTrack vets the track, and two neighbouring keys are then
 * found, weighted and blended. Direct sampling finds the pair by binary search and keeps no state;
 * cached sampling walks forward from the last pair, so its cache must first go through
 * PreFillCache. The movement track is sampled the same way for offsets and velocities. The rest
 * manages key storage, builds single-frame clips, looks up flag ranges and sounds, and packs
 * floats into halves.
 */
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"

#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Sound.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cmath>
#include <cstring>
#include <new>

namespace Tolva_Hierarchy_Anim_Local
{
namespace
{
// The clip's end as a key time, and also the largest value the 16-bit time arrays can hold.
constexpr unsigned int kuLastKeyTime = 65535;

// Unlike BlendKeys this does not normalise, so a key read alone keeps its stored length.
inline void DecodeRotation(unsigned short const* pusKey, float* pfOut)
{
    for (int c = 0; c < 4; ++c)
        pfOut[c] = Tolva_HalfToFloat(pusKey[c]);
}

// Blend weight of a key time between two key times. Keys at equal times (or
// a time outside them, which only damaged data gives) never reach past the
// pair: the weight stays in [0, 1], 0 for equal times.
inline float Weight(unsigned int uKeyTime, unsigned int uLeft, unsigned int uRight)
{
    // Leaving here also keeps the unsigned subtraction below from wrapping or giving a zero
    // divisor.
    if (uRight <= uLeft)
        return 0.0f;
    // Key time 300 between 200 and 600 gives 100 / 400, a weight of 0.25.
    float const w = (static_cast<float>(uKeyTime) - static_cast<float>(uLeft)) / static_cast<float>(uRight - uLeft);
    return w < 0.0f ? 0.0f : (w > 1.0f ? 1.0f : w);
}

// Normalised linear blend of two rotation keys along the short arc, the
// halves widened straight into registers (through memory, four scalar
// stores read back as one vector stall the blend). The sign is taken
// without a branch: which way neighbouring keys point is data, and a
// mispredicted branch here costs more than the blend.
[[gnu::always_inline]] inline void BlendKeys(unsigned short const* pusA, unsigned short const* pusB, float w, float* pfOut)
{
    float const a0 = Tolva_HalfToFloat(pusA[0]), a1 = Tolva_HalfToFloat(pusA[1]), a2 = Tolva_HalfToFloat(pusA[2]),
                a3 = Tolva_HalfToFloat(pusA[3]);
    float const b0 = Tolva_HalfToFloat(pusB[0]), b1 = Tolva_HalfToFloat(pusB[1]), b2 = Tolva_HalfToFloat(pusB[2]),
                b3 = Tolva_HalfToFloat(pusB[3]);
    float const fDot = a0 * b0 + a1 * b1 + a2 * b2 + a3 * b3;
    // 0x3F800000 is the bit pattern of 1.0f, and a negative dot product sets its sign bit to make
    // -1.0f. A quaternion and its negative are the same rotation, so flipping B this way takes the
    // shorter way round without changing the key's meaning. The memcpy reads the bits as a float
    // without breaking the aliasing rules.
    unsigned int const uOne = 0x3F800000u ^ (static_cast<unsigned int>(fDot < 0.0f) << 31);
    float fSign;
    std::memcpy(&fSign, &uOne, 4);
    float const q0 = a0 + (fSign * b0 - a0) * w, q1 = a1 + (fSign * b1 - a1) * w, q2 = a2 + (fSign * b2 - a2) * w,
                q3 = a3 + (fSign * b3 - a3) * w;
    float const fLengthSq = q0 * q0 + q1 * q1 + q2 * q2 + q3 * q3;
    // Two keys that cancel out give four zeros here instead of a division by zero.
    float const fScale = fLengthSq > 0.0f ? 1.0f / std::sqrt(fLengthSq) : 0.0f;
    pfOut[0] = q0 * fScale;
    pfOut[1] = q1 * fScale;
    pfOut[2] = q2 * fScale;
    pfOut[3] = q3 * fScale;
}

// For finite keys this form returns exactly A at weight 0 and exactly B at weight 1.
inline void Lerp(float const* pfA, float const* pfB, float w, float* pfOut)
{
    for (int c = 0; c < 3; ++c)
        pfOut[c] = pfA[c] * (1.0f - w) + pfB[c] * w;
}

// The interval of a run of key times holding the key time: its left key
// (relative to the run) and the times it blends between. The run's ends
// count as 0 and 65535, so a two-key run spans the whole clip. Needs two or
// more keys; the left key is always below the last.
struct Interval
{
    unsigned int uLeft;
    unsigned int uLeftTime;
    unsigned int uRightTime;
};
// Binary search that keeps the time of lo at or below uKeyTime and the time of hi above it, until
// the two are neighbours. Only inner keys are asked for their time. With keys at 0, 100, 200 and
// 65535, time 150 moves lo to key 1, then hi to key 2, and returns {1, 100, 200}. A time equal to
// an inner key's makes that key the left one. For time 65535 hi never moves, so the last pair is
// returned.
template <class TimeOf>
Interval Search(unsigned int uCount, unsigned int uKeyTime, TimeOf const& fnTime)
{
    unsigned int lo = 0, hi = uCount - 1, uLoTime = 0, uHiTime = kuLastKeyTime;
    // The midpoint rounds down, so it equals lo exactly when hi is the next key, which ends the
    // loop.
    for (unsigned int mid = (lo + hi) / 2; mid != lo; mid = (lo + hi) / 2)
    {
        unsigned int const uTime = fnTime(mid);
        if (uKeyTime < uTime)
        {
            hi = mid;
            uHiTime = uTime;
        }
        else
        {
            lo = mid;
            uLoTime = uTime;
        }
    }
    return {lo, uLoTime, uHiTime};
}
} // namespace
} // namespace Tolva_Hierarchy_Anim_Local

Tolva_Hierarchy_Anim::~Tolva_Hierarchy_Anim()
{
    // The animation system is told first, while the clip's own data is still whole.
    Tolva_Animation_System::OnAnimDestroyed(*this);
    ReleaseKeys();
    delete[] m_pfMovementScales;
    delete[] m_pxFlagRanges;
    delete[] m_pxSounds;
    delete[] m_puBoneIDs;
    delete[] m_pxHierarchySounds;
}

// Clears the pointers and counts as well as freeing, so it can run again on an empty clip and
// GetTrack answers null afterwards. The bone count, duration and flags are left to the caller.
void Tolva_Hierarchy_Anim::ReleaseKeys()
{
    delete[] m_pxTracks;
    delete[] m_pausRotKeys;
    delete[] m_pusRotFrames;
    delete[] m_pafPositions;
    delete[] m_pusPosFrames;
    m_pxTracks = nullptr;
    m_pausRotKeys = nullptr;
    m_pusRotFrames = nullptr;
    m_pafPositions = nullptr;
    m_pusPosFrames = nullptr;
    m_uNumTracks = m_uNumRotKeys = m_uNumPosKeys = m_uNumPosFrames = 0;
}

// Must run again whenever the key counts change, as the flag is stored and not worked out on
// demand. A track with no keys counts as single-frame too, but a clip without a track array never
// gets the flag.
void Tolva_Hierarchy_Anim::CalculateSingleFrameAnimFlag()
{
    bool bSingle = m_pxTracks != nullptr;
    for (unsigned int u = 0; u < m_uNumTracks && bSingle; ++u)
        bSingle = m_pxTracks[u].m_usNumRotKeys <= 1 && m_pxTracks[u].m_usNumPosKeys <= 1;
    m_uFlags = bSingle ? m_uFlags | FLAG_SINGLE_FRAME : m_uFlags & ~FLAG_SINGLE_FRAME;
}

// Finds the first bone whose scale is not exactly 1, so scales of 1, 1 and 0.9 give bone 2. The
// result is -1 when there are no scales or all of them are 1.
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

// A key past the end reads as the identity rotation (0, 0, 0, 1).
void Tolva_Hierarchy_Anim::GetRotationKey(unsigned int uKey, float* pfOut) const
{
    for (int c = 0; c < 4; ++c)
        pfOut[c] = uKey < m_uNumRotKeys ? Tolva_HalfToFloat(m_pausRotKeys[uKey][c]) : (c == 3 ? 1.0f : 0.0f);
}

unsigned int Tolva_Hierarchy_Anim::ToKeyTime(float fTime)
{
    // Also takes a NaN to 0.
    if (!(fTime > 0.0f))
        return 0;
    // Clamping before the conversion keeps the result within the 16-bit range of the stored times.
    if (fTime >= 1.0f)
        return Tolva_Hierarchy_Anim_Local::kuLastKeyTime;
    // Adding a half rounds to the nearest key time: 0.5 becomes 32767.5, then 32768.
    return static_cast<unsigned int>(fTime * 65535.0f + 0.5f);
}

// The samplers rely on this check: a track it returns has at least one key of each kind, so they
// can read key 0 without testing again.
Tolva_Hierarchy_Anim_Track const* Tolva_Hierarchy_Anim::GetTrack(unsigned int uTrack) const
{
    // Loading refuses rotations without positions; a clip made by hand that
    // has them samples nothing rather than a position past its keys.
    if (!m_pxTracks || uTrack >= m_uNumTracks || !m_pxTracks[uTrack].m_usNumRotKeys || !m_pxTracks[uTrack].m_usNumPosKeys)
        return nullptr;
    return &m_pxTracks[uTrack];
}

// Stateless sampling for a single look at any time. Either output may be null to skip that half;
// false means the track cannot be sampled and nothing was written.
bool Tolva_Hierarchy_Anim::GetCompressedBonePosQuat(unsigned int uTrack, unsigned int uKeyTime, float* pfPosition,
                                                    float* pfRotation) const
{
    using namespace Tolva_Hierarchy_Anim_Local;
    Tolva_Hierarchy_Anim_Track const* pxTrack = GetTrack(uTrack);
    if (!pxTrack)
        return false;
    if (pfRotation)
    {
        unsigned short const(*pausKeys)[4] = m_pausRotKeys + pxTrack->m_uFirstRotKey;
        unsigned int const uCount = pxTrack->m_usNumRotKeys;
        // Time 0 or a lone key needs no search, and Search must not be given fewer than two keys.
        if (!uKeyTime || uCount == 1)
            DecodeRotation(pausKeys[0], pfRotation);
        else
        {
            unsigned short const* pusTimes = m_pusRotFrames + pxTrack->m_uFirstRotKey;
            Interval const xAt = Search(uCount, uKeyTime, [pusTimes](unsigned int u) { return pusTimes[u]; });
            // The key after uLeft always exists, because Search keeps the left key below the last.
            BlendKeys(pausKeys[xAt.uLeft], pausKeys[xAt.uLeft + 1], Weight(uKeyTime, xAt.uLeftTime, xAt.uRightTime), pfRotation);
        }
    }
    unsigned int const uCount = pxTrack->m_usNumPosKeys;
    if (pfPosition)
    {
        float const(*pafKeys)[3] = m_pafPositions + pxTrack->m_uFirstPosKey;
        if (!uKeyTime || uCount == 1)
            std::memcpy(pfPosition, pafKeys[0], 12);
        else
        {
            // Position times go through PosTime since the array may be shorter than the keys;
            // rotation times are read directly.
            Interval const xAt = Search(uCount, uKeyTime, [this, pxTrack](unsigned int u) { return PosTime(*pxTrack, u); });
            Lerp(pafKeys[xAt.uLeft], pafKeys[xAt.uLeft + 1], Weight(uKeyTime, xAt.uLeftTime, xAt.uRightTime), pfPosition);
        }
    }
    return true;
}

unsigned int Tolva_Hierarchy_Anim::PosTime(Tolva_Hierarchy_Anim_Track const& rxTrack, unsigned int uKey) const
{
    // Old clips derive their position times track by track; a time they lack
    // reads as the clip's end rather than outside the array.
    unsigned int const uIndex = rxTrack.m_uFirstPosKey + uKey;
    // With a first key of 10 and 12 stored times, key 3 has index 13 and reads as 65535.
    return uIndex < m_uNumPosFrames ? m_pusPosFrames[uIndex] : Tolva_Hierarchy_Anim_Local::kuLastKeyTime;
}

// Prepares a cache for one track and must come before any cached sampling of it. The first keys
// are kept apart from the current pose, because SampleCached answers time 0 from them even after
// later times have been sampled.
bool Tolva_Hierarchy_Anim::PreFillCache(unsigned int uTrack, Tolva_Hierarchy_Anim_Cache_TimeAndIndex& rxCache) const
{
    using namespace Tolva_Hierarchy_Anim_Local;
    Tolva_Hierarchy_Anim_Track const* pxTrack = GetTrack(uTrack);
    if (!pxTrack)
        return false;
    DecodeRotation(m_pausRotKeys[pxTrack->m_uFirstRotKey], rxCache.m_afFirstRotation);
    std::memcpy(rxCache.m_afFirstPosition, m_pafPositions[pxTrack->m_uFirstPosKey], 12);
    // The current pose starts as the first keys. A half with a single key is never rewritten by
    // the scans, so this copy remains its answer.
    std::memcpy(rxCache.m_afRotation, rxCache.m_afFirstRotation, 16);
    std::memcpy(rxCache.m_afPosition, rxCache.m_afFirstPosition, 12);
    rxCache.m_uConstantFlags = (pxTrack->m_usNumRotKeys == 1 ? Tolva_Hierarchy_Anim_Cache_TimeAndIndex::CONSTANT_ROTATION : 0u) |
                               (pxTrack->m_usNumPosKeys == 1 ? Tolva_Hierarchy_Anim_Cache_TimeAndIndex::CONSTANT_POSITION : 0u);
    // Time 0 matches the pose just copied, and both indices start the first scan at the track's
    // first pair.
    rxCache.m_uLastTime = 0;
    rxCache.m_uRotIndex = 0;
    rxCache.m_uPosIndex = 0;
    return true;
}

// Cached counterpart of the binary search, cheap while time moves forward because it resumes at
// the last left key. A time before the cached one starts again from key 0. The caller updates
// m_uLastTime afterwards, since both scans compare against the old value.
void Tolva_Hierarchy_Anim::ScanRotation(Tolva_Hierarchy_Anim_Track const& rxTrack, unsigned int uKeyTime,
                                        Tolva_Hierarchy_Anim_Cache_TimeAndIndex& rxCache) const
{
    using namespace Tolva_Hierarchy_Anim_Local;
    unsigned int const uCount = rxTrack.m_usNumRotKeys;
    if (uCount < 2)
        return;
    unsigned short const* pusTimes = m_pusRotFrames + rxTrack.m_uFirstRotKey;
    // The left key stays below the last, whatever the cache held before.
    unsigned int uLeft = uKeyTime >= rxCache.m_uLastTime && rxCache.m_uRotIndex + 1 < uCount ? rxCache.m_uRotIndex : 0u;
    // The bound keeps uLeft + 1 a valid key. With keys at 0, 100, 200 and 65535, time 150 steps
    // from key 0 to key 1 and stops, as 200 is not below 150. A time exactly on a later key leaves
    // that key on the right with weight 1, which is the same pose.
    while (uLeft + 2 < uCount && pusTimes[uLeft + 1] < uKeyTime)
        ++uLeft;
    BlendKeys(m_pausRotKeys[rxTrack.m_uFirstRotKey + uLeft], m_pausRotKeys[rxTrack.m_uFirstRotKey + uLeft + 1],
              Weight(uKeyTime, pusTimes[uLeft], pusTimes[uLeft + 1]), rxCache.m_afRotation);
    rxCache.m_uRotIndex = uLeft;
}

void Tolva_Hierarchy_Anim::ScanPosition(Tolva_Hierarchy_Anim_Track const& rxTrack, unsigned int uKeyTime,
                                        Tolva_Hierarchy_Anim_Cache_TimeAndIndex& rxCache) const
{
    using namespace Tolva_Hierarchy_Anim_Local;
    unsigned int const uCount = rxTrack.m_usNumPosKeys;
    if (uCount < 2)
        return;
    unsigned int uLeft = uKeyTime >= rxCache.m_uLastTime && rxCache.m_uPosIndex + 1 < uCount ? rxCache.m_uPosIndex : 0u;
    float const(*pafKeys)[3] = m_pafPositions + rxTrack.m_uFirstPosKey;
    unsigned int uLeftTime, uRightTime;
    // One test covers the whole track: when all its times are stored they are read straight from
    // the array, and otherwise each one takes the checked path through PosTime.
    if (rxTrack.m_uFirstPosKey + uCount <= m_uNumPosFrames)
    {
        unsigned short const* pusTimes = m_pusPosFrames + rxTrack.m_uFirstPosKey;
        while (uLeft + 2 < uCount && pusTimes[uLeft + 1] < uKeyTime)
            ++uLeft;
        uLeftTime = pusTimes[uLeft];
        uRightTime = pusTimes[uLeft + 1];
    }
    else
    {
        while (uLeft + 2 < uCount && PosTime(rxTrack, uLeft + 1) < uKeyTime)
            ++uLeft;
        uLeftTime = PosTime(rxTrack, uLeft);
        uRightTime = PosTime(rxTrack, uLeft + 1);
    }
    Lerp(pafKeys[uLeft], pafKeys[uLeft + 1], Weight(uKeyTime, uLeftTime, uRightTime), rxCache.m_afPosition);
    rxCache.m_uPosIndex = uLeft;
}

void Tolva_Hierarchy_Anim::GetCompressedBonePosQuat(unsigned int uTrack, unsigned int uKeyTime,
                                                    Tolva_Hierarchy_Anim_Cache_TimeAndIndex& rxCache) const
{
    if (Tolva_Hierarchy_Anim_Track const* pxTrack = GetTrack(uTrack))
    {
        // Both scans run before the time is stored, because each decides from the previous
        // m_uLastTime whether it can resume.
        ScanRotation(*pxTrack, uKeyTime, rxCache);
        ScanPosition(*pxTrack, uKeyTime, rxCache);
        rxCache.m_uLastTime = uKeyTime;
    }
}

void Tolva_Hierarchy_Anim::GetCompressedBonePos(unsigned int uTrack, unsigned int uKeyTime,
                                                Tolva_Hierarchy_Anim_Cache_TimeAndIndex& rxCache) const
{
    if (Tolva_Hierarchy_Anim_Track const* pxTrack = GetTrack(uTrack))
    {
        ScanPosition(*pxTrack, uKeyTime, rxCache);
        rxCache.m_uLastTime = uKeyTime;
    }
}

void Tolva_Hierarchy_Anim::GetCompressedBoneQuat(unsigned int uTrack, unsigned int uKeyTime,
                                                 Tolva_Hierarchy_Anim_Cache_TimeAndIndex& rxCache) const
{
    if (Tolva_Hierarchy_Anim_Track const* pxTrack = GetTrack(uTrack))
    {
        ScanRotation(*pxTrack, uKeyTime, rxCache);
        rxCache.m_uLastTime = uKeyTime;
    }
}

// Hands out pointers into the cache instead of copying. They are good only as long as the cache
// lives, and a later sample may overwrite the values behind them.
void Tolva_Hierarchy_Anim::SampleCached(unsigned int uTrack, unsigned int uKeyTime, Tolva_Hierarchy_Anim_Cache_TimeAndIndex& rxCache,
                                        float const*& rpfPosition, float const*& rpfRotation) const
{
    using Cache = Tolva_Hierarchy_Anim_Cache_TimeAndIndex;
    unsigned int const uConstant = rxCache.m_uConstantFlags & (Cache::CONSTANT_ROTATION | Cache::CONSTANT_POSITION);
    // Time 0 and fully constant tracks are answered without touching the track. m_uLastTime stays
    // as it was and so still describes the current pose.
    if (!uKeyTime || uConstant == (Cache::CONSTANT_ROTATION | Cache::CONSTANT_POSITION))
    {
        rpfPosition = rxCache.m_afFirstPosition;
        rpfRotation = rxCache.m_afFirstRotation;
        return;
    }
    // A repeated key time reuses the pose already in the cache.
    if (uKeyTime != rxCache.m_uLastTime)
    {
        if (Tolva_Hierarchy_Anim_Track const* pxTrack = GetTrack(uTrack))
        {
            // Only the halves that change.
            if (!(uConstant & Cache::CONSTANT_ROTATION))
                ScanRotation(*pxTrack, uKeyTime, rxCache);
            if (!(uConstant & Cache::CONSTANT_POSITION))
                ScanPosition(*pxTrack, uKeyTime, rxCache);
            rxCache.m_uLastTime = uKeyTime;
        }
    }
    rpfPosition = rxCache.m_afPosition;
    rpfRotation = rxCache.m_afRotation;
}

// The result tells whether the clip has a movement track, not whether anything was written. Either
// output may be null.
bool Tolva_Hierarchy_Anim::GetMovementOffset(Tolva_Hierarchy_Skin const*, float fTime, float* pfPosition, float* pfRotation,
                                             bool bMirrored) const
{
    if (!HasMovementTrack())
        return false;
    // The movement track exists but cannot be sampled, so the answer is still true and the outputs
    // keep the caller's values.
    if (!GetCompressedBonePosQuat(GetMovementTrack(), ToKeyTime(fTime), pfPosition, pfRotation))
        return true;
    // Mirroring flips the x axis. For a rotation the same reflection negates y and z and keeps x
    // and w.
    if (bMirrored && pfPosition)
        pfPosition[0] = -pfPosition[0];
    if (bMirrored && pfRotation)
    {
        pfRotation[1] = -pfRotation[1];
        pfRotation[2] = -pfRotation[2];
    }
    return true;
}

// Velocity is the difference between the two keys around fTime divided by the seconds between
// them, so it is constant within an interval and steps at the keys. False means a zero duration,
// no movement track or a null output; a track without motion gives true and a zero vector.
bool Tolva_Hierarchy_Anim::GetVelocity(Tolva_Hierarchy_Skin const*, float fTime, float fDuration, Tolva_Vector_3* pxVelocity,
                                       bool bMirrored, bool bReversed) const
{
    using namespace Tolva_Hierarchy_Anim_Local;
    if (fDuration == 0.0f || !HasMovementTrack() || !pxVelocity)
        return false;
    *pxVelocity = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    Tolva_Hierarchy_Anim_Track const* pxTrack = GetTrack(GetMovementTrack());
    if (!pxTrack || pxTrack->m_usNumPosKeys < 2)
        return true;
    unsigned int const uKeyTime = ToKeyTime(fTime);
    Interval const xAt = Search(pxTrack->m_usNumPosKeys, uKeyTime, [this, pxTrack](unsigned int u) { return PosTime(*pxTrack, u); });
    // Keys at equal times have no duration to divide by, so the zero vector set above stands.
    if (xAt.uRightTime <= xAt.uLeftTime)
        return true;
    // Turns the key time gap into seconds. Two keys spanning a 2 second clip give 65535 / 65535 *
    // 2 = 2, so a move of 3 units has a speed of 1.5.
    float const fSeconds = static_cast<float>(xAt.uRightTime - xAt.uLeftTime) / 65535.0f * fDuration;
    float const* pfA = m_pafPositions[pxTrack->m_uFirstPosKey + xAt.uLeft];
    float const* pfB = m_pafPositions[pxTrack->m_uFirstPosKey + xAt.uLeft + 1];
    Tolva_Vector_3 xVelocity((pfB[0] - pfA[0]) / fSeconds, (pfB[1] - pfA[1]) / fSeconds, (pfB[2] - pfA[2]) / fSeconds);
    if (bReversed)
        xVelocity = Tolva_Vector_3(-xVelocity.x, -xVelocity.y, -xVelocity.z);
    if (bMirrored)
        xVelocity.x = -xVelocity.x;
    *pxVelocity = xVelocity;
    return true;
}

// Works like GetVelocity on the rotation keys, with the result split into an axis and a signed
// speed. When the track has no turn to measure, the axis is y and the speed 0.
bool Tolva_Hierarchy_Anim::GetAngularVelocity(float fTime, float fDuration, Tolva_Vector_3* pxAxis, float* pfSpeed, bool bMirrored,
                                              bool bReversed) const
{
    using namespace Tolva_Hierarchy_Anim_Local;
    if (!HasMovementTrack() || fDuration == 0.0f || !pxAxis || !pfSpeed)
        return false;
    *pxAxis = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
    *pfSpeed = 0.0f;
    Tolva_Hierarchy_Anim_Track const* pxTrack = GetTrack(GetMovementTrack());
    if (!pxTrack || pxTrack->m_usNumRotKeys < 2)
        return true;
    unsigned short const* pusTimes = m_pusRotFrames + pxTrack->m_uFirstRotKey;
    Interval const xAt = Search(pxTrack->m_usNumRotKeys, ToKeyTime(fTime), [pusTimes](unsigned int u) { return pusTimes[u]; });
    if (xAt.uRightTime <= xAt.uLeftTime)
        return true;
    float afA[4], afB[4];
    DecodeRotation(m_pausRotKeys[pxTrack->m_uFirstRotKey + xAt.uLeft], afA);
    DecodeRotation(m_pausRotKeys[pxTrack->m_uFirstRotKey + xAt.uLeft + 1], afB);
    // For unit keys A and B this is the turn T for which A * T = B.
    Tolva_Quat const xTurn = Tolva_Quat(afA[0], afA[1], afA[2], afA[3]).GetConjugate() * Tolva_Quat(afB[0], afB[1], afB[2], afB[3]);
    Tolva_Vector_3 xAxis;
    float const fAngle = xTurn.ToRotation(xAxis);
    float const fSeconds = static_cast<float>(xAt.uRightTime - xAt.uLeftTime) / 65535.0f * fDuration;
    *pfSpeed = bReversed ? -fAngle / fSeconds : fAngle / fSeconds;
    // The axis follows the same reflection as the rotation in GetMovementOffset. Reversed playback
    // is carried by the sign of the speed, so the axis does not change for it.
    if (bMirrored)
    {
        xAxis.y = -xAxis.y;
        xAxis.z = -xAxis.z;
    }
    *pxAxis = xAxis;
    return true;
}

// Takes the first range in stored order that shares any bit with uMask, so a mask of 6 matches a
// range whose flags are 2. Without a match rfTime keeps its value.
bool Tolva_Hierarchy_Anim::GetPositionOfFlagStart(unsigned long long uMask, float& rfTime) const
{
    for (unsigned int u = 0; m_pxFlagRanges && u < m_uNumFlagRanges; ++u)
        if (m_pxFlagRanges[u].m_uFlags & uMask)
        {
            rfTime = m_pxFlagRanges[u].m_fStart;
            return true;
        }
    return false;
}

// Uses the same first match as GetPositionOfFlagStart, so for one mask the two times belong to the
// same range.
bool Tolva_Hierarchy_Anim::GetPositionOfFlagEnd(unsigned long long uMask, float& rfTime) const
{
    for (unsigned int u = 0; m_pxFlagRanges && u < m_uNumFlagRanges; ++u)
        if (m_pxFlagRanges[u].m_uFlags & uMask)
        {
            rfTime = m_pxFlagRanges[u].m_fEnd;
            return true;
        }
    return false;
}

// Replaces the clip's keys with one identity rotation and one zero position for each track, ready
// for SetCompressedSingleFrameAnimBone to fill in. A count of zero or less leaves an empty clip
// and succeeds without the single-frame flag.
bool Tolva_Hierarchy_Anim::InitialiseCompressedSingleFrameAnim(int iTracks)
{
    ReleaseKeys();
    unsigned int const n = iTracks > 0 ? static_cast<unsigned int>(iTracks) : 0u;
    m_iNumBones = static_cast<int>(n);
    m_fDuration = 0.0f;
    m_uFlags &= ~(FLAG_MOVEMENT_TRACK | FLAG_SINGLE_FRAME);
    if (!n)
        return true;
    m_pxTracks = new (std::nothrow) Tolva_Hierarchy_Anim_Track[n];
    // The trailing parentheses zero the array. Positions and key times rely on this, as do the
    // first three parts of each rotation.
    m_pausRotKeys = new (std::nothrow) unsigned short[n][4]();
    m_pusRotFrames = new (std::nothrow) unsigned short[n]();
    m_pafPositions = new (std::nothrow) float[n][3]();
    m_pusPosFrames = new (std::nothrow) unsigned short[n]();
    // If any array is missing, the others are freed too, so the clip never holds a partial set of
    // keys.
    if (!m_pxTracks || !m_pausRotKeys || !m_pusRotFrames || !m_pafPositions || !m_pusPosFrames)
    {
        ReleaseKeys();
        return false;
    }
    for (unsigned int u = 0; u < n; ++u)
    {
        // Track u owns exactly rotation key u and position key u.
        m_pxTracks[u] = {1, 1, u, u};
        // The other three parts are already zero, so setting the last one to 1 completes the
        // identity.
        m_pausRotKeys[u][3] = Tolva_FloatToHalf(1.0f);
    }
    m_uNumTracks = m_uNumRotKeys = m_uNumPosKeys = m_uNumPosFrames = n;
    m_uFlags |= FLAG_SINGLE_FRAME;
    return true;
}

// Overwrites the first key of each kind in the track, and ignores a track number outside the clip.
// pfPosition must point to three floats and pfRotation to four, as both are read unchecked.
void Tolva_Hierarchy_Anim::SetCompressedSingleFrameAnimBone(int iTrack, float const* pfPosition, float const* pfRotation)
{
    if (iTrack < 0 || static_cast<unsigned int>(iTrack) >= m_uNumTracks || !m_pxTracks)
        return;
    Tolva_Hierarchy_Anim_Track const& rxTrack = m_pxTracks[iTrack];
    std::memcpy(m_pafPositions[rxTrack.m_uFirstPosKey], pfPosition, 12);
    for (int c = 0; c < 4; ++c)
        m_pausRotKeys[rxTrack.m_uFirstRotKey][c] = Tolva_FloatToHalf(pfRotation[c]);
}

Tolva_Hierarchy_Sound const* Tolva_Hierarchy_Anim::GetSoundPropertiesFromAnimSoundID(int iAnimSoundID) const
{
    // A negative count is passed as 0, since converting it to unsigned would make it huge.
    return Tolva_Hierarchy_FindSound(m_pxHierarchySounds,
                                     m_iNumHierarchySounds > 0 ? static_cast<unsigned int>(m_iNumHierarchySounds) : 0u, iAnimSoundID);
}

// Packs a float into sign, 5 exponent bits and 10 mantissa bits, rounding to the nearest half with
// ties going away from zero.
unsigned short Tolva_FloatToHalf(float f)
{
    unsigned int uBits;
    std::memcpy(&uBits, &f, 4);
    unsigned int const uSign = (uBits >> 16) & 0x8000u;
    // Swaps the float's exponent bias of 127 for the half's 15, so 1.0f gives 15 and ends up as
    // 0x3C00.
    int const iExponent = static_cast<int>((uBits >> 23) & 0xFFu) - 127 + 15;
    unsigned int uMantissa = uBits & 0x7FFFFFu;
    // Infinity stays infinity. A NaN keeps one mantissa bit set, as without it the result would
    // read as infinity.
    if (((uBits >> 23) & 0xFFu) == 0xFFu)
        return static_cast<unsigned short>(uSign | 0x7C00u | (uMantissa ? 0x200u : 0u));
    // Values from 65536 upwards do not fit and become infinity with their sign.
    if (iExponent >= 31)
        return static_cast<unsigned short>(uSign | 0x7C00u);
    if (iExponent <= 0)
    {
        // Anything below 2^-25, half of the smallest half float, rounds to a signed zero.
        if (iExponent < -10)
            return static_cast<unsigned short>(uSign);
        // Subnormal halves have no implied leading one, so it is written into the mantissa before
        // shifting.
        uMantissa |= 0x800000u;
        unsigned int const uShift = static_cast<unsigned int>(14 - iExponent);
        // For 2^-25 the shift is 24, which leaves 0, and the last bit shifted out is 1, so the
        // result rounds up to the smallest half. A carry out of the ten bits gives the smallest
        // normal half, which is the right neighbour.
        unsigned int uHalf = uMantissa >> uShift;
        if ((uMantissa >> (uShift - 1)) & 1u) // round half up
            ++uHalf;
        return static_cast<unsigned short>(uSign | uHalf);
    }
    unsigned int uHalf = (static_cast<unsigned int>(iExponent) << 10) | (uMantissa >> 13);
    // The highest of the 13 dropped bits decides the rounding. 65520.0f packs to 0x7BFF, and the
    // carry makes it 0x7C00, which is infinity.
    if (uMantissa & 0x1000u) // round half up (may carry into the exponent, as it should)
        ++uHalf;
    return static_cast<unsigned short>(uSign | uHalf);
}

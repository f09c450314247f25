#pragma once
// ZT_Interpolator: a value smoother fed with time-stamped samples (server
// absolute time; a time of 0 or less is an unset slot). It keeps the two
// newest samples and, asked for its value, blends them at the time given:
//
//   t = clamp((now - tNewer) / (tNewer - tOlder), 0, 1)
//   value = Interpolate(older, newer, t)     (floats: (1 - t) older + t newer)
//
// An older sample that is unset or more than 5 s behind now is not used:
// the value is then the newest sample; with no sample the value stays as it
// was. Two samples with the same time give the newer one (no division by 0).
// Samples that are not finite, or not newer than the newest, are ignored.
//
// GetCurrent evaluates at most once a frame: the first caller of a frame
// number evaluates under the interpolator's own spin lock and stamps the
// frame; every other caller of that frame (any thread) answers the stamped
// value. Samples are added under the same lock.
//
// The blend is the interpolator's second parameter (a function object),
// called directly: a frame's evaluation makes no virtual call.
// ZT_Direction_Interpolator blends directions: the blend is renormalised
// (the newer direction when the blend has no length); it takes one cache
// line of its own. ZT_Direction_Interpolator_Aligned turns the older unit
// direction towards the newer about their common axis by the fraction of
// the angle between them (the newer one when they are parallel or
// opposite).
//
// Threads: any.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <atomic>
#include <cmath>
#include <cstdint>

// The blend of two samples at fNow (uNewest: the newest's slot). False,
// with rxOut untouched, when the newest sample is unset.
template <class T, class Blend>
bool ZT_BlendTwoSamples(T const (&axValues)[2], float const (&afTimes)[2], unsigned int uNewest, float fNow, float fWindow,
                        Blend&& blend, T& rxOut)
{
    unsigned int const uOlder = uNewest ^ 1u;
    float const tNewer = afTimes[uNewest];
    if (!(tNewer > 0.0f))
        return false;
    float const tOlder = afTimes[uOlder];
    if (!(tOlder > 0.0f) || !(tOlder > fNow - fWindow) || !(tNewer > tOlder))
    {
        rxOut = axValues[uNewest];
        return true;
    }
    float fT = (fNow - tNewer) / (tNewer - tOlder);
    fT = fT < 0.0f ? 0.0f : (fT > 1.0f ? 1.0f : fT);
    if (!std::isfinite(fT))
        fT = 1.0f;
    rxOut = blend(axValues[uOlder], axValues[uNewest], fT);
    return true;
}

// (1 - t) older + t newer.
struct ZT_LinearBlend
{
    template <class T>
    T operator()(T const& xOlder, T const& xNewer, float fT) const
    {
        return xOlder * (1.0f - fT) + xNewer * fT;
    }
};

template <class T, class Blend = ZT_LinearBlend>
class ZT_Interpolator
{
public:
    static constexpr float kfWindow = 5.0f;

    explicit ZT_Interpolator(T const& xInitial = T()) : m_xCurrent(xInitial)
    {
        m_axValues[0] = m_axValues[1] = xInitial;
    }
    ~ZT_Interpolator() = default;
    ZT_Interpolator(ZT_Interpolator const&) = delete;
    ZT_Interpolator& operator=(ZT_Interpolator const&) = delete;

    // False when the sample is refused (not finite, not after the newest).
    bool AddSample(T const& xValue, float fTime)
    {
        if (!IsFiniteValue(xValue) || !std::isfinite(fTime) || !(fTime > 0.0f))
            return false;
        Lock xLock(m_xLock);
        unsigned int const uNewest = m_uNext ^ 1u;
        if (m_afTimes[uNewest] > 0.0f && !(fTime > m_afTimes[uNewest]))
            return false;
        m_axValues[m_uNext] = xValue;
        m_afTimes[m_uNext] = fTime;
        m_uNext ^= 1u;
        return true;
    }
    // The newest sample's time (0: none).
    float GetNewestTime() const { return m_afTimes[m_uNext ^ 1u]; }

    // The value at fNow, evaluated once for the frame number.
    T GetCurrent(uint32_t uFrame, float fNow)
    {
        Lock xLock(m_xLock);
        if (!m_bEvaluated || m_uFrame != uFrame)
        {
            Evaluate(fNow);
            m_uFrame = uFrame;
            m_bEvaluated = true;
        }
        return m_xCurrent;
    }
    // Both samples and the value become xValue: the first stamped fTime,
    // the second unset; the next sample goes to the second slot.
    void ResetTo(T const& xValue, float fTime)
    {
        Lock xLock(m_xLock);
        m_axValues[0] = m_axValues[1] = m_xCurrent = xValue;
        m_afTimes[0] = fTime;
        m_afTimes[1] = 0.0f;
        m_uNext = 1;
        m_bEvaluated = false;
    }
    // Forgets both samples; the value stays.
    void Reset()
    {
        Lock xLock(m_xLock);
        m_afTimes[0] = m_afTimes[1] = 0.0f;
        m_uNext = 0;
        m_bEvaluated = false;
    }

private:
    struct Lock
    {
        explicit Lock(std::atomic_flag& rxFlag) : m_rxFlag(rxFlag)
        {
            while (m_rxFlag.test_and_set(std::memory_order_acquire))
                ;
        }
        ~Lock() { m_rxFlag.clear(std::memory_order_release); }
        std::atomic_flag& m_rxFlag;
    };
    static bool IsFiniteValue(float f) { return std::isfinite(f); }
    static bool IsFiniteValue(Tolva_Vector_3 const& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
    // Other value types answer for themselves.
    template <class U>
    static bool IsFiniteValue(U const& x)
    {
        return x.IsFinite();
    }

    void Evaluate(float fNow)
    {
        ZT_BlendTwoSamples(m_axValues, m_afTimes, m_uNext ^ 1u, fNow, kfWindow, Blend{}, m_xCurrent);
    }

    T m_axValues[2];
    float m_afTimes[2] = {0.0f, 0.0f};
    unsigned int m_uNext = 0;
    T m_xCurrent;
    uint32_t m_uFrame = 0;
    bool m_bEvaluated = false;
    std::atomic_flag m_xLock = ATOMIC_FLAG_INIT;
};

struct ZT_DirectionBlend
{
    Tolva_Vector_3 operator()(Tolva_Vector_3 const& xOlder, Tolva_Vector_3 const& xNewer, float fT) const
    {
        Tolva_Vector_3 const xBlend = xOlder * (1.0f - fT) + xNewer * fT;
        float const fLength = std::sqrt(xBlend.x * xBlend.x + xBlend.y * xBlend.y + xBlend.z * xBlend.z);
        return fLength > 1e-6f ? xBlend * (1.0f / fLength) : xNewer;
    }
};

// Read by its actor's worker every frame from a block of its own: aligned
// to a cache line, it never straddles two.
class alignas(64) ZT_Direction_Interpolator final : public ZT_Interpolator<Tolva_Vector_3, ZT_DirectionBlend>
{
public:
    explicit ZT_Direction_Interpolator(Tolva_Vector_3 const& xInitial = Tolva_Vector_3(0.0f, 0.0f, 1.0f))
        : ZT_Interpolator<Tolva_Vector_3, ZT_DirectionBlend>(xInitial)
    {
    }
};

struct ZT_AlignedDirectionBlend
{
    Tolva_Vector_3 operator()(Tolva_Vector_3 const& xOlder, Tolva_Vector_3 const& xNewer, float fT) const
    {
        float fCos = xOlder.x * xNewer.x + xOlder.y * xNewer.y + xOlder.z * xNewer.z;
        fCos = fCos > 1.0f ? 1.0f : (fCos < -1.0f ? -1.0f : fCos);
        float const fAngle = std::acos(fCos);
        float const fSin = std::sin(fAngle);
        if (!(fSin > 1e-5f))
            return xNewer;
        float const fA = std::sin((1.0f - fT) * fAngle) / fSin;
        float const fB = std::sin(fT * fAngle) / fSin;
        return xOlder * fA + xNewer * fB;
    }
};

class ZT_Direction_Interpolator_Aligned final : public ZT_Interpolator<Tolva_Vector_3, ZT_AlignedDirectionBlend>
{
public:
    explicit ZT_Direction_Interpolator_Aligned(Tolva_Vector_3 const& xInitial = Tolva_Vector_3(0.0f, 0.0f, 1.0f))
        : ZT_Interpolator<Tolva_Vector_3, ZT_AlignedDirectionBlend>(xInitial)
    {
    }
};

#pragma once
// Interpolators: move a value from a start towards a target over a duration
// (seconds), shaped by two easing curves applied one after the other.
//
//   Tolva_Interpolator_Lerp<float> xFade;
//   xFade.SetCurveTypes(Tolva_Interpolate::CURVE_EASE_IN_OUT);
//   xFade.SetValues(0.0f, 1.0f, 0.5f);       // from 0 to 1 over half a second
//   float fAlpha = xFade.UpdateTimer(true);   // once a frame, by the frame time
//
// A duration of 0 or less means not running: the value is the target. An
// update that passes the end lands exactly on the target and stops.
//
//   Tolva_Interpolator_Lerp<T>        float, int, vectors, colours, Euler angles
//   Tolva_Interpolator_WrappedEulerLerp   Euler angles, the heading the short way round
//   Tolva_Interpolator_Slerp / _NLerp     quaternions, spherical / normalised linear
//   Tolva_Interpolator_RotateVector<Tolva_Vector_3>   turns a direction towards another
//   Tolva_Interpolator_RotateMatrix<Tolva_Matrix_3x3> rotation matrices, through quaternions
//
// Threads: not locked; one thread at a time per interpolator
// (UpdateTimer(true) reads the frame time, which any thread may read).

#include "Tolva/Independent/Core/Maths/Tolva_Interpolate.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <cmath>

template <class T>
class Tolva_Interpolator
{
public:
    virtual ~Tolva_Interpolator() = default;

    virtual void SetValues(const T& start, const T& target, float fDuration)
    {
        SetTargetValue(target, fDuration);
        m_xStart = start;
    }
    virtual void SetValues(const T& start, const T& target)
    {
        SetTargetValue(target);
        m_xStart = start;
    }
    // From the current value to target over fDuration; with 0 or less the
    // value is the target at once.
    virtual void SetTargetValue(const T& target, float fDuration)
    {
        m_xStart = m_xCurrent;
        m_xTarget = target;
        m_fElapsed = 0.0f;
        m_fDuration = fDuration;
        if (fDuration <= 0.0f)
            m_xCurrent = target;
    }
    virtual void SetTargetValue(const T& target) { m_xTarget = target; }
    // By the frame time, or by the game time.
    virtual const T& UpdateTimer(bool bUseFrameTime)
    {
        return UpdateTimer(bUseFrameTime ? Tolva_Timers::GetFrameTime() : Tolva_Timers::GetGameTime());
    }
    virtual const T& UpdateTimer(float fDeltaTime)
    {
        if (IsRunning())
        {
            m_fElapsed += fDeltaTime;
            if (m_fElapsed > m_fDuration)
                m_fElapsed = m_fDuration = 0.0f;
        }
        Update();
        return m_xCurrent;
    }
    // Puts the value at fraction fLambda of the way (through the curves).
    virtual void UpdateParametric(float fLambda)
    {
        m_fDuration = 1.0f;
        m_fElapsed = fLambda;
        Update();
    }
    virtual void Update() { m_xCurrent = IsRunning() ? InterpolateInternal() : m_xTarget; }
    virtual T InterpolateInternal() const = 0;

    // 1 when not running; else elapsed / duration through both curves.
    float GetLambda() const
    {
        if (!IsRunning())
            return 1.0f;
        const float t = Tolva_Interpolate::GetCurveValue(m_fElapsed / m_fDuration, m_aiCurveType[0]);
        return Tolva_Interpolate::GetCurveValue(t, m_aiCurveType[1]);
    }
    void SetCurveTypes(int iFirst, int iSecond = Tolva_Interpolate::CURVE_LINEAR)
    {
        m_aiCurveType[0] = iFirst;
        m_aiCurveType[1] = iSecond;
    }
    bool IsRunning() const { return m_fDuration > 0.0f; }
    const T& GetStartValue() const { return m_xStart; }
    const T& GetTargetValue() const { return m_xTarget; }
    const T& GetCurrentValue() const { return m_xCurrent; }
    void SetCurrentValue(const T& value) { m_xCurrent = value; }
    float GetElapsed() const { return m_fElapsed; }
    float GetDuration() const { return m_fDuration; }

protected:
    T m_xStart{};
    T m_xTarget{};
    T m_xCurrent{};
    float m_fElapsed = 0.0f;
    float m_fDuration = 0.0f;
    int m_aiCurveType[2] = {Tolva_Interpolate::CURVE_LINEAR, Tolva_Interpolate::CURVE_LINEAR};
};

template <class T>
class Tolva_Interpolator_Lerp : public Tolva_Interpolator<T>
{
public:
    T InterpolateInternal() const override { return Interpolate(this->m_xStart, this->m_xTarget, this->GetLambda()); }

    // a at x <= 0 or when a equals b, b at x >= 1.
    static float Interpolate(float a, float b, float x)
    {
        if (x <= 0.0f || a == b)
            return a;
        if (x >= 1.0f)
            return b;
        return a * (1.0f - x) + b * x;
    }
    // The float blend, truncated toward zero.
    static int Interpolate(int a, int b, float x)
    {
        return static_cast<int>(Interpolate(static_cast<float>(a), static_cast<float>(b), x));
    }
    // Per component, x not clamped.
    static Tolva_Vector_2 Interpolate(const Tolva_Vector_2& a, const Tolva_Vector_2& b, float x)
    {
        return a * (1.0f - x) + b * x;
    }
    static Tolva_Vector_3 Interpolate(const Tolva_Vector_3& a, const Tolva_Vector_3& b, float x)
    {
        return a * (1.0f - x) + b * x;
    }
    static Tolva_RGBA Interpolate(const Tolva_RGBA& a, const Tolva_RGBA& b, float x) { return a * (1.0f - x) + b * x; }
    static Tolva_HSVA Interpolate(const Tolva_HSVA& a, const Tolva_HSVA& b, float x)
    {
        const float y = 1.0f - x;
        return {a.h * y + b.h * x, a.s * y + b.s * x, a.v * y + b.v * x, a.a * y + b.a * x};
    }
    static Tolva_Euler_3 Interpolate(const Tolva_Euler_3& a, const Tolva_Euler_3& b, float x)
    {
        return a * (1.0f - x) + b * x;
    }
    static Tolva_HSLA Interpolate(const Tolva_HSLA& a, const Tolva_HSLA& b, float x) { return Tolva_HSLA::Lerp(a, b, x); }
};

// The second angle (heading) goes the short way round and stays in [-pi, pi).
class Tolva_Interpolator_WrappedEulerLerp : public Tolva_Interpolator<Tolva_Euler_3>
{
public:
    Tolva_Euler_3 InterpolateInternal() const override { return Interpolate(m_xStart, m_xTarget, GetLambda()); }
    // Duration from the angular distance to the target (0 when fSpeed <= 0).
    void SetTargetWithAngularVelocity(const Tolva_Euler_3& target, float fSpeed);

    // The difference taken into [-pi, pi) whatever the inputs (any number
    // of turns apart).
    static float WrappedDifference(float fFrom, float fTo);
    static Tolva_Euler_3 Interpolate(const Tolva_Euler_3& a, const Tolva_Euler_3& b, float x);
};

class Tolva_Interpolator_Slerp : public Tolva_Interpolator<Tolva_Quat>
{
public:
    Tolva_Quat InterpolateInternal() const override { return Interpolate(m_xStart, m_xTarget, GetLambda()); }
    static Tolva_Quat Interpolate(const Tolva_Quat& p, const Tolva_Quat& q, float x) { return Tolva_Quat::Slerp(p, q, x); }
};

class Tolva_Interpolator_NLerp : public Tolva_Interpolator<Tolva_Quat>
{
public:
    Tolva_Quat InterpolateInternal() const override { return Interpolate(m_xStart, m_xTarget, GetLambda()); }
    // The shorter way: the target's weight changes sign when p . q < 0.
    static Tolva_Quat Interpolate(const Tolva_Quat& p, const Tolva_Quat& q, float x)
    {
        const float fWeightP = 1.0f - x;
        if (p.Dot(q) < 0.0f)
            x = -x;
        Tolva_Quat r = p * fWeightP + q * x;
        r.Normalise();
        return r;
    }
};

template <class T>
class Tolva_Interpolator_RotateVector;

// Turns the start direction onto the target direction (unit vectors) about
// their common perpendicular.
template <>
class Tolva_Interpolator_RotateVector<Tolva_Vector_3> : public Tolva_Interpolator<Tolva_Vector_3>
{
public:
    void SetTargetValue(const Tolva_Vector_3& target) override
    {
        m_xStart = m_xCurrent;
        m_xTarget = target;
        m_xRotation = Tolva_Quat::RotationFromAToB(m_xStart, m_xTarget);
    }
    void SetTargetValue(const Tolva_Vector_3& target, float fDuration) override
    {
        m_fElapsed = 0.0f;
        m_fDuration = fDuration;
        SetTargetValue(target);
    }
    // Duration = the angle to turn / fSpeed (radians per second; 0 when fSpeed <= 0).
    void SetTargetWithAngularVelocity(const Tolva_Vector_3& target, float fSpeed)
    {
        const float fAngle = GetAngleBetweenVectors(m_xCurrent, target);
        SetTargetValue(target, fSpeed > 0.0f ? fAngle / fSpeed : 0.0f);
    }
    // The speed blends from fSpeed0 at fAngle0 to fSpeed1 at fAngle1 of turn.
    void SetTargetWithAngularVelocity(const Tolva_Vector_3& target, float fAngle0, float fSpeed0, float fAngle1,
                                      float fSpeed1)
    {
        float fSpeed = fSpeed0;
        if (fSpeed0 != fSpeed1)
        {
            const float fAngle = std::fabs(GetAngleBetweenVectors(m_xCurrent, target));
            float s;
            if (fAngle1 != fAngle0)
                s = (fAngle - fAngle0) / (fAngle1 - fAngle0);
            else
                s = fAngle >= fAngle0 ? 1.0f : 0.0f; // no band to blend over: a step
            s = s < 0.0f ? 0.0f : (s > 1.0f ? 1.0f : s);
            fSpeed = fSpeed0 + (fSpeed1 - fSpeed0) * s;
        }
        SetTargetWithAngularVelocity(target, fSpeed);
    }
    void Update() override
    {
        if (!IsRunning())
        {
            m_xCurrent = m_xTarget;
            return;
        }
        const Tolva_Quat q = Tolva_Quat::Slerp(Tolva_Maths::IdentityQuat, m_xRotation, GetLambda());
        m_xCurrent = q.Rotate(m_xStart);
    }
    Tolva_Vector_3 InterpolateInternal() const override { return m_xCurrent; }
    const Tolva_Quat& GetRotation() const { return m_xRotation; }

    static float GetAngleBetweenVectors(const Tolva_Vector_3& a, const Tolva_Vector_3& b)
    {
        const float d = a.Dot(b);
        return std::acos(d < -1.0f ? -1.0f : (d > 1.0f ? 1.0f : d));
    }

private:
    Tolva_Quat m_xRotation;
};

template <class T>
class Tolva_Interpolator_RotateMatrix;

template <>
class Tolva_Interpolator_RotateMatrix<Tolva_Matrix_3x3> : public Tolva_Interpolator<Tolva_Matrix_3x3>
{
public:
    Tolva_Matrix_3x3 InterpolateInternal() const override { return Interpolate(m_xStart, m_xTarget, GetLambda()); }
    static Tolva_Matrix_3x3 Interpolate(const Tolva_Matrix_3x3& a, const Tolva_Matrix_3x3& b, float x)
    {
        return Tolva_Quat::Slerp(Tolva_Quat(a), Tolva_Quat(b), x).GetMatrix();
    }
};

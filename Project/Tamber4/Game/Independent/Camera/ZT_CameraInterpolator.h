#pragma once
// ZT_CameraInterpolator_Lerp<T>: the death camera's eased interpolator
// (float, Tolva_Vector_3, Tolva_Euler_3). Unlike the engine's, the timer and
// the value advance separately (UpdateTimer only moves the clock; Update
// then sets the value), and a retarget without a time keeps the time left.
//
//   xMove.SetValues(xFrom, xFrom, 2.0f);   // ready to move over 2 s
//   xMove.SetTargetValue(xTo);             // from here, in the time left
//   xMove.UpdateTimer(fDt); xMove.Update();
//
// Threads: main thread.
#include "Tolva/Independent/Core/Maths/Tolva_Interpolator.h"

template <class T>
class ZT_CameraInterpolator_Lerp : public Tolva_Interpolator_Lerp<T>
{
public:
    ZT_CameraInterpolator_Lerp(int iFirstCurve, int iSecondCurve) { this->SetCurveTypes(iFirstCurve, iSecondCurve); }

    void SetValues(T const& rxStart, T const& rxTarget, float fTime) override
    {
        Set(rxStart, rxTarget, fTime);
        this->m_xCurrent = rxStart;
    }
    void SetValues(T const& rxStart, T const& rxTarget) override { SetValues(rxStart, rxTarget, TimeLeft()); }
    void SetTargetValue(T const& rxTarget, float fTime) override
    {
        Set(this->m_xCurrent, rxTarget, fTime);
    }
    void SetTargetValue(T const& rxTarget) override { SetTargetValue(rxTarget, TimeLeft()); }
    T const& UpdateTimer(float fDeltaTime) override
    {
        if (this->m_fDuration > 0.0f)
        {
            this->m_fElapsed += fDeltaTime;
            if (this->m_fElapsed > this->m_fDuration)
                this->m_fElapsed = this->m_fDuration = 0.0f;
        }
        return this->m_xCurrent;
    }
    using Tolva_Interpolator<T>::UpdateTimer;
    float TimeLeft() const { return std::fmax(this->m_fDuration - this->m_fElapsed, 0.0f); }
    void SetTiming(float fElapsed, float fDuration)
    {
        this->m_fElapsed = fElapsed;
        this->m_fDuration = fDuration;
    }

private:
    void Set(T const& rxStart, T const& rxTarget, float fTime)
    {
        this->m_xStart = rxStart;
        this->m_xTarget = rxTarget;
        this->m_fElapsed = 0.0f;
        this->m_fDuration = std::fmax(fTime, 0.0f);
    }
};

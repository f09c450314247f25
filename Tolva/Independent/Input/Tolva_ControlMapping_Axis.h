#pragma once
// Tolva_ControlMapping_Axis: a signed value from two keys (positive minus
// negative), optionally combined with the perpendicular axis of the same
// stick (radial), with a dead zone, an activation threshold, a power curve,
// smoothing and acceleration.
//
// Smoothing (when a response or decay time > 0 is in force) moves the kept
// magnitude towards the input by dt/response per frame while it grows away
// from zero and by dt/decay while it falls (a negative decay uses the
// response time), snapping once within 0.01; reversing the stick runs the
// magnitude down through zero instead of jumping. An angular smoothing time
// turns the kept direction towards the input's over that time.
// Acceleration multiplies the output by a float curve (registered under the
// mapping blueprint type) at timer/acceleration time while the output is
// above the acceleration threshold.
//
// Tuning values are read through pointers every frame: a setup-built axis
// points at its own fields; AddAxisMappingWithPointers points at the
// caller's, so they can be tuned live. A null pointer means "not used".
//
// Record: the base record only.
//
// Threads: main thread only.
#include "Tolva/Independent/Input/Tolva_ControlMapping.h"

class Tolva_ControlMappingSetup;

class Tolva_ControlMapping_Axis : public Tolva_ControlMapping
{
public:
    // From a setup: keys, radial, scale, thresholds, acceleration and the
    // three smoothing values and power, read through pointers to its own fields.
    explicit Tolva_ControlMapping_Axis(Tolva_ControlMappingSetup const& rxSetup);
    // The four tuning values through the caller's pointers (any may be
    // null); no thresholds, dead zone or acceleration.
    Tolva_ControlMapping_Axis(unsigned int uPositiveKey, unsigned int uNegativeKey, bool bRadial, float fScale,
                              float const* pfResponseTime, float const* pfDecayTime,
                              float const* pfAngularSmoothingTime, float const* pfPower);

    void UpdateValue(bool bActive, float& rfValue) override;
    unsigned int GetType() const override { return TOLVA_CONTROL_MAPPING_AXIS; }
    void ResetValue_Internal(bool bClearArmed) override;

    // Store the value in the mapping's own field and read it from there.
    void SetResponseTime(float fTime);
    void SetDecayTime(float fTime);
    // 0 turns acceleration off.
    void SetAccelerationTime(float fTime) { m_fAccelerationTime = fTime; }

    void GetKeyIds(unsigned int& ruPositive, unsigned int& ruNegative) const
    {
        ruPositive = m_uPositiveKey;
        ruNegative = m_uNegativeKey;
    }
    // bSecond: the negative key.
    void SetKeyId(unsigned int uKey, bool bSecond)
    {
        (bSecond ? m_uNegativeKey : m_uPositiveKey) = uKey;
    }
    bool IsRadial() const { return m_bRadial; }
    float GetOutputMagnitude() const { return m_fOutputMagnitude; }

private:
    // The smoothing step: moves the kept magnitude and direction towards the
    // input magnitude fMagnitude along (fDirX, fDirY).
    void Smooth(float fMagnitude, float fDirX, float fDirY, float fResponse, float fDecay, float fDeltaTime);
    // The curve step; answers the output magnitude.
    float Accelerate(float fMagnitude, float fDeltaTime);

    unsigned int m_uPositiveKey;
    unsigned int m_uNegativeKey;
    bool m_bRadial;
    float m_fMagnitude = 0.0f;
    float m_fOutputMagnitude = 0.0f;
    float m_afDirection[2] = {0.0f, 0.0f};
    float m_fAngularSmoothingTime = 0.0f;
    float const* m_pfAngularSmoothingTime = nullptr;
    float m_fActivationThreshold = 0.0f;
    float m_fDeadZone = 0.0f;
    float m_fAccelerationThreshold = 0.0f;
    float m_fAccelerationTime = 0.0f;
    unsigned int m_uAccelerationCurve = 0;
    float m_fAccelerationTimer = 0.0f;
    float m_fLastValue = 0.0f;
    float m_fResponseTime = 0.0f;
    float m_fDecayTime = -1.0f;
    float m_fPower = 1.0f;
    float const* m_pfResponseTime = nullptr;
    float const* m_pfDecayTime = nullptr;
    float const* m_pfPower = nullptr;
};

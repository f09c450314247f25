#pragma once
// Tolva_ControlMapping_Key: one key, shaped by a hold type and thresholds.
//
// The key's value is mapped from [lower, upper] to [0, 1]: the lower bound is
// the lower threshold, raised to the controller's dead zone for the key
// unless the flags say to ignore it; the upper bound is the upper threshold
// when set (> 0), else 1.0. With an upper threshold a key pushed past it
// counts as not pressed. An empty range (upper <= lower) gives 0. Below the
// activation threshold the key only counts while the mapping's last value
// was above 0 (hysteresis).
//
// Record: u32 version 2, base record, i32 key, u32 hold type, float
// activation threshold (version 2 on), float lower threshold, float upper
// threshold.
//
// Threads: main thread only.
#include "Tolva/Independent/Input/Tolva_ControlMapping.h"

class Tolva_ControlMapping_Key : public Tolva_ControlMapping_SingleKey
{
public:
    static constexpr unsigned int kuRecordVersion = 2;

    Tolva_ControlMapping_Key(unsigned int uKey, unsigned int uHoldType, float fScale, float fActivationThreshold,
                             float fLowerThreshold, float fUpperThreshold)
        : Tolva_ControlMapping_SingleKey(uKey, fScale), m_uHoldType(uHoldType),
          m_fActivationThreshold(fActivationThreshold), m_fLowerThreshold(fLowerThreshold),
          m_fUpperThreshold(fUpperThreshold)
    {
    }

    void UpdateValue(bool bActive, float& rfValue) override;
    unsigned int GetType() const override { return TOLVA_CONTROL_MAPPING_KEY; }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadRecord(Tolva_RecordReader& rxReader, Tolva_ControlMapping_Record& rxRecord) const override;
    void ApplyRecord(Tolva_ControlMapping_Record const& rxRecord) override;
    void ResetValue_Internal(bool bClearArmed) override;

    // The mapped value for a key going from fPrevious to fCurrent.
    float CalculateValue(unsigned int uHoldType, float fPrevious, float fCurrent) const;
    // The upper threshold when set, else 1.0.
    float GetMaxThreshold() const { return m_fUpperThreshold > 0.0f ? m_fUpperThreshold : 1.0f; }

    unsigned int GetHoldType() const { return m_uHoldType; }
    float GetActivationThreshold() const { return m_fActivationThreshold; }
    float GetLowerThreshold() const { return m_fLowerThreshold; }
    float GetUpperThreshold() const { return m_fUpperThreshold; }

private:
    unsigned int m_uHoldType;
    float m_fActivationThreshold;
    float m_fLowerThreshold;
    float m_fUpperThreshold;
    float m_fPreviousKeyValue = 0.0f;
    float m_fCurrentKeyValue = 0.0f;
    float m_fLastValue = 0.0f;
};

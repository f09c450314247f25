#pragma once
// Tolva_ControlMapping_TapKey: a key tapped a number of times.
//
// A tap is a press that lasts at most the maximum press time; the next tap
// must start within the maximum gap time after the release. Once the tap
// count is reached the hold type says when the mapping fires: 0 while the
// last press is held, 1 from its release on, 2 on the frame of the last
// press, 3 on the frame of its release. A press after the count was reached
// (or too late) starts a new sequence.
//
// Record: u32 version 1, base record, i32 key, u32 tap count, u32 hold
// type, float maximum press time, float maximum gap time.
//
// Threads: main thread only.
#include "Tolva/Independent/Input/Tolva_ControlMapping.h"

class Tolva_ControlMapping_TapKey : public Tolva_ControlMapping_SingleKey
{
public:
    static constexpr unsigned int kuRecordVersion = 1;

    enum PHASE : unsigned int
    {
        ePHASE_IDLE = 0,
        ePHASE_PRESSED = 1,
        ePHASE_RELEASED = 2,
    };

    Tolva_ControlMapping_TapKey(unsigned int uKey, unsigned int uTapCount, unsigned int uHoldType,
                                float fMaxPressTime, float fMaxGapTime, float fScale)
        : Tolva_ControlMapping_SingleKey(uKey, fScale), m_uTapCount(uTapCount), m_uHoldType(uHoldType),
          m_fMaxPressTime(fMaxPressTime), m_fMaxGapTime(fMaxGapTime)
    {
    }

    void UpdateValue(bool bActive, float& rfValue) override;
    unsigned int GetType() const override { return TOLVA_CONTROL_MAPPING_TAPKEY; }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadRecord(Tolva_RecordReader& rxReader, Tolva_ControlMapping_Record& rxRecord) const override;
    void ApplyRecord(Tolva_ControlMapping_Record const& rxRecord) override;
    void ResetValue_Internal(bool bClearArmed) override;

    unsigned int GetTapCount() const { return m_uTapCount; }
    unsigned int GetHoldType() const { return m_uHoldType; }
    float GetMaxPressTime() const { return m_fMaxPressTime; }
    float GetMaxGapTime() const { return m_fMaxGapTime; }

private:
    // The output of a press that starts (or continues) the sequence.
    float PressOutput() const
    {
        return m_uTaps >= m_uTapCount && (m_uHoldType == eKEY_HOLD_WHILE_HELD || m_uHoldType == eKEY_HOLD_ON_PRESS)
                   ? 1.0f
                   : 0.0f;
    }

    unsigned int m_uTapCount;
    unsigned int m_uHoldType;
    float m_fMaxPressTime;
    float m_fMaxGapTime;
    unsigned int m_uPhase = ePHASE_IDLE;
    unsigned int m_uTaps = 0;
    float m_fTimer = 0.0f;
};

#pragma once
// Tolva_ControlMapping_HoldKey: a key that must be held for a time.
//
// While the key is held a timer runs; once it reaches the hold time the value
// is 1 (hold modes 0 and 1) or the key's value (modes 2 and 3), and before
// that the ramp timer / hold time (mode 1), key value × ramp (mode 3) or 0
// (mode 0 and 2). Other modes give 0. Releasing the key resets the timer and
// the value. The hold type shapes the output: 0 the value; 1 0 while held,
// else 1; 2 a single pulse when the hold completes; 3 the value reached,
// reported once on the release frame.
//
// Record: u32 version 1, base record, i32 key, float hold time, float
// current value, u32 hold type, u32 hold mode.
//
// Threads: main thread only.
#include "Tolva/Independent/Input/Tolva_ControlMapping.h"

class Tolva_ControlMapping_HoldKey : public Tolva_ControlMapping_SingleKey
{
public:
    static constexpr unsigned int kuRecordVersion = 1;

    Tolva_ControlMapping_HoldKey(unsigned int uKey, float fHoldTime, unsigned int uHoldType, unsigned int uHoldMode,
                                 float fScale)
        : Tolva_ControlMapping_SingleKey(uKey, fScale), m_fHoldTime(fHoldTime), m_uHoldType(uHoldType),
          m_uHoldMode(uHoldMode)
    {
    }

    void UpdateValue(bool bActive, float& rfValue) override;
    unsigned int GetType() const override { return TOLVA_CONTROL_MAPPING_HOLDKEY; }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadRecord(Tolva_RecordReader& rxReader, Tolva_ControlMapping_Record& rxRecord) const override;
    void ApplyRecord(Tolva_ControlMapping_Record const& rxRecord) override;
    void ResetValue_Internal(bool bClearArmed) override;

    float GetHoldTime() const { return m_fHoldTime; }
    unsigned int GetHoldType() const { return m_uHoldType; }
    unsigned int GetHoldMode() const { return m_uHoldMode; }

private:
    float m_fHoldTime;
    float m_fCurrentValue = 0.0f;
    unsigned int m_uHoldType;
    unsigned int m_uHoldMode;
    float m_fTimer = 0.0f;
};

#include "Tolva/Independent/Input/Tolva_ControlMapping_TapKey.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

void Tolva_ControlMapping_TapKey::UpdateValue(bool bActive, float& rfValue)
{
    UpdateArmed(bActive, m_uPhase == ePHASE_IDLE || m_uPhase == ePHASE_RELEASED);
    rfValue = 0.0f;
    if (IsValueHeld())
        return;

    float const fDeltaTime = Tolva_Timers::GetFrameTime();
    bool const bPressed = GetNormalisedKeyValue(m_uKey) > 0.0f;

    switch (m_uPhase)
    {
    case ePHASE_IDLE:
        if (bPressed)
        {
            m_uPhase = ePHASE_PRESSED;
            m_uTaps = 1;
            m_fTimer = fDeltaTime;
            rfValue = PressOutput();
        }
        break;
    case ePHASE_PRESSED:
        if (bPressed)
        {
            m_fTimer += fDeltaTime;
            rfValue = m_uTaps >= m_uTapCount && m_uHoldType == eKEY_HOLD_WHILE_HELD ? 1.0f : 0.0f;
        }
        else if (m_fTimer <= m_fMaxPressTime)
        {
            m_uPhase = ePHASE_RELEASED;
            m_fTimer = fDeltaTime;
            rfValue = m_uTaps >= m_uTapCount &&
                              (m_uHoldType == eKEY_HOLD_INVERTED || m_uHoldType == eKEY_HOLD_ON_RELEASE)
                          ? 1.0f
                          : 0.0f;
        }
        else
        {
            // Held too long to be a tap.
            m_uPhase = ePHASE_IDLE;
        }
        break;
    case ePHASE_RELEASED:
        if (!bPressed)
        {
            m_fTimer += fDeltaTime;
            rfValue = m_uTaps >= m_uTapCount && m_uHoldType == eKEY_HOLD_INVERTED ? 1.0f : 0.0f;
        }
        else
        {
            if (m_fTimer <= m_fMaxGapTime && m_uTaps < m_uTapCount)
                ++m_uTaps;
            else
                m_uTaps = 1;
            m_uPhase = ePHASE_PRESSED;
            m_fTimer = fDeltaTime;
            rfValue = PressOutput();
        }
        break;
    default:
        m_uPhase = ePHASE_IDLE;
        break;
    }
}

void Tolva_ControlMapping_TapKey::ResetValue_Internal(bool bClearArmed)
{
    if (bClearArmed)
        SetArmed(false);
    m_uPhase = ePHASE_IDLE;
    m_uTaps = 0;
    m_fTimer = 0.0f;
}

void Tolva_ControlMapping_TapKey::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    WriteBaseRecord(rxStream);
    rxStream << static_cast<int>(m_uKey) << m_uTapCount << m_uHoldType << m_fMaxPressTime << m_fMaxGapTime;
}

bool Tolva_ControlMapping_TapKey::ReadRecord(Tolva_RecordReader& rxReader, Tolva_ControlMapping_Record& rxRecord) const
{
    unsigned int uVersion = 0;
    if (!rxReader.Read(uVersion) || uVersion != kuRecordVersion)
        return false;
    if (!ReadBaseRecord(rxReader, rxRecord) || !rxReader.Read(rxRecord.m_iKey) || !rxReader.Read(rxRecord.m_uCount) ||
        !rxReader.Read(rxRecord.m_uHoldType) || !rxReader.Read(rxRecord.m_afValues[0]) ||
        !rxReader.Read(rxRecord.m_afValues[1]))
        return false;
    return rxRecord.m_uHoldType < eKEY_HOLD_NUM_TYPES;
}

void Tolva_ControlMapping_TapKey::ApplyRecord(Tolva_ControlMapping_Record const& rxRecord)
{
    Tolva_ControlMapping::ApplyRecord(rxRecord);
    m_uKey = static_cast<unsigned int>(rxRecord.m_iKey);
    m_uTapCount = rxRecord.m_uCount;
    m_uHoldType = rxRecord.m_uHoldType;
    m_fMaxPressTime = rxRecord.m_afValues[0];
    m_fMaxGapTime = rxRecord.m_afValues[1];
}

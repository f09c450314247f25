#include "Tolva/Independent/Input/Tolva_ControlMapping_Key.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Input/Tolva_Input.h"

void Tolva_ControlMapping_Key::UpdateValue(bool bActive, float& rfValue)
{
    m_fPreviousKeyValue = m_fCurrentKeyValue;
    if (!IsValueHeld())
        m_fCurrentKeyValue = Tolva_Input::GetKeyValue(GetControllerIndex(), m_uKey);

    float const fValue = CalculateValue(m_uHoldType, m_fPreviousKeyValue, m_fCurrentKeyValue);
    rfValue = fValue;
    m_fLastValue = fValue;

    if (m_uHoldType == eKEY_HOLD_INVERTED || m_uHoldType == eKEY_HOLD_ON_RELEASE)
        SetArmed(bActive);
    else
        UpdateArmed(bActive, (m_uFlags & kuFlagKeepValue) != 0 || fValue <= 0.0f);
}

float Tolva_ControlMapping_Key::CalculateValue(unsigned int uHoldType, float fPrevious, float fCurrent) const
{
    float fLow = m_fLowerThreshold;
    float const fDeadZone = GetControllerDeadZone(m_uKey);
    if (fDeadZone > fLow)
        fLow = fDeadZone;
    bool const bUpper = m_fUpperThreshold > 0.0f;
    float const fHigh = bUpper ? m_fUpperThreshold : 1.0f;
    // An empty range can hold no press.
    float const fRange = fHigh - fLow;
    if (!(fRange > 0.0f))
        return 0.0f;

    float fP = (fPrevious - fLow) / fRange;
    float fC = (fCurrent - fLow) / fRange;
    if (bUpper)
    {
        // Pressing past the upper threshold counts as not pressed.
        if (fP > 1.0f)
            fP = 0.0f;
        if (fC > 1.0f)
            fC = 0.0f;
    }
    if (fCurrent < m_fActivationThreshold && !(m_fLastValue > 0.0f))
        fC = 0.0f;

    switch (uHoldType)
    {
    case eKEY_HOLD_WHILE_HELD:
        return fC > 0.0f ? fC : 0.0f;
    case eKEY_HOLD_INVERTED:
        return fC > 0.0f ? 1.0f - fC : 1.0f;
    case eKEY_HOLD_ON_PRESS:
        return fC > 0.0f && fP <= 0.0f ? 1.0f : 0.0f;
    case eKEY_HOLD_ON_RELEASE:
        return fC <= 0.0f && fP > 0.0f ? 1.0f : 0.0f;
    default:
        return 0.0f;
    }
}

void Tolva_ControlMapping_Key::ResetValue_Internal(bool bClearArmed)
{
    if (bClearArmed)
        SetArmed(false);
    m_fPreviousKeyValue = 0.0f;
    m_fCurrentKeyValue = 0.0f;
}

void Tolva_ControlMapping_Key::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    WriteBaseRecord(rxStream);
    rxStream << static_cast<int>(m_uKey) << m_uHoldType << m_fActivationThreshold << m_fLowerThreshold
             << m_fUpperThreshold;
}

bool Tolva_ControlMapping_Key::ReadRecord(Tolva_RecordReader& rxReader, Tolva_ControlMapping_Record& rxRecord) const
{
    unsigned int uVersion = 0;
    if (!rxReader.Read(uVersion) || uVersion < 1 || uVersion > kuRecordVersion)
        return false;
    if (!ReadBaseRecord(rxReader, rxRecord) || !rxReader.Read(rxRecord.m_iKey) || !rxReader.Read(rxRecord.m_uHoldType))
        return false;
    if (rxRecord.m_uHoldType >= eKEY_HOLD_NUM_TYPES)
        return false;
    // Version 1 has no activation threshold: the mapping keeps its own.
    rxRecord.m_afValues[0] = m_fActivationThreshold;
    if (uVersion > 1 && !rxReader.Read(rxRecord.m_afValues[0]))
        return false;
    return rxReader.Read(rxRecord.m_afValues[1]) && rxReader.Read(rxRecord.m_afValues[2]);
}

void Tolva_ControlMapping_Key::ApplyRecord(Tolva_ControlMapping_Record const& rxRecord)
{
    Tolva_ControlMapping::ApplyRecord(rxRecord);
    m_uKey = static_cast<unsigned int>(rxRecord.m_iKey);
    m_uHoldType = rxRecord.m_uHoldType;
    m_fActivationThreshold = rxRecord.m_afValues[0];
    m_fLowerThreshold = rxRecord.m_afValues[1];
    m_fUpperThreshold = rxRecord.m_afValues[2];
}

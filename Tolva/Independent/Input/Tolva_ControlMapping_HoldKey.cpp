#include "Tolva/Independent/Input/Tolva_ControlMapping_HoldKey.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

void Tolva_ControlMapping_HoldKey::UpdateValue(bool bActive, float& rfValue)
{
    float const fNormalised = GetNormalisedKeyValue(m_uKey);
    bool const bHeld = fNormalised > 0.0f;
    float const fPrior = m_fCurrentValue;

    if (!IsValueHeld())
    {
        if (bHeld)
        {
            m_fTimer += Tolva_Timers::GetFrameTime();
            bool const bComplete = m_fTimer >= m_fHoldTime;
            float const fRamp = bComplete ? 1.0f : m_fTimer / m_fHoldTime;
            switch (m_uHoldMode)
            {
            case 0:
                m_fCurrentValue = bComplete ? 1.0f : 0.0f;
                break;
            case 1:
                m_fCurrentValue = fRamp;
                break;
            case 2:
                m_fCurrentValue = bComplete ? fNormalised : 0.0f;
                break;
            case 3:
                m_fCurrentValue = fNormalised * fRamp;
                break;
            default:
                m_fCurrentValue = 0.0f;
                break;
            }
        }
        else
        {
            m_fTimer = 0.0f;
            // On-release keeps the reached value for the release frame.
            if (m_uHoldType != eKEY_HOLD_ON_RELEASE)
                m_fCurrentValue = 0.0f;
        }
    }

    UpdateArmed(bActive, !bHeld);

    switch (m_uHoldType)
    {
    case eKEY_HOLD_WHILE_HELD:
        rfValue = m_fCurrentValue;
        break;
    case eKEY_HOLD_INVERTED:
        if (bHeld)
            rfValue = 0.0f;
        else
            rfValue = m_fCurrentValue = 1.0f;
        break;
    case eKEY_HOLD_ON_PRESS:
        rfValue = fPrior > 0.0f && bHeld ? 0.0f : m_fCurrentValue;
        break;
    case eKEY_HOLD_ON_RELEASE:
        if (bHeld)
            rfValue = 0.0f;
        else
        {
            rfValue = m_fCurrentValue;
            m_fCurrentValue = 0.0f;
        }
        break;
    default:
        rfValue = m_fCurrentValue;
        break;
    }
}

void Tolva_ControlMapping_HoldKey::ResetValue_Internal(bool bClearArmed)
{
    if (bClearArmed)
        SetArmed(false);
    m_fCurrentValue = 0.0f;
    m_fTimer = 0.0f;
}

void Tolva_ControlMapping_HoldKey::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    WriteBaseRecord(rxStream);
    rxStream << static_cast<int>(m_uKey) << m_fHoldTime << m_fCurrentValue << m_uHoldType << m_uHoldMode;
}

bool Tolva_ControlMapping_HoldKey::ReadRecord(Tolva_RecordReader& rxReader,
                                              Tolva_ControlMapping_Record& rxRecord) const
{
    unsigned int uVersion = 0;
    if (!rxReader.Read(uVersion) || uVersion != kuRecordVersion)
        return false;
    if (!ReadBaseRecord(rxReader, rxRecord) || !rxReader.Read(rxRecord.m_iKey) ||
        !rxReader.Read(rxRecord.m_afValues[0]) || !rxReader.Read(rxRecord.m_afValues[1]) ||
        !rxReader.Read(rxRecord.m_uHoldType) || !rxReader.Read(rxRecord.m_uCount))
        return false;
    return rxRecord.m_uHoldType < eKEY_HOLD_NUM_TYPES;
}

void Tolva_ControlMapping_HoldKey::ApplyRecord(Tolva_ControlMapping_Record const& rxRecord)
{
    Tolva_ControlMapping::ApplyRecord(rxRecord);
    m_uKey = static_cast<unsigned int>(rxRecord.m_iKey);
    m_fHoldTime = rxRecord.m_afValues[0];
    m_fCurrentValue = rxRecord.m_afValues[1];
    m_uHoldType = rxRecord.m_uHoldType;
    m_uHoldMode = rxRecord.m_uCount;
}

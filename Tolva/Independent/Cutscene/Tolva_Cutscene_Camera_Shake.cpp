#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Camera_Shake.h"

#include "Tolva/Independent/Core/Tolva_RecordReader.h"

bool Tolva_Cutscene_Camera_Shake::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    Tolva_Cutscene_Camera_Shake xRead = *this;
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
        return false;
    if (uVersion > 1)
        xIn.Read(xRead.m_uFlags);
    else
        xRead.m_uFlags = uVersion == 1 ? (xRead.m_uFlags | kuFlagEnabled) : (xRead.m_uFlags & ~kuFlagEnabled);
    xIn.Read(xRead.m_fFrequency);
    xIn.Read(xRead.m_fPitchAmplitude);
    xIn.Read(xRead.m_fRollAmplitude);
    xIn.Read(xRead.m_fYawAmplitude);
    xIn.Read(xRead.m_fSpeedScale);
    xIn.Read(xRead.m_fMinimumIntensity);
    if (!xIn.IsOk())
        return false;
    *this = xRead;
    return true;
}

void Tolva_Cutscene_Camera_Shake::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion << m_uFlags << m_fFrequency << m_fPitchAmplitude << m_fRollAmplitude << m_fYawAmplitude << m_fSpeedScale
             << m_fMinimumIntensity;
}

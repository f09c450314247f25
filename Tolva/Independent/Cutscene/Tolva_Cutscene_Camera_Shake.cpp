/*
 * Shakes a cutscene camera with smooth noise, and stores, loads and blends the settings behind it.
 * SaveToChunk and LoadFromChunk wrap a memory buffer or an open file in a chunk stream and pass it
 * to WriteToChunkStream and ReadFromChunkStream, so both routes share one record layout. Lerp
 * fills this object from two others, and ApplyShake reads the settings without changing them. The
 * enabled bit in m_uFlags decides whether ApplyShake does anything and how Lerp treats its two
 * inputs.
 */
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Camera_Shake.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ChunkBuffer_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_File_Stream.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/SpecialFX/Tolva_PerlinNoise_System.h"

#include <algorithm>
#include <cmath>

bool Tolva_Cutscene_Camera_Shake::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    // Reading goes into a copy that starts from the current values, so flag bits an old record
    // doesn't carry survive, and a short record leaves nothing half written.
    Tolva_Cutscene_Camera_Shake xRead = *this;
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
        return false;
    // Old records change just the enabled bit: with flags at 5, version 1 leaves 5 and version 0
    // gives 4.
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
    // Eight four-byte values make up kuStoredSize, so a new field must be added there and, in the
    // same order, in ReadFromChunkStream.
    rxStream << kuVersion << m_uFlags << m_fFrequency << m_fPitchAmplitude << m_fRollAmplitude << m_fYawAmplitude << m_fSpeedScale
             << m_fMinimumIntensity;
}

namespace Tolva_Cutscene_Camera_Shake_Local
{
namespace
{
float LerpShakeValue(float fFrom, float fTo, float fT)
{
    if (fT <= 0.0f || fFrom == fTo)
        return fFrom;
    if (fT >= 1.0f)
        return fTo;
    return fFrom * (1.0f - fT) + fTo * fT;
}

// The enabled side's frequency, speed and minimum with its amplitudes times fWeight.
void FadeShake(Tolva_Cutscene_Camera_Shake& rxOut, Tolva_Cutscene_Camera_Shake const& rxSide, float fWeight)
{
    rxOut.m_fFrequency = rxSide.m_fFrequency;
    rxOut.m_fSpeedScale = rxSide.m_fSpeedScale;
    rxOut.m_fMinimumIntensity = rxSide.m_fMinimumIntensity;
    rxOut.m_fPitchAmplitude = rxSide.m_fPitchAmplitude * fWeight;
    rxOut.m_fYawAmplitude = rxSide.m_fYawAmplitude * fWeight;
    rxOut.m_fRollAmplitude = rxSide.m_fRollAmplitude * fWeight;
}
} // namespace
} // namespace Tolva_Cutscene_Camera_Shake_Local

void Tolva_Cutscene_Camera_Shake::Lerp(Tolva_Cutscene_Camera_Shake const& rxFrom, Tolva_Cutscene_Camera_Shake const& rxTo, float fT)
{
    using namespace Tolva_Cutscene_Camera_Shake_Local;
    bool const bFrom = rxFrom.IsEnabled();
    bool const bTo = rxTo.IsEnabled();
    if (!bFrom && !bTo)
    {
        m_uFlags &= ~kuFlagEnabled;
        return;
    }
    // With one side off, the other keeps its frequency and loses amplitude: fading in a pitch
    // amplitude of 0.1 at fT 0.25 gives 0.025.
    if (bFrom && bTo)
    {
        m_fFrequency = LerpShakeValue(rxFrom.m_fFrequency, rxTo.m_fFrequency, fT);
        m_fPitchAmplitude = LerpShakeValue(rxFrom.m_fPitchAmplitude, rxTo.m_fPitchAmplitude, fT);
        m_fYawAmplitude = LerpShakeValue(rxFrom.m_fYawAmplitude, rxTo.m_fYawAmplitude, fT);
        m_fRollAmplitude = LerpShakeValue(rxFrom.m_fRollAmplitude, rxTo.m_fRollAmplitude, fT);
        m_fSpeedScale = LerpShakeValue(rxFrom.m_fSpeedScale, rxTo.m_fSpeedScale, fT);
        m_fMinimumIntensity = LerpShakeValue(rxFrom.m_fMinimumIntensity, rxTo.m_fMinimumIntensity, fT);
    }
    else if (bFrom)
        FadeShake(*this, rxFrom, 1.0f - fT);
    else
        FadeShake(*this, rxTo, fT);
    m_uFlags |= kuFlagEnabled;
}

void Tolva_Cutscene_Camera_Shake::ApplyShake(float fTime, float fSpeed, Tolva_Matrix_3x3& rxOrientation) const
{
    if (!IsEnabled())
        return;
    // The minimum is applied last and so wins over the cap of 1. With the default scale 1 and
    // minimum 0.2, speeds of 0, 0.5 and 3 give 0.2, 0.5 and 1.
    float const fIntensity = std::max(std::min(m_fSpeedScale * fSpeed, 1.0f), m_fMinimumIntensity);
    float const fX = m_fFrequency * fTime * fIntensity;
    float const fA = m_fPitchAmplitude * fIntensity * Tolva_PerlinNoise_System::GetNoise(fX, nullptr);
    // The offsets 4 and 12 sample the same noise elsewhere, so the three angles don't move in
    // step.
    float const fB = m_fYawAmplitude * fIntensity * Tolva_PerlinNoise_System::GetNoise(fX + 4.0f, nullptr);
    float const fC = m_fRollAmplitude * fIntensity * Tolva_PerlinNoise_System::GetNoise(fX + 12.0f, nullptr);
    float const ca = std::cos(fA), sa = std::sin(fA), cb = std::cos(fB), sb = std::sin(fB), cc = std::cos(fC), sc = std::sin(fC);
    // The written-out product of yaw about Y, pitch about X and roll about Z, in that order; three
    // zero angles give the identity.
    Tolva_Matrix_3x3 const xRotation = Tolva_Matrix_3x3::FromRows({cb * cc + sa * sb * sc, -cb * sc + sa * sb * cc, ca * sb}, {ca * sc, ca * cc, -sa},
                                                                  {-sb * cc + sa * cb * sc, sb * sc + sa * cb * cc, ca * cb});
    rxOrientation = rxOrientation * xRotation;
}

void Tolva_Cutscene_Camera_Shake::SaveToChunk(char*& rpcCursor) const
{
    Tolva_Chunk_ChunkBuffer_Stream xOut(rpcCursor, kuStoredSize);
    WriteToChunkStream(xOut);
}

bool Tolva_Cutscene_Camera_Shake::LoadFromChunk(int iFileHandle)
{
    Tolva_Chunk_File_Stream xIn(iFileHandle);
    return ReadFromChunkStream(xIn);
}

/*
 * Reads and writes the versioned effect parameter records and the HDR settings. Readers fill a
 * local set and copy it out after the last read has succeeded, so a record cut short leaves the
 * caller's values alone. Writers must keep to the exact field order and byte counts of the
 * readers, since the records carry no field names or sizes.
 */
#include "Tolva/Independent/Sound/Tolva_DSP_Params.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"

namespace Tolva_DSP_Params_Local
{
namespace
{
constexpr unsigned int kuLimiterVersion = 0;
constexpr unsigned int kuCompressorVersion = 3;
constexpr unsigned int kuBiquadVersion = 3;
constexpr unsigned int kuBiquadTrailingBytes = 20;
} // namespace
} // namespace Tolva_DSP_Params_Local

bool Tolva_DSP_Params_Limiter::ReadFromRecord(Tolva_RecordReader& rxIn, Params& rxParams)
{
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion))
        return false;
    // True here does not mean that rxParams was filled. The reader is left just after the version,
    // so the caller has to step over the rest of the record.
    if (uVersion > Tolva_DSP_Params_Local::kuLimiterVersion)
        return true;
    Params xRead;
    float* const pf = xRead.m_afValues;
    // The record order differs from the array order: a set of 2, 0.1, 100, 1 is stored as 2, 1,
    // 0.1, 100. WriteToChunkStream uses the same indices and must change together with this.
    if (!rxIn.Read(pf[0]) || !rxIn.Read(pf[3]) || !rxIn.Read(pf[1]) || !rxIn.Read(pf[2]))
        return false;
    rxParams = xRead;
    return true;
}

void Tolva_DSP_Params_Limiter::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Params const& rxParams)
{
    float const* const pf = rxParams.m_afValues;
    rxStream << Tolva_DSP_Params_Local::kuLimiterVersion << pf[0] << pf[3] << pf[1] << pf[2];
}

bool Tolva_DSP_Params_Compressor::ReadFromRecord(Tolva_RecordReader& rxIn, Params& rxParams)
{
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion))
        return false;
    if (uVersion > Tolva_DSP_Params_Local::kuCompressorVersion)
        return true;
    Params xRead;
    // Versions 0 to 2 share one length, 1 + 16 + 4 = 21 bytes, so a single skip serves them and
    // leaves the reader at the record's end.
    if (uVersion < Tolva_DSP_Params_Local::kuCompressorVersion)
    {
        // Older records are read past and give the default set.
        if (!rxIn.Skip(1 + 4 * 4 + 4))
            return false;
        rxParams = GetDefaultParams();
        return true;
    }
    // These results are not looked at; the ReadBool below decides, which relies on the reader
    // staying failed after a short read.
    for (float& rf : xRead.m_afValues)
        rxIn.Read(rf);
    if (!rxIn.ReadBool(xRead.m_bSwitch))
        return false;
    rxParams = xRead;
    return true;
}

void Tolva_DSP_Params_Compressor::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Params const& rxParams)
{
    rxStream << Tolva_DSP_Params_Local::kuCompressorVersion;
    for (float f : rxParams.m_afValues)
        rxStream << f;
    rxStream << rxParams.m_bSwitch;
}

bool Tolva_DSP_Params_Biquad::ReadFromRecord(Tolva_RecordReader& rxIn, Params& rxParams)
{
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion))
        return false;
    if (uVersion > Tolva_DSP_Params_Local::kuBiquadVersion)
        return true;
    Params xRead;
    for (float& rf : xRead.m_afCoefficients)
        rxIn.Read(rf);
    // These bytes are not used, but passing over them leaves the reader at the end of the record
    // for whatever follows.
    if (!rxIn.Skip(Tolva_DSP_Params_Local::kuBiquadTrailingBytes) || !rxIn.SkipString())
        return false;
    rxParams = xRead;
    return true;
}

void Tolva_DSP_Params_Biquad::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Params const& rxParams)
{
    rxStream << Tolva_DSP_Params_Local::kuBiquadVersion;
    for (float f : rxParams.m_afCoefficients)
        rxStream << f;
    // The reader skips this many bytes and then a string in every version it accepts, so both have
    // to be written.
    rxStream.WritePadding(Tolva_DSP_Params_Local::kuBiquadTrailingBytes, 0);
    rxStream.WriteString(Tolva_String(""));
}

bool Tolva_Audio_HDRSettings::ReadFromRecord(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0;
    Tolva_Audio_HDRSettings xRead;
    rxIn.Read(uVersion);
    for (float& rf : xRead.m_afValues)
        rxIn.Read(rf);
    // One check covers the version and the six floats. The version's value is not compared, so any
    // number is accepted with this layout.
    if (!rxIn.IsOk())
        return false;
    *this = xRead;
    return true;
}

void Tolva_Audio_HDRSettings::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The suffix makes this an unsigned int, the type the reader takes for the version.
    rxStream << 0u;
    for (float f : m_afValues)
        rxStream << f;
}

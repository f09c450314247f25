/*
 * Reads and writes one text-look record as a version word followed by flags and floats in a fixed
 * order. The writer stores the newest version; the reader also accepts older ones and leaves the
 * fields they lack at their present values. Both methods list the fields by hand, so a new field
 * must go into both at the same place, under a higher version.
 */
#include "Tolva/Independent/Rendering/Tolva_DF_Font_Settings.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

namespace Tolva_DF_Font_Settings_Local
{
namespace
{
    void ReadFloats(Tolva_RecordReader& rxIn, float* pfValues, unsigned int uCount)
    {
        for (unsigned int u = 0; u < uCount; ++u)
            rxIn.Read(pfValues[u]);
    }

    void WriteFloats(Tolva_Chunk_Stream& rxOut, float const* pfValues, unsigned int uCount)
    {
        for (unsigned int u = 0; u < uCount; ++u)
            rxOut << pfValues[u];
    }
} // namespace
}

bool Tolva_DF_Font_Settings::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_DF_Font_Settings_Local;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion) || uVersion > kuVersion)
        return false;
    // Reading goes into a copy, so a stream that ends midway leaves this record untouched. The
    // copy starts from the present values, which is why a version 0 record leaves the drop shadow
    // as it was.
    Tolva_DF_Font_Settings xRead = *this;
    xIn.Read(xRead.m_fEdgeThreshold);
    xIn.ReadBool(xRead.m_bSoftening);
    xIn.Read(xRead.m_fSofteningWidth);
    xIn.ReadBool(xRead.m_bGlow);
    xIn.Read(xRead.m_fGlowStart);
    xIn.Read(xRead.m_fGlowEnd);
    ReadFloats(xIn, xRead.m_afGlowColour, 4);
    xIn.Read(xRead.m_fGlowStrength);
    xIn.ReadBool(xRead.m_bOutline);
    xIn.Read(xRead.m_fOutlineWidth);
    ReadFloats(xIn, xRead.m_afOutlineColour, 4);
    if (uVersion >= 1)
    {
        xIn.ReadBool(xRead.m_bDropShadow);
        ReadFloats(xIn, xRead.m_afDropShadowOffset, 2);
        xIn.Read(xRead.m_fShadowGlowStart);
        xIn.Read(xRead.m_fShadowGlowEnd);
        ReadFloats(xIn, xRead.m_afShadowColour, 4);
    }
    if (uVersion >= 2)
        xIn.ReadBool(xRead.m_bSeparateGlowPass);
    // The results of the single field reads are ignored; this one check decides whether the copy
    // replaces the record.
    if (!xIn.IsOk())
        return false;
    *this = xRead;
    return true;
}

void Tolva_DF_Font_Settings::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    using namespace Tolva_DF_Font_Settings_Local;
    rxStream << kuVersion << m_fEdgeThreshold << m_bSoftening << m_fSofteningWidth << m_bGlow << m_fGlowStart
             << m_fGlowEnd;
    WriteFloats(rxStream, m_afGlowColour, 4);
    rxStream << m_fGlowStrength << m_bOutline << m_fOutlineWidth;
    WriteFloats(rxStream, m_afOutlineColour, 4);
    rxStream << m_bDropShadow;
    WriteFloats(rxStream, m_afDropShadowOffset, 2);
    rxStream << m_fShadowGlowStart << m_fShadowGlowEnd;
    WriteFloats(rxStream, m_afShadowColour, 4);
    rxStream << m_bSeparateGlowPass;
}

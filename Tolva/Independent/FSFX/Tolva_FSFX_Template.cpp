#include "Tolva/Independent/FSFX/Tolva_FSFX_Template.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_System.h"

#include <algorithm>

bool Tolva_FSFX_Template::ReadFromChunkStream(Tolva_RecordReader& rxIn, int iVersion)
{
    m_uNumSkippedComponents = 0;
    rxIn.Read(m_uNameHash);
    rxIn.SkipString();
    if (iVersion >= 2)
        rxIn.Read(m_iPriority);
    if (iVersion >= 3)
        rxIn.ReadBool(m_bEnvironmental);
    if (iVersion >= 4)
        for (float& rf : m_afViewport)
            rxIn.Read(rf);
    int iCount = 0;
    if (!rxIn.Read(iCount) || iCount < 0 || !rxIn.HasRoomFor(static_cast<unsigned int>(iCount), 16))
        return false;
    for (int i = 0; i < iCount; ++i)
    {
        int iType = 0;
        unsigned int uVersion = 0, uSize = 0, uHeaderValue = 0;
        rxIn.Read(iType);
        rxIn.Read(uVersion);
        rxIn.Read(uSize);
        rxIn.Read(uHeaderValue);
        if (!rxIn.IsOk() || !rxIn.Skip(uSize))
            return false;
        ++m_uNumSkippedComponents;
    }
    return rxIn.IsOk();
}

void Tolva_FSFX_Template::WriteToChunkStream(Tolva_Chunk_Stream& rxOut, int iVersion) const
{
    rxOut << m_uNameHash;
    rxOut.WriteString(Tolva_String(""));
    if (iVersion >= 2)
        rxOut << m_iPriority;
    if (iVersion >= 3)
        rxOut << m_bEnvironmental;
    if (iVersion >= 4)
        for (float const f : m_afViewport)
            rxOut << f;
    rxOut << 0;
}

void Tolva_FSFX_Template::SetViewport(float fX, float fY, float fWidth, float fHeight)
{
    fX = std::min(fX, 1.0f);
    fY = std::min(fY, 1.0f);
    m_afViewport[0] = fX;
    m_afViewport[1] = fY;
    m_afViewport[2] = std::min(fWidth, 1.0f - fX);
    m_afViewport[3] = std::min(fHeight, 1.0f - fY);
}

bool Tolva_FSFX_System::AddTemplate(Tolva_FSFX_Template* pxTemplate)
{
    if (!pxTemplate)
        return false;
    if (!s_xTemplateContainer.AddResource(pxTemplate->m_uNameHash, pxTemplate))
    {
        delete pxTemplate;
        return false;
    }
    return true;
}

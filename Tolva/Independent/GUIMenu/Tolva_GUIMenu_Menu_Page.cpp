#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"

#include <string>

bool Tolva_GUIMenu_Menu_Page::ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root*, unsigned int uRecordVersion)
{
    m_uRecordVersion = uRecordVersion;
    Tolva_String xName;
    if (!rxIn.Read(m_uCommonRecordVersion) || m_uCommonRecordVersion > kuNewestCommonRecordVersion || !rxIn.ReadString(xName))
        return false;
    m_uNameHash = Tolva_GetHashID(std::string(xName.c_str()).substr(0, kuMaxNameLength).c_str());
    for (float& rf : m_afColour)
        rxIn.Read(rf);
    if (m_uCommonRecordVersion >= 20)
    {
        for (float& rf : m_afBounds)
            rxIn.Read(rf);
    }
    else
    {
        // A position (and a dropped float); the size is the type's.
        float afPosition[3] = {};
        for (float& rf : afPosition)
            rxIn.Read(rf);
        m_afBounds[0] = m_afBounds[1] = afPosition[0];
        m_afBounds[2] = m_afBounds[3] = afPosition[1];
    }
    rxIn.Read(m_uPageID);
    if (!rxIn.IsOk())
        return false;
    unsigned int const uRest = rxIn.GetRemaining();
    if (uRest != 0xFFFFFFFFu)
    {
        m_xUnreadRecord.resize(uRest);
        if (uRest && !rxIn.ReadBytes(m_xUnreadRecord.data(), uRest))
            return false;
    }
    return true;
}

void Tolva_GUIMenu_Menu_Page::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const
{
    rxStream << kuNewestCommonRecordVersion;
    rxStream.WriteString(Tolva_String(szName));
    for (float f : m_afColour)
        rxStream << f;
    for (float f : m_afBounds)
        rxStream << f;
    rxStream << m_uPageID;
    if (!m_xUnreadRecord.empty())
        rxStream.Write(static_cast<unsigned int>(m_xUnreadRecord.size()), m_xUnreadRecord.data());
}

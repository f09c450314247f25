#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"

#include "Tolva/Independent/Core/Tolva_RecordReader.h"

bool Tolva_GUIMenu_Menu_Page::ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uRecordVersion)
{
    m_uRecordVersion = uRecordVersion;
    if (uRecordVersion > kuNewestRecordVersion || !Tolva_GUIMenu_Root::ReadFromChunkStream(rxIn, pxParent, uRecordVersion))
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
    Tolva_GUIMenu_Root::WriteToChunkStream(rxStream, szName);
    if (!m_xUnreadRecord.empty())
        rxStream.Write(static_cast<unsigned int>(m_xUnreadRecord.size()), m_xUnreadRecord.data());
}

#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Modifier.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"

#include <cstring>

namespace Tolva_GUIMenu_Modifier_Local
{
namespace
{
constexpr unsigned int kuMaxTextureName = 255;

// Fixed value sizes by data type (0: none or counted).
unsigned int FixedSize(unsigned int uDataType, unsigned int uVersion)
{
    switch (uDataType)
    {
    case 1:
    case 2:
    case 3:
        return 4;
    case 4:
    case 8:
        return 16;
    case 5:
        return uVersion <= 1 ? 12 : 8;
    case 10:
        return 8;
    default:
        return 0;
    }
}

bool ReadCounted(Tolva_RecordReader& rxIn, unsigned int uUnit, std::vector<unsigned char>& rxValue)
{
    unsigned int uCount = 0;
    if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, uUnit))
        return false;
    rxValue.resize(4 + static_cast<size_t>(uCount) * uUnit);
    std::memcpy(rxValue.data(), &uCount, 4);
    return rxIn.ReadBytes(rxValue.data() + 4, uCount * uUnit);
}
} // namespace
} // namespace Tolva_GUIMenu_Modifier_Local

bool Tolva_GUIMenu_Modifier::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    using namespace Tolva_GUIMenu_Modifier_Local;
    unsigned int uVersion = kuNewestVersion + 1;
    if (!rxIn.Read(uVersion) || uVersion > kuNewestVersion || (uVersion == 4 && !rxIn.SkipString()))
        return false;
    if (uVersion >= 1 && !m_xConditions.ReadFromChunkStream(rxIn))
        return false;
    if (!rxIn.Read(m_uStateMask) || !rxIn.Read(m_uModifyType) || !rxIn.Read(m_uDataType))
        return false;
    m_xValue.clear();
    m_xTextureName.clear();
    if (uVersion <= 2 && m_uModifyType == kuModifyTypeTextPageAndID)
    {
        // An id alone: page 0.
        unsigned int auValue[2] = {0, 0};
        m_uDataType = kuDataTypeTextPageAndID;
        if (!rxIn.Read(auValue[1]))
            return false;
        m_xValue.resize(8);
        std::memcpy(m_xValue.data(), auValue, 8);
        return true;
    }
    if (m_uDataType == 6)
        return ReadCounted(rxIn, 2, m_xValue);
    if (m_uDataType == 7)
        return ReadCounted(rxIn, 1, m_xValue);
    if (m_uDataType == 9)
    {
        Tolva_String xName;
        if (!rxIn.ReadString(xName))
            return false;
        m_xTextureName = std::string(xName.c_str() ? xName.c_str() : "").substr(0, kuMaxTextureName);
        return true;
    }
    unsigned int const uSize = FixedSize(m_uDataType, uVersion);
    m_xValue.resize(uSize);
    if (uSize && !rxIn.ReadBytes(m_xValue.data(), uSize))
        return false;
    if (m_uDataType == 5)
        m_xValue.resize(8); // the old third float is dropped
    return true;
}

void Tolva_GUIMenu_Modifier::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuNewestVersion;
    rxStream.WriteString(Tolva_String(""));
    m_xConditions.WriteToChunkStream(rxStream);
    rxStream << m_uStateMask << m_uModifyType << m_uDataType;
    if (m_uDataType == 9)
        rxStream.WriteString(Tolva_String(m_xTextureName.c_str()));
    else if (!m_xValue.empty())
        rxStream.Write(static_cast<unsigned int>(m_xValue.size()), m_xValue.data());
}

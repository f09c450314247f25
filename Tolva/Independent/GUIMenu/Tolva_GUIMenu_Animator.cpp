#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"

#include <cmath>

bool Tolva_GUIMenu_Animator::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    constexpr size_t kuMaxName = 127;
    unsigned int uVersion = kuNewestVersion + 1;
    Tolva_String xName;
    if (!rxIn.Read(uVersion) || uVersion > kuNewestVersion || !rxIn.ReadString(xName))
        return false;
    m_xSequenceName = std::string(xName.c_str() ? xName.c_str() : "").substr(0, kuMaxName);
    m_uSequenceHash = m_xSequenceName.empty() ? 0 : Tolva_GetHashID(m_xSequenceName.c_str());
    if (uVersion >= 2 && (!m_xStartConditions.ReadFromChunkStream(rxIn) || !rxIn.ReadBool(m_bAutoStart)))
        return false;
    if (!rxIn.Read(m_fSpeed) || (uVersion >= 1 && !rxIn.Skip(4)) || (uVersion >= 3 && !rxIn.Read(m_fStartDelay)) ||
        (uVersion >= 4 && !rxIn.ReadBool(m_bStartsFinished)))
        return false;
    return std::isfinite(m_fSpeed) && std::isfinite(m_fStartDelay);
}

void Tolva_GUIMenu_Animator::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuNewestVersion;
    rxStream.WriteString(Tolva_String(m_xSequenceName.c_str()));
    m_xStartConditions.WriteToChunkStream(rxStream);
    rxStream << m_bAutoStart << m_fSpeed << 0u << m_fStartDelay << m_bStartsFinished;
}

#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator_Sequence.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator_Storage.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ConditionVar.h"

bool Tolva_GUIMenu_Animator_Sequence::s_bUseOldAnimStateFlags = false;

namespace Tolva_GUIMenu_Animator_Sequence_Local
{
namespace
{
std::map<unsigned int, std::unique_ptr<Tolva_GUIMenu_Animator_Sequence>> g_xSequences;

} // namespace
} // namespace Tolva_GUIMenu_Animator_Sequence_Local

unsigned int Tolva_GUIMenu_Animator_Sequence::GetFrameDataSize(int iDataType)
{
    switch (iDataType)
    {
    case 1:
    case 2:
        return 4;
    case 3:
        return 8;
    case 4:
    case 5:
        return 16;
    default:
        return 0;
    }
}

bool Tolva_GUIMenu_Animator_Sequence::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = kuNewestVersion + 1, uKeys = 0;
    if (!rxIn.Read(uVersion) || uVersion > kuNewestVersion || !rxIn.Read(m_uStateFlags) || !rxIn.Read(m_uModifyType) ||
        !rxIn.Read(m_iDataType) || !rxIn.Read(uKeys) || !rxIn.HasRoomFor(uKeys, 4 + GetFrameDataSize(m_iDataType)))
        return false;
    m_xKeyTimes.resize(uKeys);
    m_xKeyValues.resize(static_cast<size_t>(uKeys) * GetFrameDataSize(m_iDataType));
    if (!rxIn.ReadBytes(m_xKeyTimes.data(), uKeys * 4) ||
        !rxIn.ReadBytes(m_xKeyValues.data(), static_cast<unsigned int>(m_xKeyValues.size())) || !rxIn.Read(m_fLength) ||
        !rxIn.Read(m_uFlags))
        return false;
    Tolva_GUIMenu_ConsoleVar xVariable;
    if (uVersion >= 2 && (!xVariable.ReadFromChunkStream(rxIn) || !rxIn.ReadBool(m_bUseGlobalTimer)))
        return false;
    m_uParametricVariableHash = xVariable.m_uNameHash;
    if (uVersion >= 3 && (!rxIn.ReadBool(m_bSmoothParametric) || !rxIn.Read(m_fSmoothingTime)))
        return false;
    if (uVersion >= 4 && !rxIn.Read(m_uCurve))
        return false;
    bool bOldFlags = true;
    m_xTriggers = Tolva_GUIMenu_Trigger_Collection();
    if (uVersion >= 5 && (!m_xTriggers.ReadFromChunkStream(rxIn) || !rxIn.ReadBool(bOldFlags)))
        return false;
    Tolva_GUIMenu_ConsoleCmd xCommand;
    if (uVersion >= 6 && (!xCommand.ReadFromChunkStream(rxIn) || !rxIn.Read(m_fRangeMinimum) || !rxIn.Read(m_fRangeMaximum)))
        return false;
    m_uParametricCommandHash = xCommand.m_uNameHash;
    if (uVersion == 0)
        m_uFlags &= ~0x08u;
    if (uVersion <= 5 && m_uParametricVariableHash)
        m_uFlags |= 0x20u;
    s_bUseOldAnimStateFlags = bOldFlags;
    return true;
}

void Tolva_GUIMenu_Animator_Sequence::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    unsigned int const uKeys = static_cast<unsigned int>(m_xKeyTimes.size());
    rxStream << kuNewestVersion << m_uStateFlags << m_uModifyType << m_iDataType << uKeys;
    rxStream.Write(uKeys * 4, m_xKeyTimes.data());
    rxStream.Write(uKeys * GetFrameDataSize(m_iDataType), m_xKeyValues.data());
    rxStream << m_fLength << m_uFlags;
    rxStream << 0u;                                  // parametric variable: none
    rxStream.WriteString(Tolva_String(""));
    rxStream << m_bUseGlobalTimer << m_bSmoothParametric << m_fSmoothingTime << m_uCurve;
    m_xTriggers.WriteToChunkStream(rxStream);
    rxStream << s_bUseOldAnimStateFlags;
    rxStream << 0u;                                  // parametric command: none
    rxStream.WriteString(Tolva_String(""));
    rxStream.WriteString(Tolva_String(""));
    rxStream << m_fRangeMinimum << m_fRangeMaximum;
}

bool Tolva_GUIMenu_Animator_Sequence::SkipChunkData(Tolva_RecordReader& rxIn)
{
    bool const bOldFlags = s_bUseOldAnimStateFlags;
    Tolva_GUIMenu_Animator_Sequence xDropped;
    bool const bOk = xDropped.ReadFromChunkStream(rxIn);
    s_bUseOldAnimStateFlags = bOldFlags;
    return bOk;
}

void Tolva_GUIMenu_Animator_Storage::Reset() { Tolva_GUIMenu_Animator_Sequence_Local::g_xSequences.clear(); }

Tolva_GUIMenu_Animator_Sequence* Tolva_GUIMenu_Animator_Storage::FindSequence(unsigned int uHash)
{
    auto xAt = Tolva_GUIMenu_Animator_Sequence_Local::g_xSequences.find(uHash);
    return xAt == Tolva_GUIMenu_Animator_Sequence_Local::g_xSequences.end() ? nullptr : xAt->second.get();
}

bool Tolva_GUIMenu_Animator_Storage::AddSequenceToTree(std::unique_ptr<Tolva_GUIMenu_Animator_Sequence> pxSequence)
{
    if (!pxSequence)
        return false;
    unsigned int const uHash = pxSequence->m_uNameHash;
    return Tolva_GUIMenu_Animator_Sequence_Local::g_xSequences.emplace(uHash, std::move(pxSequence)).second;
}

unsigned int Tolva_GUIMenu_Animator_Storage::GetNumSequences()
{
    return static_cast<unsigned int>(Tolva_GUIMenu_Animator_Sequence_Local::g_xSequences.size());
}

bool Tolva_GUIMenu_Animator_Folder::SkipChunkData(Tolva_RecordReader& rxIn)
{
    // Sub-folders follow their parent's block in the same form: walked with
    // a count of blocks still due instead of recursion.
    unsigned long long uDue = 1;
    while (uDue)
    {
        --uDue;
        unsigned int uVersion = 1, uFolders = 0, uEntries = 0;
        if (!rxIn.Read(uVersion) || uVersion != 0 || !rxIn.SkipString() || !rxIn.Read(uFolders) || !rxIn.Read(uEntries) ||
            !rxIn.HasRoomFor(uEntries, 4) || !rxIn.Skip(uEntries * 4) || !rxIn.HasRoomFor(uFolders, 16))
            return false;
        uDue += uFolders;
    }
    return true;
}

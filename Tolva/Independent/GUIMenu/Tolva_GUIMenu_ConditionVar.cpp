#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ConditionVar.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"

namespace Tolva_GUIMenu_ConditionVar_Local
{
namespace
{
bool ReadText(Tolva_RecordReader& rxIn, std::string& rxText)
{
    Tolva_String xText;
    if (!rxIn.ReadString(xText))
        return false;
    rxText = xText.c_str() ? xText.c_str() : "";
    return true;
}

void WriteText(Tolva_Chunk_Stream& rxStream, std::string const& rxText) { rxStream.WriteString(Tolva_String(rxText.c_str())); }

unsigned int NameHash(std::string const& rxName) { return rxName.empty() ? 0 : Tolva_GetHashID(rxName.c_str()); }

bool NeutralIsConditionMet(Tolva_GUIMenu_ConditionVarManager const&) { return true; }
bool NeutralEvaluateCondition(Tolva_GUIMenu_ConditionVar const&, char const*, bool& rbValid)
{
    rbValid = false;
    return false;
}
bool NeutralExecute(Tolva_GUIMenu_ConsoleCmd const&, char const*, Tolva_GUIMenu_OutputCallback) { return false; }

Tolva_GUIMenu_Binding_Neighbours Built()
{
    Tolva_GUIMenu_Binding_Neighbours xBuilt;
    xBuilt.pfnIsConditionMet = &NeutralIsConditionMet;
    xBuilt.pfnEvaluateCondition = &NeutralEvaluateCondition;
    xBuilt.pfnExecute = &NeutralExecute;
    return xBuilt;
}

Tolva_GUIMenu_Binding_Neighbours g_xBindingNeighbours = Built();
} // namespace
} // namespace Tolva_GUIMenu_ConditionVar_Local

using namespace Tolva_GUIMenu_ConditionVar_Local;

void Tolva_GUIMenu_ConsoleVar::SetName(std::string const& rxName)
{
    m_xName = rxName;
    m_uNameHash = NameHash(rxName);
}

bool Tolva_GUIMenu_ConsoleVar::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 1;
    std::string xName;
    if (!rxIn.Read(uVersion) || uVersion != 0 || !ReadText(rxIn, xName))
        return false;
    SetName(xName);
    return true;
}

void Tolva_GUIMenu_ConsoleVar::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 0u;
    WriteText(rxStream, m_xName);
}

void Tolva_GUIMenu_ConsoleCmd::SetName(std::string const& rxName)
{
    m_xName = rxName;
    m_uNameHash = NameHash(rxName);
}

bool Tolva_GUIMenu_ConsoleCmd::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 2;
    std::string xName;
    if (!rxIn.Read(uVersion) || uVersion > 1 || !ReadText(rxIn, xName) || !ReadText(rxIn, m_xArgument))
        return false;
    SetName(xName);
    m_bHasArgumentVariable = false;
    if (uVersion == 1 && (!rxIn.ReadBool(m_bHasArgumentVariable) ||
                          (m_bHasArgumentVariable && !m_xArgumentVariable.ReadFromChunkStream(rxIn))))
        return false;
    return true;
}

void Tolva_GUIMenu_ConsoleCmd::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 1u;
    WriteText(rxStream, m_xName);
    WriteText(rxStream, m_xArgument);
    rxStream << m_bHasArgumentVariable;
    if (m_bHasArgumentVariable)
        m_xArgumentVariable.WriteToChunkStream(rxStream);
}

bool Tolva_GUIMenu_ConditionVar::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 2;
    return rxIn.Read(uVersion) && uVersion <= 1 && m_xVariable.ReadFromChunkStream(rxIn) &&
           (uVersion == 0 || m_xCommand.ReadFromChunkStream(rxIn)) && ReadText(rxIn, m_xCompareText) &&
           rxIn.Read(m_uComparison);
}

void Tolva_GUIMenu_ConditionVar::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 1u;
    m_xVariable.WriteToChunkStream(rxStream);
    m_xCommand.WriteToChunkStream(rxStream);
    WriteText(rxStream, m_xCompareText);
    rxStream << m_uComparison;
}

bool Tolva_GUIMenu_ConditionVarManager::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 1, uCount = 0;
    // A condition is at least a version, a variable record (version, empty
    // name), a compare text and a comparison: 20 bytes.
    if (!rxIn.Read(uVersion) || uVersion != 0 || !rxIn.Read(m_uLogic) || !rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 20))
        return false;
    m_axConditions.assign(uCount, Tolva_GUIMenu_ConditionVar());
    for (Tolva_GUIMenu_ConditionVar& rxCondition : m_axConditions)
        if (!rxCondition.ReadFromChunkStream(rxIn))
            return false;
    return true;
}

void Tolva_GUIMenu_ConditionVarManager::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 0u << m_uLogic << static_cast<unsigned int>(m_axConditions.size());
    for (Tolva_GUIMenu_ConditionVar const& rxCondition : m_axConditions)
        rxCondition.WriteToChunkStream(rxStream);
}

void Tolva_GUIMenu_Binding_Neighbours::Install(Tolva_GUIMenu_Binding_Neighbours const& rxNeighbours)
{
    Tolva_GUIMenu_Binding_Neighbours const xBuilt = Built();
    g_xBindingNeighbours.pfnIsConditionMet = rxNeighbours.pfnIsConditionMet ? rxNeighbours.pfnIsConditionMet : xBuilt.pfnIsConditionMet;
    g_xBindingNeighbours.pfnEvaluateCondition =
        rxNeighbours.pfnEvaluateCondition ? rxNeighbours.pfnEvaluateCondition : xBuilt.pfnEvaluateCondition;
    g_xBindingNeighbours.pfnExecute = rxNeighbours.pfnExecute ? rxNeighbours.pfnExecute : xBuilt.pfnExecute;
}

Tolva_GUIMenu_Binding_Neighbours const& Tolva_GUIMenu_Binding_Neighbours::Get() { return g_xBindingNeighbours; }

void Tolva_GUIMenu_Binding_Neighbours::Test_Reset() { g_xBindingNeighbours = Built(); }

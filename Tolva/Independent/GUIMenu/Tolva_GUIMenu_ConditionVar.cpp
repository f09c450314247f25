/*
 * Binds menu items to console variables and commands by name, and decides whether conditions built
 * on them hold. Each name is kept with its hash, and a lookup by that hash is repeated only when
 * the name was set anew or the repository's version count moved. A condition tests its variable if
 * it has one, otherwise it runs its command and compares the captured output; the condition list
 * combines the answers by its logic. Command output arrives through plain function pointers, so
 * globals here carry it from the callback to the caller and must be cleared or saved around each
 * run. A table of replaceable hooks leads back to these classes by default.
 */
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ConditionVar.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_CmdList.h"

#include <cstring>

namespace Tolva_GUIMenu_ConditionVar_Local
{
namespace
{
bool ReadText(Tolva_RecordReader& rxIn, std::string& rxText)
{
    Tolva_String xText;
    if (!rxIn.ReadString(xText))
        return false;
    // A null c_str() becomes an empty text, since a std::string can't be assigned from a null
    // pointer.
    rxText = xText.c_str() ? xText.c_str() : "";
    return true;
}

void WriteText(Tolva_Chunk_Stream& rxStream, std::string const& rxText) { rxStream.WriteString(Tolva_String(rxText.c_str())); }

// 0 stands for "no name" in the lookups and conditions below, so an empty name must not reach the
// hash function.
unsigned int NameHash(std::string const& rxName) { return rxName.empty() ? 0 : Tolva_GetHashID(rxName.c_str()); }

typedef Tolva_CommandConsole_VarRepository::Var Var;

// The last captured command output, in characters of 4 bytes.
constexpr unsigned int kuCaptureChars = 256;
wchar_t g_awszGUIMenuCmdOutput[kuCaptureChars] = {};
unsigned int g_uGUIMenuCmdOutputLenSize = 0;
// The last command output read as a float, and whether it read.
float g_fGUIMenuConsoleOutput = 0.0f;
bool g_bGUIMenuConsoleOutputIsFloat = false;
// The narrow output of the innermost running command.
Tolva_GUIMenu_OutputCallback g_pfnGUIMenuNarrowOutput = nullptr;

void ClearCapture()
{
    // Ending the string at its first character is enough, as the readers take it as terminated
    // text.
    g_awszGUIMenuCmdOutput[0] = 0;
    g_uGUIMenuCmdOutputLenSize = 0;
}

void NarrowOutput(wchar_t const* wszText)
{
    // UTF-8 needs at most 4 bytes for a character, so 1024 bytes hold 255 characters and the
    // terminator.
    char acText[4 * kuCaptureChars];
    Tolva_StringUtil::UTF16ToUTF8(wszText, acText, sizeof acText);
    if (g_pfnGUIMenuNarrowOutput)
        g_pfnGUIMenuNarrowOutput(acText);
}

void FloatOutput(wchar_t const* wszText)
{
    float fValue = 0.0f;
    // The flag is set afresh by each output, so the last text decides: a number followed by a word
    // counts as no number.
    g_bGUIMenuConsoleOutputIsFloat = Tolva_StringUtil::GetFloatValue(wszText, &fValue);
    if (g_bGUIMenuConsoleOutputIsFloat)
        g_fGUIMenuConsoleOutput = fValue;
}

// The comparison table; bools order false before true.
template <class T>
bool Compare(unsigned int uComparison, T xValue, T xConstant)
{
    // Code 3 with 5 against 5 holds, code 2 does not. A code outside 1 to 6, including 0, holds
    // for any values.
    switch (uComparison)
    {
    case 1: return xValue == xConstant;
    case 2: return xValue > xConstant;
    case 3: return xValue >= xConstant;
    case 4: return xValue < xConstant;
    case 5: return xValue <= xConstant;
    case 6: return xValue != xConstant;
    default: return true;
    }
}

// The current value's bits when the variable has the type, else 0.
unsigned int ValueBits(Var const* pxVar, int iType)
{
    // The type check comes before the data is read, because the pointer is cast by iType. A string
    // variable gives 0 as well, having no branch below.
    if (!pxVar || static_cast<int>(pxVar->GetType()) != iType || !pxVar->m_xData.m_pvData)
        return 0;
    if (iType == Tolva_GUIMenu_ConsoleVar::kiTypeBool)
        return *static_cast<bool const*>(pxVar->m_xData.m_pvData) ? 1u : 0u;
    unsigned int uBits = 0;
    // The raw copy keeps a float's exact bit pattern, which the condition cache compares; 0.0 and
    // -0.0 count as different and merely cause a new comparison.
    if (iType == Tolva_GUIMenu_ConsoleVar::kiTypeInt || iType == Tolva_GUIMenu_ConsoleVar::kiTypeFloat)
        std::memcpy(&uBits, pxVar->m_xData.m_pvData, sizeof uBits);
    return uBits;
}

bool DefaultIsConditionMet(Tolva_GUIMenu_ConditionVarManager const& rxConditions) { return rxConditions.IsConditionMet(); }
// Success is not required here: rbValid tells whether the command answered true, separately from
// the result. It stays true for a variable condition or an empty one.
bool DefaultEvaluateCondition(Tolva_GUIMenu_ConditionVar const& rxCondition, char const* szArgument, bool& rbValid)
{
    rbValid = true;
    return rxCondition.IsConditionMet(szArgument, &rbValid, false);
}
bool DefaultExecute(Tolva_GUIMenu_ConsoleCmd const& rxCommand, char const* szArgument, Tolva_GUIMenu_OutputCallback pfnOutput)
{
    return rxCommand.Execute(szArgument, pfnOutput);
}

Tolva_GUIMenu_Binding_Neighbours Built()
{
    Tolva_GUIMenu_Binding_Neighbours xBuilt;
    xBuilt.pfnIsConditionMet = &DefaultIsConditionMet;
    xBuilt.pfnEvaluateCondition = &DefaultEvaluateCondition;
    xBuilt.pfnExecute = &DefaultExecute;
    return xBuilt;
}

Tolva_GUIMenu_Binding_Neighbours g_xBindingNeighbours = Built();
} // namespace
} // namespace Tolva_GUIMenu_ConditionVar_Local

using namespace Tolva_GUIMenu_ConditionVar_Local;

// -- Items -------------------------------------------------------------------

void Tolva_GUIMenu_ConsoleItem::Copy(Tolva_GUIMenu_ConsoleItem const* pxOther)
{
    // Name and hash are copied as a pair. The variable and command versions go through SetName
    // instead, so that their old lookup is dropped too.
    if (!pxOther || pxOther == this)
        return;
    m_xName = pxOther->m_xName;
    m_uNameHash = pxOther->m_uNameHash;
}

void Tolva_GUIMenu_ConsoleItem::SetName(std::string const& rxName)
{
    m_xName = rxName;
    m_uNameHash = NameHash(rxName);
}

// -- Variables ---------------------------------------------------------------

void Tolva_GUIMenu_ConsoleVar::SetName(std::string const& rxName)
{
    Tolva_GUIMenu_ConsoleItem::SetName(rxName);
    // Looked up at the first use, on the main thread (records are read on
    // the loading thread).
    m_bLookedUp = false;
    m_pxVar = nullptr;
    m_iType = kiTypeUnknown;
}

void Tolva_GUIMenu_ConsoleVar::Update()
{
    if (!m_xName.empty())
        UpdateConsoleVarPtr();
}

void Tolva_GUIMenu_ConsoleVar::Copy(Tolva_GUIMenu_ConsoleItem const* pxOther)
{
    if (!pxOther || pxOther == this)
        return;
    // The found pointer is not copied, so the next use looks the name up again. The type taken
    // over below holds only until that lookup sets it.
    SetName(pxOther->m_xName);
    if (Tolva_GUIMenu_ConsoleVar const* pxVar = dynamic_cast<Tolva_GUIMenu_ConsoleVar const*>(pxOther))
        m_iType = pxVar->m_iType;
}

// Returns true for an item without a name, although m_pxVar is then null; callers that need the
// variable use GetConsoleVarPtr. A miss is remembered like a hit, and is tried again only after
// the repository's version count changes.
bool Tolva_GUIMenu_ConsoleVar::UpdateConsoleVarPtr() const
{
    if (!m_uNameHash)
        return true;
    if (m_bLookedUp && m_uCachedVersion == Tolva_CommandConsole_VarRepository::s_uVersionCount)
        return m_pxVar != nullptr;
    m_pxVar = Tolva_CommandConsole_VarRepository::Find(m_uNameHash);
    m_bLookedUp = true;
    m_uCachedVersion = Tolva_CommandConsole_VarRepository::s_uVersionCount;
    m_iType = m_pxVar ? static_cast<int>(m_pxVar->GetType()) : kiTypeUnknown;
    return m_pxVar != nullptr;
}

Tolva_CommandConsole_VarRepository::Var* Tolva_GUIMenu_ConsoleVar::GetConsoleVarPtr() const
{
    // The hash is tested first because UpdateConsoleVarPtr answers true without a name, and
    // m_pxVar would then be a null pointer.
    return m_uNameHash && UpdateConsoleVarPtr() && m_pxVar->m_xData.m_pvData ? m_pxVar : nullptr;
}

// The return value tells whether the lookup went well, not whether the type fits: an int variable
// gives true with rbValue false, and so does an item with no name. The int and float getters work
// the same way.
bool Tolva_GUIMenu_ConsoleVar::GetBoolValue(bool& rbValue) const
{
    rbValue = false;
    bool const bFound = UpdateConsoleVarPtr();
    if (Var const* pxVar = GetConsoleVarPtr(); pxVar && m_iType == kiTypeBool)
        rbValue = *static_cast<bool const*>(pxVar->m_xData.m_pvData);
    return bFound;
}

bool Tolva_GUIMenu_ConsoleVar::GetIntValue(int& riValue) const
{
    riValue = 0;
    bool const bFound = UpdateConsoleVarPtr();
    if (Var const* pxVar = GetConsoleVarPtr(); pxVar && m_iType == kiTypeInt)
        riValue = *static_cast<int const*>(pxVar->m_xData.m_pvData);
    return bFound;
}

bool Tolva_GUIMenu_ConsoleVar::GetFloatValue(float& rfValue) const
{
    rfValue = 0.0f;
    bool const bFound = UpdateConsoleVarPtr();
    if (Var const* pxVar = GetConsoleVarPtr(); pxVar && m_iType == kiTypeFloat)
        rfValue = *static_cast<float const*>(pxVar->m_xData.m_pvData);
    return bFound;
}

void Tolva_GUIMenu_ConsoleVar::GetStringValue(wchar_t* wszBuffer, unsigned int uChars) const
{
    if (!wszBuffer)
        return;
    wszBuffer[0] = 0;
    Var const* pxVar = GetConsoleVarPtr();
    // The copy is given uChars + 1 as its size, so the buffer must have room for one character
    // more than uChars.
    if (pxVar && m_iType == kiTypeString)
        Tolva_StringUtil::Copy(wszBuffer, static_cast<wchar_t const*>(pxVar->m_xData.m_pvData), uChars + 1);
}

unsigned int Tolva_GUIMenu_ConsoleVar::GetStringBufferSize() const
{
    Var const* pxVar = GetConsoleVarPtr();
    // A maximum of 0 or less gives 0, so a negative value never turns into a huge unsigned size.
    return pxVar && m_iType == kiTypeString && pxVar->m_xData.m_xMaximum.i > 0 ? static_cast<unsigned int>(pxVar->m_xData.m_xMaximum.i)
                                                                              : 0;
}

// The setters pass the name to the repository and don't touch the cached pointer, so they need no
// lookup beforehand. Without a name they do nothing.
void Tolva_GUIMenu_ConsoleVar::SetBoolValue(bool bValue) const
{
    if (!m_xName.empty())
        Tolva_CommandConsole_VarRepository::SetBoolValue(m_xName.c_str(), bValue);
}

void Tolva_GUIMenu_ConsoleVar::SetIntValue(int iValue) const
{
    if (!m_xName.empty())
        Tolva_CommandConsole_VarRepository::SetIntValue(m_xName.c_str(), iValue);
}

void Tolva_GUIMenu_ConsoleVar::SetFloatValue(float fValue) const
{
    if (!m_xName.empty())
        Tolva_CommandConsole_VarRepository::SetFloatValue(m_xName.c_str(), fValue);
}

void Tolva_GUIMenu_ConsoleVar::SetStringValue(wchar_t const* wszValue) const
{
    if (!m_xName.empty())
        Tolva_CommandConsole_VarRepository::SetUnicodeStringValue(m_xName.c_str(), wszValue ? wszValue : L"");
}

// Leaves an empty text when the variable isn't found or its type has no case. A float is printed
// with six decimals, so 0.5 gives "0.500000".
void Tolva_GUIMenu_ConsoleVar::GetValueAsString(char* szText, unsigned int uSize) const
{
    if (!szText || !uSize)
        return;
    szText[0] = 0;
    Var const* pxVar = GetConsoleVarPtr();
    if (!pxVar)
        return;
    void const* pvData = pxVar->m_xData.m_pvData;
    switch (m_iType)
    {
    case kiTypeBool:
        Tolva_StringUtil::Copy(szText, *static_cast<bool const*>(pvData) ? "true" : "false", uSize);
        break;
    case kiTypeInt:
        Tolva_PrintfToBfr(szText, "%d", uSize, Tolva_ForceNul::Yes, *static_cast<int const*>(pvData));
        break;
    case kiTypeFloat:
        Tolva_PrintfToBfr(szText, "%f", uSize, Tolva_ForceNul::Yes, static_cast<double>(*static_cast<float const*>(pvData)));
        break;
    case kiTypeString:
    {
        // At most 127 characters of a string variable pass through this buffer, however large
        // szText is.
        wchar_t awcValue[128];
        Tolva_StringUtil::Copy(awcValue, static_cast<wchar_t const*>(pvData), 128);
        Tolva_StringUtil::UTF16ToUTF8(awcValue, szText, uSize);
        break;
    }
    default:
        break;
    }
}

std::string Tolva_GUIMenu_ConsoleVar::BuildDebugStr() const
{
    // The name is tested separately, since UpdateConsoleVarPtr also answers true for an item
    // without one.
    if (m_xName.empty() || !UpdateConsoleVarPtr())
        return "(Console Var Error)";
    char acValue[64] = {};
    switch (m_iType)
    {
    case kiTypeBool:
    {
        bool bValue = false;
        GetBoolValue(bValue);
        return m_xName + (bValue ? " True" : " False");
    }
    case kiTypeInt:
    case kiTypeFloat:
        GetValueAsString(acValue, sizeof acValue);
        return m_xName + " " + acValue;
    case kiTypeUnknown:
        return m_xName + " Invalid Type";
    default:
        return m_xName;
    }
}

bool Tolva_GUIMenu_ConsoleVar::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    // Starts as a version that is refused; only version 0 is accepted.
    unsigned int uVersion = 1;
    std::string xName;
    if (!rxIn.Read(uVersion) || uVersion != 0 || !ReadText(rxIn, xName))
        return false;
    SetName(xName);
    return true;
}

namespace Tolva_GUIMenu_ConditionVar_Local
{
namespace
{
// The name as written: " *None* " (any case) is no name.
char const* WrittenName(std::string const& rxName)
{
    return Tolva_StringUtil::Compare(rxName.c_str(), " *None* ", true) == 0 ? "" : rxName.c_str();
}
} // namespace
} // namespace Tolva_GUIMenu_ConditionVar_Local

void Tolva_GUIMenu_ConsoleVar::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 0u;
    rxStream.WriteString(Tolva_String(WrittenName(m_xName)));
}

// Must measure the same WrittenName text that WriteToChunkStream writes. "abc" gives 0 + 8 = 8
// bytes, "abcd" gives 4 + 8 = 12 because its terminator needs another word, and an empty name
// gives 8.
unsigned int Tolva_GUIMenu_ConsoleVar::GetChunkSize() const
{
    // The version, then the text in whole words with its terminator.
    return (static_cast<unsigned int>(std::strlen(WrittenName(m_xName))) & ~3u) + 8u;
}

// -- Commands ----------------------------------------------------------------

void Tolva_GUIMenu_ConsoleCmd::SetName(std::string const& rxName)
{
    Tolva_GUIMenu_ConsoleItem::SetName(rxName);
    m_bLookedUp = false;
    m_pxCommand = nullptr;
}

void Tolva_GUIMenu_ConsoleCmd::Copy(Tolva_GUIMenu_ConsoleItem const* pxOther)
{
    if (!pxOther || pxOther == this)
        return;
    SetName(pxOther->m_xName);
    // A plain item or a variable gives only its name; the argument parts then keep their former
    // values.
    if (Tolva_GUIMenu_ConsoleCmd const* pxCommand = dynamic_cast<Tolva_GUIMenu_ConsoleCmd const*>(pxOther))
    {
        m_xArgument = pxCommand->m_xArgument;
        m_bHasArgumentVariable = pxCommand->m_bHasArgumentVariable;
        m_xArgumentVariable.Copy(&pxCommand->m_xArgumentVariable);
    }
}

// Null means no name or no such command. As with variables, a miss is kept until the command
// list's version count changes.
Tolva_CommandConsole::CmdBase const* Tolva_GUIMenu_ConsoleCmd::FindCommand() const
{
    if (!m_uNameHash)
        return nullptr;
    if (!m_bLookedUp || m_uCachedVersion != Tolva_CommandConsole_CmdList::s_uVersionCount)
    {
        m_pxCommand = Tolva_CommandConsole_CmdList::Find(m_uNameHash);
        m_bLookedUp = true;
        m_uCachedVersion = Tolva_CommandConsole_CmdList::s_uVersionCount;
    }
    return m_pxCommand;
}

// The argument is chosen in this order: the caller's text, even an empty one, then the argument
// variable's value, then the fixed argument. False means the command wasn't found or didn't answer
// true.
bool Tolva_GUIMenu_ConsoleCmd::ExecuteWithOutput(char const* szArgument, Tolva_CommandConsole::OutputFunction pfnOutput) const
{
    Tolva_CommandConsole::CmdBase const* pxCommand = FindCommand();
    if (!pxCommand)
        return false;
    // Declared outside the branch because szArgument may point into it until the command has run.
    char acValue[128];
    if (!szArgument && m_bHasArgumentVariable)
    {
        m_xArgumentVariable.GetValueAsString(acValue, sizeof acValue);
        szArgument = acValue;
    }
    else if (!szArgument)
        szArgument = m_xArgument.c_str();
    bool bResult = false;
    Tolva_CommandConsole::ExecuteGUIMenuCommand(pxCommand, szArgument, &bResult, pfnOutput);
    return bResult;
}

bool Tolva_GUIMenu_ConsoleCmd::Execute(char const* szArgument, Tolva_GUIMenu_OutputCallback pfnOutput) const
{
    if (!pfnOutput)
        return ExecuteWithOutput(szArgument, nullptr);
    // Commands run nested (population inside population): keep the outer output.
    Tolva_GUIMenu_OutputCallback const pfnOuter = g_pfnGUIMenuNarrowOutput;
    g_pfnGUIMenuNarrowOutput = pfnOutput;
    bool const bResult = ExecuteWithOutput(szArgument, &NarrowOutput);
    g_pfnGUIMenuNarrowOutput = pfnOuter;
    return bResult;
}

bool Tolva_GUIMenu_ConsoleCmd::ExecuteAndGetFloatOutput(float& rfValue) const
{
    // Cleared before the run, so a command that prints nothing can't pass off an earlier command's
    // number as its own.
    g_bGUIMenuConsoleOutputIsFloat = false;
    // Needs both a true answer and a numeric last output; otherwise rfValue is left untouched.
    if (!ExecuteWithOutput(nullptr, &FloatOutput) || !g_bGUIMenuConsoleOutputIsFloat)
        return false;
    rfValue = g_fGUIMenuConsoleOutput;
    return true;
}

// Version 0 ends after the name and the argument. Version 1 adds a flag and, when it is set, a
// variable record.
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
    // The record follows only when the flag is set, which is exactly when ReadFromChunkStream
    // expects one.
    if (m_bHasArgumentVariable)
        m_xArgumentVariable.WriteToChunkStream(rxStream);
}

// -- Conditions --------------------------------------------------------------

void Tolva_GUIMenu_ConditionVar::SetCompareText(std::string const& rxText)
{
    m_xCompareText = rxText;
    UpdateCompareValueCache();
}

// Parses the compare text once into each type it can be read as, and drops the cached answer,
// which belonged to the old text. A text such as "1" sets several flags; the variable's type, or
// the command's output, later picks the one to use.
void Tolva_GUIMenu_ConditionVar::UpdateCompareValueCache() const
{
    m_bCompareParsed = true;
    m_bCacheValid = false;
    m_ucParseFlags = 0;
    if (m_xCompareText.empty())
        return;
    // The strict (wide) reading: a bool is exactly "1", "0", "true" or "false".
    wchar_t awcText[kuCaptureChars];
    Tolva_StringUtil::UTF8ToUTF16(m_xCompareText.c_str(), awcText, kuCaptureChars);
    if (Tolva_StringUtil::GetBoolValue(awcText, &m_bCompareBool))
        m_ucParseFlags |= kucParsedBool;
    if (Tolva_StringUtil::GetIntValue(awcText, &m_iCompareInt, false))
        m_ucParseFlags |= kucParsedInt;
    if (Tolva_StringUtil::GetFloatValue(awcText, &m_fCompareFloat))
        m_ucParseFlags |= kucParsedFloat;
}

void Tolva_GUIMenu_ConditionVar::Copy(Tolva_GUIMenu_ConditionVar const& rxOther)
{
    if (&rxOther == this)
        return;
    m_xVariable.Copy(&rxOther.m_xVariable);
    m_xCommand.Copy(&rxOther.m_xCommand);
    // Going through SetCompareText parses the text again and drops this condition's cached answer,
    // so none survives from before the copy.
    SetCompareText(rxOther.m_xCompareText);
    m_uComparison = rxOther.m_uComparison;
}

void Tolva_GUIMenu_ConditionVar::CommandCallback(wchar_t const* wszText)
{
    // Each output replaces the one before, so a command that prints several times is compared by
    // its last text.
    unsigned int const uLength = Tolva_StringUtil::Copy(g_awszGUIMenuCmdOutput, wszText, kuCaptureChars);
    g_uGUIMenuCmdOutputLenSize = 4u * uLength;
}

bool Tolva_GUIMenu_ConditionVar::IsVariableConditionMet() const
{
    // This call also refreshes the variable's type, so it has to come before the type is used
    // below. A variable that can't be found makes the condition hold.
    Var const* pxVar = m_xVariable.GetConsoleVarPtr();
    if (!pxVar)
        return true;
    if (m_bCacheValid)
    {
        // The answer is reused while the variable's bits equal those it was worked out from. The
        // cache takes no account of m_uComparison, so code that changes the comparison must also
        // drop the cache, as Copy and ReadFromChunkStream do through SetCompareText.
        if (ValueBits(pxVar, m_iCachedType) == m_uCachedValue)
            return m_bCachedResult;
        m_bCacheValid = false;
    }
    int const iType = m_xVariable.GetType();
    unsigned int const uBits = ValueBits(pxVar, iType);
    bool bResult = true;
    if (iType == Tolva_GUIMenu_ConsoleVar::kiTypeFloat && (m_ucParseFlags & kucParsedFloat))
    {
        // The bits are copied back into a float; a cast would convert them as a number, turning
        // the pattern of 1.0 into 1065353216.
        float fValue = 0.0f;
        std::memcpy(&fValue, &uBits, sizeof fValue);
        bResult = Compare(m_uComparison, fValue, m_fCompareFloat);
    }
    else if (iType == Tolva_GUIMenu_ConsoleVar::kiTypeInt && (m_ucParseFlags & kucParsedInt))
        bResult = Compare(m_uComparison, static_cast<int>(uBits), m_iCompareInt);
    else if (iType == Tolva_GUIMenu_ConsoleVar::kiTypeBool && (m_ucParseFlags & kucParsedBool))
        bResult = Compare(m_uComparison, uBits != 0, m_bCompareBool);
    else
    {
        // An int against a name (a page's, say) compares the name's hash;
        // not cached. Anything else cannot be compared and holds.
        unsigned int const uHash = iType == Tolva_GUIMenu_ConsoleVar::kiTypeInt ? NameHash(m_xCompareText) : 0;
        // With comparison 1 and the text "Options", an int variable holds the condition when its
        // value equals the hash of "Options". An empty text has hash 0 and holds.
        return uHash ? Compare(m_uComparison, uBits, uHash) : true;
    }
    m_iCachedType = iType;
    m_uCachedValue = uBits;
    m_bCachedResult = bResult;
    m_bCacheValid = true;
    return bResult;
}

// Runs the command on every call, as nothing is cached here. pbCommandSucceeded is only ever
// lowered to false; IsConditionMet sets it to true beforehand.
bool Tolva_GUIMenu_ConditionVar::IsCommandConditionMet(char const* szArgument, bool* pbCommandSucceeded,
                                                       bool bSuccessRequired) const
{
    // Each run starts empty: a command that prints nothing is never compared
    // with what an earlier one printed.
    ClearCapture();
    bool const bAnswered = m_xCommand.ExecuteWithOutput(szArgument, &Tolva_GUIMenu_ConditionVar::CommandCallback);
    if (!bAnswered && pbCommandSucceeded)
        *pbCommandSucceeded = false;
    if (bSuccessRequired && !bAnswered)
        return false;
    bool bValue = false;
    int iValue = 0;
    float fValue = 0.0f;
    bool bCompared = true, bResult = true;
    // Tries bool, then int, then float, and takes the first type that both texts can be read as.
    // With compare text "1" and output "5", bool fails since "5" is no bool, so 5 and 1 are
    // compared as ints and comparison 2 holds.
    if ((m_ucParseFlags & kucParsedBool) && Tolva_StringUtil::GetBoolValue(g_awszGUIMenuCmdOutput, &bValue))
        bResult = Compare(m_uComparison, bValue, m_bCompareBool);
    else if ((m_ucParseFlags & kucParsedInt) && Tolva_StringUtil::GetIntValue(g_awszGUIMenuCmdOutput, &iValue, false))
        bResult = Compare(m_uComparison, iValue, m_iCompareInt);
    else if ((m_ucParseFlags & kucParsedFloat) && Tolva_StringUtil::GetFloatValue(g_awszGUIMenuCmdOutput, &fValue))
        bResult = Compare(m_uComparison, fValue, m_fCompareFloat);
    else
        bCompared = false;
    // The text stays in the capture only when nothing could be compared and success wasn't
    // required.
    if (bCompared || bSuccessRequired)
        ClearCapture();
    // Without a comparison the answer is true if success was required, since the command has
    // answered by this point, and false otherwise.
    return bCompared ? bResult : bSuccessRequired;
}

// A variable takes precedence: when both names are set the command isn't run. A condition with
// neither holds.
bool Tolva_GUIMenu_ConditionVar::IsConditionMet(char const* szArgument, bool* pbCommandSucceeded, bool bSuccessRequired) const
{
    if (pbCommandSucceeded)
        *pbCommandSucceeded = true;
    // Covers a condition whose compare text never went through SetCompareText.
    if (!m_bCompareParsed)
        UpdateCompareValueCache();
    if (m_xVariable.m_uNameHash)
        return IsVariableConditionMet();
    if (m_xCommand.m_uNameHash)
        return IsCommandConditionMet(szArgument, pbCommandSucceeded, bSuccessRequired);
    return true;
}

// Version 0 has no command record, only a variable, the compare text and the comparison.
bool Tolva_GUIMenu_ConditionVar::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 2;
    std::string xCompareText;
    if (!rxIn.Read(uVersion) || uVersion > 1 || !m_xVariable.ReadFromChunkStream(rxIn) ||
        (uVersion == 1 && !m_xCommand.ReadFromChunkStream(rxIn)) || !ReadText(rxIn, xCompareText) || !rxIn.Read(m_uComparison))
        return false;
    // Parsing waits until all fields are in, and it drops any answer cached from the former
    // content.
    SetCompareText(xCompareText);
    return true;
}

void Tolva_GUIMenu_ConditionVar::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 1u;
    m_xVariable.WriteToChunkStream(rxStream);
    m_xCommand.WriteToChunkStream(rxStream);
    WriteText(rxStream, m_xCompareText);
    rxStream << m_uComparison;
}

// Reads straight into the members, so after a false return the logic and the conditions read so
// far remain in place.
bool Tolva_GUIMenu_ConditionVarManager::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 1, uCount = 0;
    // A condition is at least a version, a variable record (version, empty
    // name), a compare text and a comparison: 20 bytes.
    if (!rxIn.Read(uVersion) || uVersion != 0 || !rxIn.Read(m_uLogic) || !rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 20))
        return false;
    // Starts from fresh conditions, because a version 0 record doesn't touch the command and would
    // otherwise keep an old one.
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

bool Tolva_GUIMenu_ConditionVarManager::IsConditionMet() const
{
    // The blocked flag comes before everything else, even an empty list, which would otherwise
    // hold.
    if (m_bBlocked)
        return false;
    if (m_axConditions.empty() || m_uLogic > kuLogicOdd)
        return true;
    bool bOdd = false;
    for (Tolva_GUIMenu_ConditionVar const& rxCondition : m_axConditions)
    {
        // An unnamed condition holds by itself and would flip the parity, so it is left out of the
        // odd count.
        if (m_uLogic == kuLogicOdd && !rxCondition.HasName())
            continue;
        // Success is required here: a command that isn't found or answers false makes its
        // condition fail, whatever it printed.
        bool const bMet = rxCondition.IsConditionMet(nullptr, nullptr, true);
        if (m_uLogic == kuLogicAll && !bMet)
            return false;
        if (m_uLogic == kuLogicAny && bMet)
            return true;
        // Flips once for each condition met: two met out of three end at false, three met end at
        // true.
        bOdd ^= bMet;
    }
    // For the "all" logic getting here means none failed; for "any" it means none was met.
    return m_uLogic == kuLogicAll || (m_uLogic == kuLogicOdd && bOdd);
}

// Copies the logic and the conditions but leaves this list's own blocked flag as it is.
void Tolva_GUIMenu_ConditionVarManager::Copy(Tolva_GUIMenu_ConditionVarManager const& rxOther)
{
    if (&rxOther == this)
        return;
    m_uLogic = rxOther.m_uLogic;
    m_axConditions.resize(rxOther.m_axConditions.size());
    for (size_t u = 0; u < m_axConditions.size(); ++u)
        m_axConditions[u].Copy(rxOther.m_axConditions[u]);
}

// With bSingle the record is one bare command, without the list's version and count. The old
// commands go first, so a failed read leaves only those read before the failure.
bool Tolva_GUIMenu_ConsoleCmdManager::ReadFromChunkStream(Tolva_RecordReader& rxIn, bool bSingle)
{
    m_axCommands.clear();
    if (bSingle)
    {
        Tolva_GUIMenu_ConsoleCmd xCommand;
        if (!xCommand.ReadFromChunkStream(rxIn))
            return false;
        m_axCommands.push_back(xCommand);
        return true;
    }
    unsigned int uVersion = 1, uCount = 0;
    // A command is at least a version, a name and an argument: 12 bytes.
    if (!rxIn.Read(uVersion) || uVersion != 0 || !rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 12))
        return false;
    m_axCommands.reserve(uCount);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_GUIMenu_ConsoleCmd xCommand;
        if (!xCommand.ReadFromChunkStream(rxIn))
            return false;
        m_axCommands.push_back(xCommand);
    }
    return true;
}

// Runs the whole list whatever the commands answer; their results are not reported. A null
// szArgument lets each command use its own argument.
void Tolva_GUIMenu_ConsoleCmdManager::Execute(char const* szArgument, Tolva_GUIMenu_OutputCallback pfnOutput) const
{
    for (Tolva_GUIMenu_ConsoleCmd const& rxCommand : m_axCommands)
        rxCommand.Execute(szArgument, pfnOutput);
}

void Tolva_GUIMenu_ConsoleCmdManager::Copy(Tolva_GUIMenu_ConsoleCmdManager const& rxOther)
{
    if (&rxOther == this)
        return;
    m_axCommands.resize(rxOther.m_axCommands.size());
    for (size_t u = 0; u < m_axCommands.size(); ++u)
        m_axCommands[u].Copy(&rxOther.m_axCommands[u]);
}

// A null entry selects the built-in function, not the one installed before, so each call sets the
// whole table and Get never yields a null hook.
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

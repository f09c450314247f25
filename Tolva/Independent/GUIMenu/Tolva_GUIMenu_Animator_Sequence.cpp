/*
 * Loads, writes and evaluates keyframe tracks and keeps them in one map by name hash. A record is
 * read field by field into a sequence, with the later parts gated by its version, then checked for
 * finite numbers and, when old, adjusted to the newer settings. A parametric sequence gets its
 * position from a float console variable, or from the text a console command prints into a shared
 * string. The map owns the sequences, so a pointer from a lookup lasts until the storage is reset.
 * The state-flag switch is static: a successful read of one sequence sets it for them all.
 */
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator_Sequence.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator_Storage.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ConditionVar.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_VarRepository.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

bool Tolva_GUIMenu_Animator_Sequence::s_bUseOldAnimStateFlags = false;
float Tolva_GUIMenu_Animator_Sequence::s_fGlobalAnimationTimer = 0.0f;

namespace Tolva_GUIMenu_Animator_Sequence_Local
{
namespace
{
// Owns the sequences. Adding one moves no other, so pointers already handed out stay good.
std::map<unsigned int, std::unique_ptr<Tolva_GUIMenu_Animator_Sequence>> g_xSequences;

// What a parametric command printed, while it runs.
std::string g_xCommandOutput;
// Appends, because a command may print in several pieces; the caller clears the string first.
void KeepCommandOutput(char const* szText) { g_xCommandOutput += szText ? szText : ""; }

// uCount counts 4-byte values, not bytes. The memcpy is needed because a byte array need not be
// aligned for floats.
bool AllFinite(unsigned char const* pucBytes, size_t uCount)
{
    for (size_t u = 0; u < uCount; ++u)
    {
        float fValue = 0.0f;
        std::memcpy(&fValue, pucBytes + u * 4, 4);
        if (!std::isfinite(fValue))
            return false;
    }
    return true;
}

// Hash 0 means no variable and skips the lookup. Another type or missing data also gives null, so
// a caller with a result may read m_pvData as a float at once.
Tolva_CommandConsole_VarRepository::Var const* FloatVariable(unsigned int uHash)
{
    Tolva_CommandConsole_VarRepository::Var const* pxVar = uHash ? Tolva_CommandConsole_VarRepository::Find(uHash) : nullptr;
    return pxVar && pxVar->GetType() == Tolva_CommandConsole_VarRepository::Var::eTYPE_FLOAT && pxVar->m_xData.m_pvData ? pxVar
                                                                                                                       : nullptr;
}

} // namespace
} // namespace Tolva_GUIMenu_Animator_Sequence_Local

// The reader, the writer and GetFrameData all size the values by this: 3 keys of type 3 take 3 * 8
// = 24 bytes. Keys of an unknown type have times but no values.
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
    // The key count is checked against the record before the vectors grow, so a damaged count
    // fails here instead of asking for a huge allocation. A key of type 4 needs 4 + 16 = 20 bytes.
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
    m_xParametricVariable = xVariable;
    if (uVersion >= 3 && (!rxIn.ReadBool(m_bSmoothParametric) || !rxIn.Read(m_fSmoothingTime)))
        return false;
    if (uVersion >= 4 && !rxIn.Read(m_uCurve))
        return false;
    // Records before version 5 lack the switch and count as using the old flags. The value waits
    // in a local until the whole record has passed, so a failed read leaves the shared switch
    // alone.
    bool bOldFlags = true;
    m_xTriggers = Tolva_GUIMenu_Trigger_Collection();
    if (uVersion >= 5 && (!m_xTriggers.ReadFromChunkStream(rxIn) || !rxIn.ReadBool(bOldFlags)))
        return false;
    Tolva_GUIMenu_ConsoleCmd xCommand;
    if (uVersion >= 6 && (!xCommand.ReadFromChunkStream(rxIn) || !rxIn.Read(m_fRangeMinimum) || !rxIn.Read(m_fRangeMaximum)))
        return false;
    m_uParametricCommandHash = xCommand.m_uNameHash;
    m_xParametricCommand = xCommand;
    // Integer keys are any bits; every other number must be finite.
    bool const bFloatKeys = m_iDataType != 2;
    // The value bytes are checked as floats, hence the division by 4: two keys of type 5 hold 32
    // bytes, or 8 floats.
    if (!Tolva_GUIMenu_Animator_Sequence_Local::AllFinite(reinterpret_cast<unsigned char const*>(m_xKeyTimes.data()), uKeys) ||
        (bFloatKeys && !Tolva_GUIMenu_Animator_Sequence_Local::AllFinite(m_xKeyValues.data(), m_xKeyValues.size() / 4)) ||
        !std::isfinite(m_fLength) || !std::isfinite(m_fSmoothingTime) || !std::isfinite(m_fRangeMinimum) ||
        !std::isfinite(m_fRangeMaximum))
        return false;
    if (uVersion < 5)
        Tolva_GUIMenu_Trigger_System::ConvertOldSystem(*this);
    if (uVersion == 0)
        m_uFlags &= ~0x08u;
    // Records up to version 5 have no range of their own. Bit 0x20 makes
    // GetParametricFromConsoleVarOrCmd use the bound variable's range instead.
    if (uVersion <= 5 && m_uParametricVariableHash)
        m_uFlags |= 0x20u;
    s_bUseOldAnimStateFlags = bOldFlags;
    return true;
}

void Tolva_GUIMenu_Animator_Sequence::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The fields carry no tags, so this order must match the reader's for the newest version.
    unsigned int const uKeys = static_cast<unsigned int>(m_xKeyTimes.size());
    rxStream << kuNewestVersion << m_uStateFlags << m_uModifyType << m_iDataType << uKeys;
    rxStream.Write(uKeys * 4, m_xKeyTimes.data());
    rxStream.Write(uKeys * GetFrameDataSize(m_iDataType), m_xKeyValues.data());
    rxStream << m_fLength << m_uFlags;
    m_xParametricVariable.WriteToChunkStream(rxStream);
    rxStream << m_bUseGlobalTimer << m_bSmoothParametric << m_fSmoothingTime << m_uCurve;
    m_xTriggers.WriteToChunkStream(rxStream);
    rxStream << s_bUseOldAnimStateFlags;
    m_xParametricCommand.WriteToChunkStream(rxStream);
    rxStream << m_fRangeMinimum << m_fRangeMaximum;
}

bool Tolva_GUIMenu_Animator_Sequence::SkipChunkData(Tolva_RecordReader& rxIn)
{
    // The record's length depends on its version, keys and triggers, so a full read into a dropped
    // sequence finds its end. That read sets the shared switch, which is therefore put back.
    bool const bOldFlags = s_bUseOldAnimStateFlags;
    Tolva_GUIMenu_Animator_Sequence xDropped;
    bool const bOk = xDropped.ReadFromChunkStream(rxIn);
    s_bUseOldAnimStateFlags = bOldFlags;
    return bOk;
}

float Tolva_GUIMenu_Animator_Sequence::GetParametricVariableValue() const
{
    auto const* pxVar = Tolva_GUIMenu_Animator_Sequence_Local::FloatVariable(m_xParametricVariable.m_uNameHash);
    return pxVar ? *static_cast<float const*>(pxVar->m_xData.m_pvData) : 0.0f;
}

float Tolva_GUIMenu_Animator_Sequence::GetParametricFromConsoleVarOrCmd() const
{
    using namespace Tolva_GUIMenu_Animator_Sequence_Local;
    float fValue = 0.0f, fMinimum = m_fRangeMinimum, fMaximum = m_fRangeMaximum;
    // A bound variable wins; the command runs only without one.
    if (m_xParametricVariable.m_uNameHash)
    {
        auto const* pxVar = FloatVariable(m_xParametricVariable.m_uNameHash);
        if (!pxVar)
            return 0.0f;
        if (m_uFlags & 0x20u)
            fMinimum = pxVar->m_xData.m_xMinimum.f, fMaximum = pxVar->m_xData.m_xMaximum.f;
        fValue = *static_cast<float const*>(pxVar->m_xData.m_pvData);
    }
    else if (m_xParametricCommand.m_uNameHash)
    {
        // The string is shared by all sequences: without this, the text of an earlier command
        // would be parsed again.
        g_xCommandOutput.clear();
        bool const bRan = Tolva_GUIMenu_Binding_Neighbours::Get().pfnExecute(
            m_xParametricCommand, m_xParametricCommand.m_xArgument.c_str(), &KeepCommandOutput);
        char* pcEnd = nullptr;
        // strtof takes a leading number and ignores what follows, so "0.5 done" gives 0.5. When no
        // number is found, pcEnd stays at the start of the text.
        fValue = bRan ? std::strtof(g_xCommandOutput.c_str(), &pcEnd) : 0.0f;
        if (!bRan || pcEnd == g_xCommandOutput.c_str())
            fValue = 0.0f;
    }
    // strtof also accepts "inf" and "nan", and an empty range would divide by zero, so both are
    // caught before the division.
    if (!std::isfinite(fValue) || !std::isfinite(fMinimum) || !std::isfinite(fMaximum) || fMinimum == fMaximum)
        return 0.0f;
    // In a range of 0 to 20, the value 5 gives 0.25 and 30 is clamped to 1. A reversed range runs
    // backwards: from 20 to 0, the value 5 gives -15 / -20 = 0.75.
    return std::clamp((fValue - fMinimum) / (fMaximum - fMinimum), 0.0f, 1.0f);
}

void Tolva_GUIMenu_Animator_Sequence::AddTrigger(Tolva_GUIMenu_Trigger const& rxTrigger)
{
    if (Tolva_GUIMenu_Trigger* pxTrigger = m_xTriggers.GetTrigger(rxTrigger.m_uEvent))
        *pxTrigger = rxTrigger;
}

void Tolva_GUIMenu_Trigger_System::ConvertOldSystem(Tolva_GUIMenu_Animator_Sequence& rxSequence, unsigned int uStateFlag)
{
    unsigned int uRest = 0;
    Tolva_GUIMenu_Trigger xEnter, xExit;
    // The event must be set before AddTrigger, which finds the trigger to replace by it.
    xEnter.SetEvent(Tolva_GUIMenu_Trigger::ConvertFlagToEnterState(uStateFlag, uRest));
    xEnter.SetAction(Tolva_GUIMenu_Trigger::kuActionPlay);
    rxSequence.AddTrigger(xEnter);
    xExit.SetEvent(Tolva_GUIMenu_Trigger::ConvertFlagToExitState(uStateFlag, uRest));
    xExit.SetAction(Tolva_GUIMenu_Trigger::kuActionPause);
    rxSequence.AddTrigger(xExit);
}

void Tolva_GUIMenu_Trigger_System::ConvertOldSystem(Tolva_GUIMenu_Animator_Sequence& rxSequence)
{
    static constexpr unsigned int kauFlags[] = {0x02, 0x01, 0x04, 0x08, 0x10, 0x20, 0x400, 0x2000};
    for (unsigned int uFlag : kauFlags)
        if (rxSequence.m_uStateFlags & uFlag)
            ConvertOldSystem(rxSequence, uFlag);
    Tolva_GUIMenu_Trigger xShown;
    xShown.SetEvent(22);
    xShown.SetAction(Tolva_GUIMenu_Trigger::kuActionFirstFrame);
    rxSequence.AddTrigger(xShown);
    // Changed in place rather than offered through AddTrigger, which would overwrite the whole
    // trigger.
    for (unsigned int uEvent : {49u, 23u})
        if (Tolva_GUIMenu_Trigger* const pxTrigger = rxSequence.m_xTriggers.GetTrigger(uEvent))
            pxTrigger->SetAction(Tolva_GUIMenu_Trigger::kuActionFirstFrame);
}

// Static, so one call serves all sequences; a call for each of them would run the timer too fast.
void Tolva_GUIMenu_Animator_Sequence::Update() { s_fGlobalAnimationTimer += Tolva_Timers::GetFrameTime(); }

// Pointers from FindSequence, including those animators hold, must not be used after this.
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
    // Taken first, since the pointer is moved away in the next statement.
    unsigned int const uHash = pxSequence->m_uNameHash;
    // The first sequence under a hash stays; emplace does not replace it, and the newcomer dies
    // with the parameter.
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
    // A root with two empty sub-folders takes uDue from 1 to 0, up to 2, then down to 0 after
    // three blocks.
    while (uDue)
    {
        --uDue;
        unsigned int uVersion = 1, uFolders = 0, uEntries = 0;
        // Room for the entries is checked before their count is multiplied by 4, and room for the
        // sub-folders before they are added to the blocks due.
        if (!rxIn.Read(uVersion) || uVersion != 0 || !rxIn.SkipString() || !rxIn.Read(uFolders) || !rxIn.Read(uEntries) ||
            !rxIn.HasRoomFor(uEntries, 4) || !rxIn.Skip(uEntries * 4) || !rxIn.HasRoomFor(uFolders, 16))
            return false;
        uDue += uFolders;
    }
    return true;
}

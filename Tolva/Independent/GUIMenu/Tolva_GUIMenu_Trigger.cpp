#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Trigger.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

namespace Tolva_GUIMenu_Trigger_Local
{
namespace
{
unsigned int RenumberedEvent(unsigned int uEvent)
{
    switch (uEvent)
    {
    case 18:
        return 15;
    case 19:
        return 18;
    case 20:
        return 16;
    case 26:
        return 50;
    case 27:
        return 51;
    default:
        return uEvent;
    }
}

bool ReadEntry(Tolva_RecordReader& rxIn, unsigned int uVersion, Tolva_GUIMenu_Trigger& rxTrigger)
{
    rxIn.Read(rxTrigger.m_uEvent);
    rxIn.Read(rxTrigger.m_uActions);
    unsigned int const uSounds = uVersion >= 10 ? 4 : uVersion >= 1 ? 1 : 0;
    for (unsigned int u = 0; u < uSounds; ++u)
        rxIn.Read(rxTrigger.m_auSoundHashes[u]);
    if (uVersion >= 2)
        rxIn.Read(rxTrigger.m_uMusicTriggerHash);
    if (uVersion >= 6)
        rxIn.Read(rxTrigger.m_uDialogueHash);
    if (uVersion >= 7)
        rxIn.Read(rxTrigger.m_uMixerPresetHash) && rxIn.Read(rxTrigger.m_fMixerFadeTime);
    if (uVersion >= 9)
        rxIn.Read(rxTrigger.m_uAutomationHash);
    if (uVersion >= 11)
        rxIn.Read(rxTrigger.m_uStopSoundHash);
    bool bConditions = false;
    if (uVersion >= 4 && rxIn.ReadBool(bConditions) && bConditions)
    {
        if (uVersion == 4)
        {
            Tolva_GUIMenu_ConditionVar xOne;
            if (!xOne.ReadFromChunkStream(rxIn))
                return false;
            rxTrigger.m_xConditions.m_axConditions.assign(1, xOne);
        }
        else if (!rxTrigger.m_xConditions.ReadFromChunkStream(rxIn))
            return false;
    }
    if (uVersion >= 8 && !rxTrigger.m_xCommand.ReadFromChunkStream(rxIn))
        return false;
    return rxIn.IsOk();
}
} // namespace
} // namespace Tolva_GUIMenu_Trigger_Local

void Tolva_GUIMenu_Trigger::SetEvent(unsigned int uEvent)
{
    m_uEvent = uEvent;
    if (uEvent < kuFirstConditionEvent || uEvent > kuLastConditionEvent)
        m_xConditions = Tolva_GUIMenu_ConditionVarManager();
}

bool Tolva_GUIMenu_Trigger_Collection::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    using namespace Tolva_GUIMenu_Trigger_Local;
    unsigned int uVersion = kuNewestVersion + 1, uCount = 0;
    m_axTriggers.clear();
    if (!rxIn.Read(uVersion) || uVersion > kuNewestVersion || !rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 8))
        return false;
    unsigned int uStored = 0;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_GUIMenu_Trigger xEntry;
        if (!ReadEntry(rxIn, uVersion, xEntry))
            return false;
        if (!xEntry.m_uActions)
            continue;
        if (m_axTriggers.empty())
            m_axTriggers.resize(uCount);
        unsigned int const uEvent = uVersion <= 2 ? RenumberedEvent(xEntry.m_uEvent) : xEntry.m_uEvent;
        xEntry.SetEvent(uEvent);
        m_axTriggers[uStored++] = std::move(xEntry);
    }
    return true;
}

void Tolva_GUIMenu_Trigger_Collection::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuNewestVersion << static_cast<unsigned int>(m_axTriggers.size());
    for (Tolva_GUIMenu_Trigger const& rxTrigger : m_axTriggers)
    {
        rxStream << rxTrigger.m_uEvent << rxTrigger.m_uActions;
        for (unsigned int uHash : rxTrigger.m_auSoundHashes)
            rxStream << uHash;
        rxStream << rxTrigger.m_uMusicTriggerHash << rxTrigger.m_uDialogueHash << rxTrigger.m_uMixerPresetHash
                 << rxTrigger.m_fMixerFadeTime << rxTrigger.m_uAutomationHash << rxTrigger.m_uStopSoundHash;
        bool const bConditions = !rxTrigger.m_xConditions.IsEmpty();
        rxStream << bConditions;
        if (bConditions)
            rxTrigger.m_xConditions.WriteToChunkStream(rxStream);
        rxTrigger.m_xCommand.WriteToChunkStream(rxStream);
    }
}

bool Tolva_GUIMenu_Trigger_Collection::SkipChunkData(Tolva_RecordReader& rxIn)
{
    Tolva_GUIMenu_Trigger_Collection xDropped;
    return xDropped.ReadFromChunkStream(rxIn);
}

Tolva_GUIMenu_Trigger const* Tolva_GUIMenu_Trigger_Collection::GetConstTrigger(unsigned int uEvent) const
{
    for (Tolva_GUIMenu_Trigger const& rxTrigger : m_axTriggers)
        if (rxTrigger.m_uEvent == uEvent)
            return &rxTrigger;
    return nullptr;
}

unsigned int Tolva_GUIMenu_Trigger_Collection::GetActionSet(unsigned int uEvent) const
{
    if (m_axTriggers.empty())
        return kuDefaultActionSet;
    Tolva_GUIMenu_Trigger const* pxTrigger = GetConstTrigger(uEvent);
    return pxTrigger ? pxTrigger->m_uActions : 0;
}

bool Tolva_GUIMenu_Trigger_Collection::IsDefault() const
{
    for (Tolva_GUIMenu_Trigger const& rxTrigger : m_axTriggers)
        if (rxTrigger.m_uActions)
            return false;
    return true;
}

unsigned int Tolva_GUIMenu_Trigger_Collection::EvaluateConditionalTriggers() const
{
    unsigned int uBits = 0;
    for (Tolva_GUIMenu_Trigger const& rxTrigger : m_axTriggers)
    {
        if (!rxTrigger.m_uActions || rxTrigger.m_uEvent < Tolva_GUIMenu_Trigger::kuFirstConditionEvent ||
            rxTrigger.m_uEvent > Tolva_GUIMenu_Trigger::kuLastConditionEvent)
            continue;
        if (rxTrigger.m_xConditions.IsEmpty() || Tolva_GUIMenu_Binding_Neighbours::Get().pfnIsConditionMet(rxTrigger.m_xConditions))
            uBits |= 1u << (rxTrigger.m_uEvent - Tolva_GUIMenu_Trigger::kuFirstConditionEvent);
    }
    return uBits;
}

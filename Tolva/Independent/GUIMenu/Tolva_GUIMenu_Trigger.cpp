/*
 * Ties menu events to the actions they set off: a trigger holds one event number, a bit set of
 * actions and the arguments those actions need. A collection reads its triggers from a versioned
 * stream, bringing old layouts and event numbers up to date, and writes them back in the newest
 * layout. State flags are turned into event numbers, an event number into an action set, and
 * GetAction takes that set apart one action at a time. RunSideEffect then carries out the sound,
 * music, dialogue and command actions. Conditional triggers are instead tested together and
 * reported as a bit mask.
 */
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Trigger.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Storage.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_System.h"
#include "Tolva/Independent/Sound/Tolva_DMS_Automation.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"

#include <iterator>

namespace Tolva_GUIMenu_Trigger_Local
{
namespace
{
// The index is the action number, which is also its bit in m_uActions and its case in
// RunSideEffect. The assertion below checks the count, not the order, so a name put in the middle
// would shift the meaning of those after it.
char const* const g_aszActionNames[] = {
    "Play Animation", "Play Animation in Reverse", "Pause Animation", "Set Animation to First Frame",
    "Set Animation to Last Frame", "Reset Animation", "Play Sound Event", "Play Dynamic Music",
    "Stop All Triggered Sound Events", "Play Dialogue Event", "Queue sound mixer preset", "Unqueue sound mixer preset",
    "Run console command", "Start dynamic music automation", "Stop dynamic music automation", "Stop sound event by hash"};

// Indexed by event number. The closing name is why the assertion expects one entry more than
// kuMaxEventTypes.
char const* const g_aszEventNames[] = {
    "EVENT_INVALID", "Enter Disabled State", "Exit Disabled State", "Enter Default State", "Exit Default State",
    "Enter Clicked State", "Exit Clicked State", "Enter Roll-On State", "Exit Roll-On State", "Enter Roll-Off State",
    "Exit Roll-Off State", "Enter hilighted State", "Exit hilighted State", "Enter Editing State", "Exit Editing State",
    "Menu Page Open", "Menu Page Closed", "Menu Page Opening (forwards)", "Menu Page Closing (forwards)",
    "Menu Page Opening (backwards)", "Menu Page Closing (backwards)", "Widget/Element is Hidden",
    "Widget/Element is Shown", "Menu Page Initialise", "Initial Widget Selection", "Condition 1", "Condition 2",
    "Condition 3", "Condition 4", "On Scroll Start", "On Scroll End", "Enter Mouse Over State", "Exit Mouse Over State",
    "RESERVED9", "RESERVED10", "RESERVED11", "RESERVED12", "RESERVED13", "RESERVED14", "RESERVED15", "RESERVED16",
    "RESERVED17", "RESERVED18", "RESERVED19", "RESERVED20", "RESERVED21", "Menu Page starts Fade In",
    "Menu Page finishes Fade In", "Menu Page starts Fade Out", "Menu Page finished Fade Out", "ENTER_ALL_STATES",
    "EXIT_ALL_STATES", "MAX_EVENT_TYPES"};
static_assert(std::size(g_aszActionNames) == Tolva_GUIMenu_Trigger::kuMaxActionTypes);
static_assert(std::size(g_aszEventNames) == Tolva_GUIMenu_Trigger::kuMaxEventTypes + 1);

// Must be applied exactly once to an old number, as results can be inputs too: 19 becomes 18, and
// a second pass would make that 15.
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

// Reads one entry in stream order; fields newer than uVersion aren't in the stream and keep their
// defaults. For the newest version the order has to match WriteToChunkStream field by field.
bool ReadEntry(Tolva_RecordReader& rxIn, unsigned int uVersion, Tolva_GUIMenu_Trigger& rxTrigger)
{
    rxIn.Read(rxTrigger.m_uEvent);
    rxIn.Read(rxTrigger.m_uActions);
    // Version 0 has no sound, versions 1 to 9 have one and version 10 onwards has four.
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
        // Version 4 holds a single condition without a list around it, so it is read alone and
        // becomes a list of one.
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
    // The plain reads above aren't checked one by one; this result covers them.
    return rxIn.IsOk();
}
} // namespace
} // namespace Tolva_GUIMenu_Trigger_Local

char const* Tolva_GUIMenu_Trigger::GetActionString(unsigned int uAction)
{
    return uAction < std::size(Tolva_GUIMenu_Trigger_Local::g_aszActionNames) ? Tolva_GUIMenu_Trigger_Local::g_aszActionNames[uAction] : "";
}

char const* Tolva_GUIMenu_Trigger::GetEventString(unsigned int uEvent)
{
    return uEvent < std::size(Tolva_GUIMenu_Trigger_Local::g_aszEventNames) ? Tolva_GUIMenu_Trigger_Local::g_aszEventNames[uEvent] : "";
}

// Takes the lowest action out of the set: 0x42 gives 1 and leaves 0x40, then gives 6 and leaves 0.
// Bits from kuMaxActionTypes upwards stay in the set, so a loop should end on the returned
// kuMaxActionTypes and not on an empty set.
unsigned int Tolva_GUIMenu_Trigger::GetAction(unsigned int& ruActions)
{
    for (unsigned int u = 0; u < kuMaxActionTypes; ++u)
        if (ruActions >> u & 1u)
        {
            ruActions &= ~(1u << u);
            return u;
        }
    return kuMaxActionTypes;
}

namespace Tolva_GUIMenu_Trigger_Local
{
namespace
{
// Turns one flag into its event and hands back the flags still to do, for repeated calls: 0x05 on
// entering gives event 1 with 0x04 left, then event 5 with 0 left, then 0. uFlags comes by value,
// so a caller may pass the same variable for both.
unsigned int ConvertFlag(unsigned int uFlags, unsigned int& ruRest, bool bEnter)
{
    constexpr unsigned int kuAllStates = 0x43F;
    struct Pair
    {
        unsigned int uFlag, uEnter, uExit;
    } constexpr axPairs[] = {{0x01, 1, 2},   {0x02, 3, 4},     {0x04, 5, 6},     {0x08, 7, 8},    {0x10, 9, 10},
                             {0x20, 11, 12}, {0x400, 13, 14}, {0x2000, 15, 16}, {0x800, 48, 46}, {0x1000, 49, 47}};
    ruRest = uFlags;
    // The seven state flags together stand for one all-states event. This has to be tested before
    // the single flags, or the set would be split into seven events.
    if ((uFlags & kuAllStates) == kuAllStates)
    {
        ruRest = uFlags & ~kuAllStates;
        return bEnter ? Tolva_GUIMenu_Trigger::kuEventEnterAllStates : Tolva_GUIMenu_Trigger::kuEventExitAllStates;
    }
    // Table order decides which flag goes first, so 0x400 comes before 0x800 although it follows
    // 0x20 here, and 0x2000 comes before both 0x800 and 0x1000.
    for (Pair const& rxPair : axPairs)
        if (uFlags & rxPair.uFlag)
        {
            ruRest = uFlags & ~rxPair.uFlag;
            return bEnter ? rxPair.uEnter : rxPair.uExit;
        }
    // No known flag is left. Unknown bits remain in ruRest, so it is the 0 that ends a loop.
    return 0;
}
} // namespace
} // namespace Tolva_GUIMenu_Trigger_Local

unsigned int Tolva_GUIMenu_Trigger::ConvertFlagToEnterState(unsigned int uFlags, unsigned int& ruRest)
{
    return Tolva_GUIMenu_Trigger_Local::ConvertFlag(uFlags, ruRest, true);
}

unsigned int Tolva_GUIMenu_Trigger::ConvertFlagToExitState(unsigned int uFlags, unsigned int& ruRest)
{
    return Tolva_GUIMenu_Trigger_Local::ConvertFlag(uFlags, ruRest, false);
}

void Tolva_GUIMenu_Trigger::RunSideEffect(unsigned int uAction, Tolva_GUIMenu_Root const* pxOwner, char const* szArgument) const
{
    // The cases are action numbers. A zero hash means the argument isn't set, and the action does
    // nothing.
    switch (uAction)
    {
    case 6:
        for (unsigned int uHash : m_auSoundHashes)
            if (uHash)
                Tolva_GUIMenu_System::PlaySoundEvent(uHash, pxOwner, 1.0f);
        break;
    case 7:
        if (m_uMusicTriggerHash)
            Tolva_Dynamic_Music_System::ActivateTrigger(m_uMusicTriggerHash, nullptr);
        break;
    case 8:
        // Stops sounds by owner, so it needs the same pxOwner that action 6 was given.
        Tolva_GUIMenu_System::KillAllSoundEventsForOwner(pxOwner);
        break;
    case 9:
        if (m_uDialogueHash)
            if (Tolva_Dialogue_Event const* pxEvent = Tolva_Dialogue_Storage::FindEvent(m_uDialogueHash))
            {
                Tolva_Dialogue_PlayEventParams xParams;
                xParams.m_pxEvent = pxEvent;
                Tolva_Dialogue_System::PlayEvent(xParams);
            }
        break;
    // Queueing and unqueueing share one preset hash and one fade time, so a trigger with both
    // actions applies them to the same preset.
    case 10:
        if (m_uMixerPresetHash)
            Tolva_Sound_Mixer_System::QueuePreset(m_uMixerPresetHash, m_fMixerFadeTime, -1.0f);
        break;
    case 11:
        if (m_uMixerPresetHash)
            Tolva_Sound_Mixer_System::UnqueuePreset(m_uMixerPresetHash, m_fMixerFadeTime);
        break;
    case 12:
        if (m_xCommand.m_uNameHash)
            Tolva_GUIMenu_Binding_Neighbours::Get().pfnExecute(m_xCommand, szArgument, nullptr);
        break;
    case 13:
        if (m_uAutomationHash)
            Tolva_DMS_Automation::BeginAutomation(m_uAutomationHash);
        break;
    case 14:
        Tolva_DMS_Automation::StopAutomation();
        break;
    case 15:
        if (m_uStopSoundHash)
            Tolva_GUIMenu_System::KillAllSoundEventsByHash(m_uStopSoundHash);
        break;
    // The animation actions 0 to 5 end here without effect.
    default:
        break;
    }
}

void Tolva_GUIMenu_Trigger::SetEvent(unsigned int uEvent)
{
    m_uEvent = uEvent;
    // Conditions belong to the condition events alone; moving a trigger to another event drops
    // them.
    if (uEvent < kuFirstConditionEvent || uEvent > kuLastConditionEvent)
        m_xConditions = Tolva_GUIMenu_ConditionVarManager();
}

bool Tolva_GUIMenu_Trigger_Collection::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    using namespace Tolva_GUIMenu_Trigger_Local;
    unsigned int uVersion = kuNewestVersion + 1, uCount = 0;
    m_axTriggers.clear();
    // The count is checked against the data left before it sizes the list. An entry of any version
    // has at least its event and its action set, eight bytes together.
    if (!rxIn.Read(uVersion) || uVersion > kuNewestVersion || !rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 8))
        return false;
    unsigned int uStored = 0;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_GUIMenu_Trigger xEntry;
        if (!ReadEntry(rxIn, uVersion, xEntry))
            return false;
        // Tested after the whole entry is read, so the stream already stands at the next one.
        if (!xEntry.m_uActions)
            continue;
        // Sized at the first entry that is kept, so a stream of entries without actions leaves the
        // list empty and GetActionSet answers with the default set. Kept entries are packed to the
        // front: of three with one dropped, two are filled and the last stays a default trigger.
        if (m_axTriggers.empty())
            m_axTriggers.resize(uCount);
        unsigned int const uEvent = uVersion <= 2 ? RenumberedEvent(xEntry.m_uEvent) : xEntry.m_uEvent;
        // Has to follow ReadEntry: it replaces the stored number with the renewed one and drops
        // conditions that number can't have.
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
        // The flag tells ReadEntry whether a condition block follows; with no conditions, the flag
        // is all that is written.
        bool const bConditions = !rxTrigger.m_xConditions.IsEmpty();
        rxStream << bConditions;
        if (bConditions)
            rxTrigger.m_xConditions.WriteToChunkStream(rxStream);
        rxTrigger.m_xCommand.WriteToChunkStream(rxStream);
    }
}

bool Tolva_GUIMenu_Trigger_Collection::SkipChunkData(Tolva_RecordReader& rxIn)
{
    // Skipping is a full read into a throw-away, so it moves the stream just as far as a real read
    // and fails on the same input.
    Tolva_GUIMenu_Trigger_Collection xDropped;
    return xDropped.ReadFromChunkStream(rxIn);
}

Tolva_GUIMenu_Trigger const* Tolva_GUIMenu_Trigger_Collection::GetConstTrigger(unsigned int uEvent) const
{
    // With several triggers for one event the first wins. The pointer leads into the list and is
    // good until the list changes.
    for (Tolva_GUIMenu_Trigger const& rxTrigger : m_axTriggers)
        if (rxTrigger.m_uEvent == uEvent)
            return &rxTrigger;
    return nullptr;
}

unsigned int Tolva_GUIMenu_Trigger_Collection::GetActionSet(unsigned int uEvent) const
{
    // An empty list means nothing was set up, and any event gets the default set. Once there are
    // entries, an event without one gets no actions.
    if (m_axTriggers.empty())
        return kuDefaultActionSet;
    Tolva_GUIMenu_Trigger const* pxTrigger = GetConstTrigger(uEvent);
    return pxTrigger ? pxTrigger->m_uActions : 0;
}

bool Tolva_GUIMenu_Trigger_Collection::IsActionUsed(unsigned int uAction) const
{
    for (Tolva_GUIMenu_Trigger const& rxTrigger : m_axTriggers)
        if (rxTrigger.HasAction(uAction))
            return true;
    return false;
}

bool Tolva_GUIMenu_Trigger_Collection::IsDefault() const
{
    // Entries without actions don't count, so a list made up of such entries is default here as
    // well.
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
        // A trigger without conditions counts as met. The bit is the distance from the first
        // condition event, so the third one sets bit 2, value 4; several triggers on one event
        // share a bit, and one of them being met is enough.
        if (rxTrigger.m_xConditions.IsEmpty() || Tolva_GUIMenu_Binding_Neighbours::Get().pfnIsConditionMet(rxTrigger.m_xConditions))
            uBits |= 1u << (rxTrigger.m_uEvent - Tolva_GUIMenu_Trigger::kuFirstConditionEvent);
    }
    return uBits;
}

#pragma once
// Menu triggers: what an object (or an animator sequence) does on a trigger
// event (0 to 52), as a set of action bits (actions 0 to 15) with the sound,
// music, dialogue, mixer and console names those actions use. Evaluating
// conditional triggers and running the animator actions is still to be built
// (see the placeholder table); the object base runs the other actions.
//
// Collection record (newest version 11): u32 version; u32 count n; per
// entry u32 event, u32 actions, [v1-9: one sound hash; v10+: four], [v2+:
// music hash], [v6+: dialogue hash], [v7+: mixer preset hash, f32 fade],
// [v9+: automation hash], [v11+: stop-sound hash], [v4+: bool, then v4 one
// condition, v5+ a condition list], [v8+: console command]. Entries without
// actions are read and dropped; the collection keeps n triggers (the rest
// default) once an entry with actions arrives, else none. Versions 0 to 2
// renumber events 18, 19, 20, 26, 27 to 15, 18, 16, 50, 51. Only events 25
// to 28 keep conditions.
//
// Threads: the thread that loads archives; the main thread afterwards.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ConditionVar.h"

#include <vector>

class Tolva_GUIMenu_Root;

class Tolva_GUIMenu_Trigger
{
public:
    // Events that keep conditions: "Condition 1" to "Condition 4".
    static constexpr unsigned int kuFirstConditionEvent = 25;
    static constexpr unsigned int kuLastConditionEvent = 28;
    static constexpr unsigned int kuEventEnterAllStates = 50;
    static constexpr unsigned int kuEventExitAllStates = 51;
    static constexpr unsigned int kuMaxEventTypes = 52;
    static constexpr unsigned int kuActionPlay = 0;
    static constexpr unsigned int kuActionPause = 2;
    static constexpr unsigned int kuActionFirstFrame = 3;
    static constexpr unsigned int kuActionLastFrame = 4;
    static constexpr unsigned int kuActionReset = 5;
    static constexpr unsigned int kuMaxActionTypes = 16;

    // The names of actions 0 to 15 and events 0 to 52 ("" beyond).
    static char const* GetActionString(unsigned int uAction);
    static char const* GetEventString(unsigned int uEvent);
    void SetAction(unsigned int uAction) { m_uActions |= uAction < 32 ? 1u << uAction : 0u; }
    void RemoveAction(unsigned int uAction) { m_uActions &= uAction < 32 ? ~(1u << uAction) : ~0u; }
    bool IsActionSet(unsigned int uAction) const { return HasAction(uAction); }
    // The lowest action 0 to 15 set in ruActions, cleared there; 16 when none.
    static unsigned int GetAction(unsigned int& ruActions);
    // The enter (exit) event of the first widget-state flag in uFlags (all of
    // 0x43F: 50 / 51), with ruRest the flags without the matched bits; 0 when
    // none matches.
    static unsigned int ConvertFlagToEnterState(unsigned int uFlags, unsigned int& ruRest);
    static unsigned int ConvertFlagToExitState(unsigned int uFlags, unsigned int& ruRest);
    // Every field back to its initial value.
    void Reset() { *this = Tolva_GUIMenu_Trigger(); }
    // One side effect (6 to 15) of this trigger: sounds (owned by pxOwner,
    // which is only compared), music, mixer presets, the console command
    // (with szArgument, null: none), automation. Zero hashes and an unnamed
    // command do nothing; 9 (dialogue) plays nothing yet.
    void RunSideEffect(unsigned int uAction, Tolva_GUIMenu_Root const* pxOwner, char const* szArgument) const;

    void SetEvent(unsigned int uEvent);
    bool HasAction(unsigned int uAction) const { return uAction < 32 && (m_uActions >> uAction & 1u) != 0; }

    unsigned int m_uEvent = 0;
    unsigned int m_uActions = 0; // bit per action
    unsigned int m_auSoundHashes[4] = {};
    unsigned int m_uMusicTriggerHash = 0;
    unsigned int m_uDialogueHash = 0;
    unsigned int m_uMixerPresetHash = 0;
    float m_fMixerFadeTime = -1.0f;
    unsigned int m_uAutomationHash = 0;
    unsigned int m_uStopSoundHash = 0;
    Tolva_GUIMenu_ConditionVarManager m_xConditions;
    Tolva_GUIMenu_ConsoleCmd m_xCommand;
};

class Tolva_GUIMenu_Trigger_Collection
{
public:
    static constexpr unsigned int kuNewestVersion = 11;
    // The action set of every event of a collection with no triggers:
    // actions 2, 4 and 5.
    static constexpr unsigned int kuDefaultActionSet = 0x34;

    // False for a version above 11, a count past the bytes left or a record
    // cut short.
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    static bool SkipChunkData(Tolva_RecordReader& rxIn);

    // n default triggers.
    void AllocateTriggers(unsigned int uCount) { m_axTriggers.assign(uCount, Tolva_GUIMenu_Trigger()); }
    Tolva_GUIMenu_Trigger const* GetConstTrigger(unsigned int uEvent) const;
    Tolva_GUIMenu_Trigger* GetTrigger(unsigned int uEvent)
    {
        return const_cast<Tolva_GUIMenu_Trigger*>(static_cast<Tolva_GUIMenu_Trigger_Collection const*>(this)->GetConstTrigger(uEvent));
    }
    bool IsActionUsed(unsigned int uAction) const;
    unsigned int GetActionSet(unsigned int uEvent) const;
    // No triggers, or none with an action.
    bool IsDefault() const;
    // Bit (event - 25) for each trigger of events 25 to 28 with actions
    // whose conditions hold (or that has none).
    unsigned int EvaluateConditionalTriggers() const;

    std::vector<Tolva_GUIMenu_Trigger> m_axTriggers; // empty: no array
};

#pragma once
// Payload records of the static messages that drive level logic: splitter
// outputs, logic-trigger inputs, counted, proxy, time and timeline triggers
// and template entities. Each record's bytes are the engine message's
// payload, so every field's width and offset (padding included) is part of
// the message format; the static_asserts below pin them.
//
// Each record has
//   Initialise(record)                    its defaults (fields without one are left as they are)
//   ReadFromChunkStream(stream, record)   its stored form: a u32 version, then the fields that
//                                         version carries; false when cut short
//   WriteToChunkStream(stream, record)    the newest stored form
// Unless a record says otherwise, version 0 carries every field in offset
// order and any other version carries nothing: the record keeps what it had.
//
// Threads: those of the registry's readers (see Tolva_StaticMessageNode.h).
#include <cstddef>
#include <cstdint>

class Tolva_Chunk_Stream;

// 6 enables, 7 disables and 114 fires the splitter block's output.
struct Tolva_Message_SplitterBlock_Output
{
    uint32_t m_uOutputIndex;   // default 0

    static void Initialise(Tolva_Message_SplitterBlock_Output& rxRecord);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_SplitterBlock_Output& rxRecord);
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_SplitterBlock_Output const& rxRecord);
};
struct Tolva_Message_SplitterBlock_ActivateOutput : Tolva_Message_SplitterBlock_Output {};
struct Tolva_Message_SplitterBlock_DeactivateOutput : Tolva_Message_SplitterBlock_Output {};
struct Tolva_Message_SplitterBlock_TriggerOutput : Tolva_Message_SplitterBlock_Output {};

// 20 sets and 21 clears the logic trigger's input with that hash.
struct Tolva_Message_Set_Input_State
{
    uint32_t m_uInputHash;   // no default

    static void Initialise(Tolva_Message_Set_Input_State&) {}
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_Set_Input_State& rxRecord);
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_Set_Input_State const& rxRecord);
};

// 49 enables and 50 disables the counted trigger's message entry with that hash.
struct Tolva_Message_CountedTrigger_MessageHash
{
    uint32_t m_uMessageHash;   // no default

    static void Initialise(Tolva_Message_CountedTrigger_MessageHash&) {}
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_CountedTrigger_MessageHash& rxRecord);
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_CountedTrigger_MessageHash const& rxRecord);
};

// 48 sets the count to the value, 86 adds the value to it. Stored: versions
// 0 to 2 carry the value and the two switches; 0 and 1 then two padding
// bytes. The newest form is version 2.
struct Tolva_Message_CountedTrigger_SetCounter
{
    static constexpr uint32_t kuVersion = 2;

    int32_t m_iValue;                // default 0
    bool m_bSendOnChange;            // default true
    bool m_bCountFromPreviousValue;  // default true
    uint8_t m_aucPadding[2];

    static void Initialise(Tolva_Message_CountedTrigger_SetCounter& rxRecord);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_CountedTrigger_SetCounter& rxRecord);
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_CountedTrigger_SetCounter const& rxRecord);
    // From a message's payload bytes (see
    // Tolva_StaticMessage_PayloadReading::FromPayload): any switch byte but 0
    // is on.
    static void FromPayload(void const* pPayload, Tolva_Message_CountedTrigger_SetCounter& rxRecord);
};
struct Tolva_Message_CountedTrigger_AddCounter : Tolva_Message_CountedTrigger_SetCounter {};

// 51 sets the count at which the entry with that hash fires. Stored: version
// 0 carries the hash; every version then carries the trigger count.
struct Tolva_Message_CountedTrigger_SetTriggerCount : Tolva_Message_CountedTrigger_MessageHash
{
    int32_t m_iTriggerCount;   // default 1

    static void Initialise(Tolva_Message_CountedTrigger_SetTriggerCount& rxRecord);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_CountedTrigger_SetTriggerCount& rxRecord);
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_CountedTrigger_SetTriggerCount const& rxRecord);
};

// 54 adds the guid to the proxy trigger's list, 55 removes it, 56 clears the
// list and then adds it; the no-entity guid 999 adds nothing.
struct Tolva_Message_ProxyTrigger_Target
{
    uint32_t m_uTargetGuid;   // default 999

    static void Initialise(Tolva_Message_ProxyTrigger_Target& rxRecord);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_ProxyTrigger_Target& rxRecord);
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_ProxyTrigger_Target const& rxRecord);
};

// 17 fires the template's input with that hash, 18 sends its output block
// with that hash.
struct Tolva_Message_Template_Trigger
{
    uint32_t m_uHash;   // no default

    static void Initialise(Tolva_Message_Template_Trigger&) {}
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_Template_Trigger& rxRecord);
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_Template_Trigger const& rxRecord);
};

// 143, 144 and 145: the template entity sends the proxy-trigger message of
// identifier minus 89 (54, 55, 56) carrying the target guid to the proxy
// trigger guid. Stored: every version carries both guids.
struct Tolva_Message_TemplateProxyTrigger_Target
{
    static constexpr int kiProxyTriggerMessageOffset = 89;

    uint32_t m_uTargetGuid;         // default 999
    uint32_t m_uProxyTriggerGuid;   // default 999

    static void Initialise(Tolva_Message_TemplateProxyTrigger_Target& rxRecord);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_TemplateProxyTrigger_Target& rxRecord);
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_TemplateProxyTrigger_Target const& rxRecord);
};

// A time in seconds (43 sets a time or timeline trigger's timer, 44 a time
// trigger's firing time, 87 and 113 add to a time trigger's elapsed and
// firing time, 132 to a timeline's current time).
struct Tolva_Message_Time
{
    float m_fTime;

    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_Time& rxRecord);
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_Time const& rxRecord);
};
struct Tolva_Message_SetTimer : Tolva_Message_Time   // no default
{
    static void Initialise(Tolva_Message_SetTimer&) {}
};
struct Tolva_Message_TimeTrigger_SetTriggerTime : Tolva_Message_Time   // no default
{
    static void Initialise(Tolva_Message_TimeTrigger_SetTriggerTime&) {}
};
struct Tolva_Message_TimeTrigger_AddTime : Tolva_Message_Time   // default 0
{
    static void Initialise(Tolva_Message_TimeTrigger_AddTime& rxRecord) { rxRecord.m_fTime = 0.0f; }
};
struct Tolva_Message_TimeTrigger_AddToTriggerTime : Tolva_Message_Time   // default 0
{
    static void Initialise(Tolva_Message_TimeTrigger_AddToTriggerTime& rxRecord) { rxRecord.m_fTime = 0.0f; }
};
struct Tolva_Message_TimelineTrigger_AddTime : Tolva_Message_Time   // default 0
{
    static void Initialise(Tolva_Message_TimelineTrigger_AddTime& rxRecord) { rxRecord.m_fTime = 0.0f; }
};

// 24 enables and 25 disables the timeline event with that hash.
struct Tolva_Message_TimelineTrigger
{
    uint32_t m_uEventHash;   // no default

    static void Initialise(Tolva_Message_TimelineTrigger&) {}
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_TimelineTrigger& rxRecord);
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_TimelineTrigger const& rxRecord);
};

// An event hash and a time. Stored: version 0 carries the hash; every
// version then carries the time.
struct Tolva_Message_TimelineTrigger_EventTime : Tolva_Message_TimelineTrigger
{
    float m_fTime;

    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_TimelineTrigger_EventTime& rxRecord);
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_TimelineTrigger_EventTime const& rxRecord);
};
// 45 sets the time of the event with that hash (no default time).
struct Tolva_Message_TimelineTrigger_SetTriggerTime : Tolva_Message_TimelineTrigger_EventTime
{
    static void Initialise(Tolva_Message_TimelineTrigger_SetTriggerTime&) {}
};
// 133 adds to the time of the event with that hash (default time 0).
struct Tolva_Message_TimelineTrigger_AddToTriggerTime : Tolva_Message_TimelineTrigger_EventTime
{
    static void Initialise(Tolva_Message_TimelineTrigger_AddToTriggerTime& rxRecord) { rxRecord.m_fTime = 0.0f; }
};

static_assert(sizeof(Tolva_Message_SplitterBlock_TriggerOutput) == 4);
static_assert(sizeof(Tolva_Message_Set_Input_State) == 4);
static_assert(sizeof(Tolva_Message_CountedTrigger_MessageHash) == 4);
static_assert(sizeof(Tolva_Message_CountedTrigger_AddCounter) == 8 && offsetof(Tolva_Message_CountedTrigger_SetCounter, m_bSendOnChange) == 4 &&
              offsetof(Tolva_Message_CountedTrigger_SetCounter, m_bCountFromPreviousValue) == 5);
static_assert(sizeof(Tolva_Message_CountedTrigger_SetTriggerCount) == 8);
static_assert(sizeof(Tolva_Message_ProxyTrigger_Target) == 4);
static_assert(sizeof(Tolva_Message_Template_Trigger) == 4);
static_assert(sizeof(Tolva_Message_TemplateProxyTrigger_Target) == 8);
static_assert(sizeof(Tolva_Message_TimelineTrigger_AddTime) == 4 && sizeof(Tolva_Message_TimeTrigger_AddToTriggerTime) == 4);
static_assert(sizeof(Tolva_Message_TimelineTrigger) == 4);
static_assert(sizeof(Tolva_Message_TimelineTrigger_AddToTriggerTime) == 8);

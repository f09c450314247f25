/*
 * Moves the trigger records between memory and the chunk stream. Each stored form opens with a u32
 * version, which decides what the readers take next; the writers put out the newest form, so their
 * field order and version number must stay in step with the reader beside them. A field that a
 * stored version leaves out keeps the value already in the record, so defaults have to be in place
 * before reading. The functions hold no state of their own: they touch the stream and the record
 * they are given, and records derived from a shared base use its stored form unchanged.
 */
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_TriggerPayloads.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_PayloadReading.h"

namespace Tolva_StaticMessage_TriggerPayloads_Local
{
namespace
{
using Tolva_StaticMessage_PayloadReading::kuNoGuid;

// The version word, then (for version 0 only) the first field, then
// whatever the version the second.
template <class TFirst, class TSecond>
bool ReadVersionZeroFirstThenSecond(Tolva_Chunk_Stream& rxStream, TFirst& rxFirst, TSecond& rxSecond)
{
    Tolva_RecordReader xIn(rxStream);
    uint32_t uVersion = 0;
    if (!xIn.Read(uVersion))
        return false;
    // Starts as a copy of the caller's value, so the unconditional assignment at the end changes
    // nothing when the version carries no first field.
    TFirst xFirst = rxFirst;
    // With a hash and a count, the words 0, H, 5 give hash H and count 5, while 1, 5 give count 5
    // and keep the old hash. The test on the version comes first so that later versions take no
    // word from the stream here.
    if (uVersion == 0 && !xIn.Read(xFirst))
        return false;
    TSecond xSecond = rxSecond;
    if (!xIn.Read(xSecond))
        return false;
    // Both values are stored only after every read has succeeded; a stream that ends between the
    // two fields leaves the record as it was, not half updated.
    rxFirst = xFirst;
    rxSecond = xSecond;
    return true;
}
} // namespace
} // namespace Tolva_StaticMessage_TriggerPayloads_Local

void Tolva_Message_SplitterBlock_Output::Initialise(Tolva_Message_SplitterBlock_Output& rxRecord) { rxRecord.m_uOutputIndex = 0; }
bool Tolva_Message_SplitterBlock_Output::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_SplitterBlock_Output& rxRecord)
{
    return Tolva_StaticMessage_PayloadReading::ReadVersionZeroFields(rxStream, rxRecord.m_uOutputIndex);
}
void Tolva_Message_SplitterBlock_Output::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_SplitterBlock_Output const& rxRecord)
{
    // Version 0 is the one that carries the index: under any other number the reader would keep
    // its old index and ignore the stored one.
    rxStream << 0u << rxRecord.m_uOutputIndex;
}

// The record's Initialise sets nothing, so after a version other than 0 the hash is whatever the
// caller had put there.
bool Tolva_Message_Set_Input_State::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_Set_Input_State& rxRecord)
{
    return Tolva_StaticMessage_PayloadReading::ReadVersionZeroFields(rxStream, rxRecord.m_uInputHash);
}
void Tolva_Message_Set_Input_State::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_Set_Input_State const& rxRecord)
{
    rxStream << 0u << rxRecord.m_uInputHash;
}

bool Tolva_Message_CountedTrigger_MessageHash::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_CountedTrigger_MessageHash& rxRecord)
{
    return Tolva_StaticMessage_PayloadReading::ReadVersionZeroFields(rxStream, rxRecord.m_uMessageHash);
}
void Tolva_Message_CountedTrigger_MessageHash::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_CountedTrigger_MessageHash const& rxRecord)
{
    rxStream << 0u << rxRecord.m_uMessageHash;
}

void Tolva_Message_CountedTrigger_SetCounter::Initialise(Tolva_Message_CountedTrigger_SetCounter& rxRecord)
{
    rxRecord.m_iValue = 0;
    rxRecord.m_bSendOnChange = true;
    rxRecord.m_bCountFromPreviousValue = true;
}
bool Tolva_Message_CountedTrigger_SetCounter::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_CountedTrigger_SetCounter& rxRecord)
{
    return Tolva_StaticMessage_PayloadReading::ReadVersionsUpTo(rxStream, kuVersion, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, Tolva_Message_CountedTrigger_SetCounter& rxRead) {
        // Versions 0 and 1 stored the record with its two tail padding bytes, which must be passed
        // over or the next item in the stream would be read two bytes early. Version 2 ends at the
        // second switch. The skip counts towards the result, so an old record cut off inside its
        // padding fails. The && chain also fixes the read order.
        return rxIn.Read(rxRead.m_iValue) && rxIn.ReadBool(rxRead.m_bSendOnChange) && rxIn.ReadBool(rxRead.m_bCountFromPreviousValue) && (uVersion >= 2 || rxIn.Skip(2));
    });
}
void Tolva_Message_CountedTrigger_SetCounter::FromPayload(void const* pPayload,
                                                          Tolva_Message_CountedTrigger_SetCounter& rxRecord)
{
    using Record = Tolva_Message_CountedTrigger_SetCounter;
    // The switches are named separately because a C++ bool may only hold 0 or 1, while a payload
    // byte can hold any value: a byte of 2 has to become true, not be copied as it is. A further
    // bool added to the record needs to be listed here as well.
    Tolva_StaticMessage_PayloadReading::CopyWithSwitches(pPayload, rxRecord, &Record::m_bSendOnChange,
                                                         &Record::m_bCountFromPreviousValue);
}
void Tolva_Message_CountedTrigger_SetCounter::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_CountedTrigger_SetCounter const& rxRecord)
{
    // No padding follows the switches, as version 2 promises. Writing the padding again would need
    // a version for which the reader skips it.
    rxStream << kuVersion << static_cast<int>(rxRecord.m_iValue) << rxRecord.m_bSendOnChange << rxRecord.m_bCountFromPreviousValue;
}

// Sets the count alone; the inherited hash has no default and stays as the caller left it.
void Tolva_Message_CountedTrigger_SetTriggerCount::Initialise(Tolva_Message_CountedTrigger_SetTriggerCount& rxRecord) { rxRecord.m_iTriggerCount = 1; }
bool Tolva_Message_CountedTrigger_SetTriggerCount::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream,
                                                                       Tolva_Message_CountedTrigger_SetTriggerCount& rxRecord)
{
    return Tolva_StaticMessage_TriggerPayloads_Local::ReadVersionZeroFirstThenSecond(rxStream, rxRecord.m_uMessageHash, rxRecord.m_iTriggerCount);
}
void Tolva_Message_CountedTrigger_SetTriggerCount::WriteToChunkStream(Tolva_Chunk_Stream& rxStream,
                                                                      Tolva_Message_CountedTrigger_SetTriggerCount const& rxRecord)
{
    // The hash goes before the count and under version 0, since the reader takes a hash for that
    // version alone. Under a higher number it would take the hash's word as the count.
    rxStream << 0u << rxRecord.m_uMessageHash << static_cast<int>(rxRecord.m_iTriggerCount);
}

void Tolva_Message_ProxyTrigger_Target::Initialise(Tolva_Message_ProxyTrigger_Target& rxRecord)
{
    // The no-entity guid makes a default record harmless to the target list: 54 then adds nothing,
    // and 56 just empties the list.
    rxRecord.m_uTargetGuid = Tolva_StaticMessage_TriggerPayloads_Local::kuNoGuid;
}
bool Tolva_Message_ProxyTrigger_Target::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_ProxyTrigger_Target& rxRecord)
{
    return Tolva_StaticMessage_PayloadReading::ReadVersionZeroFields(rxStream, rxRecord.m_uTargetGuid);
}
void Tolva_Message_ProxyTrigger_Target::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_ProxyTrigger_Target const& rxRecord)
{
    rxStream << 0u << rxRecord.m_uTargetGuid;
}

bool Tolva_Message_Template_Trigger::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_Template_Trigger& rxRecord)
{
    return Tolva_StaticMessage_PayloadReading::ReadVersionZeroFields(rxStream, rxRecord.m_uHash);
}
void Tolva_Message_Template_Trigger::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_Template_Trigger const& rxRecord)
{
    rxStream << 0u << rxRecord.m_uHash;
}

void Tolva_Message_TemplateProxyTrigger_Target::Initialise(Tolva_Message_TemplateProxyTrigger_Target& rxRecord)
{
    rxRecord.m_uTargetGuid = Tolva_StaticMessage_TriggerPayloads_Local::kuNoGuid;
    rxRecord.m_uProxyTriggerGuid = Tolva_StaticMessage_TriggerPayloads_Local::kuNoGuid;
}
bool Tolva_Message_TemplateProxyTrigger_Target::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_TemplateProxyTrigger_Target& rxRecord)
{
    Tolva_RecordReader xIn(rxStream);
    uint32_t uVersion = 0, uTarget = 0, uProxy = 0;
    // The version word has to be read to reach the guids but is not tested, as every version
    // carries both. Going through locals means that a stream cut after the target guid changes
    // neither field.
    if (!xIn.Read(uVersion) || !xIn.Read(uTarget) || !xIn.Read(uProxy))
        return false;
    rxRecord.m_uTargetGuid = uTarget;
    rxRecord.m_uProxyTriggerGuid = uProxy;
    return true;
}
void Tolva_Message_TemplateProxyTrigger_Target::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_TemplateProxyTrigger_Target const& rxRecord)
{
    rxStream << 0u << rxRecord.m_uTargetGuid << rxRecord.m_uProxyTriggerGuid;
}

// Shared by all the time messages. Whether a version without a time leaves 0 or the caller's old
// value depends on the derived record's Initialise.
bool Tolva_Message_Time::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_Time& rxRecord)
{
    return Tolva_StaticMessage_PayloadReading::ReadVersionZeroFields(rxStream, rxRecord.m_fTime);
}
void Tolva_Message_Time::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_Time const& rxRecord) { rxStream << 0u << rxRecord.m_fTime; }

bool Tolva_Message_TimelineTrigger::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_TimelineTrigger& rxRecord)
{
    return Tolva_StaticMessage_PayloadReading::ReadVersionZeroFields(rxStream, rxRecord.m_uEventHash);
}
void Tolva_Message_TimelineTrigger::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_TimelineTrigger const& rxRecord)
{
    rxStream << 0u << rxRecord.m_uEventHash;
}

bool Tolva_Message_TimelineTrigger_EventTime::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_TimelineTrigger_EventTime& rxRecord)
{
    // The time is read whatever the version, the hash for version 0 alone: 0, H, 2.5 sets both,
    // while 1, 2.5 moves the time of the event whose hash the record already held.
    return Tolva_StaticMessage_TriggerPayloads_Local::ReadVersionZeroFirstThenSecond(rxStream, rxRecord.m_uEventHash, rxRecord.m_fTime);
}
void Tolva_Message_TimelineTrigger_EventTime::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_TimelineTrigger_EventTime const& rxRecord)
{
    rxStream << 0u << rxRecord.m_uEventHash << rxRecord.m_fTime;
}

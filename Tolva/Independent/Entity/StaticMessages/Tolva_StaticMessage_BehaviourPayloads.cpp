/*
 * Turns stored gamescene and behaviour-tree messages into payload records and writes several of
 * them back out. A reader takes a version word, then the fields that version carries; a version
 * that carries nothing still counts as success and leaves the record alone, so Initialise has to
 * run first wherever defaults matter. The link weights work directly on the message's payload
 * bytes, where a count precedes the entries. Use_Node also depends on the static-message header
 * version, shared state that must be set before its reader runs.
 */
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_BehaviourPayloads.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_StaticMessages.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_PayloadReading.h"

#include <cstddef>
#include <cstring>

static_assert(sizeof(Kovo_Msg_GS2_Pathfind_To_Node) == 4);
static_assert(sizeof(Kovo_Msg_GS2_Dont_Stop_At_Node) == 8 && offsetof(Kovo_Msg_GS2_Dont_Stop_At_Node, m_uNodeGuid) == 4);
static_assert(sizeof(Kovo_Msg_GS2_Set_Node_Params) == 24 && offsetof(Kovo_Msg_GS2_Set_Node_Params, m_bSwitch) == 4 &&
              offsetof(Kovo_Msg_GS2_Set_Node_Params, m_uWord) == 8 && offsetof(Kovo_Msg_GS2_Set_Node_Params, m_iSecondValue) == 12 &&
              offsetof(Kovo_Msg_GS2_Set_Node_Params, m_fFirstFloat) == 16 && offsetof(Kovo_Msg_GS2_Set_Node_Params, m_fSecondFloat) == 20);
static_assert(sizeof(Kovo_Msg_GS2_Take_Link) == 4);
static_assert(sizeof(Kovo_Msg_GS2_ExitGamescene) == 1);
// Hash 4, switch 1, padding 3 and weight 4 make 12 bytes. Capacity, entry offsets and the version
// 1 stored size all use sizeof(Entry), so a changed size would break all three.
static_assert(sizeof(Kovo_Msg_GS2_Set_Link_Weight::Entry) == 12 && offsetof(Kovo_Msg_GS2_Set_Link_Weight::Entry, m_bEnabled) == 4 &&
              offsetof(Kovo_Msg_GS2_Set_Link_Weight::Entry, m_fWeight) == 8);
static_assert(sizeof(Kovo_Msg_GS2_Anim_Change) == 4);
static_assert(sizeof(Kovo_Msg_GS2_Use_Node) == 8 && offsetof(Kovo_Msg_GS2_Use_Node, m_bFirstSwitch) == 4 &&
              offsetof(Kovo_Msg_GS2_Use_Node, m_bSecondSwitch) == 5);
static_assert(sizeof(Kovo_Msg_BT_Set_Behaviour_Tree) == 8 && offsetof(Kovo_Msg_BT_Set_Behaviour_Tree, m_uTreeHash) == 4);

namespace Tolva_StaticMessage_BehaviourPayloads_Local
{
namespace
{
using Tolva_StaticMessage_PayloadReading::kuNoGuid;
constexpr int kiUseNodeWordsHeaderVersion = 8;
constexpr unsigned int kuLinkWeightsOffset = 4;
// Hash 4, switch 1 and weight 4, packed, so sizeof(Entry) cannot stand for a version 0 entry.
constexpr unsigned int kuStoredEntryV0Bytes = 9;

using Tolva_StaticMessage_PayloadReading::ReadVersionZeroFields;
} // namespace
} // namespace Tolva_StaticMessage_BehaviourPayloads_Local

void Kovo_Msg_GS2_Pathfind_To_Node::Initialise(Kovo_Msg_GS2_Pathfind_To_Node& rxRecord)
{
    rxRecord.m_uNodeGuid = Tolva_StaticMessage_BehaviourPayloads_Local::kuNoGuid;
}
bool Kovo_Msg_GS2_Pathfind_To_Node::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Kovo_Msg_GS2_Pathfind_To_Node& rxRecord)
{
    return Tolva_StaticMessage_BehaviourPayloads_Local::ReadVersionZeroFields(rxStream, rxRecord.m_uNodeGuid);
}
void Kovo_Msg_GS2_Pathfind_To_Node::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Kovo_Msg_GS2_Pathfind_To_Node const& rxRecord)
{
    rxStream << 0u << rxRecord.m_uNodeGuid;
}

// Leaves m_iMode as it was; it means nothing until it has been read.
void Kovo_Msg_GS2_Dont_Stop_At_Node::Initialise(Kovo_Msg_GS2_Dont_Stop_At_Node& rxRecord)
{
    rxRecord.m_uNodeGuid = Tolva_StaticMessage_BehaviourPayloads_Local::kuNoGuid;
}
bool Kovo_Msg_GS2_Dont_Stop_At_Node::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Kovo_Msg_GS2_Dont_Stop_At_Node& rxRecord)
{
    return Tolva_StaticMessage_BehaviourPayloads_Local::ReadVersionZeroFields(rxStream, rxRecord.m_iMode, rxRecord.m_uNodeGuid);
}
void Kovo_Msg_GS2_Dont_Stop_At_Node::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Kovo_Msg_GS2_Dont_Stop_At_Node const& rxRecord)
{
    rxStream << 0u << rxRecord.m_iMode << rxRecord.m_uNodeGuid;
}

bool Kovo_Msg_GS2_Set_Node_Params::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Kovo_Msg_GS2_Set_Node_Params& rxRecord)
{
    // The stored fields are packed into 21 bytes after the version word, without the padding that
    // follows the switch in memory. Version 0 has 3 more bytes at the end, skipped so that the
    // stream stands after the whole form.
    return Tolva_StaticMessage_PayloadReading::ReadVersionsUpTo(rxStream, 1, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, Kovo_Msg_GS2_Set_Node_Params& rxRead) {
        return rxIn.Read(rxRead.m_iFirstValue) && rxIn.ReadBool(rxRead.m_bSwitch) && rxIn.Read(rxRead.m_uWord) && rxIn.Read(rxRead.m_iSecondValue) &&
               rxIn.Read(rxRead.m_fFirstFloat) && rxIn.Read(rxRead.m_fSecondFloat) && (uVersion != 0 || rxIn.Skip(3));
    });
}

// Names m_bSwitch to the copy helper because C++ gives no defined result for reading a bool whose
// byte is neither 0 nor 1.
void Kovo_Msg_GS2_Set_Node_Params::FromPayload(void const* pPayload, Kovo_Msg_GS2_Set_Node_Params& rxRecord)
{
    Tolva_StaticMessage_PayloadReading::CopyWithSwitches(pPayload, rxRecord, &Kovo_Msg_GS2_Set_Node_Params::m_bSwitch);
}

void Kovo_Msg_GS2_Take_Link::Initialise(Kovo_Msg_GS2_Take_Link& rxRecord)
{
    rxRecord.m_uLinkGuid = Tolva_StaticMessage_BehaviourPayloads_Local::kuNoGuid;
}
bool Kovo_Msg_GS2_Take_Link::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Kovo_Msg_GS2_Take_Link& rxRecord)
{
    return Tolva_StaticMessage_BehaviourPayloads_Local::ReadVersionZeroFields(rxStream, rxRecord.m_uLinkGuid);
}
void Kovo_Msg_GS2_Take_Link::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Kovo_Msg_GS2_Take_Link const& rxRecord)
{
    rxStream << 0u << rxRecord.m_uLinkGuid;
}

void Kovo_Msg_GS2_ExitGamescene::Initialise(Kovo_Msg_GS2_ExitGamescene& rxRecord) { rxRecord.m_bSwitch = false; }
// Reads into a local first, so a form cut short leaves the record's switch unchanged. Version 999
// succeeds with nothing read beyond the version, 1000 takes the switch byte and 3 more, and 1001
// or higher takes the switch byte alone.
bool Kovo_Msg_GS2_ExitGamescene::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Kovo_Msg_GS2_ExitGamescene& rxRecord)
{
    Tolva_RecordReader xIn(rxStream);
    uint32_t uVersion = 0;
    if (!xIn.Read(uVersion))
        return false;
    if (uVersion < 1000)
        return true;
    bool bSwitch = false;
    if (!xIn.ReadBool(bSwitch) || (uVersion == 1000 && !xIn.Skip(3)))
        return false;
    rxRecord.m_bSwitch = bSwitch;
    return true;
}
void Kovo_Msg_GS2_ExitGamescene::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Kovo_Msg_GS2_ExitGamescene const& rxRecord)
{
    rxStream << kuVersion << static_cast<unsigned char>(rxRecord.m_bSwitch ? 1 : 0);
}

// Rounds down to whole entries: a 30-byte payload gives (30 - 4) / 12 = 2. The length test must
// come first, because the subtraction is unsigned and a length of 2 would wrap to a huge capacity.
uint32_t Kovo_Msg_GS2_Set_Link_Weight::GetCapacity(Tolva_StaticMessage const& rxMessage)
{
    using namespace Tolva_StaticMessage_BehaviourPayloads_Local;
    if (!rxMessage.GetData() || rxMessage.m_usDataLength < kuLinkWeightsOffset)
        return 0;
    return (rxMessage.m_usDataLength - kuLinkWeightsOffset) / sizeof(Entry);
}
// Zeroes the count alone; the entry bytes keep their content, which a count of 0 makes irrelevant.
void Kovo_Msg_GS2_Set_Link_Weight::Initialise(Tolva_StaticMessage& rxMessage)
{
    if (rxMessage.GetData() && rxMessage.m_usDataLength >= sizeof(uint32_t))
        std::memset(rxMessage.GetData(), 0, sizeof(uint32_t));
}
bool Kovo_Msg_GS2_Set_Link_Weight::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_StaticMessage& rxMessage)
{
    using namespace Tolva_StaticMessage_BehaviourPayloads_Local;
    Tolva_RecordReader xIn(rxStream);
    uint32_t uVersion = 0;
    if (!xIn.Read(uVersion))
        return false;
    if (uVersion > kuVersion)
        return true;
    uint32_t uDropped = 0, uCount = 0;
    // The extra word of version 0 comes before the count and has to be consumed, or it would be
    // taken for the count.
    if ((uVersion == 0 && !xIn.Read(uDropped)) || !xIn.Read(uCount))
        return false;
    // The room check needs the stored size: 5 entries take 45 bytes in version 0 and 60 in version
    // 1. It runs before the loop, so an oversized count is rejected before any entry is written.
    unsigned int const uStoredEntryBytes = uVersion == 0 ? kuStoredEntryV0Bytes : static_cast<unsigned int>(sizeof(Entry));
    if (!xIn.HasRoomFor(uCount, uStoredEntryBytes))
    {
        Tolva_CommandConsole::Printf("Static message %u: %u link weights do not fit in the stored payload; not read", rxMessage.m_usMessageID, uCount);
        return false;
    }
    // Entries beyond the payload's room are read and dropped; the count
    // says how many it holds.
    uint32_t const uCapacity = GetCapacity(rxMessage);
    // A 57-byte payload has room for (57 - 4) / 12 = 4 entries, so a stored count of 5 ends with
    // uKept at 4.
    uint32_t uKept = 0;
    for (uint32_t u = 0; u < uCount; ++u)
    {
        // Value-initialised so that the padding, which the reads do not fill, reaches the payload
        // as zeros.
        Entry xEntry{};
        if (!xIn.Read(xEntry.m_uLinkHash) || !xIn.ReadBool(xEntry.m_bEnabled) || (uVersion == 1 && !xIn.Skip(3)) || !xIn.Read(xEntry.m_fWeight))
            return false;
        if (uKept < uCapacity)
            std::memcpy(rxMessage.GetData() + kuLinkWeightsOffset + uKept++ * sizeof(Entry), &xEntry, sizeof(Entry));
    }
    // Written last, so a failure inside the loop leaves the earlier count in place, although some
    // entries may already be overwritten.
    if (rxMessage.GetData() && rxMessage.m_usDataLength >= sizeof(uint32_t))
        std::memcpy(rxMessage.GetData(), &uKept, sizeof(uKept));
    return true;
}
void Kovo_Msg_GS2_Set_Link_Weight::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_StaticMessage const& rxMessage)
{
    using namespace Tolva_StaticMessage_BehaviourPayloads_Local;
    uint32_t uCount = 0;
    if (rxMessage.GetData() && rxMessage.m_usDataLength >= sizeof(uint32_t))
        std::memcpy(&uCount, rxMessage.GetData(), sizeof(uCount));
    // Without this limit a count larger than the payload's room would make the loop read past its
    // end. A count of 9 in a 28-byte payload becomes 2.
    if (uCount > GetCapacity(rxMessage))
        uCount = GetCapacity(rxMessage);
    rxStream << kuVersion << uCount;
    for (uint32_t u = 0; u < uCount; ++u)
    {
        Entry xEntry;
        std::memcpy(&xEntry, rxMessage.GetData() + kuLinkWeightsOffset + u * sizeof(Entry), sizeof(Entry));
        rxStream << xEntry.m_uLinkHash << static_cast<unsigned char>(xEntry.m_bEnabled ? 1 : 0);
        rxStream.WritePadding(3, 0);
        rxStream << xEntry.m_fWeight;
    }
}

bool Kovo_Msg_GS2_Anim_Change::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Kovo_Msg_GS2_Anim_Change& rxRecord)
{
    return Tolva_StaticMessage_BehaviourPayloads_Local::ReadVersionZeroFields(rxStream, rxRecord.m_uAnimationHash);
}

void Kovo_Msg_GS2_Use_Node::Initialise(Kovo_Msg_GS2_Use_Node& rxRecord)
{
    rxRecord.m_uNodeGuid = Tolva_StaticMessage_BehaviourPayloads_Local::kuNoGuid;
    rxRecord.m_bFirstSwitch = false;
    rxRecord.m_bSecondSwitch = false;
}
bool Kovo_Msg_GS2_Use_Node::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Kovo_Msg_GS2_Use_Node& rxRecord)
{
    using namespace Tolva_StaticMessage_BehaviourPayloads_Local;
    Tolva_RecordReader xIn(rxStream);
    uint32_t uVersion = 0;
    if (!xIn.Read(uVersion))
        return false;
    // Works on a copy of the current values: a form cut short changes nothing, and the second
    // switch keeps its value where the version lacks it.
    Kovo_Msg_GS2_Use_Node xRead = rxRecord;
    if (Tolva_Chunk_StaticMessages::s_iStaticMessageHeaderVersion < kiUseNodeWordsHeaderVersion)
    {
        if (uVersion > 1)
            return true;
        // Starts at 1 because version 0 stores no switch word and counts as on. In version 1 any
        // non-zero word is on.
        uint32_t uSwitchWord = 1;
        if (!xIn.Read(xRead.m_uNodeGuid) || (uVersion == 1 && !xIn.Read(uSwitchWord)))
            return false;
        xRead.m_bFirstSwitch = uSwitchWord != 0;
    }
    else
    {
        if (uVersion < 1 || uVersion > kuVersion)
            return true;
        // Version 1 holds the guid, one switch and 3 padding bytes, version 2 the guid, two
        // switches and 2 padding bytes, so both take 8 bytes; version 3 has no padding and takes
        // 6.
        if (!xIn.Read(xRead.m_uNodeGuid) || !xIn.ReadBool(xRead.m_bFirstSwitch) || (uVersion >= 2 && !xIn.ReadBool(xRead.m_bSecondSwitch)) ||
            !xIn.Skip(uVersion == 1 ? 3u : uVersion == 2 ? 2u : 0u))
            return false;
    }
    rxRecord = xRead;
    return true;
}
void Kovo_Msg_GS2_Use_Node::FromPayload(void const* pPayload, Kovo_Msg_GS2_Use_Node& rxRecord)
{
    Tolva_StaticMessage_PayloadReading::CopyWithSwitches(pPayload, rxRecord, &Kovo_Msg_GS2_Use_Node::m_bFirstSwitch,
                                                         &Kovo_Msg_GS2_Use_Node::m_bSecondSwitch);
}
// Writes no padding, as version 3 requires. The form suits header version 8 or later; under an
// earlier header the reader takes version 3 as carrying nothing.
void Kovo_Msg_GS2_Use_Node::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Kovo_Msg_GS2_Use_Node const& rxRecord)
{
    rxStream << kuVersion << rxRecord.m_uNodeGuid << static_cast<unsigned char>(rxRecord.m_bFirstSwitch ? 1 : 0)
             << static_cast<unsigned char>(rxRecord.m_bSecondSwitch ? 1 : 0);
}

void Kovo_Msg_BT_Set_Behaviour_Tree::Initialise(Kovo_Msg_BT_Set_Behaviour_Tree& rxRecord) { rxRecord.m_uTreeHash = 0; }
// Initialise sets the hash alone, so m_iMode is meaningful after a version 0 read, not before.
bool Kovo_Msg_BT_Set_Behaviour_Tree::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Kovo_Msg_BT_Set_Behaviour_Tree& rxRecord)
{
    return Tolva_StaticMessage_BehaviourPayloads_Local::ReadVersionZeroFields(rxStream, rxRecord.m_iMode, rxRecord.m_uTreeHash);
}

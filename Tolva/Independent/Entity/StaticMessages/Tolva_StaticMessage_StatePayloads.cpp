/*
 * Sets defaults for, reads and in places writes the payloads that change game state: console
 * variables and commands, objectives, rewards, spawning, spawn limits and expressions. The plain
 * records are read through the shared version helpers, and the spawn and limit records can also be
 * written back. The two limit records work out a new limit from the current one. Expressions
 * differ in that their payload has no fixed size: the reader parses one from the stream, and
 * UpdateMessageWithExpression then stores it as the message's own bytes, from which ReadExpression
 * parses it again.
 */
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_StatePayloads.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Dummy_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Expression.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_PayloadReading.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

static_assert(sizeof(Tolva_Message_Change_ConsoleVar) == 8 && offsetof(Tolva_Message_Change_ConsoleVar, m_fValue) == 4);
// The command text has the 64 bytes after the leading word.
static_assert(sizeof(Tolva_Message_Execute_ConsoleCmd) == 68 && offsetof(Tolva_Message_Execute_ConsoleCmd, m_acCommand) == 4);
static_assert(sizeof(Tolva_Message_Objective_AdjustTimer) == 4 && sizeof(Tolva_Message_Objective_AttachMarkerToEntity) == 4);
static_assert(sizeof(Tolva_Message_Objective_UpdateText) == 8);
static_assert(sizeof(Tolva_Message_TriggerRewardEvent) == 8 && offsetof(Tolva_Message_TriggerRewardEvent, m_iValue) == 4);
// Three words fill bytes 0 to 11, the guid 12 to 15 and the switches 16 and 17; two bytes of tail
// padding bring the size to 20.
static_assert(sizeof(Tolva_Message_Spawn) == 20 && offsetof(Tolva_Message_Spawn, m_uGuid) == 12 && offsetof(Tolva_Message_Spawn, m_bFirstSwitch) == 16 &&
              offsetof(Tolva_Message_Spawn, m_bSecondSwitch) == 17);
static_assert(sizeof(Tolva_Message_SetMaxInPlay) == 8 && sizeof(Tolva_Message_SetMaxToSpawn) == 8 &&
              offsetof(Tolva_Message_SpawnLimit, m_iAmount) == 4);

namespace Tolva_StaticMessage_StatePayloads_Local
{
namespace
{
using Tolva_StaticMessage_PayloadReading::kuNoGuid;
constexpr unsigned int kuVersionWordBytes = 4;
// A payload shorter than this is taken to hold no expression, both when reading and when writing.
constexpr unsigned int kuMinExpressionBytes = 2;

// The changed limit, worked out wide so that large amounts cannot wrap.
int64_t ChangedLimit(int32_t iCurrentLimit, int32_t iAmount) { return static_cast<int64_t>(iCurrentLimit) + iAmount; }
} // namespace
} // namespace Tolva_StaticMessage_StatePayloads_Local

void Tolva_Message_Change_ConsoleVar::Initialise(Tolva_Message_Change_ConsoleVar& rxRecord)
{
    rxRecord.m_iOperation = 0;
    rxRecord.m_fValue = 0.0f;
}
bool Tolva_Message_Change_ConsoleVar::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_Change_ConsoleVar& rxRecord)
{
    return Tolva_StaticMessage_PayloadReading::ReadVersionZeroFields(rxStream, rxRecord.m_iOperation, rxRecord.m_fValue);
}

void Tolva_Message_Execute_ConsoleCmd::Initialise(Tolva_Message_Execute_ConsoleCmd& rxRecord)
{
    rxRecord.m_uWord = 0;
    std::memset(rxRecord.m_acCommand, 0, sizeof(rxRecord.m_acCommand));
}
// Here version 1 is the one that carries the fields; every other version, 0 included, succeeds and
// leaves the record as it was.
bool Tolva_Message_Execute_ConsoleCmd::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_Execute_ConsoleCmd& rxRecord)
{
    Tolva_RecordReader xIn(rxStream);
    uint32_t uVersion = 0;
    if (!xIn.Read(uVersion))
        return false;
    if (uVersion != 1)
        return true;
    // The word and the text are both read into locals first, so a stream cut inside the text does
    // not leave a new word beside an old command.
    uint32_t uWord = 0;
    Tolva_String xCommand;
    if (!xIn.Read(uWord) || !xIn.ReadString(xCommand))
        return false;
    rxRecord.m_uWord = uWord;
    char const* const pcText = xCommand.c_str();
    // Longer text is cut to kuMaxCommandBytes - 1 bytes, which leaves a zero at the end. The zero
    // fill below also removes what a longer earlier command left behind.
    size_t const uLength = std::min<size_t>(std::strlen(pcText), kuMaxCommandBytes - 1);
    std::memset(rxRecord.m_acCommand, 0, sizeof(rxRecord.m_acCommand));
    std::memcpy(rxRecord.m_acCommand, pcText, uLength);
    return true;
}

void Tolva_Message_Objective_AttachMarkerToEntity::Initialise(Tolva_Message_Objective_AttachMarkerToEntity& rxRecord)
{
    rxRecord.m_uEntityGuid = Tolva_StaticMessage_StatePayloads_Local::kuNoGuid;
}
bool Tolva_Message_Objective_AttachMarkerToEntity::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_Objective_AttachMarkerToEntity& rxRecord)
{
    return Tolva_StaticMessage_PayloadReading::ReadVersionZeroFields(rxStream, rxRecord.m_uEntityGuid);
}

void Tolva_Message_TriggerRewardEvent::Initialise(Tolva_Message_TriggerRewardEvent& rxRecord)
{
    rxRecord.m_uEventHash = 0;
    rxRecord.m_iValue = 0;
}
bool Tolva_Message_TriggerRewardEvent::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_TriggerRewardEvent& rxRecord)
{
    // Version 0 stores the value as a u32 of the same bits.
    return Tolva_StaticMessage_PayloadReading::ReadVersionsUpTo(rxStream, 1, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t, Tolva_Message_TriggerRewardEvent& rxRead) {
        // Both versions have the same layout, so the version number is not looked at. The helper
        // passes a copy, and a failed read leaves the caller's record alone.
        return rxIn.Read(rxRead.m_uEventHash) && rxIn.Read(rxRead.m_iValue);
    });
}

void Tolva_Message_Spawn::Initialise(Tolva_Message_Spawn& rxRecord)
{
    std::memset(rxRecord.m_auWords, 0, sizeof(rxRecord.m_auWords));
    rxRecord.m_uGuid = Tolva_StaticMessage_StatePayloads_Local::kuNoGuid;
    rxRecord.m_bFirstSwitch = false;
    rxRecord.m_bSecondSwitch = false;
}
// Each version adds to the one before. With the version word, version 0 takes 12 bytes, 1 takes
// 16, 2 takes 20, and 3 to 5 take 24 including padding; a later one takes 22, having no padding.
// Fields that a version lacks keep the values already in the record.
bool Tolva_Message_Spawn::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_Spawn& rxRecord)
{
    return Tolva_StaticMessage_PayloadReading::ReadVersionsUpTo(rxStream, kuVersion, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, Tolva_Message_Spawn& rxRead) {
        unsigned int const uWords = uVersion == 0 ? 2u : 3u;
        // The results of the single reads are dropped here; the IsOk at the end answers for all of
        // them.
        for (unsigned int u = 0; u < uWords; ++u)
            rxIn.Read(rxRead.m_auWords[u]);
        if (uVersion >= 2)
            rxIn.Read(rxRead.m_uGuid);
        if (uVersion >= 3)
            rxIn.ReadBool(rxRead.m_bFirstSwitch);
        if (uVersion >= 4)
            rxIn.ReadBool(rxRead.m_bSecondSwitch);
        // The padding brings the stored switches up to four bytes: one switch and 3 bytes in
        // version 3, two switches and 2 bytes in versions 4 and 5.
        if (uVersion == 3)
            rxIn.Skip(3);
        else if (uVersion == 4 || uVersion == 5)
            rxIn.Skip(2);
        return rxIn.IsOk();
    });
}
void Tolva_Message_Spawn::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_Spawn const& rxRecord)
{
    // The fields go out in the reader's order with no padding after the switches, the form it
    // takes for versions above 5. A change to this layout needs a new version and a matching
    // branch in the reader.
    rxStream << kuVersion << rxRecord.m_auWords[0] << rxRecord.m_auWords[1] << rxRecord.m_auWords[2] << rxRecord.m_uGuid
             << static_cast<unsigned char>(rxRecord.m_bFirstSwitch ? 1 : 0) << static_cast<unsigned char>(rxRecord.m_bSecondSwitch ? 1 : 0);
}

bool Tolva_Message_SpawnLimit::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_SpawnLimit& rxRecord)
{
    return Tolva_StaticMessage_PayloadReading::ReadVersionsUpTo(rxStream, kuVersion, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, Tolva_Message_SpawnLimit& rxRead) {
        // The relative word is stored only in version 1, ahead of the amount. Version 0 is the
        // amount alone and leaves m_iRelative at its earlier value, which is 0 after Initialise,
        // so the amount is then absolute.
        return (uVersion != 1 || rxIn.Read(rxRead.m_iRelative)) && rxIn.Read(rxRead.m_iAmount);
    });
}
void Tolva_Message_SpawnLimit::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_SpawnLimit const& rxRecord)
{
    rxStream << kuVersion << rxRecord.m_iRelative << rxRecord.m_iAmount;
}

// With these defaults the limit becomes 1 whatever it was before.
void Tolva_Message_SetMaxInPlay::Initialise(Tolva_Message_SetMaxInPlay& rxRecord)
{
    rxRecord.m_iRelative = 0;
    rxRecord.m_iAmount = 1;
}
int32_t Tolva_Message_SetMaxInPlay::GetNewLimit(int32_t iCurrentLimit) const
{
    // An absolute amount is returned as it stands; the clamp below applies to relative changes
    // only.
    if (m_iRelative == 0)
        return m_iAmount;
    int64_t const iLimit = Tolva_StaticMessage_StatePayloads_Local::ChangedLimit(iCurrentLimit, m_iAmount);
    // A relative change cannot go below 1: a limit of 3 with an amount of -5 gives -2 and so 1.
    // The clamp comes before the narrowing, so the cast does not lose bits.
    return static_cast<int32_t>(std::clamp<int64_t>(iLimit, 1, kiMaxLimit));
}

void Tolva_Message_SetMaxToSpawn::Initialise(Tolva_Message_SetMaxToSpawn& rxRecord)
{
    rxRecord.m_iRelative = 0;
    rxRecord.m_iAmount = 0;
}
int32_t Tolva_Message_SetMaxToSpawn::GetNewLimit(int32_t iCurrentLimit) const
{
    if (m_iRelative == 0)
        return m_iAmount;
    int64_t const iLimit = Tolva_StaticMessage_StatePayloads_Local::ChangedLimit(iCurrentLimit, m_iAmount);
    // Only a negative result means no limit: 4 with an amount of -6 gives -2 and returns
    // kiNoLimit, while 4 with -4 returns 0.
    if (iLimit < 0)
        return kiNoLimit;
    return static_cast<int32_t>(std::min<int64_t>(iLimit, kiMaxLimit));
}

// The message's data length must already hold the stored length when this is called, since it
// decides whether there is an expression to read. A version above kuVersion returns true with the
// payload untouched.
bool Tolva_Message_Expression::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_StaticMessage& rxMessage)
{
    using namespace Tolva_StaticMessage_StatePayloads_Local;
    Tolva_RecordReader xIn(rxStream);
    uint32_t uVersion = 0;
    if (!xIn.Read(uVersion))
        return false;
    if (uVersion > kuVersion)
        return true;
    // Taken before anything below reallocates the payload.
    unsigned int const uStoredLength = rxMessage.m_usDataLength;
    if (uVersion == 0)
    {
        // The stored length counts the version word.
        if (uStoredLength < kuVersionWordBytes)
        {
            Tolva_CommandConsole::Printf("Static message %u: expression of stored length %u shorter than its version word; not read",
                                         rxMessage.m_usMessageID, uStoredLength);
            return false;
        }
        // The version word was all there was, so the message ends up with no payload.
        if (uStoredLength == kuVersionWordBytes)
        {
            rxMessage.DeallocateMessageData();
            return true;
        }
        // A stored length of 20 leaves 16 bytes for the expression and its padding.
        // UpdateMessageWithExpression replaces this buffer once the expression has been read.
        rxMessage.AllocateMessageData(uStoredLength - kuVersionWordBytes, true);
    }
    else if (uStoredLength < kuMinExpressionBytes)
        return true;

    Tolva_Any_Expression xExpression;
    // The version 0 padding is counted from here, after the version word, not from the start of
    // the stream.
    unsigned int const uStart = xIn.GetPosition();
    // A damaged expression (the expression reader says why) refuses the
    // message rather than leave it a payload that is no expression.
    if (!xExpression.ReadFromRecord(xIn))
        return false;
    // Version 0 pads the expression to a multiple of 4 bytes. One of 10 bytes skips 2; one of 12
    // skips none, because the outer remainder turns 4 into 0.
    if (uVersion == 0 && !xIn.Skip((4u - (xIn.GetPosition() - uStart) % 4u) % 4u))
        return false;
    // Writing the expression out again drops the padding and sizes the payload to the expression
    // itself.
    return UpdateMessageWithExpression(rxMessage, xExpression);
}

void Tolva_Message_Expression::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_StaticMessage const& rxMessage)
{
    using namespace Tolva_StaticMessage_StatePayloads_Local;
    rxStream << kuVersion;
    Tolva_Any_Expression xExpression;
    // Without a readable expression the stored form is the version word alone.
    if (rxMessage.GetData() && rxMessage.m_usDataLength >= kuMinExpressionBytes && ReadExpression(rxMessage, xExpression))
        xExpression.WriteToChunkStream(rxStream);
}

bool Tolva_Message_Expression::UpdateMessageWithExpression(Tolva_StaticMessage& rxMessage, Tolva_Any_Expression const& rxExpression)
{
    // The first pass only counts bytes, as the payload has to be allocated at its exact size
    // before the second pass writes into it.
    Tolva_Chunk_Dummy_Stream xCounter;
    rxExpression.WriteToChunkStream(xCounter);
    unsigned int const uSize = xCounter.GetPosition();
    // 65535 bytes is the longest payload accepted. The test comes before the old payload is
    // released, so a refused expression leaves the message as it was.
    if (uSize > 0xFFFFu)
    {
        Tolva_CommandConsole::Printf("Static message %u: expression of %u bytes too long for a payload", rxMessage.m_usMessageID, uSize);
        return false;
    }
    rxMessage.DeallocateMessageData();
    rxMessage.AllocateMessageData(uSize, true);
    if (uSize == 0)
        return true;
    Tolva_Chunk_Memory_Stream xOut(static_cast<void*>(rxMessage.GetData()), uSize);
    rxExpression.WriteToChunkStream(xOut);
    return true;
}

// Returns false for a message without a payload; otherwise the stream is bounded by the payload's
// length and the expression's own reader decides the result.
bool Tolva_Message_Expression::ReadExpression(Tolva_StaticMessage const& rxMessage, Tolva_Any_Expression& rxExpression)
{
    if (!rxMessage.GetData() || rxMessage.m_usDataLength == 0)
        return false;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxMessage.GetData()), rxMessage.m_usDataLength);
    return rxExpression.ReadFromChunkStream(xIn);
}

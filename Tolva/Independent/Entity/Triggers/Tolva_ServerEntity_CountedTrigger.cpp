/*
 * Keeps a bounded counter and sends message blocks when the counter crosses their thresholds.
 * Triggers and counter messages change the count, and the ones that announce it hand the old and
 * new values to TriggerMessages, which picks the enabled blocks crossed on the way and fires them.
 * Firing can run receivers that call back into this entity, so its own state is settled before
 * anything is sent. Limits apply to counting, setting and loading, with a negative limit meaning
 * none. Loading builds a new block array aside and swaps it in only once the whole record has been
 * read.
 */
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_CountedTrigger.h"

#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Entity/ConsoleVar/Tolva_ServerEntity_ConsoleVar.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_TriggerPayloads.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_EntityFromRecord.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ActivatableRules.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_LevelLogicRecord.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_TriggerMessagePayload.h"

#include <algorithm>
#include <climits>
#include <new>

namespace Tolva_ServerEntity_CountedTrigger_Local
{
namespace
{
// The texts match but the uses differ: this one labels record errors, the other goes to the
// payload reader.
constexpr char kszRecord[] = "Counted trigger";
constexpr char kszReceiver[] = "Counted trigger";

// A count that does not fit 32 bits stops at the end of the range: a wrap
// would carry the counter across every threshold at once.
int Saturate(long long llValue)
{
    return static_cast<int>(std::clamp<long long>(llValue, INT_MIN, INT_MAX));
}
} // namespace
} // namespace Tolva_ServerEntity_CountedTrigger_Local

Tolva_ServerEntity_CountedTrigger::Tolva_ServerEntity_CountedTrigger(unsigned short usClassID, bool bActive)
    : Tolva_ServerEntity_Trigger(usClassID, bActive)
{
}

Tolva_ServerEntity_CountedTrigger::Tolva_ServerEntity_CountedTrigger(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerEntity_Trigger(usClassID, uGuid)
{
}

Tolva_Entity_Server* Tolva_ServerEntity_CountedTrigger::Create(unsigned int uGuid)
{
    return new (std::nothrow) Tolva_ServerEntity_CountedTrigger(kusClassID, uGuid);
}

void Tolva_ServerEntity_CountedTrigger::RegisterClass()
{
    // A refused registration leaves the count hook alone as well, since the hook's unchecked cast
    // is valid only for objects of this class.
    if (!Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr))
        return;
    // Entities of this class identifier are counted triggers only while
    // this class holds the registration (the game's row would win).
    Tolva_ServerEntity_ConsoleVar::s_pfnGetCount = [](Tolva_Entity_Server const& rxEntity, int& riCount) {
        riCount = static_cast<Tolva_ServerEntity_CountedTrigger const&>(rxEntity).GetCounter();
        return true;
    };
}

Tolva_Entity_Server* Tolva_ServerEntity_CountedTrigger::CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_EntityFromRecord<Tolva_ServerEntity_CountedTrigger>(rxStream, kusClassID, uGuid);
}

bool Tolva_ServerEntity_CountedTrigger::IsBaseOrDerivativeOf(unsigned short usClassID) const
{
    // Accepting both identifiers lets a subclass registered under its own number still pass as a
    // counted trigger.
    return usClassID == kusClassID || usClassID == GetClassID();
}

// Takes a wide value so that callers can add before limiting. The maximum is applied last and wins
// if the two limits contradict each other. With limits 0 and 10, a wanted 14 becomes 10; with both
// negative only the 32-bit range holds it.
int Tolva_ServerEntity_CountedTrigger::Clamp(long long llValue) const
{
    if (m_iMinimum >= 0)
        llValue = std::max<long long>(llValue, m_iMinimum);
    if (m_iMaximum >= 0)
        llValue = std::min<long long>(llValue, m_iMaximum);
    return Tolva_ServerEntity_CountedTrigger_Local::Saturate(llValue);
}

bool Tolva_ServerEntity_CountedTrigger::HandleMessage(Tolva_Message const* pxMessage)
{
    using namespace Tolva_ServerEntity_CountedTrigger_Local;
    if (Tolva_ActivatableRules::IsSwallowingMessages(*this))
        return true;
    // There is no identifier to switch on, so the base class decides what an absent message means.
    if (!pxMessage)
        return Tolva_ServerEntity_Trigger::HandleMessage(pxMessage);
    switch (pxMessage->usMsgID)
    {
    case kusMsgZero:
        // Zeroing goes past Clamp and the blocks. With a minimum of 3 the counter still becomes 0,
        // and the next OnUnTrigger brings it up to 3.
        m_iCounter = 0;
        return true;
    case kusMsgSetCounter:
    case kusMsgAddCounter:
    {
        Tolva_Message_CountedTrigger_SetCounter xPayload;
        // An unreadable payload still counts as handled, so the message is dropped here without
        // changing anything and is not offered to the base class.
        if (!Tolva_TriggerMessagePayload::Read(*pxMessage, xPayload, kszReceiver))
            return true;
        int const iOld = m_iCounter;
        long long const llWanted =
            pxMessage->usMsgID == kusMsgSetCounter ? xPayload.m_iValue : static_cast<long long>(m_iCounter) + xPayload.m_iValue;
        m_iCounter = Clamp(llWanted);
        if (m_iCounter != iOld && xPayload.m_bSendOnChange)
            TriggerMessages(xPayload.m_bCountFromPreviousValue ? iOld : Saturate(static_cast<long long>(m_iCounter) - 1), m_iCounter);
        return true;
    }
    case kusMsgEnableBlock:
    case kusMsgDisableBlock:
    {
        Tolva_Message_CountedTrigger_MessageHash xPayload;
        if (!Tolva_TriggerMessagePayload::Read(*pxMessage, xPayload, kszReceiver))
            return true;
        for (unsigned int u = 0; u < m_uBlockCount; ++u)
        {
            Tolva_CountedTrigger_MessageBlock& rxBlock = m_pxBlocks[u];
            if (rxBlock.uNameHash != xPayload.m_uMessageHash)
                continue;
            if (pxMessage->usMsgID == kusMsgEnableBlock)
                rxBlock.usFlags |= Tolva_CountedTrigger_MessageBlock::kusEnabled;
            else
                rxBlock.usFlags &= static_cast<unsigned short>(~Tolva_CountedTrigger_MessageBlock::kusEnabled);
            // Only the first block with this name hash is changed; a later one sharing the hash is
            // not reached.
            break;
        }
        return true;
    }
    case kusMsgSetTriggerCount:
    {
        Tolva_Message_CountedTrigger_SetTriggerCount xPayload;
        if (!Tolva_TriggerMessagePayload::Read(*pxMessage, xPayload, kszReceiver))
            return true;
        for (unsigned int u = 0; u < m_uBlockCount; ++u)
        {
            if (m_pxBlocks[u].uNameHash == xPayload.m_uMessageHash)
            {
                // Goes through the setter, because moving a threshold under the current count can
                // itself fire the block.
                SetTriggerCount(u, xPayload.m_iTriggerCount);
                break;
            }
        }
        return true;
    }
    default:
        return Tolva_ServerEntity_Trigger::HandleMessage(pxMessage);
    }
}

void Tolva_ServerEntity_CountedTrigger::Fire(Tolva_CountedTrigger_MessageBlock& rxBlock)
{
    // A block without the repeat flag is spent by firing. It is disabled before the send, so a
    // receiver that changes the counter cannot fire it a second time, and the block is not touched
    // after the send.
    if ((rxBlock.usFlags & Tolva_CountedTrigger_MessageBlock::kusRepeat) == 0)
        rxBlock.usFlags &= static_cast<unsigned short>(~Tolva_CountedTrigger_MessageBlock::kusEnabled);
    // The reference is copied first: a receiver may have the record read
    // again meanwhile, which replaces the block array.
    Tolva_Entity_StaticMessageBlock const xBlock = rxBlock.xBlock;
    xBlock.SendMessages(GetGuid(), 0.0f);
}

void Tolva_ServerEntity_CountedTrigger::TriggerMessages(int iFrom, int iTo)
{
    // An inactive trigger still counts, but the thresholds it crosses meanwhile are not made up
    // for on activation.
    if (!IsEntityActive())
        return;
    for (unsigned int u = 0; u < m_uBlockCount; ++u)
    {
        // The array and its count are looked up again on each pass, since Fire may have led to
        // their replacement. Do not hold a block reference across that call.
        Tolva_CountedTrigger_MessageBlock& rxBlock = m_pxBlocks[u];
        if ((rxBlock.usFlags & Tolva_CountedTrigger_MessageBlock::kusEnabled) == 0)
            continue;
        int const iThreshold = rxBlock.iThreshold;
        // The starting value is excluded and the final one included, in both directions. From 2 up
        // to 5 fires 3, 4 and 5; from 5 down to 2 fires 4, 3 and 2. Equal values cross nothing.
        bool const bCrossed = iTo >= iFrom ? (iFrom < iThreshold && iThreshold <= iTo) : (iTo <= iThreshold && iThreshold < iFrom);
        if (bCrossed)
            Fire(rxBlock);
    }
}

void Tolva_ServerEntity_CountedTrigger::SetTriggerCount(unsigned int uIndex, int iThreshold)
{
    if (uIndex >= m_uBlockCount)
        return;
    Tolva_CountedTrigger_MessageBlock& rxBlock = m_pxBlocks[uIndex];
    int const iOld = rxBlock.iThreshold;
    rxBlock.iThreshold = iThreshold;
    // Fires only if the change itself puts the threshold within reach: the count was below the old
    // one and is at or above the new one. With a count of 5, moving 8 to 4 fires, while 8 to 6 and
    // 3 to 5 do not.
    if (IsEntityActive() && (rxBlock.usFlags & Tolva_CountedTrigger_MessageBlock::kusEnabled) != 0 && m_iCounter >= iThreshold &&
        m_iCounter < iOld)
        Fire(rxBlock);
}

void Tolva_ServerEntity_CountedTrigger::OnTrigger()
{
    // At the maximum a trigger has no effect at all, so a block on that threshold is not sent
    // again by further triggers.
    if (m_iMaximum >= 0 && m_iCounter >= m_iMaximum)
        return;
    int const iOld = m_iCounter;
    m_iCounter = Tolva_ServerEntity_CountedTrigger_Local::Saturate(static_cast<long long>(m_iCounter) + 1);
    // The count stays put when it is already at the top of the 32-bit range, and then nothing was
    // crossed.
    if (m_iCounter != iOld)
        TriggerMessages(iOld, m_iCounter);
}

void Tolva_ServerEntity_CountedTrigger::OnUnTrigger()
{
    // Counting down sends no blocks. A count at or under the minimum is set to the minimum, which
    // can raise it.
    if (m_iMinimum < 0 || m_iCounter > m_iMinimum)
        m_iCounter = Tolva_ServerEntity_CountedTrigger_Local::Saturate(static_cast<long long>(m_iCounter) - 1);
    else
        m_iCounter = m_iMinimum;
}

bool Tolva_ServerEntity_CountedTrigger::GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const
{
    // The position is asked first, so a name it answers never reaches the counter or the base
    // class.
    if (m_xPosition.GetProperty(uNameHash, rxOut))
        return true;
    if (uNameHash == kuPropCounter)
    {
        rxOut = m_iCounter;
        return true;
    }
    return Tolva_ServerEntity_Trigger::GetProperty(uNameHash, rxOut, xArgument);
}

void Tolva_ServerEntity_CountedTrigger::SetBlocks(unsigned int uCount, Tolva_CountedTrigger_MessageBlock const* pxBlocks)
{
    Tolva_LevelLogicRecord::CopyList(m_pxBlocks, m_uBlockCount, uCount, pxBlocks);
}

bool Tolva_ServerEntity_CountedTrigger::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_ServerEntity_CountedTrigger_Local;
    if (!Tolva_ServerEntity_Trigger::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    int iVersion = 0;
    if (!Tolva_LevelLogicRecord::ReadVersion(xIn, iVersion, kszRecord))
        return false;
    // Records below version 3 supply nothing that is kept here; the counter, limits and blocks
    // stay as they were.
    if (iVersion < 3)
    {
        SetNeverUpdates(true);
        return true;
    }
    int iCounter = 0;
    if (!xIn.Read(iCounter))
        return Tolva_LevelLogicRecord::CutShort(kszRecord, iVersion);
    Tolva_Vector_3 xPosition(0.0f, 0.0f, 0.0f);
    bool bHasPosition = false;
    if (iVersion >= 5 && (!xIn.ReadBool(bHasPosition) || !xIn.Read(xPosition)))
        return Tolva_LevelLogicRecord::CutShort(kszRecord, iVersion);
    unsigned int uCount = 0;
    if (!Tolva_LevelLogicRecord::ReadCount(xIn, uCount, 12, kszRecord))
        return false;
    // Owned locally until the end, so every early return frees the new array and leaves the old
    // one in use.
    std::unique_ptr<Tolva_CountedTrigger_MessageBlock[]> pxBlocks(uCount ? new (std::nothrow) Tolva_CountedTrigger_MessageBlock[uCount]
                                                                         : nullptr);
    if (uCount && !pxBlocks)
    {
        Tolva_CommandConsole::Printf("%s record: no memory for %u blocks", kszRecord, uCount);
        return false;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_CountedTrigger_MessageBlock& rxBlock = pxBlocks[u];
        if (!xIn.Read(rxBlock.uNameHash) || !xIn.Read(rxBlock.iThreshold) || !rxBlock.xBlock.ReadFromRecord(xIn, false) ||
            !xIn.Read(rxBlock.usFlags))
            return Tolva_LevelLogicRecord::CutShort(kszRecord, iVersion);
    }
    if (!Tolva_LevelLogicRecord::SkipExtra(xIn, kszRecord))
        return false;
    // Version 3 has no limits, so the entity's present ones are the defaults and survive the load.
    int iMaximum = m_iMaximum;
    int iMinimum = m_iMinimum;
    if (iVersion >= 4 && (!xIn.Read(iMaximum) || !xIn.Read(iMinimum)))
        return Tolva_LevelLogicRecord::CutShort(kszRecord, iVersion);
    // The limits must be in place before Clamp, which reads them from the members: a stored count
    // of 9 with a stored maximum of 5 loads as 5. Loading assigns the counter directly and fires
    // no block.
    m_iMinimum = iMinimum;
    m_iMaximum = iMaximum;
    m_iCounter = Clamp(iCounter);
    m_xPosition = Tolva_LevelLogicPosition(xPosition, bHasPosition);
    m_pxBlocks = std::move(pxBlocks);
    m_uBlockCount = uCount;
    SetNeverUpdates(true);
    return true;
}

void Tolva_ServerEntity_CountedTrigger::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_ServerEntity_Trigger::WriteToChunkStream(rxStream);
    rxStream << kiRecordVersion << m_iCounter << HasPosition() << GetPosition().x << GetPosition().y << GetPosition().z << m_uBlockCount;
    for (unsigned int u = 0; u < m_uBlockCount; ++u)
    {
        // The flags come after the message block, not beside the threshold; the reader takes the
        // four fields in this same order.
        Tolva_CountedTrigger_MessageBlock const& rxBlock = m_pxBlocks[u];
        rxStream << rxBlock.uNameHash << rxBlock.iThreshold;
        rxBlock.xBlock.WriteToChunkStream(rxStream);
        rxStream << rxBlock.usFlags;
    }
    // The 0 fills the place where the reader calls SkipExtra. It is an int literal, and its type
    // decides which stream operator writes it. The maximum goes before the minimum, as it is read.
    rxStream << 0 << m_iMaximum << m_iMinimum;
}

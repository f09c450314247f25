/*
 * Plays a list of timed message blocks against a timer. Update and the timer messages go through
 * SetTimer, which fires the entries that a forward move passes and then stops or wraps the
 * timeline. Intervals include their start and exclude their end, so consecutive steps neither skip
 * an entry nor fire it twice. The latest entry time is cached and a negative value marks it stale,
 * so code that changes entry times or replaces the list must reset it. Restarting and loading
 * write the timer directly and therefore fire nothing themselves.
 */
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_TimelineTrigger.h"

#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_TriggerPayloads.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_EntityFromRecord.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_LevelLogicRecord.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_TriggerMessagePayload.h"

#include <algorithm>
#include <cmath>
#include <new>

Tolva_EntityHashTable<Tolva_ServerEntity_TimelineTrigger> Tolva_ServerEntity_TimelineTrigger::s_xList(8);

namespace Tolva_ServerEntity_TimelineTrigger_Local
{
namespace
{
constexpr char kszName[] = "Timeline trigger";
// Versions from here on put the version word before the activatable record.
constexpr int kiFirstLeadingVersion = 1000;
} // namespace
} // namespace Tolva_ServerEntity_TimelineTrigger_Local

Tolva_ServerEntity_TimelineTrigger::Tolva_ServerEntity_TimelineTrigger(unsigned short usClassID)
    : Tolva_ServerEntity_Activatable(usClassID, true)
{
    // The base constructor has run by now, so the entity is complete enough to be listed; the
    // destructor takes it out again under its guid.
    s_xList.AddEntity(this);
}

Tolva_ServerEntity_TimelineTrigger::Tolva_ServerEntity_TimelineTrigger(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerEntity_Activatable(usClassID, uGuid)
{
    s_xList.AddEntity(this);
}

Tolva_ServerEntity_TimelineTrigger::~Tolva_ServerEntity_TimelineTrigger() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity_Server* Tolva_ServerEntity_TimelineTrigger::Create(unsigned int uGuid)
{
    return new (std::nothrow) Tolva_ServerEntity_TimelineTrigger(kusClassID, uGuid);
}

void Tolva_ServerEntity_TimelineTrigger::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr);
}

Tolva_Entity_Server* Tolva_ServerEntity_TimelineTrigger::CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_EntityFromRecord<Tolva_ServerEntity_TimelineTrigger>(rxStream, kusClassID, uGuid);
}

bool Tolva_ServerEntity_TimelineTrigger::IsBaseOrDerivativeOf(unsigned short usClassID) const
{
    return usClassID == kusClassID || usClassID == GetClassID();
}

// Linear search in which the first match wins, so a later entry with the same hash can't be
// reached by message. On a miss it returns null and leaves ruIndex untouched.
Tolva_TimelineTrigger_MessageBlock* Tolva_ServerEntity_TimelineTrigger::FindEntry(unsigned int uHash, unsigned int& ruIndex) const
{
    for (unsigned int u = 0; u < m_uEntryCount; ++u)
    {
        if (m_pxEntries[u].uNameHash == uHash)
        {
            ruIndex = u;
            return &m_pxEntries[u];
        }
    }
    return nullptr;
}

bool Tolva_ServerEntity_TimelineTrigger::HandleMessage(Tolva_Message const* pxMessage)
{
    using namespace Tolva_ServerEntity_TimelineTrigger_Local;
    if (!pxMessage)
        return Tolva_ServerEntity_Activatable::HandleMessage(pxMessage);
    switch (pxMessage->usMsgID)
    {
    case kusMsgRestart:
        // Written directly instead of through SetTimer, so the jump fires nothing. An entry at
        // time 0 goes with the next step, whose interval starts at 0. The pause flag stays as it
        // was.
        m_fTimer = 0.0f;
        SetEntityActive(true);
        return true;
    case kusMsgSetTimer:
    case kusMsgAddTime:
    {
        Tolva_Message_Time xPayload;
        // Going through SetTimer means that a forward jump on a running timeline fires the entries
        // it passes, while a jump back fires none.
        if (Tolva_TriggerMessagePayload::Read(*pxMessage, xPayload, kszName) &&
            Tolva_TriggerMessagePayload::IsUsableTime(xPayload.m_fTime, *pxMessage, kszName))
            SetTimer(pxMessage->usMsgID == kusMsgSetTimer ? xPayload.m_fTime : m_fTimer + xPayload.m_fTime);
        return true;
    }
    case kusMsgPause:
        m_uFlags |= kuFlagPaused;
        return true;
    case kusMsgResume:
        m_uFlags &= ~kuFlagPaused;
        return true;
    case kusMsgEnableEntry:
    case kusMsgDisableEntry:
    {
        Tolva_Message_TimelineTrigger xPayload;
        unsigned int uIndex = 0;
        if (!Tolva_TriggerMessagePayload::Read(*pxMessage, xPayload, kszName))
            return true;
        // An unknown hash changes nothing, yet the message counts as handled. The cached latest
        // time stays valid, because it takes in disabled entries too.
        if (Tolva_TimelineTrigger_MessageBlock* const pxEntry = FindEntry(xPayload.m_uEventHash, uIndex))
        {
            if (pxMessage->usMsgID == kusMsgEnableEntry)
                pxEntry->usFlags |= Tolva_TimelineTrigger_MessageBlock::kusEnabled;
            else
                pxEntry->usFlags &= static_cast<unsigned short>(~Tolva_TimelineTrigger_MessageBlock::kusEnabled);
        }
        return true;
    }
    case kusMsgSetTriggerTime:
    case kusMsgAddToTriggerTime:
    {
        Tolva_Message_TimelineTrigger_EventTime xPayload;
        unsigned int uIndex = 0;
        if (!Tolva_TriggerMessagePayload::Read(*pxMessage, xPayload, kszName) ||
            !Tolva_TriggerMessagePayload::IsUsableTime(xPayload.m_fTime, *pxMessage, kszName))
            return true;
        // The lookup is needed for the index as well as for the old time that a relative move
        // starts from.
        if (Tolva_TimelineTrigger_MessageBlock const* const pxEntry = FindEntry(xPayload.m_uEventHash, uIndex))
            SetTriggerTime(uIndex, pxMessage->usMsgID == kusMsgSetTriggerTime ? xPayload.m_fTime : pxEntry->fTime + xPayload.m_fTime);
        return true;
    }
    default:
        return Tolva_ServerEntity_Activatable::HandleMessage(pxMessage);
    }
}

void Tolva_ServerEntity_TimelineTrigger::Update()
{
    // SetTimer stores the new time before it tests whether the timeline runs, so without this
    // check a paused or inactive timeline would still advance.
    if (IsRunning())
        SetTimer(m_fTimer + Tolva_Timers::GetGameTime());
}

float Tolva_ServerEntity_TimelineTrigger::GetMaxTriggerTime() const
{
    // A computed result is never below zero, so a negative value can only mean stale. An empty
    // list, or one with no time above zero, gives 0.
    if (m_fMaxTriggerTime < 0.0f)
    {
        float fMax = 0.0f;
        for (unsigned int u = 0; u < m_uEntryCount; ++u)
            fMax = std::max(fMax, m_pxEntries[u].fTime);
        m_fMaxTriggerTime = fMax;
    }
    return m_fMaxTriggerTime;
}

void Tolva_ServerEntity_TimelineTrigger::TriggerMessages(float fFrom, float fTo)
{
    for (unsigned int u = 0; u < m_uEntryCount; ++u)
    {
        Tolva_TimelineTrigger_MessageBlock const& rxEntry = m_pxEntries[u];
        // With steps [0, 0.5) and [0.5, 1), an entry at 0.5 fires in the second step only.
        if ((rxEntry.usFlags & Tolva_TimelineTrigger_MessageBlock::kusEnabled) != 0 && fFrom <= rxEntry.fTime && rxEntry.fTime < fTo)
        {
            // Sent from a local copy, so the send doesn't work on an array element that SetEntries
            // or a record read could replace meanwhile.
            Tolva_Entity_StaticMessageBlock const xBlock = rxEntry.xBlock;
            xBlock.SendMessages(GetGuid(), 0.0f);
        }
    }
}

void Tolva_ServerEntity_TimelineTrigger::SetTimer(float fTime)
{
    // The old time is the start of the interval to fire, so it must be saved before the timer is
    // overwritten.
    float const fOld = m_fTimer;
    m_fTimer = fTime;
    // The timer has moved even when this returns. A paused, inactive or empty timeline, or a move
    // that isn't forward, just fires nothing.
    if (!IsRunning() || !(fOld < fTime))
        return;
    bool const bLoop = (m_uFlags & kuFlagLoop) != 0;
    float const fMax = GetMaxTriggerTime();
    // The comparison is strict because an interval leaves out its end. With the last entry at 10,
    // a step from 9.75 to 10 neither fires it nor stops; the step from 10 to 10.25 does both.
    // TriggerMessages doesn't test for activity, so the last entries still go after the
    // switch-off.
    if (!bLoop && m_fTimer > fMax)
        SetEntityActive(false);
    TriggerMessages(fOld, m_fTimer);
    // Activity and timer are read again because the blocks just sent may have switched the
    // timeline off or moved its timer.
    if (bLoop && IsEntityActive() && m_fTimer > fMax)
    {
        if (fMax > 0.0f)
        {
            // With the last entry at 10, a timer of 10.5 wraps to 0.5 and the entries in [0, 0.5)
            // fire in the same step. A timer of 25 wraps to 5, and the whole pass skipped in
            // between is not replayed.
            m_fTimer = std::fmod(m_fTimer, fMax);
            TriggerMessages(0.0f, m_fTimer);
        }
        else
            m_fTimer = 0.0f;
    }
}

void Tolva_ServerEntity_TimelineTrigger::SetTriggerTime(unsigned int uIndex, float fTime)
{
    if (uIndex >= m_uEntryCount)
        return;
    Tolva_TimelineTrigger_MessageBlock& rxEntry = m_pxEntries[uIndex];
    float const fOld = rxEntry.fTime;
    rxEntry.fTime = fTime;
    m_fMaxTriggerTime = -1.0f;
    // Entries before the timer have had their turn and those at or after it are still to come.
    // With the timer at 5, a move from 8 to 3 would miss its turn and so fires here, while a move
    // from 2 to 3 does not. A move to exactly 5 is left to the next step.
    if (IsEntityActive() && (m_uFlags & kuFlagPaused) == 0 && fTime < m_fTimer && m_fTimer <= fOld &&
        (rxEntry.usFlags & Tolva_TimelineTrigger_MessageBlock::kusEnabled) != 0)
    {
        Tolva_Entity_StaticMessageBlock const xBlock = rxEntry.xBlock;
        xBlock.SendMessages(GetGuid(), 0.0f);
    }
}

void Tolva_ServerEntity_TimelineTrigger::SetEntries(unsigned int uCount, Tolva_TimelineTrigger_MessageBlock const* pxEntries)
{
    Tolva_LevelLogicRecord::CopyList(m_pxEntries, m_uEntryCount, uCount, pxEntries);
    // The timer and flags carry over to the new list; only the cached latest time is dropped.
    m_fMaxTriggerTime = -1.0f;
}

bool Tolva_ServerEntity_TimelineTrigger::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_ServerEntity_TimelineTrigger_Local;
    int iVersion = 0;
    // Peeking leaves the word in the stream, so in the older layout the activatable record can
    // still read it as its own first word.
    bool const bLeading = rxStream.PeekInt() >= kiFirstLeadingVersion;
    if (bLeading)
    {
        Tolva_RecordReader xIn(rxStream);
        if (!Tolva_LevelLogicRecord::ReadVersion(xIn, iVersion, kszName))
            return false;
    }
    if (!Tolva_ServerEntity_Activatable::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    if (!bLeading && !Tolva_LevelLogicRecord::ReadVersion(xIn, iVersion, kszName))
        return false;
    // For other versions the activatable part has been loaded, while the timer, entries and flags
    // keep their previous values.
    if (iVersion != 0 && iVersion != 1 && iVersion != 1000 && iVersion != 1001)
        return true;
    float fTimer = 0.0f;
    unsigned int uCount = 0;
    if (!xIn.Read(fTimer))
        return Tolva_LevelLogicRecord::CutShort(kszName, iVersion);
    if (!Tolva_LevelLogicRecord::ReadCount(xIn, uCount, 12, kszName))
        return false;
    // Entries are read into a local array, so a failure further down frees it and leaves the
    // current list in place. A count of zero leaves the pointer null, which the loops never touch.
    std::unique_ptr<Tolva_TimelineTrigger_MessageBlock[]> pxEntries(uCount ? new (std::nothrow) Tolva_TimelineTrigger_MessageBlock[uCount]
                                                                           : nullptr);
    if (uCount && !pxEntries)
    {
        Tolva_CommandConsole::Printf("%s record: no memory for %u entries", kszName, uCount);
        return false;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_TimelineTrigger_MessageBlock& rxEntry = pxEntries[u];
        if (!xIn.Read(rxEntry.uNameHash) || !xIn.Read(rxEntry.fTime) || !rxEntry.xBlock.ReadFromRecord(xIn, iVersion < 1001) ||
            !xIn.Read(rxEntry.usFlags))
            return Tolva_LevelLogicRecord::CutShort(kszName, iVersion);
        if (!Tolva_LevelLogicRecord::CheckTime(rxEntry.fTime, kszName))
            return false;
    }
    unsigned int uFlags = 0;
    // Versions 1000 and 1001 pass this test as well; version 0 alone has no flags word and ends up
    // with flags 0.
    if (iVersion >= 1 && !xIn.Read(uFlags))
        return Tolva_LevelLogicRecord::CutShort(kszName, iVersion);
    if (!Tolva_LevelLogicRecord::SkipExtra(xIn, kszName) || !Tolva_LevelLogicRecord::CheckTime(fTimer, kszName))
        return false;
    // Nothing can fail from here on, so the timer, list, count and flags change together.
    m_fTimer = fTimer;
    m_pxEntries = std::move(pxEntries);
    m_uEntryCount = uCount;
    m_uFlags = uFlags;
    m_fMaxTriggerTime = -1.0f;
    return true;
}

void Tolva_ServerEntity_TimelineTrigger::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // Has to come before the activatable record, because the reader recognises this layout by
    // peeking at the first word.
    rxStream << kuRecordVersion;
    Tolva_ServerEntity_Activatable::WriteToChunkStream(rxStream);
    rxStream << m_fTimer << m_uEntryCount;
    for (unsigned int u = 0; u < m_uEntryCount; ++u)
    {
        Tolva_TimelineTrigger_MessageBlock const& rxEntry = m_pxEntries[u];
        rxStream << rxEntry.uNameHash << rxEntry.fTime;
        rxEntry.xBlock.WriteToChunkStream(rxStream);
        rxStream << rxEntry.usFlags;
    }
    // The closing zero is the extra length that the reader passes to SkipExtra, here meaning that
    // no extra data follows.
    rxStream << m_uFlags << 0;
}

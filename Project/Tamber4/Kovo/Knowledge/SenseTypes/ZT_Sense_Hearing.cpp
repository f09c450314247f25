/*
 * Keeps a list of heard sounds as pooled knowledge records that the sense owns, and answers
 * queries over it. The base Update empties the list and refills it from the sound registry,
 * passing each entry through the cull tests, which the actor's sense bases on range, source and
 * allegiance. The actor's sense also takes records from add and remove messages and through
 * AddNewKnowledgeToList, and picks among them by flag, state and age. Records enter at the head,
 * and a pointer handed out is good until its record is removed or the list is rebuilt.
 */
#include "Project/Tamber4/Kovo/Knowledge/SenseTypes/ZT_Sense_Hearing.h"

#include "Project/Kovo/Knowledge/Kovo_Knowledge_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessage_Payloads.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_Sound_Registry.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Settings.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"
#include "Project/Kovo/Core/Kovo_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstring>

namespace ZT_Sense_Hearing_Local
{
namespace
{
typedef Kovo_Knowledge_System<ZT_Knowledge> Pool;
// Records in this state stay in the list, but FindExistingKnowledge of the actor,
// CalculateBestHearingKnowledge for ordinary sounds and the counting and by-type queries pass over
// them.
constexpr unsigned int kuStateGone = 3;

bool IsRicochet(unsigned int uType) { return uType == 3 || uType == 0x10003; }
bool IsGunfire(unsigned int uType) { return uType == 2 || uType == 0x10002; }

// Whether the candidate beats the kept record: a flagged one first, then
// (bGunfire) gunfire, then a state-1 record over a state-2 one, else the
// younger; the first found keeps ties.
bool Beats(ZT_Knowledge const& rxNew, ZT_Knowledge const* pxKept, bool bGunfire)
{
    if (!pxKept)
        return true;
    if (rxNew.m_bFlag != pxKept->m_bFlag)
        return rxNew.m_bFlag;
    if (bGunfire && IsGunfire(rxNew.m_uSubType) != IsGunfire(pxKept->m_uSubType))
        return IsGunfire(rxNew.m_uSubType);
    // State outranks age for this pair alone: a state-1 record aged 5 beats a state-2 record aged
    // 1. Any other pairing of states falls through to the age test.
    if (rxNew.m_uKnowledgeState == 1 && pxKept->m_uKnowledgeState == 2)
        return true;
    if (rxNew.m_uKnowledgeState == 2 && pxKept->m_uKnowledgeState == 1)
        return false;
    return rxNew.m_fAge < pxKept->m_fAge;
}

// The youngest listed record passing the test.
template <class F>
ZT_Knowledge* Youngest(std::vector<ZT_Knowledge*> const& rapxList, F const& fnKeep)
{
    // The strict comparison leaves the record nearer the head in place when ages are equal. The
    // result is null when nothing passes the test.
    ZT_Knowledge* pxBest = nullptr;
    for (ZT_Knowledge* pxRecord : rapxList)
        if (fnKeep(*pxRecord) && (!pxBest || pxRecord->m_fAge < pxBest->m_fAge))
            pxBest = pxRecord;
    return pxBest;
}
} // namespace
} // namespace ZT_Sense_Hearing_Local

// ---- The base sense ------------------------------------------------------------

ZT_Sense_Hearing::~ZT_Sense_Hearing() { DestroyAllKnowledge(); }

void ZT_Sense_Hearing::DestroyAllKnowledge()
{
    for (ZT_Knowledge*& rpxRecord : m_apxKnowledge)
        ZT_Sense_Hearing_Local::Pool::DestroyKnowledge(rpxRecord);
    // The entries no longer refer to live records after the loop, so the list must be emptied
    // before anything walks it again.
    m_apxKnowledge.clear();
}

// The new record becomes index 0 and every other index moves up by one. When the pool gives no
// record the list is unchanged and the result is null. The caller has to fill in the fields, the
// ID included.
ZT_Knowledge* ZT_Sense_Hearing::AddAtHead()
{
    ZT_Knowledge* const pxRecord = ZT_Sense_Hearing_Local::Pool::CreateKnowledge();
    if (pxRecord)
        m_apxKnowledge.insert(m_apxKnowledge.begin(), pxRecord);
    return pxRecord;
}

// The index must be below the list size, as it is not checked. Later records move down by one, so
// loops that remove while walking go from the back.
void ZT_Sense_Hearing::Remove(unsigned int uIndex)
{
    ZT_Sense_Hearing_Local::Pool::DestroyKnowledge(m_apxKnowledge[uIndex]);
    m_apxKnowledge.erase(m_apxKnowledge.begin() + uIndex);
}

ZT_Knowledge* ZT_Sense_Hearing::GetKnowledgeByID(unsigned int uID) const
{
    for (ZT_Knowledge* pxRecord : m_apxKnowledge)
        if (pxRecord->m_uID == uID)
            return pxRecord;
    return nullptr;
}

// Lowers the height by kfHeadHeight for the listed types and returns other positions unchanged.
// The argument itself is not altered.
Tolva_Vector_3 ZT_Sense_Hearing::GetPositionOffsetForSoundType(Tolva_Vector_3 const& rxPosition, unsigned int uType)
{
    Tolva_Vector_3 xAt = rxPosition;
    if (uType == 1 || uType == 0x10000 || uType == 0x10014 || uType == 0x10015 || uType == 0x10016)
        xAt.y -= kfHeadHeight;
    return xAt;
}

// Returns the match nearest the head, whatever its age or state. Type 0 accepts any type, and the
// third argument plays no part in this base version.
ZT_Knowledge* ZT_Sense_Hearing::FindExistingKnowledge(unsigned int uGuid, unsigned int uType, unsigned int)
{
    for (ZT_Knowledge* pxRecord : m_apxKnowledge)
        if (pxRecord->m_uTargetGuid == uGuid && (uType == 0 || pxRecord->m_uSubType == uType))
            return pxRecord;
    return nullptr;
}

bool ZT_Sense_Hearing::ShouldCullSound(unsigned int uType, unsigned int uOwnerGuid, Tolva_Vector_3 const& rxPosition)
{
    // The range test gets the squared distance, which spares a square root for each sound. The
    // masking query below runs only for sounds that pass these three tests.
    if (ShouldCullOnSource(uType, uOwnerGuid) || ShouldCullOnRange(uType, (rxPosition - m_xListeningPosition).MagnitudeSqd()) ||
        ShouldCullOnType(uType))
        return true;
    // These two types are still subject to source, range and type, but not to masking.
    if (uType == 0x1000D || uType == 0x10010)
        return false;
    ZT_ServerEntity_PhysicalObject const* const pxActor = ZT_ServerEntity_PhysicalObject::Find(m_rxKnowledgeSystem.GetOwnerGuid());
    // Masking is judged at the owner's position; with no server object for the owner the sound is
    // kept.
    return pxActor && Kovo_Project_Neighbours::Get().ShouldMaskSoundType(pxActor->GetPosition(), uType);
}

void ZT_Sense_Hearing::Update()
{
    // Emptying comes before the early return, so a sense that is switched off holds no old sounds.
    // Records from before the update must not be used after it, and a sound that is still in the
    // registry gets a fresh record with a new ID.
    DestroyAllKnowledge();
    auto const* const pxRegistry = dynamic_cast<Kovo_Project_Sound_Registry const*>(Kovo_System::GetSoundRegistry());
    // Either factor at zero silences the sense. The cast also gives null when the registry is
    // absent or is not the project's kind.
    if (m_fFirstFactor * m_fSecondFactor == 0.0f || !pxRegistry)
        return;
    // Newest first in the registry; each new record goes to the head.
    for (Kovo_Project_Sound_Registry::Entry const& rxEntry : pxRegistry->GetProjectEntries())
    {
        if (ShouldCullSound(rxEntry.uType, rxEntry.uOwnerGuid, rxEntry.xPosition))
            continue;
        ZT_Knowledge* const pxRecord = AddAtHead();
        // With the registry running newest first, running out of records here drops the older
        // sounds.
        if (!pxRecord)
            return;
        pxRecord->m_uID = ZT_Sense_Hearing_Local::Pool::TakeNextKnowledgeID();
        pxRecord->m_uTargetGuid = rxEntry.uOwnerGuid;
        pxRecord->m_uTargetClass = rxEntry.uClassID;
        pxRecord->m_iSense = kiSenseHearing;
        pxRecord->m_uSubType = rxEntry.uType;
        // The main position carries the head-height offset, while the secondary position, distance
        // and direction use the sound's raw position.
        pxRecord->m_xPosition = GetPositionOffsetForSoundType(rxEntry.xPosition, rxEntry.uType);
        pxRecord->m_xSecondaryPosition = rxEntry.xPosition;
        Tolva_Vector_3 const xTo = rxEntry.xPosition - m_xListeningPosition;
        pxRecord->m_fDistance = xTo.Magnitude();
        // The guard avoids dividing by zero for a sound at the listening point, whose direction
        // stays the zero vector. An offset of (3, 0, 4) gives distance 5 and direction (0.6, 0,
        // 0.8).
        pxRecord->m_xDirection = pxRecord->m_fDistance > 0.0f ? xTo * (1.0f / pxRecord->m_fDistance) : xTo;
        pxRecord->m_fLastSeenStamp = 0.0f;
        pxRecord->m_uSecondRelatedGuid = rxEntry.uSourceGuid;
    }
}

void ZT_Sense_Hearing::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The reader depends on this order: version, both factors, count, then the records from the
    // head on.
    rxStream << kuRecordVersion << m_fFirstFactor << m_fSecondFactor << static_cast<int>(m_apxKnowledge.size());
    for (ZT_Knowledge const* pxRecord : m_apxKnowledge)
        pxRecord->WriteToChunkStream(rxStream);
}

bool ZT_Sense_Hearing::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace ZT_Sense_Hearing_Local;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion) || uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Hearing sense: record refused: cut short or version %u", uVersion);
        return false;
    }
    // Values go into locals first, so a refused record leaves the factors and the list untouched.
    float fFirst = m_fFirstFactor;
    float fSecond = m_fSecondFactor;
    int iCount = 0;
    // Version 1 carries the first factor and the record list. Any other accepted version holds
    // just the second factor, and the first factor and current list are then kept.
    if (uVersion == 1)
        xIn.Read(fFirst);
    xIn.Read(fSecond);
    if (uVersion == 1)
        xIn.Read(iCount);
    // The count is checked against the bytes left, at four or more per record, before any record
    // is made: a count of 100 needs at least 400 bytes. The sign test comes first because -1 would
    // turn into 4294967295 in the cast.
    if (!xIn.IsOk() || iCount < 0 || !xIn.HasRoomFor(static_cast<unsigned int>(iCount), 4))
    {
        Tolva_CommandConsole::Printf("Hearing sense: record refused: cut short or a count of %d past the bytes left", iCount);
        return false;
    }
    std::vector<ZT_Knowledge*> apxRead;
    for (int i = 0; i < iCount; ++i)
    {
        ZT_Knowledge* pxRecord = Pool::CreateKnowledge();
        if (!pxRecord)
            break;
        if (!pxRecord->ReadFromChunkStream(rxStream))
        {
            // The failed record is not yet in apxRead, so it goes back to the pool separately from
            // those already read.
            Pool::DestroyKnowledge(pxRecord);
            for (ZT_Knowledge*& rpxRead : apxRead)
                Pool::DestroyKnowledge(rpxRead);
            Tolva_CommandConsole::Printf("Hearing sense: record refused: a knowledge record is cut short");
            return false;
        }
        apxRead.insert(apxRead.begin(), pxRecord);
    }
    m_fFirstFactor = fFirst;
    m_fSecondFactor = fSecond;
    if (uVersion == 1)
    {
        DestroyAllKnowledge();
        // The swap hands ownership of the records to the sense and leaves apxRead empty.
        m_apxKnowledge.swap(apxRead);
    }
    return true;
}

// ---- The actor's sense ------------------------------------------------------------

ZT_Sense_Hearing_Actor::ZT_Sense_Hearing_Actor(ZT_Knowledge_System_Actor& rxKnowledgeSystem) : ZT_Sense_Hearing(rxKnowledgeSystem)
{
    // Update multiplies the two factors, so with this one at 1 the second alone decides whether
    // the actor hears.
    m_fFirstFactor = 1.0f;
}

ZT_Knowledge_System_Actor& ZT_Sense_Hearing_Actor::GetActorKnowledgeSystem() const
{
    // The constructor accepts nothing but a ZT_Knowledge_System_Actor, so the base's reference is
    // known to be one and the cast needs no runtime check.
    return static_cast<ZT_Knowledge_System_Actor&>(m_rxKnowledgeSystem);
}

bool ZT_Sense_Hearing_Actor::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // Consumes the leading word that the actor's writer puts before the base record. Its value is
    // ignored, but it must be read or the base would take it for the version.
    Tolva_RecordReader xIn(rxStream);
    unsigned int uIgnored = 0;
    if (!xIn.Read(uIgnored))
    {
        Tolva_CommandConsole::Printf("Hearing sense: record cut short");
        return false;
    }
    return ZT_Sense_Hearing::ReadFromChunkStream(rxStream);
}

void ZT_Sense_Hearing_Actor::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 0u;
    ZT_Sense_Hearing::WriteToChunkStream(rxStream);
}

bool ZT_Sense_Hearing_Actor::ShouldCullOnRange(unsigned int uType, float fDistanceSq)
{
    float const fRange = GetActorKnowledgeSystem().GetSettings().GetRangeForSoundType(uType);
    // Compares squares, and a sound exactly at the limit is kept: with a range of 10, a squared
    // distance of 100 is heard and 121 is culled.
    return fRange * fRange < fDistanceSq;
}

bool ZT_Sense_Hearing_Actor::ShouldCullOnSource(unsigned int uType, unsigned int uSource)
{
    unsigned int const uOwner = m_rxKnowledgeSystem.GetOwnerGuid();
    // The owner's own sounds are culled, except type 0x10005.
    if (uSource == uOwner)
        return uType != 0x10005;
    ZT_ServerEntity_PhysicalObject const* const pxSource = ZT_ServerEntity_PhysicalObject::Find(uSource);
    ZT_ServerEntity_PhysicalObject const* const pxOwner = ZT_ServerEntity_PhysicalObject::Find(uOwner);
    // These four types are heard whatever the allegiance. The sound is also kept when either
    // server object cannot be found, since allegiances cannot then be compared.
    if (!pxSource || !pxOwner || uType == 0x10005 || uType == 0x10006 || uType == 0x1000E || uType == 0x10012)
        return false;
    return pxSource->GetAllegianceID() == pxOwner->GetAllegianceID();
}

bool ZT_Sense_Hearing_Actor::HandleMessage(Tolva_Message const* pxMessage)
{
    // Null and unrelated messages go to the base. The two IDs handled here return true on every
    // path, even when nothing changes.
    if (!pxMessage || (pxMessage->usMsgID != kusMsgRemoveKnowledge && pxMessage->usMsgID != kusMsgAddKnowledge))
        return ZT_Sense_Hearing::HandleMessage(pxMessage);
    bool const bAdd = pxMessage->usMsgID == kusMsgAddKnowledge;
    // A payload shorter than its record does nothing.
    unsigned int const uNeeded = bAdd ? sizeof(ZT_Message_AddKnowledge) : sizeof(ZT_Message_RemoveKnowledge);
    if (!pxMessage->pData || pxMessage->uDataSize < uNeeded)
        return true;
    // Both payloads are copied into the add layout, so the sense value and the guid must sit at
    // the same offsets in both, and the remove payload must not be larger than the add one.
    ZT_Message_AddKnowledge xPayload{};
    std::memcpy(&xPayload, pxMessage->pData, uNeeded);
    if (xPayload.m_aiValues[0] != kiSenseHearing)
        return true;
    ZT_Knowledge_System_Actor& rxKnowledge = GetActorKnowledgeSystem();
    unsigned int const uGuid = rxKnowledge.GetResolvedGuid(xPayload.m_uGuid);
    if (!bAdd)
    {
        // Walking from the back keeps the indices still to be tested valid: removing index 1 of 3
        // moves only index 2, which has already been looked at.
        for (unsigned int u = static_cast<unsigned int>(m_apxKnowledge.size()); u-- > 0;)
            if (m_apxKnowledge[u]->m_uTargetGuid == uGuid)
                Remove(u);
        return true;
    }
    unsigned int uClass = 0;
    Tolva_Vector_3 xPosition, xEyes, xDirection;
    float fDistance = 0.0f;
    // Resolved before a record is made, so an unknown target does not leave a blank record at the
    // head.
    if (!rxKnowledge.GetClassificationAndPositions(uGuid, uClass, xPosition, xEyes, xDirection, fDistance))
        return true;
    ZT_Knowledge* const pxRecord = AddAtHead();
    if (!pxRecord)
        return true;
    unsigned int const uType = static_cast<unsigned int>(xPayload.m_aiValues[1]);
    pxRecord->m_uID = ZT_Sense_Hearing_Local::Pool::TakeNextKnowledgeID();
    pxRecord->m_uTargetGuid = uGuid;
    pxRecord->m_uTargetClass = uClass;
    pxRecord->m_iSense = kiSenseHearing;
    pxRecord->m_uSubType = uType;
    // In Beats, state 2 gives way to a state-1 record of any age when flags and gunfire do not
    // decide.
    pxRecord->m_uKnowledgeState = 2;
    pxRecord->m_fThirdTime = 1e30f;
    pxRecord->m_fFourthTime = xPayload.m_fValue;
    pxRecord->m_xPosition = GetPositionOffsetForSoundType(xPosition, uType);
    // Unlike in Update, the secondary position here is the offset one too.
    pxRecord->m_xSecondaryPosition = pxRecord->m_xPosition;
    pxRecord->m_xDirection = xDirection;
    pxRecord->m_fDistance = fDistance;
    pxRecord->m_fLastSeenStamp = 1e30f;
    pxRecord->m_uRelatedGuid = 999;
    return true;
}

ZT_Knowledge* ZT_Sense_Hearing_Actor::FindExistingKnowledge(unsigned int uGuid, unsigned int uType, unsigned int uExtra)
{
    using namespace ZT_Sense_Hearing_Local;
    ZT_Knowledge* pxBest = nullptr;
    for (ZT_Knowledge* pxRecord : m_apxKnowledge)
    {
        ZT_Knowledge const& rx = *pxRecord;
        // Each filter has a wildcard: guid 999, type 0 and extra 0. Type 0 still leaves out
        // ricochets, which must be asked for by their own type.
        if ((uGuid != 999 && rx.m_uTargetGuid != uGuid) || (uType != 0 && rx.m_uSubType != uType) ||
            (uType == 0 && IsRicochet(rx.m_uSubType)) || (uExtra != 0 && rx.m_uExtra != uExtra) || rx.m_uKnowledgeState == kuStateGone)
            continue;
        if (Beats(rx, pxBest, true))
            pxBest = pxRecord;
    }
    return pxBest;
}

ZT_Knowledge* ZT_Sense_Hearing_Actor::CalculateBestHearingKnowledge()
{
    using namespace ZT_Sense_Hearing_Local;
    ZT_Knowledge* pxBest = nullptr;
    // Gunfire gets no preference here, unlike in FindExistingKnowledge. Ricochets are considered
    // only when no other live record exists.
    for (ZT_Knowledge* pxRecord : m_apxKnowledge)
        if (!IsRicochet(pxRecord->m_uSubType) && pxRecord->m_uKnowledgeState != kuStateGone && Beats(*pxRecord, pxBest, false))
            pxBest = pxRecord;
    return pxBest ? pxBest : GetMostRecentRicochet();
}

ZT_Knowledge* ZT_Sense_Hearing_Actor::GetMostRecentRicochet() const
{
    using namespace ZT_Sense_Hearing_Local;
    ZT_Knowledge* const pxThree = Youngest(m_apxKnowledge, [](ZT_Knowledge const& rx) { return rx.m_uSubType == 3; });
    ZT_Knowledge* const pxOther = Youngest(m_apxKnowledge, [](ZT_Knowledge const& rx) { return rx.m_uSubType == 0x10003; });
    // Equal ages go to type 3. With type 3 aged 4 and type 0x10003 aged 2, the latter is returned;
    // with neither present the result is null.
    if (!pxOther || (pxThree && pxThree->m_fAge <= pxOther->m_fAge))
        return pxThree;
    return pxOther;
}

ZT_Knowledge* ZT_Sense_Hearing_Actor::GetMostRecentSoundByType(unsigned int uType) const
{
    return ZT_Sense_Hearing_Local::Youngest(m_apxKnowledge, [uType](ZT_Knowledge const& rx) {
        // Type 0 takes in ricochets here, which FindExistingKnowledge leaves out for the same
        // value.
        return (uType == 0 || rx.m_uSubType == uType) && rx.m_uKnowledgeState != ZT_Sense_Hearing_Local::kuStateGone;
    });
}

ZT_Knowledge* ZT_Sense_Hearing_Actor::GetLastInterestingSound() const
{
    return ZT_Sense_Hearing_Local::Youngest(m_apxKnowledge, [](ZT_Knowledge const& rx) {
        return rx.m_uKnowledgeState != ZT_Sense_Hearing_Local::kuStateGone && rx.m_uSubType != 0x10004;
    });
}

unsigned int ZT_Sense_Hearing_Actor::GetNumberOfSoundsInTime(float fTime, unsigned int uType) const
{
    unsigned int uCount = 0;
    for (ZT_Knowledge const* pxRecord : m_apxKnowledge)
        if ((uType == 0 || pxRecord->m_uSubType == uType) && pxRecord->m_uKnowledgeState != ZT_Sense_Hearing_Local::kuStateGone &&
            pxRecord->m_fAge < fTime)
            ++uCount;
    return uCount;
}

bool ZT_Sense_Hearing_Actor::DoesHaveMoreRecentKnowledgeOf(unsigned int uGuid, float fTime) const
{
    for (ZT_Knowledge const* pxRecord : m_apxKnowledge)
        if (pxRecord->m_uTargetGuid == uGuid && pxRecord->m_fAge < fTime)
            return true;
    return false;
}

// Matches by pointer, not by content, so null or a pointer from outside the list empties it.
void ZT_Sense_Hearing_Actor::DestroyAllKnowledgeExcept(ZT_Knowledge const* pxKeep)
{
    for (unsigned int u = static_cast<unsigned int>(m_apxKnowledge.size()); u-- > 0;)
        if (m_apxKnowledge[u] != pxKeep)
            Remove(u);
}

// Chooses which existing record a new sound should refresh, or null if there is none. The sound's
// type decides how strictly target and type must match.
ZT_Knowledge* ZT_Sense_Hearing_Actor::FindExistingKnowledgeForUpdate(unsigned int uGuid, unsigned int uType, unsigned int uExtra)
{
    using namespace ZT_Sense_Hearing_Local;
    auto const First = [&](auto const& fnKeep) -> ZT_Knowledge* {
        for (ZT_Knowledge* pxRecord : m_apxKnowledge)
            if (fnKeep(*pxRecord))
                return pxRecord;
        return nullptr;
    };
    switch (uType)
    {
    case 2: return First([&](ZT_Knowledge const& rx) { return rx.m_uTargetGuid == uGuid && rx.m_uSubType == 2; });
    // Goes through the ranked search, so flag, state and age choose among several matches instead
    // of list order.
    case 0x10002: return FindExistingKnowledge(uGuid, uType, uExtra);
    case 0x10005:
    case 0x10006:
    // The target is not compared for these three types, so a sound from one source can refresh the
    // record of another.
    case 0x1000E: return First([&](ZT_Knowledge const& rx) { return rx.m_uSubType == uType; });
    case 0x10007:
    // These two types refresh a ricochet record of either kind, from any target.
    case 0x10008: return First([](ZT_Knowledge const& rx) { return IsRicochet(rx.m_uSubType); });
    case 0x10018:
    case 0x10019:
    case 0x1001E: return First([&](ZT_Knowledge const& rx) { return rx.m_uTargetGuid == uGuid && rx.m_uSubType == uType; });
    default:
        // Any other sound updates the target's first record of an ordinary kind.
        return First([&](ZT_Knowledge const& rx) {
            switch (rx.m_uSubType)
            {
            // Types with matching rules of their own are kept out, so an ordinary sound cannot
            // overwrite them. A type 1 sound can still refresh the same target's 0x10004 record.
            case 2: case 3: case 0x10002: case 0x10003: case 0x10005: case 0x10006: case 0x1000E: case 0x10018: case 0x10019:
            case 0x1001E: return false;
            default: return rx.m_uTargetGuid == uGuid;
            }
        });
    }
}

// Merges by target guid alone: the first record of that target takes over the new type and state,
// keeping its ID, and a new record is made only for a target not yet listed.
void ZT_Sense_Hearing_Actor::AddNewKnowledgeToList(ZT_Knowledge const& rxRecord)
{
    for (ZT_Knowledge* pxRecord : m_apxKnowledge)
    {
        if (pxRecord->m_uTargetGuid != rxRecord.m_uTargetGuid)
            continue;
        pxRecord->m_uTargetClass = rxRecord.m_uTargetClass;
        pxRecord->m_iSense = rxRecord.m_iSense;
        pxRecord->m_uSubType = rxRecord.m_uSubType;
        pxRecord->m_uKnowledgeState = rxRecord.m_uKnowledgeState;
        pxRecord->m_fThirdTime = rxRecord.m_fThirdTime;
        pxRecord->m_xPosition = rxRecord.m_xPosition;
        pxRecord->m_xSecondaryPosition = rxRecord.m_xSecondaryPosition;
        pxRecord->m_uRelatedGuid = rxRecord.m_uRelatedGuid;
        // The age and both times restart from zero instead of being copied, so the refreshed
        // record counts as just heard.
        pxRecord->m_fAge = pxRecord->m_fFourthTime = pxRecord->m_fLastSeenStamp = 0.0f;
        // Direction and distance from the owning actor, now.
        ZT_ServerEntity_PhysicalObject const* const pxOwner = ZT_ServerEntity_PhysicalObject::Find(m_rxKnowledgeSystem.GetOwnerGuid());
        Tolva_Vector_3 const xTo = rxRecord.m_xPosition - (pxOwner ? pxOwner->GetPosition() : Tolva_Vector_3());
        pxRecord->m_fDistance = xTo.Magnitude();
        pxRecord->m_xDirection = pxRecord->m_fDistance > 0.0f ? xTo * (1.0f / pxRecord->m_fDistance) : xTo;
        return;
    }
    if (ZT_Knowledge* const pxCopy = AddAtHead())
    {
        *pxCopy = rxRecord;
        // The copy brings the source record's ID along, so a fresh one has to be taken after it.
        // Distance and direction stay as given, unlike in the merge above.
        pxCopy->m_uID = ZT_Sense_Hearing_Local::Pool::TakeNextKnowledgeID();
    }
}

// The game's container fields: tag owners, save record, create data and the
// shooting-range rules.
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_Container_GameState.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cstring>

// -------------------------------------------------------------------------
// Tag owners.

ZT_ContainerTagOwners::Entry const* ZT_ContainerTagOwners::Find(unsigned int uOwner) const
{
    // The first m_uCount entries are sorted by uOwner and hold no duplicates, which this binary
    // search depends on. The pointer returned is good only until the next insert or removal shifts
    // the table.
    Entry const* pxEnd = m_axEntries + m_uCount;
    Entry const* pxAt = std::lower_bound(m_axEntries, pxEnd, uOwner, [](Entry const& rx, unsigned int u) { return rx.uOwner < u; });
    return pxAt != pxEnd && pxAt->uOwner == uOwner ? pxAt : nullptr;
}

// rxNew is used only when an entry is made. An owner already in the table comes back with its old
// status, so callers still have to write what they want changed.
ZT_ContainerTagOwners::Entry* ZT_ContainerTagOwners::FindOrInsert(unsigned int uOwner, TagStatus const& rxNew)
{
    Entry* pxEnd = m_axEntries + m_uCount;
    Entry* pxAt = std::lower_bound(m_axEntries, pxEnd, uOwner, [](Entry const& rx, unsigned int u) { return rx.uOwner < u; });
    if (pxAt != pxEnd && pxAt->uOwner == uOwner)
        return pxAt;
    // Tested after the search, so a full table still finds the owners it has, and before the
    // shift, so that pxEnd + 1 stays inside the array.
    if (m_uCount == kuCapacity)
        return nullptr;
    // Shifts from the back because the two ranges overlap. With owners 2, 5 and 9, inserting 4
    // stops at index 1, moves 5 and 9 to indices 2 and 3, and leaves index 1 for the new entry.
    std::move_backward(pxAt, pxEnd, pxEnd + 1);
    pxAt->uOwner = uOwner;
    pxAt->xStatus = rxNew;
    ++m_uCount;
    return pxAt;
}

bool ZT_ContainerTagOwners::IsTagged(unsigned int uOwner) const
{
    Entry const* pxEntry = Find(uOwner);
    return pxEntry && pxEntry->xStatus.bTagged;
}

bool ZT_ContainerTagOwners::IsAutoTagged(unsigned int uOwner) const
{
    Entry const* pxEntry = Find(uOwner);
    return pxEntry && pxEntry->xStatus.bAutoTagged;
}

void ZT_ContainerTagOwners::SetIsTagged(unsigned int uOwner, bool bValue)
{
    // The assignment matters for an owner already listed, whose auto-tagged flag is left alone.
    // Untagging keeps the entry and its slot; Remove is what frees it.
    if (Entry* pxEntry = FindOrInsert(uOwner, TagStatus{bValue, false}))
        pxEntry->xStatus.bTagged = bValue;
}

void ZT_ContainerTagOwners::SetIsAutoTagged(unsigned int uOwner, bool bValue)
{
    // For an owner already listed only the automatic flag changes, so one whose tag is off stays
    // untagged.
    if (Entry* pxEntry = FindOrInsert(uOwner, TagStatus{true, bValue}))
        pxEntry->xStatus.bAutoTagged = bValue;
}

bool ZT_ContainerTagOwners::HasBeenTagged() const
{
    // Having entries is not enough, since an entry can stand with its tag off.
    return std::any_of(m_axEntries, m_axEntries + m_uCount, [](Entry const& rx) { return rx.xStatus.bTagged; });
}

void ZT_ContainerTagOwners::Remove(unsigned int uOwner)
{
    Entry const* pxEntry = Find(uOwner);
    if (!pxEntry)
        return;
    // Find gives a const pointer, so the writable one is rebuilt from its index.
    Entry* pxAt = m_axEntries + (pxEntry - m_axEntries);
    // Closes the gap in order, which keeps the table sorted. The slot past the new count keeps old
    // data that is not read again before it is overwritten.
    std::move(pxAt + 1, m_axEntries + m_uCount, pxAt);
    --m_uCount;
}

// -------------------------------------------------------------------------
// Server fields.

void ZT_ServerContainer_GameState::SetLastDamage(unsigned int uAttacker, unsigned int uOwner, unsigned int uShotTicket,
                                                 unsigned int uDamageType, unsigned int uItem)
{
    // 999 stands for no owner. Attacker 40 with owner 3 is stored as 3; with owner 999 it is
    // stored as 40.
    uLastAttacker = uOwner != 999 ? uOwner : uAttacker;
    uLastShotTicket = uShotTicket;
    uLastDamageType = uDamageType;
    // Damage without an item keeps the earlier one, so uLastDamagingItem can come from an older
    // hit than the three fields above.
    if (uItem != 0)
        uLastDamagingItem = uItem;
}

void ZT_ServerContainer_GameState::OnStateChange(unsigned int uStateHash, unsigned int uRangeActiveState, float fRangeTargetTime,
                                                 bool bForcingType)
{
    // The active state is compared first, so if it were the forcing hash too, the timer would
    // start and the statistics flag would stay as it is. Once set, bForcedStatistics is not
    // cleared by later states.
    if (uStateHash == uRangeActiveState)
        fRangeTimer = fRangeTargetTime;
    else if (uStateHash == kuForcingStateHash)
        bForcedStatistics = bForcedStatistics || bForcingType;
    else
        fRangeTimer = 0.0f;
}

void ZT_ServerContainer_GameState::TickRangeTimer(float fGameTime, unsigned int uRangeType)
{
    // Stops at exactly 0, which FilterShot takes as expired: 0.25 left and a frame of 0.5 gives 0,
    // not -0.25.
    if (fRangeTimer > 0.0f && uRangeType != ZT_ContainerRange::kuPracticeRange)
        fRangeTimer = std::max(0.0f, fRangeTimer - fGameTime);
}

void ZT_ServerContainer_GameState::WriteBody(Tolva_Chunk_Stream& rxStream) const
{
    // The order here is the one ReadBodyFields and ReadBodyTail follow for the newest version.
    // Adding, removing or moving a field needs a new kuRecordVersion and a matching branch in the
    // readers, or older saves are read out of step.
    rxStream << uFlags << uWaypoint << uBulletCamHash << uObjectiveGuid;
    rxStream << bBulletCamSync << bDesignerFlag2 << bDesignerFlag3;
    rxStream << uLastAttacker << uLastShotTicket << uLastDamageType;
    rxStream << fFocusAmount << fRangeTimer;
    // Only the lowest guid's tag survives a save, and only when it is tagged.
    ZT_ContainerTagOwners::Entry const* pxFirst = xTags.GetFirst();
    bool const bTag = pxFirst && pxFirst->xStatus.bTagged;
    rxStream << bTag;
    if (bTag)
        rxStream << pxFirst->uOwner << pxFirst->xStatus.bTagged << pxFirst->xStatus.bAutoTagged;
    rxStream << bFocusComplete << uLastDamagingItem;
}

bool ZT_ServerContainer_GameState::ReadBody(Tolva_Chunk_Stream& rxStream, unsigned int uVersion)
{
    // Refused before anything is taken from the stream.
    if (!IsKnownRecordVersion(uVersion))
        return false;
    // The copy starts from the current fields, not from defaults, so whatever an older version
    // does not hold keeps its present value.
    ZT_ServerContainer_GameState xRead = *this;
    Tolva_RecordReader xIn(rxStream);
    if (!xRead.ReadBodyFields(xIn, uVersion))
        return false;
    *this = xRead;
    return true;
}

// Reads strictly in stream order. Each early return of true marks where the record of that version
// ends, and each Skip steps over bytes that version held but which are not kept.
bool ZT_ServerContainer_GameState::ReadBodyFields(Tolva_RecordReader& rxIn, unsigned int v)
{
    // Bits 0, 6 and 7, together 0xC1. Up to version 1009 all three are dropped, so a stored 0xC9
    // becomes 0x08; from 1010 to 1021 only bit 0 goes, giving 0xC8; from 1022 the word is taken
    // whole.
    unsigned int const kuOldFlagsCleared = kuFlagExternallyControllable | kuFlagReserved6 | kuFlagReserved7;
    // Version 1000 has no fields to read; only the flags already held are masked.
    if (v == 1000)
    {
        uFlags &= ~kuOldFlagsCleared;
        return true;
    }
    if (!rxIn.Read(uFlags))
        return false;
    if (v <= 1009)
        uFlags &= ~kuOldFlagsCleared;
    if (v == 1002 || v == 1003)
        return rxIn.Skip(4);
    // With 1002 and 1003 gone above, 1005 is the first version to go on to the waypoint.
    if (v == 1001 || v == 1004)
        return true;
    if (v >= 1010 && v <= 1021)
        uFlags &= ~kuFlagExternallyControllable;
    if (!rxIn.Read(uWaypoint))
        return false;
    if (v >= 1006 && v <= 1008 && !rxIn.Skip(4))
        return false;
    // Versions 1006 to 1008 pass both skips, 12 bytes in all; 1009 to 1012 skip only these 8.
    if (v >= 1006 && v <= 1012 && !rxIn.Skip(8))
        return false;
    if (v < 1007)
        return true;
    if (!rxIn.Read(uBulletCamHash))
        return false;
    if (v >= 1008 && v <= 1020 && !rxIn.Skip(1))
        return false;
    if (v < 1009)
        return true;
    if (!rxIn.Read(uObjectiveGuid))
        return false;
    if (v >= 1009 && v <= 1013 && !rxIn.Skip(1))
        return false;
    if (v < 1011)
        return true;
    if (!rxIn.ReadBool(bBulletCamSync))
        return false;
    // Version 1012 alone ends with 8 more bytes after the synchronise flag; 1011, 1013 and 1014
    // end right after it.
    if (v == 1012)
        return rxIn.Skip(8);
    if (v < 1015)
        return true;
    if (!rxIn.ReadBool(bDesignerFlag2) || !rxIn.ReadBool(bDesignerFlag3))
        return false;
    return v == 1015 || ReadBodyTail(rxIn, v);
}

// Reached only by versions 1016 and later. 1016 and 1017 end after the damage fields, 1018 after
// the focus amount, 1019 after the range timer, 1020 to 1022 after the tag, and 1023 after the
// focus flag.
bool ZT_ServerContainer_GameState::ReadBodyTail(Tolva_RecordReader& rxIn, unsigned int v)
{
    if (!rxIn.Read(uLastAttacker) || !rxIn.Read(uLastShotTicket) || !rxIn.Read(uLastDamageType))
        return false;
    if (v >= 1017 && v <= 1019 && !rxIn.Skip(2))
        return false;
    if (v < 1018)
        return true;
    if (!rxIn.Read(fFocusAmount))
        return false;
    if (v == 1018)
        return true;
    if (!rxIn.Read(fRangeTimer))
        return false;
    if (v < 1020)
        return true;
    bool bTag = false;
    if (!rxIn.ReadBool(bTag))
        return false;
    if (bTag)
    {
        ZT_ContainerTagOwners::Entry xEntry;
        if (!rxIn.Read(xEntry.uOwner) || !rxIn.ReadBool(xEntry.xStatus.bTagged) || !rxIn.ReadBool(xEntry.xStatus.bAutoTagged))
            return false;
        // FindOrInsert does not touch an existing owner's status, hence the assignment. Owners
        // already in the table stay, and if it is full the entry is read but left out while the
        // rest of the record goes on.
        if (ZT_ContainerTagOwners::Entry* pxEntry = xTags.FindOrInsert(xEntry.uOwner, xEntry.xStatus))
            pxEntry->xStatus = xEntry.xStatus;
    }
    if (v < 1023)
        return true;
    if (!rxIn.ReadBool(bFocusComplete))
        return false;
    return v == 1023 || rxIn.Read(uLastDamagingItem);
}

void ZT_ServerContainer_GameState::WriteCreateData(Tolva_Chunk_Stream& rxStream) const
{
    // Packs flag bits 3 and 4 into bits 0 and 1: flags 0x18 give 3, 0x10 gives 2.
    // ZT_ClientContainer_CreateData::Read unpacks them and must follow the same field order.
    unsigned char const ucMoveTests =
        static_cast<unsigned char>((uFlags & kuFlagMoveTestA ? 1u : 0u) | (uFlags & kuFlagMoveTestB ? 2u : 0u));
    rxStream << ucMoveTests << uBulletCamHash << uObjectiveGuid;
    rxStream << bBulletCamSync << bDesignerFlag2 << bDesignerFlag3;
    ZT_ContainerTagOwners::Entry const* pxFirst = xTags.GetFirst();
    // Unlike the save record, the first entry is sent even when its tag is off.
    rxStream << (pxFirst != nullptr);
    if (pxFirst)
        rxStream << pxFirst->uOwner << pxFirst->xStatus.bTagged << pxFirst->xStatus.bAutoTagged;
    rxStream << ((uFlags & kuFlagExternallyControllable) != 0) << bFocusComplete;
}

// -------------------------------------------------------------------------
// Client create data.

bool ZT_ClientContainer_CreateData::Read(Tolva_Chunk_Stream& rxStream)
{
    // Starts from defaults, so without a tag owner uTagOwner ends as 999 whatever it was before.
    ZT_ClientContainer_CreateData xRead;
    Tolva_RecordReader xIn(rxStream);
    unsigned char ucMoveTests = 0;
    if (!xIn.Read(ucMoveTests) || !xIn.Read(xRead.uBulletCamHash) || !xIn.Read(xRead.uObjectiveGuid) ||
        !xIn.ReadBool(xRead.bBulletCamSync) || !xIn.ReadBool(xRead.bDesignerFlag2) || !xIn.ReadBool(xRead.bDesignerFlag3) ||
        !xIn.ReadBool(xRead.bHasTagOwner))
        return false;
    xRead.bMoveTestA = (ucMoveTests & 1u) != 0;
    xRead.bMoveTestB = (ucMoveTests & 2u) != 0;
    bool bTagged = false;
    bool bAutoTagged = false;
    // The owner's fields are in the stream only when the flag is true; reading them regardless
    // would swallow the two bools that follow.
    if (xRead.bHasTagOwner && (!xIn.Read(xRead.uTagOwner) || !xIn.ReadBool(bTagged) || !xIn.ReadBool(bAutoTagged)))
        return false;
    bool bBit0 = false;
    bool bBit4 = false;
    if (!xIn.ReadBool(bBit0) || !xIn.ReadBool(bBit4))
        return false;
    auto const Bit = [](bool bSet, unsigned int uBit) { return bSet ? uBit : 0u; };
    // Bit 0 is the externally controllable flag and bit 4 focus complete, as the server writes
    // them. Tagged, controllable and complete but not auto-tagged gives 2 + 1 + 16 = 0x13.
    xRead.ucTagByte = static_cast<unsigned char>(Bit(bTagged, kucTagByteTagged) | Bit(bAutoTagged, kucTagByteAutoTagged) |
                                                 Bit(bBit0, kucTagByteBit0) | Bit(bBit4, kucTagByteBit4));
    *this = xRead;
    return true;
}

// -------------------------------------------------------------------------
// Mesh part fields.

void ZT_ContainerMesh_GameFields::Write(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << uSkinEffectHash << bTagDriven << bSkinEffectTrigger << bIgnoreFlaggedLOS << bLeftOutOfLOSBox
             << bRespectsMaterialOverrides;
}

bool ZT_ContainerMesh_GameFields::Read(Tolva_Chunk_Stream& rxStream, unsigned int uVersion)
{
    ZT_ContainerMesh_GameFields xRead;
    Tolva_RecordReader xIn(rxStream);
    if (uVersion > 1000 && !xIn.Read(xRead.uSkinEffectHash))
        return false;
    // Tag-driven lies between the hash and the trigger, so a 1001 record goes straight from one to
    // the other. The tests must stay in the order Write uses.
    if (uVersion >= 1002 && !xIn.ReadBool(xRead.bTagDriven))
        return false;
    if (uVersion > 1000 && !xIn.ReadBool(xRead.bSkinEffectTrigger))
        return false;
    if (!xIn.ReadBool(xRead.bIgnoreFlaggedLOS))
        return false;
    if (uVersion >= 1003 && !xIn.ReadBool(xRead.bLeftOutOfLOSBox))
        return false;
    if (uVersion >= 1004 && !xIn.ReadBool(xRead.bRespectsMaterialOverrides))
        return false;
    *this = xRead;
    return true;
}

// -------------------------------------------------------------------------
// Messages.

void ZT_ContainerTagMessage::Pack(unsigned char (&aucOut)[kuSize]) const
{
    // Bytes 8 to 31 and 33 to 35 carry no field and go out as zeros.
    std::memset(aucOut, 0, kuSize);
    std::memcpy(aucOut, &uContainer, 4);
    std::memcpy(aucOut + 4, &uOwner, 4);
    aucOut[kuFlagOffset] = ucFlags;
}

bool ZT_ContainerTagMessage::Unpack(void const* pData, unsigned int uSize)
{
    // A longer payload is accepted and its extra bytes ignored; a refused one leaves the fields as
    // they were.
    if (!pData || uSize < kuSize)
    {
        Tolva_CommandConsole::Printf("Container tag message: %u bytes, at least %u expected; ignored\n", uSize, kuSize);
        return false;
    }
    unsigned char const* pucData = static_cast<unsigned char const*>(pData);
    std::memcpy(&uContainer, pucData, 4);
    std::memcpy(&uOwner, pucData + 4, 4);
    ucFlags = pucData[kuFlagOffset];
    return true;
}

bool ZT_ContainerFocusReply(void const* pRequest, unsigned int uSize, float fFocusAmount, unsigned char (&aucOut)[16])
{
    // On refusal aucOut is not written, so the caller must not send it.
    if (!pRequest || uSize < 12)
    {
        Tolva_CommandConsole::Printf("Container focus request: %u bytes, 12 expected; ignored\n", uSize);
        return false;
    }
    std::memcpy(aucOut, pRequest, 12);
    std::memcpy(aucOut + 12, &fFocusAmount, 4);
    return true;
}

// -------------------------------------------------------------------------
// Shooting range.

namespace ZT_ContainerRange
{
bool AcceptsCategory(unsigned int uRangeType, unsigned int uCategory)
{
    if (uRangeType == kuPracticeRange)
        return true;
    // Range 1 takes category 1 only; 4 and above fail the first test.
    return uRangeType < kuPracticeRange && uCategory == uRangeType;
}

ShotVerdict FilterShot(unsigned int uRangeType, unsigned int uCategory, float fTimer, unsigned int uShotTicket,
                       unsigned int uLastShotTicket)
{
    // Has to come before the category test, which refuses kuNoRange.
    if (uRangeType == kuNoRange)
        return ShotVerdict::Accepted;
    if (!AcceptsCategory(uRangeType, uCategory))
        return ShotVerdict::WrongCategory;
    // Written as a negation so that a NaN timer also counts as expired. The practice range needs a
    // running timer too, though TickRangeTimer does not wear it down.
    if (!(fTimer > 0.0f))
        return ShotVerdict::Expired;
    // Several hits from one shot share a ticket, so only the first counts. The last ticket must be
    // the one held before this hit is recorded, or the shot would match itself.
    return uShotTicket == uLastShotTicket ? ShotVerdict::RepeatedShot : ShotVerdict::Accepted;
}

unsigned int Score(int iBaseScore, float fTimer, ScoreTuning const& rxTuning, int iMultiple)
{
    if (iBaseScore < 1)
        return 0;
    // Base 100, timer 5 of 10, bonus 1 to 3 and multiplier 2: fraction 0.5, bonus 2, score 400,
    // and 1200 with a multiple of 3.
    float const fFraction = rxTuning.fTargetTime > 0.0f ? fTimer / rxTuning.fTargetTime : 0.0f;
    float const fBonus = fFraction * (rxTuning.fMaxTimeBonus - rxTuning.fMinTimeBonus) + rxTuning.fMinTimeBonus;
    float const fScore = rxTuning.fMultiplier * fBonus * static_cast<float>(iBaseScore);
    // Kept inside the range an int holds before the truncation.
    long long llScore = fScore == fScore ? static_cast<long long>(std::clamp(fScore, -2.0e9f, 2.0e9f)) : 0;
    // The clamped score times the largest int is about 4.3e18, which still fits a long long.
    if (iMultiple > 0)
        llScore *= iMultiple;
    // Keeps the low 16 bits and is not a cap: 70000 comes out as 4464.
    return static_cast<unsigned int>(llScore) & 0xFFFFu;
}
} // namespace ZT_ContainerRange

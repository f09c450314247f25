/*
 * Reads animation templates from versioned chunk records and answers, for a time since a
 * template's start, which entry plays, how long it lasts and what root motion it has gathered. The
 * time queries resolve an entry's tags and the caller's query to one clip, then walk the entries
 * in order. An entry's duration depends on the next one too, as an overlapping blend shortens the
 * entry before it. Templates own their entries, while clips are looked up again on each call and
 * no pointer to them is kept. Fidget templates reuse the same reading and add a choice among
 * entries, whose state the caller holds.
 */
#include "Project/Kovo/Gamescene/Kovo_Gamescene_AnimTemplate.h"

#include "Project/Kovo/Gamescene/Kovo_Gamescene_AnimTemplate_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace Kovo_Gamescene_AnimTemplate_Local
{
namespace
{
// The queries compare durations with this by ==, so it has to be handed on unchanged, with no
// tween time added or taken away.
constexpr float kfForever = Kovo_Gamescene_AnimTemplate_Entry::kfForever;

// Reads a count and then that many 4-byte tags, replacing what rxTags held. Each failure also
// leaves the reader failed, which matters to the template's fidget loop: it only breaks out on
// false and relies on the IsOk test at its end.
bool ReadTags(Tolva_RecordReader& rxIn, Tolva_Collection_Vector<unsigned int>& rxTags, char const* szWhat)
{
    unsigned int uCount = 0;
    if (!rxIn.Read(uCount))
        return false;
    // Tested before Reserve, so that a damaged count cannot ask for far more memory than the
    // record could ever fill.
    if (!rxIn.HasRoomFor(uCount, 4))
    {
        Tolva_CommandConsole::Printf("Animation template: %s tag count %u is more than the record holds", szWhat, uCount);
        rxIn.Fail();
        return false;
    }
    rxTags.Clear();
    if (!rxTags.Reserve(uCount))
    {
        rxIn.Fail();
        return false;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uTag = 0;
        if (!rxIn.Read(uTag))
            return false;
        rxTags.PushBack(uTag);
    }
    return true;
}

// Whether a caller's tag says something about one of the listed tags (the
// same tag, an ancestor or a descendant), or cannot be compared with it:
// such a tag stays out of a merged query.
bool ContradictsAny(unsigned int uTag, Tolva_Collection_Vector<unsigned int> const& rxTags)
{
    Tolva_MetaTag_Library const& rxLibrary = Tolva_Animation_System::s_xMetaTagLibrary;
    for (unsigned int uOther : rxTags)
    {
        // With no library loaded nothing can be compared, so a single reference tag keeps out all
        // the caller's tags. An empty reference list contradicts nothing, whatever the library
        // holds.
        if (rxLibrary.GetNumTags() == 0)
            return true;
        Tolva_MetaTag const* pxTag = rxLibrary.FindTag(uTag);
        Tolva_MetaTag const* pxOther = rxLibrary.FindTag(uOther);
        if (!pxTag || !pxOther || rxLibrary.IsAParentOf(*pxTag, *pxOther) || rxLibrary.IsAParentOf(*pxOther, *pxTag))
            return true;
    }
    return false;
}

// The listed tags first (exact matches), then the caller's tags that do not
// contradict the reference tags, while there is room.
void MergeQuery(Tolva_Collection_Vector<unsigned int> const& rxOwn, Tolva_Collection_Vector<unsigned int> const& rxReference,
                Tolva_MetaTag_Query const& rxCaller, Tolva_MetaTag_Query& rxOut)
{
    // The own tags go in first, so that a long caller query cannot crowd them out. A refused term
    // means the query is full, and the rest are dropped.
    for (unsigned int uTag : rxOwn)
        if (!rxOut.AddTerm(uTag, 0))
            break;
    // The caller's count is capped at the size of the term array, since it is used to index that
    // array.
    unsigned int const uCallerCount = std::min(rxCaller.m_uCount, Tolva_MetaTag_Query::kuMaxTerms);
    for (unsigned int u = 0; u < uCallerCount && rxOut.m_uCount < Tolva_MetaTag_Query::kuMaxTerms; ++u)
    {
        Tolva_MetaTag_Query::Term const& rxTerm = rxCaller.m_axTerms[u];
        // The test is against rxReference, not rxOwn. For entries the two are the same list; for
        // fidgets the reference is the tags of the whole template.
        if (!ContradictsAny(rxTerm.m_uTag, rxReference))
            rxOut.AddTerm(rxTerm.m_uTag, rxTerm.m_uMode);
    }
}

// A rigid step: position offset and rotation, composed as
// position += rotate(rotation, p), rotation = rotation * q.
struct Motion
{
    Tolva_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
    Tolva_Quat m_xRotation{};

    void Apply(Motion const& rxStep)
    {
        // The position has to be moved before the rotation changes: the step is expressed in the
        // frame reached so far. After a quarter turn, a step of one unit ahead shifts the total
        // one unit to the side.
        m_xPosition = m_xPosition + m_xRotation.Rotate(rxStep.m_xPosition);
        m_xRotation = m_xRotation * rxStep.m_xRotation;
    }
};

// The clip's root motion at a normalised time; a clip without a movement
// track moves nothing.
Motion OffsetAt(Tolva_Hierarchy_Anim const& rxAnim, float fFraction)
{
    Motion xStep;
    float afPosition[3] = {0.0f, 0.0f, 0.0f};
    float afRotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // The clamp is relied on by GetMovementOffset, which passes a negative fraction while an entry
    // still blends in and one above 1 when the time lies past the clip's end. These give the
    // motion at the clip's start and the whole motion.
    if (rxAnim.GetMovementOffset(nullptr, std::clamp(fFraction, 0.0f, 1.0f), afPosition, afRotation, false))
    {
        xStep.m_xPosition = Tolva_Vector_3(afPosition[0], afPosition[1], afPosition[2]);
        xStep.m_xRotation = Tolva_Quat(afRotation[0], afRotation[1], afRotation[2], afRotation[3]);
    }
    return xStep;
}

// uCount repetitions of one cycle, by doubling: a long loop costs log2 of
// its cycle count, never one step per cycle.
void ApplyCycles(Motion& rxTotal, Motion const& rxCycle, unsigned long long uCount)
{
    // xPower holds the cycle repeated 1, 2, 4, 8... times, and the set bits of uCount pick which
    // of these to apply. For 5 (binary 101) the single cycle and the fourfold one are applied. The
    // order does not matter, as all are powers of the same motion.
    Motion xPower = rxCycle;
    while (uCount)
    {
        if (uCount & 1u)
            rxTotal.Apply(xPower);
        uCount >>= 1;
        // Saves one squaring after the last bit, whose result would not be used.
        if (uCount)
        {
            Motion const xSquare = xPower;
            xPower.Apply(xSquare);
        }
    }
}

// The part of an entry that the time queries need, resolved once.
struct Resolved
{
    Tolva_Hierarchy_Anim const* m_pxAnim = nullptr;
    // One pass of the clip, against m_fDuration, the time the entry takes up in the template with
    // its loops and tweens counted.
    float m_fLength = 0.0f;
    float m_fDuration = 0.0f;
};

// False for an entry that counts as absent.
bool Resolve(Kovo_Gamescene_AnimTemplate_Entry const& rxEntry, Kovo_Gamescene_AnimTemplate_Entry const* pxNext,
             Tolva_MetaTag_Query const& rxQuery, bool bForeverMayBeEmpty, Resolved& rxOut)
{
    rxOut.m_pxAnim = rxEntry.FindAnimation(rxQuery);
    if (!rxOut.m_pxAnim)
        return false;
    rxOut.m_fLength = rxOut.m_pxAnim->m_fDuration;
    // A clip without length is let through only for GetCurrentEntry, where an endless entry can
    // hold a single pose. GetMovementOffset divides by the length and so passes false.
    if (rxOut.m_fLength <= 0.0f && !(bForeverMayBeEmpty && rxEntry.ShouldLoopForever()))
        return false;
    rxOut.m_fDuration = rxEntry.GetDuration(pxNext, rxQuery, rxOut.m_pxAnim);
    // An overlap can use up the whole entry: a 0.3 s clip followed by an entry that overlaps by
    // 0.5 s comes to -0.2 s and counts as absent.
    return rxOut.m_fDuration > 0.0f;
}

// Local time shift of an entry that blends in before it plays.
float TweenShift(Kovo_Gamescene_AnimTemplate_Entry const& rxEntry, unsigned int uIndex)
{
    // The entry at index 0 gets no shift, while GetDuration adds its tween time whatever the
    // index.
    return uIndex > 0 && rxEntry.GetTweenType() == Kovo_Gamescene_AnimTemplate_Entry::kuTweenAdded ? rxEntry.GetTweenInTime() : 0.0f;
}
} // namespace
} // namespace Kovo_Gamescene_AnimTemplate_Local

// ---------------------------------------------------------------------------
// Entries.

bool Kovo_Gamescene_AnimTemplate_Entry::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Kovo_Gamescene_AnimTemplate const&,
                                                            unsigned int uOldEntryType)
{
    Tolva_RecordReader xIn(rxStream);
    return ReadBody(xIn, uOldEntryType);
}

// Fills the entry from any layout up to kuMaxVersion. Most reads are not tested one by one; the
// IsOk test at the end catches a failure among them. After false the fields can be partly filled,
// so the entry must not be used.
bool Kovo_Gamescene_AnimTemplate_Entry::ReadBody(Tolva_RecordReader& rxIn, unsigned int uOldEntryType)
{
    using namespace Kovo_Gamescene_AnimTemplate_Local;
    bool const bOld = uOldEntryType != kuNoOldEntryType;
    // Read only from old records. Zero there, with a version up to 2, means that more data follows
    // the entry.
    unsigned int uOldFlag = 0;
    unsigned int uVersion = 0;
    unsigned int uFlags = 0;
    if ((bOld && !rxIn.Read(uOldFlag)) || !rxIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Animation template entry: cut short before its version");
        return false;
    }
    if (uVersion > kuMaxVersion)
    {
        Tolva_CommandConsole::Printf("Animation template entry: version %u is not read (up to %u)", uVersion, kuMaxVersion);
        return false;
    }
    if (!rxIn.Read(uFlags))
        return false;
    // The mask comes before the version rules below, so that the flags they set are kept whichever
    // bits they use.
    uFlags &= 0xFFFFu;
    // Versions up to 5 get this flag whatever the record says. Fidget entries may take it away
    // again after this method returns.
    if (uVersion <= 5)
        uFlags |= kuFlagControllerDefaults;
    if (uVersion == 9)
        uFlags &= ~static_cast<unsigned int>(kuFlagCleared);
    if (uVersion <= 2)
    {
        // Versions 0 to 2 store no tween type; a flag bit stands for it. Version 0 has no tween
        // time either, so that field keeps the value it had.
        m_uTweenType = (uFlags & kuFlagOldTween) ? kuTweenAdded : kuTweenOverlapping;
        if (uVersion >= 1)
            rxIn.Read(m_fTweenInTime);
        m_uTweenInCurve = 0;
        m_fTweenOutTime = 0.0f;
        m_uTweenOutCurve = 0;
        m_fMinBlendWeight = 0.0f;
        m_fMaxBlendWeight = 1.0f;
    }
    else
    {
        // From version 3 the loop value and tween type are stored here. Versions 3 and 4 keep the
        // defaults set below for the curves, tween-out time and blend weights.
        rxIn.Read(m_uLoopValue);
        rxIn.Read(m_uTweenType);
        rxIn.Read(m_fTweenInTime);
        m_uTweenInCurve = 0;
        m_fTweenOutTime = 0.0f;
        m_uTweenOutCurve = 0;
        m_fMinBlendWeight = 0.0f;
        m_fMaxBlendWeight = 1.0f;
        if (uVersion >= 8)
        {
            rxIn.Read(m_uTweenInCurve);
            rxIn.Read(m_fTweenOutTime);
            rxIn.Read(m_uTweenOutCurve);
            rxIn.Read(m_fMinBlendWeight);
            rxIn.Read(m_fMaxBlendWeight);
        }
        else if (uVersion >= 5)
        {
            // Versions 5 to 7 lack the two curves, which stay 0. Reading them here would shift all
            // the fields that follow.
            rxIn.Read(m_fTweenOutTime);
            rxIn.Read(m_fMinBlendWeight);
            rxIn.Read(m_fMaxBlendWeight);
        }
    }
    rxIn.Read(m_uAnimHash);
    rxIn.Read(m_uExtraWord);
    if (uVersion == 3)
        rxIn.Skip(4);
    // Versions 0 and 1 have 8 bytes here that are skipped, versions 2 to 6 have nothing, and
    // version 7 and later have the tag list.
    if (uVersion <= 1)
        rxIn.Skip(8);
    else if (uVersion >= 7 && !ReadTags(rxIn, m_xMetaTags, "entry"))
        return false;
    // These versions have no tags to search with, so CalcAnimHashIDToPlay must return the stored
    // hash as it is.
    if (uVersion <= 1)
        uFlags |= kuFlagPlainHash;
    m_uFlags = uFlags;
    // Records of the oldest layouts carry their loop value after the entry.
    if (bOld && uVersion <= 2 && uOldFlag == 0)
    {
        // What trails the entry depends on the old type: the loop value and 4 more bytes for 0,
        // the loop value alone for 1, and 48 skipped bytes for 2. Skipping too little or too much
        // would misplace whatever is read next from the stream.
        if (uOldEntryType == 0)
        {
            rxIn.Read(m_uLoopValue);
            rxIn.Skip(4);
        }
        else if (uOldEntryType == 1)
            rxIn.Read(m_uLoopValue);
        else if (uOldEntryType == 2)
            rxIn.Skip(9 * 4 + 3 * 4);
    }
    if (!rxIn.IsOk())
    {
        Tolva_CommandConsole::Printf("Animation template entry: version %u record cut short", uVersion);
        return false;
    }
    return true;
}

// The record is a fidget version, a whole ordinary entry with its own version, and then the
// weight. One reader goes through all three, so no Resync is needed between them.
bool Kovo_Gamescene_FidgetAnimTemplate_Entry::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream,
                                                                  Kovo_Gamescene_AnimTemplate const&, unsigned int)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Fidget template entry: cut short before its version");
        return false;
    }
    if (uVersion > kuMaxFidgetVersion)
    {
        Tolva_CommandConsole::Printf("Fidget template entry: version %u is not read (up to %u)", uVersion, kuMaxFidgetVersion);
        return false;
    }
    if (!ReadBody(xIn, kuNoOldEntryType))
        return false;
    if (!xIn.Read(m_fWeight))
    {
        Tolva_CommandConsole::Printf("Fidget template entry: cut short before its weight");
        return false;
    }
    // Writes the entry's own values back with one flag removed. It has to follow ReadBody, which
    // sets that flag itself for bodies up to version 5.
    if (uVersion != 2)
        Test_Set(GetFlags() & ~static_cast<unsigned int>(kuFlagControllerDefaults), GetLoopValue(), GetTweenType(),
                 GetTweenInTime(), GetAnimHashID());
    return true;
}

// Gives the name hash of the clip to play, or 0 for none. With the plain hash flag the query plays
// no part; otherwise the entry's tags are merged with the caller's and searched for.
unsigned int Kovo_Gamescene_AnimTemplate_Entry::CalcAnimHashIDToPlay(Tolva_MetaTag_Query const& rxQuery) const
{
    if (m_uFlags & kuFlagPlainHash)
        return m_uAnimHash;
    Tolva_MetaTag_Query xMerged;
    Kovo_Gamescene_AnimTemplate_Local::MergeQuery(m_xMetaTags, m_xMetaTags, rxQuery, xMerged);
    auto const* pxAnswer =
        Tolva_Animation_System::s_xQueryCache.FindResources(Tolva_Animation_System::s_xMetaTaggedResourceLibrary, xMerged);
    // More than one match counts as no clip, just like none: the tags have to single out one clip.
    if (!pxAnswer || pxAnswer->GetCount() != 1)
        return 0;
    return (*pxAnswer)[0]->GetNameHash();
}

Tolva_Hierarchy_Anim const* Kovo_Gamescene_AnimTemplate_Entry::FindAnimation(Tolva_MetaTag_Query const& rxQuery) const
{
    unsigned int const uHash = CalcAnimHashIDToPlay(rxQuery);
    return uHash ? Tolva_Animation_System::GetAnim(uHash) : nullptr;
}

// The length of one pass of the clip, without loops or tweens, and 0 when the entry finds no clip.
float Kovo_Gamescene_AnimTemplate_Entry::GetAnimationDuration(Tolva_MetaTag_Query const& rxQuery) const
{
    Tolva_Hierarchy_Anim const* pxAnim = FindAnimation(rxQuery);
    return pxAnim ? pxAnim->m_fDuration : 0.0f;
}

// The time from this entry's start to the next one's. A 2 s clip looped 3 times with an added
// tween of 0.5 s, before an entry that overlaps by 0.25 s, gives 6 + 0.5 - 0.25 = 6.25 s. The
// result can be zero or negative, which callers treat as no time at all. Pass pxAnimation when it
// is already known, to save the search.
float Kovo_Gamescene_AnimTemplate_Entry::GetDuration(Kovo_Gamescene_AnimTemplate_Entry const* pxNext,
                                                     Tolva_MetaTag_Query const& rxQuery, Tolva_Hierarchy_Anim const* pxAnimation) const
{
    if (!pxAnimation)
        pxAnimation = FindAnimation(rxQuery);
    if (!pxAnimation)
        return 0.0f;
    float fDuration = pxAnimation->m_fDuration;
    if (m_uFlags & kuFlagLoops)
    {
        // One flag decides whether the loop value is a total time, which replaces the clip's
        // length, or a count, which multiplies it. Zero means endless in both readings.
        if (m_uFlags & kuFlagLoopIsTime)
        {
            fDuration = GetLoopTime();
            // Returned before the tween sums below, which would turn the marker into a value that
            // the callers no longer recognise.
            if (fDuration == 0.0f)
                return kfForever;
        }
        else
        {
            if (m_uLoopValue == 0)
                return kfForever;
            fDuration *= static_cast<float>(m_uLoopValue);
        }
    }
    if (m_uTweenType == kuTweenAdded)
        fDuration += m_fTweenInTime;
    if (pxNext && pxNext->m_uTweenType == kuTweenOverlapping)
        fDuration -= pxNext->m_fTweenInTime;
    return fDuration;
}

bool Kovo_Gamescene_AnimTemplate_Entry::ShouldLoopForever() const
{
    // Must agree with the two places in GetDuration that return kfForever. Unlike GetDuration it
    // needs no clip, so it can be true for an entry that finds none.
    if (!(m_uFlags & kuFlagLoops))
        return false;
    return (m_uFlags & kuFlagLoopIsTime) ? GetLoopTime() == 0.0f : m_uLoopValue == 0;
}

// ---------------------------------------------------------------------------
// Templates.

void Kovo_Gamescene_AnimTemplate::Clear()
{
    // The list holds owned pointers, and Release frees only the list, so the entries have to be
    // deleted first.
    for (Entry* pxEntry : m_xEntries)
        delete pxEntry;
    m_xEntries.Release();
    m_xMetaTags.Release();
    m_xFidgets.Release();
    delete m_pxExitEntry;
    // Nulled so that another Clear or Test_SetExitEntry does not delete the entry a second time.
    m_pxExitEntry = nullptr;
}

Kovo_Gamescene_AnimTemplate::Entry* Kovo_Gamescene_AnimTemplate::CreateNewEntry() const
{
    // Null when memory runs out; ReadBody reports that as an entry that does not read.
    return new (std::nothrow) Entry();
}

bool Kovo_Gamescene_AnimTemplate::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, unsigned int uOldEntryType)
{
    Tolva_RecordReader xIn(rxStream);
    return ReadBody(xIn, rxStream, uOldEntryType);
}

// Shares the stream with the entries, which each open a reader of their own on it. m_uID is set
// only once the whole record has been read, so a failed read does not give the template its new
// id. Entries read before a failure stay in the list for Clear to delete.
bool Kovo_Gamescene_AnimTemplate::ReadBody(Tolva_RecordReader& rxIn, Tolva_Chunk_Stream& rxStream, unsigned int uOldEntryType)
{
    using namespace Kovo_Gamescene_AnimTemplate_Local;
    unsigned int uVersion = 0;
    // Old records have 4 extra bytes before the version. That is the only use made of the old type
    // here, since the entries are read as not old.
    if ((uOldEntryType != Entry::kuNoOldEntryType && !rxIn.Skip(4)) || !rxIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Animation template: cut short before its version");
        return false;
    }
    if (uVersion < kuMinVersion || uVersion > kuMaxVersion)
    {
        Tolva_CommandConsole::Printf("Animation template: version %u is not read (%u to %u)", uVersion, kuMinVersion, kuMaxVersion);
        return false;
    }
    unsigned int uID = kuNoID;
    if (!rxIn.Read(uID) || !rxIn.SkipString())
    {
        Tolva_CommandConsole::Printf("Animation template: cut short before its name ends");
        return false;
    }
    if (uVersion >= 4 && !ReadTags(rxIn, m_xMetaTags, "template"))
        return false;

    unsigned int uCount = 0;
    if (!rxIn.Read(uCount))
    {
        Tolva_CommandConsole::Printf("Animation template %08X: cut short before its entry count", uID);
        return false;
    }
    // An entry record is at least its version and flags.
    if (!rxIn.HasRoomFor(uCount, 8) || !m_xEntries.Reserve(uCount))
    {
        Tolva_CommandConsole::Printf("Animation template %08X: entry count %u is more than the record holds", uID, uCount);
        return false;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Entry* pxEntry = CreateNewEntry();
        if (!pxEntry || !pxEntry->ReadFromChunkStream(rxStream, *this, Entry::kuNoOldEntryType))
        {
            Tolva_CommandConsole::Printf("Animation template %08X: entry %u of %u does not read", uID, u, uCount);
            // This entry is not in the list yet, so Clear would not reach it.
            delete pxEntry;
            return false;
        }
        // The entry moved the stream with its own reader. Without this, rxIn would go on from its
        // old position and read the entry's bytes again.
        rxIn.Resync();
        // The result is not tested, because Reserve has already made room for all uCount entries.
        m_xEntries.PushBack(pxEntry);
    }

    if (!rxIn.Read(uCount))
    {
        Tolva_CommandConsole::Printf("Animation template %08X: cut short before its fidget count", uID);
        return false;
    }
    // The smallest fidget is a 4-byte id in version 2, and otherwise a bool plus a 4-byte id or
    // tag count.
    if (!rxIn.HasRoomFor(uCount, uVersion == 2 ? 4 : 5) || !m_xFidgets.Reserve(uCount))
    {
        Tolva_CommandConsole::Printf("Animation template %08X: fidget count %u is more than the record holds", uID, uCount);
        return false;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        FidgetEntry xFidget;
        if (uVersion == 2)
        {
            if (!rxIn.Read(xFidget.m_uTemplateID))
                break;
            // In version 2 a fidget without a template is dropped and those after it move up: with
            // ids A, none, B, index 1 is B. In the other layouts each fidget keeps its index.
            if (xFidget.m_uTemplateID != kuNoID)
                m_xFidgets.PushBack(std::move(xFidget));
            continue;
        }
        // Leaving the loop is not yet a failure by itself; the IsOk test near the end makes it
        // one.
        if (!rxIn.ReadBool(xFidget.m_bUseTemplateID))
            break;
        if (xFidget.m_bUseTemplateID)
            rxIn.Read(xFidget.m_uTemplateID);
        else if (!ReadTags(rxIn, xFidget.m_xMetaTags, "fidget"))
            break;
        m_xFidgets.PushBack(std::move(xFidget));
    }

    if (uVersion >= 5)
    {
        bool bHasExit = false;
        if (rxIn.ReadBool(bHasExit) && bHasExit)
        {
            // Stored in the member before it is read, so that Clear also deletes an exit entry
            // whose read failed.
            m_pxExitEntry = CreateNewEntry();
            if (!m_pxExitEntry || !m_pxExitEntry->ReadFromChunkStream(rxStream, *this, Entry::kuNoOldEntryType))
            {
                Tolva_CommandConsole::Printf("Animation template %08X: its exit entry does not read", uID);
                return false;
            }
            rxIn.Resync();
        }
    }
    if (uVersion >= 6)
        rxIn.Read(m_uExtraWord);
    if (!rxIn.IsOk())
    {
        Tolva_CommandConsole::Printf("Animation template %08X: version %u record cut short", uID, uVersion);
        return false;
    }
    m_uID = uID;
    return true;
}

// Finds the entry that plays at fTime and the time within its clip. With entries of 2 s and 3 s, a
// time of 2.5 passes the first and gives the second at 0.5 s.
Kovo_Gamescene_AnimTemplate::Entry const* Kovo_Gamescene_AnimTemplate::GetCurrentEntry(float fTime, Tolva_MetaTag_Query const& rxQuery,
                                                                                    float& rfTimeInEntry) const
{
    using namespace Kovo_Gamescene_AnimTemplate_Local;
    rfTimeInEntry = 0.0f;
    // The first entry is given without looking for its clip, so the caller may receive an entry
    // that has none.
    if (fTime <= 0.0f)
        return GetFirstEntry();
    unsigned int const uCount = m_xEntries.GetCount();
    float fElapsed = 0.0f;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Entry const& rxEntry = *m_xEntries[u];
        Resolved xAt;
        // An entry that counts as absent takes no time: fElapsed stays as it is and the next entry
        // starts in its place.
        if (!Resolve(rxEntry, GetEntry(u + 1), rxQuery, true, xAt))
            continue;
        float const fEnd = fElapsed + xAt.m_fDuration;
        if (fEnd < fTime)
        {
            // Past the end, the last entry is kept with the clip at its full length, so its final
            // pose holds.
            if (u + 1 == uCount)
            {
                rfTimeInEntry = xAt.m_fLength;
                return &rxEntry;
            }
            fElapsed = fEnd;
            continue;
        }
        float const fLocal = fTime - fElapsed - TweenShift(rxEntry, u);
        // The time stays 0 while an added tween still runs, as fLocal is not yet positive. The
        // length test keeps a held pose of zero length out of fmod, which would give NaN. For a
        // looping 2 s clip, a local time of 5 becomes 1.
        if (fLocal > 0.0f && fLocal < kfForever && std::fabs(xAt.m_fLength) > 1.0e-30f)
            rfTimeInEntry = std::fmod(fLocal, xAt.m_fLength);
        return &rxEntry;
    }
    // Reached when there are no entries, or when the last one is absent and the time lies past all
    // the others.
    return nullptr;
}

float Kovo_Gamescene_AnimTemplate::GetDuration(Tolva_MetaTag_Query const& rxQuery) const
{
    float fTotal = 0.0f;
    unsigned int const uCount = m_xEntries.GetCount();
    for (unsigned int u = 0; u < uCount; ++u)
    {
        // One endless entry makes the whole template endless, even if others follow. An entry
        // without a clip, or fully overlapped, adds nothing.
        float const fDuration = m_xEntries[u]->GetDuration(GetEntry(u + 1), rxQuery, nullptr);
        if (fDuration == Entry::kfForever)
            return Entry::kfForever;
        if (fDuration > 0.0f)
            fTotal += fDuration;
    }
    return fTotal;
}

// Gathers root motion entry by entry, with fTime as the time still left. For a 2 s clip looped 3
// times and a time of 5, two whole cycles are applied, then the motion at half the clip for the
// last second. False means that an endless time met an endless loop; the outputs then hold the
// motion up to that entry.
bool Kovo_Gamescene_AnimTemplate::GetMovementOffset(float fTime, Tolva_MetaTag_Query const& rxQuery, Tolva_Vector_3& rxPosition,
                                                    Tolva_Quat& rxRotation) const
{
    using namespace Kovo_Gamescene_AnimTemplate_Local;
    Motion xTotal;
    unsigned int const uCount = m_xEntries.GetCount();
    for (unsigned int u = 0; u < uCount && fTime > 0.0f; ++u)
    {
        Entry const& rxEntry = *m_xEntries[u];
        Resolved xAt;
        if (!Resolve(rxEntry, GetEntry(u + 1), rxQuery, false, xAt))
            continue;
        float const fLength = xAt.m_fLength;
        float fDuration = xAt.m_fDuration;
        float const fShift = TweenShift(rxEntry, u);
        if (!rxEntry.Loops())
        {
            // OffsetAt clamps the fraction, so an entry already passed adds its whole motion and
            // one still blending in adds that of its start.
            xTotal.Apply(OffsetAt(*xAt.m_pxAnim, (fTime - fShift) / fLength));
            fTime -= fDuration;
            continue;
        }
        if (rxEntry.ShouldLoopForever() && fTime == kfForever)
        {
            rxPosition = xTotal.m_xPosition;
            rxRotation = xTotal.m_xRotation;
            return false;
        }
        fTime -= fShift;
        Motion const xCycle = OffsetAt(*xAt.m_pxAnim, 1.0f);
        // The comparison is exact on purpose of the sums below: even a tiny shift per cycle adds
        // up over a long loop, so it may not be treated as still.
        bool const bStill = xCycle.m_xPosition.x == 0.0f && xCycle.m_xPosition.y == 0.0f && xCycle.m_xPosition.z == 0.0f &&
                            xCycle.m_xRotation.x == 0.0f && xCycle.m_xRotation.y == 0.0f && xCycle.m_xRotation.z == 0.0f &&
                            xCycle.m_xRotation.w == 1.0f;
        if (bStill)
        {
            double const fCycles = std::trunc(static_cast<double>(fTime) / fLength);
            fTime = static_cast<float>(fTime - fCycles * fLength);
            fDuration = static_cast<float>(fDuration - fCycles * fLength);
        }
        else if (fTime >= fLength && fDuration >= fLength)
        {
            // Whole cycles the time and the entry both still hold.
            double const fCycles = std::floor(static_cast<double>(std::min(fTime, fDuration)) / fLength);
            // The cap keeps the conversion within range, since turning too large a double into an
            // integer is undefined.
            unsigned long long const uCycles =
                fCycles >= 9.0e18 ? 9000000000000000000ull : static_cast<unsigned long long>(fCycles);
            ApplyCycles(xTotal, xCycle, uCycles);
            // Worked out in double, because with many cycles a float product would lose the part
            // of a cycle that is left.
            fTime = static_cast<float>(fTime - static_cast<double>(uCycles) * fLength);
            fDuration = static_cast<float>(fDuration - static_cast<double>(uCycles) * fLength);
            // Rounding may leave one whole cycle over.
            for (int i = 0; i < 2 && fTime >= fLength && fDuration >= fLength; ++i)
            {
                xTotal.Apply(xCycle);
                fTime -= fLength;
                fDuration -= fLength;
            }
        }
        if (fTime < 0.0f || fDuration < 0.0f)
            continue;
        float const fPart = std::min(fTime, fDuration);
        xTotal.Apply(OffsetAt(*xAt.m_pxAnim, fPart / fLength));
        fTime -= fPart;
    }
    rxPosition = xTotal.m_xPosition;
    rxRotation = xTotal.m_xRotation;
    return true;
}

// The same walk with the rotation as a matrix. The matrix is written even when the result is
// false.
bool Kovo_Gamescene_AnimTemplate::GetMovementOffset(float fTime, Tolva_MetaTag_Query const& rxQuery, Tolva_Vector_3& rxPosition,
                                                    Tolva_Matrix_3x3& rxRotation) const
{
    Tolva_Quat xRotation;
    bool const bDefined = GetMovementOffset(fTime, rxQuery, rxPosition, xRotation);
    xRotation.ToMatrix(rxRotation);
    return bDefined;
}

// Gives the root velocity at fTime. Without a clip, or at a negative time in a clip that has
// length, it returns false and leaves rxVelocity untouched. A clip of zero length is a pose and
// gives zero velocity.
bool Kovo_Gamescene_AnimTemplate::GetMovementVelocity(float fTime, Tolva_MetaTag_Query const& rxQuery, Tolva_Vector_3& rxVelocity) const
{
    VelocitySample xAt;
    switch (FindVelocitySample(fTime, rxQuery, xAt))
    {
    case VelocitySample::kuNone:
        return false;
    case VelocitySample::kuStill:
        rxVelocity = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        return true;
    default:
        return xAt.m_pxAnim->GetVelocity(nullptr, xAt.m_fFraction, xAt.m_fLength, &rxVelocity, xAt.m_bOptionA, xAt.m_bOptionB);
    }
}

bool Kovo_Gamescene_AnimTemplate::GetAngularVelocity(float fTime, Tolva_MetaTag_Query const& rxQuery, Tolva_Vector_3& rxAxis,
                                                     float& rfAngle) const
{
    VelocitySample xAt;
    switch (FindVelocitySample(fTime, rxQuery, xAt))
    {
    case VelocitySample::kuNone:
        return false;
    case VelocitySample::kuStill:
        // At angle zero the axis has no effect, yet it is a unit vector, not a zero one.
        rxAxis = Tolva_Vector_3(0.0f, -1.0f, 0.0f);
        rfAngle = 0.0f;
        return true;
    default:
        return xAt.m_pxAnim->GetAngularVelocity(xAt.m_fFraction, xAt.m_fLength, &rxAxis, &rfAngle, xAt.m_bOptionA, xAt.m_bOptionB);
    }
}

// Shared by both velocity queries, so that they agree on which clip, fraction and options apply.
unsigned int Kovo_Gamescene_AnimTemplate::FindVelocitySample(float fTime, Tolva_MetaTag_Query const& rxQuery, VelocitySample& rxOut) const
{
    float fTimeInEntry = 0.0f;
    Entry const* pxEntry = GetCurrentEntry(fTime, rxQuery, fTimeInEntry);
    rxOut.m_pxAnim = pxEntry ? pxEntry->FindAnimation(rxQuery) : nullptr;
    if (!rxOut.m_pxAnim)
        return VelocitySample::kuNone;
    rxOut.m_fLength = rxOut.m_pxAnim->m_fDuration;
    // Tested before the sign of the time, so a pose counts as still at negative times too. It also
    // keeps a zero length out of the division below.
    if (rxOut.m_fLength == 0.0f)
        return VelocitySample::kuStill;
    // Needed because GetCurrentEntry answers a negative time with the first entry. Time 0 itself
    // is allowed and samples the clip's start.
    if (fTime < 0.0f)
        return VelocitySample::kuNone;
    rxOut.m_fFraction = std::clamp(fTimeInEntry / rxOut.m_fLength, 0.0f, 1.0f);
    rxOut.m_bOptionA = (pxEntry->GetFlags() & Entry::kuFlagVelocityOptionA) != 0;
    rxOut.m_bOptionB = (pxEntry->GetFlags() & Entry::kuFlagVelocityOptionB) != 0;
    return VelocitySample::kuSample;
}

// Averages up to 40 evenly spaced samples from each entry that has a movement track. The number
// does not grow with the duration, so a 1 s entry can weigh as much as a 10 s one.
bool Kovo_Gamescene_AnimTemplate::GetAverageVelocity(Tolva_MetaTag_Query const& rxQuery, Tolva_Vector_3& rxVelocity) const
{
    using namespace Kovo_Gamescene_AnimTemplate_Local;
    constexpr int kiSamples = 40;
    Tolva_Vector_3 xSum(0.0f, 0.0f, 0.0f);
    unsigned int uSamples = 0;
    unsigned int const uCount = m_xEntries.GetCount();
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Entry const& rxEntry = *m_xEntries[u];
        Tolva_Hierarchy_Anim const* pxAnim = rxEntry.FindAnimation(rxQuery);
        if (!pxAnim || !pxAnim->HasMovementTrack() || pxAnim->m_fDuration <= 0.0f)
            continue;
        float const fLength = pxAnim->m_fDuration;
        // An endless entry is sampled over one pass of its clip, as kfForever cannot be divided
        // into useful steps.
        float fDuration = rxEntry.ShouldLoopForever() ? fLength : rxEntry.GetDuration(GetEntry(u + 1), rxQuery, pxAnim);
        if (fDuration <= 0.0f)
            continue;
        float const fShift = TweenShift(rxEntry, u);
        float const fStep = fDuration / kiSamples;
        bool const bOptionA = (rxEntry.GetFlags() & Entry::kuFlagVelocityOptionA) != 0;
        bool const bOptionB = (rxEntry.GetFlags() & Entry::kuFlagVelocityOptionB) != 0;
        for (int i = 0; i < kiSamples; ++i)
        {
            float const fAt = fStep * static_cast<float>(i);
            if (fAt >= fDuration)
                break;
            // Samples inside an added tween use the clip's start, and later ones wrap at its
            // length. For a 2 s clip looped 3 times the step is 0.15 s, so sample 20 lies at 3 s
            // and gives fraction 0.5.
            float const fFraction = std::fmod(std::max(fAt - fShift, 0.0f) / fLength, 1.0f);
            Tolva_Vector_3 xVelocity;
            if (pxAnim->GetVelocity(nullptr, fFraction, fLength, &xVelocity, bOptionA, bOptionB))
            {
                xSum = xSum + xVelocity;
                ++uSamples;
            }
        }
    }
    // Avoids dividing by zero and leaves rxVelocity as the caller had it.
    if (uSamples == 0)
        return false;
    rxVelocity = xSum * (1.0f / static_cast<float>(uSamples));
    return true;
}

// A fidget names its template either by id or by tags that are searched for with the caller's
// query. An index without a fidget gives kuNoID.
unsigned int Kovo_Gamescene_AnimTemplate::GetFidgetTemplateID(unsigned int uIndex, Tolva_MetaTag_Query const& rxQuery) const
{
    FidgetEntry const* pxFidget = GetFidgetEntry(uIndex);
    if (!pxFidget)
        return kuNoID;
    if (pxFidget->m_bUseTemplateID)
        return pxFidget->m_uTemplateID;
    Tolva_MetaTag_Query xMerged;
    // The fidget's own tags lead the query, but the caller's tags are checked against those of
    // this template, so one that conflicts with the template is left out.
    Kovo_Gamescene_AnimTemplate_Local::MergeQuery(pxFidget->m_xMetaTags, m_xMetaTags, rxQuery, xMerged);
    return Kovo_Gamescene_AnimTemplate_System::FindMatchingTemplate(xMerged);
}

// Takes ownership in both outcomes: on false the entry is already deleted and the caller must not
// touch it.
bool Kovo_Gamescene_AnimTemplate::Test_AddEntry(Entry* pxEntry)
{
    if (m_xEntries.PushBack(pxEntry))
        return true;
    delete pxEntry;
    return false;
}

// Takes ownership of pxEntry, and null just removes the exit entry. The held entry is deleted
// first, so it must not be passed in again.
void Kovo_Gamescene_AnimTemplate::Test_SetExitEntry(Entry* pxEntry)
{
    delete m_pxExitEntry;
    m_pxExitEntry = pxEntry;
}

// ---------------------------------------------------------------------------
// Fidget templates.

Kovo_Gamescene_AnimTemplate::Entry* Kovo_Gamescene_FidgetAnimTemplate::CreateNewEntry() const
{
    // ReadBody fills the list through this method, which is why GetFidgetAnimEntry can give
    // entries that have a weight.
    return new (std::nothrow) FidgetAnimEntry();
}

bool Kovo_Gamescene_FidgetAnimTemplate::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, unsigned int uOldEntryType)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Fidget template: cut short before its version");
        return false;
    }
    if (uVersion > kuMaxFidgetVersion)
    {
        Tolva_CommandConsole::Printf("Fidget template: version %u is not read (up to %u)", uVersion, kuMaxFidgetVersion);
        return false;
    }
    // The base record sits between the fidget version and the fidget values. The same reader is
    // passed on, so it stands right after that record for the reads below.
    if (!ReadBody(xIn, rxStream, uOldEntryType))
        return false;
    xIn.Read(m_fValueA);
    xIn.Read(m_fValueB);
    xIn.Read(m_fTotalWeighting);
    if (uVersion >= 2)
        xIn.Read(m_uSelectionMode);
    if (uVersion >= 3)
    {
        xIn.Read(m_fValueC);
        xIn.Read(m_fValueD);
        xIn.ReadBool(m_bOption);
    }
    if (!xIn.IsOk())
    {
        Tolva_CommandConsole::Printf("Fidget template %08X: version %u record cut short", GetID(), uVersion);
        // ReadBody has already set the id by now, so it has to be taken back, or a half-read
        // template would carry a valid one.
        Test_SetID(kuNoID);
        return false;
    }
    // Version 0 also stores a total, but it is replaced by the sum of the entries' weights.
    if (uVersion == 0)
        CalculateTotalWeighting();
    return true;
}

void Kovo_Gamescene_FidgetAnimTemplate::CalculateTotalWeighting()
{
    // ChooseFidget scales its draw by this total, so it has to match the entries' weights; run
    // this again after changing them.
    m_fTotalWeighting = 0.0f;
    for (unsigned int u = 0; u < GetNumEntries(); ++u)
        m_fTotalWeighting += GetFidgetAnimEntry(u)->GetWeight();
}

void Kovo_Gamescene_FidgetAnimTemplate::InitialiseSelectionData(SelectionData& rxData) const
{
    rxData.m_pxLast = nullptr;
    // A search already present is kept, though it was sized for the entry count at that time.
    // Release the data before using it with a template of another size. If memory runs out it
    // stays null and ChooseFidget gives nothing.
    if (m_uSelectionMode == kuSelectShuffled && !rxData.m_pxPrimeSearch)
        rxData.m_pxPrimeSearch = new (std::nothrow) Tolva_PrimeSearch(static_cast<int>(GetNumEntries()));
}

void Kovo_Gamescene_FidgetAnimTemplate::ReleaseSelectionData(SelectionData& rxData)
{
    rxData.m_pxLast = nullptr;
    // The search exists only in shuffled mode; in the others this deletes null, which does
    // nothing.
    delete rxData.m_pxPrimeSearch;
    rxData.m_pxPrimeSearch = nullptr;
}

// Picks the next entry by the selection mode and remembers it in rxData, which must have gone
// through InitialiseSelectionData. The early returns of null leave the remembered entry as it was.
Kovo_Gamescene_FidgetAnimTemplate::FidgetAnimEntry const* Kovo_Gamescene_FidgetAnimTemplate::ChooseFidget(SelectionData& rxData) const
{
    unsigned int const uCount = GetNumEntries();
    FidgetAnimEntry const* pxChoice = nullptr;
    if (m_uSelectionMode == kuSelectShuffled)
    {
        if (!rxData.m_pxPrimeSearch)
            return nullptr;
        // A finished search is started anew before the next index is taken, so the choice can go
        // on without end.
        if (rxData.m_pxPrimeSearch->IsComplete())
            rxData.m_pxPrimeSearch->Regenerate();
        int const iIndex = rxData.m_pxPrimeSearch->GetNext();
        if (iIndex < 0)
            return nullptr;
        pxChoice = GetFidgetAnimEntry(static_cast<unsigned int>(iIndex));
    }
    else if (m_uSelectionMode == kuSelectInOrder)
    {
        // Stays 0 when nothing was chosen before or the last choice is not in this template. With
        // three entries, index 2 is followed by index 0.
        unsigned int uNext = 0;
        for (unsigned int u = 0; rxData.m_pxLast && u < uCount; ++u)
            if (GetFidgetAnimEntry(u) == rxData.m_pxLast)
            {
                uNext = u + 1 < uCount ? u + 1 : 0;
                break;
            }
        pxChoice = GetFidgetAnimEntry(uNext);
    }
    else
    {
        if (m_fTotalWeighting == 0.0f)
            return nullptr;
        // Draws in proportion to weight by taking weights off a random target until it falls below
        // zero. With weights 1, 2, 1 and a random value of 0.5 the target is 2; it goes to 1, then
        // to -1, and the second entry is chosen. If rounding leaves the target at or above zero,
        // the last entry is the answer.
        auto Draw = [this, uCount]() -> FidgetAnimEntry const* {
            float fTarget = m_fTotalWeighting * Tolva_Random::s_xSharedGenerator.GetUnitFloat();
            FidgetAnimEntry const* pxVisited = nullptr;
            for (unsigned int u = 0; u < uCount && fTarget >= 0.0f; ++u)
            {
                pxVisited = GetFidgetAnimEntry(u);
                fTarget -= pxVisited->GetWeight();
            }
            return pxVisited;
        };
        pxChoice = Draw();
        // Draws again to avoid playing the same entry twice running. The limit is needed because
        // one entry may hold nearly all the weight, so a repeat is still possible. A single entry
        // is not redrawn, as it could only repeat. Each draw steps the shared generator.
        for (int i = 0; i < 10 && uCount >= 2 && pxChoice == rxData.m_pxLast; ++i)
            pxChoice = Draw();
    }
    rxData.m_pxLast = pxChoice;
    return pxChoice;
}

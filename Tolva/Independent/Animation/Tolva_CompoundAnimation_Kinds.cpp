/*
 * Implements the compound kinds, their stream records and the rules by which each one picks clip
 * hashes. Static functors tie each kind's class hash to the shared factory, which then makes
 * instances from records. Every kind's record starts with its own version word, followed by the
 * base record and then its own fields, so each reader and writer pair must keep the same field
 * order. Blend lists and templates look clips up by a value or an angle, while the flinch and
 * random kinds delegate to a shared clip list that picks at random, by seed or in turn. A clip
 * hash of 0 means that nothing was found.
 */
#include "Tolva/Independent/Animation/Tolva_CompoundAnimation_Kinds.h"

#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <algorithm>

namespace Tolva_CompoundAnimation_Kinds_Local
{
namespace
{
// These objects do their work in their constructors, during static initialisation, so they are
// never named again. A new kind needs an object of its own here, under its own class hash.
Tolva_AbstractClassFactory_CreationFunctor<Tolva_CompoundAnimation_BlendList, Tolva_CompoundAnimation> const g_xBlendList(
    Tolva_CompoundAnimation::GetClassFactory(), Tolva_CompoundAnimation_BlendList::kuClassHash);
Tolva_AbstractClassFactory_CreationFunctor<Tolva_CompoundAnimation_BlendPair, Tolva_CompoundAnimation> const g_xBlendPair(
    Tolva_CompoundAnimation::GetClassFactory(), Tolva_CompoundAnimation_BlendPair::kuClassHash);
Tolva_AbstractClassFactory_CreationFunctor<Tolva_CompoundAnimation_BlendTemplate, Tolva_CompoundAnimation> const
    g_xBlendTemplate(Tolva_CompoundAnimation::GetClassFactory(), Tolva_CompoundAnimation_BlendTemplate::kuClassHash);
Tolva_AbstractClassFactory_CreationFunctor<Tolva_CompoundAnimation_FlinchTemplate, Tolva_CompoundAnimation> const
    g_xFlinchTemplate(Tolva_CompoundAnimation::GetClassFactory(), Tolva_CompoundAnimation_FlinchTemplate::kuClassHash);
Tolva_AbstractClassFactory_CreationFunctor<Tolva_CompoundAnimation_HierarchyAnim, Tolva_CompoundAnimation> const
    g_xHierarchyAnim(Tolva_CompoundAnimation::GetClassFactory(), Tolva_CompoundAnimation_HierarchyAnim::kuClassHash);
Tolva_AbstractClassFactory_CreationFunctor<Tolva_CompoundAnimation_RandomAnim, Tolva_CompoundAnimation> const g_xRandomAnim(
    Tolva_CompoundAnimation::GetClassFactory(), Tolva_CompoundAnimation_RandomAnim::kuClassHash);

// The kind's own version word, then the base record (which reads the stream
// itself, so the kind's reader takes up the stream's position after it).
bool ReadVersionAndBase(Tolva_RecordReader& rxIn, Tolva_Chunk_Stream& rxStream, Tolva_CompoundAnimation& rxAnimation,
                        unsigned int uLowest, unsigned int uHighest, unsigned int& ruVersion)
{
    // Both bounds are inclusive: kinds with one layout pass the same number twice, and those that
    // still read an older layout pass 1 and 2.
    if (!rxIn.Read(ruVersion) || ruVersion < uLowest || ruVersion > uHighest)
        return false;
    // The qualified name turns off virtual dispatch. A plain call would enter the kind's own
    // override, which calls this helper again and would never end.
    if (!rxAnimation.Tolva_CompoundAnimation::ReadFromChunkStream(rxStream))
        return false;
    // The base read the same stream through a reader of its own, so this one still stands just
    // after the version word. Without this step the kind's fields would be read from the base
    // record's bytes.
    rxIn.Resynchronise();
    return rxIn.IsOk();
}

bool CopyHashes(Tolva_Collection_Vector<unsigned int> const& rxFrom, Tolva_Collection_Vector<unsigned int>& rxTo)
{
    // The reservation counts only the incoming values, so the target is expected to be empty, as
    // it is in the copy constructor below.
    if (!rxTo.Reserve(rxFrom.GetCount()))
        return false;
    for (unsigned int uValue : rxFrom)
        rxTo.PushBack(uValue);
    return true;
}
} // namespace
} // namespace Tolva_CompoundAnimation_Kinds_Local

// ---------------------------------------------------------------------------
// Random clip list

Tolva_RandomAnimList::Tolva_RandomAnimList(Tolva_RandomAnimList const& rxOther)
    : m_uNextIndex(rxOther.m_uNextIndex.load(std::memory_order_relaxed))
{
    // The turn counter is atomic and so has no copy constructor, which is why this copy is written
    // by hand. The result is not looked at: when memory runs out the copy has an empty list and
    // answers 0.
    Tolva_CompoundAnimation_Kinds_Local::CopyHashes(rxOther.m_xClips, m_xClips);
}

// Builds the generator's two words from the seed and its complement, so equal seeds give equal
// sequences and the words can never both be zero. Seed 5 gives 0xFFFFFFFA and 5; negative seeds
// convert to unsigned without loss.
Tolva_RandomGenerator Tolva_RandomAnimList::MakeSeededGenerator(int iSeed)
{
    unsigned int const uSeed = static_cast<unsigned int>(iSeed);
    return Tolva_RandomGenerator(~uSeed, uSeed);
}

// An empty list answers 0 and leaves *piIndex untouched, so callers must set it beforehand or test
// the hash. A single clip is answered without stepping the generator, so the caller's random
// sequence does not advance in that case.
unsigned int Tolva_RandomAnimList::FindRandomAnimationHash(Tolva_RandomGenerator* pxGenerator, int* piIndex) const
{
    unsigned int const uCount = m_xClips.GetCount();
    if (uCount == 0)
        return 0;
    unsigned int uIndex = 0;
    if (uCount > 1)
    {
        Tolva_RandomGenerator& rxGenerator = pxGenerator ? *pxGenerator : Tolva_Random::s_xSharedGenerator;
        // The lowest bit of the step is dropped before the remainder is taken. With 4 clips, a
        // step of 15 becomes 7, and 7 % 4 picks index 3.
        uIndex = (rxGenerator.Step() >> 1) % uCount;
    }
    if (piIndex)
        *piIndex = static_cast<int>(uIndex);
    return m_xClips[uIndex];
}

unsigned int Tolva_RandomAnimList::GetNextAnimationHash() const
{
    unsigned int const uCount = m_xClips.GetCount();
    if (uCount == 0)
        return 0;
    // Hands out clips in turn: with 3 clips and the counter at 0, the calls pick 0, 1, 2, 0. The
    // counter moves even though the method is const. The atomic add gives simultaneous callers
    // different counter values; relaxed order is enough because the counter guards no other data.
    return m_xClips[m_uNextIndex.fetch_add(1, std::memory_order_relaxed) % uCount];
}

// Shuffles in place by swapping each position, from the last down, with a random one at or below
// it. The order itself changes, so an index or a seed used before the shuffle may lead to another
// clip afterwards.
void Tolva_RandomAnimList::ShuffleAnimList(Tolva_RandomGenerator* pxGenerator)
{
    unsigned int const uCount = m_xClips.GetCount();
    // This also protects the loop below: with a count of 0, uCount - 1 would wrap to the largest
    // unsigned value.
    if (uCount <= 1)
        return;
    Tolva_RandomGenerator& rxGenerator = pxGenerator ? *pxGenerator : Tolva_Random::s_xSharedGenerator;
    for (unsigned int i = uCount - 1; i >= 1; --i)
    {
        // The range includes i itself, so a clip may stay where it is. For i = 3 a step of 15
        // gives 7 % 4 = 3, which swaps the clip with itself.
        unsigned int const j = (rxGenerator.Step() >> 1) % (i + 1);
        std::swap(m_xClips[i], m_xClips[j]);
    }
}

// ---------------------------------------------------------------------------
// Blend list

Tolva_CompoundAnimation_BlendList::Tolva_CompoundAnimation_BlendList() { m_xEntries.Reserve(kuFirstCapacity); }

Tolva_CompoundAnimation_BlendList::Tolva_CompoundAnimation_BlendList(Tolva_CompoundAnimation_BlendList const& rxOther)
    : Tolva_CompoundAnimation(rxOther), m_uParametricPropertyHash(rxOther.m_uParametricPropertyHash)
{
    // Keeps at least the first capacity even for a short source, as the default constructor does.
    // If the reservation fails the copy has the property hash but no entries.
    if (m_xEntries.Reserve(std::max(rxOther.m_xEntries.GetCount(), kuFirstCapacity)))
        for (BlendListAnim const& rxEntry : rxOther.m_xEntries)
            m_xEntries.PushBack(rxEntry);
}

// Puts the entries in ascending order of value, which GetAnimsForParametric relies on. The sort is
// stable, so entries of equal value keep the order in which they were added.
void Tolva_CompoundAnimation_BlendList::SortEntries()
{
    std::stable_sort(m_xEntries.begin(), m_xEntries.end(),
                     [](BlendListAnim const& a, BlendListAnim const& b) { return a.m_fValue < b.m_fValue; });
}

bool Tolva_CompoundAnimation_BlendList::AddEntry(float fValue, unsigned int uClipHash)
{
    // A full list doubles its capacity, and the maximum covers a capacity of 0, which doubling
    // would leave at 0. On failure the list is unchanged.
    if (m_xEntries.GetCount() == m_xEntries.GetCapacity() &&
        !m_xEntries.Reserve(std::max(2u * m_xEntries.GetCapacity(), kuFirstCapacity)))
        return false;
    m_xEntries.PushBack(BlendListAnim{fValue, uClipHash});
    SortEntries();
    return true;
}

bool Tolva_CompoundAnimation_BlendList::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0, uCount = 0;
    // Each entry takes 8 bytes, a float and a hash. The count is checked against the remaining
    // bytes before the reservation, so a damaged count cannot ask for a huge block. Entries are
    // added to those already held.
    if (!Tolva_CompoundAnimation_Kinds_Local::ReadVersionAndBase(xIn, rxStream, *this, kuVersion, kuVersion, uVersion) ||
        !xIn.Read(m_uParametricPropertyHash) || !xIn.Read(uCount) || !xIn.HasRoomFor(uCount, 8) ||
        !m_xEntries.Reserve(m_xEntries.GetCount() + uCount))
        return false;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        BlendListAnim xEntry{};
        if (!xIn.Read(xEntry.m_fValue) || !xIn.Read(xEntry.m_uClipHash))
            return false;
        m_xEntries.PushBack(xEntry);
    }
    // The record's order is not trusted. A read that fails part way returns before this and leaves
    // its entries unsorted.
    SortEntries();
    return true;
}

bool Tolva_CompoundAnimation_BlendList::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    Tolva_CompoundAnimation::WriteToChunkStream(rxStream);
    rxStream << m_uParametricPropertyHash << m_xEntries.GetCount();
    for (BlendListAnim const& rxEntry : m_xEntries)
        rxStream << rxEntry.m_fValue << rxEntry.m_uClipHash;
    return true;
}

// Finds the two neighbouring entries around the parameter and the weight of the second. With
// entries at 0, 0.5 and 1, a parameter of 0.75 stops at index 2, giving the clips at 0.5 and 1
// with a weight of 0.25 / 0.5 = 0.5. An empty list gives two zero hashes, and a single entry gives
// its clip twice, both with weight 0.
void Tolva_CompoundAnimation_BlendList::GetAnimsForParametric(float fParameter, unsigned int& ruFirst,
                                                              unsigned int& ruSecond, float& rfWeight) const
{
    unsigned int const uCount = m_xEntries.GetCount();
    rfWeight = 0.0f;
    if (uCount == 0)
    {
        ruFirst = ruSecond = 0;
        return;
    }
    if (uCount == 1)
    {
        ruFirst = ruSecond = m_xEntries[0].m_uClipHash;
        return;
    }
    // NaN clamps to 0 rather than travelling into the weight.
    float const g = fParameter >= 0.0f ? std::min(fParameter, 1.0f) : 0.0f;
    // Stays at the last entry when the parameter lies above every value, so the top pair is used.
    unsigned int c = uCount - 1;
    // The first entry needs its own case: c must be at least 1, because c - 1 is the lower
    // neighbour.
    if (m_xEntries[0].m_fValue >= g)
        c = 1;
    else
        for (unsigned int u = 1; u < uCount; ++u)
            if (m_xEntries[u].m_fValue >= g)
            {
                c = u;
                break;
            }
    BlendListAnim const& rxLow = m_xEntries[c - 1];
    BlendListAnim const& rxHigh = m_xEntries[c];
    ruFirst = rxLow.m_uClipHash;
    ruSecond = rxHigh.m_uClipHash;
    float const fSpan = rxHigh.m_fValue - rxLow.m_fValue;
    // Two entries at one value leave nothing to blend between.
    if (!(fSpan > 0.0f))
        return;
    // Holds the weight within 0 to 1 when the parameter lies outside the entries. With values 0.2
    // and 0.8, a parameter of 0 gives weight 0 and a parameter of 1 gives weight 1.
    float const fClamped = std::min(std::max(g, rxLow.m_fValue), rxHigh.m_fValue);
    rfWeight = (fClamped - rxLow.m_fValue) / fSpan;
}

// ---------------------------------------------------------------------------
// Blend pair

bool Tolva_CompoundAnimation_BlendPair::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    // The && chain evaluates left to right, so it fixes the field order of the record and stops at
    // the first failed read.
    return Tolva_CompoundAnimation_Kinds_Local::ReadVersionAndBase(xIn, rxStream, *this, kuVersion, kuVersion, uVersion) &&
           xIn.Read(m_uFirstClipHash) && xIn.Read(m_uSecondClipHash) && xIn.Read(m_uWeightPropertyHash);
}

bool Tolva_CompoundAnimation_BlendPair::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    Tolva_CompoundAnimation::WriteToChunkStream(rxStream);
    rxStream << m_uFirstClipHash << m_uSecondClipHash << m_uWeightPropertyHash;
    return true;
}

// ---------------------------------------------------------------------------
// Blend template

Tolva_CompoundAnimation_BlendTemplate_Region::Tolva_CompoundAnimation_BlendTemplate_Region(
    Tolva_CompoundAnimation_BlendTemplate_Region const& rxOther)
    : m_fStartAngle(rxOther.m_fStartAngle), m_fEndAngle(rxOther.m_fEndAngle)
{
    if (m_xSweptAnims.Reserve(rxOther.m_xSweptAnims.GetCount()))
        for (Tolva_CompoundAnimation_BlendTemplate_SweptAnim const& rxSwept : rxOther.m_xSweptAnims)
            m_xSweptAnims.PushBack(rxSwept);
}

bool Tolva_CompoundAnimation_BlendTemplate_Region::Read(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0, uCount = 0;
    // A swept clip takes 12 bytes: its version, angle and clip hash, 4 each.
    if (!rxIn.Read(uVersion) || uVersion != 1u || !rxIn.Read(m_fStartAngle) || !rxIn.Read(m_fEndAngle) ||
        !Tolva_CompoundAnimation::ReadVectorHeader(rxIn, 12, uCount) ||
        !m_xSweptAnims.Reserve(m_xSweptAnims.GetCount() + uCount))
        return false;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_CompoundAnimation_BlendTemplate_SweptAnim xSwept;
        unsigned int uSweptVersion = 0;
        if (!rxIn.Read(uSweptVersion) || uSweptVersion != 1u || !rxIn.Read(xSwept.m_fAngle) || !rxIn.Read(xSwept.m_uClipHash))
            return false;
        m_xSweptAnims.PushBack(xSwept);
    }
    return true;
}

void Tolva_CompoundAnimation_BlendTemplate_Region::Write(Tolva_Chunk_Stream& rxStream) const
{
    // With no swept clips this writes five words, the 20 bytes that the template's reader takes as
    // a region's least size. The literal 1 must stay the version that Read accepts.
    rxStream << 1u << m_fStartAngle << m_fEndAngle << Tolva_CompoundAnimation::kuVectorVersion << m_xSweptAnims.GetCount();
    for (Tolva_CompoundAnimation_BlendTemplate_SweptAnim const& rxSwept : m_xSweptAnims)
        rxStream << 1u << rxSwept.m_fAngle << rxSwept.m_uClipHash;
}

Tolva_CompoundAnimation_BlendTemplate::Tolva_CompoundAnimation_BlendTemplate(Tolva_CompoundAnimation_BlendTemplate const& rxOther)
    : Tolva_CompoundAnimation(rxOther), m_fTweenTime(rxOther.m_fTweenTime), m_uAngularPropertyHash(rxOther.m_uAngularPropertyHash)
{
    if (!m_xRegions.Reserve(rxOther.m_xRegions.GetCount()))
        return;
    // The regions are copied one by one because each template deletes its own; sharing the
    // pointers would delete them twice. A region that cannot be allocated is left out, so the copy
    // may hold fewer.
    for (Tolva_CompoundAnimation_BlendTemplate_Region const* pxRegion : rxOther.m_xRegions)
        if (auto* pxCopy = new (std::nothrow) Tolva_CompoundAnimation_BlendTemplate_Region(*pxRegion))
            m_xRegions.PushBack(pxCopy);
}

Tolva_CompoundAnimation_BlendTemplate::~Tolva_CompoundAnimation_BlendTemplate() { ClearRegions(); }

void Tolva_CompoundAnimation_BlendTemplate::ClearRegions()
{
    for (Tolva_CompoundAnimation_BlendTemplate_Region* pxRegion : m_xRegions)
        delete pxRegion;
    // The pointers are dropped along with the objects, so a later call, such as the destructor's,
    // finds nothing to delete again.
    m_xRegions.Clear();
}

// Takes ownership whatever the outcome: on false the region is already deleted and the caller must
// not touch it. Null is refused too. A full list grows from 0 to 4, then doubles.
bool Tolva_CompoundAnimation_BlendTemplate::AddRegion(Tolva_CompoundAnimation_BlendTemplate_Region* pxRegion)
{
    if (!pxRegion || (m_xRegions.GetCount() == m_xRegions.GetCapacity() &&
                      !m_xRegions.Reserve(std::max(2u * m_xRegions.GetCapacity(), 4u))))
    {
        delete pxRegion;
        return false;
    }
    m_xRegions.PushBack(pxRegion);
    return true;
}

bool Tolva_CompoundAnimation_BlendTemplate::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0, uCount = 0;
    // A region is at least its version, two angles and an empty vector.
    if (!Tolva_CompoundAnimation_Kinds_Local::ReadVersionAndBase(xIn, rxStream, *this, 1u, 2u, uVersion) ||
        !ReadVectorHeader(xIn, 20, uCount) || !m_xRegions.Reserve(m_xRegions.GetCount() + uCount))
        return false;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        auto* pxRegion = new (std::nothrow) Tolva_CompoundAnimation_BlendTemplate_Region();
        // The region joins the list only once it is fully read, so a failed one must be deleted
        // here. Regions added earlier belong to the list and go with the template.
        if (!pxRegion || !pxRegion->Read(xIn))
        {
            delete pxRegion;
            return false;
        }
        m_xRegions.PushBack(pxRegion);
    }
    if (!xIn.Read(m_fTweenTime))
        return false;
    // Version 1 records end after the tween time. Clearing the hash first means such a record
    // leaves 0 rather than a value the object held before, and the test on the version skips the
    // extra read.
    m_uAngularPropertyHash = 0;
    return uVersion < 2u || xIn.Read(m_uAngularPropertyHash);
}

bool Tolva_CompoundAnimation_BlendTemplate::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    Tolva_CompoundAnimation::WriteToChunkStream(rxStream);
    rxStream << kuVectorVersion << m_xRegions.GetCount();
    for (Tolva_CompoundAnimation_BlendTemplate_Region const* pxRegion : m_xRegions)
        pxRegion->Write(rxStream);
    rxStream << m_fTweenTime << m_uAngularPropertyHash;
    return true;
}

// Looks for an exact float match, not the nearest clip or the region that contains the angle, so
// callers must pass an angle just as it is stored. The first match in region order wins.
unsigned int Tolva_CompoundAnimation_BlendTemplate::FindAnimationHash(float fAngle) const
{
    for (Tolva_CompoundAnimation_BlendTemplate_Region const* pxRegion : m_xRegions)
        for (Tolva_CompoundAnimation_BlendTemplate_SweptAnim const& rxSwept : pxRegion->m_xSweptAnims)
            if (rxSwept.m_fAngle == fAngle)
                return rxSwept.m_uClipHash;
    return 0;
}

unsigned int Tolva_CompoundAnimation_BlendTemplate::FindDefaultAnimationHash() const
{
    // Looks only at the first region: if that one is empty the answer is 0, even when later
    // regions have clips.
    if (m_xRegions.IsEmpty() || m_xRegions[0]->m_xSweptAnims.IsEmpty())
        return 0;
    return m_xRegions[0]->m_xSweptAnims[0].m_uClipHash;
}

// ---------------------------------------------------------------------------
// Flinch template

bool Tolva_CompoundAnimation_FlinchTemplate_SweptAnim::Read(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0;
    return rxIn.Read(uVersion) && uVersion == 1u && rxIn.Read(m_fStartAngle) && rxIn.Read(m_fEndAngle) &&
           Tolva_CompoundAnimation::ReadHashVector(rxIn, m_xClips.GetClips());
}

void Tolva_CompoundAnimation_FlinchTemplate_SweptAnim::Write(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 1u << m_fStartAngle << m_fEndAngle;
    Tolva_CompoundAnimation::WriteHashVector(rxStream, m_xClips.GetClips());
}

// The pointer refers to a member, so it is valid only as long as this swept clip. Null means the
// angle is out of range.
Tolva_RandomAnimList const* Tolva_CompoundAnimation_FlinchTemplate_SweptAnim::GetCollectionInRange(float fAngle) const
{
    return Tolva_Maths::IsAngleInRange(fAngle, m_fStartAngle, m_fEndAngle, nullptr) ? &m_xClips : nullptr;
}

unsigned int Tolva_CompoundAnimation_FlinchTemplate_SweptAnim::FindAnimationHash(float fAngle,
                                                                                Tolva_RandomGenerator* pxGenerator) const
{
    Tolva_RandomAnimList const* pxClips = GetCollectionInRange(fAngle);
    // An angle out of range and an empty list both give 0, and the template's search treats them
    // alike by trying the next swept clip.
    return pxClips ? pxClips->FindRandomAnimationHash(pxGenerator) : 0u;
}

unsigned int Tolva_CompoundAnimation_FlinchTemplate_SweptAnim::FindAnimationHash(float fAngle, int iSeed) const
{
    // A new generator for each call makes the pick depend only on the seed and the list, not on
    // earlier calls.
    Tolva_RandomGenerator xGenerator = Tolva_RandomAnimList::MakeSeededGenerator(iSeed);
    return FindAnimationHash(fAngle, &xGenerator);
}

unsigned int Tolva_CompoundAnimation_FlinchTemplate_SweptAnim::GetNextAnimationHash(float fAngle) const
{
    Tolva_RandomAnimList const* pxClips = GetCollectionInRange(fAngle);
    return pxClips ? pxClips->GetNextAnimationHash() : 0u;
}

Tolva_CompoundAnimation_FlinchTemplate::Tolva_CompoundAnimation_FlinchTemplate(Tolva_CompoundAnimation_FlinchTemplate const& rxOther)
    : Tolva_CompoundAnimation(rxOther), m_uSeedPropertyHash(rxOther.m_uSeedPropertyHash),
      m_uAngularPropertyHash(rxOther.m_uAngularPropertyHash)
{
    if (!m_xSweptAnims.Reserve(rxOther.m_xSweptAnims.GetCount()))
        return;
    // Deep copies for the same ownership reason as the template's regions; here too, one that
    // cannot be allocated is left out.
    for (Tolva_CompoundAnimation_FlinchTemplate_SweptAnim const* pxSwept : rxOther.m_xSweptAnims)
        if (auto* pxCopy = new (std::nothrow) Tolva_CompoundAnimation_FlinchTemplate_SweptAnim(*pxSwept))
            m_xSweptAnims.PushBack(pxCopy);
}

Tolva_CompoundAnimation_FlinchTemplate::~Tolva_CompoundAnimation_FlinchTemplate() { ClearSweptAnims(); }

void Tolva_CompoundAnimation_FlinchTemplate::ClearSweptAnims()
{
    for (Tolva_CompoundAnimation_FlinchTemplate_SweptAnim* pxSwept : m_xSweptAnims)
        delete pxSwept;
    m_xSweptAnims.Clear();
}

// Ownership passes in on failure as well, as with AddRegion: a refused swept clip is deleted
// before false is returned.
bool Tolva_CompoundAnimation_FlinchTemplate::AddSweptAnim(Tolva_CompoundAnimation_FlinchTemplate_SweptAnim* pxSwept)
{
    if (!pxSwept || (m_xSweptAnims.GetCount() == m_xSweptAnims.GetCapacity() &&
                     !m_xSweptAnims.Reserve(std::max(2u * m_xSweptAnims.GetCapacity(), 4u))))
    {
        delete pxSwept;
        return false;
    }
    m_xSweptAnims.PushBack(pxSwept);
    return true;
}

bool Tolva_CompoundAnimation_FlinchTemplate::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0, uCount = 0;
    if (!Tolva_CompoundAnimation_Kinds_Local::ReadVersionAndBase(xIn, rxStream, *this, 1u, 2u, uVersion))
        return false;
    // Version 1 has neither hash, so both are cleared before the version is tested. In version 2
    // they come before the vector, unlike the blend template, whose angular hash comes last.
    m_uSeedPropertyHash = m_uAngularPropertyHash = 0;
    if (uVersion == 2u && (!xIn.Read(m_uSeedPropertyHash) || !xIn.Read(m_uAngularPropertyHash)))
        return false;
    // A swept clip is at least its version, two angles and an empty vector.
    if (!ReadVectorHeader(xIn, 20, uCount) || !m_xSweptAnims.Reserve(m_xSweptAnims.GetCount() + uCount))
        return false;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        auto* pxSwept = new (std::nothrow) Tolva_CompoundAnimation_FlinchTemplate_SweptAnim();
        // Reads into an object not yet in the list, so a failure deletes just this one and leaves
        // the earlier ones to the destructor.
        if (!pxSwept || !pxSwept->Read(xIn))
        {
            delete pxSwept;
            return false;
        }
        m_xSweptAnims.PushBack(pxSwept);
    }
    return true;
}

bool Tolva_CompoundAnimation_FlinchTemplate::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    Tolva_CompoundAnimation::WriteToChunkStream(rxStream);
    rxStream << m_uSeedPropertyHash << m_uAngularPropertyHash << kuVectorVersion << m_xSweptAnims.GetCount();
    for (Tolva_CompoundAnimation_FlinchTemplate_SweptAnim const* pxSwept : m_xSweptAnims)
        pxSwept->Write(rxStream);
    return true;
}

unsigned int Tolva_CompoundAnimation_FlinchTemplate::FindAnimationHash(float fAngle) const
{
    // Where ranges overlap, the earliest swept clip with a non-zero answer wins. The nullptr
    // selects the generator overload and so the shared generator; a literal 0 would select the
    // seed overload instead and give the same pick every time.
    for (Tolva_CompoundAnimation_FlinchTemplate_SweptAnim const* pxSwept : m_xSweptAnims)
        if (unsigned int const uHash = pxSwept->FindAnimationHash(fAngle, nullptr))
            return uHash;
    return 0;
}

unsigned int Tolva_CompoundAnimation_FlinchTemplate::FindAnimationHash(float fAngle, int iSeed) const
{
    // Each swept clip starts again from the same seed, so the ones passed over do not affect the
    // pick of the one that answers.
    for (Tolva_CompoundAnimation_FlinchTemplate_SweptAnim const* pxSwept : m_xSweptAnims)
        if (unsigned int const uHash = pxSwept->FindAnimationHash(fAngle, iSeed))
            return uHash;
    return 0;
}

unsigned int Tolva_CompoundAnimation_FlinchTemplate::GetNextAnimationHash(float fAngle) const
{
    // A swept clip that is out of range or has no clips answers 0 without moving its turn counter,
    // so a search that passes over it does not disturb its rotation.
    for (Tolva_CompoundAnimation_FlinchTemplate_SweptAnim const* pxSwept : m_xSweptAnims)
        if (unsigned int const uHash = pxSwept->GetNextAnimationHash(fAngle))
            return uHash;
    return 0;
}

// ---------------------------------------------------------------------------
// Hierarchy clip

bool Tolva_CompoundAnimation_HierarchyAnim::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    return Tolva_CompoundAnimation_Kinds_Local::ReadVersionAndBase(xIn, rxStream, *this, kuVersion, kuVersion, uVersion) &&
           xIn.Read(m_uClipHash) && xIn.Read(m_fSecondValue);
}

bool Tolva_CompoundAnimation_HierarchyAnim::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    Tolva_CompoundAnimation::WriteToChunkStream(rxStream);
    rxStream << m_uClipHash << m_fSecondValue;
    return true;
}

// ---------------------------------------------------------------------------
// Random animation

bool Tolva_CompoundAnimation_RandomAnim::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!Tolva_CompoundAnimation_Kinds_Local::ReadVersionAndBase(xIn, rxStream, *this, 1u, 2u, uVersion))
        return false;
    m_uSeedPropertyHash = 0;
    // Version 1 has a float where version 2 has the seed property hash. It must still be read,
    // though its value is dropped, or the clip vector would start 4 bytes too early.
    if (uVersion == 1u)
    {
        float fUnused = 0.0f;
        if (!xIn.Read(fUnused))
            return false;
    }
    else if (!xIn.Read(m_uSeedPropertyHash))
        return false;
    return ReadHashVector(xIn, m_xClips.GetClips());
}

bool Tolva_CompoundAnimation_RandomAnim::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    Tolva_CompoundAnimation::WriteToChunkStream(rxStream);
    // Written even when 0, since the reader expects this word before the clips in the newer
    // layout.
    rxStream << m_uSeedPropertyHash;
    WriteHashVector(rxStream, m_xClips.GetClips());
    return true;
}

unsigned int Tolva_CompoundAnimation_RandomAnim::FindSeededAnimationHash(int iSeed, int* piIndex) const
{
    // The generator serves one draw, so a seed gives the same clip and index for as long as the
    // list keeps its contents and order. An empty list gives 0 and leaves *piIndex as it was.
    Tolva_RandomGenerator xGenerator = Tolva_RandomAnimList::MakeSeededGenerator(iSeed);
    return m_xClips.FindRandomAnimationHash(&xGenerator, piIndex);
}
